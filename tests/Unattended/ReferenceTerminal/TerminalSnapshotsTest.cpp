/*
 * Runs weigh-ins with camera capture on and reads the stored attachments back from the database as
 * pictures. Camera rows must be added before the terminal opens, because the opened frame builds
 * its views from them. A weigh-in then goes through the wizard, and its serial number leads to the
 * snapshots stored with the ticket. Each simulator draws its own colour, so a picture can be
 * traced to its camera.
 */
#include <QImage>

#include "Cameras/Data/DMRVMedia.h"
#include "Cameras/Screens/FrameIPCamera.h"
#include "Cameras/Screens/VdRVCameraView.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Unattended/ReferenceTerminal/TerminalWeighingFixture.h"
#include "support/Fakes/CameraSimulator.h"

namespace {

// The terminal with camera capture on: each camera row of this computer is a camera simulator
// on loopback drawing frames of its own colour.
class TerminalSnapshots : public TerminalWeighingFixture {
protected:
    void SetUp() override
    {
        TerminalWeighingFixture::SetUp();
        // A skip in the base SetUp() returns only from that function, so it is checked here before
        // any settings are touched.
        if (IsSkipped())
            return;
        // Camera rows left in this file by an earlier test would add views and upset the counts
        // below.
        QFile::remove(TDMFolderUtils().GetDataFolder() + QStringLiteral("/ip-camera-settings.sqlite"));
        settings([](TWeighOutSettings &s) { s.IPCameraCaptureEnabled = true; });
        printerRow();
    }

    void TearDown() override
    {
        // The frame goes first, so that its views are closed before the simulators they stream
        // from.
        frame.reset();
        cameras.clear();
        TerminalWeighingFixture::TearDown();
    }

    void addCameras(const QStringList &colours, bool enabled = true)
    {
        TDMRVMedia rows;
        for (const QString &colour : colours) {
            // Port 0 lets the system pick a free port, so several simulators run side by side; the
            // url field below takes the address each one really got.
            cameras.push_back(std::make_unique<CameraSimulator>(QStringList{"--http-listen", "0", "--colour", colour}));
            ASSERT_TRUE(cameras.back()->running());
            rows.QueryIPCameraGeneral->append();
            rows.QueryIPCameraGeneral->edit();
            rows.QueryIPCameraGeneral->fieldByName(QStringLiteral("device_type"))->setAsInteger(5);
            rows.QueryIPCameraGeneral->fieldByName(QStringLiteral("url"))->setAsString(cameras.back()->httpUrl());
            rows.QueryIPCameraGeneral->fieldByName(QStringLiteral("enabled"))->setAsInteger(enabled ? 1 : 0);
            rows.QueryIPCameraGeneral->post();
        }
    }

    // The terminal opened, its camera views streaming.
    void openWithCameras(size_t live)
    {
        open();
        TFrameIPCamera *views = frame->CameraFrame();
        ASSERT_NE(views, nullptr) << "capture is on";
        // Both conditions are needed: the expected number of views, and a capture button enabled
        // on each. A failed assertion leaves only this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(WaitFor(
            [&] {
                if (views->Views.size() != live)
                    return false;
                for (const auto &view : views->Views)
                    if (!view->CaptureButton->isEnabled())
                        return false;
                return true;
            },
            20000))
            << "the cameras stream";
    }

    // A weigh-in of T1 through the wizard, as a driver does it.
    int weighIn()
    {
        // The scale passes through zero before the wizard starts, and the load comes on only at
        // the Print page. Callers take a serial number of 0 or less as a ticket that was not
        // stored.
        weigh(0);
        toPrintPage("T1", frame->cxButtonWeighIn);
        weigh(14000);
        press(Button::Finish);
        return frame->LastSerialNumber();
    }

    QList<QImage> snapshotsOf(int serial)
    {
        Data::Query rows;
        rows.setConnection(db());
        // Sorted by row_id, so that the tests can match pictures to cameras by index.
        rows.setSql(QStringLiteral("SELECT mime_type, attachment_data FROM tickets_a_attachment WHERE serial_number = %1 ORDER BY row_id").arg(serial));
        rows.open();
        QList<QImage> pictures;
        for (rows.first(); !rows.eof(); rows.next()) {
            EXPECT_EQ(rows.fieldByName(QStringLiteral("mime_type"))->asString(), QStringLiteral("image/jpeg"));
            // Data that is not a readable JPEG gives a null image, which still counts in the list;
            // the caller checks for it.
            pictures << QImage::fromData(rows.fieldByName(QStringLiteral("attachment_data"))->value().toByteArray(), "JPEG");
        }
        return pictures;
    }

    std::vector<std::unique_ptr<CameraSimulator>> cameras;
};

TEST_P(TerminalSnapshots, AWeighInStoresOneSnapshotOfEachOfTheThreeCamerasWithItsTicket)
{
    addCameras({"#c02020", "#20c020", "#2020c0"});
    ASSERT_NO_FATAL_FAILURE(openWithCameras(3));
    const int serial = weighIn();
    ASSERT_GT(serial, 0) << frameLogText().c_str();
    const QList<QImage> pictures = snapshotsOf(serial);
    ASSERT_EQ(pictures.size(), 3);
    for (const QImage &picture : pictures)
        EXPECT_FALSE(picture.isNull());
    // Each camera's strong channel is 0xc0, or 192, and its weak ones 0x20, or 32. A limit of 150
    // leaves room for JPEG loss and still tells the cameras apart.
    EXPECT_GT(pictures[0].pixelColor(pictures[0].width() / 2, 4).red(), 150);
    EXPECT_GT(pictures[1].pixelColor(pictures[1].width() / 2, 4).green(), 150);
    EXPECT_GT(pictures[2].pixelColor(pictures[2].width() / 2, 4).blue(), 150);
}

TEST_P(TerminalSnapshots, WithoutALiveCameraTheTicketIsStoredWithoutSnapshots)
{
    // The simulator runs but its row is disabled, so plain open() is used: there is no stream to
    // wait for.
    addCameras({"#c02020"}, false);
    open();
    ASSERT_NE(frame->CameraFrame(), nullptr);
    const int serial = weighIn();
    ASSERT_GT(serial, 0) << frameLogText().c_str();
    EXPECT_TRUE(snapshotsOf(serial).isEmpty());
    EXPECT_EQ(printMessage(), weighedInText());
}

INSTANTIATE_TEST_SUITE_P(Engines, TerminalSnapshots,
                         testing::Values(UnattendedCase(TicketEngine::SQLite), UnattendedCase(TicketEngine::PostgreSQL),
                                         UnattendedCase(TicketEngine::SQLite, UnattendedModule::Halvenrow)),
                         unattendedCaseName);

} // namespace
