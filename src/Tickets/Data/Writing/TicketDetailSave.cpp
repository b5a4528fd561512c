#include "Tickets/Data/Writing/TicketDetailSave.h"

#include "Database/Helpers/Fdhelpers.h"
#include "Platform/Data/Dataset/TypedRow.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Database/ChangesBeside.h"

namespace TicketDetailSave {

bool Apply(Data::Dataset *dataset, const QString &what, const QString &ticketNumber, const Data::TypedRow &typed)
{
    auto *query = qobject_cast<Data::Query *>(dataset);
    if (!query) {
        ApplyAndCommitUpdates(dataset, 0);
        return !dataset->updatesPending();
    }
    const ChangesBeside::Result result = ChangesBeside::Apply(
        *query, ticketNumber.isEmpty() ? QStringLiteral("Saving the %1...").arg(what) : QStringLiteral("Saving the %1 of ticket %2...").arg(what, ticketNumber));
    switch (result.outcome) {
    case ChangesBeside::Outcome::Stored:
        return true;
    case ChangesBeside::Outcome::Cancelled:
        return false;
    case ChangesBeside::Outcome::InUse:
        // Nothing of it is pending, where a later save would store it behind the operator's back;
        // the row is open again with what was typed, so that nothing typed is lost.
        Ui::MessageDlg(QString::fromLatin1(typed.OpenAgain(*dataset) ? KeptInUseMessage : InUseMessage).arg(what, ticketNumber),
                       Ui::MsgDlgType::Error, Ui::mbOK);
        return false;
    case ChangesBeside::Outcome::Refused:
        break;
    }
    Ui::MessageDlg(QStringLiteral("The %1 were not saved:\n\n%2").arg(what, result.message), Ui::MsgDlgType::Error, Ui::mbOK);
    return false;
}

} // namespace TicketDetailSave
