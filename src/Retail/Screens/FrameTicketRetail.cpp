// The retail screen's making and end: the data module and the data sources made, the actions,
// controls and layout made and bound, the sale list opened and the device windows shown; at the
// end the sale saved, the grids' layouts stored and all of it let go. Also the screen's place as
// the ticket tile's screen of a retail yard.
#include "Retail/Screens/CounterOnALowPage.h"
#include "Retail/Screens/FrameTicketRetail.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>

#include "Devices/Scale/DMScale.h"
#include "Devices/Screens/FormTrafficSignal.h"
#include "Devices/Screens/ScaleNote.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Helper/Ui/LayoutControlHelpers.h"
#include "MasterData/Modules/DMCarrier.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/DMPaymentInfo.h"
#include "MasterData/Modules/DMTruck.h"
#include "Cameras/Screens/FormIPCamera.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Core/TypedValueHandOver.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/DataControls/FieldLink.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Shell/TileScreens.h"
#include "Retail/Data/DMTicketsRetail.h"
#include "Retail/Screens/FrameTicketRetailPrivate.h"
#include "Tickets/Screen/Dialogs/FormSplitWeigh.h"
#include "Platform/Ui/Core/Application.h"
#include "Tickets/Settings/WeighOutSettings.h"

using namespace TicketRetailScreen;

TFrameTicketRetail::TFrameTicketRetail(QWidget *owner) : TFrameLayout(owner, QStringLiteral("FrameTicketRetail"))
{
    resize(1300, 740);
    FWeighOutSettings = std::make_unique<TWeighOutSettings>();
    try {
        FDMPaymentInfo = new TDMPaymentInfo(nullptr);
        FDMTicketsRetail = Ui::Create<TDMTicketsRetail>(nullptr);
        DataSourceTicketInbound = named(new Data::DataSource(FDMTicketsRetail->QueryTicketInbound, this), "DataSourceTicketInbound");
        DataSourceTicketItem = named(new Data::DataSource(FDMTicketsRetail->QueryTicketItem, this), "DataSourceTicketItem");
        _DataSourceContract = named(new Data::DataSource(nullptr, this), "_DataSourceContract");
        _DataSourceCustomer = named(new Data::DataSource(nullptr, this), "_DataSourceCustomer");
        createActions();
        createControls();
        createLayout();
        initTareImages();
        connect(DataSourceTicketItem, &Data::DataSource::stateChange, this, &TFrameTicketRetail::DataSourceTicketItemStateChange);
        connect(DataSourceTicketInbound, &Data::DataSource::stateChange, this, &TFrameTicketRetail::DataSourceTicketInboundStateChange);
        connect(DataSourceTicketInbound, &Data::DataSource::dataChange, this, &TFrameTicketRetail::DataSourceTicketInboundDataChange);
        connect(_DataSourceCustomer, &Data::DataSource::dataChange, this, &TFrameTicketRetail::showCustomerName);

        Ui::LayoutControl::setControlEnabled(cxDateEdit1, false);
        // The open sales of the module's ticket table, the first one current. A table another
        // computer holds is told once; the screen opens without the sales.
        Data::Query *inbound = FDMTicketsRetail->QueryTicketInbound;
        readList([inbound] {
            inbound->macroByName(QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE parent_serial_number = :parent_serial_number"));
            inbound->paramByName(QStringLiteral("parent_serial_number")).setValue(-1);
        });
        FSalesReadAsTheScreenOpened = true;
        bindHeaderControls();
        bindItemControls();
        {
            const int index = cxLookupComboBoxTicketTable->findData(FDMTicketsRetail->TableName, Qt::UserRole, Qt::MatchFixedString);
            const QSignalBlocker quiet(cxLookupComboBoxTicketTable);
            cxLookupComboBoxTicketTable->setCurrentIndex(index);
            if (index < 0)
                cxLookupComboBoxTicketTable->setEditText(FDMTicketsRetail->TableName);
        }
        CreateTicketItemGrid();
        CreateTicketGrid();
        ActionUpdateUITicketItemTotals->trigger();
        if (Data::Dataset *tables = datasetOf(FDMTicketsRetail->DataSourceTicketNumber))
            if (Data::Field *tableName = tables->findField(QStringLiteral("table_name")))
                tableName->setReadOnly(true);
        applyLookupEditors();
        applyTrailerSettings();
        openDeviceWindows();
        applyWeighedBy();
        HideLayoutGroupBorders(dxLayoutControlFrameLayout);
        // A click on the screen's buttons (which take no focus) or between its boxes leaves the
        // focus in the box typed into: the button's command stores the sale once, where the box
        // left on the press would store it before the command sends it again.
        dxLayoutControlFrameLayout->setFocusPolicy(Qt::NoFocus);
        FDMTicketsRetail->ItemTotalsAction = ActionUpdateUITicketItemTotals;
        FDMTicketsRetail->CaptureScaleWeightAction = ActionCaptureScaleWeight;
        FDMTicketsRetail->AfterRefreshInboundAction = ActionAfterRefreshInbound;
        if (dxLayoutGroupCustomer->isTabbed())
            dxLayoutGroupCustomer->setItemIndex(0);
        applyShipToCaptions();
        fillPrinters();
        cxDateEdit1->setDate(QDate::currentDate());
        installInspectorLookups();
    } catch (...) {
        // The tile gets no screen; what was made goes again.
        qDeleteAll(FFieldLinks);
        FFieldLinks.clear();
        delete FTicketGrid;
        FTicketGrid = nullptr;
        delete FTicketItemGrid;
        FTicketItemGrid = nullptr;
        delete FDMTicketsRetail;
        FDMTicketsRetail = nullptr;
        delete FDMPaymentInfo;
        FDMPaymentInfo = nullptr;
        throw;
    }
}

TFrameTicketRetail::~TFrameTicketRetail()
{
    // The focus leaves the controls while the window closes: the screen no longer follows it.
    for (const QMetaObject::Connection &watch : std::as_const(FFocusWatches))
        disconnect(watch);
    BeforeDestruction();
    if (FDMTicketsRetail) {
        // Nothing may leave a destructor. A sale whose lines' pricing is still held (another
        // computer on its lines) is told so and goes as stored: its lines keep the order they
        // were priced for, and its next Save prices them.
        try {
            saveTicket();
        } catch (const std::exception &error) {
            if (!Ui::IsTerminating())
                Ui::ShowException(error);
        }
    }
    delete FTicketGrid;
    FTicketGrid = nullptr;
    delete FTicketItemGrid;
    FTicketItemGrid = nullptr;
    qDeleteAll(FFieldLinks);
    FFieldLinks.clear();
    for (Data::DataSource *source : {DataSourceTicketInbound, DataSourceTicketItem, _DataSourceContract, _DataSourceCustomer})
        source->setDataSet(nullptr);
    delete FDMTicketsRetail;
    FDMTicketsRetail = nullptr;
    if (FDMScale) {
        FDMScale->SetGaugeScale(nullptr);
        delete FDMScale;
        FDMScale = nullptr;
    }
    delete SplitWeighForm.data();
    delete TrafficSignalWindow.data();
    delete CameraWindow.data();
    delete FDMPaymentInfo;
    FDMPaymentInfo = nullptr;
    // Writes every weigh-out key back.
    if (FWeighOutSettings)
        FWeighOutSettings->Save();
    FWeighOutSettings.reset();
}

void TFrameTicketRetail::AfterConstruction()
{
    TFrameLayout::AfterConstruction();
    Sys::InstallMessageMap(this, [this](Sys::WindowMessage &message) { MessageHandler(message); });
    auto lookupItem = [this](const char *suffix) { return FDMTicketsRetail->LookupItem(QLatin1String(suffix)); };
    Data::Dataset *carriers = FDMTicketsRetail->DMCarrier ? datasetOf(FDMTicketsRetail->DMCarrier->DataSourceCarrier) : nullptr;
    for (auto [combo, suffix] : {std::pair{cxDBLookupComboBoxCarrierID, "CarrierID"}, {cxDBLookupComboBoxCarrierTrailer1, "CarrierTrailer1"},
                                 {cxDBLookupComboBoxCarrierTrailer2, "CarrierTrailer2"}})
        if (Ui::FieldLink *made = Ui::FieldLink::of(combo)) {
            made->setRepositoryItem(lookupItem(suffix));
            if (carriers)
                made->setLookup(carriers, QStringLiteral("carrier_id"), QStringLiteral("carrier_id"));
        }
    if (Ui::FieldLink *payment = Ui::FieldLink::of(cxDBLookupComboBoxPaymentMethod)) {
        payment->setRepositoryItem(FDMPaymentInfo->cxEditRepositoryPaymentInfoLookupComboBoxPaymentMethod);
        if (Data::Dataset *methods = datasetOf(FDMPaymentInfo->cxEditRepositoryPaymentInfoLookupComboBoxPaymentMethod->listSource))
            payment->setLookup(methods, FDMPaymentInfo->cxEditRepositoryPaymentInfoLookupComboBoxPaymentMethod->keyFieldNames,
                               FDMPaymentInfo->cxEditRepositoryPaymentInfoLookupComboBoxPaymentMethod->keyFieldNames);
    }
    dxLayoutItemOperation1->setCaptionVisible(true);
    // The scale's column as it stays once the scale connects: shown later, the chooser or the
    // note would push the gauge and the sale's lines down under the clerk's pointer.
    ShowScaleChoiceAsSetUp(dxLayoutItemScaleName, cxLabelNoData, dxLayoutItemNoData);
    ActionIncompleteTickets->trigger();
}

void TFrameTicketRetail::BeforeDestruction()
{
    // The layout is kept as designed or customised, not as a low page arranged it.
    if (FLowPage) {
        FLowPage->stop();
        ApplyWidthLayout(width());
    }
    for (Ui::LayoutItem *place : {dxLayoutItemTicketInboundGrid, dxLayoutItemTicketItemGrid})
        if (place && place->control())
            place->replaceControl(nullptr);
    if (FTicketGrid)
        FTicketGrid->SaveLayout();
    if (FTicketItemGrid)
        FTicketItemGrid->SaveLayout();
    TFrameLayout::BeforeDestruction();
}

Data::Dataset *TFrameTicketRetail::headers() const
{
    return FDMTicketsRetail ? FDMTicketsRetail->QueryTicketInbound : nullptr;
}

Data::Dataset *TFrameTicketRetail::lines() const
{
    return FDMTicketsRetail ? FDMTicketsRetail->QueryTicketItem : nullptr;
}

QObject *TFrameTicketRetail::orderModule() const
{
    return FDMTicketsRetail && FDMTicketsRetail->DMTruck ? FDMTicketsRetail->DMTruck->GetDMOrder() : nullptr;
}

void TFrameTicketRetail::LeaveRequested()
{
    FRefusalsAtLeaveRequest = FDMTicketsRetail ? FDMTicketsRetail->RefusalsTold() : 0;
}

bool TFrameTicketRetail::StoreTheSaleBeforeLeaving()
{
    if (!FDMTicketsRetail)
        return true;
    Ui::HandTypedValuesToTheirRows(this);
    // A box left as the request began (the exit question took its focus, or the hand-over did)
    // stored its value: a refusal of that store was told, and the same sale is not sent again to
    // be refused and told twice. Otherwise the sale goes in now, what an earlier refusal left
    // waiting with it. A refusal is told as the store meets it (or raises, and the caller tells
    // it); either way the sale still waits as typed, and the screen stays with it.
    if (FDMTicketsRetail->RefusalsTold() == FRefusalsAtLeaveRequest)
        saveTicket();
    return !FDMTicketsRetail->SaleWaitsToBeStored();
}

void RegisterRetailTicketScreen()
{
    TTileScreen screen;
    screen.create = [](TTileScreenContext &context) -> QWidget * { return Ui::Create<TFrameTicketRetail>(context.mainWindow); };
    screen.listsTheTicketTables = true;
    screen.afterShow = [](QWidget *page, TTileScreenContext &) {
        if (auto *retail = qobject_cast<TFrameTicketRetail *>(page))
            retail->TimerOpenScale->start();
    };
    screen.leaveRequested = [](QWidget *page, TTileScreenContext &) {
        if (auto *retail = qobject_cast<TFrameTicketRetail *>(page))
            retail->LeaveRequested();
    };
    screen.beforeLeave = [](QWidget *page, TTileScreenContext &) {
        auto *retail = qobject_cast<TFrameTicketRetail *>(page);
        return !retail || retail->StoreTheSaleBeforeLeaving();
    };
    TileScreens::Register(QStringLiteral("TFrameTicketRetail"), std::move(screen));
}
