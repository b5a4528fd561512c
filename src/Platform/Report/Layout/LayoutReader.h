#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "Platform/Report/Layout/Layout.h"
#include "Platform/Sys/Program/VdError.h"

namespace Report {

class LayoutError : public VdError {
public:
    using VdError::VdError;
};

// Reads layout files (".fr3": an XML document of pages, bands and objects) as sites keep them:
// numbers with "." or "," as the decimal separator, escaped attribute texts, colours as numbers
// (negative ones the desktop's colours), and files in UTF-8, in the Windows-1252 code page, or in
// UTF-8 with a few values in that code page (see DecodeLayoutFile). Objects and properties it does not know are skipped and named in the layout's warnings;
// a file that is no XML document raises LayoutError.
class LayoutReader {
public:
    static std::unique_ptr<Layout> readFile(const QString &fileName);
    static std::unique_ptr<Layout> read(const QByteArray &data, const QString &fileName = {});
};

// Helpers of the file's value forms, shared with the tests.
double ParseLayoutNumber(const QString &text, double fallback = 0);
QColor ParseLayoutColor(const QString &text);
QImage ParseLayoutPicture(const QString &hex);

} // namespace Report
