/*
 * Turns a refused ticket change into an error that tells what happened to the row. ReadOf notes
 * the ticket by its old values, TakeRefused hands such a note over once and drops the pending
 * change, and Raise reads the stored row anew and compares its state with the noted one.
 */
#include "Tickets/Data/Writing/TicketChangedElsewhere.h"

#include <QDateTime>
#include <QLocale>

#include "Database/Helpers/Dbhelpers.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"

namespace TicketChangedElsewhere {

namespace {

constexpr int IncompleteState = -1;

// Takes the value as read, not as edited, since the row may hold unsaved changes. A missing field
// gives an invalid QVariant, which toInt() turns into 0.
QVariant readValue(Data::Dataset &tickets, const char *name)
{
    const Data::Field *field = tickets.findField(QString::fromLatin1(name));
    return field ? field->oldValue() : QVariant();
}

// "at 10:42", with the day when it was not today.
QString whenText(const QVariant &value)
{
    const QDateTime when = value.toDateTime();
    if (value.isNull() || !when.isValid())
        return {};
    QString text = QStringLiteral(" at ") + when.time().toString(QStringLiteral("HH:mm"));
    if (when.date() != QDate::currentDate())
        text += QStringLiteral(" on ") + QLocale().toString(when.date(), QLocale::ShortFormat);
    return text;
}

// Prefers the stored number, then the one read here, then the serial number; zero and null count
// as no number. With stored null, read 0 and serial 57 the name is "57".
QString ticketName(const QVariant &stored, const TicketRead &read)
{
    if (!stored.isNull() && stored.toInt() > 0)
        return stored.toString();
    if (!read.ticketNumber.isNull() && read.ticketNumber.toInt() > 0)
        return read.ticketNumber.toString();
    return QString::number(read.serialNumber);
}

} // namespace

bool IsRowChanged(const QString &nativeCode)
{
    return nativeCode == Data::DbError::rowChangedCode();
}

bool IsRowChanged(const Data::DbError &error)
{
    return error.kind() == Data::DbError::Kind::RowChanged || IsRowChanged(error.nativeCode());
}

TicketRead ReadOf(Data::Dataset &tickets)
{
    TicketRead read;
    // The table name stays empty for a dataset without the table_name macro, and Raise needs that
    // name for its query.
    if (auto *query = qobject_cast<Data::Query *>(&tickets))
        if (const Data::Macro *table = query->findMacro(QStringLiteral("table_name")))
            read.tableName = table->value();
    read.serialNumber = readValue(tickets, "serial_number").toInt();
    read.ticketNumber = readValue(tickets, "ticket_number");
    read.state = readValue(tickets, "parent_serial_number").toInt();
    return read;
}

std::optional<TicketRead> TakeRefused(std::optional<TicketRead> &refused, Data::Dataset &dataset)
{
    std::optional<TicketRead> taken;
    // Swapped out before the test, so `refused` is empty afterwards even when nothing is pending
    // and cannot be taken for a later apply's refusal.
    taken.swap(refused);
    if (!taken || !dataset.updatesPending())
        return std::nullopt;
    dataset.cancelUpdates();
    return taken;
}

void Raise(Data::Connection *connection, const TicketRead &read)
{
    Data::Query stored;
    stored.setObjectName(QStringLiteral("QueryTicketStored"));
    stored.updateOptions().readOnly = true;
    stored.setConnection(connection);
    LoadQuerySQL(QStringLiteral("DMTickets"), &stored);
    stored.macroByName(QStringLiteral("table_name")).setAsIdentifier(read.tableName);
    stored.paramByName(QStringLiteral("serial_number")).setValue(read.serialNumber);
    stored.open();
    if (stored.isEmpty())
        throw ChangedElsewhereError(
            QStringLiteral("Ticket %1 was deleted on another computer; the list has been refreshed.").arg(ticketName({}, read)), read, std::nullopt);
    const auto value = [&stored](const char *name) { return stored.fieldByName(QString::fromLatin1(name))->value(); };
    const int state = value("parent_serial_number").toInt();
    const QString name = ticketName(value("ticket_number"), read);
    // Only a step from -1 to another state counts as completed: read -1 and stored 0 is completed,
    // while read 0 and stored 0 is edited, as is -1 still stored as -1.
    if (read.state == IncompleteState && state != IncompleteState)
        throw ChangedElsewhereError(QStringLiteral("Ticket %1 was completed on another computer%2; the list has been refreshed.")
                                        .arg(name, whenText(value("last_modified"))),
                                    read, state);
    const QVariant edited = value("edit_date").isNull() ? value("last_modified") : value("edit_date");
    throw ChangedElsewhereError(
        QStringLiteral("Ticket %1 was edited on another computer%2; the list has been refreshed.").arg(name, whenText(edited)), read, state);
}

} // namespace TicketChangedElsewhere
