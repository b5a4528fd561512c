#pragma once

#include <QByteArray>
#include <QMargins>
#include <QRect>
#include <QString>
#include <optional>

class QWidget;

namespace Ui {

// The borders and title bar the window manager drew around a top-level window, as the window
// manager itself announces them (its frame extents on X11), or none while it has not framed the
// window (not yet shown, hidden again, or no window manager that says).
//
// Qt's own frame geometry is not enough to keep a frame on the screen: it measures the frame
// once, as the window manager takes the window in, and keeps that measure until the window next
// moves. Measured while the window manager was still fitting the window into its frame, it
// holds no title bar at the top and the title bar's height at the foot, and so puts the frame
// lower than it stands.
std::optional<QMargins> AnnouncedFrameMargins(const QWidget *window);

// Whether the window manager holds the window maximised (either way) or full screen, as it
// announces it; none where no window manager can say (another platform, or a window not yet
// made).
std::optional<bool> AnnouncedMaximisedOrFullScreen(const QWidget *window);

// Whether a native event (as a native event filter is given it) is news of the window manager's
// about the window: a place it gave it, or a new frame or state it announces for it.
bool IsWindowManagerNews(const QWidget *window, const QByteArray &eventType, void *message);

// Where the X server has the window's client area now (the toolkit learns it some moments later);
// none on another platform.
std::optional<QRect> BoundsOnTheServer(const QWidget *window);

// The title as Qt hands it to the window manager: the program's name after an em dash.
QString TitleAsHanded(const QWidget *window);

// The width a window's frame needs for its title bar to show the title whole: the title as the
// window manager is given it (the program's name after it), in the bold face title bars draw,
// beside the bar's icon and buttons. A window manager shortens a longer title in its middle
// ("Saving...endrel").
int TitleBarWidth(const QWidget *window);

// Keeps the window at least as wide as its title bar needs; called again when the title changes.
void KeepTitleWhole(QWidget *window);

} // namespace Ui
