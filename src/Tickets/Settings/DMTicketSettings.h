#pragma once

#include <QObject>

namespace Data {
class DataSource;
class MemTable;
}
namespace Ui {
class EditRepository;
class EditRepositoryItem;
}

// The two fixed code lists of the ticket domain, each with the lookup editor that shows a
// stored code by its description: the ticket operation of a ticket printer (bits: 1 inbound,
// 2 outbound, 3 both) and the state of a ticket (its parent_serial_number: -1 inbound, -2
// complete, -4 scheduled). Every holder makes its own; make it with Ui::Create so the lists fill.
class TDMTicketSettings : public QObject {
    Q_OBJECT
public:
    explicit TDMTicketSettings(QObject *owner = nullptr);
    void AfterConstruction();

    static constexpr int OperationInbound = 1;
    static constexpr int OperationOutbound = 2;
    static constexpr int OperationInboundOutbound = 3;
    static constexpr int StateInbound = -1;
    static constexpr int StateComplete = -2;
    static constexpr int StateScheduled = -4;

    Data::MemTable *FDMemTableTicketOperation;
    Data::DataSource *DataSourceTicketOperation;
    Data::MemTable *FDMemTableTicketState;
    Data::DataSource *DataSourceTicketState;
    Ui::EditRepository *cxEditRepositoryTicketSettings;
    Ui::EditRepositoryItem *LookupComboBoxTicketOperation;
    Ui::EditRepositoryItem *LookupComboBoxTicketState;

private:
    Data::MemTable *makeCodeList(const char *name);
    Ui::EditRepositoryItem *makeLookup(const char *name, Data::DataSource *list);
};
