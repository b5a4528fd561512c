#pragma once

#include <QString>
#include <QTimer>
#include <functional>
#include <initializer_list>

#include "Platform/Ui/Core/ActionRoutine.h"

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

// The parts a kiosk makes under the names its design gives them: actions it owns and lists,
// timers with their beat, the shortcuts of the site's staff and the view-mode actions of its card
// lists.
class TKioskNamedParts {
public:
    // An action of the kiosk, listed among its actions.
    static QAction *Action(QWidget *owner, const char *name, const QString &text);

    // A timer of the kiosk with its interval, its handler (none for a timer only waited on).
    template <class Owner>
    static QTimer *Timer(Owner *owner, const char *name, int interval, void (Owner::*handler)())
    {
        auto *made = new QTimer(owner);
        made->setObjectName(QString::fromLatin1(name));
        made->setInterval(interval);
        if (handler)
            Tie(made, &QTimer::timeout, owner, handler);
        return made;
    }

    // Ties a part's signal (an action's trigger, a button's click, a timer's tick) to the
    // station's handler: what the handler raises no driver is shown, nor does it run out
    // through the toolkit's code; the station logs it under the part's name for the office.
    template <class Sender, class Signal, class Station, class Handler>
    static QMetaObject::Connection Tie(Sender *sender, Signal signal, Station *station, Handler handler)
    {
        const QString part = sender->objectName();
        return Ui::ConnectTellingErrors(sender, signal, station, handler,
                                        [station, part](const std::exception &error) { station->TellFailure(part, Ui::ErrorMessage(error)); });
    }

    // The staff's keys in the kiosk's window: the wait for zero ended (Ctrl+Alt+Z), the process
    // log shown or hidden (Ctrl+Alt+L), a weight typed in by hand (Ctrl+Alt+M); and the driver's
    // keyboard toggle, which has no key.
    struct StaffActions {
        QAction *clearWaitForZero = nullptr;
        QAction *processLogVisible = nullptr;
        QAction *enterManualWeight = nullptr;
        QAction *toggleTouchKeyboard = nullptr;
    };
    static StaffActions MakeStaffActions(QWidget *owner);

    // One view mode of the card lists: its action, the mode (Ui::GridLayoutView::ViewMode as a
    // number) and whether the menu sets it apart from the modes above it.
    struct ViewMode {
        QAction **target;
        const char *name;
        QString text;
        int mode;
        bool separatorBefore = false;
    };
    // The view modes, in the menu's order: checkable actions of one group, Carousel checked. A
    // mode chosen calls choose with the mode and the scroll bars it wants: the column modes scroll
    // down (2), the others sideways (1).
    static QActionGroup *ViewModes(QWidget *owner, QMenu *menu, std::initializer_list<ViewMode> modes,
                                   const std::function<void(int mode, int scrollBars)> &choose);
};
