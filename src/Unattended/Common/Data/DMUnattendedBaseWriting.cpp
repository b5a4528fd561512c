// What the terminals' writes of a weighing share: the table of a new row, the new row through
// the insert dataset with its read-back, the weight rule of a completion and the write's log.
#include <QDateTime>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/RowsReadAlong.h"
#include "Database/SideSessionWork.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"
#include "Tickets/Data/Writing/TicketInsert.h"
#include "Tickets/Data/Writing/TicketSaveFailure.h"
#include "Tickets/Data/Writing/TicketSerialByUuid.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Unattended/Common/Data/DMUnattendedBase.h"

using namespace UnattendedLists;

// Stores weighings in the ticket table and reports each outcome as a serial number, with 0 for
// failure. A new row goes through QueryTicketInsert, while a completion edits the weighed-in row
// in QueryTicketInbound; both are sent by PostTicketRow, which lets follow-up reads run beside the
// write. Both writes clear FLastWriteError and FLastWriteLostConnection first, catch their
// exceptions and finish in LogWrite, so a caller learns of a failure from these fields. Rows read
// again for the weigh-in list are put into it only after the post has returned.
QString TDMUnattendedBase::TicketTableOfItem() const
{
    // An item that names no table of its own falls back to the default in the weigh-out settings.
    const QString table = CurrentValue(QueryOrderItem, QStringLiteral("ticket_table")).toString();
    return table.isEmpty() ? WeighOutSettings->DefaultTicketTable : table;
}

// Undoes a write in two steps: cancel() ends an edit or insert not yet posted, then
// cancelUpdates() drops changes that were posted but still wait in the cache. Either can raise, so
// both callers wrap it in a try.
void TDMUnattendedBase::TakeBack(Data::Query *dataset)
{
    if (dataset->state() == Data::DatasetState::Edit || dataset->state() == Data::DatasetState::Insert)
        dataset->cancel();
    if (dataset->cachedUpdates() && dataset->updatesPending())
        dataset->cancelUpdates();
}

// Fills weighed_by only while it is empty, so completing a weigh-in keeps the name already stored
// on it.
void TDMUnattendedBase::SignWeigher(Data::Query &row) const
{
    Data::Field *weigher = row.fieldByName(QStringLiteral("weighed_by"));
    if (weigher->asString().isEmpty())
        weigher->setAsString(GetWeigherName(DMDatabase ? DMDatabase->GetConnection() : row.connection()));
}

void TDMUnattendedBase::ReadyTicketInsert(const QString &tableName)
{
    TicketInsert::Ready(QueryTicketInsert, tableName);
}

// Runs inside the catch of WriteNewRow, so it swallows its own errors: one that escaped would skip
// the log line and reach the terminal instead of a 0.
void TDMUnattendedBase::LeaveTicketInsert(bool connectionLost)
{
    Data::Query &row = *QueryTicketInsert;
    try {
        TakeBack(&row);
        // Kept open empty for the next write, which then reads nothing for it in the window's
        // thread (a file another program still holds); after a lost connection it is opened
        // afresh.
        if (connectionLost || !row.isActive() || !row.isEmpty())
            row.close();
    } catch (const std::exception &) {
        // the connection is gone: the dataset is opened afresh by the next write
    }
}

void TDMUnattendedBase::PostTicketRow(Data::Query &row, const std::function<void(TSideWork &)> &alongside)
{
    // Must be a named local created before post(): the row is applied during post(), and the
    // object has to live until that is over.
    const TApplyBeside beside(row, QStringLiteral("Saving"), QStringLiteral("Saving the ticket..."), alongside, TApplyBeside::NoProgressWindow);
    // The after-post handler applies the row; a refused row raises with the engine's message.
    row.post();
}

// Hands fill a row that already has ml_uuid and ticket_date, so fill may read them. tableName is
// an output, set before anything is written.
int TDMUnattendedBase::WriteNewRow(const QString &routine, QString &tableName, const std::function<void(Data::Query &)> &fill)
{
    FLastWriteError.clear();
    FLastWriteLostConnection = false;
    Data::Query &row = *QueryTicketInsert;
    int serial = 0;
    try {
        tableName = TicketTableOfItem();
        if (!DMDatabase)
            throw VdError(QStringLiteral("There is no database connection."));
        // The row is found again by this uuid, because its serial number is known here only after
        // the insert.
        const QVariant uuid = DMDatabase->NewGuid();
        TicketInsert::OpenEmpty(&row, tableName);
        row.append();
        row.fieldByName(QStringLiteral("ml_uuid"))->setValue(uuid.toString());
        row.fieldByName(QStringLiteral("ticket_date"))->setAsDateTime(QDateTime::currentDateTime());
        fill(row);
        // Without events the open weigh-ins of other computers come in with each write here,
        // a one-pass ticket's too: the driver chooses from the list the database holds.
        const std::unique_ptr<TRowsReadAlong> weighIns = WeighInsReadAlong();
        // The serial number is read before the list, so trouble with the list cannot cost the
        // number. The captures are by reference, so the lambda may run only during this call.
        PostTicketRow(row, [&](TSideWork &work) {
            serial = ReadSerialNumberByUuid(&work.Connection, tableName, uuid);
            ReadAlong(weighIns.get(), work);
        });
        TicketInsert::Done(&row);
        // Without a positive number the write counts as failed and LastSerialNumber keeps its
        // earlier value.
        if (serial <= 0)
            throw VdError(QStringLiteral("The stored ticket was not found again."));
        LastSerialNumber = serial;
        TakeWeighInsReadAlong(weighIns.get());
    } catch (const std::exception &error) {
        // Comes first because it sets FLastWriteLostConnection, which the next call uses to decide
        // whether the dataset is closed.
        NoteWriteFailure(error);
        LeaveTicketInsert(FLastWriteLostConnection);
    }
    LogWrite(routine, FLastWriteError.isEmpty() ? serial : 0);
    return FLastWriteError.isEmpty() ? serial : 0;
}

// Has three outcomes: nullopt when no such row exists, 0 when the column is NULL, otherwise the
// stored number.
std::optional<int> TDMUnattendedBase::StoredParent(const QString &tableName, int serialNumber)
{
    Data::Query query;
    query.setConnection(DMDatabase->GetConnection());
    query.updateOptions().readOnly = true;
    // The table name is a macro because SQL takes no parameter in that place; the serial number is
    // a real parameter. The owner prefix is added for ASA and MSSQL only.
    query.setSql(QStringLiteral("SELECT parent_serial_number\nFROM {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}\"&table_name\"\n"
                                "WHERE serial_number = :serial_number"));
    query.macroByName(QStringLiteral("table_name")).setAsIdentifier(tableName);
    query.paramByName(QStringLiteral("serial_number")).setValue(serialNumber);
    const Data::Dataset *row = &query;
    TRowsReadAlong read(query);
    if (!ReadsGoBeside(*query.connection())) {
        query.open();
    } else {
        // An unfinished read raises instead of returning nullopt, which would look like a ticket
        // that does not exist.
        if (!ReadBesideTheWindow(*query.connection(), QStringLiteral("Reading"), QStringLiteral("Reading the weigh-in..."), read.Reading(),
                                 TApplyBeside::NoProgressWindow)
            || !read.Rows())
            throw Data::AbortError();
        row = read.Rows();
    }
    if (row->isEmpty())
        return std::nullopt;
    const Data::Field *parent = row->fields().value(0);
    return parent->isNull() ? 0 : parent->asInteger();
}

// Null means there is nothing to read, because events keep the list current or it is closed.
// ReadAlong and TakeWeighInsReadAlong both accept null.
std::unique_ptr<TRowsReadAlong> TDMUnattendedBase::WeighInsReadAlong()
{
    Data::Query &list = *QueryTicketInbound;
    if (EventsHeard() || !list.isActive())
        return nullptr;
    return std::make_unique<TRowsReadAlong>(list);
}

void TDMUnattendedBase::ReadAlong(TRowsReadAlong *read, TSideWork &work)
{
    if (!read)
        return;
    // Only a cancellation is passed on; other read errors end here.
    try {
        read->Read(work);
    } catch (const std::exception &) {
        // The list is read again at the next write or event; the row goes in all the same.
        if (work.Cancelled)
            throw;
    }
}

// Leaves the list alone while it is being edited or holds unapplied changes, so fresh rows never
// replace them.
void TDMUnattendedBase::TakeWeighInsReadAlong(TRowsReadAlong *read)
{
    Data::Query &list = *QueryTicketInbound;
    if (read && list.isActive() && list.state() == Data::DatasetState::Browse && !list.updatesPending())
        read->TakeInto(list);
}

// Each manual flag travels with its weight. With a stored tare of 15000 and no gross, a new 40000
// becomes the gross; with a stored tare of 40000, a new 15000 becomes the tare and 40000 moves to
// the gross.
TDMUnattendedBase::CompletionWeights TDMUnattendedBase::SortCompletionWeights(int inGross, int inManualGross, int inTare, int inManualTare,
                                                                              int weight, bool manual)
{
    // The inbound weighing is the one stored; the heavier weighing is the gross.
    CompletionWeights sorted{weight, manual ? 1 : 0, inTare, inManualTare};
    // A nonzero stored gross is taken as the inbound weighing and the stored tare is ignored:
    // gross 40000, tare 12000 and a new 15000 give 40000 and 15000.
    if (inGross != 0) {
        if (inGross < weight) {
            sorted.tare = inGross;
            sorted.manualTare = inManualGross;
        } else {
            sorted = {inGross, inManualGross, weight, manual ? 1 : 0};
        }
    } else if (weight < inTare) {
        sorted = {inTare, inManualTare, weight, manual ? 1 : 0};
    }
    return sorted;
}

void TDMUnattendedBase::NoteWriteFailure(const std::exception &error)
{
    FLastWriteError = QString::fromUtf8(error.what());
    FLastWriteLostConnection = TicketSaveFailure::IsConnectionLost(error, DMDatabase ? DMDatabase->GetConnection() : nullptr);
}

// Serial 0 marks a failure and adds the error text, cut to 128 characters.
void TDMUnattendedBase::LogWrite(const QString &routine, int serial)
{
    if (serial != 0)
        Log(QStringLiteral("Database"), routine, QString::asprintf("%i", serial));
    else
        Log(QStringLiteral("Database"), routine, QStringLiteral("0"), FLastWriteError.left(128));
}

// choose runs before the edit: it may move the list to another row, or raise while nothing has
// changed yet. amend runs last, so its values win over those set here.
int TDMUnattendedBase::CompleteWeighIn(QString &tableName, int weight, bool manual, const std::function<int(Data::Query &row)> &choose,
                                       const std::function<void(Data::Query &row)> &amend)
{
    FLastWriteError.clear();
    FLastWriteLostConnection = false;
    Data::Query &row = *QueryTicketInbound;
    int serial = 0;
    const auto field = [&row](const char *name) { return row.fieldByName(QString::fromLatin1(name)); };
    // NULL reads as 0, which the weight rule takes as no stored gross.
    const auto integer = [&field](const char *name) {
        const Data::Field *column = field(name);
        return column->isNull() ? 0 : column->asInteger();
    };
    try {
        // The row is completed in the table the list was read from, not in the one the current
        // item names.
        tableName = row.macroByName(QStringLiteral("table_name")).value();
        const int chosen = choose(row);
        row.edit();
        field("ticket_date")->setAsDateTime(QDateTime::currentDateTime());
        // All four stored values are read before the first is overwritten.
        const CompletionWeights sorted =
            SortCompletionWeights(integer("gross"), integer("manual_gross"), integer("tare"), integer("manual_tare"), weight, manual);
        field("gross")->setAsInteger(sorted.gross);
        field("manual_gross")->setAsInteger(sorted.manualGross);
        field("tare")->setAsInteger(sorted.tare);
        field("manual_tare")->setAsInteger(sorted.manualTare);
        field("trailer_1_tare")->setAsInteger(0);
        field("trailer_2_tare")->setAsInteger(0);
        SignWeigher(row);
        field("parent_serial_number")->setAsInteger(-2);
        if (amend)
            amend(row);
        const std::unique_ptr<TRowsReadAlong> weighIns = WeighInsReadAlong();
        PostTicketRow(row, [&weighIns](TSideWork &work) { ReadAlong(weighIns.get(), work); });
        // Set only once the post has succeeded, so the catch can tell a refused write from a
        // failed refresh.
        serial = chosen;
        LastSerialNumber = serial;
        TakeWeighInsReadAlong(weighIns.get());
    } catch (const std::exception &error) {
        if (serial == 0) {
            NoteWriteFailure(error);
            try {
                TakeBack(&row);
            } catch (const std::exception &) {
                // the list is read again at the next event or open
            }
        }
        // A failed refresh after the stored completion leaves the ticket stored.
    }
    LogWrite(QStringLiteral("CompleteInboundTicket()"), serial);
    return serial;
}
