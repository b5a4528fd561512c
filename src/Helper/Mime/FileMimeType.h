#pragma once

#include <QList>
#include <QString>

// The MIME type of a file told by its name alone, from a fixed table of extensions; the types
// are the ones the attachment tables of every computer of a site hold, so the table changes
// only with care. "application/octet-stream" for a name without an extension or with one the
// table does not list. No file is read.
QString GetMimeTypeFromFileName(const QString &fileName);

// The table, in the order it is searched: extensions with their dot, in lower case.
struct FileMimeType {
    QString extension;
    QString mimeType;
};
const QList<FileMimeType> &FileMimeTypeTable();
