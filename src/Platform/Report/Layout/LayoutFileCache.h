#pragma once

#include <QString>
#include <memory>

#include "Platform/Report/Layout/Layout.h"

namespace Report {

// The layout files the program has read, kept for its run: a file read again while it is
// unchanged (the same path and the same bytes) is a copy of the one read
// before instead of being parsed again; an edited or replaced file is read afresh. Every caller
// gets a layout of its own, which it may change.
class LayoutFileCache {
public:
    // As LayoutReader::readFile: a file that cannot be read or is no layout raises LayoutError.
    static std::unique_ptr<Layout> read(const QString &fileName);
};

} // namespace Report
