#pragma once

#include "support/Display/FitReport.h"

class QChartView;
class QFontMetrics;
class QString;
namespace Ui {
class GaugeControl;
class TileItem;
}

namespace Fit {

// What the program draws itself: a chart's names and values not shortened, the gauge (the live
// weight) shown whole and no smaller than its least, and a tile's caption and its hint within it.
class DrawnTextFit {
public:
    explicit DrawnTextFit(FitReport &report) : m_report(report) {}

    // A chart draws its names and values in its scene, and shortens one it cannot place whole
    // within its plot to "No Mater...".
    void checkChartTexts(const QChartView *chart);
    // A gauge shows a reading the operator weighs by: shown in part, by the panels around it or by
    // a page scrolled over it, its digits are cut (a six read as a zero). Wholly out of view it is
    // reached as any content is.
    void checkGauge(const Ui::GaugeControl *gauge);
    // A tile's caption at its foot and, on a tile that cannot open, the hint why at its head:
    // each word within the tile's width, and the two within its height without meeting.
    void checkTile(const Ui::TileItem *tile);

private:
    bool wordsFitTile(const Ui::TileItem *tile, const QString &text, const QFontMetrics &metrics, int width);

    FitReport &m_report;
};

} // namespace Fit
