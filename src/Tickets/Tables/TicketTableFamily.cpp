#include "Tickets/Tables/TicketTableFamily.h"

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QSet>
#include <QSqlDatabase>

#include "Database/DMDatabase.h"
#include "Database/Log/DMLog.h"
#include "Database/Schema/SchemaCatalog.h"
#include "Database/Schema/TableFamily.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Sys/Program/VdError.h"

namespace TicketTableFamily {

const QString ModuleFolderName = QStringLiteral("DMTickets");
const QString RetailTriggerFolderName = QStringLiteral("DMTicketsRetail");
const QString CashSaleTableName = QStringLiteral("vndrel30_ticket_cash_sale");
const QString WeighedInTableName = QStringLiteral("vndrel30_weighed_in");
const QString WeighedInModuleFolderName = QStringLiteral("DMWeighedIn");
const QString ChangeTableName = QStringLiteral("vndrel30_ticket_change");

namespace {

struct Member {
    const char *suffix; // empty: the ticket table itself
    const char *createScript;
    const char *alterPrefix;
};

// The companions in the order they are made; the deleted tables share their originals' scripts.
const Member companions[] = {
    {"_deleted", "ticket_Create.sql", "ticket_table"},
    {"_item", "ticket_item_Create.sql", "ticket_item"},
    {"_image_driver_signature", "ticket_image_driver_signature_Create.sql", "ticket_image_driver_signature"},
    {"_payment", "ticket_payment_Create.sql", "ticket_payment"},
    {"_attachment", "ticket_attachment_Create.sql", "ticket_attachment"},
    {"_container", "ticket_container_Create.sql", "ticket_container"},
    {"_deleted_attachment", "ticket_attachment_Create.sql", "ticket_attachment"},
    {"_deleted_container", "ticket_container_Create.sql", "ticket_container"},
};

// The companions only a retail family has.
const Member retailCompanions[] = {
    {"_item_attachment", "ticket_attachment_Create.sql", "ticket_attachment"},
    {"_item_container", "ticket_container_Create.sql", "ticket_container"},
};

// The tables the pass makes for the list: each usable table's family and the tables beside them.
QStringList tablesOfThePass(Data::Dataset *ticketTables)
{
    QStringList names{CashSaleTableName, WeighedInTableName, ChangeTableName, QStringLiteral("vndrel30_contract"),
                      QStringLiteral("vndrel30_contract_item")};
    Data::Field *tableName = ticketTables->fieldByName(QStringLiteral("table_name"));
    for (ticketTables->first(); !ticketTables->eof(); ticketTables->next()) {
        const QString table = tableName->asString();
        if (!TableFamily::IsValidTableName(table))
            continue;
        names << table;
        for (const Member &member : companions)
            names << table + QLatin1String(member.suffix);
    }
    ticketTables->first();
    return names;
}

QString moduleFolder()
{
    return QDir(DMDatabase->GetSQLFolderName()).filePath(ModuleFolderName);
}

void createAndUpgrade(const QString &folder, const QString &tableName, const Member &member)
{
    DMDatabase->CreateTableFromTemplate(ModuleFolderName, QString::fromLatin1(member.createScript), tableName);
    DMDatabase->RunAlterScripts(folder, tableName, QString::fromLatin1(member.alterPrefix));
}

bool schemaUpdateOn()
{
    return DMDatabase && DMDatabase->SchemaUpdateEnabled;
}

QString databaseKey()
{
    const Data::Connection *connection = DMDatabase ? DMDatabase->GetConnection() : nullptr;
    if (!connection)
        return QString();
    const QSqlDatabase db = connection->database();
    return QStringList{connection->driverName(), db.hostName(), QString::number(db.port()), db.databaseName()}.join(QLatin1Char('|'));
}

} // namespace

void CheckTableName(const QString &tableName)
{
    if (!TableFamily::IsValidTableName(tableName))
        throw VdError(QStringLiteral("\"%1\" is not a valid ticket table name: it must begin with a letter, followed by up to "
                                     "39 letters, digits or underscores.")
                          .arg(tableName));
}

bool IsUsableRegisteredName(const QString &tableName)
{
    if (TableFamily::IsValidTableName(tableName))
        return true;
    // Told once per database while the program runs: the pass runs at every opening of a screen.
    static QSet<QString> told;
    const QString key = databaseKey() + QLatin1Char('|') + tableName;
    if (told.contains(key))
        return false;
    told.insert(key);
    const QString text = QStringLiteral("The ticket table \"%1\" is skipped: its name in the ticket table register is not a valid "
                                        "ticket table name (a letter followed by up to 39 letters, digits or underscores).")
                             .arg(tableName);
    try {
        // A log line holds 128 characters a part: the table in one, the reason in the next.
        if (DMLog)
            DMLog->Add(QStringLiteral("Tickets"), QStringLiteral("Schema"), QStringLiteral("Ticket table register"),
                       QStringLiteral("The ticket table \"%1\" is skipped.").arg(tableName), QStringLiteral("Its name is not a valid ticket table name."));
    } catch (const std::exception &) {
        // The log is a help; the operator is told all the same.
    }
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowAlert(QStringLiteral("Ticket Tables"), text, TDMAlertWindowHelpers::ImageWarning, false);
    return false;
}

void UpdateFamily(const QString &tableName, Family family)
{
    if (!schemaUpdateOn())
        return;
    CheckTableName(tableName);
    const QString folder = moduleFolder();
    if (family == Family::Retail) {
        // The retail triggers sit on the item lines and read the sale's date from the ticket
        // table: both are there before them.
        DMDatabase->CreateTableFromTemplate(ModuleFolderName, QStringLiteral("ticket_Create.sql"), tableName);
        DMDatabase->CreateTableFromTemplate(ModuleFolderName, QStringLiteral("ticket_item_Create.sql"), tableName + QStringLiteral("_item"));
        DMDatabase->RunTriggerScripts(QDir(DMDatabase->GetSQLFolderName()).filePath(RetailTriggerFolderName), tableName, QString());
    }
    createAndUpgrade(folder, tableName, Member{"", "ticket_Create.sql", "ticket_table"});
    DMDatabase->RunFunctionScripts(folder, tableName, QString());
    DMDatabase->RunProcedureScripts(folder, tableName, QString());
    // The ticket triggers count each complete ticket on its order item: a database that holds
    // tickets and no orders yet gets the (empty) order item table, or no ticket could be stored;
    // and the (empty) order table, which the printed agricultural ticket reads its order from.
    DMDatabase->CreateTableIfMissing(QStringLiteral("DMOrder"), QStringLiteral("vndrel30_contract_item"));
    DMDatabase->CreateTableIfMissing(QStringLiteral("DMOrder"), QStringLiteral("vndrel30_contract"));
    EnsureChangeTable();
    DMDatabase->RunTriggerScripts(folder, tableName, QString());
    DMDatabase->RunViewScripts(folder, tableName, QString());
    for (const Member &member : companions)
        createAndUpgrade(folder, tableName + QLatin1String(member.suffix), member);
    if (family == Family::Retail)
        for (const Member &member : retailCompanions)
            createAndUpgrade(folder, tableName + QLatin1String(member.suffix), member);
}

void Update(Data::Dataset *ticketTables, Family family)
{
    if (!schemaUpdateOn())
        return;
    const QString folder = moduleFolder();
    if (!DMDatabase->TableExists(CashSaleTableName))
        DMDatabase->CreateTableIfMissing(ModuleFolderName, CashSaleTableName);
    DMDatabase->RunAlterScripts(folder, CashSaleTableName, CashSaleTableName);
    if (ticketTables && ticketTables->isActive()) {
        Data::Field *tableName = ticketTables->fieldByName(QStringLiteral("table_name"));
        for (ticketTables->first(); !ticketTables->eof(); ticketTables->next())
            if (IsUsableRegisteredName(tableName->asString()))
                UpdateFamily(tableName->asString(), family);
        ticketTables->first();
    }
    EnsureWeighedInTable();
}

void EnsureTables(Data::Dataset *ticketTables)
{
    if (!schemaUpdateOn() || !ticketTables || !ticketTables->isActive())
        return;
    if (ConnectionHasTables(DMDatabase->GetConnection(), tablesOfThePass(ticketTables)))
        return;
    Update(ticketTables);
}

void EnsureChangeTable()
{
    if (!DMDatabase->TableExists(ChangeTableName))
        DMDatabase->CreateTableIfMissing(ModuleFolderName, ChangeTableName);
}

void EnsureWeighedInTable()
{
    // The weighed-in list is the agricultural screen's, but the printed ticket reads it too:
    // a new database gets the table here, so that the first ticket printed finds it.
    if (!DMDatabase->TableExists(WeighedInTableName))
        DMDatabase->CreateTableIfMissing(WeighedInModuleFolderName, WeighedInTableName);
    DMDatabase->RunAlterScripts(moduleFolder(), WeighedInTableName, WeighedInTableName);
}

QString SignatureTableName(const QString &tableName)
{
    static const QString deleted = QStringLiteral("_deleted");
    const QString family = tableName.endsWith(deleted, Qt::CaseInsensitive) ? tableName.chopped(deleted.size()) : tableName;
    return family + QStringLiteral("_image_driver_signature");
}

QString Caption(const QString &tableName, const QString &description)
{
    // A description that is the name itself (filled in so by an older version or an import) is
    // none the site gave.
    const QString given = description.trimmed();
    if (!given.isEmpty() && given.compare(tableName, Qt::CaseInsensitive) != 0)
        return given;
    QStringList words = tableName.split(QLatin1Char('_'), Qt::SkipEmptyParts);
    for (QString &word : words)
        word[0] = word.at(0).toUpper();
    return words.join(QLatin1Char(' '));
}

void AddTablesTo(QComboBox *combo, Data::Dataset *ticketTables)
{
    if (!combo || !ticketTables || !ticketTables->isActive())
        return;
    const Data::Field *name = ticketTables->findField(QStringLiteral("table_name"));
    const Data::Field *description = ticketTables->findField(QStringLiteral("description"));
    for (int row = 0; name && row < ticketTables->recordCount(); ++row) {
        const QString table = ticketTables->valueAt(row, name).toString();
        combo->addItem(Caption(table, description ? ticketTables->valueAt(row, description).toString() : QString()), table);
    }
}

} // namespace TicketTableFamily
