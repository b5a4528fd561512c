#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

namespace Ui {

// Minimises a window of its own alone. A window manager minimises a window that belongs to
// another (its transient) with that other, and with it every window that belongs to it: the
// minimise of a tool window beside a screen took the whole program off the screen, which
// without a taskbar nothing brought back. Minimised by the user (its own title bar's button, its
// window menu, a key: it had the keyboard last), the window is put away (hidden) and the owner's
// window is brought back in the state it had; its screen shows it again. A window that waits for
// its closing (the map over the weighing screen) is not put away: it comes back with its owner,
// its work left as it was. The owner's window minimised with the keyboard in it, or from a
// taskbar (the pointer on a panel, outside the work area), with the keyboard in this window, is
// the program minimised: left as it is.
class MinimisedAlone : public QObject {
    Q_OBJECT
public:
    enum class Afterwards { PutAway, StaysInView };
    MinimisedAlone(QWidget *window, QWidget *owner, Afterwards afterwards = Afterwards::PutAway);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Minimised by the user's hand on this window, not on its owner's.
    bool MinimisedByTheUser() const;
    // The owner's window in view again; the window is put away as it comes back with it.
    void BringTheOwnerBack();
    void PutAway();
    // Back in view, above its owner, with the keyboard.
    void ShowAgain();

    QWidget *m_window;
    QPointer<QWidget> m_owner;
    Afterwards m_afterwards;
    // The owner brought back, this window to be put away (or shown) once it is back too.
    bool m_puttingAway = false;
};

} // namespace Ui
