#pragma once

#include <QStringList>
#include <functional>

namespace Report {

// The report engine's list of installed printers, filled on first use and again on request, so
// that a printer installed after the program started can be found, and again at each use while
// the print server fails to give it.
QStringList ReportPrinters();
void FillReportPrinters();
bool IsReportPrinter(const QString &name);
// Why the list last filled from the print server holds no printer although one runs, in the
// site's words to be put after a colon ("the print server printhost:631 did not answer"); empty
// when it answered, none runs, or the names came from another source.
QString ReportPrintersFailure();
// The queues of the print server, asked for beside the window, keeping why it gave none: where the
// names come from unless another source is set.
QStringList PrintServerPrinterNames();
// Where the names come from; the printer back end and the tests set it.
void SetReportPrinterSource(std::function<QStringList()> source);

} // namespace Report
