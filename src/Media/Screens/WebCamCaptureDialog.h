#pragma once

#include <QDialog>
#include <QImage>

class QComboBox;
class QPushButton;

namespace Ui {
class DBImage;
}
namespace Video {
class Camera;
class CameraView;
} // namespace Video

// The image control's own camera capture: lists this computer's web cameras, shows the chosen
// one live and takes its current frame.
class TWebCamCaptureDialog : public QDialog {
    Q_OBJECT
public:
    explicit TWebCamCaptureDialog(QWidget *parent = nullptr);
    ~TWebCamCaptureDialog() override;

    // The frame taken with Capture; null until then.
    QImage CapturedFrame() const { return FFrame; }

    QComboBox *cxComboBoxCamera;
    Video::CameraView *CameraView1;
    QPushButton *cxButtonCapture;

private:
    void playChosen();
    void capture();

    Video::Camera *FCamera;
    QImage FFrame;
};

// Gives the control's "Web Camera..." entry the capture dialog when this computer has a web
// camera; without one the entry stays disabled. The frame is stored as a JPEG.
void InstallWebCamCapture(Ui::DBImage *image);
