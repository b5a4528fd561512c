// The record editor's layout: the saved layout and UI files, the view toggles and the layout actions.
#include "MasterData/Editors/Base/FrameEditor.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include "Helper/Ui/LayoutControlHelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Settings/Store/AppSettings.h"

// Looks at what is inside the group, not at the group's own visibility: a hidden group with
// visible items still gives true, which lets the view actions show it again. A visible subgroup
// counts only when it holds a visible item itself, at whatever depth.
bool GroupHasVisibleItem(const Ui::LayoutGroup *group)
{
    for (const Ui::LayoutItemBase *item : group->items()) {
        if (!item->isVisible())
            continue;
        if (!item->isGroup() || GroupHasVisibleItem(static_cast<const Ui::LayoutGroup *>(item)))
            return true;
    }
    return false;
}

// The name is taken relative to FSettingsFolder, and the layout is restored at once, so the folder
// must be set and the layout items made before the call. An empty name means that no file is read
// or written.
void TFrameEditor::SetLayoutFileName(const QString &name)
{
    FLayoutFileName = name.isEmpty() ? QString() : QDir(FSettingsFolder).filePath(name);
    RestoreLayout();
}

void TFrameEditor::SetUIFileName(const QString &name)
{
    FUIFileName = name.isEmpty() ? QString() : QDir(FSettingsFolder).filePath(name);
    // The store needs its name before RestoreUI reads from it.
    cxPropertiesStore1->setStorageName(FUIFileName);
    RestoreUI();
}

void TFrameEditor::RestoreLayout()
{
    const bool hasItems = !dxLayoutControl1->absoluteItems().isEmpty();
    ActionLayoutCustomize->setEnabled(hasItems);
    ActionLayoutReset->setEnabled(hasItems);
    if (!FLayoutFileName.isEmpty() && QFile::exists(FLayoutFileName)) {
        dxLayoutControl1->loadFromIniFile(FLayoutFileName);
        // SaveLayout takes an undo history as the sign that the user changed something, so loading
        // the file must not leave one behind.
        dxLayoutControl1->clearUndoHistory();
    }
    // Reset brings back the layout the editor opened with, the saved one included.
    FLayoutStream = dxLayoutControl1->saveLayout();
}

void TFrameEditor::RestoreUI()
{
    if (FUIFileName.isEmpty())
        return;
    if (QFile::exists(FUIFileName))
        cxPropertiesStore1->RestoreFrom();
    // Done whether or not a file was there, and after the restore, so that at 96 dpi the main
    // window's font has the last word.
    takeMainWindowFont();
}

void TFrameEditor::SaveLayout()
{
    // Nothing is written without a file name, without items or without a change to undo. Clearing
    // the history below makes a second save with no change in between do nothing.
    if (FLayoutFileName.isEmpty() || dxLayoutControl1->absoluteItems().isEmpty() || !dxLayoutControl1->canUndo())
        return;
    QDir().mkpath(FSettingsFolder);
    dxLayoutControl1->saveToIniFile(FLayoutFileName);
    dxLayoutControl1->clearUndoHistory();
}

// The host is the parent when that is a window of its own, else the main form; without either the
// primary screen decides. The value is rounded, so 95.9 counts as 96, while 120 (a scale of 125 %)
// does not.
bool TFrameEditor::HostHas96Dpi() const
{
    QWidget *parent = parentWidget();
    const QWidget *host = parent && parent->isWindow() ? parent : Ui::MainForm();
    const QScreen *screen = host ? host->screen() : QGuiApplication::primaryScreen();
    return screen && qRound(screen->logicalDotsPerInch()) == 96;
}

void TFrameEditor::takeMainWindowFont()
{
    if (HostHas96Dpi() && Ui::MainForm())
        setFont(Ui::MainForm()->font());
}

// The hint tells what the next click does, so it must be set after the checked state has settled:
// a checked action with the text "Grid" reads "Hide Grid".
void TFrameEditor::SetViewActionHint(QAction *action)
{
    const QString what = action->text();
    action->setToolTip((action->isChecked() ? QStringLiteral("Hide ") : QStringLiteral("Show ")) + what);
}

void TFrameEditor::ShowGroupsFromActions()
{
    // An action that is itself hidden counts as off, even when it is checked.
    const auto shown = [](const QAction *view) { return view->isChecked() && view->isVisible(); };
    dxLayoutControl1GroupEditControls->setVisible(shown(ActionLayoutVisibleEditControls));
    dxLayoutControl1GroupInspector->setVisible(shown(ActionLayoutVisibleInspector));
    dxLayoutControl1GroupGrid->setVisible(shown(ActionLayoutVisibleGrid));
    const bool inspector = dxLayoutControl1GroupInspector->isVisible();
    const bool grid = dxLayoutControl1GroupGrid->isVisible();
    // This group holds the inspector and the grid, so it shows as long as one of them does. It is
    // worked out after both have been set.
    dxLayoutControl1GroupGridControls->setVisible(inspector || grid);
    dxLayoutControl1SplitterItemGridControls->setVisible(false);
}

void TFrameEditor::ActionLayoutVisibleEditControlsExecute()
{
    // The action toggled itself; a group with nothing to show keeps the state it had.
    if (!GroupHasVisibleItem(dxLayoutControl1GroupEditControls)) {
        // setChecked does not emit triggered, so flipping the state back does not run the action a
        // second time.
        ActionLayoutVisibleEditControls->setChecked(!ActionLayoutVisibleEditControls->isChecked());
        return;
    }
    SetViewActionHint(ActionLayoutVisibleEditControls);
    dxLayoutControl1GroupEditControls->setVisible(ActionLayoutVisibleEditControls->isChecked());
}

void TFrameEditor::ActionLayoutVisibleInspectorExecute()
{
    if (GroupHasVisibleItem(dxLayoutControl1GroupInspector)) {
        SetViewActionHint(ActionLayoutVisibleInspector);
        dxLayoutControl1GroupInspector->setVisible(ActionLayoutVisibleInspector->isChecked());
    } else {
        ActionLayoutVisibleInspector->setChecked(!ActionLayoutVisibleInspector->isChecked());
    }
    // Worked out in both branches from the groups themselves, not from the actions, so the holder
    // goes only when inspector and grid are both hidden.
    dxLayoutControl1GroupGridControls->setVisible(dxLayoutControl1GroupInspector->isVisible() || dxLayoutControl1GroupGrid->isVisible());
}

void TFrameEditor::ActionLayoutVisibleGridExecute()
{
    if (GroupHasVisibleItem(dxLayoutControl1GroupGrid)) {
        SetViewActionHint(ActionLayoutVisibleGrid);
        dxLayoutControl1GroupGrid->setVisible(ActionLayoutVisibleGrid->isChecked());
    } else {
        ActionLayoutVisibleGrid->setChecked(!ActionLayoutVisibleGrid->isChecked());
    }
    dxLayoutControl1GroupGridControls->setVisible(dxLayoutControl1GroupInspector->isVisible() || dxLayoutControl1GroupGrid->isVisible());
}

void TFrameEditor::ActionLayoutSaveExecute()
{
    SaveLayout();
}

void TFrameEditor::ActionLayoutCustomizeExecute()
{
    dxLayoutControl1->setCustomization(true);
    // The font can be set only once customization is on, and only if there is a form to take it.
    if (HostHas96Dpi() && Ui::MainForm() && dxLayoutControl1->customizationForm())
        dxLayoutControl1->customizationForm()->setFont(Ui::MainForm()->font());
}

void TFrameEditor::ActionLayoutAllowCustomizationExecute()
{
    const bool allowed = ActionLayoutAllowCustomization->isChecked();
    for (QAction *action : {ActionLayoutOpen, ActionLayoutSave, ActionLayoutSaveAs, ActionLayoutCustomize, ActionLayoutReset,
                            ActionFontChoose})
        action->setEnabled(allowed);
    // The choice is stored at once with the application's settings, not with this editor's layout
    // file.
    TAppSettings settings;
    settings.SetLayoutAllowCustomization(allowed);
    settings.Save();
}

void TFrameEditor::dxLayoutControl1Customization()
{
    // Saves when customization has ended, not when it begins; SaveLayout itself drops out if
    // nothing was changed.
    if (!dxLayoutControl1->isCustomization())
        SaveLayout();
}

// Goes back to the layout kept by RestoreLayout and deletes the saved file, so an editor opened
// later finds none to load. Whatever that layout held, the inspector ends hidden, while the edit
// controls and the grid end shown if they have anything to show.
void TFrameEditor::ActionLayoutResetExecute()
{
    const QSize navigatorSize = cxDBNavigatorFrameEditor->size();
    if (!FLayoutFileName.isEmpty())
        QFile::remove(FLayoutFileName);
    // Holds the layout back until endUpdate below, so the steps between appear as one change; a
    // return added in between would have to call endUpdate too.
    dxLayoutControl1->beginUpdate();
    dxLayoutControl1->loadLayout(FLayoutStream);
    dxLayoutControl1->clearUndoHistory();
    HideLayoutGroupBorders(dxLayoutControl1);
    for (Ui::LayoutGroup *group : {dxLayoutControl1GroupEditControls, dxLayoutControl1GroupGridControls,
                                   dxLayoutControl1GroupInspector, dxLayoutControl1GroupGrid})
        group->setShowBorder(false);
    dxLayoutControl1GroupInspector->setVisible(false);
    ActionLayoutVisibleInspector->setChecked(false);
    SetViewActionHint(ActionLayoutVisibleInspector);
    // The inspector has just been hidden, so the grid alone decides here; the grid action's
    // trigger below works it out again.
    dxLayoutControl1GroupGridControls->setVisible(dxLayoutControl1GroupGrid->isVisible());
    // Unchecked and executed, the two toggle back to shown.
    ActionLayoutVisibleEditControls->setChecked(false);
    // The trigger checks the action and runs its handler, which shows the group and sets the hint.
    // For a group with nothing visible the handler unchecks it again.
    ActionLayoutVisibleEditControls->trigger();
    ActionLayoutVisibleGrid->setChecked(false);
    ActionLayoutVisibleGrid->trigger();
    takeMainWindowFont();
    if (dxLayoutControl1GroupEditControls->isTabbed())
        dxLayoutControl1GroupEditControls->setItemIndex(0);
    dxLayoutControl1->endUpdate();
    // Set back after endUpdate, once the layout work that could have changed the navigator's size
    // is released.
    cxDBNavigatorFrameEditor->resize(navigatorSize);
}
