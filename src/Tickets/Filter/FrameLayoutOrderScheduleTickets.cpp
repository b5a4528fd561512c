/*
 * Creates up to 25 ticket rows in one go from a single set of editors. The module's query is
 * opened on an empty result and holds one unsaved row in insert state. Changes of customer, order,
 * truck, item and material go into that row, and what the module derives from them is read back
 * into the other editors with their signals blocked. On OK that row is cancelled, and for each
 * ticket a new row is filled from the editors themselves and posted. The editors exist once
 * AfterConstruction has run, so the setters for customer and order must come after it.
 */
#include "Tickets/Filter/FrameLayoutOrderScheduleTickets.h"

#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <functional>

#include "Database/Lookups/DMLookupTables.h"
#include "Helper/Ui/FormHelpers.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/DataControls/LookupNames.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Tickets/Data/DMTickets.h"
#include "Tickets/Tables/TicketTableFamily.h"

namespace {

// Upper end of the count editor's range, and so the most rows one press of OK can append.
constexpr int MaximumTickets = 25;

// Common start of the object names of the module's lookup items. lookupEditor adds the rest, so
// "TruckID" finds "cxEditRepositoryTicketLookupComboBoxTruckID".
const char *const lookupItemPrefix = "cxEditRepositoryTicketLookupComboBox";

// Finds an item by its exact object name, case included. An unknown name gives null, which comboOf
// accepts, so a misspelt name shows up as a plain list without entries and not as an error.
Ui::EditRepositoryItem *repositoryItem(const QList<Ui::EditRepositoryItem *> &items, const QString &name)
{
    for (Ui::EditRepositoryItem *item : items)
        if (item->objectName() == name)
            return item;
    return nullptr;
}

// Does not return null: without an item, or when the item's editor is no combo box, an empty
// editable one stands in. The callers can therefore connect and fill the result without a check.
// The parent owns the combo box.
QComboBox *comboOf(Ui::EditRepositoryItem *item, QWidget *parent)
{
    auto *combo = item ? qobject_cast<QComboBox *>(item->createEditor(parent)) : nullptr;
    if (!combo) {
        combo = new QComboBox(parent);
        combo->setEditable(true);
    }
    return combo;
}

// A fixed list shows only an entry of its list; an editable one any text. A list that names its
// records beside their codes ("1 - North Yard") finds the code among its entries' keys, and
// shows a code none of them has as "1 (no name)" (the item, when given, says whether it names).
// The site's companies, named beside their codes; null without the lookup cache.
Ui::EditRepositoryItem *companyItem()
{
    return DMLookupTables ? DMLookupTables->cxEditRepositoryLookupTableLookupComboBoxCompanyID : nullptr;
}

// Searches the keys first, then the visible texts, so lists with and without keys both work: in a
// list with "1 - North Yard" under the key "1", the text "1" selects that entry by its key. Empty
// text skips the key search and matches just an entry with empty text, if there is one.
void showText(QComboBox *combo, const QString &text, const Ui::EditRepositoryItem *item = nullptr)
{
    int index = text.isEmpty() ? -1 : combo->findData(text);
    if (index < 0)
        index = combo->findText(text);
    // With no match, index is -1 here: a fixed list is then left without a selection, while an
    // editable one takes the text as it is.
    if (index >= 0 || !combo->isEditable())
        combo->setCurrentIndex(index);
    else
        combo->setCurrentText(text);
    // Called for matches too, with the index telling whether the code was found. editorText asks
    // for the unlisted code again through Ui::UnlistedCode.
    Ui::ShowUnlistedCode(combo, item, index, text);
}

// What an editor holds for its field: the key of the entry chosen in a list (its text may name
// the record beside the key), else the text as typed.
QString editorText(QWidget *editor)
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const int index = combo->currentIndex();
        // In an editable list the current index can still point at the last chosen entry while
        // other text has been typed over it. Comparing the texts keeps that entry's key from being
        // stored for the typed text. Entries without a key fall through to their text.
        if (index >= 0 && combo->itemText(index) == combo->currentText() && combo->itemData(index).isValid())
            return combo->itemData(index).toString();
        // A code shown as "1 (no name)" must go back into the row as "1", not as the words on the
        // screen.
        if (const QString unlisted = Ui::UnlistedCode(combo); !unlisted.isEmpty())
            return unlisted;
        return combo->currentText();
    }
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        return edit->text();
    // Other kinds of editor give an empty string, so a new kind needs its own branch here before
    // it is added to the field tables in ActionApplyExecute.
    return QString();
}

} // namespace

// Refuses an empty table name before the module is created. No query is opened and no editor is
// made here; that waits for AfterConstruction, and the editor pointers hold no usable value until
// then.
TFrameLayoutOrderScheduleTickets::TFrameLayoutOrderScheduleTickets(QWidget *owner, const QString &ticketTableName)
    : TFrameLayout(owner, QStringLiteral("FrameLayoutOrderScheduleTickets")), TicketTableName(ticketTableName)
{
    if (ticketTableName.isEmpty())
        throw VdError(QStringLiteral("No ticket table is set for this item, its order or its customer, so no scheduled ticket can be "
                                     "created. Choose a ticket table for one of them and try again."));
    TicketTableFamily::CheckTableName(ticketTableName);
    // Created without an owner, because the unique_ptr deletes the module.
    DMTickets.reset(Ui::Create<TDMTickets>(nullptr));
}

// Defined here, where TDMTickets is a complete type, as the unique_ptr needs that to delete it.
// The body runs before the members are destroyed, so the query still exists when it is closed. The
// editors are child widgets and go later, with the base class.
TFrameLayoutOrderScheduleTickets::~TFrameLayoutOrderScheduleTickets()
{
    queryTicket()->close();
}

Data::Query *TFrameLayoutOrderScheduleTickets::queryTicket() const
{
    return DMTickets->QueryTicket;
}

// The list style has to be set on the item before comboOf creates the editor from it. The item
// belongs to this page's own module, so the fixed style does not reach the ticket module of
// another page.
QComboBox *TFrameLayoutOrderScheduleTickets::lookupEditor(const char *itemName, bool fixedList)
{
    Ui::EditRepositoryItem *item =
        repositoryItem(DMTickets->cxEditRepositoryTicket->items(), QLatin1String(lookupItemPrefix) + QLatin1String(itemName));
    // Typed text of the item and the material must match an entry of their lists.
    if (item && fixedList)
        item->listStyle = Ui::EditRepositoryItem::ListStyle::Fixed;
    return comboOf(item, this);
}

// Needs the query to be open already. The handlers that write to the pending row are connected at
// the very end, so that clearing the lists further up does not run them.
void TFrameLayoutOrderScheduleTickets::createEditors()
{
    dxFormattedLabelTitle1 = new Ui::MarkupLabel(QStringLiteral("You can Schedule pick-ups and deliveries by creating Scheduled Tickets. "
                                                                "The Scheduled Tickets will be assigned to the current Order."),
                                                 this);
    dxFormattedLabelTitle2 = new Ui::MarkupLabel(
        QStringLiteral("Specify any or all of the details of the Tickets below. You can change the details later, but, you'll have to "
                       "change them one Ticket at a time so make an effort to be as accurate and complete as possible."),
        this);
    for (Ui::MarkupLabel *label : {dxFormattedLabelTitle1, dxFormattedLabelTitle2})
        label->setWordWrap(true);
    cxSpinEditTicketCount = new QSpinBox(this);
    // Zero is allowed because it is the resting state after the tickets are stored: it disables
    // ActionApply, and OK then just closes the page.
    cxSpinEditTicketCount->setRange(0, MaximumTickets);
    cxDateEditTicketDate = qobject_cast<QDateTimeEdit *>(DMTickets->cxEditRepositoryTicketDateEditTicketDate->createEditor(this));
    // A date without a time of day (the order gives today's) shows as the date alone.
    connect(cxDateEditTicketDate, &QDateTimeEdit::dateTimeChanged, this, [edit = cxDateEditTicketDate](const QDateTime &value) {
        // Midnight stands for "no time given", so a ticket planned for exactly 00:00 also shows
        // without its time. The stored value is not changed by the format.
        const QString format = value.time() == QTime(0, 0) ? QLocale().dateFormat(QLocale::ShortFormat)
                                                           : QLocale().dateTimeFormat(QLocale::ShortFormat);
        if (edit->displayFormat() != format)
            edit->setDisplayFormat(format);
    });
    Ui::EditRepositoryItem *company = companyItem();
    Ui::EditRepositoryItem *vehicleType = DMLookupTables ? DMLookupTables->cxEditRepositoryLookupTableLookupComboBoxVehicleType : nullptr;
    cxLookupComboBoxCustomerID = lookupEditor("CustomerID");
    cxLookupComboBoxContractID = lookupEditor("ContractID");
    cxLookupComboBoxCompanyID = comboOf(company, this);
    cxTextEditPurchaseOrder = new QLineEdit(this);
    cxLookupComboBoxTruckID = lookupEditor("TruckID");
    cxLookupComboBoxOwner = lookupEditor("CarrierID");
    cxLookupComboBoxDriver = lookupEditor("Driver");
    cxTextEditTare = new QLineEdit(QStringLiteral("0"), this);
    cxLookupComboBoxItem = lookupEditor("ItemID", true);
    cxLookupComboBoxMaterialCode = lookupEditor("MaterialID", true);
    cxLookupComboBoxZone = lookupEditor("ZoneID");
    cxLookupComboBoxVehicleType = comboOf(vehicleType, this);
    cxLookupComboBoxPlacedAt = lookupEditor("PlacedAt");
    cxLookupComboBoxStation = lookupEditor("Station");
    // Editors start empty: what the order gives is set by the caller.
    for (QComboBox *combo : findChildren<QComboBox *>())
        combo->setCurrentIndex(-1);
    cxMemoNote = new QPlainTextEdit(this);
    cxMemoNote->setMaximumHeight(80);
    cxButtonOK = new QPushButton(QStringLiteral("OK"), this);
    cxButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ActionApply = ActionListUser->add(QStringLiteral("ActionApply"), QStringLiteral("Apply"));
    ActionApply->setEnabled(false);
    cxButtonApply = new QPushButton(ActionApply->text(), this);
    cxButtonApply->setEnabled(false);
    for (QPushButton *button : {cxButtonOK, cxButtonCancel, cxButtonApply})
        button->setFixedSize(100, 25);
    Ui::ConnectShowingErrors(ActionApply, this, &TFrameLayoutOrderScheduleTickets::ActionApplyExecute);
    // Bound to the slot and not straight to closing, since the slot may throw and must then leave
    // the page open.
    Ui::ConnectShowingErrors(cxButtonOK, &QPushButton::clicked, this, &TFrameLayoutOrderScheduleTickets::cxButtonOKClick);
    connect(cxButtonCancel, &QPushButton::clicked, this, [this] { CloseFormWithResult(this, QDialog::Rejected); });
    // Must be connected before AfterConstruction sets the count to 1: that change from 0 is what
    // enables ActionApply for the first time.
    connect(cxSpinEditTicketCount, &QSpinBox::valueChanged, this, &TFrameLayoutOrderScheduleTickets::cxSpinEdit1PropertiesEditValueChanged);
    connectMirroredEditors();
}

// The pending row mirrors the dialog: a chosen truck, item, material, customer or order is
// written into it, and what the ticket module fills in from it is shown in the other editors.
void TFrameLayoutOrderScheduleTickets::connectMirroredEditors()
{
    // Ties one list to one column: write the new value first, then show what came of it. The
    // signal also comes for each typed letter of an editable list, so the row can hold an
    // unfinished code for a moment. The field name is kept as a pointer, so it must be a string
    // literal or live as long as the page.
    const auto mirror = [this](QComboBox *combo, const char *field, std::function<void()> show) {
        Ui::ConnectShowingErrors(combo, &QComboBox::currentTextChanged, this, [this, combo, field, show] {
            writePending(field, editorText(combo));
            show();
        });
    };
    // Picking a truck replaces what was typed as carrier, driver and tare, because those three are
    // not mirrored into the row and are shown again from it.
    mirror(cxLookupComboBoxTruckID, "truck_id", [this] {
        showFromPending({{cxLookupComboBoxOwner, "carrier_id"}, {cxLookupComboBoxDriver, "driver"}, {cxTextEditTare, "tare"}});
    });
    // Item and material each show the other. This does not go round in circles because
    // showFromPending blocks the signals of the editor it fills.
    mirror(cxLookupComboBoxItem, "item", [this] { showFromPending({{cxLookupComboBoxMaterialCode, "material_code"}}); });
    mirror(cxLookupComboBoxMaterialCode, "material_code", [this] { showFromPending({{cxLookupComboBoxItem, "item"}}); });
    mirror(cxLookupComboBoxCustomerID, "customer_id", [this] { showCustomerFills(); });
    mirror(cxLookupComboBoxContractID, "contract_id", [this] { showOrderFills(); });
}

// Includes the order, which a customer can bring along. Its own handler stays silent while it is
// filled, so the fields that depend on the order have to be listed here as well.
void TFrameLayoutOrderScheduleTickets::showCustomerFills()
{
    showFromPending({{cxLookupComboBoxContractID, "contract_id"}, {cxLookupComboBoxCompanyID, "company_id"},
                     {cxTextEditPurchaseOrder, "purchase_order"}, {cxLookupComboBoxZone, "zone"},
                     {cxLookupComboBoxPlacedAt, "placed_at"}, {cxLookupComboBoxStation, "station"}});
}

// Leaves out the order itself: it is the list being changed, and writing to it would disturb the
// text the user is typing.
void TFrameLayoutOrderScheduleTickets::showOrderFills()
{
    showFromPending({{cxLookupComboBoxCompanyID, "company_id"}, {cxTextEditPurchaseOrder, "purchase_order"},
                     {cxLookupComboBoxZone, "zone"}, {cxLookupComboBoxPlacedAt, "placed_at"}, {cxLookupComboBoxStation, "station"}});
}

void TFrameLayoutOrderScheduleTickets::placeEditors()
{
    Ui::LayoutGroup *root = dxLayoutControlFrameLayoutGroup_Root;
    // An empty caption is hidden as well as left blank, which the titles and buttons rely on.
    auto item = [](Ui::LayoutGroup *group, const char *name, const QString &caption, QWidget *control) {
        Ui::LayoutItem *made = group->addItem(QLatin1String(name), caption, control);
        made->setCaptionVisible(!caption.isEmpty());
        return made;
    };
    item(root, "dxLayoutItemTitle1", QString(), dxFormattedLabelTitle1);
    item(root, "dxLayoutItemTicketCount", QStringLiteral("How many Tickets would you like to create?"), cxSpinEditTicketCount);
    item(root, "dxLayoutItemTitle2", QString(), dxFormattedLabelTitle2);
    Ui::LayoutGroup *details = root->addGroup(QStringLiteral("dxLayoutGroupDetails"), QStringLiteral("New Group"));
    details->setCaptionVisible(false);
    details->setShowBorder(false);
    // The details stand in two columns, the note under them, so that the page and its buttons
    // fit the window on a screen of 768 pixels.
    details->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    Ui::LayoutGroup *column = nullptr;
    // Opens a new column and makes it the target of the rows that follow, through the captured
    // variable.
    const auto newColumn = [&](const char *name) {
        column = details->addGroup(QLatin1String(name), QStringLiteral("New Group"));
        column->setCaptionVisible(false);
        column->setShowBorder(false);
    };
    // The order of these rows is the order on the screen, from the top of the left column to the
    // bottom of the right one.
    const QList<std::tuple<const char *, QString, QWidget *>> rows = {
        {"dxLayoutItemTicketDate", QStringLiteral("Date:"), cxDateEditTicketDate},
        {"dxLayoutItemCustomerID", QStringLiteral("Customer ID:"), cxLookupComboBoxCustomerID},
        {"dxLayoutItemContractID", QStringLiteral("Order ID:"), cxLookupComboBoxContractID},
        {"dxLayoutItemCompanyID", QStringLiteral("Company ID:"), cxLookupComboBoxCompanyID},
        {"dxLayoutItemPurchaseOrder", QStringLiteral("Purchase Order:"), cxTextEditPurchaseOrder},
        {"dxLayoutItemTruckID", QStringLiteral("Truck ID:"), cxLookupComboBoxTruckID},
        {"dxLayoutItemOwner", QStringLiteral("Carrier/Owner:"), cxLookupComboBoxOwner},
        {"dxLayoutItemDriver", QStringLiteral("Driver:"), cxLookupComboBoxDriver},
        {"dxLayoutItemTare", QStringLiteral("Tare:"), cxTextEditTare},
        {"dxLayoutItemItem", QStringLiteral("Item ID:"), cxLookupComboBoxItem},
        {"dxLayoutItemMaterialCode", QStringLiteral("Material ID:"), cxLookupComboBoxMaterialCode},
        {"dxLayoutItemZone", QStringLiteral("Zone:"), cxLookupComboBoxZone},
        {"dxLayoutItemVehicleType", QStringLiteral("Vehicle type:"), cxLookupComboBoxVehicleType},
        {"dxLayoutItemPlacedAt", QStringLiteral("Location 1:"), cxLookupComboBoxPlacedAt},
        {"dxLayoutItemStation", QStringLiteral("Location 2:"), cxLookupComboBoxStation},
    };
    // The first row finds no column and opens the left one; the tare row opens the right one. With
    // the fifteen rows above, that puts eight on the left, from the date to the driver, and seven
    // on the right, from the tare to the second location. Moving the tare row moves the break with
    // it.
    for (const auto &[name, caption, control] : rows) {
        if (!column || control == cxTextEditTare)
            newColumn(column ? "dxLayoutGroupDetailsRight" : "dxLayoutGroupDetailsLeft");
        item(column, name, caption, control);
    }
    item(root, "dxLayoutItemNote", QStringLiteral("Note:"), cxMemoNote);
    Ui::LayoutGroup *buttons = root->addGroup(QStringLiteral("dxLayoutGroupButtons"), QStringLiteral("New Group"));
    buttons->setCaptionVisible(false);
    buttons->setShowBorder(false);
    buttons->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    item(buttons, "dxLayoutItemOK", QString(), cxButtonOK);
    item(buttons, "dxLayoutItemCancel", QString(), cxButtonCancel);
    item(buttons, "dxLayoutItem4", QString(), cxButtonApply)->setEnabled(false);
    if (QLayout *content = dxLayoutControlFrameLayout->widget()->layout())
        content->setContentsMargins(8, 8, 8, 8);
}

// The steps depend on each other: the macros complete the SQL before it is opened, the open query
// supplies the lists for the editors, and the row is appended once the editors are in place.
// Setting the count comes last and enables ActionApply.
void TFrameLayoutOrderScheduleTickets::AfterConstruction()
{
    TFrameLayout::AfterConstruction();
    Data::Query *query = queryTicket();
    query->macroByName(QStringLiteral("table_name")).setAsIdentifier(TicketTableName);
    // A condition no row meets: the query delivers the table's columns, which the new rows need,
    // without loading any existing ticket.
    query->macroByName(QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE 1 = 2"));
    query->open();
    // The editors take their lists from the module, which binds them as its list opens.
    createEditors();
    placeEditors();
    query->append();
    cxSpinEditTicketCount->setValue(1);
}

// The pending row is dropped, nothing is posted; the page's layout files are not written.
void TFrameLayoutOrderScheduleTickets::BeforeDestruction()
{
    queryTicket()->close();
}

// Does nothing unless a row is being inserted or edited, so a handler that runs at another moment
// is harmless. A column the ticket table lacks is skipped in the same way.
void TFrameLayoutOrderScheduleTickets::writePending(const char *fieldName, const QString &text)
{
    Data::Query *query = queryTicket();
    const Data::DatasetState state = query->state();
    if (state != Data::DatasetState::Insert && state != Data::DatasetState::Edit)
        return;
    if (Data::Field *field = query->findField(QLatin1String(fieldName)))
        field->setAsString(text);
}

// Overwrites each listed editor with the row's value, also with an empty one. A column the table
// lacks empties its editor.
void TFrameLayoutOrderScheduleTickets::showFromPending(std::initializer_list<std::pair<QWidget *, const char *>> editors)
{
    for (const auto &[editor, fieldName] : editors) {
        const Data::Field *field = queryTicket()->findField(QLatin1String(fieldName));
        const QString text = field ? field->asString() : QString();
        // Lasts for one pass of the loop. Without it, filling the material after an item was
        // picked would run the material's handler, which writes to the row and fills the item
        // again.
        const QSignalBlocker quiet(editor);
        // The company list is the one shown with its item, so that showText can mark a code the
        // list does not name.
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            showText(combo, text, combo == cxLookupComboBoxCompanyID ? companyItem() : nullptr);
        else if (auto *edit = qobject_cast<QLineEdit *>(editor))
            edit->setText(text);
    }
}

// Blocks the list's own handler and does its work by hand, so the row gets the given ID itself,
// whether or not the list has an entry for it, and is written once.
void TFrameLayoutOrderScheduleTickets::SetCustomerId(const QString &customerId)
{
    CustomerId = customerId;
    const QSignalBlocker quiet(cxLookupComboBoxCustomerID);
    showText(cxLookupComboBoxCustomerID, customerId);
    writePending("customer_id", customerId);
    // What the customer gives (its order, company, ...) shows as when the user chooses it.
    showCustomerFills();
}

// Call it after SetCustomerId when both are set. Writing the customer can bring an order of its
// own, and the order given here should be the one that stays.
void TFrameLayoutOrderScheduleTickets::SetContractId(const QString &contractId)
{
    ContractId = contractId;
    const QSignalBlocker quiet(cxLookupComboBoxContractID);
    showText(cxLookupComboBoxContractID, contractId);
    writePending("contract_id", contractId);
    // The order's company: the scheduled tickets carry it unless the user chooses another.
    showOrderFills();
}

// Keeps ActionApply in step with the count; cxButtonOKClick reads that state to decide whether
// there is anything to store.
void TFrameLayoutOrderScheduleTickets::cxSpinEdit1PropertiesEditValueChanged()
{
    ActionApply->setEnabled(cxSpinEditTicketCount->value() > 0);
}

// An exception from ActionApplyExecute skips the closing line. With a count of 0 nothing is stored
// and the page closes as accepted.
void TFrameLayoutOrderScheduleTickets::cxButtonOKClick()
{
    // Called, not triggered: tickets that were not stored keep the dialog open.
    if (ActionApply->isEnabled())
        ActionApplyExecute();
    CloseFormWithResult(this, QDialog::Accepted);
}

void TFrameLayoutOrderScheduleTickets::ActionApplyExecute()
{
    // Takes over a number that is still being typed in the box, so the count read next is the one
    // on the screen.
    cxSpinEditTicketCount->interpretText();
    const int count = cxSpinEditTicketCount->value();
    if (count <= 0)
        return;
    Data::Query *query = queryTicket();
    // The pending row served the display; it is dropped so that it does not become a ticket in
    // addition to the ones counted.
    query->cancel();
    // Blanks around the number are ignored, so " 1500 " gives 1500. Text that is no whole number,
    // such as an empty field or "abc", is stored as 0.
    bool tareIsNumber = false;
    const int tare = cxTextEditTare->text().trimmed().toInt(&tareIsNumber);
    // In this order: a value the module fills in after an early write is overwritten by the
    // dialog's own value of that column.
    const std::pair<const char *, QWidget *> texts[] = {
        {"customer_id", cxLookupComboBoxCustomerID}, {"contract_id", cxLookupComboBoxContractID}, {"company_id", cxLookupComboBoxCompanyID},
        {"purchase_order", cxTextEditPurchaseOrder}, {"truck_id", cxLookupComboBoxTruckID},         {"carrier_id", cxLookupComboBoxOwner},
        {"driver", cxLookupComboBoxDriver}};
    const std::pair<const char *, QWidget *> laterTexts[] = {
        {"item", cxLookupComboBoxItem},           {"material_code", cxLookupComboBoxMaterialCode}, {"zone", cxLookupComboBoxZone},
        {"vehicle_type", cxLookupComboBoxVehicleType}, {"placed_at", cxLookupComboBoxPlacedAt},       {"station", cxLookupComboBoxStation}};
    // Gives null for a column the ticket table does not have; each write below checks for that, so
    // tables with fewer columns work too.
    const auto field = [query](const char *name) { return query->findField(QLatin1String(name)); };
    // The editors are read anew for each row and do not change in between, so the tickets get the
    // same values from the page.
    for (int n = 0; n < count; ++n) {
        query->append();
        if (Data::Field *date = field("ticket_date"))
            date->setAsDateTime(cxDateEditTicketDate->dateTime());
        // The day is kept in a column of its own beside the full date and time. Both come from the
        // same editor and must agree, since the date picker counts tickets by this column.
        if (Data::Field *day = field("ticket_date_date"))
            day->setValue(cxDateEditTicketDate->date());
        for (const auto &[name, editor] : texts)
            if (Data::Field *target = field(name))
                target->setAsString(editorText(editor));
        // Stands after truck_id, because writing the truck can fill in a tare, and the one on the
        // page has to win.
        if (Data::Field *target = field("tare"))
            target->setAsInteger(tareIsNumber ? tare : 0);
        for (const auto &[name, editor] : laterTexts)
            if (Data::Field *target = field(name))
                target->setAsString(editorText(editor));
        if (Data::Field *target = field("note"))
            target->setAsString(cxMemoNote->toPlainText());
        if (Data::Field *target = field("parent_serial_number"))
            target->setAsInteger(-4);
        // Each ticket is posted by itself, and the loop puts no transaction around them all. If
        // the third of five is refused, two are stored, the message says "3 of 5" and the last two
        // are not tried.
        query->post();
        // The module has told the database's refusal; the tickets before this one stay.
        if (query->updatesPending()) {
            // Removes the refused row from the query, so that it is not left waiting there beside
            // later tickets.
            query->cancelUpdates();
            throw VdError(QStringLiteral("Scheduled ticket %1 of %2 was not stored; the ones before it were.").arg(n + 1).arg(count));
        }
    }
    // Starts a new pending row, so the mirrored editors go on working if the page stays open. The
    // count of 0 then disables ActionApply, and a second OK does not create the same tickets
    // again.
    query->append();
    cxSpinEditTicketCount->setValue(0);
}
