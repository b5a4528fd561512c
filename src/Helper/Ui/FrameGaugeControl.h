#pragma once

#include <QString>
#include <QWidget>

namespace Ui {
class ComponentPrinter;
class GaugeControl;
class Led;
} // namespace Ui

// A frame that holds an empty gauge control filling it, a signal lamp and a printer of its
// components, for a screen that builds its own gauge with the gauge helpers.
class TFrameGaugeControl : public QWidget {
    Q_OBJECT
public:
    explicit TFrameGaugeControl(QWidget *owner = nullptr);

    // The scale's weight in seven-segment digits.
    Ui::GaugeControl *dxGaugeControl1;
    Ui::Led *JvLED1;
    // Prints the frame's grids and charts as they are on screen.
    Ui::ComponentPrinter *dxComponentPrinter1;
    QString FText;
};
