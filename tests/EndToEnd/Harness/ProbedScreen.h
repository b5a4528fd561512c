#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "UiProbeClient.h"
#include "XDisplay.h"

// One computer's screen as its user works it: what is shown comes from the program's probe, and
// every click and key goes through X as a person's would. Nothing is clicked at a fixed point:
// each step finds its button, field or cell where the layout has put it, waits for it to be
// shown (and enabled), and keys go to the window they are meant for, made active first. Every
// step that fails says why (why()), with the windows shown at that moment.
class ProbedScreen {
public:
    ProbedScreen(XDisplay &display, UiProbeClient &probe) : m_x(display), m_probe(probe) {}

    XDisplay &x() { return m_x; }
    UiProbeClient &probe() { return m_probe; }

    // The first thing of that look once it is shown (and enabled, when asked), within the time.
    std::optional<ShownThing> waitFor(const Look &look, int timeoutMs = 15000, bool enabled = false);
    // The same, shown, enabled and no longer moving (the place a click can aim at).
    std::optional<ShownThing> waitForStill(const Look &look, int timeoutMs = 15000);
    // Whether a window whose title matches the pattern is shown, within the time.
    std::optional<ShownThing> waitForWindow(const QString &titlePattern, int timeoutMs = 15000);
    bool waitUntilGone(const QString &titlePattern, int timeoutMs = 15000);
    bool isShown(const QString &titlePattern);

    // Clicks the middle of the thing once it is shown and enabled.
    bool click(const Look &look, int timeoutMs = 15000);
    // Clicks a link of the navigation bar by its name ("<group>_<item>"): where its group has no
    // room for it, through the group's "More" drop-down at the foot of the links that fit, as an
    // operator finds it.
    bool clickNavLink(const QString &link, const QString &window, int timeoutMs = 15000);
    void click(const ShownThing &thing);
    void doubleClick(const ShownThing &thing);
    void rightClick(const ShownThing &thing);
    // Clicks the one thing that pick chooses among those of that look (the tab among things
    // showing the same text, the topmost of several close buttons) once the one it chooses stays
    // in one place and nothing covers it.
    bool clickPicked(const Look &look, const std::function<std::optional<ShownThing>(const QList<ShownThing> &)> &pick,
                     int timeoutMs = 15000);
    // Clicks the item in a view's row (the cell of that column showing that text), or, with
    // besideHeader, the cell of that row under the other header (an inspector's value), once it
    // is in view and stays there (a drop-down's list that is still opening moves its lines).
    bool clickCell(const QString &view, const QString &window, const QString &header, const QString &shown, bool twice = false,
                   const QString &besideHeader = QString());
    // Clicks a point inside the thing, dx from its left edge (the first of several editors in a row).
    void clickAt(const ShownThing &thing, int dx);
    // The first thing of that look whose middle lies inside the area (an editor opened in a cell).
    std::optional<ShownThing> waitForIn(const Look &look, const QRect &area, int timeoutMs = 10000);
    // Clicks the middle of the first thing of that look inside the area once it stays there (a
    // button of one of several tool bars that name theirs alike, an editor opened in a cell).
    bool clickIn(const Look &look, const QRect &area, int timeoutMs = 10000);

    // Makes the window active the window manager's way; true once the program says it is.
    bool activate(const QString &titlePattern, int timeoutMs = 5000);
    // Keys for that window only: it is made active first.
    bool keyIn(const QString &titlePattern, const QString &keys);
    // Types into a field: a click on it, its focus awaited, what it holds selected, the text
    // typed; Enter (or Tab) after it when asked.
    bool typeInto(const Look &field, const QString &text, const QString &then = QString());
    // Types into the widget that has the focus in that window (an editor a click opened), once
    // there is one that takes text.
    bool typeHere(const QString &titlePattern, const QString &text, const QString &then = QString());
    // Waits for a box of that title, keeps its text (the message), clicks its button; the text,
    // or nothing when no such box came.
    std::optional<QString> answerBox(const QString &titlePattern, const QString &button, int timeoutMs = 15000);
    // The message of a box that is shown.
    QString boxText(const QString &titlePattern);

    // The windows shown, as "title" wxh, for failure messages.
    QString shownWindows();
    // Which window is active for the program and for the window manager, and what the first
    // window of that title says of itself to the window manager, for failure messages.
    QString focusState(const QString &titlePattern);
    QString why() const { return m_why; }

private:
    bool fail(const QString &why);
    // Whether one of the program's notes (an alert, a tool tip) lies over the point.
    bool coveredAt(const QPoint &point, const QString &window);
    // Whether a progress window of the program (work beside, a step of the database's
    // preparation) holds the others: it is application-modal, and a click on any other window
    // is dropped while it shows.
    bool heldByProgress(const QString &window);
    // The thing where the program has it once the program and the X server agree on its
    // window's place.
    ShownThing placedAsTheServerHasIt(const ShownThing &thing, const Look &look);
    // Brings the thing's window up, waits for any note over it to go, and clicks its middle.
    bool clickUncovered(const ShownThing &thing, const Look &look);

    XDisplay &m_x;
    UiProbeClient &m_probe;
    QString m_why;
};
