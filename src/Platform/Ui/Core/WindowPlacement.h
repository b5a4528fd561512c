#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>
#include <optional>

class QWidget;

// Window placement for view commands: border, state, stay-on-top and full screen, and the text
// form of a window state for settings files.
namespace Ui {

enum class BorderStyle { Sizeable, None };

BorderStyle GetBorderStyle(const QWidget *window);
// Changing the frame re-creates the native window; a shown window is shown again.
void SetBorderStyle(QWidget *window, BorderStyle style);
void SetStayOnTop(QWidget *window, bool onTop);

// What a window was before it went full screen.
struct WindowPlacement {
    BorderStyle border = BorderStyle::Sizeable;
    Qt::WindowStates state = Qt::WindowNoState;
    QRect bounds;
};

// The window's bounds (of the normal state when it is maximised or full screen).
QRect NormalBounds(const QWidget *window);
// The bounds to keep in the window's settings file: its normal bounds, or, for a window of its
// own that a panel or a smaller screen has put aside, the place it goes back to (a restart while
// it stands aside keeps that place).
QRect BoundsToKeep(const QWidget *window);
// Takes the border away and fills the monitor; returns what was there before.
WindowPlacement EnterFullScreen(QWidget *window);
// Border, state, position and size back as they were, the window whole on the work area around
// its place; the normal place held until the window manager has done with the window (as for
// Size to Work Area).
void RestorePlacement(QWidget *window, const WindowPlacement &placement);

// Normal state, the window with its frame as large as the work area of its monitor and on it: the
// title bar stays below a task bar at the top, and in reach.
void SizeToWorkArea(QWidget *window);
// Normal state and that size, the place kept where the window, frame and all, is whole on the
// work area of its monitor, else moved inside it; a size the work area cannot hold is made to fit
// it and centred on it, so that no window is ever larger than its screen.
void SizeWithinWorkArea(QWidget *window, QSize size);

// Resizes the window to the size wanted, made no larger than the work area of the monitor that
// shows its owner (the main window where it has none) with room left for its frame and title
// bar, and keeps it on that work area as it shows (OwnWindowPlacement): a window designed for a
// large monitor opens whole on a small one.
void ResizeWithinWorkArea(QWidget *window, QSize wanted);

// Opens the window over the middle of its owner (the window of its parent, else the main window,
// where none is given), or in the middle of the work area of the owner's monitor, as every
// window of its own opens (OwnWindowPlacement): frame included, whole on that work area, at its
// size then. At once where it shows, else as it shows.
void CentreOnOwner(QWidget *window, QWidget *owner = nullptr);
void CentreOnOwnersScreen(QWidget *window, QWidget *owner = nullptr);

// Room for the window manager's borders and title bar while a window's frame is not yet known.
QMargins EstimatedFrameMargins();
// The window manager's frame around the window where it is known: none for a borderless one; as
// the window manager announces it once it has framed the window, else as Qt measured it while the
// window shows; nothing before the window manager has framed it.
std::optional<QMargins> KnownFrameMarginsOf(const QWidget *window);
// As KnownFrameMarginsOf, estimated where it is not known.
QMargins FrameMarginsOf(const QWidget *window);
// The client area's bounds moved, and made smaller where they must, so that the window with its
// frame lies wholly inside the work area: a place kept on a larger screen, or one the window
// manager's title bar would stand above, opens within reach.
QRect BoundsInside(const QRect &bounds, const QMargins &frame, const QRect &work);
// As BoundsInside, but a size the work area cannot hold with the frame is made to fit it and
// centred on it rather than left at its corner.
QRect SizedInside(const QRect &bounds, const QMargins &frame, const QRect &work);
// The work area of the monitor that shows most of the bounds; the primary monitor's where none
// shows any of them (a monitor unplugged since).
QRect WorkAreaAround(const QRect &bounds);
// Brings the window's normal bounds inside the work area around them with the frame estimated,
// whatever its state: a window maximised or full screen goes back to them when restored.
void KeepNormalBoundsInside(QWidget *window);
// As KeepNormalBoundsInside, for bounds kept from an earlier run: by the frame the window
// manager drew around the window (or one like it) standing normal; before it has drawn one, a
// place whose client area is whole on the work area stays, and the window is kept on the screen
// by its real frame as it is restored (OwnWindowPlacement).
void KeepRestoredNormalBoundsInside(QWidget *window);

// "Normal", "Minimized", "Maximized", "FullScreen".
QString WindowStateText(Qt::WindowStates state);
Qt::WindowStates WindowStateFromText(const QString &text);

} // namespace Ui
