#pragma once

// What the files of the standard ticket module share and nobody else needs.
#include <QHash>
#include <QVariant>
#include <array>
#include <vector>
#include <QPointer>
#include <QString>

#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Data/Dataset/Field.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/ModuleParts/TodaysTotalsKey.h"
#include "Tickets/ModuleParts/TodaysTotalsValues.h"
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
// A group is known by the numbers of its key's values, each value of a key column numbered once
// (TodaysTotals::ValueNumbers), so that a ticket finds its group in each grouping by a hash of a
// few numbers; the groups are put in the order of their keys only when a table is filled.
struct TDMTicketsPrint::TodaysTotalsState {
    static constexpr size_t Groupings = 7;
    // The order of a GROUP BY result: null first, then numbers and days by value, then texts.
    struct ValueLess {
        bool operator()(const TodaysTotals::KeyValue &a, const TodaysTotals::KeyValue &b) const;
    };
    using Values = TodaysTotals::ValueNumbers<ValueLess>;
    struct Sum {
        qint64 loads = 0;
        Data::Decimal quantity; // exact: a day of tickets added and taken out again leaves no drift
        qint64 quantities = 0; // the loads that had a quantity (a sum over nothing but nulls is null)
    };
    struct Group {
        TodaysTotals::GroupKey key;
        Sum sum;
        bool counted = false; // a group without tickets is no row of the result
    };
    struct GroupingSums {
        std::vector<Group> groups;
        QHash<TodaysTotals::GroupKey, int> byKey;
        int counted = 0;
        // Since the table was last filled: the groups whose sums changed, and whether a group
        // came or went (the table is then filled again whole).
        std::vector<int> touched;
        bool reshaped = true;
        // The row of each group in the table as it was last filled whole; -1 for none.
        std::vector<int> rowOf;
    };
    struct Contribution {
        std::array<int, Groupings> groups; // per grouping; -1 where the ticket is not counted
        Data::Decimal quantity;
        bool hasQuantity = false;
    };
    // The values of the key columns and of the joined lists' shown columns, by the slot the
    // groupings give them.
    std::vector<Values> values;
    std::vector<GroupingSums> groupings;
    QHash<qint64, Contribution> bySerial;
};
