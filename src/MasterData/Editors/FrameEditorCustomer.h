#pragma once

#include "MasterData/Editors/Base/FrameEditor.h"

class TEditorMapGroup;

class QCheckBox;
class QComboBox;
class QLineEdit;
class TDBCheckComboBox;
class TDMFolderUtils;
class TDMSystem;

// The editor of the customers: identity and address, primary contact, further contacts and
// ship-to addresses (two grids of the customer's child rows), accounting and pricing terms and
// the ticket printing options.
class TFrameEditorCustomer : public TFrameEditor {
    Q_OBJECT
public:
    explicit TFrameEditorCustomer(QWidget *owner = nullptr);
    ~TFrameEditorCustomer() override;
    void AfterConstruction() override;

    TFrameQGrid *GetFrameQGridCustomerShipping() const { return FFrameQGridCustomerShipping; }
    TFrameQGrid *GetFrameQGridCustomerContact() const { return FFrameQGridCustomerContact; }

    QLineEdit *cxDBTextEditCustomerID;
    QLineEdit *cxDBTextEditName;
    QLineEdit *cxDBTextEditAddr1;
    QLineEdit *cxDBTextEditAddr2;
    QComboBox *cxDBLookupComboBoxCity;
    QComboBox *cxDBComboBoxProvince;
    QLineEdit *cxDBTextEditPostalCode;
    QComboBox *cxDBLookupComboBoxContactPhone1Description;
    QLineEdit *cxDBTextEditPhone1;
    QComboBox *cxDBLookupComboBoxContactPhone2Description;
    QLineEdit *cxDBTextEditPhone2;
    QLineEdit *cxDBTextEditContactName;
    QLineEdit *cxDBTextEditContactEmail;
    QLineEdit *cxDBTextEditContactOther;
    QLineEdit *cxDBTextEditCreditLimit;
    QLineEdit *cxDBTextEditBalance;
    QComboBox *cxDBLookupComboBoxCompanyID;
    QComboBox *cxDBLookupComboBoxInvoiceUnit;
    QComboBox *cxDBLookupComboBoxPriceRuleName;
    QLineEdit *cxDBTextEditPctDiscount;
    QLineEdit *cxDBTextEditUnitPriceDiscount;
    QComboBox *cxDBLookupComboBoxPaymentTerms;
    TDBCheckComboBox *cxDBCheckComboBoxMaterialTaxesPayable;
    TDBCheckComboBox *cxDBCheckComboBoxDeliveryTaxesPayable;
    QLineEdit *cxDBButtonEditInvoiceFileName;
    QComboBox *cxDBLookupComboBoxTicketTable;
    QComboBox *cxDBLookupComboBoxTicketUnit;
    QLineEdit *cxDBTextEditLatitude;
    QLineEdit *cxDBTextEditLongitude;
    QList<QCheckBox *> TicketPrintingCheckBoxes;
    Ui::LayoutItem *dxLayoutLabeledItemAutoGen;
    Ui::LayoutItem *dxLayoutItemCustomerShippingGrid;
    Ui::LayoutItem *dxLayoutItemCustomerContactGrid;
    // The "Map" group with its map frame, made on the group's first expansion.
    TEditorMapGroup *FMapGroup;
    Ui::LayoutGroup *dxLayoutGroupFrameMap;

    // A spare action of the user menu.
    QAction *Action1;
    // A spare action of the user menu.
    QAction *Action2;

public slots:
    void Action1Execute();
    void Action2Execute();

protected:
    void DataSourceChanged(Data::DataSource *dataSource) override;
    void DataSourceFrameEditorStateChange() override;
    void ActionLayoutResetExecute() override;

private:
    void captionsFromFieldLabels();
    void runImportScript(const QString &fileName);
    TFrameQGrid *placeChildGrid(const QString &settingsName, Ui::LayoutGroup *tab, const QString &itemName);

    TDMFolderUtils *FFolderUtils = nullptr;
    TDMSystem *FDMSystem = nullptr;
    TFrameQGrid *FFrameQGridCustomerShipping = nullptr;
    TFrameQGrid *FFrameQGridCustomerContact = nullptr;
};
