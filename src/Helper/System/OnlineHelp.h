#pragma once

#include <QString>

// The address of the online help pages; a topic file name completes it.
QString OnlineHelpAddress();

// Topic pages of the online help that screens link to.
namespace OnlineHelpTopics {
// The tax-rate editor, and the two kinds of tax it keeps: on the invoice amount and on the
// net weight.
QString TaxEditor();
QString InvoiceAmountTaxes();
QString NetWeightTaxes();
// The digital I/O modules of the traffic signal, and how their test page reports a failure.
QString DigitalIOModules();
QString DigitalIOErrorCodes();
} // namespace OnlineHelpTopics
