#include "Platform/Video/CameraControl.h"

#include <QVBoxLayout>

#include "Platform/Video/Camera.h"
#include "Platform/Video/CameraView.h"
#include "Platform/Video/VideoDevices.h"

namespace Video {

CameraControl::CameraControl(QWidget *parent) : QWidget(parent)
{
    m_camera = new Camera(this);
    m_view = new CameraView(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_camera, &Camera::startVideoStream, this, [this] { setState(State::Running); });
    connect(m_camera, &Camera::endVideoStream, this, &CameraControl::deviceEnded);
    connect(m_camera, &Camera::error, this, &CameraControl::deviceEnded);
    connect(&VideoDeviceChanges(), &VideoDeviceNotifier::devicesChanged, this, &CameraControl::devicesChanged);
}

CameraControl::~CameraControl()
{
    m_camera->abort();
}

QString CameraControl::deviceName() const
{
    return VideoDevices().deviceNames().value(m_deviceIndex);
}

void CameraControl::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    m_camera->abort();
    m_view->setVideoSource(nullptr);
    if (!active) {
        setState(State::Inactive);
        return;
    }
    m_startedName = deviceName();
    if (m_startedName.isEmpty()) {
        setState(State::NoDevice);
        return;
    }
    CameraSettings settings;
    settings.deviceType = int(DeviceType::WebCamera);
    settings.videoDeviceIndex = m_deviceIndex;
    m_camera->setSettings(settings);
    m_view->setVideoSource(m_camera);
    setState(State::Initializing);
    m_camera->play();
}

QImage CameraControl::capture() const
{
    return m_active ? m_camera->currentFrame() : QImage();
}

void CameraControl::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}

bool CameraControl::deviceStillListed() const
{
    return !m_startedName.isEmpty() && deviceName() == m_startedName;
}

void CameraControl::deviceEnded()
{
    // A device that went from the list is gone; one still listed stopped on its own (busy, or
    // its driver gave up) and stays switched on, showing nothing.
    if (!m_active)
        return;
    setState(deviceStillListed() ? State::Inactive : State::NoDevice);
}

void CameraControl::devicesChanged()
{
    if (!m_active || m_state == State::NoDevice || deviceStillListed())
        return;
    m_camera->abort();
    setState(State::NoDevice);
}

} // namespace Video
