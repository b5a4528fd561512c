// The measurement units as the ticket and invoice paths ask for them: by the unit's id, never by
// whichever row of the list happens to be current.
#include "Database/Lookups/DMLookupTables.h"

#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Sys/Program/VdError.h"

// Scans with valueAt and never moves the list's current row, so a caller may ask for a label while
// other code stands on a row. With no id, no open list, no such column or no match, the id itself
// comes back.
QString TDMLookupTables::UnitLabel(const QString &unitId) const
{
    Data::Dataset *units = FDMemTableMeasurementUnit;
    if (unitId.isEmpty() || !units->isActive())
        return unitId;
    const Data::Field *id = units->findField(QStringLiteral("unit_id"));
    const Data::Field *label = units->findField(QStringLiteral("unit_label_1"));
    if (!id || !label)
        return unitId;
    for (int row = 0; row < units->recordCount(); ++row) {
        if (units->valueAt(row, id).toString().compare(unitId, Qt::CaseInsensitive) != 0)
            continue;
        const QString text = units->valueAt(row, label).toString().trimmed();
        // A unit with a blank label is told by the id as the caller wrote it, not as the table
        // spells it.
        return text.isEmpty() ? unitId : text;
    }
    return unitId;
}

QString UnitLabelOf(const QString &unitId)
{
    return DMLookupTables ? DMLookupTables->UnitLabel(unitId) : unitId;
}

// Unlike the const lookups here, this one moves the list: after a match, the unit's row stays
// current.
bool TDMLookupTables::IsWeightUnit(const QString &unitID)
{
    // A unit the list does not hold is no weight unit, whatever row is current.
    if (FDMemTableMeasurementUnit->isEmpty()
        || !FDMemTableMeasurementUnit->locate(QStringLiteral("unit_id"), unitID, Data::LocateOption::CaseInsensitive))
        return false;
    // The call takes no unit, so the locate above has to succeed first; it puts the list on the
    // row whose type counts.
    return GetMeasurementUnitType() == 1;
}

// No unit, or a list with nothing to search, yields default factors. An empty optional means one
// thing only: the list has rows and none carries this id.
std::optional<TDMLookupTables::UnitFactors> TDMLookupTables::FactorsOfUnit(const QString &unitID) const
{
    Data::Dataset *units = FDMemTableMeasurementUnit;
    if (unitID.trimmed().isEmpty() || !units->isActive() || units->recordCount() == 0)
        return UnitFactors{};
    const Data::Field *id = units->findField(QStringLiteral("unit_id"));
    const Data::Field *factor1 = units->findField(QStringLiteral("conversion_factor_1"));
    const Data::Field *factor2 = units->findField(QStringLiteral("conversion_factor_2"));
    if (!id)
        return UnitFactors{};
    // A missing column or a null counts as 1.0, which leaves a weight unchanged; a stored 0 is
    // passed on as 0.
    const auto factorAt = [units](int row, const Data::Field *field) {
        const QVariant value = field ? units->valueAt(row, field) : QVariant();
        return value.isNull() ? 1.0 : value.toDouble();
    };
    for (int row = 0; row < units->recordCount(); ++row)
        if (units->valueAt(row, id).toString().compare(unitID, Qt::CaseInsensitive) == 0)
            return UnitFactors{factorAt(row, factor1), factorAt(row, factor2)};
    return std::nullopt;
}

// For callers that cannot go on without factors: only the empty optional throws, so an unopened
// list still gives the defaults.
TDMLookupTables::UnitFactors TDMLookupTables::RequiredFactorsOfUnit(const QString &unitID) const
{
    if (const std::optional<UnitFactors> factors = FactorsOfUnit(unitID))
        return *factors;
    throw VdError(MissingUnitText(unitID));
}

QString TDMLookupTables::MissingUnitText(const QString &unitID)
{
    return QStringLiteral("The ticket unit \"%1\" is not in the list of measurement units, so the weights cannot be converted "
                          "to it. Choose another ticket unit, or add \"%1\" under Measurement Units, then save the ticket again.")
        .arg(unitID);
}
