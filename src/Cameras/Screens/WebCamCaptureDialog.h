#pragma once

#include <QDialog>
#include <QImage>

class QComboBox;
class QPushButton;
class TFrameDevExpressCamera;

namespace Ui {
class DBImage;
}

// The image control's own camera capture: this computer's web cameras live in the web camera
// frame, one of them chosen in the list, whose current frame Capture takes.
class TWebCamCaptureDialog : public QDialog {
    Q_OBJECT
public:
    explicit TWebCamCaptureDialog(QWidget *parent = nullptr);
    ~TWebCamCaptureDialog() override;

    // The frame taken with Capture; null until then.
    QImage CapturedFrame() const { return FFrame; }

    QComboBox *cxComboBoxCamera;
    TFrameDevExpressCamera *cameraFrame;
    QPushButton *cxButtonCapture;

private:
    void listCameras();
    void chosenChanged();
    void updateCapture();
    void capture();

    QImage FFrame;
};

// Gives the control's "Web Camera..." entry the capture dialog when this computer has a web
// camera; without one the entry stays disabled. The frame is stored whole, as a JPEG.
void InstallWebCamCapture(Ui::DBImage *image);
