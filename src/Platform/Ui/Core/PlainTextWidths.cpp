/*
 * Measures a line by adding up advances cached per font, and gives up at the first character it
 * cannot measure that way.
 */
#include "Platform/Ui/Core/PlainTextWidths.h"

#include <cmath>
#include <memory>

namespace Ui {

PlainTextWidths::PlainTextWidths(const QFont &font)
    : m_font(font), m_metrics(font), m_advances(PlainCharacters, std::nan(""))
{
}

PlainTextWidths &PlainTextWidths::of(const QFont &font)
{
    // A program uses a handful of fonts; they are kept for its run.
    static std::vector<std::unique_ptr<PlainTextWidths>> known;
    // Fonts are compared by equality. The entries are held by pointer, so references given out
    // earlier stay valid as the vector grows.
    for (const std::unique_ptr<PlainTextWidths> &widths : known)
        if (widths->m_font == font)
            return *widths;
    known.push_back(std::unique_ptr<PlainTextWidths>(new PlainTextWidths(font)));
    return *known.back();
}

std::optional<double> PlainTextWidths::width(QStringView text)
{
    double width = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Has to come before the lookup: m_advances ends at PlainCharacters - 1, so 0x250 is
        // already outside it.
        if (u < 0x20 || u >= PlainCharacters || (u >= 0x7f && u < 0xa0))
            return std::nullopt;
        double &advance = m_advances[u];
        if (std::isnan(advance))
            advance = m_metrics.inFont(c) ? m_metrics.horizontalAdvance(c) : -1;
        if (advance < 0)
            return std::nullopt;
        width += advance;
    }
    return width;
}

} // namespace Ui
