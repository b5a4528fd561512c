#include "Devices/ScaleStringParser.h"

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool occurs(const QString &marker, QStringView cut)
{
    return !marker.isEmpty() && cut.contains(marker, Qt::CaseSensitive);
}

} // namespace

bool ParseIndicatorString(const QString &text, const ScaleParseSettings &settings, QString &weightText, qint32 &status)
{
    if (settings.startString.isEmpty())
        return false;
    const qsizetype p = text.indexOf(settings.startString);
    if (p < 0 || settings.endString.isEmpty())
        return false;
    // The end marker counts only where it follows the start of the start marker.
    const qsizetype q = text.indexOf(settings.endString);
    if (q <= p)
        return false;

    // From the start marker to the first character of the end marker.
    QStringView cut = QStringView(text).mid(p, q - p + 1);
    if (settings.startCondition >= 2 && settings.endCondition >= settings.startCondition)
        cut = cut.mid(settings.startCondition - 1, settings.endCondition - settings.startCondition + 1);

    weightText.clear();
    qsizetype last = cut.size() - 1;
    while (last >= 0 && !isDigit(cut.at(last)))
        --last;
    if (last < 0) {
        status = 0;
        return true;
    }

    qint32 bits = 0;
    if (settings.statusGross.isEmpty() || occurs(settings.statusGross, cut))
        bits |= ScaleStatusGross;
    if (occurs(settings.statusMotion, cut))
        bits |= ScaleStatusMotion;
    if (occurs(settings.statusNegative, cut))
        bits |= ScaleStatusNegative;
    if (settings.statusUnits.isEmpty() || occurs(settings.statusUnits, cut))
        bits |= ScaleStatusUnits;
    status = bits;

    qsizetype k = last - 1;
    while (k >= 0 && (isDigit(cut.at(k)) || cut.at(k) == QLatin1Char('.')))
        --k;
    if (k < 0)
        return true; // digits and points from the first character on: no weight text
    const QStringView number = cut.mid(k + 1, last - k);
    // 12.5 and the 340 of 12,340 are not whole readings of the indicator.
    const bool separatorBefore = cut.at(k) == QLatin1Char(',') && k > 0 && isDigit(cut.at(k - 1));
    if (number.contains(QLatin1Char('.')) || separatorBefore) {
        status = 0;
        return true;
    }
    weightText = (bits & ScaleStatusNegative) ? QLatin1Char('-') + number.toString() : number.toString();
    return true;
}
