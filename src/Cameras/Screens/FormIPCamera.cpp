#include "Cameras/Screens/FormIPCamera.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QVBoxLayout>

#include "Cameras/Screens/FrameIPCamera.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Settings/Folders/DMFolderUtils.h"

TFormIPCamera::TFormIPCamera(QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint)
{
    // Not kept above every window: made by a screen, it stays above that screen's window (the
    // window manager keeps a window over the one it belongs to), and a window opened after it,
    // the Map window with its Save Location, comes over it.
    setObjectName(QStringLiteral("FormIPCamera"));
    setWindowTitle(QStringLiteral("Cameras"));
    resize(280, 257);
    cxPropertiesStore1 = new Ui::PropertiesStore(this);
    cxPropertiesStore1->setObjectName(QStringLiteral("cxPropertiesStore1"));
    cxPropertiesStore1->addWindowBounds(this);
    cxPropertiesStore1->addWindowState(this);
    {
        TDMFolderUtils folders;
        cxPropertiesStore1->setStorageName(QDir(folders.GetSettingsFolder()).filePath(objectName() + QStringLiteral("_settings.ini")));
    }
    // Placed before it is first shown: a window the window manager places itself lands at the
    // top left, over the screen it is opened beside.
    if (!QFile::exists(cxPropertiesStore1->storageName()))
        PlaceInCorner();
    cxPropertiesStore1->RestoreFrom();
    CameraFrame = new TFrameIPCamera(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CameraFrame);
}

TFormIPCamera::~TFormIPCamera()
{
    cxPropertiesStore1->StoreToQuietly();
}

void TFormIPCamera::PlaceInCorner()
{
    const QScreen *monitor = QGuiApplication::primaryScreen();
    if (!monitor)
        return;
    // The bottom right corner of the work area. The place is that of the frame, which is not
    // known before the window shows: room for a title bar and borders is left.
    const QRect work = monitor->availableGeometry();
    const int border = 8;
    const int title = 30;
    move(qMax(work.left(), work.right() + 1 - width() - 2 * border), qMax(work.top(), work.bottom() + 1 - height() - title - border));
}

void TFormIPCamera::SetScaleName(const QString &name)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    CameraFrame->SetScaleName(name);
    CameraFrame->ActionCamerasRefresh->trigger();
    CameraFrame->ActionCameraAllOnIfEnabled->trigger();
}

void TFormIPCamera::CaptureImages(int operation, int num, int den)
{
    CameraFrame->CaptureImages(operation, num, den);
    Images = CameraFrame->Images;
}

void TFormIPCamera::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFormIPCamera::FormShow()
{
    // Left and Top are those of the window with its frame.
    QPoint place = pos();
    if (QGuiApplication::screens().size() == 1) {
        place.setX(qMax(0, place.x()));
        place.setY(qMax(0, place.y()));
    }
    const QScreen *monitor = screen() ? screen() : QGuiApplication::primaryScreen();
    if (monitor) {
        if (place.x() > monitor->geometry().width())
            place.setX(0);
        if (place.y() > monitor->geometry().height())
            place.setY(0);
    }
    if (place != pos())
        move(place);
}

void TFormIPCamera::closeEvent(QCloseEvent *event)
{
    // Neither the keyboard nor the window manager closes it; its screen frees it.
    event->ignore();
}
