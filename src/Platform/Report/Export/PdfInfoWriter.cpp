/*
 * Appends a second revision to a finished PDF, whose own bytes stay as they are at the front. The
 * last trailer gives the object count, the catalog reference and the cross-reference offset; from
 * these come one new dictionary object, a one-entry cross-reference section and a trailer chained
 * to the old one. If one of the three is not found, the input comes back as it was.
 */
#include "Platform/Report/Export/PdfInfoWriter.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace Report {

namespace {

QByteArray pdfText(const QString &text)
{
    // UTF-16 with its byte order mark, written in hexadecimal: no escaping needed.
    QByteArray out = "<FEFF";
    // Each UTF-16 unit gives four digits, so "A" becomes 0041 and a surrogate pair takes eight.
    for (QChar c : text)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + '>';
}

QByteArray pdfDate(const QDateTime &time)
{
    const QDateTime local = time.toLocalTime();
    // Minutes east of UTC: 330 gives +05'30' and -210 gives -03'30', the sign being written apart
    // from the absolute values.
    const int offset = local.offsetFromUtc() / 60;
    QByteArray zone = "Z";
    if (offset != 0)
        zone = QStringLiteral("%1%2'%3'")
                   .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                   .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                   .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'))
                   .toLatin1();
    return "(D:" + local.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + zone + ")";
}

} // namespace

QByteArray WithPdfInfo(const QByteArray &pdf, const PdfInfo &info)
{
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    const qsizetype startxrefAt = pdf.lastIndexOf("startxref");
    // A startxref ahead of the trailer would give the slice below a negative length.
    if (trailerAt < 0 || startxrefAt < trailerAt)
        return pdf;
    const QString trailer = QString::fromLatin1(pdf.mid(trailerAt, startxrefAt - trailerAt));
    // Made once: compiling the three took as long as writing the file's pages.
    static const QRegularExpression sizeEntry(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression rootEntry(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)"));
    static const QRegularExpression startxref(QStringLiteral("startxref\\s+(\\d+)"));
    const auto size = sizeEntry.match(trailer);
    const auto root = rootEntry.match(trailer);
    const auto prev = startxref.match(QString::fromLatin1(pdf.mid(startxrefAt, 64)));
    if (!size.hasMatch() || !root.hasMatch() || !prev.hasMatch())
        return pdf;
    // Size is one more than the highest object number, so it is the first free one.
    const int number = size.captured(1).toInt();

    QByteArray dictionary = "<<";
    auto add = [&](const char *key, const QString &value) {
        if (!value.isEmpty())
            dictionary += " /" + QByteArray(key) + ' ' + pdfText(value);
    };
    add("Title", info.title);
    add("Author", info.author);
    add("Subject", info.subject);
    add("Keywords", info.keywords);
    add("Creator", info.creator);
    add("Producer", info.producer);
    dictionary += " /CreationDate " + pdfDate(info.creationTime.isValid() ? info.creationTime : QDateTime::currentDateTime());
    dictionary += " >>";

    QByteArray out = pdf;
    if (!out.endsWith('\n'))
        out += '\n';
    // Offsets count from the file's first byte, so this is taken after the newline is added.
    const qsizetype objectAt = out.size();
    out += QByteArray::number(number) + " 0 obj\n" + dictionary + "\nendobj\n";
    const qsizetype xrefAt = out.size();
    out += "xref\n" + QByteArray::number(number) + " 1\n";
    // An entry must be exactly 20 bytes, hence the space before the newline.
    out += QByteArray::number(objectAt).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(number + 1) + " /Root " + root.captured(1).toLatin1() + " /Info "
        + QByteArray::number(number) + " 0 R /Prev " + prev.captured(1).toLatin1() + " >>\n";
    out += "startxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return out;
}

} // namespace Report
