/*
 * Packs named parts into a ZIP archive in memory and escapes text for the XML inside them. Parts
 * are added in the order given, which matters for OpenDocument, where the mimetype entry has to
 * come first and uncompressed.
 */
#include "Platform/Report/Export/OfficePackage.h"

#include "Platform/Sys/Files/ZipArchiveWriter.h"

namespace Report {

QByteArray PackageOf(const std::vector<PackagePart> &parts)
{
    Sys::ZipArchiveWriter archive;
    for (const PackagePart &part : parts)
        archive.addFile(part.name, part.bytes,
                        part.stored ? Sys::ZipArchiveWriter::Compression::Store : Sys::ZipArchiveWriter::Compression::Deflate);
    return archive.toByteArray();
}

QString XmlText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&apos;"); break;
        default:
            // XML 1.0 allows no control characters but tab, line feed and carriage return, so the
            // others are dropped.
            if (c.unicode() >= 0x20 || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
                out += c;
        }
    }
    return out;
}

} // namespace Report
