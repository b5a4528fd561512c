#pragma once

#include <QString>
#include <QStringList>

namespace Sys {

// A folder name made from text that is not a path (a description, a formatted date): path
// separators, drive colons and the characters a file name may not hold become "-", surrounding
// blanks and trailing dots go. Empty for text that leaves nothing ("", ".", "..").
QString PlainFolderName(const QString &text);

// The base folder with one sub-folder per part, each made a plain folder name, so that the
// result always lies inside the base. Empty parts add nothing; a part that leaves no name
// (".", "..") raises VdError naming it.
QString JoinFolderNames(const QString &base, const QStringList &parts);

} // namespace Sys
