#pragma once

#include <QString>
#include <memory>

class TDMAppSettings;
class TSettingsGroup;

// The application's settings of this computer, group "App" of the settings store. Constructing
// it loads the stored keys over the defaults (and stores the defaults of missing keys);
// destroying it saves every member, which stores only what changed.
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

private:
    std::unique_ptr<TDMAppSettings> m_store;
    std::unique_ptr<TSettingsGroup> m_group;
};

// The process-wide application settings, made (and loaded) on first use.
TAppSettings *GetAppSettings();
// Saves and frees the process-wide settings, when they exist.
void FreeAppSettings();
