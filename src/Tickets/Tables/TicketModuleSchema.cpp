/*
 * Creates and upgrades the ticket module's database tables by running SQL scripts from the module
 * folders of a pass. Run handles the cash sale table, then each usable table named in the ticket
 * table list, the scratch pad and the weighed-in table. A missing ticket table is made from one
 * folder's template, searched from the last folder back, while upgrades run from the folders in
 * forward order. For a registered table the upgrades come before its functions, triggers, views
 * and procedures.
 */
#include "Tickets/Tables/TicketModuleSchema.h"

#include <QAction>
#include <QDateTime>
#include <QDir>

#include "Database/DMDatabase.h"
#include "Database/Schema/SchemaRegister.h"
#include "Database/Schema/SchemaRunner.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Tickets/Tables/TicketTableFamily.h"

namespace TicketModuleSchema {

namespace {

struct Companion {
    // Appended to the ticket table's name: "shipment_ticket" with "_item" gives
    // "shipment_ticket_item".
    const char *suffix;
    const char *createScript;
    const char *alterPrefix;
};

// A row added here gives each registered ticket table and the scratch pad one more table at the
// next run; the "_deleted" tables get none.
const Companion companions[] = {
    {"_item", "ticket_item_Create.sql", "ticket_item"},
    {"_image_driver_signature", "ticket_image_driver_signature_Create.sql", "ticket_image_driver_signature"},
    {"_payment", "ticket_payment_Create.sql", "ticket_payment"},
    {"_attachment", "ticket_attachment_Create.sql", "ticket_attachment"},
    {"_container", "ticket_container_Create.sql", "ticket_container"},
};

// One template and one set of upgrades serve the ticket tables, their "_deleted" tables and the
// scratch pad, so a change to the scripts must suit all of them.
const QString ticketScript = QStringLiteral("ticket_Create.sql");
const QString ticketAlterPrefix = QStringLiteral("ticket_table");
const QString scratchPadTable = QStringLiteral("ticket_scratch_pad");

class Runner {
public:
    // Only a reference to the pass is kept, so it must outlive the runner. The paths keep the
    // order of moduleFolders.
    explicit Runner(const Pass &pass) : m_pass(pass)
    {
        for (const QString &module : pass.moduleFolders)
            m_folders << QDir(DMDatabase->GetSQLFolderName()).filePath(module);
    }

    // The last folder's template wins; the others are there for the tables it has none for.
    void create(const QString &table, const QString &script)
    {
        // With folders A and B, B is tried first, and A only when the call for B returns false.
        for (auto module = m_pass.moduleFolders.crbegin(); module != m_pass.moduleFolders.crend(); ++module)
            if (DMDatabase->CreateTableFromTemplate(*module, script, table))
                return;
    }

    void alter(const QString &table, const QString &prefix)
    {
        // Unlike in create, no folder stands in for another: the upgrades of each are run, in
        // order.
        for (const QString &folder : std::as_const(m_folders))
            DMDatabase->RunAlterScripts(folder, table, prefix);
    }

    void createAndUpgrade(const QString &table, const QString &script, const QString &alterPrefix)
    {
        create(table, script);
        alter(table, alterPrefix);
    }

    // A ticket table that exists but that this program never recorded came from elsewhere: it is
    // recorded, and its keys, indexes and triggers give way to the ones its scripts make.
    void adoptOrCreate(const QString &table)
    {
        if (!DMDatabase->TableExists(table)) {
            create(table, ticketScript);
            return;
        }
        TSchemaRegister &schemaRegister = DMDatabase->SchemaRunner().Register();
        // A recorded table keeps its keys, indexes and triggers, so the dropping below is not
        // repeated at each run.
        if (schemaRegister.Find(table, SchemaObjectType::Table, table))
            return;
        schemaRegister.Record(table, SchemaObjectType::Table, table, QStringLiteral("1"), QDateTime::currentDateTime(), QString());
        // Foreign keys go first, because some database engines refuse to drop an index that a
        // foreign key still needs.
        DMDatabase->DropForeignKeys(table);
        DMDatabase->DropIndexes(table);
        DMDatabase->DropTriggers(table);
    }

    void companionsOf(const QString &table)
    {
        for (const Companion &companion : companions)
            createAndUpgrade(table + QLatin1String(companion.suffix), QString::fromLatin1(companion.createScript),
                             QString::fromLatin1(companion.alterPrefix));
    }

    void registeredTable(const QString &table)
    {
        // Register names go into statements: only a plain identifier gets here.
        TicketTableFamily::CheckTableName(table);
        // Adopting a table may drop its triggers, so this has to come before the trigger scripts
        // below, which would otherwise lose their work.
        adoptOrCreate(table);
        alter(table, ticketAlterPrefix);
        TicketTableFamily::EnsureChangeTable();
        for (const QString &folder : std::as_const(m_folders)) {
            // The functions first: the triggers of some engines call them.
            DMDatabase->RunFunctionScripts(folder, table, QString());
            DMDatabase->RunTriggerScripts(folder, table, QString());
            DMDatabase->RunViewScripts(folder, table, QString());
            DMDatabase->RunProcedureScripts(folder, table, QString());
        }
        // This table gets the same template and upgrades, but no function, trigger, view or
        // procedure scripts and no companions of its own.
        const QString deleted = table + QStringLiteral("_deleted");
        adoptOrCreate(deleted);
        alter(deleted, ticketAlterPrefix);
        companionsOf(table);
    }

    void cashSale()
    {
        const QString &table = TicketTableFamily::CashSaleTableName;
        if (!DMDatabase->TableExists(table))
            for (auto module = m_pass.moduleFolders.crbegin(); module != m_pass.moduleFolders.crend(); ++module)
                if (DMDatabase->CreateTableIfMissing(*module, table))
                    break;
        // The table's own name is also the prefix of its upgrade scripts.
        alter(table, table);
    }

    void scratchPad()
    {
        createAndUpgrade(scratchPadTable, ticketScript, ticketAlterPrefix);
        companionsOf(scratchPadTable);
    }

    void weighedIn()
    {
        const QString &table = TicketTableFamily::WeighedInTableName;
        TicketTableFamily::EnsureWeighedInTable();
        // The standard folder's upgrades ran with the table; the others' follow.
        for (const QString &folder : m_folders.mid(1))
            DMDatabase->RunAlterScripts(folder, table, table);
        if (m_pass.weighedInAttachment)
            createAndUpgrade(table + QStringLiteral("_attachment"), QStringLiteral("ticket_attachment_Create.sql"),
                             QStringLiteral("ticket_attachment"));
    }

private:
    const Pass &m_pass;
    QStringList m_folders;
};

} // namespace

// A null ticketTables skips just the registered tables; the other three steps still run.
void Run(Data::Dataset *ticketTables, const Pass &pass)
{
    Runner runner(pass);
    runner.cashSale();
    if (ticketTables) {
        if (!ticketTables->isActive())
            ticketTables->open();
        // Fetched once for the whole loop: the field follows the dataset's cursor, so asString
        // gives the current row's name.
        Data::Field *tableName = ticketTables->fieldByName(QStringLiteral("table_name"));
        // Unusable names are passed over here, before the check in registeredTable meets them.
        for (ticketTables->first(); !ticketTables->eof(); ticketTables->next())
            if (TicketTableFamily::IsUsableRegisteredName(tableName->asString()))
                runner.registeredTable(tableName->asString());
        // The dataset belongs to the caller and is left open, back on its first row.
        ticketTables->first();
    }
    runner.scratchPad();
    runner.weighedIn();
}

} // namespace TicketModuleSchema
