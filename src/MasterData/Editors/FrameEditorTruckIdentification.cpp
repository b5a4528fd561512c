// The truck editor's Identification tab: the web camera with its switch, the driver's and the
// licence pictures it fills, and the driver's signature.
#include <QAction>
#include <QToolButton>

#include "Helper/Ui/MenuImages.h"
#include "MasterData/Editors/Base/FrameEditorControls.h"
#include "MasterData/Editors/FrameEditorTruck.h"
#include "Cameras/Screens/VdDevExCameraControl.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/DataControls/DBImage.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/ToggleSwitch.h"
#include "Platform/Video/CameraControl.h"
#include "Platform/Ui/Core/ActionRoutine.h"

using namespace EditorControls;

namespace {

const QString ImageDriver = QStringLiteral("image_driver");
const QString ImageDriverLicence = QStringLiteral("image_driver_licence");
const QString ImageDriverSignature = QStringLiteral("image_driver_signature");

} // namespace

void TFrameEditorTruck::createIdentificationTab(Ui::LayoutGroup *tab)
{
    ActionListCaptureImage = new Ui::ActionList(QStringLiteral("ActionListCaptureImage"), this);
    if (MenuImages)
        ActionListCaptureImage->setImages(MenuImages->MainMenu);
    const QString captureHint = QStringLiteral("Click Capture to capture an image from Live Camera control.");
    ActionCaptureImageDriver = ActionListCaptureImage->add(QStringLiteral("ActionCaptureImageDriver"), QStringLiteral("Capture"), captureHint);
    ActionClearImageDriver = ActionListCaptureImage->add(QStringLiteral("ActionClearImageDriver"), QStringLiteral("Clear Driver Picture"));
    ActionCaptureImageDriverLicence =
        ActionListCaptureImage->add(QStringLiteral("ActionCaptureImageDriverLicence"), QStringLiteral("Capture"), captureHint);
    ActionClearImageDriverLicence = ActionListCaptureImage->add(QStringLiteral("ActionClearImageDriverLicence"), QStringLiteral("Clear Driver Licence"));
    ActionClearImageDriverSignature = ActionListCaptureImage->add(QStringLiteral("ActionClearImageDriverSignature"), QStringLiteral("Clear Signature"));

    // The camera and the three pictures side by side, each captioned above, its buttons below.
    Ui::LayoutGroup *row = AddRow(tab, QStringLiteral("dxLayoutGroupIdentificationPictures"), QStringLiteral("Camera and Pictures"));
    row->setItemSpacing(16);
    // Four side by side are wider than a 1024 px monitor leaves the page: the next go below.
    row->setWrapItems(true);
    auto column = [row](const QString &name, const QString &caption) {
        Ui::LayoutGroup *group = row->addGroup(name, caption);
        group->setShowBorder(false);
        return group;
    };
    auto buttonsOf = [](Ui::LayoutGroup *group) {
        Ui::LayoutGroup *buttons = group->addGroup(group->objectName() + QStringLiteral("Buttons"), QStringLiteral("New Group"));
        buttons->setDirection(Ui::LayoutGroup::Direction::Horizontal);
        buttons->setShowBorder(false);
        buttons->setCaptionVisible(false);
        return buttons;
    };
    auto button = [this](Ui::LayoutGroup *buttons, const QString &name, QAction *action) {
        auto *tool = new QToolButton(this);
        tool->setObjectName(name);
        if (action)
            tool->setDefaultAction(action);
        tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
        buttons->addItem(ItemNameOf(name), QString(), tool)->setCaptionVisible(false);
        return tool;
    };

    Ui::LayoutGroup *camera = column(QStringLiteral("dxLayoutGroupWebCamera"), QStringLiteral("Web Camera:"));
    dxCameraControl1 = new Video::CameraControl(this);
    dxCameraControl1->setObjectName(QStringLiteral("dxCameraControl1"));
    dxCameraControl1->setFixedSize(240, 180);
    camera->addItem(QStringLiteral("dxLayoutItemWebCamera"), QString(), dxCameraControl1)->setCaptionVisible(false);
    dxToggleSwitchWebCamera = new Ui::ToggleSwitch(this);
    dxToggleSwitchWebCamera->setObjectName(QStringLiteral("dxToggleSwitchWebCamera"));
    dxToggleSwitchWebCamera->setText(QStringLiteral("Off"));
    dxToggleSwitchWebCamera->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    buttonsOf(camera)->addItem(QStringLiteral("dxLayoutItemWebCameraSwitch"), QString(), dxToggleSwitchWebCamera)->setCaptionVisible(false);

    auto picture = [this, column, buttonsOf](const char *name, const QString &caption, const QString &field, const QString &hint) {
        Ui::LayoutGroup *group = column(ItemNameOf(QLatin1String(name)) + QStringLiteral("Group"), caption);
        auto *image = new Ui::DBImage(DataSourceFrameEditor, field, this);
        image->setObjectName(QLatin1String(name));
        image->setFixedSize(240, 180);
        image->setZoomTrackBarVisible(true);
        image->setFileDropTarget(true);
        image->setToolTip(hint);
        group->addItem(ItemNameOf(QLatin1String(name)), QString(), image)->setCaptionVisible(false);
        return std::pair{image, buttonsOf(group)};
    };
    const QString pictureHint = QStringLiteral("Right-click an image control to load an image from your computer.");
    auto [driver, driverButtons] = picture("cxDBImageDriver", QStringLiteral("Driver:"), ImageDriver, pictureHint);
    cxDBImageDriver = driver;
    button(driverButtons, QStringLiteral("cxButtonClearImageDriver"), ActionClearImageDriver);
    button(driverButtons, QStringLiteral("cxButtonCaptureImageDriver"), ActionCaptureImageDriver);
    auto [licence, licenceButtons] = picture("cxDBImageDriverLicence", QStringLiteral("Driver Licence:"), ImageDriverLicence, pictureHint);
    cxDBImageDriverLicence = licence;
    button(licenceButtons, QStringLiteral("cxButtonClearImageDriverLicence"), ActionClearImageDriverLicence);
    button(licenceButtons, QStringLiteral("cxButtonCaptureImageDriverLicence"), ActionCaptureImageDriverLicence);
    auto [signature, signatureButtons] = picture("cxDBImageDriverSignature", QStringLiteral("Signature:"), ImageDriverSignature,
                                                 QStringLiteral("Right-click the image control to load an image from your computer."));
    cxDBImageDriverSignature = signature;
    cxButtonClearImageDriverSignature = button(signatureButtons, QStringLiteral("cxButtonClearImageDriverSignature"), nullptr);
    cxButtonCaptureImageDriverSignature = button(signatureButtons, QStringLiteral("cxButtonCaptureImageDriverSignature"), nullptr);

    Ui::ConnectShowingErrors(ActionCaptureImageDriver, this, &TFrameEditorTruck::ActionCaptureImageDriverExecute);
    Ui::ConnectShowingErrors(ActionCaptureImageDriverLicence, this, &TFrameEditorTruck::ActionCaptureImageDriverLicenceExecute);
    Ui::ConnectShowingErrors(ActionClearImageDriver, this, &TFrameEditorTruck::ActionClearImageDriverExecute);
    Ui::ConnectShowingErrors(ActionClearImageDriverLicence, this, &TFrameEditorTruck::ActionClearImageDriverLicenceExecute);
    connect(dxCameraControl1, &Video::CameraControl::stateChanged, this, &TFrameEditorTruck::dxCameraControl1StateChanged);
    connect(dxToggleSwitchWebCamera, &Ui::ToggleSwitch::toggled, this, &TFrameEditorTruck::dxToggleSwitch1PropertiesChange);
    // A picture is taken from a camera that shows one: none while it is off. A rebuild of the
    // layout enables what its items enable; the capture buttons keep to the camera.
    connect(tab->layoutControl(), &Ui::LayoutControl::layoutChanged, this, &TFrameEditorTruck::dxCameraControl1StateChanged);
    dxCameraControl1StateChanged();
}

void TFrameEditorTruck::releaseIdentificationTab()
{
    if (dxLayoutGroupIdentification)
        disconnect(dxLayoutGroupIdentification->layoutControl(), nullptr, this, nullptr);
    disconnect(dxCameraControl1, nullptr, this, nullptr);
    disconnect(dxToggleSwitchWebCamera, nullptr, this, nullptr);
    dxCameraControl1->setActive(false);
}

void TFrameEditorTruck::BindSignatureActions(QAction *capture, QAction *clear)
{
    cxButtonCaptureImageDriverSignature->setDefaultAction(capture);
    cxButtonClearImageDriverSignature->setDefaultAction(clear);
}

void TFrameEditorTruck::capturePicture(const QString &fieldName)
{
    Data::Dataset *rows = DataSourceFrameEditor ? DataSourceFrameEditor->dataSet() : nullptr;
    if (rows)
        StoreCameraPicture(dxCameraControl1, rows->findField(fieldName), 1, 3);
}

void TFrameEditorTruck::clearPicture(const QString &fieldName)
{
    Data::Dataset *rows = DataSourceFrameEditor ? DataSourceFrameEditor->dataSet() : nullptr;
    Data::Field *field = rows ? rows->findField(fieldName) : nullptr;
    if (!field || field->dataType() != Data::FieldType::Blob || field->isNull())
        return;
    if (!rows->isEditing())
        rows->edit();
    field->clear();
}

void TFrameEditorTruck::ActionCaptureImageDriverExecute()
{
    capturePicture(ImageDriver);
}

void TFrameEditorTruck::ActionCaptureImageDriverLicenceExecute()
{
    capturePicture(ImageDriverLicence);
}

void TFrameEditorTruck::ActionClearImageDriverExecute()
{
    clearPicture(ImageDriver);
}

void TFrameEditorTruck::ActionClearImageDriverLicenceExecute()
{
    clearPicture(ImageDriverLicence);
}

void TFrameEditorTruck::dxCameraControl1StateChanged()
{
    const bool running = dxCameraControl1->state() == Video::CameraControl::State::Running;
    for (QAction *capture : {ActionCaptureImageDriver, ActionCaptureImageDriverLicence}) {
        capture->setEnabled(running);
        for (QObject *control : capture->associatedObjects())
            if (auto *tool = qobject_cast<QToolButton *>(control))
                tool->setEnabled(running);
    }
}

void TFrameEditorTruck::dxToggleSwitch1PropertiesChange()
{
    const bool on = dxToggleSwitchWebCamera->isChecked();
    dxToggleSwitchWebCamera->setText(on ? QStringLiteral("On") : QStringLiteral("Off"));
    dxCameraControl1->setActive(on);
}
