#pragma once

#include <QString>

// Opening folders and files the way the desktop does: a folder in the file manager, a file with
// the application associated with its type.
namespace Sys {

// Shows the folder in the desktop's file manager; false when the desktop refused.
bool OpenFolder(const QString &folder);

// Opens the file with its associated application; false when the desktop refused.
bool OpenFile(const QString &fileName);

// Whether the desktop knows the type that the file's extension names.
bool IsFileExtensionRegistered(const QString &fileName);

} // namespace Sys
