/*
 * Builds the name from the process id, unique among running programs.
 */
#include "MissingSerialDevice.h"

#include <QCoreApplication>

QString MissingSerialDevice()
{
    return QStringLiteral("/dev/ttyVendrelGone%1").arg(QCoreApplication::applicationPid());
}
