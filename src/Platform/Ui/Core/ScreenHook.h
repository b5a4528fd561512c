#pragma once

#include <functional>
#include <utility>

namespace Ui {

// A screen that a module below the screens must show (choose printers, compose a mail, capture a
// signature, log in): the module calls the hook, and the screens install what it shows at start-up,
// so that the module includes no screen. `Tag` tells the hooks of one signature apart. Until one is
// installed a call shows nothing and returns the result type's default value.
template <typename Tag, typename Signature>
class ScreenHook;

template <typename Tag, typename Result, typename... Args>
class ScreenHook<Tag, Result(Args...)> {
public:
    using Function = std::function<Result(Args...)>;

    static Function &installed()
    {
        static Function function;
        return function;
    }
    static void install(Function function) { installed() = std::move(function); }
    static Result call(Args... args)
    {
        const Function &function = installed();
        if (!function)
            return Result();
        return function(std::forward<Args>(args)...);
    }
};

} // namespace Ui
