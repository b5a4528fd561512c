#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "Database/DMDatabase.h"
#include "EndToEnd/Harness/FirstStart.h"
#include "KioskRoad.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "EndToEnd/Site/SiteSetup.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

// A fuel depot's kiosk on its first day: the embedded database with one carrier's truck and
// trailer, a customer's order of diesel with its load numbers, an indicator on a
// pseudo-terminal that the scale settings name, the traffic light's I/O module, a print queue
// and the built program on its own X server, worked through X as a driver does.
class FuelDepotKioskRoad : public KioskRoad {
protected:
    FuelDepotKioskRoad() : KioskRoad(QStringLiteral("fuel-depot"), QStringLiteral("Depot_Printer")) {}

    void setUpTheYard() override
    {
        ASSERT_NO_FATAL_FAILURE(startTheLightModule());
        {
            TWeighOutSettings settings;
            settings.WeighOutViewType = 7;
            settings.SetAllowInOut(true);
            settings.Save();
        }
        ASSERT_TRUE(indicator.start(5000)) << indicator.error().toStdString();
        PointTheScaleAt(indicator.device());
        if (roadNamed("AtOrBelowZero"))
            ReadNegativeWeights();
        ASSERT_NO_FATAL_FAILURE(startThePrintQueue());
        // A road with "Card" in its name has the depot's card reader.
        if (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()).find("Card") == std::string::npos) {
            ASSERT_NO_FATAL_FAILURE(startTheProgram(QStringLiteral("depot")));
        } else {
            ASSERT_NO_FATAL_FAILURE(startTheCardReader());
            ASSERT_NO_FATAL_FAILURE(startTheProgram(QStringLiteral("depot"), {QStringLiteral("--cardreader-name"), QStringLiteral("Gate")}));
        }
    }

    // The office's rows; a new site's own printer row only when `withPrinterRow` (else the
    // kiosk's first print has to make it).
    void seedDepot(bool withPrinterRow = true)
    {
        const QString pdfFolder = QDir(home.path()).filePath(QStringLiteral("depot-pdf"));
        const QStringList rows = {
            QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES ('T1', 'Tandem', 'ACME', 15000)"),
            QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES ('TR1', 'Trailer', 'ACME', 6000)"),
            QStringLiteral("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('C1', 'Cole Fuels')"),
            QStringLiteral("INSERT INTO vndrel30_contract (customer_row_id, customer_id, contract_id) "
                           "SELECT row_id, customer_id, 'O-17' FROM vndrel30_customer WHERE customer_id = 'C1'"),
            QStringLiteral("INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, parent_name) "
                           "SELECT row_id, contract_id, 'DIESEL', 'Fuels' FROM vndrel30_contract WHERE contract_id = 'O-17'"),
            QStringLiteral("INSERT INTO vndrel30_station (contract_row_id, contract_id, item, description) "
                           "SELECT row_id, contract_id, 'DIESEL', 'L1' FROM vndrel30_contract WHERE contract_id = 'O-17'"),
            QStringLiteral("DELETE FROM vndrel30_ticket_number_printer"),
            QStringLiteral("INSERT INTO vndrel30_ticket_number_printer (table_name, printer_name, description, enabled, report_path, "
                           "report_file_name, pdf_write, pdf_folder, pdf_folder_include, ticket_operation, num_of_pages, machine_id) "
                           "VALUES ('shipment_ticket', '%1', 'Depot', 1, '', '%2', 1, '%3', 0, 3, 1, '%4')")
                .arg(Queue, QDir(TDMFolderUtils().GetDataFolder()).filePath(QStringLiteral("Report/default_ticket-2025.fr3")), pdfFolder,
                     TDMDatabase::GetMachineID()),
        };
        ASSERT_NO_FATAL_FAILURE(siteExec(withPrinterRow ? rows : rows.mid(0, rows.size() - 1)));
        pdfs = [pdfFolder] { return QDir(pdfFolder).entryList({QStringLiteral("*.pdf")}, QDir::Files); };
        // The depot's own queries, which the kiosk keeps open while it runs; one of them is named
        // so that no query may carry its name.
        const QString monitored = QDir(TDMFolderUtils().GetDataFolder()).filePath(QStringLiteral("SQL/DMFolderMonitor"));
        ASSERT_TRUE(QDir().mkpath(monitored));
        for (const char *name : {"Depot_Loads.sql", "Depot Loads.sql"}) {
            QFile file(QDir(monitored).filePath(QLatin1String(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("SELECT serial_number, truck_id, tare FROM shipment_ticket &where_clause\n");
        }
        ASSERT_NO_FATAL_FAILURE(restartTheProgram());
    }

    int siteCount(const QString &sql) { return siteScalar(sql).toInt(); }

    // A tap on the card that shows the text, then Next.
    void tapAndGoOn(const QString &card)
    {
        ProbedScreen &screen = computer->screen();
        ASSERT_TRUE(screen.click(Look::containing(card, Kiosk))) << card.toStdString() << ": " << screen.why().toStdString();
        ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonNext"), Kiosk))) << screen.why().toStdString();
    }

    // What the Print page shows in the label of that name.
    QString onThePage(const char *label)
    {
        const QList<ShownThing> found = computer->screen().probe().find(Look::named(QLatin1String(label), Kiosk));
        return found.isEmpty() ? QStringLiteral("(not shown)") : found.first().text.trimmed();
    }
    // A label of the Complete page and the ticket column it shows, with what both hold.
    struct Shown {
        const char *label;
        const char *column;
        QString text;
    };
    // The Complete page with the display at that weight, its net and each label as given.
    void completePageShows(int pounds, int net, const QList<Shown> &labels, const QString &shotName)
    {
        ProbedScreen &screen = computer->screen();
        ASSERT_TRUE(pageShown(QStringLiteral("Complete the Ticket"))) << screen.why().toStdString();
        ASSERT_TRUE(displayShows(QString::number(pounds))) << "the display showed " << displaySeen.toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return onThePage("dxFormattedLabelNet") == QString::number(net); }, 10000))
            << onThePage("dxFormattedLabelNet").toStdString();
        shot(shotName);
        for (const Shown &shown : labels)
            EXPECT_EQ(onThePage(shown.label), shown.text) << shown.label;
    }
    void rowHolds(int serial, const QList<Shown> &labels)
    {
        for (const Shown &shown : labels)
            EXPECT_EQ(stored(serial, shown.column), shown.text) << shown.column;
    }
    // The stored ticket's column.
    QString stored(int serial, const char *column)
    {
        return siteScalar(QStringLiteral("SELECT %1 FROM shipment_ticket WHERE serial_number = %2").arg(QLatin1String(column)).arg(serial)).toString();
    }
    // From the Zero page through the touch weigh-in of T1 with TR1 at that weight, to its words.
    void weighInT1(int pounds)
    {
        ProbedScreen &screen = computer->screen();
        ASSERT_TRUE(indicator.playWeight(0));
        ASSERT_TRUE(pageShown(QStringLiteral("Select an Operation"))) << screen.why().toStdString();
        ASSERT_TRUE(indicator.playWeight(pounds));
        ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonWeighIn"), Kiosk))) << screen.why().toStdString();
        ASSERT_TRUE(pageShown(QStringLiteral("Select a Category"))) << screen.why().toStdString();
        for (const char *card : {"Category: Fuels", "Customer ID: C1", "Product: DIESEL", "Load #: L1", "Carrier/Owner: ACME", "Truck ID: T1",
                                 "Trailer ID: TR1"})
            ASSERT_NO_FATAL_FAILURE(tapAndGoOn(QString::fromUtf8(card)));
        ASSERT_TRUE(pageShown(QStringLiteral("Create an Inbound Ticket"))) << screen.why().toStdString();
        ASSERT_TRUE(displayShows(QString::number(pounds))) << "the display showed " << displaySeen.toStdString();
        ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonFinish"), Kiosk)));
        // Any alert over the kiosk while it stores and prints is noted (`alerted`).
        ASSERT_TRUE(withoutAnAlert([&] { return told(QStringLiteral("Your Truck has been Weighed In."), 0); }, 30000)) << screen.why().toStdString();
    }

    // What T1's Complete page and its completed row show: TR1, C1 / O-17 / DIESEL / L1 and the
    // number of its weigh-in.
    QList<Shown> ticketOfT1(int weighIn)
    {
        return {
            {"cxLabelTruckID", "truck_id", QStringLiteral("T1")},       {"cxLabelTrailer1", "trailer_1", QStringLiteral("TR1")},
            {"cxDBLabelCustomerID", "customer_id", QStringLiteral("C1")}, {"cxDBLabelOrderID", "contract_id", QStringLiteral("O-17")},
            {"cxDBLabelItem", "item", QStringLiteral("DIESEL")},        {"cxDBLabelStation", "station", QStringLiteral("L1")},
            {"cxDBLabelTicketNumber", "ticket_number", stored(weighIn, "ticket_number")},
        };
    }
    // On T1's Complete page at 36,000 the page shows the ticket and Print completes the weigh-in
    // as shown: gross 36,000, tare 14,000, net 22,000.
    void printCompletesT1At36000(int weighIn, const QList<Shown> &ticket, const QString &shotName)
    {
        ProbedScreen &screen = computer->screen();
        ASSERT_NO_FATAL_FAILURE(completePageShows(36000, 22000, ticket, shotName));
        EXPECT_EQ(onThePage("cxDBLabelTare"), "14000");
        ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonFinish"), Kiosk)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return stored(weighIn, "parent_serial_number") == QLatin1String("-2"); }, 30000)) << screen.why().toStdString();
        rowHolds(weighIn, ticket);
        EXPECT_EQ(stored(weighIn, "gross").toInt(), 36000);
        EXPECT_EQ(stored(weighIn, "tare").toInt(), 14000);
        EXPECT_EQ(stored(weighIn, "net").toInt(), 22000);
    }

    // From the Zero page back loaded at that weight: the driver picks T1's weigh-in and Weigh Out.
    void weighOutT1(int pounds)
    {
        ProbedScreen &screen = computer->screen();
        ASSERT_NO_FATAL_FAILURE(toTheOperationPageAt(pounds));
        ASSERT_TRUE(screen.click(Look::containing(QStringLiteral("Truck ID: T1"), Kiosk), 15000)) << screen.why().toStdString();
        ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonWeighOut"), Kiosk))) << screen.why().toStdString();
    }

    // The depot with T3: stored tare 11,000 (switched off), trailer TR1, its card 0030303030 and
    // no order; the kiosk opened at its Zero page.
    void openWithT3()
    {
        ProbedScreen &screen = computer->screen();
        ASSERT_NO_FATAL_FAILURE(seedDepot());
        siteExec(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare, payroll_code, use_stored_tare, trailer_1) "
                                "VALUES ('T3', 'Tandem', 'ACME', 11000, '0030303030', 0, 'TR1')"));
        ASSERT_TRUE(screen.click(Look::showing(Kiosk, MainWindowTitle()), 60000)) << screen.why().toStdString();
        ASSERT_TRUE(screen.answerBox(QStringLiteral("^Error$"), QStringLiteral("Close"), 30000).has_value()) << screen.why().toStdString();
        ASSERT_TRUE(pageShown(QStringLiteral("Waiting for scale to return to zero, please move off scale..."))) << screen.why().toStdString();
    }
    // From the Zero page to the Operation page, a truck of that weight on the scale.
    void toTheOperationPageAt(int pounds)
    {
        ProbedScreen &screen = computer->screen();
        ASSERT_TRUE(pageShown(QStringLiteral("Waiting for scale to return to zero, please move off scale..."), 60000)) << screen.why().toStdString();
        ASSERT_TRUE(indicator.playWeight(0));
        ASSERT_TRUE(pageShown(QStringLiteral("Select an Operation"))) << screen.why().toStdString();
        ASSERT_TRUE(indicator.playWeight(pounds));
    }
    // T3's card held to the open reader; the driver goes on through the pages the card filled to
    // the page it leads to, the display at that weight.
    void cardOfT3To(int pounds, const QString &page)
    {
        ProbedScreen &screen = computer->screen();
        ASSERT_TRUE(cardReaderReady()) << screen.why().toStdString();
        reader->writeLine("\\x020030303030\\r\\n");
        ASSERT_TRUE(pageShown(QStringLiteral("Select a Carrier/Owner"))) << screen.why().toStdString();
        for (int taps = 0; taps < 4 && !pageShown(page, 1500); ++taps)
            ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonNext"), Kiosk)))
                << screen.why().toStdString() << "; alert: " << alertShown().toStdString();
        ASSERT_TRUE(pageShown(page)) << screen.why().toStdString();
        ASSERT_TRUE(displayShows(QString::number(pounds))) << "the display showed " << displaySeen.toStdString();
    }

    std::function<QStringList()> pdfs;
};

// The start screen's kiosk tile opens the fuel-depot kiosk; a driver weighs in with his
// selections and the ticket is stored, printed and filed as PDF; back loaded, he weighs out and
// the completed ticket carries the load's net and his choices.
TEST_P(FuelDepotKioskRoad, ADriverWeighsInAndOutAtTheKioskTheTileOpens)
{
    ProbedScreen &screen = computer->screen();
    // On the site's first day the kiosk opens on an empty database without a word of SQL.
    ASSERT_TRUE(screen.click(Look::showing(Kiosk, MainWindowTitle()), 60000)) << screen.why().toStdString();
    ASSERT_TRUE(pageShown(QStringLiteral("Waiting for scale to return to zero, please move off scale..."))) << screen.why().toStdString();
    EXPECT_FALSE(screen.waitFor(Look::containing(QStringLiteral("not available"), QString()), 1500).has_value());
    EXPECT_FALSE(screen.answerBox(QStringLiteral("Error"), QStringLiteral("OK"), 1500).has_value()) << "an error was shown";
    shot(QStringLiteral("first-day"));

    // The office has entered its carrier, customer, order and load numbers.
    ASSERT_NO_FATAL_FAILURE(seedDepot());
    ASSERT_TRUE(screen.click(Look::showing(Kiosk, MainWindowTitle()), 60000)) << screen.why().toStdString();
    // The file whose name is no query's is refused by name; the other is read and kept.
    const std::optional<QString> refused = screen.answerBox(QStringLiteral("^Error$"), QStringLiteral("Close"), 30000);
    ASSERT_TRUE(refused.has_value()) << screen.why().toStdString();
    EXPECT_TRUE(refused->startsWith(QStringLiteral("Depot Loads.sql must be renamed"))) << refused->toStdString();
    EXPECT_FALSE(refused->contains(QStringLiteral("Depot_Loads"))) << refused->toStdString();
    EXPECT_FALSE(screen.answerBox(QStringLiteral("^Error$"), QStringLiteral("Close"), 2000).has_value()) << "a second file was refused";
    ASSERT_TRUE(pageShown(QStringLiteral("Waiting for scale to return to zero, please move off scale..."))) << screen.why().toStdString();
    shot(QStringLiteral("zero"));

    ASSERT_TRUE(indicator.playWeight(0));
    ASSERT_TRUE(pageShown(QStringLiteral("Select an Operation"))) << screen.why().toStdString();
    ASSERT_TRUE(indicator.playWeight(14000));
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonWeighIn"), Kiosk))) << screen.why().toStdString();
    ASSERT_TRUE(pageShown(QStringLiteral("Select a Category"))) << screen.why().toStdString();
    shot(QStringLiteral("category"));
    // The one order of the customer is passed over.
    for (const char *card : {"Category: Fuels", "Customer ID: C1", "Product: DIESEL", "Load #: L1", "Carrier/Owner: ACME", "Truck ID: T1"})
        ASSERT_NO_FATAL_FAILURE(tapAndGoOn(QString::fromUtf8(card)));
    ASSERT_TRUE(pageShown(QStringLiteral("Select a Trailer"))) << screen.why().toStdString();
    shot(QStringLiteral("trailer"));
    ASSERT_NO_FATAL_FAILURE(tapAndGoOn(QStringLiteral("Trailer ID: TR1")));
    ASSERT_TRUE(pageShown(QStringLiteral("Create an Inbound Ticket"))) << screen.why().toStdString();
    QTest::qWait(600);
    shot(QStringLiteral("print-weigh-in"));
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonFinish"), Kiosk)));
    ASSERT_TRUE(screen.waitFor(Look::containing(QStringLiteral("Your Truck has been Weighed In."), Kiosk), 30000).has_value()) << screen.why().toStdString();
    shot(QStringLiteral("weighed-in"));
    EXPECT_EQ(siteCount(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE truck_id = 'T1' AND carrier_id = 'ACME' AND trailer_1 = 'TR1' "
                                       "AND station = 'L1' AND tare = 14000 AND parent_serial_number = -1")),
              1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pdfs().isEmpty(); }, 30000)) << "no PDF of the weigh-in";
    EXPECT_TRUE(QTest::qWaitFor([&] { return cups->completedJobs(Queue) >= 1; }, 60000)) << "no print job";

    // The truck comes back loaded: the driver picks his weigh-in and weighs out.
    ASSERT_TRUE(pageShown(QStringLiteral("Waiting for scale to return to zero, please move off scale..."), 60000)) << screen.why().toStdString();
    ASSERT_TRUE(indicator.playWeight(0));
    ASSERT_TRUE(pageShown(QStringLiteral("Select an Operation"))) << screen.why().toStdString();
    ASSERT_TRUE(indicator.playWeight(36000));
    ASSERT_TRUE(screen.waitFor(Look::containing(QStringLiteral("Truck ID: T1"), Kiosk), 15000).has_value()) << screen.why().toStdString();
    shot(QStringLiteral("operation"));
    ASSERT_TRUE(screen.click(Look::containing(QStringLiteral("Truck ID: T1"), Kiosk))) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonWeighOut"), Kiosk))) << screen.why().toStdString();
    ASSERT_TRUE(pageShown(QStringLiteral("Complete the Ticket"))) << screen.why().toStdString();
    QTest::qWait(600);
    shot(QStringLiteral("print-weigh-out"));
    const QDateTime beforeWeighOut = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonFinish"), Kiosk)));
    ASSERT_TRUE(screen.waitFor(Look::containing(QStringLiteral("Your Ticket has been printed."), Kiosk), 30000).has_value()) << screen.why().toStdString();
    EXPECT_EQ(siteCount(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE truck_id = 'T1' AND gross = 36000 AND tare = 14000 "
                                       "AND parent_serial_number = -2")),
              1);
    // The completed ticket: the load's net and what the driver chose at the weigh-in.
    const auto completed = [&](const char *column) {
        return site().scalar(QStringLiteral("SELECT %1 FROM shipment_ticket WHERE truck_id = 'T1' AND parent_serial_number = -2").arg(QLatin1String(column)));
    };
    EXPECT_EQ(completed("net").toInt(), 22000);
    EXPECT_EQ(completed("customer_id").toString(), "C1");
    EXPECT_EQ(completed("contract_id").toString(), "O-17");
    EXPECT_EQ(completed("item").toString(), "DIESEL");
    EXPECT_EQ(completed("station").toString(), "L1");
    EXPECT_EQ(completed("carrier_id").toString(), "ACME");
    EXPECT_EQ(completed("trailer_1").toString(), "TR1");
    EXPECT_GT(completed("ticket_number").toInt(), 0) << "the completed ticket has its number";
    EXPECT_EQ(siteCount(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE truck_id = 'T1' AND parent_serial_number = -1")), 0)
        << "no weigh-in of the truck is left open";
    const QString pdfFolder = QDir(home.path()).filePath(QStringLiteral("depot-pdf"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            for (const QFileInfo &pdf : QDir(pdfFolder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
                if (pdf.lastModified() > beforeWeighOut && pdf.size() > 0)
                    return true;
            return false;
        },
        30000))
        << "no PDF of the completion";
    EXPECT_TRUE(QTest::qWaitFor([&] { return cups->completedJobs(Queue) >= 2; }, 60000)) << "no print job of the completion";
}

// A new depot: nobody opened the Ticket Printers tile, so this computer has no printer row. The
// kiosk's first print makes it (the default queue, the shipped layout), prints on it, and the
// driver reads that it printed; on a server, the new row's change event puts no alert over the
// kiosk.
TEST_P(FuelDepotKioskRoad, ANewDepotsFirstPrintMakesThisComputersPrinterRowAndPrints)
{
    ProbedScreen &screen = computer->screen();
    // The kiosk's first opening makes its tables; then the office enters its rows.
    ASSERT_TRUE(screen.click(Look::showing(Kiosk, MainWindowTitle()), 60000)) << screen.why().toStdString();
    ASSERT_TRUE(pageShown(QStringLiteral("Waiting for scale to return to zero, please move off scale..."))) << screen.why().toStdString();
    ASSERT_NO_FATAL_FAILURE(seedDepot(false));
    ASSERT_TRUE(screen.click(Look::showing(Kiosk, MainWindowTitle()), 60000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.answerBox(QStringLiteral("^Error$"), QStringLiteral("Close"), 30000).has_value()) << screen.why().toStdString();
    ASSERT_TRUE(pageShown(QStringLiteral("Waiting for scale to return to zero, please move off scale..."))) << screen.why().toStdString();
    ASSERT_EQ(siteCount(QStringLiteral("SELECT COUNT(*) FROM vndrel30_ticket_number_printer")), 0);

    ASSERT_NO_FATAL_FAILURE(weighInT1(14000));

    // The weigh-in's print made the row; on a server its change event comes back to this computer
    // within the five seconds watched here.
    withoutAnAlert([&] { return !alerted.isEmpty(); }, 5000);
    ASSERT_NO_FATAL_FAILURE(weighOutT1(36000));
    ASSERT_TRUE(pageShown(QStringLiteral("Complete the Ticket"))) << screen.why().toStdString();
    ASSERT_TRUE(displayShows(QStringLiteral("36000"))) << "the display showed " << displaySeen.toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonFinish"), Kiosk)));
    ASSERT_TRUE(withoutAnAlert([&] { return told(QStringLiteral("Your Ticket has been printed."), 0); }, 30000)) << screen.why().toStdString();
    shot(QStringLiteral("first-print"));
    EXPECT_EQ(alerted, QString()) << "an alert stood over the kiosk at its first print";
    EXPECT_EQ(siteCount(QStringLiteral("SELECT COUNT(*) FROM vndrel30_ticket_number_printer WHERE table_name = 'shipment_ticket' "
                                       "AND printer_name = '%1' AND report_file_name = 'default_ticket-2025.fr3' AND machine_id = '%2' "
                                       "AND ticket_operation = 3")
                            .arg(Queue, TDMDatabase::GetMachineID())),
              1);
    // The row made at the weigh-in serves weigh-ins and completed tickets: both printed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return cups->completedJobs(Queue) >= 2; }, 60000)) << "no print job of the weigh-in and the completion";
}

// A truck whose stored tare is off weighs twice by its card, and each Complete page shows what
// is stored. T1 weighed in at 14,000 lb with TR1 for C1 / O-17 / DIESEL / L1, its weigh-in the
// list's current row. T3 (stored tare 11,000, trailer TR1 of 6,000, stored tare off, no order)
// drives on empty at 18,500: its card weighs it in at 18,500, no stored tare used and no ticket
// completed. Back loaded at 45,000 its next card completes its own weigh-in: the page, the row
// and the PDF show gross 45,000, tare 18,500, net 45,000 - 18,500 = 26,500 (not 45,000 -
// 17,000 on the stored tares, nor 45,000 - 14,000 on T1's weigh-in), and T1's weigh-in stays
// open. Then T1 weighs out at 36,000: page and row show tare 14,000, net 22,000 and L1.
TEST_P(FuelDepotKioskRoad, ACardTruckWithoutItsStoredTareWeighsInAndItsNextCardCompletesItsOwnWeighIn)
{
    ProbedScreen &screen = computer->screen();
    ASSERT_NO_FATAL_FAILURE(openWithT3());
    ASSERT_NO_FATAL_FAILURE(weighInT1(14000));
    const int weighIn = siteScalar(QStringLiteral("SELECT serial_number FROM shipment_ticket WHERE truck_id = 'T1' AND parent_serial_number = -1")).toInt();
    ASSERT_GT(weighIn, 0);

    // T3's card at the Operation page, T1's weigh-in the list's current row.
    const auto cardTo = [&](int pounds, const QString &page) {
        ASSERT_NO_FATAL_FAILURE(toTheOperationPageAt(pounds));
        ASSERT_TRUE(screen.waitFor(Look::containing(QStringLiteral("Truck ID: T1"), Kiosk), 15000).has_value()) << screen.why().toStdString();
        ASSERT_NO_FATAL_FAILURE(cardOfT3To(pounds, page));
    };

    // The first card: a weigh-in of T3's own at its in-weight.
    ASSERT_NO_FATAL_FAILURE(cardTo(18500, QStringLiteral("Create an Inbound Ticket")));
    EXPECT_EQ(onThePage("cxLabelTruckID"), "T3");
    EXPECT_EQ(onThePage("dxFormattedLabelNet"), "") << "a weigh-in has no net yet";
    shot(QStringLiteral("card-weigh-in"));
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonFinish"), Kiosk)));
    ASSERT_TRUE(screen.waitFor(Look::containing(QStringLiteral("Your Truck has been Weighed In."), Kiosk), 30000).has_value()) << screen.why().toStdString();
    const int ownWeighIn = siteScalar(QStringLiteral("SELECT serial_number FROM shipment_ticket WHERE truck_id = 'T3'")).toInt();
    ASSERT_GT(ownWeighIn, 0);
    EXPECT_EQ(stored(ownWeighIn, "parent_serial_number"), "-1") << "the card weighed T3 in";
    EXPECT_EQ(stored(ownWeighIn, "tare").toInt(), 18500) << "its in-weight, not its stored tares";
    EXPECT_EQ(stored(ownWeighIn, "trailer_1"), "TR1");
    EXPECT_EQ(siteCount(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE truck_id = 'T3'")), 1) << "no ticket completed";
    EXPECT_EQ(stored(weighIn, "parent_serial_number"), "-1") << "T1's weigh-in is left open";

    // The next card, back loaded: T3's own weigh-in completed.
    ASSERT_NO_FATAL_FAILURE(cardTo(45000, QStringLiteral("Complete the Ticket")));
    const QList<Shown> completed = {
        {"cxLabelTruckID", "truck_id", QStringLiteral("T3")},       {"cxLabelTrailer1", "trailer_1", QStringLiteral("TR1")},
        {"cxDBLabelCustomerID", "customer_id", QString()},          {"cxDBLabelOrderID", "contract_id", QString()},
        {"cxDBLabelItem", "item", QString()},                       {"cxDBLabelStation", "station", QString()},
        {"cxDBLabelTicketNumber", "ticket_number", stored(ownWeighIn, "ticket_number")},
    };
    ASSERT_NO_FATAL_FAILURE(completePageShows(45000, 26500, completed, QStringLiteral("complete-card-truck")));
    EXPECT_EQ(onThePage("cxDBLabelTare"), "18500");
    const QDateTime beforeCompletion = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonFinish"), Kiosk)));
    ASSERT_TRUE(screen.waitFor(Look::containing(QStringLiteral("Your Ticket has been printed."), Kiosk), 30000).has_value()) << screen.why().toStdString();
    rowHolds(ownWeighIn, completed);
    EXPECT_EQ(stored(ownWeighIn, "parent_serial_number"), "-2");
    EXPECT_EQ(stored(ownWeighIn, "gross").toInt(), 45000);
    EXPECT_EQ(stored(ownWeighIn, "tare").toInt(), 18500);
    EXPECT_EQ(stored(ownWeighIn, "net").toInt(), 26500);
    EXPECT_EQ(siteCount(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE truck_id = 'T3'")), 1) << "the weigh-in was completed, not doubled";
    EXPECT_EQ(stored(weighIn, "parent_serial_number"), "-1") << "T1's weigh-in is left open";
    EXPECT_EQ(stored(weighIn, "tare").toInt(), 14000);
    // The completion's PDF (its file may be the weigh-in's, written again), read back.
    QString ticket;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QString folder = QDir(home.path()).filePath(QStringLiteral("depot-pdf"));
            for (const QFileInfo &pdf : QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
                if (pdf.lastModified() > beforeCompletion && pdf.size() > 0)
                    ticket = PdfText(pdf.filePath()).simplified();
            return !ticket.isEmpty();
        },
        30000))
        << "no PDF of the completion";
    for (const char *words : {"T3", "Gross: 45,000 lb", "Tare: 18,500 lb", "Net: 26,500 lb"})
        EXPECT_TRUE(ticket.contains(QLatin1String(words))) << words << " not in: " << ticket.toStdString();

    // T1 weighs out by touch.
    ASSERT_NO_FATAL_FAILURE(weighOutT1(36000));
    const QList<Shown> weighOut = ticketOfT1(weighIn);
    ASSERT_NO_FATAL_FAILURE(printCompletesT1At36000(weighIn, weighOut, QStringLiteral("complete-weigh-out")));
    EXPECT_EQ(siteCount(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")), 2);
}

// The table of visits at the fuel depot. T1 weighed in by touch at 14,000 lb with TR1 for C1 /
// O-17 / DIESEL / L1. T3's card swiped while the kiosk waits for zero (T1 still on the scale) is
// dropped and logged, never taken once the scale reads 0. Back loaded, T1's Complete page at
// 0 lb and at -1,500 lb refuses each with its reason under the ticket, which shows no net, and
// stores nothing; at 36,000 the page and the row show gross 36,000, tare 14,000, net 22,000, C1 /
// O-17 / DIESEL / L1.
TEST_P(FuelDepotKioskRoad, TheVisitTableWeighsNothingAtOrBelowZeroNorByACardSwipedWhileWaitingForZero)
{
    ProbedScreen &screen = computer->screen();
    ASSERT_NO_FATAL_FAILURE(openWithT3());
    ASSERT_NO_FATAL_FAILURE(weighInT1(14000));
    const int weighIn = siteScalar(QStringLiteral("SELECT serial_number FROM shipment_ticket WHERE truck_id = 'T1' AND parent_serial_number = -1")).toInt();
    ASSERT_GT(weighIn, 0);
    const QString openWeighIn = QStringLiteral("truck_id = 'T1' AND parent_serial_number = -1 AND tare = 14000");

    ASSERT_NO_FATAL_FAILURE(aCardWhileWaitingForZeroIsDropped("0030303030", QStringLiteral("Waiting for scale to return to zero, please move off scale..."),
                                                              QStringLiteral("Select an Operation"), Kiosk, 36000, 1));

    // Back loaded, the driver picks T1's weigh-in and Weigh Out.
    ASSERT_TRUE(screen.click(Look::containing(QStringLiteral("Truck ID: T1"), Kiosk), 15000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonWeighOut"), Kiosk))) << screen.why().toStdString();
    const QList<Shown> weighOut = ticketOfT1(weighIn);
    ASSERT_NO_FATAL_FAILURE(completePageShows(36000, 22000, weighOut, QStringLiteral("table-complete")));
    ASSERT_NO_FATAL_FAILURE(eachReadingIsRefused(readingsAtOrBelowZero(), Kiosk, openWeighIn, 1, [&] {
        // The ticket stays in view under the notice, with no net against a reading never stored.
        EXPECT_EQ(onThePage("cxLabelTruckID"), "T1");
        EXPECT_EQ(onThePage("dxFormattedLabelNet"), "");
    }));

    // The reading good again: the page shows the ticket it stores (a refusal's notice hid it).
    ASSERT_TRUE(indicator.playWeight(36000));
    ASSERT_NO_FATAL_FAILURE(printCompletesT1At36000(weighIn, weighOut, QStringLiteral("table-complete-again")));
    EXPECT_EQ(storedTickets(), 1);
}

// The card reader's cable pulled while T3 stands on the scale at the Operation page: the reader's
// place says "Not available" and the message area that the reader is not available, and nothing
// is stored; put back, the kiosk waits for a card again and T3's card weighs it in once, at
// 18,500.
TEST_P(FuelDepotKioskRoad, TheCardReaderUnpluggedIsToldAndPluggedInAgainTheNextCardWeighsIn)
{
    ProbedScreen &screen = computer->screen();
    ASSERT_NO_FATAL_FAILURE(openWithT3());
    ASSERT_NO_FATAL_FAILURE(toTheOperationPageAt(18500));
    ASSERT_TRUE(cardReaderReady()) << screen.why().toStdString();
    ASSERT_TRUE(told(QStringLiteral("Waiting for user..."))) << screen.why().toStdString();

    unplugTheCardReader();
    ASSERT_TRUE(screen.waitFor(Look::showing(QStringLiteral("Not available"), Kiosk), 30000).has_value()) << screen.why().toStdString();
    EXPECT_FALSE(screen.waitFor(Look::showing(QStringLiteral("Ready"), Kiosk), 500).has_value()) << "Ready beside a reader that is gone";
    EXPECT_TRUE(told(QStringLiteral("The card reader is not available."))) << screen.why().toStdString();
    EXPECT_FALSE(told(QStringLiteral("Waiting for user..."), 6000)) << "the kiosk waits for a card the reader cannot read";
    EXPECT_TRUE(alertShown().isEmpty()) << alertShown().toStdString();
    EXPECT_TRUE(pageShown(QStringLiteral("Select an Operation"), 1000)) << "the loss moved the wizard";
    shot(QStringLiteral("reader-unplugged"));
    EXPECT_EQ(siteCount(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")), 0);

    ASSERT_TRUE(plugInTheCardReader());
    ASSERT_TRUE(cardReaderReady()) << screen.why().toStdString();
    EXPECT_TRUE(told(QStringLiteral("Waiting for user..."))) << screen.why().toStdString();
    EXPECT_FALSE(told(QStringLiteral("The card reader is not available."), 500)) << "the reader's loss is still told";
    ASSERT_NO_FATAL_FAILURE(cardOfT3To(18500, QStringLiteral("Create an Inbound Ticket")));
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonFinish"), Kiosk)));
    ASSERT_TRUE(screen.waitFor(Look::containing(QStringLiteral("Your Truck has been Weighed In."), Kiosk), 30000).has_value()) << screen.why().toStdString();
    EXPECT_EQ(siteCount(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")), 1);
    EXPECT_EQ(siteCount(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE truck_id = 'T3' AND tare = 18500 AND parent_serial_number = -1")), 1);
}

// The depot on a PostgreSQL server of the road's own, which it stops for ten seconds.
using FuelDepotKioskThroughAnOutage = OnAServerOfItsOwn<FuelDepotKioskRoad>;

// T1 weighed in at 14,000 lb. Back loaded at 36,000, the server stops on its Complete page and
// the driver taps Print: nothing is stored, and the kiosk says so in its message area with no
// alert over its buttons. Ten seconds later the server is back: the kiosk tells the driver to
// weigh again and waits for zero, T1's weigh-in still open. Weighed out again, the weigh-in is
// completed once: 36,000 - 14,000 = 22,000.
TEST_P(FuelDepotKioskThroughAnOutage, PrintDuringAnOutageStoresNothingSaysSoAndTheTruckWeighsOutOnceAfterIt)
{
    ProbedScreen &screen = computer->screen();
    ASSERT_NO_FATAL_FAILURE(seedDepot());
    ASSERT_TRUE(screen.click(Look::showing(Kiosk, MainWindowTitle()), 60000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.answerBox(QStringLiteral("^Error$"), QStringLiteral("Close"), 30000).has_value()) << screen.why().toStdString();
    ASSERT_NO_FATAL_FAILURE(weighInT1(14000));
    const int weighIn = siteScalar(QStringLiteral("SELECT serial_number FROM shipment_ticket WHERE truck_id = 'T1' AND parent_serial_number = -1")).toInt();
    ASSERT_GT(weighIn, 0);
    const auto toTheCompletePage = [&] {
        ASSERT_NO_FATAL_FAILURE(weighOutT1(36000));
        ASSERT_TRUE(pageShown(QStringLiteral("Complete the Ticket"))) << screen.why().toStdString();
        ASSERT_TRUE(displayShows(QStringLiteral("36000"))) << "the display showed " << displaySeen.toStdString();
    };
    ASSERT_NO_FATAL_FAILURE(toTheCompletePage());

    ASSERT_NO_FATAL_FAILURE(throughAnOutageToTheZeroPage(QStringLiteral("Waiting for scale to return to zero, please move off scale..."), Kiosk));
    EXPECT_EQ(siteCount(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")), 1);
    EXPECT_EQ(stored(weighIn, "parent_serial_number"), "-1") << "the weigh-in was completed during the outage";
    EXPECT_EQ(stored(weighIn, "tare").toInt(), 14000);

    // The truck moves off and weighs out again: once.
    ASSERT_NO_FATAL_FAILURE(toTheCompletePage());
    EXPECT_FALSE(told(QStringLiteral("not stored"), 0)) << "the notice stays into the next visit";
    ASSERT_NO_FATAL_FAILURE(print());
    ASSERT_TRUE(screen.waitFor(Look::containing(QStringLiteral("Your Ticket has been printed."), Kiosk), 30000).has_value()) << screen.why().toStdString();
    EXPECT_EQ(stored(weighIn, "parent_serial_number"), "-2");
    EXPECT_EQ(stored(weighIn, "gross").toInt(), 36000);
    EXPECT_EQ(stored(weighIn, "net").toInt(), 22000);
    EXPECT_EQ(siteCount(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, FuelDepotKioskThroughAnOutage, testing::Values(KioskEngine::PostgreSQL), KioskEngineName);

INSTANTIATE_TEST_SUITE_P(Engines, FuelDepotKioskRoad, testing::Values(KioskEngine::SQLite, KioskEngine::PostgreSQL), KioskEngineName);

} // namespace
