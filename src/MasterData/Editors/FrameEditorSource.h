#pragma once

#include "MasterData/Editors/FrameEditor.h"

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
    Ui::LayoutGroup *dxLayoutGroupFrameMap;

protected:
    void DataSourceFrameEditorStateChange() override;
};
