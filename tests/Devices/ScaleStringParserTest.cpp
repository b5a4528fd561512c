#include <QRandomGenerator>
#include <QStringList>
#include <gtest/gtest.h>

#include "Devices/Scale/IndicatorPresets.h"
#include "Devices/Packethelpers.h"
#include "Devices/Scale/ScaleStringParser.h"
#include "Platform/Ports/PacketFramer.h"

namespace {

ScaleParseSettings exampleSettings()
{
    ScaleParseSettings settings;
    settings.startString = QStringLiteral("\x02");
    settings.endString = QStringLiteral("\r");
    settings.statusGross = QStringLiteral("G");
    settings.statusMotion = QStringLiteral("M");
    settings.statusUnits = QStringLiteral("lb");
    return settings;
}

struct Reading {
    const char *text;
    bool found;
    const char *weight;
    qint32 status;
};

constexpr qint32 previous = 0x7F;

// Parses each case with the settings, from a weight of "unchanged" and a status of 0x7F.
void expectReadings(const ScaleParseSettings &settings, std::initializer_list<Reading> cases, const char *family)
{
    for (const Reading &c : cases) {
        const QString text = QString::fromLatin1(c.text, qsizetype(strlen(c.text)));
        QString weight = QStringLiteral("unchanged");
        qint32 status = previous;
        EXPECT_EQ(ScaleStringParser(settings).parse(text, weight, status), c.found) << family << ": " << c.text;
        EXPECT_EQ(weight, QString::fromLatin1(c.weight)) << family << ": " << c.text;
        EXPECT_EQ(status, c.status) << family << ": " << c.text;
    }
}

TEST(IndicatorStrings, WeightAndStatusOfAString)
{
    expectReadings(exampleSettings(),
                   {
                       {"\n\x02  12340lbGM\r", true, "12340", 0x61},
                       {"\x02 00123lbG\r", true, "00123", 0x60},
                       {"\x02 -120lbG\r", true, "120", 0x60}, // no negative marker: the sign is not the weight's
                       {"\x02 9  123 lbG\r", true, "123", 0x60}, // a space ends the run
                       {"no start\r", false, "unchanged", previous},
                       {"\r\x02 12\n", false, "unchanged", previous}, // the end marker comes before the start marker
                       {"", false, "unchanged", previous},
                       {"\x02 lbGM\r", true, "", 0},
                       {"\x02 77lbM\x02 12340lbG\r", true, "12340", 0x60}, // a broken frame before: the last start counts
                       {"\x02 12340lbG\r\x02 55lbM\r", true, "12340", 0x60}, // the first end closes the frame
                       {"\x02\r 12340lbG", true, "", 0},                   // an empty frame
                       {"\x02", false, "unchanged", previous},
                   },
                   "example");
}

TEST(IndicatorStrings, NegativeMarkerSignsTheWeight)
{
    ScaleParseSettings settings = exampleSettings();
    settings.statusNegative = QStringLiteral("-");
    QString weight;
    qint32 status = 0;
    ASSERT_TRUE(ScaleStringParser(settings).parse(QStringLiteral("\x02 -120lbG\r"), weight, status));
    EXPECT_EQ(weight, QStringLiteral("-120"));
    EXPECT_EQ(status, ScaleStatusNegative | ScaleStatusGross | ScaleStatusUnits);
}

// An indicator that sends the sign of a weight below zero before the start character: the sign
// counts where it alone stands between the frames, not where a broken frame left it.
TEST(IndicatorStrings, ASignSentBeforeTheStartSignsTheWeight)
{
    ScaleParseSettings settings = exampleSettings();
    settings.statusNegative = QStringLiteral("-");
    expectReadings(settings,
                   {
                       {"-\x02  120lbG\r", true, "-120", 0x70},
                       {"\n- \x02  120lbG\r", true, "-120", 0x70}, // the LF of the frame before, a blank after the sign
                       {"\x02  120lbG\r", true, "120", 0x60},
                       {"\n\x02  120lbG\r", true, "120", 0x60},
                       {"\x02 -\x02  12340lbG\r", true, "12340", 0x60}, // the remains of a broken frame
                       {"7-\x02  12340lbG\r", true, "12340", 0x60},
                   },
                   "sign before the start");
    // A sign marker that stands at a position belongs to the frame.
    settings.negativePosition = 2;
    expectReadings(settings, {{"-\x02  120lbG\r", true, "120", 0x60}, {"\x02- 120lbG\r", true, "-120", 0x70}}, "sign at a position");
}

// Indicators that always send decimals: a whole value is a reading, a fraction is none but
// its status still counts.
TEST(IndicatorStrings, DecimalsOfAWholeValueAreAReading)
{
    expectReadings(exampleSettings(),
                   {
                       {"\x02   0.000lbG\r", true, "0", 0x60},
                       {"\x02 100.000lbG\r", true, "100", 0x60},
                       {"\x02 0100.0lbG\r", true, "0100", 0x60},
                       {"\x02    .000lbGM\r", true, "0", 0x61},
                       {"\x02   7.650lbGM\r", true, "", 0x61},
                       {"\x02 1.2.0lbG\r", true, "", 0x60},
                       {"\x02 12,340lbG\r", true, "", 0x60},
                   },
                   "decimals");
}

// A packet framed out of a line that carried the remains of a broken frame (a start marker, a
// sign, digits, status letters, no end) before the good one: the good frame reads exactly.
TEST(IndicatorStrings, NoiseBeforeAFrameLeavesItsReadingAlone)
{
    ScaleParseSettings settings = exampleSettings();
    settings.statusNegative = QStringLiteral("-");
    const char pool[] = {'\x02', '-', '1', '7', '8', 'G', 'M', 'l', 'b', ' ', '.', '\r', '\n'};
    const std::pair<QByteArray, Reading> frames[] = {
        {QByteArray("\x02  12340lbG\r"), {"", true, "12340", 0x60}},
        {QByteArray("\x02 -  8120lbGM\r"), {"", true, "-8120", 0x71}},
    };
    for (quint32 seed = 1; seed <= 50; ++seed) {
        QRandomGenerator random(seed);
        for (const auto &[frame, expected] : frames) {
            QByteArray noise;
            const int length = random.bounded(60);
            for (int i = 0; i < length; ++i)
                noise += random.bounded(2) ? char(random.bounded(256)) : pool[random.bounded(int(sizeof pool))];
            Ports::PacketFramer framer;
            framer.configure(0, QByteArray("\r"), true);
            QByteArray lastPacket;
            framer.feed(noise + frame, [&](const QByteArray &packet) { lastPacket = packet; });
            QString weight;
            qint32 status = 0;
            ASSERT_TRUE(lastPacket.endsWith(frame)) << "seed " << seed;
            EXPECT_TRUE(ScaleStringParser(settings).parse(QString::fromLatin1(lastPacket), weight, status)) << "seed " << seed;
            EXPECT_EQ(weight, QString::fromLatin1(expected.weight)) << "seed " << seed << " " << lastPacket.toHex().constData();
            EXPECT_EQ(status, expected.status) << "seed " << seed << " " << lastPacket.toHex().constData();
        }
    }
}

// With a gross or units condition the frames of the scale carry one of them: a start marker,
// a digit and an end marker out of line noise are no reading.
TEST(IndicatorStrings, NoiseWithoutTheFramesMarkersIsNoReading)
{
    ScaleParseSettings settings = exampleSettings();
    settings.statusNegative = QStringLiteral("-");
    settings.markersRequired = true;
    expectReadings(settings,
                   {
                       {"\x02" "2\r", false, "unchanged", previous},
                       {"\x7f\x02\xe1" "6\r", false, "unchanged", previous},
                       {"\x02-8 \r", false, "unchanged", previous},
                       {"\x02  12340lbG\r", true, "12340", 0x60},
                       {"\x02  12340lbN\r", true, "12340", 0x40}, // a net frame carries the units
                   },
                   "markers required");
    // Without the rows nothing is required: the same noise is a reading, as before.
    settings.markersRequired = false;
    expectReadings(settings, {{"\x02" "2\r", true, "2", 0}}, "no rows");
}

// Fixed character positions (start STX, end CR, the weight in characters 5 to 10, status bytes
// before it): the whole range is the number, and the status outside it still counts.
TEST(IndicatorStrings, PositionRangeIsTheNumberAndStatusIsReadAround)
{
    ScaleParseSettings settings = exampleSettings();
    settings.startCondition = 5;
    settings.endCondition = 10;
    settings.statusUnits.clear();
    expectReadings(settings,
                   {
                       {"\x02" "G  123456000000\r", true, "123456", 0x60},
                       {"\x02" "GM 100000000000\r", true, "100000", 0x61},
                       {"\x02" "N   12340000000\r", true, "12340", 0x40},
                       {"\x02" "G  000000000000\r", true, "000000", 0x60},
                       {"\x02" "GM  ----  000000\r", true, "", 0},
                   },
                   "positions 5 to 10");
    settings.startCondition = 1; // no range below 2
    expectReadings(settings, {{"\x02" "AB 12345678\r", true, "12345678", 0x40}}, "position 1");
}

// Frames that begin with the sign or the weight: the start of the packet keeps the sign.
TEST(IndicatorStrings, StartOfPacketKeepsTheLeadingSign)
{
    ScaleParseSettings settings;
    settings.endString = QStringLiteral("\n");
    settings.statusNegative = QStringLiteral("-");
    settings.statusUnits = QStringLiteral("kg");
    expectReadings(settings,
                   {
                       {"-12340 kg\r\n", true, "-12340", 0x70},
                       {"12340 kg\r\n", true, "12340", 0x60},
                       {"\r-   820 kg\r\n", true, "-820", 0x70},
                       {"- 12340 kg\r\n", true, "-12340", 0x70},
                       {"\n", false, "unchanged", previous},
                   },
                   "start of packet");
    // A blank start marker keeps the sign that stands before the first blank.
    settings.startString = QStringLiteral(" ");
    expectReadings(settings, {{"- 12340 kg\r\n", true, "-12340", 0x70}}, "blank start");
}

// A status code before the weight ("i80 16360     0"): the weight from its position range, the
// motion code matched where it stands.
TEST(IndicatorStrings, StatusCodeBeforeTheWeightIsMatchedAtItsPosition)
{
    ScaleParseSettings settings;
    settings.endString = QStringLiteral("\r");
    settings.statusMotion = QStringLiteral("80");
    settings.motionPosition = 2;
    // Without positions (or a units marker) nothing says which number is the weight.
    expectReadings(settings, {{"i80 16360     0\r", false, "unchanged", previous}}, "no range");
    settings.startCondition = 5;
    settings.endCondition = 9;
    expectReadings(settings,
                   {
                       {"i80 16360     0\r", true, "16360", 0x61},
                       {"i00 16360     0\r", true, "16360", 0x60},
                       {"i00 16380     0\r", true, "16380", 0x60}, // "80" in the weight is no motion
                   },
                   "positions 5 to 9");
}

// A NUL end marker, written either way, ends the packet and the cut string.
TEST(IndicatorStrings, NulEndMarkerFramesAndCuts)
{
    for (const char *notation : {"#0", "^@"}) {
        ScaleParseSettings settings = exampleSettings();
        settings.endString = CtrlStrToStr(QString::fromLatin1(notation));
        ASSERT_EQ(settings.endString, QString(QChar(0))) << notation;
        Ports::PacketFramer framer;
        framer.configure(0, settings.endString.toLatin1(), true);
        QStringList packets;
        static const char raw[] = "\x02  12340lbG\0\x02  12360lbGM";
        const QByteArray stream = QByteArray(raw, sizeof raw); // the terminating NUL ends the second frame
        framer.feed(stream, [&](const QByteArray &packet) { packets << QString::fromLatin1(packet); });
        ASSERT_EQ(packets.size(), 2) << notation;
        QString weight;
        qint32 status = 0;
        ASSERT_TRUE(ScaleStringParser(settings).parse(packets[1], weight, status)) << notation;
        EXPECT_EQ(weight, QStringLiteral("12360")) << notation;
        EXPECT_EQ(status, 0x61) << notation;
    }
}

// What a scale of an indicator type reads with once its preset is taken: the framing and the
// status markers of the preset, the units of a pound or a kilogram site.
ScaleParseSettings presetSettings(int typeId, bool pounds)
{
    const IndicatorPreset &preset = IndicatorPresetOf(typeId);
    ScaleParseSettings settings;
    settings.startString = CtrlStrToStr(QString::fromLatin1(preset.startString));
    settings.endString = CtrlStrToStr(QString::fromLatin1(preset.endString));
    settings.startCondition = preset.startCondition;
    settings.endCondition = preset.endCondition;
    auto marker = [](const char *text) { return text ? CtrlStrToStr(QString::fromLatin1(text)) : QString(); };
    settings.statusGross = marker(preset.gross);
    settings.statusMotion = marker(preset.motion);
    settings.statusNegative = marker(preset.negative);
    settings.statusUnits = marker(pounds ? preset.unitsPounds : preset.unitsKilograms);
    settings.markersRequired = !settings.statusGross.isEmpty() || !settings.statusUnits.isEmpty();
    return settings;
}

// A Toledo status byte: always bit 5, and the bits given.
char toledoByte(int bits)
{
    return char(0x20 | bits);
}

QByteArray toledo(int statusB, const char *weight, const char *tare = "000000")
{
    return QByteArray("\x02") + toledoByte(0x0A) + toledoByte(statusB) + toledoByte(0) + weight + tare + "\r";
}

// The continuous output of each indicator family, as its published description gives it, read
// with the family's preset. Status: 0x20 gross, 0x01 motion, 0x10 below zero, 0x40 units.
TEST(IndicatorStrings, EveryFamilyReadsWithItsPreset)
{
    struct Family {
        int type;
        bool pounds;
        const char *name;
        std::vector<std::pair<QByteArray, Reading>> frames;
    };
    const Family families[] = {
        {9, true, "Mettler-Toledo, status bytes beside the weight and the tare",
         {
             {toledo(0x00, "012340"), {"", true, "012340", 0x60}},
             {toledo(0x01, "008000", "004340"), {"", true, "008000", 0x40}}, // net
             {toledo(0x08, "012360"), {"", true, "012360", 0x61}},           // motion
             {toledo(0x09, "008020", "004340"), {"", true, "008020", 0x41}}, // net in motion
             {toledo(0x02, "000120"), {"", true, "-000120", 0x70}},          // below zero
             {toledo(0x0A, "000140"), {"", true, "-000140", 0x71}},
             {toledo(0x10, "012340"), {"", true, "012340", 0x20}},           // kilograms on a pound scale: no units bit
             {toledo(0x00, "012340") + "\x35", {"", true, "012340", 0x60}},  // a checksum after CR
             {QByteArray("\x02") + toledoByte(0x0A) + char(0x80 | 0x28) + toledoByte(0) + "012360000000\r", {"", true, "012360", 0x61}}, // the parity bit kept
         }},
        {9, false, "Mettler-Toledo in kilograms",
         {
             {toledo(0x10, "005600"), {"", true, "005600", 0x60}},
             {toledo(0x1B, "000060", "000500"), {"", true, "-000060", 0x51}},
         }},
        {3, true, "Cardinal, the status after the digits, g/n after the units",
         {
             {"\r+012340  lb g  \x03", {"", true, "012340", 0x60}},
             {"\r+012360m lb g  \x03", {"", true, "012360", 0x61}},
             {"\r-000120  lb g  \x03", {"", true, "-000120", 0x70}},
             {"\r+008000  lb n  \x03", {"", true, "008000", 0x40}},
         }},
        {3, false, "Cardinal in kilograms: the g of kg is no gross",
         {
             {"\r+005600  kg n  \x03", {"", true, "005600", 0x40}},
             {"\r+005600  kg g  \x03", {"", true, "005600", 0x60}},
         }},
        {8, true, "IQplus, polarity, seven digits, L/K, G/N, status",
         {
             {"\x02  12340LG \r\n", {"", true, "12340", 0x60}},
             {"\x02  12360LGM\r\n", {"", true, "12360", 0x61}},
             {"\x02-   120LG \r\n", {"", true, "-120", 0x70}},
             {"\x02   8000LN \r\n", {"", true, "8000", 0x40}},
             {"\x02  12340KG \r\n", {"", true, "12340", 0x20}}, // kilograms on a pound scale: no units bit
         }},
        {4, false, "Condec continuous in kilograms",
         {
             {"\x02   5600KG \r\n", {"", true, "5600", 0x60}},
             {"\x02-    60KNM\r\n", {"", true, "-60", 0x51}},
         }},
        {0, false, "AD-432x, a header and a signed weight, no start character",
         {
             {"ST,GS,+0012340kg\r\n", {"", true, "0012340", 0x60}},
             {"US,GS,+0012360kg\r\n", {"", true, "0012360", 0x61}},
             {"ST,NT,-0000120kg\r\n", {"", true, "-0000120", 0x50}},
             {"ST,GS,+0012.34kg\r\n", {"", true, "", 0x60}}, // a fraction is no whole reading
         }},
        {10, true, "Weigh-tronix, gross and net frames alike",
         {
             {" G  012340 lb\r\n", {"", true, "012340", 0x60}},
             {" N  008000 lb\r\n", {"", true, "008000", 0x40}},
             {" G -000120 lb\r\n", {"", true, "-000120", 0x70}},
         }},
    };
    for (const Family &family : families) {
        const ScaleParseSettings settings = presetSettings(family.type, family.pounds);
        for (const auto &[frame, expected] : family.frames) {
            QString weight = QStringLiteral("unchanged");
            qint32 status = previous;
            const QString text = QString::fromLatin1(frame);
            EXPECT_EQ(ScaleStringParser(settings).parse(text, weight, status), expected.found) << family.name << ": " << frame.toHex().constData();
            EXPECT_EQ(weight, QString::fromLatin1(expected.weight)) << family.name << ": " << frame.toHex().constData();
            EXPECT_EQ(status, expected.status) << family.name << ": " << frame.toHex().constData();
        }
    }
}

// Frames damaged on the line, beside the frames they came from: a damaged frame is no reading
// (told apart from noise, so that it is counted) and leaves the weight and status as they were;
// the frame whole gives the weight. A damaged digit never reads as the digits after it, nor as 0.
TEST(IndicatorStrings, ADamagedFrameIsNoReading)
{
    using Frame = ScaleStringParser::Frame;
    struct Case {
        const char *name;
        QByteArray frame;
        Frame read;
        const char *weight;
        qint32 status;
    };
    ScaleParseSettings settings = exampleSettings();
    settings.statusNegative = QStringLiteral("-");
    const Case cases[] = {
        {"whole", "\x02  41050lbG\r", Frame::Reading, "41050", 0x60},
        {"a letter for a digit", "\x02  41O50lbG\r", Frame::Damaged, "unchanged", previous},
        {"a byte above 127 among the digits", "\x02  41\xB0" "50lbG\r", Frame::Damaged, "unchanged", previous},
        {"letters between digits", "\x02  4AB50lbG\r", Frame::Damaged, "unchanged", previous},
        {"a punctuation mark between digits", "\x02  41?50lbG\r", Frame::Damaged, "unchanged", previous},
        {"the first digit damaged", "\x02  O1050lbG\r", Frame::Damaged, "unchanged", previous},
        {"the last digit damaged", "\x02  4105?lbG\r", Frame::Damaged, "unchanged", previous},
        {"the last digit a high byte", "\x02  4105\xB9lbG\r", Frame::Damaged, "unchanged", previous},
        {"damage that leaves 00", "\x02  41\xB0" "00lbG\r", Frame::Damaged, "unchanged", previous},
        {"a frame whose start was lost", "050lbG\r", Frame::None, "unchanged", previous},
        {"a frame without its end", "\x02  410", Frame::None, "unchanged", previous},
        {"motion", "\x02  41060lbGM\r", Frame::Reading, "41060", 0x61},
        {"below zero", "\x02 -  120lbG\r", Frame::Reading, "-120", 0x70},
        {"a blank display", "\x02  -----lbG\r", Frame::Reading, "", 0},
        {"zero", "\x02      0lbG\r", Frame::Reading, "0", 0x60},
    };
    const ScaleStringParser parser(settings);
    for (const Case &c : cases) {
        QString weight = QStringLiteral("unchanged");
        qint32 status = previous;
        EXPECT_EQ(parser.read(QString::fromLatin1(c.frame), weight, status), c.read) << c.name;
        EXPECT_EQ(weight, QString::fromLatin1(c.weight)) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
    }

    // Positions: the field is the whole number, there whole.
    settings.startCondition = 5;
    settings.endCondition = 10;
    settings.statusUnits.clear();
    const Case positioned[] = {
        {"whole", "\x02G   41050000000\r", Frame::Reading, "41050", 0x60},
        {"cut short", "\x02G   410\r", Frame::Damaged, "unchanged", previous},
        {"a letter in the field", "\x02G   41O50000000\r", Frame::Damaged, "unchanged", previous},
        {"digits split by a blank", "\x02G   41 50000000\r", Frame::Damaged, "unchanged", previous},
        {"a high byte in the field", "\x02G   4\xB1" "050000000\r", Frame::Damaged, "unchanged", previous},
    };
    const ScaleStringParser positions(settings);
    for (const Case &c : positioned) {
        QString weight = QStringLiteral("unchanged");
        qint32 status = previous;
        EXPECT_EQ(positions.read(QString::fromLatin1(c.frame), weight, status), c.read) << "positions: " << c.name;
        EXPECT_EQ(weight, QString::fromLatin1(c.weight)) << "positions: " << c.name;
        EXPECT_EQ(status, c.status) << "positions: " << c.name;
    }
}

// Settings that name neither a units marker nor the weight's positions cannot tell the weight
// from another number of the frame: such a frame is no reading (it read the last number, 0 for
// 16360); a frame of one number reads, and so does the same frame once positions are set.
TEST(IndicatorStrings, SeveralNumbersWithoutUnitsOrPositionsAreNoReading)
{
    using Frame = ScaleStringParser::Frame;
    ScaleParseSettings settings;
    settings.startString = QStringLiteral("i");
    settings.endString = QStringLiteral("\r");
    struct Case {
        const char *name;
        const char *start;
        QByteArray frame;
        Frame read;
        const char *weight;
    };
    const Case cases[] = {
        {"a scale number, the weight and a tare", "i", "i80 16360     0\r", Frame::Ambiguous, "unchanged"},
        {"the weight and a count", "i", "i 16360 12\r", Frame::Ambiguous, "unchanged"},
        {"one number", "i", "i   16360\r", Frame::Reading, "16360"},
        {"a start marker with a digit", "W1", "W1 16360\r", Frame::Reading, "16360"},
        {"two numbers after such a marker", "W1", "W1 3 16360\r", Frame::Ambiguous, "unchanged"},
        {"no start marker", "", "3 16360\r", Frame::Ambiguous, "unchanged"},
        // One number with a thousands separator: no weight (as with a units marker), not two.
        {"a thousands separator", "i", "i 12,340\r", Frame::Reading, ""},
    };
    for (const Case &c : cases) {
        settings.startString = QString::fromLatin1(c.start);
        QString weight = QStringLiteral("unchanged");
        qint32 status = previous;
        EXPECT_EQ(ScaleStringParser(settings).read(QString::fromLatin1(c.frame), weight, status), c.read) << c.name;
        EXPECT_EQ(weight, QString::fromLatin1(c.weight)) << c.name;
    }
    settings.startString = QStringLiteral("i");

    // A units marker in the frame says which number is the weight; one the frame does not carry
    // (the scale's unit, which the settings name where the site set up none) does not.
    settings.statusUnits = QStringLiteral("lb");
    QString weight;
    qint32 status = 0;
    EXPECT_EQ(ScaleStringParser(settings).read(QStringLiteral("i80 16360lb     0\r"), weight, status), Frame::Reading);
    EXPECT_EQ(weight, "16360");
    EXPECT_EQ(ScaleStringParser(settings).read(QStringLiteral("i80 16360     0\r"), weight, status), Frame::Ambiguous);
    EXPECT_EQ(weight, "16360");

    // So do the weight's positions (characters 4 to 9 of the cut string).
    settings.statusUnits.clear();
    settings.startCondition = 4;
    settings.endCondition = 9;
    weight.clear();
    EXPECT_EQ(ScaleStringParser(settings).read(QStringLiteral("i80 16360     0\r"), weight, status), Frame::Reading);
    EXPECT_EQ(weight, "16360");
}

// Fields without positions, where more numbers follow the weight: the weight is the number
// before the units, and a sign written after the value counts as the sign.
TEST(IndicatorStrings, TheWeightIsTheNumberBeforeTheUnits)
{
    ScaleParseSettings settings = exampleSettings();
    settings.statusNegative = QStringLiteral("-");
    expectReadings(settings,
                   {
                       {"\x02  12340lbG T  4000lb\r", true, "12340", 0x60},  // the tare follows
                       {"\x02 G  12340 lb #02 14:31\r", true, "12340", 0x60}, // scale number and time
                       {"\x02   1200- lbG\r", true, "-1200", 0x70},          // the sign after the value
                       {"\x02   1200lb-G 07\r", true, "-1200", 0x70},
                       {"\x02 lb  12340 G\r", true, "12340", 0x60},          // no number before the units: the last one
                   },
                   "units after the weight");
}

// The framer cuts the same packets however the bytes arrive: all at once, in two pieces split
// at any byte, or one byte at a time.
TEST(PacketFraming, PacketsDoNotDependOnHowTheBytesArrive)
{
    struct Case {
        const char *name;
        int size;
        const char *end;
        bool ignoreCase;
        QByteArray stream;
        QList<QByteArray> packets;
    };
    const QList<Case> cases = {
        {"two-byte end", 0, "\r\n", true, "\x02 120kg\r\n\x02 140kg\r\rx\n\r\npart", {"\x02 120kg\r\n", "\x02 140kg\r\rx\n\r\n"}},
        {"letters, either case", 0, "ETX", true, "12etx34ETx5eT", {"12etx", "34ETx"}},
        {"letters, one case", 0, "x", false, "1X2x3", {"1X2x"}},
        {"end repeated", 0, "aa", false, "aaaaab", {"aa", "aa"}},
        {"fixed size", 6, "", true, "abcdefghijklmn", {"abcdef", "ghijkl"}},
    };
    const auto cut = [](const Case &c, const QList<QByteArray> &pieces) {
        Ports::PacketFramer framer;
        framer.configure(c.size, QByteArray(c.end), c.ignoreCase);
        QList<QByteArray> packets;
        for (const QByteArray &piece : pieces)
            framer.feed(piece, [&](const QByteArray &packet) { packets << packet; });
        return std::pair{packets, framer.pending()};
    };
    for (const Case &c : cases) {
        const auto [whole, rest] = cut(c, {c.stream});
        EXPECT_EQ(whole, c.packets) << c.name;
        for (qsizetype at = 1; at < c.stream.size(); ++at)
            EXPECT_EQ(cut(c, {c.stream.left(at), c.stream.mid(at)}), std::pair(c.packets, rest)) << c.name << " split at " << at;
        QList<QByteArray> bytes;
        for (const char byte : c.stream)
            bytes << QByteArray(1, byte);
        EXPECT_EQ(cut(c, bytes), std::pair(c.packets, rest)) << c.name << " byte by byte";
    }
}

// A sink that answers false takes no further packet of the bytes it was given.
TEST(PacketFraming, ASinkThatStopsTakesNoMoreOfTheBytes)
{
    Ports::PacketFramer framer;
    framer.configure(0, "\r", true);
    QList<QByteArray> packets;
    framer.feed(QByteArrayLiteral("1\r2\r3\r"), [&](const QByteArray &packet) {
        packets << packet;
        return false;
    });
    EXPECT_EQ(packets, QList<QByteArray>{"1\r"});
    EXPECT_FALSE(framer.collecting());
}

} // namespace
