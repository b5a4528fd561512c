/*
 * Copies sale lines into a memory table with each list rate replaced by the rate the line was
 * charged at. Fill takes the columns and rows from an open source, sends each rate through
 * ChargedRate with that row's two discounts, and leaves the discount columns behind.
 */
#include "Accounting/SaleLineRates.h"

#include <vector>

#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Tickets/Pricing/SalePrice.h"

namespace SaleLineRates {

const QString PercentColumn = QStringLiteral("Discount Pct");
const QString UnitDiscountColumn = QStringLiteral("Discount Unit Price");

QVariant ChargedRate(const QVariant &rate, const QVariant &percent, const QVariant &unitDiscount)
{
    const Data::Decimal list = Data::Decimal::fromVariant(rate);
    // Null goes back as null, not as 0, and a zero rate never reaches the discount arithmetic.
    if (rate.isNull() || list.isZero())
        return rate;
    return SalePrice::Charged(list, Data::Decimal::fromVariant(percent), Data::Decimal::fromVariant(unitDiscount)).toDouble();
}

void Fill(Data::Dataset *source, Data::MemTable *lines, const QString &rateColumn)
{
    const Data::Field *rate = source->findField(rateColumn);
    const Data::Field *percent = source->findField(PercentColumn);
    const Data::Field *unitDiscount = source->findField(UnitDiscountColumn);
    // One missing column is enough for a plain copy, in which a lone discount column stays.
    if (!rate || !percent || !unitDiscount) {
        lines->copyDataSet(source, Data::MemTable::CopyOptions(Data::MemTable::CopyStructure | Data::MemTable::CopyData |
                                                               Data::MemTable::CopyCalcFields | Data::MemTable::CopyRestart));
        return;
    }
    std::vector<const Data::Field *> kept;
    lines->close();
    lines->clearFieldDefs();
    for (const Data::Field *field : source->fields()) {
        if (field == percent || field == unitDiscount)
            continue;
        kept.push_back(field);
        lines->addFieldDef(field->def());
    }
    lines->open();
    for (Data::Field *field : lines->fields()) {
        // The names come from the source's own definitions, so this lookup finds its field.
        const Data::Field *from = source->findField(field->fieldName());
        field->setDisplayLabel(from->displayLabel());
        field->setDisplayWidth(from->displayWidth());
        field->setVisible(from->visible());
        field->setDisplayFormat(from->displayFormat());
    }
    std::vector<QVariantList> rows;
    rows.reserve(std::size_t(source->recordCount()));
    for (int row = 0; row < source->recordCount(); ++row) {
        QVariantList values;
        // Values follow the order of kept, the order the columns were defined in, so each lands in
        // its own column.
        for (const Data::Field *field : kept)
            values << (field == rate ? ChargedRate(source->valueAt(row, rate), source->valueAt(row, percent), source->valueAt(row, unitDiscount))
                                     : source->valueAt(row, field));
        rows.push_back(values);
    }
    lines->appendRows(rows);
    lines->first();
}

} // namespace SaleLineRates
