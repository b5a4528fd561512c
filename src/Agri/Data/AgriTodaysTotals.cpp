#include "Agri/Data/AgriTodaysTotals.h"

#include <QVarLengthArray>
#include <algorithm>

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/FieldType.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Dataset/NullText.h"
#include "Tickets/ModuleParts/TodaysTotalsJoin.h"

namespace {

enum Joined { None = -1, Materials = 0, Customers = 1, Trucks = 2 };

// A grouping: the list's key columns (c1, c2 and, without a joined list, c3 and c4), the joined
// list with its key and shown column (c3), and the captions of the result columns in order.
struct Grouping {
    std::vector<const char *> keys;
    Joined joined;
    const char *joinKey;
    const char *shown;
    std::vector<const char *> captions; // c1, c2, c3, [c4,] loads_today, quantity_today, net_after_shrink_today, quantity_unit
};

const QString LoadsColumn = QStringLiteral("loads_today");
const QString QuantityColumn = QStringLiteral("quantity_today");
const QString AfterShrinkColumn = QStringLiteral("net_after_shrink_today");
// The columns after a grouping's keys: the sums, then the unit of the quantities (the key's
// last part, shown after the figures it names).
constexpr qsizetype SumColumns = 3;
constexpr qsizetype TrailingColumns = SumColumns + 1;

// The load's net less its shrink, as its ticket prints it: the shrinkage's share of the net to
// the hundredth, an exact half to the even neighbour. Without a grade nothing is taken off.
Data::Decimal netAfterShrink(const Data::Decimal &net, const QVariant &shrinkage)
{
    if (!shrinkage.isValid() || shrinkage.isNull())
        return net;
    const Data::Decimal shrink = Data::Decimal::divide(net * Data::Decimal::fromVariant(shrinkage), Data::Decimal(100), 2, Data::RoundingMode::HalfEven);
    return net - shrink;
}

// "Qty" is the quantity and "After Shrink" the net after shrink, as the site reads them side by
// side: with both naming their unit ("Qty (ton)", "After Shrink (ton)") the columns still fit
// the panel beside the side bar on a 1366 x 768 screen.
const std::vector<Grouping> &groupings()
{
    static const std::vector<Grouping> all = {
        {{"ticket_date_date", "material_code"}, Materials, "material_code", "description", {"Date", "Material ID", "Description", "Loads", "Qty", "After Shrink", "Unit"}},
        {{"ticket_date_date", "customer_id"}, Customers, "customer_id", "name", {"Date", "Customer ID", "Name", "Loads", "Qty", "After Shrink", "Unit"}},
        {{"ticket_date_date", "truck_id"}, Trucks, "truck_id", "owner", {"Date", "Truck ID", "Owner", "Loads", "Qty", "After Shrink", "Unit"}},
        {{"ticket_date_date", "customer_id", "contract_id", "item"}, None, nullptr, nullptr,
         {"Date", "Customer ID", "Order ID", "Item ID", "Loads", "Qty", "After Shrink", "Unit"}},
        {{"ticket_date_date", "customer_id", "contract_id", "placed_at"}, None, nullptr, nullptr,
         {"Date", "Customer ID", "Order ID", "Location 1", "Loads", "Qty", "After Shrink", "Unit"}},
        {{"ticket_date_date", "customer_id", "contract_id", "station"}, None, nullptr, nullptr,
         {"Date", "Customer ID", "Order ID", "Location 2", "Loads", "Qty", "After Shrink", "Unit"}},
    };
    return all;
}

const char *const keyColumnNames[] = {"c1", "c2", "c3", "c4"};

bool isNull(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

// UTF-16 units in the order of the code points they spell (the order of their UTF-8 bytes): the
// units of a surrogate pair come after every unit of the basic plane.
int compareText(QStringView a, QStringView b)
{
    const auto rank = [](char16_t unit) { return unit >= 0xD800 && unit < 0xE000 ? unit + 0x2000 : (unit >= 0xE000 ? unit - 0x800 : unit); };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i])
            return rank(a[i].unicode()) < rank(b[i].unicode()) ? -1 : 1;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// The order of SQLite's GROUP BY: null, then numbers by value, then texts. Days and times are
// texts in ISO form there, which sort as the days and times do.
int compareKey(const QVariant &a, const QVariant &b)
{
    const bool an = isNull(a), bn = isNull(b);
    if (an || bn)
        return int(bn) - int(an);
    const bool anum = isNumber(a), bnum = isNumber(b);
    if (anum != bnum)
        return anum ? -1 : 1;
    if (anum) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const int at = a.typeId(), bt = b.typeId();
    if (at == bt && at == QMetaType::QDate) {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (at == bt && at == QMetaType::QDateTime) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (at == QMetaType::QString && bt == QMetaType::QString)
        return compareText(*static_cast<const QString *>(a.constData()), *static_cast<const QString *>(b.constData()));
    return compareText(a.toString(), b.toString());
}

// The same order over key values whose type and nullness are known: texts and days of the same
// type compared in place, anything else as above.
int compareKeyValues(const TodaysTotals::KeyValue &a, const TodaysTotals::KeyValue &b)
{
    if (a.null || b.null)
        return int(b.null) - int(a.null);
    if (a.type == b.type) {
        if (a.type == QMetaType::QString)
            return compareText(a.text(), b.text());
        if (a.type == QMetaType::QDate)
            return a.day() < b.day() ? -1 : (a.day() > b.day() ? 1 : 0);
    }
    return compareKey(a.value, b.value);
}

Data::Dataset *joinedList(const AgriTodaysTotals::Lists &lists, Joined joined)
{
    switch (joined) {
    case Materials: return lists.materials;
    case Customers: return lists.customers;
    case Trucks: return lists.trucks;
    case None: break;
    }
    return nullptr;
}

struct ResultColumn {
    QString name;
    Data::FieldType type;
    int size;
};

// A column as a copy of it into a local SQLite table reads back: the declared type of the copy
// decides the type of the result.
ResultColumn throughLocalTable(const QString &name, const Data::Field *from, int missingSize)
{
    using Data::FieldType;
    if (!from)
        return {name, FieldType::String, missingSize};
    switch (from->dataType()) {
    case FieldType::String:
    case FieldType::Guid: return {name, FieldType::String, from->size()};
    case FieldType::Memo: return {name, FieldType::String, 0};
    case FieldType::Bcd:
    case FieldType::FmtBcd: return {name, FieldType::FmtBcd, 0};
    case FieldType::TimeStamp: return {name, FieldType::DateTime, 0};
    default: return {name, from->dataType(), 0};
    }
}

std::vector<ResultColumn> resultColumns(const Grouping &grouping, Data::Dataset &tickets, const AgriTodaysTotals::Lists &lists)
{
    std::vector<ResultColumn> columns;
    size_t c = 0;
    for (const char *key : grouping.keys) {
        columns.push_back(throughLocalTable(QString::fromLatin1(keyColumnNames[c++]), tickets.findField(QLatin1String(key)), 0));
        if (grouping.joined != None && c == 2) {
            Data::Dataset *list = joinedList(lists, grouping.joined);
            // Without its list the grouping joins an empty stand-in of 40 characters a column.
            columns.push_back(throughLocalTable(QString::fromLatin1(keyColumnNames[c++]), list ? list->findField(QLatin1String(grouping.shown)) : nullptr, 40));
        }
    }
    columns.push_back({LoadsColumn, Data::FieldType::Integer, 0});
    columns.push_back({QuantityColumn, Data::FieldType::Float, 0});
    columns.push_back({AfterShrinkColumn, Data::FieldType::Float, 0});
    columns.push_back({TodaysTotals::UnitColumn, Data::FieldType::String, 20});
    return columns;
}

// The table takes the grouping's columns (opened again, with its labels and settings files read,
// only when they are not the ones it has) and its groups; the captions take the place of labels
// from the files, so the grids never show a column name.
void fillTable(Data::MemTable &table, const std::vector<ResultColumn> &columns, const std::vector<QVariantList> &rows,
               const std::vector<const char *> &captions, const QString &invoiceUnit)
{
    // The grids hear of the table once it is captioned: told at its opening, they would take the
    // column names for their captions.
    const Data::ControlsDisabled quiet(&table);
    bool same = table.isActive() && size_t(table.fields().size()) == columns.size();
    for (size_t i = 0; same && i < columns.size(); ++i) {
        const Data::Field *field = table.fields()[qsizetype(i)];
        same = field->fieldName() == columns[i].name && field->dataType() == columns[i].type && field->size() == columns[i].size;
    }
    if (!same) {
        table.close();
        table.clearFieldDefs();
        for (const ResultColumn &column : columns)
            table.addFieldDef(column.name, column.type, column.size);
        table.open();
    }
    table.emptyDataSet();
    table.appendRows(rows);
    for (size_t i = 0; i < columns.size() && i < captions.size(); ++i)
        table.fields()[qsizetype(i)]->setDisplayLabel(QString::fromLatin1(captions[i]));
    TodaysTotals::NameQuantityUnit(&table, {QuantityColumn, AfterShrinkColumn}, invoiceUnit, TodaysTotals::UnitsOfRows(rows, qsizetype(columns.size()) - 1));
}

// A group without its value (tickets without a material) reads by what it lacks ("No
// Material") in the table, its print and the mail alike; the day and the joined list's name stay blank.
void nameGroupsWithoutValue(Data::MemTable &table, const Grouping &grouping)
{
    const qsizetype keys = table.fields().size() - TrailingColumns;
    for (qsizetype i = 1; i < keys; ++i)
        if (!(grouping.joined != None && i == 2))
            Data::SetNullText(table.fields()[i], Data::NoValueText(table.fields()[i]->displayLabel()));
}

QVariantList rowOf(const AgriTodaysTotals::Key &key, const AgriTodaysTotals::Sum &sum)
{
    QVariantList row;
    row.reserve(qsizetype(key.size()) + SumColumns);
    for (size_t part = 0; part + 1 < key.size(); ++part)
        row << key[part].value;
    const bool weighed = sum.quantities > 0;
    row << QVariant(int(sum.loads)) << (weighed ? QVariant(TodaysTotals::ShownQuantity(sum.quantity)) : QVariant())
        << (weighed ? QVariant(TodaysTotals::ShownQuantity(sum.afterShrink)) : QVariant()) << key.back().value;
    return row;
}

// The rows of the groups whose sums changed written where the table shows them (the groups in
// their order); false where the table is not the one last filled (it is then filled whole).
bool rewriteTouched(const std::map<AgriTodaysTotals::Key, AgriTodaysTotals::Sum, AgriTodaysTotals::KeyLess> &sums,
                    const std::vector<AgriTodaysTotals::Key> &touched, Data::MemTable &table, const std::vector<ResultColumn> &columns)
{
    if (!table.isActive() || table.recordCount() != int(sums.size()) || table.fields().size() != qsizetype(columns.size()))
        return false;
    for (size_t i = 0; i < columns.size(); ++i) {
        const Data::Field *field = table.fields()[qsizetype(i)];
        if (field->fieldName() != columns[i].name || field->dataType() != columns[i].type || field->size() != columns[i].size)
            return false;
    }
    const qsizetype keyCount = table.fields().size() - TrailingColumns;
    const Data::Field *unit = table.fields().back();
    for (const AgriTodaysTotals::Key &key : touched) {
        const auto it = sums.find(key);
        if (it == sums.end())
            return false;
        const int row = int(std::distance(sums.begin(), it));
        for (qsizetype i = 0; i < keyCount; ++i)
            if (compareKey(table.valueAt(row, table.fields()[i]), key[size_t(i)].value) != 0)
                return false;
        if (compareKey(table.valueAt(row, unit), key.back().value) != 0)
            return false;
    }
    for (const AgriTodaysTotals::Key &key : touched) {
        const auto it = sums.find(key);
        const QVariantList values = rowOf(key, it->second);
        table.setRowValues(int(std::distance(sums.begin(), it)),
                           {{LoadsColumn, values[keyCount]}, {QuantityColumn, values[keyCount + 1]}, {AfterShrinkColumn, values[keyCount + 2]}});
    }
    return true;
}

} // namespace

bool AgriTodaysTotals::KeyLess::operator()(const Key &a, const Key &b) const
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (const int c = compareKeyValues(a[i], b[i]); c != 0)
            return c < 0;
    return a.size() < b.size();
}

void AgriTodaysTotals::addUp(const Contribution &contribution, int sign)
{
    for (size_t g = 0; g < contribution.keys.size(); ++g) {
        auto &sums = m_sums[g];
        const auto [at, added] = sums.try_emplace(contribution.keys[g]);
        Sum &sum = at->second;
        if (added)
            m_reshaped[g] = true;
        else if (!m_reshaped[g])
            m_touched[g].push_back(contribution.keys[g]);
        sum.loads += sign;
        if (contribution.quantity) {
            sum.quantity = sign > 0 ? sum.quantity + *contribution.quantity : sum.quantity - *contribution.quantity;
            sum.afterShrink = sign > 0 ? sum.afterShrink + contribution.afterShrink : sum.afterShrink - contribution.afterShrink;
            sum.quantities += sign;
        }
        // A group without tickets is no row of the result.
        if (sum.loads <= 0) {
            sums.erase(at);
            m_reshaped[g] = true;
        }
    }
}

// The columns of a dataset the totals read, found once for a pass over its rows: each key column
// once (a row's value of it is read once for all the groupings), and per grouping where its key
// columns are among them; and the joined lists' shown columns by key, which stay as they are
// for the pass.
struct AgriTodaysTotals::Columns {
    const Data::Field *serial;
    const Data::Field *quantity;
    const Data::Field *shrinkage; // null where the list has no grade
    const Data::Field *ticketUnit; // null where the list has none: its quantities are in the invoice unit
    TodaysTotals::QuantityUnits units;
    std::vector<const Data::Field *> fields;
    std::vector<std::vector<size_t>> keys; // per grouping
    const QHash<QString, QVariant> *shown[3] = {}; // by Joined

    Columns(Data::Dataset &rows, AgriTodaysTotals &totals, const Lists &lists)
        : serial(rows.fieldByName(QStringLiteral("serial_number"))), quantity(rows.fieldByName(QStringLiteral("net_3"))),
          shrinkage(rows.findField(QStringLiteral("shrinkage"))), ticketUnit(rows.findField(QStringLiteral("ticket_unit"))),
          units(lists.invoiceUnit)
    {
        for (const Joined joined : {Materials, Customers, Trucks})
            shown[joined] = &totals.shownOf(joined, lists);
        for (const Grouping &grouping : groupings()) {
            std::vector<size_t> at;
            for (const char *column : grouping.keys) {
                const Data::Field *field = rows.fieldByName(QString::fromLatin1(column));
                const auto known = std::find(fields.begin(), fields.end(), field);
                at.push_back(size_t(known - fields.begin()));
                if (known == fields.end())
                    fields.push_back(field);
            }
            keys.push_back(std::move(at));
        }
    }
};

const QHash<QString, QVariant> &AgriTodaysTotals::shownOf(int joined, const Lists &lists)
{
    const Grouping *grouping = nullptr;
    for (const Grouping &g : groupings())
        if (g.joined == joined)
            grouping = &g;
    Shown &shown = m_shown[joined];
    Data::Dataset *list = joinedList(lists, Joined(joined));
    if (!shown.built || shown.list != list || (list && shown.version != list->version())) {
        shown.byKey = TodaysTotals::ShownByKey(list, grouping->joinKey, grouping->shown);
        shown.list = list;
        shown.version = list ? list->version() : 0;
        shown.built = true;
    }
    return shown.byKey;
}

void AgriTodaysTotals::count(Data::Dataset &rows, int row, const Columns &columns)
{
    Contribution contribution;
    const QVariant quantity = rows.valueAt(row, columns.quantity);
    if (!isNull(quantity)) {
        contribution.quantity = Data::Decimal::fromVariant(quantity);
        contribution.afterShrink = netAfterShrink(*contribution.quantity, columns.shrinkage ? rows.valueAt(row, columns.shrinkage) : QVariant());
    }
    QVarLengthArray<TodaysTotals::KeyValue, 8> values;
    for (const Data::Field *field : columns.fields)
        values.emplace_back(rows.valueAt(row, field));
    // Every grouping groups by the unit of the quantities last: a group's quantity is a true sum.
    const TodaysTotals::KeyValue unit = columns.units.unitOf(columns.ticketUnit ? rows.valueAt(row, columns.ticketUnit) : QVariant());
    contribution.keys.reserve(groupings().size());
    for (size_t g = 0; g < groupings().size(); ++g) {
        const Grouping &grouping = groupings()[g];
        Key key;
        // The key columns, the joined list's shown column, the unit.
        key.reserve(columns.keys[g].size() + (grouping.joined != None ? 1 : 0) + 1);
        for (const size_t at : columns.keys[g])
            key.push_back(values[at]);
        if (grouping.joined != None) {
            const QHash<QString, QVariant> &shown = *columns.shown[grouping.joined];
            key.push_back(key[1].null ? QVariant() : shown.value(key[1].type == QMetaType::QString ? key[1].text() : key[1].value.toString()));
        }
        key.push_back(unit);
        contribution.keys.push_back(std::move(key));
    }
    const qint64 serial = rows.valueAt(row, columns.serial).toLongLong();
    drop(serial);
    addUp(contribution, +1);
    m_bySerial.emplace(serial, std::move(contribution));
}

void AgriTodaysTotals::drop(qint64 serialNumber)
{
    const auto it = m_bySerial.constFind(serialNumber);
    if (it == m_bySerial.cend())
        return;
    addUp(*it, -1);
    m_bySerial.erase(it);
}

void AgriTodaysTotals::Recount(Data::Dataset &tickets, const Lists &lists)
{
    m_sums.assign(groupings().size(), {});
    m_reshaped.assign(groupings().size(), true);
    m_touched.assign(groupings().size(), {});
    m_bySerial.clear();
    m_bySerial.reserve(tickets.recordCount());
    const Columns columns(tickets, *this, lists);
    for (int row = 0; row < tickets.recordCount(); ++row)
        count(tickets, row, columns);
    m_counted = true;
}

bool AgriTodaysTotals::Recount(const QList<qint64> &serialNumbers, Data::Dataset &rows, const Lists &lists)
{
    if (!m_counted)
        return false;
    for (const qint64 serial : serialNumbers)
        drop(serial);
    const Columns columns(rows, *this, lists);
    for (int row = 0; row < rows.recordCount(); ++row)
        if (serialNumbers.contains(rows.valueAt(row, columns.serial).toLongLong()))
            count(rows, row, columns);
    return true;
}

void AgriTodaysTotals::NameQuantityUnit(const Tables &tables, const QString &invoiceUnit)
{
    for (Data::MemTable *table : tables)
        TodaysTotals::NameQuantityUnit(table, {QuantityColumn, AfterShrinkColumn}, invoiceUnit);
}

void AgriTodaysTotals::Fill(const Tables &tables, Data::Dataset &tickets, const Lists &lists, const QString &invoiceUnit)
{
    for (size_t g = 0; g < groupings().size() && g < tables.size(); ++g) {
        Data::MemTable &table = *tables[g];
        const bool reshaped = m_reshaped[g] || !table.isActive();
        m_reshaped[g] = false;
        if (!reshaped && m_touched[g].empty())
            continue;
        const Grouping &grouping = groupings()[g];
        const std::vector<ResultColumn> columns = resultColumns(grouping, tickets, lists);
        const bool rewritten = !reshaped && rewriteTouched(m_sums[g], m_touched[g], table, columns);
        m_touched[g].clear();
        if (rewritten)
            continue;
        std::vector<QVariantList> rows;
        rows.reserve(m_sums[g].size());
        for (const auto &[key, sum] : m_sums[g])
            rows.push_back(rowOf(key, sum));
        fillTable(table, columns, rows, grouping.captions, invoiceUnit);
        nameGroupsWithoutValue(table, grouping);
    }
}
