#pragma once

#include <QVariant>

namespace Data {
class Field;
}

namespace Report {
class ReportDataset;
}

// What a weigh-in ticket prints of its weights. A weighed-in row holds one weighing, stored in
// `tare` (gross 0) or, when the truck came in loaded, in `gross`; its stored net follows the
// table's rule (the weighing itself) and loading the row relies on that. The printed ticket
// shows what was weighed: the weighing as gross or tare, the weight not weighed and the net
// blank, so that no driver or customer reads the first weighing as a net.
class WeighInTicketWeights {
public:
    // The ticket dataset's layouts read its weights through this.
    static void Install(Report::ReportDataset *ticketDataset);
    // The value a layout prints for a field of the ticket query's current row.
    static QVariant PrintedValue(const Data::Field *field);
};
