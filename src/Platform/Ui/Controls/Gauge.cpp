/*
 * Paints gauges made of one or more scales. GaugeControl turns each scale's layout factors into a
 * rectangle on every paint event, and GaugeScale::paint picks the digital, linear or circular
 * drawing by kind. Digital scales split their text into cells and light them from the glyph tables
 * here, while the others draw the value as a fraction of the range and put captions on top.
 * Setters store a value and ask the control to repaint, and painting works everything out afresh
 * from the fields. Scales are painted in the order they were added, so a later one covers an
 * earlier one where they overlap.
 */
#include "Platform/Ui/Controls/Gauge.h"

#include <QPainter>
#include <QPainterPath>
#include <QScopeGuard>
#include <QtMath>
#include <array>

namespace Ui {
namespace {

// Segments of a digit: a to g of the seven-segment layout, then the diagonals and middle
// halves of the fourteen-segment one. Coordinates in a cell of 1 by 2.
struct Segment {
    QPointF from;
    QPointF to;
};

// The order is fixed: entry s is lit by bit s of sevenSegmentBits. The ends stop 0.1 short of the
// corners, which leaves space for the round pen caps.
const std::array<Segment, 7> sevenSegments = {{
    {{0.1, 0.0}, {0.9, 0.0}}, // a
    {{1.0, 0.1}, {1.0, 0.9}}, // b
    {{1.0, 1.1}, {1.0, 1.9}}, // c
    {{0.1, 2.0}, {0.9, 2.0}}, // d
    {{0.0, 1.1}, {0.0, 1.9}}, // e
    {{0.0, 0.1}, {0.0, 0.9}}, // f
    {{0.1, 1.0}, {0.9, 1.0}}, // g
}};

// Each line runs from near a corner towards the middle of the cell at (0.5, 1).
const std::array<Segment, 4> diagonalSegments = {{
    {{0.15, 0.15}, {0.45, 0.85}},
    {{0.85, 0.15}, {0.55, 0.85}},
    {{0.15, 1.85}, {0.45, 1.15}},
    {{0.85, 1.85}, {0.55, 1.15}},
}};

// Lit segments a..g (bit 0 = a) of the characters a scale shows.
int sevenSegmentBits(QChar c)
{
    switch (c.toLatin1()) {
    case '0': return 0x3F;
    case '1': return 0x06;
    case '2': return 0x5B;
    case '3': return 0x4F;
    case '4': return 0x66;
    case '5': return 0x6D;
    case '6': return 0x7D;
    case '7': return 0x07;
    case '8': return 0x7F;
    case '9': return 0x6F;
    case '-': return 0x40;
    case 'E': return 0x79;
    case 'r': return 0x50;
    case 'o': return 0x5C;
    case 'L': return 0x38;
    case 'H': return 0x76;
    case 'P': return 0x73;
    // An unlisted character, the padding space included, lights nothing, so its cell shows only
    // unlit segments.
    default: return 0;
    }
}

// Rows of a 5 by 7 matrix glyph, top first, bit 4 the leftmost column.
std::array<quint8, 7> matrixGlyph(QChar c)
{
    switch (c.toLatin1()) {
    case '0': return {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E};
    case '1': return {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E};
    case '2': return {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F};
    case '3': return {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E};
    case '4': return {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02};
    case '5': return {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E};
    case '6': return {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E};
    case '7': return {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08};
    case '8': return {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E};
    case '9': return {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C};
    case '-': return {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00};
    case '+': return {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00};
    case '.': return {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C};
    // Blank cells, such as the padding spaces, get this empty glyph and show only unlit dots.
    default: return {0, 0, 0, 0, 0, 0, 0};
    }
}

// Dials have light faces unless their style says otherwise, so that captions in the default
// (dark) font colour read well.
GaugeStyleColors dialStyle(const QString &styleName)
{
    // Only Dark shares its colours with GaugeStyle. Classic, Light and unknown names all end at
    // the light grey face below, so one name can look different on a dial and on a digital scale.
    if (styleName == QLatin1String("Dark"))
        return GaugeStyle(styleName);
    if (styleName == QLatin1String("Smart"))
        return {QColor(0xFF, 0xF4, 0xE0), QColor(0xC0, 0x60, 0x00), QColor(0xB0, 0xA0, 0x90)};
    return {QColor(0xF2, 0xF2, 0xF2), QColor(0xC0, 0x20, 0x20), QColor(0x90, 0x90, 0x90)};
}

QColor orDefault(const QColor &colour, const QColor &fallback)
{
    // A default-constructed QColor is invalid, so the style's colour holds until a segment colour
    // is set, and setting QColor() goes back to it.
    return colour.isValid() ? colour : fallback;
}

// The sweep of a circular kind: start angle and span in degrees, counter-clockwise from 3 o'clock.
std::pair<double, double> sweepOf(GaugeScaleKind kind)
{
    // The spans are negative so that the value rises clockwise. CircularHalf, for one, goes from
    // 180 on the left over the top to 0 on the right. Plain Circular takes the default, from 225
    // at the lower left to -45 at the lower right.
    switch (kind) {
    case GaugeScaleKind::CircularHalf: return {180, -180};
    case GaugeScaleKind::CircularQuarterLeft: return {180, -90};
    case GaugeScaleKind::CircularQuarterRight: return {90, -90};
    case GaugeScaleKind::CircularThreeFourth: return {225, -270};
    case GaugeScaleKind::CircularWide: return {200, -220};
    default: return {225, -270};
    }
}

} // namespace

QStringList GaugeStyleNames(GaugeScaleKind kind)
{
    if (kind == GaugeScaleKind::Digital)
        return {QStringLiteral("Classic"), QStringLiteral("Modern"), QStringLiteral("White"), QStringLiteral("Mechanical")};
    return {QStringLiteral("Classic"), QStringLiteral("Dark"), QStringLiteral("Light"), QStringLiteral("Smart")};
}

GaugeStyleColors GaugeStyle(const QString &styleName)
{
    // The names of both lists from GaugeStyleNames are resolved here, some of them in pairs with
    // the same colours. Classic and any unknown name fall through to the last return.
    if (styleName == QLatin1String("Modern"))
        return {QColor(0x20, 0x2A, 0x44), QColor(0x5C, 0xD6, 0xFF), QColor(0x2A, 0x3A, 0x5A)};
    if (styleName == QLatin1String("White") || styleName == QLatin1String("Light"))
        return {QColor(0xF4, 0xF4, 0xF0), QColor(0x20, 0x20, 0x20), QColor(0xDD, 0xDD, 0xD8)};
    if (styleName == QLatin1String("Mechanical") || styleName == QLatin1String("Smart"))
        return {QColor(0x3B, 0x2F, 0x22), QColor(0xFF, 0xB0, 0x30), QColor(0x55, 0x45, 0x33)};
    if (styleName == QLatin1String("Dark"))
        return {QColor(0x18, 0x18, 0x18), QColor(0xE0, 0xE0, 0xE0), QColor(0x40, 0x40, 0x40)};
    return {QColor(0x10, 0x14, 0x10), QColor(0xFF, 0x30, 0x20), QColor(0x30, 0x14, 0x10)};
}

// The control becomes the QObject parent, so it owns the scale, and control() finds it again
// through parent().
GaugeScale::GaugeScale(GaugeScaleKind kind, GaugeControl *control) : QObject(control), m_kind(kind) {}

GaugeControl *GaugeScale::control() const
{
    return qobject_cast<GaugeControl *>(parent());
}

void GaugeScale::changed()
{
    // update() only schedules a paint, so several setters called in a row normally end in one
    // repaint.
    if (GaugeControl *gauge = control())
        gauge->update();
}

void GaugeScale::setStyleName(const QString &name) { m_styleName = name; changed(); }
void GaugeScale::setShowBackground(bool on) { m_showBackground = on; changed(); }
void GaugeScale::setText(const QString &text) { m_text = text; changed(); }
// A negative count is stored as 0, and paintDigital still draws one cell for that.
void GaugeScale::setDigitCount(int count) { m_digitCount = qMax(0, count); changed(); }
void GaugeScale::setDisplayMode(DigitalDisplayMode mode) { m_mode = mode; changed(); }
void GaugeScale::setSegmentColorOn(const QColor &colour) { m_colorOn = colour; changed(); }
void GaugeScale::setSegmentColorOff(const QColor &colour) { m_colorOff = colour; changed(); }
// The value is stored as given, even outside the range; it is limited only when drawn.
void GaugeScale::setValue(double value) { m_value = value; changed(); }
// The order of the limits is not checked here. When the maximum is not above the minimum, the
// painters show the value at the start of the scale.
void GaugeScale::setRange(double minimum, double maximum) { m_min = minimum; m_max = maximum; changed(); }
void GaugeScale::setRotationAngle(double degrees) { m_rotation = degrees; changed(); }

void GaugeScale::addCaption(const GaugeCaption &caption)
{
    m_captions.append(caption);
    changed();
}

void GaugeScale::setCaptionText(int index, const QString &text)
{
    // An index out of range is ignored and asks for no repaint.
    if (index < 0 || index >= m_captions.size())
        return;
    m_captions[index].text = text;
    changed();
}

void GaugeScale::paint(QPainter &painter, const QRectF &area) const
{
    // All scales of a control share one painter, so its state is put back before the next scale is
    // drawn.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_kind == GaugeScaleKind::Digital)
        paintDigital(painter, area);
    else if (m_kind == GaugeScaleKind::Linear)
        paintLinear(painter, area);
    else
        paintCircular(painter, area);
    // Captions come last so that they lie over the dial or bar. They are placed in the unrotated
    // area, whatever the scale's rotation angle.
    if (m_kind != GaugeScaleKind::Digital)
        paintCaptions(painter, area);
    painter.restore();
}

// The text right-aligned in the digit cells; a "." sits in the cell of the digit before it.
void GaugeScale::paintDigital(QPainter &painter, const QRectF &area) const
{
    const GaugeStyleColors style = GaugeStyle(m_styleName);
    if (m_showBackground) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(style.background);
        painter.drawRoundedRect(area, 6, 6);
    }
    const QColor on = orDefault(m_colorOn, style.on);
    const QColor off = orDefault(m_colorOff, style.off);
    struct Cell {
        QChar c;
        bool point = false;
    };
    // In the segment modes "12.5" fills three cells, the 2 carrying the point; in the matrix modes
    // the point takes a cell of its own, making four. The mode test relies on both segment modes
    // coming first in DigitalDisplayMode.
    QList<Cell> cells;
    for (const QChar c : m_text) {
        if (c == QLatin1Char('.') && !cells.isEmpty() && m_mode <= DigitalDisplayMode::Segment7)
            cells.last().point = true;
        else
            cells.append({c});
    }
    // At least one cell is kept, because the cell width below is divided by this count.
    const int count = qMax(m_digitCount, 1);
    // Short text is padded on the left. Long text loses its leading cells in the next step: with
    // six cells "1234567" shows as "234567".
    while (cells.size() < count)
        cells.prepend({QLatin1Char(' ')});
    cells = cells.mid(cells.size() - count);

    // The margin is 12 percent of the height on all four sides, so it looks even on a wide
    // display.
    const QRectF inner = area.adjusted(area.height() * 0.12, area.height() * 0.12, -area.height() * 0.12, -area.height() * 0.12);
    const double cellWidth = inner.width() / count;
    const double digitHeight = inner.height();
    // The height limit keeps digits from growing too broad when a few cells share a wide area.
    const double digitWidth = qMin(cellWidth * 0.7, digitHeight * 0.55);
    for (int i = 0; i < count; ++i) {
        const QRectF cell(inner.left() + i * cellWidth + (cellWidth - digitWidth) / 2, inner.top(), digitWidth, digitHeight);
        const QChar c = cells.at(i).c;
        if (m_mode == DigitalDisplayMode::Segment7 || m_mode == DigitalDisplayMode::Segment14) {
            const double thickness = qMax(1.5, digitWidth * 0.16);
            QPen pen(off, thickness, Qt::SolidLine, Qt::RoundCap);
            // Maps segment units to pixels. The cell is 2 units high, hence the halving: y = 2 is
            // its bottom edge.
            auto at = [&](QPointF p) { return QPointF(cell.left() + p.x() * cell.width(), cell.top() + p.y() * cell.height() / 2); };
            const int bits = sevenSegmentBits(c);
            // Unlit segments are drawn too, in the off colour, so the whole digit shape stays
            // faintly in view.
            for (int s = 0; s < 7; ++s) {
                pen.setColor(bits & (1 << s) ? on : off);
                painter.setPen(pen);
                painter.drawLine(at(sevenSegments[size_t(s)].from), at(sevenSegments[size_t(s)].to));
            }
            // The diagonals are added over the seven segments with a thinner pen, and the four of
            // a cell share one colour.
            if (m_mode == DigitalDisplayMode::Segment14) {
                pen.setColor(c == QLatin1Char('+') ? on : off);
                pen.setWidthF(thickness * 0.7);
                painter.setPen(pen);
                for (const Segment &segment : diagonalSegments)
                    painter.drawLine(at(segment.from), at(segment.to));
            }
            painter.setPen(Qt::NoPen);
            painter.setBrush(cells.at(i).point ? on : off);
            // The point lies 0.2 digit widths to the right of the digit. A digit takes at most 0.7
            // of its cell, which leaves at least 0.21 digit widths on each side, so the point's
            // centre stays within its own cell.
            painter.drawEllipse(at({1.2, 2.0}), thickness * 0.6, thickness * 0.6);
        } else {
            // This comparison relies on the two large matrices being the last values of
            // DigitalDisplayMode.
            const bool large = m_mode >= DigitalDisplayMode::Matrix8x14Dots;
            const bool dots = m_mode == DigitalDisplayMode::Matrix5x8Dots || m_mode == DigitalDisplayMode::Matrix8x14Dots;
            const int columns = large ? 8 : 5;
            const int rows = large ? 14 : 8;
            const std::array<quint8, 7> glyph = matrixGlyph(c);
            const double pitchX = cell.width() / columns;
            const double pitchY = cell.height() / rows;
            painter.setPen(Qt::NoPen);
            for (int row = 0; row < rows; ++row) {
                for (int column = 0; column < columns; ++column) {
                    // The glyph is drawn in 5 by 7 and scaled to the matrix.
                    const int glyphRow = row * 7 / rows;
                    // Integer division repeats some glyph lines to fill the matrix. Eight columns
                    // take glyph columns 0, 0, 1, 1, 2, 3, 3, 4; eight rows repeat only the top
                    // glyph row, and fourteen rows show each one twice.
                    const int glyphColumn = column * 5 / columns;
                    // Bit 4 is the leftmost column, so glyph column 0 shifts by 4 and column 4 by
                    // 0.
                    const bool lit = row < rows && (glyph[size_t(glyphRow)] >> (4 - glyphColumn)) & 1;
                    painter.setBrush(lit ? on : off);
                    // A dot fills the middle 80 percent of its pitch, which leaves a gap between
                    // neighbours.
                    const QRectF dot(cell.left() + column * pitchX + pitchX * 0.1, cell.top() + row * pitchY + pitchY * 0.1, pitchX * 0.8, pitchY * 0.8);
                    if (dots)
                        painter.drawEllipse(dot);
                    else
                        painter.drawRect(dot);
                }
            }
        }
    }
}

void GaugeScale::paintLinear(QPainter &painter, const QRectF &area) const
{
    const GaugeStyleColors style = dialStyle(m_styleName);
    painter.save();
    auto restore = qScopeGuard([&painter] { painter.restore(); });
    // With the origin at the centre of the area the rotation turns the scale about its own middle,
    // and the box below is laid out around (0, 0).
    painter.translate(area.center());
    painter.rotate(m_rotation);
    const QRectF box(-area.width() / 2, -area.height() / 2, area.width(), area.height());
    if (m_showBackground) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(style.background);
        painter.drawRoundedRect(box, 6, 6);
    }
    // The track keeps the middle 30 percent of the height; the ticks use the space beneath it.
    const QRectF track = box.adjusted(box.width() * 0.06, box.height() * 0.35, -box.width() * 0.06, -box.height() * 0.35);
    painter.setPen(QPen(style.off, 1));
    painter.setBrush(style.off);
    painter.drawRect(track);
    const double span = m_max - m_min;
    // With a range of 0 to 200 a value of 50 gives 0.25 and 250 gives 1. An empty or reversed
    // range gives 0 and avoids the division.
    const double fraction = span > 0 ? qBound(0.0, (m_value - m_min) / span, 1.0) : 0;
    painter.setBrush(style.on);
    painter.drawRect(QRectF(track.left(), track.top(), track.width() * fraction, track.height()));
    painter.setPen(QPen(style.on, 1));
    // Eleven ticks mark the tenths. Those at 0, 5 and 10 are 8 pixels long and the rest 4,
    // whatever the size of the scale.
    for (int tick = 0; tick <= 10; ++tick) {
        const double x = track.left() + track.width() * tick / 10;
        painter.drawLine(QPointF(x, track.bottom() + 2), QPointF(x, track.bottom() + (tick % 5 == 0 ? 10 : 6)));
    }
}

void GaugeScale::paintCircular(QPainter &painter, const QRectF &area) const
{
    const GaugeStyleColors style = dialStyle(m_styleName);
    // The dial is the largest centred square of the area, so it stays round in a wide or tall one.
    const double side = qMin(area.width(), area.height());
    const QRectF dial(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    if (m_showBackground) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(style.background);
        painter.drawEllipse(dial);
    }
    const auto [start, span] = sweepOf(m_kind);
    const QRectF arc = dial.adjusted(side * 0.1, side * 0.1, -side * 0.1, -side * 0.1);
    painter.setPen(QPen(style.off, qMax(2.0, side * 0.03)));
    painter.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree: a start of 225 becomes 3600 and a span of -270
    // becomes -4320.
    painter.drawArc(arc, int(start * 16), int(span * 16));
    painter.setPen(QPen(style.on, 1.5));
    for (int tick = 0; tick <= 10; ++tick) {
        const double angle = qDegreesToRadians(start + span * tick / 10);
        // Angles run counter-clockwise but y grows downwards on screen, hence the negated sine,
        // here and for the needle.
        const QPointF direction(qCos(angle), -qSin(angle));
        painter.drawLine(arc.center() + direction * (arc.width() / 2 * 0.85), arc.center() + direction * (arc.width() / 2));
    }
    const double range = m_max - m_min;
    const double fraction = range > 0 ? qBound(0.0, (m_value - m_min) / range, 1.0) : 0;
    // On a plain circular dial from 0 to 100 a value of 50 gives 225 - 135 = 90 degrees, straight
    // up.
    const double needle = qDegreesToRadians(start + span * fraction);
    painter.setPen(QPen(style.on, qMax(2.0, side * 0.02), Qt::SolidLine, Qt::RoundCap));
    // The needle reaches 0.8 of the radius, just short of the ticks, which begin at 0.85.
    painter.drawLine(arc.center(), arc.center() + QPointF(qCos(needle), -qSin(needle)) * (arc.width() / 2 * 0.8));
}

void GaugeScale::paintCaptions(QPainter &painter, const QRectF &area) const
{
    for (const GaugeCaption &caption : m_captions) {
        if (!caption.visible || caption.text.isEmpty())
            continue;
        painter.save();
        painter.setFont(caption.font);
        painter.setPen(caption.color);
        // The origin moves to the caption's centre; the default factor (0.5, 0.75) is midway
        // across and three quarters down.
        painter.translate(area.left() + area.width() * caption.centerFactor.x(), area.top() + area.height() * caption.centerFactor.y());
        // QPainter turns clockwise for positive angles, so the negation makes a caption's positive
        // angle counter-clockwise.
        painter.rotate(-caption.rotationAngle);
        // The box is centred on the new origin, so the text stays centred there whatever its
        // length.
        const QRectF box(-area.width() / 2, -area.height() / 4, area.width(), area.height() / 2);
        painter.drawText(box, Qt::AlignCenter, caption.text);
        painter.restore();
    }
}

GaugeControl::GaugeControl(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(120, 40);
}

// The control keeps ownership of the returned scale; the pointer holds until clear() or the end of
// the control.
GaugeScale *GaugeControl::addScale(GaugeScaleKind kind)
{
    auto *scale = new GaugeScale(kind, this);
    m_scales.append(scale);
    update();
    return scale;
}

void GaugeControl::clear()
{
    // Pointers handed out by addScale dangle after this. The list is emptied at once so that the
    // next paint does not meet deleted scales.
    qDeleteAll(m_scales);
    m_scales.clear();
    update();
}

void GaugeControl::setColor(const QColor &colour)
{
    m_color = colour;
    update();
}

void GaugeControl::setTransparent(bool on)
{
    m_transparent = on;
    update();
}

void GaugeControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_transparent)
        painter.fillRect(rect(), m_color);
    const QRectF whole = QRectF(rect()).adjusted(2, 2, -2, -2);
    for (GaugeScale *scale : std::as_const(m_scales)) {
        const GaugeRectangularLayout &layout = scale->optionsLayout();
        // A size factor of 0.5 with a centre factor of 0.25 across fills the left half: of 316
        // pixels the scale gets 158, centred at 79.
        QRectF area(QPointF(), QSizeF(whole.width() * layout.sizeFactor.width(), whole.height() * layout.sizeFactor.height()));
        area.moveCenter(QPointF(whole.left() + whole.width() * layout.centerPositionFactor.x(),
                                whole.top() + whole.height() * layout.centerPositionFactor.y()));
        scale->paint(painter, area);
    }
}

} // namespace Ui
