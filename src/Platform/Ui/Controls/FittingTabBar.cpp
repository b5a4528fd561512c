/*
 * Takes the same few pixels off each tab when the captions together are a little too wide for the
 * bar's room. The fitting measures the tabs at their natural widths and stores one squeeze, which
 * the size hints subtract and the painting reads. It runs again when tabs come or go, and when the
 * room, the font or the style changes. While the squeeze is 0 the bar paints as a plain QTabBar.
 */
#include "Platform/Ui/Controls/FittingTabBar.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <algorithm>

namespace Ui {

namespace {

// Each side of a caption keeps at least this much of the style's room.
constexpr int keptBesideCaption = 4;

} // namespace

FittingTabBar::FittingTabBar(QWidget *parent) : QTabBar(parent)
{
    // A parent given at construction is set before this class's event() can hear of it, so its
    // filter is installed here.
    if (parent)
        parent->installEventFilter(this);
}

QSize FittingTabBar::tabSizeHint(int index) const
{
    QSize hint = QTabBar::tabSizeHint(index);
    hint.rwidth() -= m_squeeze;
    return hint;
}

void FittingTabBar::tabInserted(int index)
{
    QTabBar::tabInserted(index);
    refit();
}

void FittingTabBar::tabRemoved(int index)
{
    QTabBar::tabRemoved(index);
    refit();
}

void FittingTabBar::resizeEvent(QResizeEvent *event)
{
    QTabBar::resizeEvent(event);
    // Inside a tab widget the bar's own width follows from its tabs' hints, so the parent's resize
    // is heeded instead, through the event filter.
    if (!qobject_cast<QTabWidget *>(parentWidget()))
        refit();
}

bool FittingTabBar::eventFilter(QObject *watched, QEvent *event)
{
    // The parent already has its new size when this event arrives, so room() measures the new
    // width. The event is then passed on.
    if (watched == parentWidget() && event->type() == QEvent::Resize && qobject_cast<QTabWidget *>(parentWidget()))
        refit();
    return QTabBar::eventFilter(watched, event);
}

bool FittingTabBar::event(QEvent *event)
{
    // The room is the tab widget's, wherever the bar is put.
    if (event->type() == QEvent::ParentAboutToChange && parentWidget())
        parentWidget()->removeEventFilter(this);
    else if (event->type() == QEvent::ParentChange && parentWidget())
        parentWidget()->installEventFilter(this);
    return QTabBar::event(event);
}

void FittingTabBar::changeEvent(QEvent *event)
{
    QTabBar::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        refit();
}

int FittingTabBar::room() const
{
    const auto *tabs = qobject_cast<const QTabWidget *>(parentWidget());
    if (!tabs)
        return width();
    int room = tabs->width();
    for (const Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner})
        if (const QWidget *widget = tabs->cornerWidget(corner); widget && widget->isVisibleTo(tabs))
            room -= widget->sizeHint().width();
    return room;
}

bool FittingTabBar::canSqueeze() const
{
    // The squeeze works across and is drawn with text alone, so upright bars and tabs with an icon
    // or a button keep their full width.
    if (shape() != QTabBar::RoundedNorth && shape() != QTabBar::RoundedSouth)
        return false;
    for (int index = 0; index < count(); ++index)
        if (!tabIcon(index).isNull() || tabButton(index, QTabBar::LeftSide) || tabButton(index, QTabBar::RightSide))
            return false;
    return true;
}

void FittingTabBar::refit()
{
    // Laying the tabs out below can resize the bar and call back in here.
    if (m_refitting || count() == 0)
        return;
    m_refitting = true;
    int natural = 0;
    int visible = 0;
    for (int index = 0; index < count(); ++index)
        if (isTabVisible(index)) {
            // The base class's hint is without the squeeze, so an earlier fitting does not skew
            // this one.
            natural += QTabBar::tabSizeHint(index).width();
            ++visible;
        }
    const int most = std::max(0, style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, this) - 2 * keptBesideCaption);
    const int shortBy = natural - room();
    int squeeze = 0;
    // With 24 pixels of style room, a tab can give up 24 - 8 = 16. Three tabs 20 pixels too wide
    // in all lose (20 + 2) / 3 = 7 each, rounded up so that no pixel is left over. Short by more
    // than 3 * 16 = 48, they are not squeezed at all.
    if (shortBy > 0 && visible > 0 && shortBy <= most * visible && canSqueeze())
        squeeze = (shortBy + visible - 1) / visible;
    if (squeeze != m_squeeze) {
        m_squeeze = squeeze;
        // The bar lays its tabs out again from their new hints.
        setElideMode(elideMode());
    }
    m_refitting = false;
}

QRect FittingTabBar::captionRect(int index) const
{
    QStyleOptionTab tab;
    initStyleOption(&tab, index);
    QRect caption = style()->subElementRect(QStyle::SE_TabBarTabText, &tab, this);
    if (m_squeeze > 0) {
        // The style's room beside the caption, less the squeeze, shared by both sides.
        const int beside = (style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, this) - m_squeeze) / 2;
        caption.setLeft(tab.rect.left() + beside);
        caption.setRight(tab.rect.right() - beside);
    }
    return caption;
}

void FittingTabBar::paintEvent(QPaintEvent *event)
{
    if (m_squeeze == 0) {
        QTabBar::paintEvent(event);
        return;
    }
    // The style draws each tab's shape; the caption goes in the room the squeeze leaves, which
    // the style's own label would clip to its wider margins.
    QStylePainter painter(this);
    if (drawBase()) {
        QStyleOptionTabBarBase base;
        base.initFrom(this);
        base.shape = shape();
        base.documentMode = documentMode();
        base.tabBarRect = rect();
        const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
        // The base line runs along the edge facing the page: the top for tabs below it, the bottom
        // for tabs above. No other shape gets here, as canSqueeze() refuses them.
        base.rect = shape() == QTabBar::RoundedSouth ? QRect(0, 0, width(), overlap) : QRect(0, height() - overlap, width(), overlap);
        if (currentIndex() >= 0)
            base.selectedTabRect = tabRect(currentIndex());
        painter.drawPrimitive(QStyle::PE_FrameTabBarBase, base);
    }
    for (int index = 0; index < count(); ++index)
        if (index != currentIndex() && isTabVisible(index))
            drawSqueezedTab(painter, index);
    // The chosen tab last: its shape overlaps its neighbours'.
    if (currentIndex() >= 0 && isTabVisible(currentIndex()))
        drawSqueezedTab(painter, currentIndex());
}

void FittingTabBar::drawSqueezedTab(QStylePainter &painter, int index) const
{
    QStyleOptionTab tab;
    initStyleOption(&tab, index);
    painter.drawControl(QStyle::CE_TabBarTabShape, tab);
    const QRect caption = captionRect(index);
    painter.drawItemText(caption, Qt::AlignCenter | Qt::TextShowMnemonic, tab.palette, tab.state & QStyle::State_Enabled, tab.text,
                         QPalette::WindowText);
    if (tab.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The frame reaches 2 pixels past the caption, within the 4 kept on each side.
        focus.rect = caption.adjusted(-2, 0, 2, 0);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

FittingTabWidget::FittingTabWidget(QWidget *parent) : QTabWidget(parent)
{
    // The bar is replaced before any tab is added, as QTabWidget requires.
    setTabBar(new FittingTabBar(this));
}

} // namespace Ui
