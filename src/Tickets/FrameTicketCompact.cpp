/*
 * Turns the weighing screen into a single centred column and registers it as a tile screen. The
 * constructor rearranges the layout groups, AfterConstruction ties layout changes to FrameResize,
 * and FrameResize derives the side margins from the main window's width. The registered callbacks
 * create the page, activate the scale once it is shown and deactivate it before the page is freed.
 */
#include "Tickets/FrameTicketCompact.h"

#include <QLayout>
#include <QPlainTextEdit>

#include "App/TileScreens.h"
#include "Platform/Ui/Application.h"
#include "Platform/Ui/Component.h"
#include "Platform/Ui/LayoutControl.h"

TFrameTicketCompact::TFrameTicketCompact(QWidget *owner) : TFrameTicket(owner, QStringLiteral("FrameTicketCompact"))
{
    setObjectName(QStringLiteral("FrameTicketCompact"));
    // One column: the ticket side first, the lists under it.
    dxLayoutControlFrameLayout->setGroupDirection(dxLayoutGroupMain, Ui::LayoutGroup::Direction::Vertical);
    dxLayoutControlFrameLayout->moveItem(dxLayoutGroupRight, dxLayoutGroupMain, 0);
    dxLayoutControlFrameLayout->clearUndoHistory();
    // The item is looked up by name and may be absent; then there is nothing to hide.
    if (Ui::LayoutItemBase *complete = dxLayoutControlFrameLayout->findItem(QStringLiteral("dxLayoutItemWeighOut")))
        complete->setVisible(false);
}

TFrameTicketCompact::~TFrameTicketCompact() = default;

void TFrameTicketCompact::AfterConstruction()
{
    TFrameTicket::AfterConstruction();
    cxDBMemoNote->setFixedWidth(368);
    connect(dxLayoutControlFrameLayout, &Ui::LayoutControl::layoutChanged, this, &TFrameTicketCompact::FrameResize);
}

// Half of what the window has beyond a 1024 pixel column: a width of 1920 gives 448 on each side,
// while 1000 would give -12 and is raised to 0.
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
    // Starts from the current margins so that top and bottom keep their values.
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
    // The compact screen opens no camera or traffic-signal window.
    screen.afterShow = [](QWidget *page, TTileScreenContext &) {
        if (auto *ticket = qobject_cast<TFrameTicketCompact *>(page)) {
            ticket->cxDBLookupComboBoxTruckIDEnter();
            ticket->ActivateScale();
        }
    };
    // Needs the page still alive: its two windows are closed first, the scale is deactivated last.
    screen.beforeFree = [](QWidget *page, TTileScreenContext &) {
        if (auto *ticket = qobject_cast<TFrameTicketCompact *>(page)) {
            ticket->CloseTrafficSignalForm();
            ticket->CloseIPCameraForm();
            ticket->DeactivateScale();
        }
    };
    TileScreens::Register(QStringLiteral("TFrameTicketCompact"), std::move(screen));
}
