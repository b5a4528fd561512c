/*
 * Draws one page of a layout and turns mouse, keyboard and drop input into edits of a
 * DesignerDocument. Geometry is kept in layout pixels relative to the band; paperOrigin,
 * bandOrigin and the zoom carry it to widget pixels, and layoutPoint carries a point back. While a
 * mouse drag runs, only m_dragDelta changes and the rectangle methods add it as a preview; the
 * release hands the snapped result to the document. The document's changed signal comes back to
 * pruneSelection, which drops pointers to what is gone and repaints. Selected objects and a
 * selected band exclude each other.
 */
#include "Platform/Report/Designer/DesignerCanvas.h"

#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "Platform/Report/Designer/DesignerDocument.h"

namespace Report {

namespace {

// The size is not scaled by the zoom, so handles stay equally easy to hit on a small page.
constexpr double HandleSize = 6; // widget pixels

QColor bandColor(const Band &band)
{
    return band.isDataBand() ? QColor(230, 240, 255) : QColor(245, 245, 235);
}

} // namespace

// The document and the page are kept by reference and must outlive the canvas.
DesignerCanvas::DesignerCanvas(DesignerDocument &document, Page &page, QWidget *parent)
    : QWidget(parent), m_document(document), m_page(page)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves would arrive only with a button held, and the cursor could not
    // change over handles and edges.
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(p);
    setAcceptDrops(true);
    connect(&document, &DesignerDocument::changed, this, &DesignerCanvas::pruneSelection);
    setZoom(1.0);
}

QString DesignerCanvas::FieldMimeType()
{
    return QStringLiteral("application/x-vendrel-report-field");
}

void DesignerCanvas::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.25, 4.0);
    // The size is fixed to the zoomed paper, so it has to be set again whenever the zoom changes.
    setFixedSize(sizeHint());
    update();
}

QSize DesignerCanvas::sizeHint() const
{
    const double w = m_page.paperWidth * PixelsPerMm * m_zoom, h = m_page.paperHeight * PixelsPerMm * m_zoom;
    // The 20 pixels are the 10 that paperOrigin leaves before the paper and another 10 after it.
    return QSize(int(std::ceil(w)) + RulerSize + 20, int(std::ceil(h)) + RulerSize + 20);
}

// An empty list clears the band too, which makes the page the target.
void DesignerCanvas::select(const std::vector<LayoutObject *> &objects)
{
    m_selection = objects;
    m_band = nullptr;
    update();
    emit selectionChanged();
}

void DesignerCanvas::selectBand(Band *band)
{
    m_selection.clear();
    m_band = band;
    update();
    emit selectionChanged();
}

// Returns null when several objects are selected, as there is no single component to show.
Component *DesignerCanvas::target() const
{
    if (m_selection.size() == 1)
        return m_selection.front();
    if (m_band)
        return m_band;
    return m_selection.empty() ? &m_page : nullptr;
}

Band *DesignerCanvas::targetBand() const
{
    // With objects from several bands selected, the first selected one decides.
    if (!m_selection.empty())
        return bandOf(*m_selection.front());
    if (m_band)
        return m_band;
    // With nothing selected a data band is preferred, in page order; a page without data bands
    // gives its first band, and one without bands gives null.
    const auto bands = m_page.bandsInOrder();
    for (Band *band : bands)
        if (band->isDataBand())
            return band;
    return bands.empty() ? nullptr : bands.front();
}

// Objects and bands an undo or a delete took away are no longer selected.
void DesignerCanvas::pruneSelection()
{
    const auto placed = placedObjects();
    const auto before = m_selection.size();
    // Entries are compared by address and not dereferenced, since the object behind one may
    // already be destroyed.
    std::erase_if(m_selection, [&](LayoutObject *o) {
        return std::none_of(placed.begin(), placed.end(), [&](const Placed &p) { return p.object == o; });
    });
    const auto bands = m_page.bandsInOrder();
    const bool bandGone = m_band && std::find(bands.begin(), bands.end(), m_band) == bands.end();
    if (bandGone)
        m_band = nullptr;
    update();
    // Listeners hear of it only if something was really dropped; ordinary edits leave the
    // selection as it was.
    if (bandGone || before != m_selection.size())
        emit selectionChanged();
}

void DesignerCanvas::setInsertTool(std::optional<ComponentKind> kind)
{
    // An empty kind puts the tool away and brings the arrow cursor back.
    m_insertTool = kind;
    setCursor(kind ? Qt::CrossCursor : Qt::ArrowCursor);
    emit insertToolChanged();
}

// Each selected object reshaped against the first one, as one step.
void DesignerCanvas::reshapeSelection(const std::function<void(QRectF &, const QRectF &)> &reshape, const QString &what)
{
    if (m_selection.size() < 2)
        return;
    // Taken as a copy before the loop, so the reference stays the same for the whole selection.
    // The first object passes through reshape as well and comes out unchanged.
    const QRectF first = DesignerDocument::geometry(*m_selection.front());
    std::vector<std::pair<LayoutObject *, QRectF>> changes;
    for (LayoutObject *object : m_selection) {
        QRectF rect = DesignerDocument::geometry(*object);
        reshape(rect, first);
        changes.emplace_back(object, rect);
    }
    m_document.setGeometries(changes, what);
}

void DesignerCanvas::alignSelection(Edge edge)
{
    // The move functions of QRectF keep the size: aligning right an object 40 wide to an edge at
    // 200 puts its left at 160. Positions are relative to each object's own band, so objects on
    // different bands line up by their band offsets.
    reshapeSelection([edge](QRectF &rect, const QRectF &first) {
        switch (edge) {
        case Edge::Left: rect.moveLeft(first.left()); break;
        case Edge::Right: rect.moveRight(first.right()); break;
        case Edge::Top: rect.moveTop(first.top()); break;
        case Edge::Bottom: rect.moveBottom(first.bottom()); break;
        }
    }, tr("Align"));
}

void DesignerCanvas::sameSize(bool width, bool height)
{
    // Setting width or height leaves the top-left corner in place, so objects grow or shrink to
    // the right and downwards.
    reshapeSelection([width, height](QRectF &rect, const QRectF &first) {
        if (width)
            rect.setWidth(first.width());
        if (height)
            rect.setHeight(first.height());
    }, tr("Same Size"));
}

// In widget pixels and independent of the zoom: 24 for the ruler and 10 of free space give 34.
QPointF DesignerCanvas::paperOrigin() const
{
    return {RulerSize + 10.0, RulerSize + 10.0};
}

QPointF DesignerCanvas::bandOrigin(const Band &band) const
{
    // Margins are in millimetres and need converting; the band's own offsets are layout pixels
    // already.
    return {m_page.leftMargin * PixelsPerMm + band.left, m_page.topMargin * PixelsPerMm + band.top};
}

// The order is the drawing order: bands as the page orders them, then objects as the band holds
// them. objectAt walks it backwards to find the topmost.
std::vector<DesignerCanvas::Placed> DesignerCanvas::placedObjects() const
{
    std::vector<Placed> list;
    for (Band *band : m_page.bandsInOrder())
        for (const auto &object : band->objects)
            list.push_back({object.get(), band});
    return list;
}

// Searches the page's objects by address; null means the object is not on this page.
Band *DesignerCanvas::bandOf(const LayoutObject &object) const
{
    for (const auto &[o, band] : placedObjects())
        if (o == &object)
            return band;
    return nullptr;
}

QRectF DesignerCanvas::widgetRect(const LayoutObject &object) const
{
    const Band *band = bandOf(object);
    if (!band)
        return {};
    QRectF rect = DesignerDocument::geometry(object);
    // Selected objects are shown where the running drag would leave them, through the same dragged
    // that the release uses, so preview and result agree. A band height drag does not get here,
    // because selectBand has emptied the selection.
    if (m_drag != Drag::None && std::find(m_selection.begin(), m_selection.end(), &object) != m_selection.end())
        rect = m_drag == Drag::Move ? dragged(rect, m_dragDelta, {}) : dragged(rect, {}, m_dragDelta);
    rect.translate(bandOrigin(*band));
    // At zoom 2 an object 40 layout pixels from the paper's edge starts at 34 + 40 * 2 = 114 on
    // the widget.
    return QRectF(paperOrigin() + rect.topLeft() * m_zoom, rect.size() * m_zoom);
}

QRectF DesignerCanvas::bandWidgetRect(const Band &band) const
{
    // The preview follows the mouse freely; the height goes onto the grid in setBandHeight at the
    // release.
    const double grow = m_drag == Drag::BandHeight && &band == m_band ? m_dragDelta.y() : 0;
    // Dragging above the band's top would give a negative height, so the preview stops at zero.
    return QRectF(paperOrigin() + bandOrigin(band) * m_zoom, QSizeF(band.width, std::max(0.0, band.height + grow)) * m_zoom);
}

// Where bands overlap, the first in page order wins.
Band *DesignerCanvas::bandAt(const QPointF &widgetPos) const
{
    for (Band *band : m_page.bandsInOrder())
        if (bandWidgetRect(*band).contains(widgetPos))
            return band;
    return nullptr;
}

// Objects of one band let go over another band go onto it, where they were let go.
bool DesignerCanvas::moveToOtherBand(std::vector<std::pair<LayoutObject *, QRectF>> &changes, const QPointF &widgetPos)
{
    Band *target = bandAt(widgetPos);
    Band *from = changes.empty() ? nullptr : bandOf(*changes.front().first);
    // Refusing returns false with the changes untouched, and the caller then treats the drag as an
    // ordinary move. Objects that come from different bands are refused as a group.
    if (!target || !from || target == from
        || std::any_of(changes.begin(), changes.end(), [&](const auto &c) { return bandOf(*c.first) != from; }))
        return false;
    // The rectangles are relative to the old band. With the old band at top 0 and the new one at
    // 100, a top of 120 becomes 20.
    const QPointF shift = bandOrigin(*from) - bandOrigin(*target);
    // Snapping is repeated because the distance between the bands need not be a whole number of
    // grid steps; negative positions are held at the new band's edge.
    for (auto &[object, rect] : changes)
        rect.moveTopLeft(QPointF(std::max(0.0, snap(rect.left() + shift.x())), std::max(0.0, snap(rect.top() + shift.y()))));
    m_document.moveToBand(changes, *target);
    update();
    return true;
}

// A band's bottom edge under the mouse, a few pixels either side.
Band *DesignerCanvas::bandEdgeAt(const QPointF &widgetPos) const
{
    for (Band *band : m_page.bandsInOrder()) {
        const QRectF r = bandWidgetRect(*band);
        // The 3 pixels are widget pixels, so the reach does not change with the zoom.
        if (widgetPos.x() >= r.left() && widgetPos.x() <= r.right() && std::abs(widgetPos.y() - r.bottom()) <= 3)
            return band;
    }
    return nullptr;
}

// The band's bottom edge on the grid; the bands below it move with the edge, as one step.
void DesignerCanvas::setBandHeight(Band &band, double height)
{
    // At least one grid step remains, so the band cannot vanish. A height of 60 dragged by 13
    // gives 73, which snaps to 72; the shift is then 12.
    const double newHeight = std::max(m_grid, snap(height));
    const double shift = newHeight - band.height;
    if (shift == 0)
        return;
    std::vector<DesignerDocument::AttributeChange> changes = {{&band, QStringLiteral("Height"), LayoutNumber(newHeight)}};
    // The test uses the old height, as the document is changed only after the list is complete. A
    // band that starts above the old bottom edge, such as one beside this band, stays put.
    for (Band *other : m_page.bandsInOrder())
        if (other != &band && other->top >= band.top + band.height)
            changes.push_back({other, QStringLiteral("Top"), LayoutNumber(other->top + shift)});
    m_document.setAttributes(changes, tr("Band Height"));
}

QPointF DesignerCanvas::layoutPoint(const Band &band, const QPointF &widgetPos) const
{
    // Undoes widgetRect's mapping. At zoom 2 with the band 40 from the paper's edge, widget x 134
    // gives (134 - 34) / 2 - 40 = 10, which snaps to 12. Points left of or above the band are held
    // at 0.
    const QPointF p = (widgetPos - paperOrigin()) / m_zoom - bandOrigin(band);
    return {std::max(0.0, snap(p.x())), std::max(0.0, snap(p.y()))};
}

void DesignerCanvas::placeObject(Band &band, const QPointF &widgetPos)
{
    // The kind must be read before the tool is put away, and a tool must be set when this is
    // called. Placing one object ends the tool.
    const ComponentKind kind = *m_insertTool;
    setInsertTool(std::nullopt);
    // Starting sizes in layout pixels. The line's zero height makes it horizontal, and grownSize
    // keeps it so.
    static const QHash<int, QSizeF> sizes = {
        {int(ComponentKind::Memo), {120, 20}}, {int(ComponentKind::Picture), {100, 60}},
        {int(ComponentKind::Line), {120, 0}}, {int(ComponentKind::Shape), {100, 40}},
        {int(ComponentKind::Barcode), {160, 48}}};
    const QRectF rect(layoutPoint(band, widgetPos), sizes.value(int(kind)));
    // Without an object from the document the selection stays as it was.
    if (LayoutObject *object = m_document.addObject(band, kind, rect))
        select({object});
}

LayoutObject *DesignerCanvas::objectAt(const QPointF &widgetPos) const
{
    const auto list = placedObjects();
    // The last drawn lies on top; thin lines get a few pixels of slack.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (widgetRect(*it->object).adjusted(-2, -2, 2, 2).contains(widgetPos))
            return it->object;
    return nullptr;
}

bool DesignerCanvas::onResizeHandle(const QPointF &widgetPos) const
{
    // Resizing by mouse works on a single object, so a larger selection has no live handle.
    if (m_selection.size() != 1)
        return false;
    const QPointF corner = widgetRect(*m_selection.front()).bottomRight();
    // The reach is 6 pixels to either side of the corner, twice that of the drawn square.
    return std::abs(widgetPos.x() - corner.x()) <= HandleSize && std::abs(widgetPos.y() - corner.y()) <= HandleSize;
}

double DesignerCanvas::snap(double value) const
{
    // Rounds to the nearest grid line, halves away from zero: with a grid of 4, 9 gives 8 and 10
    // gives 12.
    return std::round(value / m_grid) * m_grid;
}

void DesignerCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF paper(paperOrigin(), QSizeF(m_page.paperWidth, m_page.paperHeight) * PixelsPerMm * m_zoom);
    painter.fillRect(paper.translated(3, 3), QColor(90, 90, 90));
    painter.fillRect(paper, Qt::white);
    paintGrid(painter, paper);
    painter.setPen(QPen(QColor(160, 160, 160), 1, Qt::DashLine));
    const QPointF margin(m_page.leftMargin * PixelsPerMm * m_zoom, m_page.topMargin * PixelsPerMm * m_zoom);
    painter.drawRect(QRectF(paper.topLeft() + margin,
                            paper.bottomRight() - QPointF(m_page.rightMargin, m_page.bottomMargin) * PixelsPerMm * m_zoom));
    // The bands are painted before the first object, so that a band's fill cannot cover an object
    // reaching over from another band.
    for (Band *band : m_page.bandsInOrder())
        paintBand(painter, *band);
    for (const auto &[object, band] : placedObjects())
        paintObject(painter, *object, widgetRect(*object));
    painter.setPen(QPen(QColor(0, 90, 200), 1));
    for (LayoutObject *object : m_selection) {
        const QRectF rect = widgetRect(*object);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
        painter.setBrush(QColor(0, 90, 200));
        // The squares at the other three corners just mark the selection; onResizeHandle answers
        // to the bottom right one.
        for (const QPointF &corner : {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()})
            painter.drawRect(QRectF(corner - QPointF(HandleSize / 2, HandleSize / 2), QSizeF(HandleSize, HandleSize)));
    }
    if (!m_dropMark.isNull()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(0, 140, 60), 2, Qt::DashLine));
        painter.drawRect(m_dropMark);
    }
    // Painted last, so that the rulers cover what has scrolled beneath them.
    paintRulers(painter);
}

void DesignerCanvas::paintGrid(QPainter &painter, const QRectF &paper) const
{
    // Thinning keeps the dots apart: the step is 16 widget pixels at zoom 1 and 8 at zoom 2.
    // Snapping still uses the full grid.
    const double step = m_grid * m_zoom * (m_zoom < 1.5 ? 4 : 1); // a dot every 16 pixels at small zooms
    painter.setPen(QPen(QColor(200, 200, 200), 1));
    for (double y = paper.top(); y < paper.bottom(); y += step)
        for (double x = paper.left(); x < paper.right(); x += step)
            painter.drawPoint(QPointF(x, y));
}

// The rulers stand at the edges of what the scroll area shows, so they stay in view.
void DesignerCanvas::paintRulers(QPainter &painter) const
{
    // A widget that is not on screen has an empty visible region; its whole area is used then.
    const QRect shown = visibleRegion().boundingRect().isEmpty() ? rect() : visibleRegion().boundingRect();
    const int top = shown.top(), left = shown.left();
    const double cm = PixelsPerMm * 10 * m_zoom;
    painter.fillRect(QRect(shown.left(), top, shown.width(), RulerSize), QColor(235, 235, 235));
    painter.fillRect(QRect(left, shown.top(), RulerSize, shown.height()), QColor(235, 235, 235));
    painter.setPen(QColor(60, 60, 60));
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    const QPointF origin = paperOrigin();
    // One tick per half centimetre, counted from the paper's edge. Even ticks are whole
    // centimetres, drawn longer and numbered, so i = 4 is labelled 2; zero gets no number.
    for (int i = 0; origin.x() + i * cm / 2 < width(); ++i) {
        const double x = origin.x() + i * cm / 2;
        painter.drawLine(QPointF(x, top + RulerSize - (i % 2 ? 5 : 10)), QPointF(x, top + RulerSize));
        if (i % 2 == 0 && i > 0)
            painter.drawText(QPointF(x + 2, top + 10), QString::number(i / 2));
    }
    for (int i = 0; origin.y() + i * cm / 2 < height(); ++i) {
        const double y = origin.y() + i * cm / 2;
        painter.drawLine(QPointF(left + RulerSize - (i % 2 ? 5 : 10), y), QPointF(left + RulerSize, y));
        if (i % 2 == 0 && i > 0)
            painter.drawText(QPointF(left + 2, y + 10), QString::number(i / 2));
    }
    // Covers the corner where the two rulers cross, with any ticks that ran into it.
    painter.fillRect(QRect(left, top, RulerSize, RulerSize), QColor(220, 220, 220));
}

void DesignerCanvas::paintBand(QPainter &painter, const Band &band) const
{
    const QRectF rect = bandWidgetRect(band);
    painter.fillRect(rect, &band == m_band ? bandColor(band).darker(112) : bandColor(band));
    painter.setPen(QPen(QColor(150, 150, 170), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    // Set in fixed pixels, so the band's name stays readable at small zooms.
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    painter.setPen(QColor(110, 110, 140));
    painter.drawText(rect.adjusted(0, 0, -3, -2), Qt::AlignRight | Qt::AlignBottom, band.name);
}

void DesignerCanvas::paintObject(QPainter &painter, const LayoutObject &object, const QRectF &rect) const
{
    // Pens, fonts and clipping set below end with the matching restore and do not leak into the
    // next object.
    painter.save();
    if (object.fill.isValid())
        painter.fillRect(rect, object.fill);
    switch (object.kind()) {
    case ComponentKind::Memo: {
        const auto &memo = static_cast<const MemoObject &>(object);
        QFont font(memo.font.name);
        // QFont accepts only pixel sizes above zero, and a small font at a small zoom could round
        // to 0.
        font.setPixelSize(std::max(1, int(std::lround(memo.font.pixelHeight * m_zoom))));
        font.setBold(memo.font.style & Font::Bold);
        font.setItalic(memo.font.style & Font::Italic);
        font.setUnderline(memo.font.style & Font::Underline);
        painter.setFont(font);
        painter.setPen(memo.font.color);
        int flags = memo.hAlign == HAlign::Right ? Qt::AlignRight : memo.hAlign == HAlign::Center ? Qt::AlignHCenter : Qt::AlignLeft;
        flags |= memo.vAlign == VAlign::Bottom ? Qt::AlignBottom : memo.vAlign == VAlign::Center ? Qt::AlignVCenter : Qt::AlignTop;
        if (memo.wordWrap)
            flags |= Qt::TextWordWrap;
        // Keeps text that is too long inside its box; the clip is lifted again before the outline,
        // whose pen would otherwise be cut at the edge.
        painter.setClipRect(rect);
        painter.drawText(rect.adjusted(memo.gapX * m_zoom, memo.gapY * m_zoom, -memo.gapX * m_zoom, 0), flags, memo.text);
        painter.setClipping(false);
        painter.setPen(QPen(QColor(190, 190, 190), 1, Qt::DotLine));
        painter.drawRect(rect);
        break;
    }
    case ComponentKind::Line: {
        painter.setPen(QPen(object.frame.top.color, std::max(1.0, object.frame.top.width * m_zoom)));
        // A diagonal or flat line runs to the bottom right corner. The rest run down the left
        // edge, so a width on a vertical line does not slant it.
        painter.drawLine(rect.topLeft(), static_cast<const LineObject &>(object).diagonal || object.height == 0
                                              ? rect.bottomRight() : rect.bottomLeft());
        break;
    }
    case ComponentKind::Picture: {
        const auto &picture = static_cast<const PictureObject &>(object);
        if (!picture.image.isNull())
            painter.drawImage(rect, picture.image);
        painter.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
        painter.drawRect(rect);
        break;
    }
    default:
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(rect);
        if (object.kind() != ComponentKind::Shape) { // codes and subreports are told by name
            painter.setFont(QFont(QStringLiteral("Arial"), 7));
            painter.drawText(rect, Qt::AlignCenter, object.name);
        }
    }
    // A line is left out because its frame's top side already served as its pen.
    if (object.frame.typ && object.kind() != ComponentKind::Line) {
        const auto side = [&](Frame::Side s, QLineF line) {
            // typ is a set of side bits, so sides can be drawn in any combination, with their own
            // colour and width.
            if (object.frame.typ & s) {
                painter.setPen(QPen(object.frame.line(s).color, std::max(1.0, object.frame.line(s).width * m_zoom)));
                painter.drawLine(line);
            }
        };
        side(Frame::Left, QLineF(rect.topLeft(), rect.bottomLeft()));
        side(Frame::Right, QLineF(rect.topRight(), rect.bottomRight()));
        side(Frame::Top, QLineF(rect.topLeft(), rect.topRight()));
        side(Frame::Bottom, QLineF(rect.bottomLeft(), rect.bottomRight()));
    }
    painter.restore();
}

void DesignerCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus();
    const QPointF pos = event->position();
    const QRect shown = visibleRegion().boundingRect();
    // The rulers lie over the page at the visible edges, so a click there must not reach what is
    // beneath.
    if (!shown.isEmpty() && (pos.y() < shown.top() + RulerSize || pos.x() < shown.left() + RulerSize))
        return; // on a ruler
    // A click beside the bands places nothing and leaves the tool chosen for another try.
    if (m_insertTool) {
        if (Band *band = bandAt(pos))
            placeObject(*band, pos);
        return;
    }
    // The handle is tested first, since it reaches over the object itself and its neighbours,
    // which would otherwise take the click.
    if (onResizeHandle(pos)) {
        m_drag = Drag::Resize;
    } else if (Band *edge = objectAt(pos) ? nullptr : bandEdgeAt(pos)) {
        selectBand(edge);
        m_drag = Drag::BandHeight;
    } else {
        LayoutObject *hit = objectAt(pos);
        const bool selected = hit && std::find(m_selection.begin(), m_selection.end(), hit) != m_selection.end();
        // Shift toggles the object under the mouse; on free space it keeps the selected objects.
        if (event->modifiers() & Qt::ShiftModifier) {
            auto list = m_selection;
            if (selected)
                list.erase(std::find(list.begin(), list.end(), hit));
            else if (hit)
                list.push_back(hit);
            select(list);
        } else if (!hit) {
            // Outside the bands this passes null, which leaves the page as the target.
            selectBand(bandAt(pos));
        } else if (!selected) {
            select({hit});
        }
        // Shift may just have taken away the last selected object, which leaves nothing to move.
        m_drag = hit && !m_selection.empty() ? Drag::Move : Drag::None;
    }
    m_dragStart = pos;
    m_dragDelta = {};
}

void DesignerCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    // Keeps the cross cursor while a tool is chosen.
    if (m_insertTool)
        return;
    if (m_drag == Drag::None) {
        setCursor(onResizeHandle(pos) ? Qt::SizeFDiagCursor
                  : objectAt(pos)     ? Qt::SizeAllCursor
                  : bandEdgeAt(pos)   ? Qt::SizeVerCursor
                                      : Qt::ArrowCursor);
        return;
    }
    // Measured from the press and not added up move by move, so rounding cannot build up. Dividing
    // by the zoom gives layout pixels: 30 widget pixels at zoom 2 are 15.
    m_dragDelta = (pos - m_dragStart) / m_zoom;
    update();
}

void DesignerCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_drag == Drag::None)
        return;
    const Drag drag = m_drag;
    const QPointF delta = m_dragDelta;
    // The drag ends before the document is edited. widgetRect adds the delta to selected objects
    // while a drag runs, so new geometry would otherwise show shifted twice.
    m_drag = Drag::None;
    m_dragDelta = {};
    if (drag == Drag::BandHeight) {
        // pruneSelection may have cleared the band if the document changed during the drag.
        if (m_band)
            setBandHeight(*m_band, m_band->height + delta.y());
        update();
        return;
    }
    std::vector<std::pair<LayoutObject *, QRectF>> changes;
    for (LayoutObject *object : m_selection) {
        const QRectF rect = DesignerDocument::geometry(*object);
        changes.emplace_back(object, drag == Drag::Move ? dragged(rect, delta, {}) : dragged(rect, {}, delta));
    }
    // A move first tries for another band; false means the objects stay on theirs with the new
    // rectangles.
    if (drag == Drag::Move && moveToOtherBand(changes, event->position()))
        return;
    m_document.setGeometries(changes, drag == Drag::Move ? tr("Move") : tr("Resize"));
    update();
}

void DesignerCanvas::keyPressEvent(QKeyEvent *event)
{
    int dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape is used up here only if there is a tool to put away; otherwise it goes on to the
        // base class.
        if (m_insertTool) {
            setInsertTool(std::nullopt);
            return;
        }
        QWidget::keyPressEvent(event);
        return;
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    default: QWidget::keyPressEvent(event); return;
    }
    if (m_selection.empty())
        return;
    // With Shift the right and bottom edges move, without it the whole object does.
    if (event->modifiers() & Qt::ShiftModifier)
        stepSelection(0, 0, dx, dy, tr("Resize"));
    else
        stepSelection(dx, dy, 0, 0, tr("Move"));
}

// A rectangle dragged by the mouse: the edges it moves go to the grid line nearest the mouse.
QRectF DesignerCanvas::dragged(const QRectF &rect, const QPointF &move, const QPointF &grow) const
{
    QRectF out = rect;
    // A null offset skips the snapping, so a click without movement leaves an object off the grid
    // where it is. Movement along one axis snaps both: left 10 moved by 3 goes to 12.
    if (!move.isNull())
        out.moveTopLeft(QPointF(snap(rect.left() + move.x()), snap(rect.top() + move.y())));
    // The edge is snapped, not the size: left 10 and right 31 grown by 4 give 35, which snaps to
    // 36, so the width becomes 26.
    if (!grow.isNull())
        out.setSize(grownSize(rect, snap(rect.right() + grow.x()) - rect.left(), snap(rect.bottom() + grow.y()) - rect.top()));
    return out;
}

// A line keeps its zero height or width; anything else stays at least one grid step.
QSizeF DesignerCanvas::grownSize(const QRectF &rect, double width, double height) const
{
    return QSizeF(rect.width() == 0 ? 0 : std::max(m_grid, width), rect.height() == 0 ? 0 : std::max(m_grid, height));
}

// The next grid line from the value in the direction of the steps (whole grid steps, signed).
double DesignerCanvas::stepped(double value, int steps) const
{
    const double cell = value / m_grid;
    // Off the grid, the first step goes to the nearest line in that direction: from 10 on a grid
    // of 4, right gives 12 and left gives 8. The 1e-9 counts a cell of 2.9999999999 as 3; without
    // it a step right would end where it began.
    const double from = steps > 0 ? std::floor(cell + 1e-9) : std::ceil(cell - 1e-9);
    return (from + steps) * m_grid;
}

// Arrow keys: each edge that moves goes to the next grid line in the key's direction.
void DesignerCanvas::stepSelection(int dx, int dy, int dw, int dh, const QString &what)
{
    std::vector<std::pair<LayoutObject *, QRectF>> changes;
    for (LayoutObject *object : m_selection) {
        QRectF rect = DesignerDocument::geometry(*object);
        // Unlike a mouse drag, an axis without a step keeps its exact position, even off the grid.
        if (dx || dy)
            rect.moveTopLeft(QPointF(dx ? stepped(rect.left(), dx) : rect.left(), dy ? stepped(rect.top(), dy) : rect.top()));
        // The right and bottom edges are stepped and the size is worked out from them, so the far
        // edge meets the grid even if the near one does not.
        if (dw || dh)
            rect.setSize(grownSize(rect, (dw ? stepped(rect.right(), dw) : rect.right()) - rect.left(),
                                   (dh ? stepped(rect.bottom(), dh) : rect.bottom()) - rect.top()));
        changes.emplace_back(object, rect);
    }
    m_document.setGeometries(changes, what);
}

void DesignerCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    // Other kinds of drag are not accepted, so the canvas offers them no place to drop.
    if (event->mimeData()->hasFormat(FieldMimeType()))
        event->acceptProposedAction();
}

void DesignerCanvas::dragMoveEvent(QDragMoveEvent *event)
{
    Band *band = event->mimeData()->hasFormat(FieldMimeType()) ? bandAt(event->position()) : nullptr;
    if (!band) {
        event->ignore();
        // Off the bands the mark goes away, so it does not promise a landing place.
        m_dropMark = {};
        update();
        return;
    }
    event->acceptProposedAction();
    const QPointF at = layoutPoint(*band, event->position());
    // Uses the same snapped point and the same 120 by 20 as dropEvent, so the mark shows where the
    // text will land; the two sizes must be changed together.
    m_dropMark = QRectF(paperOrigin() + (bandOrigin(*band) + at) * m_zoom, QSizeF(120, 20) * m_zoom);
    update();
}

void DesignerCanvas::dragLeaveEvent(QDragLeaveEvent *)
{
    m_dropMark = {};
    update();
}

// A field dropped on a band: a text object showing it, bound to it.
void DesignerCanvas::dropEvent(QDropEvent *event)
{
    // A drop is not followed by a leave event, so the mark has to be cleared here as well.
    m_dropMark = {};
    update();
    Band *band = bandAt(event->position());
    // Reads the form written by DataTree::fieldData, dataset before field. Missing data splits
    // into a single empty part and is turned away by the count.
    const QStringList field = QString::fromUtf8(event->mimeData()->data(FieldMimeType())).split(QLatin1Char('\n'));
    if (!band || field.size() != 2)
        return;
    event->acceptProposedAction();
    const QRectF rect(layoutPoint(*band, event->position()), QSizeF(120, 20));
    LayoutObject *object = m_document.addObject(*band, ComponentKind::Memo, rect, [&](LayoutObject &o) {
        // The cast rests on the Memo kind asked for in this same call.
        auto &memo = static_cast<MemoObject &>(o);
        memo.dataSetName = field[0];
        memo.dataField = field[1];
        memo.text = QStringLiteral("[%1.\"%2\"]").arg(field[0], field[1]);
    });
    if (object)
        select({object});
}

} // namespace Report
