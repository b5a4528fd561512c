#pragma once

// Whether the program runs with, or could run with, the rights of an administrator.
namespace Sys {

// True when the process runs with administrator rights (as root).
bool IsProcessElevated();

// True when the user belongs to an administrators group of the system (root, or a member of
// "sudo", "wheel" or "admin"), also while this process runs without those rights. False when the
// user or the groups cannot be looked up.
bool IsUserInAdministratorsGroup();

} // namespace Sys
