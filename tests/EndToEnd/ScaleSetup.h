#pragma once

#include <QString>

// A site's weighing set-up before the program starts, as the settings window would leave it:
// "Scale 1" reads the indicator on a serial line (STX ... CR frames, "G" gross, "M" motion, "lb"
// its unit), and the weighing screen weighs trucks in and out.
void PointTheScaleAt(const QString &device);
void WeighTrucksInAndOut();
