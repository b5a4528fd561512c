#include "Media/SignatureCapture.h"

#include <QImageWriter>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace {

// A side times the multiplier over the divisor, rounded to the nearest pixel (sides and factors
// are positive here).
int mulDiv(int value, int multiplier, int divisor)
{
    return divisor <= 0 ? value : int((qint64(value) * multiplier + divisor / 2) / divisor);
}

} // namespace

TSignatureCapture::TSignatureCapture(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("SignatureCapture"));
    if (const TSignaturePadFactory &factory = SignaturePadFactory())
        SigCtl1 = factory();
}

TSignatureCapture::~TSignatureCapture() = default;

bool TSignatureCapture::CaptureSignature()
{
    LastResult = TSignaturePad::CaptureCancel;
    if (!SigCtl1)
        return false;
    SignatureStream.close();
    SignatureStream.setData(QByteArray());
    LastResult = SigCtl1->Capture(Who, Why);
    if (LastResult == TSignaturePad::CaptureOk)
        SignaturePicture = SigCtl1->Picture(TSignatureRendering());
    return LastResult == TSignaturePad::CaptureOk;
}

bool TSignatureCapture::TestCapture()
{
    Who = QStringLiteral("Signature");
    Why = QStringLiteral("Test Capture");
    return CaptureSignature();
}

bool TSignatureCapture::CaptureToField(Data::DataSource *dataSource, const QString &fieldName)
{
    Data::Dataset *dataset = dataSource ? dataSource->dataSet() : nullptr;
    if (!dataset || !dataset->isActive() || !dataset->findField(fieldName))
        return false;
    if (!CaptureSignature())
        return false;
    try {
        if (dataset->state() != Data::DatasetState::Edit && dataset->state() != Data::DatasetState::Insert)
            dataset->edit();
        Data::Field *field = dataset->fieldByName(fieldName);
        if (field->dataType() == Data::FieldType::Blob && !field->readOnly())
            field->setValue(GetSignatureJpegStream()->data());
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

QBuffer *TSignatureCapture::writeScaled(const char *format, int multiplier, int divisor)
{
    SignatureStream.close();
    SignatureStream.setData(QByteArray());
    SignatureStream.open(QIODevice::ReadWrite);
    if (!SignaturePicture.isNull()) {
        const QImage scaled = multiplier == divisor ? SignaturePicture
                                                    : SignaturePicture.scaled(mulDiv(SignaturePicture.width(), multiplier, divisor),
                                                                              mulDiv(SignaturePicture.height(), multiplier, divisor),
                                                                              Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QImageWriter writer(&SignatureStream, format);
        if (!writer.write(scaled))
            SignatureStream.buffer().clear();
    }
    SignatureStream.seek(0);
    return &SignatureStream;
}

QBuffer *TSignatureCapture::GetSignatureJpegStream()
{
    return writeScaled("JPEG", 3, 4);
}

QBuffer *TSignatureCapture::SaveSignatureToStream(const char *format)
{
    return ScaleEnabled ? writeScaled(format, ScaleMultiplier, ScaleDivisor) : writeScaled(format, 1, 1);
}

QString TSignatureCapture::CaptureResultText(int result)
{
    switch (result) {
    case TSignaturePad::CaptureOk: return QStringLiteral("Capture successful");
    case TSignaturePad::CaptureCancel: return QStringLiteral("Capture cancelled");
    case TSignaturePad::CapturePadError: return QStringLiteral("Pad error");
    case TSignaturePad::CaptureError: return QStringLiteral("Capture error");
    case TSignaturePad::CaptureIntegrityKeyInvalid: return QStringLiteral("Integrity key invalid");
    case TSignaturePad::CaptureAborted: return QStringLiteral("Capture aborted");
    default: return QStringLiteral("Unknown result:") + QString::number(result);
    }
}

void TSignatureCapture::ShowCaptureResult() const
{
    Ui::MessageDlg(CaptureResultText(LastResult), Ui::MsgDlgType::Information, Ui::mbOK, 0);
}
