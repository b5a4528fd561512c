/*
 * Opens a PostgreSQL scratch database with stored, missing, cancelled and unreadable passwords,
 * and checks when the login dialog comes, how it looks and where the typed password goes. A
 * LoginAnswer has to exist before connect() is called, because the dialog is modal and connect()
 * returns only after it has been closed. Its timer finds the dialog, notes its state, types the
 * password and presses a button; the test reads the notes afterwards. What the module finds stored
 * is steered beforehand through editDataSource() or by removing the key file.
 */
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QUuid>
#include <functional>

#include "Database/Login/FrameLayoutDBLogin.h"
#include "DatabaseFixture.h"
#include "Platform/Data/Sql/ConnectionParams.h"
#include "Platform/Sys/Security/SecretProtection.h"

namespace {

// Fills in the login dialog when it opens: what the user types, and OK or Cancel.
class LoginAnswer {
public:
    LoginAnswer(QString password, bool ok) : m_password(std::move(password)), m_ok(ok)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *form = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // Another modal window, such as a message, may be up first; it is left alone and the
            // next tick looks again.
            if (!form || form->objectName() != "FormDatabaseLogin")
                return;
            // One object answers one dialog. A test that expects a second login needs a second
            // LoginAnswer.
            m_timer.stop();
            auto *frame = form->findChild<TFrameLayoutDBLogin *>();
            // The state is noted before the password is set below, or shownPassword would hold the
            // text typed here and not what the dialog offered.
            caption = form->windowTitle();
            shownUser = frame->cxMaskEditUserName->text();
            shownPassword = frame->cxButtonEditPassword->text();
            passwordEcho = frame->cxButtonEditPassword->echoMode();
            focusInPassword = form->focusWidget() == frame->cxButtonEditPassword;
            for (QWidget *button : {static_cast<QWidget *>(frame->cxButtonOk), static_cast<QWidget *>(frame->cxButtonCancel)}) {
                // The button's rectangle in the form's coordinates. A button 80 wide at x 350
                // would reach 430 and so stick out of a form 400 wide, which contains() reports as
                // false.
                const QRect placed(button->mapTo(form, QPoint(0, 0)), button->size());
                buttonsInside = buttonsInside && button->isVisible() && form->rect().contains(placed);
            }
            messagesBefore = messagesSoFar ? messagesSoFar() : 0;
            frame->cxButtonEditPassword->setText(m_password);
            (m_ok ? frame->cxButtonOk : frame->cxButtonCancel)->click();
            ++shown;
        });
        m_timer.start();
    }
    // Stays 0 if no login dialog came. The fields below then keep their defaults, and
    // buttonsInside starts as true, so they mean something only together with this count.
    int shown = 0;
    QString caption, shownUser, shownPassword;
    QLineEdit::EchoMode passwordEcho = QLineEdit::Normal;
    bool focusInPassword = false;
    bool buttonsInside = true;
    // How many message dialogs had been shown when the login dialog came.
    std::function<int()> messagesSoFar;
    int messagesBefore = 0;

private:
    QString m_password;
    bool m_ok;
    // The handler captures this object, so the timer is a member: it dies with the object and
    // cannot fire afterwards.
    QTimer m_timer;
};

class DMDatabaseLoginTest : public DatabaseFixture {
protected:
    // A login that owns the scratch database.
    QString loginRole(const QString &password)
    {
        // Roles belong to the server and not to one database, so a random part of 10 characters
        // keeps runs from meeting each other's roles.
        const QString role = "vdt_login_" + QUuid::createUuid().toString(QUuid::Id128).left(10);
        // The password is put between single quotes as it is, so callers pass one without a quote
        // in it.
        adminExec(ScratchDatabase::Engine::PostgreSQL, "CREATE ROLE " + role + " LOGIN PASSWORD '" + password + "'");
        adminExec(ScratchDatabase::Engine::PostgreSQL, "ALTER DATABASE " + scratch->name() + " OWNER TO " + role);
        // ALTER SCHEMA works on the database it is connected to, so this needs a connection to the
        // scratch database itself.
        QSqlDatabase own = scratchConnection("grants");
        QSqlQuery(own).exec("ALTER SCHEMA public OWNER TO " + role);
        own.close();
        // Qt wants no handle left on a connection when it is removed, so this one is replaced by
        // an empty handle first.
        own = QSqlDatabase();
        QSqlDatabase::removeDatabase("grants");
        return role;
    }

    // Every file under the private home that holds the text.
    static QStringList filesHolding(const QString &text)
    {
        QStringList files;
        // Looks for the plain UTF-8 bytes, in hidden files and subfolders too. An encrypted copy
        // of the text is not a hit.
        QDirIterator it(TestEnvironment::privateHome(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8()))
                files << file.fileName();
        }
        return files;
    }
};

TEST_F(DMDatabaseLoginTest, AStoredLoginOpensWithoutTheDialog)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
    // Would type a wrong password if the dialog came, so a needless dialog shows in the count and
    // in a failed login.
    LoginAnswer login("unused", true);
    EXPECT_TRUE(connect()->IsConnected());
    EXPECT_EQ(login.shown, 0);
}

TEST_F(DMDatabaseLoginTest, TheTypedPasswordOpensTheConnectionAndIsStoredNowhere)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
    // A login of its own, so that its password is a text found nowhere else.
    const QString typed = "Typed#Secret-4711";
    const QString role = loginRole(typed);
    editDataSource([&](TFDConnectionSettings &s) {
        s.User_Name = role;
        // With the user kept and the password gone, the dialog has a name to show and one thing to
        // ask for.
        s.Password.clear();
    });
    LoginAnswer login(typed, true);
    TDMDatabase *db = connect();
    EXPECT_EQ(login.shown, 1);
    ASSERT_TRUE(db->IsConnected()) << alertTexts().join('\n').toStdString();
    EXPECT_EQ(login.caption, "Database Login");
    EXPECT_EQ(login.shownUser, role);
    EXPECT_EQ(login.shownPassword, "");
    EXPECT_EQ(login.passwordEcho, QLineEdit::Password);
    EXPECT_TRUE(login.focusInPassword) << "a known user name puts the cursor into the password";
    EXPECT_TRUE(login.buttonsInside) << "OK and Cancel are whole inside the dialog";

    // Module and settings are freed before the search, so that whatever they write on the way out
    // is already on disk when the files are read.
    module.reset();
    FreeAppSettings();
    TFDConnectionSettings stored(QStringLiteral("DataSource"));
    EXPECT_EQ(stored.Password, "") << "the data source keeps its stored password";
    EXPECT_TRUE(filesHolding(typed).isEmpty()) << filesHolding(typed).join(", ").toStdString();
    // PostgreSQL does not drop a role that still owns a database, so the scratch database goes
    // before the role.
    scratch.reset();
    adminExec(ScratchDatabase::Engine::PostgreSQL, "DROP ROLE " + role);
}

TEST_F(DMDatabaseLoginTest, CancelledLoginTriesTheStoredValuesAndFailsVisibly)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
    editDataSource([](TFDConnectionSettings &s) { s.Password.clear(); });
    // The text is typed and then cancelled, so it must not be used: the open goes on with the
    // empty stored password and fails.
    LoginAnswer login("typed but cancelled", false);
    MessageRecorder window;
    makeModule()->AddConnectionWindow(&window);
    connect();
    processPostedEvents();
    EXPECT_EQ(login.shown, 1);
    EXPECT_FALSE(module->IsConnected());
    ASSERT_FALSE(alertTexts().isEmpty());
    EXPECT_TRUE(alertTexts().last().startsWith("Error: ")) << alertTexts().last().toStdString();
    // A failed open ends after WM_DB_CONNECTING; windows get neither a connect nor a disconnect
    // message for it.
    EXPECT_EQ(window.received, QList<quint32>{WM_DB_CONNECTING});
    EXPECT_TRUE(module->ActionDatabaseConnect->isEnabled());
    EXPECT_TRUE(module->GetConnection()->connectionDefName().isEmpty()) << "the failed open leaves no definition";
    EXPECT_FALSE(Data::ConnectionDefs::contains(module->ConnectionDefName));
    // The next open asks again.
    LoginAnswer again(TestEnvironment::postgres()->password, true);
    // The first LoginAnswer has stopped its timer, so the new one takes this dialog.
    connect();
    EXPECT_EQ(again.shown, 1);
    EXPECT_TRUE(module->IsConnected());
}

// A password stored with a key this computer no longer has cannot be read: the user is told so
// before the login dialog asks for it.
TEST_F(DMDatabaseLoginTest, AStoredPasswordTheKeyCannotDecryptIsExplainedBeforeTheLoginDialog)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
    // Lets go of the settings in memory before the key file is removed, so that connect() has to
    // read them anew without the key.
    FreeAppSettings();
    ASSERT_TRUE(QFile::remove(Sys::SecretKeyFilePath()));
    LoginAnswer login(TestEnvironment::postgres()->password, true);
    // Called while the login dialog is open, so messagesBefore counts just the messages that came
    // ahead of it.
    login.messagesSoFar = [this] { return int(answerer->texts().size()); };
    TDMDatabase *db = connect();
    EXPECT_EQ(login.shown, 1);
    EXPECT_TRUE(db->IsConnected()) << alertTexts().join('\n').toStdString();
    ASSERT_FALSE(answerer->texts().isEmpty());
    EXPECT_TRUE(answerer->texts().front().startsWith(
        "The stored password of data source \"DataSource\" could not be decrypted; enter it again."))
        << answerer->texts().front().toStdString();
    EXPECT_EQ(login.messagesBefore, 1) << "the explanation comes before the dialog";
}

} // namespace
