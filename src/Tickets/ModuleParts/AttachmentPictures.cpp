/*
 * Turns the rows of an attachment dataset into JPEG files and collects their paths, using the row
 * id in each name to keep the pictures of one ticket apart.
 */
#include "Tickets/ModuleParts/AttachmentPictures.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "Helper/Mime/PictureHelpers.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Sys/Program/VdError.h"

QString AttachmentPictureFileName(const QString &tableName, int ticketNumber, qint64 rowId)
{
    return QStringLiteral("%1-%2-%3.jpg").arg(tableName).arg(ticketNumber).arg(rowId);
}

int ExportAttachmentPictures(Data::Dataset *attachments, const QString &tableName, int ticketNumber, const QString &folder,
                             QStringList &files, bool reuseExisting)
{
    if (!attachments || attachments->isEmpty())
        return 0;
    Data::Field *data = attachments->findField(QStringLiteral("attachment_data"));
    Data::Field *rowId = attachments->findField(QStringLiteral("row_id"));
    if (!data || !rowId)
        return 0;
    // Moves the dataset's own cursor and leaves it past the last row.
    for (attachments->first(); !attachments->eof(); attachments->next()) {
        const QString path = QDir(folder).filePath(AttachmentPictureFileName(tableName, ticketNumber, rowId->asLargeInt()));
        // A reused file skips decoding too, so unreadable data in that row raises no error.
        if (!(reuseExisting && QFileInfo::exists(path))) {
            QImage picture;
            if (!picture.loadFromData(data->asBytes()))
                throw VdError(QStringLiteral("The attachment %1 of Ticket %2 is not a picture.").arg(rowId->asLargeInt()).arg(ticketNumber));
            SavePictureFile(picture, path, "JPG");
        }
        // Reached only after the file exists, so when a later row raises, the list still names the
        // files finished before it.
        files << path;
    }
    return attachments->recordCount();
}
