/*
 * Works the data source settings page through its controls and actions and compares what it shows
 * with the settings and the connected database. A test first chooses a database with
 * useFreshSqliteFile, useServer or editDataSource; openPage then makes the shared module if there
 * is none and puts a page on it. Tests that need a live PostgreSQL or MariaDB server state that
 * requirement at their start or in their engine branch, and the rest use SQLite files or never
 * connect.
 */
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QTest>

#include "Database/DatabaseFixture.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Data/Sql/Connection.h"
#include "Settings/Pages/FrameSettingsDataSource.h"
#include "Settings/Store/FDConnectionSettings.h"

namespace {

// The data-source page over the shared database module.
class DataSourcePageTest : public DatabaseFixture {
protected:
    // The page was created with the module and registered as its connection window, so it is
    // destroyed before the base class cleans up.
    void TearDown() override
    {
        page.reset();
        DatabaseFixture::TearDown();
    }

    TFrameSettingsDataSource *openPage()
    {
        // A module the test has already made is kept together with its connection. The JPEG test
        // depends on this: it connects first and opens the page afterwards.
        if (!module)
            makeModule();
        page.reset(Ui::Create<TFrameSettingsDataSource>(nullptr, module.get()));
        module->AddConnectionWindow(page.get());
        return page.get();
    }

    static bool shown(const Ui::LayoutItemBase *item) { return item->isVisible(); }

    // The page as wide as an office's screen (its paths show whole), connected by its button.
    void connectOnAnOfficeScreen() { connectShownAt(QSize(1366, 768)); }
    // The page of that size, connected by its button.
    void connectShownAt(const QSize &size)
    {
        // Opens, sizes and shows the page before connecting, then lets posted events run so that
        // the page has settled when the test reads it. A failed ASSERT_TRUE ends only this helper,
        // which is why the callers wrap it in ASSERT_NO_FATAL_FAILURE.
        openPage();
        page->resize(size);
        page->show();
        page->ActionDataSourceConnect->trigger();
        processPostedEvents();
        ASSERT_TRUE(module->IsConnected()) << alertTexts().join('\n').toStdString();
    }

    // With VENDREL_SCREENSHOT_DIR set, the page scrolled to its connection information.
    void screenshot(const QString &name)
    {
        // Without the variable nothing is scrolled or written, so an ordinary run leaves no
        // pictures behind.
        const QByteArray folder = qgetenv("VENDREL_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        // Walks up through all the parents and scrolls each scroll area met on the way, as areas
        // may be nested. The vertical margin of 300 pixels keeps the rows around the user name in
        // view as well.
        for (QWidget *up = page->cxLabelDataSourceUserName->parentWidget(); up; up = up->parentWidget())
            if (auto *scroll = qobject_cast<QScrollArea *>(up))
                scroll->ensureWidgetVisible(page->cxLabelDataSourceUserName, 0, 300);
        processPostedEvents();
        page->grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(name));
    }

    std::unique_ptr<TFrameSettingsDataSource> page;
};

TEST_F(DataSourcePageTest, SwitchingFromSqliteToPostgreSqlShowsTheServerRowsAndKeepsWhatTheyHeld)
{
    useFreshSqliteFile();
    openPage();
    EXPECT_TRUE(shown(page->dxLayoutItemDataSourceDatabaseFile));
    EXPECT_FALSE(shown(page->dxLayoutItemServer));
    EXPECT_FALSE(shown(page->dxLayoutItemPassword));
    EXPECT_TRUE(page->dxLayoutGroupBackup->isVisible());
    // These texts go into rows that are hidden while SQLite is the driver. After the switch the
    // same rows must appear with the texts unchanged.
    page->cxMRUEditServer->setCurrentText(QStringLiteral("db.site.lan"));
    page->cxMRUEditDatabase->setCurrentText(QStringLiteral("scales"));

    // Changing the driver's text is the whole step: the rows, captions and settings checked below
    // must follow at once, without a pass of the event loop or a call to save.
    page->cxComboBoxDriverName->setCurrentText(QStringLiteral("PG"));

    EXPECT_FALSE(shown(page->dxLayoutItemDataSourceDatabaseFile));
    for (const Ui::LayoutItemBase *row : {page->dxLayoutItemServer, page->dxLayoutItemDatabase, page->dxLayoutItemSchema,
                                          page->dxLayoutItemUserName, page->dxLayoutItemPassword})
        EXPECT_TRUE(shown(row)) << row->objectName().toStdString();
    EXPECT_EQ(page->dxLayoutItemODBCAdvanced->caption(), QStringLiteral("Advanced:"));
    EXPECT_FALSE(page->dxLayoutGroupEditor->isVisible());
    EXPECT_FALSE(page->dxLayoutGroupBackup->isVisible());
    EXPECT_TRUE(page->dxFormattedLabelDatabaseHelpURL->markup().contains(QStringLiteral("]Help configuring a PostgreSQL connection[/URL]")));
    EXPECT_EQ(page->cxMRUEditServer->currentText(), QStringLiteral("db.site.lan"));
    EXPECT_EQ(page->cxMRUEditDatabase->currentText(), QStringLiteral("scales"));
    EXPECT_EQ(module->GetConnectionSettings()->DriverID, QStringLiteral("PG"));
}

// A shared server pings and reconnects: the ping finds the loss, the reconnect asks whether to
// recover. The page keeps both on together, each box clicked sets its own option only, and the
// interval follows the ping box.
TEST_F(DataSourcePageTest, PingAndAutomaticReconnectAreTickedTogetherAndEachClickSetsItsOwnOption)
{
    useFreshSqliteFile();
    // Only the driver is chosen here. The assertion below requires AutoReconnect and
    // PingConnection to be on as a result, without either being set by the test.
    editDataSource([](TFDConnectionSettings &s) { s.SetDriverID(QStringLiteral("PG")); });
    openPage();
    TFDConnectionSettings &settings = *module->GetConnectionSettings();
    ASSERT_TRUE(settings.AutoReconnect && settings.PingConnection) << "a shared server's defaults";
    page->resize(1100, 700);
    page->show();
    QCheckBox *reconnect = page->cxCheckBoxDataSourceAutoReconnect;
    QCheckBox *ping = page->cxCheckBoxPingConnection;
    QSpinBox *interval = page->cxSpinEditPingInterval;
    // The options start folded away under their caption and open by its button.
    QTest::qWait(50);
    EXPECT_FALSE(ping->isVisible());
    // The button is looked up by its object name, the group's name plus ExpandButton, so renaming
    // the group on the page makes this lookup return null.
    auto *expand = page->findChild<QToolButton *>(QStringLiteral("dxLayoutGroupConnectionOptionsExpandButton"));
    ASSERT_NE(expand, nullptr);
    QTest::mouseClick(expand, Qt::LeftButton);
    // Unfolding may take more than one pass of the event loop, so this handles events until both
    // boxes show or 3000 ms have gone by.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ping->isVisible() && reconnect->isVisible(); }, 3000));
    EXPECT_TRUE(reconnect->isChecked());
    EXPECT_TRUE(ping->isChecked());
    for (QWidget *control : {static_cast<QWidget *>(reconnect), static_cast<QWidget *>(ping), static_cast<QWidget *>(interval)})
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();

    // One click and the state of both boxes expected after it. Each step starts from the state the
    // previous one left, so the order cannot be changed freely.
    struct Step {
        QCheckBox *box;
        bool reconnect, ping;
    };
    // Written as reconnect/ping, the clicks lead from on/on through on/off, on/on, off/on, off/off
    // and on/off back to on/on, which covers all four combinations.
    const Step steps[] = {
        {ping, true, false},      // ping off: reconnect stays, the interval is disabled
        {ping, true, true},       // ping on again beside the reconnect
        {reconnect, false, true}, // reconnect off: the ping stays
        {ping, false, false},     // neither
        {reconnect, true, false}, // reconnect alone
        {ping, true, true},       // back to a shared server's defaults
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.box->text().toStdString());
        // Clicks near the left edge at half height, where the box's indicator is. A check box may
        // be stretched wider than its text, and a click in the empty part beyond the text does not
        // toggle it.
        QTest::mouseClick(step.box, Qt::LeftButton, {}, QPoint(8, step.box->height() / 2));
        EXPECT_EQ(reconnect->isChecked(), step.reconnect);
        EXPECT_EQ(ping->isChecked(), step.ping);
        EXPECT_TRUE(reconnect->isEnabled());
        EXPECT_TRUE(ping->isEnabled());
        EXPECT_EQ(interval->isEnabled(), step.ping);
        EXPECT_EQ(settings.AutoReconnect, step.reconnect);
        EXPECT_EQ(settings.PingConnection, step.ping);
    }
}

TEST_F(DataSourcePageTest, ConnectedToPostgreSqlTheInformationViewShowsANetworkServerAndAMaskedPassword)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
    const QString password = TestEnvironment::postgres()->password;
    // Every string contains the empty string, so with an empty password the checks below that the
    // password is not shown could never pass.
    ASSERT_FALSE(password.isEmpty());
    openPage();
    EXPECT_EQ(page->cxButtonEditPassword->echoMode(), QLineEdit::Password);

    page->ActionDataSourceConnect->trigger();
    processPostedEvents();
    ASSERT_TRUE(module->IsConnected()) << alertTexts().join('\n').toStdString();

    EXPECT_EQ(page->cxLabelDataSourceServerLocation->text(), QStringLiteral("Yes"));
    EXPECT_EQ(page->cxLabelDataSourceDatabase->text(), scratch->name());
    EXPECT_FALSE(page->dxLayoutItemDataSourceFileName->isVisible());
    // Both checks are needed: a view that simply dropped the password parameter would pass the
    // second one alone. The tool tip is looked at too, as it could give away what the label masks.
    const QString parameters = page->cxLabelDataSourceParams->text();
    EXPECT_TRUE(parameters.contains(QStringLiteral("*****"))) << parameters.toStdString();
    EXPECT_FALSE(parameters.contains(password)) << parameters.toStdString();
    EXPECT_FALSE(page->cxLabelDataSourceParams->toolTip().contains(password));
    // The program's own session is among the database's active connections.
    EXPECT_GE(page->FDQueryConnectionProperties->recordCount(), 1);
    // While connected, the connection properties cannot be edited; after the disconnect below the
    // same group must be enabled again.
    EXPECT_FALSE(page->dxLayoutGroupConnectionProperties->isEnabled());
    EXPECT_FALSE(page->cxCheckBoxPingConnection->isEnabled());

    page->ActionDataSourceDisconnect->trigger();
    processPostedEvents();
    EXPECT_FALSE(module->IsConnected());
    EXPECT_TRUE(page->dxLayoutGroupConnectionProperties->isEnabled());
    EXPECT_TRUE(alertTexts().contains(QStringLiteral("Disconnect: Disconnected"))) << alertTexts().join('\n').toStdString();
}

// Reports run the site's SQL under the program's login: a superuser login gets a note that a
// plain one is safer; a plain login none.
// The data source's Info page and the status bar name the server alike, as the site typed it on
// this page: not the server's own host name (MariaDB's answer). A SQLite site names its file.
class DataSourceServerNamed : public DataSourcePageTest, public testing::WithParamInterface<const char *> {};

TEST_P(DataSourceServerNamed, TheInfoPageNamesTheServerAsTheStatusBarAndTheSiteDo)
{
    const QString engine = QString::fromLatin1(GetParam());
    // For a server, typed is the host name the test environment was given and file stays empty.
    // For SQLite file holds the path, which later turns on the checks of the file name row.
    QString typed, file;
    if (engine == QLatin1String("SQLite")) {
        file = useFreshSqliteFile();
        typed = QStringLiteral("SQLite");
    } else {
        const bool pg = engine == QLatin1String("PG");
        VENDREL_REQUIRE_SERVER(pg ? TestEnvironment::postgres() : TestEnvironment::mariadb());
        ASSERT_TRUE(useServer(pg ? ScratchDatabase::Engine::PostgreSQL : ScratchDatabase::Engine::MariaDB));
        typed = (pg ? TestEnvironment::postgres() : TestEnvironment::mariadb())->host;
    }
    ASSERT_NO_FATAL_FAILURE(connectOnAnOfficeScreen());

    EXPECT_EQ(page->cxLabelDataSourceServer->text(), typed);
    // The status bar: the engine, the server, the database.
    const QStringList caption = GetDataSourceCaption().split(QStringLiteral(" : "));
    // The parts at index 1 and 2 are read below, so a shorter caption has to stop the test here.
    ASSERT_GE(caption.size(), 3) << GetDataSourceCaption().toStdString();
    EXPECT_EQ(caption.at(1), page->cxLabelDataSourceServer->text()) << GetDataSourceCaption().toStdString();
    if (!file.isEmpty()) {
        EXPECT_TRUE(page->dxLayoutItemDataSourceFileName->isVisible());
        EXPECT_TRUE(page->dxFormattedLabelDataSourceFileName->markup().contains(QDir::fromNativeSeparators(file)))
            << page->dxFormattedLabelDataSourceFileName->markup().toStdString();
        // The third part is the file's name without its folder and last suffix: a file named
        // yard.sqlite would appear as yard.
        EXPECT_EQ(caption.at(2), QFileInfo(file).completeBaseName());
    }
    screenshot(QStringLiteral("data-source-info-%1.png").arg(engine));
}

// Every value of the Info page stands right after its caption, as on the other settings pages:
// the server's version (PostgreSQL's runs to a line and more) as the driver's name, not far off
// to the right, and within the page.
TEST_P(DataSourceServerNamed, EachValueOfTheInfoPageStandsBesideItsCaption)
{
    const QString engine = QString::fromLatin1(GetParam());
    if (engine == QLatin1String("SQLite")) {
        useFreshSqliteFile();
    } else {
        const bool pg = engine == QLatin1String("PG");
        VENDREL_REQUIRE_SERVER(pg ? TestEnvironment::postgres() : TestEnvironment::mariadb());
        ASSERT_TRUE(useServer(pg ? ScratchDatabase::Engine::PostgreSQL : ScratchDatabase::Engine::MariaDB));
    }
    ASSERT_NO_FATAL_FAILURE(connectOnAnOfficeScreen());
    page->ActionViewDataSourceInfo->trigger();
    processPostedEvents();
    ASSERT_FALSE(page->cxLabelDataSourceVersion->text().isEmpty());
    // Pairs the object name of a layout item with the widget that holds its value. The caption
    // label is found under that name plus Caption, so these names have to match the ones on the
    // page.
    const struct {
        const char *item;
        QWidget *value;
    } rows[] = {
        {"dxLayoutControlMainItem18", page->cxLabelDataSourceDriverName},
        {"dxLayoutControlMainItem11", page->cxLabelDataSourceUserName},
        {"dxLayoutControlMainItem10", page->cxLabelDataSourceVersion},
        {"dxLayoutItem15", page->cxLabelDataSourceConnectAt},
    };
    const QRect pageRect = page->rect();
    for (const auto &row : rows) {
        const auto *caption = page->findChild<QLabel *>(QLatin1String(row.item) + QStringLiteral("Caption"));
        ASSERT_NE(caption, nullptr) << row.item;
        // Caption and value may sit in different parent widgets, so both rectangles are brought
        // into the page's coordinates before they are compared.
        const QRect captionAt(caption->mapTo(page.get(), QPoint(0, 0)), caption->size());
        const QRect valueAt(row.value->mapTo(page.get(), QPoint(0, 0)), row.value->size());
        // Measures to the place where the value's contents begin, because a frame or margin inside
        // the widget would otherwise count as part of the text. With a caption ending at 100, the
        // contents must begin between 100 and 116.
        const int textLeft = valueAt.left() + row.value->contentsRect().left();
        EXPECT_LE(textLeft - captionAt.right(), 16) << caption->text().toStdString() << " " << row.value->objectName().toStdString();
        EXPECT_GE(textLeft, captionAt.right()) << caption->text().toStdString();
        EXPECT_LE(valueAt.right(), pageRect.right()) << caption->text().toStdString() << " runs past the page";
        // The cast gives null for a value widget that is no QLabel, and the alignment check is
        // then left out.
        if (auto *label = qobject_cast<QLabel *>(row.value))
            EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft) << caption->text().toStdString();
    }
    screenshot(QStringLiteral("data-source-info-beside-%1.png").arg(engine));
}

// Runs both tests of this suite once per engine. The engine's text becomes the end of the test's
// name, so a new value may contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engines, DataSourceServerNamed, testing::Values("SQLite", "PG", "MariaDB"),
                         [](const testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

// Each path the Info page shows (the site's file, the database's and the SQL and report folders)
// is shortened to the page's width on a 1024 x 600 monitor, and a shortened one gives the whole
// path in its tool tip: on the first look at the page and on the next, the page's width the same.
TEST_F(DataSourcePageTest, TheInfoPageGivesEachShortenedPathWholeInItsToolTip)
{
    // The long folder names make a path that cannot fit the page's width, so at least one row has
    // to be shortened.
    const QString deep = scratchFolder.filePath(QStringLiteral("North Yard Scale House/Data Sources of the Site/2027 and the Years After/"
                                                               "The Database Files Kept by the Office/Weighbridge Number Two"));
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString file = deep + QStringLiteral("/north-yard-scale-house-weighbridge-two.sqlite");
    // Stored before the page is opened. Only the folder exists at this point; the database file
    // itself comes into being on connecting.
    editDataSource([&](TFDConnectionSettings &s) {
        s.SetDriverID(QStringLiteral("SQLite"));
        s.DatabaseFile = file;
    });
    ASSERT_NO_FATAL_FAILURE(connectShownAt(QSize(1024, 600)));
    // This is the single ellipsis character U+2026; three separate dots would not be recognised as
    // shortening.
    const QChar ellipsis(0x2026);
    // Built after connecting, because the expected paths are read from the module and from the
    // page's edit boxes at this moment.
    const struct {
        const char *what;
        Ui::MarkupLabel *label;
        QString path;
    } rows[] = {
        {"the site's file", page->dxFormattedLabelDataSourceFileName, file},
        {"the database's folder", page->dxFormattedLabelDatabaseFolder, module->DatabaseFolder},
        {"the common SQL folder", page->dxFormattedLabelCommonSQLFolderName, page->cxButtonEditCommonSQLFolderName->text()},
        {"the driver's SQL folder", page->dxFormattedLabelQueryTextFolderName, page->cxButtonEditSQLFolderName->text()},
        {"the reports folder", page->dxFormattedLabelReportTextFolderName, page->cxButtonEditReportsFolderName->text()},
    };
    for (const char *look : {"first look", "next look"}) {
        SCOPED_TRACE(look);
        page->ActionViewDataSourceInfo->trigger();
        processPostedEvents();
        for (const auto &row : rows) {
            // A row can pass in two ways: shortened, with a tool tip that begins with the whole
            // path in either slash style, or unshortened, with the whole path in its markup.
            // Further text may follow the path in the tool tip.
            const bool shortened = row.label->markup().contains(ellipsis);
            if (shortened)
                EXPECT_TRUE(row.label->toolTip().startsWith(QDir::toNativeSeparators(row.path)) || row.label->toolTip().startsWith(row.path))
                    << row.what << ": " << row.label->toolTip().toStdString();
            else
                EXPECT_TRUE(row.label->markup().contains(row.path)) << row.what << " is neither whole nor shortened: " << row.label->markup().toStdString();
        }
        // The loop above would also pass if no row were shortened. These two checks demand it for
        // the deep file and hold its tool tip to exactly the path.
        EXPECT_TRUE(page->dxFormattedLabelDataSourceFileName->markup().contains(ellipsis)) << "the file's deep path shown whole on a narrow page";
        EXPECT_EQ(page->dxFormattedLabelDataSourceFileName->toolTip(), file);
    }
    screenshot(QStringLiteral("data-source-info-long-path-1024.png"));
}

TEST_F(DataSourcePageTest, UnderAPostgresSuperuserTheInformationViewSaysThatAPlainLoginIsSafer)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
    ASSERT_NO_FATAL_FAILURE(connectOnAnOfficeScreen());
    Data::Connection *db = module->GetConnection();
    // The rights of the test login depend on the server in use, so the server itself is asked, and
    // the test is skipped if there is no superuser to show the note for.
    if (db->execSQLScalar(QStringLiteral("SELECT CASE WHEN rolsuper THEN 1 ELSE 0 END FROM pg_roles WHERE rolname = current_user")).toInt() != 1)
        GTEST_SKIP() << "the test login is no superuser";
    page->ActionViewDataSourceInfoExecute();
    EXPECT_TRUE(page->dxLayoutItemSuperuserNote->isVisible());
    EXPECT_EQ(page->cxLabelSuperuserNote->text(), TFrameSettingsDataSource::SuperuserNoteText);
    EXPECT_TRUE(page->cxLabelSuperuserNote->text().contains(QStringLiteral("A login without superuser rights is safer")));
    screenshot(QStringLiteral("data-source-superuser-note.png"));

    // The same page under a login without superuser rights.
    const QString role = QStringLiteral("vd_plain_%1").arg(QCoreApplication::applicationPid());
    // PostgreSQL roles belong to the whole server and not to one database, so the process id in
    // the name keeps test runs at the same time apart.
    db->execSQL(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'plain-login'").arg(role));
    // Runs on every way out from here, a failed assertion included. It opens a connection of its
    // own under the environment's login, since the module may by then be connected as the plain
    // role or gone. DROP OWNED comes first, because a role that still holds privileges cannot be
    // dropped, and it works on the current database, hence the scratch one.
    const auto dropRole = qScopeGuard([&] {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("drop plain role"));
        admin.setHostName(TestEnvironment::postgres()->host);
        admin.setPort(TestEnvironment::postgres()->port);
        admin.setDatabaseName(scratch->name());
        admin.setUserName(TestEnvironment::postgres()->user);
        admin.setPassword(TestEnvironment::postgres()->password);
        if (admin.open()) {
            QSqlQuery(admin).exec(QStringLiteral("DROP OWNED BY %1").arg(role));
            QSqlQuery(admin).exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
        }
        // Lets go of the handle before the connection is removed by name; otherwise Qt reports it
        // as still in use.
        admin = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("drop plain role"));
    });
    // The plain role gets the schema and the tables and sequences that exist now. Objects created
    // later are not covered by these grants.
    db->execSQL(QStringLiteral("GRANT ALL ON SCHEMA public TO %1").arg(role));
    db->execSQL(QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA public TO %1").arg(role));
    db->execSQL(QStringLiteral("GRANT ALL ON ALL SEQUENCES IN SCHEMA public TO %1").arg(role));
    page->ActionDataSourceDisconnect->trigger();
    processPostedEvents();
    // The page goes before the module it was built on. The new login is stored before the next
    // module is made, so that this module starts with it.
    page.reset();
    editDataSource([&](TFDConnectionSettings &s) {
        s.User_Name = role;
        s.Password = QStringLiteral("plain-login");
    });
    module.reset();
    makeModule();
    openPage();
    page->ActionDataSourceConnect->trigger();
    processPostedEvents();
    ASSERT_TRUE(module->IsConnected()) << alertTexts().join('\n').toStdString();
    page->ActionViewDataSourceInfoExecute();
    // Shows first that the session really runs under the plain role; otherwise a hidden note would
    // prove nothing.
    EXPECT_EQ(page->cxLabelDataSourceUserName->text(), role);
    EXPECT_FALSE(page->dxLayoutItemSuperuserNote->isVisible());
    page->resize(1366, 768);
    page->show();
    screenshot(QStringLiteral("data-source-plain-login.png"));
    page->ActionDataSourceDisconnect->trigger();
    processPostedEvents();
    // Releases page and module inside the test body, in that order, so both are gone before
    // dropRole runs at the closing brace.
    page.reset();
    module.reset();
}

TEST_F(DataSourcePageTest, AManualBackupFolderThatDoesNotExistIsNotStored)
{
    useFreshSqliteFile();
    // An existing folder is stored first, so there is a valid value that the rejected one could
    // overwrite.
    editDataSource([this](TFDConnectionSettings &s) { s.BackupFolder = scratchFolder.path(); });
    openPage();
    page->cxButtonEditDataSourceBackupFolder->setText(scratchFolder.filePath(QStringLiteral("missing/backups")));
    page->StoreSettings();
    // A newly made settings object is compared, not the one the page works with, so the check
    // concerns what was stored.
    EXPECT_EQ(TFDConnectionSettings(QStringLiteral("DataSource")).BackupFolder, scratchFolder.path());
}

// A table of pictures on a SQLite database of the test's own.
QByteArray bitmapOf(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // save() needs an open device. The buffer writes straight into bytes, which is declared before
    // it and so outlives it.
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return bytes;
}

TEST_F(DataSourcePageTest, ConvertImageToJpegStoresAJpegAtThreeQuartersOfTheBitmap)
{
    useFreshSqliteFile();
    connect();
    ASSERT_TRUE(module->IsConnected());
    Data::Connection *connection = module->GetConnection();
    connection->execSQL(QStringLiteral("CREATE TABLE pictures (row_id INTEGER PRIMARY KEY, caption TEXT, picture BLOB)"));
    Data::Query insert;
    insert.setConnection(connection);
    insert.setSql(QStringLiteral("INSERT INTO pictures (row_id, caption, picture) VALUES (1, 'gate', :picture)"));
    // Bound as a parameter, so the binary bytes need no quoting inside the SQL text.
    insert.paramByName(QStringLiteral("picture")).setValue(bitmapOf(400, 300));
    insert.execute();
    const QString select = QStringLiteral("SELECT row_id, caption, picture FROM pictures");

    // A text column is left alone.
    ConvertImagesToJpeg(connection, select, QStringLiteral("caption"));
    // A converted picture would measure 300 by 225, so the full 400 by 300 shows that the call for
    // caption did not touch the picture column.
    QImage stored = QImage::fromData(scalar(connection, QStringLiteral("SELECT picture FROM pictures")).toByteArray());
    EXPECT_EQ(stored.size(), QSize(400, 300));

    openPage();
    // The table name box is given a whole SELECT here, the same text the direct call above used.
    page->cxTextEditTableName->setText(select);
    page->cxTextEditColName->setText(QStringLiteral("picture"));
    page->ActionImageToJPEG->trigger();
    const QByteArray bytes = scalar(connection, QStringLiteral("SELECT picture FROM pictures")).toByteArray();
    // A JPEG file begins with these three bytes, so the stored data is judged by its content
    // before it is decoded.
    EXPECT_TRUE(bytes.startsWith("\xFF\xD8\xFF"));
    stored = QImage::fromData(bytes, "JPEG");
    // Each side shrinks to three quarters: 400 becomes 300 and 300 becomes 225, which keeps the
    // proportions.
    EXPECT_EQ(stored.size(), QSize(300, 225));
}

} // namespace
