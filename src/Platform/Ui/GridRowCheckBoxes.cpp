/*
 * Puts a column of check boxes in place of a table's vertical header, with the table's selection
 * model as the sole store of what is ticked. Painting asks rowState() and allState(), which derive
 * each box from the selection; clicks go to toggleRow() and toggleAll(), which change the
 * selection. The selection's change signal then repaints the boxes, so a click paints nothing
 * itself. The table's corner button is taken over by an event filter and serves as the box for all
 * rows. An open group has no state of its own: its box sums up the rows below it.
 */
#include "Platform/Ui/GridRowCheckBoxes.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <QTableView>

#include "Platform/Ui/GridTableView.h"

namespace Ui {

GridRowCheckBoxes::GridRowCheckBoxes(GridTableView *view, QTableView *table)
    : QHeaderView(Qt::Vertical, table), m_view(view), m_table(table)
{
    setObjectName(QStringLiteral("GridRowCheckBoxes"));
    setSectionsClickable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Fixed);
    // Read before setVerticalHeader(), after which verticalHeader() is this header and the table's
    // row height would be lost.
    setDefaultSectionSize(table->verticalHeader()->defaultSectionSize());
    table->setVerticalHeader(this);
    // The table must have its model by now, since its selection model comes with it; a later
    // setModel() brings another selection model that this connection does not follow.
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &GridRowCheckBoxes::selectionChanged);
    // The table's corner button selects every row; here it is the box that ticks them all or none.
    m_corner = table->findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
    if (m_corner)
        m_corner->installEventFilter(this);
    hide();
}

QSize GridRowCheckBoxes::sizeHint() const
{
    // The boxes carry no text: the header's own hint would measure a row number's text for the
    // first and last hundred rows at every change of the rows, only for its width to be set here.
    return {style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 12, defaultSectionSize()};
}

bool GridRowCheckBoxes::rowSelected(int row) const
{
    return m_table->selectionModel()->isRowSelected(row, QModelIndex());
}

// Gives the row after the group's last one, found by walking down to the next group row of the
// same or an outer level. With groups of level 0 at rows 0 and 6 and of level 1 at rows 1 and 4,
// groupEnd(1) is 4 and groupEnd(0) is 6. The last group ends at the row count.
int GridRowCheckBoxes::groupEnd(int row) const
{
    const int level = m_view->groupLevelOf(row);
    const int rows = m_view->visibleRowCount();
    int end = row + 1;
    while (end < rows && !(m_view->isGroupRow(end) && m_view->groupLevelOf(end) <= level))
        ++end;
    return end;
}

// A data row or a closed group tells its own selection. An open group counts the boxes within it:
// with a ticked closed group and an open one holding a ticked and an unticked row, 2 of 3 boxes
// are ticked and the state is partial.
Qt::CheckState GridRowCheckBoxes::rowState(int row) const
{
    if (!m_view->isGroupRow(row) || !m_view->isGroupExpanded(row))
        return rowSelected(row) ? Qt::Checked : Qt::Unchecked;
    int ticked = 0;
    int boxes = 0;
    const int end = groupEnd(row);
    for (int inner = row + 1; inner < end; ++inner) {
        // An open inner group is told by its own rows.
        if (m_view->isGroupRow(inner) && m_view->isGroupExpanded(inner))
            continue;
        ++boxes;
        ticked += rowSelected(inner);
    }
    // An open group with nothing to count falls back on its own selection.
    if (boxes == 0)
        return rowSelected(row) ? Qt::Checked : Qt::Unchecked;
    return ticked == 0 ? Qt::Unchecked : ticked == boxes ? Qt::Checked : Qt::PartiallyChecked;
}

Qt::CheckState GridRowCheckBoxes::allState() const
{
    const QItemSelectionModel *selection = m_table->selectionModel();
    if (!selection->hasSelection())
        return Qt::Unchecked;
    // Without groups every row has a box of its own: counting the ticked ones tells.
    if (m_view->groupedColumnCount() == 0) {
        const qsizetype ticked = selection->selectedRows().size();
        return ticked == m_view->visibleRowCount() ? Qt::Checked : Qt::PartiallyChecked;
    }
    int ticked = 0;
    int boxes = 0;
    for (int row = 0; row < m_view->visibleRowCount(); ++row) {
        if (m_view->isGroupRow(row) && m_view->isGroupExpanded(row))
            continue;
        ++boxes;
        ticked += rowSelected(row);
    }
    // Zero ticked is tested first, so a view without boxes is unchecked although ticked equals
    // boxes.
    return ticked == 0 ? Qt::Unchecked : ticked == boxes ? Qt::Checked : Qt::PartiallyChecked;
}

void GridRowCheckBoxes::toggleRow(int row)
{
    QAbstractItemModel *model = m_table->model();
    if (row < 0 || row >= model->rowCount())
        return;
    const int lastColumn = std::max(0, model->columnCount() - 1);
    // A partly ticked group counts as not ticked, so a click fills it up before another click
    // empties it.
    const bool tick = rowState(row) != Qt::Checked;
    // The range starts at the group row itself, whose own selection rowState() reads once the
    // group is closed.
    const int end = m_view->isGroupRow(row) && m_view->isGroupExpanded(row) ? groupEnd(row) : row + 1;
    const QItemSelection rows(model->index(row, 0), model->index(end - 1, lastColumn));
    QItemSelectionModel::SelectionFlags flags = (tick ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows;
    // With one row to choose, ticking a row chooses it instead of the one before.
    if (tick && !m_view->options.multiSelect)
        flags |= QItemSelectionModel::Clear;
    m_table->selectionModel()->select(rows, flags);
}

void GridRowCheckBoxes::toggleAll()
{
    QAbstractItemModel *model = m_table->model();
    // Leaving here for an empty model also keeps the row index of -1 out of the selection below.
    if (allState() == Qt::Checked || model->rowCount() == 0) {
        m_table->selectionModel()->clearSelection();
        return;
    }
    if (!m_view->options.multiSelect)
        return;
    const QItemSelection all(model->index(0, 0), model->index(model->rowCount() - 1, std::max(0, model->columnCount() - 1)));
    m_table->selectionModel()->select(all, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void GridRowCheckBoxes::paintBox(QPainter *painter, const QRect &rect, Qt::CheckState state, const QWidget *widget) const
{
    QStyleOptionHeader section;
    section.initFrom(widget);
    section.rect = rect;
    section.orientation = Qt::Vertical;
    section.position = QStyleOptionHeader::Middle;
    style()->drawControl(QStyle::CE_HeaderSection, &section, painter, widget);

    QStyleOptionButton box;
    box.initFrom(widget);
    const int width = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
    const int height = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, widget);
    // QRect::center() rounds down, which the + 1 makes up for: in a section 20 pixels wide from 0,
    // the centre is 9 and a box of 14 covers 3 to 16, with 3 pixels free on either side.
    box.rect = QRect(rect.center().x() - width / 2 + 1, rect.center().y() - height / 2 + 1, width, height);
    box.state = QStyle::State_Enabled | (state == Qt::Checked ? QStyle::State_On : state == Qt::PartiallyChecked ? QStyle::State_NoChange : QStyle::State_Off);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
}

void GridRowCheckBoxes::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    painter->save();
    paintBox(painter, rect, rowState(logicalIndex), this);
    painter->restore();
}

void GridRowCheckBoxes::mousePressEvent(QMouseEvent *event)
{
    // The rows are ticked here, never chosen by the header's own row selection.
    m_pressedRow = event->button() == Qt::LeftButton ? logicalIndexAt(event->position().toPoint()) : -1;
    event->accept();
}

void GridRowCheckBoxes::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void GridRowCheckBoxes::mouseReleaseEvent(QMouseEvent *event)
{
    const int row = logicalIndexAt(event->position().toPoint());
    // A press and a release below the last row both give -1, so equal rows are not enough. A
    // release on another row than the pressed one ticks nothing.
    if (event->button() == Qt::LeftButton && row >= 0 && row == m_pressedRow)
        toggleRow(row);
    m_pressedRow = -1;
    event->accept();
}

void GridRowCheckBoxes::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A quick second click ticks again, as a second click would.
    mousePressEvent(event);
}

bool GridRowCheckBoxes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_corner)
        return QHeaderView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint: {
        QPainter painter(m_corner);
        paintBox(&painter, m_corner->rect(), allState(), m_corner);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Swallowed so that the button never goes down and does not select the rows itself. The
        // release after a double click still arrives below, so two quick clicks toggle twice.
        return true;
    case QEvent::MouseButtonRelease:
        // The release comes here even when the mouse has left the button, hence the test of the
        // position.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_corner->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
            toggleAll();
        return true;
    default:
        return QHeaderView::eventFilter(watched, event);
    }
}

void GridRowCheckBoxes::selectionChanged()
{
    // One row's change can alter the boxes of the groups around it, so the whole column is
    // repainted.
    viewport()->update();
    if (m_corner)
        m_corner->update();
}

} // namespace Ui
