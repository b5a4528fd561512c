// Feeds arbitrary bytes to the indicator string framer and parser and to the control-string
// notation. The first byte chooses the target; a broken invariant aborts.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "Devices/Packethelpers.h"
#include "Devices/Scale/ScaleStringParser.h"
#include "Platform/Ports/PacketFramer.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool isWholeNumberText(const QString &text)
{
    qsizetype i = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (i == text.size())
        return text.isEmpty();
    for (; i < text.size(); ++i) {
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return false;
    }
    return true;
}

void notation(const QByteArray &bytes)
{
    const QString text = QString::fromLatin1(bytes);
    try {
        CtrlStrToStr(text);
    } catch (const CtrlStrError &) {
    }
    // Printable text, NUL and control letters round-trip unless an apostrophe sits next to quoting.
    const QString encoded = StrToCtrlStr(text);
    bool roundTrips = !text.contains(QLatin1Char('\''));
    for (const QChar c : text)
        roundTrips = roundTrips && c.unicode() <= 127 && !(c.unicode() >= 27 && c.unicode() <= 31);
    if (roundTrips)
        check(CtrlStrToStr(encoded) == text);
}

// Settings from the first bytes: packet size, markers and sub-range; the rest is the stream.
void framing(const QByteArray &bytes)
{
    if (bytes.size() < 6)
        return;
    const int size = bytes.at(0) & 0x0F;
    ScaleParseSettings settings;
    // A start string of one or two bytes, or none (the start of the packet).
    if (!(bytes.at(0) & 0x10))
        settings.startString = QString::fromLatin1(bytes.mid(1, 1 + (bytes.at(5) & 1)));
    settings.endString = QString::fromLatin1(bytes.mid(2, 1));
    settings.startCondition = bytes.at(3) & 0x1F;
    settings.endCondition = bytes.at(4) & 0x3F;
    settings.statusGross = QStringLiteral("G");
    settings.statusNegative = QStringLiteral("-");
    settings.statusUnits = (bytes.at(5) & 2) ? QString() : QStringLiteral("kg");
    // A plain marker, or the bits of a status byte.
    settings.statusMotion = (bytes.at(5) & 0x40) ? QStringLiteral("@3&08") : QStringLiteral("M");
    settings.markersRequired = bytes.at(5) & 4;
    // Markers tied to a position, from the high bits.
    settings.grossPosition = (bytes.at(5) >> 3) & 0x07;
    settings.motionPosition = (bytes.at(0) >> 5) & 0x07;

    const ScaleStringParser parser(settings);
    Ports::PacketFramer framer;
    framer.configure(size, settings.endString.toLatin1(), true);
    const QByteArray stream = bytes.mid(6);
    qsizetype packetBytes = 0;
    framer.feed(stream, [&](const QByteArray &packet) {
        packetBytes += packet.size();
        if (size >= 1)
            check(packet.size() == size);
        QString weight = QStringLiteral("before");
        qint32 status = -1;
        if (parser.parse(QString::fromLatin1(packet), weight, status)) {
            check(isWholeNumberText(weight));
            check((status & ~(ScaleStatusMotion | ScaleStatusNegative | ScaleStatusGross | ScaleStatusUnits)) == 0);
        } else {
            check(weight == QLatin1String("before") && status == -1);
        }
    });
    check(packetBytes + framer.pending().size() == stream.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    if (data[0] & 1)
        notation(bytes);
    else
        framing(bytes);
    return 0;
}
