#include "Accounting/DMInvoice.h"

#include <QAction>
#include <QDir>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/RefusalText.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace {

const QString ModuleFolder = QStringLiteral("DMInvoice");
const QString Prefix = QStringLiteral("{IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}");

// The lines that switch the triggers off (first) and on again (second) around a deletion.
struct TriggerSwitch {
    QString off;
    QString on;
};

TriggerSwitch triggerSwitch(Data::Engine engine)
{
    switch (engine) {
    case Data::Engine::ASA: return {QStringLiteral("SET OPTION FIRE_TRIGGERS=OFF;"), QStringLiteral("SET OPTION FIRE_TRIGGERS=ON;")};
    case Data::Engine::MSSQL:
        return {QStringLiteral("DISABLE TRIGGER ALL ON ALL SERVER;"), QStringLiteral("ENABLE TRIGGER ALL ON ALL SERVER;")};
    default: return {};
    }
}

QString withoutSeparator(QString line)
{
    if (line.endsWith(QLatin1Char(';')))
        line.chop(1);
    return line;
}

} // namespace

TDMInvoice::TDMInvoice(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMInvoice"));
    QueryInvoice = new Data::Query(this);
    QueryInvoice->setObjectName(QStringLiteral("QueryInvoice"));
    QueryInvoice->setCachedUpdates(true);
    QueryInvoice->updateOptions().enableInsert = false;
    QueryInvoice->updateOptions().keyFields = QStringLiteral("row_id");
    // The list reads the invoice rows through a derived table that takes the date filter's clause.
    QueryInvoice->updateOptions().updateTableName = QStringLiteral("vndrel30_invoice");
    DataSourceInvoice = new Data::DataSource(QueryInvoice, this);
    DataSourceInvoice->setObjectName(QStringLiteral("DataSourceInvoice"));
    QueryInvoice->setUpdateRecordHandler(
        [this](Data::Query &query, Data::UpdateKind kind) { return QueryInvoiceUpdateRecord(query, kind); });
    connect(QueryInvoice, &Data::Dataset::afterOpen, this, &TDMInvoice::QueryInvoiceAfterOpen);
    connect(QueryInvoice, &Data::Dataset::afterPost, this, &TDMInvoice::QueryInvoiceAfterPost);
    connect(QueryInvoice, &Data::Dataset::afterDelete, this, &TDMInvoice::QueryInvoiceAfterDelete);
    connect(QueryInvoice, &Data::Dataset::reconcileError, this, &TDMInvoice::ReconcileError);
    Loaded();

    UpdateSchema();
    TableDisplayNames.append(QStringLiteral("Invoice Table"));
    QueryInvoice->setProperty("Tag", TableDisplayNames.constLast());
    LoadQuerySQL(ModuleFolder, QueryInvoice);
}

void TDMInvoice::UpdateSchema()
{
    // The list opens before anything was posted on a new database: the table is there then too.
    if (DMDatabase && DMDatabase->IsConnected() && !DMDatabase->TableExists(QStringLiteral("vndrel30_invoice")))
        DMDatabase->CreateTableIfMissing(ModuleFolder, QStringLiteral("vndrel30_invoice"));
    if (DMDatabase && DMDatabase->SchemaUpdateEnabled) {
        const QString folder = QDir(DMDatabase->GetSQLFolderName()).filePath(ModuleFolder);
        DMDatabase->RunAlterScripts(folder, ModuleFolder, QString());
        DMDatabase->RunTriggerScripts(folder, ModuleFolder, QString());
    }
}

TDMInvoice::~TDMInvoice()
{
    TableDisplayNames.clear();
}

void TDMInvoice::Loaded()
{
    if (DMDatabase)
        QueryInvoice->setConnection(DMDatabase->GetConnection());
    // The query file may only read.
    QueryInvoice->setSelectOnly(true);
}

QStringList TDMInvoice::DeleteScriptLines(Data::Engine engine)
{
    const TriggerSwitch triggers = triggerSwitch(engine);
    QStringList lines;
    if (!triggers.off.isEmpty())
        lines << triggers.off;
    lines << QStringLiteral("UPDATE %1\"&table_name\" SET \"invoice_number\" = NULL WHERE \"invoice_number\" = :invoice_number;").arg(Prefix)
          << QStringLiteral("DELETE FROM %1\"vndrel30_invoice\" WHERE \"invoice_number\" = :invoice_number AND \"table_name\" = :table_name;")
                 .arg(Prefix);
    if (!triggers.on.isEmpty())
        lines << triggers.on;
    return lines;
}

QString TDMInvoice::ListedTableName() const
{
    const Data::Macro *macro = QueryInvoice->findMacro(QStringLiteral("table_name"));
    return macro ? macro->value() : QString();
}

bool TDMInvoice::QueryInvoiceUpdateRecord(Data::Query &query, Data::UpdateKind kind)
{
    switch (kind) {
    case Data::UpdateKind::Modify: RenumberInvoice(query); return true;
    case Data::UpdateKind::Delete: DeleteInvoice(query); return true;
    default: return false;
    }
}

// Runs inside the apply's transaction: a failure of either statement rolls both back.
void TDMInvoice::RenumberInvoice(Data::Query &query)
{
    const int number = query.fieldByName(QStringLiteral("invoice_number"))->asInteger();
    const int oldNumber = query.fieldByName(QStringLiteral("invoice_number"))->oldValue().toInt();
    const QVariant date = query.fieldByName(QStringLiteral("invoice_date"))->value();
    const QString tableName = ListedTableName();
    Data::Query statement;
    statement.setConnection(query.connection());
    // Two invoices of one table never share a number: the change would merge them.
    if (number != oldNumber) {
        statement.setSql(QStringLiteral("SELECT COUNT(*) FROM %1\"vndrel30_invoice\" WHERE \"invoice_number\" = :invoice_number "
                                        "AND \"table_name\" = :table_name")
                             .arg(Prefix));
        statement.paramByName(QStringLiteral("invoice_number")).setAsInteger(number);
        statement.paramByName(QStringLiteral("table_name")).setAsString(tableName);
        statement.open();
        const bool taken = statement.fields().first()->asInteger() > 0;
        statement.close();
        if (taken)
            throw Data::DbError(QStringLiteral("Invoice %1 already exists.").arg(number));
    }
    statement.setSql(QStringLiteral("UPDATE %1\"&table_name\" SET \"invoice_number\" = :invoice_number WHERE \"invoice_number\" = "
                                    ":old_invoice_number")
                         .arg(Prefix));
    statement.macroByName(QStringLiteral("table_name")).setAsIdentifier(tableName);
    statement.paramByName(QStringLiteral("invoice_number")).setAsInteger(number);
    statement.paramByName(QStringLiteral("old_invoice_number")).setAsInteger(oldNumber);
    statement.execute();

    statement.setSql(QStringLiteral("UPDATE %1\"vndrel30_invoice\" SET \"invoice_number\" = :invoice_number, \"invoice_date\" = "
                                    ":invoice_date WHERE \"invoice_number\" = :old_invoice_number AND \"table_name\" = :table_name")
                         .arg(Prefix));
    statement.paramByName(QStringLiteral("invoice_number")).setAsInteger(number);
    statement.paramByName(QStringLiteral("invoice_date")).setValue(date);
    statement.paramByName(QStringLiteral("old_invoice_number")).setAsInteger(oldNumber);
    statement.paramByName(QStringLiteral("table_name")).setAsString(tableName);
    statement.execute();
}

// Runs inside the apply's transaction; the triggers are switched on again whatever happens.
void TDMInvoice::DeleteInvoice(Data::Query &query)
{
    Data::Connection *connection = query.connection();
    const int number = query.fieldByName(QStringLiteral("invoice_number"))->oldValue().toInt();
    const QString tableName = ListedTableName();
    const TriggerSwitch triggers = triggerSwitch(connection->rdbmsKind());
    Data::Query statement;
    statement.setConnection(connection);
    auto run = [&](const QString &line) {
        statement.setSql(withoutSeparator(line));
        if (Data::Macro *macro = statement.findMacro(QStringLiteral("table_name")))
            macro->setAsIdentifier(tableName);
        if (Data::Param *param = statement.findParam(QStringLiteral("invoice_number")))
            param->setAsInteger(number);
        if (Data::Param *param = statement.findParam(QStringLiteral("table_name")))
            param->setAsString(tableName);
        statement.execute();
    };
    const QStringList lines = DeleteScriptLines(connection->rdbmsKind());
    try {
        for (const QString &line : lines)
            run(line);
    } catch (const Data::DbError &) {
        if (!triggers.on.isEmpty()) {
            try {
                run(triggers.on);
            } catch (const Data::DbError &) {
                // The first error is the one to tell; the rollback ends the session's change.
            }
        }
        throw;
    }
}

void TDMInvoice::QueryInvoiceAfterOpen(Data::Dataset *dataset)
{
    LoadFieldLabels(dataset, ModuleFolder);
    LoadFieldSettings(dataset, ModuleFolder);
}

void TDMInvoice::QueryInvoiceAfterPost(Data::Dataset *dataset)
{
    ApplyAndCommitUpdates(dataset, 0);
    if (!dataset->updatesPending())
        dataset->refreshRecord();
}

void TDMInvoice::QueryInvoiceAfterDelete(Data::Dataset *dataset)
{
    ApplyAndCommitUpdates(dataset, 0);
    if (!dataset->updatesPending())
        dataset->refresh();
}

void TDMInvoice::ReconcileError(Data::Dataset *dataset, const Data::DbError &error, Data::UpdateKind, Data::ReconcileAction &action)
{
    Ui::MessageDlg(Data::RefusalText(dataset, error), Ui::MsgDlgType::Error, Ui::mbOK);
    action = Data::ReconcileAction::Cancel;
}
