#include "Helper/Services/DMSkinController.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTimer>

#include "Helper/Ui/DarkMode.h"
#include "Helper/Ui/SkinHelpers.h"
#include "Platform/Sys/Program/WindowMessages.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Platform/Ui/Core/SkinController.h"
#include "Platform/Ui/Core/Skins.h"
#include "Settings/Folders/DMFolderUtils.h"

TDMSkinController *DMSkinController = nullptr;

namespace {

const QString defaultSkin = QStringLiteral("WXICompact");

QString paletteForTheme()
{
    return DarkModeIsEnabled() ? QStringLiteral("Darkness") : QStringLiteral("Default");
}

} // namespace

TDMSkinController::TDMSkinController(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMSkinController"));
    dxSkinController1 = new Ui::SkinController(this);
    dxSkinController1->setObjectName(QStringLiteral("dxSkinController1"));
    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    ActionTouchMode = ActionList1->add(QStringLiteral("ActionTouchMode"), QStringLiteral("Touch mode"));
    ActionNativeStyle = ActionList1->add(QStringLiteral("ActionNativeStyle"), QStringLiteral("System style"));
    ActionTouchMode->setCheckable(true);
    ActionNativeStyle->setCheckable(true);
    // The callers keep the checked states: executing takes back the flip that Qt makes first.
    connect(ActionTouchMode, &QAction::triggered, this, [this](bool checked) {
        ActionTouchMode->setChecked(!checked);
        ActionTouchModeExecute();
    });
    connect(ActionNativeStyle, &QAction::triggered, this, [this](bool checked) {
        ActionNativeStyle->setChecked(!checked);
        ActionNativeStyleExecute();
    });

    cxPropertiesStore1 = new Ui::PropertiesStore(this);
    cxPropertiesStore1->setObjectName(QStringLiteral("cxPropertiesStore1"));
    cxPropertiesStore1->addProperties(dxSkinController1, {QStringLiteral("FormCorners"), QStringLiteral("NativeStyle"),
                                                          QStringLiteral("ScrollbarMode"), QStringLiteral("SkinName"),
                                                          QStringLiteral("SkinPaletteName"), QStringLiteral("TouchMode"),
                                                          QStringLiteral("UseSkins"), QStringLiteral("UseSkinsInPopupMenus")});
    {
        const TDMFolderUtils folders;
        cxPropertiesStore1->setStorageName(
            QDir(folders.GetDefaultSettingsFolder()).filePath(QStringLiteral("skin_controller.ini")));
    }
    if (!QFile::exists(StorageFileName())) {
        dxSkinController1->beginUpdate();
        SetSkinName(defaultSkin);
        SetSkinPaletteName(paletteForTheme());
        dxSkinController1->endUpdate();
    }
    cxPropertiesStore1->RestoreFrom();
    adjustDropDownButtons();
    ActionNativeStyle->setChecked(dxSkinController1->nativeStyle());
    ActionTouchMode->setChecked(dxSkinController1->touchMode());
    ActionTouchMode->setEnabled(!ActionNativeStyle->isChecked());
    qApp->installEventFilter(this);
}

TDMSkinController::~TDMSkinController()
{
    if (qApp)
        qApp->removeEventFilter(this);
    cxPropertiesStore1->StoreToQuietly();
    FSkinChangeWindows.clear();
    FSkinChangeActions.clear();
    if (DMSkinController == this)
        DMSkinController = nullptr;
}

QString TDMSkinController::StorageFileName() const
{
    return cxPropertiesStore1->storageName();
}

QString TDMSkinController::GetSkinName() const
{
    return dxSkinController1->skinName();
}

QString TDMSkinController::GetSkinPaletteName() const
{
    return dxSkinController1->skinPaletteName();
}

bool TDMSkinController::GetUseSkins() const
{
    return dxSkinController1->useSkins();
}

void TDMSkinController::SetSkinName(const QString &name)
{
    dxSkinController1->beginUpdate();
    if (dxSkinController1->nativeStyle())
        dxSkinController1->setNativeStyle(false);
    dxSkinController1->setSkinName(name);
    if (!dxSkinController1->useSkins())
        dxSkinController1->setUseSkins(true);
    dxSkinController1->setScrollbarMode(Ui::ScrollbarMode::Hybrid);
    dxSkinController1->endUpdate();
    FSkinPaletteNames.clear();
    if (Ui::Skin *skin = Ui::SkinLibrary::instance().find(name))
        FSkinPaletteNames = skin->paletteNames();
    adjustDropDownButtons();
    notify();
}

void TDMSkinController::SetSkinPaletteName(const QString &name)
{
    dxSkinController1->beginUpdate();
    dxSkinController1->setSkinPaletteName(name);
    dxSkinController1->endUpdate();
    notify();
}

void TDMSkinController::AddSkinChangeWindow(QObject *window)
{
    if (!window || FSkinChangeWindows.contains(window))
        return;
    FSkinChangeWindows.append(window);
}

void TDMSkinController::AddSkinChangeAction(QAction *action)
{
    if (!action || FSkinChangeActions.contains(action))
        return;
    FSkinChangeActions.append(action);
}

void TDMSkinController::RemoveSkinChangeWindow(QObject *window)
{
    if (window)
        FSkinChangeWindows.removeAll(window);
}

void TDMSkinController::RemoveSkinChangeAction(QAction *action)
{
    if (action)
        FSkinChangeActions.removeAll(action);
}

// The look chosen is stored as it is chosen, not only at a clean exit: a program killed or a
// computer that lost power comes back in it.
void TDMSkinController::notify()
{
    cxPropertiesStore1->StoreToQuietly();
    for (const QPointer<QObject> &window : std::as_const(FSkinChangeWindows))
        Sys::PostMessage(window, SkinMessages::WM_SKIN_CHANGED, 0, 0);
    const QList<QPointer<QAction>> actions = FSkinChangeActions;
    for (const QPointer<QAction> &action : actions) {
        if (action)
            action->trigger();
    }
}

void TDMSkinController::adjustDropDownButtons()
{
    const QMargins offsets(2, 0, 2, 0);
    SetSkinElementContentOffset(QStringLiteral("Common"), QStringLiteral("DropDownButtonRight"), offsets);
    SetSkinElementContentOffsetCompact(QStringLiteral("Common"), QStringLiteral("DropDownButtonRight"), offsets);
}

void TDMSkinController::ActionTouchModeExecute()
{
    dxSkinController1->setTouchMode(!dxSkinController1->touchMode());
    if (dxSkinController1->touchMode())
        dxSkinController1->setScrollbarMode(Ui::ScrollbarMode::Touch);
    else
        dxSkinController1->setScrollbarMode(dxSkinController1->useSkins() ? Ui::ScrollbarMode::Hybrid
                                                                           : Ui::ScrollbarMode::Default);
    cxPropertiesStore1->StoreToQuietly();
}

void TDMSkinController::ActionNativeStyleExecute()
{
    if (ActionNativeStyle->isChecked()) {
        dxSkinController1->beginUpdate();
        if (dxSkinController1->useSkins())
            dxSkinController1->setUseSkins(false);
        if (!dxSkinController1->nativeStyle())
            dxSkinController1->setNativeStyle(true);
        dxSkinController1->setScrollbarMode(ActionTouchMode->isChecked() ? Ui::ScrollbarMode::Touch
                                                                         : Ui::ScrollbarMode::Default);
        dxSkinController1->setFormCorners(0);
        dxSkinController1->endUpdate();
        notify();
    } else {
        SetSkinName(dxSkinController1->skinName());
    }
    ActionTouchMode->setEnabled(!ActionNativeStyle->isChecked());
}

void TDMSkinController::ApplicationEvents1SettingChange(const QString &section)
{
    if (section != QLatin1String("ImmersiveColorSet") || !dxSkinController1->useSkins())
        return;
    dxSkinController1->beginUpdate();
    if (dxSkinController1->skinName() != QLatin1String("WXI"))
        SetSkinName(QStringLiteral("WXI"));
    const QString palette = paletteForTheme();
    if (dxSkinController1->skinPaletteName() != palette)
        SetSkinPaletteName(palette);
    dxSkinController1->endUpdate();
}

bool TDMSkinController::eventFilter(QObject *watched, QEvent *event)
{
    // The desktop's theme changed: the platform theme announces it to every window, so the
    // announcement is taken once, after the current event.
    if (event->type() == QEvent::ThemeChange && !FThemeChangePending) {
        FThemeChangePending = true;
        QTimer::singleShot(0, this, [this] {
            FThemeChangePending = false;
            ApplicationEvents1SettingChange(QStringLiteral("ImmersiveColorSet"));
        });
    }
    return QObject::eventFilter(watched, event);
}
