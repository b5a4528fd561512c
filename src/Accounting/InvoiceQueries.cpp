/*
 * Prepares and opens the queries behind the invoice line builders. A query comes from Make with
 * its connection and update options, then SetMacro and AssignInvoiceNumber complete its SQL, and
 * OpenBeside reads its rows, so the macros and the number have to be in place before it is opened.
 */
#include "Accounting/InvoiceQueries.h"

#include <QAction>

#include "Database/DMDatabase.h"
#include "Database/ListsReadBeside.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"
#include "Database/SideSessionWork.h"

namespace InvoiceQueries {

Data::Query *Make(QObject *owner, const char *name, bool readOnly)
{
    auto *query = new Data::Query(owner);
    query->setObjectName(QLatin1String(name));
    // When WorkConnection gives none, the query is returned all the same, with no connection set
    // here.
    if (Data::Connection *connection = WorkConnection())
        query->setConnection(connection);
    // The line files are the site's own: they may only read (the cached rows still write).
    query->setSelectOnly(true);
    query->updateOptions().enableInsert = !readOnly;
    query->updateOptions().enableUpdate = !readOnly;
    query->updateOptions().enableDelete = !readOnly;
    return query;
}

void SetMacro(const std::vector<Data::Query *> &queries, const QString &name, const QString &value, bool identifier)
{
    for (Data::Query *query : queries)
        if (Data::Macro *macro = query->findMacro(name))
            identifier ? macro->setAsIdentifier(value) : macro->setAsRaw(value);
}

void AssignInvoiceNumber(const std::vector<Data::Query *> &queries, Data::ParamList &params)
{
    const Data::Param *invoice = params.find(QStringLiteral("invoice_number"));
    // A caller without an invoice_number leaves the queries' own parameters untouched, and none of
    // them is asked for it.
    if (!invoice)
        return;
    const int number = invoice->asInteger();
    for (Data::Query *query : queries)
        query->paramByName(QStringLiteral("invoice_number")).setAsInteger(number);
}

void OpenBeside(Data::Query &query)
{
    OpenReadRowsBesideTheWindow(query, QStringLiteral("Reading the invoice..."));
}

} // namespace InvoiceQueries
