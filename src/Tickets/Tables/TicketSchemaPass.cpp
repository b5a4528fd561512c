#include "Tickets/Tables/TicketSchemaPass.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "Database/DMDatabase.h"
#include "Database/Schema/SchemaRegister.h"
#include "Database/Schema/SchemaRunner.h"
#include "Tickets/Tables/TicketTableFamily.h"

namespace TicketSchemaPass {

const QString TicketTemplate = QStringLiteral("ticket_Create.sql");
const QString TicketAlterPrefix = QStringLiteral("ticket_table");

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

// The folder whose template makes the table: the module's own when it has one.
QString templateFolderName(const QString &moduleFolderName, const QString &script)
{
    if (QFileInfo(QDir(ModuleFolder(moduleFolderName)).filePath(script)).isFile())
        return moduleFolderName;
    return TicketTableFamily::ModuleFolderName;
}

void createFromTemplate(const QString &moduleFolderName, const QString &script, const QString &table)
{
    DMDatabase->CreateTableFromTemplate(templateFolderName(moduleFolderName, script), script, table);
}

// A ticket table that exists but that this program never recorded came from elsewhere: it is
// recorded, and its keys, indexes and triggers give way to the ones its scripts make.
void adoptOrCreate(const QString &moduleFolderName, const QString &table)
{
    if (!DMDatabase->TableExists(table)) {
        createFromTemplate(moduleFolderName, TicketTemplate, table);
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

// The stored weights of every ticket table come from the standard folder's functions and weight
// triggers, whichever pass makes the table: the scripts are recorded under their own names, so
// neither pass makes them again or takes the other's place.
void runStandardWeightArithmetic(const QString &table)
{
    const QString standard = ModuleFolder(TicketTableFamily::ModuleFolderName);
    DMDatabase->RunFunctionScripts(standard, table, QStringLiteral("00_weight_arithmetic"));
    for (const char *trigger : {"iu_before_00_calc_ticket_weights", "u_00_calc_ticket_weights"})
        DMDatabase->RunTriggerScripts(standard, table, QString::fromLatin1(trigger));
}

} // namespace

QString ModuleFolder(const QString &moduleFolderName)
{
    return QDir(DMDatabase->GetSQLFolderName()).filePath(moduleFolderName);
}

void EnsureCashSaleTable(const QString &moduleFolderName)
{
    const QString &cashSale = TicketTableFamily::CashSaleTableName;
    if (!DMDatabase->TableExists(cashSale))
        DMDatabase->CreateTableIfMissing(templateFolderName(moduleFolderName, cashSale + QStringLiteral("_Create.sql")), cashSale);
    DMDatabase->RunAlterScripts(ModuleFolder(moduleFolderName), cashSale, cashSale);
}

void CreateAndUpgrade(const QString &moduleFolderName, const QString &table, const QString &script, const QString &alterPrefix)
{
    createFromTemplate(moduleFolderName, script, table);
    DMDatabase->RunAlterScripts(ModuleFolder(moduleFolderName), table, alterPrefix);
}

void EnsureRegisteredTable(const QString &moduleFolderName, const QString &table)
{
    // Register names go into statements: only a plain identifier gets here.
    TicketTableFamily::CheckTableName(table);
    const QString folder = ModuleFolder(moduleFolderName);
    adoptOrCreate(moduleFolderName, table);
    DMDatabase->RunAlterScripts(folder, table, TicketAlterPrefix);
    // The functions first: the triggers of some engines call them.
    DMDatabase->RunFunctionScripts(folder, table, QString());
    DMDatabase->RunTriggerScripts(folder, table, QString());
    if (moduleFolderName != TicketTableFamily::ModuleFolderName)
        runStandardWeightArithmetic(table);
    DMDatabase->RunViewScripts(folder, table, QString());
    DMDatabase->RunProcedureScripts(folder, table, QString());
    const QString deleted = table + QStringLiteral("_deleted");
    adoptOrCreate(moduleFolderName, deleted);
    DMDatabase->RunAlterScripts(folder, deleted, TicketAlterPrefix);
    EnsureCompanions(moduleFolderName, table);
}

void EnsureCompanions(const QString &moduleFolderName, const QString &table)
{
    for (const Companion &companion : companions)
        CreateAndUpgrade(moduleFolderName, table + QLatin1String(companion.suffix), QString::fromLatin1(companion.createScript),
                         QString::fromLatin1(companion.alterPrefix));
}

} // namespace TicketSchemaPass
