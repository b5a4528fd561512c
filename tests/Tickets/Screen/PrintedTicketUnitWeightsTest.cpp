// The shipped ticket a kilogram computer prints of a pound scale: its weights are those the
// ticket stores in its own unit (and the screen shows beside the gauge), rounded to the ticket's
// ten, not the database's pounds nor an unrounded conversion of them.
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include "TicketScreenFixture.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "support/Data/PdfWords.h"
#include "support/TestEnvironment.h"

namespace {

class PrintedTicketUnitWeights : public TicketScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketScreenFixture::SetUp();
        VENDREL_REQUIRE_ENGINE_SERVER(GetParam());
        ASSERT_TRUE(dir.isValid());
        InstallOrderModuleLists();
        makeKilogramSite(GetParam());
        addTruck(QStringLiteral("T1"), QStringLiteral("TRUCK"), 14000, 0);
        printTicketsAsPdfs(pdfFolder(), QStringLiteral(VENDREL_SOURCE_DATA_DIR "/Report"), QStringLiteral("default_ticket-2025.fr3"));
    }

    QString pdfFolder() const { return dir.filePath("pdf"); }

    QTemporaryDir dir;
};

// Print of T1 (stored tare 14,000 lb = 6,350.29 -> 6,350 kg) at three pound readings; each
// figure is the pounds times 0.45359237 with the fraction dropped, then the nearest ten, and the
// net the gross less the tare in kilograms:
//   36,000 lb -> 16,329.33 -> 16,330; net 16,330 - 6,350 = 9,980 (22,000 lb is 9,979.03 kg)
//   30,000 lb -> 13,607.77 -> 13,610; net 7,260
//   52,345 lb -> 23,743.29 -> 23,740; net 17,390
TEST_P(PrintedTicketUnitWeights, ThePrintedWeightsAreTheStoredTicketUnitWeights)
{
    struct Case {
        int pounds;
        const char *gross, *tare, *net;
        int storedGross, storedTare, storedNet;
    };
    const Case cases[] = {
        {36000, "16,330", "6,350", "9,980", 16330, 6350, 9980},
        {30000, "13,610", "6,350", "7,260", 13610, 6350, 7260},
        {52345, "23,740", "6,350", "17,390", 23740, 6350, 17390},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pounds);
        ASSERT_NO_FATAL_FAILURE(weighPounds(c.pounds));
        chooseTruck(QStringLiteral("T1"), 14000);
        screen->SetAllowedWeight(0);
        const int before = screen->LastSerialNumber;
        screen->cxButtonPrint->click();
        ASSERT_TRUE(waitUntil([&] { return screen->LastSerialNumber != before && screen->LastSerialNumber > 0; }, 15000))
            << answerer->texts().join(" | ").toStdString();
        const int serial = screen->LastSerialNumber;
        EXPECT_EQ(screen->LabelNetWtValue->text(), QString::number(c.storedNet)) << "the screen beside the gauge";
        const std::pair<const char *, int> weights[] = {
            {"gross", c.pounds}, {"ticket_gross", c.storedGross}, {"ticket_total_tare", c.storedTare}, {"ticket_net", c.storedNet}};
        for (const auto &[column, weight] : weights)
            EXPECT_EQ(storedTicket(column, serial).toInt(), weight) << column;

        const int number = storedTicket("ticket_number", serial).toInt();
        QString pdf;
        ASSERT_TRUE(waitUntil([&] { return !(pdf = PdfOfTicket(pdfFolder(), number)).isEmpty(); }, 15000)) << "no PDF of ticket " << number;
        const QString text = PdfTextAsDrawn(pdf);
        for (const QString &line : {QStringLiteral("Gross: %1 kg").arg(QLatin1String(c.gross)), QStringLiteral("Tare: %1 kg").arg(QLatin1String(c.tare)),
                                    QStringLiteral("Net: %1 kg").arg(QLatin1String(c.net))})
            EXPECT_TRUE(ReadsAsWords(text, line)) << line.toStdString() << " not in: " << text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, PrintedTicketUnitWeights, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
