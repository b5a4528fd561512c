/*
 * Points the program's command line at two paths inside a temporary folder, then creates the
 * global objects a test needs and swaps the first-run wizard for a counter. These globals outlive
 * the fixture object, so TearDown frees or resets them before the next test in the same process. A
 * derived fixture that overrides SetUp or TearDown has to call the one here as well.
 */
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "App/FormMain.h"
#include "App/MainFormDatabase.h"
#include "Helper/Ui/CustomMessageDialogForm.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Helper/Services/DMSystem.h"
#include "Helper/Ui/MenuImages.h"
#include "Helper/System/VersionHelpers.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Sys/Desktop/MemoryStatus.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "support/Operator/Dialogs.h"
#include "Settings/Store/AppSettings.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "support/Data/DataFolder.h"

// The program's process-wide modules as start-up makes them, with the settings and layout
// folders of the test's own.
class AppFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // A failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(folder.isValid());
        settingsFolder = folder.filePath("settings");
        layoutFolder = folder.filePath("layout");
        // Comes after the two paths are set, because setSwitches reads them.
        setSwitches({});
        PrepareTestDataFolder();
        MenuImages = new TMenuImages;
        DMAlertWindowHelpers = new TDMAlertWindowHelpers;
        Ui::SetMessageDialogFormClass(TCustomMessageDialogForm::FormClass());
        TFormMain::SetFirstRunWizardRunner([this](QWidget *) { ++firstRunWizards; });
    }

    void TearDown() override
    {
        Ui::SetMainForm(nullptr);
        Ui::SetTerminating(false);
        FreeDMSystem();
        FreeDMAlertWindowHelpers();
        delete MenuImages;
        MenuImages = nullptr;
        SetMainFormDatabase(nullptr);
        Sys::ResetCommandLineArguments();
        Sys::ResetMemInfoFileName();
        // The runner captured this fixture, so it must not stay installed once the fixture is
        // gone.
        TFormMain::SetFirstRunWizardRunner({});
    }

    void setSwitches(const QStringList &extra)
    {
        // Replaces the whole argument list, so switches from an earlier call do not add up; the
        // extra ones follow the two folders.
        Sys::SetCommandLineArguments(QStringList{"vendrel", "--settings-folder", settingsFolder, "--layout-folder", layoutFolder} + extra);
    }

    QTemporaryDir folder;
    QString settingsFolder;
    QString layoutFolder;
    // How often the main window started the first-run wizard.
    int firstRunWizards = 0;
};

