/*
 * Runs a weigh-in at the kiosk with camera simulators streaming to it and checks the pictures
 * stored with the ticket. The fixture turns capture on, and the test adds its camera rows before
 * it opens the kiosk. Once every view is ready, Finish stores the ticket, whose serial number then
 * leads to the attachments read back from the database. Each simulator's colour tells which camera
 * a stored picture came from.
 */
#include <QImage>

#include "FuelDepotKioskFixture.h"
#include "Cameras/Data/DMRVMedia.h"
#include "Cameras/Screens/FrameIPCamera.h"
#include "Cameras/Screens/VdRVCameraView.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "support/Fakes/CameraSimulator.h"

namespace {

// The kiosk with camera capture on: each camera row of this computer is a camera simulator on
// loopback drawing frames of its own colour, for the operations its row names.
class FuelDepotKioskSnapshots : public FuelDepotKioskFixture {
protected:
    void SetUp() override
    {
        // A skip in the base set-up returns from that function only, so it is asked for here
        // before the settings and the printer row are touched.
        FuelDepotKioskFixture::SetUp();
        if (IsSkipped())
            return;
        QFile::remove(TDMFolderUtils().GetDataFolder() + QStringLiteral("/ip-camera-settings.sqlite"));
        settings([](TWeighOutSettings &s) { s.IPCameraCaptureEnabled = true; });
        printerRow();
    }

    void TearDown() override
    {
        // The kiosk goes first, while the simulators its views stream from still run; the base
        // tear-down comes last.
        frame.reset();
        cameras.clear();
        FuelDepotKioskFixture::TearDown();
    }

    void addCamera(const QString &colour, int operations)
    {
        TDMRVMedia rows;
        // Port 0 lets the system pick a free port, so the row's address is read from the simulator
        // once it runs.
        cameras.push_back(std::make_unique<CameraSimulator>(QStringList{"--http-listen", "0", "--colour", colour}));
        ASSERT_TRUE(cameras.back()->running());
        rows.QueryIPCameraGeneral->append();
        rows.QueryIPCameraGeneral->edit();
        rows.QueryIPCameraGeneral->fieldByName(QStringLiteral("device_type"))->setAsInteger(5);
        rows.QueryIPCameraGeneral->fieldByName(QStringLiteral("url"))->setAsString(cameras.back()->httpUrl());
        rows.QueryIPCameraGeneral->fieldByName(QStringLiteral("enabled"))->setAsInteger(1);
        rows.QueryIPCameraGeneral->fieldByName(QStringLiteral("capture_operation"))->setAsInteger(operations);
        rows.QueryIPCameraGeneral->post();
    }

    // Pictures come back in row_id order, which lets the test match them by index to the order of
    // the cameras.
    QList<QImage> snapshotsOf(int serial)
    {
        Data::Query rows;
        rows.setConnection(db());
        rows.setSql(QStringLiteral("SELECT mime_type, attachment_data FROM shipment_ticket_attachment WHERE serial_number = %1 ORDER BY row_id").arg(serial));
        rows.open();
        QList<QImage> pictures;
        for (rows.first(); !rows.eof(); rows.next()) {
            EXPECT_EQ(rows.fieldByName(QStringLiteral("mime_type"))->asString(), QStringLiteral("image/jpeg"));
            pictures << QImage::fromData(rows.fieldByName(QStringLiteral("attachment_data"))->value().toByteArray(), "JPEG");
        }
        return pictures;
    }

    std::vector<std::unique_ptr<CameraSimulator>> cameras;
};

TEST_P(FuelDepotKioskSnapshots, AWeighInKeepsASnapshotOfEachInboundCameraInTheirOrder)
{
    // The operations combine as bits: 1 is inbound, 2 outbound, 3 both. A weigh-in therefore takes
    // the red and the blue camera and passes over the green.
    addCamera("#c02020", 3);
    addCamera("#2020c0", 1);
    addCamera("#20c020", 2);
    open();
    TFrameIPCamera *views = frame->CameraFrame();
    ASSERT_NE(views, nullptr);
    ASSERT_TRUE(WaitFor(
        [&] {
            // The count is checked first, as a loop over no views would pass at once.
            if (views->Views.size() != 3)
                return false;
            for (const auto &view : views->Views)
                if (!view->CaptureButton->isEnabled())
                    return false;
            return true;
        },
        20000))
        << "the cameras stream";
    ASSERT_NO_FATAL_FAILURE(weighInToPrintPage());
    weigh(14000);
    press(Button::Finish);
    const int serial = frame->LastSerialNumber();
    ASSERT_GT(serial, 0) << frameLogText();
    const QList<QImage> pictures = snapshotsOf(serial);
    ASSERT_EQ(pictures.size(), 2) << "the outbound camera takes none at a weigh-in";
    // JPEG shifts colours a little, so a threshold is used: the camera's own channel is drawn at
    // 192, the other two at 32, and 150 lies between.
    EXPECT_GT(pictures[0].pixelColor(pictures[0].width() / 2, 4).red(), 150);
    EXPECT_GT(pictures[1].pixelColor(pictures[1].width() / 2, 4).blue(), 150);
    EXPECT_EQ(printMessage(), "Your Truck has been Weighed In.\r\n\r\nPlease move off the scale.");
}

INSTANTIATE_TEST_SUITE_P(Engines, FuelDepotKioskSnapshots, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
