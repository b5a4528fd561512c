/*
 * Steps here read the program's widgets and windows through the probe, repeat that reading until a
 * condition holds or a deadline passes, and then send the press or key through X. Clicks by look
 * take a place that two readings in a row agree on, bring the window up, wait until no note or
 * progress window is in the way, and check the window's place against the X server before
 * pressing. Keys go out after activate() has succeeded. Failures end in fail(), whose text stays
 * in m_why until the next one replaces it, so why() has to be read before another step fails.
 */
#include "ProbedScreen.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <algorithm>

namespace {

// How often the screen is asked again while a step waits for it.
constexpr int PollMs = 100;

} // namespace

// Returns false so that a step can end with "return fail(...)". The window list is read at this
// moment, so it shows the screen as it is after the wait ran out, not as it was when the step
// began.
bool ProbedScreen::fail(const QString &why)
{
    m_why = why + QStringLiteral("; windows shown: ") + shownWindows();
    return false;
}

// The loop looks before it checks the deadline, so even a timeout of 0 or 1 ms gets one look.
// Without the enabled flag a greyed-out thing is accepted too.
std::optional<ShownThing> ProbedScreen::waitFor(const Look &look, int timeoutMs, bool enabled)
{
    QDeadlineTimer deadline(timeoutMs);
    do {
        for (const ShownThing &thing : m_probe.find(look)) {
            if (!enabled || thing.enabled)
                return thing;
        }
        QTest::qWait(PollMs);
    } while (!deadline.hasExpired());
    // Both texts go into one arg() call, which fills the places in a single pass: a description
    // that itself holds "%2" is left as it is.
    fail(QStringLiteral("nothing %1%2 came").arg(look.describe(), enabled ? QStringLiteral(" (enabled)") : QString()));
    return std::nullopt;
}

// Still means the same rectangle in two readings at least PollMs apart. The one deadline covers
// both the wait for the thing to come and the wait for it to settle.
std::optional<ShownThing> ProbedScreen::waitForStill(const Look &look, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    std::optional<ShownThing> before = waitFor(look, timeoutMs, true);
    while (before && !deadline.hasExpired()) {
        // A screen that is still laying itself out moves its widgets: the click waits for them
        // to stay where they are.
        QTest::qWait(PollMs);
        // remainingTime() is 0 once the deadline has passed, and waitFor() still looks once. With
        // 15000 ms and a thing that came at 14950, the second reading falls after the deadline
        // with a timeout of 1 ms, and an unchanged place still counts.
        const std::optional<ShownThing> now = waitFor(look, int(qMax<qint64>(1, deadline.remainingTime())), true);
        if (!now)
            return std::nullopt;
        if (now->rect == before->rect)
            return now;
        before = now;
    }
    // When a waitFor() came back empty it has already recorded its own reason; this one is for a
    // thing that was there but did not settle.
    if (before)
        fail(QStringLiteral("%1 keeps moving").arg(look.describe()));
    return std::nullopt;
}

std::optional<ShownThing> ProbedScreen::waitForWindow(const QString &titlePattern, int timeoutMs)
{
    const QRegularExpression title(titlePattern);
    QDeadlineTimer deadline(timeoutMs);
    do {
        for (const ShownThing &window : m_probe.windows()) {
            // The pattern is searched for anywhere in the title, so a caller that means one exact
            // title has to anchor it with ^ and $. A window whose rectangle is still empty is
            // passed over until it has a size.
            if (title.match(window.text).hasMatch() && !window.rect.isEmpty())
                return window;
        }
        QTest::qWait(PollMs);
    } while (!deadline.hasExpired());
    fail(QStringLiteral("no window /%1/ came").arg(titlePattern));
    return std::nullopt;
}

// A single look without waiting. Unlike waitForWindow() it also counts a window with an empty
// rectangle, so waitUntilGone() waits for the window to leave the probe's list.
bool ProbedScreen::isShown(const QString &titlePattern)
{
    const QRegularExpression title(titlePattern);
    for (const ShownThing &window : m_probe.windows()) {
        if (title.match(window.text).hasMatch())
            return true;
    }
    return false;
}

bool ProbedScreen::waitUntilGone(const QString &titlePattern, int timeoutMs)
{
    if (QTest::qWaitFor([&] { return !isShown(titlePattern); }, timeoutMs))
        return true;
    return fail(QStringLiteral("the window /%1/ stays").arg(titlePattern));
}

// The bare press, without any wait for the window to come up or for a note to go. Callers that
// cannot be sure of that go through clickUncovered().
void ProbedScreen::click(const ShownThing &thing)
{
    // Waiting for the button to go down means finding it again by name, so a thing without a name
    // gets the plain click, as does one that is not pressable.
    if (!thing.pressable || thing.name.isEmpty()) {
        m_x.click(thing.center().x(), thing.center().y(), thing.windowId);
        return;
    }
    // The hand feels the button go down before it lets go. On a loaded machine a release sent
    // while the program had not yet taken the press never reached the button now and then: it
    // stayed down and did nothing.
    m_x.press(thing.center().x(), thing.center().y(), thing.windowId);
    // The title is escaped and anchored because Look takes a pattern: a title such as "Save (1)"
    // would otherwise have its brackets read as a group and not match itself.
    const Look same = Look::named(thing.name, thing.window.isEmpty() ? QString() : QStringLiteral("^%1$").arg(QRegularExpression::escape(thing.window)));
    (void)QTest::qWaitFor(
        [&] {
            // A button that has disappeared ends the wait as well, since there is nothing left
            // that could report itself as down.
            const QList<ShownThing> now = m_probe.find(same);
            return now.isEmpty() || std::any_of(now.begin(), now.end(), [](const ShownThing &button) { return button.down; });
        },
        5000);
    // Sent even when the five seconds ran out without the button going down; otherwise the mouse
    // button would stay held for the steps that follow.
    m_x.release();
}

void ProbedScreen::rightClick(const ShownThing &thing)
{
    m_x.rightClick(thing.center().x(), thing.center().y());
}

void ProbedScreen::doubleClick(const ShownThing &thing)
{
    m_x.doubleClick(thing.center().x(), thing.center().y());
}

bool ProbedScreen::click(const Look &look, int timeoutMs)
{
    const std::optional<ShownThing> thing = waitForStill(look, timeoutMs);
    return thing && clickUncovered(*thing, look);
}

// The drop-down's name is the part of the link before the first underscore with "More" added:
// "Sales_Orders" is looked for as itself and then as "SalesMore". The link itself is tried first
// in each round, so the drop-down is used when the link is not shown.
bool ProbedScreen::clickNavLink(const QString &link, const QString &window, int timeoutMs)
{
    const Look shown = Look::named(link, window);
    const Look more = Look::named(link.section(QLatin1Char('_'), 0, 0) + QStringLiteral("More"), window);
    bool inMore = false;
    (void)QTest::qWaitFor(
        [&] {
            if (!m_probe.find(shown).isEmpty())
                return true;
            inMore = !m_probe.find(more).isEmpty();
            return inMore;
        },
        timeoutMs);
    // This branch also takes the case where neither of the two came: click() then waits once more
    // for the link and records the failure.
    if (!inMore)
        return click(shown, timeoutMs);
    // The drop-down is a window of its own, without a title.
    return click(more, timeoutMs) && click(Look::named(link), timeoutMs);
}

bool ProbedScreen::clickUncovered(const ShownThing &thing, const Look &look)
{
    // A click goes to the window on top at that point: the thing's own window is brought up first,
    // and a note that has come up over it (an alert in the corner) is waited away.
    if (!thing.window.isEmpty() && thing.kind != QLatin1String("action"))
        activate(QStringLiteral("^%1$").arg(QRegularExpression::escape(thing.window)), 3000);
    // Both conditions have to hold in the same look, as a progress window can open while an alert
    // is being waited away.
    if (!QTest::qWaitFor([&] { return !coveredAt(thing.center(), thing.window) && !heldByProgress(thing.window); }, 30000))
        return fail(QStringLiteral("%1 stays covered or held by another window").arg(look.describe()));
    // The place is compared with the server's after the wait above, because the window may have
    // moved during it.
    click(placedAsTheServerHasIt(thing, look));
    return true;
}

ShownThing ProbedScreen::placedAsTheServerHasIt(const ShownThing &thing, const Look &look)
{
    // The program hears of its window's place from the window manager after the X server has
    // it there: a place read before that is where the window no longer stands.
    const auto programsPlace = [&]() -> std::optional<QPoint> {
        // The window is recognised by its id, as several windows can carry the same title.
        for (const ShownThing &window : m_probe.windows())
            if (window.windowId == thing.windowId)
                return window.rect.topLeft();
        return std::nullopt;
    };
    // Remembers whether the two places differed in any round. If they agreed from the first look,
    // the place already read is good and no second search is needed.
    bool moved = false;
    const bool agree = QTest::qWaitFor(
        [&] {
            const std::optional<QPoint> program = programsPlace();
            // A window missing from the probe's list leaves nothing to compare, so the wait ends
            // and the thing keeps the place it was read at.
            if (!program)
                return true;
            const bool same = *program == m_x.placeOf(thing.windowId);
            moved = moved || !same;
            return same;
        },
        15000);
    if (!agree || !moved || thing.kind == QLatin1String("action"))
        return thing;
    // Read again where the program now has it: the one of its kind nearest to where it was.
    std::optional<ShownThing> nearest;
    // A look can match several things in one window, so the nearest is taken. If the thing's
    // middle was at 100,200 and matches now stand at 110,220 and 110,260, their distances are 30
    // and 70, and the first is chosen.
    for (const ShownThing &now : m_probe.find(look))
        if (now.windowId == thing.windowId &&
            (!nearest || (now.center() - thing.center()).manhattanLength() < (nearest->center() - thing.center()).manhattanLength()))
            nearest = now;
    // When nothing of that look is left in the window, the click goes to the old place.
    return nearest.value_or(thing);
}

// The same two equal readings as in waitForStill(), but each looks inside the area alone, so a
// like-named thing elsewhere cannot be taken for the one meant.
bool ProbedScreen::clickIn(const Look &look, const QRect &area, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    std::optional<ShownThing> before = waitForIn(look, area, timeoutMs);
    while (before && !deadline.hasExpired()) {
        QTest::qWait(PollMs);
        const std::optional<ShownThing> now = waitForIn(look, area, int(qMax<qint64>(1, deadline.remainingTime())));
        if (!now)
            return false;
        if (now->rect == before->rect)
            return clickUncovered(*now, look);
        before = now;
    }
    return before ? fail(QStringLiteral("%1 keeps moving").arg(look.describe())) : false;
}

// The choice is made afresh from each reading, and pick has to cope with an empty list, which it
// gets while nothing enabled matches. Since two readings must agree, the first round cannot click.
bool ProbedScreen::clickPicked(const Look &look, const std::function<std::optional<ShownThing>(const QList<ShownThing> &)> &pick, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    std::optional<ShownThing> before;
    for (;;) {
        QList<ShownThing> enabled = m_probe.find(look);
        enabled.removeIf([](const ShownThing &thing) { return !thing.enabled; });
        const std::optional<ShownThing> now = pick(enabled);
        if (now && before && now->rect == before->rect)
            return clickUncovered(*now, look);
        if (deadline.hasExpired())
            return fail(now ? QStringLiteral("%1 keeps moving").arg(look.describe()) : QStringLiteral("nothing %1 came").arg(look.describe()));
        // A round in which pick chose nothing clears the earlier place, so the count of two equal
        // readings starts over.
        before = now;
        QTest::qWait(PollMs);
    }
}

bool ProbedScreen::coveredAt(const QPoint &point, const QString &window)
{
    // The notes that come up over the windows without taking the focus: the program's alerts in
    // the corner and tool tips.
    for (const ShownThing &other : m_probe.windows()) {
        const bool note = other.className.endsWith(QLatin1String("AlertWindow")) || other.className == QLatin1String("QTipLabel");
        // A note whose title is the thing's own window does not count as cover; otherwise a button
        // on an alert would wait for its own alert to go.
        if (note && other.text != window && other.rect.contains(point))
            return true;
    }
    return false;
}

bool ProbedScreen::heldByProgress(const QString &window)
{
    // The progress window's own buttons stay clickable because its title is compared with the
    // thing's window first.
    for (const ShownThing &other : m_probe.windows())
        if (other.className == QLatin1String("QProgressDialog") && other.text != window && !other.rect.isEmpty())
            return true;
    return false;
}

// The window argument is a title pattern, used to find the cell and to activate its window. The
// cover checks use the exact title that the found cell carries.
bool ProbedScreen::clickCell(const QString &view, const QString &window, const QString &header, const QString &shown, bool twice,
                             const QString &besideHeader)
{
    std::optional<ShownThing> cell;
    std::optional<ShownThing> before;
    QDeadlineTimer deadline(15000);
    for (;;) {
        cell = m_probe.cell(view, window, header, shown, besideHeader);
        if (cell && cell->inView && before && before->rect == cell->rect)
            break;
        if (deadline.hasExpired())
            return fail(QStringLiteral("no cell \"%1\" under \"%2\" in %3%4")
                            .arg(shown, header, view, !cell ? QString() : !cell->inView ? QStringLiteral(" (out of view)") : QStringLiteral(" (it keeps moving)")));
        // A cell that is missing or scrolled out of view resets the comparison, so both equal
        // readings have to come from a cell in view.
        before = cell && cell->inView ? cell : std::nullopt;
        QTest::qWait(PollMs);
    }
    activate(window, 3000);
    if (!QTest::qWaitFor([&] { return !coveredAt(cell->center(), cell->window) && !heldByProgress(cell->window); }, 30000))
        return fail(QStringLiteral("the cell \"%1\" stays covered or held by another window").arg(shown));
    if (twice)
        doubleClick(*cell);
    else
        click(*cell);
    return true;
}

// The height is the thing's middle; only the horizontal place is given by dx. It does not wait, so
// the thing has to be settled and uncovered already.
void ProbedScreen::clickAt(const ShownThing &thing, int dx)
{
    m_x.click(thing.rect.x() + dx, thing.center().y(), thing.windowId);
}

std::optional<ShownThing> ProbedScreen::waitForIn(const Look &look, const QRect &area, int timeoutMs)
{
    std::optional<ShownThing> found;
    const bool came = QTest::qWaitFor(
        [&] {
            // The middle decides, not the whole rectangle: an editor that reaches a little over
            // the cell's edge is still found.
            for (const ShownThing &thing : m_probe.find(look))
                if (area.contains(thing.center()))
                    return (found = thing).has_value();
            return false;
        },
        timeoutMs);
    if (!came)
        fail(QStringLiteral("nothing %1 came at %2,%3").arg(look.describe()).arg(area.x()).arg(area.y()));
    return found;
}

bool ProbedScreen::typeHere(const QString &titlePattern, const QString &text, const QString &then)
{
    if (!activate(titlePattern))
        return false;
    // The class name has to equal one of these; while the focus is on anything else, nothing is
    // typed, so the text cannot land on a button or a list.
    static const QStringList takesText{QStringLiteral("QLineEdit"), QStringLiteral("QComboBox"), QStringLiteral("QSpinBox"),
                                       QStringLiteral("QDoubleSpinBox"), QStringLiteral("QDateEdit"), QStringLiteral("QPlainTextEdit")};
    std::optional<ShownThing> focus;
    // The focus is stored from inside the wait so that the failure message can name the last
    // widget that held it.
    if (!QTest::qWaitFor([&] { return (focus = m_probe.focusWidget()) && takesText.contains(focus->className); }, 5000))
        return fail(QStringLiteral("no field takes text (the focus is on %1)").arg(focus ? focus->className : QStringLiteral("nothing")));
    // Selecting everything first makes the typed text replace what the field holds instead of
    // being added to it.
    m_x.key(QStringLiteral("ctrl+a"));
    m_x.type(text);
    if (!then.isEmpty())
        m_x.key(then);
    return true;
}

bool ProbedScreen::activate(const QString &titlePattern, int timeoutMs)
{
    const QRegularExpression title(titlePattern);
    QDeadlineTimer deadline(timeoutMs);
    do {
        // Active for the program and for the window manager alike: the program hears of its
        // focus first, and a key the window manager binds (alt+F4) closes the window the window
        // manager holds active.
        qulonglong active = 0;
        const bool programActive = title.match(m_probe.activeWindow(&active)).hasMatch();
        // The check for a non-zero id keeps two zeros, no active window on either side, from
        // passing as agreement.
        if (programActive && active && m_x.activeWindow() == active)
            return true;
        // Asked again in each round until both sides agree. The first window whose title matches
        // is taken, so a loose pattern can bring up a different one than was meant.
        for (const ShownThing &window : m_probe.windows()) {
            if (title.match(window.text).hasMatch()) {
                m_x.activate(window.windowId);
                break;
            }
        }
        QTest::qWait(PollMs);
    } while (!deadline.hasExpired());
    // Read anew for the message, so that all the ids in it come from about the same moment.
    qulonglong active = 0;
    const QString shown = m_probe.activeWindow(&active);
    QStringList ids;
    for (const ShownThing &window : m_probe.windows())
        ids << QStringLiteral("\"%1\" is window %2").arg(window.text).arg(window.windowId);
    return fail(QStringLiteral("the window /%1/ does not become active (active: \"%2\", window %3; the program's keyboard window: %4; "
                               "the window manager's: window %5; the X server's input focus: window %6; %7)")
                    .arg(titlePattern, shown)
                    .arg(active)
                    .arg(m_probe.keyboardWindow())
                    .arg(m_x.activeWindow())
                    .arg(m_x.inputFocus())
                    .arg(ids.join(QStringLiteral(", "))));
}

bool ProbedScreen::keyIn(const QString &titlePattern, const QString &keys)
{
    if (!activate(titlePattern))
        return false;
    m_x.key(keys);
    return true;
}

// Clicks and waits for the focus up to three times, since text typed without it would go to
// another widget. The field is found again for each attempt because it may have moved. Nothing is
// typed until the focus has arrived, so a repeated attempt does not type twice.
bool ProbedScreen::typeInto(const Look &field, const QString &text, const QString &then)
{
    std::optional<ShownThing> thing;
    for (int attempt = 0; attempt < 3; ++attempt) {
        thing = waitForStill(field, 15000);
        if (!thing)
            return false;
        if (!activate(QStringLiteral("^%1$").arg(QRegularExpression::escape(thing->window))))
            return false;
        click(*thing);
        const bool focused = QTest::qWaitFor(
            [&] {
                // A combo box's inner editor can have a different name from the box, so a focus
                // whose middle lies inside the field's rectangle is accepted too.
                const std::optional<ShownThing> focus = m_probe.focusWidget();
                // The field itself, or the editor inside it (a combo box's line edit).
                return focus && (focus->name == thing->name || thing->rect.contains(focus->rect.center()));
            },
            3000);
        if (!focused)
            continue;
        m_x.key(QStringLiteral("ctrl+a"));
        m_x.type(text);
        if (!then.isEmpty())
            m_x.key(then);
        return true;
    }
    const std::optional<ShownThing> focus = m_probe.focusWidget();
    return fail(QStringLiteral("the field %1 takes no focus (it is at %2,%3; the focus is on %4 %5 at %6,%7)")
                    .arg(field.describe())
                    .arg(thing->center().x())
                    .arg(thing->center().y())
                    .arg(focus ? focus->className : QStringLiteral("nothing"), focus ? focus->name : QString())
                    .arg(focus ? focus->center().x() : 0)
                    .arg(focus ? focus->center().y() : 0));
}

// Several labels are joined by line breaks, and a box without any gives an empty string. It does
// not call fail(), which matters because fail() reaches it through shownWindows().
QString ProbedScreen::boxText(const QString &titlePattern)
{
    QStringList texts;
    for (const ShownThing &label : m_probe.find(Look::named(QStringLiteral("MessageText"), titlePattern)))
        texts << label.text;
    return texts.join(QLatin1Char('\n'));
}

std::optional<QString> ProbedScreen::answerBox(const QString &titlePattern, const QString &button, int timeoutMs)
{
    const std::optional<ShownThing> box = waitForWindow(titlePattern, timeoutMs);
    if (!box)
        return std::nullopt;
    // From here on the exact title of the box found is used, so a broad pattern cannot read or
    // press a second box that matches it as well.
    const QString window = QStringLiteral("^%1$").arg(QRegularExpression::escape(box->text));
    // Read before the click, because the label goes away with the box.
    const QString text = boxText(window);
    if (!click(Look::showing(button, window).ofClass(QStringLiteral("QAbstractButton")), 5000))
        return std::nullopt;
    // A box of the same title may follow this one; the window id tells them apart.
    (void)QTest::qWaitFor(
        [&] {
            for (const ShownThing &shown : m_probe.windows())
                if (shown.windowId == box->windowId)
                    return false;
            return true;
        },
        5000);
    // Returned even if the box is still shown after the five seconds; an empty string means a box
    // without text, while nullopt means that no box came or its button could not be clicked.
    return text;
}

// Reads and reports without activating anything, so calling it does not change the focus it
// describes.
QString ProbedScreen::focusState(const QString &titlePattern)
{
    qulonglong active = 0;
    const QString programActive = m_probe.activeWindow(&active);
    QString state = QStringLiteral("active for the program: \"%1\" (window %2), its keyboard window: %3, for the window manager: window %4, the X server's input focus: window %5")
                        .arg(programActive)
                        .arg(active)
                        .arg(m_probe.keyboardWindow())
                        .arg(m_x.activeWindow())
                        .arg(m_x.inputFocus());
    const QRegularExpression title(titlePattern);
    for (const ShownThing &window : m_probe.windows())
        if (title.match(window.text).hasMatch()) {
            state += QStringLiteral("; \"%1\" is window %2: %3").arg(window.text).arg(window.windowId).arg(m_x.managedState(window.windowId));
            break;
        }
    return state;
}

QString ProbedScreen::shownWindows()
{
    QStringList shown;
    for (const ShownThing &window : m_probe.windows()) {
        QString line = QStringLiteral("\"%1\" %2x%3%4").arg(window.text).arg(window.rect.width()).arg(window.rect.height()).arg(window.focus ? QStringLiteral(" (active)") : QString());
        // A message box in a road's way is told by what it says, not only by its title.
        if (window.className.endsWith(QLatin1String("MessageDialogForm")))
            line += QStringLiteral(" saying \"%1\"").arg(boxText(QStringLiteral("^%1$").arg(QRegularExpression::escape(window.text))));
        shown << line;
    }
    // Says that the list above may be short because the probe's connection is lost, not because
    // the windows are closed.
    if (!m_probe.isConnected())
        shown << QStringLiteral("(the probe is gone: %1)").arg(m_probe.lastError());
    return shown.join(QStringLiteral(", "));
}
