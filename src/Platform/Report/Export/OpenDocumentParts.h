#pragma once

#include <QString>
#include <vector>

#include "Platform/Report/Export/OfficePackage.h"
#include "Platform/Report/Engine/ReportEngine.h"

namespace Report {

// The parts every OpenDocument package has around its content: "mimetype" first and stored,
// the manifest listing the content, the styles, the facts and the pictures, and the facts.
std::vector<PackagePart> OpenDocumentPackage(const QString &mimeType, const QString &content, const PdfInfo &info,
                                             std::vector<PackagePart> pictures);

} // namespace Report
