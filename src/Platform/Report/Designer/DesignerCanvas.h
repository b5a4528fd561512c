#pragma once

#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <vector>

#include "Platform/Report/Layout.h"

namespace Report {

class DesignerDocument;

// One page of a layout at its real size (pixels at 96 a inch times the zoom), with rulers in
// centimetres, the margins, a grid and the bands; objects are selected with the mouse (Shift
// adds), moved by dragging or with the arrow keys and resized from their corner handle or with
// Shift and the arrow keys, always onto the grid.
class DesignerCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr int RulerSize = 24;

    DesignerCanvas(DesignerDocument &document, Page &page, QWidget *parent = nullptr);

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    double gridSize() const { return m_grid; }
    const std::vector<LayoutObject *> &selection() const { return m_selection; }
    void select(const std::vector<LayoutObject *> &objects);
    // Where an object stands on the widget, for tests and for the property panel to come.
    QRectF widgetRect(const LayoutObject &object) const;
    QSize sizeHint() const override;

signals:
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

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
    enum class Drag { None, Move, Resize } m_drag = Drag::None;
    QPointF m_dragStart;
    QPointF m_dragDelta; // layout pixels, as the mouse went
};

} // namespace Report
