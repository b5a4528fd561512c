/*
 * Prepares a list's new read before its change is applied and hands the rows to the list
 * afterwards. The constructor hooks the read into the apply's work; Take or TakeCurrentRow, called
 * once the change is stored, uses those rows if that read came through whole. Otherwise they read
 * beside the window, or let the dataset refresh itself where its connection cannot do that. The
 * object must therefore be made before the apply and kept until after it.
 */
#include "Database/ReadAgainOnceStored.h"

#include <QStringList>

#include "Database/RowsReadAlong.h"
#include "Database/SideSessionWork.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"

namespace {

const QString ReadingText = QStringLiteral("Reading the list again...");

// Null stands for three cases alike: the list is no query, it has no connection, or the connection
// cannot read beside; the callers then use the dataset's own refresh.
Data::Query *besideQueryOf(Data::Dataset &list)
{
    auto *query = qobject_cast<Data::Query *>(&list);
    return query && query->connection() && ReadsGoBeside(*query->connection()) ? query : nullptr;
}

// Rows taken in during an edit, or over changes still cached, would collide with what the user has
// not stored yet.
bool takesRows(const Data::Dataset &list)
{
    return list.isActive() && list.state() == Data::DatasetState::Browse && !list.updatesPending();
}

} // namespace

// The read made in the apply's work, and whether it came through whole.
struct TReadAgainOnceStored::Along {
    explicit Along(Data::Query &query) : Read(query) {}
    TRowsReadAlong Read;
    bool Done = false;
};

TReadAgainOnceStored::TReadAgainOnceStored(Data::Dataset &list) : m_list(list)
{
    Data::Query *query = besideQueryOf(list);
    if (!query)
        return;
    auto along = std::make_shared<Along>(*query);
    // The work holds the read weakly: if this object is gone by the time the work runs, lock gives
    // null and the read is left out. While it runs, the locked pointer keeps it alive.
    const std::weak_ptr<Along> held = along;
    // The read must not take the change with it when it fails: the list is then read after the
    // commit instead.
    if (TApplyBeside::AlsoInTheWork(*query, [held](TSideWork &work) {
            if (const std::shared_ptr<Along> read = held.lock())
                read->Done = ReadWithoutSpoilingTheWork(work, [&] { read->Read.Read(work); });
        }))
        m_along = std::move(along);
}

TReadAgainOnceStored::~TReadAgainOnceStored() = default;

void TReadAgainOnceStored::Take()
{
    if (!m_list.isActive())
        return;
    Data::Query *query = besideQueryOf(m_list);
    if (!query) {
        m_list.refresh();
        return;
    }
    // A read that came through is not repeated, even when the list cannot take its rows now.
    if (m_along && m_along->Done) {
        if (takesRows(*query))
            m_along->Read.TakeInto(*query);
        return;
    }
    RefreshBesideTheWindow(*query, ReadingText);
}

void TReadAgainOnceStored::TakeCurrentRow()
{
    if (!m_list.isActive() || m_list.isEmpty())
        return;
    Data::Query *query = besideQueryOf(m_list);
    const QString keyName = query ? query->updateOptions().keyFields : QString();
    // One key field is needed to read a single row: "ID" will do, while "ID;LINE" or no key at all
    // leaves the row to refreshRecord.
    const Data::Field *key = keyName.isEmpty() || keyName.contains(QLatin1Char(';')) ? nullptr : query->findField(keyName);
    if (!key || key->isNull()) {
        m_list.refreshRecord();
        return;
    }
    if (m_along && m_along->Done && m_along->Read.Rows()) {
        if (takesRows(*query)) {
            // The key is copied first, since the refresh may change the rows under the field;
            // locate then returns to that row.
            const QVariant stored = key->value();
            query->refreshKeyRows(keyName, stored, *m_along->Read.Rows());
            query->locate(keyName, stored);
        }
        return;
    }
    // The row's key is the database's once a new row is stored: the read is made now, for it.
    TRowsReadAlong row(*query, keyName, key->value());
    // Whether the list takes rows is asked after the read, because the window answers meanwhile
    // and an edit may have begun.
    if (ReadBesideTheWindow(*query->connection(), QStringLiteral("Reading"), ReadingText, row.Reading()) && takesRows(*query))
        row.TakeInto(*query);
}
