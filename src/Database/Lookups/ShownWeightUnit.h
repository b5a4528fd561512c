#pragma once

#include <QString>

namespace Data {
class Dataset;
}

// The unit one computer shows and takes its weights in (its ticket unit), against the unit the
// database keeps every stored weight in: the base unit of the site's unit table, its weight unit
// of factor 1. A computer set up in kilograms on a database a computer in pounds made shows a
// stored 30,000 lb as 13,610 kg, rounded as a ticket's own ticket-unit weights are (the factor
// times the weight, the fraction dropped, to the nearest ten), so the screen and the printed
// ticket agree; a weight typed in kilograms is stored in pounds. A computer whose unit is the
// base unit, or a unit the table does not hold, shows and stores every weight as it stands.
class ShownWeightUnit {
public:
    explicit ShownWeightUnit(const QString &computerUnit);

    // This computer's unit and the base unit differ: weights are converted.
    bool Converts() const { return m_factor > 0.0 && m_factor != 1.0; }
    QString Unit() const { return m_unit; }
    // The database's base unit ("lb"); empty when the table holds none.
    QString StoredUnit() const { return m_storedUnit; }

    int Shown(int storedWeight) const;
    QString ShownText(int storedWeight) const { return QString::number(Shown(storedWeight)); }
    // A weight less another, as this computer shows them: each in its unit, then the difference
    // (an over/under amount agrees with the gross and the allowed weight beside it).
    int ShownDifference(int storedWeight, int storedLess) const { return Shown(storedWeight) - Shown(storedLess); }
    // A weight told to the operator with its unit ("1820 kg"): where weights are converted, in
    // this computer's unit; else as stored, with the site's unit word it was always told in.
    QString TellDifference(int storedWeight, int storedLess, const QString &siteUnit) const;
    // A weight typed in this computer's unit, in the base unit, to the nearest whole unit.
    int Stored(int typedWeight) const;

    // The captions of the dataset's columns that hold weights in the database's unit (gross,
    // tare, net, a truck's registered, allowable and allowed weights and the like) name that unit as the site's unit table labels it ("Gross (lb)"):
    // a grid or an inspector shows its weights as bare figures, and a column of pounds beside the
    // ticket's kilograms must not read as kilograms. A caption that names a unit in brackets
    // already is kept; without a base unit in the table the captions stay as they are.
    void NameStoredUnitInLabels(Data::Dataset *dataset) const;
    // The caption of an edit that shows and takes a weight in the database's unit: "Tare (lb):";
    // "Tare:" where the table holds no base unit.
    QString StoredUnitCaption(const QString &caption) const;
    // The caption of a figure shown in this computer's unit (the weight panel's tare, net,
    // allowed weight): "Net (kg):", in the database's unit where weights are not converted.
    QString ShownUnitCaption(const QString &caption) const;
    // The database's base unit as the unit table labels it ("lb"); empty without one.
    QString StoredUnitLabel() const;

    // The first factor of a weight unit in the site's unit table (ids without regard to case);
    // 0 when the table does not hold the unit.
    static double FactorOf(const QString &unit);
    // The factor times the weight, truncated toward zero, rounded to tens, as every ticket-unit
    // weight is; VdError when the product lies outside the whole numbers.
    static int InTicketUnit(double factor, int weight);

private:
    static QString unitCaption(const QString &caption, const QString &unit);

    QString m_unit;
    QString m_storedUnit;
    double m_factor = 0.0;
};
