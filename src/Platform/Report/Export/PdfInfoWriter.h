#pragma once

#include <QByteArray>

#include "Platform/Report/Engine/ReportEngine.h"

namespace Report {

// Gives a PDF document the facts QPdfWriter cannot set (author, subject, keywords, producer,
// creation time) by an incremental update: a new information dictionary, its cross-reference
// section and a trailer that points back at the document's own. Returns the document unchanged
// when its trailer cannot be read.
QByteArray WithPdfInfo(const QByteArray &pdf, const PdfInfo &info);

} // namespace Report
