/*
 * Builds a scrolling page of ticket settings in code, fills its controls from TWeighOutSettings
 * and writes them back when the page is destroyed. The constructor runs the create functions,
 * which assign the member controls, then connects the change handlers and calls load() last, since
 * load() and the handlers use controls of several groups. load() keeps the stored table and units
 * so that save() can fall back on them when a list has no matching row. The chosen industry
 * decides which settings group shows, and a switch into or out of Retail makes save() give the
 * ticket tables new layouts.
 */
#include "Tickets/Screen/Dialogs/FrameSettingsTicket.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "Database/DMDatabase.h"
#include "Platform/Data/Dataset/Money.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Helper/Services/DMSystem.h"
#include "MasterData/Modules/DMCustomer.h"
#include "MasterData/Modules/DMMaterial.h"
#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/DataControls/LookupNames.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Layout/WholeRowsInView.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Tickets/Data/IndustryLayouts.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

// The position in this list is the number kept in the settings: the combo box is filled in this
// order and its index is saved as WeighOutViewType. Inserting or moving a name would change the
// meaning of stored values, and also of RetailIndustry and the numbers tested in
// WeighOutViewTypePropertiesChange.
const QStringList Industries{QStringLiteral("Generic"),
                             QStringLiteral("Aggregate/Asphalt/Bulk"),
                             QStringLiteral("Agriculture"),
                             QStringLiteral("Recycling"),
                             QStringLiteral("Simple"),
                             QStringLiteral("Retail"),
                             QStringLiteral("Aggregate/Asphalt/Bulk (Compact)"),
                             QStringLiteral("QOV Fuels"),
                             QStringLiteral("Halvenrow")};
// The index of "Retail" in Industries; the two have to change together.
constexpr int RetailIndustry = 5;
constexpr double RoundToExampleValue = 1234.5678;
// The powers of ten the rounding takes; the spin edit allows more.
constexpr int RoundToLimit = 20;
// Takes plain digits or digits grouped by commas in threes, and requires a point with two
// decimals: "1234.50" and "1,234.50" match, "12,34.50" and "12" do not.
const QString MinimumChargeMask = QStringLiteral(R"((\d{1,3}(\,\d{3})*|(\d+))(\.\d{2}))");

// The shared lookups may not exist when the page is built. The caller then passes null items to
// lookupCombo, which makes plain, empty boxes instead.
bool lookupsReady()
{
    return DMLookupTables != nullptr;
}

// A combo box made from a shared lookup item, or a plain one when there is none.
QComboBox *lookupCombo(const char *name, Ui::EditRepositoryItem *item, bool typing)
{
    QComboBox *combo = nullptr;
    if (item) {
        // The company lookup is shared with other screens as a fixed list: only this editor
        // takes typed values, the shared item keeps its style.
        const auto style = item->listStyle;
        if (typing)
            item->listStyle = Ui::EditRepositoryItem::ListStyle::Edit;
        // An editor that is not a combo box casts to null, and the plain box below takes its
        // place, so the caller gets a usable combo box in every case.
        combo = qobject_cast<QComboBox *>(item->createEditor(nullptr));
        item->listStyle = style;
    }
    if (!combo) {
        combo = new QComboBox;
        combo->setEditable(typing);
    }
    combo->setObjectName(QLatin1String(name));
    combo->setMinimumWidth(200);
    combo->setMaximumWidth(360);
    return combo;
}

// The key of the row chosen (its text may name the record beside the key), or the text as
// typed where it names no row.
QString lookupKey(const QComboBox *combo)
{
    const QString text = combo->currentText();
    // Typing into an editable box can leave the current index on the row chosen before, so the row
    // counts just while its text still equals the edit text. With a row "T (Tons)" of key "T"
    // chosen, the result is "T"; if "LB" is then typed over it, the texts differ and "LB" is
    // returned.
    const int index = combo->currentIndex();
    if (index >= 0 && combo->itemText(index) == text && combo->itemData(index).isValid())
        return combo->itemData(index).toString();
    return text;
}

// Chooses the row of the key; a key the list lacks is shown as typed text where typing is
// allowed, else nothing is chosen.
void setLookupKey(QComboBox *combo, const QString &key)
{
    // findData gives -1 for a missing key, and setting that index clears the choice. The index has
    // to be set before the edit text, because changing the index rewrites the text of an editable
    // box.
    const int index = combo->findData(key);
    combo->setCurrentIndex(index);
    if (index < 0 && combo->isEditable())
        combo->setEditText(key);
}

// A code the list lacks though its records are named (a new site's company "1", before the
// company is entered) reads as the company lists read it, "1 (no name)", and still gives the code
// back; a code typed over it is taken as typed.
void setNamedLookupKey(QComboBox *combo, const QString &key)
{
    setLookupKey(combo, key);
    // An empty key adds no row, so a company that was not set stays blank instead of showing a
    // nameless entry.
    if (combo->currentIndex() >= 0 || key.isEmpty())
        return;
    // The row carries the bare key as its data. Choosing it replaces the text setLookupKey had put
    // in the box, and lookupKey later returns the data, so the "(no name)" part does not reach the
    // settings.
    combo->addItem(Ui::CodeAndName(key, QString()), key);
    combo->setCurrentIndex(combo->count() - 1);
}

// The chosen key as text; the fallback when nothing of the list is chosen.
QString lookupKey(const QComboBox *combo, const QString &fallback)
{
    // The fallback protects a stored value that the list does not offer. If the stored unit is
    // "LB" and the list is empty or lacks it, a fixed list has no current row and the result is
    // "LB", not an empty text that would erase the setting.
    if (combo->currentIndex() >= 0 && combo->itemText(combo->currentIndex()) == combo->currentText())
        return combo->currentData().toString();
    // In an editable box typed text comes before the fallback, while an emptied one still gives
    // the fallback.
    return combo->isEditable() && !combo->currentText().isEmpty() ? combo->currentText() : fallback;
}

// The button has no parent yet; the layout it is added to hands it to that layout's widget, which
// then owns it. The other small factories here work the same way.
QRadioButton *radio(const char *name, const QString &caption)
{
    auto *button = new QRadioButton(caption);
    button->setObjectName(QLatin1String(name));
    return button;
}

QSpinBox *spin(const char *name, int low, int high)
{
    auto *edit = new QSpinBox;
    edit->setObjectName(QLatin1String(name));
    // QSpinBox clamps setValue to this range. A stored number outside it is therefore shown as the
    // nearest bound, and save() writes that bound back: with the range 1 to 60, a stored 0 becomes
    // 1.
    edit->setRange(low, high);
    edit->setFixedWidth(80);
    return edit;
}

// Puts the widgets side by side in a holder that owns them. The stretch at the end takes up the
// spare width, so they stay together at the left.
QWidget *row(std::initializer_list<QWidget *> widgets)
{
    auto *holder = new QWidget;
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    layout->addStretch(1);
    return holder;
}

// The text may carry markup such as [B]...[/B]. Word wrap lets a long note break into lines
// instead of forcing the page wide.
Ui::MarkupLabel *note(const QString &markup)
{
    auto *label = new Ui::MarkupLabel(markup);
    label->setWordWrap(true);
    return label;
}

// Some settings keep a yes/no as text. Reading goes through IsTextFlagSet and save() writes with
// TextFlag, so the spelling of the two states stays in the settings class.
void setTextFlag(QCheckBox *box, const QString &text)
{
    box->setChecked(TWeighOutSettings::IsTextFlagSet(text));
}

// Two buttons of one choice: the first stands for a value other than 0.
void setPair(QRadioButton *first, QRadioButton *second, int value)
{
    (value != 0 ? first : second)->setChecked(true);
}

} // namespace

TFrameSettingsTicket::TFrameSettingsTicket(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("FrameSettingsTicket"));
    auto *title = new QLabel(QStringLiteral("Print Tickets"));
    title->setObjectName(QStringLiteral("dxLayoutLabeledItemTitle"));
    QFont font = title->font();
    font.setPixelSize(16);
    title->setFont(font);

    // Everything goes into this inner widget, not into the page itself, so that the scroll area
    // can move it as one piece.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->addWidget(title);
    // A braced list is evaluated from left to right, so the groups are built and stacked in the
    // order written. Calling these functions also assigns the control members, so a group left out
    // here would leave null pointers for the connections and load() below.
    for (QWidget *part : {createDefaults(), createRetail(), createBulk(), createCameras(), createSearchBy(), createCompletion(),
                          createCashSales(), createFolder(), createPrinting(), createGoogleSheets()})
        column->addWidget(part);
    column->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("dxLayoutControl1"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of the content. The content already has its layout at this
    // point, which QScrollArea needs to size the widget properly.
    scroll->setWidget(content);
    Ui::WholeRowsInView::keep(scroll);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(scroll);

    // These signals also come from changes made in code, not just from clicks. As they are
    // connected before load(), a stored value that changes a control already runs the matching
    // handler while the page fills.
    connect(WeighOutAssignToCustomer, &QCheckBox::toggled, this, &TFrameSettingsTicket::WeighOutAssignToCustomerPropertiesChange);
    connect(WeighOutAssignToOrder, &QCheckBox::toggled, this, &TFrameSettingsTicket::WeighOutAssignToOrderPropertiesChange);
    connect(WeighOutViewType, &QComboBox::currentIndexChanged, this, &TFrameSettingsTicket::WeighOutViewTypePropertiesChange);
    connect(cxTrackBarMinimumWeight, &QSlider::valueChanged, this, &TFrameSettingsTicket::cxTrackBarMinimumWeightPropertiesChange);
    connect(cxSpinEditRetailTotalRoundToRange, &QSpinBox::valueChanged, this,
            &TFrameSettingsTicket::cxSpinEditRetailTotalRoundToRangePropertiesChange);
    // Comes last because it touches controls from all the groups and relies on the connections
    // above.
    load();
}

// Destroying the page is what stores its values; there is no separate OK step here. The child
// controls are still alive in this body, since QWidget deletes them afterwards, so save() can read
// them. While the application is terminating nothing is written.
TFrameSettingsTicket::~TFrameSettingsTicket()
{
    if (!Ui::IsTerminating())
        save();
}

// Gives back two things: the frame as the result, and its layout through the reference, so that
// the caller can add its controls. An empty caption makes a group without a heading.
QFrame *TFrameSettingsTicket::group(const char *name, const QString &caption, QVBoxLayout *&layout)
{
    auto *frame = new QFrame;
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::StyledPanel);
    layout = new QVBoxLayout(frame);
    if (!caption.isEmpty()) {
        auto *heading = new Ui::MarkupLabel(caption);
        // WeighOutViewTypePropertiesChange finds the bulk heading by this composed name,
        // "dxLayoutGroupBulk" plus "Caption". If the suffix changes here, it has to change there
        // too, or the heading stops following the industry.
        heading->setObjectName(QLatin1String(name) + QStringLiteral("Caption"));
        layout->addWidget(heading);
    }
    return frame;
}

// An empty hint leaves the box without a tooltip.
QCheckBox *TFrameSettingsTicket::checkBox(const char *name, const QString &caption, const QString &hint)
{
    auto *box = new QCheckBox(caption);
    box->setObjectName(QLatin1String(name));
    box->setToolTip(hint);
    return box;
}

// The group for the defaults of new records and for the industry. The last box also steers the
// groups further down through WeighOutViewTypePropertiesChange.
QWidget *TFrameSettingsTicket::createDefaults()
{
    QVBoxLayout *layout = nullptr;
    QFrame *frame = group("dxLayoutGroupDefaults", QString(), layout);
    frame->setFrameShape(QFrame::NoFrame);
    layout->addWidget(note(QStringLiteral("These values are applied to [B]new[/B] Customers, Orders, Order Items and Materials.")));
    // Without the lookup module the four lists below are plain and empty. The stored table and
    // units are then kept by the fallbacks in save(), and the company can still be typed.
    TDMLookupTables *lookups = lookupsReady() ? DMLookupTables : nullptr;
    WeighOutDefaultTicketTable = lookupCombo("WeighOutDefaultTicketTable",
                                             lookups ? lookups->cxEditRepositoryLookupTableLookupComboBoxTableName : nullptr, false);
    // The unit lookup item serves this box and the next one. createEditor is called once for each,
    // so both offer the same units but hold separate choices.
    WeighOutDefaultTicketUnit =
        lookupCombo("WeighOutDefaultTicketUnit", lookups ? lookups->cxEditRepositoryLookupTableLookupComboBoxUnitID : nullptr, false);
    WeighOutDefaultInvoiceUnit =
        lookupCombo("WeighOutDefaultInvoiceUnit", lookups ? lookups->cxEditRepositoryLookupTableLookupComboBoxUnitID : nullptr, false);
    // The one box of this group made for typing: a company may be named here before it has a
    // record.
    WeighOutDefaultCompanyID =
        lookupCombo("WeighOutDefaultCompanyID", lookups ? lookups->cxEditRepositoryLookupTableLookupComboBoxCompanyID : nullptr, true);
    WeighOutViewType = new QComboBox;
    WeighOutViewType->setObjectName(QStringLiteral("WeighOutViewType"));
    // Adding the names in list order makes the row index equal to the stored industry number, so
    // no separate key is needed.
    WeighOutViewType->addItems(Industries);
    auto *form = new QFormLayout;
    // Keeps the boxes at their own width; otherwise a form layout may stretch them across the
    // page, depending on the platform style.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(QStringLiteral("Ticket Table:"), WeighOutDefaultTicketTable);
    form->addRow(QStringLiteral("Ticket Unit:"), WeighOutDefaultTicketUnit);
    form->addRow(QStringLiteral("Invoice Unit:"), WeighOutDefaultInvoiceUnit);
    form->addRow(QStringLiteral("Company ID:"), WeighOutDefaultCompanyID);
    form->addRow(QStringLiteral("Industry:"), WeighOutViewType);
    layout->addLayout(form);
    return frame;
}

// The frame is kept in a member because it is shown just for the Retail industry. Its two lists
// are still empty here; loadRetailLists fills them when there is a database.
QWidget *TFrameSettingsTicket::createRetail()
{
    QVBoxLayout *layout = nullptr;
    dxLayoutGroupRetail = group("dxLayoutGroupRetail", QStringLiteral("[B]Settings:[/B] Retail"), layout);
    layout->addWidget(
        note(QStringLiteral("For new Retail Sales, you can specify a default [B]Customer[/B] and/or default [B]Material[/B].")));
    cxLookupComboBoxRetailDefaultCustomerID = new QComboBox;
    cxLookupComboBoxRetailDefaultMaterialID = new QComboBox;
    for (auto [combo, name] : {std::pair{cxLookupComboBoxRetailDefaultCustomerID, "cxLookupComboBoxRetailDefaultCustomerID"},
                               std::pair{cxLookupComboBoxRetailDefaultMaterialID, "cxLookupComboBoxRetailDefaultMaterialID"}}) {
        combo->setObjectName(QLatin1String(name));
        // Typing has to be possible because the lists stay empty without a database, and because
        // load() shows the stored IDs as edit text whether or not a row matches.
        combo->setEditable(true);
        combo->setMinimumWidth(200);
    }
    cxTrackBarMinimumWeight = new QSlider(Qt::Horizontal);
    cxTrackBarMinimumWeight->setObjectName(QStringLiteral("cxTrackBarMinimumWeight"));
    // The slider clamps to this range, so a stored minimum of 6000 would be shown and saved as
    // 5000.
    cxTrackBarMinimumWeight->setRange(0, 5000);
    cxTrackBarMinimumWeight->setTickPosition(QSlider::TicksBelow);
    cxTrackBarMinimumWeight->setTickInterval(200);
    // Arrow keys and page clicks move by 200. Dragging can stop in between, and a loaded value is
    // not rounded, so 250 stays 250.
    cxTrackBarMinimumWeight->setSingleStep(200);
    cxTrackBarMinimumWeight->setPageStep(200);
    cxTrackBarMinimumWeight->setMinimumWidth(300);
    cxLabelMinimumWeight = new QLabel(QStringLiteral("0"));
    cxLabelMinimumWeight->setObjectName(QStringLiteral("cxLabelMinimumWeight"));
    QFont bold = cxLabelMinimumWeight->font();
    bold.setBold(true);
    cxLabelMinimumWeight->setFont(bold);
    cxLabelMinimumWeight->setMinimumWidth(40);
    // The upper bound is the coarsest rounding the settings class permits for totals, so the
    // operator cannot choose a coarser one. The lower bound goes beyond what the example can
    // compute; RoundToExampleText answers with a text there.
    cxSpinEditRetailTotalRoundToRange =
        spin("cxSpinEditRetailTotalRoundToRange", -37, TWeighOutSettings::CoarsestRetailTotalRoundToRange);
    dxFormattedLabelRoundToRangeExample = new Ui::MarkupLabel;
    dxFormattedLabelRoundToRangeExample->setObjectName(QStringLiteral("dxFormattedLabelRoundToRangeExample"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Customer ID:"), cxLookupComboBoxRetailDefaultCustomerID);
    form->addRow(QStringLiteral("Material ID:"), cxLookupComboBoxRetailDefaultMaterialID);
    form->addRow(note(QStringLiteral("If the [B]Gross[/B] or [B]Tare[/B] weight of a Sale or Sale Item is below Minimum weight, warning "
                                     "will be displayed.")));
    // A form label can be a whole widget. This one holds the caption and the current number, so
    // that the value stands beside its slider and is updated by
    // cxTrackBarMinimumWeightPropertiesChange.
    auto *minimumCaption = new QWidget;
    auto *captionRow = new QHBoxLayout(minimumCaption);
    captionRow->setContentsMargins(0, 0, 0, 0);
    captionRow->addWidget(new QLabel(QStringLiteral("Minimum weight:")));
    captionRow->addWidget(cxLabelMinimumWeight);
    form->addRow(minimumCaption, cxTrackBarMinimumWeight);
    form->addRow(QStringLiteral("Total round to range:"), row({cxSpinEditRetailTotalRoundToRange, dxFormattedLabelRoundToRangeExample}));
    // Given the limit itself, the function returns the ordinary sentence. load() puts in the text
    // for the range actually stored.
    RoundToRangeNote = note(RoundToRangeNoteText(TWeighOutSettings::CoarsestRetailTotalRoundToRange));
    RoundToRangeNote->setObjectName(QStringLiteral("RoundToRangeNote"));
    form->addRow(RoundToRangeNote);
    layout->addLayout(form);
    return dxLayoutGroupRetail;
}

// Builds the bulk settings together with the "unsupported" note and returns both in one holder.
// WeighOutViewTypePropertiesChange shows one of them, or neither when Retail is chosen.
QWidget *TFrameSettingsTicket::createBulk()
{
    QVBoxLayout *layout = nullptr;
    dxLayoutGroupBulk = group("dxLayoutGroupBulk", QStringLiteral("[B]Settings:[/B] Aggregates/Asphalt/Bulk"), layout);
    WeighOutPromptForScaleWeight =
        checkBox("WeighOutPromptForScaleWeight", QStringLiteral("Prompt for manual Scale weight if the selected Scale is not operational"));
    WeighOutDisplayManualWeight = checkBox("WeighOutDisplayManualWeight", QStringLiteral("Display manual Scale weight"),
                                           QStringLiteral("Display manually entered weights instead of the current scale weight"));
    WeighOutTareEditingEnabled = checkBox("WeighOutTareEditingEnabled", QStringLiteral("Enable manual editing of Tare weights"),
                                          QStringLiteral("Allow the Trucks Tare weight to be manually entered"));
    WeighOutAllowInOut = checkBox("WeighOutAllowInOut", QStringLiteral("Enable In/Out weighing"));
    WeighOutAllowConversion =
        checkBox("WeighOutAllowConversion", QStringLiteral("Allow user to override Default Ticket Unit for new Order Items"));
    WeighOutRestrictToOrderZones = checkBox("WeighOutRestrictToOrderZones", QStringLiteral("Restrict list of Zones to Order Zones"));
    WeighOutRecordWeightWhenUnitTypeQuantity =
        checkBox("WeighOutRecordWeightWhenUnitTypeQuantity", QStringLiteral("Record weights when Unit Type is Quantity"));
    WeighOutSizeToField = checkBox("WeighOutSizeToField", QStringLiteral("Size controls to column sizes"));
    WeighOutCaptureRawWtStr = checkBox("WeighOutCaptureRawWtStr", QStringLiteral("Capture raw weight string"));
    WeighOutAllowSplitWeigh = checkBox("WeighOutAllowSplitWeigh", QStringLiteral("Enable Axle/Split weighing"));
    // The order of this list is the order on screen. A box created above but not listed here would
    // have no parent and no place on the page.
    for (QCheckBox *box : {WeighOutPromptForScaleWeight, WeighOutDisplayManualWeight, WeighOutTareEditingEnabled, WeighOutAllowInOut,
                           WeighOutAllowConversion, WeighOutRestrictToOrderZones, WeighOutRecordWeightWhenUnitTypeQuantity,
                           WeighOutSizeToField, WeighOutCaptureRawWtStr, WeighOutAllowSplitWeigh})
        layout->addWidget(box);
    WeighOutTareUpdateInterval = spin("WeighOutTareUpdateInterval", 0, 36500);
    layout->addWidget(row({new QLabel(QStringLiteral("Tare weights are valid for")), WeighOutTareUpdateInterval,
                           new QLabel(QStringLiteral("days"))}));

    // The note that stands in for the settings of industries that have no group of their own, such
    // as Recycling.
    QVBoxLayout *unsupported = nullptr;
    dxLayoutGroupUnsupported = group("dxLayoutGroupUnsupported", QString(), unsupported);
    unsupported->addWidget(note(QStringLiteral("This mode is unsupported.")));
    auto *holder = new QWidget;
    auto *both = new QVBoxLayout(holder);
    // Without margins the holder adds no indent, so these groups line up with the other ones in
    // the column. A hidden group takes no room in the layout.
    both->setContentsMargins(0, 0, 0, 0);
    both->addWidget(dxLayoutGroupBulk);
    both->addWidget(dxLayoutGroupUnsupported);
    return holder;
}

QWidget *TFrameSettingsTicket::createCameras()
{
    QVBoxLayout *cameras = nullptr;
    QFrame *camerasGroup = group("dxLayoutGroupCameras", QStringLiteral("Cameras"), cameras);
    WeighOutIPCameraCaptureEnabled = checkBox("WeighOutIPCameraCaptureEnabled", QStringLiteral("IP camera capture enabled"));
    WeighOutWebCameraCaptureEnabled = checkBox("WeighOutWebCameraCaptureEnabled", QStringLiteral("Web camera capture enabled"));
    cameras->addWidget(WeighOutIPCameraCaptureEnabled);
    cameras->addWidget(WeighOutWebCameraCaptureEnabled);
    QVBoxLayout *controls = nullptr;
    QFrame *controlsGroup = group("dxLayoutGroupAdditionalControls", QStringLiteral("Additional Controls"), controls);
    WeighOutAllowTrailer1 = checkBox("WeighOutAllowTrailer1", QStringLiteral("Trailer 1"));
    WeighOutAllowTrailer2 = checkBox("WeighOutAllowTrailer2", QStringLiteral("Trailer 2"));
    controls->addWidget(WeighOutAllowTrailer1);
    controls->addWidget(WeighOutAllowTrailer2);
    // The two groups share one line of the page; the returned holder owns both.
    return row({camerasGroup, controlsGroup});
}

// Four independent either/or choices. The first button of a pair stands for the stored value 1 and
// the second for 0, as setPair and save() read them. The captions differ from some setting names:
// the pair saved as SearchByOrderID is shown as "Truck".
QWidget *TFrameSettingsTicket::createSearchBy()
{
    QVBoxLayout *layout = nullptr;
    QFrame *frame = group("dxLayoutGroupSearchBy", QStringLiteral("Select/Search by"), layout);
    cxRadioButtonOrderID = radio("cxRadioButtonOrderID", QStringLiteral("Truck ID"));
    cxRadioButtonOrderDescription = radio("cxRadioButtonOrderDescription", QStringLiteral("Carrier/Owner"));
    cxRadioButtonCustomerID = radio("cxRadioButtonCustomerID", QStringLiteral("Customer ID"));
    cxRadioButtonCustomerName = radio("cxRadioButtonCustomerName", QStringLiteral("Name"));
    cxRadioButtonItemID = radio("cxRadioButtonItemID", QStringLiteral("Item ID"));
    cxRadioButtonItemDescription = radio("cxRadioButtonItemDescription", QStringLiteral("Description"));
    cxRadioButtonMaterialID = radio("cxRadioButtonMaterialID", QStringLiteral("Material ID"));
    cxRadioButtonMaterialDescription = radio("cxRadioButtonMaterialDescription", QStringLiteral("Description"));
    auto *form = new QFormLayout;
    const std::tuple<const char *, QRadioButton *, QRadioButton *> pairs[] = {
        {"Truck:", cxRadioButtonOrderID, cxRadioButtonOrderDescription},
        {"Customer:", cxRadioButtonCustomerID, cxRadioButtonCustomerName},
        {"Item:", cxRadioButtonItemID, cxRadioButtonItemDescription},
        {"Material:", cxRadioButtonMaterialID, cxRadioButtonMaterialDescription}};
    for (const auto &[caption, first, second] : pairs) {
        // A button group per pair keeps the pairs apart: choosing "Customer ID" clears "Name" and
        // leaves the truck, item and material choices alone. The frame owns the groups.
        auto *choice = new QButtonGroup(frame);
        choice->addButton(first);
        choice->addButton(second);
        form->addRow(QLatin1String(caption), row({first, second}));
    }
    layout->addLayout(form);
    return frame;
}

// Customer, order and item form a chain here: the handlers allow an order just with a customer and
// an item just with an order. Zone, the tare update and the three weigh-in boxes have no such
// rule.
QWidget *TFrameSettingsTicket::createCompletion()
{
    QVBoxLayout *layout = nullptr;
    QFrame *frame = group("dxLayoutGroupCompletion", QString(), layout);
    // group() gives a styled border; this part has no caption and is meant to run on without a box
    // around it.
    frame->setFrameShape(QFrame::NoFrame);
    layout->addWidget(new QLabel(QStringLiteral("When a Ticket has been completed:")));
    WeighOutAssignToCustomer = checkBox("WeighOutAssignToCustomer", QStringLiteral("Assign Truck to the last Customer ID"));
    WeighOutAssignToOrder = checkBox("WeighOutAssignToOrder", QStringLiteral("Assign Truck to the last Order ID"));
    WeighOutAssignToItem = checkBox("WeighOutAssignToItem", QStringLiteral("Assign Truck to the last Item ID"));
    WeighOutAssignToZone = checkBox("WeighOutAssignToZone", QStringLiteral("Assign Truck to the last Zone"));
    WeighOutUpdateTareWeight = checkBox("WeighOutUpdateTareWeight", QStringLiteral("If the Tare weight is manually edited, update the Truck table"),
                                        QStringLiteral("If the Tare weight changes, automatically update the Truck table"));
    for (QCheckBox *box : {WeighOutAssignToCustomer, WeighOutAssignToOrder, WeighOutAssignToItem, WeighOutAssignToZone, WeighOutUpdateTareWeight})
        layout->addWidget(box);
    layout->addWidget(new QLabel(QStringLiteral("When weighing in:")));
    cxCheckBoxWeighInDeductTare = checkBox("cxCheckBoxWeighInDeductTare", QStringLiteral("Deduct Truck tare"));
    cxCheckBoxWeighInDeductTrailer1Tare = checkBox("cxCheckBoxWeighInDeductTrailer1Tare", QStringLiteral("Deduct Trailer 1 tare"));
    cxCheckBoxWeighInDeductTrailer2Tare = checkBox("cxCheckBoxWeighInDeductTrailer2Tare", QStringLiteral("Deduct Trailer 2 tare"));
    for (QCheckBox *box : {cxCheckBoxWeighInDeductTare, cxCheckBoxWeighInDeductTrailer1Tare, cxCheckBoxWeighInDeductTrailer2Tare})
        layout->addWidget(box);
    return frame;
}

// The minimum charges sit in a group that is hidden at once. load() still fills the two fields and
// save() still reads them, so the stored amounts pass through the page unchanged.
QWidget *TFrameSettingsTicket::createCashSales()
{
    QVBoxLayout *layout = nullptr;
    dxLayoutGroupCashSales = group("dxLayoutGroupCashSales", QStringLiteral("Cash Sales"), layout);
    layout->addWidget(note(QStringLiteral(
        "The following minimum charge amounts (excluding taxes) apply to any sale when a Customer is paying at the scale.")));
    WeighOutMinimumChargeMaterial = new QLineEdit;
    WeighOutMinimumChargeDelivery = new QLineEdit;
    auto *form = new QFormLayout;
    for (auto [edit, name, caption] : {std::tuple{WeighOutMinimumChargeMaterial, "WeighOutMinimumChargeMaterial", "Material:"},
                                       std::tuple{WeighOutMinimumChargeDelivery, "WeighOutMinimumChargeDelivery", "Delivery:"}}) {
        edit->setObjectName(QLatin1String(name));
        // The validator guides typing; text put in with setText, as load() does, is not checked by
        // it. The line edit is its parent and deletes it.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(MinimumChargeMask), edit));
        form->addRow(QLatin1String(caption), edit);
    }
    layout->addLayout(form);
    // An explicit hide stays in force when the page is shown, unlike the state of a child that was
    // simply not shown yet.
    dxLayoutGroupCashSales->hide();
    return dxLayoutGroupCashSales;
}

QWidget *TFrameSettingsTicket::createFolder()
{
    QVBoxLayout *layout = nullptr;
    QFrame *frame = group("dxLayoutGroupRZV", QStringLiteral("RZV Import/Export"), layout);
    frame->setMaximumWidth(640);
    // The folder editor comes from the system module. If the module is absent, or its editor is
    // not a line edit, a plain line edit below lets the path be typed.
    Ui::EditRepositoryItem *folderItem = GetDMSystem() ? GetDMSystem()->cxEditRepositorySystemFolderName : nullptr;
    cxButtonEditRZVFolderName = folderItem ? qobject_cast<QLineEdit *>(folderItem->createEditor(nullptr)) : nullptr;
    if (!cxButtonEditRZVFolderName)
        cxButtonEditRZVFolderName = new QLineEdit;
    cxButtonEditRZVFolderName->setObjectName(QStringLiteral("cxButtonEditRZVFolderName"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Folder name:"), cxButtonEditRZVFolderName);
    layout->addLayout(form);
    return frame;
}

QWidget *TFrameSettingsTicket::createPrinting()
{
    QVBoxLayout *layout = nullptr;
    QFrame *frame = group("dxLayoutGroupPrinting", QString(), layout);
    frame->setFrameShape(QFrame::NoFrame);
    auto *primaryOnly = note(QStringLiteral("These two settings apply only to Tickets printed on the primary printer."));
    primaryOnly->setObjectName(QStringLiteral("dxFormattedLabelPrimaryPrinter"));
    // Hidden explicitly, so the label stays out of sight when the page appears, though it keeps
    // its place in the layout order.
    primaryOnly->hide();
    layout->addWidget(primaryOnly);
    WeighOutEnableTicketPreview =
        checkBox("WeighOutEnableTicketPreview", QStringLiteral("Open Print Preview"), QStringLiteral("Open Print Preview prior to printing"));
    WeighOutShowPrintDialog = checkBox("WeighOutShowPrintDialog", QStringLiteral("Open the Print dialog"), QStringLiteral("Open the Print dialog"));
    layout->addWidget(WeighOutEnableTicketPreview);
    layout->addWidget(WeighOutShowPrintDialog);
    return frame;
}

// The upload settings are built, loaded and saved like the others, though the group is hidden at
// the end. The stored choice of tables thus survives a visit to this page.
QWidget *TFrameSettingsTicket::createGoogleSheets()
{
    QVBoxLayout *layout = nullptr;
    dxLayoutGroupGoogleSheets = group("dxLayoutGroupGoogleSheets", QStringLiteral("Upload to Google Sheets"), layout);
    dxLayoutCheckBoxItemGoogleSheetsSyncEnabled = checkBox("dxLayoutCheckBoxItemGoogleSheetsSyncEnabled", QStringLiteral("Enabled"));
    cxSpinEditGoogleSheetsSyncInterval = spin("cxSpinEditGoogleSheetsSyncInterval", 1, 60);
    layout->addWidget(dxLayoutCheckBoxItemGoogleSheetsSyncEnabled);
    layout->addWidget(row({new QLabel(QStringLiteral("Update interval:")), cxSpinEditGoogleSheetsSyncInterval,
                           new QLabel(QStringLiteral("minutes"))}));
    layout->addWidget(new QLabel(QStringLiteral("Choose tables to upload")));
    dxLayoutCheckBoxItemSyncTickets = checkBox("dxLayoutCheckBoxItemSyncTickets", QStringLiteral("Tickets"));
    dxLayoutCheckBoxItemSyncCustomerTotals = checkBox("dxLayoutCheckBoxItemSyncCustomerTotals", QStringLiteral("Customer Totals"));
    dxLayoutCheckBoxItemSyncOrderTotals = checkBox("dxLayoutCheckBoxItemSyncOrderTotals", QStringLiteral("Order Totals"));
    dxLayoutCheckBoxItemSyncMaterialTotals = checkBox("dxLayoutCheckBoxItemSyncMaterialTotals", QStringLiteral("Material Totals"));
    dxLayoutCheckBoxItemSyncTruckTotals = checkBox("dxLayoutCheckBoxItemSyncTruckTotals", QStringLiteral("Truck Totals"));
    // syncTableBoxes returns the member pointers, so the boxes above have to be created first.
    // Using it here keeps the order on screen the same as the order of the bits.
    for (QCheckBox *box : syncTableBoxes())
        layout->addWidget(box);
    dxLayoutGroupGoogleSheets->hide();
    return dxLayoutGroupGoogleSheets;
}

// In the order of their bits: 1, 2, 4, 8, 16.
QList<QCheckBox *> TFrameSettingsTicket::syncTableBoxes() const
{
    // load() and save() take the bit of a table from its position here, and the settings keep the
    // combined number. Reordering the list would make stored numbers select other tables; a
    // further table belongs at the end.
    return {dxLayoutCheckBoxItemSyncTickets, dxLayoutCheckBoxItemSyncCustomerTotals, dxLayoutCheckBoxItemSyncOrderTotals,
            dxLayoutCheckBoxItemSyncMaterialTotals, dxLayoutCheckBoxItemSyncTruckTotals};
}

// Copies the stored settings into the controls. Several controls send no signal when the stored
// value equals the one they already have, so the handlers that set visibility and texts are also
// called directly.
void TFrameSettingsTicket::load()
{
    TWeighOutSettings settings;
    // These three copies are the fallbacks for save(): if a fixed list has no row for the stored
    // value, the value is written back from here.
    FTicketTable = settings.DefaultTicketTable;
    FTicketUnit = settings.DefaultTicketUnit;
    FInvoiceUnit = settings.DefaultInvoiceUnit;
    setLookupKey(WeighOutDefaultTicketTable, settings.DefaultTicketTable);
    setLookupKey(WeighOutDefaultTicketUnit, settings.DefaultTicketUnit);
    setLookupKey(WeighOutDefaultInvoiceUnit, settings.DefaultInvoiceUnit);
    setTextFlag(WeighOutEnableTicketPreview, settings.PreviewTickets);
    setTextFlag(WeighOutTareEditingEnabled, settings.TareEditingEnabled);
    WeighOutDisplayManualWeight->setChecked(settings.DisplayManualWeight != 0);
    setTextFlag(WeighOutUpdateTareWeight, settings.UpdateTareWeight);
    setTextFlag(WeighOutAssignToCustomer, settings.AssignToCustomer);
    setTextFlag(WeighOutAssignToOrder, settings.AssignToOrder);
    setTextFlag(WeighOutAssignToItem, settings.AssignToItem);
    setTextFlag(WeighOutAssignToZone, settings.AssignToZone);
    setTextFlag(WeighOutAllowConversion, settings.AllowConversion);
    WeighOutRestrictToOrderZones->setChecked(settings.RestrictToOrderZones);
    WeighOutIPCameraCaptureEnabled->setChecked(settings.IPCameraCaptureEnabled);
    WeighOutWebCameraCaptureEnabled->setChecked(settings.WebCameraCaptureEnabled);
    WeighOutAllowInOut->setChecked(settings.GetAllowInOut());
    WeighOutAllowTrailer1->setChecked(settings.GetAllowTrailer1());
    WeighOutAllowTrailer2->setChecked(settings.GetAllowTrailer2());
    WeighOutAllowSplitWeigh->setChecked(settings.GetAllowSplitWeigh());
    WeighOutMinimumChargeMaterial->setText(settings.MinimumChargeMaterial);
    WeighOutMinimumChargeDelivery->setText(settings.MinimumChargeDelivery);
    WeighOutShowPrintDialog->setChecked(settings.ShowPrintDialog);
    // Uses the variant that adds a row for an unknown company, so a code without a record still
    // shows as a proper entry and comes back as the bare code.
    setNamedLookupKey(WeighOutDefaultCompanyID, settings.DefaultCompanyID);
    WeighOutPromptForScaleWeight->setChecked(settings.PromptForScaleWeight);
    WeighOutRecordWeightWhenUnitTypeQuantity->setChecked(settings.RecordWeightWhenUnitTypeQuantity);
    WeighOutTareUpdateInterval->setValue(settings.TareUpdateInterval);
    WeighOutSizeToField->setChecked(settings.SizeToField);
    WeighOutCaptureRawWtStr->setChecked(settings.CaptureRawWtStr);
    setPair(cxRadioButtonOrderID, cxRadioButtonOrderDescription, settings.SearchByOrderID);
    setPair(cxRadioButtonCustomerID, cxRadioButtonCustomerName, settings.SearchByCustomerID);
    setPair(cxRadioButtonItemID, cxRadioButtonItemDescription, settings.SearchByItemID);
    setPair(cxRadioButtonMaterialID, cxRadioButtonMaterialDescription, settings.SearchByMaterialCode);
    // A stored industry without an item chooses nothing (the bulk settings then show).
    WeighOutViewType->setCurrentIndex(settings.WeighOutViewType >= 0 && settings.WeighOutViewType < Industries.size()
                                          ? settings.WeighOutViewType
                                          : -1);
    // Needed even though the signal is connected: a filled combo box already stands on row 0, so a
    // stored 0 ("Generic") changes nothing and sends no signal. Without this call the retail
    // settings and the "unsupported" note would stay visible beside the bulk ones.
    WeighOutViewTypePropertiesChange();
    cxCheckBoxWeighInDeductTare->setChecked(settings.WeighInDeductTare != 0);
    cxCheckBoxWeighInDeductTrailer1Tare->setChecked(settings.WeighInDeductTrailer1Tare != 0);
    cxCheckBoxWeighInDeductTrailer2Tare->setChecked(settings.WeighInDeductTrailer2Tare != 0);
    dxLayoutCheckBoxItemGoogleSheetsSyncEnabled->setChecked(settings.GoogleSheetSyncEnabled);
    cxSpinEditGoogleSheetsSyncInterval->setValue(settings.GoogleSheetSyncInterval);
    const QList<QCheckBox *> tables = syncTableBoxes();
    // The stored number holds one bit per table. A value of 5 is 1 + 4, which ticks Tickets and
    // Order Totals and clears the other three.
    for (int bit = 0; bit < tables.size(); ++bit)
        tables.at(bit)->setChecked(settings.GoogleSheetTablesToSync & (1 << bit));
    cxButtonEditRZVFolderName->setText(settings.RZVFServerFolder);

    // The lists are filled before the stored IDs are set. Adding the first row to an empty combo
    // box selects it and shows its text, which would replace an ID set earlier; setting the text
    // afterwards also clears that selection's text when no default is stored.
    loadRetailLists();
    cxLookupComboBoxRetailDefaultCustomerID->setEditText(settings.RetailDefaultCustomerID);
    cxLookupComboBoxRetailDefaultMaterialID->setEditText(settings.RetailDefaultMaterialID);
    cxTrackBarMinimumWeight->setValue(settings.MinimumWeight);
    cxTrackBarMinimumWeightPropertiesChange();
    // The spin box gets the range in use, while the note below gets the range as stored. When the
    // stored one is coarser than cents, the two differ and the note explains why.
    cxSpinEditRetailTotalRoundToRange->setValue(settings.RetailTotalRoundToRangeUsed());
    // Called directly because a value equal to the spin box's starting value sends no signal, and
    // the example would stay empty.
    cxSpinEditRetailTotalRoundToRangePropertiesChange();
    RoundToRangeNote->setMarkup(RoundToRangeNoteText(settings.RetailTotalRoundToRange));
}

// The customer and material lists of the retail defaults; without a database the boxes take
// typed text only.
void TFrameSettingsTicket::loadRetailLists()
{
    if (!DMDatabase || !DMDatabase->IsConnected())
        return;
    // The modules are held in members, so the lookup items and data sources taken from them below
    // stay valid while the rows are read.
    FCustomers.reset(Ui::Create<TDMCustomer>(nullptr));
    FMaterials.reset(Ui::Create<TDMMaterial>(nullptr));
    const std::pair<QComboBox *, Ui::EditRepositoryItem *> lists[] = {
        {cxLookupComboBoxRetailDefaultCustomerID, FCustomers->cxEditRepositoryCustomerLookupComboBoxCustomerID},
        {cxLookupComboBoxRetailDefaultMaterialID, FMaterials->cxEditRepositoryMaterialLookupComboBoxMaterialID}};
    for (const auto &[combo, item] : lists) {
        // A lookup without a data set is skipped; its box then takes typed text, and the other box
        // is still filled.
        if (!item->listSource || !item->listSource->dataSet())
            continue;
        // The data set is opened before the editor is made, so that there are rows for the editor
        // to list.
        item->listSource->dataSet()->open();
        // This editor is just a source of rows and is not shown: texts and keys are copied into
        // the page's own box, and the smart pointer deletes it at the end of the pass. If the cast
        // gives null, the copying loop does not run.
        std::unique_ptr<QComboBox> filled(qobject_cast<QComboBox *>(item->createEditor(nullptr)));
        for (int index = 0; filled && index < filled->count(); ++index)
            combo->addItem(filled->itemText(index), filled->itemData(index));
    }
}

// The counterpart of load(), run from the destructor. A control added to the page needs a line in
// both functions, or its value is shown but not kept, or kept but not shown.
void TFrameSettingsTicket::save()
{
    // A fresh object starts out with the stored values, as load() relies on too. That is why the
    // industry in it can still be compared with the new choice further down.
    TWeighOutSettings settings;
    settings.DefaultTicketTable = lookupKey(WeighOutDefaultTicketTable, FTicketTable);
    settings.DefaultTicketUnit = lookupKey(WeighOutDefaultTicketUnit, FTicketUnit);
    settings.DefaultInvoiceUnit = lookupKey(WeighOutDefaultInvoiceUnit, FInvoiceUnit);
    // No fallback here, unlike the three above: clearing the box is a valid choice and stores an
    // empty company.
    settings.DefaultCompanyID = lookupKey(WeighOutDefaultCompanyID);
    // Into Retail or out of it, the ticket tables' layouts follow the industry.
    const int industry = WeighOutViewType->currentIndex();
    // Worked out before the next line overwrites the stored industry. From Generic (0) to Retail
    // (5) it is true, from Retail to Recycling (3) also true, from Generic to Agriculture (2)
    // false. With nothing chosen the index is -1 and the layouts are left alone.
    const bool retailChanged = industry >= 0 && (settings.WeighOutViewType == RetailIndustry) != (industry == RetailIndustry);
    settings.WeighOutViewType = WeighOutViewType->currentIndex();
    settings.RetailDefaultCustomerID = cxLookupComboBoxRetailDefaultCustomerID->currentText();
    settings.RetailDefaultMaterialID = cxLookupComboBoxRetailDefaultMaterialID->currentText();
    settings.MinimumWeight = cxTrackBarMinimumWeight->value();
    settings.RetailTotalRoundToRange = cxSpinEditRetailTotalRoundToRange->value();
    settings.PromptForScaleWeight = WeighOutPromptForScaleWeight->isChecked();
    settings.DisplayManualWeight = WeighOutDisplayManualWeight->isChecked() ? 1 : 0;
    settings.TareEditingEnabled = TWeighOutSettings::TextFlag(WeighOutTareEditingEnabled->isChecked());
    settings.SetAllowInOut(WeighOutAllowInOut->isChecked());
    settings.AllowConversion = TWeighOutSettings::TextFlag(WeighOutAllowConversion->isChecked());
    settings.RestrictToOrderZones = WeighOutRestrictToOrderZones->isChecked();
    settings.RecordWeightWhenUnitTypeQuantity = WeighOutRecordWeightWhenUnitTypeQuantity->isChecked();
    settings.SizeToField = WeighOutSizeToField->isChecked();
    settings.CaptureRawWtStr = WeighOutCaptureRawWtStr->isChecked();
    settings.SetAllowSplitWeigh(WeighOutAllowSplitWeigh->isChecked());
    settings.TareUpdateInterval = WeighOutTareUpdateInterval->value();
    settings.IPCameraCaptureEnabled = WeighOutIPCameraCaptureEnabled->isChecked();
    settings.WebCameraCaptureEnabled = WeighOutWebCameraCaptureEnabled->isChecked();
    settings.SetAllowTrailer1(WeighOutAllowTrailer1->isChecked());
    settings.SetAllowTrailer2(WeighOutAllowTrailer2->isChecked());
    // Reading the first button is enough, since its partner is the opposite. The same holds for
    // the next three pairs.
    settings.SearchByOrderID = cxRadioButtonOrderID->isChecked() ? 1 : 0;
    settings.SearchByCustomerID = cxRadioButtonCustomerID->isChecked() ? 1 : 0;
    settings.SearchByItemID = cxRadioButtonItemID->isChecked() ? 1 : 0;
    settings.SearchByMaterialCode = cxRadioButtonMaterialID->isChecked() ? 1 : 0;
    settings.AssignToCustomer = TWeighOutSettings::TextFlag(WeighOutAssignToCustomer->isChecked());
    settings.AssignToOrder = TWeighOutSettings::TextFlag(WeighOutAssignToOrder->isChecked());
    settings.AssignToItem = TWeighOutSettings::TextFlag(WeighOutAssignToItem->isChecked());
    settings.AssignToZone = TWeighOutSettings::TextFlag(WeighOutAssignToZone->isChecked());
    settings.UpdateTareWeight = TWeighOutSettings::TextFlag(WeighOutUpdateTareWeight->isChecked());
    settings.WeighInDeductTare = cxCheckBoxWeighInDeductTare->isChecked() ? 1 : 0;
    settings.WeighInDeductTrailer1Tare = cxCheckBoxWeighInDeductTrailer1Tare->isChecked() ? 1 : 0;
    settings.WeighInDeductTrailer2Tare = cxCheckBoxWeighInDeductTrailer2Tare->isChecked() ? 1 : 0;
    settings.MinimumChargeMaterial = WeighOutMinimumChargeMaterial->text();
    settings.MinimumChargeDelivery = WeighOutMinimumChargeDelivery->text();
    settings.RZVFServerFolder = cxButtonEditRZVFolderName->text();
    settings.PreviewTickets = TWeighOutSettings::TextFlag(WeighOutEnableTicketPreview->isChecked());
    settings.ShowPrintDialog = WeighOutShowPrintDialog->isChecked();
    settings.GoogleSheetSyncEnabled = dxLayoutCheckBoxItemGoogleSheetsSyncEnabled->isChecked();
    settings.GoogleSheetSyncInterval = cxSpinEditGoogleSheetsSyncInterval->value();
    int tables = 0;
    const QList<QCheckBox *> boxes = syncTableBoxes();
    // Rebuilds the number from the ticks, the reverse of the loop in load(): Tickets and Truck
    // Totals give 1 + 16 = 17, and no tick gives 0.
    for (int bit = 0; bit < boxes.size(); ++bit)
        tables |= boxes.at(bit)->isChecked() ? 1 << bit : 0;
    settings.GoogleSheetTablesToSync = tables;
    // The settings are stored before the ticket tables are touched, so trouble with the layouts
    // does not undo the choice of industry.
    settings.Save();
    if (retailChanged)
        giveTicketTablesTheLayoutsOf(industry);
}

// The layouts follow the industry at once; the operator reads what changed once the settings
// page has gone.
void TFrameSettingsTicket::giveTicketTablesTheLayoutsOf(int industry)
{
    // Without a connected database there are no tables to change; the industry is still saved and
    // no message follows.
    if (!DMDatabase || !DMDatabase->IsConnected())
        return;
    QString text;
    // This runs inside the page's destructor, where an escaping exception would end the program. A
    // failure is turned into the message text instead.
    try {
        text = GiveTicketTablesTheLayoutsOf(industry).Text();
    } catch (const std::exception &error) {
        text = QStringLiteral("The ticket tables could not be given the layouts of the industry chosen:\n\n%1").arg(QString::fromUtf8(error.what()));
    }
    // An empty text means there is nothing to tell. The call waits for the event loop, by which
    // time the page is gone, so the lambda holds its own copy of the text and no pointer to the
    // page; the application object as context keeps the timer alive past the page.
    if (!text.isEmpty())
        QTimer::singleShot(0, qApp, [text] { Ui::MessageDlg(text, Ui::MsgDlgType::Information, Ui::mbOK); });
}

// Unticking the customer unticks the order, whose own handler then unticks the item, so one click
// clears the whole chain. Ticking the customer again just enables the order box; the earlier ticks
// do not come back.
void TFrameSettingsTicket::WeighOutAssignToCustomerPropertiesChange()
{
    if (!WeighOutAssignToCustomer->isChecked())
        WeighOutAssignToOrder->setChecked(false);
    WeighOutAssignToOrder->setEnabled(WeighOutAssignToCustomer->isChecked());
}

// Runs for a click on the order box and also when the customer handler above clears it, which is
// how the change reaches the item box.
void TFrameSettingsTicket::WeighOutAssignToOrderPropertiesChange()
{
    if (!WeighOutAssignToOrder->isChecked())
        WeighOutAssignToItem->setChecked(false);
    WeighOutAssignToItem->setEnabled(WeighOutAssignToOrder->isChecked());
}

// Shows the settings that belong to the chosen industry. With nothing chosen the heading falls
// back on entry 1 of Industries, "Aggregate/Asphalt/Bulk", to match the bulk settings shown then.
void TFrameSettingsTicket::WeighOutViewTypePropertiesChange()
{
    const int industry = WeighOutViewType->currentIndex();
    // Bulk covers no choice (-1) and the indexes 0, 1, 2, 6, 7 and 8. Recycling (3) and Simple (4)
    // are left to the "unsupported" note and Retail (5) to its own group. The 8 is the last index
    // of Industries, so a name added there counts as unsupported until this limit is raised.
    const bool bulk = industry < 0 || (industry <= 8 && industry != 3 && industry != 4 && industry != RetailIndustry);
    const bool retail = industry == RetailIndustry;
    dxLayoutGroupBulk->setVisible(bulk);
    // The heading names the industry chosen, whose settings these are.
    if (auto *heading = dxLayoutGroupBulk->findChild<Ui::MarkupLabel *>(QStringLiteral("dxLayoutGroupBulkCaption")))
        heading->setMarkup(QStringLiteral("[B]Settings:[/B] %1").arg(industry >= 0 ? WeighOutViewType->itemText(industry) : Industries.value(1)));
    dxLayoutGroupRetail->setVisible(retail);
    // The complement of the two conditions above, so exactly one of the three groups is switched
    // on for a given choice.
    dxLayoutGroupUnsupported->setVisible(!bulk && !retail);
}

void TFrameSettingsTicket::cxTrackBarMinimumWeightPropertiesChange()
{
    cxLabelMinimumWeight->setText(QString::number(cxTrackBarMinimumWeight->value()));
}

// Shows the effect of a range on a sample amount. For -2, which is cents, the text is "Example:
// 1234.5678 -> 1234.5700".
QString TFrameSettingsTicket::RoundToExampleText(int power)
{
    // The spin box reaches down to -37, so this text does appear in use: at -21 the operator reads
    // the limits instead of an example.
    if (power < -RoundToLimit || power > RoundToLimit)
        return QStringLiteral("The range must lie between %1 and %2.").arg(-RoundToLimit).arg(RoundToLimit);
    // By the rule the counter rounds its line totals with (halves away from zero).
    const double rounded = Data::RoundedMoney(Data::Decimal::fromDouble(RoundToExampleValue), -power).toDouble();
    // Four decimals show the sample in full. Ranges finer than -4 leave it unchanged, so both
    // numbers then look the same.
    return QString::asprintf("Example: %0.4f -> %0.4f", RoundToExampleValue, rounded);
}

// Chooses between the ordinary sentence and an explanation for a stored range that is not used as
// it stands. It takes the stored range, not the spin box's value, because the spin box cannot show
// one above its upper bound.
QString TFrameSettingsTicket::RoundToRangeNoteText(int storedPower)
{
    const int cents = TWeighOutSettings::CoarsestRetailTotalRoundToRange;
    // A larger power is coarser: 0 stands for whole currency units and lies above the cents limit,
    // so it gets the explanation. The limit itself and anything below it get the ordinary
    // sentence.
    if (storedPower > cents)
        return QStringLiteral("The range %1 found in the settings would round sale totals to more than a cent, and the cash taken "
                              "would not match the invoice; totals are rounded to cents (%2).")
            .arg(storedPower)
            .arg(cents);
    return QStringLiteral("Totals are rounded to cents (%1) or finer: invoices and accounting files are kept to the cent.").arg(cents);
}

void TFrameSettingsTicket::cxSpinEditRetailTotalRoundToRangePropertiesChange()
{
    dxFormattedLabelRoundToRangeExample->setMarkup(RoundToExampleText(cxSpinEditRetailTotalRoundToRange->value()));
}
