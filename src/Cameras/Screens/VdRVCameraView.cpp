/*
 * Runs one camera with its view, button and switch, and works out what the view says while no
 * picture comes. SetActive starts or aborts the stream and clears what the last run left;
 * ShowState then puts the text derived from the flags and the stream on the view. Snapshots and
 * texts share one test of whether the picture is current.
 */
#include "Cameras/Screens/VdRVCameraView.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScopeGuard>

#include "Platform/Ui/Controls/ToggleSwitch.h"
#include "Platform/Video/Camera.h"
#include "Platform/Video/CameraView.h"

TVdRVCameraView::TVdRVCameraView(QObject *owner, int width, int height) : QObject(owner)
{
    Camera = new Video::Camera(this);
    View = new Video::CameraView();
    View->setFixedSize(width, height);
    View->hide();
    CaptureButton = new QPushButton();
    OnOffSwitch = new Ui::ToggleSwitch();
}

TVdRVCameraView::~TVdRVCameraView()
{
    delete CaptureButton.data();
    Image = QImage();
    delete OnOffSwitch.data();
    delete View.data();
    // Deleted by hand after the view, which may still have the camera as its video source.
    delete Camera;
}

void TVdRVCameraView::SetActive(bool on)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    Active = on;
    if (View)
        View->setVideoSource(on ? Camera : nullptr);
    SetCaptureEnabled(false);
    ErrorLogged = false;
    LostTold = false;
    if (on) {
        Camera->play();
        PlayClock.start();
    } else {
        Camera->abort();
        // An invalid clock makes SincePlayMs return 0 while the camera is off.
        PlayClock.invalidate();
    }
    ShowState();
}

QString TVdRVCameraView::StateText() const
{
    if (!Enabled && !Active)
        return QStringLiteral("Camera disabled");
    if (!Active)
        return QStringLiteral("Camera off");
    // Tested before LostTold, so a lost camera whose pictures are back gets an empty text even
    // while the flag is still set.
    if (HasCurrentPicture())
        return QString();
    // A lost camera is started again now and then: it does not answer until its pictures come.
    if (LostTold || !Camera->isPlaying())
        return QStringLiteral("No picture: the camera does not answer");
    return QStringLiteral("Connecting to the camera...");
}

void TVdRVCameraView::ShowState()
{
    if (!View)
        return;
    View->setIdleText(StateText());
    // Each try again after the camera was lost begins with the stream's "Connecting": the site
    // reads that the camera does not answer until its pictures come.
    View->setLostText(Active && LostTold ? StateText() : QString());
}

// Unlike SetActive, this leaves LostTold and ErrorLogged as they are.
void TVdRVCameraView::Reconnect()
{
    Camera->play();
    PlayClock.start();
}

bool TVdRVCameraView::HasCurrentPicture() const
{
    const qint64 age = Camera->frameAgeMs();
    // A frame 3000 ms old still counts, one of 3001 ms does not, nor does a negative age.
    return Camera->isStreaming() && age >= 0 && age <= MaxSnapshotAgeMs;
}

void TVdRVCameraView::TakeSnapshot()
{
    if (!View || View->videoSource() != Camera)
        return;
    // A stale picture replaces the previous snapshot with a null image; only the return above
    // keeps the old one.
    Image = HasCurrentPicture() ? Camera->currentFrame() : QImage();
}

void TVdRVCameraView::SetCaptureEnabled(bool enabled)
{
    CaptureReady = enabled;
    if (CaptureButton)
        CaptureButton->setEnabled(enabled);
}
