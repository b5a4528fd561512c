#pragma once

#include <QFile>
#include <QLocale>

#include "Settings/Store/AppSettings.h"
#include "Settings/SettingsFixture.h"

// An empty settings store on a metric computer, and the weigh-out keys as the store holds them.
class WeighOutFixture : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        QFile::remove(storeFile());
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override
    {
        FreeAppSettings();
        QLocale::setDefault(QLocale::c());
        SettingsFixture::TearDown();
    }
    QString stored(const char *id) { return SettingsFixture::stored(QStringLiteral("WeighOut"), QString::fromLatin1(id)); }
    // data type 3 is text, 5 a boolean.
    void store(const char *id, const QString &value, int dataType = 3)
    {
        exec(QStringLiteral("INSERT INTO app_settings (\"group\", id, data_type, value) VALUES ('WeighOut', '%1', %2, '%3')")
                 .arg(QLatin1String(id))
                 .arg(dataType)
                 .arg(value));
    }
    // Makes the store and its table without a weigh-out group.
    void makeStore() { TAppSettings app; }
};
