/*
 * Writes prepared pages as a Word document, which is a package of XML parts and pictures. Each
 * page becomes a table that imitates the places of its texts, followed by its images as inline
 * pictures, with a page break between pages. While write goes through the pages, PageBody adds to
 * two lists shared by the whole document, the picture files and their relationships. The part that
 * lists the relationships can therefore be composed only after the last page, and PackageOf then
 * packs everything.
 */
#include "Platform/Report/Export/DocxExportFilter.h"

#include <QBuffer>
#include <map>

#include "Platform/Report/Export/OfficePackage.h"
#include "Platform/Report/Export/PageTextGrid.h"

namespace Report {

namespace {

constexpr int TwipsPerPixel = 15;   // 1440 a inch over 96
constexpr int EmuPerPixel = 9525;   // 914400 a inch over 96

QString Attr(const QString &text)
{
    return XmlText(text);
}

// The elements stand in the order the WordprocessingML schema prescribes: fonts, bold, italic,
// size. A new property has to go in at its own place, not simply at the end.
QString RunProperties(const PreparedItem &item)
{
    QString props = QStringLiteral("<w:rPr><w:rFonts w:ascii=\"%1\" w:hAnsi=\"%1\" w:cs=\"%1\"/>").arg(Attr(item.font.name));
    if (item.font.style & Font::Bold)
        props += QLatin1String("<w:b/>");
    if (item.font.style & Font::Italic)
        props += QLatin1String("<w:i/>");
    // Half points: the font's pixels at 96 a inch are three quarters as many points.
    const int halfPoints = std::max(2, qRound(item.font.pixelHeight * 0.75 * 2));
    props += QStringLiteral("<w:sz w:val=\"%1\"/></w:rPr>").arg(halfPoints);
    return props;
}

// A line feed inside w:t would count as mere white space, so each line becomes a run of its own,
// with a w:br before all but the first. An empty text still gives one empty run. xml:space keeps
// leading and trailing blanks, which Word would otherwise drop.
QString TextRuns(const PreparedItem &item)
{
    QString runs;
    const QStringList lines = item.text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        runs += QLatin1String("<w:r>") + RunProperties(item);
        if (i > 0)
            runs += QLatin1String("<w:br/>");
        runs += QStringLiteral("<w:t xml:space=\"preserve\">%1</w:t></w:r>").arg(XmlText(lines[i]));
    }
    return runs;
}

// The id numbers the picture within the document and must not repeat. The relationId has to match
// an entry in the document's relationships, or Word cannot find the picture.
QString Drawing(int id, const QString &relationId, const QSizeF &pixels)
{
    // Computed in EMU: 96 pixels give 914400, one inch. The same size goes into both the inline
    // extent and the picture's own frame.
    const qint64 cx = qint64(pixels.width() * EmuPerPixel), cy = qint64(pixels.height() * EmuPerPixel);
    // Each arg call fills the lowest marker left, wherever it occurs, so the order of the four
    // calls below must follow the numbering.
    return QStringLiteral(
               "<w:r><w:drawing><wp:inline><wp:extent cx=\"%1\" cy=\"%2\"/><wp:docPr id=\"%3\" name=\"Picture %3\"/>"
               "<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
               "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
               "<pic:pic xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
               "<pic:nvPicPr><pic:cNvPr id=\"%3\" name=\"image%3.png\"/><pic:cNvPicPr/></pic:nvPicPr>"
               "<pic:blipFill><a:blip r:embed=\"%4\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
               "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"%1\" cy=\"%2\"/></a:xfrm>"
               "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic>"
               "</wp:inline></w:drawing></w:r>")
        .arg(cx)
        .arg(cy)
        .arg(id)
        .arg(relationId);
}

QByteArray Png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// One page: its texts in a table of rows by top and columns by left edge, then its pictures.
QString PageBody(const PreparedPage &page, std::vector<PackagePart> &media, QStringList &relations)
{
    // The grid is built from a list of pages, so this one is wrapped in a list of its own. The
    // cells refer to their items by pointer, so the list is kept alive for as long as the grid is
    // read.
    std::vector<PreparedPage> one{page};
    const PageTextGrid grid = PageTextGrid::of(one);
    QString body;
    if (grid.columnCount > 0) {
        body += QLatin1String("<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblLayout w:type=\"fixed\"/></w:tblPr><w:tblGrid>");
        // A column 100 pixels wide is 1500 twips. At least 1 is written, so a very narrow column
        // keeps a width.
        for (double width : grid.columnWidths)
            body += QStringLiteral("<w:gridCol w:w=\"%1\"/>").arg(std::max(1, qRound(width * TwipsPerPixel)));
        body += QLatin1String("</w:tblGrid>");
        // One index walks through the cells once while the loops visit every place of the table.
        // This needs the cells sorted by row and then by column: a cell out of order would stop
        // the walk, and it and all cells behind it would be left out.
        size_t next = 0;
        for (int row = 0; row < grid.rowCount; ++row) {
            body += QLatin1String("<w:tr>");
            for (int column = 0; column < grid.columnCount; ++column) {
                // The paragraph is written for empty places too, because Word requires one in
                // every table cell.
                body += QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"%1\" w:type=\"dxa\"/></w:tcPr><w:p>")
                            .arg(qRound(grid.columnWidths[size_t(column)] * TwipsPerPixel));
                // A cell that holds two texts has them joined, one line each.
                while (next < grid.cells.size() && grid.cells[next].row == row && grid.cells[next].column == column) {
                    // A copy, so that changing the text does not touch the prepared page.
                    PreparedItem item = *grid.cells[next].item;
                    // A string value from the grid replaces the item's text. For a value of
                    // another type the item's own text is kept, so it reads as it does on the
                    // printed page.
                    item.text = grid.cells[next].value.typeId() == QMetaType::QString ? grid.cells[next].value.toString() : item.text;
                    body += TextRuns(item);
                    ++next;
                }
                body += QLatin1String("</w:p></w:tc>");
            }
            body += QLatin1String("</w:tr>");
        }
        body += QLatin1String("</w:tbl>");
    }
    for (const PreparedItem &item : page.items) {
        if (item.kind != PreparedItem::Image || item.image.isNull())
            continue;
        // Counted over the whole document, since media is shared by all pages: after two pictures
        // on page one, the next is image3.png with rIdImage3. It has to be taken before the push
        // below makes the list longer.
        const int number = int(media.size()) + 1;
        const QString relationId = QStringLiteral("rIdImage%1").arg(number);
        media.push_back({QStringLiteral("word/media/image%1.png").arg(number), Png(item.image)});
        // The target is relative to the folder of word/document.xml, so it lacks the "word/" that
        // the part's name has.
        relations << QStringLiteral("<Relationship Id=\"%1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" Target=\"media/image%2.png\"/>")
                         .arg(relationId)
                         .arg(number);
        body += QLatin1String("<w:p>") + Drawing(number, relationId, item.rect.size()) + QLatin1String("</w:p>");
    }
    return body;
}

} // namespace

QString DocxExportFilter::fileFilter() const
{
    return QStringLiteral("Word documents (*.docx)|*.docx");
}

QByteArray DocxExportFilter::write(const std::vector<PreparedPage> &pages) const
{
    std::vector<PackagePart> media;
    QStringList relations;
    QString body;
    for (size_t i = 0; i < pages.size(); ++i) {
        // The break stands before each page but the first, so no blank page follows the last.
        if (i > 0)
            body += QLatin1String("<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>");
        body += PageBody(pages[i], media, relations);
    }
    // The document has a single section, so the first page's paper applies to all pages. Without
    // pages it is A4: 210 mm / 25.4 * 1440 rounds to 11906 twips, and 297 mm to 16838.
    const PreparedPage *first = pages.empty() ? nullptr : &pages.front();
    const int pageWidth = first ? qRound(first->paperWidth / 25.4 * 1440) : 11906;
    const int pageHeight = first ? qRound(first->paperHeight / 25.4 * 1440) : 16838;
    // Width and height are written as they lie, already turned for a wide page; w:orient only adds
    // that this is landscape. The margins of 567 twips are about 10 mm.
    body += QStringLiteral("<w:sectPr><w:pgSz w:w=\"%1\" w:h=\"%2\"%3/>"
                           "<w:pgMar w:top=\"567\" w:right=\"567\" w:bottom=\"567\" w:left=\"567\" w:header=\"0\" w:footer=\"0\" w:gutter=\"0\"/></w:sectPr>")
                .arg(pageWidth)
                .arg(pageHeight)
                .arg(pageWidth > pageHeight ? QStringLiteral(" w:orient=\"landscape\"") : QString());

    const QString document =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                       "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\"><w:body>")
        + body + QLatin1String("</w:body></w:document>");
    // Pictures are covered by the default for their png extension, so further ones need no entry
    // here. The two XML parts with a type of their own need an override, and a new part of that
    // kind would too.
    const QString contentTypes = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Default Extension=\"png\" ContentType=\"image/png\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/docProps/core.xml\" ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
        "</Types>");
    // A reader starts from these relationships to find the main document and its properties, so
    // the targets must equal the part names used below.
    const QString packageRelations = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
        "</Relationships>");
    const QString documentRelations =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">")
        + relations.join(QString()) + QLatin1String("</Relationships>");
    // Without a valid creation time the moment of writing is used. The conversion to UTC makes Qt
    // end the text in Z, so noon at UTC+1 is written as 11:00:00Z.
    const QString created = (Info.creationTime.isValid() ? Info.creationTime : QDateTime::currentDateTime()).toUTC().toString(Qt::ISODate);
    // The author falls back to the creator when it is empty. The four texts go in with one arg
    // call, which replaces them in a single pass, so a title containing "%2" is not filled in by
    // mistake.
    const QString core =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
                       "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
                       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
                       "<dc:title>%1</dc:title><dc:subject>%2</dc:subject><dc:creator>%3</dc:creator>"
                       "<dcterms:created xsi:type=\"dcterms:W3CDTF\">%4</dcterms:created></cp:coreProperties>")
            .arg(XmlText(Info.title), XmlText(Info.subject), XmlText(Info.author.isEmpty() ? Info.creator : Info.author), created);

    std::vector<PackagePart> parts{
        {QStringLiteral("[Content_Types].xml"), contentTypes.toUtf8()},
        {QStringLiteral("_rels/.rels"), packageRelations.toUtf8()},
        {QStringLiteral("word/document.xml"), document.toUtf8()},
        {QStringLiteral("word/_rels/document.xml.rels"), documentRelations.toUtf8()},
        {QStringLiteral("docProps/core.xml"), core.toUtf8()},
    };
    // The pictures are moved, not copied, so media is of no further use after this loop.
    for (PackagePart &part : media)
        parts.push_back(std::move(part));
    return PackageOf(parts);
}

} // namespace Report
