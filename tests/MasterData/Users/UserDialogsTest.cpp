/*
 * Drives the new-user wizard and the password dialog with key events and clicks, and checks which
 * buttons come on, what the fields hold and what is handed back. No database is connected: the
 * wizard gets edit items built by the fixture, the dialog those of a TDMUser made in the test, and
 * both kinds of item outlive the window that was given them. The wizard tests walk the pages in
 * the order name, password, authorities, because what a later page offers depends on the earlier
 * ones.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "MasterData/Users/DMUser.h"
#include "MasterData/Users/Screens/UserPassword.h"
#include "MasterData/Users/Screens/VdWizardUserNew.h"
#include "Platform/Ui/DataControls/EditRepository.h"

namespace {

// The wizard with the fields the users module gives it: the database module's user-name mask
// and password item.
class WizardTest : public testing::Test {
protected:
    WizardTest()
    {
        // One first character and up to 63 more, so a name has at most 64. Blanks and digits are
        // accepted from the second character on, which lets "Yard Clerk" through.
        userName.maskRegExp = QStringLiteral("[a-zA-Z_@#$.][0-9a-zA-Z\\s_@#$.]{0,63}");
        password.maskRegExp = QStringLiteral("[a-zA-Z_][0-9a-zA-Z_@#$.\\s]+");
        password.echoMode = QLineEdit::Password;
        wizard = std::make_unique<TVdWizardUserNew>(nullptr, &userName, &password);
        // The wizard has to be on screen, since tests ask its labels and boxes for isVisible,
        // which is false for any child of a hidden window.
        wizard->show();
    }

    bool nextOn() const { return wizard->button(QWizard::NextButton)->isEnabled(); }
    bool finishOn() const { return wizard->button(QWizard::FinishButton)->isEnabled(); }
    // Types key by key, so that a mask can refuse one character and take the next.
    void type(QLineEdit *edit, const QString &text) { QTest::keyClicks(edit, text); }
    // A real click does nothing on a disabled button, so an incomplete page keeps the test where
    // it is.
    void next() { QTest::mouseClick(wizard->button(QWizard::NextButton), Qt::LeftButton); }

    // Both items stand before the wizard, which is given their addresses: members are destroyed in
    // reverse order, so the wizard goes first.
    Ui::EditRepositoryItem userName{Ui::EditRepositoryItem::Kind::MaskEdit, QStringLiteral("name"), nullptr};
    Ui::EditRepositoryItem password{Ui::EditRepositoryItem::Kind::ButtonEdit, QStringLiteral("password"), nullptr};
    std::unique_ptr<TVdWizardUserNew> wizard;
};

TEST_F(WizardTest, NameOfThreeCharactersTurnsNextAndFinishOn)
{
    EXPECT_FALSE(nextOn());
    EXPECT_FALSE(finishOn());
    // Checks both sides of the limit: two characters leave the buttons off, the third turns them
    // on. Finish comes on as well, so a user can be made from the name alone.
    type(wizard->EditUserName, QStringLiteral("ab"));
    EXPECT_FALSE(nextOn());
    EXPECT_FALSE(finishOn());
    type(wizard->EditUserName, QStringLiteral("c"));
    EXPECT_TRUE(nextOn());
    EXPECT_TRUE(finishOn());
    // The mask refuses a first character that no name may start with.
    wizard->EditUserName->clear();
    type(wizard->EditUserName, QStringLiteral("9abc"));
    EXPECT_EQ(wizard->EditUserName->text(), QStringLiteral("abc"));
}

TEST_F(WizardTest, PasswordRuleFollowsTheBoxAndBothFieldsOnItsPage)
{
    type(wizard->EditUserName, QStringLiteral("Yard Clerk"));
    next();
    // Stops here if the page did not change, because the checks below would say nothing about the
    // password rule.
    ASSERT_EQ(wizard->currentId(), int(TVdWizardUserNew::PagePassword));
    EXPECT_TRUE(nextOn()) << "without the box the page holds";
    EXPECT_FALSE(wizard->EditPassword->isEnabled());

    wizard->CheckBoxAllowConnect->click();
    EXPECT_TRUE(wizard->EditPassword->isEnabled());
    EXPECT_FALSE(nextOn());
    EXPECT_FALSE(finishOn());
    type(wizard->EditPassword, QStringLiteral("abc"));
    EXPECT_FALSE(nextOn());
    // Both fields now have three characters and differ in the last, so only the comparison can
    // hold the page back.
    type(wizard->EditConfirmPassword, QStringLiteral("abd"));
    EXPECT_FALSE(nextOn()) << "a different confirmation";
    // Takes the d away, and the c typed next makes both fields "abc".
    QTest::keyClick(wizard->EditConfirmPassword, Qt::Key_Backspace);
    type(wizard->EditConfirmPassword, QStringLiteral("c"));
    EXPECT_TRUE(nextOn());
    EXPECT_TRUE(finishOn());
    EXPECT_EQ(wizard->currentId(), int(TVdWizardUserNew::PagePassword));

    // Unticking empties both fields and locks them, so no password stays behind for a user who may
    // not connect, and the page is complete again.
    wizard->CheckBoxAllowConnect->click();
    EXPECT_TRUE(wizard->EditPassword->text().isEmpty());
    EXPECT_TRUE(wizard->EditConfirmPassword->text().isEmpty());
    EXPECT_FALSE(wizard->EditPassword->isEnabled());
    EXPECT_TRUE(nextOn());
    EXPECT_TRUE(finishOn());
}

TEST_F(WizardTest, AuthoritiesFollowThePasswordWhenTheirPageIsEntered)
{
    type(wizard->EditUserName, QStringLiteral("clerk"));
    // From the name over the password page to the authorities, with the connect box left alone.
    next();
    next();
    ASSERT_EQ(wizard->currentId(), int(TVdWizardUserNew::PageAuthorities));
    for (QCheckBox *box : {wizard->CheckBoxAuthorityDBA, wizard->CheckBoxAuthorityResource, wizard->CheckBoxAuthorityRemoteDBA}) {
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
    }
    EXPECT_TRUE(finishOn());

    wizard->back();
    wizard->CheckBoxAllowConnect->click();
    type(wizard->EditPassword, QStringLiteral("Scale_2024"));
    type(wizard->EditConfirmPassword, QStringLiteral("Scale_2024"));
    // Entering the page again, now with a password, has to unlock the boxes that the first visit
    // showed locked.
    next();
    for (QCheckBox *box : {wizard->CheckBoxAuthorityDBA, wizard->CheckBoxAuthorityResource, wizard->CheckBoxAuthorityRemoteDBA})
        EXPECT_TRUE(box->isEnabled()) << box->objectName().toStdString();
    EXPECT_TRUE(wizard->CheckBoxAuthorityDBA->isChecked());
    EXPECT_TRUE(wizard->CheckBoxAuthorityResource->isChecked());
    // The remote DBA box was found enabled above but is hidden, so it must not get the preset tick
    // that DBA and resource get.
    EXPECT_FALSE(wizard->CheckBoxAuthorityRemoteDBA->isVisible());
    EXPECT_FALSE(wizard->CheckBoxAuthorityRemoteDBA->isChecked()) << "a box nobody sees is never ticked";

    // The user's own choice stays through Back and Next.
    wizard->CheckBoxAuthorityDBA->click();
    // Going back and forward enters the page once more; the preset must not be applied over the
    // unticked DBA.
    wizard->back();
    next();
    EXPECT_FALSE(wizard->CheckBoxAuthorityDBA->isChecked());
    EXPECT_TRUE(wizard->CheckBoxAuthorityResource->isChecked());
}

// Finishing before the authorities page stores only what the pages named: the rights shown on
// the page Finish was clicked on are the rights the entry holds.
TEST_F(WizardTest, FinishBeforeTheAuthoritiesPageStoresOnlyTheRightsItsPageNames)
{
    struct Case {
        const char *name;
        bool password;
        bool visitAuthoritiesAndUntickDba;
        const char *shown;
        bool dba, resource;
    };
    // In the second case the authorities page would preset DBA and resource, but it is never
    // entered, so both stay false in the entry. In the third the preset ran and DBA was unticked,
    // which leaves resource alone.
    const Case cases[] = {
        {"no password, page 1", false, false, "Authorities on Finish: none (chosen on the Authorities page).", false, false},
        {"password, page 2", true, false, "Authorities on Finish: none (chosen on the Authorities page).", false, false},
        {"back from the authorities page", true, true, "Authorities on Finish: Resource (chosen on the Authorities page).", false,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new wizard for each case, so that no preset or typed text carries over from the one
        // before.
        wizard = std::make_unique<TVdWizardUserNew>(nullptr, &userName, &password);
        wizard->show();
        type(wizard->EditUserName, QStringLiteral("clerk"));
        // Follows the page Finish will be clicked on: the name page has its own label, the
        // password page another.
        QLabel *label = wizard->LabelAuthoritiesUserName;
        if (c.password) {
            next();
            wizard->CheckBoxAllowConnect->click();
            type(wizard->EditPassword, QStringLiteral("Scale_2024"));
            type(wizard->EditConfirmPassword, QStringLiteral("Scale_2024"));
            label = wizard->LabelAuthoritiesPassword;
        }
        if (c.visitAuthoritiesAndUntickDba) {
            next();
            wizard->CheckBoxAuthorityDBA->click();
            // Back to the password page, whose label must now name what was chosen on the page
            // after it.
            wizard->back();
        }
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(label->text().toStdString(), c.shown);
        QTest::mouseClick(wizard->button(QWizard::FinishButton), Qt::LeftButton);
        EXPECT_EQ(wizard->result(), int(QDialog::Accepted));
        const TNewUserEntry entry = wizard->Entry();
        EXPECT_EQ(entry.AllowConnect, c.password);
        EXPECT_EQ(entry.DBA, c.dba);
        EXPECT_EQ(entry.Resource, c.resource);
        EXPECT_FALSE(entry.RemoteDBA);
    }
}

TEST_F(WizardTest, WizardPasswordLosesItsTrailingBlank)
{
    // The leading blank goes too: " abc " becomes "abc". The password dialog below differs and
    // keeps "abc " as typed.
    TNewUserEntry entry;
    entry.Password = QStringLiteral(" abc ");
    EXPECT_EQ(TDMUser::GetNewUserPassword(entry), QStringLiteral("abc"));
}

// The password dialog with the users module's own items.
TEST(UserPasswordTest, OkFollowsBothFieldsAndTheBlankStays)
{
    struct Case {
        const char *password;
        const char *confirmation;
        bool ok;
    };
    // "ab" matches its confirmation but is too short, "abd" is long enough but differs. Both must
    // leave OK off.
    const Case cases[] = {{"ab", "ab", false}, {"abc", "abd", false}, {"abc", "abc", true}, {"abc ", "abc ", true}};
    // Made before the dialogs and destroyed after them, since they are built on its edit items.
    TDMUser users(nullptr);
    for (const Case &c : cases) {
        TUserPassword dialog(nullptr, users.cxEditRepositoryUserButtonPassword, users.cxEditRepositoryUserMaskPassword);
        dialog.show();
        QTest::keyClicks(dialog.EditPassword, QLatin1String(c.password));
        QTest::keyClicks(dialog.EditConfirmPassword, QLatin1String(c.confirmation));
        EXPECT_EQ(dialog.ButtonOk->isEnabled(), c.ok) << c.password << " / " << c.confirmation;
        // While OK is off the dialog hands out an empty text, not the half-finished password.
        EXPECT_EQ(dialog.GetPassword(), c.ok ? QLatin1String(c.password) : QString()) << c.password;
        EXPECT_EQ(dialog.EditPassword->echoMode(), QLineEdit::Password);
    }
}

// Edit Password keeps every character typed, as the new-user wizard does: quotes and
// semicolons too (the statements quote the password, the dialog never drops a key of it).
TEST(UserPasswordTest, EveryCharacterTypedIsKept)
{
    auto users = std::make_unique<TDMUser>(nullptr); // as the accounts page makes it
    // Quotes, semicolons, blanks and a leading digit: characters that a mask for names could
    // refuse.
    for (const QString &typed : {QStringLiteral("it's;\"on\""), QStringLiteral("9lives"), QStringLiteral("a b'; DROP TABLE x; --")}) {
        TUserPassword dialog(nullptr, users->cxEditRepositoryUserButtonPassword, users->cxEditRepositoryUserMaskPassword);
        dialog.show();
        QTest::keyClicks(dialog.EditPassword, typed);
        QTest::keyClicks(dialog.EditConfirmPassword, typed);
        // Looks at the field before GetPassword, which tells a key dropped while typing from a
        // change made on the way out.
        EXPECT_EQ(dialog.EditPassword->text().toStdString(), typed.toStdString());
        EXPECT_TRUE(dialog.ButtonOk->isEnabled()) << typed.toStdString();
        EXPECT_EQ(dialog.GetPassword().toStdString(), typed.toStdString());
    }
}

TEST(UserPasswordTest, ViewPasswordShowsBothFields)
{
    TDMUser users(nullptr);
    users.SetPasswordVisible(false);
    TUserPassword dialog(nullptr, users.cxEditRepositoryUserButtonPassword, users.cxEditRepositoryUserMaskPassword);
    // The cast is unchecked and relies on the dialog making its first field a Ui::ButtonEdit.
    auto *edit = static_cast<Ui::ButtonEdit *>(dialog.EditPassword);
    // Button 0 shows and button 1 hides. Both belong to the first field, yet the confirmation has
    // to follow.
    edit->clickButton(0);
    EXPECT_EQ(dialog.EditPassword->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(dialog.EditConfirmPassword->echoMode(), QLineEdit::Normal);
    edit->clickButton(1);
    EXPECT_EQ(dialog.EditConfirmPassword->echoMode(), QLineEdit::Password);
}

} // namespace
