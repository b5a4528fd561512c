#pragma once

#include <QList>
#include <QPolygonF>
#include <QWidget>

#include "Media/SignaturePad.h"

// The surface a signature is drawn on with mouse or pen. Strokes are kept in the surface's own
// coordinates and scaled into any picture size.
class TSignatureCanvas : public QWidget {
    Q_OBJECT
public:
    explicit TSignatureCanvas(QWidget *parent = nullptr);

    const QList<QPolygonF> &Strokes() const { return FStrokes; }
    void Clear();
    QSize sizeHint() const override { return {480, 180}; }

signals:
    void strokesChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void tabletEvent(QTabletEvent *event) override;

private:
    void strokeAt(const QPointF &point, bool begin);

    QList<QPolygonF> FStrokes;
    bool FDrawing = false;
};

// The pad of this program: a window in which the driver signs with mouse or pen, then OK.
// OK with an empty surface counts as cancelled.
class TSignatureWidgetPad : public TSignaturePad {
public:
    int Capture(const QString &who, const QString &why) override;
    QImage Picture(const TSignatureRendering &rendering) const override;

private:
    QList<QPolygonF> FStrokes;
    QSizeF FSurface;
};

// Makes the drawn pad the one that SignaturePadFactory() makes: on a real screen only, as headless
// sessions have no pad.
void InstallSignatureWidgetPad();
