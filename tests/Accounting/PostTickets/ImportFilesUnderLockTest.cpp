#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include "Accounting/PostTickets/PendingImportFiles.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Sys/Files/FileWriter.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "support/Operator/ProgressBeside.h"
#include "support/Operator/WindowAnswers.h"
#include "support/SecondSession.h"

#include "PostTicketsWizardFixture.h"

namespace {

// The import file of a posted run is written while another computer holds the tickets it reads
// (on PostgreSQL and MariaDB a lock on the whole ticket table, as an upgrade takes; on SQLite a
// write that holds the file): after the Post Tickets wizard's commit, and from the Invoices
// tile's Create Import Files. The file's reads wait beside the window, which goes on answering,
// a progress window says which file is written, and its Cancel writes nothing and keeps the run
// owed; once the other computer lets go the file is written as the direct export writes it.
class ImportFilesUnderLock : public PostTicketsWizardFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        PostTicketsWizardFixture::SetUp();
        if (!prepare(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
        addSale(11, "ACME", "2026-04-03");
        other = OpenSecondSession(*db());
        // A file of the planned name: the wizard asks before writing over it, after its commit.
        Sys::WriteFileReplacing(path(), "an earlier run's file");
    }
    void TearDown() override
    {
        letGo();
        other.reset();
        PostTicketsWizardFixture::TearDown();
    }

    QString path() const { return out(QStringLiteral("Yard A Invoice 500 to 500.csv")); }

    void holdTheTickets()
    {
        switch (GetParam()) {
        case TicketEngine::SQLite: other->execSQL("BEGIN EXCLUSIVE"); break;
        case TicketEngine::PostgreSQL:
            other->startTransaction();
            other->execSQL("LOCK TABLE tickets_a IN ACCESS EXCLUSIVE MODE");
            break;
        case TicketEngine::MariaDB: other->execSQL("LOCK TABLES tickets_a WRITE"); break;
        }
        holding = true;
    }
    void letGo()
    {
        if (!holding || !other)
            return;
        holding = false;
        if (GetParam() == TicketEngine::SQLite)
            other->execSQL("ROLLBACK");
        else if (GetParam() == TicketEngine::PostgreSQL)
            other->rollback();
        else
            other->execSQL("UNLOCK TABLES");
    }
    // The other computer lets go three seconds after it took the tickets.
    void holdForAMoment()
    {
        holdTheTickets();
        QTimer::singleShot(3000, [this] { letGo(); });
    }

    int postedTickets() { return db()->execSQLScalar("SELECT COUNT(*) FROM tickets_a WHERE invoice_number = 500").toInt(); }
    int owedRuns() { return PendingImportFiles::List(*db()).size(); }

    std::unique_ptr<Data::Connection> other;
    bool holding = false;
};

// A picture of the whole screen while the progress window shows, kept when the run asks for
// screenshots.
void shootScreen(const QString &name)
{
    const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
    if (folder.isEmpty() || !QGuiApplication::primaryScreen())
        return;
    QDir().mkpath(folder);
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

const char *const Overwrite = "Would you like to overwrite the existing file?";
const char *const Writing = "Writing the QuickBooks import file of invoice 500 of Yard A...";

TEST_P(ImportFilesUnderLock, ThePostedRunsFileWaitsBesideTheWindowAndIsWrittenOnceTheTicketsAreLetGo)
{
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    TFrameLayoutPostTickets *f = open();
    host->show();
    chooseExport(f->cxRadioButtonQuickBooks);
    answerer = std::make_unique<DialogAnswerer>(Ui::mbYes);
    QElapsedTimer held;
    // Taken while the clerk is asked about the earlier file: the run has committed.
    answerer->setBeforeAnswer([&] {
        if (answerer->texts().size() == 1) {
            holdForAMoment();
            held.start();
        }
    });
    CancelProgressBesideAfter watcher(60000, [] { shootScreen(QStringLiteral("posted-runs-file-waits")); });
    WindowAnswers::longestStallMs();
    finish();
    const qint64 stalled = WindowAnswers::longestStallMs();
    watcher.stop();

    EXPECT_GE(held.elapsed(), 2500) << "the file did not wait for the tickets";
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms while the file waited";
    EXPECT_EQ(watcher.texts().value(0), Writing) << watcher.texts().join('|').toStdString();
    EXPECT_EQ(answerer->texts(), (QStringList{Overwrite, "The QuickBooks Export file has been created."}));
    EXPECT_EQ(postedTickets(), 1);
    EXPECT_EQ(bytesOf(path()), directExport(500, 500));
    EXPECT_EQ(owedRuns(), 0);
    EXPECT_TRUE(f->dxFormattedLabelExportFileName->markup().contains(path())) << f->dxFormattedLabelExportFileName->markup().toStdString();
}

// Cancel while the file waits: no box of a stopped statement, the page says the file was not
// written and the invoices stay posted; the run stays owed, and Create Import File Again writes it
// once the tickets are let go.
TEST_P(ImportFilesUnderLock, CancelOfThePostedRunsFileKeepsTheInvoicesPostedAndTheRunOwed)
{
    TFrameLayoutPostTickets *f = open();
    host->show();
    chooseExport(f->cxRadioButtonQuickBooks);
    answerer = std::make_unique<DialogAnswerer>(Ui::mbYes);
    answerer->setBeforeAnswer([&] {
        if (answerer->texts().size() == 1)
            holdTheTickets();
    });
    CancelProgressBesideAfter clerk(1000);
    finish();
    clerk.stop();
    ASSERT_TRUE(clerk.cancelled()) << "no progress window while the file waited";
    // PostgreSQL and MariaDB stop the read at once; SQLite's gives up at its busy time.
    EXPECT_LT(clerk.sinceCancelMs(), GetParam() == TicketEngine::SQLite ? 12000 : 3000);
    EXPECT_EQ(answerer->texts(), QStringList{Overwrite});
    EXPECT_TRUE(f->dxFormattedLabelExportFileName->markup().startsWith(
        "Writing the import file was cancelled.\n\nThe invoices 500 to 500 stay posted without their import file."))
        << f->dxFormattedLabelExportFileName->markup().toStdString();
    EXPECT_TRUE(f->cxButtonCreateImportFileAgain->isVisibleTo(f));
    letGo();
    EXPECT_EQ(postedTickets(), 1);
    EXPECT_EQ(owedRuns(), 1);
    EXPECT_EQ(bytesOf(path()), "an earlier run's file");

    answerer = std::make_unique<DialogAnswerer>(Ui::mbYes);
    f->cxButtonCreateImportFileAgain->click();
    EXPECT_EQ(answerer->texts(), (QStringList{Overwrite, "The QuickBooks Export file has been created."}));
    EXPECT_EQ(bytesOf(path()), directExport(500, 500));
    EXPECT_EQ(owedRuns(), 0);
}

// The Invoices tile's Create Import Files for a run that owes its file, while the tickets are
// held: the write waits beside the window; Cancel leaves the run owed and says so; after the
// other computer lets go the file is written and the list is empty.
TEST_P(ImportFilesUnderLock, CreateImportFilesWaitsBesideTheWindowAndItsCancelKeepsTheRunOwed)
{
    // A run posted whose file was never written (the clerk said No to the earlier file).
    TFrameLayoutPostTickets *f = open();
    chooseExport(f->cxRadioButtonQuickBooks);
    answerer = std::make_unique<DialogAnswerer>(Ui::mbNo);
    finish();
    ASSERT_EQ(owedRuns(), 1);
    f->hide();
    QFile::remove(path());

    std::unique_ptr<QObject> module;
    std::unique_ptr<TFrameEditorInvoice> invoices = openInvoices(module);
    invoices->show();
    const QString owedRun = QStringLiteral("Invoice 500 of Yard A: the QuickBooks import file");
    EXPECT_EQ(invoices->cxLabelOwedImportFiles->markup(), owedRun);

    holdTheTickets();
    answerer = std::make_unique<DialogAnswerer>();
    {
        CancelProgressBesideAfter clerk(1000, [] { shootScreen(QStringLiteral("create-import-files-waits")); });
        invoices->cxButtonCreateOwedImportFiles->click();
        clerk.stop();
        ASSERT_TRUE(clerk.cancelled()) << "no progress window while the file waited";
        // On SQLite the held file keeps even the list of owed runs from being read.
        EXPECT_EQ(clerk.texts().value(0), GetParam() == TicketEngine::SQLite ? "Reading the import files still owed..." : Writing)
            << clerk.texts().join('|').toStdString();
    }
    if (GetParam() == TicketEngine::SQLite)
        EXPECT_EQ(answerer->texts(), QStringList());
    else
        EXPECT_EQ(answerer->texts(), QStringList{"Not written, still owed:\n" + owedRun + ": cancelled"});
    EXPECT_FALSE(QFileInfo::exists(path()));
    letGo();
    EXPECT_EQ(owedRuns(), 1);
    EXPECT_EQ(invoices->cxLabelOwedImportFiles->markup(), owedRun);

    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    holdForAMoment();
    answerer = std::make_unique<DialogAnswerer>();
    WindowAnswers::longestStallMs();
    invoices->cxButtonCreateOwedImportFiles->click();
    const qint64 stalled = WindowAnswers::longestStallMs();
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms while the file waited";
    EXPECT_EQ(answerer->texts(), (QStringList{"The QuickBooks Export file has been created.", "Written:\n" + QDir::toNativeSeparators(path())}));
    EXPECT_EQ(bytesOf(path()), directExport(500, 500));
    EXPECT_EQ(owedRuns(), 0);
    EXPECT_FALSE(invoices->dxLayoutGroupOwedImportFiles->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Engines, ImportFilesUnderLock, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
