// The two-pass side of the agricultural weighing screen: a truck's or trailer's tare stored from
// the scale or as typed, the load put on the weighed-in list with its in-weight, containers and
// snapshot, a weighed-in load brought back into the ticket, and the container grid's exchange
// with its memory table.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QTableView>

#include "Database/Lookups/DMLookupTables.h"
#include "Devices/Scale/DMScale.h"
#include "Devices/Porthelpers.h"
#include "Database/Lookups/ShownWeightUnit.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "MasterData/Modules/DMTruck.h"
#include "Cameras/Screens/FrameDevExpressCamera.h"
#include "Cameras/Screens/VdDevExCameraControl.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Agri/Screens/FrameTicketAgri.h"
#include "Agri/Screens/TicketPadSteps.h"
#include "Tickets/Data/Writing/ContainerStorage.h"
#include "Tickets/Data/DMWeighedIn.h"
#include "Agri/Data/DMTicketsAgriPrint.h"
#include "Tickets/Screen/Shared/ContainerGrid.h"
#include "Tickets/Screen/Dialogs/FormSplitWeigh.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Screen/Shared/TareTarget.h"
#include "Tickets/Screen/Save/TicketSaveSteps.h"
#include "Tickets/Screen/Shared/WeightDisplay.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

bool focused(const QWidget *control)
{
    return control && control->hasFocus();
}

TFormSplitWeigh *splitWindow()
{
    return qobject_cast<TFormSplitWeigh *>(SplitWeighWindow.data());
}

} // namespace

void TFrameTicketAgri::initWeighing()
{
    connectHandler(ActionTareIn, &TFrameTicketAgri::ActionTareInExecute);
    connectHandler(ActionWeighIn, &TFrameTicketAgri::ActionWeighInExecute);
    connect(_DataSourceWeighedIn, &Data::DataSource::dataChange, this,
            [this](Data::DataSource *, Data::Field *field) { _DataSourceWeighedInDataChange(field); });
    // The ticket table the load is weighed in for is the shared list's current row.
    connect(cxLookupComboBoxTicketTable, &QComboBox::currentIndexChanged, this, [this](int row) {
        Data::Dataset *tables = DMLookupTables ? DMLookupTables->FDMemTableTicketNumber : nullptr;
        const QString table = cxLookupComboBoxTicketTable->itemData(row).toString();
        if (tables && tables->isActive() && !table.isEmpty())
            tables->locate(QStringLiteral("table_name"), table, Data::LocateOption::CaseInsensitive);
    });
    FDMemTableContainer->addFieldDef(QStringLiteral("description"), Data::FieldType::String, 60);
    for (const char *name : {"tare", "qty", "total"})
        FDMemTableContainer->addFieldDef(QLatin1String(name), Data::FieldType::Float);
    FDMemTableContainer->updateOptions().checkRequired = false;
}

void TFrameTicketAgri::RestartSplitWindow()
{
    TFormSplitWeigh *window = splitWindow();
    if (!window)
        return;
    window->ActionClear->trigger();
    window->close();
    window->show();
}

int TFrameTicketAgri::WeightFromScale() const
{
    if (const TFormSplitWeigh *window = splitWindow(); window && window->cxListBox1->count() > 0)
        return window->Total();
    return CurrentWeight;
}

void TFrameTicketAgri::ActionTareInExecute()
{
    TDMTruck *trucks = FDMTicketsAgriPrint ? FDMTicketsAgriPrint->DMTruck : nullptr;
    Data::Dataset *list = trucks ? trucks->DataSourceTruck->dataSet() : nullptr;
    if (!list || !list->findField(QStringLiteral("tare")) || !list->findField(QStringLiteral("manual_tare")))
        return;
    const int weight = WeightFromScale();
    TareTarget target;
    int vehicles = 0;
    if (focused(cxDBLookupComboBoxTrailer1) || focused(cxDBTextEditTrailer1Tare)) {
        target = {cxDBTextEditTrailer1Tare, trucks->DataSourceTrailer1, FieldTrailer1, FieldTrailer1Tare, true};
        vehicles = 1;
    } else if (focused(cxDBLookupComboBoxTrailer2) || focused(cxDBTextEditTrailer2Tare)) {
        target = {cxDBTextEditTrailer2Tare, trucks->DataSourceTrailer2, FieldTrailer2, FieldTrailer2Tare, true};
        vehicles = 1;
    } else {
        target = {cxDBTextEditTare, trucks->DataSourceTruck, FieldTruckID, FieldTare, false, true};
    }
    TareRules rules;
    rules.confirmLowTare = false;
    rules.setTareWithoutId = true;
    rules.refuseTypedNonNumber = true;
    if (StoreTargetTare(*trucks, target, weight, false, rules) == TareOutcome::Refused)
        return;
    if (target.edit)
        target.edit->setModified(false);
    // The weighed-in list shows the vehicles' tares from its own lists.
    if (vehicles == 0) {
        refreshWeighedInVehicles(0);
    } else {
        refreshWeighedInVehicles(1);
        refreshWeighedInVehicles(2);
    }
    RestartSplitWindow();
}

void TFrameTicketAgri::ActionWeighInExecute()
{
    if (FDMScale && FDMScale->NoData) {
        ActionManualWeightEnter->trigger();
        if (!FDMScale->ManualWeight)
            return;
    }
    if (!TicketSave::ConfirmTicketUnitListed(PadSteps::TextOf(FieldTicketUnit)) || !TicketSave::ConfirmScaleReading(FDMScale.get()))
        return;
    if (!FDMWeighedIn)
        return;
    ActionWeighIn->setEnabled(false);
    WaitCursor busy;
    Data::Query *list = FDMWeighedIn->QueryWeighedIn;
    // The weighed-in module tells a refusal of the database itself; anything else is told here.
    bool told = false;
    const QMetaObject::Connection listening =
        connect(list, &Data::Dataset::reconcileError, this, [&told] { told = true; });
    const auto stopListening = qScopeGuard([&listening] { QObject::disconnect(listening); });
    QString truck;
    int weightIn = 0;
    try {
        appendWeighedInRow(list);
        truck = list->fieldByName(QStringLiteral("truck_id"))->asString();
        weightIn = PadSteps::IntegerOf(list->fieldByName(QStringLiteral("weight_in")));
        list->post();
        if (list->updatesPending())
            throw VdError(list->applyErrors().isEmpty() ? QStringLiteral("The database did not take the row.") : list->applyErrors().first());
    } catch (const std::exception &error) {
        // Nothing half-made stays in the list: the load can be weighed in again.
        if (list->state() != Data::DatasetState::Browse)
            list->cancel();
        if (list->updatesPending())
            list->cancelUpdates();
        busy.restore();
        ActionWeighIn->setEnabled(true);
        // Cancelled at the save's progress window: nothing to tell.
        if (!told && !dynamic_cast<const Data::AbortError *>(&error))
            Ui::MessageDlg(QStringLiteral("The truck was not weighed in.\n\n") + QString::fromUtf8(error.what()), Ui::MsgDlgType::Error, Ui::mbOK);
        return;
    }
    // Nothing is printed at weigh-in: the operator is told what waits in the list.
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowAlert(QStringLiteral("Weigh In"),
                                        QStringLiteral("%1 is weighed in at %2 and waits in the weighed-in list.")
                                            .arg(truck.isEmpty() ? QStringLiteral("The load") : truck,
                                                 ShownUnit().TellDifference(weightIn, 0, MeasurementSystem == 1 ? QStringLiteral("lb") : QStringLiteral("kg"))),
                                        TDMAlertWindowHelpers::ImageInformation, false);
    ResetContainerQuantities();
    if (FDMScale && FDMScale->ManualWeight)
        ActionManualWeightClear->trigger();
    RestartSplitWindow();
    ActionPrintWeighedInTicket->setEnabled(false);
    ActionTicketNew->trigger();
}

void TFrameTicketAgri::appendWeighedInRow(Data::Query *list)
{
    // A list the screen opened without is read first, by the screen's own read, with its columns.
    if (!list->isActive()) {
        TFirstListReads reads(TFirstListReads::Held::Quiet);
        if (!openWeighedInList(std::move(reads))) {
            if (reads.MetAHeldTable())
                throw VdError(QString::fromLatin1(Data::DbError::LockedMessage));
            throw Data::AbortError();
        }
    }
    list->append();
    const auto row = [list](const char *name) { return list->fieldByName(QLatin1String(name)); };
    int weight = WeightFromScale();
    const int tares[] = {PadSteps::IntegerOf(FieldTare), PadSteps::IntegerOf(FieldTrailer1Tare), PadSteps::IntegerOf(FieldTrailer2Tare)};
    row("tare")->setAsInteger(tares[0]);
    row("trailer_1_tare")->setAsInteger(tares[1]);
    row("trailer_2_tare")->setAsInteger(tares[2]);
    // An empty scale: the truck is weighed in at its stored tares.
    if (weight <= FWeighOutSettings->ZeroRange)
        weight = tares[0] + tares[1] + tares[2];
    Data::Dataset *pad = FDMTicketsAgriPrint->QueryTicketScratchPad;
    const auto copy = [&](const char *name) {
        if (const Data::Field *from = pad->findField(QLatin1String(name)))
            row(name)->setAsString(from->asString());
    };
    for (const char *name : {"truck_id", "trailer_1", "trailer_2", "customer_id", "contract_id", "purchase_order"})
        copy(name);
    const Data::Field *company = pad->findField(QStringLiteral("company_id"));
    row("company_id")->setAsString(company && !company->asString().isEmpty() ? company->asString() : FWeighOutSettings->DefaultCompanyID);
    for (const char *name : {"item", "material_code", "source"})
        copy(name);
    row("weight_in")->setAsString(QString::number(weight));
    row("is_manual")->setAsInteger(ManualWeight ? 1 : 0);
    row("ticket_table")->setAsString(DMLookupTables ? DMLookupTables->GetTicketTableName() : QString());
    for (const char *name : {"zone", "placed_at", "station", "note", "weighed_by"})
        copy(name);
    // The grade entered at weigh-in stays with the load until it weighs out.
    for (const char *name : {"moisture", "shrinkage", "drying_cost", "test_weight", "fines"})
        if (const Data::Field *from = pad->findField(QLatin1String(name)); from && list->findField(QLatin1String(name)))
            row(name)->setValue(from->value());
    if (!cxGridContainer->Lines().isEmpty()) {
        CopyContainersToTable();
        SaveContainersToField(list, QStringLiteral("container_data"));
    }
    if (auto *cameras = qobject_cast<TFrameDevExpressCamera *>(CameraFrame.data())) {
        for (int index = 0; index < cameras->GetCameraCount(); ++index) {
            TVdDevExCameraControl *camera = cameras->GetCameraControl(index);
            if (camera && camera->GetActive()) {
                camera->CaptureToField(list, QStringLiteral("attachment_data"));
                break;
            }
        }
    }
}

void TFrameTicketAgri::_DataSourceWeighedInDataChange(Data::Field *field)
{
    Data::Dataset *list = _DataSourceWeighedIn->dataSet();
    if (field || FillingInspector || !list || !list->isActive() || list->state() != Data::DatasetState::Browse || list->controlsDisabled()
        || !ActionPrintWeighedInTicket->isEnabled())
        return;
    FillingInspector = true;
    const auto release = qScopeGuard([this] { FillingInspector = false; });
    Data::Dataset *pad = FDMTicketsAgriPrint->QueryTicketScratchPad;
    const auto fill = [&](const char *name, bool always) {
        Data::Field *target = pad->findField(QLatin1String(name));
        const Data::Field *from = list->findField(QLatin1String(name));
        if (!target || !from || (!always && target->asString() == from->asString()))
            return;
        PadSteps::EditRow(pad);
        // Each write runs the ticket's own reactions before the next.
        target->setAsString(from->asString());
    };
    // A value of the load as it is, where the ticket has another.
    const auto take = [&](const char *name) {
        Data::Field *target = pad->findField(QLatin1String(name));
        const Data::Field *from = list->findField(QLatin1String(name));
        if (!target || !from || Data::SameValue(target->value(), from->value()))
            return;
        PadSteps::EditRow(pad);
        target->setValue(from->value());
    };
    fill("truck_id", true);
    for (const char *name : {"trailer_1", "trailer_2", "customer_id", "contract_id", "company_id", "item", "material_code", "purchase_order",
                             "source", "zone", "placed_at", "station", "note"})
        fill(name, false);
    // The weigh-out starts from the grade the load came in with; the moisture first, whose
    // grade the grain's table gives, then what was entered beside it. A load that came in
    // ungraded leaves what the operator has entered since.
    const Data::Field *gradedIn = list->findField(QStringLiteral("moisture"));
    if (gradedIn && !gradedIn->isNull()) {
        try {
            for (const char *name : {"moisture", "shrinkage", "drying_cost", "test_weight", "fines"})
                take(name);
        } catch (const VdError &) {
            // A grade the grain's table no longer lists is not brought back: the load is graded again.
        }
    }

    const QString ticketTable = list->fieldByName(QStringLiteral("ticket_table"))->asString();
    if (TicketNumberList && TicketNumberList->isActive() && RegisterTableName && RegisterTableName->asString() != ticketTable)
        TicketNumberList->locate(QStringLiteral("table_name"), ticketTable, Data::LocateOption::CaseInsensitive);
    const QString registered = RegisterTableName ? RegisterTableName->asString() : QString();
    const int row = cxLookupComboBoxTicketTable->findData(registered);
    if (row >= 0)
        cxLookupComboBoxTicketTable->setCurrentIndex(row);
    else
        cxLookupComboBoxTicketTable->setEditText(registered);

    ClearContainerGrid();
    const QByteArray containers = list->fieldByName(QStringLiteral("container_data"))->asBytes();
    if (!containers.isEmpty()) {
        ContainerStorage::Load(*FDMemTableContainer, containers);
        LoadContainerGrid(FDMemTableContainer);
    }
    // The tares the load came in with, which the Tare total shows: the truck and its trailers
    // as they were weighed in, not what their lists hold now. A load with containers has them
    // for its first trailer's tare, as the grid filled above gives it.
    for (const char *name : {"tare", "trailer_1_tare", "trailer_2_tare"})
        if (containers.isEmpty() || qstrcmp(name, "trailer_1_tare") != 0)
            take(name);
    TotalTare = PadSteps::IntegerOf(list->findField(QStringLiteral("tare"))) + PadSteps::IntegerOf(list->findField(QStringLiteral("trailer_1_tare")))
                + PadSteps::IntegerOf(list->findField(QStringLiteral("trailer_2_tare")));
    ShowTotalTare(list);
    // The weigh-out's net at once, not at the scale's next reading.
    SetCurrentWeight(CurrentWeight);
    rememberTicketAsItCame();
}

void TFrameTicketAgri::CopyContainersToTable()
{
    if (!FDMemTableContainer->isActive())
        FDMemTableContainer->open();
    if (!FDMemTableContainer->isEmpty())
        FDMemTableContainer->emptyDataSet();
    // A quantity still in its editor counts.
    QTableView *view = cxGridContainer->cxGridContainerTableView1;
    if (QWidget *editor = QApplication::focusWidget(); editor && view->viewport()->isAncestorOf(editor))
        QMetaObject::invokeMethod(view, "commitData", Q_ARG(QWidget *, editor));
    for (const TContainerGrid::Line &line : cxGridContainer->Lines()) {
        FDMemTableContainer->append();
        FDMemTableContainer->fieldByName(QStringLiteral("description"))->setAsString(line.description);
        FDMemTableContainer->fieldByName(QStringLiteral("tare"))->setAsFloat(line.tare);
        FDMemTableContainer->fieldByName(QStringLiteral("qty"))->setAsFloat(line.quantity);
        FDMemTableContainer->fieldByName(QStringLiteral("total"))->setAsFloat(line.total());
        FDMemTableContainer->post();
    }
}

void TFrameTicketAgri::SaveContainersToField(Data::Dataset *dataset, const QString &blobFieldName)
{
    if (!FDMemTableContainer->isActive() || FDMemTableContainer->isEmpty())
        return;
    Data::Field *blob = dataset->fieldByName(blobFieldName);
    const bool readOnly = blob->readOnly();
    blob->setReadOnly(false);
    const auto restore = qScopeGuard([blob, readOnly] { blob->setReadOnly(readOnly); });
    blob->setValue(ContainerStorage::ToXml(*FDMemTableContainer));
}

void TFrameTicketAgri::ResetContainerQuantities()
{
    for (int line = 0; line < cxGridContainer->Lines().size(); ++line)
        cxGridContainer->SetQuantity(line, 0);
}

void TFrameTicketAgri::ClearContainerGrid()
{
    cxGridContainer->Clear();
}

void TFrameTicketAgri::LoadContainerGrid(Data::Dataset *dataset)
{
    ClearContainerGrid();
    const Data::Field *description = dataset->fieldByName(QStringLiteral("description"));
    const Data::Field *tare = dataset->fieldByName(QStringLiteral("tare"));
    const Data::Field *qty = dataset->fieldByName(QStringLiteral("qty"));
    for (dataset->first(); !dataset->eof(); dataset->next())
        cxGridContainer->AddLine(description->asString(), tare->asFloat(), qty->asFloat());
    cxGridContainer->cxGridContainerTableView1->resizeColumnsToContents();
}
