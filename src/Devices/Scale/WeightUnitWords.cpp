/*
 * Builds the texts shown when a scale reading is refused for its unit. ScaleUnitRefusedText adds
 * advice to the sentence from UnitMismatchText, which words its units through WeightUnitWords;
 * both switch to another wording when the sent unit is empty.
 */
#include "Devices/Scale/WeightUnitWords.h"

QString WeightUnitWords(const QString &unit)
{
    // Case is ignored, so "LB" gives "pounds (lb)" too.
    if (unit.compare(QLatin1String("lb"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("pounds (lb)");
    if (unit.compare(QLatin1String("kg"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("kilograms (kg)");
    return unit;
}

QString UnitMismatchText(const QString &sentUnit, const QString &scaleUnit)
{
    if (sentUnit.isEmpty()) {
        // The database unit is not passed in but taken as the opposite of the scale's: "lb" gives
        // "kg", and every other unit gives "lb".
        const QString databaseUnit = scaleUnit.compare(QLatin1String("lb"), Qt::CaseInsensitive) == 0 ? QStringLiteral("kg") : QStringLiteral("lb");
        return QStringLiteral("The scale sends its weight without a unit, but this scale is set up for %1 and the database "
                              "keeps its weights in %2.")
            .arg(WeightUnitWords(scaleUnit), WeightUnitWords(databaseUnit));
    }
    return QStringLiteral("The scale is sending its weight in %1, but this scale is set up for %2.")
        .arg(WeightUnitWords(sentUnit), WeightUnitWords(scaleUnit));
}

QString ScaleUnitRefusedText(const QString &sentUnit, const QString &scaleUnit)
{
    if (sentUnit.isEmpty())
        return UnitMismatchText(sentUnit, scaleUnit)
            + QStringLiteral("\n\nSet the indicator to send its unit, or set this scale's measurement system to the "
                             "database's, then try again.");
    return UnitMismatchText(sentUnit, scaleUnit)
        + QStringLiteral("\n\nSet the indicator to send %1, then try again.").arg(WeightUnitWords(scaleUnit));
}
