#pragma once

#include <QStringList>
#include <functional>

namespace Report {

// The report engine's list of installed printers, filled on first use and again on request, so
// that a printer installed after the program started can be found.
QStringList ReportPrinters();
void FillReportPrinters();
bool IsReportPrinter(const QString &name);
// Where the names come from; the printer back end and the tests set it.
void SetReportPrinterSource(std::function<QStringList()> source);

} // namespace Report
