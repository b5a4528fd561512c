// Construction's schema pass: every registered ticket table with its companions, the cash-sale
// table, the scratch pad and the weighed-in attachment table, each created when missing and
// brought up to date by its alter scripts.
#include <QDateTime>
#include <QDir>

#include "Database/DMDatabase.h"
#include "Database/Schema/SchemaRegister.h"
#include "Database/Schema/SchemaRunner.h"
#include "Platform/Data/Query.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Tickets/PrintModules/DMTicketsPrintPrivate.h"
#include "Tickets/Tables/TicketTableFamily.h"

using namespace TicketsPrint;

namespace {

struct Companion {
    const char *suffix;
    const char *createScript;
    const char *alterPrefix;
};

const Companion companions[] = {
    {"_item", "ticket_item_Create.sql", "ticket_item"},
    {"_image_driver_signature", "ticket_image_driver_signature_Create.sql", "ticket_image_driver_signature"},
    {"_payment", "ticket_payment_Create.sql", "ticket_payment"},
    {"_attachment", "ticket_attachment_Create.sql", "ticket_attachment"},
    {"_container", "ticket_container_Create.sql", "ticket_container"},
};

const QString ticketScript = QStringLiteral("ticket_Create.sql");
const QString ticketAlterPrefix = QStringLiteral("ticket_table");

void createAndUpgrade(const QString &folder, const QString &table, const QString &script, const QString &alterPrefix)
{
    DMDatabase->CreateTableFromTemplate(ModuleFolderName, script, table);
    DMDatabase->RunAlterScripts(folder, table, alterPrefix);
}

// A ticket table that exists but that this program never recorded came from elsewhere: it is
// recorded, and its keys, indexes and triggers give way to the ones its scripts make.
void adoptOrCreate(const QString &table)
{
    if (!DMDatabase->TableExists(table)) {
        DMDatabase->CreateTableFromTemplate(ModuleFolderName, ticketScript, table);
        return;
    }
    TSchemaRegister &schemaRegister = DMDatabase->SchemaRunner().Register();
    if (schemaRegister.Find(table, SchemaObjectType::Table, table))
        return;
    schemaRegister.Record(table, SchemaObjectType::Table, table, QStringLiteral("1"), QDateTime::currentDateTime(), QString());
    DMDatabase->DropForeignKeys(table);
    DMDatabase->DropIndexes(table);
    DMDatabase->DropTriggers(table);
}

} // namespace

void TDMTicketsPrint::ensureTicketTables()
{
    const QString folder = QDir(DMDatabase->GetSQLFolderName()).filePath(ModuleFolderName);
    const QString &cashSale = TicketTableFamily::CashSaleTableName;
    if (!DMDatabase->TableExists(cashSale))
        DMDatabase->CreateTableIfMissing(ModuleFolderName, cashSale);
    DMDatabase->RunAlterScripts(folder, cashSale, cashSale);

    Data::Query *tables = DMTicketNumber->QueryTicketNumber;
    tables->open();
    Data::Field *tableName = tables->fieldByName(QStringLiteral("table_name"));
    for (tables->first(); !tables->eof(); tables->next())
        if (TicketTableFamily::IsUsableRegisteredName(tableName->asString()))
            ensureRegisteredTable(tableName->asString());
    tables->close();

    createAndUpgrade(folder, ScratchPadTableName, ticketScript, ticketAlterPrefix);
    ensureCompanions(folder, ScratchPadTableName);

    const QString &weighedIn = TicketTableFamily::WeighedInTableName;
    TicketTableFamily::EnsureWeighedInTable();
    createAndUpgrade(folder, weighedIn + QStringLiteral("_attachment"), QStringLiteral("ticket_attachment_Create.sql"),
                     QStringLiteral("ticket_attachment"));
}

void TDMTicketsPrint::ensureRegisteredTable(const QString &table)
{
    // Register names go into statements: only a plain identifier gets here.
    TicketTableFamily::CheckTableName(table);
    const QString folder = QDir(DMDatabase->GetSQLFolderName()).filePath(ModuleFolderName);
    adoptOrCreate(table);
    DMDatabase->RunAlterScripts(folder, table, ticketAlterPrefix);
    // The functions first: the triggers of some engines call them.
    DMDatabase->RunFunctionScripts(folder, table, QString());
    DMDatabase->RunTriggerScripts(folder, table, QString());
    DMDatabase->RunViewScripts(folder, table, QString());
    DMDatabase->RunProcedureScripts(folder, table, QString());
    const QString deleted = table + QStringLiteral("_deleted");
    adoptOrCreate(deleted);
    DMDatabase->RunAlterScripts(folder, deleted, ticketAlterPrefix);
    ensureCompanions(folder, table);
}

void TDMTicketsPrint::ensureCompanions(const QString &folder, const QString &table)
{
    for (const Companion &companion : companions)
        createAndUpgrade(folder, table + QLatin1String(companion.suffix), QString::fromLatin1(companion.createScript),
                         QString::fromLatin1(companion.alterPrefix));
}
