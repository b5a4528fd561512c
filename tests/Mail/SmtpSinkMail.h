#pragma once

#include "Mail/Data/DMEmailSettings.h"
#include "Mail/SmtpSink.h"

#include <QByteArray>
#include <QStringList>

// The program's mail settings pointed at the loopback sink: plain SMTP without a login, from the
// scale office's address.
inline void SendMailToSink(const SmtpSink &sink)
{
    TDMEmailSettings settings;
    settings.IdSMTPSettings.Host = "127.0.0.1";
    settings.IdSMTPSettings.Port = sink.port();
    settings.IdSMTPSettings.AuthType = 0;
    settings.IdSMTPSettings.Tag = 1;
    settings.IdMessageSettings.FromAddress = "scale@north.example";
}

// The file names of a message's attachments, in their order.
inline QStringList AttachedFileNames(const QByteArray &message)
{
    QStringList names;
    for (const QByteArray &line : message.split('\n')) {
        const int at = line.indexOf("filename=\"");
        if (at >= 0)
            names << QString::fromUtf8(line.mid(at + 10, line.indexOf('"', at + 10) - at - 10));
    }
    return names;
}
