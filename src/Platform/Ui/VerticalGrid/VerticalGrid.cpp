/*
 * Shows the current record of a dataset as a tree of rows, captions on the left and values on the
 * right. The grid holds the rows, and its model reads them and the fields afresh on each request,
 * so it keeps no copy of a value. Changes in the data source only make the view ask again, while
 * edits go from the model through setRowValue() into the dataset. Adding rows resets the model, so
 * many rows belong between beginUpdate() and endUpdate(), which leave one reset open for the whole
 * batch. Field access for values passes through valueFieldOf(), where a withheld record is cut
 * off.
 */
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QRegularExpression>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/VerticalGrid/VerticalGridDelegate.h"

namespace Ui {

namespace {

// The text a cell bound to `field` shows: a lookup the text of its key, else the field's own.
QString shownText(const Data::Field *field, const EditRepositoryItem *item)
{
    if (!field)
        return {};
    // When the editor has no text for the key, the field's own text is shown instead.
    if (QString text; item && item->lookupText(field->value(), text))
        return text;
    return field->displayText();
}


// An editor row shows a check box for its own check-box editor or a repository's check box; the
// ticked and cleared values are those of whichever it is.
bool ShowsCheckBox(const VerticalGridRow *row)
{
    if (row->kind() != VerticalGridRow::Kind::Editor)
        return false;
    // A repository item outranks the row's own properties; the two functions below choose in the
    // same order, so the box and its values come from one source.
    if (row->repositoryItem)
        return row->repositoryItem->kind() == EditRepositoryItem::Kind::CheckBox;
    return row->properties.editClass == EditPropertiesClass::CheckBox;
}

QVariant CheckedValueOf(const VerticalGridRow *row)
{
    return row->repositoryItem ? row->repositoryItem->valueChecked : row->properties.valueChecked;
}

QVariant UncheckedValueOf(const VerticalGridRow *row)
{
    return row->repositoryItem ? row->repositoryItem->valueUnchecked : row->properties.valueUnchecked;
}

} // namespace

// The rows as a tree: column 0 the caption, column 1 the value of the current record.
class VerticalGridModel : public QAbstractItemModel {
public:
    explicit VerticalGridModel(VerticalGrid *grid) : QAbstractItemModel(grid), m_grid(grid) {}

    void resetRows()
    {
        // Inside a grid's update the reset is already under way: the view asks nothing until
        // it ends.
        if (m_resetting)
            return;
        beginResetModel();
        endResetModel();
    }
    // Must be paired with endRowsReset(). In between, resetRows() and valuesChanged() do nothing,
    // since Qt allows no second reset or change signal inside an open one.
    void beginRowsReset()
    {
        m_resetting = true;
        beginResetModel();
    }
    void endRowsReset()
    {
        // Cleared first, so that the model takes resets and value changes again as soon as the
        // view hears that this one is over.
        m_resetting = false;
        endResetModel();
    }
    void valuesChanged()
    {
        if (!m_resetting)
            emitChanged(m_grid->m_rows);
    }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override
    {
        const QList<VerticalGridRow *> &list = rowsOf(parent);
        if (row < 0 || row >= list.size() || column < 0 || column > 1)
            return {};
        // The index carries the row's own pointer, so it may be used only while that row exists.
        // This is why clearRows() resets the model before it deletes.
        return createIndex(row, column, list[row]);
    }
    QModelIndex parent(const QModelIndex &child) const override
    {
        auto *row = rowOf(child);
        if (!row || !row->m_parentRow)
            return {};
        // An index needs the parent's place among its own siblings: they are the grandparent's
        // children, or the grid's top rows when there is none. For a child of the third top row
        // this gives row 2, column 0.
        VerticalGridRow *p = row->m_parentRow;
        const QList<VerticalGridRow *> &siblings = p->m_parentRow ? p->m_parentRow->m_children : m_grid->m_rows;
        return createIndex(int(siblings.indexOf(p)), 0, p);
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        // Only the caption column has children; a value cell reports none, as Qt's tree views
        // expect.
        if (parent.isValid() && parent.column() != 0)
            return 0;
        return int(rowsOf(parent).size());
    }
    int columnCount(const QModelIndex & = {}) const override { return 2; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        auto *row = rowOf(index);
        if (!row)
            return {};
        if (role == Qt::BackgroundRole || role == Qt::ForegroundRole) {
            // Categories take the grid's style in both columns, other rows their own style for the
            // caption or the value. A colour that is not valid returns nothing, which leaves the
            // view's default.
            const RowStyle &style = row->kind() == VerticalGridRow::Kind::Category ? m_grid->categoryStyle
                : index.column() == 0                                             ? row->headerStyle
                                                                                  : row->contentStyle;
            const QColor color = role == Qt::BackgroundRole ? style.color : style.textColor;
            return color.isValid() ? QVariant(color) : QVariant();
        }
        if (index.column() == 0) {
            if (role == Qt::DisplayRole) {
                // A category without a caption stays blank, as it has no field to borrow a label
                // from.
                if (!row->caption.isEmpty() || row->kind() == VerticalGridRow::Kind::Category)
                    return row->caption;
                // A row made without a caption shows its field's label; a row of several cells
                // the captions of its cells, in the order of their values.
                if (row->kind() == VerticalGridRow::Kind::MultiEditor)
                    return cellCaptions(*row);
                return labelOf(row->fieldName);
            }
            if (role == Qt::FontRole && row->kind() == VerticalGridRow::Kind::Category) {
                QFont font = m_grid->font();
                font.setBold(true);
                return font;
            }
            return {};
        }
        if (row->kind() == VerticalGridRow::Kind::Category)
            return {};
        const bool isCheck = ShowsCheckBox(row);
        const QVariant value = m_grid->rowValue(row);
        // The ticked value is converted to the type of the field's value before the two are
        // compared, since they may be held in different types. An empty value is grayed only where
        // the row allows it, else shown as cleared.
        if (isCheck && role == Qt::CheckStateRole)
            return !value.isNull() && Data::SameValue(Data::ConvertValue(CheckedValueOf(row), Data::FieldTypeOfMetaType(value.metaType())), value)
                ? Qt::Checked
                : value.isNull() && row->properties.allowGrayed ? Qt::PartiallyChecked : Qt::Unchecked;
        // No text is given for a check row, so none stands beside the box.
        if (isCheck)
            return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            if (row->kind() == VerticalGridRow::Kind::MultiEditor) {
                // Each cell shows what a row of its own would: a lookup its text, a figure
                // its field's format (a unit beside a weight shows its label, not its key).
                QStringList parts;
                for (int i = 0; i < row->cells.size(); ++i)
                    parts << (role == Qt::EditRole ? m_grid->rowValue(row, i).toString()
                                                   : shownText(m_grid->valueFieldOf(row->cells[i].fieldName), row->cells[i].repositoryItem));
                // A weight shown as 12.5 with a unit shown as kg reads "12.5  kg", with two spaces
                // between.
                return parts.join(QLatin1String("  "));
            }
            Data::Field *field = m_grid->valueFieldOf(row->fieldName);
            // Without an open dataset, or with the record withheld, the cell is blank.
            if (!field)
                return {};
            if (role == Qt::EditRole)
                return field->value();
            return shownText(field, row->repositoryItem);
        }
        if (role == Qt::TextAlignmentRole && row->properties.horzAlignment)
            return QVariant::fromValue(row->properties.horzAlignment | Qt::AlignVCenter);
        // A height of 0 gives no hint here, so the row is measured from its content.
        if (role == Qt::SizeHintRole && row->height > 0)
            return QSize(-1, row->height);
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        auto *row = rowOf(index);
        if (!row)
            return {};
        Qt::ItemFlags f = Qt::ItemIsEnabled;
        // Both the row and its properties must allow the focus; a category never takes it.
        if (row->focusing && row->kind() != VerticalGridRow::Kind::Category && row->properties.focusing)
            f |= Qt::ItemIsSelectable;
        // One cell with a field and editing allowed is enough to make the whole row editable.
        if (index.column() == 1 && row->kind() == VerticalGridRow::Kind::MultiEditor) {
            for (const auto &cell : row->cells)
                if (!cell.fieldName.isEmpty() && cell.properties.editing)
                    return f | Qt::ItemIsEditable;
        }
        if (index.column() == 1 && row->kind() == VerticalGridRow::Kind::Editor && row->properties.editing) {
            // A check row is ticked in place and gets no text editor, so it is checkable but not
            // editable. Images and progress bars are neither.
            if (ShowsCheckBox(row))
                f |= Qt::ItemIsUserCheckable;
            else if (row->properties.editClass != EditPropertiesClass::Image
                     && row->properties.editClass != EditPropertiesClass::ProgressBar)
                f |= Qt::ItemIsEditable;
        }
        return f;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        auto *row = rowOf(index);
        if (!row || index.column() != 1)
            return false;
        if (role == Qt::CheckStateRole) {
            // No grayed state can be entered: a click ticks or clears.
            const bool checked = value.toInt() == Qt::Checked;
            // Ticking goes the same way as typing, so it also starts the edit, posts where asked
            // and reports errors.
            return m_grid->setRowValue(row, checked ? CheckedValueOf(row) : UncheckedValueOf(row));
        }
        if (role == Qt::EditRole)
            return m_grid->setRowValue(row, value);
        return false;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return section == 0 ? QObject::tr("Field") : QObject::tr("Value");
        return {};
    }

private:
    QString labelOf(const QString &fieldName) const
    {
        // Asks fieldOf() rather than valueFieldOf(), so captions stay while the record is
        // withheld. With no open dataset the field's name stands in for its label.
        Data::Field *field = m_grid->fieldOf(fieldName);
        return field ? field->displayLabel() : fieldName;
    }
    QString cellCaptions(const VerticalGridRow &row) const
    {
        QStringList captions;
        // A cell captioned Weight beside one whose field is labelled Unit gives "Weight / Unit"; a
        // cell with neither caption nor field is left out.
        for (const VerticalGridRow::Cell &cell : row.cells)
            if (!cell.caption.isEmpty() || !cell.fieldName.isEmpty())
                captions << (cell.caption.isEmpty() ? labelOf(cell.fieldName) : cell.caption);
        return captions.join(QLatin1String(" / "));
    }
    static VerticalGridRow *rowOf(const QModelIndex &index)
    {
        return index.isValid() ? static_cast<VerticalGridRow *>(index.internalPointer()) : nullptr;
    }
    const QList<VerticalGridRow *> &rowsOf(const QModelIndex &parent) const
    {
        auto *row = rowOf(parent);
        return row ? row->m_children : m_grid->m_rows;
    }
    // Sends one signal for each list of siblings, because a changed range must lie under a single
    // parent, then goes down into the children.
    void emitChanged(const QList<VerticalGridRow *> &list)
    {
        if (list.isEmpty())
            return;
        VerticalGridRow *first = list.first();
        // parent() looks only at the row pointer, so the 0, 0 position given here does not matter.
        const QModelIndex parentIndex = first->m_parentRow ? parent(createIndex(0, 0, first)) : QModelIndex();
        emit dataChanged(index(0, 1, parentIndex), index(int(list.size()) - 1, 1, parentIndex));
        for (VerticalGridRow *row : list)
            emitChanged(row->m_children);
    }

    VerticalGrid *m_grid;
    bool m_resetting = false;
};

// The place in the order the rows were added, nested rows included, not the place on the screen;
// -1 for a row outside a grid.
int VerticalGridRow::index() const
{
    return m_grid ? int(m_grid->m_allRows.indexOf(const_cast<VerticalGridRow *>(this))) : -1;
}

// Accepts letters, digits and underscores, not starting with a digit: Row_1 passes, 1Row and an
// empty name do not. On false the row keeps its old name.
bool VerticalGridRow::setName(const QString &name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(name).hasMatch())
        return false;
    // Row names are unique in the window that holds the grid, as components of one owner are.
    if (m_grid && m_grid->m_updateCount > 0) {
        // While rows are made in one batch the window's names are read once, not per row.
        QSet<QString> &taken = m_grid->namesInWindow();
        // A row may be given the name it already has.
        if (taken.contains(name) && objectName() != name)
            return false;
        // The set is kept in step with the rows, so the old name is free for the next row of the
        // batch.
        taken.remove(objectName());
        taken.insert(name);
        setObjectName(name);
        return true;
    }
    // A row without a grid is checked among its parent's objects; with no parent either, a
    // well-formed name is enough.
    QObject *scope = m_grid ? static_cast<QObject *>(m_grid->window()) : parent();
    if (scope) {
        for (QObject *other : scope->findChildren<QObject *>(name, Qt::FindChildrenRecursively))
            if (other != this && other->objectName().compare(name, Qt::CaseInsensitive) == 0)
                return false;
    }
    setObjectName(name);
    return true;
}

VerticalGrid::VerticalGrid(QWidget *parent) : QTreeView(parent), m_model(new VerticalGridModel(this))
{
    // Comes before the header is set up, because the header has no section 0 to size until a model
    // with columns is set.
    setModel(m_model);
    setItemDelegate(new VerticalGridDelegate(this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setAlternatingRowColors(false);
    setUniformRowHeights(false);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The value column takes whatever width the caption column leaves.
    header()->setStretchLastSection(true);
    header()->hide();
    setRowHeaderWidth(247);
    // Captions that wrap take another height in another width: the rows are measured again.
    connect(header(), &QHeaderView::sectionResized, this, [this](int logical, int oldSize, int newSize) {
        // Only the caption column is watched, and only when rows size themselves to their content.
        if (logical == 0 && oldSize != newSize && cellAutoHeight)
            scheduleDelayedItemsLayout();
    });
    // A value a row refuses is told where it was typed, in its words, in every inspector.
    connect(this, &VerticalGrid::errorOccurred, this, [](const QString &message) { ShowErrorMessage(message); });
}

// The rows are not deleted here: they were made with the grid as their parent. Emptying the lists
// leaves the model with no top rows while the widget is taken down.
VerticalGrid::~VerticalGrid()
{
    m_allRows.clear();
    m_rows.clear();
}

// Appends the row to its parent's children, or to the top rows when the parent is null, and always
// to the flat list that findRow() and index() search. Outside an update each call resets the model
// and expands the tree, so 50 rows cost 50 resets; inside one they share a single reset.
VerticalGridRow *VerticalGrid::addRow(VerticalGridRow::Kind kind, VerticalGridRow *parent)
{
    // The grid keeps its rows: layout containers around it come and go.
    auto *row = new VerticalGridRow(kind, this);
    row->m_grid = this;
    row->m_parentRow = parent;
    if (parent)
        parent->m_children.append(row);
    else
        m_rows.append(row);
    m_allRows.append(row);
    rowsChanged();
    return row;
}

VerticalGridRow *VerticalGrid::addCategoryRow(const QString &caption)
{
    VerticalGridRow *row = addRow(VerticalGridRow::Kind::Category, nullptr);
    row->caption = caption;
    return row;
}

VerticalGridRow *VerticalGrid::addEditorRow(VerticalGridRow *parent)
{
    return addRow(VerticalGridRow::Kind::Editor, parent);
}

VerticalGridRow *VerticalGrid::addMultiEditorRow(VerticalGridRow *parent)
{
    return addRow(VerticalGridRow::Kind::MultiEditor, parent);
}

void VerticalGrid::clearRows()
{
    // The names of the rows that go are free again.
    m_namesInWindow.reset();
    // The copy keeps the pointers while the lists are emptied. The reset must come before the
    // deletion, because the view's indexes point straight at the rows and it could otherwise still
    // reach one already gone.
    const QList<VerticalGridRow *> rows = m_allRows;
    m_rows.clear();
    m_allRows.clear();
    m_model->resetRows();
    qDeleteAll(rows);
}

// Matches the exact case and returns the first row added under that name, or null.
VerticalGridRow *VerticalGrid::findRow(const QString &name) const
{
    for (VerticalGridRow *row : m_allRows)
        if (row->objectName() == name)
            return row;
    return nullptr;
}

void VerticalGrid::beginUpdate()
{
    // Only the outermost call opens the reset; nested ones just count.
    if (m_updateCount++ == 0)
        m_model->beginRowsReset();
}

void VerticalGrid::endUpdate()
{
    // A call without a matching beginUpdate() is ignored, and an inner one only counts down.
    if (m_updateCount == 0 || --m_updateCount > 0)
        return;
    m_namesInWindow.reset();
    // The reset has to be closed before rowsChanged(), which resets once more and then needs valid
    // indexes to expand and hide rows.
    m_model->endRowsReset();
    rowsChanged();
}

// Collects the names on the first request and then returns the same set, so a batch searches the
// window once. It lasts until endUpdate() or clearRows() drops it; objects named by other means in
// between are not noticed, which is why it serves only inside an update.
QSet<QString> &VerticalGrid::namesInWindow()
{
    if (!m_namesInWindow) {
        m_namesInWindow.emplace();
        for (const QObject *object : window()->findChildren<QObject *>(Qt::FindChildrenRecursively))
            if (QString name = object->objectName(); !name.isEmpty())
                m_namesInWindow->insert(name);
    }
    return *m_namesInWindow;
}

// A reset makes the view forget which rows were expanded or hidden, so both are set again from the
// rows each time. During an update it does nothing, as endUpdate() calls it.
void VerticalGrid::rowsChanged()
{
    if (m_updateCount > 0)
        return;
    m_model->resetRows();
    expandAll();
    // A std::function, since the lambda has to call itself by name for the children.
    std::function<void(const QList<VerticalGridRow *> &, const QModelIndex &)> hide =
        [&](const QList<VerticalGridRow *> &list, const QModelIndex &parentIndex) {
            for (int i = 0; i < list.size(); ++i) {
                setRowHidden(i, parentIndex, !list[i]->visible);
                hide(list[i]->m_children, m_model->index(i, 0, parentIndex));
            }
        };
    hide(m_rows, QModelIndex());
}

void VerticalGrid::setDataSource(Data::DataSource *source)
{
    // The old source is let go first; otherwise its changes would go on refreshing a grid that
    // shows another one. A null source is allowed and leaves the values blank.
    for (const auto &connection : m_sourceConnections)
        disconnect(connection);
    m_sourceConnections.clear();
    m_dataSource = source;
    if (source) {
        m_sourceConnections << connect(source, &Data::DataSource::dataChange, this, [this] { m_model->valuesChanged(); });
        m_sourceConnections << connect(source, &Data::DataSource::stateChange, this, [this] { m_model->valuesChanged(); });
    }
    m_model->valuesChanged();
}

Data::DataSource *VerticalGrid::dataSource() const
{
    return m_dataSource;
}

Data::Dataset *VerticalGrid::dataSet() const
{
    return m_dataSource ? m_dataSource->dataSet() : nullptr;
}

void VerticalGrid::setVerticalScrollBarOnly()
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

int VerticalGrid::rowHeaderWidth() const
{
    return header()->sectionSize(0);
}

void VerticalGrid::setRowHeaderWidth(int width)
{
    // A negative width is taken as 0. A real change of width also reaches the handler set in the
    // constructor, which has the rows measured again.
    header()->resizeSection(0, std::max(0, width));
}

// Null when there is no dataset, when it is not active or when the name is empty, so callers can
// ask for any row, bound or not.
Data::Field *VerticalGrid::fieldOf(const QString &fieldName) const
{
    Data::Dataset *data = dataSet();
    if (!data || !data->isActive() || fieldName.isEmpty())
        return nullptr;
    return data->findField(fieldName);
}

// Reading, showing and writing values all pass here, so one flag blanks them and stops writes
// together.
Data::Field *VerticalGrid::valueFieldOf(const QString &fieldName) const
{
    return m_recordWithheld ? nullptr : fieldOf(fieldName);
}

void VerticalGrid::setRecordWithheld(bool withheld)
{
    if (withheld == m_recordWithheld)
        return;
    m_recordWithheld = withheld;
    // An editor still open writes nothing: the record's values are out of reach while withheld.
    setEnabled(!withheld);
    m_model->valuesChanged();
}

// A negative cell means the row's own field, otherwise the cell's. With two cells, cell 2 gives an
// empty name, which finds no field and so an invalid value.
QVariant VerticalGrid::rowValue(const VerticalGridRow *row, int cell) const
{
    const QString name = cell >= 0 ? (cell < row->cells.size() ? row->cells[cell].fieldName : QString()) : row->fieldName;
    Data::Field *field = valueFieldOf(name);
    return field ? field->value() : QVariant();
}

// Writes one value into the current record and tells whether it was taken. False means there was
// no field to write to, the work was given up, or the dataset refused; a refusal is also sent out
// as errorOccurred, which the constructor connects to the message window.
bool VerticalGrid::setRowValue(VerticalGridRow *row, const QVariant &value, int cell)
{
    const QString name = cell >= 0 ? (cell < row->cells.size() ? row->cells[cell].fieldName : QString()) : row->fieldName;
    Data::Field *field = valueFieldOf(name);
    if (!field)
        return false;
    try {
        Data::Dataset *data = dataSet();
        // A record that is only being browsed is put into edit first; one already being edited or
        // inserted goes on as it is.
        if (data->state() == Data::DatasetState::Browse)
            data->edit();
        field->setValue(value);
        // The cell is within range here, since one past the end has an empty name and returned
        // above. The editor is told after the value is set but before the post, so what it changes
        // in the record is posted along with it.
        if (EditRepositoryItem *item = cell >= 0 ? row->cells[cell].repositoryItem : row->repositoryItem)
            item->valueWritten(data, value);
        const EditProperties &properties = cell >= 0 ? row->cells[cell].properties : row->properties;
        if (properties.immediatePost)
            data->post();
    } catch (const Data::AbortError &) {
        // Whoever gave the work up (a save cancelled beside the window) has told why.
        return false;
    } catch (const VdError &e) {
        emit errorOccurred(e.message());
        return false;
    }
    // The values of every row are read again, not just this one, because a write can change other
    // fields as well.
    m_model->valuesChanged();
    return true;
}

} // namespace Ui
