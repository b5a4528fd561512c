#include "Tickets/Data/Writing/TicketDetailSave.h"

#include "Database/DMDatabase.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Database/Helpers/LockWait.h"
#include "Database/SideSessionWork.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace TicketDetailSave {

bool Apply(Data::Dataset *dataset, const QString &what, const QString &ticketNumber)
{
    auto *query = qobject_cast<Data::Query *>(dataset);
    if (!query) {
        ApplyAndCommitUpdates(dataset, 0);
        return !dataset->updatesPending();
    }
    QString message, code;
    bool cancelled = false;
    int applied = 0;
    {
        // Told below, once, in the operator's words.
        const TDMDatabase::ErrorsToldByCaller toldHere(DMDatabase);
        applied = ApplyAndCommitBeside(*query, QStringLiteral("Saving"),
                                       ticketNumber.isEmpty() ? QStringLiteral("Saving the %1...").arg(what)
                                                              : QStringLiteral("Saving the %1 of ticket %2...").arg(what, ticketNumber),
                                       cancelled, &message, &code);
    }
    if (applied == 0 || applied == ApplyNotCached)
        return true;
    if (cancelled) {
        dataset->cancelUpdates();
        return false;
    }
    if (query->connection() && TLockWait::IsLockTimeout(Data::DbError(message, code), query->connection()->rdbmsKind())) {
        dataset->cancelUpdates();
        Ui::MessageDlg(QString::fromLatin1(InUseMessage).arg(what, ticketNumber), Ui::MsgDlgType::Error, Ui::mbOK);
        return false;
    }
    Ui::MessageDlg(QStringLiteral("The %1 were not saved:\n\n%2").arg(what, message), Ui::MsgDlgType::Error, Ui::mbOK);
    return false;
}

} // namespace TicketDetailSave
