/*
 * Puts the table, its header and a filter line into one widget and hands most calls on to the
 * pivot model, which holds the fields and the result. A change usually comes back as the model's
 * reset signal, on which modelReset sets the table's spans, the header and the filter line anew.
 * Cell texts pass through drawnText, so what the draw handler makes of them also counts when
 * bestFit measures the columns.
 */
#include "Platform/Ui/Pivot/PivotGrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "Platform/Ui/Pivot/PivotCellDelegate.h"
#include "Platform/Ui/Pivot/PivotHeaderView.h"
#include "Platform/Ui/Pivot/PivotModel.h"

namespace Ui {

PivotGrid::PivotGrid(QWidget *parent) : QWidget(parent), m_model(new PivotModel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("PivotTable"));
    m_header = new PivotHeaderView(m_model, m_table);
    m_table->setHorizontalHeader(m_header);
    m_table->setModel(m_model);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Lets rows be as low as the default size set next, whatever minimum the style has.
    m_table->verticalHeader()->setMinimumSectionSize(1);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->setWordWrap(false);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_delegate = new PivotCellDelegate(this, m_table);
    m_table->setItemDelegate(m_delegate);
    layout->addWidget(m_table, 1);
    m_prefilterBar = new QLabel(this);
    m_prefilterBar->setObjectName(QStringLiteral("PrefilterBar"));
    m_prefilterBar->setContentsMargins(6, 3, 6, 3);
    // A filter may hold < and >, which a label left to detect the format could take for markup.
    m_prefilterBar->setTextFormat(Qt::PlainText);
    m_prefilterBar->hide();
    layout->addWidget(m_prefilterBar);
    // Connected after setModel, so the table has handled a reset itself before the spans are set
    // for the new layout.
    connect(m_model, &QAbstractItemModel::modelReset, this, &PivotGrid::modelReset);
}

PivotGrid::~PivotGrid() = default;

Data::DataSource *PivotGrid::dataSource() const
{
    return m_model->dataSource();
}

void PivotGrid::setDataSource(Data::DataSource *source)
{
    // The model only marks its result stale here, so the layout stays the old one until the
    // rebuild.
    m_model->setDataSource(source);
}

PivotField *PivotGrid::createField()
{
    return m_model->createField();
}

void PivotGrid::deleteAllFields()
{
    m_model->deleteAllFields();
}

int PivotGrid::fieldCount() const
{
    // Counts the fields of every area, hidden ones included.
    return int(m_model->fields().size());
}

PivotField *PivotGrid::field(int index) const
{
    // An index out of range gives null.
    return m_model->fields().value(index);
}

QString PivotGrid::prefilter() const
{
    return m_model->prefilter();
}

void PivotGrid::setPrefilter(const QString &text)
{
    m_model->setPrefilter(text);
    // The model throws before this line when it refuses a text, and the bar then keeps the old
    // one. The error shown is still that of the latest rebuild until modelReset comes here again.
    updatePrefilterBar();
}

void PivotGrid::beginUpdate()
{
    m_model->beginUpdate();
}

void PivotGrid::endUpdate()
{
    m_model->endUpdate();
}

void PivotGrid::expandAll()
{
    m_model->expandAll();
}

void PivotGrid::setCustomDrawCell(CustomDrawCellHandler handler)
{
    m_customDrawCell = std::move(handler);
    // A repaint is enough, as the handler changes texts and not the model. Column widths stay
    // until bestFit is called.
    m_table->viewport()->update();
}

QString PivotGrid::drawnText(const PivotLayout &layout, int row, int column) const
{
    QString text = m_model->cellText(layout, row, column);
    if (column < layout.leadingColumns || !m_customDrawCell)
        return text;
    PivotCustomDrawCell cell;
    cell.row = row;
    // With 2 leading columns, table column 5 is column 3 to the handler.
    cell.column = column - layout.leadingColumns;
    cell.field = m_model->dataFieldOf(layout, column);
    // The enum's values rise from Cross to GrandTotal, so a Total row (2) under a GrandTotal
    // column (4) gives GrandTotal.
    cell.kind = std::max(layout.rows.at(row).kind, layout.columns.at(cell.column).kind);
    cell.value = m_model->cellValue(layout, row, column);
    cell.displayText = text;
    m_customDrawCell(cell);
    // Only the text is read back; whatever else the handler sets in the cell is dropped with it.
    return cell.displayText;
}

void PivotGrid::modelReset()
{
    // Totals reach across the leading columns below their level.
    m_table->clearSpans();
    const PivotLayout &layout = m_model->layout();
    // A total in column 1 with a span of 2 covers columns 1 and 2. Spans go by row and column
    // number, so the old ones had to be cleared first.
    for (int r = 0; r < layout.rows.size(); ++r)
        for (int c = 0; c < layout.rows.at(r).headers.size(); ++c)
            if (layout.rows.at(r).headers.at(c).span > 1)
                m_table->setSpan(r, c, 1, layout.rows.at(r).headers.at(c).span);
    m_header->followLayout();
    updatePrefilterBar();
}

void PivotGrid::updatePrefilterBar()
{
    const QString text = m_model->prefilter().trimmed();
    const QString error = m_model->prefilterError();
    m_prefilterBar->setText(QStringLiteral("Filter: ") + text + (error.isEmpty() ? QString() : QStringLiteral("  (") + error + QLatin1Char(')')));
    m_prefilterBar->setVisible(!text.isEmpty());
}

void PivotGrid::bestFit()
{
    // Must come before the layout is read, or a waiting change would leave the widths measured on
    // old texts.
    m_model->ensureCurrent();
    const PivotLayout &layout = m_model->layout();
    const QFontMetrics plain(m_table->font());
    QFont boldFont = m_table->font();
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    const int padding = 16;
    QList<int> widths(layout.columnCount(), 0);
    for (int c = 0; c < layout.columnCount(); ++c) {
        // Every leading column gets room for a button, whether or not a given row has one there.
        const int button = c < layout.leadingColumns ? PivotCellDelegate::buttonSpace(m_table) : 0;
        for (int r = 0; r < layout.rows.size(); ++r) {
            const PivotRowHeader header = c < layout.leadingColumns ? layout.rows.at(r).headers.value(c) : PivotRowHeader{};
            if (header.span > 1)
                continue; // a total reaching across columns sets none of them
            const bool total = layout.rows.at(r).kind != PivotCellKind::Cross ||
                               (c >= layout.leadingColumns && layout.columns.at(c - layout.leadingColumns).kind != PivotCellKind::Cross);
            widths[c] = std::max(widths[c], (total ? bold : plain).horizontalAdvance(drawnText(layout, r, c)) + padding + button);
        }
    }
    for (const PivotHeaderCell &cell : layout.header) {
        const int needed = m_header->cellTextWidth(cell) + padding;
        int have = 0;
        for (int c = cell.column; c < cell.column + cell.columnSpan; ++c)
            have += widths[c];
        // A header cell that needs 140 over columns of 50 and 60 has 110, so its last column grows
        // by 30 to 90. Later cells already count that growth.
        if (needed > have && cell.columnSpan > 0)
            widths[cell.column + cell.columnSpan - 1] += needed - have;
    }
    for (int c = 0; c < layout.columnCount(); ++c)
        m_header->resizeSection(c, std::max(widths[c], 40));
}

} // namespace Ui
