/*
 * Reads and writes single texts of one settings group, opening the settings store anew for each
 * value read. Reads go through readOption, which answers a store error with the default, while the
 * setters let such an error reach their caller.
 */
#include "MasterData/Modules/Support/WeighOutOptions.h"

#include "Settings/Store/DMAppSettings.h"

namespace {

const QString group = QStringLiteral("WeighOut");

// The stored text, or the default when the key is missing or the store cannot be opened.
QString readOption(const char *id, const QString &defaultValue = {})
{
    try {
        TDMAppSettings store;
        // A key that is found with an empty text gives that empty text, not the default.
        return store.Locate(group, QLatin1String(id)) ? store.ReadString(group, QLatin1String(id)) : defaultValue;
    } catch (const AppSettingsError &) {
        return defaultValue;
    }
}

} // namespace

TTruckRecallDefaults ReadTruckRecallDefaults()
{
    TTruckRecallDefaults defaults;
    // A missing key reads as an empty text and so leaves the option off, as does "true" in lower
    // case.
    auto isSet = [](const char *id) { return readOption(id) == QLatin1String("True"); };
    defaults.Customer = isSet("AssignToCustomer");
    defaults.Order = isSet("AssignToOrder");
    defaults.Item = isSet("AssignToItem");
    defaults.Zone = isSet("AssignToZone");
    return defaults;
}

namespace WeighOutOptions {

QString DefaultCompanyID()
{
    return readOption("DefaultCompanyID");
}

void SetDefaultCompanyID(const QString &companyId)
{
    TDMAppSettings().WriteString(group, QStringLiteral("DefaultCompanyID"), companyId);
}

QString DefaultTicketTable()
{
    return readOption("DefaultTicketTable", QStringLiteral("shipment_ticket"));
}

void SetDefaultUnits(const QString &ticketUnit, const QString &invoiceUnit)
{
    TDMAppSettings store;
    store.WriteString(group, QStringLiteral("DefaultTicketUnit"), ticketUnit);
    store.WriteString(group, QStringLiteral("DefaultInvoiceUnit"), invoiceUnit);
}

} // namespace WeighOutOptions
