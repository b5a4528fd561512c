/*
 * Builds a small TrueType font from just the glyphs a document uses. glyph() hands out numbers in
 * order of first use and has each outline converted to quadratic curves, through a cache shared by
 * all subsets in the program. trueType() then lays the collected records out as a font file, and
 * toUnicode() maps the same numbers back to text. Both, like baseFontName(), reflect the glyphs
 * known at the time of the call, so they belong after the last glyph().
 */
#include "Platform/Report/Export/PdfFontSubset.h"

#include <QMutex>
#include <QPainterPath>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace Report {

namespace {

// Big-endian writing of the font file's tables.
class TableWriter {
public:
    void u8(int v) { m_data.append(char(v)); }
    // Writes the low 16 bits, which also serves the signed fields: -200 goes out as FF 38.
    void u16(int v)
    {
        m_data.append(char((v >> 8) & 0xff));
        m_data.append(char(v & 0xff));
    }
    void u32(quint32 v)
    {
        u16(int(v >> 16));
        u16(int(v & 0xffff));
    }
    void bytes(const QByteArray &b) { m_data.append(b); }
    // Pads by the length of this buffer alone, so alignment in the finished file depends on the
    // buffer being placed at a multiple of four.
    void padTo4()
    {
        while (m_data.size() % 4)
            m_data.append('\0');
    }
    qsizetype size() const { return m_data.size(); }
    const QByteArray &data() const { return m_data; }

private:
    QByteArray m_data;
};

// The sum of the table's big-endian 32-bit words, wrapping on overflow. A short last word counts
// as filled with zeros, so unpadded data gives the same sum as padded: 01 02 03 04 05 gives
// 0x01020304 + 0x05000000 = 0x06020304.
quint32 checksum(const QByteArray &table)
{
    quint32 sum = 0;
    const auto *p = reinterpret_cast<const uchar *>(table.constData());
    for (qsizetype i = 0; i < table.size(); i += 4) {
        quint32 word = 0;
        for (int k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < table.size() ? p[i + k] : 0);
        sum += word;
    }
    return sum;
}

struct Point {
    int x, y;
    bool onCurve;
};
using Contour = std::vector<Point>;

// The face is set to EmSize pixels per em before its outlines are read, so rounding to whole
// pixels is rounding to font units.
Point rounded(const QPointF &p, bool onCurve)
{
    // The font file's y axis points up, the painter path's down.
    return {int(std::lround(p.x())), int(std::lround(-p.y())), onCurve};
}

// A cubic curve as quadratic pieces close to it within a font unit: the number of pieces grows
// with the cube root of the single piece's error.
void addCubic(Contour &contour, const QPointF &p0, const QPointF &c1, const QPointF &c2, const QPointF &p3)
{
    // For a cubic that is really a quadratic this difference is zero, and one piece is enough.
    const QPointF d = p3 - 3 * c2 + 3 * c1 - p0;
    const double error = std::sqrt(3.0) / 36.0 * std::hypot(d.x(), d.y());
    // Splitting into n pieces divides the error by n cubed, and half a unit is the aim: an error
    // of 5 gives the cube root of 10, about 2.15, so 3 pieces. The clamp ensures at least one
    // piece and stops at 16.
    const int pieces = std::clamp(int(std::ceil(std::cbrt(error / 0.5))), 1, 16);
    auto at = [&](double t) {
        const double u = 1 - t;
        return u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p3;
    };
    auto slope = [&](double t) {
        const double u = 1 - t;
        return 3 * u * u * (c1 - p0) + 6 * u * t * (c2 - c1) + 3 * t * t * (p3 - c2);
    };
    for (int i = 0; i < pieces; ++i) {
        const double t0 = double(i) / pieces, t1 = double(i + 1) / pieces;
        const QPointF a = at(t0), b = at(t1);
        // A third of the slope over the piece's length is the handle of a cubic piece; one and a
        // half handles reach the control point of the matching quadratic.
        const QPointF da = slope(t0) * ((t1 - t0) / 3), db = slope(t1) * ((t1 - t0) / 3);
        // The quadratic's control point: the mean of where the piece's two tangents lead.
        const QPointF control = ((a + 1.5 * da) + (b - 1.5 * db)) / 2;
        contour.push_back(rounded(control, false));
        // The start point is not added, as the contour already ends on it.
        contour.push_back(rounded(b, true));
    }
}

std::vector<Contour> contoursOf(const QPainterPath &path)
{
    std::vector<Contour> contours;
    QPointF last;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            contours.emplace_back();
            contours.back().push_back(rounded(e, true));
            last = e;
            break;
        case QPainterPath::LineToElement:
            if (contours.empty())
                contours.emplace_back();
            contours.back().push_back(rounded(e, true));
            last = e;
            break;
        case QPainterPath::CurveToElement: {
            // A curve takes three elements: this one holds the first control point, the next two
            // the second control point and the end. A curve that is cut short or has no contour to
            // continue is left out.
            if (contours.empty() || i + 2 >= path.elementCount())
                break;
            const QPointF c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
            addCubic(contours.back(), last, e, c2, end);
            last = end;
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement: break;
        }
    }
    // A contour closes by itself: a last point on its first is dropped, as are points that
    // repeat the one before.
    std::vector<Contour> kept;
    for (Contour &c : contours) {
        Contour clean;
        // The on-curve flag is compared too, so a control point lying on an end point is kept.
        for (const Point &p : c)
            if (clean.empty() || p.x != clean.back().x || p.y != clean.back().y || p.onCurve != clean.back().onCurve)
                clean.push_back(p);
        // A rectangle drawn with five points, the last on the first, comes out with four.
        while (clean.size() > 1 && clean.back().onCurve && clean.back().x == clean.front().x && clean.back().y == clean.front().y)
            clean.pop_back();
        // Fewer than three points enclose no area.
        if (clean.size() >= 3)
            kept.push_back(std::move(clean));
    }
    return kept;
}

// One glyph's outline record of the glyf table.
QByteArray glyphRecord(const std::vector<Contour> &contours, QRect *bounds)
{
    // A glyph without an outline, such as a space, has an empty record, and its bounds stay as the
    // caller set them.
    if (contours.empty())
        return {};
    int xMin = INT_MAX, yMin = INT_MAX, xMax = INT_MIN, yMax = INT_MIN;
    for (const Contour &c : contours)
        for (const Point &p : c) {
            xMin = std::min(xMin, p.x);
            yMin = std::min(yMin, p.y);
            xMax = std::max(xMax, p.x);
            yMax = std::max(yMax, p.y);
        }
    *bounds = QRect(QPoint(xMin, yMin), QPoint(xMax, yMax));
    TableWriter w;
    w.u16(int(contours.size()));
    w.u16(xMin);
    w.u16(yMin);
    w.u16(xMax);
    w.u16(yMax);
    // Each contour is given by the index of its last point, counted through the whole glyph:
    // contours of 4 and 3 points give 3 and 6.
    int end = -1;
    for (const Contour &c : contours) {
        end += int(c.size());
        w.u16(end);
    }
    w.u16(0); // no instructions
    // Each coordinate is the step from the point before: none when it stays, a byte when short.
    QByteArray flags, xs, ys;
    int px = 0, py = 0;
    // The same bit has two meanings: alone it says the coordinate did not change, with the short
    // bit it says the byte is positive. For x, a step of 0 writes nothing and sets 0x10, +5 writes
    // 05 and sets 0x12, -5 writes 05 and sets 0x02, and 300 writes 01 2C and sets neither.
    auto step = [](int delta, int shortBit, int sameBit, QByteArray &out) {
        if (delta == 0)
            return sameBit;
        if (std::abs(delta) < 256) {
            out.append(char(std::abs(delta)));
            return shortBit | (delta > 0 ? sameBit : 0);
        }
        out.append(char((delta >> 8) & 0xff));
        out.append(char(delta & 0xff));
        return 0;
    };
    // The previous point carries over from one contour to the next; just the glyph's first point
    // is measured from the origin.
    for (const Contour &c : contours)
        for (const Point &p : c) {
            int flag = p.onCurve ? 0x01 : 0;
            flag |= step(p.x - px, 0x02, 0x10, xs);
            flag |= step(p.y - py, 0x04, 0x20, ys);
            flags.append(char(flag));
            px = p.x;
            py = p.y;
        }
    // The format wants all flags, then all x steps, then all y steps, since the flags tell how
    // long each step is.
    w.bytes(flags);
    w.bytes(xs);
    w.bytes(ys);
    w.padTo4();
    return w.data();
}

// Keeps ASCII letters, digits and hyphens, as a PDF name with blanks would need escaping: "Some
// Sans" in "Bold" gives "SomeSans-Bold".
QByteArray postscriptName(const QRawFont &face)
{
    QByteArray name;
    auto add = [&name](const QString &part) {
        for (const QChar c : part)
            if (c.unicode() < 0x80 && (c.isLetterOrNumber() || c == QLatin1Char('-')))
                name.append(char(c.unicode()));
    };
    add(face.familyName());
    const QString style = face.styleName();
    if (!style.isEmpty()) {
        name.append('-');
        add(style);
    }
    return name.isEmpty() ? QByteArray("Font") : name;
}

// The outlines of the faces' glyphs as the font file holds them, kept for the program's run:
// the next file of the same faces reads and converts none of them again.
PdfFontSubset::Glyph convertedGlyph(const QRawFont &emFace, const QString &faceKey, quint32 faceGlyph)
{
    static QMutex mutex;
    static std::unordered_map<QString, std::unordered_map<quint32, PdfFontSubset::Glyph>> converted;
    // Held through the conversion as well, so two threads never convert into the map at once. The
    // glyph is returned by value and stays usable after the lock is gone.
    const QMutexLocker lock(&mutex);
    // The key carries no size. That works because each subset sets its face to EmSize first; a
    // face of another size would leave wrong outlines for all later users.
    auto &glyphs = converted[faceKey];
    const auto found = glyphs.find(faceGlyph);
    if (found != glyphs.end())
        return found->second;
    PdfFontSubset::Glyph glyph;
    const std::vector<Contour> contours = contoursOf(emFace.pathForGlyph(faceGlyph));
    glyph.record = glyphRecord(contours, &glyph.bounds);
    for (const Contour &c : contours)
        glyph.points += int(c.size());
    glyph.contours = int(contours.size());
    const QList<QPointF> advance = emFace.advancesForGlyphIndexes(QList<quint32>{faceGlyph});
    glyph.advance = advance.isEmpty() ? 0 : int(std::lround(advance.first().x()));
    return glyphs.emplace(faceGlyph, glyph).first->second;
}

} // namespace

// The null characters keep the parts apart, so that family "A" with style "BC" differs from family
// "AB" with style "C".
QString PdfFontSubset::FaceKey(const QRawFont &face)
{
    return face.familyName() + QChar(0) + face.styleName() + QChar(0) + QString::number(face.weight()) + QChar(0)
        + QString::number(int(face.style()));
}

PdfFontSubset::PdfFontSubset(const QRawFont &face) : m_face(face), m_key(FaceKey(face))
{
    // One pixel is now one font unit, which the outlines, advances and metrics read later all
    // count on.
    m_face.setPixelSize(EmSize);
}

// Gives a face glyph its number in the subset, the same one each time it is asked for. Numbers
// start at 1 because 0 is .notdef, so the vectors are read at number - 1. The first text that is
// not empty stays with the glyph; a later call can fill in a missing one but not replace it.
quint16 PdfFontSubset::glyph(quint32 faceGlyph, QStringView text)
{
    const auto found = m_numbers.constFind(faceGlyph);
    if (found != m_numbers.constEnd()) {
        if (m_texts[found.value() - 1].isEmpty())
            m_texts[found.value() - 1] = text.toString();
        return found.value();
    }
    // The four vectors grow together, since one index must mean the same glyph in all of them.
    m_faceGlyphs.push_back(faceGlyph);
    m_texts.push_back(text.toString());
    m_glyphs.push_back(convertedGlyph(m_face, m_key, faceGlyph));
    m_widths.push_back(thousandths(m_glyphs.back().advance));
    const auto number = quint16(m_faceGlyphs.size());
    m_numbers.insert(faceGlyph, number);
    return number;
}

QByteArray PdfFontSubset::baseFontName() const
{
    // The tag names the subset: the same glyphs of the same face give the same tag.
    quint32 hash = qHash(postscriptName(m_face));
    // The hash follows the glyphs in order of first use, so a further glyph changes the name.
    for (quint32 g : m_faceGlyphs)
        hash = hash * 31 + g;
    QByteArray tag(6, 'A');
    // The hash is written as base 26 digits, lowest first: 27 gives "BBAAAA".
    for (int i = 0; i < 6; ++i, hash /= 26)
        tag[i] = char('A' + hash % 26);
    return tag + '+' + postscriptName(m_face);
}

bool PdfFontSubset::italic() const
{
    // Oblique faces count as italic too.
    return m_face.style() != QFont::StyleNormal;
}

double PdfFontSubset::ascent() const
{
    return thousandths(m_face.ascent());
}

double PdfFontSubset::descent() const
{
    // Qt gives the descent as a positive distance, while a PDF font descriptor wants it negative
    // below the baseline.
    return -thousandths(m_face.descent());
}

double PdfFontSubset::capHeight() const
{
    return thousandths(m_face.capHeight());
}

// Writes the font file and the box around all its outlines; boundingBox must not be null.
QByteArray PdfFontSubset::trueType(QRectF *boundingBox) const
{
    const int glyphs = glyphCount() + 1; // with the empty .notdef first
    TableWriter glyf, loca, hmtx;
    QRect box;
    int maxPoints = 0, maxContours = 0, maxAdvance = 0;
    // loca holds one offset more than there are glyphs, each glyph reaching from its own offset to
    // the next. The two zeros make .notdef empty; with two real glyphs the list is 0, 0, end of
    // first, end of second.
    loca.u32(0);
    hmtx.u16(0);
    hmtx.u16(0);
    loca.u32(0);
    for (int g = 1; g < glyphs; ++g) {
        const Glyph &glyph = m_glyphs[g - 1];
        glyf.bytes(glyph.record);
        loca.u32(quint32(glyf.size()));
        maxPoints = std::max(maxPoints, glyph.points);
        maxContours = std::max(maxContours, glyph.contours);
        // Glyphs without an outline have no bounds and must not stretch the box.
        if (!glyph.bounds.isNull())
            box = box.isNull() ? glyph.bounds : box.united(glyph.bounds);
        maxAdvance = std::max(maxAdvance, glyph.advance);
        hmtx.u16(glyph.advance);
        hmtx.u16(glyph.bounds.isNull() ? 0 : glyph.bounds.left());
    }
    *boundingBox = QRectF(thousandths(box.left()), thousandths(box.top()), thousandths(box.width()), thousandths(box.height()));

    TableWriter head;
    head.u32(0x00010000);
    head.u32(0x00010000);
    head.u32(0); // the whole file's checksum adjustment, filled in below
    head.u32(0x5F0F3CF5);
    head.u16(0x000B);
    head.u16(EmSize);
    for (int i = 0; i < 4; ++i)
        head.u32(0); // created, modified
    // The y axis already points up here, so top() is the lowest y and bottom() the highest. The
    // rectangle was made from its corner points, so right() and bottom() give the exact maxima.
    head.u16(box.left());
    head.u16(box.top());
    head.u16(box.right());
    head.u16(box.bottom());
    head.u16((m_face.weight() >= QFont::Bold ? 1 : 0) | (italic() ? 2 : 0));
    head.u16(8);
    head.u16(2);
    // Must agree with the 32-bit offsets written to loca above.
    head.u16(1); // long offsets in loca
    head.u16(0);

    TableWriter hhea;
    hhea.u32(0x00010000);
    hhea.u16(int(std::lround(m_face.ascent())));
    hhea.u16(-int(std::lround(m_face.descent())));
    hhea.u16(int(std::lround(m_face.leading())));
    hhea.u16(maxAdvance);
    hhea.u16(box.left());
    hhea.u16(0);
    hhea.u16(box.right());
    hhea.u16(1);
    hhea.u16(0);
    hhea.u16(0);
    for (int i = 0; i < 5; ++i)
        hhea.u16(0);
    // Equal to the glyph count, because hmtx has a full pair of advance and left bearing for each
    // glyph.
    hhea.u16(glyphs);

    TableWriter maxp;
    maxp.u32(0x00010000);
    maxp.u16(glyphs);
    maxp.u16(maxPoints);
    maxp.u16(maxContours);
    maxp.u16(0);
    maxp.u16(0);
    maxp.u16(2);
    for (int i = 0; i < 8; ++i)
        maxp.u16(0);

    // A character map of the characters the glyphs show, for readers that look a glyph up.
    std::map<int, int> codes;
    // Glyphs showing several characters, such as a ligature for "fi", cannot be held in this map
    // and are left to toUnicode(). Where two glyphs show one character, the first keeps it. The
    // map's order gives the ascending codes the table needs.
    for (int g = 1; g < glyphs; ++g) {
        const QString &text = m_texts[g - 1];
        if (text.size() == 1 && !text.front().isSurrogate() && text.front().unicode() < 0xffff)
            codes.emplace(text.front().unicode(), g);
    }
    TableWriter cmap;
    // Each code is a segment of its own, and the format demands a closing one at 0xffff, which is
    // why that code was kept out above.
    const int segments = int(codes.size()) + 1;
    cmap.u16(0);
    cmap.u16(1);
    cmap.u16(3);
    cmap.u16(1);
    cmap.u32(12);
    cmap.u16(4);
    // 16 bytes of fixed fields and four 16-bit values per segment: three codes make four segments
    // and 48 bytes.
    cmap.u16(16 + segments * 8);
    cmap.u16(0);
    // The largest power of two within the segment count, for the reader's binary search: 5
    // segments give 4 and 2, written as 10, 8, 2 and 2.
    int searchRange = 1, entrySelector = 0;
    while (searchRange * 2 <= segments) {
        searchRange *= 2;
        ++entrySelector;
    }
    cmap.u16(segments * 2);
    cmap.u16(searchRange * 2);
    cmap.u16(entrySelector);
    cmap.u16(segments * 2 - searchRange * 2);
    for (const auto &[code, g] : codes)
        cmap.u16(code);
    cmap.u16(0xffff);
    cmap.u16(0);
    // The start codes repeat the end codes, as each segment covers one character.
    for (const auto &[code, g] : codes)
        cmap.u16(code);
    cmap.u16(0xffff);
    // The reader adds this to the code modulo 65536: glyph 3 for code 65 is stored as 0xFFC2, and
    // 65 + 65474 wraps to 3.
    for (const auto &[code, g] : codes)
        cmap.u16((g - code) & 0xffff);
    // Takes the closing 0xffff to 0, the .notdef glyph.
    cmap.u16(1);
    for (int i = 0; i < segments; ++i)
        cmap.u16(0);

    TableWriter post;
    post.u32(0x00030000);
    post.u32(italic() ? quint32(-12 << 16) : 0);
    // Qt counts the underline's position downwards from the baseline, the font file upwards.
    post.u16(-int(std::lround(m_face.underlinePosition())));
    post.u16(int(std::lround(m_face.lineThickness())));
    for (int i = 0; i < 5; ++i)
        post.u32(0);

    // The table directory must be sorted by tag, which the map does by itself.
    const std::map<QByteArray, QByteArray> tables{{"cmap", cmap.data()}, {"glyf", glyf.data()}, {"head", head.data()},
                                                  {"hhea", hhea.data()}, {"hmtx", hmtx.data()}, {"loca", loca.data()},
                                                  {"maxp", maxp.data()}, {"post", post.data()}};
    TableWriter file;
    const int count = int(tables.size());
    int range = 1, selector = 0;
    while (range * 2 <= count) {
        range *= 2;
        ++selector;
    }
    file.u32(0x00010000);
    file.u16(count);
    file.u16(range * 16);
    file.u16(selector);
    file.u16(count * 16 - range * 16);
    // The data starts after the 12-byte header and 16 bytes per table, at 140 for eight tables.
    quint32 offset = 12 + 16 * count;
    qsizetype headAt = 0;
    for (const auto &[tag, data] : tables) {
        file.bytes(tag);
        file.u32(checksum(data));
        file.u32(offset);
        file.u32(quint32(data.size()));
        if (tag == "head")
            headAt = offset;
        // The directory gives the true size, but the next table starts at a multiple of four: 54
        // bytes take up 56. This has to match the padding in the loop below.
        offset += quint32((data.size() + 3) & ~3);
    }
    for (const auto &[tag, data] : tables) {
        file.bytes(data);
        file.padTo4();
    }
    QByteArray out = file.data();
    // With the field still zero, the whole file is summed and the difference stored 8 bytes into
    // head, so that the finished file sums to 0xB1B0AFBA. Nothing may change in the file after
    // this.
    qToBigEndian<quint32>(0xB1B0AFBA - checksum(out), out.data() + headAt + 8);
    return out;
}

QByteArray PdfFontSubset::toUnicode() const
{
    // Four digits per UTF-16 unit, so a glyph may stand for several characters: "fi" becomes
    // 00660069.
    auto hex = [](QStringView text) {
        QByteArray out;
        for (const QChar c : text)
            out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
        return out;
    };
    QByteArray map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // Glyphs without a text are left out, as there is nothing to map them to.
    std::vector<int> shown;
    for (int g = 1; g <= glyphCount(); ++g)
        if (!m_texts[g - 1].isEmpty())
            shown.push_back(g);
    // A CMap block may hold at most 100 entries: 230 glyphs go out as 100, 100 and 30.
    for (size_t from = 0; from < shown.size(); from += 100) {
        const size_t to = std::min(shown.size(), from + 100);
        map += QByteArray::number(qulonglong(to - from)) + " beginbfchar\n";
        // The left side is the number glyph() gave out: the first glyph, showing "A", becomes
        // <0001> <0041>.
        for (size_t i = from; i < to; ++i)
            map += '<' + QByteArray::number(shown[i], 16).rightJustified(4, '0') + "> <" + hex(m_texts[shown[i] - 1]) + ">\n";
        map += "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return map;
}

} // namespace Report
