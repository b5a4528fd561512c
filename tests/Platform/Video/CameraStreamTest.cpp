#include <QImage>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

#include "Platform/Video/Camera.h"
#include "Platform/Video/CameraSettings.h"
#include "Platform/Video/CameraView.h"
#include "Platform/Video/GstStreamSource.h"
#include "support/Fakes/CameraSimulator.h"
#include "support/Fakes/GStreamerRegistry.h"
#include "support/WaitFor.h"

namespace {

constexpr int StreamWait = 20000;

// Every line Qt's message handler is given while it lives.
class LogLines {
public:
    LogLines()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&LogLines::keep);
    }
    ~LogLines() { qInstallMessageHandler(m_previous); }
    static QStringList lines() { return s_lines; }

private:
    static void keep(QtMsgType, const QMessageLogContext &, const QString &text) { s_lines << text; }
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

struct StreamCase {
    const char *name;
    QStringList simulator;
    int deviceType;
    int videoFormat;
    bool rtsp;
};

class CameraStream : public testing::TestWithParam<StreamCase> {};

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
    ASSERT_TRUE(WaitFor([&] { return !started.isEmpty() || !failed.isEmpty(); }, StreamWait));
    ASSERT_TRUE(failed.isEmpty()) << failed.first().at(1).toString().toStdString();
    EXPECT_EQ(started.first().at(0).toInt(), 7) << "the notification carries the camera's tag";
    EXPECT_EQ(camera.currentFrame().size(), QSize(640, 480));

    // Scaled to a resolution of the list, the frames arrive at that size.
    Video::CameraSettings scaled = settingsFor(stream, sim);
    scaled.scaledSize = Video::ResolutionSize(2);
    camera.setSettings(scaled);
    camera.play();
    EXPECT_TRUE(WaitFor([&] { return camera.currentFrame().size() == QSize(320, 240); }, StreamWait)) << camera.currentFrame().width();
}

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

    LogLines log;
    settings.password = QStringLiteral("wrong-Pa55word");
    // Credentials written into the URL are taken out of it as well.
    settings.url.replace(QStringLiteral("//"), QStringLiteral("//scale:wrong-Pa55word@"));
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
    EXPECT_EQ(started.size(), 1);
    EXPECT_TRUE(camera.currentFrame().isNull()) << "no stale frame outlives the stream";
    EXPECT_FALSE(camera.isStreaming());

    CameraSimulator unplugged(QStringList{"--http-listen", "0"});
    settings.url = unplugged.httpUrl();
    camera.setSettings(settings);
    ended.clear();
    camera.play();
    ASSERT_TRUE(WaitFor([&] { return camera.isStreaming(); }, StreamWait));
    unplugged.stop();
    EXPECT_TRUE(WaitFor([&] { return !ended.isEmpty(); }, StreamWait));
    EXPECT_TRUE(camera.currentFrame().isNull());
}

TEST(CameraEnd, AClosedPortFailsWithoutAFrame)
{
    int port = 0;
    {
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
    const int afterAbort = int(frames.size());
    WaitFor([] { return false; }, 300);
    EXPECT_EQ(frames.size(), afterAbort);
    // A camera freed while frames are on their way drops them.
    camera->play();
    ASSERT_TRUE(WaitFor([&] { return camera->isStreaming(); }, StreamWait));
    camera.reset();
    WaitFor([] { return false; }, 200);
}

TEST(CameraView, ShowsTheFrameStretchedAndNothingWithoutASource)
{
    CameraSimulator sim(QStringList{"--http-listen", "0", "--colour", "#c02020", "--label", ""});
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
    EXPECT_NEAR(shown.red(), 0xc0, 12);
    EXPECT_NEAR(shown.green(), 0x20, 12);
    view.setVideoSource(nullptr);
    EXPECT_EQ(view.grab().toImage().pixelColor(60, 60), QColor(32, 32, 32));
}

TEST(CameraSettings, ResolutionsAndLoggedUrls)
{
    EXPECT_EQ(Video::ResolutionSize(0), QSize());
    EXPECT_EQ(Video::ResolutionSize(1), QSize(160, 120));
    EXPECT_EQ(Video::ResolutionSize(6), QSize(1900, 1280));
    EXPECT_EQ(Video::ResolutionSize(7), QSize());
    const QList<QPair<QString, QString>> urls = {
        {"rtsp://admin:pw@10.0.0.5:554/cam1", "rtsp://10.0.0.5:554/cam1"},
        {"http://user@cam/video", "http://cam/video"},
        {"http://cam/video", "http://cam/video"},
        {"cam host//u:p@x", "cam host//x"},
    };
    for (const auto &[stored, logged] : urls)
        EXPECT_EQ(Video::UrlWithoutCredentials(stored), logged) << stored.toStdString();
    Video::CameraSettings rtsp;
    rtsp.url = QStringLiteral("RTSP://cam/1");
    EXPECT_TRUE(Video::GstStreamSource::IsRtsp(rtsp));
    EXPECT_FALSE(Video::GstStreamSource::PipelineDescription(rtsp).contains(QStringLiteral("cam")));
}

} // namespace
