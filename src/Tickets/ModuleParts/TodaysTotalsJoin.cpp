/*
 * Supplies what today's totals show around their sums: the shown value of a key, the rounded
 * quantity and the label of its unit. QuantityUnits reads the unit table once in its constructor
 * and then answers ticket by ticket from its caches. UnitsOfRows gathers the units found in rows,
 * and NameQuantityUnit uses that list to decide whether the captions can name one.
 */
#include "Tickets/ModuleParts/TodaysTotalsJoin.h"

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Database/Lookups/DMLookupTables.h"

namespace TodaysTotals {

QHash<QString, QVariant> ShownByKey(Data::Dataset *list, const char *key, const char *shown)
{
    QHash<QString, QVariant> found;
    const Data::Field *keyField = list ? list->findField(QLatin1String(key)) : nullptr;
    const Data::Field *shownField = list ? list->findField(QLatin1String(shown)) : nullptr;
    if (!keyField || !shownField)
        return found;
    found.reserve(list->recordCount());
    for (int row = 0; row < list->recordCount(); ++row) {
        const QVariant value = list->valueAt(row, keyField);
        // Keys are held as text, so an integer 7 in the list is found by a ticket's "7".
        if (value.isValid() && !value.isNull())
            found.insert(value.toString(), list->valueAt(row, shownField));
    }
    return found;
}

double ShownQuantity(const Data::Decimal &sum)
{
    // Rounded while still decimal: converting to double first would bring back the binary error
    // that tips an exact half the wrong way.
    return sum.rounded(2, Data::RoundingMode::HalfEven).toDouble();
}

QuantityUnits::QuantityUnits(const QString &invoiceUnit) : m_invoiceUnit(invoiceUnit.isEmpty() ? QString() : UnitLabelOf(invoiceUnit))
{
    Data::Dataset *units = DMLookupTables ? DMLookupTables->FDMemTableMeasurementUnit : nullptr;
    // With no open unit table the map stays empty, and unitOfWritten then names each unit by its
    // trimmed id.
    if (!units || !units->isActive())
        return;
    const Data::Field *id = units->findField(QStringLiteral("unit_id"));
    const Data::Field *second = units->findField(QStringLiteral("unit_label_2"));
    const Data::Field *first = units->findField(QStringLiteral("unit_label_1"));
    if (!id)
        return;
    for (int row = 0; row < units->recordCount(); ++row) {
        const QString unit = units->valueAt(row, id).toString().trimmed();
        QString label = second ? units->valueAt(row, second).toString().trimmed() : QString();
        if (label.isEmpty() && first)
            label = units->valueAt(row, first).toString().trimmed();
        // The first row of an id wins, and ids that differ in case alone count as one. A row "kg"
        // with both labels blank is kept as KG -> kg.
        if (!unit.isEmpty() && !m_byUnit.contains(unit.toUpper()))
            m_byUnit.insert(unit.toUpper(), label.isEmpty() ? unit : label);
    }
}

KeyValue QuantityUnits::unitOf(const QVariant &ticketUnit) const
{
    const QString written = ticketUnit.typeId() == QMetaType::QString ? *static_cast<const QString *>(ticketUnit.constData())
                            : ticketUnit.isNull()                      ? QString()
                                                                       : ticketUnit.toString();
    // m_answered is needed because m_lastWritten starts empty: without it a first ticket with no
    // unit would match and get the default KeyValue instead of the invoice unit.
    if (!m_answered || written != m_lastWritten) {
        m_lastUnit = unitOfWritten(written);
        m_lastWritten = written;
        m_answered = true;
    }
    return m_lastUnit;
}

KeyValue QuantityUnits::unitOfWritten(const QString &written) const
{
    // The cache key is the untrimmed text, so " kg" and "kg" take an entry each, both worked out
    // to the same answer.
    if (const auto known = m_byWritten.constFind(written); known != m_byWritten.cend())
        return *known;
    const QString unit = written.trimmed();
    // "kg" is looked up as KG, an unknown " box " is named box, and a blank text becomes the
    // invoice unit's label.
    const KeyValue answer(QVariant(unit.isEmpty() ? m_invoiceUnit : m_byUnit.value(unit.toUpper(), unit)));
    m_byWritten.insert(written, answer);
    return answer;
}

namespace {

void addUnit(QStringList &units, const QString &text)
{
    // A table's rows are mostly of one unit: the last unit met is asked first.
    if ((units.isEmpty() || units.back() != text) && !units.contains(text))
        units << text;
}

// A unit as a totals table holds it (a text, none as an empty one), read in place where it is one.
void addUnit(QStringList &units, const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        addUnit(units, *static_cast<const QString *>(value.constData()));
    else
        addUnit(units, value.toString());
}

} // namespace

QStringList UnitsOfRows(Data::Dataset *table)
{
    QStringList units;
    const Data::Field *unit = table && table->isActive() ? table->findField(UnitColumn) : nullptr;
    for (int row = 0; unit && row < table->recordCount(); ++row)
        addUnit(units, table->valueAt(row, unit));
    return units;
}

QStringList UnitsOfRows(const std::vector<QVariantList> &rows, qsizetype unitColumn)
{
    QStringList units;
    // A row too short to reach the unit column counts as one without a unit and is not read past
    // its end.
    for (const QVariantList &row : rows)
        addUnit(units, unitColumn < row.size() ? row.at(unitColumn) : QVariant());
    return units;
}

void NameQuantityUnit(Data::Dataset *table, const QStringList &fieldNames, const QString &invoiceUnit)
{
    NameQuantityUnit(table, fieldNames, invoiceUnit, UnitsOfRows(table));
}

void NameQuantityUnit(Data::Dataset *table, const QStringList &fieldNames, const QString &invoiceUnit, const QStringList &units)
{
    if (!table || invoiceUnit.isEmpty())
        return;
    // An empty text is a unit of its own in this count, so rows with "" and "t" make two and leave
    // the captions alone.
    if (units.size() > 1)
        return;
    const QString unit = units.isEmpty() || units.front().isEmpty() ? UnitLabelOf(invoiceUnit) : units.front();
    // "Quantity" becomes "Quantity (MT)"; a second call finds the closing bracket and adds nothing
    // more.
    for (const QString &name : fieldNames)
        if (Data::Field *field = table->findField(name); field && !field->displayLabel().endsWith(QLatin1Char(')')))
            field->setDisplayLabel(QStringLiteral("%1 (%2)").arg(field->displayLabel(), unit));
}

} // namespace TodaysTotals
