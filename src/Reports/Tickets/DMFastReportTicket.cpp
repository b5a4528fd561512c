/*
 * Drives one report engine for ticket layouts, from loading a layout file to previewing, printing,
 * copying and editing it. LoadReport is the centre: it replaces the layout, its settings, the list
 * of group headers and the enabled state of the actions, and both the designer and Save As end by
 * calling it. Ticket events arrive as window messages, are reduced to an add, update or delete,
 * and refresh the datasets and then the preview. The zoom, outline and thumbnail actions work on
 * the engine's current preview control and do nothing without one.
 */
#include "Reports/Tickets/DMFastReportTicket.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Database/DMDatabase.h"
#include "Database/ModuleEventWindow.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Helper/Services/DMSystem.h"
#include "Helper/Ui/MenuImages.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Report/Layout/Layout.h"
#include "Platform/Report/Layout/LayoutReader.h"
#include "Platform/Report/Preview/PreviewControl.h"
#include "Platform/Report/Designer/LayoutDesigner.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Sys/Files/IniFile.h"
#include "Platform/Sys/Desktop/ShellOpen.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Sys/Program/WindowMessages.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Reports/Tickets/TicketReportDatasets.h"
#include "Reports/Vdfastreporthelper.h"

namespace {

// Ties an event's registered name to the window message it arrives as and to the name handed to
// the alert handler. Twelve events share three passed-on names, so a changed ticket item is
// treated as a changed ticket: "UpdateTicketItem" is passed on as "updateticket".
struct TicketEvent {
    const char *name;
    quint32 message;
    const char *passedOn;
};

// The ticket changes an open report follows, each with its window message.
constexpr TicketEvent TicketEvents[] = {
    {"AddTicketCurrentDate", Sys::WM_APP + 718, "addticket"},
    {"UpdateTicketCurrentDate", Sys::WM_APP + 719, "updateticket"},
    {"DeleteTicketCurrentDate", Sys::WM_APP + 720, "deleteticket"},
    {"AddTicket", Sys::WM_APP + 721, "addticket"},
    {"UpdateTicket", Sys::WM_APP + 722, "updateticket"},
    {"DeleteTicket", Sys::WM_APP + 723, "deleteticket"},
    {"AddTicketItem", Sys::WM_APP + 772, "addticket"},
    {"UpdateTicketItem", Sys::WM_APP + 773, "updateticket"},
    {"DeleteTicketItem", Sys::WM_APP + 774, "deleteticket"},
    {"AddTicketItemCurrentDate", Sys::WM_APP + 775, "addticket"},
    {"UpdateTicketItemCurrentDate", Sys::WM_APP + 776, "updateticket"},
    {"DeleteTicketItemCurrentDate", Sys::WM_APP + 777, "deleteticket"},
};

// The opener is created at the first call and shared by all instances. It is returned by reference
// so that SetFileOpener can replace it.
TDMFastReportTicket::FileOpener &fileOpener()
{
    static TDMFastReportTicket::FileOpener opener = [](const QString &fileName) { return Sys::OpenFile(fileName); };
    return opener;
}

QString SettingsFileOf(const QString &layoutFile)
{
    const QFileInfo info(layoutFile);
    // Only the last suffix is exchanged: "D:/Report/scale.v2.fr3" has its settings in
    // "D:/Report/scale.v2.ini".
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".ini"));
}

} // namespace

void TDMFastReportTicket::SetFileOpener(FileOpener opener)
{
    // An empty opener brings back the system's own, so the stored function can be called without a
    // test.
    fileOpener() = opener ? std::move(opener) : FileOpener([](const QString &fileName) { return Sys::OpenFile(fileName); });
}

static bool &excelAvailableDefault()
{
    static bool available = true;
    return available;
}

void TDMFastReportTicket::SetExcelAvailableDefault(bool available)
{
    // The constructor copies this value, so a change reaches only the modules created afterwards.
    excelAvailableDefault() = available;
}

TDMFastReportTicket::TDMFastReportTicket(QObject *owner) : QObject(owner), ExcelAvailable(excelAvailableDefault())
{
    setObjectName(QStringLiteral("DMFastReportTicket"));
    // The report comes first because later steps work on it. The ticket events come last: an alert
    // refreshes the datasets and the preview, which have to be in place by then.
    createReport();
    createExports();
    createActions();
    createEditRepository();
    LoadMailExportSettings();
    LoadUserDatasets();
    registerTicketEvents();
}

TDMFastReportTicket::~TDMFastReportTicket()
{
    // The event window goes first, so that no ticket message can reach WndProc while the datasets
    // are being freed.
    FTicketEvents.reset();
    ReportSettings.reset();
    FreeUserDatasets();
}

void TDMFastReportTicket::createReport()
{
    frxReport1 = new Report::ReportEngine(this);
    frxReport1->setObjectName(QStringLiteral("frxReport1"));
    frxReport1->printOptions().printer = QStringLiteral("Default");
    frxReport1->printOptions().printOnSheet = 0;
    frxReport1->previewOptions().zoom = 1.0;
    frxReport1->previewOptions().thumbnailVisible = true;
    // A site's layout made from the ticket layout exports its printed line as the ticket does.
    TicketReportDatasets::KeepPrintedLineToPaper(frxReport1);
    connect(frxReport1, &Report::ReportEngine::beginDoc, this, &TDMFastReportTicket::frxReport1BeginDoc);
    connect(frxReport1, &Report::ReportEngine::endDoc, this, &TDMFastReportTicket::frxReport1EndDoc);
    connect(frxReport1, &Report::ReportEngine::preview, this, &TDMFastReportTicket::frxReport1Preview);
    connect(frxReport1, &Report::ReportEngine::closePreview, this, &TDMFastReportTicket::frxReport1ClosePreview);
    OpenDialog = new Ui::FileDialog(Ui::FileDialog::Mode::Open, QStringLiteral("OpenDialog"), this);
    SaveDialog = new Ui::FileDialog(Ui::FileDialog::Mode::Save, QStringLiteral("SaveDialog"), this);
    OpenDialog->setTitle(tr("Open Report Format"));
    // Save As copies and never replaces a file: asking whether to replace one would mislead.
    SaveDialog->setConfirmOverwrite(false);
}

void TDMFastReportTicket::createActions()
{
    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    if (MenuImages)
        ActionList1->setImages(MenuImages->cxImageListFrameEditorNavBar);
    // Creates the action in the list, stores it in the member passed by reference and connects its
    // handler. Actions added as disabled wait for LoadReport, which enables them according to what
    // it could load.
    auto add = [this](QAction *&action, const char *name, const QString &caption, const QString &hint, int image,
                      bool enabled, void (TDMFastReportTicket::*handler)()) {
        action = ActionList1->add(QString::fromLatin1(name), caption, hint, image);
        action->setEnabled(enabled);
        Ui::ConnectShowingErrors(action, this, handler);
    };
    add(ActionZoomIn, "ActionZoomIn", tr("Zoom In"), tr("Zoom In"), 12, true, &TDMFastReportTicket::ActionZoomInExecute);
    add(ActionZoomOut, "ActionZoomOut", tr("Zoom Out"), tr("Zoom Out"), 13, true, &TDMFastReportTicket::ActionZoomOutExecute);
    add(ActionOutlineVisible, "ActionOutlineVisible", tr("Outline Visible"), tr("Outline Visible"), 47, true,
        &TDMFastReportTicket::ActionOutlineVisibleExecute);
    add(ActionThumbnailVisible, "ActionThumbnailVisible", tr("Thumbnail Visible"), tr("Thumbnail Visible"), 46, true,
        &TDMFastReportTicket::ActionThumbnailVisibleExecute);
    // Qt flips a checkable action before its handler runs, so the handlers of these two read the
    // new state from isChecked.
    ActionOutlineVisible->setCheckable(true);
    ActionThumbnailVisible->setCheckable(true);
    add(ActionSaveAs, "ActionSaveAs", tr("Save As..."), tr("Save As..."), 7, false, &TDMFastReportTicket::ActionSaveAsExecute);
    add(ActionPrint, "ActionPrint", tr("Print..."), tr("Print"), 3, true, &TDMFastReportTicket::ActionPrintExecute);
    add(ActionPDFEmail, "ActionPDFEmail", tr("Email PDF"), tr("Email PDF"), 35, false, &TDMFastReportTicket::ActionPDFEmailExecute);
    add(ActionDOCExport, "ActionDOCExport", tr("Export as Word..."), tr("Export as Word..."), 64, false,
        &TDMFastReportTicket::ActionDOCExportExecute);
    add(ActionODSExport, "ActionODSExport", tr("Export as ODS..."), tr("Export as OpenDocument Spreadsheet..."), 71, false,
        &TDMFastReportTicket::ActionODSExportExecute);
    add(ActionODTExport, "ActionODTExport", tr("Export as ODT..."), tr("Export as OpenDocument Text..."), 79, false,
        &TDMFastReportTicket::ActionODTExportExecute);
    add(ActionPDFExport, "ActionPDFExport", tr("Export as PDF..."), tr("Export as PDF..."), 34, false,
        &TDMFastReportTicket::ActionPDFExportExecute);
    add(ActionXLSExport, "ActionXLSExport", tr("Export as Excel..."), tr("Export as Excel..."), 63, false,
        &TDMFastReportTicket::ActionXLSExportExecute);
    add(ActionReportSettings, "ActionReportSettings", tr("Report Settings"), tr("Report Settings"), 65, false,
        &TDMFastReportTicket::ActionReportSettingsExecute);
    add(ActionReportDesigner, "ActionReportDesigner", tr("Report Designer..."), tr("Report Designer..."), 33, true,
        &TDMFastReportTicket::ActionReportDesignerExecute);
    // Checked while the layout is in the editor.
    ActionReportDesigner->setCheckable(true);
    add(ActionPreview, "ActionPreview", tr("Preview..."), tr("Preview"), 74, false, &TDMFastReportTicket::ActionPreviewExecute);
}

void TDMFastReportTicket::createEditRepository()
{
    EditRepository = new Ui::EditRepository(this);
    EditRepository->setObjectName(QStringLiteral("EditRepository"));
    using Kind = Ui::EditRepositoryItem::Kind;
    EditRepositoryComboBoxZoomMode = EditRepository->createItem(Kind::ComboBox, QStringLiteral("EditRepositoryComboBoxZoomMode"));
    // The order matters: the position of the chosen entry is cast to Report::ZoomMode when the
    // choice changes.
    EditRepositoryComboBoxZoomMode->items = {tr("Default"), tr("Whole Page"), tr("Page Width")};
    EditRepositoryComboBoxZoomMode->fixedList = true;
    EditRepositoryComboBoxZoomMode->immediatePost = true;
    EditRepositoryCheckComboBoxGroupHeader =
        EditRepository->createItem(Kind::CheckComboBox, QStringLiteral("EditRepositoryCheckComboBoxGroupHeader"));
    connect(EditRepositoryCheckComboBoxGroupHeader, &Ui::EditRepositoryItem::clickCheck, this,
            [this](QWidget *, int index) { EditRepositoryCheckComboBoxGroupHeaderPropertiesClickCheck(index); });
}

// ---- Ticket changes on any computer ----

void TDMFastReportTicket::registerTicketEvents()
{
    TEventNameList names;
    // Names and messages come from the same table that WndProc searches, so a new event needs only
    // a new row there.
    for (const TicketEvent &event : TicketEvents)
        names.append({QString::fromLatin1(event.name), event.message});
    FTicketEvents = std::make_unique<TModuleEventWindow>(*this, QStringLiteral("FastReportTicketWindow"), names,
                                                         [this](Sys::WindowMessage &message) { WndProc(message); });
}

void TDMFastReportTicket::WndProc(Sys::WindowMessage &message)
{
    // Messages that are not in the table are ignored.
    for (const TicketEvent &event : TicketEvents)
        if (event.message == message.msg) {
            FDEventAlerter1Alert(nullptr, QString::fromLatin1(event.passedOn), QVariant());
            return;
        }
}

void TDMFastReportTicket::FDEventAlerter1Alert(QObject *, const QString &eventName, const QVariant &)
{
    const QString name = eventName.toLower();
    if (!name.contains(QLatin1String("ticket")))
        return;
    // The message window is optional. Without it, or with a name that starts with none of the
    // three words, the data is still refreshed below.
    if (DMAlertWindowHelpers) {
        if (name.startsWith(QLatin1String("add")))
            DMAlertWindowHelpers->ShowMessage(QString(), tr("A Ticket was added"), 5, false);
        else if (name.startsWith(QLatin1String("update")))
            DMAlertWindowHelpers->ShowMessage(QString(), tr("A Ticket was updated"), 6, false);
        else if (name.startsWith(QLatin1String("delete")))
            DMAlertWindowHelpers->ShowMessage(QString(), tr("A Ticket was deleted"), 7, false);
    }
    // Masters are refreshed before details, and the preview last, once both hold the new rows.
    RefreshDatasets(MasterDataSets);
    RefreshDatasets(DetailDataSets);
    frxReport1->refreshPreview();
}

// ---- Layouts ----

void TDMFastReportTicket::LoadReport(const QString &fileName)
{
    // The old layout and the list of its group headers go together, before anything can fail, so a
    // failed load leaves nothing of the former report behind.
    frxReport1->clear();
    GroupHeaders.clear();
    ReportFileName = fileName;
    // An empty name or a folder counts as missing too. On cancel the name stays as it was and the
    // load below is tried with it.
    if (!QFileInfo(ReportFileName).isFile()) {
        OpenDialog->setInitialDir(QDir(GetDMSystem()->GetDataFolder()).filePath(QStringLiteral("Report")));
        OpenDialog->setFilter(ReportFileFilter);
        OpenDialog->setFileName(QString());
        const QString previousTitle = OpenDialog->title();
        OpenDialog->setTitle(tr("Select a Report Format"));
        if (OpenDialog->execute())
            ReportFileName = OpenDialog->fileName();
        // The dialog is kept between calls, so the title set for this question is taken back.
        OpenDialog->setTitle(previousTitle);
    }
    // Stays false both when the loader reports failure and when it throws, so the two cases share
    // the branch that drops the settings.
    bool loaded = false;
    try {
        loaded = frxReport1->loadFromFile(ReportFileName);
    } catch (const Report::LayoutError &) {
        // Not a layout: the report stays empty and its actions disabled.
        frxReport1->clear();
    }
    if (loaded) {
        LoadReportSettings();
        GetReportGroupHeaders(frxReport1, 1, GroupHeaders);
    } else {
        ReportSettings.reset();
        ActionReportSettings->setEnabled(false);
    }
    // Runs after a failure as well; the group headers are empty then, and so the list offered to
    // the user is emptied.
    FillGroupHeaderItems();
    setExportActions(loaded);
}

void TDMFastReportTicket::setExportActions(bool loaded)
{
    for (QAction *action : {ActionSaveAs, ActionPreview, ActionPrint, ActionPDFEmail, ActionDOCExport, ActionODSExport,
                            ActionODTExport, ActionPDFExport})
        action->setEnabled(loaded);
    // Excel export needs a loaded layout and Excel itself, so it is kept out of the loop above.
    ActionXLSExport->setEnabled(loaded && ExcelAvailable);
}

void TDMFastReportTicket::LoadReportSettings()
{
    // Dropped before the file is looked for, so a layout without an .ini does not keep the
    // settings of the one before. Other methods rely on this: ReportSettings is set only if the
    // .ini was there when the layout was loaded.
    ReportSettings.reset();
    ActionReportSettings->setEnabled(false);
    const QString settingsFile = SettingsFileOf(ReportFileName);
    if (!QFileInfo(settingsFile).isFile())
        return;
    ReportSettings = std::make_unique<Sys::IniFile>(Sys::IniFile::load(settingsFile));
    ActionReportSettings->setEnabled(true);
}

void TDMFastReportTicket::FillGroupHeaderItems()
{
    auto &items = EditRepositoryCheckComboBoxGroupHeader->checkItems;
    items.clear();
    for (size_t i = 0; i < GroupHeaders.size(); ++i) {
        Ui::EditRepositoryItem::CheckItem item;
        // The band's name serves as the key too: the click handler finds the band again through
        // this description.
        item.description = GroupHeaders[i]->name;
        // Only the outermost group can be clicked at first; each inner one is unlocked by checking
        // the group around it.
        item.enabled = i == 0;
        items.append(item);
    }
    emit EditRepositoryCheckComboBoxGroupHeader->checkItemsChanged();
}

// The user clicks a group header of the page-break list: while a group starts new pages, the
// group inside it may too; the outermost also restarts the page numbers and trades the page
// footer and the page count for the number within the group.
void TDMFastReportTicket::EditRepositoryCheckComboBoxGroupHeaderPropertiesClickCheck(int itemIndex)
{
    auto &items = EditRepositoryCheckComboBoxGroupHeader->checkItems;
    if (itemIndex < 0 || itemIndex >= items.size() || !items[itemIndex].enabled)
        return;
    // The name is looked up in the report as it is now, and anything that is not a group header is
    // left alone.
    auto *band = dynamic_cast<Report::Band *>(frxReport1->findObject(items[itemIndex].description));
    if (!band || band->bandKind != Report::BandKind::GroupHeader)
        return;
    // The item still holds its state from before the click, so the band gets the opposite and the
    // item is then set to match: unchecked becomes a new page for each group, and checked again.
    band->startNewPage = !items[itemIndex].checked;
    items[itemIndex].checked = band->startNewPage;
    if (band->startNewPage) {
        if (itemIndex + 1 < items.size())
            items[itemIndex + 1].enabled = true;
    } else {
        // Unchecking a group clears and locks every group inside it, bands included. With three
        // groups, unchecking the first also stops the second and third from starting pages, so no
        // inner group stays checked under an unchecked one.
        for (int later = itemIndex + 1; later < items.size(); ++later) {
            items[later].checked = false;
            items[later].enabled = false;
            if (auto *inner = dynamic_cast<Report::Band *>(frxReport1->findObject(items[later].description));
                inner && inner->bandKind == Report::BandKind::GroupHeader)
                inner->startNewPage = false;
        }
    }
    if (itemIndex == 0) {
        band->resetPageNumbers = band->startNewPage;
        // The footer and the page count are found by name; a layout that lacks either simply skips
        // that step.
        if (Report::Component *footer = frxReport1->findObject(QStringLiteral("Footer1")))
            footer->visible = !band->startNewPage;
        if (auto *memo = dynamic_cast<Report::MemoObject *>(frxReport1->findObject(QStringLiteral("TotalPages"))))
            memo->text = band->resetPageNumbers ? QStringLiteral("Page [Page]") : QStringLiteral("Page [Page#] of [TotalPages#]");
    }
    // Sent once all items have their final state, so listeners do not see a half-changed list.
    emit EditRepositoryCheckComboBoxGroupHeader->checkItemsChanged();
    frxReport1->refreshPreview();
}

// ---- The layout's own settings, its editor and its copies ----

void TDMFastReportTicket::ActionReportSettingsExecute()
{
    // Without settings there is no file to open. The opener gets the path of the .ini, not the
    // values read from it.
    if (!ReportSettings)
        return;
    fileOpener()(SettingsFileOf(ReportFileName));
}

void TDMFastReportTicket::ActionReportDesignerExecute()
{
    // The designer works on the report with its data; the file it leaves, saved under this name
    // or another, is read again.
    ActionReportDesigner->setChecked(true);
    // The destructor clears the check mark on every way out, also when the designer or the reload
    // throws.
    struct Uncheck {
        QAction *action;
        ~Uncheck() { action->setChecked(false); }
    } uncheck{ActionReportDesigner};
    // With no layout loaded the designer is not opened; the empty name then makes LoadReport ask
    // for a file.
    const QString fileName = ReportFileName.isEmpty() ? ReportFileName : Report::LayoutDesigner::Design(ReportFileName, frxReport1);
    LoadReport(fileName);
}

void TDMFastReportTicket::ActionSaveAsExecute()
{
    QString newName;
    // Only the copying is guarded. LoadReport is called after the block, so its errors are not
    // caught here.
    try {
        newName = SaveReportAs(ReportFileName);
    } catch (const VdError &error) {
        // The copy is refused; the layout in use stays loaded as it is.
        Ui::ShowException(error);
        return;
    }
    // An empty name means that there was no layout to copy. After a cancelled dialog the old name
    // comes back instead, and the same layout is loaded again.
    if (newName.isEmpty())
        return;
    LoadReport(newName);
}

QString TDMFastReportTicket::SaveReportAs(const QString &fileName)
{
    if (fileName.isEmpty())
        return QString();
    const QFileInfo given(fileName);
    SaveDialog->setDefaultExt(QStringLiteral("fr3"));
    SaveDialog->setFilter(ReportFileFilter);
    SaveDialog->setTitle(tr("Save Report Format As"));
    SaveDialog->setInitialDir(given.absolutePath());
    SaveDialog->setFileName(given.completeBaseName());
    if (!SaveDialog->execute())
        return fileName;
    const QFileInfo chosen(SaveDialog->fileName());
    // The copy keeps the suffix of the original whatever was typed: for "ticket.fr3", a choice of
    // "north.txt" becomes "north.fr3".
    const QString newName = chosen.dir().filePath(chosen.completeBaseName() + QLatin1Char('.') + given.suffix());
    if (newName != fileName) {
        // Tested on the final name, which can differ from the one the dialog returned because the
        // suffix was exchanged.
        if (QFileInfo::exists(newName))
            throw VdError(tr("Cannot copy \"%1\" to \"%2\": the file already exists.").arg(fileName, newName));
        if (!QFile::copy(fileName, newName))
            throw VdError(tr("Cannot copy \"%1\" to \"%2\".").arg(fileName, newName));
        const QString newSettings = SettingsFileOf(newName);
        // The settings follow the layout only if it has any, and an .ini already lying beside the
        // new name is kept.
        if (ReportSettings && !QFileInfo::exists(newSettings))
            QFile::copy(SettingsFileOf(fileName), newSettings);
    }
    return newName;
}

// ---- Print, preview, zoom, outline and thumbnails ----

void TDMFastReportTicket::ActionPrintExecute()
{
    if (frxReport1->fileName().isEmpty())
        return;
    // Pages already prepared, for instance by a preview, are printed as they are; the report is
    // built only when there are none.
    if (frxReport1->preparedPages().empty())
        frxReport1->prepareReport(true);
    frxReport1->print();
}

void TDMFastReportTicket::ActionPreviewExecute()
{
    if (frxReport1->fileName().isEmpty())
        return;
    frxReport1->previewOptions().modal = true;
    if (frxReport1->preparedPages().empty())
        frxReport1->prepareReport(true);
    frxReport1->showPreparedReport();
}

void TDMFastReportTicket::ActionZoomInExecute()
{
    Report::PreviewControl *preview = frxReport1->previewControl();
    // Zoom steps apply only in the Default mode, where 1.0 becomes 1.1. In the whole-page and
    // page-width modes the click has no effect.
    if (preview && preview->zoomMode() == Report::ZoomMode::Default)
        preview->setZoom(preview->zoom() + 0.1);
}

void TDMFastReportTicket::ActionZoomOutExecute()
{
    Report::PreviewControl *preview = frxReport1->previewControl();
    if (preview && preview->zoomMode() == Report::ZoomMode::Default)
        preview->setZoom(preview->zoom() - 0.1);
}

void TDMFastReportTicket::EditRepositoryComboBoxZoomModePropertiesChange(int itemIndex)
{
    Report::PreviewControl *preview = frxReport1->previewControl();
    if (!preview)
        return;
    // Limits the position to the three modes before the cast: -1, for no choice, becomes 0 and 7
    // becomes 2.
    const auto mode = Report::ZoomMode(std::clamp(itemIndex, 0, 2));
    // Going back to Default therefore starts at 1.0 and not at an earlier scale.
    preview->setZoom(1.0);
    preview->setZoomMode(mode);
    ActionZoomIn->setEnabled(mode == Report::ZoomMode::Default);
    ActionZoomOut->setEnabled(mode == Report::ZoomMode::Default);
}

void TDMFastReportTicket::ActionOutlineVisibleExecute()
{
    Report::PreviewControl *preview = frxReport1->previewControl();
    if (!preview)
        return;
    preview->setOutlineVisible(ActionOutlineVisible->isChecked());
    // After the outline is hidden the thumbnails are asked for again if their action is still
    // checked, so the preview agrees with both check marks.
    if (!ActionOutlineVisible->isChecked() && ActionThumbnailVisible->isChecked())
        preview->setThumbnailVisible(true);
}

void TDMFastReportTicket::ActionThumbnailVisibleExecute()
{
    if (Report::PreviewControl *preview = frxReport1->previewControl())
        preview->setThumbnailVisible(ActionThumbnailVisible->isChecked());
}

// ---- Report documents ----

void TDMFastReportTicket::frxReport1BeginDoc()
{
    // Qt keeps override cursors on a stack, so each one set here needs the matching restore in
    // frxReport1EndDoc.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The layout's texts are written before the owner's action runs, so that action finds them in
    // place.
    writeLayoutTexts();
    if (BeginDocAction)
        BeginDocAction->trigger();
}

void TDMFastReportTicket::frxReport1EndDoc()
{
    if (EndDocAction)
        EndDocAction->trigger();
    // Restored last, so the wait cursor also covers the work of EndDocAction.
    QApplication::restoreOverrideCursor();
}
