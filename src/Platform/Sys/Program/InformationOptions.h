#pragma once

class QCommandLineParser;

namespace Sys {

// Answers --help (and --version, when the parser has that option) before a program makes its
// application object: the options are printed, one line each, and the program ends, without
// opening a display, a database or a port. Does nothing when neither is asked for. Unknown
// options do not stop the answer, so switches the parser does not describe in its own form
// ("-name:value") may stand beside --help.
void AnswerInformationOptions(QCommandLineParser &parser, int argc, char **argv);

} // namespace Sys
