#include "Tickets/Screen/Frame/FrameTicketCompact.h"

#include <QLayout>
#include <QPlainTextEdit>

#include "Shell/TileScreens.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Layout/LayoutControl.h"

TFrameTicketCompact::TFrameTicketCompact(QWidget *owner) : TFrameTicket(owner, QStringLiteral("FrameTicketCompact"))
{
    setObjectName(QStringLiteral("FrameTicketCompact"));
    Ui::LayoutControl *layout = dxLayoutControlFrameLayout;
    // One column: the header and the weight at the top, then the ticket, the weighed-in list,
    // the daily totals and the inspector on pages of their own.
    layout->moveItem(dxLayoutControl1Group14, dxLayoutControlFrameLayoutGroup_Root, 0);
    layout->moveItem(dxLayoutGroupWeight, dxLayoutControlFrameLayoutGroup_Root, 1);
    layout->setGroupDirection(dxLayoutGroupMain, Ui::LayoutGroup::Direction::Vertical);
    layout->moveItem(dxLayoutGroupRight, dxLayoutGroupMain, 0);
    layout->setItemCaption(dxLayoutGroupRight, QStringLiteral("Ticket"));
    layout->moveItem(dxLayoutGroupInbound, dxLayoutGroupMain, 1);
    layout->moveItem(dxLayoutGroupTodaysTotals, dxLayoutGroupMain, 2);
    layout->moveItem(dxLayoutGroupInspector, dxLayoutGroupMain, 3);
    dxLayoutGroupMain->setTabbed(true);
    // The ticket's page is the tallest: on a low screen the pages scroll, so that the weighed-in
    // list and its navigator stand in view on theirs.
    dxLayoutGroupMain->setScrollsPages(true);
    // What is left of the standard screen's list side (the RZV6000 list) is not part of this one.
    dxLayoutGroupLeft->setVisible(false);
    for (const char *left : {"dxLayoutItemWeighOut", "dxLayoutItemTicketNew", "dxLayoutItemTare", "dxLayoutGroupCompany", "dxLayoutGroupDevExCamera"})
        if (Ui::LayoutItemBase *item = layout->findItem(QLatin1String(left)))
            item->setVisible(false);
    layout->clearUndoHistory();
}

TFrameTicketCompact::~TFrameTicketCompact() = default;

void TFrameTicketCompact::AfterConstruction()
{
    TFrameTicket::AfterConstruction();
    // The ticket number is not shown here, whatever the weighing rule gives the standard screen.
    dxLayoutGroupTicketInfo->setVisible(false);
    dxLayoutGroupInspector->setVisible(true);
    cxDBMemoNote->setFixedWidth(368);
    dxLayoutGroupMain->setItemIndex(0);
    connect(dxLayoutControlFrameLayout, &Ui::LayoutControl::layoutChanged, this, &TFrameTicketCompact::FrameResize);
}

bool TFrameTicketCompact::headerRowsWrap()
{
    // The column is no wider than a 1024-pixel monitor, where the standard screen's header rows
    // go on in a further line: here too a site's long ids and names, wider together than the
    // column, go on below instead of squeezing the tare and scrolling the page sideways.
    return true;
}

int TFrameTicketCompact::CenteringMargin(int mainClientWidth)
{
    const int margin = (mainClientWidth - 1024) / 2;
    return margin < 0 ? 0 : margin;
}

void TFrameTicketCompact::FrameResize()
{
    if (Ui::IsTerminating())
        return;
    const QWidget *main = Ui::MainForm();
    if (!main || !dxLayoutControlFrameLayout->widget() || !dxLayoutControlFrameLayout->widget()->layout())
        return;
    const int margin = CenteringMargin(main->contentsRect().width());
    QLayout *content = dxLayoutControlFrameLayout->widget()->layout();
    QMargins margins = content->contentsMargins();
    margins.setLeft(margin);
    margins.setRight(margin);
    content->setContentsMargins(margins);
    // The column is taller than most monitors: it scrolls rather than squeezing its rows.
    dxLayoutControlFrameLayout->widget()->setMinimumHeight(content->sizeHint().height());
}

void TFrameTicketCompact::ActionLayoutKeepCenteredExecute()
{
    FrameResize();
}

void RegisterCompactTicketScreen()
{
    TTileScreen screen;
    screen.create = [](TTileScreenContext &context) -> QWidget * { return Ui::Create<TFrameTicketCompact>(context.mainWindow); };
    screen.listsTheTicketTables = true;
    // The compact screen opens no camera or traffic-signal window.
    screen.afterShow = [](QWidget *page, TTileScreenContext &) {
        if (auto *ticket = qobject_cast<TFrameTicketCompact *>(page)) {
            ticket->cxDBLookupComboBoxTruckIDEnter();
            ticket->ActivateScale();
        }
    };
    screen.beforeLeave = [](QWidget *page, TTileScreenContext &) {
        auto *ticket = qobject_cast<TFrameTicketCompact *>(page);
        return !ticket || ticket->AskToLeaveTheTicket();
    };
    screen.beforeFree = [](QWidget *page, TTileScreenContext &) {
        if (auto *ticket = qobject_cast<TFrameTicketCompact *>(page)) {
            ticket->CloseTrafficSignalForm();
            ticket->CloseIPCameraForm();
            ticket->DeactivateScale();
        }
    };
    TileScreens::Register(QStringLiteral("TFrameTicketCompact"), std::move(screen));
}
