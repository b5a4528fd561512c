#pragma once

#include <QString>

class QObject;
namespace Data {
class DataSource;
class MemTable;
}
namespace Ui {
class EditRepository;
class EditRepositoryItem;
}

// Components both ticket screens' modules make alike.
namespace TicketModuleParts {

// A memory table of today's totals, "FDMemTable" + suffix, with its data source "DataSource" +
// suffix: filtered, taking inserts only, no required-field check.
void MakeTotalsTable(QObject *owner, const char *suffix, Data::MemTable *&table, Data::DataSource *&source);

// A lookup item of the ticket in progress: an edit list that posts at once and may be sized by
// the user; a plain list has no header, no grid lines and a drop-down of its own size. The
// caller adds the list columns.
Ui::EditRepositoryItem *MakeLookupItem(Ui::EditRepository *repository, const QString &name, const char *keyField, bool plainList);

} // namespace TicketModuleParts
