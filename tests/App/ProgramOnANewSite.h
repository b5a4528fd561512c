#pragma once

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "App/FormMain.h"
#include "App/ProgramStartup.h"
#include "Database/DMDatabase.h"
#include "Helper/Services/DMSystem.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Navigation/NavBar.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "Settings/Window/FrameSettings.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/Data/DataFolder.h"
#include "support/Data/ScratchDatabase.h"
#include "support/Operator/Dialogs.h"

// The program's main window on the embedded default data source, as a new site first starts it:
// the program's own modules, a folder of settings and layouts of the test's own, the first
// start's notice and whatever else a screen asks answered as a newcomer would.
class ProgramOnANewSite {
protected:
    // On a new database of the loopback server when one is named (the site keeps its records
    // there), else on the embedded default.
    void startProgram(std::optional<ScratchDatabase::Engine> server = std::nullopt)
    {
        ASSERT_TRUE(folder.isValid());
        useTheTestsFolders();
        PrepareTestDataFolder();
        if (server) {
            ASSERT_NO_FATAL_FAILURE(keepRecordsOn(*server));
            if (beforeTheProgramConnects)
                beforeTheProgramConnects();
        }
        TFormMain::SetFirstRunWizardRunner([](QWidget *) {});
        StartProgramModules();
        answers = std::make_unique<DialogAnswerer>(Ui::mbOK);
        answers->setClosesOtherDialogs(true);
        form = Ui::Create<TFormMain>();
        Ui::SetMainForm(form);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form, 20000));
        ASSERT_TRUE(QTest::qWaitFor([] { return DMDatabase && DMDatabase->IsConnected(); }, 30000));
    }
    void stopProgram()
    {
        if (!form)
            return;
        Ui::SetTerminating(true);
        // As the program ends: the shared system module holds the menu pictures of this run.
        FreeDMSystem();
        delete form;
        form = nullptr;
        Ui::SetMainForm(nullptr);
        // The main window's closing makes it anew (to leave full screen where it was entered),
        // with this run's pictures, which go with the modules: a start after this one would show
        // them from freed memory.
        FreeDMSystem();
        FreeProgramModules();
        Ui::SetTerminating(false);
        Sys::ResetCommandLineArguments();
        TFormMain::SetFirstRunWizardRunner({});
    }
    // The program started again on the records it keeps, logged in as `login`.
    void restartProgramAs(const QString &login, const QString &password)
    {
        stopProgram();
        useTheTestsFolders();
        {
            TFDConnectionSettings settings(QStringLiteral("DataSource"));
            settings.User_Name = login;
            settings.Password = password;
            settings.Save();
        }
        ASSERT_NO_FATAL_FAILURE(startProgram());
    }
    void useTheTestsFolders()
    {
        Sys::SetCommandLineArguments({"vendrel", "--settings-folder", folder.filePath("settings"), "--layout-folder", folder.filePath("layout")});
    }
    void keepRecordsOn(ScratchDatabase::Engine engine)
    {
        const bool pg = engine == ScratchDatabase::Engine::PostgreSQL;
        const auto address = pg ? TestEnvironment::postgres() : TestEnvironment::mariadb();
        ASSERT_TRUE(address.has_value());
        scratch = std::make_unique<ScratchDatabase>(engine, *address);
        TFDConnectionSettings settings(QStringLiteral("DataSource"));
        settings.SetDriverID(pg ? QStringLiteral("PG") : QStringLiteral("MySQL"));
        settings.Server = address->host;
        settings.Database = scratch->name();
        settings.User_Name = address->user;
        settings.Password = address->password;
        if (pg && siteLogin) {
            ASSERT_NO_FATAL_FAILURE(keepRecordsAsTheSitesLogin(settings));
        }
        settings.ODBCAdvanced = pg ? QStringLiteral("port=%1;connect_timeout=30").arg(address->port) : QStringLiteral("Port=%1").arg(address->port);
        settings.Save();
    }
    // As a site has it: the program logs in as a login that owns the site's database and no more,
    // so that what is revoked from it holds (the server's own superuser is let through anything).
    void keepRecordsAsTheSitesLogin(TFDConnectionSettings &settings)
    {
        const QString login = scratch->name() + QStringLiteral("_site");
        const QString password = QStringLiteral("weighbridge");
        const QString connection = scratch->name() + QStringLiteral("_grants");
        QSqlDatabase admin = scratch->open(connection);
        for (const QString &sql : {QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(login, password),
                                   QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(scratch->name(), login)}) {
            QSqlQuery query(admin);
            ASSERT_TRUE(query.exec(sql)) << sql.toStdString() << ": " << query.lastError().text().toStdString();
        }
        admin.close();
        admin = {};
        QSqlDatabase::removeDatabase(connection);
        settings.User_Name = login;
        settings.Password = password;
    }
    // The Settings tile opened: its window.
    TFrameSettings *openSettings()
    {
        form->dxTileControl1ItemSettings->click();
        settle();
        return qobject_cast<TFrameSettings *>(form->dxTileControl1ItemSettings->detail());
    }
    // The settings window's link of the item, its group opened first, clicked as a hand clicks it.
    static void chooseSettingsLink(TFrameSettings *settings, Ui::NavBarItem *item)
    {
        for (Ui::NavBarGroup *group : settings->dxNavBar1->groups())
            if (group->links().contains(item) && settings->dxNavBar1->activeGroup() != group)
                settings->dxNavBar1->setActiveGroup(group);
        settle();
        for (QToolButton *button : settings->dxNavBar1->findChildren<QToolButton *>()) {
            if (button->isVisible() && button->property("navBarItem").value<QObject *>() == item) {
                QTest::mouseClick(button, Qt::LeftButton);
                settle();
                return;
            }
        }
        ADD_FAILURE() << "no link of " << item->objectName().toStdString();
    }
    // The navigation bar's button of the item, its group opened first where it is closed.
    void clickNavItem(Ui::NavBarItem *item)
    {
        QToolButton *button = navItemButton(item);
        ASSERT_NE(button, nullptr) << item->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QToolButton *navItemButton(Ui::NavBarItem *item)
    {
        auto buttonOf = [&] {
            for (QToolButton *button : form->dxNavBar1->findChildren<QToolButton *>())
                if (button->isVisible() && button->property("navBarItem").value<QObject *>() == item)
                    return button;
            return static_cast<QToolButton *>(nullptr);
        };
        if (!buttonOf()) {
            for (Ui::NavBarGroup *group : form->dxNavBar1->groups())
                if (group->isVisible() && group->links().contains(item))
                    form->dxNavBar1->setActiveGroup(group);
            settle();
        }
        return buttonOf();
    }
    // A click as a hand gives it: the press, what the program does about it, then the release.
    static void clickAsAHand(QWidget *widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mousePress(widget, Qt::LeftButton);
        settle();
        QTest::mouseRelease(widget, Qt::LeftButton);
    }
    // The ways the operator goes from a screen back to the start screen.
    struct WayOut {
        const char *name;
        std::function<void()> leave;
    };
    std::vector<WayOut> waysHome()
    {
        return {
            {"Home", [this] { clickNavItem(form->dxNavBar1ItemHome); }},
            {"the back arrow", [this] { QTest::mouseClick(form->dxTileControl1->findChild<QToolButton *>(QStringLiteral("BackButton")), Qt::LeftButton); }},
        };
    }
    // Print Tickets as the industry shows it: the screen the tile opens (none when it opens none).
    QWidget *openPrintTickets(int industry)
    {
        TWeighOutSettings settings;
        settings.WeighOutViewType = industry;
        settings.Save();
        form->dxTileControl1ItemTicket->click();
        settle();
        return form->dxTileControl1ItemTicket->detail();
    }
    static void settle()
    {
        for (int round = 0; round < 5; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        QTest::qWait(50);
    }

    // Whether the records on PostgreSQL are kept by a login of the site's own (not the server's superuser).
    bool siteLogin = false;
    // Runs once the server's database is made, before the program's first session opens on it.
    std::function<void()> beforeTheProgramConnects;
    QTemporaryDir folder;
    std::unique_ptr<ScratchDatabase> scratch;
    std::unique_ptr<DialogAnswerer> answers;
    TFormMain *form = nullptr;
};
