#include "support/Display/DesktopInput.h"

#include <QApplication>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

// What the window manager and the program do in answer to a window is seen in moments on an
// idle machine and seconds on a loaded one; a wait ends as soon as it holds.
constexpr int SettleMs = 30000;

QString ask(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(10000)) {
        tool.kill();
        tool.waitForFinished(2000);
    }
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// The X window under the pointer, 0 for none.
WId windowUnderThePointer()
{
    const QString shell = ask(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation"), QStringLiteral("--shell")});
    const QRegularExpressionMatch window = QRegularExpression(QStringLiteral("WINDOW=(\\d+)")).match(shell);
    return window.hasMatch() ? window.captured(1).toULongLong() : 0;
}

// The window and the windows it stands in up to the root's child: the frame the window manager
// put it in is what the X server names under the pointer.
QList<WId> windowAndItsFrames(WId window)
{
    QList<WId> chain;
    for (WId id = window; id != 0 && chain.size() < 8; ) {
        chain << id;
        const QString tree = ask(QStringLiteral("xwininfo"), {QStringLiteral("-tree"), QStringLiteral("-id"), QString::number(id)});
        const QRegularExpressionMatch root = QRegularExpression(QStringLiteral("Root window id: (0x[0-9a-fA-F]+)")).match(tree);
        const QRegularExpressionMatch parent = QRegularExpression(QStringLiteral("Parent window id: (0x[0-9a-fA-F]+)")).match(tree);
        if (!parent.hasMatch() || (root.hasMatch() && root.captured(1) == parent.captured(1)))
            break;
        id = parent.captured(1).toULongLong(nullptr, 16);
    }
    return chain;
}

// The window's client area where the X server has it on the screen.
QPoint placeOnTheServer(const QWidget *window)
{
    const QString info = ask(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window->winId())});
    const auto value = [&](const char *name) {
        const QRegularExpressionMatch match = QRegularExpression(QLatin1String(name) + QStringLiteral(":\\s+(-?\\d+)")).match(info);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    return QPoint(value("Absolute upper-left X"), value("Absolute upper-left Y"));
}

// An X window by its title, and by the program's window it is where it is one of them.
std::string describeXWindow(WId id)
{
    if (id == 0)
        return "none";
    QString text = QStringLiteral("0x%1").arg(id, 0, 16);
    const QString name = ask(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::number(id)});
    text += name.isEmpty() ? QStringLiteral(" (no title)") : QStringLiteral(" \"%1\"").arg(name);
    for (const QWidget *window : QApplication::topLevelWidgets())
        if (window->internalWinId() && windowAndItsFrames(window->internalWinId()).contains(id))
            text += QStringLiteral(" = %1the program's %2 %3").arg(window->internalWinId() == id ? QString() : QStringLiteral("the frame of "),QLatin1String(window->metaObject()->className()),
                                                                window->isVisible() ? QStringLiteral("(shown)") : QStringLiteral("(hidden)"));
    return text.toStdString();
}

std::string describeWidget(const QWidget *widget)
{
    if (!widget)
        return "none";
    return QStringLiteral("\"%1\" (%2)").arg(widget->windowTitle(), QLatin1String(widget->metaObject()->className())).toStdString();
}

} // namespace

bool PressKeysOnDesktop(const QString &keys)
{
    return xdotool({QStringLiteral("key"), keys});
}

bool ClickOnDesktop(const QWidget *widget, QPoint at, std::string *why)
{
    const QWidget *window = widget->window();
    const auto fail = [why](const std::string &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (!window->windowHandle() || !QTest::qWaitFor([&] { return window->windowHandle()->isExposed(); }, SettleMs))
        return fail("the window " + describeWidget(window) + " never showed");
    // The toolkit's place of the window is the one the X server has: the window manager has
    // placed it and the program has heard where.
    if (!QTest::qWaitFor([&] { return placeOnTheServer(window) == window->mapToGlobal(QPoint(0, 0)); }, SettleMs)) {
        const QPoint server = placeOnTheServer(window);
        const QPoint toolkit = window->mapToGlobal(QPoint(0, 0));
        return fail(QStringLiteral("the window stands at %1,%2 on the X server, the program has it at %3,%4")
                        .arg(server.x()).arg(server.y()).arg(toolkit.x()).arg(toolkit.y()).toStdString());
    }
    const QList<WId> frames = windowAndItsFrames(window->winId());
    const QPoint global = widget->mapToGlobal(at);
    const QStringList where{QString::number(global.x()), QString::number(global.y())};
    // A window the window manager is still raising is under the pointer a moment later.
    const bool under = QTest::qWaitFor(
        [&] { return xdotool(QStringList{QStringLiteral("mousemove"), QStringLiteral("--sync")} + where) && frames.contains(windowUnderThePointer()); },
        SettleMs);
    if (!under)
        return fail("at " + where.join(QLatin1Char(',')).toStdString() + " the pointer is over " + describeXWindow(windowUnderThePointer()) +
                    ", not over " + describeWidget(window));
    if (!xdotool({QStringLiteral("click"), QStringLiteral("1")}))
        return fail("xdotool could not click");
    return true;
}

std::string DesktopFocusReport()
{
    const QString active = ask(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
    const QRegularExpressionMatch id = QRegularExpression(QStringLiteral("window id # (0x[0-9a-fA-F]+)")).match(active);
    std::string report = "the program's active window: " + describeWidget(QApplication::activeWindow());
    if (QWidget *modal = QApplication::activeModalWidget())
        report += ", its modal window: " + describeWidget(modal);
    if (QWidget *popup = QApplication::activePopupWidget())
        report += ", its popup: " + describeWidget(popup);
    report += "; the X server's input focus: " +
              describeXWindow(ask(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus"), QStringLiteral("-f")}).toULongLong());
    report += "; the window manager's active window: " + (id.hasMatch() ? describeXWindow(id.captured(1).toULongLong(nullptr, 16)) : active.toStdString());
    report += "; under the pointer: " + describeXWindow(windowUnderThePointer());
    return report;
}

ShownModalCloser::ShownModalCloser(const char *className)
    : m_className(className)
{
    m_watch.callOnTimeout([this] { closeIfShown(); });
    m_watch.start(10);
}

void ShownModalCloser::closeIfShown()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->inherits(m_className) || !modal->windowHandle() || !modal->windowHandle()->isExposed())
        return;
    ++m_closed;
    modal->close();
}
