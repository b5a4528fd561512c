/*
 * Holds the one replaceable factory that signature pads come from, tells whether it yields a pad
 * in this session, and turns a packed colour number into a QColor.
 */
#include "Media/Screens/SignaturePad.h"

#include <QColor>
#include <QGuiApplication>

#include "Media/Screens/SignatureWidgetPad.h"

namespace {

// The drawn pad needs a screen to draw on; headless sessions have no pad.
std::unique_ptr<TSignaturePad> drawnPad()
{
    const QString platform = QGuiApplication::platformName();
    if (!qGuiApp || platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return nullptr;
    return std::make_unique<TSignatureWidgetPad>();
}

} // namespace

TSignaturePadFactory &SignaturePadFactory()
{
    static TSignaturePadFactory factory = drawnPad;
    return factory;
}

bool IsSigCtlInstalled()
{
    const TSignaturePadFactory &factory = SignaturePadFactory();
    return factory && factory() != nullptr;
}

QColor SignatureColor(quint32 bgr)
{
    // Red sits in the lowest byte: 0x0000FF gives (255, 0, 0), pure red, and 0xFF0000 gives blue.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
