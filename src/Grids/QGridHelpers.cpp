/*
 * Clears, builds and adjusts the grid views that generated lists are shown in. A typical run
 * starts in CreateColumnsFromFields, which empties the view, binds it, sets the standard options
 * and makes a column for each field with the editor its data type calls for. The column helpers
 * change one column at a time and are usable on their own, while the footer, best-fit and clearing
 * helpers work on a finished view. Helpers that take a QObject find the kind of view by cast.
 */
#include "Grids/QGridHelpers.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QWidget>

#include "Database/DMDatabase.h"
#include "Grids/InitQGrid.h"
#include "Grids/RecordGridRows.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Settings/Store/FDConnectionSettings.h"

// ---- view and item helpers ----

void ClearGridView(Ui::GridTableView *view)
{
    // The guard holds the batch open until the function returns. Grouping is dropped before the
    // columns it refers to.
    Ui::GridBatchUpdate update(view);
    view->clearGrouping();
    view->clearColumns();
    view->defaultGroupSummaryItems.clear();
    view->footerSummaryItems.clear();
    view->setFooterVisible(false);
}

void ClearGridView(Ui::GridLayoutView *view)
{
    view->beginUpdate();
    view->clearItems();
    view->endUpdate();
}

void ApplyStandardViewOptions(Ui::GridTableView *view)
{
    view->setFindPanelDisplayMode(Ui::GridFindPanelDisplayMode::Manual);
    Ui::GridTableViewOptions &o = view->options;
    o.findPanelExtendedSyntax = true;
    o.filterIgnoresTime = true;
    o.incrementalSearch = true;
    o.multiSelect = true;
    o.editButtonsForFocusedRecord = true;
    o.groupByDate = true;
    o.spreadsheetFilterPopup = true;
    o.quickCustomization = true;
    o.checkBoxesOnRows = true;
    o.persistentMultiSelect = true;
    o.groupByBox = true;
    o.headerEllipsis = true;
    // The options are plain fields written through a reference, so the view is told once after the
    // last of them.
    view->optionsChanged();
}

void ApplyStandardViewOptions(Ui::GridLayoutView *view)
{
    view->findPanelDisplayMode = Ui::GridFindPanelDisplayMode::Manual;
    view->findPanelExtendedSyntax = true;
    view->filterIgnoresTime = true;
    view->incrementalSearch = true;
    view->multiSelect = true;
    view->editButtonsForFocusedRecord = true;
}

void SetCheckBoxProperties(Ui::EditProperties &properties)
{
    properties.valueChecked = 1;
    properties.valueUnchecked = 0;
    properties.allowGrayed = false;
    properties.immediatePost = true;
}

void SetCheckBoxColumn(Ui::GridColumn *item)
{
    if (!item)
        return;
    // A repository item takes the place of the column's own editor, so it is cleared first;
    // otherwise the check box set below would not be the editor used.
    item->repositoryItem = nullptr;
    item->properties.editClass = Ui::EditPropertiesClass::CheckBox;
    SetCheckBoxProperties(item->properties);
}

void SetDateItem(Ui::GridColumn *item)
{
    if (!item)
        return;
    item->properties.editClass = Ui::EditPropertiesClass::Date;
    item->dateKind = Ui::GridDateKind::DateOnly;
    item->properties.immediatePost = true;
}

void SetDateColumn(Ui::GridColumn *column)
{
    SetDateItem(column);
}

void SetDateTimeItem(Ui::GridColumn *item)
{
    if (!item)
        return;
    item->properties.editClass = Ui::EditPropertiesClass::Date;
    item->dateKind = Ui::GridDateKind::DateAndTime;
    item->properties.immediatePost = true;
    item->filtering = false;
}

void SetDateTimeColumn(Ui::GridColumn *column)
{
    SetDateTimeItem(column);
}

void SetItemReadOnly(Ui::GridColumn *item)
{
    if (!item)
        return;
    item->properties.editing = false;
    item->properties.focusing = false;
    item->properties.showEditButtons = false;
    // Where no skin draws, read-only cells take the information colours.
    item->contentStyle = InspectorRows::infoStyle();
}

void SetColumnReadOnly(Ui::GridColumn *column)
{
    SetItemReadOnly(column);
}

// ---- grid utilities ----

void CreateColumnsFromFields(Ui::GridTableView *view, Data::DataSource *dataSource)
{
    // The source is settled before the view is cleared and bound again. Without a source, or with
    // a closed dataset, the view ends up bound but without columns.
    Data::DataSource *source = dataSource ? dataSource : view->dataSource();
    Data::Dataset *dataset = source ? source->dataSet() : nullptr;
    ClearGridView(view);
    view->setDataSource(source);
    if (!dataset || !dataset->isActive())
        return;
    const QCursor previous = QApplication::overrideCursor() ? *QApplication::overrideCursor() : QCursor();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guards end in reverse order: the batch update closes first, then the cursor comes back,
    // and the dataset's controls are enabled last. The view is therefore complete before the
    // dataset speaks to it again.
    Data::ControlsDisabled quiet(dataset);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    Ui::GridBatchUpdate update(view);
    ApplyStandardViewOptions(view);
    view->setGridMode(false);
    for (const Data::Field *field : dataset->fields()) {
        Ui::GridColumn *column = view->createColumn();
        // The name is built from the field's index, so a view named "Results" gives field 2 the
        // column "ResultsColumn2".
        column->setObjectName(view->objectName() + QStringLiteral("Column") + QString::number(field->index()));
        column->fieldName = field->fieldName();
        column->findPanelSearch = true;
        // A field not shown at first still gets its column, merely invisible, so it can be shown
        // later without a rebuild.
        column->visible = ShownInGridAtFirst(field);
        if (IsSystemColumnName(field->fieldName()))
            SetItemReadOnly(column);
        // Fields of other types keep the column's default editor. A date with a time also loses
        // its filter button, which a plain date keeps.
        if (field->dataType() == Data::FieldType::Date)
            SetDateItem(column);
        else if (field->dataType() == Data::FieldType::DateTime || field->dataType() == Data::FieldType::TimeStamp)
            SetDateTimeItem(column);
    }
}

// Both footer helpers end here. The column's own field name wins; the given name counts only when
// there is no column or its field name is empty. The view is told before the item is returned, so
// a caller that changes the item afterwards does so without the view being told here.
static Ui::GridSummaryItem &addFooterItem(Ui::GridTableView *view, Ui::GridColumn *column, const QString &fieldName,
                                          Ui::GridSummaryKind kind)
{
    Ui::GridSummaryItem &item = view->addFooterSummaryItem();
    item.column = column;
    item.fieldName = column && !column->fieldName.isEmpty() ? column->fieldName : fieldName;
    item.kind = kind;
    if (kind == Ui::GridSummaryKind::Count)
        item.format = QStringLiteral("Count: 0");
    view->summariesChanged();
    return item;
}

Ui::GridSummaryItem &AddFooterSumItem(Ui::GridTableView *view, Ui::GridColumn *column, const QString &fieldName)
{
    return addFooterItem(view, column, fieldName, Ui::GridSummaryKind::Sum);
}

Ui::GridSummaryItem &AddFooterCountItem(Ui::GridTableView *view, Ui::GridColumn *column, const QString &fieldName)
{
    return addFooterItem(view, column, fieldName, Ui::GridSummaryKind::Count);
}

void ClearGrid(Ui::Grid *grid)
{
    for (int level = 0; level < grid->levelCount(); ++level) {
        QWidget *view = grid->levelView(level);
        if (auto *table = qobject_cast<Ui::GridTableView *>(view)) {
            ClearGridView(table);
        } else if (auto *cards = qobject_cast<Ui::GridLayoutView *>(view);
                   cards && cards->kind() == Ui::GridLayoutView::Kind::Card) {
            cards->clearItems();
        }
    }
}

void ApplyGridBestFit(QObject *view)
{
    if (auto *table = qobject_cast<Ui::GridTableView *>(view))
        table->applyBestFit();
    else if (auto *layout = qobject_cast<Ui::GridLayoutView *>(view))
        layout->applyBestFit();
}

void KeepGridColumnsFitted(Ui::GridTableView *view, const QString &layoutFile, GivenColumnWidths given)
{
    // This has to come before the first fit, which may change the widths it reads. A given width
    // of 80 becomes a least of 80, and a negative width becomes 0.
    if (given == GivenColumnWidths::KeptAsTheLeast)
        for (Ui::GridColumn *column : view->columns())
            column->bestFitLeast = std::max(column->width, 0);
    ApplyGridBestFit(view);
    // The dataset bound at this moment is the one watched; one bound later is not followed.
    // Without a dataset the columns are fitted just this once.
    Data::Dataset *rows = view->dataSet();
    if (!rows)
        return;
    const QPointer<Ui::GridTableView> shown(view);
    // With the view as context, the connection ends when the view is destroyed. The file is looked
    // for at each reset, so a layout saved while the list is open stops the refitting from then
    // on.
    QObject::connect(rows, &Data::Dataset::rowsReset, view, [shown, layoutFile] {
        if (shown && !QFile::exists(layoutFile))
            ApplyGridBestFit(shown);
    });
}

Data::DataSource *GetGridViewDataSource(QObject *view)
{
    if (auto *table = qobject_cast<Ui::GridTableView *>(view))
        return table->dataSource();
    if (auto *layout = qobject_cast<Ui::GridLayoutView *>(view))
        return layout->dataSource();
    return nullptr;
}

Ui::GridTableView *GetDBDataController(Ui::GridTableView *view)
{
    // The result is the same view, not a new object; a null view or one without a data source
    // gives null.
    return view && view->dataSource() ? view : nullptr;
}

bool GridConfirmDeleteSetting()
{
    // The setting is read at each call, so a change takes effect with the next deletion. A missing
    // database module or missing connection settings count as "ask".
    return !(DMDatabase && DMDatabase->GetConnectionSettings()) || DMDatabase->GetConnectionSettings()->ConfirmDelete;
}
