/*
 * Reads columns of a list's current row by name, with a neutral result where the list or column is
 * absent. The readers share column() for the lookup, and LayoutPath builds a file path from two of
 * the texts.
 */
#include "Tickets/ModuleParts/TicketPrinterRow.h"

#include <QDir>
#include <QFileInfo>

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Sys/Program/VdError.h"

namespace TicketPrinterRow {

namespace {

const Data::Field *column(const Data::Dataset *rows, const char *name)
{
    return rows ? rows->findField(QLatin1String(name)) : nullptr;
}

} // namespace

QVariant Value(const Data::Dataset *rows, const char *name)
{
    const Data::Field *field = column(rows, name);
    return field ? field->value() : QVariant();
}

int Integer(const Data::Dataset *rows, const char *name)
{
    const Data::Field *field = column(rows, name);
    return field ? field->asInteger() : 0;
}

bool Flag(const Data::Dataset *rows, const char *name)
{
    // A missing column reads as 0 and so as false.
    return Integer(rows, name) != 0;
}

QString Text(const Data::Dataset *rows, const char *name)
{
    const Data::Field *field = column(rows, name);
    return field ? field->asString() : QString();
}

QString LayoutPath(const Data::Dataset *rows)
{
    const QString folder = Text(rows, "report_path");
    const QString fileName = Text(rows, "report_file_name");
    // Both parts are checked before they are joined, as an embedded null character can end a name
    // early in system calls.
    if (folder.contains(QChar(0)) || fileName.contains(QChar(0)))
        throw VdError(QStringLiteral("Invalid characters in path"));
    return folder.isEmpty() ? fileName : QDir(folder).filePath(fileName);
}

} // namespace TicketPrinterRow

