#pragma once

#include "Shell/FrameLayout.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace Ui {
class MarkupLabel;
}

// The content of the manual weight dialog: a warning about recording manual weights, the weight
// and whether it is recorded as entered by hand. Make it with Ui::Create.
class TFrameLayoutManualWeight : public TFrameLayout {
    Q_OBJECT
public:
    explicit TFrameLayoutManualWeight(QWidget *owner = nullptr);
    void AfterConstruction() override;

    // The warning sign beside the manual weight.
    QLabel *dxLayoutImageItem1;
    Ui::MarkupLabel *dxFormattedLabelWarning;
    Ui::MarkupLabel *dxFormattedLabelInstructions;
    QLineEdit *EditWeight;
    QCheckBox *cxCheckBoxManual;
    QPushButton *cxButtonOk;
    QPushButton *cxButtonCancel;

public slots:
    // Enter confirms a typed weight and cancels an empty one.
    void EditWeightPropertiesChange(QObject *sender);
};
