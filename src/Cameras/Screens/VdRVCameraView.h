#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

class QPushButton;

namespace Ui {
class ToggleSwitch;
}
namespace Video {
class Camera;
class CameraView;
} // namespace Video

// One camera of the camera frame with its controls: the camera, the view that shows it, the
// capture button, the on/off switch and the last snapshot. The view object owns them all; a
// control that its layout item has freed already is skipped.
class TVdRVCameraView : public QObject {
    Q_OBJECT
public:
    TVdRVCameraView(QObject *owner, int width, int height);
    ~TVdRVCameraView() override;

    // Switches the view on (the stream starts; the capture button waits for its first frame)
    // or off, with the wait cursor meanwhile.
    void SetActive(bool on);
    // The camera's newest frame into Image, only while the view shows the camera; a null image
    // when the camera has delivered no frame, or none for longer than MaxSnapshotAgeMs (a
    // camera that hangs keeps its last frame, which is no picture of the truck now weighed).
    void TakeSnapshot();
    // Whether the switched-on camera sends a current picture.
    bool HasCurrentPicture() const;
    // Starts the stream of a lost camera again; the view keeps showing the camera.
    void Reconnect();
    // How long the stream has had since it was last started.
    qint64 SincePlayMs() const { return PlayClock.isValid() ? PlayClock.elapsed() : 0; }

    // What the view says while it shows no picture, in the site's words: "Camera disabled" for
    // a row not enabled, "Camera off" for a switch off, "No picture: the camera does not answer"
    // for one switched on that failed, LostText once the status bar tells it lost (it went
    // quiet, or failed past the start's grace), "Connecting to the camera..." before its first
    // picture; empty while it sends pictures.
    QString StateText() const;
    // What the view of a lost camera says while it is tried again, whatever its stream says.
    static QString LostText();
    // Puts StateText on the view.
    void ShowState();

    static constexpr int MaxSnapshotAgeMs = 3000;
    // The capture button waits for the stream; the state outlives a rebuild of the layout.
    void SetCaptureEnabled(bool enabled);

    bool Active = false;
    bool Enabled = false;
    int CaptureOperation = 0;
    QString ScaleName;
    QString Description;

    Video::Camera *Camera;
    QPointer<Video::CameraView> View;
    QPointer<Ui::ToggleSwitch> OnOffSwitch;
    QImage Image;
    QPointer<QPushButton> CaptureButton;
    // Whether this start's error has gone to the log already.
    bool ErrorLogged = false;
    bool CaptureReady = false;
    // The camera sends no current picture and that has been told (status bar, log); it is
    // started again every ReconnectDelayMs, longer each time, until its pictures come back.
    bool LostTold = false;
    int ReconnectDelayMs = 0;
    QElapsedTimer PlayClock;
};
