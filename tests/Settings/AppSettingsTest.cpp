/*
 * Checks what the application, map and database settings records write to the app_settings table
 * and what they read back. A test usually builds and destroys a record in its own block, so the
 * end of the block marks the point where the record has finished writing, and then reads the rows
 * through the fixture. Some tests change rows with SQL or the raw store and build a new record to
 * see how loading copes. The default locale and the shared settings object outlive a test, so the
 * teardown resets both.
 */
#include <QLocale>
#include <gtest/gtest.h>

#include "Platform/Sys/Security/SecretProtection.h"
#include "Settings/Store/AppSettings.h"
#include "Settings/Store/DMAppSettings.h"
#include "Settings/Store/DBSettings.h"
#include "Settings/SettingsFixture.h"

namespace {

class AppSettingsRecords : public SettingsFixture {
protected:
    void TearDown() override
    {
        // Freeing the shared object saves its changes, so it has to happen while the base fixture
        // is still set up.
        FreeAppSettings();
        QLocale::setDefault(QLocale::c());
        SettingsFixture::TearDown();
    }
};

TEST_F(AppSettingsRecords, NewStoreGetsEveryAppKeyWithItsDefault)
{
    // The locale has to be set before the record is built, because Country and MeasurementSystem
    // take their defaults from it: Germany gives 0 here, the United States gives 1 further down.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    { TAppSettings settings; }
    EXPECT_EQ(rowsOf(QStringLiteral("App")), 10);
    EXPECT_EQ(stored(QStringLiteral("App"), QStringLiteral("ShowToolTips")), QStringLiteral("True"));
    EXPECT_EQ(stored(QStringLiteral("App"), QStringLiteral("CurrentScale")), QStringLiteral("Scale1"));
    EXPECT_EQ(stored(QStringLiteral("App"), QStringLiteral("DefaultCompany")), QString(""));
    EXPECT_EQ(stored(QStringLiteral("App"), QStringLiteral("Country")), QStringLiteral("German (Germany)"));
    EXPECT_EQ(stored(QStringLiteral("App"), QStringLiteral("LCID")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("App"), QStringLiteral("MeasurementSystem")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("App"), QStringLiteral("WindowState")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("App"), QStringLiteral("LayoutAllowCustomization")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("App"), QStringLiteral("MapServiceAddress")), QStringLiteral("https://www.google.com"));
    // Both keys hold the text 0, so the value alone can't tell the flag from the number; data_type
    // does, with 5 against 3.
    EXPECT_EQ(scalar(QStringLiteral("SELECT data_type FROM app_settings WHERE id = 'LayoutAllowCustomization'")), 5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT data_type FROM app_settings WHERE id = 'WindowState'")), 3);
}

// The map group holds the site's services; the subscription key is never stored in the clear,
// and a key put in by hand is protected at the next start.
TEST_F(AppSettingsRecords, TheMapKeyIsStoredProtectedAndAKeyPutInByHandIsProtectedAtOnce)
{
    const QString key = QStringLiteral("site-key-0123456789abcdef");
    {
        TAppSettings settings;
        EXPECT_TRUE(settings.TileUrlRoad.isEmpty()) << "a new installation fetches nothing";
        EXPECT_TRUE(settings.GeocodeUrl.isEmpty());
        settings.TileUrlRoad = QStringLiteral("https://tiles.example/road/{z}/{x}/{y}.png");
        settings.KeyHeader = QStringLiteral("Subscription-Key");
        settings.SubscriptionKey = key;
        settings.Save();
    }
    EXPECT_EQ(stored(QStringLiteral("Map"), QStringLiteral("TileUrlRoad")), "https://tiles.example/road/{z}/{x}/{y}.png");
    EXPECT_EQ(stored(QStringLiteral("Map"), QStringLiteral("KeyHeader")), "Subscription-Key");
    const QString protectedKey = stored(QStringLiteral("Map"), QStringLiteral("SubscriptionKey"));
    EXPECT_TRUE(Sys::IsProtectedSecret(protectedKey));
    // Looking for the key inside the text also catches a protected form that merely wraps the
    // plain key, which a test for inequality would let through.
    EXPECT_FALSE(protectedKey.contains(key));
    {
        TAppSettings settings;
        EXPECT_EQ(settings.SubscriptionKey, key);
    }
    EXPECT_EQ(stored(QStringLiteral("Map"), QStringLiteral("SubscriptionKey")), protectedKey) << "an unchanged key keeps its stored form";

    // Writing through the raw store bypasses the record's protection, leaving the plain text in
    // the row as a hand edit would.
    TDMAppSettings().WriteString(QStringLiteral("Map"), QStringLiteral("SubscriptionKey"), QStringLiteral("typed-by-hand"));
    {
        TAppSettings settings;
        EXPECT_EQ(settings.SubscriptionKey, "typed-by-hand");
    }
    EXPECT_TRUE(Sys::IsProtectedSecret(stored(QStringLiteral("Map"), QStringLiteral("SubscriptionKey"))));
}

TEST_F(AppSettingsRecords, NewStoreGetsEveryDBKeyWithItsDefault)
{
    { TDBSettings settings; }
    EXPECT_EQ(rowsOf(QStringLiteral("DB")), 13);
    EXPECT_EQ(stored(QStringLiteral("DB"), QStringLiteral("ConnectOnStartup")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("DB"), QStringLiteral("BackupCommandFileName")), QStringLiteral("backup.sql"));
    EXPECT_EQ(stored(QStringLiteral("DB"), QStringLiteral("AutomaticBackupStartTime")), QStringLiteral("00:00"));
    EXPECT_EQ(stored(QStringLiteral("DB"), QStringLiteral("AutomaticBackupInterval")), QStringLiteral("60"));
    EXPECT_EQ(stored(QStringLiteral("DB"), QStringLiteral("ConfirmDelete")), QStringLiteral("1"));
}

TEST_F(AppSettingsRecords, UsCustomaryLocaleGivesPoundsUntilMetricIsChosen)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TAppSettings settings;
    EXPECT_EQ(settings.GetMeasurementSystem(), 1);
    EXPECT_EQ(settings.GetDefaultWeightUnit(), QStringLiteral("lb"));
    EXPECT_EQ(settings.GetDefaultChargeUnit(), QStringLiteral("IT"));
    EXPECT_EQ(settings.GetDefaultPayUnit(), QStringLiteral("IT"));
    // The unit getters follow the setter at once, with no Save or reload between: 1 gives lb and
    // IT, 0 gives kg and MT.
    settings.SetMeasurementSystem(0);
    EXPECT_EQ(settings.GetDefaultWeightUnit(), QStringLiteral("kg"));
    EXPECT_EQ(settings.GetDefaultChargeUnit(), QStringLiteral("MT"));
}

TEST_F(AppSettingsRecords, UnreadableValueFallsBackForThatKeyAlone)
{
    { TAppSettings settings; }
    // x is no number, while the two values after it are valid and differ from the default of 0, so
    // finding them loaded proves they came from the store.
    exec(QStringLiteral("UPDATE app_settings SET value = 'x' WHERE id = 'MeasurementSystem'"));
    exec(QStringLiteral("UPDATE app_settings SET value = '2' WHERE id = 'WindowState'"));
    exec(QStringLiteral("UPDATE app_settings SET value = '1' WHERE id = 'LayoutAllowCustomization'"));
    // With a US locale the fallback is 1, which tells it apart from a plain zero.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    {
        TAppSettings settings;
        EXPECT_EQ(settings.GetMeasurementSystem(), 1) << "the locale's system";
        EXPECT_EQ(settings.WindowState, 2) << "keys after the unreadable one still load";
        EXPECT_TRUE(settings.LayoutAllowCustomization);
        settings.Save();
    }
    EXPECT_EQ(stored(QStringLiteral("App"), QStringLiteral("WindowState")), QStringLiteral("2")) << "the save keeps them";
    EXPECT_EQ(stored(QStringLiteral("App"), QStringLiteral("LayoutAllowCustomization")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("App"), QStringLiteral("MeasurementSystem")), QStringLiteral("1"));
}

TEST_F(AppSettingsRecords, EachRecordSavesOnlyWhatItChanged)
{
    { TAppSettings(); TDBSettings(); }
    // Counting starts once both groups hold their defaults, so the first-time inserts stay out of
    // the total.
    countWrites();
    {
        // Both records load before either saves, so second still holds the old CurrentScale. If it
        // wrote its whole content, it would put Scale1 back over Scale2.
        TAppSettings first;
        TAppSettings second;
        first.CurrentScale = QStringLiteral("Scale2");
        second.Version = QStringLiteral("3.2.0.0");
        TDBSettings unchanged;
        first.Save();
        second.Save();
        unchanged.Save();
    }
    // One write for CurrentScale and one for Version; the unchanged record and the destructors add
    // none.
    EXPECT_EQ(writes(), 2);
    EXPECT_EQ(stored(QStringLiteral("App"), QStringLiteral("CurrentScale")), QStringLiteral("Scale2")) << "the other record's save kept it";
    EXPECT_EQ(stored(QStringLiteral("App"), QStringLiteral("Version")), QStringLiteral("3.2.0.0"));
}

TEST_F(AppSettingsRecords, ProcessWideSettingsAreMadeOnceAndSavedWhenFreed)
{
    FreeAppSettings();
    TAppSettings *settings = GetAppSettings();
    EXPECT_EQ(GetAppSettings(), settings);
    settings->DefaultCompany = QStringLiteral("North Yard");
    FreeAppSettings();
    // A second call finds nothing left to free and must do no harm.
    FreeAppSettings();
    EXPECT_EQ(stored(QStringLiteral("App"), QStringLiteral("DefaultCompany")), QStringLiteral("North Yard"));
}

} // namespace
