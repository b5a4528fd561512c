#include "MasterData/TicketEditors/TicketEditorScreen.h"

#include <QAction>

#include "MasterData/TicketEditors/FrameEditorTicket.h"
#include "Platform/Ui/Component.h"
#include "Shell/TileScreens.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"

void RegisterTicketEditorScreen()
{
    TTileScreen screen;
    screen.create = [](TTileScreenContext &context) -> QWidget * {
        auto *editor = Ui::Create<TFrameEditorTicket>(context.mainWindow);
        TWeighOutSettings settings;
        TFrameTicketDateFilter *filter = editor->GetFrameTicketDateFilter();
        filter->SetTicketTableName(settings.DefaultTicketTable);
        filter->ActionFilterDateLast->trigger();
        return editor;
    };
    screen.beforeFree = [](QWidget *page, TTileScreenContext &context) {
        if (!context.terminating)
            static_cast<TFrameEditorTicket *>(page)->BeforeDestruction();
    };
    TileScreens::Register(QStringLiteral("TFrameEditorTicket"), screen);
}
