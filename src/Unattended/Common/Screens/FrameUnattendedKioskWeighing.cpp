// What a kiosk takes as a weighing it may store: a gross reading that has settled, and a gross
// that is not below the truck's tares; and the unit its display shows the weighing in.
#include "Unattended/Common/Screens/FrameUnattendedKiosk.h"

#include <QTimer>

#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Devices/Scale/WeightUnitWords.h"
#include "Database/Lookups/ShownWeightUnit.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Unattended/Common/Data/ShownWeights.h"
#include "Platform/Sys/Desktop/SystemSounds.h"
#include "Unattended/Common/Screens/KioskNamedParts.h"

bool TFrameUnattendedKiosk::WeightSettled(const QString &routine, const std::function<void()> &retry)
{
    // A weight typed in by the site's staff carries no status of the indicator.
    if (FDMScale->ManualWeight || (FDMScale->Status & ScaleStatusMotion) == 0)
        return true;
    if (!FSettleTimer) {
        FSettleTimer = new QTimer(this);
        FSettleTimer->setObjectName(QStringLiteral("TimerSettle"));
        FSettleTimer->setSingleShot(true);
        TKioskNamedParts::Tie(FSettleTimer, &QTimer::timeout, this, &TFrameUnattendedKiosk::settleTimedOut);
    }
    // A Print while the wait is under way keeps the wait's own end.
    const bool waiting = bool(FAfterSettle);
    FAfterSettle = retry;
    FSettleRoutine = routine;
    if (!waiting) {
        FSettleTimer->setInterval(qMax(1, FDMScale->TimerDataPacketTimeout->interval()));
        FSettleTimer->start();
        Log(routine, QStringLiteral("The scale is in motion."), QString::number(FDMScale->GetWeight()));
    }
    SetSaveButtonsEnabled(false);
    ShowWeighingNotice(SettleWaitText());
    return false;
}

void TFrameUnattendedKiosk::takeSettledWeight()
{
    if (!FAfterSettle || (FDMScale->Status & ScaleStatusMotion) != 0 || !FDMScale->HasWeight())
        return;
    FSettleTimer->stop();
    const std::function<void()> retry = std::move(FAfterSettle);
    FAfterSettle = nullptr;
    SetSaveButtonsEnabled(true);
    retry();
}

void TFrameUnattendedKiosk::settleTimedOut()
{
    if (!FAfterSettle)
        return;
    FAfterSettle = nullptr;
    TDMScaleSettings *settings = FDMScale->GetSettings();
    Log(FSettleRoutine, QStringLiteral("The scale did not settle."), settings ? settings->GetScaleName() : QString());
    SetSaveButtonsEnabled(true);
    ShowWeighingNotice(NotSettledText());
    Sys::PlaySystemSound(QStringLiteral("SystemExclamation"));
}

void TFrameUnattendedKiosk::CancelSettleWait()
{
    FAfterSettle = nullptr;
    if (FSettleTimer)
        FSettleTimer->stop();
}

bool TFrameUnattendedKiosk::RefuseGrossBelowTare(const QString &routine, qint64 gross, qint64 totalTare)
{
    if (gross >= totalTare)
        return false;
    Log(routine, NegativeNetText(), QStringLiteral("%1 < %2").arg(gross).arg(totalTare));
    ShowWeighingNotice(NegativeNetText());
    Sys::PlaySystemSound(QStringLiteral("SystemExclamation"));
    return true;
}

QString TFrameUnattendedKiosk::UnitRefusedText(const QString &sentUnit, const QString &scaleUnit)
{
    return UnitMismatchText(sentUnit, scaleUnit) + QStringLiteral("\r\n\r\nPlease see the scale office.");
}

bool TFrameUnattendedKiosk::RefuseUnitOfReading(const QString &routine)
{
    if (!FDMScale->UnitRefused || FDMScale->ManualWeight)
        return false;
    Log(routine, QStringLiteral("The scale sends another weight unit."),
        QStringLiteral("%1, the scale weighs in %2")
            .arg(FDMScale->RefusedUnit.isEmpty() ? QStringLiteral("no unit named") : FDMScale->RefusedUnit, FDMScale->ScaleUnit));
    ShowWeighingNotice(UnitRefusedText(FDMScale->RefusedUnit, FDMScale->ScaleUnit));
    Sys::PlaySystemSound(QStringLiteral("SystemExclamation"));
    return true;
}

QString TFrameUnattendedKiosk::DisplayedUnit() const
{
    const QString &condition = FDMScale->StatusUnits;
    for (const QString unit : {QStringLiteral("lb"), QStringLiteral("kg")})
        if (condition.compare(unit, Qt::CaseInsensitive) == 0)
            return unit;
    return FDMScale->GetMeasurementSystem() == 1 ? QStringLiteral("lb") : QStringLiteral("kg");
}

qint64 TFrameUnattendedKiosk::InDisplayedUnit(qint64 stored) const
{
    if (!FDMScale->UnitNamed)
        return stored;
    // A unit the table does not hold is taken to be the base unit, as the scale module takes it.
    const double factor = ShownWeightUnit::FactorOf(DisplayedUnit());
    if (factor <= 0.0 || factor == 1.0)
        return stored;
    return qRound64(double(stored) * factor);
}

QString TFrameUnattendedKiosk::DisplayedUnitLabel() const
{
    const QString ticketUnit = FWeighOutSettings->DefaultTicketUnit;
    const QString shown = DisplayedUnit();
    return ticketUnit.compare(shown, Qt::CaseInsensitive) == 0 ? ticketUnit : shown;
}

void TFrameUnattendedKiosk::ShowListWeightsInDisplayedUnit(TShownWeights &weights)
{
    weights.InDisplayedUnit = [this](qint64 stored) { return FDMScale ? InDisplayedUnit(stored) : stored; };
    FListWeights = &weights;
}

void TFrameUnattendedKiosk::FollowDisplayedUnitInLists()
{
    // A frame that names no unit shows the stored numbers, as InDisplayedUnit does.
    const QString unit = FDMScale->UnitNamed ? DisplayedUnit() : QString();
    if (!FListWeights || unit == FListWeightsUnit)
        return;
    FListWeightsUnit = unit;
    FListWeights->Recalculate();
}

// A net reading is the gross less a tare the indicator took off itself: stored as the gross, the
// truck's tare would be taken off a second time (a 41,050 lb truck with 15,000 on the indicator
// read 26,050 and netted 11,050).
bool TFrameUnattendedKiosk::RefuseNetReading(const QString &routine)
{
    if (FDMScale->ManualWeight || !FDMScale->HasWeight() || (FDMScale->Status & ScaleStatusGross) != 0)
        return false;
    Log(routine, QStringLiteral("The scale shows a net weight."), QString::number(FDMScale->GetWeight()));
    ShowWeighingNotice(NetReadingText());
    Sys::PlaySystemSound(QStringLiteral("SystemExclamation"));
    return true;
}

bool TFrameUnattendedKiosk::RefuseWeightAtOrBelowZero(const QString &routine)
{
    const qint32 weight = FDMScale->GetWeight();
    if (weight > 0)
        return false;
    Log(routine, weight < 0 ? QStringLiteral("The scale reads below zero.") : QStringLiteral("The scale reads zero."), QString::number(weight));
    ShowWeighingNotice(NoLoadText(weight, DisplayedUnit()));
    Sys::PlaySystemSound(QStringLiteral("SystemExclamation"));
    return true;
}

QString TFrameUnattendedKiosk::NoLoadText(qint64 weight, const QString &unit)
{
    if (weight < 0)
        return QStringLiteral("The scale reads below zero (%1 %2): there is no weight to store.\r\n\r\nPlease see the scale office.")
            .arg(weight)
            .arg(unit);
    return QStringLiteral("The scale reads 0 %1: there is no truck on it to weigh.\r\n\r\nPlease see the scale office.").arg(unit);
}

bool TFrameUnattendedKiosk::JudgeWeight(const QString &routine)
{
    if (RefuseUnitOfReading(routine))
        return false;
    // A silent scale reads 0: a weighing with it would store a weight nobody saw.
    if (!ScaleHasWeight()) {
        TDMScaleSettings *settings = FDMScale->GetSettings();
        Log(routine, QStringLiteral("The scale sends no weight."), settings ? settings->GetScaleName() : QString());
        ShowNoScaleWeight();
        return false;
    }
    return !RefuseNetReading(routine) && !RefuseWeightAtOrBelowZero(routine);
}
