#pragma once

#include <QByteArray>
#include <QString>

// The MIME type of content told from its signature (documents, archives, office files,
// pictures); content the signature does not name is tried as a picture, and anything else is
// "application/octet-stream", which no viewer is given.
QString GetBlobMimeType(const QByteArray &content);

// Whether content of the type may be handed to a viewer: documents and pictures, never
// programs, scripts or other executable content.
bool IsViewableMimeType(const QString &mimeType);
// The usual file extension of the type, with its dot; empty when it has none.
QString FileExtensionOfMimeType(const QString &mimeType);
