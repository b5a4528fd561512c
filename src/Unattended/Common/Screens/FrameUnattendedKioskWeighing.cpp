// What a kiosk takes as a weighing it may store: a reading that has settled, and a gross that
// is not below the truck's tares; and the unit its display shows the weighing in.
#include "Unattended/Common/Screens/FrameUnattendedKiosk.h"

#include <QTimer>

#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Devices/Scale/WeightUnitWords.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Platform/Sys/Desktop/SystemSounds.h"

namespace {

constexpr int RefusedImage = 163;

// The first factor of a weight unit in the site's unit table (ids without regard to case); 0
// when the table does not hold the unit.
double unitTableFactor(const QString &unit)
{
    Data::Dataset *units = DMLookupTables ? DMLookupTables->FDMemTableTicketUnit : nullptr;
    const Data::Field *id = units && units->isActive() ? units->findField(QStringLiteral("unit_id")) : nullptr;
    const Data::Field *factor = units && units->isActive() ? units->findField(QStringLiteral("conversion_factor_1")) : nullptr;
    if (!id || !factor)
        return 0.0;
    for (int row = 0; row < units->recordCount(); ++row)
        if (units->valueAt(row, id).toString().compare(unit, Qt::CaseInsensitive) == 0)
            return units->valueAt(row, factor).toDouble();
    return 0.0;
}

} // namespace

bool TFrameUnattendedKiosk::WeightSettled(const QString &routine, const std::function<void()> &retry)
{
    // A weight typed in by the site's staff carries no status of the indicator.
    if (FDMScale->ManualWeight || (FDMScale->Status & ScaleStatusMotion) == 0)
        return true;
    if (!FSettleTimer) {
        FSettleTimer = new QTimer(this);
        FSettleTimer->setObjectName(QStringLiteral("TimerSettle"));
        FSettleTimer->setSingleShot(true);
        connect(FSettleTimer, &QTimer::timeout, this, &TFrameUnattendedKiosk::settleTimedOut);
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

void TFrameUnattendedKiosk::ShowWeighingNotice(const QString &text)
{
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowAlert(QString(), text, RefusedImage, false);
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
        QStringLiteral("%1, the scale weighs in %2").arg(FDMScale->RefusedUnit, FDMScale->ScaleUnit));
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
    const double factor = unitTableFactor(DisplayedUnit());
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
