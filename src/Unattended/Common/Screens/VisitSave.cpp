/*
 * Decides from plain values what kind of ticket a visit stores, and reads the stored-tare flag
 * those decisions need.
 */
#include "Unattended/Common/Screens/VisitSave.h"

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"

namespace VisitSave {

Kind Of(int operation, int ownWeighIn, bool usesStoredTare)
{
    // Comes before the open weigh-in is looked at: Of(1, 57, true) is still WeighIn, while Of(2,
    // 57, true) is CompleteWeighIn.
    if (operation == 1)
        return Kind::WeighIn;
    if (ownWeighIn > 0)
        return Kind::CompleteWeighIn;
    return usesStoredTare ? Kind::OnePass : Kind::WeighIn;
}

bool UsesStoredTare(const QVariant &useStoredTare)
{
    return !useStoredTare.isNull() && useStoredTare.toInt() != 0;
}

bool TruckUsesStoredTare(const Data::Dataset *trucks)
{
    if (!trucks->isActive() || trucks->isEmpty())
        return false;
    // A list without this column counts as stored tare off.
    const Data::Field *field = trucks->findField(QStringLiteral("use_stored_tare"));
    return field && !field->isNull() && field->asInteger() != 0;
}

QString WeighedInInsteadText(const QString &truckId, const QString &finishCaption)
{
    return QStringLiteral("Truck %1 has no weigh-in to complete: tap the %2 button to weigh it in").arg(truckId, finishCaption);
}

} // namespace VisitSave
