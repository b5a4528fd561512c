#pragma once

// Registers the ticket editors as screens of the Tickets tile: the standard one as
// "TFrameEditorTicket" and the retail one as "TFrameEditorTicketRetail", each opening on the
// weigh-out setting's default ticket table and its newest day, and the agricultural one as
// "TFrameEditorTicketAgri". Leaving asks about a pending edit first.
void RegisterTicketEditorScreen();
