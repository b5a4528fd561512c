/*
 * Looks up the shrinkage and drying cost for a load's moisture in a grain's drying table and keeps
 * values that cannot be graded out of the record. GuardFields hooks the record's fields once, and
 * from then on a written value is checked before it stands, with a refusal thrown as a VdError
 * carrying one of the two message texts. Apply then copies the matching step into the record. Both
 * paths go through Grades and Find, so the guard and the grading agree on what a listed moisture
 * is.
 */
#include "Agri/Data/MoistureGrade.h"

#include <QtMath>

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Sys/Program/VdError.h"

namespace MoistureGrade {

namespace {

// Name of the dynamic property GuardFields sets on a field it has already connected.
const char *const GuardedMark = "moistureGradeGuarded";

struct GradeColumn {
    const char *name;
    const char *caption;
};

// The grading columns no value below zero may enter.
const GradeColumn NonNegative[] = {
    {"moisture", "Moisture"}, {"shrinkage", "Shrinkage"}, {"drying_cost", "Drying cost"}, {"test_weight", "Test weight"}, {"fines", "Fines"},
};

// The same moisture, as the table and the typed text give it: a listed 16.5 is typed 16.5 or
// 16.50, never 16.495 or 16.49, which would be a step nobody typed.
bool sameMoisture(double listed, double typed)
{
    // The tolerance only absorbs binary rounding: 16.495 is 0.005 away from 16.5, far more than
    // 1e-7, so it does not match.
    return qAbs(listed - typed) < 1e-7;
}

// An empty value or text that is no number counts as not below zero, so a step without a drying
// cost is not refused for it.
bool belowZero(const QVariant &value)
{
    bool number = false;
    const double amount = value.toDouble(&number);
    return !value.isNull() && number && amount < 0;
}

QString materialOf(const Data::Dataset *record)
{
    const Data::Field *material = record ? record->findField(QStringLiteral("material_code")) : nullptr;
    return material && !material->isNull() ? material->asString() : QString();
}

// Empty, zero and non-numeric values pass; only a number below zero throws.
void refuseNegative(const Data::Field *field, const char *caption)
{
    if (field->isNull())
        return;
    bool number = false;
    const double value = field->value().toDouble(&number);
    if (number && value < 0)
        throw VdError(QStringLiteral("%1 cannot be below zero.").arg(QLatin1String(caption)));
}

void refuseUnlisted(const Data::Field *moisture, Data::Dataset *dryingTable)
{
    // Emptying the moisture is allowed, and a grain whose table cannot grade accepts a moisture of
    // its own choosing, since there are no steps to hold it to.
    if (moisture->isNull() || !Grades(dryingTable))
        return;
    const double value = moisture->value().toDouble();
    const Grade grade = Find(dryingTable, value);
    if (!grade.listed)
        throw VdError(NotListedMessage(value, materialOf(moisture->dataSet())));
    // A step typed below zero before the table refused it grades nothing: the load is not
    // settled at it, nor at the grade the ticket had.
    if (belowZero(grade.shrinkage) || belowZero(grade.dryingCost))
        throw VdError(NegativeStepMessage(value, grade, materialOf(moisture->dataSet())));
}

} // namespace

// Returns an unlisted grade with empty values when the table is closed, lacks one of the three
// columns or has no matching row. If two rows hold the same moisture, the first one wins.
Grade Find(Data::Dataset *dryingTable, double moisture)
{
    Grade grade;
    if (!dryingTable || !dryingTable->isActive())
        return grade;
    const Data::Field *moistures = dryingTable->findField(QStringLiteral("moisture"));
    const Data::Field *shrinkage = dryingTable->findField(QStringLiteral("shrinkage"));
    const Data::Field *dryingCost = dryingTable->findField(QStringLiteral("drying_cost"));
    if (!moistures || !shrinkage || !dryingCost)
        return grade;
    // Read row by row, so that the table's own position (which its grid shows) stays.
    for (int row = 0; row < dryingTable->recordCount(); ++row) {
        const QVariant listed = dryingTable->valueAt(row, moistures);
        if (listed.isNull() || !sameMoisture(listed.toDouble(), moisture))
            continue;
        grade.listed = true;
        grade.shrinkage = dryingTable->valueAt(row, shrinkage);
        grade.dryingCost = dryingTable->valueAt(row, dryingCost);
        return grade;
    }
    return grade;
}

bool Grades(Data::Dataset *dryingTable)
{
    return dryingTable && dryingTable->isActive() && dryingTable->recordCount() > 0 && dryingTable->findField(QStringLiteral("moisture"));
}

// Does nothing for a record that lacks one of the three columns.
void Apply(Data::Dataset *record, Data::Dataset *dryingTable)
{
    Data::Field *moisture = record ? record->findField(QStringLiteral("moisture")) : nullptr;
    Data::Field *shrinkage = record ? record->findField(QStringLiteral("shrinkage")) : nullptr;
    Data::Field *dryingCost = record ? record->findField(QStringLiteral("drying_cost")) : nullptr;
    if (!moisture || !shrinkage || !dryingCost)
        return;
    // Tested before the table, so emptying the moisture also empties the grade of a grain that has
    // no drying table.
    if (moisture->isNull()) {
        if (!shrinkage->isNull())
            shrinkage->clear();
        if (!dryingCost->isNull())
            dryingCost->clear();
        return;
    }
    if (!Grades(dryingTable))
        return;
    Grade grade = Find(dryingTable, moisture->asFloat());
    // Kept from before a change of grain, a moisture the new grain's table lacks has no grade:
    // none is carried over from the other grain.
    if (!grade.listed)
        grade.shrinkage = grade.dryingCost = QVariant();
    // Only a value that differs is written, so grading the same moisture again does not touch the
    // record.
    if (!Data::SameValue(shrinkage->value(), grade.shrinkage))
        shrinkage->setValue(grade.shrinkage);
    if (!Data::SameValue(dryingCost->value(), grade.dryingCost))
        dryingCost->setValue(grade.dryingCost);
}

// Both texts go into one arg call, which fills the markers in a single pass; a material code that
// itself holds a percent sign and a digit is not filled in again.
QString NotListedMessage(double moisture, const QString &material)
{
    const QString grain = material.isEmpty() ? QStringLiteral("this grain") : material;
    return QStringLiteral("A moisture of %1 % is not in the drying table of %2, so the load cannot be graded by it.\n\n"
                          "Choose a moisture the table lists, or add this one on the Drying tab of the material.")
        .arg(QString::number(moisture), grain);
}

// Expects a grade with at least one value below zero. The shrinkage is named first; with a
// shrinkage of -1.5 and a drying cost of -2, only "a shrinkage of -1.5 %" is reported.
QString NegativeStepMessage(double moisture, const Grade &grade, const QString &material)
{
    const QString grain = material.isEmpty() ? QStringLiteral("this grain") : material;
    const QString what = belowZero(grade.shrinkage) ? QStringLiteral("a shrinkage of %1 %").arg(grade.shrinkage.toString())
                                                    : QStringLiteral("a drying cost of %1").arg(grade.dryingCost.toString());
    return QStringLiteral("The drying table of %1 gives a moisture of %2 % %3, below zero, so the load cannot be graded by it.\n\n"
                          "Correct the step on the Drying tab of the material.")
        .arg(grain, QString::number(moisture), what);
}

void GuardFields(Data::Dataset *record, std::function<Data::Dataset *()> dryingTable)
{
    if (!record)
        return;
    for (const GradeColumn &column : NonNegative) {
        Data::Field *field = record->findField(QLatin1String(column.name));
        // Signal connections would otherwise pile up when this runs again after an open. A field
        // already marked keeps the table function it was first given.
        if (!field || field->property(GuardedMark).toBool())
            continue;
        field->setProperty(GuardedMark, true);
        const char *caption = column.caption;
        const bool isMoisture = qstrcmp(column.name, "moisture") == 0;
        // The field is also the context object, so the connection ends with it. The sign is
        // checked first, so a moisture of -1 is refused as below zero and not as unlisted.
        QObject::connect(field, &Data::Field::validate, field, [caption, isMoisture, dryingTable](Data::Field *written) {
            refuseNegative(written, caption);
            if (isMoisture && dryingTable)
                refuseUnlisted(written, dryingTable());
        });
    }
}

} // namespace MoistureGrade
