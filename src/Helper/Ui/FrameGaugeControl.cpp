/*
 * Lays out a gauge over the whole frame with a lamp on top of it, and creates the printer
 * alongside. The gauge starts without a scale; the screen that uses the frame adds one.
 */
#include "Helper/Ui/FrameGaugeControl.h"

#include <QVBoxLayout>

#include "Platform/Ui/Print/ComponentPrinter.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Controls/Led.h"

TFrameGaugeControl::TFrameGaugeControl(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("FrameGaugeControl"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    dxGaugeControl1 = new Ui::GaugeControl(this);
    dxGaugeControl1->setObjectName(QStringLiteral("dxGaugeControl1"));
    dxGaugeControl1->setTransparent(true);
    layout->addWidget(dxGaugeControl1, 1);
    JvLED1 = new Ui::Led(this);
    JvLED1->setObjectName(QStringLiteral("JvLED1"));
    // The lamp sits in the gauge's corner, over it rather than beside it.
    JvLED1->resize(JvLED1->sizeHint());
    // The lamp belongs to no layout, so this position and its size stay the same when the frame is
    // resized.
    JvLED1->move(2, 2);
    JvLED1->raise();
    dxComponentPrinter1 = new Ui::ComponentPrinter(this);
    dxComponentPrinter1->setObjectName(QStringLiteral("dxComponentPrinter1"));
}
