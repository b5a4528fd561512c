/*
 * Loads a plate recognition library at run time, drives one recogniser instance through C function
 * pointers and turns its JSON answers into result objects. Initialize has to come first: it binds
 * the library, creates the instance and reads the picture limits, and until then the setters do
 * nothing and recognition gives empty results. Pictures travel either as encoded bytes (files,
 * images) or as raw pixels, and both routes end in JSONBufferToString and then ParseJSON. The
 * library name and the two picture limits are shared by all recognisers of the process, while the
 * instance, the function table and the mask belong to one object.
 */
#include "Cameras/Data/openalpr.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include "Platform/Sys/Program/VdError.h"

namespace {

// The region as the library takes it, by value.
struct AlprRegion {
    // These four fields must keep this order and width, because the struct crosses the C boundary
    // by value. It is separate from the public region type, which has constructors, so that it
    // stays a plain aggregate filled with braces.
    int32_t x, y, width, height;
};

using InitFn = void *(*)(const char *country, const char *configFile, const char *runtimeDir);
using IsLoadedFn = int (*)(void *instance);
using SetTextFn = void (*)(void *instance, const char *text);
using SetFlagFn = void (*)(void *instance, int value);
using SetMaskFn = void (*)(void *instance, unsigned char *pixels, int bytesPerPixel, int width, int height);
using RecognizeRawFn = char *(*)(void *instance, unsigned char *pixels, int bytesPerPixel, int width, int height, AlprRegion roi);
using RecognizeEncodedFn = char *(*)(void *instance, unsigned char *bytes, long long length, AlprRegion roi);
using FreeResponseFn = void (*)(char *response);
using CleanupFn = void (*)(void *instance);

// A reference is returned so that the setter can write through it. The static is built on first
// use, so it is ready even when called during the start-up of other static objects.
QString &libraryFileName()
{
    static QString name = QStringLiteral("libopenalpr.so.2");
    return name;
}

// Process-wide: a configuration file read by one recogniser changes the default region that
// RecognizeFile uses in every other one.
int maxDetectionInputWidth = 1280;
int maxDetectionInputHeight = 720;

// 1 << 20 is 1,048,576 bytes, so a file of 2.5 MiB is read in three blocks.
constexpr qint64 ReadBlockSize = qint64(1) << 20;

} // namespace

// The pointers are valid only while the library stays loaded. The table is either complete or
// absent: InitOpenAlprLib stores it only once every name has been found, so callers test the
// instance and not single pointers.
struct TOpenALPR::EntryPoints {
    InitFn init = nullptr;
    IsLoadedFn isLoaded = nullptr;
    SetTextFn setCountry = nullptr;
    SetTextFn setPrewarp = nullptr;
    SetMaskFn setMask = nullptr;
    SetFlagFn setDetectRegion = nullptr;
    SetFlagFn setTopN = nullptr;
    SetTextFn setDefaultRegion = nullptr;
    RecognizeRawFn recognizeRawImage = nullptr;
    RecognizeEncodedFn recognizeEncodedImage = nullptr;
    FreeResponseFn freeResponseString = nullptr;
    CleanupFn cleanup = nullptr;
};

void TOpenALPRPlate::AddCandidate(const QString &APlate, float AConfidence, bool AMatchesTemplate)
{
    m_candidates.push_back(std::make_unique<TOpenALPRPlateCandidate>(APlate, AConfidence, AMatchesTemplate));
}

// Plates are appended, so parsing a second answer into the same object would add to the first
// one's plates while replacing its time. Text that is not valid JSON gives an empty object, fails
// the data type test and changes nothing. A missing key reads as empty text or zero.
void TOpenALPRResult::ParseJSON(const QString &AJSON)
{
    if (AJSON.isEmpty())
        return;
    // The JSON reader reads numbers with the full stop whatever the locale.
    const QJsonObject answer = QJsonDocument::fromJson(AJSON.toUtf8()).object();
    if (answer.value(QLatin1String("data_type")).toString() != QLatin1String("alpr_results"))
        return;
    m_processingTimeMs = float(answer.value(QLatin1String("processing_time_ms")).toDouble());
    for (const QJsonValue &item : answer.value(QLatin1String("results")).toArray()) {
        const QJsonObject result = item.toObject();
        auto plate = std::make_unique<TOpenALPRPlate>();
        plate->Plate = result.value(QLatin1String("plate")).toString();
        plate->Confidence = float(result.value(QLatin1String("confidence")).toDouble());
        plate->MatchesTemplate = result.value(QLatin1String("matches_template")).toInteger() != 0;
        plate->PlateIndex = int32_t(result.value(QLatin1String("plate_index")).toInteger());
        plate->Region = result.value(QLatin1String("region")).toString();
        plate->RegionConfidence = float(result.value(QLatin1String("region_confidence")).toDouble());
        plate->ProcessingTimeMs = float(result.value(QLatin1String("processing_time_ms")).toDouble());
        const QJsonArray corners = result.value(QLatin1String("coordinates")).toArray();
        // Four corners are kept; more in the answer are left out.
        for (qsizetype i = 0; i < corners.size() && i < qsizetype(plate->Coordinates.size()); ++i) {
            const QJsonObject corner = corners.at(i).toObject();
            // An answer with fewer than four corners leaves the rest at (0, 0).
            plate->Coordinates[size_t(i)] = QPoint(int(corner.value(QLatin1String("x")).toInteger()), int(corner.value(QLatin1String("y")).toInteger()));
        }
        for (const QJsonValue &candidate : result.value(QLatin1String("candidates")).toArray()) {
            const QJsonObject c = candidate.toObject();
            plate->AddCandidate(c.value(QLatin1String("plate")).toString(), float(c.value(QLatin1String("confidence")).toDouble()),
                                c.value(QLatin1String("matches_template")).toInteger() != 0);
        }
        m_plates.push_back(std::move(plate));
    }
}

// Defined here and not in the header because the unique_ptr member needs the complete EntryPoints
// type; the same holds for the destructor.
TOpenALPR::TOpenALPR() = default;

TOpenALPR::~TOpenALPR()
{
    // Cleanup has to run before the unload below, as its code lives in the library. The mask is a
    // member and is destroyed after this body, so the instance can still point to it here.
    if (FOpenALPRInstance && FEntry)
        FEntry->cleanup(FOpenALPRInstance);
    FOpenALPRInstance = nullptr;
    FreeOpenAlprLib();
}

QString TOpenALPR::LibraryFileName()
{
    return libraryFileName();
}

void TOpenALPR::SetLibraryFileName(const QString &fileName)
{
    libraryFileName() = fileName;
}

int TOpenALPR::MaxDetectionInputWidth()
{
    return maxDetectionInputWidth;
}

int TOpenALPR::MaxDetectionInputHeight()
{
    return maxDetectionInputHeight;
}

bool TOpenALPR::InitOpenAlprLib()
{
    // Once loaded, the library is kept, so a new name set through SetLibraryFileName has no effect
    // on this object.
    if (FLibOpenALPR.isLoaded() && FEntry)
        return true;
    FLibOpenALPR.setFileName(LibraryFileName());
    if (!FLibOpenALPR.load())
        return false;
    auto entry = std::make_unique<EntryPoints>();
    bool complete = true;
    // The parameter is a reference to a table field, so the reference is stripped to get the
    // pointer type to cast to. One missing name turns the flag false for good, even if later names
    // are found.
    auto resolve = [this, &complete](auto &function, const char *name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(FLibOpenALPR.resolve(name));
        complete = complete && function;
    };
    resolve(entry->init, "openalpr_init");
    resolve(entry->isLoaded, "openalpr_is_loaded");
    resolve(entry->setCountry, "openalpr_set_country");
    resolve(entry->setPrewarp, "openalpr_set_prewarp");
    resolve(entry->setMask, "openalpr_set_mask");
    resolve(entry->setDetectRegion, "openalpr_set_detect_region");
    resolve(entry->setTopN, "openalpr_set_topn");
    resolve(entry->setDefaultRegion, "openalpr_set_default_region");
    resolve(entry->recognizeRawImage, "openalpr_recognize_rawimage");
    resolve(entry->recognizeEncodedImage, "openalpr_recognize_encodedimage");
    resolve(entry->freeResponseString, "openalpr_free_response_string");
    resolve(entry->cleanup, "openalpr_cleanup");
    if (!complete) {
        FreeOpenAlprLib();
        return false;
    }
    FEntry = std::move(entry);
    return true;
}

void TOpenALPR::FreeOpenAlprLib()
{
    // The table goes first, so that no pointer into the library outlives it.
    FEntry.reset();
    if (FLibOpenALPR.isLoaded())
        FLibOpenALPR.unload();
}

bool TOpenALPR::Initialize(const QString &ACountry, const QString &AConfigFile, const QString &ARuntimeDir)
{
    if (!InitOpenAlprLib())
        throw VdError(QStringLiteral("Unable to load %1 library").arg(LibraryFileName()));
    // The instance is the mark of a finished set-up. If init returned null, another call may try
    // again; if an instance was made but reports that it is not loaded, it is kept and a second
    // call raises.
    if (FOpenALPRInstance)
        throw VdError(QStringLiteral("TOpenALPR is already initialized"));
    // The UTF-8 temporaries live until the end of this statement, so the pointers hold only during
    // the call.
    FOpenALPRInstance = FEntry->init(ACountry.toUtf8().constData(), AConfigFile.toUtf8().constData(), ARuntimeDir.toUtf8().constData());
    if (!FOpenALPRInstance)
        return false;
    // Read only after an instance exists, so a failed init leaves the shared limits as they were.
    readConfigFile(AConfigFile);
    return FEntry->isLoaded(FOpenALPRInstance) != 0;
}

void TOpenALPR::readConfigFile(const QString &fileName)
{
    // A file that cannot be read, or a value that is no whole number, leaves the sizes alone.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream lines(&file);
    while (!lines.atEnd()) {
        const QString line = lines.readLine();
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        // For "max_detection_input_width = 1920" the name is trimmed to the key and the value
        // becomes 1920. A line starting with "#" gives another name and is ignored, and text after
        // the number makes the conversion fail.
        const QString name = line.left(equals).trimmed();
        int *target = name == QLatin1String("max_detection_input_width")    ? &maxDetectionInputWidth
                      : name == QLatin1String("max_detection_input_height") ? &maxDetectionInputHeight
                                                                             : nullptr;
        bool whole = false;
        const int value = line.mid(equals + 1).trimmed().toInt(&whole);
        if (target && whole)
            *target = value;
    }
}

bool TOpenALPR::IsLoaded() const
{
    // A non-null instance implies a function table, since the table is released only in the
    // destructor or after a load that failed before any instance was made.
    return FOpenALPRInstance && FEntry->isLoaded(FOpenALPRInstance) != 0;
}

// A value given before Initialize is dropped, not remembered, so settings have to be made
// afterwards. The other setters behave the same way.
void TOpenALPR::SetTopN(int ATopN)
{
    if (FOpenALPRInstance)
        FEntry->setTopN(FOpenALPRInstance, ATopN);
}

void TOpenALPR::SetDetectRegion(bool ADetectRegion)
{
    if (FOpenALPRInstance)
        FEntry->setDetectRegion(FOpenALPRInstance, ADetectRegion ? 1 : 0);
}

void TOpenALPR::SetDefaultRegion(const QString &ADefaultRegion)
{
    if (FOpenALPRInstance)
        FEntry->setDefaultRegion(FOpenALPRInstance, ADefaultRegion.toUtf8().constData());
}

void TOpenALPR::SetPrewarp(const QString &APrewarp)
{
    if (FOpenALPRInstance)
        FEntry->setPrewarp(FOpenALPRInstance, APrewarp.toUtf8().constData());
}

void TOpenALPR::SetCountry(const QString &ACountry)
{
    if (FOpenALPRInstance)
        FEntry->setCountry(FOpenALPRInstance, ACountry.toUtf8().constData());
}

QByteArray TOpenALPR::BitmapToPixelData(const QImage &ABitmap, int *bytesPerPixel)
{
    *bytesPerPixel = 0;
    if (ABitmap.isNull())
        return {};
    QImage pixels = ABitmap;
    switch (ABitmap.depth()) {
    case 8:
    // 8-bit and 16-bit pixels are copied as stored, with no conversion and no colour table
    // applied.
    case 16:
        break;
    case 24:
        // Blue, green, red: the order of a 24-bit bitmap.
        pixels = ABitmap.convertToFormat(QImage::Format_BGR888);
        break;
    case 32:
        // RGB32 and ARGB32 hold blue, green, red, alpha in memory on this byte order.
        break;
    default:
        throw VdError(QStringLiteral("Unsupported bitmap format"));
    }
    const int bpp = pixels.depth() / 8;
    // QImage pads each row to a multiple of four bytes, so rows are copied one by one without the
    // padding. A 24-bit image 5 pixels wide has 5 * 3 = 15 bytes per row here, though its scan
    // line takes 16.
    const qsizetype rowBytes = qsizetype(pixels.width()) * bpp;
    QByteArray data;
    data.reserve(rowBytes * pixels.height());
    for (int y = 0; y < pixels.height(); ++y)
        data.append(reinterpret_cast<const char *>(pixels.constScanLine(y)), rowBytes);
    *bytesPerPixel = bpp;
    return data;
}

void TOpenALPR::SetMask(const QImage &ABitmap)
{
    if (!FOpenALPRInstance)
        return;
    int bpp = 0;
    const QByteArray data = BitmapToPixelData(ABitmap, &bpp);
    // A null image leaves the previous mask in force.
    if (data.isEmpty())
        return;
    // The library keeps a pointer into the mask: it lives here until the next one.
    FDetectionMask = data;
    // The local array still shares its bytes with the member, so the non-const data() gives the
    // member its own copy. The pointer handed over therefore stays good after this method returns.
    FEntry->setMask(FOpenALPRInstance, reinterpret_cast<unsigned char *>(FDetectionMask.data()), bpp, ABitmap.width(), ABitmap.height());
}

void TOpenALPR::SetMask(const QString &AFileName)
{
    if (!FOpenALPRInstance)
        return;
    QImage picture(AFileName);
    if (picture.isNull())
        throw VdError(QStringLiteral("Cannot read the picture %1").arg(AFileName));
    // Drawn into a bitmap of the screen's depth first, as the picture's own may be any.
    SetMask(picture.convertToFormat(QImage::Format_RGB32));
}

TAlprCRegionOfInterest TOpenALPR::PROIToROI(PAlprCRegionOfInterest AROI, int defaultWidth, int defaultHeight)
{
    // Without a region the whole default area is used: a null pointer with 1280 and 720 gives (0,
    // 0, 1280, 720).
    return AROI ? *AROI : TAlprCRegionOfInterest(0, 0, defaultWidth, defaultHeight);
}

QString TOpenALPR::JSONBufferToString(char *buffer) const
{
    if (!buffer)
        return {};
    const QString text = QString::fromUtf8(buffer);
    // The text is copied out first, then the buffer goes back to the library that allocated it, as
    // its allocator may differ from ours. A null answer ends as an empty result.
    FEntry->freeResponseString(buffer);
    return text;
}

std::unique_ptr<TOpenALPRResult> TOpenALPR::recognizeEncoded(const QByteArray &bytes, const TAlprCRegionOfInterest &roi)
{
    auto result = std::make_unique<TOpenALPRResult>();
    // The library takes a non-const pointer, so data() on this second handle detaches and the
    // caller's bytes stay untouched.
    QByteArray data = bytes;
    char *answer = FEntry->recognizeEncodedImage(FOpenALPRInstance, reinterpret_cast<unsigned char *>(data.data()), data.size(),
                                                 AlprRegion{roi.x, roi.y, roi.width, roi.height});
    result->ParseJSON(JSONBufferToString(answer));
    return result;
}

std::unique_ptr<TOpenALPRResult> TOpenALPR::RecognizeFile(const QString &AFileName, PAlprCRegionOfInterest AROI)
{
    if (!FOpenALPRInstance)
        return std::make_unique<TOpenALPRResult>();
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw VdError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, file.errorString()));
    QByteArray bytes;
    while (!file.atEnd()) {
        const QByteArray block = file.read(ReadBlockSize);
        // A read that yields nothing before the end is reported would otherwise repeat forever.
        if (block.isEmpty())
            break;
        bytes.append(block);
    }
    // The picture is not decoded here, so its size is unknown and the shared limits stand in as
    // the default region.
    return recognizeEncoded(bytes, PROIToROI(AROI, maxDetectionInputWidth, maxDetectionInputHeight));
}

std::unique_ptr<TOpenALPRResult> TOpenALPR::RecognizeBitmap(const QImage &ABitmap, PAlprCRegionOfInterest AROI)
{
    if (!FOpenALPRInstance)
        return std::make_unique<TOpenALPRResult>();
    // Encoding to JPEG in memory lets an image of any depth take the same route as a file. Its
    // size is known, so that becomes the default region.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(ABitmap);
    return recognizeEncoded(jpeg, PROIToROI(AROI, ABitmap.width(), ABitmap.height()));
}

std::unique_ptr<TOpenALPRResult> TOpenALPR::RecognizeBuffer(const uchar *ABuffer, int AImageWidth, int AImageHeight, int ABytesPerPixel,
                                                            PAlprCRegionOfInterest AROI)
{
    auto result = std::make_unique<TOpenALPRResult>();
    if (!FOpenALPRInstance || !ABuffer)
        return result;
    const TAlprCRegionOfInterest roi = PROIToROI(AROI, AImageWidth, AImageHeight);
    // The pixels are passed without a copy; the cast only satisfies the C signature. The caller's
    // buffer must match the given size and depth, with rows following each other without padding,
    // as BitmapToPixelData produces them.
    char *answer = FEntry->recognizeRawImage(FOpenALPRInstance, const_cast<uchar *>(ABuffer), ABytesPerPixel, AImageWidth, AImageHeight,
                                             AlprRegion{roi.x, roi.y, roi.width, roi.height});
    result->ParseJSON(JSONBufferToString(answer));
    return result;
}
