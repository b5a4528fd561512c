#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>

// Gauges that show a measured value: a control that paints one or more scales, each digital
// (seven- or fourteen-segment digits, or a dot or square matrix) or quantitative (a linear bar
// or a circular dial of one of several sweeps) with optional captions.
namespace Ui {

enum class GaugeScaleKind {
    Circular = 0,
    Digital = 1,
    Linear = 2,
    CircularHalf = 3,
    CircularQuarterLeft = 4,
    CircularQuarterRight = 5,
    CircularThreeFourth = 6,
    CircularWide = 7,
};

enum class DigitalDisplayMode {
    Segment14 = 0,
    Segment7 = 1,
    Matrix5x8Dots = 2,
    Matrix5x8Squares = 3,
    Matrix8x14Dots = 4,
    Matrix8x14Squares = 5,
};

struct GaugeCaption {
    QString text;
    QPointF centerFactor{0.5, 0.75};
    QFont font;
    QColor color{Qt::white};
    double rotationAngle = 0;
    bool visible = true;
};

// Where a scale sits in its control: its centre and size as fractions of the control's.
struct GaugeRectangularLayout {
    QPointF centerPositionFactor{0.5, 0.5};
    QSizeF sizeFactor{1, 1};
};

class GaugeControl;

class GaugeScale : public QObject {
    Q_OBJECT
public:
    GaugeScale(GaugeScaleKind kind, GaugeControl *control);

    GaugeScaleKind kind() const { return m_kind; }
    bool isDigital() const { return m_kind == GaugeScaleKind::Digital; }
    GaugeControl *control() const;

    // Every kind.
    QString styleName() const { return m_styleName; }
    void setStyleName(const QString &name);
    bool showBackground() const { return m_showBackground; }
    void setShowBackground(bool on);

    // Digital scales: the shown text, the digit cells and how they are drawn. An invalid
    // segment colour takes the colour of the style.
    QString text() const { return m_text; }
    void setText(const QString &text);
    int digitCount() const { return m_digitCount; }
    void setDigitCount(int count);
    DigitalDisplayMode displayMode() const { return m_mode; }
    void setDisplayMode(DigitalDisplayMode mode);
    QColor segmentColorOn() const { return m_colorOn; }
    void setSegmentColorOn(const QColor &colour);
    QColor segmentColorOff() const { return m_colorOff; }
    void setSegmentColorOff(const QColor &colour);

    // Quantitative scales: the value between the minimum and the maximum, and the captions.
    double value() const { return m_value; }
    void setValue(double value);
    double minValue() const { return m_min; }
    double maxValue() const { return m_max; }
    void setRange(double minimum, double maximum);
    double rotationAngle() const { return m_rotation; }
    void setRotationAngle(double degrees);
    QList<GaugeCaption> &captions() { return m_captions; }
    void addCaption(const GaugeCaption &caption = {});
    void setCaptionText(int index, const QString &text);

    GaugeRectangularLayout &optionsLayout() { return m_layout; }

    void paint(QPainter &painter, const QRectF &area) const;

private:
    void changed();
    void paintDigital(QPainter &painter, const QRectF &area) const;
    void paintLinear(QPainter &painter, const QRectF &area) const;
    void paintCircular(QPainter &painter, const QRectF &area) const;
    void paintCaptions(QPainter &painter, const QRectF &area) const;

    GaugeScaleKind m_kind;
    QString m_styleName = QStringLiteral("Classic");
    bool m_showBackground = true;
    QString m_text;
    int m_digitCount = 6;
    DigitalDisplayMode m_mode = DigitalDisplayMode::Segment7;
    QColor m_colorOn;
    QColor m_colorOff;
    double m_value = 0;
    double m_min = 0;
    double m_max = 100;
    double m_rotation = 0;
    QList<GaugeCaption> m_captions;
    GaugeRectangularLayout m_layout;
};

class GaugeControl : public QWidget {
    Q_OBJECT
public:
    explicit GaugeControl(QWidget *parent = nullptr);

    QList<GaugeScale *> scales() const { return m_scales; }
    GaugeScale *addScale(GaugeScaleKind kind);
    void clear();

    QColor color() const { return m_color; }
    void setColor(const QColor &colour);
    // A transparent control paints no background of its own.
    bool transparent() const { return m_transparent; }
    void setTransparent(bool on);

    QSize sizeHint() const override { return {320, 120}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<GaugeScale *> m_scales;
    QColor m_color{Qt::black};
    bool m_transparent = false;
};

// The style names a kind of scale offers; the first is its default.
QStringList GaugeStyleNames(GaugeScaleKind kind);

// The colours of a style: background, lit and unlit segments (or needle and ticks).
struct GaugeStyleColors {
    QColor background;
    QColor on;
    QColor off;
};
GaugeStyleColors GaugeStyle(const QString &styleName);

} // namespace Ui
