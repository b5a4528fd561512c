#include "Database/DMRowsBeside.h"

#include <QScopedValueRollback>

#include "Database/DetailReadAgain.h"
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
        if (result.readAfterHeld)
            Ui::MessageDlg(QString::fromLatin1(deleting ? DeletedListBehindMessage : StoredListBehindMessage), Ui::MsgDlgType::Information,
                           Ui::mbOK);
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
    if (result.applied != ApplyFailed) {
        if (deleting)
            backOnTheRowNotDeleted(query);
        return false;
    }
    if (query.isActive())
        query.cancelUpdates();
    notStored(query, deleting);
    TellApplyGivenUp(&query, result.message, result.code, deleting);
    return false;
}

ChangesBeside::Outcome TDMRowsBeside::StoreBeside(Data::Query &query, const QString &text)
{
    const QScopedValueRollback storing(FStoringBeside, true);
    const ChangesBeside::Result result = ChangesBeside::Apply(query, text);
    if (result.outcome == ChangesBeside::Outcome::Refused && result.applied == ApplyFailed)
        TellApplyGivenUp(&query, result.message, result.code, false);
    return result.outcome;
}

bool TDMRowsBeside::ToldByTheStore(const Data::Query &query, const Data::DbError &error) const
{
    const Data::Connection *connection = query.connection();
    return FStoringBeside && connection && TLockWait::IsLockTimeout(error, connection->rdbmsKind());
}

void TDMRowsBeside::DeleteComing(const Data::Dataset &dataset)
{
    FDeletedRow = dataset.bookmark();
    TDetailReadAgain::DeferUntilTheActionIsOver();
}

void TDMRowsBeside::notStored(Data::Query &query, bool deleting)
{
    // A delete that was not stored leaves the row back as it is stored.
    if (deleting)
        backOnTheRowNotDeleted(query);
    else
        emit PostNotStored(&query);
}

void TDMRowsBeside::backOnTheRowNotDeleted(Data::Query &query)
{
    // The delete moved the list on to the next row; a second Delete there would ask about a row
    // the user never chose.
    if (query.isActive() && query.state() == Data::DatasetState::Browse && query.bookmarkValid(FDeletedRow))
        query.gotoBookmark(FDeletedRow);
}
