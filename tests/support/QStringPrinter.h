#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

// A failed comparison of texts shows them whole, as the site would read them, rather than as the
// bytes of the objects that hold them.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
