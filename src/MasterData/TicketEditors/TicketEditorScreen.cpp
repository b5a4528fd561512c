#include "MasterData/TicketEditors/TicketEditorScreen.h"

#include <QAction>

#include "MasterData/TicketEditors/FrameEditorTicket.h"
#include "MasterData/TicketEditors/FrameEditorTicketRetail.h"
#include "Platform/Ui/Component.h"
#include "Shell/TileScreens.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"

namespace {

// The standard and the retail editor open alike: on the weigh-out default table, at its newest day.
template <class Editor>
void registerEditor(const char *name)
{
    TTileScreen screen;
    screen.create = [](TTileScreenContext &context) -> QWidget * {
        auto *editor = Ui::Create<Editor>(context.mainWindow);
        TWeighOutSettings settings;
        TFrameTicketDateFilter *filter = editor->GetFrameTicketDateFilter();
        filter->SetTicketTableName(settings.DefaultTicketTable);
        filter->ActionFilterDateLast->trigger();
        return editor;
    };
    screen.beforeFree = [](QWidget *page, TTileScreenContext &context) {
        if (!context.terminating)
            static_cast<Editor *>(page)->BeforeDestruction();
    };
    TileScreens::Register(QString::fromLatin1(name), screen);
}

} // namespace

void RegisterTicketEditorScreen()
{
    registerEditor<TFrameEditorTicket>("TFrameEditorTicket");
    registerEditor<TFrameEditorTicketRetail>("TFrameEditorTicketRetail");
}
