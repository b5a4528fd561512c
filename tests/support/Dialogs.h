#pragma once

#include <QMessageBox>
#include <QString>

// Answers the next message box that opens (from code under test that asks the user), with the
// given button, and remembers its text.
class MessageBoxAnswer {
public:
    explicit MessageBoxAnswer(QMessageBox::StandardButton button);
    ~MessageBoxAnswer();
    // The texts of the message boxes answered, in order.
    const QStringList &texts() const { return m_texts; }

private:
    class Watcher;
    Watcher *m_watcher;
    QStringList m_texts;
};
