#pragma once

#include <QImage>
#include <QLibrary>
#include <QPoint>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// Number-plate recognition through an outside recognition library loaded at run time: one
// recogniser instance, its settings, pictures sent to it (a file, an image or raw pixels) with
// an optional region, and its JSON answers turned into plates and their candidates.

struct TAlprCRegionOfInterest {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    TAlprCRegionOfInterest() = default;
    TAlprCRegionOfInterest(int32_t ax, int32_t ay, int32_t aWidth, int32_t aHeight) : x(ax), y(ay), width(aWidth), height(aHeight) {}
};
// Null: no region given.
using PAlprCRegionOfInterest = const TAlprCRegionOfInterest *;

using TPlateCoordinates = std::array<QPoint, 4>;

class TOpenALPRPlateCandidate {
public:
    TOpenALPRPlateCandidate(const QString &APlate, float AConfidence, bool AMatchesTemplate)
        : m_plate(APlate), m_confidence(AConfidence), m_matchesTemplate(AMatchesTemplate)
    {
    }
    QString Plate() const { return m_plate; }
    float Confidence() const { return m_confidence; }
    bool MatchesTemplate() const { return m_matchesTemplate; }

private:
    QString m_plate;
    float m_confidence;
    bool m_matchesTemplate;
};

class TOpenALPRPlate {
public:
    const std::vector<std::unique_ptr<TOpenALPRPlateCandidate>> &Candidates() const { return m_candidates; }
    void AddCandidate(const QString &APlate, float AConfidence, bool AMatchesTemplate);

    QString Plate;
    float Confidence = 0;
    bool MatchesTemplate = false;
    int32_t PlateIndex = 0;
    QString Region;
    float RegionConfidence = 0;
    float ProcessingTimeMs = 0;
    TPlateCoordinates Coordinates{};

private:
    std::vector<std::unique_ptr<TOpenALPRPlateCandidate>> m_candidates;
};

class TOpenALPRResult {
public:
    float ProcessingTimeMs() const { return m_processingTimeMs; }
    const std::vector<std::unique_ptr<TOpenALPRPlate>> &Plates() const { return m_plates; }
    // Fills the result from a recognition answer; an empty text or an answer of another
    // data type changes nothing. Numbers are read whatever the user's regional settings.
    void ParseJSON(const QString &AJSON);

private:
    float m_processingTimeMs = 0;
    std::vector<std::unique_ptr<TOpenALPRPlate>> m_plates;
};

class TOpenALPR {
public:
    TOpenALPR();
    // Cleans the instance up and unloads the library.
    ~TOpenALPR();
    TOpenALPR(const TOpenALPR &) = delete;
    TOpenALPR &operator=(const TOpenALPR &) = delete;

    // The library file tried; a setting of the site ("libopenalpr.so.2" unless changed).
    static QString LibraryFileName();
    static void SetLibraryFileName(const QString &fileName);
    // The largest picture the recogniser looks at, for every object: 1280 x 720 until a
    // configuration file says otherwise.
    static int MaxDetectionInputWidth();
    static int MaxDetectionInputHeight();

    // Loads the library and makes the recogniser. Raises "Unable to load <file> library" for a
    // missing or incomplete library and "TOpenALPR is already initialized" for a second call;
    // false when the library makes no instance or says it is not loaded.
    bool Initialize(const QString &ACountry, const QString &AConfigFile, const QString &ARuntimeDir);
    bool IsLoaded() const;

    void SetTopN(int ATopN);
    void SetDetectRegion(bool ADetectRegion);
    void SetDefaultRegion(const QString &ADefaultRegion);
    void SetPrewarp(const QString &APrewarp);
    void SetCountry(const QString &ACountry);
    // The detection mask from an image or a picture file (raises "Unsupported bitmap format"
    // for a depth other than 8, 16, 24 or 32 bits).
    void SetMask(const QImage &ABitmap);
    void SetMask(const QString &AFileName);

    // Each returns a new result, empty without an instance. RecognizeFile raises when the file
    // cannot be read.
    std::unique_ptr<TOpenALPRResult> RecognizeFile(const QString &AFileName, PAlprCRegionOfInterest AROI = nullptr);
    std::unique_ptr<TOpenALPRResult> RecognizeBitmap(const QImage &ABitmap, PAlprCRegionOfInterest AROI = nullptr);
    std::unique_ptr<TOpenALPRResult> RecognizeBuffer(const uchar *ABuffer, int AImageWidth, int AImageHeight, int ABytesPerPixel,
                                                     PAlprCRegionOfInterest AROI = nullptr);

    // The pixels of an image as the library takes them, top row first with nothing between rows;
    // bytes per pixel by its depth, 0 and no data for a null image.
    static QByteArray BitmapToPixelData(const QImage &ABitmap, int *bytesPerPixel);

private:
    struct EntryPoints;
    bool InitOpenAlprLib();
    void FreeOpenAlprLib();
    static TAlprCRegionOfInterest PROIToROI(PAlprCRegionOfInterest AROI, int defaultWidth, int defaultHeight);
    QString JSONBufferToString(char *buffer) const;
    std::unique_ptr<TOpenALPRResult> recognizeEncoded(const QByteArray &bytes, const TAlprCRegionOfInterest &roi);
    void readConfigFile(const QString &fileName);

    void *FOpenALPRInstance = nullptr;
    QLibrary FLibOpenALPR;
    QByteArray FDetectionMask;
    std::unique_ptr<EntryPoints> FEntry;
};
