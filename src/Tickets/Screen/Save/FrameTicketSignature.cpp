// The driver's signature at a weigh-out: drawn before the ticket is written, stored with it.
#include <QLabel>

#include "Media/SignatureCapture.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Screen/Frame/FrameTicketParts.h"

namespace TicketSave {

QString SignatureSummary(TFrameTicket &screen, int weight, const QString &secondCaption, int second, int net)
{
    return SignatureSummary(weight, secondCaption, second, net, screen.AllowedWeight, screen.OverUnder, screen.LabelOverUnderValue->text()) +
           QLatin1Char(' ');
}

std::unique_ptr<TSignatureCapture> CaptureDriverSignature(TFrameTicket &screen, const QString &summary, bool &cancelled)
{
    return CaptureDriverSignature([&screen] { return screen.DriverSignatureRequired(); }, summary, cancelled);
}

} // namespace TicketSave
