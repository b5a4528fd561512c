#include <QPushButton>
#include <QTest>

#include "CameraFixture.h"
#include "Cameras/Screens/FormIPCamera.h"
#include "Cameras/Screens/FrameIPCamera.h"
#include "Cameras/Screens/VdRVCameraView.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Controls/ToggleSwitch.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "support/WaitFor.h"

namespace {

class CameraWindow : public CameraFixture {
protected:
    QString iniFile() const { return QDir(TDMFolderUtils().GetSettingsFolder()).filePath(QStringLiteral("FormIPCamera_settings.ini")); }
    void SetUp() override
    {
        CameraFixture::SetUp();
        QFile::remove(iniFile());
    }
};

TEST_F(CameraWindow, ShowsTheScalesCamerasSwitchedOnAndKeepsOnlyTheLastCapture)
{
    addHttpCamera(QStringLiteral("Gate"), 1, QStringLiteral("#c02020"));
    addHttpCamera(QStringLiteral("Yard"), 3, QStringLiteral("#2020c0"));
    addHttpCamera(QStringLiteral("Other"), 3, QStringLiteral("#20c020"), {{QStringLiteral("scale_name"), QStringLiteral("Scale 2")}});
    TFormIPCamera window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Cameras"));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint)
        << "above every window it would cover those opened after it (the Map window's Save Location)";
    window.SetScaleName(QStringLiteral("Scale 1"));
    ASSERT_EQ(window.CameraFrame->Views.size(), 2u);
    EXPECT_FALSE(QGuiApplication::overrideCursor()) << "the wait cursor is gone again";
    ASSERT_TRUE(WaitFor([&] { return window.CameraFrame->Views[0]->CaptureButton->isEnabled() && window.CameraFrame->Views[1]->CaptureButton->isEnabled(); }, 20000));
    EXPECT_TRUE(window.CameraFrame->Views[0]->OnOffSwitch->isChecked());
    window.CaptureImages(1, 1, 2);
    EXPECT_EQ(window.Images.size(), 2);
    window.CaptureImages(2, 1, 2);
    ASSERT_EQ(window.Images.size(), 1) << "a capture replaces the pictures of the one before";
    EXPECT_EQ(QImage::fromData(window.Images.first(), "JPEG").size(), QSize(320, 240));
}

TEST_F(CameraWindow, KeepsItsPlaceAndBringsItBackOntoTheScreen)
{
    {
        TFormIPCamera window;
        window.setGeometry(40, 60, 420, 300);
    }
    {
        TFormIPCamera window;
        EXPECT_EQ(window.geometry(), QRect(40, 60, 420, 300)) << "size and place come back from " << iniFile().toStdString();
        window.setGeometry(-300, -200, 420, 300);
    }
    TFormIPCamera window;
    EXPECT_EQ(window.geometry().topLeft(), QPoint(-300, -200));
    window.show();
    EXPECT_EQ(window.pos(), QPoint(0, 0)) << "off the only monitor, it comes back to its edges";
    EXPECT_EQ(window.geometry().size(), QSize(420, 300));
}

TEST_F(CameraWindow, TheUserCannotCloseIt)
{
    TFormIPCamera window;
    window.show();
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
        TFormIPCamera window;
        ADD_FAILURE() << "the window opened without its camera file";
    } catch (const VdError &error) {
        EXPECT_TRUE(error.message().contains(cameraFile())) << error.message().toStdString();
    }
    QDir(cameraFile()).removeRecursively();
}

} // namespace
