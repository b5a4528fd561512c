#pragma once

#include "MasterData/Editors/Base/FrameEditor.h"

class TEditorMapGroup;
#include "MasterData/Editors/Base/FrameEditorControls.h"

class QAction;
namespace Ui {
class ActionList;
class DBImage;
} // namespace Ui

// The editor of the companies that print tickets: name and address, contact, accounting
// identifiers, the ticket heading, the address that receives a copy of each ticket and the logo.
class TFrameEditorCompany : public TFrameEditor {
    Q_OBJECT
public:
    explicit TFrameEditorCompany(QWidget *owner = nullptr);
    void AfterConstruction() override;

    // Logos above this stay stored, but the size label warns.
    static constexpr qint64 MaxLogoKilobytes = 512;
    // The size label's markup for a picture stored in that many bytes.
    static QString LogoSizeText(const QSize &size, qint64 storedBytes, const QString &criticalColourHex);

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
    // The "Map" group with its map frame, made on the group's first expansion.
    TEditorMapGroup *FMapGroup;
    Ui::LayoutGroup *dxLayoutGroupFrameMap;
    // The company's logo.
    Ui::DBImage *cxDBImage1;
    // How the logo fits its box: normal, stretch, proportional, fit.
    QComboBox *cxComboBox1;
    Ui::LayoutItem *dxLayoutLabeledItemLogoDimensions;
    // The frame's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1;
    QAction *LogoOpen;
    QAction *LogoEdit;
    QAction *LogoErase;

public slots:
    void LogoOpenExecute();
    void LogoEditExecute();
    void LogoEraseExecute();
    void cxComboBox1PropertiesChange();
    void UpdateLogoSizeCaption();
    void ActionLayoutResetExecute() override;

protected:
    void DataSourceChanged(Data::DataSource *dataSource) override;
    void DataSourceFrameEditorStateChange() override;

private:
    void createLogoControls(Ui::LayoutGroup *tab);
    // The captions from the field labels and the GST items from the field's visibility.
    void applyFieldRules(Data::DataSource *dataSource);
};
