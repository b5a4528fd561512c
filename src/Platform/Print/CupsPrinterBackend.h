#pragma once

#include "Platform/Print/PrinterBackend.h"

namespace Print {

// The printers of the CUPS scheduler that the process talks to (CUPS_SERVER, else the local
// one): queues from the scheduler, asked beside the window (a progress window with Cancel shows
// when the answer is slow; a scheduler that does not answer is told and lists nothing), papers
// as Qt's print support reports them, input slots ("media-source") from the scheduler. Only
// the queues of the last list are asked about their papers and slots.
class CupsPrinterBackend : public PrinterBackend {
public:
    CupsPrinterBackend();
    void refresh() override;
    // The first question to the back end lists the queues.
    QList<PrinterEntry> printers() const override;
    QString defaultPrinterName() const override;
    std::optional<DeviceCapability> bins(const QString &printerName) const override;
    std::optional<DeviceCapability> papers(const QString &printerName) const override;
    PageGeometry pageGeometry(const QString &printerName, int paperId) const override;
    // The slots on a connection of their own that gives up in time; the papers only when the
    // slots were read (a printer that did not answer is not asked twice).
    PrinterChoices choices(const QString &printerName, const std::atomic_bool &cancelled) const override;

    // The Windows-style bin number of an input slot keyword, as stored in ticket printer rows:
    // the standard slots keep their customary numbers, every other slot gets 256 and up by its
    // position.
    static int BinNumberOfSlot(const QString &keyword, int position);

    // Why the last list is empty though the scheduler may have queues ("the print server
    // printhost:631 did not answer"); empty when it answered (or none runs).
    QString failure() const override { return m_failure; }

private:
    void list() const;
    bool isListed(const QString &printerName) const;

    mutable bool m_listed = false;
    mutable QList<PrinterEntry> m_printers;
    mutable QString m_defaultName;
    mutable QString m_failure;
};

} // namespace Print
