#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>
#include <functional>

#include "Platform/Data/BatchMove/BatchMoveReader.h"
#include "Platform/Data/BatchMove/BatchMoveWriter.h"

namespace Data {

// The phases a run reports, in this order.
enum class BatchMovePhase { Preparing = 0, Starting = 1, Progress = 2, Finishing = 3, Unpreparing = 4 };

// What becomes of a record that could not be written, as the error handler decides.
enum class BatchMoveErrorAction {
    Fail, // the run stops, and what it wrote is dropped (the default)
    Skip, // the record is counted as an error and the run goes on
};

// A record that could not be written.
struct BatchMoveRowError {
    int recordNumber = 0;
    QString recordText; // as the source holds it
    QString message;    // the target's (the engine's) own words
    QString nativeCode;
    bool refused = false; // the target refused the record's values; false: the target failed
    bool malformed = false; // the source's record could not be made out (refused as well)
};

// Moves the records of a reader into a writer: pairs their fields by name, writes each record
// in the writer's mode, counts what was inserted, updated and refused, and reports its phases
// (every `statisticsInterval` records in between) and each record that could not be written.
class BatchMove : public QObject {
    Q_OBJECT
public:
    explicit BatchMove(QObject *parent = nullptr);

    BatchMoveReader *reader() const { return m_reader; }
    void setReader(BatchMoveReader *reader) { m_reader = reader; }
    BatchMoveWriter *writer() const { return m_writer; }
    void setWriter(BatchMoveWriter *writer) { m_writer = writer; }
    BatchMoveMode mode() const { return m_mode; }
    void setMode(BatchMoveMode mode) { m_mode = mode; }
    int statisticsInterval() const { return m_statisticsInterval; }
    void setStatisticsInterval(int records) { m_statisticsInterval = records; }
    // Column mappings, each "source=destination": the writer gets the destination columns in
    // this order, each filled from the reader's column of the source name (empty when the reader
    // has none; names without regard to case). Without mappings it gets the reader's columns.
    QStringList mappings() const { return m_mappings; }
    void setMappings(const QStringList &mappings) { m_mappings = mappings; }

    // Gives a value of each record a last say before it is written: called with the index of
    // the reader's field and the value read. A hook that raises refuses the record, which the
    // error handler then sees like any other.
    using WriteValueHook = std::function<void(int field, QVariant &value)>;
    void setWriteValueHook(WriteValueHook hook) { m_writeValue = std::move(hook); }
    // Then gives the whole record its say, with the reader's values in field order (after each
    // value's own hook), so a value may follow from the others. Raising refuses the record.
    using WriteRecordHook = std::function<void(QVariantList &values)>;
    void setWriteRecordHook(WriteRecordHook hook) { m_writeRecord = std::move(hook); }

    // Has the reader work out the source's layout and fields.
    void guessFormat();

    // Runs the move; returns the number of records written. A reader without fields guesses
    // them first. A record error the handler does not skip, or a failure of the reader or the
    // writer, drops what the run wrote and is raised.
    int execute();

    int readCount() const { return m_readCount; }
    int insertCount() const { return m_insertCount; }
    int updateCount() const { return m_updateCount; }
    int errorCount() const { return m_errorCount; }
    int writeCount() const { return m_insertCount + m_updateCount; }

signals:
    void progress(Data::BatchMovePhase phase);
    void error(const Data::BatchMoveRowError &error, Data::BatchMoveErrorAction &action);

private:
    void resetCounts();
    QList<BatchMoveField> mapFields(const QList<BatchMoveField> &sourceFields);
    void moveRecords();
    void writeRecord(QVariantList &values);
    void refuseRecord(const VdError &error);

    BatchMoveReader *m_reader = nullptr;
    BatchMoveWriter *m_writer = nullptr;
    BatchMoveMode m_mode = BatchMoveMode::AlwaysInsert;
    WriteValueHook m_writeValue;
    WriteRecordHook m_writeRecord;
    QStringList m_mappings;
    std::vector<int> m_mappedFrom; // per written column the reader's field, -1 for none
    int m_statisticsInterval = 1000;
    int m_readCount = 0;
    int m_insertCount = 0;
    int m_updateCount = 0;
    int m_errorCount = 0;
};

} // namespace Data
