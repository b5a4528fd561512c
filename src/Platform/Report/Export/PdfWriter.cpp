/*
 * Gathers painted pages with the fonts, images and opacity pairs they use and puts them together
 * as one PDF file. The engine asks for resource names while it draws; a request finds an earlier
 * entry or adds one, and the name follows from its position. newPage() has the engine close the
 * page, which is stored through addPage() with the paper of that moment. document() then numbers
 * and writes the objects through an ObjectFile, whose cross-reference table rests on the byte
 * offsets noted on the way. It has to run after painting, since pages and fonts grow until then.
 */
#include "Platform/Report/Export/PdfWriter.h"

#include <cmath>

#include "Platform/Report/Export/PdfFontSubset.h"
#include "Platform/Report/Export/PdfPaintEngine.h"

namespace Report {

void AppendPdfNumber(QByteArray &out, double value)
{
    // PdfNumberBefore() accepts sizes up to 1e12, so the longest result is a sign, 13 digits, a
    // point, 3 decimals and the space: 19 of the 32 characters.
    char buffer[PdfNumberRoom];
    char *end = buffer + sizeof buffer;
    const char *p = PdfNumberBefore(end, value);
    out.append(p, end - p);
}

// Fills the buffer backwards, since the divisions give the last digit first. -12.34 is scaled to
// -12340, splits into whole 12 and fraction 340, loses the trailing zero and ends as "-12.34 ". No
// terminating zero is written.
char *PdfNumberBefore(char *end, double value)
{
    // Thousandths as a whole number, written digit by digit: far cheaper than a general
    // conversion, and the file holds many thousands of numbers.
    char *p = end;
    *--p = ' ';
    // PDF has no form for infinity or NaN, and llround() needs a result that fits a long long;
    // such values are written as 0.
    if (!std::isfinite(value) || std::abs(value) > 1e12) {
        *--p = '0';
        return p;
    }
    long long scaled = std::llround(value * 1000);
    // The sign is taken after rounding, so -0.0004 becomes 0 and not -0.
    const bool negative = scaled < 0;
    if (negative)
        scaled = -scaled;
    int fraction = int(scaled % 1000);
    long long whole = scaled / 1000;
    if (fraction) {
        int digits = 3;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        // Counting digits keeps the zeros right behind the point: 1.05 gives fraction 50, cut to 5
        // with two digits, and the second turn writes the 0 of ".05".
        for (int i = 0; i < digits; ++i, fraction /= 10)
            *--p = char('0' + fraction % 10);
        *--p = '.';
    }
    // Runs at least once, so 0.5 gets the 0 before its point.
    do {
        *--p = char('0' + whole % 10);
        whole /= 10;
    } while (whole);
    if (negative && (scaled != 0))
        *--p = '-';
    return p;
}

namespace {

QByteArray flate(const QByteArray &data)
{
    // qCompress gives a zlib stream after its own four bytes of length. The fastest level: page
    // contents and fonts repeat so much that it packs them nearly as small as the default.
    return qCompress(data, 1).mid(4);
}

// Numbers objects in the order they are written and remembers where each starts.
class ObjectFile {
public:
    // The second line is a PDF comment of bytes above 127, by which transfer programs take the
    // file as binary and leave its bytes, and so the offsets, alone.
    ObjectFile() { m_out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"; }
    // Numbers start at 1, as entry 0 of the table heads the list of free objects. Reserving apart
    // from writing lets an object refer to one written later.
    int reserve() { return ++m_count; }
    void object(int number, const QByteArray &body)
    {
        if (m_offsets.size() < size_t(number))
            m_offsets.resize(number, 0);
        // The offset has to be taken before the object is appended. Objects may come in any order;
        // the table has a slot for each number.
        m_offsets[number - 1] = m_out.size();
        m_out += QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    void stream(int number, const QByteArray &dictionary, const QByteArray &data, bool compress = true)
    {
        // /Length has to count the bytes as stored, after packing, because readers find the end of
        // the data by it.
        const QByteArray bytes = compress ? flate(data) : data;
        object(number, "<< " + dictionary + (compress ? " /Filter /FlateDecode" : "") + " /Length "
                           + QByteArray::number(bytes.size()) + " >>\nstream\n" + bytes + "\nendstream");
    }
    // Each entry must take exactly 20 bytes, line end included, because readers reach entry n by
    // multiplying. Offset 1234 is written as 0000001234. To be called once, after the last object.
    QByteArray finish(int root)
    {
        const qsizetype xref = m_out.size();
        m_out += "xref\n0 " + QByteArray::number(m_count + 1) + "\n0000000000 65535 f \n";
        m_offsets.resize(m_count, 0);
        for (const qsizetype offset : m_offsets)
            m_out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        m_out += "trailer\n<< /Size " + QByteArray::number(m_count + 1) + " /Root " + QByteArray::number(root)
            + " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        return m_out;
    }

private:
    QByteArray m_out;
    int m_count = 0;
    std::vector<qsizetype> m_offsets;
};

// Joins values for a PDF array: 595.5 and 842 give "595.5 842". Only the last space goes.
QByteArray numbers(std::initializer_list<double> values)
{
    QByteArray out;
    for (const double v : values)
        AppendPdfNumber(out, v);
    return out.trimmed();
}

// The font's five objects: the composite font, its glyph font, descriptor, file and character map.
QByteArray writeFont(ObjectFile &file, const PdfFontSubset &subset)
{
    // All five numbers are taken first, as the font object names its glyph font and character map
    // before those are written.
    const int font = file.reserve(), glyphs = file.reserve(), descriptor = file.reserve(), program = file.reserve(),
              unicode = file.reserve();
    const QByteArray name = subset.baseFontName();
    QRectF box;
    // trueType() is handed the box, so it has to run before the descriptor writes the box out.
    const QByteArray trueType = subset.trueType(&box);
    file.object(font, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts ["
                          + QByteArray::number(glyphs) + " 0 R] /ToUnicode " + QByteArray::number(unicode) + " 0 R >>");
    // One list of widths from glyph 1 on: widths 500 and 600 give [1 [500 600 ]]. Glyph 0 is not
    // listed and takes the /DW of 0.
    QByteArray widths = "[1 [";
    for (int g = 1; g <= subset.glyphCount(); ++g)
        AppendPdfNumber(widths, subset.width(quint16(g)));
    widths += "]]";
    file.object(glyphs, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name
                            + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor "
                            + QByteArray::number(descriptor) + " 0 R /CIDToGIDMap /Identity /DW 0 /W " + widths + " >>");
    file.object(descriptor, "<< /Type /FontDescriptor /FontName /" + name + " /Flags " + QByteArray::number(subset.italic() ? 96 : 32)
                                + " /FontBBox [" + numbers({box.left(), box.top(), box.right(), box.bottom()}) + "] /ItalicAngle "
                                + (subset.italic() ? "-12" : "0") + " /Ascent " + numbers({subset.ascent()}) + " /Descent "
                                + numbers({subset.descent()}) + " /CapHeight " + numbers({subset.capHeight()})
                                + " /StemV 80 /FontFile2 " + QByteArray::number(program) + " 0 R >>");
    // The glyph outlines are stored as they are: they pack by about a quarter only, and packing
    // them took as long as packing the pages.
    file.stream(program, "/Length1 " + QByteArray::number(trueType.size()), trueType, false);
    // The character map takes no part in drawing; it lets readers search and copy the text.
    file.stream(unicode, QByteArray(), subset.toUnicode());
    return QByteArray::number(font) + " 0 R";
}

// PDF keeps colour and opacity apart, so the pixels are split into an RGB image and, where needed,
// a grey one as its soft mask.
QByteArray writeImage(ObjectFile &file, const QImage &source, bool smooth)
{
    // Both formats have 32 bits a pixel, so a scan line can be read as QRgb. ARGB32 is not
    // premultiplied, which suits a soft mask: the reader applies the opacity itself.
    const QImage image = source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QByteArray rgb, alpha;
    rgb.reserve(image.width() * image.height() * 3);
    bool seeThrough = false;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            rgb.append(char(qRed(line[x])));
            rgb.append(char(qGreen(line[x])));
            rgb.append(char(qBlue(line[x])));
            alpha.append(char(qAlpha(line[x])));
            // One pixel below 255 calls for the mask; an image with an alpha channel that is
            // opaque throughout goes without.
            seeThrough = seeThrough || qAlpha(line[x]) != 255;
        }
    }
    const QByteArray size = "/Width " + QByteArray::number(image.width()) + " /Height " + QByteArray::number(image.height())
        + " /BitsPerComponent 8" + (smooth ? " /Interpolate true" : "");
    const int number = file.reserve();
    QByteArray mask;
    if (seeThrough) {
        const int maskNumber = file.reserve();
        file.stream(maskNumber, "/Type /XObject /Subtype /Image /ColorSpace /DeviceGray " + size, alpha);
        mask = " /SMask " + QByteArray::number(maskNumber) + " 0 R";
    }
    file.stream(number, "/Type /XObject /Subtype /Image /ColorSpace /DeviceRGB " + size + mask, rgb);
    return QByteArray::number(number) + " 0 R";
}

} // namespace

// m_pageLayout copies m_layout, so m_layout has to stay declared before it.
PdfWriter::PdfWriter(int dotsPerInch)
    : m_dpi(dotsPerInch), m_layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()), m_pageLayout(m_layout),
      m_engine(std::make_unique<PdfPaintEngine>(*this))
{
}

// Stands here because the unique_ptr members need the complete PdfPaintEngine and PdfFontSubset,
// which the header only declares.
PdfWriter::~PdfWriter() = default;

void PdfWriter::setPageLayout(const QPageLayout &layout)
{
    m_layout = layout;
    // During painting metric() must go on giving the size of the page being drawn, so the new
    // layout waits for newPage().
    if (!paintingActive())
        m_pageLayout = layout;
}

// The order matters: the finished page is stored with the size in m_pageLayout, so the layout
// changes after that and before the next page starts.
void PdfWriter::newPage()
{
    m_engine->finishPage();
    m_pageLayout = m_layout;
    m_engine->startPage();
}

bool PdfWriter::complete() const
{
    return m_engine->complete();
}

QPaintEngine *PdfWriter::paintEngine() const
{
    return m_engine.get();
}

// Sizes come from the whole paper, margins ignored, at 72 points an inch: a width of 595 points at
// 300 dpi gives 2479 dots and 210 mm.
int PdfWriter::metric(PaintDeviceMetric metric) const
{
    const QSizeF points = m_pageLayout.fullRectPoints().size();
    switch (metric) {
    case PdmWidth: return qRound(points.width() * m_dpi / 72.0);
    case PdmHeight: return qRound(points.height() * m_dpi / 72.0);
    case PdmWidthMM: return qRound(points.width() * 25.4 / 72.0);
    case PdmHeightMM: return qRound(points.height() * 25.4 / 72.0);
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return m_dpi;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
}

// The subset goes out as a plain pointer that this writer owns. It stays valid while m_faces
// grows, because the unique_ptr moves and the subset behind it does not.
QByteArray PdfWriter::fontName(const QRawFont &face, PdfFontSubset **subset)
{
    // A face is one font of the file at every size it is drawn in.
    const QString key = PdfFontSubset::FaceKey(face);
    for (Face &f : m_faces)
        if (f.key == key) {
            *subset = f.subset.get();
            return f.name;
        }
    m_faces.push_back({key, "F" + QByteArray::number(m_faces.size() + 1), std::make_unique<PdfFontSubset>(face)});
    *subset = m_faces.back().subset.get();
    return m_faces.back().name;
}

// Copies of a QImage that share their pixels have the same cacheKey(), so a logo repeated on many
// pages is stored once. /Interpolate belongs to the image object, so an image drawn both smooth
// and not is stored twice.
QByteArray PdfWriter::imageName(const QImage &image, bool smooth)
{
    for (const Image &i : m_images)
        if (i.key == image.cacheKey() && i.smooth == smooth)
            return i.name;
    m_images.push_back({image.cacheKey(), smooth, "Im" + QByteArray::number(m_images.size() + 1), image});
    return m_images.back().name;
}

// Names are positions counted from 1, and document() counts the same way, so entries must not be
// removed or reordered.
QByteArray PdfWriter::alphaName(int strokeAlpha, int fillAlpha)
{
    const std::pair<int, int> alpha(strokeAlpha, fillAlpha);
    for (size_t i = 0; i < m_alphas.size(); ++i)
        if (m_alphas[i] == alpha)
            return "GS" + QByteArray::number(qulonglong(i + 1));
    m_alphas.push_back(alpha);
    return "GS" + QByteArray::number(qulonglong(m_alphas.size()));
}

void PdfWriter::addPage(const QByteArray &content)
{
    m_pages.push_back({m_pageLayout.fullRectPoints().size(), content});
}

QByteArray PdfWriter::document() const
{
    ObjectFile file;
    // Pages name their parent and the shared resources before either is written, so these numbers
    // are taken up front.
    const int catalog = file.reserve(), pages = file.reserve(), resources = file.reserve();
    std::vector<int> pageNumbers;
    for (const Page &page : m_pages) {
        const int number = file.reserve(), content = file.reserve();
        pageNumbers.push_back(number);
        file.object(number, "<< /Type /Page /Parent " + QByteArray::number(pages) + " 0 R /MediaBox [0 0 "
                                + numbers({page.points.width(), page.points.height()}) + "] /Resources "
                                + QByteArray::number(resources) + " 0 R /Contents " + QByteArray::number(content) + " 0 R >>");
        file.stream(content, QByteArray(), page.content);
    }
    QByteArray kids;
    for (const int number : pageNumbers)
        kids += QByteArray::number(number) + " 0 R ";
    file.object(pages, "<< /Type /Pages /Kids [" + kids.trimmed() + "] /Count " + QByteArray::number(qulonglong(m_pages.size())) + " >>");
    QByteArray fonts, images, states;
    for (const Face &face : m_faces)
        fonts += '/' + face.name + ' ' + writeFont(file, *face.subset) + ' ';
    for (const Image &image : m_images)
        images += '/' + image.name + ' ' + writeImage(file, image.image, image.smooth) + ' ';
    // /CA is the opacity of strokes and /ca that of fills, from 0 to 1: 128 is written as 0.502.
    for (size_t i = 0; i < m_alphas.size(); ++i)
        states += "/GS" + QByteArray::number(qulonglong(i + 1)) + " << /Type /ExtGState /CA "
            + numbers({m_alphas[i].first / 255.0}) + " /ca " + numbers({m_alphas[i].second / 255.0}) + " >> ";
    file.object(resources, "<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font << " + fonts + ">> /XObject << " + images
                               + ">> /ExtGState << " + states + ">> >>");
    file.object(catalog, "<< /Type /Catalog /Pages " + QByteArray::number(pages) + " 0 R >>");
    return file.finish(catalog);
}

} // namespace Report
