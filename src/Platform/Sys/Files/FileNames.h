#pragma once

#include <QString>

namespace Sys {

// The file name with its last extension replaced by the given one (without its dot), or with
// the extension added when it has none: "C:/out/sum.xlsx" and "csv" give "C:/out/sum.csv".
QString ChangeFileExtension(const QString &fileName, const QString &extension);

} // namespace Sys
