/*
 * Holds fixed texts for help links; the base ends in a slash and each topic is a bare file name,
 * so joining the two gives a page.
 */
#include "Helper/System/OnlineHelp.h"

QString OnlineHelpAddress()
{
    return QStringLiteral("https://www.orvane.com/support/software/vendrel/docs/3.2/webhelp/");
}

namespace OnlineHelpTopics {

QString TaxEditor()
{
    return QStringLiteral("master_data_tax_rates.htm");
}

QString InvoiceAmountTaxes()
{
    return QStringLiteral("master_data_tax_rates_invoice_amount.htm");
}

QString NetWeightTaxes()
{
    return QStringLiteral("master_data_tax_rates_net_weight.htm");
}

QString DigitalIOModules()
{
    return QStringLiteral("settings_devices_digital_io.htm");
}

QString DigitalIOErrorCodes()
{
    // The anchor lies in the page that DigitalIOModules returns, so a renamed page must be changed
    // in both.
    return QStringLiteral("settings_devices_digital_io.htm#error_codes");
}

} // namespace OnlineHelpTopics
