#include "Accounting/Screens/ChartLoadSummaryScreen.h"

#include "Accounting/Screens/FrameChartLoadSummary.h"
#include "Platform/Ui/Core/Component.h"
#include "Shell/TileScreens.h"

void RegisterChartLoadSummaryScreen()
{
    TTileScreen screen;
    screen.create = [](TTileScreenContext &context) -> QWidget * {
        auto *page = Ui::Create<TFrameChartLoadSummary>(context.mainWindow);
        page->setContentsMargins(0, 0, 0, 0);
        return page;
    };
    // A start with the tile switch leaves the first chart unchosen only for that first opening.
    screen.beforeFree = [](QWidget *, TTileScreenContext &) { AutoSelectFirstChart = true; };
    // Its date filter chooses the ticket table from the register.
    screen.listsTheTicketTables = true;
    TileScreens::Register(QStringLiteral("TFrameChartLoadSummary"), screen);
}
