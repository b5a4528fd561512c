#pragma once

#include "MasterData/Editors/FrameEditorVehicleType.h"

// The editor of the haul zones, one price row per zone and vehicle type.
class TFrameEditorZone : public TFrameEditor {
    Q_OBJECT
public:
    explicit TFrameEditorZone(QWidget *owner = nullptr);

    QLineEdit *cxDBTextEditZone;
    QComboBox *cxDBLookupComboBoxVehicleType;
    QComboBox *cxDBLookupComboBoxDescription;
    QComboBox *cxDBLookupComboBoxParentName;
    Ui::LayoutItem *dxLayoutLabeledItemAutoGen;
    TPricingEdits Pricing;

protected:
    void DataSourceFrameEditorStateChange() override;
};
