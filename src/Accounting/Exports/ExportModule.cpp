/*
 * Gives the accounting export modules their common steps, from the settings file through to the
 * message for the clerk. A derived module registers its writers and staging tables with the
 * properties store, restores it, and has its scripts' macros and parameters filled by the Set
 * helpers, which report a missing item, or the Require helpers, which raise for it. Content
 * reaches the disk either as staged rows through RunBatchMove or as finished bytes through
 * WriteWholeFile. Both paths, and ShowCreated, end in tellFileWritten, whose flag lets FileWritten
 * run once per module object. The range and InvoiceDate are shared state that
 * ForEachInvoiceDateRun changes for the length of each callback.
 */
#include "Accounting/Exports/ExportModule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QThread>

#include "Accounting/Exports/InvoiceDateRuns.h"
#include "Accounting/InvoiceQueries.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/EngineFacts.h"
#include "Database/SideSessionWork.h"
#include "Platform/Data/BatchMove/BatchMove.h"
#include "Platform/Data/BatchMove/DataSetReader.h"
#include "Platform/Data/BatchMove/TextWriter.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Files/FileWriter.h"
#include "Platform/Sys/Files/Windows1252.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Settings/Folders/DMFolderUtils.h"

// Nothing is restored here, because the store has no registered properties yet: the derived
// constructor adds them and then calls RestoreSettings.
TExportModule::TExportModule(QObject *owner, const QString &componentName, SettingsFolder folder) : QObject(owner)
{
    setObjectName(componentName);
    cxPropertiesStore1 = new Ui::PropertiesStore(this);
    cxPropertiesStore1->setObjectName(QStringLiteral("cxPropertiesStore1"));
    cxPropertiesStore1->setStorageName(SettingsFileName(componentName, folder));
    FolderName = TDMFolderUtils().GetDocumentsFolder();
}

TExportModule::~TExportModule() = default;

QString TExportModule::SettingsFileName(const QString &componentName, SettingsFolder folder)
{
    const TDMFolderUtils folders;
    const QString settings = folder == SettingsFolder::FollowSwitch ? folders.GetSettingsFolder() : folders.GetDefaultSettingsFolder();
    return JoinFolder(settings, componentName + QStringLiteral("_settings.ini"));
}

void TExportModule::RestoreSettings()
{
    cxPropertiesStore1->RestoreFrom();
}

void TExportModule::StoreSettings() noexcept
{
    cxPropertiesStore1->StoreToQuietly();
}

// ---- file names ----

QString TExportModule::CombineFolder(const QString &folder, const QString &name)
{
    return CombinePath(folder, name);
}

// A folder that already ends with a slash gets a second one, and an empty folder gives "/name";
// CombineFolder treats both cases differently.
QString TExportModule::JoinFolder(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('/') + name;
}

// With the text "Retail" and the numbers 100 and 120, "%s Invoice %d to %d.xlsx" becomes "Retail
// Invoice 100 to 120.xlsx". The inserted text is not scanned again, so a percent sign in a
// description stays as it is.
QString TExportModule::FormatFileName(const QString &pattern, const QString &text, qint64 first, qint64 last)
{
    // Filled by hand rather than by a printf of the pattern: "%ld" of a 32-bit number and a
    // pattern from a settings file must not reach a variadic call.
    QString out;
    // Counts the number placeholders filled so far, "%d" and "%ld" together.
    int number = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // A percent sign at the very end has nothing after it to form a placeholder and is copied
        // like any other character.
        if (pattern[i] != QLatin1Char('%') || i + 1 >= pattern.size()) {
            out += pattern[i];
            continue;
        }
        // The text after the percent sign. Each branch below advances i by the length of the
        // placeholder's letters only, since the loop's own increment passes the percent sign.
        const QStringView rest = QStringView(pattern).mid(i + 1);
        if (rest.startsWith(QLatin1Char('%'))) {
            out += QLatin1Char('%');
            i += 1;
        } else if (rest.startsWith(QLatin1Char('s'))) {
            out += text;
            i += 1;
        } else if (rest.startsWith(QLatin1Char('d')) || rest.startsWith(QLatin1String("ld"))) {
            // The first placeholder takes first; the second and any later one take last.
            out += QString::number(number++ == 0 ? first : last);
            i += rest.startsWith(QLatin1Char('d')) ? 1 : 2;
        } else {
            // An unknown placeholder keeps its percent sign, and the next character is copied by
            // the following pass: "%x" stays "%x".
            out += pattern[i];
        }
    }
    return out;
}

// Reads the range as it stands at the call, so inside ForEachInvoiceDateRun the name carries the
// numbers of the current run, not those of the whole range.
QString TExportModule::InvoiceFileName(const QString &pattern) const
{
    return FormatFileName(pattern, TableDescription, InvoiceNumberFirst, InvoiceNumberLast);
}

// Has to run before InvoiceFileName if "%s" is to show the table name for an empty description. A
// description already given is kept.
void TExportModule::DescribeByTableName()
{
    if (TableDescription.isEmpty())
        TableDescription = TableName;
}

// ---- import-file bytes ----

QByteArray TExportModule::ToAnsi(const QString &text)
{
    return Sys::toWindows1252(text);
}

QByteArray TExportModule::Encode(const QString &text, const QString &encoding)
{
    // Letter case is ignored, so "WINDOWS-1252" and "utf-8" are accepted too. UTF-8 output starts
    // without a byte order mark.
    if (encoding.compare(Data::BatchMoveTextWriter::Windows1252, Qt::CaseInsensitive) == 0)
        return ToAnsi(text);
    if (encoding.compare(Data::BatchMoveTextWriter::Utf8, Qt::CaseInsensitive) == 0)
        return text.toUtf8();
    throw VdError(QStringLiteral("The encoding \"%1\" is not known; use %2 or %3.")
                      .arg(encoding, Data::BatchMoveTextWriter::Windows1252, Data::BatchMoveTextWriter::Utf8));
}

void TExportModule::WriteWholeFile(const QString &fileName, const QByteArray &bytes)
{
    Sys::WriteFileReplacing(fileName, bytes);
    // A module may write other files through here as well; only the one whose name equals FileName
    // exactly is announced. A failed write raises above and never gets this far.
    if (fileName == FileName)
        tellFileWritten();
}

void TExportModule::tellFileWritten()
{
    if (m_toldFileWritten || !FileWritten || FileName.isEmpty() || !QFileInfo::exists(FileName))
        return;
    // Set before the call, so that a callback that raises, or that leads back here, is not run a
    // second time.
    m_toldFileWritten = true;
    FileWritten();
}

// ---- messages ----

bool TExportModule::JoinLineBreaks(QString &value)
{
    if (!value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')))
        return false;
    // The pair CR LF goes first so that it becomes one space: "Smith\r\nSons" gives "Smith Sons".
    // Replacing the single characters first would leave two spaces.
    value.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return true;
}

// Walks the whole table and leaves the cursor on its first row, so a caller's own position is
// lost. Only string and memo fields are examined.
bool TExportModule::JoinLineBreaks(Data::MemTable *table)
{
    QList<Data::Field *> texts;
    for (Data::Field *field : table->fields())
        if (field->dataType() == Data::FieldType::String || field->dataType() == Data::FieldType::Memo)
            texts << field;
    bool joined = false;
    for (table->first(); !table->eof(); table->next())
        for (Data::Field *field : texts) {
            QString value = field->asString();
            // A null field is skipped and stays null. Unchanged values skip the edit, so only rows
            // with a line break are posted, once for each field changed.
            if (field->isNull() || !JoinLineBreaks(value))
                continue;
            table->edit();
            field->setAsString(value);
            table->post();
            joined = true;
        }
    table->first();
    return joined;
}

QString TExportModule::CreatedText(const QString &created, bool lineBreaksJoined)
{
    return lineBreaksJoined ? created + QStringLiteral("\n\nLine breaks in customer names were written as spaces.") : created;
}

namespace {

// A module that writes its file beside the window (its reads wait on the server there) tells the
// clerk on the window's thread, and goes on once the message is answered.
void tellOnTheWindowsThread(const QString &message, Ui::MsgDlgType type, Ui::MsgDlgButtons buttons)
{
    QCoreApplication *application = QCoreApplication::instance();
    // The test is needed because a blocking queued call to the thread it is made from would wait
    // for itself forever. Without an application object there is no thread to hand over to, and
    // the dialog is opened directly.
    if (!application || QThread::currentThread() == application->thread()) {
        Ui::MessageDlg(message, type, buttons);
        return;
    }
    // Capturing by reference holds because this thread waits until the dialog is answered. The
    // window's thread must be processing events meanwhile: if it were blocked waiting for this
    // thread, neither would go on.
    QMetaObject::invokeMethod(application, [&] { Ui::MessageDlg(message, type, buttons); }, Qt::BlockingQueuedConnection);
}

} // namespace

void TExportModule::ShowCreated(const QString &message)
{
    tellFileWritten();
    tellOnTheWindowsThread(message, Ui::MsgDlgType::Information, Ui::mbOK);
}

void TExportModule::ShowFailure(const QString &message)
{
    // A read stopped by the clerk's Cancel is no failure to tell: the caller says it was cancelled.
    if (SideWorkCancelled())
        return;
    tellOnTheWindowsThread(message, Ui::MsgDlgType::Error, Ui::mbClose);
}

// ---- the batch move ----

void TExportModule::UseRegionalSettings(Data::BatchMoveTextWriter *writer)
{
    const QLocale locale;
    writer->setDecimalSeparatorText(locale.decimalPoint());
    writer->setShortDateFormat(ShortDateFormatOf(locale));
    writer->setLongTimeFormat(Data::BatchMoveTextWriter::longTimeFormatOf(locale));
}

void TExportModule::KeepTextWriter(Data::BatchMoveTextWriter *writer)
{
    cxPropertiesStore1->addProperties(writer, {QStringLiteral("Separator"), QStringLiteral("QuoteChar"), QStringLiteral("WithFieldNames"),
                                               QStringLiteral("EndOfLine"), QStringLiteral("RecordFormat"), QStringLiteral("Encoding"),
                                               QStringLiteral("DecimalSeparator"), QStringLiteral("ShortDateFormat"),
                                               QStringLiteral("LongTimeFormat"), QStringLiteral("Fields"), QStringLiteral("FileName")});
}

void TExportModule::KeepIndexFieldNames(Data::MemTable *table)
{
    // Both functions hold the bare table pointer, so the table must still exist whenever the store
    // restores or saves.
    cxPropertiesStore1->addProperty(
        table, QStringLiteral("IndexFieldNames"), [table] { return QVariant(table->indexFieldNames()); },
        [table](const QVariant &value) { table->setIndexFieldNames(value.toString()); });
}

void TExportModule::SetUpBatchMove(Data::BatchMove *move, Data::BatchMoveDataSetReader *reader, Data::MemTable *staging,
                                   Data::BatchMoveTextWriter *writer)
{
    // The destination is made anew from the staging table's columns in every run; the first
    // row that fails ends the move (no error log, an error limit of 0).
    reader->setDataSet(staging);
    move->setReader(reader);
    move->setWriter(writer);
    move->setMode(Data::BatchMoveMode::AlwaysInsert);
}

// The name is also the key of the writer's section in the settings file: under a changed name, the
// values kept under the old one are no longer found.
Data::BatchMoveTextWriter *TExportModule::AddTextWriter(const QString &name, bool withFieldNames)
{
    auto *writer = new Data::BatchMoveTextWriter(this);
    writer->setObjectName(name);
    writer->setWithFieldNames(withFieldNames);
    // These are defaults only; they must be in place before RestoreSettings, or they would
    // overwrite what the file keeps.
    UseRegionalSettings(writer);
    KeepTextWriter(writer);
    return writer;
}

Data::MemTable *TExportModule::AddStagingTable(const QString &name)
{
    auto *table = new Data::MemTable(this);
    table->setObjectName(name);
    table->updateOptions().checkRequired = false;
    KeepIndexFieldNames(table);
    return table;
}

Data::BatchMove *TExportModule::AddBatchMove(const QString &name, Data::BatchMoveDataSetReader *reader, Data::MemTable *staging,
                                             Data::BatchMoveTextWriter *writer)
{
    auto *move = new Data::BatchMove(this);
    move->setObjectName(name);
    SetUpBatchMove(move, reader, staging, writer);
    return move;
}

Data::Query *TExportModule::AddQuery(const char *name)
{
    return InvoiceQueries::Make(this, name, true);
}

void TExportModule::RunBatchMove(Data::BatchMove *move)
{
    // The writer keeps the file in memory and replaces the old one in its finish(), before the
    // move reports its finishing phase: a handler of that phase sees the file complete.
    move->execute();
    // Reached only when execute returns normally, so a move that raises announces nothing.
    tellFileWritten();
}

// ---- the invoices' own dates ----

void TExportModule::ForEachInvoiceDateRun(const std::function<void(const QDate &)> &gather)
{
    // Holds the caller's values and puts them back in its destructor, which also runs when gather
    // or the reading of the runs raises.
    struct Restore {
        TExportModule *module;
        int first, last;
        QString date;
        ~Restore()
        {
            module->InvoiceNumberFirst = first;
            module->InvoiceNumberLast = last;
            module->InvoiceDate = date;
        }
    } restore{this, InvoiceNumberFirst, InvoiceNumberLast, InvoiceDate};
    // The runs are read once, from the saved range, before the members are narrowed. Without any
    // run gather is not called.
    for (const TInvoiceDateRun &run : InvoiceDateRuns::Read(TableName, restore.first, restore.last)) {
        InvoiceNumberFirst = run.First;
        InvoiceNumberLast = run.Last;
        // Reset for each run, so that a date gather set for one run does not leak into the next.
        // If 100 to 110 has a date and 111 to 120 has none, the second call sees the date the
        // module was given, not that of invoice 110.
        InvoiceDate = restore.date;
        gather(run.Date);
    }
}

// Uses the same short date format that UseRegionalSettings gives the text writers, so a date
// passed as text and one written from a field agree unless the settings file overrides the
// writer's.
QString TExportModule::RegionalDateText(const QDate &date)
{
    const QLocale locale;
    return locale.toString(date, ShortDateFormatOf(locale));
}

// ---- queries ----

bool TExportModule::SetIdentifierMacro(Data::Query *query, const QString &name, const QString &value)
{
    Data::Macro *macro = query->findMacro(name);
    if (macro)
        macro->setAsIdentifier(value);
    // The pointer converts to bool: null, for a name the script lacks, becomes false.
    return macro;
}

bool TExportModule::SetRawMacro(Data::Query *query, const QString &name, const QString &value)
{
    Data::Macro *macro = query->findMacro(name);
    if (macro)
        macro->setAsRaw(value);
    return macro;
}

bool TExportModule::SetTextMacro(Data::Query *query, const QString &name, const QString &value)
{
    Data::Macro *macro = query->findMacro(name);
    if (macro)
        macro->setAsText(value);
    return macro;
}

bool TExportModule::SetIntegerParam(Data::Query *query, const QString &name, int value)
{
    Data::Param *param = query->findParam(name);
    if (param)
        param->setAsInteger(value);
    return param;
}

namespace {

// Names the query, the kind and the item, as in "QueryInvoice: Macro 'TableName' not found", so
// that the script at fault can be found from the message.
[[noreturn]] void missing(Data::Query *query, const QString &kind, const QString &name)
{
    throw VdError(QStringLiteral("%1: %2 '%3' not found").arg(query->objectName(), kind, name));
}

} // namespace

// Like the other Require helpers, this sets through its Set counterpart and raises only on false,
// so a present item is handled the same way by both.
void TExportModule::RequireIdentifierMacro(Data::Query *query, const QString &name, const QString &value)
{
    if (!SetIdentifierMacro(query, name, value))
        missing(query, QStringLiteral("Macro"), name);
}

void TExportModule::RequireRawMacro(Data::Query *query, const QString &name, const QString &value)
{
    if (!SetRawMacro(query, name, value))
        missing(query, QStringLiteral("Macro"), name);
}

void TExportModule::RequireTextMacro(Data::Query *query, const QString &name, const QString &value)
{
    if (!SetTextMacro(query, name, value))
        missing(query, QStringLiteral("Macro"), name);
}

void TExportModule::RequireIntegerParam(Data::Query *query, const QString &name, int value)
{
    if (!SetIntegerParam(query, name, value))
        missing(query, QStringLiteral("Parameter"), name);
}
