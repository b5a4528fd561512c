#pragma once

#include <QStringList>

#include "Media/SignaturePad.h"

// A pad whose driver signs (or cancels) as the test says; it keeps what it was asked.
struct FakePadScript {
    int result = TSignaturePad::CaptureOk;
    int made = 0;
    QStringList captures; // "who|why" of each capture
};

class FakeSignaturePad : public TSignaturePad {
public:
    explicit FakeSignaturePad(FakePadScript &script) : FScript(script) {}
    int Capture(const QString &who, const QString &why) override
    {
        FScript.captures << who + QLatin1Char('|') + why;
        FSigned = FScript.result == CaptureOk;
        return FScript.result;
    }
    QImage Picture(const TSignatureRendering &rendering) const override
    {
        if (!FSigned)
            return {};
        QImage picture(rendering.width, rendering.height, QImage::Format_RGB32);
        picture.fill(SignatureColor(rendering.backgroundColor));
        picture.setPixel(rendering.width / 2, rendering.height / 2, SignatureColor(rendering.inkColor).rgb());
        return picture;
    }

private:
    FakePadScript &FScript;
    bool FSigned = false;
};

// Installs fake pads for the life of the object.
class FakePadInstalled {
public:
    explicit FakePadInstalled(FakePadScript &script) : FSaved(SignaturePadFactory())
    {
        SignaturePadFactory() = [&script] {
            ++script.made;
            return std::make_unique<FakeSignaturePad>(script);
        };
    }
    ~FakePadInstalled() { SignaturePadFactory() = FSaved; }

private:
    TSignaturePadFactory FSaved;
};
