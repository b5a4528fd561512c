#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// A round signal lamp: lit in its colour, or dark. An active lamp blinks while it is on.
namespace Ui {

class Led : public QWidget {
    Q_OBJECT
public:
    explicit Led(QWidget *parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);
    QColor color() const { return m_color; }
    void setColor(const QColor &colour);
    // The colour of the dark lamp; without one the lamp's colour, darkened.
    void setOffColor(const QColor &colour);
    bool isActive() const { return m_active; }
    void setActive(bool active);
    // Whether an active lamp shows lit at this moment of its blinking.
    bool isLit() const { return m_on && (!m_active || m_blinkPhase); }

    QSize sizeHint() const override { return {17, 17}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_on = true;
    bool m_active = false;
    bool m_blinkPhase = true;
    QTimer *m_blinkTimer = nullptr;
    QColor m_color{Qt::green};
    QColor m_offColor;
};

} // namespace Ui
