#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>

class QScreen;
class QTimer;
class QWidget;
class QWindowStateChangeEvent;
class QWindow;

namespace Ui {

// Where a window of its own opens when it has no place of its own, or its place is not on the
// screen: over the middle of its owner, in the middle of the work area of the owner's monitor,
// or in a corner of that work area (the frame's corner, an inset away from the work area's, and
// clear of the owner's status bar where the owner has one in view there; where that covers a
// button, a field or words of the owner, the nearest place that covers none).
enum class DefaultPlace { CentredOnOwner, CentredOnScreen, BottomRightCorner, TopRightCorner };

// Keeps a window of its own (a tool window beside a screen, a dialog, a second window) where the
// user can reach it. A window has a place of its own once it was given one (restored from its
// settings file, or by the screen that opens it) or has shown; one without opens in its default
// place. Each time the program shows the window it
//   - makes it no larger than the work area of the monitor that shows its owner, frame included,
//     and, for a window that keeps its size in its settings file (SetNoSmallerThanItsContent), no
//     smaller than the least its content reads right in (its minimum size hint, which a window
//     whose content asks more than its layout's least says) where that work area has the room:
//     a size kept on a smaller screen does not stay cramped;
//   - keeps its place (one restored from its settings file, one the user gave it) only while the
//     whole window, frame included, lies on that work area, else puts it in its default place:
//     a place kept on a wider screen or another monitor would open out of reach;
//   - belongs it to its owner's window (its transient parent), which the window manager keeps it
//     above, unless told it stands apart;
// and while it shows it does the same again when that work area changes (another screen size, a
// panel added, a monitor unplugged) or the owner goes to another monitor. A window that so had to
// leave its place goes back to it once it is whole on the work area again (the panel gone, the
// screen as large as before, the owner back on that monitor), unless the user moved it in the
// meantime: where the user put it is its place then. A place kept that a panel covers as the
// window opens (on the owner's monitor, but not whole on its work area) is left the same way.
// Put in its default place by an estimate of the frame, it is put there again once the window
// manager has framed it.
//
// The owner is the one given, else the window of the window's parent, else the main form.
class OwnWindowPlacement : public QObject {
    Q_OBJECT
public:
    OwnWindowPlacement(QWidget *window, DefaultPlace place, QWidget *owner = nullptr);

    // The placement of the window, one centred on its owner made for it where it has none.
    static OwnWindowPlacement *Of(QWidget *window);

    void SetOwner(QWidget *owner) { m_owner = owner; }
    void SetDefaultPlace(DefaultPlace place) { m_place = place; }
    // Room between the window's frame and the corner of the work area.
    void SetCornerInset(QSize inset) { m_inset = inset; }
    // A window that stands apart (its own taskbar button, perhaps on a second monitor facing the
    // drivers) is not tied to its owner, and keeps a place that is whole on any monitor.
    void SetStandsApart(bool apart) { m_apart = apart; }
    // A window that offers to be minimised on its own (the Cameras window beside a screen): the
    // window manager minimises a window that belongs to another with that other, the whole
    // program; minimised by the user, it goes alone and the owner's window stays in view. Its
    // screen shows it again (ShowInView).
    void SetMinimisedAlone();
    // A window that waits for its closing (a modal one) is not minimised away: its owner stands
    // blocked under it, and the work in it is kept until it closes. Minimised all the same (the
    // window manager's window menu offers it), it comes back with its owner's window.
    void SetComesBackWhenMinimised();
    // A window whose size is restored from its settings file opens no smaller than its content
    // asks. A size the program gives (a share of the monitor) is kept as given.
    void SetNoSmallerThanItsContent(bool noSmaller) { m_noSmallerThanContent = noSmaller; }
    // A window whose list may give up rows (the Split Weigh window's weights) is made shorter in
    // its corner where its height has no place that covers none of its owner's parts, no shorter
    // than the height the function gives (its content whole, the list with its least rows).
    void SetShorterForAClearPlace(std::function<int()> leastHeight) { m_leastHeightForAClearPlace = std::move(leastHeight); }

    // Shows the window as its screen opens it: in view again where it was minimised (a tool
    // window has no taskbar button to come back by), and raised above the windows beside it.
    void ShowInView();

    // The owner's window, or none.
    QWidget *OwnerWindow() const;
    // The monitor that shows the owner's window (the window's own, or the primary one, without).
    QScreen *OwnerScreen() const;
    // The window manager's frame around the window: as it announces it once it has framed the
    // window, else as Qt last measured it; before the window manager has framed it, the frame it
    // last drew around it, else the owner's (in the normal state), else the last one it drew
    // around a window of its own, else estimated.
    QMargins FrameMargins() const;
    // The frame the window manager drew around the window standing normal, or around its owner
    // or the last window of its own so; none before it has drawn one (the frame is a guess then).
    std::optional<QMargins> NormalFrameSeen() const;
    // Puts the window in its default place, made to fit the owner's work area.
    void PlaceByDefault();
    // As on each show: made to fit, and in its default place unless it is whole on the screen.
    void KeepOnScreen();
    // Made no larger than the work area of the owner's monitor, frame included, and no smaller
    // than its minimum size hint where that work area has the room and the window asks so.
    void FitOwnersWorkArea();
    // In its default place now, and again as it shows where it does not yet: a place it was
    // given before is not its own.
    void OpenInDefaultPlace();
    // The place to keep in the settings file: the one it goes back to while it is displaced,
    // else where it stands (its normal bounds).
    QRect PlaceToKeep() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FitWorkArea(const QRect &work);
    // Raised above the owner's status bar where the frame at that place would cover it.
    QPoint ClearOfOwnersStatusBar(QPoint frameTopLeft, QSize frame, const QRect &work) const;
    // Moved to the nearest place on the work area that covers none of the owner's buttons,
    // fields and words (a small screen has the owner's Complete Ticket where the corner is),
    // where the work area has one; where it has none at the window's height, the window is made
    // shorter, no shorter than the least its content reads in, to the tallest height one has
    // room for (the Split Weigh window covered Print and New at 1024 x 600); else where it was.
    // The frame's place and size.
    QRect ClearOfOwnersParts(QPoint frameTopLeft, QSize frame, const QRect &work) const;
    // Put in its corner again once the events waiting have run (the owner's layout among them).
    void PlaceAgainOnceTheOwnerIsLaidOut();
    bool WholeOnAScreen(const QRect &bounds) const;
    bool WholeOnAScreen(const QRect &bounds, const QMargins &frame) const;
    bool WholeOnAScreen() const;
    // Whole on the owner's monitor (any monitor, for one standing apart), but not on its work
    // area: a panel covers part of the place.
    bool UnderAPanel(const QRect &bounds) const;
    // Displaced, and no longer where it was put then: the user moved it.
    bool MovedSinceDisplaced() const;
    // As KeepOnScreen; and where the work area shrank under the window or its owner went to
    // another monitor, the place it leaves is kept for when it is whole on the work area again.
    void Keep(bool rememberOwnPlace);
    void WatchOwnersMonitor();
    void StayAboveOwner();
    void WatchOwnerScreen();
    // Once the window manager has framed the window after a show, the window is checked again
    // against its real frame.
    void WatchFirstExposure();
    void CheckTheRealFrame();
    // The frame the window manager will most likely draw, while it has not framed the window.
    QMargins LikelyFrame() const;
    // Restored from maximised or full screen by the window manager, to the normal bounds it was
    // given before (kept from another screen, or from before the work area changed): the window
    // is kept on the screen by its real frame once the window manager has framed it normal.
    void WatchTheRestore(const QWindowStateChangeEvent &change);
    void CheckTheRestoredPlace();

    QWidget *m_window;
    DefaultPlace m_place;
    QPointer<QWidget> m_owner;
    QSize m_inset;
    bool m_shown = false;
    bool m_apart = false;
    bool m_noSmallerThanContent = false;
    std::function<int()> m_leastHeightForAClearPlace;
    // Put in its default place while its own place is not whole on the work area.
    bool m_displaced = false;
    // Put in its default place since it was last shown, by the frame known then.
    bool m_placedByDefault = false;
    QRect m_ownPlace;
    // A place in the corner again asked for, or being taken.
    bool m_placeAgainAsked = false;
    bool m_placeAgainDone = false;
    // Where the window was last put by its placement (its client's top left).
    QPoint m_placedAt;
    QPointer<QScreen> m_watchedScreen;
    QPointer<QWindow> m_watchedOwner;
    QPointer<QWindow> m_watchedHandle;
    bool m_frameUnchecked = false;
    // The frame the window manager last drew around the window standing normal, once known.
    std::optional<QMargins> m_lastFrame;
    // Restored a moment ago, and its place not yet looked at by its real frame; how often it
    // was looked at too early; the quiet the window manager keeps before it is.
    bool m_restoreUnchecked = false;
    int m_restoreLooks = 0;
    QTimer *m_restoreWatch = nullptr;
    // Where the window last stood maximised or full screen.
    QRect m_maximisedBounds;
};

} // namespace Ui
