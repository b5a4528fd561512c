#include "Platform/Ui/Navigation/NavBar.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMenu>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "Platform/Ui/Core/ImageList.h"

namespace Ui {

NavBarElement::NavBarElement(NavBar *bar, const QString &name) : QObject(bar), m_bar(bar)
{
    setObjectName(name);
}

void NavBarElement::setCaption(const QString &caption)
{
    m_caption = caption;
    emit changed();
}

void NavBarElement::setHint(const QString &hint)
{
    m_hint = hint;
    emit changed();
}

void NavBarElement::setImageIndex(int index)
{
    m_imageIndex = index;
    emit changed();
}

void NavBarElement::setVisible(bool visible)
{
    m_visible = visible;
    emit changed();
}

// ---------------------------------------------------------------------------------------------

NavBarItem::NavBarItem(NavBar *bar, const QString &name) : NavBarElement(bar, name) {}

void NavBarItem::setImageIndex(int index)
{
    m_icon = m_bar->imageList() ? m_bar->imageList()->icon(index) : QIcon();
    NavBarElement::setImageIndex(index);
}

void NavBarItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
    emit changed();
}

void NavBarItem::setAction(QAction *action)
{
    if (m_action == action)
        return;
    disconnect(m_actionChanged);
    m_action = action;
    if (action) {
        m_actionChanged = connect(action, &QAction::changed, this, &NavBarItem::takeFromAction);
        takeFromAction();
    }
}

void NavBarItem::takeFromAction()
{
    if (!m_action)
        return;
    m_caption = m_action->text();
    m_hint = m_action->toolTip();
    if (!m_action->icon().isNull())
        m_icon = m_action->icon();
    m_enabled = m_action->isEnabled();
    m_visible = m_action->isVisible();
    emit changed();
}

void NavBarItem::click()
{
    if (!m_enabled)
        return;
    if (m_action)
        m_action->trigger();
    emit clicked(this);
}

// ---------------------------------------------------------------------------------------------

NavBarGroup::NavBarGroup(NavBar *bar, const QString &name) : NavBarElement(bar, name) {}

void NavBarGroup::addLink(NavBarItem *item)
{
    m_links.append(item);
    emit changed();
}

// ---------------------------------------------------------------------------------------------

NavBar::NavBar(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toggle = makeButton(this);
    m_toggle->setObjectName(QStringLiteral("HamburgerButton"));
    m_toggle->setText(QStringLiteral("\u2630"));
    m_toggle->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(m_toggle, &QToolButton::clicked, this, [this] { setCollapsed(!m_collapsed); });
    layout->addWidget(m_toggle);

    m_scroll = new QScrollArea;
    // A click on an item leaves the focus in the box typed into, as a toolbar does: the item's
    // command hands the typed value over itself, once (taken by the bar on the press, the value
    // would be stored, and a refusal of it told, before the command stores it again).
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    m_groupsLayout = new QVBoxLayout(content);
    m_groupsLayout->setContentsMargins(0, 0, 0, 0);
    m_groupsLayout->setSpacing(0);
    m_groupsLayout->addStretch(1);
    m_scroll->setWidget(content);
    // The links that stand in the bar follow the height the groups' area gets.
    m_scroll->installEventFilter(this);
    layout->addWidget(m_scroll, 1);
    // The pinned items go below the groups, in the order pinned.
    setAutoFillBackground(true);
    applyWidth();
}

QToolButton *NavBar::makeButton(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    // As wide as the bar, never wider: a longer name is the bar's to wrap, not to push past its edge.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    button->setMinimumHeight(36);
    button->setIconSize(QSize(24, 24));
    button->installEventFilter(this);
    return button;
}

NavBarGroup *NavBar::addGroup(const QString &name, const QString &caption, int imageIndex)
{
    auto *group = new NavBarGroup(this, name);
    group->setCaption(caption);
    group->setImageIndex(imageIndex);
    m_groups.append(group);

    auto *content = m_groupsLayout->parentWidget();
    GroupView view{group, makeButton(content), new QWidget(content), {}};
    view.header->setObjectName(name + QStringLiteral("Header"));
    QFont headerFont = view.header->font();
    headerFont.setBold(true);
    view.header->setFont(headerFont);
    auto *linksLayout = new QVBoxLayout(view.links);
    linksLayout->setContentsMargins(0, 0, 0, 0);
    linksLayout->setSpacing(0);
    view.more = makeButton(view.links);
    view.more->setObjectName(name + QStringLiteral("More"));
    view.more->setPopupMode(QToolButton::InstantPopup);
    view.moreMenu = new QMenu(view.more);
    view.moreMenu->setObjectName(name + QStringLiteral("MoreMenu"));
    view.more->setMenu(view.moreMenu);
    view.more->hide();
    linksLayout->addWidget(view.more);
    connect(view.header, &QToolButton::clicked, this, [this, group] { setActiveGroup(group); });
    const int position = m_groupsLayout->count() - 1; // before the stretch
    m_groupsLayout->insertWidget(position, view.header);
    m_groupsLayout->insertWidget(position + 1, view.links);
    m_views.append(view);

    connect(group, &NavBarGroup::changed, this, [this, group] {
        // A new link gets its button here, in link order.
        for (GroupView &v : m_views) {
            if (v.group != group)
                continue;
            while (v.buttons.size() < group->links().size()) {
                NavBarItem *item = group->links().at(v.buttons.size());
                QToolButton *button = makeButton(v.links);
                button->setObjectName(group->objectName() + QLatin1Char('_') + item->objectName());
                button->setProperty("navBarItem", QVariant::fromValue<QObject *>(item));
                // A link stands checked only as the item of what is shown: the click's own
                // toggle is undone unless the click made it the current item.
                button->setCheckable(true);
                connect(button, &QToolButton::clicked, item, [this, item] {
                    item->click();
                    refresh();
                });
                // Before the drop-down, which stays last.
                static_cast<QVBoxLayout *>(v.links->layout())->insertWidget(int(v.buttons.size()), button);
                v.buttons.append({item, button});
            }
        }
        refresh();
    });
    if (!m_activeGroup && group->isVisible())
        m_activeGroup = group;
    refresh();
    return group;
}

NavBarItem *NavBar::addItem(const QString &name, const QString &caption, int imageIndex)
{
    auto *item = new NavBarItem(this, name);
    item->setCaption(caption);
    item->setImageIndex(imageIndex);
    m_items.append(item);
    connect(item, &NavBarItem::changed, this, &NavBar::refresh);
    return item;
}

NavBarItem *NavBar::findItem(const QString &name) const
{
    for (NavBarItem *item : m_items) {
        if (item->objectName() == name)
            return item;
    }
    return nullptr;
}

void NavBar::setActiveGroup(NavBarGroup *group)
{
    m_activeGroup = group;
    refresh();
}

void NavBar::pinItem(NavBarItem *item)
{
    QToolButton *button = makeButton(this);
    button->setObjectName(objectName() + QLatin1Char('_') + item->objectName());
    button->setProperty("navBarItem", QVariant::fromValue<QObject *>(item));
    connect(button, &QToolButton::clicked, item, &NavBarItem::click);
    static_cast<QVBoxLayout *>(layout())->addWidget(button);
    m_pinned.append({item, button});
    refresh();
}

void NavBar::setCurrentItem(NavBarItem *item)
{
    m_currentItem = item;
    refresh();
}

void NavBar::setCollapsed(bool collapsed)
{
    if (m_collapsed == collapsed)
        return;
    m_collapsed = collapsed;
    applyWidth();
    refresh();
    emit collapsedChanged(collapsed);
}

void NavBar::setCollapsedWidth(int width)
{
    m_collapsedWidth = width;
    applyWidth();
}

void NavBar::setExpandedWidth(int width)
{
    m_expandedWidth = qMax(m_collapsedWidth, width);
    applyWidth();
}

void NavBar::setExpandedWidthBound(int most)
{
    const int bound = std::max(0, most);
    if (bound == m_expandedWidthBound)
        return;
    m_expandedWidthBound = bound;
    applyWidth();
}

void NavBar::applyWidth()
{
    // Collapsed, the bar is as wide as its names need, with room for the scroll bar that shows
    // when the groups are taller than the window.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int collapsed = std::max(m_collapsedWidth, m_collapsedTextRoom + 8 + scrollBar);
    // Expanded, at least the width set, and as wide as the longest name beside its icon: a name
    // is never cut. The width set stays what is stored.
    const int set = m_expandedWidthBound > 0 ? std::min(m_expandedWidth, m_expandedWidthBound) : m_expandedWidth;
    const int expanded = std::max(set, m_expandedNameRoom > 0 ? m_expandedNameRoom + scrollBar : 0);
    setFixedWidth(m_collapsed ? collapsed : expanded);
}

QFont NavBar::collapsedFont(const QFont &normal) const
{
    QFont small = normal;
    small.setPointSizeF(std::max(6.0, QFontInfo(normal).pointSizeF() * 0.75));
    return small;
}

namespace {

// A caption as it reads, without the mark of its shortcut letter ("E&xit").
QString PlainCaption(const QString &caption)
{
    QString plain = caption;
    return plain.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

} // namespace

int NavBar::expandedNameRoom() const
{
    int widest = 0;
    const auto widen = [&widest](const QToolButton *button) {
        const int text = button->fontMetrics().horizontalAdvance(PlainCaption(button->text()));
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        // The button's own margins on either side of its icon and name.
        widest = std::max({widest, button->sizeHint().width(), text + icon + 2 * 4});
    };
    for (const GroupView &view : m_views) {
        if (!view.group->isVisible())
            continue;
        widen(view.header);
        for (const auto &[item, button] : view.buttons)
            if (item->isVisible())
                widen(button);
    }
    for (const auto &[item, button] : m_pinned)
        if (item->isVisible())
            widen(button);
    return widest;
}

int NavBar::collapsedTextRoom() const
{
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics links(collapsedFont(m_hasItemFont ? m_itemFont : font()));
    const QFontMetrics headers(collapsedFont(bold));
    int room = m_collapsedWidth - 8;
    const auto widen = [&room](const QFontMetrics &metrics, const QString &caption) {
        for (const QString &word : PlainCaption(caption).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            room = std::max(room, metrics.horizontalAdvance(word));
    };
    for (const NavBarItem *item : m_items)
        if (item->isVisible())
            widen(links, item->caption());
    for (const NavBarGroup *group : m_groups)
        if (group->isVisible())
            widen(headers, group->caption());
    return room;
}

void NavBar::setItemFont(const QFont &font)
{
    m_itemFont = font;
    m_hasItemFont = true;
    refresh();
}

void NavBar::refresh()
{
    // Collapsed, each icon still says what it is: its name below it, in the bar's narrow width.
    const Qt::ToolButtonStyle style = m_collapsed ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon;
    const QFont linkFont = m_hasItemFont ? m_itemFont : font();
    if (const int room = collapsedTextRoom(); room != m_collapsedTextRoom) {
        m_collapsedTextRoom = room;
        applyWidth();
    }
    for (GroupView &view : m_views) {
        NavBarGroup *group = view.group;
        view.header->setVisible(group->isVisible());
        QFont headerFont = font();
        headerFont.setBold(true);
        showOnButton(view.header, headerFont, group->caption(), m_images ? m_images->icon(group->imageIndex()) : QIcon(), style);
        view.links->setVisible(group->isVisible() && group == m_activeGroup);
        for (const auto &[item, button] : view.buttons) {
            showOnButton(button, linkFont, item->caption(), item->icon(), style);
            button->setEnabled(item->isEnabled());
            button->setVisible(item->isVisible());
            button->setChecked(item == m_currentItem);
        }
    }
    for (const auto &[item, button] : m_pinned) {
        showOnButton(button, linkFont, item->caption(), item->icon(), style);
        button->setEnabled(item->isEnabled());
        button->setVisible(item->isVisible());
    }
    for (GroupView &view : m_views)
        showOnButton(view.more, linkFont, tr("More"), QWidget::style()->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton), style);
    if (const int room = m_collapsed ? m_expandedNameRoom : expandedNameRoom(); room != m_expandedNameRoom) {
        m_expandedNameRoom = room;
        applyWidth();
    }
    arrangeLinks();
}

int NavBar::heightOf(const QToolButton *button)
{
    return std::max(button->minimumHeight(), button->sizeHint().height());
}

void NavBar::arrangeLinks()
{
    if (!m_scroll)
        return;
    // The height the open group's links have: the groups' area less the groups' headers.
    int room = m_scroll->height();
    for (const GroupView &view : std::as_const(m_views))
        if (view.group->isVisible())
            room -= heightOf(view.header);
    for (GroupView &view : m_views) {
        const bool open = view.group->isVisible() && view.group == m_activeGroup;
        int needed = 0;
        for (const auto &[item, button] : view.buttons)
            if (item->isVisible())
                needed += heightOf(button);
        // Where they do not all fit, the drop-down takes its place at the foot of those that do.
        const bool overflows = open && needed > room;
        const int budget = overflows ? room - heightOf(view.more) : needed;
        int used = 0;
        // An entry may be the one being chosen (its item's click refreshes the bar): let go
        // of the old ones once their signals are over.
        for (QAction *old : view.moreMenu->actions()) {
            view.moreMenu->removeAction(old);
            old->deleteLater();
        }
        for (const auto &[item, button] : view.buttons) {
            if (!item->isVisible()) {
                button->hide();
                continue;
            }
            const int high = heightOf(button);
            const bool fits = !overflows || (used + high <= budget && view.moreMenu->isEmpty());
            button->setVisible(fits);
            if (fits) {
                used += high;
                continue;
            }
            QAction *entry = view.moreMenu->addAction(item->icon(), item->caption());
            entry->setObjectName(button->objectName());
            entry->setToolTip(item->hint());
            entry->setEnabled(item->isEnabled());
            entry->setCheckable(true);
            entry->setChecked(item == m_currentItem);
            connect(entry, &QAction::triggered, item, [this, item = QPointer<NavBarItem>(item)] {
                if (!item)
                    return;
                item->click();
                refresh();
            });
        }
        view.more->setVisible(overflows);
    }
}

void NavBar::showOnButton(QToolButton *button, const QFont &normal, const QString &caption, const QIcon &icon,
                          Qt::ToolButtonStyle style)
{
    button->setIcon(icon);
    button->setToolButtonStyle(style);
    button->setProperty("navBarCaption", caption);
    if (!m_collapsed) {
        button->setFont(normal);
        button->setText(caption);
        button->setMinimumHeight(36);
        return;
    }
    // The name under the icon in a smaller type, its words on as many lines as the narrow bar
    // needs (the widest word sets the bar's width). A shortcut mark ("E&xit") is left out: the
    // name under an icon is not typed.
    const QFont small = collapsedFont(normal);
    button->setFont(small);
    const QFontMetrics metrics(small);
    QStringList lines;
    for (const QString &word : PlainCaption(caption).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + QLatin1Char(' ') + word) <= m_collapsedTextRoom)
            lines.last() += QLatin1Char(' ') + word;
        else
            lines << word;
    }
    button->setText(lines.join(QLatin1Char('\n')).replace(QLatin1Char('&'), QStringLiteral("&&")));
    // As high as its lines need: a bar taller than the window scrolls, it never squeezes them.
    button->setMinimumHeight(std::max(36, button->sizeHint().height()));
}

bool NavBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll) {
        if (event->type() == QEvent::Resize)
            arrangeLinks();
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::ToolTip) {
        auto *button = qobject_cast<QToolButton *>(watched);
        auto *item = button ? qobject_cast<NavBarItem *>(button->property("navBarItem").value<QObject *>()) : nullptr;
        QString hint;
        if (item) {
            hint = item->hint();
            if (onGetLinkHint)
                onGetLinkHint(item, hint);
        } else if (button) {
            // A group's name, whole (collapsed, the button shows it cut).
            hint = button->property("navBarCaption").toString();
        }
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), hint, button);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Ui
