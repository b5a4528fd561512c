#pragma once

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace Ui {

class GridColumn;

// How a stop's value is read: as the cell value itself (the only kind the program uses).
enum class IconSetStopValueType { Value };

// One threshold of an icon set: cells whose value meets it show the stop's icon, unless a
// later stop also holds.
struct GridIconSetStop {
    double value = 0;
    IconSetStopValueType valueType = IconSetStopValueType::Value;
    bool greaterOrEqual = true; // else strictly greater
};

// A conditional-formatting rule of a table view that draws an icon beside each cell of one
// column. Stop i shows icon i of the preset. As in a spreadsheet's icon sets, the stops are
// read from the last to the second: the first that the value meets gives its icon; a value that
// meets none shows the first icon. Stops are taken as given, in no sorted order.
class GridIconSetRule {
public:
    // The presets that can be drawn: "3TrafficLights1" (red, amber, green lamps).
    static bool IsKnownPreset(const QString &presetName);

    QPointer<GridColumn> column;
    QString presetName = QStringLiteral("3TrafficLights1");
    QList<GridIconSetStop> stops;

    // The icon index for a cell value; -1 (no icon) for an empty value, a value that is no number
    // or a rule without stops.
    int iconIndexFor(const QVariant &value) const;
    QIcon iconFor(const QVariant &value) const;
    // The preset's icon of that index (a null icon when there is none).
    QIcon presetIcon(int index) const;
};

} // namespace Ui
