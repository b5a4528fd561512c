/*
 * Describes the command-line switches once, for the parser's help and for the check of their
 * values. DescribeProgramOptions hands the list from ProgramOptions to the parser, while
 * ProgramOptionChoices gives the permitted values of the switches that have a fixed set. Both take
 * the tile names from one shared list, so the help text and the check cannot differ.
 */
#include "App/ProgramOptions.h"

#include <QCommandLineParser>

namespace {

const QStringList &tileChoices()
{
    static const QStringList tiles{QStringLiteral("charts"), QStringLiteral("fast-reports"), QStringLiteral("kiosk"), QStringLiteral("print-tickets")};
    return tiles;
}

} // namespace

QHash<QString, QStringList> ProgramOptionChoices()
{
    // A switch without an entry here, such as "scale-name", has no fixed set of values.
    return {{QStringLiteral("tile"), tileChoices()}, {QStringLiteral("home"), {QStringLiteral("disabled")}}};
}

QList<QCommandLineOption> ProgramOptions()
{
    // An entry with a third string takes a value, and that string is its placeholder in the help;
    // "bidirectional" has none and is a plain flag. The tile text comes out as "Open charts,
    // fast-reports, kiosk, print-tickets."
    return {
        {QStringLiteral("settings-folder"), QStringLiteral("Keep the settings files in this folder."), QStringLiteral("folder")},
        {QStringLiteral("layout-folder"), QStringLiteral("Keep the screens' saved layouts in this folder."), QStringLiteral("folder")},
        {QStringLiteral("log-folder"), QStringLiteral("Write the log files into this folder."), QStringLiteral("folder")},
        {QStringLiteral("name"), QStringLiteral("Run as the named instance, beside others."), QStringLiteral("name")},
        {QStringLiteral("home"), QStringLiteral("\"disabled\": no start screen, no settings."), QStringLiteral("disabled")},
        {QStringLiteral("tile"), QStringLiteral("Open %1.").arg(tileChoices().join(QStringLiteral(", "))), QStringLiteral("tile")},
        {QStringLiteral("scale-name"), QStringLiteral("Weigh on the scale of this name."), QStringLiteral("name")},
        {QStringLiteral("iodevice-address"), QStringLiteral("Drive the I/O module at this address."), QStringLiteral("host")},
        {QStringLiteral("bidirectional"), QStringLiteral("Follow the other terminal's tickets.")},
        {QStringLiteral("cardreader-name"), QStringLiteral("Read cards with the reader of this name."), QStringLiteral("name")},
    };
}

void DescribeProgramOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral("Weighs trucks, stores and prints their tickets, and bills them."));
    // "-name" is one switch, not the four letters n, a, m and e.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Qt adds its own help and version switches here, so ProgramOptions must not use those names:
    // the parser refuses a name that is already taken.
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions(ProgramOptions());
}
