// Another computer added, changed or deleted a ticket: the lists that browse are refreshed and
// the operator is told.
#include <QAction>

#include "Database/FirstListReads.h"
#include "Database/DMDatabase.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Platform/Data/Sql/Query.h"
#include "Tickets/Screen/Data/DMTicketsPrintPrivate.h"

using namespace TicketsPrint;

void TDMTicketsPrint::WndProc(Sys::WindowMessage &message)
{
    const qint64 index = qint64(message.msg) - qint64(TicketMessages::WM_ADD_TICKET_CURRENT_DATE);
    if (index < 0 || index >= qint64(std::size(TicketEvents)))
        return;
    // Posted messages may arrive inside another dialog's loop, such as the question whether to
    // recover a lost connection: a list that cannot be read now must not throw through that loop.
    // It is read again at the next event, and when the connection is recovered.
    try {
        FDEventAlerterTicketAlert(nullptr, QString::fromLatin1(TicketEvents[index].handlerName), QVariant());
    } catch (const std::exception &) {
    }
}

void TDMTicketsPrint::FDEventAlerterTicketAlert(Data::EventAlerter *, const QString &eventName, const QVariant &)
{
    const QString name = eventName.toLower();
    const bool currentDate = name.contains(QLatin1String("ticketcurrentdate"));
    if (!currentDate && !name.contains(QLatin1String("ticket")))
        return;
    struct Verb {
        const char *head;
        const char *word;
        int image;
    };
    static const Verb verbs[] = {{"add", "added", 5}, {"update", "updated", 6}, {"delete", "deleted", 7}};
    const Verb *verb = nullptr;
    for (const Verb &candidate : verbs)
        if (name.startsWith(QLatin1String(candidate.head)))
            verb = &candidate;
    if (!verb)
        return;
    // A list the screen opened without (another computer held its table then) is read whole.
    const auto readable = [](Data::Query *list) { return list->state() == Data::DatasetState::Browse || TFirstListReads::LeftClosed(*list); };
    if (currentDate) {
        if (!readable(QueryTicket))
            return;
        refreshQuietly(QueryTicket);
        if (QueryTicketInbound->isActive() || TFirstListReads::LeftClosed(*QueryTicketInbound))
            refreshQuietly(QueryTicketInbound);
    } else {
        if (!readable(QueryTicketInbound))
            return;
        refreshQuietly(QueryTicketInbound);
    }
    // The lists the header shows may have moved under it.
    for (QAction *refresh : {ActionUpdateUI_Truck.data(), ActionUpdateUI_Item.data()})
        if (refresh)
            refresh->trigger();
    if (DMDatabase && DMDatabase->EventAlerterNotificationEnabled && DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowMessage(QString(), QStringLiteral("A Ticket record was ") + QLatin1String(verb->word), verb->image, false);
}
