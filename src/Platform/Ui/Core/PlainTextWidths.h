#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QStringView>
#include <optional>
#include <vector>

namespace Ui {

// A font's metrics and the advances of the characters a plain line of text holds (Latin
// letters, digits, punctuation), each read from the font once and kept for the program's run:
// a font's metrics do not change, and the font file is read one glyph at a time. The width of
// such a line is then a sum instead of a layout of the text. Kept without a lock: screens and
// reports measure and paint on the application's thread.
class PlainTextWidths {
public:
    // The widths of the font, made at its first use.
    static PlainTextWidths &of(const QFont &font);

    const QFontMetricsF &metrics() const { return m_metrics; }
    // The width of one line of characters the font itself has, as the sum of their advances
    // (kerning only narrows it); none where a character is a control character, lies beyond
    // the plain ones or is not in the font (a stand-in font would draw it).
    std::optional<double> width(QStringView text);

private:
    explicit PlainTextWidths(const QFont &font);

    static constexpr int PlainCharacters = 0x250;
    QFont m_font;
    QFontMetricsF m_metrics;
    std::vector<double> m_advances; // by character; NaN: not read yet, < 0: not in the font
};

} // namespace Ui
