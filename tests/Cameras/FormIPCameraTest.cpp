/*
 * Checks the floating window that shows the cameras of a scale: which views it builds, what a
 * capture keeps, and how it is placed, owned and protected from closing. Naming a scale makes the
 * window build one view for each camera that belongs to it, and captures then go through those
 * views. Its place and size travel from one window to the next through an ini file, so the
 * placement tests destroy a first window before they make the second.
 */
#include <QPushButton>
#include <QWindow>
#include <QTest>

#include "CameraFixture.h"
#include "Cameras/Screens/FormIPCamera.h"
#include "Cameras/Screens/FrameIPCamera.h"
#include "Cameras/Screens/VdRVCameraView.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Controls/ToggleSwitch.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Video/Camera.h"
#include "Platform/Video/CameraView.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "support/WaitFor.h"

namespace {

class CameraWindow : public CameraFixture {
protected:
    QString iniFile() const { return QDir(TDMFolderUtils().GetSettingsFolder()).filePath(QStringLiteral("FormIPCamera_settings.ini")); }
    void SetUp() override
    {
        CameraFixture::SetUp();
        // A window leaves its place and size in this file. Without the removal, a test would start
        // from the geometry of the one before.
        QFile::remove(iniFile());
    }
};

TEST_F(CameraWindow, ShowsTheScalesCamerasSwitchedOnAndKeepsOnlyTheLastCapture)
{
    addHttpCamera(QStringLiteral("Gate"), 1, QStringLiteral("#c02020"));
    addHttpCamera(QStringLiteral("Yard"), 3, QStringLiteral("#2020c0"));
    // This camera belongs to another scale, so two views are expected below, not three.
    addHttpCamera(QStringLiteral("Other"), 3, QStringLiteral("#20c020"), {{QStringLiteral("scale_name"), QStringLiteral("Scale 2")}});
    TFormIPCamera window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Cameras"));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint)
        << "above every window it would cover those opened after it (the Map window's Save Location)";
    window.SetScaleName(QStringLiteral("Scale 1"));
    // Stops the test here on a mismatch, because the views are indexed next.
    ASSERT_EQ(window.CameraFrame->Views.size(), 2u);
    EXPECT_FALSE(QGuiApplication::overrideCursor()) << "the wait cursor is gone again";
    // The pictures arrive while the event loop runs, so both views must be ready before a capture
    // is asked for.
    ASSERT_TRUE(WaitFor([&] { return window.CameraFrame->Views[0]->CaptureButton->isEnabled() && window.CameraFrame->Views[1]->CaptureButton->isEnabled(); }, 20000));
    EXPECT_TRUE(window.CameraFrame->Views[0]->OnOffSwitch->isChecked());
    window.CaptureImages(1, 1, 2);
    EXPECT_EQ(window.Images.size(), 2);
    // Gate was added with 1 and Yard with 3: asking for 1 gave two pictures, asking for 2 gives
    // one. Pictures added to the old ones would make three.
    window.CaptureImages(2, 1, 2);
    ASSERT_EQ(window.Images.size(), 1) << "a capture replaces the pictures of the one before";
    // Bytes that are not a JPEG give a null image of size 0 by 0, so this checks the format too.
    EXPECT_EQ(QImage::fromData(window.Images.first(), "JPEG").size(), QSize(320, 240));
}

// With two and three cameras at the scale, in a window of the size it was left at: every view
// with its caption, Capture button and switch stands whole in the window, none scrolled out of
// sight, and each shows its camera.
TEST_F(CameraWindow, GrowsToShowEveryCamerasViewWhole)
{
    const QStringList names{QStringLiteral("Gate"), QStringLiteral("Yard"), QStringLiteral("Exit")};
    for (const int cameras : {2, 3}) {
        SCOPED_TRACE(testing::Message() << cameras << " cameras");
        // Clears what the round before left. Otherwise the second round would find its two cameras
        // beside the three new ones.
        simulators.clear();
        forgetCameraFile();
        for (int i = 0; i < cameras; ++i)
            addHttpCamera(names[i], 3, QStringLiteral("#808080"));
        TFormIPCamera window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // With an empty scale name, all the cameras just added get a view.
        window.SetScaleName(QString());
        ASSERT_EQ(window.CameraFrame->Views.size(), size_t(cameras));
        // Lets the layout work still in the queue finish before positions are measured.
        QCoreApplication::processEvents();
        QWidget *viewport = window.CameraFrame->dxLayoutControl1->viewport();
        for (const auto &view : window.CameraFrame->Views) {
            SCOPED_TRACE(view->Camera->objectName().toStdString());
            for (const QWidget *part : {static_cast<QWidget *>(view->View.data()), static_cast<QWidget *>(view->CaptureButton.data()),
                                        static_cast<QWidget *>(view->OnOffSwitch.data())}) {
                // A widget scrolled out of sight still counts as visible to Qt, so its rectangle
                // is also compared with the viewport, in the viewport's coordinates.
                const QRect shown(part->mapTo(viewport, QPoint(0, 0)), part->size());
                EXPECT_TRUE(part->isVisible() && viewport->rect().contains(shown))
                    << part->metaObject()->className() << " at " << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height()
                    << " in a window's view of " << viewport->width() << "x" << viewport->height();
            }
            EXPECT_TRUE(WaitFor([&] { return view->HasCurrentPicture(); }, 20000)) << "it says " << view->View->idleText().toStdString();
        }
        // Growing for the third camera must not push the frame past the screen.
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(window.frameGeometry()));
    }
}

TEST_F(CameraWindow, KeepsItsPlaceOnlyWhileThatPlaceIsOnTheScreen)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // Else its frame stands in the corner of the work area.
    const struct {
        // The kept rectangle is the area inside the frame. At work.right() - 300 a width of 420
        // ends 119 pixels past the edge. At x 0, with a work area that begins there, the inside
        // fits but the left border does not, so that place is refused too.
        QRect kept;
        bool usedAgain;
        const char *why;
    } cases[] = {
        {QRect(40, 60, 420, 300), true, "a place on the screen is used again"},
        {QRect(work.right() - 300, 60, 420, 300), false, "half past the right edge (kept from a wider screen)"},
        {QRect(40, work.bottom() - 100, 420, 300), false, "its buttons below the screen"},
        {QRect(-300, -200, 420, 300), false, "above and left of the screen"},
        {QRect(0, 60, 420, 300), false, "its left border off the screen"},
    };
    for (const auto &row : cases) {
        {
            // Never shown: the geometry is written when this window is destroyed at the end of the
            // block, before the next one reads it.
            TFormIPCamera window;
            window.setGeometry(row.kept);
        }
        TFormIPCamera window;
        window.show();
        if (row.usedAgain)
            EXPECT_EQ(window.geometry().topLeft(), row.kept.topLeft()) << row.why;
        else
            EXPECT_EQ(window.frameGeometry().bottomRight(), work.bottomRight()) << row.why;
        // The size is kept even in the rows where the place is refused.
        EXPECT_EQ(window.geometry().size(), QSize(420, 300)) << row.why << ": the size comes back from " << iniFile().toStdString();
    }
}

TEST_F(CameraWindow, AWindowLargerThanTheScreenIsMadeToFitIt)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    {
        TFormIPCamera window;
        // Larger than the work area both ways, so moving the window alone could not make it fit.
        window.setGeometry(0, 0, work.width() + 200, work.height() + 100);
    }
    TFormIPCamera window;
    window.show();
    EXPECT_TRUE(work.contains(window.frameGeometry()))
        << window.frameGeometry().width() << "x" << window.frameGeometry().height() << " on " << work.width() << "x" << work.height();
}

TEST_F(CameraWindow, BelongsToTheWindowOfTheScreenThatMadeIt)
{
    QWidget mainWindow;
    auto *screen = new QWidget(&mainWindow);
    mainWindow.show();
    // Given a widget inside the main window, not the main window itself, so the owner has to be
    // found from it. Declared last, the window is destroyed before the one it belongs to.
    TFormIPCamera window(screen);
    window.show();
    // A widget has a native window handle only once it has been created, hence the two show()
    // calls before this.
    ASSERT_TRUE(window.windowHandle());
    // A tool window with an owner is one the window manager keeps above its owner.
    EXPECT_EQ(window.windowHandle()->transientParent(), mainWindow.windowHandle());
    EXPECT_EQ(window.windowType(), Qt::Tool);
    EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating)) << "the keyboard stays with the screen";
}

TEST_F(CameraWindow, TheUserCannotCloseIt)
{
    TFormIPCamera window;
    window.show();
    // close() returns false when the window refuses the close event. The two keys below try the
    // same from the keyboard.
    EXPECT_FALSE(window.close());
    QTest::keyClick(&window, Qt::Key_Escape);
    QTest::keyClick(&window, Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(window.isVisible());
}

} // namespace

namespace {

TEST_F(CameraWindow, ACameraFileThatCannotBeOpenedFailsTheWindowNamingTheFile)
{
    QDir().mkpath(cameraFile());
    try {
        // The error must come out of the constructor, so a caller is never left with a window that
        // has no camera file behind it.
        TFormIPCamera window;
        ADD_FAILURE() << "the window opened without its camera file";
    } catch (const VdError &error) {
        EXPECT_TRUE(error.message().contains(cameraFile())) << error.message().toStdString();
    }
    QDir(cameraFile()).removeRecursively();
}

} // namespace
