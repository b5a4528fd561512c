#include "Platform/Ui/Layout/LayoutControl.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QScopedValueRollback>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>

#include "Platform/Ui/Controls/FittingTabBar.h"
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

#include "Platform/Ui/Layout/FlowLayout.h"
#include "Platform/Ui/Layout/ScrollingPage.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Sys/Files/IniFile.h"
#include "Platform/Ui/Layout/LayoutSplitterPanes.h"
#include "Platform/Ui/Controls/Markup.h"
#include "Platform/Ui/Controls/WrappedHeight.h"

// Building the widgets of a layout from its items: groups, tabs, expand headers, splitter panes
// and aligned captions, and keeping what the user was typing across a rebuild.

namespace Ui {

namespace {

// The enabling the layout gives a control it places: its item's and groups', the control's own
// (what its screen last set on it), and for a button bound to an action (its default action, or
// the action named by the "boundAction" property of a button that follows one by hand) also the
// action's, so that a build never shows a button as offered while its action is off, nor offers a
// control its screen keeps off.
//
// The control's own enabling is what its screen set through LayoutControl::setControlEnabled.
// A control its screen switches by plain setEnabled is read instead: a state that differs from the
// one the last build left is the screen's; a state the build left is kept as it was before that
// build (so a control switched off by plain setEnabled while its item is off cannot be told from
// the build's own greying: screens switch such controls through setControlEnabled).
constexpr const char *ScreenEnabledProperty = "layoutScreenEnabled";
constexpr const char *OwnEnabledProperty = "layoutOwnEnabled";
constexpr const char *LaidOutEnabledProperty = "layoutLaidOutEnabled";
constexpr const char *PlacedEnabledProperty = "layoutPlacedEnabled";

// A cell open for typing in a list of the layout closes as it loses the focus (the list takes
// what was typed and drops the cell): the rebuild, which hides every control for a moment, must
// not close it under the user's keys. While it is held, it does not hear the focus go; it has
// the focus back once the rebuild is done.
class CellHeldOpen : public QObject {
public:
    explicit CellHeldOpen(QWidget *cell) : m_cell(cell) { cell->installEventFilter(this); }
    ~CellHeldOpen() override
    {
        if (m_cell)
            m_cell->removeEventFilter(this);
    }
    // Whether the widget is (within) a cell editor of an item view.
    static bool isCell(const QWidget *widget)
    {
        for (const QWidget *w = widget; w && w->parentWidget(); w = w->parentWidget())
            if (auto *view = qobject_cast<const QAbstractItemView *>(w->parentWidget()); view && view->viewport() == w)
                return true;
        return false;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::FocusOut; }

private:
    QPointer<QWidget> m_cell;
};

QAction *boundActionOf(QWidget *control)
{
    QAction *action = nullptr;
    if (auto *tool = qobject_cast<QToolButton *>(control))
        action = tool->defaultAction();
    if (!action)
        action = qobject_cast<QAction *>(control->property(LayoutControl::BoundActionProperty).value<QObject *>());
    return action;
}

void applyEnabling(QWidget *control, bool placed, bool own)
{
    const QAction *action = boundActionOf(control);
    const bool shown = placed && own && (!action || action->isEnabled());
    control->setProperty(OwnEnabledProperty, own);
    control->setProperty(PlacedEnabledProperty, placed);
    control->setProperty(LaidOutEnabledProperty, shown);
    control->setEnabled(shown);
}

void setLaidOutEnabled(QWidget *control, bool enabled)
{
    const QVariant screen = control->property(ScreenEnabledProperty);
    bool own = control->property(OwnEnabledProperty).toBool();
    if (screen.isValid()) {
        own = screen.toBool();
    } else {
        const bool stated = !control->testAttribute(Qt::WA_ForceDisabled);
        const QVariant laidOut = control->property(LaidOutEnabledProperty);
        if (!laidOut.isValid() || laidOut.toBool() != stated)
            own = stated;
    }
    applyEnabling(control, enabled, own);
}

} // namespace

void LayoutControl::setControlEnabled(QWidget *control, bool enabled)
{
    control->setProperty(ScreenEnabledProperty, enabled);
    const QVariant placed = control->property(PlacedEnabledProperty);
    if (placed.isValid())
        applyEnabling(control, placed.toBool(), enabled);
    else
        control->setEnabled(enabled);
}

namespace {

QLineEdit *lineEditOf(QWidget *widget)
{
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        return line;
    auto *combo = qobject_cast<QComboBox *>(widget);
    return combo && combo->isEditable() ? combo->lineEdit() : nullptr;
}

// Tells a group the user's clicks on its caption: a caption label, or the title of its box.
class CaptionClicks : public QObject {
public:
    CaptionClicks(LayoutGroup *group, QWidget *caption) : QObject(caption), m_group(group) { caption->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_group && captionRect(static_cast<QWidget *>(watched)).contains(mouse->position().toPoint()))
            emit m_group->captionClicked();
        return false;
    }

private:
    // A box's caption is its title; a click on its frame or inside it is none.
    static QRect captionRect(const QWidget *caption)
    {
        const auto *box = qobject_cast<const QGroupBox *>(caption);
        if (!box)
            return caption->rect();
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.textAlignment = box->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    }

    QPointer<LayoutGroup> m_group;
};

// A group's container that asks for the group's width while its place may narrow it.
template <class Base>
class WidthAsked : public Base {
public:
    template <class... Args>
    explicit WidthAsked(int width, Args &&...args) : Base(std::forward<Args>(args)...), m_width(width)
    {
    }
    QSize sizeHint() const override
    {
        QSize hint = Base::sizeHint();
        if (m_width > 0)
            hint.setWidth(std::max(m_width, Base::minimumSizeHint().width()));
        return hint;
    }

private:
    int m_width;
};

// The group's container with the space the group keeps free above it.
QWidget *spacedAbove(QWidget *built, int offset, QWidget *parent)
{
    if (offset <= 0)
        return built;
    auto *holder = new QWidget(parent);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, offset, 0, 0);
    column->addWidget(built);
    return holder;
}

// The width the group keeps or asks for, and its bound.
void applyWidth(const LayoutGroup *group, QWidget *container, int askedWidth)
{
    if (askedWidth > 0)
        container->setMaximumWidth(group->maximumWidth());
    else if (group->width() > 0)
        container->setFixedWidth(group->width());
    else if (group->maximumWidth() > 0)
        container->setMaximumWidth(group->maximumWidth());
}

// The visible pages of a tabbed group, in the order of its tabs.
QList<LayoutItemBase *> pagesOf(const LayoutGroup *tabbed)
{
    QList<LayoutItemBase *> pages;
    for (LayoutItemBase *child : tabbed->items())
        if (child->isVisible() && !qobject_cast<LayoutSplitterItem *>(child))
            pages << child;
    return pages;
}

// The group on the selected page of a tabbed group, when it collapses.
LayoutGroup *collapsiblePageOf(const LayoutGroup *tabbed)
{
    const QList<LayoutItemBase *> pages = pagesOf(tabbed);
    if (pages.isEmpty())
        return nullptr;
    LayoutItemBase *page = pages.at(qBound(0, tabbed->itemIndex(), int(pages.size()) - 1));
    auto *group = page->isGroup() ? static_cast<LayoutGroup *>(page) : nullptr;
    return group && group->hasExpandButton() ? group : nullptr;
}

// A group shows collapsed when it is collapsed itself, or when it shows its pages as tabs and
// the selected one is collapsed: it keeps to its tab row then.
bool showsCollapsed(const LayoutGroup *group)
{
    if (group->isTabbed() && !group->isHidden()) {
        const LayoutGroup *page = collapsiblePageOf(group);
        return page && !page->isExpanded();
    }
    return group->hasCaptionRow() && !group->isExpanded();
}

} // namespace

// Losing the focus drops a line's selection, and with it the completion the operator is typing
// into: the next keys would land after the completed text ("ACME" typed becoming "ACMECME").
LayoutControl::TypingState LayoutControl::typingStateOf(QWidget *focused)
{
    TypingState state;
    state.line = lineEditOf(focused);
    if (state.line) {
        state.text = state.line->text();
        state.cursor = state.line->cursorPosition();
        state.selectionStart = state.line->selectionStart();
        state.selectionLength = state.line->selectionLength();
    }
    return state;
}

void LayoutControl::restoreTypingState(const TypingState &state)
{
    QLineEdit *line = state.line;
    if (!line || line->text() != state.text)
        return;
    if (state.selectionStart < 0) {
        line->setCursorPosition(state.cursor);
    } else if (state.cursor == state.selectionStart) {
        line->setCursorPosition(state.selectionStart + state.selectionLength);
        line->cursorBackward(true, state.selectionLength);
    } else {
        line->setSelection(state.selectionStart, state.selectionLength);
    }
}

void LayoutControl::rebuild()
{
    if (m_closedForGood)
        return;
    // A control's handler that changes the layout while it is being rebuilt gets its change in
    // the next pass instead of tearing down the containers the pass is filling.
    if (m_rebuilding) {
        m_rebuildPending = true;
        return;
    }
    // The control that has the focus keeps it across the rebuild. It gives it up first, so that
    // hiding it does not walk the focus through every other control (and their handlers).
    QPointer<QWidget> focused = QApplication::focusWidget();
    if (focused && !m_content->isAncestorOf(focused))
        focused = nullptr;
    const TypingState typing = typingStateOf(focused);
    std::unique_ptr<CellHeldOpen> cell;
    if (focused && CellHeldOpen::isCell(focused))
        cell = std::make_unique<CellHeldOpen>(focused);
    for (int pass = 0; pass < 3 && (pass == 0 || m_rebuildPending); ++pass) {
        QScopedValueRollback<bool> rebuilding(m_rebuilding, true);
        if (focused && focused->hasFocus())
            focused->clearFocus();
        rebuildContent();
    }
    if (focused && focused->isVisibleTo(this)) {
        focused->setFocus();
        restoreTypingState(typing);
    }
    emit layoutChanged();
}

void LayoutControl::rebuildContent()
{
    m_rebuildPending = false;
    // Keep the controls alive while the old containers go.
    for (LayoutItemBase *item : absoluteItems()) {
        if (item->isGroup())
            continue;
        if (QWidget *control = static_cast<LayoutItem *>(item)->control()) {
            control->hide();
            control->setParent(m_content);
        }
    }
    delete m_built;
    m_built = buildGroup(m_root, m_content, true);
    auto *layout = static_cast<QVBoxLayout *>(m_content->layout());
    while (layout->count() > 0)
        delete layout->takeAt(0);
    // A control that wants the height (a grid) takes what is left; otherwise the items keep to
    // the top.
    const bool fills = m_built->layout() && (m_built->layout()->expandingDirections() & Qt::Vertical);
    layout->addWidget(m_built, fills ? 1 : 0);
    if (!fills)
        layout->addStretch(1);
    // Shown now rather than when the event loop comes round: the focused control gets its focus
    // back at once, before the next key is typed.
    if (m_content->isVisible())
        m_built->show();
}

QWidget *LayoutControl::expandHeader(LayoutGroup *group, bool captioned, QWidget *parent)
{
    auto *header = new QWidget(parent);
    header->setObjectName(group->objectName() + QStringLiteral("Header"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    if (group->hasExpandButton()) {
        auto *button = new QToolButton(header);
        button->setObjectName(group->objectName() + QStringLiteral("ExpandButton"));
        button->setAutoRaise(true);
        button->setArrowType(group->isExpanded() ? Qt::DownArrow : Qt::RightArrow);
        button->setToolTip(group->isExpanded() ? tr("Collapse") : tr("Expand"));
        // The rebuild that the change starts removes the button: it runs after the click is done.
        connect(button, &QToolButton::clicked, group, [group] { group->setExpanded(!group->isExpanded()); }, Qt::QueuedConnection);
        row->addWidget(button);
    }
    if (captioned) {
        // The caption may carry the program's markup (a title in a colour of its own).
        auto *title = new QLabel(MarkupToHtml(group->caption()), header);
        title->setObjectName(group->objectName() + QStringLiteral("Caption"));
        group->m_captionLabel = title;
        title->setTextFormat(Qt::RichText);
        QFont font = title->font();
        font.setBold(true);
        title->setFont(font);
        new CaptionClicks(group, title);
        row->addWidget(title);
    }
    row->addStretch(1);
    for (int i = 0; i < group->groupButtonCount(); ++i) {
        if (!group->isGroupButtonVisible(i))
            continue;
        auto *button = new QToolButton(header);
        button->setObjectName(group->objectName() + QStringLiteral("Button%1").arg(i));
        button->setText(group->groupButtonCaption(i));
        // Queued for the same reason as the expand button: the click may rebuild the header.
        connect(button, &QToolButton::clicked, group, [group, i] { group->clickGroupButton(i); }, Qt::QueuedConnection);
        row->addWidget(button);
    }
    return header;
}

void LayoutControl::alignCaptions(const LayoutGroup *group, QWidget *container)
{
    QList<QLabel *> captions;
    const auto captionOf = [container](const LayoutItemBase *item) {
        return container->findChild<QLabel *>(item->objectName() + QStringLiteral("Caption"));
    };
    for (const LayoutItemBase *child : group->items()) {
        if (!child->isVisible())
            continue;
        if (!child->isGroup()) {
            if (QLabel *caption = captionOf(child))
                captions << caption;
            continue;
        }
        const auto *row = static_cast<const LayoutGroup *>(child);
        if (row->direction() != LayoutGroup::Direction::Horizontal)
            continue;
        for (const LayoutItemBase *first : row->items())
            if (first->isVisible()) {
                if (QLabel *caption = first->isGroup() ? nullptr : captionOf(first))
                    captions << caption;
                break;
            }
    }
    int width = 0;
    for (const QLabel *caption : std::as_const(captions))
        width = std::max(width, caption->sizeHint().width());
    for (QLabel *caption : std::as_const(captions))
        caption->setMinimumWidth(width);
}

QWidget *LayoutControl::buildTabs(LayoutGroup *group, QWidget *parent, bool enabled)
{
    // Short of room, the tabs narrow to keep every caption in view.
    auto *tabs = new FittingTabWidget(parent);
    tabs->setObjectName(group->objectName());
    if (group->showsTabsWhole())
        tabs->setUsesScrollButtons(false);
    LayoutGroup *collapsible = collapsiblePageOf(group);
    const bool collapsed = collapsible && !collapsible->isExpanded();
    for (LayoutItemBase *child : pagesOf(group)) {
        QWidget *page;
        if (child == collapsible && collapsed) {
            page = new QWidget(tabs);
        } else if (child->isGroup()) {
            page = buildGroup(static_cast<LayoutGroup *>(child), tabs, enabled, true);
        } else {
            page = new QWidget(tabs);
            auto *pageLayout = new QVBoxLayout(page);
            if (QWidget *control = static_cast<LayoutItem *>(child)->control()) {
                control->setParent(page);
                setLaidOutEnabled(control, enabled && child->isEnabled());
                pageLayout->addWidget(control);
                control->show();
            }
        }
        // A page whose controls keep to their height keeps them at the top.
        if (page->layout() && !(page->layout()->expandingDirections() & Qt::Vertical)) {
            auto *holder = new QWidget(tabs);
            auto *holderLayout = new QVBoxLayout(holder);
            page->setParent(holder);
            holderLayout->addWidget(page);
            holderLayout->addStretch(1);
            page = holder;
        }
        if (group->scrollsPages())
            page = new ScrollingPage(page, tabs);
        tabs->addTab(page, child->caption());
    }
    tabs->setCurrentIndex(qBound(0, group->itemIndex(), qMax(0, tabs->count() - 1)));
    if (collapsible) {
        // The selected page collapses by a button at the start of the tab row; collapsed, the
        // group keeps to that row.
        auto *button = new QToolButton(tabs);
        button->setObjectName(collapsible->objectName() + QStringLiteral("ExpandButton"));
        button->setAutoRaise(true);
        button->setArrowType(collapsed ? Qt::RightArrow : Qt::DownArrow);
        button->setToolTip(collapsed ? tr("Expand") : tr("Collapse"));
        connect(button, &QToolButton::clicked, collapsible, [collapsible] { collapsible->setExpanded(!collapsible->isExpanded()); },
                Qt::QueuedConnection);
        tabs->setCornerWidget(button, Qt::TopLeftCorner);
    }
    if (collapsed) {
        const int button = tabs->cornerWidget(Qt::TopLeftCorner)->sizeHint().height();
        tabs->setFixedHeight(std::max(tabs->tabBar()->sizeHint().height(), button) + 2);
        tabs->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    connect(tabs, &QTabWidget::currentChanged, group, [this, group](int index) {
        if (index < 0)
            return;
        const LayoutGroup *before = collapsiblePageOf(group);
        group->m_itemIndex = index;
        // Another page that collapses, or none, brings its own button and height.
        if (collapsiblePageOf(group) != before)
            QMetaObject::invokeMethod(this, [this] { itemChanged(); }, Qt::QueuedConnection);
    });
    return tabs;
}

// The panel the items of a group that wraps flow in, in the group's layout; it takes the height
// its width needs. The caller puts the items in its flow layout.
QWidget *LayoutControl::buildWrappingGroup(LayoutGroup *group, QWidget *, QWidget *holder, QBoxLayout *layout, bool)
{
    auto *panel = new QWidget(holder);
    auto *flow = new FlowLayout(panel);
    flow->setContentsMargins(0, 0, 0, 0);
    if (group->itemSpacing() >= 0)
        flow->setSpacing(group->itemSpacing());
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    panel->setSizePolicy(policy);
    // In a splitter's pane the lines below the first are given no height unless the panel
    // asks for it as its least.
    WrappedHeight::keep(panel);
    layout->addWidget(panel);
    return panel;
}

QWidget *LayoutControl::buildGroup(LayoutGroup *group, QWidget *parent, bool parentEnabled, bool asPage)
{
    const bool enabled = parentEnabled && group->isEnabled();
    if (group->isTabbed() && !group->isHidden())
        return buildTabs(group, parent, enabled);
    QWidget *container;
    // A width with a bound is asked for, not kept.
    const int askedWidth = group->width() > 0 && group->maximumWidth() > 0 ? std::min(group->width(), group->maximumWidth()) : 0;
    const bool checkable = !asPage && !group->isHidden() && group->hasCaptionCheckBox();
    const bool framed = checkable || (!asPage && !group->isHidden() && group->showBorder());
    const bool captioned = !asPage && !group->isHidden() && group->isCaptionVisible() && !group->caption().isEmpty();
    if (framed) {
        // A group that collapses shows its caption beside its expand button instead.
        const bool titled = (captioned || checkable) && !(group->hasCaptionRow() && !asPage);
        auto *box = new WidthAsked<QGroupBox>(askedWidth, titled ? group->caption() : QString(), parent);
        if (checkable) {
            box->setCheckable(true);
            connect(box, &QGroupBox::toggled, group, &LayoutGroup::setCaptionChecked);
        } else if (titled) {
            new CaptionClicks(group, box);
        }
        container = box;
    } else {
        container = new WidthAsked<QWidget>(askedWidth, parent);
    }
    container->setObjectName(group->objectName());
    // A group that collapses has its caption row above its items, whichever way they run; the
    // items sit in a holder of their own below it.
    const bool collapsible = !asPage && group->hasCaptionRow();
    const LayoutGroup *parentGroup = group->parentGroup();
    const bool besideOthers = parentGroup && parentGroup->direction() == LayoutGroup::Direction::Horizontal;
    // Collapsed beside others, the group narrows to its caption row; below others it keeps its
    // width.
    if (!(collapsible && !group->isExpanded() && besideOthers))
        applyWidth(group, container, askedWidth);
    QWidget *holder = container;
    if (collapsible) {
        auto *rows = new QVBoxLayout(container);
        if (!framed)
            rows->setContentsMargins(0, 0, 0, 0);
        rows->addWidget(expandHeader(group, captioned, container));
        if (!group->isExpanded()) {
            // Collapsed, the group keeps to its caption row: beside others at their top, below
            // others at its own height.
            if (besideOthers) {
                rows->addStretch(1);
                container->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
            } else
                container->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
            return container;
        }
        holder = new QWidget(container);
        rows->addWidget(holder, 1);
    }
    const bool wraps = group->wrapsItems() && group->direction() == LayoutGroup::Direction::Horizontal;
    QBoxLayout *layout = group->direction() == LayoutGroup::Direction::Horizontal && !wraps
                             ? static_cast<QBoxLayout *>(new QHBoxLayout(holder))
                             : static_cast<QBoxLayout *>(new QVBoxLayout(holder));
    if (!framed || collapsible)
        layout->setContentsMargins(0, 0, 0, 0);
    if (group->itemSpacing() >= 0)
        layout->setSpacing(group->itemSpacing());
    // The items of a group that wraps flow in a panel of their own, each item with its caption
    // beside it; splitters are not offered there.
    QWidget *flowPanel = wraps ? buildWrappingGroup(group, container, holder, layout, enabled) : nullptr;
    QLayout *flow = flowPanel ? flowPanel->layout() : nullptr;
    QWidget *itemHolder = flowPanel ? flowPanel : holder;
    const auto place = [&layout, flow](QWidget *widget, int stretch = 0, Qt::Alignment alignment = {}) {
        if (flow)
            flow->addWidget(widget);
        else
            layout->addWidget(widget, stretch, alignment);
    };
    if (!wraps && !collapsible && !framed && captioned) {
        auto *title = new QLabel(group->caption());
        QFont font = title->font();
        font.setBold(true);
        title->setFont(font);
        new CaptionClicks(group, title);
        layout->addWidget(title);
    }
    if (group->alignVert() == LayoutGroup::AlignVert::Fixed && group->height() > 0)
        container->setFixedHeight(group->height());
    // Splitters divide the group into panes the user resizes; the items between two splitters
    // go into one pane.
    const QList<LayoutSplitterItem *> splitters = wraps ? QList<LayoutSplitterItem *>() : LayoutSplitterPanes::dividing(group);
    LayoutSplitterPanes *panes = nullptr;
    if (!splitters.isEmpty()) {
        panes = new LayoutSplitterPanes(group, splitters, holder);
        layout->addWidget(panes, 1);
        layout = panes->addPane(holder);
    }
    for (LayoutItemBase *child : group->items()) {
        if (!child->isVisible())
            continue;
        if (auto *splitter = qobject_cast<LayoutSplitterItem *>(child)) {
            if (splitters.contains(splitter))
                layout = panes->addPane(holder);
            continue;
        }
        if (child->isGroup()) {
            auto *childGroup = static_cast<LayoutGroup *>(child);
            const bool vertical = group->direction() == LayoutGroup::Direction::Vertical;
            // A collapsed group keeps to the top of its place, at its caption row's height.
            const bool collapsed = showsCollapsed(childGroup);
            const bool fills = childGroup->alignVert() == LayoutGroup::AlignVert::Client && vertical && !collapsed;
            // A group that asks for its width keeps to the left of a wider place.
            const bool asksWidth = vertical && childGroup->width() > 0 && childGroup->maximumWidth() > 0;
            Qt::Alignment alignment;
            if (asksWidth)
                alignment |= Qt::AlignLeft;
            if ((collapsed && vertical) || (!vertical && childGroup->keepsToTop()))
                alignment |= Qt::AlignTop;
            QWidget *built = spacedAbove(buildGroup(childGroup, itemHolder, enabled), childGroup->offsetTop(), itemHolder);
            place(built, fills ? 1 : 0, alignment);
            continue;
        }
        QWidget *control = static_cast<LayoutItem *>(child)->control();
        const bool showCaption = child->isCaptionVisible() && !child->caption().isEmpty();
        if (!showCaption && control && !static_cast<LayoutItem *>(child)->m_imagePlace) {
            control->setParent(itemHolder);
            setLaidOutEnabled(control, enabled && child->isEnabled());
            place(control);
            control->show();
            continue;
        }
        // An empty place takes no room in a flow.
        if (flow && !control && !showCaption)
            continue;
        auto *row = new QWidget(itemHolder);
        const bool above = static_cast<LayoutItem *>(child)->isCaptionAbove() && showCaption;
        QBoxLayout *rowLayout = above ? static_cast<QBoxLayout *>(new QVBoxLayout(row)) : new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        if (above)
            rowLayout->setSpacing(2);
        if (auto *item = static_cast<LayoutItem *>(child); item->m_imagePlace) {
            item->m_imageLabel = new QLabel(row);
            item->m_imageLabel->setObjectName(child->objectName() + QStringLiteral("Image"));
            item->setImage(item->m_image);
            rowLayout->addWidget(item->m_imageLabel);
        }
        if (showCaption) {
            auto *caption = new QLabel(child->caption(), row);
            caption->setObjectName(child->objectName() + QStringLiteral("Caption"));
            child->m_captionLabel = caption;
            rowLayout->addWidget(caption);
        }
        if (control) {
            control->setParent(row);
            setLaidOutEnabled(control, enabled && child->isEnabled());
            // A value kept narrower than its row stands beside its caption, as every other value
            // does: the box would centre it in the room it leaves. Only where the row is as wide
            // as its group: beside other items (a horizontal group) it takes no room from them.
            const bool capped = !above && control->maximumWidth() < QWIDGETSIZE_MAX && group->direction() == LayoutGroup::Direction::Vertical;
            rowLayout->addWidget(control, above ? 0 : (capped ? 1000 : 1));
            if (capped)
                rowLayout->addStretch(1);
            control->show();
        } else {
            rowLayout->addStretch(1);
        }
        place(row);
    }
    if (panes)
        panes->finish();
    if (group->alignsCaptions())
        alignCaptions(group, container);
    // Unticked, the box disables what it holds (after it holds it, so that ticking enables
    // them again).
    if (auto *box = qobject_cast<QGroupBox *>(container); checkable && box && !group->isCaptionChecked()) {
        const QSignalBlocker blocker(box);
        box->setChecked(false);
    }
    if (group->scrollsContent() && !asPage) {
        // Grows no more than its items ask: what the room has to spare goes to the lists.
        auto *area = new ScrollingPage(container, parent);
        area->setSizePolicy(container->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
        return area;
    }
    return container;
}

} // namespace Ui
