// The import side of TDMImportExport: a CSV or text file into the table behind the data source.

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <QUuid>
#include <QVBoxLayout>

#include "Accounting/DMImportExport.h"
#include "Accounting/ImportExportDialogs.h"
#include "Database/DMDatabase.h"
#include "Helper/Ui/FormHelpers.h"
#include "Platform/Data/BatchMove/DataSetWriter.h"
#include "Platform/Data/BatchMove/TextReader.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Files/IniFile.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Controls/Markup.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

// Its keys are column names as the file has them, its values the names to use instead;
// ApplyMapping reads both.
const QString mappingSection = QStringLiteral("FieldName");

// PostgreSQL names can arrive in double quotes, which would keep them from matching the plain
// names of a file's header. Names of other engines, and names without a connection, pass through
// unchanged.
QStringList withoutQuotes(QStringList names, const Data::Connection *connection)
{
    if (connection && connection->rdbmsKind() == Data::Engine::PostgreSQL)
        names.replaceInStrings(QStringLiteral("\""), QString());
    return names;
}

// DMDatabase answers when the connection is its own; for another connection, or without
// DMDatabase, the connection's table information does. Both the refusal check and the SELECT list
// are built from this result.
QStringList tableColumns(Data::Connection *connection, const QString &table)
{
    QStringList names;
    if (DMDatabase && DMDatabase->GetConnection() == connection)
        DMDatabase->GetFieldNames(table, names);
    else
        names = withoutQuotes(connection->tableInfo(table).columns, connection);
    return names;
}

// Chooses its source as tableColumns does. The callers join the names with semicolons for the
// query's key fields, and the dialog import adds a missing key column only when exactly one name
// comes back.
QStringList tableKeys(Data::Connection *connection, const QString &table)
{
    QStringList names;
    if (DMDatabase && DMDatabase->GetConnection() == connection)
        DMDatabase->GetKeyFieldNames(table, names);
    else
        names = withoutQuotes(connection->tableInfo(table).primaryKey, connection);
    return names;
}

// Case is ignored, so a header that says ROW_ID finds the column row_id.
bool containsName(const QStringList &names, const QString &name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

// The names of a header line: comma-separated, double quotes enclose a name, blanks outside
// quotes separate names as well.
QStringList splitHeaderLine(const QString &line)
{
    QStringList names;
    QString current;
    bool quoted = false;
    // Tells a name that is empty but quoted from no name at all: the line "",b gives an empty name
    // and b, while the blank in a, b adds nothing after the comma has ended a.
    bool any = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // Two quotes inside a quoted name stand for one, so "a""b" is read as a"b. The extra
            // step over the second quote keeps it from ending the name.
            if (c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                current += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            any = true;
        } else if (c == QLatin1Char(',') || c.isSpace()) {
            if (any || !current.isEmpty())
                names << current;
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    // The last name has no separator after it, so the loop leaves it here to be added.
    if (any || !current.isEmpty())
        names << current;
    return names;
}

// The file's text type of a table column's field type; Unknown keeps what guessing gave.
Data::FieldType textTypeFor(const Data::Field &field, bool &dateOrTime)
{
    using Data::FieldType;
    // Set on each call, because GiveColumnsTextTypes counts the date and time columns by this
    // flag.
    dateOrTime = false;
    // Asked before the data type, so an auto-increment column is read as a large integer whatever
    // type its field reports.
    if (field.isAutoIncrement())
        return FieldType::LargeInt;
    const FieldType type = field.dataType();
    if (type == FieldType::Guid || Data::IsStringType(type))
        return FieldType::String;
    if (Data::IsFloatType(type) || Data::IsBcdType(type))
        return FieldType::Float;
    switch (type) {
    case FieldType::Date: dateOrTime = true; return FieldType::Date;
    case FieldType::Time: dateOrTime = true; return FieldType::Time;
    case FieldType::DateTime:
    // Both types that hold date and time together are read from the file as DateTime.
    case FieldType::TimeStamp: dateOrTime = true; return FieldType::DateTime;
    default: return FieldType::Unknown;
    }
}

// The application's date and time formats in the reader's terms.
Data::TextFormatSettings defaultFormats(Data::TextFormatSettings settings)
{
    const QLocale locale;
    // A short format such as dd.MM.yy becomes dd.MM.yyyy below. The test for yyyy comes first
    // because replacing each yy in a four-digit pattern would double it to eight letters.
    settings.shortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    // Files write the year in full, whatever the screen shows.
    if (!settings.shortDateFormat.contains(QLatin1String("yyyy")))
        settings.shortDateFormat.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    // The locale's long time format can end in a time zone mark: h:mm:ss AP t is cut down to
    // h:mm:ss AP, since the values of a file are read without a zone.
    settings.timeFormat = locale.timeFormat(QLocale::LongFormat).remove(QStringLiteral(" t")).trimmed();
    settings.amText = locale.amText();
    settings.pmText = locale.pmText();
    return settings;
}

// The table the dataset's first field comes from. Drivers that tell no origin (PostgreSQL's),
// or the alias of the table rather than its name (MariaDB's), leave it to the table the query
// updates.
QString destinationTable(Data::Query *dataset)
{
    // The origin of field 0 counts only if the connection knows columns for a table of that name.
    // An alias has none and so falls through to the update table.
    QString table = GetFieldOriginTableName(dataset, 0);
    if (!table.isEmpty() && !dataset->connection()->tableInfo(table).columns.isEmpty())
        return table;
    table = dataset->updateTable().tableText;
    // Keeps what follows the last dot: "dba"."orders" becomes "orders", and the loop below takes
    // the quotes off. Without a dot lastIndexOf gives -1, so the text is taken from position 0,
    // that is, whole.
    table = table.mid(table.lastIndexOf(QLatin1Char('.')) + 1);
    for (const QChar quote : {QLatin1Char('"'), QLatin1Char('`'), QLatin1Char('['), QLatin1Char(']')})
        table.remove(quote);
    return table.trimmed();
}

} // namespace

// Null without a data source, or when its dataset is no Data::Query. Both import actions return at
// once on null; StartKeyValue runs after that check and uses the result directly.
Data::Query *TDMImportExport::ImportDataSet() const
{
    return DataSource ? qobject_cast<Data::Query *>(DataSource->dataSet()) : nullptr;
}

// The import with a file dialog. It guesses the file's format, names the columns, builds and opens
// a SELECT on the destination table, and lets the batch move write through that query. Failures
// are shown in message boxes and do not leave this method as exceptions once the file has been
// chosen.
void TDMImportExport::ActionImportExecute()
{
    Data::Query *dataset = ImportDataSet();
    if (!dataset)
        return;
    // Has to come before destinationTable, which asks for the origin of field 0.
    if (dataset->fieldCount() == 0) {
        Ui::MessageDlg(QStringLiteral("The destination table does not contain any columns."), Ui::MsgDlgType::Information, Ui::mbOK);
        return;
    }
    const QString tableName = destinationTable(dataset);
    if (tableName.isEmpty()) {
        Ui::MessageDlg(QStringLiteral("Import was unable to determine the name of the destination table."), Ui::MsgDlgType::Information,
                       Ui::mbOK);
        return;
    }
    OpenDialog->setTitle(TitleOf(QStringLiteral("Import"), dataset));
    // A name without an extension gets the dialog's default one: with csv as the default, orders
    // is offered as orders.csv.
    if (QFileInfo(FileName).suffix().isEmpty() && !OpenDialog->defaultExt().isEmpty())
        FileName += QLatin1Char('.') + OpenDialog->defaultExt();
    OpenDialog->setFileName(QFileInfo(FileName).fileName());
    // A cancelled dialog, or a name that is no existing file, ends here, before the chosen file
    // and its folder are taken over for the next import.
    if (!OpenDialog->execute(DialogParent()) || !QFileInfo(OpenDialog->fileName()).isFile())
        return;
    Data::Connection *connection = dataset->connection();
    const QStringList keyFields = tableKeys(connection, tableName);
    FileName = OpenDialog->fileName();
    FolderName = QFileInfo(FileName).absolutePath();
    OpenDialog->setInitialDir(FolderName);
    FClearResults = true;

    // Declared outside the try block so that it still exists in the outer handler: the writer is
    // given its address and must be unbound before the query is destroyed.
    Data::Query query;
    try {
        FDBatchMoveTextReaderImport->setFileName(FileName);
        // The reader is used again from run to run, and a run renames, appends and types its
        // columns. Those of the last file must be gone before guessing starts.
        FDBatchMoveTextReaderImport->dataDef().fields.clear();
        FDBatchMoveImport->guessFormat();
        ApplyMapping();
        // A reference to the reader's own list, so the names that NameColumnsFromFirstLine sets
        // and the key column appended below are seen through it and by the reader alike.
        QList<Data::BatchMoveField> &fields = FDBatchMoveTextReaderImport->dataDef().fields;
        if (!fields.isEmpty() && fields.first().name.isEmpty())
            NameColumnsFromFirstLine();
        // Tested again because NameColumnsFromFirstLine leaves the columns nameless when the file
        // cannot be opened or its first line holds no names.
        if (fields.isEmpty() || fields.first().name.isEmpty()) {
            Ui::MessageDlg(QStringLiteral("Import was unable to analyze the contents of the file successfully and is unable to continue."),
                           Ui::MsgDlgType::Warning, Ui::mbOK);
            return;
        }
        // Only a single-column key can be added. The file has no values for the new column, so
        // PrepareWriteValues numbers its rows if it is an auto-increment key; its type stays
        // Unknown until GiveColumnsTextTypes sets it.
        const bool addKey = AddMissingKeyField && keyFields.size() == 1;
        if (addKey && std::none_of(fields.begin(), fields.end(), [&](const Data::BatchMoveField &f) {
                return f.name.compare(keyFields.first(), Qt::CaseInsensitive) == 0;
            }))
            fields << Data::BatchMoveField{keyFields.first(), Data::FieldType::Unknown, 0};

        query.setConnection(connection);
        const QStringList columns = tableColumns(connection, tableName);
        // Checked before the derived columns are added, so that a derived column alone does not
        // pass for a match between file and table.
        if (const QString refusal = NoColumnsRefusal(tableName, columns); !refusal.isEmpty()) {
            Ui::MessageDlg(QStringLiteral("Nothing was imported: ") + refusal, Ui::MsgDlgType::Warning, Ui::mbOK);
            return;
        }
        // Must precede MakeDestinationQuery, which selects just the columns the reader lists at
        // that moment.
        AddDerivedColumns(columns);
        MakeDestinationQuery(query, tableName, columns);
        query.updateOptions().keyFields = keyFields.join(QLatin1Char(';'));
        FDBatchMoveImport->setMode(ImportMode);
        OpenDestinationQuery(query, ImportMode != Data::BatchMoveMode::AlwaysInsert);
        // The SELECT did not open, so the run falls back to inserting. A WHERE clause that no row
        // meets still yields the columns, which is what an insert needs. ImportMode itself is
        // changed, so the fallback also holds for the next dialog import.
        if (!query.isActive()) {
            ImportMode = Data::BatchMoveMode::AlwaysInsert;
            FDBatchMoveImport->setMode(ImportMode);
            // Appending works because MakeDestinationQuery ends its text with the FROM line. If
            // this second attempt fails too, the exception goes to the outer handler.
            query.setSql(query.sql() + QStringLiteral("\nWHERE 1 = 2"));
            query.open();
        }
        // Needs the open query, whose fields give the types. It also counts the date columns, and
        // that count decides below whether the formats are asked for.
        GiveColumnsTextTypes(query);
        PrepareKeyValues(query, tableName);
        FDBatchMoveDataSetWriterImport->setDataSet(&query);
        if (DateTimeColumnCount > 0)
            ConfirmDateFormat(FileName);
        // A failure of the run itself is caught here rather than outside, so that its message
        // joins the results and they are still shown. Sequences are caught up only after a run
        // that did not throw.
        try {
            RunImport(query);
            CatchUpSequences(query, tableName);
        } catch (const std::exception &error) {
            const QString message = QString::fromUtf8(error.what());
            Ui::MessageDlg(message, Ui::MsgDlgType::Error, Ui::mbClose);
            ResultMessages << message;
        }
        FDBatchMoveDataSetWriterImport->setDataSet(nullptr);
        ShowResultMessages();
    } catch (const std::exception &error) {
        // Reached when the preparation fails, for example in guessing the format or opening the
        // query. The batch move may not have reported any phase by then, so the end is announced
        // by hand, as FDBatchMoveImportProgress does with Phase and RunProgressAction.
        FDBatchMoveDataSetWriterImport->setDataSet(nullptr);
        Phase = int(Data::BatchMovePhase::Finishing);
        RunProgressAction();
        Ui::MessageDlg(QString::fromUtf8(error.what()), Ui::MsgDlgType::Error, Ui::mbClose);
    }
}

// The import of a file whose path is already known. It has no file dialog and reports through
// ResultMessages and FileRefusal. It catches nothing: an exception from guessing, opening or
// running goes on to the caller, after the writer is unbound.
void TDMImportExport::ActionImportFileExecute()
{
    Data::Query *dataset = ImportDataSet();
    if (!dataset)
        return;
    // A bare file name has the path ".", which is treated as no folder, so that the documents
    // folder is used next.
    if (FolderName.isEmpty())
        FolderName = QFileInfo(FileName).path() == QLatin1String(".") ? QString() : QFileInfo(FileName).path();
    if (FolderName.isEmpty())
        FolderName = TDMFolderUtils().GetDocumentsFolder();
    QString path;
    if (QFileInfo(FolderName).isDir()) {
        // orders becomes orders.csv; a name that has an extension keeps it.
        QString name = QFileInfo(FileName).fileName();
        if (QFileInfo(name).suffix().isEmpty())
            name += QStringLiteral(".csv");
        path = QDir(FolderName).filePath(name);
    }
    // Cleared before the first check, so that a refusal left by an earlier file is not taken for
    // this one's. A missing file is told in ResultMessages alone and leaves this empty.
    FileRefusal.clear();
    if (!QFileInfo(path).isFile()) {
        ResultMessages << QDir::toNativeSeparators(path) + QStringLiteral(" does not exist.");
        return;
    }
    FClearResults = false;
    Data::Connection *connection = dataset->connection();
    // The dialect decides whether rows that exist are updated or the file's rows are all inserted;
    // the ImportMode of the dialog import plays no part here.
    const bool whole = connection->dialect().importUpdatesExistingRows();
    FDBatchMoveImport->setMode(whole ? Data::BatchMoveMode::AppendUpdate : Data::BatchMoveMode::AlwaysInsert);
    FDBatchMoveTextReaderImport->setFileName(path);
    FDBatchMoveTextReaderImport->dataDef().fields.clear();
    FDBatchMoveImport->guessFormat();
    const QString tableName = destinationTable(dataset);
    const QList<Data::BatchMoveField> &fields = FDBatchMoveTextReaderImport->fields();
    // Here the names must come from the format guessing. The first line is not tried as a header
    // afterwards, as the dialog import does.
    if (tableName.isEmpty() || fields.isEmpty() || fields.first().name.isEmpty()) {
        ResultMessages << QStringLiteral("No data was available to import.");
        FileRefusal = QStringLiteral("No data was available to import from %1.").arg(QDir::toNativeSeparators(path));
        return;
    }
    const QStringList columns = tableColumns(connection, tableName);
    if (const QString refusal = NoColumnsRefusal(tableName, columns); !refusal.isEmpty()) {
        ResultMessages << QDir::toNativeSeparators(path) + QStringLiteral(": Nothing was imported: ") + refusal;
        FileRefusal = QStringLiteral("In %1, %2").arg(QDir::toNativeSeparators(path), refusal);
        return;
    }
    AddDerivedColumns(columns);
    Data::Query query;
    query.setConnection(connection);
    MakeDestinationQuery(query, tableName, columns);
    query.updateOptions().keyFields = tableKeys(connection, tableName).join(QLatin1Char(';'));
    // There is no fallback to an empty result as in the dialog import: a SELECT that does not open
    // ends the import with its exception.
    query.open();
    GiveColumnsTextTypes(query);
    // Empty keys continue from the table's largest one, as in the dialog import: counting from
    // the module's last value would give keys that rows of the table already hold.
    PrepareKeyValues(query, tableName);
    FDBatchMoveDataSetWriterImport->setDataSet(&query);
    // Declared after the query, so it runs before the query is destroyed, on a normal return as
    // well as on an exception. The writer thus never keeps the address of a dead query.
    const auto unbind = qScopeGuard([this] { FDBatchMoveDataSetWriterImport->setDataSet(nullptr); });
    if (DateTimeColumnCount > 0)
        ConfirmDateFormat(path);
    // The error handler appends to this list during the run, so it has to start empty for the
    // refusal text below to speak of this file alone.
    FRefusedRows.clear();
    RunImport(query);
    CatchUpSequences(query, tableName);
    // ErrorCount was set in the finishing phase of the run. With five refused rows the text gives
    // the number 5 and quotes the first three; with two, mid returns just those two.
    if (WholeFiles && ErrorCount > 0) {
        constexpr int namedRows = 3;
        FileRefusal = QStringLiteral("In %1, %2 of the rows could not be imported:\n%3")
                          .arg(QDir::toNativeSeparators(path))
                          .arg(ErrorCount)
                          .arg(FRefusedRows.mid(0, namedRows).join(QLatin1Char('\n')));
    }
}

// Renames the file's columns by the "FieldName" section of the mapping file.
bool TDMImportExport::ApplyMapping()
{
    // Without a mapping file the guessed names stay and nothing is said; a file that lacks the
    // section is reported to the user, and the import goes on with the guessed names.
    const QString file = MappingFileName();
    if (!QFileInfo::exists(file))
        return false;
    const Sys::IniFile ini = Sys::IniFile::load(file);
    if (!ini.hasSection(mappingSection)) {
        Ui::MessageDlg(QStringLiteral("The section %1 does not exist.").arg(mappingSection), Ui::MsgDlgType::Information, Ui::mbOK);
        return false;
    }
    const QStringList keys = ini.keys(mappingSection);
    // Each column takes the first key that matches, and the break stops it there. With a=b and b=c
    // in the section, column a becomes b and is not carried on to c.
    for (Data::BatchMoveField &field : FDBatchMoveTextReaderImport->dataDef().fields)
        for (const QString &key : keys)
            if (!field.name.isEmpty() && key.compare(field.name, Qt::CaseInsensitive) == 0) {
                field.name = ini.value(mappingSection, key).trimmed();
                break;
            }
    return true;
}

// Format guessing found no header: the first line names the columns all the same, and is
// skipped as the header.
void TDMImportExport::NameColumnsFromFirstLine()
{
    QFile file(FDBatchMoveTextReaderImport->fileName());
    // Returning without a word is enough, because the caller finds the columns still nameless and
    // tells the user.
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Decoded with the encoding the reader has settled on, so that the names come out as the same
    // text the reader would see.
    const QString text = Data::BatchMoveTextReader::decodeFile(file.readAll(), FDBatchMoveTextReaderImport->encoding(),
                                                               FDBatchMoveTextReaderImport->fileName());
    // Lines are cut at the line feed; the carriage return of a Windows line end would otherwise
    // stay on the last name.
    const QString line = text.section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('\r'));
    const QStringList names = splitHeaderLine(line);
    Data::TextDataDef &def = FDBatchMoveTextReaderImport->dataDef();
    // Stops at the shorter of the two lists. Columns beyond the names stay nameless and are left
    // out of the SELECT.
    for (qsizetype i = 0; i < def.fields.size() && i < names.size(); ++i)
        def.fields[i].name = names[i];
    def.withFieldNames = true;
}

// The file's columns the table lacks are left out; a file none of whose columns the table has
// is refused in these words rather than with the engine's complaint about an empty query.
QString TDMImportExport::NoColumnsRefusal(const QString &tableName, const QStringList &tableFields)
{
    // The result is empty when the import may go on. As a second result FLeftOutColumns is set for
    // AddImportResultLines: with columns a, b and x in the file and a and b in the table, it holds
    // x.
    QStringList missing;
    bool any = false;
    for (const Data::BatchMoveField &field : FDBatchMoveTextReaderImport->fields()) {
        if (!field.name.isEmpty() && containsName(tableFields, field.name))
            any = true;
        else
            missing << (field.name.isEmpty() ? QStringLiteral("(no name)") : field.name);
    }
    // On a refusal the list stays empty, since the refusal text names these columns itself.
    FLeftOutColumns = any ? missing : QStringList();
    if (!any)
        return QStringLiteral("no column of the file is a column of the table %1.\n\nThe first line of the file "
                              "names its columns (%2); it must name columns of the table, such as %3.")
            .arg(tableName, missing.join(QStringLiteral(", ")), QStringList(tableFields.mid(0, 6)).join(QStringLiteral(", ")));
    return {};
}

// The derived columns the file leaves out become columns of the run, after the file's own, so
// that each record's value follows from the value it read.
void TDMImportExport::AddDerivedColumns(const QStringList &tableFields)
{
    // The entries hold positions in the reader's column list, which are valid for one file only.
    FDerivedFields.clear();
    QList<Data::BatchMoveField> &fields = FDBatchMoveTextReaderImport->dataDef().fields;
    // Searches the live list, including columns this method has just appended, so one derived
    // column can be the source of a later one.
    const auto indexOf = [&fields](const QString &name) {
        for (qsizetype i = 0; i < fields.size(); ++i)
            if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    };
    for (const DerivedColumn &derived : std::as_const(DerivedColumns)) {
        const int from = indexOf(derived.from);
        // Skipped when the source is not in the file, when the file brings the column itself, so
        // that its own values win, or when the table does not have it.
        if (from < 0 || indexOf(derived.name) >= 0 || !containsName(tableFields, derived.name))
            continue;
        fields << Data::BatchMoveField{derived.name, Data::FieldType::Unknown, 0};
        // The position is that of the column just appended: in a file of four columns the first
        // derived one gets 4. Nothing may be inserted before it or removed afterwards, or the
        // record hook would write to the wrong column.
        FDerivedFields << DerivedField{int(fields.size() - 1), from, derived.value};
    }
}

// For columns a and b of table t the text is SELECT, {id a}, {id b} and FROM {id t}, one to a line
// with a comma after a. The order is that of the file.
void TDMImportExport::MakeDestinationQuery(Data::Query &query, const QString &tableName, const QStringList &tableFields) const
{
    QStringList columns;
    // A name that occurs twice in the file, even in different case, is selected once.
    for (const Data::BatchMoveField &field : FDBatchMoveTextReaderImport->fields())
        if (!field.name.isEmpty() && containsName(tableFields, field.name) && !containsName(columns, field.name))
            columns << field.name;
    // Both callers have refused a file without matching columns by now; the empty statement covers
    // a call without that check.
    if (columns.isEmpty()) {
        query.setSql(QString());
        return;
    }
    QStringList lines{QStringLiteral("SELECT")};
    for (qsizetype i = 0; i < columns.size(); ++i)
        lines << QStringLiteral("{id %1}%2").arg(columns[i], i + 1 < columns.size() ? QStringLiteral(",") : QString());
    lines << QStringLiteral("FROM {id %1}").arg(tableName);
    query.setSql(lines.join(QLatin1Char('\n')));
}

// Does not report a failure by exception: the query is left closed, and the caller asks isActive.
void TDMImportExport::OpenDestinationQuery(Data::Query &query, bool)
{
    try {
        query.open();
    } catch (const VdError &) {
        query.close();
    }
}

void TDMImportExport::GiveColumnsTextTypes(const Data::Query &query)
{
    DateTimeColumnCount = 0;
    for (Data::BatchMoveField &column : FDBatchMoveTextReaderImport->dataDef().fields) {
        // Columns the query does not select have no field here and keep the type that guessing
        // gave them.
        const Data::Field *field = column.name.isEmpty() ? nullptr : query.findField(column.name);
        if (!field)
            continue;
        bool dateOrTime = false;
        const Data::FieldType type = textTypeFor(*field, dateOrTime);
        // The table's type goes first, then the guessed one, and String where neither says
        // anything, so no selected column stays Unknown.
        if (type != Data::FieldType::Unknown)
            column.type = type;
        else if (column.type == Data::FieldType::Unknown)
            column.type = Data::FieldType::String;
        if (dateOrTime)
            ++DateTimeColumnCount;
    }
}

// One more than the column's largest value: 41 in the table gives 42. When the answer is not a
// number or the statement fails, whenNone is returned, so the import is not stopped by this
// lookup.
int TDMImportExport::StartKeyValue(const QString &column, const QString &tableName, int whenNone) const
{
    Data::Connection *connection = DMDatabase ? DMDatabase->GetConnection() : nullptr;
    // Whichever branch is taken, the connection used is that of the dataset being imported into.
    if (!connection || ImportDataSet()->connection() != connection)
        connection = ImportDataSet()->connection();
    try {
        // The owner prefix is added on ASA and MSSQL only. The table name is put between quotes
        // here, so it must come without any, as destinationTable returns it.
        const QString text = QStringLiteral("SELECT MAX(%1) FROM {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}\"%2\"").arg(column, tableName);
        bool ok = false;
        const qlonglong largest = connection->execSQLScalar(text).toLongLong(&ok);
        return ok ? int(largest) + 1 : whenNone;
    } catch (const VdError &) {
        return whenNone;
    }
}

// Empty keys of an auto-increment row_id or serial_number take the values after the table's
// largest one.
void TDMImportExport::PrepareKeyValues(Data::Query &query, const QString &tableName)
{
    const Data::TableInfo info = query.connection()->tableInfo(tableName);
    FExplicitKeys.clear();
    for (const auto &[name, whenNone] : {std::pair{QStringLiteral("row_id"), 0}, std::pair{QStringLiteral("serial_number"), 1}}) {
        Data::Field *field = query.findField(name);
        // A column counts as auto-increment if either the field or the table's information says
        // so; a key column that is not one keeps the file's values untouched.
        if (!field || !(field->isAutoIncrement() || info.isAutoIncrement(name)))
            continue;
        // Lets the insert carry a value for a column that the database would otherwise number
        // itself.
        field->setInsertExplicitValue(true);
        // Remembered for two later steps: PrepareWriteValues numbers the empty values of these
        // columns, and CatchUpSequences moves their sequences on.
        FExplicitKeys << field->fieldName();
        NextKeyValue = StartKeyValue(name, tableName, whenNone);
    }
    // Comes last because the write rules are worked out from FExplicitKeys.
    PrepareWriteValues(query);
}

void TDMImportExport::PrepareWriteValues(const Data::Query &query)
{
    // One rule is kept for each column of the reader, None included, so that the index passed to
    // the hook finds the rule of its own column.
    FWriteRules.clear();
    FKeyValuesWritten = false;
    for (const Data::BatchMoveField &column : FDBatchMoveTextReaderImport->fields()) {
        const Data::Field *field = column.name.isEmpty() ? nullptr : query.findField(column.name);
        WriteRule rule = WriteRule::None;
        if (field && FExplicitKeys.contains(field->fieldName(), Qt::CaseInsensitive))
            rule = WriteRule::AutoIncrement;
        else if (field && field->dataType() == Data::FieldType::Guid)
            rule = WriteRule::Guid;
        FWriteRules << rule;
    }
    // Works on single values. The hook reads the members when it is called, so the rules and
    // NextKeyValue must be ready before the run starts.
    FDBatchMoveImport->setWriteValueHook([this](int index, QVariant &value) {
        switch (FWriteRules.value(index)) {
        case WriteRule::AutoIncrement:
            // A key the file brings is kept. Empty ones count up: with 41 as the largest key, the
            // first two empty values become 42 and 43.
            if (!value.isValid() || value.isNull() || value.toString().isEmpty())
                value = NextKeyValue++;
            // Set for keys taken from the file as well, because those too can lie ahead of the
            // database's own sequence.
            FKeyValuesWritten = true;
            break;
        case WriteRule::Guid:
            // Each row gets a new identifier, also where the file has one. Without DMDatabase Qt
            // makes it, written without braces.
            value = DMDatabase ? DMDatabase->NewGuid() : QVariant(QUuid::createUuid().toString(QUuid::WithoutBraces));
            break;
        case WriteRule::None: break;
        }
    });
    // Works on the whole record, because a derived value needs another column's value. The texts
    // are restored first, so that the derivation sees them as they were before the export.
    FDBatchMoveImport->setWriteRecordHook([this](QVariantList &values) {
        // Texts the export guarded against spreadsheet formulas come back as they were.
        for (QVariant &value : values)
            if (value.typeId() == QMetaType::QString)
                value = UnguardedCell(value.toString());
        // Runs in the order in which AddDerivedColumns made the entries, so a value derived from
        // another derived column finds that one filled in. A record too short to hold the column
        // is left alone.
        for (const DerivedField &derived : std::as_const(FDerivedFields))
            if (derived.field < values.size())
                values[derived.field] = derived.value(values.value(derived.from));
    });
}

// Asks the user to confirm the date and time formats of a file that has date or time columns.
void TDMImportExport::ConfirmDateFormat(const QString &path)
{
    Data::TextDataDef &def = FDBatchMoveTextReaderImport->dataDef();
    // The formats of the application's locale go into the reader's definition first, so that they
    // are what the dialog starts with.
    def.formatSettings = defaultFormats(def.formatSettings);
    TDateFormatConfirmation::call(DialogParent(), path, def);
}

void TDMImportExport::RunImport(Data::Query &)
{
    // The writer already holds the query. Counts, messages and the closing and reopening of the
    // list are handled by the progress and error handlers while this call runs.
    FDBatchMoveImport->execute();
}

// Key values written into an auto-increment column leave a sequence behind on engines that keep
// one apart from the table: the next row the program adds would take a key that is in use.
void TDMImportExport::CatchUpSequences(const Data::Query &query, const QString &tableName)
{
    // A run that wrote no explicit key has not moved past any sequence, so there is nothing to do.
    if (!FKeyValuesWritten)
        return;
    Data::Connection *connection = query.connection();
    const Data::SqlDialect &dialect = connection->dialect();
    for (const QString &column : std::as_const(FExplicitKeys)) {
        // An empty statement means that this dialect needs no catching up for the column.
        const QString statement = dialect.catchUpSequenceStatement(tableName, column);
        if (!statement.isEmpty())
            connection->execSQLScalar(statement);
    }
}

void TDMImportExport::FDBatchMoveImportError(const Data::BatchMoveRowError &error, Data::BatchMoveErrorAction &action)
{
    ErrorMessages << (error.recordNumber > 0 ? QStringLiteral("Line %1: %2").arg(error.recordNumber).arg(error.message) : error.message);
    // The error file takes the messages with it; a whole-file refusal names the first rows.
    if (WholeFiles)
        FRefusedRows << ErrorMessages.last();
    // The refused row is passed over and the run goes on with the next one.
    action = Data::BatchMoveErrorAction::Skip;
}

// Closes the list's dataset before the run and reopens it afterwards, keeps the counters, and
// collects the result lines. Later phases depend on what Preparing stored, above all whether the
// dataset was open.
void TDMImportExport::FDBatchMoveImportProgress(Data::BatchMovePhase phase)
{
    Data::Query *dataset = ImportDataSet();
    switch (phase) {
    case Data::BatchMovePhase::Preparing:
        StartRunResults();
        // Must be read before the dataset is closed; a list that was closed when the run began
        // stays closed.
        FDataSetWasOpen = dataset && dataset->isActive();
        if (dataset && FDataSetWasOpen)
            dataset->close();
        ProcessedCount = InsertCount = UpdateCount = ErrorCount = 0;
        FErrorsAtFinish = 0;
        break;
    case Data::BatchMovePhase::Starting: break;
    // A running figure in steps of the interval: at 100 rows a step, three events make 300.
    // Finishing replaces it with the exact count.
    case Data::BatchMovePhase::Progress: ProcessedCount += FDBatchMoveImport->statisticsInterval(); break;
    case Data::BatchMovePhase::Finishing:
        ProcessedCount = FDBatchMoveImport->writeCount();
        InsertCount = FDBatchMoveImport->insertCount();
        UpdateCount = FDBatchMoveImport->updateCount();
        ErrorCount = FDBatchMoveImport->errorCount();
        // Opened again before the result lines are made, so that the list is read anew with the
        // imported rows.
        if (dataset && FDataSetWasOpen)
            dataset->open();
        AddImportResultLines();
        break;
    case Data::BatchMovePhase::Unpreparing:
        // AddImportResultLines has already passed on the messages it found, so what remains here
        // came later or from a run that did not get as far as finishing.
        if (!ErrorMessages.isEmpty()) {
            // Rows refused after finishing, or a run that failed on its way.
            WriteErrorFile();
            const QString line = QStringLiteral("[URL=%1]View error messages[/URL]").arg(QDir::toNativeSeparators(ErrorFileName));
            ResultMessages << (ResultMessages.isEmpty() ? line : QStringLiteral("\n") + line);
        }
        // Catches the run that failed before finishing, where the dataset is still closed.
        if (dataset && FDataSetWasOpen && !dataset->isActive())
            dataset->open();
        break;
    }
    // Published after the counters are up to date, since RunProgressAction is called right behind
    // it.
    Phase = int(phase);
    RunProgressAction();
}

void TDMImportExport::AddImportResultLines()
{
    // Updates and errors are mentioned only when there were some: 5 inserted, 0 updated and 2
    // refused reads "5 inserted, 2 errors".
    QString line = QStringLiteral("Import complete: [B][COLOR=#%1]%2 inserted[/COLOR][/B]").arg(InformationColour()).arg(InsertCount);
    if (UpdateCount > 0)
        line = QStringLiteral("%1, [B][COLOR=#%2]%3 updated[/COLOR][/B]").arg(line, WarningColour()).arg(UpdateCount);
    if (ErrorCount > 0)
        line = QStringLiteral("%1, [B][COLOR=#%2]%3 errors[/COLOR][/B]").arg(line, CriticalColour()).arg(ErrorCount);
    ResultMessages << line;
    // The first refusals in so many words; the error file holds them all.
    constexpr int shownErrors = 3;
    // Has to run before WriteErrorFile, which takes the messages away. They are escaped because
    // the result lines are markup, and a bracket in a database message would be read as a tag.
    for (qsizetype i = 0; i < ErrorMessages.size() && i < shownErrors; ++i)
        ResultMessages << QStringLiteral("\n") + Ui::EscapeMarkup(ErrorMessages[i]);
    // Filled by NoColumnsRefusal before the run; these are the columns that never reached the
    // SELECT.
    if (!FLeftOutColumns.isEmpty())
        ResultMessages << QStringLiteral("\nNot columns of the table, so not imported: %1").arg(Ui::EscapeMarkup(FLeftOutColumns.join(QStringLiteral(", "))));
    ResultMessages << ElapsedLine();
    if (!ErrorMessages.isEmpty()) {
        WriteErrorFile();
        ResultMessages << QStringLiteral("\n[URL=%1]View error messages[/URL]").arg(QDir::toNativeSeparators(ErrorFileName));
    }
    ResultMessages << QStringLiteral("\nYou can click the link below to view the import file:")
                   << LinkLine(FDBatchMoveTextReaderImport->fileName());
}
