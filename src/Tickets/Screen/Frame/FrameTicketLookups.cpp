// The header lookups of the weighing screen and their record inspectors.
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <memory>

#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Screen/Dialogs/SerialNumber.h"
#include "Grids/InitVerticalGrid.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Screen/Frame/FrameTicketModules.h"
#include "Tickets/Screen/Shared/FocusHandlerWatcher.h"
#include "Tickets/Screen/Shared/RecordViews.h"
#include "Platform/Ui/VerticalGrid/CaptionColumn.h"

namespace {

// The lookups whose record has an inspector: the table's rows, the module that owns its list and
// the data module's action that opens it in a window of its own.
struct Inspected {
    // Doubles as the key under which showRecordGrid looks for the built grid in RecordGrids, so
    // two rows must not share a name.
    const char *name;
    TInitVerticalGridProc init;
    // Several inspectors can draw on one module: Truck serves the truck and both trailers, while
    // Order serves Contract, Item, PlacedAt and Station.
    TicketScreenModules::Table table;
    // Matched against object names by findChild, so it must equal the QAction's object name in the
    // data module exactly; with no match the inspector still shows, but ActionVGrid is disabled.
    const char *action;
};

// The reference stays valid for the rest of the program because the list is static. Names compare
// exactly, case included.
const Inspected &inspected(const QString &name)
{
    using T = TicketScreenModules::Table;
    static const QList<Inspected> all = {
        {"Truck", InitVerticalGridTruck, T::Truck, "ActionVGridTruck"},
        {"Trailer1", InitVerticalGridTrailer1, T::Truck, "ActionVGridTrailer1"},
        {"Trailer2", InitVerticalGridTrailer2, T::Truck, "ActionVGridTrailer2"},
        {"Customer", InitVerticalGridCustomer, T::Customer, "ActionVGridCustomer"},
        {"Contract", InitVerticalGridOrder, T::Order, "ActionVGridContract"},
        {"CompanyInfo", InitVerticalGridCompanyInfo, T::Company, "ActionVGridCompanyInfo"},
        {"Item", InitVerticalGridOrderItem, T::Order, "ActionVGridItem"},
        {"Source", InitVerticalGridSource, T::Source, "ActionVGridSource"},
        {"PlacedAt", InitVerticalGridPlacedAt, T::Order, "ActionVGridPlacedAt"},
        {"Station", InitVerticalGridStation, T::Order, "ActionVGridStation"},
        {"Material", InitVerticalGridMaterial, T::Material, "ActionVGridMaterial"},
    };
    // A linear scan is enough for this short list, and a focus change needs at most one lookup
    // here.
    for (const Inspected &one : all)
        if (name == QLatin1String(one.name))
            return one;
    // A name without a row falls back to the Truck entry instead of failing, so a new Enter
    // handler needs its row in the list above or it will show truck data under its own name.
    return all.first();
}

void emptyRecordInspectors(TFrameTicket &screen)
{
    RecordInspectors::Empty(screen.dxLayoutItemVerticalGrid, &screen);
}

// Points ActionVGrid at the window action of the focused lookup. The enabled state follows the
// pointer: without a data module, or without a child action of that name, InspectorAction is null
// and ActionVGrid is disabled.
void setInspectorAction(TFrameTicket &screen, const char *actionName)
{
    QObject *dataModule = TicketScreenModules::DataModule(screen);
    screen.InspectorAction = dataModule ? dataModule->findChild<QAction *>(QLatin1String(actionName)) : nullptr;
    screen.ActionVGrid->setEnabled(screen.InspectorAction != nullptr);
}

// Runs as the build callback of RecordInspectors::Show. The grid's rows come from the entry's init
// procedure and its data from the module InspectorOwner finds, which can be null.
Ui::VerticalGrid *buildRecordGrid(TFrameTicket &screen, const Inspected &table)
{
    Ui::VerticalGrid *grid =
        RecordInspectors::Build(QLatin1String(table.name), table.init, TicketScreenModules::InspectorOwner(screen, table.table));
    // The truck list is long; the inspector needs its current record only.
    if (table.table == TicketScreenModules::Table::Truck && QLatin1String(table.name) == QLatin1String("Truck"))
        grid->gridMode = true;
    // The watcher is found by its object name, so InstallHeaderLookupHandlers must have created it
    // before the first grid is built; otherwise resizing would not refit the caption column.
    grid->installEventFilter(screen.findChild<QObject *>(QStringLiteral("RecordGridResizeWatcher")));
    return grid;
}

// Brings the inspector of one lookup into the shared layout place and makes its window action
// current. Example: entering the trailer 1 field passes "Trailer1", which selects the Trailer1
// rows, the Truck module and ActionVGridTrailer1.
void showRecordGrid(TFrameTicket &screen, const QString &name)
{
    const Inspected &table = inspected(name);
    // Focus coming back to a field whose inspector is in view changes nothing.
    if (Ui::VerticalGrid *grid = screen.RecordGrids.value(name); grid && screen.dxLayoutItemVerticalGrid->control() == grid) {
        // The action still has to be set again, because leaveLookup cleared it when the focus
        // left, although the grid stayed in view.
        setInspectorAction(screen, table.action);
        return;
    }
    // The callback captures by reference, so it may only be run during this call. The action is
    // set afterwards, once the place holds the new grid.
    RecordInspectors::Show(screen.dxLayoutControlFrameLayout, screen.dxLayoutItemVerticalGrid, &screen, screen.RecordGrids, name,
                         [&] { return buildRecordGrid(screen, table); });
    setInspectorAction(screen, table.action);
}

// Zone, carrier/owner and driver have no inspector rows: the place says so.
void showNoRecordGrid(TFrameTicket &screen)
{
    // No control together with a visible caption is the state this function produces, so there is
    // nothing to redo.
    if (!screen.dxLayoutItemVerticalGrid->control() && screen.dxLayoutItemVerticalGrid->isCaptionVisible())
        return;
    Ui::LayoutControl *layout = screen.dxLayoutControlFrameLayout;
    // Emptying the place and showing its caption are bracketed as one layout update; beginUpdate
    // and endUpdate must stay paired on every path added between them.
    layout->beginUpdate();
    emptyRecordInspectors(screen);
    screen.dxLayoutItemVerticalGrid->setCaptionVisible(true);
    layout->endUpdate();
}

// Common end of the Exit handlers. Lookups with an inspector pass false, so their record stays in
// view after the focus moves on; zone, owner and driver pass true, since their caption only
// applies while they have the focus.
void leaveLookup(TFrameTicket &screen, bool hideCaption)
{
    screen.InspectorAction = nullptr;
    screen.ActionVGrid->setEnabled(false);
    if (hideCaption)
        screen.dxLayoutItemVerticalGrid->setCaptionVisible(false);
}

// Every inspector's row headers take half its width.
class RecordGridResizeWatcher : public QObject {
public:
    // Parented to the screen, which therefore deletes it and outlives its use of m_screen.
    explicit RecordGridResizeWatcher(TFrameTicket *screen) : QObject(screen), m_screen(screen)
    {
        setObjectName(QStringLiteral("RecordGridResizeWatcher"));
    }

protected:
    // Routes a grid's resize to the screen's handler, which takes no argument: the grid is left in
    // m_resized for the length of the call and read back through resized().
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            // Null when the watched object is not a vertical grid; the handler then does nothing.
            m_resized = qobject_cast<Ui::VerticalGrid *>(watched);
            m_screen->cxDBVerticalGrid1Resize();
            m_resized = nullptr;
        }
        // False lets the event go on to the grid, which still has to handle its own resize.
        return false;
    }

public:
    // Gives the grid being resized, or null outside a resize event.
    static Ui::VerticalGrid *resized(const TFrameTicket &screen)
    {
        // The class has no Q_OBJECT macro, so the search goes by name and the cast is unchecked.
        // No other child of the screen may carry this object name.
        auto *watcher = static_cast<RecordGridResizeWatcher *>(screen.findChild<QObject *>(QStringLiteral("RecordGridResizeWatcher")));
        return watcher ? watcher->m_resized.data() : nullptr;
    }

private:
    TFrameTicket *m_screen;
    // A QPointer becomes null by itself should the grid be destroyed while the handler runs.
    QPointer<Ui::VerticalGrid> m_resized;
};

} // namespace

// Creates the resize watcher and ties each header field to its Enter and Exit pair. The fields
// must exist already, and it is meant to run once per screen, as every call adds another pair of
// watchers.
void TFrameTicket::InstallHeaderLookupHandlers()
{
    new RecordGridResizeWatcher(this);
    // The predicate turns false once destruction has gone past TFrameTicket to its base classes,
    // when qobject_cast no longer recognises the object.
    auto *focusWatcher = new FocusHandlerWatcher(this, [this] { return qobject_cast<TFrameTicket *>(this) != nullptr; });
    using F = TFrameTicket;
    // The stored callbacks copy the member pointers, since enter and exit are parameters that are
    // gone after this lambda returns.
    const auto watcher = [&](QWidget *control, void (F::*enter)(), void (F::*exit)()) {
        focusWatcher->watch(control, [this, enter] { (this->*enter)(); }, [this, exit] { (this->*exit)(); });
    };
    // Truck, vehicle type and tare share one pair of handlers. Moving among them clears the action
    // on exit and restores it on enter, with the truck grid left in place.
    for (QWidget *truck : {static_cast<QWidget *>(cxDBLookupComboBoxTruckID), static_cast<QWidget *>(cxDBLookupComboBoxVehicleType),
                           static_cast<QWidget *>(cxDBTextEditTare)})
        watcher(truck, &F::cxDBLookupComboBoxTruckIDEnter, &F::cxDBLookupComboBoxTruckIDExit);
    watcher(cxDBLookupComboBoxTrailer1, &F::cxDBLookupComboBoxTrailer1Enter, &F::cxDBLookupComboBoxTrailer1Exit);
    watcher(cxDBTextEditTrailer1Tare, &F::cxDBLookupComboBoxTrailer1Enter, &F::cxDBLookupComboBoxTrailer1Exit);
    watcher(cxDBLookupComboBoxTrailer2, &F::cxDBLookupComboBoxTrailer2Enter, &F::cxDBLookupComboBoxTrailer2Exit);
    watcher(cxDBTextEditTrailer2Tare, &F::cxDBLookupComboBoxTrailer2Enter, &F::cxDBLookupComboBoxTrailer2Exit);
    watcher(cxDBLookupComboBoxCustomerID, &F::cxDBLookupComboBoxCustomerIDEnter, &F::cxDBLookupComboBoxCustomerIDExit);
    watcher(cxDBLookupComboBoxContractID, &F::cxDBLookupComboBoxContractIDEnter, &F::cxDBLookupComboBoxContractIDExit);
    watcher(cxDBLookupComboBoxCompanyID, &F::cxDBLookupComboBoxCompanyIDEnter, &F::cxDBLookupComboBoxCompanyIDExit);
    watcher(cxDBLookupComboBoxItemID, &F::cxDBLookupComboBoxItemIDEnter, &F::cxDBLookupComboBoxItemIDExit);
    watcher(cxDBLookupComboBoxSource, &F::cxDBLookupComboBoxSourceEnter, &F::cxDBLookupComboBoxSourceExit);
    watcher(cxDBLookupComboBoxPlacedAt, &F::cxDBLookupComboBoxPlacedAtEnter, &F::cxDBLookupComboBoxPlacedAtExit);
    watcher(cxDBLookupComboBoxStation, &F::cxDBLookupComboBoxStationEnter, &F::cxDBLookupComboBoxStationExit);
    watcher(cxDBLookupComboBoxMaterialCode, &F::cxDBLookupComboBoxMaterialCodeEnter, &F::cxDBLookupComboBoxMaterialCodeExit);
    watcher(cxDBLookupComboBoxZoneID, &F::cxDBLookupComboBoxZoneIDEnter, &F::cxDBLookupComboBoxZoneIDExit);
    watcher(cxDBLookupComboBoxOwner, &F::cxDBLookupComboBoxOwnerEnter, &F::cxDBLookupComboBoxOwnerExit);
    watcher(cxDBLookupComboBoxDriver, &F::cxDBLookupComboBoxDriverEnter, &F::cxDBLookupComboBoxDriverExit);
    // Starts the screen in the state leaveLookup gives with hideCaption true: no caption and no
    // action to run.
    dxLayoutItemVerticalGrid->setCaptionVisible(false);
    ActionVGrid->setEnabled(false);
}

// Forwards to the action of the lookup that has the focus, so one command serves them all; without
// one it does nothing.
void TFrameTicket::ActionVGridExecute()
{
    if (InspectorAction)
        InspectorAction->trigger();
}

void TFrameTicket::cxDBLookupComboBoxTruckIDEnter() { showRecordGrid(*this, QStringLiteral("Truck")); }
void TFrameTicket::cxDBLookupComboBoxTruckIDExit() { leaveLookup(*this, false); }
void TFrameTicket::cxDBLookupComboBoxTrailer1Enter() { showRecordGrid(*this, QStringLiteral("Trailer1")); }
void TFrameTicket::cxDBLookupComboBoxTrailer1Exit() { leaveLookup(*this, false); }
void TFrameTicket::cxDBLookupComboBoxTrailer2Enter() { showRecordGrid(*this, QStringLiteral("Trailer2")); }
void TFrameTicket::cxDBLookupComboBoxTrailer2Exit() { leaveLookup(*this, false); }
void TFrameTicket::cxDBLookupComboBoxCustomerIDEnter() { showRecordGrid(*this, QStringLiteral("Customer")); }
void TFrameTicket::cxDBLookupComboBoxCustomerIDExit() { leaveLookup(*this, false); }
void TFrameTicket::cxDBLookupComboBoxContractIDEnter() { showRecordGrid(*this, QStringLiteral("Contract")); }
void TFrameTicket::cxDBLookupComboBoxContractIDExit() { leaveLookup(*this, false); }
void TFrameTicket::cxDBLookupComboBoxCompanyIDEnter() { showRecordGrid(*this, QStringLiteral("CompanyInfo")); }
void TFrameTicket::cxDBLookupComboBoxCompanyIDExit() { leaveLookup(*this, false); }
void TFrameTicket::cxDBLookupComboBoxItemIDEnter() { showRecordGrid(*this, QStringLiteral("Item")); }
void TFrameTicket::cxDBLookupComboBoxItemIDExit() { leaveLookup(*this, false); }
void TFrameTicket::cxDBLookupComboBoxSourceEnter() { showRecordGrid(*this, QStringLiteral("Source")); }
void TFrameTicket::cxDBLookupComboBoxSourceExit() { leaveLookup(*this, false); }
void TFrameTicket::cxDBLookupComboBoxPlacedAtEnter() { showRecordGrid(*this, QStringLiteral("PlacedAt")); }
void TFrameTicket::cxDBLookupComboBoxPlacedAtExit() { leaveLookup(*this, false); }
void TFrameTicket::cxDBLookupComboBoxStationEnter() { showRecordGrid(*this, QStringLiteral("Station")); }
void TFrameTicket::cxDBLookupComboBoxStationExit() { leaveLookup(*this, false); }
void TFrameTicket::cxDBLookupComboBoxMaterialCodeEnter() { showRecordGrid(*this, QStringLiteral("Material")); }
void TFrameTicket::cxDBLookupComboBoxMaterialCodeExit() { leaveLookup(*this, false); }

// Zone has no rows to show in place but does have a window action, so it sets one after showing
// the caption. Owner and driver set none and leave ActionVGrid disabled.
void TFrameTicket::cxDBLookupComboBoxZoneIDEnter()
{
    showNoRecordGrid(*this);
    setInspectorAction(*this, "ActionVGridZone");
}

void TFrameTicket::cxDBLookupComboBoxZoneIDExit() { leaveLookup(*this, true); }
void TFrameTicket::cxDBLookupComboBoxOwnerEnter() { showNoRecordGrid(*this); }
void TFrameTicket::cxDBLookupComboBoxOwnerExit() { leaveLookup(*this, true); }
void TFrameTicket::cxDBLookupComboBoxDriverEnter() { showNoRecordGrid(*this); }
void TFrameTicket::cxDBLookupComboBoxDriverExit() { leaveLookup(*this, true); }

// Takes its grid from the watcher, so a call made outside a resize event changes nothing.
void TFrameTicket::cxDBVerticalGrid1Resize()
{
    if (Ui::VerticalGrid *grid = RecordGridResizeWatcher::resized(*this))
        Ui::FitCaptionColumn(grid);
}

// Reprints a ticket by the number typed. The table searched comes from the action's data, which
// has to be filled in before the action runs; an empty name or a missing data module ends it
// before the dialog opens.
void TFrameTicket::ActionPrintTicketByNumberExecute()
{
    const QString tableName = ActionPrintTicketByNumber->data().toString();
    if (!FDMTicketsPrint || tableName.isEmpty())
        return;
    TSerialNumber dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        // Called as a check, its result unused: a VdError is reported as the number not being in
        // that table, and the reprint below is not reached.
        FDMTicketsPrint->GetTicketNumber(tableName, dialog.SerialNumber);
    } catch (const VdError &) {
        Ui::MessageDlg(QStringLiteral("There is no Ticket with serial number %1 in %2.").arg(dialog.SerialNumber).arg(tableName),
                       Ui::MsgDlgType::Information, Ui::mbOK);
        return;
    }
    FDMTicketsPrint->ReprintTicket(dialog.SerialNumber, tableName, 3);
}
