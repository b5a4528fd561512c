#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

// How a captured signature is rendered: size, ink and background (colours as 0x00BBGGRR values,
// the pads' own convention), padding (negative: the pad's default margin) and the pad's flags.
struct TSignatureRendering {
    int width = 320;
    int height = 120;
    QString mimeType = QStringLiteral("image/bmp");
    float inkWidth = 1.0f;
    quint32 inkColor = 0xFF0000;
    quint32 backgroundColor = 0xFFFFFF;
    float paddingX = -1.0f;
    float paddingY = -1.0f;
    quint32 flags = 0x40000;
};

// A signature pad: one signing at a time, and a rendering of the last signature.
class TSignaturePad {
public:
    // Capture results.
    static constexpr int CaptureOk = 0;
    static constexpr int CaptureCancel = 1;
    static constexpr int CapturePadError = 100;
    static constexpr int CaptureError = 101;
    static constexpr int CaptureIntegrityKeyInvalid = 102;
    static constexpr int CaptureAborted = 200;

    virtual ~TSignaturePad() = default;
    // Lets the signer sign; returns when the signing ended, with one of the capture results.
    // `who` names the signer, `why` says what is signed for.
    virtual int Capture(const QString &who, const QString &why) = 0;
    // The last captured signature drawn into a picture of the rendering's size; a null image when
    // nothing was captured.
    virtual QImage Picture(const TSignatureRendering &rendering) const = 0;
};

using TSignaturePadFactory = std::function<std::unique_ptr<TSignaturePad>()>;

// Makes the pads: the signature window drawn with mouse or pen, on a real screen, once the
// screens are installed.
TSignaturePadFactory &SignaturePadFactory();
// Whether a pad can be had on this computer.
bool IsSigCtlInstalled();
// A colour of the pads' convention (0x00BBGGRR).
QColor SignatureColor(quint32 bgr);
