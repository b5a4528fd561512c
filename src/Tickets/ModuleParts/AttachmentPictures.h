#pragma once

#include <QString>
#include <QStringList>

namespace Data {
class Dataset;
}

// Writes the pictures attached to one ticket as JPEG files beside its PDF, for mail: each row of
// the open attachment dataset (its `row_id` and `attachment_data`) becomes
// "<table>-<ticket number>-<row_id>.jpg" in the folder, whatever picture format it was stored in.
// Each file's full path is appended to `files`, in row order.
//
// With `reuseExisting` a file of that name that exists already is taken as it is (the same
// attachment printed before). Returns the number of attachment rows; 0 when the dataset is
// empty or has no `attachment_data`. Raises VdError when a row's data is no picture or a file
// cannot be written.
int ExportAttachmentPictures(Data::Dataset *attachments, const QString &tableName, int ticketNumber, const QString &folder,
                             QStringList &files, bool reuseExisting);

// The file name of an attachment's picture: "<table>-<ticket number>-<row_id>.jpg".
QString AttachmentPictureFileName(const QString &tableName, int ticketNumber, qint64 rowId);
