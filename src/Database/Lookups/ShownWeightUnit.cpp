/*
 * Converts weights between the unit they are stored in and the one a computer shows, and words the
 * captions to match. The constructor reads the ticket-unit list once and keeps the computer's
 * factor and the base unit's id. Shown multiplies by that factor through InTicketUnit, and Stored
 * divides by it. Captions look their labels up afresh at each call, so a reload of the lists can
 * change a label but not the factor of an existing object.
 */
#include "Database/Lookups/ShownWeightUnit.h"

#include <limits>

#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Sys/Program/VdError.h"

namespace {

// The ticket-unit list: the weight units of the unit table, each with its first factor.
Data::Dataset *weightUnits()
{
    Data::Dataset *units = DMLookupTables ? DMLookupTables->FDMemTableTicketUnit : nullptr;
    // Both columns are checked here, so callers use the found fields without testing them again.
    if (!units || !units->isActive() || !units->findField(QStringLiteral("unit_id")) || !units->findField(QStringLiteral("conversion_factor_1")))
        return nullptr;
    return units;
}

} // namespace

ShownWeightUnit::ShownWeightUnit(const QString &computerUnit)
    : m_unit(computerUnit), m_factor(FactorOf(computerUnit))
{
    Data::Dataset *units = weightUnits();
    if (!units)
        return;
    const Data::Field *id = units->findField(QStringLiteral("unit_id"));
    const Data::Field *factor = units->findField(QStringLiteral("conversion_factor_1"));
    // The first row with a factor of exactly 1.0 names the base unit; without one m_storedUnit
    // stays empty, and the captions then name no stored unit.
    for (int row = 0; row < units->recordCount(); ++row)
        if (units->valueAt(row, factor).toDouble() == 1.0) {
            m_storedUnit = units->valueAt(row, id).toString();
            return;
        }
}

double ShownWeightUnit::FactorOf(const QString &unit)
{
    Data::Dataset *units = weightUnits();
    if (!units || unit.isEmpty())
        return 0.0;
    const Data::Field *id = units->findField(QStringLiteral("unit_id"));
    const Data::Field *factor = units->findField(QStringLiteral("conversion_factor_1"));
    for (int row = 0; row < units->recordCount(); ++row)
        if (units->valueAt(row, id).toString().compare(unit, Qt::CaseInsensitive) == 0)
            return units->valueAt(row, factor).toDouble();
    // A factor of 0 makes Converts false, so an unknown unit leaves weights as stored and never
    // becomes a divisor.
    return 0.0;
}

int ShownWeightUnit::InTicketUnit(double factor, int weight)
{
    // Exact: 0.7 x 50 is 35, never the 34.999... of binary arithmetic.
    const auto outOfRange = [&] {
        return VdError(QStringLiteral("The weight %1 times the conversion factor %2 lies outside the range of whole numbers.")
                           .arg(weight)
                           .arg(factor));
    };
    qint64 product = 0;
    try {
        product = (Data::Decimal::fromDouble(factor) * Data::Decimal(weight)).toInt64(Data::RoundingMode::TowardZero);
    } catch (const Data::DecimalError &) {
        throw outOfRange();
    }
    // The product is still 64 bits wide here; the check must come before the narrowing to int.
    if (product < std::numeric_limits<int>::min() || product > std::numeric_limits<int>::max())
        throw outOfRange();
    // 30,000 lb in kilograms gives 13,607 once the fraction is dropped; plus 5 is 13,612, and the
    // whole-number division and multiplication by ten leave 13,610.
    return int((product + 5) / 10 * 10);
}

int ShownWeightUnit::Shown(int storedWeight) const
{
    if (!Converts())
        return storedWeight;
    try {
        return InTicketUnit(m_factor, storedWeight);
    } catch (const VdError &) {
        // No factor of a weight unit takes a whole weight out of range; should one, the weight
        // shows as it is stored rather than stopping the screen at every reading.
        return storedWeight;
    }
}

// Does not undo Shown exactly, because Shown rounds to tens: 13,610 kg typed in becomes 30,005 lb,
// not 30,000. A result beyond the range of int is held at its limit instead of throwing.
int ShownWeightUnit::Stored(int typedWeight) const
{
    if (!Converts())
        return typedWeight;
    const qint64 stored = qRound64(double(typedWeight) / m_factor);
    return int(qBound(qint64(std::numeric_limits<int>::min()), stored, qint64(std::numeric_limits<int>::max())));
}

void ShownWeightUnit::NameStoredUnitInLabels(Data::Dataset *dataset) const
{
    const QString unit = StoredUnitLabel();
    if (!dataset || unit.isEmpty())
        return;
    for (const char *name : {"gross", "tare", "net", "trailer_1_tare", "trailer_2_tare", "total_tare", "rgw", "agw", "allowed"}) {
        Data::Field *field = dataset->findField(QLatin1String(name));
        // The closing bracket also keeps a second call on the same dataset from adding the unit
        // twice; columns the dataset lacks are passed over.
        if (!field || field->displayLabel().endsWith(QLatin1Char(')')))
            continue;
        field->setDisplayLabel(QStringLiteral("%1 (%2)").arg(field->displayLabel(), unit));
    }
}

QString ShownWeightUnit::StoredUnitCaption(const QString &caption) const
{
    return unitCaption(caption, StoredUnitLabel());
}

QString ShownWeightUnit::ShownUnitCaption(const QString &caption) const
{
    // Converts is also false for a unit the table does not hold, so the caption then names the
    // base unit, in which the figure is in fact shown.
    return unitCaption(caption, Converts() ? UnitLabelOf(m_unit) : StoredUnitLabel());
}

QString ShownWeightUnit::StoredUnitLabel() const
{
    return m_storedUnit.isEmpty() ? QString() : UnitLabelOf(m_storedUnit);
}

QString ShownWeightUnit::unitCaption(const QString &caption, const QString &unit)
{
    if (unit.isEmpty())
        return caption + QLatin1Char(':');
    return QStringLiteral("%1 (%2):").arg(caption, unit);
}

QString ShownWeightUnit::TellDifference(int storedWeight, int storedLess, const QString &siteUnit) const
{
    if (!Converts())
        return QStringLiteral("%1 %2").arg(storedWeight - storedLess).arg(siteUnit);
    return QStringLiteral("%1 %2").arg(ShownDifference(storedWeight, storedLess)).arg(m_unit);
}
