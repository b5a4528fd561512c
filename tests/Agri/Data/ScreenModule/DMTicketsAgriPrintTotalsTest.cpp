#include <QSqlQuery>
#include <gtest/gtest.h>

#include "AgriPrintFixture.h"
#include "Database/DMDatabase.h"
#include "Tickets/Data/ImperialUnitTable.h"
#include "Tickets/Data/OtherComputer.h"
#include "Platform/Sys/Program/VdError.h"
#include "Tickets/Screen/Data/TicketsPrintOrderLists.h"

namespace {

class AgriPrintTotals : public AgriPrintFixture {
protected:
    void SetUp() override
    {
        AgriPrintFixture::SetUp();
        useEngine(TicketEngine::SQLite);
        connectWithTables({"grain_a"});
        TTicketOrderLists::DefaultFactory() = [this](TDMTruck *) { return orderLists.lists(); };
        makeAgri();
        // As the grain screen gives it: its weigh-out settings' invoice unit.
        agri->SetTodaysQuantityUnit(QStringLiteral("IT"));
    }

    // The triggers weigh the ticket: a net of kilograms in tonnes.
    void addTicket(const char *day, const char *material, int netKilograms, const char *placedAt = "Field 1")
    {
        db()->execSQL("INSERT INTO grain_a (ml_uuid, ticket_date, material_code, customer_id, contract_id, item, placed_at, station, gross, "
                      "tare, conversion_factor_1, conversion_factor_2, parent_serial_number) "
                      "VALUES (:u, :d, :m, 'C1', 'O11', 'SAND', :p, 'S1', :g, 0, 1, 0.001, 0)",
                      {QUuid::createUuid().toString(QUuid::WithoutBraces), QDateTime(QDate::fromString(day, Qt::ISODate), QTime(9, 0)), material,
                       placedAt, netKilograms});
    }

    QList<QVariantList> rows(Data::MemTable *table)
    {
        QList<QVariantList> all;
        for (table->first(); !table->eof(); table->next()) {
            QVariantList row;
            for (Data::Field *field : table->fields())
                row << field->value();
            all << row;
        }
        return all;
    }

    static std::string text(const QVariantList &row)
    {
        QStringList parts;
        for (const QVariant &value : row)
            parts << (value.metaType().id() == QMetaType::QDate || value.metaType().id() == QMetaType::QDateTime
                          ? value.toDate().toString(Qt::ISODate)
                          : value.toString());
        return parts.join('|').toStdString();
    }

    TicketsPrintOrderLists orderLists;
};

// The quantities name the invoice unit the screen gave (IT; by its id, as no unit table is read
// here).
TEST_F(AgriPrintTotals, AnEmptyListGivesSixEmptyTablesWithTheirColumnsAndLabels)
{
    openTickets();
    const std::pair<Data::MemTable *, QStringList> tables[] = {
        {agri->FDMemTableTodaysTotalsByMaterial, {"Date", "Material ID", "Description", "Loads", "Qty (IT)", "After Shrink (IT)", "Unit"}},
        {agri->FDMemTableTodaysTotalsByCustomer, {"Date", "Customer ID", "Name", "Loads", "Qty (IT)", "After Shrink (IT)", "Unit"}},
        {agri->FDMemTableTodaysTotalsByTruck, {"Date", "Truck ID", "Owner", "Loads", "Qty (IT)", "After Shrink (IT)", "Unit"}},
        {agri->FDMemTableTodaysTotalsByOrder, {"Date", "Customer ID", "Order ID", "Item ID", "Loads", "Qty (IT)", "After Shrink (IT)", "Unit"}},
        {agri->FDMemTableTodaysTotalsByPlacedAt, {"Date", "Customer ID", "Order ID", "Location 1", "Loads", "Qty (IT)", "After Shrink (IT)", "Unit"}},
        {agri->FDMemTableTodaysTotalsByStation, {"Date", "Customer ID", "Order ID", "Location 2", "Loads", "Qty (IT)", "After Shrink (IT)", "Unit"}},
    };
    for (const auto &[table, labels] : tables) {
        EXPECT_TRUE(table->isActive());
        EXPECT_EQ(table->recordCount(), 0);
        QStringList shown;
        for (Data::Field *field : table->fields())
            shown << field->displayLabel();
        EXPECT_EQ(shown, labels) << table->objectName().toStdString();
    }
}

TEST_F(AgriPrintTotals, TicketsAddUpByDateAndKeyEveryTicketCounted)
{
    addTicket("2026-12-19", "SAND", 10250);
    addTicket("2026-12-19", "SAND", 5500);
    addTicket("2026-12-19", "BARLEY", 1000, "");
    addTicket("2026-12-20", "SAND", 2000);
    openTickets();
    const QList<QVariantList> materials = rows(agri->FDMemTableTodaysTotalsByMaterial);
    ASSERT_EQ(materials.size(), 3);
    // BARLEY is in no material list: counted, without a description.
    // Ungraded loads keep their whole net after shrink.
    EXPECT_EQ(text(materials[0]), "2026-12-19|BARLEY||1|1|1|IT");
    EXPECT_EQ(text(materials[1]), "2026-12-19|SAND|Sand|2|15.75|15.75|IT");
    EXPECT_EQ(text(materials[2]), "2026-12-20|SAND|Sand|1|2|2|IT") << "another day is a row of its own";
    const QList<QVariantList> placedAt = rows(agri->FDMemTableTodaysTotalsByPlacedAt);
    ASSERT_EQ(placedAt.size(), 3);
    EXPECT_EQ(placedAt[0][3].toString(), "") << "an empty Location 1 is a group of its own";
    EXPECT_EQ(placedAt[0][4].toInt(), 1);
    EXPECT_EQ(placedAt[1][4].toInt(), 2);
}

// What the farmer is paid on: each load's net less the shrink its ticket prints (the shrinkage's
// share of the net to the hundredth, an exact half to the even hundredth), added up by group.
TEST_F(AgriPrintTotals, TheNetAfterShrinkTakesEachLoadsPrintedShrinkOffItsNet)
{
    const struct {
        int pounds;
        const char *shrinkage; // null: ungraded
    } loads[] = {{32500, "2.8"}, {28000, "4.5"}, {10250, "1.25"}, {4000, nullptr}};
    for (const auto &load : loads) {
        db()->execSQL("INSERT INTO grain_a (ml_uuid, ticket_date, material_code, customer_id, gross, tare, conversion_factor_1, "
                      "conversion_factor_2, parent_serial_number, shrinkage) VALUES (:u, :d, 'SAND', 'C1', :g, 0, 1, 1, -2, :s)",
                      {QUuid::createUuid().toString(QUuid::WithoutBraces), QDateTime(QDate(2026, 12, 19), QTime(9, 0)), load.pounds,
                       load.shrinkage ? QVariant(QString::fromLatin1(load.shrinkage).toDouble()) : QVariant(QMetaType(QMetaType::Double))});
    }
    openTickets();
    // By hand: 32,500 x 2.8 % = 910.00; 28,000 x 4.5 % = 1,260.00; 10,250 x 1.25 % = 128.125,
    // an exact half of a hundredth, 128.12; the ungraded 4,000 loses nothing. The net is 74,750;
    // after shrink 74,750 - 910 - 1,260 - 128.12 = 72,451.88.
    const QList<QVariantList> materials = rows(agri->FDMemTableTodaysTotalsByMaterial);
    ASSERT_EQ(materials.size(), 1);
    EXPECT_EQ(text(materials[0]), "2026-12-19|SAND|Sand|4|74750|72451.88|IT");
    Data::Field *afterShrink = agri->FDMemTableTodaysTotalsByCustomer->fieldByName("net_after_shrink_today");
    agri->FDMemTableTodaysTotalsByCustomer->first();
    EXPECT_EQ(afterShrink->displayLabel(), "After Shrink (IT)");
    EXPECT_DOUBLE_EQ(afterShrink->asFloat(), 72451.88) << "every grouping carries it";
}

// The groups of texts that sort differently by UTF-16 units, by case and as numbers, a null and
// an empty key among them: the table shows them as the engine's own grouping orders them.
TEST_F(AgriPrintTotals, GroupsComeInTheOrderOfTheEnginesOwnGrouping)
{
    const QVariant customers[] = {QStringLiteral("b"), QVariant(QMetaType(QMetaType::QString)), QStringLiteral("\U0001F600"),
                                  QStringLiteral("B"), QStringLiteral(""), QStringLiteral("\uFF21"), QStringLiteral("10"),
                                  QStringLiteral("9"), QStringLiteral("\u00C4"), QStringLiteral("a"), QStringLiteral("b"),
                                  QVariant(QMetaType(QMetaType::QString)), QStringLiteral("\U0001F600"), QStringLiteral("C1")};
    for (const QVariant &customer : customers)
        db()->execSQL("INSERT INTO grain_a (ml_uuid, ticket_date, material_code, customer_id, gross, tare, conversion_factor_1, "
                      "conversion_factor_2, parent_serial_number) VALUES (:u, :d, 'SAND', :c, 1000, 0, 1, 0.001, 0)",
                      {QUuid::createUuid().toString(QUuid::WithoutBraces), QDateTime(QDate(2026, 12, 19), QTime(9, 0)), customer});
    QStringList expected;
    QSqlQuery grouped(db()->database());
    ASSERT_TRUE(grouped.exec("SELECT customer_id, COUNT(*) FROM grain_a GROUP BY ticket_date_date, customer_id ORDER BY ticket_date_date, customer_id"));
    while (grouped.next())
        expected << (grouped.value(0).isNull() ? QStringLiteral("<null>") : grouped.value(0).toString()) + ':' + grouped.value(1).toString();
    ASSERT_EQ(expected.size(), 11);

    openTickets();
    QStringList shown;
    for (const QVariantList &row : rows(agri->FDMemTableTodaysTotalsByCustomer))
        shown << (row[1].isNull() ? QStringLiteral("<null>") : row[1].toString()) + ':' + row[3].toString();
    EXPECT_EQ(shown.join(u' ').toStdString(), expected.join(u' ').toStdString());
}

// A day's tickets in their units as each was written, one unit after another and back: every
// ticket's quantity goes to its own unit's group, whichever ticket was counted before it. The
// unit table is a metric site's (kg in MT, lb in ton); a ticket without a unit is in the invoice
// unit (IT, the table's Tons, in ton), one the table does not know is named as written. Each net
// is a power of two of tonnes, so each group's sum names its tickets: MT 1 + 4 + 32 = 37,
// ton 2 + 8 + 16 + 128 = 154.
TEST_F(AgriPrintTotals, EachTicketIsCountedInItsOwnUnitWhateverTheTicketBeforeIt)
{
    UseTheMetricUnitTable(*db());
    const std::pair<QVariant, int> tickets[] = {
        {QStringLiteral("kg"), 1000},    {QStringLiteral("lb"), 2000},   {QStringLiteral("kg"), 4000},  {QStringLiteral(" LB "), 8000},
        {QVariant(QMetaType(QMetaType::QString)), 16000}, {QStringLiteral("Kg"), 32000}, {QStringLiteral("xyz"), 64000}, {QStringLiteral("lb"), 128000},
    };
    for (const auto &[unit, kilograms] : tickets)
        db()->execSQL("INSERT INTO grain_a (ml_uuid, ticket_date, material_code, customer_id, gross, tare, conversion_factor_1, "
                      "conversion_factor_2, parent_serial_number, ticket_unit) VALUES (:u, :d, 'SAND', 'C1', :g, 0, 1, 0.001, 0, :t)",
                      {QUuid::createUuid().toString(QUuid::WithoutBraces), QDateTime(QDate(2026, 12, 19), QTime(9, 0)), kilograms, unit});
    openTickets();
    const QStringList expected{"2026-12-19|SAND|Sand|3|37|37|MT", "2026-12-19|SAND|Sand|4|154|154|ton", "2026-12-19|SAND|Sand|1|64|64|xyz"};
    QStringList shown;
    for (const QVariantList &row : rows(agri->FDMemTableTodaysTotalsByMaterial))
        shown << QString::fromStdString(text(row));
    EXPECT_EQ(shown, expected) << shown.join(" ; ").toStdString();
    // The same tickets read again (the list after another computer's store) count the same.
    agri->QueryTicket->refresh();
    shown.clear();
    for (const QVariantList &row : rows(agri->FDMemTableTodaysTotalsByMaterial))
        shown << QString::fromStdString(text(row));
    EXPECT_EQ(shown, expected) << shown.join(" ; ").toStdString();
}

TEST_F(AgriPrintTotals, ALabelsFileDoesNotRenameTheColumns)
{
    writeAgriScript("FDMemTableTodaysTotalsByMaterial_Labels.ini", "[Labels]\nc2=Commodity\nloads_today=Trucks\n");
    addTicket("2026-12-19", "SAND", 1000);
    openTickets();
    EXPECT_EQ(agri->FDMemTableTodaysTotalsByMaterial->fieldByName("c2")->displayLabel(), "Material ID");
    EXPECT_EQ(agri->FDMemTableTodaysTotalsByMaterial->fieldByName("loads_today")->displayLabel(), "Loads");
}

// ---- a stored ticket in the list and today's totals ----

// What the list and the totals tables show: the list's tickets in order, and each table's
// columns (name, type, size, caption) and rows.
QStringList shownRows(Data::Dataset *dataset, const QStringList &columns = {})
{
    QStringList shown;
    QStringList header;
    for (Data::Field *field : dataset->fields())
        if (columns.isEmpty() || columns.contains(field->fieldName()))
            header << QStringLiteral("%1:%2:%3:%4").arg(field->fieldName()).arg(int(field->dataType())).arg(field->size()).arg(field->displayLabel());
    shown << header.join(' ');
    for (int row = 0; row < dataset->recordCount(); ++row) {
        QStringList values;
        for (Data::Field *field : dataset->fields())
            if (columns.isEmpty() || columns.contains(field->fieldName())) {
                const QVariant value = dataset->valueAt(row, field);
                values << (value.isNull() ? QStringLiteral("<null>") : value.toString());
            }
        shown << values.join('|');
    }
    return shown;
}

struct StoreCase {
    const char *name;
    const char *table;
    QDate day;
    const char *material; // null: none
    enum Outcome { Stored, Refused, RolledBack } outcome;
    int listGains;
    // Without database events, the list read whole, then another computer stores a ticket of
    // the day, corrects the first and deletes the second before the store here.
    bool afterOthers = false;
};

const StoreCase storeCases[] = {
    {"SecondTicketOfAMaterial", "grain_a", QDate(2026, 12, 19), "SAND", StoreCase::Stored, 1},
    {"FirstTicketOfAMaterial", "grain_a", QDate(2026, 12, 19), "GRAVEL", StoreCase::Stored, 1},
    {"TicketWithoutMaterial", "grain_a", QDate(2026, 12, 19), nullptr, StoreCase::Stored, 1},
    {"TicketOfAnotherDay", "grain_a", QDate(2026, 12, 20), "SAND", StoreCase::Stored, 0},
    {"TicketOfAnotherTable", "grain_b", QDate(2026, 12, 19), "SAND", StoreCase::Stored, 0},
    {"RefusedTicket", "grain_a", QDate(2026, 12, 19), "SAND", StoreCase::Refused, 0},
    {"TicketRolledBackWithItsTransaction", "grain_a", QDate(2026, 12, 19), "SAND", StoreCase::RolledBack, 0},
    // Its own ticket and the other's in, the deleted one out.
    {"TicketAfterAnotherComputersWrites", "grain_a", QDate(2026, 12, 19), "SAND", StoreCase::Stored, 1, true},
};

class AgriPrintStoredTotals : public AgriPrintFixture, public testing::WithParamInterface<std::tuple<TicketEngine, StoreCase>> {
protected:
    void SetUp() override
    {
        AgriPrintFixture::SetUp();
        if (!useEngine(std::get<0>(GetParam())))
            VENDREL_SERVER_NOT_AVAILABLE("");
        connectWithTables({"grain_a", "grain_b"});
        TTicketOrderLists::DefaultFactory() = [this](TDMTruck *) { return orderLists.lists(); };
        makeAgri();
    }

    void store(const char *table, const QDate &day, const char *material, int gross, const char *customer)
    {
        Data::Query *row = newTicket(table, gross, 1000, 1, 0.001);
        row->fieldByName("ticket_date")->setValue(QDateTime(day, QTime(10, 0)));
        if (material)
            row->fieldByName("material_code")->setAsString(material);
        // Graded loads among ungraded ones: the totals kept ticket by ticket take the shrink off as
        // a whole reading does.
        if (gross > 5000)
            row->fieldByName("shrinkage")->setAsFloat(2.8);
        row->fieldByName("customer_id")->setAsString(customer);
        row->fieldByName("contract_id")->setAsString("O11");
        row->fieldByName("placed_at")->setAsString("Field 1");
        row->post();
    }

    // The list of one day, as the screen reads it.
    void openDay(const QDate &day)
    {
        Data::Query *tickets = agri->QueryTicket;
        tickets->close();
        tickets->macroByName("table_name").setAsIdentifier("grain_a");
        tickets->macroByName("where_clause").setAsRaw("WHERE { fn CONVERT(\"t1\".\"ticket_date_date\", DATE) } = { fn CONVERT(:ticket_date, DATE) }");
        tickets->paramByName("ticket_date").setAsString(day.toString(Qt::ISODate));
        tickets->open();
    }

    // The other computer's day: a ticket of the day stored, the first ticket's gross and
    // material corrected (its old material's group then holds only the ticket stored here), the
    // second deleted (its material's group goes).
    void writeElsewhere(const QDate &day, int first, int second)
    {
        OtherComputer other(*db());
        const QDateTime at(day, QTime(11, 0));
        other.connection().execSQL("INSERT INTO grain_a (ml_uuid, ticket_date, ticket_date_date, material_code, customer_id, contract_id, "
                                   "placed_at, gross, tare, conversion_factor_1, conversion_factor_2, parent_serial_number) "
                                   "VALUES (:u, :d, :dd, 'GRAVEL', 'C2', 'O11', 'Field 1', 9000, 1000, 1, 0.001, 0)",
                                   {QUuid::createUuid().toString(QUuid::WithoutBraces), at, day});
        other.read(QStringLiteral("grain_a"), first);
        other.set("gross", 12500);
        other.set("material_code", "OATS");
        other.save();
        other.remove(QStringLiteral("grain_a"), second);
    }

    QList<QStringList> shown()
    {
        QList<QStringList> all{shownRows(agri->QueryTicket, {"serial_number", "material_code", "customer_id", "net_3"})};
        for (Data::MemTable *table : {agri->FDMemTableTodaysTotalsByMaterial, agri->FDMemTableTodaysTotalsByCustomer, agri->FDMemTableTodaysTotalsByTruck,
                                      agri->FDMemTableTodaysTotalsByOrder, agri->FDMemTableTodaysTotalsByPlacedAt, agri->FDMemTableTodaysTotalsByStation})
            all << shownRows(table);
        return all;
    }

    TicketsPrintOrderLists orderLists;
};

// The list and totals after a store are those a reading of the whole list gives.
TEST_P(AgriPrintStoredTotals, TheListAndTotalsAfterAStoreAreThoseOfTheWholeListReadAgain)
{
    const StoreCase &c = std::get<1>(GetParam());
    const QDate day(2026, 12, 19);
    store("grain_a", day, "SAND", 11000, "C1");
    store("grain_a", day, "BARLEY", 3000, "C2");
    store("grain_a", day.addDays(1), "SAND", 5000, "C1");
    openDay(day);
    const QList<QStringList> before = shown();
    const int listed = agri->QueryTicket->recordCount();
    ASSERT_EQ(listed, 2);
    if (c.afterOthers) {
        // The screen started with PostgreSQL's alerter; from here on it runs without it.
        DMDatabase->ActivateEventAlerter(false);
        ASSERT_FALSE(DMDatabase->IsEventAlerterActive());
        // Read whole as the list's own refresh reads it: the changes it shows are not read again.
        agri->QueryTicket->refresh();
        EXPECT_EQ(shown(), before) << "a list read again counts the same day";
        ASSERT_TRUE(agri->QueryTicket->locate("material_code", "SAND"));
        const int first = agri->QueryTicket->fieldByName("serial_number")->asInteger();
        ASSERT_TRUE(agri->QueryTicket->locate("material_code", "BARLEY"));
        const int second = agri->QueryTicket->fieldByName("serial_number")->asInteger();
        ASSERT_NO_FATAL_FAILURE(writeElsewhere(day, first, second));
    }

    if (c.outcome == StoreCase::Refused) {
        refuseNegativeGross(c.table);
        EXPECT_THROW(store(c.table, c.day, c.material, -5, "C1"), VdError);
    } else if (c.outcome == StoreCase::RolledBack) {
        db()->startTransaction();
        store(c.table, c.day, c.material, 7000, "C1");
        EXPECT_EQ(agri->QueryTicket->recordCount(), listed) << "the list waits for the transaction's end";
        db()->rollback();
    } else {
        store(c.table, c.day, c.material, 7000, "C1");
    }
    const QList<QStringList> after = shown();
    EXPECT_EQ(agri->QueryTicket->recordCount(), listed + c.listGains);
    if (c.listGains == 0) {
        EXPECT_EQ(after, before) << "a ticket the list does not show changes nothing";
    } else {
        EXPECT_NE(after[1], before[1]) << "the material totals count the ticket";
    }

    openDay(day);
    const QList<QStringList> reread = shown();
    ASSERT_EQ(after.size(), reread.size());
    for (qsizetype i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i], reread[i]) << "table " << i << ":\n" << after[i].join('\n').toStdString() << "\nread whole:\n"
                                       << reread[i].join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, AgriPrintStoredTotals,
                         testing::Combine(testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                                          testing::ValuesIn(storeCases)),
                         [](const auto &info) {
                             return ticketEngineName(testing::TestParamInfo<TicketEngine>(std::get<0>(info.param), 0)) + "_"
                                    + std::get<1>(info.param).name;
                         });

} // namespace
