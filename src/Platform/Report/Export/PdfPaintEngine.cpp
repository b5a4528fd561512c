/*
 * Turns QPainter's calls into PDF content operators, gathered in m_page from startPage until
 * finishPage hands them to the writer. updateState records the painter's state; the drawing
 * methods write what they need of it just before a shape, comparing with m_written so that
 * unchanged settings are not repeated. The clip comes first, then opacity, colours and pen, then
 * the transform inside its own q and Q. Text is shaped once for a string, font and width and kept
 * in m_shaped, from which replayText can draw it again. m_complete turns false when a call asks
 * for something the page does not fully show.
 */
#include "Platform/Report/Export/PdfPaintEngine.h"

#include <QPixmap>
#include <QTextLayout>
#include <QVarLengthArray>
#include <cmath>

#include "Platform/Report/Export/PdfFontSubset.h"
#include "Platform/Report/Export/PdfWriter.h"

namespace Report {

namespace {

// The operators of one text, gathered before they join the page: the page grows once a text
// instead of once an operator, number and glyph.
class TextOperators {
public:
    template <qsizetype N>
    void add(const char (&text)[N])
    {
        // N counts the literal's closing zero, which must not reach the page: "BT\n" has N = 4 and
        // adds 3 bytes.
        m_bytes.append(text, N - 1);
    }
    void add(char c) { m_bytes.append(c); }
    void add(const QByteArray &bytes) { m_bytes.append(bytes.constData(), bytes.size()); }
    void number(double value)
    {
        // The number is built backwards from the end of the buffer, so its first byte is wherever
        // PdfNumberBefore stopped.
        char buffer[PdfNumberRoom];
        char *end = buffer + sizeof buffer;
        const char *start = PdfNumberBefore(end, value);
        m_bytes.append(start, end - start);
    }
    void glyph(quint16 glyph)
    {
        // A glyph number is a two-byte code in a hexadecimal string, so it needs all four digits:
        // 26 is written 001A.
        static const char digits[] = "0123456789ABCDEF";
        const char hex[4] = {digits[glyph >> 12], digits[(glyph >> 8) & 0xf], digits[(glyph >> 4) & 0xf], digits[glyph & 0xf]};
        m_bytes.append(hex, 4);
    }
    void appendTo(QByteArray &page) const { page.append(m_bytes.constData(), m_bytes.size()); }

private:
    QVarLengthArray<char, 1024> m_bytes;
};

bool isIdentity(const QTransform &t)
{
    return t.type() == QTransform::TxNone;
}

// Characters the fast road shapes one glyph each, without neighbours changing them: Latin,
// Greek and Cyrillic; marks, joining scripts and surrogates go through the text layout.
bool shapesPlainly(const QString &text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // Control characters are turned away as well as the scripts from U+0530 up and the
        // combining marks. An empty text passes, so callers that mind must test for it.
        if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u >= 0x0530 || (u >= 0x0300 && u < 0x0370))
            return false;
    }
    return true;
}

} // namespace

PdfPaintEngine::PdfPaintEngine(PdfWriter &writer)
    : QPaintEngine(QPaintEngine::AllFeatures), m_writer(writer)
{
}

bool PdfPaintEngine::begin(QPaintDevice *)
{
    // The engine may be begun again after an end, so nothing of an earlier painter's state may
    // remain, the clips above all.
    m_transform = QTransform();
    m_pen = QPen();
    m_brush = QBrush();
    m_opacity = 1;
    m_clipEnabled = false;
    m_clips.clear();
    m_complete = true;
    startPage();
    return true;
}

bool PdfPaintEngine::end()
{
    finishPage();
    return true;
}

void PdfPaintEngine::startPage()
{
    // Device dots with y down become the file's points with y up; the first q is the one the
    // clip is set in and taken back from.
    m_page.clear();
    // At 600 dots to the inch the scale is 0.12: a dot at y = 0 lands at the page's full height in
    // points, and one at the bottom lands at 0. The operands follow each other directly, so the
    // separator has to come with each number.
    const double scale = 72.0 / m_writer.resolution();
    AppendPdfNumber(m_page, scale);
    m_page += "0 0 ";
    AppendPdfNumber(m_page, -scale);
    m_page += "0 ";
    AppendPdfNumber(m_page, m_writer.height() * scale);
    m_page += "cm\nq\n";
    // A new page starts from the file's default graphics state, so what the last page had set no
    // longer counts.
    m_written = Written();
    m_clipWritten = false;
}

void PdfPaintEngine::finishPage()
{
    // Closes the q that startPage or the latest applyClip left open; the two must stay balanced on
    // each page.
    m_page += "Q\n";
    m_writer.addPage(m_page);
    m_page.clear();
}

void PdfPaintEngine::updateState(const QPaintEngineState &state)
{
    // Only the parts flagged as changed are read. The transform is taken before the clip because a
    // clip path that arrives in the same call is mapped with it.
    const DirtyFlags flags = state.state();
    if (flags & DirtyTransform)
        m_transform = state.transform();
    if (flags & DirtyPen)
        m_pen = state.pen();
    if (flags & DirtyBrush)
        m_brush = state.brush();
    if (flags & DirtyOpacity)
        m_opacity = state.opacity();
    // Shapes are still drawn after this, as if painted over the page in the normal way; only the
    // flag tells that the result differs.
    if ((flags & DirtyCompositionMode) && state.compositionMode() != QPainter::CompositionMode_SourceOver)
        m_complete = false;
    if ((flags & DirtyBackgroundMode) && state.backgroundMode() == Qt::OpaqueMode)
        m_complete = false;
    if (flags & DirtyClipEnabled) {
        // The clips stay listed while clipping is off, so switching it on again brings them back.
        m_clipEnabled = state.isClipEnabled();
        m_clipWritten = false;
    }
    if (flags & (DirtyClipPath | DirtyClipRegion)) {
        QPainterPath path;
        if (flags & DirtyClipPath) {
            path = state.clipPath();
        } else {
            path.addRegion(state.clipRegion());
        }
        // Clips are kept in device space: applyClip writes them outside a shape's own transform,
        // and a later change of transform must not move them.
        path = m_transform.map(path);
        switch (state.clipOperation()) {
        case Qt::NoClip:
            m_clips.clear();
            m_clipEnabled = false;
            break;
        case Qt::ReplaceClip:
            m_clips.clear();
            m_clips.emplace_back(path, path.fillRule() == Qt::OddEvenFill);
            m_clipEnabled = true;
            break;
        case Qt::IntersectClip:
            // The list stands for the intersection of its paths. Each keeps its own fill rule,
            // which is why they are not merged into one path.
            m_clips.emplace_back(path, path.fillRule() == Qt::OddEvenFill);
            m_clipEnabled = true;
            break;
        }
        m_clipWritten = false;
    }
}

void PdfPaintEngine::applyClip()
{
    // Must run before opacity, colour or pen is written for a shape, since the Q below would undo
    // them.
    if (m_clipWritten)
        return;
    // A clip in the file can only shrink, so a new one starts from the state saved before the old.
    // That Q also takes back colours, pen and opacity, hence the fresh m_written.
    m_page += "Q\nq\n";
    m_written = Written();
    if (m_clipEnabled)
        for (const auto &[path, oddEven] : m_clips) {
            // W intersects with the clip so far, so writing the paths in turn gives their common
            // area; n then ends the path without painting it.
            addPath(path);
            m_page += oddEven ? "W* n\n" : "W n\n";
        }
    m_clipWritten = true;
}

void PdfPaintEngine::point(const QPointF &p)
{
    AppendPdfNumber(m_page, p.x());
    AppendPdfNumber(m_page, p.y());
}

void PdfPaintEngine::setAlpha(int stroke, int fill)
{
    // Both opacities go by one named state, so a change of either writes both. A caller that needs
    // only one passes the written value for the other, which avoids a needless switch.
    if (stroke == m_written.strokeAlpha && fill == m_written.fillAlpha)
        return;
    m_page += '/' + m_writer.alphaName(stroke, fill) + " gs\n";
    m_written.strokeAlpha = stroke;
    m_written.fillAlpha = fill;
}

void PdfPaintEngine::setFill(const QColor &color)
{
    // rgb() leaves alpha out, so two colours that differ only in opacity count as the same here;
    // setAlpha deals with the rest.
    if (color.rgb() == m_written.fill.rgb())
        return;
    AppendPdfNumber(m_page, color.redF());
    AppendPdfNumber(m_page, color.greenF());
    AppendPdfNumber(m_page, color.blueF());
    m_page += "rg\n";
    m_written.fill = color;
}

void PdfPaintEngine::setStroke(const QPen &pen)
{
    const QColor color = pen.color();
    if (color.rgb() != m_written.stroke.rgb()) {
        AppendPdfNumber(m_page, color.redF());
        AppendPdfNumber(m_page, color.greenF());
        AppendPdfNumber(m_page, color.blueF());
        m_page += "RG\n";
        m_written.stroke = color;
    }
    const double width = pen.widthF();
    // The width is written in the pen's own units. The transform that follows scales the line
    // along with its path.
    if (width != m_written.width) {
        AppendPdfNumber(m_page, width);
        m_page += "w\n";
        m_written.width = width;
    }
    // The file's numbers for caps are 0 flat, 1 round and 2 square; for joins, below, 0 mitre, 1
    // round and 2 bevel. Other join styles fall to the mitre.
    const int cap = pen.capStyle() == Qt::RoundCap ? 1 : pen.capStyle() == Qt::SquareCap ? 2 : 0;
    if (cap != m_written.cap) {
        m_page += QByteArray::number(cap) + " J\n";
        m_written.cap = cap;
    }
    const int join = pen.joinStyle() == Qt::RoundJoin ? 1 : pen.joinStyle() == Qt::BevelJoin ? 2 : 0;
    if (join != m_written.join) {
        m_page += QByteArray::number(join) + " j\n";
        m_written.join = join;
    }
    QByteArray dash = "[";
    if (pen.style() != Qt::SolidLine) {
        // Qt counts dashes in pen widths, the file in units.
        const double unit = width > 0 ? width : 1;
        // With a pen 2 wide, a pattern of 4 and 2 becomes 8 and 4. The lower bound keeps a zero
        // length out, as the file does not allow a pattern of zeros alone.
        for (const double length : pen.dashPattern())
            AppendPdfNumber(dash, std::max(0.0001, length * unit));
        dash += "] ";
        AppendPdfNumber(dash, pen.dashOffset() * unit);
    } else {
        dash += "] 0 ";
    }
    dash += "d\n";
    // An empty record means that no dash was written since the last reset, when lines are solid
    // anyway, so a solid pen then writes nothing. After a dashed pen the record is not empty and
    // the solid pattern is written out.
    if (dash != m_written.dash && !(m_written.dash.isEmpty() && pen.style() == Qt::SolidLine)) {
        m_page += dash;
        m_written.dash = dash;
    }
}

bool PdfPaintEngine::brushDrawable(const QBrush &brush)
{
    if (brush.style() == Qt::NoBrush)
        return false;
    // A pattern, gradient or texture is still filled, in the brush's plain colour, but the page is
    // marked as incomplete.
    if (brush.style() != Qt::SolidPattern)
        m_complete = false;
    return true;
}

bool PdfPaintEngine::beginTransform()
{
    // The result tells whether a q was opened and has to reach endTransform, or the saved states
    // go out of balance.
    if (isIdentity(m_transform))
        return false;
    m_page += "q\n";
    const QTransform &t = m_transform;
    // The file takes the six numbers in this same order, as both write a point as a row multiplied
    // by the matrix.
    for (const double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
        AppendPdfNumber(m_page, v);
    m_page += "cm\n";
    return true;
}

void PdfPaintEngine::endTransform(bool transformed)
{
    if (!transformed)
        return;
    // Colours and pens are set before the q, so the Q keeps them.
    m_page += "Q\n";
}

void PdfPaintEngine::addPath(const QPainterPath &path)
{
    QPointF start;
    bool open = false;
    // A subpath that returns to its start is closed with h, so a stroke joins there instead of
    // ending in two caps. One that ends elsewhere stays open; a fill closes it by itself.
    auto close = [&](const QPointF &last) {
        if (open && last == start)
            m_page += "h\n";
    };
    QPointF last;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            // A new subpath ends the one before, which must be settled while start and last still
            // describe it.
            close(last);
            start = last = e;
            open = true;
            point(e);
            m_page += "m\n";
            break;
        case QPainterPath::LineToElement:
            last = e;
            point(e);
            m_page += "l\n";
            break;
        case QPainterPath::CurveToElement:
            // A curve takes three elements: this one and the two data elements after it, which i
            // then steps over. A curve cut short at the end of the path is left out.
            if (i + 2 < path.elementCount()) {
                point(e);
                point(path.elementAt(i + 1));
                last = path.elementAt(i + 2);
                point(last);
                m_page += "c\n";
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement: break;
        }
    }
    close(last);
}

void PdfPaintEngine::paintPath(bool fill, bool stroke, bool oddEven)
{
    // One operator fills and strokes the same path, since painting uses it up. The starred forms
    // take the even-odd rule; stroking has no rule.
    if (fill && stroke)
        m_page += oddEven ? "B*\n" : "B\n";
    else if (fill)
        m_page += oddEven ? "f*\n" : "f\n";
    else if (stroke)
        m_page += "S\n";
    else
        m_page += "n\n";
}

bool PdfPaintEngine::beginShape(bool fill, bool stroke)
{
    // The order matters: applyClip forgets the written state, and colours and pen must be set
    // before the transform's q so that they outlast its Q.
    applyClip();
    if (stroke && m_pen.brush().style() != Qt::SolidPattern)
        m_complete = false;
    // Pen and brush alpha are each multiplied by the painter's opacity: an alpha of 200 at 0.5
    // gives 100. The side that is not painted keeps its written value.
    setAlpha(stroke ? qRound(m_pen.color().alpha() * m_opacity) : m_written.strokeAlpha,
             fill ? qRound(m_brush.color().alpha() * m_opacity) : m_written.fillAlpha);
    if (fill)
        setFill(m_brush.color());
    if (stroke)
        setStroke(m_pen);
    return beginTransform();
}

void PdfPaintEngine::drawPath(const QPainterPath &path)
{
    const bool stroke = m_pen.style() != Qt::NoPen;
    const bool fill = brushDrawable(m_brush);
    if ((!stroke && !fill) || path.isEmpty())
        return;
    // The path is written after the transform, so its points stay in the painter's own
    // coordinates.
    const bool transformed = beginShape(fill, stroke);
    addPath(path);
    paintPath(fill, stroke, path.fillRule() == Qt::OddEvenFill);
    endTransform(transformed);
}

void PdfPaintEngine::drawRects(const QRectF *rects, int count)
{
    const bool stroke = m_pen.style() != Qt::NoPen;
    const bool fill = brushDrawable(m_brush);
    if ((!stroke && !fill) || count <= 0)
        return;
    const bool transformed = beginShape(fill, stroke);
    // All rectangles form one path painted by a single operator. Under the nonzero rule, overlaps
    // of rectangles that run the same way stay filled, where even-odd would leave holes.
    for (int i = 0; i < count; ++i) {
        point(rects[i].topLeft());
        AppendPdfNumber(m_page, rects[i].width());
        AppendPdfNumber(m_page, rects[i].height());
        m_page += "re\n";
    }
    paintPath(fill, stroke, false);
    endTransform(transformed);
}

void PdfPaintEngine::drawLines(const QLineF *lines, int count)
{
    if (m_pen.style() == Qt::NoPen || count <= 0)
        return;
    applyClip();
    if (m_pen.brush().style() != Qt::SolidPattern)
        m_complete = false;
    // The brush plays no part in lines, so the fill opacity is left as written.
    setAlpha(qRound(m_pen.color().alpha() * m_opacity), m_written.fillAlpha);
    setStroke(m_pen);
    const bool transformed = beginTransform();
    for (int i = 0; i < count; ++i) {
        // Each line is a subpath of its own, so neighbours that share an end get caps there and no
        // join.
        point(lines[i].p1());
        m_page += "m\n";
        point(lines[i].p2());
        m_page += "l\n";
    }
    m_page += "S\n";
    endTransform(transformed);
}

void PdfPaintEngine::drawPolygon(const QPointF *points, int count, PolygonDrawMode mode)
{
    if (count < 2)
        return;
    QPainterPath path;
    path.moveTo(points[0]);
    for (int i = 1; i < count; ++i)
        path.lineTo(points[i]);
    if (mode == PolylineMode) {
        // A polyline is never filled, but drawPath fills with the current brush, so the brush is
        // put away for the call. It has to be restored, because updateState sets it only when the
        // painter reports a change.
        const QBrush brush = m_brush;
        m_brush = QBrush();
        drawPath(path);
        m_brush = brush;
        return;
    }
    path.closeSubpath();
    path.setFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
    drawPath(path);
}

void PdfPaintEngine::drawPixmap(const QRectF &r, const QPixmap &pixmap, const QRectF &source)
{
    // A bitmap paints in the pen's colour where it is set: a stencil this file does not draw.
    if (pixmap.depth() == 1)
        m_complete = false;
    drawImage(r, pixmap.toImage(), source, Qt::AutoColor);
}

void PdfPaintEngine::drawImage(const QRectF &r, const QImage &image, const QRectF &source, Qt::ImageConversionFlags)
{
    if (image.isNull() || r.isEmpty())
        return;
    // The source is widened to whole pixels and then cut to the image; an empty result draws
    // nothing.
    const QRect part = source.toAlignedRect().intersected(image.rect());
    if (part.isEmpty())
        return;
    // The whole image is passed on as it is; pixels are copied only for a part.
    const QImage shown = part == image.rect() ? image : image.copy(part);
    applyClip();
    // Images have no pen or brush, so their fill opacity is the painter's alone: 0.5 gives 128.
    setAlpha(m_written.strokeAlpha, qRound(255 * m_opacity));
    // The writer is given the smoothing hint along with the pixels, so it is read at the time of
    // drawing.
    const QByteArray name = m_writer.imageName(shown, painter()->renderHints() & QPainter::SmoothPixmapTransform);
    m_page += "q\n";
    // The transform shares the q of the placement matrix below, so a single Q ends both.
    if (!isIdentity(m_transform)) {
        const QTransform &t = m_transform;
        for (const double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
            AppendPdfNumber(m_page, v);
        m_page += "cm\n";
    }
    // The image's unit square, its first row at the top.
    AppendPdfNumber(m_page, r.width());
    m_page += "0 0 ";
    // A 30 by 40 image at (10, 20) gets the matrix 30 0 0 -40 10 60. The top of the unit square, y
    // = 1, lands at 60 - 40 = 20, the rectangle's upper edge.
    AppendPdfNumber(m_page, -r.height());
    point(QPointF(r.left(), r.bottom()));
    // Q takes the state back to what was set before q, which m_written still tells.
    m_page += "cm\n/" + name + " Do\nQ\n";
}

void PdfPaintEngine::drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &)
{
    m_complete = false;
}

const PdfPaintEngine::UsedFont &PdfPaintEngine::fontOf(const QRawFont &face)
{
    // The same few faces at the same sizes draw every text: known by their font engine, they
    // are found without naming them.
    for (const UsedFont &used : m_usedFonts)
        if (used.face == face)
            return used;
    UsedFont used{face, {}, nullptr};
    // The writer supplies both the name used in the page and the subset that numbers the glyphs;
    // the two belong together.
    used.name = m_writer.fontName(face, &used.subset);
    m_usedFonts.push_back(used);
    return m_usedFonts.back();
}

const QRawFont &PdfPaintEngine::faceOf(const QFont &font)
{
    // Fonts are compared in full, so one family at two sizes makes two faces.
    for (const auto &[made, face] : m_faces)
        if (made == font)
            return face;
    m_faces.emplace_back(font, QRawFont::fromFont(font));
    return m_faces.back().second;
}

std::vector<PdfPaintEngine::Run> PdfPaintEngine::shapedByLayout(const QFont &font, const QString &text) const
{
    // Laying out against the writer measures the text at the file's resolution, so positions come
    // in its dots.
    QTextLayout layout(text, font, &m_writer);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Far wider than a text needs, so that everything stays on the one line that is made.
    line.setLineWidth(1e9);
    layout.endLayout();
    std::vector<Run> runs;
    for (const QGlyphRun &glyphRun : layout.glyphRuns()) {
        Run run;
        run.face = glyphRun.rawFont();
        const QList<quint32> glyphs = glyphRun.glyphIndexes();
        const QList<QPointF> positions = glyphRun.positions();
        // A character no face has shows nothing, as in the painter's own drawing.
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
            if (glyphs[i] != 0) {
                // Glyph and position are added together, so the same index serves both lists even
                // after glyphs were left out.
                run.glyphs.push_back(glyphs[i]);
                run.x.push_back(positions[i].x());
            }
        // What each glyph shows: the characters of the text that map to it in its face.
        for (const quint32 g : run.glyphs) {
            QString shown;
            for (qsizetype i = 0; i < text.size() && shown.isEmpty(); ++i) {
                // A surrogate pair is looked up as one character of two units, and i later skips
                // its second half.
                const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
                const QList<quint32> own = run.face.glyphIndexesForString(text.mid(i, n));
                // Only a character that gives exactly this glyph alone counts. A ligature usually
                // matches none and is recorded as U+FFFD.
                if (own.size() == 1 && own.first() == g)
                    shown = text.mid(i, n);
                i += n - 1;
            }
            run.text += shown.isEmpty() ? QString(QChar(0xfffd)) : shown;
            run.text += QChar(0); // the glyphs' texts are kept apart
        }
        runs.push_back(std::move(run));
    }
    return runs;
}

const std::vector<PdfPaintEngine::Run> &PdfPaintEngine::shaped(const QFont &font, const QString &text, double width)
{
    // The width is part of what is looked up, because the same words may be justified differently
    // from line to line. The returned runs live in this list, so a later call that adds to it can
    // leave the reference dangling.
    std::vector<Shaped> &known = m_shaped[text];
    for (const Shaped &s : known)
        if (s.width == width && s.font == font)
            return s.runs;
    std::vector<Run> runs;
    double natural = -1;
    if (shapesPlainly(text)) {
        const QRawFont &face = faceOf(font);
        const QList<quint32> glyphs = face.glyphIndexesForString(text);
        // Needs one glyph for each character, none of them missing; otherwise position i in the
        // text would not be glyph i.
        if (glyphs.size() == text.size() && !glyphs.contains(0u)) {
            const QList<QPointF> advances = face.advancesForGlyphIndexes(glyphs);
            Run run;
            run.face = face;
            run.glyphs.assign(glyphs.begin(), glyphs.end());
            double x = 0;
            for (qsizetype i = 0; i < glyphs.size(); ++i) {
                run.x.push_back(x);
                x += advances[i].x();
                run.text += text.at(i);
                run.text += QChar(0);
            }
            natural = x;
            // The painter's layout kerned or fitted the line otherwise: its glyphs are the truth.
            if (std::abs(natural - width) <= 0.5)
                runs.push_back(std::move(run));
        }
    }
    if (runs.empty()) {
        runs = shapedByLayout(font, text);
        natural = 0;
        // The natural width is the farthest right end over the runs: the last glyph's place plus
        // its advance.
        for (const Run &run : runs)
            if (!run.x.empty()) {
                const QList<QPointF> last = run.face.advancesForGlyphIndexes(QList<quint32>{run.glyphs.back()});
                natural = std::max(natural, run.x.back() + (last.isEmpty() ? 0 : last.first().x()));
            }
        // A justified line is wider than its words: the painter spread the gap over its spaces.
        const double extra = width - natural;
        // Spaces at either end are not counted, so the gap is divided among those between words.
        int spaces = 0;
        for (const QChar c : QStringView(text).trimmed())
            spaces += c == QLatin1Char(' ');
        // For "a b c" that is 90 wide in a line of 100, two spaces get 5 each: b moves by 5 and c
        // by 10. Differences up to half a dot are taken as rounding. Several runs are left as laid
        // out, as the shift is not carried from one to the next.
        if (extra > 0.5 && spaces > 0 && runs.size() == 1) {
            Run &run = runs.front();
            const double each = extra / spaces;
            double shift = 0;
            const QStringList shown = run.text.split(QChar(0));
            for (size_t i = 0; i < run.x.size(); ++i) {
                // The shift is applied before it grows, so a space keeps its place and only the
                // glyphs after it move on.
                run.x[i] += shift;
                if (qsizetype(i) < shown.size() && shown[i] == QLatin1String(" ") && run.x[i] + 0.5 < width - shift)
                    shift += each;
            }
        }
    }
    known.push_back({font, width, std::move(runs)});
    return known.back().runs;
}

void PdfPaintEngine::drawTextItem(const QPointF &p, const QTextItem &textItem)
{
    // Text takes the pen's colour, so without a pen there is nothing to show.
    const QString text = textItem.text();
    if (text.isEmpty() || m_pen.style() == Qt::NoPen)
        return;
    drawRuns(p, shaped(textItem.font(), text, textItem.width()));
}

const std::vector<PdfPaintEngine::Run> *PdfPaintEngine::shapedBefore(const QFont &font, const QString &text) const
{
    const auto known = m_shaped.constFind(text);
    if (known == m_shaped.constEnd())
        return nullptr;
    const std::vector<Run> *runs = nullptr;
    // The caller gives no width, so the answer must be the only one. If the same font has this
    // text at two widths, nothing is returned rather than a guess.
    for (const Shaped &s : *known)
        if (s.font == font) {
            if (runs)
                return nullptr;
            runs = &s.runs;
        }
    return runs;
}

bool PdfPaintEngine::replayText(const QPointF &baseline, const QString &text)
{
    // The painter hands its changes over only when it draws. A new pen, brush, font or hint is
    // taken here as the painter would hand it over (it hands the same again at its next step);
    // a new place, clip, opacity or way of painting is left to the painter's own drawing.
    constexpr DirtyFlags handedHere = DirtyPen | DirtyBrush | DirtyFont | DirtyHints | DirtyBackground;
    // False means that nothing was written, and the caller has to draw the text through the
    // painter.
    if (!state || (state->state() & ~handedHere) || state->backgroundMode() != Qt::TransparentMode)
        return false;
    const QFont font = state->font();
    // Lines and small capitals are the painter's own work around the glyphs.
    if (font.underline() || font.overline() || font.strikeOut() || font.capitalization() != QFont::MixedCase)
        return false;
    if (text.isEmpty() || state->pen().style() == Qt::NoPen || !shapesPlainly(text))
        return false;
    // Found only after the same text in the same font has come through drawTextItem, which leaves
    // the shaped runs behind.
    const std::vector<Run> *runs = shapedBefore(font, text);
    if (!runs)
        return false;
    // Takes over a pen that is still waiting; without this the text would come out in the colour
    // of the last thing drawn.
    if (state->state())
        updateState(*state);
    // The painter starts a line at a 64th of a dot, cut towards zero, and its baseline as given.
    drawRuns(QPointF(int(baseline.x() * 64) / 64.0, baseline.y()), *runs);
    return true;
}

void PdfPaintEngine::drawRuns(const QPointF &p, const std::vector<Run> &runs)
{
    applyClip();
    if (m_pen.brush().style() != Qt::SolidPattern)
        m_complete = false;
    // Glyphs are filled, not stroked, so the pen's colour and alpha go to the fill side.
    setAlpha(m_written.strokeAlpha, qRound(m_pen.color().alpha() * m_opacity));
    setFill(m_pen.color());
    TextOperators out;
    out.add("BT\n");
    for (const Run &run : runs) {
        // A run can be left empty when its glyphs were all missing; the first position read below
        // needs at least one.
        if (run.glyphs.empty())
            continue;
        const UsedFont &font = fontOf(run.face);
        // In dots, the unit of the page's coordinates, not in points.
        const double size = run.face.pixelSize();
        out.add('/');
        out.add(font.name);
        out.add(' ');
        out.number(size);
        out.add("Tf\n");
        // Glyphs stand upright on the baseline in the device's y-down space.
        const double x = p.x() + run.x.front();
        if (isIdentity(m_transform)) {
            // The -1 undoes the mirroring that startPage set up for the page, without which the
            // letters would stand on their heads.
            out.add("1 0 0 -1 ");
            out.number(x);
            out.number(p.y());
        } else {
            // The left matrix applies first: the glyphs are turned upright and moved to their
            // place, and then the painter's transform acts on the whole.
            const QTransform placed = QTransform(1, 0, 0, -1, x, p.y()) * m_transform;
            for (const double v : {placed.m11(), placed.m12(), placed.m21(), placed.m22(), placed.dx(), placed.dy()})
                out.number(v);
        }
        out.add("Tm\n[<");
        // The run's text holds one piece for each glyph, each ended by a zero; at walks along them
        // in step with i.
        qsizetype at = 0;
        for (size_t i = 0; i < run.glyphs.size(); ++i) {
            const qsizetype end = run.text.indexOf(QChar(0), at);
            // The first use of a glyph gives it its number in the subset, so drawing is also what
            // decides what the font file will hold.
            const quint16 glyph = font.subset->glyph(run.glyphs[i], QStringView(run.text).mid(at, end - at));
            at = end + 1;
            out.glyph(glyph);
            if (i + 1 < run.glyphs.size()) {
                // The file moves on by the glyph's width; the layout placed the next one here.
                const double moved = font.subset->width(glyph) * size / 1000.0;
                // TJ subtracts its numbers, in thousandths of the font size. At size 20, a glyph
                // of width 500 moves on by 10; if the next one belongs 10.4 further, the number is
                // (10 - 10.4) * 1000 / 20 = -20, which adds the missing 0.4.
                const double adjust = (moved - (run.x[i + 1] - run.x[i])) * 1000.0 / size;
                // Smaller corrections would only lengthen the file: at size 20 this limit is a
                // thousandth of a dot. A larger one closes the hexadecimal string, stands between
                // the two parts and opens the next.
                if (std::abs(adjust) >= 0.05) {
                    out.add("> ");
                    out.number(adjust);
                    out.add('<');
                }
            }
        }
        out.add(">] TJ\n");
    }
    out.add("ET\n");
    out.appendTo(m_page);
}

} // namespace Report
