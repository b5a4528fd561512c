#pragma once

#include <memory>

#include "Shell/FrameLayout.h"

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TDMTickets;
namespace Data {
class Query;
}
namespace Ui {
class EditRepositoryItem;
class MarkupLabel;
}

// Creates a number of scheduled tickets (parent_serial_number -4) for the current order in one
// ticket table: ordinary ticket rows with the planned date, truck, carrier, driver, customer,
// order, company, item, material, zone, vehicle type, locations, purchase order, tare and note,
// weighed later. The rows go through a ticket data module of the page's own, so its insert
// defaults, fill-ins and saving apply to each ticket. A pending row collects what the user picks
// and shows what the module fills in; OK appends and posts the tickets. Make it with Ui::Create.
class TFrameLayoutOrderScheduleTickets : public TFrameLayout {
    Q_OBJECT
public:
    TFrameLayoutOrderScheduleTickets(QWidget *owner, const QString &ticketTableName);
    ~TFrameLayoutOrderScheduleTickets() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    void SetCustomerId(const QString &customerId);
    void SetContractId(const QString &contractId);

    Ui::MarkupLabel *dxFormattedLabelTitle1;
    Ui::MarkupLabel *dxFormattedLabelTitle2;
    QSpinBox *cxSpinEditTicketCount;
    QDateTimeEdit *cxDateEditTicketDate;
    QComboBox *cxLookupComboBoxCustomerID;
    QComboBox *cxLookupComboBoxContractID;
    QComboBox *cxLookupComboBoxCompanyID;
    QLineEdit *cxTextEditPurchaseOrder;
    QComboBox *cxLookupComboBoxTruckID;
    QComboBox *cxLookupComboBoxOwner;
    QComboBox *cxLookupComboBoxDriver;
    QLineEdit *cxTextEditTare;
    QComboBox *cxLookupComboBoxItem;
    QComboBox *cxLookupComboBoxMaterialCode;
    QComboBox *cxLookupComboBoxZone;
    QComboBox *cxLookupComboBoxVehicleType;
    QComboBox *cxLookupComboBoxPlacedAt;
    QComboBox *cxLookupComboBoxStation;
    QPlainTextEdit *cxMemoNote;
    QPushButton *cxButtonOK;
    QPushButton *cxButtonCancel;
    QPushButton *cxButtonApply;
    QAction *ActionApply;

    // The ticket module whose list (the ticket table, opened empty) receives the rows.
    std::unique_ptr<TDMTickets> DMTickets;
    QString TicketTableName;
    QString CustomerId;
    QString ContractId;

public slots:
    void ActionApplyExecute();
    void cxButtonOKClick();
    void cxSpinEdit1PropertiesEditValueChanged();

private:
    Data::Query *queryTicket() const;
    void createEditors();
    void placeEditors();
    QComboBox *lookupEditor(const char *itemName, bool fixedList = false);
    void connectMirroredEditors();
    void writePending(const char *fieldName, const QString &text);
    // Shows the pending row's values in the editors, without their change handlers.
    void showFromPending(std::initializer_list<std::pair<QWidget *, const char *>> editors);
    // What the ticket module filled in from the chosen customer, or from the chosen order.
    void showCustomerFills();
    void showOrderFills();
};
