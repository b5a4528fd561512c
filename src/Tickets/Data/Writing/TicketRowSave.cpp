#include "Tickets/Data/Writing/TicketRowSave.h"

#include <QAction>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Tickets/Data/Writing/TicketDriverSignature.h"
#include "Tickets/Data/Writing/TicketSaveFailure.h"
#include "Tickets/Data/Writing/TicketSerialByUuid.h"
#include "Tickets/Data/Writing/TicketTransaction.h"

namespace TicketRowSave {

int Store(Data::Dataset *dataset, const QString &tableName, const std::function<void()> &beforeRefusal)
{
    auto *query = qobject_cast<Data::Query *>(dataset);
    Data::Connection *connection = query ? query->connection() : nullptr;
    const QVariant uuid = dataset->fieldByName(QStringLiteral("ml_uuid"))->value();
    // The signature shows with the ticket but lives in the signature table.
    const Data::Field *signature = dataset->findField(QStringLiteral("image_driver_signature"));
    const bool signatureChanged = signature && !Data::SameValue(signature->value(), signature->oldValue());
    const QVariant picture = signatureChanged ? signature->value() : QVariant();
    QString message, code;
    // The save tells its own failure, once.
    const TDMDatabase::ErrorsToldByCaller toldHere(DMDatabase);
    // The ticket and its signature are stored together or not at all.
    TTicketTransaction transaction(connection);
    const int applied = ApplyAndCommitUpdates(dataset, 0, &message, &code);
    if (applied != 0 && applied != ApplyNotCached) {
        transaction.Rollback();
        if (beforeRefusal)
            beforeRefusal();
        // A failed apply is a failed save; nothing of it stays pending, where a later save
        // would store it behind the operator's back.
        dataset->cancelUpdates();
        throw TicketSaveFailure::NotSavedError(TicketSaveFailure::NotSavedText(message, code, connection));
    }
    try {
        const int serial = ReadSerialNumberByUuid(connection, tableName, uuid);
        if (signatureChanged) {
            TTicketTransaction::BeforeCompanionRows();
            TicketDriverSignature::Store(connection, tableName, serial, picture);
        }
        transaction.Commit();
        return serial;
    } catch (const std::exception &error) {
        transaction.Rollback();
        // The list shows what is stored: the change that was taken back is gone.
        try {
            dataset->refresh();
        } catch (const std::exception &) {
            // the session is gone: the list is read again when it comes back
        }
        throw TicketSaveFailure::NotSavedError(TicketSaveFailure::NotSavedText(error, connection));
    }
}

} // namespace TicketRowSave
