#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "App/MainFormDatabase.h"
#include "Helper/CustomMessageDialogForm.h"
#include "Helper/DMAlertWindowHelpers.h"
#include "Helper/DMSystem.h"
#include "Helper/MenuImages.h"
#include "Helper/VersionHelpers.h"
#include "Platform/Sys/CommandLine.h"
#include "Platform/Sys/MemoryStatus.h"
#include "Platform/Ui/Application.h"
#include "Platform/Ui/MessageDialog.h"
#include "Settings/AppSettings.h"
#include "Settings/DMFolderUtils.h"
#include "support/DataFolder.h"

// The program's process-wide modules as start-up makes them, with the settings and layout
// folders of the test's own.
class AppFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        settingsFolder = folder.filePath("settings");
        layoutFolder = folder.filePath("layout");
        setSwitches({});
        PrepareTestDataFolder();
        MenuImages = new TMenuImages;
        DMAlertWindowHelpers = new TDMAlertWindowHelpers;
        Ui::SetMessageDialogFormClass(TCustomMessageDialogForm::FormClass());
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
    }

    void setSwitches(const QStringList &extra)
    {
        Sys::SetCommandLineArguments(QStringList{"vendrel", "--settings-folder", settingsFolder, "--layout-folder", layoutFolder} + extra);
    }

    QTemporaryDir folder;
    QString settingsFolder;
    QString layoutFolder;
};

// Answers the next message dialog that opens with the given button and keeps its text.
class DialogAnswer {
public:
    explicit DialogAnswer(Ui::MsgDlgBtn button) : m_button(button)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<Ui::MessageDialogForm *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            m_timer.stop();
            m_texts.append(dialog->message());
            m_leftOffsets.append(dialog->messageHostLeftOffset());
            dialog->press(m_button);
        });
        m_timer.start();
    }
    const QStringList &texts() const { return m_texts; }
    const QList<int> &leftOffsets() const { return m_leftOffsets; }

private:
    Ui::MsgDlgBtn m_button;
    QTimer m_timer;
    QStringList m_texts;
    QList<int> m_leftOffsets;
};
