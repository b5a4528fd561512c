#pragma once

#include "Platform/Report/Export/PageExportFilter.h"

namespace Report {

// OpenDocument spreadsheets (.ods): the texts of the pages in cells by their place on the page, numbers as numbers, a page break between pages.
class OdsExportFilter : public PageExportFilter {
    Q_OBJECT
public:
    using PageExportFilter::PageExportFilter;
    QString fileFilter() const override;
    QString defaultExtension() const override { return QStringLiteral("ods"); }
    QByteArray write(const std::vector<PreparedPage> &pages) const override;
};

} // namespace Report
