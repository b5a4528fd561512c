#include "Cameras/Screens/FormIPCamera.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "Cameras/Screens/FrameIPCamera.h"
#include "Platform/Ui/Core/OwnWindowPlacement.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Settings/Folders/DMFolderUtils.h"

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
    // Without a place of its own it opens in the corner of its owner's screen, clear of the
    // screen's navigation bar and weight; a place kept from another screen size or another
    // monitor is not used, for the window would open out of reach, its Capture button and switch
    // with it.
    Placement = new Ui::OwnWindowPlacement(this, Ui::DefaultPlace::BottomRightCorner);
    // Its minimise hides it alone, not the program with it; its screen shows it again.
    Placement->SetMinimisedAlone();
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

void TFormIPCamera::SetScaleName(const QString &name)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    CameraFrame->SetScaleName(name);
    CameraFrame->ActionCamerasRefresh->trigger();
    CameraFrame->ActionCameraAllOnIfEnabled->trigger();
    ShowEveryView();
}

void TFormIPCamera::ShowEveryView()
{
    Ui::LayoutControl *views = CameraFrame->dxLayoutControl1;
    views->rebuildIfPending();
    const QWidget *content = views->widget();
    if (!content)
        return;
    // The views in one line, as wide as they ask; a larger size the site gave the window stays.
    const int frame = 2 * views->frameWidth();
    const QSize wanted = size().expandedTo(content->sizeHint() + QSize(frame, frame));
    if (wanted == size())
        return;
    resize(wanted);
    // Grown at its place it may reach past the screen's edge: no larger than the work area, and
    // back in its corner where it no longer lies whole on the screen.
    if (isVisible())
        Placement->KeepOnScreen();
}

void TFormIPCamera::CaptureImages(int operation, int num, int den)
{
    CameraFrame->CaptureImages(operation, num, den);
    Images = CameraFrame->Images;
}

void TFormIPCamera::closeEvent(QCloseEvent *event)
{
    // Neither the keyboard nor the window manager closes it; its screen frees it.
    event->ignore();
}
