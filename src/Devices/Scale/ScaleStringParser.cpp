#include "Devices/Scale/ScaleStringParser.h"

#include <algorithm>
#include <utility>

namespace {

using Marker = ScaleStringParser::Marker;

// A string is read every 50 ms or faster, in a few dozen characters: the small steps of a reading
// are made part of it (Q_ALWAYS_INLINE), which saves their calls and folds their checks together.

// The markers are a character or a few, the frames a few dozen: a plain scan over the
// characters finds them sooner than the general search, whose set-up costs more than such a
// search.
constexpr qsizetype ShortMarker = 4;

// Whether the `count` characters at a and b are the same; markers are too short for memcmp's
// call to pay.
Q_ALWAYS_INLINE bool sameChars(const char16_t *a, const char16_t *b, qsizetype count)
{
    for (qsizetype j = 0; j < count; ++j)
        if (a[j] != b[j])
            return false;
    return true;
}

Q_ALWAYS_INLINE bool standsAt(QStringView text, qsizetype at, QStringView marker)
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

Q_ALWAYS_INLINE bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool hasDigit(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return isDigit(c.unicode()); });
}

bool holdsControlCharacter(const QString &marker)
{
    for (const QChar c : marker)
        if (c.unicode() < 32)
            return true;
    return false;
}

// A status byte's bits: "@", a position of 1 to 3 digits, "&" or "!", one or two hexadecimal
// digits; the start marker's first character is the first. Anything else is no bit marker
// (kind stays Absent).
Marker bitMarkerOf(const QString &marker)
{
    Marker bits;
    if (marker.size() < 4 || marker.front() != QLatin1Char('@'))
        return bits;
    qsizetype i = 1;
    int position = 0;
    while (i < marker.size() && i <= 3 && isDigit(marker.at(i).unicode()))
        position = position * 10 + (marker.at(i++).unicode() - '0');
    if (position < 1 || i >= marker.size() || (marker.at(i) != QLatin1Char('&') && marker.at(i) != QLatin1Char('!')))
        return bits;
    const bool set = marker.at(i) == QLatin1Char('&');
    bool ok = false;
    const QStringView hex = QStringView(marker).mid(i + 1);
    const int mask = hex.size() <= 2 ? hex.toInt(&ok, 16) : 0;
    if (!ok || mask <= 0 || hex.startsWith(QLatin1Char('+')) || hex.startsWith(QLatin1Char('-')))
        return bits;
    bits.kind = Marker::Kind::Bits;
    bits.at = position - 1;
    bits.mask = mask;
    bits.set = set;
    return bits;
}

Marker markerOf(const QString &text, int position)
{
    if (text.isEmpty())
        return {};
    if (Marker bits = bitMarkerOf(text); bits.kind == Marker::Kind::Bits)
        return bits;
    Marker marker;
    marker.text = text;
    if (position >= 1) {
        marker.kind = Marker::Kind::AtPosition;
        marker.at = position - 1;
    } else {
        marker.kind = Marker::Kind::Anywhere;
    }
    return marker;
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
    if (std::any_of(dot + 1, end, [](char16_t c) { return c != u'0'; }))
        return {};
    const QStringView whole = run.left(dot - begin);
    return whole.isEmpty() ? QStringView(&zero, 1) : whole;
}

Q_ALWAYS_INLINE qsizetype lastDigitBefore(QStringView field, qsizetype end)
{
    // By index: a pointer walked back past the field's start (or from the null start of an empty
    // field) is undefined.
    const char16_t *const c = field.utf16();
    for (qsizetype i = end - 1; i >= 0; --i)
        if (isDigit(c[i]))
            return i;
    return -1;
}

// A reading with a status and no weight: the caller's weight text is emptied.
ScaleStringParser::Frame noWeight(QString &weightText)
{
    weightText.truncate(0);
    return ScaleStringParser::Frame::Reading;
}

// Written into the caller's string, whose room a reading of every 50 ms reuses, in one resize.
Q_ALWAYS_INLINE void writeWeight(QString &weightText, bool negative, QStringView number)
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

ScaleStringParser::ScaleStringParser(const ScaleParseSettings &settings)
    : m_readable(!settings.endString.isEmpty()), m_start(settings.startString), m_end(settings.endString),
      m_ranged(settings.startCondition >= 2 && settings.endCondition >= settings.startCondition),
      m_rangeFrom(settings.startCondition - 1), m_rangeLength(settings.endCondition - settings.startCondition + 1),
      m_gross(markerOf(settings.statusGross, settings.grossPosition)),
      m_motion(markerOf(settings.statusMotion, settings.motionPosition)),
      m_negative(markerOf(settings.statusNegative, settings.negativePosition)),
      m_units(markerOf(settings.statusUnits, settings.unitsPosition)), m_markersRequired(settings.markersRequired)
{
    if (m_start.isEmpty())
        m_startKind = StartKind::StartOfPacket;
    else if (m_start.size() == 1 && m_end.size() == 1 && m_start.front().unicode() < 32)
        m_startKind = StartKind::OneControlCharacterEach;
    else
        m_startKind = holdsControlCharacter(m_start) ? StartKind::Control : StartKind::Printable;
    // The units are searched for where they stand, since the weight is the number before them.
    addRole(m_gross, 0x01);
    addRole(m_motion, 0x02);
    addRole(m_negative, 0x04);
    for (const Marker *marker : {&m_gross, &m_motion, &m_negative, &m_units})
        if (marker->kind != Marker::Kind::Bits)
            m_markerCharacters += marker->text;
}

// A marker of one plain character is seen by a look into the table as the frame is cut, however
// many such markers there are, instead of a search of its own over the cut string.
void ScaleStringParser::addRole(Marker &marker, quint8 role)
{
    if (marker.kind != Marker::Kind::Anywhere || marker.text.size() != 1 || marker.text.front().unicode() >= m_roles.size())
        return;
    marker.kind = Marker::Kind::OneCharacter;
    marker.role = role;
    m_roles[marker.text.front().unicode()] |= role;
    m_anyRoles = true;
}

quint8 ScaleStringParser::rolesIn(QStringView cut) const
{
    quint8 roles = 0;
    if (m_anyRoles)
        for (const QChar c : cut)
            roles |= c.unicode() < m_roles.size() ? m_roles[c.unicode()] : 0;
    return roles;
}

Q_ALWAYS_INLINE bool ScaleStringParser::found(const Marker &marker, QStringView cut, quint8 roles) const
{
    switch (marker.kind) {
    case Marker::Kind::Absent: return false;
    case Marker::Kind::OneCharacter: return roles & marker.role;
    case Marker::Kind::Bits: {
        if (marker.at >= cut.size())
            return false;
        const int value = cut.utf16()[marker.at] & marker.mask;
        return marker.set ? value != 0 : value == 0;
    }
    case Marker::Kind::AtPosition: return standsAt(cut, marker.at, marker.text);
    case Marker::Kind::Anywhere: return indexIn(cut, marker.text) >= 0;
    }
    return false;
}

// Where the cut string begins and where the end marker stands. A control character never stands
// inside a frame's text, so a start marker made with one that comes again before the end marker
// means the earlier frame broke off: the packet is taken from the last one. A printable marker
// (a blank, a letter) may stand inside the frame itself, so there the first one starts it. The
// common frame, a control character before and one after, is cut in one pass that notes the last
// start marker before the first end marker and the one-character markers after it.
Q_ALWAYS_INLINE ScaleStringParser::Cut ScaleStringParser::cutOf(QStringView text) const
{
    Cut cut;
    if (m_startKind == StartKind::OneControlCharacterEach) {
        const char16_t start = m_start.front().unicode();
        const char16_t end = m_end.front().unicode();
        const char16_t *const begin = text.utf16();
        const char16_t *const stop = begin + text.size();
        const char16_t *last = nullptr;
        quint8 roles = 0;
        for (const char16_t *c = begin; c < stop; ++c) {
            const quint8 role = *c < m_roles.size() ? m_roles[*c] : 0;
            if (*c == end) {
                if (last)
                    cut = {last - begin, c - begin, quint8(roles | role)};
                else
                    cut.end = c - begin;
                return cut;
            }
            if (*c == start) {
                last = c;
                roles = 0;
            }
            roles |= role;
        }
        return cut;
    }
    cut.end = indexIn(text, m_end);
    if (cut.end < 1)
        return cut;
    switch (m_startKind) {
    case StartKind::StartOfPacket: cut.from = 0; break;
    case StartKind::Control: cut.from = lastIndexIn(text, m_start, cut.end - 1); break;
    default: {
        const qsizetype first = indexIn(text, m_start);
        cut.from = first < cut.end ? first : -1;
    }
    }
    if (cut.from >= 0)
        cut.roles = rolesIn(text.mid(cut.from, cut.end - cut.from + 1));
    return cut;
}

// The last digit of the weight. Where the units follow the weight, the weight is the number
// before the first units marker that has one before it, so numbers after it (a tare, a scale
// number, a time) are not taken for the weight; otherwise it is the last number of the field.
// `unitsSeen` learns whether the units marker stands in the field, where the search found out.
Q_ALWAYS_INLINE qsizetype ScaleStringParser::lastDigitOfWeight(QStringView field, bool &unitsSeen, qsizetype &unitsAt) const
{
    unitsAt = -1;
    if (m_units.kind == Marker::Kind::AtPosition) {
        unitsSeen = standsAt(field, m_units.at, m_units.text);
        if (unitsSeen)
            if (const qsizetype k = lastDigitBefore(field, m_units.at); k >= 0) {
                unitsAt = m_units.at;
                return k;
            }
    } else if (m_units.kind == Marker::Kind::Anywhere) {
        qsizetype at = indexIn(field, m_units.text);
        unitsSeen = at >= 0;
        for (; at >= 0; at = indexIn(field, m_units.text, at + 1))
            if (const qsizetype k = lastDigitBefore(field, at); k >= 0) {
                unitsAt = at;
                return k;
            }
    }
    return lastDigitBefore(field, field.size());
}

bool ScaleStringParser::isMarkerCharacter(char16_t c) const
{
    return m_markerCharacters.contains(QChar(c));
}

// Whether the characters around the weight's digits (from `before`, the character in front of
// them, to the units marker at `unitsAt` or the one after the last digit) show a frame damaged
// on the line. Around a weight an indicator writes blanks, its sign, separators and its status
// letters; a letter glued in front of the digits that is no status letter, any character with
// a digit on both sides, a byte above 127, and between the weight and its units anything but
// blanks, signs and status letters are what a damaged digit leaves.
bool ScaleStringParser::damagedAround(QStringView field, qsizetype before, qsizetype last, qsizetype unitsAt) const
{
    const char16_t *const c = field.utf16();
    if (before >= 0) {
        const char16_t front = c[before];
        if (front >= 0x7F)
            return true;
        if (front != u' ' && front != u',' && before > 0 && isDigit(c[before - 1]))
            return true;
        if (QChar::isLetter(front) && !isMarkerCharacter(front))
            return true;
    }
    if (unitsAt > last) {
        for (qsizetype i = last + 1; i < unitsAt; ++i)
            if (c[i] != u' ' && c[i] != u'+' && c[i] != u'-' && !isMarkerCharacter(c[i]))
                return true;
    } else if (last + 1 < field.size() && c[last + 1] >= 0x7F) {
        return true;
    }
    return false;
}

// A position range is the weight field itself: it must be there whole, hold only blanks, a
// sign, separators and digits, and its digits must stand together.
bool ScaleStringParser::damagedRange(QStringView field) const
{
    if (field.size() < m_rangeLength)
        return true;
    bool digitsSeen = false;
    bool digitsEnded = false;
    for (const QChar ch : field) {
        const char16_t c = ch.unicode();
        if (isDigit(c) || c == u'.' || c == u',') {
            if (digitsEnded)
                return true;
            digitsSeen = true;
        } else if (c == u' ' || c == u'+' || c == u'-') {
            digitsEnded = digitsSeen;
        } else {
            return true;
        }
    }
    return false;
}

// `unitsSeen` is what the weight's search found out about a plain units marker over the same
// cut string; a units marker of bits is read here.
Q_ALWAYS_INLINE qint32 ScaleStringParser::statusBits(QStringView cut, quint8 roles, bool unitsSeen) const
{
    qint32 bits = 0;
    if (m_gross.kind == Marker::Kind::Absent || found(m_gross, cut, roles))
        bits |= ScaleStatusGross;
    if (found(m_motion, cut, roles))
        bits |= ScaleStatusMotion;
    if (found(m_negative, cut, roles))
        bits |= ScaleStatusNegative;
    const bool units = m_units.kind == Marker::Kind::Bits ? found(m_units, cut, roles) : unitsSeen;
    if (m_units.kind == Marker::Kind::Absent || units)
        bits |= ScaleStatusUnits;
    return bits;
}

// Some indicators send the sign of a weight below zero before the start character; without it
// a -120 would read as 120. The sign counts only where it is all that stands between the end of
// the frame before (the packet's beginning, the rest of its CR LF) and this frame's start, so
// that the remains of a broken frame ("\x02 -") never sign the good frame after them. A sign
// marker at a position, or one of bits, belongs to the cut string and is not looked for here.
bool ScaleStringParser::signBeforeStart(QStringView text, qsizetype from) const
{
    if (m_startKind == StartKind::StartOfPacket || from <= 0 || m_negative.text != u"-")
        return false;
    if (m_negative.kind != Marker::Kind::OneCharacter && m_negative.kind != Marker::Kind::Anywhere)
        return false;
    qsizetype i = from - 1;
    while (i > 0 && text[i] == u' ')
        --i;
    if (text[i] != u'-')
        return false;
    while (--i >= 0)
        if (text[i] != u'\r' && text[i] != u'\n' && text[i] != u' ')
            return false;
    return true;
}

ScaleStringParser::Frame ScaleStringParser::read(QStringView text, QString &weightText, qint32 &status) const
{
    if (!m_readable)
        return Frame::None;
    const Cut bounds = cutOf(text);
    if (bounds.end < 0 || bounds.from < 0)
        return Frame::None;

    // From the start marker to the first character of the end marker.
    const QStringView cut = text.mid(bounds.from, bounds.end - bounds.from + 1);
    if (m_markersRequired && !found(m_gross, cut, bounds.roles) && !found(m_units, cut, bounds.roles))
        return Frame::None;

    // In a position range the weight is all number; the units are looked for in the whole cut
    // string, which only the search without a range has gone through.
    bool unitsSeen = false;
    qsizetype unitsAt = -1;
    qsizetype last = -1;
    QStringView field = cut;
    if (m_ranged) {
        field = cut.mid(m_rangeFrom, m_rangeLength);
        if (damagedRange(field))
            return Frame::Damaged;
        last = lastDigitBefore(field, field.size());
        unitsSeen = found(m_units, cut, bounds.roles);
    } else {
        last = lastDigitOfWeight(field, unitsSeen, unitsAt);
    }
    if (last < 0) {
        weightText.truncate(0);
        status = 0;
        return Frame::Reading;
    }

    const char16_t *const c = field.utf16();
    qsizetype k = last - 1;
    while (k >= 0 && (isDigit(c[k]) || c[k] == u'.'))
        --k;
    if (!m_ranged && damagedAround(field, k, last, unitsAt))
        return Frame::Damaged;
    // Without positions, and with no units marker in the frame (none set up, or the scale's
    // unit name the settings give by default and the frame does not carry), nothing tells the
    // weight from another number of the frame (a scale number, a tare, a count): taking the last
    // one read 0 for 16360. The start marker's own characters are no number of the frame, and
    // 12,340 is one number.
    const qsizetype marker = m_startKind == StartKind::StartOfPacket ? 0 : m_start.size();
    const bool separated = k > 0 && c[k] == u',' && isDigit(c[k - 1]);
    if (!m_ranged && unitsAt < 0 && m_units.kind != Marker::Kind::Bits && !separated && k > marker
        && hasDigit(field.sliced(marker, k - marker)))
        return Frame::Ambiguous;
    qint32 bits = statusBits(cut, bounds.roles, unitsSeen);
    if (signBeforeStart(text, bounds.from))
        bits |= ScaleStatusNegative;
    status = bits;
    // A number that reaches back to the first character is the weight only where that
    // character is not the start marker's: in a position range, or from the start of the packet.
    if (k < 0 && !m_ranged && m_startKind != StartKind::StartOfPacket)
        return noWeight(weightText);
    // The 340 of 12,340 is not the indicator's weight.
    if (k > 0 && c[k] == u',' && isDigit(c[k - 1]))
        return noWeight(weightText);
    const QStringView number = wholeNumber(field.mid(k + 1, last - k));
    if (number.isEmpty())
        return noWeight(weightText);
    writeWeight(weightText, bits & ScaleStatusNegative, number);
    return Frame::Reading;
}
