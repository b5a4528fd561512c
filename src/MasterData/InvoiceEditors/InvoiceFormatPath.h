#pragma once

#include <QString>

// The paths of invoice layout files and invoice PDF files, from a folder and a file name as
// the ticket-table register and the invoice rows keep them.
namespace InvoiceFormatPath {

// The file name alone when the folder is empty or the file name is a full path; the folder
// alone when the file name is empty; otherwise the folder, "/" (unless the folder ends in one)
// and the file name. A folder or file name holding a character no path may hold raises VdError.
QString Join(const QString &folder, const QString &fileName);

// The last component of a path ("/srv/x/Own.fr3" gives "Own.fr3").
QString FileNamePart(const QString &path);

// A folder without its trailing separators ("/" itself stays).
QString FolderPart(const QString &path);

// The text as one file name: every "/", "\" and "." and every character no file name may hold
// removed, so that an invoice's customer name never reaches another folder.
QString PlainFileName(const QString &text);

} // namespace InvoiceFormatPath
