#pragma once

#include <QStringList>

// The printers the first-run wizard offers: this computer's printers by name and the default
// one. The printer module serves them once it is part of the program; until then the
// print system's own list does.
class TGettingStartedPrinters {
public:
    virtual ~TGettingStartedPrinters() = default;
    virtual QStringList PrinterNames() const;
    virtual QString DefaultPrinterName() const;
};
