/*
 * Derives the key from the id, counting UTF-16 units, not bytes.
 */
#include "Tickets/Pricing/VdTaxRate.h"

void TVdTaxRate::SetTaxID(const QString &taxID)
{
    FTaxID = taxID;
    FTaxKey = taxID.isEmpty() ? QString() : QString::number(taxID.size()) + QLatin1Char(':') + taxID;
}
