#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace Sys {

// Builds a zip archive from whole entries, in the order they are added: office documents
// (xlsx, docx, odt) are such archives, and OpenDocument wants its "mimetype" entry first and
// stored uncompressed. Entry names are UTF-8 and use "/" between folders.
class ZipArchiveWriter {
public:
    enum class Compression { Deflate, Store };

    // A second entry of the same name replaces the first, keeping its place.
    void addFile(const QString &name, const QByteArray &content,
                 Compression compression = Compression::Deflate);
    int count() const { return int(m_entries.size()); }

    // The whole archive. Raises ZipError.
    QByteArray toByteArray() const;
    // Writes the archive through the write-and-replace of FileWriter.h, so a failed write leaves
    // the previous file as it was. Raises ZipError or FileWriteError.
    void save(const QString &fileName) const;

private:
    struct Entry {
        QString name;
        QByteArray content;
        Compression compression;
    };
    QList<Entry> m_entries;
};

} // namespace Sys
