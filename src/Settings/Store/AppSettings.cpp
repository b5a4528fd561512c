/*
 * Keeps the application's settings in memory between a load from the store and an explicit save.
 * The constructor sets defaults, some taken from the locale, and Load reads the stored values over
 * them through two groups that share one store. The groups remember what was read or written,
 * which lets Save skip unchanged members. The subscription key has its own pair of methods,
 * because its stored form is protected and can't be compared with the clear text. GetAppSettings
 * and FreeAppSettings manage the one shared instance.
 */
#include "Settings/Store/AppSettings.h"

#include "Helper/System/SystemHelpers.h"
#include "Platform/Sys/Security/SecretProtection.h"
#include "Platform/Sys/Program/VdError.h"
#include "Settings/Store/DMAppSettings.h"
#include "Settings/Store/SettingsGroup.h"

namespace {

// Returns a reference to the owning pointer, so that callers can both fill and reset it; the
// static is created on the first call.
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

// The locale defaults must be in place before Load runs, since a missing key is stored with the
// member's current value. The store is declared ahead of the groups in the class, so it is built
// before them and outlives them.
TAppSettings::TAppSettings()
    : Country(GetUserLanguageName()),
      MeasurementSystem(QString::number(GetLocaleMeasurementSystem())),
      m_store(std::make_unique<TDMAppSettings>()),
      m_group(std::make_unique<TSettingsGroup>(*m_store, QStringLiteral("App"))),
      m_mapGroup(std::make_unique<TSettingsGroup>(*m_store, QStringLiteral("Map")))
{
    Load();
}

TAppSettings::~TAppSettings() = default;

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
            // Thrown before the assignment, so text such as "abc" leaves the member at its earlier
            // value and nothing is remembered for the key.
            if (!isNumber)
                throw MeasurementSystemError(QStringLiteral("'%1' is not a valid integer value").arg(stored));
            MeasurementSystem = QString::number(value);
            keys.Remember(QStringLiteral("MeasurementSystem"), MeasurementSystem);
        },
        [&] {
            m_store->WriteString(keys.name(), QStringLiteral("MeasurementSystem"), MeasurementSystem);
            keys.Remember(QStringLiteral("MeasurementSystem"), MeasurementSystem);
        });
    keys.Load(
        QStringLiteral("WindowState"),
        [&] {
            // Narrowed to 8 bits, so a stored 257 becomes 1; the narrowed number is also the one
            // remembered.
            WindowState = quint8(m_store->ReadInteger(keys.name(), QStringLiteral("WindowState")));
            keys.Remember(QStringLiteral("WindowState"), QString::number(WindowState));
        },
        [&] {
            m_store->WriteInteger(keys.name(), QStringLiteral("WindowState"), WindowState);
            keys.Remember(QStringLiteral("WindowState"), QString::number(WindowState));
        });
    keys.LoadBool(QStringLiteral("LayoutAllowCustomization"), LayoutAllowCustomization);
    keys.LoadString(QStringLiteral("MapServiceAddress"), MapServiceAddress);

    const TSettingsGroup &map = *m_mapGroup;
    map.LoadString(QStringLiteral("TileUrlRoad"), TileUrlRoad);
    map.LoadString(QStringLiteral("TileUrlSatellite"), TileUrlSatellite);
    map.LoadString(QStringLiteral("TileUrlLabelsRoad"), TileUrlLabelsRoad);
    map.LoadString(QStringLiteral("TileUrlTraffic"), TileUrlTraffic);
    map.LoadString(QStringLiteral("TileUrlWeather"), TileUrlWeather);
    map.LoadString(QStringLiteral("GeocodeUrl"), GeocodeUrl);
    map.LoadString(QStringLiteral("KeyHeader"), KeyHeader);
    LoadSubscriptionKey();
}

// A protected key is unprotected; one that cannot be unprotected on this computer leaves the
// member empty and its stored form untouched. A key put in the clear (by hand) is stored
// protected at once.
void TAppSettings::LoadSubscriptionKey()
{
    const QString id = QStringLiteral("SubscriptionKey");
    const QString group = m_mapGroup->name();
    m_mapGroup->Load(
        id,
        [&] {
            SubscriptionKey.clear();
            m_storedKey = m_store->ReadString(group, id);
            // Unset means that the clear text behind the stored form is unknown, which makes the
            // next save write. It stays unset if protecting a clear key below throws.
            m_storedKeyClear.reset();
            if (Sys::IsProtectedSecret(m_storedKey)) {
                try {
                    SubscriptionKey = Sys::UnprotectSecret(m_storedKey);
                    m_storedKeyClear = SubscriptionKey;
                } catch (const Sys::SecretProtectionError &) {
                    // Kept as stored until someone enters a new key.
                    m_storedKeyClear = QString();
                }
            } else if (!m_storedKey.isEmpty()) {
                SubscriptionKey = m_storedKey;
                m_store->WriteString(group, id, Sys::ProtectSecret(SubscriptionKey));
                // Read back so that the member holds the text as the store returns it.
                m_storedKey = m_store->ReadString(group, id);
                m_storedKeyClear = SubscriptionKey;
            } else {
                m_storedKeyClear = QString();
            }
        },
        [&] { SaveSubscriptionKey(); });
}

// Compares clear texts, because protecting the same key again gives a different stored form and
// would look like a change. An empty key is stored as empty text, without protection.
void TAppSettings::SaveSubscriptionKey()
{
    if (m_storedKeyClear && *m_storedKeyClear == SubscriptionKey)
        return;
    const QString text = SubscriptionKey.isEmpty() ? QString() : Sys::ProtectSecret(SubscriptionKey);
    m_store->WriteString(m_mapGroup->name(), QStringLiteral("SubscriptionKey"), text);
    m_storedKey = m_store->ReadString(m_mapGroup->name(), QStringLiteral("SubscriptionKey"));
    // The key counts as stored only if the store returns exactly what was written; otherwise the
    // clear text is unset and the next save tries again.
    m_storedKeyClear = m_storedKey == text ? std::optional<QString>(SubscriptionKey) : std::nullopt;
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
    // Saves the number in effect, not the raw member: if the text is no number, the locale's
    // system is written.
    keys.SaveString(QStringLiteral("MeasurementSystem"), QString::number(GetMeasurementSystem()));
    keys.SaveInteger(QStringLiteral("WindowState"), WindowState);
    keys.SaveBool(QStringLiteral("LayoutAllowCustomization"), LayoutAllowCustomization);
    keys.SaveString(QStringLiteral("MapServiceAddress"), MapServiceAddress);

    const TSettingsGroup &map = *m_mapGroup;
    map.SaveString(QStringLiteral("TileUrlRoad"), TileUrlRoad);
    map.SaveString(QStringLiteral("TileUrlSatellite"), TileUrlSatellite);
    map.SaveString(QStringLiteral("TileUrlLabelsRoad"), TileUrlLabelsRoad);
    map.SaveString(QStringLiteral("TileUrlTraffic"), TileUrlTraffic);
    map.SaveString(QStringLiteral("TileUrlWeather"), TileUrlWeather);
    map.SaveString(QStringLiteral("GeocodeUrl"), GeocodeUrl);
    map.SaveString(QStringLiteral("KeyHeader"), KeyHeader);
    // The key passes through the group's general Save because SaveSubscriptionKey decides for
    // itself whether anything changed.
    map.Save([&] { SaveSubscriptionKey(); });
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

// Any value but 0 counts as imperial here and in the two methods below, so a stored 2 also gives
// "lb".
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

// The instance stays owned here: callers must not delete the pointer, nor keep it beyond
// FreeAppSettings. A call after that builds a new instance and loads it from the store again.
TAppSettings *GetAppSettings()
{
    if (!processSettings())
        processSettings() = std::make_unique<TAppSettings>();
    return processSettings().get();
}

void FreeAppSettings()
{
    // The destructor writes nothing, so changes would be lost without this save before the reset.
    if (processSettings())
        processSettings()->Save();
    processSettings().reset();
}

QUrl MapServicePlaceUrl(double latitude, double longitude)
{
    QString address = GetAppSettings()->MapServiceAddress.trimmed();
    // Trailing slashes are removed one by one, so an address entered with one or several still
    // gives a single slash before "maps".
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    // QString::number ignores the locale and always writes a decimal point. 15 significant digits
    // are what a double holds reliably, and this format drops trailing zeros, so 49.5 stays
    // "49.5".
    return QUrl(address + QStringLiteral("/maps/place/") + QString::number(latitude, 'g', 15) + QLatin1Char('+') +
                QString::number(longitude, 'g', 15));
}
