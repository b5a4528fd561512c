// The lookup fields of the agricultural ticket: while one has the focus, the record inspector of
// its table sits beside the ticket for reading and correcting that record; leaving the truck (or
// its inspector) sets the four carry-over flags again; leaving a trailer that its list lacks
// clears that trailer's tare.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <functional>

#include "Database/Lookups/DMLookupTables.h"
#include "Grids/InitVerticalGrid.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/DataControls/FieldLink.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Agri/Screens/FrameTicketAgri.h"
#include "Agri/Screens/TicketPadSteps.h"
#include "Agri/Data/DMTicketsAgriPrint.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Screen/Shared/FocusHandlerWatcher.h"
#include "Tickets/Screen/Shared/RecordViews.h"
#include "Platform/Ui/VerticalGrid/CaptionColumn.h"

using namespace PadSteps;

namespace {

// Every inspector's row headers take half its width.
class InspectorResizeWatcher : public QObject {
public:
    // The object name set here is how showInspector finds this watcher again to hook it onto an
    // inspector it has just built. A name changed on one side only would leave the captions
    // unfitted when an inspector is resized.
    explicit InspectorResizeWatcher(TFrameTicketAgri *screen) : QObject(screen), m_screen(screen)
    {
        setObjectName(QStringLiteral("InspectorResizeWatcher"));
    }

protected:
    // False is returned for every event, so the inspector still handles its own resize; anything
    // watched that is not a vertical grid is passed over.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            if (auto *grid = qobject_cast<Ui::VerticalGrid *>(watched))
                m_screen->InspectorResize(grid);
        return false;
    }

private:
    TFrameTicketAgri *m_screen;
};

// A shortcut of the screen pressed in the truck field (Ctrl+P prints) acts on the truck typed
// there: it is applied before the shortcut's action runs.
class TypedTruckShortcuts : public QObject {
public:
    // The handler comes in as a member pointer, so the filter does not depend on which method
    // applies the truck. The screen owns the filter as its parent, and removeLookupHandlers finds
    // it by the object name to delete it early.
    TypedTruckShortcuts(TFrameTicketAgri *screen, void (TFrameTicketAgri::*apply)()) : QObject(screen), m_screen(screen), m_apply(apply)
    {
        setObjectName(QStringLiteral("TypedTruckShortcuts"));
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Qt sends ShortcutOverride to the focused widget before it lets a matching shortcut fire,
        // which is what puts the typed truck ahead of the action. The event is neither accepted
        // nor swallowed, so the shortcut then goes its normal way.
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(key->keyCombination());
        // The search goes through nested children too. A disabled action is passed over, since its
        // shortcut would start nothing, and an action without a shortcut cannot equal the pressed
        // key.
        for (const QAction *action : m_screen->findChildren<QAction *>())
            if (action->isEnabled() && action->shortcut() == pressed) {
                (m_screen->*m_apply)();
                // Applying the truck once is enough, even if two enabled actions share the
                // shortcut.
                break;
            }
        return false;
    }

private:
    TFrameTicketAgri *m_screen;
    void (TFrameTicketAgri::*m_apply)();
};

struct InspectorKind {
    const char *name;
    TInitVerticalGridProc setUp;
};

} // namespace

// Ties each field to its enter handler and, for the truck and trailer selectors, to an exit
// handler. removeLookupHandlers is the counterpart and must run while the fields still exist.
void TFrameTicketAgri::installLookupHandlers()
{
    new InspectorResizeWatcher(this);
    // The condition turns false once destruction has gone past the TFrameTicketAgri part, because
    // the object then reports the meta object of a base class and the cast gives null.
    auto *focusWatcher = new FocusHandlerWatcher(this, [this] { return qobject_cast<TFrameTicketAgri *>(this) != nullptr; });
    using F = TFrameTicketAgri;
    // The member pointers are captured by value because the stored handlers outlive this call. A
    // control without an exit method gets an empty Handler.
    const auto watcher = [&](QWidget *control, void (F::*enter)(), void (F::*exit)() = nullptr) {
        focusWatcher->watch(control, [this, enter] { (this->*enter)(); },
                            exit ? FocusHandlerWatcher::Handler([this, exit] { (this->*exit)(); }) : FocusHandlerWatcher::Handler());
    };
    watcher(cxDBLookupComboBoxTruckID, &F::cxDBLookupComboBoxTruckIDEnter, &F::cxDBLookupComboBoxTruckIDExit);
    // A typed truck arrives through editingFinished and a picked one through activated, which Qt
    // emits for a user's choice but not for an index set by code. The exit handler applies it as
    // well, so applyTypedTruck has to bear being called again for the same truck.
    connect(cxDBLookupComboBoxTruckID->lineEdit(), &QLineEdit::editingFinished, this, &F::applyTypedTruck);
    connect(cxDBLookupComboBoxTruckID, &QComboBox::activated, this, &F::applyTypedTruck);
    cxDBLookupComboBoxTruckID->installEventFilter(new TypedTruckShortcuts(this, &F::applyTypedTruck));
    // The tare fields bring up the inspector of their truck or trailer but have no exit handler:
    // leaving a tare neither sets the carry-over flags nor clears the tare just keyed.
    watcher(cxDBTextEditTare, &F::cxDBLookupComboBoxTruckIDEnter);
    watcher(cxDBLookupComboBoxTrailer1, &F::cxDBLookupComboBoxTrailer1Enter, &F::cxDBLookupComboBoxTrailer1Exit);
    watcher(cxDBTextEditTrailer1Tare, &F::cxDBLookupComboBoxTrailer1Enter);
    watcher(cxDBLookupComboBoxTrailer2, &F::cxDBLookupComboBoxTrailer2Enter, &F::cxDBLookupComboBoxTrailer2Exit);
    watcher(cxDBTextEditTrailer2Tare, &F::cxDBLookupComboBoxTrailer2Enter);
    watcher(cxDBLookupComboBoxCustomerID, &F::cxDBLookupComboBoxCustomerIDEnter);
    watcher(cxDBLookupComboBoxContractID, &F::cxDBLookupComboBoxContractIDEnter);
    watcher(cxDBLookupComboBoxCompanyID, &F::cxDBLookupComboBoxCompanyIDEnter);
    watcher(cxDBLookupComboBoxItemID, &F::cxDBLookupComboBoxItemIDEnter);
    watcher(cxDBLookupComboBoxPlacedAt, &F::cxDBLookupComboBoxPlacedAtEnter);
    watcher(cxDBLookupComboBoxStation, &F::cxDBLookupComboBoxStationEnter);
    watcher(cxDBLookupComboBoxMaterialCode, &F::cxDBLookupComboBoxMaterialCodeEnter);
    watcher(cxDBLookupComboBoxZoneID, &F::cxDBLookupComboBoxZoneIDEnter);
    // Entering and leaving the truck inspector as a whole (not moving within it).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // The inspector is looked up at each focus change because it is built on demand; until
        // then there is nothing to enter or leave.
        Ui::VerticalGrid *truck = RecordInspectors.value(QStringLiteral("Truck"));
        if (!truck)
            return;
        // isAncestorOf does not count the widget itself, hence the separate comparison. Moving
        // from the grid to a cell editor inside it gives true for both sides and calls nothing. A
        // null widget, as when the application loses the focus, counts as outside.
        const bool wasIn = old && (old == truck || truck->isAncestorOf(old));
        const bool isIn = now && (now == truck || truck->isAncestorOf(now));
        if (isIn && !wasIn)
            TruckInspectorEnter();
        else if (wasIn && !isIn)
            TruckInspectorExit();
    });
}

void TFrameTicketAgri::removeLookupHandlers()
{
    // The screen's fields lose the focus as it goes: no handler of a screen half gone runs then.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    disconnect(cxDBLookupComboBoxTruckID->lineEdit(), nullptr, this, nullptr);
    disconnect(cxDBLookupComboBoxTruckID, &QComboBox::activated, this, nullptr);
    // Both objects are children of the screen and would otherwise live until the QObject
    // destructor, when the handlers they call are already gone. Deleting a null result does
    // nothing, so a second call is harmless here.
    delete findChild<QObject *>(QStringLiteral("TypedTruckShortcuts"), Qt::FindDirectChildrenOnly);
    delete findChild<QObject *>(QStringLiteral("LookupFocusWatcher"), Qt::FindDirectChildrenOnly);
}

// Looks up the set-up procedure and the data owner for the kind, then hands RecordInspectors::Show
// a function that builds the grid. The kind is also the key in RecordInspectors, so the focus
// handler finds the truck's inspector under "Truck".
void TFrameTicketAgri::showInspector(const QString &kind)
{
    // Focus coming back to a field whose inspector is in view changes nothing.
    if (Ui::VerticalGrid *shown = RecordInspectors.value(kind); shown && dxLayoutItemVerticalGrid->control() == shown)
        return;
    TDMTicketsAgriPrint *dm = FDMTicketsAgriPrint.get();
    TTicketOrderLists *order = dm ? dm->DMOrder.get() : nullptr;
    // Takes a module of the order lists by member pointer and gives null when the lists are
    // absent, so the table below can be filled without a check on each row.
    const auto orderSide = [order](QPointer<QObject> TTicketOrderLists::*member) -> QObject * { return order ? (order->*member).data() : nullptr; };
    const QHash<QString, std::pair<TInitVerticalGridProc, QObject *>> kinds = {
        {QStringLiteral("Truck"), {InitVerticalGridTruck, dm ? dm->DMTruck : nullptr}},
        {QStringLiteral("Trailer1"), {InitVerticalGridTrailer1, dm ? dm->DMTruck : nullptr}},
        {QStringLiteral("Trailer2"), {InitVerticalGridTrailer2, dm ? dm->DMTruck : nullptr}},
        {QStringLiteral("Customer"), {InitVerticalGridCustomer, orderSide(&TTicketOrderLists::CustomerModule)}},
        {QStringLiteral("Contract"), {InitVerticalGridOrder, orderSide(&TTicketOrderLists::OrderModule)}},
        {QStringLiteral("CompanyInfo"), {InitVerticalGridCompanyInfo, DMLookupTables}},
        {QStringLiteral("Item"), {InitVerticalGridOrderItem, orderSide(&TTicketOrderLists::OrderModule)}},
        {QStringLiteral("PlacedAt"), {InitVerticalGridPlacedAt, orderSide(&TTicketOrderLists::OrderModule)}},
        {QStringLiteral("Station"), {InitVerticalGridStation, orderSide(&TTicketOrderLists::OrderModule)}},
        {QStringLiteral("Material"), {InitVerticalGridMaterial, orderSide(&TTicketOrderLists::MaterialModule)}},
    };
    // A kind not in the table yields two null pointers; the names passed by the enter handlers
    // must therefore match the keys above letter for letter.
    const auto [setUp, owner] = kinds.value(kind);
    // The weighed-in list waits while the inspector changes, also when building it fails.
    FillingInspector = true;
    const auto clearGuard = qScopeGuard([this] { FillingInspector = false; });
    RecordInspectors::Show(dxLayoutControlFrameLayout, dxLayoutItemVerticalGrid, this, RecordInspectors, kind, [&, setUp = setUp, owner = owner] {
        Ui::VerticalGrid *grid = RecordInspectors::Build(kind, setUp, owner);
        // The truck list is long; the inspector needs its current record only.
        if (kind == QLatin1String("Truck"))
            grid->gridMode = true;
        grid->installEventFilter(findChild<QObject *>(QStringLiteral("InspectorResizeWatcher")));
        return grid;
    });
}

void TFrameTicketAgri::emptyInspector()
{
    if (!dxLayoutItemVerticalGrid->control())
        return;
    // The flag goes up only after the early return, so an inspector area that is already empty
    // causes no change at all.
    FillingInspector = true;
    const auto clearGuard = qScopeGuard([this] { FillingInspector = false; });
    dxLayoutControlFrameLayout->beginUpdate();
    // Guards run in reverse order of declaration: the layout finishes its update first, and
    // FillingInspector is cleared after that, also when emptying throws.
    const auto endUpdate = qScopeGuard([this] { dxLayoutControlFrameLayout->endUpdate(); });
    RecordInspectors::Empty(dxLayoutItemVerticalGrid, this);
}

// Serves the truck selector and its tare field alike. Weighing in is enabled even if the truck's
// inspector is already in view, because that early return lies inside showInspector.
void TFrameTicketAgri::cxDBLookupComboBoxTruckIDEnter()
{
    ActionWeighIn->setEnabled(true);
    showInspector(QStringLiteral("Truck"));
}

void TFrameTicketAgri::cxDBLookupComboBoxTruckIDExit()
{
    // The truck typed is applied before leaving it sets the carry-over flags.
    applyTypedTruck();
    // ActionUpdateTruckExecute writes the same four flags from the truck's record, so a truck
    // update that runs later replaces these values.
    UseLastCustomer = UseLastContract = UseLastContractItem = UseLastZone = true;
}

void TFrameTicketAgri::cxDBLookupComboBoxTrailer1Enter() { showInspector(QStringLiteral("Trailer1")); }
void TFrameTicketAgri::cxDBLookupComboBoxTrailer2Enter() { showInspector(QStringLiteral("Trailer2")); }
void TFrameTicketAgri::cxDBLookupComboBoxCustomerIDEnter() { showInspector(QStringLiteral("Customer")); }
void TFrameTicketAgri::cxDBLookupComboBoxContractIDEnter() { showInspector(QStringLiteral("Contract")); }
void TFrameTicketAgri::cxDBLookupComboBoxCompanyIDEnter() { showInspector(QStringLiteral("CompanyInfo")); }
void TFrameTicketAgri::cxDBLookupComboBoxItemIDEnter() { showInspector(QStringLiteral("Item")); }
void TFrameTicketAgri::cxDBLookupComboBoxPlacedAtEnter() { showInspector(QStringLiteral("PlacedAt")); }
void TFrameTicketAgri::cxDBLookupComboBoxStationEnter() { showInspector(QStringLiteral("Station")); }
void TFrameTicketAgri::cxDBLookupComboBoxMaterialCodeEnter() { showInspector(QStringLiteral("Material")); }
// The zone has no inspector of its own, so the one left by the previous field is taken away.
void TFrameTicketAgri::cxDBLookupComboBoxZoneIDEnter() { emptyInspector(); }

namespace {

// A trailer that its lookup's list lacks (or none) has no tare of its own.
void clearUnlistedTrailerTare(QComboBox *lookup, Data::Field *tare)
{
    // The field link of the selector knows both the list it offers and the ticket field it writes,
    // so one function serves both trailers.
    const Ui::FieldLink *link = Ui::FieldLink::of(lookup);
    Data::Dataset *list = link ? link->lookupList() : nullptr;
    // Each step is checked because the link, its source or the dataset may be absent; a closed
    // dataset is not asked for its field either.
    const Data::Field *trailer = link && link->dataSource() && link->dataSource()->dataSet() && link->dataSource()->dataSet()->isActive()
        ? link->dataSource()->dataSet()->findField(link->fieldName())
        : nullptr;
    // The tare becomes null rather than 0, so no weight is shown as if one had been recorded.
    if (!Lists(list, QStringLiteral("truck_id"), TextOf(trailer)))
        Set(tare, QVariant());
}

} // namespace

void TFrameTicketAgri::cxDBLookupComboBoxTrailer1Exit() { clearUnlistedTrailerTare(cxDBLookupComboBoxTrailer1, FieldTrailer1Tare); }
void TFrameTicketAgri::cxDBLookupComboBoxTrailer2Exit() { clearUnlistedTrailerTare(cxDBLookupComboBoxTrailer2, FieldTrailer2Tare); }

void TFrameTicketAgri::InspectorResize(Ui::VerticalGrid *inspector)
{
    Ui::FitCaptionColumn(inspector);
}

// Takes the flags from the record on show, replacing the true values that leaving the truck field
// has just set. Without a record the flags stay as they are.
void TFrameTicketAgri::TruckInspectorEnter()
{
    Ui::VerticalGrid *truck = RecordInspectors.value(QStringLiteral("Truck"));
    Data::Dataset *row = truck && truck->dataSource() ? truck->dataSource()->dataSet() : nullptr;
    if (!HasRows(row))
        return;
    const auto flag = [row](const char *column) { return IntegerOf(Current(row, QLatin1String(column))) != 0; };
    UseLastCustomer = flag("use_last_customer_id");
    // A contract is carried over only with its customer, and an item only with its contract.
    // Columns reading 0, 1, 1, 1 for customer, contract, item and zone give false, false, false,
    // true; the zone stands on its own.
    UseLastContract = UseLastCustomer && flag("use_last_contract");
    UseLastContractItem = UseLastContract && flag("use_last_contract_item");
    UseLastZone = flag("use_last_zone");
}

// Undoes what TruckInspectorEnter read from the record, whatever its columns say, as soon as the
// focus is outside the inspector.
void TFrameTicketAgri::TruckInspectorExit()
{
    UseLastCustomer = UseLastContract = UseLastContractItem = UseLastZone = true;
}
