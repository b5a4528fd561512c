#include "Reports/PdfFileNameFormat.h"

#include <algorithm>

namespace {

// A width beyond a file name's length only ever makes a name the folder refuses.
constexpr int MaxWidth = 255;

struct Conversion {
    bool leftAlign = false, plusSign = false, spaceSign = false, zeroPad = false;
    int width = 0;
    QChar kind;
};

// Reads the conversion that starts after a "%" at `pos`; moves `pos` behind it.
std::optional<Conversion> ReadConversion(const QString &format, qsizetype &pos)
{
    Conversion conversion;
    for (; pos < format.size(); ++pos) {
        const QChar c = format.at(pos);
        if (c == QLatin1Char('-'))
            conversion.leftAlign = true;
        else if (c == QLatin1Char('+'))
            conversion.plusSign = true;
        else if (c == QLatin1Char(' '))
            conversion.spaceSign = true;
        else if (c == QLatin1Char('0'))
            conversion.zeroPad = true;
        else if (c != QLatin1Char('#'))
            break;
    }
    for (; pos < format.size() && format.at(pos).isDigit() && format.at(pos).unicode() < 128; ++pos) {
        conversion.width = conversion.width * 10 + (format.at(pos).unicode() - '0');
        if (conversion.width > MaxWidth)
            return std::nullopt;
    }
    if (pos < format.size() && format.at(pos) == QLatin1Char('l'))
        ++pos;
    if (pos >= format.size())
        return std::nullopt;
    const QChar kind = format.at(pos++);
    if (kind != QLatin1Char('d') && kind != QLatin1Char('i') && kind != QLatin1Char('u'))
        return std::nullopt;
    conversion.kind = kind;
    return conversion;
}

QString Convert(const Conversion &conversion, int32_t number)
{
    QString digits;
    QString sign;
    if (conversion.kind == QLatin1Char('u')) {
        digits = QString::number(static_cast<uint32_t>(number));
    } else {
        digits = QString::number(static_cast<int64_t>(number) < 0 ? -static_cast<int64_t>(number)
                                                                  : static_cast<int64_t>(number));
        if (number < 0)
            sign = QStringLiteral("-");
        else if (conversion.plusSign)
            sign = QStringLiteral("+");
        else if (conversion.spaceSign)
            sign = QStringLiteral(" ");
    }
    const qsizetype padding = conversion.width - sign.size() - digits.size();
    if (padding <= 0)
        return sign + digits;
    if (conversion.leftAlign)
        return sign + digits + QString(padding, QLatin1Char(' '));
    if (conversion.zeroPad)
        return sign + QString(padding, QLatin1Char('0')) + digits;
    return QString(padding, QLatin1Char(' ')) + sign + digits;
}

// Where a filled format holds the number.
struct FilledFormat {
    QString before, number, after;
};

std::optional<FilledFormat> Fill(const QString &format, int32_t number)
{
    FilledFormat filled;
    bool converted = false;
    for (qsizetype pos = 0; pos < format.size();) {
        QString &literal = converted ? filled.after : filled.before;
        const QChar c = format.at(pos++);
        if (c != QLatin1Char('%')) {
            literal += c;
            continue;
        }
        if (pos < format.size() && format.at(pos) == QLatin1Char('%')) {
            literal += QLatin1Char('%');
            ++pos;
            continue;
        }
        const std::optional<Conversion> conversion = ReadConversion(format, pos);
        if (!conversion || converted)
            return std::nullopt;
        filled.number = Convert(*conversion, number);
        converted = true;
    }
    // Without a number every ticket would get the same file.
    if (!converted)
        return std::nullopt;
    return filled;
}

qsizetype Utf8Size(const QString &text)
{
    return text.toUtf8().size();
}

// The text cut at its end, by whole characters, to at most `bytes` bytes of UTF-8.
QString CutToBytes(const QString &text, qsizetype bytes)
{
    QString cut = text;
    while (!cut.isEmpty() && Utf8Size(cut) > bytes)
        cut.chop(cut.size() >= 2 && cut.at(cut.size() - 1).isLowSurrogate() ? 2 : 1);
    return cut;
}

// The name inside the PDF folder: only the part after the last separator stays, and a format
// whose number lies before a separator ("%d/x") lost it, so it is not used.
std::optional<QString> NameInFolder(FilledFormat filled)
{
    const auto isSeparator = [](QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); };
    if (std::any_of(filled.after.cbegin(), filled.after.cend(), isSeparator))
        return std::nullopt;
    const qsizetype cut = std::max(filled.before.lastIndexOf(QLatin1Char('/')), filled.before.lastIndexOf(QLatin1Char('\\')));
    filled.before = filled.before.mid(cut + 1);
    for (QString *part : {&filled.before, &filled.after})
        part->remove(QChar(0));
    // A long text is cut, never the number: first the text after it (its ".pdf" kept), then the
    // text before it.
    const qsizetype room = MaxPdfFileNameBytes - Utf8Size(filled.number);
    if (room < 0)
        return std::nullopt;
    if (Utf8Size(filled.before) + Utf8Size(filled.after) > room) {
        const QString extension = QStringLiteral(".pdf");
        const bool keepExtension = filled.after.endsWith(extension, Qt::CaseInsensitive);
        QString tail = keepExtension ? filled.after.right(extension.size()) : QString();
        QString rest = keepExtension ? filled.after.chopped(extension.size()) : filled.after;
        rest = CutToBytes(rest, std::max<qsizetype>(0, room - Utf8Size(filled.before) - Utf8Size(tail)));
        filled.after = rest + tail;
        filled.before = CutToBytes(filled.before, room - Utf8Size(filled.after));
    }
    return filled.before + filled.number + filled.after;
}

} // namespace

std::optional<QString> FillNumberFormat(const QString &format, int32_t number)
{
    const std::optional<FilledFormat> filled = Fill(format, number);
    if (!filled)
        return std::nullopt;
    return filled->before + filled->number + filled->after;
}

QString FormatPdfFileName(const QString &format, int32_t number)
{
    if (const std::optional<FilledFormat> filled = Fill(format, number))
        if (const std::optional<QString> name = NameInFolder(*filled))
            return *name;
    return *NameInFolder(*Fill(FallbackPdfFileNameFormat, number));
}

QString WithPdfExtension(const QString &name)
{
    if (name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return name;
    return name + QStringLiteral(".pdf");
}
