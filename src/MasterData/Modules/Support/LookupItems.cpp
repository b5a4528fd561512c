/*
 * Builds lookup editor items in a repository, with PickList as a special case of Lookup that
 * changes only what differs.
 */
#include "MasterData/Modules/Support/LookupItems.h"

#include <QAction>

#include "Platform/Data/Dataset/Dataset.h"

namespace LookupItems {

Item::ListColumn Column(const QString &fieldName, int width, bool headerVisible)
{
    Item::ListColumn column;
    column.fieldName = fieldName;
    column.width = width;
    column.headerVisible = headerVisible;
    return column;
}

Item *Lookup(Ui::EditRepository *repository, const QString &name, Data::DataSource *source, const QString &keyField,
             QList<Item::ListColumn> columns, int shownColumn, Item::ListStyle style)
{
    Item *item = repository->createItem(Item::Kind::LookupComboBox, name);
    item->listSource = source;
    item->keyFieldNames = keyField;
    item->listColumns = std::move(columns);
    // An index into the columns above, counted from 0: with columns code and name, 1 shows the
    // name in the edit.
    item->listFieldIndex = shownColumn;
    item->listStyle = style;
    item->immediatePost = true;
    item->dropDownSizeable = true;
    item->dropDownAutoSize = true;
    return item;
}

Item *PickList(Ui::EditRepository *repository, const QString &name, Data::DataSource *source, const QString &field)
{
    // The one field is both key and shown column, so the value the item stores is the text the
    // user sees.
    Item *item = Lookup(repository, name, source, field, {Column(field, 0, false)}, 0, Item::ListStyle::Edit);
    item->gridLines = false;
    return item;
}

} // namespace LookupItems
