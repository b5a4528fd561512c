#pragma once

#include <QObject>
#include <QStringList>

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Sql/SqlDialect.h"

namespace Data {
class DataSource;
class Query;
} // namespace Data

// The invoices of one ticket table (display name "Invoice Table"), as the invoice editor lists
// them. Invoices are made by posting; here an invoice is deleted, which un-posts its tickets, or
// changed, which renumbers the invoice and its tickets. Each change runs in one transaction on
// the shared connection and touches only the invoice rows of the listed ticket table.
class TDMInvoice : public QObject {
    Q_OBJECT
public:
    explicit TDMInvoice(QObject *owner = nullptr);
    ~TDMInvoice() override;

    // The statements that delete an invoice, in order, on an engine; the first and the last
    // switch the triggers off and on again where the engine needs it.
    static QStringList DeleteScriptLines(Data::Engine engine);
    // Makes the invoice tables of the connected database current: at the first connect, so that
    // the invoice designer and the posting find them before the Invoices tile was ever opened.
    static void UpdateSchema();

    Data::Query *QueryInvoice;
    Data::DataSource *DataSourceInvoice;

public slots:
    void QueryInvoiceAfterOpen(Data::Dataset *dataset);
    void QueryInvoiceAfterPost(Data::Dataset *dataset);
    void QueryInvoiceAfterDelete(Data::Dataset *dataset);
    void ReconcileError(Data::Dataset *dataset, const Data::DbError &error, Data::UpdateKind kind, Data::ReconcileAction &action);

private:
    void Loaded();
    bool QueryInvoiceUpdateRecord(Data::Query &query, Data::UpdateKind kind);
    void RenumberInvoice(Data::Query &query);
    void DeleteInvoice(Data::Query &query);
    QString ListedTableName() const;

    QStringList TableDisplayNames;
};
