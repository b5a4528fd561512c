#pragma once

// Registers the standard ticket editor as the screen "TFrameEditorTicket" of the Tickets tile:
// the editor opens on the weigh-out setting's default ticket table and its newest day; leaving
// asks about a pending edit first. The agricultural editor is the screen "TFrameEditorTicketAgri".
void RegisterTicketEditorScreen();
