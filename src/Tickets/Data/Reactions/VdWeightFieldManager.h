#pragma once

#include <QPointer>

namespace Data {
class Dataset;
class Field;
}

// Derives the weights of a ticket row in edit or insert state: total tare and net in the scale
// unit, the four weights in the ticket unit (factor 1 times the weight in extended precision,
// truncated, rounded to tens), their total and signed net, and net_3 (factor 2 times the net,
// to hundredths with ties to even). A null column reads as 0. A product outside the 32-bit range
// is refused with an error, not wrapped.
class TVdWeightFieldManager {
public:
    TVdWeightFieldManager() = default;
    virtual ~TVdWeightFieldManager() = default;

    // Takes the dataset's weight columns by name; a missing column stays unbound.
    void BindFields(Data::Dataset *dataset);
    // Nothing at all when the factor column is unbound.
    void SetConversionFactor1(double factor);
    void SetConversionFactor2(double factor);
    void UpdateTicketUnitWeights();
    void RecalculateWeights();
    // The weights in the ticket unit and net_3 from the row's weights and net as they stand, for
    // a module that keeps the total tare and the net by rules of its own.
    void UpdateTicketUnitWeightsAndNet3();

    // The steps, also for the ticket module's own reactions.
    static void UpdateTotalTareAndNet(Data::Field *gross, Data::Field *tare, Data::Field *trailer1Tare, Data::Field *trailer2Tare,
                                      Data::Field *totalTare, Data::Field *net);
    // factor times weight truncated toward zero, then rounded to tens; raises VdError out of range.
    static int TicketUnitWeight(double factor, int weight);
    static int RoundToNearestTen(int value);

private:
    void writeTicketUnitWeights();
    void updateNet3();

    QPointer<Data::Field> ticket_unit, conversion_factor_1, conversion_factor_2, gross, tare, net, net_3, trailer_1_tare,
        trailer_2_tare, total_tare, ticket_gross, ticket_tare, ticket_net, ticket_trailer_1_tare, ticket_trailer_2_tare,
        ticket_total_tare, manual_gross, manual_tare;
};
