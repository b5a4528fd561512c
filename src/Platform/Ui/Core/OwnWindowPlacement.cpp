#include "Platform/Ui/Core/OwnWindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/ClearPlace.h"
#include "Platform/Ui/Core/MinimisedAlone.h"
#include "Platform/Ui/Core/WindowManagerFrame.h"
#include "Platform/Ui/Core/WindowPlacement.h"

namespace Ui {

OwnWindowPlacement::OwnWindowPlacement(QWidget *window, DefaultPlace place, QWidget *owner)
    : QObject(window), m_window(window), m_place(place), m_owner(owner)
{
    setObjectName(QStringLiteral("OwnWindowPlacement"));
    window->installEventFilter(this);
}

OwnWindowPlacement *OwnWindowPlacement::Of(QWidget *window)
{
    if (auto *placement = window->findChild<OwnWindowPlacement *>(QString(), Qt::FindDirectChildrenOnly))
        return placement;
    return new OwnWindowPlacement(window, DefaultPlace::CentredOnOwner);
}

void OwnWindowPlacement::SetMinimisedAlone()
{
    if (!m_window->findChild<MinimisedAlone *>(QString(), Qt::FindDirectChildrenOnly))
        new MinimisedAlone(m_window, OwnerWindow());
}

void OwnWindowPlacement::SetComesBackWhenMinimised()
{
    if (!m_window->findChild<MinimisedAlone *>(QString(), Qt::FindDirectChildrenOnly))
        new MinimisedAlone(m_window, OwnerWindow(), MinimisedAlone::Afterwards::StaysInView);
}

void OwnWindowPlacement::ShowInView()
{
    if (m_window->windowState() & Qt::WindowMinimized)
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
}

QWidget *OwnWindowPlacement::OwnerWindow() const
{
    QWidget *owner = m_owner ? m_owner.data() : m_window->parentWidget();
    if (!owner)
        owner = MainForm();
    owner = owner ? owner->window() : nullptr;
    return owner == m_window ? nullptr : owner;
}

QScreen *OwnWindowPlacement::OwnerScreen() const
{
    if (const QWidget *owner = OwnerWindow(); owner && owner->screen())
        return owner->screen();
    return m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
}

namespace {

// The frame the window manager last drew around a window of its own standing in the normal
// state: the same window manager frames the next one alike.
std::optional<QMargins> &LastOwnWindowFrame()
{
    static std::optional<QMargins> frame;
    return frame;
}

bool FramedInTheNormalState(const QWidget *window)
{
    return AnnouncedMaximisedOrFullScreen(window) == false && !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

} // namespace

QMargins OwnWindowPlacement::FrameMargins() const
{
    if (const std::optional<QMargins> known = KnownFrameMarginsOf(m_window))
        return *known;
    return LikelyFrame();
}

std::optional<QMargins> OwnWindowPlacement::NormalFrameSeen() const
{
    if (m_window->windowFlags() & Qt::FramelessWindowHint)
        return QMargins();
    if (m_window->isVisible() && FramedInTheNormalState(m_window))
        if (const std::optional<QMargins> announced = AnnouncedFrameMargins(m_window))
            return announced;
    if (m_lastFrame)
        return m_lastFrame;
    // A maximised owner's frame has no borders: it tells nothing of a normal window's.
    if (const QWidget *owner = OwnerWindow(); owner && !(owner->windowFlags() & Qt::FramelessWindowHint) && FramedInTheNormalState(owner))
        if (const std::optional<QMargins> ownersFrame = AnnouncedFrameMargins(owner))
            return ownersFrame;
    return LastOwnWindowFrame();
}

QMargins OwnWindowPlacement::LikelyFrame() const
{
    return NormalFrameSeen().value_or(EstimatedFrameMargins());
}

void OwnWindowPlacement::FitWorkArea(const QRect &work)
{
    const QMargins frame = FrameMargins();
    const QSize room(work.width() - frame.left() - frame.right(), work.height() - frame.top() - frame.bottom());
    // A size kept from a smaller screen, or given for one, is no smaller than the least its
    // content reads right in (its minimum size hint) where this screen has the room: a cramped
    // size once stored would break the words of its tables on every screen after.
    const QSize wanted = m_noSmallerThanContent ? m_window->size().expandedTo(m_window->minimumSizeHint()) : m_window->size();
    const QSize size = wanted.boundedTo(room);
    if (size != m_window->size())
        m_window->resize(size);
}

void OwnWindowPlacement::FitOwnersWorkArea()
{
    if (const QScreen *monitor = OwnerScreen())
        FitWorkArea(monitor->availableGeometry());
}

void OwnWindowPlacement::OpenInDefaultPlace()
{
    m_displaced = false;
    PlaceByDefault();
    if (m_window->isVisible())
        return;
    // Placed again as it shows, by the sizes and the frame known then: as a window never placed,
    // the place it has now is not its own.
    m_shown = false;
    m_window->setAttribute(Qt::WA_Moved, false);
}

QPoint OwnWindowPlacement::ClearOfOwnersStatusBar(QPoint frameTopLeft, QSize frame, const QRect &work) const
{
    const QWidget *owner = OwnerWindow();
    const auto *bar = owner && owner->isVisible() ? owner->findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!bar || !bar->isVisible())
        return frameTopLeft;
    const QRect shown(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    if (!QRect(frameTopLeft, frame).intersects(shown))
        return frameTopLeft;
    // Where the window fits above it; else it stays whole on the work area, over the bar.
    const int above = shown.top() - qMax(0, m_inset.height()) - frame.height();
    return above >= work.top() ? QPoint(frameTopLeft.x(), above) : frameTopLeft;
}

QRect OwnWindowPlacement::ClearOfOwnersParts(QPoint frameTopLeft, QSize frame, const QRect &work) const
{
    const QWidget *owner = OwnerWindow();
    if (!owner || !owner->isVisible())
        return QRect(frameTopLeft, frame);
    const QList<QRect> parts = WorkingPartsOn(owner);
    if (const std::optional<QPoint> clear = NearestClearPlace(frameTopLeft, frame, work, parts))
        return QRect(*clear, frame);
    if (!m_leastHeightForAClearPlace)
        return QRect(frameTopLeft, frame);
    // A list in the window gives up rows before the window covers a button of its screen.
    constexpr int step = 8;
    const int least = qMax(m_leastHeightForAClearPlace(), m_window->minimumHeight());
    for (int height = m_window->height() - step; height >= least; height -= step) {
        const QSize shorter(frame.width(), frame.height() - (m_window->height() - height));
        if (const std::optional<QPoint> clear = NearestClearPlace(frameTopLeft, shorter, work, parts))
            return QRect(*clear, shorter);
    }
    return QRect(frameTopLeft, frame);
}

void OwnWindowPlacement::PlaceByDefault()
{
    const QScreen *monitor = OwnerScreen();
    if (!monitor)
        return;
    const QRect work = monitor->availableGeometry();
    FitWorkArea(work);
    const QMargins frame = FrameMargins();
    const QRect outer = m_window->geometry().marginsAdded(frame);
    const QPoint inset(qMax(0, m_inset.width()), qMax(0, m_inset.height()));
    QPoint topLeft; // of the frame
    switch (m_place) {
    case DefaultPlace::CentredOnOwner:
    case DefaultPlace::CentredOnScreen: {
        const QWidget *owner = m_place == DefaultPlace::CentredOnOwner ? OwnerWindow() : nullptr;
        const QRect over = owner && owner->isVisible() ? owner->frameGeometry() : work;
        topLeft = over.center() - QPoint(outer.width() / 2, outer.height() / 2);
        break;
    }
    case DefaultPlace::BottomRightCorner:
        topLeft = QPoint(work.right() - inset.x() - outer.width() + 1, work.bottom() - inset.y() - outer.height() + 1);
        break;
    case DefaultPlace::TopRightCorner:
        topLeft = QPoint(work.right() - inset.x() - outer.width() + 1, work.top() + inset.y());
        break;
    }
    // Whole on the work area whatever the owner's place or the inset.
    topLeft.setX(qBound(work.left(), topLeft.x(), qMax(work.left(), work.right() - outer.width() + 1)));
    topLeft.setY(qBound(work.top(), topLeft.y(), qMax(work.top(), work.bottom() - outer.height() + 1)));
    QSize size = m_window->size();
    if (m_place == DefaultPlace::BottomRightCorner || m_place == DefaultPlace::TopRightCorner) {
        const QRect clear = ClearOfOwnersParts(ClearOfOwnersStatusBar(topLeft, outer.size(), work), outer.size(), work);
        topLeft = clear.topLeft();
        size.rheight() -= outer.height() - clear.height();
    }
    m_window->setGeometry(QRect(topLeft + QPoint(frame.left(), frame.top()), size));
    m_placedAt = m_window->geometry().topLeft();
    m_placedByDefault = true;
    if ((m_place == DefaultPlace::BottomRightCorner || m_place == DefaultPlace::TopRightCorner) && !m_placeAgainDone)
        PlaceAgainOnceTheOwnerIsLaidOut();
}

void OwnWindowPlacement::PlaceAgainOnceTheOwnerIsLaidOut()
{
    if (m_placeAgainAsked)
        return;
    m_placeAgainAsked = true;
    // A screen shows its window beside it as it is made, before the main window shows and lays
    // out that screen: the parts the place keeps clear of are the screen's only once its layout
    // has run, after the events already waiting.
    QTimer::singleShot(0, this, [this] {
        m_placeAgainAsked = false;
        if (m_window->isVisible() && m_window->geometry().topLeft() == m_placedAt
            && !(m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) {
            m_placeAgainDone = true;
            PlaceByDefault();
            m_placeAgainDone = false;
        }
    });
}

bool OwnWindowPlacement::WholeOnAScreen(const QRect &bounds) const
{
    return WholeOnAScreen(bounds, FrameMargins());
}

bool OwnWindowPlacement::WholeOnAScreen(const QRect &bounds, const QMargins &frame) const
{
    const QRect outer = bounds.marginsAdded(frame);
    if (!m_apart) {
        const QScreen *monitor = OwnerScreen();
        return !monitor || monitor->availableGeometry().contains(outer);
    }
    for (const QScreen *monitor : QGuiApplication::screens())
        if (monitor->availableGeometry().contains(outer))
            return true;
    return false;
}

bool OwnWindowPlacement::WholeOnAScreen() const
{
    return WholeOnAScreen(m_window->geometry());
}

bool OwnWindowPlacement::UnderAPanel(const QRect &bounds) const
{
    if (WholeOnAScreen(bounds))
        return false;
    const QRect outer = bounds.marginsAdded(FrameMargins());
    if (!m_apart) {
        const QScreen *monitor = OwnerScreen();
        return monitor && monitor->geometry().contains(outer);
    }
    for (const QScreen *monitor : QGuiApplication::screens())
        if (monitor->geometry().contains(outer))
            return true;
    return false;
}

bool OwnWindowPlacement::MovedSinceDisplaced() const
{
    // A window manager may set a window a pixel or two off the place asked; a user's drag goes
    // further.
    constexpr int slack = 2;
    const QPoint moved = m_window->geometry().topLeft() - m_placedAt;
    return m_displaced && (qAbs(moved.x()) > slack || qAbs(moved.y()) > slack);
}

QRect OwnWindowPlacement::PlaceToKeep() const
{
    return m_displaced && !MovedSinceDisplaced() ? m_ownPlace : NormalBounds(m_window);
}

void OwnWindowPlacement::KeepOnScreen()
{
    Keep(false);
}

void OwnWindowPlacement::Keep(bool rememberOwnPlace)
{
    // A maximised or full-screen window is placed by its state; a minimised one is not in view.
    if (m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    // A window given no place lands where the window manager puts it: at the top left, over
    // the screen it was opened beside.
    const bool placed = m_shown || m_window->testAttribute(Qt::WA_Moved);
    const bool firstShow = !m_shown;
    m_shown = true;
    if (!placed) {
        m_displaced = false;
        PlaceByDefault();
        return;
    }
    // Dragged while it stood aside: where the user put it is its place now.
    if (MovedSinceDisplaced())
        m_displaced = false;
    // Opening at a place kept while a panel covers part of it (the program was left so): it
    // goes there once the panel has gone, as though it had shown there before.
    if (firstShow && !m_displaced && UnderAPanel(m_window->geometry())) {
        m_ownPlace = m_window->geometry();
        m_placedAt = m_ownPlace.topLeft();
        m_displaced = true;
    }
    if (m_displaced && WholeOnAScreen(m_ownPlace)) {
        m_displaced = false;
        m_window->setGeometry(m_ownPlace);
        return;
    }
    // The work area shrank under the window where it stood: that place is kept for when the
    // work area is back.
    if (rememberOwnPlace && !m_displaced && !WholeOnAScreen()) {
        m_ownPlace = m_window->geometry();
        m_placedAt = m_ownPlace.topLeft();
        m_displaced = true;
    }
    if (const QScreen *monitor = OwnerScreen(); monitor && !m_apart)
        FitWorkArea(monitor->availableGeometry());
    // Before the window manager has framed the window its frame is a guess: a place put
    // against the screen's edge with a thinner frame than guessed would be refused. While the
    // client area itself is whole there, the real frame decides (once it is drawn).
    const bool judgedByAGuess = !KnownFrameMarginsOf(m_window).has_value();
    if (!WholeOnAScreen() && !(judgedByAGuess && WholeOnAScreen(m_window->geometry(), QMargins())))
        PlaceByDefault();
}

void OwnWindowPlacement::StayAboveOwner()
{
    if (m_apart)
        return;
    const QWidget *owner = OwnerWindow();
    if (owner && owner->windowHandle() && m_window->windowHandle())
        m_window->windowHandle()->setTransientParent(owner->windowHandle());
}

void OwnWindowPlacement::WatchOwnerScreen()
{
    QScreen *monitor = OwnerScreen();
    if (monitor == m_watchedScreen)
        return;
    if (m_watchedScreen)
        disconnect(m_watchedScreen, nullptr, this, nullptr);
    m_watchedScreen = monitor;
    if (monitor)
        connect(monitor, &QScreen::availableGeometryChanged, this, [this] {
            if (m_window->isVisible())
                Keep(true);
        });
}

void OwnWindowPlacement::WatchOwnersMonitor()
{
    // The owner dragged to another monitor, or moved off one unplugged: the work area to keep
    // to is that monitor's.
    const QWidget *owner = OwnerWindow();
    QWindow *handle = owner ? owner->windowHandle() : m_window->windowHandle();
    if (!handle || handle == m_watchedOwner)
        return;
    if (m_watchedOwner)
        disconnect(m_watchedOwner, &QWindow::screenChanged, this, nullptr);
    m_watchedOwner = handle;
    connect(handle, &QWindow::screenChanged, this, [this] {
        WatchOwnerScreen();
        if (m_window->isVisible())
            Keep(true);
    });
}

void OwnWindowPlacement::WatchFirstExposure()
{
    QWindow *handle = m_window->windowHandle();
    if (handle && handle != m_watchedHandle) {
        if (m_watchedHandle)
            m_watchedHandle->removeEventFilter(this);
        m_watchedHandle = handle;
        handle->installEventFilter(this);
    }
    m_frameUnchecked = handle != nullptr;
}

void OwnWindowPlacement::CheckTheRealFrame()
{
    m_frameUnchecked = false;
    const bool byDefault = m_placedByDefault;
    // Placed by an estimate of the frame: a window manager with a taller title bar or wider
    // borders may have put part of it past the work area, or a window in its default place off
    // the middle or the corner by the difference.
    const std::optional<QMargins> announced = m_window->isVisible() ? AnnouncedFrameMargins(m_window) : std::nullopt;
    if (announced) {
        // A maximised window's frame has no borders: it tells nothing of the normal one's.
        if (FramedInTheNormalState(m_window)) {
            m_lastFrame = announced;
            LastOwnWindowFrame() = announced;
        }
        if (byDefault)
            PlaceByDefault();
        else
            KeepOnScreen();
    }
    m_placedByDefault = false;
}

void OwnWindowPlacement::WatchTheRestore(const QWindowStateChangeEvent &change)
{
    const bool wasPlacedByItsState = change.oldState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    if (!wasPlacedByItsState || m_window->windowState() != Qt::WindowNoState || !m_window->isVisible())
        return;
    // The window manager announces the normal state, the normal frame and the place as it
    // restores the window, in an order of its own and at times moments apart: the place is
    // looked at once it has stayed quiet a while. A place changed while it still works on the
    // window could be taken for the normal place it keeps.
    constexpr int QuietMs = 400;
    if (!m_restoreWatch) {
        m_restoreWatch = new QTimer(this);
        m_restoreWatch->setSingleShot(true);
        m_restoreWatch->setInterval(QuietMs);
        connect(m_restoreWatch, &QTimer::timeout, this, &OwnWindowPlacement::CheckTheRestoredPlace);
    }
    m_restoreUnchecked = true;
    m_restoreLooks = 0;
    m_restoreWatch->start();
}

void OwnWindowPlacement::CheckTheRestoredPlace()
{
    // A command that holds a normal place of its own (Size to Work Area, leaving full screen)
    // keeps the window on the screen itself.
    if (!m_restoreUnchecked || m_window->windowState() != Qt::WindowNoState || !m_window->isVisible()
        || m_window->findChild<QObject *>(QStringLiteral("NormalPlaceHeld"), Qt::FindDirectChildrenOnly)) {
        m_restoreUnchecked = false;
        return;
    }
    // Looked at again a little later, a few times at most: a window manager that never says
    // leaves the window where it put it.
    constexpr int MostLooks = 10;
    const auto later = [this] {
        if (++m_restoreLooks < MostLooks)
            m_restoreWatch->start();
        else
            m_restoreUnchecked = false;
    };
    // Not yet normal, or not yet framed so, as the window manager has it: its next news tells.
    // Without a window manager that says (another platform) the window is where it is put.
    const std::optional<bool> maximised = AnnouncedMaximisedOrFullScreen(m_window);
    const std::optional<QMargins> frame = AnnouncedFrameMargins(m_window);
    if (maximised.value_or(false) || (maximised.has_value() && !frame)) {
        later();
        return;
    }
    // The window manager may announce the normal state and frame before it gives the window its
    // normal place, and the toolkit learns that place some moments after the X server has it:
    // judged by the maximised bounds still held, the window would look too large for the screen.
    const std::optional<QRect> onTheServer = BoundsOnTheServer(m_window);
    if ((onTheServer && *onTheServer != m_window->geometry()) || m_window->geometry() == m_maximisedBounds) {
        later();
        return;
    }
    m_restoreUnchecked = false;
    if (frame) {
        m_lastFrame = frame;
        LastOwnWindowFrame() = frame;
    }
    KeepOnScreen();
}

bool OwnWindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::WindowStateChange)
        WatchTheRestore(*static_cast<QWindowStateChangeEvent *>(event));
    // As the window manager has it too: the place it restores the window to may come before
    // the toolkit hears of the normal state.
    if (watched == m_window && (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        && (m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && AnnouncedMaximisedOrFullScreen(m_window).value_or(true))
        m_maximisedBounds = m_window->geometry();
    // The window manager is still placing the restored window.
    if (watched == m_window && m_restoreUnchecked && event->spontaneous() && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        m_restoreWatch->start();
    // Shown by the program, not given back by the desktop from its taskbar.
    if (watched == m_window && event->type() == QEvent::Show && !event->spontaneous()) {
        m_placedByDefault = false;
        StayAboveOwner();
        KeepOnScreen();
        WatchOwnerScreen();
        WatchOwnersMonitor();
        WatchFirstExposure();
    }
    // The window manager has framed the window and mapped it: its frame is known now.
    if (watched == m_watchedHandle && event->type() == QEvent::Expose && m_frameUnchecked && m_watchedHandle->isExposed())
        CheckTheRealFrame();
    return QObject::eventFilter(watched, event);
}

} // namespace Ui
