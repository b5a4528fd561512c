#pragma once

#include "MasterData/FrameEditor.h"
#include "MasterData/FrameEditorControls.h"

// The editor of the companies that print tickets: name and address, contact, accounting
// identifiers, the ticket heading and the address that receives a copy of each ticket.
class TFrameEditorCompany : public TFrameEditor {
    Q_OBJECT
public:
    explicit TFrameEditorCompany(QWidget *owner = nullptr);
    void AfterConstruction() override;

    EditorControls::TAddressControls Address;
    QComboBox *cxDBComboBoxPhone1Description;
    QLineEdit *cxDBTextEditPhone1;
    QComboBox *cxDBComboBoxPhone2Description;
    QLineEdit *cxDBTextEditPhone2;
    QLineEdit *cxDBTextEditEmail;
    QLineEdit *cxDBTextEditWebsite;
    QLineEdit *cxDBTextEditCompanyID;
    QLineEdit *cxDBTextEditGSTRegistration;
    QLineEdit *cxDBTextEditContactEmail;
    QLineEdit *cxDBTextEditLatitude;
    QLineEdit *cxDBTextEditLongitude;
    Ui::LayoutGroup *dxLayoutGroupLogoImage;
    Ui::LayoutGroup *dxLayoutGroupFrameMap;

protected:
    void DataSourceChanged(Data::DataSource *dataSource) override;
    void DataSourceFrameEditorStateChange() override;
};
