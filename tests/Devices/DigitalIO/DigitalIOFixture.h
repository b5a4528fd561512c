#pragma once

#include <gtest/gtest.h>

#include "Devices/DigitalIO/Seamaxhelpers.h"
#include "support/Data/DataFolder.h"
#include "Tickets/Settings/WeighOutSettings.h"

// Leaves the program's shared search and device as a fresh start has them, and names the
// modules a search probes, as the weighing settings do.
class DigitalIOFixture : public testing::Test {
protected:
    void SetUp() override
    {
        PrepareTestDataFolder();
        setCandidates(QString(), QString());
    }
    void TearDown() override
    {
        SeaMAXCloseDevice();
        SeaMAXEndSearch();
        SeaMAXFoundDevices.clear();
        setCandidates(QString(), QString());
    }

    static void setCandidates(const QString &deviceAddress, const QString &searchAddresses)
    {
        TWeighOutSettings settings;
        settings.IODeviceIPAddress = deviceAddress;
        settings.IODeviceSearchAddresses = searchAddresses;
        settings.Save();
    }
};
