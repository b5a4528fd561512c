#include "Media/Screens/WebCamCaptureDialog.h"

#include <QBuffer>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Platform/Ui/DBImage.h"
#include "Platform/Video/Camera.h"
#include "Platform/Video/CameraView.h"
#include "Platform/Video/VideoDevices.h"

TWebCamCaptureDialog::TWebCamCaptureDialog(QWidget *parent) : QDialog(parent), FCamera(new Video::Camera(this))
{
    setObjectName(QStringLiteral("WebCamCaptureDialog"));
    setWindowTitle(QStringLiteral("Web Camera"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Camera:"), this));
    cxComboBoxCamera = new QComboBox(this);
    cxComboBoxCamera->setObjectName(QStringLiteral("cxComboBoxCamera"));
    cxComboBoxCamera->addItems(Video::VideoDevices().deviceNames());
    row->addWidget(cxComboBoxCamera, 1);
    layout->addLayout(row);
    CameraView1 = new Video::CameraView(this);
    CameraView1->setObjectName(QStringLiteral("CameraView1"));
    CameraView1->setMinimumSize(320, 240);
    CameraView1->setVideoSource(FCamera);
    layout->addWidget(CameraView1, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    cxButtonCapture = buttons->addButton(QStringLiteral("Capture"), QDialogButtonBox::AcceptRole);
    cxButtonCapture->setObjectName(QStringLiteral("cxButtonCapture"));
    cxButtonCapture->setEnabled(false);
    layout->addWidget(buttons);
    resize(480, 420);

    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(cxButtonCapture, &QPushButton::clicked, this, &TWebCamCaptureDialog::capture);
    connect(cxComboBoxCamera, &QComboBox::currentIndexChanged, this, &TWebCamCaptureDialog::playChosen);
    // Capture only takes a frame that is there.
    connect(FCamera, &Video::Camera::frameChanged, this, [this] { cxButtonCapture->setEnabled(!FCamera->currentFrame().isNull()); });
    playChosen();
}

TWebCamCaptureDialog::~TWebCamCaptureDialog()
{
    FCamera->abort();
}

void TWebCamCaptureDialog::playChosen()
{
    FCamera->abort();
    cxButtonCapture->setEnabled(false);
    if (cxComboBoxCamera->currentIndex() < 0)
        return;
    Video::CameraSettings settings;
    settings.deviceType = int(Video::DeviceType::WebCamera);
    settings.videoDeviceIndex = cxComboBoxCamera->currentIndex();
    FCamera->setSettings(settings);
    FCamera->play();
}

void TWebCamCaptureDialog::capture()
{
    FFrame = FCamera->currentFrame();
    if (FFrame.isNull())
        return;
    FCamera->abort();
    accept();
}

void InstallWebCamCapture(Ui::DBImage *image)
{
    if (!image)
        return;
    if (Video::VideoDevices().deviceNames().isEmpty()) {
        image->setWebCamHandler(nullptr);
        return;
    }
    image->setWebCamHandler([image] {
        TWebCamCaptureDialog dialog(image->window());
        if (dialog.exec() != QDialog::Accepted || dialog.CapturedFrame().isNull())
            return;
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        dialog.CapturedFrame().save(&buffer, "JPEG");
        image->assignBytes(jpeg);
    });
}
