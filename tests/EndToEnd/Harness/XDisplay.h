#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPoint>
#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// What a person does at the screen of an X display, through xdotool and ImageMagick: find the
// windows shown, click, type, and take a picture of the whole screen.
class XDisplay {
public:
    explicit XDisplay(const QString &display) : m_display(display) {}

    struct Window {
        qulonglong id = 0;
        QString name;
        QRect geometry;
    };
    // The visible windows whose name matches the regular expression.
    QList<Window> windows(const QString &namePattern) const;
    // The windows the window manager keeps, from the bottom of the stack to its top.
    QList<qulonglong> stacking() const;
    // Whether the window manager has the one window above the other.
    bool isAbove(qulonglong upper, qulonglong lower) const;
    // Waits for a visible window of that name at least minWidth wide.
    bool waitForWindow(const QString &namePattern, int timeoutMs, Window *found = nullptr, int minWidth = 1) const;

    void click(int x, int y) const;
    // A click on a window of the program (its id as the probe gives it): the press comes as soon
    // as the X server shows that window, and waits no longer than a hand would where it does not.
    void click(int x, int y, qulonglong window) const;
    // The two halves of that click, for a caller that waits between them for the program to have
    // taken the press.
    void press(int x, int y, qulonglong window) const;
    void release() const;
    // A click of the right button: the context menu of what is under the pointer.
    void rightClick(int x, int y) const;
    // A click that runs while the caller goes on (two people pressing their buttons at once);
    // the caller waits for the process it gets.
    std::unique_ptr<QProcess> startClick(int x, int y) const;
    void doubleClick(int x, int y) const;
    // Turns the mouse wheel towards the user that many notches over the point (a page scrolled
    // down).
    void scrollDown(int x, int y, int notches) const;
    // Presses the button at one point, moves the pointer to the other and lets go (a window's
    // title bar dragged aside).
    void drag(const QPoint &from, const QPoint &to) const;
    // Types into the window that has the focus (the window is focused first when given).
    void type(const QString &text, qulonglong window = 0) const;
    // Types at an operator's pace: msPerKey between the keys.
    void typeKeyByKey(const QString &text, int msPerKey) const;
    void key(const QString &keys, qulonglong window = 0) const;
    // Asks the window manager to make the window active, as a click on its frame would.
    void activate(qulonglong window) const;
    // The window the window manager holds active (which its own keys, alt+F4 among them, act
    // on); 0 when none.
    qulonglong activeWindow() const;
    // The window the X server sends the keys to (which may differ from the one the window
    // manager says is active); 0 when none.
    qulonglong inputFocus() const;
    // What the window says of itself to the window manager, for failure messages: the close
    // requests it takes, the actions the window manager allows it, its state, whom it belongs to.
    QString managedState(qulonglong window) const;
    // Asks the window manager to move the window's top left corner to the point.
    void move(qulonglong window, const QPoint &topLeft) const;
    // Asks the window manager to give the window's client area that size (its edges dragged).
    void resize(qulonglong window, const QSize &size) const;
    // The borders and title bar the window manager drew around the window, as it announces
    // them; none while it has not framed the window.
    std::optional<QMargins> frameExtents(qulonglong window) const;
    // Whether the window manager holds the window maximised both ways.
    bool isMaximized(qulonglong window) const;
    // Where the X server has the window's client area on the screen; (-1, -1) when it has no
    // such window.
    QPoint placeOf(qulonglong window) const;
    // A picture of the whole screen; true when the file was written.
    bool screenshot(const QString &path) const;

    QString lastError() const { return m_error; }

private:
    // The program's output; answered (when given) says whether that is its whole answer: false
    // when it did not finish or the X server refused one of its requests on the way.
    QString run(const QString &program, const QStringList &arguments, int timeoutMs = 10000, bool *answered = nullptr) const;
    void clickButton(int x, int y, const QString &button, qulonglong window = 0) const;
    // Whether the X server shows the window (mapped, and its parents with it): a window the
    // program has just shown is mapped a moment later, by the window manager for most.
    bool isViewable(qulonglong window) const;
    // Until the X server has the window the press aims at under the pointer (the window manager
    // may still be raising it, a note may lie over it a moment): a press elsewhere goes to
    // another window. Where the window is not known, as long as a hand takes to the button.
    void waitForTheHand(qulonglong window) const;
    // The pointer brought to the point as a hand brings it, once the window is there to take it.
    void comeToTheButton(int x, int y, qulonglong window) const;
    // The window under the pointer as the X server names it (a managed window's frame); 0 for none.
    qulonglong windowUnderThePointer() const;
    // The window and the windows it stands in up to the root's child (the frame around it).
    QList<qulonglong> windowAndItsFrames(qulonglong window) const;
    // Waits out the rest of the double-click time where the last press was at about this spot.
    void waitOutADoubleClick(const QPoint &at) const;
    void notePress(const QPoint &at) const;

    QString m_display;
    mutable QString m_error;
    mutable QPoint m_lastPress;
    mutable QElapsedTimer m_sinceLastPress;
};
