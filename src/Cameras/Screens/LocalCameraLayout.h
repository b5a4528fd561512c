#pragma once

#include <QObject>
#include <memory>
#include <vector>

#include "Platform/Video/CameraControl.h"

namespace Ui {
class LayoutControl;
class LayoutGroup;
} // namespace Ui

// What the screens that list the computer's web cameras share: the list emptied from its last
// entry with each camera switched off, a control per device, the wrapping group the cameras'
// groups go into, and a refresh once a camera reports its device gone.
namespace LocalCameras {

// Entries hold their control in a member named CameraControl.
template <class Entry>
void Clear(std::vector<std::unique_ptr<Entry>> &entries)
{
    while (!entries.empty()) {
        if (Video::CameraControl *camera = entries.back()->CameraControl)
            camera->setActive(false);
        entries.pop_back();
    }
}

// The control of the device at `index`, off, named "Camera" and its place in the list (from 1).
void SetUpControl(Video::CameraControl *camera, int index);
// Every item of the layout control removed, and the wrapping, borderless group in their place.
Ui::LayoutGroup *ResetCamerasGroup(Ui::LayoutControl *control);

// Runs its refresh once, after the signal in progress (whose sender the refresh frees), when a
// watched camera tells that its device has gone.
class DeviceLossRefresh : public QObject {
    Q_OBJECT
public:
    DeviceLossRefresh(QObject *owner, std::function<void()> refresh);
    void watch(Video::CameraControl *camera);
    // The refresh has run (by this or by the user): a queued one is dropped.
    void done() { m_queued = false; }

private:
    std::function<void()> m_refresh;
    bool m_queued = false;
};

} // namespace LocalCameras
