#pragma once

#include <QDate>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "Database/Log/DMLog.h"
#include "Helper/Ui/CustomMessageDialogForm.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Helper/Services/DMSystem.h"
#include "Mail/Data/DMEmailSettings.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "support/Operator/Alerts.h"
#include "support/Operator/Dialogs.h"

// The program's log and alert windows, and e-mail settings of the test's own.
class MailFixture : public testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(TDMEmailSettings::SettingsFileName());
        DMAlertWindowHelpers = new TDMAlertWindowHelpers;
        Ui::SetMessageDialogFormClass(TCustomMessageDialogForm::FormClass());
        DMLog = new TDMLog;
        answerer = std::make_unique<DialogAnswerer>(Ui::mbOK);
    }

    void TearDown() override
    {
        answerer.reset();
        delete DMLog;
        DMLog = nullptr;
        FreeDMAlertWindowHelpers();
        FreeDMSystem();
        QFile::remove(TDMEmailSettings::PresetsFileName());
    }

    // Writes the settings file through a settings module.
    static void editSettings(const std::function<void(TDMEmailSettings &)> &edit)
    {
        TDMEmailSettings settings;
        edit(settings);
    }

    static QStringList alertTexts() { return ShownAlertTexts(); }

    // A loopback port nobody listens on any more: a mail server that refuses the connection.
    static quint16 closedLoopbackPort()
    {
        QTcpServer vacated;
        return vacated.listen(QHostAddress::LocalHost) ? vacated.serverPort() : 0;
    }

    // Today's log rows (category, type, message 1 to 3) of category "Email".
    static QList<QStringList> emailLogRows()
    {
        QFile file(TDMFolderUtils().GetLogFolder() + "/" + QDate::currentDate().toString("yyyy-MM-dd") + ".csv");
        QList<QStringList> rows;
        if (!file.open(QIODevice::ReadOnly))
            return rows;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QString text = QString::fromUtf8(line);
            if (text.contains("\"Email\"") || text.contains(",Email,"))
                rows << QStringList{text};
        }
        return rows;
    }

    std::unique_ptr<DialogAnswerer> answerer;
};
