/*
 * Lets a driver sign in a modal window and renders the signature at whatever size is asked for.
 * The canvas collects points from mouse and pen into strokes, one per press, and signals every
 * change so that the window can enable or disable OK. When the window is accepted, Capture copies
 * the strokes and the canvas size into the pad, and Picture later scales them from that size. One
 * drawing routine serves both the canvas on screen and the finished picture.
 */
#include "Media/Screens/SignaturePad/SignatureWidgetPad.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabletEvent>
#include <QVBoxLayout>

#include "Platform/Ui/Core/Application.h"

namespace {

void drawStrokes(QPainter &painter, const QList<QPolygonF> &strokes, QSizeF from, const TSignatureRendering &rendering)
{
    // A negative padding leaves the pad's own margin of a twentieth of the height.
    const qreal padX = rendering.paddingX < 0 ? rendering.height / 20.0 : rendering.paddingX;
    const qreal padY = rendering.paddingY < 0 ? rendering.height / 20.0 : rendering.paddingY;
    // Each axis is scaled by itself, so a picture of other proportions stretches the signature. A
    // 480 x 180 surface drawn into 500 x 200 with negative paddings gets a margin of 10 on every
    // side and scales of 480/480 and 180/180, so the point (480, 180) lands at (490, 190).
    const qreal sx = from.width() > 0 ? (rendering.width - 2 * padX) / from.width() : 1;
    const qreal sy = from.height() > 0 ? (rendering.height - 2 * padY) / from.height() : 1;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(SignatureColor(rendering.inkColor), std::max<qreal>(rendering.inkWidth, 1.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QPolygonF &stroke : strokes) {
        QPolygonF scaled;
        for (const QPointF &point : stroke)
            scaled << QPointF(padX + point.x() * sx, padY + point.y() * sy);
        // A tap leaves a single point, from which a polyline would draw nothing.
        if (scaled.size() == 1)
            painter.drawPoint(scaled.first());
        else
            painter.drawPolyline(scaled);
    }
}

QImage renderStrokes(const QList<QPolygonF> &strokes, QSizeF from, const TSignatureRendering &rendering)
{
    // Gives a null image, which the caller has to expect, when nothing was signed or the size has
    // no area.
    if (strokes.isEmpty() || rendering.width <= 0 || rendering.height <= 0)
        return {};
    QImage picture(rendering.width, rendering.height, QImage::Format_RGB32);
    picture.fill(SignatureColor(rendering.backgroundColor));
    QPainter painter(&picture);
    drawStrokes(painter, strokes, from, rendering);
    return picture;
}

} // namespace

TSignatureCanvas::TSignatureCanvas(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SignatureCanvas"));
    setAttribute(Qt::WA_StaticContents);
    setCursor(Qt::CrossCursor);
    setMinimumSize(320, 120);
}

void TSignatureCanvas::Clear()
{
    FStrokes.clear();
    update();
    emit strokesChanged();
}

void TSignatureCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 1, Qt::DashLine));
    const int line = height() * 3 / 4;
    painter.drawLine(16, line, width() - 16, line);
    TSignatureRendering screen;
    screen.width = width();
    screen.height = height();
    // No padding and the canvas's own size make both scales 1, so the ink appears right under the
    // pointer.
    screen.paddingX = screen.paddingY = 0;
    screen.inkWidth = 2.0f;
    drawStrokes(painter, FStrokes, size(), screen);
}

void TSignatureCanvas::strokeAt(const QPointF &point, bool begin)
{
    if (begin) {
        FStrokes.append(QPolygonF());
        FDrawing = true;
    }
    // Ignores moves without a press before them, and moves that go on after Clear has emptied the
    // list, where last() would have no stroke to add to.
    if (!FDrawing || FStrokes.isEmpty())
        return;
    FStrokes.last() << point;
    update();
    emit strokesChanged();
}

void TSignatureCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        strokeAt(event->position(), true);
}

void TSignatureCanvas::mouseMoveEvent(QMouseEvent *event)
{
    // In a move event button() is NoButton; the buttons held down are in buttons().
    if (event->buttons() & Qt::LeftButton)
        strokeAt(event->position(), false);
}

void TSignatureCanvas::mouseReleaseEvent(QMouseEvent *)
{
    FDrawing = false;
}

void TSignatureCanvas::tabletEvent(QTabletEvent *event)
{
    // A hovering pen can send moves too, with pressure 0; these add no points.
    if (event->type() == QEvent::TabletPress)
        strokeAt(event->position(), true);
    else if (event->type() == QEvent::TabletMove && event->pressure() > 0)
        strokeAt(event->position(), false);
    else if (event->type() == QEvent::TabletRelease)
        FDrawing = false;
    // Qt follows an ignored tablet event with a mouse event, which would enter the same point
    // twice.
    event->accept();
}

int TSignatureWidgetPad::Capture(const QString &who, const QString &why)
{
    QDialog window(Ui::MainForm());
    window.setObjectName(QStringLiteral("SignaturePadWindow"));
    window.setWindowTitle(who.isEmpty() ? QStringLiteral("Signature") : who);
    auto *layout = new QVBoxLayout(&window);
    auto *reason = new QLabel(why, &window);
    reason->setObjectName(QStringLiteral("SignatureReason"));
    reason->setVisible(!why.isEmpty());
    auto *canvas = new TSignatureCanvas(&window);
    auto *hint = new QLabel(QStringLiteral("Sign above the line with the mouse or the pen."), &window);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Reset, &window);
    buttons->button(QDialogButtonBox::Reset)->setText(QStringLiteral("Clear"));
    buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
    layout->addWidget(reason);
    layout->addWidget(canvas, 1);
    layout->addWidget(hint);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &window, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    QObject::connect(buttons->button(QDialogButtonBox::Reset), &QPushButton::clicked, canvas, &TSignatureCanvas::Clear);
    QObject::connect(canvas, &TSignatureCanvas::strokesChanged, &window,
                     [buttons, canvas] { buttons->button(QDialogButtonBox::Ok)->setEnabled(!canvas->Strokes().isEmpty()); });
    if (window.exec() != QDialog::Accepted || canvas->Strokes().isEmpty())
        return CaptureCancel;
    // The canvas goes with the window, so strokes and size are copied out. A cancelled capture
    // returns before this and leaves those of the last accepted one in place.
    FStrokes = canvas->Strokes();
    FSurface = canvas->size();
    return CaptureOk;
}

QImage TSignatureWidgetPad::Picture(const TSignatureRendering &rendering) const
{
    return renderStrokes(FStrokes, FSurface, rendering);
}

void InstallSignatureWidgetPad()
{
    // The platform is looked at each time a pad is asked for, not once at installation.
    SignaturePadFactory() = []() -> std::unique_ptr<TSignaturePad> {
        const QString platform = QGuiApplication::platformName();
        if (!qGuiApp || platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
            return nullptr;
        return std::make_unique<TSignatureWidgetPad>();
    };
}
