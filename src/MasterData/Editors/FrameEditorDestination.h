#pragma once

#include "MasterData/Editors/FrameEditor.h"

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
    Ui::LayoutGroup *dxLayoutGroupFrameMap;

protected:
    void DataSourceChanged(Data::DataSource *dataSource) override;
};
