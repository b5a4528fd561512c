#pragma once

#include <QByteArray>
#include <QStringConverter>
#include <optional>

#include <QString>

// The two folders the script loader searches, per data module, for query scripts and field
// files: the engine SQL folder of the current data source and the common SQL folder. Both are
// empty until the data source's connection settings publish theirs.
QString CurrentSQLFolder();
void SetCurrentSQLFolder(const QString &folder);
QString CurrentCommonSQLFolder();
void SetCurrentCommonSQLFolder(const QString &folder);

#include <QVariant>
#include <functional>

class QWidget;

namespace Data {
class Connection;
class DataSource;
class Dataset;
class Field;
class Query;
} // namespace Data

// ---- SQL script loader and field settings ----

// Joins a folder and a name as the platform's path combine does: one "/" between them (none
// added when the folder ends with one), the name alone when the folder is empty. Refuses control
// characters and <>"|?* in either part with "Illegal characters in path: ..." (VdError).
QString CombinePath(const QString &folder, const QString &name);

// Loads a query's text from <query name>.sql in the module folder (see LoadQuerySQLFromFile).
// Datasets that are not queries, and null pointers, are left alone.
void LoadQuerySQL(const QString &moduleFolder, Data::Dataset *dataset);

// Replaces the query's text by the first script found of, in this order:
// <engine SQL folder>/<module>/Custom/<file>, <engine SQL folder>/<module>/<file>,
// <common SQL folder>/<module>/Custom/<file>, <common SQL folder>/<module>/<file>.
// Found nowhere, the query is left without text. A byte-order mark selects UTF-8 or UTF-16; a
// file without one is UTF-8 when it is valid UTF-8, else Windows-1252. A file that cannot be
// read, or a name with characters no path may hold, raises VdError (the text is then empty).
void LoadQuerySQLFromFile(Data::Query *query, const QString &moduleFolder, const QString &fileName);

// The text with each line "--#include <module>/<file>" replaced by that script (found as the
// loader finds a query's script, Custom first), itself expanded. A script found nowhere, or
// scripts that include each other without end, raise VdError.
QString ExpandScriptIncludes(const QString &text, int depth = 0);

// The text of a script file as the loader reads it (byte-order mark, else UTF-8, else
// Windows-1252); raises VdError when the file cannot be read.
QString ReadScriptText(const QString &path);

// The one rule for the bytes of every script file: a byte-order mark names the encoding; without
// one the text is UTF-8 when it is valid UTF-8, else Windows-1252. What is written about a file
// is encoded as the file was, so that it reads the same.
struct ScriptText {
    QString text;
    std::optional<QStringConverter::Encoding> marked; // the encoding its byte-order mark named
    bool windows1252 = false;
};
ScriptText DecodeScriptBytes(const QByteArray &bytes);
QByteArray EncodeScriptText(const QString &text, const ScriptText &like);

// The step that applies one ini file (which may not exist) to a dataset.
using DatasetIniStep = std::function<void(const QString &iniPath, Data::Dataset *dataset)>;

// Applies <dataset name>_<kind>.ini of the module folders in the order common, common Custom,
// engine, engine Custom: a later file wins for each key it holds.
void ApplyDatasetIniFiles(Data::Dataset *dataset, const QString &moduleFolder, const QString &kind, const DatasetIniStep &step);
void LoadFieldLabels(Data::Dataset *dataset, const QString &moduleFolder);
void LoadFieldSettings(Data::Dataset *dataset, const QString &moduleFolder);

// The same for the one file <folder>/<dataset name>_<kind>.ini.
void ApplyDatasetIniFileFromFolder(Data::Dataset *dataset, const QString &folder, const QString &kind, const DatasetIniStep &step);
void LoadFieldLabelsFromFolder(Data::Dataset *dataset, const QString &folder);
void LoadFieldSettingsFromFolder(Data::Dataset *dataset, const QString &folder);

// Section Labels: field name = display label. Sections DisplayWidth (a whole number), ReadOnly
// and Visible ("True" in any case; anything else is false) and DisplayFormat. Field names are
// matched without regard to case; a field without a key keeps what it had.
void ApplyLabelsIniFile(const QString &iniPath, Data::Dataset *dataset);
void ApplySettingsIniFile(const QString &iniPath, Data::Dataset *dataset);

// The display format of fields that carry one (numeric and date-time fields): the given text,
// or the source field's format when a source is given. Other fields are left unchanged.
void SetFieldDisplayFormat(Data::Field *field, const Data::Field *sourceField, const QString &format);
// The field's display format, or the default for a null field, another kind or an empty format.
QString GetFieldDisplayFormat(const Data::Field *field, const QString &defaultFormat);

// ---- Dataset and control helpers ----

// Makes current the first row whose key fields equal the values, texts compared without regard
// to case; false (nothing touched) for a missing, disabled or closed source or an empty dataset.
bool LocateInDataSource(Data::DataSource *source, const QString &keyFields, const QVariant &keyValues);

// Same-named fields take the source's display label; or its read-only and visible flags and
// display format.
void CopyFieldDisplayLabels(Data::Dataset *source, Data::Dataset *target);
void CopyFieldProperties(Data::Dataset *source, Data::Dataset *target);

// The database user of an open connection; "SQLite" on SQLite, "Other" on another ODBC source,
// empty when the connection is missing or closed.
QString GetConnectionUserName(Data::Connection *connection);
// Who weighs a new ticket on that connection: SQLite knows no users, so there the one signed
// in to the computer; on a server engine the database user (as above).
QString GetWeigherName(Data::Connection *connection);

// Sizes an edit control for a string field: characters (the field's display width when 0 or
// beyond it) plus extra characters times the average character width, plus the control's
// height. Nothing happens above 96 dots per inch or for other fields.
void FitControlToFieldWidth(QWidget *control, const Data::Field *field, int characters, int extraCharacters);
// Measures the average character width of the window's font and keeps it for the call above.
int UpdateAverageCharWidth(QWidget *window);
int AverageCharWidth();

// While the field's dataset is being edited or inserted, loads the file's bytes into the field
// (or clears it when the file does not exist) and returns true; in any other state false.
bool LoadBlobFieldFromFile(Data::Field *blobField, const QString &fileName);
