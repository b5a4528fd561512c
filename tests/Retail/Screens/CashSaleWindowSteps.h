#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

#include "Tickets/Screen/CashSale/FrameCashSale.h"

// Works through the cash-sale window once it opens: runs the steps on its frame and window,
// as an operator at the keyboard would; counts the windows it saw.
class CashSaleWindowSteps {
public:
    using Steps = std::function<void(TFrameCashSale &frame, QDialog &window)>;
    explicit CashSaleWindowSteps(Steps steps) : m_steps(std::move(steps))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start();
    }
    int shown() const { return m_shown; }
    QSize windowSize() const { return m_size; }

private:
    void look()
    {
        auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!window || window == m_current || window->windowTitle() != QLatin1String("Cash Sale"))
            return;
        auto *frame = window->findChild<TFrameCashSale *>();
        if (!frame)
            return;
        m_current = window;
        ++m_shown;
        m_size = window->size();
        m_timer.stop();
        m_steps(*frame, *window);
        m_timer.start();
    }

    Steps m_steps;
    QTimer m_timer;
    QDialog *m_current = nullptr;
    int m_shown = 0;
    QSize m_size;
};
