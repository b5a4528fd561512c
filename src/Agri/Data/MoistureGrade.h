#pragma once

#include <QString>
#include <QVariant>
#include <functional>

namespace Data {
class Dataset;
class Field;
}

// The one grading rule of a grain load, wherever its moisture is written (the weighing screen,
// the ticket editor's grid and inspector, an import): the shrinkage and drying cost are those
// of the moisture's row in the drying table of the ticket's grain. A moisture that table does
// not list is refused, so no load is settled at a grade nobody set; a grain without a drying
// table is not graded by one. No grade is below zero.
namespace MoistureGrade {

struct Grade {
    bool listed = false;
    QVariant shrinkage;
    QVariant dryingCost;
};

// The row of the drying table (columns moisture, shrinkage, drying_cost) for the moisture, the
// same number as the table holds (16.49 and 16.495 are not the step 16.5).
Grade Find(Data::Dataset *dryingTable, double moisture);

// Whether the drying table can grade: open and holding at least one row.
bool Grades(Data::Dataset *dryingTable);

// Writes the record's shrinkage and drying cost from its moisture by the table; an emptied
// moisture, or one the table lacks (kept from another grain), empties both. A table that
// cannot grade changes nothing.
void Apply(Data::Dataset *record, Data::Dataset *dryingTable);

// The refusal of a moisture the table lacks, in the site's words.
QString NotListedMessage(double moisture, const QString &material);

// The refusal of a moisture whose step in the table has a shrinkage or drying cost below zero.
QString NegativeStepMessage(double moisture, const Grade &grade, const QString &material);

// Refuses, as each value is written into the record's fields (as they are after an open), a
// moisture that the drying table `dryingTable()` gives (asked at the time of the write) does
// not list, and a moisture, shrinkage, drying cost, test weight or fines below zero. Safe to
// call after every open.
void GuardFields(Data::Dataset *record, std::function<Data::Dataset *()> dryingTable);

} // namespace MoistureGrade
