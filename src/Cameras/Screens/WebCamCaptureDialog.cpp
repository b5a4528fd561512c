/*
 * Lets the user pick one of the computer's cameras, watch it live and take its current frame. The
 * combo box mirrors the camera frame's list by index, so a refresh of the frame has to be followed
 * by listCameras. Choosing a camera switches it on, its state change enables Capture, and
 * capture() closes the dialog once it holds a frame. The image control's handler then stores that
 * frame as JPEG.
 */
#include "Cameras/Screens/WebCamCaptureDialog.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Cameras/Screens/FrameDevExpressCamera.h"
#include "Cameras/Screens/VdDevExCameraControl.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/DataControls/DBImage.h"
#include "Platform/Video/CameraControl.h"
#include "Platform/Video/Snapshot.h"
#include "Platform/Video/VideoDevices.h"

TWebCamCaptureDialog::TWebCamCaptureDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WebCamCaptureDialog"));
    setWindowTitle(QStringLiteral("Web Camera"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Camera:"), this));
    cxComboBoxCamera = new QComboBox(this);
    cxComboBoxCamera->setObjectName(QStringLiteral("cxComboBoxCamera"));
    row->addWidget(cxComboBoxCamera, 1);
    layout->addLayout(row);
    cameraFrame = new TFrameDevExpressCamera(this);
    cameraFrame->setMinimumSize(220, 190);
    layout->addWidget(cameraFrame, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    cxButtonCapture = buttons->addButton(QStringLiteral("Capture"), QDialogButtonBox::ActionRole);
    cxButtonCapture->setObjectName(QStringLiteral("cxButtonCapture"));
    cxButtonCapture->setDefault(true);
    layout->addWidget(buttons);
    resize(480, 320);

    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Ui::ConnectShowingErrors(cxButtonCapture, &QPushButton::clicked, this, &TWebCamCaptureDialog::capture);
    connect(cxComboBoxCamera, &QComboBox::currentIndexChanged, this, &TWebCamCaptureDialog::chosenChanged);
    // A camera plugged in or out: the frame rebuilds its list, and so does the choice.
    connect(&Video::VideoDeviceChanges(), &Video::VideoDeviceNotifier::devicesChanged, this, [this] {
        // The refresh goes first, because listCameras reads its entries from the frame.
        cameraFrame->ActionCamerasRefresh->trigger();
        listCameras();
    });
    cameraFrame->ActionCamerasRefresh->trigger();
    listCameras();
}

TWebCamCaptureDialog::~TWebCamCaptureDialog()
{
    // The cameras tell their state as they stop: not to a dialog that is half gone.
    delete cameraFrame;
}

// Runs again after each device change; the unique connection keeps a control that is still there
// from being connected twice.
void TWebCamCaptureDialog::listCameras()
{
    // Without the blocker, clear() and the first addItem would fire currentIndexChanged and switch
    // on the first camera before the earlier choice is found again. chosenChanged is called once
    // at the end instead.
    const QSignalBlocker blocker(cxComboBoxCamera);
    const QString chosen = cxComboBoxCamera->currentText();
    cxComboBoxCamera->clear();
    for (int index = 0; index < cameraFrame->GetCameraCount(); ++index) {
        TVdDevExCameraControl *camera = cameraFrame->GetCameraControl(index);
        cxComboBoxCamera->addItem(camera->DeviceName);
        // Capture follows whether the chosen camera shows a picture.
        connect(camera->CameraControl, &Video::CameraControl::stateChanged, this, &TWebCamCaptureDialog::updateCapture,
                Qt::UniqueConnection);
    }
    // The choice is kept by name, since indexes shift: with A, B, C listed and B chosen, a new
    // list of B, C finds B at 0. Two devices of one name resolve to the first. If the name is gone
    // the first camera is taken, and on an empty list the index stays -1.
    const int kept = cxComboBoxCamera->findText(chosen);
    cxComboBoxCamera->setCurrentIndex(kept >= 0 ? kept : 0);
    chosenChanged();
}

// Cameras chosen earlier are not switched off here.
void TWebCamCaptureDialog::chosenChanged()
{
    const int index = cxComboBoxCamera->currentIndex();
    if (index >= 0 && index < cameraFrame->GetCameraCount())
        if (Video::CameraControl *camera = cameraFrame->GetCameraControl(index)->CameraControl)
            camera->setActive(true);
    // A camera that runs already may send no state change, so the button is also set here.
    updateCapture();
}

void TWebCamCaptureDialog::updateCapture()
{
    // Any listed camera's state change leads here, so the chosen camera is looked up instead of
    // relying on the sender.
    const int index = cxComboBoxCamera->currentIndex();
    Video::CameraControl *camera = index >= 0 && index < cameraFrame->GetCameraCount()
                                       ? cameraFrame->GetCameraControl(index)->CameraControl.data()
                                       : nullptr;
    cxButtonCapture->setEnabled(camera && camera->state() == Video::CameraControl::State::Running);
}

void TWebCamCaptureDialog::capture()
{
    const int index = cxComboBoxCamera->currentIndex();
    if (index < 0 || index >= cameraFrame->GetCameraCount())
        return;
    Video::CameraControl *camera = cameraFrame->GetCameraControl(index)->CameraControl;
    FFrame = camera ? camera->capture() : QImage();
    // Without a picture the dialog stays open for another try, so a capture that ends in Accepted
    // has a frame.
    if (!FFrame.isNull())
        accept();
}

void InstallWebCamCapture(Ui::DBImage *image)
{
    if (!image)
        return;
    // While the cameras are still looked for, the dialog lists them as they are found.
    if (Video::VideoDevices().deviceNames().isEmpty() && !Video::VideoDevices().listing()) {
        image->setWebCamHandler(nullptr);
        return;
    }
    image->setWebCamHandler([image] {
        // Made anew for each capture, so the cameras are listed afresh and the camera frame is
        // freed when the handler returns.
        TWebCamCaptureDialog dialog(image->window());
        if (dialog.exec() == QDialog::Accepted && !dialog.CapturedFrame().isNull())
            image->assignBytes(Video::JpegBytes(dialog.CapturedFrame()));
    });
}
