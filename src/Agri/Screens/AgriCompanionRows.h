#pragma once

#include "Tickets/Data/Writing/TicketCompanionRows.h"

class TFrameTicketAgri;
class TSignatureCapture;

// The rows the agricultural screen stores with a weighing's ticket: the driver's signature (the
// truck's own when it keeps one and has none yet), a snapshot of every active camera of its
// camera frame, and its container lines.
namespace AgriCompanionRows {

// Gathered on the window's thread before the save.
TTicketCompanionRows Gather(TFrameTicketAgri &screen, TSignatureCapture *signature);
// Once they went in with the ticket: the containers' quantities start again at 0 and the truck
// list's missing-signature mark is read again.
void Stored(TFrameTicketAgri &screen, const TTicketCompanionRows &rows);

} // namespace AgriCompanionRows
