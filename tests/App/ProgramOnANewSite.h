#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "App/FormMain.h"
#include "App/ProgramStartup.h"
#include "Database/DMDatabase.h"
#include "Helper/Services/DMSystem.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "support/Data/DataFolder.h"
#include "support/Operator/Dialogs.h"

// The program's main window on the embedded default data source, as a new site first starts it:
// the program's own modules, a folder of settings and layouts of the test's own, the first
// start's notice and whatever else a screen asks answered as a newcomer would.
class ProgramOnANewSite {
protected:
    void startProgram()
    {
        ASSERT_TRUE(folder.isValid());
        Sys::SetCommandLineArguments({"vendrel", "--settings-folder", folder.filePath("settings"), "--layout-folder", folder.filePath("layout")});
        PrepareTestDataFolder();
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
        FreeProgramModules();
        Ui::SetTerminating(false);
        Sys::ResetCommandLineArguments();
        TFormMain::SetFirstRunWizardRunner({});
    }
    static void settle()
    {
        for (int round = 0; round < 5; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        QTest::qWait(50);
    }

    QTemporaryDir folder;
    std::unique_ptr<DialogAnswerer> answers;
    TFormMain *form = nullptr;
};
