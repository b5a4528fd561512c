// The widths of a table view's columns: fitted to their contents, and shared out over the view's
// width where the view fits its columns to it.
#include "Platform/Ui/Grid/Table/GridTableView.h"

#include <QHeaderView>
#include <QLayout>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <optional>

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/DatasetModel.h"
#include "Platform/Ui/Core/PlainTextWidths.h"
#include "Platform/Ui/Grid/Table/GridGroupingModel.h"
#include "Platform/Ui/Grid/Table/GridHeaderView.h"
#include "Platform/Ui/Grid/Table/GridItemDelegate.h"

namespace Ui {

namespace {

// The dataset has rows the grid's model has not taken in yet (the dataset is opening).
bool RowsOnTheirWay(const Data::Dataset *dataset, const QAbstractItemModel *model)
{
    return dataset && dataset->isActive() && model->rowCount() != dataset->recordCount();
}

} // namespace

void GridTableView::applyBestFit()
{
    // Asked during an update (a list being reopened), the fit waits for the rows it brings. So
    // does a fit asked while the dataset opens: it tells its new state before its rows reach the
    // grid, and a fit then would measure the rows of before (none, after a close).
    if ((updating() || RowsOnTheirWay(dataSet(), m_sourceModel)) && !m_columns.isEmpty()) {
        m_pendingBestFit = true;
        return;
    }
    QHeaderView *header = m_table->horizontalHeader();
    const QList<int> needed = measureColumns();
    for (int logical = 0; logical < m_columns.size(); ++logical) {
        GridColumn *c = m_columns[logical];
        if (header->isSectionHidden(logical))
            continue;
        c->contentWidth = needed[logical];
        if (c->widthChosen)
            continue;
        const int width = std::max({needed[logical], c->minWidth, c->bestFitLeast});
        header->resizeSection(logical, width);
        c->width = width;
    }
    askForFittedWidth();
    fitColumnsToWidth();
}

QList<int> GridTableView::measureColumns() const
{
    const QHeaderView *header = m_table->horizontalHeader();
    const auto *captions = static_cast<const GridHeaderView *>(header);
    const QFontMetrics metrics(m_table->font());
    const QFontMetrics headerMetrics(header->font());
    // Measuring every row of a large dataset would stall the screen (a fit follows every
    // reopening of a list): the rows in sight and a sample spread over the rest tell the width
    // as well.
    const int rows = m_model->rowCount();
    const int first = std::max(0, m_table->rowAt(0));
    const int inSight = m_table->viewport()->height() / std::max(1, m_table->verticalHeader()->defaultSectionSize()) + 1;
    std::vector<int> sample;
    for (int row = first; row < std::min(rows, first + inSight); ++row)
        sample.push_back(row);
    const int rest = rows - (first + inSight);
    constexpr int spread = 20;
    for (int i = 0; rest > 0 && i < std::min(rest, spread); ++i)
        sample.push_back(first + inSight + int(qint64(i) * rest / std::min(rest, spread)));
    std::erase_if(sample, [this](int row) { return m_model->isGroupRow(row); });
    // A plain text's width is the sum of its characters' advances, kept per font; the same
    // other text (a name in another script) comes again and again down a column.
    PlainTextWidths &plain = PlainTextWidths::of(m_table->font());
    QHash<QString, int> measured;
    const auto textWidth = [&](const QString &text) {
        if (const std::optional<double> width = plain.width(text))
            return int(std::ceil(*width));
        auto found = measured.constFind(text);
        if (found == measured.constEnd())
            found = measured.insert(text, metrics.horizontalAdvance(text));
        return found.value();
    };
    // A table that wraps its values over the lines of rows as high as they need shows a value
    // whole while its longest word fits.
    const bool wraps = m_table->wordWrap() && m_table->textElideMode() == Qt::ElideNone;
    const auto valueWidth = [&](const QString &text) {
        if (!wraps)
            return textWidth(text);
        int widest = 0;
        for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            widest = std::max(widest, textWidth(word));
        return widest;
    };
    const auto *delegate = qobject_cast<const GridItemDelegate *>(m_table->itemDelegate());
    QList<int> needed(m_columns.size(), 0);
    for (int logical = 0; logical < m_columns.size(); ++logical) {
        if (header->isSectionHidden(logical))
            continue;
        const GridColumn *c = m_columns[logical];
        const QString caption = c->shownCaption();
        const std::optional<double> plainCaption = PlainTextWidths::of(header->font()).width(caption);
        int width = (plainCaption ? int(std::ceil(*plainCaption)) : headerMetrics.horizontalAdvance(caption)) + 24;
        // The header's own margins, its filter button and sort mark beside the caption.
        width = std::max(width, captions->wholeCaptionWidth(logical));
        for (int row : sample)
            width = std::max(width, valueWidth(m_model->data(m_model->index(row, logical)).toString()) + 12);
        if (m_footerVisible)
            width = std::max(width, textWidth(footerText(c)) + 12);
        if (m_model->data(m_model->index(first, logical), Qt::CheckStateRole).isValid())
            width = std::max(width, 28);
        // An open date cell shows its editor's whole date beside its drop-down button, also
        // where the column's values are short or empty. The editor covers the cell inside its
        // grid line.
        if (delegate && options.editing && c->properties.editing && c->expression.isEmpty())
            if (const int editor = delegate->dateEditorWidth(c); editor > 0)
                width = std::max(width, editor + (m_table->showGrid() ? 1 : 0));
        // A column whose cells carry icons needs the icon's room beside the widest text.
        if (iconSetRuleOf(c))
            for (int row : sample)
                if (m_model->data(m_model->index(row, logical), Qt::DecorationRole).isValid()) {
                    width += m_table->iconSize().isValid() ? m_table->iconSize().width() + 6 : 22;
                    break;
                }
        needed[logical] = width;
    }
    return needed;
}

void GridTableView::keepValuesWhole()
{
    if (m_wideningPending)
        return;
    m_wideningPending = true;
    QTimer::singleShot(0, this, [this] {
        m_wideningPending = false;
        widenToValues();
    });
}

void GridTableView::widenToValues()
{
    // The rows of a list being reopened come with its end; they are measured then.
    if (updating() || RowsOnTheirWay(dataSet(), m_sourceModel) || m_columns.isEmpty())
        return;
    QHeaderView *header = m_table->horizontalHeader();
    const QList<int> needed = measureColumns();
    bool wider = false;
    for (int logical = 0; logical < m_columns.size(); ++logical) {
        GridColumn *c = m_columns[logical];
        if (header->isSectionHidden(logical) || c->widthChosen)
            continue;
        wider = wider || needed[logical] > c->contentWidth;
        c->contentWidth = std::max(c->contentWidth, needed[logical]);
        if (options.columnAutoWidth || header->sectionSize(logical) >= needed[logical])
            continue;
        header->resizeSection(logical, needed[logical]);
        c->width = needed[logical];
    }
    if (wider && options.columnAutoWidth)
        fitColumnsToWidth();
}

void GridTableView::askForFittedWidth()
{
    if (!options.columnAutoWidth || !options.columnAutoWidthKeepsContents)
        return;
    const QHeaderView *header = m_table->horizontalHeader();
    int fitted = 0;
    for (int logical = 0; logical < m_columns.size(); ++logical)
        if (!header->isSectionHidden(logical))
            fitted += m_columns[logical]->width;
    // The frame, the row header and a vertical scroll bar (reserved: rows may come that need it).
    const QTableView *table = m_table;
    const int rowHeader = table->verticalHeader()->isVisible() ? table->verticalHeader()->width() : 0;
    const int scrollBar = table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table);
    const int asked = fitted + 2 * table->frameWidth() + rowHeader + scrollBar;
    if (asked != m_fittedWidth) {
        m_fittedWidth = asked;
        updateGeometry();
    }
}

QSize GridTableView::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    if (m_rowsAsked > 0)
        hint.setHeight(minimumSizeHint().height());
    if (m_fittedWidth > 0) {
        const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
        hint.setWidth(std::max(hint.width(), m_fittedWidth + margins.left() + margins.right()));
    }
    return hint;
}

void GridTableView::fitColumnsToWidth()
{
    if (!options.columnAutoWidth || m_fittingWidths)
        return;
    QHeaderView *header = m_table->horizontalHeader();
    const auto *captions = static_cast<const GridHeaderView *>(header);
    // The columns that keep their width take it first; the others share what is left in the
    // measure of the widths they were given (their best fit), so a wide date keeps more room
    // than a short count, and together they fill the view. None is given less than its values
    // need (but one the user sized), except a long text that shortens where the room is short:
    // it gives up its width first, down to its caption's. Shorter still, the columns scroll
    // sideways.
    std::vector<SharedColumn> shared;
    qint64 given = 0;
    qint64 least = 0;
    qint64 floor = 0;
    int kept = 0;
    // A shortened text keeps a few letters beside its ellipsis, whatever its caption.
    const int fewLetters = 8 * m_table->fontMetrics().averageCharWidth();
    for (int logical = 0; logical < m_columns.size(); ++logical) {
        if (header->isSectionHidden(logical))
            continue;
        const GridColumn *c = m_columns[logical];
        // A column the user sized keeps its width as one that is not shared does.
        if (!c->autoWidthSizable || c->widthChosen) {
            kept += header->sectionSize(logical);
            continue;
        }
        const int needs = std::max({c->minWidth, 1, c->contentWidth});
        const int width = std::max(needs, c->width > 0 ? c->width : header->sectionSize(logical));
        const int lowest = c->shortensWhenNarrow ? std::min(needs, std::max({c->minWidth, captions->wholeCaptionWidth(logical), fewLetters})) : needs;
        shared.push_back({logical, width, needs, lowest});
        given += width;
        least += needs;
        floor += lowest;
    }
    int room = m_table->viewport()->width() - kept;
    // A view that keeps its columns' contents, given less room than they need, keeps the widths
    // its values need and scrolls them sideways rather than cutting them; only a text that
    // shortens gives way.
    if (options.columnAutoWidthKeepsContents)
        room = int(std::max<qint64>(room, floor < least ? floor : given));
    if (shared.empty() || room <= 0)
        return;
    const QScopedValueRollback fitting(m_fittingWidths, true);
    if (room >= given) {
        // Each edge at its share of the room: the widths add up to the room exactly.
        int placed = 0;
        qint64 measured = 0;
        for (const SharedColumn &column : shared) {
            measured += column.width;
            const int edge = int(measured * room / given);
            header->resizeSection(column.logical, edge - placed);
            placed = edge;
        }
        return;
    }
    if (room < least) {
        shortenTexts(shared, room);
        return;
    }
    // Narrower than the widths given: each gives up its part above what it needs in the same
    // measure, down to what it needs.
    const qint64 spare = std::max<qint64>(0, room - least);
    const qint64 above = given - least;
    for (const SharedColumn &column : shared) {
        const qint64 share = above > 0 ? qint64(column.width - column.least) * spare / above : 0;
        header->resizeSection(column.logical, column.least + int(share));
    }
}

void GridTableView::shortenTexts(const std::vector<SharedColumn> &shared, int room)
{
    // Every column at what its values need, but the texts that shorten give up the room missing,
    // the longest first, down to its least, before the next longest gives any: a description
    // shortens while the code beside it stays whole.
    QHeaderView *header = m_table->horizontalHeader();
    qint64 missing = -qint64(room);
    std::vector<const SharedColumn *> texts;
    for (const SharedColumn &column : shared) {
        missing += column.least;
        if (column.lowest < column.least)
            texts.push_back(&column);
    }
    std::stable_sort(texts.begin(), texts.end(), [](const SharedColumn *a, const SharedColumn *b) { return a->least > b->least; });
    QHash<int, int> shortened;
    for (const SharedColumn *text : texts) {
        if (missing <= 0)
            break;
        const int given = int(std::min<qint64>(missing, text->least - text->lowest));
        shortened.insert(text->logical, text->least - given);
        missing -= given;
    }
    for (const SharedColumn &column : shared)
        header->resizeSection(column.logical, shortened.value(column.logical, column.least));
}

} // namespace Ui
