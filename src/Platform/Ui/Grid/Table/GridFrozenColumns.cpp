/*
 * Lays a second table over the left edge of the main one and keeps the two in step. Header
 * changes, model resets and inserted columns run refresh, which orders, hides and sizes the
 * columns and ends in place. Resize, show and move events caught by the event filter run place
 * alone, since they change geometry only. Model, selection model and delegate are the table's own
 * objects, so selection and edits are shared rather than copied.
 */
#include "Platform/Ui/Grid/Table/GridFrozenColumns.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>

#include "Platform/Ui/Grid/Table/GridHeaderView.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"

namespace Ui {

GridFrozenColumns::GridFrozenColumns(GridTableView *view, QTableView *table) : QTableView(table), m_view(view), m_table(table)
{
    setObjectName(QStringLiteral("GridFrozenColumns"));
    setHorizontalHeader(new GridHeaderView(view, this));
    setModel(table->model());
    // This has to follow setModel, which installs a selection model of its own; Qt also refuses a
    // selection model that belongs to a different model.
    setSelectionModel(table->selectionModel());
    setItemDelegate(table->itemDelegate());
    setSelectionBehavior(table->selectionBehavior());
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(table->verticalScrollMode());
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(table->verticalHeader()->defaultSectionSize());
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    // The fixed columns are sized in the table's own header, which lies beneath.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The two bars drive each other without looping, because setValue emits valueChanged only when
    // the value really changes.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, table->verticalScrollBar(), &QScrollBar::setValue);
    connect(table->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    QHeaderView *header = table->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, &GridFrozenColumns::refresh);
    connect(header, &QHeaderView::sectionMoved, this, &GridFrozenColumns::refresh);
    connect(table->model(), &QAbstractItemModel::modelReset, this, &GridFrozenColumns::refresh);
    connect(table->model(), &QAbstractItemModel::columnsInserted, this, &GridFrozenColumns::refresh);
    table->installEventFilter(this);
    // The rows' check boxes, when shown, push the table's cells to the right.
    table->viewport()->installEventFilter(this);
    m_tableViewport = table->viewport();
    // The overlay stays hidden until place finds a fixed column with some width.
    hide();
}

void GridFrozenColumns::refresh()
{
    // The moveSection calls on the table's header emit sectionMoved, which is connected to this
    // method; without the flag it would start again in the middle of its own loop.
    if (m_refreshing)
        return;
    m_refreshing = true;
    QHeaderView *header = m_table->horizontalHeader();
    int first = 0;
    // Fixed columns are pulled to the front and keep their relative order: with B and D fixed, A B
    // C D becomes B A C D and then B D A C.
    for (int visual = 0; visual < header->count(); ++visual) {
        const GridColumn *c = m_view->column(header->logicalIndex(visual));
        if (c && c->fixed) {
            if (visual != first)
                header->moveSection(visual, first);
            ++first;
        }
    }
    QHeaderView *own = horizontalHeader();
    own->setTextElideMode(header->textElideMode());
    // The overlay copies the table's visual order from left to right. Each section's present place
    // is looked up anew, since earlier moves shift those behind it. Both counts are checked
    // because the two headers need not have the same number of sections at this moment.
    for (int visual = 0; visual < header->count() && visual < own->count(); ++visual)
        own->moveSection(own->visualIndex(header->logicalIndex(visual)), visual);
    for (int logical = 0; logical < header->count(); ++logical) {
        const GridColumn *c = m_view->column(logical);
        const bool shown = c && c->fixed && !header->isSectionHidden(logical);
        setColumnHidden(logical, !shown);
        if (shown)
            setColumnWidth(logical, header->sectionSize(logical));
    }
    m_refreshing = false;
    place();
}

int GridFrozenColumns::frozenWidth() const
{
    const QHeaderView *header = m_table->horizontalHeader();
    int width = 0;
    // Hidden fixed columns add nothing: fixed columns of 80 and 120 shown and one of 60 hidden
    // give 200.
    for (int logical = 0; logical < header->count(); ++logical)
        if (const GridColumn *c = m_view->column(logical); c && c->fixed && !header->isSectionHidden(logical))
            width += header->sectionSize(logical);
    return width;
}

bool GridFrozenColumns::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        place();
    // Compared by the pointer kept at the start: while the table is being destroyed its
    // viewport's last events still come here, and the table is no longer one to ask.
    else if (watched == m_tableViewport && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        place();
    // The watched events are only observed; the base class decides what is returned, so the table
    // still handles them.
    return QTableView::eventFilter(watched, event);
}

void GridFrozenColumns::place()
{
    const int width = frozenWidth();
    if (width <= 0) {
        hide();
        return;
    }
    const int frame = m_table->frameWidth();
    // Both headers need the same height, or the overlay's rows would not line up with the table's.
    horizontalHeader()->setFixedHeight(m_table->horizontalHeader()->height());
    // Starting at the viewport's x leaves whatever lies to the left of the cells uncovered; the
    // height spans header and cells together.
    setGeometry(m_table->viewport()->x(), frame, width, m_table->viewport()->height() + m_table->horizontalHeader()->height());
    // The scroll range may change with the new height, so the position is copied again instead of
    // waiting for the table's bar to move.
    verticalScrollBar()->setValue(m_table->verticalScrollBar()->value());
    show();
    raise();
}

} // namespace Ui
