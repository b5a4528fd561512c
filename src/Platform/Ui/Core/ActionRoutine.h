#pragma once

#include <QAction>
#include <QObject>
#include <functional>
#include <type_traits>

#include "Platform/Ui/Core/Application.h"

namespace Ui {

namespace Detail {

// Calls the routine with what the signal carries when it takes it, else with nothing (a click's
// checked flag, a timer's tick go unused), as the toolkit's own connections drop what a slot
// does not take.
template <class Receiver, class Routine, class... Args>
void CallRoutine(Receiver *receiver, const Routine &routine, const Args &...args)
{
    if constexpr (std::is_member_function_pointer_v<Routine>) {
        if constexpr (std::is_invocable_v<Routine, Receiver *, const Args &...>)
            std::invoke(routine, receiver, args...);
        else
            std::invoke(routine, receiver);
    } else {
        if constexpr (std::is_invocable_v<Routine, const Args &...>)
            std::invoke(routine, args...);
        else
            std::invoke(routine);
    }
}

} // namespace Detail

// Connects a signal the toolkit emits to its routine, a member of the receiver or a callable,
// and hands what the routine raises to tell, which says it where the user will see it: passed
// on, the error would cross the toolkit's own code, which is built without exceptions and leaves
// behind what its frames hold. The program's own code calls the routine itself, not the signal,
// and so hears the error.
template <class Sender, class Signal, class Receiver, class Routine>
QMetaObject::Connection ConnectTellingErrors(Sender *sender, Signal signal, Receiver *receiver, Routine routine,
                                             std::function<void(const std::exception &)> tell)
{
    return QObject::connect(sender, signal, receiver, [receiver, routine, tell](const auto &...args) {
        const WorkTellingItsErrors telling;
        try {
            Detail::CallRoutine(receiver, routine, args...);
        } catch (const std::exception &error) {
            tell(error);
        }
    });
}

// The same for a window's controls (a click, a toggle, a shortcut, a menu, an item chosen): what
// the routine raises (a save cancelled or refused, a file that cannot be written, a lost
// connection) is shown in the standard error box.
template <class Sender, class Signal, class Receiver, class Routine>
QMetaObject::Connection ConnectShowingErrors(Sender *sender, Signal signal, Receiver *receiver, Routine routine)
{
    return ConnectTellingErrors(sender, signal, receiver, routine, [](const std::exception &error) { ShowException(error); });
}

// The same for an action's trigger.
template <class Receiver, class Routine>
QMetaObject::Connection ConnectShowingErrors(QAction *action, Receiver *receiver, Routine routine)
{
    return ConnectShowingErrors(action, &QAction::triggered, receiver, routine);
}

} // namespace Ui
