// The driver's signature at a weigh-out: drawn before the ticket is written, stored with it.
#include <QLabel>

#include "Media/SignatureCapture.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Screen/Frame/FrameTicketParts.h"

namespace {

// The standard screen's companion rows: its own snapshots (outbound) and container grid.
class ScreenCompanionRows : public TicketSave::CompanionRows {
public:
    explicit ScreenCompanionRows(TFrameTicket &screen) : FScreen(screen) {}
    void SaveDriverSignature(int serialNumber, const QString &tableName, QIODevice *signatureJpeg) override
    {
        FScreen.SaveDriverSignature(serialNumber, tableName, signatureJpeg);
    }
    void SaveSnapshots(int serialNumber, const QString &tableName) override
    {
        FScreen.SnapshotsTaken = 0;
        FScreen.SaveSnapshots(serialNumber, 2, tableName);
    }
    void SaveContainers(int serialNumber, const QString &tableName) override { FScreen.SaveContainers(serialNumber, tableName); }

private:
    TFrameTicket &FScreen;
};

} // namespace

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

void SaveCompanionRows(TFrameTicket &screen, TSignatureCapture *signature, int serialNumber, const QString &tableName)
{
    ScreenCompanionRows rows(screen);
    SaveCompanionRows(rows, signature, serialNumber, tableName);
}

} // namespace TicketSave
