/*
 * Checks the wrapper around the OpenALPR C library with a fake library, which answers with a text
 * from the environment and writes the calls it gets to a log file. A test initializes the wrapper
 * with a configuration file, makes its calls and compares the log lines, so texts, regions and
 * pixels are checked as the library receives them. The environment, the library's file name and
 * the detection sizes belong to the whole process, so they are put back for the tests that follow.
 * Parsing the JSON answer and turning bitmaps into bytes are also tested directly, without an
 * instance.
 */
#include <QFile>
#include <QRegularExpression>
#include <QLocale>
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>

#include "Cameras/Data/openalpr.h"
#include "Platform/Sys/Program/VdError.h"

namespace {

// The first plate fills all fields and has two candidates; the second has an empty region, no
// coordinates and no candidates. Fractions such as 41.25 and 90.5 are exact in binary and would
// lose their end if a parser expected a decimal comma.
const char *const PlateAnswer = R"({"version":2,"data_type":"alpr_results","epoch_time":1,"processing_time_ms":41.25,
  "results":[{"plate":"AB123CD","confidence":90.5,"matches_template":1,"plate_index":0,"region":"gb","region_confidence":77,
    "processing_time_ms":20.75,"coordinates":[{"x":10,"y":20},{"x":110,"y":21},{"x":111,"y":50},{"x":11,"y":49}],
    "candidates":[{"plate":"AB123CD","confidence":90.5,"matches_template":1},{"plate":"A8123CD","confidence":81.25,"matches_template":0}]},
   {"plate":"XY9","confidence":60,"matches_template":0,"plate_index":1,"region":"","region_confidence":0,"processing_time_ms":5,
    "coordinates":[],"candidates":[]}]})";

// The fake library, told what to answer and writing what it was given to a log of the test's.
class OpenAlprTest : public testing::Test {
protected:
    // Nothing is loaded yet: the file name set here is used when a test calls Initialize. The
    // log's path has to be in the environment before the fake library runs.
    void SetUp() override
    {
        qputenv("FAKE_ALPR_LOG", dir.filePath(QStringLiteral("calls.log")).toLocal8Bit());
        reset(PlateAnswer);
        TOpenALPR::SetLibraryFileName(QStringLiteral(FAKE_OPENALPR));
        config = dir.filePath(QStringLiteral("openalpr.conf"));
        writeConfig("detection_strictness = 3\n");
    }
    void TearDown() override
    {
        // The file name is static, so without this the fake library would stay in use after the
        // test.
        TOpenALPR::SetLibraryFileName(QStringLiteral("libopenalpr.so.2"));
        for (const char *name : {"FAKE_ALPR_LOG", "FAKE_ALPR_RESPONSE", "FAKE_ALPR_NULL_INIT"})
            qunsetenv(name);
    }
    // Starts an empty log and sets the next answer; a test may call it again between two
    // instances. The variable for a null instance is removed rather than set to 0, so that its
    // mere presence can count.
    void reset(const char *answer, bool nullInit = false)
    {
        QFile::remove(dir.filePath(QStringLiteral("calls.log")));
        qputenv("FAKE_ALPR_RESPONSE", answer);
        if (nullInit)
            qputenv("FAKE_ALPR_NULL_INIT", "1");
        else
            qunsetenv("FAKE_ALPR_NULL_INIT");
    }
    // What the library was given, one call a line, without the answers handed back.
    QStringList calls() const { return allLines().filter(QRegularExpression(QStringLiteral("^(?!.*answer handed back)"))); }
    // The text also matches the lines about unknown answers, so those are counted here too: one
    // known and one unknown give 2 here and 1 below.
    int handedBack() const { return int(allLines().filter(QStringLiteral("answer handed back")).size()); }
    int unknownHandedBack() const { return int(allLines().filter(QStringLiteral("unknown answer handed back")).size()); }
    // No log file means that the library was not called, so it reads as an empty list and not as
    // an error.
    QStringList allLines() const
    {
        QFile file(dir.filePath(QStringLiteral("calls.log")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    void writeConfig(const QByteArray &text)
    {
        // Truncating matters where a test writes the file several times: a longer earlier text
        // would otherwise leave its end behind.
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    QString pictureFile()
    {
        // At 64 by 48 the picture differs from the configured detection sizes, so a logged region
        // shows which of the two it came from. Later calls write the same picture to the same
        // path.
        const QString file = dir.filePath(QStringLiteral("truck.jpg"));
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::white);
        picture.save(file, "JPEG");
        return file;
    }
    // The calls after the library was set up.
    QStringList callsAfterInit() const
    {
        // Drops the setup lines from the front only; an is_loaded that comes after another call
        // stays in the list.
        QStringList all = calls();
        while (!all.isEmpty() && (all.first().startsWith(QLatin1String("init ")) || all.first() == QLatin1String("is_loaded")))
            all.removeFirst();
        return all;
    }

    QTemporaryDir dir;
    QString config;
};

} // namespace

TEST_F(OpenAlprTest, AMissingOrIncompleteLibraryCannotBeLoaded)
{
    // The first file does not exist in the temporary folder; the second exists but is not a
    // complete library. Both must give the same error, with the file name as it was set.
    for (const QString &file : {dir.filePath(QStringLiteral("libopenalpr.so.2")), QStringLiteral(FAKE_OPENALPR_INCOMPLETE)}) {
        SCOPED_TRACE(file.toStdString());
        TOpenALPR::SetLibraryFileName(file);
        TOpenALPR alpr;
        try {
            alpr.Initialize(QStringLiteral("eu"), config, dir.path());
            // Reached only if nothing was thrown. The try block is used instead of EXPECT_THROW
            // because the message is checked as well.
            ADD_FAILURE() << "no error";
        } catch (const VdError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("Unable to load %1 library").arg(file));
        }
        EXPECT_FALSE(alpr.IsLoaded());
    }
    EXPECT_TRUE(calls().isEmpty()) << "the incomplete library was never asked for an instance";
}

TEST_F(OpenAlprTest, InitializePassesItsTextsOnceAndRefusesASecondTime)
{
    TOpenALPR alpr;
    // The umlauts in the path show that the texts arrive as UTF-8, which is how the log is read
    // back.
    EXPECT_TRUE(alpr.Initialize(QStringLiteral("eu"), config, QStringLiteral("/opt/runtime_dätä")));
    EXPECT_TRUE(alpr.IsLoaded());
    EXPECT_EQ(calls().value(0), QStringLiteral("init eu|%1|/opt/runtime_dätä").arg(config));
    try {
        alpr.Initialize(QStringLiteral("us"), config, dir.path());
        ADD_FAILURE() << "no error";
    } catch (const VdError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("TOpenALPR is already initialized"));
    }
    // The refused second call must leave the first instance usable: these settings still reach the
    // library, in the order they were made.
    alpr.SetTopN(5);
    alpr.SetDetectRegion(true);
    alpr.SetDefaultRegion(QStringLiteral("gb"));
    alpr.SetPrewarp(QStringLiteral("planar,1280"));
    alpr.SetCountry(QStringLiteral("us"));
    EXPECT_EQ(callsAfterInit(), QStringList({"set_topn 5", "set_detect_region 1", "set_default_region gb", "set_prewarp planar,1280",
                                             "set_country us"}));
}

TEST_F(OpenAlprTest, ANullInstanceGivesFalseAndEveryLaterCallDoesNothing)
{
    reset(PlateAnswer, true);
    TOpenALPR alpr;
    // A library that loads but gives no instance is told by false, not by an exception.
    EXPECT_FALSE(alpr.Initialize(QStringLiteral("eu"), config, dir.path()));
    EXPECT_FALSE(alpr.IsLoaded());
    alpr.SetTopN(5);
    alpr.SetMask(QImage(4, 4, QImage::Format_RGB32));
    // Recognizing still returns a result object, which has no plates, so callers can read it
    // without a null check.
    EXPECT_TRUE(alpr.RecognizeFile(pictureFile())->Plates().empty());
    const uchar pixels[12] = {};
    EXPECT_TRUE(alpr.RecognizeBuffer(pixels, 2, 2, 3)->Plates().empty());
    // The single line is the attempt to create the instance; none of the calls after it got
    // through.
    EXPECT_EQ(calls().size(), 1) << calls().join('|').toStdString();
}

// A picture file without a region of its own is searched within the configured maximum size. The
// cases build on each other: "wide" is no number, so the 1920 by 1080 of the case before stays.
// The last case has blanks around its values and no line end, and must still be read.
TEST_F(OpenAlprTest, TheConfigurationFileSetsTheDefaultRegionOfAFile)
{
    struct Case {
        QByteArray config;
        const char *region;
    };
    // The sizes are the program's for the rest of the run: the last case puts them back.
    for (const Case &c : {Case{"detection_strictness = 3\n", "0,0,1280,720"},
                          Case{"max_detection_input_width = 1920\nmax_detection_input_height = 1080\n", "0,0,1920,1080"},
                          Case{"max_detection_input_width = wide\n", "0,0,1920,1080"},
                          Case{"  max_detection_input_width=1280 \nmax_detection_input_height = 720", "0,0,1280,720"}}) {
        SCOPED_TRACE(c.config.toStdString());
        writeConfig(c.config);
        // Clears the log as well, so that one recognize line is found for each case.
        reset(PlateAnswer);
        TOpenALPR alpr;
        ASSERT_TRUE(alpr.Initialize(QStringLiteral("eu"), config, dir.path()));
        alpr.RecognizeFile(pictureFile());
        const QStringList recognized = callsAfterInit().filter(QStringLiteral("recognize_encodedimage"));
        ASSERT_EQ(recognized.size(), 1);
        const QString file = pictureFile();
        // The line holds the byte count, the region and the first four bytes. The count equals the
        // file's size and ffd8ffe0 opens a JPEG, so the file goes to the library still encoded.
        EXPECT_EQ(recognized.first(), QStringLiteral("recognize_encodedimage %1 %2 ffd8ffe0").arg(QFile(file).size()).arg(QLatin1String(c.region)));
    }
    EXPECT_EQ(TOpenALPR::MaxDetectionInputWidth(), 1280);
    EXPECT_EQ(TOpenALPR::MaxDetectionInputHeight(), 720);
    reset(PlateAnswer);
    TOpenALPR alpr;
    ASSERT_TRUE(alpr.Initialize(QStringLiteral("eu"), config, dir.path()));
    const TAlprCRegionOfInterest given(5, 6, 70, 80);
    // Without a region a bitmap is searched over its own 64 by 48 and not over the configured
    // size; a given region is passed on unchanged.
    alpr.RecognizeBitmap(QImage(64, 48, QImage::Format_RGB32), nullptr);
    alpr.RecognizeBitmap(QImage(64, 48, QImage::Format_RGB32), &given);
    const QStringList bitmaps = callsAfterInit().filter(QStringLiteral("recognize_encodedimage"));
    ASSERT_EQ(bitmaps.size(), 2);
    EXPECT_TRUE(bitmaps.at(0).contains(QLatin1String(" 0,0,64,48 ffd8"))) << "a bitmap's own size, sent as JPEG";
    EXPECT_TRUE(bitmaps.at(1).contains(QLatin1String(" 5,6,70,80 ")));
    EXPECT_THROW(alpr.RecognizeFile(dir.filePath(QStringLiteral("missing.jpg"))), VdError);
}

TEST_F(OpenAlprTest, RawPixelsGoAsGivenAndANullBufferCallsNothing)
{
    TOpenALPR alpr;
    ASSERT_TRUE(alpr.Initialize(QStringLiteral("eu"), config, dir.path()));
    EXPECT_TRUE(alpr.RecognizeBuffer(nullptr, 2, 1, 3)->Plates().empty());
    EXPECT_TRUE(callsAfterInit().filter(QStringLiteral("recognize")).isEmpty());
    // Two pixels in one row at three bytes each make the six bytes. The region defaults to the
    // whole image, 0,0,2,1.
    const uchar pixels[6] = {1, 2, 3, 4, 5, 6};
    const std::unique_ptr<TOpenALPRResult> result = alpr.RecognizeBuffer(pixels, 2, 1, 3);
    EXPECT_EQ(callsAfterInit().filter(QStringLiteral("recognize")), QStringList{"recognize_rawimage 3 2x1 0,0,2,1 010203040506"});
    EXPECT_EQ(result->Plates().size(), 2u);
}

TEST_F(OpenAlprTest, TheAnswerBecomesPlatesWithCandidatesUnderAnyLocale)
{
    const QLocale saved;
    // German numbers use a decimal comma. Qt's default locale and the C library's are both
    // switched, since a conversion could depend on either.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Copied into a string because the next setlocale call may overwrite the text this pointer
    // refers to.
    const std::string numeric = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    TOpenALPRResult result;
    result.ParseJSON(QString::fromUtf8(PlateAnswer));
    // Both locales are put back before the first check, so an ASSERT that ends the test cannot
    // leave them switched.
    std::setlocale(LC_NUMERIC, numeric.c_str());
    QLocale::setDefault(saved);
    EXPECT_FLOAT_EQ(result.ProcessingTimeMs(), 41.25f);
    ASSERT_EQ(result.Plates().size(), 2u);
    const TOpenALPRPlate &first = *result.Plates().at(0);
    EXPECT_EQ(first.Plate, QStringLiteral("AB123CD"));
    EXPECT_FLOAT_EQ(first.Confidence, 90.5f);
    EXPECT_TRUE(first.MatchesTemplate);
    EXPECT_EQ(first.Region, QStringLiteral("gb"));
    EXPECT_FLOAT_EQ(first.RegionConfidence, 77.0f);
    EXPECT_FLOAT_EQ(first.ProcessingTimeMs, 20.75f);
    EXPECT_EQ(first.Coordinates, (TPlateCoordinates{QPoint(10, 20), QPoint(110, 21), QPoint(111, 50), QPoint(11, 49)}));
    ASSERT_EQ(first.Candidates().size(), 2u);
    EXPECT_EQ(first.Candidates().at(1)->Plate(), QStringLiteral("A8123CD"));
    EXPECT_FLOAT_EQ(first.Candidates().at(1)->Confidence(), 81.25f);
    EXPECT_FALSE(first.Candidates().at(1)->MatchesTemplate());
    EXPECT_EQ(result.Plates().at(1)->PlateIndex, 1);
    EXPECT_TRUE(result.Plates().at(1)->Candidates().empty());

    // Three answers that must be ignored whole: one of another data type, although it lists a
    // plate, one with no data type, and an empty text. The processing time must stay 0 too, even
    // where the answer has one.
    for (const char *other : {R"({"data_type":"heartbeat","processing_time_ms":3,"results":[{"plate":"AB1"}]})", R"({"processing_time_ms":3})", ""}) {
        TOpenALPRResult ignored;
        ignored.ParseJSON(QString::fromUtf8(other));
        EXPECT_TRUE(ignored.Plates().empty()) << other;
        EXPECT_EQ(ignored.ProcessingTimeMs(), 0.0f) << other;
    }
}

TEST_F(OpenAlprTest, EveryAnswerStringIsHandedBackOnce)
{
    {
        TOpenALPR alpr;
        ASSERT_TRUE(alpr.Initialize(QStringLiteral("eu"), config, dir.path()));
        const uchar pixels[3] = {9, 9, 9};
        alpr.RecognizeBuffer(pixels, 1, 1, 3);
        alpr.RecognizeFile(pictureFile());
        alpr.RecognizeBitmap(QImage(8, 8, QImage::Format_RGB32));
    }
    // Three recognitions, one by each way in, give three answers. With three handed back and none
    // unknown, no string was kept and no foreign pointer returned.
    EXPECT_EQ(handedBack(), 3) << allLines().join('|').toStdString();
    EXPECT_EQ(unknownHandedBack(), 0);
    EXPECT_EQ(calls().filter(QStringLiteral("recognize")).size(), 3);
    EXPECT_EQ(calls().last(), QStringLiteral("cleanup"));
}

TEST_F(OpenAlprTest, PixelDataKeepsTheBitmapByteOrderTopRowFirst)
{
    // QImage pads its rows to four bytes, so each row here has two bytes of padding. The expected
    // 11223344 shows that the padding is left out.
    QImage gray(2, 2, QImage::Format_Grayscale8);
    gray.scanLine(0)[0] = 0x11;
    gray.scanLine(0)[1] = 0x22;
    gray.scanLine(1)[0] = 0x33;
    gray.scanLine(1)[1] = 0x44;
    QImage rgb(2, 1, QImage::Format_RGB888);
    rgb.setPixelColor(0, 0, QColor(10, 20, 30));
    rgb.setPixelColor(1, 0, QColor(40, 50, 60));
    QImage argb(1, 2, QImage::Format_ARGB32);
    argb.setPixel(0, 0, qRgba(1, 2, 3, 4));
    argb.setPixel(0, 1, qRgba(5, 6, 7, 8));
    struct Case {
        QImage image;
        int bytesPerPixel;
        QByteArray bytes;
    };
    // Colours come out as blue, green, red, with alpha last: (10, 20, 30) becomes 1e140a, and (1,
    // 2, 3) with alpha 4 becomes 03020104. A null image gives no bytes and a pixel size of 0.
    for (const Case &c : {Case{gray, 1, QByteArray::fromHex("11223344")}, Case{rgb, 3, QByteArray::fromHex("1e140a3c3228")},
                          Case{argb, 4, QByteArray::fromHex("0302010407060508")}, Case{QImage(), 0, QByteArray()}}) {
        SCOPED_TRACE(c.bytesPerPixel);
        // Starts at -1, so that the 0 expected for the null image must really have been written.
        int bpp = -1;
        EXPECT_EQ(TOpenALPR::BitmapToPixelData(c.image, &bpp).toHex(), c.bytes.toHex());
        EXPECT_EQ(bpp, c.bytesPerPixel);
    }
    int bpp = 0;
    try {
        // A Mono image packs eight pixels into a byte, so it has no whole number of bytes per
        // pixel to report.
        TOpenALPR::BitmapToPixelData(QImage(8, 8, QImage::Format_Mono), &bpp);
        ADD_FAILURE() << "no error";
    } catch (const VdError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Unsupported bitmap format"));
    }
}

TEST_F(OpenAlprTest, ASecondMaskReplacesTheFirstsPixels)
{
    TOpenALPR alpr;
    ASSERT_TRUE(alpr.Initialize(QStringLiteral("eu"), config, dir.path()));
    // The masks differ in size and pixel format, so anything left of the first would show in the
    // second line. RGB32 gives four bytes with a full alpha, 030201ff; RGB888 gives three for each
    // of its two pixels.
    QImage first(1, 1, QImage::Format_RGB32);
    first.setPixel(0, 0, qRgb(1, 2, 3));
    QImage second(2, 1, QImage::Format_RGB888);
    second.setPixelColor(0, 0, QColor(7, 8, 9));
    second.setPixelColor(1, 0, QColor(10, 11, 12));
    alpr.SetMask(first);
    alpr.SetMask(second);
    EXPECT_EQ(callsAfterInit().filter(QStringLiteral("set_mask")), QStringList({"set_mask 4 1x1 030201ff", "set_mask 3 2x1 0908070c0b0a"}));
    // A mask goes through the same format rule as a picture: an unsupported one throws before
    // anything is set.
    EXPECT_THROW(alpr.SetMask(QImage(8, 8, QImage::Format_Mono)), VdError);
}
