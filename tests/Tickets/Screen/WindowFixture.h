/*
 * Points the process-wide command line at folders inside a temporary directory before each test
 * and resets it afterwards. The directory is a member, so it outlives TearDown and goes with the
 * fixture object.
 */
#pragma once

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Helper/Ui/CustomMessageDialogForm.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "support/Data/DataFolder.h"

// Settings and layout folders of the test's own, and the program's message dialog form.
class WindowFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        settingsFolder = folder.filePath("settings");
        Sys::SetCommandLineArguments({"vendrel", "--settings-folder", settingsFolder, "--layout-folder", folder.filePath("layout")});
        PrepareTestDataFolder();
        Ui::SetMessageDialogFormClass(TCustomMessageDialogForm::FormClass());
    }
    // GoogleTest calls this even after a failed assertion in SetUp.
    void TearDown() override { Sys::ResetCommandLineArguments(); }

    QTemporaryDir folder;
    QString settingsFolder;
};
