/*
 * Answers printer questions from a list held in memory, looking printers up by device name through
 * find. Questions about bins and papers are also counted per name.
 */
#include "Platform/Print/FakePrinterBackend.h"

namespace Print {

QList<PrinterEntry> FakePrinterBackend::printers() const
{
    QList<PrinterEntry> entries;
    for (const Printer &printer : m_printers)
        entries.append(printer.entry);
    return entries;
}

const FakePrinterBackend::Printer *FakePrinterBackend::find(const QString &name) const
{
    // The first match wins when names repeat. The pointer refers into m_printers, so it must not
    // be kept across addPrinter.
    for (const Printer &printer : m_printers) {
        if (printer.entry.device == name)
            return &printer;
    }
    return nullptr;
}

std::optional<DeviceCapability> FakePrinterBackend::bins(const QString &printerName) const
{
    // Counted before the lookup, so unknown names count too.
    ++m_questions[printerName];
    const Printer *printer = find(printerName);
    return printer ? printer->bins : std::nullopt;
}

std::optional<DeviceCapability> FakePrinterBackend::papers(const QString &printerName) const
{
    ++m_questions[printerName];
    const Printer *printer = find(printerName);
    return printer ? printer->papers : std::nullopt;
}

PageGeometry FakePrinterBackend::pageGeometry(const QString &printerName, int) const
{
    // Neither counted nor dependent on the paper asked for.
    const Printer *printer = find(printerName);
    return printer ? printer->page : PageGeometry();
}

} // namespace Print
