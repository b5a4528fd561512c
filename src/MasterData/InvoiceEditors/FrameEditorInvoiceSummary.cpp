// The invoice editor's summary: a pivot of the listed invoices' line items, one row per invoice,
// date and customer, one column per charge category, with item totals and quantities.

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include "Accounting/DMInvoicing.h"
#include "Accounting/Screens/FramePivotGrid.h"
#include "Helper/System/OnlineHelp.h"
#include "MasterData/InvoiceEditors/FrameEditorInvoice.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Print/PageTitles.h"
#include "Platform/Ui/Pivot/PivotGrid.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Print/ReportNote.h"

namespace {

QString helpLink(const QString &topic, const QString &caption)
{
    return QStringLiteral("[URL=%1]%2[/URL]").arg(OnlineHelpAddress() + topic, caption);
}

// One field of the summary, as it is made.
struct SummaryField {
    Ui::PivotArea area;
    int position;
    const char *caption;
    const char *column;
    Data::FieldType valueType;
    const char *displayFormat;
};

const SummaryField SummaryFields[] = {
    {Ui::PivotArea::Row, 0, "Invoice", "Invoice", Data::FieldType::Integer, nullptr},
    {Ui::PivotArea::Row, 1, "Date", "Invoice Date", Data::FieldType::String, nullptr},
    {Ui::PivotArea::Row, 2, "Name", "Customer Name", Data::FieldType::String, nullptr},
    {Ui::PivotArea::Column, 0, "Category", "Other2", Data::FieldType::String, nullptr},
    {Ui::PivotArea::Data, 0, "Item Total", "Item Total", Data::FieldType::Float, "$#,##0.00;(-$#,##0.00)"},
    {Ui::PivotArea::Data, 1, "Quantity", "Net 3", Data::FieldType::Float, "#,##0.00;(-#,##0.00)"},
};

constexpr int QuantityField = 5;

} // namespace

const QString TFrameEditorInvoice::CategoriesText = QStringLiteral(
    "Categories 1 (Rate) and 2 (Fee) represent charges for Material. Categories 3 (Rate) and 4 (Fee) represent charges for Delivery. "
    "Categories 5+ represent Taxes, both Invoice Amount and Net Weight taxes.");

QString TFrameEditorInvoice::CategoriesMarkup()
{
    return QStringLiteral("Categories 1 (Rate) and 2 (Fee) represent charges for Material. Categories 3 (Rate) and 4 (Fee) represent "
                          "charges for Delivery. Categories 5+ represent %1, both %2 and %3 taxes.")
        .arg(helpLink(OnlineHelpTopics::TaxEditor(), QStringLiteral("Taxes")),
             helpLink(OnlineHelpTopics::InvoiceAmountTaxes(), QStringLiteral("Invoice Amount")),
             helpLink(OnlineHelpTopics::NetWeightTaxes(), QStringLiteral("Net Weight")));
}

void TFrameEditorInvoice::BuildInvoiceSummary()
{
    dxLayoutGroupPivotGrid->setVisible(true);
    dxLayoutSplitterItem2->setVisible(true);
    if (!FFramePivotGrid) {
        delete dxLayoutItemPivotGrid->replaceControl(nullptr);
        cxLabelPivotGrid = nullptr;
        FFramePivotGrid = Ui::Create<TFramePivotGrid>(this);
        FFramePivotGrid->hide();
        FFramePivotGrid->DBPivotGrid->setCustomDrawCell([this](Ui::PivotCustomDrawCell &cell) { PivotGridCustomDrawCell(cell); });
        FFramePivotGrid->setObjectName(QStringLiteral("FFramePivotGrid"));
        FFramePivotGrid->resize(FFramePivotGrid->width(), 400);
        // The pivot takes the width beside the category text.
        FFramePivotGrid->DBPivotGrid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        dxLayoutItemPivotGrid->replaceControl(FFramePivotGrid->DBPivotGrid);
        dxLayoutItemPivotGrid->setVisible(true);
        updatePivotMenus();
    }
    Ui::PivotGrid *grid = FFramePivotGrid->DBPivotGrid;
    grid->beginUpdate();
    {
        // The update ends also when a field cannot be made; the error goes on to the caller.
        const auto endUpdate = qScopeGuard([grid] { grid->endUpdate(); });
        FFramePivotGrid->DataSourcePivotGrid->setDataSet(LineItemSource()->dataSet());
        ReadNet3Units();
        grid->setDataSource(FFramePivotGrid->DataSourcePivotGrid);
        createPivotFields();
    }
    grid->bestFit();
    FrameResize();
}

void TFrameEditorInvoice::createPivotFields()
{
    Ui::PivotGrid *grid = FFramePivotGrid->DBPivotGrid;
    int index = 0;
    for (const SummaryField &made : SummaryFields) {
        Ui::PivotField *field = grid->createField();
        field->setArea(made.area);
        field->setAreaIndex(made.position);
        field->setCaption(QLatin1String(made.caption));
        field->setFieldName(QLatin1String(made.column));
        field->setValueType(made.valueType);
        if (index == QuantityField)
            field->setDataVisibility(Ui::PivotCellKind::Cross | Ui::PivotCellKind::Total);
        if (made.displayFormat)
            field->setDisplayFormat(QLatin1String(made.displayFormat));
        field->setVisible(true);
        if (index == QuantityField) {
            field->setCustomSummary([this](Ui::PivotCustomSummary &cell) { QuantityCalculateCustomSummary(cell); });
            field->setSummaryType(Ui::PivotSummaryType::Custom);
        }
        ++index;
    }
}

void TFrameEditorInvoice::ClearInvoiceSummary()
{
    if (!FFramePivotGrid)
        return;
    Ui::PivotGrid *grid = FFramePivotGrid->DBPivotGrid;
    grid->beginUpdate();
    {
        const auto endUpdate = qScopeGuard([grid] { grid->endUpdate(); });
        grid->deleteAllFields();
        grid->setDataSource(nullptr);
        FFramePivotGrid->DataSourcePivotGrid->setDataSet(nullptr);
    }
    update();
}

// The quantity is the net weight of the loads: it shows once per invoice, under the first
// category, and not beside the charges of the other categories. Nets in different units (tonnes
// and short tons, pounds and tonnes) add up to no quantity at all: such a cell stays empty.
void TFrameEditorInvoice::QuantityCalculateCustomSummary(Ui::PivotCustomSummary &cell)
{
    if (cell.column && cell.column->index == 0 && Net3UnitsAgree(cell))
        cell.value = cell.summary.value(Ui::PivotSummaryType::Sum);
    else
        cell.value = QString();
}

void TFrameEditorInvoice::ReadNet3Units()
{
    FNet3Units.clear();
    Data::Dataset *lines = LineItemSource()->dataSet();
    if (!lines || !lines->isActive())
        return;
    const Data::Field *invoice = lines->findField(QStringLiteral("Invoice"));
    const Data::Field *category = lines->findField(QStringLiteral("Other2"));
    const Data::Field *net = lines->findField(QStringLiteral("Net 3"));
    const Data::Field *unit = lines->findField(QStringLiteral("Net 3 Unit"));
    if (!invoice || !category || !net || !unit)
        return;
    for (int row = 0; row < lines->recordCount(); ++row)
        if (!lines->valueAt(row, net).isNull())
            FNet3Units[lines->valueAt(row, invoice).toString()][lines->valueAt(row, category).toString()].insert(
                lines->valueAt(row, unit).toString().trimmed());
}

// Whether the nets a quantity cell adds are all in one unit: those of its row's invoice (every
// invoice on the totals' row) and of its column's category (every category in the totals'
// column).
bool TFrameEditorInvoice::Net3UnitsAgree(const Ui::PivotCustomSummary &cell) const
{
    const Ui::PivotGroup *invoice = cell.row ? cell.row->atLevel(0) : nullptr;
    const bool everyCategory = !cell.column || cell.column->isGrandTotal();
    QSet<QString> units;
    for (auto byInvoice = FNet3Units.cbegin(); byInvoice != FNet3Units.cend(); ++byInvoice) {
        if (invoice && byInvoice.key() != invoice->value.toString())
            continue;
        for (auto byCategory = byInvoice->cbegin(); byCategory != byInvoice->cend(); ++byCategory)
            if (everyCategory || byCategory.key() == cell.column->value.toString())
                units.unite(*byCategory);
    }
    return units.size() <= 1;
}

void TFrameEditorInvoice::PivotGridCustomDrawCell(Ui::PivotCustomDrawCell &cell)
{
    if (cell.column >= 3 && cell.column % 2 == 1)
        cell.displayText.clear();
}

void TFrameEditorInvoice::PopupMenuItemPrintPivotGridClick()
{
    if (!FFramePivotGrid)
        return;
    FFramePivotGrid->GetPrintPageHeader()->titles[0] = QStringLiteral("Invoice Summary");
    FFramePivotGrid->GetPrintReportFootnotes()->text = dxLayoutLabeledItem1->text();
    FFramePivotGrid->ActionPrint->trigger();
}

void TFrameEditorInvoice::MenuItemExportPivotGridClick()
{
    if (FFramePivotGrid)
        FFramePivotGrid->ActionExport->trigger();
}

// The category note stands beside the summary while the summary's columns fit beside it. Where
// they do not (a screen 1024 wide beside the date panel) it stands above the summary, across its
// width, and the amounts are in sight rather than beyond a sideways scroll past the invoices.
void TFrameEditorInvoice::placeSummaryNote()
{
    if (!FFramePivotGrid || !dxLayoutGroupPivotGrid->isVisible())
        return;
    const QTableView *table = FFramePivotGrid->DBPivotGrid->table();
    if (!table->model() || table->width() <= 0)
        return;
    int columns = 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < table->model()->columnCount(); ++column)
        columns += table->isColumnHidden(column) ? 0 : table->columnWidth(column);
    constexpr int NoteWidth = 361;
    constexpr int Between = 10;
    const bool besideNow = dxLayoutGroupPivotGrid->direction() == Ui::LayoutGroup::Direction::Horizontal;
    // The room the group gives, however the two stand now.
    const int room = FFramePivotGrid->DBPivotGrid->width() + (besideNow ? dxFormattedLabel1->width() + Between : 0);
    const bool beside = room >= NoteWidth + Between + columns;
    if (beside == besideNow)
        return;
    if (beside) {
        dxFormattedLabel1->setFixedWidth(NoteWidth);
    } else {
        dxFormattedLabel1->setMinimumWidth(0);
        dxFormattedLabel1->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    dxLayoutGroupPivotGrid->setDirection(beside ? Ui::LayoutGroup::Direction::Horizontal : Ui::LayoutGroup::Direction::Vertical);
}

void TFrameEditorInvoice::FrameResize()
{
    TFrameEditor::FrameResize();
    placeSummaryNote();
    // Again once the layout has given the summary its new width.
    QTimer::singleShot(0, this, [this] { placeSummaryNote(); });
    dxLayoutControl1->beginUpdate();
    const auto endUpdate = qScopeGuard([this] { dxLayoutControl1->endUpdate(); });
    if (dxLayoutSplitterItem2->isVisible()) {
        if (dxLayoutGroupPivotGrid->alignVert() != Ui::LayoutGroup::AlignVert::Fixed)
            dxLayoutGroupPivotGrid->setAlignVert(Ui::LayoutGroup::AlignVert::Fixed);
        const int mainHeight = FMainWindow ? FMainWindow->height() : window()->height();
        // A single-precision 0.4, cut toward zero: 1000 gives 400, 999 gives 399.
        dxLayoutGroupPivotGrid->setHeight(int(float(mainHeight) * 0.4f));
    } else if (dxLayoutGroupPivotGrid->alignVert() != Ui::LayoutGroup::AlignVert::Client) {
        dxLayoutGroupPivotGrid->setAlignVert(Ui::LayoutGroup::AlignVert::Client);
    }
}
