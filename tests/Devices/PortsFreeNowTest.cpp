#include <QSerialPort>
#include <QStringList>
#include <gtest/gtest.h>

#include "Devices/Porthelpers.h"
#include "ScaleFixture.h"

namespace {

// Pseudo-terminals as serial ports: the one that is held open (as a scale module of this program
// holds its port) is not free, the others are, in the list's order; a device that is gone is not.
// The ports are opened beside the window, which shows no progress for a probe that ends at once.
TEST(PortsFreeNow, ListsThePortsNobodyHolds)
{
    PseudoTerminal first, held, last;
    ASSERT_TRUE(first.isOpen() && held.isOpen() && last.isOpen());
    QSerialPort holder(held.slavePath());
    ASSERT_TRUE(holder.open(QIODevice::ReadWrite)) << holder.errorString().toStdString();

    const QStringList devices{last.slavePath(), held.slavePath(), QStringLiteral("/dev/vendrel-gone"), first.slavePath()};
    EXPECT_EQ(PortsFreeNow(devices), (QStringList{last.slavePath(), first.slavePath()}));

    // Let go, the port is free again; the probe itself kept none of them.
    holder.close();
    EXPECT_EQ(PortsFreeNow(devices), (QStringList{last.slavePath(), held.slavePath(), first.slavePath()}));
    QSerialPort again(first.slavePath());
    EXPECT_TRUE(again.open(QIODevice::ReadWrite)) << "the probe left the port open";
}

} // namespace
