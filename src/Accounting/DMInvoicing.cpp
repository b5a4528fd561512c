/*
 * Holds what a build of invoice lines works on: six queries that share one table name, condition
 * and invoice number, a local SQLite connection, and the memory tables the build fills. A caller
 * sets the macros and parameters first, then calls BuildInvoiceLineItems, which copies the query
 * rows into the line-item table behind DataSourceInvoiceLineItem. That table stays until the next
 * build, ClearInvoiceLineItems or the destructor, and the view action shows it.
 */
#include "Accounting/DMInvoicing.h"

#include <QAction>

#include "Accounting/InvoiceQueries.h"
#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/RowsReadAlong.h"
#include "Grids/DatasetGridView.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"

namespace {

const QString ModuleFolder = QStringLiteral("DMInvoicing");
const QString PricingViewSuffix = QStringLiteral("_view_pricing_invoice");

} // namespace

TDMInvoicing::TDMInvoicing(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMInvoicing"));
    QueryInvoiceMaterialRate = InvoiceQueries::Make(this, "QueryInvoiceMaterialRate", false);
    QueryInvoiceMaterialFee = InvoiceQueries::Make(this, "QueryInvoiceMaterialFee", false);
    QueryInvoiceDeliveryRate = InvoiceQueries::Make(this, "QueryInvoiceDeliveryRate", false);
    QueryInvoiceDeliveryFee = InvoiceQueries::Make(this, "QueryInvoiceDeliveryFee", false);
    QueryInvoiceMaterialTaxByWeight = InvoiceQueries::Make(this, "QueryInvoiceMaterialTaxByWeight", true);
    QueryInvoiceDeliveryTaxByWeight = InvoiceQueries::Make(this, "QueryInvoiceDeliveryTaxByWeight", true);
    DataSourceInvoiceLineItem = new Data::DataSource(this);
    DataSourceInvoiceLineItem->setObjectName(QStringLiteral("DataSourceInvoiceLineItem"));
    // Stays closed here: a build opens it when a surcharge adds lines of its own, and closes it at
    // its end.
    FDConnectionLocalSQL = new Data::Connection(this);
    FDConnectionLocalSQL->setObjectName(QStringLiteral("FDConnectionLocalSQL"));
    FDConnectionLocalSQL->setDriverName(QStringLiteral("SQLite"));
    FDConnectionLocalSQL->setLoginPrompt(false);

    ActionViewInvoiceLineItem = new QAction(QStringLiteral("View Invoice Line Items..."), this);
    ActionViewInvoiceLineItem->setObjectName(QStringLiteral("ActionViewInvoiceLineItem"));
    ActionViewInvoiceLineItem->setToolTip(QStringLiteral("View Invoice Line Items..."));
    ActionViewInvoiceLineItem->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V));
    connect(ActionViewInvoiceLineItem, &QAction::triggered, this, &TDMInvoicing::ActionViewInvoiceLineItemExecute);

    // Every assignment walks the queries in the module's component order.
    FQueries = {QueryInvoiceDeliveryFee, QueryInvoiceDeliveryRate, QueryInvoiceMaterialFee,
                QueryInvoiceMaterialTaxByWeight, QueryInvoiceMaterialRate, QueryInvoiceDeliveryTaxByWeight};
    for (Data::Query *query : FQueries)
        LoadQuerySQL(ModuleFolder, query);
}

TDMInvoicing::~TDMInvoicing()
{
    // The memory tables are made without a parent, so QObject does not free them with this object.
    // Before the first build they are null, which delete accepts.
    delete FFDMemTableInvoiceLineItem;
    delete FDMemTableMaterialRate;
    delete FDMemTableDeliveryRate;
}

void TDMInvoicing::SetTableName(const QString &tableName)
{
    FTableName = tableName;
    // Both name a table: the macros take only an identifier, so no other text reaches the SQL.
    InvoiceQueries::SetMacro(FQueries, QStringLiteral("table_name"), tableName, true);
    // The pricing view's name follows from the table's: "tickets" gives
    // "tickets_view_pricing_invoice".
    InvoiceQueries::SetMacro(FQueries, QStringLiteral("view_pricing_invoice"), tableName + PricingViewSuffix, true);
}

void TDMInvoicing::SetWhereClause(const QString &whereClause)
{
    FWhereClause = whereClause;
    // A condition is more than one name, so the identifier rule of SetTableName is not asked for
    // here.
    InvoiceQueries::SetMacro(FQueries, QStringLiteral("where_clause"), whereClause, false);
}

void TDMInvoicing::AssignMacros(Data::MacroList &macros)
{
    // A macro the caller lacks leaves the earlier value standing. Going through the setter keeps
    // the pricing view in step with the table.
    if (const Data::Macro *macro = macros.find(QStringLiteral("table_name")))
        SetTableName(macro->value());
    if (const Data::Macro *macro = macros.find(QStringLiteral("where_clause")))
        SetWhereClause(macro->value());
}

void TDMInvoicing::AssignParams(Data::ParamList &params)
{
    InvoiceQueries::AssignInvoiceNumber(FQueries, params);
}

void TDMInvoicing::CloseQueries()
{
    for (Data::Query *query : FQueries)
        query->close();
}

void TDMInvoicing::ClearInvoiceLineItems()
{
    // Detached before the delete, so the data source does not point at a freed table.
    DataSourceInvoiceLineItem->setDataSet(nullptr);
    delete FFDMemTableInvoiceLineItem;
    FFDMemTableInvoiceLineItem = nullptr;
}

// Quotes text for macros that are set raw, such as a tax's description: O'Neil becomes 'O''Neil'.
// Without a connection only the quotes are doubled.
QString TDMInvoicing::SqlStringLiteral(const QString &text) const
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    // MySQL reads a backslash in a literal as an escape; doubled it stands for itself.
    const Data::Connection *connection = QueryInvoiceMaterialTaxByWeight->connection();
    if (connection && connection->rdbmsKind() == Data::Engine::MySQL)
        quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

void TDMInvoicing::ActionViewInvoiceLineItemExecute()
{
    // Nothing to show before the first build.
    Data::MemTable *lines = FFDMemTableInvoiceLineItem;
    if (!lines)
        return;
    lines->updateOptions().readOnly = true;
    // The destructor makes the table editable again however the function is left, also by an
    // exception.
    struct Writable {
        Data::MemTable *lines;
        ~Writable() { lines->updateOptions().readOnly = false; }
    } writable{lines};
    // The first argument combines class and table name, as in
    // "TDMInvoicing::FFDMemTableInvoiceLineItem".
    ShowDatasetGridWindow(QStringLiteral("%1::%2").arg(QLatin1String(metaObject()->className()), lines->objectName()),
                          DataSourceInvoiceLineItem, lines->objectName());
}
