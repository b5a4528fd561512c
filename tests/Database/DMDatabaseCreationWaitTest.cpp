#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QWidget>

#include "DatabaseFixture.h"
#include "support/Operator/WindowAnswers.h"

namespace {

// The first connect to a database the server does not have yet makes it. The statement that
// makes it may wait for what another session holds (PostgreSQL: the template database it copies,
// which another session is changing; MariaDB: a backup that blocks every schema change): it waits
// beside the window, which goes on answering, says what it makes with a Cancel, and the connect
// goes on once the server has made it. Cancel ends the wait within a second, and the server makes
// nothing after it.
enum class Engine { PostgreSQL, MariaDB };

class DMDatabaseCreationWaitTest : public DatabaseFixture, public testing::WithParamInterface<Engine> {
protected:
    bool pg() const { return GetParam() == Engine::PostgreSQL; }
    ScratchDatabase::Engine engine() const { return pg() ? ScratchDatabase::Engine::PostgreSQL : ScratchDatabase::Engine::MariaDB; }

    void SetUp() override
    {
        DatabaseFixture::SetUp();
        ASSERT_TRUE(useServer(engine()));
        newDatabase = scratch->name() + QStringLiteral("_new");
        editDataSource([&](TFDConnectionSettings &s) { s.Database = newDatabase; });
        holder = scratchConnection(QStringLiteral("other-pc"));
    }

    void TearDown() override
    {
        release();
        holder = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other-pc"));
        module.reset();
        DMDatabase = nullptr;
        adminExec(engine(), QStringLiteral("DROP DATABASE IF EXISTS %1%2").arg(newDatabase, pg() ? QStringLiteral(" WITH (FORCE)") : QString()));
        DatabaseFixture::TearDown();
    }

    void hold()
    {
        QSqlQuery query(holder);
        const QStringList statements = pg() ? QStringList{QStringLiteral("BEGIN"), QStringLiteral("COMMENT ON DATABASE template1 IS 'held'")}
                                            : QStringList{QStringLiteral("BACKUP STAGE START"), QStringLiteral("BACKUP STAGE BLOCK_DDL")};
        for (const QString &statement : statements)
            ASSERT_TRUE(query.exec(statement)) << statement.toStdString() << ": " << query.lastError().text().toStdString();
        held = true;
    }
    void release()
    {
        if (held && holder.isOpen())
            QSqlQuery(holder).exec(pg() ? QStringLiteral("ROLLBACK") : QStringLiteral("BACKUP STAGE END"));
        held = false;
    }
    bool databaseExists()
    {
        QSqlQuery query(holder);
        const QString sql = pg() ? QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = '%1'")
                                 : QStringLiteral("SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name = '%1'");
        return query.exec(sql.arg(newDatabase)) && query.next() && query.value(0).toInt() == 1;
    }
    QString serverText() const
    {
        return QStringLiteral("Making the database %1 on the server %2:%3...").arg(newDatabase, scratch->server().host).arg(scratch->server().port);
    }


    QString newDatabase;
    QSqlDatabase holder;
    bool held = false;
};

TEST_P(DMDatabaseCreationWaitTest, AMakingThatWaitsForAnotherSessionLeavesTheWindowAnsweringAndConnects)
{
    hold();
    BesideWaitWatch watch([&] { release(); });
    ASSERT_TRUE(watch.answers.listening()) << watch.answers.error().toStdString();
    connect();
    const qint64 took = watch.since.elapsed();
    const ShownProgress &shown = watch.shown;

    ASSERT_TRUE(module->IsConnected()) << alertTexts().join('\n').toStdString();
    EXPECT_GE(took, 2500) << "the making did not wait for the other session";
    EXPECT_LT(WindowAnswers::longestStallMs(), 1000) << "the window's thread waited on the server";
    EXPECT_EQ(shown.title, "Database");
    EXPECT_EQ(shown.text, serverText());
    EXPECT_TRUE(shown.canCancel);
    EXPECT_TRUE(databaseExists());
    EXPECT_GT(scalar(module->GetConnection(), QStringLiteral("SELECT COUNT(*) FROM vndrel30_systab")).toInt(), 0);
    // The lock waits a second at a time are not told: only the connect is.
    EXPECT_TRUE(alertTexts().filter(QRegularExpression(QStringLiteral("lock|time-?out|could not"), QRegularExpression::CaseInsensitiveOption)).isEmpty())
        << alertTexts().join('\n').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([] { return shownProgress() == nullptr; }, 2000)) << "the progress window stays after the connect";
}

TEST_P(DMDatabaseCreationWaitTest, CancelEndsTheConnectAndTheServerMakesNothingAfterIt)
{
    hold();
    QTimer::singleShot(1500, [] { clickProgressCancel(); });
    QElapsedTimer connecting;
    connecting.start();
    connect();
    const qint64 took = connecting.elapsed();
    EXPECT_FALSE(module->IsConnected());
    EXPECT_LT(took, 4000) << "Cancel was not taken within a second";
    EXPECT_TRUE(alertTexts().isEmpty()) << alertTexts().join('\n').toStdString();
    EXPECT_TRUE(module->ActionDatabaseConnect->isEnabled());

    // The other session lets go: no statement of the connect given up on is left to make it.
    release();
    QTest::qWait(1500);
    EXPECT_FALSE(databaseExists());

    // The next connect makes it.
    connect();
    ASSERT_TRUE(module->IsConnected()) << alertTexts().join('\n').toStdString();
    EXPECT_TRUE(databaseExists());
}

INSTANTIATE_TEST_SUITE_P(Servers, DMDatabaseCreationWaitTest, testing::Values(Engine::PostgreSQL, Engine::MariaDB),
                         [](const testing::TestParamInfo<Engine> &info) { return info.param == Engine::PostgreSQL ? "PostgreSQL" : "MariaDB"; });

} // namespace
