/*
 * Holds the selected printer as an index, a queue name and a device mode, and copies them onto a
 * QPrinter just before a job. The selection is checked against the back end's list once, in
 * SetPrinterIndex; ApplyTo later works from the stored name.
 */
#include "Platform/Print/SystemPrinter.h"

#include <QPageSize>
#include <QPrintEngine>
#include <QPrinter>

#include "Platform/Print/PrinterBackend.h"
#include "Platform/Sys/Program/VdError.h"

namespace Print {

namespace {
// Qt's CUPS print engine takes job options as name/value pairs under this key.
constexpr auto CupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);
} // namespace

SystemPrinter &SystemPrinter::Instance()
{
    static SystemPrinter printer;
    return printer;
}

// The members change only after the checks, so a throw keeps the earlier selection. With three
// printers 0 to 2 pass, while 3 and -2 throw.
void SystemPrinter::SetPrinterIndex(int index)
{
    const QList<PrinterEntry> printers = Backend().printers();
    QString name;
    if (index == -1) {
        name = Backend().defaultPrinterName();
        if (name.isEmpty())
            throw VdError(QStringLiteral("There is no default printer currently selected"));
    } else if (index < 0 || index >= printers.size()) {
        throw VdError(QStringLiteral("Printer selection out of range"));
    } else {
        name = printers.at(index).device;
    }
    m_index = index;
    m_name = name;
    m_mode = DeviceMode();
}

void SystemPrinter::Clear()
{
    m_index = -1;
    m_name.clear();
    m_mode = DeviceMode();
}

void SystemPrinter::ApplyTo(QPrinter &printer) const
{
    if (!HasPrinter())
        return;
    printer.setPrinterName(m_name);
    if ((m_mode.fields & DeviceMode::PaperSize) && m_mode.paperSize > 0) {
        // An id that Qt does not know gives an invalid size, and the printer keeps its own.
        const QPageSize size(QPageSize::id(m_mode.paperSize));
        if (size.isValid())
            printer.setPageSize(size);
    }
    if (!(m_mode.fields & DeviceMode::DefaultSource) || printer.outputFormat() != QPrinter::NativeFormat)
        return;
    const std::optional<DeviceCapability> bins = Backend().bins(m_name);
    if (!bins)
        return;
    // The bin number's position picks the key: with numbers 1 and 4, bin 4 takes keys.at(1). The
    // key list may be shorter, hence the second check.
    const qsizetype at = bins->numbers.indexOf(m_mode.defaultSource);
    if (at < 0 || at >= bins->keys.size())
        return;
    // Setting the property replaces the whole list, so options already there are read first and
    // kept.
    QStringList options = printer.printEngine()->property(CupsOptionsKey).toStringList();
    options << QStringLiteral("media-source") << bins->keys.at(at);
    printer.printEngine()->setProperty(CupsOptionsKey, options);
}

} // namespace Print
