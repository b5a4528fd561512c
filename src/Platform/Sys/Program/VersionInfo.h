#pragma once

#include <QHash>
#include <QString>
#include <optional>

// The version resource of the program file: its string values, each keyed by its path in the
// resource ("\StringFileInfo\040904E4\ProductName").
namespace Sys {

using VersionResource = QHash<QString, QString>;

// The resource of the running program; empty optional when it has none.
std::optional<VersionResource> ProgramVersionResource();

// Replaces the program's resource (a test's stand-in for a differently built program).
void SetProgramVersionResource(std::optional<VersionResource> resource);
void ResetProgramVersionResource();

} // namespace Sys
