#pragma once

#include <QHash>

#include "Platform/Print/PrinterBackend.h"

namespace Print {

// A printing system described by its user: printers with their bins, papers and page, and a
// default printer. A printer without an entry in the bin or paper table has a driver that
// cannot be asked.
class FakePrinterBackend : public PrinterBackend {
public:
    struct Printer {
        PrinterEntry entry;
        std::optional<DeviceCapability> bins;
        std::optional<DeviceCapability> papers;
        PageGeometry page;
    };

    void addPrinter(const Printer &printer) { m_printers.append(printer); }
    void setDefaultPrinterName(const QString &name) { m_default = name; }
    // How often bins or papers were asked for, per printer.
    int questionsFor(const QString &printerName) const { return m_questions.value(printerName); }

    void refresh() override {}
    QList<PrinterEntry> printers() const override;
    QString defaultPrinterName() const override { return m_default; }
    std::optional<DeviceCapability> bins(const QString &printerName) const override;
    std::optional<DeviceCapability> papers(const QString &printerName) const override;
    PageGeometry pageGeometry(const QString &printerName, int paperId) const override;

private:
    const Printer *find(const QString &name) const;

    QList<Printer> m_printers;
    QString m_default;
    mutable QHash<QString, int> m_questions;
};

} // namespace Print
