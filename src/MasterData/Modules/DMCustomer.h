#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include "Accounting/DMImportExport.h"
#include "MasterData/Modules/Support/DMReferenceTable.h"

class QAction;
class TDMEmailSettings;
class TVdPriceRule;
namespace Data {
class Field;
class MemTable;
}
namespace Ui {
class ActionList;
class EditRepository;
class EditRepositoryItem;
}

// The customers with their ship-to addresses and contacts: defaults of a new customer from this
// computer's settings, the discount of the chosen price rule, pick lists of the cities, phone
// descriptions, salutations and job titles in use, and the invoice layout path kept as folder
// and file name. Its users open QueryCustomer themselves.
class TDMCustomer : public TDMReferenceTable {
    Q_OBJECT
public:
    explicit TDMCustomer(QObject *owner = nullptr);
    ~TDMCustomer() override;

    static void UpdateSchema();
    // Rebuilds the four pick lists from the contact lookups.
    void RefreshPickLists();

    // The invoice layout of a customer row as folder and file name: a file name that holds a
    // folder gives it to the folder; a bare name keeps the stored folder; an empty one empties it.
    // Raises VdError "Invalid characters in path" (the folder emptied) for characters that no
    // path may hold.
    static void SplitInvoicePath(Data::Field *invoicePath, Data::Field *invoiceFileName);

    // What this computer's settings give a new customer: its company, ticket table, ticket unit
    // and invoice unit, each as its column and value (no company where none is set).
    static QList<QPair<QString, QVariant>> NewCustomerSettings();
    // The same values for the customers of an imported file that has no column for them, so a
    // customer brought from another system weighs and invoices as one added in the tile.
    static QList<TDMImportExport::DerivedColumn> ImportDerivedColumns();

    Data::Query *QueryContactLookups;
    Data::DataSource *DataSourceContactLookups;
    Data::Query *QueryCustomer;
    Data::DataSource *DataSourceCustomer;
    Data::Query *QueryCustomerContact;
    Data::DataSource *DataSourceCustomerContact;
    Data::Query *QueryCustomerShipping;
    Data::DataSource *DataSourceCustomerShipping;
    Data::MemTable *FDMemTableCity;
    Data::DataSource *DataSourceCity;
    Data::MemTable *FDMemTablePhoneDescription;
    Data::DataSource *DataSourcePhoneDescription;
    Data::MemTable *FDMemTableSalutation;
    Data::DataSource *DataSourceSalutation;
    Data::MemTable *FDMemTableJobTitle;
    Data::DataSource *DataSourceJobTitle;

    Ui::EditRepository *cxEditRepositoryCustomer;
    Ui::EditRepositoryItem *cxEditRepositoryCustomerLookupComboBoxCity;
    Ui::EditRepositoryItem *cxEditRepositoryCustomerLookupComboBoxPhoneDescription;
    Ui::EditRepositoryItem *cxEditRepositoryCustomerLookupComboBoxSalutation;
    Ui::EditRepositoryItem *cxEditRepositoryCustomerLookupComboBoxJobTitle;
    Ui::EditRepositoryItem *cxEditRepositoryCustomerLookupComboBoxCustomerID;
    Ui::EditRepositoryItem *cxEditRepositoryCustomerCheckBoxEmailTicket;
    Ui::ActionList *ActionListCustomer;
    QAction *ActionSendEmail;
    QAction *ActionViewLocationOnGoogleMaps;
    TVdPriceRule *PriceRule;
    // The e-mail-via choices of the ship-to and contact rows.
    TDMEmailSettings *EmailSettings;

public slots:
    void ActionSendEmailExecute();
    void ActionViewLocationOnGoogleMapsExecute();
    // The discount columns of the current customer from its price rule.
    void PriceRuleNameChange();

protected:
    QList<TList *> ListsToOpen() override { return {}; }
    void ListAfterOpen(TList &list) override;
    void ListAfterPost(TList &list) override;
    void ListAfterDelete(TList &list) override;
    void ListAfterRefresh(TList &list) override;
    void ShowNotice(const QString &text, int imageIndex) override;

private:
    void QueryCustomerAfterClose();
    void QueryCustomerAfterInsert();
    void QueryCustomerBeforePost();
    void QueryCustomerShippingAfterInsert();
    Data::Field *customerField(const char *name) const;
};
