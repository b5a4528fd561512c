#pragma once

#include <QWidget>

class QTimer;

namespace Ui {

// A small spinning ring that says the program is waiting for something; still and faint while
// inactive.
class ActivityIndicator : public QWidget {
    Q_OBJECT
public:
    explicit ActivityIndicator(QWidget *parent = nullptr);
    bool isActive() const { return m_active; }
    void setActive(bool active);
    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *m_timer;
    bool m_active = false;
    int m_step = 0;
};

} // namespace Ui
