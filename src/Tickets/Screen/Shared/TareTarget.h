#pragma once

#include <QString>

class QLineEdit;
class TDMTruck;
namespace Data {
class DataSource;
class Field;
}

// The header field whose stored tare the weighing screen's Tare button updates: the truck or one
// of its trailers, each with its tare edit, the list its lookup selects from and its scratch-pad
// columns.
struct TareTarget {
    QLineEdit *edit = nullptr;
    // The list whose current row the target's lookup selected (its tare is the stored one).
    Data::DataSource *list = nullptr;
    Data::Field *idField = nullptr;
    Data::Field *tareField = nullptr;
    bool trailer = false;
    // For the truck: whether its id is a row of the truck list.
    bool listed = false;

    // The question asked before a tare below 1000 is stored, filled with the id and the tare.
    QString Question(const QString &id, int tare) const;
};

enum class TareOutcome { Stored, NoId, Refused };

// How a screen stores a tare: the standard screen asks before a tare below 1000 and leaves the
// ticket alone without an id; the agricultural screen asks nothing, sets the ticket's tare
// whatever the id, and refuses a typed tare that is no whole number.
struct TareRules {
    bool confirmLowTare = true;
    bool setTareWithoutId = false;
    bool refuseTypedNonNumber = false;
};

// Stores the tare on the target's row of the truck table (through the truck list, whatever the
// target) and in the scratch pad. A tare the operator typed into the target's edit that differs
// from the stored one takes the place of the weight, and counts as manual when it is above 0. A tare
// below 1000 is stored only after the operator says Yes (when the rules ask); a refused truck tare
// puts the stored one back into the edit. A typed tare that is no whole number is, under the
// rules that refuse it, told to the operator and nothing is stored (the edit keeps the text).
// Errors of the truck module go on to the caller.
TareOutcome StoreTargetTare(TDMTruck &trucks, const TareTarget &target, int weight, bool manual, const TareRules &rules = {});
