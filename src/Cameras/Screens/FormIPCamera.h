#pragma once

#include <QByteArray>
#include <QList>
#include <QWidget>

class TFrameIPCamera;

namespace Ui {
class OwnWindowPlacement;
class PropertiesStore;
}

// The "Cameras" tool window beside a weighing screen: the live views of the current scale's
// cameras, and their snapshots when a truck is weighed. It stays above the window of the screen
// that made it, keeps its size and place in "FormIPCamera_settings.ini" of the settings folder
// (a place used again only while it is on the screen that shows that window), and cannot be
// closed by the user: the screen that made it frees it.
class TFormIPCamera : public QWidget {
    Q_OBJECT
public:
    explicit TFormIPCamera(QWidget *owner = nullptr);
    ~TFormIPCamera() override;

    // Shows the cameras of that scale (every camera for an empty name) and switches the enabled
    // ones on, with the wait cursor meanwhile; the window grows to show every view whole.
    Q_INVOKABLE void SetScaleName(const QString &name);
    // Captures through the frame and keeps copies of its pictures in Images (JPEG, view order).
    void CaptureImages(int operation, int num, int den);

    TFrameIPCamera *CameraFrame;
    QList<QByteArray> Images;
    // Which of the window's properties are kept in its settings file between runs.
    Ui::PropertiesStore *cxPropertiesStore1;

    // Keeps it whole on its owner's screen and above its owner's window.
    Ui::OwnWindowPlacement *Placement;

private:
    // Makes the window large enough for every camera's view in a line, within the work area.
    void ShowEveryView();

protected:
    void closeEvent(QCloseEvent *event) override;
};
