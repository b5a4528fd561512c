#include <QSqlQuery>
#include <QSqlRecord>
#include <ctime>

#include "EngineFixture.h"
#include "ValueDescription.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"

using namespace Data;

namespace {

// The computer's zone for the length of a test, the one it had afterwards.
class ZoneForTest {
public:
    explicit ZoneForTest(const char *zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneForTest()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    QByteArray m_old;
};

class PostgresRowValues : public EngineTest {};

// Every column type and every form of its text the server writes: the plain ones that are read
// from libpq's text, and those left to the SQL layer (a year beyond 9999, a day before Christ,
// infinity, NaN, a stamp whose milliseconds round up to the next second, the types not read
// here). Each value is the one the SQL layer's driver gives, of the same type, whether the list
// is opened, read again, or read in a transaction that may only read.
TEST_P(PostgresRowValues, EveryValueIsTheOneTheSqlLayerGives)
{
    // A zone with daylight saving: a stamp in its gap is invalid, one in its repeated hour has
    // the standard offset.
    ZoneForTest zone("America/Toronto");
    connection->execSQL(QStringLiteral(
        "CREATE TABLE v (k INTEGER PRIMARY KEY, i INTEGER, s SMALLINT, l BIGINT, f DOUBLE PRECISION, r REAL, n NUMERIC(40,10), "
        "t TEXT, vc VARCHAR(20), c CHAR(5), u UUID, d DATE, ts TIMESTAMP, tz TIMESTAMPTZ, b BOOLEAN, y BYTEA, tm TIME, iv INTERVAL)"));
    const QString rows[] = {
        QStringLiteral("1, 0, 0, 0, 0.1, 0.1, 1.5, '', '', '', NULL, '2026-12-21', '2026-12-21 09:05:03', '2026-12-21 09:05:03+02', true, "
                       "'\\x00ff', '09:05:03.5', '1 day'"),
        QStringLiteral("2, -2147483648, -32768, -9223372036854775808, -0, 3.4e38, -0.005, 'Größe', 'TANDEM', 'ab', "
                       "'6a3c1e0e-0000-4000-8000-000000001207', '2000-02-29', '2026-12-21 09:05:03.123456', NULL, false, '', NULL, NULL"),
        QStringLiteral("3, 2147483647, 32767, 9223372036854775807, 1e300, NULL, 123456789012345678901234567890.123, '日本の🚚', NULL, NULL, NULL, "
                       "'0044-03-15 BC', '2026-12-21 09:05:03.9996', NULL, NULL, NULL, NULL, NULL"),
        QStringLiteral("4, NULL, NULL, NULL, 'NaN', 'Infinity', 'NaN', NULL, 'x', 'abcde', NULL, '12345-01-01', '2026-12-21 23:59:59.9999', "
                       "NULL, NULL, NULL, NULL, NULL"),
        QStringLiteral("5, 42, 3, 1, '-Infinity', '-Infinity', NULL, 'a\ttab', NULL, NULL, NULL, 'infinity', 'infinity', NULL, NULL, NULL, NULL, NULL"),
        QStringLiteral("6, 7, 7, -1, 1e-310, 1.17549e-38, 0.0000000001, 'line\nbreak', NULL, NULL, NULL, NULL, '-infinity', NULL, NULL, NULL, "
                       "NULL, NULL"),
        QStringLiteral("7, 8, 8, 2, 123456.789, 2.5, 99999999999999999999999999999.9999999999, NULL, NULL, NULL, NULL, NULL, "
                       "'2026-03-08 02:30:00', NULL, NULL, NULL, NULL, NULL"),
        QStringLiteral("8, 9, 9, 3, 5e-324, 1, 0, NULL, NULL, NULL, NULL, NULL, '2026-11-01 01:30:00.0005', NULL, NULL, NULL, NULL, NULL"),
        QStringLiteral("9, 10, 10, 4, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '1999-12-31 23:59:59.999', NULL, NULL, NULL, NULL, NULL"),
        QStringLiteral("10, 11, 11, 5, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '0044-03-15 12:00:00 BC', NULL, NULL, NULL, NULL, NULL"),
        QStringLiteral("11, 12, 12, 6, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '12345-06-07 08:09:10', NULL, NULL, NULL, NULL, NULL"),
        QStringLiteral("12, 13, 13, 7, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '2026-02-28 00:00:00.5', NULL, NULL, NULL, NULL, NULL"),
        // A stamp repeated down the column, then one of the same length, one that is its start,
        // a null, and the last again.
        QStringLiteral("13, 14, 14, 8, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '2026-02-28 00:00:00.5', NULL, NULL, NULL, NULL, NULL"),
        QStringLiteral("14, 15, 15, 9, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '2026-02-28 00:00:00.6', NULL, NULL, NULL, NULL, NULL"),
        QStringLiteral("15, 16, 16, 10, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '2026-02-28 00:00:00', NULL, NULL, NULL, NULL, NULL"),
        QStringLiteral("16, 17, 17, 11, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL"),
        QStringLiteral("17, 18, 18, 12, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '2026-02-28 00:00:00', NULL, NULL, NULL, NULL, NULL"),
        QStringLiteral("18, 19, 19, 13, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '2026-03-08 02:30:00', NULL, NULL, NULL, NULL, NULL"),
        QStringLiteral("19, 20, 20, 14, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '2026-03-08 02:30:00', NULL, NULL, NULL, NULL, NULL"),
    };
    for (const QString &values : rows)
        connection->execSQL(QStringLiteral("INSERT INTO v VALUES (%1)").arg(values));
    const QString select = QStringLiteral("SELECT v.*, t || 'é' AS joined, COALESCE(vc, '(Other)') AS other, CAST(n AS TEXT) AS n_text FROM v "
                                          "WHERE k > :above ORDER BY k");

    QSqlQuery bare(connection->database());
    ASSERT_TRUE(bare.exec(QString(select).replace(QLatin1String(":above"), QLatin1String("0"))));
    const int stampColumn = bare.record().indexOf(QStringLiteral("ts"));
    const auto expected = ValuesOfEveryRow(bare);
    ASSERT_EQ(expected.size(), std::size(rows));
    // The zone took: the driver's stamp in the gap is invalid.
    ASSERT_FALSE(expected[6][size_t(stampColumn)].toDateTime().isValid());

    for (const bool readOnly : {false, true}) {
        Query query;
        query.setConnection(connection.get());
        query.setSelectOnly(readOnly);
        query.setSql(select);
        query.paramByName(QStringLiteral("above")).setValue(0);
        query.open();
        ExpectTheRowsRead(query, expected, readOnly ? "read only, open" : "open");
        query.refresh();
        ExpectTheRowsRead(query, expected, readOnly ? "read only, refresh" : "refresh");
    }
}

// A list of no rows, and columns of types the driver alone reads (JSON, an object number, a
// name), read as the driver reads them.
TEST_P(PostgresRowValues, AnEmptyListAndTheOtherTypesReadAsTheDriverReadsThem)
{
    Query query;
    query.setConnection(connection.get());
    query.setSql(QStringLiteral("SELECT 1 AS n WHERE false"));
    query.open();
    EXPECT_EQ(query.recordCount(), 0);
    query.close();
    query.setSql(QStringLiteral("SELECT CAST('{\"a\": 1}' AS JSON) AS j, CAST(5 AS OID) AS o, CAST('x' AS NAME) AS nm"));
    query.open();
    QSqlQuery bare(connection->database());
    ASSERT_TRUE(bare.exec(query.sql()));
    ASSERT_TRUE(bare.next());
    ASSERT_EQ(query.recordCount(), 1);
    for (const Field *field : query.fields())
        EXPECT_EQ(DescribedValue(query.storedValueAt(0, field)), DescribedValue(bare.value(field->index()))) << field->fieldName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, PostgresRowValues, testing::Values(TestEngine::PostgreSQL), EngineName);

} // namespace
