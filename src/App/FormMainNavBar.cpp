// The main window's navigation bar follows the open page: when a tile's page opens, the bar's
// items are bound to the actions of the page's screen by the screen's kind; when it is left,
// they go back to the start screen's own.
#include "App/FormMain.h"

#include "App/FormMainParts.h"
#include "Shell/FrameLayout.h"
#include "App/MainFormDatabase.h"
#include "Helper/Services/DMSystem.h"
#include "Helper/Ui/NavBarHelpers.h"
#include "Helper/System/VersionHelpers.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Navigation/NavBar.h"
#include "Platform/Ui/Navigation/TileControl.h"

using namespace FormMainParts;

namespace {

struct Binding {
    Ui::NavBarItem *item;
    const char *action;
};

void bind(const QObject *page, std::initializer_list<Binding> bindings)
{
    for (const Binding &binding : bindings)
        binding.item->setAction(PageAction(page, binding.action));
}

void hideItems(std::initializer_list<Ui::NavBarItem *> items)
{
    for (Ui::NavBarItem *item : items)
        item->setVisible(false);
}

// What an invokable getter of the page returns (GetPrintButtonAction returns a QAction *,
// GetResultEditor a QObject *); none when the page has no such getter.
bool hasGetter(const QObject *page, const char *getter)
{
    return page && page->metaObject()->indexOfMethod(QByteArray(getter) + "()") >= 0;
}

QAction *actionGetter(QObject *page, const char *getter)
{
    QAction *result = nullptr;
    if (hasGetter(page, getter))
        QMetaObject::invokeMethod(page, getter, Qt::DirectConnection, Q_RETURN_ARG(QAction *, result));
    return result;
}

QObject *objectGetter(QObject *page, const char *getter)
{
    QObject *result = nullptr;
    if (hasGetter(page, getter))
        QMetaObject::invokeMethod(page, getter, Qt::DirectConnection, Q_RETURN_ARG(QObject *, result));
    return result;
}

void showGroup(Ui::NavBar *bar, Ui::NavBarGroup *group)
{
    group->setVisible(true);
    bar->setActiveGroup(group);
}

} // namespace

void TFormMain::dxTileControl1ItemActivateDetail(Ui::TileItem *item)
{
    dxTileControl1->beginUpdate();
    dxTileControl1->setTitleVerticalIndent(-100);
    dxTileControl1ActionBarItemTilesRemoveChecked->setVisible(false);
    dxTileControl1ActionBarItemTilesRestore->setVisible(false);
    dxTileControl1->endUpdate();

    for (Ui::NavBarItem *navItem : {dxNavBar1ItemFilePreview, dxNavBar1ItemFilePrint, dxNavBar1ItemReportDesigner,
                                    dxNavBar1ItemReportSettings, dxNavBar1ItemDOCExport, dxNavBar1ItemODSExport,
                                    dxNavBar1ItemODTExport, dxNavBar1ItemPDFExport, dxNavBar1ItemXLSExport, dxNavBar1ItemEmail,
                                    dxNavBar1ItemVGrid})
        UnbindAndHide(navItem);
    for (Ui::NavBarItem *navItem : {dxNavBar1ItemFileNew, dxNavBar1ItemFileSave, dxNavBar1ItemFileSaveAs, dxNavBar1ItemFileCancel,
                                    dxNavBar1ItemFileDelete, dxNavBar1ItemUndo, dxNavBar1ItemFileExportExcel,
                                    dxNavBar1ItemFileImport, dxNavBar1ItemFileExport})
        navItem->setAction(nullptr);

    QWidget *detail = item ? item->detail() : nullptr;
    if (detail)
        bindNavBarToPage(detail);

    const QString text = item ? item->text() : QString();
    // The screen first and the program last: the desktop adds the program's name to a title
    // that does not end with it ("Vendrel - Customers — Vendrel").
    setWindowTitle(text.isEmpty() ? GetProductName() : text + QStringLiteral(" - ") + GetProductName());
    if (detail) {
        MainFormDatabase().AddSkinChangeWindow(detail);
        runAfterShow(detail);
    }
}

void TFormMain::bindNavBarToPage(QWidget *page)
{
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
        dxNavBar1ItemFileSaveAs->setVisible(false);
        if (IsPageOf(page, "TFrameEditorInvoice") || IsPageOf(page, "TFrameEditorTicketNumber") ||
            IsPageOf(page, "TFrameEditorTicketPrinter")) {
            bind(page, {{dxNavBar1ItemReportDesigner, "ActionReportDesigner"}});
            dxNavBar1ItemReportDesigner->setVisible(true);
        }
        if (IsPageOf(page, "TFrameEditorTicket") || IsPageOf(page, "TFrameEditorTicketRetail")) {
            // The items keep their own icons.
            for (const Binding &binding : {Binding{dxNavBar1ItemFileRestore, "ActionFileRestore"},
                                           Binding{dxNavBar1ItemFileMove, "ActionFileMove"}}) {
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
        dxNavBar1ItemFilePrint->setAction(actionGetter(page, "GetPrintButtonAction"));
        dxNavBar1ItemVGrid->setAction(ActionVGrid);
        ActionVGrid->setVisible(true);
    } else if (IsPageOf(page, "TFrameTicketRetail")) {
        showGroup(dxNavBar1, dxNavBar1GroupRetailTicket);
        bind(page, {{dxNavBar1ItemFileNew, "ActionNewTicket"}, {dxNavBar1ItemFileSave, "ActionSaveTicket"},
                    {dxNavBar1ItemFilePrint, "ActionSaveAndPrintTicket"}, {dxNavBar1ItemReadGross, "ActionReadGross"},
                    {dxNavBar1ItemReadTare, "ActionReadTare"}, {dxNavBar1ItemReadItemGross, "ActionReadItemGross"},
                    {dxNavBar1ItemReadItemTare, "ActionReadItemTare"}, {dxNavBar1ItemTareIn, "ActionTareIn"}});
        dxNavBar1ItemVGrid->setAction(ActionVGrid);
        ActionVGrid->setVisible(true);
    } else if (IsPageOf(page, "TFrameChartLoadSummary")) {
        showGroup(dxNavBar1, dxNavBar1GroupFile);
        hideItems({dxNavBar1ItemFileNew, dxNavBar1ItemFileSave, dxNavBar1ItemFileSaveAs, dxNavBar1ItemFileCancel,
              dxNavBar1ItemFileDelete, dxNavBar1ItemUndo, dxNavBar1ItemFileExportExcel, dxNavBar1ItemPDFExport,
              dxNavBar1ItemFileImport, dxNavBar1ItemFileExport});
        bind(page, {{dxNavBar1ItemFilePrint, "ActionPrint"}});
    } else if (IsPageOf(page, "TFrameGridLoadSummary")) {
        showGroup(dxNavBar1, dxNavBar1GroupFile);
        // The actions are those of the record editor that shows the summary's result.
        const QObject *editor = objectGetter(page, "GetResultEditor");
        hideItems({dxNavBar1ItemFileNew, dxNavBar1ItemFileSaveAs, dxNavBar1ItemFileCancel, dxNavBar1ItemFileDelete,
              dxNavBar1ItemUndo, dxNavBar1ItemFileImport});
        bind(editor ? editor : page, {{dxNavBar1ItemFileSave, "ActionFileSave"}, {dxNavBar1ItemFileExportExcel, "ActionExportExcel"},
                                      {dxNavBar1ItemPDFExport, "ActionExportPDF"}, {dxNavBar1ItemFileExport, "ActionExport"},
                                      {dxNavBar1ItemFilePrint, "ActionFilePrint"}});
    } else if (IsPageOf(page, "TFrameSettings")) {
        dxNavBar1GroupFile->setVisible(true);
        dxNavBar1->setActiveGroup(dxNavBar1GroupTop);
        // The file commands show while a page that edits rows (the cameras) is chosen.
        bind(page, {{dxNavBar1ItemFilePrint, "ActionPrint"}, {dxNavBar1ItemFileNew, "ActionFileNew"}, {dxNavBar1ItemFileSave, "ActionFileSave"},
                    {dxNavBar1ItemFileCancel, "ActionFileCancel"}, {dxNavBar1ItemFileDelete, "ActionFileDelete"}});
    } else if (IsPageOf(page, "TFrameEditorOrder")) {
        showGroup(dxNavBar1, dxNavBar1GroupFile);
        bind(page, {{dxNavBar1ItemFileNew, "ActionFileNew"}, {dxNavBar1ItemFileSave, "ActionFileSave"}});
        hideItems({dxNavBar1ItemFileSaveAs, dxNavBar1ItemFileCancel, dxNavBar1ItemFileDelete, dxNavBar1ItemUndo,
              dxNavBar1ItemFileExportExcel, dxNavBar1ItemPDFExport});
        bind(page, {{dxNavBar1ItemFileExport, "ActionExport"}, {dxNavBar1ItemFileImport, "ActionImport"},
                    {dxNavBar1ItemFilePrint, "ActionFilePrint"}, {dxNavBar1ItemReportDesigner, "ActionReportDesigner"},
                    {dxNavBar1ItemTicketSchedule, "ActionSchedule"}, {dxNavBar1ItemAddMaterialsToOrder, "ActionAddMaterialsToOrder"},
                    {dxNavBar1ItemAddZonesToOrder, "ActionAddZonesToOrder"}});
        for (Ui::NavBarItem *shown : {dxNavBar1ItemFileExport, dxNavBar1ItemFileImport, dxNavBar1ItemReportDesigner,
                                      dxNavBar1ItemTicketSchedule, dxNavBar1ItemAddMaterialsToOrder, dxNavBar1ItemAddZonesToOrder})
            shown->setVisible(true);
        // Printing and designing follow the page's actions, which a version without the quote
        // layouts hides.
        for (const Binding &printing : {Binding{dxNavBar1ItemFilePrint, "ActionFilePrint"}, Binding{dxNavBar1ItemReportDesigner, "ActionReportDesigner"}}) {
            const QAction *action = PageAction(page, printing.action);
            printing.item->setVisible(action && action->isVisible());
        }
    } else if (IsPageOf(page, "TFrameLayoutFastReport")) {
        showGroup(dxNavBar1, dxNavBar1GroupFile);
        bind(page, {{dxNavBar1ItemFileSaveAs, "ActionSaveAs"}, {dxNavBar1ItemReportDesigner, "ActionReportDesigner"},
                    {dxNavBar1ItemReportSettings, "ActionReportSettings"}, {dxNavBar1ItemDOCExport, "ActionDOCExport"},
                    {dxNavBar1ItemODSExport, "ActionODSExport"}, {dxNavBar1ItemODTExport, "ActionODTExport"},
                    {dxNavBar1ItemPDFExport, "ActionPDFExport"}, {dxNavBar1ItemXLSExport, "ActionXLSExport"},
                    {dxNavBar1ItemEmail, "ActionPDFEmail"}, {dxNavBar1ItemFilePreview, "ActionPreview"},
                    {dxNavBar1ItemFilePrint, "ActionPrint"}});
    }
}

void TFormMain::dxTileControl1ItemDeactivatingDetail(Ui::TileItem *item, bool *allow)
{
    // A vehicle-position check in full screen keeps the operator on the weighing page.
    if (FWeighOutSettings.DetectVehiclePosition != 0 && GetDMSystem()->ActionViewFullScreen->isChecked()) {
        *allow = false;
        return;
    }
    // An edit left on the screen is asked about while the screen still shows, before the start
    // screen's bar and title come back; when the program ends nobody is there to answer.
    if (!Ui::IsTerminating() && FOpenScreen && FOpenScreen->beforeLeave && item->detail() && item->detail() == openPage() &&
        !FOpenScreen->beforeLeave(item->detail(), FOpenContext)) {
        *allow = false;
        return;
    }
    *allow = true;
    item->setEnabled(true);
    dxNavBar1GroupFile->setVisible(false);
    dxNavBar1ItemFilePrint->setVisible(false);
    dxNavBar1GroupRetailTicket->setVisible(false);
}

void TFormMain::dxTileControl1ItemDeactivateDetail(Ui::TileItem *item)
{
    if (!dxTileControl1 || Ui::IsTerminating())
        return;
    // The start screen comes back as it first showed, with its heading, whichever way the page
    // was left (its back arrow too, not only Home): the tiles keep their size and place.
    dxTileControl1->setTitleText(GetProductNameAndVersion());
    dxTileControl1->setTitleVerticalIndent(8);
    ResetNavBarGroupItems(dxNavBar1GroupFile, nullptr, false);
    for (Ui::NavBarItem *navItem : {dxNavBar1ItemViewZoomIn, dxNavBar1ItemViewZoomOut, dxNavBar1ItemViewZoomReset})
        UnbindAndHide(navItem);
    dxNavBar1->setActiveGroup(dxNavBar1GroupTop);
    dxNavBar1ItemHome->setAction(ActionHome);
    dxNavBar1ItemAppearance->setAction(ActionAppearance);
    dxNavBar1ItemFileSettings->setAction(ActionFileSettings);
    dxNavBar1ItemFileExit->setAction(FileExit);
    for (Ui::NavBarItem *navItem : {dxNavBar1ItemAddMaterialsToOrder, dxNavBar1ItemAddZonesToOrder, dxNavBar1ItemTicketSchedule,
                                    dxNavBar1ItemMap})
        UnbindAndHide(navItem);
    dxTileControl1ActionBarItemTilesRemoveChecked->setVisible(true);
    dxTileControl1ActionBarItemTilesRestore->setVisible(true);
    dxNavBar1GroupRetailTicket->setVisible(false);
    dxNavBar1GroupTicket->setVisible(false);
    setWindowTitle(GetProductName());
    if (QWidget *detail = item ? item->detail() : nullptr) {
        TMainFormDatabase &database = MainFormDatabase();
        if (database.ModuleExists())
            database.RemoveConnectionWindow(detail);
        database.RemoveSkinChangeWindow(detail);
    }
}

void TFormMain::ActionVGridExecute()
{
    QWidget *page = dxTileControl1ItemTicket->detail();
    if (IsPageOf(page, "TFrameTicket") || IsPageOf(page, "TFrameTicketCompact") || IsPageOf(page, "TFrameTicketRetail"))
        Execute(PageAction(page, "ActionVGrid"));
}
