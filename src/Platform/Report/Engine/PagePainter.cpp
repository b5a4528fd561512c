#include "Platform/Report/Engine/PagePainter.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>
#include <memory>
#include <optional>

#include "Platform/Report/Engine/TextReplay.h"
#include "Platform/Report/Layout/Barcode.h"
#include "Platform/Report/Layout/TextTags.h"
#include "Platform/Ui/Core/PlainTextWidths.h"

namespace Report {

QString PageText(const QString &text, const PreparedPage &page)
{
    if (!text.contains(PageNumberMark) && !text.contains(TotalPagesMark))
        return text;
    QString out = text;
    out.replace(PageNumberMark, QString::number(page.pageNumber));
    out.replace(TotalPagesMark, QString::number(page.totalPages));
    return out;
}

PagePainter::PagePainter(QPainter &painter, double dotsPerInch)
    : m_painter(painter), m_scale(dotsPerInch / PixelsPerInch)
{
}

QRectF PagePainter::device(const QRectF &px) const
{
    return QRectF(px.x() * m_scale, px.y() * m_scale, px.width() * m_scale, px.height() * m_scale);
}

QFont PagePainter::deviceFont(const Font &font) const
{
    // A page uses a few fonts in many boxes: one QFont each shares its resolved font engine,
    // which a font made anew for every box would look up again.
    const int pixels = std::max(1, qRound(font.pixelHeight * m_scale));
    for (const MadeFont &made : m_fonts)
        if (made.pixels == pixels && made.style == font.style && made.name == font.name)
            return made.font;
    QFont f(font.name);
    f.setPixelSize(pixels);
    f.setBold(font.style & Font::Bold);
    f.setItalic(font.style & Font::Italic);
    f.setUnderline(font.style & Font::Underline);
    f.setStrikeOut(font.style & Font::StrikeOut);
    m_fonts.push_back({font.name, pixels, font.style, f});
    return f;
}

QPen PagePainter::pen(const FrameLine &line) const
{
    QPen p(line.color.isValid() ? line.color : QColor(Qt::black));
    p.setWidthF(std::max(0.5, device(line.width)));
    p.setCapStyle(Qt::FlatCap);
    switch (line.style) {
    case FrameStyle::Dash: p.setStyle(Qt::DashLine); break;
    case FrameStyle::Dot: p.setStyle(Qt::DotLine); break;
    case FrameStyle::DashDot: p.setStyle(Qt::DashDotLine); break;
    case FrameStyle::DashDotDot: p.setStyle(Qt::DashDotDotLine); break;
    default: break;
    }
    return p;
}

void PagePainter::paint(const PreparedPage &page)
{
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PreparedItem &item : page.items) {
        switch (item.kind) {
        case PreparedItem::Fill:
            paintFill(item);
            break;
        case PreparedItem::Text:
            // Most texts carry no page marks: only those are copied to be filled in.
            if (item.text.contains(PageNumberMark) || item.text.contains(TotalPagesMark)) {
                PreparedItem resolved = item;
                resolved.text = PageText(item.text, page);
                paintText(resolved);
            } else {
                paintText(item);
            }
            break;
        case PreparedItem::Image: paintImage(item); break;
        case PreparedItem::Line: paintLine(item); break;
        case PreparedItem::Shape: paintShape(item); break;
        case PreparedItem::Barcode: paintBarcode(item); break;
        }
    }
    m_painter.restore();
}

void PagePainter::paintFill(const PreparedItem &item)
{
    const QRectF rect = device(item.rect);
    if (item.fill.isValid())
        m_painter.fillRect(rect, item.fill);
    paintFrame(rect, item.frame);
}

void PagePainter::paintFrame(const QRectF &rect, const Frame &frame)
{
    if (frame.typ == 0)
        return;
    auto side = [&](Frame::Side s, const QLineF &line, const QPointF &inward) {
        if (!(frame.typ & s))
            return;
        const FrameLine &fl = frame.line(s);
        if (fl.style == FrameStyle::Double) {
            FrameLine thin = fl;
            thin.style = FrameStyle::Solid;
            m_painter.setPen(pen(thin));
            const QPointF gap = inward * device(std::max(1.0, fl.width) * 1.5);
            m_painter.drawLine(line);
            m_painter.drawLine(line.translated(gap));
        } else {
            m_painter.setPen(pen(fl));
            m_painter.drawLine(line);
        }
    };
    side(Frame::Left, QLineF(rect.topLeft(), rect.bottomLeft()), QPointF(1, 0));
    side(Frame::Right, QLineF(rect.topRight(), rect.bottomRight()), QPointF(-1, 0));
    side(Frame::Top, QLineF(rect.topLeft(), rect.topRight()), QPointF(0, 1));
    side(Frame::Bottom, QLineF(rect.bottomLeft(), rect.bottomRight()), QPointF(0, -1));
}

int PagePainter::textFlags(const PreparedItem &item)
{
    // The painter would clip the text to the box less its gaps; the clip is ours (textClip).
    int flags = Qt::TextDontClip;
    switch (item.hAlign) {
    case HAlign::Left: flags |= Qt::AlignLeft; break;
    case HAlign::Right: flags |= Qt::AlignRight; break;
    case HAlign::Center: flags |= Qt::AlignHCenter; break;
    case HAlign::Block: flags |= Qt::AlignJustify; break;
    }
    switch (item.vAlign) {
    case VAlign::Top: flags |= Qt::AlignTop; break;
    case VAlign::Bottom: flags |= Qt::AlignBottom; break;
    case VAlign::Center: flags |= Qt::AlignVCenter; break;
    }
    if (item.wordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

QRectF PagePainter::textClip(const PreparedItem &item, const QRectF &rect, const std::vector<TextLine> &lines) const
{
    // The clip is the whole box, never the box less its gaps: the gaps place the text. Fonts
    // that stand in for the layout's own may run a little taller, so the box is widened by a
    // quarter of the font's height, and a line whose baseline lies within that prints whole:
    // its descenders and a comma's tail are not cut, lines beyond the box's height are.
    const double slack = device(item.font.pixelHeight) * 0.25;
    QRectF clip = rect.adjusted(0, -slack, 0, slack);
    for (const TextLine &line : lines)
        if (line.baseline >= rect.top() - slack && line.baseline <= rect.bottom() + slack)
            clip = clip.united(QRectF(rect.left(), line.top, rect.width(), line.bottom - line.top));
    return clip;
}

void PagePainter::paintText(const PreparedItem &item)
{
    const QRectF rect = device(item.rect);
    if (item.fill.isValid())
        m_painter.fillRect(rect, item.fill);
    if (!item.text.isEmpty()) {
        const QRectF box = rect.adjusted(device(item.gapX), device(item.gapY), -device(item.gapX), -device(item.gapY));
        const int flags = textFlags(item);
        const bool rotated = item.rotation == 90 || item.rotation == 270;
        m_painter.setFont(deviceFont(item.font));
        m_painter.setPen(item.font.color.isValid() ? item.font.color : QColor(Qt::black));
        // Most boxes hold one short line well inside them: their clip would cut nothing, and the
        // PDF writer pays for every clip and saved state it is given. Each drawing step sets the
        // pen it needs, so the text's own font and pen may stay behind.
        QPointF origin;
        if (!rotated && !item.htmlTags && item.clipped && standsInside(item, rect, box, flags, &origin))
            // One line that fits: drawn at its baseline, without the painter laying it out again.
            paintLineAt(origin, item.text);
        else if (!rotated && !item.htmlTags && !item.clipped)
            m_painter.drawText(box, flags, item.text);
        else
            paintTextInState(item, rect, box, flags, rotated);
    }
    paintFrame(rect, item.frame);
}

void PagePainter::paintLineAt(const QPointF &baseline, const QString &text)
{
    // A text the engine has drawn before needs no second layout by the painter.
    auto *replay = dynamic_cast<TextReplay *>(m_painter.paintEngine());
    if (!replay || !replay->replayText(baseline, text))
        m_painter.drawText(baseline, text);
}

bool PagePainter::standsInside(const PreparedItem &item, const QRectF &rect, const QRectF &box, int flags, QPointF *origin) const
{
    // A line aligned right or centred is placed without its trailing spaces: left to the layout.
    if (item.hAlign == HAlign::Block || (item.hAlign != HAlign::Left && item.text.endsWith(QLatin1Char(' '))))
        return false;
    Ui::PlainTextWidths &widths = Ui::PlainTextWidths::of(m_painter.font());
    const QFontMetricsF &metrics = widths.metrics();
    // One line of characters the font itself has (a stand-in font's glyphs could run taller).
    const std::optional<double> plainWidth = widths.width(item.text);
    if (!plainWidth)
        return false;
    const double width = *plainWidth;
    // Room for a glyph's ink beyond its advance: a little for an upright font, an italic's lean.
    const double room = metrics.height() * (item.font.style & Font::Italic ? 0.25 : 0.05);
    double left = box.left();
    if (flags & Qt::AlignRight)
        left = box.right() - width;
    else if (flags & Qt::AlignHCenter)
        left = box.left() + (box.width() - width) / 2;
    if (width + room > box.width() || left - room < rect.left() || left + width + room > rect.right())
        return false;
    // The clip takes in the whole line of a baseline within the box and its allowance (textClip).
    const double height = metrics.ascent() + metrics.descent();
    double top = box.top();
    if (flags & Qt::AlignBottom)
        top = box.bottom() - height;
    else if (flags & Qt::AlignVCenter)
        top = box.top() + (box.height() - height) / 2;
    const double baseline = top + metrics.ascent();
    const double slack = device(item.font.pixelHeight) * 0.25;
    *origin = QPointF(left, baseline);
    return baseline >= rect.top() - slack + 1 && baseline <= rect.bottom() + slack - 1;
}

void PagePainter::paintTextInState(const PreparedItem &item, const QRectF &rect, QRectF box, int flags, bool rotated)
{
    m_painter.save();
    // Only a tagged text needs a document; a plain one is drawn as it stands.
    std::optional<QTextDocument> document;
    if (item.htmlTags)
        layOutTaggedText(document.emplace(), item, box.width(), flags);
    if (item.clipped) {
        // A turned text keeps the box and its allowance as its clip.
        const auto lines = rotated ? std::vector<TextLine>()
            : item.htmlTags        ? taggedTextLines(*document, taggedTextTop(*document, box, flags))
                                   : plainTextLines(box, flags, item.text);
        m_painter.setClipRect(textClip(item, rect, lines), Qt::IntersectClip);
    }
    if (rotated) {
        m_painter.translate(rect.center());
        m_painter.rotate(-item.rotation);
        box = QRectF(-box.height() / 2, -box.width() / 2, box.height(), box.width());
        if (item.htmlTags)
            document->setTextWidth(box.width());
    }
    if (item.htmlTags)
        paintTaggedText(*document, item, box, flags);
    else
        m_painter.drawText(box, flags, item.text);
    m_painter.restore();
}

std::vector<PagePainter::TextLine> PagePainter::plainTextLines(const QRectF &box, int flags, const QString &text) const
{
    const QRectF bounds = m_painter.boundingRect(box, flags, text);
    const QFontMetricsF metrics(m_painter.font());
    std::vector<TextLine> lines;
    for (double top = bounds.top(); top < bounds.bottom() - 0.5; top += metrics.lineSpacing())
        lines.push_back({top, top + metrics.ascent(), top + metrics.height()});
    return lines;
}

std::vector<PagePainter::TextLine> PagePainter::taggedTextLines(const QTextDocument &document, double top)
{
    std::vector<TextLine> lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        const double blockTop = top + document.documentLayout()->blockBoundingRect(block).top();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const double lineTop = blockTop + line.y();
            lines.push_back({lineTop, lineTop + line.ascent(), lineTop + line.height()});
        }
    }
    return lines;
}

void PagePainter::layOutTaggedText(QTextDocument &document, const PreparedItem &item, double width, int flags) const
{
    document.setDocumentMargin(0);
    document.setDefaultFont(deviceFont(item.font));
    QTextOption option(Qt::Alignment(flags & Qt::AlignHorizontal_Mask));
    option.setWrapMode(item.wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    document.setDefaultTextOption(option);
    document.setTextWidth(width);
    document.setHtml(RichTextOfTags(item.text));
}

double PagePainter::taggedTextTop(const QTextDocument &document, const QRectF &box, int flags)
{
    const double height = document.size().height();
    if (flags & Qt::AlignBottom)
        return box.bottom() - height;
    if (flags & Qt::AlignVCenter)
        return box.top() + (box.height() - height) / 2;
    return box.top();
}

void PagePainter::paintTaggedText(const QTextDocument &document, const PreparedItem &item, const QRectF &box, int flags)
{
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, item.font.color.isValid() ? item.font.color : QColor(Qt::black));
    m_painter.translate(box.left(), taggedTextTop(document, box, flags));
    document.documentLayout()->draw(&m_painter, context);
}

void PagePainter::paintImage(const PreparedItem &item)
{
    const QRectF rect = device(item.rect);
    if (item.fill.isValid())
        m_painter.fillRect(rect, item.fill);
    if (!item.image.isNull()) {
        QRectF target = rect;
        if (!item.stretched) {
            target.setSize(QSizeF(device(item.image.width()), device(item.image.height())));
        } else if (item.keepAspectRatio) {
            QSizeF size = item.image.size();
            size.scale(rect.size(), Qt::KeepAspectRatio);
            target.setSize(size);
        }
        if (item.center)
            target.moveCenter(rect.center());
        m_painter.save();
        m_painter.setClipRect(rect, Qt::IntersectClip);
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        m_painter.drawImage(target, item.image);
        m_painter.restore();
    }
    paintFrame(rect, item.frame);
}

void PagePainter::paintLine(const PreparedItem &item)
{
    m_painter.setPen(pen(item.pen));
    const QLineF l = item.line;
    m_painter.drawLine(QLineF(device(l.x1()), device(l.y1()), device(l.x2()), device(l.y2())));
}

void PagePainter::paintShape(const PreparedItem &item)
{
    const QRectF r = device(item.rect);
    m_painter.save();
    m_painter.setPen(pen(item.pen));
    m_painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
    switch (item.shape) {
    case ShapeKind::Rectangle: m_painter.drawRect(r); break;
    case ShapeKind::RoundRectangle: {
        const double radius = device(std::max(2.0, item.pen.width * 4));
        m_painter.drawRoundedRect(r, radius, radius);
        break;
    }
    case ShapeKind::Ellipse: m_painter.drawEllipse(r); break;
    case ShapeKind::Triangle:
        m_painter.drawPolygon(QPolygonF({QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()}));
        break;
    case ShapeKind::Diamond:
        m_painter.drawPolygon(QPolygonF({QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
                                         QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())}));
        break;
    case ShapeKind::Diagonal1: m_painter.drawLine(r.bottomLeft(), r.topRight()); break;
    case ShapeKind::Diagonal2: m_painter.drawLine(r.topLeft(), r.bottomRight()); break;
    }
    m_painter.restore();
}

void PagePainter::paintBarcode(const PreparedItem &item)
{
    const QRectF rect = device(item.rect);
    if (item.fill.isValid())
        m_painter.fillRect(rect, item.fill);
    const QString problem = PaintBarcode(m_painter, rect, item.barType, item.twoDimensional, item.text, item.showText,
                                         deviceFont(item.font), item.font.color.isValid() ? item.font.color : Qt::black);
    if (!problem.isEmpty())
        m_problems << QStringLiteral("%1: %2").arg(item.objectName, problem);
    paintFrame(rect, item.frame);
}

} // namespace Report
