// Today's totals: the complete tickets of the ticket list added up by material, customer,
// truck, order, Location 1, Location 2 and hour, in one pass over the list's rows.
//
// The groupings are those of a GROUP BY over the list joined to the material, customer and truck
// lists (one row per group, ordered by its key, a null key its own group; the shown column of a
// joined list empty where the list has no row), worked out here rather than by copying every row
// of the list into a local database at each save: the pass reads the ten columns it needs and
// costs a few microseconds a ticket.
#include <QHash>
#include <algorithm>
#include <vector>

#include "Database/Lookups/DMLookupTables.h"
#include "Database/Helpers/Dbhelpers.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/FieldType.h"
#include "Platform/Data/Dataset/NullText.h"
#include "Tickets/Screen/Data/DMTicketsPrintPrivate.h"
#include "Tickets/ModuleParts/TodaysTotalsJoin.h"

using namespace TicketsPrint;

namespace {

// What a grouping adds up: the key columns of the list (in order), the joined list's shown
// column placed after the key's first two (material, customer, truck), and a column that must
// not be empty (the Locations).
struct Grouping {
    Data::MemTable *table;
    std::vector<const char *> keys;
    int joined; // 0 none, 1 materials, 2 customers, 3 trucks
    const char *shown;
    const char *required;
    std::vector<std::pair<const char *, const char *>> captions; // result column and caption
    // The key columns and the required column among the columns a pass reads, found once.
    std::vector<int> keyColumns = {};
    int requiredColumn = -1;
};

// The columns of the list one pass reads, once per row.
// The ticket unit's place holds the unit of the ticket's net_3, not the ticket unit itself.
enum Column { Parent, Day, Material, Customer, Truck, Order, Item, PlacedAt, Station, Quantity, Hour, Unit, ColumnCount };
const char *const columnNames[ColumnCount] = {"parent_serial_number", "ticket_date_date", "material_code", "customer_id", "truck_id",
                                              "contract_id",          "item",             "placed_at",     "station",     "net_3",
                                              "ticket_date",          "ticket_unit"};

Column columnOf(const char *name)
{
    for (int i = 0; i < ColumnCount; ++i)
        if (qstrcmp(columnNames[i], name) == 0)
            return Column(i);
    return ColumnCount;
}

bool isNull(const QVariant &value)
{
    return value.isNull() || !value.isValid();
}

// The order of a GROUP BY result: null first, then numbers and days by value, then texts.
int compareKey(const QVariant &a, const QVariant &b)
{
    const bool an = isNull(a), bn = isNull(b);
    if (an || bn)
        return int(bn) - int(an);
    // Days compare as days: the general comparison goes through a local date and time.
    if (a.metaType().id() == QMetaType::QDate && b.metaType().id() == QMetaType::QDate) {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return Data::CompareValues(a, b);
}

// The same order over key values whose type and nullness are known: texts and days of the same
// type compared in place, anything else as above.
int compareKeyValues(const TodaysTotals::KeyValue &a, const TodaysTotals::KeyValue &b)
{
    if (a.null || b.null)
        return int(b.null) - int(a.null);
    if (a.type == b.type) {
        if (a.type == QMetaType::QString) {
            const int c = QString::compare(a.text(), b.text());
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        if (a.type == QMetaType::QDate)
            return a.day() < b.day() ? -1 : (a.day() > b.day() ? 1 : 0);
        if (a.type == QMetaType::Int) {
            const int x = *static_cast<const int *>(a.value.constData()), y = *static_cast<const int *>(b.value.constData());
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        if (a.type == QMetaType::LongLong) {
            const qlonglong x = *static_cast<const qlonglong *>(a.value.constData()), y = *static_cast<const qlonglong *>(b.value.constData());
            return x < y ? -1 : (x > y ? 1 : 0);
        }
    }
    return compareKey(a.value, b.value);
}

Data::Dataset *listOf(const QPointer<Data::DataSource> &source)
{
    Data::Dataset *list = source ? source->dataSet() : nullptr;
    return list && list->isActive() ? list : nullptr;
}

const Data::Field *joinedShownField(Data::Dataset *list, const char *shown)
{
    return list ? list->findField(QLatin1String(shown)) : nullptr;
}

// The hour of a ticket's time; null without one. The time as SQLite keeps it, as text, gives
// its hour of the wall clock without the local moment the field's value would make of it (which
// asks the time zone, for every ticket).
QVariant hourOf(Data::Dataset *tickets, int row, const Data::Field *field)
{
    const bool moment = field->dataType() == Data::FieldType::DateTime || field->dataType() == Data::FieldType::TimeStamp;
    const QVariant stored = moment ? tickets->storedValueAt(row, field) : QVariant();
    if (stored.typeId() == QMetaType::QString && !isNull(stored)) {
        QDate day;
        QTime time;
        if (!Data::ParseDateTimeParts(QStringView(*static_cast<const QString *>(stored.constData())).trimmed(), day, time))
            return {};
        return QVariant(time.hour());
    }
    const QVariant stamp = tickets->valueAt(row, field);
    if (isNull(stamp))
        return {};
    const QDateTime at = stamp.toDateTime();
    return at.isValid() ? QVariant(at.time().hour()) : QVariant();
}

struct ResultColumn {
    QString name;
    Data::FieldType type;
    int size;
};

// The table takes the columns of its grouping; it is opened again (and its labels and settings
// files read) only when those columns are not the ones it has.
void fillTable(Data::MemTable *table, const std::vector<ResultColumn> &columns, const std::vector<QVariantList> &rows,
               const std::vector<std::pair<const char *, const char *>> &captions, const QString &invoiceUnit)
{
    bool same = table->isActive() && size_t(table->fields().size()) == columns.size();
    for (size_t i = 0; same && i < columns.size(); ++i) {
        const Data::Field *field = table->fields()[int(i)];
        same = field->fieldName() == columns[i].name && field->dataType() == columns[i].type && field->size() == columns[i].size;
    }
    if (!same) {
        table->close();
        table->clearFieldDefs();
        for (const ResultColumn &column : columns)
            table->addFieldDef(column.name, column.type, column.size);
        table->open();
    }
    // The captions take the place of labels from the file, so the grids never show a column name;
    // they are given before the rows, which the grids take them with.
    for (const auto &[column, caption] : captions)
        if (Data::Field *field = table->findField(QString::fromLatin1(column)))
            field->setDisplayLabel(QString::fromLatin1(caption));
    const auto unitColumn = std::find_if(columns.begin(), columns.end(), [](const ResultColumn &c) { return c.name == TodaysTotals::UnitColumn; });
    const QStringList units = unitColumn != columns.end() ? TodaysTotals::UnitsOfRows(rows, qsizetype(unitColumn - columns.begin())) : QStringList();
    TodaysTotals::NameQuantityUnit(table, {QStringLiteral("quantity_today")}, invoiceUnit, units);
    table->emptyDataSet();
    table->appendRows(rows);
}

} // namespace

using State = TDMTicketsPrint::TodaysTotalsState;

bool State::ValueLess::operator()(const TodaysTotals::KeyValue &a, const TodaysTotals::KeyValue &b) const
{
    return compareKeyValues(a, b) < 0;
}

namespace {

std::vector<Grouping> groupingsOf(const TDMTicketsPrint &module)
{
    const std::pair<const char *, const char *> date{"c1", "Date"}, loads{"loads_today", "Loads"}, quantity{"quantity_today", "Quantity"},
        unit{"quantity_unit", "Unit"};
    // Every grouping groups by the unit of the quantities last: a group's quantity is a true sum.
    std::vector<Grouping> all = {
        {module.FDMemTableTodaysTotalsByMaterial, {"ticket_date_date", "material_code", "ticket_unit"}, 1, "description", nullptr,
         {date, {"Group Name", "Material ID"}, {"c3", "Description"}, loads, quantity, unit}},
        {module.FDMemTableTodaysTotalsByCustomer, {"ticket_date_date", "customer_id", "ticket_unit"}, 2, "name", nullptr,
         {date, {"Group Name", "Customer ID"}, {"c3", "Name"}, loads, quantity, unit}},
        {module.FDMemTableTodaysTotalsByTruck, {"ticket_date_date", "truck_id", "ticket_unit"}, 3, "owner", nullptr,
         {date, {"Group Name", "Truck ID"}, {"c3", "Owner"}, loads, quantity, unit}},
        {module.FDMemTableTodaysTotalsByOrder, {"ticket_date_date", "customer_id", "contract_id", "item", "ticket_unit"}, 0, nullptr, nullptr,
         {date, {"c2", "Customer ID"}, {"Group Name", "Order ID"}, {"c4", "Item ID"}, loads, quantity, unit}},
        {module.FDMemTableTodaysTotalsByPlacedAt, {"ticket_date_date", "customer_id", "contract_id", "placed_at", "ticket_unit"}, 0, nullptr,
         "placed_at", {date, {"c2", "Customer ID"}, {"c3", "Order ID"}, {"c4", "Location 1"}, loads, quantity, unit}},
        {module.FDMemTableTodaysTotalsByStation, {"ticket_date_date", "customer_id", "contract_id", "station", "ticket_unit"}, 0, nullptr,
         "station", {date, {"c2", "Customer ID"}, {"c3", "Order ID"}, {"c4", "Location 2"}, loads, quantity, unit}},
        {module.FDMemTableTotalByHour, {"ticket_date", "ticket_unit"}, 0, nullptr, nullptr, {{"Group Name", "Hour"}, loads, quantity, unit}},
    };
    for (Grouping &grouping : all) {
        for (const char *name : grouping.keys)
            grouping.keyColumns.push_back(columnOf(name));
        grouping.requiredColumn = grouping.required ? columnOf(grouping.required) : -1;
    }
    return all;
}

// Where a grouping's key parts are numbered: the list's columns by their Column, the joined lists'
// shown columns after them.
constexpr int ShownSlot = ColumnCount, SlotCount = ShownSlot + 4;

size_t partsOf(const Grouping &grouping)
{
    return grouping.keys.size() + (grouping.joined ? 1 : 0);
}

int slotOf(const Grouping &grouping, size_t part)
{
    return part < grouping.keys.size() ? grouping.keyColumns[part] : ShownSlot + grouping.joined;
}

const std::pair<const char *, const char *> joinColumns[4] = {{nullptr, nullptr}, {"material_code", "description"}, {"customer_id", "name"}, {"truck_id", "owner"}};

// The lists a total joins: materials, customers and trucks (index 1 to 3).
struct JoinedLists {
    Data::Dataset *lists[4] = {};
    QHash<QString, QVariant> shown[4];
    TodaysTotals::QuantityUnits units;

    // Without the shown columns only the lists are at hand (for the types of their columns).
    explicit JoinedLists(const TDMTicketsPrint &module, bool withShown = true) : units(module.DefaultInvoiceUnit)
    {
        lists[1] = listOf(module.DMOrder ? module.DMOrder->DataSourceMaterial : nullptr);
        lists[2] = listOf(module.DMOrder ? module.DMOrder->DataSourceCustomer : nullptr);
        lists[3] = listOf(module.DMTruck ? module.DMTruck->DataSourceTruck : nullptr);
        for (int i = 1; withShown && i < 4; ++i)
            shown[i] = TodaysTotals::ShownByKey(lists[i], joinColumns[i].first, joinColumns[i].second);
    }
};

// The columns of the list the totals read; every one must be there, as the statements over the
// list required.
struct TicketColumns {
    const Data::Field *fields[ColumnCount] = {};
    const Data::Field *serial = nullptr;

    explicit TicketColumns(Data::Dataset *tickets)
    {
        // A list without ticket units (an old table) has its quantities in the invoice unit.
        for (int i = 0; i < ColumnCount; ++i)
            fields[i] = i == Unit ? tickets->findField(QString::fromLatin1(columnNames[i])) : tickets->fieldByName(QString::fromLatin1(columnNames[i]));
        serial = tickets->fieldByName(QStringLiteral("serial_number"));
    }
};

// The numbers of the joined lists' shown values by the number of their key's value, found once a
// pass over the rows: the lists may have changed since the last.
struct ShownNumbers {
    std::vector<int> byKey[4];
    // The number of the last ticket's quantity unit: a day's tickets are in one unit or a few, so
    // most tickets are told theirs by a comparison rather than a lookup.
    TodaysTotals::KeyValue lastUnit;
    int lastUnitNumber = -1;
};

// The group of a grouping with that key, made (not yet counted) where there is none.
int groupOf(State::GroupingSums &sums, const TodaysTotals::GroupKey &key)
{
    if (const auto it = sums.byKey.constFind(key); it != sums.byKey.cend())
        return *it;
    const int index = int(sums.groups.size());
    sums.groups.push_back({key, {}, false});
    sums.byKey.insert(key, index);
    return index;
}

// What one row of the list adds to each grouping; none for a ticket that is not complete.
bool contributionOf(Data::Dataset *tickets, int row, const TicketColumns &columns, const std::vector<Grouping> &groupings,
                    const JoinedLists &joined, State &state, ShownNumbers &shown, State::Contribution &contribution)
{
    const QVariant parentValue = tickets->valueAt(row, columns.fields[Parent]);
    const int parent = parentValue.toInt();
    if (isNull(parentValue) || (parent != 0 && parent != -2))
        return false;
    TodaysTotals::KeyValue values[ColumnCount];
    for (int i = Day; i < Unit; ++i)
        values[i] = i == Hour ? hourOf(tickets, row, columns.fields[i]) : tickets->valueAt(row, columns.fields[i]);
    values[Unit] = joined.units.unitOf(columns.fields[Unit] ? tickets->valueAt(row, columns.fields[Unit]) : QVariant());
    int numbers[ColumnCount];
    std::fill(std::begin(numbers), std::end(numbers), -1);
    if (shown.lastUnitNumber < 0 || !(shown.lastUnit == values[Unit])) {
        shown.lastUnitNumber = state.values[size_t(Unit)].numberOf(values[Unit]);
        shown.lastUnit = values[Unit];
    }
    numbers[Unit] = shown.lastUnitNumber;
    const auto numberOf = [&](int column) {
        if (numbers[column] < 0)
            numbers[column] = state.values[size_t(column)].numberOf(values[column]);
        return numbers[column];
    };
    const auto shownNumberOf = [&](int join, int keyColumn) {
        std::vector<int> &byKey = shown.byKey[join];
        const int key = numberOf(keyColumn);
        if (size_t(key) >= byKey.size())
            byKey.resize(size_t(key) + 1, -1);
        if (byKey[size_t(key)] < 0) {
            const TodaysTotals::KeyValue &code = values[keyColumn];
            const TodaysTotals::KeyValue name = code.null ? QVariant() : joined.shown[join].value(code.value.toString());
            byKey[size_t(key)] = state.values[size_t(ShownSlot + join)].numberOf(name);
        }
        return byKey[size_t(key)];
    };
    contribution.hasQuantity = !values[Quantity].null;
    contribution.quantity = contribution.hasQuantity ? Data::Decimal::fromVariant(values[Quantity].value) : Data::Decimal();
    contribution.groups.fill(-1);
    for (size_t g = 0; g < groupings.size(); ++g) {
        const Grouping &grouping = groupings[g];
        if (grouping.required) {
            const TodaysTotals::KeyValue &required = values[grouping.requiredColumn];
            if (required.null || (required.type == QMetaType::QString ? required.text().isEmpty() : required.value.toString().isEmpty()))
                continue;
        }
        TodaysTotals::GroupKey key;
        for (size_t part = 0; part < grouping.keys.size(); ++part)
            key.parts[part] = numberOf(grouping.keyColumns[part]);
        if (grouping.joined)
            key.parts[grouping.keys.size()] = shownNumberOf(grouping.joined, grouping.keyColumns[1]);
        contribution.groups[g] = groupOf(state.groupings[g], key);
    }
    return true;
}

void addUp(State &state, const State::Contribution &contribution, int sign)
{
    for (size_t g = 0; g < contribution.groups.size(); ++g) {
        const int index = contribution.groups[g];
        if (index < 0)
            continue;
        State::GroupingSums &sums = state.groupings[g];
        State::Group &group = sums.groups[size_t(index)];
        // A table filled whole anyway needs no list of its changed groups.
        if (!group.counted) {
            group.counted = true;
            group.sum = {};
            ++sums.counted;
            sums.reshaped = true;
        } else if (!sums.reshaped) {
            sums.touched.push_back(index);
        }
        State::Sum &sum = group.sum;
        sum.loads += sign;
        if (contribution.hasQuantity) {
            sum.quantity = sign > 0 ? sum.quantity + contribution.quantity : sum.quantity - contribution.quantity;
            sum.quantities += sign;
        }
        // A group without tickets is no row of the result.
        if (sum.loads <= 0) {
            group.counted = false;
            --sums.counted;
            sums.reshaped = true;
        }
    }
}

} // namespace

void TDMTicketsPrint::CalcTodaysTotals(Data::Dataset *tickets)
{
    const std::vector<Grouping> groupings = groupingsOf(*this);
    const TicketColumns columns(tickets);
    const JoinedLists joined(*this);
    Q_ASSERT(groupings.size() == TodaysTotalsState::Groupings);
    auto state = std::make_unique<TodaysTotalsState>();
    state->values.resize(SlotCount);
    state->groupings.resize(groupings.size());
    state->bySerial.reserve(tickets->recordCount());
    ShownNumbers shown;
    TodaysTotalsState::Contribution contribution;
    for (int row = 0; row < tickets->recordCount(); ++row) {
        if (!contributionOf(tickets, row, columns, groupings, joined, *state, shown, contribution))
            continue;
        addUp(*state, contribution, +1);
        state->bySerial.insert(tickets->valueAt(row, columns.serial).toLongLong(), contribution);
    }
    FTodaysTotals = std::move(state);
    fillTodaysTotals(tickets);
}

void TDMTicketsPrint::dropFromTodaysTotals(const QList<qint64> &serialNumbers)
{
    if (!FTodaysTotals)
        return;
    for (const qint64 serial : serialNumbers) {
        const auto it = FTodaysTotals->bySerial.constFind(serial);
        if (it == FTodaysTotals->bySerial.cend())
            continue;
        addUp(*FTodaysTotals, *it, -1);
        FTodaysTotals->bySerial.erase(it);
    }
}

// The rows of those tickets as `rows` holds them (the list, or the read of the saved tickets)
// go into the totals (a ticket counted already is taken out first); `tickets` is the list.
void TDMTicketsPrint::addToTodaysTotals(Data::Dataset *tickets, Data::Dataset *rows, const QList<qint64> &serialNumbers)
{
    if (!FTodaysTotals) {
        CalcTodaysTotals(tickets);
        return;
    }
    dropFromTodaysTotals(serialNumbers);
    const std::vector<Grouping> groupings = groupingsOf(*this);
    const TicketColumns columns(rows);
    const JoinedLists joined(*this);
    ShownNumbers shown;
    TodaysTotalsState::Contribution contribution;
    for (int row = 0; row < rows->recordCount(); ++row) {
        const qint64 serial = rows->valueAt(row, columns.serial).toLongLong();
        if (!serialNumbers.contains(serial) || !contributionOf(rows, row, columns, groupings, joined, *FTodaysTotals, shown, contribution))
            continue;
        addUp(*FTodaysTotals, contribution, +1);
        FTodaysTotals->bySerial.insert(serial, contribution);
    }
    fillTodaysTotals(tickets);
}

namespace {

// Where a group's values come from: an index into its key, or the sums.
constexpr int FromLoads = -1, FromQuantity = -2;

// The result columns of a grouping in the order of its captions, and where each comes from.
void resultLayout(const Grouping &grouping, bool hourly, const TicketColumns &columns, const JoinedLists &joined,
                  std::vector<ResultColumn> &resultColumns, std::vector<int> &sources)
{
    const auto typeOf = [](const Data::Field *field) { return field ? field->dataType() : Data::FieldType::String; };
    const auto sizeOf = [](const Data::Field *field) { return field && Data::IsStringType(field->dataType()) ? field->size() : 0; };
    for (const auto &[name, caption] : grouping.captions) {
        const QString column = QString::fromLatin1(name);
        if (column == QLatin1String("loads_today")) {
            resultColumns.push_back({column, Data::FieldType::LargeInt, 0});
            sources.push_back(FromLoads);
        } else if (column == QLatin1String("quantity_today")) {
            resultColumns.push_back({column, Data::FieldType::Float, 0});
            sources.push_back(FromQuantity);
        } else if (column == TodaysTotals::UnitColumn) {
            resultColumns.push_back({column, Data::FieldType::String, 20});
            sources.push_back(int(grouping.keys.size()) - 1);
        } else if (hourly) {
            resultColumns.push_back({column, Data::FieldType::LargeInt, 0});
            sources.push_back(0);
        } else if (column == QLatin1String("c3") && grouping.joined) {
            const Data::Field *from = joinedShownField(joined.lists[grouping.joined], grouping.shown);
            resultColumns.push_back({column, from ? from->dataType() : Data::FieldType::String, from ? sizeOf(from) : 60});
            sources.push_back(int(grouping.keys.size()));
        } else {
            // c1 is the day, then the keys in their order of the captions.
            const int keyIndex = int(resultColumns.size()) - (grouping.joined && resultColumns.size() > 2 ? 1 : 0);
            const Data::Field *from = columns.fields[columnOf(grouping.keys[size_t(keyIndex)])];
            resultColumns.push_back({column, typeOf(from), sizeOf(from)});
            sources.push_back(keyIndex);
        }
    }
}

// The value of a group's key part (the first value met of its number).
const QVariant &partValue(const State &state, const Grouping &grouping, const State::Group &group, size_t part)
{
    return state.values[size_t(slotOf(grouping, part))].value(group.key.parts[part]).value;
}

QVariant valueOf(int source, const State &state, const Grouping &grouping, const State::Group &group)
{
    if (source == FromLoads)
        return QVariant(group.sum.loads);
    if (source == FromQuantity)
        return group.sum.quantities > 0 ? QVariant(TodaysTotals::ShownQuantity(group.sum.quantity)) : QVariant();
    return source >= 0 ? partValue(state, grouping, group, size_t(source)) : QVariant();
}

// The counted groups of a grouping in the order of their keys.
std::vector<int> groupsInOrder(const State &state, const Grouping &grouping, const State::GroupingSums &sums)
{
    std::vector<std::vector<int>> ranks;
    for (size_t part = 0; part < partsOf(grouping); ++part)
        ranks.push_back(state.values[size_t(slotOf(grouping, part))].ranks());
    std::vector<int> order;
    order.reserve(size_t(sums.counted));
    for (size_t i = 0; i < sums.groups.size(); ++i)
        if (sums.groups[i].counted)
            order.push_back(int(i));
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const TodaysTotals::GroupKey &x = sums.groups[size_t(a)].key, &y = sums.groups[size_t(b)].key;
        for (size_t part = 0; part < ranks.size(); ++part)
            if (const int rx = ranks[part][size_t(x.parts[part])], ry = ranks[part][size_t(y.parts[part])]; rx != ry)
                return rx < ry;
        return false;
    });
    return order;
}

// The groups whose sums changed written into their rows of the table, which shows the groups in
// their order; false where the table is not as it was filled (it is then filled whole).
bool rewriteTouched(Data::MemTable *table, const State &state, const Grouping &grouping, const State::GroupingSums &sums,
                    const std::vector<ResultColumn> &resultColumns, const std::vector<int> &sources)
{
    if (!table->isActive() || table->recordCount() != sums.counted || table->fields().size() != qsizetype(resultColumns.size()))
        return false;
    for (size_t i = 0; i < resultColumns.size(); ++i)
        if (table->fields()[qsizetype(i)]->fieldName() != resultColumns[i].name)
            return false;
    for (const int index : sums.touched) {
        const State::Group &group = sums.groups[size_t(index)];
        const int row = size_t(index) < sums.rowOf.size() ? sums.rowOf[size_t(index)] : -1;
        if (!group.counted || row < 0)
            return false;
        std::vector<std::pair<QString, QVariant>> values;
        for (size_t i = 0; i < sources.size(); ++i) {
            const Data::Field *field = table->fields()[qsizetype(i)];
            if (sources[i] >= 0) {
                // The row must be the group's: a table shown in another order is filled whole.
                if (compareKey(table->valueAt(row, field), partValue(state, grouping, group, size_t(sources[i]))) != 0)
                    return false;
                continue;
            }
            values.emplace_back(resultColumns[i].name, valueOf(sources[i], state, grouping, group));
        }
        table->setRowValues(row, values);
    }
    return true;
}

} // namespace

// Each table takes the groups of its grouping: only the rows of the groups whose sums changed
// where no group came or went since the last fill, else all of them.
void TDMTicketsPrint::fillTodaysTotals(Data::Dataset *tickets)
{
    const std::vector<Grouping> groupings = groupingsOf(*this);
    const TicketColumns columns(tickets);
    const JoinedLists joined(*this, false);
    TodaysTotalsState &state = *FTodaysTotals;
    for (size_t g = 0; g < groupings.size(); ++g) {
        const Grouping &grouping = groupings[g];
        std::vector<ResultColumn> resultColumns;
        std::vector<int> sources;
        resultLayout(grouping, grouping.table == FDMemTableTotalByHour, columns, joined, resultColumns, sources);
        TodaysTotalsState::GroupingSums &sums = state.groupings[g];
        const bool rewritten = !sums.reshaped && rewriteTouched(grouping.table, state, grouping, sums, resultColumns, sources);
        sums.touched.clear();
        sums.reshaped = false;
        if (rewritten)
            continue;
        const std::vector<int> order = groupsInOrder(state, grouping, sums);
        sums.rowOf.assign(sums.groups.size(), -1);
        std::vector<QVariantList> rows;
        rows.reserve(order.size());
        for (const int index : order) {
            sums.rowOf[size_t(index)] = int(rows.size());
            QVariantList row;
            row.reserve(qsizetype(sources.size()));
            for (const int source : sources)
                row << valueOf(source, state, grouping, sums.groups[size_t(index)]);
            rows.push_back(std::move(row));
        }
        fillTable(grouping.table, resultColumns, rows, grouping.captions, DefaultInvoiceUnit);
        // A group without its value (tickets without a material) reads by what it lacks ("No
        // Material") in the table, its chart, its print and the mail alike; the day and the
        // joined list's name stay blank.
        for (const auto &[column, caption] : grouping.captions) {
            const QLatin1String name(column);
            const bool key = name != QLatin1String("c1") && name != QLatin1String("loads_today") && name != QLatin1String("quantity_today") &&
                             name != TodaysTotals::UnitColumn && !(grouping.joined && name == QLatin1String("c3"));
            if (Data::Field *field = key ? grouping.table->findField(name) : nullptr)
                Data::SetNullText(field, Data::NoValueText(field->displayLabel()));
        }
    }
}

void TDMTicketsPrint::FDMemTableTodaysTotalsByMaterialAfterOpen(Data::Dataset *dataset)
{
    LoadFieldLabels(dataset, ModuleFolderName);
    LoadFieldSettings(dataset, ModuleFolderName);
}

void TDMTicketsPrint::FDMemTableTodaysTotalsByCustomerAfterOpen(Data::Dataset *dataset)
{
    FDMemTableTodaysTotalsByMaterialAfterOpen(dataset);
}

void TDMTicketsPrint::FDMemTableTodaysTotalsByOrderAfterOpen(Data::Dataset *dataset)
{
    FDMemTableTodaysTotalsByMaterialAfterOpen(dataset);
}

void TDMTicketsPrint::FDMemTableTodaysTotalsByTruckAfterOpen(Data::Dataset *dataset)
{
    FDMemTableTodaysTotalsByMaterialAfterOpen(dataset);
}

void TDMTicketsPrint::FDMemTableTodaysTotalsByPlacedAtAfterOpen(Data::Dataset *dataset)
{
    FDMemTableTodaysTotalsByMaterialAfterOpen(dataset);
}

void TDMTicketsPrint::FDMemTableTodaysTotalsByStationAfterOpen(Data::Dataset *dataset)
{
    FDMemTableTodaysTotalsByMaterialAfterOpen(dataset);
}
