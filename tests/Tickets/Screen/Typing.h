#pragma once

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

// The operator's hands on a screen: a click into a field, keys one by one at a pace, Tab out.
namespace Typing {

// The window takes the focus back from any notice first, as a click into it does.
inline void FocusOn(QWidget *window, QWidget *field)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // A change of the active window still queued (a progress window that has gone) is over
    // before the hand reaches the field: handled after the click, it gives the focus back to
    // where the window had it.
    QApplication::processEvents();
    field->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), field);
}

// The keys of the text into the focused line, what was there selected first so that it goes.
inline void Keys(QLineEdit *line, const QString &text, int msPerKey)
{
    line->selectAll();
    for (const QChar key : text) {
        QTest::keyClick(QApplication::focusWidget(), key.toLatin1(), Qt::NoModifier, msPerKey);
        QApplication::processEvents();
    }
}

inline void Tab()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
}

inline void TypeInto(QWidget *window, QComboBox *combo, const QString &text, int msPerKey = 20)
{
    FocusOn(window, combo);
    Keys(combo->lineEdit(), text, msPerKey);
    Tab();
}

inline void TypeInto(QWidget *window, QLineEdit *edit, const QString &text, int msPerKey = 20)
{
    FocusOn(window, edit);
    Keys(edit, text, msPerKey);
    Tab();
}

} // namespace Typing
