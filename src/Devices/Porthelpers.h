#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The serial ports of this computer. Ports are numbered 1 to 32 in the order of their device
// names (ttyACM0, ttyS0, ttyUSB0 ...), so that a stored "COM3" still finds the third port.

struct ComPort {
    unsigned number = 0;
    QString name; // the device name, as the port list shows and stores it
};

// Shows the wait cursor for a scope (while ports are probed or opened), when there is a screen.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor() { restore(); }
    void restore();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_set = false;
};

// The text that stands for "no serial port" in the port lists and the settings.
QString NotConnectedPortName();

// Fills the list with the present serial ports (at most 32); without includeInUse only those
// that can be opened now (PortsFreeNow). Returns their number.
int EnumComPorts(QList<ComPort> &ports, bool includeInUse);
int EnumComPorts(QStringList &names, bool includeInUse);

// The devices of the list that can be opened now, in its order: another program (or this one)
// holds none of them. Each is opened on a thread beside the window's, which goes on answering
// while an open takes seconds (a Bluetooth or USB port waking up); after a moment a progress
// window says what is looked for, with Cancel, after which no device counts as free.
QStringList PortsFreeNow(const QStringList &devices);

// The names of EnumComPorts joined with commas; empty when no port qualifies.
QString GetComPortsCommaText(bool includeInUse);

// The number in a port name, from its first digit to its end: COM3 gives 3, "Not connected" 0,
// COM3A 0.
int ComPortNameToNumber(const QString &portName);

// The device a stored port name opens: the numbered port for a "COMn" name, else the name
// itself (a device name or path). Empty for "Not connected" and an empty name.
QString SerialDeviceOfPortName(const QString &portName);
