/*
 * Checks the dataset classes on MemTable, which holds its rows in memory, so no database is
 * needed. A test defines fields, opens the table, moves the cursor, and writes through fields
 * between edit or append and post; it then compares rows, events or errors. The Trucks fixture
 * gives many tests the same four rows, and their expected lists rest on its values. Other tests
 * build their own tables for bulk fills, ordering, computed fields and name lookup, and the
 * SerialList tests refresh rows from a second table that stands for a new read of the source.
 */
#include <QSignalSpy>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <gtest/gtest.h>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"

using namespace Data;

namespace {

// Four rows picked for their edges: t2 is in lower case to tell exact from case-blind comparison,
// T4 has a null type and a tare of 0, and the tares 12000, 5000, 9000 and 0 are all different, so
// that an order by tare is definite. Changing a value here changes the expected lists of many
// tests.
class Trucks : public testing::Test {
protected:
    // Also called by hand from the refresh test, once for each case. It adds the field definitions
    // every time, so the table must be closed and cleared of them before a second call.
    void SetUp() override
    {
        table.setObjectName(QStringLiteral("MemTableTruck"));
        table.addFieldDef(QStringLiteral("truck_id"), FieldType::String, 10);
        table.addFieldDef(QStringLiteral("vehicle_type"), FieldType::String, 10);
        table.addFieldDef(QStringLiteral("tare"), FieldType::Integer);
        table.addFieldDef(QStringLiteral("enabled"), FieldType::Boolean);
        table.addFieldDef(QStringLiteral("pdf_write"), FieldType::Integer);
        table.addFieldDef(QStringLiteral("tare_date"), FieldType::DateTime);
        table.createDataSet();
        add("T1", "TRUCK", 12000, true, 0);
        add("t2", "TRAILER", 5000, false, 0);
        add("T3", "TRUCK", 9000, false, 1);
        add("T4", QVariant(), 0, false, 0);
        // Tests that edit without moving first count on standing at T1.
        table.first();
    }

    // The values go in the order of the field definitions above. Every row gets the same date, so
    // a filter on it matches all four.
    void add(const char *id, const QVariant &type, int tare, bool enabled, int pdf)
    {
        table.appendRecord({QString::fromLatin1(id), type, tare, enabled, pdf, QDateTime(QDate(2024, 3, 5), QTime(6, 0))});
    }

    // Reads the rows by position, without moving the cursor, so it disturbs neither the current
    // row nor an event log. It follows the view: the current order, without the rows a filter
    // hides.
    QStringList ids()
    {
        QStringList list;
        for (int r = 0; r < table.recordCount(); ++r)
            list << table.valueAt(r, table.fieldByName(QStringLiteral("truck_id"))).toString();
        return list;
    }

    // Looks the field up at each call instead of keeping it, since a close takes the table's
    // fields away.
    Field *f(const char *name) { return table.fieldByName(QString::fromLatin1(name)); }

    MemTable table;
};

TEST_F(Trucks, InsertEditDeleteRunTheirEventsInOrder)
{
    QStringList events;
    // Makes one handler for each event. The name is copied into it, because the parameter is gone
    // by the time the event comes; the list is shared by reference.
    auto log = [&](const char *name) { return [&events, name] { events << QString::fromLatin1(name); }; };
    QObject::connect(&table, &Dataset::beforeInsert, log("beforeInsert"));
    QObject::connect(&table, &Dataset::newRecord, log("newRecord"));
    QObject::connect(&table, &Dataset::afterInsert, log("afterInsert"));
    QObject::connect(&table, &Dataset::beforePost, log("beforePost"));
    QObject::connect(&table, &Dataset::afterPost, log("afterPost"));
    QObject::connect(&table, &Dataset::beforeEdit, log("beforeEdit"));
    QObject::connect(&table, &Dataset::afterEdit, log("afterEdit"));
    QObject::connect(&table, &Dataset::beforeDelete, log("beforeDelete"));
    QObject::connect(&table, &Dataset::afterDelete, log("afterDelete"));
    QObject::connect(&table, &Dataset::beforeScroll, log("beforeScroll"));
    QObject::connect(&table, &Dataset::afterScroll, log("afterScroll"));

    // An append leaves the old row, so the scroll events come inside the insert: beforeScroll
    // ahead of newRecord, afterScroll last. The post adds its own two events and no scroll,
    // because the cursor stays on the new row.
    table.append();
    EXPECT_EQ(table.state(), DatasetState::Insert);
    f("truck_id")->setAsString(QStringLiteral("T9"));
    table.post();
    EXPECT_EQ(events, (QStringList{"beforeInsert", "beforeScroll", "newRecord", "afterInsert", "afterScroll", "beforePost", "afterPost"}));
    EXPECT_EQ(table.recordCount(), 5);
    EXPECT_EQ(f("truck_id")->asString(), QStringLiteral("T9"));

    // An edit stays on its row and so brings no scroll; the delete does, as another row becomes
    // current. The field is given text here and converts it to the number 7000.
    events.clear();
    table.edit();
    f("tare")->setValue(QStringLiteral("7000"));
    table.post();
    EXPECT_EQ(f("tare")->asInteger(), 7000);
    table.deleteRecord();
    EXPECT_EQ(events, (QStringList{"beforeEdit", "afterEdit", "beforePost", "afterPost", "beforeDelete", "beforeScroll", "afterDelete",
                                   "afterScroll"}));
    EXPECT_EQ(table.recordCount(), 4);
}

TEST_F(Trucks, CancelUndoesAnEditAndDropsAnInsert)
{
    table.edit();
    f("tare")->setAsInteger(1);
    table.cancel();
    EXPECT_EQ(f("tare")->asInteger(), 12000);
    // Row numbers start at 1, so this is T3. The insert takes place 3 and pushes T3 to 4; the
    // cancel removes it and goes back to T3.
    table.setRecNo(3);
    table.insert();
    EXPECT_EQ(table.recNo(), 3) << "an insert comes before the current row";
    table.cancel();
    EXPECT_EQ(table.recordCount(), 4);
    EXPECT_EQ(table.state(), DatasetState::Browse);
    EXPECT_EQ(f("truck_id")->asString(), QStringLiteral("T3")) << "back on the row that was current";
    // The append stands at the end of the list, yet its cancel returns to T3, the row left behind,
    // and not to the last row.
    table.append();
    table.cancel();
    EXPECT_EQ(f("truck_id")->asString(), QStringLiteral("T3"));
}

// A grid whose current row was the new one moves its cursor while the row goes.
TEST_F(Trucks, AViewMovingTheCursorWhileAWrittenInsertIsCancelledStoresNothing)
{
    // Moving off a row that was written to normally posts it. This move comes from inside the
    // cancel, while the row is being removed, and must not be taken for such a scroll, or the
    // cancelled row would be stored.
    QObject::connect(&table, &Dataset::rowAboutToBeRemoved, &table, [this] { table.setRecNo(1); });
    // Counts the attempts to post, which would show a store even if the row were taken away again
    // afterwards.
    const QSignalSpy posts(&table, &Dataset::beforePost);
    table.setRecNo(2);
    table.insert();
    f("truck_id")->setAsString(QStringLiteral("NEW"));
    table.cancel();
    EXPECT_EQ(table.state(), DatasetState::Browse);
    EXPECT_EQ(posts.count(), 0) << "a database would have the row";
    EXPECT_EQ(table.recordCount(), 4);
    EXPECT_FALSE(table.locate(QStringLiteral("truck_id"), QStringLiteral("NEW")));
}

TEST_F(Trucks, ScrollingPostsAChangedRowAndCancelsAnUntouchedInsert)
{
    // Leaving a changed row posts it without a call to post, as a user expects who moves on in a
    // grid.
    table.edit();
    f("tare")->setAsInteger(11111);
    table.next();
    EXPECT_EQ(table.state(), DatasetState::Browse);
    table.first();
    EXPECT_EQ(f("tare")->asInteger(), 11111);
    // Nothing was written to this row, so moving away cancels it instead of posting an empty
    // record.
    table.append();
    table.first();
    EXPECT_EQ(table.recordCount(), 4) << "an insert nobody wrote to is not kept";
}

TEST_F(Trucks, ValuesAreConvertedOrRefused)
{
    table.edit();
    // Spaces around a number are dropped, and the field holds the integer 4200, not the text.
    f("tare")->setValue(QStringLiteral(" 4200 "));
    EXPECT_EQ(f("tare")->value(), QVariant(4200));
    EXPECT_THROW(f("tare")->setValue(QStringLiteral("heavy")), VdError);
    EXPECT_EQ(f("tare")->asInteger(), 4200) << "a refused value leaves the field as it was";
    // Ten characters fill the field exactly and are taken; the fourteen below are refused. The
    // message names the field by its display label once one is set.
    f("truck_id")->setAsString(QStringLiteral("ABCDEFGHIJ"));
    f("truck_id")->setDisplayLabel(QStringLiteral("Truck ID"));
    try {
        f("truck_id")->setAsString(QStringLiteral("ABCDEFGHIJKLMN"));
        ADD_FAILURE() << "a value longer than its field was taken";
    } catch (const VdError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("The value of \"Truck ID\" is 14 characters long; the field holds at most 10 characters."));
    }
    EXPECT_EQ(f("truck_id")->asString(), QStringLiteral("ABCDEFGHIJ")) << "never cut, and the field keeps its value";
    f("tare_date")->setValue(QStringLiteral("2024-03-05 06:30:00"));
    EXPECT_EQ(f("tare_date")->asDateTime(), QDateTime(QDate(2024, 3, 5), QTime(6, 30)));
    f("enabled")->setValue(QStringLiteral("True"));
    EXPECT_TRUE(f("enabled")->asBoolean());
    // The cancel returns the table to browse state, where a write is refused.
    table.cancel();
    EXPECT_THROW(f("tare")->setAsInteger(1), VdError) << "writing needs edit or insert state";
    // Read-only goes before the state: the write fails even though the table is being edited.
    f("tare")->setReadOnly(true);
    table.edit();
    EXPECT_THROW(f("tare")->setAsInteger(1), VdError);
}

TEST_F(Trucks, ValidateHandlerSeesTheNewValueAndMayRefuseIt)
{
    // The handler already finds the new value in the field when it runs, so it can use the field's
    // typed reads. If it throws, the old value is put back and the error goes on to the writer.
    QVariant seen;
    QObject::connect(f("tare"), &Field::validate, [&](Field *field) {
        seen = field->value();
        if (field->asInteger() < 0)
            throw VdError(QStringLiteral("negative"));
    });
    int changes = 0;
    QObject::connect(f("tare"), &Field::changed, [&] { ++changes; });
    table.edit();
    f("tare")->setAsInteger(100);
    EXPECT_EQ(seen, QVariant(100));
    EXPECT_THROW(f("tare")->setAsInteger(-5), VdError);
    EXPECT_EQ(f("tare")->asInteger(), 100);
    // The changed signal follows an accepted value: the 100 gives one, the refused -5 none.
    EXPECT_EQ(changes, 1);
}

TEST_F(Trucks, AnErrorFromABeforeHandlerStopsTheOperation)
{
    // The exception passes out through the signal to the caller of post, before the row is stored.
    QObject::connect(&table, &Dataset::beforePost, [](Dataset *ds) {
        if (ds->fieldByName(QStringLiteral("truck_id"))->isNull())
            throw VdError(QStringLiteral("Truck ID is required"));
    });
    table.append();
    f("tare")->setAsInteger(1);
    EXPECT_THROW(table.post(), VdError);
    EXPECT_EQ(table.state(), DatasetState::Insert) << "the row stays open for correction";
    // The same row, still with its tare of 1, is completed and posted; the failed attempt has not
    // added a row of its own.
    f("truck_id")->setAsString(QStringLiteral("T5"));
    table.post();
    EXPECT_EQ(table.recordCount(), 5);
}

TEST_F(Trucks, RequiredFieldsMustHaveAValue)
{
    // The first post fails because vehicle_type is null. With the check switched off the same open
    // row goes through unchanged, so the refusal has not closed it.
    f("vehicle_type")->setRequired(true);
    table.append();
    f("truck_id")->setAsString(QStringLiteral("T6"));
    EXPECT_THROW(table.post(), VdError);
    table.updateOptions().checkRequired = false;
    table.post();
}

TEST_F(Trucks, LocateMovesLookupDoesNot)
{
    // The key T2 finds t2 only when case is ignored; the same search without the option fails and
    // the cursor stays on row 2.
    EXPECT_TRUE(table.locate(QStringLiteral("truck_id"), QStringLiteral("T2"), LocateOption::CaseInsensitive));
    EXPECT_EQ(table.recNo(), 2);
    EXPECT_FALSE(table.locate(QStringLiteral("truck_id"), QStringLiteral("T2")));
    EXPECT_EQ(table.recNo(), 2) << "a failed locate keeps the row";
    // Several key fields are parted by semicolons and take a list of values in the same order; a
    // row must match all of them.
    EXPECT_TRUE(table.locate(QStringLiteral("vehicle_type;tare"), QVariantList{QStringLiteral("TRUCK"), 9000}));
    EXPECT_EQ(f("truck_id")->asString(), QStringLiteral("T3"));
    // T is no whole truck_id, so it is not found. As a partial key the small t finds t2, passing
    // over T1, because case still counts.
    EXPECT_FALSE(table.locate(QStringLiteral("truck_id"), QStringLiteral("T")));
    EXPECT_TRUE(table.locate(QStringLiteral("truck_id"), QStringLiteral("t"), LocateOption::PartialKey));
    EXPECT_EQ(f("truck_id")->asString(), QStringLiteral("t2"));

    table.first();
    // One result field gives its bare value; several give a list in the order asked. With no
    // matching row the result is null, and the cursor stays on row 1 through all three calls.
    EXPECT_EQ(table.lookup(QStringLiteral("truck_id"), QStringLiteral("T3"), QStringLiteral("tare")), QVariant(9000));
    EXPECT_EQ(table.lookup(QStringLiteral("truck_id"), QStringLiteral("T3"), QStringLiteral("vehicle_type;tare")),
              QVariant(QVariantList{QStringLiteral("TRUCK"), 9000}));
    EXPECT_TRUE(table.lookup(QStringLiteral("truck_id"), QStringLiteral("nope"), QStringLiteral("tare")).isNull());
    EXPECT_EQ(table.recNo(), 1);
    // The same row was within reach of the lookups above, so an answer kept from before the post
    // would give 12000 here.
    table.edit();
    f("tare")->setAsInteger(9500);
    table.post();
    EXPECT_EQ(table.lookup(QStringLiteral("truck_id"), QStringLiteral("T1"), QStringLiteral("tare")), QVariant(9500))
        << "a lookup sees posted changes";
    // A wrong field name is a mistake in the call and throws; false would look like a row not
    // found.
    EXPECT_THROW(table.locate(QStringLiteral("no_field"), 1), VdError);
}

// One filter text with the truck_id values it must let through, in row order.
struct FilterCase {
    const char *filter;
    QStringList expected;
};

// Joins the filled table to the parameter, so each filter runs as a test of its own on fresh rows.
class TruckFilter : public Trucks, public testing::WithParamInterface<FilterCase> {};

TEST_P(TruckFilter, ShowsTheMatchingRows)
{
    // Setting the text alone hides nothing; the filter takes effect when it is switched on.
    table.setFilter(QString::fromLatin1(GetParam().filter));
    table.setFiltered(true);
    EXPECT_EQ(ids(), GetParam().expected) << GetParam().filter;
}

// As in SQL, a comparison with NULL is not true, so T4 is missing from the first case although its
// type is not TRAILER. LIKE respects case and leaves t2 out, a doubled quote stands for one quote,
// and a date is compared with its text form. NOT applied to the bracket leaves T1 alone of the two
// rows above 5000.
INSTANTIATE_TEST_SUITE_P(
    Forms, TruckFilter,
    testing::Values(FilterCase{"vehicle_type <> 'TRAILER'", {"T1", "T3"}}, FilterCase{"[enabled] <> 0 OR [pdf_write] <> 0", {"T1", "T3"}},
                    FilterCase{"tare > 5000 AND NOT (truck_id = 'T3')", {"T1"}}, FilterCase{"vehicle_type IS NULL", {"T4"}},
                    FilterCase{"vehicle_type IS NOT NULL AND tare <= 5000", {"t2"}}, FilterCase{"truck_id LIKE 'T%'", {"T1", "T3", "T4"}},
                    FilterCase{"[truck_id] = 'it''s'", {}}, FilterCase{"tare_date = '2024-03-05 06:00:00'", {"T1", "t2", "T3", "T4"}},
                    FilterCase{"tare >= -1 AND tare < 1", {"T4"}}));

TEST_F(Trucks, FilterFollowsEditsAndCanIgnoreCase)
{
    // The option makes T2 match t2 here, where the plain filter would show nothing.
    table.setFilter(QStringLiteral("truck_id = 'T2'"));
    table.setFilterCaseInsensitive(true);
    table.setFiltered(true);
    EXPECT_EQ(ids(), QStringList{"t2"});
    table.edit();
    f("truck_id")->setAsString(QStringLiteral("X2"));
    table.post();
    EXPECT_EQ(table.recordCount(), 0) << "a row that no longer passes leaves the view";
    // The edited row had left the view, not the table: with the filter off all four rows are back.
    table.setFiltered(false);
    EXPECT_EQ(table.recordCount(), 4);
    // An unfinished expression is accepted as text and reported when the filter is switched on.
    // The switch then stays off and the rows stay as they were.
    table.setFilter(QStringLiteral("tare >"));
    EXPECT_THROW(table.setFiltered(true), VdError);
    EXPECT_FALSE(table.filtered());
    EXPECT_EQ(table.recordCount(), 4);
}

TEST_F(Trucks, IndexFieldNamesOrderTheRows)
{
    // The D belongs to tare alone: types rise, with T4's null first, and within TRUCK the tare
    // falls, so T1 with 12000 stands before T3 with 9000.
    table.setIndexFieldNames(QStringLiteral("vehicle_type;tare:D"));
    EXPECT_EQ(ids(), (QStringList{"T4", "t2", "T1", "T3"}));
    // N compares without regard to case, which puts t2 between T1 and T3; without it the small
    // letter sorts after every capital.
    table.setIndexFieldNames(QStringLiteral("truck_id:N"));
    EXPECT_EQ(ids(), (QStringList{"T1", "t2", "T3", "T4"}));
    table.setIndexFieldNames(QStringLiteral("truck_id"));
    EXPECT_EQ(ids(), (QStringList{"T1", "T3", "T4", "t2"}));
    table.first();
    // T1 becomes T9, so at the post the row goes from first place to third, before t2, and the
    // cursor goes with it.
    table.edit();
    f("truck_id")->setAsString(QStringLiteral("T9"));
    table.post();
    EXPECT_EQ(ids(), (QStringList{"T3", "T4", "T9", "t2"})) << "a posted row moves to its place";
    EXPECT_EQ(f("truck_id")->asString(), QStringLiteral("T9")) << "and stays current";
    // Naming tare in the third place too makes the index run downwards: 12000, 9000, 5000, 0. The
    // row called T9 here is the one that was T1.
    table.addIndex({QStringLiteral("by_tare"), QStringLiteral("tare"), QStringLiteral("tare"), {}});
    table.setIndexName(QStringLiteral("by_tare"));
    EXPECT_EQ(ids(), (QStringList{"T9", "T3", "t2", "T4"}));
}

// A fill of a table's rows at once (the day's totals) gives each field a value of its type: one
// that has it already is taken as it is, another converted as a typed value is, a text longer
// than its field refused. Read back through the fields as a grid reads them.
TEST(MemTableRows, AFillTakesEachFieldsTypeAndRefusesATooLongText)
{
    MemTable table;
    table.addFieldDef(QStringLiteral("id"), FieldType::String, 5);
    table.addFieldDef(QStringLiteral("loads"), FieldType::Integer);
    table.addFieldDef(QStringLiteral("quantity"), FieldType::Float);
    table.addFieldDef(QStringLiteral("day"), FieldType::Date);
    table.open();
    // The first row has the fields' types already. In the second, the text 12 with spaces becomes
    // an integer, the whole number 2 a double and the text a date, while the leading space of the
    // String value is kept. The third is null throughout.
    table.appendRows({{QStringLiteral("SAND"), 3, 15.75, QDate(2026, 12, 19)},
                      {QStringLiteral(" 7"), QStringLiteral(" 12 "), 2, QStringLiteral("2026-12-20")},
                      {QVariant(), QVariant(), QVariant(), QVariant()}});
    ASSERT_EQ(table.recordCount(), 3);
    // Writes each value with the name of its type, so a value left unconverted is seen even when
    // its text looks right.
    const auto row = [&](int at) {
        QStringList shown;
        for (const Field *field : table.fields()) {
            const QVariant value = table.valueAt(at, field);
            shown << (value.isNull() ? QStringLiteral("<null>") : QStringLiteral("%1:%2").arg(QLatin1String(value.typeName()), value.toString()));
        }
        return shown.join(u' ').toStdString();
    };
    EXPECT_EQ(row(0), "QString:SAND int:3 double:15.75 QDate:2026-12-19");
    EXPECT_EQ(row(1), "QString: 7 int:12 double:2 QDate:2026-12-20") << "a text stays as typed; the others take their field's type";
    EXPECT_EQ(row(2), "<null> <null> <null> <null>");
    try {
        // GRAVEL has 6 characters for a field of 5. No display label is set, so the message uses
        // the field's own name.
        table.appendRows({{QStringLiteral("GRAVEL"), 1, 1.0, QDate(2026, 12, 19)}});
        ADD_FAILURE() << "a text longer than its field was taken";
    } catch (const VdError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("The value of \"id\" is 6 characters long; the field holds at most 5 characters."));
    }
    EXPECT_EQ(table.recordCount(), 3) << "the refused fill adds no row";
}

// A field a fill gives no value reads as the null of its own type (a null text, a null whole
// number, a null day: what a grid, a report or a typed read of it relies on), whichever way the
// rows came: appended, copied from a list without that field, or opened from another read. The
// field missing in the source stands between two it has.
TEST(MemTableRows, AFieldNoFillReachesReadsAsTheNullOfItsType)
{
    MemTable narrow;
    narrow.addFieldDef(QStringLiteral("id"), FieldType::String, 10);
    narrow.addFieldDef(QStringLiteral("loads"), FieldType::Integer);
    narrow.open();
    // The second row is shorter than the list of fields; what it leaves out counts as not given.
    narrow.appendRows({{QStringLiteral("SAND"), 3}, {QStringLiteral("FILL")}});
    // Has note, which the narrow table lacks, between the two shared columns, and day after them.
    // A copy by position would put loads into note.
    const auto wide = [] {
        auto table = std::make_unique<MemTable>();
        table->addFieldDef(QStringLiteral("id"), FieldType::String, 10);
        table->addFieldDef(QStringLiteral("note"), FieldType::String, 20);
        table->addFieldDef(QStringLiteral("loads"), FieldType::Integer);
        table->addFieldDef(QStringLiteral("day"), FieldType::Date);
        return table;
    };
    // Shows the type of a null too, so that an untyped null differs from the null of a date or a
    // number.
    const auto shown = [](MemTable &table) {
        QStringList rows;
        for (int at = 0; at < table.recordCount(); ++at) {
            QStringList values;
            for (const Field *field : table.fields()) {
                const QVariant value = table.valueAt(at, field);
                values << QStringLiteral("%1:%2").arg(QLatin1String(value.typeName()), value.isNull() ? QStringLiteral("null") : value.toString());
            }
            rows << values.join(u' ');
        }
        return rows.join(QStringLiteral(" | ")).toStdString();
    };
    // The three ways of filling must agree on this one text.
    const std::string expected = "QString:SAND QString:null int:3 QDate:null | QString:FILL QString:null int:null QDate:null";

    const std::unique_ptr<MemTable> appended = wide();
    appended->open();
    // Leaves values out in both ways: an empty QVariant in the middle of the first row, and a
    // second row that ends early.
    appended->appendRows({{QStringLiteral("SAND"), QVariant(), 3}, {QStringLiteral("FILL")}});
    EXPECT_EQ(shown(*appended), expected) << "appended";

    const std::unique_ptr<MemTable> copied = wide();
    copied->open();
    copied->copyDataSet(&narrow, MemTable::CopyOptions(MemTable::CopyData | MemTable::CopyRestart));
    EXPECT_EQ(shown(*copied), expected) << "copied";

    const std::unique_ptr<MemTable> opened = wide();
    // Called on a table that was not opened before, as openFrom does the opening itself.
    opened->openFrom(narrow);
    EXPECT_EQ(shown(*opened), expected) << "opened from another read";
}

// A column that keeps its values as they come (an untyped computed column) orders them by value
// across the kinds of number: whole numbers of 32 and 64 bits and doubles among each other, NULL
// first, and a tie goes to the next key.
TEST(DatasetOrder, NumbersOfEveryKindOrderByValue)
{
    // A field of type Unknown stores what it is given, so the rows below really hold integers of
    // two sizes, doubles and a boolean side by side.
    MemTable table;
    table.addFieldDef(QStringLiteral("n"), FieldType::Unknown);
    table.addFieldDef(QStringLiteral("tie"), FieldType::Integer);
    table.addFieldDef(QStringLiteral("id"), FieldType::String, 10);
    table.open();
    // Five thousand million does not fit 32 bits, so a comparison that narrowed its values would
    // misplace it. The number 2 comes as a 32-bit integer, a 64-bit integer and a double, each
    // with another tie value.
    table.appendRows({{qlonglong(5000000000LL), 0, QStringLiteral("big")},
                      {-3, 0, QStringLiteral("minus3")},
                      {2.5, 0, QStringLiteral("2.5")},
                      {2, 1, QStringLiteral("2b")},
                      {QVariant(), 0, QStringLiteral("null")},
                      {qlonglong(-5000000000LL), 0, QStringLiteral("-big")},
                      {-0.5, 0, QStringLiteral("-0.5")},
                      {qlonglong(2), 0, QStringLiteral("2a")},
                      {2.0, 2, QStringLiteral("2c")},
                      {true, 0, QStringLiteral("true")}});
    // Walks the table with the cursor, so it also checks that next follows the order that was set.
    const auto ids = [&] {
        QStringList list;
        for (table.first(); !table.eof(); table.next())
            list << table.fieldByName(QStringLiteral("id"))->asString();
        return list;
    };
    // True counts as 1 and lands between -0.5 and 2. The three forms of 2 are equal, so tie
    // decides among them: 0, 1, 2.
    table.setIndexFieldNames(QStringLiteral("n;tie"));
    EXPECT_EQ(ids(), (QStringList{"null", "-big", "minus3", "-0.5", "true", "2a", "2b", "2c", "2.5", "big"}));
    // D turns the first key around, and NULL goes to the end with it. The second key still rises,
    // so 2a, 2b and 2c keep their order.
    table.setIndexFieldNames(QStringLiteral("n:D;tie"));
    EXPECT_EQ(ids(), (QStringList{"big", "2.5", "2a", "2b", "2c", "true", "-0.5", "minus3", "-big", "null"}));
}

// One key's rows read again, the others left alone: the list after a save of one row.
TEST_F(Trucks, RefreshingOneKeyTakesItsRowsAsReadAndLeavesTheOthers)
{
    // One refresh: the key asked for, the rows the new read brought, and the view expected
    // afterwards.
    struct Case {
        const char *name;
        const char *key;
        std::vector<std::pair<const char *, int>> fetched; // truck_id, tare
        QStringList shown;                                 // in tare order, tare > 0 only
    };
    // Each case starts from t2 5000, T3 9000, T1 12000, with T4 hidden by its tare of 0. In the
    // first, T3 comes back with 20000 and so moves behind T1. In the last, T9 is in the read but
    // was not asked for, and does not come in.
    const Case cases[] = {
        {"a changed row moves to its place", "T3", {{"T3", 20000}}, {"t2", "T1", "T3"}},
        {"a new row comes in at its place", "T5", {{"T5", 7000}}, {"t2", "T5", "T3", "T1"}},
        {"a row the source no longer has leaves", "t2", {}, {"T3", "T1"}},
        {"a row that no longer passes the filter leaves the view", "T3", {{"T3", 0}}, {"t2", "T1"}},
        {"rows of other keys in the read are not taken", "T3", {{"T3", 9000}, {"T9", 1}}, {"t2", "T3", "T1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs the four original rows. The definitions are cleared because SetUp adds
        // them again.
        table.close();
        table.clearFieldDefs();
        SetUp();
        table.setIndexFieldNames(QStringLiteral("tare"));
        table.setFilter(QStringLiteral("[tare] > 0"));
        table.setFiltered(true);
        // T1 is the key of none of the cases, so the cursor must still be on it after each
        // refresh, even when its row number has changed.
        ASSERT_TRUE(table.locate(QStringLiteral("truck_id"), QStringLiteral("T1")));
        // Stands for the new read of the source. It copies the definitions of the table, so the
        // columns of both agree.
        MemTable read;
        for (const FieldDef &def : table.fieldDefs())
            read.addFieldDef(def.name, def.type, def.size);
        read.createDataSet();
        for (const auto &[id, tare] : c.fetched)
            read.appendRecord({QString::fromLatin1(id), QStringLiteral("TRUCK"), tare, true, 0, QDateTime(QDate(2024, 3, 6), QTime(7, 0))});
        // Set up after the filter and the order, so that it counts only what the refresh does.
        QSignalSpy resets(&table, &Dataset::rowsReset);

        // The rows of this key in the table give way to the rows of this key in the read; no row
        // in the read means the row leaves. The result counts as the state of the source, so no
        // update is pending afterwards.
        table.refreshKeyRows(QStringLiteral("truck_id"), QString::fromLatin1(c.key), read);
        EXPECT_EQ(ids(), c.shown);
        EXPECT_EQ(f("truck_id")->asString(), QStringLiteral("T1")) << "the current row stays current";
        EXPECT_FALSE(table.updatesPending());
        EXPECT_EQ(resets.count(), 0) << "the views are told of the rows, not reset";
    }
}

// A day's list kept by serial number through saves, edits, inserts and deletes: after every
// step it holds each ticket once, as last read or written, and no other row is touched.
TEST(SerialList, EachReadTakesTheRowOfItsSerialNumberWhateverChangedTheListBefore)
{
    MemTable list;
    list.addFieldDef(QStringLiteral("serial_number"), FieldType::Integer);
    list.addFieldDef(QStringLiteral("net"), FieldType::Integer);
    list.createDataSet();
    std::map<int, int> expected; // serial number -> net; a null serial number is kept as 0
    for (int serial = 1; serial <= 6; ++serial) {
        list.appendRecord({serial, serial * 100});
        expected[serial] = serial * 100;
    }
    // A null key must not be mistaken for any number that is read. The null reads as 0 through
    // toInt, hence the 0 in the map, which no real row uses.
    list.appendRecord({QVariant(), 7}); // a row not yet numbered
    expected[0] = 7;
    MemTable read;
    read.addFieldDef(QStringLiteral("serial_number"), FieldType::Integer);
    read.addFieldDef(QStringLiteral("net"), FieldType::Integer);
    read.createDataSet();
    // Plays one read of a ticket into the list and into the map. Without a net the read stays
    // empty, which means that the source no longer has the ticket, and the list must drop its row.
    const auto readAgain = [&](int serial, std::optional<int> net) {
        read.emptyDataSet();
        if (net)
            read.appendRecord({serial, *net});
        list.refreshKeyRows(QStringLiteral("serial_number"), serial, read);
        if (net)
            expected[serial] = *net;
        else
            expected.erase(serial);
    };
    // Changes a row through the fields as a user would, the key included. A failed locate ends
    // this lambda alone, before the map is changed.
    const auto edit = [&](int serial, int newSerial, int net) {
        ASSERT_TRUE(list.locate(QStringLiteral("serial_number"), serial));
        list.edit();
        list.fieldByName(QStringLiteral("serial_number"))->setAsInteger(newSerial);
        list.fieldByName(QStringLiteral("net"))->setAsInteger(net);
        list.post();
        expected.erase(serial);
        expected[newSerial] = net;
    };
    // Collects the serial numbers twice: the map drops repeats and the vector keeps them, so
    // different sizes reveal a number held in two rows.
    const auto rows = [&] {
        std::map<int, int> held;
        std::vector<int> serials;
        for (int r = 0; r < list.recordCount(); ++r) {
            const int serial = list.valueAt(r, list.fieldByName(QStringLiteral("serial_number"))).toInt();
            serials.push_back(serial);
            held[serial] = list.valueAt(r, list.fieldByName(QStringLiteral("net"))).toInt();
        }
        EXPECT_EQ(serials.size(), held.size()) << "a serial number is held twice";
        return held;
    };
    // A named action. The steps form one story: each works on the list the earlier ones left, so
    // moving or removing one changes what the later ones test.
    struct Step {
        const char *name;
        std::function<void()> run;
    };
    // The early steps try whether a row is found by its present key. After 5 has become 50, a read
    // of 50 must replace that row, while a read of 5 must add a new one and leave 50 alone.
    const Step steps[] = {
        {"a saved ticket read again", [&] { readAgain(3, 333); }},
        {"the same ticket again", [&] { readAgain(3, 334); }},
        {"a new ticket", [&] { readAgain(9, 900); }},
        {"a row edited to another serial number", [&] { edit(5, 50, 555); }},
        {"the edited row read again under its new number", [&] { readAgain(50, 556); }},
        {"its old number read again finds no row of its own", [&] { readAgain(5, 501); }},
        {"a row appended by hand", [&] {
             // The row comes in past the refresh, yet the next step must find it by its number in
             // order to remove it.
             list.appendRecord({12, 1200});
             expected[12] = 1200;
         }},
        {"the appended row gone from the source", [&] { readAgain(12, std::nullopt); }},
        {"a row deleted by hand", [&] {
             // A deleted row must not be found by its old number: the next read of 2 has to bring
             // in a new row.
             ASSERT_TRUE(list.locate(QStringLiteral("serial_number"), 2));
             list.deleteRecord();
             expected.erase(2);
         }},
        {"the deleted row read again", [&] { readAgain(2, 222); }},
        {"a row numbered by hand", [&] {
             // The row has no number to search by, so it is found by its net of 7. Once it is
             // given 13, the map's entry for null goes.
             ASSERT_TRUE(list.locate(QStringLiteral("net"), 7));
             list.edit();
             list.fieldByName(QStringLiteral("serial_number"))->setAsInteger(13);
             list.post();
             expected.erase(0);
             expected[13] = 7;
         }},
        {"the numbered row read again", [&] { readAgain(13, 1301); }},
        {"a ticket posted on the list's own new row", [&] {
             // The number is typed into a new row and stored by post. The next read of 20 must
             // replace this row and not add a second one.
             list.append();
             list.fieldByName(QStringLiteral("serial_number"))->setAsInteger(20);
             list.fieldByName(QStringLiteral("net"))->setAsInteger(2000);
             list.post();
             expected[20] = 2000;
         }},
        {"the posted ticket read again", [&] { readAgain(20, 2001); }},
        {"a row posted without its number", [&] {
             // Puts a null key into the list again, and the read of ticket 20 that follows must
             // pass it by.
             list.append();
             list.fieldByName(QStringLiteral("net"))->setAsInteger(21);
             list.post();
             expected[0] = 21;
         }},
        {"another ticket read again beside it", [&] { readAgain(20, 2002); }},
        {"only another column of a row edited", [&] {
             // The key stays the same here, so the row must still be found under 4 after an edit
             // of the net.
             ASSERT_TRUE(list.locate(QStringLiteral("serial_number"), 4));
             list.edit();
             list.fieldByName(QStringLiteral("net"))->setAsInteger(440);
             list.post();
             expected[4] = 440;
         }},
        {"the edited row read again", [&] { readAgain(4, 441); }},
        {"a key typed and the edit cancelled", [&] {
             // The map is left alone on purpose: 40 was typed but never stored, so the row must
             // still answer to 4 in the next step.
             ASSERT_TRUE(list.locate(QStringLiteral("serial_number"), 4));
             list.edit();
             list.fieldByName(QStringLiteral("serial_number"))->setAsInteger(40);
             list.cancel();
         }},
        {"the row of the cancelled edit read again", [&] { readAgain(4, 442); }},
        {"the list emptied and filled again", [&] {
             // All earlier rows are gone, and whatever was known of their places with them. The
             // read of 3 must then meet the new row 3, and the read of 4 must add a row, since the
             // new list has none.
             list.emptyDataSet();
             list.appendRecord({1, 11});
             list.appendRecord({3, 33});
             expected = {{1, 11}, {3, 33}};
         }},
        {"a ticket of the new list read again", [&] { readAgain(3, 34); }},
        {"a ticket the new list never had", [&] { readAgain(4, 44); }},
    };
    for (const Step &step : steps) {
        // Puts the step's name into a failure message, as the checks are the same for every step.
        SCOPED_TRACE(step.name);
        step.run();
        EXPECT_EQ(rows(), expected);
        EXPECT_FALSE(list.updatesPending());
    }
}

// The list takes the same read after every save; when either of the two makes its fields again
// (other columns, another order), the next read still puts each value under its own column.
TEST(SerialList, ColumnsAreMatchedAgainWhenEitherSideMakesItsFieldsAgain)
{
    // Makes the fields of an existing table anew in the order given. It closes the table first and
    // leaves it open but without rows.
    const auto make = [](MemTable &table, const QStringList &columns) {
        table.close();
        table.clearFieldDefs();
        for (const QString &name : columns)
            table.addFieldDef(name, name == QLatin1String("truck_id") ? FieldType::String : FieldType::Integer, 20);
        table.createDataSet();
    };
    MemTable list, read;
    make(list, {"serial_number", "net", "truck_id"});
    make(read, {"serial_number", "net", "truck_id"});
    // The row's values follow the read's present column order, while the result is fetched from
    // the list by name. A value put under the wrong column therefore shows at once.
    const auto readAgain = [&](const QVariantList &row) {
        read.emptyDataSet();
        read.appendRecord(row);
        list.refreshKeyRows(QStringLiteral("serial_number"), 1, read);
        EXPECT_EQ(list.recordCount(), 1);
        list.first();
        return QStringList{list.fieldByName(QStringLiteral("net"))->asString(), list.fieldByName(QStringLiteral("truck_id"))->asString()};
    };
    // The first call has to match the columns of the two tables; the second repeats it with
    // nothing changed on either side.
    EXPECT_EQ(readAgain({1, 100, QStringLiteral("T1")}), (QStringList{"100", "T1"}));
    EXPECT_EQ(readAgain({1, 101, QStringLiteral("T1")}), (QStringList{"101", "T1"})) << "the kept match";

    // The list stays as it is and only the read is remade, with truck_id first. By the old
    // positions the truck would end up in serial_number.
    make(read, {"truck_id", "serial_number", "net"});
    EXPECT_EQ(readAgain({QStringLiteral("T2"), 1, 200}), (QStringList{"200", "T2"})) << "the read in another order";

    // The net of 200 from the last read does not linger: a column the read lacks becomes empty in
    // the row.
    make(read, {"serial_number", "truck_id"});
    EXPECT_EQ(readAgain({1, QStringLiteral("T3")}), (QStringList{"", "T3"})) << "a column the read no longer has";

    // Both sides are remade. The list is empty afterwards, so the row comes in as a new one, where
    // the earlier calls replaced one.
    make(list, {"net", "serial_number", "truck_id"});
    make(read, {"serial_number", "net", "truck_id"});
    EXPECT_EQ(readAgain({1, 400, QStringLiteral("T4")}), (QStringList{"400", "T4"})) << "the list in another order";
}

TEST_F(Trucks, TheCurrentRowReadAgainStaysCurrent)
{
    // The row to be refreshed is the current one itself, so the cursor has to pass to the row that
    // takes its place.
    ASSERT_TRUE(table.locate(QStringLiteral("truck_id"), QStringLiteral("T3")));
    MemTable read;
    for (const FieldDef &def : table.fieldDefs())
        read.addFieldDef(def.name, def.type, def.size);
    read.createDataSet();
    read.appendRecord({QStringLiteral("T3"), QStringLiteral("TRUCK"), 9100, true, 1, QDateTime(QDate(2024, 3, 6), QTime(7, 0))});
    table.refreshKeyRows(QStringLiteral("truck_id"), QStringLiteral("T3"), read);
    EXPECT_EQ(f("truck_id")->asString(), QStringLiteral("T3"));
    // The fields show the new read at once, with no move of the cursor needed.
    EXPECT_EQ(f("tare")->asInteger(), 9100);
    EXPECT_TRUE(f("enabled")->asBoolean());

    // The refused refresh concerns the very row being edited, whose typed values it would
    // overwrite.
    table.edit();
    EXPECT_THROW(table.refreshKeyRows(QStringLiteral("truck_id"), QStringLiteral("T3"), read), VdError) << "an edit is not thrown away";
}

TEST_F(Trucks, BookmarksFindTheirRowAgain)
{
    // The mark belongs to the row, not to its number, so it holds through a new order and a move
    // of the cursor.
    table.setRecNo(3);
    const Bookmark mark = table.bookmark();
    table.setIndexFieldNames(QStringLiteral("tare"));
    table.first();
    EXPECT_TRUE(table.bookmarkValid(mark));
    table.gotoBookmark(mark);
    EXPECT_EQ(f("truck_id")->asString(), QStringLiteral("T3"));
    // Once its row is gone the mark is reported as invalid, and going to it throws rather than
    // landing on a neighbour.
    table.deleteRecord();
    EXPECT_FALSE(table.bookmarkValid(mark));
    EXPECT_THROW(table.gotoBookmark(mark), VdError);
}

TEST_F(Trucks, DataSourceHearsNothingWhileControlsAreDisabled)
{
    DataSource source(&table);
    int rowChanges = 0, fieldChanges = 0;
    // One signal serves both kinds of change: a null field means that the row or the whole view
    // changed, a field that just its value did.
    QObject::connect(&source, &DataSource::dataChange, [&](DataSource *, Field *field) { field ? ++fieldChanges : ++rowChanges; });
    {
        // Lives until the end of the inner block, where its destructor enables the controls again.
        // The count inside the block must therefore be read before the brace.
        ControlsDisabled disabled(&table);
        // Four rows are scrolled, edited and posted here; in the end this reaches the source as
        // one row change and no field change.
        for (table.first(); !table.eof(); table.next()) {
            table.edit();
            f("pdf_write")->setAsInteger(1);
            table.post();
        }
        EXPECT_EQ(rowChanges + fieldChanges, 0);
    }
    EXPECT_EQ(fieldChanges, 0);
    EXPECT_EQ(rowChanges, 1) << "enabling the controls tells one row change";
    table.edit();
    f("tare")->setAsInteger(1);
    EXPECT_EQ(fieldChanges, 1);
}

// Counts calls through a member function, because DetachedHandler names the connection by receiver
// and method, which a lambda could not give it.
class Receiver : public QObject {
public:
    int calls = 0;
    void onChange(DataSource *, Field *) { ++calls; }
};

TEST_F(Trucks, DetachedHandlerComesBackAfterTheScopeAlsoOnError)
{
    DataSource source(&table);
    Receiver receiver;
    QObject::connect(&source, &DataSource::dataChange, &receiver, &Receiver::onChange);
    // The throw leaves the block while the handler is detached. Unwinding destroys the guard, and
    // that connects the handler again before the catch is reached.
    try {
        DetachedHandler detached(&source, &DataSource::dataChange, &receiver, &Receiver::onChange);
        table.next();
        throw VdError(QStringLiteral("while loading"));
    } catch (const VdError &) {
    }
    EXPECT_EQ(receiver.calls, 0);
    // One move gives one call: the handler is back, and it was not connected twice.
    table.next();
    EXPECT_EQ(receiver.calls, 1);
}

TEST(DatasetFields, CalculatedAndLookupFieldsFollowTheirRows)
{
    // Declared before trucks, which refers to it for its lookup field, so it is destroyed after
    // trucks.
    MemTable types;
    types.addFieldDef(QStringLiteral("type"), FieldType::String, 10);
    types.addFieldDef(QStringLiteral("description"), FieldType::String, 30);
    types.open();
    types.appendRecord({QStringLiteral("TRUCK"), QStringLiteral("Truck")});
    types.appendRecord({QStringLiteral("TRAILER"), QStringLiteral("Trailer")});

    MemTable trucks;
    trucks.addFieldDef(QStringLiteral("truck_id"), FieldType::String, 10);
    trucks.addFieldDef(QStringLiteral("vehicle_type"), FieldType::String, 10);
    trucks.addFieldDef(QStringLiteral("gross"), FieldType::Integer);
    trucks.addFieldDef(QStringLiteral("tare"), FieldType::Integer);
    // Neither this field nor the next one is given a value when rows are added: net comes from the
    // calcFields handler, type_name from the other table.
    trucks.addCalculatedField(QStringLiteral("net"), FieldType::Integer);
    // Reads as: take this row's vehicle_type, find it in the type column of types, and show the
    // description of the row found.
    trucks.addLookupField(QStringLiteral("type_name"), FieldType::String, 30, QStringLiteral("vehicle_type"), &types,
                          QStringLiteral("type"), QStringLiteral("description"));
    int calculations = 0;
    // The handler writes net while calcFields is being emitted, the one time such a write is
    // allowed; it counts its runs for the check below.
    QObject::connect(&trucks, &Dataset::calcFields, [&](Dataset *ds) {
        ++calculations;
        ds->fieldByName(QStringLiteral("net"))->setAsInteger(ds->fieldByName(QStringLiteral("gross"))->asInteger() -
                                                             ds->fieldByName(QStringLiteral("tare"))->asInteger());
    });
    trucks.open();
    // Four values for six fields, as the last two work themselves out: 30000 less 12000 gives
    // 18000.
    trucks.appendRecord({QStringLiteral("T1"), QStringLiteral("TRUCK"), 30000, 12000});
    EXPECT_EQ(trucks.fieldByName(QStringLiteral("net"))->asInteger(), 18000);
    EXPECT_EQ(trucks.fieldByName(QStringLiteral("type_name"))->asString(), QStringLiteral("Truck"));
    const int before = calculations;
    EXPECT_EQ(trucks.fieldByName(QStringLiteral("net"))->asInteger(), 18000);
    EXPECT_EQ(calculations, before) << "calculated once until the row changes";
    trucks.edit();
    // Both computed fields follow the values being edited, before any post: 30000 less 10000 gives
    // 20000, and the new type brings the new description.
    trucks.fieldByName(QStringLiteral("tare"))->setAsInteger(10000);
    trucks.fieldByName(QStringLiteral("vehicle_type"))->setAsString(QStringLiteral("TRAILER"));
    EXPECT_EQ(trucks.fieldByName(QStringLiteral("net"))->asInteger(), 20000);
    EXPECT_EQ(trucks.fieldByName(QStringLiteral("type_name"))->asString(), QStringLiteral("Trailer"));
    EXPECT_THROW(trucks.fieldByName(QStringLiteral("net"))->setAsInteger(1), VdError) << "only calcFields writes it";
    trucks.post();
    // A close removes the fields, and the open makes them again from the definitions, the
    // calculated ones among them.
    trucks.close();
    trucks.open();
    EXPECT_NE(trucks.findField(QStringLiteral("net")), nullptr) << "defined fields come back at every open";
}

TEST(DatasetFields, AreFoundByTheirNameInAnyCase)
{
    MemTable table;
    // The names cover an underscore, a space and letters outside ASCII, each a possible trap for a
    // comparison that ignores case.
    table.addFieldDef(QStringLiteral("truck_id"), FieldType::String, 10);
    table.addFieldDef(QStringLiteral("Material ID"), FieldType::String, 10);
    table.addFieldDef(QStringLiteral("Größe"), FieldType::Integer);
    table.createDataSet();
    // Ö and ö must count as the same letter, which comparing the ASCII letters alone would miss.
    // The underscore and the space stay different, so material_id does not find Material ID, and
    // an empty name finds nothing.
    const struct {
        const char *asked;
        const char *found; // the field's name; none: not found
    } cases[] = {
        {"truck_id", "truck_id"},       {"TRUCK_ID", "truck_id"},       {"Material ID", "Material ID"},
        {"material id", "Material ID"}, {"MATERIAL ID", "Material ID"}, {"GRÖßE", "Größe"},
        {"größe", "Größe"},             {"material_id", nullptr},       {"MISSING", nullptr},
        {"missing", nullptr},           {"", nullptr},
    };
    for (const auto &c : cases) {
        // The names are decoded as UTF-8, because the Latin-1 conversion used elsewhere in these
        // tests would garble the umlauts.
        const Field *field = table.findField(QString::fromUtf8(c.asked));
        if (!c.found) {
            EXPECT_EQ(field, nullptr) << c.asked;
            continue;
        }
        ASSERT_NE(field, nullptr) << c.asked;
        EXPECT_EQ(field->fieldName(), QString::fromUtf8(c.found)) << c.asked;
    }
}

TEST_F(Trucks, CachedChangesCanBeCancelled)
{
    // From here on a post or a delete is kept as a pending change that can still be taken back.
    table.setCachedUpdates(true);
    table.edit();
    f("tare")->setAsInteger(1);
    table.post();
    // T1 has been edited, t2 is deleted and NEW is added: one change of each kind, which makes the
    // three counted below.
    table.next();
    table.deleteRecord();
    table.append();
    f("truck_id")->setAsString(QStringLiteral("NEW"));
    table.post();
    EXPECT_TRUE(table.updatesPending());
    EXPECT_EQ(table.changeCount(), 3);
    table.cancelUpdates();
    EXPECT_FALSE(table.updatesPending());
    // Sorting by truck_id gives a fixed sequence, wherever the restored t2 came back into the
    // list.
    table.setIndexFieldNames(QStringLiteral("truck_id:N"));
    EXPECT_EQ(ids(), (QStringList{"T1", "t2", "T3", "T4"}));
    table.first();
    EXPECT_EQ(f("tare")->asInteger(), 12000);
}

TEST_F(Trucks, ClosedDatasetRefusesWork)
{
    // After a close the table has no fields, so a field pointer fetched earlier must not be used.
    // Moving and inserting throw instead of doing nothing.
    table.close();
    EXPECT_TRUE(table.fields().isEmpty());
    EXPECT_THROW(table.next(), VdError);
    EXPECT_THROW(table.append(), VdError);
}

} // namespace
