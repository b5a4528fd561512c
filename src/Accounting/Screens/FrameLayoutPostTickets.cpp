/*
 * Builds the wizard that posts tickets to invoices, page by page, and makes ready the tables,
 * lists and remembered choices it starts from. The constructor makes the missing tables first,
 * then the pages, then registers which widgets are remembered, and last creates the order module
 * whose customer and order datasets AfterConstruction opens. AfterConstruction then fills the
 * combos and the payment terms, so the frame is usable once both have run. The page builders store
 * their widgets in the frame's members, which the event handlers and the choice store share.
 * RegisterPostTicketsScreen makes the frame available under its class name.
 */
#include "Accounting/Screens/FrameLayoutPostTickets.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "Accounting/PostTickets/PendingImportFiles.h"
#include "Database/DMDatabase.h"
#include "Database/FirstListReads.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Database/RowsReadAlong.h"
#include "Database/SideSessionWork.h"
#include "Helper/Services/DMSystem.h"
#include "MasterData/Modules/DMOrder.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Dialogs/BrowseForFolderAction.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Shell/TileScreens.h"
#include "Tickets/Tables/TicketTableFamily.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

// Sets the object name and hands the widget back with its own type, so a widget can be made, named
// and assigned to its member in one expression. The name is read as Latin-1, so it must stay plain
// ASCII.
template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Wraps a layout in a box of its own with a 24 pixel left margin, so that it reads as belonging to
// the radio button above it. Adding the layout makes the box the parent of the widgets in it,
// although they were created on the page; hiding or disabling the box would therefore take them
// along.
QWidget *indented(QWidget *parent, QLayout *inner)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(24, 0, 0, 0);
    row->addLayout(inner);
    // Takes up the spare width, so the inner widgets stay at the left instead of spreading out.
    row->addStretch(1);
    return box;
}

} // namespace

// Stands for "no date" in the start and end editors, since a QDateEdit can't hold a null date. A
// real 1 January 1900 can't be told apart from an empty field.
QDate TFrameLayoutPostTickets::EmptyDate()
{
    return QDate(1900, 1, 1);
}

// The order of the steps matters: the tables exist before a row is counted in one of them, and the
// pages exist before rememberChoices takes their widgets. The lists are left to AfterConstruction.
TFrameLayoutPostTickets::TFrameLayoutPostTickets(QWidget *owner) : TFrameLayout(owner, QStringLiteral("TFrameLayoutPostTickets"))
{
    setObjectName(QStringLiteral("FrameLayoutPostTickets"));
    // Holds the default ticket table that AfterConstruction selects, so it must exist before that
    // runs.
    WeighOutSettings = std::make_unique<TWeighOutSettings>();
    if (!DMDatabase->TableExists(QStringLiteral("invoice_number")))
        DMDatabase->CreateTableIfMissing(QStringLiteral("DMDb"), QStringLiteral("invoice_number"));
    // Nothing else makes the invoice table, and posting writes a row for every invoice.
    if (!DMDatabase->TableExists(QStringLiteral("vndrel30_invoice")))
        DMDatabase->CreateTableIfMissing(QStringLiteral("DMInvoice"), QStringLiteral("vndrel30_invoice"));
    // A run records the file it owes in its own transaction: the table is made before.
    PendingImportFiles::PrepareTable();
    // Counts rows in invoice_number, so it has to come after the table check above.
    giveInvoiceNumberItsRow();

    buildPages();
    // Registers pointers that buildPages sets; run before it, they would not point to widgets yet.
    rememberChoices();
    // Created without an owner, so the frame deletes it itself in the destructor. Nothing in the
    // building of the pages uses it, but AfterConstruction opens its datasets.
    DMOrder = Ui::Create<TDMOrder>(nullptr);
}

// The one row the next invoice number is kept in. Counted beside the window, as the screen's
// first lists are read: another program may hold the table (on SQLite the whole file). Held, the
// operator is told once and the row waits: a posting run makes it in its own transaction too.
void TFrameLayoutPostTickets::giveInvoiceNumberItsRow()
{
    Data::Connection *connection = DMDatabase->GetConnection();
    // The conditional parts put the "dba" owner before the name on ASA and MSSQL; on other
    // databases the bare table name is used. The same text serves the count and the insert.
    const QString table = QStringLiteral("{IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}invoice_number");
    // Minus one means the count was not read. It differs from 0 so that a read that did not come
    // through is not taken for an empty table.
    int rows = -1;
    TFirstListReads().Read(nullptr, [&] {
        ReadBesideTheWindow(*connection, QStringLiteral("Reading"), QStringLiteral("Reading the invoice number..."), [&](TSideWork &work) {
            // The count runs on the side session's connection, while the insert below uses the
            // window's own.
            rows = work.Connection.execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
        });
    });
    // Inserts just when the count really came back as 0. With -1 (not read) or 1 (row present)
    // nothing is written, so opening the page again adds no second row. The number starts as NULL,
    // meaning that none has been set yet.
    if (rows == 0)
        connection->execSQL(QStringLiteral("INSERT INTO %1 (next_invoice_number) VALUES (NULL)").arg(table));
}

TFrameLayoutPostTickets::~TFrameLayoutPostTickets()
{
    // The base's closing step runs first, while DMOrder and the frame's own members still exist.
    TFrameLayout::BeforeDestruction();
    delete DMOrder;
    // The widgets are destroyed after this body, in the base classes; code that runs then finds a
    // null pointer rather than a deleted module.
    DMOrder = nullptr;
}

// Second half of the construction: fills what depends on the lookup tables, on DMOrder and on the
// settings. Without DMLookupTables the ticket table combo and the payment terms are left as they
// are, and the rest still runs.
void TFrameLayoutPostTickets::AfterConstruction()
{
    TFrameLayout::AfterConstruction();
    if (DMLookupTables) {
        // Keeps the combo's change handler quiet while the list is rebuilt. Clearing the combo and
        // adding its first entry both change the current index, and each change would otherwise
        // move the lookup's current row.
        FFillingCombos = true;
        cxLookupComboBoxTableName->clear();
        TicketTableFamily::AddTablesTo(cxLookupComboBoxTableName, DMLookupTables->DataSourceTicketNumber->dataSet());
        FFillingCombos = false;
        // The entries are searched by their data, not by their caption. A default table that isn't
        // in the list gives -1, which leaves the combo with nothing selected.
        const int index = cxLookupComboBoxTableName->findData(WeighOutSettings->DefaultTicketTable);
        cxLookupComboBoxTableName->setCurrentIndex(index);
        // Called explicitly because the combo may not signal. If the default table is the first
        // entry, index 0 is already current from the filling, setCurrentIndex(0) changes nothing
        // and the handler doesn't run; the lookup's row would then stay where it was.
        DMLookupTables->LocateTicketTable(WeighOutSettings->DefaultTicketTable);
        // A list that already has items, as setPaymentTermItems makes from the remembered text, is
        // kept together with its ticks. An empty one is filled from the payment terms table, with
        // nothing ticked.
        if (cxCheckListBoxPaymentTerms->count() == 0) {
            Data::Dataset *terms = DMLookupTables->DataSourcePaymentTerms->dataSet();
            // A dataset that is missing or not open leaves the list empty rather than stopping the
            // page from opening.
            if (terms && terms->isActive()) {
                for (int row = 0; row < terms->recordCount(); ++row)
                    addPaymentTermItem(terms->valueAt(row, terms->findField(QStringLiteral("Description"))).toString(),
                                       terms->valueAt(row, terms->findField(QStringLiteral("ID"))).toInt(), false);
            }
        }
    }
    // Opened before the combos are filled, so that the rows are there to fill them from.
    openCustomersAndOrders();
    fillCustomerCombos();
    // The invoice date is not among the choices in rememberChoices, so a new frame starts with
    // today.
    cxDateEditInvoiceDate->setDate(QDate::currentDate());
    ButtonSettings->hide();
    ButtonRestart->hide();
}

// The customers and their orders are what the page reads as it opens: where another computer
// holds their table the operator is told once, and the page opens without them (the wizard's
// later steps read what they post, and the page opened again reads the lists).
void TFrameLayoutPostTickets::openCustomersAndOrders()
{
    // One object serves both reads, which is what lets the operator be told once when both tables
    // are held.
    TFirstListReads reads;
    Data::Dataset *customers = DMOrder->DataSourceCustomer->dataSet();
    // The reader takes a query, so a dataset of another kind is opened directly in the branch
    // below. A null dataset is skipped by both tests.
    if (auto *customerList = qobject_cast<Data::Query *>(customers); customerList && !customerList->isActive())
        reads.Open(*customerList, QStringLiteral("Reading the customers..."));
    else if (customers)
        customers->open();
    if (!DMOrder->QueryOrder->isActive())
        reads.Open(*DMOrder->QueryOrder, QStringLiteral("Reading the orders..."));
}

// Makes the wizard, adds the pages in the order the operator walks through them, and connects the
// signals last. The handlers are thus not called while pages are still being added and some
// members are unset.
void TFrameLayoutPostTickets::buildPages()
{
    dxWizardControlPostTickets = named(new Ui::WizardControl(this), "dxWizardControlPostTickets");
    dxWizardControlPostTickets->setFixedSize(800, 500);
    // Finish is the button of the last page, which holds the starting invoice number; there it
    // reads Post, because pressing it is what starts the posting.
    dxWizardControlPostTickets->button(Ui::WizardControl::Button::Finish)->setText(QStringLiteral("&Post"));
    dxWizardControlPostTickets->button(Ui::WizardControl::Button::Cancel)->hide();
    ButtonSettings = dxWizardControlPostTickets->addCustomButton(QStringLiteral("Settings"));
    ButtonRestart = dxWizardControlPostTickets->addCustomButton(QStringLiteral("Restart"));

    auto *intro = new QWidget(this);
    auto *introLayout = new QVBoxLayout(intro);
    dxFormattedLabel2 = named(new Ui::MarkupLabel(intro), "dxFormattedLabel2");
    dxFormattedLabel2->setWordWrap(true);
    dxFormattedLabel2->setMarkup(QStringLiteral(
        "This wizard processes and edits Tickets so that they can be included on an Invoice printed by this program. "
        "It can also produce a file that accounting systems like QuickBooks and Sage import.\n\n"
        "The Post Tickets Wizard is an easy to use tool that assigns Invoice numbers to a group of Tickets based on the criteria you specify.\n\n"
        "Click Next to continue."));
    introLayout->addWidget(dxFormattedLabel2);
    introLayout->addStretch(1);
    dxWizardControlPage1 = named(intro, "dxWizardControlPage1");

    // The order of these calls is the order of the steps. The digits in the page names don't
    // follow it: dxWizardControlPage6, the export page, comes before dxWizardControlPage5, the
    // invoice number page. Code that needs a page should compare the member pointer, not count by
    // name.
    Ui::WizardControl *w = dxWizardControlPostTickets;
    w->addPage(dxWizardControlPage1, QStringLiteral("Post Tickets Wizard"));
    w->addPage(dxWizardControlPage2 = named(buildTablePage(), "dxWizardControlPage2"), QStringLiteral("Ticket Table"));
    w->addPage(dxWizardControlPagePaymentTerms = named(buildPaymentTermsPage(), "dxWizardControlPagePaymentTerms"),
               QStringLiteral("Choose Payment Terms"));
    w->addPage(dxWizardControlPage3 = named(buildTicketsPage(), "dxWizardControlPage3"),
               QStringLiteral("Choose which Tickets to Post and how they will be grouped"));
    w->addPage(dxWizardControlPage4 = named(buildDatesPage(), "dxWizardControlPage4"), QStringLiteral("Choose Date Range"));
    w->addPage(dxWizardControlPageInvoiceDate = named(buildInvoiceDatePage(), "dxWizardControlPageInvoiceDate"),
               QStringLiteral("Choose the Invoice date"));
    w->addPage(dxWizardControlPage6 = named(buildExportPage(), "dxWizardControlPage6"),
               QStringLiteral("Create an import file for your accounting system"));
    w->addPage(dxWizardControlPage5 = named(buildNumberPage(), "dxWizardControlPage5"), QStringLiteral("Invoice Number"));

    connect(w, &Ui::WizardControl::pageChanging, this, &TFrameLayoutPostTickets::dxWizardControlPostTicketsPageChanging);
    connect(w, &Ui::WizardControl::buttonClick, this, &TFrameLayoutPostTickets::dxWizardControlPostTicketsButtonClick);
    Ui::ConnectShowingErrors(ButtonRestart, &QPushButton::clicked, this, &TFrameLayoutPostTickets::ButtonRestartClick);
    Ui::ConnectShowingErrors(ButtonSettings, &QPushButton::clicked, this, &TFrameLayoutPostTickets::ButtonSettingsClick);

    // The wizard stands centred in the frame.
    auto *centre = new QWidget(this);
    // The wizard has a fixed size and sits in the middle cell. The empty rows and columns 0 and 2
    // stretch equally and share the spare space; in a frame 1000 pixels wide, the 800 pixel wizard
    // gets about 100 on either side, less margins and spacing.
    auto *grid = new QGridLayout(centre);
    grid->addWidget(w, 1, 1);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    dxLayoutControlFrameLayoutGroup_Root->addItem(QStringLiteral("dxLayoutItemWizard"), QString(), centre)->setCaptionVisible(false);
}

// The combo is left empty here; AfterConstruction fills it and picks the default table.
QWidget *TFrameLayoutPostTickets::buildTablePage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Choose a Ticket Table:"), page));
    cxLookupComboBoxTableName = named(new QComboBox(page), "cxLookupComboBoxTableName");
    cxLookupComboBoxTableName->setMinimumWidth(320);
    layout->addWidget(cxLookupComboBoxTableName, 0, Qt::AlignLeft);
    layout->addStretch(1);
    // The chosen table is the lookup's current row, which the posting reads.
    connect(cxLookupComboBoxTableName, &QComboBox::currentIndexChanged, this, [this] {
        // An entry's data is the table name, the same key that AfterConstruction searches by. With
        // no entry selected the data is invalid and an empty name is passed on.
        if (!FFillingCombos && DMLookupTables)
            DMLookupTables->LocateTicketTable(cxLookupComboBoxTableName->currentData().toString());
    });
    return page;
}

// The two radio buttons choose between posting for every payment term and posting for the ticked
// ones. The list of terms is filled later, from the remembered text or from the table.
QWidget *TFrameLayoutPostTickets::buildPaymentTermsPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    cxRadioButtonExcludePaymentTerms = named(new QRadioButton(QStringLiteral("Post Tickets for all Payment Terms"), page), "cxRadioButtonExcludePaymentTerms");
    cxRadioButtonIncludePaymentTerms = named(
        new QRadioButton(QStringLiteral("Post Tickets for Customers and Orders that have the following Payment Terms:"), page),
        "cxRadioButtonIncludePaymentTerms");
    cxCheckListBoxPaymentTerms = named(new QListWidget(page), "cxCheckListBoxPaymentTerms");
    ActionPaymentTermsCheckAll = named(new QAction(QStringLiteral("Check All"), this), "ActionPaymentTermsCheckAll");
    ActionPaymentTermsCheckNone = named(new QAction(QStringLiteral("Check None"), this), "ActionPaymentTermsCheckNone");
    cxButtonPaymentTermsCheckAll = named(new QPushButton(ActionPaymentTermsCheckAll->text(), page), "cxButtonPaymentTermsCheckAll");
    cxButtonPaymentTermsCheckNone = named(new QPushButton(ActionPaymentTermsCheckNone->text(), page), "cxButtonPaymentTermsCheckNone");
    // The buttons trigger the actions, so the work is reached through one route and a disabled
    // action does nothing when its button is pressed. The buttons merely copy the action's text:
    // disabling the action doesn't grey its button.
    connect(cxButtonPaymentTermsCheckAll, &QPushButton::clicked, ActionPaymentTermsCheckAll, &QAction::trigger);
    connect(cxButtonPaymentTermsCheckNone, &QPushButton::clicked, ActionPaymentTermsCheckNone, &QAction::trigger);
    Ui::ConnectShowingErrors(ActionPaymentTermsCheckAll, this, &TFrameLayoutPostTickets::ActionPaymentTermsCheckAllExecute);
    Ui::ConnectShowingErrors(ActionPaymentTermsCheckNone, this, &TFrameLayoutPostTickets::ActionPaymentTermsCheckNoneExecute);
    layout->addWidget(cxRadioButtonExcludePaymentTerms);
    layout->addWidget(cxRadioButtonIncludePaymentTerms);
    auto *row = new QHBoxLayout;
    row->addWidget(cxCheckListBoxPaymentTerms, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cxButtonPaymentTermsCheckAll);
    buttons->addWidget(cxButtonPaymentTermsCheckNone);
    buttons->addStretch(1);
    row->addLayout(buttons);
    layout->addWidget(indented(page, row), 1);
    cxRadioButtonExcludePaymentTerms->setChecked(true);
    // The toggled signals are connected further down, so ticking the default above ran neither
    // handler. Both are run by hand here, with the one for the ticked button last, so that its
    // state is what remains.
    cxRadioButtonIncludePaymentTermsClick();
    cxRadioButtonExcludePaymentTermsClick();
    // Listens to toggled rather than clicked, so a choice set by the program or restored from the
    // store has the same effect as one the operator makes. Switching buttons signals twice, off
    // for the old one and on for the new one; the test for on runs just the handler of the new
    // choice.
    connect(cxRadioButtonIncludePaymentTerms, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            cxRadioButtonIncludePaymentTermsClick();
    });
    connect(cxRadioButtonExcludePaymentTerms, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            cxRadioButtonExcludePaymentTermsClick();
    });
    return page;
}

// Chooses whose tickets are posted and what splits them into invoices. The ticks add up: with
// Ticket date and Order ID ticked, two orders that each have tickets on three dates would make six
// invoices.
QWidget *TFrameLayoutPostTickets::buildTicketsPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    cxRadioButtonPostAll = named(
        new QRadioButton(QStringLiteral("Post Tickets for all Customers, grouped by Customer (at minimum, one Invoice for each Customer)"), page),
        "cxRadioButtonPostAll");
    cxRadioButtonPostByCustomer = named(new QRadioButton(QStringLiteral("Post Tickets for a specific Customer"), page), "cxRadioButtonPostByCustomer");
    cxRadioButtonPostByOrder = named(new QRadioButton(QStringLiteral("Post Tickets for a specific Order"), page), "cxRadioButtonPostByOrder");
    cxLookupComboBoxCustomerID1 = named(new QComboBox(page), "cxLookupComboBoxCustomerID1");
    cxLookupComboBoxCustomerID2 = named(new QComboBox(page), "cxLookupComboBoxCustomerID2");
    cxLookupComboBoxContractID = named(new QComboBox(page), "cxLookupComboBoxContractID");
    // The event filter sends the events of these combos through the frame's eventFilter before the
    // combos see them.
    for (QComboBox *combo : {cxLookupComboBoxCustomerID1, cxLookupComboBoxCustomerID2, cxLookupComboBoxContractID}) {
        combo->setMinimumWidth(200);
        combo->installEventFilter(this);
    }
    layout->addWidget(cxRadioButtonPostAll);
    layout->addWidget(cxRadioButtonPostByCustomer);
    auto *customer = new QHBoxLayout;
    customer->addWidget(new QLabel(QStringLiteral("Customer ID:"), page));
    customer->addWidget(cxLookupComboBoxCustomerID1);
    layout->addWidget(indented(page, customer));
    layout->addWidget(cxRadioButtonPostByOrder);
    auto *order = new QHBoxLayout;
    order->addWidget(new QLabel(QStringLiteral("Customer ID:"), page));
    order->addWidget(cxLookupComboBoxCustomerID2);
    order->addSpacing(12);
    order->addWidget(new QLabel(QStringLiteral("Order ID:"), page));
    order->addWidget(cxLookupComboBoxContractID);
    layout->addWidget(indented(page, order));
    layout->addSpacing(12);
    layout->addWidget(new QLabel(QStringLiteral("Create an Invoice for each unique:"), page));
    cxCheckBoxGroupByTicket = named(new QCheckBox(QStringLiteral("Ticket #"), page), "cxCheckBoxGroupByTicket");
    cxCheckBoxGroupByDate = named(new QCheckBox(QStringLiteral("Ticket date"), page), "cxCheckBoxGroupByDate");
    cxCheckBoxGroupByOrder = named(new QCheckBox(QStringLiteral("Order ID"), page), "cxCheckBoxGroupByOrder");
    cxCheckBoxGroupByItem = named(new QCheckBox(QStringLiteral("Item ID"), page), "cxCheckBoxGroupByItem");
    cxCheckBoxGroupByPurchaseOrder = named(new QCheckBox(QStringLiteral("Purchase Order"), page), "cxCheckBoxGroupByPurchaseOrder");
    cxCheckBoxGroupByPlacedAt = named(new QCheckBox(QStringLiteral("Location 1"), page), "cxCheckBoxGroupByPlacedAt");
    auto *keys = new QGridLayout;
    keys->addWidget(cxCheckBoxGroupByTicket, 0, 0);
    keys->addWidget(cxCheckBoxGroupByDate, 1, 0);
    keys->addWidget(cxCheckBoxGroupByOrder, 0, 1);
    keys->addWidget(cxCheckBoxGroupByItem, 1, 1);
    keys->addWidget(cxCheckBoxGroupByPurchaseOrder, 0, 2);
    keys->addWidget(cxCheckBoxGroupByPlacedAt, 1, 2);
    auto *keysBox = new QWidget(page);
    auto *keysRow = new QHBoxLayout(keysBox);
    keysRow->setContentsMargins(24, 0, 0, 0);
    keysRow->addLayout(keys);
    keysRow->addStretch(1);
    layout->addWidget(keysBox);
    layout->addStretch(1);
    // Disabling stops the operator from ticking the box but not the program: a remembered tick can
    // still be set on it while it is grey.
    cxCheckBoxGroupByItem->setEnabled(false);
    // Ticked before the connections below, so no handler runs while the page is being built.
    cxRadioButtonPostAll->setChecked(true);

    connect(cxRadioButtonPostAll, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            cxRadioButtonPostAllClick();
    });
    // Shares the handler of the post-all button. If the two choices are ever to act differently,
    // that handler has to look at which button is ticked.
    connect(cxRadioButtonPostByCustomer, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            cxRadioButtonPostAllClick();
    });
    connect(cxRadioButtonPostByOrder, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            cxRadioButtonPostByOrderClick();
    });
    // Both customer combos go to the same handler, which is given the combo that changed, since
    // the signal itself carries just an index.
    connect(cxLookupComboBoxCustomerID1, &QComboBox::currentIndexChanged, this, [this] { cxLookupComboBoxCustomerIDPropertiesChange(cxLookupComboBoxCustomerID1); });
    connect(cxLookupComboBoxCustomerID2, &QComboBox::currentIndexChanged, this, [this] { cxLookupComboBoxCustomerIDPropertiesChange(cxLookupComboBoxCustomerID2); });
    connect(cxLookupComboBoxContractID, &QComboBox::currentIndexChanged, this, &TFrameLayoutPostTickets::cxLookupComboBoxContractIDPropertiesChange);
    connect(cxCheckBoxGroupByTicket, &QCheckBox::toggled, this, &TFrameLayoutPostTickets::cxCheckBoxGroupByTicketPropertiesChange);
    connect(cxCheckBoxGroupByOrder, &QCheckBox::toggled, this, &TFrameLayoutPostTickets::cxCheckBoxGroupByOrderPropertiesChange);
    return page;
}

// Chooses between all uninvoiced tickets and a date period. Neither button nor the dates are
// registered in rememberChoices, so a new page starts with the period chosen and both dates empty.
QWidget *TFrameLayoutPostTickets::buildDatesPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    cxRadioButtonPostAllDates = named(new QRadioButton(QStringLiteral("Post all Tickets yet to be invoiced"), page), "cxRadioButtonPostAllDates");
    cxRadioButtonPostDateRange = named(new QRadioButton(QStringLiteral("Post Tickets for the following date period:"), page), "cxRadioButtonPostDateRange");
    cxRadioButtonPostDateRange->setChecked(true);
    layout->addWidget(cxRadioButtonPostAllDates);
    layout->addWidget(cxRadioButtonPostDateRange);
    auto dateEdit = [this, page](const char *name) {
        auto *edit = named(new QDateEdit(page), name);
        edit->setCalendarPopup(true);
        // The special text is shown when the editor stands at its minimum, so the minimum has to
        // be the empty date itself. With 1 January 1900 the field looks blank, while 2 January
        // 1900 is shown as a date.
        edit->setMinimumDate(EmptyDate());
        // A single space, because an empty string would switch the special text off and the field
        // would show the 1900 date.
        edit->setSpecialValueText(QStringLiteral(" "));
        edit->setDate(EmptyDate());
        edit->setMinimumWidth(140);
        edit->installEventFilter(this);
        return edit;
    };
    cxDateEditStartDate = dateEdit("cxDateEditStartDate");
    cxDateEditEndDate = dateEdit("cxDateEditEndDate");
    cxButtonFirstDate = named(new QPushButton(QStringLiteral("|<"), page), "cxButtonFirstDate");
    cxButtonFirstDate->setToolTip(QStringLiteral("First date"));
    cxButtonLastDate = named(new QPushButton(QStringLiteral(">|"), page), "cxButtonLastDate");
    cxButtonLastDate->setToolTip(QStringLiteral("Last date"));
    Ui::ConnectShowingErrors(cxButtonFirstDate, &QPushButton::clicked, this, &TFrameLayoutPostTickets::cxButtonFirstDateClick);
    Ui::ConnectShowingErrors(cxButtonLastDate, &QPushButton::clicked, this, &TFrameLayoutPostTickets::cxButtonLastDateClick);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Start:"), page), 0, 0);
    grid->addWidget(cxDateEditStartDate, 0, 1);
    grid->addWidget(cxButtonFirstDate, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("End:"), page), 1, 0);
    grid->addWidget(cxDateEditEndDate, 1, 1);
    grid->addWidget(cxButtonLastDate, 1, 2);
    layout->addWidget(indented(page, grid));
    layout->addStretch(1);
    return page;
}

// Unlike the period's editors this one has no empty date: an invoice needs a real one, and
// AfterConstruction sets it to today.
QWidget *TFrameLayoutPostTickets::buildInvoiceDatePage()
{
    auto *page = new QWidget(this);
    auto *layout = new QHBoxLayout(page);
    layout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(new QLabel(QStringLiteral("Invoice date:"), page));
    cxDateEditInvoiceDate = named(new QDateEdit(page), "cxDateEditInvoiceDate");
    cxDateEditInvoiceDate->setCalendarPopup(true);
    cxDateEditInvoiceDate->setMinimumWidth(140);
    cxDateEditInvoiceDate->installEventFilter(this);
    layout->addWidget(cxDateEditInvoiceDate);
    return page;
}

// The target buttons matter just while the export box above them is ticked. Options that belong to
// a target stand beside it in the second grid column; the folder at the bottom is common to the
// targets.
QWidget *TFrameLayoutPostTickets::buildExportPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    cxCheckBoxExport = named(new QCheckBox(QStringLiteral("After Posting, create an import file for:"), page), "cxCheckBoxExport");
    layout->addWidget(cxCheckBoxExport);
    auto target = [page](const char *caption, const char *name) { return named(new QRadioButton(QString::fromUtf8(caption), page), name); };
    cxRadioButtonQuickBooks = target("QuickBooks Desktop or Online", "cxRadioButtonQuickBooks");
    cxRadioButtonQuickBooksOnline = target("QuickBooks Online", "cxRadioButtonQuickBooksOnline");
    cxRadioButtonSage50SalesOrder = target("Sage 50 (Sales Order)", "cxRadioButtonSage50SalesOrder");
    cxRadioButtonSage50SalesInvoice = target("Sage 50 (Sales Invoice)", "cxRadioButtonSage50SalesInvoice");
    cxRadioButtonSage300 = target("Sage 300", "cxRadioButtonSage300");
    cxRadioButtonSage300InternalTransfer = target("Sage 300 (Transfer)", "cxRadioButtonSage300InternalTransfer");
    cxRadioButtonSageExcel = target("Sage Excel", "cxRadioButtonSageExcel");
    cxRadioButtonMaestro = target("maestro*", "cxRadioButtonMaestro");
    cxRadioButtonCustom = target("Custom", "cxRadioButtonCustom");
    cxRadioButtonQuickBooks->setChecked(true);
    cxLabelQuickBooksTaxCode = named(new QLabel(QStringLiteral("Tax code:"), page), "cxLabelQuickBooksTaxCode");
    cxComboBoxQuickBooksTaxCode = named(new QComboBox(page), "cxComboBoxQuickBooksTaxCode");
    // Editable, so a code that isn't in the list can be typed.
    cxComboBoxQuickBooksTaxCode->setEditable(true);
    cxComboBoxQuickBooksTaxCode->addItems({"G", "Out of Scope", "P", "S", "Z", "E", "H", "R", "HON", "HNS", "NFL", "BCH", "NB", "PEI", "Tax", "Non"});
    // Adding the items made the first one current, which put its text in the field; this blanks
    // it. The current index still points to the first item, so the code has to be read from the
    // text, as rememberChoices does, and not from the index.
    cxComboBoxQuickBooksTaxCode->setCurrentText(QString());
    cxCheckBoxSummarizeTaxByWeight = named(new QCheckBox(QStringLiteral("Summarize Net Weight and Fee Taxes"), page), "cxCheckBoxSummarizeTaxByWeight");
    cxCheckBoxCreateARImportFile = named(new QCheckBox(QStringLiteral("Create AR import file"), page), "cxCheckBoxCreateARImportFile");
    dxFormattedLabelRequiresTransactionPro = named(new Ui::MarkupLabel(page), "dxFormattedLabelRequiresTransactionPro");
    dxFormattedLabelRequiresTransactionPro->setMarkup(QStringLiteral("The QuickBooks Desktop file requires Transaction Pro from RightWorks."));
    dxFormattedLabelRequiresTransactionPro->hide();
    cxButtonEditImportFileFolderName = named(new QLineEdit(page), "cxButtonEditImportFileFolderName");
    ActionChooseImportFileFolder =
        new Ui::BrowseForFolderAction(QStringLiteral("ActionChooseImportFileFolder"), QStringLiteral("Choose a folder"), this);
    ActionChooseImportFileFolder->DialogCaption = QStringLiteral("Folder of the Import File");
    cxLabelFileName = named(new QLabel(QStringLiteral("File name:"), page), "cxLabelFileName");
    cxTextEditFileName = named(new QLineEdit(page), "cxTextEditFileName");
    // The file name stands in the row of the Custom target and starts hidden, as another target is
    // ticked at first.
    cxLabelFileName->hide();
    cxTextEditFileName->hide();

    auto *grid = new QGridLayout;
    grid->addWidget(cxRadioButtonQuickBooks, 0, 0);
    auto *tax = new QHBoxLayout;
    tax->addWidget(cxLabelQuickBooksTaxCode);
    tax->addWidget(cxComboBoxQuickBooksTaxCode);
    tax->addWidget(cxCheckBoxSummarizeTaxByWeight);
    tax->addStretch(1);
    grid->addLayout(tax, 0, 1);
    grid->addWidget(cxRadioButtonQuickBooksOnline, 1, 0);
    grid->addWidget(dxFormattedLabelRequiresTransactionPro, 1, 1);
    grid->addWidget(cxRadioButtonSage50SalesOrder, 2, 0);
    grid->addWidget(cxRadioButtonSage50SalesInvoice, 3, 0);
    grid->addWidget(cxRadioButtonSage300, 4, 0);
    grid->addWidget(cxCheckBoxCreateARImportFile, 4, 1);
    grid->addWidget(cxRadioButtonSage300InternalTransfer, 5, 0);
    grid->addWidget(cxRadioButtonSageExcel, 6, 0);
    grid->addWidget(cxRadioButtonMaestro, 7, 0);
    grid->addWidget(cxRadioButtonCustom, 8, 0);
    auto *file = new QHBoxLayout;
    file->addWidget(cxLabelFileName);
    file->addWidget(cxTextEditFileName);
    grid->addLayout(file, 8, 1);
    grid->setColumnStretch(1, 1);
    // The grid moves the target buttons onto this one widget. Radio buttons exclude each other
    // among the children of the same parent, so the targets form one group.
    auto *targets = new QWidget(page);
    auto *targetsRow = new QHBoxLayout(targets);
    targetsRow->setContentsMargins(24, 0, 0, 0);
    targetsRow->addLayout(grid);
    layout->addWidget(targets);
    auto *folder = new QHBoxLayout;
    folder->addWidget(new QLabel(QStringLiteral("Folder name:"), page));
    folder->addWidget(cxButtonEditImportFileFolderName, 1);
    layout->addLayout(folder);
    layout->addStretch(1);

    // Matches the export box, which starts unticked. A remembered tick makes the box signal and
    // its handler run, but restoring "unticked" changes nothing and signals nothing, so the
    // starting state must already be right.
    for (QRadioButton *radio : exportTargets())
        radio->setEnabled(false);
    connect(cxCheckBoxExport, &QCheckBox::toggled, this, &TFrameLayoutPostTickets::cxCheckBoxQuickBooksExportPropertiesChange);
    // The targets share one handler, which runs once for a change of target, for the button that
    // was turned on.
    for (QRadioButton *radio : exportTargets())
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                cxRadioButtonQuickBooksClick();
        });
    return page;
}

// The last page: it takes the starting number, shows the progress of the run and afterwards its
// import files.
QWidget *TFrameLayoutPostTickets::buildNumberPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Starting Invoice number:"), page));
    cxTextEditNextInvoiceNumber = named(new QLineEdit(page), "cxTextEditNextInvoiceNumber");
    cxTextEditNextInvoiceNumber->setMaximumWidth(160);
    row->addWidget(cxTextEditNextInvoiceNumber);
    row->addStretch(1);
    layout->addLayout(row);
    cxProgressBar1 = named(new QProgressBar(page), "cxProgressBar1");
    // Progress is given as a percentage, whatever the number of tickets or invoices.
    cxProgressBar1->setMaximum(100);
    cxProgressBar1->setValue(0);
    layout->addWidget(cxProgressBar1);
    cxFormattedLabelInvoiceCount = named(new Ui::MarkupLabel(QStringLiteral("Total invoices created:  0"), page), "cxFormattedLabelInvoiceCount");
    layout->addWidget(cxFormattedLabelInvoiceCount);
    cxLabelViewContents = named(new QLabel(QStringLiteral("The following import files have been created:"), page), "cxLabelViewContents");
    dxFormattedLabelExportFileName = named(new Ui::MarkupLabel(page), "dxFormattedLabelExportFileName");
    // A failure's reason names a path and the way out: it wraps within the page.
    dxFormattedLabelExportFileName->setWordWrap(true);
    cxButtonEmailImportFile = named(new QPushButton(QStringLiteral("Email Import File..."), page), "cxButtonEmailImportFile");
    cxButtonOpenFolder = named(new QPushButton(QStringLiteral("Browse Folder"), page), "cxButtonOpenFolder");
    Ui::ConnectShowingErrors(cxButtonEmailImportFile, &QPushButton::clicked, this, &TFrameLayoutPostTickets::cxButtonEmailImportFileClick);
    Ui::ConnectShowingErrors(cxButtonOpenFolder, &QPushButton::clicked, this, &TFrameLayoutPostTickets::cxButtonOpenFolderClick);
    cxButtonCreateImportFileAgain = named(new QPushButton(QStringLiteral("Create Import File Again"), page), "cxButtonCreateImportFileAgain");
    Ui::ConnectShowingErrors(cxButtonCreateImportFileAgain, &QPushButton::clicked, this, &TFrameLayoutPostTickets::cxButtonCreateImportFileAgainClick);
    layout->addWidget(cxLabelViewContents);
    layout->addWidget(dxFormattedLabelExportFileName);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cxButtonEmailImportFile);
    buttons->addWidget(cxButtonOpenFolder);
    buttons->addWidget(cxButtonCreateImportFileAgain);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addStretch(1);
    // There is no import file to show at first. Widgets hidden explicitly stay hidden when their
    // page is shown, until something shows them again. The casts give the braced list a single
    // element type.
    for (QWidget *hidden : {static_cast<QWidget *>(cxLabelViewContents), static_cast<QWidget *>(dxFormattedLabelExportFileName),
                            static_cast<QWidget *>(cxButtonEmailImportFile), static_cast<QWidget *>(cxButtonOpenFolder),
                            static_cast<QWidget *>(cxButtonCreateImportFileAgain)})
        hidden->hide();
    return page;
}

// The one list of the export targets: enabling, connecting and remembering them all go through it.
// A target added to the page but not here would miss all three. It reads the members, so it is
// valid once buildExportPage has made the buttons.
QList<QRadioButton *> TFrameLayoutPostTickets::exportTargets() const
{
    return {cxRadioButtonQuickBooks, cxRadioButtonQuickBooksOnline, cxRadioButtonSage50SalesOrder,
            cxRadioButtonSage50SalesInvoice, cxRadioButtonSage300, cxRadioButtonSage300InternalTransfer,
            cxRadioButtonSageExcel, cxRadioButtonMaestro, cxRadioButtonCustom};
}

// What the frame keeps between runs, restored with the effects of the operator's choices.
void TFrameLayoutPostTickets::rememberChoices()
{
    // Each entry pairs a widget with the name its value is stored under and the Qt property it is
    // read from and written to. Renaming a widget or a stored name would lose touch with values
    // saved before.
    Ui::PropertiesStore *store = cxPropertiesStoreFrameLayout;
    store->addProperty(cxButtonEditImportFileFolderName, QStringLiteral("Text"), "text");
    store->addProperty(cxComboBoxQuickBooksTaxCode, QStringLiteral("Text"), "currentText");
    store->addProperty(cxTextEditFileName, QStringLiteral("Text"), "text");
    for (QCheckBox *box : {cxCheckBoxExport, cxCheckBoxCreateARImportFile, cxCheckBoxSummarizeTaxByWeight, cxCheckBoxGroupByTicket,
                           cxCheckBoxGroupByDate, cxCheckBoxGroupByOrder, cxCheckBoxGroupByItem, cxCheckBoxGroupByPurchaseOrder,
                           cxCheckBoxGroupByPlacedAt})
        store->addProperty(box, QStringLiteral("Checked"), "checked");
    // Restoring "unticked" on the ticked button of an exclusive group has no effect; the button
    // stored as ticked decides. With Sage 300 stored, QuickBooks stays on until Sage 300 is
    // ticked, and that turns it off.
    for (QRadioButton *radio : exportTargets())
        store->addProperty(radio, QStringLiteral("Checked"), "checked");
    store->addProperty(cxRadioButtonIncludePaymentTerms, QStringLiteral("Checked"), "checked");
    store->addProperty(cxRadioButtonExcludePaymentTerms, QStringLiteral("Checked"), "checked");
    // A list widget has no single property for its items, so they are saved and restored as text
    // through this pair of functions.
    store->addProperty(
        cxCheckListBoxPaymentTerms, QStringLiteral("Items"), [this]() -> QVariant { return paymentTermItemsText(); },
        [this](const QVariant &value) { setPaymentTermItems(value.toString()); });
}

// Writes the items as a compact JSON array, for example [{"Checked":true,"Tag":3,"Text":"Net
// 30"}], and an empty list as []. The keys must match those that setPaymentTermItems reads.
QString TFrameLayoutPostTickets::paymentTermItemsText() const
{
    QJsonArray items;
    for (int i = 0; i < cxCheckListBoxPaymentTerms->count(); ++i) {
        const QListWidgetItem *item = cxCheckListBoxPaymentTerms->item(i);
        items.append(QJsonObject{{QStringLiteral("Text"), item->text()},
                                 {QStringLiteral("Tag"), item->data(Qt::UserRole).toInt()},
                                 {QStringLiteral("Checked"), item->checkState() == Qt::Checked}});
    }
    return QString::fromUtf8(QJsonDocument(items).toJson(QJsonDocument::Compact));
}

// Replaces the whole list with the stored one. Text that isn't a JSON array, including an empty
// text, yields no items and leaves the list empty, which is the state in which AfterConstruction
// fills it from the table.
void TFrameLayoutPostTickets::setPaymentTermItems(const QString &text)
{
    cxCheckListBoxPaymentTerms->clear();
    const QJsonArray items = QJsonDocument::fromJson(text.toUtf8()).array();
    for (const QJsonValue &value : items) {
        const QJsonObject object = value.toObject();
        // A missing key gives the default of its type: an empty text, code 0 or unticked.
        addPaymentTermItem(object.value(QStringLiteral("Text")).toString(), object.value(QStringLiteral("Tag")).toInt(),
                           object.value(QStringLiteral("Checked")).toBool());
    }
}

// An item's tag is its payment-term code.
void TFrameLayoutPostTickets::addPaymentTermItem(const QString &text, int code, bool ticked)
{
    // Constructing the item with the list as parent appends it to the list, which then owns and
    // frees it.
    auto *item = new QListWidgetItem(text, cxCheckListBoxPaymentTerms);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setData(Qt::UserRole, code);
    // Also needed for an unticked item: without a check state the list draws no box to tick.
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// Registers how the screen is made, not a screen: a frame is built on each call of create, so its
// tables and lists are read when the page opens rather than at registration.
void RegisterPostTicketsScreen()
{
    TTileScreen screen;
    // The frame has no owner; the main window frees it when the page closes.
    screen.create = [](TTileScreenContext &) -> QWidget * { return Ui::Create<TFrameLayoutPostTickets>(nullptr); };
    screen.listsTheTicketTables = true;
    TileScreens::Register(QStringLiteral("TFrameLayoutPostTickets"), std::move(screen));
}
