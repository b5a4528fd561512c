#include "Settings/Store/AppSettings.h"

#include "Helper/SystemHelpers.h"
#include "Platform/Sys/VdError.h"
#include "Settings/Store/DMAppSettings.h"
#include "Settings/Store/SettingsGroup.h"

namespace {

std::unique_ptr<TAppSettings> &processSettings()
{
    static std::unique_ptr<TAppSettings> settings;
    return settings;
}

class MeasurementSystemError : public VdError {
public:
    using VdError::VdError;
};

} // namespace

TAppSettings::TAppSettings()
    : Country(GetUserLanguageName()),
      MeasurementSystem(QString::number(GetLocaleMeasurementSystem())),
      m_store(std::make_unique<TDMAppSettings>()),
      m_group(std::make_unique<TSettingsGroup>(*m_store, QStringLiteral("App")))
{
    Load();
}

TAppSettings::~TAppSettings()
{
    Save();
}

void TAppSettings::Load()
{
    const TSettingsGroup &keys = *m_group;
    keys.LoadString(QStringLiteral("ShowToolTips"), ShowToolTips);
    keys.LoadString(QStringLiteral("CurrentScale"), CurrentScale);
    keys.LoadString(QStringLiteral("DefaultCompany"), DefaultCompany);
    keys.LoadString(QStringLiteral("Version"), Version);
    keys.LoadString(QStringLiteral("Country"), Country);
    keys.LoadInteger(QStringLiteral("LCID"), LCID);
    keys.Load(
        QStringLiteral("MeasurementSystem"),
        [&] {
            const QString stored = m_store->ReadString(keys.name(), QStringLiteral("MeasurementSystem"));
            bool isNumber = false;
            const int value = stored.toInt(&isNumber);
            if (!isNumber)
                throw MeasurementSystemError(QStringLiteral("'%1' is not a valid integer value").arg(stored));
            MeasurementSystem = QString::number(value);
        },
        [&] { m_store->WriteString(keys.name(), QStringLiteral("MeasurementSystem"), MeasurementSystem); });
    keys.Load(
        QStringLiteral("WindowState"),
        [&] { WindowState = quint8(m_store->ReadInteger(keys.name(), QStringLiteral("WindowState"))); },
        [&] { m_store->WriteInteger(keys.name(), QStringLiteral("WindowState"), WindowState); });
    keys.LoadBool(QStringLiteral("LayoutAllowCustomization"), LayoutAllowCustomization);
    keys.LoadString(QStringLiteral("MapServiceAddress"), MapServiceAddress);
}

void TAppSettings::Save()
{
    const TSettingsGroup &keys = *m_group;
    keys.SaveString(QStringLiteral("ShowToolTips"), ShowToolTips);
    keys.SaveString(QStringLiteral("CurrentScale"), CurrentScale);
    keys.SaveString(QStringLiteral("DefaultCompany"), DefaultCompany);
    keys.SaveString(QStringLiteral("Version"), Version);
    keys.SaveString(QStringLiteral("Country"), Country);
    keys.SaveInteger(QStringLiteral("LCID"), LCID);
    keys.SaveString(QStringLiteral("MeasurementSystem"), QString::number(GetMeasurementSystem()));
    keys.SaveInteger(QStringLiteral("WindowState"), WindowState);
    keys.SaveBool(QStringLiteral("LayoutAllowCustomization"), LayoutAllowCustomization);
    keys.SaveString(QStringLiteral("MapServiceAddress"), MapServiceAddress);
}

int TAppSettings::GetMeasurementSystem() const
{
    bool isNumber = false;
    const int value = MeasurementSystem.toInt(&isNumber);
    return isNumber ? value : GetLocaleMeasurementSystem();
}

void TAppSettings::SetMeasurementSystem(int value)
{
    MeasurementSystem = QString::number(value);
}

void TAppSettings::SetLayoutAllowCustomization(bool value)
{
    LayoutAllowCustomization = value;
}

QString TAppSettings::GetDefaultWeightUnit() const
{
    return GetMeasurementSystem() != 0 ? QStringLiteral("lb") : QStringLiteral("kg");
}

QString TAppSettings::GetDefaultChargeUnit() const
{
    return GetMeasurementSystem() != 0 ? QStringLiteral("IT") : QStringLiteral("MT");
}

QString TAppSettings::GetDefaultPayUnit() const
{
    return GetMeasurementSystem() != 0 ? QStringLiteral("IT") : QStringLiteral("MT");
}

TAppSettings *GetAppSettings()
{
    if (!processSettings())
        processSettings() = std::make_unique<TAppSettings>();
    return processSettings().get();
}

void FreeAppSettings()
{
    processSettings().reset();
}
