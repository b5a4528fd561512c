#pragma once

#include "MasterData/Editors/Base/FrameEditor.h"

class QComboBox;
class QLineEdit;

// Pricing edits shared by the vehicle type and zone editors: the sales and cost groups of their
// "Pricing" tab, with the sales unit price and the minimum quantity written into their fields at
// every keystroke (the minimum charge follows them while the user types).
struct TPricingEdits {
    QComboBox *ChargeUnit = nullptr;
    QLineEdit *ChargeRate = nullptr; // cxDBTextEdit3
    QLineEdit *ChargeFee = nullptr;
    QLineEdit *MinimumCharge = nullptr;
    QLineEdit *MinimumQuantity = nullptr; // cxDBTextEditMinimumQuantity
    QWidget *TaxesPayable = nullptr;
    QLineEdit *ChargeCode = nullptr;
    QComboBox *PayUnit = nullptr;
    QLineEdit *PayRate = nullptr;
    QLineEdit *PayFee = nullptr;
    QLineEdit *PayCode = nullptr;
};
TPricingEdits AddPricingTab(TFrameEditor *editor, Ui::LayoutGroup *tabs, bool withTaxes);
// Writes the edit's text into its field at once (the record goes into edit state first).
void WriteThrough(TFrameEditor *editor, QLineEdit *edit, const QString &fieldName);

// The editor of the vehicle types, each with its haul charge and pay.
class TFrameEditorVehicleType : public TFrameEditor {
    Q_OBJECT
public:
    explicit TFrameEditorVehicleType(QWidget *owner = nullptr);

    // The vehicle type.
    QLineEdit *cxDBTextEdit1;
    QComboBox *cxDBLookupComboBoxDescription;
    Ui::LayoutItem *dxLayoutLabeledItemAutoGen;
    TPricingEdits Pricing;

public slots:
    void cxDBTextEditMinimumQuantityPropertiesChange(QLineEdit *edit);

protected:
    void DataSourceFrameEditorStateChange() override;
};
