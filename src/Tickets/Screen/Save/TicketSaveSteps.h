#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <memory>

class TDMScale;
class TSignatureCapture;

// The steps of storing a finished ticket that every weighing screen takes alike: the driver's
// signature asked for before anything is written, the rows stored with the ticket inside its
// transaction, and the words for a save that failed.
namespace TicketSave {

// Whether the scale's reading may be stored, asked before every weighing an operator stores.
// A reading whose newest frame came damaged over the line is refused with the operator told
// why: the weight still shown is the one before the damage, and the truck may have moved on
// since. A reading in another unit than the scale's, which the unit table cannot convert, is
// refused with both units named: its number is no weight in the unit the ticket stores. A net
// reading (the scale's gross marker is set up and missing, or its net bit is set) is the gross
// less a tare the indicator took off itself: stored as a gross, the truck's tare would come off
// a second time, so it is refused too. A weighing in motion is not valid for trade: with the reading in motion the operator
// is asked before it is stored. A weight typed in or locked by the operator is taken as it is.
// True to store.
bool ConfirmScaleReading(const TDMScale *scale);
// Whether the ticket's unit is in the list of measurement units, told before the scale's reading
// is looked at: a unit deleted from the list also leaves the scale's next reading unconverted,
// and the operator is to read what to mend, the unit, whatever the timing of that reading. An
// empty unit is left to the steps after. True to store.
bool ConfirmTicketUnitListed(const QString &ticketUnit);
inline const QString WeightInMotionQuestion =
    QStringLiteral("The scale is in motion: the weight is not settled.\n\nDo you want to store this weight anyway?");
inline const QString DamagedReadingText =
    QStringLiteral("The scale is not sending a weight: its last reading came damaged over the line.\n\n"
                   "Wait until the scale shows a good weight, then try again.");
inline const QString NetReadingText =
    QStringLiteral("The scale is showing a net weight: the indicator has taken a tare off.\n\n"
                   "Switch the indicator to gross, then try again.");
// The refusal of a second weighing while the scale reads nothing (an empty scale): the ticket's
// one weight would be stored as its net.
inline const QString NoWeightOnTheScaleText =
    QStringLiteral("There is no weight on the scale.\n\nWeigh the truck, then try again.");
inline const QString NegativeNetText = QStringLiteral("Negative Net weight");
// Tells the operator why the weighing is not stored (the alert with the refused-overload image
// and the warning beep).
void TellWeighingRefused(const QString &text);

// The words of each step after the ticket row is stored, as the failure report names them.
inline const QString StepAfterSaving = QStringLiteral("the work after saving");

// Tells a failed save and returns the serial number the screen goes on with. Before the row was
// stored: the error's own message (for a weighing named, such as "weigh-in", that a lost
// connection refused: that weighing of the truck), and -1. Stored but not found again: that it
// was saved in the table, and -1. After: that the ticket was saved with its serial number and
// which step failed, so that it is printed and not weighed again; the serial number.
int ReportFailure(const std::exception &error, bool stored, int serialNumber, const QString &tableName, const QString &truck = {},
                  const QString &weighing = {}, const QString &failedStep = StepAfterSaving);

// The weights the driver signs for: "Scale Weight: ", the weight, two blanks, the second caption
// ("Tare: " or "Inbound: ") and weight, "  Net: " and the net, two blanks and the ticket unit's
// description; against an allowed weight (not 0) "  Over: " or "  Under: " and the over/under
// text follow.
QString SignatureSummary(int weight, const QString &secondCaption, int second, int net, int allowedWeight, int overUnder,
                         const QString &overUnderText);

// The driver's signature when the save needs one: null when no pad can be drawn here or
// `required` (asked only when there is one) says none is needed. `cancelled` tells that one was
// needed and the driver did not sign; the alert "Signature capture cancelled" is shown and the
// save stops.
std::unique_ptr<TSignatureCapture> CaptureDriverSignature(const std::function<bool()> &required, const QString &summary, bool &cancelled);

} // namespace TicketSave
