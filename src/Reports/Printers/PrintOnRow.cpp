/*
 * Turns one output call into an entry in the outcome: a reason when it throws a layout error or
 * returns false, otherwise one more preview or print.
 */
#include "Reports/Printers/PrintOnRow.h"

#include "Platform/Report/Layout/LayoutReader.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Reports/Printers/PrintOutcome.h"

namespace PrintOnRow {

void Run(PrintOutcome &outcome, const QString &printer, bool preview, Told told, const std::function<bool()> &output)
{
    bool done = false;
    try {
        // Only a layout error is handled here; another kind of exception passes to the caller with
        // nothing added to the outcome.
        done = output();
    } catch (const Report::LayoutError &error) {
        if (told == Told::Operator)
            Ui::MessageDlg(QStringLiteral("The Ticket was not printed on [B]%1[/B].\n\n%2").arg(printer, error.message()), Ui::MsgDlgType::Error,
                           Ui::mbOK);
        outcome.addReason(QStringLiteral("the printer %1 did not take it").arg(printer));
        return;
    }
    if (!done)
        outcome.addReason(QStringLiteral("nothing was sent to the printer %1").arg(printer));
    else if (preview)
        outcome.addPreviewed();
    else
        outcome.addPrinted();
}

} // namespace PrintOnRow
