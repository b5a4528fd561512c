#include "Reports/Tickets/WeighInTicketWeights.h"

#include <QSet>
#include <QString>

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Report/Engine/ReportDataset.h"

namespace {

// The parent serial number of a weighed-in ticket that waits for its second weighing.
constexpr int WeighedIn = -1;

bool IsWeighedIn(const Data::Dataset *ticket)
{
    const Data::Field *parent = ticket->findField(QStringLiteral("parent_serial_number"));
    return parent && !parent->isNull() && parent->asInteger() == WeighedIn;
}

// A weight column of the row is zero or empty: nothing was weighed into it.
bool Unweighed(const Data::Dataset *ticket, const QString &column)
{
    const Data::Field *field = ticket->findField(column);
    return !field || field->isNull() || field->asFloat() == 0;
}

const QSet<QString> &NetColumns()
{
    static const QSet<QString> columns = {QStringLiteral("net"), QStringLiteral("ticket_net"), QStringLiteral("net_3")};
    return columns;
}

const QSet<QString> &GrossColumns()
{
    static const QSet<QString> columns = {QStringLiteral("gross"), QStringLiteral("ticket_gross")};
    return columns;
}

const QSet<QString> &TareColumns()
{
    static const QSet<QString> columns = {QStringLiteral("tare"), QStringLiteral("total_tare"), QStringLiteral("ticket_tare"),
                                          QStringLiteral("ticket_total_tare")};
    return columns;
}

} // namespace

void WeighInTicketWeights::Install(Report::ReportDataset *ticketDataset)
{
    ticketDataset->setPrintedValue(&WeighInTicketWeights::PrintedValue);
}

QVariant WeighInTicketWeights::PrintedValue(const Data::Field *field)
{
    const Data::Dataset *ticket = field->dataSet();
    const QString name = field->fieldName().toLower();
    const bool weightColumn = NetColumns().contains(name) || GrossColumns().contains(name) || TareColumns().contains(name);
    if (!weightColumn || !IsWeighedIn(ticket))
        return field->value();
    if (NetColumns().contains(name))
        return {};
    // The weighing went to the gross when the gross holds it, else to the tare.
    const bool weighedAsGross = !Unweighed(ticket, QStringLiteral("gross"));
    if (GrossColumns().contains(name) && !weighedAsGross)
        return {};
    if (TareColumns().contains(name) && weighedAsGross && field->asFloat() == 0)
        return {};
    return field->value();
}
