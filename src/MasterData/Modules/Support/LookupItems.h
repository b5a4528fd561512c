#pragma once

#include <QList>
#include <QString>

#include "Platform/Ui/DataControls/EditRepository.h"

// Lookup editor items over a module's lists, as the master-data modules offer them to the
// grids, inspectors and edit controls of other screens.
namespace LookupItems {

using Item = Ui::EditRepositoryItem;

Item::ListColumn Column(const QString &fieldName, int width = 0, bool headerVisible = true);

// A lookup combo box over the data source, keyed by the key field, showing the list columns
// (the edit shows the column at shownColumn); it posts at once and its drop-down can be sized.
Item *Lookup(Ui::EditRepository *repository, const QString &name, Data::DataSource *source, const QString &keyField,
             QList<Item::ListColumn> columns, int shownColumn, Item::ListStyle style);

// The one-column pick list of the texts in use (descriptions, cities): free text allowed, no
// header and no grid lines.
Item *PickList(Ui::EditRepository *repository, const QString &name, Data::DataSource *source, const QString &field);

} // namespace LookupItems
