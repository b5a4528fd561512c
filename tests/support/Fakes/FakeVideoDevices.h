#pragma once

#include <QColor>
#include <QSize>
#include <QStringList>

#include "Platform/Video/VideoDevices.h"

// Local video devices for a computer that has none: each named device delivers frames of its own
// colour (640 x 480 unless told), ten a second, and can be unplugged: it leaves the device list,
// which says it changed, and its open sources end their stream.
// Installed while the object lives; the system's devices come back afterwards.
class FakeVideoDevices {
public:
    explicit FakeVideoDevices(const QStringList &names, QSize frameSize = QSize(640, 480));
    ~FakeVideoDevices();

    // The colour of the device that was given at `index`.
    static QColor colourOf(int index);
    // The device that was given at `index`; the later ones move up in the list.
    void unplug(int index);
    // The devices are still being looked for (as the system's are during the media support's
    // first start): none is listed until they are found, and the list then says it changed.
    void lookForDevices();
    void devicesFound();

private:
    class Provider;
    Provider *m_provider;
};
