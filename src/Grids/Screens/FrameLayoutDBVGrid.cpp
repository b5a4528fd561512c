/*
 * Builds an inspector frame from a vertical grid, a record navigator and an OK button, and keeps
 * the grid's caption column fitted as sizes change. The New and Save actions press the navigator's
 * buttons, so they act on the source bound there. AfterConstruction settles the look and unbinds
 * the navigator, so the caller fills the grid and calls SetDataSource after it. When the owner is
 * itself a window, the OK button shows and the window's caption names the dataset.
 */
#include "Grids/Screens/FrameLayoutDBVGrid.h"

#include <QEvent>
#include <QPushButton>
#include <QResizeEvent>

#include "Helper/Ui/LayoutControlHelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/DataControls/NewRowActions.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Platform/Ui/VerticalGrid/CaptionColumn.h"

TFrameLayoutDBVGrid::TFrameLayoutDBVGrid(QWidget *owner)
    : TFrameLayout(owner, QStringLiteral("FrameLayoutDBVGrid")), m_owner(owner)
{
    cxDBVerticalGrid1 = new Ui::VerticalGrid(this);
    cxDBVerticalGrid1->setObjectName(QStringLiteral("cxDBVerticalGrid1"));
    cxDBVerticalGrid1->setFrameShape(QFrame::NoFrame);
    cxDBVerticalGrid1->setVerticalScrollBarOnly();
    cxDBVerticalGrid1->setRowHeaderWidth(247);
    cxDBVerticalGrid1->focusFirstCellOnNewRecord = true;
    // The layout can resize the grid while the frame keeps its size, so the grid's own resize
    // events are watched as well.
    cxDBVerticalGrid1->installEventFilter(this);
    // The layout control stacks its items from the top; the grid takes most of a pop-up.
    cxDBVerticalGrid1->setMinimumHeight(420);

    cxDBNavigator1 = new Ui::DBNavigator(this);
    cxDBNavigator1->setObjectName(QStringLiteral("cxDBNavigator1"));
    using B = Ui::DBNavigator::Button;
    for (B hidden : {B::First, B::PriorPage, B::Prior, B::Next, B::NextPage, B::Last, B::SaveBookmark, B::GotoBookmark, B::Filter})
        cxDBNavigator1->setButtonVisible(hidden, false);
    cxDBNavigator1->setInfoPanelVisible(true);

    cxButtonOK = new QPushButton(this);
    cxButtonOK->setObjectName(QStringLiteral("cxButtonOK"));
    cxButtonOK->setFixedSize(100, 25);
    // The base class has made ActionFileClose by now. Its text is copied once, so a later change
    // of the action's text does not reach the button.
    cxButtonOK->setText(ActionFileClose->text());
    connect(cxButtonOK, &QPushButton::clicked, ActionFileClose, &QAction::trigger);

    ActionFileSave = new QAction(this);
    ActionFileSave->setObjectName(QStringLiteral("ActionFileSave"));
    ActionFileSave->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    Ui::ConnectShowingErrors(ActionFileSave, this, &TFrameLayoutDBVGrid::ActionFileSaveExecute);
    ActionFileNew = new QAction(this);
    ActionFileNew->setObjectName(QStringLiteral("ActionFileNew"));
    ActionFileNew->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    Ui::ConnectShowingErrors(ActionFileNew, this, &TFrameLayoutDBVGrid::ActionFileNewExecute);
    // A shortcut works only once its action belongs to a widget; without these two calls Ctrl+S
    // and Ctrl+N would do nothing here.
    addAction(ActionFileSave);
    addAction(ActionFileNew);
    // Ctrl+N starts a row only in rows that take one, as the navigator's Insert does.
    new Ui::NewRowActions(this, {ActionFileNew}, [this] { return cxDBNavigator1->dataSource(); });

    Ui::LayoutGroup *root = dxLayoutControlFrameLayoutGroup_Root;
    dxLayoutGroupTitle = root->addGroup(QStringLiteral("dxLayoutGroupTitle"), QString());
    dxLayoutGroupTitle->setHidden(true);
    dxLayoutGroupTitle->setShowBorder(false);
    dxLayoutGroupVGrid = root->addGroup(QStringLiteral("dxLayoutGroupVGrid"), QString());
    dxLayoutGroupVGrid->setShowBorder(false);
    dxLayoutGroupVGrid->addItem(QStringLiteral("dxLayoutItemVGrid"), QStringLiteral("Inspector:"), cxDBVerticalGrid1)
        ->setCaptionVisible(false);
    dxLayoutGroupDBNavigator = root->addGroup(QStringLiteral("dxLayoutGroupDBNavigator"), QString());
    dxLayoutGroupDBNavigator->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    dxLayoutGroupDBNavigator->setShowBorder(false);
    dxLayoutGroupDBNavigator->addItem(QStringLiteral("dxLayoutItemDBNavigator"), QStringLiteral("Navigator:"), cxDBNavigator1)
        ->setCaptionVisible(false);
    dxLayoutItemButtonOK = dxLayoutGroupDBNavigator->addItem(QStringLiteral("dxLayoutItemButtonOK"), QString(), cxButtonOK);
    dxLayoutItemButtonOK->setCaptionVisible(false);
    // Stays hidden until AfterConstruction has looked at the owner.
    dxLayoutItemButtonOK->setVisible(false);
}

TFrameLayoutDBVGrid::~TFrameLayoutDBVGrid() = default;

// Looks only at the direct owner, not at the window around it. A frame placed on a panel inside a
// dialog gets null, and so has no OK button and leaves the dialog's caption alone. The pointer is
// kept raw, so the owner must outlive the frame.
QWidget *TFrameLayoutDBVGrid::ownerForm() const
{
    return m_owner && m_owner->isWindow() ? m_owner : nullptr;
}

void TFrameLayoutDBVGrid::AfterConstruction()
{
    TFrameLayout::AfterConstruction();
    // The settings from here on follow the base class's own step, so they have the last word on
    // the look.
    HideLayoutGroupBorders(dxLayoutControlFrameLayout);
    cxDBVerticalGrid1->setFrameShape(QFrame::NoFrame);
    cxDBVerticalGrid1->setVerticalScrollBarOnly();
    cxDBVerticalGrid1->focusFirstCellOnNewRecord = true;
    cxDBVerticalGrid1->navigatorVisible = false; // the frame's own navigator stands in for it
    dxLayoutItemButtonOK->setVisible(ownerForm() != nullptr);
    // Leaves the navigator unbound and an owning window titled plainly "Inspector" until a caller
    // binds a source.
    SetDataSource(nullptr);
}

void TFrameLayoutDBVGrid::SetDataSource(Data::DataSource *dataSource)
{
    cxDBNavigator1->setDataSource(dataSource);
    QWidget *form = ownerForm();
    if (!form)
        return;
    // The caption starts afresh at each call, so binding a second dataset does not append its name
    // to the first one's.
    form->setWindowTitle(QStringLiteral("Inspector"));
    auto *query = dataSource ? qobject_cast<Data::Query *>(dataSource->dataSet()) : nullptr;
    if (!query)
        return;
    // The display name comes first and the object name stands in for it. A display name of
    // "Customers" gives "Inspector: Customers". A dataset that is not a Data::Query leaves the
    // plain caption.
    QString name = query->property(DatasetDisplayNameProperty).toString();
    if (name.isEmpty())
        name = query->objectName();
    form->setWindowTitle(QStringLiteral("%1: %2").arg(form->windowTitle(), name));
}

void TFrameLayoutDBVGrid::FrameResize()
{
    cxDBVerticalGrid1Resize();
}

void TFrameLayoutDBVGrid::cxDBVerticalGrid1Resize()
{
    Ui::FitCaptionColumn(cxDBVerticalGrid1);
}

void TFrameLayoutDBVGrid::ActionFileNewExecute()
{
    cxDBNavigator1->click(Ui::DBNavigator::Button::Insert);
}

void TFrameLayoutDBVGrid::ActionFileSaveExecute()
{
    cxDBNavigator1->click(Ui::DBNavigator::Button::Post);
}

void TFrameLayoutDBVGrid::resizeEvent(QResizeEvent *event)
{
    // The base class handles the event first, so the captions are fitted after its own work.
    TFrameLayout::resizeEvent(event);
    FrameResize();
}

bool TFrameLayoutDBVGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cxDBVerticalGrid1 && event->type() == QEvent::Resize)
        cxDBVerticalGrid1Resize();
    // The resize is only observed: the event goes on to the base class and still reaches the grid
    // unless the base filters it.
    return TFrameLayout::eventFilter(watched, event);
}
