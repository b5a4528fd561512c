/*
 * Hosts a data-bound grid with a table, a card and a layout view, and keeps its layout and print
 * settings in files. Both constructors run create, which builds the views, dialogs, actions and
 * styles, and then settle the folder and the file names inside it. A caller binds rows with
 * SetDataSource, makes the columns and then calls RestoreLayout, which takes a snapshot of the
 * layout as built before it applies a saved one. SaveLayout compares with that snapshot, both
 * resets return to it, and the destructor saves a last time.
 */
#include "Grids/Screens/FrameQGrid.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QScreen>
#include <QVBoxLayout>

#include "Helper/Ui/MenuImages.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Sys/Files/FileWriter.h"
#include "Platform/Sys/Files/IniFile.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Print/ComponentPrinter.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridCustomizationForm.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Print/GridPrintLink.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

// The suffixes keep the two files of one grid apart: "Orders" gives "Orders_grid.ini" for the
// layout and "Orders_print.bin" for the print settings.
const QString GridSuffix = QStringLiteral("_grid.ini");
const QString PrintSuffix = QStringLiteral("_print.bin");
const QString LayoutFilter = QStringLiteral("INI files (*.ini)|*.ini|All files (*.*)|*.*");

// Serves only to tell whether two stored layouts differ; the digest is not written anywhere.
QByteArray md5Hex(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

// Gives null for a null owner as well as for one that is not a widget; the frame then has no
// parent.
QWidget *ownerWidget(QObject *owner)
{
    return qobject_cast<QWidget *>(owner);
}

} // namespace

// The owner's object name decides where the settings go, so it must be set before the frame is
// made. An owner named "Orders" gives the folder "Orders" and files of that name inside it.
// Without a name both file names stay empty, and the grid neither reads nor writes settings of its
// own.
TFrameQGrid::TFrameQGrid(QObject *owner) : QFrame(ownerWidget(owner))
{
    create(owner);
    const QString ownerName = owner ? owner->objectName() : QString();
    if (!ownerName.isEmpty()) {
        // The folder comes before the two names, because each name is turned into a full path with
        // the folder set at that moment.
        SetSettingsFolder(QDir(layoutFolder()).filePath(ownerName));
        SetLayoutFileName(ownerName + GridSuffix);
        SetPrintFileName(ownerName + PrintSuffix);
    } else {
        SetSettingsFolder(layoutFolder());
        SetLayoutFileName(QString());
        SetPrintFileName(QString());
    }
    // create leaves incremental search alone, so this constructor sets it and has to tell the view
    // again.
    cxGridFrameQGridDBTableView1->options.incrementalSearch = true;
    cxGridFrameQGridDBTableView1->optionsChanged();
}

// The files take the settings name and the owner gives only the folder, so several grids under one
// owner can keep separate settings. Owner "Orders" with settings name "Lines" gives
// "Lines_grid.ini" in the folder "Orders". An owner without a name puts the files straight into
// the layout folder.
TFrameQGrid::TFrameQGrid(QObject *owner, const QString &settingsName) : QFrame(ownerWidget(owner))
{
    create(owner);
    const QString ownerName = owner ? owner->objectName() : QString();
    SetSettingsFolder(ownerName.isEmpty() ? layoutFolder() : QDir(layoutFolder()).filePath(ownerName));
    SetLayoutFileName(settingsName + GridSuffix);
    SetPrintFileName(settingsName + PrintSuffix);
}

TFrameQGrid::~TFrameQGrid()
{
    try {
        SaveLayout();
    } catch (const std::exception &error) {
        // A destructor cannot hand the failure on; the grid's layout is all that is lost.
        qWarning("%s", error.what());
    }
    // The grid goes after this frame: an editor still open in it closes then and tells its
    // change, which must not reach the frame's handlers any more.
    disconnect(cxGridFrameQGridDBTableView1, nullptr, this, nullptr);
    disconnect(DataSourceFrameQGrid, nullptr, this, nullptr);
}

void TFrameQGrid::create(QObject *owner)
{
    // Several grid frames live under one owner: the owner names each afterwards.
    setObjectName(QString());
    // An owner that is not a widget cannot be the frame's parent, so its end is tied to the
    // frame's by hand. With the frame as context, the connection is gone if the frame is deleted
    // first.
    if (owner && !ownerWidget(owner))
        connect(owner, &QObject::destroyed, this, [this] { delete this; });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    cxGridFrameQGrid = new Ui::Grid(this);
    cxGridFrameQGrid->setObjectName(QStringLiteral("cxGridFrameQGrid"));
    cxGridFrameQGrid->borderNone = true;
    cxGridFrameQGrid->images = MenuImages ? MenuImages->cxImageListMainMenu : nullptr;
    layout->addWidget(cxGridFrameQGrid);

    cxGridFrameQGridDBTableView1 = new Ui::GridTableView;
    cxGridFrameQGridDBTableView1->setObjectName(QStringLiteral("cxGridFrameQGridDBTableView1"));
    cxGridFrameQGridDBCardView1 = new Ui::GridLayoutView(Ui::GridLayoutView::Kind::Card);
    cxGridFrameQGridDBCardView1->setObjectName(QStringLiteral("cxGridFrameQGridDBCardView1"));
    cxGridFrameQGridDBCardView1->cardIndent = 7;
    cxGridFrameQGridDBLayoutView1 = new Ui::GridLayoutView(Ui::GridLayoutView::Kind::Layout);
    cxGridFrameQGridDBLayoutView1->setObjectName(QStringLiteral("cxGridFrameQGridDBLayoutView1"));
    cxGridFrameQGridLevelDBTableView = cxGridFrameQGrid->addLevel(QStringLiteral("cxGridFrameQGridLevelDBTableView"), cxGridFrameQGridDBTableView1);
    cxGridFrameQGridLevelDBCardView = cxGridFrameQGrid->addLevel(QStringLiteral("cxGridFrameQGridLevelDBCardView"), cxGridFrameQGridDBCardView1);
    cxGridFrameQGridLevelDBLayoutView = cxGridFrameQGrid->addLevel(QStringLiteral("cxGridFrameQGridLevelDBLayoutView"), cxGridFrameQGridDBLayoutView1);
    // No screen binds the card view: with the table hidden the layout view shows, never an
    // empty card pane ahead of it.
    cxGridFrameQGrid->setLevelVisible(cxGridFrameQGridLevelDBCardView, false);

    DataSourceFrameQGrid = new Data::DataSource(this);
    DataSourceFrameQGrid->setObjectName(QStringLiteral("DataSourceFrameQGrid"));
    Ui::GridTableView *view = cxGridFrameQGridDBTableView1;
    // The views are bound once to the frame's own source. SetDataSource later changes the dataset
    // behind it, so the views and a caller's source stay separate.
    view->setDataSource(DataSourceFrameQGrid);
    view->options.appending = true;
    view->options.multiSelect = true;
    view->options.immediateEditor = false;
    view->options.focusFirstCellOnNewRecord = true;
    view->options.quickCustomization = true;
    view->options.headerEllipsis = true;
    view->options.filterIgnoresTime = true;
    view->options.groupByDate = true;
    view->options.spreadsheetFilterPopup = true;
    view->setFindPanelDisplayMode(Ui::GridFindPanelDisplayMode::Manual);
    view->setFooterVisible(true);
    // The record bars show the buttons a list of rows is worked with, in the table as under a
    // form of one row (a customer's ship-to addresses): no page steps, bookmarks or filter.
    using B = Ui::DBNavigator::Button;
    for (Ui::DBNavigator *bar : {view->navigator(), cxGridFrameQGridDBLayoutView1->navigator(), cxGridFrameQGridDBCardView1->navigator()})
        for (B hidden : {B::PriorPage, B::NextPage, B::Edit, B::SaveBookmark, B::GotoBookmark, B::Filter})
            bar->setButtonVisible(hidden, false);
    view->navigator()->setInfoPanelVisible(true);
    // Hidden by both constructors; deleting off until a data source is set.
    view->setNavigatorVisible(false);
    view->options.deleting = false;
    view->navigator()->setButtonVisible(Ui::DBNavigator::Button::Delete, false);
    // Covers all the option fields written above, including the deletion switched off just before.
    view->optionsChanged();
    cxGridFrameQGridDBLayoutView1->setDataSource(DataSourceFrameQGrid);

    dxComponentPrinterFrameQGrid = new Ui::ComponentPrinter(this);
    dxComponentPrinterFrameQGrid->setObjectName(QStringLiteral("dxComponentPrinterFrameQGrid"));
    dxComponentPrinterFrameQGrid->printTitle = QStringLiteral("Grid");
    cxEditRepositoryFrameQGrid = new Ui::EditRepository(this);
    cxEditRepositoryFrameQGrid->setObjectName(QStringLiteral("cxEditRepositoryFrameQGrid"));
    cxEditRepositoryFrameQGridCheckBoxGridMode =
        cxEditRepositoryFrameQGrid->createItem(Ui::EditRepositoryItem::Kind::CheckBox, QStringLiteral("cxEditRepositoryFrameQGridCheckBoxGridMode"));
    OpenDialog = new Ui::FileDialog(Ui::FileDialog::Mode::Open, QStringLiteral("OpenDialog"), this);
    SaveDialog = new Ui::FileDialog(Ui::FileDialog::Mode::Save, QStringLiteral("SaveDialog"), this);
    // The layout's Open names what it opens; each export names its own title.
    OpenDialog->setTitle(QStringLiteral("Open Grid Layout"));
    // The actions must exist before the export menu, which copies the text of GridExport and
    // passes its click on to that action.
    createActions();
    PopupMenuExport = new QMenu(this);
    PopupMenuExport->setObjectName(QStringLiteral("PopupMenuExport"));
    Export1 = PopupMenuExport->addAction(GridExport->text());
    Export1->setObjectName(QStringLiteral("Export1"));
    connect(Export1, &QAction::triggered, GridExport, &QAction::trigger);
    createStyles();
    connectActions();
    connect(SaveDialog, &Ui::FileDialog::typeChange, this, &TFrameQGrid::SaveDialogTypeChange);
    // The view asks the frame for each group row's look, so the styles are looked up when needed
    // and not copied into the view.
    view->onGetGroupStyle = [this](int level, Ui::RowStyle &style, QFont &font) {
        cxGridFrameQGridDBTableView1StylesGetGroupStyle(level, style, font);
    };
}

void TFrameQGrid::createActions()
{
    ActionListFrameQGrid = new Ui::ActionList(QStringLiteral("ActionListFrameQGrid"), this);
    Ui::ActionList *list = ActionListFrameQGrid;
    GridLayoutOpen = list->add(QStringLiteral("GridLayoutOpen"), QStringLiteral("Open..."), {}, 33);
    GridLayoutSave = list->add(QStringLiteral("GridLayoutSave"), QStringLiteral("Save"), {}, 32);
    GridLayoutSaveAs = list->add(QStringLiteral("GridLayoutSaveAs"), QStringLiteral("Save As..."), {}, 187);
    GridLayoutReset = list->add(QStringLiteral("GridLayoutReset"), QStringLiteral("Reset"));
    GridReset = list->add(QStringLiteral("GridReset"), QStringLiteral("Reset"), QStringLiteral("Reset"));
    GridCustomize = list->add(QStringLiteral("GridCustomize"), QStringLiteral("Customize..."), QStringLiteral("Customize"));
    GridExpandAll = list->add(QStringLiteral("GridExpandAll"), QStringLiteral("Expand All"), QStringLiteral("Expand All"), 155);
    GridCollapseAll = list->add(QStringLiteral("GridCollapseAll"), QStringLiteral("Collapse All"), QStringLiteral("Collapse All"), 154);
    GridGridMode = list->add(QStringLiteral("GridGridMode"), QStringLiteral("Grid Mode"), QStringLiteral("Grid Mode"));
    GridExport = list->add(QStringLiteral("GridExport"), QStringLiteral("Export Grid..."), QStringLiteral("Export"), 253,
                           QKeySequence(QStringLiteral("Ctrl+E")));
    GridPrint = list->add(QStringLiteral("GridPrint"), QStringLiteral("&Print"), QStringLiteral("Print"), 2);
    GridFindPanelVisible = list->add(QStringLiteral("GridFindPanelVisible"), QStringLiteral("Find"), QStringLiteral("Find Panel"), 172,
                                     QKeySequence(QStringLiteral("Ctrl+F")));
    // This replaces the whole list of shortcuts, so Ctrl+F is named again beside F3.
    GridFindPanelVisible->setShortcuts({QKeySequence(QStringLiteral("Ctrl+F")), QKeySequence(Qt::Key_F3)});
    GridFilterBoxVisible = list->add(QStringLiteral("GridFilterBoxVisible"), QStringLiteral("Filter Box"), QStringLiteral("Filter Panel"), 17);
    GridUnformatted = list->add(QStringLiteral("GridUnformatted"), QStringLiteral("Remove Formatting"));
    GridHideGroupedColumns = list->add(QStringLiteral("GridHideGroupedColumns"), QStringLiteral("Hide column on grouping"));
    GridLinesToggle = list->add(QStringLiteral("GridLinesToggle"), QStringLiteral("Toggle Grid Lines"), QStringLiteral("Toggle Grid Lines"), 265);
    GridBestFit = list->add(QStringLiteral("GridBestFit"), QStringLiteral("Best Fit"), QStringLiteral("Best Fit (All Columns)"), 284);
    GridImmediateEditor = list->add(QStringLiteral("GridImmediateEditor"), QStringLiteral("Immediate Editor"), QStringLiteral("Immediate Editor"));
    GridSave = list->add(QStringLiteral("GridSave"), QStringLiteral("Save"), {}, -1, QKeySequence(QStringLiteral("Ctrl+S")));
    ActionGridShowRulesManagerDialog =
        list->add(QStringLiteral("ActionGridShowRulesManagerDialog"), QStringLiteral("ActionGridShowRulesManagerDialog"));
    for (QAction *action : {GridGridMode, GridFindPanelVisible, GridFilterBoxVisible, GridHideGroupedColumns, GridImmediateEditor})
        action->setCheckable(true);
    list->setImages(MenuImages ? MenuImages->cxImageListMainMenu : nullptr);
    for (QAction *action : list->actions()) {
        // Several grid frames can share a window, each with the same keys. This context limits a
        // shortcut to the frame that holds the focus; with a window-wide one the keys would be
        // ambiguous and trigger none of them. The context counts from the widget the action is
        // added to, hence addAction.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }
    // The layout actions reach RestoreLayout and SaveLayout, which throw VdError when a file
    // fails, and an exception must not leave a slot through Qt's event loop. Expanding and
    // collapsing just call the view, so a plain connect does for them.
    Ui::ConnectShowingErrors(GridLayoutOpen, this, &TFrameQGrid::GridLayoutOpenExecute);
    Ui::ConnectShowingErrors(GridLayoutSave, this, &TFrameQGrid::GridLayoutSaveExecute);
    Ui::ConnectShowingErrors(GridLayoutSaveAs, this, &TFrameQGrid::GridLayoutSaveAsExecute);
    Ui::ConnectShowingErrors(GridLayoutReset, this, &TFrameQGrid::GridLayoutResetExecute);
    Ui::ConnectShowingErrors(GridReset, this, &TFrameQGrid::GridResetExecute);
    Ui::ConnectShowingErrors(GridCustomize, this, &TFrameQGrid::GridCustomizeExecute);
    connect(GridExpandAll, &QAction::triggered, this, &TFrameQGrid::GridExpandAllExecute);
    connect(GridCollapseAll, &QAction::triggered, this, &TFrameQGrid::GridCollapseAllExecute);
}

void TFrameQGrid::createStyles()
{
    cxStyleGroupRow2.style.textColor = QColor(0x1E, 0x90, 0xFF);
    cxStyleGroupRow3.style.textColor = QColor(0x2E, 0x8B, 0x57);
    cxStyleGroupRow4.style.textColor = QColor(0xEE, 0x82, 0xEE);
    cxStyleGroupRow5.style.textColor = QColor(0x46, 0x82, 0xB4);
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The resolution is rounded before the comparison, so 95.9 counts as 96. At other resolutions
    // the styles keep the font they already have and are only made bold.
    const bool at96Dpi = screen && qRound(screen->logicalDotsPerInch()) == 96;
    for (TQGridStyle *style : {&cxStyleGroupRow1, &cxStyleGroupRow2, &cxStyleGroupRow3, &cxStyleGroupRow4, &cxStyleGroupRow5}) {
        if (at96Dpi)
            style->font = QApplication::font();
        style->font.setBold(true);
    }
}

QString TFrameQGrid::layoutFolder() const
{
    return TDMFolderUtils().GetLayoutFolder();
}

// Creates at most the last folder of the path, as mkdir does not make missing parents. If that
// fails, the layout folder is used instead, and the file names set afterwards land there.
void TFrameQGrid::SetSettingsFolder(const QString &folder)
{
    FSettingsFolder = folder;
    if (!QDir(folder).exists() && !QDir().mkdir(folder))
        FSettingsFolder = layoutFolder();
}

void TFrameQGrid::SetLayoutFileName(const QString &name)
{
    // An empty name stays empty and is not joined to the folder; the other methods read an empty
    // path as "no file".
    FLayoutFileName = name.isEmpty() ? QString() : QDir(FSettingsFolder).filePath(name);
}

void TFrameQGrid::SetPrintFileName(const QString &name)
{
    FPrintFileName = name.isEmpty() ? QString() : QDir(FSettingsFolder).filePath(name);
}

// Call this once the columns exist, since the snapshot and the saved layout both refer to them. An
// empty argument means the grid's own file. The print link is made here too, so SaveLayout has no
// print settings to write before this has run.
void TFrameQGrid::RestoreLayout(const QString &fileName)
{
    Ui::GridTableView *view = cxGridFrameQGridDBTableView1;
    // Taken before a file is applied, so a reset returns to the layout as it stood without the
    // file. After the user opens another layout, the snapshot is the one shown just before, so the
    // opened layout counts as changed and goes into the grid's own file on closing.
    FLayoutSnapshot = view->storeLayout(false, false);
    const QString file = fileName.isEmpty() ? FLayoutFileName : fileName;
    if (!file.isEmpty() && QFile::exists(file)) {
        view->restoreLayout(Sys::IniFile::load(file), true, true);
        // Groups restored from a file start opened, so the rows are in sight at once.
        if (view->groupedColumnCount() > 0)
            GridExpandAll->trigger();
    }
    // The method runs again for each layout the user opens; clearing first keeps a single link,
    // and SaveLayout reads that one.
    dxComponentPrinterFrameQGrid->removeAllLinks();
    Ui::GridPrintLink *link = dxComponentPrinterFrameQGrid->addLink(cxGridFrameQGrid);
    dxComponentPrinterFrameQGrid->setCurrentLink(link);
    // DocumentName is read here, so it must be set before RestoreLayout for the print-out and the
    // PDF to carry it.
    link->settings.pageHeaderLeft << DocumentName;
    link->settings.pdfDefaultFileName = DocumentName;
    link->settings.pdfTitle = DocumentName;
    if (!FPrintFileName.isEmpty() && QFile::exists(FPrintFileName)) {
        QFile stream(FPrintFileName);
        // The grid layout is already applied and the link made when this throws; just the stored
        // print settings are left out.
        if (!stream.open(QIODevice::ReadOnly))
            throw VdError(QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(FPrintFileName), stream.errorString()));
        link->readSettings(&stream);
    } else {
        // Used when the grid has no print file name or the file has not been written yet.
        applyDefaultPrintSettings(link);
    }
}

void TFrameQGrid::applyDefaultPrintSettings(Ui::GridPrintLink *link) const
{
    Ui::GridPrintSettings &settings = link->settings;
    settings.expandButtons = false;
    settings.filterBar = false;
    settings.filterBarOnEveryPage = false;
    settings.footersOnEveryPage = false;
    // The footers are assigned, not appended to, so SaveLayout can apply the defaults again
    // without doubling the texts. The header set by RestoreLayout is left as it is.
    settings.pageFooterLeft = {QStringLiteral("[Date & Time Printed]")};
    settings.pageFooterCenter = {QStringLiteral("[Machine Name]")};
    settings.pageFooterRight = {QStringLiteral("[Page # of Pages #]")};
}

// Saves two things in turn: the grid layout, then the print settings of the current link. With a
// file name given, only the layout goes there; the print settings still go to the grid's own print
// file. The snapshot is not renewed, so a reset after saving still returns to the state
// RestoreLayout recorded.
void TFrameQGrid::SaveLayout(const QString &fileName)
{
    Ui::GridTableView *view = cxGridFrameQGridDBTableView1;
    const QString file = fileName.isEmpty() ? FLayoutFileName : fileName;
    const QByteArray current = view->storeLayout(false, false);
    // The layout's own file is written only when the layout changed; a file the user names
    // (Save Layout As) is what was asked for and is written as the layout stands.
    const bool asked = !fileName.isEmpty();
    // With no file given and an unchanged layout nothing is written; a changed layout of a grid
    // without a file name is dropped silently.
    if ((asked || md5Hex(FLayoutSnapshot) != md5Hex(current)) && !file.isEmpty()) {
        Sys::IniFile ini;
        view->storeLayout(ini, view->filterBoxVisible() != Ui::GridFilterBoxVisible::Never, view->footerVisible());
        QString error;
        // A failed write leaves the method here, before the print settings are looked at.
        if (!ini.save(file, &error))
            throw VdError(error);
    }
    Ui::GridPrintLink *link = dxComponentPrinterFrameQGrid->currentLink();
    if (!link)
        return;
    // Without a file to keep them in, changed print settings last only until the next save, which
    // puts the defaults back.
    if (FPrintFileName.isEmpty()) {
        applyDefaultPrintSettings(link);
        return;
    }
    // Written only when they changed: a screen closed as it was opened leaves the file alone
    // (each write waits for the disk). Whole or not at all: a full disk keeps the print
    // settings saved before.
    const QByteArray settings = link->settingsBytes();
    QFile saved(FPrintFileName);
    // A missing or unreadable file fails the first test and so is written like a changed one.
    if (saved.open(QIODevice::ReadOnly) && saved.readAll() == settings)
        return;
    // The file is closed before it is replaced, since Windows can refuse to replace a file that is
    // still open.
    saved.close();
    Sys::WriteFileReplacing(FPrintFileName, settings);
}

void TFrameQGrid::restoreSnapshot()
{
    cxGridFrameQGridDBTableView1->restoreLayout(FLayoutSnapshot, true, true);
}

// Forgets the saved settings and returns to the snapshot. The layout then equals the snapshot
// again, so closing the grid does not write the layout file anew unless the user changes
// something.
void TFrameQGrid::ResetLayout()
{
    for (const QString &file : {FLayoutFileName, FPrintFileName})
        if (!file.isEmpty() && QFile::exists(file))
            QFile::remove(file);
    restoreSnapshot();
}

// Takes over just the dataset, not the source itself: if the caller's source gets another dataset
// later, this has to be called again. Null empties the grid.
void TFrameQGrid::SetDataSource(Data::DataSource *dataSource)
{
    DataSourceFrameQGrid->setDataSet(dataSource ? dataSource->dataSet() : nullptr);
    // The view follows its own data source, whose dataset just changed.
    cxGridFrameQGridDBTableView1->setDataSource(DataSourceFrameQGrid);
    cxGridFrameQGridDBLayoutView1->setDataSource(DataSourceFrameQGrid);
    // create switched deletion off, both as an option and as a button; the two are turned on
    // together so that the bar and the view agree.
    cxGridFrameQGridDBTableView1->options.deleting = true;
    cxGridFrameQGridDBTableView1->navigator()->setButtonVisible(Ui::DBNavigator::Button::Delete, true);
    cxGridFrameQGridDBTableView1->optionsChanged();
}

void TFrameQGrid::GridLayoutOpenExecute()
{
    OpenDialog->setDefaultExt(QStringLiteral("ini"));
    OpenDialog->setFilter(LayoutFilter);
    OpenDialog->setFilterIndex(1);
    OpenDialog->setFileName(QString());
    OpenDialog->setInitialDir(QFileInfo(FLayoutFileName).absolutePath());
    // The file is checked because a typed name need not exist, and RestoreLayout with a missing
    // file would still replace the snapshot and the print link.
    if (OpenDialog->execute(this) && QFile::exists(OpenDialog->fileName()))
        RestoreLayout(OpenDialog->fileName());
}

void TFrameQGrid::GridLayoutSaveExecute()
{
    SaveLayout();
}

void TFrameQGrid::GridLayoutSaveAsExecute()
{
    SaveDialog->setDefaultExt(QStringLiteral("ini"));
    SaveDialog->setFilter(LayoutFilter);
    SaveDialog->setFilterIndex(1);
    SaveDialog->setFileName(QString());
    SaveDialog->setInitialDir(QFileInfo(FLayoutFileName).absolutePath());
    // The exports use this dialog too, so the title, filter and extension are set anew each time.
    SaveDialog->setTitle(QStringLiteral("Save Grid Layout"));
    // An empty name must not get through, because SaveLayout would take it to mean the grid's own
    // file.
    if (SaveDialog->execute(this) && !SaveDialog->fileName().isEmpty())
        SaveLayout(SaveDialog->fileName());
}

void TFrameQGrid::GridLayoutResetExecute()
{
    ResetLayout();
}

void TFrameQGrid::GridResetExecute()
{
    // Goes back to the snapshot but keeps the saved files, unlike GridLayoutReset, which removes
    // them.
    restoreSnapshot();
}

void TFrameQGrid::GridCustomizeExecute()
{
    // Only a table view has columns to customize.
    if (cxGridFrameQGrid->activeView() != cxGridFrameQGridDBTableView1)
        return;
    auto *form = new Ui::GridCustomizationForm(cxGridFrameQGridDBTableView1);
    // Shown without waiting, so the grid stays usable while the form is open.
    form->show();
}

void TFrameQGrid::GridExpandAllExecute()
{
    cxGridFrameQGridDBTableView1->expandAll();
}

void TFrameQGrid::GridCollapseAllExecute()
{
    cxGridFrameQGridDBTableView1->collapseAll();
}

void TFrameQGrid::cxGridFrameQGridDBTableView1StylesGetGroupStyle(int level, Ui::RowStyle &style, QFont &font) const
{
    // Five styles in turn for the first fifteen levels; deeper levels take the first.
    const TQGridStyle *styles[] = {&cxStyleGroupRow1, &cxStyleGroupRow2, &cxStyleGroupRow3, &cxStyleGroupRow4, &cxStyleGroupRow5};
    // Level 7 takes styles[2], the third style, as 7 % 5 is 2; level 15 takes the first. The lower
    // bound keeps a negative level from giving a negative index.
    const TQGridStyle *chosen = level >= 0 && level < 15 ? styles[level % 5] : styles[0];
    style = chosen->style;
    font = chosen->font;
}
