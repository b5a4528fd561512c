// The sale list of the retail screen (open sales, or the complete ones of a day, of one ticket
// table), its grids of sales and of item lines, and the actions on whole sales: new, save, delete,
// the record inspectors and their window.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QVBoxLayout>
#include <utility>

#include "Database/FirstListReads.h"
#include "Database/DMDatabase.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Devices/Scale/DMScale.h"
#include "Grids/InitVerticalGrid.h"
#include "Grids/QGridHelpers.h"
#include "Grids/Screens/FrameLayoutDBVGrid.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Helper/Ui/FormHelpers.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Core/FocusWatch.h"
#include "Platform/Ui/Core/WindowPlacement.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/DataControls/FieldLink.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Tickets/Filter/FrameLayoutSelectTicketDate.h"
#include "Retail/Data/DMTicketsRetail.h"
#include "Retail/Screens/FrameTicketRetail.h"
#include "Tickets/Screen/Save/TicketSaveSteps.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

const QString incompleteClause = QStringLiteral("WHERE parent_serial_number = :parent_serial_number");
const QString completeClause =
    QStringLiteral("WHERE parent_serial_number = :parent_serial_number AND ticket_date_date = { fn CONVERT(:date_string, DATE) }");

void setSelection(Ui::GridTableView *view, bool multiple)
{
    view->options.multiSelect = multiple;
    view->options.checkBoxesOnRows = multiple;
    view->optionsChanged();
}

} // namespace

void TFrameTicketRetail::setScaleReceiving(bool on)
{
    if (FDMScale && FDMScale->IsPortOpen())
        FDMScale->Receiving = on;
}

void TFrameTicketRetail::reloadList(const std::function<void()> &setClause)
{
    ActionUpdateUITicketItemTotals->setEnabled(false);
    setScaleReceiving(false);
    Ui::GridTableView *ticketView = FTicketGrid ? FTicketGrid->cxGridFrameQGridDBTableView1 : nullptr;
    Ui::GridTableView *itemView = FTicketItemGrid ? FTicketItemGrid->cxGridFrameQGridDBTableView1 : nullptr;
    for (Ui::GridTableView *view : {ticketView, itemView})
        if (view)
            view->beginUpdate();
    // The scale speaks again and the totals follow whether or not the list opened.
    const auto restore = [&] {
        for (Ui::GridTableView *view : {ticketView, itemView})
            if (view)
                view->endUpdate();
        ActionUpdateUITicketItemTotals->setEnabled(true);
        setScaleReceiving(true);
    };
    try {
        // The screen's making read these very sales (or met their table held, told then) a
        // moment ago: the list is arranged on them, not read a second time.
        if (!std::exchange(FSalesReadAsTheScreenOpened, false) || !ActionIncompleteTickets->isChecked())
            readList(setClause);
    } catch (...) {
        restore();
        throw;
    }
    restore();
    applyTrailerLists();
    ActionUpdateUITicketItemTotals->trigger();
}

void TFrameTicketRetail::readList(const std::function<void()> &setClause)
{
    Data::Query *inbound = FDMTicketsRetail->QueryTicketInbound;
    inbound->close();
    setClause();
    if (inbound->macroByName(QStringLiteral("table_name")).isEmpty())
        inbound->macroByName(QStringLiteral("table_name")).setAsIdentifier(FDMTicketsRetail->TableName);
    // A table another computer holds is told once; the list is read again when asked for.
    TFirstListReads reads;
    reads.Open(*inbound, QStringLiteral("Reading the sales..."));
    if (!FDMTicketsRetail->QueryTicketItem->isActive())
        reads.Open(*FDMTicketsRetail->QueryTicketItem, QStringLiteral("Reading the sales' items..."));
}

void TFrameTicketRetail::ActionIncompleteTicketsExecute()
{
    ActionIncompleteTickets->setChecked(true);
    dxLayoutGroupTop->setCaption(ActionIncompleteTickets->text());
    Ui::LayoutControl::setControlEnabled(cxDateEdit1, false);
    saveTicket();
    if (FTicketGrid)
        setSelection(FTicketGrid->cxGridFrameQGridDBTableView1, false);
    reloadList([this] {
        Data::Query *inbound = FDMTicketsRetail->QueryTicketInbound;
        inbound->macroByName(QStringLiteral("where_clause")).setAsRaw(incompleteClause);
        inbound->paramByName(QStringLiteral("parent_serial_number")).setValue(-1);
    });
    ActionNewTicket->setEnabled(true);
}

void TFrameTicketRetail::ActionCompleteTicketsExecute()
{
    ActionCompleteTickets->setChecked(true);
    dxLayoutGroupTop->setCaption(ActionCompleteTickets->text());
    Ui::LayoutControl::setControlEnabled(cxDateEdit1, true);
    saveTicket();
    const QDate day = cxDateEdit1->date();
    if (!day.isValid()) {
        Ui::MessageDlg(QStringLiteral("The day \"%1\" is not a date.").arg(cxDateEdit1->text()), Ui::MsgDlgType::Error, Ui::mbOK);
        return;
    }
    // The day in the connected engine's date notation.
    // (From the edit's date itself: a short date text with a two-digit year would read back
    // in another century.)
    const QString dateString = DMDatabase ? DMDatabase->FormatDateForSQL(QDateTime(day, QTime(0, 0))) : day.toString(Qt::ISODate);
    if (FTicketGrid)
        setSelection(FTicketGrid->cxGridFrameQGridDBTableView1, true);
    reloadList([this, dateString] {
        Data::Query *inbound = FDMTicketsRetail->QueryTicketInbound;
        inbound->macroByName(QStringLiteral("where_clause")).setAsRaw(completeClause);
        inbound->paramByName(QStringLiteral("parent_serial_number")).setValue(-2);
        inbound->paramByName(QStringLiteral("date_string")).setAsString(dateString);
    });
    ActionNewTicket->setEnabled(false);
}

void TFrameTicketRetail::cxDateEdit1PropertiesCloseUp()
{
    if (cxDateEdit1->isEnabled() && ActionCompleteTickets->isChecked())
        ActionCompleteTickets->trigger();
}

void TFrameTicketRetail::ActionSelectDateExecute()
{
    QDialog window(this);
    window.setObjectName(QStringLiteral("FormSelectDate"));
    window.setWindowTitle(QStringLiteral("Select Date"));
    window.setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *picker = Ui::Create<TFrameLayoutSelectTicketDate>(&window, FDMTicketsRetail->TableName);
    picker->dxLayoutGroupButtons->setVisible(true);
    layout->addWidget(picker);
    connect(picker->cxButtonOk, &QPushButton::clicked, &window, &QDialog::accept);
    connect(picker->cxButtonCancel, &QPushButton::clicked, &window, &QDialog::reject);
    SetSizeToWorkAreaPercent(&window, 60, 60, Ui::MainForm());
    Ui::CentreOnOwner(&window, Ui::MainForm());
    picker->SetSelectedDate(cxDateEdit1->date());
    if (window.exec() == QDialog::Accepted) {
        cxDateEdit1->setDate(picker->GetSelectedDate());
        ActionCompleteTickets->trigger();
    }
    delete picker;
}

void TFrameTicketRetail::cxLookupComboBoxTicketTablePropertiesChange()
{
    const QString table = cxLookupComboBoxTicketTable->currentData().toString();
    if (table.isEmpty() || !FDMTicketsRetail)
        return;
    // What was typed into the sale goes in before the list changes table.
    saveTicket();
    if (DMLookupTables && DMLookupTables->FDMemTableTicketNumber)
        DMLookupTables->FDMemTableTicketNumber->locate(QStringLiteral("table_name"), table, Data::LocateOption::CaseInsensitive);
    Data::Query *inbound = FDMTicketsRetail->QueryTicketInbound;
    reloadList([this, inbound, table] {
        inbound->macroByName(QStringLiteral("table_name")).setAsRaw(QString());
        const QString registered = DMLookupTables ? DMLookupTables->GetTicketTableName() : QString();
        FDMTicketsRetail->TableName = registered.isEmpty() ? table : registered;
    });
}

bool TFrameTicketRetail::CheckMinimumScaleWeight()
{
    if (TDMTicketsRetail::RefuseWeightBelowZero(CurrentScaleWeight, FWeighOutSettings->DefaultTicketUnit))
        return false;
    if (!SplitTotalStandsIn() && !TicketSave::ConfirmScaleReading(FDMScale))
        return false;
    if (CurrentScaleWeight >= FWeighOutSettings->MinimumWeight)
        return true;
    return Ui::MessageDlg(QStringLiteral("The Scale Weight is below the minimum required.\n\nClick OK when the vehicle is on the scale or to ignore "
                                         "this warning."),
                          Ui::MsgDlgType::Warning, Ui::mbOK | Ui::mbCancel) == Ui::mrOk;
}

void TFrameTicketRetail::ActionNewTicketExecute()
{
    if (!CheckMinimumScaleWeight())
        return;
    // Sales the screen opened without (another computer held their table then) are read first;
    // still held, the operator is told and no sale begins.
    Data::Query *inbound = FDMTicketsRetail->QueryTicketInbound;
    if (TFirstListReads::LeftClosed(*inbound) && !TFirstListReads().Open(*inbound, QStringLiteral("Reading the sales...")))
        return;
    if (TFirstListReads::LeftClosed(*FDMTicketsRetail->QueryTicketItem)
        && !TFirstListReads().Open(*FDMTicketsRetail->QueryTicketItem, QStringLiteral("Reading the sales' items...")))
        return;
    if (headers()->isEditing())
        saveTicket();
    // The module appends and posts the header with its defaults, then its first line; its
    // capture of the weigh-in weight takes the reading the operator was asked about above.
    FReadingInMotionAnswered = true;
    const auto answered = qScopeGuard([this] { FReadingInMotionAnswered = false; });
    // Called, not triggered: a header the database refuses stops the new sale here.
    if (FDMTicketsRetail->ActionNew->isEnabled())
        FDMTicketsRetail->ActionNewExecute();
    ActionUpdateUITicketItemTotals->trigger();
    storeSnapshots();
    cxDBLookupComboBoxCustomerID->setFocus();
}

// The camera's inbound pictures at half size, as attachments of the sale's first line.
void TFrameTicketRetail::storeSnapshots()
{
    if (!SnapshotSource)
        return;
    SnapshotSource->CaptureImages(1, 1, 2);
    Data::Query *items = FDMTicketsRetail->QueryTicketItem;
    try {
        storePictures(items->macroByName(QStringLiteral("table_name")).value(), items->fieldByName(QStringLiteral("serial_number"))->value(),
                      SnapshotSource->Images(), true);
    } catch (const std::exception &) {
        // The sale goes on; its line has no pictures.
        Ui::MessageDlg(QStringLiteral("The pictures of the new Sale Item could not be stored."), Ui::MsgDlgType::Error, Ui::mbOK);
    }
}

// The screen's own saves call the save, not the action's trigger: a save that is cancelled or
// refused raises, and an error must not pass through the toolkit's signal code.
void TFrameTicketRetail::saveTicket()
{
    if (ActionSaveTicket->isEnabled())
        ActionSaveTicketExecute();
}

void TFrameTicketRetail::ActionSaveTicketExecute()
{
    if (!FDMTicketsRetail)
        return;
    // A box's value written posts its row, which stores the sale: a refusal of that store was
    // told, and the sale is not sent again by this save to be refused and told twice.
    const quint64 refusedBefore = FDMTicketsRetail->RefusalsTold();
    if (!Ui::IsTerminating())
        for (Ui::FieldLink *made : std::as_const(FFieldLinks))
            if (made->editor() && made->editor()->hasFocus())
                made->writeEditorValue();
    // Posts the line, then the header, each when it is being edited (called, not triggered, as
    // above), and sends again what an earlier refusal left waiting.
    if (FDMTicketsRetail->ActionSave->isEnabled() && FDMTicketsRetail->RefusalsTold() == refusedBefore)
        FDMTicketsRetail->ActionSaveExecute();
}

void TFrameTicketRetail::ActionDeleteTicketExecute()
{
    Data::Dataset *header = headers();
    if (!header || !header->isActive() || header->isEmpty())
        return;
    // A site that confirms deletions in its grids confirms a sale's deletion too.
    if (GridConfirmDeleteSetting()) {
        const int answer = Ui::MessageDlg(QStringLiteral("Delete the current Sale?"), Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo, 0, Ui::mbNo);
        if (answer != Ui::mrYes)
            return;
    }
    header->deleteRecord();
}

void TFrameTicketRetail::TicketNavigatorButtonClick(int index, bool *done)
{
    using B = Ui::DBNavigator::Button;
    // New sales, saves and deletions go the screen's way; moving is the navigator's own.
    QAction *action = index == Ui::DBNavigator::indexOf(B::Insert) || index == Ui::DBNavigator::indexOf(B::Append) ? ActionNewTicket
                      : index == Ui::DBNavigator::indexOf(B::Post)                                                ? ActionSaveTicket
                      : index == Ui::DBNavigator::indexOf(B::Delete)                                              ? ActionDeleteTicket
                                                                                                                  : nullptr;
    if (action) {
        action->trigger();
        *done = true;
    }
}

void TFrameTicketRetail::ItemNavigatorButtonClick(int, bool *) {}

void TFrameTicketRetail::ActionAfterRefreshInboundExecute()
{
    Data::Dataset *header = headers();
    const int n = header && header->isActive() ? header->recordCount() : 0;
    showCustomerName();
    for (QAction *action : {ActionDeleteTicket, ActionSaveTicket, ActionSaveAndPrintTicket})
        action->setEnabled(n >= 1);
    // Email stays at hand on a computer where mail is not set up: it says so, and where to set it up.
    ActionEmail->setEnabled(n >= 1 && ActionCompleteTickets->isChecked() && header->state() == Data::DatasetState::Browse);
    dxLayoutItemWeighedBy->setEnabled(n > 0);
    for (Ui::LayoutGroup *group : {dxLayoutGroupCustomer, dxLayoutGroupTruck, dxLayoutGroupNote, dxLayoutGroupSalePricing, dxLayoutGroupTicketItems})
        group->setEnabled(n > 0);
    ActionReadGross->setEnabled(n > 0);
    ActionReadTare->setEnabled(n > 0);
}

void TFrameTicketRetail::installInspectorLookups()
{
    const auto showing = [this](QAction *action, const TInspectorSetup &setup, std::function<QObject *()> module) {
        connect(action, &QAction::triggered, this, [setup, module] {
            if (QObject *shown = module())
                ShowInspectorWindow(setup, shown);
        });
    };
    const auto order = [this]() -> TDMOrder * { return qobject_cast<TDMOrder *>(orderModule()); };
    const auto trucks = [this]() -> QObject * { return FDMTicketsRetail ? FDMTicketsRetail->DMTruck.get() : nullptr; };
    showing(ActionVGridCustomer, InitVerticalGridCustomer, [order]() -> QObject * { return order() ? (QObject *)order()->CustomerModule : nullptr; });
    showing(ActionVGridContract, InitVerticalGridOrder, [order]() -> QObject * { return order(); });
    showing(ActionVGridMaterial, InitVerticalGridMaterial, [order]() -> QObject * { return order() ? (QObject *)order()->MaterialModule : nullptr; });
    showing(ActionVGridTruck, InitVerticalGridTruck, trucks);
    showing(ActionVGridTrailer1, InitVerticalGridTrailer1, trucks);
    showing(ActionVGridTrailer2, InitVerticalGridTrailer2, trucks);
    const std::pair<QWidget *, QAction *> lookups[] = {
        {cxDBLookupComboBoxCustomerID, ActionVGridCustomer}, {cxDBLookupComboBoxContractID, ActionVGridContract},
        {cxDBLookupComboBoxTruckID, ActionVGridTruck},       {cxDBLookupComboBoxTrailer1, ActionVGridTrailer1},
        {cxDBLookupComboBoxTrailer2, ActionVGridTrailer2},
    };
    for (const auto &[lookup, action] : lookups) {
        QAction *inspector = action;
        FFocusWatches << Ui::WatchFocusOf(lookup, [this, inspector] { FCurrentInspectorAction = inspector; }, [this] { FCurrentInspectorAction = nullptr; });
    }
}

void TFrameTicketRetail::ActionVGridExecute()
{
    if (FCurrentInspectorAction)
        FCurrentInspectorAction->trigger();
}

void TFrameTicketRetail::TicketItemGridEnter()
{
    FCurrentInspectorAction = ActionVGridMaterial;
}

void TFrameTicketRetail::TicketGridExit()
{
    FCurrentInspectorAction = nullptr;
    saveTicket();
}

TFrameQGrid *TFrameTicketRetail::createGrid(Ui::LayoutItem *place, QLabel *placeholder, const QString &settingsName, const QString &componentName)
{
    if (place->control() == placeholder)
        place->replaceControl(nullptr);
    placeholder->hide();
    auto *grid = new TFrameQGrid(this, settingsName);
    grid->setObjectName(componentName);
    grid->SetSettingsFolder(QDir(TDMFolderUtils().GetLayoutFolder()).filePath(objectName()));
    grid->SetLayoutFileName(settingsName + QStringLiteral("_grid.ini"));
    grid->SetPrintFileName(settingsName + QStringLiteral("_print.bin"));
    return grid;
}

void TFrameTicketRetail::CreateTicketItemGrid()
{
    FTicketItemGrid = createGrid(dxLayoutItemTicketItemGrid, cxLabel1, QStringLiteral("TicketItem"), QStringLiteral("FFrameQGridTicketItem"));
    Ui::GridTableView *view = FTicketItemGrid->cxGridFrameQGridDBTableView1;
    SetupTicketItemColumns(this, FTicketItemGrid->cxGridFrameQGrid, view, FDMTicketsRetail);
    FFocusWatches << Ui::WatchFocusOf(FTicketItemGrid, [this] { TicketItemGridEnter(); }, [this] { TicketGridExit(); });
    cxDBNavigatorTicketItem->setDataSource(FDMTicketsRetail->DataSourceTicketItem);
    // It stands for the grid's own navigator: it counts and moves among the lines the grid shows.
    view->bindNavigator(cxDBNavigatorTicketItem);
    // Prior, Next and Append, with the information panel.
    for (int b = 0; b <= int(Ui::DBNavigator::Button::Append); ++b) {
        const auto button = Ui::DBNavigator::Button(b);
        cxDBNavigatorTicketItem->setButtonVisible(button, button == Ui::DBNavigator::Button::Prior || button == Ui::DBNavigator::Button::Next
                                                              || button == Ui::DBNavigator::Button::Append);
    }
    cxDBNavigatorTicketItem->setInfoPanelVisible(true);
    connect(cxDBNavigatorTicketItem, &Ui::DBNavigator::buttonsButtonClick, this, &TFrameTicketRetail::ItemNavigatorButtonClick);
    view->setNavigatorVisible(false);
    view->options.appending = false;
    view->options.deleting = true;
    view->options.multiSelect = false;
    view->options.checkBoxesOnRows = false;
    view->options.groupByBox = false;
    view->optionsChanged();
    view->navigator()->setConfirmDelete(GridConfirmDeleteSetting());
    // The lines' materials and descriptions whole, again with each sale's lines, and never
    // narrower than their rules give them.
    KeepGridColumnsFitted(view, FTicketItemGrid->LayoutFileName(), GivenColumnWidths::KeptAsTheLeast);
    FTicketItemGrid->RestoreLayout();
    FTicketItemGrid->HideCustomNavigatorButtons();
    // The clerk weighs a sale's lines one after the other and reads the last ones as the next is
    // loaded: on every monitor the list shows three of them whole.
    view->setLeastRowsInView(TicketItemRowsInView);
    dxLayoutItemTicketItemGrid->replaceControl(FTicketItemGrid);
    dxLayoutItemTicketItemGrid->setVisible(true);
}

void TFrameTicketRetail::CreateTicketGrid()
{
    FTicketGrid = createGrid(dxLayoutItemTicketInboundGrid, cxLabel2, QStringLiteral("TicketInbound"), QStringLiteral("FFrameQGridTicketInbound"));
    Ui::GridTableView *view = FTicketGrid->cxGridFrameQGridDBTableView1;
    SetupTicketColumns(this, FTicketGrid->cxGridFrameQGrid, view, FDMTicketsRetail);
    FFocusWatches << Ui::WatchFocusOf(FTicketGrid, {}, [this] { TicketGridExit(); });
    cxDBNavigatorTicketInbound->setDataSource(FDMTicketsRetail->DataSourceTicketInbound);
    // It stands for the grid's own navigator: its Delete takes only a sale the grid shows.
    view->bindNavigator(cxDBNavigatorTicketInbound);
    cxDBNavigatorTicketInbound->setConfirmDelete(false);
    // Moving through the sales, deleting one and reading the list again; new sales come from New.
    for (int b = 0; b <= int(Ui::DBNavigator::Button::Append); ++b) {
        using B = Ui::DBNavigator::Button;
        const auto button = B(b);
        cxDBNavigatorTicketInbound->setButtonVisible(button, button == B::First || button == B::Prior || button == B::Next || button == B::Last
                                                                 || button == B::Delete || button == B::Refresh);
    }
    cxDBNavigatorTicketInbound->setInfoPanelVisible(true);
    connect(cxDBNavigatorTicketInbound, &Ui::DBNavigator::buttonsButtonClick, this, &TFrameTicketRetail::TicketNavigatorButtonClick);
    view->setNavigatorVisible(false);
    view->options.appending = false;
    view->options.deleting = true;
    view->options.multiSelect = false;
    view->options.checkBoxesOnRows = false;
    view->options.groupByBox = false;
    view->optionsChanged();
    view->navigator()->setConfirmDelete(GridConfirmDeleteSetting());
    // The sales' trucks, drivers and customers whole, again each time the list is read, and
    // never narrower than their rules give them.
    KeepGridColumnsFitted(view, FTicketGrid->LayoutFileName(), GivenColumnWidths::KeptAsTheLeast);
    FTicketGrid->RestoreLayout();
    FTicketGrid->HideCustomNavigatorButtons();
    dxLayoutItemTicketInboundGrid->replaceControl(FTicketGrid);
    dxLayoutItemTicketInboundGrid->setVisible(true);
}

QSize InspectorWindowSize(const QSize &monitor)
{
    const int height = int(0.8 * monitor.height());
    const int width = monitor.width() < 801 ? monitor.width() : int(0.5 * monitor.width());
    return {width, height};
}

void ShowInspectorWindow(const TInspectorSetup &setup, QObject *module)
{
    QDialog form(nullptr);
    form.setObjectName(QStringLiteral("FormInspector"));
    form.setWindowTitle(QStringLiteral("Inspector"));
    form.setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QScreen *screen = Ui::MainForm() && Ui::MainForm()->screen() ? Ui::MainForm()->screen() : QGuiApplication::primaryScreen();
    const QSize size = InspectorWindowSize(screen ? screen->size() : QSize(1366, 768));
    form.resize(size);
    auto *layout = new QVBoxLayout(&form);
    layout->setContentsMargins(12, 0, 12, 0);
    auto *frame = Ui::Create<TFrameLayoutDBVGrid>(&form);
    if (setup)
        setup(frame->cxDBVerticalGrid1, module, QString());
    frame->cxDBNavigator1->setDataSource(frame->cxDBVerticalGrid1->dataSource());
    layout->addWidget(frame);
    Ui::CentreOnOwner(&form);
    form.exec();
    delete frame;
}
