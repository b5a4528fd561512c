#pragma once

#include "Platform/Sys/Program/VdError.h"

namespace Sys {

// A zip archive that could not be written or read: its name (or "archive" for one in memory)
// and libzip's reason.
class ZipError : public VdError {
public:
    using VdError::VdError;
};

} // namespace Sys
