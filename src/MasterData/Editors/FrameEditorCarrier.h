#pragma once

#include "MasterData/Editors/Base/FrameEditor.h"

class TEditorMapGroup;
#include "MasterData/Editors/Base/FrameEditorControls.h"

// The editor of the carriers, with the grid of the carrier's drivers.
class TFrameEditorCarrier : public TFrameEditor {
    Q_OBJECT
public:
    explicit TFrameEditorCarrier(QWidget *owner = nullptr);
    ~TFrameEditorCarrier() override;
    void AfterConstruction() override;
    TFrameQGrid *GetFrameQGridDriver() const { return FFrameQGridDriver; }

    QLineEdit *cxDBTextEditCarrierID;
    EditorControls::TAddressControls Address;
    EditorControls::TContactControls Contact;
    QLineEdit *cxDBTextEditLatitude;
    QLineEdit *cxDBTextEditLongitude;
    Ui::LayoutItem *dxLayoutLabeledItemAutoGen;
    Ui::LayoutGroup *dxLayoutGroupDrivers;
    // The "Map" group with its map frame, made on the group's first expansion.
    TEditorMapGroup *FMapGroup;
    Ui::LayoutGroup *dxLayoutGroupFrameMap;

protected:
    void DataSourceChanged(Data::DataSource *dataSource) override;
    void DataSourceFrameEditorStateChange() override;
    void ActionLayoutResetExecute() override;

private:
    TFrameQGrid *FFrameQGridDriver = nullptr;
};
