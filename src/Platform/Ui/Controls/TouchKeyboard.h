#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QPushButton;

namespace Ui {

// An on-screen keyboard for a touch screen: letters, digits, a few signs, space, backspace,
// shift and enter. Each key goes to the editor that last had the keyboard focus as a plain key
// press and release, never with Ctrl or Alt, so the screen can type but reaches no shortcut.
// The keys take no focus themselves.
class TouchKeyboard : public QWidget {
    Q_OBJECT
public:
    explicit TouchKeyboard(QWidget *parent = nullptr);
    QPushButton *key(const QString &caption) const;
    bool isShifted() const { return m_shift; }

private:
    void press(const QString &caption);
    void send(int key, const QString &text);
    void setShifted(bool shifted);

    QList<QPushButton *> m_keys;
    QPointer<QWidget> m_editor;
    bool m_shift = false;
};

} // namespace Ui
