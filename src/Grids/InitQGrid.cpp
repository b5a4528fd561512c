/*
 * Builds the columns or items of a grid view from the fields of a data source's dataset. The three
 * set-up routines clear the view, bind the source and then create one column per field, named
 * after the view, with visibility, write protection and date editors decided by shared rules. They
 * differ in how much they set and in what they do with a closed dataset.
 */
#include "Grids/InitQGrid.h"

#include <QApplication>
#include <QCursor>

#include "Grids/QGridHelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"

namespace {

// The hourglass for a scope; the cursor goes back to the one before, or to the default.
class WaitCursor {
public:
    explicit WaitCursor(bool restorePrevious) : m_restore(restorePrevious)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        QApplication::restoreOverrideCursor();
        // Without restoring, the whole stack of override cursors is emptied, including those set
        // by callers, so that none is left showing after the set-up.
        if (!m_restore)
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_restore;
};

// Plain dates are left out, because they get an editor without a time part.
bool isDateTimeKind(Data::FieldType type)
{
    return type == Data::FieldType::DateTime || type == Data::FieldType::TimeStamp;
}

// Gives null for a missing source, a source without a dataset and a closed dataset alike, so
// callers need a single test.
Data::Dataset *openDataset(Data::DataSource *source)
{
    Data::Dataset *dataset = source ? source->dataSet() : nullptr;
    return dataset && dataset->isActive() ? dataset : nullptr;
}

void nameAfterView(QObject *item, const QObject *view, int position)
{
    // Position 3 in a view named "View" gives "ViewColumn3". Names stay unique within the view as
    // long as the positions differ.
    item->setObjectName(view->objectName() + QStringLiteral("Column") + QString::number(position));
}

void giveDateEditor(Ui::GridColumn *column, Data::FieldType type)
{
    if (type == Data::FieldType::Date)
        SetDateColumn(column);
    else if (isDateTimeKind(type))
        SetDateTimeColumn(column);
}

} // namespace

bool IsSystemColumnName(const QString &fieldName)
{
    for (const char *name : {"row_id", "ROWID", "ml_uuid", "last_modified"})
        if (fieldName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Hides record keys, including references to other tables: "customer_row_id" is hidden by its
// ending. The rule differs from IsSystemColumnName: last_modified is a system column and
// read-only, yet it is shown. A null field counts as hidden.
bool ShownInGridAtFirst(const Data::Field *field)
{
    if (!field || !field->visible())
        return false;
    const QString name = field->fieldName();
    const bool key = name.compare(QLatin1String("row_id"), Qt::CaseInsensitive) == 0 ||
                     name.compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0 ||
                     name.compare(QLatin1String("ml_uuid"), Qt::CaseInsensitive) == 0 ||
                     name.endsWith(QLatin1String("_row_id"), Qt::CaseInsensitive);
    return !key;
}

void InitQGridFromFields(QObject *, Ui::GridTableView *view, Data::DataSource *dataSource)
{
    Data::Dataset *dataset = openDataset(dataSource);
    // Leaves before anything is cleared, so with a closed dataset the view keeps its present
    // columns and source.
    if (!view || !dataset)
        return;
    WaitCursor cursor(false);
    // Declared after the cursor and so destroyed before it: the view finishes its update while the
    // hourglass is still showing.
    Ui::GridBatchUpdate update(view);
    ClearGridView(view);
    view->setDataSource(dataSource);
    view->setGridMode(false);
    view->options.columnExpressionEditing = true;
    ApplyStandardViewOptions(view);
    const bool datasetWritable = dataset->canModify();
    for (const Data::Field *field : dataset->fields()) {
        Ui::GridColumn *column = view->createColumn();
        nameAfterView(column, view, field->index());
        column->visible = ShownInGridAtFirst(field);
        column->fieldName = field->fieldName();
        column->expressionEditing = true;
        column->findPanelSearch = true;
        // A column can be edited only if the dataset and the field both allow it and the field is
        // stored data; calculated or looked-up fields have nothing to write back to.
        if (!datasetWritable || field->readOnly() || field->fieldKind() != Data::FieldKind::Data)
            SetColumnReadOnly(column);
        // Totals take the field's own format, so a sum looks like the values above it; a field
        // without a format leaves the footer format empty.
        column->footerFormat = field->hasDisplayFormat() ? field->displayFormat() : QString();
        column->groupFooterFormat = column->footerFormat;
        // System columns are locked even where the dataset and the field would allow writing.
        if (IsSystemColumnName(field->fieldName()))
            SetColumnReadOnly(column);
        switch (field->dataType()) {
        case Data::FieldType::Boolean:
            column->properties.editClass = Ui::EditPropertiesClass::CheckBox;
            SetCheckBoxProperties(column->properties);
            break;
        case Data::FieldType::Currency:
            column->properties.editClass = Ui::EditPropertiesClass::Text;
            column->properties.horzAlignment = Qt::AlignRight;
            break;
        default: giveDateEditor(column, field->dataType()); break;
        }
    }
}

// A lighter set-up than InitQGridFromFields: it sets no footer formats and no check box or
// currency editors, and locks just the system columns, whatever the dataset or field says about
// writing.
void InitQGridFromFieldsPlain(QObject *, Ui::GridTableView *view, Data::DataSource *dataSource)
{
    Data::Dataset *dataset = dataSource ? dataSource->dataSet() : nullptr;
    WaitCursor cursor(true);
    Data::ControlsDisabled quiet(dataset);
    Ui::GridBatchUpdate update(view);
    ClearGridView(view);
    view->setDataSource(dataSource);
    // Tested after clearing and binding, so a closed dataset leaves an empty view that is already
    // tied to its source.
    if (!dataset || !dataset->isActive())
        return;
    ApplyStandardViewOptions(view);
    view->setGridMode(false);
    for (const Data::Field *field : dataset->fields()) {
        Ui::GridColumn *column = view->createColumn();
        nameAfterView(column, view, field->index());
        column->fieldName = field->fieldName();
        column->findPanelSearch = true;
        column->visible = ShownInGridAtFirst(field);
        if (IsSystemColumnName(field->fieldName()))
            SetColumnReadOnly(column);
        giveDateEditor(column, field->dataType());
    }
}

// The counterpart for layout views, with items in place of columns. As in the plain set-up, a
// closed dataset leaves the view cleared and bound.
void InitQGridLayoutFromFields(QObject *, Ui::GridLayoutView *view, Data::DataSource *dataSource)
{
    Data::Dataset *dataset = dataSource ? dataSource->dataSet() : nullptr;
    WaitCursor cursor(false);
    Data::ControlsDisabled quiet(dataset);
    // The update is opened and closed by hand here, so both the normal path and the error path
    // have to end it; a missed endUpdate would leave the view locked.
    view->beginUpdate();
    try {
        ClearGridView(view);
        view->setDataSource(dataSource);
        if (dataset && dataset->isActive()) {
            view->findPanelDisplayMode = Ui::GridFindPanelDisplayMode::Manual;
            view->findPanelExtendedSyntax = true;
            view->gridMode = false;
            const QStringList names = dataset->fieldNames();
            for (int position = 0; position < names.size(); ++position) {
                // The lookup goes by name and may find nothing; the item is then still created,
                // but hidden and without a date editor.
                const Data::Field *field = dataset->findField(names[position]);
                Ui::GridColumn *item = view->createItem();
                nameAfterView(item, view, position);
                item->visible = ShownInGridAtFirst(field);
                item->fieldName = names[position];
                item->findPanelSearch = true;
                if (IsSystemColumnName(names[position]))
                    SetItemReadOnly(item);
                if (field && field->dataType() == Data::FieldType::Date)
                    SetDateItem(item);
                else if (field && isDateTimeKind(field->dataType()))
                    SetDateTimeItem(item);
            }
        }
    } catch (...) {
        view->endUpdate();
        throw;
    }
    view->endUpdate();
}
