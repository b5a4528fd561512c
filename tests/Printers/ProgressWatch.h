#pragma once

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

// What the progress windows of the work beside the window say while they live; with Cancel
// pressed on them when asked.
class ProgressWatch {
public:
    ProgressWatch()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget *shown : QApplication::topLevelWidgets()) {
                auto *progress = qobject_cast<QProgressDialog *>(shown);
                if (!progress || !progress->isVisible() || progress->objectName() != QLatin1String("ProgressWorkBeside"))
                    continue;
                if (!texts.contains(progress->labelText()))
                    texts << progress->labelText();
                if (cancelWhenShown)
                    if (auto *cancel = progress->findChild<QPushButton *>())
                        cancel->click();
            }
        });
        m_timer.start(50);
    }
    QStringList texts;
    bool cancelWhenShown = false;

private:
    QTimer m_timer;
};
