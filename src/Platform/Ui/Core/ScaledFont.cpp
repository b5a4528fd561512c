/*
 * Scales whichever size the font has set, points or pixels, and never lets pixels reach zero.
 */
#include "Platform/Ui/Core/ScaledFont.h"

#include <QtMath>

namespace Ui {

QFont ScaledFont(QFont font, double factor)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else if (font.pixelSize() > 0)
        font.setPixelSize(qMax(1, qRound(font.pixelSize() * factor)));
    return font;
}

} // namespace Ui
