#include "Platform/Sys/Mail/MimeMessage.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QSysInfo>
#include <QUuid>

namespace Sys {
namespace {

const QByteArray crlf = "\r\n";

bool isPlainAscii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// A header text: as it is when plain ASCII, else an encoded word.
QByteArray headerText(const QString &text)
{
    if (isPlainAscii(text))
        return text.toUtf8();
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

// A file name parameter, quoted; a name that is not plain ASCII goes encoded as well (RFC 2231).
QByteArray fileNameParameters(const QString &name)
{
    QString quoted = name;
    quoted.remove(QLatin1Char('"')).remove(QLatin1Char('\\'));
    if (isPlainAscii(quoted))
        return "; name=\"" + quoted.toUtf8() + "\"";
    return "; name=\"" + headerText(quoted) + "\"";
}

QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    for (qsizetype at = 0; at < encoded.size(); at += 76)
        out += encoded.mid(at, 76) + crlf;
    return out;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw MimeFileError(QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw MimeFileError(QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return data;
}

struct Part {
    QByteArray headers; // without the blank line
    QByteArray body;
};

Part textPart(const QStringList &lines, const char *subtype)
{
    return {QByteArray("Content-Type: text/") + subtype + "; charset=UTF-8" + crlf + "Content-Transfer-Encoding: base64",
            base64Lines(lines.join(QStringLiteral("\r\n")).toUtf8())};
}

Part filePart(const QString &path, const char *disposition, bool withContentId)
{
    const QString name = QFileInfo(path).fileName();
    const QString type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).name();
    QByteArray headers = "Content-Type: " + type.toUtf8() + fileNameParameters(name) + crlf + "Content-Transfer-Encoding: base64" + crlf
        + "Content-Disposition: " + disposition + ";" + fileNameParameters(name).mid(1).replace("name=", "filename=");
    if (withContentId)
        headers += crlf + "Content-ID: <" + name.toUtf8() + ">";
    return {headers, base64Lines(readFile(path))};
}

QByteArray newBoundary()
{
    return "=_vendrel_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
}

Part multipart(const char *subtype, const QList<Part> &parts)
{
    const QByteArray boundary = newBoundary();
    QByteArray body;
    for (const Part &part : parts)
        body += "--" + boundary + crlf + part.headers + crlf + crlf + part.body;
    body += "--" + boundary + "--" + crlf;
    return {QByteArray("Content-Type: multipart/") + subtype + "; boundary=\"" + boundary + "\"", body};
}

// One part stays itself; several go into a multipart of the kind.
Part combined(const char *subtype, const QList<Part> &parts)
{
    return parts.size() == 1 ? parts.front() : multipart(subtype, parts);
}

QByteArray addressHeader(const char *name, const QStringList &addresses)
{
    if (addresses.isEmpty())
        return {};
    QStringList items;
    for (const QString &address : addresses)
        items << QString::fromUtf8(headerText(address));
    return QByteArray(name) + ": " + items.join(QStringLiteral(", ")).toUtf8() + crlf;
}

} // namespace

QByteArray BuildMimeMessage(const MimeMessage &message)
{
    QList<Part> alternatives;
    if (!message.plainText.isEmpty())
        alternatives << textPart(message.plainText, "plain");
    if (!message.html.isEmpty()) {
        QList<Part> related{textPart(message.html, "html")};
        for (const QString &path : message.relatedFiles)
            related << filePart(path, "inline", true);
        alternatives << combined("related", related);
    }
    if (alternatives.isEmpty())
        alternatives << textPart({}, "plain");
    QList<Part> mixed{combined("alternative", alternatives)};
    for (const QString &path : message.attachments)
        mixed << filePart(path, "attachment", false);
    const Part body = combined("mixed", mixed);

    const QString host = QSysInfo::machineHostName().isEmpty() ? QStringLiteral("localhost") : QSysInfo::machineHostName();
    QByteArray out;
    const QDateTime now = QDateTime::currentDateTime();
    const int offset = now.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3").arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+')).arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0')).arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
    out += "Date: " + (QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")) + zone).toUtf8() + crlf;
    out += addressHeader("From", message.from.isEmpty() ? QStringList() : QStringList{message.from});
    out += addressHeader("Reply-To", message.replyTo);
    out += addressHeader("To", message.to);
    out += addressHeader("Cc", message.cc);
    out += "Subject: " + headerText(message.subject) + crlf;
    out += "Message-ID: <" + QUuid::createUuid().toString(QUuid::Id128).toLatin1() + "@" + host.toUtf8() + ">" + crlf;
    out += "MIME-Version: 1.0" + crlf;
    out += body.headers + crlf + crlf + body.body;
    return out;
}

} // namespace Sys
