/*
 * Ties the fields of the settings object to named keys of one store group through a table of
 * member pointers, so that loading, saving and comparing are loops over the table instead of code
 * per option. The constructor sets the default units and loads; reading or writing a key also
 * notes its text in m_baseline, and Save writes only where the field's text differs from that
 * note. A new option needs a field with its default and a row in the table.
 */
#include "Tickets/Settings/WeighOutSettings.h"

#include "Settings/Store/SettingsFileStamp.h"

#include <algorithm>
#include <variant>

#include "Settings/Store/AppSettings.h"
#include "Settings/Store/DMAppSettings.h"

// Text and text flags are stored as text, integers as decimal text, flags as "1"/"0".
struct TWeighOutSettings::Key {
    // Serves both as the name in the store and as the key of m_baseline, so no two rows may share
    // one.
    const char *name;
    // The alternative held tells the field's type. A fourth type needs its own branch in
    // storedText, readKey and writeKey, because their last branch takes whatever is neither text
    // nor flag as a number.
    std::variant<QString TWeighOutSettings::*, qint32 TWeighOutSettings::*, bool TWeighOutSettings::*> field;
    bool loaded = true;
};

namespace {

using W = TWeighOutSettings;

// Every key in field order; Save writes them in this order.
const W::Key weighOutKeys[] = {
    {"TareEditingEnabled", &W::TareEditingEnabled},
    {"AllowConversion", &W::AllowConversion},
    {"PreviewTickets", &W::PreviewTickets},
    {"DefaultTicketUnit", &W::DefaultTicketUnit},
    {"MinimumChargeMaterial", &W::MinimumChargeMaterial},
    {"MinimumChargeDelivery", &W::MinimumChargeDelivery},
    {"AssignToCustomer", &W::AssignToCustomer},
    {"AssignToOrder", &W::AssignToOrder},
    {"AssignToItem", &W::AssignToItem},
    {"AssignToZone", &W::AssignToZone},
    {"UpdateTareWeight", &W::UpdateTareWeight},
    {"AllowInOut", &W::AllowInOut},
    {"AllowTrailer1", &W::AllowTrailer1},
    {"AllowTrailer2", &W::AllowTrailer2},
    {"AllowSplitWeigh", &W::AllowSplitWeigh},
    {"DisplayManualWeight", &W::DisplayManualWeight},
    {"DefaultTicketTable", &W::DefaultTicketTable},
    {"ShowPrintDialog", &W::ShowPrintDialog},
    {"DefaultCompanyID", &W::DefaultCompanyID},
    {"MinimumWeight", &W::MinimumWeight},
    {"ZeroRange", &W::ZeroRange},
    {"DetectOnOffScale", &W::DetectOnOffScale},
    {"DetectVehiclePosition", &W::DetectVehiclePosition},
    {"OperationTimeout", &W::OperationTimeout},
    {"OperationCompleteMessageDuration", &W::OperationCompleteMessageDuration},
    {"PageTransitionEffect", &W::PageTransitionEffect},
    {"ScrollBars", &W::ScrollBars},
    {"IODeviceIPAddress", &W::IODeviceIPAddress},
    {"IODeviceSearchAddresses", &W::IODeviceSearchAddresses},
    {"UnattendedTestMode", &W::UnattendedTestMode},
    {"AllowReprint", &W::AllowReprint},
    {"GridViewMode", &W::GridViewMode},
    {"CarouselAlphaLevel", &W::CarouselAlphaLevel},
    {"CarouselEndScale", &W::CarouselEndScale},
    {"CarouselStartScale", &W::CarouselStartScale},
    // Never read: the field keeps its default whatever the store holds. A missing key is stored
    // with the others; a stored one is written only when the owner changes the field.
    {"CarouselInterpolationMode", &W::CarouselInterpolationMode, false},
    {"CarouselRecordCount", &W::CarouselRecordCount},
    {"SearchByCustomerID", &W::SearchByCustomerID},
    {"SearchByOrderID", &W::SearchByOrderID},
    {"SearchByItemID", &W::SearchByItemID},
    {"SearchByMaterialCode", &W::SearchByMaterialCode},
    {"WeighOutViewType", &W::WeighOutViewType},
    {"WeighInDeductTare", &W::WeighInDeductTare},
    {"WeighInDeductTrailer1Tare", &W::WeighInDeductTrailer1Tare},
    {"WeighInDeductTrailer2Tare", &W::WeighInDeductTrailer2Tare},
    {"GoogleSheetSyncEnabled", &W::GoogleSheetSyncEnabled},
    {"GoogleSheetSyncInterval", &W::GoogleSheetSyncInterval},
    {"GoogleSheetTablesToSync", &W::GoogleSheetTablesToSync},
    {"RZVFServerFolder", &W::RZVFServerFolder},
    {"DefaultInvoiceUnit", &W::DefaultInvoiceUnit},
    {"RetailDefaultCustomerID", &W::RetailDefaultCustomerID},
    {"RetailDefaultMaterialID", &W::RetailDefaultMaterialID},
    {"RestrictToOrderZones", &W::RestrictToOrderZones},
    {"SignatureCaptureEnabled", &W::SignatureCaptureEnabled},
    {"IPCameraCaptureEnabled", &W::IPCameraCaptureEnabled},
    {"WebCameraCaptureEnabled", &W::WebCameraCaptureEnabled},
    {"PromptForScaleWeight", &W::PromptForScaleWeight},
    {"RecordWeightWhenUnitTypeQuantity", &W::RecordWeightWhenUnitTypeQuantity},
    {"TareUpdateInterval", &W::TareUpdateInterval},
    {"SizeToField", &W::SizeToField},
    {"CaptureRawWtStr", &W::CaptureRawWtStr},
    {"UnattendedNewWindow", &W::UnattendedNewWindow},
    {"RetailTotalRoundToRange", &W::RetailTotalRoundToRange},
    {"ProcessNewCard", &W::ProcessNewCard},
};

} // namespace

int TWeighOutSettings::KeyCount()
{
    return int(std::size(weighOutKeys));
}

TWeighOutSettings::TWeighOutSettings() : Store(std::make_unique<TDMAppSettings>())
{
    // The default units follow the application's measurement system.
    {
        TAppSettings appSettings;
        // The units must be set before Load: a stored unit then replaces the default, and a
        // missing key is stored with it. Set afterwards, they would overwrite what was just read.
        DefaultTicketUnit = appSettings.GetDefaultWeightUnit();
        DefaultInvoiceUnit = appSettings.GetDefaultChargeUnit();
        Load();
    }
}

// Defaulted here and not in the header, because unique_ptr needs the complete TDMAppSettings to
// delete it and the header only declares that class.
TWeighOutSettings::~TWeighOutSettings() = default;

QString TWeighOutSettings::KeptDefaultTicketUnit()
{
    static SettingsFileStamp readAt;
    static QString unit;
    // An empty file name stands for a stamp not yet taken, so the first call reads; later calls
    // return the kept text as long as the current stamp equals the kept one.
    if (readAt.fileName.isEmpty() || !(SettingsFileStamp::Current() == readAt)) {
        {
            // Reading may store the defaults of missing keys: the stamp is taken after it.
            TWeighOutSettings settings;
            unit = settings.DefaultTicketUnit;
        }
        readAt = SettingsFileStamp::Current();
    }
    return unit;
}

bool TWeighOutSettings::IsTextFlagSet(const QString &text)
{
    // Any other text counts as not set: "TRUE" and "true" are set, while "1", "yes" and an empty
    // text are not.
    return text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

QString TWeighOutSettings::TextFlag(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool TWeighOutSettings::GetAllowInOut() const { return IsTextFlagSet(AllowInOut); }
// The setter replaces the spelling too. If the store held "true", setting true makes the field
// "True", which Save sees as a change and writes.
void TWeighOutSettings::SetAllowInOut(bool value) { AllowInOut = TextFlag(value); }
bool TWeighOutSettings::GetAllowTrailer1() const { return IsTextFlagSet(AllowTrailer1); }
void TWeighOutSettings::SetAllowTrailer1(bool value) { AllowTrailer1 = TextFlag(value); }
bool TWeighOutSettings::GetAllowTrailer2() const { return IsTextFlagSet(AllowTrailer2); }
void TWeighOutSettings::SetAllowTrailer2(bool value) { AllowTrailer2 = TextFlag(value); }
bool TWeighOutSettings::GetAllowSplitWeigh() const { return IsTextFlagSet(AllowSplitWeigh); }
void TWeighOutSettings::SetAllowSplitWeigh(bool value) { AllowSplitWeigh = TextFlag(value); }

// Gives the text that changes are judged by: a flag that is true becomes "1", the number -2
// becomes "-2", and text stays as it is, so a change of letter case counts as a change.
QString TWeighOutSettings::storedText(const Key &key) const
{
    return std::visit(
        [this](auto member) -> QString {
            // The type of value is a const reference; decay_t strips that, as otherwise no
            // is_same_v test below would match.
            const auto &value = this->*member;
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, QString>)
                return value;
            else if constexpr (std::is_same_v<T, bool>)
                return value ? QStringLiteral("1") : QStringLiteral("0");
            else
                return QString::number(value);
        },
        key.field);
}

void TWeighOutSettings::readKey(const Key &key)
{
    const QString id = QString::fromLatin1(key.name);
    std::visit(
        [&](auto member) {
            // A reference, so that the assignments below reach the field and not a copy.
            auto &value = this->*member;
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, QString>)
                value = Store->ReadString(Group, id);
            else if constexpr (std::is_same_v<T, bool>)
                value = Store->ReadBool(Group, id);
            else
                value = Store->ReadInteger(Group, id);
        },
        key.field);
    // Noted from the field after the read and not from the store's own text, so a number or flag
    // the store spells differently does not look changed at the next Save.
    m_baseline.insert(id, storedText(key));
}

void TWeighOutSettings::writeKey(const Key &key)
{
    const QString id = QString::fromLatin1(key.name);
    std::visit(
        [&](auto member) {
            const auto &value = this->*member;
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, QString>)
                Store->WriteString(Group, id, value);
            else if constexpr (std::is_same_v<T, bool>)
                Store->WriteBool(Group, id, value);
            else
                Store->WriteInteger(Group, id, value);
        },
        key.field);
    // Field and note agree again after the write, so a second Save without further changes writes
    // nothing.
    m_baseline.insert(id, storedText(key));
}

// On a later call, unsaved changes are lost for the keys that are read, while a key missing from
// the store goes the other way: the field's current value is written to it at once.
void TWeighOutSettings::Load()
{
    Store->Refresh();
    for (const Key &key : weighOutKeys) {
        if (!Store->Locate(Group, QString::fromLatin1(key.name)))
            writeKey(key);
        else if (key.loaded)
            readKey(key);
        else
            m_baseline.insert(QString::fromLatin1(key.name), storedText(key));
    }
}

void TWeighOutSettings::Save()
{
    // With ZeroRange loaded as 100 and then set to 50, "50" differs from the noted "100" and the
    // key is written. Setting it back to 100 before Save writes nothing.
    for (const Key &key : weighOutKeys) {
        const auto known = m_baseline.constFind(QString::fromLatin1(key.name));
        // A key without a note would be written as well, but after construction each key has one,
        // since all three branches of Load make it.
        if (known == m_baseline.cend() || *known != storedText(key))
            writeKey(key);
    }
}

// The smaller number is the finer rounding: a stored -1 or 0 gives -2, while -3 stays -3. The
// field itself is left alone, so Save does not store the limited value.
qint32 TWeighOutSettings::RetailTotalRoundToRangeUsed() const
{
    return std::min(RetailTotalRoundToRange, CoarsestRetailTotalRoundToRange);
}
