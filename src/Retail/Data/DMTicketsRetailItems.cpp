// The item lines of a sale: how their list opens, the defaults of a new line, the Copy Values
// choice that carries weights from the previous line, the rules that keep a line's weights
// consistent with its gross, tare and units, and what follows a post, a delete or a refresh.
#include "Retail/Data/DMTicketsRetail.h"

#include <QDateTime>
#include <utility>
#include <QSignalBlocker>
#include <cmath>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Database/RowsReadAlong.h"
#include "Database/SideSessionWork.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/TypedRow.h"
#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Data/Dataset/Money.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Tickets/Pricing/AmountRules.h"
#include "Tickets/Pricing/SaleLineLimits.h"
#include "Retail/Data/RetailCopyValues.h"
#include "Retail/Data/RetailQuietEdit.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Tickets/Tables/TicketTableFamily.h"
#include "Database/Lookups/ShownWeightUnit.h"

namespace {

const QString moduleFolderName = QStringLiteral("DMTickets");

// The fields the rules read and write on every change of a line.
const char *const itemFieldNames[] = {
    "item", "material_code", "gross", "tare", "net", "net_3", "ticket_unit", "ticket_gross", "ticket_tare", "ticket_net",
    "conversion_factor_1", "conversion_factor_2", "shipto_note", "item_uom", "item_description", "item_qty", "item_tare",
    "item_net", "item_rate", "item_discount_pct", "item_discount_unit_price", "item_sub_total", "item_taxes_payable",
    "item_tax_total", "item_total",
};

} // namespace

double TDMTicketsRetail::ItemUnitWeight(qint64 weight, double factor)
{
    if (!std::isfinite(factor))
        return 0;
    const Data::Decimal product = Data::Decimal(weight) * Data::Decimal::fromDouble(factor);
    return Data::RoundedMoney(product).toDouble();
}

// Quantity less tare as exact decimals (12.35 - 2 is 10.35, and 3.333 stays 3.333), never below 0.
double TDMTicketsRetail::ChargedNet(double itemQty, double itemTare)
{
    if (!std::isfinite(itemQty) || !std::isfinite(itemTare))
        return 0;
    const Data::Decimal net = Data::Decimal::fromDouble(itemQty) - Data::Decimal::fromDouble(itemTare);
    return net.isNegative() ? 0.0 : net.toDouble();
}

Data::Field *TDMTicketsRetail::item(const char *name) const
{
    Data::Field *field = FItemFields.value(QString::fromLatin1(name));
    return field ? field : QueryTicketItem->fieldByName(QString::fromLatin1(name));
}

void TDMTicketsRetail::bindItemFields()
{
    FItemFields.clear();
    for (const char *name : itemFieldNames)
        FItemFields.insert(QString::fromLatin1(name), QueryTicketItem->fieldByName(QString::fromLatin1(name)));
}

void TDMTicketsRetail::attachItemRules()
{
    const auto attach = [this](const char *name, void (TDMTicketsRetail::*rule)(Data::Field *)) {
        connect(QueryTicketItem->fieldByName(QString::fromLatin1(name)), &Data::Field::changed, this, rule, Qt::UniqueConnection);
    };
    attach("gross", &TDMTicketsRetail::ItemGrossChange);
    attach("tare", &TDMTicketsRetail::ItemTareChange);
    attach("net", &TDMTicketsRetail::ItemNetChange);
    attach("ticket_unit", &TDMTicketsRetail::ItemTicketUnitChange);
    attach("item_uom", &TDMTicketsRetail::ItemUomChange);
    for (const char *name : {"item_qty", "item_tare", "item_rate", "item_discount_unit_price"})
        connect(QueryTicketItem->fieldByName(QString::fromLatin1(name)), &Data::Field::validate, this, &TDMTicketsRetail::CheckLineValue,
                Qt::UniqueConnection);
    connect(QueryTicketItem->fieldByName(QStringLiteral("material_code")), &Data::Field::validate, this, &TDMTicketsRetail::CheckLineMaterial,
            Qt::UniqueConnection);
}

// A code that names no material (a slip of the keys) is refused before it lands: sold, it would
// be a line of nothing at a rate of 0.
void TDMTicketsRetail::CheckLineMaterial(Data::Field *field)
{
    const QString code = field->asString().trimmed();
    if (code.isEmpty() || LocateMaterial(code) || LocateContractItem(code))
        return;
    throw VdError(QStringLiteral("There is no material \"%1\".\n\nChoose a material of the list, or add it under Materials first.").arg(code));
}

// A quantity or rate, and the amount it makes, that the line's columns cannot hold to the last
// digit is refused before it lands: the line keeps what it had.
void TDMTicketsRetail::CheckLineValue(Data::Field *field)
{
    if (field->isNull())
        return;
    const Data::Decimal value = Data::Decimal::fromVariant(field->value());
    const QString name = field->fieldName();
    const bool quantity = name == QLatin1String("item_qty") || name == QLatin1String("item_tare");
    if (quantity)
        SaleLineLimits::CheckQuantity(QStringLiteral("quantity"), value);
    else
        SaleLineLimits::CheckAmount(QStringLiteral("price"), value);
    const auto exact = [this](const char *column) { return Data::Decimal::fromVariant(item(column)->value()); };
    Data::Decimal net = exact("item_qty") - exact("item_tare");
    if (net.isNegative())
        net = -net;
    SaleLineLimits::CheckAmount(QStringLiteral("line amount"), net * exact("item_rate"));
}

// The lines of a sale shown from the deleted sales are read from the live item table: a
// deleted sale keeps its lines where they were.
void TDMTicketsRetail::QueryTicketItemBeforeOpen(Data::Dataset *)
{
    const Data::Macro *header = QueryTicketInbound->macros().find(QStringLiteral("table_name"));
    QString family = header ? header->value() : TableName;
    family.remove(QStringLiteral("_deleted"), Qt::CaseSensitive);
    TicketTableFamily::CheckTableName(family);
    FindOrAddMacro(QueryTicketItem, QStringLiteral("table_name")).setAsIdentifier(family + QStringLiteral("_item"));
    FindOrAddMacro(QueryTicketItemAttachment, QStringLiteral("table_name")).setAsIdentifier(family);
    FindOrAddMacro(QueryTicketItemAttachment, QStringLiteral("table_name_attachment")).setAsIdentifier(family + QStringLiteral("_item_attachment"));
}

void TDMTicketsRetail::QueryTicketItemAfterOpen(Data::Dataset *dataset)
{
    ItemRefreshPending = false;
    {
        const TRetailQuietEdit quiet(this, false);
        LoadFieldLabels(dataset, moduleFolderName);
        LoadFieldSettings(dataset, moduleFolderName);
        ShownWeightUnit(WeighOutSettings->DefaultTicketUnit).NameStoredUnitInLabels(dataset);
        // The program's own mark of the order a line was priced for: no column of the operator's.
        if (Data::Field *pricedFor = dataset->findField(QString::fromLatin1(PricedForOrderField)))
            pricedFor->setVisible(false);
    }
    attachItemRules();
}

void TDMTicketsRetail::QueryTicketItemAfterClose(Data::Dataset *)
{
}

void TDMTicketsRetail::DataSourceTicketItemStateChange(Data::DataSource *)
{
    switch (QueryTicketItem->state()) {
    case Data::DatasetState::Inactive:
        FItemFields.clear();
        break;
    case Data::DatasetState::Browse:
        if (FItemFields.isEmpty())
            bindItemFields();
        // A change of another computer that came while a line was edited: read once nothing
        // of this computer's is waiting to be stored.
        if (ItemRefreshPending && !QueryTicketItem->updatesPending())
            refreshBeside(*QueryTicketItem);
        break;
    default:
        break;
    }
}

void TDMTicketsRetail::QueryTicketItemBeforeInsert(Data::Dataset *dataset)
{
    FSaleHadLines = !dataset->isEmpty();
    const TRetailQuietEdit quiet(this, true);
    PreviousItemWeights = TPreviousItemWeights();
    if (!FSaleHadLines)
        return;
    dataset->last();
    PreviousItemWeights.Gross = item("gross")->asLargeInt();
    PreviousItemWeights.ItemQty = item("item_qty")->asFloat();
    PreviousItemWeights.Tare = item("tare")->asLargeInt();
    PreviousItemWeights.ItemTare = item("item_tare")->asFloat();
    PreviousItemWeights.Net = item("net")->asLargeInt();
    PreviousItemWeights.ItemNet = item("item_net")->asFloat();
}

void TDMTicketsRetail::QueryTicketItemAfterInsert(Data::Dataset *)
{
    // Before the quiet edit, so that the line is priced for the default material.
    if (!WeighOutSettings->RetailDefaultMaterialID.isEmpty())
        item("material_code")->setAsString(WeighOutSettings->RetailDefaultMaterialID);
    {
        const TRetailQuietEdit quiet(this, true);
        if (item("material_code")->isNull()) {
            item("ticket_unit")->setAsString(WeighOutSettings->DefaultTicketUnit);
            item("item_uom")->setAsString(WeighOutSettings->DefaultInvoiceUnit);
            item("item_discount_pct")->setAsFloat(0);
            item("item_taxes_payable")->setAsString(QString());
            item("item_discount_unit_price")->setAsFloat(0);
            item("item_rate")->setAsFloat(0);
        }
        Data::Field *ticketDate = QueryTicketItem->fieldByName(QStringLiteral("ticket_date"));
        ticketDate->setValue(QueryTicketInbound->isActive() ? QueryTicketInbound->fieldByName(QStringLiteral("ticket_date"))->value() : QVariant());
        QueryTicketItem->fieldByName(QStringLiteral("ticket_date_date"))->setValue(ticketDate->asDateTime().date());
        QueryTicketItem->fieldByName(QStringLiteral("ml_uuid"))->setValue(DMDatabase ? DMDatabase->NewGuid().toString() : QString());
        QueryTicketItem->fieldByName(QStringLiteral("parent_serial_number"))
            ->setValue(QueryTicketInbound->isActive() ? QueryTicketInbound->fieldByName(QStringLiteral("serial_number"))->value() : QVariant());
        QueryTicketItem->fieldByName(QStringLiteral("ticket_number"))->clear();
        // A unit the copy does not hold counts in the scale unit itself.
        if (FDMemTableMeasurementSystem->isActive() && FDMemTableMeasurementSystem->findField(QStringLiteral("unit_id"))
            && FDMemTableMeasurementSystem->locate(QStringLiteral("unit_id"), item("item_uom")->value(), Data::LocateOption::CaseInsensitive)) {
            item("conversion_factor_1")->setValue(FDMemTableMeasurementSystem->fieldByName(QStringLiteral("conversion_factor_1"))->value());
            item("conversion_factor_2")->setValue(FDMemTableMeasurementSystem->fieldByName(QStringLiteral("conversion_factor_2"))->value());
        } else {
            item("conversion_factor_1")->setAsFloat(1.0);
            item("conversion_factor_2")->clear();
        }
        Data::Field *timeIn = QueryTicketItem->fieldByName(QStringLiteral("time_in"));
        if (FSaleHadLines) {
            timeIn->setAsDateTime(QDateTime::currentDateTime());
            ChooseItemCopyValues();
        } else {
            Data::Field *headerGross = QueryTicketInbound->isActive() ? QueryTicketInbound->findField(QStringLiteral("gross")) : nullptr;
            Data::Field *headerTare = QueryTicketInbound->isActive() ? QueryTicketInbound->findField(QStringLiteral("tare")) : nullptr;
            item("gross")->setAsLargeInt(headerGross ? headerGross->asLargeInt() : 0);
            item("tare")->setAsLargeInt(headerTare ? headerTare->asLargeInt() : 0);
            const double factor = item("conversion_factor_1")->asFloat();
            item("item_qty")->setAsFloat(ItemUnitWeight(item("gross")->asLargeInt(), factor));
            item("item_tare")->setAsFloat(ItemUnitWeight(item("tare")->asLargeInt(), factor));
            item("item_net")->setAsFloat(ChargedNet(item("item_qty")->asFloat(), item("item_tare")->asFloat()));
            timeIn->setValue(ticketDate->value());
        }
    }
    RecalcItemWeights();
}

bool TDMTicketsRetail::ChooseItemCopyValues()
{
    const TPreviousItemWeights &previous = PreviousItemWeights;
    if (AmountRules::IsZero(previous.ItemQty) && AmountRules::IsZero(previous.ItemTare))
        return false;
    TRetailCopyChoice choice;
    const bool confirmed = TRetailCopyValuesDialog::call(choice);
    if (!confirmed) {
        item("gross")->setAsLargeInt(0);
        item("tare")->setAsLargeInt(0);
        item("item_qty")->setAsFloat(0);
        return false;
    }
    const auto set = [this](qint64 gross, qint64 tare, double itemQty) {
        item("gross")->setAsLargeInt(gross);
        item("tare")->setAsLargeInt(tare);
        item("item_qty")->setAsFloat(itemQty);
    };
    if (choice.DoNotCopyWeights)
        set(0, 0, 0);
    else if (choice.GrossToTare)
        set(0, previous.Gross, 0);
    else if (choice.TareToGross)
        set(previous.Tare, 0, previous.ItemTare);
    else if (choice.NetToGross)
        set(previous.Net, 0, previous.ItemNet);
    else if (choice.GrossToGross || choice.TareToTare) {
        item("gross")->setAsLargeInt(choice.GrossToGross ? previous.Gross : 0);
        item("item_qty")->setAsFloat(choice.GrossToGross ? previous.ItemQty : 0);
        item("tare")->setAsLargeInt(choice.TareToTare ? previous.Tare : 0);
        item("item_tare")->setAsFloat(choice.TareToTare ? previous.ItemTare : 0);
    }
    return true;
}

void TDMTicketsRetail::RecalcItemWeights()
{
    const qint64 gross = item("gross")->asLargeInt();
    const qint64 tare = item("tare")->asLargeInt();
    const double factor = item("conversion_factor_1")->asFloat();
    item("net")->setAsLargeInt(std::llabs(gross - tare));
    item("item_qty")->setAsFloat(ItemUnitWeight(gross, factor));
    item("item_tare")->setAsFloat(ItemUnitWeight(tare, factor));
    item("item_net")->setAsFloat(ChargedNet(item("item_qty")->asFloat(), item("item_tare")->asFloat()));
}

void TDMTicketsRetail::weightChanged(Data::Field *, bool grossChanged)
{
    {
        const TRetailQuietEdit quiet(this, true);
        const qint64 gross = item("gross")->asLargeInt();
        const qint64 tare = item("tare")->asLargeInt();
        item("net")->setAsLargeInt(std::llabs(gross - tare));
        for (const char *copy : {"net_3", "ticket_gross", "ticket_tare", "ticket_net"})
            item(copy)->clear();
        if (DMLookupTables && DMLookupTables->IsWeightUnit(item("item_uom")->asString())) {
            const double factor = item("conversion_factor_1")->asFloat();
            if (grossChanged)
                item("item_qty")->setAsFloat(ItemUnitWeight(gross, factor));
            else
                item("item_tare")->setAsFloat(ItemUnitWeight(tare, factor));
            item("item_net")->setAsFloat(ChargedNet(item("item_qty")->asFloat(), item("item_tare")->asFloat()));
        }
    }
    CalcItemSubTotal();
    CalcItemTaxes();
}

void TDMTicketsRetail::ItemGrossChange(Data::Field *sender)
{
    weightChanged(sender, true);
}

void TDMTicketsRetail::ItemTareChange(Data::Field *sender)
{
    weightChanged(sender, false);
}

void TDMTicketsRetail::ItemNetChange(Data::Field *)
{
    ClearTicketUnitWeights(QueryTicketItem);
}

void TDMTicketsRetail::ItemTicketUnitChange(Data::Field *)
{
    ClearTicketUnitWeights(QueryTicketItem);
}

void TDMTicketsRetail::ItemUomChange(Data::Field *sender)
{
    const TRetailQuietEdit quiet(this, false);
    const QString unit = sender->asString();
    double factor = 1.0;
    bool weightUnit = false;
    if (DMLookupTables) {
        DMLookupTables->LocateMeasurementUnit(unit);
        if (!DMLookupTables->FDMemTableMeasurementUnit->isEmpty())
            factor = DMLookupTables->GetMeasurementUnitFactor1();
        weightUnit = DMLookupTables->IsWeightUnit(unit);
    }
    item("conversion_factor_1")->setAsFloat(factor);
    item("conversion_factor_2")->clear();
    if (!weightUnit)
        return;
    item("item_qty")->setAsFloat(ItemUnitWeight(item("gross")->asLargeInt(), factor));
    item("item_tare")->setAsFloat(ItemUnitWeight(item("tare")->asLargeInt(), factor));
    item("item_net")->setAsFloat(ChargedNet(item("item_qty")->asFloat(), item("item_tare")->asFloat()));
    if (QueryTicketItem->state() == Data::DatasetState::Edit && DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowAlert(QStringLiteral("Unit Change"),
                                        QStringLiteral("The Unit for the current Sale Item has changed to ") + DMLookupTables->UnitLabel(unit)
                                            + QStringLiteral(".\n\nMake sure the Gross/Quantity and Tare amounts are accurate for that Unit."),
                                        TDMAlertWindowHelpers::ImageInformation, false);
}

void TDMTicketsRetail::QueryTicketItemBeforePost(Data::Dataset *)
{
    FTypedLine = typedRowOf(*QueryTicketItem);
}

TDMTicketsRetail::TTypedLine TDMTicketsRetail::typedRowOf(const Data::Dataset &rows)
{
    Data::TypedRow row = Data::TypedRow::Of(rows, QStringLiteral("serial_number"));
    return {row.inserting, row.key, std::move(row.values)};
}

TDMTicketsRetail::TTypedLine TDMTicketsRetail::waitingRowOf(const Data::Dataset &rows)
{
    Data::TypedRow row = Data::TypedRow::Waiting(rows, QStringLiteral("serial_number"));
    return {row.inserting, row.key, std::move(row.values)};
}

// A line's post or delete goes in beside the window as the sale's header does: the window answers
// while another computer holds the sale, with the progress window and Cancel.
void TDMTicketsRetail::QueryTicketItemAfterPost(Data::Dataset *)
{
    storeLinesBeside(false);
}

void TDMTicketsRetail::storeLinesBeside(bool deleting)
{
    if (!DMDatabase || !QueryTicketItem->updatesPending() || (FLinesWaitForHeader && !deleting))
        return;
    FLineGoesWithHeader = false;
    const QString number = saleNumberText();
    const QString what = deleting ? QStringLiteral("Deleting") : QStringLiteral("Saving");
    const QString text = number.isEmpty() ? QStringLiteral("%1 a line of the sale...").arg(what)
                                          : QStringLiteral("%1 a line of sale %2...").arg(what, number);
    // A line sent again from the cache (an earlier save refused, nothing typed since) is kept as
    // it was sent, as a posted one is.
    TTypedLine typed = std::exchange(FTypedLine, TTypedLine());
    if (typed.values.empty() && !deleting)
        typed = waitingRowOf(*QueryTicketItem);
    // With an active alerter the lines are read again from the event their triggers raise.
    const std::unique_ptr<TRowsReadAlong> linesAgain = DMDatabase->IsEventAlerterActive() ? nullptr : linesReadAlong();
    // A post given up outside a row is told below, in the line's words, as it keeps what was typed.
    const bool keptIfGivenUp = !deleting && !typed.values.empty();
    const ChangesBeside::Result result =
        storeChangesBeside({QueryTicketItem}, text, linesAgain ? linesAgain->Reading() : nullptr, deleting, !keptIfGivenUp);
    switch (result.outcome) {
    case ChangesBeside::Outcome::Stored:
        takeLinesReadAgain(linesAgain.get());
        return;
    case ChangesBeside::Outcome::Refused:
        // Told once; the change stays as typed. A refused delete is back as stored: a refused row
        // by its reconcile, a delete given up outside a row (the session ended) here, where a
        // later save would otherwise delete the line behind the operator's back. A post given up
        // so is open again as typed rather than left pending, for the same reason.
        if (deleting && QueryTicketItem->updatesPending()) {
            QueryTicketItem->cancelUpdates();
            reopenTypedLine(typed);
        } else if (keptIfGivenUp && result.applied == ApplyFailed) {
            QueryTicketItem->cancelUpdates();
            reopenTypedLine(typed);
            Ui::MessageDlg(givenUpText(*QueryTicketItem, result, LineGivenUpKeptMessage), Ui::MsgDlgType::Error, Ui::mbOK);
            throw Data::AbortError();
        }
        return;
    case ChangesBeside::Outcome::Cancelled:
        reopenTypedLine(typed);
        // A line kept unsaved says so, as the sale does; a delete cancelled leaves the line as it stands.
        if (keptIfGivenUp)
            Ui::MessageDlg(QString::fromLatin1(LineCancelledKeptMessage), Ui::MsgDlgType::Error, Ui::mbOK);
        throw Data::AbortError();
    case ChangesBeside::Outcome::InUse:
        reopenTypedLine(typed);
        Ui::MessageDlg(QString::fromLatin1(deleting ? LineDeleteInUseMessage : LineInUseMessage), Ui::MsgDlgType::Error, Ui::mbOK);
        throw Data::AbortError();
    }
}

// The sale's lines read again in the session that stores the sale or a line, once it went in
// (beside the window, as the store); none without an open sale.
std::unique_ptr<TRowsReadAlong> TDMTicketsRetail::linesReadAlong()
{
    if (!QueryTicketInbound->isActive() || !QueryTicketItem->isActive())
        return nullptr;
    const QVariant sale = QueryTicketInbound->fieldByName(QStringLiteral("serial_number"))->value();
    if (sale.isNull())
        return nullptr;
    return std::make_unique<TRowsReadAlong>(*QueryTicketItem, QStringLiteral("parent_serial_number"), sale);
}

// The lines read take the lines' place once nothing of them waits to go in.
void TDMTicketsRetail::takeLinesReadAgain(TRowsReadAlong *lines)
{
    if (lines && !QueryTicketItem->updatesPending() && QueryTicketItem->state() == Data::DatasetState::Browse && lines->TakeInto(*QueryTicketItem))
        ItemRefreshPending = false;
}

// The line that was not stored open again with what was typed, as the post took it: a changed
// line in edit, a new one inserted again. Written as it stood, without the rules a clerk's
// entry runs (its amounts were worked out from those values already) nor a new line's defaults.
// A line whose delete was not stored is back as stored, and stands in focus again.
void TDMTicketsRetail::reopenTypedLine(const TTypedLine &typed)
{
    if (!QueryTicketItem->isActive())
        return;
    if (typed.values.empty()) {
        if (typed.serialNumber.isValid() && !typed.serialNumber.isNull())
            QueryTicketItem->locate(QStringLiteral("serial_number"), typed.serialNumber);
        return;
    }
    const TRetailQuietEdit quiet(this, false);
    const Data::DetachedHandler beforeInsert(static_cast<Data::Dataset *>(QueryTicketItem), &Data::Dataset::beforeInsert, this,
                                             &TDMTicketsRetail::QueryTicketItemBeforeInsert);
    const Data::DetachedHandler afterInsert(static_cast<Data::Dataset *>(QueryTicketItem), &Data::Dataset::afterInsert, this,
                                            &TDMTicketsRetail::QueryTicketItemAfterInsert);
    openAsTyped(*QueryTicketItem, typed);
}

// The row open again as its post took it: a new one appended (its caller keeps the insert
// handlers away, so that it takes no new row's defaults), a changed one in edit; then each value
// as it was typed, without the rules its field runs as one types it: the row's other values were
// worked out from those already.
void TDMTicketsRetail::openAsTyped(Data::Dataset &rows, const TTypedLine &typed)
{
    Data::TypedRow{typed.inserting, QStringLiteral("serial_number"), typed.serialNumber, typed.values}.OpenAgain(rows);
}

void TDMTicketsRetail::QueryTicketItemAfterRefresh(Data::Dataset *)
{
    ItemRefreshPending = false;
}

// A sale never stays without a line: the last one deleted is followed by a new, stored one.
void TDMTicketsRetail::QueryTicketItemAfterDelete(Data::Dataset *dataset)
{
    storeLinesBeside(true);
    if (QueryTicketInbound->isActive() && !QueryTicketInbound->isEmpty() && dataset->isEmpty()) {
        dataset->append();
        dataset->post();
    }
}
