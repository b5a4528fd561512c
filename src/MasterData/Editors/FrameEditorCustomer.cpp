/*
 * Builds the tabbed form on which a customer record is edited and ties it to the import of
 * customers. The constructor lays out the tabs and binds controls to dataset fields by name, while
 * AfterConstruction finishes what needs a completed frame. From then on the overrides react to a
 * new data source, a change of dataset state or a layout reset, calling the base class first and
 * then refreshing captions, the ID note and the map group. Two child grids live in their own
 * hidden frames but are shown inside this form's layout, so the destructor has to hand them back.
 * Two actions run SQL scripts around an import.
 */
#include "MasterData/Editors/FrameEditorCustomer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Helper/Services/DMSystem.h"
#include "MasterData/Editors/Base/DBCheckComboBox.h"
#include "MasterData/Editors/Base/EditorMapGroup.h"
#include "MasterData/Editors/Base/FrameEditorControls.h"
#include "MasterData/Modules/DMCustomer.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/SqlScript.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/FDConnectionSettings.h"

using namespace EditorControls;

// Builds the tabs in the order they appear. The two helper modules come first because their
// repository items are passed to the contact and invoice format editors further down.
TFrameEditorCustomer::TFrameEditorCustomer(QWidget *owner) : TFrameEditor(owner, QStringLiteral("FrameEditorCustomer"))
{
    // Both modules are made without an owner, so the destructor has to delete them.
    FFolderUtils = new TDMFolderUtils(nullptr);
    FDMSystem = new TDMSystem(nullptr);
    Ui::LayoutGroup *tabs = dxLayoutControl1GroupEditControls;
    tabs->setTabbed(true);

    Ui::LayoutGroup *general = AddTab(tabs, QStringLiteral("dxLayoutGroupGeneral"), QStringLiteral("General"));
    Ui::LayoutGroup *idRow = AddRow(general, QStringLiteral("dxLayoutGroupCustomerID"), QStringLiteral("Customer ID"));
    cxDBTextEditCustomerID = AddTextEdit(this, idRow, QStringLiteral("cxDBTextEditCustomerID"), QStringLiteral("Customer ID:"),
                                         QStringLiteral("customer_id"));
    cxDBTextEditCustomerID->setToolTip(QStringLiteral("QuickBooks: Customer Name"));
    AddNote(idRow, QStringLiteral("dxLayoutLabeledItemAutoGen"), QStringLiteral("If Customer ID is empty, an ID will be generated automatically"));
    // AddNote is not used for a result here, so the note is fetched back by its item name. It
    // starts hidden, and DataSourceFrameEditorStateChange later lets ShowAutoIdNote decide on it.
    dxLayoutLabeledItemAutoGen = FindItem(this, QStringLiteral("dxLayoutLabeledItemAutoGen"));
    dxLayoutLabeledItemAutoGen->setVisible(false);
    // The shared helper builds the address block and returns its controls, which are copied into
    // the members so that other code reaches them by name.
    const TAddressControls address = AddAddress(this, general);
    cxDBTextEditName = address.Name;
    cxDBTextEditName->setToolTip(QStringLiteral("QuickBooks: Company Name"));
    cxDBTextEditAddr1 = address.Addr1;
    cxDBTextEditAddr2 = address.Addr2;
    cxDBLookupComboBoxCity = address.City;
    cxDBComboBoxProvince = address.Province;
    cxDBTextEditPostalCode = address.PostalCode;

    Ui::LayoutGroup *contact = AddTab(tabs, QStringLiteral("dxLayoutGroupPrimaryContact"), QStringLiteral("Primary Contact"));
    // The email editor takes its button behaviour from the repository item in FDMSystem, which
    // must therefore exist by now.
    const TContactControls primary = AddContact(this, contact, FDMSystem->cxEditRepositorySystemButtonEditSendEmail);
    cxDBLookupComboBoxContactPhone1Description = primary.Phone1Description;
    cxDBTextEditPhone1 = primary.Phone1;
    cxDBLookupComboBoxContactPhone2Description = primary.Phone2Description;
    cxDBTextEditPhone2 = primary.Phone2;
    cxDBTextEditContactName = primary.ContactName;
    cxDBTextEditContactEmail = primary.ContactEmail;
    cxDBTextEditContactOther = primary.ContactOther;

    Ui::LayoutGroup *contacts = AddTab(tabs, QStringLiteral("dxLayoutControlGroupContact"), QStringLiteral("Additional Contacts"));
    // The grid's control goes into the tab while its frame stays hidden. The destructor undoes
    // this.
    FFrameQGridCustomerContact = placeChildGrid(QStringLiteral("CustomerContact"), contacts, QStringLiteral("dxLayoutItemCustomerContactGrid"));
    dxLayoutItemCustomerContactGrid = FindItem(this, QStringLiteral("dxLayoutItemCustomerContactGrid"));

    Ui::LayoutGroup *accounting = AddTab(tabs, QStringLiteral("dxLayoutGroupAccounting"), QStringLiteral("Accounting"));
    accounting->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    Ui::LayoutGroup *terms = AddColumn(accounting, QStringLiteral("dxLayoutGroupTerms"), QStringLiteral("Credit and Discounts"));
    cxDBTextEditCreditLimit = AddTextEdit(this, terms, QStringLiteral("cxDBTextEditCreditLimit"), QStringLiteral("Credit limit:"),
                                          QStringLiteral("credit_limit"));
    cxDBTextEditBalance = AddTextEdit(this, terms, QStringLiteral("cxDBTextEditBalance"), QStringLiteral("Balance:"), QStringLiteral("balance"));
    cxDBLookupComboBoxCompanyID = AddLookupCombo(this, terms, QStringLiteral("cxDBLookupComboBoxCompanyID"), QStringLiteral("Company ID:"),
                                                 QStringLiteral("company_id"), false);
    cxDBLookupComboBoxInvoiceUnit = AddLookupCombo(this, terms, QStringLiteral("cxDBLookupComboBoxInvoiceUnit"), QStringLiteral("Sales unit:"),
                                                   QStringLiteral("invoice_unit"), false);
    cxDBLookupComboBoxPriceRuleName = AddLookupCombo(this, terms, QStringLiteral("cxDBLookupComboBoxPriceRuleName"),
                                                     QStringLiteral("Price rule:"), QStringLiteral("pr_rule_name"), false);
    cxDBTextEditPctDiscount = AddTextEdit(this, terms, QStringLiteral("cxDBTextEditPctDiscount"), QStringLiteral("Discount (%):"),
                                          QStringLiteral("pct_discount"));
    cxDBTextEditUnitPriceDiscount = AddTextEdit(this, terms, QStringLiteral("cxDBTextEditUnitPriceDiscount"), QStringLiteral("Discount ($):"),
                                                QStringLiteral("unit_price_discount"));
    Ui::LayoutGroup *taxes = AddColumn(accounting, QStringLiteral("dxLayoutGroupTaxes"), QStringLiteral("Terms, Taxes and Invoice"));
    cxDBLookupComboBoxPaymentTerms = AddLookupCombo(this, taxes, QStringLiteral("cxDBLookupComboBoxPaymentTerms"), QStringLiteral("Terms:"),
                                                    QStringLiteral("payment_terms"), false);
    cxDBLookupComboBoxPaymentTerms->setToolTip(QStringLiteral("QuickBooks: Terms"));
    // Makes one tax list bound to the given field. The object name is set on the box, and the
    // layout item's name is derived from the same string by ItemNameOf, which keeps the two in
    // step.
    auto addTaxes = [this, taxes](const QString &name, const QString &caption, const QString &field) {
        auto *box = new TDBCheckComboBox(DataSourceFrameEditor, field, this);
        box->setObjectName(name);
        box->setToolTip(QStringLiteral("QuickBooks: Tax Code"));
        taxes->addItem(ItemNameOf(name), caption, box);
        return box;
    };
    cxDBCheckComboBoxMaterialTaxesPayable = addTaxes(QStringLiteral("cxDBCheckComboBoxMaterialTaxesPayable"), QStringLiteral("Material taxes:"),
                                                     QStringLiteral("material_taxes_payable"));
    cxDBCheckComboBoxDeliveryTaxesPayable = addTaxes(QStringLiteral("cxDBCheckComboBoxDeliveryTaxesPayable"), QStringLiteral("Delivery taxes:"),
                                                     QStringLiteral("delivery_taxes_payable"));
    cxDBButtonEditInvoiceFileName = AddButtonEdit(this, taxes, QStringLiteral("cxDBButtonEditInvoiceFileName"), QStringLiteral("Invoice format:"),
                                                  QStringLiteral("invoice_file_name"), FFolderUtils->cxEditRepositoryFolderUtilsFileName);
    AddNote(taxes, QStringLiteral("dxLayoutLabeledItemInvoiceFormat"), QStringLiteral("Leave Invoice format empty to use the default format."));

    Ui::LayoutGroup *shipping = AddTab(tabs, QStringLiteral("dxLayoutGroupShipTo"), QStringLiteral("Shipping"));
    FFrameQGridCustomerShipping =
        placeChildGrid(QStringLiteral("CustomerShipping"), shipping, QStringLiteral("dxLayoutItemCustomerShippingGrid"));
    dxLayoutItemCustomerShippingGrid = FindItem(this, QStringLiteral("dxLayoutItemCustomerShippingGrid"));

    Ui::LayoutGroup *printing = AddTab(tabs, QStringLiteral("dxLayoutGroupTicketPrinting"), QStringLiteral("Ticket Printing"));
    Ui::LayoutGroup *tables = AddRow(printing, QStringLiteral("dxLayoutGroupTicketTable"), QStringLiteral("Ticket Table and Unit"));
    cxDBLookupComboBoxTicketTable = AddLookupCombo(this, tables, QStringLiteral("cxDBLookupComboBoxTicketTable"), QStringLiteral("Ticket Table:"),
                                                   QStringLiteral("ticket_table"), false);
    cxDBLookupComboBoxTicketUnit = AddLookupCombo(this, tables, QStringLiteral("cxDBLookupComboBoxTicketUnit"), QStringLiteral("Ticket Unit:"),
                                                  QStringLiteral("ticket_unit"), false);
    // Pairs of field name and caption. The order here is the order of the boxes on the tab and in
    // TicketPrintingCheckBoxes, so code that indexes that list depends on it.
    const QList<QPair<const char *, const char *>> checks = {
        {"print_ticket", "Print Ticket"}, {"print_barcode", "Print Bar Code"}, {"print_daily_total", "Print Daily Totals"},
        {"print_contract_total", "Print Order Totals"}, {"auto_reset_daily_total", "Automatically Reset Daily Total"},
        {"hold", "On Hold"}, {"print_cash_sale_details", "Print Cash Sale Details"}, {"print_list_price", "Print List Prices"}};
    Ui::LayoutGroup *boxes = AddColumn(printing, QStringLiteral("dxLayoutGroupTicketOptions"), QStringLiteral("Ticket Options"));
    for (const auto &[field, caption] : checks) {
        // The object name is built from the field name by capitalising each part between
        // underscores: "print_ticket" gives "cxDBCheckBoxPrintTicket" and "hold" gives
        // "cxDBCheckBoxHold". Renaming a field here therefore renames its control too.
        QString name = QStringLiteral("cxDBCheckBox");
        for (const QString &part : QString::fromLatin1(field).split(QLatin1Char('_')))
            name += part.left(1).toUpper() + part.mid(1);
        QCheckBox *box = AddCheckBox(this, boxes, name, QLatin1String(caption), QLatin1String(field));
        TicketPrintingCheckBoxes << box;
        // Posted at once, as the designed boxes are.
        connect(box, &QCheckBox::clicked, this, [this] {
            // A record still being inserted is not posted by a click, since its other fields may
            // not be filled in yet; it waits for an ordinary save. The clicked signal comes from
            // the user's action and not from setChecked, so showing another record does not post
            // anything through this path.
            if (Data::Dataset *dataset = DataSourceFrameEditor->dataSet(); dataset && dataset->state() == Data::DatasetState::Edit)
                dataset->post();
        });
    }

    AddMapLocationTab(this, tabs, &cxDBTextEditLatitude, &cxDBTextEditLongitude);

    // The map group owns the layout group's creation; the member beside it is a shortcut to the
    // same object.
    FMapGroup = AddMapGroup(this);
    dxLayoutGroupFrameMap = FMapGroup->dxLayoutGroupFrameMap;

    // Despite their plain names these two actions are the import hooks: AfterConstruction assigns
    // them to FBeforeImportAction and FAfterImportAction.
    Action1 = ActionListUser->add(QStringLiteral("Action1"), QStringLiteral("Action1"));
    Action2 = ActionListUser->add(QStringLiteral("Action2"), QStringLiteral("Action2"));
    connect(Action1, &QAction::triggered, this, &TFrameEditorCustomer::Action1Execute);
    connect(Action2, &QAction::triggered, this, &TFrameEditorCustomer::Action2Execute);
}

TFrameEditorCustomer::~TFrameEditorCustomer()
{
    // The hooks are cleared first, so nothing that runs during the teardown can reach an action
    // through them.
    FBeforeImportAction = nullptr;
    FAfterImportAction = nullptr;
    // The grids' controls go back to their frames before the frames and the layout go.
    for (TFrameQGrid *grid : {FFrameQGridCustomerContact, FFrameQGridCustomerShipping}) {
        // The layout took over the grid control when it was placed. With the frame as parent
        // again, the delete below destroys both together, and the layout no longer holds a control
        // that is gone.
        grid->cxGridFrameQGrid->setParent(grid);
        delete grid;
    }
    delete FDMSystem;
    delete FFolderUtils;
}

// Makes a grid frame for child rows and puts its inner grid control into the tab. The frame itself
// is never shown; it stays as the grid's owner and settings holder, and the caller must keep the
// returned pointer for the destructor.
TFrameQGrid *TFrameEditorCustomer::placeChildGrid(const QString &settingsName, Ui::LayoutGroup *tab, const QString &itemName)
{
    auto *grid = new TFrameQGrid(this, settingsName);
    grid->hide();
    // A first setting of the folder; AfterConstruction repeats it for both grids once the frame is
    // complete.
    grid->SetSettingsFolder(SettingsFolder());
    Ui::GridTableView *view = grid->cxGridFrameQGridDBTableView1;
    view->options.deleting = true;
    view->options.appending = true;
    // Deleting asks for confirmation unless the connection settings exist and say otherwise. With
    // no database module or no settings the first part is true and ConfirmDelete is not read,
    // which also keeps the null pointer from being followed.
    view->navigator()->setConfirmDelete(!(DMDatabase && DMDatabase->GetConnectionSettings()) ||
                                        DMDatabase->GetConnectionSettings()->ConfirmDelete);
    view->setNavigatorVisible(true);
    // Tells the view that its options were altered directly, so it has to come after the
    // assignments above.
    view->optionsChanged();
    WithholdWithRecord(view);
    tab->addItem(itemName, QString(), grid->cxGridFrameQGrid)->setCaptionVisible(false);
    return grid;
}

// Second stage of the setup, to be run after the constructor has returned. The base class goes
// first, and the map group gets its own second stage last.
void TFrameEditorCustomer::AfterConstruction()
{
    TFrameEditor::AfterConstruction();
    // The settings folder is known once the frame is made.
    FFrameQGridCustomerShipping->SetSettingsFolder(SettingsFolder());
    FFrameQGridCustomerContact->SetSettingsFolder(SettingsFolder());
    // The province list comes from the shared repository item, so its choices are kept in
    // FDMSystem and not in this form.
    BindLookupItem(cxDBComboBoxProvince, FDMSystem->cxEditRepositorySystemComboBoxProvince);
    FBeforeImportAction = Action1;
    FAfterImportAction = Action2;
    FMapGroup->AfterConstruction();
}

// Replaces the captions of province and postal code with the labels of their dataset fields, so a
// site's own wording shows here. It needs a data source, and has to run again whenever the
// layout's captions may have been put back.
void TFrameEditorCustomer::captionsFromFieldLabels()
{
    CaptionFromFieldLabel(this, cxDBComboBoxProvince, QStringLiteral("province"));
    CaptionFromFieldLabel(this, cxDBTextEditPostalCode, QStringLiteral("postal_code"));
}

void TFrameEditorCustomer::DataSourceChanged(Data::DataSource *dataSource)
{
    TFrameEditor::DataSourceChanged(dataSource);
    // Field labels can be read only through a source. The map group below is told in either case,
    // so that it can also let go of a source that was removed.
    if (dataSource)
        captionsFromFieldLabels();
    FMapGroup->DataSourceChanged(dataSource);
}

// The reset comes first, because it would otherwise undo the captions and the map width that are
// applied after it.
void TFrameEditorCustomer::ActionLayoutResetExecute()
{
    TFrameEditor::ActionLayoutResetExecute();
    captionsFromFieldLabels();
    FMapGroup->ApplyMapWidth();
}

void TFrameEditorCustomer::DataSourceFrameEditorStateChange()
{
    TFrameEditor::DataSourceFrameEditorStateChange();
    Data::Dataset *dataset = DataSourceFrameEditor->dataSet();
    // The state change can also arrive with no dataset attached, and then there are no fields to
    // measure.
    if (!dataset)
        return;
    ShowAutoIdNote(this, dxLayoutLabeledItemAutoGen);
    // The ID box is sized from its field on every state change, because the field belongs to
    // whichever dataset is bound at the moment.
    FitControlToFieldWidth(cxDBTextEditCustomerID, dataset->findField(QStringLiteral("customer_id")), 0, 2);
}

// Runs a script from the customer module's folder below the SQL folder: "import_prepare.sql" is
// looked up as DMCustomer/import_prepare.sql. Without a database module, or with a file that is
// absent or cannot be opened, it returns quietly, so the scripts are optional and the import goes
// on without them.
void TFrameEditorCustomer::runImportScript(const QString &fileName)
{
    if (!DMDatabase)
        return;
    const QString path = QDir(QDir(DMDatabase->GetSQLFolderName()).filePath(QStringLiteral("DMCustomer"))).filePath(fileName);
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    // The whole file is read as UTF-8 and run on the application's own database connection, so the
    // script sees the same database as the import.
    Data::RunSqlScript(DMDatabase->GetConnection()->database(), QString::fromUtf8(file.readAll()));
}

// Runs before an import. The derived columns are set whether or not the script was found, and are
// handed over at this point because FImportExport may not exist earlier.
void TFrameEditorCustomer::Action1Execute()
{
    runImportScript(QStringLiteral("import_prepare.sql"));
    if (FImportExport)
        FImportExport->DerivedColumns = TDMCustomer::ImportDerivedColumns();
}

// Counterpart of Action1Execute, run after the import to clear up what the preparing script set
// up. It leaves DerivedColumns as they are.
void TFrameEditorCustomer::Action2Execute()
{
    runImportScript(QStringLiteral("import_clean_up.sql"));
}
