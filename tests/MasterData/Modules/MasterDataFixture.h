#pragma once

#include <QDir>
#include <QFile>

#include "Database/DatabaseFixture.h"
#include "Database/Schema/SchemaRegister.h"
#include "MasterData/Modules/Support/DMReferenceTable.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "support/WaitFor.h"

// The engines the master-data modules are tried on.
enum class TestEngine { SQLite, PostgreSQL, MariaDB };

// The site's lock wait of two seconds, as its data source sets it (added to the connection's
// advanced options): longer than the window may go without answering, so a store that waits in
// the window's thread shows.
inline QString SiteLockWait(TestEngine engine)
{
    switch (engine) {
    case TestEngine::SQLite: return QStringLiteral(";BusyTimeout=2000");
    case TestEngine::PostgreSQL: return QStringLiteral(";options=-c lock_timeout=2000");
    case TestEngine::MariaDB: return QStringLiteral(";innodb_lock_wait_timeout=2");
    }
    return {};
}

inline std::string EngineName(const testing::TestParamInfo<TestEngine> &info)
{
    switch (info.param) {
    case TestEngine::SQLite: return "SQLite";
    case TestEngine::PostgreSQL: return "PostgreSQL";
    case TestEngine::MariaDB: return "MariaDB";
    }
    return "Unknown";
}

// A connected database module on a fresh database of the engine, with no settings files of the
// modules left by an earlier test.
class MasterDataFixture : public DatabaseFixture {
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        const QDir settings(TDMFolderUtils().GetSettingsFolder());
        for (const QString &file : settings.entryList({QStringLiteral("TDM*_settings.ini")}, QDir::Files))
            QFile::remove(settings.filePath(file));
    }

    void TearDown() override
    {
        TDMReferenceTable::FreeSharedEventAlerters();
        DatabaseFixture::TearDown();
    }

    // Skips (or fails under the test script) when the engine's server is not there.
    bool useEngine(TestEngine engine)
    {
        switch (engine) {
        case TestEngine::SQLite: useFreshSqliteFile(); return true;
        case TestEngine::PostgreSQL: return useServer(ScratchDatabase::Engine::PostgreSQL);
        case TestEngine::MariaDB: return useServer(ScratchDatabase::Engine::MariaDB);
        }
        return false;
    }

    TDMDatabase *connected()
    {
        TDMDatabase *db = connect();
        EXPECT_TRUE(db->IsConnected()) << alertTexts().join('\n').toStdString();
        // The first connect to a new database asks for the measurement system.
        dialogsBefore = answerer->texts().size();
        return db;
    }

    // The message dialogs shown since the last connect.
    QStringList dialogs() const { return answerer->texts().mid(dialogsBefore); }

    // Disconnects and connects again, as a second start of the program does.
    void restart()
    {
        module->ActionDatabaseDisconnectExecute();
        module.reset();
        DMDatabase = nullptr;
        connected();
    }

    qsizetype dialogsBefore = 0;
    // Whether the engine's database was made, for the fixtures whose SetUp makes it once its
    // server is there (VENDREL_REQUIRE_ENGINE_SERVER) and whose tests begin with REQUIRE_READY.
    bool ready = false;

    int count(const QString &sql) const { return scalar(module->GetConnection(), sql).toInt(); }
    int registerRows() const { return count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_systab")); }

    static QStringList column(Data::Dataset *dataset, const char *field)
    {
        QStringList values;
        for (int row = 0; row < dataset->recordCount(); ++row)
            values << dataset->valueAt(row, dataset->fieldByName(QLatin1String(field))).toString();
        return values;
    }

    static void appendRow(Data::Dataset *dataset, const QList<QPair<const char *, QVariant>> &values)
    {
        dataset->append();
        for (const auto &[name, value] : values)
            dataset->fieldByName(QLatin1String(name))->setValue(value);
        dataset->post();
    }
};

#define REQUIRE_ENGINE(engine)                                                                   \
    do {                                                                                         \
        VENDREL_REQUIRE_ENGINE_SERVER(engine);                                                   \
        ASSERT_TRUE(useEngine(engine));                                                          \
    } while (false)

// A test's first words on a fixture that made the engine's database in its SetUp (a missing
// server has skipped the test there already).
#define REQUIRE_READY() ASSERT_TRUE(ready) << "the engine's database was not made"
