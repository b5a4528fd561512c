#include "Tickets/Data/Writing/TicketRowSave.h"

#include <QAction>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Database/RowRefusalTold.h"
#include "Database/SideSessionWork.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/RefusalText.h"
#include "Platform/Data/Dataset/TypedRow.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdErrorKeptAsTyped.h"
#include "Database/ChangesBeside.h"
#include "Tickets/Data/Writing/TicketDriverSignature.h"
#include "Tickets/Data/Writing/TicketSaveFailure.h"
#include "Tickets/Data/Writing/TicketSerialByUuid.h"
#include "Tickets/Data/Writing/TicketTransaction.h"

namespace TicketRowSave {

namespace {

QString ticketNumber(const Data::Dataset &dataset)
{
    const Data::Field *number = dataset.findField(QStringLiteral("ticket_number"));
    return number && !number->isNull() ? number->asString() : QString();
}

QString SavingText(const Data::Dataset &dataset)
{
    const QString number = ticketNumber(dataset);
    return number.isEmpty() ? QStringLiteral("Saving the ticket...") : QStringLiteral("Saving ticket %1...").arg(number);
}

QString InUseText(const char *message, const QString &number)
{
    return QString::fromLatin1(message).arg(number.isEmpty() ? QStringLiteral("The ticket") : QStringLiteral("Ticket %1").arg(number));
}

} // namespace

int Store(Data::Dataset *dataset, const QString &tableName, const Data::TypedRow &typed, const std::function<void()> &beforeRefusal)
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
    if (!query || !connection) {
        const int applied = ApplyAndCommitUpdates(dataset, 0, &message, &code);
        if (applied != 0 && applied != ApplyNotCached)
            throw TicketSaveFailure::NotSavedError(TicketSaveFailure::NotSavedText(message, code, connection));
        return ReadSerialNumberByUuid(connection, tableName, uuid);
    }
    // The ticket and its signature are stored together or not at all, beside the window: a
    // ticket another computer holds is waited for there.
    const QString number = ticketNumber(*dataset);
    int serial = 0;
    const ChangesBeside::Result result = ChangesBeside::Apply(
        *query, SavingText(*dataset),
        [&](TSideWork &work) {
            serial = ReadSerialNumberByUuid(&work.Connection, tableName, uuid);
            if (signatureChanged) {
                TTicketTransaction::BeforeCompanionRows();
                TicketDriverSignature::Store(&work.Connection, tableName, serial, picture);
            }
        },
        beforeRefusal);
    switch (result.outcome) {
    case ChangesBeside::Outcome::Stored:
        return serial;
    case ChangesBeside::Outcome::Cancelled:
        // The row shows what is stored.
        throw Data::AbortError();
    case ChangesBeside::Outcome::InUse:
        // Nothing of it is pending, where a later save would store it behind the clerk's back;
        // the row is open again with what was typed, for the next Post.
        if (typed.OpenAgain(*dataset))
            throw VdErrorKeptAsTyped(InUseText(KeptInUseMessage, number));
        throw TicketSaveFailure::NotSavedError(InUseText(InUseMessage, number));
    case ChangesBeside::Outcome::Refused:
        break;
    }
    // A failed apply is a failed save; nothing of it stays pending, where a later save would
    // store it behind the operator's back.
    dataset->cancelUpdates();
    throw TicketSaveFailure::NotSavedError(TicketSaveFailure::NotSavedText(result.message, result.code, connection));
}

Deleting BeingDeleted(const Data::Dataset &dataset)
{
    const Data::Field *serial = dataset.findField(QStringLiteral("serial_number"));
    return {ticketNumber(dataset), serial ? serial->value() : QVariant()};
}

void Remove(Data::Dataset *dataset, const Deleting &ticket, const std::function<void()> &beforeRefusal,
            const std::function<void(TSideWork &)> &alongside)
{
    auto *query = qobject_cast<Data::Query *>(dataset);
    if (!query || !query->connection()) {
        ApplyAndCommitUpdates(dataset, 0);
        return;
    }
    const QString named = ticket.Number.isEmpty() ? QStringLiteral("The ticket") : QStringLiteral("Ticket %1").arg(ticket.Number);
    const QString text = ticket.Number.isEmpty() ? QStringLiteral("Deleting the ticket...") : QStringLiteral("Deleting ticket %1...").arg(ticket.Number);
    // The deletion tells its own failure, once.
    const TDMDatabase::ErrorsToldByCaller toldHere(DMDatabase);
    // Nothing of it stays pending, where a later save would delete it behind the operator's
    // back; the ticket shows again as it is stored.
    const auto showAsStored = [&] {
        if (dataset->updatesPending())
            dataset->cancelUpdates();
        if (ticket.SerialNumber.isValid() && !ticket.SerialNumber.isNull())
            dataset->locate(QStringLiteral("serial_number"), ticket.SerialNumber);
    };
    // A ticket another computer changed or deleted meanwhile is told so by the caller, while the
    // refused row still says which it was.
    const auto toldByCaller = [&] {
        if (!beforeRefusal)
            return;
        try {
            beforeRefusal();
        } catch (...) {
            showAsStored();
            throw;
        }
    };
    const ChangesBeside::Result result = ChangesBeside::Apply(*query, text, alongside, toldByCaller, QStringLiteral("Deleting"));
    if (result.outcome == ChangesBeside::Outcome::Stored)
        return;
    showAsStored();
    if (result.outcome == ChangesBeside::Outcome::Cancelled)
        throw Data::AbortError();
    if (result.outcome == ChangesBeside::Outcome::InUse)
        throw TicketSaveFailure::NotSavedError(QString::fromLatin1(InUseDeleteMessage).arg(named));
    // A table or right the database lacks in the site's words (the engine's go to the log), any
    // other refusal in the engine's own; the ticket named.
    const Data::DbError refusal(result.message, result.code);
    if (const QString reason = Data::DeleteRefusalReason(refusal); !reason.isEmpty()) {
        const QString told = QStringLiteral("%1 was not deleted: %2").arg(named, reason);
        LogRowRefused(dataset, told, refusal);
        throw TicketSaveFailure::NotSavedError(told);
    }
    throw TicketSaveFailure::NotSavedError(QStringLiteral("%1 was not deleted:\n\n%2").arg(named, result.message));
}

} // namespace TicketRowSave
