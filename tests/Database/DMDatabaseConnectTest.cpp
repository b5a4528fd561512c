#include <QFileInfo>

#include "Database/DMDbMessages.h"
#include "Database/SchemaCatalog.h"
#include "DatabaseFixture.h"

namespace {

using DMDatabaseConnectTest = DatabaseFixture;

TEST_F(DMDatabaseConnectTest, TheDefaultDataSourceMakesVendrelSqliteInTheDataFolderWithTheRegister)
{
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected()) << alertTexts().join('\n').toStdString();
    const QString file = dataFolder + QStringLiteral("/Vendrel.sqlite");
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(GetDatabaseFileName(db->GetConnection()), file);
    EXPECT_TRUE(ConnectionHasTable(db->GetConnection(), "vndrel30_systab"));
    EXPECT_TRUE(ConnectionHasTable(db->GetConnection(), "vndrel30_measurement_unit"));
    EXPECT_TRUE(db->QuerySysTab->isActive());
    EXPECT_EQ(db->DatabaseFolder, dataFolder);
    EXPECT_TRUE(db->ActionDatabaseDisconnect->isEnabled());
    EXPECT_FALSE(db->ActionDatabaseConnect->isEnabled());
    EXPECT_TRUE(db->ActionDatabaseBackup->isEnabled());
}

TEST_F(DMDatabaseConnectTest, AnUnsupportedDriverIsRefusedAndNothingOpens)
{
    editDataSource([](TFDConnectionSettings &s) { s.DriverID = QStringLiteral("Oracle"); });
    MessageRecorder window;
    makeModule()->AddConnectionWindow(&window);
    connect();
    processPostedEvents();
    EXPECT_FALSE(module->IsConnected());
    ASSERT_EQ(answerer->texts().size(), 1);
    EXPECT_EQ(answerer->texts().front(), "The Database driver that has been selected is not supported.");
    EXPECT_TRUE(window.received.isEmpty());
}

TEST_F(DMDatabaseConnectTest, TheDriverIdIsComparedWithoutLetterCase)
{
    editDataSource([](TFDConnectionSettings &s) { s.DriverID = QStringLiteral("sqlite"); });
    EXPECT_TRUE(connect()->IsConnected());
}

TEST_F(DMDatabaseConnectTest, TheWindowsGetTheStateMessagesInOrder)
{
    MessageRecorder first, second;
    makeModule()->AddConnectionWindow(&first);
    module->AddConnectionWindow(&second);
    module->AddConnectionWindow(&first);
    connect();
    ASSERT_TRUE(module->IsConnected());
    processPostedEvents();
    EXPECT_EQ(first.received, (QList<quint32>{WM_DB_CONNECTING, WM_DB_CONNECT}));
    module->ActionDatabaseDisconnectExecute();
    processPostedEvents();
    EXPECT_FALSE(module->IsConnected());
    EXPECT_EQ(first.received, (QList<quint32>{WM_DB_CONNECTING, WM_DB_CONNECT, WM_DB_DISCONNECTING, WM_DB_DISCONNECT}));
    EXPECT_EQ(second.received, first.received);
}

} // namespace
