#pragma once

#include <QChar>
#include <QDate>
#include <QLocale>
#include <QString>
#include <functional>
#include <optional>

namespace Data {
class Dataset;
class Field;
class Query;
}
namespace Sys {
class IniFile;
}

// How a site wants its ticket files, as the [CSV] section of its settings file says. A boolean is
// true exactly when its value, lower-cased, is "true"; an absent key takes its default.
struct TTicketCsvSettings {
    bool Enabled = true;
    bool Append = true;
    std::optional<QString> Path;     // absent: the user data folder
    std::optional<QString> FileName; // absent: the ticket number
    bool PathAppendDate = true;
    bool QuoteAll = false;
    bool IncludeHeader = true;
    QChar QuoteChar = QLatin1Char('"'); // null when the value is empty
    QChar Delimiter = QLatin1Char(',');

    static TTicketCsvSettings FromIni(const Sys::IniFile &ini);
};

// Writes stored tickets to the CSV files that a customer's own system picks up: the folder, the
// name and the format come from a small settings file, read at every export, so a site changes
// them without a restart. Failures and the fall-back to the Documents folder are logged under
// the owner's category.
class TTicketCsvExport {
public:
    TTicketCsvExport(QString settingsFileName, QString logCategory);

    // Reads the stored ticket back through the ticket query (its where_clause set to the serial
    // number) and writes it where the settings say. Nothing happens without the settings file
    // or with "enabled" off. A failure closes the query, is logged and raised. `boundField`
    // gives the query's ticket_date and ticket_number fields.
    void ExportTicketCSV(Data::Query *ticketQuery, int serialNumber, const std::function<Data::Field *(const QString &)> &boundField);
    // Writes every record of the dataset to the file (".csv" put in place of its extension),
    // at the end of an existing file when appending. A folder that cannot be made sends the file
    // to the user's Documents folder. The dataset is left open or closed as it was.
    void WriteDataSetCSV(Data::Dataset *dataset, const QString &fileName, bool append);
    // The file the last write went to (or was to go to).
    QString LastFileName() const { return FLastFileName; }

    // The date for file and folder names: day, month and year in the order of the locale's short
    // date, joined by "-", padded where the format pads them, the year in four digits.
    static QString DateText(const QDate &date, const QLocale &locale);
    // The locale's short date format with a four-digit year.
    static QString FourDigitYearDateFormat(const QLocale &locale);
    // The folder and the name joined by one "/"; an absolute name stands alone. Raises for a
    // character that no path can hold.
    static QString JoinPath(const QString &folder, const QString &name);
    // ".csv" in place of the name's last extension, or after a name without one.
    static QString WithCsvExtension(const QString &fileName);

private:
    void log(const QString &message1, const QString &message2) const;

    QString FSettingsFileName;
    QString FLogCategory;
    QString FLastFileName;
};
