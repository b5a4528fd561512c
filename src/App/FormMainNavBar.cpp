// The main window's navigation bar: its items and groups, and how it follows the open page. When a
// tile's page opens, the bar's items are bound to the actions of the page's screen by the screen's
// kind; when it is left, they go back to the start screen's own.
#include "App/FormMain.h"


#include "App/FormMainParts.h"
#include "Shell/FrameLayout.h"
#include "App/MainFormDatabase.h"
#include "Helper/Services/DMSystem.h"
#include "Helper/Ui/NavBarHelpers.h"
#include "Helper/System/VersionHelpers.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/TypedValueHandOver.h"
#include "Platform/Ui/Navigation/NavBar.h"
#include "Platform/Ui/Navigation/TileControl.h"

using namespace FormMainParts;

namespace {

// One row of a binding table: a bar item and the name by which PageAction looks up its action on
// the page. The names are plain strings, so the compiler does not notice when a screen renames an
// action.
struct Binding {
    Ui::NavBarItem *item;
    const char *action;
};

// Sets each listed item to whatever PageAction finds under the name, replacing the action it had.
// Items not listed keep their action, so a caller that needs a clean bar must clear the others
// first, as dxTileControl1ItemActivateDetail does.
void bind(const QObject *page, std::initializer_list<Binding> bindings)
{
    for (const Binding &binding : bindings)
        binding.item->setAction(PageAction(page, binding.action));
}

// Changes visibility only; an item hidden here keeps the action it is bound to.
void hideItems(std::initializer_list<Ui::NavBarItem *> items)
{
    for (Ui::NavBarItem *item : items)
        item->setVisible(false);
}

// What an invokable getter of the page returns (GetPrintButtonAction returns a QAction *,
// GetResultEditor a QObject *); none when the page has no such getter.
bool hasGetter(const QObject *page, const char *getter)
{
    // The meta-object lists methods by full signature, so "GetResultEditor" is looked up as
    // "GetResultEditor()", and a getter that takes arguments is not found. An unknown signature
    // gives -1, hence the test for zero or more.
    return page && page->metaObject()->indexOfMethod(QByteArray(getter) + "()") >= 0;
}

// Asks the page for an action through the meta-object, so this code needs no header of the
// screen's class. The getter must be invokable and declared to return QAction *, since Qt compares
// the return type by name.
QAction *actionGetter(QObject *page, const char *getter)
{
    // Stays null when the page has no such getter or the call fails, and callers take null as "no
    // action".
    QAction *result = nullptr;
    if (hasGetter(page, getter))
        QMetaObject::invokeMethod(page, getter, Qt::DirectConnection, Q_RETURN_ARG(QAction *, result));
    return result;
}

// The same as actionGetter for a getter declared to return QObject *. One declared with a more
// derived pointer type does not match the Q_RETURN_ARG type and gives null.
QObject *objectGetter(QObject *page, const char *getter)
{
    QObject *result = nullptr;
    if (hasGetter(page, getter))
        QMetaObject::invokeMethod(page, getter, Qt::DirectConnection, Q_RETURN_ARG(QObject *, result));
    return result;
}

// Makes the group visible before making it the active one. The ticket, retail and file groups are
// created hidden, so activating alone would not be enough for them.
void showGroup(Ui::NavBar *bar, Ui::NavBarGroup *group)
{
    group->setVisible(true);
    bar->setActiveGroup(group);
}

} // namespace

// Builds the bar in three steps that depend on each other: items first, then their actions, then
// the groups that link them. The image list and the window's actions must exist before this runs,
// because their pointers are handed over here.
void TFormMain::createNavBar()
{
    dxNavBar1 = new Ui::NavBar(this);
    dxNavBar1->setObjectName(QStringLiteral("dxNavBar1"));
    dxNavBar1->setImageList(cxImageListColor);
    dxNavBar1->setCollapsedWidth(54);
    dxNavBar1->setExpandedWidth(180);
    dxNavBar1->setCollapsed(true);
    // An expanded bar shows no hint: the text is emptied here. A collapsed bar keeps the hint the
    // item was given.
    dxNavBar1->onGetLinkHint = [this](Ui::NavBarItem *, QString &hint) {
        if (!dxNavBar1->isCollapsed())
            hint.clear();
    };

    // Makes one item and returns it for its member field. The name and texts are read as Latin-1,
    // so a caption with characters outside it needs another conversion. The image number is an
    // index into the list set on the bar above.
    auto item = [this](const char *name, const char *caption, const char *hint, int image, bool visible) {
        Ui::NavBarItem *navItem = dxNavBar1->addItem(QString::fromLatin1(name), QString::fromLatin1(caption), image);
        navItem->setHint(QString::fromLatin1(hint));
        navItem->setVisible(visible);
        return navItem;
    };
    dxNavBar1ItemHome = item("dxNavBar1ItemHome", "Home", "Home", 0, true);
    dxNavBar1ItemAppearance = item("dxNavBar1ItemAppearance", "Appearance", "Appearance", -1, true);
    dxNavBar1ItemFileSettings = item("dxNavBar1ItemFileSettings", "Settings", "Settings", 4, true);
    dxNavBar1ItemFileExit = item("dxNavBar1ItemFileExit", "Exit", "Exit", 1, true);
    // From here on most items start hidden, as the start screen has no use for them. They come
    // into view when a page is bound to the bar.
    dxNavBar1ItemFilePrint = item("dxNavBar1ItemFilePrint", "Print", "Print", 3, false);
    dxNavBar1ItemFileNew = item("dxNavBar1ItemFileNew", "New", "New", 5, false);
    dxNavBar1ItemFileSave = item("dxNavBar1ItemFileSave", "Save", "Save", 6, false);
    dxNavBar1ItemFileSaveAs = item("dxNavBar1ItemFileSaveAs", "Save As...", "Save As...", 7, false);
    dxNavBar1ItemFileCancel = item("dxNavBar1ItemFileCancel", "Cancel", "Cancel", 25, false);
    dxNavBar1ItemFileDelete = item("dxNavBar1ItemFileDelete", "Delete", "Delete", 18, false);
    dxNavBar1ItemUndo = item("dxNavBar1ItemUndo", "Undo", "Undo", 21, false);
    dxNavBar1ItemFileRestore = item("dxNavBar1ItemFileRestore", "Restore", "Restore", 78, false);
    dxNavBar1ItemFileMove = item("dxNavBar1ItemFileMove", "Move...", "Move", 77, false);
    dxNavBar1ItemAddMaterialsToOrder = item("dxNavBar1ItemAddMaterialsToOrder", "Add Materials...", "Add Materials...", 76, false);
    dxNavBar1ItemAddZonesToOrder = item("dxNavBar1ItemAddZonesToOrder", "Add Zones...", "Add Zones...", 66, false);
    dxNavBar1ItemTicketSchedule = item("dxNavBar1ItemTicketSchedule", "Schedule...", "Schedule", 75, false);
    dxNavBar1ItemFileExportExcel = item("dxNavBar1ItemFileExportExcel", "Export Grid to Excel...", "Export Grid to Excel...", 38, false);
    dxNavBar1ItemFileImport = item("dxNavBar1ItemFileImport", "Import Table...", "Import", 11, false);
    dxNavBar1ItemFileExport = item("dxNavBar1ItemFileExport", "Export Table...", "Export", 10, false);
    dxNavBar1ItemPDFExport = item("dxNavBar1ItemPDFExport", "Export as PDF...", "Export as PDF...", 34, false);
    dxNavBar1ItemXLSExport = item("dxNavBar1ItemXLSExport", "Export as Excel...", "Export as Excel...", 63, false);
    dxNavBar1ItemDOCExport = item("dxNavBar1ItemDOCExport", "Export as Word...", "Export as Word...", 64, false);
    dxNavBar1ItemODSExport = item("dxNavBar1ItemODSExport", "Export as ODS...", "Export as OpenDocument Spreadsheet...", 71, false);
    dxNavBar1ItemODTExport = item("dxNavBar1ItemODTExport", "Export as ODT...", "Export as OpenDocument Text...", 79, false);
    dxNavBar1ItemEmail = item("dxNavBar1ItemEmail", "Email...", "Email", 35, false);
    dxNavBar1ItemGoogleSheetsExport = item("dxNavBar1ItemGoogleSheetsExport", "Send to Google Sheets", "Send to Google Sheets", 23, false);
    dxNavBar1ItemFilePreview = item("dxNavBar1ItemFilePreview", "Preview...", "Preview", 74, false);
    dxNavBar1ItemReportDesigner = item("dxNavBar1ItemReportDesigner", "Report Designer...", "Report Designer...", 33, false);
    dxNavBar1ItemReportSettings = item("dxNavBar1ItemReportSettings", "Report Settings...", "Report Settings...", 65, false);
    dxNavBar1ItemVGrid = item("dxNavBar1ItemVGrid", "Inspector", "Inspector", 45, false);
    dxNavBar1ItemMap = item("dxNavBar1ItemMap", "Map...", "Map...", 66, false);
    // This item and the four after it start visible, yet do not show at first: they are linked
    // only in the retail ticket group, which is created hidden.
    dxNavBar1ItemReadGross = item("dxNavBar1ItemReadGross", "Read Gross", "Read Gross", 30, true);
    dxNavBar1ItemReadTare = item("dxNavBar1ItemReadTare", "Read Tare", "Read Tare", 31, true);
    // Caption and hint are empty for this item and the next two. They stand in the bar without
    // words of their own until the retail ticket page binds its actions to them.
    dxNavBar1ItemReadItemGross = item("dxNavBar1ItemReadItemGross", "", "", 28, true);
    dxNavBar1ItemReadItemTare = item("dxNavBar1ItemReadItemTare", "", "", 29, true);
    dxNavBar1ItemTareIn = item("dxNavBar1ItemTareIn", "", "", 17, true);
    dxNavBar1ItemViewZoomIn = item("dxNavBar1ItemViewZoomIn", "Zoom In", "Zoom In", 12, false);
    dxNavBar1ItemViewZoomOut = item("dxNavBar1ItemViewZoomOut", "Zoom Out", "Zoom Out", 13, false);
    dxNavBar1ItemViewZoomReset = item("dxNavBar1ItemViewZoomReset", "Reset", "Reset", 14, false);
    dxNavBar1ItemViewFontChoose = item("dxNavBar1ItemViewFontChoose", "Font...", "Font...", 17, true);
    dxNavBar1ItemViewSizeToWorkArea = item("dxNavBar1ItemViewSizeToWorkArea", "Size to Work Area", "Size to Work Area", 15, true);
    dxNavBar1ItemViewFullScreen = item("dxNavBar1ItemViewFullScreen", "Full Screen", "Full Screen", 16, true);

    // Only the commands the window itself carries out are bound here. The remaining items have no
    // action until bindNavBarToPage gives them one of the open page's.
    dxNavBar1ItemHome->setAction(ActionHome);
    dxNavBar1ItemAppearance->setAction(ActionAppearance);
    dxNavBar1ItemFileSettings->setAction(ActionFileSettings);
    dxNavBar1ItemFileExit->setAction(FileExit);
    dxNavBar1ItemFilePrint->setAction(ActionFilePrint);
    // Hint and visibility are set again after the action, so these values stand whatever binding
    // the action did to the item: Print is hidden on the start screen.
    dxNavBar1ItemFilePrint->setHint(QStringLiteral("Print"));
    dxNavBar1ItemFilePrint->setVisible(false);
    dxNavBar1ItemViewFontChoose->setAction(ActionViewFontChoose);
    dxNavBar1ItemViewSizeToWorkArea->setAction(ActionViewSizeToWorkArea);
    dxNavBar1ItemViewFullScreen->setAction(ActionViewFullScreen);

    // Makes a group and links the items in the order given. A link does not take the item away
    // from other groups: Home and Appearance are linked in all five, so an item's action and
    // visibility are shared by each group that lists it.
    auto group = [this](const char *name, const char *caption, int image, bool visible, std::initializer_list<Ui::NavBarItem *> links) {
        Ui::NavBarGroup *navGroup = dxNavBar1->addGroup(QString::fromLatin1(name), QString::fromLatin1(caption), image);
        navGroup->setHint(QString::fromLatin1(caption));
        navGroup->setVisible(visible);
        for (Ui::NavBarItem *link : links)
            navGroup->addLink(link);
        return navGroup;
    };
    // The group of the program's own commands: named for what it holds, so that the one link
    // called Home is the one that goes to the start screen.
    dxNavBar1GroupTop = group("dxNavBar1GroupTop", "Program", 2, true,
                              {dxNavBar1ItemHome, dxNavBar1ItemAppearance, dxNavBar1ItemFileSettings, dxNavBar1ItemFilePrint});
    // Exit stays at the foot of the bar on every screen: in a group it moved with the links
    // above it, and went with its group.
    dxNavBar1->pinItem(dxNavBar1ItemFileExit);
    // One group serves record editors, reports, summaries and settings. It links the commands of
    // all of them, and bindNavBarToPage decides by action and visibility which ones a given page
    // offers.
    dxNavBar1GroupFile = group("dxNavBar1GroupFile", "File", 8, false,
                               {dxNavBar1ItemHome, dxNavBar1ItemAppearance, dxNavBar1ItemFileNew, dxNavBar1ItemFileDelete,
                                dxNavBar1ItemFileSave, dxNavBar1ItemFileSaveAs, dxNavBar1ItemFileCancel, dxNavBar1ItemUndo,
                                dxNavBar1ItemFileRestore, dxNavBar1ItemFileMove, dxNavBar1ItemAddMaterialsToOrder,
                                dxNavBar1ItemAddZonesToOrder, dxNavBar1ItemTicketSchedule, dxNavBar1ItemPDFExport,
                                dxNavBar1ItemFileExportExcel, dxNavBar1ItemFileImport, dxNavBar1ItemFileExport,
                                dxNavBar1ItemDOCExport, dxNavBar1ItemODSExport, dxNavBar1ItemODTExport, dxNavBar1ItemXLSExport,
                                dxNavBar1ItemEmail, dxNavBar1ItemGoogleSheetsExport, dxNavBar1ItemFilePreview,
                                dxNavBar1ItemFilePrint, dxNavBar1ItemReportDesigner, dxNavBar1ItemReportSettings});
    dxNavBar1GroupView = group("dxNavBar1GroupView", "View", 14, true,
                               {dxNavBar1ItemHome, dxNavBar1ItemAppearance, dxNavBar1ItemViewZoomIn, dxNavBar1ItemViewZoomOut,
                                dxNavBar1ItemViewZoomReset, dxNavBar1ItemViewFontChoose, dxNavBar1ItemViewSizeToWorkArea,
                                dxNavBar1ItemViewFullScreen});
    dxNavBar1GroupRetailTicket = group("dxNavBar1GroupRetailTicket", "Retail Ticket", 32, false,
                                       {dxNavBar1ItemHome, dxNavBar1ItemAppearance, dxNavBar1ItemFileNew, dxNavBar1ItemFileSave,
                                        dxNavBar1ItemFilePrint, dxNavBar1ItemVGrid, dxNavBar1ItemReadGross, dxNavBar1ItemReadTare,
                                        dxNavBar1ItemReadItemGross, dxNavBar1ItemReadItemTare, dxNavBar1ItemTareIn});
    // The helper used the caption as the hint; this group alone has it taken away again.
    dxNavBar1GroupRetailTicket->setHint(QString());
    // Most of these items are also links of the File group, so what one page does to New, Save or
    // Delete still holds for the next page unless it is reset between them.
    dxNavBar1GroupTicket = group("dxNavBar1GroupTicket", "Ticket", 32, false,
                                 {dxNavBar1ItemHome, dxNavBar1ItemAppearance, dxNavBar1ItemFileNew, dxNavBar1ItemFileSave,
                                  dxNavBar1ItemFilePrint, dxNavBar1ItemVGrid, dxNavBar1ItemMap, dxNavBar1ItemFileCancel,
                                  dxNavBar1ItemFileDelete, dxNavBar1ItemUndo});
    // The bar starts on the group that dxTileControl1ItemDeactivateDetail returns to when a page
    // is left.
    dxNavBar1->setActiveGroup(dxNavBar1GroupTop);
}

// Turns the bar and the window title over to the page that has just opened. The order matters: the
// items are cleared of the last page's actions, then bound to the new page, and the page's own
// steps after showing come last.
void TFormMain::dxTileControl1ItemActivateDetail(Ui::TileItem *item)
{
    dxTileControl1->beginUpdate();
    // Moves the start screen's heading away while a page is open;
    // dxTileControl1ItemDeactivateDetail sets the indent back to 8. The changes stand between
    // beginUpdate and endUpdate so that the tile control takes them as one.
    dxTileControl1->setTitleVerticalIndent(-100);
    dxTileControl1ActionBarItemTilesRemoveChecked->setVisible(false);
    dxTileControl1ActionBarItemTilesRestore->setVisible(false);
    dxTileControl1->endUpdate();

    // These items are offered by some kinds of page only, so they are both unbound and hidden. A
    // page that has the command binds it again below, and a page without it does not inherit it
    // from the page before.
    for (Ui::NavBarItem *navItem : {dxNavBar1ItemFilePreview, dxNavBar1ItemFilePrint, dxNavBar1ItemReportDesigner,
                                    dxNavBar1ItemReportSettings, dxNavBar1ItemDOCExport, dxNavBar1ItemODSExport,
                                    dxNavBar1ItemODTExport, dxNavBar1ItemPDFExport, dxNavBar1ItemXLSExport, dxNavBar1ItemEmail,
                                    dxNavBar1ItemVGrid})
        UnbindAndHide(navItem);
    // These lose their action but are not hidden here. That is why the branches of
    // bindNavBarToPage that lack such a command hide its item themselves.
    for (Ui::NavBarItem *navItem : {dxNavBar1ItemFileNew, dxNavBar1ItemFileSave, dxNavBar1ItemFileSaveAs, dxNavBar1ItemFileCancel,
                                    dxNavBar1ItemFileDelete, dxNavBar1ItemUndo, dxNavBar1ItemFileExportExcel,
                                    dxNavBar1ItemFileImport, dxNavBar1ItemFileExport})
        navItem->setAction(nullptr);

    // A tile without a page leaves the bar cleared, and only the title is set.
    QWidget *detail = item ? item->detail() : nullptr;
    if (detail)
        bindNavBarToPage(detail);

    const QString text = item ? item->text() : QString();
    // The screen first and the program last: the desktop adds the program's name to a title
    // that does not end with it ("Vendrel - Customers — Vendrel").
    setWindowTitle(text.isEmpty() ? GetProductName() : text + QStringLiteral(" - ") + GetProductName());
    if (detail) {
        // Enters the page for skin changes; dxTileControl1ItemDeactivateDetail takes it out again
        // when the page is left, so the two calls must stay paired.
        MainFormDatabase().AddSkinChangeWindow(detail);
        // Runs last, when the bar is bound and the title set, so that whatever the page does now
        // finds the window ready for it.
        runAfterShow(detail);
    }
}

// Chooses the bar's group and actions by the kind of page. Zoom is settled on its own first; after
// that the first matching branch wins, so the order of the tests counts. A page that matches none
// leaves the active group as it was. A new kind of screen needs a branch here to get its commands
// on the bar.
void TFormMain::bindNavBarToPage(QWidget *page)
{
    // Zoom does not depend on the group chosen below, so a layout page gets it here even when its
    // own branch says nothing of zoom. The items are unbound and hidden again in
    // dxTileControl1ItemDeactivateDetail.
    if (qobject_cast<TFrameLayout *>(page) || IsPageOf(page, "TFrameEditor")) {
        bind(page, {{dxNavBar1ItemViewZoomIn, "ActionZoomIn"}, {dxNavBar1ItemViewZoomOut, "ActionZoomOut"},
                    {dxNavBar1ItemViewZoomReset, "ActionZoomReset"}});
    }

    if (IsPageOf(page, "TFrameEditor")) {
        showGroup(dxNavBar1, dxNavBar1GroupFile);
        bind(page, {{dxNavBar1ItemFileNew, "ActionFileNew"}, {dxNavBar1ItemFileSave, "ActionFileSave"},
                    {dxNavBar1ItemFileCancel, "ActionFileCancel"}, {dxNavBar1ItemFileDelete, "ActionFileDelete"},
                    {dxNavBar1ItemUndo, "ActionUndo"}, {dxNavBar1ItemFileExportExcel, "ActionExportExcel"},
                    {dxNavBar1ItemPDFExport, "ActionExportPDF"}, {dxNavBar1ItemFileImport, "ActionImport"},
                    {dxNavBar1ItemFileExport, "ActionExport"}, {dxNavBar1ItemFilePrint, "ActionFilePrint"}});
        // Record editors bind nothing to Save As. Activation has only removed its action, so it
        // has to be hidden here.
        dxNavBar1ItemFileSaveAs->setVisible(false);
        // Passing the TFrameEditor test does not rule out these narrower ones: such a page gets
        // the common commands above and the designer on top. Activation hid the designer item, so
        // it is shown again after binding.
        if (IsPageOf(page, "TFrameEditorInvoice") || IsPageOf(page, "TFrameEditorTicketNumber") ||
            IsPageOf(page, "TFrameEditorTicketPrinter")) {
            bind(page, {{dxNavBar1ItemReportDesigner, "ActionReportDesigner"}});
            dxNavBar1ItemReportDesigner->setVisible(true);
        }
        if (IsPageOf(page, "TFrameEditorTicket") || IsPageOf(page, "TFrameEditorTicketRetail")) {
            // The items keep their own icons.
            for (const Binding &binding : {Binding{dxNavBar1ItemFileRestore, "ActionFileRestore"},
                                           Binding{dxNavBar1ItemFileMove, "ActionFileMove"}}) {
                // Copies the item's image number onto the page's action before the two are bound:
                // 78 for Restore and 77 for Move, as given in createNavBar. An action the page
                // does not have is skipped.
                if (QAction *action = PageAction(page, binding.action))
                    Ui::ActionList::setImageIndex(action, binding.item->imageIndex());
            }
            bind(page, {{dxNavBar1ItemFileRestore, "ActionFileRestore"}, {dxNavBar1ItemFileMove, "ActionFileMove"}});
        }
    } else if (IsPageOf(page, "TFrameTicket") || IsPageOf(page, "TFrameTicketCompact")) {
        showGroup(dxNavBar1, dxNavBar1GroupTicket);
        bind(page, {{dxNavBar1ItemFileNew, "ActionFileNew"}, {dxNavBar1ItemFileSave, "ActionFileSave"},
                    {dxNavBar1ItemFileDelete, "ActionFileDelete"}, {dxNavBar1ItemFileCancel, "ActionFileCancel"},
                    {dxNavBar1ItemUndo, "ActionUndo"}, {dxNavBar1ItemMap, "ActionViewMap"}});
        // The weighing page is asked which action its print button stands for, instead of one
        // being looked up by a fixed name. Without the getter the item ends with no action.
        dxNavBar1ItemFilePrint->setAction(actionGetter(page, "GetPrintButtonAction"));
        // The Inspector item gets the window's own action, not the page's. ActionVGridExecute
        // passes the command on to the page, so the same window action serves the retail screen
        // too.
        dxNavBar1ItemVGrid->setAction(ActionVGrid);
        ActionVGrid->setVisible(true);
    } else if (IsPageOf(page, "TFrameTicketRetail")) {
        showGroup(dxNavBar1, dxNavBar1GroupRetailTicket);
        // The retail screen names its actions differently: New is ActionNewTicket here and
        // ActionFileNew on the other weighing screens. Print is bound to a single action that
        // covers saving and printing.
        bind(page, {{dxNavBar1ItemFileNew, "ActionNewTicket"}, {dxNavBar1ItemFileSave, "ActionSaveTicket"},
                    {dxNavBar1ItemFilePrint, "ActionSaveAndPrintTicket"}, {dxNavBar1ItemReadGross, "ActionReadGross"},
                    {dxNavBar1ItemReadTare, "ActionReadTare"}, {dxNavBar1ItemReadItemGross, "ActionReadItemGross"},
                    {dxNavBar1ItemReadItemTare, "ActionReadItemTare"}, {dxNavBar1ItemTareIn, "ActionTareIn"}});
        dxNavBar1ItemVGrid->setAction(ActionVGrid);
        ActionVGrid->setVisible(true);
    } else if (IsPageOf(page, "TFrameChartLoadSummary")) {
        showGroup(dxNavBar1, dxNavBar1GroupFile);
        // A chart only offers printing. The group's other file commands lost their action at
        // activation but not their place, so these ten are hidden one by one.
        hideItems({dxNavBar1ItemFileNew, dxNavBar1ItemFileSave, dxNavBar1ItemFileSaveAs, dxNavBar1ItemFileCancel,
              dxNavBar1ItemFileDelete, dxNavBar1ItemUndo, dxNavBar1ItemFileExportExcel, dxNavBar1ItemPDFExport,
              dxNavBar1ItemFileImport, dxNavBar1ItemFileExport});
        bind(page, {{dxNavBar1ItemFilePrint, "ActionPrint"}});
    } else if (IsPageOf(page, "TFrameGridLoadSummary")) {
        showGroup(dxNavBar1, dxNavBar1GroupFile);
        // The actions are those of the record editor that shows the summary's result.
        const QObject *editor = objectGetter(page, "GetResultEditor");
        // Hides what a summary has no use for. Save and the exports stay, as the result editor
        // supplies their actions.
        hideItems({dxNavBar1ItemFileNew, dxNavBar1ItemFileSaveAs, dxNavBar1ItemFileCancel, dxNavBar1ItemFileDelete,
              dxNavBar1ItemUndo, dxNavBar1ItemFileImport});
        // When the page has no GetResultEditor, or it returns null, the names are looked up on the
        // page itself. The editor is the one that exists at the moment of binding.
        bind(editor ? editor : page, {{dxNavBar1ItemFileSave, "ActionFileSave"}, {dxNavBar1ItemFileExportExcel, "ActionExportExcel"},
                                      {dxNavBar1ItemPDFExport, "ActionExportPDF"}, {dxNavBar1ItemFileExport, "ActionExport"},
                                      {dxNavBar1ItemFilePrint, "ActionFilePrint"}});
    } else if (IsPageOf(page, "TFrameSettings")) {
        // showGroup is not used here: the File group becomes available, but the Program group
        // stays in front when the settings open.
        dxNavBar1GroupFile->setVisible(true);
        dxNavBar1->setActiveGroup(dxNavBar1GroupTop);
        // The file commands show while a page that edits rows (the cameras) is chosen.
        bind(page, {{dxNavBar1ItemFilePrint, "ActionPrint"}, {dxNavBar1ItemFileNew, "ActionFileNew"}, {dxNavBar1ItemFileSave, "ActionFileSave"},
                    {dxNavBar1ItemFileCancel, "ActionFileCancel"}, {dxNavBar1ItemFileDelete, "ActionFileDelete"}});
    } else if (IsPageOf(page, "TFrameEditorOrder")) {
        showGroup(dxNavBar1, dxNavBar1GroupFile);
        bind(page, {{dxNavBar1ItemFileNew, "ActionFileNew"}, {dxNavBar1ItemFileSave, "ActionFileSave"}});
        // These are hidden after the group is shown, since the order page binds nothing to them.
        // Import and Export are missing from the list because they are bound and shown just below.
        hideItems({dxNavBar1ItemFileSaveAs, dxNavBar1ItemFileCancel, dxNavBar1ItemFileDelete, dxNavBar1ItemUndo,
              dxNavBar1ItemFileExportExcel, dxNavBar1ItemPDFExport});
        bind(page, {{dxNavBar1ItemFileExport, "ActionExport"}, {dxNavBar1ItemFileImport, "ActionImport"},
                    {dxNavBar1ItemFilePrint, "ActionFilePrint"}, {dxNavBar1ItemReportDesigner, "ActionReportDesigner"},
                    {dxNavBar1ItemTicketSchedule, "ActionSchedule"}, {dxNavBar1ItemAddMaterialsToOrder, "ActionAddMaterialsToOrder"},
                    {dxNavBar1ItemAddZonesToOrder, "ActionAddZonesToOrder"}});
        // Three of these are created hidden, and the designer was hidden at activation, so binding
        // is followed by an explicit show. For the designer this is provisional: the loop after
        // this one has the last word.
        for (Ui::NavBarItem *shown : {dxNavBar1ItemFileExport, dxNavBar1ItemFileImport, dxNavBar1ItemReportDesigner,
                                      dxNavBar1ItemTicketSchedule, dxNavBar1ItemAddMaterialsToOrder, dxNavBar1ItemAddZonesToOrder})
            shown->setVisible(true);
        // Printing and designing follow the page's actions, which a version without the quote
        // layouts hides.
        for (const Binding &printing : {Binding{dxNavBar1ItemFilePrint, "ActionFilePrint"}, Binding{dxNavBar1ItemReportDesigner, "ActionReportDesigner"}}) {
            // A missing action counts as hidden. If ActionReportDesigner exists but is invisible,
            // the loop above has shown its item and this one hides it again. Visibility is read
            // once, at binding.
            const QAction *action = PageAction(page, printing.action);
            printing.item->setVisible(action && action->isVisible());
        }
    } else if (IsPageOf(page, "TFrameLayoutFastReport")) {
        showGroup(dxNavBar1, dxNavBar1GroupFile);
        // The report page is the one kind that binds Save As, report settings, preview and email.
        // Its PDF item runs ActionPDFExport, where record editors bind the same item to
        // ActionExportPDF.
        bind(page, {{dxNavBar1ItemFileSaveAs, "ActionSaveAs"}, {dxNavBar1ItemReportDesigner, "ActionReportDesigner"},
                    {dxNavBar1ItemReportSettings, "ActionReportSettings"}, {dxNavBar1ItemDOCExport, "ActionDOCExport"},
                    {dxNavBar1ItemODSExport, "ActionODSExport"}, {dxNavBar1ItemODTExport, "ActionODTExport"},
                    {dxNavBar1ItemPDFExport, "ActionPDFExport"}, {dxNavBar1ItemXLSExport, "ActionXLSExport"},
                    {dxNavBar1ItemEmail, "ActionPDFEmail"}, {dxNavBar1ItemFilePreview, "ActionPreview"},
                    {dxNavBar1ItemFilePrint, "ActionPrint"}});
    }
}

// Answers through allow whether the page may be left. A refusal returns before anything on the bar
// changes, so the page goes on with its commands intact. The start screen's parts come back only
// later, in dxTileControl1ItemDeactivateDetail.
void TFormMain::dxTileControl1ItemDeactivatingDetail(Ui::TileItem *item, bool *allow)
{
    // A vehicle-position check in full screen keeps the operator on the weighing page.
    if (FWeighOutSettings.DetectVehiclePosition != 0 && GetDMSystem()->ActionViewFullScreen->isChecked()) {
        *allow = false;
        return;
    }
    // An edit left on the screen is asked about while the screen still shows, before the start
    // screen's bar and title come back; when the program ends nobody is there to answer.
    if (!Ui::IsTerminating() && FOpenScreen && FOpenScreen->beforeLeave && item->detail() && item->detail() == openPage()) {
        QWidget *page = item->detail();
        // The request is noted before the question is put, so the screen has heard of it by the
        // time beforeLeave runs.
        noteLeaveRequest();
        // A value still being typed in a box has not reached its row yet. It is handed over before
        // beforeLeave runs; otherwise the question could miss the last entry.
        Ui::HandTypedValuesToTheirRows(page);
        // False until beforeLeave says otherwise. If it raises an error, the assignment never
        // happens and the page stays.
        bool leave = false;
        // An error of the question's steps is told here: passed on, it would cross the
        // toolkit's signal, and the page stays with what was typed.
        Ui::RunShowingErrors([&] { leave = FOpenScreen->beforeLeave(page, FOpenContext); });
        if (!leave) {
            *allow = false;
            // Returns with the tile still as it was while its page is open; it is enabled only on
            // the way out, below.
            return;
        }
    }
    *allow = true;
    // The tile was not clickable while its own page was shown; now that the page is leaving, it
    // can open one again.
    item->setEnabled(true);
    // The File and retail groups go as soon as leaving is allowed. The Ticket group is hidden in
    // dxTileControl1ItemDeactivateDetail.
    dxNavBar1GroupFile->setVisible(false);
    dxNavBar1ItemFilePrint->setVisible(false);
    dxNavBar1GroupRetailTicket->setVisible(false);
}

// Undoes what dxTileControl1ItemActivateDetail and bindNavBarToPage did, so that the start screen
// has its own commands again and nothing on the bar points at the page being left.
void TFormMain::dxTileControl1ItemDeactivateDetail(Ui::TileItem *item)
{
    // While the program ends, or once the tile control is gone, nothing is restored, and the
    // removals at the end of this method are left out as well.
    if (!dxTileControl1 || Ui::IsTerminating())
        return;
    // The start screen comes back as it first showed, with its heading, whichever way the page
    // was left (its back arrow too, not only Home): the tiles keep their size and place.
    dxTileControl1->setTitleText(GetProductNameAndVersion());
    // Brings the heading back from the -100 set when the page opened.
    dxTileControl1->setTitleVerticalIndent(8);
    ResetNavBarGroupItems(dxNavBar1GroupFile, nullptr, false);
    for (Ui::NavBarItem *navItem : {dxNavBar1ItemViewZoomIn, dxNavBar1ItemViewZoomOut, dxNavBar1ItemViewZoomReset})
        UnbindAndHide(navItem);
    dxNavBar1->setActiveGroup(dxNavBar1GroupTop);
    // Home and Appearance are links of the File group too, so they get the window's actions after
    // that group's reset; done before it, the reset could undo them.
    dxNavBar1ItemHome->setAction(ActionHome);
    dxNavBar1ItemAppearance->setAction(ActionAppearance);
    dxNavBar1ItemFileSettings->setAction(ActionFileSettings);
    dxNavBar1ItemFileExit->setAction(FileExit);
    // The three order commands and the map are offered by one kind of page each. Map is linked
    // only in the Ticket group, so resetting the File group does not reach it.
    for (Ui::NavBarItem *navItem : {dxNavBar1ItemAddMaterialsToOrder, dxNavBar1ItemAddZonesToOrder, dxNavBar1ItemTicketSchedule,
                                    dxNavBar1ItemMap})
        UnbindAndHide(navItem);
    dxTileControl1ActionBarItemTilesRemoveChecked->setVisible(true);
    dxTileControl1ActionBarItemTilesRestore->setVisible(true);
    dxNavBar1GroupRetailTicket->setVisible(false);
    dxNavBar1GroupTicket->setVisible(false);
    setWindowTitle(GetProductName());
    // The page is taken off both notification lists while the tile still has it, so that neither
    // list keeps a window that is about to go.
    if (QWidget *detail = item ? item->detail() : nullptr) {
        TMainFormDatabase &database = MainFormDatabase();
        // The connection list is touched only while a database module exists, as logging out may
        // have freed it. The skin list does not depend on the module.
        if (database.ModuleExists())
            database.RemoveConnectionWindow(detail);
        database.RemoveSkinChangeWindow(detail);
    }
}

// Passes the Inspector command to the action of the same name on the weighing page. The page is
// looked up on the ticket tile alone, and if it is none of the three weighing screens the command
// does nothing.
void TFormMain::ActionVGridExecute()
{
    QWidget *page = dxTileControl1ItemTicket->detail();
    if (IsPageOf(page, "TFrameTicket") || IsPageOf(page, "TFrameTicketCompact") || IsPageOf(page, "TFrameTicketRetail"))
        Execute(PageAction(page, "ActionVGrid"));
}
