// Feeds arbitrary name formats and numbers to the PDF file-name formatter. Every format must give
// a name inside the PDF folder that holds the number; every format the formatter accepts must print as printf would.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Reports/PdfFileNameFormat.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// printf of an accepted format, which holds one conversion at most, of the kind it names.
void comparePrintf(const QByteArray &format, int32_t number, const QString &filled)
{
    // The conversion's letter and length, found past every "%%".
    bool isLong = false, isUnsigned = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format.at(i) != '%')
            continue;
        if (i + 1 < format.size() && format.at(i + 1) == '%') {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < format.size() && !std::strchr("diu", format.at(end)))
            ++end;
        check(end < format.size());
        isUnsigned = format.at(end) == 'u';
        isLong = format.at(end - 1) == 'l';
        break;
    }
    static char expected[4096];
    if (isUnsigned && isLong)
        std::snprintf(expected, sizeof expected, format.constData(), static_cast<unsigned long>(static_cast<uint32_t>(number)));
    else if (isUnsigned)
        std::snprintf(expected, sizeof expected, format.constData(), static_cast<uint32_t>(number));
    else if (isLong)
        std::snprintf(expected, sizeof expected, format.constData(), static_cast<long>(number));
    else
        std::snprintf(expected, sizeof expected, format.constData(), number);
    check(filled == QString::fromLatin1(expected));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    int32_t number;
    std::memcpy(&number, data, sizeof number);
    const QByteArray bytes(reinterpret_cast<const char *>(data + 4), static_cast<qsizetype>(size - 4));
    const QString format = QString::fromUtf8(bytes);

    const QString name = FormatPdfFileName(format, number);
    check(!name.trimmed().isEmpty());
    check(!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0)));
    check(name != QLatin1String(".") && name != QLatin1String(".."));
    check(WithPdfExtension(name).endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive));
    // It fits a file name, and it holds the number whatever the format (every ticket its file).
    check(WithPdfExtension(name).toUtf8().size() <= 255);
    check(name.contains(QString::number(number < 0 ? -int64_t(number) : int64_t(number)))
          || name.contains(QString::number(static_cast<uint32_t>(number))));

    const std::optional<QString> filled = FillNumberFormat(format, number);
    // Printable ASCII can be checked against printf itself.
    bool plain = !bytes.isEmpty() && bytes.size() < 1000 && !bytes.contains('\0');
    for (const char c : bytes)
        plain = plain && c >= ' ' && c < 127;
    if (filled && plain)
        comparePrintf(bytes, number, *filled);
    return 0;
}
