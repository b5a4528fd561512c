/*
 * Builds a frame around one layout control and keeps the user's arrangement of it and the stored
 * dialog properties in two ini files named after the frame. The constructor makes the control,
 * actions, menu and file names; AfterConstruction must follow once the control holds its designed
 * content, because it records that design before loading the saved one. The recorded design is
 * then the yardstick for saving and the target of a full reset. BeforeDestruction writes both
 * files back, and the checkable customization action decides whether a layout may be written at
 * all.
 */
#include "Shell/FrameLayout.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScreen>
#include <QVBoxLayout>

#include "Helper/Ui/FormHelpers.h"
#include "Helper/Ui/LayoutControlHelpers.h"
#include "Helper/Ui/MenuImages.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Dialogs/FontDialog.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Settings/Store/AppSettings.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

// QFont reports -1 as the point size of a font set in pixels, hence the conversion: the 12 pixel
// dialog font gives 12 * 72 / 96 = 9 points. The floor of 1 keeps the result acceptable to
// setPointSize.
int pointSizeOf(const QFont &font)
{
    if (font.pointSize() > 0)
        return font.pointSize();
    // A font given in pixels, at the 96 dots per inch that the designs assume.
    return qMax(1, qRound(font.pixelSize() * 72.0 / 96.0));
}

// The digest only tells SaveLayout whether two layouts have the same bytes.
QByteArray md5Hex(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

} // namespace

TFrameLayout::TFrameLayout(QWidget *owner, const QString &name) : QFrame(owner)
{
    setObjectName(name);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    dxLayoutControlFrameLayout = new Ui::LayoutControl(this);
    dxLayoutControlFrameLayout->setObjectName(QStringLiteral("dxLayoutControlFrameLayout"));
    dxLayoutControlFrameLayoutGroup_Root = dxLayoutControlFrameLayout->root();
    dxLayoutControlFrameLayoutGroup_Root->setObjectName(QStringLiteral("dxLayoutControlFrameLayoutGroup_Root"));
    layout->addWidget(dxLayoutControlFrameLayout);
    connect(dxLayoutControlFrameLayout, &Ui::LayoutControl::customization, this,
            [this] { dxLayoutControlFrameLayoutCustomization(dxLayoutControlFrameLayout); });

    QFont dialogFont(QStringLiteral("Segoe UI"));
    dialogFont.setPixelSize(12);
    FontDialog1 = new Ui::FontDialog(QStringLiteral("FontDialog1"), dialogFont, this);
    dxOpenFileDialogLayout = new Ui::FileDialog(Ui::FileDialog::Mode::Open, QStringLiteral("dxOpenFileDialogLayout"), this);
    dxSaveFileDialogLayout = new Ui::FileDialog(Ui::FileDialog::Mode::Save, QStringLiteral("dxSaveFileDialogLayout"), this);
    dxOpenFileDialogLayout->setTitle(QStringLiteral("Open Screen Layout"));
    dxSaveFileDialogLayout->setTitle(QStringLiteral("Save Screen Layout As"));
    cxPropertiesStoreFrameLayout = new Ui::PropertiesStore(this);
    cxPropertiesStoreFrameLayout->setObjectName(QStringLiteral("cxPropertiesStoreFrameLayout"));
    cxPropertiesStoreFrameLayout->addProperties(dxOpenFileDialogLayout, {QStringLiteral("DefaultExt"), QStringLiteral("FileName"),
                                                                          QStringLiteral("Filter"), QStringLiteral("FilterIndex"),
                                                                          QStringLiteral("InitialDir"), QStringLiteral("Name")});
    // The menu takes the action pointers, so the actions must exist before it is built.
    createActions();
    createPopupMenu();

    ActionListFrameLayout->setImages(MenuImages ? MenuImages->cxImageListFrameEditorNavBar : nullptr);
    const TDMFolderUtils folderUtils;
    // The folder comes first because both file name setters join their name to it at the moment
    // they are called. A frame named X reads X_layout.ini and X_ui.ini in a subfolder X of the
    // layout folder. SetUIFileName also loads the stored properties at once, so the properties
    // store must already be made.
    SetLayoutFolder(QDir(folderUtils.GetLayoutFolder()).filePath(name));
    SetLayoutFileName(name + QStringLiteral("_layout.ini"));
    SetUIFileName(name + QStringLiteral("_ui.ini"));
    {
        TAppSettings settings;
        ActionLayoutAllowCustomization->setChecked(settings.LayoutAllowCustomization);
    }
    // setChecked does not emit triggered, the signal this handler is connected to, so it is called
    // directly to bring the other actions in line with the stored setting.
    ActionLayoutAllowCustomizationExecute();
}

TFrameLayout::~TFrameLayout()
{
    // The flag keeps the files from being written a second time when BeforeDestruction has already
    // run.
    if (!FBeforeDestructionDone)
        TFrameLayout::BeforeDestruction();
}

void TFrameLayout::createActions()
{
    ActionListFrameLayout = new Ui::ActionList(QStringLiteral("ActionListFrameLayout"), this);
    ActionListUser = new Ui::ActionList(QStringLiteral("ActionListUser"), this);
    Ui::ActionList *list = ActionListFrameLayout;
    ActionLayoutOpen = list->add(QStringLiteral("ActionLayoutOpen"), QStringLiteral("Open..."), {}, 42);
    ActionLayoutSave = list->add(QStringLiteral("ActionLayoutSave"), QStringLiteral("Save"), {}, 6);
    ActionLayoutSaveAs = list->add(QStringLiteral("ActionLayoutSaveAs"), QStringLiteral("Save As..."), {}, 7);
    ActionLayoutCustomize = list->add(QStringLiteral("ActionLayoutCustomize"), QStringLiteral("Customize..."), {}, 20);
    ActionLayoutAllowCustomization = list->add(QStringLiteral("ActionLayoutAllowCustomization"), QStringLiteral("Allow Customization"));
    ActionLayoutAllowCustomization->setCheckable(true);
    ActionLayoutReset = list->add(QStringLiteral("ActionLayoutReset"), QStringLiteral("Reset"), {}, 21);
    ActionFontChoose = list->add(QStringLiteral("ActionFontChoose"), QStringLiteral("Font..."), {}, 17);
    ActionZoomIn = list->add(QStringLiteral("ActionZoomIn"), QStringLiteral("Zoom In"), {}, 12,
                             QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus)));
    ActionZoomOut = list->add(QStringLiteral("ActionZoomOut"), QStringLiteral("Zoom Out"), {}, 13,
                              QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus)));
    ActionZoomReset = list->add(QStringLiteral("ActionZoomReset"), QStringLiteral("Zoom 100%"), {}, 14,
                                QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_0)));
    ActionFilePrint = list->add(QStringLiteral("ActionFilePrint"), QStringLiteral("Print..."), QStringLiteral("Print"), 3,
                                QKeySequence(QStringLiteral("Ctrl+P")));
    ActionFileClose = list->add(QStringLiteral("ActionFileClose"), QStringLiteral("OK"), QStringLiteral(" "));
    // These start disabled; the constructor's call of the customization handler, and later
    // RestoreLayout, decide which become available.
    for (QAction *action : {ActionLayoutOpen, ActionLayoutSave, ActionLayoutSaveAs, ActionLayoutCustomize, ActionLayoutReset})
        action->setEnabled(false);
    // A shortcut works only for an action that belongs to a widget, so each one is added to the
    // frame too. The context limits it to focus inside this frame, which keeps Ctrl+P of two
    // frames in one window from clashing.
    for (QAction *action : list->actions()) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }
    Ui::ConnectShowingErrors(ActionLayoutOpen, this, &TFrameLayout::ActionLayoutOpenExecute);
    Ui::ConnectShowingErrors(ActionLayoutSave, this, &TFrameLayout::ActionLayoutSaveExecute);
    Ui::ConnectShowingErrors(ActionLayoutSaveAs, this, &TFrameLayout::ActionLayoutSaveAsExecute);
    connect(ActionLayoutCustomize, &QAction::triggered, this, &TFrameLayout::ActionLayoutCustomizeExecute);
    connect(ActionLayoutAllowCustomization, &QAction::triggered, this, &TFrameLayout::ActionLayoutAllowCustomizationExecute);
    Ui::ConnectShowingErrors(ActionLayoutReset, this, &TFrameLayout::ActionLayoutResetExecute);
    connect(ActionFontChoose, &QAction::triggered, this, &TFrameLayout::ActionFontChooseExecute);
    connect(ActionZoomIn, &QAction::triggered, this, &TFrameLayout::ActionZoomInExecute);
    connect(ActionZoomOut, &QAction::triggered, this, &TFrameLayout::ActionZoomOutExecute);
    connect(ActionZoomReset, &QAction::triggered, this, &TFrameLayout::ActionZoomResetExecute);
    Ui::ConnectShowingErrors(ActionFileClose, this, &TFrameLayout::ActionFileCloseExecute);
}

void TFrameLayout::createPopupMenu()
{
    PopupMenuFrameLayout = new QMenu(this);
    PopupMenuFrameLayout->setObjectName(QStringLiteral("PopupMenuFrameLayout"));
    PopupMenuFrameLayout->addActions({ActionLayoutOpen, ActionLayoutSave, ActionLayoutSaveAs, ActionLayoutReset});
    PopupMenuFrameLayout->addSeparator();
    PopupMenuFrameLayout->addActions({ActionLayoutCustomize, ActionLayoutAllowCustomization});
    PopupMenuFrameLayout->addSeparator();
    PopupMenuFrameLayout->addAction(ActionFontChoose);
    PopupMenuFrameLayout->addSeparator();
    PopupMenuFrameLayout->addAction(ActionFilePrint);
    // With this policy the control emits a signal in place of handling the menu itself. The
    // position arrives in the control's own coordinates and has to be mapped to the screen for
    // popup.
    dxLayoutControlFrameLayout->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dxLayoutControlFrameLayout, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &position) { PopupMenuFrameLayout->popup(dxLayoutControlFrameLayout->mapToGlobal(position)); });
}

// The design is captured before RestoreLayout; the other way round a saved customization would
// pass for the design, and a reset would return to it. A filled FDesignedLayout also tells
// BeforeDestruction that construction got this far.
void TFrameLayout::AfterConstruction()
{
    FDesignedLayout = dxLayoutControlFrameLayout->saveLayout();
    RestoreLayout();
    RestoreUI();
}

void TFrameLayout::BeforeDestruction()
{
    FBeforeDestructionDone = true;
    // On its way out the page is laid out no more: it may be going with its window (the main
    // window deleted over it), whose half torn-down tree takes no new widgets.
    dxLayoutControlFrameLayout->closeForGood();
    // A frame whose construction failed never restored its layout and settings: it holds the
    // designed ones, or half of them, which written back would replace what the site customised.
    if (FDesignedLayout.isEmpty())
        return;
    if (!FUIFileName.isEmpty())
        cxPropertiesStoreFrameLayout->StoreToQuietly();
    // The destructor can be the caller, and an exception leaving a destructor ends the program, so
    // a failed save is only logged.
    if (ActionLayoutAllowCustomization->isChecked()) {
        try {
            SaveLayout();
        } catch (const std::exception &error) {
            qWarning("%s", error.what());
        }
    }
}

// mkdir makes just the last level of the path, so the parent folder must exist. If it fails, the
// frame falls back to the common layout folder. File names set earlier keep their old path.
void TFrameLayout::SetLayoutFolder(const QString &folder)
{
    FLayoutFolder = folder;
    if (!QDir(folder).exists() && !QDir().mkdir(folder))
        FLayoutFolder = TDMFolderUtils().GetLayoutFolder();
}

// An empty name switches layout files off: RestoreLayout, SaveLayout and the reset all test for
// it.
void TFrameLayout::SetLayoutFileName(const QString &name)
{
    FLayoutFileName = name.isEmpty() ? QString() : QDir(FLayoutFolder).filePath(name);
}

// Unlike the layout name, a new name here is loaded from straight away. An empty one means nothing
// is restored now or stored at destruction.
void TFrameLayout::SetUIFileName(const QString &name)
{
    FUIFileName = name.isEmpty() ? QString() : QDir(FLayoutFolder).filePath(name);
    cxPropertiesStoreFrameLayout->setStorageName(FUIFileName);
    RestoreUI();
}

void TFrameLayout::RestoreLayout()
{
    HideLayoutGroupBorders(dxLayoutControlFrameLayout);
    if (!FLayoutFileName.isEmpty() && QFile::exists(FLayoutFileName)) {
        dxLayoutControlFrameLayout->loadFromIniFile(FLayoutFileName);
        // The file keeps the borders as they were when it was written.
        HideLayoutGroupBorders(dxLayoutControlFrameLayout);
    }
    updateCustomizationActions();
}

// Permission alone is not enough: a control without absolute items leaves both actions disabled
// even when customization is allowed.
void TFrameLayout::updateCustomizationActions()
{
    const bool customizable = ActionLayoutAllowCustomization->isChecked() &&
                              !dxLayoutControlFrameLayout->absoluteItems().isEmpty();
    ActionLayoutCustomize->setEnabled(customizable);
    ActionLayoutReset->setEnabled(customizable);
}

void TFrameLayout::RestoreUI()
{
    if (FUIFileName.isEmpty())
        return;
    if (QFile::exists(FUIFileName))
        cxPropertiesStoreFrameLayout->RestoreFrom();
    // The main form's font is taken over whether or not the file exists, but only at 96 dots per
    // inch.
    if (hostHas96Dpi() && Ui::MainForm())
        setFont(Ui::MainForm()->font());
}

void TFrameLayout::SaveLayout()
{
    if (!ActionLayoutAllowCustomization->isChecked() || FLayoutFileName.isEmpty())
        return;
    const QByteArray current = dxLayoutControlFrameLayout->saveLayout();
    // A layout identical to the design is not written.
    if (md5Hex(FDesignedLayout) == md5Hex(current))
        return;
    dxLayoutControlFrameLayout->saveToIniFile(FLayoutFileName);
    // With the history empty, closing the customization does not ask again about changes already
    // saved, and the next reset goes back to the design instead of undoing.
    dxLayoutControlFrameLayout->clearUndoHistory();
}

// Only a direct parent that is itself a window counts as host; a frame embedded in a page gets the
// main form. The result may be null, which hostHas96Dpi answers with false.
QWidget *TFrameLayout::hostForm() const
{
    QWidget *parent = parentWidget();
    return parent && parent->isWindow() ? parent : Ui::MainForm();
}

bool TFrameLayout::hostHas96Dpi() const
{
    const QWidget *host = hostForm();
    const QScreen *screen = host ? host->screen() : nullptr;
    return screen && qRound(screen->logicalDotsPerInch()) == 96;
}

// Changing a copy of the current font keeps its family and style. The size must be above zero.
void TFrameLayout::setFramePointSize(int points)
{
    QFont changed = font();
    changed.setPointSize(points);
    setFont(changed);
}

void TFrameLayout::ActionLayoutOpenExecute() {}

void TFrameLayout::ActionLayoutSaveExecute()
{
    SaveLayout();
}

void TFrameLayout::ActionLayoutSaveAsExecute() {}

void TFrameLayout::ActionLayoutCustomizeExecute()
{
    dxLayoutControlFrameLayout->setCustomization(true);
    // The form is asked for only after customization is switched on, and it may still be null.
    if (hostHas96Dpi() && dxLayoutControlFrameLayout->customizationForm())
        dxLayoutControlFrameLayout->customizationForm()->setFont(QApplication::font());
}

// Each call also saves the choice to the application settings, the constructor's call included.
// Zoom, print and OK do not depend on it.
void TFrameLayout::ActionLayoutAllowCustomizationExecute()
{
    const bool allowed = ActionLayoutAllowCustomization->isChecked();
    TAppSettings settings;
    settings.SetLayoutAllowCustomization(allowed);
    settings.Save();
    for (QAction *action : {ActionLayoutOpen, ActionLayoutSave, ActionLayoutSaveAs, ActionLayoutCustomize,
                            ActionLayoutReset, ActionFontChoose})
        action->setEnabled(allowed);
}

void TFrameLayout::dxLayoutControlFrameLayoutCustomization(QObject *sender)
{
    // The signal can arrive while customization is still on, so the question waits until it is
    // off, and it is skipped when there is nothing to undo. Answering No keeps the history, so a
    // reset can still take the changes back.
    auto *control = qobject_cast<Ui::LayoutControl *>(sender);
    if (!control || control->isCustomization() || !dxLayoutControlFrameLayout->canUndo())
        return;
    if (Ui::MessageDlg(QStringLiteral("Would you like to save the new layout?"), Ui::MsgDlgType::Confirmation,
                       Ui::mbYes | Ui::mbNo) == Ui::mrYes) {
        ActionLayoutSave->trigger();
        HideLayoutGroupBorders(control);
    }
}

// Works in two stages. After two unsaved moves, the first reset undoes both and leaves the file
// alone; a second one finds no history, deletes the file and loads the design.
void TFrameLayout::ActionLayoutResetExecute()
{
    Ui::LayoutControl *control = dxLayoutControlFrameLayout;
    if (control->canUndo()) {
        control->beginUpdate();
        while (control->canUndo())
            control->undo();
        control->clearUndoHistory();
        control->endUpdate();
    } else {
        if (!FLayoutFileName.isEmpty() && QFile::exists(FLayoutFileName))
            QFile::remove(FLayoutFileName);
        control->beginUpdate();
        control->loadLayout(FDesignedLayout);
        if (GetScaleFactorForWindow(Ui::MainForm()) == 100)
            setFont(QApplication::font());
        control->endUpdate();
    }
    // The design was recorded before RestoreLayout hid the group borders, so loading it can bring
    // them back.
    HideLayoutGroupBorders(control);
}

void TFrameLayout::ActionFontChooseExecute()
{
    Ui::FontDialog dialog(QString(), font(), nullptr);
    if (!dialog.execute(this))
        return;
    // The update bracket groups the relayout that the font change causes.
    dxLayoutControlFrameLayout->beginUpdate();
    setFont(dialog.font());
    dxLayoutControlFrameLayout->endUpdate();
    if (hostHas96Dpi())
        FontDialog1->setFont(dialog.font());
}

void TFrameLayout::ActionZoomInExecute()
{
    dxLayoutControlFrameLayout->beginUpdate();
    // A 12 pixel font counts as 9 points and becomes 10; from then on the font is held in points.
    setFramePointSize(pointSizeOf(font()) + 1);
    dxLayoutControlFrameLayout->endUpdate();
}

void TFrameLayout::ActionZoomOutExecute()
{
    dxLayoutControlFrameLayout->beginUpdate();
    const int size = pointSizeOf(font());
    // Size 2 still shrinks to 1, but 1 stays, since a point size of zero is not valid.
    if (size >= 2)
        setFramePointSize(size - 1);
    dxLayoutControlFrameLayout->endUpdate();
}

void TFrameLayout::ActionZoomResetExecute()
{
    dxLayoutControlFrameLayout->beginUpdate();
    // On a screen of another density the reset leaves the font as it is.
    if (hostHas96Dpi())
        setFont(QApplication::font());
    dxLayoutControlFrameLayout->endUpdate();
}

void TFrameLayout::ActionFileCloseExecute()
{
    QWidget *parent = parentWidget();
    // A frame embedded in another widget must not close its surroundings, so the action then does
    // nothing.
    if (parent && parent->isWindow())
        parent->close();
}
