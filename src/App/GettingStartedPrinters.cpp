/*
 * Answers both queries through QPrinterInfo at the time of each call, caching nothing.
 */
#include "App/GettingStartedPrinters.h"

#include <QPrinterInfo>

QStringList TGettingStartedPrinters::PrinterNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

QString TGettingStartedPrinters::DefaultPrinterName() const
{
    return QPrinterInfo::defaultPrinterName();
}
