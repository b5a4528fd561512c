#include "Tickets/Data/Writing/ContainerStorage.h"

#include <QFile>
#include <QTemporaryDir>

#include "Platform/Data/Dataset/DatasetStorage.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Sys/Files/FileWriter.h"
#include "Platform/Sys/Program/VdError.h"

namespace ContainerStorage {

// The storage form is written to and read from files; a private folder holds the file for the
// moment it takes.
QByteArray ToXml(Data::MemTable &containers)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("containers.xml"));
    Data::DatasetStorage::save(containers, file);
    QFile stored(file);
    if (!stored.open(QIODevice::ReadOnly))
        throw VdError(QStringLiteral("The containers could not be stored: %1").arg(stored.errorString()));
    return stored.readAll();
}

void Load(Data::MemTable &containers, const QByteArray &xml)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("containers.xml"));
    Sys::WriteFileReplacing(file, xml);
    containers.loadFromFile(file);
}

} // namespace ContainerStorage
