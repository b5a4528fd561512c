// A pivot laid out as a table: its rows, its columns and the header above them.
#include <QStringList>

#include "Platform/Ui/Pivot/PivotModel.h"

namespace Ui {

namespace {

// A group without children stays closed even when everything is to be expanded, which is what ends
// the recursion of the block methods.
bool opened(const PivotGroup *group, bool allExpanded)
{
    return group->hasChildren() && (allExpanded || group->expanded);
}

// A group of one group only would repeat that group's figures as its total.
bool hasOwnTotal(const PivotGroup *group)
{
    return group->children.size() > 1;
}

bool showsIn(const PivotField *field, PivotCellKind kind)
{
    return field->dataVisibility().testFlag(kind);
}

// Fills one PivotLayout by walking the group trees depth first. It keeps references only, so the
// layout and the field lists must outlive it. The layout's leadingColumns must be set beforehand:
// header cells are shifted by it and each row's header list is sized by it.
class LayoutBuilder {
public:
    LayoutBuilder(PivotLayout &layout, const QList<PivotField *> &rowFields, const QList<PivotField *> &columnFields,
                  const QList<PivotField *> &dataFields, bool allRows, bool allColumns)
        : m_layout(layout), m_rowFields(rowFields), m_columnFields(columnFields), m_dataFields(dataFields), m_allRows(allRows),
          m_allColumns(allColumns)
    {
    }

    void addRows(const PivotGroup *root)
    {
        if (m_rowFields.isEmpty()) {
            addRow(root, PivotCellKind::GrandTotal, PivotRowHeader::Kind::GrandTotal);
            return;
        }
        for (const PivotGroup *child : root->children)
            addRowBlock(child);
        addRow(root, PivotCellKind::GrandTotal, PivotRowHeader::Kind::GrandTotal);
    }

    // Header row 0 names the fields, one row follows for each column field, and a last one holds
    // the data captions when there are several data fields or no column fields. Two column fields
    // with two data fields give 1 + 2 + 1 = 4 rows.
    void addColumns(const PivotGroup *root)
    {
        const int levels = int(m_columnFields.size());
        const bool captionRow = m_dataFields.size() > 1 || levels == 0;
        m_layout.headerRows = 1 + levels + (captionRow ? 1 : 0);
        if (levels == 0) {
            // Without column fields every data field has its column.
            addDataColumns(root, PivotCellKind::GrandTotal, {}, true);
        } else {
            for (const PivotGroup *child : root->children)
                addColumnBlock(child, {});
            // The start is noted before the columns are made, because addHeader() takes its
            // default span from the columns present when it is called. If no data field shows
            // grand totals, the span is 0 and the cell is dropped.
            const int first = int(m_layout.columns.size());
            addDataColumns(root, PivotCellKind::GrandTotal, {PivotModel::grandTotalText()}, false);
            addHeader(1, first, levels, PivotModel::grandTotalText(), nullptr, true);
        }
        if (captionRow) {
            for (int c = 0; c < m_layout.columns.size(); ++c) {
                const int field = m_layout.columns.at(c).dataField;
                addHeader(m_layout.headerRows - 1, c, 1, field >= 0 ? m_dataFields.at(field)->caption() : QString(), nullptr, false, 1);
            }
        }
        addCorner();
    }

private:
    // With three row fields, the first leaf C under the opened groups A and B gets A, B and C in
    // columns 0, 1 and 2. The next leaf under B fills column 2 only, and B's total starts at
    // column 1 with span 3 - 1 = 2.
    void addRow(const PivotGroup *group, PivotCellKind kind, PivotRowHeader::Kind headerKind)
    {
        PivotLayoutRow row;
        row.group = group;
        row.kind = kind;
        const int leading = m_layout.leadingColumns;
        row.headers.resize(leading);
        // The groups whose block starts here show their values; a total reaches to the last column.
        for (const PivotGroup *open : std::as_const(m_unshown))
            row.headers[open->level] = {PivotRowHeader::Kind::Value, open, 1};
        m_unshown.clear();
        const int level = group->isGrandTotal() ? 0 : group->level;
        // A collapsed group's row, like a total, has the columns of the levels below it as well.
        const bool reaches = headerKind != PivotRowHeader::Kind::Value || group->hasChildren();
        row.headers[level] = {headerKind, group, reaches ? leading - level : 1};
        m_layout.rows.append(row);
    }

    void addRowBlock(const PivotGroup *group)
    {
        if (!opened(group, m_allRows)) {
            addRow(group, group->hasChildren() ? PivotCellKind::Total : PivotCellKind::Cross, PivotRowHeader::Kind::Value);
            return;
        }
        // Queued before the descent so that the first row made below shows this group's text. An
        // opened group has children, so the queue is empty again by the time its total is added.
        m_unshown.append(group);
        for (const PivotGroup *child : group->children)
            addRowBlock(child);
        if (hasOwnTotal(group))
            addRow(group, PivotCellKind::Total, PivotRowHeader::Kind::Total);
    }

    // The columns come first and the header cells above them after. The path is taken by value, so
    // each level extends and renames its own copy.
    void addColumnBlock(const PivotGroup *group, QStringList path)
    {
        const int levels = int(m_columnFields.size());
        const int first = int(m_layout.columns.size());
        path << group->text;
        if (!opened(group, m_allColumns)) {
            const PivotCellKind kind = group->hasChildren() ? PivotCellKind::Total : PivotCellKind::Cross;
            addDataColumns(group, kind, path, false);
            addHeader(1 + group->level, first, levels - group->level, group->text, group, false);
            return;
        }
        for (const PivotGroup *child : group->children)
            addColumnBlock(child, path);
        // Parts the children's columns from the group's total. With two column fields, one data
        // field and a level 0 group of two leaves, the children take columns 0 and 1 and the total
        // column 2: the group's cell covers 0 and 1 in header row 1, the total's cell covers
        // column 2 in rows 1 and 2.
        const int totalFirst = int(m_layout.columns.size());
        if (hasOwnTotal(group)) {
            path.last() = PivotModel::totalText(group);
            addDataColumns(group, PivotCellKind::Total, path, false);
            addHeader(1 + group->level, totalFirst, levels - group->level, PivotModel::totalText(group), nullptr, true);
        }
        // The test is needed because addHeader() reads a columnSpan of 0 as the default, which
        // would stretch this cell over the total's columns.
        if (totalFirst > first)
            addHeader(1 + group->level, first, 1, group->text, group, false, totalFirst - first);
    }

    void addDataColumns(const PivotGroup *group, PivotCellKind kind, const QStringList &path, bool everyField)
    {
        const int first = int(m_layout.columns.size());
        for (int d = 0; d < m_dataFields.size(); ++d) {
            if (!everyField && !showsIn(m_dataFields.at(d), kind))
                continue;
            QStringList named = path;
            if (m_dataFields.size() > 1 || path.isEmpty())
                named << m_dataFields.at(d)->caption();
            m_layout.columns.append({group, kind, d, named});
        }
        // With no data fields at all, a column with field -1 keeps the group's place. Where fields
        // exist but none shows this kind, the group gets no column.
        if (int(m_layout.columns.size()) == first && (m_dataFields.isEmpty() || everyField))
            m_layout.columns.append({group, kind, -1, path});
    }

    // Header cells are laid out in columns of the data area; the leading columns come first.
    void addHeader(int row, int firstColumn, int rowSpan, const QString &text, const PivotGroup *group, bool total, int columnSpan = -1)
    {
        // By default a cell covers the columns from its first one to the last one made so far.
        const int span = columnSpan > 0 ? columnSpan : int(m_layout.columns.size()) - firstColumn;
        if (span <= 0)
            return;
        m_layout.header.append({row, m_layout.leadingColumns + firstColumn, rowSpan, span, text, group, total});
    }

    void addCorner()
    {
        const int leading = m_layout.leadingColumns;
        QStringList captions;
        for (const PivotField *field : m_dataFields)
            captions << field->caption();
        QStringList columnCaptions;
        for (const PivotField *field : m_columnFields)
            columnCaptions << field->caption();
        // The top row names the fields of the data and column areas.
        m_layout.header.prepend({0, leading, 1, int(m_layout.columns.size()), columnCaptions.join(QStringLiteral(" | ")), nullptr, false});
        m_layout.header.prepend({0, 0, 1, leading, captions.join(QStringLiteral(" | ")), nullptr, false});
        // Fills the corner between the top row and the row field captions: with 4 header rows it
        // takes rows 1 and 2, with 2 there is no gap.
        if (m_layout.headerRows > 2)
            m_layout.header.append({1, 0, m_layout.headerRows - 2, leading, QString(), nullptr, false});
        for (int c = 0; c < leading; ++c)
            m_layout.header.append({m_layout.headerRows - 1, c, 1, 1, c < m_rowFields.size() ? m_rowFields.at(c)->caption() : QString(), nullptr, false});
    }

    PivotLayout &m_layout;
    const QList<PivotField *> &m_rowFields;
    const QList<PivotField *> &m_columnFields;
    const QList<PivotField *> &m_dataFields;
    bool m_allRows;
    bool m_allColumns;
    // Opened row groups that no row has shown yet, outermost first; the next addRow() takes them
    // all.
    QList<const PivotGroup *> m_unshown;
};

} // namespace

PivotLayout PivotModel::buildLayout(bool allRows, bool allColumns) const
{
    PivotLayout layout;
    // One leading column is kept even without row fields, so the grand total row has a place for
    // its header.
    layout.leadingColumns = std::max(1, int(m_rowFields.size()));
    if (m_fields.isEmpty())
        return layout;
    LayoutBuilder builder(layout, m_rowFields, m_columnFields, m_dataFields, allRows, allColumns);
    builder.addColumns(columnRoot());
    // A source without rows gives columns and header only, not even a grand total row.
    if (m_sourceRows > 0)
        builder.addRows(rowRoot());
    return layout;
}

// Null for a leading column, a column past the end and the placeholder with field -1. The index is
// also held against the present data fields, as the layout is the caller's.
const PivotField *PivotModel::dataFieldOf(const PivotLayout &layout, int column) const
{
    const int at = column - layout.leadingColumns;
    if (at < 0 || at >= layout.columns.size())
        return nullptr;
    const int field = layout.columns.at(at).dataField;
    return field >= 0 && field < m_dataFields.size() ? m_dataFields.at(field) : nullptr;
}

QVariant PivotModel::cellValue(const PivotLayout &layout, int row, int column) const
{
    const int at = column - layout.leadingColumns;
    if (row < 0 || row >= layout.rows.size() || at < 0 || at >= layout.columns.size())
        return {};
    const PivotLayoutRow &line = layout.rows.at(row);
    const PivotLayoutColumn &place = layout.columns.at(at);
    const PivotField *field = dataFieldOf(layout, column);
    if (!field)
        return {};
    // The greater of the two kinds decides, so the order of the enum's values matters here.
    // Without column fields each column was made as GrandTotal, so only the row's kind tells the
    // cells apart.
    const PivotCellKind kind = std::max(line.kind, place.kind);
    // Without column fields the columns are the fields themselves; their cells follow the row.
    const PivotCellKind shown = m_columnFields.isEmpty() ? line.kind : kind;
    if (!showsIn(field, shown))
        return {};
    return cellValue(line.group, place.group, place.dataField);
}

QString PivotModel::cellText(const PivotLayout &layout, int row, int column) const
{
    if (row < 0 || row >= layout.rows.size())
        return {};
    if (column < layout.leadingColumns) {
        // For a column outside the list value() returns a default header, so a negative column
        // needs no check of its own.
        const PivotRowHeader &header = layout.rows.at(row).headers.value(column);
        switch (header.kind) {
        case PivotRowHeader::Kind::Value: return header.group->text;
        case PivotRowHeader::Kind::Total: return totalText(header.group);
        case PivotRowHeader::Kind::GrandTotal: return grandTotalText();
        case PivotRowHeader::Kind::Blank: break;
        }
        return {};
    }
    return formatValue(dataFieldOf(layout, column), cellValue(layout, row, column));
}

} // namespace Ui
