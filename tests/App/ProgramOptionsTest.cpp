/*
 * Starts the built program and its companion tools as child processes and judges from outside how
 * they read their command line: by exit status, by the two output streams and by the files left on
 * disk. Each test makes a temporary home, points the child's folders and working folder at it,
 * waits for the child to end or for a file to appear, and then looks through that home. Refused
 * arguments must give status 2, one line on stderr and nothing new in the home; accepted folder
 * switches must put the files where they say. The cases are tables of rows, and where a row
 * depends on the temporary home it carries functions that the test calls once the path is known.
 * VENDREL_PROGRAM_FILE and VENDREL_TOOL_FILES are string macros that the build has to supply.
 */
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The built program started as a site's shortcut starts it: a home of its own, no display
// needed (the platform that draws nowhere), the working folder inside the home.
class ProgramProcess {
public:
    // The home must exist before start(), since the child is started inside it. It must also
    // outlive the child: the tests declare the QTemporaryDir before this object, so the destructor
    // here stops the child first and the folder is removed afterwards.
    explicit ProgramProcess(const QString &home)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child begins with a copy of the test run's own environment, so what would tie it to
        // that session is taken out before anything is set.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "VENDREL_UI_PROBE"})
            environment.remove(QString::fromLatin1(name));
        // insert() replaces an inherited value, so a platform chosen for the test run itself does
        // not reach the child.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), home);
        // Setting HOME alone would not do: where the XDG variables are set, Qt's standard paths
        // follow them and not HOME. An inherited one would lead files out of the home, where
        // everythingBelow() could not find them and a check for "nothing made" would pass wrongly.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        m_process.setProcessEnvironment(environment);
        // A relative path that the child makes lands below the home too, so a folder made by a
        // misread switch shows up in the checks.
        m_process.setWorkingDirectory(home);
    }
    // A failed ASSERT leaves the test at once, with the child perhaps still running. It is ended
    // here with kill(), which a process cannot ignore as it can terminate(), and the wait is
    // bounded so that a stuck child does not hold up the whole run.
    ~ProgramProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    void start(const QStringList &arguments) { start(QStringLiteral(VENDREL_PROGRAM_FILE), arguments); }
    // Returns without waiting; the caller goes on with waitForFinished() or appears(). A file that
    // cannot be run leaves the process not running, so either of those gives false and the ASSERT
    // around it fails.
    void start(const QString &file, const QStringList &arguments) { m_process.start(file, arguments); }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
};

// Paths come back relative to the folder, so the temporary home's random name does not matter: a
// file at home/site/logs is listed as "site/logs". The order is whatever the file system gives, so
// an exact comparison suits only lists of no entry or one, as the tests here have. An empty or
// missing folder gives an empty list.
QStringList everythingBelow(const QString &folder)
{
    QStringList found;
    // AllEntries does not take in hidden names; without Hidden, a dot folder left in the home
    // would go unnoticed.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    return found;
}

// One row for two suites. ProgramRefuses uses the title only as a label, while ToolRefuses also
// looks the executable up by it, so there it must be the exact file name. The line is kept without
// its newline, which the tests add.
struct Refusal {
    const char *title;
    QStringList arguments;
    QString line; // what stderr says, after the program's name
};

// googletest finds this overload by the argument's type, so it has to stay in the type's own
// namespace. The rows of this suite are numbered, not named, so the printed title is what tells a
// failing row from the others.
void PrintTo(const Refusal &c, std::ostream *os)
{
    *os << c.title;
}

class ProgramRefuses : public testing::TestWithParam<Refusal> {};

TEST_P(ProgramRefuses, WithOneLineNamingTheOptionAndExitStatus2BeforeAnythingStarts)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ProgramProcess program(home.path());
    program.start(GetParam().arguments);
    // A refusal ends the process by itself, while a program that accepted the arguments would go
    // on running. Running out the 20 seconds is therefore the failure, and the destructor then
    // stops the child.
    ASSERT_TRUE(program.process().waitForFinished(20000)) << "the program started";
    // The exit code means something only after a normal exit, so a crash is told apart first.
    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process().exitCode(), 2);
    // The whole stream is compared, not searched: a second line or a stray warning on stderr fails
    // the row as well.
    EXPECT_EQ(QString::fromLocal8Bit(program.process().readAllStandardError()), QStringLiteral("vendrel: ") + GetParam().line + '\n');
    EXPECT_TRUE(program.process().readAllStandardOutput().isEmpty());
    EXPECT_EQ(everythingBelow(home.path()), QStringList{}) << "no data folder, no settings, no log";
}

// The rows also fix how a switch is quoted back. A missing value repeats it as typed
// ("--log-folder=" keeps its equals sign), while the other messages use the full double-dash name:
// "-v:1" is answered as '--version', and "-LOG-FOLDER" counts as '--log-folder'. Switch names are
// thus matched without regard to case, but the values of '--tile' are not: "Kiosk" is refused
// where "kiosk" is known. A word that begins with a dash is not taken as the value before it, so
// "-settings-folder --name north" lacks a value.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ProgramRefuses,
    testing::Values(
        Refusal{"unknown option", {"--bogus-option"}, "Unknown option 'bogus-option'."},
        Refusal{"unknown single-dash option", {"-bogus:x"}, "Unknown option 'bogus:x'."},
        Refusal{"unknown beside known", {"--name", "north", "--bogus"}, "Unknown option 'bogus'."},
        Refusal{"a name that only starts as an option", {"--tiles", "kiosk"}, "Unknown option 'tiles'."},
        Refusal{"missing value at the end", {"--log-folder"}, "Missing value after '--log-folder'."},
        Refusal{"missing value before a switch", {"-settings-folder", "--name", "north"}, "Missing value after '-settings-folder'."},
        Refusal{"a value for a bare switch", {"--bidirectional=yes"}, "Unexpected value after '--bidirectional'."},
        Refusal{"a stray word", {"--name", "north", "kiosk"}, "Unexpected argument 'kiosk'."},
        Refusal{"an empty value", {"--log-folder="}, "Missing value after '--log-folder='."},
        Refusal{"an empty single-dash value", {"-settings-folder:"}, "Missing value after '-settings-folder:'."},
        Refusal{"an empty word as the value", {"--settings-folder", ""}, "Missing value after '--settings-folder'."},
        Refusal{"an empty word after a single-dash switch", {"-log-folder", "", "--name", "north"}, "Missing value after '-log-folder'."},
        Refusal{"a tile there is none of", {"--tile", "nothing"}, "Unknown value 'nothing' for '--tile' (charts, fast-reports, kiosk, print-tickets)."},
        Refusal{"a tile in the single-dash form", {"-tile:Kiosk"}, "Unknown value 'Kiosk' for '--tile' (charts, fast-reports, kiosk, print-tickets)."},
        Refusal{"a home value but disabled", {"--home=enabled"}, "Unknown value 'enabled' for '--home' (disabled)."},
        Refusal{"a value for the version", {"-version:2"}, "Unexpected value after '--version'."},
        Refusal{"a value for the version's letter", {"-v:1"}, "Unexpected value after '--version'."},
        Refusal{"a value for the version in capitals", {"--VERSION=1"}, "Unexpected value after '--version'."},
        Refusal{"a value for help", {"--help=x"}, "Unexpected value after '--help'."},
        Refusal{"a value for help's letter", {"-h:1"}, "Unexpected value after '--help'."},
        Refusal{"a value for the question mark", {"-?=1"}, "Unexpected value after '--help'."},
        Refusal{"a letter that only starts a word", {"-verbose"}, "Unknown option 'verbose'."},
        Refusal{"a name given twice", {"--name", "north", "-name:south"},
                "Option '--name' is given twice with different values ('north' and 'south')."},
        Refusal{"a folder given twice in two spellings", {"--log-folder=/tmp/a", "-LOG-FOLDER", "/tmp/b"},
                "Option '--log-folder' is given twice with different values ('/tmp/a' and '/tmp/b')."},
        Refusal{"a tile given twice", {"--tile", "kiosk", "--name", "north", "--tile=charts"},
                "Option '--tile' is given twice with different values ('kiosk' and 'charts')."}));

// The macro holds the paths of the tools in one string, parted by '|'. With
// "/b/vendrel-io-sim|/b/vendrel-grid-view", the name "vendrel-grid-view" gives the second path.
// The file name must match in full; when none does, the result is empty and the caller has to
// check for it.
QString toolFile(const QString &name)
{
    for (const QString &file : QStringLiteral(VENDREL_TOOL_FILES).split(QLatin1Char('|')))
        if (QFileInfo(file).fileName() == name)
            return file;
    return {};
}

// Rows name the tool in the title.
class ToolRefuses : public testing::TestWithParam<Refusal> {};

// Each tool checks its arguments as the program does.
TEST_P(ToolRefuses, AnEmptyOrMissingValueInOneLineNamingTheOptionWithStatus2AndStartsNothing)
{
    const QString tool = toolFile(QString::fromLatin1(GetParam().title));
    // Stops here when the build's list lacks the tool, so that the row fails with the tool's name
    // and not with a process that never started.
    ASSERT_FALSE(tool.isEmpty()) << GetParam().title;
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ProgramProcess program(home.path());
    program.start(tool, GetParam().arguments);
    QProcess &process = program.process();
    ASSERT_TRUE(process.waitForFinished(20000)) << "the tool went on running";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 2);
    // The line must open with the tool's own name, which is the same string that found its file.
    EXPECT_EQ(QString::fromLocal8Bit(process.readAllStandardError()),
              QString::fromLatin1(GetParam().title) + QStringLiteral(": ") + GetParam().line + QLatin1Char('\n'));
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
    EXPECT_EQ(everythingBelow(home.path()), QStringList{}) << "nothing made";
}

// The tools run in an empty home, so "a.fr3" and "tickets.sqlite" do not exist there. The rows
// with "a.fr3" still expect the complaint about the switch, so arguments have to be checked before
// input files are opened. The number rows try each way a value can miss: above the range (99999
// for a port that ends at 65535), below it (0 for '--fps', which starts at 1), with something
// after the digits ("80x"), or with no digits at all ("ten").
INSTANTIATE_TEST_SUITE_P(
    Tools, ToolRefuses,
    testing::Values(
        Refusal{"vendrel-indicator-sim", {"--tcp-listen="}, "Missing value after '--tcp-listen='."},
        Refusal{"vendrel-indicator-sim", {"--pty", "--link"}, "Missing value after '--link'."},
        Refusal{"vendrel-scale-probe", {"-settings:"}, "Missing value after '-settings:'."},
        Refusal{"vendrel-scale-probe", {"--port", "--count", "3"}, "Missing value after '--port'."},
        Refusal{"vendrel-render-layout", {"a.fr3", "b.json", "c.pdf", "--title="}, "Missing value after '--title='."},
        Refusal{"vendrel-render-layout", {"a.fr3", "b.json", "c.pdf", "--show"}, "Missing value after '--show'."},
        Refusal{"vendrel-render-layout", {"a.fr3", "b.json", "c.pdf", "--bogus", "x"}, "Unknown option 'bogus'."},
        Refusal{"vendrel-grid-view", {"--export="}, "Missing value after '--export='."},
        Refusal{"vendrel-grid-view", {"--file"}, "Missing value after '--file'."},
        Refusal{"vendrel-grid-view", {"--file", "tickets.sqlite"}, "No file 'tickets.sqlite'."},
        Refusal{"vendrel-grid-view", {"--setup=grain"}, "Unknown value 'grain' for '--setup' (ticket, container, totals)."},
        Refusal{"vendrel-show-window", {"split-weigh", "-shot:"}, "Missing value after '-shot:'."},
        Refusal{"vendrel-show-window", {"--settings-folder", "--shot", "x.png"}, "Missing value after '--settings-folder'."},
        Refusal{"vendrel-show-window", {"split-weigh", "--bogus"}, "Unknown option 'bogus'."},
        // Its windows keep their files in the folder the switch names, as the program's do.
        Refusal{"vendrel-show-window", {"split-weigh", "--settings-folder", "/sys/vendrel-site"}, "The folder '/sys/vendrel-site' for '--settings-folder' cannot be made."},
        Refusal{"vendrel-io-sim", {"-port:"}, "Missing value after '-port:'."},
        Refusal{"vendrel-io-sim", {"--host"}, "Missing value after '--host'."},
        Refusal{"vendrel-io-sim", {"--port=1502", "-port:1503"}, "Option '--port' is given twice with different values ('1502' and '1503')."},
        Refusal{"vendrel-camera-sim", {"--http-listen="}, "Missing value after '--http-listen='."},
        Refusal{"vendrel-camera-sim", {"--rtsp-listen", "--frames", "2"}, "Missing value after '--rtsp-listen'."},
        Refusal{"vendrel-map-tile-server", {"--port="}, "Missing value after '--port='."},
        Refusal{"vendrel-map-tile-server", {"-port"}, "Missing value after '-port'."},
        // A number mistyped would be read as 0: a port any, a count without end.
        Refusal{"vendrel-indicator-sim", {"--tcp-listen", "127.0.0.1:5001"}, "Value '127.0.0.1:5001' for '--tcp-listen' is not a whole number from 0 to 65535."},
        Refusal{"vendrel-indicator-sim", {"--pty", "--count=ten"}, "Value 'ten' for '--count' is not a whole number from 0 to 2147483647."},
        Refusal{"vendrel-camera-sim", {"-http-listen:abc"}, "Value 'abc' for '--http-listen' is not a whole number from 0 to 65535."},
        Refusal{"vendrel-camera-sim", {"--http-listen", "0", "--fps=0"}, "Value '0' for '--fps' is not a whole number from 1 to 1000."},
        Refusal{"vendrel-io-sim", {"--port=99999"}, "Value '99999' for '--port' is not a whole number from 0 to 65535."},
        Refusal{"vendrel-map-tile-server", {"--port", "80x"}, "Value '80x' for '--port' is not a whole number from 0 to 65535."},
        Refusal{"vendrel-scale-probe", {"--tcp", "127.0.0.1:1", "--baud", "9600.5"}, "Value '9600.5' for '--baud' is not a whole number from 1 to 4000000."},
        Refusal{"vendrel-grid-view", {"--width=wide"}, "Value 'wide' for '--width' is not a whole number from 200 to 10000."},
        // A frame size split and read with toInt() would be 0 x 0 or a side cut off.
        Refusal{"vendrel-camera-sim", {"--http-listen", "0", "--size", "640"}, "Value '640' for '--size' is not WIDTHxHEIGHT, each from 1 to 8192."},
        Refusal{"vendrel-camera-sim", {"--http-listen", "0", "--size=x480"}, "Value 'x480' for '--size' is not WIDTHxHEIGHT, each from 1 to 8192."},
        Refusal{"vendrel-camera-sim", {"--rtsp-listen", "0", "--size", "640x"}, "Value '640x' for '--size' is not WIDTHxHEIGHT, each from 1 to 8192."},
        Refusal{"vendrel-camera-sim", {"--http-listen", "0", "-size:0x0"}, "Value '0x0' for '--size' is not WIDTHxHEIGHT, each from 1 to 8192."},
        Refusal{"vendrel-camera-sim", {"--http-listen", "0", "--size=-1x5"}, "Value '-1x5' for '--size' is not WIDTHxHEIGHT, each from 1 to 8192."},
        Refusal{"vendrel-camera-sim", {"--rtsp-listen", "0", "--size", "abc"}, "Value 'abc' for '--size' is not WIDTHxHEIGHT, each from 1 to 8192."},
        Refusal{"vendrel-camera-sim", {"--http-listen", "0", "--size", "640x480x2"}, "Value '640x480x2' for '--size' is not WIDTHxHEIGHT, each from 1 to 8192."},
        Refusal{"vendrel-camera-sim", {"--http-listen", "0", "--size", "99999x480"}, "Value '99999x480' for '--size' is not WIDTHxHEIGHT, each from 1 to 8192."}));

// Waits until the file exists, the program still running.
bool appears(QProcess &program, const QString &file, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        // The file is looked for before the state, so a child that wrote it and ended between two
        // rounds still counts as success.
        if (QFileInfo::exists(file))
            return true;
        // Once the child has ended the file can no longer come, so the caller fails at once
        // instead of sitting out the timeout.
        if (program.state() == QProcess::NotRunning)
            return false;
        // qWait() runs the event loop, and that is how QProcess learns that the child has ended.
        // With a plain sleep the state would stay at running and the check above would never stop
        // the loop early.
        QTest::qWait(100);
    }
    return false;
}

struct Form {
    const char *title;
    // A plain function pointer, so the lambdas in the table must capture nothing. The option comes
    // without dashes, and each form adds its own. The second argument is whatever value the switch
    // takes: the test also passes the instance name through it.
    QStringList (*arguments)(const QString &option, const QString &folder);
};

void PrintTo(const Form &c, std::ostream *os)
{
    *os << c.title;
}

class FolderOptionForms : public testing::TestWithParam<Form> {};

// Every form of a folder switch puts the program's files in that folder, and nothing into a
// folder named after the form ("./=/x/logs").
TEST_P(FolderOptionForms, PutTheFilesInTheNamedFolder)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Neither folder exists yet, nor does "site" above them, so the program has to make both
    // levels itself.
    const QString logs = home.filePath(QStringLiteral("site/logs")), settings = home.filePath(QStringLiteral("site/set"));
    ProgramProcess program(home.path());
    // The same form is used for all three switches in one command line. For "--name=value" that
    // gives "--log-folder=...", "--settings-folder=..." and "--name=north".
    program.start(GetParam().arguments(QStringLiteral("log-folder"), logs) +
                  GetParam().arguments(QStringLiteral("settings-folder"), settings) +
                  GetParam().arguments(QStringLiteral("name"), QStringLiteral("north")));
    const QString todaysLog = logs + QDate::currentDate().toString(QStringLiteral("/yyyy-MM-dd")) + QStringLiteral(".csv");
    // The log serves as the sign that the program got through its start; it has no reason to end
    // by itself, so there is no finish to wait for.
    ASSERT_TRUE(appears(program.process(), todaysLog, 30000)) << everythingBelow(home.path()).join(' ').toStdString();
    // The program is asked to end rather than killed, so it can still write its files. The
    // settings are looked for only after it has gone, when nothing is left to be written.
    program.process().terminate();
    ASSERT_TRUE(program.process().waitForFinished(15000));
    EXPECT_TRUE(QFileInfo::exists(settings + QStringLiteral("/system.ini"))) << everythingBelow(settings).join(' ').toStdString();
    // The instance name names the main window's state file.
    EXPECT_TRUE(QFileInfo::exists(settings + QStringLiteral("/FormMain_north_settings.ini")))
        << everythingBelow(settings).join(' ').toStdString();
    // A parser that cut off the switch's name but kept the separator would read "=/x/logs" as the
    // folder. That is a relative path, so a folder called "=" would turn up in the working folder,
    // which is the home; ":" is the same slip in the single-dash form.
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("="))));
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/:")));
}

// The tests are named by index because googletest allows only letters, digits and underscores in a
// name, and these titles have dashes, spaces and equals signs.
INSTANTIATE_TEST_SUITE_P(
    Spellings, FolderOptionForms,
    testing::Values(Form{"--name value", [](const QString &o, const QString &v) { return QStringList{"--" + o, v}; }},
                    Form{"--name=value", [](const QString &o, const QString &v) { return QStringList{"--" + o + "=" + v}; }},
                    Form{"-name value", [](const QString &o, const QString &v) { return QStringList{"-" + o, v}; }},
                    Form{"-name:value", [](const QString &o, const QString &v) { return QStringList{"-" + o + ":" + v}; }},
                    // A shortcut's switch typed again after it: one folder meant, nothing refused.
                    Form{"the same value twice", [](const QString &o, const QString &v) { return QStringList{"--" + o, v, "-" + o + ":" + v}; }}),
    [](const testing::TestParamInfo<Form> &info) { return std::to_string(info.index); });

// A folder switch naming a folder the program cannot use: refused as a mistyped switch is, in one
// line naming the folder and the switch, before anything starts. The fixture's home holds one
// file, "in-the-way"; /sys takes no folder and no file from anybody, root included.
struct UnusableFolder {
    const char *title;
    // Functions and not ready values, because the table is built before any test has made its
    // home. The option comes without dashes; rows that work on /sys leave the home unused.
    QStringList (*arguments)(const QString &option, const QString &home);
    QString (*line)(const QString &option, const QString &home);
};

void PrintTo(const UnusableFolder &c, std::ostream *os)
{
    *os << c.title;
}

// The tuple holds the switch under test and the kind of unusable folder. Each kind is thus tried
// on each of the three folder switches, and a new row has to hold for all of them.
class FolderOptionRefuses : public testing::TestWithParam<std::tuple<std::string, UnusableFolder>> {};

TEST_P(FolderOptionRefuses, AFolderThatCannotBeMadeOrWrittenWithStatus2AndLeavesNothing)
{
    const QString option = QString::fromStdString(std::get<0>(GetParam()));
    const UnusableFolder &folder = std::get<1>(GetParam());
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Opening for writing is enough to create the file, empty. It has to be there before the child
    // starts, since two of the rows point their switch at it or below it.
    QFile inTheWay(home.filePath(QStringLiteral("in-the-way")));
    ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();
    ProgramProcess program(home.path());
    program.start(folder.arguments(option, home.path()));
    ASSERT_TRUE(program.process().waitForFinished(20000)) << "the program started";
    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process().exitCode(), 2);
    EXPECT_EQ(QString::fromLocal8Bit(program.process().readAllStandardError()).toStdString(),
              (QStringLiteral("vendrel: ") + folder.line(option, home.path()) + '\n').toStdString());
    EXPECT_TRUE(program.process().readAllStandardOutput().isEmpty());
    // The fixture's own file is the one entry allowed. A folder made on the way to the refusal,
    // even an empty one, would be a second entry and fail the row.
    EXPECT_EQ(everythingBelow(home.path()), QStringList{QStringLiteral("in-the-way")}) << "no data folder, no settings, no log";
}

// Three switches by seven rows make 21 tests, named 0 to 20. The row changes fastest, so 0 to 6
// belong to settings-folder and 7 is the first row again for layout-folder.
INSTANTIATE_TEST_SUITE_P(
    Folders, FolderOptionRefuses,
    testing::Combine(
        testing::Values(std::string("settings-folder"), std::string("layout-folder"), std::string("log-folder")),
        testing::Values(
            UnusableFolder{"a file in the way", [](const QString &o, const QString &h) { return QStringList{"--" + o, h + "/in-the-way/site"}; },
                           [](const QString &o, const QString &h) {
                               // The message names both the folder asked for and the part of its
                               // path that stops it. Both values go into one arg() call, which
                               // fills the places in a single pass, so a percent sign inside the
                               // home's path would not be taken for a place to fill.
                               return QStringLiteral("The folder '%1/in-the-way/site' for '--%2' cannot be made: '%1/in-the-way' is a file.").arg(h, o);
                           }},
            UnusableFolder{"a file of that name", [](const QString &o, const QString &h) { return QStringList{"-" + o + ":" + h + "/in-the-way"}; },
                           [](const QString &o, const QString &h) {
                               // Here the path itself is the file, so the two quoted paths are the
                               // same. The switch is typed as "-log-folder:..." but quoted back
                               // with two dashes.
                               return QStringLiteral("The folder '%1/in-the-way' for '--%2' cannot be made: '%1/in-the-way' is a file.").arg(h, o);
                           }},
            UnusableFolder{"no permission to make it", [](const QString &o, const QString &) { return QStringList{"--" + o + "=/sys/vendrel-site/folder"}; },
                           [](const QString &o, const QString &) {
                               // No file is in the way here, so the line ends without naming a
                               // cause, unlike the two rows above.
                               return QStringLiteral("The folder '/sys/vendrel-site/folder' for '--%1' cannot be made.").arg(o);
                           }},
            UnusableFolder{"there but read-only", [](const QString &o, const QString &) { return QStringList{"--" + o, "/sys"}; },
                           [](const QString &o, const QString &) { return QStringLiteral("The folder '/sys' for '--%1' cannot be written to.").arg(o); }},
            // A shortcut's variable that this computer does not set: no folder named after it
            // below the working folder.
            UnusableFolder{"a variable that is not set", [](const QString &o, const QString &) { return QStringList{"--" + o, "%VENDREL_UNSET_SITE%/site"}; },
                           [](const QString &o, const QString &) {
                               // arg() fills only a percent sign followed by a number, so the ones
                               // around the variable's name stay as they are and just %1 is
                               // replaced.
                               return QStringLiteral("The folder '%VENDREL_UNSET_SITE%/site' for '--%1' names the environment variable "
                                                     "VENDREL_UNSET_SITE, which is not set.").arg(o);
                           }},
            UnusableFolder{"a variable that is not set, in the $ form",
                           [](const QString &o, const QString &h) { return QStringList{"-" + o + ":" + h + "/${VENDREL_UNSET_SITE}/site"}; },
                           [](const QString &o, const QString &h) {
                               // The path is quoted back as typed, with the variable unexpanded.
                               // It begins with the home, so this row finds the variable in the
                               // middle of an absolute path, where the row before has it at the
                               // start of a relative one.
                               return QStringLiteral("The folder '%1/${VENDREL_UNSET_SITE}/site' for '--%2' names the environment variable "
                                                     "VENDREL_UNSET_SITE, which is not set.").arg(h, o);
                           }},
            // The folder a good switch made is gone again with the refusal of the other.
            UnusableFolder{"beside a folder that can be made",
                           [](const QString &o, const QString &h) {
                               // The good switch must be another than the one under test, or the
                               // row would give one option two values and be refused for that. For
                               // settings-folder it is log-folder; for the other two it is
                               // settings-folder.
                               const QString other = o == QLatin1String("settings-folder") ? QStringLiteral("log-folder") : QStringLiteral("settings-folder");
                               // The good switch comes first and needs two new levels, "site" and
                               // the folder below it. The test's listing of the home shows whether
                               // both are gone again, not just the inner one.
                               return QStringList{"--" + other, h + "/site/" + other, "--" + o, "/sys/vendrel-site"};
                           },
                           [](const QString &o, const QString &) { return QStringLiteral("The folder '/sys/vendrel-site' for '--%1' cannot be made.").arg(o); }})),
    [](const testing::TestParamInfo<std::tuple<std::string, UnusableFolder>> &info) { return std::to_string(info.index); });

} // namespace
