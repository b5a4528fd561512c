#include "MasterData/Editors/FrameEditorTruck.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include "Database/Helpers/Dbhelpers.h"
#include "Database/Lookups/ShownWeightUnit.h"
#include "Grids/QGridHelpers.h"
#include "Devices/Readers/DMCardReader2.h"
#include "Devices/Readers/DMCardReader2Settings.h"
#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Devices/Scale/WeightUnitWords.h"
#include "Devices/Screens/ScaleNote.h"
#include "Helper/Ui/MenuImages.h"
#include "Accounting/DMImportExport.h"
#include "MasterData/Editors/Base/FrameEditorControls.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/DataControls/FieldLink.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Platform/Ui/Core/ImageList.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/ActionRoutine.h"

using namespace EditorControls;

namespace {

// Letters shown in capitals as they are typed.
class UpperCaseValidator : public QRegularExpressionValidator {
public:
    UpperCaseValidator(const QString &pattern, QObject *parent) : QRegularExpressionValidator(QRegularExpression(pattern), parent) {}
    State validate(QString &input, int &position) const override
    {
        input = input.toUpper();
        return QRegularExpressionValidator::validate(input, position);
    }
};

// The shared menu images the VIN item shows: incomplete, and all 17 characters there.
constexpr int vinIncompleteImage = 163;
constexpr int vinCompleteImage = 184;

// The widest the id fields and their lists' columns are made, in characters.
constexpr int IdColumnChars = 40;

const QString vinPattern = QStringLiteral("[a-hj-npr-zA-HJ-NPR-Z0-9]{0,17}");

} // namespace

TFrameEditorTruck::TFrameEditorTruck(QWidget *owner) : TFrameEditor(owner, QStringLiteral("FrameEditorTruck"))
{
    FCardReader = new TDMCardReader2(nullptr);
    FScale = new TDMScale(nullptr, nullptr, nullptr);
    Ui::LayoutGroup *tabs = dxLayoutControl1GroupEditControls;
    tabs->setTabbed(true);

    Ui::LayoutGroup *general = AddTab(tabs, QStringLiteral("dxLayoutGroupGeneral"), QStringLiteral("General"));
    Ui::LayoutGroup *idRow = AddRow(general, QStringLiteral("dxLayoutGroupTruckID"), QStringLiteral("Truck ID"));
    cxDBTextEditTruckID = AddTextEdit(this, idRow, QStringLiteral("cxDBTextEditTruckID"), QStringLiteral("Truck ID:"), QStringLiteral("truck_id"));
    AddNote(idRow, QStringLiteral("dxLayoutLabeledItemAutoGen"), QStringLiteral("If Truck ID is empty, an ID will be generated automatically"));
    dxLayoutLabeledItemAutoGen = FindItem(this, QStringLiteral("dxLayoutLabeledItemAutoGen"));
    dxLayoutLabeledItemAutoGen->setVisible(false);
    cxDBLookupComboBoxOwner = AddLookupCombo(this, general, QStringLiteral("cxDBLookupComboBoxOwner"), QStringLiteral("Carrier/Owner:"),
                                             QStringLiteral("owner"));
    cxDBLookupComboBoxDriver = AddLookupCombo(this, general, QStringLiteral("cxDBLookupComboBoxDriver"), QStringLiteral("Driver:"),
                                              QStringLiteral("driver"));
    cxDBLookupComboBoxDescription = AddLookupCombo(this, general, QStringLiteral("cxDBLookupComboBoxDescription"),
                                                   QStringLiteral("Description:"), QStringLiteral("description"));
    // Typed or chosen: a new site's list may not hold the type yet, and a type typed that is
    // not offered is refused in words (BindVehicleTypes).
    cxDBLookupComboBoxVehicleType = AddLookupCombo(this, general, QStringLiteral("cxDBLookupComboBoxVehicleType"),
                                                   QStringLiteral("Vehicle type:"), QStringLiteral("vehicle_type"));
    Ui::LayoutGroup *weights = AddRow(general, QStringLiteral("dxLayoutGroupWeights"), QStringLiteral("Tare"));
    cxDBTextEditTare = AddTextEdit(this, weights, QStringLiteral("cxDBTextEditTare"), QStringLiteral("Tare:"), QStringLiteral("tare"));
    cxDBTextEditTare->setAlignment(Qt::AlignRight);
    // The truck's tare is kept, shown and typed in the database's unit; a computer whose scale
    // shows another unit says so, so that the kilograms of the gauge beside it are not typed
    // where pounds are kept.
    const ShownWeightUnit unit(TWeighOutSettings::KeptDefaultTicketUnit());
    ItemOf(this, cxDBTextEditTare)->setCaption(unit.StoredUnitCaption(QStringLiteral("Tare")));
    cxDBLabelTareDate = AddFieldLabel(this, weights, QStringLiteral("cxDBLabelTareDate"), QStringLiteral("Last Tared:"), QStringLiteral("tare_date"));
    cxDBCheckBoxManualTare = AddCheckBox(this, weights, QStringLiteral("cxDBCheckBoxManualTare"), QStringLiteral("Manual"),
                                         QStringLiteral("manual_tare"), 1, 0);
    cxDBCheckBoxManualTare->setToolTip(QStringLiteral("A=Auto, M=Manual"));
    Ui::LayoutGroup *gross = AddRow(general, QStringLiteral("dxLayoutGroupGross"), QStringLiteral("Gross Weights"));
    cxDBTextEditRGW = AddTextEdit(this, gross, QStringLiteral("cxDBTextEditRGW"), QStringLiteral("Registered Gross Weight:"), QStringLiteral("rgw"));
    cxDBTextEditRGW->setToolTip(QStringLiteral("Registered Gross Weight"));
    cxDBLabelAllowed = AddFieldLabel(this, gross, QStringLiteral("cxDBLabelAllowed"), QStringLiteral("Allowed:"), QStringLiteral("allowed"));
    cxDBTextEditAGW = AddTextEdit(this, gross, QStringLiteral("cxDBTextEditAGW"), QStringLiteral("Allowable Gross Weight:"), QStringLiteral("agw"));
    cxDBTextEditAGW->setToolTip(QStringLiteral("Allowable Gross Weight"));
    // The truck's weights are kept and typed in the database's unit, and say which.
    for (const auto &[weight, caption] : {std::pair<QWidget *, const char *>{cxDBTextEditRGW, "Registered Gross Weight"},
                                          {cxDBLabelAllowed, "Allowed"}, {cxDBTextEditAGW, "Allowable Gross Weight"}})
        ItemOf(this, weight)->setCaption(unit.StoredUnitCaption(QLatin1String(caption)));
    cxDBCheckBoxAllowOverloads = AddCheckBox(this, gross, QStringLiteral("cxDBCheckBoxAllowOverloads"), QStringLiteral("Allow Overloads"),
                                             QStringLiteral("allow_overloads"), 1, 0);
    Ui::LayoutGroup *scaleRow = AddRow(general, QStringLiteral("dxLayoutGroupScale"), QStringLiteral("Scale"));
    cxLookupComboBoxScaleName = new QComboBox(this);
    cxLookupComboBoxScaleName->setObjectName(QStringLiteral("cxLookupComboBoxScaleName"));
    dxLayoutItemScaleName = scaleRow->addItem(QStringLiteral("dxLayoutItemScaleName"), QStringLiteral("Scale:"), cxLookupComboBoxScaleName);
    // A site without a scale reads why the gauge stays blank where the chooser would stand, as
    // on the weighing screens.
    cxLabelNoScale = MakeScaleNoteLabel(this);
    dxLayoutItemNoScale = scaleRow->addItem(QStringLiteral("dxLayoutItemNoScale"), QString(), cxLabelNoScale);
    dxLayoutItemNoScale->setCaptionVisible(false);
    dxLayoutItemNoScale->setVisible(false);
    dxGaugeControl1 = new Ui::GaugeControl(this);
    dxGaugeControl1->setObjectName(QStringLiteral("dxGaugeControl1"));
    // The display and the button keep their size whether the chooser shows or not; the row's
    // room beyond them goes to the chooser, or to the empty space after them.
    dxGaugeControl1->setFixedSize(320, 44);
    dxGaugeControl1DigitalScale1 = dxGaugeControl1->addScale(Ui::GaugeScaleKind::Digital);
    dxGaugeControl1DigitalScale1->setObjectName(QStringLiteral("dxGaugeControl1DigitalScale1"));
    dxGaugeControl1DigitalScale1->setDigitCount(7);
    dxGaugeControl1DigitalScale1->setText(QStringLiteral("-888888"));
    scaleRow->addItem(QStringLiteral("dxLayoutItemGauge"), QString(), dxGaugeControl1)->setCaptionVisible(false);
    cxButtonUpdateTare = new QPushButton(QStringLiteral("Update Tare"), this);
    cxButtonUpdateTare->setObjectName(QStringLiteral("cxButtonUpdateTare"));
    cxButtonUpdateTare->setToolTip(QStringLiteral("Update Tare"));
    cxButtonUpdateTare->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    scaleRow->addItem(QStringLiteral("dxLayoutItemUpdateTare"), QString(), cxButtonUpdateTare)->setCaptionVisible(false);
    auto *scaleRowSpace = new QWidget(this);
    scaleRowSpace->setObjectName(QStringLiteral("dxLayoutEmptySpaceScale"));
    scaleRowSpace->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    dxLayoutEmptySpaceScale = scaleRow->addItem(QStringLiteral("dxLayoutEmptySpaceScale"), QString(), scaleRowSpace);
    dxLayoutEmptySpaceScale->setCaptionVisible(false);
    // Side by side the weights and the scale need more than a 1024 px monitor leaves the page:
    // what does not fit goes on in the next line, each field with its caption.
    for (Ui::LayoutGroup *row : {weights, gross, scaleRow})
        row->setWrapItems(true);

    Ui::LayoutGroup *licencing = AddTab(tabs, QStringLiteral("dxLayoutGroupLicencing"), QStringLiteral("Licencing"));
    cxDBMaskEditVehicleLicence = AddTextEdit(this, licencing, QStringLiteral("cxDBMaskEditVehicleLicence"), QStringLiteral("Licence plate:"),
                                             QStringLiteral("vehicle_licence"));
    cxDBMaskEditVehicleLicence->setValidator(new UpperCaseValidator(QStringLiteral("[0-9A-Z]*"), cxDBMaskEditVehicleLicence));
    cxDBDateEditVehicleLicenceExpiry = AddTextEdit(this, licencing, QStringLiteral("cxDBDateEditVehicleLicenceExpiry"),
                                                   QStringLiteral("Expiry date:"), QStringLiteral("vehicle_licence_expiry"));
    Ui::LayoutGroup *vinRow = AddRow(licencing, QStringLiteral("dxLayoutGroupVIN"), QStringLiteral("V.I.N."));
    cxDBMaskEditVIN = AddTextEdit(this, vinRow, QStringLiteral("cxDBMaskEditVIN"), QStringLiteral("V.I.N.:"), QStringLiteral("vehicle_registration"));
    cxDBMaskEditVIN->setValidator(new UpperCaseValidator(vinPattern, cxDBMaskEditVIN));
    dxLayoutItemVIN = ItemOf(this, cxDBMaskEditVIN);
    dxLayoutItemVIN->setImage(MenuImages ? MenuImages->MainMenu->icon(vinIncompleteImage) : QIcon());
    AddNote(vinRow, QStringLiteral("dxLayoutLabeledItemVINCharCount"), QStringLiteral("0"))->setWordWrap(false);
    dxLayoutLabeledItemVINCharCount = FindItem(this, QStringLiteral("dxLayoutLabeledItemVINCharCount"));

    Ui::LayoutGroup *trailers = AddTab(tabs, QStringLiteral("dxLayoutGroupTrailers"), QStringLiteral("Trailers"));
    Ui::LayoutGroup *trailer1 = AddRow(trailers, QStringLiteral("dxLayoutGroupTrailer1"), QStringLiteral("Trailer 1"));
    cxDBLookupComboBoxTrailer1 = AddLookupCombo(this, trailer1, QStringLiteral("cxDBLookupComboBoxTrailer1"), QStringLiteral("Trailer 1:"),
                                                QStringLiteral("trailer_1"));
    cxDBTextEditTrailer1Tare = AddTextEdit(this, trailer1, QStringLiteral("cxDBTextEditTrailer1Tare"), QStringLiteral("Tare:"),
                                           QStringLiteral("trailer_1_tare"));
    Ui::LayoutGroup *trailer2 = AddRow(trailers, QStringLiteral("dxLayoutGroupTrailer2"), QStringLiteral("Trailer 2"));
    cxDBLookupComboBoxTrailer2 = AddLookupCombo(this, trailer2, QStringLiteral("cxDBLookupComboBoxTrailer2"), QStringLiteral("Trailer 2:"),
                                                QStringLiteral("trailer_2"));
    cxDBTextEditTrailer2Tare = AddTextEdit(this, trailer2, QStringLiteral("cxDBTextEditTrailer2Tare"), QStringLiteral("Tare:"),
                                           QStringLiteral("trailer_2_tare"));

    Ui::LayoutGroup *printing = AddTab(tabs, QStringLiteral("dxLayoutGroupTicketPrinting"), QStringLiteral("Ticket Printing"));
    AddNote(printing, QStringLiteral("dxLayoutLabeledItemRecall"),
            QStringLiteral("Choose the values that you would like stored and recalled automatically when this Truck is weighed."));
    auto recallRow = [this, printing](const QString &rowName, QComboBox **combo, const QString &comboName, const QString &caption,
                                      const QString &field, const QString &boxName, const QString &recallField) {
        Ui::LayoutGroup *row = AddRow(printing, rowName, QStringLiteral("Recall ") + caption.chopped(1));
        *combo = AddLookupCombo(this, row, comboName, caption, field);
        AddCheckBox(this, row, boxName, QStringLiteral("Recall"), recallField, 1, 0);
    };
    recallRow(QStringLiteral("dxLayoutGroupRecallCustomer"), &cxDBLookupComboBoxCustomerID, QStringLiteral("cxDBLookupComboBoxCustomerID"),
              QStringLiteral("Customer ID:"), QStringLiteral("customer_id"), QStringLiteral("cxDBCheckBoxUseLastCustomerID"),
              QStringLiteral("use_last_customer_id"));
    recallRow(QStringLiteral("dxLayoutGroupRecallOrder"), &cxDBLookupComboBoxOrderID, QStringLiteral("cxDBLookupComboBoxOrderID"),
              QStringLiteral("Order ID:"), QStringLiteral("contract_id"), QStringLiteral("cxDBCheckBoxUseLastContract"),
              QStringLiteral("use_last_contract"));
    recallRow(QStringLiteral("dxLayoutGroupRecallItem"), &cxDBLookupComboBoxItemID, QStringLiteral("cxDBLookupComboBoxItemID"),
              QStringLiteral("Item ID:"), QStringLiteral("contract_item"), QStringLiteral("cxDBCheckBoxUseLastContractItem"),
              QStringLiteral("use_last_contract_item"));
    recallRow(QStringLiteral("dxLayoutGroupRecallZone"), &cxDBLookupComboBoxZone, QStringLiteral("cxDBLookupComboBoxZone"),
              QStringLiteral("Zone ID:"), QStringLiteral("zone"), QStringLiteral("cxDBCheckBoxUseLastZone"), QStringLiteral("use_last_zone"));
    AddCheckBox(this, printing, QStringLiteral("cxDBCheckBoxUseImageDriverSignature"), QStringLiteral("Print stored signature image"),
                QStringLiteral("use_image_driver_signature"));

    dxLayoutGroupIdentification = AddTab(tabs, QStringLiteral("dxLayoutGroupIdentification"), QStringLiteral("Identification"));
    createIdentificationTab(dxLayoutGroupIdentification);

    Ui::LayoutGroup *contact = AddTab(tabs, QStringLiteral("dxLayoutGroupContact"), QStringLiteral("Contact"));
    Ui::LayoutGroup *phone1 = AddRow(contact, QStringLiteral("dxLayoutGroupPhone1"), QStringLiteral("Phone 1"));
    AddLookupCombo(this, phone1, QStringLiteral("cxDBComboBoxPhone1Description"), QStringLiteral("Phone 1:"), QStringLiteral("phone1_description"));
    AddTextEdit(this, phone1, QStringLiteral("cxDBTextEditPhone1"), QStringLiteral("Number:"), QStringLiteral("phone1"));
    Ui::LayoutGroup *phone2 = AddRow(contact, QStringLiteral("dxLayoutGroupPhone2"), QStringLiteral("Phone 2"));
    AddLookupCombo(this, phone2, QStringLiteral("cxDBComboBoxPhone2Description"), QStringLiteral("Phone 2:"), QStringLiteral("phone2_description"));
    AddTextEdit(this, phone2, QStringLiteral("cxDBTextEditPhone2"), QStringLiteral("Number:"), QStringLiteral("phone2"));
    AddTextEdit(this, contact, QStringLiteral("cxDBTextEditContactName"), QStringLiteral("Name:"), QStringLiteral("contact_name"));
    AddTextEdit(this, contact, QStringLiteral("cxDBButtonEditContactEmail"), QStringLiteral("Email:"), QStringLiteral("contact_email"));
    AddTextEdit(this, contact, QStringLiteral("cxDBTextEditContactOther"), QStringLiteral("Other:"), QStringLiteral("contact_other"));

    Ui::LayoutGroup *unattended = AddTab(tabs, QStringLiteral("dxLayoutGroupUnattended"), QStringLiteral("Unattended Weighing"));
    cxDBTextEditPayrollCode = AddTextEdit(this, unattended, QStringLiteral("cxDBTextEditPayrollCode"), QStringLiteral("ID:"),
                                          QStringLiteral("payroll_code"));
    Ui::LayoutGroup *capture = AddRow(unattended, QStringLiteral("dxLayoutGroupCaptureID"), QStringLiteral("Card Capture"));
    cxLookupComboBoxCardReaderName = new QComboBox(this);
    cxLookupComboBoxCardReaderName->setObjectName(QStringLiteral("cxLookupComboBoxCardReaderName"));
    capture->addItem(QStringLiteral("dxLayoutItemCardReaderName"), QStringLiteral("Card reader:"), cxLookupComboBoxCardReaderName);
    cxButtonCaptureID = new QPushButton(QStringLiteral("Capture Card ID"), this);
    cxButtonCaptureID->setObjectName(QStringLiteral("cxButtonCaptureID"));
    cxButtonCaptureID->setCheckable(true);
    capture->addItem(QStringLiteral("dxLayoutItemCaptureID"), QString(), cxButtonCaptureID)->setCaptionVisible(false);
    AddNote(capture, QStringLiteral("dxLayoutLabeledItemCapturedCharCount"), QString())->setWordWrap(false);
    dxLayoutLabeledItemCapturedCharCount = FindItem(this, QStringLiteral("dxLayoutLabeledItemCapturedCharCount"));
    cxDBLookupComboBoxAutoCompleteMode = AddLookupCombo(this, unattended, QStringLiteral("cxDBLookupComboBoxAutoCompleteMode"),
                                                        QStringLiteral("Auto-complete mode:"), QStringLiteral("use_stored_tare"), false);

    dxLayoutGroupTareLog = AddTab(tabs, QStringLiteral("dxLayoutGroupTareLog"), QStringLiteral("Tare Log"));
    dxLayoutGroupTareLog->setVisible(false);

    ActionBeforeImport = ActionListUser->add(QStringLiteral("ActionBeforeImport"), QStringLiteral("ActionBeforeImport"));
    ActionAfterImport = ActionListUser->add(QStringLiteral("ActionAfterImport"), QStringLiteral("ActionAfterImport"));
    connect(ActionBeforeImport, &QAction::triggered, this, &TFrameEditorTruck::BeforeImportExecute);
    connect(ActionAfterImport, &QAction::triggered, this, &TFrameEditorTruck::AfterImportExecute);

    Ui::ConnectShowingErrors(cxButtonUpdateTare, &QPushButton::clicked, this, &TFrameEditorTruck::cxButtonUpdateTareClick);
    Ui::ConnectShowingErrors(cxButtonCaptureID, &QPushButton::clicked, this, &TFrameEditorTruck::cxButtonCaptureIDClick);
    connect(cxLookupComboBoxCardReaderName, &QComboBox::currentIndexChanged, this, [this](int index) {
        Data::Dataset *readers = FCardReader->GetSettings()->QueryGeneral;
        if (index >= 0 && readers->isActive())
            readers->locate(QStringLiteral("name"), cxLookupComboBoxCardReaderName->itemData(index));
    });
    connect(DataSourceFrameEditor, &Data::DataSource::dataChange, this,
            [this](Data::DataSource *, Data::Field *field) { DataSourceFrameEditorDataChange(field); });
    connect(cxDBMaskEditVIN, &QLineEdit::textChanged, this, &TFrameEditorTruck::UpdateVINCharCount);
    connect(cxLookupComboBoxScaleName, &QComboBox::currentIndexChanged, this, [this] {
        if (FScale->cxEditRepositoryScaleLookupComboBoxScaleName)
            emit FScale->cxEditRepositoryScaleLookupComboBoxScaleName->change(cxLookupComboBoxScaleName);
    });
}

TFrameEditorTruck::~TFrameEditorTruck()
{
    // The lists outlive this part of the editor: while the base editor goes they may still change.
    for (const QMetaObject::Connection &follower : std::as_const(m_vehicleTypeFollowers))
        disconnect(follower);
    if (Ui::FieldLink *link = Ui::FieldLink::of(cxDBLookupComboBoxVehicleType))
        link->setCheck({});
    releaseIdentificationTab();
    FBeforeImportAction = nullptr;
    FAfterImportAction = nullptr;
    FCardReader->NotifyWindow = nullptr;
    delete FCardReader;
    FCardReader = nullptr;
    delete FScale;
    FScale = nullptr;
}

void TFrameEditorTruck::BeforeDestruction() {}

void TFrameEditorTruck::AfterConstruction()
{
    TFrameEditor::AfterConstruction();
    FScale->SetGaugeScale(dxGaugeControl1DigitalScale1);
    fillScaleChooser();
    UpdateVINCharCount();
    // No reader defined leaves the chooser empty; capturing then opens nothing.
    fillCardReaderChooser();
    setCapturedText(QString());
    FCardReader->NotifyWindow = this;
    FBeforeImportAction = ActionBeforeImport;
    FAfterImportAction = ActionAfterImport;
}

void TFrameEditorTruck::BeforeImportExecute()
{
    FImportExport->DerivedColumns = TDMTruck::ImportDerivedColumns();
}

void TFrameEditorTruck::AfterImportExecute()
{
    auto *trucks = qobject_cast<Data::Query *>(BoundDataSet());
    if (!trucks)
        return;
    try {
        TDMTruck::AfterImport(trucks->connection());
        if (trucks->isActive())
            trucks->refresh();
    } catch (const std::exception &error) {
        Ui::ShowException(error);
    }
}

void TFrameEditorTruck::fillCardReaderChooser()
{
    QSignalBlocker quiet(cxLookupComboBoxCardReaderName);
    cxLookupComboBoxCardReaderName->clear();
    Data::Dataset *readers = FCardReader->GetSettings()->QueryGeneral;
    if (!readers->isActive())
        return;
    const Data::Field *name = readers->findField(QStringLiteral("name"));
    const Data::Field *description = readers->findField(QStringLiteral("description"));
    for (int row = 0; name && description && row < readers->recordCount(); ++row)
        cxLookupComboBoxCardReaderName->addItem(readers->valueAt(row, description).toString(), readers->valueAt(row, name));
    if (cxLookupComboBoxCardReaderName->count() > 0) {
        cxLookupComboBoxCardReaderName->setCurrentIndex(0);
        readers->locate(QStringLiteral("name"), cxLookupComboBoxCardReaderName->itemData(0));
    }
}

void TFrameEditorTruck::setCapturedText(const QString &text)
{
    if (auto *label = qobject_cast<Ui::MarkupLabel *>(dxLayoutLabeledItemCapturedCharCount->control()))
        label->setMarkup(text);
}

QString TFrameEditorTruck::capturedText() const
{
    const auto *label = qobject_cast<const Ui::MarkupLabel *>(dxLayoutLabeledItemCapturedCharCount->control());
    return label ? label->markup() : QString();
}

// ---- the card capture ----

void TFrameEditorTruck::cxButtonCaptureIDClick()
{
    if (cxButtonCaptureID->isChecked()) {
        FCardReader->NotifyWindow = this;
        m_captureTruck = currentTruckKey();
        FCardReader->PortConnect->trigger();
    } else {
        FCardReader->PortDisconnect->trigger();
    }
}

void TFrameEditorTruck::MessageHandler(Sys::WindowMessage &message)
{
    switch (message.msg) {
    case WM_CARDREADER_DATA: StoreCardID(); return;
    case WM_CARDREADER_CONNECTED: setCapturedText(QStringLiteral("Waiting...")); return;
    case WM_CARDREADER_DISCONNECTED:
        if (capturedText() == QLatin1String("Waiting..."))
            setCapturedText(QString());
        FCardReader->NotifyWindow = nullptr;
        {
            const QSignalBlocker quiet(cxButtonCaptureID);
            cxButtonCaptureID->setChecked(false);
        }
        return;
    default: TFrameEditor::MessageHandler(message);
    }
}

void TFrameEditorTruck::StoreCardID()
{
    const QString card = FCardReader->ParseData(FCardReader->PopData());
    Data::Dataset *dataset = DataSourceFrameEditor->dataSet();
    Data::Field *field = dataset && dataset->isActive() ? dataset->findField(QStringLiteral("payroll_code")) : nullptr;
    if (!card.isEmpty() && field) {
        setCapturedText(QStringLiteral("%1 characters captured").arg(card.size()));
        const QString stored = field->size() > 0 ? card.left(field->size()) : card;
        try {
            if (dataset->state() == Data::DatasetState::Browse)
                dataset->edit();
            cxDBTextEditPayrollCode->setText(stored);
            field->setValue(stored);
            dataset->post();
        } catch (const VdError &error) {
            Ui::MessageDlg(error.message(), Ui::MsgDlgType::Error, Ui::mbOK);
        }
    }
    FCardReader->PortDisconnect->trigger();
}

// Moving to another truck ends a capture; the same truck shown again (a refresh) does not.
void TFrameEditorTruck::DataSourceFrameEditorDataChange(Data::Field *field)
{
    if (field || !FCardReader->IsPortOpen())
        return;
    if (currentTruckKey() != m_captureTruck)
        FCardReader->PortDisconnect->trigger();
}

QVariant TFrameEditorTruck::currentTruckKey() const
{
    const Data::Dataset *dataset = DataSourceFrameEditor->dataSet();
    const Data::Field *id = dataset && dataset->isActive() && !dataset->isEmpty() ? dataset->findField(QStringLiteral("truck_id")) : nullptr;
    return id ? id->value() : QVariant();
}

void TFrameEditorTruck::fillScaleChooser()
{
    QSignalBlocker quiet(cxLookupComboBoxScaleName);
    cxLookupComboBoxScaleName->clear();
    Data::Dataset *scales = FScale->Settings ? FScale->Settings->QueryScaleGeneral : nullptr;
    int count = 0;
    if (scales && scales->isActive()) {
        const Data::Field *name = scales->findField(QStringLiteral("name"));
        const Data::Field *description = scales->findField(QStringLiteral("description"));
        for (int row = 0; name && description && row < scales->recordCount(); ++row, ++count)
            cxLookupComboBoxScaleName->addItem(scales->valueAt(row, description).toString(), scales->valueAt(row, name));
        cxLookupComboBoxScaleName->setCurrentIndex(-1);
    }
    // Only a choice is offered: one scale is the one weighed on, and none is told.
    dxLayoutItemScaleName->setVisible(count > 1);
    dxLayoutEmptySpaceScale->setVisible(count <= 1);
    ShowScaleNote(cxLabelNoScale, dxLayoutItemNoScale, count == 0 ? ScaleNote::NoScale : ScaleNote::None);
}

void TFrameEditorTruck::OpenScale()
{
    FScale->NotifyWindow = this;
    FScale->EnableDataSources();
    fillScaleChooser();
    Data::Dataset *scales = FScale->Settings->QueryScaleGeneral;
    QString text = scales->isActive() && !scales->isEmpty() ? scales->fieldByName(QStringLiteral("description"))->asString() : QString();
    if (const std::optional<QString> chosen = Sys::FindCmdLineSwitchValue(QStringLiteral("scale-name"))) {
        text = *chosen;
        if (scales->isActive() && scales->locate(QStringLiteral("name"), *chosen, Data::LocateOption::CaseInsensitive))
            text = scales->fieldByName(QStringLiteral("description"))->asString();
    }
    const int index = cxLookupComboBoxScaleName->findText(text);
    cxLookupComboBoxScaleName->setCurrentIndex(-1);
    cxLookupComboBoxScaleName->setCurrentIndex(index);
}

void TFrameEditorTruck::CloseScale()
{
    cxLookupComboBoxScaleName->setCurrentIndex(-1);
    FScale->PortDisconnect->trigger();
}

void TFrameEditorTruck::cxButtonUpdateTareClick()
{
    Data::Dataset *dataset = FDataSource ? FDataSource->dataSet() : nullptr;
    if (!dataset || !dataset->isActive() || dataset->isEmpty())
        return;
    // A reading in no unit the site's table can put in the database's is no tare: the truck
    // keeps the one it has.
    if (FScale->ReadingUnconvertible && !FScale->ManualWeight) {
        Ui::MessageDlg(ScaleUnitRefusedText(FScale->RefusedUnit, FScale->ScaleUnit), Ui::MsgDlgType::Error, Ui::mbOK);
        return;
    }
    CommitFocusedEditor();
    cxDBNavigatorFrameEditor->clickButton(Ui::DBNavigator::Button::Edit);
    if (dataset->state() != Data::DatasetState::Edit && dataset->state() != Data::DatasetState::Insert)
        return;
    if (!FScale->NoData) {
        dataset->fieldByName(QStringLiteral("tare"))->setValue(FScale->GetWeight());
        dataset->fieldByName(QStringLiteral("manual_tare"))->setValue(0);
    }
    dataset->fieldByName(QStringLiteral("tare_date"))->setValue(QDateTime::currentDateTime());
    cxDBNavigatorFrameEditor->clickButton(Ui::DBNavigator::Button::Post);
}

// ---- the vehicle types ----

void TFrameEditorTruck::BindVehicleTypes(Ui::EditRepositoryItem *types)
{
    BindEditItem(cxDBLookupComboBoxVehicleType, types);
    m_vehicleTypes = types && types->listSource ? types->listSource->dataSet() : nullptr;
    // The offer follows the site's list and the trucks' own types as either changes.
    for (Data::Dataset *list : {m_vehicleTypes.data(), BoundDataSet()}) {
        if (!list)
            continue;
        for (auto signal : {&Data::Dataset::afterOpen, &Data::Dataset::afterRefresh, &Data::Dataset::afterPost, &Data::Dataset::afterDelete})
            m_vehicleTypeFollowers << connect(list, signal, this, &TFrameEditorTruck::fillVehicleTypes);
        m_vehicleTypeFollowers << connect(list, &Data::Dataset::rowsReset, this, &TFrameEditorTruck::fillVehicleTypes);
    }
    fillVehicleTypes();
    if (Ui::FieldLink *link = Ui::FieldLink::of(cxDBLookupComboBoxVehicleType))
        link->setCheck([this](const QVariant &value) { checkVehicleType(value); });
}

QStringList TFrameEditorTruck::VehicleTypesOffered() const
{
    QStringList offered;
    const auto add = [&offered](Data::Dataset *list, const QString &fieldName) {
        const Data::Field *field = list && list->isActive() ? list->findField(fieldName) : nullptr;
        for (int row = 0; field && row < list->recordCount(); ++row)
            if (const QString type = list->valueAt(row, field).toString(); !type.isEmpty() && !offered.contains(type))
                offered << type;
    };
    add(m_vehicleTypes, QStringLiteral("type"));
    add(BoundDataSet(), QStringLiteral("vehicle_type"));
    // A trailer is a truck row of this type (the weighing screens store new trailers so, and
    // the trailer lists read it), whether or not the site entered it as a type.
    if (!offered.contains(QStringLiteral("TRAILER"), Qt::CaseInsensitive))
        offered << QStringLiteral("TRAILER");
    return offered;
}

void TFrameEditorTruck::fillVehicleTypes()
{
    QComboBox *combo = cxDBLookupComboBoxVehicleType;
    const QStringList offered = VehicleTypesOffered();
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    if (shown == offered)
        return;
    const QString text = combo->currentText();
    {
        const QSignalBlocker quiet(combo);
        combo->clear();
        combo->addItems(offered);
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
    }
    if (Ui::FieldLink *link = Ui::FieldLink::of(combo); link && !combo->lineEdit()->isModified())
        link->refresh();
}

void TFrameEditorTruck::checkVehicleType(const QVariant &value) const
{
    const QString type = value.toString();
    const QStringList offered = VehicleTypesOffered();
    if (value.isNull() || type.isEmpty() || offered.contains(type))
        return;
    throw VdError(QStringLiteral("\"%1\" is not a vehicle type of this site. Choose one of the list (%2), or enter it in the Vehicle "
                                 "Types tile first.")
                      .arg(type, offered.join(QStringLiteral(", "))));
}

QString TFrameEditorTruck::VINCountText(int characters)
{
    if (characters == 0 || characters == 17)
        return QString();
    return QStringLiteral("%1 characters (17 characters are required)").arg(characters);
}

int TFrameEditorTruck::VINImageIndex(int characters)
{
    if (characters == 0)
        return -1;
    return characters == 17 ? vinCompleteImage : vinIncompleteImage;
}

void TFrameEditorTruck::UpdateVINCharCount()
{
    const int characters = int(cxDBMaskEditVIN->text().size());
    if (auto *label = qobject_cast<Ui::MarkupLabel *>(dxLayoutLabeledItemVINCharCount->control()))
        label->setMarkup(VINCountText(characters));
    const int image = VINImageIndex(characters);
    dxLayoutItemVIN->setImage(image >= 0 && MenuImages ? MenuImages->MainMenu->icon(image) : QIcon());
}

void TFrameEditorTruck::DataSourceFrameEditorStateChange()
{
    TFrameEditor::DataSourceFrameEditorStateChange();
    Data::Dataset *dataset = DataSourceFrameEditor->dataSet();
    if (!dataset)
        return;
    ShowAutoIdNote(this, dxLayoutLabeledItemAutoGen);
    if (dataset->state() != Data::DatasetState::Browse)
        return;
    FitControlToFieldWidth(cxDBLookupComboBoxVehicleType, dataset->findField(QStringLiteral("description")), 64, 2);
    sizeListColumn(cxDBLookupComboBoxVehicleType, 0, dataset->findField(QStringLiteral("vehicle_type")));
    // The ticket defaults as wide as the truck's own fields, their lists' first columns too.
    for (QComboBox *combo : {cxDBLookupComboBoxCustomerID, cxDBLookupComboBoxOrderID, cxDBLookupComboBoxItemID, cxDBLookupComboBoxZone}) {
        const Ui::FieldLink *link = combo ? combo->findChild<Ui::FieldLink *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
        const Data::Field *field = link ? dataset->findField(link->fieldName()) : nullptr;
        SetControlWidthForField(combo, field, IdColumnChars);
        sizeListColumn(combo, 0, field);
    }
    sizeListColumn(cxDBLookupComboBoxItemID, 1, dataset->findField(QStringLiteral("contract_item")));
    if (Ui::EditRepositoryItem *items = BoundItemOf(cxDBLookupComboBoxItemID); items && items->listColumns.size() > 3)
        SetLookupColumnWidthInChars(items, items->listColumns.at(3).fieldName, IdColumnChars);
}

void TFrameEditorTruck::sizeListColumn(QComboBox *combo, int column, const Data::Field *field)
{
    Ui::EditRepositoryItem *item = BoundItemOf(combo);
    if (item && column < item->listColumns.size())
        SetLookupColumnWidthForField(item, item->listColumns.at(column).fieldName, field, IdColumnChars);
}
