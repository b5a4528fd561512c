#include "Platform/Ui/Core/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include "Platform/Ui/Core/WindowManagerFrame.h"

namespace Ui {
namespace {

void setFlag(QWidget *window, Qt::WindowType flag, bool on)
{
    if (window->windowFlags().testFlag(flag) == on)
        return;
    const bool shown = window->isVisible();
    window->setWindowFlag(flag, on);
    if (shown)
        window->show();
}

// The frame of a normal window filling the work area of its monitor.
QRect WorkAreaClient(const QWidget *window, const QScreen *monitor)
{
    return monitor->availableGeometry().marginsRemoved(FrameMarginsOf(window));
}

// A window manager takes a maximised window back to the place it kept for it some moments after
// it is asked, over a place the program gave it meanwhile, and frames it anew (the frame of a
// normal window is announced later than its place, with no event of its own). For some seconds
// after, each place the window manager reports is answered with the work area again, and the
// frame is looked at a few times a second besides, so that a late frame or a window manager
// slowed by a loaded machine still ends with the frame on the work area.
class WorkAreaOnceRestored : public QObject {
public:
    WorkAreaOnceRestored(QWidget *window, QScreen *monitor) : QObject(window), m_window(window), m_monitor(monitor)
    {
        window->installEventFilter(this);
        auto *look = new QTimer(this);
        look->setInterval(LookEveryMs);
        connect(look, &QTimer::timeout, this, [this] { place(); });
        look->start();
        QTimer::singleShot(WatchedForMs, this, &QObject::deleteLater);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool reported = event->type() == QEvent::Resize || event->type() == QEvent::Move;
        if (watched == m_window && reported && event->spontaneous())
            QTimer::singleShot(0, this, [this] { place(); });
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr int WatchedForMs = 5000;
    static constexpr int LookEveryMs = 100;

    void place()
    {
        if (!m_monitor || m_window->windowState() != Qt::WindowNoState)
            return;
        const QRect client = WorkAreaClient(m_window, m_monitor);
        if (m_window->geometry() != client)
            m_window->setGeometry(client);
    }

    QWidget *m_window;
    QPointer<QScreen> m_monitor;
};

} // namespace

BorderStyle GetBorderStyle(const QWidget *window)
{
    return window->windowFlags().testFlag(Qt::FramelessWindowHint) ? BorderStyle::None : BorderStyle::Sizeable;
}

void SetBorderStyle(QWidget *window, BorderStyle style)
{
    setFlag(window, Qt::FramelessWindowHint, style == BorderStyle::None);
}

void SetStayOnTop(QWidget *window, bool onTop)
{
    setFlag(window, Qt::WindowStaysOnTopHint, onTop);
}

QRect NormalBounds(const QWidget *window)
{
    const bool placed = window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized);
    const QRect normal = window->normalGeometry();
    return placed && normal.isValid() ? normal : window->geometry();
}

WindowPlacement EnterFullScreen(QWidget *window)
{
    // A window that is full screen already (a terminal restored so) goes back to its normal
    // state when it leaves, not to full screen again.
    WindowPlacement before{GetBorderStyle(window), window->windowState() & ~(Qt::WindowFullScreen | Qt::WindowMinimized), NormalBounds(window)};
    if (window->windowState() != Qt::WindowNoState)
        window->setWindowState(Qt::WindowNoState);
    SetBorderStyle(window, BorderStyle::None);
    // A borderless maximised window is what covers the task bar on the desktop this was made
    // for; window managers here do that for the full-screen state.
    window->setWindowState(Qt::WindowFullScreen);
    return before;
}

void RestorePlacement(QWidget *window, const WindowPlacement &placement)
{
    SetBorderStyle(window, placement.border);
    // The bounds belong to the normal state; a maximised window keeps them for when it is
    // restored.
    window->setWindowState(Qt::WindowNoState);
    if (placement.bounds.isValid())
        window->setGeometry(placement.bounds);
    window->setWindowState(placement.state);
}

void SizeToWorkArea(QWidget *window)
{
    const bool restored = window->isVisible() && (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    window->setWindowState(Qt::WindowNoState);
    QScreen *monitor = window->screen();
    window->setGeometry(WorkAreaClient(window, monitor));
    if (restored)
        new WorkAreaOnceRestored(window, monitor);
}

void ResizeWithinWorkArea(QWidget *window, QSize wanted)
{
    const QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : window;
    const QScreen *monitor = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (monitor) {
        const QSize frame(16, window->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 16);
        wanted = wanted.boundedTo(monitor->availableGeometry().size() - frame);
    }
    window->resize(wanted);
}

QMargins EstimatedFrameMargins()
{
    constexpr int border = 8;
    constexpr int titleBar = 30;
    return QMargins(border, titleBar, border, border);
}

QMargins FrameMarginsOf(const QWidget *window)
{
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return {};
    if (const std::optional<QMargins> announced = AnnouncedFrameMargins(window))
        return *announced;
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    if (window->isVisible() && frame != client)
        return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(), frame.bottom() - client.bottom());
    return EstimatedFrameMargins();
}

QRect BoundsInside(const QRect &bounds, const QMargins &frame, const QRect &work)
{
    const QRect room = work.marginsRemoved(frame);
    if (room.isEmpty())
        return bounds;
    QRect inside(bounds.topLeft(), bounds.size().boundedTo(room.size()));
    inside.moveLeft(qBound(room.left(), inside.left(), room.right() - inside.width() + 1));
    inside.moveTop(qBound(room.top(), inside.top(), room.bottom() - inside.height() + 1));
    return inside;
}

QRect WorkAreaAround(const QRect &bounds)
{
    const QScreen *best = nullptr;
    qint64 bestShown = 0;
    for (const QScreen *monitor : QGuiApplication::screens()) {
        const QRect shown = monitor->geometry().intersected(bounds);
        const qint64 area = qint64(shown.width()) * shown.height();
        if (!shown.isEmpty() && area > bestShown) {
            best = monitor;
            bestShown = area;
        }
    }
    if (!best)
        best = QGuiApplication::primaryScreen();
    return best ? best->availableGeometry() : QRect();
}

void KeepNormalBoundsInside(QWidget *window)
{
    const QRect normal = NormalBounds(window);
    const QRect work = WorkAreaAround(normal);
    if (!work.isValid())
        return;
    const QRect inside = BoundsInside(normal, EstimatedFrameMargins(), work);
    if (inside == normal)
        return;
    const Qt::WindowStates state = window->windowState();
    if (state != Qt::WindowNoState)
        window->setWindowState(Qt::WindowNoState);
    window->setGeometry(inside);
    if (state != Qt::WindowNoState)
        window->setWindowState(state);
}

QString WindowStateText(Qt::WindowStates state)
{
    if (state & Qt::WindowMinimized)
        return QStringLiteral("Minimized");
    if (state & Qt::WindowFullScreen)
        return QStringLiteral("FullScreen");
    if (state & Qt::WindowMaximized)
        return QStringLiteral("Maximized");
    return QStringLiteral("Normal");
}

Qt::WindowStates WindowStateFromText(const QString &text)
{
    if (text.compare(QLatin1String("Minimized"), Qt::CaseInsensitive) == 0)
        return Qt::WindowMinimized;
    if (text.compare(QLatin1String("Maximized"), Qt::CaseInsensitive) == 0)
        return Qt::WindowMaximized;
    if (text.compare(QLatin1String("FullScreen"), Qt::CaseInsensitive) == 0)
        return Qt::WindowFullScreen;
    return Qt::WindowNoState;
}

} // namespace Ui
