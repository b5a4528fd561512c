/*
 * Drives the weighing screen against two simulated cameras and reads the stored pictures back from
 * the ticket attachment table. The fixture writes the camera rows first, then opens the camera
 * form, and a test must wait for both streams before it saves a ticket. One test follows two
 * weigh-ins and their separate pictures; the other makes a save fail halfway and checks that
 * neither ticket nor picture remains. Both run once on SQLite and once on PostgreSQL.
 */
#include <QImage>
#include <QPushButton>
#include <QToolButton>

#include "Cameras/Data/DMRVMedia.h"
#include "Cameras/Screens/FormIPCamera.h"
#include "Cameras/Screens/FrameIPCamera.h"
#include "Cameras/Screens/VdRVCameraView.h"
#include "Database/SideSessionWork.h"
#include "Tickets/Data/Writing/TicketTransaction.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "Tickets/Screen/Shared/ContainerGrid.h"
#include "Tickets/Screen/TicketScreenFixture.h"
#include "support/Fakes/CameraSimulator.h"
#include "support/TestEnvironment.h"
#include "support/WaitFor.h"

namespace {

// The standard weighing screen with camera capture on and two cameras of its scale live on the
// camera simulator.
class TicketSnapshots : public TicketScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketScreenFixture::SetUp();
        VENDREL_REQUIRE_ENGINE_SERVER(GetParam());
        // Camera rows left by an earlier run would add views, and weighWithCameras() waits for
        // exactly as many views as there are simulators.
        QFile::remove(TDMFolderUtils().GetDataFolder() + QStringLiteral("/ip-camera-settings.sqlite"));
        InstallOrderModuleLists();
        makeScreen(GetParam());
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, use_image_driver_signature) VALUES ('T1', 'TRUCK', 12040, 0)");
        // The truck was inserted by direct SQL, behind the back of the screen's query, so the
        // query has to be read again to see it.
        screen->DataModule()->DMTruck->QueryTruck->refresh();
        // One mostly red and one mostly blue picture, so a test can tell from a pixel which camera
        // a snapshot came from.
        for (const char *colour : {"#c02020", "#2020c0"}) {
            cameras.push_back(std::make_unique<CameraSimulator>(QStringList{"--http-listen", "0", "--colour", colour}));
            ASSERT_TRUE(cameras.back()->running());
        }
        {
            // The block ends the life of this media module before the camera form is opened, so
            // the form meets rows that are already posted.
            TDMRVMedia rows;
            for (size_t i = 0; i < cameras.size(); ++i) {
                rows.QueryIPCameraGeneral->append();
                rows.QueryIPCameraGeneral->edit();
                rows.QueryIPCameraGeneral->fieldByName(QStringLiteral("device_type"))->setAsInteger(5);
                rows.QueryIPCameraGeneral->fieldByName(QStringLiteral("url"))->setAsString(cameras[i]->httpUrl());
                rows.QueryIPCameraGeneral->fieldByName(QStringLiteral("enabled"))->setAsInteger(1);
                rows.QueryIPCameraGeneral->post();
            }
        }
        screen->WeighOutSettings->IPCameraCaptureEnabled = true;
        screen->ShowIPCameraForm();
        ASSERT_TRUE(screen->IPCameraForm);
    }

    void TearDown() override
    {
        // The hook set by a test captures a local variable by reference; left in place, it would
        // write to a dead variable at the next ticket.
        TTicketTransaction::SetCompanionRowsHook({});
        cameras.clear();
        TicketScreenFixture::TearDown();
    }

    // The scale's weight on the screen; the window follows the scale and switches its cameras on.
    void weighWithCameras(int weight)
    {
        weigh(weight);
        TFrameIPCamera *frame = screen->IPCameraForm->CameraFrame;
        ASSERT_TRUE(WaitFor(
            [&] {
                // The size is compared first, so the two views are indexed only once they exist.
                return frame->Views.size() == cameras.size() && frame->Views[0]->CaptureButton->isEnabled() &&
                       frame->Views[1]->CaptureButton->isEnabled();
            },
            20000))
            << "the cameras stream";
    }

    QList<QImage> snapshotsOf(int serial)
    {
        Data::Query rows;
        rows.setConnection(db());
        // Row order is what lets a test take index 0 for the red camera and index 1 for the blue
        // one.
        rows.setSql(QStringLiteral("SELECT mime_type, attachment_data FROM shipment_ticket_attachment WHERE serial_number = %1 ORDER BY row_id").arg(serial));
        rows.open();
        QList<QImage> pictures;
        for (rows.first(); !rows.eof(); rows.next()) {
            EXPECT_EQ(rows.fieldByName(QStringLiteral("mime_type"))->asString(), QStringLiteral("image/jpeg"));
            // Data that is not a JPEG gives a null image of size 0x0, which still counts in the
            // list but fails a check of its size.
            pictures << QImage::fromData(rows.fieldByName(QStringLiteral("attachment_data"))->value().toByteArray(), "JPEG");
        }
        return pictures;
    }

    std::vector<std::unique_ptr<CameraSimulator>> cameras;
};

TEST_P(TicketSnapshots, AWeighInStoresAHalfSizeSnapshotOfEveryCamera)
{
    weighWithCameras(14000);
    chooseTruck(QStringLiteral("T1"), 0);
    screen->ActionAddInboundTicket->trigger();
    const int serial = screen->LastSerialNumber;
    ASSERT_GT(serial, 0) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    const QList<QImage> pictures = snapshotsOf(serial);
    ASSERT_EQ(pictures.size(), 2);
    for (const QImage &picture : pictures)
        EXPECT_EQ(picture.size(), QSize(320, 240));
    // The red camera's 0xc0 is 192 and its blue 0x20 is 32, so a limit of 150 separates the two
    // while leaving room for JPEG loss.
    EXPECT_GT(pictures[0].pixelColor(160, 4).red(), 150);
    EXPECT_GT(pictures[1].pixelColor(160, 4).blue(), 150);

    // The second ticket gets pictures of its own.
    chooseTruck(QStringLiteral("T1"), 0);
    screen->ActionAddInboundTicket->trigger();
    ASSERT_GT(screen->LastSerialNumber, serial);
    EXPECT_EQ(snapshotsOf(screen->LastSerialNumber).size(), 2);
    // The first ticket is counted again, since pictures added to the wrong serial number would
    // show up here as more than two.
    EXPECT_EQ(snapshotsOf(serial).size(), 2);
}

TEST_P(TicketSnapshots, AOnePassTicketWhoseCompanionRowsFailStoresNoSnapshot)
{
    // SQLite takes the refusal inside the trigger body, while PostgreSQL needs a trigger function
    // for it.
    if (GetParam() == TicketEngine::SQLite) {
        db()->execSQL("CREATE TRIGGER refuse_container BEFORE INSERT ON shipment_ticket_container BEGIN SELECT RAISE(ABORT, 'container refused'); END");
    } else {
        db()->execSQL("CREATE FUNCTION refuse_container() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'container refused'; END $$ LANGUAGE plpgsql");
        db()->execSQL("CREATE TRIGGER refuse_container BEFORE INSERT ON shipment_ticket_container FOR EACH ROW EXECUTE FUNCTION refuse_container()");
    }
    // Starts false, so the check below fails as well when the hook is not called at all.
    bool inTransaction = false;
    TTicketTransaction::SetCompanionRowsHook([&] { inTransaction = WorkConnection()->inTransaction(); });
    // This line supplies the companion row that the trigger refuses; without a container insert
    // the trigger would not fire.
    screen->cxGridContainer->AddLine(QStringLiteral("Tote"), 500, 1);
    weighWithCameras(31250);
    chooseTruck(QStringLiteral("T1"), 12040);
    screen->SetAllowedWeight(0);
    screen->cxButtonPrint->click();
    EXPECT_TRUE(inTransaction) << "the companion rows are written inside the ticket's transaction";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")), 0) << answerer->texts().join(" | ").toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket_attachment")), 0) << "no snapshot without its ticket";

    // PostgreSQL requires the table name when a trigger is dropped; SQLite's grammar has no place
    // for it.
    db()->execSQL("DROP TRIGGER refuse_container" + QString(GetParam() == TicketEngine::SQLite ? "" : " ON shipment_ticket_container"));
    // The same screen is printed again with no new input, so the refused save must have left the
    // weighing ready for another try.
    screen->cxButtonPrint->click();
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")), 1);
    EXPECT_EQ(snapshotsOf(screen->LastSerialNumber).size(), 2) << "the one-pass ticket takes the outbound snapshots";
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketSnapshots, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
