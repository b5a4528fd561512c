#pragma once

#include "Platform/Sys/Program/VdError.h"

// Raised by an export module that will not write its file for what the range holds, whenever it
// is asked (Sage 300 cannot carry a charge billed as a fixed sum): nothing was written, the words
// say which invoices to enter by hand, and the run owes no file, as writing it again would meet
// the same refusal. A fault the site can mend (a customer ID too long, a missing folder) is a
// plain VdError: the run still owes its file.
class TRangeRefused : public VdError {
public:
    using VdError::VdError;
};
