#include "Tickets/Data/Reactions/VdWeightFieldManager.h"

#include "Database/Lookups/ShownWeightUnit.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Sys/Program/VdError.h"

#include <limits>

namespace {

int whole(const Data::Field *field)
{
    return field && !field->isNull() ? field->asInteger() : 0;
}

// A factor as the exact decimal of its shortest text, as the database engines read it.
Data::Decimal exact(const Data::Field *field)
{
    return field && !field->isNull() ? Data::Decimal::fromDouble(field->asFloat()) : Data::Decimal();
}

} // namespace

void TVdWeightFieldManager::BindFields(Data::Dataset *dataset)
{
    const auto find = [dataset](const char *name) -> Data::Field * {
        return dataset ? dataset->findField(QString::fromLatin1(name)) : nullptr;
    };
    ticket_unit = find("ticket_unit");
    conversion_factor_1 = find("conversion_factor_1");
    conversion_factor_2 = find("conversion_factor_2");
    gross = find("gross");
    tare = find("tare");
    net = find("net");
    net_3 = find("net_3");
    trailer_1_tare = find("trailer_1_tare");
    trailer_2_tare = find("trailer_2_tare");
    total_tare = find("total_tare");
    ticket_gross = find("ticket_gross");
    ticket_tare = find("ticket_tare");
    ticket_net = find("ticket_net");
    ticket_trailer_1_tare = find("ticket_trailer_1_tare");
    ticket_trailer_2_tare = find("ticket_trailer_2_tare");
    ticket_total_tare = find("ticket_total_tare");
    manual_gross = find("manual_gross");
    manual_tare = find("manual_tare");
}

int TVdWeightFieldManager::RoundToNearestTen(int value)
{
    return int((qint64(value) + 5) / 10 * 10);
}

int TVdWeightFieldManager::TicketUnitWeight(double factor, int weight)
{
    return ShownWeightUnit::InTicketUnit(factor, weight);
}

void TVdWeightFieldManager::UpdateTotalTareAndNet(Data::Field *gross, Data::Field *tare, Data::Field *trailer1Tare,
                                                  Data::Field *trailer2Tare, Data::Field *totalTare, Data::Field *net)
{
    const qint64 total = qint64(whole(tare)) + whole(trailer1Tare) + whole(trailer2Tare);
    const qint64 difference = qAbs(qint64(whole(gross)) - total);
    if (total > std::numeric_limits<int>::max() || total < std::numeric_limits<int>::min() || difference > std::numeric_limits<int>::max())
        throw VdError(QStringLiteral("The tares add up to more than a weight can hold."));
    totalTare->setAsInteger(int(total));
    net->setAsInteger(int(difference));
}

void TVdWeightFieldManager::SetConversionFactor1(double factor)
{
    if (!conversion_factor_1)
        return;
    conversion_factor_1->setAsFloat(factor);
    UpdateTicketUnitWeights();
}

void TVdWeightFieldManager::SetConversionFactor2(double factor)
{
    if (!conversion_factor_2)
        return;
    conversion_factor_2->setAsFloat(factor);
    UpdateTotalTareAndNet(gross, tare, trailer_1_tare, trailer_2_tare, total_tare, net);
    updateNet3();
}

void TVdWeightFieldManager::UpdateTicketUnitWeights()
{
    UpdateTotalTareAndNet(gross, tare, trailer_1_tare, trailer_2_tare, total_tare, net);
    writeTicketUnitWeights();
}

void TVdWeightFieldManager::UpdateTicketUnitWeightsAndNet3()
{
    writeTicketUnitWeights();
    updateNet3();
}

void TVdWeightFieldManager::writeTicketUnitWeights()
{
    const double factor = conversion_factor_1 && !conversion_factor_1->isNull() ? conversion_factor_1->asFloat() : 0.0;
    ticket_gross->setAsInteger(TicketUnitWeight(factor, whole(gross)));
    ticket_tare->setAsInteger(TicketUnitWeight(factor, whole(tare)));
    ticket_trailer_1_tare->setAsInteger(TicketUnitWeight(factor, whole(trailer_1_tare)));
    ticket_trailer_2_tare->setAsInteger(TicketUnitWeight(factor, whole(trailer_2_tare)));
    const qint64 totalTare = qint64(whole(ticket_tare)) + whole(ticket_trailer_1_tare) + whole(ticket_trailer_2_tare);
    const qint64 ticketNet = whole(ticket_gross) - totalTare;
    if (totalTare > std::numeric_limits<int>::max() || ticketNet < std::numeric_limits<int>::min())
        throw VdError(QStringLiteral("The ticket-unit tares add up to more than a weight can hold."));
    ticket_total_tare->setAsInteger(int(totalTare));
    ticket_net->setAsInteger(int(ticketNet));
}

void TVdWeightFieldManager::updateNet3()
{
    // To hundredths, an exact half to the even hundredth: 0.125 x 1 is 0.12.
    net_3->setAsFloat((exact(conversion_factor_2) * Data::Decimal(whole(net))).rounded(2, Data::RoundingMode::HalfEven).toDouble());
}

void TVdWeightFieldManager::RecalculateWeights()
{
    UpdateTicketUnitWeights();
    UpdateTotalTareAndNet(gross, tare, trailer_1_tare, trailer_2_tare, total_tare, net);
    updateNet3();
}
