#pragma once

#include <QFont>

namespace Ui {

// The font made larger or smaller by the factor, in the unit it is set in: a font set in pixels
// (the stations' and the program's own) has no point size to scale, and scaling its -1 would
// leave the font as it was with a warning.
QFont ScaledFont(QFont font, double factor);

} // namespace Ui
