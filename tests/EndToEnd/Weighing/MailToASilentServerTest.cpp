// The office sends a test mail (Settings, Email, Send Email...) through a mail server that takes
// the connection and never says a word. The window goes on answering the whole time: the
// program's own window thread never stops running its events for a second, the progress window
// says what is waited for, and its Cancel ends the wait with a word of why nothing was sent; the
// mail stays in its Send Email dialog for another try.
#include <QDir>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

#include "EndToEnd/Harness/FirstStart.h"
#include "EndToEnd/Harness/OfficeComputer.h"
#include "EndToEnd/Harness/RoadHome.h"
#include "Mail/Data/DMEmailSettings.h"

namespace {

class MailToASilentServer : public testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(PrepareRoadHome(home, &shots)); }

    void shot(const QString &name)
    {
        QTest::qWait(300);
        EXPECT_TRUE(computer->display().screenshot(QDir(shots).filePath(QStringLiteral("silent-mail-%1.png").arg(name))));
    }

    QTemporaryDir home{QDir::tempPath() + QStringLiteral("/vendrel-silent-mail-XXXXXX")};
    QString shots;
    std::unique_ptr<OfficeComputer> computer;
};

TEST_F(MailToASilentServer, TheWindowAnswersWhileTheMailWaitsAndCancelEndsTheWait)
{
    QTcpServer silent; // the system takes the connection; nobody ever reads or writes on it
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    {
        TDMEmailSettings settings;
        settings.IdSMTPSettings.Host = QStringLiteral("127.0.0.1");
        settings.IdSMTPSettings.Port = silent.serverPort();
        settings.IdSMTPSettings.AuthType = 0;
        settings.IdSMTPSettings.Tag = 1;
        settings.IdMessageSettings.FromAddress = QStringLiteral("scale@north.example");
    }
    computer = std::make_unique<OfficeComputer>(QStringLiteral("office"), home.path());
    ASSERT_TRUE(computer->error().isEmpty()) << computer->error().toStdString();
    ASSERT_NO_FATAL_FAILURE(StartForTheFirstTime(*computer));
    ProbedScreen &screen = computer->screen();
    const QString main = MainWindowTitle();

    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxTileControl1ItemSettings"), main), 30000)) << screen.why().toStdString();
    const Look emailPage = Look::named(QStringLiteral("dxNavBar1GroupGeneral_dxNavBar1ItemEmailServer"), main);
    if (!screen.waitFor(emailPage, 5000)) {
        ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxNavBar1GroupGeneralHeader"), main))) << screen.why().toStdString();
    }
    ASSERT_TRUE(screen.click(emailPage)) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonEmailSend"), main), 15000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonOK"), QStringLiteral("^Send Email$")), 15000)) << screen.why().toStdString();

    // The send waits on the silent server: the progress window says so, and the program's window
    // thread keeps running its events (the program's own measure, whatever the machine's load).
    const QString progress = QStringLiteral("^Sending Email$");
    ASSERT_TRUE(screen.waitForWindow(progress, 15000)) << screen.shownWindows().toStdString();
    ASSERT_TRUE(screen.probe().longestStallMs().has_value()) << screen.probe().lastError().toStdString();
    for (int look = 0; look < 8; ++look) {
        ASSERT_TRUE(screen.waitFor(Look::containing(QStringLiteral("Sending your email through 127.0.0.1"), progress), 5000))
            << "the progress window went; " << screen.shownWindows().toStdString();
        // Clicks on the window are taken, not lost: the progress window stays in front of it.
        if (const std::optional<ShownThing> text = screen.waitFor(Look::containing(QStringLiteral("Sending your email"), progress), 2000))
            screen.click(*text);
        QTest::qWait(400);
    }
    shot(QStringLiteral("waiting"));
    const std::optional<qint64> waiting = screen.probe().longestStallMs();
    ASSERT_TRUE(waiting.has_value());
    EXPECT_LT(*waiting, 1000) << "the window did not answer for " << *waiting << " ms while the mail waited";
    std::cout << "[ FIGURE   ] the window's longest wait while the mail waited: " << *waiting << " ms" << std::endl;

    ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("Cancel"), progress).ofClass(QStringLiteral("QPushButton")))) << screen.why().toStdString();
    // The user's own cancel is told as information, not as an error.
    const std::optional<QString> told = screen.answerBox(QStringLiteral("^Information$"), QStringLiteral("OK"), 20000);
    ASSERT_TRUE(told) << "Cancel ended nothing, or was told as a fault; " << screen.shownWindows().toStdString();
    EXPECT_TRUE(told->contains(QStringLiteral("The sending was cancelled."))) << told->toStdString();
    EXPECT_TRUE(screen.waitUntilGone(progress, 10000));
    // The mail is still in its dialog, as it was, for another try.
    const QString sendEmail = QStringLiteral("^Send Email$");
    EXPECT_TRUE(screen.waitForWindow(sendEmail, 5000)) << "the typed mail went with the cancel; " << screen.shownWindows().toStdString();
    EXPECT_TRUE(screen.waitFor(Look::showing(QStringLiteral("Test email from 127.0.0.1"), sendEmail), 5000)) << screen.why().toStdString();
    shot(QStringLiteral("kept"));
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonCancel"), sendEmail))) << screen.why().toStdString();
    EXPECT_TRUE(screen.waitUntilGone(sendEmail, 10000));
    const std::optional<qint64> after = screen.probe().longestStallMs();
    ASSERT_TRUE(after.has_value());
    EXPECT_LT(*after, 1000) << "the window did not answer for " << *after << " ms";
    shot(QStringLiteral("cancelled"));
    computer->stop();
}

} // namespace
