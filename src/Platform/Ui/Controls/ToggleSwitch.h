#pragma once

#include <QAbstractButton>

namespace Ui {

// An on/off switch: a rounded track with a knob that sits right when on, its caption drawn
// inside the track, on a transparent background. Clicking toggles it.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace Ui
