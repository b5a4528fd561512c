/*
 * Checks what the program derives from an engine's name and from the locale: user name masks,
 * PostgreSQL date styles, the default measurement system, and the statements that create databases
 * and drop objects. The first tests compare plain text and need no connection. The tests on
 * DatabaseFixture go through the application's own objects: settings are written by one call and
 * read back from the store, and editors are built from the module's edit repository. The last test
 * takes one module from a fresh SQLite file through connect and disconnect, because its getters
 * must answer in both states.
 */
#include <QRegularExpression>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "Database/Schema/DatabaseCreator.h"
#include "Database/EngineFacts.h"
#include "Database/Schema/SchemaCatalog.h"
#include "DatabaseFixture.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Settings/Store/DMAppSettings.h"

namespace {

// The mask is anchored at both ends so that the whole name has to fit it. A bare pattern would
// also match a part of a name that is too long, and the upper bounds could not be tested.
bool userNameAccepted(const QString &driverID, const QString &name)
{
    const QRegularExpression mask(QRegularExpression::anchoredPattern(UserNameEditMaskFor(driverID)));
    return mask.match(name).hasMatch();
}

TEST(EngineFactsTest, UserNameBoundsPerEngine)
{
    // The bound counts the whole name, first letter included. For MySQL, 33 means that a and 32
    // b's pass, while a and 33 b's, 34 characters in all, are refused.
    struct Case {
        QString driver;
        int longest;
    };
    for (const Case &c : QList<Case>{{"ASA", 255}, {"MSSQL", 129}, {"MySQL", 33}, {"PG", 64}, {"SQLite", 255}, {"ODBC", 254}}) {
        EXPECT_TRUE(userNameAccepted(c.driver, "a" + QString(c.longest - 1, 'b'))) << c.driver.toStdString();
        EXPECT_FALSE(userNameAccepted(c.driver, "a" + QString(c.longest, 'b'))) << c.driver.toStdString();
        EXPECT_TRUE(userNameAccepted(c.driver, "x")) << c.driver.toStdString();
    }
    // After the first character a dot, a space and a digit are accepted too, so the rule for the
    // start of a name is narrower than the rule for the rest.
    EXPECT_TRUE(userNameAccepted("MySQL", "_site.clerk 2"));
    EXPECT_FALSE(userNameAccepted("MySQL", "2clerk")) << "a user name starts with a letter or a sign";
    EXPECT_FALSE(userNameAccepted("mysql", "abc")) << "a driver id in other case gets no bound";
}

// The order of day, month and year decides the style; the separator and the number of letters do
// not, so yyyy/MM/dd and yyyy-MM-dd both give YMD.
TEST(EngineFactsTest, PostgreSqlDateStyleFromTheShortDateFormat)
{
    EXPECT_EQ(PostgreSqlDateStyleFor("dd/MM/yyyy"), "SET DateStyle = 'DMY'");
    EXPECT_EQ(PostgreSqlDateStyleFor("M/d/yy"), "SET DateStyle = 'MDY'");
    EXPECT_EQ(PostgreSqlDateStyleFor("yyyy/MM/dd"), "SET DateStyle = 'YMD'");
    EXPECT_EQ(PostgreSqlDateStyleFor("yyyy-MM-dd"), "SET DateStyle = 'YMD'");
    // Quoted literal text and the dots around it take no part in finding the order.
    EXPECT_EQ(PostgreSqlDateStyleFor("d.MM.yy 'г'."), "SET DateStyle = 'DMY'");
    // A format that cannot be mapped gives a result that tests false rather than a guessed
    // statement, so a caller has to check it before use. The second format fails for want of a
    // month.
    EXPECT_FALSE(PostgreSqlDateStyleFor("d MMM yyyy")) << "a month name fits no group";
    EXPECT_FALSE(PostgreSqlDateStyleFor("yy/dd"));
}

// The locales a site is likely to run, and the C locale of many Linux machines, as Qt gives
// their short date formats.
TEST(EngineFactsTest, TheShortDateFormatsOfCommonLocalesFitTheirGroups)
{
    const struct {
        const char *locale;
        const char *statement;
    } cases[] = {
        {"en_US", "SET DateStyle = 'MDY'"}, {"en_CA", "SET DateStyle = 'YMD'"}, {"en_GB", "SET DateStyle = 'DMY'"},
        {"fr_CA", "SET DateStyle = 'YMD'"}, {"de_DE", "SET DateStyle = 'DMY'"}, {"C", "SET DateStyle = 'YMD'"},
    };
    for (const auto &c : cases) {
        const QLocale locale(QString::fromLatin1(c.locale));
        // The style is worked out from ShortDateFormatOf, while the failure text prints the short
        // format Qt itself reports, so a mismatch can be traced to its source.
        EXPECT_EQ(PostgreSqlDateStyleFor(ShortDateFormatOf(locale)), QString::fromLatin1(c.statement))
            << c.locale << ": " << locale.dateFormat(QLocale::ShortFormat).toStdString();
    }
}

TEST(EngineFactsTest, ScriptFilesAreOrderedWithoutRegardToCase)
{
    // Names that differ only in case are both kept, not merged as duplicates.
    EXPECT_EQ(StringArrayToSortedList({"b_Create.sql", "A_Create.sql", "a_Create.sql"}),
              (QStringList{"A_Create.sql", "a_Create.sql", "b_Create.sql"}));
    EXPECT_TRUE(StringArrayToSortedList({}).isEmpty());
}

TEST(EngineFactsTest, TheMeasurementNoticeNamesTheSystemAsALink)
{
    // The argument is the number that is stored as MeasurementSystem: 1 for Imperial (US), 0 for
    // Metric.
    EXPECT_TRUE(DefaultMeasurementSystemNotice(1).contains("]Imperial (US)[/URL]"));
    EXPECT_TRUE(DefaultMeasurementSystemNotice(0).contains("]Metric[/URL]"));
    EXPECT_TRUE(DefaultMeasurementSystemNotice(0).startsWith("Based on your System Information, the default Measurement System is:\n\n"));
    EXPECT_TRUE(DefaultMeasurementSystemNotice(0).endsWith("\"]Measurement Units[/URL] tile."));
}

TEST(EngineFactsTest, SqlServerAndSqlAnywhereStatementsAsText)
{
    // The name stands twice in this statement and is quoted differently each time: as a string
    // literal its apostrophe is doubled, inside the brackets it stays as it is.
    EXPECT_EQ(TDatabaseCreator::SqlServerCreateStatement("Yard's DB"), "IF DB_ID(N'Yard''s DB') IS NULL CREATE DATABASE [Yard's DB]");
    EXPECT_EQ(TDatabaseCreator::SqlAnywhereCreateStatement("/data/yard's.db"), "CREATE DATABASE '/data/yard''s.db' PAGE SIZE 8192");
    // The program name takes its number from the version in the engine's name: 17 gives dbeng17
    // and 8.0 gives dbeng8. A name without a number gives an empty list, so the list must be
    // checked before its front is used.
    EXPECT_EQ(TDatabaseCreator::SqlAnywhereEngineCommand("SQL Anywhere 17").join(' '), "dbeng17 -ga -gp 8192 -ti 0 -n CreateDatabase");
    EXPECT_EQ(TDatabaseCreator::SqlAnywhereEngineCommand("Adaptive Server Anywhere 8.0").front(), "dbeng8");
    EXPECT_TRUE(TDatabaseCreator::SqlAnywhereEngineCommand("SQL Anywhere").isEmpty());
    // Each engine doubles its own quoting character inside a name: the double quote on PostgreSQL,
    // the backtick on MySQL.
    EXPECT_EQ(TDatabaseCreator::PostgreSqlCreateStatement("yard \"1\"", "clerk"), "CREATE DATABASE \"yard \"\"1\"\"\" OWNER \"clerk\"");
    EXPECT_EQ(TDatabaseCreator::MySqlCreateStatement("ya`rd"), "CREATE DATABASE IF NOT EXISTS `ya``rd` CHARACTER SET utf8mb4");
}

TEST(EngineFactsTest, DropStatementsPerEngine)
{
    using E = Data::Engine;
    using K = SchemaObjectKind;
    struct Case {
        E engine;
        K kind;
        QString sql;
    };
    // The same object and table names go into every case, so the differences are the engine's
    // alone. The table is left out where the engine finds the object without it, as for a MySQL
    // trigger or a SQLite index. Statements without IF EXISTS fail when the object is not there.
    const QList<Case> cases{
        {E::PostgreSQL, K::Trigger, "DROP TRIGGER IF EXISTS \"t_iu\" ON \"tickets\""},
        {E::MySQL, K::Trigger, "DROP TRIGGER IF EXISTS `t_iu`"},
        {E::ASA, K::Trigger, "DROP TRIGGER \"tickets\".\"t_iu\""},
        {E::MSSQL, K::Index, "DROP INDEX [t_iu] ON [tickets]"},
        {E::SQLite, K::Index, "DROP INDEX IF EXISTS \"t_iu\""},
        {E::MySQL, K::ForeignKey, "ALTER TABLE `tickets` DROP FOREIGN KEY `t_iu`"},
        {E::ASA, K::ForeignKey, "ALTER TABLE \"tickets\" DELETE FOREIGN KEY \"t_iu\""},
        {E::MSSQL, K::ForeignKey, "ALTER TABLE [tickets] DROP CONSTRAINT [t_iu]"},
        {E::MSSQL, K::View, "DROP VIEW [t_iu]"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DropObjectStatement(c.engine, c.kind, "t_iu", "tickets"), c.sql);
}

using EngineFactsOnConnectionTest = DatabaseFixture;

TEST_F(EngineFactsOnConnectionTest, TheDefaultMeasurementSystemOfTheLocaleIsStoredWithItsUnits)
{
    // The first call counts on a default locale with imperial units being in force already; the
    // Canadian locale set further down then turns the same settings to metric.
    ApplyDefaultMeasurementSystem();
    ASSERT_EQ(answerer->texts().size(), 1);
    EXPECT_TRUE(answerer->texts().front().contains("Imperial (US)"));
    TDMAppSettings store;
    EXPECT_EQ(store.ReadString("App", "MeasurementSystem"), "1");
    EXPECT_EQ(store.ReadString("WeighOut", "DefaultTicketUnit"), "lb");
    EXPECT_EQ(store.ReadString("WeighOut", "DefaultInvoiceUnit"), "IT");

    QLocale::setDefault(QLocale(QLocale::English, QLocale::Canada));
    ApplyDefaultMeasurementSystem();
    // The store has already been read before the second call, so it is refreshed before the new
    // values are compared.
    store.Refresh();
    EXPECT_EQ(store.ReadString("App", "MeasurementSystem"), "0");
    EXPECT_EQ(store.ReadString("WeighOut", "DefaultTicketUnit"), "kg");
    EXPECT_EQ(store.ReadString("WeighOut", "DefaultInvoiceUnit"), "MT");
}

TEST_F(EngineFactsOnConnectionTest, PasswordsAreNotRestrictedWhileUserNamesAre)
{
    TDMDatabase *db = makeModule();
    std::unique_ptr<QWidget> password(db->cxEditRepositoryDBButtonEditPassword->createEditor(nullptr));
    auto *edit = qobject_cast<QLineEdit *>(password.get());
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    for (const QString &text : {QString("4wheel-Drive!"), QString("p@ss:w0rd;\"quoted\""), QString("é°ß"), QString(300, 'x')}) {
        edit->clear();
        // Text is put in with insert, which obeys the editor's validator as typing does; setText
        // would bypass it and prove nothing. The 300 characters check that no length bound applies
        // either.
        edit->insert(text);
        EXPECT_EQ(edit->text(), text);
    }
    std::unique_ptr<QWidget> user(db->cxEditRepositoryDBMaskUserName->createEditor(nullptr));
    auto *userEdit = qobject_cast<QLineEdit *>(user.get());
    ASSERT_TRUE(userEdit);
    userEdit->insert("9lives");
    EXPECT_EQ(userEdit->text(), "") << "the SQLite mask refuses a leading digit";
}

TEST_F(EngineFactsOnConnectionTest, EngineAnswersOnSqlite)
{
    useFreshSqliteFile();
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected());
    EXPECT_EQ(db->GetServerVersionDigit(), 3);
    EXPECT_EQ(db->GetServerName(), "SQLite");
    EXPECT_EQ(db->GetCurrentUser(), "(Empty)");
    EXPECT_EQ(db->GetConnectedSessionCount(), 1);
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(db->NewGuid().toString()).hasMatch());
    EXPECT_EQ(db->DateFormat, "yyyy-mm-dd");
    // The time of day is dropped: 14:07 on 5 March 2024 becomes the bare date.
    EXPECT_EQ(db->FormatDateForSQL(QDateTime(QDate(2024, 3, 5), QTime(14, 7))), "2024-03-05");
    EXPECT_TRUE(db->IsPersonalServer());
    EXPECT_TRUE(db->ServerIsLocal);
    EXPECT_EQ(db->GetConnectionNumber(), "-1");
    QStringList fields;
    // The call returns the number of fields and fills the list, whose first entry is checked
    // before the same list is passed on for the key fields.
    EXPECT_EQ(db->GetFieldNames("vndrel30_systab", fields), 7);
    EXPECT_EQ(fields.front(), "row_id");
    EXPECT_EQ(db->GetKeyFieldNames("vndrel30_systab", fields), 1);

    // Once disconnected the getters still answer, but with values that mean nothing is known: -1
    // or empty text, no sessions and an invalid GUID. Callers can therefore ask without checking
    // the connection first.
    db->ActionDatabaseDisconnectExecute();
    EXPECT_EQ(db->GetServerName(), "-1");
    EXPECT_EQ(db->GetDatabaseName(), "-1");
    EXPECT_EQ(db->GetServerVersion(), "");
    EXPECT_EQ(db->GetServerVersionDigit(), -1);
    EXPECT_EQ(db->GetConnectedSessionCount(), 0);
    EXPECT_FALSE(db->NewGuid().isValid());
}

} // namespace
