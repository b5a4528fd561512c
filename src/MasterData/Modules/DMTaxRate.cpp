#include "MasterData/Modules/DMTaxRate.h"

#include <QLocale>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Fdhelpers.h"
#include "MasterData/Modules/Support/LegacyTableMigration.h"
#include "MasterData/Modules/Support/LocalListCopy.h"
#include "MasterData/Modules/Support/LookupItems.h"
#include "MasterData/Modules/Support/MasterDataMessages.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"

using namespace MasterDataMessages;

namespace {
const QString moduleFolder = QStringLiteral("DMTaxRate");
}

TDMTaxRate::TDMTaxRate(QObject *owner)
    : TDMReferenceTable(owner, QStringLiteral("TDMTaxRate"), moduleFolder, TEventAlerterRoute::SharedPerClass)
{
    TList &list = AddList(QStringLiteral("QueryTaxRate"), QStringLiteral("DataSourceTaxRate"), QStringLiteral("Tax Rate Table"),
                          QStringLiteral("A Tax Rate"));
    QueryTaxRate = list.Query;
    DataSourceTaxRate = list.Source;
    QueryTaxRate->setIndexFieldNames(QStringLiteral("tax_id"));
    QueryTaxRate->updateOptions().keyFields = QStringLiteral("row_id");
    connect(QueryTaxRate, &Data::Dataset::afterInsert, this, &TDMTaxRate::QueryTaxRateAfterInsert);
    AddEventName(QStringLiteral("AddTaxRate"), WM_ADD_TAX_RATE, 0);
    AddEventName(QStringLiteral("UpdateTaxRate"), WM_UPDATE_TAX_RATE, 0);
    AddEventName(QStringLiteral("DeleteTaxRate"), WM_DELETE_TAX_RATE, 0);

    FDMemTableTaxType =
        MakeMemoryList(this, QStringLiteral("FDMemTableTaxType"), QString(), DataSourceTaxType, QStringLiteral("DataSourceTaxType"));
    FDMemTableTaxType->addFieldDef(QStringLiteral("ID"), Data::FieldType::Integer);
    FDMemTableTaxType->addFieldDef(QStringLiteral("Description"), Data::FieldType::String, 40);
    cxEditRepositoryTaxRate = new Ui::EditRepository(this);
    cxEditRepositoryTaxRate->setObjectName(QStringLiteral("cxEditRepositoryTaxRate"));
    cxEditRepositoryTaxRateLookupComboBoxTaxType = LookupItems::Lookup(
        cxEditRepositoryTaxRate, QStringLiteral("cxEditRepositoryTaxRateLookupComboBoxTaxType"), DataSourceTaxType, QStringLiteral("ID"),
        {LookupItems::Column(QStringLiteral("Description"), 0, false)}, 0, Ui::EditRepositoryItem::ListStyle::Fixed);
    cxEditRepositoryTaxRateLookupComboBoxTaxType->gridLines = false;
    cxEditRepositoryTaxRateCheckComboBoxTaxRate = cxEditRepositoryTaxRate->createItem(
        Ui::EditRepositoryItem::Kind::CheckComboBox, QStringLiteral("cxEditRepositoryTaxRateCheckComboBoxTaxRate"));
    cxEditRepositoryTaxRateCheckComboBoxTaxRate->immediatePost = true;
    RestoreSettings();
    UpdateSchema();
}

void TDMTaxRate::UpdateSchema()
{
    if (!DMDatabase || !DMDatabase->SchemaUpdateEnabled)
        return;
    QList<TLegacyTableMigration> migrations;
    // Only SQL Anywhere databases of the previous version kept a tax_rate table of their own.
    if (DMDatabase->GetConnection()->rdbmsKind() == Data::Engine::ASA) {
        TLegacyTableMigration migration;
        migration.Table = QStringLiteral("tax_rate");
        migration.OrderBy = QStringLiteral("tax_id");
        migration.Notice = QStringLiteral("Migrating the Tax Rate Table");
        migrations << migration;
    }
    UpdateMigratingModuleSchema(moduleFolder, migrations, {QStringLiteral("tax_rate")});
}

void TDMTaxRate::AfterConstruction()
{
    TDMReferenceTable::AfterConstruction();
    FDMemTableTaxType->open();
    const char *const types[] = {"Invoice Amount", "Net Weight", "Fee", "Surcharge (Delivery)", "Surcharge (Material)"};
    for (int id = 0; id < 5; ++id)
        AppendRecordValues(FDMemTableTaxType, QString::asprintf("%i", id), QLatin1String(types[id]));
    FDMemTableTaxType->first();
}

QString TDMTaxRate::Caption(const QString &taxId, double rate, int taxType)
{
    // The general number format: up to 15 significant digits with the locale's decimal separator.
    auto general = [](double value) {
        return QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLocale().decimalPoint());
    };
    return taxType == 1 ? taxId + QStringLiteral(" (") + general(rate) + QLatin1Char(')')
                        : taxId + QStringLiteral(" (") + general(rate * 100.0) + QStringLiteral("%)");
}

void TDMTaxRate::ListAfterOpen(TList &list)
{
    TDMReferenceTable::ListAfterOpen(list);
    TaxRateList.clear();
    QList<Ui::EditRepositoryItem::CheckItem> items;
    if (!QueryTaxRate->isEmpty()) {
        const Data::ControlsDisabled quiet(QueryTaxRate);
        for (; !QueryTaxRate->eof(); QueryTaxRate->next()) {
            auto taxRate = std::make_unique<TVdTaxRate>();
            taxRate->SetTaxID(QueryTaxRate->fieldByName(QStringLiteral("tax_id"))->asString());
            taxRate->Description = QueryTaxRate->fieldByName(QStringLiteral("description"))->asString();
            taxRate->Rate = QueryTaxRate->fieldByName(QStringLiteral("rate"))->asFloat();
            taxRate->Tag = QueryTaxRate->fieldByName(QStringLiteral("tag"))->asInteger();
            taxRate->TaxType = QueryTaxRate->fieldByName(QStringLiteral("type"))->asInteger();
            taxRate->Caption = Caption(taxRate->TaxID(), taxRate->Rate, taxRate->TaxType);
            items.append({taxRate->TaxID(), 0});
            TaxRateList.push_back({taxRate->TaxID(), std::move(taxRate)});
        }
        QueryTaxRate->first();
    }
    cxEditRepositoryTaxRateCheckComboBoxTaxRate->checkItems = items;
}

void TDMTaxRate::QueryTaxRateAfterInsert()
{
    QueryTaxRate->fieldByName(QStringLiteral("rate"))->setAsFloat(0.0);
    QueryTaxRate->fieldByName(QStringLiteral("tag"))->setAsInteger(0);
    QueryTaxRate->fieldByName(QStringLiteral("type"))->setAsInteger(0);
}
