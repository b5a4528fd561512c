/*
 * Fills one TTileScreen of callbacks for each of the two ticket editors and registers it under the
 * editor's class name. A page is made by its create callback, which takes the main window from the
 * context, and beforeFree gets that page back as a plain QWidget.
 */
#include "MasterData/TicketEditors/TicketEditorScreen.h"

#include <QAction>

#include "MasterData/TicketEditors/FrameEditorTicket.h"
#include "MasterData/TicketEditors/FrameEditorTicketAgri.h"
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
        // The table is named before the newest-day action is triggered, so that the filter acts on
        // the default ticket table.
        filter->SetTicketTableName(settings.DefaultTicketTable);
        filter->ActionFilterDateLast->trigger();
        return editor;
    };
    screen.beforeFree = [](QWidget *page, TTileScreenContext &context) {
        // BeforeDestruction is skipped while the program terminates.
        if (!context.terminating)
            static_cast<TFrameEditorTicket *>(page)->BeforeDestruction();
    };
    TileScreens::Register(QStringLiteral("TFrameEditorTicket"), screen);

    // The agricultural editor opens its default table on the newest day itself.
    TTileScreen agri;
    agri.create = [](TTileScreenContext &context) -> QWidget * { return Ui::Create<TFrameEditorTicketAgri>(context.mainWindow); };
    agri.beforeFree = [](QWidget *page, TTileScreenContext &context) {
        if (!context.terminating)
            static_cast<TFrameEditorTicketAgri *>(page)->BeforeDestruction();
    };
    TileScreens::Register(QStringLiteral("TFrameEditorTicketAgri"), agri);
}
