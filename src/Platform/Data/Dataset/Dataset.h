#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"

namespace Data {

class FilterExpression;

enum class DatasetState { Inactive, Browse, Edit, Insert, CalcFields };
enum class RowStatus { Unchanged, Inserted, Modified, Deleted };
enum class UpdateKind { Insert, Modify, Delete };

// What becomes of a change that failed to apply, as the reconcile handler decides.
enum class ReconcileAction {
    Skip,    // keep the change pending (the default)
    Abort,   // keep it, and stop reconciling the others
    Cancel,  // drop the change: the row is as it was read
    Correct, // the handler corrected the row; keep it pending without the error
    Merge,   // count the change as applied
    Refresh, // drop the change and read the row again
};

enum class LocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)

// A row's identity, valid while the row exists in its dataset.
struct Bookmark {
    quint64 id = 0;
    bool isValid() const { return id != 0; }
    bool operator==(const Bookmark &other) const = default;
};

// One row of a dataset. Internal to the dataset layer.
struct Row {
    std::vector<QVariant> values;      // data fields, then calculated fields
    std::vector<QVariant> original;    // the values as read, kept once the row is changed
    std::vector<QVariant> readBack;    // values the database assigned, until the apply commits
    std::vector<bool> assigned;        // fields written since the row was inserted (empty: none)
    quint64 id = 0;
    RowStatus status = RowStatus::Unchanged;
    bool applied = false; // the change is in the database; it leaves the change log at commit
    bool calcStale = true;
    QString error;        // why the last apply of this change failed
    QString errorCode;
};

struct UpdateOptions {
    bool readOnly = false;
    bool enableInsert = true;
    bool enableUpdate = true;
    bool enableDelete = true;
    bool checkRequired = true;
    // An empty text written to a text field makes it null.
    bool emptyStringsAsNull = false;
    QString keyFields;       // ";"-separated; by default the update table's primary key
    QString updateTableName; // by default the first table after FROM
    // ";"-separated fields that say which state and version of a row was read: an update or a
    // delete touches the row only while they still hold the values read, so that a change made
    // meanwhile on another computer is refused rather than overwritten. They are read back after
    // each update (a trigger may move them).
    QString versionFields;
};

struct IndexDef {
    QString name;
    QString fields;     // ";"-separated
    QString descFields; // those of `fields` that sort descending
    QString caseInsensitiveFields;
};

// Rows with fields, a cursor and a state, in the manner every data module uses them: states
// inactive, browse, edit and insert; events before and after each operation; client-side
// filters, order and master-detail ranges; locate and keyed lookup; cached changes with apply,
// commit, cancel and reconcile. Query adds SQL; MemTable keeps local rows.
class Dataset : public QObject {
    Q_OBJECT
public:
    explicit Dataset(QObject *parent = nullptr);
    ~Dataset() override;

    // Life cycle.
    void open();
    void close();
    bool isActive() const { return m_state != DatasetState::Inactive; }
    void setActive(bool active) { active ? open() : close(); }
    DatasetState state() const { return m_state; }
    // A row is being edited or inserted (not yet posted).
    bool isEditing() const { return m_state == DatasetState::Edit || m_state == DatasetState::Insert; }
    void refresh();
    // Works every row's calculated fields out again when what they read outside the rows has
    // changed: the views read the rows anew, the current row and the state stay.
    void recalculateFields();
    // Removes every row without recording a change; the fields stay as they are.
    void emptyDataSet();
    // Reads the current row again from the source (the values the database holds now).
    void refreshRecord();
    // Takes the rows of one key value as another read of the same source holds them, and leaves
    // every other row as it is: the rows of that key leave, the rows of `fetched` with that key
    // come in at their place in the order. A list kept after a save of one row costs one row,
    // not the whole list. Nothing enters the change log.
    void refreshKeyRows(const QString &keyField, const QVariant &key, Dataset &fetched);
    // Takes every row of another read of the same source (one made beside the window) in place
    // of its own, as refresh() takes a read of its own: the current row stays by its key, the
    // refresh handlers run. Nothing enters the change log.
    void refreshFrom(Dataset &fetched);
    // Opens with the columns and rows of another read of the same source (one made beside the
    // window) instead of reading the source; the open handlers run as usual.
    void openFrom(Dataset &fetched);

    // Fields: made at every open from the source's columns, followed by the calculated and
    // lookup fields defined here (which stay defined across opens).
    const QList<Field *> &fields() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    Field *findField(const QString &name) const;
    Field *fieldByName(const QString &name) const; // raises when there is none
    QStringList fieldNames() const;
    void addCalculatedField(const QString &name, FieldType type, int size = 0);
    void addLookupField(const QString &name, FieldType type, int size, const QString &keyFields, Dataset *lookupDataSet,
                        const QString &lookupKeyFields, const QString &lookupResultField);
    const std::vector<FieldDef> &extraFieldDefs() const { return m_extraDefs; }

    // Cursor.
    void first();
    void last();
    void next();
    void prior();
    void moveBy(int distance);
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    int recNo() const { return m_cur + 1; } // 1-based; 0 when there is no row
    void setRecNo(int recNo);
    int recordCount() const { return int(m_view.size()); }
    bool isEmpty() const { return m_view.empty(); }

    // Changes.
    void append();
    void insert();
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    void checkBrowseMode(); // posts a changed row, cancels an unchanged one
    // Appends a row with the values in field order (a null value leaves the field null) and posts it.
    void appendRecord(const QVariantList &values);
    bool modified() const { return m_modified; }
    bool canModify() const;

    // Search. Key fields are ";"-separated; values a single value or a list, one per field.
    bool locate(const QString &keyFields, const QVariant &keyValues, LocateOptions options = {});
    // The result fields' values in the first row whose key fields equal the values, without
    // moving the cursor; null when no row matches (a list for several result fields).
    QVariant lookup(const QString &keyFields, const QVariant &keyValues, const QString &resultFields);

    // Client-side filter: "vehicle_type <> 'TRAILER'", "[enabled] <> 0 OR [pdf_write] <> 0".
    QString filter() const { return m_filterText; }
    void setFilter(const QString &text);
    bool filtered() const { return m_filtered; }
    void setFiltered(bool on);
    bool filterCaseInsensitive() const { return m_filterCaseInsensitive; }
    void setFilterCaseInsensitive(bool on);

    // Client-side order: "customer_row_id;contract_id", a field followed by ":D" sorts descending,
    // by ":N" without regard to case. Or a named index.
    QString indexFieldNames() const { return m_indexFieldNames; }
    void setIndexFieldNames(const QString &names);
    void addIndex(const IndexDef &index);
    QString indexName() const { return m_indexName; }
    void setIndexName(const QString &name);

    // Master-detail: the rows whose detail fields (by default the leading index fields) equal
    // the master fields of the master's current row.
    DataSource *masterSource() const { return m_masterSource; }
    void setMasterSource(DataSource *source);
    QString masterFields() const { return m_masterFields; }
    void setMasterFields(const QString &names);
    QString detailFields() const { return m_detailFields; }
    void setDetailFields(const QString &names);

    Bookmark bookmark() const;
    bool bookmarkValid(const Bookmark &bookmark) const;
    void gotoBookmark(const Bookmark &bookmark);

    // While controls are disabled no view or data source hears of changes; enabling them again
    // tells them once. Calls nest.
    void disableControls() { ++m_disableCount; }
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // Cached changes: posts and deletes only record the change until applyUpdates sends them.
    bool cachedUpdates() const { return m_cachedUpdates; }
    void setCachedUpdates(bool on);
    bool updatesPending() const;
    int changeCount() const;
    // Sends the pending changes in the order they were made, inside one transaction; the first
    // failure beyond maxErrors (-1: no limit) rolls all of them back. Returns the failed rows.
    int applyUpdates(int maxErrors = -1);
    // For its life, who sends the rows' statements at the dataset's applies: it is handed the
    // sending of the pending rows, runs it (elsewhere: on a session beside the window) and
    // returns its count of failed rows. What it raises leaves every row pending, as before the
    // apply; the rows take what was read back only on the dataset's own thread, after it.
    using ApplySender = std::function<int(const std::function<int()> &send)>;
    class ApplySentBy {
    public:
        ApplySentBy(Dataset &dataset, ApplySender sender) : m_dataset(dataset) { m_dataset.m_applySender = std::move(sender); }
        ~ApplySentBy() { m_dataset.m_applySender = nullptr; }
        ApplySentBy(const ApplySentBy &) = delete;
        ApplySentBy &operator=(const ApplySentBy &) = delete;

    private:
        Dataset &m_dataset;
    };
    // The pending changes of the datasets (those with any), in their order, handed to the sender
    // as one apply: stored all together or none. The first refused row ends the sending and
    // leaves every row of every dataset pending, with its error (the sender rolls back what
    // went in before it); what the sender raises leaves them all pending too. Returns the
    // refused rows.
    static int applyUpdatesTogether(const std::vector<Dataset *> &datasets, const ApplySender &sender);
    void commitUpdates(); // the applied changes leave the change log
    void cancelUpdates(); // every pending change is undone
    // The applied changes are pending again: a transaction around the apply was rolled back, so
    // the database holds none of them, and the next apply sends them anew.
    void revokeAppliedUpdates();
    // Hands each change that failed to the reconcile handlers, which decide its fate.
    void reconcile();
    QString rowError() const; // why the current row's change failed
    QStringList applyErrors() const; // why the pending changes failed, in their order
    QStringList applyErrorCodes() const; // the engine's codes of those errors (DbError::nativeCode)

    UpdateOptions &updateOptions() { return m_updateOptions; }
    const UpdateOptions &updateOptions() const { return m_updateOptions; }

    // The persistent file: ".xml" or ".json", saved when a changed dataset closes and after its
    // changes are committed; a persistent memory table loads it when it opens.
    bool persistent() const { return m_persistent; }
    void setPersistent(bool on) { m_persistent = on; }
    QString persistentFileName() const { return m_persistentFileName; }
    void setPersistentFileName(const QString &name) { m_persistentFileName = name; }
    void saveToFile(const QString &fileName = {});
    // Told of a persistent dataset that could not keep its rows when it went (the program's log
    // takes it): the dataset's name, its file and the error.
    using SaveFailureReporter = std::function<void(const QString &datasetName, const QString &fileName, const QString &error)>;
    static void setSaveFailureReporter(SaveFailureReporter reporter);

    // Goes up with every change of rows, order or filter (for caches over the dataset).
    quint64 version() const { return m_version; }

    // For views: the value or text of a field in a row of the view, without moving the cursor.
    QVariant valueAt(int row, const Field *field);
    // The same as the row keeps it: a data field's value as it was read (SQLite's dates as
    // text), before the field's type is given to it; other fields give their value. For a copy
    // that converts or binds each value itself, once.
    QVariant storedValueAt(int row, const Field *field);
    QString displayTextAt(int row, const Field *field);
    int currentRow() const { return m_cur; } // 0-based; -1 when there is none

signals:
    void beforeOpen(Data::Dataset *dataset);
    void afterOpen(Data::Dataset *dataset);
    void beforeClose(Data::Dataset *dataset);
    void afterClose(Data::Dataset *dataset);
    void beforeInsert(Data::Dataset *dataset);
    void afterInsert(Data::Dataset *dataset);
    void newRecord(Data::Dataset *dataset);
    void beforeEdit(Data::Dataset *dataset);
    void afterEdit(Data::Dataset *dataset);
    void beforePost(Data::Dataset *dataset);
    void afterPost(Data::Dataset *dataset);
    void beforeCancel(Data::Dataset *dataset);
    void afterCancel(Data::Dataset *dataset);
    void beforeDelete(Data::Dataset *dataset);
    void afterDelete(Data::Dataset *dataset);
    void beforeScroll(Data::Dataset *dataset);
    void afterScroll(Data::Dataset *dataset);
    void beforeRefresh(Data::Dataset *dataset);
    void afterRefresh(Data::Dataset *dataset);
    void calcFields(Data::Dataset *dataset);
    // A change failed to apply; the handler reads the failed row's fields and sets the action.
    void reconcileError(Data::Dataset *dataset, const Data::DbError &error, Data::UpdateKind kind,
                        Data::ReconcileAction &action);

    // For views (not sent while controls are disabled).
    void rowsReset();
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    void rowAboutToBeMoved(int from, int to);
    void rowMoved(int from, int to);
    void currentRowChanged(int row);
    void fieldChanged(Data::Field *field); // a field of the current row was written

protected:
    // What a subclass provides: the columns and rows of an open, again at a refresh, and the
    // database side of applying changes.
    virtual void openSource(std::vector<FieldDef> &defs, std::vector<std::unique_ptr<Row>> &rows) = 0;
    // The read an opening takes its columns and rows from (openFrom), null when it reads the
    // source; a subclass's openSource then gives those columns and reads nothing.
    const Dataset *openedFrom() const { return m_openedFrom; }
    static const std::vector<FieldDef> &columnsOf(const Dataset &fetched) { return fetched.m_dataDefs; }
    virtual void refreshSource(std::vector<std::unique_ptr<Row>> &rows);
    virtual void closeSource() {}
    // Applies the changes in order; sets each row's `applied`, `error` and `readBack`. Returns the
    // number of failed rows. The base implementation (local rows) accepts every change.
    virtual int applyChanges(const std::vector<Row *> &rows, int maxErrors);
    // A subclass that reads its rows for the master's values (through parameters named after
    // the master fields) says so here; the base then does not filter them.
    virtual bool masterByParams() const { return false; }
    virtual void refetchForMaster(const QVariantList &masterValues);
    const QVariantList &masterValues() const { return m_masterValues; }
    virtual bool reloadRow(Row &row);

    // A row to insert: every field the null of its type, none assigned yet.
    std::unique_ptr<Row> newRow() const;
    // A row for a fill (its rows go through replaceRows) to append every field's value to in
    // order, blankValueOf where it has none: a fill that overwrote newRow's blanks made each one
    // only to throw it away.
    std::unique_ptr<Row> rowForFill() const;
    // What a field no fill reaches reads: the null of its type.
    static QVariant blankValueOf(const Field *field);
    // The rows another read of the same statement holds, as rows of this dataset's fields.
    std::vector<std::unique_ptr<Row>> rowsOf(Dataset &fetched);
    // One row of that read: the fields its columns match (sources, by this dataset's field
    // index) take its values, the others are blanks.
    std::unique_ptr<Row> rowOf(Dataset &fetched, int row, const std::vector<const Field *> &sources) const;
    quint64 nextRowId() { return ++m_lastRowId; }
    int dataFieldCount() const { return int(m_dataDefs.size()); }
    const std::vector<FieldDef> &dataDefs() const { return m_dataDefs; }
    // Lets the fields read a row of the change log (its values and its values before the change)
    // while a handler looks at it; returns the row that was in focus before.
    Row *focusRow(Row *row)
    {
        Row *before = m_reconcileRow;
        m_reconcileRow = row;
        return before;
    }
    std::vector<std::unique_ptr<Row>> &rows() { return m_rows; }
    QStringList masterFieldList() const;
    QStringList detailFieldList() const;
    void replaceRows(std::vector<std::unique_ptr<Row>> rows);
    // Shows the rows anew (from the first one, or keeping the current row), after replaceRows.
    void resetView(bool keepCurrent = false);
    void touch() { ++m_version; }
    // Writes values into the shown row at `index` (field index and value), without recording a
    // change, and tells the views of that row alone.
    void rewriteShownRow(int index, const std::vector<std::pair<int, QVariant>> &values);

private:
    static SaveFailureReporter &saveFailureReporter();
    friend class Field;
    friend class DataSource;
    friend class DatasetStorage;

    Row *activeRow() const;
    QVariant fieldValue(Row *row, const Field *field);
    void setFieldValue(Field *field, const QVariant &value);
    void ensureCalculated(Row *row);
    QVariant lookupFieldValue(Row *row, const Field *field);

    void checkActive() const;
    void setState(DatasetState state);
    void createFields();
    bool takeTypesFromValues(const std::vector<std::unique_ptr<Row>> &rows);
    void destroyFields();
    void rebuildView(bool keepCurrent);
    bool rowPasses(Row *row);
    int positionFor(Row *row) const; // where a row belongs in the ordered view
    void reposition(Row *row);
    void moveTo(int index);
    void scrollTo(int index);
    int rowIndex(const Row *row) const;
    int rowCompare(const Row *a, const Row *b) const;
    void compileOrder();
    void applyOrder();
    void compileFilter();
    void applyFilter(const QString &text, bool on);
    std::vector<int> fieldIndexes(const QString &names) const;
    bool rowMatches(Row *row, const std::vector<int> &fields, const QVariantList &values, LocateOptions options);
    void finishPost(Row *row, bool inserting);
    void applyNow(Row *row);
    void revertRow(Row *row);
    void dropFromLog(Row *row);
    void takeReadBack(Row *row);
    // The rows an apply sends (clearing their last errors), the rows of an apply taken back,
    // and the rows that went in taking what was read back.
    std::vector<Row *> pendingForApply();
    static void unapply(const std::vector<Row *> &rows);
    void takeApplied(const std::vector<Row *> &pending);

    // Telling views and data sources.
    void notifyData(Field *field);
    void notifyState();
    void notifyReset();
    void notifyRow(int row);
    void viewInsert(int position, Row *row);
    void viewErase(int position);
    void notifyCurrent();
    void attachSource(DataSource *source);
    void detachSource(DataSource *source);
    void masterChanged();
    // Whether the master this follows is gone or closed (it closes as the follower hears of it).
    bool masterClosed() const;
    QVariantList currentMasterValues() const;

    DatasetState m_state = DatasetState::Inactive;
    std::vector<FieldDef> m_dataDefs;
    std::vector<FieldDef> m_extraDefs;
    QList<Field *> m_fields;
    QHash<QString, Field *> m_fieldIndex;

    std::vector<std::unique_ptr<Row>> m_rows;    // every row in source order
    std::vector<std::unique_ptr<Row>> m_deleted; // deleted rows whose delete is pending
    std::vector<Row *> m_log;                    // pending changes in the order made
    std::vector<Row *> m_view;                   // the rows the cursor moves over
    std::unique_ptr<Row> m_insertRow;
    Row *m_rowBeforeInsert = nullptr;
    std::vector<QVariant> m_editBackup;
    int m_cur = -1;
    bool m_bof = true;
    bool m_eof = true;
    bool m_modified = false;
    bool m_insertPositionAppend = true;
    Row *m_calcRow = nullptr;
    Row *m_reconcileRow = nullptr;
    quint64 m_lastRowId = 0;
    quint64 m_version = 0;

    QString m_filterText;
    bool m_filtered = false;
    bool m_filterCaseInsensitive = false;
    std::unique_ptr<FilterExpression> m_filter;

    struct SortKey {
        int field;
        bool descending;
        bool caseInsensitive;
    };
    QString m_indexFieldNames;
    QString m_indexName;
    QList<IndexDef> m_indexes;
    std::vector<SortKey> m_order;

    QPointer<DataSource> m_masterSource;
    QString m_masterFields;
    QString m_detailFields;
    QVariantList m_masterValues;
    bool m_masterRange = false; // the rows are filtered to the master values here

    struct LookupIndex {
        quint64 version = 0;
        QHash<QString, Row *> rows;
    };
    QHash<QString, LookupIndex> m_lookupIndexes;
    const LookupIndex &lookupIndex(const std::vector<int> &fields, const QString &key);

    // The rows by a whole-number key (a list's serial numbers), for reading one key's rows
    // again without a pass over every row. Valid while `version` is the dataset's; rows whose
    // key is not stored as a whole number are kept aside and compared each time.
    struct WholeKeyIndex {
        int field = -1;
        quint64 version = 0;
        QMultiHash<qlonglong, Row *> rows;
        std::vector<Row *> others;
    };
    WholeKeyIndex m_wholeKeyIndex;
    WholeKeyIndex &wholeKeyIndex(int field);
    // After a change that moved no key the index holds (the version was `before` and is now
    // m_version), an index that was valid stays valid: a save does not make it again.
    void carryWholeKeyIndex(quint64 before);
    // Whether a row's column that held `old` may change and leave the index true: another
    // column, a row not in the list yet, or a row kept aside (its key is compared each time).
    bool keyIndexUntouchedBy(const Row *row, int field, const QVariant &old) const;
    // The row's key column as it stands, or an invalid value where no index is kept.
    QVariant indexedKeyOf(const Row *row) const;
    // A row whose values were read back from the database after it was written (`oldKey` its
    // key before): the index takes its new key, or is made again where a key it held moved.
    void followReadBackKey(Row *row, const QVariant &oldKey);
    std::vector<const Field *> sourceColumnsIn(const Dataset &fetched) const;
    // What refresh() takes its rows from instead of the source, while refreshFrom runs.
    Dataset *m_refreshedFrom = nullptr;
    // What open() takes its columns and rows from instead of the source, while openFrom runs.
    Dataset *m_openedFrom = nullptr;
    void indexWholeKey(Row *row);

    int m_disableCount = 0;
    bool m_pendingNotify = false;
    QList<QPointer<DataSource>> m_sources;

    bool m_cachedUpdates = false;
    ApplySender m_applySender;
    UpdateOptions m_updateOptions;
    bool m_persistent = false;
    QString m_persistentFileName;
    quint64 m_savedVersion = 0;
};

// Disables a dataset's controls for a scope.
class ControlsDisabled {
public:
    explicit ControlsDisabled(Dataset *dataset) : m_dataset(dataset)
    {
        if (m_dataset)
            m_dataset->disableControls();
    }
    ~ControlsDisabled()
    {
        if (m_dataset)
            m_dataset->enableControls();
    }
    ControlsDisabled(const ControlsDisabled &) = delete;
    ControlsDisabled &operator=(const ControlsDisabled &) = delete;

private:
    QPointer<Dataset> m_dataset;
};

// Detaches one handler from a signal for a scope and attaches it again afterwards (also when the
// scope ends by an error); a handler that was not attached stays detached.
template <typename Sender, typename Signal, typename Receiver, typename Slot>
class DetachedHandler {
public:
    DetachedHandler(Sender *sender, Signal signal, Receiver *receiver, Slot slot)
        : m_sender(sender), m_signal(signal), m_receiver(receiver), m_slot(slot),
          m_wasAttached(QObject::disconnect(sender, signal, receiver, slot))
    {
    }
    ~DetachedHandler()
    {
        if (m_wasAttached && m_sender && m_receiver)
            QObject::connect(m_sender.data(), m_signal, m_receiver.data(), m_slot);
    }
    DetachedHandler(const DetachedHandler &) = delete;
    DetachedHandler &operator=(const DetachedHandler &) = delete;

private:
    QPointer<Sender> m_sender;
    Signal m_signal;
    QPointer<Receiver> m_receiver;
    Slot m_slot;
    bool m_wasAttached;
};

// Splits a ";"-separated list of names.
QStringList SplitNames(const QString &names);

// Whether two values are the same; a null equals only a null.
bool SameValue(const QVariant &a, const QVariant &b);
bool SameValues(const std::vector<QVariant> &a, const std::vector<QVariant> &b);

// Orders two values of a field: nulls first, numbers by value, texts by character code (or
// without regard to case).
int CompareValues(const QVariant &a, const QVariant &b, bool caseInsensitive = false);

} // namespace Data

Q_DECLARE_OPERATORS_FOR_FLAGS(Data::LocateOptions)
