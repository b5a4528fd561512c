/*
 * Runs the built program and its tools as separate processes and judges them by exit code, printed
 * text and what they leave on disk. Each process gets an environment without a display and with
 * its home in a temporary folder, so stray files land where a test can find them. Runs that should
 * end by themselves go through one helper that waits for the end and hands back the result, and
 * the help texts are then searched line by line. Tools that serve are driven directly instead,
 * since they must still be running when they are checked.
 */
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The defaults stand for a program that never started: not finished, and an exit code of -1 that
// cannot pass for success.
struct Answer {
    int exitCode = -1;
    QString output;
    // Stays false when the program had to be killed, so tests assert this before they look at the
    // exit code or the output.
    bool finished = false;
};

// A terminal as a newcomer has it: no display, no platform chosen, a home of its own that
// nothing has touched yet.
QProcessEnvironment terminalWithoutDisplay(const QString &home)
{
    // Starts from the test's own environment so that search paths and the like still reach the
    // child; only what follows differs.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A platform inherited from the test run, such as offscreen, would let a program pass that
    // cannot cope without a display.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home);
    // These three would otherwise win over HOME if the caller had set them, and files could land
    // outside the folder the tests inspect.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    return environment;
}

// The built program run in such a terminal.
Answer run(const QString &program, const QStringList &arguments, const QString &home)
{
    QProcess process;
    process.setProcessEnvironment(terminalWithoutDisplay(home));
    process.start(program, arguments);
    Answer answer;
    if (!process.waitForStarted(10000))
        return answer;
    // The result is kept before any kill, so a program that overran its 20 seconds counts as
    // unfinished even though it is gone afterwards.
    answer.finished = process.waitForFinished(20000);
    if (!answer.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    answer.exitCode = process.exitCode();
    // Only standard output is taken: a help text written to standard error would leave this empty
    // and fail the tests.
    answer.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return answer;
}

// The option lines of a help text: "  -x, --name <value>  What it does."
QStringList optionLines(const QString &help)
{
    QStringList lines;
    for (const QString &line : help.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("  -")))
            lines << line;
    return lines;
}

bool listsOption(const QString &help, const QString &option)
{
    // Allows one short spelling before the name and one value after it, then wants at least two
    // spaces and some description. "  -n, --name <text>  Names it" matches for "name"; "
    // --name-list  Lists" does not, because a hyphen follows the name, nor does an option line
    // without a description.
    const QRegularExpression pattern(QStringLiteral("^  (-\\w, )?--%1( <[^>]+>)?  +\\S").arg(QRegularExpression::escape(option)));
    for (const QString &line : optionLines(help))
        if (pattern.match(line).hasMatch())
            return true;
    return false;
}

class ProgramHelpTest : public testing::TestWithParam<QStringList> {
protected:
    // The framework builds a new fixture for each parameter, so every spelling starts with an
    // untouched home, removed again afterwards.
    QTemporaryDir home;
};

TEST_P(ProgramHelpTest, ListsEverySwitchOnALineOfItsOwnAndStartsNothing)
{
    // Without a valid folder the path is empty: the data folder would become "/data", and the
    // check for emptiness would look at the current directory.
    ASSERT_TRUE(home.isValid());
    const Answer answer = run(QStringLiteral(VENDREL_PROGRAM_FILE), GetParam(), home.path());
    ASSERT_TRUE(answer.finished) << "the program went on running after " << GetParam().join(' ').toStdString();
    EXPECT_EQ(answer.exitCode, 0);
    EXPECT_TRUE(answer.output.startsWith(QLatin1String("Usage: "))) << answer.output.toStdString();
    for (const char *option : {"help", "version", "settings-folder", "layout-folder", "log-folder", "name", "home", "tile",
                               "scale-name", "iodevice-address", "bidirectional", "cardreader-name"})
        EXPECT_TRUE(listsOption(answer.output, QString::fromLatin1(option))) << option << " in\n" << answer.output.toStdString();
    // Every option line carries its own description: nothing wraps onto a second line.
    for (const QString &line : answer.output.split(QLatin1Char('\n')))
        EXPECT_FALSE(line.startsWith(QLatin1String("      "))) << "a wrapped line: " << line.toStdString();
    // Nothing of a start: no data folder, no settings, no key, no log.
    EXPECT_TRUE(QDir(home.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        << QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(' ').toStdString();
}

// Help has to win wherever it stands, also behind switches with values, whether these follow a
// space or a colon. The cases carry no names of their own and are reported by index, 0 to 8, so a
// new one is best added at the end.
INSTANTIATE_TEST_SUITE_P(Spellings, ProgramHelpTest,
                         testing::Values(QStringList{"--help"}, QStringList{"-h"}, QStringList{"-help"},
                                         // Written in capitals, as the program's own switches may be.
                                         QStringList{"--HELP"}, QStringList{"-Help"}, QStringList{"--tile", "kiosk", "--Help-All"},
                                         QStringList{"--name", "north", "--help"}, QStringList{"-name:north", "--help"},
                                         QStringList{"--settings-folder", "/nowhere", "--tile", "kiosk", "-h"}));

TEST(ProgramVersion, PrintsNameAndVersionAndStartsNothing)
{
    // One home serves all four spellings and is inspected once after the loop, so a file left by
    // any of them fails the test.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    for (const char *option : {"--version", "-v", "--VERSION", "-Version"}) {
        const Answer answer = run(QStringLiteral(VENDREL_PROGRAM_FILE), {QString::fromLatin1(option)}, home.path());
        ASSERT_TRUE(answer.finished) << option;
        EXPECT_EQ(answer.exitCode, 0) << option;
        EXPECT_EQ(answer.output.trimmed(), QStringLiteral("Vendrel 3.2")) << option;
    }
    EXPECT_TRUE(QDir(home.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// Each tool answers --help without a display, lists its own options, and neither serves nor
// opens anything: it ends at once.
TEST(ToolHelp, EveryToolListsItsOptionsAndEnds)
{
    const QStringList tools = QStringLiteral(VENDREL_TOOL_FILES).split(QLatin1Char('|'));
    // A new tool needs this count raised and an entry in the map below, keyed by its file name
    // without the folder.
    ASSERT_EQ(tools.size(), 8);
    const QMap<QString, QStringList> ownOptions{
        {"vendrel-indicator-sim", {"pty", "tcp-listen", "control", "link"}},
        {"vendrel-scale-probe", {"settings", "port", "count"}},
        {"vendrel-render-layout", {"title", "show", "hide", "preview"}},
        {"vendrel-grid-view", {"file", "table", "export"}},
        {"vendrel-show-window", {"settings-folder", "layout-folder", "rzv-folder", "map-server", "click", "shot"}},
        {"vendrel-io-sim", {"port", "host"}},
        {"vendrel-camera-sim", {"http-listen", "rtsp-listen", "frames"}},
        {"vendrel-map-tile-server", {"port"}},
    };
    for (const QString &tool : tools) {
        for (const char *help : {"--help", "--HELP", "-Help"}) {
            QTemporaryDir home;
            ASSERT_TRUE(home.isValid());
            const QString name = QFileInfo(tool).fileName();
            SCOPED_TRACE(help);
            const Answer answer = run(tool, {QString::fromLatin1(help)}, home.path());
            ASSERT_TRUE(answer.finished) << name.toStdString() << " went on running";
            EXPECT_EQ(answer.exitCode, 0) << name.toStdString();
            EXPECT_TRUE(answer.output.startsWith(QLatin1String("Usage: "))) << name.toStdString() << ": " << answer.output.toStdString();
            // A newcomer reads what the tool is for below its usage line, as the program's own help says.
            EXPECT_FALSE(answer.output.section(QLatin1Char('\n'), 1, 1).trimmed().isEmpty())
                << name.toStdString() << " does not say what it does:\n" << answer.output.toStdString();
            EXPECT_TRUE(listsOption(answer.output, QStringLiteral("help"))) << name.toStdString();
            // A lookup of an unknown name gives an empty list, and the loop below would then pass
            // without checking anything.
            ASSERT_TRUE(ownOptions.contains(name)) << name.toStdString();
            for (const QString &option : ownOptions.value(name))
                EXPECT_TRUE(listsOption(answer.output, option)) << name.toStdString() << " --" << option.toStdString() << " in\n"
                                                                << answer.output.toStdString();
            for (const QString &line : answer.output.split(QLatin1Char('\n')))
                EXPECT_FALSE(line.startsWith(QLatin1String("      "))) << name.toStdString() << ", a wrapped line: " << line.toStdString();
        }
    }
}

// The tools that play a device or a service are started from such a terminal too (over ssh, on a
// yard computer without a screen): each serves and says where, as its help tells.
TEST(ToolStart, EveryToolThatServesStartsWithoutADisplay)
{
    const QStringList tools = QStringLiteral(VENDREL_TOOL_FILES).split(QLatin1Char('|'));
    // Port 0 by convention lets the system pick a free port, so parallel runs do not collide. The
    // number is not known beforehand, which is why only the start of the first line is compared.
    const struct {
        const char *tool;
        QStringList arguments;
        const char *firstLine;
    } servers[] = {
        {"vendrel-indicator-sim", {"--tcp-listen", "0"}, "LISTEN "},
        {"vendrel-io-sim", {"--port", "0"}, "LISTEN "},
        {"vendrel-camera-sim", {"--http-listen", "0"}, "HTTP 127.0.0.1:"},
        {"vendrel-map-tile-server", {"--port", "0"}, "http://127.0.0.1:"},
    };
    for (const auto &server : servers) {
        SCOPED_TRACE(server.tool);
        const auto tool = std::find_if(tools.begin(), tools.end(), [&](const QString &file) { return QFileInfo(file).fileName() == QLatin1String(server.tool); });
        // Also guards the dereference below, which must not happen at the end of the list.
        ASSERT_NE(tool, tools.end());
        QTemporaryDir home;
        // Declared after the home, so it is destroyed first and the folder is not removed under a
        // running process.
        QProcess process;
        process.setProcessEnvironment(terminalWithoutDisplay(home.path()));
        process.start(*tool, server.arguments);
        ASSERT_TRUE(process.waitForStarted(10000));
        QString said;
        // Output may come in pieces, "LIS" and then "TEN 5", so it is gathered until a line is
        // complete. The loop also ends when the process stops or stays silent for 15 seconds, a
        // limit that applies to each wait and not to the whole loop.
        while (!said.contains(QLatin1Char('\n')) && process.state() == QProcess::Running && process.waitForReadyRead(15000))
            said += QString::fromLocal8Bit(process.readAllStandardOutput());
        const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
        EXPECT_TRUE(said.startsWith(QLatin1String(server.firstLine))) << "it said \"" << said.toStdString() << "\" and\n" << errors.toStdString();
        EXPECT_EQ(process.state(), QProcess::Running) << "it ended: " << errors.toStdString();
        // A server does not end by itself; waiting after the kill lets it be gone before its
        // process object is destroyed.
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace
