#include "Devices/Screens/FormTrafficSignal.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QVBoxLayout>

#include "Devices/Screens/FrameTrafficSignal.h"
#include "Platform/Ui/Core/OwnWindowPlacement.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

const QSize defaultClientSize(112, 228);

// A tool window on top of the others, with the minimise and maximise buttons and no close one.
constexpr Qt::WindowFlags trafficSignalFlags = Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;

} // namespace

TFormTrafficSignal::TFormTrafficSignal(QWidget *owner) : QWidget(owner, trafficSignalFlags)
{
    setObjectName(QStringLiteral("FormTrafficSignal"));
    setWindowTitle(QStringLiteral("Traffic Signal"));
    resize(defaultClientSize);

    cxPropertiesStore1 = new Ui::PropertiesStore(this);
    cxPropertiesStore1->setObjectName(QStringLiteral("cxPropertiesStore1"));
    {
        const TDMFolderUtils folders;
        cxPropertiesStore1->setStorageName(QDir(folders.GetSettingsFolder()).filePath(objectName() + QStringLiteral("_settings.ini")));
    }
    cxPropertiesStore1->addWindowBounds(this);
    // Without a place of its own the window starts at the lower right of its owner's screen,
    // clear of the navigation bar and the weight on the left and top of the weighing screen.
    Placement = new Ui::OwnWindowPlacement(this, Ui::DefaultPlace::BottomRightCorner);
    Placement->SetCornerInset(QSize(24, 48));
    // Its minimise hides it alone, not the program with it; its screen shows it again.
    Placement->SetMinimisedAlone();
    if (QFileInfo::exists(cxPropertiesStore1->storageName()))
        cxPropertiesStore1->RestoreFrom();

    FFrame = new TFrameTrafficSignal(nullptr);
    FFrame->setParent(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FFrame);
}

TFormTrafficSignal::~TFormTrafficSignal()
{
    cxPropertiesStore1->StoreToQuietly();
    delete FFrame;
    FFrame = nullptr;
}

void TFormTrafficSignal::OpenDevice(const QString &address)
{
    FFrame->OpenDevice(address);
}

void TFormTrafficSignal::closeEvent(QCloseEvent *event)
{
    // The window goes only with the screen that made it.
    event->ignore();
}
