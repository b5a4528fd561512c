#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace Report {

// The parts of an office document's zip package, in the order they are stored. A part marked
// stored goes in uncompressed (an OpenDocument's "mimetype", which must come first).
struct PackagePart {
    QString name;
    QByteArray bytes;
    bool stored = false;
};

// The package's bytes; raises Sys::ZipError (a VdError) when the archive cannot be made.
QByteArray PackageOf(const std::vector<PackagePart> &parts);

// Text for XML content: the five special characters escaped, characters XML cannot hold left out.
QString XmlText(const QString &text);

} // namespace Report
