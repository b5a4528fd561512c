#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QSize>

class QScreen;
class QWidget;
class QWindow;

namespace Ui {

// Where a window of its own opens when it has no place of its own, or its place is not on the
// screen: over the middle of its owner, or in a corner of the work area of the owner's monitor
// (the frame's corner, an inset away from the work area's).
enum class DefaultPlace { CentredOnOwner, BottomRightCorner, TopRightCorner };

// Keeps a window of its own (a tool window beside a screen, a dialog, a second window) where the
// user can reach it. A window has a place of its own once it was given one (restored from its
// settings file, or by the screen that opens it) or has shown; one without opens in its default
// place. Each time the program shows the window it
//   - makes it no larger than the work area of the monitor that shows its owner, frame included,
//     and no smaller than the least its content reads right in (its minimum size hint, which a
//     window whose content asks more than its layout's least says) where that work area has the
//     room: a size restored from its settings file, kept on a smaller screen, does not stay
//     cramped;
//   - keeps its place (one restored from its settings file, one the user gave it) only while the
//     whole window, frame included, lies on that work area, else puts it in its default place:
//     a place kept on a wider screen or another monitor would open out of reach;
//   - belongs it to its owner's window (its transient parent), which the window manager keeps it
//     above, unless told it stands apart;
// and while it shows it does the same again when that work area changes (another screen size, a
// panel added, a monitor unplugged).
//
// The owner is the one given, else the window of the window's parent, else the main form.
class OwnWindowPlacement : public QObject {
    Q_OBJECT
public:
    OwnWindowPlacement(QWidget *window, DefaultPlace place, QWidget *owner = nullptr);

    void SetOwner(QWidget *owner) { m_owner = owner; }
    // Room between the window's frame and the corner of the work area.
    void SetCornerInset(QSize inset) { m_inset = inset; }
    // A window that stands apart (its own taskbar button, perhaps on a second monitor facing the
    // drivers) is not tied to its owner, and keeps a place that is whole on any monitor.
    void SetStandsApart(bool apart) { m_apart = apart; }

    // The owner's window, or none.
    QWidget *OwnerWindow() const;
    // The monitor that shows the owner's window (the window's own, or the primary one, without).
    QScreen *OwnerScreen() const;
    // The window manager's frame around the window: as it announces it once it has framed the
    // window, else as Qt last measured it, else estimated.
    QMargins FrameMargins() const;
    // Puts the window in its default place, made to fit the owner's work area.
    void PlaceByDefault();
    // As on each show: made to fit, and in its default place unless it is whole on the screen.
    void KeepOnScreen();
    // Made no larger than the work area of the owner's monitor, frame included, and no smaller
    // than its minimum size hint where that work area has the room.
    void FitOwnersWorkArea();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FitWorkArea(const QRect &work);
    bool WholeOnAScreen() const;
    void StayAboveOwner();
    void WatchOwnerScreen();
    // Once the window manager has framed the window after a show, the window is checked again
    // against its real frame.
    void WatchFirstExposure();
    void CheckTheRealFrame();

    QWidget *m_window;
    DefaultPlace m_place;
    QPointer<QWidget> m_owner;
    QSize m_inset;
    bool m_shown = false;
    bool m_apart = false;
    QPointer<QScreen> m_watchedScreen;
    QPointer<QWindow> m_watchedHandle;
    bool m_frameUnchecked = false;
};

} // namespace Ui
