#pragma once

#include <QStringList>
#include <QWidget>

class QTimer;
namespace Ui {
class ImageSlider;
class Led;
}

// The traffic signal at the scale as a picture: the operator presses a lamp to light it, and
// the lamp below tells whether the I/O module is reachable. It reaches the module only through
// the shared device of Seamaxhelpers and keeps the connection alive by itself, retrying every
// ten seconds while the module is away. It shows no messages.
class TFrameTrafficSignal : public QWidget {
    Q_OBJECT
public:
    // The pictures of the slider, and the output each one lights.
    enum Picture { RedLit = 0, YellowLit = 1, GreenLit = 2, AllDark = 3 };
    static constexpr quint8 LampMask = 0x07;

    explicit TFrameTrafficSignal(QWidget *owner = nullptr);
    ~TFrameTrafficSignal() override;

    // Starts the connection to the module at the address.
    void OpenDevice(const QString &address);
    QString DeviceAddress() const { return FDeviceAddress; }
    const QStringList &FoundDevices() const { return FFoundDevices; }

    Ui::Led *JvLEDSeaMAXStatus = nullptr;
    // Holds the traffic-light pictures.
    QWidget *Panel1 = nullptr;
    Ui::ImageSlider *dxImageSliderTrafficSignal = nullptr;
    // The thin strip under the traffic lights.
    QWidget *Panel2 = nullptr;
    QTimer *TimerKeepAlive = nullptr;

public slots:
    void TimerKeepAliveTimer();
    void dxImageSliderTrafficSignalMouseDown(Qt::MouseButton button, const QPoint &position);
    void dxImageSliderTrafficSignalChange(int index);

private:
    void showSearching();

    QString FDeviceAddress;
    QStringList FFoundDevices;
};
