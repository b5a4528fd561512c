/*
 * Checks that a detail dataset follows the current row of its master through a DataSource. With a
 * MemTable the detail narrows rows it already holds by its index fields; with a Query the master's
 * field feeds a parameter of the same name and the rows are read again from the database. The
 * tests move, close or pause the master and then look at what the detail shows. The last one
 * checks that a value too long for its field is refused on both copying paths.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"

using namespace Data;

namespace {

// Three orders and five items linked in memory. SetUp leaves the master on order 1, so each test
// starts with items a and b showing.
class OrderItems : public testing::Test {
protected:
    void SetUp() override
    {
        orders.addFieldDef(QStringLiteral("row_id"), FieldType::Integer);
        orders.addFieldDef(QStringLiteral("contract_id"), FieldType::String, 20);
        orders.open();
        orders.appendRecord({1, QStringLiteral("A")});
        orders.appendRecord({2, QStringLiteral("B")});
        orders.appendRecord({3, QStringLiteral("C")});
        orders.first();

        items.addFieldDef(QStringLiteral("contract_row_id"), FieldType::Integer);
        items.addFieldDef(QStringLiteral("item"), FieldType::String, 20);
        // The first index field is matched with the master's row_id; the second sorts the rows
        // within one order.
        items.setIndexFieldNames(QStringLiteral("contract_row_id;item"));
        items.open();
        // Appended out of order on purpose: b comes before a, and the orders are mixed, so the
        // expected lists hold only if the index both selects and sorts.
        for (const auto &[order, item] : std::vector<std::pair<int, const char *>>{{1, "b"}, {2, "x"}, {1, "a"}, {2, "y"}, {2, "z"}})
            items.appendRecord({order, QString::fromLatin1(item)});
        items.setMasterFields(QStringLiteral("row_id"));
        items.setMasterSource(&ordersSource);
    }

    // Reads by row number, counted from 0, without stepping the detail along. recNo(), by
    // contrast, counts from 1.
    QStringList itemNames()
    {
        QStringList names;
        for (int r = 0; r < items.recordCount(); ++r)
            names << items.valueAt(r, items.fieldByName(QStringLiteral("item"))).toString();
        return names;
    }

    MemTable orders;
    // Takes the address of orders, so it must stay declared after it; items, declared last, is
    // destroyed before both.
    DataSource ordersSource{&orders};
    MemTable items;
};

TEST_F(OrderItems, DetailShowsTheRowsOfTheMastersCurrentRow)
{
    EXPECT_EQ(itemNames(), (QStringList{"a", "b"}));
    int scrolls = 0;
    QObject::connect(&items, &Dataset::afterScroll, [&] { ++scrolls; });
    orders.next();
    EXPECT_EQ(itemNames(), (QStringList{"x", "y", "z"}));
    EXPECT_EQ(items.recNo(), 1);
    EXPECT_EQ(scrolls, 1) << "the detail's own scroll handlers hear of the move";
    // Order 3 has no items, so the detail becomes empty and keeps none of order 2's rows.
    orders.next();
    EXPECT_TRUE(items.isEmpty());
}

TEST_F(OrderItems, ANewDetailRowBelongsToTheMaster)
{
    orders.setRecNo(3);
    // The test never sets contract_row_id: append() itself fills it with 3 from the master's row.
    // Without that, the posted row would not match order 3 and would not show.
    items.append();
    EXPECT_EQ(items.fieldByName(QStringLiteral("contract_row_id"))->asInteger(), 3);
    items.fieldByName(QStringLiteral("item"))->setAsString(QStringLiteral("new"));
    items.post();
    EXPECT_EQ(itemNames(), QStringList{"new"});
}

TEST_F(OrderItems, DetailWaitsWhileTheMastersControlsAreDisabled)
{
    orders.disableControls();
    orders.next();
    // The master already stands on order 2, but the detail keeps order 1's rows until
    // enableControls() lets it catch up.
    EXPECT_EQ(itemNames(), (QStringList{"a", "b"}));
    orders.enableControls();
    EXPECT_EQ(itemNames(), (QStringList{"x", "y", "z"}));
}

TEST_F(OrderItems, AClosedOrEmptyMasterShowsNoDetail)
{
    orders.close();
    EXPECT_TRUE(items.isEmpty());
    // Closing the memory table dropped its rows, so after reopening there is no current row to
    // match, although items still holds its five.
    orders.open();
    EXPECT_TRUE(items.isEmpty()) << "the reopened master has no rows";
}

TEST(MasterDetailQuery, ParameterNamedAfterTheMasterFieldReadsTheDetailRows)
{
    QTemporaryDir folder;
    Connection c;
    c.setDriverName(QStringLiteral("SQLite"));
    c.params().setValue(QStringLiteral("Database"), folder.filePath(QStringLiteral("md.sqlite")));
    c.open();
    c.execSQL(QStringLiteral("CREATE TABLE contract (row_id INTEGER PRIMARY KEY, contract_id VARCHAR(10))"));
    c.execSQL(QStringLiteral("CREATE TABLE contract_item (row_id INTEGER PRIMARY KEY, contract_row_id INTEGER, item VARCHAR(10))"));
    c.execSQL(QStringLiteral("INSERT INTO contract VALUES (1, 'A'), (2, 'B')"));
    c.execSQL(QStringLiteral("INSERT INTO contract_item (contract_row_id, item) VALUES (1, 'a1'), (2, 'b1'), (2, 'b2')"));
    Query orders, items;
    orders.setConnection(&c);
    orders.setSql(QStringLiteral("SELECT * FROM contract ORDER BY row_id"));
    DataSource source(&orders);
    items.setConnection(&c);
    // The parameter has the name of the master field, and that is how it gets its value. The
    // master is opened first, so the detail's first read already has row_id 1 and finds a1 alone.
    items.setSql(QStringLiteral("SELECT * FROM contract_item WHERE contract_row_id = :row_id ORDER BY item"));
    items.setMasterSource(&source);
    items.setMasterFields(QStringLiteral("row_id"));
    orders.open();
    items.open();
    EXPECT_EQ(items.recordCount(), 1);
    Field *item = items.fieldByName(QStringLiteral("item"));
    // Added after the detail was opened and before the master moves. Three rows for order 2 can
    // therefore only come from a new read, not from rows loaded earlier.
    c.execSQL(QStringLiteral("INSERT INTO contract_item (contract_row_id, item) VALUES (2, 'b3')"));
    orders.next();
    EXPECT_EQ(items.recordCount(), 3) << "read again from the database for the new master row";
    // Code that keeps a Field pointer relies on this: the pointer taken at order 1 must give order
    // 2's value, b1, after the move.
    EXPECT_EQ(items.fieldByName(QStringLiteral("item")), item) << "the fields stay the same objects";
    EXPECT_EQ(item->asString(), QStringLiteral("b1"));
}

// Every way the layer writes a value refuses one longer than its field: a copy of rows, and a
// detail row that takes its master's value.
TEST(FieldLength, CopiesAndDetailRowsRefuseWhatTheFieldCannotHold)
{
    MemTable wide;
    wide.addFieldDef(QStringLiteral("table_name"), FieldType::String, 200);
    wide.open();
    wide.appendRecord({QString(200, u'x')});
    MemTable narrow;
    narrow.addFieldDef(QStringLiteral("table_name"), FieldType::String, 40);
    narrow.open();
    // CopyStructure is left out, so narrow keeps its own field of 40 characters and the text of
    // 200 does not fit. The refused row must not stay behind half written.
    EXPECT_THROW(narrow.copyDataSet(&wide, MemTable::CopyOptions(MemTable::CopyData | MemTable::CopyRestart)), VdError);
    EXPECT_TRUE(narrow.isEmpty());

    DataSource masterSource;
    masterSource.setDataSet(&wide);
    narrow.setMasterFields(QStringLiteral("table_name"));
    narrow.setMasterSource(&masterSource);
    wide.first();
    // Here append() is what writes the value, taking table_name from the master's row, so the
    // length check has to apply before the user enters anything.
    EXPECT_THROW(narrow.append(), VdError);
}

} // namespace
