#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QObject;

// Opening folders and files the way the desktop does: a folder in the file manager, a file with
// the application associated with its type.
namespace Sys {

// Shows the folder in the desktop's file manager; false when the desktop refused.
bool OpenFolder(const QString &folder);

// Opens the file with its associated application; false when the desktop refused.
bool OpenFile(const QString &fileName);

// Opens the address with the desktop's program for it (xdg-open: the web browser, the mail
// program). Returns at once; `done` learns, while `context` lives, whether a program opened it.
void OpenUrl(const QUrl &url, QObject *context, std::function<void(bool opened)> done);

// Whether the desktop knows the type that the file's extension names.
bool IsFileExtensionRegistered(const QString &fileName);

} // namespace Sys
