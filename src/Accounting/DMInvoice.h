#pragma once

#include <QObject>
#include <QStringList>
#include <optional>

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Sql/SqlDialect.h"

#include <atomic>

namespace Data {
class Connection;
class DataSource;
class Query;
} // namespace Data

// The invoices of one ticket table (display name "Invoice Table"), as the invoice editor lists
// them. Invoices are made by posting; here an invoice is deleted, which un-posts its tickets, or
// changed, which renumbers the invoice and its tickets. Each change runs in one transaction and
// touches only the invoice rows of the listed ticket table. It runs beside the window over a
// session of its own: a ticket another computer holds keeps it waiting (up to the lock wait)
// while the window answers and a progress window offers Cancel; a cancelled, refused or failed
// change has written nothing and the row shows as before.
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

    static constexpr const char *InUseMessage =
        "Invoice %1 could not be %2: another computer is using its tickets (a ticket being changed, or a report that is still "
        "running). Nothing was changed. Try again once it is done.";
    static constexpr const char *SessionLostMessage =
        "The connection to the database was lost while invoice %1 was being %2. Nothing was changed: try again once the "
        "connection is back.";

    Data::Query *QueryInvoice;
    Data::DataSource *DataSourceInvoice;

public slots:
    void QueryInvoiceAfterOpen(Data::Dataset *dataset);
    void QueryInvoiceAfterPost(Data::Dataset *dataset);
    void QueryInvoiceAfterDelete(Data::Dataset *dataset);
    void ReconcileError(Data::Dataset *dataset, const Data::DbError &error, Data::UpdateKind kind, Data::ReconcileAction &action);

private:
    // One change the list asks for: its invoice's number before and after, its date, its table.
    struct Change {
        Data::UpdateKind Kind = Data::UpdateKind::Modify;
        int Number = 0;
        int OldNumber = 0;
        QVariant Date;
        QString TableName;
    };

    void Loaded();
    bool QueryInvoiceUpdateRecord(Data::Query &query, Data::UpdateKind kind);
    Change ChangeOfRecord(Data::UpdateKind kind) const;
    // Writes the change beside the window, then lets the list take it as written; a change that
    // was not written is told (unless the clerk cancelled it) and undone in the list. Whether
    // it was written.
    bool ApplyChange(Data::Dataset *dataset);
    static void Write(Data::Connection &connection, const Change &change, const std::atomic_bool &cancelled);
    static void RenumberInvoice(Data::Connection &connection, const Change &change);
    static void DeleteInvoice(Data::Connection &connection, const Change &change);
    QString ListedTableName() const;

    QStringList TableDisplayNames;
    std::optional<Change> FChange;
    // Set while the list takes a change written beside the window: its handler writes nothing.
    bool FWrittenBeside = false;
};
