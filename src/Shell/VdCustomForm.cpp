/*
 * Gives a top-level window its view actions and keeps its listed properties in a settings file
 * between runs. The constructor builds the actions, the store and the placement helper, but the
 * store gets its file name only in AfterConstruction, which must therefore run before anything is
 * stored. Closing and destruction both write to that file. The full screen handlers share FNormal,
 * which holds the placement to return to.
 */
#include "Shell/VdCustomForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>

#include "Helper/Ui/MenuImages.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/OwnWindowPlacement.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Settings/Folders/DMFolderUtils.h"

TVdCustomForm::TVdCustomForm(QWidget *owner) : QWidget(owner, Qt::Window)
{
    QFont designFont(QStringLiteral("Segoe UI"));
    designFont.setPixelSize(12);
    setFont(designFont);

    ActionListView = new Ui::ActionList(QStringLiteral("ActionListView"), this);
    ActionListView->setImages(MenuImages ? MenuImages->MainMenu : nullptr);
    ActionView512x384 = ActionListView->add(QStringLiteral("ActionView512x384"), QStringLiteral("512x384"));
    ActionView1024x768 = ActionListView->add(QStringLiteral("ActionView1024x768"), QStringLiteral("1024x768"));
    ActionView1366x768 = ActionListView->add(QStringLiteral("ActionView1366x768"), QStringLiteral("1366x768"));
    ActionView1920x1080 = ActionListView->add(QStringLiteral("ActionView1920x1080"), QStringLiteral("1920x1080"));
    ActionViewFullScreen = ActionListView->add(QStringLiteral("ActionViewFullScreen"), QStringLiteral("Full Screen"),
                                               QStringLiteral("Full Screen"), -1, QKeySequence(Qt::Key_F11));
    ActionViewFullScreen->setCheckable(true);
    ActionViewSizeToWorkArea = ActionListView->add(QStringLiteral("ActionViewSizeToWorkArea"), QStringLiteral("Size to Work Area"),
                                                   QStringLiteral("Size to Work Area"));
    ActionViewStayOnTop = ActionListView->add(QStringLiteral("ActionViewStayOnTop"), QStringLiteral("Stay On Top"),
                                              QStringLiteral("Stay On Top"));
    ActionViewStayOnTop->setCheckable(true);
    // Adding the actions to the window itself lets their shortcuts, such as F11, work without a
    // menu or button that shows them.
    for (QAction *action : ActionListView->actions())
        addAction(action);
    connect(ActionViewFullScreen, &QAction::triggered, this, &TVdCustomForm::ActionViewFullScreenExecute);
    connect(ActionViewSizeToWorkArea, &QAction::triggered, this, &TVdCustomForm::ActionViewSizeToWorkAreaExecute);
    connect(ActionViewStayOnTop, &QAction::triggered, this, &TVdCustomForm::ActionViewStayOnTopExecute);

    FNormal.bounds = geometry();
    cxPropertiesStore1 = new Ui::PropertiesStore(this);
    cxPropertiesStore1->setObjectName(QStringLiteral("cxPropertiesStore1"));
    // Without a place of its own, or where that place is not whole on the owner's screen, the
    // window opens centred on its owner.
    Placement = new Ui::OwnWindowPlacement(this, Ui::DefaultPlace::CentredOnOwner);
    // Its size comes back from its settings file: one kept on a smaller screen is not kept cramped.
    Placement->SetNoSmallerThanItsContent(true);
}

// By now the descendant's part is gone, so the call names this class's version. The flag prevents
// a second store when BeforeDestruction has already run.
TVdCustomForm::~TVdCustomForm()
{
    if (!FBeforeDestructionDone)
        TVdCustomForm::BeforeDestruction();
}

// The class name comes from the meta-object, so a descendant needs Q_OBJECT to get a file of its
// own; without it, it shares its base's file. For this class the name is
// TVdCustomForm_settings.ini. During base construction or destruction the result would be the
// base's name, which is why the store keeps the name it was given in AfterConstruction.
QString TVdCustomForm::SettingsFileName() const
{
    return QDir(TDMFolderUtils().GetSettingsFolder())
        .filePath(QString::fromLatin1(metaObject()->className()) + QStringLiteral("_settings.ini"));
}

// Descendant constructors may have resized the window, so the normal bounds are taken again before
// the stored settings are applied. On a first run there is no file and the designed values stay.
void TVdCustomForm::AfterConstruction()
{
    // The file is named after the most derived class, which is known only once its constructor
    // has run.
    FNormal.bounds = geometry();
    cxPropertiesStore1->setStorageName(SettingsFileName());
    if (QFile::exists(cxPropertiesStore1->storageName()))
        cxPropertiesStore1->RestoreFrom();
}

void TVdCustomForm::BeforeDestruction()
{
    FBeforeDestructionDone = true;
    cxPropertiesStore1->StoreToQuietly();
}

void TVdCustomForm::FormClose()
{
    cxPropertiesStore1->StoreTo();
}

// The settings are written before the base class handles the event. Destruction writes them again,
// so changes made after closing are kept as well.
void TVdCustomForm::closeEvent(QCloseEvent *event)
{
    FormClose();
    QWidget::closeEvent(event);
}

void TVdCustomForm::EnterFullScreen()
{
    // Each call replaces the remembered placement with the one returned here.
    FNormal = Ui::EnterFullScreen(this);
}

void TVdCustomForm::ActionViewFullScreenExecute()
{
    // Qt toggles a checkable action before it emits triggered, so isChecked already tells the
    // state the user wants: checked enters full screen, unchecked goes back to FNormal.
    if (ActionViewFullScreen->isChecked())
        EnterFullScreen();
    else
        Ui::RestorePlacement(this, FNormal);
}

void TVdCustomForm::ActionViewSizeToWorkAreaExecute()
{
    // Triggering the checked action unchecks it and runs its handler at once, so the normal
    // placement is back before the window is sized. In the other order, restoring FNormal would
    // undo the new size.
    if (ActionViewFullScreen->isChecked())
        ActionViewFullScreen->trigger();
    Ui::SizeToWorkArea(this);
}

void TVdCustomForm::ActionViewStayOnTopExecute()
{
    Ui::SetStayOnTop(this, ActionViewStayOnTop->isChecked());
}
