/*
 * Fills a vertical grid, which shows one record with a row per field, either straight from a
 * dataset's field list or row by row through VerticalGridSetup. Both ways open an update on the
 * grid, clear it, bind the data source, add rows under a category and close the update at the end.
 * The free row functions do the actual adding, and the set-up's methods call them with its current
 * category as parent. Lookups by component name and class name let callers work with owners whose
 * type they do not know.
 */
#include "Grids/InitVerticalGrid.h"

#include <QScopeGuard>

#include "Grids/RecordGridRows.h"

#include "Database/Lookups/DMLookupTables.h"
#include "Grids/InitQGrid.h"
#include "Grids/QGridHelpers.h"
#include "Helper/Services/DMSystem.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/DataControls/EditRepository.h"

using namespace InspectorRows;

// The heading cannot take the focus and has no expand button, so the user is given no button to
// fold its rows away.
Ui::VerticalGridRow *AddCategoryRow(Ui::VerticalGrid *grid, const QString &caption)
{
    Ui::VerticalGridRow *row = grid->addCategoryRow(caption);
    row->focusing = false;
    row->showExpandButton = false;
    grid->rowsChanged();
    return row;
}

// The field must not be null and must belong to a dataset, since the row's name is made from both.
Ui::VerticalGridRow *AddEditorRow(Ui::VerticalGrid *grid, Ui::VerticalGridRow *parent, Data::Field *field,
                                  Ui::EditPropertiesClass editClass)
{
    Ui::VerticalGridRow *row = grid->addEditorRow(parent);
    // Field 3, "net weight", of a dataset named Tickets gives "Tickets_3_netweight": spaces and
    // quotes are removed. If that name is refused, the grid's name and the row's index are tried,
    // and only a second refusal throws.
    QString name = QStringLiteral("%1_%2_%3").arg(field->dataSet()->objectName()).arg(field->index()).arg(field->fieldName());
    name.remove(QLatin1Char(' ')).remove(QLatin1Char('"')).remove(QLatin1Char('\''));
    if (!row->setName(name) && !row->setName(QStringLiteral("%1_%2").arg(grid->objectName()).arg(row->index())))
        throw VdError(QStringLiteral("A component named %1_%2 already exists.").arg(grid->objectName()).arg(row->index()));
    row->caption = field->displayLabel();
    row->fieldName = field->fieldName();
    row->properties.editClass = editClass;
    grid->rowsChanged();
    return row;
}

// A null field adds no row and returns null, so callers must test the result before using it. The
// box has two states, stored as 1 and 0, with no grayed third one.
Ui::VerticalGridRow *AddCheckBoxRow(Ui::VerticalGrid *grid, Ui::VerticalGridRow *parent, Data::Field *field)
{
    if (!field)
        return nullptr;
    Ui::VerticalGridRow *row = AddEditorRow(grid, parent, field, Ui::EditPropertiesClass::CheckBox);
    row->properties.allowGrayed = false;
    row->properties.immediatePost = true;
    row->properties.valueChecked = 1;
    row->properties.valueUnchecked = 0;
    return row;
}

// Like the check box row, returns null and adds nothing when there is no field.
Ui::VerticalGridRow *AddImageRow(Ui::VerticalGrid *grid, Ui::VerticalGridRow *parent, Data::Field *field)
{
    if (!field)
        return nullptr;
    Ui::VerticalGridRow *row = AddEditorRow(grid, parent, field, Ui::EditPropertiesClass::Image);
    row->properties.graphicClassName = QStringLiteral("TdxSmartImage");
    return row;
}

// Removes the rows and unbinds the data source, so a set-up that stops early leaves an empty grid,
// not the rows of the previous one.
void ClearVerticalGrid(Ui::VerticalGrid *grid)
{
    if (grid->rowCount() > 0)
        grid->clearRows();
    grid->gridMode = false;
    grid->setDataSource(nullptr);
}

void SetVerticalGridStandardOptions(Ui::VerticalGrid *grid)
{
    grid->borderNone = true;
    grid->setFrameShape(QFrame::NoFrame);
    grid->gridMode = false;
    grid->findPanelManual = true;
    grid->findPanelAtBottom = true;
    using B = Ui::VerticalGrid::NavigatorButton;
    // Adds to the set, so buttons hidden earlier stay hidden.
    grid->hiddenNavigatorButtons += {B::Filter, B::GotoBookmark, B::NextPage, B::PriorPage, B::SaveBookmark};
    grid->navigatorInfoPanel = true;
    grid->navigatorVisible = true;
    grid->focusFirstCellOnNewRecord = true;
    grid->alwaysShowEditor = false;
    grid->goToNextCellOnTab = true;
    grid->cellAutoHeight = true;
    grid->setVerticalScrollBarOnly();
    // The category style is taken from the system module only when skins are off; that module is
    // not needed otherwise.
    if (!UseSkins())
        grid->categoryStyle = styleOf(GetDMSystem()->cxStyleVGridCategory);
    grid->rowsChanged();
}

// Hides the buttons that move between records, for a grid that stays on one record; the other
// buttons keep their state.
void HideVerticalGridNavigationButtons(Ui::VerticalGrid *grid)
{
    if (!grid)
        return;
    using B = Ui::VerticalGrid::NavigatorButton;
    grid->hiddenNavigatorButtons += {B::First, B::Last, B::Next, B::NextPage, B::Prior, B::PriorPage};
}

void InitVerticalGridFromFields(Ui::VerticalGrid *grid, Data::DataSource *dataSource)
{
    if (!grid)
        return;
    grid->beginUpdate();
    // The guard closes the update on every way out, including the early return for a list without
    // fields.
    const auto laidOutOnce = qScopeGuard([grid] { grid->endUpdate(); });
    ClearVerticalGrid(grid);
    // A list that was never loaded (no company entered yet, a lookup list not read) has no
    // fields to show: the grid stays empty rather than failing on the first row.
    if (!dataSource || !dataSource->dataSet() || dataSource->dataSet()->fields().isEmpty())
        return;
    Data::Dataset *dataset = dataSource->dataSet();
    grid->setDataSource(dataSource);
    // Declared after the guard and so destroyed before it: this object is gone by the time the
    // grid's update ends.
    Data::ControlsDisabled disabled(dataset);
    grid->cellAutoHeight = true;
    grid->gridMode = false;
    const QStringList names = dataset->fieldNames();
    Ui::VerticalGridRow *general = AddCategoryRow(grid, QStringLiteral("General"));
    // The keys the database gave the row (Row ID, Customer Row ID, Row UUID) stay out of sight,
    // as in the record's list: a number the site never typed and cannot act on.
    for (const QString &name : names) {
        Data::Field *field = dataset->fieldByName(name);
        // A field that is itself not visible gets no row at all, while a database key gets a row
        // that is present but hidden.
        if (field->visible())
            AddEditorRow(grid, general, field, Ui::EditPropertiesClass::Text)->visible = ShownInGridAtFirst(field);
    }
}

// Searches the owner's children at every depth, not the owner itself; a null owner or an unmatched
// name gives null.
Data::DataSource *FindDataSource(QObject *owner, const QString &name)
{
    if (!owner)
        return nullptr;
    return owner->findChild<Data::DataSource *>(name);
}

Ui::EditRepositoryItem *FindRepositoryItem(QObject *owner, const QString &name)
{
    if (!owner)
        return nullptr;
    return owner->findChild<Ui::EditRepositoryItem *>(name);
}

// Begins an update that the destructor ends, so the object must live until the last row is added
// and the grid must outlive it. Without fields it returns before binding, and the methods that
// look up fields must then not be called.
VerticalGridSetup::VerticalGridSetup(Ui::VerticalGrid *grid, Data::DataSource *dataSource, bool cellAutoHeight)
    : m_grid(grid)
{
    // The rows are laid out once, when the set-up ends, not once per row added.
    m_grid->beginUpdate();
    ClearVerticalGrid(grid);
    // A list that was never loaded (no company entered yet, a lookup list not read) has no
    // fields to show: the grid stays empty rather than failing on the first row.
    if (!dataSource || !dataSource->dataSet() || dataSource->dataSet()->fields().isEmpty())
        return;
    if (cellAutoHeight)
        grid->cellAutoHeight = true;
    grid->setDataSource(dataSource);
    dataSource->dataSet()->disableControls();
    m_bound = true;
}

// Controls are enabled again only if the constructor disabled them, whereas the update is ended in
// either case because it was always begun.
VerticalGridSetup::~VerticalGridSetup()
{
    if (m_bound && m_grid->dataSet())
        m_grid->dataSet()->enableControls();
    m_grid->endUpdate();
}

Data::Field *VerticalGridSetup::field(const QString &fieldName) const
{
    return m_grid->dataSet()->fieldByName(fieldName);
}

// The new heading becomes the parent of every row added after it, until the next call, so the
// order of calls decides the grouping.
Ui::VerticalGridRow *VerticalGridSetup::category(const QString &caption)
{
    m_category = AddCategoryRow(m_grid, caption);
    return m_category;
}

// Without an item the row keeps the plain text editor class.
Ui::VerticalGridRow *VerticalGridSetup::text(const QString &fieldName, Ui::EditRepositoryItem *item)
{
    Ui::VerticalGridRow *row = AddEditorRow(m_grid, m_category, field(fieldName), Ui::EditPropertiesClass::Text);
    row->repositoryItem = item;
    return row;
}

Ui::VerticalGridRow *VerticalGridSetup::editor(const QString &fieldName, Ui::EditPropertiesClass editClass)
{
    return AddEditorRow(m_grid, m_category, field(fieldName), editClass);
}

Ui::VerticalGridRow *VerticalGridSetup::checkBox(const QString &fieldName)
{
    return AddCheckBoxRow(m_grid, m_category, field(fieldName));
}

Ui::VerticalGridRow *VerticalGridSetup::image(const QString &fieldName)
{
    return AddImageRow(m_grid, m_category, field(fieldName));
}

// Puts several fields side by side in one row. The names are stored as given, without a lookup in
// the dataset.
Ui::VerticalGridRow *VerticalGridSetup::multi(const QList<QPair<QString, Ui::EditRepositoryItem *>> &cells)
{
    Ui::VerticalGridRow *row = m_grid->addMultiEditorRow(m_category);
    for (const auto &[fieldName, item] : cells) {
        Ui::VerticalGridRow::Cell cell;
        cell.fieldName = fieldName;
        cell.repositoryItem = item;
        row->cells.append(cell);
    }
    m_grid->rowsChanged();
    return row;
}

// Compares by class name, so derived classes match too and the caller needs no header of the
// class; null gives false.
bool IsOfClass(const QObject *object, const char *className)
{
    return object && object->inherits(className);
}

// Returns the object passed in, not its parent, or null if it is of another class.
QObject *OwnerOfClass(QObject *owner, const char *className)
{
    return IsOfClass(owner, className) ? owner : nullptr;
}

// Takes cells the caller has already filled in, for settings beyond field name and editor.
Ui::VerticalGridRow *VerticalGridSetup::multi(const QList<Ui::VerticalGridRow::Cell> &cells)
{
    Ui::VerticalGridRow *row = m_grid->addMultiEditorRow(m_category);
    row->cells = cells;
    m_grid->rowsChanged();
    return row;
}

// Unlike text(), does not look up the field, so the row gets no caption or component name from it.
Ui::VerticalGridRow *VerticalGridSetup::plain(const QString &fieldName, Ui::EditRepositoryItem *item)
{
    Ui::VerticalGridRow *row = m_grid->addEditorRow(m_category);
    row->fieldName = fieldName;
    row->repositoryItem = item;
    m_grid->rowsChanged();
    return row;
}

// Lets a caller test whether the dataset has a field before adding its row; the grid must be
// bound.
Data::Field *VerticalGridSetup::findField(const QString &fieldName) const
{
    return m_grid->dataSet()->findField(fieldName);
}
