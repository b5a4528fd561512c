#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Command-line switches. A switch is an argument that starts with a switch sign followed by the
// switch name, compared without regard to case: "-", "--" and, on Windows, "/" ("/" starts
// absolute paths elsewhere). Its value follows the name in the same argument (one ":" or "="
// right after the name is skipped) or, for a bare switch, is the next argument unless that one is a
// switch itself.
namespace Sys {

// The arguments that switches are looked up in: those the program was started with (as kept by
// KeepProgramArguments) unless a test set others.
QStringList CommandLineArguments();
// Keeps the arguments as the program got them. Called before the application object is made:
// Qt takes some of them for itself ("-name", "-display" on X11) and removes them from its list.
void KeepProgramArguments(int argc, const char *const *argv);
void SetCommandLineArguments(const QStringList &arguments);
void ResetCommandLineArguments();


// The switch's value; empty optional when the switch is absent, an empty string when it has none.
std::optional<QString> FindCmdLineSwitchValue(const QString &name);
// The same, in the given arguments (the first being the program).
std::optional<QString> FindSwitchValue(const QStringList &arguments, const QString &name);

// Expands environment variables written as %NAME%, ${NAME} or $NAME. Unknown variables stay
// as written, as the Windows expansion leaves them.
QString ExpandEnvironmentVariables(const QString &text);
// The variables the text names in those forms that are not set, each once, in their order.
QStringList UnsetEnvironmentVariables(const QString &text);

} // namespace Sys
