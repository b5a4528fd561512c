#include "Media/SignaturePad.h"

#include <QColor>

// The screens install the drawn pad at start-up (InstallSignatureWidgetPad); until then there is
// none.
TSignaturePadFactory &SignaturePadFactory()
{
    static TSignaturePadFactory factory;
    return factory;
}

bool IsSigCtlInstalled()
{
    const TSignaturePadFactory &factory = SignaturePadFactory();
    return factory && factory() != nullptr;
}

QColor SignatureColor(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
