#pragma once

#include <QByteArray>
#include <QString>

namespace Data {
class Field;
}

// The MIME type of an attachment's content, empty for a null field: told from the content's
// signature (documents, archives, office files, pictures); content the signature does not name
// is loaded as a picture, and content that is no picture raises VdError, so an attachment is
// never stored under a type nobody can open.
QString GetAttachmentMimeType(const Data::Field *blobField);
QString GetBlobMimeType(const QByteArray &content);

// Whether content of the type may be handed to a viewer: documents and pictures, never
// programs, scripts or other executable content.
bool IsViewableMimeType(const QString &mimeType);
// The usual file extension of the type, with its dot; empty when it has none.
QString FileExtensionOfMimeType(const QString &mimeType);
