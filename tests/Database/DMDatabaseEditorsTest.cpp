/*
 * Checks that a change in a settings-page editor reaches the module's connection settings, the
 * folder derived from them and the page's own actions. Each test makes an editor from a repository
 * item of the module, changes it as a user would, and then reads the module's live settings
 * object. Two counters record how often the driver action and the ODBC action ran, so a test can
 * tell a setting that stayed the same from an action that did not run. The last test uses no
 * editor: it calls the folder setters and reads the stored values back through a second settings
 * object.
 */
#include <QAction>
#include <QComboBox>
#include <QDir>

#include "DatabaseFixture.h"
#include "Platform/Ui/DataControls/EditRepository.h"

namespace {

// The editors of the data-source settings page, made from the module's repository items as the
// page makes them.
class DMDatabaseEditorsTest : public DatabaseFixture {
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        useFreshSqliteFile();
        makeModule();
        module->SetDriverNameChangeAction(&driverAction);
        module->SetODBCDriverChangeAction(&odbcAction);
        // The handlers run these actions, so each counter rises by one per run; the tests compare
        // exact totals.
        QObject::connect(&driverAction, &QAction::triggered, [this] { ++driverActions; });
        QObject::connect(&odbcAction, &QAction::triggered, [this] { ++odbcActions; });
    }

    void TearDown() override
    {
        delete page;
        DatabaseFixture::TearDown();
    }

    // Uses EXPECT_NE because a GoogleTest ASSERT cannot stand in a function that returns a value.
    // An item that makes another kind of editor yields nullptr here.
    template <typename Editor>
    Editor *editorOf(Ui::EditRepositoryItem *item)
    {
        auto *editor = qobject_cast<Editor *>(item->createEditor(page));
        EXPECT_NE(editor, nullptr) << item->objectName().toStdString();
        return editor;
    }

    QWidget *page = new QWidget;
    QAction driverAction, odbcAction;
    int driverActions = 0, odbcActions = 0;
};

TEST_F(DMDatabaseEditorsTest, ChoosingADriverResetsTheDataSourceOnlyWhenItChanges)
{
    // A reference to the module's own object, so what the editor's handler changes shows here
    // without fetching the settings again.
    TFDConnectionSettings &settings = *module->GetConnectionSettings();
    auto *combo = editorOf<QComboBox>(module->cxEditRepositoryDBComboBoxDriverName);
    // Two values unlike the defaults, so that the reset by the new driver can be seen.
    settings.Server = QStringLiteral("scale-house");
    settings.SetEditorRefreshInterval(30);
    combo->setCurrentIndex(combo->findText(QStringLiteral("PG")));
    EXPECT_EQ(settings.DriverID, QStringLiteral("PG"));
    EXPECT_TRUE(settings.SQLFolderName.endsWith(QStringLiteral("/PG"))) << settings.SQLFolderName.toStdString();
    EXPECT_TRUE(settings.Server.isEmpty()) << "a new engine starts from its defaults";
    EXPECT_TRUE(settings.EventAlerterEnabled);
    EXPECT_EQ(settings.EditorRefreshInterval, 0);
    EXPECT_EQ(driverActions, 1);

    settings.Server = QStringLiteral("scale-house");
    settings.SetEditorRefreshInterval(30);
    // Called directly because QComboBox sends no change signal when the index it already has is
    // set again.
    module->cxEditRepositoryDBComboBoxDriverNamePropertiesChange(combo);
    EXPECT_EQ(settings.Server, QStringLiteral("scale-house")) << "the same driver again keeps the settings";
    // The refresh interval returns from 30 to 0 even for the same driver, while the server name
    // stays.
    EXPECT_EQ(settings.EditorRefreshInterval, 0);
    EXPECT_EQ(driverActions, 2);
    EXPECT_TRUE(answerer->texts().isEmpty()) << "this computer has the client run-time";
}

TEST_F(DMDatabaseEditorsTest, TheOdbcDriverSetsTheDatabaseFolderOnlyWhileDisconnected)
{
    TFDConnectionSettings &settings = *module->GetConnectionSettings();
    auto *combo = editorOf<QComboBox>(module->cxEditRepositoryDBComboBoxODBCDriver);
    combo->addItems({QStringLiteral("SQL Anywhere 17"), QStringLiteral("FreeTDS")});
    // Filling an empty combo box moves its index from -1 to 0, which counts as a change; the count
    // starts again after it.
    odbcActions = 0;
    const QString dataFolder = GetDMSystem()->GetDataFolder();
    combo->setCurrentIndex(1);
    EXPECT_EQ(settings.ODBCDriver, QStringLiteral("FreeTDS"));
    // The chosen driver is a subfolder of SQLite in the data folder; with no choice (index -1) the
    // folder is SQLite itself.
    EXPECT_EQ(module->DatabaseFolder, QDir(dataFolder).filePath(QStringLiteral("SQLite/FreeTDS")));
    combo->setCurrentIndex(-1);
    EXPECT_TRUE(settings.ODBCDriver.isEmpty());
    EXPECT_EQ(module->DatabaseFolder, QDir(dataFolder).filePath(QStringLiteral("SQLite")));
    EXPECT_EQ(odbcActions, 2);

    connect();
    ASSERT_TRUE(module->IsConnected());
    // Taken after the connect, so the comparison below covers the combo box change alone.
    const QString folder = module->DatabaseFolder;
    combo->setCurrentIndex(0);
    EXPECT_TRUE(settings.ODBCDriver.isEmpty()) << "unchanged while connected";
    EXPECT_EQ(module->DatabaseFolder, folder);
    EXPECT_EQ(odbcActions, 3) << "the page's action runs all the same";
}

TEST_F(DMDatabaseEditorsTest, TheBackupFolderEditorsKeepTheirFolderAndClearIt)
{
    TFDConnectionSettings &settings = *module->GetConnectionSettings();
    auto *backup = editorOf<Ui::ButtonEdit>(module->cxEditRepositoryDBBackupFolderName);
    auto *automatic = editorOf<Ui::ButtonEdit>(module->cxEditRepositoryDBAutomaticBackupFolderName);
    ASSERT_EQ(backup->buttonCount(), 2);
    backup->setText(QStringLiteral("/srv/backup"));
    automatic->setText(QStringLiteral("/srv/auto"));
    EXPECT_EQ(settings.BackupFolder, QStringLiteral("/srv/backup"));
    EXPECT_EQ(settings.AutomaticBackupFolder, QStringLiteral("/srv/auto"));

    int posted = 0;
    // Connected after the texts were set, so the count covers the button clicks alone.
    QObject::connect(automatic, &Ui::ButtonEdit::valuePosted, [&] { ++posted; });
    // Buttons count from 0: of the two, index 1 clears the folder and posts the value once, and
    // index 2 is past the end and does nothing.
    automatic->clickButton(1);
    EXPECT_TRUE(automatic->text().isEmpty());
    EXPECT_TRUE(settings.AutomaticBackupFolder.isEmpty());
    EXPECT_EQ(posted, 1);
    automatic->clickButton(2);
    EXPECT_EQ(posted, 1) << "no third button";
    EXPECT_EQ(settings.BackupFolder, QStringLiteral("/srv/backup"));
}

TEST_F(DMDatabaseEditorsTest, FolderSettersWriteTheirKeyAtOnce)
{
    module->SetReportsFolderName(QStringLiteral("/srv/reports"));
    module->SetChartsFolderName(QStringLiteral("/srv/charts"));
    module->SetFastReportFolderName(QStringLiteral("/srv/fr"));
    // A second settings object that reads the stored keys by itself; no save is called before it,
    // so the setters must have written them already.
    TFDConnectionSettings stored(QStringLiteral("DataSource"));
    EXPECT_EQ(stored.ReportsFolderName, QStringLiteral("/srv/reports"));
    EXPECT_EQ(stored.ChartsFolderName, QStringLiteral("/srv/charts"));
    EXPECT_EQ(stored.FastReportFolderName, QStringLiteral("/srv/fr"));
    EXPECT_EQ(module->GetCommonSQLFolderName(), stored.CommonSQLFolderName);
    EXPECT_EQ(module->GetReportsFolderName(), QStringLiteral("/srv/reports"));
}

} // namespace
