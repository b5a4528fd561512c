#pragma once

#include <QList>
#include <QStringList>
#include <QTimer>

#include "Platform/Ui/MessageDialog.h"

// Answers the program's message dialogs while it lives: presses the given button of each one
// that opens (where a dialog lacks it, the first of OK, Close, Yes and No that it has), and keeps
// the dialogs' texts in the order they came.
class DialogAnswerer {
public:
    // Closes the dialogs without pressing any button.
    static constexpr Ui::MsgDlgBtn NoAnswer = Ui::MsgDlgBtn(0);

    explicit DialogAnswerer(Ui::MsgDlgBtn button = Ui::mbOK);
    void setButton(Ui::MsgDlgBtn button) { m_button = button; }

    const QStringList &texts() const { return m_texts; }
    // Where each dialog's message text began, which tells the program's own form from others.
    const QList<int> &leftOffsets() const { return m_leftOffsets; }

private:
    void answer();

    Ui::MsgDlgBtn m_button;
    QTimer m_timer;
    QStringList m_texts;
    QList<int> m_leftOffsets;
};
