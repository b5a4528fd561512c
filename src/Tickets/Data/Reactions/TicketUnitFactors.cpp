#include "Tickets/Data/Reactions/TicketUnitFactors.h"

#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Tickets/Data/Reactions/TicketListValues.h"

using namespace TicketListValues;

TTicketUnitFactors TicketUnitFactors(const QString &unit)
{
    TTicketUnitFactors factors;
    Data::Dataset *units = DMLookupTables ? DMLookupTables->FDMemTableTicketUnit : nullptr;
    if (!units || !units->isActive() || units->isEmpty())
        return factors;
    QVariantList found = lookedUp(units, QStringLiteral("unit_id"), unit, QStringLiteral("conversion_factor_1;conversion_factor_2"));
    if (found.isEmpty()) {
        // Unit ids are compared without regard to case.
        Data::Field *id = units->fieldByName(QStringLiteral("unit_id"));
        for (int row = 0; row < units->recordCount() && found.isEmpty(); ++row) {
            if (units->valueAt(row, id).toString().compare(unit, Qt::CaseInsensitive) == 0)
                found = {units->valueAt(row, units->fieldByName(QStringLiteral("conversion_factor_1"))),
                         units->valueAt(row, units->fieldByName(QStringLiteral("conversion_factor_2")))};
        }
    }
    if (!found.isEmpty()) {
        factors.factor1 = found.at(0).isNull() ? 1.0 : found.at(0).toDouble();
        factors.factor2 = found.at(1).isNull() ? 1.0 : found.at(1).toDouble();
    }
    return factors;
}
