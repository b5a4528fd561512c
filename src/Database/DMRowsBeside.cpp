#include "Database/DMRowsBeside.h"

#include <QScopedValueRollback>

#include "Database/Helpers/Fdhelpers.h"
#include "Database/Helpers/LockWait.h"
#include "Database/RowRefusalTold.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

TDMRowsBeside::TDMRowsBeside(QObject *owner) : QObject(owner) {}

bool TDMRowsBeside::StoreChangeTellingOnce(Data::Query &query, bool deleting, const std::function<int()> &apply,
                                           const std::function<void(TSideWork &)> &alongside)
{
    if (!query.connection() || !query.cachedUpdates())
        return apply() == 0;
    const QScopedValueRollback storing(FStoringBeside, true);
    const ChangesBeside::Result result = ChangesBeside::ApplyThrough(
        query, deleting ? QStringLiteral("Deleting") : QStringLiteral("Saving"),
        deleting ? QStringLiteral("Deleting the record...") : QStringLiteral("Saving the record..."), apply, alongside);
    switch (result.outcome) {
    case ChangesBeside::Outcome::Stored:
        return true;
    case ChangesBeside::Outcome::Cancelled:
        notStored(query, deleting);
        return false;
    case ChangesBeside::Outcome::InUse:
        notStored(query, deleting);
        Ui::MessageDlg(QString::fromLatin1(deleting ? DeleteInUseMessage : RowInUseMessage), Ui::MsgDlgType::Error, Ui::mbOK);
        return false;
    case ChangesBeside::Outcome::Refused:
        break;
    }
    // A refused row is told by the reconcile handler, in the form's words. The database gave the
    // apply up outside a row (the connection lost): no reconcile handler hears it, so it is told
    // here, and the change is not left pending behind the user's back.
    if (result.applied != ApplyFailed)
        return false;
    if (query.isActive())
        query.cancelUpdates();
    notStored(query, deleting);
    // Nothing that was not stored goes unsaid, also where the database gave no words for it.
    const QString unsaid = deleting ? QStringLiteral("The record could not be deleted. Nothing was deleted; try again.")
                                    : QStringLiteral("The record could not be saved. Nothing was saved; try again.");
    if (result.message.isEmpty())
        Ui::MessageDlg(unsaid, Ui::MsgDlgType::Error, Ui::mbOK);
    else
        TellRowRefused(&query, Data::DbError(result.message, result.code));
    return false;
}

ChangesBeside::Outcome TDMRowsBeside::StoreBeside(Data::Query &query, const QString &text)
{
    const QScopedValueRollback storing(FStoringBeside, true);
    const ChangesBeside::Result result = ChangesBeside::Apply(query, text);
    if (result.outcome == ChangesBeside::Outcome::Refused && result.applied == ApplyFailed && !result.message.isEmpty())
        TellRowRefused(&query, Data::DbError(result.message, result.code));
    return result.outcome;
}

bool TDMRowsBeside::ToldByTheStore(const Data::Query &query, const Data::DbError &error) const
{
    const Data::Connection *connection = query.connection();
    return FStoringBeside && connection && TLockWait::IsLockTimeout(error, connection->rdbmsKind());
}

void TDMRowsBeside::notStored(Data::Query &query, bool deleting)
{
    // A delete that was not stored leaves the row back as it is stored.
    if (!deleting)
        emit PostNotStored(&query);
}
