#pragma once

#include <QPointer>
#include <QWidget>

namespace Video {

class Camera;

// Shows the newest frame of a camera stretched over the whole widget, or a dark area when it
// shows no camera or the camera has no frame, with what the camera is doing meanwhile
// ("Starting the camera...") or, without that, the words its host gives for the camera's state
// ("Camera off"). A host that knows the camera lost says so over the camera's own words: a
// stream started again and again says "Connecting..." each time, which is not what the site
// is told of it elsewhere.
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
    // The words shown over whatever the camera says while it has no frame; none to give it its
    // say again.
    void setLostText(const QString &text);
    // The words on the dark area as it is drawn now; none while a frame shows.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<Camera> m_camera;
    QString m_idleText;
    QString m_lostText;
};

} // namespace Video
