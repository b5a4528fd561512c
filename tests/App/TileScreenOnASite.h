#pragma once

#include <QTest>

#include "App/FormMain.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "ProgramOnAnEngine.h"
#include "Tickets/Settings/WeighOutSettings.h"

// The program on a site of an engine that weighs in and out on the weighing screen of one
// industry, and the screen one of the main window's tiles opens.
class TileScreenOnASite : public ProgramOnASiteEngine {
protected:
    // The tile whose screen the test opens.
    virtual Ui::TileItem *tile() const = 0;

    void startWeighingInAndOut(SiteEngine engine, int viewType)
    {
        ASSERT_NO_FATAL_FAILURE(startProgramOn(engine));
        if (testing::Test::IsSkipped())
            return;
        TWeighOutSettings settings;
        settings.WeighOutViewType = viewType;
        settings.SetAllowInOut(true);
        settings.Save();
        settle();
    }
    // The screen the open tile shows; null at home.
    QWidget *page() const
    {
        const Ui::TileItem *open = form->dxTileControl1->activeDetailItem();
        return open ? open->detail() : nullptr;
    }
    // Home, and the tile ready to open its screen again.
    void goHome()
    {
        form->ActionHome->trigger();
        settle();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page() && tile()->isEnabled(); }, 10000));
    }
};
