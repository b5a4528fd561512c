#pragma once

#include "MasterData/Editors/Base/FrameEditor.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class TDMEditRepository;

// The editor of the price rules: name, adjustment by a percentage or an amount, and the date
// range in which a rule applies.
class TFrameEditorPriceRule : public TFrameEditor {
    Q_OBJECT
public:
    explicit TFrameEditorPriceRule(QWidget *owner = nullptr);
    ~TFrameEditorPriceRule() override;
    void AfterConstruction() override;

    QLineEdit *cxDBTextEditRuleName;
    QLineEdit *cxDBTextEditDescription;
    QCheckBox *cxDBCheckBoxIsActive;
    QComboBox *cxDBComboBoxAdjustmentType;
    QLineEdit *cxDBCalcEditAdjustmentValue;
    QLineEdit *cxDBDateEditStartDate;
    QLineEdit *cxDBDateEditEndDate;

private:
    TDMEditRepository *FEditRepository;
};
