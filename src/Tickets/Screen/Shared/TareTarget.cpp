#include "Tickets/Screen/Shared/TareTarget.h"

#include <QLineEdit>

#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace {

// The tare of the row the target's lookup selected: the row of the target's id, which the
// list's current row need not be (the header's lookups do not move their lists); null when the
// list has no such row.
QVariant storedTare(const TareTarget &target)
{
    Data::Dataset *list = target.list ? target.list->dataSet() : nullptr;
    if (!list || !list->isActive() || list->isEmpty() || !list->findField(QStringLiteral("tare")))
        return {};
    const QString id = target.idField ? target.idField->asString() : QString();
    if (id.isEmpty() || !list->findField(QStringLiteral("truck_id")))
        return list->fieldByName(QStringLiteral("tare"))->value();
    return list->lookup(QStringLiteral("truck_id"), id, QStringLiteral("tare"));
}

bool sameValue(const QVariant &stored, const QString &typed)
{
    if (stored.isNull())
        return false;
    bool storedOk = false, typedOk = false;
    const double storedValue = stored.toDouble(&storedOk);
    const double typedValue = typed.trimmed().toDouble(&typedOk);
    if (storedOk && typedOk)
        return storedValue == typedValue;
    return stored.toString() == typed;
}

void setTicketTare(const TareTarget &target, int weight)
{
    if (!target.tareField)
        return;
    Data::Dataset *scratchPad = target.tareField->dataSet();
    if (scratchPad->state() == Data::DatasetState::Browse)
        scratchPad->edit();
    target.tareField->setAsInteger(weight);
}

} // namespace

QString TareTarget::Question(const QString &id, int tare) const
{
    const QString text = trailer ? QStringLiteral("Are you sure you want to update the Tare weight of Trailer %1?\n\nNew Tare: %2")
                                 : QStringLiteral("Are you sure you want to update the Tare weight of Truck %1?\n\nNew Tare: %2");
    return text.arg(id).arg(tare);
}

TareOutcome StoreTargetTare(TDMTruck &trucks, const TareTarget &target, int weight, bool manual, const TareRules &rules)
{
    // Only a tare the operator typed stands for the weight: an edit that merely shows the ticket's
    // tare (0 for a truck the list does not know yet) is no tare to store.
    if (target.edit && target.edit->isModified() && !target.edit->text().isEmpty() && !sameValue(storedTare(target), target.edit->text())) {
        bool whole = false;
        const int typed = target.edit->text().trimmed().toInt(&whole, 10);
        if (!whole && rules.refuseTypedNonNumber) {
            // A 0 in its place would overwrite the stored tare.
            Ui::MessageDlg(QStringLiteral("The tare \"%1\" is not a whole number, so it was not stored.").arg(target.edit->text()),
                           Ui::MsgDlgType::Error, Ui::mbOK);
            return TareOutcome::Refused;
        }
        weight = whole ? typed : 0;
        manual = weight > 0;
    }
    const QString id = target.idField ? target.idField->asString() : QString();
    if (id.isEmpty()) {
        if (rules.setTareWithoutId)
            setTicketTare(target, weight);
        return TareOutcome::NoId;
    }
    if (rules.confirmLowTare && weight < 1000
        && Ui::MessageDlg(target.Question(id, weight), Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo) != Ui::mrYes) {
        if (!target.trailer && target.edit) {
            const QVariant stored = storedTare(target);
            // A vehicle without a stored tare shows none, as its ticket's tare box does.
            target.edit->setText(target.listed && !stored.isNull() ? stored.toString() : QString());
            target.edit->setModified(false);
        }
        return TareOutcome::Refused;
    }
    trucks.StoreTare(id, weight, manual, trucks.DataSourceTruck, target.trailer);
    setTicketTare(target, weight);
    return TareOutcome::Stored;
}
