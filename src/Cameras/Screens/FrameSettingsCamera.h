#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QPushButton;

namespace LocalCameras {
class DeviceLossRefresh;
}
namespace Ui {
class LayoutControl;
class LayoutGroup;
class ToggleSwitch;
} // namespace Ui
namespace Video {
class CameraControl;
}

// One web camera of the page: its live control and its on/off switch, freed with the entry
// (unless their layout items freed them first).
class TVdCameraControl {
public:
    explicit TVdCameraControl(QWidget *owner);
    ~TVdCameraControl();

    QPointer<Video::CameraControl> CameraControl;
    QPointer<Ui::ToggleSwitch> ToggleSwitch;
};

// The settings page of the computer's web cameras: every camera found, live, with a switch
// each, and how many there are. It stores nothing.
class TFrameSettingsCamera : public QWidget {
    Q_OBJECT
public:
    explicit TFrameSettingsCamera(QWidget *owner = nullptr);
    ~TFrameSettingsCamera() override;

    std::vector<std::unique_ptr<TVdCameraControl>> CameraControls;

    // The frame's root layout; every group and item below sits in it.
    Ui::LayoutControl *dxLayoutControl1;
    Ui::LayoutControl *dxLayoutControlCameraControls;
    QLabel *cxLabelTitle;
    QLabel *cxLabel1;
    QPushButton *cxButtonRefresh;
    QAction *ActionCamerasRefresh;

private:
    void ActionCamerasRefreshExecute();
    void EnumerateCameras();
    void LayoutCameraControls();
    void UpdateCountLabel();
    void dxToggleSwitch1Click();

    LocalCameras::DeviceLossRefresh *FDeviceLoss;
};
