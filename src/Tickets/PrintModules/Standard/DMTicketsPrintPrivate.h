#pragma once

// What the files of the standard ticket module share and nobody else needs.
#include <QHash>
#include <QVariant>
#include <map>
#include <vector>
#include <QPointer>
#include <QString>

#include "Platform/Data/Dataset/Field.h"
#include "Tickets/PrintModules/Standard/DMTicketsPrint.h"
#include "Tickets/PrintModules/Shared/TodaysTotalsKey.h"
#include "Tickets/Data/Reactions/TicketMessages.h"

namespace TicketsPrint {

// The folder of the module's query and table scripts.
inline const QString ModuleFolderName = QStringLiteral("DMTickets");
inline constexpr const char *LookupPrefix = "cxEditRepositoryTicketLookupComboBox";
inline const QString ScratchPadTableName = QStringLiteral("ticket_scratch_pad");
// The list of weighed-in tickets: those of the two incomplete states.
inline const QString InboundListCondition = QStringLiteral("WHERE parent_serial_number = :status_1 OR parent_serial_number = :status_2");
inline constexpr int InboundStates[] = {-1, -4};

struct TicketEvent {
    const char *name;
    quint32 message;
    const char *handlerName;
};

// In the order they are registered; a message's offset from the first names its event.
inline constexpr TicketEvent TicketEvents[] = {
    {"AddTicketCurrentDate", TicketMessages::WM_ADD_TICKET_CURRENT_DATE, "addticketcurrentdate"},
    {"UpdateTicketCurrentDate", TicketMessages::WM_UPDATE_TICKET_CURRENT_DATE, "updateticketcurrentdate"},
    {"DeleteTicketCurrentDate", TicketMessages::WM_DELETE_TICKET_CURRENT_DATE, "deleteticketcurrentdate"},
    {"AddTicket", TicketMessages::WM_ADD_TICKET, "addticket"},
    {"UpdateTicket", TicketMessages::WM_UPDATE_TICKET, "updateticket"},
    {"DeleteTicket", TicketMessages::WM_DELETE_TICKET, "deleteticket"},
};

} // namespace TicketsPrint

// The scratch pad's columns that the handlers work through, looked up whenever it browses.
struct TDMTicketsPrint::ScratchPadFields {
    QHash<QString, QPointer<Data::Field>> fields;
    // `owner`, else `carrier_id`, else none.
    QPointer<Data::Field> owner;
};

// Today's totals, grouping by grouping: the sums of each group, and what each ticket of the list
// put into them (its group in each grouping and its quantity), so that it can be taken out again.
struct TDMTicketsPrint::TodaysTotalsState {
    using Key = std::vector<TodaysTotals::KeyValue>;
    // The order of a GROUP BY result: null first, then numbers and days by value, then texts.
    struct KeyLess {
        bool operator()(const Key &a, const Key &b) const;
    };
    struct Sum {
        qint64 loads = 0;
        double quantity = 0;
        qint64 quantities = 0; // the loads that had a quantity (a sum over nothing but nulls is null)
    };
    struct Contribution {
        std::vector<Key> keys; // per grouping; empty where the ticket is not counted
        QVariant quantity;
    };
    std::vector<std::map<Key, Sum, KeyLess>> sums;
    QHash<qint64, Contribution> bySerial;
    // Since the tables were last filled, per grouping: the groups whose sums changed, and
    // whether a group came or went (its table is then filled again whole).
    std::vector<std::vector<Key>> touched;
    std::vector<bool> reshaped;
};
