#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace Video {

class Camera;
class CameraView;

// A local video device (web camera) shown live: the device by its index in the device list,
// switched on and off, its state told as it changes, and its current frame taken on request.
class CameraControl : public QWidget {
    Q_OBJECT
public:
    // NoDevice: the device is not (or no longer) in the list, for example unplugged.
    enum class State { Inactive, Initializing, Running, NoDevice };
    Q_ENUM(State)

    explicit CameraControl(QWidget *parent = nullptr);
    ~CameraControl() override;

    int deviceIndex() const { return m_deviceIndex; }
    // Takes effect at the next start.
    void setDeviceIndex(int index) { m_deviceIndex = index; }
    // The name of the device at the index; empty when the list has none there.
    QString deviceName() const;

    // Whether the control was switched on; a device that could not start leaves it on.
    bool isActive() const { return m_active; }
    void setActive(bool active);
    State state() const { return m_state; }

    // The frame shown now; a null image while the camera shows none.
    QImage capture() const;

    QSize sizeHint() const override { return {200, 150}; }

signals:
    void stateChanged(Video::CameraControl::State state);

private:
    void setState(State state);
    void deviceEnded();
    void devicesChanged();
    bool deviceStillListed() const;

    Camera *m_camera;
    CameraView *m_view;
    int m_deviceIndex = 0;
    bool m_active = false;
    State m_state = State::Inactive;
    // The device's name when it was started, to tell it from another that took its place.
    QString m_startedName;
};

} // namespace Video
