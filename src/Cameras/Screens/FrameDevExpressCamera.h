#pragma once

#include <QHash>
#include <QWidget>
#include <memory>
#include <vector>

class QAction;
class TVdDevExCameraControl;

namespace LocalCameras {
class DeviceLossRefresh;
}
namespace Ui {
class ActionList;
class LayoutControl;
class LayoutGroup;
} // namespace Ui
namespace Video {
class CameraControl;
}

// The computer's web cameras, each live in a group of its own whose caption check box switches
// it on and off; a picture of one of them goes into a blob field as a JPEG a third of its size.
// A camera unplugged rebuilds the list from the cameras that remain.
class TFrameDevExpressCamera : public QWidget {
    Q_OBJECT
public:
    explicit TFrameDevExpressCamera(QWidget *owner = nullptr);
    ~TFrameDevExpressCamera() override;

    int GetCameraCount() const { return int(CameraControls.size()); }
    // Throws VdError for an index outside the list.
    TVdDevExCameraControl *GetCameraControl(int index) const;

    // Each camera's group shows a border, its device name as caption and the on/off check box.
    bool ShowGroupFrames = true;
    std::vector<std::unique_ptr<TVdDevExCameraControl>> CameraControls;

    Ui::LayoutControl *dxLayoutControlDevExCameraControls;
    // The frame's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1;
    QAction *ActionCamerasRefresh;
    QAction *ActionCameraOnOff;

private:
    void ActionCamerasRefreshExecute();
    void CreateCameraControls();
    void LayoutCameraControls();
    void CameraGroupCheckBoxStateChanged(Ui::LayoutGroup *group, bool checked);

    QHash<Ui::LayoutGroup *, TVdDevExCameraControl *> FGroupEntries;
    LocalCameras::DeviceLossRefresh *FDeviceLoss;
};
