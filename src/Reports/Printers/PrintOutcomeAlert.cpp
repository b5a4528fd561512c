/*
 * Shows the outcome's sentence in an alert, and returns silently while the alert helper does not
 * exist.
 */
#include "Reports/Printers/PrintOutcomeAlert.h"

#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Reports/Printers/PrintOutcome.h"

namespace PrintOutcomeAlert {

void Tell(const PrintOutcome &outcome, int ticketNumber)
{
    if (!DMAlertWindowHelpers)
        return;
    // A ticket that was only previewed or filed still gets the information image.
    const int image = outcome.kind() == PrintOutcome::Kind::NotPrinted ? TDMAlertWindowHelpers::ImageWarning
                                                                        : TDMAlertWindowHelpers::ImageInformation;
    DMAlertWindowHelpers->ShowResult(QStringLiteral("Print"), outcome.sentence(QStringLiteral("Ticket %1").arg(ticketNumber)), image);
}

} // namespace PrintOutcomeAlert
