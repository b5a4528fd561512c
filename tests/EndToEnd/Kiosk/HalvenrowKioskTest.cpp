#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

#include "Database/DMDatabase.h"
#include "EndToEnd/Harness/FirstStart.h"
#include "KioskRoad.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "EndToEnd/Site/SiteSetup.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

// The second customer's yard: its kiosk opens from the start screen's unattended tile (industry
// view 8) in the main window, with the traffic light on the I/O module simulator, the indicator
// on a pseudo-terminal, a card reader that sends each card once, a print queue of a scheduler of
// the test's own and the customer's CSV folder.
class HalvenrowKioskRoad : public KioskRoad {
protected:
    HalvenrowKioskRoad() : KioskRoad(QStringLiteral("halvenrow"), QStringLiteral("Yard_Printer")) {}

    void setUpTheYard() override
    {
        ASSERT_NO_FATAL_FAILURE(startTheLightModule());
        ASSERT_NO_FATAL_FAILURE(startTheCardReader());
        {
            TWeighOutSettings settings;
            settings.WeighOutViewType = 8;
            settings.UnattendedNewWindow = false;
            settings.SetAllowInOut(true);
            settings.Save();
        }
        ASSERT_NO_FATAL_FAILURE(startThePrintQueue());
        ASSERT_TRUE(indicator.start(5000)) << indicator.error().toStdString();
        PointTheScaleAt(indicator.device());
        if (roadNamed("AtOrBelowZero"))
            ReadNegativeWeights();
        // The customer's own system picks up its copies here.
        csvFolder = home.filePath(QStringLiteral("customer-csv"));
        QFile csv(QDir(TDMFolderUtils().GetSettingsFolder()).filePath(QStringLiteral("TDMUnattendedHalvenrow.ini")));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(csv).absolutePath()));
        ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
        csv.write("[CSV]\npath=" + csvFolder.toUtf8() + "\n");
        csv.close();
        ASSERT_NO_FATAL_FAILURE(startTheProgram(QStringLiteral("kiosk"), {QStringLiteral("--cardreader-name"), QStringLiteral("Gate")}));
        ASSERT_NO_FATAL_FAILURE(openTheOrderEditorOnce());
        ASSERT_NO_FATAL_FAILURE(seedYard());
        ASSERT_NO_FATAL_FAILURE(restartTheProgram());
    }

    void seedYard()
    {
        pdfFolder = QDir(home.path()).filePath(QStringLiteral("kiosk-pdf"));
        QStringList rows = customerC01WithOrderO17();
        rows += {
            QStringLiteral("INSERT INTO vndrel30_vehicle_type (type, description) VALUES ('Tandem', 'Tandem dump')"),
            QStringLiteral("INSERT INTO vndrel30_vehicle_type (type, description) VALUES ('Semi', 'Semi trailer')"),
            QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare, payroll_code, use_stored_tare, customer_id, "
                           "contract_id, contract_item, zone) VALUES ('T100', 'Semi', 'ACME', 16000, '0012345678', 1, 'C01', 'O-17', 'DIESEL', 'Z1')"),
            QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare, payroll_code, use_stored_tare) "
                           "VALUES ('T200', 'Tandem', 'Granite Haulers', 15000, '0022222222', 0)"),
            QStringLiteral("DELETE FROM vndrel30_ticket_number_printer"),
            QStringLiteral("INSERT INTO vndrel30_ticket_number_printer (table_name, printer_name, description, enabled, report_path, "
                           "report_file_name, pdf_write, pdf_folder, pdf_folder_include, ticket_operation, num_of_pages, machine_id) "
                           "VALUES ('shipment_ticket', '%1', 'Kiosk', 1, '', '%2', 1, '%3', 0, 3, 1, '%4')")
                .arg(Queue, QDir(TDMFolderUtils().GetDataFolder()).filePath(QStringLiteral("Report/default_ticket-2025.fr3")), pdfFolder,
                     TDMDatabase::GetMachineID()),
        };
        ASSERT_NO_FATAL_FAILURE(siteExec(rows));
    }

    // The truck stands on the scale and the reader has opened at the vehicle timer's tick.
    void holdCard(int weight, const QByteArray &card)
    {
        ASSERT_TRUE(indicator.playWeight(weight));
        ASSERT_TRUE(cardReaderReady(MainWindowTitle())) << computer->screen().why().toStdString();
        reader->writeLine("\\x02" + card + "\\r\\n");
    }
    // The files of the customer's folder, by their path under it.
    QStringList csvFiles() const
    {
        QStringList files;
        QDir root(csvFolder);
        for (const QString &day : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString &file : QDir(root.filePath(day)).entryList(QDir::Files))
                files << day + "/" + file;
        return files;
    }
    // The fields of one CSV line: split at the commas outside quotes, the quotes taken off.
    static QStringList csvFields(const QByteArray &line)
    {
        QStringList fields;
        QString field;
        bool quoted = false;
        for (const QChar c : QString::fromUtf8(line).trimmed()) {
            if (c == QLatin1Char('"'))
                quoted = !quoted;
            else if (c == QLatin1Char(',') && !quoted) {
                fields << field;
                field.clear();
            } else
                field += c;
        }
        fields << field;
        return fields;
    }
    int tickets(const QString &where) { return siteScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE ") + where).toInt(); }
    // From the Zero page at 0 to T200's Operation page by touch.
    void toT200sOperationPage()
    {
        ASSERT_TRUE(indicator.playWeight(0));
        ASSERT_TRUE(showing(QStringLiteral("Select a Vehicle Type"))) << computer->screen().why().toStdString();
        ASSERT_TRUE(click(Look::containing(QStringLiteral("Vehicle Type: Tandem"), MainWindowTitle()))) << computer->screen().why().toStdString();
        ASSERT_TRUE(click(named(QStringLiteral("dxWizardControl1ButtonNext"))));
        // One carrier drives tandems and it has one truck: both pages are passed over.
        ASSERT_TRUE(showing(QStringLiteral("Select an Operation"))) << computer->screen().why().toStdString();
    }

    QString csvFolder, pdfFolder;
};

TEST_P(HalvenrowKioskRoad, ACardTruckPrintsAtOnceAndATouchTruckWeighsInAndOut)
{
    ProbedScreen &screen = computer->screen();
    ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("Unattended Kiosk"), MainWindowTitle()), 60000)) << screen.why().toStdString();
    ASSERT_TRUE(showing(QStringLiteral("Waiting for scale to return to zero"))) << screen.why().toStdString();
    shot(QStringLiteral("zero"));
    ASSERT_TRUE(indicator.playWeight(0));
    ASSERT_TRUE(showing(QStringLiteral("Select a Vehicle Type"))) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::containing(QStringLiteral("Vehicle Type: Semi"), MainWindowTitle())).has_value());
    shot(QStringLiteral("vehicle-type-carousel"));

    // T100 uses its stored tare: its card, before any tap, prints a one-pass ticket.
    ASSERT_NO_FATAL_FAILURE(holdCard(40000, "0012345678"));
    ASSERT_TRUE(showing(QStringLiteral("The Ticket is printing"))) << screen.why().toStdString();
    shot(QStringLiteral("printing"));
    EXPECT_EQ(tickets(QStringLiteral("truck_id = 'T100' AND parent_serial_number = -2 AND gross = 40000 AND tare = 16000 AND zone = 'Z1'")), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cups->completedJobs(Queue) >= 1; }, 60000)) << "no print job";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QDir(pdfFolder).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty(); }, 30000));
    const QStringList files = csvFiles();
    ASSERT_EQ(files.size(), 1) << files.join(", ").toStdString();
    {
        QFile csv(QDir(csvFolder).filePath(files.first()));
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = csv.readAll().split('\n');
        ASSERT_EQ(lines.size(), 3);
        EXPECT_TRUE(lines[0].startsWith("\"serial_number\",\"ticket_number\""));
        // The copy is the stored ticket, column by column.
        const QStringList header = csvFields(lines[0]);
        const QStringList values = csvFields(lines[1]);
        ASSERT_EQ(values.size(), header.size()) << lines[1].toStdString();
        const auto column = [&](const char *name) { return values.value(int(header.indexOf(QLatin1String(name)))); };
        const int serial = siteScalar(QStringLiteral("SELECT serial_number FROM shipment_ticket WHERE truck_id = 'T100'")).toInt();
        EXPECT_EQ(column("serial_number"), QString::number(serial));
        EXPECT_EQ(column("ticket_number"), siteScalar(QStringLiteral("SELECT ticket_number FROM shipment_ticket WHERE serial_number = %1").arg(serial)).toString());
        EXPECT_EQ(column("truck_id"), QStringLiteral("T100"));
        EXPECT_EQ(column("customer_id"), QStringLiteral("C01"));
        EXPECT_EQ(column("contract_id"), QStringLiteral("O-17"));
        EXPECT_EQ(column("zone"), QStringLiteral("Z1"));
        for (const auto &[name, pounds] : {std::pair{"gross", 40000}, std::pair{"tare", 16000}, std::pair{"net", 24000}})
            EXPECT_EQ(QString(column(name)).remove(QLatin1Char(',')).toDouble(), pounds) << name << ": " << column(name).toStdString();
        EXPECT_TRUE(lines[2].isEmpty()) << "the file ends with its row";
    }

    // Back at the Zero page, which says the operation is done.
    ASSERT_TRUE(showing(QStringLiteral("The operation you selected is complete"), 30000)) << screen.why().toStdString();
    shot(QStringLiteral("zero-complete"));

    // T200 weighs in by touch: the single customer, order, material and zone are passed over.
    ASSERT_NO_FATAL_FAILURE(toT200sOperationPage());
    ASSERT_TRUE(indicator.playWeight(14000));
    ASSERT_TRUE(click(named(QStringLiteral("cxButtonWeighIn")))) << screen.why().toStdString();
    ASSERT_TRUE(showing(QStringLiteral("You have made the following selections:"))) << screen.why().toStdString();
    EXPECT_TRUE(screen.waitFor(Look::showing(QStringLiteral("T200"), MainWindowTitle())).has_value());
    shot(QStringLiteral("print-selections"));
    ASSERT_TRUE(click(named(QStringLiteral("dxWizardControl1ButtonFinish"))));
    ASSERT_TRUE(showing(QStringLiteral("Your Truck has been Weighed In"))) << screen.why().toStdString();
    EXPECT_EQ(tickets(QStringLiteral("truck_id = 'T200' AND parent_serial_number = -1 AND tare = 14000 AND zone = 'Z1'")), 1);

    // Loaded, T200 weighs out: its weigh-in is completed, and nothing is copied.
    ASSERT_TRUE(showing(QStringLiteral("Waiting for scale to return to zero"), 30000)) << screen.why().toStdString();
    ASSERT_NO_FATAL_FAILURE(toT200sOperationPage());
    ASSERT_TRUE(indicator.playWeight(36000));
    const std::optional<ShownThing> weighIn = screen.waitFor(Look::named(QStringLiteral("cxButtonWeighIn"), MainWindowTitle()));
    ASSERT_TRUE(weighIn.has_value()) << screen.why().toStdString();
    EXPECT_FALSE(weighIn->enabled) << "T200 is weighed in";
    shot(QStringLiteral("operation-weigh-in-off"));
    ASSERT_TRUE(click(named(QStringLiteral("cxButtonWeighOut")))) << screen.why().toStdString();
    ASSERT_TRUE(showing(QStringLiteral("You have made the following selections:"))) << screen.why().toStdString();
    ASSERT_TRUE(click(named(QStringLiteral("dxWizardControl1ButtonFinish"))));
    ASSERT_TRUE(showing(QStringLiteral("The Ticket is printing"))) << screen.why().toStdString();
    EXPECT_EQ(tickets(QStringLiteral("truck_id = 'T200' AND parent_serial_number = -2 AND gross = 36000 AND tare = 14000")), 1);
    EXPECT_EQ(tickets(QStringLiteral("truck_id = 'T200'")), 1);
    EXPECT_EQ(csvFiles(), files) << "a completion is not copied";

    // Update Tare for T200, confirmed.
    ASSERT_TRUE(showing(QStringLiteral("Waiting for scale to return to zero"), 30000)) << screen.why().toStdString();
    ASSERT_NO_FATAL_FAILURE(toT200sOperationPage());
    ASSERT_TRUE(indicator.playWeight(14520));
    ASSERT_TRUE(displayShows(QStringLiteral("14520"), 15000, MainWindowTitle())) << "the display showed " << displaySeen.toStdString();
    ASSERT_TRUE(click(named(QStringLiteral("cxButtonTare")))) << screen.why().toStdString();
    ASSERT_TRUE(screen.answerBox(QStringLiteral("Confirm"), QStringLiteral("Yes")).has_value()) << screen.why().toStdString();
    ASSERT_TRUE(showing(QStringLiteral("Tare weight has been updated"))) << screen.why().toStdString();
    shot(QStringLiteral("tare-updated"));
    EXPECT_EQ(siteScalar(QStringLiteral("SELECT tare FROM vndrel30_truck WHERE truck_id = 'T200'")).toInt(), 14520);
}

// After T100's card visit with its order (C01 / O-17 / DIESEL / Z1), the card of T300, which
// names no customer, order, material or zone: its one-pass ticket and the customer's file carry
// none (they carried the lists' first rows), and the net is 38,000 less T300's stored tare of
// 12,000: 26,000.
TEST_P(HalvenrowKioskRoad, ACardTruckWithNoOrderAfterOneWithAnOrderGetsNoneOnItsTicketOrInTheFile)
{
    ProbedScreen &screen = computer->screen();
    siteExec(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare, payroll_code, use_stored_tare) "
                            "VALUES ('T300', 'Semi', 'Ridge Transport', 12000, '0033333333', 1)"));
    ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("Unattended Kiosk"), MainWindowTitle()), 60000)) << screen.why().toStdString();
    ASSERT_TRUE(indicator.playWeight(0));
    ASSERT_TRUE(showing(QStringLiteral("Select a Vehicle Type"))) << screen.why().toStdString();
    ASSERT_NO_FATAL_FAILURE(holdCard(40000, "0012345678"));
    ASSERT_TRUE(showing(QStringLiteral("The Ticket is printing"))) << screen.why().toStdString();
    ASSERT_EQ(tickets(QStringLiteral("truck_id = 'T100' AND customer_id = 'C01' AND contract_id = 'O-17' AND zone = 'Z1'")), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return csvFiles().size() == 1; }, 30000)) << csvFiles().join(", ").toStdString();
    const QStringList first = csvFiles();

    ASSERT_TRUE(showing(QStringLiteral("The operation you selected is complete"), 30000)) << screen.why().toStdString();
    ASSERT_TRUE(indicator.playWeight(0));
    ASSERT_TRUE(showing(QStringLiteral("Select a Vehicle Type"))) << screen.why().toStdString();
    ASSERT_NO_FATAL_FAILURE(holdCard(38000, "0033333333"));
    ASSERT_TRUE(showing(QStringLiteral("The Ticket is printing"))) << screen.why().toStdString();
    shot(QStringLiteral("no-order-printing"));
    ASSERT_EQ(tickets(QStringLiteral("truck_id = 'T300'")), 1);
    const int serial = siteScalar(QStringLiteral("SELECT serial_number FROM shipment_ticket WHERE truck_id = 'T300'")).toInt();
    const auto stored = [&](const char *column) {
        return siteScalar(QStringLiteral("SELECT %1 FROM shipment_ticket WHERE serial_number = %2").arg(QLatin1String(column)).arg(serial));
    };
    EXPECT_EQ(stored("parent_serial_number").toInt(), -2);
    for (const auto &[name, pounds] : {std::pair{"gross", 38000}, std::pair{"tare", 12000}, std::pair{"net", 26000}})
        EXPECT_EQ(stored(name).toInt(), pounds) << name;
    for (const char *column : {"customer_id", "contract_id", "item", "material_code", "zone"})
        EXPECT_EQ(stored(column).toString(), QString()) << column;

    // The customer's file of T300's ticket: the stored row, with no customer, order or material.
    ASSERT_TRUE(QTest::qWaitFor([&] { return csvFiles().size() == 2; }, 30000)) << csvFiles().join(", ").toStdString();
    QStringList added = csvFiles();
    for (const QString &file : first)
        added.removeAll(file);
    ASSERT_EQ(added.size(), 1) << csvFiles().join(", ").toStdString();
    QFile csv(QDir(csvFolder).filePath(added.first()));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    ASSERT_GE(lines.size(), 2);
    const QStringList header = csvFields(lines[0]);
    const QStringList values = csvFields(lines[1]);
    ASSERT_EQ(values.size(), header.size()) << lines[1].toStdString();
    const auto column = [&](const char *name) {
        const qsizetype at = header.indexOf(QLatin1String(name));
        EXPECT_GE(at, 0) << name;
        return values.value(int(at));
    };
    EXPECT_EQ(column("serial_number"), QString::number(serial));
    EXPECT_EQ(column("truck_id"), QStringLiteral("T300"));
    for (const char *name : {"customer_id", "contract_id", "item", "zone"})
        EXPECT_EQ(column(name), QString()) << name;
    for (const auto &[name, pounds] : {std::pair{"gross", 38000}, std::pair{"tare", 12000}, std::pair{"net", 26000}})
        EXPECT_EQ(QString(column(name)).remove(QLatin1Char(',')).toDouble(), pounds) << name << ": " << column(name).toStdString();
}

// The table of visits at the second customer's kiosk. T200 weighed in by touch at 14,000 lb (the
// yard's one customer, order, material and zone passed over: C01 / O-17 / DIESEL / Z1). T100's
// card, which prints a one-pass ticket at once, swiped while the kiosk waits for zero (T200 still
// on the scale) is dropped and logged, never taken once the scale reads 0. Back loaded, T200's
// Print page at 0 lb and at -1,500 lb refuses each with its reason and stores nothing; at 36,000
// the weigh-in is completed: gross 36,000, tare 14,000, net 22,000, C01 / O-17 / DIESEL / Z1.
TEST_P(HalvenrowKioskRoad, TheVisitTableWeighsNothingAtOrBelowZeroNorByACardSwipedWhileWaitingForZero)
{
    ProbedScreen &screen = computer->screen();
    ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("Unattended Kiosk"), MainWindowTitle()), 60000)) << screen.why().toStdString();
    const auto toThePrintPage = [&](const char *operation, int pounds) {
        ASSERT_NO_FATAL_FAILURE(toT200sOperationPage());
        ASSERT_TRUE(indicator.playWeight(pounds));
        ASSERT_TRUE(displayShows(QString::number(pounds), 15000, MainWindowTitle())) << "the display showed " << displaySeen.toStdString();
        ASSERT_TRUE(click(named(QLatin1String(operation)))) << screen.why().toStdString();
        ASSERT_TRUE(showing(QStringLiteral("You have made the following selections:"))) << screen.why().toStdString();
    };
    ASSERT_NO_FATAL_FAILURE(toThePrintPage("cxButtonWeighIn", 14000));
    ASSERT_TRUE(click(named(QStringLiteral("dxWizardControl1ButtonFinish")))) << screen.why().toStdString();
    ASSERT_TRUE(showing(QStringLiteral("Your Truck has been Weighed In"))) << screen.why().toStdString();
    const QString openWeighIn = QStringLiteral("truck_id = 'T200' AND parent_serial_number = -1 AND tare = 14000");
    ASSERT_EQ(tickets(openWeighIn), 1);

    ASSERT_NO_FATAL_FAILURE(aCardWhileWaitingForZeroIsDropped("0012345678", QStringLiteral("Waiting for scale to return to zero"),
                                                              QStringLiteral("Select a Vehicle Type"), MainWindowTitle(), 36000, 1));

    ASSERT_NO_FATAL_FAILURE(toThePrintPage("cxButtonWeighOut", 36000));
    ASSERT_NO_FATAL_FAILURE(eachReadingIsRefused(readingsAtOrBelowZero(), MainWindowTitle(), openWeighIn, 1));
    ASSERT_TRUE(indicator.playWeight(36000));
    ASSERT_TRUE(displayShows(QStringLiteral("36000"), 15000, MainWindowTitle())) << "the display showed " << displaySeen.toStdString();
    ASSERT_TRUE(click(named(QStringLiteral("dxWizardControl1ButtonFinish")))) << screen.why().toStdString();
    ASSERT_TRUE(showing(QStringLiteral("The Ticket is printing"))) << screen.why().toStdString();
    EXPECT_EQ(tickets(QStringLiteral("truck_id = 'T200' AND parent_serial_number = -2 AND gross = 36000 AND tare = 14000 AND net = 22000 "
                                     "AND customer_id = 'C01' AND contract_id = 'O-17' AND item = 'DIESEL' AND zone = 'Z1'")),
              1);
    EXPECT_EQ(tickets(QStringLiteral("1 = 1")), 1);
}

// The card reader's cable pulled while the kiosk waits for the truck's card (it said "Ready" with
// the green picture for 45 s): its place says "Not available"; put back, "Ready" again, and T100's
// card prints its one-pass ticket once: 40,000 less its stored tare of 16,000, 24,000.
TEST_P(HalvenrowKioskRoad, TheReaderUnpluggedIsToldAndPluggedInAgainTheNextCardPrints)
{
    ProbedScreen &screen = computer->screen();
    ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("Unattended Kiosk"), MainWindowTitle()), 60000)) << screen.why().toStdString();
    ASSERT_TRUE(indicator.playWeight(0));
    ASSERT_TRUE(showing(QStringLiteral("Select a Vehicle Type"))) << screen.why().toStdString();
    ASSERT_TRUE(indicator.playWeight(40000));
    ASSERT_TRUE(cardReaderReady(MainWindowTitle())) << screen.why().toStdString();

    const auto says = [&](const QString &words, int timeoutMs) {
        return screen.waitFor(Look::containing(words, MainWindowTitle()), timeoutMs).has_value();
    };
    ASSERT_TRUE(says(QStringLiteral("Waiting for user..."), 15000)) << screen.why().toStdString();
    unplugTheCardReader();
    ASSERT_TRUE(screen.waitFor(Look::showing(QStringLiteral("Not available"), MainWindowTitle()), 30000).has_value()) << screen.why().toStdString();
    EXPECT_FALSE(screen.waitFor(Look::showing(QStringLiteral("Ready"), MainWindowTitle()), 500).has_value()) << "Ready beside a reader that is gone";
    // The message area says so, through the vehicle timer's ticks, instead of waiting for a card.
    EXPECT_TRUE(says(QStringLiteral("The card reader is not available."), 15000)) << screen.why().toStdString();
    EXPECT_FALSE(says(QStringLiteral("Waiting for user..."), 6000)) << "the kiosk waits for a card the reader cannot read";
    shot(QStringLiteral("reader-unplugged"));
    EXPECT_EQ(tickets(QStringLiteral("1 = 1")), 0);

    ASSERT_TRUE(plugInTheCardReader());
    ASSERT_TRUE(cardReaderReady(MainWindowTitle())) << screen.why().toStdString();
    EXPECT_TRUE(says(QStringLiteral("Waiting for user..."), 15000)) << screen.why().toStdString();
    EXPECT_FALSE(says(QStringLiteral("The card reader is not available."), 500)) << "the reader's loss is still told";
    reader->writeLine("\\x020012345678\\r\\n");
    ASSERT_TRUE(showing(QStringLiteral("The Ticket is printing"))) << screen.why().toStdString();
    EXPECT_EQ(tickets(QStringLiteral("1 = 1")), 1);
    EXPECT_EQ(tickets(QStringLiteral("truck_id = 'T100' AND parent_serial_number = -2 AND gross = 40000 AND tare = 16000 AND net = 24000")), 1);
}

// The kiosk computer's shortcut starts the program with "--tile kiosk": it connects, showing the
// operator's "Connected to" notice, and the station opens full screen at once. The notice leaves
// the screen as the station comes up over it, and is in the station's process log instead. On
// each engine, whose notice words differ.
using HalvenrowKioskStartedFullScreen = HalvenrowKioskRoad;

TEST_P(HalvenrowKioskStartedFullScreen, TheConnectNoticeLeavesTheStationForTheProcessLog)
{
    computer->stop();
    computer->setArguments({QStringLiteral("--cardreader-name"), QStringLiteral("Gate"), QStringLiteral("--tile"), QStringLiteral("kiosk")});
    ASSERT_TRUE(computer->start()) << computer->error().toStdString();
    ASSERT_TRUE(indicator.playWeight(0));
    ASSERT_TRUE(showing(QStringLiteral("Select a Vehicle Type"), 60000)) << computer->screen().why().toStdString();
    ASSERT_NO_FATAL_FAILURE(theConnectNoticeIsLoggedNotShown(MainWindowTitle()));
    shot(QStringLiteral("started-full-screen"));
}

INSTANTIATE_TEST_SUITE_P(Engines, HalvenrowKioskStartedFullScreen, testing::Values(KioskEngine::SQLite, KioskEngine::PostgreSQL, KioskEngine::MariaDB),
                         KioskEngineName);

// The yard on a PostgreSQL server of the road's own, which it stops for ten seconds.
using HalvenrowKioskThroughAnOutage = OnAServerOfItsOwn<HalvenrowKioskRoad>;

// T200 weighs in by touch at 14,000 lb: on its Print page the server stops and the driver taps
// Finish. Nothing is stored, and the kiosk says so in its message area with no alert over its
// buttons; ten seconds later the server is back, the kiosk tells the driver to weigh again and
// waits for zero. Weighed in again, one weigh-in is stored, tare 14,000.
TEST_P(HalvenrowKioskThroughAnOutage, AWeighInDuringAnOutageStoresNothingSaysSoAndTheTruckWeighsInOnceAfterIt)
{
    ProbedScreen &screen = computer->screen();
    ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("Unattended Kiosk"), MainWindowTitle()), 60000)) << screen.why().toStdString();
    const auto toThePrintPage = [&] {
        ASSERT_NO_FATAL_FAILURE(toT200sOperationPage());
        ASSERT_TRUE(indicator.playWeight(14000));
        ASSERT_TRUE(displayShows(QStringLiteral("14000"), 15000, MainWindowTitle())) << "the display showed " << displaySeen.toStdString();
        ASSERT_TRUE(click(named(QStringLiteral("cxButtonWeighIn")))) << screen.why().toStdString();
        ASSERT_TRUE(showing(QStringLiteral("You have made the following selections:"))) << screen.why().toStdString();
    };
    ASSERT_NO_FATAL_FAILURE(toThePrintPage());
    ASSERT_NO_FATAL_FAILURE(throughAnOutageToTheZeroPage(QStringLiteral("Waiting for scale to return to zero"), MainWindowTitle()));
    EXPECT_EQ(tickets(QStringLiteral("1 = 1")), 0) << "a ticket was stored during the outage";

    // The truck moves off and weighs in again: once.
    ASSERT_NO_FATAL_FAILURE(toThePrintPage());
    EXPECT_FALSE(told(QStringLiteral("not stored"), 0, MainWindowTitle())) << "the notice stays into the next visit";
    ASSERT_TRUE(click(named(QStringLiteral("dxWizardControl1ButtonFinish")))) << screen.why().toStdString();
    ASSERT_TRUE(showing(QStringLiteral("Your Truck has been Weighed In"))) << screen.why().toStdString();
    EXPECT_EQ(tickets(QStringLiteral("truck_id = 'T200' AND parent_serial_number = -1 AND tare = 14000")), 1);
    EXPECT_EQ(tickets(QStringLiteral("1 = 1")), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, HalvenrowKioskThroughAnOutage, testing::Values(KioskEngine::PostgreSQL), KioskEngineName);

INSTANTIATE_TEST_SUITE_P(Engines, HalvenrowKioskRoad, testing::Values(KioskEngine::SQLite, KioskEngine::PostgreSQL), KioskEngineName);

} // namespace
