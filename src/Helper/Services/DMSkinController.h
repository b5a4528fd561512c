#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include "Platform/Sys/Program/WindowMessages.h"

#include <QAction>

namespace Ui {
class ActionList;
class PropertiesStore;
class SkinController;
}

// The one skin controller of the run: chooses the skin and its palette, switches touch mode and
// the desktop's own style, follows the desktop's light or dark theme, keeps these choices in
// "skin_controller.ini" of the data folder's Settings folder, and tells the registered windows
// (the posted WM_APP + 900) and then the registered actions (executed at once) after every change.
// Owners register after construction and unregister before they go.
namespace SkinMessages {
constexpr quint32 WM_SKIN_CHANGED = Sys::WM_APP + 900;
} // namespace SkinMessages

class TDMSkinController : public QObject {
    Q_OBJECT
public:
    explicit TDMSkinController(QObject *owner = nullptr);
    ~TDMSkinController() override;

    QString GetSkinName() const;
    QString GetSkinPaletteName() const;
    bool GetUseSkins() const;
    // The palettes of the skin chosen last; empty after a start that restored the skin from the
    // file, until the next choice.
    const QStringList &GetSkinPaletteNames() const { return FSkinPaletteNames; }
    void SetSkinName(const QString &name);
    void SetSkinPaletteName(const QString &name);

    void AddSkinChangeWindow(QObject *window);
    void AddSkinChangeControl(QObject *control) { AddSkinChangeWindow(control); }
    void AddSkinChangeAction(QAction *action);
    void RemoveSkinChangeWindow(QObject *window);
    void RemoveSkinChangeAction(QAction *action);

    QString StorageFileName() const;

    // The skin (colours and look) of every window.
    Ui::SkinController *dxSkinController1;
    // The module's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1;
    QAction *ActionTouchMode;
    QAction *ActionNativeStyle;
    // Which of the module's properties are kept in its settings file between runs.
    Ui::PropertiesStore *cxPropertiesStore1;

public slots:
    void ActionTouchModeExecute();
    void ActionNativeStyleExecute();
    // The desktop announced a change of its settings; only "ImmersiveColorSet" (the colour
    // theme) is followed, and only while skins are on.
    void ApplicationEvents1SettingChange(const QString &section);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void adjustDropDownButtons();
    void notify();
    bool FThemeChangePending = false;

    QStringList FSkinPaletteNames;
    QList<QPointer<QObject>> FSkinChangeWindows;
    QList<QPointer<QAction>> FSkinChangeActions;
};

extern TDMSkinController *DMSkinController;
