/*
 * Writes prepared pages as a flowing OpenDocument text. For each page, write picks the texts and
 * pictures that have content, sorts them into reading order and appends one paragraph per item to
 * the body. Along the way TextStyles collects the fonts met and the pictures gather as package
 * parts, so the content can be put together only after the last page.
 */
#include "Platform/Report/Export/OdtExportFilter.h"

#include <QBuffer>
#include <map>

#include "Platform/Report/Export/OfficePackage.h"
#include "Platform/Report/Export/OpenDocumentParts.h"

namespace Report {

namespace {

const QString Namespaces = QStringLiteral(
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
    "xmlns:xlink=\"http://www.w3.org/1999/xlink\"");

QByteArray Png(const QImage &image)
{
    QByteArray bytes;
    // QBuffer writes into the byte array itself, so the picture is encoded in memory without a
    // file.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The text styles the pages use, one per font, size, bold and italic.
class TextStyles {
public:
    QString nameFor(const Font &font)
    {
        // The size goes into the key in tenths of a point, the precision it is written with below:
        // 16 pixels give 120, written as 12.0pt. Heights that differ by less than that mostly
        // share a style.
        const QString key = QStringLiteral("%1|%2|%3").arg(font.name).arg(qRound(font.pixelHeight * 7.5)).arg(font.style & 3);
        auto it = m_names.find(key);
        if (it != m_names.end())
            return it->second;
        // The count is read before the new entry is added, so names run T1, T2 and on without
        // gaps.
        const QString name = QStringLiteral("T%1").arg(m_names.size() + 1);
        m_names[key] = name;
        m_xml += QStringLiteral("<style:style style:name=\"%1\" style:family=\"text\"><style:text-properties "
                                "style:font-name=\"%2\" fo:font-family=\"%2\" fo:font-size=\"%3pt\"%4%5/></style:style>")
                     .arg(name, XmlText(font.name))
                     .arg(font.pixelHeight * 0.75, 0, 'f', 1)
                     .arg(font.style & Font::Bold ? QStringLiteral(" fo:font-weight=\"bold\"") : QString())
                     .arg(font.style & Font::Italic ? QStringLiteral(" fo:font-style=\"italic\"") : QString());
        return name;
    }
    const QString &xml() const { return m_xml; }

private:
    std::map<QString, QString> m_names;
    QString m_xml;
};

QString Paragraph(const PreparedItem &item, TextStyles &styles, bool pageBreak)
{
    QString lines;
    // Line feeds become line breaks within one paragraph, so an item stays a single paragraph and
    // a page break applies to it once.
    const QStringList parts = item.text.split(QLatin1Char('\n'));
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0)
            lines += QLatin1String("<text:line-break/>");
        lines += XmlText(parts[i]);
    }
    // The texts go in through one arg call, so a "%2" in a report text is not taken for a
    // placeholder.
    return QStringLiteral("<text:p text:style-name=\"%1\"><text:span text:style-name=\"%2\">%3</text:span></text:p>")
        .arg(pageBreak ? QStringLiteral("PageBreak") : QStringLiteral("Standard"), styles.nameFor(item.font), lines);
}

} // namespace

QString OdtExportFilter::fileFilter() const
{
    return QStringLiteral("OpenDocument texts (*.odt)|*.odt");
}

QByteArray OdtExportFilter::write(const std::vector<PreparedPage> &pages) const
{
    TextStyles styles;
    std::vector<PackagePart> pictures;
    QString body;
    for (size_t p = 0; p < pages.size(); ++p) {
        // The objects of a page in reading order: top to bottom, then left to right.
        std::vector<const PreparedItem *> items;
        for (const PreparedItem &item : pages[p].items)
            if ((item.kind == PreparedItem::Text && !item.text.trimmed().isEmpty()) || (item.kind == PreparedItem::Image && !item.image.isNull()))
                items.push_back(&item);
        // Tops are compared as whole pixels, so texts meant for one line are not reordered by a
        // fraction: 10.2 and 10.4 both round to 10 and the left edge decides. Items at the same
        // place keep their order on the page.
        std::stable_sort(items.begin(), items.end(), [](const PreparedItem *a, const PreparedItem *b) {
            return qRound(a->rect.top()) != qRound(b->rect.top()) ? a->rect.top() < b->rect.top() : a->rect.left() < b->rect.left();
        });
        // The break belongs to the first paragraph of a page and is cleared after it. A later page
        // without content gets an empty paragraph to carry it, so the page is not lost; an empty
        // first page adds nothing.
        bool pageBreak = p > 0;
        if (items.empty() && pageBreak)
            body += QLatin1String("<text:p text:style-name=\"PageBreak\"/>");
        for (const PreparedItem *item : items) {
            if (item->kind == PreparedItem::Text) {
                body += Paragraph(*item, styles, pageBreak);
            } else {
                // Numbered over the whole document, not per page, so names in the package never
                // collide. Once the part is added, pictures.size() is the same number and names
                // the frame.
                const QString name = QStringLiteral("Pictures/image%1.png").arg(pictures.size() + 1);
                pictures.push_back({name, Png(item->image)});
                body += QStringLiteral("<text:p text:style-name=\"%1\"><draw:frame draw:name=\"Picture%2\" text:anchor-type=\"as-char\" "
                                       "svg:width=\"%3in\" svg:height=\"%4in\"><draw:image xlink:href=\"%5\" xlink:type=\"simple\" "
                                       "xlink:show=\"embed\" xlink:actuate=\"onLoad\"/></draw:frame></text:p>")
                            .arg(pageBreak ? QStringLiteral("PageBreak") : QStringLiteral("Standard"))
                            .arg(pictures.size())
                            .arg(item->rect.width() / PixelsPerInch, 0, 'f', 3)
                            .arg(item->rect.height() / PixelsPerInch, 0, 'f', 3)
                            .arg(name);
            }
            pageBreak = false;
        }
    }
    // styles.xml() is complete only now that the body is built, although the styles stand before
    // the body in the file.
    const QString content = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content ") + Namespaces
                            + QStringLiteral(" office:version=\"1.2\"><office:automatic-styles>"
                                             "<style:style style:name=\"Standard\" style:family=\"paragraph\"/>"
                                             "<style:style style:name=\"PageBreak\" style:family=\"paragraph\">"
                                             "<style:paragraph-properties fo:break-before=\"page\"/></style:style>")
                            + styles.xml() + QStringLiteral("</office:automatic-styles><office:body><office:text>") + body
                            + QStringLiteral("</office:text></office:body></office:document-content>");
    return PackageOf(OpenDocumentPackage(QStringLiteral("application/vnd.oasis.opendocument.text"), content, Info, std::move(pictures)));
}

} // namespace Report
