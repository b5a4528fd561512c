// The weighing screen's ticket-number caption.
#include "Helper/SkinHelpers.h"
#include "Platform/Data/Field.h"
#include "Platform/Ui/MarkupLabel.h"
#include "Tickets/Screen/Frame/FrameTicket.h"

void TFrameTicket::UpdateTicketNumberCaption()
{
    const QString colour = GetSkinColorHex(QStringLiteral("Editors"), QStringLiteral("HyperLinkTextColor"), QColor(0, 0, 255)).toLower();
    // A new ticket (not a weighed-in one being completed) has no number yet.
    const bool newTicket = !FieldParentSerialNumber || FieldParentSerialNumber->isNull() || FieldParentSerialNumber->asInteger() == -2;
    const QString text = newTicket ? QStringLiteral("New")
                                   : QString::number(FieldTicketNumber ? FieldTicketNumber->asInteger() : 0);
    dxFormattedLabelTicketNumber->setMarkup(QStringLiteral("[B][COLOR=#%1]%2[/COLOR][/B]").arg(colour, text));
}
