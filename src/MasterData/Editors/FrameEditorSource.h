#pragma once

#include "MasterData/Editors/Base/FrameEditor.h"

class TEditorMapGroup;

class QLineEdit;

// The editor of the sources of material: the source's code, a description and the map location.
class TFrameEditorSource : public TFrameEditor {
    Q_OBJECT
public:
    explicit TFrameEditorSource(QWidget *owner = nullptr);

    QLineEdit *cxDBTextEditSource;
    QLineEdit *cxDBTextEditDescription;
    QLineEdit *cxDBTextEditLatitude;
    QLineEdit *cxDBTextEditLongitude;
    // The "Map" group with its map frame, made on the group's first expansion.
    TEditorMapGroup *FMapGroup;
    Ui::LayoutGroup *dxLayoutGroupFrameMap;

    void AfterConstruction() override;
    void ActionLayoutResetExecute() override;

protected:
    void DataSourceChanged(Data::DataSource *dataSource) override;
    void DataSourceFrameEditorStateChange() override;
};
