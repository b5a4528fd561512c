#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "Platform/Sys/Program/VdError.h"

// An Internet mail message (RFC 5322 with MIME parts) built from its fields: the plain-text and
// HTML bodies as alternatives, files the HTML refers to by content id as related parts, and
// attachments, each named after its file. Text is UTF-8; every part is base64.
namespace Sys {

struct MimeMessage {
    QString from;
    QStringList to, cc, replyTo; // Bcc recipients are in the envelope only
    QString subject;
    QStringList plainText;       // lines
    QStringList html;            // lines
    QStringList relatedFiles;    // full paths; content id = file name
    QStringList attachments;     // full paths
};

class MimeFileError : public VdError {
public:
    using VdError::VdError;
};

// The message's bytes with CRLF line ends. Reads the files now; raises MimeFileError naming a
// file that cannot be read.
QByteArray BuildMimeMessage(const MimeMessage &message);

} // namespace Sys
