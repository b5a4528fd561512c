#pragma once

#include "MasterData/Editors/Base/FrameEditor.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class TDBCheckComboBox;
namespace Ui {
class GridTableView;
}

// The editor of the materials: identity, sales and cost pricing, ticket printing, and the
// material's containers and drying table, which can be used once the material is saved.
class TFrameEditorMaterial : public TFrameEditor {
    Q_OBJECT
public:
    explicit TFrameEditorMaterial(QWidget *owner = nullptr);

    QLineEdit *cxDBTextEditMaterialCode;
    QComboBox *cxDBLookupComboBoxDescription;
    QComboBox *cxDBLookupComboBoxParentName;
    QComboBox *cxDBLookupComboBoxSource;
    QComboBox *cxDBLookupComboBoxUnitID;
    QComboBox *cxDBLookupComboBoxInvoiceUnit;
    QLineEdit *cxDBTextEditUnitPrice;
    QLineEdit *cxDBTextEditAdditionalFee;
    QLineEdit *cxDBTextEditMinimumCharge;
    TDBCheckComboBox *cxDBCheckComboBoxTaxesPayable;
    QLineEdit *cxDBTextEditChargeCode;
    QComboBox *cxDBLookupComboBoxCostUnit;
    QLineEdit *cxDBTextEditCostRate;
    QLineEdit *cxDBTextEditCostFee;
    QLineEdit *cxDBTextEditCostCode;
    QComboBox *cxDBLookupComboBoxTicketTable;
    QCheckBox *cxDBCheckBoxPrintTicket;
    QCheckBox *cxDBCheckBoxPrintBarcode;
    // The material's containers.
    Ui::GridTableView *cxGridContainerDBTableView1;
    // The material's drying charges by moisture.
    Ui::GridTableView *cxGridDryingDBTableView1;
    Ui::LayoutItem *dxLayoutLabeledItemAutoGen;
    // The caption over the containers grid.
    Ui::LayoutItem *dxLayoutLabeledItem3;
    // The caption over the drying grid.
    Ui::LayoutItem *dxLayoutLabeledItem4;
    Ui::LayoutGroup *dxLayoutGroupContainer;
    Ui::LayoutGroup *dxLayoutGroupDrying;

public slots:
    void ActionFileSaveExecute() override;

protected:
    void DataSourceFrameEditorStateChange() override;
};
