#include "Cameras/Screens/FormIPCamera.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include "Cameras/Screens/FrameIPCamera.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

// Room for the window manager's title bar and borders while the frame is not yet known.
constexpr int FrameBorder = 8;
constexpr int TitleBar = 30;

} // namespace

TFormIPCamera::TFormIPCamera(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint)
{
    // Not kept above every window: a tool window of the screen that made it, it stays above that
    // screen's window (the window manager keeps a window over the one it belongs to, which on X
    // it knows for tool windows only), and a window opened after it, the Map window with its
    // Save Location, comes over it. It shows without taking the keyboard from the screen.
    setAttribute(Qt::WA_ShowWithoutActivating);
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
    KeepOnScreen();
    CameraFrame = new TFrameIPCamera(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CameraFrame);
}

TFormIPCamera::~TFormIPCamera()
{
    cxPropertiesStore1->StoreToQuietly();
}

QScreen *TFormIPCamera::OwnerScreen() const
{
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (owner && owner->screen())
        return owner->screen();
    return QGuiApplication::primaryScreen();
}

QMargins TFormIPCamera::FrameMargins() const
{
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    if (isVisible() && frame != client)
        return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(), frame.bottom() - client.bottom());
    return QMargins(FrameBorder, TitleBar, FrameBorder, FrameBorder);
}

void TFormIPCamera::PlaceInCorner()
{
    const QScreen *monitor = OwnerScreen();
    if (!monitor)
        return;
    // The bottom right corner of the work area, the frame included; a window larger than the
    // work area is made to fit it.
    const QRect work = monitor->availableGeometry();
    const QMargins frame = FrameMargins();
    const QSize room(work.width() - frame.left() - frame.right(), work.height() - frame.top() - frame.bottom());
    if (width() > room.width() || height() > room.height())
        resize(qMin(width(), room.width()), qMin(height(), room.height()));
    setGeometry(QRect(QPoint(qMax(work.left() + frame.left(), work.right() - frame.right() - width() + 1),
                             qMax(work.top() + frame.top(), work.bottom() - frame.bottom() - height() + 1)),
                      size()));
}

void TFormIPCamera::KeepOnScreen()
{
    const QScreen *monitor = OwnerScreen();
    if (monitor && !monitor->availableGeometry().contains(geometry().marginsAdded(FrameMargins())))
        PlaceInCorner();
}

void TFormIPCamera::StayAboveOwner()
{
    QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (owner && owner->windowHandle() && windowHandle())
        windowHandle()->setTransientParent(owner->windowHandle());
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
    StayAboveOwner();
    // A place kept from another screen size or another monitor is not used: the window would
    // open out of reach, its Capture button and switch with it.
    KeepOnScreen();
    // The work area may change while it shows (another screen size, a monitor unplugged).
    QScreen *monitor = OwnerScreen();
    if (monitor != m_watchedScreen) {
        if (m_watchedScreen)
            disconnect(m_watchedScreen, nullptr, this, nullptr);
        m_watchedScreen = monitor;
        if (monitor)
            connect(monitor, &QScreen::availableGeometryChanged, this, &TFormIPCamera::KeepOnScreen);
    }
}

void TFormIPCamera::closeEvent(QCloseEvent *event)
{
    // Neither the keyboard nor the window manager closes it; its screen frees it.
    event->ignore();
}
