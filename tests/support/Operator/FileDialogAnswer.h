#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QHash>
#include <QLineEdit>
#include <QList>
#include <QTime>
#include <QTimer>

#include "support/Operator/FileDialogChoice.h"

// Answers the file dialogs that open while it lives: keeps what each proposed (title, folder and
// the name in its name box) and chooses the given file, or cancels when none is given.
class FileDialogAnswer {
public:
    struct Shown {
        QString title, folder, name;
    };
    explicit FileDialogAnswer(QString choose = {}) : m_choose(std::move(choose))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QFileDialog *>(widget);
                if (!dialog || !dialog->isVisible())
                    continue;
                // The dialog fills its name box once it has read its folder: answer a moment
                // after it opens, as a user would.
                if (m_opened.value(dialog).isNull()) {
                    m_opened.insert(dialog, QTime::currentTime());
                    continue;
                }
                if (m_opened.value(dialog).msecsTo(QTime::currentTime()) < 300)
                    continue;
                m_opened.remove(dialog);
                auto *nameBox = dialog->findChild<QLineEdit *>("fileNameEdit");
                shown.append({dialog->windowTitle(), dialog->directory().absolutePath(), nameBox ? nameBox->text() : QString()});
                if (m_choose.isEmpty()) {
                    dialog->reject();
                    continue;
                }
                ChooseInFileDialog(dialog, m_choose);
                QMetaObject::invokeMethod(dialog, "accept");
            }
        });
        m_timer.start(20);
    }
    void choose(const QString &file) { m_choose = file; }
    QList<Shown> shown;

private:
    QString m_choose;
    QTimer m_timer;
    QHash<QWidget *, QTime> m_opened;
};
