#pragma once

#include <QCommandLineOption>
#include <QHash>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

class QCommandLineParser;

namespace Sys {

// The arguments as the parser reads them: a switch a site's shortcut writes "-name:value",
// "-name=value" or "-NAME value" becomes "--name=value" or "--name", so that every form of a
// switch the program knows means the same. Arguments that name no known switch stay as written.
QStringList NormalizedOptionArguments(const QStringList &arguments, const QList<QCommandLineOption> &options);

// Why the arguments cannot start the program, in one line naming the option ("Unknown option
// 'bogus'.", "Missing value after '--log-folder'."), or an empty text when they can. The parser
// knows the program's own options; the toolkit's ("-platform", "-style" ...) are accepted beside
// them. A switch that takes a value and is followed by another switch, or by nothing, or given
// an empty one ("--log-folder="), misses it; a switch with `choices` takes only one of them
// ("Unknown value 'x' for '--tile' (charts, kiosk)."), as the program compares it. A switch given
// twice takes one value ("Option '--name' is given twice with different values ('a' and 'b').").
// A program that takes words besides its switches (a tool's files) passes Positional::Taken.
// A switch in `numbers` takes a whole number in its range ("Value 'abc' for '--port' is not a
// whole number from 0 to 65535."): read with toInt() a mistyped one would be 0, a port any.
// A switch in `sizes` takes WIDTHxHEIGHT, each side a whole number in its range ("Value '640'
// for '--size' is not WIDTHxHEIGHT, each from 1 to 8192."): split and read with toInt() a
// mistyped one would be a frame of 0 x 0.
enum class Positional { Refused, Taken };
struct NumberRange {
    qint64 least = 0;
    qint64 most = 0;
};
// The words an option's help ends with where the option may be given more than once, each
// value taken in turn; any other option given twice with two values is refused.
inline constexpr char RepeatableOption[] = "(repeatable)";

QString RefusedArguments(QCommandLineParser &parser, const QList<QCommandLineOption> &options, const QStringList &arguments,
                         const QHash<QString, QStringList> &choices = {}, Positional positional = Positional::Refused,
                         const QHash<QString, NumberRange> &numbers = {}, const QHash<QString, NumberRange> &sizes = {});

// The size a WIDTHxHEIGHT text stands for ("640x480"), or none when it is not two whole numbers
// joined by an "x", each in `side`.
std::optional<QSize> SizeFromText(const QString &text, NumberRange side);

// The check of a program's (or a tool's) arguments before it makes its application object, so that
// nothing is started or made: true when they are refused, told in one line on standard error after
// the program's name ("vendrel-io-sim: Missing value after '--port='."); the caller then ends with
// status 2.
bool ArgumentsRefused(QCommandLineParser &parser, const QList<QCommandLineOption> &options, int argc, char **argv,
                      const QHash<QString, QStringList> &choices = {}, Positional positional = Positional::Refused,
                      const QHash<QString, NumberRange> &numbers = {}, const QHash<QString, NumberRange> &sizes = {});

} // namespace Sys
