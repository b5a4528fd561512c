/*
 * Builds a live view for each video device the system lists and lets a check box in the view's
 * caption switch it on and off. A refresh throws the old controls away, makes new ones in device
 * order, then lays them out, and it is the layout step that starts the cameras. Losing a device
 * runs the same refresh action, so the list is rebuilt in one way. CameraControls owns the
 * controls; the map from layout group to control merely borrows them and has to be emptied first.
 */
#include "Cameras/Screens/FrameDevExpressCamera.h"

#include <QAction>
#include <QVBoxLayout>

#include "Helper/Ui/MenuImages.h"
#include "Cameras/Screens/LocalCameraLayout.h"
#include "Cameras/Screens/VdDevExCameraControl.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Video/CameraControl.h"
#include "Platform/Video/VideoDevices.h"

TFrameDevExpressCamera::TFrameDevExpressCamera(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("FrameDevExpressCamera"));
    resize(254, 179);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    dxLayoutControlDevExCameraControls = new Ui::LayoutControl(this);
    dxLayoutControlDevExCameraControls->setObjectName(QStringLiteral("dxLayoutControlDevExCameraControls"));
    dxLayoutControlDevExCameraControls->root()->setHidden(true);
    dxLayoutControlDevExCameraControls->root()->setShowBorder(false);
    layout->addWidget(dxLayoutControlDevExCameraControls);

    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    if (MenuImages)
        ActionList1->setImages(MenuImages->MainMenu);
    ActionCamerasRefresh = ActionList1->add(QStringLiteral("ActionCamerasRefresh"), QStringLiteral("Refresh"), QString(), 41);
    ActionCameraOnOff = ActionList1->add(QStringLiteral("ActionCameraOnOff"), QStringLiteral("ActionCameraOnOff"));
    Ui::ConnectShowingErrors(ActionCamerasRefresh, this, &TFrameDevExpressCamera::ActionCamerasRefreshExecute);
    // A camera unplugged: the list is found afresh.
    FDeviceLoss = new LocalCameras::DeviceLossRefresh(this, [this] { ActionCamerasRefresh->trigger(); });
}

TFrameDevExpressCamera::~TFrameDevExpressCamera()
{
    // The map holds bare pointers into CameraControls, so it is emptied before the controls they
    // point to are freed.
    FGroupEntries.clear();
    LocalCameras::Clear(CameraControls);
}

TVdDevExCameraControl *TFrameDevExpressCamera::GetCameraControl(int index) const
{
    // With three cameras 0 to 2 pass, while -1 and 3 throw; the test comes before the cast to
    // size_t, which would turn -1 into a huge index.
    if (index < 0 || index >= GetCameraCount())
        throw VdError(QStringLiteral("List index out of bounds (%1).").arg(index));
    return CameraControls[size_t(index)].get();
}

void TFrameDevExpressCamera::ActionCamerasRefreshExecute()
{
    FDeviceLoss->done();
    // Creation comes first: the layout walks CameraControls and would otherwise show the list of
    // the last refresh.
    CreateCameraControls();
    LayoutCameraControls();
}

void TFrameDevExpressCamera::CreateCameraControls()
{
    FGroupEntries.clear();
    LocalCameras::Clear(CameraControls);
    // The devices in the order the system lists them, each at its index.
    const QStringList devices = Video::VideoDevices().deviceNames();
    for (int index = 0; index < devices.size(); ++index) {
        auto entry = std::make_unique<TVdDevExCameraControl>(this);
        Video::CameraControl *camera = entry->CameraControl;
        LocalCameras::SetUpControl(camera, index);
        FDeviceLoss->watch(camera);
        CameraControls.push_back(std::move(entry));
    }
}

void TFrameDevExpressCamera::LayoutCameraControls()
{
    Ui::LayoutControl *control = dxLayoutControlDevExCameraControls;
    control->beginUpdate();
    Ui::LayoutGroup *cameras = LocalCameras::ResetCamerasGroup(control);
    for (size_t i = 0; i < CameraControls.size(); ++i) {
        TVdDevExCameraControl *entry = CameraControls[i].get();
        Video::CameraControl *camera = entry->CameraControl;
        // Names count from 1 and devices from 0: the camera at device index 0 stands in
        // dxLayoutGroupCamera1.
        const QString suffix = QString::number(i + 1);
        Ui::LayoutGroup *group = cameras->addGroup(QStringLiteral("dxLayoutGroupCamera") + suffix, QString());
        group->setShowBorder(ShowGroupFrames);
        if (ShowGroupFrames) {
            group->setCaptionCheckBox(true);
            connect(group, &Ui::LayoutGroup::captionCheckStateChanged, this,
                    [this, group](bool checked) { CameraGroupCheckBoxStateChanged(group, checked); });
        }
        FGroupEntries.insert(group, entry);
        camera->setActive(true);
        // The caption comes from the control, asked after it is switched on, not from the names
        // counted in CreateCameraControls.
        entry->DeviceName = camera->deviceName();
        group->setCaption(entry->DeviceName);
        group->setCaptionVisible(ShowGroupFrames);
        group->addItem(QStringLiteral("dxLayoutItemCamera") + suffix, entry->DeviceName, camera)->setCaptionVisible(false);
    }
    control->endUpdate();
}

void TFrameDevExpressCamera::CameraGroupCheckBoxStateChanged(Ui::LayoutGroup *group, bool checked)
{
    // value() gives a null pointer for a group that is not in the map, and the change is then
    // ignored.
    TVdDevExCameraControl *entry = FGroupEntries.value(group);
    if (entry && entry->CameraControl)
        entry->CameraControl->setActive(checked);
}
