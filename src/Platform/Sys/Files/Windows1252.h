#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace Sys {

// The Western European ANSI code page of Windows, which the files read by Windows programs are
// written in. It is Latin 1 but for 0x80 to 0x9F, where it keeps the typographic characters; its
// five unused codes stand for themselves.
QString fromWindows1252(const QByteArray &bytes);
// A character the code page lacks becomes "?", one for each character (a pair of surrogates is
// one character), as the Windows conversion makes it.
QByteArray toWindows1252(const QString &text);
// The same, appended to the bytes (for writers that build a file line by line).
void appendWindows1252(QByteArray &bytes, QStringView text);

} // namespace Sys
