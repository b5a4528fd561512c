#include "Platform/Ui/Core/WindowPlacement.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "Platform/Ui/Core/OwnWindowPlacement.h"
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
// it is asked, over the place the program gave it meanwhile, and frames it anew (a normal
// window's frame differs from a maximised one's); on a loaded machine those moments can be long.
// Until the window manager has said the window is normal, and has framed it so and shown it at
// the place wanted, each place it reports and each frame or state it announces is answered with
// the place wanted again (worked out anew from the frame as it is then). The watch ends with
// that, with the window maximised again or hidden, or after more answers than a window manager
// that gives way ever needs.
class NormalPlaceHeld : public QObject, public QAbstractNativeEventFilter {
public:
    using Wanted = std::function<QRect(const QWidget *window)>;

    NormalPlaceHeld(QWidget *window, Wanted wanted)
        : QObject(window), m_window(window), m_wanted(std::move(wanted))
    {
        setObjectName(QStringLiteral("NormalPlaceHeld"));
        m_quiet.setSingleShot(true);
        m_quiet.setInterval(QuietMs);
        connect(&m_quiet, &QTimer::timeout, this, [this] { finish(); });
        m_stale.setSingleShot(true);
        m_stale.setInterval(StaleMs);
        connect(&m_stale, &QTimer::timeout, this, [this] { askAgain(); });
        window->installEventFilter(this);
        qApp->installNativeEventFilter(this);
        answer();
    }
    ~NormalPlaceHeld() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (IsWindowManagerNews(m_window, eventType, message))
            lookAgain();
        return false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            // The window manager put the window elsewhere.
            if (event->spontaneous())
                lookAgain();
            break;
        case QEvent::WindowStateChange:
            lookAgain();
            break;
        case QEvent::Hide:
            finish();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr int MostAnswers = 20;
    // How long the window manager stays quiet, the window where wanted, before the watch ends.
    static constexpr int QuietMs = 1500;
    // How long the window manager stays quiet, the window elsewhere, before it is asked again.
    static constexpr int StaleMs = 500;

    // Once the events of this moment are all in: a report and an announcement often come
    // together.
    void lookAgain()
    {
        m_askedAgain = false;
        if (m_lookPending)
            return;
        m_lookPending = true;
        QTimer::singleShot(0, this, [this] {
            m_lookPending = false;
            answer();
        });
    }

    void answer()
    {
        if (m_finished)
            return;
        // Without a window manager that says (another platform), the window is where it is put.
        const std::optional<bool> maximised = AnnouncedMaximisedOrFullScreen(m_window);
        if (m_window->windowState() != Qt::WindowNoState) {
            // The user maximised it again once the window manager had let it go.
            if (m_normalAnnounced)
                finish();
            return;
        }
        const bool normal = !maximised.value_or(false);
        m_normalAnnounced = m_normalAnnounced || normal;
        const QRect wanted = m_wanted(m_window);
        if (m_window->geometry() != wanted) {
            if (++m_answers > MostAnswers) {
                finish();
                return;
            }
            m_window->setGeometry(wanted);
        }
        // Done once the window manager has done as asked and then kept quiet a while: on a
        // loaded machine it may announce the normal state before it puts the window back at
        // the place it kept, and that late place is news to answer too.
        const bool framed = !m_framesAnnounced || AnnouncedFrameMargins(m_window).has_value();
        const bool whereWanted = BoundsOnTheServer(m_window).value_or(wanted) == wanted;
        if (normal && framed && whereWanted)
            m_quiet.start();
        else
            m_quiet.stop();
        if (normal && framed && !whereWanted && m_window->geometry() == wanted)
            m_stale.start();
        else
            m_stale.stop();
    }

    // The toolkit holds the window at the place wanted while the window manager, quiet now, has
    // it elsewhere: a window framed anew (its border given back) was mapped with its place
    // taken as its frame's. A place the toolkit has already is not sent again, so the window
    // is sent one pixel aside first, once for each piece of news.
    void askAgain()
    {
        if (m_finished || m_askedAgain)
            return;
        if (++m_answers > MostAnswers) {
            finish();
            return;
        }
        m_askedAgain = true;
        const QRect wanted = m_wanted(m_window);
        m_window->setGeometry(wanted.translated(0, 1));
        m_window->setGeometry(wanted);
    }

    void finish()
    {
        m_finished = true;
        m_quiet.stop();
        m_stale.stop();
        qApp->removeNativeEventFilter(this);
        deleteLater();
    }

    QWidget *m_window;
    Wanted m_wanted;
    // A window manager that framed the window once frames it again when it is normal.
    const bool m_framesAnnounced = AnnouncedFrameMargins(m_window).has_value();
    bool m_normalAnnounced = false;
    bool m_lookPending = false;
    bool m_finished = false;
    int m_answers = 0;
    bool m_askedAgain = false;
    QTimer m_quiet;
    QTimer m_stale;
};

// Normal state, and the place wanted held until the window manager has done with the window.
void HoldNormalPlace(QWidget *window, NormalPlaceHeld::Wanted wanted)
{
    // The watch of a command given before ends: the newer one's place is the one wanted.
    delete window->findChild<QObject *>(QStringLiteral("NormalPlaceHeld"), Qt::FindDirectChildrenOnly);
    window->setWindowState(Qt::WindowNoState);
    new NormalPlaceHeld(window, std::move(wanted));
}

void OpenInTheMiddle(QWidget *window, QWidget *owner, DefaultPlace place)
{
    OwnWindowPlacement *placement = OwnWindowPlacement::Of(window);
    placement->SetDefaultPlace(place);
    if (owner)
        placement->SetOwner(owner);
    placement->OpenInDefaultPlace();
}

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

QRect BoundsToKeep(const QWidget *window)
{
    if (const auto *placement = window->findChild<OwnWindowPlacement *>(QString(), Qt::FindDirectChildrenOnly))
        return placement->PlaceToKeep();
    return NormalBounds(window);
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
    const QRect bounds = placement.bounds.isValid() ? placement.bounds : NormalBounds(window);
    SetBorderStyle(window, placement.border);
    if (placement.state & Qt::WindowMaximized) {
        // The bounds belong to the normal state, which the window goes back to when restored.
        window->setWindowState(Qt::WindowNoState);
        window->setGeometry(bounds);
        window->setWindowState(placement.state);
        return;
    }
    // A window manager leaving full screen takes the window back to the place it kept for it
    // some moments later, as it does leaving the maximised state.
    HoldNormalPlace(window, [bounds](const QWidget *shown) { return SizedInside(bounds, FrameMarginsOf(shown), WorkAreaAround(bounds)); });
}

void SizeToWorkArea(QWidget *window)
{
    const QPointer<QScreen> monitor = window->screen();
    HoldNormalPlace(window, [monitor](const QWidget *shown) { return monitor ? WorkAreaClient(shown, monitor) : shown->geometry(); });
}

QRect SizedInside(const QRect &bounds, const QMargins &frame, const QRect &work)
{
    const QRect room = work.marginsRemoved(frame);
    if (room.isEmpty())
        return bounds;
    if (room.width() >= bounds.width() && room.height() >= bounds.height())
        return BoundsInside(bounds, frame, work);
    const QSize size = bounds.size().boundedTo(room.size());
    const QSize outer = size.grownBy(frame);
    const QPoint frameTopLeft(work.left() + (work.width() - outer.width()) / 2, work.top() + (work.height() - outer.height()) / 2);
    return QRect(frameTopLeft + QPoint(frame.left(), frame.top()), size);
}

void SizeWithinWorkArea(QWidget *window, QSize size)
{
    const QPointer<QScreen> monitor = window->screen();
    const QRect bounds(NormalBounds(window).topLeft(), size);
    HoldNormalPlace(window, [monitor, bounds](const QWidget *shown) {
        return monitor ? SizedInside(bounds, FrameMarginsOf(shown), monitor->availableGeometry()) : bounds;
    });
}

void ResizeWithinWorkArea(QWidget *window, QSize wanted)
{
    // Sized and placed as every window of its own is: no larger than the work area of the
    // owner's monitor with the frame as the window manager draws it, and opened on it.
    OwnWindowPlacement *placement = OwnWindowPlacement::Of(window);
    window->resize(wanted);
    placement->FitOwnersWorkArea();
}

void CentreOnOwner(QWidget *window, QWidget *owner)
{
    OpenInTheMiddle(window, owner, DefaultPlace::CentredOnOwner);
}

void CentreOnOwnersScreen(QWidget *window, QWidget *owner)
{
    OpenInTheMiddle(window, owner, DefaultPlace::CentredOnScreen);
}

QMargins EstimatedFrameMargins()
{
    constexpr int border = 8;
    constexpr int titleBar = 30;
    return QMargins(border, titleBar, border, border);
}

std::optional<QMargins> KnownFrameMarginsOf(const QWidget *window)
{
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return QMargins();
    if (const std::optional<QMargins> announced = AnnouncedFrameMargins(window))
        return announced;
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    if (window->isVisible() && frame != client)
        return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(), frame.bottom() - client.bottom());
    return std::nullopt;
}

QMargins FrameMarginsOf(const QWidget *window)
{
    return KnownFrameMarginsOf(window).value_or(EstimatedFrameMargins());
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

namespace {

// Sets the window's normal bounds, whatever its state.
void SetNormalBounds(QWidget *window, const QRect &bounds)
{
    const Qt::WindowStates state = window->windowState();
    if (state != Qt::WindowNoState)
        window->setWindowState(Qt::WindowNoState);
    window->setGeometry(bounds);
    if (state != Qt::WindowNoState)
        window->setWindowState(state);
}

} // namespace

void KeepNormalBoundsInside(QWidget *window)
{
    const QRect normal = NormalBounds(window);
    const QRect work = WorkAreaAround(normal);
    if (!work.isValid())
        return;
    const QRect inside = BoundsInside(normal, EstimatedFrameMargins(), work);
    if (inside == normal)
        return;
    SetNormalBounds(window, inside);
}

void KeepRestoredNormalBoundsInside(QWidget *window)
{
    const QRect normal = NormalBounds(window);
    const QRect work = WorkAreaAround(normal);
    if (!work.isValid())
        return;
    const std::optional<QMargins> frame = OwnWindowPlacement::Of(window)->NormalFrameSeen();
    // A guess of the frame, thicker than the window manager's at the screen's edges, would take
    // a place the user put against them a few pixels away from it: while the client area is
    // whole there, the place stays, and the real frame decides once the window is restored.
    if (!frame && work.contains(normal))
        return;
    const QRect inside = BoundsInside(normal, frame.value_or(EstimatedFrameMargins()), work);
    if (inside != normal)
        SetNormalBounds(window, inside);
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
