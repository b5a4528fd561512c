#pragma once

#include <crypt.h>
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUuid>
#include <functional>

#include "Database/Log/DMLog.h"
#include "MasterData/Modules/MasterDataFixture.h"
#include "MasterData/Users/DMUser.h"
#include "MasterData/Users/Screens/FrameSettingsUserEditASA.h"
#include "MasterData/Users/Screens/UserPassword.h"
#include "MasterData/Users/Screens/VdWizardUserNew.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "support/Data/MemTableRows.h"
#include "Platform/Ui/Core/Component.h"

// Acts on the first modal dialog of the type that opens, as a user at the screen would.
template <typename Dialog>
void WhenShown(std::function<void(Dialog &)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(*dialog);
        }
    });
    timer->start();
}

// Whether the bcrypt hash was made from the password.
inline bool HashHolds(const QString &hash, const QString &password)
{
    auto data = std::make_unique<crypt_data>();
    const char *again = crypt_r(password.toUtf8().constData(), hash.toLatin1().constData(), data.get());
    return again && hash == QLatin1String(again);
}

// Types the user into the wizard and finishes it: with a password the user may connect, and
// DBA is ticked unless told otherwise.
inline void FillWizard(TVdWizardUserNew &wizard, const QString &name, const QString &password, bool dba = true)
{
    QTest::keyClicks(wizard.EditUserName, name);
    if (!password.isEmpty()) {
        wizard.next();
        wizard.CheckBoxAllowConnect->click();
        QTest::keyClicks(wizard.EditPassword, password);
        QTest::keyClicks(wizard.EditConfirmPassword, password);
        wizard.next();
        if (!dba)
            wizard.CheckBoxAuthorityDBA->click();
    }
    wizard.button(QWizard::FinishButton)->click();
}

inline void TypePasswordTwice(TUserPassword &dialog, const QString &password)
{
    QTest::keyClicks(dialog.EditPassword, password);
    QTest::keyClicks(dialog.EditConfirmPassword, password);
    dialog.ButtonOk->click();
}

// The accounts page on a connected database of the engine, with the program's two forms.
class UserAccountsFixture : public MasterDataFixture {
protected:
    void SetUp() override
    {
        MasterDataFixture::SetUp();
        InstallNewUserWizard();
        InstallUserPasswordDialog();
        DMLog = new TDMLog;
    }

    void TearDown() override
    {
        page.reset();
        delete DMLog;
        DMLog = nullptr;
        MasterDataFixture::TearDown();
    }

    TFrameSettingsUserEditASA *openPage()
    {
        page.reset(Ui::Create<TFrameSettingsUserEditASA>(nullptr));
        page->resize(900, 600);
        page->show();
        return page.get();
    }

    // A new user through the page's New, the wizard typed and finished.
    void addUser(const QString &name, const QString &password, bool dba = true)
    {
        WhenShown<TVdWizardUserNew>([=](TVdWizardUserNew &wizard) { FillWizard(wizard, name, password, dba); });
        page->cxButton1->click();
    }

    QTreeWidgetItem *node(const QString &text) const
    {
        const auto found = page->dxTreeViewControlUsers->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

    // Clicks the user's node in the tree.
    void choose(const QString &text)
    {
        QTreeWidgetItem *item = node(text);
        ASSERT_TRUE(item) << text.toStdString();
        QTreeWidget *tree = page->dxTreeViewControlUsers;
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        ASSERT_EQ(tree->currentItem(), item);
    }

    // The user's row of the own table: password_hash, dbaauth, resourceauth, remotedbaauth, remarks.
    QVariantList row(const QString &name)
    {
        QSqlQuery query(module->GetConnection()->database());
        query.prepare(QStringLiteral("SELECT password_hash, dbaauth, resourceauth, remotedbaauth, remarks FROM vndrel30_user_account "
                                     "WHERE user_name = ?"));
        query.addBindValue(name);
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
        if (!query.next())
            return {};
        return {query.value(0), query.value(1), query.value(2), query.value(3), query.value(4)};
    }

    // The rights columns dbaauth, resourceauth, remotedbaauth as one text: "YYN".
    QString rights(const QString &name)
    {
        const QVariantList stored = row(name);
        return stored.value(1).toString() + stored.value(2).toString() + stored.value(3).toString();
    }

    // Everything the log holds.
    static QString logText()
    {
        QStringList texts;
        Data::MemTable *log = DMLog->FDMemTableLog;
        for (int r = 0; log->isActive() && r < log->recordCount(); ++r)
            for (Data::Field *field : log->fields())
                texts << log->valueAt(r, field).toString();
        return texts.join(QLatin1Char('\n'));
    }

    // The message boxes, alerts and log: none may hold the password.
    void expectNowhere(const QString &password)
    {
        EXPECT_FALSE(answerer->texts().join('\n').contains(password)) << answerer->texts().join('\n').toStdString();
        EXPECT_FALSE(alertTexts().join('\n').contains(password));
        EXPECT_FALSE(logText().contains(password));
    }

    std::unique_ptr<TFrameSettingsUserEditASA> page;
};
