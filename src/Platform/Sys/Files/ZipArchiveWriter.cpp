#include "Platform/Sys/Files/ZipArchiveWriter.h"

#include "Platform/Sys/Files/FileWriter.h"
#include "Platform/Sys/Files/ZipError.h"

#include <zip.h>

#include <cstdio>

namespace Sys {

namespace {

// The end-of-central-directory record alone: libzip writes nothing at all for an archive
// without entries, but an empty archive is still a valid file.
QByteArray EmptyArchive()
{
    QByteArray bytes("PK\x05\x06", 4);
    bytes.append(18, '\0');
    return bytes;
}

[[noreturn]] void Fail(const QString &reason)
{
    throw ZipError(QStringLiteral("The archive could not be written: %1").arg(reason));
}

QString Reason(zip_error_t *error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

// Adds the entries to an archive opened on an in-memory source. Their bytes must stay alive
// until the archive is closed, which the caller's member list guarantees.
template <typename Entries> void AddEntries(zip_t *archive, const Entries &entries)
{
    for (const auto &entry : entries) {
        zip_source_t *content =
            zip_source_buffer(archive, entry.content.constData(), zip_uint64_t(entry.content.size()), 0);
        if (!content)
            Fail(QString::fromLocal8Bit(zip_strerror(archive)));
        const zip_int64_t index =
            zip_file_add(archive, entry.name.toUtf8().constData(), content, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(content);
            Fail(QStringLiteral("%1 (%2)").arg(QString::fromLocal8Bit(zip_strerror(archive)), entry.name));
        }
        const zip_int32_t method =
            entry.compression == ZipArchiveWriter::Compression::Store ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
        if (zip_set_file_compression(archive, zip_uint64_t(index), method, 0) != 0)
            Fail(QString::fromLocal8Bit(zip_strerror(archive)));
    }
}

QByteArray ReadSource(zip_source_t *source)
{
    if (zip_source_open(source) != 0)
        Fail(Reason(zip_source_error(source)));
    QByteArray bytes;
    if (zip_source_seek(source, 0, SEEK_END) == 0) {
        const zip_int64_t size = zip_source_tell(source);
        if (size >= 0 && zip_source_seek(source, 0, SEEK_SET) == 0) {
            bytes.resize(qsizetype(size));
            if (zip_source_read(source, bytes.data(), zip_uint64_t(size)) != size)
                bytes.clear();
        }
    }
    zip_source_close(source);
    if (bytes.isEmpty())
        Fail(Reason(zip_source_error(source)));
    return bytes;
}

} // namespace

void ZipArchiveWriter::addFile(const QString &name, const QByteArray &content, Compression compression)
{
    for (Entry &entry : m_entries) {
        if (entry.name == name) {
            entry.content = content;
            entry.compression = compression;
            return;
        }
    }
    m_entries.append(Entry{name, content, compression});
}

QByteArray ZipArchiveWriter::toByteArray() const
{
    if (m_entries.isEmpty())
        return EmptyArchive();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer)
        Fail(Reason(&error));
    zip_t *archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) {
        const QString reason = Reason(&error);
        zip_source_free(buffer);
        zip_error_fini(&error);
        Fail(reason);
    }
    // Our own reference keeps the written bytes after the archive lets go of the buffer.
    zip_source_keep(buffer);
    try {
        AddEntries(archive, m_entries);
    } catch (...) {
        zip_discard(archive);
        zip_source_free(buffer);
        throw;
    }
    if (zip_close(archive) != 0) {
        const QString reason = QString::fromLocal8Bit(zip_strerror(archive));
        zip_discard(archive);
        zip_source_free(buffer);
        Fail(reason);
    }
    try {
        QByteArray bytes = ReadSource(buffer);
        zip_source_free(buffer);
        return bytes;
    } catch (...) {
        zip_source_free(buffer);
        throw;
    }
}

void ZipArchiveWriter::save(const QString &fileName) const
{
    WriteFileReplacing(fileName, toByteArray());
}

} // namespace Sys
