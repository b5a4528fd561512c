/*
 * Drives the e-mail settings page through its widgets and checks what it shows at once and what
 * the settings hold afterwards. A test that needs stored values writes them with editSettings
 * before makePage, since the page shows what it finds as it opens. Where leaving the page matters,
 * the page lives in a block of its own: the block's end destroys it, and a TDMEmailSettings made
 * after that reads what was stored. The last test also sends a mail to an SmtpSink on loopback.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>

#include "ComposeAnswer.h"
#include "MailFixture.h"
#include "Mail/Screens/FrameSettingsEmail.h"
#include "Platform/Sys/Files/IniFile.h"
#include "Platform/Ui/Core/Component.h"
#include "SmtpSink.h"
#include "support/Operator/ScreenPicture.h"

namespace {

class FrameSettingsEmailTest : public MailFixture {
protected:
    void SetUp() override
    {
        // The base goes first: it removes the settings file, so a test starts with nothing stored
        // unless it writes something itself.
        MailFixture::SetUp();
        Sys::IniFile presets;
        presets.setValue("SendGrid", "Host", "smtp.sendgrid.example");
        presets.setValue("SendGrid", "Username", "apikey");
        // The base fixture's TearDown removes this file again, so the presets do not reach the
        // next test.
        ASSERT_TRUE(presets.save(TDMEmailSettings::PresetsFileName()));
    }
    // The caller owns the page, and destroying it is what leaving the page means in these tests. A
    // test of what leaving stores must let the pointer go before it reads the settings.
    std::unique_ptr<TFrameSettingsEmail> makePage()
    {
        std::unique_ptr<TFrameSettingsEmail> page(Ui::Create<TFrameSettingsEmail>());
        page->resize(900, 700);
        return page;
    }
};

// A mode brings its usual port in place of another mode's usual port or of none; a port typed
// for the server stays, "No TLS Support" included.
TEST_F(FrameSettingsEmailTest, TheSecurityChoiceSetsItsUsualPortButKeepsATypedOne)
{
    auto page = makePage();
    // A row is the port before, the list index picked and the port expected. Index 1 turns 25 into
    // 465 and fills an empty box with 465, but 2525 is no mode's usual port and stays 2525.
    const struct {
        const char *before;
        int index;
        const char *port;
    } cases[] = {{"25", 1, "465"}, {"465", 2, "587"}, {"587", 3, "587"}, {"587", 0, "25"}, {"", 1, "465"},
                 {"2525", 0, "2525"}, {"2525", 1, "2525"}, {"8025", 3, "8025"}};
    for (const auto &c : cases) {
        page->cxTextEditEmailPort->setText(c.before);
        page->cxComboBoxEmailUseTLS->setCurrentIndex(c.index);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the test emits it to stand for the pick.
        emit page->cxComboBoxEmailUseTLS->activated(c.index);
        EXPECT_EQ(page->cxTextEditEmailPort->text().toStdString(), c.port)
            << c.before << " then " << page->cxComboBoxEmailUseTLS->currentText().toStdString();
    }
    EXPECT_EQ(page->cxComboBoxEmailUseTLS->itemText(3), "Explicit TLS");
}

// A new computer whose installation brings no default server: sending by SMTP is not shown (nor
// stored) as switched on with nothing to send to.
TEST_F(FrameSettingsEmailTest, ANewComputerWithoutAServerShowsSmtpSwitchedOff)
{
    {
        auto page = makePage();
        EXPECT_TRUE(page->cxButtonEditEmailHostName->text().isEmpty());
        EXPECT_FALSE(page->dxLayoutCheckBoxEmailEnabled->isChecked());
        EXPECT_FALSE(page->cxButtonEmailSend->isEnabled());
        if (const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !folder.isEmpty()) {
            page->show();
            (void)QTest::qWaitForWindowExposed(page.get());
            page->grab().save(folder + "/email-settings-new-computer.png");
        }
    }
    const TDMEmailSettings stored;
    // Tag holds the SMTP switch: 0 is off, 1 is on.
    EXPECT_EQ(stored.IdSMTPSettings.Tag, 0);
    EXPECT_FALSE(stored.IsEmailEnabled());
}

// The preset written in SetUp has a host and a user name but no port or security, so 587 and
// Explicit TLS have to come from the program itself.
TEST_F(FrameSettingsEmailTest, APresetByShortcutShowsAtOnceAndLeavingThePageWritesIt)
{
    {
        auto page = makePage();
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        page->cxTextEditEmailPort->setFocus();
        QTest::keyClick(page.get(), Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_EQ(page->cxButtonEditEmailHostName->text(), "smtp.sendgrid.example");
        EXPECT_EQ(page->cxTextEditEmailPort->text(), "587");
        EXPECT_EQ(page->cxComboBoxEmailUseTLS->currentText(), "Explicit TLS");
    }
    const TDMEmailSettings stored;
    EXPECT_EQ(stored.IdSMTPSettings.Host, "smtp.sendgrid.example");
    EXPECT_EQ(stored.IdSMTPSettings.Username, "apikey");
}

// click() does nothing on a disabled button, so the page must have enabled Undo for a text put in
// by setText. That call emits textChanged but not textEdited; a page that listened for textEdited
// alone would leave the typo standing.
TEST_F(FrameSettingsEmailTest, UndoShowsWhatWasSavedNotWhatWasTyped)
{
    editSettings([](TDMEmailSettings &s) { s.IdSMTPSettings.Host = "mail.north.example"; });
    auto page = makePage();
    page->cxButtonEditEmailHostName->setText("typo.example");
    page->cxButtonEmailUndo->click();
    EXPECT_EQ(page->cxButtonEditEmailHostName->text(), "mail.north.example");
}

// Undo has something to do only while the page shows a value the settings do not hold: greyed as
// the page opens, live from the first key or click that changes a value, greyed again once the
// value is put back by hand, by Undo, by a preset or by a save.
TEST_F(FrameSettingsEmailTest, UndoIsLiveOnlyWhileThePageDiffersFromTheSettings)
{
    editSettings([](TDMEmailSettings &s) {
        s.IdSMTPSettings.Host = "mail.north.example";
        s.IdSMTPSettings.Port = 25;
        s.IdMessageSettings.FromAddress = "scale@north.example";
    });
    auto page = makePage();
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    QApplication::setActiveWindow(page.get());
    QPushButton *undo = page->cxButtonEmailUndo;
    EXPECT_FALSE(undo->isEnabled()) << "nothing changed as the page opens";

    // The keys go in at the cursor, which setText leaves at the end: 0 typed into port 25 gives
    // 250.
    auto typeInto = [](QWidget *box, const QString &keys) {
        box->setFocus();
        QTest::keyClicks(box, keys);
    };
    // A box is ticked by a click on its square.
    auto tick = [](QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); };
    // Down on the last entry would change nothing, so there the key is Up.
    auto pickWithKeys = [](QComboBox *list) {
        list->setFocus();
        QTest::keyClick(list, list->currentIndex() + 1 < list->count() ? Qt::Key_Down : Qt::Key_Up);
    };
    // make does one edit as a user would, and shown reads the same box as text, so that one loop
    // can compare boxes of different kinds.
    const struct {
        const char *edit;
        std::function<void()> make;
        std::function<QString()> shown;
    } edits[] = {
        {"host typed", [&] { typeInto(page->cxButtonEditEmailHostName, "x"); }, [&] { return page->cxButtonEditEmailHostName->text(); }},
        {"port typed", [&] { typeInto(page->cxTextEditEmailPort, "0"); }, [&] { return page->cxTextEditEmailPort->text(); }},
        {"user typed", [&] { typeInto(page->cxButtonEditEmailUserName, "u"); }, [&] { return page->cxButtonEditEmailUserName->text(); }},
        {"password typed", [&] { typeInto(page->cxButtonEditEmailPassword, "p"); }, [&] { return page->cxButtonEditEmailPassword->text(); }},
        {"from typed", [&] { typeInto(page->cxTextEditEmailFrom, "m"); }, [&] { return page->cxTextEditEmailFrom->text(); }},
        {"ticket salutation typed", [&] { typeInto(page->cxMemoSalutationTicket, "Hi"); },
         [&] { return page->cxMemoSalutationTicket->toPlainText(); }},
        {"authorization picked", [&] { pickWithKeys(page->cxComboBoxEmailAuthType); }, [&] { return page->cxComboBoxEmailAuthType->currentText(); }},
        {"security picked", [&] { pickWithKeys(page->cxComboBoxEmailUseTLS); }, [&] { return page->cxComboBoxEmailUseTLS->currentText(); }},
        {"Enabled clicked", [&] { tick(page->dxLayoutCheckBoxEmailEnabled); },
         [&] { return QString::number(page->dxLayoutCheckBoxEmailEnabled->isChecked()); }},
        {"email client clicked", [&] { tick(page->dxLayoutCheckBoxUseEmailClient); },
         [&] { return QString::number(page->dxLayoutCheckBoxUseEmailClient->isChecked()); }},
    };
    // A round starts from the stored values because the Undo of the round before put them back.
    // Picking a security can change two boxes, as index 1 also turns port 25 into 465, and Undo
    // must restore both before it is greyed.
    for (const auto &e : edits) {
        SCOPED_TRACE(e.edit);
        const QString before = e.shown();
        e.make();
        // If the key or click missed its box, the test stops here and Undo is not blamed for it.
        ASSERT_NE(e.shown(), before) << "the edit changed nothing";
        EXPECT_TRUE(undo->isEnabled()) << "a changed value to undo";
        if (&e == &edits[0])
            KeepWindowPictures(page.get(), QStringLiteral("email-undo-live"));
        QTest::mouseClick(undo, Qt::LeftButton);
        EXPECT_EQ(e.shown(), before) << "Undo shows the stored value again";
        EXPECT_FALSE(undo->isEnabled()) << "nothing left to undo";
    }

    // A key typed and taken back leaves nothing to undo.
    typeInto(page->cxButtonEditEmailHostName, "x");
    EXPECT_TRUE(undo->isEnabled());
    // Backspace restores the stored text without Undo, so the button must follow a comparison of
    // values, not a mere note that something was typed.
    QTest::keyClick(page->cxButtonEditEmailHostName, Qt::Key_Backspace);
    EXPECT_FALSE(undo->isEnabled()) << "the host is as stored again";

    // A preset shows the settings it sets: nothing to undo.
    typeInto(page->cxTextEditEmailFrom, "m");
    QTest::keyClick(page.get(), Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(page->cxButtonEditEmailHostName->text(), "smtp.sendgrid.example");
    EXPECT_FALSE(undo->isEnabled()) << "after the preset";

    // What is saved is what Undo shows.
    typeInto(page->cxButtonEditEmailUserName, "2");
    EXPECT_TRUE(undo->isEnabled());
    // The page is still open when the settings are read, so this action and not leaving the page
    // stored apikey2, the preset's apikey with the typed 2 at its end.
    page->ActionEmailSaveServerSettings->trigger();
    EXPECT_FALSE(undo->isEnabled()) << "saved";
    EXPECT_EQ(TDMEmailSettings().IdSMTPSettings.Username, "apikey2");
}

TEST_F(FrameSettingsEmailTest, SwitchingSmtpOffDisablesTheTestMailAndIsSaved)
{
    editSettings([](TDMEmailSettings &s) {
        s.IdSMTPSettings.Host = "mail.north.example";
        s.IdSMTPSettings.Tag = 1;
    });
    {
        auto page = makePage();
        EXPECT_TRUE(page->cxButtonEmailSend->isEnabled());
        page->dxLayoutCheckBoxEmailEnabled->click();
        EXPECT_FALSE(page->cxButtonEmailSend->isEnabled());
        page->dxLayoutCheckBoxUseEmailClient->click();
        EXPECT_FALSE(page->SMTPServerGroup->isEnabled());
        EXPECT_FALSE(page->cxButtonEditEmailHostName->text().isEmpty()) << "the server values stay";
        // The page is left with a port that is no number; the settings then hold 25.
        page->cxTextEditEmailPort->setText("not a port");
    }
    const TDMEmailSettings stored;
    EXPECT_EQ(stored.IdSMTPSettings.Tag, 0);
    EXPECT_EQ(stored.IdSMTPSettings.Port, 25);
    EXPECT_TRUE(stored.InternetSendMail1->isEnabled());
    // The mail client counts as a way to send by itself, so e-mail is enabled although Tag is 0.
    EXPECT_TRUE(stored.IsEmailEnabled()) << "the mail client alone";
}

// The tool tip names what the next press brings: Password Hidden while the text is readable,
// Password Visible while it is masked.
TEST_F(FrameSettingsEmailTest, ThePasswordButtonTogglesAndTheReplyToLinkOpensItsPage)
{
    auto page = makePage();
    QLineEdit *password = page->cxButtonEditEmailPassword;
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    page->PasswordShowHide->trigger();
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(page->PasswordShowHide->toolTip(), "Password Hidden");
    page->PasswordShowHide->trigger();
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(page->PasswordShowHide->toolTip(), "Password Visible");

    EXPECT_EQ(page->FromReplyToGroup->currentIndex(), 0);
    page->dxFormattedLabel3PropertiesHyperlinkClick("Reply-to");
    EXPECT_EQ(page->FromReplyToGroup->currentIndex(), 1);
}

TEST_F(FrameSettingsEmailTest, TheTestMailGoesToTheSenderThroughTheComposeDialog)
{
    // Declared before the page, so it is destroyed after it and can answer for as long as the page
    // exists.
    const SmtpSink sink;
    auto page = makePage();
    page->cxButtonEditEmailHostName->setText("127.0.0.1");
    page->cxTextEditEmailPort->setText(QString::number(sink.port()));
    page->cxComboBoxEmailUseTLS->setCurrentIndex(0);
    page->cxComboBoxEmailAuthType->setCurrentIndex(0);
    page->cxTextEditEmailFrom->setText("scale@north.example");
    // A new computer without a default server: sending is off until the user ticks it.
    ASSERT_FALSE(page->dxLayoutCheckBoxEmailEnabled->isChecked());
    page->dxLayoutCheckBoxEmailEnabled->click();
    // It has to exist before the click, because the dialog opens and is answered within click();
    // the sink is checked as soon as that returns.
    ComposeAnswer send(true, [](TFormSendEmail &dialog) {
        EXPECT_EQ(dialog.cxTextEditSubject->text(), "Test email from 127.0.0.1");
        EXPECT_EQ(dialog.cxMRUEditTo->currentText(), "scale@north.example");
        EXPECT_EQ(dialog.cxMemoMessage->toPlainText(), "Hello, world.");
    });
    page->cxButtonEmailSend->click();
    EXPECT_EQ(send.shown, 1);
    ASSERT_EQ(sink.messages().size(), 1) << answerer->texts().join('\n').toStdString();
    EXPECT_TRUE(sink.commandLines().contains("RCPT TO:<scale@north.example>"));
    ASSERT_EQ(answerer->texts().size(), 1);
    EXPECT_EQ(answerer->texts().front(), "Your email has been sent to:\n\nscale@north.example");
}

} // namespace
