/*
 * Plays simulated cameras over HTTP and RTSP through Video::Camera and judges the outcome by its
 * signals, its current frame, the log and, for the program's end, a child process. A streaming
 * test starts a simulator first, takes the address from it, puts it in a CameraSettings, attaches
 * signal spies and only then calls play(), so that no early signal is missed. WaitFor stands
 * between play() and the checks, since a stream starts, ends or fails some time after the call.
 * The exit test runs this same program again and tells the two roles apart by environment
 * variables. The last test needs no camera and checks the helpers for sizes and addresses alone.
 */
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdio>
#include <memory>

#include "Platform/Video/Camera.h"
#include "Platform/Video/CameraSettings.h"
#include "Platform/Video/CameraView.h"
#include "Platform/Video/GstStreamSource.h"
#include "support/Fakes/CameraSimulator.h"
#include "support/Fakes/GStreamerRegistry.h"
#include "support/Fakes/SilentServer.h"
#include "support/WaitFor.h"

namespace {

// The upper bound for a stream to start, end or fail. The short waits of the abort test have their
// own numbers because they are meant to run out.
constexpr int StreamWait = 20000;

// Every line Qt's message handler is given while it lives.
class LogLines {
public:
    // Empties the list first, because it is static and would still hold the lines of an earlier
    // instance. Instances must not overlap: a second one would clear the lines of the first.
    LogLines()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&LogLines::keep);
    }
    ~LogLines() { qInstallMessageHandler(m_previous); }
    static QStringList lines() { return s_lines; }

private:
    // Static because Qt takes a plain function pointer, which is also why the list is static. The
    // text is kept and not handed on to the previous handler, so messages do not appear in the
    // test's output meanwhile.
    static void keep(QtMsgType, const QMessageLogContext &, const QString &text) { s_lines << text; }
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

// One kind of camera: the simulator's arguments and the settings that must match them. The rtsp
// flag picks the simulator's address and is separate from deviceType, because an IPCamera is tried
// with both kinds of address.
struct StreamCase {
    const char *name;
    QStringList simulator;
    int deviceType;
    int videoFormat;
    bool rtsp;
};

class CameraStream : public testing::TestWithParam<StreamCase> {};

// Needs a simulator that is already running: the cases give 0 as the port to listen on, so the
// address can only come from the simulator itself.
Video::CameraSettings settingsFor(const StreamCase &stream, const CameraSimulator &sim)
{
    Video::CameraSettings settings;
    settings.deviceType = stream.deviceType;
    settings.videoFormat = stream.videoFormat;
    settings.url = stream.rtsp ? sim.rtspUrl() : sim.httpUrl();
    return settings;
}

TEST_P(CameraStream, ReachesStartOfStreamWithFramesOfTheCamerasSize)
{
    const StreamCase &stream = GetParam();
    CameraSimulator sim(stream.simulator);
    ASSERT_TRUE(sim.running()) << sim.errors().toStdString();
    Video::Camera camera;
    camera.setTag(7);
    camera.setSettings(settingsFor(stream, sim));
    QSignalSpy started(&camera, &Video::Camera::startVideoStream);
    QSignalSpy failed(&camera, &Video::Camera::error);
    camera.play();
    // Waiting for either signal ends the wait as soon as the camera fails, and the next line then
    // reports the camera's own message instead of a bare time-out.
    ASSERT_TRUE(WaitFor([&] { return !started.isEmpty() || !failed.isEmpty(); }, StreamWait));
    ASSERT_TRUE(failed.isEmpty()) << failed.first().at(1).toString().toStdString();
    EXPECT_EQ(started.first().at(0).toInt(), 7) << "the notification carries the camera's tag";
    // Read without a further wait: a frame has to be there already when the start is notified.
    EXPECT_EQ(camera.currentFrame().size(), QSize(640, 480));

    // Scaled to a resolution of the list, the frames arrive at that size.
    Video::CameraSettings scaled = settingsFor(stream, sim);
    scaled.scaledSize = Video::ResolutionSize(2);
    camera.setSettings(scaled);
    camera.play();
    // Waits for the frame's size and not for the start signal, since the spy still holds the first
    // run's entry and would be satisfied at once. A leftover 640x480 frame does not end the wait
    // either.
    EXPECT_TRUE(WaitFor([&] { return camera.currentFrame().size() == QSize(320, 240); }, StreamWait)) << camera.currentFrame().width();
}

// The videoFormat goes with the codec: 1 for the h264 simulator, 0 for the others. The names
// become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CameraStream,
    testing::Values(StreamCase{"HttpMjpeg", {"--http-listen", "0"}, int(Video::DeviceType::HTTP), 0, false},
                    StreamCase{"IpCameraByHttpUrl", {"--http-listen", "0"}, int(Video::DeviceType::IPCamera), 0, false},
                    StreamCase{"RtspMjpeg", {"--rtsp-listen", "0", "--codec", "mjpeg"}, int(Video::DeviceType::RTSP), 0, true},
                    StreamCase{"RtspH264", {"--rtsp-listen", "0", "--codec", "h264"}, int(Video::DeviceType::RTSP), 1, true},
                    StreamCase{"IpCameraByRtspUrl", {"--rtsp-listen", "0", "--codec", "mjpeg"}, int(Video::DeviceType::IPCamera), 0, true}),
    [](const testing::TestParamInfo<StreamCase> &info) { return std::string(info.param.name); });

struct LoginCase {
    const char *name;
    bool rtsp;
};

class CameraLogin : public testing::TestWithParam<LoginCase> {};

// The right password is tried first on the same simulator, so that the later failure can be put
// down to the password and not to the server or the address.
TEST_P(CameraLogin, TheRightPasswordStreamsAWrongOneFailsWithoutShowingIt)
{
    const bool rtsp = GetParam().rtsp;
    CameraSimulator sim(rtsp ? QStringList{"--rtsp-listen", "0", "--user", "scale", "--password", "Gate-7s3cret"}
                             : QStringList{"--http-listen", "0", "--user", "scale", "--password", "Gate-7s3cret"});
    ASSERT_TRUE(sim.running());
    Video::CameraSettings settings;
    settings.deviceType = rtsp ? int(Video::DeviceType::RTSP) : int(Video::DeviceType::HTTP);
    settings.url = rtsp ? sim.rtspUrl() : sim.httpUrl();
    settings.userName = QStringLiteral("scale");
    settings.password = QStringLiteral("Gate-7s3cret");
    Video::Camera good;
    good.setSettings(settings);
    QSignalSpy goodStarted(&good, &Video::Camera::startVideoStream);
    good.play();
    EXPECT_TRUE(WaitFor([&] { return !goodStarted.isEmpty(); }, StreamWait));

    // Installed before the wrong password is put anywhere, so that the lines logged while the
    // camera takes its settings and connects are kept too.
    LogLines log;
    settings.password = QStringLiteral("wrong-Pa55word");
    // Credentials written into the URL are taken out of it as well.
    settings.url.replace(QStringLiteral("//"), QStringLiteral("//scale:wrong-Pa55word@"));
    // The wrong password now reaches the camera by two ways, the password field and the address,
    // and neither may show in the error or the log.
    Video::Camera bad;
    bad.setSettings(settings);
    QSignalSpy started(&bad, &Video::Camera::startVideoStream);
    QSignalSpy failed(&bad, &Video::Camera::error);
    bad.play();
    ASSERT_TRUE(WaitFor([&] { return !failed.isEmpty(); }, StreamWait));
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(bad.currentFrame().isNull());
    const QString message = failed.first().at(1).toString();
    EXPECT_FALSE(message.contains(QStringLiteral("wrong-Pa55word"))) << message.toStdString();
    for (const QString &line : LogLines::lines())
        EXPECT_FALSE(line.contains(QStringLiteral("wrong-Pa55word"))) << line.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, CameraLogin, testing::Values(LoginCase{"Http", false}, LoginCase{"Rtsp", true}),
                         [](const testing::TestParamInfo<LoginCase> &info) { return std::string(info.param.name); });

TEST(CameraEnd, AStreamThatEndsOrACameraUnpluggedEndsTheStream)
{
    // 20 frames at 20 a second: the stream ends by itself after about one second.
    CameraSimulator ending(QStringList{"--http-listen", "0", "--frames", "20", "--fps", "20"});
    Video::CameraSettings settings;
    settings.deviceType = int(Video::DeviceType::HTTP);
    settings.url = ending.httpUrl();
    Video::Camera camera;
    camera.setSettings(settings);
    QSignalSpy started(&camera, &Video::Camera::startVideoStream);
    QSignalSpy ended(&camera, &Video::Camera::endVideoStream);
    camera.play();
    ASSERT_TRUE(WaitFor([&] { return !ended.isEmpty(); }, StreamWait));
    // Exactly one start by the time the end is notified: the camera has not begun the stream anew
    // by itself.
    EXPECT_EQ(started.size(), 1);
    EXPECT_TRUE(camera.currentFrame().isNull()) << "no stale frame outlives the stream";
    EXPECT_FALSE(camera.isStreaming());

    CameraSimulator unplugged(QStringList{"--http-listen", "0"});
    settings.url = unplugged.httpUrl();
    camera.setSettings(settings);
    // Without this the end of the first run would satisfy the wait below before the second camera
    // is unplugged.
    ended.clear();
    camera.play();
    ASSERT_TRUE(WaitFor([&] { return camera.isStreaming(); }, StreamWait));
    // Stopped only once frames come, so that this is a stream breaking off and not a connection
    // that fails.
    unplugged.stop();
    EXPECT_TRUE(WaitFor([&] { return !ended.isEmpty(); }, StreamWait));
    EXPECT_TRUE(camera.currentFrame().isNull());
}

TEST(CameraEnd, AClosedPortFailsWithoutAFrame)
{
    int port = 0;
    {
        // Lives just long enough to tell its port. When the block ends the simulator is gone, and
        // the port is one that nothing is expected to listen on.
        CameraSimulator gone(QStringList{"--http-listen", "0"});
        port = gone.port();
    }
    Video::CameraSettings settings;
    settings.deviceType = int(Video::DeviceType::HTTP);
    settings.url = QStringLiteral("http://127.0.0.1:%1/video").arg(port);
    Video::Camera camera;
    camera.setSettings(settings);
    QSignalSpy started(&camera, &Video::Camera::startVideoStream);
    QSignalSpy failed(&camera, &Video::Camera::error);
    camera.play();
    ASSERT_TRUE(WaitFor([&] { return !failed.isEmpty(); }, StreamWait));
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(camera.currentFrame().isNull());
}

TEST(CameraEnd, AbortStopsAtOnceAndNothingOfTheStoppedRunFollows)
{
    CameraSimulator sim(QStringList{"--http-listen", "0", "--fps", "30"});
    Video::CameraSettings settings;
    settings.deviceType = int(Video::DeviceType::HTTP);
    settings.url = sim.httpUrl();
    auto camera = std::make_unique<Video::Camera>();
    camera->setSettings(settings);
    camera->play();
    ASSERT_TRUE(WaitFor([&] { return camera->isStreaming(); }, StreamWait));
    QSignalSpy frames(camera.get(), &Video::Camera::frameChanged);
    camera->abort();
    // Frames counted up to here are allowed; the count only serves as the mark that later ones
    // would exceed.
    const int afterAbort = int(frames.size());
    // The condition never holds, so this is a pause of the full 300 ms. At 30 frames a second
    // about nine frames would come in that time if the run went on.
    WaitFor([] { return false; }, 300);
    EXPECT_EQ(frames.size(), afterAbort);
    // A camera freed while frames are on their way drops them.
    camera->play();
    ASSERT_TRUE(WaitFor([&] { return camera->isStreaming(); }, StreamWait));
    // Nothing is compared after this: the test passes if the program survives the 200 ms in which
    // about six more frames would have come.
    camera.reset();
    WaitFor([] { return false; }, 200);
}

// The program ends while its cameras connect: one streaming, two (HTTP and RTSP) on an address
// that takes the connection and never answers; once right after the first start of the stream
// library on a computer that has no list of its plugins yet, then with the frames coming. Half of
// the cameras are freed just before the end, the others are still alive when the application
// object goes (they belong to it). The program ends at once (the silent cameras' time-outs, 10
// and 20 s, are not waited out) and cleanly: exit status 0 and not a word from GLib, GStreamer or
// Qt's threads. The program is this test program, run again on this test alone with the cameras'
// addresses in its environment.
constexpr char ExitChildAddresses[] = "VENDREL_CAMERA_EXIT_ADDRESSES";
// Only its presence counts, the value is not read. With it the child ends without waiting for
// frames.
constexpr char ExitChildAtOnce[] = "VENDREL_CAMERA_EXIT_AT_ONCE";

TEST(CameraExit, AProgramEndingWhileItsCamerasConnectEndsAtOnceAndCleanly)
{
    // The child's part. It must come before the parent's and return, or each child would start
    // children of its own.
    if (qEnvironmentVariableIsSet(ExitChildAddresses)) {
        // Destroyed when this branch returns, after the time is printed, so the freeing of these
        // cameras counts in the time the parent measures.
        std::vector<std::unique_ptr<Video::Camera>> freedFirst;
        QList<Video::Camera *> all;
        for (const QString &url : qEnvironmentVariable(ExitChildAddresses).split(QLatin1Char(' '))) {
            Video::CameraSettings settings;
            settings.deviceType = url.startsWith(QLatin1String("rtsp")) ? int(Video::DeviceType::RTSP) : int(Video::DeviceType::HTTP);
            settings.url = url;
            // Four addresses with two cameras each make eight: copy 0 goes to the list freed
            // first, copy 1 to the application object.
            for (int copy = 0; copy < 2; ++copy) {
                auto *camera = copy == 0 ? freedFirst.emplace_back(std::make_unique<Video::Camera>()).get() : new Video::Camera(qApp);
                camera->setSettings(settings);
                camera->play();
                all << camera;
            }
        }
        // The streaming camera's frames come (or, at the first start, not even that); the silent
        // ones are still connecting.
        if (!qEnvironmentVariableIsSet(ExitChildAtOnce)) {
            // The first camera is copy 0 of the first address and the last is copy 1 of the last
            // address, so one camera of each half is seen streaming.
            ASSERT_TRUE(WaitFor([&] { return all.first()->isStreaming() && all.last()->isStreaming(); }, StreamWait));
        }
        // The time is taken here so that start-up and connecting do not count, only the ending.
        // Flushed at once, so that the line reaches the parent even if the ending goes wrong.
        std::printf("ending at %lld\n", QDateTime::currentMSecsSinceEpoch());
        std::fflush(stdout);
        return;
    }

    CameraSimulator streaming(QStringList{"--http-listen", "0", "--fps", "30"});
    ASSERT_TRUE(streaming.running()) << streaming.errors().toStdString();
    SilentServer silent;
    ASSERT_TRUE(silent.isListening());
    const QString silentAddress = QStringLiteral("127.0.0.1:%1").arg(silent.port());
    // The streaming camera first and last, so that the child waits for frames from a camera of
    // each half.
    const QString addresses = QStringList{streaming.httpUrl(), QStringLiteral("http://%1/video.mjpg").arg(silentAddress),
                                          QStringLiteral("rtsp://%1/stream").arg(silentAddress), streaming.httpUrl()}
                                  .join(QLatin1Char(' '));
    // Run 0 is the first start with an empty registry and an end at once; runs 1 and 2 use the
    // usual registry and wait for frames.
    for (int run = 0; run < 3; ++run) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(ExitChildAddresses), addresses);
        // Declared inside the loop and outside the condition, so that the folder lasts until the
        // child has been waited for.
        QTemporaryDir registryFolder;
        if (run == 0) {
            environment.insert(QString::fromLatin1(ExitChildAtOnce), QStringLiteral("1"));
            environment.insert(QStringLiteral("GST_REGISTRY_1_0"), registryFolder.filePath(QStringLiteral("registry.bin")));
        }
        child.setProcessEnvironment(environment);
        // The filter repeats this test's name and must change with it. If it matched no test, the
        // child would print no time and the check for that line below would fail.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=CameraExit.AProgramEndingWhileItsCamerasConnectEndsAtOnceAndCleanly")});
        // A generous limit for the whole child, with its scan for plugins and its wait for frames.
        // How quickly it ends is judged separately below.
        ASSERT_TRUE(child.waitForFinished(120000)) << "run " << run;
        // Read straight after the wait, before the output is gone through, so that the parent's
        // own work is not added to the child's ending.
        const qint64 finishedAt = QDateTime::currentMSecsSinceEpoch();
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(child.readAllStandardError());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "run " << run << ":\n" << err.toStdString();
        // Also catches a failed assertion inside the child, such as frames that never came, since
        // the test program then exits with a code other than 0.
        EXPECT_EQ(child.exitCode(), 0) << "run " << run << ":\n" << out.toStdString() << err.toStdString();
        for (const char *word : {"GLib", "GStreamer", "CRITICAL", "QThread", "terminate"})
            EXPECT_FALSE(err.contains(QLatin1String(word))) << "run " << run << ":\n" << err.toStdString();
        const QRegularExpressionMatch ending = QRegularExpression(QStringLiteral("ending at (\\d+)")).match(out);
        ASSERT_TRUE(ending.hasMatch()) << out.toStdString();
        // 8000 ms lies below the shorter of the two time-outs, 10 s, so a child that waits out
        // even one silent camera fails here.
        EXPECT_LT(finishedAt - ending.captured(1).toLongLong(), 8000) << "run " << run << ": the end waited on a silent camera";
    }
}

TEST(CameraView, ShowsTheFrameStretchedAndNothingWithoutASource)
{
    // A plain colour without a label, so that the one pixel read in the middle of the view has a
    // known value.
    CameraSimulator sim(QStringList{"--http-listen", "0", "--colour", "#c02020", "--no-label"});
    Video::CameraSettings settings;
    settings.deviceType = int(Video::DeviceType::HTTP);
    settings.url = sim.httpUrl();
    Video::Camera camera;
    camera.setSettings(settings);
    Video::CameraView view;
    view.resize(120, 120);
    view.setVideoSource(&camera);
    camera.play();
    ASSERT_TRUE(WaitFor([&] { return camera.isStreaming(); }, StreamWait));
    const QColor shown = view.grab().toImage().pixelColor(60, 60);
    // The colour may shift a little on its way through the video coding: red 192 passes from 180
    // to 204, green 32 from 20 to 44.
    EXPECT_NEAR(shown.red(), 0xc0, 12);
    EXPECT_NEAR(shown.green(), 0x20, 12);
    view.setVideoSource(nullptr);
    // Compared exactly, as no video coding is involved here. The camera was not stopped, so a view
    // still painting its frame would show a red near 192 instead of 32.
    EXPECT_EQ(view.grab().toImage().pixelColor(60, 60), QColor(32, 32, 32));
}

TEST(CameraSettings, ResolutionsAndLoggedUrls)
{
    // Valid indexes run from 1 to 6. Index 0 and the first one past the end both give an invalid
    // QSize instead of failing.
    EXPECT_EQ(Video::ResolutionSize(0), QSize());
    EXPECT_EQ(Video::ResolutionSize(1), QSize(160, 120));
    EXPECT_EQ(Video::ResolutionSize(6), QSize(1900, 1280));
    EXPECT_EQ(Video::ResolutionSize(7), QSize());
    // Pairs of the stored address and what may be logged: a user with and without a password, an
    // address with nothing to remove, and a text with a space and no scheme, from which the
    // credentials must go all the same.
    const QList<QPair<QString, QString>> urls = {
        {"rtsp://admin:pw@10.0.0.5:554/cam1", "rtsp://10.0.0.5:554/cam1"},
        {"http://user@cam/video", "http://cam/video"},
        {"http://cam/video", "http://cam/video"},
        {"cam host//u:p@x", "cam host//x"},
    };
    for (const auto &[stored, logged] : urls)
        EXPECT_EQ(Video::UrlWithoutCredentials(stored), logged) << stored.toStdString();
    Video::CameraSettings rtsp;
    // Upper case on purpose: the scheme has to be recognised whatever its case. The device type is
    // left at its default.
    rtsp.url = QStringLiteral("RTSP://cam/1");
    EXPECT_TRUE(Video::GstStreamSource::IsRtsp(rtsp));
    // The description must not carry the address, here recognised by its host name.
    EXPECT_FALSE(Video::GstStreamSource::PipelineDescription(rtsp).contains(QStringLiteral("cam")));
}

} // namespace
