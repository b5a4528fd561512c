#include "Media/Screens/FrameDevExpressCamera.h"

#include <QAction>
#include <QTimer>
#include <QVBoxLayout>

#include "Helper/LayoutControlHelpers.h"
#include "Helper/MenuImages.h"
#include "Media/Screens/VdDevExCameraControl.h"
#include "Platform/Sys/VdError.h"
#include "Platform/Ui/ActionList.h"
#include "Platform/Ui/LayoutControl.h"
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
    connect(ActionCamerasRefresh, &QAction::triggered, this, &TFrameDevExpressCamera::ActionCamerasRefreshExecute);
}

TFrameDevExpressCamera::~TFrameDevExpressCamera()
{
    FGroupEntries.clear();
    ClearCameraControls();
}

TVdDevExCameraControl *TFrameDevExpressCamera::GetCameraControl(int index) const
{
    if (index < 0 || index >= GetCameraCount())
        throw VdError(QStringLiteral("List index out of bounds (%1).").arg(index));
    return CameraControls[size_t(index)].get();
}

void TFrameDevExpressCamera::ActionCamerasRefreshExecute()
{
    FRefreshQueued = false;
    CreateCameraControls();
    LayoutCameraControls();
}

void TFrameDevExpressCamera::ClearCameraControls()
{
    while (!CameraControls.empty()) {
        if (Video::CameraControl *camera = CameraControls.back()->CameraControl)
            camera->setActive(false);
        CameraControls.pop_back();
    }
}

void TFrameDevExpressCamera::CreateCameraControls()
{
    FGroupEntries.clear();
    ClearCameraControls();
    // The devices in the order the system lists them, each at its index.
    const QStringList devices = Video::VideoDevices().deviceNames();
    for (int index = 0; index < devices.size(); ++index) {
        auto entry = std::make_unique<TVdDevExCameraControl>(this);
        Video::CameraControl *camera = entry->CameraControl;
        camera->setActive(false);
        camera->setDeviceIndex(index);
        camera->setObjectName(QStringLiteral("Camera%1").arg(CameraControls.size() + 1));
        camera->setFixedSize(200, 150);
        connect(camera, &Video::CameraControl::stateChanged, this, &TFrameDevExpressCamera::dxCameraControl1StateChanged);
        CameraControls.push_back(std::move(entry));
    }
}

void TFrameDevExpressCamera::LayoutCameraControls()
{
    Ui::LayoutControl *control = dxLayoutControlDevExCameraControls;
    control->beginUpdate();
    ClearLayoutGroup(control->root());
    Ui::LayoutGroup *cameras = control->root()->addGroup(QStringLiteral("dxLayoutGroupCameras"), QString());
    cameras->setWrapItems(true);
    cameras->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    cameras->setShowBorder(false);
    cameras->setCaptionVisible(false);
    for (size_t i = 0; i < CameraControls.size(); ++i) {
        TVdDevExCameraControl *entry = CameraControls[i].get();
        Video::CameraControl *camera = entry->CameraControl;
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
        entry->DeviceName = camera->deviceName();
        group->setCaption(entry->DeviceName);
        group->setCaptionVisible(ShowGroupFrames);
        group->addItem(QStringLiteral("dxLayoutItemCamera") + suffix, entry->DeviceName, camera)->setCaptionVisible(false);
    }
    control->endUpdate();
}

void TFrameDevExpressCamera::dxCameraControl1StateChanged()
{
    auto *camera = qobject_cast<Video::CameraControl *>(sender());
    if (!camera || camera->state() != Video::CameraControl::State::NoDevice || FRefreshQueued)
        return;
    // The control that tells it is among those the refresh frees: it goes once its signal is done.
    FRefreshQueued = true;
    QTimer::singleShot(0, this, [this] {
        if (FRefreshQueued)
            ActionCamerasRefresh->trigger();
    });
}

void TFrameDevExpressCamera::CameraGroupCheckBoxStateChanged(Ui::LayoutGroup *group, bool checked)
{
    TVdDevExCameraControl *entry = FGroupEntries.value(group);
    if (entry && entry->CameraControl)
        entry->CameraControl->setActive(checked);
}
