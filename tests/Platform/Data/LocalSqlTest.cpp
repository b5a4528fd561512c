/*
 * Checks that datasets already loaded can be queried with SQL on an SQLite connection. Each test
 * fills a dataset that has an object name, opens a Connection, hands the dataset to a LocalSql
 * built on that connection, and reads it back through a Query on the same connection, where the
 * object name serves as the table name. A change made to a dataset afterwards is looked for only
 * once the query has been refreshed or reopened. The checks cover the rows that come back, the
 * kind of value SQLite stores for them, and whether a copy changed the schema.
 */
#include <QTemporaryDir>
#include <memory>
#include <gtest/gtest.h>

#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/LocalSql.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"

using namespace Data;

namespace {

// Today's totals are worked out by SQL over lists already loaded.
TEST(LocalSql, JoinsAndGroupsTwoMemoryTables)
{
    // The object name is what the SQL below puts after FROM, so renaming the list means changing
    // the query text with it.
    MemTable tickets;
    tickets.setObjectName(QStringLiteral("QueryTicket"));
    tickets.addFieldDef(QStringLiteral("material_code"), FieldType::String, 10);
    tickets.addFieldDef(QStringLiteral("net"), FieldType::Integer);
    tickets.addFieldDef(QStringLiteral("parent_serial_number"), FieldType::Integer);
    tickets.addFieldDef(QStringLiteral("ticket_date"), FieldType::DateTime);
    tickets.open();
    const QDate day(2024, 3, 5);
    tickets.appendRecord({QStringLiteral("G1"), 1000, -2, QDateTime(day, QTime(6, 10))});
    tickets.appendRecord({QStringLiteral("G1"), 1500, 0, QDateTime(day, QTime(6, 50))});
    tickets.appendRecord({QStringLiteral("S2"), 700, -2, QDateTime(day, QTime(9, 5))});
    tickets.appendRecord({QStringLiteral("S2"), 9999, -1, QDateTime(day, QTime(9, 30))}); // weighed in only

    MemTable materials;
    materials.setObjectName(QStringLiteral("MemTableMaterial"));
    materials.addFieldDef(QStringLiteral("material_code"), FieldType::String, 10);
    materials.addFieldDef(QStringLiteral("description"), FieldType::String, 30);
    materials.open();
    materials.appendRecord({QStringLiteral("G1"), QStringLiteral("Gravel")});
    materials.appendRecord({QStringLiteral("S2"), QStringLiteral("Sand")});

    Connection local;
    local.setDriverName(QStringLiteral("SQLite"));
    local.open();
    // Declared after the lists and the connection, so it is destroyed before the objects whose
    // addresses it was given.
    LocalSql engine(&local);
    engine.addDataSet(&tickets);
    engine.addDataSet(&materials);

    Query totals;
    totals.setConnection(&local);
    // The filter lets through parents 0 and -2 and drops the -1 row. Gravel then has two loads,
    // 1000 + 1500 = 2500, and Sand one load of 700; the 9999 ticket is in neither sum.
    totals.setSql(QStringLiteral("SELECT t2.description c1, COUNT(*) loads_today, SUM(t1.net) quantity_today FROM QueryTicket t1 "
                                 "JOIN MemTableMaterial t2 ON t2.material_code = t1.material_code "
                                 "WHERE t1.parent_serial_number = 0 OR t1.parent_serial_number = -2 GROUP BY c1 ORDER BY c1"));
    totals.open();
    ASSERT_EQ(totals.recordCount(), 2);
    EXPECT_EQ(totals.fieldByName(QStringLiteral("c1"))->asString(), QStringLiteral("Gravel"));
    EXPECT_EQ(totals.fieldByName(QStringLiteral("loads_today"))->asInteger(), 2);
    EXPECT_EQ(totals.fieldByName(QStringLiteral("quantity_today"))->asInteger(), 2500);

    // A change of a list shows in the next statement.
    tickets.last();
    // The current row is the 9999 ticket, the last one appended. Its parent goes from -1 to -2, so
    // it now passes the filter and Sand becomes 700 + 9999 = 10699. The query's text and the
    // engine's registration stay as they were; refresh() alone has to bring in the new value.
    tickets.edit();
    tickets.fieldByName(QStringLiteral("parent_serial_number"))->setAsInteger(-2);
    tickets.post();
    totals.refresh();
    // Rows are ordered by description, so Sand is the last of the two.
    totals.last();
    EXPECT_EQ(totals.fieldByName(QStringLiteral("quantity_today"))->asInteger(), 10699);

    Query hours;
    hours.setConnection(&local);
    // The { fn HOUR(...) } form is ODBC escape syntax, which SQLite does not parse itself, so this
    // passes only if the text is translated on its way there. The alias with a space must also
    // survive as the field name. The tickets at 6:10 and 6:50 fall in hour 6, those at 9:05 and
    // 9:30 in hour 9, giving two groups of two; no filter applies here.
    hours.setSql(QStringLiteral("SELECT { fn HOUR(t1.ticket_date) } [Group Name], COUNT(*) loads_today FROM QueryTicket t1 "
                                "GROUP BY [Group Name] ORDER BY 1"));
    hours.open();
    ASSERT_EQ(hours.recordCount(), 2);
    EXPECT_EQ(hours.fieldByName(QStringLiteral("Group Name"))->asInteger(), 6);
    EXPECT_EQ(hours.fieldByName(QStringLiteral("loads_today"))->asInteger(), 2);

    MemTable copy;
    // The source still stands on its last row, Sand, yet the copy must hold both rows and stand on
    // Gravel, so the copying cannot begin at the source's current row.
    copy.copyDataSet(&totals, MemTable::CopyStructure | MemTable::CopyData | MemTable::CopyRestart);
    EXPECT_EQ(copy.recordCount(), 2);
    EXPECT_EQ(copy.fieldByName(QStringLiteral("c1"))->asString(), QStringLiteral("Gravel"));
}

// Every kind of value reaches the local table in the form SQLite keeps it: a null as NULL, an
// empty text as an empty text, numbers as numbers, dates and times as the texts the program
// writes on SQLite, bytes as a blob; with characters beyond ASCII intact.
TEST(LocalSql, EachKindOfValueIsCopiedInTheFormSqliteKeepsIt)
{
    const struct {
        FieldType type;
        QVariant value;
        // The name SQLite's typeof() gives for the stored value. It is what tells the empty text
        // from the null, since a null QString compares equal to an empty one and the text check
        // below passes for either.
        const char *storage;
        // The value as text, or as hex digits for the blob. The blob's bytes are given with an
        // explicit length of 3 because the zero in the middle would otherwise end them after the
        // first.
        QString text;
    } cases[] = {
        {FieldType::String, QStringLiteral("Crème brûlée"), "text", QStringLiteral("Crème brûlée")},
        {FieldType::String, QString(QLatin1String("")), "text", QString(QLatin1String(""))},
        {FieldType::String, QVariant(), "null", QString()},
        {FieldType::Integer, 42, "integer", QStringLiteral("42")},
        {FieldType::LargeInt, Q_INT64_C(9000000000), "integer", QStringLiteral("9000000000")},
        {FieldType::Float, 2.5, "real", QStringLiteral("2.5")},
        {FieldType::Boolean, true, "integer", QStringLiteral("1")},
        {FieldType::DateTime, QDateTime(QDate(2024, 3, 5), QTime(6, 10, 0, 250)), "text", QStringLiteral("2024-03-05 06:10:00.250")},
        {FieldType::DateTime, QDateTime(QDate(2024, 3, 5), QTime(6, 10)), "text", QStringLiteral("2024-03-05 06:10:00")},
        {FieldType::Date, QDate(2024, 3, 5), "text", QStringLiteral("2024-03-05")},
        {FieldType::Blob, QByteArray("\x01\x00\xff", 3), "blob", QStringLiteral("0100FF")},
    };
    MemTable values;
    values.setObjectName(QStringLiteral("MemTableValues"));
    // One column for each case, named c0 to c10 by position. The reading loop counts from 0 again
    // to arrive at the same names, so both loops must go through the cases in the same order.
    int column = 0;
    for (const auto &c : cases)
        values.addFieldDef(QStringLiteral("c%1").arg(column++), c.type, c.type == FieldType::String ? 20 : 0);
    values.open();
    // All the cases go into a single row, because appendRecord takes its values in the order of
    // the columns.
    QVariantList row;
    for (const auto &c : cases)
        row << c.value;
    values.appendRecord(row);

    Connection local;
    local.setDriverName(QStringLiteral("SQLite"));
    local.open();
    LocalSql engine(&local);
    engine.addDataSet(&values);
    column = 0;
    for (const auto &c : cases) {
        const QString name = QStringLiteral("c%1").arg(column++);
        Query read;
        read.setConnection(&local);
        // One arg() call fills each %1 in the text. A blob is shown through hex(), since a cast to
        // TEXT would read its bytes as characters. For the null case the cast gives NULL, which
        // comes back as an empty string.
        read.setSql(QStringLiteral("SELECT typeof(%1) AS storage, CASE typeof(%1) WHEN 'blob' THEN hex(%1) ELSE CAST(%1 AS TEXT) END AS shown "
                                   "FROM MemTableValues")
                        .arg(name));
        read.open();
        // Stops here when the row is missing, as the field checks below need a current row.
        ASSERT_EQ(read.recordCount(), 1) << name.toStdString();
        EXPECT_EQ(read.fieldByName(QStringLiteral("storage"))->asString(), QLatin1String(c.storage)) << name.toStdString();
        EXPECT_EQ(read.fieldByName(QStringLiteral("shown"))->value().toString(), c.text) << name.toStdString();
    }
}

// A list copied again keeps its table when its columns are the same: a query over it prepared
// before sees exactly the new rows. A list opened with other columns gets a table of those.
TEST(LocalSql, AListCopiedAgainReplacesItsRowsAndANewShapeItsTable)
{
    MemTable trucks;
    trucks.setObjectName(QStringLiteral("QueryTruck"));
    trucks.addFieldDef(QStringLiteral("truck_id"), FieldType::String, 10);
    trucks.addFieldDef(QStringLiteral("vehicle_type"), FieldType::String, 10);
    trucks.open();
    trucks.appendRecord({QStringLiteral("T1"), QStringLiteral("TANDEM")});
    trucks.appendRecord({QStringLiteral("T2"), QStringLiteral("TANDEM")});

    Connection local;
    local.setDriverName(QStringLiteral("SQLite"));
    local.open();
    LocalSql engine(&local);
    engine.addDataSet(&trucks);
    Query list;
    list.setConnection(&local);
    list.setSql(QStringLiteral("SELECT * FROM QueryTruck ORDER BY truck_id"));
    // Closes and opens the query on each call so that its unchanged text runs against the list as
    // it is now. It leaves the query open and past its last row.
    const auto ids = [&] {
        list.close();
        list.open();
        QStringList shown;
        for (list.first(); !list.eof(); list.next())
            shown << list.fieldByName(QStringLiteral("truck_id"))->asString();
        return shown;
    };
    EXPECT_EQ(ids(), (QStringList{QStringLiteral("T1"), QStringLiteral("T2")}));

    // Taken after the first read, so the table made for that read is not counted. Replacing rows
    // must leave the number as it is; only a new set of columns may raise it.
    const int schemaChanges = SchemaChangeCount();
    // Takes out T1 and adds T3, so the count stays at two. A copy that only compared row counts
    // would miss the change, and one that added without clearing would still show T1.
    trucks.first();
    trucks.deleteRecord();
    trucks.appendRecord({QStringLiteral("T3"), QStringLiteral("TRAILER")});
    EXPECT_EQ(ids(), (QStringList{QStringLiteral("T2"), QStringLiteral("T3")}));
    EXPECT_EQ(ids(), (QStringList{QStringLiteral("T2"), QStringLiteral("T3")})) << "an unchanged list is not copied twice";
    EXPECT_EQ(SchemaChangeCount(), schemaChanges) << "the program's prepared statements stay prepared";

    // Reopening the list starts it empty: T2 and T3 are gone, and T4 is the only row expected from
    // the table with the added column.
    trucks.close();
    trucks.addFieldDef(QStringLiteral("owner"), FieldType::String, 10);
    trucks.open();
    trucks.appendRecord({QStringLiteral("T4"), QStringLiteral("TANDEM"), QStringLiteral("ACME")});
    EXPECT_EQ(ids(), QStringList{QStringLiteral("T4")});
    EXPECT_GT(SchemaChangeCount(), schemaChanges);
    // The walk in ids() ended past the last row, so the query has to return to T4 before a field
    // is read. The owner column appears although the text, SELECT *, was never set again.
    list.first();
    EXPECT_EQ(list.fieldByName(QStringLiteral("owner"))->asString(), QStringLiteral("ACME"));
}

// A list read from SQLite keeps its dates and times as SQLite's texts. In the local table each
// comes out as the program writes that date or time on SQLite: a text already in that form as it
// is, any other read and written again, one that is no date as NULL.
TEST(LocalSql, DatesAndTimesReadFromSqliteAreCopiedInTheFormTheProgramWrites)
{
    const struct {
        // Picks the declared type the text is read under: d is DATETIME, day is DATE and t is
        // TIME. The same text can come out differently: "2026-11-02" gains a midnight time in d
        // and stays as it is in day.
        const char *column;
        const char *stored;
        // Fractions survive only in d and only when not zero: .250 is kept, .000 dropped, and the
        // .500 in t is dropped too. Impossible values such as 30 February, 24:00:00 or minute 61
        // become NULL and are not rolled over to a neighbouring valid one.
        const char *copied; // null: NULL
    } cases[] = {
        {"d", "2026-11-02 07:30:00", "2026-11-02 07:30:00"},
        {"d", "2026-11-02 07:30:00.250", "2026-11-02 07:30:00.250"},
        {"d", "2026-11-02 07:30:00.000", "2026-11-02 07:30:00"},
        {"d", "2026-11-02T07:30:00", "2026-11-02 07:30:00"},
        {"d", "2026-11-02 07:30", "2026-11-02 07:30:00"},
        {"d", "2026-11-02", "2026-11-02 00:00:00"},
        {"d", " 2026-11-02 07:30:00", "2026-11-02 07:30:00"},
        {"d", "2026-02-30 07:30:00", nullptr},
        {"d", "2026-11-02 24:00:00", nullptr},
        {"d", "yesterday", nullptr},
        {"d", "", nullptr},
        {"day", "2026-11-02", "2026-11-02"},
        {"day", "2026-11-02 07:30:00", "2026-11-02"},
        {"day", "2026-13-02", nullptr},
        {"t", "07:30:00", "07:30:00"},
        {"t", "07:30:00.500", "07:30:00"},
        {"t", "07:30", "07:30:00"},
        {"t", "07:61:00", nullptr},
    };
    // Declared before the connection, so the folder is removed only after the connection to the
    // file inside it is gone.
    QTemporaryDir folder;
    Connection site;
    site.setDriverName(QStringLiteral("SQLite"));
    site.params().setValue(QStringLiteral("Database"), folder.filePath(QStringLiteral("site.sqlite")));
    site.open();
    // SQLite does not enforce these date types: a text that does not look like a number is stored
    // as written, which is how "yesterday" can get into d.
    site.execSQL(QStringLiteral("CREATE TABLE times (n INTEGER, d DATETIME, day DATE, t TIME, whole INTEGER)"));
    int n = 0;
    for (const auto &c : cases)
        site.execSQL(QStringLiteral("INSERT INTO times (n, %1) VALUES (:n, :v)").arg(QLatin1String(c.column)), {++n, QString::fromUtf8(c.stored)});
    // A whole number beyond the field's range is no value of it.
    site.execSQL(QStringLiteral("INSERT INTO times (n, whole) VALUES (:n, 42), (:m, 5000000000)"), {++n, n + 1});
    // The list handed over this time is a Query, not a MemTable; its object name becomes the table
    // name in the same way.
    Query read;
    read.setObjectName(QStringLiteral("QueryTimes"));
    read.setConnection(&site);
    read.setSql(QStringLiteral("SELECT * FROM times ORDER BY n"));
    read.open();

    Connection local;
    local.setDriverName(QStringLiteral("SQLite"));
    local.open();
    LocalSql engine(&local);
    engine.addDataSet(&read);
    Query copied;
    copied.setConnection(&local);
    // Counts again from the start, so that ++n finds the row inserted for the same case. After the
    // 18 cases n is 18, which the last query relies on.
    n = 0;
    for (const auto &c : cases) {
        copied.close();
        copied.setSql(QStringLiteral("SELECT %1 AS v FROM QueryTimes WHERE n = %2").arg(QLatin1String(c.column)).arg(++n));
        copied.open();
        const QVariant value = copied.storedValueAt(0, copied.fieldByName(QStringLiteral("v")));
        EXPECT_EQ(value.toString().toStdString(), c.copied ? c.copied : "") << c.column << " '" << c.stored << "'";
        // The check above treats NULL and an empty text alike. This one tells them apart, and also
        // requires the value to come back as a string and not as a converted date.
        EXPECT_EQ(value.typeId() == QMetaType::QString && !value.toString().isNull(), c.copied != nullptr) << c.column << " '" << c.stored << "'";
    }
    copied.close();
    // The two whole-number rows are 19 and 20. Row 19 holds 42; row 20 held 5000000000 and is now
    // NULL, so only the n > 18 part still finds it.
    copied.setSql(QStringLiteral("SELECT typeof(whole) AS kind, whole FROM QueryTimes WHERE whole IS NOT NULL OR n > %1 ORDER BY n").arg(n));
    copied.open();
    ASSERT_EQ(copied.recordCount(), 2);
    EXPECT_EQ(copied.fieldByName(QStringLiteral("kind"))->asString(), QStringLiteral("integer"));
    EXPECT_EQ(copied.fieldByName(QStringLiteral("whole"))->asInteger(), 42);
    copied.next();
    EXPECT_EQ(copied.fieldByName(QStringLiteral("kind"))->asString(), QStringLiteral("null"));
}

} // namespace
