#pragma once

#include <QStringList>

// The folder switches ("--settings-folder", "--layout-folder", "--log-folder") checked before
// anything starts. A folder that cannot be made (a file in the way, no permission) or that cannot
// be written to would otherwise be passed over for the data folder without a word: the site's
// settings, layouts or logs would go where nobody looks for them.

// Why the folder of one of those switches in `arguments` (the first being the program) cannot be
// used (it names an environment variable that is not set, it cannot be made or written to), in
// one line naming the folder and the switch; an empty text when each can. Each folder
// is made when missing; when one is refused, the folders this check made go again.
QString RefusedFolderOption(const QStringList &arguments);

// The check run on the program's own arguments: true when refused, told in one line on
// standard error after the program's name; the caller then ends with status 2.
bool FolderOptionRefused(int argc, char **argv);
