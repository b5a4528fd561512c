#include "Retail/Screens/FrameTicketRetail.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <tuple>

#include "Database/Lookups/DMLookupTables.h"
#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleMessages.h"
#include "Devices/Screens/FormTrafficSignal.h"
#include "Grids/Screens/FrameLayoutDBVGrid.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Helper/Ui/LayoutControlHelpers.h"
#include "Helper/Services/DMSystem.h"
#include "MasterData/Editors/Base/DBCheckComboBox.h"
#include "MasterData/Modules/DMCarrier.h"
#include "MasterData/Modules/DMCustomer.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/DMPaymentInfo.h"
#include "MasterData/Modules/DMTruck.h"
#include "MasterData/Modules/DMZone.h"
#include "Cameras/Screens/FormIPCamera.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Report/Engine/ReportPrinters.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/DataControls/FieldLink.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/ToggleSwitch.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Shell/TileScreens.h"
#include "Retail/Data/DMTicketsRetail.h"
#include "Tickets/Screen/Dialogs/FormSplitWeigh.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

// One per program, as the screen assumes one retail screen at a time.
QPointer<TFormTrafficSignal> TrafficSignalWindow;
QPointer<TFormIPCamera> CameraWindow;
QPointer<TFormSplitWeigh> SplitWeighForm;

template <typename T>
T *named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

QComboBox *lookupCombo(const char *name, QWidget *parent)
{
    auto *combo = named(new QComboBox(parent), name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(90);
    // The groups share the screen's width; a long entry does not push the scale off it.
    combo->setMaximumWidth(180);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    return combo;
}

QLineEdit *textEdit(const char *name, QWidget *parent)
{
    auto *edit = named(new QLineEdit(parent), name);
    edit->setMinimumWidth(70);
    edit->setMaximumWidth(200);
    return edit;
}

QLabel *moneyLabel(const char *name, QWidget *parent)
{
    auto *label = named(new QLabel(QStringLiteral("$0.00"), parent), name);
    QFont font(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(70);
    return label;
}

QPushButton *actionButton(const char *name, QAction *action, QWidget *parent)
{
    auto *button = named(new QPushButton(parent), name);
    button->setText(action->text().remove(QLatin1Char('&')));
    button->setToolTip(action->toolTip());
    button->setEnabled(action->isEnabled());
    button->setCheckable(action->isCheckable());
    button->setChecked(action->isChecked());
    QObject::connect(button, &QPushButton::clicked, action, [action] {
        if (action->isEnabled())
            action->trigger();
    });
    QObject::connect(action, &QAction::changed, button, [button, action] {
        button->setEnabled(action->isEnabled());
        button->setChecked(action->isChecked());
    });
    return button;
}

Ui::LayoutGroup *plainGroup(Ui::LayoutGroup *parent, const char *name, const QString &caption,
                            Ui::LayoutGroup::Direction direction = Ui::LayoutGroup::Direction::Vertical)
{
    Ui::LayoutGroup *group = parent->addGroup(QLatin1String(name), caption);
    group->setDirection(direction);
    return group;
}

// A row of items side by side. Like every "New Group" it draws no border: the frames of rows
// within groups within the top row cost the screen its fit on a 1366 x 768 monitor.
Ui::LayoutGroup *row(Ui::LayoutGroup *parent, const char *name)
{
    Ui::LayoutGroup *group = plainGroup(parent, name, QStringLiteral("New Group"), Ui::LayoutGroup::Direction::Horizontal);
    group->setCaptionVisible(false);
    group->setShowBorder(false);
    return group;
}

Data::Dataset *datasetOf(Data::DataSource *source)
{
    return source ? source->dataSet() : nullptr;
}

// The camera window's snapshots, on the program's road.
class CameraWindowSnapshots : public TRetailSnapshotSource {
public:
    void CaptureImages(int operation, int numerator, int denominator) override
    {
        if (CameraWindow)
            CameraWindow->CaptureImages(operation, numerator, denominator);
    }
    QList<QByteArray> Images() const override { return CameraWindow ? CameraWindow->Images : QList<QByteArray>(); }
};

} // namespace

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

        cxDateEdit1->setEnabled(false);
        // The open sales of the module's ticket table, the first one current.
        Data::Query *inbound = FDMTicketsRetail->QueryTicketInbound;
        inbound->macroByName(QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE parent_serial_number = :parent_serial_number"));
        inbound->paramByName(QStringLiteral("parent_serial_number")).setValue(-1);
        if (inbound->macroByName(QStringLiteral("table_name")).isEmpty())
            inbound->macroByName(QStringLiteral("table_name")).setAsIdentifier(FDMTicketsRetail->TableName);
        inbound->open();
        if (!FDMTicketsRetail->QueryTicketItem->isActive())
            FDMTicketsRetail->QueryTicketItem->open();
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
    if (FDMTicketsRetail)
        ActionSaveTicket->trigger();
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
    ActionIncompleteTickets->trigger();
}

void TFrameTicketRetail::BeforeDestruction()
{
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

void TFrameTicketRetail::createActions()
{
    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    const auto add = [this](const char *name, const char *caption, const char *hint = "", const char *shortcut = "") {
        QAction *action = ActionList1->add(QLatin1String(name), QLatin1String(caption), QLatin1String(hint));
        if (*shortcut)
            action->setShortcut(QKeySequence(QLatin1String(shortcut)));
        addAction(action);
        return action;
    };
    ActionSaveAndPrintTicket = add("ActionSaveAndPrintTicket", "&Print", "Save and Print", "Ctrl+P");
    ActionNewTicket = add("ActionNewTicket", "&New", "New", "Ctrl+N");
    ActionSaveTicket = add("ActionSaveTicket", "&Save", "Save", "Ctrl+S");
    ActionDeleteTicket = add("ActionDeleteTicket", "", "Delete");
    for (QAction *action : {ActionSaveAndPrintTicket, ActionNewTicket, ActionSaveTicket, ActionDeleteTicket})
        action->setEnabled(false);
    ActionTareIn = add("ActionTareIn", "Update Truck or Trailer Tare", "Update the current Truck's tare weight");
    ActionSplitWeighAdd = add("ActionSplitWeighAdd", "Capture Weight");
    ActionUpdateCustomer = add("ActionUpdateCustomer", "");
    ActionUpdateTruck = add("ActionUpdateTruck", "");
    ActionUpdateContract = add("ActionUpdateContract", "");
    ActionReadGross = add("ActionReadGross", "Update Ticket Gross", "Update Ticket Gross Weight", "Ctrl+G");
    ActionReadTare = add("ActionReadTare", "Update Ticket Tare", "Update Ticket Tare Weight", "Ctrl+T");
    ActionReadItemGross = add("ActionReadItemGross", "Update Ticket Item Gross", "Update Ticket Item Gross Weight", "Ctrl+Alt+G");
    ActionReadItemTare = add("ActionReadItemTare", "Update Ticket Item Tare", "Update Ticket Item Tare Weight", "Ctrl+Alt+T");
    ActionUpdateUITicketItemTotals = add("ActionUpdateUITicketItemTotals", "");
    ActionCaptureScaleWeight = add("ActionCaptureScaleWeight", "Capture Scale Weight");
    ActionIncompleteTickets = add("ActionIncompleteTickets", "Incomplete Tickets");
    ActionCompleteTickets = add("ActionCompleteTickets", "Complete Tickets");
    auto *lists = new QActionGroup(this);
    for (QAction *mode : {ActionIncompleteTickets, ActionCompleteTickets}) {
        mode->setCheckable(true);
        lists->addAction(mode);
    }
    ActionIncompleteTickets->setChecked(true);
    ActionSelectDate = add("ActionSelectDate", "Select date...", "Select date");
    ActionAfterRefreshInbound = add("ActionAfterRefreshInbound", "");
    ActionVGrid = add("ActionVGrid", "Inspector");
    ActionVGridCustomer = add("ActionVGridCustomer", "");
    ActionVGridContract = add("ActionVGridContract", "");
    ActionVGridMaterial = add("ActionVGridMaterial", "");
    ActionVGridTruck = add("ActionVGridTruck", "");
    ActionVGridTrailer1 = add("ActionVGridTrailer1", "");
    ActionVGridTrailer2 = add("ActionVGridTrailer2", "");
    ActionTicketItemCaptureImage = add("ActionTicketItemCaptureImage", "Capture Item Image");
    ActionTicketItemCaptureImage->setEnabled(false);
    ActionTicketItemViewImage = add("ActionTicketItemViewImage", "View Image");
    ActionEmail = add("ActionEmail", "Email");
    ActionEmail->setEnabled(false);
    ActionLayoutKeepCentered = add("ActionLayoutKeepCentered", "Keep Centered");
    ActionLayoutKeepCentered->setCheckable(true);
    ActionLayoutKeepCentered->setChecked(true);
    PopupMenuFrameLayout->addAction(ActionLayoutKeepCentered);
    // The screen's reset puts back what it adds to the layout.
    disconnect(ActionLayoutReset, &QAction::triggered, this, &TFrameLayout::ActionLayoutResetExecute);

    connect(ActionSaveAndPrintTicket, &QAction::triggered, this, &TFrameTicketRetail::ActionSaveAndPrintTicketExecute);
    connect(ActionEmail, &QAction::triggered, this, &TFrameTicketRetail::ActionEmailExecute);
    connect(ActionTicketItemCaptureImage, &QAction::triggered, this, &TFrameTicketRetail::ActionTicketItemCaptureImageExecute);
    connect(ActionTicketItemViewImage, &QAction::triggered, this, &TFrameTicketRetail::ActionTicketItemViewImageExecute);
    connect(ActionUpdateCustomer, &QAction::triggered, this, &TFrameTicketRetail::ActionUpdateCustomerExecute);
    connect(ActionUpdateTruck, &QAction::triggered, this, &TFrameTicketRetail::ActionUpdateTruckExecute);
    connect(ActionUpdateContract, &QAction::triggered, this, &TFrameTicketRetail::ActionUpdateContractExecute);
    connect(ActionTareIn, &QAction::triggered, this, &TFrameTicketRetail::ActionTareInExecute);
    connect(ActionLayoutKeepCentered, &QAction::triggered, this, &TFrameTicketRetail::ActionLayoutKeepCenteredExecute);
    connect(ActionLayoutReset, &QAction::triggered, this, &TFrameTicketRetail::ActionLayoutResetExecute);

    connect(ActionNewTicket, &QAction::triggered, this, &TFrameTicketRetail::ActionNewTicketExecute);
    connect(ActionSaveTicket, &QAction::triggered, this, &TFrameTicketRetail::ActionSaveTicketExecute);
    connect(ActionDeleteTicket, &QAction::triggered, this, &TFrameTicketRetail::ActionDeleteTicketExecute);
    connect(ActionSplitWeighAdd, &QAction::triggered, this, &TFrameTicketRetail::ActionSplitWeighAddExecute);
    connect(ActionReadGross, &QAction::triggered, this, &TFrameTicketRetail::ActionReadGrossExecute);
    connect(ActionReadTare, &QAction::triggered, this, &TFrameTicketRetail::ActionReadTareExecute);
    connect(ActionReadItemGross, &QAction::triggered, this, &TFrameTicketRetail::ActionReadItemGrossExecute);
    connect(ActionReadItemTare, &QAction::triggered, this, &TFrameTicketRetail::ActionReadItemTareExecute);
    connect(ActionUpdateUITicketItemTotals, &QAction::triggered, this, &TFrameTicketRetail::ActionUpdateUITicketItemTotalsExecute);
    connect(ActionCaptureScaleWeight, &QAction::triggered, this, &TFrameTicketRetail::ActionCaptureScaleWeightExecute);
    connect(ActionIncompleteTickets, &QAction::triggered, this, &TFrameTicketRetail::ActionIncompleteTicketsExecute);
    connect(ActionCompleteTickets, &QAction::triggered, this, &TFrameTicketRetail::ActionCompleteTicketsExecute);
    connect(ActionSelectDate, &QAction::triggered, this, &TFrameTicketRetail::ActionSelectDateExecute);
    connect(ActionAfterRefreshInbound, &QAction::triggered, this, &TFrameTicketRetail::ActionAfterRefreshInboundExecute);
    connect(ActionVGrid, &QAction::triggered, this, &TFrameTicketRetail::ActionVGridExecute);

    TimerOpenScale = named(new QTimer(this), "TimerOpenScale");
    TimerOpenScale->setInterval(2000);
    TimerOpenScale->setSingleShot(true);
    connect(TimerOpenScale, &QTimer::timeout, this, &TFrameTicketRetail::TimerOpenScaleTimer);
}

void TFrameTicketRetail::createControls()
{
    createHeaderControls();
    createPricingControls();
    cxEditRepositoryMemos = named(new Ui::EditRepository(this), "cxEditRepositoryMemos");
    cxDBMemo1 = cxEditRepositoryMemos->createItem(Ui::EditRepositoryItem::Kind::MemoPopup, QStringLiteral("cxDBMemo1"));
    cxDBMemo2 = cxEditRepositoryMemos->createItem(Ui::EditRepositoryItem::Kind::MemoPopup, QStringLiteral("cxDBMemo2"));
    cxDBMemo3 = cxEditRepositoryMemos->createItem(Ui::EditRepositoryItem::Kind::MemoPopup, QStringLiteral("cxDBMemo3"));
    cxDBMemo4 = cxEditRepositoryMemos->createItem(Ui::EditRepositoryItem::Kind::MemoPopup, QStringLiteral("cxDBMemo4"));
}

void TFrameTicketRetail::createHeaderControls()
{
    cxDBLookupComboBoxCustomerID = lookupCombo("cxDBLookupComboBoxCustomerID", this);
    cxDBLabelCustomerName = named(new QLabel(this), "cxDBLabelCustomerName");
    cxDBLookupComboBoxContractID = lookupCombo("cxDBLookupComboBoxContractID", this);
    cxDBTextEditPurchaseOrder = textEdit("cxDBTextEditPurchaseOrder", this);
    cxDBTextEditShipToName = textEdit("cxDBTextEditShipToName", this);
    cxDBTextEditShipToAddr1 = textEdit("cxDBTextEditShipToAddr1", this);
    cxDBTextEditShipToAddr2 = textEdit("cxDBTextEditShipToAddr2", this);
    cxDBLookupComboBoxShipToCity = lookupCombo("cxDBLookupComboBoxShipToCity", this);
    cxDBComboBoxShipToProvince = lookupCombo("cxDBComboBoxShipToProvince", this);
    cxDBComboBoxShipToProvince->setMinimumContentsLength(4);
    cxDBTextEditShipToPostalCode = textEdit("cxDBTextEditShipToPostalCode", this);
    // City, province and postal code share a row: narrower, so that the screen still fits a
    // laptop's width beside the open side bar.
    for (QWidget *field : {(QWidget *)cxDBLookupComboBoxShipToCity, (QWidget *)cxDBComboBoxShipToProvince})
        field->setMinimumWidth(70);
    cxDBTextEditShipToPostalCode->setMinimumWidth(60);
    cxDBTextEditShipToEmail = textEdit("cxDBTextEditShipToEmail", this);
    cxDBTextEditPhone1Description = textEdit("cxDBTextEditPhone1Description", this);
    cxDBTextEditPhone1 = textEdit("cxDBTextEditPhone1", this);
    cxDBTextEditPhone2Description = textEdit("cxDBTextEditPhone2Description", this);
    cxDBTextEditPhone2 = textEdit("cxDBTextEditPhone2", this);
    cxDBTextEditContactName = textEdit("cxDBTextEditContactName", this);
    cxDBTextEditContactEmail = textEdit("cxDBTextEditContactEmail", this);
    cxDBTextEditContactOther = textEdit("cxDBTextEditContactOther", this);
    cxDBLookupComboBoxTruckID = lookupCombo("cxDBLookupComboBoxTruckID", this);
    cxDBLookupComboBoxCarrierID = lookupCombo("cxDBLookupComboBoxCarrierID", this);
    cxDBLookupComboBoxDriver = lookupCombo("cxDBLookupComboBoxDriver", this);
    cxDBLookupComboBoxTrailer1 = lookupCombo("cxDBLookupComboBoxTrailer1", this);
    cxDBLookupComboBoxCarrierTrailer1 = lookupCombo("cxDBLookupComboBoxCarrierTrailer1", this);
    cxDBLookupComboBoxTrailer2 = lookupCombo("cxDBLookupComboBoxTrailer2", this);
    cxDBLookupComboBoxCarrierTrailer2 = lookupCombo("cxDBLookupComboBoxCarrierTrailer2", this);
    cxLookupComboBoxScaleName = lookupCombo("cxLookupComboBoxScaleName", this);
    cxButtonScaleLockWeight = named(new QPushButton(QStringLiteral("Lock"), this), "cxButtonScaleLockWeight");
    cxButtonScaleLockWeight->setCheckable(true);
    dxGaugeControl1 = named(new Ui::GaugeControl(this), "dxGaugeControl1");
    dxGaugeControl1->setMinimumSize(200, 70);
    dxGaugeControl1DigitalScale1 = dxGaugeControl1->addScale(Ui::GaugeScaleKind::Digital);
    dxGaugeControl1DigitalScale1->setObjectName(QStringLiteral("dxGaugeControl1DigitalScale1"));
    dxToggleSwitchOperation = named(new Ui::ToggleSwitch(this), "dxToggleSwitchOperation");
    dxToggleSwitchOperationCaption = named(new QLabel(this), "dxToggleSwitchOperationCaption");
    // The switch shows and sets the module's operation: on is "Loading".
    QAction *operation = FDMTicketsRetail->ActionTicketOperation;
    const auto showOperation = [this, operation] {
        const QSignalBlocker quiet(dxToggleSwitchOperation);
        dxToggleSwitchOperation->setChecked(operation->isChecked());
        dxToggleSwitchOperationCaption->setText(operation->isChecked() ? QStringLiteral("Loading") : QStringLiteral("Unloading"));
    };
    showOperation();
    connect(dxToggleSwitchOperation, &QAbstractButton::toggled, operation, [operation](bool on) {
        if (operation->isChecked() != on)
            operation->trigger();
    });
    connect(operation, &QAction::toggled, this, showOperation);

    cxButton4 = actionButton("cxButton4", ActionNewTicket, this);
    cxButton5 = actionButton("cxButton5", ActionSaveTicket, this);
    cxButtonPrint = actionButton("cxButtonPrint", ActionSaveAndPrintTicket, this);
    cxButtonEmail = actionButton("cxButtonEmail", ActionEmail, this);
    cxDBLookupComboBoxCompanyID = lookupCombo("cxDBLookupComboBoxCompanyID", this);
    cxLookupComboBoxTicketTable = lookupCombo("cxLookupComboBoxTicketTable", this);
    cxLookupComboBoxTicketTable->setEditable(false);
    cxButtonIncomplete = actionButton("cxButtonIncomplete", ActionIncompleteTickets, this);
    cxButtonComplete = actionButton("cxButtonComplete", ActionCompleteTickets, this);
    cxDateEdit1 = named(new QDateEdit(this), "cxDateEdit1");
    cxDateEdit1->setCalendarPopup(true);
    cxDateEdit1Ellipsis = actionButton("cxDateEdit1Ellipsis", ActionSelectDate, this);
    cxDateEdit1Ellipsis->setText(QStringLiteral("..."));
    cxDateEdit1Ellipsis->setMaximumWidth(32);
    cxDBLookupComboBoxWeighedBy = lookupCombo("cxDBLookupComboBoxWeighedBy", this);

    // Kept out of view at design; the operator may place them.
    cxDBLabelOwner = named(new QLabel(this), "cxDBLabelOwner");
    cxDBLabelDescription = named(new QLabel(this), "cxDBLabelDescription");
    cxDBLabelTareDate = named(new QLabel(this), "cxDBLabelTareDate");
    cxComboBoxPrinters = named(new QComboBox(this), "cxComboBoxPrinters");
    cxDBTextEditTare = textEdit("cxDBTextEditTare", this);
    cxDBLabelTableName = named(new QLabel(this), "cxDBLabelTableName");
    cxDBTextEditTrailer1Tare = textEdit("cxDBTextEditTrailer1Tare", this);
    cxDBTextEditTrailer2Tare = textEdit("cxDBTextEditTrailer2Tare", this);
    LabelAllowed = moneyLabel("LabelAllowed", this);
    LabelOverUnderValue = moneyLabel("LabelOverUnderValue", this);
    LabelTareValue = moneyLabel("LabelTareValue", this);
    LabelNetWtValue = moneyLabel("LabelNetWtValue", this);
    for (QLabel *weight : {LabelAllowed, LabelOverUnderValue, LabelTareValue, LabelNetWtValue})
        weight->setText(QStringLiteral("0"));
    cxDBTextEditPaymentReference = textEdit("cxDBTextEditPaymentReference", this);
    cxDBLookupComboBoxZone = lookupCombo("cxDBLookupComboBoxZone", this);
    cxDBLookupComboBoxOrderPaymentTerms = lookupCombo("cxDBLookupComboBoxOrderPaymentTerms", this);
    cxDBLookupComboBoxOrderPaymentTerms->setEnabled(false);
    cxDBTextEditPlacedAt = textEdit("cxDBTextEditPlacedAt", this);
    cxDBTextEditStation = textEdit("cxDBTextEditStation", this);
    cxDBTextEditShipToNote = textEdit("cxDBTextEditShipToNote", this);
    cxDBMemoNote = named(new QPlainTextEdit(this), "cxDBMemoNote");
    cxDBMemoNote->setMaximumHeight(60);
}

void TFrameTicketRetail::createPricingControls()
{
    cxDBNavigatorTicketInbound = named(new Ui::DBNavigator(this), "cxDBNavigatorTicketInbound");
    cxDBLookupComboBoxPaymentMethod = lookupCombo("cxDBLookupComboBoxPaymentMethod", this);
    cxLabelTicketInboundSubTotal = moneyLabel("cxLabelTicketInboundSubTotal", this);
    cxLabelTicketInboundTaxTotal = moneyLabel("cxLabelTicketInboundTaxTotal", this);
    cxLabelTicketInboundTotal = moneyLabel("cxLabelTicketInboundTotal", this);
    cxButtonUpdateGross2 = actionButton("cxButtonUpdateGross2", ActionReadGross, this);
    cxButtonUpdateTare2 = actionButton("cxButtonUpdateTare2", ActionReadTare, this);
    cxLabel2 = named(new QLabel(QStringLiteral("TicketInbound"), this), "cxLabel2");
    cxDBNavigatorTicketItem = named(new Ui::DBNavigator(this), "cxDBNavigatorTicketItem");
    cxButtonUpdateItemGross2 = actionButton("cxButtonUpdateItemGross2", ActionReadItemGross, this);
    cxButtonUpdateItemTare2 = actionButton("cxButtonUpdateItemTare2", ActionReadItemTare, this);
    cxButtonCaptureItemImage = actionButton("cxButtonCaptureItemImage", ActionTicketItemCaptureImage, this);
    cxButtonViewImage = actionButton("cxButtonViewImage", ActionTicketItemViewImage, this);
    cxDBTextEditItemRate = textEdit("cxDBTextEditItemRate", this);
    cxDBTextEditItemDiscount = textEdit("cxDBTextEditItemDiscount", this);
    cxDBTextEditItemDiscountUnitPrice = textEdit("cxDBTextEditItemDiscountUnitPrice", this);
    for (QLineEdit *edit : {cxDBTextEditItemRate, cxDBTextEditItemDiscount, cxDBTextEditItemDiscountUnitPrice})
        edit->setMaximumWidth(90);
    // The line's taxes by name, ticked in a list of the tax rates (the field keeps their keys).
    cxDBCheckComboBoxItemTaxes = named(new TDBCheckComboBox(DataSourceTicketItem, QStringLiteral("item_taxes_payable"), this), "cxDBCheckComboBoxItemTaxes");
    cxDBCheckComboBoxItemTaxes->setMinimumWidth(90);
    cxDBCheckComboBoxItemTaxes->setMaximumWidth(180);
    cxDBLabelItemSubTotal = moneyLabel("cxDBLabelItemSubTotal", this);
    cxDBLabelItemTaxTotal = moneyLabel("cxDBLabelItemTaxTotal", this);
    cxDBLabelItemTotal = moneyLabel("cxDBLabelItemTotal", this);
    cxDBLabelItemNet = moneyLabel("cxDBLabelItemNet", this);
    cxDBLabelItemUom = named(new QLabel(this), "cxDBLabelItemUom");
    for (QLabel *label : {cxDBLabelItemSubTotal, cxDBLabelItemTaxTotal, cxDBLabelItemTotal, cxDBLabelItemNet})
        label->setText(QString());
    cxLabel1 = named(new QLabel(QStringLiteral("TicketItem"), this), "cxLabel1");
    // Short captions beside the navigators (the hints say it all), so the rows fit a 1366-pixel screen.
    for (auto [button, caption] : {std::pair{cxButtonUpdateGross2, "Gross"}, {cxButtonUpdateTare2, "Tare"}, {cxButtonUpdateItemGross2, "Gross"},
                                   {cxButtonUpdateItemTare2, "Tare"}, {cxButtonCaptureItemImage, "Capture"}, {cxButtonViewImage, "Images"}})
        button->setText(QLatin1String(caption));

    AmountTendered = textEdit("AmountTendered", this);
    AmountTendered->setText(QStringLiteral("0.00"));
    AmountTendered->setAlignment(Qt::AlignRight);
    // A whole amount or up to two decimals after a point, the whole part plain or in groups of
    // three; an incomplete text may stand while the operator types.
    AmountTendered->setValidator(new QRegularExpressionValidator(QRegularExpression(AmountTenderedMask()), AmountTendered));
    connect(AmountTendered, &QLineEdit::textChanged, this, &TFrameTicketRetail::AmountTenderedPropertiesChange);
    ChangeDue = moneyLabel("ChangeDue", this);
}

void TFrameTicketRetail::createLayout()
{
    Ui::LayoutGroup *root = dxLayoutControlFrameLayoutGroup_Root;
    layoutTopRow(root);
    layoutButtonRow(root);
    layoutTickets(root);
    root->addSplitter(QStringLiteral("dxLayoutSplitterItem1"));
    layoutItems(root);
    layoutAvailableItems(root);
}

void TFrameTicketRetail::layoutTopRow(Ui::LayoutGroup *root)
{
    using Direction = Ui::LayoutGroup::Direction;
    Ui::LayoutGroup *top = row(root, "dxLayoutGroupTopRow");
    dxLayoutGroupCustomer = plainGroup(top, "dxLayoutGroupCustomer", QStringLiteral("Customer"));
    dxLayoutGroupCustomer->setTabbed(true);
    Ui::LayoutGroup *customer = plainGroup(dxLayoutGroupCustomer, "dxLayoutGroupCustomerVendor", QStringLiteral("Customer/Vendor"));
    customer->addItem(QStringLiteral("dxLayoutItemCustomerID"), QStringLiteral("Customer:"), cxDBLookupComboBoxCustomerID);
    customer->addItem(QStringLiteral("dxLayoutItemCustomerName"), QStringLiteral("Name:"), cxDBLabelCustomerName);
    customer->addItem(QStringLiteral("dxLayoutItemContractID"), QStringLiteral("Order:"), cxDBLookupComboBoxContractID);
    customer->addItem(QStringLiteral("dxLayoutItemPurchaseOrder"), QStringLiteral("Purchase Order:"), cxDBTextEditPurchaseOrder);
    Ui::LayoutGroup *shipTo = plainGroup(dxLayoutGroupCustomer, "dxLayoutGroupShipTo", QStringLiteral("Ship to/Received from"));
    shipTo->addItem(QStringLiteral("dxLayoutItemShipToName"), QStringLiteral("Name:"), cxDBTextEditShipToName);
    shipTo->addItem(QStringLiteral("dxLayoutItemShipToAddr1"), QStringLiteral("Address 1:"), cxDBTextEditShipToAddr1);
    shipTo->addItem(QStringLiteral("dxLayoutItemShipToAddr2"), QStringLiteral("Address 2:"), cxDBTextEditShipToAddr2);
    Ui::LayoutGroup *city = row(shipTo, "dxLayoutGroupShipToCity");
    city->addItem(QStringLiteral("dxLayoutItemShipToCity"), QStringLiteral("City:"), cxDBLookupComboBoxShipToCity);
    dxLayoutItemShipToProvince = city->addItem(QStringLiteral("dxLayoutItemShipToProvince"), QStringLiteral("Province:"), cxDBComboBoxShipToProvince);
    dxLayoutItemShipToPostalCode = city->addItem(QStringLiteral("dxLayoutItemShipToPostalCode"), QStringLiteral("Postal code:"), cxDBTextEditShipToPostalCode);
    shipTo->addItem(QStringLiteral("dxLayoutItemShipToEmail"), QStringLiteral("Email:"), cxDBTextEditShipToEmail);
    Ui::LayoutGroup *contact = plainGroup(dxLayoutGroupCustomer, "dxLayoutGroupContact", QStringLiteral("Contact"));
    Ui::LayoutGroup *phone1 = row(contact, "dxLayoutGroupPhone1");
    phone1->addItem(QStringLiteral("dxLayoutItemPhone1Description"), QStringLiteral("Phone 1:"), cxDBTextEditPhone1Description);
    phone1->addItem(QStringLiteral("dxLayoutItemPhone1"), QStringLiteral("Number:"), cxDBTextEditPhone1);
    Ui::LayoutGroup *phone2 = row(contact, "dxLayoutGroupPhone2");
    phone2->addItem(QStringLiteral("dxLayoutItemPhone2Description"), QStringLiteral("Phone 2:"), cxDBTextEditPhone2Description);
    phone2->addItem(QStringLiteral("dxLayoutItemPhone2"), QStringLiteral("Number:"), cxDBTextEditPhone2);
    contact->addItem(QStringLiteral("dxLayoutItemContactName"), QStringLiteral("Name:"), cxDBTextEditContactName);
    contact->addItem(QStringLiteral("dxLayoutItemContactEmail"), QStringLiteral("Email:"), cxDBTextEditContactEmail);
    contact->addItem(QStringLiteral("dxLayoutItemContactOther"), QStringLiteral("Other:"), cxDBTextEditContactOther);

    dxLayoutGroupTruck = plainGroup(top, "dxLayoutGroupTruck", QStringLiteral("Truck"));
    Ui::LayoutGroup *truck = row(dxLayoutGroupTruck, "dxLayoutGroupTruckRow");
    truck->addItem(QStringLiteral("dxLayoutItemTruckID"), QStringLiteral("Truck ID:"), cxDBLookupComboBoxTruckID);
    truck->addItem(QStringLiteral("dxLayoutItemCarrierID"), QStringLiteral("Carrier/Owner:"), cxDBLookupComboBoxCarrierID);
    dxLayoutGroupTruck->addItem(QStringLiteral("dxLayoutItemDriver"), QStringLiteral("Driver:"), cxDBLookupComboBoxDriver);
    Ui::LayoutGroup *trailer1 = dxLayoutGroupTrailer1Row = row(dxLayoutGroupTruck, "dxLayoutGroupTrailer1Row");
    dxLayoutItemTrailer1 = trailer1->addItem(QStringLiteral("dxLayoutItemTrailer1"), QStringLiteral("Trailer 1:"), cxDBLookupComboBoxTrailer1);
    dxLayoutItemCarrierTrailer1 = trailer1->addItem(QStringLiteral("dxLayoutItemCarrierTrailer1"), QStringLiteral("Carrier/Owner:"), cxDBLookupComboBoxCarrierTrailer1);
    Ui::LayoutGroup *trailer2 = dxLayoutGroupTrailer2Row = row(dxLayoutGroupTruck, "dxLayoutGroupTrailer2Row");
    dxLayoutItemTrailer2 = trailer2->addItem(QStringLiteral("dxLayoutItemTrailer2"), QStringLiteral("Trailer 2:"), cxDBLookupComboBoxTrailer2);
    dxLayoutItemCarrierTrailer2 = trailer2->addItem(QStringLiteral("dxLayoutItemCarrierTrailer2"), QStringLiteral("Carrier/Owner:"), cxDBLookupComboBoxCarrierTrailer2);

    dxLayoutGroupScale = plainGroup(top, "dxLayoutGroupScale", QStringLiteral("Scale"));
    Ui::LayoutGroup *scaleRow = row(dxLayoutGroupScale, "dxLayoutGroupScaleRow");
    dxLayoutItemScaleName = scaleRow->addItem(QStringLiteral("dxLayoutItemScaleName"), QStringLiteral("Scale:"), cxLookupComboBoxScaleName);
    dxLayoutItemScaleName->setVisible(false);
    scaleRow->addItem(QStringLiteral("dxLayoutItemScaleLockWeight"), QStringLiteral("Lock Weight"), cxButtonScaleLockWeight)->setCaptionVisible(false);
    dxLayoutGroupScale->addItem(QStringLiteral("dxLayoutItemGauge"), QStringLiteral("Weight Gauge"), dxGaugeControl1)->setCaptionVisible(false);
    Ui::LayoutGroup *operation = plainGroup(dxLayoutGroupScale, "dxLayoutGroupOperation", QStringLiteral("Operation"), Direction::Horizontal);
    // The switch's item shows its caption once the screen is set up, and that caption stays empty:
    // the switch is named where the layout is customised by its own words.
    dxToggleSwitchOperation->setAccessibleName(QStringLiteral("Loading/Unloading Switch"));
    dxLayoutItemOperation1 = operation->addItem(QStringLiteral("dxLayoutItemOperation1"), QString(), dxToggleSwitchOperation);
    dxLayoutItemOperation1->setCaptionVisible(false);
    operation->addItem(QStringLiteral("dxLayoutItemOperationCaption"), QStringLiteral("Loading/Unloading"), dxToggleSwitchOperationCaption)->setCaptionVisible(false);
}

void TFrameTicketRetail::layoutButtonRow(Ui::LayoutGroup *root)
{
    Ui::LayoutGroup *buttons = row(root, "dxLayoutGroupButtons");
    const std::tuple<const char *, const char *, QPushButton *> actions[] = {
        {"dxLayoutItemNew", "New", cxButton4}, {"dxLayoutItemSave", "Save", cxButton5},
        {"dxLayoutItemPrint", "Print", cxButtonPrint}, {"dxLayoutItemEmail", "Email", cxButtonEmail}};
    for (auto [name, caption, button] : actions)
        buttons->addItem(QLatin1String(name), QLatin1String(caption), button)->setCaptionVisible(false);
    dxLayoutItemCompanyID = buttons->addItem(QStringLiteral("dxLayoutItemCompanyID"), QStringLiteral("Company ID:"), cxDBLookupComboBoxCompanyID);
    dxLayoutItemCompanyID->setVisible(false);
    buttons->addItem(QStringLiteral("dxLayoutItemTicketTable"), QStringLiteral("Ticket table:"), cxLookupComboBoxTicketTable);
    buttons->addItem(QStringLiteral("dxLayoutItemIncomplete"), QStringLiteral("Incomplete Tickets"), cxButtonIncomplete)->setCaptionVisible(false);
    buttons->addItem(QStringLiteral("dxLayoutItemComplete"), QStringLiteral("Complete Tickets"), cxButtonComplete)->setCaptionVisible(false);
    buttons->addItem(QStringLiteral("dxLayoutItemDate"), QStringLiteral("Date"), cxDateEdit1)->setCaptionVisible(false);
    buttons->addItem(QStringLiteral("dxLayoutItemDateEllipsis"), QStringLiteral("Select Date"), cxDateEdit1Ellipsis)->setCaptionVisible(false);
    dxLayoutItemWeighedBy = buttons->addItem(QStringLiteral("dxLayoutItemWeighedBy"), QStringLiteral("Weighed by:"), cxDBLookupComboBoxWeighedBy);
}

void TFrameTicketRetail::layoutTickets(Ui::LayoutGroup *root)
{
    dxLayoutGroupTop = plainGroup(root, "dxLayoutGroupTop", QStringLiteral("Tickets"));
    Ui::LayoutGroup *bar = row(dxLayoutGroupTop, "dxLayoutGroupTicketBar");
    bar->addItem(QStringLiteral("dxLayoutItemTicketNavigator"), QStringLiteral("Ticket Navigator"), cxDBNavigatorTicketInbound)->setCaptionVisible(false);
    bar->addItem(QStringLiteral("dxLayoutItemUpdateGross"), QStringLiteral("Update Ticket Gross"), cxButtonUpdateGross2)->setCaptionVisible(false);
    bar->addItem(QStringLiteral("dxLayoutItemUpdateTare"), QStringLiteral("Update Ticket Tare"), cxButtonUpdateTare2)->setCaptionVisible(false);
    // The payment and the sale's money on a row of their own: beside the navigator they pushed
    // the screen past a laptop's width once the side bar was open or the amounts grew.
    dxLayoutGroupSalePricing = row(dxLayoutGroupTop, "dxLayoutGroupSalePricing");
    dxLayoutGroupSalePricing->addItem(QStringLiteral("dxLayoutItemPaymentMethod"), QStringLiteral("Payment method:"), cxDBLookupComboBoxPaymentMethod);
    dxLayoutGroupSalePricing->addItem(QStringLiteral("dxLayoutItemTicketSubTotal"), QStringLiteral("Sub-total:"), cxLabelTicketInboundSubTotal);
    dxLayoutGroupSalePricing->addItem(QStringLiteral("dxLayoutItemTicketTaxTotal"), QStringLiteral("Tax:"), cxLabelTicketInboundTaxTotal);
    dxLayoutGroupSalePricing->addItem(QStringLiteral("dxLayoutItemTicketTotal"), QStringLiteral("Total:"), cxLabelTicketInboundTotal);
    dxLayoutItemTicketInboundGrid = dxLayoutGroupTop->addItem(QStringLiteral("dxLayoutItemTicketInboundGrid"), QStringLiteral("Ticket List"), cxLabel2);
    dxLayoutItemTicketInboundGrid->setCaptionVisible(false);
}

void TFrameTicketRetail::layoutItems(Ui::LayoutGroup *root)
{
    dxLayoutGroupTicketItems = plainGroup(root, "dxLayoutGroupTicketItems", QStringLiteral("Ticket Items"));
    Ui::LayoutGroup *bar = row(dxLayoutGroupTicketItems, "dxLayoutGroupItemBar");
    bar->addItem(QStringLiteral("dxLayoutItemItemNavigator"), QStringLiteral("Item Navigator"), cxDBNavigatorTicketItem)->setCaptionVisible(false);
    const std::tuple<const char *, const char *, QPushButton *> itemActions[] = {
        {"dxLayoutItemUpdateItemGross", "Update Ticket Item Gross", cxButtonUpdateItemGross2},
        {"dxLayoutItemUpdateItemTare", "Update Ticket Item Tare", cxButtonUpdateItemTare2},
        {"dxLayoutItemCaptureItemImage", "Capture Item Image", cxButtonCaptureItemImage},
        {"dxLayoutItemViewImage", "View Image", cxButtonViewImage}};
    for (auto [name, caption, button] : itemActions)
        bar->addItem(QLatin1String(name), QLatin1String(caption), button)->setCaptionVisible(false);
    // The navigator and the buttons share the row with an empty end, where a tool window such
    // as the cameras' may sit on a narrow monitor.
    auto *space = named(new QWidget(this), "dxLayoutEmptySpaceItemBar");
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addItem(QStringLiteral("dxLayoutItemItemBarSpace"), QStringLiteral("Empty Space"), space)->setCaptionVisible(false);
    Ui::LayoutGroup *pricing = row(dxLayoutGroupTicketItems, "dxLayoutGroupItemPricing");
    pricing->addItem(QStringLiteral("dxLayoutItemItemRate"), QStringLiteral("Rate:"), cxDBTextEditItemRate);
    pricing->addItem(QStringLiteral("dxLayoutItemItemDiscount"), QStringLiteral("Discount (%):"), cxDBTextEditItemDiscount);
    pricing->addItem(QStringLiteral("dxLayoutItemItemDiscountUnitPrice"), QStringLiteral("($):"), cxDBTextEditItemDiscountUnitPrice);
    pricing->addItem(QStringLiteral("dxLayoutItemItemTaxes"), QStringLiteral("Taxes:"), cxDBCheckComboBoxItemTaxes);
    pricing->addItem(QStringLiteral("dxLayoutItemItemSubTotal"), QStringLiteral("Sub-total:"), cxDBLabelItemSubTotal);
    pricing->addItem(QStringLiteral("dxLayoutItemItemTaxTotal"), QStringLiteral("Tax:"), cxDBLabelItemTaxTotal);
    pricing->addItem(QStringLiteral("dxLayoutItemItemTotal"), QStringLiteral("Total:"), cxDBLabelItemTotal);
    pricing->addItem(QStringLiteral("dxLayoutItemItemNet"), QStringLiteral("Net:"), cxDBLabelItemNet);
    pricing->addItem(QStringLiteral("dxLayoutItemItemUom"), QStringLiteral("Unit:"), cxDBLabelItemUom);
    dxLayoutItemTicketItemGrid = dxLayoutGroupTicketItems->addItem(QStringLiteral("dxLayoutItemTicketItemGrid"), QStringLiteral("Ticket Item List"), cxLabel1);
    dxLayoutItemTicketItemGrid->setCaptionVisible(false);
}

// Placed but not shown: the operator brings them in by customising the layout.
void TFrameTicketRetail::layoutAvailableItems(Ui::LayoutGroup *root)
{
    Ui::LayoutGroup *available = plainGroup(root, "dxLayoutGroupAvailable", QStringLiteral("New Group"));
    available->setCaptionVisible(false);
    // No frame of its own, so that a group of items none of which shows takes no room.
    available->setHidden(true);
    const auto hidden = [available](const char *name, const char *caption, QWidget *control) {
        Ui::LayoutItem *item = available->addItem(QLatin1String(name), QLatin1String(caption), control);
        item->setVisible(false);
        return item;
    };
    hidden("dxLayoutItemOwner", "Owner:", cxDBLabelOwner);
    hidden("dxLayoutItemDescription", "Description:", cxDBLabelDescription);
    hidden("dxLayoutItemTareDate", "Last Tared:", cxDBLabelTareDate);
    hidden("dxLayoutItemPrinters", "Printer:", cxComboBoxPrinters);
    dxLayoutItemTextEditTare = hidden("dxLayoutItemTextEditTare", "Tare:", cxDBTextEditTare);
    hidden("dxLayoutItemTableName", "Table name:", cxDBLabelTableName);
    dxLayoutItemTrailer1Tare = hidden("dxLayoutItemTrailer1Tare", "Trailer 1 tare:", cxDBTextEditTrailer1Tare);
    dxLayoutItemTrailer2Tare = hidden("dxLayoutItemTrailer2Tare", "Trailer 2 tare:", cxDBTextEditTrailer2Tare);
    hidden("dxLayoutItemAllowed", "Allowed:", LabelAllowed);
    dxLayoutItemOverUnder = hidden("dxLayoutItemOverUnder", "Over/Under:", LabelOverUnderValue);
    dxLayoutItemTotalTare = hidden("dxLayoutItemTotalTare", "Tare:", LabelTareValue);
    dxLayoutItemNetWt = hidden("dxLayoutItemNetWt", "Net:", LabelNetWtValue);
    dxLayoutItemAmountTendered = hidden("dxLayoutItemAmountTendered", "Amount tendered:", AmountTendered);
    dxLayoutItemChangeDue = hidden("dxLayoutItemChangeDue", "Change due:", ChangeDue);
    hidden("dxLayoutItemPaymentReference", "Payment reference:", cxDBTextEditPaymentReference);
    hidden("dxLayoutItemZone", "Zone:", cxDBLookupComboBoxZone);
    hidden("dxLayoutItemOrderPaymentTerms", "Terms:", cxDBLookupComboBoxOrderPaymentTerms);
    hidden("dxLayoutItemPlacedAt", "Location 1:", cxDBTextEditPlacedAt);
    hidden("dxLayoutItemStation", "Location 2:", cxDBTextEditStation);
    hidden("dxLayoutItemShipToNote", "Note:", cxDBTextEditShipToNote);
    dxLayoutGroupNote = plainGroup(available, "dxLayoutGroupNote", QStringLiteral("Note"));
    dxLayoutGroupNote->addItem(QStringLiteral("dxLayoutItemNote"), QStringLiteral("Note:"), cxDBMemoNote);
    dxLayoutGroupNote->setVisible(false);
}

Ui::FieldLink *TFrameTicketRetail::link(QWidget *editor, Data::DataSource *source, const QString &fieldName)
{
    auto *made = new Ui::FieldLink(editor, source, fieldName);
    FFieldLinks.append(made);
    return made;
}

void TFrameTicketRetail::lookupLink(QComboBox *combo, Data::DataSource *source, const QString &fieldName, Data::Dataset *list,
                                    const QString &keyField, const QString &listField)
{
    Ui::FieldLink *made = link(combo, source, fieldName);
    if (list)
        made->setLookup(list, keyField, listField);
}

void TFrameTicketRetail::bindHeaderControls()
{
    TDMTicketsRetail *dm = FDMTicketsRetail;
    Data::DataSource *header = dm->DataSourceTicketInbound;
    TDMTruck *trucks = dm->DMTruck.get();
    if (trucks)
        trucks->OpenQueries();
    TDMOrder *order = trucks ? trucks->GetDMOrder() : nullptr;
    if (order)
        _DataSourceContract->setDataSet(datasetOf(order->DataSourceOrder)), _DataSourceCustomer->setDataSet(datasetOf(order->DataSourceCustomer));
    TruckList = trucks ? trucks->DataSourceTruck : nullptr;
    Trailer1List = trucks ? trucks->DataSourceTrailer1 : nullptr;
    Trailer2List = trucks ? trucks->DataSourceTrailer2 : nullptr;
    Data::Dataset *carriers = dm->DMCarrier ? datasetOf(dm->DMCarrier->DataSourceCarrier) : nullptr;
    Data::Dataset *drivers = dm->DMCarrier ? datasetOf(dm->DMCarrier->DataSourceDriver) : nullptr;
    struct Lookup {
        QComboBox *combo;
        const char *field;
        const char *editor;
        Data::Dataset *list;
        const char *key;
    };
    const Lookup lookups[] = {
        {cxDBLookupComboBoxTruckID, "truck_id", "TruckID", datasetOf(TruckList), "truck_id"},
        {cxDBLookupComboBoxTrailer1, "trailer_1", "Trailer1", datasetOf(Trailer1List), "truck_id"},
        {cxDBLookupComboBoxTrailer2, "trailer_2", "Trailer2", datasetOf(Trailer2List), "truck_id"},
        {cxDBLookupComboBoxCarrierID, "carrier_id", nullptr, carriers, "carrier_id"},
        {cxDBLookupComboBoxCarrierTrailer1, "carrier_id_trailer_1", nullptr, carriers, "carrier_id"},
        {cxDBLookupComboBoxCarrierTrailer2, "carrier_id_trailer_2", nullptr, carriers, "carrier_id"},
        {cxDBLookupComboBoxDriver, "driver", "Driver", drivers, "name"},
        {cxDBLookupComboBoxCustomerID, "customer_id", "CustomerID", datasetOf(_DataSourceCustomer), "customer_id"},
        {cxDBLookupComboBoxContractID, "contract_id", "ContractID", datasetOf(_DataSourceContract), "contract_id"},
        {cxDBLookupComboBoxWeighedBy, "weighed_by", "WeighedBy", dm->QueryWeighedBy, "weighed_by"},
    };
    for (const Lookup &lookup : lookups) {
        lookupLink(lookup.combo, header, QLatin1String(lookup.field), lookup.list, QLatin1String(lookup.key), QLatin1String(lookup.key));
        Ui::EditRepositoryItem *item = lookup.editor ? dm->LookupItem(QLatin1String(lookup.editor)) : nullptr;
        if (!item)
            continue;
        Ui::FieldLink::of(lookup.combo)->setRepositoryItem(item);
        // The module's editor rules see what is typed or chosen here.
        QComboBox *combo = lookup.combo;
        connect(combo, &QComboBox::currentTextChanged, item, [item, combo] { emit item->change(combo); });
    }
    if (DMLookupTables)
        lookupLink(cxDBLookupComboBoxCompanyID, header, QStringLiteral("company_id"), DMLookupTables->FDMemTableCompanyInfo,
                   QStringLiteral("company_id"), QStringLiteral("company_id"));
    lookupLink(cxDBLookupComboBoxPaymentMethod, header, QStringLiteral("payment_method"), nullptr, QString(), QString());
    const std::pair<QWidget *, const char *> plain[] = {
        {cxDBTextEditPurchaseOrder, "purchase_order"},
        {cxDBTextEditShipToName, "shipto_name"},
        {cxDBTextEditShipToAddr1, "shipto_addr1"},
        {cxDBTextEditShipToAddr2, "shipto_addr2"},
        {cxDBLookupComboBoxShipToCity, "shipto_city"},
        {cxDBComboBoxShipToProvince, "shipto_province"},
        {cxDBTextEditShipToPostalCode, "shipto_postal_code"},
        {cxDBTextEditShipToEmail, "shipto_contact_email"},
        {cxDBTextEditPhone1Description, "shipto_phone1_description"},
        {cxDBTextEditPhone1, "shipto_phone1"},
        {cxDBTextEditPhone2Description, "shipto_phone2_description"},
        {cxDBTextEditPhone2, "shipto_phone2"},
        {cxDBTextEditContactName, "shipto_contact_name"},
        {cxDBTextEditContactEmail, "shipto_contact_email"},
        {cxDBTextEditContactOther, "shipto_contact_other"},
        {cxDBTextEditTare, "tare"},
        {cxDBTextEditTrailer1Tare, "trailer_1_tare"},
        {cxDBTextEditTrailer2Tare, "trailer_2_tare"},
        {cxDBTextEditPaymentReference, "payment_reference"},
        {cxDBTextEditPlacedAt, "placed_at"},
        {cxDBTextEditStation, "station"},
        {cxDBTextEditShipToNote, "shipto_note"},
    };
    for (const auto &[editor, field] : plain)
        link(editor, header, QLatin1String(field));
    link(cxDBMemoNote, DataSourceTicketInbound, QStringLiteral("note"));
    lookupLink(cxDBLookupComboBoxZone, DataSourceTicketInbound, QStringLiteral("zone"), nullptr, QString(), QString());
    // The ticket tables of the register, by description, storing the name.
    if (Data::Dataset *tables = DMLookupTables ? DMLookupTables->FDMemTableTicketNumber : nullptr; tables && tables->isActive()) {
        const QSignalBlocker quiet(cxLookupComboBoxTicketTable);
        const Data::Field *name = tables->findField(QStringLiteral("table_name"));
        const Data::Field *description = tables->findField(QStringLiteral("description"));
        for (int r = 0; name && r < tables->recordCount(); ++r) {
            const QString table = tables->valueAt(r, name).toString();
            const QString shown = description ? tables->valueAt(r, description).toString() : QString();
            cxLookupComboBoxTicketTable->addItem(shown.isEmpty() ? table : shown, table);
        }
    }
    connect(cxLookupComboBoxTicketTable, &QComboBox::currentIndexChanged, this, &TFrameTicketRetail::cxLookupComboBoxTicketTablePropertiesChange);
    connect(cxDateEdit1, &QDateEdit::editingFinished, this, &TFrameTicketRetail::cxDateEdit1PropertiesCloseUp);
}

void TFrameTicketRetail::bindItemControls()
{
    const std::pair<QWidget *, const char *> items[] = {
        {cxDBTextEditItemRate, "item_rate"},
        {cxDBTextEditItemDiscount, "item_discount_pct"},
        {cxDBTextEditItemDiscountUnitPrice, "item_discount_unit_price"},
        {cxDBLabelItemSubTotal, "item_sub_total"},
        {cxDBLabelItemTaxTotal, "item_tax_total"},
        {cxDBLabelItemTotal, "item_total"},
        {cxDBLabelItemNet, "item_net"},
        {cxDBLabelItemUom, "item_uom"},
    };
    for (const auto &[editor, field] : items) {
        if (auto *label = qobject_cast<QLabel *>(editor)) {
            // A label shows the current line's value; nothing is entered there.
            const QString name = QLatin1String(field);
            const auto show = [this, label, name] {
                Data::Dataset *rows = lines();
                Data::Field *value = rows && rows->isActive() && !rows->isEmpty() ? rows->findField(name) : nullptr;
                label->setText(value ? value->displayText() : QString());
            };
            connect(DataSourceTicketItem, &Data::DataSource::dataChange, label, show);
            connect(DataSourceTicketItem, &Data::DataSource::stateChange, label, show);
            show();
        } else {
            link(editor, DataSourceTicketItem, QLatin1String(field));
        }
    }
}

void TFrameTicketRetail::applyLookupEditors()
{
    if (DMLookupTables) {
        cxDBCheckComboBoxItemTaxes->setItem(DMLookupTables->cxEditRepositoryLookupTableCheckComboBoxTaxRate);
        // Company ID shows only where there is more than one company to choose.
        Data::Dataset *companies = DMLookupTables->FDMemTableCompanyInfo;
        dxLayoutItemCompanyID->setVisible(companies && companies->isActive() && companies->recordCount() > 1);
        if (Ui::FieldLink *company = Ui::FieldLink::of(cxDBLookupComboBoxCompanyID))
            company->setRepositoryItem(DMLookupTables->cxEditRepositoryLookupTableLookupComboBoxCompanyID);
    }
    TDMOrder *order = qobject_cast<TDMOrder *>(orderModule());
    if (order && order->CustomerModule)
        if (Ui::FieldLink *city = Ui::FieldLink::of(cxDBLookupComboBoxShipToCity))
            city->setRepositoryItem(order->CustomerModule->cxEditRepositoryCustomerLookupComboBoxCity);
    if (TDMSystem *system = GetDMSystem()) {
        const QSignalBlocker quiet(cxDBComboBoxShipToProvince);
        cxDBComboBoxShipToProvince->addItems(system->cxEditRepositorySystemComboBoxProvince->items);
        if (Ui::FieldLink *province = Ui::FieldLink::of(cxDBComboBoxShipToProvince))
            province->refresh();
    }
    // Only the contacts that take tickets by mail.
    for (Data::DataSource *contacts : {order ? order->DataSourceContact : nullptr,
                                       order && order->CustomerModule ? order->CustomerModule->DataSourceCustomerContact : nullptr})
        if (Data::Dataset *rows = datasetOf(contacts)) {
            rows->setFilter(QStringLiteral("email_ticket > 0"));
            rows->setFiltered(true);
        }
}

void TFrameTicketRetail::applyTrailerSettings()
{
    const bool trailer1 = FWeighOutSettings->GetAllowTrailer1();
    const bool trailer2 = FWeighOutSettings->GetAllowTrailer2();
    for (Ui::LayoutItem *item : {dxLayoutItemTrailer1, dxLayoutItemCarrierTrailer1})
        item->setVisible(trailer1);
    for (Ui::LayoutItem *item : {dxLayoutItemTrailer2, dxLayoutItemCarrierTrailer2})
        item->setVisible(trailer2);
    // A row with nothing in it draws no empty frame.
    dxLayoutGroupTrailer1Row->setVisible(trailer1);
    dxLayoutGroupTrailer2Row->setVisible(trailer2);
    // The tare items stay out of view unless the operator places them, and then follow the setting.
    if (!trailer1)
        dxLayoutItemTrailer1Tare->setVisible(false);
    if (!trailer2)
        dxLayoutItemTrailer2Tare->setVisible(false);
    if (Data::Dataset *trucks = datasetOf(TruckList)) {
        trucks->setFilter(QStringLiteral("vehicle_type <> 'TRAILER'"));
        trucks->setFiltered(true);
    }
    applyTrailerLists();
}

// The trailer lists are open exactly while their items show (the module's header open fills
// them again).
void TFrameTicketRetail::applyTrailerLists()
{
    const auto openExactly = [](Data::DataSource *list, bool open) {
        Data::Dataset *rows = datasetOf(list);
        if (!rows)
            return;
        if (open && !rows->isActive())
            rows->open();
        else if (!open && rows->isActive())
            rows->close();
    };
    openExactly(Trailer1List, dxLayoutItemTrailer1->isVisible());
    openExactly(Trailer2List, dxLayoutItemTrailer2->isVisible());
}

void TFrameTicketRetail::openDeviceWindows()
{
    if (!FWeighOutSettings->IODeviceIPAddress.isEmpty()) {
        if (!TrafficSignalWindow)
            TrafficSignalWindow = new TFormTrafficSignal(nullptr);
        TrafficSignalWindow->OpenDevice(FWeighOutSettings->IODeviceIPAddress);
        TrafficSignalWindow->show();
    }
    if (FWeighOutSettings->IPCameraCaptureEnabled) {
        if (!CameraWindow)
            CameraWindow = new TFormIPCamera(nullptr);
        CameraWindow->show();
        ActionTicketItemCaptureImage->setEnabled(true);
        FCameraSnapshots = std::make_unique<CameraWindowSnapshots>();
        SnapshotSource = FCameraSnapshots.get();
    }
}

void TFrameTicketRetail::applyWeighedBy()
{
    Data::Dataset *weighers = FDMTicketsRetail->QueryWeighedBy;
    const int count = weighers && weighers->isActive() ? weighers->recordCount() : 0;
    if (count == 1) {
        weighers->first();
        const QString weigher = weighers->fieldByName(QStringLiteral("weighed_by"))->asString();
        cxDBLookupComboBoxWeighedBy->setCurrentIndex(0);
        Data::Dataset *header = headers();
        if (header && header->isActive() && !header->isEmpty()) {
            if (header->state() == Data::DatasetState::Browse)
                header->edit();
            header->fieldByName(QStringLiteral("weighed_by"))->setAsString(weigher);
            header->post();
        }
    } else {
        cxDBLookupComboBoxWeighedBy->setCurrentIndex(-1);
    }
    dxLayoutItemWeighedBy->setVisible(count >= 1);
}

void TFrameTicketRetail::applyShipToCaptions()
{
    Data::Dataset *customers = datasetOf(_DataSourceCustomer);
    if (!customers)
        return;
    if (Data::Field *province = customers->findField(QStringLiteral("shipto_province")))
        dxLayoutItemShipToProvince->setCaption(province->displayLabel() + QLatin1Char(':'));
    if (Data::Field *postal = customers->findField(QStringLiteral("shipto_postal_code")))
        dxLayoutItemShipToPostalCode->setCaption(postal->displayLabel() + QLatin1Char(':'));
}

void TFrameTicketRetail::fillPrinters()
{
    cxComboBoxPrinters->clear();
    cxComboBoxPrinters->addItems(Report::ReportPrinters());
    cxComboBoxPrinters->setCurrentIndex(cxComboBoxPrinters->count() > 0 ? 0 : -1);
}

TFrameQGrid *TFrameTicketRetail::createGrid(Ui::LayoutItem *place, QLabel *placeholder, const QString &settingsName, const QString &componentName)
{
    if (place->control() == placeholder)
        place->replaceControl(nullptr);
    placeholder->hide();
    auto *grid = new TFrameQGrid(this, settingsName);
    grid->setObjectName(componentName);
    grid->SetSettingsFolder(QDir(TDMFolderUtils().GetLayoutFolder()).filePath(objectName()));
    grid->SetLayoutFileName(settingsName + QStringLiteral("_grid.ini"));
    grid->SetPrintFileName(settingsName + QStringLiteral("_print.bin"));
    return grid;
}

void TFrameTicketRetail::TimerOpenScaleTimer()
{
    TimerOpenScale->stop();
    if (FDMScale)
        return;
    try {
        FDMScale = new TDMScale(nullptr, dxGaugeControl1DigitalScale1, nullptr);
        FDMScale->EnableDataSources();
    } catch (const std::exception &error) {
        // The screen goes on without a scale; its weight stays 0.
        delete FDMScale;
        FDMScale = nullptr;
        Ui::ShowException(error);
        return;
    }
    FDMScale->NotifyWindow = this;
    // The chooser becomes an editor of the module's scale list: choosing an entry connects.
    Ui::EditRepositoryItem *lookup = FDMScale->cxEditRepositoryScaleLookupComboBoxScaleName;
    if (auto *editor = qobject_cast<QComboBox *>(lookup->createEditor(this))) {
        editor->setObjectName(QStringLiteral("cxLookupComboBoxScaleName"));
        editor->setMinimumWidth(cxLookupComboBoxScaleName->minimumWidth());
        delete dxLayoutItemScaleName->replaceControl(editor);
        cxLookupComboBoxScaleName = editor;
    }
    Data::Dataset *scales = datasetOf(FDMScale->DataSourceScaleGeneral);
    QString first;
    if (scales && scales->isActive() && !scales->isEmpty()) {
        scales->first();
        first = scales->fieldByName(QStringLiteral("description"))->asString();
    }
    const int index = cxLookupComboBoxScaleName->findText(first);
    if (index >= 0 && index != cxLookupComboBoxScaleName->currentIndex())
        cxLookupComboBoxScaleName->setCurrentIndex(index);
    else if (index >= 0)
        emit lookup->change(cxLookupComboBoxScaleName);
    else if (cxLookupComboBoxScaleName->isEditable())
        cxLookupComboBoxScaleName->setEditText(first);
    dxLayoutItemScaleName->setVisible(!scales || !scales->isActive() || scales->recordCount() != 1);
    connect(cxButtonScaleLockWeight, &QPushButton::clicked, FDMScale->ScaleLockWeight, &QAction::trigger);
    connect(FDMScale->ScaleLockWeight, &QAction::toggled, cxButtonScaleLockWeight, &QPushButton::setChecked);
    if (FWeighOutSettings->GetAllowSplitWeigh()) {
        if (!SplitWeighForm)
            SplitWeighForm = new TFormSplitWeigh(nullptr);
        SplitWeighForm->SetGetWeightAction(ActionSplitWeighAdd);
        SplitWeighForm->show();
    }
}

TFormSplitWeigh *TFrameTicketRetail::SplitWeighWindow() const
{
    return SplitWeighForm;
}

void TFrameTicketRetail::UpdateScaleWeight(int weight)
{
    CurrentScaleWeight = weight;
    int effective = CurrentScaleWeight;
    if (SplitWeighForm) {
        bool ok = false;
        const int total = SplitWeighForm->findChild<QLabel *>(QStringLiteral("cxLabelTotal"))
                              ? SplitWeighForm->findChild<QLabel *>(QStringLiteral("cxLabelTotal"))->text().trimmed().toInt(&ok)
                              : 0;
        if (ok && total >= 1)
            effective = total;
    }
    NetWeight = effective - TotalTare;
    ShowOverUnder(effective - AllowedWeight);
    LabelNetWtValue->setText(QString::asprintf("%i", NetWeight));
}

void TFrameTicketRetail::ActionSplitWeighAddExecute()
{
    if (SplitWeighForm)
        SplitWeighForm->AddWeight(QString::asprintf("%i", CurrentScaleWeight));
}

void TFrameTicketRetail::MessageHandler(Sys::WindowMessage &message)
{
    switch (message.msg) {
    case WM_SCALE_WEIGHT:
        if (FDMScale)
            UpdateScaleWeight(FDMScale->GetWeight());
        break;
    case WM_SCALE_SELECTED:
        if (FDMScale && CameraWindow) {
            repaint();
            CameraWindow->SetScaleName(FDMScale->ScaleName);
        }
        break;
    default:
        break;
    }
}

QSize InspectorWindowSize(const QSize &monitor)
{
    const int height = int(0.8 * monitor.height());
    const int width = monitor.width() < 801 ? monitor.width() : int(0.5 * monitor.width());
    return {width, height};
}

void ShowInspectorWindow(const TInspectorSetup &setup, QObject *module)
{
    QDialog form(nullptr);
    form.setObjectName(QStringLiteral("FormInspector"));
    form.setWindowTitle(QStringLiteral("Inspector"));
    form.setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QScreen *screen = Ui::MainForm() && Ui::MainForm()->screen() ? Ui::MainForm()->screen() : QGuiApplication::primaryScreen();
    const QSize size = InspectorWindowSize(screen ? screen->size() : QSize(1366, 768));
    form.resize(size);
    auto *layout = new QVBoxLayout(&form);
    layout->setContentsMargins(12, 0, 12, 0);
    auto *frame = Ui::Create<TFrameLayoutDBVGrid>(&form);
    if (setup)
        setup(frame->cxDBVerticalGrid1, module, QString());
    frame->cxDBNavigator1->setDataSource(frame->cxDBVerticalGrid1->dataSource());
    layout->addWidget(frame);
    if (screen)
        form.move(screen->geometry().center() - QPoint(size.width() / 2, size.height() / 2));
    form.exec();
    delete frame;
}

void RegisterRetailTicketScreen()
{
    TTileScreen screen;
    screen.create = [](TTileScreenContext &context) -> QWidget * { return Ui::Create<TFrameTicketRetail>(context.mainWindow); };
    screen.afterShow = [](QWidget *page, TTileScreenContext &) {
        if (auto *retail = qobject_cast<TFrameTicketRetail *>(page))
            retail->TimerOpenScale->start();
    };
    TileScreens::Register(QStringLiteral("TFrameTicketRetail"), std::move(screen));
}
