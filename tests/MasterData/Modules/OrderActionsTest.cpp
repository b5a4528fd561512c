/*
 * Drives an order module through its actions, from adding materials and zones to clearing figures,
 * exporting, importing, directions and email, and checks the stored rows in SQL. Windows that
 * block the call under test are answered from outside it: the chooser must be told what to tick
 * before the post or action that opens its window, and a folder answer must be alive before an
 * export or import begins. Most tests start from the same customers, materials and zones on each
 * engine; the last one carries the files of one engine into another.
 */
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include "ChooserAnswerer.h"
#include "Database/Lookups/DMLookupTables.h"
#include "MasterData/Modules/DMCustomer.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "MasterDataFixture.h"
#include "Platform/Ui/Core/Component.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "support/Fakes/FakeOpener.h"
#include "support/TestEnvironment.h"
#include "support/Operator/CancelledBeside.h"
#include "support/Operator/FileDialogChoice.h"
#include "support/SecondSession.h"

namespace {

// Answers the folder browser with the folder given, and the import's format question.
class FolderAnswer {
public:
    // The call under test does not return while its dialog is open, so a timer looks for the
    // dialog every 5 ms from within the dialog's own event loop. The answers last as long as the
    // object, which is why the tests keep it in a block of its own around one export or import.
    explicit FolderAnswer(const QString &folder)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, folder] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible()) {
                    dialog->setDirectory(folder);
                    ChooseInFileDialog(dialog, folder);
                    // Queued, so the dialog closes after this callback has returned and not while
                    // the list of windows is still being walked.
                    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
                } else if (widget->isVisible() && widget->objectName() == QLatin1String("FormFormatSettings")) {
                    // The import's question about the files' date formats: the formats it proposes.
                    QMetaObject::invokeMethod(widget, "accept", Qt::QueuedConnection);
                }
            }
        });
        m_timer.start();
    }

private:
    // The timer stops when it is destroyed with the object, and no dialog is answered after that.
    QTimer m_timer;
};

// Two customers, two materials and two zones, and an order module over them.
class OrderActionsTest : public MasterDataFixture, public testing::WithParamInterface<TestEngine> {
protected:
    void SetUp() override
    {
        MasterDataFixture::SetUp();
        if (!useEngine(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
        connected();
        UpdateMasterDataSchemas();
        exec("INSERT INTO vndrel30_price_rule (rule_name, adjustment_type, adjustment_value) VALUES ('AMT', 'Amount', 2.25)");
        // ACME's terms differ on purpose from those of SAND below: kg against lb, shipment_ticket
        // against receipt_ticket, GST against HST. An item's value therefore tells which side it
        // came from. BARE has no taxes and no rule, for the cases where the order has nothing to
        // give. The odd signs in the email address are for the email test.
        exec("INSERT INTO vndrel30_customer (customer_id, name, company_id, payment_terms, pr_rule_name, pct_discount, unit_price_discount, "
             "material_taxes_payable, delivery_taxes_payable, invoice_unit, ticket_unit, ticket_table, contact_email) VALUES "
             "('ACME', 'Acme Gravel', 'C1', 2, 'AMT', 0, 2.25, 'GST', 'PST', 'tonne', 'kg', 'shipment_ticket', 'yard?cc=boss&x@acme.test'), "
             "('BARE', 'Bare Ltd', 'C1', 0, NULL, 0, 0, NULL, NULL, 'tonne', 'kg', NULL, NULL)");
        exec("INSERT INTO vndrel30_material (material_code, description, parent_name, source, unit_price, additional_fee, minimum_charge, "
             "charge_code, cost_rate, cost_fee, cost_code, ticket_table, ticket_unit, invoice_unit, cost_unit, taxes_payable) VALUES "
             "('SAND', 'Washed sand', 'Aggregates', 'North pit', 12.5, 1.5, 30, 'S-400', 4, 0.5, 'C-400', 'receipt_ticket', 'lb', 'ton', 'ton', 'HST'), "
             "('FILL', 'Clean fill', NULL, NULL, 3, 0, 0, 'F-1', 0, 0, NULL, NULL, NULL, NULL, NULL, 'EXEMPT')");
        // Both zones have the vehicle type TRI, so only the zone name tells the two pairs apart,
        // and no rate or fee of one equals that of the other except the haul pay fee.
        exec("INSERT INTO vndrel30_zone (zone, vehicle_type, description, parent_name, charge_unit, charge_rate, charge_fee, minimum_charge, "
             "minimum_quantity, pay_unit, pay_rate, pay_fee, charge_code, pay_code, taxes_payable) VALUES "
             "('NORTH', 'TRI', 'North tri-axle', 'Far', 'load', 40, 5, 80, 2, 'load', 30, 0, 'H-1', 'P-1', 'HAUL'), "
             "('SOUTH', 'TRI', 'South tri-axle', 'Near', 'load', 25, 2, 50, 1, 'load', 20, 0, 'H-2', 'P-2', 'HAUL')");
        // The module is made after the lists are filled, so its queries find the customers,
        // materials and zones when they open.
        orders.reset(Ui::Create<TDMOrder>(nullptr));
        orders->OpenQueries();
        // Set last: a SetUp that leaves early, for example for want of a server, keeps it false.
        ready = true;
    }

    void TearDown() override
    {
        // The order module is destroyed while the database module still exists, since its queries
        // work on that connection.
        orders.reset();
        MasterDataFixture::TearDown();
    }

    void exec(const char *sql) const { module->GetConnection()->execSQL(QString::fromUtf8(sql)); }
    // The function returns void because a failed ASSERT returns without a value. It leaves only
    // this helper, so the calling test goes on. The file is flushed and closed when it goes out of
    // scope.
    static void writeFile(const QTemporaryDir &folder, const char *name, const QByteArray &text)
    {
        QFile file(QDir(folder.path()).filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QVariant value(const QString &sql) const { return scalar(module->GetConnection(), sql); }

    // A new order of the customer, posted; the materials window it opens is answered by `chooser`.
    void postOrder(const char *customerId, const char *contractId)
    {
        // The new order belongs to the customer that is current in the customer module, so the
        // customer is located before the append; the order itself is given only its number.
        ASSERT_TRUE(orders->CustomerModule->QueryCustomer->locate(QStringLiteral("customer_id"), QLatin1String(customerId)));
        orders->QueryOrder->append();
        orders->QueryOrder->fieldByName("contract_id")->setAsString(QLatin1String(contractId));
        orders->QueryOrder->post();
    }

    ChooserAnswerer chooser;
    std::unique_ptr<TDMOrder> orders;
};

// The item's prices and code come from the material, its terms from the order, which took them
// over from the customer.
TEST_P(OrderActionsTest, TickedMaterialsTheOrderLacksBecomeItemsWithTheOrdersTermsAndTheMaterialsPrices)
{
    chooser.tick("material_code", {"FILL"});
    postOrder("ACME", "O-1");
    ASSERT_EQ(chooser.captions, QStringList{"Add Materials to Order"}) << "a new order offers its materials at once";
    EXPECT_EQ(chooser.titles.value(0), "Select the Materials that you would like to add to the following Order: [B]O-1[/B]");
    ASSERT_EQ(count("SELECT COUNT(*) FROM vndrel30_contract_item"), 1);

    chooser.tick("material_code", {"FILL", "SAND"});
    // Two are ticked and 2 is returned, but the table grows only from one item to two, because
    // FILL is already there.
    EXPECT_EQ(orders->AddMaterialsToOrder(), 2) << "the material the order has counts, though it adds nothing";
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_contract_item"), 2);
    // Traced for SAND: 12.5, 1.5 and S-400 are the material's, while kg, tonne, shipment_ticket
    // and GST are ACME's and win over lb, ton, receipt_ticket and HST. The print flags are
    // compared with the order's own values, so the test depends on no default.
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_contract_item i JOIN vndrel30_contract c ON c.row_id = i.contract_row_id "
                    "WHERE c.contract_id = 'O-1' AND i.item = 'SAND' AND i.material_code = 'SAND' AND i.item_cost_code = 'S-400' "
                    "AND i.description = 'Washed sand' AND i.unit_price = 12.5 AND i.additional_fee = 1.5 "
                    "AND i.pr_rule_name = 'AMT' AND i.unit_price_discount = 2.25 AND i.ticket_table = 'shipment_ticket' "
                    "AND i.ticket_unit = 'kg' AND i.invoice_unit = 'tonne' AND i.print_ticket = c.print_ticket "
                    "AND i.print_daily_total = c.print_daily_total AND i.taxes_payable = 'GST' "
                    "AND i.material_row_id = (SELECT row_id FROM vndrel30_material WHERE material_code = 'SAND')"),
              1);

    // Without material taxes on the order the item keeps the material's.
    chooser.tick("material_code", {"SAND"});
    // BARE's material taxes are NULL, so the HST of SAND stays on the item.
    postOrder("BARE", "O-2");
    EXPECT_EQ(value("SELECT i.taxes_payable FROM vndrel30_contract_item i JOIN vndrel30_contract c ON c.row_id = i.contract_row_id "
                    "WHERE c.contract_id = 'O-2'")
                  .toString(),
              "HST");

    chooser.cancelAll();
    EXPECT_EQ(orders->AddMaterialsToOrder(), 0) << "a cancelled window adds nothing";
    // The chooser still cancels at this point, so this step and the one before both give 0. The
    // edit is cancelled afterwards and the order is left as it was.
    orders->QueryOrder->edit();
    EXPECT_EQ(orders->AddMaterialsToOrder(), 0) << "an order being edited is offered nothing";
    orders->QueryOrder->cancel();
}

// A zone is recognised by its name together with the vehicle type.
TEST_P(OrderActionsTest, AZoneAndVehicleTypeTheOrderHasIsSkippedAndAnAddedZoneKeepsTheListsRates)
{
    postOrder("ACME", "O-1");
    chooser.tick("zone", {"NORTH"});
    EXPECT_EQ(orders->AddZonesToOrder(), 1);
    EXPECT_EQ(chooser.captions.last(), "Add Zones to Order");
    chooser.tick("zone", {"NORTH", "SOUTH"});
    // Again the result counts what was ticked: NORTH and SOUTH give 2, although only SOUTH adds a
    // row.
    EXPECT_EQ(orders->AddZonesToOrder(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_haul_rate WHERE zone = 'NORTH'"), 1) << "the pair the order has is skipped";
    // The rates 25, 2 and 50 are the zone's own. The taxes are the PST of ACME's delivery, not the
    // zone's HAUL, and the rule name AMT comes along, but the discount of 2.25 that material items
    // receive stays 0 here.
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_haul_rate h JOIN vndrel30_contract c ON c.row_id = h.contract_row_id "
                    "WHERE c.contract_id = 'O-1' AND h.zone = 'SOUTH' AND h.vehicle_type = 'TRI' AND h.charge_rate = 25 "
                    "AND h.charge_fee = 2 AND h.minimum_charge = 50 AND h.description = 'South tri-axle' AND h.pr_rule_name = 'AMT' "
                    "AND h.taxes_payable = 'PST' AND h.unit_price_discount = 0"),
              1);
    EXPECT_EQ(orders->QueryHaulRate->recordCount(), 2) << "the order's zones are read again";
}

// The check list of materials is read before a row is ticked: the ticket table, the units and
// the flags in the site's words (the names the Ticket Numbers and Measurement Units lists give
// them), not the keys stored in the material rows.
TEST_P(OrderActionsTest, TheMaterialsCheckListShowsTheListsWordsForTheMaterialsKeys)
{
    // The Ticket Numbers list makes its table, as its tile does.
    const std::unique_ptr<TDMTicketNumber> numbers(Ui::Create<TDMTicketNumber>(nullptr));
    // Rows that may already be in the table are removed first, so the two names below are the only
    // ones a key can find.
    exec("DELETE FROM vndrel30_ticket_number");
    exec("INSERT INTO vndrel30_ticket_number (table_name, description, next_ticket_number) "
         "VALUES ('shipment_ticket', 'Shipment Tickets', 1), ('receipt_ticket', 'Receipt Tickets', 1)");
    // Just the two units used here are replaced; other units in the list stay.
    exec("DELETE FROM vndrel30_measurement_unit WHERE unit_id IN ('lb', 'ton')");
    exec("INSERT INTO vndrel30_measurement_unit (unit_id, description, unit_type, conversion_factor_1) "
         "VALUES ('lb', 'Pounds', 1, 1), ('ton', 'Short Tons', 1, 0.0005)");
    // One flag is on and the other off, so that both words, Yes and No, are seen.
    exec("UPDATE vndrel30_material SET print_ticket = 1, print_barcode = 0 WHERE material_code = 'SAND'");
    DMLookupTables = new TDMLookupTables(nullptr);
    // The lists as the program's start loads them (the ticket-unit list is a copy of the units).
    DMLookupTables->LoadTicketTables();
    DMLookupTables->LoadMeasurementUnits();
    // The copy comes after the units are loaded, since it is taken from them.
    DMLookupTables->CopyUnitLookups();
    // The lists hang on a global pointer. The guard frees it and sets it to null on every way out,
    // also when an ASSERT below ends the test early, so no later test finds a dangling pointer.
    const auto lookupsGone = qScopeGuard([] {
        delete DMLookupTables;
        DMLookupTables = nullptr;
    });
    chooser.tick("material_code", {"SAND"});
    // The engine's name is part of the file name, so the picture of one engine does not replace
    // that of another. The 0 is only the parameter's index, which EngineName does not read.
    chooser.screenshot = QStringLiteral("add-materials-%1.png").arg(QString::fromStdString(EngineName({GetParam(), 0})));
    postOrder("ACME", "O-1");
    ASSERT_EQ(chooser.captions, QStringList{"Add Materials to Order"});
    QHash<QString, QString> sand;
    for (const QHash<QString, QString> &row : chooser.shownRows)
        if (row.value("material_code") == "SAND")
            sand = row;
    // Checked before the words, because an empty hash would answer each lookup with an empty
    // string and hide the real reason.
    ASSERT_FALSE(sand.isEmpty()) << "the list shows the material";
    // The row stores receipt_ticket, lb and ton; the list shows the descriptions that the lookup
    // tables hold for these keys.
    EXPECT_EQ(sand.value("ticket_table").toStdString(), "Receipt Tickets");
    EXPECT_EQ(sand.value("ticket_unit").toStdString(), "Pounds");
    EXPECT_EQ(sand.value("invoice_unit").toStdString(), "Short Tons");
    EXPECT_EQ(sand.value("cost_unit").toStdString(), "Short Tons");
    EXPECT_EQ(sand.value("print_ticket").toStdString(), "Yes");
    EXPECT_EQ(sand.value("print_barcode").toStdString(), "No");
    EXPECT_EQ(sand.value("description").toStdString(), "Washed sand");
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_contract_item"), 1) << "the words change nothing of what is ticked";
}

// The cleared figures reach the database when the action ends, also for an order of one item.
TEST_P(OrderActionsTest, ClearingTodaysFiguresOfAnOrderWithOneItemIsStoredAtOnce)
{
    chooser.tick("material_code", {"SAND"});
    postOrder("ACME", "O-1");
    // Written past the module's dataset, so the refresh below is needed before the list knows the
    // figures.
    exec("UPDATE vndrel30_contract_item SET loads_today = 3, quantity_today = 4.5");
    orders->QueryItems->refresh();
    ASSERT_EQ(orders->QueryItems->recordCount(), 1);

    orders->ActionClearTodaysTotalsOrder->trigger();
    // Neither an open edit nor a cached change may remain, or the cleared figures would exist only
    // in this window.
    EXPECT_EQ(orders->QueryItems->state(), Data::DatasetState::Browse);
    EXPECT_FALSE(orders->QueryItems->updatesPending());
    // Qt keeps connections by name, and a fresh id cannot clash with a connection that is already
    // open.
    const QString name = QUuid::createUuid().toString(QUuid::Id128);
    {
        // A second connection sees only what the first has committed, so zeros here prove more
        // than a query on the module's own connection would. The block ends the query and the
        // connection object first, because removeDatabase expects that nobody uses the connection
        // any more.
        QSqlDatabase second;
        // On SQLite the second connection opens the same database file; for the servers the
        // fixture supplies one to the scratch database.
        if (GetParam() == TestEngine::SQLite) {
            second = QSqlDatabase::addDatabase("QSQLITE", name);
            second.setDatabaseName(module->GetConnection()->database().databaseName());
            ASSERT_TRUE(second.open());
        } else {
            second = scratchConnection(name);
        }
        QSqlQuery query(second);
        ASSERT_TRUE(query.exec("SELECT loads_today, quantity_today FROM vndrel30_contract_item"));
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toInt(), 0);
        EXPECT_EQ(query.value(1).toDouble(), 0.0);
    }
    QSqlDatabase::removeDatabase(name);

    // One item: its figures are cleared and left for the user to post.
    exec("UPDATE vndrel30_contract_item SET loads_today = 2, quantity_today = 1.5");
    orders->QueryItems->refresh();
    orders->ActionClearTodaysTotalsItem->trigger();
    // Unlike the action for the whole order, this one leaves the record in edit with the zeros
    // unposted. The cancel at the end drops them, and the table keeps 2 and 1.5.
    EXPECT_EQ(orders->QueryItems->state(), Data::DatasetState::Edit);
    EXPECT_EQ(orders->QueryItems->fieldByName("loads_today")->asInteger(), 0);
    EXPECT_EQ(orders->QueryItems->fieldByName("quantity_today")->asFloat(), 0.0);
    orders->QueryItems->cancel();
}

// The order's items held by another computer: clearing today's figures waits beside the window,
// and Cancel clears nothing, in the list or the table, with nothing told; let go, the same action
// clears them.
TEST_P(OrderActionsTest, ClearingTodaysFiguresOfItemsAnotherComputerHoldsWaitsBesideAndCancelClearsNothing)
{
    chooser.tick("material_code", {"SAND", "FILL"});
    postOrder("ACME", "O-1");
    exec("UPDATE vndrel30_contract_item SET loads_today = 3, quantity_today = 4.5");
    orders->QueryItems->refresh();
    ASSERT_EQ(orders->QueryItems->recordCount(), 2);
    // Posting the order has already shown texts, so only those after this mark count as told by
    // the cancelled action.
    const qsizetype told = answerer->texts().size();
    {
        // The hold lasts for this block; the second try further down runs after it has ended.
        HeldByOtherComputer other(*module->GetConnection());
        other.hold(QStringLiteral("SELECT row_id FROM vndrel30_contract_item"));
        ExpectCancelledBesideTheWindow([&] { orders->ActionClearTodaysTotalsOrder->trigger(); },
                                       QStringLiteral("Clearing today's totals of the order..."), GetParam() == TestEngine::PostgreSQL ? 3000 : 12000);
    }
    EXPECT_EQ(answerer->texts().mid(told), QStringList()) << answerer->texts().mid(told).join(" | ").toStdString();
    EXPECT_FALSE(orders->QueryItems->updatesPending()) << "the cleared figures go in behind the user's back";
    // Two items with 3 loads each make 6, so a sum of 3 would mean that one item was cleared
    // alone.
    EXPECT_EQ(count("SELECT SUM(loads_today) FROM vndrel30_contract_item"), 6);
    // The list is added up from its own records, because a cancelled action could leave the table
    // right and zeros on the screen.
    int shownLoads = 0;
    for (orders->QueryItems->first(); !orders->QueryItems->eof(); orders->QueryItems->next())
        shownLoads += orders->QueryItems->fieldByName("loads_today")->asInteger();
    EXPECT_EQ(shownLoads, 6) << "the list shows figures that were not stored";

    orders->ActionClearTodaysTotalsOrder->trigger();
    EXPECT_EQ(count("SELECT SUM(loads_today) FROM vndrel30_contract_item"), 0);
    // Quantities are counted row by row, since a sum of zero alone would not show that each is
    // zero.
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_contract_item WHERE quantity_today <> 0"), 0);
    EXPECT_FALSE(orders->QueryItems->updatesPending());
}

// The five tables go to five files and come back between the site's prepare and clean-up
// scripts; a missing file is one line of the result while the other tables are still read.
TEST_P(OrderActionsTest, TheOrderTablesGoToFiveFilesAndComeBackBetweenTheSitesScripts)
{
    // These steps leave one row in each of the five tables: the order, its SAND item, the NORTH
    // zone and a Gate 4 in both location lists.
    chooser.tick("material_code", {"SAND"});
    postOrder("ACME", "O-1");
    chooser.tick("zone", {"NORTH"});
    orders->AddZonesToOrder();
    for (Data::Query *list : {orders->QueryPlacedAt, orders->QueryStation}) {
        list->append();
        list->fieldByName("description")->setAsString("Gate 4");
        list->post();
    }
    QTemporaryDir folder;
    const QStringList files = {"Order Table.csv", "Item Table.csv", "Haul Rate Table.csv", "Placed At Table.csv", "Station Table.csv"};
    {
        const FolderAnswer answer(folder.path());
        orders->ExportTables();
    }
    // A file that was not written has size 0 as well, so this covers both a missing and an empty
    // file.
    for (const QString &file : files)
        EXPECT_TRUE(QFileInfo(QDir(folder.path()).filePath(file)).size() > 0) << file.toStdString();

    const QString scripts = QDir(module->GetSQLFolderName()).filePath("DMOrder");
    const auto writeScript = [&](const char *name, const QString &text) {
        QFile file(QDir(scripts).filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    };
    // The prepare script makes the marker table and notes how many orders it sees. The clean-up
    // script adds the number of stations, the last table to be read, so each number shows when its
    // script ran.
    writeScript("import_prepare.sql", "CREATE TABLE import_marker (step VARCHAR(20), seen INTEGER);\n"
                                      "INSERT INTO import_marker SELECT 'prepare', COUNT(*) FROM vndrel30_contract;\n");
    writeScript("import_clean_up.sql", "INSERT INTO import_marker SELECT 'clean_up', COUNT(*) FROM vndrel30_station;\n");
    // The tables that belong to an order are emptied before the orders themselves.
    for (const char *table : {"vndrel30_station", "vndrel30_placed_at", "vndrel30_haul_rate", "vndrel30_contract_item", "vndrel30_contract"})
        exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)).toUtf8().constData());
    // With the item file gone, four files are left to read and the items must stay at 0.
    QFile::remove(QDir(folder.path()).filePath("Item Table.csv"));
    const qsizetype shown = dialogs().size();
    {
        const FolderAnswer answer(folder.path());
        orders->ImportTables();
    }
    // Removed before the checks, so that a failing ASSERT does not leave the scripts for a later
    // import to run.
    QFile::remove(QDir(scripts).filePath("import_prepare.sql"));
    QFile::remove(QDir(scripts).filePath("import_clean_up.sql"));

    EXPECT_EQ(count("SELECT seen FROM import_marker WHERE step = 'prepare'"), 0) << "the prepare script runs before the tables are read";
    EXPECT_EQ(count("SELECT seen FROM import_marker WHERE step = 'clean_up'"), 1) << "the clean-up script runs after the last table";
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_contract"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_haul_rate"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_placed_at"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_contract_item"), 0);
    ASSERT_EQ(dialogs().size(), shown + 1) << "one dialog tells the whole import";
    const QString result = dialogs().last();
    EXPECT_TRUE(result.contains(QDir::toNativeSeparators(QDir(folder.path()).filePath("Item Table.csv")) + " does not exist."))
        << result.toStdString();
    EXPECT_GE(result.count("Import complete"), 4) << result.toStdString();
    // Only the text before the missing file's message is counted: one finished table, the orders.
    // Without that message indexOf gives -1, left returns the whole text, and the count of 4 or
    // more fails the check.
    EXPECT_EQ(result.left(result.indexOf(" does not exist.")).count("Import complete"), 1) << "the orders are read before the items";
}

TEST_P(OrderActionsTest, DirectionsRunFromTheCompanyToTheLocationAndNeedItsPosition)
{
    DMLookupTables = new TDMLookupTables(nullptr);
    // ACME belongs to the company C1, whose position is the start of the route. The row is
    // inserted before the company list is loaded, or the list would not have it.
    exec("INSERT INTO vndrel30_company_info (company_id, location_latitude, location_longitude) VALUES ('C1', 44.25, -80.125)");
    DMLookupTables->LoadCompanyInfo();
    postOrder("ACME", "O-1");
    orders->QueryPlacedAt->append();
    orders->QueryPlacedAt->fieldByName("description")->setAsString("Gate 4");
    // A latitude of exactly 0 counts as no position, even though the longitude is filled in.
    orders->QueryPlacedAt->fieldByName("location_latitude")->setAsFloat(0.0);
    orders->QueryPlacedAt->fieldByName("location_longitude")->setAsFloat(-79.4163);
    orders->QueryPlacedAt->post();
    {
        const FakeOpener opener;
        orders->PlacedAtDirectionsButtonClick(nullptr, 1);
        EXPECT_TRUE(opener.openedAfterWait(0).isEmpty()) << "a position at latitude 0 opens nothing";
    }
    orders->QueryPlacedAt->edit();
    orders->QueryPlacedAt->fieldByName("location_latitude")->setAsFloat(43.7001);
    orders->QueryPlacedAt->post();
    const FakeOpener opener;
    // Index 0 must do nothing and index 1 must open the route, so one address in all is expected.
    // It puts the company's 44.25,-80.125 first and the location's 43.7001,-79.4163 second, each
    // as latitude and longitude.
    orders->PlacedAtDirectionsButtonClick(nullptr, 0);
    orders->PlacedAtDirectionsButtonClick(nullptr, 1);
    EXPECT_EQ(opener.openedAfterWait(), QStringList{"https://www.google.com/maps/dir/44.25,-80.125/43.7001,-79.4163"})
        << "only the glyph button opens, once";
    // Set to null after the delete, as other code reaches the lists through this global pointer.
    delete DMLookupTables;
    DMLookupTables = nullptr;
}

TEST_P(OrderActionsTest, EmailOpensTheMailProgramWithTheEncodedAddress)
{
    postOrder("ACME", "O-1");
    {
        const FakeOpener opener;
        orders->ActionSendEmail->trigger();
        EXPECT_EQ(opener.openedAfterWait(), QStringList{"mailto:yard%3Fcc=boss%26x@acme.test"})
            << "a \"?\" or \"&\" of the address adds no header";
    }
    // The action can still be triggered with the queries closed, so it has to cope without a
    // current order.
    orders->CloseQueries();
    const FakeOpener opener;
    orders->ActionSendEmail->trigger();
    EXPECT_TRUE(opener.openedAfterWait(0).isEmpty()) << "closed orders open nothing";
}

// Files of another system name the customer, the order and the material, not this database's
// row ids: the imported orders and items are linked by those names, and the Orders tile lists them.
TEST_P(OrderActionsTest, OrdersWithoutRowIdsAreLinkedByTheirNaturalKeys)
{
    QTemporaryDir folder;
    const auto write = [&](const char *name, const QByteArray &text) { writeFile(folder, name, text); };
    // O-7 occurs twice, once for ACME and once for BARE, while O-8 belongs to BARE alone.
    write("Order Table.csv", "customer_id,contract_id,description\nACME,O-7,North gate\nBARE,O-8,Pit\nBARE,O-7,Same number\n");
    write("Item Table.csv", "contract_id,item,material_code,unit_price\nO-8,SAND,SAND,12.5\nO-7,FILL,FILL,3\n");
    {
        const FolderAnswer answer(folder.path());
        orders->ImportTables();
    }
    const QString told = dialogs().isEmpty() ? QString() : dialogs().last();
    // Two files are read, so two are told as complete; the three that are not in the folder do not
    // stop the run.
    EXPECT_EQ(told.count("Import complete"), 2) << told.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_contract o JOIN vndrel30_customer c ON c.row_id = o.customer_row_id "
                    "WHERE c.customer_id = o.customer_id"),
              3)
        << "every order links to its customer";
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_contract_item i JOIN vndrel30_contract o ON o.row_id = i.contract_row_id "
                    "WHERE o.contract_id = 'O-8' AND o.customer_id = 'BARE' AND i.item = 'SAND'"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_contract_item i JOIN vndrel30_material m ON m.row_id = i.material_row_id "
                    "WHERE m.material_code = i.material_code"),
              2)
        << "every item links to its material";
    // The FILL item names only O-7, which fits two orders. It is still stored and linked to its
    // material, but its order stays NULL instead of being picked by chance.
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_contract_item WHERE item = 'FILL' AND contract_row_id IS NULL"), 1)
        << "an order number two customers share links no item";
}

// The files of one folder come in together or not at all: an item file that cannot be taken
// takes back the orders the same run read, and the office is told which file and why.
TEST_P(OrderActionsTest, AnItemFileThatIsRefusedLeavesNothingOfTheRun)
{
    // One refused item file: a label for the failure messages, the file's bytes, and a piece of
    // the text the user must be told.
    struct Case {
        const char *what;
        QByteArray items;
        const char *told;
    };
    const Case cases[] = {
        {"a header naming no column", "colour,weight\nred,1\n", "no column of the file is a column of the table vndrel30_contract_item"},
        {"UTF-8 with one stray byte", "contract_id,item,description\nO-8,SAND,Sable lav\xC3\xA9\nO-8,FILL,Remblai l\xE9ger\n",
         "The text at line 3, column 19 is neither UTF-8 nor windows-1252"},
        // An order without the item that would price its tickets would price them from nothing.
        {"one item price that is no number", "contract_id,item,material_code,unit_price\nO-8,SAND,SAND,12.5\nO-8,FILL,FILL,twelve\n",
         "1 of the rows could not be imported:\nLine "},
    };
    // The cases share one database, so each also relies on the one before having left nothing
    // behind.
    for (const Case &c : cases) {
        QTemporaryDir folder;
        const auto write = [&](const char *name, const QByteArray &text) { writeFile(folder, name, text); };
        write("Order Table.csv", "customer_id,contract_id,description\nACME,O-7,North gate\nBARE,O-8,Pit\n");
        write("Item Table.csv", c.items);
        // Dialogs add up over the cases; the mark limits the text below to this run.
        const qsizetype before = dialogs().size();
        {
            const FolderAnswer answer(folder.path());
            orders->ImportTables();
        }
        const QString told = dialogs().mid(before).join(QLatin1Char('\n'));
        // The order file is good in every case and comes before the items, so 0 here means that
        // orders already read were taken back.
        EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_contract"), 0) << c.what;
        EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_contract_item"), 0) << c.what;
        EXPECT_TRUE(told.startsWith(QStringLiteral("Nothing was imported from ") + QDir::toNativeSeparators(folder.path())))
            << c.what << ": " << told.toStdString();
        EXPECT_TRUE(told.contains(QLatin1String(c.told))) << c.what << ": " << told.toStdString();
        EXPECT_TRUE(told.contains(QLatin1String("Item Table.csv"))) << c.what << ": " << told.toStdString();
        EXPECT_FALSE(told.contains(QLatin1String("Import complete"))) << c.what << ": " << told.toStdString();
        // The module's own list is asked too, since it could still show orders whose rows are gone
        // from the table.
        EXPECT_EQ(orders->QueryOrder->recordCount(), 0) << c.what << ": the list shows no order that is not stored";
    }
}

// Every test of the suite runs once per engine, with the engine's name at the end of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Engines, OrderActionsTest, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB),
                         EngineName);

// The five files one site writes on SQLite come into another site's PostgreSQL database whole,
// in the order orders, items, zones, Location 1, Location 2, between that site's scripts.
class OrderTablesBetweenEnginesTest : public MasterDataFixture {
protected:
    void exec(const char *sql) const { module->GetConnection()->execSQL(QString::fromUtf8(sql)); }
    ChooserAnswerer chooser;
};

TEST_F(OrderTablesBetweenEnginesTest, TheFilesOfASQLiteSiteComeIntoPostgreSQL)
{
    // Asked for first, so that without the server the test stops before the SQLite half is done.
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    ASSERT_TRUE(useEngine(TestEngine::SQLite));
    connected();
    UpdateMasterDataSchemas();
    exec("INSERT INTO vndrel30_customer (customer_id, name, company_id) VALUES ('ACME', 'Acme Gravel', 'C1')");
    exec("INSERT INTO vndrel30_material (material_code, description, unit_price) VALUES ('SAND', 'Washed sand', 12.5)");
    exec("INSERT INTO vndrel30_zone (zone, vehicle_type, description, charge_rate) VALUES ('NORTH', 'TRI', 'North tri-axle', 40)");
    QTemporaryDir folder;
    {
        // The order module lives in this block only and is gone before its database is
        // disconnected below.
        std::unique_ptr<TDMOrder> orders(Ui::Create<TDMOrder>(nullptr));
        orders->OpenQueries();
        ASSERT_TRUE(orders->CustomerModule->QueryCustomer->locate(QStringLiteral("customer_id"), QStringLiteral("ACME")));
        // The tick is set before the post, because the post itself opens the materials window.
        chooser.tick("material_code", {"SAND"});
        orders->QueryOrder->append();
        orders->QueryOrder->fieldByName("contract_id")->setAsString("O-1");
        orders->QueryOrder->post();
        chooser.tick("zone", {"NORTH"});
        orders->AddZonesToOrder();
        for (Data::Query *list : {orders->QueryPlacedAt, orders->QueryStation}) {
            list->append();
            list->fieldByName("description")->setAsString("Gate 4");
            list->post();
        }
        const FolderAnswer answer(folder.path());
        orders->ExportTables();
    }
    // The listing is sorted by name and compared as a whole, so a missing file fails the test and
    // so does a sixth one.
    EXPECT_EQ(QDir(folder.path()).entryList({"*.csv"}, QDir::Files, QDir::Name),
              (QStringList{"Haul Rate Table.csv", "Item Table.csv", "Order Table.csv", "Placed At Table.csv", "Station Table.csv"}));

    // The first site is closed completely, with the global pointer cleared, before the other
    // engine is chosen. After connected() the dialogs are counted from the new connection.
    module->ActionDatabaseDisconnectExecute();
    module.reset();
    DMDatabase = nullptr;
    ASSERT_TRUE(useEngine(TestEngine::PostgreSQL));
    connected();
    // The new database gets its tables but no customers, materials or zones from the test; the
    // rows checked below can only come from the files.
    UpdateMasterDataSchemas();
    const QString scripts = QDir(module->GetSQLFolderName()).filePath("DMOrder");
    // Each script notes what the tables held when it ran.
    const QList<QPair<const char *, const char *>> siteScripts = {
        {"import_prepare.sql", "CREATE TABLE import_marker (step VARCHAR(20), orders INTEGER, stations INTEGER);\n"
                               "INSERT INTO import_marker SELECT 'prepare', (SELECT COUNT(*) FROM vndrel30_contract), "
                               "(SELECT COUNT(*) FROM vndrel30_station);\n"},
        {"import_clean_up.sql", "INSERT INTO import_marker SELECT 'clean_up', (SELECT COUNT(*) FROM vndrel30_contract), "
                                "(SELECT COUNT(*) FROM vndrel30_station);\n"}};
    for (const auto &[name, text] : siteScripts) {
        QFile file(QDir(scripts).filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Taken after the connect and the schema update, so that only the import's dialog is counted.
    const qsizetype shown = dialogs().size();
    {
        std::unique_ptr<TDMOrder> orders(Ui::Create<TDMOrder>(nullptr));
        orders->OpenQueries();
        const FolderAnswer answer(folder.path());
        orders->ImportTables();
    }
    for (const auto &[name, text] : siteScripts)
        QFile::remove(QDir(scripts).filePath(QLatin1String(name)));
    // Orders and stations are the first and the last table read. Their sum is 0 before the import
    // and 1 + 1 = 2 after it; a clean-up that ran too early would note less.
    EXPECT_EQ(count("SELECT orders + stations FROM import_marker WHERE step = 'prepare'"), 0) << "the prepare script runs first";
    EXPECT_EQ(count("SELECT orders + stations FROM import_marker WHERE step = 'clean_up'"), 2) << "the clean-up script runs last";
    // The price 12.5 and the rate 40 must keep their values on the way from one engine through the
    // file to the other.
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_contract_item WHERE item = 'SAND' AND unit_price = 12.5"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_haul_rate WHERE zone = 'NORTH' AND charge_rate = 40"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_placed_at"), 1);
    ASSERT_EQ(dialogs().size(), shown + 1);
    // One completion for each of the five files, all in the single dialog that the import shows.
    EXPECT_EQ(dialogs().last().count("Import complete: [B][COLOR=#"), 5) << dialogs().last().toStdString();
}

} // namespace
