/*
 * Turns an accounting target and an industry setting into one export module ready to run, and
 * tells beforehand when no file can be written. Create fills the module with the run's inputs and
 * stores closures that know its concrete type, so the rest of the class can run it and read its
 * file names without knowing which module it holds. Create and the reason texts both consult
 * BillsEachSaleLine, so a retail refusal and its explanation agree. The planned name is of use
 * before Export, while the reported files and the result flags are the module's own state and
 * count after it.
 */
#include "Accounting/PostTickets/PostTicketsExport.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

#include "Accounting/Exports/DMMaestro.h"
#include "Accounting/Exports/DMPostTicketsCustom.h"
#include "Accounting/Exports/DMQuickBooks.h"
#include "Accounting/Exports/DMQuickBooksRetail.h"
#include "Accounting/Exports/DMSage.h"
#include "Accounting/Exports/DMSage300InternalTransfer.h"
#include "Accounting/Exports/DMSage50.h"
#include "Accounting/Exports/DMSage50Retail.h"
#include "Accounting/Exports/DMSageExcel.h"
#include "Accounting/PostTickets/PendingImportFiles.h"
#include "Database/DMDatabase.h"
#include "Platform/Sys/Files/FileWriter.h"

namespace {

enum class Industry { Standard, Retail, Other };

// 1 is the standard industry and 6 the compact one, which write the same files; 5 is retail.
Industry industryOf(int viewType)
{
    if (viewType == 1 || viewType == 6)
        return Industry::Standard;
    return viewType == 5 ? Industry::Retail : Industry::Other;
}

// The inputs every module gets. InvoiceDate is the date the wizard chose; each module dates an
// invoice by its own date in the invoice table, as the printed invoice is dated.
void setCommon(TExportModule *module, const TPostTicketsExportInputs &in)
{
    module->TableName = in.TableName;
    module->TableDescription = in.TableDescription;
    module->InvoiceNumberFirst = in.FirstInvoiceNumber;
    module->InvoiceNumberLast = in.LastInvoiceNumber;
    // Regional text, written through the base class. Branches whose module needs another form
    // assign their own date after this call, so setCommon has to come first.
    module->InvoiceDate = in.InvoiceDate;
    module->FolderName = in.FolderName;
}

// The QuickBooks scripts take the date as the engine's date literal.
QString sqlDate(const TPostTicketsExportInputs &in)
{
    return DMDatabase->FormatDateForSQL(QDateTime(in.InvoiceDateValue, QTime(0, 0)));
}

} // namespace

// Frees the module through QObject's virtual destructor. The closures hold only raw pointers to
// it, so none of them may be called after this object is gone.
TPostTicketsExport::~TPostTicketsExport() = default;

bool TPostTicketsExport::IsRetailIndustry(int industry)
{
    return industryOf(industry) == Industry::Retail;
}

// True means that the target does not lose sale lines, not that a module exists: industry 3 with
// QuickBooks gives true here and still a null from Create.
bool TPostTicketsExport::BillsEachSaleLine(TPostTicketsExportTarget target, int industry)
{
    using Target = TPostTicketsExportTarget;
    if (industryOf(industry) != Industry::Retail)
        return true;
    switch (target) {
    case Target::QuickBooks:
    case Target::Sage50SalesOrder:
    case Target::Sage50SalesInvoice:
    case Target::Sage300InternalTransfer:
        return true;
    case Target::QuickBooksOnline:
    case Target::Sage300:
    case Target::Maestro:
    case Target::Custom:
    case Target::SageExcel:
        break;
    }
    return false;
}

QString TPostTicketsExport::WhyNoFile(TPostTicketsExportTarget target, int industry)
{
    if (BillsEachSaleLine(target, industry))
        return QString();
    return QStringLiteral("The %1 file is not written for a retail site: it would bill each sale by its header, without the materials "
                          "and amounts of its lines.")
        .arg(PendingImportFiles::TargetName(target));
}

QString TPostTicketsExport::NoFileReason(TPostTicketsExportTarget target, int industry)
{
    // The advice is joined only to a real reason. QuickBooksOnline with industry 5 gives the
    // reason, a blank line and the advice; with industry 1 the result stays empty.
    const QString why = WhyNoFile(target, industry);
    if (why.isEmpty())
        return QString();
    return why + QStringLiteral("\n\nChoose QuickBooks or Sage 50, whose files carry every line of a sale with its taxes.");
}

// Returns null when a retail target would lose its lines, or when QuickBooks or Sage 50 is asked
// for with an industry that is neither standard nor retail, so test the result before use.
std::unique_ptr<TPostTicketsExport> TPostTicketsExport::Create(TPostTicketsExportTarget target, int industry,
                                                               const TPostTicketsExportInputs &in)
{
    using Target = TPostTicketsExportTarget;
    const Industry kind = industryOf(industry);
    // Past this point a retail site can only be on desktop QuickBooks, Sage 50 or the internal
    // transfer, which is why the other branches do not look at kind.
    if (!BillsEachSaleLine(target, industry))
        return nullptr;
    std::unique_ptr<TPostTicketsExport> job(new TPostTicketsExport);
    // FileName is read when the closure is called, not when it is made, so a name the module
    // settles during its export is the one reported.
    auto fileOf = [](TExportModule *module) { return [module] { return QStringList{module->FileName}; }; };

    switch (target) {
    case Target::QuickBooks:
    case Target::QuickBooksOnline: {
        const bool online = target == Target::QuickBooksOnline;
        if (kind == Industry::Retail) { // QuickBooks Online bills no sale line (see BillsEachSaleLine)
            auto *module = new TDMQuickBooksRetail(nullptr);
            // Ownership passes at once, so an exception in the set-up below still frees the
            // module.
            job->m_module.reset(module);
            setCommon(module, in);
            module->InvoiceDate = sqlDate(in);
            module->TaxCode = in.TaxCode;
            job->m_export = [module] { module->CreateImportFile(); };
            job->m_files = fileOf(module);
            return job;
        }
        if (kind != Industry::Standard)
            return nullptr;
        auto *module = new TDMQuickBooks(nullptr, online ? QStringLiteral("DMQuickBooksOnline") : QString());
        job->m_module.reset(module);
        setCommon(module, in);
        module->InvoiceDate = sqlDate(in);
        module->TaxId = in.TaxCode;
        module->SummarizeTaxByWeight = in.SummarizeTaxByWeight;
        if (online)
            module->IndexFieldNames = QStringLiteral("InvoiceNo;Other1;Other2");
        // The desktop and online files of a range have one name: neither replaces the other
        // unasked.
        job->m_check = online ? ExistingFileCheck::ReadOnlyAndOverwrite : ExistingFileCheck::Overwrite;
        job->m_planned = [module] { return module->GetFileName(); };
        job->m_export = [module] { module->CreateImportFile(); };
        job->m_files = fileOf(module);
        return job;
    }
    case Target::Sage300: {
        auto *module = new TDMSage(nullptr);
        job->m_module.reset(module);
        setCommon(module, in);
        module->CreateARImportFile = in.CreateARFile;
        job->m_export = [module] { module->CreateImportFile(); };
        // The receipts file exists only when the range had payments.
        job->m_files = [module] {
            // The main file goes first because FileName() returns the first entry.
            QStringList files{module->FileName};
            if (module->CreateARImportFile && !module->FileNameAR.isEmpty())
                files << module->FileNameAR;
            return files;
        };
        return job;
    }
    case Target::Maestro: {
        auto *module = new TDMMaestro(nullptr);
        job->m_module.reset(module);
        setCommon(module, in);
        // No check or planned name is set here, so Check() stays None and PlannedFileName() is
        // empty; the same holds for each branch that leaves both out.
        job->m_export = [module] { module->CreateImportFile(); };
        job->m_files = fileOf(module);
        return job;
    }
    case Target::Custom: {
        auto *module = new TDMPostTicketsCustom(nullptr);
        job->m_module.reset(module);
        setCommon(module, in);
        // The planned name is read from FileName before the export runs, so it must be set by now.
        module->SetExportFileName(in.CustomFileName);
        job->m_check = ExistingFileCheck::Overwrite;
        job->m_planned = [module] { return module->FileName; };
        job->m_export = [module] { module->CreateImportFile(); };
        job->m_files = fileOf(module);
        return job;
    }
    case Target::Sage50SalesOrder:
    case Target::Sage50SalesInvoice: {
        const bool invoices = target == Target::Sage50SalesInvoice;
        if (kind == Industry::Standard) {
            auto *module = new TDMSage50(nullptr);
            job->m_module.reset(module);
            setCommon(module, in);
            module->InvoiceDate = QDateTime(in.InvoiceDateValue, QTime(0, 0));
            job->m_export = [module, invoices] { invoices ? module->CreateSalesInvoiceFile() : module->CreateSalesOrderFile(); };
            job->m_files = fileOf(module);
            return job;
        }
        if (kind != Industry::Retail)
            return nullptr;
        auto *module = new TDMSage50Retail(nullptr);
        job->m_module.reset(module);
        setCommon(module, in);
        module->InvoiceDateText = in.InvoiceDate;
        job->m_export = [module, invoices] { invoices ? module->CreateSalesInvoiceFile() : module->CreateSalesOrderFile(); };
        job->m_files = fileOf(module);
        return job;
    }
    case Target::SageExcel: {
        auto *module = new TDMSageExcel(nullptr, QStringLiteral("DMSageExcel"));
        job->m_module.reset(module);
        module->TableName = in.TableName;
        // An empty description would leave the workbook's name without its lead: table Tickets
        // with invoices 100 to 120 gives "Tickets Invoice 100 to 120.xlsx".
        module->TableDescription = in.TableDescription.isEmpty() ? in.TableName : in.TableDescription;
        module->InvoiceNumberFirst = in.FirstInvoiceNumber;
        module->InvoiceNumberLast = in.LastInvoiceNumber;
        module->InvoiceDate = in.InvoiceDate;
        module->FolderName = in.FolderName;
        // The workbook's name is known before the export, so an existing one can be asked about.
        module->FileName = TExportModule::CombineFolder(
            in.FolderName, TExportModule::FormatFileName(QStringLiteral("%s Invoice %d to %d.xlsx"), module->TableDescription,
                                                         in.FirstInvoiceNumber, in.LastInvoiceNumber));
        job->m_check = ExistingFileCheck::Overwrite;
        job->m_planned = [module] { return module->FileName; };
        job->m_export = [module] { module->CreateImportFile(); };
        job->m_files = [module] { return QStringList{module->FileName}; };
        return job;
    }
    case Target::Sage300InternalTransfer: {
        // Its file is named after the exported transfers, so there is nothing to ask beforehand.
        auto *module = new TDMSage300InternalTransfer(nullptr);
        job->m_module.reset(module);
        setCommon(module, in);
        job->m_export = [module] { module->CreateImportFile(); };
        job->m_files = fileOf(module);
        return job;
    }
    }
    return nullptr;
}

// Goes from cheap tests to costly ones and returns the first problem found, ending with a real
// write, since permissions alone do not show a full disk.
QString TPostTicketsExport::FolderProblem(const QString &folder)
{
    const QString shown = QDir::toNativeSeparators(folder);
    const QFileInfo info(folder);
    if (folder.trimmed().isEmpty())
        return QStringLiteral("The folder for the import file does not exist:\n(none chosen)");
    // Asked only of a folder that exists, so a missing one falls through to the refusal below and
    // is not reported as a rights problem.
    if (info.isDir() && (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner)))
        return QStringLiteral("This computer may not write to the folder for the import file:\n%1").arg(shown);
    // What else keeps the file out is told for what it is: a folder that is not there, a file in
    // its place, a folder that takes no files.
    if (const QString refusal = Sys::NewFileRefusal(QDir(folder).filePath(QStringLiteral("import"))); !refusal.isEmpty())
        return QStringLiteral("The import file cannot be made in its folder: %1.\n%2").arg(refusal, shown);
    constexpr qint64 ProbeBytes = 64 * 1024;
    // The X's become a unique part of the name, so no file already there is touched, and the probe
    // is deleted when it goes out of scope.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".vendrel-probe-XXXXXX")));
    if (!probe.open())
        return QStringLiteral("This computer may not write to the folder for the import file:\n%1\n(%2)").arg(shown, probe.errorString());
    const QByteArray bytes(ProbeBytes, '\0');
    // write() may only fill a buffer, so flush() is needed to make a full disk show. The free
    // space is read while the probe still exists, so another 64 KiB must be left beside it.
    if (probe.write(bytes) != ProbeBytes || !probe.flush() || QStorageInfo(folder).bytesAvailable() < ProbeBytes)
        return QStringLiteral("The disk of the folder for the import file is full:\n%1").arg(shown);
    return QString();
}

// Has to be called before Export to be of use. A later hook replaces an earlier one, and a module
// that is not a TExportModule leaves it unused.
void TPostTicketsExport::WhenWritten(std::function<void()> hook)
{
    if (auto *module = dynamic_cast<TExportModule *>(m_module.get()))
        module->FileWritten = std::move(hook);
}

bool TPostTicketsExport::Failed() const
{
    const auto *module = dynamic_cast<const TExportModule *>(m_module.get());
    // A module of another kind has no such flag and counts as not failed.
    return module && module->WriteFailed;
}

bool TPostTicketsExport::NothingToWrite() const
{
    const auto *module = dynamic_cast<const TExportModule *>(m_module.get());
    return module && module->NothingToWrite;
}
