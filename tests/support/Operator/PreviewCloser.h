#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

// Closes each report preview as it opens while it lives, counting them.
class PreviewCloser {
public:
    PreviewCloser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal->inherits("Report::ReportPreview")) {
                ++m_closed;
                modal->close();
            }
        });
        m_timer.start(5);
    }
    int closed() const { return m_closed; }

private:
    QTimer m_timer;
    int m_closed = 0;
};
