#pragma once

#include <QPointer>
#include <QWidget>

namespace Video {

class Camera;

// Shows the newest frame of a camera stretched over the whole widget, or a dark area when it
// shows no camera or the camera has no frame, with what the camera is doing meanwhile
// ("Starting the camera...") or, without that, the words its host gives for the camera's state
// ("Camera off").
class CameraView : public QWidget {
    Q_OBJECT
public:
    explicit CameraView(QWidget *parent = nullptr);

    Camera *videoSource() const { return m_camera; }
    // Shows the camera, or nothing for null.
    void setVideoSource(Camera *camera);
    // The words shown on the dark area while the camera says nothing of its own.
    void setIdleText(const QString &text);
    QString idleText() const { return m_idleText; }
    // Words that stand over the camera's own note (empty: none): a camera started again after it
    // was found lost says it is connecting each time, and still has not answered.
    void setLostText(const QString &text);
    // What the dark area says now; empty while a frame is shown.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<Camera> m_camera;
    QString m_idleText;
    QString m_lostText;
};

} // namespace Video
