#pragma once

// The program started on a new site on a screen of 1024 x 600 or 1366 x 768 with openbox (the
// test runs in a child process on such a screen; elsewhere SetUp starts nothing), its main window
// maximised, and what tests of its windows beside the main window look at.
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "Cameras/Screens/FormIPCamera.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "ProgramOnANewSite.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "support/Display/WindowFit.h"
#include "support/Display/WindowManagerView.h"

class ProgramOnTheDesktop : public testing::Test, public ProgramOnANewSite {
protected:
    void SetUp() override
    {
        if (ScreenSize() != SmallScreen && ScreenSize() != QSize(1366, 768))
            return;
        ASSERT_NO_FATAL_FAILURE(startProgram());
        QTest::qWaitFor([this] { return form->frameGeometry().size() == ScreenSize(); }, 5000);
        settle();
    }
    void TearDown() override { stopProgram(); }

    // On a screen of another size, runs the test again in a child on the notebook's screen,
    // checks that run and answers true; on that screen answers false: the test does its work.
    static bool ranOnTheNotebooksScreen()
    {
        if (ScreenSize() == SmallScreen)
            return false;
        const ScreenSizeRun run = RunCurrentTestOnScreen(SmallScreen);
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return true;
    }
    static QRect workArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    static std::string where(const QWidget *window)
    {
        const auto text = [](const QRect &r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); };
        return (text(FrameOnScreen(window)) + QStringLiteral(" (its client ") + text(window->geometry()) + QLatin1Char(')')).toStdString();
    }
    // The weighing screen opened from its tile, and its Cameras window once shown and framed.
    TFormIPCamera *openTheCamerasWindow()
    {
        form->dxTileControl1ItemTicket->click();
        settle();
        auto *screen = qobject_cast<TFrameTicket *>(form->dxTileControl1ItemTicket->detail());
        if (!screen || !QTest::qWaitFor([&] { return screen->IPCameraForm && screen->IPCameraForm->isVisible(); }, 10000))
            return nullptr;
        TFormIPCamera *cameras = screen->IPCameraForm;
        if (!QTest::qWaitForWindowExposed(cameras, 10000))
            return nullptr;
        WaitUntilFramed(cameras);
        settle();
        return cameras;
    }
    // A picture of the monitor that shows the main window, where the run asks for them
    // (VENDREL_SCREENSHOT_DIR).
    void shoot(const QString &name) const
    {
        const QString shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
        if (shots.isEmpty())
            return;
        QDir().mkpath(shots);
        const QRect area = (form && form->screen() ? form->screen() : QGuiApplication::primaryScreen())->geometry();
        QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(QDir(shots).filePath(name + QStringLiteral(".png")));
    }
};
