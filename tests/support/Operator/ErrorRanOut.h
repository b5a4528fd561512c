#pragma once

#include <functional>

// Does what a user does through the toolkit (a click, a menu pick, a shortcut) and says whether
// an error ran out of the handler into the toolkit's code, which is built without exceptions:
// in the program that leaves behind what the toolkit's frames held, or ends it.
inline bool ErrorRanOut(const std::function<void()> &press)
{
    try {
        press();
    } catch (...) {
        return true;
    }
    return false;
}
