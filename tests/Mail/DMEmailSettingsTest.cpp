/*
 * Checks how TDMEmailSettings fills in, stores and reads back the mail account. Values are mostly
 * set on one object and checked on a new one, so they have to pass through the settings file. An
 * object also stores its own changes when it is destroyed, which makes the scopes and the reset()
 * in these tests part of what they check. The default account and the presets come from a second
 * file, which set-up writes for every test.
 */
#include <QAction>
#include <QFile>

#include "MailFixture.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Sys/Files/IniFile.h"

namespace {

class DMEmailSettingsTest : public MailFixture {
protected:
    void SetUp() override
    {
        MailFixture::SetUp();
        Sys::IniFile presets;
        for (const char *name : {"Mailjet", "SendGrid", "SMTP2GO"}) {
            // The host and the sender are lowered as a whole, so Mailjet gives
            // smtp.mailjet.example. The user name and password keep the case, as in Mailjet-user.
            presets.setValue(name, "Host", QStringLiteral("smtp.%1.example").arg(name).toLower());
            presets.setValue(name, "Username", QStringLiteral("%1-user").arg(name));
            presets.setValue(name, "Password", QStringLiteral("%1-pass").arg(name));
            presets.setValue(name, "MailAgent", QStringLiteral("noreply@%1.example").arg(name).toLower());
        }
        // The default account is read from this file too, so a test cannot go on without it.
        ASSERT_TRUE(presets.save(TDMEmailSettings::PresetsFileName()));
    }
    // Empty when the file cannot be opened, so the absence of a text says something only beside a
    // check that the file has content.
    static QString fileText()
    {
        QFile file(TDMEmailSettings::SettingsFileName());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

TEST_F(DMEmailSettingsTest, AComputerWithoutTheFileGetsTheDefaultAccountInUse)
{
    // With a file already there the values below could be stored ones instead of the defaults.
    ASSERT_FALSE(QFile::exists(TDMEmailSettings::SettingsFileName()));
    {
        // The inner block ends the object's life before the file is looked for.
        TDMEmailSettings settings;
        EXPECT_EQ(settings.IdSMTPSettings.Host, "smtp.mailjet.example");
        EXPECT_EQ(settings.IdSMTPSettings.Port, 587);
        EXPECT_EQ(settings.IdSMTPSettings.UseTLS, 3);
        EXPECT_EQ(settings.IdSMTPSettings.Tag, 1);
        EXPECT_EQ(settings.IdMessageSettings.FromAddress, "noreply@mailjet.example");
        EXPECT_TRUE(settings.IsEmailEnabled());
        // The e-mail-via list of customer records.
        Data::MemTable &via = *settings.FDMemTableEmailVia;
        ASSERT_EQ(via.recordCount(), 3);
        // Read without moving first, so the list has to stand on its first row when the settings
        // are made.
        EXPECT_EQ(via.fieldByName("Description")->asString(), "To");
        via.last();
        EXPECT_EQ(via.fieldByName("ID")->value().toInt(), 2);
        EXPECT_EQ(via.fieldByName("Description")->asString(), "Bcc");
    }
    EXPECT_TRUE(QFile::exists(TDMEmailSettings::SettingsFileName()));
}

// The user switched SMTP off: an empty host brings the default account back, not SMTP.
TEST_F(DMEmailSettingsTest, AStoredEmptyHostGetsTheDefaultAccountButKeepsSmtpAsTheUserSetIt)
{
    // The tag must come back as stored both times. With 1 alone, a default account that also set
    // the tag would go unnoticed.
    for (const int tag : {0, 1}) {
        editSettings([&](TDMEmailSettings &s) {
            s.IdSMTPSettings.Host.clear();
            s.IdSMTPSettings.Tag = tag;
        });
        const TDMEmailSettings settings;
        EXPECT_EQ(settings.IdSMTPSettings.Host, "smtp.mailjet.example");
        EXPECT_EQ(settings.IdSMTPSettings.Tag, tag);
    }
}

TEST_F(DMEmailSettingsTest, ThePasswordIsNeverInTheFileInTheClear)
{
    // The characters # and ; start a comment in many ini files, so a value cut short there would
    // fail to come back whole.
    editSettings([](TDMEmailSettings &s) { s.IdSMTPSettings.Password = "Gate#7;pw"; });
    EXPECT_FALSE(fileText().contains("Gate#7;pw")) << fileText().toStdString();
    // Also shows that the file was read at all, which the check for the missing clear text cannot.
    EXPECT_TRUE(fileText().contains("vdp1:"));
    EXPECT_EQ(TDMEmailSettings().IdSMTPSettings.Password, "Gate#7;pw");

    // An older file with the password in the clear is read as it is and written back protected.
    Sys::IniFile file = Sys::IniFile::load(TDMEmailSettings::SettingsFileName());
    // Written through IniFile, past TDMEmailSettings, so the value lands in the file without the
    // vdp1: mark.
    file.setValue("IdSMTPSettings", "Password", "old-clear");
    ASSERT_TRUE(file.save(TDMEmailSettings::SettingsFileName()));
    // The temporary object is gone at the end of this statement, so the next check reads the file
    // after it was written back.
    EXPECT_EQ(TDMEmailSettings().IdSMTPSettings.Password, "old-clear");
    EXPECT_FALSE(fileText().contains("old-clear"));
}

TEST_F(DMEmailSettingsTest, PresetsBringTheirAccountsAndNeverAPlainLogIn)
{
    // The action is a pointer to a member, so one table serves a new settings object in every
    // round.
    const struct {
        QAction *TDMEmailSettings::*action;
        QString host;
        quint16 port;
    } cases[] = {
        {&TDMEmailSettings::ActionEmailUseMailjet, "smtp.mailjet.example", 587},
        {&TDMEmailSettings::ActionEmailUseSendGrid, "smtp.sendgrid.example", 587},
        {&TDMEmailSettings::ActionEmailUseSMTP2Go, "smtp.smtp2go.example", 2525},
    };
    for (const auto &c : cases) {
        TDMEmailSettings settings;
        // The default account sets the tag to 1, so 0 is the value that shows whether a preset
        // touches it.
        settings.IdSMTPSettings.Tag = 0;
        (settings.*c.action)->trigger();
        EXPECT_EQ(settings.IdSMTPSettings.Host, c.host);
        EXPECT_EQ(settings.IdSMTPSettings.Port, c.port);
        EXPECT_EQ(settings.IdSMTPSettings.UseTLS, 3) << c.host.toStdString();
        EXPECT_EQ(settings.IdSMTPSettings.AuthType, 1);
        EXPECT_FALSE(settings.IdSMTPSettings.Username.isEmpty());
        EXPECT_EQ(settings.IdSMTPSettings.Tag, 0) << "a preset leaves the in-use mark alone";
    }
}

TEST_F(DMEmailSettingsTest, EmailIsEnabledBySmtpOrByTheMailClient)
{
    // Tag 1 or an enabled mail client is enough alone, and mail is off with neither. Tag 2 is
    // tried only with the client on, so this table does not settle what it means without one.
    const struct {
        int tag;
        bool client, enabled;
    } cases[] = {{0, false, false}, {1, false, true}, {0, true, true}, {2, true, true}};
    for (const auto &c : cases) {
        editSettings([&](TDMEmailSettings &s) {
            s.IdSMTPSettings.Tag = c.tag;
            // The choice of the mail client is kept as the enabled state of this action and has to
            // reach the file like the other values.
            s.InternetSendMail1->setEnabled(c.client);
        });
        EXPECT_EQ(TDMEmailSettings().IsEmailEnabled(), c.enabled) << c.tag << c.client;
    }
}

TEST_F(DMEmailSettingsTest, EveryValueComesBackFromTheFile)
{
    // The values differ from those of the default account, such as port 465 against 587 and UseTLS
    // 1 against 3, so a value that was not stored cannot pass as a default.
    editSettings([](TDMEmailSettings &s) {
        s.IdSMTPSettings.Host = "mail.north.example";
        s.IdSMTPSettings.Port = 465;
        s.IdSMTPSettings.UseTLS = 1;
        s.IdSMTPSettings.AuthType = 2;
        s.IdSMTPSettings.Username = "scale";
        s.IdMessageSettings.FromAddress = "scale@north.example";
        s.IdMessageSettings.ReplyTo = {"office@north.example", "yard@north.example"};
        // A comma, backslashes and an empty last line are what a list kept as text in a file could
        // split, change or drop.
        s.IdMessageTicketBody = {"Tickets, attached:", "C:\\Tickets", ""};
    });
    const TDMEmailSettings s;
    EXPECT_EQ(s.IdSMTPSettings.Host, "mail.north.example");
    EXPECT_EQ(s.IdSMTPSettings.Port, 465);
    EXPECT_EQ(s.IdSMTPSettings.UseTLS, 1);
    EXPECT_EQ(s.IdSMTPSettings.AuthType, 2);
    EXPECT_EQ(s.IdSMTPSettings.Username, "scale");
    EXPECT_EQ(s.IdMessageSettings.FromAddress, "scale@north.example");
    EXPECT_EQ(s.IdMessageSettings.ReplyTo, (QStringList{"office@north.example", "yard@north.example"}));
    EXPECT_EQ(s.IdMessageTicketBody, (QStringList{"Tickets, attached:", "C:\\Tickets", ""}));
    // UseTLS was set to 1, and the file holds it by this name instead of the number.
    EXPECT_TRUE(fileText().contains("utUseImplicitTLS")) << fileText().toStdString();
}

} // namespace

namespace {

// Two copies of the program on one settings folder: this one read the settings with mail off,
// then the other switched it on with its own server on its Email page. What this copy keeps
// open goes without undoing that, and stores only what it changed itself.
TEST_F(DMEmailSettingsTest, TwoCopiesOnOneSettingsFolderKeepEachOthersChanges)
{
    // mine may be empty and is tested before the call, since calling an empty std::function
    // throws. from is the sender expected at the end.
    struct Case {
        const char *what;
        std::function<void(TDMEmailSettings &)> mine;
        QString from;
    } cases[] = {
        {"this copy changed nothing", {}, "scale@north.example"},
        {"this copy changed the sender", [](TDMEmailSettings &s) { s.IdMessageSettings.FromAddress = "office@north.example"; }, "office@north.example"},
    };
    for (const Case &c : cases) {
        // Puts back the starting point for each case, because the round before left the other
        // copy's server in the file.
        editSettings([](TDMEmailSettings &s) {
            s.IdSMTPSettings.Host = "smtp.old.example";
            s.IdSMTPSettings.Tag = 0;
            s.IdMessageSettings.FromAddress = "scale@north.example";
        });
        // Held by pointer so that it can be ended at a chosen moment: after the other copy has
        // saved and before the file is read again.
        auto mine = std::make_unique<TDMEmailSettings>();
        ASSERT_FALSE(mine->IsEmailEnabled()) << c.what;
        {
            TDMEmailSettings other;
            other.IdSMTPSettings.Host = "mail.north.example";
            other.IdSMTPSettings.Tag = 1;
            other.Save();
        }
        // mine still has mail off in memory, so this answer has to come from the file.
        EXPECT_TRUE(TDMEmailSettings::IsStoredEmailEnabled()) << c.what << ": the file says so at once";
        if (c.mine)
            c.mine(*mine);
        // This copy still holds smtp.old.example and tag 0. Storing all its values here would
        // switch mail off again and bring the old server back, so only a value it changed, such as
        // the sender in the second case, may be written.
        mine.reset();
        const TDMEmailSettings read;
        EXPECT_TRUE(read.IsEmailEnabled()) << c.what;
        EXPECT_EQ(read.IdSMTPSettings.Host, "mail.north.example") << c.what;
        EXPECT_EQ(read.IdMessageSettings.FromAddress, c.from) << c.what;
    }
}

// Asking what the file says writes nothing: no file is made, and one there is left as it is.
TEST_F(DMEmailSettingsTest, AskingWhetherMailIsOnWritesNothing)
{
    ASSERT_FALSE(QFile::exists(TDMEmailSettings::SettingsFileName()));
    // With no file the answer is that of the default account, whose tag is 1, and it has to be
    // found without creating the file.
    EXPECT_TRUE(TDMEmailSettings::IsStoredEmailEnabled()) << "the default account";
    EXPECT_FALSE(QFile::exists(TDMEmailSettings::SettingsFileName()));
    Sys::IniFile stored;
    // The file gets this one key and no host. The stored 0 must count although the rest of the
    // account would come from the defaults.
    stored.setValue("IdSMTPSettings", "Tag", "0");
    ASSERT_TRUE(stored.save(TDMEmailSettings::SettingsFileName()));
    const QString before = fileText();
    EXPECT_FALSE(TDMEmailSettings::IsStoredEmailEnabled());
    // The whole text is compared, so even filling in the missing host would fail.
    EXPECT_EQ(fileText(), before);
}

} // namespace
