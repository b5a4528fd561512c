#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "Platform/Video/VideoDevices.h"

// Local video devices for a computer that has none: each named device delivers frames of its own
// colour, 640 x 480, ten a second, and can be unplugged (its open sources end their stream).
// Installed while the object lives; the system's devices come back afterwards.
class FakeVideoDevices {
public:
    explicit FakeVideoDevices(const QStringList &names);
    ~FakeVideoDevices();

    static QColor colourOf(int index);
    void unplug(int index);

private:
    class Provider;
    Provider *m_provider;
};
