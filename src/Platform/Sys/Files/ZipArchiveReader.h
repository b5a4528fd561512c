#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

struct zip;

namespace Sys {

// Reads the entries of a zip archive (an xlsx workbook, an OpenDocument file) held in memory.
// Raises ZipError when the bytes are no zip archive or an entry cannot be read.
class ZipArchiveReader {
public:
    explicit ZipArchiveReader(QByteArray archive, QString displayName = QString());
    ~ZipArchiveReader();
    ZipArchiveReader(ZipArchiveReader &&) noexcept;
    ZipArchiveReader &operator=(ZipArchiveReader &&) noexcept;

    // Reads the whole file first. Raises ZipError also when it cannot be opened.
    static ZipArchiveReader fromFile(const QString &fileName);

    bool contains(const QString &name) const;
    // The uncompressed content of an entry. Raises ZipError when it is missing, damaged or
    // larger than an entry may be in memory.
    QByteArray read(const QString &name) const;

private:
    struct Closer {
        void operator()(zip *archive) const;
    };
    [[noreturn]] void fail(const QString &reason) const;

    QByteArray m_bytes; // libzip reads from this buffer for the reader's whole life
    QString m_displayName;
    std::unique_ptr<zip, Closer> m_archive;
};

} // namespace Sys
