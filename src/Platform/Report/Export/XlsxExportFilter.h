#pragma once

#include "Platform/Report/Export/PageExportFilter.h"

namespace Report {

// Excel workbooks (.xlsx): the texts of the pages in cells by their place on the page, numbers
// as numbers, bold and italic as the objects have them, a page break between pages.
class XlsxExportFilter : public PageExportFilter {
    Q_OBJECT
public:
    using PageExportFilter::PageExportFilter;
    QString fileFilter() const override;
    QString defaultExtension() const override { return QStringLiteral("xlsx"); }
    QByteArray write(const std::vector<PreparedPage> &pages) const override;
};

} // namespace Report
