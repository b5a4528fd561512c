#pragma once

#include "App/FrameLayout.h"

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
namespace Data {
class DataSource;
class Query;
}
namespace Ui {
class MarkupLabel;
}

// Creates a number of scheduled tickets (parent_serial_number -4) for the current order in one
// ticket table: ordinary ticket rows with the planned date, truck, carrier, driver, customer,
// order, company, item, material, zone, vehicle type, locations, purchase order, tare and note,
// weighed later. A pending row collects what the user picks; OK appends and posts the tickets.
// Make it with Ui::Create.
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

    // The ticket list whose rows the tickets become (the ticket table, opened empty).
    Data::Query *QueryTicket;
    Data::DataSource *DataSourceTicket;
    QString TicketTableName;
    QString CustomerId;
    QString ContractId;

public slots:
    void ActionApplyExecute();
    void cxButtonOKClick();
    void cxSpinEdit1PropertiesEditValueChanged();

private:
    void createEditors();
    void placeEditors();
    void QueryTicketAfterInsert();
    void writePending(const char *fieldName, const QString &text);
};
