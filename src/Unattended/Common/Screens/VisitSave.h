#pragma once

#include <QString>
#include <QVariant>

namespace Data {
class Dataset;
}

// What a card station stores when the driver finishes, or the card prints at once: decided in
// one place for every station, from the operation the visit asked for, the truck's own open
// weigh-in and whether the truck is weighed on its stored tare.
namespace VisitSave {

enum class Kind { WeighIn, CompleteWeighIn, OnePass };

// operation: 1 weighs in. Any other (2 weigh out, 0 or 4 none chosen) completes the truck's own
// open weigh-in when it has one (ownWeighIn, its serial number; 0 for none). Without one, a
// truck on its stored tare gets a one-pass ticket, and a truck whose stored tare is off is
// weighed in: a one-pass ticket would take off a tare the truck is not weighed by.
Kind Of(int operation, int ownWeighIn, bool usesStoredTare);

// Whether a truck's use_stored_tare says it is weighed on its stored tare (not 0; null is 0).
bool UsesStoredTare(const QVariant &useStoredTare);
// Whether the list's current truck is weighed on its stored tare (its use_stored_tare not 0);
// false for a closed or empty list.
bool TruckUsesStoredTare(const Data::Dataset *trucks);

// What the Print page tells a driver who asked to weigh out a truck that is weighed in instead.
QString WeighedInInsteadText(const QString &truckId, const QString &finishCaption);

} // namespace VisitSave
