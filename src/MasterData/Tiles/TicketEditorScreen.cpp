#include "MasterData/Tiles/TicketEditorScreen.h"

#include <QAction>

#include "MasterData/TicketEditors/FrameEditorTicket.h"
#include "Platform/Data/Sql/Query.h"
#include "Agri/Editors/FrameEditorTicketAgri.h"
#include "Retail/Editors/FrameEditorTicketRetail.h"
#include "Platform/Ui/Core/Component.h"
#include "Shell/TileScreens.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"

namespace {

// The standard and the retail editor open alike: on the weigh-out default table, at its newest day.
template <class Editor>
void registerDateFilterEditor(const char *name, const std::function<void(TTileScreen &)> &ownSteps = {})
{
    TTileScreen screen;
    screen.listsTheTicketTables = true;
    screen.create = [](TTileScreenContext &context) -> QWidget * {
        auto *editor = Ui::Create<Editor>(context.mainWindow);
        TWeighOutSettings settings;
        TFrameTicketDateFilter *filter = editor->GetFrameTicketDateFilter();
        // The table's newest day is read before its list: where another computer holds the
        // table the editor opens without the list, told once, and reads it once the table is
        // free. The filter made itself on the same default table.
        filter->OpenAtTheNewestDay(settings.DefaultTicketTable);
        return editor;
    };
    screen.beforeFree = [](QWidget *page, TTileScreenContext &context) {
        if (!context.terminating)
            static_cast<Editor *>(page)->BeforeDestruction();
    };
    screen.beforeLeave = [](QWidget *page, TTileScreenContext &) { return TFrameEditor::AskToSaveChangesOf(page); };
    if (ownSteps)
        ownSteps(screen);
    TileScreens::Register(QString::fromLatin1(name), screen);
}

} // namespace

void RegisterTicketEditorScreen()
{
    registerDateFilterEditor<TFrameEditorTicket>("TFrameEditorTicket");
    // A sale the database refused waits in the retail module as typed: the retail editor keeps it.
    registerDateFilterEditor<TFrameEditorTicketRetail>("TFrameEditorTicketRetail", [](TTileScreen &screen) {
        screen.leaveRequested = [](QWidget *page, TTileScreenContext &) {
            if (auto *editor = qobject_cast<TFrameEditorTicketRetail *>(page))
                editor->LeaveRequested();
        };
        screen.beforeLeave = [](QWidget *page, TTileScreenContext &) {
            auto *editor = qobject_cast<TFrameEditorTicketRetail *>(page);
            return !editor || editor->AskToSaveTheSaleBeforeLeaving();
        };
    });

    // The agricultural editor opens its default table on the newest day itself.
    TTileScreen agri;
    agri.listsTheTicketTables = true;
    agri.create = [](TTileScreenContext &context) -> QWidget * { return Ui::Create<TFrameEditorTicketAgri>(context.mainWindow); };
    agri.beforeFree = [](QWidget *page, TTileScreenContext &context) {
        if (!context.terminating)
            static_cast<TFrameEditorTicketAgri *>(page)->BeforeDestruction();
    };
    agri.beforeLeave = [](QWidget *page, TTileScreenContext &) { return TFrameEditor::AskToSaveChangesOf(page); };
    TileScreens::Register(QStringLiteral("TFrameEditorTicketAgri"), agri);
}
