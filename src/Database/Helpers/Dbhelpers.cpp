/*
 * Finds a dataset's SQL script and its field ini files below two root folders, one for the engine
 * in use and one common to all, and applies them to queries and fields. Scripts are searched from
 * the engine folder to the common one, Custom before plain, and the first hit wins. Ini files go
 * the other way, common first and Custom last, and each one found is applied, so the more specific
 * file has the last word. The root folders must be set before anything is loaded, and the average
 * character width before controls are fitted to their fields. The remaining helpers copy field
 * properties, locate records, name the connection's user and fill blob fields.
 */
#include "Database/Helpers/Dbhelpers.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QWidget>

#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "Platform/Sys/Files/IniFile.h"
#include "Platform/Sys/Files/Windows1252.h"

namespace {

// Written and read on the main thread only.
QString currentSQLFolder;
QString currentCommonSQLFolder;
// Stays 0 until UpdateAverageCharWidth is given a window; a control fitted before that gets a
// width equal to its height.
int averageCharWidth = 0;

} // namespace

QString CurrentSQLFolder()
{
    return currentSQLFolder;
}

void SetCurrentSQLFolder(const QString &folder)
{
    currentSQLFolder = folder;
}

QString CurrentCommonSQLFolder()
{
    return currentCommonSQLFolder;
}

void SetCurrentCommonSQLFolder(const QString &folder)
{
    currentCommonSQLFolder = folder;
}

// ---- SQL script loader and field settings ----

// Joins path parts as the platform's path combine does: one separator between them, and no
// characters that a path may not hold on the systems the program runs on.
QString CombinePath(const QString &folder, const QString &name)
{
    // Every open of a list with label and settings files joins its paths: a plain scan.
    const auto illegal = [](QChar c) {
        // Colons and slashes pass, because a part may itself be a path such as "C:/Sql/Tickets".
        // The test below 32 catches tabs and line breaks.
        const char16_t u = c.unicode();
        return u < 32 || u == u'<' || u == u'>' || u == u'"' || u == u'|' || u == u'?' || u == u'*';
    };
    for (const QString *part : {&folder, &name})
        if (std::any_of(part->cbegin(), part->cend(), illegal))
            throw VdError(QStringLiteral("Illegal characters in path: %1").arg(*part));
    if (folder.isEmpty())
        return name;
    // QDir::filePath hands back an absolute name unchanged, so such a name ignores the folder.
    return QDir(folder).filePath(name);
}

namespace {

using Sys::fromWindows1252;
using Sys::toWindows1252;

QString scriptText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw VdError(QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return DecodeScriptBytes(file.readAll()).text;
}

bool isTrue(const QString &value)
{
    // Anything else counts as false, "1" and "yes" included.
    return value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

} // namespace

QString ReadScriptText(const QString &path)
{
    return scriptText(path);
}

// The result also records how the bytes were read: by their mark, as Windows-1252, or, with
// neither noted, as plain UTF-8. EncodeScriptText needs that record to write the text back in the
// same form.
ScriptText DecodeScriptBytes(const QByteArray &bytes)
{
    ScriptText script;
    if (const auto marked = QStringConverter::encodingForData(bytes)) {
        script.marked = *marked;
        script.text = QStringDecoder(*marked).decode(bytes);
        if (script.text.startsWith(QChar(QChar::ByteOrderMark)))
            script.text.remove(0, 1);
        return script;
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    script.text = utf8.decode(bytes);
    // UTF-8 goes first because it can be disproved, while a single-byte reading would accept
    // nearly everything. A lone byte 80, for instance, cannot start a UTF-8 character and is the
    // euro sign in Windows-1252. Pure ASCII is the same in both and stays UTF-8.
    if (utf8.hasError()) {
        script.windows1252 = true;
        script.text = fromWindows1252(bytes);
    }
    return script;
}

QByteArray EncodeScriptText(const QString &text, const ScriptText &like)
{
    // Decoding took the mark off the text, so WriteBom puts it back; text that had none is written
    // without one.
    if (like.marked)
        return QStringEncoder(*like.marked, QStringConverter::Flag::WriteBom).encode(text);
    if (like.windows1252)
        return toWindows1252(text);
    return text.toUtf8();
}

void LoadQuerySQL(const QString &moduleFolder, Data::Dataset *dataset)
{
    // The cast gives null for a null dataset or one that is not a query, and nothing is loaded
    // then. A query named "Tickets" loads "Tickets.sql".
    if (auto *query = qobject_cast<Data::Query *>(dataset))
        LoadQuerySQLFromFile(query, moduleFolder, query->objectName() + QStringLiteral(".sql"));
}

namespace {

// The first of <engine SQL folder>/<module>/Custom/<file>, <engine SQL folder>/<module>/<file>,
// <common SQL folder>/<module>/Custom/<file>, <common SQL folder>/<module>/<file> that exists,
// else empty; the folders looked in are added to `searched`.
QString findScript(const QString &moduleFolder, const QString &fileName, QStringList *searched)
{
    // An empty root is not skipped: CombinePath then returns the module folder alone, which is
    // looked up from the current directory.
    for (const QString &root : {CurrentSQLFolder(), CurrentCommonSQLFolder()}) {
        const QString module = CombinePath(root, moduleFolder);
        for (const QString &candidate : {CombinePath(CombinePath(module, QStringLiteral("Custom")), fileName), CombinePath(module, fileName)}) {
            if (QFile::exists(candidate))
                return candidate;
            if (searched)
                *searched << QDir::toNativeSeparators(QFileInfo(candidate).absolutePath());
        }
    }
    return {};
}

} // namespace

QString ExpandScriptIncludes(const QString &text, int depth)
{
    // A rule that many scripts share (how a ticket is priced) is written once, in a script of
    // its own that each of them names on a line "--#include <module>/<file>".
    static const QRegularExpression include(QStringLiteral("^[ \\t]*--#include[ \\t]+([^ \\t\\r\\n]+)[ \\t]*\\r?$"),
                                            QRegularExpression::MultilineOption);
    // Most of the cost is saved here for a script without includes. The check also comes before
    // the depth limit, so a script at the deepest level may still be used if it includes nothing.
    if (!text.contains(QLatin1String("--#include")))
        return text;
    // The depth grows by one for each script inside another. Counted from 0, a script that
    // includes itself is expanded down to depth 8 and raises at depth 9, where it would otherwise
    // recurse until the stack ran out.
    if (depth > 8)
        throw VdError(QStringLiteral("The scripts include each other without end."));
    QString result;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = include.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString name = match.captured(1);
        // Only the last slash splits: "Tickets/Parts/Price.sql" is the file "Price.sql" in
        // "Tickets/Parts". A name without a slash is looked for in the root folders themselves and
        // their Custom folders.
        const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
        const QString path = findScript(slash < 0 ? QString() : name.left(slash), name.mid(slash + 1), nullptr);
        if (path.isEmpty())
            throw VdError(QStringLiteral("The script %1 that a query includes is in none of the SQL folders.").arg(name));
        result += text.mid(from, match.capturedStart() - from);
        QString included = ExpandScriptIncludes(scriptText(path), depth + 1);
        // The line break after the include line stays in the outer text, so the included script
        // gives up its own. "A\n--#include m/f\nB" with "X\n\n" in the file becomes "A\nX\nB".
        while (included.endsWith(QLatin1Char('\n')) || included.endsWith(QLatin1Char('\r')))
            included.chop(1);
        result += included;
        from = match.capturedEnd();
    }
    return result + text.mid(from);
}

void LoadQuerySQLFromFile(Data::Query *query, const QString &moduleFolder, const QString &fileName)
{
    if (!query)
        return;
    // Emptied before the search, so that a script that is missing or raises while being read does
    // not leave the query with its former statement.
    query->clearSql();
    query->setSqlFile(QString(), QString());
    QStringList folders;
    for (const QString &root : {CurrentSQLFolder(), CurrentCommonSQLFolder()}) {
        const QString module = CombinePath(root, moduleFolder);
        for (const QString &candidate : {CombinePath(CombinePath(module, QStringLiteral("Custom")), fileName), CombinePath(module, fileName)}) {
            if (QFile::exists(candidate)) {
                // Includes are expanded before the query sees the text. A missing include raises,
                // while a missing script only leaves a note on the query.
                query->setSql(ExpandScriptIncludes(scriptText(candidate)));
                query->setSqlFile(fileName);
                query->setSqlNotFoundNote(QString());
                return;
            }
            folders << QDir::toNativeSeparators(QFileInfo(candidate).absolutePath());
        }
    }
    // The Custom and plain folders repeat when both roots are the same; the note names each folder
    // once.
    folders.removeDuplicates();
    query->setSqlNotFoundNote(QStringLiteral("the script %1 is in none of the SQL folders %2 (see the SQL folder of the data source)")
                                  .arg(fileName, folders.join(QStringLiteral(", "))));
}

void ApplyDatasetIniFiles(Data::Dataset *dataset, const QString &moduleFolder, const QString &kind, const DatasetIniStep &step)
{
    if (!dataset)
        return;
    const QString file = QStringLiteral("%1_%2.ini").arg(dataset->objectName(), kind);
    // The reverse of the script search, because here later files override earlier ones. A label
    // "Net" in the common folder and "Net weight" in the engine's Custom folder end as "Net
    // weight"; fields that only the common file names keep its label.
    for (const QString &root : {CurrentCommonSQLFolder(), CurrentSQLFolder()}) {
        const QString module = CombinePath(root, moduleFolder);
        // An empty root with an empty module folder gives an empty path, which here stands for the
        // current directory.
        if (!QDir(module.isEmpty() ? QStringLiteral(".") : module).exists())
            continue;
        // The step is called whether or not the file exists; only the folder was checked. A step
        // has to put up with a missing file, as the two ini steps here do.
        step(CombinePath(module, file), dataset);
        if (QDir(CombinePath(module, QStringLiteral("Custom"))).exists())
            step(CombinePath(CombinePath(module, QStringLiteral("Custom")), file), dataset);
    }
}

void LoadFieldLabels(Data::Dataset *dataset, const QString &moduleFolder)
{
    ApplyDatasetIniFiles(dataset, moduleFolder, QStringLiteral("Labels"), &ApplyLabelsIniFile);
}

void LoadFieldSettings(Data::Dataset *dataset, const QString &moduleFolder)
{
    ApplyDatasetIniFiles(dataset, moduleFolder, QStringLiteral("Settings"), &ApplySettingsIniFile);
}

void ApplyDatasetIniFileFromFolder(Data::Dataset *dataset, const QString &folder, const QString &kind, const DatasetIniStep &step)
{
    // Looks in the given folder alone, with neither the root folders nor a Custom folder.
    if (dataset)
        step(CombinePath(folder, QStringLiteral("%1_%2.ini").arg(dataset->objectName(), kind)), dataset);
}

void LoadFieldLabelsFromFolder(Data::Dataset *dataset, const QString &folder)
{
    ApplyDatasetIniFileFromFolder(dataset, folder, QStringLiteral("Labels"), &ApplyLabelsIniFile);
}

void LoadFieldSettingsFromFolder(Data::Dataset *dataset, const QString &folder)
{
    ApplyDatasetIniFileFromFolder(dataset, folder, QStringLiteral("Settings"), &ApplySettingsIniFile);
}

void ApplyLabelsIniFile(const QString &iniPath, Data::Dataset *dataset)
{
    if (!dataset || !QFile::exists(iniPath))
        return;
    const Sys::IniFile ini = Sys::IniFile::load(iniPath);
    const QString section = QStringLiteral("Labels");
    if (!ini.hasSection(section))
        return;
    const Data::ControlsDisabled disabled(dataset);
    for (Data::Field *field : dataset->fields())
        if (ini.contains(section, field->fieldName()))
            field->setDisplayLabel(ini.value(section, field->fieldName()));
}

void ApplySettingsIniFile(const QString &iniPath, Data::Dataset *dataset)
{
    if (!dataset || !QFile::exists(iniPath))
        return;
    const Sys::IniFile ini = Sys::IniFile::load(iniPath);
    const QString width = QStringLiteral("DisplayWidth"), readOnly = QStringLiteral("ReadOnly"), visible = QStringLiteral("Visible"),
                  format = QStringLiteral("DisplayFormat");
    // Each of the four sections may be missing; a file with none of them changes nothing.
    if (!ini.hasSection(width) && !ini.hasSection(readOnly) && !ini.hasSection(visible) && !ini.hasSection(format))
        return;
    const Data::ControlsDisabled disabled(dataset);
    for (Data::Field *field : dataset->fields()) {
        const QString &name = field->fieldName();
        if (ini.contains(width, name)) {
            bool ok = false;
            const int characters = ini.value(width, name).trimmed().toInt(&ok);
            // A width that is not a whole number is passed over: " 12 " sets 12, "12px" leaves the
            // field's width as it was.
            if (ok)
                field->setDisplayWidth(characters);
        }
        // An entry decides either way: any value but "True" makes the field writable again, and in
        // the Visible section hides it. Without an entry the earlier setting stands.
        if (ini.contains(readOnly, name))
            field->setReadOnly(isTrue(ini.value(readOnly, name)));
        if (ini.contains(visible, name))
            field->setVisible(isTrue(ini.value(visible, name)));
        if (ini.contains(format, name))
            SetFieldDisplayFormat(field, nullptr, ini.value(format, name));
    }
}

void SetFieldDisplayFormat(Data::Field *field, const Data::Field *sourceField, const QString &format)
{
    if (!field || !field->hasDisplayFormat())
        return;
    // A source field wins over the text, even when its own format is empty; the text counts only
    // when the source is null.
    field->setDisplayFormat(sourceField ? sourceField->displayFormat() : format);
}

QString GetFieldDisplayFormat(const Data::Field *field, const QString &defaultFormat)
{
    if (!field || !field->hasDisplayFormat() || field->displayFormat().isEmpty())
        return defaultFormat;
    return field->displayFormat();
}

// ---- Dataset and control helpers ----

bool LocateInDataSource(Data::DataSource *source, const QString &keyFields, const QVariant &keyValues)
{
    // False means either that nothing could be searched or that no record matched; the caller
    // cannot tell the two apart.
    if (!source || source->state() == Data::DatasetState::Inactive)
        return false;
    Data::Dataset *dataset = source->dataSet();
    if (!dataset || dataset->isEmpty())
        return false;
    return dataset->locate(keyFields, keyValues, Data::LocateOption::CaseInsensitive);
}

void CopyFieldDisplayLabels(Data::Dataset *source, Data::Dataset *target)
{
    if (!source || !target)
        return;
    // Goes by field name: a target field that the source lacks keeps its label.
    for (Data::Field *field : target->fields())
        if (const Data::Field *from = source->findField(field->fieldName()))
            field->setDisplayLabel(from->displayLabel());
}

void CopyFieldProperties(Data::Dataset *source, Data::Dataset *target)
{
    if (!source || !target)
        return;
    const Data::ControlsDisabled disabled(source);
    for (const Data::Field *field : source->fields()) {
        if (Data::Field *to = target->findField(field->fieldName())) {
            to->setReadOnly(field->readOnly());
            to->setVisible(field->visible());
            // With the field given as source the empty text is not used, and an empty source
            // format clears the target's. Labels and widths are not copied here; labels are the
            // work of CopyFieldDisplayLabels.
            SetFieldDisplayFormat(to, field, {});
        }
    }
}

QString GetConnectionUserName(Data::Connection *connection)
{
    if (!connection || !connection->isConnected())
        return {};
    // Each engine spells the question its own way. SQLite has no logins, so it gets a fixed word
    // instead of a query, and an unknown engine gives the same empty text as a closed connection.
    switch (connection->rdbmsKind()) {
    case Data::Engine::MSSQL: return connection->execSQLScalar(QStringLiteral("SELECT CURRENT_USER")).toString();
    case Data::Engine::ASA: return connection->execSQLScalar(QStringLiteral("SELECT CURRENT USER")).toString();
    case Data::Engine::PostgreSQL: return connection->execSQLScalar(QStringLiteral("SELECT user")).toString();
    case Data::Engine::MySQL: return connection->execSQLScalar(QStringLiteral("SELECT CURRENT_USER()")).toString();
    case Data::Engine::SQLite: return QStringLiteral("SQLite");
    case Data::Engine::Other: return QStringLiteral("Other");
    case Data::Engine::Unknown: break;
    }
    return {};
}

QString GetWeigherName(Data::Connection *connection)
{
    // GetConnectionUserName would answer "SQLite" for everyone here, so the user of the computer
    // is named instead. The connection need not be open for this.
    if (connection && connection->rdbmsKind() == Data::Engine::SQLite)
        return Sys::CurrentUserName();
    return GetConnectionUserName(connection);
}

void FitControlToFieldWidth(QWidget *control, const Data::Field *field, int characters, int extraCharacters)
{
    // On screens above 96 dpi, and for fields that are not strings, the control keeps its size.
    if (!control || !field || control->logicalDpiX() > 96 || field->dataType() != Data::FieldType::String)
        return;
    // A count outside 1 to the display width falls back to the display width: with a width of 20,
    // 10 stays 10, while 0 and 30 both give 20.
    const int n = characters >= 1 && characters <= field->displayWidth() ? characters : field->displayWidth();
    // Before any layout has placed it the control's height is a default, not its own.
    const int height = control->testAttribute(Qt::WA_Resized) ? control->height() : control->sizeHint().height();
    // With 10 characters, 2 extra, an average width of 7 and a height of 21 this gives 12 * 7 + 21
    // = 105 pixels.
    const int width = (n + extraCharacters) * averageCharWidth + height;
    control->resize(width, control->height());
    // A control that a layout holds has the width the layout gives it, in every state of the
    // record: the layout places it again at once, or it would show the size above until the
    // layout's next pass (and an id box would shrink on Insert).
    control->updateGeometry();
}

int UpdateAverageCharWidth(QWidget *window)
{
    // Without a window the last measured width is returned unchanged.
    if (window)
        averageCharWidth = QFontMetrics(window->font()).averageCharWidth();
    return averageCharWidth;
}

int AverageCharWidth()
{
    return averageCharWidth;
}

bool LoadBlobFieldFromFile(Data::Field *blobField, const QString &fileName)
{
    // The field must not be null and must belong to a dataset, as both are used unchecked. False
    // comes back only when the record is not being edited or inserted; posting it is left to the
    // caller.
    const Data::DatasetState state = blobField->dataSet()->state();
    if (state != Data::DatasetState::Edit && state != Data::DatasetState::Insert)
        return false;
    // A missing file empties the field and counts as success, whereas a file that exists but
    // cannot be opened raises and leaves the field's value alone.
    if (!QFile::exists(fileName)) {
        blobField->clear();
        return true;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw VdError(QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
    blobField->setValue(file.readAll());
    return true;
}
