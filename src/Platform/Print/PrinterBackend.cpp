/*
 * Keeps the one printing back end of the process, made on first use as the CUPS one or put in by
 * SetBackend, and answers bins and papers in one call.
 */
#include "Platform/Print/PrinterBackend.h"

#include "Platform/Print/CupsPrinterBackend.h"

namespace Print {

namespace {
std::unique_ptr<PrinterBackend> &installed()
{
    static std::unique_ptr<PrinterBackend> backend;
    return backend;
}
} // namespace

PrinterChoices PrinterBackend::choices(const QString &printerName, const std::atomic_bool &) const
{
    return {bins(printerName), papers(printerName), QString()};
}

PrinterBackend &Backend()
{
    std::unique_ptr<PrinterBackend> &backend = installed();
    // A null left by SetBackend is replaced here, on the next use.
    if (!backend)
        backend = std::make_unique<CupsPrinterBackend>();
    return *backend;
}

void SetBackend(std::unique_ptr<PrinterBackend> backend)
{
    installed() = std::move(backend);
}

} // namespace Print
