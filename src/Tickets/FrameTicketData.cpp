// The weighing screen's link to its ticket data module.
#include "Platform/Ui/LayoutControl.h"
#include "Tickets/FrameTicket.h"
#include "Tickets/FrameTicketParts.h"

void ApplyCaptionImage(Ui::LayoutItemBase *, int) {}

namespace TicketScreenData {

void Create(TFrameTicket &) {}
void BindToData(TFrameTicket &) {}
void HandOverRefreshActions(TFrameTicket &) {}
void AfterConstruction(TFrameTicket &) {}
void Free(TFrameTicket &) {}
int WeighedByCount(const TFrameTicket &) { return 0; }
void PreselectWeighedBy(TFrameTicket &, bool) {}
// The answer is true whatever the screen holds, which covers the header's case of no chosen truck,
// so a caller asking about an overloaded weighing is never refused here.
bool TruckAllowsOverloads(const TFrameTicket &) { return true; }

} // namespace TicketScreenData
