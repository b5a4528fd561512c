/*
 * Checks the names and defaults set on the driver links, then backs up a connected SQLite database
 * through the module's backup component. The backup tells its outcome in a dialog, so the test
 * reads the texts the fixture's answerer has gathered. A failing backup must both throw and tell.
 */
#include <QSqlQuery>

#include "DatabaseFixture.h"
#include "Platform/Data/Sql/SqliteBackup.h"

namespace {

using DMFireDACDriversTest = DatabaseFixture;

TEST_F(DMFireDACDriversTest, TheLinksStartWithTheirDriverNames)
{
    EXPECT_EQ(DMFireDACDrivers->FDPhysASADriverLink1.ODBCDriver, "Adaptive Server Anywhere 8.0");
    EXPECT_EQ(DMFireDACDrivers->FDPhysMSSQLDriverLink1.ODBCDriver, "ODBC Driver 17 for SQL Server");
    EXPECT_EQ(DMFireDACDrivers->FDPhysPgDriverLink1.VendorHome, ".");
    EXPECT_FALSE(DMFireDACDrivers->FDGUIxErrorDialog1.Enabled);
}

TEST_F(DMFireDACDriversTest, AConnectedSqliteDatabaseIsBackedUpWhileInUse)
{
    const QString file = useFreshSqliteFile();
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected());
    Data::SqliteBackup *backup = DMFireDACDrivers->FDSQLiteBackup1;
    EXPECT_EQ(backup->database(), file);
    EXPECT_EQ(backup->destDatabase(), file + ".backup");

    const QString copy = scratchFolder.filePath("copy.sqlite");
    backup->setDestDatabase(copy);
    backup->backup();
    EXPECT_EQ(answerer->texts().last(), "Backup complete.");
    {
        QSqlDatabase copied = QSqlDatabase::addDatabase("QSQLITE", "copied");
        copied.setDatabaseName(copy);
        ASSERT_TRUE(copied.open());
        QSqlQuery rows(copied);
        ASSERT_TRUE(rows.exec("SELECT COUNT(*) FROM vndrel30_systab") && rows.next());
        EXPECT_EQ(rows.value(0).toInt(), 5);
    }
    // Qt wants every handle and query on a connection gone before its name is removed, hence the
    // block around them.
    QSqlDatabase::removeDatabase("copied");

    // Counted beforehand, so the failing backup is seen to add exactly one text.
    const int shown = answerer->texts().size();
    backup->setDestDatabase(scratchFolder.filePath("no/such/folder/copy.sqlite"));
    EXPECT_THROW(backup->backup(), Data::StorageError);
    ASSERT_EQ(answerer->texts().size(), shown + 1);
    EXPECT_NE(answerer->texts().last(), "Backup complete.");
}

} // namespace
