// A tile whose page cannot open because its database refuses (its table is not there) tells it in
// the site's words, once, and stays usable: the engine's words go to the program's log for whoever
// looks after the database, and once the table is back the same tile opens its page.
#include <QFile>
#include <QLineEdit>
#include <functional>
#include <optional>

#include "Database/DMDatabase.h"
#include "Database/DetailReadAgain.h"
#include "Database/Log/DMLog.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Data/Sql/Connection.h"
#include "Grids/Screens/FrameQGrid.h"
#include "MasterData/Editors/Base/FrameEditor.h"
#include "MasterData/Editors/FrameEditorCarrier.h"
#include "MasterData/Editors/FrameEditorCustomer.h"
#include "MasterData/Editors/FrameEditorMaterial.h"
#include "MasterData/Editors/FrameEditorOrder.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "ProgramOnAnEngine.h"
#include "TicketEditors/ShownFieldRows.h"
#include "support/Operator/Alerts.h"
#include "support/Operator/GridCell.h"
#include "support/Operator/TabClick.h"

namespace {

// The weighing screens a site may have (the Print Tickets tile's).
constexpr int StandardWeighing = 1;
constexpr int GrainWeighing = 2;

class TilesOnARefusingDatabase : public ProgramOnAnEngine {
protected:
    void SetUp() override
    {
        ProgramOnAnEngine::SetUp();
        if (GetParam() == SiteEngine::MariaDB && !IsSkipped() && !HasFatalFailure())
            ASSERT_NO_FATAL_FAILURE(keepRecordsAsALoginGrantedTableByTable());
    }

    // MariaDB lets no table's REVOKE take from a login granted the whole database, and a session
    // hears of a change to the database's grants only at its next USE: as a site may keep it, the
    // program logs in again as a login granted its changes and deletes table by table, so that
    // what is revoked from it holds at once.
    void keepRecordsAsALoginGrantedTableByTable()
    {
        siteLoginName = scratch->name() + QStringLiteral("_site");
        const QString password = QStringLiteral("weighbridge");
        for (const QString &host : {QStringLiteral("%"), QStringLiteral("localhost")}) {
            const QString user = QStringLiteral("'%1'@'%2'").arg(siteLoginName, host);
            asTheServersAdmin(QStringLiteral("CREATE USER %1 IDENTIFIED BY '%2'").arg(user, password));
            asTheServersAdmin(QStringLiteral("GRANT SELECT, INSERT, CREATE, DROP, ALTER, INDEX, REFERENCES, CREATE TEMPORARY TABLES, "
                                             "LOCK TABLES, CREATE VIEW, SHOW VIEW, TRIGGER, EXECUTE, CREATE ROUTINE, ALTER ROUTINE ON %1.* TO %2")
                                  .arg(scratch->name(), user));
        }
        grantChangesOnEveryTable();
        ASSERT_NO_FATAL_FAILURE(restartProgramAs(siteLoginName, password));
    }
    // The site's login may change and delete in every table there is (those a screen made as it
    // opened too).
    void grantChangesOnEveryTable()
    {
        const QString connection = scratch->name() + QStringLiteral("_tables");
        QStringList tables;
        {
            QSqlDatabase admin = scratch->open(connection);
            QSqlQuery query(admin);
            EXPECT_TRUE(query.exec(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE()")));
            while (query.next())
                tables << query.value(0).toString();
        }
        QSqlDatabase::removeDatabase(connection);
        for (const QString &table : tables)
            asTheServersAdmin(QStringLiteral("GRANT UPDATE, DELETE ON `%1` TO %2").arg(table, siteLogins()));
    }
    QString siteLogins() const { return QStringLiteral("'%1'@'%', '%1'@'localhost'").arg(siteLoginName); }
    void asTheServersAdmin(const QString &sql)
    {
        const QString connection = scratch->name() + QStringLiteral("_admin_work");
        {
            QSqlDatabase admin = scratch->open(connection);
            QSqlQuery query(admin);
            EXPECT_TRUE(query.exec(sql)) << sql.toStdString() << ": " << query.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase(connection);
    }
    // What takes this computer's login's right to `what` ("UPDATE", "DELETE") on the table, and
    // what gives it back, on the engines that keep rights per login.
    struct Rights {
        std::function<void(const QString &table)> revoke, grant;
    };
    std::optional<Rights> rightsOn(const QString &what)
    {
        if (GetParam() == SiteEngine::PostgreSQL)
            return Rights{[what](const QString &table) { execute(QStringLiteral("REVOKE %1 ON %2 FROM CURRENT_USER").arg(what, table)); },
                          [what](const QString &table) { execute(QStringLiteral("GRANT %1 ON %2 TO CURRENT_USER").arg(what, table)); }};
        if (GetParam() == SiteEngine::MariaDB)
            return Rights{[this, what](const QString &table) {
                              grantChangesOnEveryTable();
                              asTheServersAdmin(QStringLiteral("REVOKE %1 ON `%2` FROM %3").arg(what, table, siteLogins()));
                          },
                          [this, what](const QString &table) { asTheServersAdmin(QStringLiteral("GRANT %1 ON `%2` TO %3").arg(what, table, siteLogins())); }};
        return std::nullopt;
    }

    QString siteLoginName;

    static void execute(const QString &sql) { DMDatabase->GetConnection()->execSQL(sql); }
    // The list beside the editor's record whose code is 'GRAVELD' in the editor's list `view`, on
    // the tab that shows it, picked as the clerk picks them; null where it is not reached.
    static Ui::GridTableView *listBesideRecord(TFrameEditor *editor, Ui::GridTableView *view, const char *recordCode, const char *tab,
                                               const std::function<Ui::GridTableView *(TFrameEditor *)> &besideRecord)
    {
        if (!view->dataSet()->locate(QLatin1String(recordCode), QStringLiteral("GRAVELD")))
            return nullptr;
        settle();
        if (!ClickTab(editor, QLatin1String(tab)))
            return nullptr;
        settle();
        return besideRecord(editor);
    }
    static QString logText()
    {
        DMLog->Flush();
        QFile file(DMLog->GetDayTextFileName());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

TEST_P(TilesOnARefusingDatabase, TheTileTellsTheRefusalInTheSitesWordsAndOpensOnceTheTableIsBack)
{
    const struct {
        Ui::TileItem *TFormMain::*tile;
        const char *table;
    } tiles[] = {
        {&TFormMain::dxTileControl1ItemEditorZone, "vndrel30_zone"},
        {&TFormMain::dxTileControl1ItemEditorCarrier, "vndrel30_carrier"},
        {&TFormMain::dxTileControl1ItemEditorTruck, "vndrel30_truck"},
    };
    for (const auto &entry : tiles) {
        Ui::TileItem *tile = form->*entry.tile;
        const QString table = QLatin1String(entry.table);
        SCOPED_TRACE(tile->text().toStdString());
        ASSERT_TRUE(tile->isEnabled());
        execute(QStringLiteral("ALTER TABLE %1 RENAME TO %1_away").arg(table));
        const qsizetype before = answers->texts().size();
        const qsizetype alertsBefore = ShownAlertTexts().size();
        tile->click();
        settle();
        const QStringList told = answers->texts().mid(before);
        ASSERT_EQ(told.size(), 1) << told.join('|').toStdString();
        const QString words = told.first();
        EXPECT_TRUE(words.startsWith(tile->text() + QStringLiteral(" cannot be opened: the database lacks part of"))) << words.toStdString();
        EXPECT_TRUE(words.contains(QLatin1String("Ask whoever looks after the database"))) << "what to do: " << words.toStdString();
        for (const char *engineWord : {"vndrel30_", "no such table", "relation", "does not exist", "doesn't exist", "SQL"})
            EXPECT_FALSE(words.contains(QLatin1String(engineWord))) << engineWord << " in " << words.toStdString();
        // Told once: the connection's corner note does not tell the engine's words beside the box.
        EXPECT_EQ(ShownAlertTexts().mid(alertsBefore), QStringList()) << ShownAlertTexts().mid(alertsBefore).join('|').toStdString();
        const QString log = logText();
        EXPECT_TRUE(log.contains(table)) << "the log names the table for the database's keeper:\n" << log.toStdString();
        EXPECT_EQ(form->dxTileControl1->activeDetailItem(), nullptr);
        EXPECT_EQ(form->EditorDataModule(), nullptr);
        EXPECT_TRUE(tile->isEnabled()) << "the tile answers the next click";

        execute(QStringLiteral("ALTER TABLE %1_away RENAME TO %1").arg(table));
        tile->click();
        settle();
        EXPECT_EQ(answers->texts().size(), before + 1) << answers->texts().mid(before + 1).join('|').toStdString();
        EXPECT_TRUE(tile->isDetailActive());
        form->ActionHome->trigger();
        settle();
        EXPECT_TRUE(tile->isEnabled());
    }
}

// After its page has shown, work of the page that the database refuses (a table read that went)
// and that the page tells in a box, as every action's error is told, is told in that box alone:
// the connection's corner note does not put the engine's words beside it. Work that tells nothing
// of its own still has the corner note.
TEST_P(TilesOnARefusingDatabase, ARefusalAfterThePageShowedIsToldInItsBoxAlone)
{
    form->dxTileControl1ItemEditorZone->click();
    settle();
    ASSERT_NE(form->dxTileControl1ItemEditorZone->detail(), nullptr);
    execute(QStringLiteral("ALTER TABLE vndrel30_zone RENAME TO vndrel30_zone_away"));
    const auto readZones = [] { DMDatabase->GetConnection()->execSQL(QStringLiteral("SELECT COUNT(*) FROM vndrel30_zone")); };
    const struct {
        const char *name;
        std::function<void()> work;
        int boxes, notes;
    } cases[] = {
        {"told in a box", [&] { Ui::RunShowingErrors(readZones); }, 1, 0},
        {"told nowhere else", [&] {
             try {
                 readZones();
             } catch (const Data::DbError &) {
             }
         }, 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = answers->texts().size();
        const qsizetype alertsBefore = ShownAlertTexts().size();
        c.work();
        settle();
        EXPECT_EQ(answers->texts().mid(before).size(), c.boxes) << answers->texts().mid(before).join('|').toStdString();
        EXPECT_EQ(ShownAlertTexts().mid(alertsBefore).size(), c.notes) << ShownAlertTexts().mid(alertsBefore).join('|').toStdString();
    }
    execute(QStringLiteral("ALTER TABLE vndrel30_zone_away RENAME TO vndrel30_zone"));
    form->ActionHome->trigger();
    settle();
}

// An editor left while the table of a list beside its record has gone from under it (the orders
// of its customer, the drivers of its carrier): the program goes on, the tile is left, and once
// the table is back the tile opens the editor again.
TEST_P(TilesOnARefusingDatabase, AnEditorLeftWhileAListsTableIsGoneLeavesTheProgramRunning)
{
    const struct {
        Ui::TileItem *TFormMain::*tile;
        const char *record; // a record in the list, whose rows beside it the editor reads
        const char *table;
    } editors[] = {
        {&TFormMain::dxTileControl1ItemEditorOrder, "INSERT INTO vndrel30_customer (customer_id, name) VALUES ('GRAVELD', 'Gravel Orders')",
         "vndrel30_contract"},
        {&TFormMain::dxTileControl1ItemEditorCarrier, "INSERT INTO vndrel30_carrier (carrier_id, name) VALUES ('GRAVELD', 'Gravel Drivers')",
         "vndrel30_driver"},
    };
    for (const auto &entry : editors) {
        Ui::TileItem *tile = form->*entry.tile;
        const QString table = QLatin1String(entry.table);
        SCOPED_TRACE(tile->text().toStdString());
        execute(QLatin1String(entry.record));
        tile->click();
        settle();
        ASSERT_NE(tile->detail(), nullptr);
        execute(QStringLiteral("ALTER TABLE %1 RENAME TO %1_away").arg(table));
        form->ActionHome->trigger();
        settle();
        EXPECT_EQ(form->dxTileControl1->activeDetailItem(), nullptr);
        execute(QStringLiteral("ALTER TABLE %1_away RENAME TO %1").arg(table));
        tile->click();
        settle();
        EXPECT_TRUE(tile->isDetailActive());
        form->ActionHome->trigger();
        settle();
    }
}

// A row typed into a reference list that the database will not store (its table is not there, the
// column typed into went since the list was read, or this computer's login may not change it):
// told once, in the site's words, what was not saved and whom to ask, with no corner note beside
// it; the engine's words in the log with the table they concern, the typed row still open with what
// was typed where it stood, the list not read again, and once the database is mended the same
// Enter (or Save, on the order editor) stores it.
TEST_P(TilesOnARefusingDatabase, ARowTheDatabaseRefusesIsToldOnceInTheSitesWordsAndStaysAsTyped)
{
    const auto drivers = [](TFrameEditor *editor) {
        auto *carriers = qobject_cast<TFrameEditorCarrier *>(editor);
        return carriers ? carriers->GetFrameQGridDriver()->cxGridFrameQGridDBTableView1 : nullptr;
    };
    // The orders of customer GRAVELD, and the materials of its order GRAVEL, picked as the clerk
    // picks them: the customer's row, then the order's row.
    const auto customersOrders = [](QWidget *page) -> Ui::GridTableView * {
        auto *orders = qobject_cast<TFrameEditorOrder *>(page);
        if (!orders || !orders->cxGridCustomerDBTableView1->dataSet()->locate(QStringLiteral("customer_id"), QStringLiteral("GRAVELD")))
            return nullptr;
        settle();
        return orders->cxGridOrderDBTableView1;
    };
    const auto ordersMaterials = [customersOrders](QWidget *page) -> Ui::GridTableView * {
        Ui::GridTableView *ordersView = customersOrders(page);
        if (!ordersView || !ordersView->dataSet()->locate(QStringLiteral("contract_id"), QStringLiteral("GRAVEL")))
            return nullptr;
        settle();
        if (!ClickTab(page, QStringLiteral("Materials")))
            return nullptr;
        settle();
        return qobject_cast<TFrameEditorOrder *>(page)->cxGridOrderDetailDBTableViewItems;
    };
    // A list on another tab of order GRAVEL (its zones, locations, contacts), its material
    // GRAVEL the current one.
    const auto ordersTab = [customersOrders](const char *tab, Ui::GridTableView *TFrameEditorOrder::*list) {
        return [customersOrders, tab, list](QWidget *page) -> Ui::GridTableView * {
            Ui::GridTableView *ordersView = customersOrders(page);
            if (!ordersView || !ordersView->dataSet()->locate(QStringLiteral("contract_id"), QStringLiteral("GRAVEL")))
                return nullptr;
            settle();
            if (!ClickTab(page, QLatin1String(tab)))
                return nullptr;
            settle();
            return qobject_cast<TFrameEditorOrder *>(page)->*list;
        };
    };
    // The order editor's lists are read only: the clerk clicks the row, types into the inspector
    // beside the list, presses Enter and saves with the navigation bar's Save.
    const auto inTheInspector = [this](QWidget *page, Ui::GridTableView *view, const char *field, const QString &text) {
        auto *orders = qobject_cast<TFrameEditorOrder *>(page);
        QTableView *table = view->table();
        if (!orders || !table->currentIndex().isValid()) {
            ADD_FAILURE() << "no current row in " << view->objectName().toStdString();
            return false;
        }
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form, 5000));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->currentIndex()).center());
        settle();
        Ui::VerticalGrid *inspector = orders->ShownInspector;
        if (!inspector || inspector->dataSet() != view->dataSet()) {
            ADD_FAILURE() << "the list's inspector does not show beside it";
            return false;
        }
        const QModelIndex cell = InspectorCellOf(inspector, QLatin1String(field)).first;
        if (!cell.isValid()) {
            ADD_FAILURE() << "the inspector has no " << field;
            return false;
        }
        QLineEdit *line = OpenCellForTyping(inspector, cell);
        if (!line) {
            ADD_FAILURE() << "the inspector's cell opens for typing";
            return false;
        }
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        settle();
        clickNavItem(form->dxNavBar1ItemFileSave);
        return true;
    };
    // Elsewhere the clerk types into the list's cell and presses Enter.
    const auto inTheCell = [](QWidget *, Ui::GridTableView *view, const char *field, const QString &text) {
        QLineEdit *line = TypeIntoCurrentCell(view, field, text);
        if (!line)
            return false;
        QTest::keyClick(line, Qt::Key_Return);
        return true;
    };
    const struct {
        Ui::TileItem *TFormMain::*tile;
        const char *table;
        const char *code;
        const char *text;
        const char *row; // the columns and values of the row the list starts on, its code 'GRAVEL'
        // A list typed into beside the editor's record (a carrier's drivers): the record its rows
        // belong to, found by its code 'GRAVELD', the tab that shows the list, and the list's view.
        const char *recordRow = nullptr;
        const char *recordCode = nullptr;
        const char *tab = nullptr;
        std::function<Ui::GridTableView *(TFrameEditor *)> besideRecord = {};
        // A screen of its own make: how its list is reached from the page the tile shows.
        std::function<Ui::GridTableView *(QWidget *)> reach = {};
        // The screen makes its tables as it first opens.
        bool tablesMadeAsItOpens = false;
        // How the clerk types the text into the row and saves it.
        std::function<bool(QWidget *, Ui::GridTableView *, const char *, const QString &)> typeAndSave = {};
        // The column that tells the rows apart.
        const char *key = "row_id";
    } lists[] = {
        {&TFormMain::dxTileControl1ItemEditorZone, "vndrel30_zone", "zone", "description", "(zone, vehicle_type, description) VALUES ('GRAVEL', 'TIPPER', 'Gravel run')"},
        {&TFormMain::dxTileControl1ItemEditorCarrier, "vndrel30_carrier", "carrier_id", "name", "(carrier_id, name) VALUES ('GRAVEL', 'Gravel Haulage')"},
        {&TFormMain::dxTileControl1ItemEditorCarrier, "vndrel30_driver", "driver_id", "name", "(driver_id, carrier_id, name) VALUES ('GRAVEL', 'GRAVELD', 'Gravel driver')",
         "INSERT INTO vndrel30_carrier (carrier_id, name) VALUES ('GRAVELD', 'Gravel Drivers')", "carrier_id", "Drivers", drivers},
        {&TFormMain::dxTileControl1ItemEditorTruck, "vndrel30_truck", "truck_id", "description", "(truck_id, description) VALUES ('GRAVEL', 'Gravel truck')"},
        {&TFormMain::dxTileControl1ItemEditorCustomer, "vndrel30_customer", "customer_id", "name", "(customer_id, name) VALUES ('GRAVEL', 'Gravel Buyer')"},
        {&TFormMain::dxTileControl1ItemEditorMaterial, "vndrel30_material", "material_code", "description", "(material_code, description) VALUES ('GRAVEL', 'Gravel')"},
        {&TFormMain::dxTileControl1ItemEditorDestination, "vndrel30_destination", "description", "description", "(description) VALUES ('GRAVEL')"},
        {&TFormMain::dxTileControl1ItemEditorSources, "vndrel30_source", "source", "description", "(source, description) VALUES ('GRAVEL', 'Gravel pit')"},
        {&TFormMain::dxTileControl1ItemEditorVehicleType, "vndrel30_vehicle_type", "type", "description", "(type, description) VALUES ('GRAVEL', 'Gravel tipper')"},
        {&TFormMain::dxTileControl1ItemEditorTaxRate, "vndrel30_tax_rate", "tax_id", "description", "(tax_id, description) VALUES ('GRAVEL', 'Gravel levy')"},
        {&TFormMain::dxTileControl1ItemEditorMeasurementUnit, "vndrel30_measurement_unit", "unit_id", "description", "(unit_id, description) VALUES ('GRAVEL', 'Gravel load')"},
        {&TFormMain::dxTileControl1ItemEditorCompany, "vndrel30_company_info", "company_id", "name", "(company_id, name) VALUES ('GRAVEL', 'Gravel Company')"},
        {&TFormMain::dxTileControl1ItemEditorPriceRule, "vndrel30_price_rule", "rule_name", "description", "(rule_name, description) VALUES ('GRAVEL', 'Gravel rule')",
         nullptr, nullptr, nullptr, {}, {}, false, {}, "price_rule_id"},
        {&TFormMain::dxTileControl1ItemEditorTicketNumber, "vndrel30_ticket_number", "table_name", "description",
         "(table_name, description) VALUES ('GRAVEL', 'Gravel yard')", nullptr, nullptr, nullptr, {}, {}, false, {}, "table_name"},
        {&TFormMain::dxTileControl1ItemEditorOrder, "vndrel30_contract", "contract_id", "purchase_order",
         "(contract_id, customer_id, company_id, customer_row_id, purchase_order) VALUES ('GRAVEL', 'GRAVELD', "
         "'C1', (SELECT row_id FROM vndrel30_customer WHERE customer_id = 'GRAVELD'), 'PO-1')",
         "INSERT INTO vndrel30_customer (customer_id, name) VALUES ('GRAVELD', 'Gravel Orders')", nullptr, nullptr, {}, customersOrders, true, inTheInspector},
        {&TFormMain::dxTileControl1ItemEditorOrder, "vndrel30_contract_item", "item", "description",
         "(contract_id, contract_row_id, item, description) VALUES ('GRAVEL', (SELECT row_id FROM vndrel30_contract WHERE contract_id = 'GRAVEL'), "
         "'GRAVEL', 'Gravel item')",
         nullptr, nullptr, nullptr, {}, ordersMaterials, false, inTheInspector},
        {&TFormMain::dxTileControl1ItemEditorOrder, "vndrel30_haul_rate", "zone", "description",
         "(contract_id, contract_row_id, zone, vehicle_type, description) VALUES ('GRAVEL', "
         "(SELECT row_id FROM vndrel30_contract WHERE contract_id = 'GRAVEL'), 'GRAVEL', 'TIPPER', 'Gravel zone')",
         nullptr, nullptr, nullptr, {}, ordersTab("Zones", &TFrameEditorOrder::cxGridOrderDetailDBTableViewHaulRate), false, inTheInspector},
        {&TFormMain::dxTileControl1ItemEditorOrder, "vndrel30_placed_at", "contract_id", "description",
         "(contract_id, contract_row_id, description) VALUES ('GRAVEL', (SELECT row_id FROM vndrel30_contract WHERE contract_id = 'GRAVEL'), "
         "'Gravel pad')",
         nullptr, nullptr, nullptr, {}, ordersTab("Location 1", &TFrameEditorOrder::cxGridOrderDetailDBTableViewPlacedAt), false, inTheInspector},
        {&TFormMain::dxTileControl1ItemEditorOrder, "vndrel30_station", "item", "description",
         "(contract_id, contract_row_id, item, description) VALUES ('GRAVEL', (SELECT row_id FROM vndrel30_contract WHERE contract_id = 'GRAVEL'), "
         "'GRAVEL', 'Gravel bay')",
         nullptr, nullptr, nullptr, {}, ordersTab("Location 2", &TFrameEditorOrder::cxGridOrderDetailDBTableViewStation), false, inTheInspector},
        {&TFormMain::dxTileControl1ItemEditorOrder, "vndrel30_contract_contact", "last_name", "first_name",
         "(contract_row_id, last_name, first_name) VALUES ((SELECT row_id FROM vndrel30_contract WHERE contract_id = 'GRAVEL'), 'GRAVEL', 'Gravel')",
         nullptr, nullptr, nullptr, {}, ordersTab("Contacts", &TFrameEditorOrder::cxGridOrderDetailDBTableViewContact), false, inTheInspector},
    };
    const QString lacking = QStringLiteral("The record was not saved: the database lacks part of what this program keeps there.");
    const QString refused = QStringLiteral("The record was not saved: the database does not let this computer's login change these records.");
    struct Refusal {
        const char *name;
        std::function<void(const QString &table, const QString &column)> refuse, mend;
        const QString &told;
    };
    const auto sql = [](const char *statement) {
        return [statement](const QString &table, const QString &column) {
            execute(QString::fromLatin1(statement).replace(QLatin1String("%1"), table).replace(QLatin1String("%2"), column));
        };
    };
    std::vector<Refusal> refusals = {
        {"table gone", sql("ALTER TABLE %1 RENAME TO %1_away"), sql("ALTER TABLE %1_away RENAME TO %1"), lacking},
        {"column gone", sql("ALTER TABLE %1 RENAME COLUMN %2 TO %2_away"), sql("ALTER TABLE %1 RENAME COLUMN %2_away TO %2"), lacking},
    };
    if (const std::optional<Rights> rights = rightsOn(QStringLiteral("UPDATE")))
        refusals.push_back({"rights revoked", [rights](const QString &table, const QString &) { rights->revoke(table); },
                            [rights](const QString &table, const QString &) { rights->grant(table); }, refused});
    for (const auto &list : lists) {
        const QString table = QLatin1String(list.table);
        const QString text = QLatin1String(list.text);
        if (list.tablesMadeAsItOpens) {
            (form->*list.tile)->click();
            settle();
            form->ActionHome->trigger();
            settle();
        }
        if (list.recordRow)
            execute(QLatin1String(list.recordRow));
        execute(QStringLiteral("INSERT INTO %1 %2").arg(table, QLatin1String(list.row)));
        const QString key = QLatin1String(list.key);
        const QVariant rowId = DMDatabase->GetConnection()->execSQLScalar(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 'GRAVEL'").arg(key, table, QLatin1String(list.code)));
        for (const Refusal &refusal : refusals) {
            Ui::TileItem *tile = form->*list.tile;
            SCOPED_TRACE((tile->text() + QStringLiteral(", ") + table + QStringLiteral(", ") + QLatin1String(refusal.name)).toStdString());
            tile->click();
            settle();
            Ui::GridTableView *view = nullptr;
            auto *editor = qobject_cast<TFrameEditor *>(tile->detail());
            if (list.reach) {
                view = list.reach(tile->detail());
                ASSERT_NE(view, nullptr);
            } else {
                ASSERT_NE(editor, nullptr);
                view = editor->GetFrameQGrid()->cxGridFrameQGridDBTableView1;
            }
            if (list.besideRecord) {
                view = listBesideRecord(editor, view, list.recordCode, list.tab, list.besideRecord);
                ASSERT_NE(view, nullptr) << list.tab;
            }
            Data::Dataset *rows = view->dataSet();
            ASSERT_NE(rows, nullptr);
            ASSERT_TRUE(rows->locate(key, rowId));
            settle();
            const QString typed = QStringLiteral("Washed gravel, ") + QLatin1String(refusal.name);
            refusal.refuse(table, text);
            const qsizetype before = answers->texts().size();
            const qsizetype alertsBefore = ShownAlertTexts().size();
            const qsizetype logBefore = logText().size();
            const auto typeAndSave = list.typeAndSave ? list.typeAndSave : inTheCell;
            int readsAgain = 0;
            const QMetaObject::Connection counted = QObject::connect(rows, &Data::Dataset::afterRefresh, [&readsAgain] { ++readsAgain; });
            ASSERT_TRUE(typeAndSave(tile->detail(), view, list.text, typed));
            settle();
            QObject::disconnect(counted);

            const QStringList told = answers->texts().mid(before);
            ASSERT_EQ(told.size(), 1) << told.join('|').toStdString();
            EXPECT_TRUE(told.first().startsWith(refusal.told)) << told.first().toStdString();
            EXPECT_TRUE(told.first().contains(QLatin1String("Ask whoever looks after the database"))) << told.first().toStdString();
            for (const char *engineWord : {"vndrel30_", "no such", "relation", "does not exist", "doesn't exist", "Unknown column", "permission denied", "SQL"})
                EXPECT_FALSE(told.first().contains(QLatin1String(engineWord))) << engineWord << " in " << told.first().toStdString();
            EXPECT_EQ(ShownAlertTexts().mid(alertsBefore), QStringList()) << ShownAlertTexts().mid(alertsBefore).join('|').toStdString();
            const QString logged = logText().mid(logBefore);
            EXPECT_TRUE(logged.contains(table)) << "the log names what was refused:\n" << logged.toStdString();
            EXPECT_TRUE(rows->isEditing()) << "the typed row is open to be saved again";
            EXPECT_EQ(rows->fieldByName(text)->asString(), typed) << "the typed text stays";
            EXPECT_EQ(rows->fieldByName(key)->value(), rowId) << "on the row typed into";
            EXPECT_EQ(readsAgain, 0) << "the list is not read again";

            refusal.mend(table, text);
            ASSERT_TRUE(typeAndSave(tile->detail(), view, list.text, typed));
            settle();
            EXPECT_EQ(answers->texts().mid(before + 1), QStringList());
            EXPECT_EQ(DMDatabase->GetConnection()->execSQLScalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :key").arg(text, table, key), {rowId}).toString(), typed);
            form->ActionHome->trigger();
            settle();
        }
    }
}

// A row the clerk deletes that the database will not delete (its table is not there, or this
// computer's login may not delete it): told once, with no corner note beside it; the row is back
// in the list where it stood, the list not read again, nothing left to delete behind the clerk's
// back, and once the database is mended the same Delete deletes it.
TEST_P(TilesOnARefusingDatabase, ARowTheDatabaseWillNotDeleteIsToldOnceAndStaysInTheList)
{
    const auto drivers = [](TFrameEditor *editor) {
        auto *carriers = qobject_cast<TFrameEditorCarrier *>(editor);
        return carriers ? carriers->GetFrameQGridDriver()->cxGridFrameQGridDBTableView1 : nullptr;
    };
    const auto customersGrid = [](TFrameQGrid *(TFrameEditorCustomer::*grid)() const) {
        return [grid](TFrameEditor *editor) -> Ui::GridTableView * {
            auto *customers = qobject_cast<TFrameEditorCustomer *>(editor);
            return customers ? (customers->*grid)()->cxGridFrameQGridDBTableView1 : nullptr;
        };
    };
    const struct {
        Ui::TileItem *TFormMain::*tile;
        const char *table;
        const char *code;
        const char *row; // the row deleted, its code 'GRAVEL'
        const char *recordRow = nullptr; // a list beside the editor's record: the record, code 'GRAVELD'
        const char *recordCode = nullptr;
        const char *tab = nullptr;
        std::function<Ui::GridTableView *(TFrameEditor *)> besideRecord = {};
        const char *key = "row_id"; // the column that tells the rows apart
        // The condition that finds the row where it has no code of text, and the weighing screen
        // the site has where the list shows only on such a site.
        const char *found = nullptr;
        int industry = 0;
    } lists[] = {
        {&TFormMain::dxTileControl1ItemEditorZone, "vndrel30_zone", "zone", "(zone, vehicle_type, description) VALUES ('GRAVEL', 'TIPPER', 'Gravel run')"},
        {&TFormMain::dxTileControl1ItemEditorCarrier, "vndrel30_carrier", "carrier_id", "(carrier_id, name) VALUES ('GRAVEL', 'Gravel Haulage')"},
        {&TFormMain::dxTileControl1ItemEditorCarrier, "vndrel30_driver", "driver_id", "(driver_id, carrier_id, name) VALUES ('GRAVEL', 'GRAVELD', 'Gravel driver')",
         "INSERT INTO vndrel30_carrier (carrier_id, name) VALUES ('GRAVELD', 'Gravel Drivers')", "carrier_id", "Drivers", drivers},
        {&TFormMain::dxTileControl1ItemEditorCustomer, "vndrel30_customer", "customer_id", "(customer_id, name) VALUES ('GRAVEL', 'Gravel Buyer')"},
        {&TFormMain::dxTileControl1ItemEditorCustomer, "vndrel30_customer_shipping", "name",
         "(customer_row_id, name) VALUES ((SELECT row_id FROM vndrel30_customer WHERE customer_id = 'GRAVELD'), 'GRAVEL')",
         "INSERT INTO vndrel30_customer (customer_id, name) VALUES ('GRAVELD', 'Gravel Ship To')", "customer_id", "Shipping",
         customersGrid(&TFrameEditorCustomer::GetFrameQGridCustomerShipping)},
        {&TFormMain::dxTileControl1ItemEditorCustomer, "vndrel30_customer_contact", "first_name",
         "(customer_row_id, first_name) VALUES ((SELECT row_id FROM vndrel30_customer WHERE customer_id = 'GRAVELD'), 'GRAVEL')", nullptr,
         "customer_id", "Additional Contacts", customersGrid(&TFrameEditorCustomer::GetFrameQGridCustomerContact)},
        {&TFormMain::dxTileControl1ItemEditorMaterial, "vndrel30_material", "material_code", "(material_code, description) VALUES ('GRAVEL', 'Gravel')"},
        // A grain site's drying table of a material.
        {&TFormMain::dxTileControl1ItemEditorMaterial, "vndrel30_material_drying", nullptr,
         "(material_row_id, moisture, shrinkage, drying_cost) VALUES ((SELECT row_id FROM vndrel30_material WHERE material_code = 'GRAVELD'), 17.5, 3.4, 0.5)",
         "INSERT INTO vndrel30_material (material_code, description) VALUES ('GRAVELD', 'Gravel to dry')", "material_code", "Drying",
         [](TFrameEditor *editor) {
             auto *materials = qobject_cast<TFrameEditorMaterial *>(editor);
             return materials ? materials->cxGridDryingDBTableView1 : nullptr;
         },
         "row_id", "moisture = 17.5", GrainWeighing},
        {&TFormMain::dxTileControl1ItemEditorTaxRate, "vndrel30_tax_rate", "tax_id", "(tax_id, description) VALUES ('GRAVEL', 'Gravel levy')"},
        {&TFormMain::dxTileControl1ItemEditorCompany, "vndrel30_company_info", "company_id", "(company_id, name) VALUES ('GRAVEL', 'Gravel Company')"},
        {&TFormMain::dxTileControl1ItemEditorPriceRule, "vndrel30_price_rule", "rule_name", "(rule_name, description) VALUES ('GRAVEL', 'Gravel rule')",
         nullptr, nullptr, nullptr, {}, "price_rule_id"},
    };
    const QString lacking = QStringLiteral("The record was not deleted: the database lacks part of what this program keeps there.");
    const QString refused = QStringLiteral("The record was not deleted: the database does not let this computer's login delete these records.");
    struct Refusal {
        const char *name;
        std::function<void(const QString &table)> refuse, mend;
        const QString &told;
    };
    std::vector<Refusal> refusals = {{"table gone", [](const QString &table) { execute(QStringLiteral("ALTER TABLE %1 RENAME TO %1_away").arg(table)); },
                                      [](const QString &table) { execute(QStringLiteral("ALTER TABLE %1_away RENAME TO %1").arg(table)); }, lacking}};
    if (const std::optional<Rights> rights = rightsOn(QStringLiteral("DELETE")))
        refusals.push_back({"rights revoked", rights->revoke, rights->grant, refused});
    // A list beside a record whose row names none of its own is beside the record made before it.
    const char *lastRecordRow = nullptr;
    for (const auto &list : lists) {
        const QString table = QLatin1String(list.table);
        if (list.recordRow)
            execute(QLatin1String(list.recordRow));
        execute(QStringLiteral("INSERT INTO %1 %2").arg(table, QLatin1String(list.row)));
        const QString key = QLatin1String(list.key);
        const QString found = list.found ? QLatin1String(list.found) : QStringLiteral("%1 = 'GRAVEL'").arg(QLatin1String(list.code));
        const QString rowIdOf = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(key, table, found);
        TWeighOutSettings screen;
        screen.WeighOutViewType = list.industry ? list.industry : StandardWeighing;
        screen.Save();
        const QVariant rowId = DMDatabase->GetConnection()->execSQLScalar(rowIdOf);
        Ui::TileItem *tile = form->*list.tile;
        // The record a list beside it belongs to (code 'GRAVELD', in the table its INSERT names);
        // 1 for a list of its own.
        const auto recordsStored = [&] {
            if (!list.recordCode)
                return 1;
            const QString recordTable = QString::fromLatin1(list.recordRow ? list.recordRow : lastRecordRow).section(QLatin1Char(' '), 2, 2);
            return DMDatabase->GetConnection()
                ->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 'GRAVELD'").arg(recordTable, QLatin1String(list.recordCode)))
                .toInt();
        };
        if (list.recordRow)
            lastRecordRow = list.recordRow;
        // Opens the list on the row, as the clerk picks it.
        const auto openOnTheRow = [&](Data::Dataset *&rows, Ui::GridTableView *&shown) {
            tile->click();
            settle();
            auto *editor = qobject_cast<TFrameEditor *>(tile->detail());
            ASSERT_NE(editor, nullptr);
            Ui::GridTableView *view = editor->GetFrameQGrid()->cxGridFrameQGridDBTableView1;
            if (list.besideRecord) {
                view = listBesideRecord(editor, view, list.recordCode, list.tab, list.besideRecord);
                ASSERT_NE(view, nullptr) << list.tab;
            }
            rows = view->dataSet();
            ASSERT_TRUE(rows->locate(key, rowId));
            settle();
            // The clerk clicks the row: the navigation bar's Delete deletes in the list clicked.
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form, 5000));
            QTableView *table = view->table();
            ASSERT_TRUE(table->currentIndex().isValid());
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->currentIndex()).center());
            settle();
            ASSERT_EQ(rows->fieldByName(key)->value(), rowId);
            shown = view;
        };
        const auto deleteWithTheNavigationBar = [this] {
            clickNavItem(form->dxNavBar1ItemFileDelete);
            settle();
        };
        for (const Refusal &refusal : refusals) {
            SCOPED_TRACE((tile->text() + QStringLiteral(", ") + table + QStringLiteral(", ") + QLatin1String(refusal.name)).toStdString());
            Data::Dataset *rows = nullptr;
            Ui::GridTableView *view = nullptr;
            ASSERT_NO_FATAL_FAILURE(openOnTheRow(rows, view));
            refusal.refuse(table);
            const qsizetype before = answers->texts().size();
            const qsizetype alertsBefore = ShownAlertTexts().size();
            int readsAgain = 0;
            QMetaObject::Connection counted;
            counted = QObject::connect(rows, &Data::Dataset::afterRefresh, [&readsAgain] { ++readsAgain; });
            // What the list behind each box shows while the clerk reads it: its rows, and the row
            // the clerk is on.
            const int rowsShown = view->table()->model()->rowCount();
            QList<std::pair<int, QString>> shownBehindTheBoxes;
            answers->setBeforeAnswer([&] { shownBehindTheBoxes.append({view->table()->model()->rowCount(), rows->fieldByName(key)->asString()}); });
            deleteWithTheNavigationBar();
            // The details the delete owed are read once it is over, while the table is still
            // refused: whatever that read tells belongs to this Delete.
            QTRY_VERIFY_WITH_TIMEOUT(!TDetailReadAgain::Deferring(), 20000);
            settle();
            answers->setBeforeAnswer({});
            QObject::disconnect(counted);

            // The question whether to delete, then the refusal, once.
            const QStringList told = answers->texts().mid(before);
            ASSERT_EQ(told.size(), 2) << told.join('|').toStdString();
            EXPECT_TRUE(told.at(1).startsWith(refusal.told)) << told.at(1).toStdString();
            for (const char *engineWord : {"vndrel30_", "no such", "relation", "does not exist", "doesn't exist", "permission denied", "SQL"})
                EXPECT_FALSE(told.at(1).contains(QLatin1String(engineWord))) << engineWord << " in " << told.at(1).toStdString();
            EXPECT_EQ(ShownAlertTexts().mid(alertsBefore), QStringList()) << ShownAlertTexts().mid(alertsBefore).join('|').toStdString();
            const std::pair<int, QString> asStored{rowsShown, rowId.toString()};
            const QList<std::pair<int, QString>> shownAsStored{asStored, asStored};
            EXPECT_EQ(shownBehindTheBoxes, shownAsStored) << "behind the refusal the list shows its rows as stored";
            EXPECT_EQ(rows->fieldByName(key)->value(), rowId) << "the row is back where it stood";
            EXPECT_FALSE(rows->updatesPending()) << "nothing is left to delete behind the clerk's back";
            EXPECT_EQ(readsAgain, 0) << "the list is not read again";

            refusal.mend(table);
            EXPECT_EQ(DMDatabase->GetConnection()->execSQLScalar(rowIdOf), rowId) << "the row is still stored";
            EXPECT_EQ(recordsStored(), 1) << "the record the list belongs to is still stored";
            form->ActionHome->trigger();
            settle();
        }
        Data::Dataset *rows = nullptr;
        Ui::GridTableView *view = nullptr;
        ASSERT_NO_FATAL_FAILURE(openOnTheRow(rows, view));
        const qsizetype before = answers->texts().size();
        deleteWithTheNavigationBar();
        EXPECT_EQ(answers->texts().mid(before).size(), 1) << answers->texts().mid(before).join('|').toStdString();
        EXPECT_TRUE(DMDatabase->GetConnection()->execSQLScalar(rowIdOf).isNull()) << "deleted once the database is mended";
        EXPECT_EQ(recordsStored(), 1) << "the Delete in the list deleted the list's row alone";
        form->ActionHome->trigger();
        settle();
    }
}

VENDREL_ON_EVERY_ENGINE(TilesOnARefusingDatabase);

} // namespace
