// The agricultural ticket in progress: the scratch pad with its lookup lists and defaults, the
// lookup editors' match flags, the tare editors and the moisture grading.
#include <QWidget>
#include <QtMath>

#include "Database/FirstListReads.h"
#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Settings/Store/AppSettings.h"
#include "Agri/Data/DMTicketsAgriPrint.h"
#include "Agri/Data/MoistureGrade.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/ModuleParts/LookupEditorBinding.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace Binding = LookupEditorBinding;

namespace {

void filterList(Data::Dataset *list, const char *filter)
{
    if (!list)
        return;
    list->setFilter(QString::fromLatin1(filter));
    list->setFiltered(true);
}

Data::Dataset *datasetOf(const QPointer<Data::DataSource> &source)
{
    return source ? source->dataSet() : nullptr;
}

// A whole number typed into a tare editor, else null.
QVariant wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? QVariant(value) : QVariant();
}

} // namespace

void TDMTicketsAgriPrint::QueryTicketScratchPadBeforeOpen(Data::Dataset *)
{
    try {
        filterList(DMTruck->QueryTruck, "vehicle_type IS NULL OR vehicle_type <> 'TRAILER'");
        cxEditRepositoryTicketLookupComboBoxTruckID->listSource = DMTruck->DataSourceTruck;
        cxEditRepositoryTicketLookupComboBoxTrailer1->listSource = DMTruck->DataSourceTrailer1;
        cxEditRepositoryTicketLookupComboBoxTrailer2->listSource = DMTruck->DataSourceTrailer2;
    } catch (const std::exception &) {
        // The truck lookups work without their lists.
    }
    if (!DMOrder)
        return;
    try {
        filterList(DMOrder->QueryContact, "email_ticket > 0");
        filterList(DMOrder->QueryCustomerContact, "email_ticket > 0");
        if (DMOrder->OpenQueries)
            DMOrder->OpenQueries();
        cxEditRepositoryTicketLookupComboBoxCustomerID->listSource = DMOrder->DataSourceCustomer;
        cxEditRepositoryTicketLookupComboBoxContractID->listSource = DMOrder->DataSourceOrder;
        cxEditRepositoryTicketLookupComboBoxItemID->listSource = DMOrder->DataSourceItems;
        cxEditRepositoryTicketLookupComboBoxMaterialCode->listSource = DMOrder->DataSourceMaterial;
        erTicketLookupComboBoxMoisture->listSource = DMOrder->DataSourceMaterialDrying;
        const TWeighOutSettings options;
        cxEditRepositoryTicketLookupComboBoxZoneID->listSource =
            options.RestrictToOrderZones ? DMOrder->DataSourceHaulRateDistinct : DMOrder->DataSourceZoneDistinct;
        cxEditRepositoryTicketLookupComboBoxPlacedAt->listSource = DMOrder->DataSourcePlacedAt;
        cxEditRepositoryTicketLookupComboBoxStation->listSource = DMOrder->DataSourceStation;
    } catch (const std::exception &) {
        // The order lookups stay without their lists.
    }
}

void TDMTicketsAgriPrint::QueryTicketScratchPadAfterOpen(Data::Dataset *dataset)
{
    dataset->fieldByName(QStringLiteral("item_qty"))->setDisplayFormat(QStringLiteral("#,##0.00;(-#,##0.00)"));
    MoistureGrade::GuardFields(dataset, [this] { return ScratchPadDryingTable(); });
    // The names are those of the chosen ticket table; before the screen chose one there is none.
    const Data::Macro *table = QueryTicket->findMacro(QStringLiteral("table_name"));
    Data::Macro *weighedByTable = QueryWeighedBy->findMacro(QStringLiteral("table_name"));
    if (!weighedByTable || !table || table->value().isEmpty())
        return;
    weighedByTable->setAsIdentifier(CurrentTicketTable());
    TFirstListReads().Open(*QueryWeighedBy, QStringLiteral("Reading who weighed the tickets..."));
}

void TDMTicketsAgriPrint::QueryTicketScratchPadAfterClose(Data::Dataset *)
{
    QueryWeighedBy->close();
}

void TDMTicketsAgriPrint::QueryTicketScratchPadAfterInsert(Data::Dataset *dataset)
{
    const TAppSettings settings;
    dataset->fieldByName(QStringLiteral("ticket_unit"))->setAsString(settings.GetDefaultWeightUnit());
    // A new load is the site's default company's until its customer or order names another, as
    // on the standard screen: the company box names it from the start.
    dataset->fieldByName(QStringLiteral("company_id"))->setAsString(TWeighOutSettings().DefaultCompanyID);
    dataset->fieldByName(QStringLiteral("driver_on_scale"))->setAsInteger(1);
    // Every ticket names who weighed it, as the other weighing screens' tickets do: the name
    // the operator list stands on, else the one who signed in. Left empty, the first ticket of
    // a table would list nobody, and so would every ticket after it.
    Data::Field *weighedBy = dataset->fieldByName(QStringLiteral("weighed_by"));
    if (QueryWeighedBy->isActive() && !QueryWeighedBy->isEmpty())
        weighedBy->setValue(QueryWeighedBy->fieldByName(QStringLiteral("weighed_by"))->value());
    else
        weighedBy->setAsString(GetWeigherName(DMDatabase ? DMDatabase->GetConnection() : QueryTicketScratchPad->connection()));
}

// ---- the lookup editors ----

namespace {

// Whether the editor's text is a key of its list; the value goes to the field at once while
// the editor has the focus. Nothing changes (and false) unless its row is being edited.
bool lookupChange(QWidget *sender, bool &flag, bool listMustBeOpen = false)
{
    if (!sender || !Binding::ItemOf(sender) || !Binding::Editing(sender))
        return false;
    try {
        Ui::EditRepositoryItem *item = Binding::ItemOf(sender);
        Data::Dataset *list = item->listSource ? item->listSource->dataSet() : nullptr;
        if (listMustBeOpen && (!list || !list->isActive())) {
            flag = false;
            return true;
        }
        flag = TDMTicketsPrint::LookupTextMatches(sender);
        if (flag && Binding::HasFocus(sender))
            if (Data::Field *field = Binding::FieldOf(sender))
                field->setAsString(Binding::Text(sender));
    } catch (const std::exception &) {
        // The flag and the field keep what they had.
    }
    return true;
}

} // namespace

void TDMTicketsAgriPrint::cxEditRepositoryTicketLookupComboBoxTruckIDPropertiesChange(QWidget *sender) { lookupChange(sender, TruckFound); }
void TDMTicketsAgriPrint::cxEditRepositoryPrintLookupComboBoxTrailer1PropertiesChange(QWidget *sender) { lookupChange(sender, Trailer1Found, true); }
void TDMTicketsAgriPrint::cxEditRepositoryTicketLookupComboBoxTrailer2PropertiesChange(QWidget *sender) { lookupChange(sender, Trailer2Found, true); }
void TDMTicketsAgriPrint::cxEditRepositoryTicketLookupComboBoxCustomerIDPropertiesChange(QWidget *sender) { lookupChange(sender, CustomerFound); }
// The screen locates a typed order itself; the flag is kept as the others are.
void TDMTicketsAgriPrint::cxEditRepositoryTicketPrintLookupComboBoxContractIDPropertiesChange(QWidget *sender) { lookupChange(sender, ContractFound); }
void TDMTicketsAgriPrint::cxEditRepositoryTicketLookupComboBoxItemIDPropertiesChange(QWidget *sender) { lookupChange(sender, ItemFound); }
void TDMTicketsAgriPrint::cxEditRepositoryTicketLookupComboBoxMaterialCodePropertiesChange(QWidget *sender) { lookupChange(sender, MaterialFound); }

// ---- the tare editors ----

void TDMTicketsAgriPrint::tareChange(QWidget *sender)
{
    if (!sender || !Binding::Editing(sender) || !Binding::HasFocus(sender))
        return;
    Data::Field *field = Binding::FieldOf(sender);
    if (!field)
        return;
    try {
        field->setValue(wholeNumber(Binding::Text(sender)));
    } catch (const std::exception &) {
        field->clear();
    }
}

void TDMTicketsAgriPrint::cxEditRepositoryTicketTextEditTarePropertiesChange(QWidget *sender) { tareChange(sender); }
void TDMTicketsAgriPrint::cxEditRepositoryTicketTextEditTareTrailer1PropertiesChange(QWidget *sender) { tareChange(sender); }
void TDMTicketsAgriPrint::cxEditRepositoryTicketTextEditTareTrailer2PropertiesChange(QWidget *sender) { tareChange(sender); }

// ---- moisture grading ----

Data::Dataset *TDMTicketsAgriPrint::ScratchPadDryingTable() const
{
    return datasetOf(erTicketLookupComboBoxMoisture->listSource);
}

// The moisture goes to the ticket when the operator leaves the box or chooses a grade from its
// list, where the written value meets the table's refusal. Text on its way to a moisture is not
// written: "18.2" passes "18", and "16.51" passes "16.5", steps nobody meant, which a refusal
// of the whole number would then leave on the ticket. A grade shown for the moisture the ticket
// holds follows the grain's table.
void TDMTicketsAgriPrint::erTicketLookupComboBoxMoisturePropertiesChange(QWidget *sender)
{
    if (!sender || !Binding::Editing(sender) || Binding::HasFocus(sender))
        return;
    Data::Dataset *record = Binding::RecordOf(sender);
    if (!record)
        return;
    try {
        MoistureGrade::Apply(record, ScratchPadDryingTable());
    } catch (const std::exception &) {
        // The ticket keeps the moisture and grade it had.
    }
}
