/*
 * Translates between texts with control characters and their written notation, and turns received
 * bytes into text. CtrlStrToStr reads from left to right, choosing by the first character of each
 * piece, and raises an error at the first bad one. StrToCtrlStr writes quoted runs and control
 * letters, never number codes.
 */
#include "Devices/Packethelpers.h"

namespace {

// Accepts "$" at any place in a run; characterCode then rejects one that is not in front, as in
// "1$3".
bool isDigitOrDollar(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('$');
}

// The characters a control letter may name: the letters, and "@" for NUL (^@), which ends the
// frames of some indicators.
bool isControlLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || c == QLatin1Char('@');
}

// A run of digits with an optional leading "$" (hexadecimal), read as an integer the way the
// platform's integer conversion reads it.
int characterCode(const QString &run)
{
    bool ok = false;
    qlonglong value = 0;
    if (run.startsWith(QLatin1Char('$')))
        value = run.mid(1).toLongLong(&ok, 16);
    else
        value = run.toLongLong(&ok, 10);
    // Two different errors: 3000000000 is no valid integer, while 300 is one but lies outside the
    // character range.
    if (!ok || value > 0x7FFFFFFF)
        throw CtrlStrError(QStringLiteral("'%1' is not a valid integer value").arg(run));
    if (value < 0 || value > 255)
        throw CtrlStrError(QStringLiteral("Numeric constant in string is out of range"));
    return int(value); // #0 is NUL, a character like any other in a QString

}

} // namespace

QString CtrlStrToStr(const QString &notation)
{
    if (notation.size() < 2)
        return notation;
    QString result;
    result.reserve(notation.size());
    const qsizetype n = notation.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = notation.at(i);
        if (c == QLatin1Char('#')) {
            qsizetype end = i + 1;
            // The run takes all digits that follow: "#13#10" is two codes, but "#1310" is a single
            // one and out of range.
            while (end < n && isDigitOrDollar(notation.at(end)))
                ++end;
            if (end == i + 1)
                throw CtrlStrError(QStringLiteral("Numeric constant expected after #"));
            result.append(QChar(characterCode(notation.mid(i + 1, end - i - 1))));
            i = end;
        } else if (c == QLatin1Char('\'')) {
            // Nothing is interpreted between quotes, so '#13' gives three characters; an empty
            // pair adds none.
            const qsizetype close = notation.indexOf(QLatin1Char('\''), i + 1);
            if (close < 0)
                throw CtrlStrError(QStringLiteral("Mismatched ' in string"));
            result.append(QStringView(notation).mid(i + 1, close - i - 1));
            i = close + 1;
        } else if (c == QLatin1Char('^')) {
            if (i + 1 >= n || !isControlLetter(notation.at(i + 1)))
                throw CtrlStrError(QStringLiteral("Alpha character expected after ^"));
            // "M" is 77, and 77 - 64 = 13 (CR); "m" gives the same, and "@" gives 0.
            result.append(QChar(notation.at(i + 1).toUpper().unicode() - 64));
            i += 2;
        } else {
            result.append(c);
            ++i;
        }
    }
    return result;
}

QString StrToCtrlStr(const QString &text)
{
    bool plain = true;
    for (const QChar c : text) {
        if (c.unicode() < 32 || c.unicode() > 127 || c == QLatin1Char('#') || c == QLatin1Char('^')) {
            plain = false;
            break;
        }
    }
    if (plain)
        return text;

    QString result;
    bool quoted = false;
    for (const QChar c : text) {
        const ushort code = c.unicode();
        if (code <= 31) {
            // A "^" inside quotes would be read back as a plain character, so an open run is
            // closed first: STX 1 2 CR becomes ^B'12'^M.
            if (quoted) {
                result.append(QLatin1Char('\''));
                quoted = false;
            }
            result.append(QLatin1Char('^'));
            result.append(QChar(code + 64)); // NUL gives ^@
        } else if (code >= 32 && code <= 127) {
            if (!quoted) {
                result.append(QLatin1Char('\''));
                quoted = true;
            }
            result.append(c);
        }
    }
    // Without the closing quote CtrlStrToStr would raise an error on this result.
    if (quoted)
        result.append(QLatin1Char('\''));
    return result;
}

QString ComPortNoToStr(unsigned portNumber)
{
    return QStringLiteral("COM%1").arg(portNumber);
}

void Latin1IntoString(QByteArrayView bytes, QString &text)
{
    if (text.size() != bytes.size())
        text.resize(bytes.size());
    // data() detaches a shared string first, so copies held elsewhere keep their text.
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    // Widened through uchar, because a signed char of 0xE9 would become 0xFFE9 instead of 0x00E9.
    for (const char byte : bytes)
        *out++ = char16_t(uchar(byte));
}
