#include "MasterData/Modules/DMCustomer.h"

#include <QAction>
#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Mail/Data/DMEmailSettings.h"
#include "MasterData/Modules/Support/AddressLabels.h"
#include "MasterData/Modules/Support/LegacyTableMigration.h"
#include "MasterData/Modules/Support/LocalListCopy.h"
#include "MasterData/Modules/Support/LookupItems.h"
#include "MasterData/Modules/Support/MasterDataMessages.h"
#include "MasterData/Modules/Support/WeighOutOptions.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Desktop/ShellOpen.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Settings/Store/AppSettings.h"
#include "Tickets/PriceRules/VdPriceRule.h"
#include "Platform/Ui/Core/ActionRoutine.h"

using namespace MasterDataMessages;

namespace {

const QString moduleFolder = QStringLiteral("DMCustomer");
enum ListIndex { ContactLookupList, CustomerList, ContactList, ShippingList };

void copyLabel(Data::Dataset *from, const char *fromName, Data::Dataset *to, const char *toName)
{
    const Data::Field *source = from->findField(QLatin1String(fromName));
    if (Data::Field *target = to->findField(QLatin1String(toName)); source && target)
        target->setDisplayLabel(source->displayLabel());
}

} // namespace

TDMCustomer::TDMCustomer(QObject *owner)
    : TDMReferenceTable(owner, QStringLiteral("TDMCustomer"), moduleFolder, TEventAlerterRoute::SharedPerClass)
{
    TList &lookups = AddList(QStringLiteral("QueryContactLookups"), QStringLiteral("DataSourceContactLookups"),
                             QStringLiteral("Contact Lookups Table"), QString(), false);
    QueryContactLookups = lookups.Query;
    DataSourceContactLookups = lookups.Source;
    TList &customers = AddList(QStringLiteral("QueryCustomer"), QStringLiteral("DataSourceCustomer"), QStringLiteral("Customer Table"),
                               QStringLiteral("A Customer"));
    QueryCustomer = customers.Query;
    DataSourceCustomer = customers.Source;
    QueryCustomer->setIndexFieldNames(QStringLiteral("customer_id"));
    QueryCustomer->updateOptions().keyFields = QStringLiteral("row_id");
    for (auto [query, source, name, display] :
         {std::tuple{&QueryCustomerContact, &DataSourceCustomerContact, "QueryCustomerContact", "Customer Contact Table"},
          std::tuple{&QueryCustomerShipping, &DataSourceCustomerShipping, "QueryCustomerShipping", "Customer Shipping Table"}}) {
        TList &detail = AddList(QLatin1String(name), QStringLiteral("DataSource") + QLatin1String(name).mid(5), QLatin1String(display), QString());
        *query = detail.Query;
        *source = detail.Source;
        (*query)->updateOptions().keyFields = QStringLiteral("row_id");
        (*query)->setMasterSource(DataSourceCustomer);
        (*query)->setMasterFields(QStringLiteral("row_id"));
        (*query)->setDetailFields(QStringLiteral("customer_row_id"));
        // A ship-to or contact row always belongs to the customer shown.
        connect(*query, &Data::Dataset::afterInsert, this, [this, query = *query] {
            Data::Field *owner = query->findField(QStringLiteral("customer_row_id"));
            if (owner && owner->isNull() && QueryCustomer->isActive() && !QueryCustomer->isEmpty())
                owner->setValue(QueryCustomer->fieldByName(QStringLiteral("row_id"))->value());
        });
    }
    connect(QueryCustomer, &Data::Dataset::afterClose, this, &TDMCustomer::QueryCustomerAfterClose);
    connect(QueryCustomer, &Data::Dataset::afterInsert, this, &TDMCustomer::QueryCustomerAfterInsert);
    connect(QueryCustomer, &Data::Dataset::beforePost, this, &TDMCustomer::QueryCustomerBeforePost);
    connect(QueryCustomerShipping, &Data::Dataset::afterInsert, this, &TDMCustomer::QueryCustomerShippingAfterInsert);
    AddEventName(QStringLiteral("AddCustomer"), WM_ADD_CUSTOMER, CustomerList);
    AddEventName(QStringLiteral("UpdateCustomer"), WM_UPDATE_CUSTOMER, CustomerList);
    AddEventName(QStringLiteral("DeleteCustomer"), WM_DELETE_CUSTOMER, CustomerList);

    using LookupItems::Column;
    cxEditRepositoryCustomer = new Ui::EditRepository(this);
    cxEditRepositoryCustomer->setObjectName(QStringLiteral("cxEditRepositoryCustomer"));
    auto pickList = [this](const char *table, const char *field, Data::DataSource *&source, const char *item) {
        Data::MemTable *list = MakeMemoryList(this, QLatin1String(table), QString(), source,
                                              QStringLiteral("DataSource") + QLatin1String(table).mid(10));
        return std::pair{list, LookupItems::PickList(cxEditRepositoryCustomer, QLatin1String(item), source, QLatin1String(field))};
    };
    std::tie(FDMemTableCity, cxEditRepositoryCustomerLookupComboBoxCity) =
        pickList("FDMemTableCity", "city", DataSourceCity, "cxEditRepositoryCustomerLookupComboBoxCity");
    std::tie(FDMemTablePhoneDescription, cxEditRepositoryCustomerLookupComboBoxPhoneDescription) = pickList(
        "FDMemTablePhoneDescription", "phone_description", DataSourcePhoneDescription, "cxEditRepositoryCustomerLookupComboBoxPhoneDescription");
    std::tie(FDMemTableSalutation, cxEditRepositoryCustomerLookupComboBoxSalutation) =
        pickList("FDMemTableSalutation", "salutation", DataSourceSalutation, "cxEditRepositoryCustomerLookupComboBoxSalutation");
    std::tie(FDMemTableJobTitle, cxEditRepositoryCustomerLookupComboBoxJobTitle) =
        pickList("FDMemTableJobTitle", "job_title", DataSourceJobTitle, "cxEditRepositoryCustomerLookupComboBoxJobTitle");
    cxEditRepositoryCustomerLookupComboBoxCustomerID = LookupItems::Lookup(
        cxEditRepositoryCustomer, QStringLiteral("cxEditRepositoryCustomerLookupComboBoxCustomerID"), DataSourceCustomer,
        QStringLiteral("customer_id"), {Column(QStringLiteral("customer_id")), Column(QStringLiteral("name"))}, 0,
        Ui::EditRepositoryItem::ListStyle::Default);
    cxEditRepositoryCustomerCheckBoxEmailTicket =
        cxEditRepositoryCustomer->createItem(Ui::EditRepositoryItem::Kind::CheckBox, QStringLiteral("cxEditRepositoryCustomerCheckBoxEmailTicket"));
    cxEditRepositoryCustomerCheckBoxEmailTicket->valueChecked = QStringLiteral("1");
    cxEditRepositoryCustomerCheckBoxEmailTicket->valueUnchecked = QStringLiteral("0");

    ActionListCustomer = new Ui::ActionList(QStringLiteral("ActionListCustomer"), this);
    ActionSendEmail = ActionListCustomer->add(QStringLiteral("ActionSendEmail"), QStringLiteral("Email"));
    ActionViewLocationOnGoogleMaps = ActionListCustomer->add(QStringLiteral("ActionViewLocationOnGoogleMaps"), QStringLiteral("View Location"));
    Ui::ConnectShowingErrors(ActionSendEmail, this, &TDMCustomer::ActionSendEmailExecute);
    Ui::ConnectShowingErrors(ActionViewLocationOnGoogleMaps, this, &TDMCustomer::ActionViewLocationOnGoogleMapsExecute);

    RestoreSettings();
    UpdateSchema();
    PriceRule = DMDatabase ? new TVdPriceRule(DMDatabase->GetConnection(), this) : nullptr;
    EmailSettings = new TDMEmailSettings(nullptr);
}

TDMCustomer::~TDMCustomer()
{
    delete EmailSettings;
}

void TDMCustomer::UpdateSchema()
{
    if (!DMDatabase || !DMDatabase->SchemaUpdateEnabled)
        return;
    const QString customers = QualifiedTableName(QStringLiteral("vndrel30_customer"));
    const bool imperial = TAppSettings().GetMeasurementSystem() == 1;
    TLegacyTableMigration migration;
    migration.Table = QStringLiteral("customer");
    migration.OrderBy = QStringLiteral("customer_id");
    migration.AfterCopy = {
        QStringLiteral("UPDATE %1 SET ticket_unit = '%2'").arg(customers, imperial ? QStringLiteral("lb") : QStringLiteral("kg")),
        QStringLiteral("UPDATE %1 SET invoice_unit = '%2'").arg(customers, imperial ? QStringLiteral("IT") : QStringLiteral("MT")),
        QStringLiteral("UPDATE %1 SET name = customer_id WHERE name IS NULL").arg(customers),
        // The first company by its code: the one form that every engine reads alike.
        QStringLiteral("UPDATE %1 SET company_id = (SELECT MIN(company_id) FROM %2) WHERE company_id IS NULL")
            .arg(customers, QualifiedTableName(QStringLiteral("vndrel30_company_info"))),
        QStringLiteral("UPDATE %1 SET ticket_table = 'shipment_ticket' WHERE ticket_table IS NULL").arg(customers),
    };
    UpdateMigratingModuleSchema(moduleFolder, {migration}, {QStringLiteral("customer")});
    // The rules that customers name in pr_rule_name.
    TVdPriceRule::UpdateSchema();
}

void TDMCustomer::ShowNotice(const QString &text, int imageIndex)
{
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowChangeNotice(QString(), text, imageIndex);
}

Data::Field *TDMCustomer::customerField(const char *name) const
{
    return QueryCustomer->isActive() ? QueryCustomer->findField(QLatin1String(name)) : nullptr;
}

void TDMCustomer::ListAfterOpen(TList &list)
{
    if (list.Query == QueryCustomer) {
        AddressLabels::Apply(QueryCustomer);
        copyLabel(QueryCustomer, "province", QueryCustomer, "shipto_province");
        copyLabel(QueryCustomer, "postal_code", QueryCustomer, "shipto_postal_code");
    } else if (list.Query == QueryCustomerShipping) {
        copyLabel(QueryCustomer, "province", QueryCustomerShipping, "province");
        copyLabel(QueryCustomer, "postal_code", QueryCustomerShipping, "postal_code");
    }
    TDMReferenceTable::ListAfterOpen(list);
    if (list.Query != QueryCustomer)
        return;
    if (Data::Field *rule = customerField("pr_rule_name"))
        connect(rule, &Data::Field::changed, this, &TDMCustomer::PriceRuleNameChange);
    QueryCustomerShipping->open();
    QueryCustomerContact->open();
    QueryContactLookups->open();
    RefreshPickLists();
}

void TDMCustomer::QueryCustomerAfterClose()
{
    FDMemTableCity->close();
    QueryCustomerShipping->close();
    QueryCustomerContact->close();
    QueryContactLookups->close();
    FDMemTablePhoneDescription->close();
    FDMemTableSalutation->close();
    FDMemTableJobTitle->close();
}

void TDMCustomer::QueryCustomerAfterInsert()
{
    auto set = [this](const char *name, const QVariant &value) {
        if (Data::Field *field = customerField(name))
            field->setValue(value);
    };
    set("payment_terms", 0);
    set("print_ticket", 1);
    set("print_barcode", 0);
    set("print_daily_total", 1);
    set("print_contract_total", 1);
    set("auto_reset_daily_total", 1);
    set("print_cash_sale_details", 1);
    set("pdf_write", 1);
    set("pdf_open", 1);
    for (const auto &[column, value] : NewCustomerSettings())
        set(column.toLatin1().constData(), value);
}

QList<QPair<QString, QVariant>> TDMCustomer::NewCustomerSettings()
{
    QList<QPair<QString, QVariant>> values;
    const QString company = WeighOutOptions::DefaultCompanyID();
    if (!company.isEmpty())
        values.append({QStringLiteral("company_id"), company});
    values.append({QStringLiteral("ticket_table"), WeighOutOptions::DefaultTicketTable()});
    const TAppSettings settings;
    values.append({QStringLiteral("ticket_unit"), settings.GetDefaultWeightUnit()});
    values.append({QStringLiteral("invoice_unit"), settings.GetDefaultChargeUnit()});
    return values;
}

QList<TDMImportExport::DerivedColumn> TDMCustomer::ImportDerivedColumns()
{
    // The settings are read once for the whole file, not again for each of its rows.
    QList<TDMImportExport::DerivedColumn> columns;
    for (const auto &[column, value] : NewCustomerSettings())
        columns.append({column, QStringLiteral("customer_id"), [value](const QVariant &) { return value; }});
    return columns;
}

void TDMCustomer::PriceRuleNameChange()
{
    Data::Field *rule = customerField("pr_rule_name");
    if (!rule)
        return;
    // The rule is found by its name: the rule list's current row may be any other rule.
    const bool found = PriceRule && PriceRule->Locate(rule->asString());
    const QString type = found ? PriceRule->GetAdjustmentType() : QString();
    const double value = found ? PriceRule->GetAdjustmentValue() : 0.0;
    if (Data::Field *percent = customerField("pct_discount"))
        percent->setAsFloat(type == QLatin1String("Percent") ? value : 0.0);
    if (Data::Field *amount = customerField("unit_price_discount"))
        amount->setAsFloat(type == QLatin1String("Amount") ? value : 0.0);
}

void TDMCustomer::SplitInvoicePath(Data::Field *invoicePath, Data::Field *invoiceFileName)
{
    const QString text = invoiceFileName->asString();
    if (text.trimmed().isEmpty()) {
        invoicePath->setAsString(QString());
        return;
    }
    static const QRegularExpression invalid(QStringLiteral("[<>\"|?*\\x00-\\x1f]"));
    if (invalid.match(text).hasMatch()) {
        invoicePath->setAsString(QString());
        throw VdError(QStringLiteral("Invalid characters in path"));
    }
    const qsizetype slash = std::max(text.lastIndexOf(QLatin1Char('\\')), text.lastIndexOf(QLatin1Char('/')));
    if (slash < 0)
        return;
    invoicePath->setAsString(text.left(slash));
    invoiceFileName->setAsString(text.mid(slash + 1));
}

void TDMCustomer::QueryCustomerBeforePost()
{
    Data::Field *path = customerField("invoice_path");
    Data::Field *file = customerField("invoice_file_name");
    if (path && file)
        SplitInvoicePath(path, file);
}

void TDMCustomer::QueryCustomerShippingAfterInsert()
{
    if (!QueryCustomer->isActive())
        return;
    if (Data::Field *name = QueryCustomerShipping->findField(QStringLiteral("name")))
        name->setValue(QueryCustomer->fieldByName(QStringLiteral("name"))->value());
}

void TDMCustomer::ListAfterPost(TList &list)
{
    ApplyAndReadBackRow(list);
    if (list.Query == QueryCustomerShipping || list.Query == QueryCustomerContact)
        RefreshList(List(ContactLookupList));
}

void TDMCustomer::ListAfterDelete(TList &list)
{
    if (list.Query == QueryCustomer) {
        TDMReferenceTable::ListAfterDelete(list);
        return;
    }
    list.LastApplyResult = ApplyAndCommitUpdates(list.Query, 0);
    // A refused delete was told by the reconcile handler and is back as stored: not read again.
    if (list.LastApplyResult == 0 && !list.Query->updatesPending())
        RefreshList(list);
}

void TDMCustomer::ListAfterRefresh(TList &list)
{
    TDMReferenceTable::ListAfterRefresh(list);
    if (list.Query == QueryCustomerShipping || list.Query == QueryCustomerContact)
        RefreshList(List(ContactLookupList));
    else if (list.Query == QueryContactLookups)
        RefreshPickLists();
}

void TDMCustomer::RefreshPickLists()
{
    if (!QueryContactLookups->isActive())
        return;
    const QString name = QueryContactLookups->objectName();
    CopyLocalSelect(QueryContactLookups, QStringLiteral("SELECT DISTINCT city FROM\n%1\nWHERE length(city) > 0\nORDER BY city").arg(name),
                    FDMemTableCity);
    CopyLocalSelect(QueryContactLookups, QStringLiteral("SELECT DISTINCT job_title FROM\n%1\nWHERE length(job_title) > 0").arg(name),
                    FDMemTableJobTitle);
    FDMemTableJobTitle->fieldByName(QStringLiteral("job_title"))->setDisplayWidth(64);
    CopyLocalSelect(QueryContactLookups,
                    QStringLiteral("SELECT DISTINCT phone1_description AS phone_description FROM\n%1\nWHERE length(phone1_description) > 0\n"
                                   "UNION SELECT DISTINCT phone2_description AS phone_description FROM\n%1\n"
                                   "WHERE length(phone2_description) > 0")
                        .arg(name),
                    FDMemTablePhoneDescription);
    FDMemTablePhoneDescription->updateOptions().readOnly = false;
    for (const QString &standard : {QStringLiteral("Phone"), QStringLiteral("Fax")}) {
        if (!FDMemTablePhoneDescription->locate(QStringLiteral("phone_description"), standard))
            FDMemTablePhoneDescription->appendRecord({standard});
    }
    FDMemTablePhoneDescription->updateOptions().readOnly = true;
    CopyLocalSelect(QueryContactLookups, QStringLiteral("SELECT DISTINCT salutation FROM\n%1\nWHERE length(salutation) > 0").arg(name),
                    FDMemTableSalutation);
}

void TDMCustomer::ActionSendEmailExecute()
{
    if (Data::Field *email = customerField("contact_email"))
        QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + email->asString()));
}

void TDMCustomer::ActionViewLocationOnGoogleMapsExecute()
{
    Data::Field *latitude = customerField("location_latitude");
    Data::Field *longitude = customerField("location_longitude");
    if (latitude && longitude)
        Sys::OpenUrl(MapServicePlaceUrl(latitude->asFloat(), longitude->asFloat()), this, [](bool) {});
}
