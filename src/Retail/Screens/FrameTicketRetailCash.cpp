// The cash of a sale at the counter: a tender short of the sale's total is asked about before the
// sale is completed, and the Amount tendered field follows the sale on the screen: empty for a new
// or an open sale, the stored tender for a completed one called back.
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/DisplayFormat.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Retail/Data/DMTicketsRetail.h"
#include "Retail/Data/SaleCashTaken.h"
#include "Retail/Screens/FrameTicketRetail.h"

bool TFrameTicketRetail::tenderCoversTheSale()
{
    const std::optional<Data::Decimal> tender = typedTender();
    if (!tender)
        return true;
    ActionUpdateUITicketItemTotals->trigger();
    if (!(*tender < KeptTicketTotal))
        return true;
    return Ui::MessageDlg(QStringLiteral("The amount tendered, %1, is less than the Sale's total of %2.\n\nComplete the Sale anyway?")
                              .arg(ShownMoney(*tender), ShownMoney(KeptTicketTotal)),
                          Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo, 0, Ui::mbNo)
        == Ui::mrYes;
}

void TFrameTicketRetail::followSaleTender()
{
    Data::Dataset *header = headers();
    const bool onASale = header && header->isActive() && !header->isEmpty() && header->state() != Data::DatasetState::Insert;
    const Data::Field *serial = onASale ? header->findField(QStringLiteral("serial_number")) : nullptr;
    const int current = serial && !serial->isNull() ? serial->asInteger() : 0;
    if (current == FTenderSaleSerial)
        return;
    FTenderSaleSerial = current;
    // Only a completed sale has kept its cash; an open one is tendered when it is completed.
    std::optional<Data::Decimal> stored;
    const Data::Field *state = onASale ? header->findField(QStringLiteral("parent_serial_number")) : nullptr;
    if (current > 0 && state && state->asInteger() == -2 && FDMTicketsRetail) {
        try {
            stored = SaleCashTaken::Tendered(FDMTicketsRetail->TableName, current);
        } catch (const std::exception &) {
            // A database without the cash-sale table shows no tender.
        }
    }
    const QSignalBlocker quiet(AmountTendered);
    AmountTendered->setText(stored ? Data::FormatFloat(QStringLiteral("0.00"), stored->toDouble(), QLatin1Char('.')) : QString());
}
