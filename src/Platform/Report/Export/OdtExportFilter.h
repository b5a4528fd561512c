#pragma once

#include "Platform/Report/Export/PageExportFilter.h"

namespace Report {

// OpenDocument texts (.odt): each prepared page its texts in the order they stand, with their font, size, bold and italic, and the pictures as PNG; a page break between pages.
class OdtExportFilter : public PageExportFilter {
    Q_OBJECT
public:
    using PageExportFilter::PageExportFilter;
    QString fileFilter() const override;
    QString defaultExtension() const override { return QStringLiteral("odt"); }
    QByteArray write(const std::vector<PreparedPage> &pages) const override;
};

} // namespace Report
