#pragma once

#include <QBuffer>
#include <QImage>
#include <QObject>
#include <memory>

#include "Media/SignaturePad.h"

namespace Data {
class DataSource;
}

// One signing on the signature pad, for one caller: who signs and why, the signature as a
// picture and as encoded image streams. Made without owner for one capture and freed after it;
// the streams it returns are its own. It holds no window: the pad it signs on comes from
// SignaturePadFactory, which the screens install, so the data modules capture through it.
class TSignatureCapture : public QObject {
    Q_OBJECT
public:
    explicit TSignatureCapture(QObject *owner = nullptr);
    ~TSignatureCapture() override;

    // The pad; null when none can be had on this computer.
    std::unique_ptr<TSignaturePad> SigCtl1;

    QString Who = QStringLiteral("Signature");
    QString Why;
    QImage SignaturePicture;
    QBuffer SignatureStream;
    int LastResult = 0;
    bool ScaleEnabled = true;
    int ScaleMultiplier = 3;
    int ScaleDivisor = 4;

    // One signing with Who and Why; true when it was captured (SignaturePicture then holds it).
    bool CaptureSignature();
    bool TestCapture();
    // Captures straight into a blob field of the data source's open dataset (JPEG, 3/4 size); the
    // row is left in edit state, unposted. False without a capture, never an exception.
    bool CaptureToField(Data::DataSource *dataSource, const QString &fieldName);
    int GetPictureWidth() const { return SignaturePicture.isNull() ? 0 : SignaturePicture.width(); }
    // The signature as JPEG at 3/4 of each side, from the stream's start.
    QBuffer *GetSignatureJpegStream();
    // The signature in the format ("BMP", "GIF", "JPEG", "PNG", "TIFF"), scaled by
    // ScaleMultiplier / ScaleDivisor when ScaleEnabled; empty when the format cannot be written.
    QBuffer *SaveSignatureToStream(const char *format);
    QBuffer *SaveAsBitmap() { return SaveSignatureToStream("BMP"); }
    QBuffer *SaveAsGIF() { return SaveSignatureToStream("GIF"); }
    QBuffer *SaveAsJPEG() { return SaveSignatureToStream("JPEG"); }
    QBuffer *SaveAsPNG() { return SaveSignatureToStream("PNG"); }
    QBuffer *SaveAsTIFF() { return SaveSignatureToStream("TIFF"); }
    void ShowCaptureResult() const;
    static QString CaptureResultText(int result);

private:
    QBuffer *writeScaled(const char *format, int multiplier, int divisor);
};
