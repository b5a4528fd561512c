/*
 * Keeps the posting runs that still owe an accounting import file as rows of a database table, and
 * writes those files. A run enters through Record, comes back through List, and leaves through
 * Remove once Export or Write has produced its file. The table is shared by the functions here,
 * and PrepareTable has to come before Record, which does not check that it exists. A second store,
 * a folder of JSON notes on this computer, covers the gap between a file reaching the disk and its
 * row being deleted: Export writes a note and Settle reads it back.
 */
#include "Accounting/PostTickets/PendingImportFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QVariant>
#include <sys/stat.h>

#include "Accounting/Exports/RangeRefused.h"
#include "Database/DMDatabase.h"
#include "Database/EngineFacts.h"
#include "Database/SideSessionWork.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Schema/SchemaCatalog.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Files/FileWriter.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

const QString ModuleFolder = QStringLiteral("DMInvoice");
// The table of the owed files. It is not the TableName inside TPostTicketsExportInputs, which
// names the table a run was posted from.
const QString TableName = QStringLiteral("vndrel30_invoice_file");

// The query serves only to load a script: its object name tells the loader which one, so it has to
// be set before LoadQuerySQL. The text is then run through execSQL with positional values.
QString scriptText(Data::Connection &connection, const char *name)
{
    Data::Query query;
    query.setObjectName(QLatin1String(name));
    query.setConnection(&connection);
    LoadQuerySQL(ModuleFolder, &query);
    return query.sql();
}

// The notes of the exports under way on this computer.
QString notesFolder()
{
    return QDir(TDMFolderUtils().GetDataFolder()).filePath(QStringLiteral("Import files being written"));
}

// The name depends on the table and range alone, so exporting the same run again replaces its
// note. Table "yard-a" with invoices 1000 to 1002 gives "yard_a 1000-1002.json". Replacing the odd
// characters also keeps a percent sign in the table name from being taken as a placeholder by the
// later arg calls.
QString notePath(const TPostTicketsExportInputs &run)
{
    QString table = run.TableName;
    table.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
    return QDir(notesFolder()).filePath(QStringLiteral("%1 %2-%3.json").arg(table).arg(run.FirstInvoiceNumber).arg(run.LastInvoiceNumber));
}

// Which file a path names: a file renamed into place is another file than the one it replaced,
// whatever its time or size.
QJsonObject identityOf(const QString &path)
{
    // An empty object stands for "no file there", and both Export and Settle rely on that meaning.
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    // The numbers are kept as strings because a JSON number is read back as a double, exact only
    // up to about 9.0e15, while a modification time in nanoseconds is around 1.7e18. Rounded
    // values could make two different files compare equal.
    return {{QStringLiteral("device"), QString::number(status.st_dev)},
            {QStringLiteral("inode"), QString::number(status.st_ino)},
            {QStringLiteral("modified"), QString::number(qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec)},
            {QStringLiteral("size"), QString::number(status.st_size)}};
}

} // namespace

QString TPendingImportFile::Description() const
{
    const QString table = Inputs.TableDescription.isEmpty() ? Inputs.TableName : Inputs.TableDescription;
    const QString range = Inputs.FirstInvoiceNumber == Inputs.LastInvoiceNumber
        ? QStringLiteral("Invoice %1").arg(Inputs.FirstInvoiceNumber)
        : QStringLiteral("Invoices %1 to %2").arg(Inputs.FirstInvoiceNumber).arg(Inputs.LastInvoiceNumber);
    // All three texts go into one arg call, so a "%1" inside a table description is left as it is.
    return QStringLiteral("%1 of %2: the %3 import file").arg(range, table, PendingImportFiles::TargetName(Target));
}

// Worked out from the target and industry at each call and not stored with the row, so a listed
// run is judged by the rules of the program now running.
QString TPendingImportFile::WhyNotWritable() const
{
    return TPostTicketsExport::WhyNoFile(Target, Industry);
}

QString TPendingImportFile::Listed() const
{
    const QString why = WhyNotWritable();
    if (why.isEmpty())
        return Description();
    return QStringLiteral("%1 cannot be written. %2 Create Import Files takes it off this list.").arg(Description(), why);
}

namespace PendingImportFiles {

QString TargetName(TPostTicketsExportTarget target)
{
    using Target = TPostTicketsExportTarget;
    switch (target) {
    case Target::QuickBooks: return QStringLiteral("QuickBooks");
    case Target::QuickBooksOnline: return QStringLiteral("QuickBooks Online");
    case Target::Sage300: return QStringLiteral("Sage 300");
    case Target::Maestro: return QStringLiteral("maestro*");
    case Target::Custom: return QStringLiteral("Custom");
    case Target::Sage50SalesOrder: return QStringLiteral("Sage 50 (Sales Order)");
    case Target::Sage50SalesInvoice: return QStringLiteral("Sage 50 (Sales Invoice)");
    case Target::SageExcel: return QStringLiteral("Sage Excel");
    case Target::Sage300InternalTransfer: return QStringLiteral("Sage 300 (Internal Transfer)");
    }
    // List casts the stored number to the enum without checking it, so a number that matches no
    // target arrives here and gets an empty name.
    return QString();
}

void PrepareTable()
{
    if (DMDatabase && DMDatabase->IsConnected() && !DMDatabase->TableExists(TableName))
        DMDatabase->CreateTableIfMissing(ModuleFolder, TableName);
}

void Record(Data::Connection &connection, const TPendingImportFile &file)
{
    const TPostTicketsExportInputs &in = file.Inputs;
    // The values are matched by position, so their order has to follow the script's placeholders.
    // The target is stored as its enum number, which List casts back: renumbering the enum would
    // change what existing rows mean. An invalid invoice date goes in as a typed null.
    connection.execSQL(scriptText(connection, "InsertPendingImportFile"),
                       {in.TableName, in.TableDescription, in.FirstInvoiceNumber, in.LastInvoiceNumber,
                        in.InvoiceDateValue.isValid() ? QVariant(in.InvoiceDateValue) : QVariant(QMetaType(QMetaType::QDate)),
                        int(file.Target), file.Industry, in.FolderName, in.TaxCode, in.SummarizeTaxByWeight ? 1 : 0,
                        in.CreateARFile ? 1 : 0, in.CustomFileName});
}

QList<TPendingImportFile> List(Data::Connection &connection)
{
    QList<TPendingImportFile> files;
    // A database where the table was never made owes nothing, and reading from it is no error.
    if (!ConnectionHasTable(&connection, TableName))
        return files;
    Data::Query query;
    query.setObjectName(QStringLiteral("QueryPendingImportFiles"));
    query.setConnection(&connection);
    LoadQuerySQL(ModuleFolder, &query);
    query.open();
    auto text = [&query](const char *name) { return query.fieldByName(QLatin1String(name))->asString(); };
    auto number = [&query](const char *name) { return query.fieldByName(QLatin1String(name))->asInteger(); };
    for (query.first(); !query.eof(); query.next()) {
        TPendingImportFile file;
        file.RowId = number("row_id");
        file.Target = TPostTicketsExportTarget(number("export_target"));
        file.Industry = number("industry");
        TPostTicketsExportInputs &in = file.Inputs;
        in.TableName = text("table_name");
        in.TableDescription = text("table_description");
        in.FirstInvoiceNumber = number("first_invoice");
        in.LastInvoiceNumber = number("last_invoice");
        // Record stores the date but not its text, so the text is made anew here in the locale of
        // whoever reads the list.
        in.InvoiceDateValue = query.fieldByName(QStringLiteral("invoice_date"))->asDate();
        // The program's short date form, as the wizard hands it.
        in.InvoiceDate = QLocale().toString(in.InvoiceDateValue, ShortDateFormatOf(QLocale()));
        in.FolderName = text("folder_name");
        in.TaxCode = text("tax_code");
        in.SummarizeTaxByWeight = number("summarize_tax_by_weight") != 0;
        in.CreateARFile = number("create_ar_file") != 0;
        in.CustomFileName = text("custom_file_name");
        files << file;
    }
    return files;
}

std::optional<QList<TPendingImportFile>> ListBeside(Data::Connection &program)
{
    QList<TPendingImportFile> files;
    // The list is filled through the side session's own connection and read only after the call
    // has returned true. An empty optional therefore means the read did not finish, while an empty
    // list means that nothing is owed.
    if (!RunOnSideSession(program, QStringLiteral("Import Files"), QStringLiteral("Reading the import files still owed..."),
                          [&](TSideWork &work) { files = List(work.Connection); }))
        return std::nullopt;
    return files;
}

// The run is found by table and invoice range, not by RowId, because a run that was just posted or
// rebuilt from a note has no row id. Write may call this again for a run that Export has already
// removed.
void Remove(Data::Connection &connection, const TPostTicketsExportInputs &run)
{
    if (ConnectionHasTable(&connection, TableName))
        connection.execSQL(scriptText(connection, "DeletePendingImportFile"), {run.TableName, run.FirstInvoiceNumber, run.LastInvoiceNumber});
}

void Export(Data::Connection &connection, TPostTicketsExport &job, const TPostTicketsExportInputs &run)
{
    // A target that cannot name its file in advance gets no note, as Settle would have no path to
    // look at.
    const QString planned = job.PlannedFileName();
    QString note;
    if (!planned.isEmpty()) {
        note = notePath(run);
        QDir().mkpath(notesFolder());
        const QJsonObject written{{QStringLiteral("table"), run.TableName},
                                  {QStringLiteral("first"), run.FirstInvoiceNumber},
                                  {QStringLiteral("last"), run.LastInvoiceNumber},
                                  {QStringLiteral("file"), QFileInfo(planned).absoluteFilePath()},
                                  {QStringLiteral("before"), identityOf(planned)}};
        // The note has to be on disk before the job starts; it records which file stood at the
        // planned path until then, and that can no longer be found out once the job has replaced
        // it.
        Sys::WriteFileReplacing(note, QJsonDocument(written).toJson());
    }
    // A file written whose row could not go (the session ended with the removal) keeps its note:
    // the next start settles it.
    bool written = false, removed = false;
    // Runs on a normal return and on an exception alike. With nothing written there is nothing to
    // settle, and with the row removed all is done, so the note goes in both cases. It stays in
    // one case: written is true and removed is false, because Remove threw.
    const auto dropNote = qScopeGuard([&] {
        if (!note.isEmpty() && (!written || removed))
            QFile::remove(note);
    });
    // The callback refers to local variables of this call, so it may fire only while job.Export()
    // below is running. Each flag is set right after its step is done, which lets the guard see
    // where things stopped.
    job.WhenWritten([&connection, run, &written, &removed] {
        written = true;
        Remove(connection, run);
        removed = true;
    });
    job.Export();
}

void Settle(Data::Connection &connection)
{
    const QDir folder(notesFolder());
    for (const QFileInfo &noteFile : folder.entryInfoList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile file(noteFile.absoluteFilePath());
        // A note that cannot be opened or parsed becomes an empty object; it then names no file,
        // so no row is touched and the note is dropped.
        const QJsonObject note = file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
        file.close();
        const QString written = note.value(QStringLiteral("file")).toString();
        const QJsonObject now = written.isEmpty() ? QJsonObject() : identityOf(written);
        // With no file on disk, or the same one as before, the run still owes its file and the row
        // stays. If "before" holds inode 51 and the path now has inode 77, the export did replace
        // the file. An empty "before" differs from any file found.
        if (!now.isEmpty() && now != note.value(QStringLiteral("before")).toObject()) {
            TPostTicketsExportInputs run;
            run.TableName = note.value(QStringLiteral("table")).toString();
            run.FirstInvoiceNumber = note.value(QStringLiteral("first")).toInt();
            run.LastInvoiceNumber = note.value(QStringLiteral("last")).toInt();
            // A database that cannot take it now keeps the note for the next start.
            Remove(connection, run);
        }
        // An exception from Remove skips this line and ends the loop, so this note and those not
        // yet reached are kept.
        QFile::remove(noteFile.absoluteFilePath());
    }
}

TWrittenImportFile Write(Data::Connection &program, const TPendingImportFile &file)
{
    const TPostTicketsExportInputs &in = file.Inputs;
    const QString range = in.FirstInvoiceNumber == in.LastInvoiceNumber
        ? QStringLiteral("invoice %1").arg(in.FirstInvoiceNumber)
        : QStringLiteral("invoices %1 to %2").arg(in.FirstInvoiceNumber).arg(in.LastInvoiceNumber);
    const QString text = QStringLiteral("Writing the %1 import file of %2 of %3...")
                             .arg(TargetName(file.Target), range, in.TableDescription.isEmpty() ? in.TableName : in.TableDescription);
    TWrittenImportFile written;
    // Tells a work that came to a result from one that was cut short. RunOnSideSession may return
    // false for a Cancel pressed late, and the result still counts if this is true by then.
    bool ended = false;
    const bool ran = RunOnSideSession(program, QStringLiteral("Import File"), text, [&](TSideWork &work) {
        // Made on the work's thread: its queries go over the work's session (WorkConnection).
        std::unique_ptr<TPostTicketsExport> job = TPostTicketsExport::Create(file.Target, file.Industry, in);
        // Without a job the result keeps its default values and the row stays in the table.
        if (!job) {
            ended = true;
            return;
        }
        try {
            // The row normally goes inside this call, through the callback set in Export.
            // Exceptions other than a refusal leave the work with the row untouched by the code
            // below.
            Export(work.Connection, *job, in);
        } catch (const TRangeRefused &refused) {
            // Asked again, the module would refuse again: the run owes no file.
            Remove(work.Connection, in);
            written.Refused = refused.message();
            ended = true;
            return;
        }
        // Stopped by Cancel before its file was whole: the run still owes it.
        if (work.Cancelled && (job->Failed() || job->FileName().isEmpty()))
            return;
        // The job lives only as long as this work, so its outcome is copied out before it is
        // destroyed.
        written.Failed = job->Failed();
        written.NothingToWrite = job->NothingToWrite();
        written.FileName = job->FileName();
        written.Files = job->ReportedFiles();
        // A range with nothing for the file owes none: the module has said so.
        if (!written.Failed && (written.NothingToWrite || !written.FileName.isEmpty()))
            Remove(work.Connection, in);
        // Set last, after the row is dealt with, so an exception from Remove leaves it false.
        ended = true;
    });
    // A Cancel that came once the file was whole leaves it written; before, the run still owes it.
    written.Cancelled = !ran && !ended;
    return written;
}

QString EarlierFile(const TPendingImportFile &file)
{
    // The job is made just to ask for its planned name and is discarded without exporting. A
    // target that yields no job counts as having no earlier file.
    const std::unique_ptr<TPostTicketsExport> job = TPostTicketsExport::Create(file.Target, file.Industry, file.Inputs);
    const QString planned = job ? job->PlannedFileName() : QString();
    return !planned.isEmpty() && QFileInfo::exists(planned) ? planned : QString();
}

void DropUnwritable(Data::Connection &connection, const TPendingImportFile &file)
{
    // Deletes by RowId, which List fills in; a file built by hand still has 0 there, so pass one
    // that came from the list.
    if (ConnectionHasTable(&connection, TableName))
        connection.execSQL(scriptText(connection, "DeleteUnwritableImportFile"), {file.RowId});
}

namespace {

// What the clerk does about invoices whose file can never be written.
const QString UnwritableAdvice =
    QStringLiteral("Their invoices stay posted as they are, with their tickets: enter them in your accounting package by hand (the "
                   "Invoices tile lists them), and post the next runs with a file the Post Tickets wizard offers for the site.");

QStringList describedWithWhy(const QList<TPendingImportFile> &files)
{
    QStringList lines;
    for (const TPendingImportFile &file : files)
        lines << QStringLiteral("- %1. %2").arg(file.Description(), file.WhyNotWritable());
    return lines;
}

} // namespace

QString DroppedNotice(const QList<TPendingImportFile> &dropped)
{
    if (dropped.isEmpty())
        return QString();
    QStringList lines{QStringLiteral("Cannot be written, taken off the list:")};
    // The empty string becomes a blank line in the joined text and sets the advice apart from the
    // files.
    lines << describedWithWhy(dropped) << QString() << UnwritableAdvice;
    return lines.join(QLatin1Char('\n'));
}

QString Notice(const QList<TPendingImportFile> &files)
{
    QList<TPendingImportFile> owed, unwritable;
    // The two groups need different advice: an owed file can still be made, while the invoices of
    // an unwritable one have to be entered by hand.
    for (const TPendingImportFile &file : files)
        (file.WhyNotWritable().isEmpty() ? owed : unwritable) << file;
    QStringList lines;
    if (!owed.isEmpty()) {
        lines << (owed.size() == 1 ? QStringLiteral("Posted invoices are still without their accounting import file:")
                                   : QStringLiteral("Posted invoices of %1 runs are still without their accounting import files:")
                                         .arg(owed.size()));
        for (const TPendingImportFile &file : std::as_const(owed))
            lines << QStringLiteral("- ") + file.Description();
        lines << QString() << QStringLiteral("Open the Invoices tile and click Create Import Files to write them.");
    }
    if (!unwritable.isEmpty()) {
        // The blank line is added only when owed files were listed above, so a notice about
        // unwritable files alone does not begin with one.
        if (!lines.isEmpty())
            lines << QString();
        lines << (unwritable.size() == 1 ? QStringLiteral("The accounting import file of a posting run can never be written:")
                                         : QStringLiteral("The accounting import files of %1 posting runs can never be written:")
                                               .arg(unwritable.size()));
        lines << describedWithWhy(unwritable) << QString() << UnwritableAdvice
              << QStringLiteral("Create Import Files in the Invoices tile takes them off the list.");
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace PendingImportFiles
