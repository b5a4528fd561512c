#pragma once

#include <QByteArray>
#include <QHash>
#include <QRawFont>
#include <QRectF>
#include <vector>

namespace Report {

// One face of a PDF file: the glyphs its texts show, numbered from 1 in the order they were
// first drawn, and the TrueType font of only those glyphs that the file embeds. The outlines are
// read from the face whatever its own format (TrueType, OpenType or Type 1) and written as
// TrueType's quadratic curves, so every face embeds the same way.
class PdfFontSubset {
public:
    explicit PdfFontSubset(const QRawFont &face);
    // What tells faces apart: one font of the file for a face at every size.
    static QString FaceKey(const QRawFont &face);

    // A glyph as the font file holds it, in units of the em.
    struct Glyph {
        QByteArray record; // its outline in the glyf table
        QRect bounds;
        int points = 0, contours = 0;
        int advance = 0;
    };

    // The number the face's glyph has in the subset; `text` is what the glyph shows, for the
    // file's text layer (copying, searching).
    quint16 glyph(quint32 faceGlyph, QStringView text);
    int glyphCount() const { return int(m_faceGlyphs.size()); }
    // A subset glyph's advance in thousandths of the font size.
    double width(quint16 glyph) const { return m_widths[glyph - 1]; }

    // The font's name in the file: a tag of six letters for the subset, then the face's name.
    QByteArray baseFontName() const;
    bool italic() const;
    double ascent() const;  // thousandths of the font size
    double descent() const; // below the baseline, negative
    double capHeight() const;

    // The font file (its outlines also give the bounding box) and the character map.
    QByteArray trueType(QRectF *boundingBox) const;
    QByteArray toUnicode() const;

private:
    double thousandths(double emUnits) const { return emUnits * 1000.0 / EmSize; }

    static constexpr int EmSize = 2048;
    QRawFont m_face; // at the em size: its units are the font file's
    QString m_key;
    std::vector<Glyph> m_glyphs;
    std::vector<quint32> m_faceGlyphs;
    std::vector<QString> m_texts;
    std::vector<double> m_widths;
    QHash<quint32, quint16> m_numbers;
};

} // namespace Report
