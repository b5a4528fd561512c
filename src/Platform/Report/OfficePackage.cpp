/*
 * Builds a zip package in memory with libzip and escapes text for the XML parts of such a package.
 * PackageOf writes the archive into a buffer source, closes it, and then reads the finished bytes
 * back from that same buffer. Failures from libzip go through Fail, which ends in a VdError.
 */
#include "Platform/Report/OfficePackage.h"

#include <zip.h>

#include "Platform/Sys/VdError.h"

namespace Report {

namespace {

// The reason is copied before zip_error_fini, which may free the string it came from. Since this
// never returns, callers release their archive and buffer first.
[[noreturn]] void Fail(const char *what, zip_error_t *error)
{
    const QString reason = QString::fromUtf8(zip_error_strerror(error));
    zip_error_fini(error);
    throw VdError(QStringLiteral("The document package could not be made (%1): %2").arg(QLatin1String(what), reason));
}

} // namespace

QByteArray PackageOf(const std::vector<PackagePart> &parts)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer)
        Fail("buffer", &error);
    // The archive closes its source; the buffer is kept to read the package back.
    zip_source_keep(buffer);
    zip_t *archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(buffer);
        Fail("open", &error);
    }
    for (const PackagePart &part : parts) {
        // libzip does not copy these bytes and reads them only in zip_close, so parts must stay
        // unchanged until then.
        zip_source_t *source = zip_source_buffer(archive, part.bytes.constData(), zip_uint64_t(part.bytes.size()), 0);
        const QByteArray name = part.name.toUtf8();
        const zip_int64_t index = source ? zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        // A source belongs to the archive only once zip_file_add has succeeded; after a failure it
        // still has to be freed here.
        if (index < 0) {
            if (source)
                zip_source_free(source);
            // The error is taken over before zip_discard, because the archive owns the one
            // zip_get_error returns.
            zip_error_set(&error, zip_error_code_zip(zip_get_error(archive)), 0);
            zip_discard(archive);
            zip_source_free(buffer);
            Fail("add", &error);
        }
        if (part.stored)
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    // Compression and writing happen here, so problems with a part's data can first show at this
    // point. A failed close leaves the archive open, hence the discard.
    if (zip_close(archive) < 0) {
        zip_error_set(&error, zip_error_code_zip(zip_get_error(archive)), 0);
        zip_discard(archive);
        zip_source_free(buffer);
        Fail("close", &error);
    }
    QByteArray bytes;
    zip_stat_t stat;
    if (zip_source_stat(buffer, &stat) == 0 && zip_source_open(buffer) == 0) {
        bytes.resize(qsizetype(stat.size));
        const zip_int64_t read = zip_source_read(buffer, bytes.data(), stat.size);
        zip_source_close(buffer);
        // A short read counts as a failure: the bytes are cleared, and the check below raises the
        // error once the buffer is released.
        if (read != zip_int64_t(stat.size))
            bytes.clear();
    }
    zip_source_free(buffer);
    zip_error_fini(&error);
    if (bytes.isEmpty())
        throw VdError(QStringLiteral("The document package could not be read back."));
    return bytes;
}

QString XmlText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&apos;"); break;
        default:
            // XML 1.0 allows no control characters below 0x20 but tab, line feed and carriage
            // return, so the others are dropped.
            if (c.unicode() >= 0x20 || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
                out += c;
        }
    }
    return out;
}

} // namespace Report
