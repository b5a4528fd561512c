#include "Devices/Screens/FormTrafficSignal.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "Devices/Screens/FrameTrafficSignal.h"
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
    if (QFileInfo::exists(cxPropertiesStore1->storageName())) {
        cxPropertiesStore1->RestoreFrom();
        FPlaced = true;
    }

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

void TFormTrafficSignal::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TFormTrafficSignal::FormShow()
{
    // Without a saved place the window starts at the lower right of its screen, clear of the
    // navigation bar and the weight on the left and top of the weighing screen.
    if (!FPlaced) {
        FPlaced = true;
        if (const QScreen *screen = parentWidget() ? parentWidget()->screen() : this->screen()) {
            const QRect free = screen->availableGeometry();
            const QSize outer = frameGeometry().size();
            move(free.right() - outer.width() - 24, free.bottom() - outer.height() - 48);
        }
    }
    // With one monitor a window saved off its left or top edge would be out of reach; with
    // several the position may lie on another monitor.
    if (QGuiApplication::screens().size() != 1)
        return;
    QPoint position = pos();
    position.setX(qMax(0, position.x()));
    position.setY(qMax(0, position.y()));
    if (position != pos())
        move(position);
}
