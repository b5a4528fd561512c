#pragma once

#include "Shell/FrameLayout.h"
#include "Retail/Data/RetailCopyValues.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QPushButton;
namespace Ui {
class MarkupLabel;
}

// Which weights of the previous item line of a sale go into a new line: four exclusive
// choices (one group of actions, at most one checked) and two independent check boxes, which
// are open only while none of the four is checked. The six states are kept between uses.
// Make it with Ui::Create.
class TFrameLayoutRetailSelectQty : public TFrameLayout {
    Q_OBJECT
public:
    explicit TFrameLayoutRetailSelectQty(QWidget *owner = nullptr);
    void AfterConstruction() override;

    // The six checked states as the operator left them.
    TRetailCopyChoice Choice() const;

    Ui::MarkupLabel *dxFormattedLabel1;
    QCheckBox *dxLayoutCheckBoxGrossToTare;
    QCheckBox *dxLayoutCheckBoxTareToGross;
    QCheckBox *dxLayoutCheckBoxNetToGross;
    QCheckBox *dxLayoutCheckBoxGrossToGross;
    QCheckBox *dxLayoutCheckBoxTareToTare;
    QCheckBox *dxLayoutCheckBoxDoNotCopyWeights;
    // "OK".
    QPushButton *cxButton1;
    // "Cancel".
    QPushButton *cxButton2;
    QAction *ActionGrossToTare;
    QAction *ActionTareToGross;
    QAction *ActionNetToGross;
    QAction *ActionDoNotCopyWeights;

public slots:
    void ActionGrossToTareExecute();
    void ActionTareToGrossExecute();
    void ActionNetToGrossExecute();
    void ActionDoNotCopyWeightsExecute();
    void ActionListFrameLayoutUpdate();

private:
    QCheckBox *groupedChoice(const char *name, const QString &caption, QAction *&action, void (TFrameLayoutRetailSelectQty::*execute)());
    void clearIndependentChoices();

    QActionGroup *FChoiceGroup;
};

// Makes the frame, in a window captioned "Copy Values", the window the retail module shows
// when a new item line may take weights of the previous one.
void InstallRetailCopyValuesWindow();
