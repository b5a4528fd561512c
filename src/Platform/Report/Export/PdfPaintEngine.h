#pragma once

#include <QBrush>
#include <QFont>
#include <QHash>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QRawFont>
#include <QTransform>
#include <vector>

#include "Platform/Report/Engine/TextReplay.h"

namespace Report {

class PdfFontSubset;
class PdfWriter;

// Turns a painter's drawing into the content of a PDF page for PdfWriter. Geometry comes in the
// painter's coordinates and is written in the device's (dots, y down); the page's first step
// turns those into the file's points.
class PdfPaintEngine : public QPaintEngine, public TextReplay {
public:
    explicit PdfPaintEngine(PdfWriter &writer);

    bool begin(QPaintDevice *device) override;
    bool end() override;
    Type type() const override { return User; }
    void updateState(const QPaintEngineState &state) override;

    void drawPath(const QPainterPath &path) override;
    void drawRects(const QRectF *rects, int count) override;
    void drawLines(const QLineF *lines, int count) override;
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override;
    void drawPixmap(const QRectF &r, const QPixmap &pixmap, const QRectF &source) override;
    void drawImage(const QRectF &r, const QImage &image, const QRectF &source, Qt::ImageConversionFlags flags) override;
    void drawTiledPixmap(const QRectF &r, const QPixmap &pixmap, const QPointF &offset) override;
    void drawTextItem(const QPointF &p, const QTextItem &textItem) override;
    bool replayText(const QPointF &baseline, const QString &text) override;

    // The page drawn so far goes to the writer; the next starts on the writer's paper.
    void finishPage();
    void startPage();
    // False once a step was given that the file cannot hold.
    bool complete() const { return m_complete; }

private:
    // The glyphs of a text in one face, with their places along the baseline.
    struct Run {
        QRawFont face;
        std::vector<quint32> glyphs;
        std::vector<double> x;
        QString text;
    };
    struct Shaped {
        QFont font;
        double width;
        std::vector<Run> runs;
    };
    const std::vector<Run> &shaped(const QFont &font, const QString &text, double width);
    // What the text was made of in the font when it was drawn before; none when it was not, or
    // when it was drawn at more than one width (justified, say).
    const std::vector<Run> *shapedBefore(const QFont &font, const QString &text) const;
    void drawRuns(const QPointF &p, const std::vector<Run> &runs);
    std::vector<Run> shapedByLayout(const QFont &font, const QString &text) const;
    const QRawFont &faceOf(const QFont &font);
    struct UsedFont {
        QRawFont face;
        QByteArray name;
        PdfFontSubset *subset;
    };
    const UsedFont &fontOf(const QRawFont &face);

    // The state a drawing step needs, written before it when it differs from the page's.
    void applyClip();
    void setFill(const QColor &color);
    void setStroke(const QPen &pen);
    void setAlpha(int stroke, int fill);
    bool beginTransform(); // true when the step runs in a transform of its own, to end with Q
    // The clip, colours and pen of a shape filled, stroked or both; then its transform.
    bool beginShape(bool fill, bool stroke);
    void endTransform(bool transformed);
    void addPath(const QPainterPath &path);
    void paintPath(bool fill, bool stroke, bool oddEven);
    bool brushDrawable(const QBrush &brush);
    void point(const QPointF &p);

    PdfWriter &m_writer;
    QByteArray m_page;
    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
    double m_opacity = 1;
    bool m_clipEnabled = false;
    std::vector<std::pair<QPainterPath, bool>> m_clips; // in device units, with odd-even filling
    bool m_clipWritten = false;
    // What the page's current graphics state holds, to write only what changes.
    struct Written {
        QColor fill = Qt::black, stroke = Qt::black;
        double width = 1;
        int cap = 0, join = 0;
        QByteArray dash;
        int strokeAlpha = 255, fillAlpha = 255;
    } m_written;
    bool m_complete = true;
    std::vector<std::pair<QFont, QRawFont>> m_faces;
    std::vector<UsedFont> m_usedFonts;
    QHash<QString, std::vector<Shaped>> m_shaped; // by text
};

} // namespace Report
