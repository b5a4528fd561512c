#pragma once

#include <QColor>
#include <QWidget>

// A round signal lamp: lit in its colour, or dark.
namespace Ui {

class Led : public QWidget {
    Q_OBJECT
public:
    explicit Led(QWidget *parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);
    QColor color() const { return m_color; }
    void setColor(const QColor &colour);

    QSize sizeHint() const override { return {17, 17}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_on = true;
    QColor m_color{Qt::green};
};

} // namespace Ui
