#include "Database/ListsReadBeside.h"

#include <QPointer>
#include <QScopeGuard>
#include <memory>
#include <utility>
#include <vector>

#include "Database/DetailReadAgain.h"
#include "Database/FirstListReads.h"
#include "Database/Helpers/LockWait.h"
#include "Database/ReadsAhead.h"
#include "Database/RowsReadAlong.h"
#include "Database/SideSessionWork.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/DetailReads.h"
#include "Platform/Data/Sql/Query.h"

bool RefreshListsBesideTheWindow(const QList<Data::Dataset *> &lists, const QString &text)
{
    Data::Connection *program = nullptr;
    std::vector<std::pair<QPointer<Data::Query>, std::unique_ptr<TRowsReadAlong>>> reads;
    for (Data::Dataset *list : lists) {
        auto *query = qobject_cast<Data::Query *>(list);
        // A list a screen opened without, its table held then, is read whole now.
        if (query && TFirstListReads::LeftClosed(*query)) {
            TFirstListReads::OpenLeftClosed(*query, text);
            continue;
        }
        if (!list || !list->isActive())
            continue;
        const bool beside = query && query->connection() && (!program || query->connection() == program) && ReadsGoBeside(*query->connection());
        if (!beside) {
            list->refresh();
            continue;
        }
        program = query->connection();
        reads.emplace_back(query, std::make_unique<TRowsReadAlong>(*query));
    }
    if (reads.empty())
        return true;
    if (!ReadBesideTheWindow(*program, QStringLiteral("Reading"), text, [&reads](TSideWork &work) {
            for (const auto &[list, read] : reads)
                read->Read(work);
        }))
        return false;
    for (const auto &[list, read] : reads)
        if (list && list->isActive() && list->state() == Data::DatasetState::Browse && !list->updatesPending() && read->ReadsAsItStands(*list))
            read->TakeInto(*list);
    return true;
}

void OpenBesideTheWindow(Data::Query &query, const QString &text, int showAfterMs)
{
    // A list that takes changes keeps the fields its own read makes: they decide what a post
    // writes, and rows carried over from another read do not bring all of that with them.
    if (!query.updateOptions().readOnly) {
        query.open();
        return;
    }
    OpenReadRowsBesideTheWindow(query, text, showAfterMs);
}

namespace {

// A detail list takes its master's values into its parameters only as it opens, after its
// before-open handlers: a read beside made there asks for its master's current row itself.
void readForTheMastersRow(TRowsReadAlong &read, const Data::Query &detail)
{
    const Data::DataSource *source = detail.masterSource();
    const Data::Dataset *master = source ? source->dataSet() : nullptr;
    if (!master)
        return;
    for (const QString &name : detail.masterFields().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const Data::Field *field = master->isActive() && !master->isEmpty() ? master->findField(name.trimmed()) : nullptr;
        read.SetParam(name.trimmed(), field ? field->value() : QVariant());
    }
}

} // namespace

void OpenReadRowsBesideTheWindow(Data::Query &query, const QString &text, int showAfterMs)
{
    if (!query.connection() || !ReadsGoBeside(*query.connection())) {
        query.open();
        return;
    }
    // The statement is taken as the query's before-open handlers leave it (a macro they add):
    // the read runs after them, as the last of them, into the rows the open takes.
    Data::MemTable rows;
    rows.setObjectName(query.objectName());
    std::unique_ptr<TRowsReadAlong> read;
    const QMetaObject::Connection reading = QObject::connect(&query, &Data::Dataset::beforeOpen, &query, [&] {
        if (Data::MemTable *ahead = TReadsAhead::RowsFor(query)) {
            rows.copyDataSet(ahead, Data::MemTable::CopyOptions(Data::MemTable::CopyStructure | Data::MemTable::CopyData));
            return;
        }
        read = std::make_unique<TRowsReadAlong>(query);
        readForTheMastersRow(*read, query);
        if (!ReadBesideTheWindow(*query.connection(), QStringLiteral("Reading"), text, read->Reading(), showAfterMs) || !read->Rows())
            throw Data::AbortError();
        rows.copyDataSet(read->Rows(), Data::MemTable::CopyOptions(Data::MemTable::CopyStructure | Data::MemTable::CopyData));
    }, Qt::DirectConnection);
    const auto done = qScopeGuard([&] { QObject::disconnect(reading); });
    query.openFrom(rows);
}

namespace {
// Marks a station's list on the list itself, for as long as it lives.
constexpr char NoProgressWindowMark[] = "vendrelDetailReadsShowNoProgress";
} // namespace

void ReadDetailsWithoutProgressWindow(Data::Query &detail)
{
    detail.setProperty(NoProgressWindowMark, true);
}

void InstallDetailReadsBesideTheWindow()
{
    Data::SetDetailReader([](Data::Query &detail, const std::function<void(Data::Dataset &)> &take) {
        if (!detail.connection() || !ReadsGoBeside(*detail.connection()))
            return false;
        const bool station = detail.property(NoProgressWindowMark).toBool();
        // Left empty: read again once the action is over.
        if (!station && (TDetailReadAgain::Owed(detail) || TDetailReadAgain::Deferring())) {
            TDetailReadAgain::Owe(detail);
            return true;
        }
        TRowsReadAlong read(detail);
        const int showAfterMs = station ? TApplyBeside::NoProgressWindow : 500;
        try {
            if (ReadBesideTheWindow(*detail.connection(), QStringLiteral("Reading"), QStringLiteral("Reading the details of the chosen row..."),
                                    read.Reading(), showAfterMs)
                && read.Rows())
                take(*read.Rows());
        } catch (const Data::DbError &error) {
            // The master moved as the user asked (a row deleted, a row picked): its details waiting
            // in vain for another computer's lock must not undo that move nor stop what follows it
            // (the delete's store). The details stay empty until they are read again once the
            // action is over; a station, where nobody reads a message, tells it its own way.
            if (station || !TLockWait::IsLockTimeout(error, detail.connection()->rdbmsKind()))
                throw;
            TDetailReadAgain::Owe(detail);
        }
        return true;
    });
}

void InstallFirstReadsBesideTheWindow()
{
    Data::SetFirstReadOpener([](Data::Query &query) {
        if (!query.connection() || !ReadsGoBeside(*query.connection()))
            return false;
        OpenBesideTheWindow(query, QStringLiteral("Reading the records the page shows..."));
        return true;
    });
}
