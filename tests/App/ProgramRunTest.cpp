#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/mount.h>

#include "AppFixture.h"
#include "Database/DMDatabase.h"
#include "Database/DMFireDACDrivers.h"
#include "Platform/Sys/Files/IniFile.h"
#include "Platform/Sys/Program/InstanceMarker.h"
#include "Platform/Ui/Core/Component.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "support/Display/PrivateXServer.h"
#include "support/Fakes/SmallDisk.h"
#include "support/Fakes/UnreachableServer.h"

namespace {

// The built program run as a user runs it, in the test's private home (and so with the test's
// data folder), closed by the termination signal that a log-out or a shutdown sends.
class ProgramRunTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Each test starts from a computer that has never run the program.
        const QString dataFolder = TDMFolderUtils().GetDataFolder();
        for (const char *file : {"/app-settings.sqlite", "/Vendrel.sqlite"})
            QFile::remove(dataFolder + QLatin1String(file));
        QDir(TDMFolderUtils().GetLogFolder()).removeRecursively();
    }

    void TearDown() override
    {
        for (const auto &process : processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
        AppFixture::TearDown();
    }

    // Headless, or on the X server of the display given.
    QProcess *start(const QStringList &arguments, const QString &display = {})
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", display.isEmpty() ? "offscreen" : "xcb");
        if (!display.isEmpty())
            environment.insert("DISPLAY", display);
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(VENDREL_PROGRAM_FILE, arguments);
        EXPECT_TRUE(process->waitForStarted(10000)) << process->errorString().toStdString();
        processes.push_back(std::move(process));
        return processes.back().get();
    }

    // A site whose database exists: the program's own first connect made it (and told of the
    // default measurement system, a question of the very first start only).
    void prepareDatabase()
    {
        DMFireDACDrivers = new TDMFireDACDrivers;
        {
            DialogAnswerer notice(Ui::mbOK);
            std::unique_ptr<TDMDatabase> module(Ui::Create<TDMDatabase>(nullptr, QStringLiteral("DataSource")));
            DMDatabase = module.get();
            module->ActionDatabaseConnectExecute();
            ASSERT_TRUE(module->IsConnected());
        }
        DMDatabase = nullptr;
        delete DMFireDACDrivers;
        DMFireDACDrivers = nullptr;
        FreeAppSettings();
    }

    // The rows of today's log text file as lists of values.
    static QList<QStringList> logRows()
    {
        QFile file(TDMFolderUtils().GetLogFolder() + "/" + QDate::currentDate().toString("yyyy-MM-dd") + ".csv");
        if (!file.open(QIODevice::ReadOnly))
            return {};
        static const QRegularExpression cell(R"re("((?:[^"]|"")*)"|([^,]*))re");
        QList<QStringList> rows;
        for (const QByteArray &line : file.readAll().split('\n').mid(1)) {
            const QString text = QString::fromUtf8(line).trimmed();
            if (text.isEmpty())
                continue;
            QStringList values;
            for (qsizetype at = 0; at <= text.size();) {
                const QRegularExpressionMatch match = cell.match(text, at, QRegularExpression::NormalMatch,
                                                                 QRegularExpression::AnchorAtOffsetMatchOption);
                values << (match.capturedStart(1) >= 0 ? match.captured(1).replace("\"\"", "\"") : match.captured(2));
                at = match.capturedEnd() + 1;
            }
            rows << values;
        }
        return rows;
    }

    // How many entries of category "Database", type "Connection" name the handler.
    static int connectionEntries(const QString &handler)
    {
        int count = 0;
        for (const QStringList &row : logRows())
            if (row.value(6) == "Database" && row.value(7) == "Connection" && row.value(8) == handler &&
                row.value(9) == "FormMain")
                ++count;
        return count;
    }

    static bool waitForConnectionEntries(const QString &handler, int count)
    {
        return QTest::qWaitFor([&] { return connectionEntries(handler) >= count; }, 60000);
    }

    static void endNormally(QProcess *process)
    {
        process->terminate();
        ASSERT_TRUE(process->waitForFinished(30000)) << "a termination signal ends the program";
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process->exitCode(), 0);
    }

    // xdotool's answer on the X server of the display.
    static QString xdotool(const QString &display, const QStringList &arguments)
    {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display);
        tool.setProcessEnvironment(environment);
        tool.start("xdotool", arguments);
        if (!tool.waitForFinished(10000))
            return {};
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }

    // Whether Getting Started comes within the time, the program's notices answered with
    // Return as the site does (the wizard waits for them).
    static bool gettingStartedComes(const QString &display, int ms)
    {
        return QTest::qWaitFor(
            [&] {
                const QString notice = xdotool(display, {"search", "--onlyvisible", "--name", "^Information"}).section('\n', 0, 0);
                if (!notice.isEmpty())
                    xdotool(display, {"windowactivate", "--sync", notice, "key", "--clearmodifiers", "Return"});
                return !xdotool(display, {"search", "--onlyvisible", "--name", "^Getting Started"}).isEmpty();
            },
            ms);
    }

    std::vector<std::unique_ptr<QProcess>> processes;
};

TEST_F(ProgramRunTest, ARunLeavesTheStateFilesOfItsNameAndLogsTheConnect)
{
    prepareDatabase();
    QProcess *program = start({"--settings-folder", settingsFolder, "--name", "north"});
    ASSERT_TRUE(waitForConnectionEntries("WMOnConnect()", 1)) << "no connect entry in the day log";
    endNormally(program);

    EXPECT_TRUE(QFile::exists(settingsFolder + "/FormMain_north_settings.ini"));
    EXPECT_TRUE(QFile::exists(settingsFolder + "/TFormMain.dxTileControl1_settings.ini"));
    EXPECT_FALSE(QFile::exists(settingsFolder + "/FormMain_settings.ini"));
    QStringList handlers;
    QString machine;
    for (const QStringList &row : logRows()) {
        handlers << row.value(8);
        machine = row.value(4);
    }
    EXPECT_EQ(handlers, (QStringList{"WMOnConnecting()", "WMOnConnect()", "WMOnDisconnecting()", "WMOnDisconnect()"}))
        << "closing logs out";
    EXPECT_EQ(machine, TDMDatabase::GetMachineID().left(8)) << "entries carry this computer's machine identifier";
}

TEST_F(ProgramRunTest, HomeDisabledWithoutAReachableDatabaseEndsAtOnceWithoutAQuestion)
{
    const RefusingLoopbackPort down;
    {
        TFDConnectionSettings dataSource(QStringLiteral("DataSource"));
        PointAtUnreachablePostgres(dataSource, down.port());
        dataSource.Save();
    }
    FreeAppSettings();

    QElapsedTimer clock;
    clock.start();
    QProcess *program = start({"--settings-folder", settingsFolder, "--home", "disabled"});
    ASSERT_TRUE(program->waitForFinished(30000)) << "still running: it waits for an answer or never ends";
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_EQ(connectionEntries("WMOnConnecting()"), 1);
    EXPECT_EQ(connectionEntries("WMOnConnect()"), 0);
}

// The log's folder turns read-only while the program runs (a log folder that cannot be written
// at the start is refused before anything starts): the writes it refuses neither stall the
// program nor keep it alive at its end.
TEST_F(ProgramRunTest, ALogThatCannotBeWrittenNeitherStallsTheProgramNorKeepsItAlive)
{
    prepareDatabase();
    SmallDisk disk;
    VENDREL_REQUIRE_SMALL_DISK(disk);

    QElapsedTimer clock;
    clock.start();
    QProcess *program = start({"--settings-folder", settingsFolder, "--log-folder", disk.path()});
    ASSERT_TRUE(QTest::qWaitFor([&disk] { return !QDir(disk.path()).isEmpty(QDir::Files); }, 20000)) << "the program logs its start";
    // The kernel refuses to make a disk read-only while a file on it is open for writing (EBUSY):
    // the program opens its log for each write, so the remount holds between two writes.
    int refusal = 0;
    const bool readOnly = QTest::qWaitFor(
        [&disk, &refusal] {
            if (::mount("tmpfs", QFile::encodeName(disk.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0)
                return true;
            refusal = errno;
            return false;
        },
        10000);
    ASSERT_TRUE(readOnly) << "the log's disk could not be made read-only: " << std::strerror(refusal);
    // Long enough for its connect and the message about the log folder.
    QTest::qWait(4000);
    ASSERT_EQ(program->state(), QProcess::Running);
    endNormally(program);
    EXPECT_LT(clock.elapsed(), 15000) << "the program waited for a lock nobody holds";
}

TEST_F(ProgramRunTest, ASettingsStoreThatCannotBeOpenedEndsTheProgramWithAFailure)
{
    const QString store = TDMFolderUtils().GetDataFolder() + "/app-settings.sqlite";
    ASSERT_TRUE(QDir().mkpath(store)) << "a folder in the store's place";
    QProcess *program = start({});
    // The error waits for an answer nobody gives; the service manager ends it.
    QTest::qWait(3000);
    ASSERT_EQ(program->state(), QProcess::Running);
    program->terminate();
    ASSERT_TRUE(program->waitForFinished(15000));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_NE(program->exitCode(), 0);
    QDir(store).removeRecursively();
}

TEST_F(ProgramRunTest, ASecondInstanceRunsBesideTheFirstAndOnlyTheFirstReleasesTheMarker)
{
    prepareDatabase();
    const QString marker = QStringLiteral("Vendrel3.2");
    QProcess *first = start({"--settings-folder", settingsFolder, "--name", "north"});
    ASSERT_TRUE(waitForConnectionEntries("WMOnConnect()", 1));
    QProcess *second = start({"--settings-folder", settingsFolder, "--name", "south"});
    ASSERT_TRUE(waitForConnectionEntries("WMOnConnect()", 2)) << "the second instance connects too";
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(second->state(), QProcess::Running);
    EXPECT_FALSE(Sys::InstanceMarker(marker).created()) << "the first instance holds the marker";

    endNormally(second);
    EXPECT_FALSE(Sys::InstanceMarker(marker).created()) << "the second instance must not release the first one's marker";
    EXPECT_TRUE(QFile::exists(settingsFolder + "/FormMain_south_settings.ini"));
    endNormally(first);
    EXPECT_TRUE(Sys::InstanceMarker(marker).created());
}

// A program killed (kill -9, the power lost) after its first start greeted the site: the next
// start does not greet it again, as one after a clean exit does not.
TEST_F(ProgramRunTest, AProgramKilledAfterItsFirstStartDoesNotShowGettingStartedAgain)
{
    const PrivateXServer x(PrivateXServer::WindowManager::Openbox);
    ASSERT_FALSE(x.display().isEmpty()) << x.errorText().toStdString();
    prepareDatabase();
    QProcess *first = start({"--settings-folder", settingsFolder}, x.display());
    ASSERT_TRUE(waitForConnectionEntries("WMOnConnect()", 1));
    QElapsedTimer greeting;
    greeting.start();
    ASSERT_TRUE(gettingStartedComes(x.display(), 60000)) << "the first start greets the site";
    const qint64 greetingMs = greeting.elapsed();
    first->kill();
    ASSERT_TRUE(first->waitForFinished(10000));
    EXPECT_TRUE(QFile::exists(settingsFolder + "/FormMain_settings.ini")) << "the first start is not stored";

    QProcess *second = start({"--settings-folder", settingsFolder}, x.display());
    ASSERT_TRUE(waitForConnectionEntries("WMOnConnect()", 2));
    // The greeting came within greetingMs of the connect at the first start: given ten times as
    // long (and 15 s at least), the second start shows none.
    EXPECT_FALSE(gettingStartedComes(x.display(), int(std::max<qint64>(15000, 10 * greetingMs)))) << "Getting Started came again";
    EXPECT_EQ(second->state(), QProcess::Running);
    endNormally(second);
}

// Where the main window's client area stands on the X server of the display, and the frame the
// window manager announces around it (left, top, right, bottom); empty while it shows none.
struct MainWindowOnScreen {
    QString id;
    QRect client;
    QMargins frame;
};

MainWindowOnScreen mainWindowOn(const QString &display, const std::function<QString(const QStringList &)> &xdotool)
{
    MainWindowOnScreen shown;
    shown.id = xdotool({"search", "--onlyvisible", "--name", "^Vendrel$"}).section('\n', 0, 0);
    if (shown.id.isEmpty())
        return {};
    const auto run = [&display](const QString &tool, const QStringList &arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display);
        process.setProcessEnvironment(environment);
        process.start(tool, arguments);
        process.waitForFinished(10000);
        return QString::fromUtf8(process.readAllStandardOutput());
    };
    // xwininfo's absolute place: xdotool's adds the frame's offset once more.
    static const QRegularExpression geometry(R"(Absolute upper-left X:\s+(-?\d+)\s+Absolute upper-left Y:\s+(-?\d+)[\s\S]*Width:\s+(\d+)\s+Height:\s+(\d+))");
    const QRegularExpressionMatch at = geometry.match(run("xwininfo", {"-id", shown.id}));
    if (!at.hasMatch())
        return {};
    shown.client = QRect(at.captured(1).toInt(), at.captured(2).toInt(), at.captured(3).toInt(), at.captured(4).toInt());
    static const QRegularExpression extents(R"(=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+))");
    if (const QRegularExpressionMatch frame = extents.match(run("xprop", {"-id", shown.id, "_NET_FRAME_EXTENTS"})); frame.hasMatch())
        shown.frame = QMargins(frame.captured(1).toInt(), frame.captured(3).toInt(), frame.captured(2).toInt(), frame.captured(4).toInt());
    return shown;
}

// A site moves its main window (not maximised) to the screen's top left corner, frame against
// both edges, and the program is killed some moments later, as a power cut ends it: the next
// start opens the window there, at the place the frame leaves the client area, not centred.
TEST_F(ProgramRunTest, AMainWindowMovedToTheScreensEdgeOpensThereAfterTheProgramWasKilled)
{
    const PrivateXServer x(PrivateXServer::WindowManager::Openbox);
    ASSERT_FALSE(x.display().isEmpty()) << x.errorText().toStdString();
    prepareDatabase();
    // The computer has run the program before: its main window was left normal.
    const QString stateFile = settingsFolder + "/FormMain_settings.ini";
    {
        Sys::IniFile state;
        for (const auto &[key, value] : {std::pair{"Left", "60"}, {"Top", "80"}, {"Width", "800"}, {"Height", "500"}, {"WindowState", "Normal"}})
            state.setValue("FormMain", key, value);
        ASSERT_TRUE(state.save(stateFile));
    }
    const auto on = [&](const QStringList &arguments) { return xdotool(x.display(), arguments); };
    QProcess *first = start({"--settings-folder", settingsFolder}, x.display());
    ASSERT_TRUE(waitForConnectionEntries("WMOnConnect()", 1));
    MainWindowOnScreen shown;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (shown = mainWindowOn(x.display(), on)).client.topLeft() == QPoint(60, 80) && !shown.frame.isNull(); }, 30000))
        << "the main window did not open at its place, at " << shown.client.x() << "," << shown.client.y();
    // The client area moved to where the frame stands against both edges.
    const QPoint againstTheEdges(shown.frame.left(), shown.frame.top());
    on({"windowmove", shown.id, QString::number(againstTheEdges.x()), QString::number(againstTheEdges.y())});
    ASSERT_TRUE(QTest::qWaitFor([&] { return (shown = mainWindowOn(x.display(), on)).client.topLeft() == againstTheEdges; }, 10000))
        << "not moved to the corner, at " << shown.client.x() << "," << shown.client.y();
    const auto stored = [&] {
        const Sys::IniFile state = Sys::IniFile::load(stateFile);
        return QPoint(state.value("FormMain", "Left").toInt(), state.value("FormMain", "Top").toInt());
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return stored() == againstTheEdges; }, 15000))
        << "the place is not stored while the program runs: " << stored().x() << "," << stored().y();
    first->kill();
    ASSERT_TRUE(first->waitForFinished(10000));

    QProcess *second = start({"--settings-folder", settingsFolder}, x.display());
    ASSERT_TRUE(waitForConnectionEntries("WMOnConnect()", 2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return (shown = mainWindowOn(x.display(), on)).client.topLeft() == againstTheEdges; }, 30000))
        << "after the kill the main window opens at " << shown.client.x() << "," << shown.client.y();
    // Not moved there after it opened elsewhere and then put back: it stays.
    QTest::qWait(1500);
    EXPECT_EQ(mainWindowOn(x.display(), on).client.topLeft(), againstTheEdges);
    endNormally(second);
}

// On X11, Qt takes "-name" for the window class; the program must still get it as its own switch.
TEST_F(ProgramRunTest, EverySpellingOfTheNameSwitchNamesTheStateFileOnX11)
{
    const PrivateXServer x;
    ASSERT_FALSE(x.display().isEmpty()) << x.errorText().toStdString();
    prepareDatabase();
    const struct {
        QStringList arguments;
        QString name;
    } cases[] = {
        {{"--name", "north"}, "north"},
        {{"-name", "east"}, "east"},
        {{"--name:south"}, "south"},
        {{"-NAME:west"}, "west"},
    };
    int runs = 0;
    for (const auto &c : cases) {
        QProcess *program = start(QStringList{"--settings-folder", settingsFolder} + c.arguments, x.display());
        ASSERT_TRUE(waitForConnectionEntries("WMOnConnect()", ++runs)) << c.arguments.join(' ').toStdString();
        endNormally(program);
        EXPECT_TRUE(QFile::exists(settingsFolder + "/FormMain_" + c.name + "_settings.ini")) << c.arguments.join(' ').toStdString();
    }
    EXPECT_FALSE(QFile::exists(settingsFolder + "/FormMain_settings.ini"));
}

} // namespace
