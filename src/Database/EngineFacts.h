#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class TFDConnectionSettings;
namespace Data {
class Connection;
}
namespace Ui {
class EditRepositoryItem;
}

// What the database unit knows about the engines it supports, and the small preparations of a
// connection or of the user's settings that follow from it.

// The driver ids of the data sources, in this order: "ASA", "MSSQL", "MySQL", "PG", "SQLite",
// "ODBC".
extern const QStringList SupportedDriverIDs;
// Compared without regard to case.
bool IsSupportedDriverID(const QString &driverID);

// The folder of the database module's own scripts, under the data source's SQL folders.
extern const QString DMDbModuleFolderName;
// The caption of the alert that reports a made connection, and the verb of its texts.
extern const QString ConnectionCaption;

// A database user name starts with a letter, "_", "@", "#", "$" or "." and goes on with those,
// digits and blanks, up to the engine's bound.
extern const QString UserNameEditMask;
// The mask's rule in the site's words, as the forms that take a user name tell it.
extern const QString UserNameRuleText;
// Passwords are not restricted: any character, any length.
extern const QString PasswordEditMask;
// The user-name expression for a driver id (compared with letter case): the base expression with
// the engine's bound; the bare base for an id the table does not know.
QString UserNameEditMaskFor(const QString &driverID);
void SetUserNameEditMask(const TFDConnectionSettings &settings, Ui::EditRepositoryItem *item);

// The date-style statement for a short date format ("dd/MM/yyyy" gives "SET DateStyle =
// 'DMY'", and so do "dd.MM.yy" and "dd-MM-yyyy"); none for a format outside the three groups.
std::optional<QString> PostgreSqlDateStyleFor(const QString &shortDateFormat);
// The locale's short date format; the ISO form for the C locale.
QString ShortDateFormatOf(const QLocale &locale);
// Runs the statement for the user's short date format (its failure is ignored), or tells the
// user, once a run, that the format is not supported.
void SetPostgreSqlDateStyle(Data::Connection *connection);
void SetPostgreSqlDateStyle(Data::Connection *connection, const QString &shortDateFormat);
// Sets up a second session to the database (work beside the window) as the database module's own
// is set up: it reads dates as that one does.
void PrepareSessionBeside(Data::Connection &connection);

// Whether the user's locale measures in other units than metric.
bool LocaleUsesUSMeasurement();
// Stores the locale's measurement system with its default ticket and invoice units, then tells
// the user which system that is.
void ApplyDefaultMeasurementSystem();
// The notice for measurement system 1 (imperial) or 0 (metric).
QString DefaultMeasurementSystemNotice(int measurementSystem);

// Removes the private connection definition of that name; never fails.
void DeleteConnectionDefIfExists(const QString &name);

// The texts in ascending order, letter case ignored, duplicates kept.
QStringList StringArrayToSortedList(const QStringList &texts);

// The first column of the first row, for a question whose failure the caller handles itself:
// a failure raises Data::DbError without reaching the connection's error alert.
QVariant QuietScalar(Data::Connection *connection, const QString &sql, const QVariantList &values = {});
// The same for a statement whose failure the caller ignores.
void QuietExec(Data::Connection *connection, const QString &sql);

// The server's version text; empty when not connected or when the statement fails.
QString GetServerVersionText(Data::Connection *connection);
// The name of the engine the site uses, as it calls it: "MariaDB" for a MariaDB server, which
// shares the MySQL driver and is told apart by its version text; else the data source's driver
// ("SQLite", "PG", "MySQL" ...).
QString EngineNameOf(Data::Connection *connection);
// The number before the first "." of the version text; -1 when not connected or not a number.
int GetEngineMajorVersion(Data::Connection *connection);
// Connected copies of this program (by their application name) on the database's server; 1 on
// engines that cannot tell, 0 when not connected.
int CountConnectedSessions(const QString &databaseName, Data::Connection *connection);
