// The saving road of the weighing screen.
#include <QAction>

#include "Tickets/FrameTicket.h"

void TFrameTicket::ActionAddOutboundTicketExecute() {}
void TFrameTicket::ActionAddInboundTicketExecute() {}
void TFrameTicket::ActionCompleteInboundTicketExecute() {}
// Forces the check on instead of toggling it. Triggering a checkable action flips its check first,
// so a second trigger would otherwise switch it off; here it ends up checked each time. setChecked
// does not emit triggered, so this does not call itself again.
void TFrameTicket::ActionAddInboundStoredTareExecute()
{
    ActionAddInboundStoredTare->setChecked(true);
}
// The cash-sale options and the inbound overload check check themselves; the next save reads them.
void TFrameTicket::ActionAddOutboundTicketCashSaleExecute() {}
void TFrameTicket::ActionAddInboundTicketCashSaleExecute() {}
void TFrameTicket::ActionCompleteInboundTicketCashSaleExecute() {}
void TFrameTicket::ActionCheckForInboundOverloadExecute() {}
// The caller's list is emptied in place. ActionEmailTicketExecute passes the member
// EmailRecipients, so no address from an earlier ticket stays in it.
void TFrameTicket::CollectEmailRecipients(QStringList &recipients) { recipients.clear(); }
// A result below 1 means that no ticket was saved: ActionEmailTicketExecute stops on it before
// mailing.
int TFrameTicket::SaveOnePassTicket() { return -1; }
int TFrameTicket::SaveInboundTicket() { return -1; }
int TFrameTicket::CompleteInboundTicket() { return -1; }
void TFrameTicket::ResetAfterSave() {}
bool TFrameTicket::CheckOverload() { return true; }
void TFrameTicket::WarnTareAge() {}
bool TFrameTicket::DriverSignatureRequired() { return false; }
int TFrameTicket::GetSerialNumberByUuid(const QVariant &, const QString &) { return -1; }
int TFrameTicket::GetTicketNumberBySerial(int, const QString &) { return -1; }
void TFrameTicket::SaveDriverSignature(int, const QString &, QIODevice *) {}
void TFrameTicket::SaveSnapshots(int, int, const QString &) {}
void TFrameTicket::SaveContainers(int, const QString &) {}
void TFrameTicket::CopyContainerGrid() {}
void TFrameTicket::ClearContainerQuantities() {}
