#pragma once

#include "Platform/Sys/Program/VdError.h"

// A store that did not go in and left its row open again with what was typed, for the next save:
// whoever catches it tells its message and leaves the row as it is, never giving up its edit.
class VdErrorKeptAsTyped : public VdError {
public:
    using VdError::VdError;
};
