#include <QDir>
#include <cstdlib>
#include <gtest/gtest.h>

#include "Accounting/PostTickets/PendingImportFiles.h"
#include "Accounting/PostTickets/PostTicketsExport.h"
#include "MasterData/InvoiceEditors/FrameEditorInvoice.h"
#include "MasterData/InvoiceEditors/InvoiceEditorScreen.h"
#include "Platform/Sys/Files/FileWriter.h"
#include "Platform/Ui/Layout/LayoutControl.h"

#include "PostTicketsWizardFixture.h"

namespace {

// The import file a posting run owes, on each engine: known from the run's commit until the file
// is written, whatever stops the program between the two.
class OwedImportFile : public PostTicketsWizardFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        PostTicketsWizardFixture::SetUp();
        if (!prepare(GetParam()))
            GTEST_SKIP() << "no server for this engine";
        answerer = std::make_unique<DialogAnswerer>();
    }

    int postedTickets() { return db()->execSQLScalar("SELECT COUNT(*) FROM tickets_a WHERE invoice_number IS NOT NULL").toInt(); }

    // The Invoices tile, opened as the main window opens it.
    std::unique_ptr<TFrameEditorInvoice> openInvoices(std::unique_ptr<QObject> &module)
    {
        RegisterInvoiceEditorScreen();
        const TTileScreen *screen = TileScreens::Find("TFrameEditorInvoice");
        EXPECT_NE(screen, nullptr);
        TTileScreenContext context;
        context.mainWindow = host.get();
        module.reset(screen->createDataModule(context));
        context.dataModule = module.get();
        return std::unique_ptr<TFrameEditorInvoice>(static_cast<TFrameEditorInvoice *>(screen->create(context)));
    }

    // The file the export writes for the range straight away, in a folder of its own.
    QByteArray directExport(int first, int last)
    {
        TPostTicketsExportInputs in;
        in.TableName = QStringLiteral("tickets_a");
        in.TableDescription = QStringLiteral("Yard A");
        in.FirstInvoiceNumber = first;
        in.LastInvoiceNumber = last;
        in.InvoiceDateValue = QDate(2026, 4, 30);
        in.InvoiceDate = QLocale().toString(in.InvoiceDateValue, QLocale::ShortFormat);
        in.FolderName = outFolder.filePath(QStringLiteral("direct"));
        QDir().mkpath(in.FolderName);
        std::unique_ptr<TPostTicketsExport> job = TPostTicketsExport::Create(TPostTicketsExportTarget::QuickBooks, 1, in);
        job->Export();
        return bytesOf(job->FileName());
    }
};

// The program is killed after the run's commit and before its file: the overwrite question, asked
// between the two, ends the process. At the next start the invoices are posted and the file is
// owed: told, listed in the Invoices tile, and made there byte for byte as the direct export.
TEST_P(OwedImportFile, APostingKilledBeforeItsFileOwesTheFileUntilTheInvoicesTileMakesIt)
{
    addSale(11, "ACME", "2026-04-03");
    addSale(12, "ACME", "2026-04-04");
    const QString path = out(QStringLiteral("Yard A Invoice 500 to 500.csv"));
    Sys::WriteFileReplacing(path, "an earlier run's file");
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            answerer->setBeforeAnswer([] { std::_Exit(9); });
            TFrameLayoutPostTickets *f = open();
            chooseExport(f->cxRadioButtonQuickBooks);
            finish();
            std::_Exit(0);
        },
        testing::ExitedWithCode(9), "");
    // The next start: a session of its own (the killed program's statements died with it).
    db()->close();
    db()->open();
    ASSERT_TRUE(QFile::remove(path));

    EXPECT_EQ(postedTickets(), 2) << "the run committed before it was killed";
    const QList<TPendingImportFile> owed = PendingImportFiles::List(*db());
    ASSERT_EQ(owed.size(), 1);
    EXPECT_EQ(owed.first().Description(), "Invoice 500 of Yard A: the QuickBooks import file");
    EXPECT_EQ(PendingImportFiles::Notice(owed), "Posted invoices are still without their accounting import file:\n"
                                                "- Invoice 500 of Yard A: the QuickBooks import file\n\n"
                                                "Open the Invoices tile and click Create Import Files to write them.");

    std::unique_ptr<QObject> module;
    std::unique_ptr<TFrameEditorInvoice> invoices = openInvoices(module);
    EXPECT_TRUE(invoices->dxLayoutGroupOwedImportFiles->isVisible());
    EXPECT_EQ(invoices->cxLabelOwedImportFiles->markup(), "Invoice 500 of Yard A: the QuickBooks import file");
    answerer = std::make_unique<DialogAnswerer>();
    invoices->cxButtonCreateOwedImportFiles->click();
    ASSERT_FALSE(answerer->texts().isEmpty());
    EXPECT_EQ(answerer->texts().last(), "Written:\n" + QDir::toNativeSeparators(path));
    EXPECT_EQ(bytesOf(path), directExport(500, 500));
    EXPECT_FALSE(bytesOf(path).isEmpty());
    EXPECT_TRUE(PendingImportFiles::List(*db()).isEmpty());
    EXPECT_FALSE(invoices->dxLayoutGroupOwedImportFiles->isVisible());
}

// A run whose file is written owes nothing; one whose file failed owes it until the wizard's
// Create Import File Again writes it.
TEST_P(OwedImportFile, OnlyAFileNotWrittenIsOwed)
{
    addSale(11, "ACME", "2026-04-03");
    TFrameLayoutPostTickets *f = open();
    chooseExport(f->cxRadioButtonQuickBooks);
    finish();
    EXPECT_EQ(f->CreatedFiles, QStringList{out(QStringLiteral("Yard A Invoice 500 to 500.csv"))});
    EXPECT_TRUE(PendingImportFiles::List(*db()).isEmpty());

    freshRun();
    addSale(21, "ACME", "2026-04-05");
    f = open();
    chooseExport(f->cxRadioButtonQuickBooks);
    const QString gone = outFolder.filePath(QStringLiteral("gone"));
    f->cxButtonEditImportFileFolderName->setText(gone);
    for (int page = 0; page < wizard()->pageCount(); ++page) {
        wizard()->setActivePageIndex(page);
        shoot(f, QStringLiteral("post-tickets-page-%1").arg(page + 1));
    }
    wizard()->setActivePageIndex(6);
    finish(QStringLiteral("600"));
    shoot(f, QStringLiteral("post-tickets-last-page-failure"));
    f->hide();
    ASSERT_EQ(PendingImportFiles::List(*db()).size(), 1);
    {
        std::unique_ptr<QObject> module;
        std::unique_ptr<TFrameEditorInvoice> invoices = openInvoices(module);
        shoot(invoices.get(), QStringLiteral("invoices-tile-import-files-still-owed"), 740);
        EXPECT_TRUE(invoices->dxLayoutGroupOwedImportFiles->isVisible());
        EXPECT_EQ(invoices->cxLabelOwedImportFiles->markup(), "Invoice 600 of Yard A: the QuickBooks import file");
    }
    EXPECT_EQ(PendingImportFiles::List(*db()).first().Inputs.FolderName, gone);
    QDir().mkpath(gone);
    answerer = std::make_unique<DialogAnswerer>();
    f->cxButtonCreateImportFileAgain->click();
    EXPECT_TRUE(PendingImportFiles::List(*db()).isEmpty()) << answerer->texts().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, OwedImportFile, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
