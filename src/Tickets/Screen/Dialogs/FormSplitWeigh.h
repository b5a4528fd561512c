#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class QAction;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
namespace Ui {
class ActionList;
class LayoutControl;
class OwnWindowPlacement;
class PropertiesStore;
}

// A small tool window that collects the partial weighings of a vehicle too long for the scale
// and keeps their total: axle by axle ("Axle Weigh") or part by part ("Split Weigh"). The screen
// that opens it keeps it in a global pointer of its own, shows it and frees it; the operator
// cannot close it. Its mode, the answer to the axle-scale question and its bounds are kept in
// "TFormSplitWeigh_settings.ini" in the settings folder; the weights never are.
class TFormSplitWeigh : public QWidget {
    Q_OBJECT
public:
    explicit TFormSplitWeigh(QWidget *owner = nullptr);
    ~TFormSplitWeigh() override;

    // Binds the weigh button to the screen's action; the weigh caption goes to that action.
    void SetGetWeightAction(QAction *action);
    // One scale reading as decimal text.
    Q_INVOKABLE void AddWeight(const QString &weightText);
    // The weights, one line each, then an empty line and the total; empty without weights.
    Q_INVOKABLE QString GetWeightTableText() const;
    // The unit the weight table names: the scale's, asked for each time the table is built
    // ("kg" until one is given).
    void SetWeightUnitFunction(std::function<QString()> unit);
    void UpdateGetWeightCaption();

    int WeightCount() const;
    // The total caption as a number (0 when it is none).
    int Total() const;
    QString SettingsFileName() const;

    QStringList FWeightList;
    // The weights taken so far.
    QListWidget *cxListBox1;
    QLabel *cxLabelTotal;
    // Takes the next weight.
    QPushButton *cxButton1;
    // Clears the weights.
    QPushButton *cxButton2;
    QRadioButton *dxLayoutRadioButtonAxleWeigh;
    QRadioButton *dxLayoutRadioButtonSplitWeigh;
    // The window's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1;
    QAction *ActionClear;
    QAction *ActionCalcTotal;
    QAction *ActionScaleWeightIsAxleWeight;
    // Which of the window's properties are kept in its settings file between runs.
    Ui::PropertiesStore *cxPropertiesStore1;
    // Keeps it whole on its owner's screen and above its owner's window.
    Ui::OwnWindowPlacement *Placement;
    // The window's root layout; every group and item below sits in it.
    Ui::LayoutControl *dxLayoutControl1;

public slots:
    void ActionClearExecute();
    void ActionCalcTotalExecute();
    void dxLayoutRadioButtonAxleWeighClick();
    void dxLayoutRadioButtonSplitWeighClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool isAxleWeigh() const;
    void chooseAxleWeigh();
    void setTotal(int total);

    QPointer<QAction> FGetWeightAction;
    std::function<QString()> FWeightUnit;
    // The mode last chosen, so that a click on the checked one is told from a change.
    bool FAxleChosen = false;
};
