#include "Retail/Screens/CounterOnALowPage.h"

#include <QEvent>
#include <QLayout>
#include <QStyle>
#include <algorithm>
#include <QRect>
#include <QWidget>
#include <utility>

#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Layout/ScrollingPage.h"

TCounterOnALowPage::TCounterOnALowPage(Ui::LayoutControl *layout, Groups groups)
    : QObject(layout), m_layout(layout), m_groups(std::move(groups))
{
    if (QWidget *content = m_layout->widget())
        content->installEventFilter(this);
}

bool TCounterOnALowPage::low()
{
    if (!m_arranging || !arrangeable())
        return false;
    const QWidget *content = m_layout->widget();
    if (m_layout->isCustomization() || !content)
        return m_low;
    const QRect page = m_layout->contentsRect();
    if (m_low && page.width() != m_measuredWidth)
        return false; // one above the other again, to be measured at the new width
    if (!m_low) {
        // Measured once the lists stand one above the other at this width; until then they stay so.
        if (m_layout->rebuildPending())
            return false;
        m_stackedHeight = content->minimumSizeHint().height();
        m_measuredWidth = page.width();
    }
    return m_stackedHeight > page.height();
}

void TCounterOnALowPage::arrange(bool low)
{
    if (!m_arranging || m_layout->isCustomization() || !arrangeable())
        return;
    setLow(low);
    fit();
}

bool TCounterOnALowPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest && watched == m_layout->widget() && m_arranging && !m_layout->isCustomization()
        && arrangeable())
        fit();
    return QObject::eventFilter(watched, event);
}

void TCounterOnALowPage::fit()
{
    if (!m_low)
        return;
    arrangeTruckAndScale();
    shareTheWidth();
    // The whole page in view but for the sale's fields: the buttons' rows and both lists at their
    // least, with whatever else the layout puts beside them; the sale's fields have what is left.
    QList<Ui::LayoutGroup *> inView;
    for (Ui::LayoutItemBase *item : m_groups.topRow->parentGroup()->items())
        if (item != m_groups.topRow && item->isGroup() && item->isVisible())
            inView << static_cast<Ui::LayoutGroup *>(item);
    Ui::FitScrollingGroup(m_layout, m_groups.topRow, inView);
}

void TCounterOnALowPage::stop()
{
    if (m_arranging && arrangeable())
        setLow(false);
    m_arranging = false;
}

bool TCounterOnALowPage::arrangeable() const
{
    const Ui::LayoutGroup *lists = m_groups.lists;
    return lists->isVisible() && !lists->isTabbed() && !m_groups.topRow->isTabbed() && m_groups.sales->parentGroup() == lists
           && m_groups.lines->parentGroup() == lists && m_groups.splitter->parentGroup() == lists
           && m_groups.topRow->parentGroup() == lists->parentGroup() && m_groups.buttonRows->parentGroup() == lists->parentGroup()
           && m_groups.truck->parentGroup() == m_groups.truckAndScale && m_groups.scale->parentGroup() == m_groups.truckAndScale
           && m_groups.truckAndScale->parentGroup() == m_groups.topRow;
}

// Only a change rebuilds the layout. A layout loaded as a low page left it is set right too.
void TCounterOnALowPage::setLow(bool low)
{
    using Direction = Ui::LayoutGroup::Direction;
    const Direction direction = low ? Direction::Horizontal : Direction::Vertical;
    // A layout kept while a low page had arranged it (customised there) holds a width as the
    // splitter's place: one above the other the lists share the height as designed.
    if (!low && !m_low && m_groups.lists->direction() == Direction::Horizontal)
        m_groups.splitter->setPosition(0);
    if (m_groups.lists->direction() != direction)
        m_groups.lists->setDirection(direction);
    if (low != m_low) {
        if (low) {
            m_stackedSplitterPosition = m_groups.splitter->position();
            m_groups.splitter->setPosition(0);
        } else {
            m_groups.splitter->setPosition(m_stackedSplitterPosition);
        }
    }
    m_groups.topRow->setScrollsContent(low);
    // The truck's fields scroll in a column of their own, as the customer's pages do theirs:
    // beside them the box is as high as the scale's column, and each column ends its view above
    // the first caption it would cut (the rows of the three columns do not line up), the live
    // weight whole.
    m_groups.truck->setScrollsContent(low);
    keepTheScaleCompact(low);
    // One above the other the scale stands under the truck, as designed.
    if (!low)
        putFirst(m_groups.truck);
    for (Ui::LayoutGroup *row : std::as_const(m_groups.rowsThatWrap))
        if (row->wrapsItems() != low)
            row->setWrapItems(low);
    m_low = low;
}

// On a low page the scale's column is the gauge at its least with the Lock button beside the
// scale's name above it and the switch below it, without captions and frames: the whole column
// stands in the box's height. As designed or customised again when the lists stand one above
// the other.
void TCounterOnALowPage::keepTheScaleCompact(bool low)
{
    if (low == m_low)
        return;
    if (low)
        compactTheScale();
    else
        putTheScaleBack();
}

void TCounterOnALowPage::compactTheScale()
{
    QWidget *gauge = m_groups.liveWeight;
    m_liveWeightHighest = gauge->maximumHeight();
    gauge->setMaximumHeight(gauge->minimumHeight());
    m_groups.scale->setKeepsToTop(true);
    if (Ui::LayoutGroup *row = m_groups.scaleRow) {
        m_scaleRowDirection = row->direction();
        row->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    }
    for (Ui::LayoutGroup *group : std::as_const(m_groups.framesLeftOut)) {
        m_framesLeftOut << Frame{group, group->isCaptionVisible(), group->showBorder()};
        group->setCaptionVisible(false);
        group->setShowBorder(false);
    }
}

void TCounterOnALowPage::putTheScaleBack()
{
    m_groups.liveWeight->setMaximumHeight(m_liveWeightHighest);
    m_groups.scale->setKeepsToTop(false);
    if (Ui::LayoutGroup *row = m_groups.scaleRow)
        row->setDirection(m_scaleRowDirection);
    for (const Frame &frame : std::exchange(m_framesLeftOut, {})) {
        frame.group->setCaptionVisible(frame.captionVisible);
        frame.group->setShowBorder(frame.showBorder);
    }
}

// The two lists have half the width each: the sales' navigator, totals and cash take as many
// lines as the sale's lines' navigator, price and amounts do.
void TCounterOnALowPage::shareTheWidth()
{
    const auto *lists = m_layout->findChild<QWidget *>(m_groups.lists->objectName());
    const int half = lists ? lists->width() / 2 : 0;
    if (half > 0 && m_groups.splitter->position() != half)
        m_groups.splitter->setPosition(half);
}

// Beside the customer's pages the truck and the scale stand side by side where the three fit the
// page's width, else the scale above the truck: the live weight stays at the top of the box.
void TCounterOnALowPage::arrangeTruckAndScale()
{
    using Direction = Ui::LayoutGroup::Direction;
    const bool oneLine = saleFieldsFitOneLine();
    if (const Direction direction = oneLine ? Direction::Horizontal : Direction::Vertical; m_groups.truckAndScale->direction() != direction)
        m_groups.truckAndScale->setDirection(direction);
    putFirst(oneLine ? m_groups.truck : m_groups.scale);
}

// Measured by what each of the three needs at its least, which does not change with their
// arrangement.
bool TCounterOnALowPage::saleFieldsFitOneLine() const
{
    const auto least = [this](const Ui::LayoutGroup *group) {
        const auto *shown = m_layout->findChild<QWidget *>(group->objectName());
        return shown ? shown->minimumSizeHint().width() : 0;
    };
    const auto *row = m_layout->findChild<QWidget *>(m_groups.topRow->objectName());
    const int spacing = row && row->layout() ? std::max(row->layout()->spacing(), 0) : 0;
    // The box's bar and the truck's column's own.
    const int bars = 2 * m_layout->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int needed = least(m_groups.pages) + least(m_groups.truck) + least(m_groups.scale) + 2 * spacing + bars;
    return needed <= m_layout->viewport()->width();
}

// A change of order made for the page's room, not an operator's: nothing to undo.
void TCounterOnALowPage::putFirst(Ui::LayoutGroup *group)
{
    if (group->index() == 0)
        return;
    m_layout->moveItem(group, m_groups.truckAndScale, 0);
    m_layout->clearUndoHistory();
}
