// The tare marks of the weighing screen: each tare of the ticket says where it came from (the
// scale, the vehicle's stored tare, or the operator's hand), and the ticket's manual-tare flag,
// which the printed ticket reads, follows those marks and nothing else.
#include <QLabel>
#include <QLineEdit>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Screen/Frame/FrameTicketParts.h"

namespace {



// The edit shows what the operator typed, and that is the field's value: the edit's text is
// replaced (and its modified flag cleared) whenever the program writes another value.
bool typedInto(const QLineEdit *edit, int value)
{
    if (!edit || !edit->isModified())
        return false;
    bool ok = false;
    const int typed = edit->text().trimmed().toInt(&ok);
    return ok && typed == value;
}

} // namespace

void TFrameTicket::cxDBTextEditTarePropertiesChange()
{
    // The tare edits hand their value to the ticket when the operator leaves them; the mark is
    // set then, from the edit's modified flag (see TareMarkOf).
}

int TFrameTicket::GetTotalTare(Data::Dataset *ticket) const
{
    if (!ticket || !ticket->isActive())
        return ContainerTare;
    return WholeNumberOf(ticket->findField(QStringLiteral("tare"))) + WholeNumberOf(ticket->findField(QStringLiteral("trailer_1_tare")))
        + WholeNumberOf(ticket->findField(QStringLiteral("trailer_2_tare"))) + ContainerTare;
}

namespace {

// The columns of the vehicle that the list holds under that id; empty when it holds none.
QVariantList storedOf(Data::DataSource *vehicles, const Data::Field *vehicle, const QString &columns)
{
    // Found by its id: the list's current row may be another vehicle (the last one chosen, or
    // the first after a refresh).
    Data::Dataset *list = vehicles ? vehicles->dataSet() : nullptr;
    if (!list || !list->isActive() || list->isEmpty() || !vehicle || vehicle->asString().isEmpty())
        return {};
    const QVariant found = list->lookup(QStringLiteral("truck_id"), vehicle->asString(), columns);
    return found.typeId() == QMetaType::QVariantList ? found.toList() : QVariantList{found};
}

} // namespace

int TFrameTicket::TareMarkOf(const Data::Field *tare, const QLineEdit *edit, const Data::Field *vehicle, Data::DataSource *vehicles,
                             const char *truckCopy) const
{
    const int value = WholeNumberOf(tare);
    // What the operator typed is the operator's, even where it is the stored tare again.
    if (value != 0 && typedInto(edit, value))
        return TareMarkManual;
    const QVariantList stored = storedOf(vehicles, vehicle, QStringLiteral("tare;manual_tare"));
    const int shared = TareMarkFor(value, stored.value(0), stored.value(1), false, -1);
    if (shared >= 0)
        return shared;
    // A trailer's tare as the truck keeps it for that trailer came from the truck's record too.
    if (truckCopy) {
        const QVariantList copied = storedOf(DataSourceTruck_, FieldTruckID, QLatin1String(truckCopy));
        if (copied.size() == 1 && !copied.at(0).isNull() && copied.at(0).toInt() == value)
            return TareMarkStored;
    }
    // Neither typed nor the vehicle's stored tare (an unlisted vehicle, or a tare left from the
    // vehicle chosen before): nothing says the scale weighed it.
    return TareMarkManual;
}

void TFrameTicket::RefreshTareMarks(Data::Field *, Ui::LayoutItemBase *, bool)
{
    Data::Dataset *pad = DataSourceTicketScratchPad->dataSet();
    TotalTare = GetTotalTare(pad);
    ShowTotalTare();
    SetScaleWeight(GrossWeight);
    if (!FieldManualTare || !pad)
        return;
    // Every tare is marked again on every change, so no mark is left from an earlier ticket or
    // an earlier truck.
    const bool inbound = FieldParentSerialNumber && FieldParentSerialNumber->asInteger() == -1;
    const int inboundMark = FieldManualTare->asInteger() != 0 ? TareMarkManual : TareMarkStored;
    bool manual = false;
    bool typed = false;
    const struct {
        Ui::LayoutItemBase *item;
        const Data::Field *tare;
        const QLineEdit *edit;
        const Data::Field *vehicle;
        Data::DataSource *vehicles;
        const char *truckCopy;
    } tares[] = {{dxLayoutItemTextEditTare, FieldTare, cxDBTextEditTare, FieldTruckID, DataSourceTruck_, nullptr},
                 {dxLayoutItemTrailer1Tare, FieldTrailer1Tare, cxDBTextEditTrailer1Tare, FieldTrailer1, DataSourceTrailer1_, "trailer_1_tare"},
                 {dxLayoutItemTrailer2Tare, FieldTrailer2Tare, cxDBTextEditTrailer2Tare, FieldTrailer2, DataSourceTrailer2_, "trailer_2_tare"}};
    for (const auto &t : tares) {
        const int value = WholeNumberOf(t.tare);
        typed = typed || (value != 0 && typedInto(t.edit, value));
        // A weighed-in ticket keeps the mark it was stored with until a tare is typed on it.
        const int mark = inbound && !typedInto(t.edit, value) ? (value != 0 ? inboundMark : TareMarkStored)
                                                             : TareMarkOf(t.tare, t.edit, t.vehicle, t.vehicles, t.truckCopy);
        SetItemImageIndex(t.item, mark);
        manual = manual || mark == TareMarkManual;
    }
    dxLayoutItemTotalTare->setCaption(TotalTareCaption(inbound));
    // A weighed-in ticket's own flag stands unless its weight is typed over.
    const bool write = pad->isEditing() && (!inbound || typed);
    // An empty flag is set too: the printed ticket reads the pad, and an empty flag prints as
    // a manual tare even where the stored row takes the column's default of 0.
    if (write && (FieldManualTare->isNull() || FieldManualTare->asInteger() != (manual ? 1 : 0)))
        FieldManualTare->setAsInteger(manual ? 1 : 0);
    SetItemImageIndex(dxLayoutItemTotalTare, FieldManualTare->asInteger() != 0 ? TareMarkManual : TareMarkStored);
}
