#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>

#include "Database/DMDatabase.h"
#include "EndToEnd/Harness/FirstStart.h"
#include "KioskRoad.h"
#include "Cameras/Data/DMRVMedia.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "EndToEnd/Site/SiteSetup.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/Fakes/CameraSimulator.h"

namespace {

// A scale house's unattended terminal on its first day: the embedded database with two vehicle
// types and three trucks of one carrier, an indicator on a pseudo-terminal that the scale
// settings name, and the built program on its own X server, worked through X as a driver does.
class UnattendedKioskRoad : public KioskRoad {
protected:
    UnattendedKioskRoad() : KioskRoad(QStringLiteral("unattended"), QStringLiteral("Kiosk_Printer")) {}

    void setUpTheYard() override
    {
        // The traffic light's I/O module, whose lamps the simulator prints as "OUTPUTS 0x.." lines.
        ASSERT_NO_FATAL_FAILURE(startTheLightModule());
        // The scale reads a name that stays when the indicator is unplugged and plugged in again.
        ASSERT_TRUE(indicator.start(5000, scaleLink())) << indicator.error().toStdString();
        PointTheScaleAt(indicator.device());
        const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        if (test.find("UnattendedMode") != std::string::npos)
            startInUnattendedMode();
        const bool weighs = test.find("Weighs") != std::string::npos;
        QStringList arguments;
        if (test.find("AtOrBelowZero") != std::string::npos)
            ReadNegativeWeights();
        if (weighs) {
            ASSERT_NO_FATAL_FAILURE(prepareTheWeighing());
            arguments = {QStringLiteral("--cardreader-name"), QStringLiteral("Gate")};
        }
        ASSERT_NO_FATAL_FAILURE(startTheProgram(QStringLiteral("kiosk"), arguments));
        if (roadNamed("NoOrder")) {
            ASSERT_NO_FATAL_FAILURE(openTheOrderEditorOnce());
        }
        ASSERT_NO_FATAL_FAILURE(seedYard());
    }

    // Written as another computer would, through the database's own triggers.
    void seedYard()
    {
        const QStringList rows = {
            QStringLiteral("INSERT INTO vndrel30_vehicle_type (type, description) VALUES ('Tandem', 'Tandem dump')"),
            QStringLiteral("INSERT INTO vndrel30_vehicle_type (type, description) VALUES ('Semi', 'Semi trailer')"),
            QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES ('T-101', 'Tandem', 'Granite Haulers', 15000)"),
            QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare, use_stored_tare) VALUES ('T-102', 'Tandem', 'Granite Haulers', 15000, 1)"),
            QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES ('T-103', 'Tandem', 'Granite Haulers', 15000)"),
            QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES ('S-201', 'Semi', 'Ridge Transport', 16500)"),
        };
        ASSERT_NO_FATAL_FAILURE(siteExec(rows));
    }

    QString scaleLink() const { return home.filePath(QStringLiteral("ttyScale")); }

    // What a weighing needs that the first start does not make: the terminal in its own window
    // with Weigh In, a card reader (a simulator sending each card once), the scale's camera (a
    // simulator serving snapshots on loopback) and a print queue.
    void prepareTheWeighing()
    {
        {
            TWeighOutSettings settings;
            settings.UnattendedNewWindow = true;
            settings.IPCameraCaptureEnabled = true;
            settings.SetAllowInOut(true);
            settings.Save();
        }
        camera = std::make_unique<CameraSimulator>(QStringList{QStringLiteral("--http-listen"), QStringLiteral("0"), QStringLiteral("--colour"),
                                                               QStringLiteral("#20c020"), QStringLiteral("--label"), QStringLiteral("Scale 1")});
        ASSERT_TRUE(camera->running()) << camera->errors().toStdString();
        {
            TDMRVMedia rows;
            Data::Dataset *cameras = rows.QueryIPCameraGeneral;
            cameras->append();
            cameras->edit();
            cameras->fieldByName(QStringLiteral("device_type"))->setAsInteger(5);
            cameras->fieldByName(QStringLiteral("url"))->setAsString(camera->httpUrl());
            cameras->fieldByName(QStringLiteral("enabled"))->setAsInteger(1);
            cameras->post();
        }
        ASSERT_NO_FATAL_FAILURE(startTheCardReader());
        ASSERT_NO_FATAL_FAILURE(startThePrintQueue());
    }

    // The site's own settings, written before the program starts.
    static void startInUnattendedMode()
    {
        TWeighOutSettings settings;
        settings.DetectVehiclePosition = 1;
        settings.Save();
    }

    // The snapshots stored with a ticket, each a picture mostly of the camera's green.
    QList<QImage> snapshotsOf(const QString &truck)
    {
        const int serial = siteScalar(QStringLiteral("SELECT MAX(serial_number) FROM shipment_ticket WHERE truck_id = '%1'").arg(truck)).toInt();
        const int count = siteScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket_attachment WHERE serial_number = %1").arg(serial)).toInt();
        QList<QImage> pictures;
        for (int row = 0; row < count; ++row) {
            const QByteArray bytes = siteScalar(QStringLiteral("SELECT attachment_data FROM shipment_ticket_attachment WHERE serial_number = %1 "
                                                               "ORDER BY row_id LIMIT 1 OFFSET %2")
                                                    .arg(serial)
                                                    .arg(row))
                                         .toByteArray();
            pictures << QImage::fromData(bytes, "JPEG");
        }
        return pictures;
    }
    static bool cameraGreen(const QImage &picture)
    {
        if (picture.isNull())
            return false;
        const QColor colour = picture.pixelColor(picture.width() / 2, 4);
        return colour.green() > 150 && colour.red() < 100 && colour.blue() < 100;
    }
    // From the tile to the terminal's first page in its own window at 0 lb, full screen.
    void openTheTerminalAtZero()
    {
        ProbedScreen &screen = computer->screen();
        ASSERT_TRUE(indicator.playWeight(0));
        ASSERT_TRUE(screen.click(Look::showing(Kiosk, MainWindowTitle()), 60000)) << screen.why().toStdString();
        ASSERT_TRUE(screen.waitForWindow(QStringLiteral("^Unattended Kiosk$"), 15000)) << screen.why().toStdString();
        ASSERT_TRUE(pageShown(QStringLiteral("Select a Vehicle Type"))) << screen.why().toStdString();
        // The window faces the drivers full screen (as the program starts again, it comes back so).
        const auto fullScreen = [&] {
            const auto window = screen.waitForWindow(QStringLiteral("^Unattended Kiosk$"), 5000);
            return window && window->rect.width() >= 1366;
        };
        if (!fullScreen()) {
            ASSERT_TRUE(screen.keyIn(QStringLiteral("^Unattended Kiosk$"), QStringLiteral("F11")));
        }
        ASSERT_TRUE(QTest::qWaitFor(fullScreen, 10000)) << screen.shownWindows().toStdString();
    }
    // A touch weigh-in of the truck at that weight, to its "Weighed In" words.
    void weighInByTouch(const QString &truck, int pounds)
    {
        ProbedScreen &screen = computer->screen();
        ASSERT_NO_FATAL_FAILURE(chooseOperation(truck, QStringLiteral("Tandem"), QStringLiteral("Weigh In"),
                                                QStringLiteral("Tap the Finish button to print a ticket")));
        ASSERT_TRUE(indicator.playWeight(pounds));
        ASSERT_TRUE(displayShows(QString::number(pounds))) << "the display showed " << displaySeen.toStdString();
        print();
        ASSERT_TRUE(screen.waitFor(Look::containing(QStringLiteral("Your Truck has been Weighed In."), Kiosk), 30000).has_value()) << screen.why().toStdString();
    }
    // The touch weigh-out of the truck to its Print page, the scale at that weight.
    void toWeighOutPrint(const QString &truck, int pounds)
    {
        ASSERT_NO_FATAL_FAILURE(chooseWeighOut(truck));
        ASSERT_TRUE(indicator.playWeight(pounds));
        ASSERT_TRUE(displayShows(QString::number(pounds))) << "the display showed " << displaySeen.toStdString();
    }
    int tickets(const QString &where) { return siteScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE %1").arg(where)).toInt(); }

    std::unique_ptr<CameraSimulator> camera;
};

TEST_P(UnattendedKioskRoad, TheScaleAtZeroLetsADriverChooseHisTruckAndTheStaffChordsAct)
{
    ProbedScreen &screen = computer->screen();
    ASSERT_TRUE(screen.click(Look::showing(Kiosk, MainWindowTitle()))) << screen.why().toStdString();
    ASSERT_TRUE(pageShown(QStringLiteral("Waiting for scale to return to zero, please move off scale..."))) << screen.why().toStdString();
    shot(QStringLiteral("zero"));
    // Waiting for zero, the green lamp flashes.
    const QStringList flashing = outputsWithin(3500);
    EXPECT_TRUE(flashing.contains("OUTPUTS 0x04") && flashing.contains("OUTPUTS 0x00")) << flashing.join(", ").toStdString();
    // The operator ends the wait by hand while the scale still shows a load.
    ASSERT_TRUE(screen.keyIn(Kiosk, QStringLiteral("ctrl+alt+z")));
    ASSERT_TRUE(pageShown(QStringLiteral("Select a Vehicle Type"))) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonCancel"), Kiosk)));
    ASSERT_TRUE(screen.answerBox(QStringLiteral("Warning"), QStringLiteral("Yes")).has_value()) << screen.why().toStdString();
    ASSERT_TRUE(pageShown(QStringLiteral("Waiting for scale to return to zero, please move off scale...")));

    // The truck drives off and the next one comes: weight 0 ends the wait.
    ASSERT_TRUE(indicator.playWeight(0));
    ASSERT_TRUE(pageShown(QStringLiteral("Select a Vehicle Type"))) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::containing(QStringLiteral("Vehicle Type: Tandem"), Kiosk))) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonNext"), Kiosk)));
    // The driver has begun: red alone.
    const QStringList begun = outputsWithin(1500);
    ASSERT_FALSE(begun.isEmpty());
    EXPECT_EQ(begun.last(), "OUTPUTS 0x01") << begun.join(", ").toStdString();
    // One carrier drives tandems: its page is passed over.
    ASSERT_TRUE(pageShown(QStringLiteral("Select a Truck"))) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::containing(QStringLiteral("Truck ID: T-102"), Kiosk)).has_value());
    shot(QStringLiteral("truck-carousel"));
    ASSERT_TRUE(screen.click(Look::containing(QStringLiteral("Truck ID: T-102"), Kiosk))) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonNext"), Kiosk)));
    ASSERT_TRUE(pageShown(QStringLiteral("Select an Operation"))) << screen.why().toStdString();
    EXPECT_TRUE(screen.waitFor(Look::showing(QStringLiteral("Weigh Out"), Kiosk)).has_value());
    shot(QStringLiteral("operation"));

    ASSERT_TRUE(screen.keyIn(Kiosk, QStringLiteral("ctrl+alt+l")));
    EXPECT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxGridLogDBTableView1"), Kiosk)).has_value()) << screen.why().toStdString();
    shot(QStringLiteral("process-log"));
}

// "Start in Unattended mode" with full screen on keeps the driver on the terminal: the page's
// back arrow does not lead to the start screen.
TEST_P(UnattendedKioskRoad, InUnattendedModeAndFullScreenTheTerminalCannotBeLeft)
{
    ProbedScreen &screen = computer->screen();
    ASSERT_TRUE(screen.click(Look::showing(Kiosk, MainWindowTitle()))) << screen.why().toStdString();
    ASSERT_TRUE(pageShown(QStringLiteral("Waiting for scale to return to zero, please move off scale..."))) << screen.why().toStdString();
    ASSERT_TRUE(screen.keyIn(Kiosk, QStringLiteral("F11")));
    QTest::qWait(800);
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("BackButton"), Kiosk))) << screen.why().toStdString();
    QTest::qWait(800);
    EXPECT_TRUE(pageShown(QStringLiteral("Waiting for scale to return to zero, please move off scale..."), 2000)) << "the terminal stays";
    EXPECT_TRUE(screen.waitFor(Look::named(QStringLiteral("dxWizardControl1"), Kiosk), 2000).has_value());
    shot(QStringLiteral("kiosk-lock"));
}

// The settings window offers the terminal's page under Ticket Printing.
TEST_P(UnattendedKioskRoad, TheSettingsWindowShowsTheKioskPage)
{
    ProbedScreen &screen = computer->screen();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxTileControl1ItemSettings"), MainWindowTitle()), 30000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxNavBar1GroupWeighHeader"), MainWindowTitle()))) << screen.why().toStdString();
    ASSERT_TRUE(screen.clickNavLink(QStringLiteral("dxNavBar1GroupWeigh_dxNavBar1ItemUnattended"), MainWindowTitle())) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxTrackBarMinimumWeight"), MainWindowTitle()))) << screen.why().toStdString();
    EXPECT_TRUE(screen.waitFor(Look::showing(QStringLiteral("Carousel Properties"), MainWindowTitle())).has_value()) << screen.why().toStdString();
    shot(QStringLiteral("settings-page"));
}

// A truck weighs in and out at the terminal in its own window: identified by its card, printed
// on the queue with a PDF each time.
TEST_P(UnattendedKioskRoad, ACardTruckWeighsInAndOutInTheTerminalsOwnWindow)
{
    ProbedScreen &screen = computer->screen();
    const QString pdfFolder = QDir(home.path()).filePath(QStringLiteral("kiosk-pdf"));
    siteExec(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare, payroll_code, use_stored_tare) "
                            "VALUES ('T100', 'Semi', 'Ridge Transport', 16000, '0012345678', 0)"));
    siteExec(QStringLiteral("DELETE FROM vndrel30_ticket_number_printer"));
    siteExec(QStringLiteral("INSERT INTO vndrel30_ticket_number_printer (table_name, printer_name, description, enabled, report_path, "
                            "report_file_name, pdf_write, pdf_folder, pdf_folder_include, ticket_operation, num_of_pages, machine_id) "
                            "VALUES ('shipment_ticket', '%1', 'Kiosk', 1, '', '%2', 1, '%3', 0, 3, 1, '%4')")
                 .arg(Queue, QDir(TDMFolderUtils().GetDataFolder()).filePath(QStringLiteral("Report/default_ticket-2025.fr3")), pdfFolder,
                      TDMDatabase::GetMachineID()));
    // The site's printer is set up: the program reads this computer's printer rows as it starts.
    computer->stop();
    ASSERT_TRUE(computer->start()) << computer->error().toStdString();
    ASSERT_TRUE(indicator.playWeight(0));
    ASSERT_TRUE(screen.click(Look::showing(Kiosk, MainWindowTitle()), 60000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitForWindow(QStringLiteral("^Unattended Kiosk$"), 15000)) << screen.why().toStdString();
    // The schema passes of the terminal's first start tell the driver nothing.
    EXPECT_FALSE(screen.waitFor(Look::containing(QStringLiteral("Updating the database"), QString()), 2000).has_value()) << "a schema notice is shown";
    ASSERT_TRUE(pageShown(QStringLiteral("Select a Vehicle Type"))) << screen.why().toStdString();
    // The window faces the drivers full screen.
    ASSERT_TRUE(screen.keyIn(QStringLiteral("^Unattended Kiosk$"), QStringLiteral("F11")));
    QTest::qWait(800);
    ASSERT_TRUE(indicator.playWeight(14000));
    shot(QStringLiteral("window-vehicle-type"));
    // The reader opens at the vehicle timer's tick once the truck stands on the scale; the
    // green lamp waves the truck on meanwhile.
    const QStringList waiting = outputsWithin(6000);
    ASSERT_FALSE(waiting.isEmpty());
    EXPECT_EQ(waiting.last(), "OUTPUTS 0x04") << waiting.join(", ").toStdString();
    ASSERT_TRUE(cardReaderReady()) << screen.why().toStdString();
    reader->writeLine("\\x020012345678\\r\\n");
    ASSERT_TRUE(pageShown(QStringLiteral("Select an Operation"))) << screen.why().toStdString();
    shot(QStringLiteral("window-card-operation"));
    // The card is read: red, the truck stays put while it weighs.
    const QStringList identified = outputsWithin(1500);
    ASSERT_FALSE(identified.isEmpty()) << "no lamp changed at the card";
    EXPECT_EQ(identified.last(), "OUTPUTS 0x01") << identified.join(", ").toStdString();
    ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("Weigh In"), Kiosk))) << screen.why().toStdString();
    ASSERT_TRUE(pageShown(QStringLiteral("Tap the Finish button to print a ticket"))) << screen.why().toStdString();
    EXPECT_TRUE(screen.waitFor(Look::showing(QStringLiteral("T100"), Kiosk)).has_value()) << "the card's truck is the one chosen";
    shot(QStringLiteral("window-print"));
    QElapsedTimer tapToPdf;
    tapToPdf.start();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonFinish"), Kiosk)));
    const auto pdfs = [&] { return QDir(pdfFolder).entryList({QStringLiteral("*.pdf")}, QDir::Files); };
    const bool written = QTest::qWaitFor([&] { return !pdfs().isEmpty(); }, 30000);
    if (!written)
        shot(QStringLiteral("window-no-pdf"));
    ASSERT_TRUE(written) << "no PDF of the weigh-in; tickets "
                         << siteScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")).toInt() << "; printer rows "
                         << siteScalar(QStringLiteral("SELECT COUNT(*) || ' ' || MIN(machine_id) FROM vndrel30_ticket_number_printer")).toString().toStdString()
                         << " (this computer " << TDMDatabase::GetMachineID().toStdString() << "); jobs " << cups->completedJobs(Queue);
    std::cout << "[ FIGURE   ] kiosk Print tap to PDF file: " << tapToPdf.elapsed() << " ms" << std::endl;
    ASSERT_TRUE(screen.waitFor(Look::containing(QStringLiteral("Your Truck has been Weighed In."), Kiosk)).has_value()) << screen.why().toStdString();
    shot(QStringLiteral("window-weighed-in"));
    EXPECT_EQ(siteScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE truck_id = 'T100' AND parent_serial_number = -1 AND tare = 14000")).toInt(), 1);
    // The camera's snapshot of the weigh-in is stored with the ticket.
    const QList<QImage> weighInShots = snapshotsOf(QStringLiteral("T100"));
    ASSERT_EQ(weighInShots.size(), 1);
    EXPECT_TRUE(cameraGreen(weighInShots.first()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return cups->completedJobs(Queue) >= 1; }, 60000)) << "no print job";

    // Back at the Zero page the green lamp flashes until the scale is at 0.
    ASSERT_TRUE(pageShown(QStringLiteral("Waiting for scale to return to zero, please move off scale..."), 30000)) << screen.why().toStdString();
    const QStringList flashing = outputsWithin(3500);
    EXPECT_TRUE(flashing.contains("OUTPUTS 0x04") && flashing.contains("OUTPUTS 0x00")) << flashing.join(", ").toStdString();
    ASSERT_TRUE(indicator.playWeight(0));
    ASSERT_TRUE(pageShown(QStringLiteral("Select a Vehicle Type"))) << screen.why().toStdString();
    ASSERT_TRUE(indicator.playWeight(36000));
    ASSERT_TRUE(cardReaderReady()) << screen.why().toStdString();
    reader->writeLine("\\x020012345678\\r\\n");
    ASSERT_TRUE(pageShown(QStringLiteral("Select an Operation"))) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("Weigh Out"), Kiosk))) << screen.why().toStdString();
    ASSERT_TRUE(pageShown(QStringLiteral("Tap the Print button to print a ticket"))) << screen.why().toStdString();
    // The truck still rocks as the driver taps Print: nothing is stored until the scale settles,
    // and a frame damaged on the line on the way is no weight either.
    ASSERT_TRUE(indicator.playWeight(36020, true));
    ASSERT_TRUE(displayShows(QStringLiteral("36020"))) << "the display showed " << displaySeen.toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonFinish"), Kiosk)));
    ASSERT_TRUE(screen.waitFor(Look::containing(QStringLiteral("Waiting for the scale to settle"), Kiosk)).has_value()) << screen.why().toStdString();
    shot(QStringLiteral("window-settling"));
    ASSERT_TRUE(indicator.playText(QStringLiteral("\\x02   36O00lbG\\r")));
    QTest::qWait(300);
    EXPECT_EQ(siteScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE parent_serial_number = -2")).toInt(), 0)
        << "a weighing was stored from a moving or a damaged frame";
    ASSERT_TRUE(indicator.playWeight(36000));
    ASSERT_TRUE(screen.waitFor(Look::containing(QStringLiteral("Your Ticket has been printed."), Kiosk)).has_value()) << screen.why().toStdString();
    shot(QStringLiteral("window-printed"));
    EXPECT_EQ(siteScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE truck_id = 'T100' AND gross = 36000 AND tare = 14000 "
                                        "AND parent_serial_number = -2")).toInt(),
              1);
    EXPECT_EQ(siteScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")).toInt(), 1);
    // The weigh-out adds its own snapshot to the ticket's.
    const QList<QImage> ticketShots = snapshotsOf(QStringLiteral("T100"));
    EXPECT_EQ(ticketShots.size(), 2);
    for (const QImage &picture : ticketShots)
        EXPECT_TRUE(cameraGreen(picture));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pdfs().size() >= 1 && cups->completedJobs(Queue) >= 2; }, 60000))
        << cups->completedJobs(Queue) << " jobs";
}

// A card the yard never issued leaves the driver where he was and says so in the process log;
// the indicator unplugged on the Print page is told there, stores nothing, and once it is
// plugged in again the truck weighs in once.
TEST_P(UnattendedKioskRoad, AnUnknownCardIsRefusedAndAnUnpluggedIndicatorWeighsNothing)
{
    ProbedScreen &screen = computer->screen();
    ASSERT_TRUE(indicator.playWeight(0));
    ASSERT_TRUE(screen.click(Look::showing(Kiosk, MainWindowTitle()), 60000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitForWindow(QStringLiteral("^Unattended Kiosk$"), 15000)) << screen.why().toStdString();
    ASSERT_TRUE(pageShown(QStringLiteral("Select a Vehicle Type"))) << screen.why().toStdString();
    ASSERT_TRUE(screen.keyIn(QStringLiteral("^Unattended Kiosk$"), QStringLiteral("F11")));
    ASSERT_TRUE(indicator.playWeight(14000));
    ASSERT_TRUE(cardReaderReady()) << screen.why().toStdString();
    reader->writeLine("\\x020099999999\\r\\n");
    // The refusal is logged once the card is read; the wizard must not have moved by then.
    ASSERT_TRUE(screen.keyIn(QStringLiteral("^Unattended Kiosk$"), QStringLiteral("ctrl+alt+l")));
    EXPECT_TRUE(processLogShows(QStringLiteral("Card Not Found|0099999999"))) << "the refusal is not in the process log:\n"
                                                                                 << logRows.join(QLatin1Char('\n')).toStdString();
    shot(QStringLiteral("unknown-card"));
    ASSERT_TRUE(screen.keyIn(QStringLiteral("^Unattended Kiosk$"), QStringLiteral("ctrl+alt+l")));
    EXPECT_TRUE(pageShown(QStringLiteral("Select a Vehicle Type"), 1000)) << "the unknown card moved the wizard";
    EXPECT_FALSE(pageShown(QStringLiteral("Select an Operation"), 500));

    // The driver goes on by touch.
    ASSERT_TRUE(screen.click(Look::containing(QStringLiteral("Vehicle Type: Tandem"), Kiosk))) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonNext"), Kiosk)));
    ASSERT_TRUE(pageShown(QStringLiteral("Select a Truck"))) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::containing(QStringLiteral("Truck ID: T-102"), Kiosk))) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonNext"), Kiosk)));
    ASSERT_TRUE(pageShown(QStringLiteral("Select an Operation"))) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("Weigh In"), Kiosk))) << screen.why().toStdString();
    ASSERT_TRUE(pageShown(QStringLiteral("Tap the Finish button to print a ticket"))) << screen.why().toStdString();

    // Unplugged: the weight display goes blank and Print is refused with the terminal's words.
    indicator.stop();
    EXPECT_TRUE(displayShows(QString(), 15000)) << "the display showed " << displaySeen.toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonFinish"), Kiosk)));
    EXPECT_TRUE(screen.waitFor(Look::containing(QStringLiteral("The scale is not sending a weight."), Kiosk)).has_value()) << screen.why().toStdString();
    shot(QStringLiteral("unplugged"));
    QTest::qWait(1000);
    EXPECT_EQ(siteScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")).toInt(), 0) << "a ticket without a weight was stored";

    // Plugged in again: the scale opens its line anew, and Print weighs the truck in once.
    ASSERT_TRUE(indicator.start(14000, scaleLink())) << indicator.error().toStdString();
    EXPECT_TRUE(displayShows(QStringLiteral("14000"), 20000)) << "the display showed " << displaySeen.toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonFinish"), Kiosk)));
    ASSERT_TRUE(screen.waitFor(Look::containing(QStringLiteral("Your Truck has been Weighed In."), Kiosk), 30000).has_value()) << screen.why().toStdString();
    shot(QStringLiteral("plugged-in-again"));
    EXPECT_EQ(siteScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")).toInt(), 1);
    EXPECT_EQ(siteScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE truck_id = 'T-102' AND tare = 14000 AND parent_serial_number = -1")).toInt(), 1);
}

// The table of visits at the reference terminal. T100 weighed in by its card at 41,050 lb. A
// card swiped while the terminal waits for the scale to return to zero is dropped and logged,
// never taken once the scale reads 0; the weigh-out at 0 lb and at -1,500 lb stores nothing and
// says why; at 44,000 lb the weigh-in is completed: gross 44,000, tare 41,050, net 2,950, no
// customer, order or material.
TEST_P(UnattendedKioskRoad, TheVisitTableWeighsNothingAtOrBelowZeroNorByACardSwipedWhileWaitingForZero)
{
    ProbedScreen &screen = computer->screen();
    siteExec(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare, payroll_code, use_stored_tare) "
                            "VALUES ('T100', 'Semi', 'Ridge Transport', 16000, '0012345678', 0)"));
    ASSERT_TRUE(indicator.playWeight(0));
    ASSERT_TRUE(screen.click(Look::showing(Kiosk, MainWindowTitle()), 60000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitForWindow(QStringLiteral("^Unattended Kiosk$"), 15000)) << screen.why().toStdString();
    ASSERT_TRUE(pageShown(QStringLiteral("Select a Vehicle Type"))) << screen.why().toStdString();
    ASSERT_TRUE(screen.keyIn(QStringLiteral("^Unattended Kiosk$"), QStringLiteral("F11")));
    ASSERT_TRUE(indicator.playWeight(41050));
    ASSERT_TRUE(cardReaderReady()) << screen.why().toStdString();
    reader->writeLine("\\x020012345678\\r\\n");
    ASSERT_TRUE(pageShown(QStringLiteral("Select an Operation"))) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("Weigh In"), Kiosk))) << screen.why().toStdString();
    ASSERT_TRUE(pageShown(QStringLiteral("Tap the Finish button to print a ticket"))) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonFinish"), Kiosk)));
    ASSERT_TRUE(screen.waitFor(Look::containing(QStringLiteral("Your Truck has been Weighed In."), Kiosk), 30000).has_value()) << screen.why().toStdString();
    const QString openWeighIn = QStringLiteral("truck_id = 'T100' AND parent_serial_number = -1 AND tare = 41050");
    ASSERT_EQ(storedTickets(openWeighIn), 1);

    ASSERT_NO_FATAL_FAILURE(aCardWhileWaitingForZeroIsDropped("0012345678", QStringLiteral("Waiting for scale to return to zero, please move off scale..."),
                                                              QStringLiteral("Select a Vehicle Type"), Kiosk, 44000, 1));

    // The driver weighs out by touch; the weight at or below zero is refused with its reason.
    ASSERT_NO_FATAL_FAILURE(chooseWeighOut(QStringLiteral("T100"), QStringLiteral("Semi")));
    ASSERT_NO_FATAL_FAILURE(eachReadingIsRefused(readingsAtOrBelowZero(), Kiosk, openWeighIn, 1));
    ASSERT_TRUE(indicator.playWeight(44000));
    ASSERT_TRUE(displayShows(QStringLiteral("44000"))) << "the display showed " << displaySeen.toStdString();
    print();
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedTickets(QStringLiteral("parent_serial_number = -2")) == 1; }, 30000)) << screen.why().toStdString();
    EXPECT_EQ(storedTickets(QStringLiteral("truck_id = 'T100' AND gross = 44000 AND tare = 41050 AND net = 2950 AND parent_serial_number = -2 "
                                           "AND COALESCE(customer_id, '') = '' AND COALESCE(contract_id, '') = '' AND COALESCE(item, '') = ''")),
              1);
    EXPECT_EQ(storedTickets(), 1);
}

// After T100's card visit with its order (C01 / O-17 / DIESEL / Z1 on its record; a truck with a
// stored tare and no open weigh-in is weighed in at once: 40,000), the card of T300, whose record
// names no customer, order, material or zone: its weigh-in at 38,000 carries none of T100's
// choices nor the lists' first rows, nor does its completion by its next card at 50,000:
// gross 50,000, tare 38,000, net 12,000.
TEST_P(UnattendedKioskRoad, ACardTruckWithNoOrderAfterOneWithAnOrderWeighsWithNone)
{
    ProbedScreen &screen = computer->screen();
    QStringList rows = customerC01WithOrderO17();
    rows << QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare, payroll_code, use_stored_tare, customer_id, "
                           "contract_id, contract_item, zone) VALUES ('T100', 'Semi', 'ACME', 16000, '0012345678', 1, 'C01', 'O-17', 'DIESEL', 'Z1')")
         << QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare, payroll_code, use_stored_tare) "
                           "VALUES ('T300', 'Semi', 'Ridge Transport', 12000, '0033333333', 1)");
    ASSERT_NO_FATAL_FAILURE(siteExec(rows));
    ASSERT_NO_FATAL_FAILURE(openTheTerminalAtZero());
    // What the truck's ticket holds, for a failure's message.
    const auto rowOf = [&](const char *truck) {
        QStringList values;
        for (const char *column : {"gross", "tare", "net", "parent_serial_number", "customer_id", "contract_id", "item", "material_code", "zone"})
            values << QString::fromLatin1(column) + "=" +
                          siteScalar(QStringLiteral("SELECT %1 FROM shipment_ticket WHERE truck_id = '%2'").arg(QLatin1String(column), QLatin1String(truck))).toString();
        return values.join(QLatin1Char(' ')).toStdString();
    };
    const auto cardAt = [&](int pounds, const QByteArray &card) {
        ASSERT_TRUE(indicator.playWeight(pounds));
        ASSERT_TRUE(cardReaderReady()) << screen.why().toStdString();
        reader->writeLine("\\x02" + card + "\\r\\n");
        // Weighed in at once: the terminal goes on to wait for the truck to move off.
        ASSERT_TRUE(pageShown(QStringLiteral("Waiting for scale to return to zero, please move off scale..."), 30000)) << screen.why().toStdString();
    };
    ASSERT_NO_FATAL_FAILURE(cardAt(40000, "0012345678"));
    ASSERT_EQ(storedTickets(QStringLiteral("truck_id = 'T100' AND tare = 40000 AND parent_serial_number = -1 "
                                           "AND customer_id = 'C01' AND contract_id = 'O-17' AND item = 'DIESEL' AND zone = 'Z1'")),
              1)
        << rowOf("T100");

    ASSERT_TRUE(indicator.playWeight(0));
    ASSERT_TRUE(pageShown(QStringLiteral("Select a Vehicle Type"))) << screen.why().toStdString();
    ASSERT_NO_FATAL_FAILURE(cardAt(38000, "0033333333"));
    shot(QStringLiteral("no-order-weighed-in"));
    ASSERT_EQ(storedTickets(QStringLiteral("truck_id = 'T300'")), 1);
    EXPECT_EQ(storedTickets(QStringLiteral("truck_id = 'T300' AND tare = 38000 AND parent_serial_number = -1 "
                                           "AND COALESCE(customer_id, '') = '' AND COALESCE(contract_id, '') = '' AND COALESCE(item, '') = '' "
                                           "AND COALESCE(material_code, '') = '' AND COALESCE(zone, '') = ''")),
              1)
        << "T300's weigh-in took a customer, order, material or zone: " << rowOf("T300");

    ASSERT_TRUE(indicator.playWeight(0));
    ASSERT_TRUE(pageShown(QStringLiteral("Select a Vehicle Type"))) << screen.why().toStdString();
    ASSERT_NO_FATAL_FAILURE(cardAt(50000, "0033333333"));
    EXPECT_EQ(storedTickets(QStringLiteral("truck_id = 'T300' AND gross = 50000 AND tare = 38000 AND net = 12000 AND parent_serial_number = -2 "
                                           "AND COALESCE(customer_id, '') = '' AND COALESCE(contract_id, '') = '' AND COALESCE(item, '') = '' "
                                           "AND COALESCE(material_code, '') = '' AND COALESCE(zone, '') = ''")),
              1)
        << "T300's completion: " << rowOf("T300");
    EXPECT_EQ(storedTickets(QStringLiteral("truck_id = 'T100' AND parent_serial_number = -1")), 1) << "T100's weigh-in was taken";
    EXPECT_EQ(storedTickets(), 2);
}

// The card reader's cable pulled while the terminal waits for the truck's card: its place at the
// top says "Not available" and the process log has the line; put back, the place says "Ready"
// again and the next card is read: T-102 weighs in at 14,000 lb (one open ticket, tare 14,000).
TEST_P(UnattendedKioskRoad, TheReaderUnpluggedIsToldAndPluggedInAgainTheNextCardWeighsIn)
{
    ProbedScreen &screen = computer->screen();
    siteExec(QStringLiteral("UPDATE vndrel30_truck SET payroll_code = '0010210210', use_stored_tare = 0 WHERE truck_id = 'T-102'"));
    ASSERT_NO_FATAL_FAILURE(openTheTerminalAtZero());
    ASSERT_TRUE(indicator.playWeight(14000));
    ASSERT_TRUE(cardReaderReady()) << screen.why().toStdString();

    ASSERT_TRUE(told(QStringLiteral("Waiting for user..."))) << screen.why().toStdString();
    unplugTheCardReader();
    ASSERT_TRUE(screen.waitFor(Look::showing(QStringLiteral("Not available"), Kiosk), 30000).has_value()) << screen.why().toStdString();
    EXPECT_FALSE(screen.waitFor(Look::showing(QStringLiteral("Ready"), Kiosk), 500).has_value()) << "Ready beside a reader that is gone";
    // The message area says so, through the vehicle timer's ticks, instead of waiting for a card.
    EXPECT_TRUE(told(QStringLiteral("The card reader is not available."))) << screen.why().toStdString();
    EXPECT_FALSE(told(QStringLiteral("Waiting for user..."), 6000)) << "the station waits for a card the reader cannot read";
    shot(QStringLiteral("reader-unplugged"));
    ASSERT_TRUE(screen.keyIn(QStringLiteral("^Unattended Kiosk$"), QStringLiteral("ctrl+alt+l")));
    EXPECT_TRUE(processLogShows(QStringLiteral("CardReader|Not available"))) << "the loss is not in the process log:\n"
                                                                             << logRows.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(screen.keyIn(QStringLiteral("^Unattended Kiosk$"), QStringLiteral("ctrl+alt+l")));
    EXPECT_TRUE(pageShown(QStringLiteral("Select a Vehicle Type"), 1000)) << "the loss moved the wizard";

    ASSERT_TRUE(plugInTheCardReader());
    ASSERT_TRUE(cardReaderReady()) << screen.why().toStdString();
    EXPECT_TRUE(told(QStringLiteral("Waiting for user..."))) << screen.why().toStdString();
    EXPECT_FALSE(told(QStringLiteral("The card reader is not available."), 500)) << "the reader's loss is still told";
    reader->writeLine("\\x020010210210\\r\\n");
    ASSERT_TRUE(pageShown(QStringLiteral("Select an Operation"))) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("Weigh In"), Kiosk))) << screen.why().toStdString();
    ASSERT_TRUE(pageShown(QStringLiteral("Tap the Finish button to print a ticket"))) << screen.why().toStdString();
    print();
    ASSERT_TRUE(screen.waitFor(Look::containing(QStringLiteral("Your Truck has been Weighed In."), Kiosk), 30000).has_value()) << screen.why().toStdString();
    EXPECT_EQ(tickets(QStringLiteral("1 = 1")), 1);
    EXPECT_EQ(tickets(QStringLiteral("truck_id = 'T-102' AND tare = 14000 AND parent_serial_number = -1")), 1);
    ASSERT_TRUE(screen.keyIn(QStringLiteral("^Unattended Kiosk$"), QStringLiteral("ctrl+alt+l")));
    EXPECT_TRUE(processLogShows(QStringLiteral("CardReader|Available again"))) << logRows.join(QLatin1Char('\n')).toStdString();
}

// The terminal's window closed (the window manager's close) on the Print page of T-102's
// weigh-out: the light goes off as ending the program leaves it and nothing turns it on again;
// the open weigh-in (14,000) is left as it was. After a restart the truck weighs out once:
// gross 36,000, tare 14,000, net 22,000.
TEST_P(UnattendedKioskRoad, ClosedMidVisitTheLightGoesOffAndAfterARestartTheTruckWeighsOutOnce)
{
    ProbedScreen &screen = computer->screen();
    ASSERT_NO_FATAL_FAILURE(openTheTerminalAtZero());
    ASSERT_NO_FATAL_FAILURE(weighInByTouch(QStringLiteral("T-102"), 14000));
    ASSERT_TRUE(pageShown(QStringLiteral("Waiting for scale to return to zero, please move off scale..."), 30000)) << screen.why().toStdString();
    ASSERT_TRUE(indicator.playWeight(0));
    ASSERT_NO_FATAL_FAILURE(toWeighOutPrint(QStringLiteral("T-102"), 36000));
    // The driver has begun: red alone, and it holds.
    ASSERT_TRUE(QTest::qWaitFor([&] { const QStringList lines = outputsWithin(500); return !lines.isEmpty() && lines.last() == "OUTPUTS 0x01"; }, 15000));

    ASSERT_NO_FATAL_FAILURE(closeTheWindowAndTheLightGoesOff());
    EXPECT_EQ(tickets(QStringLiteral("1 = 1")), 1);
    EXPECT_EQ(tickets(QStringLiteral("truck_id = 'T-102' AND tare = 14000 AND parent_serial_number = -1")), 1) << "the weigh-in is left open";

    ASSERT_NO_FATAL_FAILURE(restartTheProgram());
    ASSERT_NO_FATAL_FAILURE(openTheTerminalAtZero());
    ASSERT_NO_FATAL_FAILURE(toWeighOutPrint(QStringLiteral("T-102"), 36000));
    print();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tickets(QStringLiteral("parent_serial_number = -2")) == 1; }, 30000)) << screen.why().toStdString();
    EXPECT_EQ(tickets(QStringLiteral("truck_id = 'T-102' AND gross = 36000 AND tare = 14000 AND net = 22000 AND parent_serial_number = -2")), 1);
    EXPECT_EQ(tickets(QStringLiteral("1 = 1")), 1);
}

// The terminal on a PostgreSQL server of the road's own, which it stops for ten seconds.
using UnattendedKioskThroughAnOutage = OnAServerOfItsOwn<UnattendedKioskRoad>;

// The server stops on the Print page of T-102's one-pass ticket (22,000 lb on the scale) and the
// driver taps Print: nothing is stored, and the terminal says so in its own words with no alert
// over its buttons. Ten seconds later the server is back: the terminal tells the driver to weigh
// again and waits for zero; weighed again, one ticket is stored: 22,000 - 15,000 = 7,000.
TEST_P(UnattendedKioskThroughAnOutage, PrintDuringAnOutageStoresNothingSaysSoAndTheTruckWeighsOnceAfterIt)
{
    ProbedScreen &screen = computer->screen();
    ASSERT_NO_FATAL_FAILURE(openTheTerminalAtZero());
    ASSERT_NO_FATAL_FAILURE(toWeighOutPrint(QStringLiteral("T-102"), 22000));
    ASSERT_NO_FATAL_FAILURE(throughAnOutageToTheZeroPage(QStringLiteral("Waiting for scale to return to zero, please move off scale..."), Kiosk));
    EXPECT_EQ(tickets(QStringLiteral("1 = 1")), 0) << "a ticket was stored during the outage";

    // The truck moves off and weighs again: once.
    ASSERT_TRUE(indicator.playWeight(0));
    ASSERT_TRUE(pageShown(QStringLiteral("Select a Vehicle Type"))) << screen.why().toStdString();
    EXPECT_FALSE(told(QStringLiteral("not stored"), 0)) << "the notice stays into the next visit";
    ASSERT_NO_FATAL_FAILURE(toWeighOutPrint(QStringLiteral("T-102"), 22000));
    print();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tickets(QStringLiteral("1 = 1")) == 1; }, 30000)) << screen.why().toStdString();
    EXPECT_EQ(tickets(QStringLiteral("truck_id = 'T-102' AND gross = 22000 AND tare = 15000 AND net = 7000 AND parent_serial_number = -2")), 1);
    ASSERT_TRUE(screen.waitFor(Look::containing(QStringLiteral("Your Ticket has been printed."), Kiosk), 30000).has_value()) << screen.why().toStdString();
    EXPECT_EQ(tickets(QStringLiteral("1 = 1")), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, UnattendedKioskThroughAnOutage, testing::Values(KioskEngine::PostgreSQL), KioskEngineName);

INSTANTIATE_TEST_SUITE_P(Engines, UnattendedKioskRoad, testing::Values(KioskEngine::SQLite, KioskEngine::PostgreSQL), KioskEngineName);

} // namespace
