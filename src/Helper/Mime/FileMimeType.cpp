#include "Helper/Mime/FileMimeType.h"

#include <QStringView>
#include <algorithm>
#include <iterator>

namespace {

struct ExtensionType {
    const char16_t *extension;
    const char16_t *mimeType;
};

// Searched in this order; each extension occurs once.
constexpr ExtensionType MimeTypeTable[] = {
    {u".pdf", u"application/pdf"},
    {u".doc", u"application/msword"},
    {u".dot", u"application/msword"},
    {u".docx", u"application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {u".dotx", u"application/vnd.openxmlformats-officedocument.wordprocessingml.template"},
    {u".docm", u"application/vnd.ms-word.document.macroEnabled.12"},
    {u".dotm", u"application/vnd.ms-word.template.macroEnabled.12"},
    {u".rtf", u"application/rtf"},
    {u".xls", u"application/vnd.ms-excel"},
    {u".xlt", u"application/vnd.ms-excel"},
    {u".xla", u"application/vnd.ms-excel"},
    {u".xlsx", u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {u".xltx", u"application/vnd.openxmlformats-officedocument.spreadsheetml.template"},
    {u".xlsm", u"application/vnd.ms-excel.sheet.macroEnabled.12"},
    {u".xltm", u"application/vnd.ms-excel.template.macroEnabled.12"},
    {u".xlam", u"application/vnd.ms-excel.addin.macroEnabled.12"},
    {u".xlsb", u"application/vnd.ms-excel.sheet.binary.macroEnabled.12"},
    {u".csv", u"text/csv"},
    {u".ppt", u"application/vnd.ms-powerpoint"},
    {u".pot", u"application/vnd.ms-powerpoint"},
    {u".pps", u"application/vnd.ms-powerpoint"},
    {u".ppa", u"application/vnd.ms-powerpoint"},
    {u".pptx", u"application/vnd.openxmlformats-officedocument.presentationml.presentation"},
    {u".potx", u"application/vnd.openxmlformats-officedocument.presentationml.template"},
    {u".ppsx", u"application/vnd.openxmlformats-officedocument.presentationml.slideshow"},
    {u".pptm", u"application/vnd.ms-powerpoint.presentation.macroEnabled.12"},
    {u".potm", u"application/vnd.ms-powerpoint.template.macroEnabled.12"},
    {u".ppsm", u"application/vnd.ms-powerpoint.slideshow.macroEnabled.12"},
    {u".ppam", u"application/vnd.ms-powerpoint.addin.macroEnabled.12"},
    {u".odt", u"application/vnd.oasis.opendocument.text"},
    {u".ott", u"application/vnd.oasis.opendocument.text-template"},
    {u".odm", u"application/vnd.oasis.opendocument.text-master"},
    {u".oth", u"application/vnd.oasis.opendocument.text-web"},
    {u".ods", u"application/vnd.oasis.opendocument.spreadsheet"},
    {u".ots", u"application/vnd.oasis.opendocument.spreadsheet-template"},
    {u".odp", u"application/vnd.oasis.opendocument.presentation"},
    {u".otp", u"application/vnd.oasis.opendocument.presentation-template"},
    {u".odg", u"application/vnd.oasis.opendocument.graphics"},
    {u".otg", u"application/vnd.oasis.opendocument.graphics-template"},
    {u".odc", u"application/vnd.oasis.opendocument.chart"},
    {u".odf", u"application/vnd.oasis.opendocument.formula"},
    {u".odb", u"application/vnd.oasis.opendocument.database"},
    {u".odi", u"application/vnd.oasis.opendocument.image"},
    {u".sxw", u"application/vnd.sun.xml.writer"},
    {u".stw", u"application/vnd.sun.xml.writer.template"},
    {u".sxg", u"application/vnd.sun.xml.writer.global"},
    {u".sxc", u"application/vnd.sun.xml.calc"},
    {u".stc", u"application/vnd.sun.xml.calc.template"},
    {u".sxi", u"application/vnd.sun.xml.impress"},
    {u".sti", u"application/vnd.sun.xml.impress.template"},
    {u".sxd", u"application/vnd.sun.xml.draw"},
    {u".std", u"application/vnd.sun.xml.draw.template"},
    {u".sxm", u"application/vnd.sun.xml.math"},
    {u".apng", u"image/apng"},
    {u".avif", u"image/avif"},
    {u".bmp", u"image/bmp"},
    {u".dib", u"image/bmp"},
    {u".gif", u"image/gif"},
    {u".ico", u"image/vnd.microsoft.icon"},
    {u".jpg", u"image/jpeg"},
    {u".jpeg", u"image/jpeg"},
    {u".jpe", u"image/jpeg"},
    {u".jfif", u"image/jpeg"},
    {u".pjpeg", u"image/jpeg"},
    {u".pjp", u"image/jpeg"},
    {u".png", u"image/png"},
    {u".svg", u"image/svg+xml"},
    {u".svgz", u"image/svg+xml"},
    {u".tif", u"image/tiff"},
    {u".tiff", u"image/tiff"},
    {u".webp", u"image/webp"},
    {u".heic", u"image/heic"},
    {u".heif", u"image/heif"},
    {u".heics", u"image/heic-sequence"},
    {u".heifs", u"image/heif-sequence"},
    {u".jxl", u"image/jxl"},
    {u".jp2", u"image/jp2"},
    {u".j2k", u"image/jp2"},
    {u".jpx", u"image/jpx"},
    {u".jpm", u"image/jpm"},
    {u".jxr", u"image/jxr"},
    {u".wdp", u"image/vnd.ms-photo"},
    {u".hdp", u"image/vnd.ms-photo"},
    {u".emf", u"image/emf"},
    {u".wmf", u"image/wmf"},
    {u".cgm", u"image/cgm"},
    {u".dwg", u"image/vnd.dwg"},
    {u".dxf", u"image/vnd.dxf"},
    {u".tga", u"image/x-tga"},
    {u".pcx", u"image/vnd.zbrush.pcx"},
    {u".psd", u"image/vnd.adobe.photoshop"},
    {u".xcf", u"image/x-xcf"},
    {u".dds", u"image/vnd.ms-dds"},
    {u".exr", u"image/x-exr"},
    {u".hdr", u"image/vnd.radiance"},
    {u".ktx", u"image/ktx"},
    {u".ktx2", u"image/ktx2"},
    {u".djvu", u"image/vnd.djvu"},
    {u".djv", u"image/vnd.djvu"},
    {u".fits", u"image/fits"},
    {u".dcm", u"application/dicom"},
    {u".icns", u"image/x-icns"},
    {u".xbm", u"image/x-xbitmap"},
    {u".xpm", u"image/x-xpixmap"},
    {u".xwd", u"image/x-xwindowdump"},
    {u".ras", u"image/x-cmu-raster"},
    {u".rgb", u"image/x-rgb"},
    {u".sgi", u"image/sgi"},
    {u".pbm", u"image/x-portable-bitmap"},
    {u".pgm", u"image/x-portable-graymap"},
    {u".ppm", u"image/x-portable-pixmap"},
    {u".pnm", u"image/x-portable-anymap"},
    {u".pic", u"image/x-pict"},
    {u".pct", u"image/x-pict"},
    {u".wbmp", u"image/vnd.wap.wbmp"},
    // Camera raw formats: "image/x-" with the maker and the extension.
    {u".dng", u"image/x-adobe-dng"},
    {u".cr2", u"image/x-canon-cr2"},
    {u".cr3", u"image/x-canon-cr3"},
    {u".crw", u"image/x-canon-crw"},
    {u".nef", u"image/x-nikon-nef"},
    {u".nrw", u"image/x-nikon-nrw"},
    {u".arw", u"image/x-sony-arw"},
    {u".srf", u"image/x-sony-srf"},
    {u".sr2", u"image/x-sony-sr2"},
    {u".orf", u"image/x-olympus-orf"},
    {u".rw2", u"image/x-panasonic-rw2"},
    {u".raf", u"image/x-fuji-raf"},
    {u".pef", u"image/x-pentax-pef"},
    {u".srw", u"image/x-samsung-srw"},
    {u".x3f", u"image/x-sigma-x3f"},
    {u".erf", u"image/x-epson-erf"},
    {u".3fr", u"image/x-hasselblad-3fr"},
    {u".mrw", u"image/x-minolta-mrw"},
    {u".kdc", u"image/x-kodak-kdc"},
    {u".dcr", u"image/x-kodak-dcr"},
};

const QString OctetStream = QStringLiteral("application/octet-stream");

// From the last dot of the last path component to its end. Attachment rows shared with older
// computers hold Windows paths, so a backslash separates components as a slash does.
QStringView extensionOf(QStringView fileName)
{
    const qsizetype separator = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    const QStringView name = fileName.mid(separator + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QStringView() : name.mid(dot);
}

} // namespace

const QList<FileMimeType> &FileMimeTypeTable()
{
    static const QList<FileMimeType> table = [] {
        QList<FileMimeType> rows;
        rows.reserve(qsizetype(std::size(MimeTypeTable)));
        for (const ExtensionType &row : MimeTypeTable)
            rows.append({QString::fromUtf16(row.extension), QString::fromUtf16(row.mimeType)});
        return rows;
    }();
    return table;
}

QString GetMimeTypeFromFileName(const QString &fileName)
{
    const QStringView found = extensionOf(fileName);
    if (found.isEmpty())
        return OctetStream;
    // Not the locale's lower-casing: under a Turkish locale ".ICO" would become ".ıco".
    const QString extension = found.toString().toLower();
    for (const FileMimeType &row : FileMimeTypeTable())
        if (extension == row.extension)
            return row.mimeType;
    return OctetStream;
}
