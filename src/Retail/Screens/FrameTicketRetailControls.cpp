// The retail screen's actions and controls, made once as the screen is made: the actions with
// their captions, hints and shortcuts, and the editors, labels and buttons of the header, the
// sale's pricing and the item lines, with the buttons that run the actions.
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

#include "MasterData/Editors/Base/DBCheckComboBox.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Controls/ToggleSwitch.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Controls/WidthForValue.h"
#include "Retail/Data/DMTicketsRetail.h"
#include "Retail/Screens/FrameTicketRetail.h"
#include "Retail/Screens/FrameTicketRetailPrivate.h"
#include "Tickets/Screen/Shared/WeighingControls.h"

using namespace TicketRetailScreen;

namespace {

// A list of the screen's own that shares a row with others (the scale, the ticket table, the
// company, the ship-to's town and province): bounded, so that a long entry does not push the
// scale off the screen. The sale's own fields are the weighing screens' MakeLookupCombo.
QComboBox *lookupCombo(const char *name, QWidget *parent)
{
    // The size comes from a minimum length of 8 characters, not from the longest entry, and is
    // held between 90 and 180 pixels. NoInsert keeps typed text from being added to the list.
    // Several callers change the limits afterwards, so a new default here does not reach every
    // list.
    auto *combo = named(new QComboBox(parent), name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(90);
    combo->setMaximumWidth(180);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    return combo;
}

QLineEdit *textEdit(const char *name, QWidget *parent)
{
    // Sets only a lower bound; fields that must not grow, such as the item's rate and discount,
    // get their maximum from the caller.
    auto *edit = named(new QLineEdit(parent), name);
    edit->setMinimumWidth(70);
    return edit;
}

QLabel *moneyLabel(const char *name, QWidget *parent)
{
    auto *label = named(new QLabel(QStringLiteral("$0.00"), parent), name);
    // Digits of equal width keep amounts aligned under each other. The style hint asks for another
    // fixed-width font where no family of this name is installed.
    QFont font(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(70);
    return label;
}

// The action must exist already, as its text and state are read at once. Enabled and checked
// states keep following the action through the changed signal, but text and hint are copied only
// once. That is why a caller can give the button a shorter caption and it stays.
QPushButton *actionButton(const char *name, QAction *action, QWidget *parent)
{
    auto *button = named(new QPushButton(parent), name);
    // Clicked, it leaves the focus in the box typed into: its action hands the typed value over
    // and stores the sale once (the box left on the press would store it before the action did).
    button->setFocusPolicy(Qt::TabFocus);
    // Works on a copy of the text, so "&Print" shows as "Print" on the button while the action
    // keeps its ampersand.
    button->setText(action->text().remove(QLatin1Char('&')));
    button->setToolTip(action->toolTip());
    button->setEnabled(action->isEnabled());
    // The layout, built again, keeps it as its action is.
    button->setProperty(Ui::LayoutControl::BoundActionProperty, QVariant::fromValue<QObject *>(action));
    // Must come before the checked state is set, because Qt ignores setChecked on a button that is
    // not checkable.
    button->setCheckable(action->isCheckable());
    button->setChecked(action->isChecked());
    // The action is the context object, so the connection ends with it and the captured pointer is
    // not used after its deletion.
    QObject::connect(button, &QPushButton::clicked, action, [action] {
        if (action->isEnabled())
            action->trigger();
    });
    // There is no loop between the two: setChecked on the button sends toggled, while only clicked
    // triggers the action.
    QObject::connect(action, &QAction::changed, button, [button, action] {
        button->setEnabled(action->isEnabled());
        button->setChecked(action->isChecked());
    });
    return button;
}

} // namespace

// Must run before createControls, whose buttons read their actions while being made. It in turn
// needs PopupMenuFrameLayout and ActionLayoutReset to exist. The actions get their start states
// first and their handlers after that.
void TFrameTicketRetail::createActions()
{
    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    // Makes one action in the list and also adds it to the screen. An empty hint or shortcut means
    // none is given.
    const auto add = [this](const char *name, const char *caption, const char *hint = "", const char *shortcut = "") {
        QAction *action = ActionList1->add(QLatin1String(name), QLatin1String(caption), QLatin1String(hint));
        if (*shortcut)
            action->setShortcut(QKeySequence(QLatin1String(shortcut)));
        // Qt fires a shortcut only for an action that belongs to a widget, so without this step
        // Ctrl+S and the others would do nothing.
        addAction(action);
        return action;
    };
    ActionSaveAndPrintTicket = add("ActionSaveAndPrintTicket", "&Print", "Save and Print", "Ctrl+P");
    ActionNewTicket = add("ActionNewTicket", "&New", "New", "Ctrl+N");
    ActionSaveTicket = add("ActionSaveTicket", "&Save", "Save", "Ctrl+S");
    ActionDeleteTicket = add("ActionDeleteTicket", "", "Delete");
    // These four start disabled, and the buttons made from them later copy that state and then
    // follow the action.
    for (QAction *action : {ActionSaveAndPrintTicket, ActionNewTicket, ActionSaveTicket, ActionDeleteTicket})
        action->setEnabled(false);
    ActionTareIn = add("ActionTareIn", "Update Truck or Trailer Tare", "Update the current Truck's tare weight");
    ActionSplitWeighAdd = add("ActionSplitWeighAdd", "Capture Weight");
    ActionUpdateCustomer = add("ActionUpdateCustomer", "");
    ActionUpdateTruck = add("ActionUpdateTruck", "");
    ActionUpdateContract = add("ActionUpdateContract", "");
    // The ticket's weights use Ctrl+G and Ctrl+T, and the item's use the same letters with Alt
    // added, so a new shortcut must avoid both sets.
    ActionReadGross = add("ActionReadGross", "Update Ticket Gross", "Update Ticket Gross Weight", "Ctrl+G");
    ActionReadTare = add("ActionReadTare", "Update Ticket Tare", "Update Ticket Tare Weight", "Ctrl+T");
    ActionReadItemGross = add("ActionReadItemGross", "Update Ticket Item Gross", "Update Ticket Item Gross Weight", "Ctrl+Alt+G");
    ActionReadItemTare = add("ActionReadItemTare", "Update Ticket Item Tare", "Update Ticket Item Tare Weight", "Ctrl+Alt+T");
    ActionUpdateUITicketItemTotals = add("ActionUpdateUITicketItemTotals", "");
    ActionCaptureScaleWeight = add("ActionCaptureScaleWeight", "Capture Scale Weight");
    ActionIncompleteTickets = add("ActionIncompleteTickets", "Incomplete Tickets");
    ActionCompleteTickets = add("ActionCompleteTickets", "Complete Tickets");
    // An action group is exclusive unless told otherwise, so checking one of the two lists
    // unchecks the other.
    auto *lists = new QActionGroup(this);
    for (QAction *mode : {ActionIncompleteTickets, ActionCompleteTickets}) {
        mode->setCheckable(true);
        lists->addAction(mode);
    }
    // One list has to be marked from the start. The handler is connected further down, so this
    // sets the mark without running it.
    ActionIncompleteTickets->setChecked(true);
    ActionSelectDate = add("ActionSelectDate", "Select date...", "Select date");
    ActionAfterRefreshInbound = add("ActionAfterRefreshInbound", "");
    ActionVGrid = add("ActionVGrid", "Inspector");
    ActionVGridCustomer = add("ActionVGridCustomer", "");
    ActionVGridContract = add("ActionVGridContract", "");
    ActionVGridMaterial = add("ActionVGridMaterial", "");
    ActionVGridTruck = add("ActionVGridTruck", "");
    ActionVGridTrailer1 = add("ActionVGridTrailer1", "");
    ActionVGridTrailer2 = add("ActionVGridTrailer2", "");
    ActionTicketItemCaptureImage = add("ActionTicketItemCaptureImage", "Capture Item Image");
    // Starts disabled, unlike the action for viewing images.
    ActionTicketItemCaptureImage->setEnabled(false);
    ActionTicketItemViewImage = add("ActionTicketItemViewImage", "View Image");
    ActionEmail = add("ActionEmail", "Email");
    ActionEmail->setEnabled(false);
    ActionLayoutKeepCentered = add("ActionLayoutKeepCentered", "Keep Centered");
    ActionLayoutKeepCentered->setCheckable(true);
    // Centring is on at the start. The handler listens to triggered, which setChecked does not
    // send, so it does not run for this.
    ActionLayoutKeepCentered->setChecked(true);
    PopupMenuFrameLayout->addAction(ActionLayoutKeepCentered);
    // The screen's reset puts back what it adds to the layout.
    disconnect(ActionLayoutReset, &QAction::triggered, this, nullptr);

    Ui::ConnectShowingErrors(ActionSaveAndPrintTicket, this, &TFrameTicketRetail::ActionSaveAndPrintTicketExecute);
    Ui::ConnectShowingErrors(ActionEmail, this, &TFrameTicketRetail::ActionEmailExecute);
    Ui::ConnectShowingErrors(ActionTicketItemCaptureImage, this, &TFrameTicketRetail::ActionTicketItemCaptureImageExecute);
    Ui::ConnectShowingErrors(ActionTicketItemViewImage, this, &TFrameTicketRetail::ActionTicketItemViewImageExecute);
    Ui::ConnectShowingErrors(ActionUpdateCustomer, this, &TFrameTicketRetail::ActionUpdateCustomerExecute);
    Ui::ConnectShowingErrors(ActionUpdateTruck, this, &TFrameTicketRetail::ActionUpdateTruckExecute);
    Ui::ConnectShowingErrors(ActionUpdateContract, this, &TFrameTicketRetail::ActionUpdateContractExecute);
    Ui::ConnectShowingErrors(ActionTareIn, this, &TFrameTicketRetail::ActionTareInExecute);
    connect(ActionLayoutKeepCentered, &QAction::triggered, this, &TFrameTicketRetail::ActionLayoutKeepCenteredExecute);
    // The earlier connections of this action to the screen were dropped above, so a reset runs
    // this handler and not the former one besides. The order must stay, as the disconnect covers
    // every triggered connection to the screen made up to then.
    Ui::ConnectShowingErrors(ActionLayoutReset, this, &TFrameTicketRetail::ActionLayoutResetExecute);

    Ui::ConnectShowingErrors(ActionNewTicket, this, &TFrameTicketRetail::ActionNewTicketExecute);
    Ui::ConnectShowingErrors(ActionSaveTicket, this, &TFrameTicketRetail::ActionSaveTicketExecute);
    Ui::ConnectShowingErrors(ActionDeleteTicket, this, &TFrameTicketRetail::ActionDeleteTicketExecute);
    Ui::ConnectShowingErrors(ActionSplitWeighAdd, this, &TFrameTicketRetail::ActionSplitWeighAddExecute);
    Ui::ConnectShowingErrors(ActionReadGross, this, &TFrameTicketRetail::ActionReadGrossExecute);
    Ui::ConnectShowingErrors(ActionReadTare, this, &TFrameTicketRetail::ActionReadTareExecute);
    Ui::ConnectShowingErrors(ActionReadItemGross, this, &TFrameTicketRetail::ActionReadItemGrossExecute);
    Ui::ConnectShowingErrors(ActionReadItemTare, this, &TFrameTicketRetail::ActionReadItemTareExecute);
    Ui::ConnectShowingErrors(ActionUpdateUITicketItemTotals, this, &TFrameTicketRetail::ActionUpdateUITicketItemTotalsExecute);
    Ui::ConnectShowingErrors(ActionCaptureScaleWeight, this, &TFrameTicketRetail::ActionCaptureScaleWeightExecute);
    Ui::ConnectShowingErrors(ActionIncompleteTickets, this, &TFrameTicketRetail::ActionIncompleteTicketsExecute);
    Ui::ConnectShowingErrors(ActionCompleteTickets, this, &TFrameTicketRetail::ActionCompleteTicketsExecute);
    Ui::ConnectShowingErrors(ActionSelectDate, this, &TFrameTicketRetail::ActionSelectDateExecute);
    Ui::ConnectShowingErrors(ActionAfterRefreshInbound, this, &TFrameTicketRetail::ActionAfterRefreshInboundExecute);
    Ui::ConnectShowingErrors(ActionVGrid, this, &TFrameTicketRetail::ActionVGridExecute);

    // Only prepared here, not started. Each start gives one timeout after 2000 milliseconds, and
    // starting it again before that begins the wait anew.
    TimerOpenScale = named(new QTimer(this), "TimerOpenScale");
    TimerOpenScale->setInterval(2000);
    TimerOpenScale->setSingleShot(true);
    connect(TimerOpenScale, &QTimer::timeout, this, &TFrameTicketRetail::TimerOpenScaleTimer);
}

// Needs createActions to have run and the module to be set. It has to finish before the grids'
// columns are set up, because their rules copy the four memo pointers made at the end.
void TFrameTicketRetail::createControls()
{
    createHeaderControls();
    createPricingControls();
    cxEditRepositoryMemos = named(new Ui::EditRepository(this), "cxEditRepositoryMemos");
    // One memo editor for each note column: 1 and 2 are the ticket grid's note and ship-to note, 3
    // and 4 the same fields in the item grid. They are separate because SetMemoPopupEditor writes
    // the drop-down width on the editor itself.
    cxDBMemo1 = cxEditRepositoryMemos->createItem(Ui::EditRepositoryItem::Kind::MemoPopup, QStringLiteral("cxDBMemo1"));
    cxDBMemo2 = cxEditRepositoryMemos->createItem(Ui::EditRepositoryItem::Kind::MemoPopup, QStringLiteral("cxDBMemo2"));
    cxDBMemo3 = cxEditRepositoryMemos->createItem(Ui::EditRepositoryItem::Kind::MemoPopup, QStringLiteral("cxDBMemo3"));
    cxDBMemo4 = cxEditRepositoryMemos->createItem(Ui::EditRepositoryItem::Kind::MemoPopup, QStringLiteral("cxDBMemo4"));
}

// Makes the fields with the screen as their parent, without placing them in the layout. It reads
// the module's operation action and the actions from createActions, so both must be there.
void TFrameTicketRetail::createHeaderControls()
{
    cxDBLookupComboBoxCustomerID = MakeLookupCombo("cxDBLookupComboBoxCustomerID", this);
    cxDBLabelCustomerName = MakeDescriptionLabel("cxDBLabelCustomerName", this);
    cxDBLookupComboBoxContractID = MakeLookupCombo("cxDBLookupComboBoxContractID", this);
    cxDBTextEditPurchaseOrder = textEdit("cxDBTextEditPurchaseOrder", this);
    cxDBTextEditShipToName = textEdit("cxDBTextEditShipToName", this);
    cxDBTextEditShipToAddr1 = textEdit("cxDBTextEditShipToAddr1", this);
    cxDBTextEditShipToAddr2 = textEdit("cxDBTextEditShipToAddr2", this);
    cxDBLookupComboBoxShipToCity = lookupCombo("cxDBLookupComboBoxShipToCity", this);
    cxDBComboBoxShipToProvince = lookupCombo("cxDBComboBoxShipToProvince", this);
    // A province needs less room than a town, so its list asks for 4 characters instead of the 8
    // that lookupCombo gives.
    cxDBComboBoxShipToProvince->setMinimumContentsLength(4);
    cxDBTextEditShipToPostalCode = textEdit("cxDBTextEditShipToPostalCode", this);
    // Lowers the minimum of 90 from lookupCombo to 70.
    for (QWidget *field : {(QWidget *)cxDBLookupComboBoxShipToCity, (QWidget *)cxDBComboBoxShipToProvince})
        field->setMinimumWidth(70);
    cxDBTextEditShipToPostalCode->setMinimumWidth(60);
    cxDBTextEditShipToEmail = textEdit("cxDBTextEditShipToEmail", this);
    cxDBTextEditPhone1Description = textEdit("cxDBTextEditPhone1Description", this);
    cxDBTextEditPhone1 = textEdit("cxDBTextEditPhone1", this);
    cxDBTextEditPhone2Description = textEdit("cxDBTextEditPhone2Description", this);
    cxDBTextEditPhone2 = textEdit("cxDBTextEditPhone2", this);
    cxDBTextEditContactName = textEdit("cxDBTextEditContactName", this);
    cxDBTextEditContactEmail = textEdit("cxDBTextEditContactEmail", this);
    cxDBTextEditContactOther = textEdit("cxDBTextEditContactOther", this);
    // The ship-to and contact pages' fields, one a line, as wide as their values need, as the
    // sale's own fields are: a long street, town or e-mail address is read whole.
    for (QComboBox *shipTo : {cxDBLookupComboBoxShipToCity, cxDBComboBoxShipToProvince}) {
        // Lifts the 180 pixel limit set by lookupCombo, which would otherwise stop the list from
        // growing with a long town name. QWIDGETSIZE_MAX is Qt's value for no limit.
        shipTo->setMaximumWidth(QWIDGETSIZE_MAX);
        Ui::WidthForValue::keep(shipTo);
    }
    for (QLineEdit *field : {cxDBTextEditShipToName, cxDBTextEditShipToAddr1, cxDBTextEditShipToAddr2, cxDBTextEditShipToPostalCode,
                             cxDBTextEditShipToEmail, cxDBTextEditPhone1Description, cxDBTextEditPhone1, cxDBTextEditPhone2Description,
                             cxDBTextEditPhone2, cxDBTextEditContactName, cxDBTextEditContactEmail, cxDBTextEditContactOther})
        Ui::WidthForValue::keep(field);
    cxDBLookupComboBoxTruckID = MakeLookupCombo("cxDBLookupComboBoxTruckID", this);
    cxDBLookupComboBoxCarrierID = MakeLookupCombo("cxDBLookupComboBoxCarrierID", this);
    cxDBLookupComboBoxDriver = MakeLookupCombo("cxDBLookupComboBoxDriver", this);
    cxDBLookupComboBoxTrailer1 = MakeLookupCombo("cxDBLookupComboBoxTrailer1", this);
    cxDBLookupComboBoxCarrierTrailer1 = MakeLookupCombo("cxDBLookupComboBoxCarrierTrailer1", this);
    cxDBLookupComboBoxTrailer2 = MakeLookupCombo("cxDBLookupComboBoxTrailer2", this);
    cxDBLookupComboBoxCarrierTrailer2 = MakeLookupCombo("cxDBLookupComboBoxCarrierTrailer2", this);
    // The sale's customer, order, truck and the rest are the weighing screens' own lookup fields:
    // they take the width their group has, and at least what their values need.
    Ui::WidthForValue::keep(cxDBTextEditPurchaseOrder);
    cxLookupComboBoxScaleName = lookupCombo("cxLookupComboBoxScaleName", this);
    // Beside the lock button above the gauge: no wider than the gauge leaves room for.
    cxLookupComboBoxScaleName->setMaximumWidth(110);
    // Checkable, so the button stays down while the lock is on and shows the state itself.
    cxButtonScaleLockWeight = named(new QPushButton(QStringLiteral("Lock"), this), "cxButtonScaleLockWeight");
    cxButtonScaleLockWeight->setCheckable(true);
    dxGaugeControl1 = named(new Ui::GaugeControl(this), "dxGaugeControl1");
    dxGaugeControl1->setMinimumSize(200, 70);
    dxGaugeControl1DigitalScale1 = dxGaugeControl1->addScale(Ui::GaugeScaleKind::Digital);
    // The gauge makes its scale itself, so the object name is given afterwards.
    dxGaugeControl1DigitalScale1->setObjectName(QStringLiteral("dxGaugeControl1DigitalScale1"));
    dxToggleSwitchOperation = named(new Ui::ToggleSwitch(this), "dxToggleSwitchOperation");
    dxToggleSwitchOperationCaption = named(new QLabel(this), "dxToggleSwitchOperationCaption");
    // The switch shows and sets the module's operation: on is "Loading".
    QAction *operation = FDMTicketsRetail->ActionTicketOperation;
    // Brings the switch and its caption in line with the action. The blocker keeps the switch from
    // sending toggled meanwhile, which would lead back into the handler that triggers the action.
    const auto showOperation = [this, operation] {
        const QSignalBlocker quiet(dxToggleSwitchOperation);
        dxToggleSwitchOperation->setChecked(operation->isChecked());
        dxToggleSwitchOperationCaption->setText(operation->isChecked() ? QStringLiteral("Loading") : QStringLiteral("Unloading"));
    };
    // Called once by hand because toggled is sent only on a change; without it the caption would
    // stay empty until the first switch.
    showOperation();
    // The comparison stops a second trigger when the action already has the wanted state. If the
    // action is off and the user moves the switch on, the two differ, the action is triggered and
    // becomes checked, and showOperation then sets the caption to "Loading".
    connect(dxToggleSwitchOperation, &QAbstractButton::toggled, operation, [operation](bool on) {
        if (operation->isChecked() != on)
            operation->trigger();
    });
    // Covers changes made elsewhere, so the switch also follows when the action is toggled from
    // outside this screen's switch.
    connect(operation, &QAction::toggled, this, showOperation);

    cxButton4 = actionButton("cxButton4", ActionNewTicket, this);
    cxButton5 = actionButton("cxButton5", ActionSaveTicket, this);
    cxButtonPrint = actionButton("cxButtonPrint", ActionSaveAndPrintTicket, this);
    cxButtonEmail = actionButton("cxButtonEmail", ActionEmail, this);
    cxDBLookupComboBoxCompanyID = lookupCombo("cxDBLookupComboBoxCompanyID", this);
    cxLookupComboBoxTicketTable = lookupCombo("cxLookupComboBoxTicketTable", this);
    // The list's choices share a row with it: no wider than a 1024-pixel screen leaves room for.
    cxLookupComboBoxTicketTable->setMaximumWidth(150);
    // lookupCombo makes its lists editable; here only one of the listed tables may be picked, so
    // no text can be typed.
    cxLookupComboBoxTicketTable->setEditable(false);
    // In the row of choices, which goes on in a further line, it asks the room of its names.
    cxLookupComboBoxTicketTable->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // These two are checkable because their actions are, so the pair shows which list is chosen.
    // createActions marks the incomplete list, and that button starts checked.
    cxButtonIncomplete = actionButton("cxButtonIncomplete", ActionIncompleteTickets, this);
    cxButtonComplete = actionButton("cxButtonComplete", ActionCompleteTickets, this);
    cxDateEdit1 = named(new QDateEdit(this), "cxDateEdit1");
    cxDateEdit1->setCalendarPopup(true);
    // The object name differs from the member's name, so a search by name must ask for
    // "cxDateEdit1Ellipsis".
    cxButtonSelectDate = actionButton("cxDateEdit1Ellipsis", ActionSelectDate, this);
    // Replaces the action's caption to fit 32 pixels; the hint "Select date" stays. The text
    // holds, as later changes of the action update only the enabled and checked states.
    cxButtonSelectDate->setText(QStringLiteral("..."));
    cxButtonSelectDate->setMaximumWidth(32);
    // The weigher who weighed the sale in, by the name the site gave, as the sale's own fields.
    cxDBLookupComboBoxWeighedBy = MakeLookupCombo("cxDBLookupComboBoxWeighedBy", this);

    // Kept out of view at design; the operator may place them.
    cxDBLabelOwner = named(new QLabel(this), "cxDBLabelOwner");
    cxDBLabelDescription = named(new QLabel(this), "cxDBLabelDescription");
    cxDBLabelTareDate = named(new QLabel(this), "cxDBLabelTareDate");
    cxComboBoxPrinters = named(new QComboBox(this), "cxComboBoxPrinters");
    cxDBTextEditTare = textEdit("cxDBTextEditTare", this);
    cxDBLabelTableName = named(new QLabel(this), "cxDBLabelTableName");
    cxDBTextEditTrailer1Tare = textEdit("cxDBTextEditTrailer1Tare", this);
    cxDBTextEditTrailer2Tare = textEdit("cxDBTextEditTrailer2Tare", this);
    LabelAllowed = moneyLabel("LabelAllowed", this);
    LabelOverUnderValue = moneyLabel("LabelOverUnderValue", this);
    LabelTareValue = moneyLabel("LabelTareValue", this);
    LabelNetWtValue = moneyLabel("LabelNetWtValue", this);
    // These four show weights and borrow only the look of moneyLabel, so its "$0.00" is replaced
    // by a plain zero.
    for (QLabel *weight : {LabelAllowed, LabelOverUnderValue, LabelTareValue, LabelNetWtValue})
        weight->setText(QStringLiteral("0"));
    cxDBTextEditPaymentReference = textEdit("cxDBTextEditPaymentReference", this);
    cxDBLookupComboBoxZone = lookupCombo("cxDBLookupComboBoxZone", this);
    cxDBLookupComboBoxOrderPaymentTerms = lookupCombo("cxDBLookupComboBoxOrderPaymentTerms", this);
    // The payment terms are shown but cannot be edited here.
    Ui::LayoutControl::setControlEnabled(cxDBLookupComboBoxOrderPaymentTerms, false);
    cxDBTextEditPlacedAt = textEdit("cxDBTextEditPlacedAt", this);
    cxDBTextEditStation = textEdit("cxDBTextEditStation", this);
    cxDBTextEditShipToNote = textEdit("cxDBTextEditShipToNote", this);
    cxDBMemoNote = named(new QPlainTextEdit(this), "cxDBMemoNote");
    cxDBMemoNote->setMaximumHeight(60);
}

// Makes the controls for the sale's totals, the item line and the payment. It needs the actions
// from createActions for its weight and image buttons, and DataSourceTicketItem set, as the list
// of taxes takes it when it is made.
void TFrameTicketRetail::createPricingControls()
{
    cxDBNavigatorTicketInbound = named(new Ui::DBNavigator(this), "cxDBNavigatorTicketInbound");
    cxDBLookupComboBoxPaymentMethod = lookupCombo("cxDBLookupComboBoxPaymentMethod", this);
    // The sale's three totals keep the "$0.00" they are made with, unlike the item's amounts
    // further down.
    cxLabelTicketInboundSubTotal = moneyLabel("cxLabelTicketInboundSubTotal", this);
    cxLabelTicketInboundTaxTotal = moneyLabel("cxLabelTicketInboundTaxTotal", this);
    cxLabelTicketInboundTotal = moneyLabel("cxLabelTicketInboundTotal", this);
    // Made with the action's long caption, "Update Ticket Gross", which is shortened to "Gross"
    // near the end of this method. The same happens to the other weight and image buttons.
    cxButtonUpdateGross2 = actionButton("cxButtonUpdateGross2", ActionReadGross, this);
    cxButtonUpdateTare2 = actionButton("cxButtonUpdateTare2", ActionReadTare, this);
    cxLabel2 = named(new QLabel(QStringLiteral("TicketInbound"), this), "cxLabel2");
    cxDBNavigatorTicketItem = named(new Ui::DBNavigator(this), "cxDBNavigatorTicketItem");
    cxButtonUpdateItemGross2 = actionButton("cxButtonUpdateItemGross2", ActionReadItemGross, this);
    cxButtonUpdateItemTare2 = actionButton("cxButtonUpdateItemTare2", ActionReadItemTare, this);
    cxButtonCaptureItemImage = actionButton("cxButtonCaptureItemImage", ActionTicketItemCaptureImage, this);
    cxButtonViewImage = actionButton("cxButtonViewImage", ActionTicketItemViewImage, this);
    cxDBTextEditItemRate = textEdit("cxDBTextEditItemRate", this);
    cxDBTextEditItemDiscount = textEdit("cxDBTextEditItemDiscount", this);
    cxDBTextEditItemDiscountUnitPrice = textEdit("cxDBTextEditItemDiscountUnitPrice", this);
    // Caps the three short figures at 90 pixels; textEdit itself sets no upper limit.
    for (QLineEdit *edit : {cxDBTextEditItemRate, cxDBTextEditItemDiscount, cxDBTextEditItemDiscountUnitPrice})
        edit->setMaximumWidth(90);
    // The line's taxes by name, ticked in a list of the tax rates (the field keeps their keys).
    cxDBCheckComboBoxItemTaxes = named(new TDBCheckComboBox(DataSourceTicketItem, QStringLiteral("item_taxes_payable"), this), "cxDBCheckComboBoxItemTaxes");
    // Held between 90 and 130 pixels, so a line with many taxes ticked does not widen its row.
    cxDBCheckComboBoxItemTaxes->setMinimumWidth(90);
    cxDBCheckComboBoxItemTaxes->setMaximumWidth(130);
    cxDBLabelItemSubTotal = moneyLabel("cxDBLabelItemSubTotal", this);
    cxDBLabelItemTaxTotal = moneyLabel("cxDBLabelItemTaxTotal", this);
    cxDBLabelItemTotal = moneyLabel("cxDBLabelItemTotal", this);
    cxDBLabelItemNet = moneyLabel("cxDBLabelItemNet", this);
    cxDBLabelItemUom = named(new QLabel(this), "cxDBLabelItemUom");
    // Emptied so that no amount is shown before there is a line to read it from; "$0.00" would
    // look like a real total. The net is a weight and would be wrong with a dollar sign as well.
    for (QLabel *label : {cxDBLabelItemSubTotal, cxDBLabelItemTaxTotal, cxDBLabelItemTotal, cxDBLabelItemNet})
        label->setText(QString());
    cxLabel1 = named(new QLabel(QStringLiteral("TicketItem"), this), "cxLabel1");
    // Short captions beside the navigators (the hints say it all), so the rows fit a 1366-pixel screen.
    for (auto [button, caption] : {std::pair{cxButtonUpdateGross2, "Gross"}, {cxButtonUpdateTare2, "Tare"}, {cxButtonUpdateItemGross2, "Gross"},
                                   {cxButtonUpdateItemTare2, "Tare"}, {cxButtonCaptureItemImage, "Capture"}, {cxButtonViewImage, "Images"}})
        button->setText(QLatin1String(caption));

    AmountTendered = textEdit("AmountTendered", this);
    // Set before the change handler is connected, so the start value does not call it while the
    // ChangeDue label is still to be made.
    AmountTendered->setText(QStringLiteral("0.00"));
    AmountTendered->setAlignment(Qt::AlignRight);
    // A whole amount or up to two decimals after a point, the whole part plain or in groups of
    // three; an incomplete text may stand while the operator types.
    AmountTendered->setValidator(new QRegularExpressionValidator(QRegularExpression(AmountTenderedMask()), AmountTendered));
    // textChanged is sent for every change, typed or set by code, and also for text the validator
    // accepts as unfinished. The handler must therefore cope with an empty box or an amount such
    // as "12." with nothing after the point.
    connect(AmountTendered, &QLineEdit::textChanged, this, &TFrameTicketRetail::AmountTenderedPropertiesChange);
    // Keeps the "$0.00" of moneyLabel, which agrees with an amount tendered of "0.00" at the
    // start.
    ChangeDue = moneyLabel("ChangeDue", this);
}
