#pragma once

#include <QObject>
#include <QString>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <utility>

namespace Data {
class Connection;
class DataSource;
class Dataset;
class MemTable;
}
namespace Ui {
class EditRepository;
class EditRepositoryItem;
}

// Components both ticket screens' modules make alike.
namespace TicketModuleParts {

// A data source named `name` over the dataset (none: the screen sets it later).
Data::DataSource *MakeDataSource(QObject *owner, Data::Dataset *dataset, const char *name);

// A memory table of today's totals, "FDMemTable" + suffix, with its data source "DataSource" +
// suffix: filtered, taking inserts only, no required-field check.
void MakeTotalsTable(QObject *owner, const char *suffix, Data::MemTable *&table, Data::DataSource *&source);

// The totals of today both ticket modules keep, by material, customer, order, truck, place and
// station, each a table of MakeTotalsTable in the module's members of those names.
template <class Module>
void MakeTodaysTotalsTables(Module *module)
{
    MakeTotalsTable(module, "TodaysTotalsByMaterial", module->FDMemTableTodaysTotalsByMaterial, module->DataSourceTodaysTotalsByMaterial);
    MakeTotalsTable(module, "TodaysTotalsByCustomer", module->FDMemTableTodaysTotalsByCustomer, module->DataSourceTodaysTotalsByCustomer);
    MakeTotalsTable(module, "TodaysTotalsByOrder", module->FDMemTableTodaysTotalsByOrder, module->DataSourceTodaysTotalsByOrder);
    MakeTotalsTable(module, "TodaysTotalsByTruck", module->FDMemTableTodaysTotalsByTruck, module->DataSourceTodaysTotalsByTruck);
    MakeTotalsTable(module, "TodaysTotalsByPlacedAt", module->FDMemTableTodaysTotalsByPlacedAt, module->DataSourceTodaysTotalsByPlacedAt);
    MakeTotalsTable(module, "TodaysTotalsByStation", module->FDMemTableTodaysTotalsByStation, module->DataSourceTodaysTotalsByStation);
}

// Each of those tables, when it opens, runs the module's handler of its name
// (FDMemTableTodaysTotalsBy...AfterOpen). The tables' class must be complete where this is used.
template <class Module>
void ConnectTodaysTotalsOpened(Module *module)
{
    const std::pair<Data::MemTable *, void (Module::*)(Data::Dataset *)> totals[] = {
        {module->FDMemTableTodaysTotalsByMaterial, &Module::FDMemTableTodaysTotalsByMaterialAfterOpen},
        {module->FDMemTableTodaysTotalsByCustomer, &Module::FDMemTableTodaysTotalsByCustomerAfterOpen},
        {module->FDMemTableTodaysTotalsByOrder, &Module::FDMemTableTodaysTotalsByOrderAfterOpen},
        {module->FDMemTableTodaysTotalsByTruck, &Module::FDMemTableTodaysTotalsByTruckAfterOpen},
        {module->FDMemTableTodaysTotalsByPlacedAt, &Module::FDMemTableTodaysTotalsByPlacedAtAfterOpen},
        {module->FDMemTableTodaysTotalsByStation, &Module::FDMemTableTodaysTotalsByStationAfterOpen},
    };
    for (const auto &[table, handler] : totals) {
        using Table = std::remove_pointer_t<std::remove_cvref_t<decltype(table)>>;
        QObject::connect(table, &Table::afterOpen, module, handler);
    }
}

// The SQLite connection the module joins today's totals on ("FDConnectionLocalSQL").
Data::Connection *MakeLocalSqlConnection(QObject *owner);

// A lookup item of the ticket in progress: an edit list that posts at once and may be sized by
// the user; a plain list has no header, no grid lines and a drop-down of its own size. The
// caller adds the list columns.
Ui::EditRepositoryItem *MakeLookupItem(Ui::EditRepository *repository, const QString &name, const char *keyField, bool plainList);

// One list column of a lookup item: its field and width (0: the list's own).
struct LookupColumn {
    LookupColumn(const char *field, int width = 0) : field(field), width(width) {}
    const char *field;
    int width;
};

// One lookup item of a module's repository and the member that keeps it.
struct Lookup {
    Ui::EditRepositoryItem *&member;
    const char *name; // after the prefix MakeLookupItems is given
    const char *key;
    std::initializer_list<LookupColumn> columns;
    bool plainList; // no header, no grid lines, drop-down not auto-sized
};

// Makes each lookup with MakeLookupItem, named prefix + name, adds its list columns (a plain
// list's without their captions) and keeps the item in its member.
void MakeLookupItems(Ui::EditRepository *repository, const char *prefix, std::span<const Lookup> lookups);

} // namespace TicketModuleParts
