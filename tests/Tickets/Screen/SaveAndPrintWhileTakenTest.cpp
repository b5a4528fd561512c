// The weighing screen's save and its print while another computer takes the ticket table over
// and over (a job that locks it in turns): what the print and the lists read after the store goes
// beside the window, so the window answers throughout, and the PDF the ticket printer writes
// carries the stored ticket's weights and its truck.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include "Database/DMDatabase.h"
#include "TicketScreenFixture.h"
#include "support/Data/DetailReadsWatched.h"
#include "support/Data/PdfWords.h"
#include "support/Data/WeightsTicketLayout.h"
#include "support/Operator/ProgressBeside.h"
#include "support/TableTaken.h"
#include "support/TestEnvironment.h"

namespace {

class SaveAndPrintWhileTaken : public TicketScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketScreenFixture::SetUp();
        VENDREL_REQUIRE_ENGINE_SERVER(GetParam());
        ASSERT_TRUE(WriteWeightsTicketLayout(dir.filePath("weights.fr3")));
        makeScreen(GetParam());
        addTruck(QStringLiteral("T1"), QStringLiteral("TRAILER"), 12040, 90000);
        printTicketsAsPdfs(pdfFolder(), dir.path(), QStringLiteral("weights.fr3"));
    }
    QString pdfFolder() const { return dir.filePath("pdf"); }
    // The PDF files the printer wrote, wherever its dated folders put them.
    QStringList pdfs() const
    {
        QStringList found;
        QDirIterator each(pdfFolder(), {QStringLiteral("*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
        while (each.hasNext())
            found << each.next();
        return found;
    }
    QString pdfOf(int ticketNumber) const { return PdfOfTicket(pdfFolder(), ticketNumber); }

    QTemporaryDir dir;
};

// Weigh Out of a loaded weigh-in, and the one-pass Print of a truck with its stored tare, each
// while the other computer takes the ticket table over and over from before the button is
// pressed: the window answers throughout, nothing is told, and the ticket's PDF reads the
// weights as stored (gross less tare is the net) and the truck the ticket names.
TEST_P(SaveAndPrintWhileTaken, TheWindowAnswersAndThePdfCarriesTheStoredWeights)
{
    struct Case {
        const char *name;
        bool onePass;
        int weighedIn;
        int scale;
        int gross, tare, net;
    };
    const Case cases[] = {
        {"weigh-out", false, 14000, 38500, 38500, 14000, 24500},
        {"one-pass", true, 0, 31250, 31250, 12040, 19210},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int serial = -1;
        if (c.onePass) {
            weigh(c.scale);
            chooseTruck(QStringLiteral("T1"), 12040);
        } else {
            weigh(c.weighedIn);
            chooseTruck(QStringLiteral("T1"), 0);
            screen->cxButtonWeighIn->click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !ShownProgressBeside(); }, 15000));
            serial = screen->LastSerialNumber;
            ASSERT_GT(serial, 0) << answerer->texts().join(" | ").toStdString();
            ASSERT_NO_FATAL_FAILURE(loadWeighIn(serial, c.scale));
        }
        const qsizetype before = answerer->texts().size();
        QAbstractButton *button = c.onePass ? static_cast<QAbstractButton *>(screen->cxButtonPrint) : screen->cxButtonWeighOut;
        // The test's own reads of the ticket table wait for the other computer too: it asks
        // nothing of the database until the taking is over.
        const qsizetype pdfsBefore = pdfs().size();
        const TakenOverAndOverDuringTheAction went = WhileTheTableIsTakenOverAndOver(
            *db(), QStringLiteral("shipment_ticket"), [&] { button->click(); },
            [&] { return pdfs().size() > pdfsBefore; });
        EXPECT_TRUE(went.shown) << "no PDF of the ticket";
        EXPECT_GT(went.takings, 1) << "the table was not taken while the ticket was saved and printed";
        EXPECT_GE(went.stalledMs, 0);
        EXPECT_LT(went.stalledMs, 1000) << "the window did not answer for " << went.stalledMs << " ms";
        EXPECT_EQ(answerer->texts().mid(before), QStringList{}) << answerer->texts().mid(before).join(" | ").toStdString();
        const int saved = screen->DataModule()->LastSerialNumber;
        if (!c.onePass) {
            EXPECT_EQ(saved, serial) << "the weigh-in was completed";
        }
        ASSERT_EQ(storedTicket("gross", saved).toInt(), c.gross);
        ASSERT_EQ(storedTicket("total_tare", saved).toInt(), c.tare);
        ASSERT_EQ(storedTicket("net", saved).toInt(), c.net);
        const int number = storedTicket("ticket_number", saved).toInt();
        const QString pdf = pdfOf(number);
        ASSERT_FALSE(pdf.isEmpty()) << "no PDF of ticket " << number << ": " << pdfs().join(' ').toStdString();
        const QString text = PdfTextAsDrawn(pdf);
        for (const QString &line : {QStringLiteral("Ticket %1").arg(number), QStringLiteral("Gross %1").arg(c.gross),
                                    QStringLiteral("Tare %1").arg(c.tare), QStringLiteral("Net %1").arg(c.net), QStringLiteral("Truck T1 TRAILER")})
            EXPECT_TRUE(ReadsAsWords(text, line)) << line.toStdString() << " not in: " << text.toStdString();
    }
}

// Last Ticket prints the stored ticket again while another computer takes the table of its
// signatures over and over: the signature list follows the ticket, and the ticket closing after
// the job reads nothing on the window's thread, so the window answers and the copy is whole.
TEST_P(SaveAndPrintWhileTaken, LastTicketWhileTheSignaturesAreTakenAnswersAndPrintsTheStoredTicket)
{
    weigh(31250);
    chooseTruck(QStringLiteral("T1"), 12040);
    const qsizetype pdfsBefore = pdfs().size();
    screen->cxButtonPrint->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pdfs().size() > pdfsBefore && !ShownProgressBeside(); }, 15000)) << "no PDF of the ticket";
    const int serial = screen->LastSerialNumber;
    ASSERT_GT(serial, 0);
    const int number = storedTicket("ticket_number", serial).toInt();
    const QString pdf = pdfOf(number);
    ASSERT_TRUE(QFile::remove(pdf)) << pdf.toStdString();
    const qsizetype before = answerer->texts().size();
    const DetailReadsWatched reads;
    const TakenOverAndOverDuringTheAction again = WhileTheTableIsTakenOverAndOver(
        *db(), QStringLiteral("shipment_ticket_image_driver_signature"), [&] { screen->ActionPrintLastTicket->trigger(); },
        [&] { return QFileInfo::exists(pdf); });
    EXPECT_TRUE(again.shown) << "Last Ticket wrote no copy";
    EXPECT_GT(again.takings, 1) << "the signatures' table was not taken while the ticket printed again";
    EXPECT_GE(again.stalledMs, 0);
    EXPECT_LT(again.stalledMs, 1000) << "the window did not answer for " << again.stalledMs << " ms";
    EXPECT_TRUE(reads.readForAClosedMaster().isEmpty()) << "read again as the ticket closed" << ": " << reads.readForAClosedMaster().join(", ").toStdString();
    EXPECT_EQ(answerer->texts().mid(before), QStringList{}) << answerer->texts().mid(before).join(" | ").toStdString();
    const QString text = PdfTextAsDrawn(pdf);
    for (const QString &line : {QStringLiteral("Ticket %1").arg(number), QStringLiteral("Gross 31250"), QStringLiteral("Tare 12040"),
                                QStringLiteral("Net 19210"), QStringLiteral("Truck T1 TRAILER")})
        EXPECT_TRUE(ReadsAsWords(text, line)) << line.toStdString() << " not in: " << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, SaveAndPrintWhileTaken, testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

} // namespace
