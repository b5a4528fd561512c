#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QTimer;
class TDMRVMedia;
class TVdRVCameraView;

namespace Data {
class DataSource;
}
namespace Ui {
class ActionList;
class LayoutControl;
class LayoutGroup;
} // namespace Ui

// The cameras of the camera table as live views, one per row, each with an on/off switch and a
// capture button; on request a JPEG snapshot of every switched-on, enabled camera whose capture
// operation matches the weighing. Hosts: the camera window of the weighing screens, the camera
// settings page and the unattended terminals.
class TFrameIPCamera : public QWidget {
    Q_OBJECT
public:
    // Over `keptModule` when the camera settings page kept that store with changes the file
    // refused (taken as it is, not read again), else over a camera module of its own.
    explicit TFrameIPCamera(QWidget *owner = nullptr, TDMRVMedia *keptModule = nullptr);
    ~TFrameIPCamera() override;

    // Hands the camera module over (the caller owns it now), the frame's data source let go of it.
    TDMRVMedia *ReleaseCameraModule();

    // Limits the rows to one scale and those without a scale; an empty name shows every row.
    // The views follow at the next refresh.
    void SetScaleName(const QString &name);
    // Rebuilds the views from the rows, every view off.
    void CreateCameraViews();
    // Builds one group per view inside `group` of `layoutControl`.
    void LayoutCameraViews(Ui::LayoutControl *layoutControl, Ui::LayoutGroup *group);
    // Fills Images: a JPEG of each enabled camera whose capture operation shares a bit with
    // `operation`, scaled by num/den, for the views that are on and have a frame.
    void CaptureImages(int operation, int num, int den);

    // The switch and the capture button of a view run these with themselves as the sender.
    void ActionCameraOnOffExecute(QObject *sender);
    void ActionImageCaptureExecute(QObject *sender);

    std::vector<std::unique_ptr<TVdRVCameraView>> Views;
    QList<Ui::LayoutGroup *> ViewGroups;
    TDMRVMedia *CameraModule;
    // The snapshots of the last capture, JPEG-coded, in view order.
    QList<QByteArray> Images;
    bool ShowViewControls = true;
    bool ShowGroupFrames = true;
    QPointer<QLabel> PreviewInfoLabel;

    // The frame's root layout; every group and item below sits in it.
    Ui::LayoutControl *dxLayoutControl1;
    Ui::LayoutGroup *dxLayoutGroupCameraGroups;
    Data::DataSource *DataSource1;
    // The frame's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1;
    QAction *ActionImageCapture;
    QAction *ActionCamerasRefresh;
    QAction *ActionCameraAllOn;
    QAction *ActionCameraAllOff;
    QAction *ActionCameraAllOnIfEnabled;
    QAction *ActionCameraOnOff;
    QAction *ActionLayoutCustomize;
    QAction *ActionFileNew;
    QAction *ActionFileSave;
    QAction *ActionFileCancel;
    QAction *ActionFileDelete;
    QAction *ActionAfterDelete;
    QAction *ActionAfterPost;
    QAction *ActionAfterRefresh;
    // Looks each second at every switched-on camera: a lost one is told and started again.
    QTimer *TimerCameraWatch;

private:
    void createActions();
    void setUpCamera(TVdRVCameraView &view, int tag);
    void ActionCamerasRefreshExecute();
    void ActionCameraAllOnExecute();
    void ActionCameraAllOffExecute();
    void ActionCameraAllOnIfEnabledExecute();
    void ApplyCaptureStates();
    void RVCamera1Error(int tag, const QString &message);
    void RVCamera1StartVideoStream(int tag);
    void RVCamera1EndVideoStream(int tag);
    void ShowPreview(TVdRVCameraView &view, const QByteArray &jpeg);
    void TimerCameraWatchTimer();
    // One view's turn: what changed, if anything ("Lost", "Back").
    QString watchCamera(TVdRVCameraView &view);
    void logCamera(const TVdRVCameraView &view, const QString &type, const QString &text) const;
    void tellCameraStates(const QStringList &lost, const QStringList &back) const;

    // The cameras the status bar names as lost.
    QStringList m_lostTold;
    TVdRVCameraView &viewAt(int index) const;
    Ui::LayoutGroup *viewGroupAt(int index) const;
};
