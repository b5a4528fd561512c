#include "XDisplay.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace {

// How long a search of the window tree is made again while every walk of it meets a window
// that went.
constexpr int searchLimitMs = 30000;

// How long a hand takes from coming over a button to pressing it: the most a press waits for the
// window it aims at to be shown, and the whole pause where that window is not known.
constexpr int handMs = 300;
// The most a press waits for its window to stand under the pointer; past it the press goes where
// the pointer is, as before, and the road's next look tells what it met.
constexpr int underThePointerMs = 15000;
// A second press within Qt's double-click time (400 ms) and distance (5 pixels) of the last one,
// or within openbox's (500 ms) on a title bar, is taken for a double click. With room to spare.
constexpr int doubleClickMs = 600;
constexpr int doubleClickPixels = 10;

} // namespace

QString XDisplay::run(const QString &program, const QStringList &arguments, int timeoutMs, bool *answered) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(2000);
        m_error = program + QStringLiteral(": did not finish");
        if (answered)
            *answered = false;
        return QString();
    }
    m_error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    // The server refused a request about a window that was there a moment before: the tool
    // stopped there, and what it printed is not the whole answer.
    if (answered)
        *answered = !m_error.contains(QLatin1String("X Error of failed request"));
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QList<XDisplay::Window> XDisplay::windows(const QString &namePattern) const
{
    // xdotool walks the whole tree of windows; one that goes meanwhile (a tool tip, a menu, a
    // window the program makes anew) ends the walk with an X error and nothing printed, which
    // reads as no window at all. Such a walk says nothing, and the tree is walked again.
    QStringList ids;
    const QDeadlineTimer deadline(searchLimitMs);
    bool answered = false;
    do {
        ids = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), namePattern}, 10000,
                  &answered)
                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    } while (!answered && !deadline.hasExpired());
    QList<Window> found;
    for (const QString &id : std::as_const(ids)) {
        Window window;
        window.id = id.trimmed().toULongLong();
        window.name = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id.trimmed()}).trimmed();
        // xwininfo gives the client area where it is on the screen; xdotool counts a window
        // manager's frame twice.
        int x = 0, y = 0, width = 0, height = 0;
        bool placed = false;
        for (const QString &line : run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id.trimmed()}).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString text = line.trimmed();
            const int value = text.section(QLatin1Char(':'), 1).trimmed().toInt();
            if (text.startsWith(QLatin1String("Absolute upper-left X:"))) {
                x = value;
                placed = true;
            } else if (text.startsWith(QLatin1String("Absolute upper-left Y:"))) {
                y = value;
            } else if (text.startsWith(QLatin1String("Width:"))) {
                width = value;
            } else if (text.startsWith(QLatin1String("Height:"))) {
                height = value;
            }
        }
        // A window that went between the search and this look is not shown.
        if (!placed)
            continue;
        window.geometry = QRect(x, y, width, height);
        found << window;
    }
    return found;
}

QList<qulonglong> XDisplay::stacking() const
{
    // The window manager keeps the windows it manages on the root, bottom first:
    // "_NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x400006, 0x60000a".
    const QString line = run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    QList<qulonglong> order;
    for (const QString &id : line.section(QLatin1Char('#'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        order << id.trimmed().toULongLong(nullptr, 0);
    return order;
}

bool XDisplay::isAbove(qulonglong upper, qulonglong lower) const
{
    const QList<qulonglong> order = stacking();
    return order.contains(upper) && order.contains(lower) && order.indexOf(upper) > order.indexOf(lower);
}

bool XDisplay::waitForWindow(const QString &namePattern, int timeoutMs, Window *found, int minWidth) const
{
    QDeadlineTimer deadline(timeoutMs);
    do {
        for (const Window &window : windows(namePattern)) {
            if (window.geometry.width() >= minWidth) {
                if (found)
                    *found = window;
                return true;
            }
        }
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return false;
}

void XDisplay::click(int x, int y) const
{
    clickButton(x, y, QStringLiteral("1"));
}

void XDisplay::click(int x, int y, qulonglong window) const
{
    clickButton(x, y, QStringLiteral("1"), window);
}

void XDisplay::rightClick(int x, int y) const
{
    clickButton(x, y, QStringLiteral("3"));
}

void XDisplay::clickButton(int x, int y, const QString &button, qulonglong window) const
{
    comeToTheButton(x, y, window);
    run(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), button, QStringLiteral("sleep"), QStringLiteral("0.08"),
                                    QStringLiteral("mouseup"), button});
    notePress(QPoint(x, y));
}

void XDisplay::comeToTheButton(int x, int y, qulonglong window) const
{
    // A hand comes to the button before it presses: the window sees the pointer arrive, and a
    // press at the very spot of the last one is not taken for the second half of a double click.
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x + 4), QString::number(y + 3),
                                    QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x), QString::number(y)});
    waitForTheHand(window);
    waitOutADoubleClick(QPoint(x, y));
}

void XDisplay::press(int x, int y, qulonglong window) const
{
    comeToTheButton(x, y, window);
    run(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QStringLiteral("1")});
    notePress(QPoint(x, y));
}

void XDisplay::release() const
{
    run(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
}

bool XDisplay::isViewable(qulonglong window) const
{
    return run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)}, 5000).contains(QLatin1String("Map State: IsViewable"));
}

void XDisplay::waitForTheHand(qulonglong window) const
{
    QElapsedTimer waited;
    waited.start();
    if (!window) {
        QThread::msleep(handMs);
        return;
    }
    while (!isViewable(window) && waited.elapsed() < handMs)
        QThread::msleep(20);
    if (!isViewable(window))
        return;
    const QList<qulonglong> frames = windowAndItsFrames(window);
    while (!frames.contains(windowUnderThePointer()) && waited.elapsed() < underThePointerMs)
        QThread::msleep(50);
}

qulonglong XDisplay::windowUnderThePointer() const
{
    const QString shell = run(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation"), QStringLiteral("--shell")}, 5000);
    for (const QString &line : shell.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (line.startsWith(QLatin1String("WINDOW=")))
            return line.mid(7).trimmed().toULongLong();
    return 0;
}

QList<qulonglong> XDisplay::windowAndItsFrames(qulonglong window) const
{
    QList<qulonglong> chain;
    for (qulonglong id = window; id != 0 && chain.size() < 8;) {
        chain << id;
        const QString tree = run(QStringLiteral("xwininfo"), {QStringLiteral("-tree"), QStringLiteral("-id"), QString::number(id)}, 5000);
        qulonglong root = 0, parent = 0;
        for (const QString &line : tree.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString text = line.trimmed();
            if (text.startsWith(QLatin1String("Root window id:")))
                root = text.section(QLatin1Char(':'), 1).trimmed().section(QLatin1Char(' '), 0, 0).toULongLong(nullptr, 16);
            else if (text.startsWith(QLatin1String("Parent window id:")))
                parent = text.section(QLatin1Char(':'), 1).trimmed().section(QLatin1Char(' '), 0, 0).toULongLong(nullptr, 16);
        }
        if (parent == 0 || parent == root)
            break;
        id = parent;
    }
    return chain;
}

QPoint XDisplay::placeOf(qulonglong window) const
{
    int x = -1, y = -1;
    for (const QString &line : run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)}, 5000).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString text = line.trimmed();
        if (text.startsWith(QLatin1String("Absolute upper-left X:")))
            x = text.section(QLatin1Char(':'), 1).trimmed().toInt();
        else if (text.startsWith(QLatin1String("Absolute upper-left Y:")))
            y = text.section(QLatin1Char(':'), 1).trimmed().toInt();
    }
    return QPoint(x, y);
}

void XDisplay::waitOutADoubleClick(const QPoint &at) const
{
    if (!m_sinceLastPress.isValid() || (at - m_lastPress).manhattanLength() > doubleClickPixels)
        return;
    const qint64 since = m_sinceLastPress.elapsed();
    if (since < doubleClickMs)
        QThread::msleep(doubleClickMs - since);
}

void XDisplay::notePress(const QPoint &at) const
{
    // Timed from after the release: the press came a moment before, so the gap is never shorter.
    m_lastPress = at;
    m_sinceLastPress.start();
}

std::unique_ptr<QProcess> XDisplay::startClick(int x, int y) const
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    process->setProcessEnvironment(environment);
    process->start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x), QString::number(y),
                                               QStringLiteral("click"), QStringLiteral("1")});
    notePress(QPoint(x, y));
    return process;
}

void XDisplay::doubleClick(int x, int y) const
{
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x), QString::number(y),
                                    QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("1")});
    notePress(QPoint(x, y));
}

void XDisplay::scrollDown(int x, int y, int notches) const
{
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x), QString::number(y),
                                    QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(notches), QStringLiteral("5")});
}

void XDisplay::drag(const QPoint &from, const QPoint &to) const
{
    const QPoint half = (from + to) / 2;
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(from.x()), QString::number(from.y()),
                                    QStringLiteral("sleep"), QStringLiteral("0.15"), QStringLiteral("mousedown"), QStringLiteral("1"),
                                    QStringLiteral("sleep"), QStringLiteral("0.15"), QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                    QString::number(half.x()), QString::number(half.y()), QStringLiteral("sleep"), QStringLiteral("0.15"),
                                    QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(to.x()), QString::number(to.y()),
                                    QStringLiteral("sleep"), QStringLiteral("0.15"), QStringLiteral("mouseup"), QStringLiteral("1")});
    notePress(from);
}

void XDisplay::type(const QString &text, qulonglong window) const
{
    QStringList arguments{QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20")};
    if (window)
        arguments << QStringLiteral("--window") << QString::number(window);
    run(QStringLiteral("xdotool"), arguments << text);
}

void XDisplay::typeKeyByKey(const QString &text, int msPerKey) const
{
    run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QString::number(msPerKey), text});
}

void XDisplay::key(const QString &keys, qulonglong window) const
{
    QStringList arguments{QStringLiteral("key")};
    if (window)
        arguments << QStringLiteral("--window") << QString::number(window);
    run(QStringLiteral("xdotool"), arguments << keys);
}

void XDisplay::activate(qulonglong window) const
{
    run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)}, 5000);
}

qulonglong XDisplay::activeWindow() const
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}, 5000).trimmed().toULongLong();
}

qulonglong XDisplay::inputFocus() const
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus"), QStringLiteral("-f")}, 5000).trimmed().toULongLong();
}

QString XDisplay::managedState(qulonglong window) const
{
    const QString state = run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), QStringLiteral("WM_PROTOCOLS"),
                                                        QStringLiteral("_NET_WM_ALLOWED_ACTIONS"), QStringLiteral("_NET_WM_STATE"),
                                                        QStringLiteral("_NET_WM_WINDOW_TYPE"), QStringLiteral("WM_TRANSIENT_FOR"),
                                                        QStringLiteral("_MOTIF_WM_HINTS")},
                              5000);
    return state.isEmpty() ? m_error : state.trimmed().replace(QLatin1Char('\n'), QStringLiteral("; "));
}

void XDisplay::resize(qulonglong window, const QSize &size) const
{
    run(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), QStringLiteral("--sync"), QString::number(window), QString::number(size.width()),
                                    QString::number(size.height())},
        10000);
}

std::optional<QMargins> XDisplay::frameExtents(qulonglong window) const
{
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QString answer = run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_FRAME_EXTENTS")}, 5000);
    const QStringList values = answer.section(QLatin1Char('='), 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (values.size() != 4)
        return std::nullopt;
    return QMargins(values[0].trimmed().toInt(), values[2].trimmed().toInt(), values[1].trimmed().toInt(), values[3].trimmed().toInt());
}

bool XDisplay::isMaximized(qulonglong window) const
{
    const QString answer = run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_STATE")}, 5000);
    return answer.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_VERT")) && answer.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_HORZ"));
}

void XDisplay::move(qulonglong window, const QPoint &topLeft) const
{
    run(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QStringLiteral("--sync"), QString::number(window), QString::number(topLeft.x()),
                                    QString::number(topLeft.y())},
        10000);
}

bool XDisplay::screenshot(const QString &path) const
{
    QFile::remove(path);
    // On a busy machine a picture of the whole screen takes a while.
    run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path}, 60000);
    return QFile::exists(path);
}
