#include "Grids/InitVerticalGrid.h"

#include "Database/DMLookupTables.h"
#include "Grids/QGridHelpers.h"
#include "Helper/DMSystem.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/Dataset.h"
#include "Platform/Ui/EditRepository.h"

namespace {

// No skin controller is in use, so the inspectors take the system module's styles.
bool UseSkins()
{
    return false;
}

Ui::RowStyle styleOf(const TDMSystem::VGridStyle &style)
{
    return Ui::RowStyle{style.Color, style.TextColor};
}

} // namespace

Ui::VerticalGridRow *AddCategoryRow(Ui::VerticalGrid *grid, const QString &caption)
{
    Ui::VerticalGridRow *row = grid->addCategoryRow(caption);
    row->focusing = false;
    row->showExpandButton = false;
    grid->rowsChanged();
    return row;
}

Ui::VerticalGridRow *AddEditorRow(Ui::VerticalGrid *grid, Ui::VerticalGridRow *parent, Data::Field *field,
                                  Ui::EditPropertiesClass editClass)
{
    Ui::VerticalGridRow *row = grid->addEditorRow(parent);
    QString name = QStringLiteral("%1_%2_%3").arg(field->dataSet()->objectName()).arg(field->index()).arg(field->fieldName());
    name.remove(QLatin1Char(' ')).remove(QLatin1Char('"')).remove(QLatin1Char('\''));
    if (!row->setName(name) && !row->setName(QStringLiteral("%1_%2").arg(grid->objectName()).arg(row->index())))
        throw VdError(QStringLiteral("A component named %1_%2 already exists.").arg(grid->objectName()).arg(row->index()));
    row->caption = field->displayLabel();
    row->fieldName = field->fieldName();
    row->properties.editClass = editClass;
    grid->rowsChanged();
    return row;
}

Ui::VerticalGridRow *AddCheckBoxRow(Ui::VerticalGrid *grid, Ui::VerticalGridRow *parent, Data::Field *field)
{
    if (!field)
        return nullptr;
    Ui::VerticalGridRow *row = AddEditorRow(grid, parent, field, Ui::EditPropertiesClass::CheckBox);
    row->properties.allowGrayed = false;
    row->properties.immediatePost = true;
    row->properties.valueChecked = 1;
    row->properties.valueUnchecked = 0;
    return row;
}

Ui::VerticalGridRow *AddImageRow(Ui::VerticalGrid *grid, Ui::VerticalGridRow *parent, Data::Field *field)
{
    if (!field)
        return nullptr;
    Ui::VerticalGridRow *row = AddEditorRow(grid, parent, field, Ui::EditPropertiesClass::Image);
    row->properties.graphicClassName = QStringLiteral("TdxSmartImage");
    return row;
}

void ClearVerticalGrid(Ui::VerticalGrid *grid)
{
    if (grid->rowCount() > 0)
        grid->clearRows();
    grid->gridMode = false;
    grid->setDataSource(nullptr);
}

void SetVerticalGridStandardOptions(Ui::VerticalGrid *grid)
{
    grid->borderNone = true;
    grid->setFrameShape(QFrame::NoFrame);
    grid->gridMode = false;
    grid->findPanelManual = true;
    grid->findPanelAtBottom = true;
    using B = Ui::VerticalGrid::NavigatorButton;
    grid->hiddenNavigatorButtons += {B::Filter, B::GotoBookmark, B::NextPage, B::PriorPage, B::SaveBookmark};
    grid->navigatorInfoPanel = true;
    grid->navigatorVisible = true;
    grid->focusFirstCellOnNewRecord = true;
    grid->alwaysShowEditor = false;
    grid->goToNextCellOnTab = true;
    grid->cellAutoHeight = true;
    grid->setVerticalScrollBarOnly();
    if (!UseSkins())
        grid->categoryStyle = styleOf(GetDMSystem()->cxStyleVGridCategory);
    grid->rowsChanged();
}

void HideVerticalGridNavigationButtons(Ui::VerticalGrid *grid)
{
    if (!grid)
        return;
    using B = Ui::VerticalGrid::NavigatorButton;
    grid->hiddenNavigatorButtons += {B::First, B::Last, B::Next, B::NextPage, B::Prior, B::PriorPage};
}

void InitVerticalGridFromFields(Ui::VerticalGrid *grid, Data::DataSource *dataSource)
{
    if (!grid)
        return;
    ClearVerticalGrid(grid);
    if (!dataSource || !dataSource->dataSet())
        return;
    Data::Dataset *dataset = dataSource->dataSet();
    grid->setDataSource(dataSource);
    Data::ControlsDisabled disabled(dataset);
    grid->cellAutoHeight = true;
    grid->gridMode = false;
    const QStringList names = dataset->fieldNames();
    Ui::VerticalGridRow *general = AddCategoryRow(grid, QStringLiteral("General"));
    for (const QString &name : names) {
        Data::Field *field = dataset->fieldByName(name);
        if (field->visible())
            AddEditorRow(grid, general, field, Ui::EditPropertiesClass::Text);
    }
}

Data::DataSource *FindDataSource(QObject *owner, const QString &name)
{
    if (!owner)
        return nullptr;
    return owner->findChild<Data::DataSource *>(name);
}

Ui::EditRepositoryItem *FindRepositoryItem(QObject *owner, const QString &name)
{
    if (!owner)
        return nullptr;
    return owner->findChild<Ui::EditRepositoryItem *>(name);
}

VerticalGridSetup::VerticalGridSetup(Ui::VerticalGrid *grid, Data::DataSource *dataSource, bool cellAutoHeight)
    : m_grid(grid)
{
    ClearVerticalGrid(grid);
    if (!dataSource || !dataSource->dataSet())
        return;
    if (cellAutoHeight)
        grid->cellAutoHeight = true;
    grid->setDataSource(dataSource);
    dataSource->dataSet()->disableControls();
    m_bound = true;
}

VerticalGridSetup::~VerticalGridSetup()
{
    if (m_bound && m_grid->dataSet())
        m_grid->dataSet()->enableControls();
}

Data::Field *VerticalGridSetup::field(const QString &fieldName) const
{
    return m_grid->dataSet()->fieldByName(fieldName);
}

Ui::VerticalGridRow *VerticalGridSetup::category(const QString &caption)
{
    m_category = AddCategoryRow(m_grid, caption);
    return m_category;
}

Ui::VerticalGridRow *VerticalGridSetup::text(const QString &fieldName, Ui::EditRepositoryItem *item)
{
    Ui::VerticalGridRow *row = AddEditorRow(m_grid, m_category, field(fieldName), Ui::EditPropertiesClass::Text);
    row->repositoryItem = item;
    return row;
}

Ui::VerticalGridRow *VerticalGridSetup::editor(const QString &fieldName, Ui::EditPropertiesClass editClass)
{
    return AddEditorRow(m_grid, m_category, field(fieldName), editClass);
}

Ui::VerticalGridRow *VerticalGridSetup::checkBox(const QString &fieldName)
{
    return AddCheckBoxRow(m_grid, m_category, field(fieldName));
}

Ui::VerticalGridRow *VerticalGridSetup::image(const QString &fieldName)
{
    return AddImageRow(m_grid, m_category, field(fieldName));
}

Ui::VerticalGridRow *VerticalGridSetup::multi(const QList<QPair<QString, Ui::EditRepositoryItem *>> &cells)
{
    Ui::VerticalGridRow *row = m_grid->addMultiEditorRow(m_category);
    for (const auto &[fieldName, item] : cells) {
        Ui::VerticalGridRow::Cell cell;
        cell.fieldName = fieldName;
        cell.repositoryItem = item;
        row->cells.append(cell);
    }
    m_grid->rowsChanged();
    return row;
}

void InitVerticalGridCompanyInfo(Ui::VerticalGrid *grid, QObject *owner, const QString &)
{
    if (!grid)
        return;
    VerticalGridSetup setup(grid, FindDataSource(owner, QStringLiteral("DataSourceCompanyInfo")), true);
    if (!setup.isBound())
        return;
    TDMSystem *system = GetDMSystem();
    setup.category(QStringLiteral("General"));
    for (const char *name : {"name", "addr1", "addr2", "city"})
        setup.text(QString::fromLatin1(name));
    setup.text(QStringLiteral("province"), system->cxEditRepositorySystemComboBoxProvince);
    setup.text(QStringLiteral("postal_code"));
    setup.category(QStringLiteral("Contact"));
    setup.multi({{QStringLiteral("phone1_description"), nullptr}, {QStringLiteral("phone1"), nullptr}});
    setup.multi({{QStringLiteral("phone2_description"), nullptr}, {QStringLiteral("phone2"), nullptr}});
    setup.text(QStringLiteral("contact_email"), system->cxEditRepositorySystemButtonEditSendEmail);
    setup.text(QStringLiteral("website"));
    setup.category(QStringLiteral("Accounting"));
    setup.text(QStringLiteral("company_id"));
    setup.category(QStringLiteral("Ticket Printing"));
    setup.checkBox(QStringLiteral("print_ticket_heading"));
    setup.category(QStringLiteral("Logo Image"));
    setup.image(QStringLiteral("logo_image"));
    setup.category(QStringLiteral("Location"));
    setup.text(QStringLiteral("location_latitude"));
    setup.text(QStringLiteral("location_longitude"));
}

namespace {

// The lookup cache's measurement-unit lookup, when the cache exists.
Ui::EditRepositoryItem *unitLookup()
{
    return DMLookupTables ? DMLookupTables->cxEditRepositoryLookupTableLookupComboBoxUnitID : nullptr;
}

// The pricing rows that vehicle types and zones share.
void addPricingRows(VerticalGridSetup &setup)
{
    setup.category(QStringLiteral("Sales Information"));
    setup.text(QStringLiteral("charge_unit"), unitLookup());
    for (const char *name : {"charge_rate", "charge_fee", "minimum_charge", "minimum_quantity"})
        setup.text(QString::fromLatin1(name));
    setup.category(QStringLiteral("Cost Information"));
    setup.text(QStringLiteral("pay_unit"), unitLookup());
    setup.text(QStringLiteral("pay_rate"));
    setup.text(QStringLiteral("pay_fee"));
    setup.category(QStringLiteral("Accounting"));
    setup.text(QStringLiteral("charge_code"));
    setup.text(QStringLiteral("pay_code"));
}

} // namespace

void InitVerticalGridVehicleType(Ui::VerticalGrid *grid, QObject *owner, const QString &)
{
    if (!grid)
        return;
    VerticalGridSetup setup(grid, FindDataSource(owner, QStringLiteral("DataSourceVehicleType")));
    if (!setup.isBound())
        return;
    setup.category(QStringLiteral("General"));
    setup.text(QStringLiteral("type"));
    setup.text(QStringLiteral("description"),
               FindRepositoryItem(owner, QStringLiteral("cxEditRepositoryVehicleTypeLookupComboBoxDescription")));
    addPricingRows(setup);
}

void InitVerticalGridMeasurementUnit(Ui::VerticalGrid *grid, QObject *owner, const QString &)
{
    if (!grid)
        return;
    VerticalGridSetup setup(grid, FindDataSource(owner, QStringLiteral("DataSourceMeasurementUnit")));
    if (!setup.isBound())
        return;
    auto leftAligned = [](Ui::VerticalGridRow *row) { row->properties.horzAlignment = Qt::AlignLeft; };
    setup.category(QStringLiteral("General"));
    setup.text(QStringLiteral("unit_id"));
    setup.text(QStringLiteral("description"));
    setup.category(QStringLiteral("Primary"));
    setup.text(QStringLiteral("unit_label_1"));
    leftAligned(setup.text(QStringLiteral("conversion_factor_1")));
    leftAligned(setup.text(QStringLiteral("rounding_precision_1")));
    setup.category(QStringLiteral("Secondary"));
    leftAligned(setup.text(QStringLiteral("conversion_factor_2")));
    leftAligned(setup.text(QStringLiteral("rounding_precision_2")));
}

QObject *OwnerOfClass(QObject *owner, const char *className)
{
    return owner && owner->inherits(className) ? owner : nullptr;
}

Ui::VerticalGridRow *VerticalGridSetup::multi(const QList<Ui::VerticalGridRow::Cell> &cells)
{
    Ui::VerticalGridRow *row = m_grid->addMultiEditorRow(m_category);
    row->cells = cells;
    m_grid->rowsChanged();
    return row;
}

Ui::VerticalGridRow *VerticalGridSetup::plain(const QString &fieldName, Ui::EditRepositoryItem *item)
{
    Ui::VerticalGridRow *row = m_grid->addEditorRow(m_category);
    row->fieldName = fieldName;
    row->repositoryItem = item;
    m_grid->rowsChanged();
    return row;
}

Data::Field *VerticalGridSetup::findField(const QString &fieldName) const
{
    return m_grid->dataSet()->findField(fieldName);
}

namespace {

using Cell = Ui::VerticalGridRow::Cell;

Cell cell(const QString &fieldName, Ui::EditRepositoryItem *item = nullptr)
{
    Cell c;
    c.fieldName = fieldName;
    c.repositoryItem = item;
    c.hasEditor = item != nullptr;
    return c;
}

Cell withEditor(Cell c, Ui::EditPropertiesClass editClass)
{
    c.properties.editClass = editClass;
    c.hasEditor = true;
    return c;
}

Cell readOnly(Cell c)
{
    c.properties.editing = false;
    c.properties.focusing = false;
    return c;
}

Cell checkCell(const QString &fieldName, const QString &caption = {})
{
    Cell c = withEditor(cell(fieldName), Ui::EditPropertiesClass::CheckBox);
    c.properties.allowGrayed = false;
    c.properties.immediatePost = true;
    c.properties.valueChecked = 1;
    c.properties.valueUnchecked = 0;
    c.caption = caption;
    return c;
}

Cell hinted(Cell c, const QString &hint)
{
    c.hint = hint;
    return c;
}

Cell tareMethod(QObject *truck)
{
    Cell c = readOnly(cell(QStringLiteral("manual_tare"),
                           FindRepositoryItem(truck, QStringLiteral("cxEditRepositoryTruckCheckBoxManualTare"))));
    c.caption = QStringLiteral("Tare Method");
    c.hint = QStringLiteral("A=Auto, M=Manual");
    return c;
}

Cell daysSinceTared()
{
    Cell c = readOnly(withEditor(cell(QStringLiteral("days_since_last_tared")), Ui::EditPropertiesClass::Text));
    c.properties.horzAlignment = Qt::AlignRight;
    return c;
}

Ui::EditRepositoryItem *vehicleTypeLookup()
{
    return DMLookupTables ? DMLookupTables->cxEditRepositoryLookupTableLookupComboBoxVehicleType : nullptr;
}

// The order module the truck module owns.
QObject *orderModuleOf(QObject *truck)
{
    for (QObject *child : truck->children())
        if (child->inherits("TDMOrder"))
            return child;
    return nullptr;
}

void initTrailer(Ui::VerticalGrid *grid, QObject *owner, const QString &sourceName, const QString &tareItem)
{
    if (!grid)
        return;
    QObject *truck = OwnerOfClass(owner, "TDMTruck");
    Data::DataSource *trucks = FindDataSource(truck, QStringLiteral("DataSourceTruck"));
    Data::DataSource *trailers = FindDataSource(truck, sourceName);
    const bool usable = trucks && trucks->dataSet() && trailers && trailers->dataSet();
    VerticalGridSetup setup(grid, usable ? trailers : nullptr);
    if (!setup.isBound())
        return;
    auto item = [&](const char *name) { return FindRepositoryItem(truck, QString::fromLatin1(name)); };
    setup.category(QStringLiteral("General"));
    setup.plain(QStringLiteral("truck_id"));
    setup.plain(QStringLiteral("owner"), item("cxEditRepositoryTruckLookupComboBoxCarrierID"));
    setup.plain(QStringLiteral("description"), item("cxEditRepositoryTruckLookupComboBoxDescription"));
    setup.plain(QStringLiteral("vehicle_type"), vehicleTypeLookup());
    setup.category(QStringLiteral("Licencing"));
    setup.multi({cell(QStringLiteral("vehicle_licence")),
                 withEditor(cell(QStringLiteral("vehicle_licence_expiry")), Ui::EditPropertiesClass::Date)});
    setup.plain(QStringLiteral("vehicle_registration"));
    setup.category(QStringLiteral("Weights"));
    setup.multi({cell(QStringLiteral("tare"), FindRepositoryItem(truck, tareItem)), tareMethod(truck)});
    setup.multi({readOnly(withEditor(cell(QStringLiteral("tare_date")), Ui::EditPropertiesClass::Date)), daysSinceTared()});
    setup.multi({hinted(cell(QStringLiteral("agw")), QStringLiteral("Allowable Gross Weight")), cell(QString())});
    setup.multi({hinted(cell(QStringLiteral("rgw")), QStringLiteral("Registered Gross Weight")),
                 readOnly(cell(QStringLiteral("allowed")))});
}

} // namespace

void InitVerticalGridTruck(Ui::VerticalGrid *grid, QObject *owner, const QString &)
{
    if (!grid)
        return;
    QObject *truck = OwnerOfClass(owner, "TDMTruck");
    Data::DataSource *source = FindDataSource(truck, QStringLiteral("DataSourceTruck"));
    // Whoever listens to the truck list hears nothing of the grid being bound and filled.
    const QSignalBlocker quiet(source);
    VerticalGridSetup setup(grid, source);
    if (!setup.isBound())
        return;
    auto item = [&](const char *name) { return FindRepositoryItem(truck, QString::fromLatin1(name)); };
    QObject *order = orderModuleOf(truck);
    auto orderItem = [&](const char *name) { return FindRepositoryItem(order, QString::fromLatin1(name)); };

    setup.category(QStringLiteral("General"));
    setup.text(QStringLiteral("truck_id"));
    setup.text(QStringLiteral("owner"), item("cxEditRepositoryTruckLookupComboBoxCarrierID"));
    setup.text(QStringLiteral("driver"), item("cxEditRepositoryTruckLookupComboBoxDriver"));
    setup.text(QStringLiteral("description"), item("cxEditRepositoryTruckLookupComboBoxDescription"));
    setup.text(QStringLiteral("vehicle_type"), vehicleTypeLookup());
    setup.category(QStringLiteral("Weights"));
    setup.multi({cell(QStringLiteral("tare")),
                 readOnly(withEditor(cell(QStringLiteral("tare_date")), Ui::EditPropertiesClass::Date))});
    setup.multi({tareMethod(truck), daysSinceTared()});
    setup.multi({hinted(cell(QStringLiteral("agw"), item("cxEditRepositoryTruckInspectorTextEditAGW")),
                        QStringLiteral("Allowable Gross Weight")),
                 checkCell(QStringLiteral("allow_overloads"))});
    setup.multi({hinted(cell(QStringLiteral("rgw"), item("cxEditRepositoryTruckInspectorTextEditRGW")),
                        QStringLiteral("Registered Gross Weight")),
                 readOnly(cell(QStringLiteral("allowed")))});
    setup.category(QStringLiteral("Licencing"));
    setup.multi({cell(QStringLiteral("vehicle_licence")),
                 withEditor(cell(QStringLiteral("vehicle_licence_expiry")), Ui::EditPropertiesClass::Date)});
    setup.text(QStringLiteral("vehicle_registration"));
    setup.category(QStringLiteral("Identification"));
    setup.image(QStringLiteral("image_driver_signature"))->repositoryItem = item("cxEditRepositoryTruckImageDriverSignature");
    setup.checkBox(QStringLiteral("use_image_driver_signature"));
    setup.category(QStringLiteral("Auto Recall"));
    setup.multi({cell(QStringLiteral("customer_id"), orderItem("cxEditRepositoryContractLookupComboBoxCustomerID")),
                 checkCell(QStringLiteral("use_last_customer_id"), QStringLiteral("Recall"))});
    setup.multi({cell(QStringLiteral("contract_id"), orderItem("cxEditRepositoryContractLookupComboBoxContractID")),
                 checkCell(QStringLiteral("use_last_contract"), QStringLiteral("Recall"))});
    setup.multi({cell(QStringLiteral("contract_item"), orderItem("cxEditRepositoryContractLookupComboBoxItemID")),
                 checkCell(QStringLiteral("use_last_contract_item"), QStringLiteral("Recall"))});
    setup.multi({cell(QStringLiteral("zone"), orderItem("cxEditRepositoryContractLookupComboBoxZoneID")),
                 checkCell(QStringLiteral("use_last_zone"), QStringLiteral("Recall"))});
    setup.category(QStringLiteral("Trailers"));
    setup.multi({cell(QStringLiteral("trailer_1"), item("cxEditRepositoryTruckLookupComboBoxTrailer1")),
                 cell(QStringLiteral("trailer_1_tare"))});
    setup.multi({cell(QStringLiteral("trailer_2"), item("cxEditRepositoryTruckLookupComboBoxTrailer2")),
                 cell(QStringLiteral("trailer_2_tare"))});
    setup.category(QStringLiteral("Contact Information"));
    setup.multi({cell(QStringLiteral("phone1_description")), cell(QStringLiteral("phone1"))});
    setup.multi({cell(QStringLiteral("phone2_description")), cell(QStringLiteral("phone2"))});
    setup.text(QStringLiteral("contact_name"));
    setup.text(QStringLiteral("contact_email"), GetDMSystem()->cxEditRepositorySystemButtonEditSendEmail);
    setup.text(QStringLiteral("contact_other"));
    setup.category(QStringLiteral("Unattended"));
    if (setup.findField(QStringLiteral("payroll_code")))
        setup.text(QStringLiteral("payroll_code"));
    if (setup.findField(QStringLiteral("use_stored_tare")))
        setup.checkBox(QStringLiteral("use_stored_tare"))->repositoryItem = item("cxEditRepositoryTruckLookupComboBoxAutoCompleteMode");
}

void InitVerticalGridTrailer1(Ui::VerticalGrid *grid, QObject *owner, const QString &)
{
    initTrailer(grid, owner, QStringLiteral("DataSourceTrailer1"), QStringLiteral("cxEditRepositoryTruckTextInspectorTrailer1Tare"));
}

void InitVerticalGridTrailer2(Ui::VerticalGrid *grid, QObject *owner, const QString &)
{
    initTrailer(grid, owner, QStringLiteral("DataSourceTrailer2"), QStringLiteral("cxEditRepositoryTruckTextInspectorTrailer2Tare"));
}

namespace {

bool askOwner(QObject *owner, const char *method)
{
    bool answer = false;
    QMetaObject::invokeMethod(owner, method, Qt::DirectConnection, Q_RETURN_ARG(bool, answer));
    return answer;
}

Cell unfocusable(Cell c)
{
    c.properties.focusing = false;
    return c;
}

Cell buttonsAlways(Cell c)
{
    c.properties.showEditButtons = true;
    return c;
}

// The ticket-state lookup of the ticket settings module the owner holds.
Ui::EditRepositoryItem *ticketStateLookup(QObject *owner)
{
    if (!owner || !(owner->inherits("TDMTickets") || owner->inherits("TDMTicketsPrint")))
        return nullptr;
    for (QObject *child : owner->children())
        if (child->inherits("TDMTicketSettings"))
            return FindRepositoryItem(child, QStringLiteral("LookupComboBoxTicketState"));
    return nullptr;
}

struct TicketLayout {
    bool inbound = false;
    bool trailer1 = false;
    bool trailer2 = false;
    Ui::EditRepositoryItem *zoneItem = nullptr;
};

void addTicketRows(VerticalGridSetup &setup, QObject *owner, const TicketLayout &layout)
{
    auto item = [&](const char *name) { return FindRepositoryItem(owner, QString::fromLatin1(name)); };
    auto lookup = [](Ui::EditRepositoryItem *TDMLookupTables::*member) {
        return DMLookupTables ? DMLookupTables->*member : nullptr;
    };
    const Ui::RowStyle info = UseSkins() ? Ui::RowStyle() : styleOf(GetDMSystem()->cxStyleVGridInfo);

    setup.category(QStringLiteral("General"));
    setup.text(QStringLiteral("ticket_number"));
    Ui::VerticalGridRow *serial = setup.text(QStringLiteral("serial_number"));
    serial->focusing = false;
    serial->contentStyle = info;
    setup.text(QStringLiteral("invoice_number"));
    setup.text(QStringLiteral("ticket_date"), item("cxEditRepositoryTicketDateEditTicketDate"));
    setup.text(QStringLiteral("time_in"), item("cxEditRepositoryTicketDateEditTicketDate"));

    setup.category(QStringLiteral("Truck"));
    setup.text(QStringLiteral("truck_id"), item("cxEditRepositoryTicketLookupComboBoxTruckID"));
    setup.text(layout.inbound ? QStringLiteral("owner") : QStringLiteral("carrier_id"),
               item("cxEditRepositoryTicketLookupComboBoxCarrierID"));
    setup.text(QStringLiteral("driver"), item("cxEditRepositoryTicketLookupComboBoxDriver"));
    setup.text(QStringLiteral("vehicle_type"), lookup(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxVehicleType));
    if (layout.trailer1) {
        setup.text(QStringLiteral("trailer_1"), item("cxEditRepositoryTicketLookupComboBoxTrailer1"));
        setup.text(QStringLiteral("carrier_id_trailer_1"), item("cxEditRepositoryTicketLookupComboBoxCarrierID"));
    }
    if (layout.trailer2) {
        setup.text(QStringLiteral("trailer_2"), item("cxEditRepositoryTicketLookupComboBoxTrailer2"));
        setup.text(QStringLiteral("carrier_id_trailer_2"), item("cxEditRepositoryTicketLookupComboBoxCarrierID"));
    }

    setup.category(QStringLiteral("Order"));
    setup.text(QStringLiteral("customer_id"), item("cxEditRepositoryTicketLookupComboBoxCustomerID"));
    setup.text(QStringLiteral("contract_id"), item("cxEditRepositoryTicketLookupComboBoxContractID"));
    setup.text(QStringLiteral("purchase_order"));
    setup.text(QStringLiteral("company_id"), lookup(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxCompanyID));

    setup.category(QStringLiteral("Material"));
    setup.text(QStringLiteral("item"), item("cxEditRepositoryTicketLookupComboBoxItemID"));
    setup.text(QStringLiteral("material_code"), item("cxEditRepositoryTicketLookupComboBoxMaterialID"));
    setup.text(QStringLiteral("source"), lookup(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxSource));
    setup.text(QStringLiteral("item_cost_code"));

    setup.category(QStringLiteral("Destination"));
    setup.text(QStringLiteral("zone"), layout.zoneItem);
    setup.text(QStringLiteral("placed_at"), item("cxEditRepositoryTicketLookupComboBoxPlacedAt"));
    setup.text(QStringLiteral("station"), item("cxEditRepositoryTicketLookupComboBoxStation"))->contentStyle = info;

    setup.category(QStringLiteral("Weights"));
    auto weight = [&](const char *field, const char *ticketField, Ui::EditRepositoryItem *calc) {
        setup.multi({buttonsAlways(cell(QString::fromLatin1(field), calc)), unfocusable(cell(QString::fromLatin1(ticketField)))});
    };
    weight("gross", "ticket_gross", item("cxEditRepositoryTicketCalcGross"));
    weight("tare", "ticket_tare", item("cxEditRepositoryTicketCalcTare"));
    if (layout.trailer1)
        weight("trailer_1_tare", "ticket_trailer_1_tare", item("cxEditRepositoryTicketCalcTare"));
    if (layout.trailer2)
        weight("trailer_2_tare", "ticket_trailer_2_tare", item("cxEditRepositoryTicketCalcTare"));
    if (layout.trailer1 || layout.trailer2)
        setup.multi({unfocusable(cell(QStringLiteral("total_tare"))), unfocusable(cell(QStringLiteral("ticket_total_tare")))});
    setup.multi({unfocusable(cell(QStringLiteral("net"))), unfocusable(cell(QStringLiteral("ticket_net")))});
    setup.multi({unfocusable(cell(QStringLiteral("net_3"))),
                 cell(QStringLiteral("ticket_unit"), lookup(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxTicketUnit))});

    setup.category(QStringLiteral("Conversion Factors"));
    setup.text(QStringLiteral("conversion_factor_1"));
    setup.text(QStringLiteral("conversion_factor_2"));
    setup.category(QStringLiteral("Quantity"));
    setup.text(QStringLiteral("item_qty"));
    setup.text(QStringLiteral("item_uom"), lookup(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxUnitID));

    setup.category(QStringLiteral("Miscellaneous"));
    setup.text(QStringLiteral("note"), item("cxEditRepositoryTicketMemoNote"));
    if (setup.findField(QStringLiteral("image_driver_signature")))
        setup.text(QStringLiteral("image_driver_signature"), item("cxEditRepositoryTicketImageDriverSignature"))->height = 80;
    setup.text(QStringLiteral("weighed_by"), item("cxEditRepositoryTicketLookupComboBoxWeighedBy"));
    setup.text(QStringLiteral("parent_serial_number"), ticketStateLookup(owner));
}

} // namespace

void InitVerticalGridTicket(Ui::VerticalGrid *grid, QObject *owner, const QString &)
{
    if (!grid)
        return;
    QObject *tickets = OwnerOfClass(owner, "TDMTickets");
    ClearVerticalGrid(grid);
    grid->setRowHeaderWidth(grid->width() / 2);
    VerticalGridSetup setup(grid, FindDataSource(tickets, QStringLiteral("DataSourceTicket")), true);
    if (!setup.isBound())
        return;
    TicketLayout layout;
    layout.trailer1 = askOwner(tickets, "GetAllowTrailer1");
    layout.trailer2 = askOwner(tickets, "GetAllowTrailer2");
    // The zone lookup of the order module that the ticket module's truck module owns.
    for (QObject *child : tickets->children())
        if (child->inherits("TDMTruck"))
            layout.zoneItem = FindRepositoryItem(orderModuleOf(child), QStringLiteral("cxEditRepositoryContractLookupComboBoxZoneID"));
    addTicketRows(setup, tickets, layout);
}

void InitVerticalGridTicketInbound(Ui::VerticalGrid *grid, QObject *owner, const QString &text)
{
    if (!grid)
        return;
    VerticalGridSetup setup(grid, text.isEmpty() ? nullptr : FindDataSource(owner, text), true);
    if (!setup.isBound())
        return;
    TicketLayout layout;
    layout.inbound = true;
    layout.zoneItem = FindRepositoryItem(owner, QStringLiteral("cxEditRepositoryTicketLookupComboBoxZoneID"));
    addTicketRows(setup, owner, layout);
}

void InitVerticalGridOrder(Ui::VerticalGrid *grid, QObject *owner, const QString &)
{
    if (!grid)
        return;
    QObject *order = OwnerOfClass(owner, "TDMOrder");
    VerticalGridSetup setup(grid, FindDataSource(order, QStringLiteral("DataSourceOrder")));
    if (!setup.isBound())
        return;
    auto lookup = [](Ui::EditRepositoryItem *TDMLookupTables::*member) {
        return DMLookupTables ? DMLookupTables->*member : nullptr;
    };
    Ui::EditRepositoryItem *phoneDescriptions =
        FindRepositoryItem(order, QStringLiteral("cxEditRepositoryContractLookupComboBoxPhoneDescription"));

    setup.category(QStringLiteral("General"));
    setup.text(QStringLiteral("contract_id"));
    setup.text(QStringLiteral("owner"));
    Ui::VerticalGridRow *description = setup.text(QStringLiteral("description"));
    description->properties.editClass = Ui::EditPropertiesClass::Memo;
    description->height = 80;
    setup.text(QStringLiteral("internal_contract_id"));
    setup.text(QStringLiteral("purchase_order"));
    setup.text(QStringLiteral("source_id"), lookup(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxSource));
    setup.category(QStringLiteral("Duration"));
    setup.multi({withEditor(cell(QStringLiteral("effective_date")), Ui::EditPropertiesClass::Date),
                 withEditor(cell(QStringLiteral("expiry_date")), Ui::EditPropertiesClass::Date)});
    setup.category(QStringLiteral("Accounting"));
    setup.text(QStringLiteral("company_id"), lookup(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxCompanyID));
    setup.text(QStringLiteral("invoice_unit"), lookup(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxUnitID));
    setup.text(QStringLiteral("contract_type"), lookup(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxPaymentTerms));
    setup.category(QStringLiteral("Price Rule"));
    // The price-rule lookup belongs to the order module's price rule, which is not built yet.
    setup.text(QStringLiteral("pr_rule_name"));
    setup.text(QStringLiteral("pct_discount"));
    setup.text(QStringLiteral("unit_price_discount"));
    setup.category(QStringLiteral("Taxes"));
    setup.text(QStringLiteral("material_taxes_payable"), lookup(&TDMLookupTables::cxEditRepositoryLookupTableCheckComboBoxTaxRate));
    setup.text(QStringLiteral("delivery_taxes_payable"), lookup(&TDMLookupTables::cxEditRepositoryLookupTableCheckComboBoxTaxRate));
    setup.category(QStringLiteral("Contact Information"));
    setup.multi({cell(QStringLiteral("phone1_description"), phoneDescriptions), cell(QStringLiteral("phone1"))});
    setup.multi({cell(QStringLiteral("phone2_description"), phoneDescriptions), cell(QStringLiteral("phone2"))});
    setup.text(QStringLiteral("contact_name"));
    setup.text(QStringLiteral("contact_email"), GetDMSystem()->cxEditRepositorySystemButtonEditSendEmail);
    setup.text(QStringLiteral("contact_other"));
    setup.category(QStringLiteral("Ticket Printing"));
    setup.text(QStringLiteral("ticket_table"), lookup(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxTableName));
    setup.text(QStringLiteral("ticket_unit"), lookup(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxTicketUnit));
    for (const char *name : {"print_ticket", "print_barcode", "print_daily_total", "print_contract_total",
                             "auto_reset_daily_total", "hold", "print_cash_sale_details"})
        setup.checkBox(QString::fromLatin1(name));
    setup.category(QStringLiteral("Ticket Format"));
    setup.text(QStringLiteral("report_path"));
    setup.text(QStringLiteral("report_file_name"));
    setup.category(QStringLiteral("PDF Writer"));
    setup.checkBox(QStringLiteral("pdf_write"));
    setup.checkBox(QStringLiteral("pdf_open"));
    setup.text(QStringLiteral("pdf_folder"));
    setup.text(QStringLiteral("pdf_file_name_format"));
    setup.category(QStringLiteral("Location"));
    setup.text(QStringLiteral("location_latitude"));
    setup.text(QStringLiteral("location_longitude"));
}

void InitVerticalGridPlacedAt(Ui::VerticalGrid *grid, QObject *owner, const QString &)
{
    if (!grid)
        return;
    VerticalGridSetup setup(grid, FindDataSource(owner, QStringLiteral("DataSourcePlacedAt")));
    if (!setup.isBound())
        return;
    setup.category(QStringLiteral("General"));
    setup.text(QStringLiteral("description"))->height = 80;
    setup.text(QStringLiteral("ticket_date"));
    setup.category(QStringLiteral("Location"));
    setup.text(QStringLiteral("location_latitude"));
    setup.text(QStringLiteral("location_longitude"));
}

void InitVerticalGridStation(Ui::VerticalGrid *grid, QObject *owner, const QString &)
{
    if (!grid)
        return;
    VerticalGridSetup setup(grid, FindDataSource(owner, QStringLiteral("DataSourceStation")));
    if (!setup.isBound())
        return;
    setup.category(QStringLiteral("General"));
    Ui::VerticalGridRow *item = setup.text(QStringLiteral("item"));
    item->repositoryItem = FindRepositoryItem(owner, QStringLiteral("cxEditRepositoryContractLookupComboBoxItemID"));
    Ui::EditRepositoryItem *lookup = item->repositoryItem;
    if (lookup && lookup->kind() == Ui::EditRepositoryItem::Kind::LookupComboBox && lookup->listSource
        && lookup->listSource->dataSet()) {
        // Sized on the shared item, so the widths hold wherever the order-item lookup is used.
        Data::Dataset *items = lookup->listSource->dataSet();
        const QList<QPair<const char *, int>> columns = {{"item", 20},   {"material_code", 20}, {"description", 40},
                                                         {"parent_name", 20}, {"source", 20},   {"ticket_unit", 20}};
        for (const auto &[fieldName, characters] : columns)
            SetLookupListColumnWidthByField(lookup, items->fieldByName(QString::fromLatin1(fieldName)), characters);
    }
    Data::Dataset *data = grid->dataSet();
    item->visible = data->fieldByName(QStringLiteral("item"))->visible();
    setup.text(QStringLiteral("description"))->height = 80;
    setup.text(QStringLiteral("ticket_date"))->visible = data->fieldByName(QStringLiteral("ticket_date"))->visible();
    grid->rowsChanged();
}
