// The stored tare of a truck or trailer and the rules that keep a truck row's total tare, tare
// method and tare date consistent while its tares are edited.
#include <QDateTime>

#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "MasterData/Modules/DMTruck.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/DataControls/EditRepository.h"

namespace {

// Blanks at both ends are dropped, then the whole text must be a number that fits an int: " 12500
// " gives 12500, while "12,500", "12.5" and an empty text give 0. A minus sign is accepted, so
// "-5" gives -5.
int wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// A null dataset counts as not being edited, so callers can pass a list pointer without testing it
// first.
bool isEditing(const Data::Dataset *dataset)
{
    return dataset && dataset->isEditing();
}

// The tare method and date as the row was read: a change that is undone leaves them as they were.
void restoreTareMethodAndDate(Data::Dataset *dataset)
{
    // A column the dataset does not have is skipped, so one restore serves the truck query and the
    // trailer lists alike.
    for (const char *name : {"manual_tare", "tare_date"}) {
        if (Data::Field *field = dataset->findField(QLatin1String(name)))
            field->setValue(field->oldValue());
    }
}

void setIfPresent(Data::Dataset *dataset, const char *name, const QVariant &value)
{
    if (Data::Field *field = dataset->findField(QLatin1String(name)))
        field->setValue(value);
}

} // namespace

// The row is found by truck_id and edited, or inserted when the look-up fails; the filter is off
// from before the look-up until the end, so the steps in between work on the unfiltered list.
void TDMTruck::StoreTare(const QString &truckId, int tare, bool manual, Data::DataSource *list, bool trailer)
{
    if (truckId.isEmpty() || !list || !list->dataSet() || !list->dataSet()->isActive())
        return;
    Data::Dataset *trucks = list->dataSet();
    // The weighing screens filter trailers out of their list: the look-up must see every row.
    trucks->setFiltered(false);
    // Kept beyond the post, because it later decides on the vehicle type and on copying the pick
    // lists again.
    const bool isNew = !trucks->locate(QStringLiteral("truck_id"), truckId);
    if (isNew) {
        trucks->insert();
        trucks->fieldByName(QStringLiteral("truck_id"))->setAsString(truckId);
    } else {
        trucks->edit();
    }
    // The tare goes in before the date and the method. Where this write sets off TareFieldChange,
    // that rule marks a changed, non-zero total as manual, so the caller's own choice has to be
    // written last to stand.
    trucks->fieldByName(QStringLiteral("tare"))->setAsInteger(tare);
    trucks->fieldByName(QStringLiteral("tare_date"))->setAsDateTime(QDateTime::currentDateTime());
    trucks->fieldByName(QStringLiteral("manual_tare"))->setAsInteger(manual ? 1 : 0);
    if (trailer) {
        // A row that is a trailer in any letter case keeps its own spelling.
        Data::Field *vehicleType = trucks->fieldByName(QStringLiteral("vehicle_type"));
        // An existing "Trailer" stays as it is, while an empty type or "TRUCK" becomes "TRAILER".
        // A new row takes the word without a comparison.
        if (isNew || vehicleType->asString().compare(QLatin1String("TRAILER"), Qt::CaseInsensitive) != 0)
            vehicleType->setAsString(QStringLiteral("TRAILER"));
    }
    trucks->post();
    // The list's after-post handler has applied the row; the notice says only what was stored.
    const bool stored = trucks != QueryTruck || (List(0).LastApplyResult == 0 && !QueryTruck->updatesPending());
    // For the truck query, stored means that the last apply gave 0 and no change is still pending;
    // for another dataset it is enough that the post returned. Without the alert module the tare
    // is kept and no notice appears.
    if (stored && DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowAlert(QString(), QStringLiteral("Updated tare weight for ") + truckId,
                                        ReferenceTableImages::StoredTare, false);
    // A new trailer row changes what the trailer lists should offer; a row that was not stored
    // must not get into them.
    if (trailer && isNew && stored)
        RefreshPickLists(trucks);
    trucks->setFiltered(true);
}

// Adds the truck's and both trailers' tares into total_tare and compares the sum with the total as
// the row was read. Nothing happens if one of the four columns is absent.
void TDMTruck::TareFieldChange()
{
    Data::Field *tare = truckField("tare");
    Data::Field *trailer1 = truckField("trailer_1_tare");
    Data::Field *trailer2 = truckField("trailer_2_tare");
    Data::Field *totalTare = truckField("total_tare");
    if (!tare || !trailer1 || !trailer2 || !totalTare)
        return;
    const int total = tare->asInteger() + trailer1->asInteger() + trailer2->asInteger();
    const QVariant oldTotal = totalTare->oldValue();
    // With an old total of 20000, tares of 12000 and 8000 come back to 20000 and restore the old
    // method and date; 12500 and 8000 give 20500 and are stamped as a manual tare of now. A row
    // without an old total takes the second path, even for a sum of 0.
    if (!oldTotal.isNull() && oldTotal.toInt() == total) {
        restoreTareMethodAndDate(QueryTruck);
    } else {
        // A sum of 0 is no weighing by hand, so the method goes back to its old value instead of
        // becoming 1.
        if (Data::Field *manualTare = truckField("manual_tare"))
            manualTare->setValue(total != 0 ? QVariant(1) : manualTare->oldValue());
        setIfPresent(QueryTruck, "tare_date", QDateTime::currentDateTime());
    }
    if (!totalTare->readOnly())
        totalTare->setAsInteger(total);
}

// Here the method follows the truck's own tare, not the trailer's: with a truck tare of 12000 it
// becomes 1, with 0 it becomes 0, whatever was typed for the trailer. Both stamps follow the tare
// write so that they have the last word.
void TDMTruck::TruckTrailerTareEdited(int trailer, const QString &text)
{
    if (!isEditing(QueryTruck))
        return;
    QueryTruck->fieldByName(trailer == 1 ? QStringLiteral("trailer_1_tare") : QStringLiteral("trailer_2_tare"))
        ->setAsInteger(wholeNumber(text));
    setIfPresent(QueryTruck, "manual_tare", QueryTruck->fieldByName(QStringLiteral("tare"))->asInteger() > 0 ? 1 : 0);
    setIfPresent(QueryTruck, "tare_date", QDateTime::currentDateTime());
}

// Unlike ApplyTrailerTareRule, this does not look at the stored total: a tare above 0 is manual, 0
// or less is not, and the date is renewed each time.
void TDMTruck::TrailerListTareEdited(int trailer, const QString &text)
{
    Data::MemTable *trailers = trailer == 1 ? FDMemTableTrailer1 : FDMemTableTrailer2;
    if (!isEditing(trailers))
        return;
    const int tare = wholeNumber(text);
    trailers->fieldByName(QStringLiteral("tare"))->setAsInteger(tare);
    setIfPresent(trailers, "manual_tare", tare > 0 ? 1 : 0);
    setIfPresent(trailers, "tare_date", QDateTime::currentDateTime());
}

void TDMTruck::ApplyTrailerTareRule(Data::Dataset *dataset, const QString &text)
{
    if (!isEditing(dataset))
        return;
    const int tare = wholeNumber(text);
    dataset->fieldByName(QStringLiteral("tare"))->setAsInteger(tare);
    Data::Field *totalTare = dataset->findField(QStringLiteral("total_tare"));
    // The null test matters, since a missing total could otherwise pass for 0 and match a typed 0.
    // With a total of 8000, typing 8000 restores method and date; typing 8100, or 0, marks the row
    // manual with the present time.
    if (totalTare && !totalTare->isNull() && totalTare->asInteger() == tare) {
        restoreTareMethodAndDate(dataset);
        return;
    }
    setIfPresent(dataset, "manual_tare", 1);
    setIfPresent(dataset, "tare_date", QDateTime::currentDateTime());
}

// Copies from the matching trailer list, so that list must be open and hold the chosen id;
// otherwise the truck's trailer tare stays as it was.
void TDMTruck::TrailerChosen(int trailer)
{
    const char *trailerField = trailer == 1 ? "trailer_1" : "trailer_2";
    Data::Field *chosen = truckField(trailerField);
    if (!isEditing(QueryTruck) || !chosen || chosen->isNull())
        return;
    Data::MemTable *trailers = trailer == 1 ? FDMemTableTrailer1 : FDMemTableTrailer2;
    // The look-up also moves the trailer list to the found row, which is the row the tare is read
    // from below.
    if (!trailers->isActive() || !trailers->locate(QStringLiteral("truck_id"), chosen->value()))
        return;
    QueryTruck->fieldByName(trailer == 1 ? QStringLiteral("trailer_1_tare") : QStringLiteral("trailer_2_tare"))
        ->setValue(trailers->fieldByName(QStringLiteral("tare"))->value());
}

void TDMTruck::createTareEditors()
{
    using Item = Ui::EditRepositoryItem;
    auto textItem = [this](const char *name) {
        Item *item = cxEditRepositoryTruck->createItem(Item::Kind::ButtonEdit, QLatin1String(name));
        item->immediatePost = true;
        return item;
    };
    // Ties an editor to its rule. The rule is copied into the connection, as the lambdas passed in
    // are temporaries, and the module as context ends the connection when it is destroyed.
    auto onWritten = [this](Item *item, auto rule) {
        connect(item, &Item::editValueChanged, this, [rule](Data::Dataset *dataset, const QVariant &value) { rule(dataset, value.toString()); });
    };
    // The truck editor's tare edits post what is typed; the truck list's tare rule follows.
    cxEditRepositoryTruckTextEditTare = textItem("cxEditRepositoryTruckTextEditTare");
    cxEditRepositoryTruckInspectorTextEditTrailer1Tare = textItem("cxEditRepositoryTruckInspectorTextEditTrailer1Tare");
    cxEditRepositoryTruckInspectorTextEditTrailer2Tare = textItem("cxEditRepositoryTruckInspectorTextEditTrailer2Tare");
    onWritten(cxEditRepositoryTruckInspectorTextEditTrailer1Tare, [this](Data::Dataset *, const QString &text) { TruckTrailerTareEdited(1, text); });
    onWritten(cxEditRepositoryTruckInspectorTextEditTrailer2Tare, [this](Data::Dataset *, const QString &text) { TruckTrailerTareEdited(2, text); });
    cxEditRepositoryTruckTextInspectorTrailer1Tare = textItem("cxEditRepositoryTruckTextInspectorTrailer1Tare");
    cxEditRepositoryTruckTextInspectorTrailer2Tare = textItem("cxEditRepositoryTruckTextInspectorTrailer2Tare");
    onWritten(cxEditRepositoryTruckTextInspectorTrailer1Tare, [this](Data::Dataset *, const QString &text) { TrailerListTareEdited(1, text); });
    onWritten(cxEditRepositoryTruckTextInspectorTrailer2Tare, [this](Data::Dataset *, const QString &text) { TrailerListTareEdited(2, text); });
    cxEditRepositoryTruckTextEditTrailer1Tare = textItem("cxEditRepositoryTruckTextEditTrailer1Tare");
    cxEditRepositoryTruckTextEditTrailer2Tare = textItem("cxEditRepositoryTruckTextEditTrailer2Tare");
    onWritten(cxEditRepositoryTruckTextEditTrailer1Tare, [this](Data::Dataset *, const QString &text) { ApplyTrailerTareRule(FDMemTableTrailer1, text); });
    onWritten(cxEditRepositoryTruckTextEditTrailer2Tare, [this](Data::Dataset *, const QString &text) { ApplyTrailerTareRule(FDMemTableTrailer2, text); });
    // Made directly, because textItem creates its items in the truck repository. Its rule works on
    // the dataset that the signal hands over, so the editor is not bound to one list.
    cxEditRepositoryTrailerTare = cxEditRepositoryTrailer->createItem(Item::Kind::ButtonEdit, QStringLiteral("cxEditRepositoryTrailerTare"));
    cxEditRepositoryTrailerTare->immediatePost = true;
    onWritten(cxEditRepositoryTrailerTare, [](Data::Dataset *dataset, const QString &text) { ApplyTrailerTareRule(dataset, text); });
}

QList<TDMImportExport::DerivedColumn> TDMTruck::ImportDerivedColumns()
{
    // A value of blanks counts as not given: "C100" gives 1, "  " and an empty value give 0.
    const auto recalledWhenGiven = [](const QVariant &value) { return QVariant(value.toString().trimmed().isEmpty() ? 0 : 1); };
    QList<TDMImportExport::DerivedColumn> columns;
    for (const auto &[flag, recalled] : {std::pair{"use_last_customer_id", "customer_id"}, std::pair{"use_last_contract", "contract_id"},
                                         std::pair{"use_last_contract_item", "contract_item"}, std::pair{"use_last_zone", "zone"}})
        columns << TDMImportExport::DerivedColumn{QLatin1String(flag), QLatin1String(recalled), recalledWhenGiven};
    return columns;
}

// Runs on the caller's connection. The query gets its name and connection before its SQL is loaded
// for the "DMTruck" module.
void TDMTruck::AfterImport(Data::Connection *connection)
{
    Data::Query totals;
    totals.setObjectName(QStringLiteral("QueryTruckTotalTare"));
    totals.setConnection(connection);
    LoadQuerySQL(QStringLiteral("DMTruck"), &totals);
    totals.execute();
}
