#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

class QFontMetrics;
class QLabel;
class QWidget;

// The texts a window shows as the fit checks read them.
namespace Fit {

// What the program shortens a text with (QFontMetrics::elidedText); no caption of its own has it.
inline const QChar Ellipsis(0x2026);

// The widget as a fault names it: its object name, or its class within the nearest named widget.
QString NameOf(const QWidget *widget);

// A caption as it is drawn: without the marks of its shortcut letter.
QString ShownCaption(QString text);

// A text shortened in its middle, its start and end kept, whose tool tip gives it whole: the way
// a path longer than its row is shown. Not cut: the user reads the path where it stands.
bool WholeInItsToolTip(const QWidget *widget, const QString &text);

// The status bar's note of the last result (a mail sent or not, a file written) is one line that
// shows its first words and ends in an ellipsis where the bar has no room for more; the tip
// holds it whole, as it was told in its box.
bool ResultNoteWholeInItsToolTip(const QWidget *widget, const QString &text);

// A label's text as it reads: rich text without its marks.
QString ShownLabelText(const QLabel *label);

// The captions a widget shows for the user to read: a label's, a button's, a group's title, its
// tabs' texts, a header's column captions, a tile's caption. Values (a field's text, a list's
// rows) are the site's data, not the program's words.
QStringList CaptionsOf(const QWidget *widget);

// The width of the text's widest line.
int WidestLine(const QFontMetrics &metrics, const QString &text);

} // namespace Fit
