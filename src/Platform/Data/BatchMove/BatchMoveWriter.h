#pragma once

#include <QList>
#include <QVariant>

#include "Platform/Data/BatchMove/BatchMoveReader.h"
#include "Platform/Data/Dataset/DataError.h"

namespace Data {

// How a batch move writes each record.
enum class BatchMoveMode {
    AlwaysInsert, // every record becomes a new row
    AppendUpdate, // a record whose key a row already has updates that row; any other is inserted
};

enum class BatchMoveWriteResult { Inserted, Updated };

// A record the target refused for its values (a constraint, a value of the wrong type or
// size), as opposed to a failure of the target itself (a lock, a lost session, a full disk).
class BatchMoveRowRefused : public DbError {
public:
    using DbError::DbError;
};

// The target side of a batch move.
class BatchMoveWriter {
public:
    virtual ~BatchMoveWriter() = default;

    // Pairs the source fields with the target's and starts the writing.
    virtual void open(const QList<BatchMoveField> &sourceFields, BatchMoveMode mode) = 0;
    // Writes one record (values in source-field order). Raises BatchMoveRowRefused for a record
    // the target refuses; any other error means the target failed.
    virtual BatchMoveWriteResult write(const QVariantList &values) = 0;
    // Keeps what was written.
    virtual void finish() = 0;
    // Drops what this run wrote, after a failure.
    virtual void abort() noexcept = 0;
};

} // namespace Data
