#pragma once

#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>
#include <vector>

#include "Platform/Report/Engine/PreparedPage.h"

namespace Report {

// Draws prepared pages on any paint device: a printer, a PDF writer or a preview image. The
// device's (0, 0) is the paper's top-left corner; `dotsPerInch` is the device's resolution.
class PagePainter {
public:
    PagePainter(QPainter &painter, double dotsPerInch);
    void paint(const PreparedPage &page);
    // Complaints of the barcode encoder, by object.
    const QStringList &problems() const { return m_problems; }

private:
    QRectF device(const QRectF &px) const;
    double device(double px) const { return px * m_scale; }
    QFont deviceFont(const Font &font) const;
    void paintFill(const PreparedItem &item);
    void paintFrame(const QRectF &rect, const Frame &frame);
    // A laid-out line of a text, in device units.
    struct TextLine {
        double top, baseline, bottom;
    };
    static int textFlags(const PreparedItem &item);
    QRectF textClip(const PreparedItem &item, const QRectF &rect, const std::vector<TextLine> &lines) const;
    std::vector<TextLine> plainTextLines(const QRectF &box, int flags, const QString &text) const;
    static std::vector<TextLine> taggedTextLines(const QTextDocument &document, double top);
    void layOutTaggedText(QTextDocument &document, const PreparedItem &item, double width, int flags) const;
    static double taggedTextTop(const QTextDocument &document, const QRectF &box, int flags);
    void paintText(const PreparedItem &item);
    // Whether a plain text's line lies inside the box's clip with room to spare, and where its
    // baseline starts.
    bool standsInside(const PreparedItem &item, const QRectF &rect, const QRectF &box, int flags, QPointF *origin) const;
    // One line of text drawn with its baseline starting at the point.
    void paintLineAt(const QPointF &baseline, const QString &text);
    // A text that is turned, tagged or may reach beyond its box: drawn in a saved state of its own.
    void paintTextInState(const PreparedItem &item, const QRectF &rect, QRectF box, int flags, bool rotated);
    void paintTaggedText(const QTextDocument &document, const PreparedItem &item, const QRectF &box, int flags);
    void paintImage(const PreparedItem &item);
    void paintLine(const PreparedItem &item);
    void paintShape(const PreparedItem &item);
    void paintBarcode(const PreparedItem &item);
    QPen pen(const FrameLine &line) const;

    QPainter &m_painter;
    double m_scale;
    QStringList m_problems;
    struct MadeFont {
        QString name;
        int pixels;
        int style;
        QFont font;
    };
    mutable std::vector<MadeFont> m_fonts;
};

// The text of a prepared item with its page number and page count filled in.
QString PageText(const QString &text, const PreparedPage &page);

} // namespace Report
