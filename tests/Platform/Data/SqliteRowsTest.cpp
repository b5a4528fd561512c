#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include "EngineFixture.h"
#include "ValueDescription.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"

using namespace Data;

namespace {

const auto described = DescribedValue;

// A SQLite file keeping its texts in UTF-8 or in UTF-16.
class SqliteRowValues : public testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        connection.setDriverName(QStringLiteral("SQLite"));
        connection.params().setValue(QStringLiteral("Database"), folder.filePath(QStringLiteral("rows.sqlite")));
        connection.open();
        connection.execSQL(QStringLiteral("PRAGMA encoding = '%1'").arg(QLatin1String(GetParam())));
        ASSERT_EQ(connection.execSQLScalar(QStringLiteral("PRAGMA encoding")).toString().left(6), QLatin1String(GetParam()).left(6));
        connection.execSQL(QStringLiteral("CREATE TABLE v (n INTEGER PRIMARY KEY, i INTEGER, r REAL, t VARCHAR(20), b BLOB, d DATETIME, x)"));
    }

    QTemporaryDir folder;
    Connection connection;
};

// The rows after the first are read from SQLite's statement: each value of every kind is the
// one the SQL layer's driver gives, row by row.
TEST_P(SqliteRowValues, EveryValueIsTheOneTheSqlLayerGives)
{
    const QString inserts[] = {
        QStringLiteral("1, 1, 1.0, 'first', NULL, NULL, NULL"),
        QStringLiteral("2, 0, 2.5, '', X'', '2026-11-02 07:30:00', 7"),
        QStringLiteral("3, -1, -0.0, 'TANDEM', X'00FF', '2026-11-02 07:30:00.250', '7'"),
        QStringLiteral("4, 9223372036854775807, 1e300, 'Größe', NULL, NULL, 7.5"),
        QStringLiteral("5, NULL, NULL, '日本の🚚', X'41', 'not a date', X'0102'"),
        QStringLiteral("6, -9223372036854775808, 0.1, NULL, NULL, '', ''"),
        QStringLiteral("7, 42, 3, CAST(X'41C328FF' AS TEXT), NULL, 20261102, 'a' || char(0) || 'b'"),
    };
    for (const QString &values : inserts)
        connection.execSQL(QStringLiteral("INSERT INTO v VALUES (%1)").arg(values));
    const QString select = QStringLiteral("SELECT n, i, r, t, b, d, x, t || 'é' AS joined, COALESCE(t, '(Other)') AS other FROM v ORDER BY n");

    QSqlQuery bare(connection.database());
    bare.setForwardOnly(true);
    ASSERT_TRUE(bare.exec(select));
    const auto expected = ValuesOfEveryRow(bare);
    ASSERT_EQ(expected.size(), std::size(inserts));

    Query query;
    query.setConnection(&connection);
    query.setSql(select);
    query.open();
    ASSERT_EQ(query.recordCount(), int(expected.size()));
    // Opened, the rows come through the SQL layer's statement; read again, SQLite runs it alone.
    ExpectTheRowsRead(query, expected, "open");
    query.refresh();
    ExpectTheRowsRead(query, expected, "refresh");
}

// A list read again binds its parameters as the SQL layer's driver does when it opens: each
// kind of value reaches SQLite as the same value of the same storage class.
TEST_P(SqliteRowValues, AListReadAgainBindsItsParametersAsTheDriverDoes)
{
    const QVariant values[] = {
        QVariant(7),
        QVariant(qlonglong(9223372036854775807LL)),
        QVariant(2.5),
        QVariant(true),
        QVariant(QStringLiteral("Größe")),
        QVariant(QString()),
        QVariant(QStringLiteral("")),
        QVariant(QByteArray("\x00\xff", 2)),
        QVariant(QDate(2026, 11, 2)),
        QVariant(QDateTime(QDate(2026, 11, 2), QTime(7, 30, 0, 250))),
        QVariant(QTime(7, 30, 15, 5)),
        QVariant(uint(4000000000u)),
        QVariant(QByteArray()),
        QVariant(QDate()),
        QVariant(QDateTime()),
        QVariant(QUuid()),
        QVariant(QUuid(QStringLiteral("{6a3c1e0e-0000-4000-8000-000000001207}"))),
        QVariant(),
    };
    for (const QVariant &value : values) {
        Query query;
        query.setConnection(&connection);
        query.setSql(QStringLiteral("SELECT :p AS v, typeof(:p) AS kind"));
        query.paramByName(QStringLiteral("p")).setValue(value);
        query.open();
        const auto read = [&query] {
            return described(query.storedValueAt(0, query.fieldByName(QStringLiteral("v")))) + " / "
                + described(query.storedValueAt(0, query.fieldByName(QStringLiteral("kind"))));
        };
        const std::string opened = read();
        query.refresh();
        const std::string again = read();
        EXPECT_EQ(again, opened) << value.metaType().name();
    }
}

// A row inserted on SQLite is bound as the SQL layer's driver binds it: each value reaches the
// table as the same value of the same storage class as through a bare prepared insert. What
// the database assigned comes back: the row id alone, or with a default left to the table.
TEST_P(SqliteRowValues, ARowInsertedIsStoredAsTheDriverBindsIt)
{
    connection.execSQL(QStringLiteral("CREATE TABLE w (n INTEGER PRIMARY KEY, i BIGINT, r REAL, t VARCHAR(20), b BLOB, d DATETIME, "
                                      "s VARCHAR(10) DEFAULT 'open')"));
    connection.execSQL(QStringLiteral("CREATE TABLE bare (n INTEGER PRIMARY KEY, i BIGINT, r REAL, t VARCHAR(20), b BLOB, d DATETIME, "
                                      "s VARCHAR(10) DEFAULT 'open')"));
    struct Case {
        QVariant i, r, t, b, d, s;
    };
    const Case cases[] = {
        {7, 2.5, QStringLiteral("Größe"), QByteArray("\x00\xff", 2), QDateTime(QDate(2026, 11, 2), QTime(7, 30, 0, 250)), QStringLiteral("shut")},
        {qlonglong(9223372036854775807LL), -0.0, QStringLiteral(""), QByteArray(""), QDate(2026, 11, 2), QVariant()},
        {QVariant(), QVariant(), QString(), QVariant(), QVariant(), QStringLiteral("")},
        {true, 1e300, QStringLiteral("日本の🚚"), QByteArray("A"), QStringLiteral("2026-11-02 07:30:00"), QVariant()},
    };
    const char *const columns[] = {"i", "r", "t", "b", "d", "s"};
    Query query;
    query.setConnection(&connection);
    query.setSql(QStringLiteral("SELECT * FROM w"));
    query.open();
    QSqlQuery bare(connection.database());
    ASSERT_TRUE(bare.prepare(QStringLiteral("INSERT INTO bare (i, r, t, b, d, s) VALUES (?, ?, ?, ?, ?, ?)")));
    int caseNumber = 0;
    for (const Case &c : cases) {
        ++caseNumber;
        query.append();
        const QVariant values[] = {c.i, c.r, c.t, c.b, c.d, c.s};
        // A null state is left unset: the row leaves it to the table's default.
        const bool stateLeft = c.s.isNull();
        for (size_t k = 0; k < std::size(columns); ++k)
            if (!(stateLeft && k + 1 == std::size(columns)))
                query.fieldByName(QLatin1String(columns[k]))->setValue(values[k]);
        // The bare insert binds what the row holds, as the insert of a row does.
        for (size_t k = 0; k < std::size(columns); ++k) {
            const QVariant held = query.storedValueAt(query.recNo() - 1, query.fieldByName(QLatin1String(columns[k])));
            bare.bindValue(int(k), stateLeft && k + 1 == std::size(columns) ? QVariant(QStringLiteral("open")) : BoundValue(held, Engine::SQLite));
        }
        query.post();
        ASSERT_TRUE(bare.exec()) << bare.lastError().text().toStdString();
        EXPECT_EQ(query.fieldByName(QStringLiteral("n"))->asInteger(), caseNumber) << "case " << caseNumber << ": the row id is read back";
        EXPECT_EQ(query.fieldByName(QStringLiteral("s"))->asString(), stateLeft ? QStringLiteral("open") : c.s.toString())
            << "case " << caseNumber << ": the default is read back";
        for (const char *column : columns) {
            const auto stored = [&](const char *table) {
                QSqlQuery look(connection.database());
                const QString read = QStringLiteral("SELECT typeof(%1), %1 FROM %2 WHERE n = %3")
                                         .arg(QLatin1String(column), QLatin1String(table), QString::number(caseNumber));
                if (!look.exec(read) || !look.next())
                    return std::string("not found");
                return described(look.value(0)) + " / " + described(look.value(1));
            };
            EXPECT_EQ(stored("w"), stored("bare")) << "case " << caseNumber << ", " << column;
        }
    }

    // A refused row fails with the engine's own message and code, as through the SQL layer.
    connection.execSQL(QStringLiteral("CREATE TABLE strict (n INTEGER PRIMARY KEY, t VARCHAR(20) NOT NULL)"));
    QSqlQuery refused(connection.database());
    ASSERT_FALSE(refused.exec(QStringLiteral("INSERT INTO strict (t) VALUES (NULL)")));
    Query strict;
    strict.setConnection(&connection);
    strict.setSql(QStringLiteral("SELECT * FROM strict"));
    strict.open();
    strict.append();
    strict.fieldByName(QStringLiteral("t"))->setAsString(QString());
    try {
        strict.post();
        ADD_FAILURE() << "a row without its text was stored";
    } catch (const DbError &error) {
        EXPECT_EQ(error.message(), refused.lastError().databaseText());
        EXPECT_EQ(error.nativeCode(), refused.lastError().nativeErrorCode());
        EXPECT_EQ(error.columnRefusedNull(), QStringLiteral("t"));
    }
    EXPECT_EQ(strict.state(), DatasetState::Insert) << "the refused row stays open";
}

INSTANTIATE_TEST_SUITE_P(Encodings, SqliteRowValues, testing::Values("UTF-8", "UTF-16"),
                         [](const testing::TestParamInfo<const char *> &info) { return std::string(info.index == 0 ? "Utf8" : "Utf16"); });

// A statement that fails on a row, first or later, fails the open with the engine's message:
// the rows before it are not taken for the list. The statement is let go, so another
// connection may write at once.
TEST(SqliteRows, AnErrorOnARowFailsTheOpenWithTheEnginesMessage)
{
    QTemporaryDir folder;
    Connection connection;
    connection.setDriverName(QStringLiteral("SQLite"));
    connection.params().setValue(QStringLiteral("Database"), folder.filePath(QStringLiteral("fails.sqlite")));
    connection.open();
    connection.execSQL(QStringLiteral("CREATE TABLE t (n INTEGER)"));
    for (int n = 1; n <= 5; ++n)
        connection.execSQL(QStringLiteral("INSERT INTO t VALUES (:n)"), {n});
    Connection writer;
    writer.setDriverName(QStringLiteral("SQLite"));
    writer.params().setValue(QStringLiteral("Database"), connection.params().value(QStringLiteral("Database")));
    writer.open();

    for (int failing : {1, 2, 4}) {
        Query query;
        query.setConnection(&connection);
        query.setSql(QStringLiteral("SELECT n, CASE WHEN n = %1 THEN abs(-9223372036854775807 - 1) ELSE n END AS v FROM t ORDER BY n").arg(failing));
        try {
            query.open();
            ADD_FAILURE() << "row " << failing << ": the open went through with " << query.recordCount() << " rows";
        } catch (const DbError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("integer overflow")) << "row " << failing;
        }
        EXPECT_FALSE(query.isActive()) << "row " << failing;
        EXPECT_NO_THROW(writer.execSQL(QStringLiteral("UPDATE t SET n = n WHERE n = 1"))) << "row " << failing;
    }
    // Read again, where SQLite runs the statement alone: the failing row fails the read, the list
    // keeps the rows it had, and the statement is let go.
    for (int failing : {1, 2, 4}) {
        Query query;
        query.setConnection(&connection);
        query.setSql(QStringLiteral("SELECT n, CASE WHEN n = :failing THEN abs(-9223372036854775807 - 1) ELSE n END AS v FROM t ORDER BY n"));
        query.paramByName(QStringLiteral("failing")).setValue(0);
        query.open();
        ASSERT_EQ(query.recordCount(), 5);
        query.paramByName(QStringLiteral("failing")).setValue(failing);
        try {
            query.refresh();
            ADD_FAILURE() << "row " << failing << ": the refresh went through with " << query.recordCount() << " rows";
        } catch (const DbError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("integer overflow")) << "row " << failing;
        }
        EXPECT_EQ(query.recordCount(), 5) << "row " << failing;
        EXPECT_NO_THROW(writer.execSQL(QStringLiteral("UPDATE t SET n = n WHERE n = 1"))) << "row " << failing;
    }
}

// The same on PostgreSQL, whose rows of a forward read may come one by one as well.
class ServerRows : public EngineTest {};

TEST_P(ServerRows, AnErrorOnALaterRowFailsTheOpen)
{
    Query query;
    query.setConnection(connection.get());
    query.setSql(QStringLiteral("SELECT g, 100 / (g - 3000) AS v FROM generate_series(1, 5000) AS g"));
    EXPECT_THROW(query.open(), DbError);
    EXPECT_FALSE(query.isActive());
    EXPECT_EQ(connection->execSQLScalar(QStringLiteral("SELECT 1")).toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, ServerRows, testing::Values(TestEngine::PostgreSQL), EngineName);

} // namespace
