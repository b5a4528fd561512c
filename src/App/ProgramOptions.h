#pragma once

#include <QCommandLineOption>
#include <QList>

class QCommandLineParser;

// The program's command-line switches as --help lists them. The switches themselves are read
// where they act (Sys::FindCmdLineSwitchValue), in every form a site's shortcuts use:
// "--name value", "--name=value", "-name value" and "-name:value".
QList<QCommandLineOption> ProgramOptions();
void DescribeProgramOptions(QCommandLineParser &parser);
