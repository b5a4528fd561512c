#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

namespace Ui {

// Minimises a window of its own alone. A window manager minimises a window that belongs to
// another (its transient) with that other, and with it every window that belongs to it: the
// minimise of a tool window beside a screen took the whole program off the screen, which
// without a taskbar nothing brought back. Minimised while it had the keyboard last (its own
// title bar's button, its window menu), the window is put away (hidden) and the owner's window
// is brought back in the state it had; its screen shows it again. A minimise of the owner's
// window, with the keyboard in the owner's window, is left as it is.
class MinimisedAlone : public QObject {
    Q_OBJECT
public:
    MinimisedAlone(QWidget *window, QWidget *owner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The owner's window in view again; the window is put away as it comes back with it.
    void BringTheOwnerBack();
    void PutAway();

    QWidget *m_window;
    QPointer<QWidget> m_owner;
    // The owner brought back, this window to be put away once it is back too.
    bool m_puttingAway = false;
};

} // namespace Ui
