#include "Accounting/DMInvoicingRetail.h"

#include <QAction>

#include "Accounting/InvoiceQueries.h"
#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Platform/Data/MemTable.h"
#include "Platform/Data/Params.h"
#include "Platform/Data/Query.h"

namespace {

const QString ModuleFolder = QStringLiteral("DMInvoicingRetail");

} // namespace

TDMInvoicingRetail::TDMInvoicingRetail(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMInvoicingRetail"));
    QueryInvoiceMaterialRate = InvoiceQueries::Make(this, "QueryInvoiceMaterialRate", false);
    QueryInvoiceMaterialFee = InvoiceQueries::Make(this, "QueryInvoiceMaterialFee", true);
    QueryInvoiceDeliveryRate = InvoiceQueries::Make(this, "QueryInvoiceDeliveryRate", true);
    QueryInvoiceDeliveryFee = InvoiceQueries::Make(this, "QueryInvoiceDeliveryFee", true);
    QueryInvoiceTaxByWeight = InvoiceQueries::Make(this, "QueryInvoiceTaxByWeight", true);
    QueryInvoiceDeliveryTaxByWeight = InvoiceQueries::Make(this, "QueryInvoiceDeliveryTaxByWeight", true);
    FDMemTableInvoiceLineItems = new Data::MemTable(this);
    FDMemTableInvoiceLineItems->setObjectName(QStringLiteral("FDMemTableInvoiceLineItems"));
    FDMemTableInvoiceLineItems->updateOptions().checkRequired = false;

    FQueries = {QueryInvoiceDeliveryFee, QueryInvoiceDeliveryRate, QueryInvoiceMaterialFee,
                QueryInvoiceTaxByWeight, QueryInvoiceMaterialRate, QueryInvoiceDeliveryTaxByWeight};
    for (Data::Query *query : FQueries)
        LoadQuerySQL(ModuleFolder, query);
}

TDMInvoicingRetail::~TDMInvoicingRetail() = default;

void TDMInvoicingRetail::SetTableName(const QString &tableName)
{
    FTableName = tableName;
    InvoiceQueries::SetMacro(FQueries, QStringLiteral("table_name"), tableName, true);
    InvoiceQueries::SetMacro(FQueries, QStringLiteral("table_name_item"), tableName + QStringLiteral("_item"), true);
}

void TDMInvoicingRetail::SetWhereClause(const QString &whereClause)
{
    FWhereClause = whereClause;
    InvoiceQueries::SetMacro(FQueries, QStringLiteral("where_clause"), whereClause, false);
}

void TDMInvoicingRetail::AssignMacros(Data::MacroList &macros)
{
    if (const Data::Macro *macro = macros.find(QStringLiteral("table_name")))
        SetTableName(macro->value());
    if (const Data::Macro *macro = macros.find(QStringLiteral("where_clause")))
        SetWhereClause(macro->value());
}

void TDMInvoicingRetail::AssignParams(Data::ParamList &params)
{
    InvoiceQueries::AssignInvoiceNumber(FQueries, params);
}

void TDMInvoicingRetail::BuildInvoiceLineItems()
{
    QueryInvoiceMaterialRate->close();
    QueryInvoiceMaterialRate->open();
    struct Close {
        Data::Query *query;
        ~Close() { query->close(); }
    } close{QueryInvoiceMaterialRate};
    FDMemTableInvoiceLineItems->copyDataSet(QueryInvoiceMaterialRate,
                                            Data::MemTable::CopyOptions(Data::MemTable::CopyStructure | Data::MemTable::CopyData |
                                                                        Data::MemTable::CopyCalcFields | Data::MemTable::CopyRestart));
}
