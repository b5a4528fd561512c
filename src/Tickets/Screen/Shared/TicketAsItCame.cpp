#include "Tickets/Screen/Shared/TicketAsItCame.h"

#include <QPlainTextEdit>

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Core/TypedValueHandOver.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace {

// The fields the operator fills in on the screen; the company, the ticket unit and who weighs
// come with every new ticket from the site's settings.
constexpr const char *operatorFields[] = {
    "truck_id",  "vehicle_type", "carrier_id", "driver", "tare", "trailer_1", "carrier_id_trailer_1", "trailer_1_tare", "trailer_2",
    "carrier_id_trailer_2", "trailer_2_tare", "customer_id", "contract_id", "purchase_order", "item", "material_code", "item_qty",
    "source", "zone", "placed_at", "station", "note",
};

bool isOpen(const Data::Dataset *ticket)
{
    return ticket && ticket->isActive();
}

// An empty text and no value are the same nothing; a figure read again may come as another type
// of the same number (a whole 0 and a decimal 0), which is no typing either.
bool sameEntry(const Data::Field &field, const QVariant &came)
{
    if (Data::SameValue(field.value(), came))
        return true;
    const QString shown = field.asString();
    if (shown == came.toString())
        return true;
    bool nowIsANumber = false;
    bool cameAsANumber = false;
    const double now = field.value().toDouble(&nowIsANumber);
    const double before = came.toDouble(&cameAsANumber);
    return nowIsANumber && cameAsANumber && now == before;
}

} // namespace

void TicketAsItCame::Remember(const Data::Dataset *ticket)
{
    FValues.clear();
    if (!isOpen(ticket))
        return;
    for (const char *name : operatorFields)
        if (const Data::Field *field = ticket->findField(QLatin1String(name)))
            FValues.insert(field->fieldName(), field->value());
}

bool TicketAsItCame::TypedInto(const Data::Dataset *ticket, const QPlainTextEdit *noteBox) const
{
    if (!isOpen(ticket))
        return false;
    // A note box keeps its text until it is left: what it shows counts.
    if (noteBox && !noteBox->toPlainText().trimmed().isEmpty() && noteBox->toPlainText() != FValues.value(QStringLiteral("note")).toString())
        return true;
    for (auto came = FValues.cbegin(); came != FValues.cend(); ++came) {
        const Data::Field *field = ticket->findField(came.key());
        if (field && !sameEntry(*field, came.value()))
            return true;
    }
    return false;
}

bool TicketAsItCame::AskToLeave(QWidget *screen, const Data::Dataset *ticket, const QPlainTextEdit *noteBox) const
{
    Ui::HandTypedValuesToTheirRows(screen);
    if (!TypedInto(ticket, noteBox))
        return true;
    // Enter keeps the ticket: dropping typed work takes a deliberate Yes.
    return Ui::MessageDlg(QStringLiteral("This ticket has not been weighed, and a ticket is kept only once it is weighed. Leave it, and lose what "
                                         "was typed?"),
                          Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo, 0, Ui::mbNo) == Ui::mrYes;
}
