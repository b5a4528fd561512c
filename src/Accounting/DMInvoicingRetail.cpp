#include "Accounting/DMInvoicingRetail.h"

#include <QAction>

#include "Database/DMDatabase.h"
#include "Database/Dbhelpers.h"
#include "Platform/Data/MemTable.h"
#include "Platform/Data/Params.h"
#include "Platform/Data/Query.h"

namespace {

const QString ModuleFolder = QStringLiteral("DMInvoicingRetail");

Data::Query *makeQuery(QObject *owner, const char *name, bool readOnly)
{
    auto *query = new Data::Query(owner);
    query->setObjectName(QLatin1String(name));
    if (DMDatabase)
        query->setConnection(DMDatabase->GetConnection());
    query->updateOptions().enableInsert = !readOnly;
    query->updateOptions().enableUpdate = !readOnly;
    query->updateOptions().enableDelete = !readOnly;
    return query;
}

} // namespace

TDMInvoicingRetail::TDMInvoicingRetail(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMInvoicingRetail"));
    QueryInvoiceMaterialRate = makeQuery(this, "QueryInvoiceMaterialRate", false);
    QueryInvoiceMaterialFee = makeQuery(this, "QueryInvoiceMaterialFee", true);
    QueryInvoiceDeliveryRate = makeQuery(this, "QueryInvoiceDeliveryRate", true);
    QueryInvoiceDeliveryFee = makeQuery(this, "QueryInvoiceDeliveryFee", true);
    QueryInvoiceTaxByWeight = makeQuery(this, "QueryInvoiceTaxByWeight", true);
    QueryInvoiceDeliveryTaxByWeight = makeQuery(this, "QueryInvoiceDeliveryTaxByWeight", true);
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
    for (Data::Query *query : FQueries) {
        if (Data::Macro *macro = query->findMacro(QStringLiteral("table_name")))
            macro->setAsIdentifier(tableName);
        if (Data::Macro *macro = query->findMacro(QStringLiteral("table_name_item")))
            macro->setAsIdentifier(tableName + QStringLiteral("_item"));
    }
}

void TDMInvoicingRetail::SetWhereClause(const QString &whereClause)
{
    FWhereClause = whereClause;
    for (Data::Query *query : FQueries)
        if (Data::Macro *macro = query->findMacro(QStringLiteral("where_clause")))
            macro->setAsRaw(whereClause);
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
    const Data::Param *invoice = params.find(QStringLiteral("invoice_number"));
    if (!invoice)
        return;
    const int number = invoice->asInteger();
    for (Data::Query *query : FQueries)
        query->paramByName(QStringLiteral("invoice_number")).setAsInteger(number);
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
