#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/types.h>

#include "Database/DatabaseFixture.h"
#include "Settings/Pages/FrameSettingsDataSource.h"
#include "support/Operator/CancelledBeside.h"

namespace {

// A SQL Anywhere data source whose database file does not exist yet: Connect on the data-source
// page starts the engine of the ODBC driver ("dbeng17" for "SQL Anywhere 17"), found on the PATH,
// and has it make the file. The engine here is a stand-in the test puts first on the PATH: the
// wait for it runs beside the window, and an engine that is missing, stops with a message or is
// cancelled is told and leaves no file and no connection.
class SqlAnywhereMakingTest : public DatabaseFixture {
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        ASSERT_TRUE(tools.isValid());
        savedPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(tools.path()) + ':' + savedPath);
        // SQL Anywhere's installer registers its ODBC driver; its library is not on this computer.
        QFile drivers(odbcDrivers());
        ASSERT_TRUE(drivers.open(QIODevice::WriteOnly));
        drivers.write("[SQL Anywhere 17]\nDriver=/opt/sqlanywhere17/lib64/libdbodbc17_r.so\n");
        drivers.close();
        databaseFile = scratchFolder.filePath(QStringLiteral("site.db"));
        editDataSource([&](TFDConnectionSettings &s) {
            s.SetDriverID(QStringLiteral("ASA"));
            s.ODBCDriver = QStringLiteral("SQL Anywhere 17");
            s.DatabaseFile = databaseFile;
            s.User_Name = QStringLiteral("dba");
            s.Password = QStringLiteral("sql");
        });
    }

    void TearDown() override
    {
        page.reset();
        module.reset();
        qputenv("PATH", savedPath);
        QFile::remove(odbcDrivers());
        DatabaseFixture::TearDown();
    }

    static QString odbcDrivers() { return qEnvironmentVariable("ODBCSYSINI") + QStringLiteral("/odbcinst.ini"); }

    // The stand-in engine: it writes its process number, then runs the body.
    void standIn(const QByteArray &body, bool wholeScript = false)
    {
        QFile script(tools.filePath(QStringLiteral("dbeng17")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        if (!wholeScript)
            script.write("#!/bin/sh\necho $$ > '" + QFile::encodeName(tools.filePath(QStringLiteral("pid"))) + "'\n");
        script.write(body + '\n');
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    pid_t standInPid()
    {
        QFile file(tools.filePath(QStringLiteral("pid")));
        return file.open(QIODevice::ReadOnly) ? pid_t(file.readAll().trimmed().toLongLong()) : 0;
    }

    void clickConnect()
    {
        if (!module)
            makeModule();
        page.reset(Ui::Create<TFrameSettingsDataSource>(nullptr, module.get()));
        module->AddConnectionWindow(page.get());
        page->resize(1100, 700);
        page->show();
        QTest::mouseClick(page->cxButtonDataSourceConnect, Qt::LeftButton);
    }

    QString told(const QString &why) const
    {
        return QStringLiteral("The database file %1 was not made: %2").arg(QDir::toNativeSeparators(databaseFile), why);
    }
    // With VENDREL_SCREENSHOT_DIR set, the screen as the site sees it.
    static void screenshot(const QString &name)
    {
        const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
        if (!folder.isEmpty() && QGuiApplication::primaryScreen())
            QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name));
    }

    // What the alerts told of the file since the last look ("caption: text" each).
    QStringList toldOfTheFile()
    {
        const QStringList all = ShownAlertTexts();
        const QStringList since = all.mid(m_alertsSeen).filter(QStringLiteral("was not made"));
        m_alertsSeen = int(all.size());
        return since;
    }

    QTemporaryDir tools;
    QByteArray savedPath;
    QString databaseFile;
    std::unique_ptr<TFrameSettingsDataSource> page;
    int m_alertsSeen = 0;
};

TEST_F(SqlAnywhereMakingTest, AnEngineThatIsMissingOrStopsIsToldWithWhatItSaidAndMakesNothing)
{
    struct Case {
        const char *name;
        const char *body; // none: no engine on the PATH
        QString why;
        bool wholeScript = false; // the body is the whole file, not what follows the stand-in's start
    };
    const Case cases[] = {
        {"missing", nullptr, QStringLiteral("the SQL Anywhere engine dbeng17 is not installed on this computer (no folder of the PATH holds it).")},
        {"its interpreter gone", "#!/opt/sqlanywhere17/bin64/gone\n", QStringLiteral("the SQL Anywhere engine dbeng17 could not be started ("), true},
        {"stops", "echo 'Starting the server...'\necho 'The license file dbeng17.lic could not be read' >&2\nexit 1",
         QStringLiteral("the SQL Anywhere engine dbeng17 stopped: Starting the server... The license file dbeng17.lic could not be read")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(tools.filePath(QStringLiteral("dbeng17")));
        if (c.body) {
            ASSERT_NO_FATAL_FAILURE(standIn(c.body, c.wholeScript));
        }
        toldOfTheFile();
        QElapsedTimer took;
        took.start();
        clickConnect();
        const QStringList shown = toldOfTheFile();
        ASSERT_EQ(shown.size(), 1) << ShownAlertTexts().join('\n').toStdString();
        EXPECT_TRUE(shown.front().contains(told(c.why))) << shown.front().toStdString();
        EXPECT_LT(took.elapsed(), 5000) << "an engine that is gone was waited for";
        EXPECT_FALSE(module->IsConnected());
        EXPECT_FALSE(QFile::exists(databaseFile));
        EXPECT_EQ(module->EngineProcess, nullptr) << "an engine that is gone is kept";
        EXPECT_TRUE(module->ActionDatabaseConnect->isEnabled());
    }
}

// An engine that starts and never answers: the window answers and its timers run while the
// progress window says what is made, and Cancel stops the engine within a second.
TEST_F(SqlAnywhereMakingTest, CancelStopsAnEngineThatNeverAnswersWhileTheWindowAnswers)
{
    ASSERT_NO_FATAL_FAILURE(standIn("exec sleep 600"));
    toldOfTheFile();
    ExpectCancelledBesideTheWindow([&] { clickConnect(); },
                                   QStringLiteral("Making the database file site.db with the SQL Anywhere engine dbeng17..."), 1000,
                                   [] { screenshot(QStringLiteral("sqlanywhere-making.png")); });
    const pid_t engine = standInPid();
    ASSERT_GT(engine, 0) << "the engine was not started";
    EXPECT_NE(::kill(engine, 0), 0) << "the engine goes on after Cancel";
    const QStringList shown = toldOfTheFile();
    ASSERT_EQ(shown.size(), 1) << ShownAlertTexts().join('\n').toStdString();
    EXPECT_TRUE(shown.front().endsWith(told(QStringLiteral("the making was cancelled.")))) << shown.front().toStdString();
    EXPECT_FALSE(module->IsConnected());
    EXPECT_FALSE(QFile::exists(databaseFile));
    EXPECT_TRUE(module->ActionDatabaseConnect->isEnabled());
}

} // namespace
