#pragma once

#include <QCommandLineOption>
#include <QHash>
#include <QList>
#include <QStringList>

class QCommandLineParser;

// The program's command-line switches as --help lists them. The switches themselves are read
// where they act (Sys::FindCmdLineSwitchValue), in every form a site's shortcuts use:
// "--name value", "--name=value", "-name value" and "-name:value".
QList<QCommandLineOption> ProgramOptions();
// The values a switch takes where it takes only some ("--tile kiosk"): another is refused
// before anything starts rather than ignored.
QHash<QString, QStringList> ProgramOptionChoices();
void DescribeProgramOptions(QCommandLineParser &parser);
