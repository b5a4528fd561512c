#include "Tickets/ModuleParts/TodaysTotalsJoin.h"

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Data/Dataset/Field.h"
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
        if (value.isValid() && !value.isNull())
            found.insert(value.toString(), list->valueAt(row, shownField));
    }
    return found;
}

double ShownQuantity(const Data::Decimal &sum)
{
    return sum.rounded(2, Data::RoundingMode::HalfEven).toDouble();
}

void NameQuantityUnit(Data::Dataset *table, const QStringList &fieldNames, const QString &invoiceUnit)
{
    if (!table || invoiceUnit.isEmpty())
        return;
    const QString unit = UnitLabelOf(invoiceUnit);
    for (const QString &name : fieldNames)
        if (Data::Field *field = table->findField(name); field && !field->displayLabel().endsWith(QLatin1Char(')')))
            field->setDisplayLabel(QStringLiteral("%1 (%2)").arg(field->displayLabel(), unit));
}

} // namespace TodaysTotals
