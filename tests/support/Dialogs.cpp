#include "support/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

class MessageBoxAnswer::Watcher : public QObject {
public:
    Watcher(QMessageBox::StandardButton button, QStringList &texts) : m_button(button), m_texts(texts)
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, &Watcher::answer);
        m_timer.start();
    }

private:
    void answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        m_texts.append(box->text());
        QAbstractButton *button = box->button(m_button);
        if (!button)
            button = box->button(box->standardButtons() & QMessageBox::Ok ? QMessageBox::Ok : QMessageBox::Close);
        if (button)
            button->click();
        else
            box->reject();
    }

    QMessageBox::StandardButton m_button;
    QStringList &m_texts;
    QTimer m_timer;
};

MessageBoxAnswer::MessageBoxAnswer(QMessageBox::StandardButton button) : m_watcher(new Watcher(button, m_texts)) {}

MessageBoxAnswer::~MessageBoxAnswer()
{
    delete m_watcher;
}
