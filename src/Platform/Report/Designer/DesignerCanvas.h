#pragma once

#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "Platform/Report/Layout/Layout.h"

namespace Report {

class DesignerDocument;

// One page of a layout at its real size (pixels at 96 a inch times the zoom), with rulers in
// centimetres, the margins, a grid and the bands; objects are selected with the mouse (Shift
// adds), moved by dragging or with the arrow keys and resized from their corner handle or with
// Shift and the arrow keys, always onto the grid; a band's bottom edge is dragged to change its
// height. A click on a band's free space selects the band; with an insert tool chosen, a click places a new object there; a field of the data tree
// dropped on a band becomes a text object bound to it.
class DesignerCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr int RulerSize = 24;

    DesignerCanvas(DesignerDocument &document, Page &page, QWidget *parent = nullptr);

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    double gridSize() const { return m_grid; }
    Page &page() const { return m_page; }
    const std::vector<LayoutObject *> &selection() const { return m_selection; }
    void select(const std::vector<LayoutObject *> &objects);
    Band *selectedBand() const { return m_band; }
    void selectBand(Band *band);
    // What the property panel shows: the one selected object, else the selected band, else the page.
    Component *target() const;
    // The band new and pasted objects go on: the selection's, the selected band, else the first.
    Band *targetBand() const;

    // The next click on a band places an object of this kind there.
    void setInsertTool(std::optional<ComponentKind> kind);
    std::optional<ComponentKind> insertTool() const { return m_insertTool; }
    enum class Edge { Left, Right, Top, Bottom };
    // Lines the selection up with its first object's edge, or gives it the first one's size.
    void alignSelection(Edge edge);
    void sameSize(bool width, bool height);
    static QString FieldMimeType();
    // Where an object stands on the widget, for tests and for the property panel to come.
    QRectF widgetRect(const LayoutObject &object) const;
    QRectF bandWidgetRect(const Band &band) const;
    QSize sizeHint() const override;

signals:
    void selectionChanged();
    void insertToolChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    struct Placed {
        LayoutObject *object;
        Band *band;
    };
    QPointF paperOrigin() const; // the paper's top-left corner on the widget
    QPointF bandOrigin(const Band &band) const; // in layout pixels from the paper's corner
    std::vector<Placed> placedObjects() const;
    Band *bandOf(const LayoutObject &object) const;
    LayoutObject *objectAt(const QPointF &widgetPos) const;
    Band *bandAt(const QPointF &widgetPos) const;
    Band *bandEdgeAt(const QPointF &widgetPos) const;
    void setBandHeight(Band &band, double height);
    bool moveToOtherBand(std::vector<std::pair<LayoutObject *, QRectF>> &changes, const QPointF &widgetPos);
    QPointF layoutPoint(const Band &band, const QPointF &widgetPos) const; // on the band, snapped
    void pruneSelection();
    void reshapeSelection(const std::function<void(QRectF &, const QRectF &)> &reshape, const QString &what);
    void placeObject(Band &band, const QPointF &widgetPos);
    bool onResizeHandle(const QPointF &widgetPos) const;
    double snap(double value) const;
    void paintRulers(QPainter &painter) const;
    void paintGrid(QPainter &painter, const QRectF &paper) const;
    void paintBand(QPainter &painter, const Band &band) const;
    void paintObject(QPainter &painter, const LayoutObject &object, const QRectF &rect) const;
    QRectF dragged(const QRectF &rect, const QPointF &move, const QPointF &grow) const;
    QSizeF grownSize(const QRectF &rect, double width, double height) const;
    double stepped(double value, int steps) const;
    void stepSelection(int dx, int dy, int dw, int dh, const QString &what);

    DesignerDocument &m_document;
    Page &m_page;
    double m_zoom = 1.0;
    double m_grid = 4.0; // layout pixels
    std::vector<LayoutObject *> m_selection;
    Band *m_band = nullptr;
    std::optional<ComponentKind> m_insertTool;
    QRectF m_dropMark; // where a dragged field would land, on the widget
    enum class Drag { None, Move, Resize, BandHeight } m_drag = Drag::None;
    QPointF m_dragStart;
    QPointF m_dragDelta; // layout pixels, as the mouse went
};

} // namespace Report
