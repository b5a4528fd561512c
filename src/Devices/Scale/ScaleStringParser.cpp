#include "Devices/Scale/ScaleStringParser.h"

#include <algorithm>
#include <utility>

namespace {

// The steps of a reading below are each called once or twice a frame, with the same few
// markers: made part of the reading itself (Q_ALWAYS_INLINE), they cost no calls and their
// repeated checks of the markers fold together, about a sixth of a reading.

// The markers are a character or a few, the frames a few dozen: a plain scan over the
// characters finds them sooner than the general search, whose set-up costs more than such a
// search.
constexpr qsizetype ShortMarker = 4;

// Whether the `count` characters at a and b are the same; markers are too short for memcmp's
// call to pay.
bool sameChars(const char16_t *a, const char16_t *b, qsizetype count)
{
    for (qsizetype j = 0; j < count; ++j)
        if (a[j] != b[j])
            return false;
    return true;
}

bool standsAt(QStringView text, qsizetype at, QStringView marker)
{
    if (at < 0 || at + marker.size() > text.size())
        return false;
    return sameChars(text.utf16() + at, marker.utf16(), marker.size());
}

Q_ALWAYS_INLINE qsizetype indexIn(QStringView text, QStringView marker, qsizetype from = 0)
{
    if (marker.size() > ShortMarker || marker.isEmpty())
        return text.indexOf(marker, from);
    // A text shorter than the marker (an empty one has no characters at all) holds none.
    if (text.size() < marker.size() || from > text.size() - marker.size())
        return -1;
    const char16_t *begin = text.utf16();
    const char16_t *const end = begin + (text.size() - marker.size() + 1);
    const char16_t *m = marker.utf16();
    const char16_t first = m[0];
    const qsizetype rest = marker.size() - 1;
    for (const char16_t *c = begin + std::max<qsizetype>(from, 0); c < end; ++c)
        if (*c == first && sameChars(c + 1, m + 1, rest))
            return c - begin;
    return -1;
}

qsizetype lastIndexIn(QStringView text, QStringView marker, qsizetype from)
{
    if (marker.size() > ShortMarker || marker.isEmpty())
        return text.lastIndexOf(marker, from);
    const QChar first = marker.front();
    for (qsizetype i = std::min(from, text.size() - marker.size()); i >= 0; --i)
        if (text[i] == first && standsAt(text, i, marker))
            return i;
    return -1;
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool holdsControlCharacter(const QString &marker)
{
    for (const QChar c : marker)
        if (c.unicode() < 32)
            return true;
    return false;
}

// Where the cut string begins, or -1. A control character never stands inside a frame's text,
// so a start marker made with one that comes again before the end marker means the earlier
// frame broke off: the packet is taken from the last one. A printable marker (a blank, a
// letter) may stand inside the frame itself, so there the first one starts it.
qsizetype cutStart(const QString &text, const QString &startString, qsizetype endAt)
{
    if (endAt < 1)
        return -1;
    if (startString.isEmpty())
        return 0;
    if (holdsControlCharacter(startString))
        return lastIndexIn(text, startString, endAt - 1);
    const qsizetype first = indexIn(text, startString);
    return first < endAt ? first : -1;
}

// Where the cut string begins and where the end marker stands (each -1 when not found). The
// common frame, a control character before and one after, is cut in one pass that notes the
// last start marker before the first end marker.
Q_ALWAYS_INLINE std::pair<qsizetype, qsizetype> cutBounds(const QString &text, const QString &startString, const QString &endString)
{
    if (startString.size() == 1 && endString.size() == 1 && startString.front().unicode() < 32) {
        const char16_t start = startString.front().unicode();
        const char16_t end = endString.front().unicode();
        const char16_t *const begin = QStringView(text).utf16();
        const char16_t *const stop = begin + text.size();
        const char16_t *last = nullptr;
        for (const char16_t *c = begin; c < stop; ++c) {
            if (*c == end)
                return {last ? last - begin : -1, c - begin};
            if (*c == start)
                last = c;
        }
        return {-1, -1};
    }
    const qsizetype q = indexIn(text, endString);
    return {q < 0 ? -1 : cutStart(text, startString, q), q};
}

// A status byte's bits (the indicator packs gross/net, sign, motion and units into one
// character): "@3&08" is set when any of the bits 08 (hexadecimal) of the third character of
// the cut string is set, "@3!01" when the bits 01 are all clear. The start marker's first
// character is the first.
struct BitMarker {
    qsizetype index = -1;
    int mask = 0;
    bool set = true;
};

// Whether the marker may be a bit marker at all; a plain marker (the common "G", "lb") is told
// apart at a glance rather than parsed at every frame.
inline bool mayBeBitMarker(const QString &marker)
{
    return marker.size() >= 4 && marker.front() == QLatin1Char('@');
}

BitMarker bitMarkerOf(const QString &marker)
{
    // "@", a position of 1 to 3 digits, "&" or "!", one or two hexadecimal digits.
    if (!mayBeBitMarker(marker))
        return {};
    qsizetype i = 1;
    int position = 0;
    while (i < marker.size() && i <= 3 && isDigit(marker.at(i)))
        position = position * 10 + (marker.at(i++).unicode() - '0');
    if (position < 1 || i >= marker.size() || (marker.at(i) != QLatin1Char('&') && marker.at(i) != QLatin1Char('!')))
        return {};
    const bool set = marker.at(i) == QLatin1Char('&');
    bool ok = false;
    const QStringView hex = QStringView(marker).mid(i + 1);
    const int mask = hex.size() <= 2 ? hex.toInt(&ok, 16) : 0;
    if (!ok || mask <= 0 || hex.startsWith(QLatin1Char('+')) || hex.startsWith(QLatin1Char('-')))
        return {};
    return {position - 1, mask, set};
}

Q_ALWAYS_INLINE bool found(const QString &marker, int position, QStringView cut)
{
    if (marker.isEmpty())
        return false;
    if (const BitMarker bits = mayBeBitMarker(marker) ? bitMarkerOf(marker) : BitMarker{}; bits.index >= 0) {
        if (bits.index >= cut.size())
            return false;
        const int value = cut.at(bits.index).unicode() & bits.mask;
        return bits.set ? value != 0 : value == 0;
    }
    if (position >= 1)
        return standsAt(cut, position - 1, marker);
    return indexIn(cut, marker) >= 0;
}

// Whether the units marker stands in the cut string, when the weight's search already found out.
enum class UnitsSeen { Unknown, Yes, No };

Q_ALWAYS_INLINE qint32 statusBits(const ScaleParseSettings &s, QStringView cut, UnitsSeen units)
{
    qint32 bits = 0;
    if (s.statusGross.isEmpty() || found(s.statusGross, s.grossPosition, cut))
        bits |= ScaleStatusGross;
    if (found(s.statusMotion, s.motionPosition, cut))
        bits |= ScaleStatusMotion;
    if (found(s.statusNegative, s.negativePosition, cut))
        bits |= ScaleStatusNegative;
    const bool unitsFound = units == UnitsSeen::Unknown ? found(s.statusUnits, s.unitsPosition, cut) : units == UnitsSeen::Yes;
    if (s.statusUnits.isEmpty() || unitsFound)
        bits |= ScaleStatusUnits;
    return bits;
}

// The whole number a run of digits and points stands for, or an empty view when it stands for
// none: "0100" and "100.000" give "0100" and "100" (leading zeros stay), "7.650" and "1.2.3"
// nothing; "." alone gives "0".
Q_ALWAYS_INLINE QStringView wholeNumber(QStringView run)
{
    static const QChar zero = QLatin1Char('0');
    const char16_t *const begin = run.utf16();
    const char16_t *const end = begin + run.size();
    const char16_t *const dot = std::find(begin, end, u'.');
    if (dot == end)
        return run;
    const qsizetype point = dot - begin;
    const QStringView fraction = run.mid(point + 1);
    for (const QChar c : fraction)
        if (c != QLatin1Char('0'))
            return {};
    const QStringView whole = run.left(point);
    return whole.isEmpty() ? QStringView(&zero, 1) : whole;
}

Q_ALWAYS_INLINE qsizetype lastDigitBefore(QStringView field, qsizetype end)
{
    // By index: a pointer walked back past the field's start (or from the null start of an empty
    // field) is undefined.
    for (qsizetype i = end - 1; i >= 0; --i)
        if (field[i] >= u'0' && field[i] <= u'9')
            return i;
    return -1;
}

// The last digit of the weight. Where the units follow the weight, the weight is the number
// before the first units marker that has one before it, so numbers after it (a tare, a scale
// number, a time) are not taken for the weight; otherwise it is the last number of the field.
// `seen` learns whether the units marker stands in the field, where the search found out.
Q_ALWAYS_INLINE qsizetype lastDigitOfWeight(QStringView field, const ScaleParseSettings &s, UnitsSeen &seen)
{
    const QString &units = s.statusUnits;
    if (!units.isEmpty() && (!mayBeBitMarker(units) || bitMarkerOf(units).index < 0)) {
        if (s.unitsPosition >= 1) {
            const bool stands = standsAt(field, s.unitsPosition - 1, units);
            seen = stands ? UnitsSeen::Yes : UnitsSeen::No;
            if (stands)
                if (const qsizetype k = lastDigitBefore(field, s.unitsPosition - 1); k >= 0)
                    return k;
        } else {
            qsizetype at = indexIn(field, units);
            seen = at >= 0 ? UnitsSeen::Yes : UnitsSeen::No;
            for (; at >= 0; at = indexIn(field, units, at + 1))
                if (const qsizetype k = lastDigitBefore(field, at); k >= 0)
                    return k;
        }
    }
    return lastDigitBefore(field, field.size());
}

// A reading with a status and no weight: the caller's weight text is emptied.
bool noWeight(QString &weightText)
{
    weightText.truncate(0);
    return true;
}

// Written into the caller's string, whose room a reading of every 50 ms reuses, in one resize.
void writeWeight(QString &weightText, bool negative, QStringView number)
{
    const qsizetype size = number.size() + (negative ? 1 : 0);
    // The same length as the reading before (the common case): no call to resize at all.
    if (weightText.size() != size)
        weightText.resize(size);
    char16_t *out = reinterpret_cast<char16_t *>(weightText.data());
    if (negative)
        *out++ = u'-';
    std::copy(number.utf16(), number.utf16() + number.size(), out);
}

} // namespace

bool ParseIndicatorString(const QString &text, const ScaleParseSettings &settings, QString &weightText, qint32 &status)
{
    if (settings.endString.isEmpty())
        return false;
    const auto [p, q] = cutBounds(text, settings.startString, settings.endString);
    if (q < 0 || p < 0)
        return false;

    // From the start marker to the first character of the end marker.
    const QStringView cut = QStringView(text).mid(p, q - p + 1);
    if (settings.markersRequired && !found(settings.statusGross, settings.grossPosition, cut)
        && !found(settings.statusUnits, settings.unitsPosition, cut))
        return false;

    const bool ranged = settings.startCondition >= 2 && settings.endCondition >= settings.startCondition;
    const QStringView field = ranged
        ? cut.mid(settings.startCondition - 1, settings.endCondition - settings.startCondition + 1)
        : cut;

    // In a position range the weight is all number; the units are looked for in the whole cut
    // string, which only the search without a range has gone through.
    static const ScaleParseSettings plainNumber;
    UnitsSeen unitsSeen = UnitsSeen::Unknown;
    UnitsSeen rangeUnits = UnitsSeen::Unknown;
    const qsizetype last = ranged ? lastDigitOfWeight(field, plainNumber, rangeUnits) : lastDigitOfWeight(field, settings, unitsSeen);
    if (last < 0) {
        weightText.truncate(0);
        status = 0;
        return true;
    }
    const qint32 bits = statusBits(settings, cut, unitsSeen);
    status = bits;

    qsizetype k = last - 1;
    while (k >= 0 && (isDigit(field.at(k)) || field.at(k) == QLatin1Char('.')))
        --k;
    // A number that reaches back to the first character is the weight only where that
    // character is not the start marker's: in a position range, or from the start of the packet.
    if (k < 0 && !ranged && !settings.startString.isEmpty())
        return noWeight(weightText);
    // The 340 of 12,340 is not the indicator's weight.
    if (k > 0 && field.at(k) == QLatin1Char(',') && isDigit(field.at(k - 1)))
        return noWeight(weightText);
    const QStringView number = wholeNumber(field.mid(k + 1, last - k));
    if (number.isEmpty())
        return noWeight(weightText);
    writeWeight(weightText, bits & ScaleStatusNegative, number);
    return true;
}
