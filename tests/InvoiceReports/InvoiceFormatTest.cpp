/*
 * Checks which layout file the invoice report settles on and which invoice's data the designer
 * opens over. The first test runs one report through several format paths, answers the file dialog
 * from a callback, and compares the messages, the dialog's state and the file finally loaded. The
 * designer tests share a fixture helper that sets up invoices 3 and 8 with different amounts, so
 * the rows read show which invoice was selected. The last suite repeats the designer call while
 * the ticket table is being locked, on its own list of engines.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

#include "support/Operator/DesignerCloser.h"
#include "InvoiceReportFixture.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "support/Operator/FileDialogChoice.h"
#include "support/TableTaken.h"

namespace {

// What the format dialog showed, and what it was answered with.
struct DialogSeen {
    // Filled inside the dialog callback and compared after the load has returned, when the dialog
    // has already been answered.
    QString title, directory, file;
    QStringList filters;
};

class InvoiceFormat : public InvoiceReportFixture {
protected:
    // Invoices 3 and 8 of one order's material, and the report with its shipped layout.
    void twoInvoicesAndTheShippedLayout()
    {
        addOrderItem("C1", "M1", 10.0, 0, 0, "");
        // At a price of 10.0, quantities of 1000 and 2000 give item totals of 10000 and 20000, so
        // an amount alone tells whose lines were read.
        addInvoice(3, {1000});
        addInvoice(8, {2000});
        makeReportWithShippedLayout();
    }
};

TEST_P(InvoiceFormat, MissingFormatsAreAskedForAndTheFileUsedIsNamed)
{
    QTemporaryDir dir;
    const QString own = dir.filePath("own.fr3");
    // A copy of the shipped layout under another path: it loads like the original, but its file
    // name shows which of the two was used.
    QFile::copy(QStringLiteral(VENDREL_SOURCE_DATA_DIR "/Report/Invoice-2026-2.fr3"), own);
    makeReport();
    const QString fallback = QDir(report->ReportFolder).filePath("Invoice-2026-2.fr3");
    EXPECT_EQ(report->ReportFolder, QDir(TDMFolderUtils().GetDataFolder()).filePath("Report"));

    struct Case {
        const char *name;
        QString path;
        QString pick; // the file chosen in the dialog; empty: cancelled
        QString warned; // the path the warning names; empty: no dialog at all
        QString used;
    };
    // The cases share one report and their order matters: the cancelled dialog follows a
    // successful pick, so expecting the fallback there also shows that the earlier pick is not
    // kept. A folder path has no file name, so the warning shows "(Empty)" in its place, as in
    // dir/(Empty); an empty path shows "(Empty)" alone.
    const QList<Case> cases = {
        {"existing file", own, {}, {}, own},
        {"missing file, another picked", dir.filePath("gone.fr3"), own, dir.filePath("gone.fr3"), own},
        {"missing file, cancelled", dir.filePath("gone.fr3"), {}, dir.filePath("gone.fr3"), fallback},
        {"an existing folder", dir.path(), {}, dir.filePath("(Empty)"), fallback},
        {"empty", QString(), {}, QStringLiteral("(Empty)"), fallback},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The answerer keeps the texts of earlier cases too, so this count marks where the current
        // case's texts begin.
        const int before = int(answerer->texts().size());
        DialogSeen seen;
        FileDialogDriver driver([&](QFileDialog *dialog) {
            // Read before the dialog is answered, because setting the directory and choosing a
            // file below would overwrite what the program had offered.
            seen = {dialog->windowTitle(), QDir(dialog->directory()).absolutePath(), dialog->selectedFiles().value(0),
                    dialog->nameFilters()};
            if (c.pick.isEmpty()) {
                dialog->reject();
            } else {
                // The pick lies in the temporary folder while the dialog opens in the report
                // folder, so the dialog is moved there first.
                dialog->setDirectory(QFileInfo(c.pick).path());
                ChooseInFileDialog(dialog, c.pick);
                // Queued, so the dialog is accepted from the event loop after this callback has
                // returned.
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            }
        });
        report->LoadInvoiceFormat(c.path);
        EXPECT_EQ(report->InvoiceFormatFileName, c.used);
        const QStringList texts = answerer->texts().mid(before);
        if (c.warned.isEmpty()) {
            EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
            EXPECT_EQ(driver.shown, 0);
            EXPECT_EQ(report->frxReport1->fileName(), own);
            continue;
        }
        // Two texts are expected: the first names the path that was not found, the second the file
        // used instead, whether picked or fallen back to.
        ASSERT_EQ(texts.size(), 2) << texts.join('|').toStdString();
        EXPECT_EQ(texts[0], QStringLiteral("Vendrel was unable to locate the following Invoice Format file:\n\n%1\n\n"
                                           "Click OK and choose the Invoice Format file you would like to use.")
                                .arg(c.warned));
        EXPECT_EQ(texts[1], QStringLiteral("Vendrel is temporarily using the following Invoice Format file:\n\n%1\n\n"
                                           "Use the Ticket Table editor to make a permanent change.")
                                .arg(c.used));
        EXPECT_EQ(seen.title, "Select an Invoice Format");
        EXPECT_EQ(seen.directory, QDir(report->ReportFolder).absolutePath());
        EXPECT_EQ(QFileInfo(seen.file).fileName(), "Invoice-2026-2.fr3");
        EXPECT_EQ(seen.filters, (QStringList{"FastReport files (*.fr3)", "All files (*.*)"}));
        EXPECT_EQ(report->frxReport1->fileName(), c.used) << "the file used is the one loaded";
    }
}

TEST_P(InvoiceFormat, DesignerOpensTheFormatOverTheHighestInvoiceAndReloadsIt)
{
    // A fatal failure inside a helper only leaves the helper; this wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(twoInvoicesAndTheShippedLayout());
    const int before = int(answerer->texts().size());
    DesignerCloser opened;
    report->DesignInvoice("shipment_ticket", -1);

    EXPECT_EQ(opened.opened(), QStringList{report->InvoiceFormatFileName});
    EXPECT_TRUE(report->FDQueryInvoice->preparedText().contains(
        "WHERE t1.invoice_number = (SELECT MAX(invoice_number) FROM \"shipment_ticket\")"))
        << report->FDQueryInvoice->preparedText().toStdString();
    EXPECT_EQ(column(report->FDQueryInvoice, "invoice_number"), QStringList{"8"});
    EXPECT_EQ(column(report->FDQueryTicket, "invoice_number"), QStringList{"8"});
    EXPECT_EQ(answerer->texts().size(), before) << "an existing format is reloaded without a question";

    // A table without invoiced tickets opens the designer over empty datasets.
    db()->execSQL("UPDATE shipment_ticket SET invoice_number = NULL");
    // MAX over nothing but NULLs is NULL, and an equality with NULL matches no row, so the
    // datasets open with no records instead of failing.
    report->DesignInvoice("shipment_ticket", -1);
    EXPECT_TRUE(report->FDQueryInvoice->isActive());
    // The element type is spelled out because the list mixes query and memory table pointers, from
    // which no common type can be deduced.
    for (Data::Dataset *dataset : std::initializer_list<Data::Dataset *>{report->FDQueryInvoice, report->FDQueryTicket,
                                                                          report->FDQueryCompanyInfo, report->FDQueryContract,
                                                                          report->FDMemTableInvoiceItem,
                                                                          report->FDMemTableTaxByWeightInvoiceTotal})
        EXPECT_EQ(dataset->recordCount(), 0) << dataset->objectName().toStdString();

    // One invoice by its number goes in as a parameter.
    db()->execSQL("UPDATE shipment_ticket SET invoice_number = 3");
    report->DesignInvoice("shipment_ticket", 3);
    EXPECT_EQ(column(report->FDQueryInvoice, "invoice_number"), QStringList{"3"});
    // The UPDATE put both tickets on invoice 3, so its lines are now 1000 x 10 and 2000 x 10.
    EXPECT_EQ(column(report->FDMemTableInvoiceItem, "Item Total"), (QStringList{"10000", "20000"}))
        << "the lines follow the parameter too";
}

INSTANTIATE_TEST_SUITE_P(Engines, InvoiceFormat, testing::Values("SQLite", "PG"));

// The invoice designer opened while another computer takes the ticket table over and over (a job
// that locks it in turns): the invoice, its tickets, company and order and the invoice's lines
// are read beside the window, which answers meanwhile, and the designer opens over the highest
// invoice whole.
class InvoiceDesignerWhileTheTableIsTaken : public InvoiceFormat {};

TEST_P(InvoiceDesignerWhileTheTableIsTaken, TheWindowAnswersAndTheDesignerHasTheHighestInvoiceWhole)
{
    ASSERT_NO_FATAL_FAILURE(twoInvoicesAndTheShippedLayout());
    const int before = int(answerer->texts().size());
    QWidget window;
    ASSERT_NO_FATAL_FAILURE(ShowOfficeWindow(window));
    DesignerCloser opened;
    // The second callback tells the helper when the designer has opened, which is what run.shown
    // is checked for below.
    const TakenOverAndOverDuringTheAction run = WhileTheTableIsTakenOverAndOver(
        *db(), QStringLiteral("shipment_ticket"), [&] { report->DesignInvoice("shipment_ticket", -1); }, [&] { return !opened.opened().isEmpty(); });
    EXPECT_TRUE(run.shown) << "the designer did not open";
    EXPECT_EQ(opened.opened(), QStringList{report->InvoiceFormatFileName});
    // A negative value would slip through the upper limit of 1000 ms below, so it is ruled out
    // separately.
    EXPECT_GE(run.stalledMs, 0);
    // Without more than one taking during the action, the short stall would prove nothing about
    // reading from a locked table.
    EXPECT_GT(run.takings, 1) << "the designer's reads did not wait for the table";
    EXPECT_LT(run.stalledMs, 1000) << "the window did not answer for " << run.stalledMs << " ms";
    EXPECT_EQ(answerer->texts().mid(before), QStringList{}) << answerer->texts().mid(before).join('|').toStdString();
    EXPECT_EQ(column(report->FDQueryInvoice, "invoice_number"), QStringList{"8"});
    EXPECT_EQ(column(report->FDQueryTicket, "invoice_number"), QStringList{"8"});
    EXPECT_EQ(column(report->FDQueryCompanyInfo, "name"), QStringList{"Orvane Quarry Ltd"});
    // 2000 x 10 from invoice 8 alone; a 10000 here would mean that lines of invoice 3 were read.
    EXPECT_EQ(column(report->FDMemTableInvoiceItem, "Item Total"), QStringList{"20000"}) << "the highest invoice's lines";
}

// Parameterized tests belong to the fixture they name, not to its base, so this runs only the
// locked-table test and does not repeat those of InvoiceFormat.
INSTANTIATE_TEST_SUITE_P(Engines, InvoiceDesignerWhileTheTableIsTaken, testing::Values("PG", "MySQL"));

} // namespace

