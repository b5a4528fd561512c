#pragma once

#include "Platform/Report/Export/PageExportFilter.h"

namespace Report {

// Word documents (.docx): each prepared page a table of its texts by their place, with their font, size, bold and italic, and the pictures as PNG; a page break between pages.
class DocxExportFilter : public PageExportFilter {
    Q_OBJECT
public:
    using PageExportFilter::PageExportFilter;
    QString fileFilter() const override;
    QString defaultExtension() const override { return QStringLiteral("docx"); }
    QByteArray write(const std::vector<PreparedPage> &pages) const override;
};

} // namespace Report
