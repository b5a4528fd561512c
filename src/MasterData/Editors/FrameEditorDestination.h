#pragma once

#include "MasterData/Editors/Base/FrameEditor.h"

class TEditorMapGroup;

class QLineEdit;
class QPushButton;

// The editor of the destinations: a description and the map location.
class TFrameEditorDestination : public TFrameEditor {
    Q_OBJECT
public:
    explicit TFrameEditorDestination(QWidget *owner = nullptr);

    QLineEdit *cxDBTextEditDescription;
    QLineEdit *cxDBTextEditLatitude;
    QLineEdit *cxDBTextEditLongitude;
    QPushButton *cxButtonGetMapCenterpoint;
    // The "Map" group with its map frame, made on the group's first expansion.
    TEditorMapGroup *FMapGroup;
    Ui::LayoutGroup *dxLayoutGroupFrameMap;

    void AfterConstruction() override;
    void ActionLayoutResetExecute() override;
    // Saves the map's centre as the destination's location.
    void cxButtonGetMapCenterpointClick();

protected:
    void DataSourceChanged(Data::DataSource *dataSource) override;
};
