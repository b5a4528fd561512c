/*
 * Drives the camera frame against simulated cameras and checks what it shows, captures and
 * reports. A test first writes camera rows, then opens the frame, whose refresh action builds the
 * views from those rows; after that it works the frame's own actions and switches and waits for
 * the capture buttons, which show that frames arrive. Captured pictures are read back as JPEG from
 * the frame, and losses from two places, the status bar notes and the log dataset. The log is
 * reached through a global pointer that has to be cleared before the log it points to goes. Views
 * are sorted by camera name, so their indexes follow the names.
 */
#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "CameraFixture.h"
#include "FirstMediaStart.h"
#include "Database/Log/DMLog.h"
#include "Cameras/Screens/CameraStatusNote.h"
#include "Cameras/Screens/FrameIPCamera.h"
#include "Cameras/Screens/VdRVCameraView.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/ToggleSwitch.h"
#include "Platform/Video/Camera.h"
#include "Platform/Video/CameraSettings.h"
#include "Platform/Video/CameraView.h"
#include "Platform/Sys/Media/GStreamerStart.h"
#include "support/Fakes/FakeVideoDevices.h"
#include "support/WaitFor.h"
#include "support/Fakes/SilentServer.h"
#include "support/QStringPrinter.h"
#include "support/Operator/WindowAnswers.h"

namespace {

// An upper limit in milliseconds for a stream to start or for its loss to be noticed, not a fixed
// delay.
constexpr int StreamWait = 20000;

// What the main window's status bar is told of the cameras.
struct StatusNotes {
    // The installed handler holds this object's address, so the object must stay where it is until
    // the destructor has taken the handler out. The destructor's body runs before the list is
    // destroyed, so no note can reach a list that is gone.
    StatusNotes()
    {
        TCameraStatusNote::install([this](const QString &text, int) { notes << text; });
    }
    ~StatusNotes() { TCameraStatusNote::install({}); }
    // Gives an empty string before the first note, because QStringList::last() must not be called
    // on an empty list. The waits below ask for the last note from the start, when there may be
    // none.
    QString last() const { return notes.isEmpty() ? QString() : notes.last(); }
    QStringList notes;
};

// The camera frame in a host window, as the camera window holds it.
class CameraFrame : public CameraFixture {
protected:
    // The frame goes before its host: the host is its parent and would otherwise delete a frame
    // that the unique_ptr also owns. The base class takes down its part last, when no view is
    // left.
    void TearDown() override
    {
        frame.reset();
        host.reset();
        // A test that leaves early through an ASSERT can still have the global pointer on the
        // fixture's log, which is about to be destroyed. A pointer to some other log is not
        // touched here.
        if (DMLog == &log)
            DMLog = nullptr;
        CameraFixture::TearDown();
    }

    // One enabled HTTP camera, switched on and streaming, with the log and the status bar
    // looked at.
    void streamOneCamera(const QString &name)
    {
        // Operation 3 makes the camera answer to each operation the tests ask for. The log is put
        // in place before the frame opens, so that entries written during the start are kept too.
        addHttpCamera(name, 3, QStringLiteral("#c02020"));
        DMLog = &log;
        open();
        frame->ActionCameraAllOn->trigger();
        // An ASSERT ends just this helper, not the test that calls it. Callers therefore wrap the
        // call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(allStreaming({0}));
    }

    // The rows must be in the database before this call and the scale name must be set before the
    // refresh, since the refresh reads both. An empty scale name shows the cameras of all scales.
    TFrameIPCamera &open(const QString &scale = {})
    {
        host = std::make_unique<QWidget>();
        frame.reset(new TFrameIPCamera(host.get()));
        frame->SetScaleName(scale);
        frame->ActionCamerasRefresh->trigger();
        return *frame;
    }

    // An enabled capture button is the sign that frames arrive; Active tells no more than that the
    // view is switched on. The views must all be ready at the same moment. On timeout the answer
    // is false, so the caller has to check it.
    bool allStreaming(const QList<int> &views)
    {
        return WaitFor(
            [&] {
                for (int i : views)
                    if (!frame->Views[size_t(i)]->CaptureButton->isEnabled())
                        return false;
                return true;
            },
            StreamWait);
    }

    // Decodes the captured JPEG data in capture order. Data that cannot be decoded gives a null
    // image, which then fails the size checks of the tests.
    QList<QImage> pictures()
    {
        QList<QImage> images;
        for (const QByteArray &jpeg : frame->Images)
            images << QImage::fromData(jpeg, "JPEG");
        return images;
    }

    // The names in view order, which tells a test the index under which to find a camera.
    QStringList viewNames()
    {
        QStringList names;
        for (const auto &view : frame->Views)
            names << view->Camera->objectName();
        return names;
    }

    std::unique_ptr<QWidget> host;
    std::unique_ptr<TFrameIPCamera> frame;
    // The log and the notes are declared after the frame, so plain member destruction would remove
    // them first. TearDown closes the frame before that, while both can still take what it
    // reports.
    TDMLog log;
    StatusNotes notes;
};

// The log's camera entries as "type|camera", oldest first.
QStringList cameraEntries(TDMLog &log)
{
    // Reads through the dataset's own cursor, so the current row of the log is moved. Entries of
    // other categories are skipped. A row of type Lost with Gate as its first message becomes
    // "Lost|Gate".
    QStringList entries;
    Data::Dataset *rows = log.FDMemTableLog;
    rows->first();
    for (int r = 0; r < rows->recordCount(); ++r, rows->next())
        if (rows->fieldByName("Category")->asString() == "Cameras")
            entries << rows->fieldByName("Type")->asString() + "|" + rows->fieldByName("Message1")->asString();
    return entries;
}

// Compares channel by channel, since JPEG coding shifts colours a little. The limit is far below
// the distance between the test colours: #c02020 and #20c020 differ by 160 in red and in green.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 24 && qAbs(a.green() - b.green()) < 24 && qAbs(a.blue() - b.blue()) < 24;
}

// The capture operation works as a set of bits: a camera is taken when its value shares a bit with
// the one asked for. Operation 1 takes the cameras with 1 and 3, operation 2 those with 2 and 3,
// and operation 3 takes all three enabled ones. The fourth camera streams as well, but its row is
// not enabled, so it gives no picture.
TEST_F(CameraFrame, CapturesTheEnabledCamerasOfTheWeighingAtTheAskedSize)
{
    addHttpCamera(QStringLiteral("Inbound"), 1, QStringLiteral("#c02020"));
    addHttpCamera(QStringLiteral("Outbound"), 2, QStringLiteral("#20c020"));
    addHttpCamera(QStringLiteral("Both"), 3, QStringLiteral("#2020c0"));
    addHttpCamera(QStringLiteral("Unused"), 3, QStringLiteral("#c0c020"), {{QStringLiteral("enabled"), 0}});
    open();
    // Pins the view order on which the colour lists below rely: Both was added third and is still
    // view 0.
    ASSERT_EQ(viewNames(), QStringList({"Both", "Inbound", "Outbound", "Unused"}));
    frame->ActionCameraAllOn->trigger();
    ASSERT_TRUE(allStreaming({0, 1, 2, 3}));
    EXPECT_TRUE(frame->Views[3]->Active) << "all on switches the unused camera on too";

    struct Case {
        int operation, num, den;
        QList<QColor> colours;
        QSize size;
    };
    // The streams are 640 by 480 and num/den scales both sides: one half gives 320 by 240, one
    // third gives 213 by 160, the width 213.33 losing its fraction. The colours stand in view
    // order, so the blue of Both comes first.
    const QList<Case> cases = {
        {1, 1, 2, {QColor("#2020c0"), QColor("#c02020")}, QSize(320, 240)},
        {2, 1, 1, {QColor("#2020c0"), QColor("#20c020")}, QSize(640, 480)},
        {3, 1, 3, {QColor("#2020c0"), QColor("#c02020"), QColor("#20c020")}, QSize(213, 160)},
    };
    for (const Case &c : cases) {
        frame->CaptureImages(c.operation, c.num, c.den);
        const QList<QImage> images = pictures();
        // Has to end the test on a mismatch, as the loop below uses the picture's index to read
        // the colour list.
        ASSERT_EQ(images.size(), c.colours.size()) << "operation " << c.operation;
        for (int i = 0; i < images.size(); ++i) {
            EXPECT_EQ(images[i].size(), c.size) << "operation " << c.operation;
            // The sampled column follows the picture's width while the row stays 4: (160, 4) at
            // half size, (106, 4) at a third.
            EXPECT_TRUE(near(images[i].pixelColor(images[i].width() / 2, 4), c.colours[i])) << "operation " << c.operation << " picture " << i;
        }
    }
}

TEST_F(CameraFrame, ACameraThatDeliveredNoFrameAddsNoPicture)
{
    // The simulator listens on port 0, so the system picks a free port. When the inner block ends
    // the simulator is gone, and the port number is left as an address where nothing listens.
    int closedPort = 0;
    {
        CameraSimulator gone(QStringList{QStringLiteral("--http-listen"), QStringLiteral("0")});
        closedPort = gone.port();
    }
    addCamera(QStringLiteral("Dead"), {{QStringLiteral("device_type"), 5}, {QStringLiteral("enabled"), 1}, {QStringLiteral("capture_operation"), 3},
                                       {QStringLiteral("url"), QStringLiteral("http://127.0.0.1:%1/video").arg(closedPort)}});
    addHttpCamera(QStringLiteral("Live"), 3, QStringLiteral("#2020c0"));
    TDMLog log;
    DMLog = &log;
    open();
    frame->ActionCameraAllOnIfEnabled->trigger();
    // Dead sorts before Live, so the working camera is view 1. View 0 is switched on as well but
    // gets no frame, which is why its button stays disabled.
    ASSERT_TRUE(allStreaming({1}));
    EXPECT_TRUE(frame->Views[0]->Active);
    EXPECT_FALSE(frame->Views[0]->CaptureButton->isEnabled());
    // Both rows have operation 3 and match operation 1, so the missing frame is what keeps the
    // first camera out.
    frame->CaptureImages(1, 1, 2);
    EXPECT_EQ(frame->Images.size(), 1) << "only the live camera gives a picture";
    // This log is a local object and is destroyed before TearDown runs, while the frame is still
    // open. The pointer must be cleared here, because TearDown knows the fixture's log alone.
    DMLog = nullptr;
}

TEST_F(CameraFrame, EveryStreamKindReachesStartOfStream)
{
    // The rows below find their simulators by index, so the order matters: 0 serves MJPEG and 1
    // serves H.264. The HTTP camera is added after them so that its simulator does not shift these
    // two.
    simulators.push_back(std::make_unique<CameraSimulator>(QStringList{"--rtsp-listen", "0", "--codec", "mjpeg"}));
    simulators.push_back(std::make_unique<CameraSimulator>(QStringList{"--rtsp-listen", "0", "--codec", "h264"}));
    addCamera(QStringLiteral("RtspH264"), {{"device_type", 4}, {"video_format", 1}, {"enabled", 1}, {"capture_operation", 3}, {"url", simulators[1]->rtspUrl()}});
    addCamera(QStringLiteral("RtspMjpeg"), {{"device_type", 4}, {"enabled", 1}, {"capture_operation", 3}, {"url", simulators[0]->rtspUrl()}});
    addHttpCamera(QStringLiteral("Http"), 3, QStringLiteral("#808080"), {{"video_resolution", 1}});
    open();
    frame->ActionCameraAllOn->trigger();
    ASSERT_TRUE(allStreaming({0, 1, 2}));
    // Full size leaves the pictures as the streams deliver them, so the sizes checked are those of
    // the streams. Http sorts first, which makes the 160 by 120 picture number 0.
    frame->CaptureImages(2, 1, 1);
    const QList<QImage> images = pictures();
    ASSERT_EQ(images.size(), 3);
    EXPECT_EQ(images[0].size(), QSize(160, 120)) << "the row's resolution scales its stream";
    EXPECT_EQ(images[1].size(), QSize(640, 480));
}

TEST_F(CameraFrame, AWrongPasswordGivesNoStreamAndTheLogKeepsTheCameraNotThePassword)
{
    simulators.push_back(std::make_unique<CameraSimulator>(QStringList{"--http-listen", "0", "--user", "scale", "--password", "Gate-7s3cret"}));
    QString url = simulators[0]->httpUrl();
    // The credentials go into the address as well as into the row's own columns, so the log is
    // tested against both ways a password could reach it.
    url.replace(QStringLiteral("//"), QStringLiteral("//scale:wrong-Pa55@"));
    addCamera(QStringLiteral("Gate"), {{"device_type", 5}, {"enabled", 1}, {"capture_operation", 3}, {"url", url}, {"user_name", "scale"},
                                       {"password", "wrong-Pa55"}});
    TDMLog log;
    DMLog = &log;
    // Counted before the frame opens; the first entry the failed start writes ends the wait below.
    const int before = log.FDMemTableLog->recordCount();
    open();
    frame->ActionCameraAllOnIfEnabled->trigger();
    ASSERT_TRUE(WaitFor([&] { return log.FDMemTableLog->recordCount() > before; }, StreamWait));
    EXPECT_FALSE(frame->Views[0]->CaptureButton->isEnabled());
    QStringList entry;
    Data::Dataset *rows = log.FDMemTableLog;
    // The newest row is joined over all its fields, so the password would be found in whichever
    // column it stood.
    rows->last();
    for (int i = 0; i < rows->fieldCount(); ++i)
        entry << rows->fields().at(i)->asString();
    const QString text = entry.join(QLatin1Char('|'));
    EXPECT_TRUE(text.contains(QStringLiteral("Gate")));
    // The address must still be in the entry, with the user and password cut out of it.
    EXPECT_TRUE(text.contains(QStringLiteral("http://127.0.0.1:%1/video").arg(simulators[0]->port()))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("wrong-Pa55"))) << text.toStdString();
    // The condition is never true, so the whole time passes. A second entry for the same start
    // would have the chance to appear before the count is compared.
    WaitFor([] { return false; }, 300);
    EXPECT_EQ(rows->recordCount(), before + 1) << "once per start";
    DMLog = nullptr;
}

TEST_F(CameraFrame, AnEndedStreamDisablesCaptureAndUnticksItsGroup)
{
    addHttpCamera(QStringLiteral("Short"), 3, QStringLiteral("#808080"));
    // The endless stream of the helper is replaced by one of 20 frames at 20 a second, which ends
    // after about a second. The new simulator has its own port, so the row's address has to follow
    // before the frame opens and reads it. The UPDATE needs no condition, as the table holds one
    // camera.
    simulators.back().reset();
    simulators.back() = std::make_unique<CameraSimulator>(QStringList{"--http-listen", "0", "--frames", "20", "--fps", "20"});
    QSqlQuery(probe()).exec(QStringLiteral("UPDATE ip_camera_general SET url = '%1'").arg(simulators.back()->httpUrl()));
    open();
    // A host that shows check boxes in the group captions, as the settings page does.
    frame->ViewGroups[0]->setCaptionCheckBox(true);
    frame->ActionCameraAllOnIfEnabled->trigger();
    // The tick follows the switching on at once, before any frame has come.
    EXPECT_TRUE(frame->ViewGroups[0]->isCaptionChecked());
    ASSERT_TRUE(allStreaming({0}));
    // The button starts disabled, so this wait means something only after the one above has seen
    // it enabled.
    ASSERT_TRUE(WaitFor([&] { return !frame->Views[0]->CaptureButton->isEnabled(); }, StreamWait));
    EXPECT_FALSE(frame->ViewGroups[0]->isCaptionChecked());
}

// A row with an empty scale name and one with none at all both count as belonging to every scale.
// The name with an apostrophe checks that the filter takes the name as plain text and not as part
// of the SQL around it.
TEST_F(CameraFrame, AScaleShowsItsCamerasAndThoseOfEveryScale)
{
    addCamera(QStringLiteral("Empty"), {{"scale_name", ""}});
    addCamera(QStringLiteral("Null"), {});
    addCamera(QStringLiteral("Mine"), {{"scale_name", "Scale 1"}});
    addCamera(QStringLiteral("Other"), {{"scale_name", "Scale 2"}});
    addCamera(QStringLiteral("Quoted"), {{"scale_name", "O'Brien"}});
    open(QStringLiteral("Scale 1"));
    EXPECT_EQ(viewNames(), QStringList({"Empty", "Mine", "Null"}));
    // A new scale name takes effect with the next refresh, hence the two steps.
    frame->SetScaleName(QStringLiteral("O'Brien"));
    frame->ActionCamerasRefresh->trigger();
    EXPECT_EQ(viewNames(), QStringList({"Empty", "Null", "Quoted"}));
    frame->SetScaleName(QString());
    frame->ActionCamerasRefresh->trigger();
    EXPECT_EQ(viewNames().size(), 5);
    // One group for each camera now shown. The groups of the earlier refreshes must be gone from
    // the layout: with 3, 3 and 5 cameras shown in turn, keeping them would make 11.
    EXPECT_EQ(frame->dxLayoutGroupCameraGroups->count(), 5);
}

// The layout item carries the view's index in its name. Gate is view 0 and its description repeats
// its name, so item 0 must not exist; Yard is view 1 and has an item.
TEST_F(CameraFrame, ADescriptionOtherThanTheNameIsShownBelowTheView)
{
    addCamera(QStringLiteral("Gate"), {{"description", "Gate"}});
    addCamera(QStringLiteral("Yard"), {{"description", "Yard, north side"}});
    open();
    ASSERT_EQ(frame->ViewGroups.size(), 2);
    EXPECT_EQ(frame->dxLayoutControl1->findItem(QStringLiteral("dxLayoutItemDescription0")), nullptr);
    Ui::LayoutItemBase *label = frame->dxLayoutControl1->findItem(QStringLiteral("dxLayoutItemDescription1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->caption(), QStringLiteral("Yard, north side"));
    EXPECT_EQ(frame->ViewGroups[1]->caption(), QStringLiteral("Yard"));
}

TEST_F(CameraFrame, AWebCameraIsLeftOffByAllOnButSwitchedOffByAllOff)
{
    // Stands in for the computer's video devices and has to live as long as the frame uses the
    // camera. Desk sorts before Gate, so the web camera is view 0.
    FakeVideoDevices devices({QStringLiteral("Gate Cam")});
    addCamera(QStringLiteral("Desk"), {{"device_type", 1}, {"video_device", "Gate Cam"}, {"video_device_index", 0}, {"enabled", 1}, {"capture_operation", 3}});
    addHttpCamera(QStringLiteral("Gate"), 3, QStringLiteral("#808080"));
    open();
    frame->ActionCameraAllOn->trigger();
    EXPECT_FALSE(frame->Views[0]->Active);
    EXPECT_TRUE(frame->Views[1]->Active);
    frame->ActionCameraAllOff->trigger();
    EXPECT_FALSE(frame->Views[1]->Active);
    // The row is enabled, and the web camera is still left off. The switch is checked along with
    // Active, as the two must agree.
    frame->ActionCameraAllOnIfEnabled->trigger();
    EXPECT_FALSE(frame->Views[0]->Active);
    EXPECT_FALSE(frame->Views[0]->OnOffSwitch->isChecked());
    // The operator may still switch it on; the device streams.
    frame->Views[0]->OnOffSwitch->click();
    EXPECT_TRUE(frame->Views[0]->Active);
    EXPECT_TRUE(allStreaming({0}));
    frame->ActionCameraAllOff->trigger();
    EXPECT_FALSE(frame->Views[0]->Active);
    // Asks the camera itself, since the view's flag alone would not show that the device was let
    // go.
    EXPECT_FALSE(frame->Views[0]->Camera->isPlaying());
}

// A camera that hangs keeps its stream open and its last frame: that frame is not filed with
// the next truck, the loss is told on the status bar and in the log, and the pictures come back
// without anyone touching the switch.
TEST_F(CameraFrame, AHungCameraFilesNoOldPictureIsToldAndComesBackByItself)
{
    ASSERT_NO_FATAL_FAILURE(streamOneCamera(QStringLiteral("Gate")));
    // A capture while the camera is live proves that the empty one below comes from the freeze.
    // Three captures are made in this test, and the log is expected to hold one Snapshot entry.
    frame->CaptureImages(3, 1, 1);
    ASSERT_EQ(frame->Images.size(), 1);

    // Freezing sends no end of stream, so the loss can be noticed only by frames failing to come.
    simulators[0]->freeze();
    // The picture goes out of date first and the note may come later, so each has its own wait.
    // The capture between them must already be empty.
    ASSERT_TRUE(WaitFor([&] { return !frame->Views[0]->HasCurrentPicture(); }, StreamWait));
    frame->CaptureImages(3, 1, 1);
    EXPECT_TRUE(frame->Images.isEmpty()) << "its last frame is no picture of this truck";
    ASSERT_TRUE(WaitFor([&] { return notes.last() == "Camera lost: Gate"; }, StreamWait)) << notes.notes.join('|').toStdString();

    simulators[0]->thaw();
    // Coming back can take several attempts, so the limit is three times the usual one.
    ASSERT_TRUE(WaitFor([&] { return notes.last() == "Camera back: Gate"; }, 60000)) << notes.notes.join('|').toStdString();
    EXPECT_TRUE(frame->Views[0]->Active) << "no switch toggled";
    frame->CaptureImages(3, 1, 1);
    EXPECT_EQ(frame->Images.size(), 1);
    EXPECT_EQ(cameraEntries(log), (QStringList{"Snapshot|Gate", "Lost|Gate", "Back|Gate"}));
    DMLog = nullptr;
}

// A camera unplugged and plugged in again (the same address): the view starts its stream again
// by itself and shows the camera's pictures.
TEST_F(CameraFrame, AnUnpluggedCameraIsToldAndItsViewReconnectsWhenItReturns)
{
    ASSERT_NO_FATAL_FAILURE(streamOneCamera(QStringLiteral("Yard")));
    // The port is read before the simulator stops, because the returning camera must be found at
    // the address its row already has.
    const int port = simulators[0]->port();
    simulators[0]->stop();
    ASSERT_TRUE(WaitFor([&] { return notes.last() == "Camera lost: Yard"; }, StreamWait)) << notes.notes.join('|').toStdString();
    frame->CaptureImages(3, 1, 1);
    EXPECT_TRUE(frame->Images.isEmpty());

    // The new simulator is created before the old one is destroyed, which works because stop() has
    // already given up the port. Its picture is green where the first was red, so an old frame
    // could not pass for a new one.
    simulators[0] = std::make_unique<CameraSimulator>(
        QStringList{"--http-listen", QString::number(port), "--colour", "#20c020", "--no-label"});
    ASSERT_TRUE(simulators[0]->running()) << simulators[0]->errors().toStdString();
    ASSERT_TRUE(WaitFor([&] { return notes.last() == "Camera back: Yard"; }, 60000)) << notes.notes.join('|').toStdString();
    frame->CaptureImages(3, 1, 1);
    const QList<QImage> images = pictures();
    ASSERT_EQ(images.size(), 1);
    EXPECT_TRUE(near(images[0].pixelColor(images[0].width() / 2, 4), QColor("#20c020")))
        << images[0].pixelColor(images[0].width() / 2, 4).name().toStdString() << ": the returned camera's picture";
    const QStringList entries = cameraEntries(log);
    // Looks for the two entries without fixing the whole list, so further entries do not matter
    // here.
    EXPECT_TRUE(entries.contains("Lost|Yard") && entries.contains("Back|Yard")) << entries.join(' ').toStdString();
    DMLog = nullptr;
}

// Cameras whose address takes the connection and never says a word (an HTTP and an RTSP one):
// through their connects, their waits, their starting again and their switching off the window's
// thread goes on running its events (the program's own measure); each camera is told lost once
// its start has had its time, and switching them off is done at once.
TEST_F(CameraFrame, CamerasThatNeverAnswerAreWaitedForBesideTheWindowAndToldLost)
{
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    // Reading the longest stall also begins a new measurement. The tests use this to split the
    // time into spans.
    const auto ownStallMs = &WindowAnswers::longestStallMs;
    SilentServer silent;
    ASSERT_TRUE(silent.isListening());
    const QString address = QStringLiteral("127.0.0.1:%1").arg(silent.port());
    addCamera(QStringLiteral("Gate"), {{QStringLiteral("device_type"), int(Video::DeviceType::HTTP)},
                                       {QStringLiteral("url"), QStringLiteral("http://%1/video.mjpg").arg(address)},
                                       {QStringLiteral("enabled"), 1},
                                       {QStringLiteral("capture_operation"), 3},
                                       {QStringLiteral("description"), QStringLiteral("Gate")}});
    addCamera(QStringLiteral("Yard"), {{QStringLiteral("device_type"), int(Video::DeviceType::RTSP)},
                                       {QStringLiteral("url"), QStringLiteral("rtsp://%1/stream").arg(address)},
                                       {QStringLiteral("enabled"), 1},
                                       {QStringLiteral("capture_operation"), 3},
                                       {QStringLiteral("description"), QStringLiteral("Yard")}});
    DMLog = &log;
    // The result is dropped on purpose: what the setting up cost is not counted.
    ownStallMs();
    open();
    host->show(); // a window to answer
    frame->ActionCameraAllOn->trigger();
    // With one camera lost the note begins "Camera lost: ", so waiting for the plural passes over
    // a note that names just the first. The names may stand in either order.
    const auto bothLost = [&] { return notes.last().startsWith("Cameras lost: ") && notes.last().contains("Gate") && notes.last().contains("Yard"); };
    ASSERT_TRUE(WaitFor(bothLost, 30000)) << notes.notes.join('|').toStdString();
    EXPECT_FALSE(frame->Views[0]->CaptureButton->isEnabled());
    // They are started again while still silent, each start saying it connects: what the views
    // show is that their cameras are lost, as the status bar says. Then they are switched off.
    QTest::qWait(3000);
    for (const auto &view : frame->Views) {
        // The two checks belong together: the camera is playing again, and the view must
        // nevertheless go on saying that it is lost.
        EXPECT_TRUE(view->Camera->isPlaying()) << view->Camera->objectName().toStdString() << " is not being tried again";
        EXPECT_EQ(view->View->shownText(), TVdRVCameraView::LostText()) << view->Camera->objectName().toStdString();
    }
    frame->ActionCameraAllOff->trigger();
    QTest::qWait(500);
    // Covers opening, connecting, the new attempts and switching off. The reading further down
    // covers just the closing of the frame.
    const qint64 stalled = ownStallMs();
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms while the cameras waited";
    // Closed here so that it can be timed, in the same order as in TearDown, which then finds both
    // pointers empty.
    frame.reset();
    host.reset();
    EXPECT_LT(ownStallMs(), 1000) << "closing the cameras' frame waits on none of them";
    DMLog = nullptr;
}

// The first camera on a computer where the streaming support has never started (see
// FirstMediaStart): the scan runs beside the window, which goes on answering; the view says the
// camera is starting, the camera is not told lost for the scan's time, and it then shows live.
TEST_F(CameraFrame, TheFirstCameraStartsBesideTheWindowAndSaysSoMeanwhile)
{
    // The streaming support starts once in a process, so this test needs a fresh one. The normal
    // run starts a child with this test's name and returns; the child gets past this block. The
    // name in the string must follow any renaming of the test.
    if (!FirstMediaStart::InChild()) {
        FirstMediaStart::RunTest("CameraFrame.TheFirstCameraStartsBesideTheWindowAndSaysSoMeanwhile");
        return;
    }

    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    addHttpCamera(QStringLiteral("Gate"), 3, QStringLiteral("#c02020"));
    DMLog = &log;
    open();
    host->show();
    WindowAnswers::longestStallMs();
    TVdRVCameraView &gate = *frame->Views[0];
    // If the scan were already over, the camera would start without the note that is checked next.
    ASSERT_FALSE(Sys::GStreamerStart::Instance().isOver()) << "the scan is still under way when the camera is switched on";
    gate.OnOffSwitch->click();
    ASSERT_TRUE(gate.Active);
    // Checked without a wait: the click itself has to set the note.
    EXPECT_EQ(gate.Camera->note(), QStringLiteral("Starting the camera..."));
    const QImage starting = gate.View->grab().toImage();
    // One pixel with a lightness above 128 of 255 is enough to show that text is drawn on the dark
    // view. Both loops stop at the first one found.
    bool written = false;
    for (int y = 0; y < starting.height() && !written; ++y)
        for (int x = 0; x < starting.width() && !written; ++x)
            written = starting.pixelColor(x, y).lightness() > 128;
    EXPECT_TRUE(written) << "the dark view carries the note";

    // A first scan can take far longer than a stream's start, so the limit is three minutes.
    ASSERT_TRUE(WaitFor([&] { return gate.CaptureButton->isEnabled(); }, 180000)) << gate.Camera->note().toStdString();
    EXPECT_TRUE(Sys::GStreamerStart::Instance().isReady());
    EXPECT_TRUE(gate.Camera->note().isEmpty());
    EXPECT_TRUE(near(gate.View->grab().toImage().pixelColor(60, 60), QColor("#c02020"))) << "the camera shows live";
    // The word in lower case matches the note for one camera and the one for several.
    EXPECT_FALSE(notes.notes.join('|').contains(QStringLiteral("lost"))) << notes.notes.join('|').toStdString();
    EXPECT_FALSE(cameraEntries(log).contains(QStringLiteral("Lost|Gate")));
    const qint64 stalled = WindowAnswers::longestStallMs();
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms while the camera started";
    DMLog = nullptr;
}

TEST_F(CameraFrame, ARefreshStartsWithEveryViewOff)
{
    addHttpCamera(QStringLiteral("Gate"), 3, QStringLiteral("#808080"));
    addHttpCamera(QStringLiteral("Yard"), 3, QStringLiteral("#808080"));
    open();
    frame->ActionCameraAllOn->trigger();
    ASSERT_TRUE(allStreaming({0, 1}));
    frame->ActionCamerasRefresh->trigger();
    // Two views and not four: the refresh replaces the old ones. The camera was streaming just
    // before, so a state carried over would show here.
    ASSERT_EQ(frame->Views.size(), 2u);
    for (const auto &view : frame->Views) {
        EXPECT_FALSE(view->Active);
        EXPECT_FALSE(view->CaptureButton->isEnabled());
        EXPECT_FALSE(view->OnOffSwitch->isChecked());
    }
    // Gives late frames of the old streams time to arrive; they must not turn into a picture of
    // the new views.
    WaitFor([] { return false; }, 300);
    frame->CaptureImages(3, 1, 1);
    EXPECT_TRUE(frame->Images.isEmpty());
}

} // namespace
