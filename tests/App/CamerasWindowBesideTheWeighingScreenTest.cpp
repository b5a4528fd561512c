// The Cameras window as the weighing screen opens it beside itself, on the notebook's screen of
// 1024 x 600 and the office's of 1366 x 768 with openbox: where it first opens, what its title
// bar offers, and what its views say while a camera is lost.
#include <QAbstractButton>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include "Cameras/Screens/FormIPCamera.h"
#include "Cameras/Screens/FrameIPCamera.h"
#include "Cameras/Screens/VdRVCameraView.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "ProgramOnTheDesktop.h"
#include "SiteCameras.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/Display/WindowManagerView.h"

namespace {

class CamerasWindowBesideTheWeighingScreen : public ProgramOnTheDesktop {
protected:
    // A site that weighs trucks in and out, with cameras of the simulator at its scale.
    static void weighInAndOutWithCameras(std::vector<std::unique_ptr<CameraSimulator>> &simulators, size_t cameras)
    {
        ASSERT_NO_FATAL_FAILURE(SiteCameras::DefineOnSimulators(simulators, cameras));
        TWeighOutSettings settings;
        settings.IPCameraCaptureEnabled = true;
        settings.AllowInOut = QStringLiteral("True");
        settings.Save();
    }
    TFrameTicket *weighingScreen() const { return qobject_cast<TFrameTicket *>(form->dxTileControl1ItemTicket->detail()); }
    static QRect onScreen(const QWidget *widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }
};

// Opened for the first time, with one camera and with two at the scale: the window covers none
// of the buttons the operator works with on the weighing screen (the Incomplete list's Complete
// Ticket and Attachments were under it at 1024 x 600), and lies whole on the screen.
TEST_F(CamerasWindowBesideTheWeighingScreen, OpensFirstWhereItCoversNoneOfTheScreensButtons)
{
    if (!OnTheNotebookAndTheOffice(form))
        return;
    std::vector<std::unique_ptr<CameraSimulator>> simulators;
    const QString size = QStringLiteral("%1x%2").arg(workArea().width()).arg(workArea().height());
    QStringList faults;
    for (const size_t count : {size_t(1), size_t(2)}) {
        ASSERT_NO_FATAL_FAILURE(weighInAndOutWithCameras(simulators, count));
        TFormIPCamera *cameras = openTheCamerasWindow();
        ASSERT_TRUE(cameras) << "the weighing screen opened no Cameras window";
        const QString when = QStringLiteral("%1 camera(s) at %2").arg(count).arg(size);
        (void)QTest::qWaitFor([&] { return cameras->CameraFrame->Views.size() == count; }, 5000);
        settle();
        TFrameTicket *screen = weighingScreen();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(screen->cxButtonWeighOut->isVisible()) << "the Incomplete list is not shown with In/Out weighing on";
        const QRect frame = FrameOnScreen(cameras);
        if (!workArea().contains(frame))
            faults << when + QStringLiteral(": not whole on the screen, at ") + QString::fromStdString(where(cameras));
        for (const QAbstractButton *button : form->findChildren<QAbstractButton *>()) {
            if (!button->isVisible() || button->window() != form || !onScreen(button).intersects(frame))
                continue;
            faults << when + QStringLiteral(": covers \"%1\" (%2) at ").arg(button->text(), button->objectName())
                          + QString::fromStdString(where(cameras));
        }
        shoot(QStringLiteral("Cameras first place, %1").arg(when));
        // The screen frees its window as it goes, which keeps its place: without it the next
        // opening is a first one again.
        const QString kept = cameras->cxPropertiesStore1->storageName();
        form->ActionHome->trigger();
        settle();
        QFile::remove(kept);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

} // namespace
