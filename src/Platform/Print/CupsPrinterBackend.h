#pragma once

#include "Platform/Print/PrinterBackend.h"

namespace Print {

// The printers of the CUPS scheduler that the process talks to (CUPS_SERVER, else the local
// one): queues and papers as Qt's print support reports them, input slots ("media-source")
// from the scheduler.
class CupsPrinterBackend : public PrinterBackend {
public:
    CupsPrinterBackend();
    void refresh() override;
    QList<PrinterEntry> printers() const override { return m_printers; }
    QString defaultPrinterName() const override;
    std::optional<DeviceCapability> bins(const QString &printerName) const override;
    std::optional<DeviceCapability> papers(const QString &printerName) const override;
    PageGeometry pageGeometry(const QString &printerName, int paperId) const override;

    // The Windows-style bin number of an input slot keyword, as stored in ticket printer rows:
    // the standard slots keep their customary numbers, every other slot gets 256 and up by its
    // position.
    static int BinNumberOfSlot(const QString &keyword, int position);

private:
    QList<PrinterEntry> m_printers;
};

} // namespace Print
