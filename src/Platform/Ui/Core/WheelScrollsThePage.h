#pragma once

#include <QObject>

class QWidget;

namespace Ui {

// A page that scrolls is scrolled with the wheel wherever the pointer stands on it. A combo box,
// a number or date field, a slider or a row of tabs the pointer passes over while the page
// scrolls would otherwise take the turn for itself: the scale's baud rate or its port type
// changed without a click, and stored when the page is left. Such a control takes the wheel
// only once the user has chosen it (it holds the focus); a turn over it before that scrolls the
// page around it, and never gives it the focus either. Where nothing around it scrolls, it takes
// the wheel as it always did.
class WheelScrollsThePage : public QObject {
    Q_OBJECT
public:
    // Watches every window of the application from now on; a second call adds nothing.
    static void install();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
    // A control that steps its value or its page with the wheel.
    static bool stepsWithTheWheel(const QWidget *widget);
};

} // namespace Ui
