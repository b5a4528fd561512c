/*
 * Presets each device's control, builds the group that the cameras' groups wrap in, and turns a
 * lost camera into one deferred refresh.
 */
#include "Cameras/Screens/LocalCameraLayout.h"

#include <QTimer>

#include "Helper/Ui/LayoutControlHelpers.h"
#include "Platform/Ui/Layout/LayoutControl.h"

namespace LocalCameras {

void SetUpControl(Video::CameraControl *camera, int index)
{
    camera->setActive(false);
    camera->setDeviceIndex(index);
    camera->setObjectName(QStringLiteral("Camera%1").arg(index + 1));
    camera->setFixedSize(200, 150);
}

Ui::LayoutGroup *ResetCamerasGroup(Ui::LayoutControl *control)
{
    ClearLayoutGroup(control->root());
    Ui::LayoutGroup *cameras = control->root()->addGroup(QStringLiteral("dxLayoutGroupCameras"), QString());
    cameras->setWrapItems(true);
    cameras->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    cameras->setShowBorder(false);
    cameras->setCaptionVisible(false);
    cameras->setItemSpacing(8);
    return cameras;
}

DeviceLossRefresh::DeviceLossRefresh(QObject *owner, std::function<void()> refresh) : QObject(owner), m_refresh(std::move(refresh)) {}

void DeviceLossRefresh::watch(Video::CameraControl *camera)
{
    connect(camera, &Video::CameraControl::stateChanged, this, [this](Video::CameraControl::State state) {
        // Several cameras can report NoDevice before the event loop runs again: the first queues
        // the refresh, the others return here. Only done() clears the flag, so the refresh has to
        // lead to done() before a later loss can queue another.
        if (state != Video::CameraControl::State::NoDevice || m_queued)
            return;
        m_queued = true;
        QTimer::singleShot(0, this, [this] {
            // False when done() came between the signal and this timer.
            if (m_queued)
                m_refresh();
        });
    });
}

} // namespace LocalCameras
