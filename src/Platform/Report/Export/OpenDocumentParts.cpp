/*
 * Builds the parts of an OpenDocument package around a finished content.xml. The manifest and the
 * facts are put together as XML text, then handed out with the content and the pictures as one
 * ordered list ready for PackageOf.
 */
#include "Platform/Report/Export/OpenDocumentParts.h"

namespace Report {

std::vector<PackagePart> OpenDocumentPackage(const QString &mimeType, const QString &content, const PdfInfo &info,
                                             std::vector<PackagePart> pictures)
{
    QString manifest = QStringLiteral(
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
                           "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"%1\"/>"
                           "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
                           "<manifest:file-entry manifest:full-path=\"meta.xml\" manifest:media-type=\"text/xml\"/>")
                           .arg(mimeType);
    // Runs before the pictures are moved into the list below, as their names are still needed
    // here.
    for (const PackagePart &picture : pictures)
        manifest += QStringLiteral("<manifest:file-entry manifest:full-path=\"%1\" manifest:media-type=\"image/png\"/>").arg(picture.name);
    manifest += QLatin1String("</manifest:manifest>");
    // Without a valid creation time the document is dated now.
    const QString created = (info.creationTime.isValid() ? info.creationTime : QDateTime::currentDateTime()).toString(Qt::ISODate);
    // The five texts go in with a single arg call, so a title holding "%3" stays as it is instead
    // of taking in the subject.
    const QString meta =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<office:document-meta xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                       "xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                       "office:version=\"1.2\"><office:meta><meta:generator>%1</meta:generator><dc:title>%2</dc:title>"
                       "<dc:subject>%3</dc:subject><meta:initial-creator>%4</meta:initial-creator>"
                       "<meta:creation-date>%5</meta:creation-date><dc:language>en</dc:language></office:meta></office:document-meta>")
            .arg(XmlText(info.creator), XmlText(info.title), XmlText(info.subject), XmlText(info.author), created);
    // The order of this list is the order in the archive. The entries after the first leave out
    // the stored flag, which is then false, so they may be compressed.
    std::vector<PackagePart> parts{
        {QStringLiteral("mimetype"), mimeType.toLatin1(), true},
        {QStringLiteral("META-INF/manifest.xml"), manifest.toUtf8()},
        {QStringLiteral("content.xml"), content.toUtf8()},
        {QStringLiteral("meta.xml"), meta.toUtf8()},
    };
    // The pictures came in by value, so their bytes can be moved on without a copy.
    for (PackagePart &picture : pictures)
        parts.push_back(std::move(picture));
    return parts;
}

} // namespace Report
