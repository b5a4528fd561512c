/*
 * Draws, measures and explains the column captions from one style option, which initSectionOption
 * builds for a section out of the model, the cursor, the pressed section and the column's sort
 * order. textRect then says how much room that option leaves the text. Painting, shownText and
 * wholeCaptionWidth all measure against that room, so what is cut on screen, what gets a tooltip
 * and what counts as wide enough agree. The mouse handlers keep m_pressed, which the next paint
 * reads to draw a section sunken.
 */
#include "Platform/Ui/Grid/Table/GridHeaderView.h"

#include <QCursor>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QToolTip>

#include "Platform/Ui/Grid/Table/GridTableView.h"

namespace Ui {

GridHeaderView::GridHeaderView(GridTableView *view, QWidget *parent) : QHeaderView(Qt::Horizontal, parent), m_view(view)
{
    setObjectName(QStringLiteral("GridHeader"));
    // A header view made by hand starts unclickable; with that, initSectionOption would skip the
    // sunken and hover states.
    setSectionsClickable(true);
}

void GridHeaderView::initSectionOption(QStyleOptionHeader &option, const QRect &rect, int section) const
{
    initStyleOption(&option);
    option.rect = rect;
    option.section = section;
    if (isEnabled())
        option.state |= QStyle::State_Enabled;
    if (window()->isActiveWindow())
        option.state |= QStyle::State_Active;
    if (sectionsClickable()) {
        // The cursor is read at paint time. The viewport test is needed because logicalIndexAt
        // looks only at the horizontal position in a horizontal header, so a cursor over the rows
        // below would otherwise light the section above it.
        const QPoint cursor = viewport()->mapFromGlobal(QCursor::pos());
        if (section == m_pressed)
            option.state |= QStyle::State_Sunken;
        else if (viewport()->rect().contains(cursor) && logicalIndexAt(cursor) == section)
            option.state |= QStyle::State_MouseOver;
    }
    const QVariant alignment = model() ? model()->headerData(section, orientation(), Qt::TextAlignmentRole) : QVariant();
    option.textAlignment = alignment.isValid() ? Qt::Alignment(alignment.toInt()) : defaultAlignment();
    option.text = model() ? model()->headerData(section, orientation(), Qt::DisplayRole).toString() : QString();

    const int visual = visualIndex(section);
    // Hidden sections do not count as ends: with four sections and visual positions 0 and 3
    // hidden, first is 1 and last is 2, so those two get the Beginning and End shapes.
    int first = 0;
    while (first < count() && isSectionHidden(logicalIndex(first)))
        ++first;
    int last = count() - 1;
    while (last >= 0 && isSectionHidden(logicalIndex(last)))
        --last;
    option.position = first == last   ? QStyleOptionHeader::OnlyOneSection
                      : visual == first ? QStyleOptionHeader::Beginning
                      : visual == last  ? QStyleOptionHeader::End
                                        : QStyleOptionHeader::Middle;
    // The mark follows the grid column's own sort order; the sort indicator kept by QHeaderView is
    // not asked.
    option.sortIndicator = QStyleOptionHeader::None;
    if (const GridColumn *column = m_view->column(section)) {
        // The mark points up for the ascending order, down for the descending one.
        if (column->sortOrder() == GridSortOrder::Ascending)
            option.sortIndicator = QStyleOptionHeader::SortUp;
        else if (column->sortOrder() == GridSortOrder::Descending)
            option.sortIndicator = QStyleOptionHeader::SortDown;
    }
}

QRect GridHeaderView::textRect(const QStyleOptionHeader &option) const
{
    // The label rectangle is shortened only where the style lets it run under the arrow. With a
    // label reaching to 95, an arrow starting at 84 and a margin of 4, the text ends at 80.
    QRect text = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
    if (option.sortIndicator != QStyleOptionHeader::None) {
        const QRect arrow = style()->subElementRect(QStyle::SE_HeaderArrow, &option, this);
        if (arrow.intersects(text))
            text.setRight(arrow.left() - style()->pixelMetric(QStyle::PM_HeaderMargin, &option, this));
    }
    return text;
}

QString GridHeaderView::shownText(int logicalIndex, int width, bool *cut) const
{
    QStyleOptionHeader option;
    initSectionOption(option, QRect(0, 0, width, height()), logicalIndex);
    const int room = textRect(option).width();
    const bool tooLong = option.fontMetrics.horizontalAdvance(option.text) > room;
    if (cut)
        *cut = tooLong;
    // Without eliding the whole caption comes back even when it does not fit; only the cut flag
    // tells the caller so.
    if (!tooLong || textElideMode() == Qt::ElideNone)
        return option.text;
    return option.fontMetrics.elidedText(option.text, textElideMode(), room);
}

int GridHeaderView::wholeCaptionWidth(int logicalIndex) const
{
    // The margins are what a wide section keeps beside its text.
    constexpr int wide = 4096;
    // Laid out at 4096, a section whose text room is 4080 keeps 16 for margins and mark, so a
    // caption 100 wide needs 116.
    QStyleOptionHeader option;
    initSectionOption(option, QRect(0, 0, wide, height()), logicalIndex);
    return option.fontMetrics.horizontalAdvance(option.text) + wide - textRect(option).width();
}

void GridHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    QStyleOptionHeader option;
    initSectionOption(option, rect, logicalIndex);
    const int room = textRect(option).width();
    // The same test as in shownText, so a section is painted cut exactly when its tooltip would
    // appear.
    if (option.fontMetrics.horizontalAdvance(option.text) > room) {
        if (textElideMode() == Qt::ElideNone)
            // Cut at its end only: a centred text would lose both ends.
            option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        else
            option.text = option.fontMetrics.elidedText(option.text, textElideMode(), room);
    }
    painter->save();
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();
}

bool GridHeaderView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // Beyond the last section the index is -1, cut stays false and a tooltip still showing is
        // hidden. Returning true keeps the base class from putting up a tooltip of its own.
        const int logical = logicalIndexAt(help->pos());
        bool cut = false;
        if (logical >= 0)
            shownText(logical, sectionSize(logical), &cut);
        if (cut)
            QToolTip::showText(help->globalPos(), model()->headerData(logical, orientation(), Qt::DisplayRole).toString(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QHeaderView::viewportEvent(event);
}

void GridHeaderView::mousePressEvent(QMouseEvent *event)
{
    // Set before the base class handles the press, so a repaint it causes already finds the
    // pressed section. Another button, or a press beside the sections, leaves -1.
    m_pressed = event->button() == Qt::LeftButton ? logicalIndexAt(event->position().toPoint()) : -1;
    QHeaderView::mousePressEvent(event);
}

void GridHeaderView::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = -1;
    QHeaderView::mouseReleaseEvent(event);
    // Without this repaint the section could stay drawn sunken after m_pressed is cleared.
    viewport()->update();
}

} // namespace Ui
