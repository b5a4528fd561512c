#pragma once

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "Database/DMDatabase.h"
#include "Database/DMFireDACDrivers.h"
#include "Helper/Ui/CustomMessageDialogForm.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Helper/Services/DMSystem.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/WindowMessages.h"
#include "Platform/Ui/Dialogs/AlertWindow.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Settings/Store/AppSettings.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "support/Operator/Alerts.h"
#include "support/Data/DataFolder.h"
#include "support/Operator/Dialogs.h"
#include "support/Operator/WindowAnswers.h"
#include "support/Data/ScratchDatabase.h"
#include "support/TestEnvironment.h"

// A window that keeps the numbers of the messages it receives.
class MessageRecorder : public QObject {
public:
    MessageRecorder()
    {
        Sys::InstallMessageMap(this, [this](Sys::WindowMessage &message) { received.append(message.msg); });
    }
    QList<quint32> received;
};

// The program's process-wide modules as start-up makes them, a data folder with the shipped
// scripts, and the database module for the data source "DataSource".
class DatabaseFixture : public testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        dataFolder = PrepareTestDataFolder();
        // Each test starts from a computer that has never run the program.
        for (const char *file : {"/app-settings.sqlite", "/Vendrel.sqlite"})
            QFile::remove(dataFolder + QLatin1String(file));
        for (const char *list : {"Filenames", "IPAddress", "Database", "Schema", "Server"})
            QFile::remove(GetMRUFileName(QStringLiteral("cxEditRepositoryDBMRU") + QLatin1String(list)));
        QDir(TDMFolderUtils().GetLogFolder()).removeRecursively(); // nor a log of the day
        DMAlertWindowHelpers = new TDMAlertWindowHelpers;
        DMFireDACDrivers = new TDMFireDACDrivers;
        Ui::SetMessageDialogFormClass(TCustomMessageDialogForm::FormClass());
        answerer = std::make_unique<DialogAnswerer>();
    }

    void TearDown() override
    {
        module.reset();
        DMDatabase = nullptr;
        answerer.reset();
        scratch.reset();
        delete DMFireDACDrivers;
        DMFireDACDrivers = nullptr;
        FreeDMAlertWindowHelpers();
        FreeDMSystem();
        FreeAppSettings();
        QLocale::setDefault(QLocale::c());
    }

    // Changes the stored data source.
    void editDataSource(const std::function<void(TFDConnectionSettings &)> &edit)
    {
        TFDConnectionSettings settings(QStringLiteral("DataSource"));
        edit(settings);
        settings.Save();
    }

    // The data source on a fresh scratch database of the loopback server.
    bool useServer(ScratchDatabase::Engine engine)
    {
        const bool pg = engine == ScratchDatabase::Engine::PostgreSQL;
        const auto server = pg ? TestEnvironment::postgres() : TestEnvironment::mariadb();
        if (!server)
            return false;
        scratch = std::make_unique<ScratchDatabase>(engine, *server);
        editDataSource([&](TFDConnectionSettings &s) {
            s.SetDriverID(pg ? QStringLiteral("PG") : QStringLiteral("MySQL"));
            s.Server = server->host;
            s.Database = scratch->name();
            s.User_Name = server->user;
            s.Password = server->password;
            s.ODBCAdvanced = pg ? QStringLiteral("port=%1;keepalives=1;keepalives_idle=300;connect_timeout=30").arg(server->port)
                                : QStringLiteral("Port=%1").arg(server->port);
        });
        return true;
    }

    // The SQLite data source on a new file of the test's own.
    QString useFreshSqliteFile()
    {
        const QString file = scratchFolder.filePath(QStringLiteral("db%1.sqlite").arg(++m_files));
        editDataSource([&](TFDConnectionSettings &s) {
            s.SetDriverID(QStringLiteral("SQLite"));
            s.DatabaseFile = file;
        });
        return file;
    }

    TDMDatabase *makeModule()
    {
        module.reset(Ui::Create<TDMDatabase>(nullptr, QStringLiteral("DataSource")));
        DMDatabase = module.get();
        return module.get();
    }

    TDMDatabase *connect()
    {
        if (!module)
            makeModule();
        module->ActionDatabaseConnectExecute();
        return module.get();
    }

    // A QtSql connection of the test's own to the scratch database.
    QSqlDatabase scratchConnection(const QString &name) { return scratch->open(name); }

    static QVariant scalar(Data::Connection *connection, const QString &sql) { return connection->execSQLScalar(sql); }

    static QStringList alertTexts() { return ShownAlertTexts(); }

    // A statement run as the server's administrator.
    static void adminExec(ScratchDatabase::Engine engine, const QString &sql)
    {
        const bool pg = engine == ScratchDatabase::Engine::PostgreSQL;
        const auto server = pg ? TestEnvironment::postgres() : TestEnvironment::mariadb();
        const QString name = QUuid::createUuid().toString(QUuid::Id128);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(pg ? "QPSQL" : "QMYSQL", name);
            db.setHostName(server->host);
            db.setPort(server->port);
            db.setUserName(server->user);
            db.setPassword(server->password);
            db.setDatabaseName(pg ? "postgres" : "");
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
            QSqlQuery query(db);
            EXPECT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase(name);
    }

    static void processPostedEvents() { QCoreApplication::sendPostedEvents(); }

    // The progress window of work that waits beside the window, while one shows.
    static QProgressDialog *shownProgress()
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *progress = qobject_cast<QProgressDialog *>(window); progress && progress->isVisible())
                return progress;
        return nullptr;
    }
    // What it says, and whether its Cancel can be clicked.
    struct ShownProgress {
        QString title, text;
        bool canCancel = false;
    };
    static ShownProgress progressShown()
    {
        ShownProgress shown;
        if (QProgressDialog *progress = shownProgress()) {
            shown.title = progress->windowTitle();
            shown.text = progress->labelText();
            const QPushButton *cancel = progress->findChild<QPushButton *>();
            shown.canCancel = cancel && cancel->isVisible() && cancel->text() == "Cancel";
        }
        return shown;
    }
    // Watches work that waits beside the window for another session: the program's measure of
    // its window's answers over a window shown meanwhile, what the progress window says after two
    // seconds, and the other session letting go after three.
    struct BesideWaitWatch {
        explicit BesideWaitWatch(const std::function<void()> &letGo)
        {
            window.show();
            WindowAnswers::longestStallMs();
            look.setSingleShot(true);
            look.callOnTimeout([this] { shown = progressShown(); });
            look.start(2000);
            release.setSingleShot(true);
            release.callOnTimeout(letGo);
            release.start(3000);
            since.start();
        }
        WindowAnswers answers;
        QWidget window;
        QTimer look, release;
        ShownProgress shown;
        QElapsedTimer since;
    };
    static void clickProgressCancel()
    {
        if (QProgressDialog *progress = shownProgress())
            if (QPushButton *cancel = progress->findChild<QPushButton *>())
                QTest::mouseClick(cancel, Qt::LeftButton);
    }

    QString dataFolder;
    QTemporaryDir scratchFolder;
    int m_files = 0;
    std::unique_ptr<DialogAnswerer> answerer;
    std::unique_ptr<ScratchDatabase> scratch;
    std::unique_ptr<TDMDatabase> module;
};
