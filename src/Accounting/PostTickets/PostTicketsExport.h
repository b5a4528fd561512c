#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The accounting packages the Post Tickets wizard writes an import file for, in the order the
// wizard tries them.
enum class TPostTicketsExportTarget {
    QuickBooks,
    QuickBooksOnline,
    Sage300,
    Maestro,
    Custom,
    Sage50SalesOrder,
    Sage50SalesInvoice,
    SageExcel,
    Sage300InternalTransfer,
};

// What the wizard hands every export module after a posting run.
struct TPostTicketsExportInputs {
    QString TableName;
    QString TableDescription;
    qint32 FirstInvoiceNumber = 0;
    qint32 LastInvoiceNumber = 0;
    // The invoice date as regional short date text, and as a date value.
    QString InvoiceDate;
    QDate InvoiceDateValue;
    QString FolderName;
    QString TaxCode;
    bool SummarizeTaxByWeight = false;
    bool CreateARFile = false;
    // The file name typed for the Custom target.
    QString CustomFileName;
};

// One export module made for one target and one run: created with its inputs, asked for the
// file name it will write where that is known beforehand, run once, read back and freed with
// this object (also when its export raised an error).
class TPostTicketsExport {
public:
    // What the wizard asks before writing over a file of the planned name.
    enum class ExistingFileCheck { None, Overwrite, ReadOnlyAndOverwrite };

    // Whether the industry setting (WeighOutViewType) is a retail site's, whose files the retail
    // modules write from the sales' lines.
    static bool IsRetailIndustry(int industry);
    // What keeps a folder from taking an import file, in the clerk's words: missing, not
    // writable (its mode too, as for the superuser every folder is writable), or its disk full
    // (a probe of 64 KiB cannot be written); empty when the folder takes one.
    static QString FolderProblem(const QString &folder);
    // Why a retail site's target writes no file, in the clerk's words; empty for a target that
    // bills each sale line, and on other sites. A retail site's sales keep their materials and
    // money on their lines: the files that bill a ticket by its header alone (Sage 300, maestro*,
    // Sage Excel, Custom, QuickBooks Online) would bill each sale with no item and nothing to
    // pay, so only the QuickBooks and Sage 50 files, which the retail modules write from the
    // lines, are written there.
    static QString NoFileReason(TPostTicketsExportTarget target, int industry);
    // The same reason without the advice of what to choose instead: "The Sage 300 file is not
    // written for a retail site: ...".
    static QString WhyNoFile(TPostTicketsExportTarget target, int industry);
    // The module of the target for the industry setting (WeighOutViewType); none when the
    // target has no module for that industry (NoFileReason says why).
    static std::unique_ptr<TPostTicketsExport> Create(TPostTicketsExportTarget target, int industry,
                                                      const TPostTicketsExportInputs &inputs);
    ~TPostTicketsExport();

    ExistingFileCheck Check() const { return m_check; }
    // The name of the file the export will write, for the existing-file check.
    QString PlannedFileName() const { return m_planned ? m_planned() : QString(); }
    void Export() { m_export(); }
    // Told once, the moment the export's file is whole on disk, before any word to the clerk
    // (TExportModule::FileWritten).
    void WhenWritten(std::function<void()> hook);
    // The module's FileName after the export: empty when it wrote nothing.
    QString FileName() const { return m_files().value(0); }
    // Every file the export reported, main file first.
    QStringList ReportedFiles() const { return m_files(); }
    // Whether the module could not write its file and told the user so itself.
    bool Failed() const;
    // Whether the range held nothing for the file: the module said so, wrote none, none is owed.
    bool NothingToWrite() const;

private:
    // Whether the target's file carries every line of a sale for the industry setting (on a
    // retail site only the QuickBooks and Sage 50 files do; other sites' files bill their tickets
    // as they stand).
    static bool BillsEachSaleLine(TPostTicketsExportTarget target, int industry);
    TPostTicketsExport() = default;

    std::unique_ptr<QObject> m_module;
    ExistingFileCheck m_check = ExistingFileCheck::None;
    std::function<QString()> m_planned;
    std::function<void()> m_export;
    std::function<QStringList()> m_files;
};
