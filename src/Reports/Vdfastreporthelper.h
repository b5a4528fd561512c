#pragma once

#include <QString>
#include <vector>

namespace Data {
class Dataset;
}
namespace Report {
class Band;
class ReportDataset;
class ReportEngine;
} // namespace Report

// The filter of every dialog that picks a layout file, and the default layout file names (in
// the report folder, the folder "Report" of the data folder).
extern const QString ReportFileFilter;
extern const QString DefaultTicketFormatFile;
extern const QString DefaultRetailTicketFormatFile;
extern const QString DefaultInvoiceFormatFile;
// The invoice layout of a retail site's ticket tables: a sale's lines, its taxes and its totals.
extern const QString DefaultRetailInvoiceFormatFile;

// The layout addresses every field of the dataset by its display label from now on; the aliases
// are made afresh at every call.
void SetReportFieldAliases(Data::Dataset *dataSet, Report::ReportDataset *reportDataSet);
// Writes a text into the named object (letter case ignored): the whole text of a text object,
// the data of a barcode. Other objects, and names no object bears, are left alone.
void SetReportObjectText(Report::ReportEngine *report, const QString &objectName, const QString &text);
// Shows or hides the named object or band; nothing for a name no object bears.
void SetReportObjectVisible(Report::ReportEngine *report, const QString &objectName, bool visible);
// The report engine reads the installed printers again.
void RefillReportPrinters();
// Whether the file begins with an XML declaration, as layout files do. Tells the user when it
// does not; a file that cannot be read raises its error instead.
bool IsValidReportFile(const QString &fileName);
// "The file format is incorrect or the file has been corrupted."
void ShowInvalidReportFileMessage();
// Appends the group-header bands of the layout page (0 is the data page) in the page's order;
// an index past the pages appends nothing and raises nothing.
void GetReportGroupHeaders(Report::ReportEngine *report, int pageIndex, std::vector<Report::Band *> &groupHeaders);
