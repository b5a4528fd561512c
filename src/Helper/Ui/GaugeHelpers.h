#pragma once

#include <QList>
#include <QStringList>
namespace Ui {
class GaugeControl;
class GaugeScale;
struct GaugeCaption;
struct GaugeRectangularLayout;
} // namespace Ui

// Building and driving the weight gauges by the scale type codes the scale settings store:
// 0 circular, 1 digital, 2 linear, 3 half, 4 quarter left, 5 quarter right, 6 three-fourth,
// 7 wide; any other code gives a digital scale.

Ui::GaugeScale *AddGaugeScale(quint8 scaleType, Ui::GaugeControl *control);
// The weight caption of a dial or bar, placed where its kind keeps it clear of the needle, in a
// font a quarter larger; none for a digital scale (its digits are the weight).
Ui::GaugeCaption *AddGaugeScaleCaption(Ui::GaugeScale *scale);
// Replaces the list's entries with the styles the kind of scale offers.
void GetGaugeStyleNames(quint8 scaleType, QStringList &styleNames);
void SetGaugeScaleValue(Ui::GaugeScale *scale, float value);
QList<Ui::GaugeCaption> *GetGaugeScaleCaptions(Ui::GaugeScale *scale);
Ui::GaugeRectangularLayout *GetGaugeRectangularLayout(Ui::GaugeScale *scale);
