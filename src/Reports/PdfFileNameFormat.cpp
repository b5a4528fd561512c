#include "Reports/PdfFileNameFormat.h"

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

QString FileNamePart(const QString &path)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    QString name = path.mid(cut + 1);
    name.remove(QChar(0));
    return name;
}

} // namespace

std::optional<QString> FillNumberFormat(const QString &format, int32_t number)
{
    QString result;
    bool converted = false;
    for (qsizetype pos = 0; pos < format.size();) {
        const QChar c = format.at(pos++);
        if (c != QLatin1Char('%')) {
            result += c;
            continue;
        }
        if (pos < format.size() && format.at(pos) == QLatin1Char('%')) {
            result += QLatin1Char('%');
            ++pos;
            continue;
        }
        const std::optional<Conversion> conversion = ReadConversion(format, pos);
        if (!conversion || converted)
            return std::nullopt;
        result += Convert(*conversion, number);
        converted = true;
    }
    return result;
}

QString FormatPdfFileName(const QString &format, int32_t number)
{
    const QString name = FileNamePart(FillNumberFormat(format, number).value_or(QString()));
    // "." and ".." would name the folder itself or its parent.
    if (!name.trimmed().isEmpty() && name != QLatin1String(".") && name != QLatin1String(".."))
        return name;
    return *FillNumberFormat(FallbackPdfFileNameFormat, number);
}

QString WithPdfExtension(const QString &name)
{
    if (name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return name;
    return name + QStringLiteral(".pdf");
}
