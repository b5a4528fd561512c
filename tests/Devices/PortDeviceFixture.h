#pragma once

#include <QSqlDatabase>
#include <QVariantMap>
#include <gtest/gtest.h>

#include "ScaleFixture.h"

namespace Data {
class Dataset;
}
class TDMPort;
class TDMPortSettings;

// Writes the values into the current row of the dataset and posts it, as an editor does.
void WriteRow(Data::Dataset *dataset, const QVariantMap &values);

// A fresh data folder without the readers' settings files, a look into those files, and the
// screen window that receives the reader's messages.
class PortDeviceFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString portSettingsFile() const;
    QString cardReaderSettingsFile() const;
    // A connection of the test's own to a settings file.
    QSqlDatabase probe(const QString &file);
    int scalar(const QString &file, const QString &sql);
    void exec(const QString &file, const QString &sql);

    // The current device's port, packet and UDP client rows of a reader, written and posted.
    static void setPort(TDMPort *reader, const QVariantMap &values);
    static void setPacket(TDMPort *reader, const QVariantMap &values);
    static void setUdpClient(TDMPort *reader, const QVariantMap &values);
    static void addCondition(TDMPort *reader, const QString &description, const QString &conditionStr, int enabled = 1);

    QString dataFolder;
    ScreenWindow screen;
    bool ownAlertService = false;
};
