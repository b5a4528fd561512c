#pragma once

#include <QString>

namespace Report {
class PdfExportFilter;
}

// Names the next PDF of a ticket and gives it the facts of a ticket's file: made now, by this
// program (product name and version), on this computer by this user ("host\\user" with two
// backslashes), with the file name without extension as subject and title.
void NameTicketPdf(Report::PdfExportFilter &pdfExport, const QString &fileName);
