#include "Platform/Sys/Files/ZipArchiveReader.h"

#include "Platform/Sys/Files/ZipError.h"

#include <QFile>

#include <zip.h>

namespace Sys {

namespace {

// QByteArray's own ceiling, with room to spare: a larger entry is refused rather than
// allocated, so a damaged or hostile size field cannot exhaust memory.
constexpr zip_uint64_t MaximumEntrySize = 1024ull * 1024 * 1024;

} // namespace

void ZipArchiveReader::Closer::operator()(zip *archive) const
{
    zip_discard(archive);
}

ZipArchiveReader::ZipArchiveReader(QByteArray archive, QString displayName)
    : m_bytes(std::move(archive)),
      m_displayName(displayName.isEmpty() ? QStringLiteral("archive") : std::move(displayName))
{
    // libzip takes no bytes at all for a new, empty archive; a file to read is never that.
    if (m_bytes.isEmpty())
        fail(QStringLiteral("the file is empty"));
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source =
        zip_source_buffer_create(m_bytes.constData(), zip_uint64_t(m_bytes.size()), 0, &error);
    zip_t *opened = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!opened) {
        const QString reason = QString::fromLocal8Bit(zip_error_strerror(&error));
        if (source)
            zip_source_free(source);
        zip_error_fini(&error);
        fail(reason);
    }
    m_archive.reset(opened);
}

ZipArchiveReader::~ZipArchiveReader() = default;
ZipArchiveReader::ZipArchiveReader(ZipArchiveReader &&) noexcept = default;
ZipArchiveReader &ZipArchiveReader::operator=(ZipArchiveReader &&) noexcept = default;

ZipArchiveReader ZipArchiveReader::fromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ZipError(QStringLiteral("%1 could not be read: %2").arg(fileName, file.errorString()));
    return ZipArchiveReader(file.readAll(), fileName);
}

bool ZipArchiveReader::contains(const QString &name) const
{
    return zip_name_locate(m_archive.get(), name.toUtf8().constData(), 0) >= 0;
}

QByteArray ZipArchiveReader::read(const QString &name) const
{
    const zip_int64_t index = zip_name_locate(m_archive.get(), name.toUtf8().constData(), 0);
    if (index < 0)
        fail(QStringLiteral("it has no entry %1").arg(name));
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_archive.get(), zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        fail(QString::fromLocal8Bit(zip_strerror(m_archive.get())));
    if (stat.size > MaximumEntrySize)
        fail(QStringLiteral("its entry %1 is too large").arg(name));
    zip_file_t *file = zip_fopen_index(m_archive.get(), zip_uint64_t(index), 0);
    if (!file)
        fail(QString::fromLocal8Bit(zip_strerror(m_archive.get())));
    QByteArray content(qsizetype(stat.size), Qt::Uninitialized);
    zip_int64_t done = 0;
    while (done < zip_int64_t(stat.size)) {
        const zip_int64_t got = zip_fread(file, content.data() + done, stat.size - zip_uint64_t(done));
        if (got <= 0)
            break;
        done += got;
    }
    // The checksum is tested when the end of the entry is read: one more read reports it.
    char probe;
    const bool damaged = done != zip_int64_t(stat.size) || zip_fread(file, &probe, 1) != 0;
    const QString reason = QString::fromLocal8Bit(zip_file_strerror(file));
    zip_fclose(file);
    if (damaged)
        fail(QStringLiteral("its entry %1 is damaged (%2)").arg(name, reason));
    return content;
}

void ZipArchiveReader::fail(const QString &reason) const
{
    throw ZipError(QStringLiteral("%1 could not be read: %2").arg(m_displayName, reason));
}

} // namespace Sys
