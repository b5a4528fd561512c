// The driver's signature of a ticket, captured on the signature pad.
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Tickets/Data/DMTickets.h"
#include "Tickets/Data/Writing/TicketDriverSignature.h"

void TDMTickets::createSignatureEditor()
{
    cxEditRepositoryTicketImageDriverSignature =
        cxEditRepositoryTicket->createItem(Ui::EditRepositoryItem::Kind::Image, QStringLiteral("cxEditRepositoryTicketImageDriverSignature"));
    cxEditRepositoryTicketImageDriverSignature->immediatePost = true;
    // With a single command in the list, the click handler below can ignore the index it receives.
    // A second command would have to be told apart by it.
    cxEditRepositoryTicketImageDriverSignature->customCommands = {QStringLiteral("Capture...")};
    // The module is the connection's context object, so the lambda isn't called once the module is
    // gone.
    connect(cxEditRepositoryTicketImageDriverSignature, &Ui::EditRepositoryItem::customClick, this,
            [this](QWidget *editor, int) { cxEditRepositoryTicketImageDriverSignaturePropertiesCustomClick(editor); });
}

void TDMTickets::cxEditRepositoryTicketImageDriverSignaturePropertiesCustomClick(QWidget *)
{
    // Capture gets the ticket query itself and so works on its current row.
    TicketDriverSignature::Capture(QueryTicket);
}
