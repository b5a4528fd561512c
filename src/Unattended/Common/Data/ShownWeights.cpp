#include "Unattended/Common/Data/ShownWeights.h"

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"

namespace {

// Room for any weight's text, with its group separators.
constexpr int shownWeightLength = 32;

} // namespace

void TShownWeights::Add(Data::Dataset *list, const QString &stored)
{
    list->addCalculatedField(FieldName(stored), Data::FieldType::String, shownWeightLength);
    FLists << list;
    connect(list, &Data::Dataset::calcFields, this, [this, stored](Data::Dataset *dataset) { Calculate(dataset, stored); });
}

void TShownWeights::Recalculate()
{
    for (Data::Dataset *list : std::as_const(FLists))
        if (list && list->isActive())
            list->recalculateFields();
}

void TShownWeights::Calculate(Data::Dataset *list, const QString &stored) const
{
    const Data::Field *weight = list->findField(stored);
    Data::Field *shown = list->findField(FieldName(stored));
    if (!weight || !shown || weight->isNull())
        return;
    const qint64 value = weight->asLargeInt();
    // Written as the stored column writes its own numbers, so that a site whose units agree reads
    // the very text it always read.
    shown->setValue(weight->displayTextOf(InDisplayedUnit ? InDisplayedUnit(value) : value));
}
