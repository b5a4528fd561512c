#pragma once

#include <QList>
#include <QStringList>
#include <QTimer>
#include <functional>

#include "Platform/Ui/Dialogs/MessageDialog.h"

class QWidget;

// The modal window that waits for somebody's answer, if one shows: a progress window of work
// beside the window (lists read as a screen opens, slow on a busy machine) asks nothing, and
// closing it would cancel that work.
QWidget *ModalWindowWaitingForAnAnswer();

// Answers the program's message dialogs while it lives: presses the given button of each one
// that opens (where a dialog lacks it, the first of OK, Close, Yes and No that it has), and keeps
// the dialogs' texts in the order they came.
class DialogAnswerer {
public:
    // Closes the dialogs without pressing any button.
    static constexpr Ui::MsgDlgBtn NoAnswer = Ui::MsgDlgBtn(0);

    explicit DialogAnswerer(Ui::MsgDlgBtn button = Ui::mbOK);
    void setButton(Ui::MsgDlgBtn button) { m_button = button; }
    // Runs before each answer, while the dialog is open (what happens while a user reads it).
    void setBeforeAnswer(std::function<void()> action) { m_beforeAnswer = std::move(action); }
    // Also closes any other modal dialog that opens (a test that drives none of its own), and
    // keeps its window title in brackets among the texts: a dialog the test did not expect
    // then fails the test instead of waiting for an answer that never comes.
    void setClosesOtherDialogs(bool on) { m_closesOthers = on; }

    const QStringList &texts() const { return m_texts; }
    // The program's message dialogs' titles ("Error", "Information", ...), as texts() has them.
    const QStringList &titles() const { return m_titles; }
    // Where each dialog's message text began, which tells the program's own form from others.
    const QList<int> &leftOffsets() const { return m_leftOffsets; }

private:
    void answer();

    Ui::MsgDlgBtn m_button;
    std::function<void()> m_beforeAnswer;
    bool m_closesOthers = false;
    QTimer m_timer;
    QStringList m_texts;
    QStringList m_titles;
    QList<int> m_leftOffsets;
};
