#pragma once

#include <QPointer>

#include "MasterData/Editors/Base/FrameEditor.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// The editor of the taxes, fees and surcharges: beside the rate a worked example of what the
// rate does for the chosen type, the explanation of the type, and the three option bits of
// `tag` as check boxes.
class TFrameEditorTaxRate : public TFrameEditor {
    Q_OBJECT
public:
    explicit TFrameEditorTaxRate(QWidget *owner = nullptr);
    void AfterConstruction() override;

    // The example lines for a rate text (read with the user's locale; not a number counts as 0).
    static QString FormatPercentExample(const QString &rateText);
    static QString FormatNetWeightExample(const QString &rateText);
    static QString FormatSurchargeExample(const QString &rateText);
    // An amount in the program's currency format.
    static QString FormatMoney(double value);

    // The tax ID.
    QLineEdit *cxDBTextEdit1;
    // The tax's description.
    QLineEdit *cxDBTextEdit2;
    // The tax rate.
    QLineEdit *cxDBTextEdit3;
    // How the rate applies.
    QComboBox *cxDBLookupComboBox1;
    // The accounts-receivable code.
    QLineEdit *cxDBTextEdit4;
    // The accounts-payable code.
    QLineEdit *cxDBTextEdit5;
    QCheckBox *cxCheckBoxOptionRefundable;
    QCheckBox *cxCheckBoxOptionSummary;
    QCheckBox *cxCheckBoxOptionTaxable;
    Ui::LayoutItem *dxLayoutLabeledItemAutoGen;
    Ui::LayoutItem *dxLayoutLabeledItemExample;
    Ui::MarkupLabel *dxLayoutLabeledItemExampleLabel;
    Ui::LayoutItem *dxLayoutItemNetWeightTax;
    Ui::LayoutItem *dxLayoutItemFeeTax;
    Ui::LayoutItem *dxLayoutItemSurcharge;

public slots:
    void cxDBTextEdit3PropertiesChange();
    void OptionCheckBoxChange(QCheckBox *box);

protected:
    void DataSourceFrameEditorStateChange() override;
    void DataSourceFrameEditorDataChange(Data::Field *field) override;

private:
    void showOptionsFromTag();
    QPointer<Data::Field> FTagField;
    bool FShowingOptions = false;
};
