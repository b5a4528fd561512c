#pragma once

// What the files of the retail screen share and nobody else needs.
#include <QPointer>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"

class TFormIPCamera;
class TFormSplitWeigh;
class TFormTrafficSignal;

namespace TicketRetailScreen {

// One per program, as the screen assumes one retail screen at a time: opened with the screen's
// devices, closed at the screen's end.
inline QPointer<TFormTrafficSignal> TrafficSignalWindow;
inline QPointer<TFormIPCamera> CameraWindow;
inline QPointer<TFormSplitWeigh> SplitWeighForm;

template <typename T>
T *named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

inline Data::Dataset *datasetOf(Data::DataSource *source)
{
    return source ? source->dataSet() : nullptr;
}

// Whether the rows are open and hold at least one: a lookup's field is read only then.
inline bool hasRow(const Data::Dataset *rows)
{
    return rows && rows->isActive() && !rows->isEmpty();
}

} // namespace TicketRetailScreen
