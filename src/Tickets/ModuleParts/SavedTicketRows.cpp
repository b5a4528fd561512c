/*
 * Reads chosen tickets again through a copy of the list's own statement with a serial number term
 * added, and merges the rows into the list by that key. One copy is kept for a single number and
 * one for ReadAtOnce numbers. Each read calls follow first, which makes the copy again only when
 * the list has changed, and then takeParams, which fills the parameters that statement has. The
 * rows come from the copy itself or from a read made beside the window, and m_lastRead points to
 * whichever was taken last.
 */
#include "Tickets/ModuleParts/SavedTicketRows.h"

#include <QStringList>

#include "Database/RowsReadAlong.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Params.h"

namespace {

const QString WhereMacro = QStringLiteral("where_clause");
const QString SerialParam = QStringLiteral("vd_saved_serial_number");

QString conditionOf(Data::Query &list)
{
    const Data::Macro *where = list.findMacro(WhereMacro);
    return where ? where->value().trimmed() : QString();
}

// Slot 0 has the bare name, so the narrow and the wide statement share it; slot 2 gives
// vd_saved_serial_number_2.
QString slotName(int slot)
{
    return slot == 0 ? SerialParam : SerialParam + QLatin1Char('_') + QString::number(slot);
}

// "t1.serial_number = :n" for one ticket, "t1.serial_number IN (:n, :n_1, ...)" for several.
QString savedCondition(int width)
{
    if (width == 1)
        return QStringLiteral("t1.serial_number = :") + SerialParam;
    QStringList markers;
    for (int slot = 0; slot < width; ++slot)
        markers << QLatin1Char(':') + slotName(slot);
    return QStringLiteral("t1.serial_number IN (%1)").arg(markers.join(QStringLiteral(", ")));
}

} // namespace

SavedTicketRows::SavedTicketRows() = default;
SavedTicketRows::~SavedTicketRows() = default;

bool SavedTicketRows::CanNarrow(Data::Query &list)
{
    if (!list.findMacro(WhereMacro))
        return false;
    const QString condition = conditionOf(list);
    // An empty condition passes because follow then writes the whole WHERE itself. The prefix must
    // be exactly these six characters, as follow cuts them off by count.
    return condition.isEmpty() || condition.startsWith(QLatin1String("WHERE "), Qt::CaseInsensitive);
}

// With ReadAtOnce at 16, 35 numbers give groups of 16, 16 and 3; an empty list gives no group.
QList<QList<qint64>> SavedTicketRows::InReads(const QList<qint64> &serialNumbers)
{
    QList<QList<qint64>> reads;
    for (qsizetype from = 0; from < serialNumbers.size(); from += ReadAtOnce)
        reads << serialNumbers.mid(from, ReadAtOnce);
    return reads;
}

// The reader takes the list's text and macros when they are not the ones it has; otherwise its
// statement and fields stay as they are.
void SavedTicketRows::follow(Reader &reader, Data::Query &list, int width)
{
    // All that shapes the statement, joined with a separator so that neighbouring parts cannot run
    // together. Parameter values are left out: takeParams copies them at each read, so a new value
    // does not make the statement again.
    const QString followed = QString::number(quintptr(list.connection())) + QChar(0x1d) + list.sql() + QChar(0x1d)
        + list.macros().signature() + QChar(0x1d) + (list.selectOnly() ? QLatin1Char('1') : QLatin1Char('0'));
    if (followed == reader.followed)
        return;
    Data::Query &query = reader.query;
    query.close();
    query.setObjectName(list.objectName());
    query.setConnection(list.connection());
    query.setSelectOnly(list.selectOnly());
    query.setSql(list.sql());
    for (int i = 0; i < list.macros().count(); ++i)
        query.macroByName(list.macros()[i].name()) = list.macros()[i];
    const QString condition = conditionOf(list);
    const QString saved = savedCondition(width);
    // The brackets keep the list's own condition whole: "WHERE a = 1 OR b = 2" becomes "WHERE (a =
    // 1 OR b = 2) AND t1.serial_number = :...", where without them the AND would bind to b = 2
    // alone.
    query.macroByName(WhereMacro)
        .setAsRaw(condition.isEmpty() ? QStringLiteral("WHERE ") + saved : QStringLiteral("WHERE (%1) AND %2").arg(condition.mid(6), saved));
    // Noted only once the statement is complete, so that after an exception part way the same list
    // does not pass for followed.
    reader.followed = followed;
}

void SavedTicketRows::takeParams(Data::Query &query, Data::Query &list)
{
    const Data::ParamList &given = list.params();
    // Goes by name over the list's parameters; one that the reader's statement does not have is
    // passed over.
    for (int i = 0; i < given.count(); ++i)
        if (Data::Param *param = query.findParam(given[i].name()))
            *param = given[i];
}

void SavedTicketRows::ReadInto(Data::Query &list, const QList<qint64> &serialNumbers)
{
    if (serialNumbers.isEmpty())
        return;
    Q_ASSERT(serialNumbers.size() <= ReadAtOnce);
    const bool one = serialNumbers.size() == 1;
    // Two to sixteen tickets share the wide statement, so a changing count does not prepare a new
    // one: tickets 7 and 9 are bound as 7, 9 and then 7 fourteen times.
    Reader &reader = one ? m_one : m_several;
    follow(reader, list, one ? 1 : ReadAtOnce);
    Data::Query &query = reader.query;
    takeParams(query, list);
    // The width past the tickets repeat the first: the same rows, found once.
    for (int slot = 0; slot < (one ? 1 : ReadAtOnce); ++slot)
        query.paramByName(slotName(slot)).setValue(serialNumbers.value(slot, serialNumbers.first()));
    if (readBeside(query, list, serialNumbers))
        return;
    if (query.isActive())
        query.refresh();
    else
        query.open();
    m_lastRead = &query;
    // Every number asked for is gone through, not every row read, so that a ticket the read found
    // no row for is taken out of the list too.
    for (const qint64 serial : serialNumbers)
        list.refreshKeyRows(QStringLiteral("serial_number"), serial, query);
}

// On the window's thread the read goes beside it, over a session of its own: another computer
// that takes the ticket table just after a save keeps the window answering while the read waits.
bool SavedTicketRows::readBeside(Data::Query &query, Data::Query &list, const QList<qint64> &serialNumbers)
{
    if (!query.connection() || !ReadsGoBeside(*query.connection()))
        return false;
    QVariantList keys;
    for (const qint64 serial : serialNumbers)
        keys << serial;
    auto read = std::make_unique<TRowsReadAlong>(TRowsReadAlong(query, QStringLiteral("serial_number"), QVariant()), keys);
    // A cancelled read raises before TakeRead, so the list's rows and m_lastRead stay as they
    // were.
    if (!ReadBesideTheWindow(*query.connection(), QStringLiteral("Reading"), QStringLiteral("Reading the saved tickets again..."),
                             read->Reading()))
        throw Data::AbortError();
    TakeRead(list, std::move(read));
    return true;
}

void SavedTicketRows::TakeRead(Data::Query &list, std::unique_ptr<TRowsReadAlong> read)
{
    read->TakeInto(list);
    // Kept because Rows() points into it. The assignment destroys the read held before, so
    // m_lastRead has to be set anew right after.
    m_readBeside = std::move(read);
    m_lastRead = m_readBeside->Rows();
}

std::unique_ptr<TRowsReadAlong> SavedTicketRows::NarrowedRead(Data::Query &list)
{
    // The wide statement is used even for one ticket, because the count is not known yet; ReadOf
    // sets the serial numbers later.
    follow(m_several, list, ReadAtOnce);
    takeParams(m_several.query, list);
    return std::make_unique<TRowsReadAlong>(m_several.query, QStringLiteral("serial_number"), QVariant());
}

std::unique_ptr<TRowsReadAlong> SavedTicketRows::ReadOf(const TRowsReadAlong &narrowed, const QList<qint64> &serialNumbers)
{
    Q_ASSERT(!serialNumbers.isEmpty() && serialNumbers.size() <= ReadAtOnce);
    QVariantList keys;
    for (const qint64 serial : serialNumbers)
        keys << serial;
    // The narrowed read is only copied from, so one of them serves any number of groups.
    auto read = std::make_unique<TRowsReadAlong>(narrowed, keys);
    // The width past the tickets repeat the first: the same rows, found once.
    for (int slot = 0; slot < ReadAtOnce; ++slot)
        read->SetParam(slotName(slot), serialNumbers.value(slot, serialNumbers.first()));
    return read;
}

void SavedTicketRows::DropFrom(Data::Query &list, qint64 serialNumber)
{
    // An empty table with just the key field acts as a read that found nothing, so the ticket
    // leaves the list the same way as in ReadInto. It is made at the first call and kept, and
    // Rows() still gives the last real read.
    if (!m_none.isActive()) {
        m_none.addFieldDef(QStringLiteral("serial_number"), Data::FieldType::Integer);
        m_none.createDataSet();
    }
    list.refreshKeyRows(QStringLiteral("serial_number"), serialNumber, m_none);
}
