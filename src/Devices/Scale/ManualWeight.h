#pragma once

#include <QString>
#include <functional>

// A weight entered by hand in place of the indicator's.
struct TManualWeight {
    bool RecordAsManual = true; // the ticket records the weight as entered by hand
    QString Weight;             // a whole number as text; empty in a new record
};

// Shows the manual weight dialog for the record; on OK stores the entered weight (rounded to a
// whole number, halves away from zero) and the check box, and returns 1; any other result
// leaves the record as it was. The dialog's content is TFrameLayoutManualWeight.
int ShowManualWeightDialog(TManualWeight &manualWeight);

// The dialog the scale modules show; tests put an answering function in its place.
using ManualWeightDialogFunction = std::function<int(TManualWeight &)>;
void SetManualWeightDialogFunction(ManualWeightDialogFunction function);
int ExecuteManualWeightDialog(TManualWeight &manualWeight);
