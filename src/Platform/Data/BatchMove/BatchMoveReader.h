#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "Platform/Data/Dataset/FieldType.h"
#include "Platform/Sys/Program/VdError.h"

namespace Data {

// A column of what a batch move reads: its name and the type its values are read as. A field
// without a name is one whose file gave none (no header row).
struct BatchMoveField {
    QString name;
    FieldType type = FieldType::String;
    int size = 0; // characters, for string fields
    int displayWidth = 0; // characters a view gives the column; 0 when the source tells none
    QString displayFormat; // the format a view shows the values in; empty when the source has none
};

// A source the reader cannot take at all (a file that is no text, or no text in an encoding it
// reads); its message says why in the user's words.
class BatchMoveSourceRefused : public VdError {
public:
    using VdError::VdError;
};

// A record the reader could not make out (an unbalanced quote, a wrong number of values). The
// reader has moved past it: the batch move refuses the record and may go on with the next.
class BatchMoveRecordMalformed : public VdError {
public:
    using VdError::VdError;
};

// The source side of a batch move: yields one record after another as values in field order.
class BatchMoveReader {
public:
    virtual ~BatchMoveReader() = default;

    // Works out the source's layout and fields from the source itself, where the reader can.
    virtual void guessFormat() {}
    virtual QList<BatchMoveField> fields() const = 0;

    virtual void open() = 0;
    // The next record's values, one per field; false after the last record. Raises
    // BatchMoveRecordMalformed for a record it could not make out, and is ready for the next.
    virtual bool readRecord(QVariantList &values) = 0;
    // The current record as the source holds it, and where it stands (1-based; in a text file
    // the line it starts on), for the report of a record that could not be written.
    virtual QString recordText() const = 0;
    virtual int recordNumber() const = 0;
    virtual void close() = 0;
};

} // namespace Data
