#include "Devices/Porthelpers.h"

#include <QCursor>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <algorithm>

namespace {

constexpr int maxPorts = 32;

bool canOpenNow(const QSerialPortInfo &info)
{
    QSerialPort port(info);
    if (!port.open(QIODevice::ReadWrite))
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

int EnumComPorts(QList<ComPort> &ports, bool includeInUse)
{
    WaitCursor wait;
    ports.clear();
    const QStringList names = presentPortNames();
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (!includeInUse && !canOpenNow(QSerialPortInfo(names.at(i))))
            continue;
        ports.append(ComPort{unsigned(i + 1), names.at(i)});
    }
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
