#pragma once

#include <QString>

class QPrinter;

namespace Print {

// The settings a job on the current printer starts from; the flags say which fields apply.
struct DeviceMode {
    enum Field : unsigned { PaperSize = 0x2, DefaultSource = 0x200 };
    unsigned fields = 0;
    int paperSize = 0;     // paper id
    int defaultSource = 0; // bin number
};

// The process-wide current printer: one of the installed printers (by its position in the
// back end's list, -1 for the default printer) with the device mode that jobs on it use.
// Selecting a printer starts it with a fresh device mode.
class SystemPrinter {
public:
    static SystemPrinter &Instance();

    // Raises VdError when the position is outside the list, or is -1 and there is no default
    // printer.
    void SetPrinterIndex(int index);
    int PrinterIndex() const { return m_index; }
    QString DeviceName() const { return m_name; }
    bool HasPrinter() const { return !m_name.isEmpty(); }
    // The device mode of the current printer; null when no printer is selected.
    DeviceMode *LockDeviceMode() { return HasPrinter() ? &m_mode : nullptr; }
    const DeviceMode &Mode() const { return m_mode; }
    // The driver's defaults again.
    void ResetDeviceMode() { m_mode = DeviceMode(); }
    // Points the job at the current printer with its paper and input slot.
    void ApplyTo(QPrinter &printer) const;
    // Back to no printer (for a new back end).
    void Clear();

private:
    int m_index = -1;
    QString m_name;
    DeviceMode m_mode;
};

} // namespace Print
