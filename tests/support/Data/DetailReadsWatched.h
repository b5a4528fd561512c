#pragma once

#include <QString>
#include <QStringList>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Sql/DetailReads.h"
#include "Platform/Data/Sql/Query.h"

// While it lives, the lists that read their rows for their master's row (a list that follows
// another by its parameters) are watched on their way to the database, the program's own reader
// still reading them: a list that goes to the database for a master that is closed is noted by
// name. Such a read waits on the window's thread for a table another computer may hold, for rows
// nobody can see.
class DetailReadsWatched {
public:
    DetailReadsWatched() : m_installed(Data::InstalledDetailReader())
    {
        Data::SetDetailReader([this](Data::Query &detail, const std::function<void(Data::Dataset &)> &take) {
            const Data::DataSource *master = detail.masterSource();
            if (!master || !master->dataSet() || !master->dataSet()->isActive())
                m_readForAClosedMaster << detail.objectName();
            return m_installed && m_installed(detail, take);
        });
    }
    ~DetailReadsWatched() { Data::SetDetailReader(m_installed); }
    DetailReadsWatched(const DetailReadsWatched &) = delete;
    DetailReadsWatched &operator=(const DetailReadsWatched &) = delete;

    const QStringList &readForAClosedMaster() const { return m_readForAClosedMaster; }

private:
    const Data::DetailReader m_installed;
    QStringList m_readForAClosedMaster;
};
