#include "Platform/Report/Layout/LayoutFileCache.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include "Platform/Report/Layout/LayoutReader.h"

namespace Report {

namespace {

// A file's version is its bytes: a file written again within one tick of the file system's
// clock at its old size (or given back its old times) keeps its stamp, but not its bytes.
// Reading them costs little beside parsing them.
struct Entry {
    QByteArray bytes;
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
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw LayoutError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    const QString key = QFileInfo(fileName).absoluteFilePath();
    {
        const QMutexLocker locker(&CacheLock());
        const auto found = Entries().constFind(key);
        if (found != Entries().constEnd() && found->bytes == bytes)
            return std::make_unique<Layout>(*found->layout);
    }
    std::shared_ptr<const Layout> layout = LayoutReader::read(bytes, fileName);
    {
        const QMutexLocker locker(&CacheLock());
        if (Entries().size() >= MostFiles)
            Entries().clear();
        Entries().insert(key, {bytes, layout});
    }
    return std::make_unique<Layout>(*layout);
}

} // namespace Report
