#include "Devices/Porthelpers.h"

#include <QCursor>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <algorithm>
#include <memory>

#include "Platform/Ui/Dialogs/WorkBeside.h"

namespace {

constexpr int maxPorts = 32;

// The device's name as the port list holds it (ttyUSB0), or its path.
bool canOpenNow(const QString &device)
{
    QSerialPort port(device);
    // Opened for writing only: it takes the same lock as a reading port, and wants no notice of
    // arriving bytes, which a thread without an event loop could not give.
    if (!port.open(QIODevice::WriteOnly))
        return false;
    port.close();
    return true;
}

QStringList presentPortNames()
{
    QStringList names;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        names << info.portName();
    std::sort(names.begin(), names.end());
    names.removeDuplicates();
    return names.mid(0, maxPorts);
}

} // namespace

WaitCursor::WaitCursor()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_set = true;
    }
}

void WaitCursor::restore()
{
    if (m_set)
        QGuiApplication::restoreOverrideCursor();
    m_set = false;
}

QString NotConnectedPortName()
{
    return QStringLiteral("Not connected");
}

QStringList PortsFreeNow(const QStringList &devices)
{
    // Shared with the probe, which an open that never ends keeps after Cancel.
    const auto free = std::make_shared<QStringList>();
    const bool probed = Ui::RunBesideUntilCancelled(
        QStringLiteral("Serial Ports"), QStringLiteral("Looking for the serial ports that are free..."),
        [free, devices] {
            for (const QString &device : devices)
                if (canOpenNow(device))
                    free->append(device);
        },
        500);
    return probed ? *free : QStringList();
}

int EnumComPorts(QList<ComPort> &ports, bool includeInUse)
{
    ports.clear();
    const QStringList names = presentPortNames();
    const QStringList free = includeInUse ? names : PortsFreeNow(names);
    for (qsizetype i = 0; i < names.size(); ++i)
        if (free.contains(names.at(i)))
            ports.append(ComPort{unsigned(i + 1), names.at(i)});
    return int(ports.size());
}

int EnumComPorts(QStringList &names, bool includeInUse)
{
    QList<ComPort> ports;
    EnumComPorts(ports, includeInUse);
    names.clear();
    for (const ComPort &port : std::as_const(ports))
        names << port.name;
    return int(names.size());
}

QString GetComPortsCommaText(bool includeInUse)
{
    QStringList names;
    EnumComPorts(names, includeInUse);
    return names.join(QLatin1Char(','));
}

int ComPortNameToNumber(const QString &portName)
{
    qsizetype first = 0;
    while (first < portName.size() && !portName.at(first).isDigit())
        ++first;
    const QString digits = first < portName.size() ? portName.mid(first) : portName;
    bool ok = false;
    const int number = digits.toInt(&ok, 10);
    return ok ? number : 0;
}

QString SerialDeviceOfPortName(const QString &portName)
{
    const QString name = portName.trimmed();
    if (name.isEmpty() || name == NotConnectedPortName())
        return QString();
    static const QRegularExpression comName(QStringLiteral("^COM([0-9]+)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = comName.match(name);
    if (match.hasMatch()) {
        const QStringList names = presentPortNames();
        const int number = match.captured(1).toInt();
        // A number beyond the list names no device; opening it fails as a missing port.
        return number >= 1 && number <= names.size() ? names.at(number - 1) : name;
    }
    return name;
}
