#pragma once

#include <QString>
#include <QVariant>
#include <functional>

namespace Data {
class Dataset;
}

// Storing a posted ticket row of a ticket list with the driver's signature it shows: the row's
// cached change and a changed signature go into the database in one transaction, and the
// serial number the database gave is read back by the row's insert identifier. A refused save
// leaves nothing pending and raises TicketSaveFailure::NotSavedError in the operator's words;
// `beforeRefusal` runs first (it may raise an error of its own). Returns the serial number.
namespace TicketRowSave {

int Store(Data::Dataset *dataset, const QString &tableName, const std::function<void()> &beforeRefusal = {});

} // namespace TicketRowSave
