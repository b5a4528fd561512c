#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

#include "EndToEnd/Harness/FirstStart.h"
#include "KioskRoad.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "EndToEnd/Site/SiteSetup.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

// A yard of the Generic industry: its terminal opens from the start screen's unattended tile
// (industry view 0) in the main window, with the traffic light on the I/O module simulator, the
// indicator on a pseudo-terminal and the ticket table's printer a queue of a scheduler of the
// test's own.
class GenericKioskRoad : public KioskRoad {
protected:
    GenericKioskRoad() : KioskRoad(QStringLiteral("generic"), QStringLiteral("Generic_Printer")) {}

    void setUpTheYard() override
    {
        ASSERT_NO_FATAL_FAILURE(startTheLightModule());
        {
            TWeighOutSettings settings;
            settings.WeighOutViewType = 0;
            settings.UnattendedNewWindow = false;
            settings.Save();
        }
        ASSERT_NO_FATAL_FAILURE(startThePrintQueue());
        ASSERT_TRUE(indicator.start(5000)) << indicator.error().toStdString();
        PointTheScaleAt(indicator.device());
        if (roadNamed("AtOrBelowZero"))
            ReadNegativeWeights();
        ASSERT_NO_FATAL_FAILURE(startTheProgram(QStringLiteral("kiosk")));
        ASSERT_NO_FATAL_FAILURE(openTheOrderEditorOnce());
        ASSERT_NO_FATAL_FAILURE(seedYard());
    }

    void seedYard()
    {
        pdfFolder = QDir(home.path()).filePath(QStringLiteral("generic-pdf"));
        const QStringList rows = {
            QStringLiteral("INSERT INTO vndrel30_vehicle_type (type, description) VALUES ('Tandem', 'Tandem dump')"),
            QStringLiteral("INSERT INTO vndrel30_vehicle_type (type, description) VALUES ('Semi', 'Semi trailer')"),
            QStringLiteral("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('C01', 'North Farms')"),
            QStringLiteral("INSERT INTO vndrel30_contract (customer_row_id, customer_id, contract_id) "
                           "SELECT row_id, customer_id, 'O-17' FROM vndrel30_customer WHERE customer_id = 'C01'"),
            QStringLiteral("INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, material_code, ticket_table) "
                           "SELECT row_id, contract_id, 'LOT-4', 'BARLEY', 'shipment_ticket' FROM vndrel30_contract WHERE contract_id = 'O-17'"),
            QStringLiteral("INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, material_code, ticket_table) "
                           "SELECT row_id, contract_id, 'LOT-5', 'BARLEY', 'shipment_ticket' FROM vndrel30_contract WHERE contract_id = 'O-17'"),
            QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES ('T200', 'Tandem', 'Granite Haulers', 15000)"),
            QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES ('T201', 'Tandem', 'Granite Haulers', 15500)"),
            QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES ('T300', 'Semi', 'Ridge Lines', 16000)"),
            QStringLiteral("UPDATE vndrel30_ticket_number SET report_path = '%1', report_file_name = 'default_ticket-2025.fr3', printer_name = '%2', "
                           "copies = 1, pdf_write = 1, pdf_folder = '%3', pdf_file_name_format = 'Ticket %05d.pdf' WHERE table_name = 'shipment_ticket'")
                .arg(QDir(TDMFolderUtils().GetDataFolder()).filePath(QStringLiteral("Report")), Queue, pdfFolder),
        };
        ASSERT_NO_FATAL_FAILURE(siteExec(rows));
    }

    bool clickCard(const QString &text) { return click(Look::containing(text, MainWindowTitle())); }
    // From the tile, the scale at zero, through T200's cards and Weigh Out at that weight with
    // LOT-5, to the Print page.
    void toT200sPrintPageAt(int pounds)
    {
        ProbedScreen &screen = computer->screen();
        ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("Unattended Kiosk"), MainWindowTitle()), 60000)) << screen.why().toStdString();
        ASSERT_TRUE(screen.waitFor(named(QStringLiteral("cxButtonZeroScale"))).has_value()) << screen.why().toStdString();
        ASSERT_TRUE(indicator.playWeight(0));
        ASSERT_TRUE(showing(QStringLiteral("Select a Vehicle Type"))) << screen.why().toStdString();
        for (const char *card : {"Vehicle Type: Tandem", "Owner: Granite Haulers", "Truck ID: T200"}) {
            ASSERT_TRUE(clickCard(QString::fromUtf8(card))) << card << ": " << screen.why().toStdString();
            ASSERT_TRUE(click(named(QStringLiteral("dxWizardControl1ButtonNext"))));
        }
        ASSERT_TRUE(showing(QStringLiteral("Select an Operation"))) << screen.why().toStdString();
        ASSERT_TRUE(indicator.playWeight(pounds));
        ASSERT_TRUE(displayShows(QString::number(pounds), 15000, MainWindowTitle())) << "the display showed " << displaySeen.toStdString();
        ASSERT_TRUE(click(named(QStringLiteral("cxButtonWeighOut")))) << screen.why().toStdString();
        ASSERT_TRUE(clickCard(QStringLiteral("Lot Number: LOT-5"))) << screen.why().toStdString();
        ASSERT_TRUE(click(named(QStringLiteral("dxWizardControl1ButtonNext"))));
        ASSERT_TRUE(showing(QStringLiteral("Tap the Print button to print a ticket"))) << screen.why().toStdString();
    }
    QString pdfFolder;
};

TEST_P(GenericKioskRoad, ADriverChoosesHisTruckAndWeighsOutAgainstItsStoredTare)
{
    ProbedScreen &screen = computer->screen();
    ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("Unattended Kiosk"), MainWindowTitle()), 60000)) << screen.why().toStdString();
    ASSERT_TRUE(showing(QStringLiteral("Checking zero, please wait..."))) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(named(QStringLiteral("cxButtonZeroScale"))).has_value()) << screen.why().toStdString();
    shot(QStringLiteral("zero"));

    // The truck before drives off: weight 0 ends the wait, and the green lamp is held.
    ASSERT_TRUE(indicator.playWeight(0));
    ASSERT_TRUE(showing(QStringLiteral("Select a Vehicle Type"))) << screen.why().toStdString();
    ASSERT_TRUE(clickCard(QStringLiteral("Vehicle Type: Tandem"))) << screen.why().toStdString();
    shot(QStringLiteral("vehicle-type"));
    ASSERT_TRUE(click(named(QStringLiteral("dxWizardControl1ButtonNext"))));
    ASSERT_TRUE(showing(QStringLiteral("Select an Owner"))) << screen.why().toStdString();
    shot(QStringLiteral("owner"));
    const QStringList begun = outputsWithin(1500);
    ASSERT_FALSE(begun.isEmpty());
    EXPECT_EQ(begun.last(), "OUTPUTS 0x01") << begun.join(", ").toStdString();
    ASSERT_TRUE(clickCard(QStringLiteral("Owner: Granite Haulers"))) << screen.why().toStdString();
    ASSERT_TRUE(click(named(QStringLiteral("dxWizardControl1ButtonNext"))));
    ASSERT_TRUE(showing(QStringLiteral("Select a Truck"))) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::containing(QStringLiteral("Truck ID: T201"), MainWindowTitle())).has_value()) << screen.why().toStdString();
    ASSERT_TRUE(clickCard(QStringLiteral("Truck ID: T200"))) << screen.why().toStdString();
    shot(QStringLiteral("truck"));
    ASSERT_TRUE(click(named(QStringLiteral("dxWizardControl1ButtonNext"))));
    ASSERT_TRUE(showing(QStringLiteral("Select an Operation"))) << screen.why().toStdString();
    shot(QStringLiteral("operation"));

    // Loaded, the truck weighs out: the single customer and order are passed over.
    ASSERT_TRUE(indicator.playWeight(36000));
    ASSERT_TRUE(displayShows(QStringLiteral("36000"), 15000, MainWindowTitle())) << "the display showed " << displaySeen.toStdString();
    ASSERT_TRUE(click(named(QStringLiteral("cxButtonWeighOut")))) << screen.why().toStdString();
    ASSERT_TRUE(showing(QStringLiteral("Select a Lot Number"))) << screen.why().toStdString();
    ASSERT_TRUE(clickCard(QStringLiteral("Lot Number: LOT-5"))) << screen.why().toStdString();
    shot(QStringLiteral("lot"));
    ASSERT_TRUE(click(named(QStringLiteral("dxWizardControl1ButtonNext"))));
    ASSERT_TRUE(showing(QStringLiteral("Tap the Print button to print a ticket"))) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::showing(QStringLiteral("LOT-5"), MainWindowTitle())).has_value()) << screen.why().toStdString();
    shot(QStringLiteral("print"));
    ASSERT_TRUE(click(named(QStringLiteral("dxWizardControl1ButtonFinish"))));
    ASSERT_TRUE(showing(QStringLiteral("Ticket has been printed. Please move off scale."))) << screen.why().toStdString();
    shot(QStringLiteral("printed"));

    EXPECT_EQ(siteScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")).toInt(), 1);
    EXPECT_EQ(siteScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE truck_id = 'T200' AND gross = 36000 AND tare = 15000 "
                                        "AND net = 21000 AND item = 'LOT-5' AND contract_id = 'O-17' AND customer_id = 'C01'"))
                  .toInt(),
              1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cups->completedJobs(Queue) >= 1; }, 60000)) << "no print job";
    const int ticket = siteScalar(QStringLiteral("SELECT ticket_number FROM shipment_ticket")).toInt();
    EXPECT_EQ(QDir(pdfFolder).entryList({QStringLiteral("*.pdf")}, QDir::Files), QStringList{QString::asprintf("Ticket %05d.pdf", ticket)});

    // The printed message goes after its time, and the terminal waits for zero again.
    ASSERT_TRUE(showing(QStringLiteral("Checking zero, please wait..."), 30000)) << screen.why().toStdString();

    // The next truck stores its tare.
    ASSERT_TRUE(indicator.playWeight(0));
    ASSERT_TRUE(showing(QStringLiteral("Select a Vehicle Type"))) << screen.why().toStdString();
    ASSERT_TRUE(clickCard(QStringLiteral("Vehicle Type: Semi"))) << screen.why().toStdString();
    ASSERT_TRUE(click(named(QStringLiteral("dxWizardControl1ButtonNext"))));
    ASSERT_TRUE(clickCard(QStringLiteral("Owner: Ridge Lines"))) << screen.why().toStdString();
    ASSERT_TRUE(click(named(QStringLiteral("dxWizardControl1ButtonNext"))));
    ASSERT_TRUE(clickCard(QStringLiteral("Truck ID: T300"))) << screen.why().toStdString();
    ASSERT_TRUE(click(named(QStringLiteral("dxWizardControl1ButtonNext"))));
    ASSERT_TRUE(showing(QStringLiteral("Select an Operation"))) << screen.why().toStdString();
    ASSERT_TRUE(indicator.playWeight(16500));
    ASSERT_TRUE(displayShows(QStringLiteral("16500"), 15000, MainWindowTitle())) << "the display showed " << displaySeen.toStdString();
    ASSERT_TRUE(click(named(QStringLiteral("cxButtonTare")))) << screen.why().toStdString();
    ASSERT_TRUE(showing(QStringLiteral("Tare weight has been updated. Please move off scale."))) << screen.why().toStdString();
    shot(QStringLiteral("tare-updated"));
    EXPECT_EQ(siteScalar(QStringLiteral("SELECT tare FROM vndrel30_truck WHERE truck_id = 'T300'")).toInt(), 16500);
    ASSERT_TRUE(showing(QStringLiteral("Checking zero, please wait..."), 30000)) << screen.why().toStdString();
}

// The table of visits at the Generic terminal, which has no weigh-in and no card reader: T200
// (stored tare 15,000) on its Print page. At 12,000 Print is refused with "Negative Net weight",
// at 0 lb and at -1,500 lb with their reasons, each in the terminal's message area, not over its
// buttons, which go on answering: Back leads to the Lot page and Next to Print again; loaded to
// 36,000 the truck's ticket is stored once: gross 36,000, tare 15,000, net 21,000, C01 / O-17 /
// LOT-5 (the order's lots, the one chosen).
TEST_P(GenericKioskRoad, TheVisitTableRefusesANegativeNetAndReadingsAtOrBelowZeroAndTheButtonsGoOnAnswering)
{
    ProbedScreen &screen = computer->screen();
    ASSERT_NO_FATAL_FAILURE(toT200sPrintPageAt(12000));
    QList<RefusedReading> refused = {{"negative net", IndicatorProcess::frameOf(12000), QStringLiteral("12000"), QStringLiteral("Negative Net weight")}};
    refused += readingsAtOrBelowZero();
    ASSERT_NO_FATAL_FAILURE(eachReadingIsRefused(refused, MainWindowTitle(), QString(), 0));

    // The buttons answer at once: Back, then Next, then Print with the truck loaded.
    ASSERT_TRUE(click(named(QStringLiteral("dxWizardControl1ButtonBack")))) << screen.why().toStdString();
    ASSERT_TRUE(showing(QStringLiteral("Select a Lot Number"), 5000)) << "Back did not answer: " << screen.why().toStdString();
    ASSERT_TRUE(click(named(QStringLiteral("dxWizardControl1ButtonNext"))));
    ASSERT_TRUE(showing(QStringLiteral("Tap the Print button to print a ticket"), 5000)) << "Next did not answer: " << screen.why().toStdString();
    ASSERT_TRUE(indicator.playWeight(36000));
    ASSERT_TRUE(displayShows(QStringLiteral("36000"), 15000, MainWindowTitle())) << "the display showed " << displaySeen.toStdString();
    ASSERT_TRUE(click(named(QStringLiteral("dxWizardControl1ButtonFinish"))));
    ASSERT_TRUE(showing(QStringLiteral("Ticket has been printed. Please move off scale."))) << screen.why().toStdString();
    EXPECT_EQ(siteScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")).toInt(), 1);
    EXPECT_EQ(siteScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE truck_id = 'T200' AND gross = 36000 AND tare = 15000 "
                                        "AND net = 21000 AND item = 'LOT-5' AND contract_id = 'O-17' AND customer_id = 'C01'"))
                  .toInt(),
              1);
}

// The yard on a PostgreSQL server of the road's own, which it stops for ten seconds.
using GenericKioskThroughAnOutage = OnAServerOfItsOwn<GenericKioskRoad>;

// T200 (stored tare 15,000) on the Print page of its weigh-out at 36,000 lb: the server stops and
// the driver taps Print. Nothing is stored, and the terminal says so and to tap Print again in its
// message area, with no alert over its buttons; the page and the choices stay. Once the server is
// back ten seconds later, Print stores the ticket once: 36,000 - 15,000 = 21,000, LOT-5.
TEST_P(GenericKioskThroughAnOutage, PrintDuringAnOutageIsToldAndPrintOnceTheServerIsBackStoresOnce)
{
    ProbedScreen &screen = computer->screen();
    ASSERT_NO_FATAL_FAILURE(toT200sPrintPageAt(36000));

    ASSERT_NO_FATAL_FAILURE(throughATenSecondOutage(
        MainWindowTitle(),
        {QStringLiteral("Your Ticket was not stored: the connection to the server was lost. Please tap Print again in a moment.")}, {}));
    EXPECT_EQ(alerted, QString()) << "an alert lay over the terminal's buttons";
    EXPECT_EQ(siteScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")).toInt(), 0) << "a ticket was stored during the outage";
    const std::optional<ShownThing> printButton = screen.waitFor(named(QStringLiteral("dxWizardControl1ButtonFinish")), 1000);
    ASSERT_TRUE(printButton.has_value()) << "the outage moved the wizard: " << screen.why().toStdString();
    EXPECT_TRUE(printButton->enabled) << "Print does not answer";
    EXPECT_TRUE(screen.waitFor(Look::showing(QStringLiteral("LOT-5"), MainWindowTitle())).has_value()) << "the choices went";

    // The program reconnects by itself: Print, again while the terminal still says to, stores once.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!showing(QStringLiteral("Ticket has been printed. Please move off scale."), 3000))
                click(named(QStringLiteral("dxWizardControl1ButtonFinish")));
            return showing(QStringLiteral("Ticket has been printed. Please move off scale."), 0);
        },
        60000))
        << screen.why().toStdString();
    EXPECT_EQ(alerted, QString()) << "an alert lay over the terminal's buttons";
    EXPECT_EQ(siteScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")).toInt(), 1);
    EXPECT_EQ(siteScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE truck_id = 'T200' AND gross = 36000 AND tare = 15000 "
                                        "AND net = 21000 AND item = 'LOT-5' AND contract_id = 'O-17' AND customer_id = 'C01'"))
                  .toInt(),
              1);
}

INSTANTIATE_TEST_SUITE_P(Engines, GenericKioskThroughAnOutage, testing::Values(KioskEngine::PostgreSQL), KioskEngineName);

INSTANTIATE_TEST_SUITE_P(Engines, GenericKioskRoad, testing::Values(KioskEngine::SQLite, KioskEngine::PostgreSQL), KioskEngineName);

} // namespace
