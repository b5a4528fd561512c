/*
 * Fills a table for the grid writers from a layout with all groups expanded, whatever is collapsed
 * on screen. The columns are described first, leading columns and then data columns, and each row
 * then supplies its texts and values in that same column order.
 */
#include "Platform/Ui/Pivot/PivotExport.h"

#include "Platform/Ui/Pivot/PivotGrid.h"
#include "Platform/Ui/Pivot/PivotModel.h"

namespace Ui {

namespace {

// Display formats are written as workbooks write number formats; a field without one shows
// amounts with two decimals and counts as whole numbers, as the grid does.
QString workbookFormat(const PivotField *field)
{
    // Without a data field the column gets no format.
    if (!field)
        return {};
    if (!field->displayFormat().isEmpty())
        return field->displayFormat();
    // A count is whole even when the values it counts are not.
    const bool whole = field->summaryType() == PivotSummaryType::Count || Data::IsIntegerType(field->valueType());
    return whole ? QStringLiteral("#,##0") : QStringLiteral("#,##0.00");
}

} // namespace

GridExportTable CollectPivotExportTable(PivotGrid *grid)
{
    GridExportTable table;
    PivotModel *model = grid->model();
    const PivotLayout layout = model->expandedLayout(true, true);
    const QList<PivotField *> rowFields = model->areaFields(PivotArea::Row);
    for (int c = 0; c < layout.leadingColumns; ++c) {
        table.headers << (c < rowFields.size() ? rowFields.at(c)->caption() : QString());
        table.numeric << false;
        table.numberFormats << QString();
    }
    for (int c = 0; c < layout.columns.size(); ++c) {
        table.headers << layout.columns.at(c).path.join(QStringLiteral(" - "));
        table.numeric << true;
        table.numberFormats << workbookFormat(model->dataFieldOf(layout, layout.leadingColumns + c));
    }
    for (int r = 0; r < layout.rows.size(); ++r) {
        QStringList texts;
        QVariantList values;
        for (int c = 0; c < layout.columnCount(); ++c) {
            const QString text = grid->drawnText(layout, r, c);
            texts << text;
            // A cell the grid draws empty gets no number either, so a value hidden on screen does
            // not reappear in the table; leading columns carry text only.
            values << (c >= layout.leadingColumns && !text.isEmpty() ? model->cellValue(layout, r, c) : QVariant());
        }
        table.rows << texts;
        table.values << values;
    }
    return table;
}

} // namespace Ui
