#include "Cameras/Screens/FrameSettingsCamera.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Cameras/Screens/LocalCameraLayout.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/ToggleSwitch.h"
#include "Platform/Video/CameraControl.h"
#include "Platform/Video/VideoDevices.h"
#include "Settings/Pages/SettingsPageTitle.h"

namespace {

void showSwitchState(Ui::ToggleSwitch *toggle)
{
    toggle->setText(toggle->isChecked() ? QStringLiteral("On") : QStringLiteral("Off"));
}

} // namespace

TVdCameraControl::TVdCameraControl(QWidget *owner)
{
    CameraControl = new Video::CameraControl(owner);
    ToggleSwitch = new Ui::ToggleSwitch(owner);
}

TVdCameraControl::~TVdCameraControl()
{
    delete CameraControl.data();
    delete ToggleSwitch.data();
}

TFrameSettingsCamera::TFrameSettingsCamera(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("FrameSettingsCamera"));
    dxLayoutControl1 = CreateSettingsPageLayout(this, QStringLiteral("dxLayoutControl1"), QStringLiteral("Web Camera"), &cxLabelTitle);
    dxLayoutControl1->setFixedHeight(104);
    Ui::LayoutGroup *root = dxLayoutControl1->root();
    Ui::LayoutGroup *row = root->addGroup(QStringLiteral("dxLayoutGroupRefresh"), QStringLiteral("New Group"));
    row->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    row->setShowBorder(false);
    row->setCaptionVisible(false);
    row->setItemSpacing(8);
    row->setOffsetTop(8);
    ActionCamerasRefresh = new QAction(QStringLiteral("Refresh"), this);
    ActionCamerasRefresh->setObjectName(QStringLiteral("ActionCamerasRefresh"));
    cxButtonRefresh = new QPushButton(ActionCamerasRefresh->text(), this);
    cxButtonRefresh->setObjectName(QStringLiteral("cxButtonRefresh"));
    cxButtonRefresh->setFixedSize(75, 25);
    row->addItem(QStringLiteral("dxLayoutItemRefresh"), QString(), cxButtonRefresh)->setCaptionVisible(false);
    cxLabel1 = new QLabel(QStringLiteral("No cameras have been found."), this);
    cxLabel1->setObjectName(QStringLiteral("cxLabel1"));
    cxLabel1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addItem(QStringLiteral("dxLayoutItemCount"), QString(), cxLabel1)->setCaptionVisible(false);

    dxLayoutControlCameraControls = new Ui::LayoutControl(this);
    dxLayoutControlCameraControls->setObjectName(QStringLiteral("dxLayoutControlCameraControls"));
    dxLayoutControlCameraControls->root()->setHidden(true);
    dxLayoutControlCameraControls->root()->setShowBorder(false);
    layout()->addWidget(dxLayoutControlCameraControls);
    static_cast<QVBoxLayout *>(layout())->setStretch(1, 1);

    connect(cxButtonRefresh, &QPushButton::clicked, ActionCamerasRefresh, &QAction::trigger);
    Ui::ConnectShowingErrors(ActionCamerasRefresh, this, &TFrameSettingsCamera::ActionCamerasRefreshExecute);
    // A camera unplugged: the page shows the cameras that remain.
    FDeviceLoss = new LocalCameras::DeviceLossRefresh(this, [this] { ActionCamerasRefresh->trigger(); });
    // Cameras found (the first list on a computer comes once the media support has started) or
    // plugged in: the page shows them.
    connect(&Video::VideoDeviceChanges(), &Video::VideoDeviceNotifier::devicesChanged, this, [this] { ActionCamerasRefresh->trigger(); });
    ActionCamerasRefreshExecute();
}

TFrameSettingsCamera::~TFrameSettingsCamera()
{
    LocalCameras::Clear(CameraControls);
}

void TFrameSettingsCamera::ActionCamerasRefreshExecute()
{
    FDeviceLoss->done();
    EnumerateCameras();
    LayoutCameraControls();
    UpdateCountLabel();
}

void TFrameSettingsCamera::EnumerateCameras()
{
    LocalCameras::Clear(CameraControls);
    const QStringList devices = Video::VideoDevices().deviceNames();
    for (int index = 0; index < devices.size(); ++index) {
        auto entry = std::make_unique<TVdCameraControl>(this);
        Video::CameraControl *camera = entry->CameraControl;
        LocalCameras::SetUpControl(camera, index);
        FDeviceLoss->watch(camera);
        Ui::ToggleSwitch *toggle = entry->ToggleSwitch;
        Ui::ConnectShowingErrors(toggle, &Ui::ToggleSwitch::clicked, this, &TFrameSettingsCamera::dxToggleSwitch1Click);
        toggle->setChecked(camera->isActive());
        showSwitchState(toggle);
        CameraControls.push_back(std::move(entry));
    }
}

void TFrameSettingsCamera::LayoutCameraControls()
{
    Ui::LayoutControl *control = dxLayoutControlCameraControls;
    control->beginUpdate();
    Ui::LayoutGroup *cameras = LocalCameras::ResetCamerasGroup(control);
    for (size_t i = 0; i < CameraControls.size(); ++i) {
        TVdCameraControl &entry = *CameraControls[i];
        const QString suffix = QString::number(i + 1);
        entry.CameraControl->setActive(true);
        entry.ToggleSwitch->setChecked(entry.CameraControl->isActive());
        showSwitchState(entry.ToggleSwitch);
        Ui::LayoutGroup *group = cameras->addGroup(QStringLiteral("dxLayoutGroupCamera") + suffix, entry.CameraControl->deviceName());
        group->addItem(QStringLiteral("dxLayoutItemCamera") + suffix, QString(), entry.CameraControl)->setCaptionVisible(false);
        group->addItem(QStringLiteral("dxLayoutItemSwitch") + suffix, QString(), entry.ToggleSwitch)->setCaptionVisible(false);
    }
    control->endUpdate();
}

void TFrameSettingsCamera::UpdateCountLabel()
{
    const size_t count = CameraControls.size();
    if (count == 0 && Video::VideoDevices().listing())
        cxLabel1->setText(QStringLiteral("Looking for cameras..."));
    else if (count == 0)
        cxLabel1->setText(QStringLiteral("No cameras have been found."));
    else if (count == 1)
        cxLabel1->setText(QStringLiteral("1 camera was found."));
    else
        cxLabel1->setText(QString::number(count) + QStringLiteral(" cameras were found."));
}

void TFrameSettingsCamera::dxToggleSwitch1Click()
{
    for (const auto &entry : CameraControls) {
        if (entry->ToggleSwitch == sender()) {
            entry->CameraControl->setActive(entry->ToggleSwitch->isChecked());
            showSwitchState(entry->ToggleSwitch);
            return;
        }
    }
}
