#pragma once

#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

class TDMAppSettings;
class TSettingsGroup;

// The application's settings of this computer, group "App" of the settings store. Constructing
// it loads the stored keys over the defaults (and stores the defaults of missing keys). Only Save
// writes, and only the members changed since this object read or wrote them: an object made to
// read a value never stores anything when it goes.
class TAppSettings {
public:
    TAppSettings();
    ~TAppSettings();
    TAppSettings(const TAppSettings &) = delete;
    TAppSettings &operator=(const TAppSettings &) = delete;

    void Load();
    void Save();

    // 0 metric, 1 imperial (US); the locale's system when the stored text is no number.
    int GetMeasurementSystem() const;
    void SetMeasurementSystem(int value);
    void SetLayoutAllowCustomization(bool value);
    // "lb" / "IT" in the imperial system, else "kg" / "MT".
    QString GetDefaultWeightUnit() const;
    QString GetDefaultChargeUnit() const;
    QString GetDefaultPayUnit() const;

    QString ShowToolTips = QStringLiteral("True");
    QString CurrentScale = QStringLiteral("Scale1");
    QString DefaultCompany;
    QString Version;
    QString Country;
    qint32 LCID = 0;
    QString MeasurementSystem;
    quint8 WindowState = 0;
    bool LayoutAllowCustomization = false;
    // The web map service whose place and directions pages the location buttons open.
    QString MapServiceAddress = QStringLiteral("https://www.google.com");

    // Group "Map": the site's own map services. Tile templates in the XYZ scheme
    // ("https://tiles.example/road/{z}/{x}/{y}.png", perhaps with "{key}"), the address search
    // template holding "{query}", the request header that carries the key (empty: the key goes
    // into "{key}"), and the subscription key, stored protected. An empty template fetches nothing.
    QString TileUrlRoad;
    QString TileUrlSatellite;
    QString TileUrlLabelsRoad;
    QString TileUrlTraffic;
    QString TileUrlWeather;
    QString GeocodeUrl;
    QString KeyHeader;
    QString SubscriptionKey;

private:
    void LoadSubscriptionKey();
    void SaveSubscriptionKey();

    std::unique_ptr<TDMAppSettings> m_store;
    std::unique_ptr<TSettingsGroup> m_group;
    std::unique_ptr<TSettingsGroup> m_mapGroup;
    // The key's stored text and the clear text it stands for, so that an unchanged key keeps
    // its stored form (every protection of it differs).
    QString m_storedKey;
    std::optional<QString> m_storedKeyClear;
};

// The process-wide application settings, made (and loaded) on first use.
TAppSettings *GetAppSettings();
// Saves and frees the process-wide settings, when they exist.
void FreeAppSettings();
// The web map's place page for a location: MapServiceAddress, "/maps/place/", latitude "+"
// longitude. The numbers are written plainly ("49.2827+-123.1207") under every locale, so that
// every link of the program to a place agrees.
QUrl MapServicePlaceUrl(double latitude, double longitude);
