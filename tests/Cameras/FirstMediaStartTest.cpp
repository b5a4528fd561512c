/*
 * Checks that the window keeps answering while the media support makes its slow first start, and
 * that work asked for meanwhile is finished afterwards. Each test body runs in two processes: the
 * outer one only launches this program again on the same test and judges its result, and the child
 * does the real checks. In the child the order matters: the request must come while the start is
 * still running, then the test waits for the end of the start, then for its visible effect.
 */
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include "Cameras/Screens/FrameSettingsCamera.h"
#include "FirstMediaStart.h"
#include "Platform/Sys/Desktop/SystemSounds.h"
#include "Platform/Sys/Media/GStreamerStart.h"
#include "Platform/Video/VideoDevices.h"
#include "support/Operator/WindowAnswers.h"
#include "support/WaitFor.h"

namespace {

// In milliseconds. With the 10 seconds waited afterwards it stays below the 240 seconds the outer
// process allows, so a scan that hangs is reported by the child's own assertion.
constexpr int ScanWait = 180000;

bool startIsOver()
{
    return Sys::GStreamerStart::Instance().isOver();
}

// A tenth of a second of silence as a sound theme's file.
QByteArray silentWave()
{
    // 800 samples at 8000 a second last 0.1 seconds.
    const quint32 rate = 8000, samples = 800;
    QByteArray wave;
    // The number is turned to little-endian in place, so the bytes appended are in the order the
    // format asks for on any machine.
    const auto add32 = [&wave](quint32 value) { wave.append(reinterpret_cast<const char *>(&(value = qToLittleEndian(value))), 4); };
    const auto add16 = [&wave](quint16 value) { wave.append(reinterpret_cast<const char *>(&(value = qToLittleEndian(value))), 2); };
    wave += "RIFF";
    // This size leaves out the 8 bytes before its end: 36 bytes of header and 1600 of samples give
    // 1636, in a file of 1644.
    add32(36 + samples * 2);
    wave += "WAVEfmt ";
    add32(16);
    add16(1);
    add16(1);
    add32(rate);
    // Bytes per second: one channel of two-byte samples, so 16000.
    add32(rate * 2);
    add16(2);
    add16(16);
    wave += "data";
    add32(samples * 2);
    wave.append(QByteArray(int(samples * 2), '\0'));
    return wave;
}

// The system sounds' players, as each is let go (its sound played or failed) or at the end.
class SoundPlayers : public QObject {
public:
    // A filter on the application sees the events of the objects in its thread, so players can be
    // watched without being known beforehand.
    SoundPlayers() { qApp->installEventFilter(this); }
    ~SoundPlayers() override { qApp->removeEventFilter(this); }
    QStringList sources() const
    {
        // Released players come first, then those still alive. A player is not counted twice,
        // since it stops being a child of the application once its deletion is carried out.
        QStringList all = m_sources;
        for (const QMediaPlayer *player : qApp->findChildren<QMediaPlayer *>(QStringLiteral("SystemSound"), Qt::FindDirectChildrenOnly))
            all << player->source().toLocalFile();
        return all;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter runs before the deletion, so the player is still whole and its source can be
        // read.
        if (event->type() == QEvent::DeferredDelete && watched->objectName() == QLatin1String("SystemSound"))
            if (const auto *player = qobject_cast<QMediaPlayer *>(watched))
                m_sources << player->source().toLocalFile();
        // Returning true would swallow the event and keep the player alive.
        return false;
    }

private:
    QStringList m_sources;
};

// The web camera page on a computer whose media support makes its first start: it says it looks
// for the cameras while the plugins are scanned beside the window, and shows what it found once
// the start is over.
TEST(FirstMediaStart, TheWebCameraPageLooksForTheCamerasUntilTheStartIsOver)
{
    if (!FirstMediaStart::InChild()) {
        FirstMediaStart::RunTest("FirstMediaStart.TheWebCameraPageLooksForTheCamerasUntilTheStartIsOver");
        return;
    }
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    TFrameSettingsCamera page;
    page.resize(900, 600);
    page.show();
    // This reading is dropped; the one that is checked is taken after the scan.
    WindowAnswers::longestStallMs();
    // The scanner script sleeps three seconds before it works, which leaves time to get here
    // first.
    ASSERT_FALSE(startIsOver()) << "the plugins are still being scanned";
    EXPECT_EQ(page.cxLabel1->text(), QStringLiteral("Looking for cameras..."));
    EXPECT_TRUE(page.CameraControls.empty());
    ASSERT_TRUE(WaitFor(startIsOver, ScanWait));
    // The page learns of the end through the event loop, so its text may change a little later
    // than the start is over.
    ASSERT_TRUE(WaitFor([&] { return page.cxLabel1->text() != QLatin1String("Looking for cameras..."); }, 10000));
    // The devices are the computer's real ones, so the expected number is asked for, not fixed.
    const qsizetype found = Video::VideoDevices().deviceNames().size();
    EXPECT_EQ(qsizetype(page.CameraControls.size()), found);
    if (found == 0) {
        EXPECT_EQ(page.cxLabel1->text(), QStringLiteral("No cameras have been found."));
    }
    const qint64 stalled = WindowAnswers::longestStallMs();
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms while the plugins were scanned";
}

// A system sound asked for during the first start returns at once, the window answering, and
// plays once the start is over.
TEST(FirstMediaStart, ASoundAskedForDuringTheStartPlaysOnceItIsOver)
{
    if (!FirstMediaStart::InChild()) {
        FirstMediaStart::RunTest("FirstMediaStart.ASoundAskedForDuringTheStartPlaysOnceItIsOver");
        return;
    }
    QTemporaryDir data;
    const QString themeFolder = data.filePath(QStringLiteral("sounds/freedesktop/stereo"));
    ASSERT_TRUE(QDir().mkpath(themeFolder));
    const QString sound = themeFolder + QStringLiteral("/dialog-information.wav");
    QFile file(sound);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(silentWave());
    file.close();
    // Set before the sound is asked for, so that the search finds the file just written. It is not
    // put back, as the child process ends with this test.
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());

    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    QWidget window;
    window.resize(300, 200);
    window.show();
    // Made before the request, so no player can come and go unseen.
    SoundPlayers players;
    WindowAnswers::longestStallMs();
    ASSERT_FALSE(startIsOver());
    EXPECT_TRUE(Sys::PlaySystemSound(QStringLiteral("SystemAsterisk")));
    EXPECT_FALSE(startIsOver()) << "the sound did not wait for the start";
    EXPECT_TRUE(players.sources().isEmpty()) << "no player before the start is over";
    ASSERT_TRUE(WaitFor(startIsOver, ScanWait));
    // Comparing the whole list also fails when one request makes two players.
    EXPECT_TRUE(WaitFor([&] { return players.sources() == QStringList{sound}; }, 10000)) << players.sources().join('|').toStdString();
    const qint64 stalled = WindowAnswers::longestStallMs();
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms while the plugins were scanned";
}

} // namespace
