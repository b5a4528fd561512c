#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <optional>

namespace Print {

// One installed printer as the system lists it.
struct PrinterEntry {
    QString driver; // make and model
    QString device; // the queue name that jobs are sent to
    QString port;   // where the queue sends its jobs (its device URI)
};

// What a driver answers about one capability of a printer: names and numbers (bin numbers or
// paper ids) in the driver's order. The two lists come from separate questions and can, with a
// faulty driver, differ in length.
struct DeviceCapability {
    QStringList names;
    QList<int> numbers;
    // The system's own key of each entry (a CUPS "media-source" or media keyword), which a job
    // that asks for the entry carries.
    QStringList keys;
    // Paper sizes in tenths of a millimetre (papers only), one per number.
    QList<QSize> sizes;
};

// The page of a printer: sizes and offsets in device dots, resolution in dots per inch.
struct PageGeometry {
    int width = 0;
    int height = 0;
    int offsetX = 0;
    int offsetY = 0;
    int resX = 0;
    int resY = 0;
};

// The bins and papers of one printer, read as one question. A printer that did not answer in
// time has neither, and a failure in the site's words, to be put after a colon ("the print
// server printhost:631 did not answer").
struct PrinterChoices {
    std::optional<DeviceCapability> bins;
    std::optional<DeviceCapability> papers;
    QString failure;
};

// The printing system under the program: the installed printers, the default one, and what a
// printer offers. The real back end asks Qt and the CUPS scheduler; tests install a fake.
class PrinterBackend {
public:
    virtual ~PrinterBackend() = default;
    // Reads the installed printers again; the other calls answer from the last read.
    virtual void refresh() = 0;
    virtual QList<PrinterEntry> printers() const = 0;
    // Empty when there is no default printer.
    virtual QString defaultPrinterName() const = 0;
    // Nothing when the printer's driver cannot be asked.
    virtual std::optional<DeviceCapability> bins(const QString &printerName) const = 0;
    virtual std::optional<DeviceCapability> papers(const QString &printerName) const = 0;
    virtual PageGeometry pageGeometry(const QString &printerName, int paperId) const = 0;
    // The bins and papers together, for a question asked beside the window: a back end that
    // waits on the network gives up when the flag is set or its server has not answered in time.
    // Asks only about printers of the last list, which must have been read already.
    virtual PrinterChoices choices(const QString &printerName, const std::atomic_bool &cancelled) const;
    // Why the last list is empty though there may be printers (their server did not answer), in
    // the site's words; empty when the list is whole.
    virtual QString failure() const { return QString(); }
};

// The back end in use: the real one unless a test installed another.
PrinterBackend &Backend();
// Installs a back end (null: the real one again); the previous one is freed.
void SetBackend(std::unique_ptr<PrinterBackend> backend);

} // namespace Print
