#pragma once

#include <QPointF>
#include <QString>

namespace Report {

// A paint engine that keeps what it made of every text it was given (the glyphs and their places)
// and can draw such a text again, in the painter's current font and pen, without the painter
// laying the text out once more. A page repeats many texts (column titles, units, dates, zero
// amounts), and the painter's layout of a text costs more than the engine's drawing of it.
class TextReplay {
public:
    virtual ~TextReplay() = default;

    // Draws the text with its baseline starting at the point, exactly as the painter's
    // drawText(point, text) would have; false, with nothing drawn, when the engine has not drawn
    // this text in this font before or the painter holds changes that only its own drawing hands
    // over (the caller then draws the text through the painter).
    virtual bool replayText(const QPointF &baseline, const QString &text) = 0;
};

} // namespace Report
