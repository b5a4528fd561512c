#include "Platform/Report/Layout/LayoutFileCache.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include "Platform/Report/Layout/LayoutReader.h"

namespace Report {

namespace {

// What tells a file's versions apart without reading it.
struct FileStamp {
    QDateTime modified;
    QDateTime changed;
    qint64 size = -1;
    bool operator==(const FileStamp &other) const = default;
};

FileStamp StampOf(const QFileInfo &info)
{
    return {info.lastModified(), info.metadataChangeTime(), info.size()};
}

struct Entry {
    FileStamp stamp;
    std::shared_ptr<const Layout> layout;
};

// A site has a handful of ticket and invoice formats; more than this many files read in one run
// (the designer opening many) start the list afresh.
constexpr int MostFiles = 32;

QMutex &CacheLock()
{
    static QMutex lock;
    return lock;
}

QHash<QString, Entry> &Entries()
{
    static QHash<QString, Entry> entries;
    return entries;
}

} // namespace

std::unique_ptr<Layout> LayoutFileCache::read(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString key = info.absoluteFilePath();
    const FileStamp before = StampOf(info);
    {
        const QMutexLocker locker(&CacheLock());
        const auto found = Entries().constFind(key);
        if (found != Entries().constEnd() && found->stamp == before)
            return std::make_unique<Layout>(*found->layout);
    }
    std::shared_ptr<const Layout> layout = LayoutReader::readFile(fileName);
    // A file written while it was being read is not kept: the next read reads it again.
    QFileInfo after(fileName);
    if (StampOf(after) == before) {
        const QMutexLocker locker(&CacheLock());
        if (Entries().size() >= MostFiles)
            Entries().clear();
        Entries().insert(key, {before, layout});
    }
    return std::make_unique<Layout>(*layout);
}

} // namespace Report
