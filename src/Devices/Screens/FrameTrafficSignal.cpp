/*
 * Shows a traffic signal as a picture and switches its lamps through the shared SeaMAX device.
 * OpenDevice stores the address and starts TimerKeepAlive, whose steps search, open the device and
 * recover when the search has died. The slider accepts presses once a step has opened the device.
 * A press or a change of picture clears the lamp outputs and then sets the chosen one.
 */
#include "Devices/Screens/FrameTrafficSignal.h"

#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>

#include "Devices/DigitalIO/Seamaxhelpers.h"
#include "Platform/Ui/Controls/ImageSlider.h"
#include "Platform/Ui/Controls/Led.h"

// Stands outside the namespace below because Q_INIT_RESOURCE cannot be used inside one.
static void initTrafficSignalResources()
{
    Q_INIT_RESOURCE(TrafficSignal);
}

namespace {

constexpr int KeepAliveIntervalMs = 10000;

// The four pictures at twice their drawn size, so that a larger window stays sharp.
QList<QPixmap> signalPictures()
{
    initTrafficSignalResources();
    QList<QPixmap> pictures;
    // The order has to agree with the item numbers RedLit, YellowLit, GreenLit and AllDark that
    // are passed to setItemIndex.
    for (const char *name : {"signal-red", "signal-yellow", "signal-green", "signal-dark"}) {
        QSvgRenderer renderer(QStringLiteral(":/trafficsignal/%1.svg").arg(QLatin1String(name)));
        // A drawing of 100 by 200 becomes a pixmap of 200 by 400, which the pixel ratio of 2 below
        // shows at 100 by 200 again.
        QPixmap picture(renderer.defaultSize() * 2);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        renderer.render(&painter);
        // The painter must let go of the pixmap before it is changed and copied into the list.
        painter.end();
        picture.setDevicePixelRatio(2);
        pictures.append(picture);
    }
    return pictures;
}

// Gives the output mask of a picture's lamp, or 0 for the dark picture and unknown numbers.
quint8 lampOf(int index)
{
    switch (index) {
    case TFrameTrafficSignal::RedLit: return 0x01;
    case TFrameTrafficSignal::YellowLit: return 0x02;
    case TFrameTrafficSignal::GreenLit: return 0x04;
    default: return 0;
    }
}

} // namespace

TFrameTrafficSignal::TFrameTrafficSignal(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("FrameTrafficSignal"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(8, 8, 8, 8);
    dxImageSliderTrafficSignal = new Ui::ImageSlider(Panel1);
    dxImageSliderTrafficSignal->setObjectName(QStringLiteral("dxImageSliderTrafficSignal"));
    dxImageSliderTrafficSignal->setToolTip(QStringLiteral("Press a lamp to light it"));
    dxImageSliderTrafficSignal->setImages(signalPictures());
    dxImageSliderTrafficSignal->setEnabled(false);
    panelLayout->addWidget(dxImageSliderTrafficSignal);
    layout->addWidget(Panel1, 1);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(8);
    layout->addWidget(Panel2);

    JvLEDSeaMAXStatus = new Ui::Led(this);
    JvLEDSeaMAXStatus->setObjectName(QStringLiteral("JvLEDSeaMAXStatus"));
    JvLEDSeaMAXStatus->setToolTip(QStringLiteral("I/O module connected"));
    JvLEDSeaMAXStatus->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    JvLEDSeaMAXStatus->setColor(QColor(0x2e, 0xcc, 0x40));
    JvLEDSeaMAXStatus->setOffColor(palette().color(QPalette::Window).darker(115));
    JvLEDSeaMAXStatus->setActive(true);
    layout->addWidget(JvLEDSeaMAXStatus);

    TimerKeepAlive = new QTimer(this);
    TimerKeepAlive->setObjectName(QStringLiteral("TimerKeepAlive"));
    TimerKeepAlive->setInterval(KeepAliveIntervalMs);
    connect(TimerKeepAlive, &QTimer::timeout, this, &TFrameTrafficSignal::TimerKeepAliveTimer);
    connect(dxImageSliderTrafficSignal, &Ui::ImageSlider::pressed, this, &TFrameTrafficSignal::dxImageSliderTrafficSignalMouseDown);
    connect(dxImageSliderTrafficSignal, &Ui::ImageSlider::changed, this, &TFrameTrafficSignal::dxImageSliderTrafficSignalChange);
    // Comes after the connections, so a change the slider reports here reaches the outputs too.
    dxImageSliderTrafficSignal->setItemIndex(AllDark);
}

TFrameTrafficSignal::~TFrameTrafficSignal()
{
    // The signal goes dark with its window, and the shared device and search go too.
    SeaMAXSetOutputs(LampMask, false);
    // Follows the switching off, which needs the device still open.
    SeaMAXCloseDevice();
    SeaMAXEndSearch();
    TimerKeepAlive->stop();
}

// Runs the first step at once instead of waiting ten seconds. It does not report whether the
// device opened; later steps keep trying.
void TFrameTrafficSignal::OpenDevice(const QString &address)
{
    FDeviceAddress = address;
    SeaMAXStartSearch();
    TimerKeepAliveTimer();
    TimerKeepAlive->start();
}

// Locks the slider so that no press is sent while no device is open.
void TFrameTrafficSignal::showSearching()
{
    dxImageSliderTrafficSignal->setEnabled(false);
    JvLEDSeaMAXStatus->setActive(false);
    JvLEDSeaMAXStatus->setOn(false);
}

// One step of the connection, which does at most one thing per call. If opening fails at second 0,
// the search is ended, the step at 10 starts a new one, and the step at 20 looks for modules
// again.
void TFrameTrafficSignal::TimerKeepAliveTimer()
{
    if (!SeaMAXSearchIsAlive()) {
        // The module went (or another user ended the search): start over. The lamps are left
        // as they are, and the slider keeps its picture.
        showSearching();
        SeaMAXCloseDevice();
        SeaMAXEndSearch();
        SeaMAXStartSearch();
        return;
    }
    // An open device with a living search needs nothing, so the step leaves lamps and display
    // alone.
    if (SeaMAXIsDeviceOpen())
        return;
    if (SeaMAXEnumerateDevices(&FFoundDevices) > 0) {
        // The configured address is opened once anything answered; it need not be in the list.
        SeaMAXOpenDevice(FDeviceAddress);
        if (SeaMAXIsDeviceOpen()) {
            JvLEDSeaMAXStatus->setOn(true);
            JvLEDSeaMAXStatus->setActive(true);
            dxImageSliderTrafficSignal->setEnabled(true);
            return;
        }
        // The next step starts a new search.
        SeaMAXEndSearch();
    }
    // Reached when nothing answered or the open failed. In the first case the search goes on and
    // the next step asks it again.
    showSearching();
}

// Splits the picture into three bands. At a height of 300, y = 99 is red, 100 to 199 yellow and
// 200 upwards green; rows left over by the division fall to green.
void TFrameTrafficSignal::dxImageSliderTrafficSignalMouseDown(Qt::MouseButton button, const QPoint &position)
{
    if (button != Qt::LeftButton)
        return;
    SeaMAXSetOutputs(LampMask, false);
    const int third = dxImageSliderTrafficSignal->height() / 3;
    int index = GreenLit;
    if (position.y() < third)
        index = RedLit;
    else if (position.y() < 2 * third)
        index = YellowLit;
    // Written here as well as in the change handler, so that pressing the lamp already shown still
    // sets its output.
    SeaMAXSetOutputs(lampOf(index), true);
    dxImageSliderTrafficSignal->setItemIndex(index);
}

void TFrameTrafficSignal::dxImageSliderTrafficSignalChange(int index)
{
    // All lamps go off before one is lit, so the old and the new lamp are not on together.
    SeaMAXSetOutputs(LampMask, false);
    if (index == AllDark)
        SeaMAXSetOutputs(LampMask, false);
    else if (const quint8 lamp = lampOf(index))
        SeaMAXSetOutputs(lamp, true);
}
