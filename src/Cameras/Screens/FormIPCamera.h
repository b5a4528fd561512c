#pragma once

#include <QByteArray>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>

class QScreen;
class TFrameIPCamera;

namespace Ui {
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
    // ones on, with the wait cursor meanwhile.
    Q_INVOKABLE void SetScaleName(const QString &name);
    // Captures through the frame and keeps copies of its pictures in Images (JPEG, view order).
    void CaptureImages(int operation, int num, int den);

    TFrameIPCamera *CameraFrame;
    QList<QByteArray> Images;
    // Which of the window's properties are kept in its settings file between runs.
    Ui::PropertiesStore *cxPropertiesStore1;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormShow();
    // Where the window opens before it has a remembered place, or when that place is not on
    // the screen that shows its owner.
    void PlaceInCorner();
    // Back to the corner when any of the window, its frame included, lies off that screen.
    void KeepOnScreen();
    // The monitor that shows the owner's window (the primary one without an owner).
    QScreen *OwnerScreen() const;
    // The window manager's frame around the window: known once it has shown, estimated before.
    QMargins FrameMargins() const;
    // A window that belongs to another is kept above it by the window manager.
    void StayAboveOwner();
    // The monitor whose work area the window keeps to, for its size changes.
    QPointer<QScreen> m_watchedScreen;
};
