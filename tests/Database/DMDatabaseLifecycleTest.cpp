/*
 * Takes a database module through opening, closing and being freed, mostly on a fresh SQLite file
 * and once on PostgreSQL, and checks what is left behind: connection definitions, stored settings,
 * recent lists, window messages and prompts. A test sets up the data source first, since connect()
 * then opens with those values; makeModule() gives a module that is not yet connected, and a later
 * connect() uses that same module. Windows get their messages through the event queue, so
 * processPostedEvents() has to run before a recorder is read. Questions and alerts go to the
 * fixture's answerer, which replies with the button set beforehand and keeps the texts.
 */
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include "Database/DMDbMessages.h"
#include "Database/DMEventAlerter.h"
#include "DatabaseFixture.h"
#include "Platform/Data/Sql/ConnectionParams.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Settings/Store/DMAppSettings.h"
#include "support/WaitFor.h"

namespace {

using DMDatabaseLifecycleTest = DatabaseFixture;

TEST_F(DMDatabaseLifecycleTest, EveryOpenHasADefinitionOfItsOwnThatTheCloseRemoves)
{
    useFreshSqliteFile();
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected());
    // Kept as a copy, because the disconnect empties connectionDefName() while the registry still
    // has to be asked about the old name.
    const QString first = db->GetConnection()->connectionDefName();
    EXPECT_TRUE(first.startsWith("SQLite_"));
    // The prefix "SQLite_" has 7 characters and 32 more follow, 39 in total; the long tail is what
    // keeps two opens apart.
    EXPECT_EQ(first.size(), 7 + 32);
    EXPECT_TRUE(Data::ConnectionDefs::contains(first));
    db->ActionDatabaseDisconnectExecute();
    EXPECT_FALSE(Data::ConnectionDefs::contains(first));
    EXPECT_TRUE(db->GetConnection()->connectionDefName().isEmpty());
    EXPECT_TRUE(db->GetConnection()->params().value("Database").isEmpty());
    EXPECT_FALSE(db->GetConnection()->loginPrompt());
    EXPECT_FALSE(db->ActionDatabaseBackup->isEnabled());
    EXPECT_TRUE(db->ActionDatabaseConnect->isEnabled());
    EXPECT_FALSE(db->ConnectTime.isValid());
    // The same module opens the same file again, so a name built from the file or the module alone
    // would repeat here.
    db->ActionDatabaseConnectExecute();
    EXPECT_NE(db->GetConnection()->connectionDefName(), first);
}

TEST_F(DMDatabaseLifecycleTest, TheRecentListsGetWhatConnectedOnce)
{
    const QString file = useFreshSqliteFile();
    TDMDatabase *db = connect();
    db->ActionDatabaseDisconnectExecute();
    // The second open of the same file would show up as a second entry if the lists did not drop
    // repeats.
    db->ActionDatabaseConnectExecute();
    QStringList files, addresses;
    LoadMRUItems("cxEditRepositoryDBMRUFilenames", files);
    LoadMRUItems("cxEditRepositoryDBMRUIPAddress", addresses);
    EXPECT_EQ(files, QStringList{file});
    EXPECT_TRUE(addresses.isEmpty()) << "an empty host name adds nothing";
    // The list in memory is checked apart from the stored one, as the editors would otherwise
    // offer something else than the settings hold.
    EXPECT_EQ(db->cxEditRepositoryDBMRUFilenames->items, QStringList{file});
}

TEST_F(DMDatabaseLifecycleTest, TheWindowListSkipsWindowsThatWentAndKeepsNoDuplicates)
{
    useFreshSqliteFile();
    makeModule();
    // On the heap, so that it can be destroyed in the middle of the test while the module still
    // lists it.
    auto gone = std::make_unique<MessageRecorder>();
    MessageRecorder stays;
    module->AddConnectionWindow(gone.get());
    module->AddConnectionWindow(&stays);
    module->AddConnectionWindow(nullptr);
    // The module is the parent and frees this object. Removing an unknown window has to leave the
    // list alone, and the null above is not taken in either: three adds give a size of 2.
    module->RemoveConnectionWindow(new QObject(module.get())); // never added
    EXPECT_EQ(module->ConnectionWindowList().size(), 2);
    // Destroyed without RemoveConnectionWindow(), so the messages of the next connect() must pass
    // over it instead of reaching a freed object.
    gone.reset();
    connect();
    processPostedEvents();
    EXPECT_EQ(stays.received, (QList<quint32>{WM_DB_CONNECTING, WM_DB_CONNECT}));
    module->RemoveConnectionWindow(&stays);
    EXPECT_TRUE(module->ConnectionWindowList().isEmpty());
}

TEST_F(DMDatabaseLifecycleTest, FreeingAConnectedModuleDisconnectsAndSavesTheDataSource)
{
    useFreshSqliteFile();
    MessageRecorder window;
    // Registered before connect(), or the window would miss WM_DB_CONNECTING.
    makeModule()->AddConnectionWindow(&window);
    connect();
    // Changed in memory only. Nothing else in the test saves it, so the 12345 read back at the end
    // must have been written while the module was freed.
    module->GetConnectionSettings()->PingInterval = 12345;
    module.reset();
    // Cleared so that code going through the global pointer finds null once the module is gone.
    DMDatabase = nullptr;
    // The disconnect messages were posted during the destruction and are still in the queue; the
    // recorder outlives the module and can take them now.
    processPostedEvents();
    EXPECT_EQ(window.received, (QList<quint32>{WM_DB_CONNECTING, WM_DB_CONNECT, WM_DB_DISCONNECTING, WM_DB_DISCONNECT}));
    EXPECT_EQ(TDMAppSettings().ReadInteger("DataSource", "PingInterval"), 12345);
}

TEST_F(DMDatabaseLifecycleTest, AfterConnectTakesTheSettingsFacts)
{
    useFreshSqliteFile();
    editDataSource([](TFDConnectionSettings &s) {
        s.SchemaUpdateEnabled = false;
        s.EventAlerterEnabled = true;
        s.PingConnection = true;
        s.AutoReconnect = true;
    });
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected());
    EXPECT_FALSE(db->SchemaUpdateEnabled);
    EXPECT_TRUE(db->EventAlerterEnabled);
    EXPECT_TRUE(db->OwnEventAlerter()->GetEnabled());
    EXPECT_TRUE(db->HasDBAAuthority);
    EXPECT_TRUE(db->ConnectTime.isValid());
    // PingConnection is on, yet the timer stays idle, so the kind of database counts as well as
    // the setting.
    EXPECT_FALSE(db->TimerConnectionPing->isActive()) << "SQLite is no network server";
    EXPECT_TRUE(db->GetConnection()->autoReconnect());
    EXPECT_TRUE(db->GetConnection()->hasRecoverHandler());

    // Module schema updates follow the switch.
    const QString folder = QDir(db->GetSQLFolderName()).filePath("DMProbe");
    QDir().mkpath(folder);
    QFile script(folder + "/vndrel30_probe_Create.sql");
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("CREATE TABLE vndrel30_probe (id INTEGER);\n");
    script.close();
    UpdateModuleSchema("DMProbe");
    // The same call runs twice on the same script, first with the switch off and then on. The
    // table missing here and present afterwards shows that the switch alone decides.
    EXPECT_FALSE(db->TableExists("vndrel30_probe"));
    db->SchemaUpdateEnabled = true;
    UpdateModuleSchema("DMProbe");
    EXPECT_TRUE(db->TableExists("vndrel30_probe"));
    // Takes the probe script out of the SQL folder again, so that a later schema update does not
    // find it.
    QDir(folder).removeRecursively();
}

TEST_F(DMDatabaseLifecycleTest, DisconnectAsksWhenTheDataSourceSaysSo)
{
    useFreshSqliteFile();
    editDataSource([](TFDConnectionSettings &s) {
        s.PromptOnDisconnect = true;
        s.PromptForBackupOnDisconnect = true;
    });
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected());
    answerer->setButton(Ui::mbNo);
    // Counts are taken relative to this, since connecting may already have shown messages.
    const int before = answerer->texts().size();
    db->ActionDatabaseDisconnectExecute();
    EXPECT_TRUE(db->IsConnected());
    ASSERT_EQ(answerer->texts().size(), before + 1) << "No ends it: no backup offer";
    EXPECT_TRUE(answerer->texts().last().startsWith("Do you want to disconnect from the active Data Source?\n\nNow: "));
    EXPECT_TRUE(answerer->texts().last().contains("\n\nStarted: "));

    answerer->setButton(Ui::mbYes);
    db->ActionDatabaseDisconnectExecute();
    EXPECT_FALSE(db->IsConnected());
    // Yes to the backup as well, which has no folder to go to and says so.
    ASSERT_EQ(answerer->texts().size(), before + 4);
    // Counted from before: +0 is the question answered No, +1 the same question answered Yes, +2
    // the backup offer and +3 the missing folder, which makes four. The backup that could not be
    // made did not stop the disconnect.
    EXPECT_EQ(answerer->texts().at(before + 2), "Would you like to back up your Data Source before disconnecting?");
    EXPECT_EQ(answerer->texts().last(), "No backup folder is set for the Data Source, so no backup was made.");
}

TEST_F(DMDatabaseLifecycleTest, SqliteFilesFindAFolder)
{
    makeModule();
    TFDConnectionSettings *s = module->GetConnectionSettings();
    // An empty name and a path that ends in a slash both lack a file name, so they are refused.
    EXPECT_FALSE(module->PrepareSQLiteDatabaseFile(""));
    EXPECT_FALSE(module->PrepareSQLiteDatabaseFile(scratchFolder.path() + "/"));

    EXPECT_TRUE(module->PrepareSQLiteDatabaseFile("yard"));
    EXPECT_EQ(s->DatabaseFile, GetDMSystem()->GetDataFolder() + "/yard.sqlite") << "a bare name goes to the data folder";

    // Neither "new" nor "deeper" exists yet: the whole chain of folders is made, and the name
    // without an extension gets ".sqlite".
    EXPECT_TRUE(module->PrepareSQLiteDatabaseFile(scratchFolder.path() + "/new/deeper/scale"));
    EXPECT_EQ(s->DatabaseFile, scratchFolder.path() + "/new/deeper/scale.sqlite");
    EXPECT_TRUE(QDir(scratchFolder.path() + "/new/deeper").exists());

    const QString existing = scratchFolder.path() + "/plain";
    QFile(existing).open(QIODevice::WriteOnly);
    // Set beforehand, because the setting still holds the scale.sqlite of the step above; the
    // check then shows that no extension was added to a file that exists.
    s->DatabaseFile = existing;
    EXPECT_TRUE(module->PrepareSQLiteDatabaseFile(existing));
    EXPECT_EQ(s->DatabaseFile, existing) << "an existing file is used as named";

    // A folder that cannot be made: under a file.
    module->DatabaseFolder = scratchFolder.path() + "/fallback";
    // "plain" is a file, so no folder can be made below it. Just the file name moves to
    // DatabaseFolder: plain/sub/site.db becomes fallback/site.db and keeps its own extension.
    EXPECT_TRUE(module->PrepareSQLiteDatabaseFile(existing + "/sub/site.db"));
    EXPECT_EQ(s->DatabaseFile, scratchFolder.path() + "/fallback/site.db");
}

TEST_F(DMDatabaseLifecycleTest, ATransactionShowsTheWaitCursorUntilItsFirstEnd)
{
    useFreshSqliteFile();
    Data::Connection *c = connect()->GetConnection();
    c->startTransaction();
    c->startTransaction();
    ASSERT_TRUE(QGuiApplication::overrideCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    // Qt stacks override cursors, so one pushed per start would leave a second in place here. The
    // first end takes the cursor away, and the rollback that follows must cope with none being
    // set.
    c->commit();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "nesting is not counted";
    c->rollback();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(DMDatabaseLifecycleTest, ThePasswordEditorShowsHidesAndPastes)
{
    makeModule();
    // Created without a parent, so the unique_ptr is its owner.
    std::unique_ptr<QWidget> editor(module->cxEditRepositoryDBButtonEditPassword->createEditor(nullptr));
    auto *edit = qobject_cast<QLineEdit *>(editor.get());
    ASSERT_TRUE(edit);
    edit->setText("typed");
    // The second argument is the index of the button: 0 shows the text, 1 hides it and 2 pastes.
    module->cxEditRepositoryDBButtonEditPasswordPropertiesButtonClick(edit, 0);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
    module->cxEditRepositoryDBButtonEditPasswordPropertiesButtonClick(edit, 1);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    // The clipboard is shared with whatever ran before, so it is emptied to get a known start.
    QGuiApplication::clipboard()->clear();
    module->cxEditRepositoryDBButtonEditPasswordPropertiesButtonClick(edit, 2);
    EXPECT_EQ(edit->text(), "typed") << "an empty clipboard keeps the text";
    QGuiApplication::clipboard()->setText("pasted");
    module->cxEditRepositoryDBButtonEditPasswordPropertiesButtonClick(edit, 2);
    EXPECT_EQ(edit->text(), "pasted");
}

TEST_F(DMDatabaseLifecycleTest, TheInfoReportShowsTheDefinitionButNoPassword)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected());
    const QString report = db->InfoReportText();
    EXPECT_TRUE(report.contains("Server=" + TestEnvironment::postgres()->host));
    EXPECT_TRUE(report.contains("Password=*****"));
    EXPECT_FALSE(report.contains(TestEnvironment::postgres()->password));
    // The menu's action shows it in the window the screens installed, as read-only text.
    QString title, shown;
    bool readOnly = false;
    // The action opens a modal window and does not return until it closes, so the reading is done
    // by a timer that fires inside the window's own event loop.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        auto *memo = window ? window->findChild<QPlainTextEdit *>() : nullptr;
        if (!memo)
            return;
        // Stopped first, so that the handler does not start again while the window is being held
        // open.
        poll.stop();
        title = window->windowTitle();
        shown = memo->toPlainText();
        readOnly = memo->isReadOnly();
        // VENDREL_HOLD_WINDOW_MS keeps the window up that long (for a look at it on a real screen).
        WaitFor([] { return false; }, qEnvironmentVariableIntValue("VENDREL_HOLD_WINDOW_MS"));
        // Ends the modal loop, which lets trigger() below return.
        window->reject();
    });
    poll.start(10);
    db->ActionViewInfoReport->trigger();
    EXPECT_EQ(title, "Info Report");
    EXPECT_EQ(shown, report);
    EXPECT_TRUE(readOnly);

    // A password written into the advanced text is hidden as well.
    module.reset();
    DMDatabase = nullptr;
    // The key is in lower case here, unlike the "Password=" line above, and sits in free text. The
    // module was freed first so that connect() builds a new one from the edited settings.
    editDataSource([](TFDConnectionSettings &s) { s.ODBCAdvanced += QStringLiteral(";password=") + TestEnvironment::postgres()->password; });
    ASSERT_TRUE(connect()->IsConnected());
    const QString advanced = module->InfoReportText();
    EXPECT_TRUE(advanced.contains("password=*****")) << advanced.toStdString();
    EXPECT_FALSE(advanced.contains(TestEnvironment::postgres()->password)) << advanced.toStdString();
}

} // namespace
