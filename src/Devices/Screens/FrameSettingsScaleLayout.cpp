/*
 * Builds the widgets of the scale page: the scale list with its card and display on the left, the
 * property tabs and the data log on the right. buildLayout() calls one builder per area and places
 * the widget each returns; the builders store in members the controls that other methods need.
 * Editors are tied to the data sources of DMScale through field links, so a typed value goes to
 * the field and a change of record comes back to the editor without code here. DMScale must be set
 * and the save, undo, save-as and print actions must exist before buildLayout() runs, because
 * buttons take them over while they are built. Along the way m_lockOut collects the editors that
 * belong together when the port is opened or closed.
 */
#include "Devices/Screens/FrameSettingsScale.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Devices/Screens/DeviceServerTab.h"
#include "Devices/Screens/ListChoiceDelegate.h"
#include "Devices/Scale/ScaleFields.h"
#include "Helper/Services/DMSystem.h"
#include "Helper/Ui/GaugeHelpers.h"
#include "Platform/Data/Dataset/DatasetModel.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/DataControls/FieldLink.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Controls/WholeRowsItem.h"
#include "Platform/Ui/Controls/WholeRowsList.h"
#include "Platform/Ui/Controls/WidthForValue.h"
#include "Platform/Ui/Controls/WrappedHeight.h"
#include "Platform/Ui/Layout/ReflowSplitter.h"

using namespace ScaleFields;

namespace {

// The list has 32 entries in a fixed order: ^A to ^Z, then #32, then #91 to #95. Callers put it in
// editable boxes, so it is a set of suggestions and not the limit of what a marker can be.
QStringList markerChoices()
{
    QStringList items;
    for (char c = 'A'; c <= 'Z'; ++c)
        items << QStringLiteral("^%1").arg(QLatin1Char(c));
    items << QStringLiteral("#32");
    for (int code = 91; code <= 95; ++code)
        items << QStringLiteral("#%1").arg(code);
    return items;
}

// The label is made without a parent and belongs to the caller until a layout takes it. The
// maximum width is what makes a long text break into lines; without it the text could push the
// page wider.
QLabel *wrappedText(const QString &text, int width)
{
    auto *label = new QLabel(text);
    Ui::WrappedHeight::keep(label);
    label->setMaximumWidth(width);
    return label;
}

} // namespace

// ---- the layout ----

void TFrameSettingsScale::buildLayout()
{
    // On a narrow screen the scale list and its display stand above the properties.
    auto *columns = new Ui::ReflowSplitter(this);
    // The splitters and boxes are created without a parent, as each gets one when it is added to
    // its container. Only the outer splitter and the final layout are given the page itself.
    auto *left = new QSplitter(Qt::Vertical);
    left->addWidget(buildScaleList());
    auto *displayGroup = new QGroupBox(QStringLiteral("Display"));
    auto *displayLayout = new QVBoxLayout(displayGroup);
    dxGaugeControl1 = new Ui::GaugeControl;
    dxGaugeControl1->setObjectName(QStringLiteral("dxGaugeControl1"));
    displayLayout->addWidget(dxGaugeControl1);
    // The closed port's display shows the test value, which must not be taken for a weight.
    LabelDisplayPreview = new QLabel(QStringLiteral("Port closed: the display shows the test value."));
    LabelDisplayPreview->setObjectName(QStringLiteral("LabelDisplayPreview"));
    LabelDisplayPreview->setAlignment(Qt::AlignCenter);
    displayLayout->addWidget(LabelDisplayPreview);
    left->addWidget(displayGroup);
    columns->addWidget(left);

    auto *right = new QSplitter(Qt::Vertical);
    cxPageControlProperties = new QTabWidget;
    // Every tab in view: the bar asks its whole width instead of hiding tabs behind arrows.
    cxPageControlProperties->setUsesScrollButtons(false);
    // With the scroll buttons off, captions would otherwise be the next thing to be shortened when
    // room is short. Both settings are needed for the tab names to stay readable in full.
    cxPageControlProperties->setElideMode(Qt::ElideNone);
    cxPageControlProperties->addTab(buildDeviceTab(), QStringLiteral("Device"));
    cxPageControlProperties->addTab(buildDisplayTab(), QStringLiteral("Display"));
    cxPageControlProperties->addTab(buildDataPacketTab(), QStringLiteral("Data Packet"));
    cxPageControlProperties->addTab(buildConditionsTab(), QStringLiteral("Status Conditions"));
    cxPageControlProperties->addTab(buildServerTab(), QStringLiteral("Server"));
    cxPageControlProperties->addTab(buildRemoteDisplayTab(), QStringLiteral("Remote Display"));
    // DDE is a Windows exchange; its tab stays in its place but is never shown here.
    const int dde = cxPageControlProperties->addTab(new QWidget, QStringLiteral("DDE"));
    cxPageControlProperties->setTabVisible(dde, false);
    right->addWidget(cxPageControlProperties);
    right->addWidget(buildDataLog());
    columns->addWidget(right);
    // Index 1 is the right column, which was added second. Giving it the stretch sends spare width
    // to the properties and the log; adding another column before it would shift the index.
    columns->setStretchFactor(1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(columns);
}

// Stacks, from top to bottom, the list, the arrows, the record buttons, the card and a stretch.
// The card is filled before the buttons are made but added to the layout after them, so the order
// of the code is not the order on screen.
QWidget *TFrameSettingsScale::buildScaleList()
{
    TDMScaleSettings *settings = Settings();
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    cxGridScales = new QTableView;
    cxGridScales->setObjectName(QStringLiteral("cxGridScales"));
    m_scalesModel = new Data::DatasetModel(settings->QueryScaleGeneral, this);
    // setModel() creates the view's selection model, so the two steps after it, which both use
    // selectionModel(), cannot be moved above it. Setting another model later would bring a new
    // selection model and both steps would have to be repeated.
    cxGridScales->setModel(m_scalesModel);
    m_scalesModel->followCurrent(cxGridScales->selectionModel());
    // Rows the module inserts move the view's current row; that must not post them half made.
    QObject::disconnect(cxGridScales->selectionModel(), SIGNAL(currentRowChanged(QModelIndex, QModelIndex)), m_scalesModel, SLOT(submit()));
    cxGridScales->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGridScales->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGridScales->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGridScales->verticalHeader()->hide();
    cxGridScales->horizontalHeader()->setStretchLastSection(true);
    // The dataset holds the whole scale record, but the list shows just the name and the
    // description; the other fields are edited in the card. Columns are found by field name, so
    // the order of the query's fields does not matter, and a column without a field is hidden too.
    for (int column = 0; column < m_scalesModel->columnCount(); ++column) {
        const Data::Field *field = m_scalesModel->fieldAt(column);
        cxGridScales->setColumnHidden(column, !field || (field->fieldName() != QLatin1String("name") && field->fieldName() != QLatin1String("description")));
    }
    Ui::WholeRowsList::keep(cxGridScales);
    settings->QueryScaleGeneral->fieldByName(QStringLiteral("name"))->setDisplayLabel(QStringLiteral("Name"));
    settings->QueryScaleGeneral->fieldByName(QStringLiteral("description"))->setDisplayLabel(QStringLiteral("Description"));
    layout->addWidget(cxGridScales);

    // The card of the selected scale.
    Data::DataSource *general = DMScale->DataSourceScaleGeneral;
    // The form has no parent yet, and neither have the editors put in it; they all get one when
    // the form is added to the box's layout near the end of this method.
    auto *card = new QFormLayout;
    cardName = new QLineEdit;
    cardName->setReadOnly(true);
    link(cardName, general, "name");
    card->addRow(QStringLiteral("Name"), cardName);
    cardType = new QComboBox;
    // This link is made directly and not through link(), so it has to be added to m_links by hand,
    // as do those of the other editable card fields. The name is the exception: it is read-only
    // here and uses link().
    Ui::FieldLink *typeLink = new Ui::FieldLink(cardType, general, QStringLiteral("type"), false);
    // The field stores the ID while the box shows the description. The ID is also the item's data,
    // which the handler below reads with currentData().
    typeLink->setLookup(settings->FDMemTableScaleType, QStringLiteral("ID"), QStringLiteral("Description"));
    m_links << typeLink;
    // After the link has written the type: offer the indicator's port and packet settings.
    connect(cardType, &QComboBox::activated, this, [this] {
        // ApplyIndicatorPreset() takes no argument, so the type list is first moved to the chosen
        // ID; if the ID is not found, no preset is applied. The activated signal comes from a
        // choice by the user and not from a change made in code, so moving to another scale does
        // not overwrite its port and packet settings. Choosing the same type again does send the
        // signal and applies the preset once more.
        if (Settings()->FDMemTableScaleType->locate(QStringLiteral("ID"), cardType->currentData()))
            Settings()->ApplyIndicatorPreset();
    });
    card->addRow(QStringLiteral("Type"), cardType);
    cardDescription = new QLineEdit;
    m_links << new Ui::FieldLink(cardDescription, general, QStringLiteral("description"), false);
    card->addRow(QStringLiteral("Description"), cardDescription);
    cardMeasurementSystem = new QComboBox;
    Ui::FieldLink *systemLink = new Ui::FieldLink(cardMeasurementSystem, general, QStringLiteral("measurement_system"), false);
    systemLink->setLookup(settings->FDMemTableMeasurementSystem, QStringLiteral("ID"), QStringLiteral("Description"));
    m_links << systemLink;
    card->addRow(QStringLiteral("Measurement system"), cardMeasurementSystem);
    cardIncrementSize = new QDoubleSpinBox;
    // The box keeps Qt's default of two decimals, so 0.01 is the smallest increment above zero
    // that it can hold.
    cardIncrementSize->setRange(0, 100000);
    m_links << new Ui::FieldLink(cardIncrementSize, general, QStringLiteral("increment_size"), false);
    card->addRow(QStringLiteral("Increment size"), cardIncrementSize);
    // Serves the six certification and inspection fields, dates included, which are edited as
    // plain text. It captures by reference, which is fine because it is called during this method
    // and never stored.
    auto text = [&](const char *caption, const char *field) {
        auto *edit = new QLineEdit;
        m_links << new Ui::FieldLink(edit, general, QLatin1String(field), false);
        card->addRow(QLatin1String(caption), edit);
    };
    card->addRow(new QLabel(QStringLiteral("<b>Certification</b>")));
    text("Date", "certification_date");
    text("Certification ID", "certification_id");
    text("Certified by", "certified_by");
    card->addRow(new QLabel(QStringLiteral("<b>Last Inspection</b>")));
    text("Date", "inspection_date");
    text("Inspection ID", "inspection_id");
    text("Inspected by", "inspected_by");

    auto *navigator = new QHBoxLayout;
    navigator->addStretch();
    // The navigator pointer is captured by reference on purpose: when it is pointed at a new row
    // further down, the same helper adds New and Delete to that second row. Capturing it by value
    // would put them back among the arrows.
    auto button = [&](const QString &caption, const std::function<void()> &handler) {
        auto *b = new QToolButton;
        b->setText(caption);
        b->setToolTip(caption);
        connect(b, &QToolButton::clicked, this, handler);
        navigator->addWidget(b);
    };
    // A local copy of the pointer for the arrow handlers, which capture it by value because they
    // run long after this method has returned. The arrows move the dataset's current record, not
    // the view's selection.
    Data::Dataset *list = settings->QueryScaleGeneral;
    button(QStringLiteral("|<"), [list] { list->first(); });
    button(QStringLiteral("<"), [list] { list->prior(); });
    cxDBNavigatorInfo = new QLabel;
    navigator->addWidget(cxDBNavigatorInfo);
    button(QStringLiteral(">"), [list] { list->next(); });
    button(QStringLiteral(">|"), [list] { list->last(); });
    navigator->addStretch();
    layout->addLayout(navigator);
    // The record's own buttons on a line of their own: beside the arrows they made the list
    // too wide to stand beside the properties on a 1366 pixel screen.
    navigator = new QHBoxLayout;
    navigator->addStretch();
    // The trigger comes first, since the tabs and the record counter must be brought up to date
    // with the record that is current after the action. The action is read through the page at the
    // moment of the click, unlike the save and undo actions below, which are taken now.
    button(QStringLiteral("New"), [this] { ScaleNew->trigger(); updatePropertyTabs(); updateNavigator(); });
    button(QStringLiteral("Delete"), [this] { ScaleDelete->trigger(); updatePropertyTabs(); updateNavigator(); });
    // Save stores what the file refused before (another program held it), as on the device pages;
    // every other change is stored as it is made.
    for (const auto &[name, action] : {std::pair{"cxDBNavigator1Post", ScaleSave}, std::pair{"cxDBNavigator1Refresh", ScaleUndo}}) {
        auto *b = new QToolButton;
        b->setObjectName(QLatin1String(name));
        // The default action supplies the button's text, tool tip and enabled state and keeps them
        // current, so no handler is connected here. The object name is set separately because the
        // action does not provide it.
        b->setDefaultAction(action);
        navigator->addWidget(b);
    }
    navigator->addStretch();
    layout->addLayout(navigator);
    // The selected scale's card below the buttons: on a low screen the card scrolls, and the
    // list keeps the buttons that work on it beside it however many scales it shows.
    layout->addLayout(card);
    // Room the splitter gives beyond the card stays at its foot instead of spreading the fields.
    layout->addStretch();
    return box;
}

// Puts the connection fields in a form on the left and the test switch with its explanations on
// the right. The form holds the rows for serial and for network connections together, and
// m_deviceForm is kept so that single rows can be shown or hidden afterwards.
QWidget *TFrameSettingsScale::buildDeviceTab()
{
    TDMScaleSettings *settings = Settings();
    Data::DataSource *port = DMScale->DataSourceScalePort;
    auto *tab = new QWidget;
    auto *columns = new QHBoxLayout(tab);
    m_deviceForm = new QFormLayout;
    deviceType = lookup(port, "device_layer", settings->FDMemTableDeviceLayer);
    m_deviceForm->addRow(QStringLiteral("Type:"), deviceType);
    devicePortName = lookup(port, "port_name", settings->FDMemTablePortNames, true);
    devicePortName->setEditable(true);
    // A name typed and ended with Enter is the field's value, not a new item of the list.
    devicePortName->setInsertPolicy(QComboBox::NoInsert);
    // lookup() has already made a link for this box and put it last in m_links, but the port name
    // needs a different one. The old link is deleted and taken off the list, so the list does not
    // keep a dangling pointer. This must stay directly after the lookup() call for the port name:
    // if another link were made in between, last() would be that one and the wrong link would go.
    m_links.last()->deleteLater();
    m_links.removeLast();
    Ui::FieldLink *nameLink = link(devicePortName, port, "port_name");
    // Description serves as both the key and the shown text, so the field stores the port's name
    // itself and not an ID from the list. That is what lets a typed name that is in no list be
    // stored the same way as a chosen one.
    nameLink->setLookup(settings->FDMemTablePortNames, QStringLiteral("Description"), QStringLiteral("Description"));
    // A device's path whole, not its end only: "/dev/serial/by-id/..." or a port that is gone.
    Ui::WidthForValue::keep(devicePortName);
    m_deviceForm->addRow(QStringLiteral("Port name:"), devicePortName);
    deviceIpAddress = new QLineEdit;
    link(deviceIpAddress, port, "ip_address");
    m_deviceForm->addRow(QStringLiteral("IP address:"), deviceIpAddress);
    devicePortNumber = new QLineEdit;
    link(devicePortNumber, port, "tcp_port");
    m_deviceForm->addRow(QStringLiteral("Port number:"), devicePortNumber);
    // The four boxes are passed as references to pointers: the helper creates them, adds their
    // rows at this place in the form and fills in the members. The remote display tab uses the
    // same helper with its own members.
    addLineFields(m_deviceForm, port, deviceBaudRate, deviceDataBits, deviceParity, deviceStopBits);
    deviceTimeOut = new QSpinBox;
    // The range reaches up to ten minutes. It is set before the field is linked because a spin box
    // starts with a range of 0 to 99, and a stored 1000 loaded into that would be cut to 99.
    deviceTimeOut->setRange(0, 600000);
    deviceTimeOut->setSingleStep(100);
    link(deviceTimeOut, port, "time_out");
    m_deviceForm->addRow(QStringLiteral("Time out (ms):"), deviceTimeOut);
    deviceDelay = new QSpinBox;
    deviceDelay->setRange(0, 2000);
    deviceDelay->setSingleStep(50);
    link(deviceDelay, port, "delay_after_port_close");
    m_deviceForm->addRow(QStringLiteral("Delay after port close (ms):"), deviceDelay);
    auto *ip = new QHBoxLayout;
    // The label is empty at this stage and gets its address elsewhere. The copy button reads the
    // label when it is clicked, so it copies the address shown at that moment.
    cxLabelMyIpAddress = new QLabel;
    auto *copyIp = new QToolButton;
    copyIp->setText(QStringLiteral("Copy"));
    copyIp->setToolTip(QStringLiteral("Copy IP address"));
    connect(copyIp, &QToolButton::clicked, this, [this] { QApplication::clipboard()->setText(cxLabelMyIpAddress->text()); });
    ip->addWidget(cxLabelMyIpAddress);
    ip->addWidget(copyIp);
    m_deviceForm->addRow(QStringLiteral("My IP Address:"), ip);
    columns->addLayout(m_deviceForm);

    auto *test = new QVBoxLayout;
    // The caption matches the unchecked state the button starts in. The handler is connected to
    // toggled and not to clicked, so it also runs when code changes the checked state, not just
    // when the user presses the button.
    dxToggleSwitchPortOpenClose = new QPushButton(QStringLiteral("Closed"));
    dxToggleSwitchPortOpenClose->setObjectName(QStringLiteral("dxToggleSwitchPortOpenClose"));
    dxToggleSwitchPortOpenClose->setCheckable(true);
    dxToggleSwitchPortOpenClose->setMinimumWidth(100);
    connect(dxToggleSwitchPortOpenClose, &QPushButton::toggled, this, &TFrameSettingsScale::dxToggleSwitch1PropertiesChange);
    test->addWidget(dxToggleSwitchPortOpenClose, 0, Qt::AlignLeft);
    test->addWidget(wrappedText(QStringLiteral("Use the Closed/Opened toggle switch to manually open and close a device connection to test whether data are being received."), 400));
    test->addWidget(wrappedText(QStringLiteral("When the switch is in the Opened position, data received from the device are displayed in the Scale data control."), 400));
    auto *note = new Ui::MarkupLabel;
    Ui::WrappedHeight::keep(note);
    note->setMarkup(QStringLiteral("[B][I]During normal weighing operations, device connections are opened and closed automatically as required.[/B][/I]"));
    note->setMaximumWidth(400);
    test->addWidget(note);
    test->addStretch();
    columns->addLayout(test);
    // The display, server and remote display tabs add their own editors to this same list. The
    // time-out and the delay are not put on it here.
    m_lockOut << deviceType << devicePortName << deviceIpAddress << devicePortNumber;
    return tab;
}

// The gauge's settings stand in a form on the left; on the right are the colours and, under them,
// the display's own tabs. The form and the colours use the main display source, while Layout,
// Caption and Animation each have a source of their own.
QWidget *TFrameSettingsScale::buildDisplayTab()
{
    TDMScaleSettings *settings = Settings();
    Data::DataSource *display = DMScale->DataSourceScaleDisplay;
    displayTab = new QWidget;
    auto *columns = new QHBoxLayout(displayTab);
    m_displayForm = new QFormLayout;
    displayType = lookup(display, "scale_type", settings->FDMemTableGaugeScaleType);
    m_displayForm->addRow(QStringLiteral("Display type:"), displayType);
    // An alias for the box itself, not a separate container. Whoever hides the item through this
    // pointer is acting on displayType.
    dxLayoutItemGaugeScaleType = displayType;
    displayMode = lookup(display, "display_mode", settings->FDMemTableDisplayMode);
    m_displayForm->addRow(QStringLiteral("Display mode:"), displayMode);
    displayRotation = lookup(display, "rotation_angle", settings->FDMemTableRotationAngle);
    m_displayForm->addRow(QStringLiteral("Rotation:"), displayRotation);
    // This box gets a link but neither a lookup list nor items here, unlike the three above it;
    // its choices have to be supplied by other code.
    displayStyle = new QComboBox;
    link(displayStyle, display, "style_name");
    m_displayForm->addRow(QStringLiteral("Style:"), displayStyle);
    displayUseStyle = new QCheckBox(QStringLiteral("Use Style property"));
    // The caption and the field differ in name: the tick is stored in background_visible. Search
    // for that name when following the setting.
    link(displayUseStyle, display, "background_visible");
    m_displayForm->addRow(QString(), displayUseStyle);
    cxDBMaskEditCaptionFormat = new QLineEdit;
    // The format can be typed as zeros only, or left empty, because its length is what counts: the
    // handler below turns the number of characters into the number of digits. For example, 000000
    // gives a display of six digits.
    cxDBMaskEditCaptionFormat->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("0*")), cxDBMaskEditCaptionFormat));
    link(cxDBMaskEditCaptionFormat, display, "caption_format");
    // The signal also comes when the link writes another record's format into the editor, so the
    // digit count follows the selected scale as well as typing. A display that does not exist yet,
    // or that is not digital, is passed over.
    connect(cxDBMaskEditCaptionFormat, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (DMScale->GaugeScale && DMScale->GaugeScale->isDigital())
            DMScale->GaugeScale->setDigitCount(int(text.size()));
    });
    m_displayForm->addRow(QStringLiteral("Format:"), cxDBMaskEditCaptionFormat);
    // Long choice texts must not widen the page: the lists open as wide as their texts anyway.
    for (QComboBox *box : {displayType, displayMode, displayRotation, displayStyle}) {
        // The width now comes from the minimum length of 12 characters below and not from the
        // longest item. The two calls work together: with the default policy the length alone
        // would not stop long items from widening the box.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(12);
    }
    // The text is given in the constructor, before the handler is connected, so the starting value
    // does not call the handler while the page is still being built.
    cxMaskEditTestValue = new QLineEdit(QStringLiteral("123456"));
    // Accepts an optional sign, digits and one decimal point: -12.5 passes, while 1e3 and 1.2.3 do
    // not. An empty text, a lone sign and a lone point pass too, so the change handler also
    // receives texts that are not numbers.
    cxMaskEditTestValue->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+]?[0-9]*\\.?[0-9]*")), cxMaskEditTestValue));
    connect(cxMaskEditTestValue, &QLineEdit::textChanged, this, &TFrameSettingsScale::cxMaskEditTestValuePropertiesChange);
    m_displayForm->addRow(QStringLiteral("Test value:"), cxMaskEditTestValue);
    cxButton1 = new QPushButton(QStringLiteral("Default Settings"));
    connect(cxButton1, &QPushButton::clicked, this, [this] { Settings()->ResetDisplayDefaults(); });
    m_displayForm->addRow(QString(), cxButton1);
    columns->addLayout(m_displayForm);

    auto *colours = new QVBoxLayout;
    auto *background = new QFormLayout;
    background->addRow(QStringLiteral("Background:"), colourButton("background_color"));
    colours->addLayout(background);
    // The background colour is kept outside this group, so showing, hiding or disabling the group
    // leaves the background button as it is.
    displayColours = new QGroupBox(QStringLiteral("Segment Colors"));
    auto *segments = new QFormLayout(displayColours);
    segments->addRow(QStringLiteral("Error:"), colourButton("pixel_color_error"));
    segments->addRow(QStringLiteral("Motion:"), colourButton("pixel_color_motion"));
    segments->addRow(QStringLiteral("Off:"), colourButton("pixel_color_off"));
    // The field behind the Stable colour is pixel_color_on; the other three buttons use fields
    // named like their captions.
    segments->addRow(QStringLiteral("Stable:"), colourButton("pixel_color_on"));
    colours->addWidget(displayColours);
    columns->addLayout(colours);

    cxPageControlDisplay = new QTabWidget;
    Data::DataSource *layoutSource = DMScale->DataSourceScaleDisplayLayout;
    auto *layoutTab = new QWidget;
    m_layoutForm = new QFormLayout(layoutTab);
    m_layoutForm->addRow(QStringLiteral("Position type:"), lookup(layoutSource, "pos_type", settings->FDMemTablePositionType));
    // The source is a parameter because the layout and the caption both have fields called
    // pos_factor_x and pos_factor_y; the field name alone would not tell them apart. A factor
    // above 1, up to 1.5, is allowed.
    auto factor = [this](Data::DataSource *source, const char *field) {
        auto *spin = new QDoubleSpinBox;
        spin->setRange(0, 1.5);
        spin->setSingleStep(0.01);
        link(spin, source, field);
        return spin;
    };
    m_layoutForm->addRow(QStringLiteral("Factor X:"), factor(layoutSource, "pos_factor_x"));
    m_layoutForm->addRow(QStringLiteral("Factor Y:"), factor(layoutSource, "pos_factor_y"));
    // Negative positions are allowed, which the spin box's default lower limit of 0 would not
    // permit.
    auto pixels = [this](Data::DataSource *source, const char *field) {
        auto *spin = new QSpinBox;
        spin->setRange(-10000, 10000);
        link(spin, source, field);
        return spin;
    };
    m_layoutForm->addRow(QStringLiteral("X:"), pixels(layoutSource, "pos_x"));
    m_layoutForm->addRow(QStringLiteral("Y:"), pixels(layoutSource, "pos_y"));
    cxPageControlDisplay->addTab(layoutTab, QStringLiteral("Layout"));
    // Points to the tab page itself, so it can be passed to SetDisplayTabVisible() as it is.
    dxLayoutGroupScaleLayout = layoutTab;

    Data::DataSource *captionSource = DMScale->DataSourceScaleDisplayCaption;
    auto *captionTab = new QWidget;
    auto *captionForm = new QFormLayout(captionTab);
    captionForm->addRow(QStringLiteral("Factor X:"), factor(captionSource, "pos_factor_x"));
    captionForm->addRow(QStringLiteral("Factor Y:"), factor(captionSource, "pos_factor_y"));
    // A plain text field and not a font box, so it can show a stored font name even when that font
    // is not installed on this computer.
    auto *fontName = new QLineEdit;
    link(fontName, captionSource, "font_name");
    captionForm->addRow(QStringLiteral("Font:"), fontName);
    auto *fontSize = new QSpinBox;
    fontSize->setRange(1, 200);
    link(fontSize, captionSource, "font_size");
    captionForm->addRow(QStringLiteral("Size:"), fontSize);
    auto *angle = new QDoubleSpinBox;
    angle->setRange(0, 360);
    link(angle, captionSource, "rotation_angle");
    captionForm->addRow(QStringLiteral("Rotation angle:"), angle);
    auto *visible = new QCheckBox(QStringLiteral("Visible"));
    link(visible, captionSource, "visible");
    captionForm->addRow(QString(), visible);
    cxPageControlDisplay->addTab(captionTab, QStringLiteral("Caption"));

    Data::DataSource *animationSource = DMScale->DataSourceScaleDisplayAnimation;
    auto *animationTab = new QWidget;
    auto *animationForm = new QFormLayout(animationTab);
    animationForm->addRow(QStringLiteral("Effect:"), lookup(animationSource, "transition_effect", settings->FDMemTableTransitionEffect));
    animationForm->addRow(QStringLiteral("Mode:"), lookup(animationSource, "transition_effect_mode", settings->FDMemTableTransitionEffectMode));
    auto *interval = new QSpinBox;
    interval->setRange(0, 5000);
    interval->setSingleStep(100);
    link(interval, animationSource, "interval");
    animationForm->addRow(QStringLiteral("Interval:"), interval);
    auto *enabled = new QCheckBox(QStringLiteral("Enabled"));
    link(enabled, animationSource, "enabled");
    animationForm->addRow(QString(), enabled);
    cxPageControlDisplay->addTab(animationTab, QStringLiteral("Animation"));
    // The colours stand above the display's own tabs: side by side the three columns make the
    // page wider than a 1280-pixel screen leaves it.
    colours->addWidget(cxPageControlDisplay);
    colours->addStretch();
    // The tab goes on the list as a whole, and the test value inside it is listed again as an
    // entry of its own.
    m_lockOut << displayTab << cxMaskEditTestValue;
    return displayTab;
}

// Start and end markers, length and positions are on the left, the explanation on the right. Every
// field here belongs to the data packet source, and unlike most other tabs this one adds nothing
// to m_lockOut.
QWidget *TFrameSettingsScale::buildDataPacketTab()
{
    Data::DataSource *packet = DMScale->DataSourceScaleDataPacket;
    auto *tab = new QWidget;
    auto *columns = new QHBoxLayout(tab);
    auto *form = new QFormLayout;
    auto marker = [&](const char *field) {
        auto *combo = new QComboBox;
        combo->setObjectName(QLatin1String(field));
        // The list offers single markers, but a packet can end with several. The box is editable
        // so that ^M^J, as in the example shown on this tab, can be typed although it is not an
        // item.
        combo->setEditable(true);
        combo->addItems(markerChoices());
        return combo;
    };
    QComboBox *start = marker("start_string");
    // Frames that begin with the sign or the weight itself have no start character: an empty
    // start string takes each packet from its first character.
    start->insertItem(0, QStringLiteral("Start of packet"), QString());
    // The placeholder repeats the text of the first item, so an empty start string reads the same
    // whether it was chosen from the list or loaded as an empty field.
    start->lineEdit()->setPlaceholderText(QStringLiteral("Start of packet"));
    link(start, packet, "start_string");
    QComboBox *end = marker("end_string");
    link(end, packet, "end_string");
    form->addRow(QStringLiteral("Start:"), start);
    form->addRow(QStringLiteral("End:"), end);
    // Sets the range before linking, for the same reason as on the device tab: the default upper
    // limit of 99 would cut an end position of, say, 200.
    auto number = [&](const char *field, int minimum, int maximum) {
        auto *spin = new QSpinBox;
        spin->setRange(minimum, maximum);
        link(spin, packet, field);
        return spin;
    };
    form->addRow(QStringLiteral("Packet length:"), number("length", 0, 64));
    auto *optional = new QGroupBox(QStringLiteral("Optional"));
    auto *optionalForm = new QFormLayout(optional);
    QLabel *optionalText = wrappedText(QStringLiteral("You can use the Start and End position settings to extract data from a specific location within a Data Packet.\n\nValues that are less than or equal to 1 will be ignored."), 300);
    optionalForm->addRow(optionalText);
    // The lowest value is 1, which by the text above is a value that is ignored. Turning the spin
    // box down as far as it goes therefore switches the position off.
    optionalForm->addRow(QStringLiteral("Start position:"), number("start_condition", 1, 256));
    optionalForm->addRow(QStringLiteral("End position:"), number("end_condition", 1, 256));
    form->addRow(optional);
    columns->addLayout(form);
    auto *explanation = new Ui::MarkupLabel;
    Ui::WrappedHeight::keep(explanation);
    explanation->setMarkup(QStringLiteral(
        "A Data Packet consists of a sequence of characters that begins with [B]Start[/B] string and ends with [B]End[/B] string.\n\n"
        "When the indicator sends no start character, choose [B]Start of packet[/B]: each packet then begins after the previous [B]End[/B] string.\n\n"
        "For example, the data packet below begins with [COLOR=#008000][B]^B[/B][/COLOR] (STX) and ends with [COLOR=#800000][B]^M[/B][/COLOR] (CR) and [COLOR=#800000][B]^J[/B][/COLOR] (LF):\n\n"
        "Example: [B]^B[/B]   12320KG [B]^M^J[/B]\n[B]*OR*[/B]\n\n"
        "[B][I]If[/B][/I] Device type is Serial, a data packet can contain exactly the number of characters specified by the [B]Packet length[/B] property.\n\n"
        "When debugging, try setting [B]Packet length[/B] to 1 and uncheck [B]Show control characters[/B].\n\n"
        "Each character that is received will appear on the [B]Scale data[/B] control."));
    explanation->setMaximumWidth(420);
    columns->addWidget(explanation, 0, Qt::AlignTop);
    return tab;
}

// Shows the conditions in an editable grid with buttons below it. Much of the method deals with
// the columns: their delegates, visibility and captions are looked up by field name and set again
// when the model or the dataset changes.
QWidget *TFrameSettingsScale::buildConditionsTab()
{
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    auto *grid = new QTableView;
    grid->setObjectName(QStringLiteral("cxGridStatusConditions"));
    m_conditionsModel = new Data::DatasetModel(Settings()->QueryScaleCondition, this);
    // A condition the settings refuse is told in its words where it was typed.
    connect(m_conditionsModel, &Data::DatasetModel::errorOccurred, this, [](const QString &message) { Ui::ShowErrorMessage(message); });
    // As with the scale list, the view's selection model exists only after this call, so following
    // the current row and removing the submit connection have to come after it.
    grid->setModel(m_conditionsModel);
    m_conditionsModel->followCurrent(grid->selectionModel());
    QObject::disconnect(grid->selectionModel(), SIGNAL(currentRowChanged(QModelIndex, QModelIndex)), m_conditionsModel, SLOT(submit()));
    // The stored numbers of the type and on/off columns are shown by name; the position plays
    // no part in reading a packet and stays hidden.
    QList<TListChoiceDelegate::Choice> severities;
    Data::Dataset *severityList = Settings()->FDMemTableScaleConditionSeverity;
    // Each choice is the text to show followed by the value to store, both as strings. The list is
    // read once while the tab is built; rows added to it later would not appear among the choices.
    for (int row = 0; row < severityList->recordCount(); ++row)
        severities.append({severityList->valueAt(row, severityList->fieldByName(QStringLiteral("Description"))).toString(),
                           severityList->valueAt(row, severityList->fieldByName(QStringLiteral("ID"))).toString()});
    // The grid is made the parent of both delegates because a view does not take ownership of a
    // delegate set for a column. They live as long as the grid, which the handler below relies on.
    auto *types = new TListChoiceDelegate(severities, grid);
    auto *onOff = new TListChoiceDelegate({{QStringLiteral("Yes"), QStringLiteral("1")}, {QStringLiteral("No"), QStringLiteral("0")}}, grid);
    // Captures pointers by value because it is kept as a handler after this method returns.
    // Columns without a special field are given a null delegate explicitly: if the columns change
    // places, a delegate left from the earlier arrangement would otherwise show plain text as Yes
    // and No.
    const auto arrangeColumns = [this, grid, types, onOff] {
        for (int column = 0; column < m_conditionsModel->columnCount(); ++column) {
            const Data::Field *field = m_conditionsModel->fieldAt(column);
            const QString name = field ? field->fieldName() : QString();
            grid->setColumnHidden(column, name == QLatin1String("name") || name == QLatin1String("row_id") || name == QLatin1String("pos"));
            grid->setItemDelegateForColumn(column, name == QLatin1String("severity") ? types
                                                   : name == QLatin1String("enabled") ? onOff
                                                                                      : nullptr);
        }
    };
    // The first call handles the columns that exist already; the two connections below repeat it
    // later. It changes just the view and not the model, so it cannot set off the signals it is
    // connected to.
    arrangeColumns();
    connect(m_conditionsModel, &QAbstractItemModel::modelReset, grid, arrangeColumns);
    connect(m_conditionsModel, &QAbstractItemModel::headerDataChanged, grid, arrangeColumns);
    // The columns' captions; the fields are made anew whenever the conditions of another scale open.
    auto captions = [](Data::Dataset *conditions) {
        for (const auto &[name, caption] : {std::pair{"name", "Name"}, std::pair{"description", "Description"}, std::pair{"msg", "Message"},
                                            std::pair{"condition_str", "String"}, std::pair{"pos", "Position"},
                                            std::pair{"enabled", "Enabled"}, std::pair{"severity", "Type"}})
            if (Data::Field *field = conditions->findField(QLatin1String(name)))
                field->setDisplayLabel(QLatin1String(caption));
    };
    // Called once by hand for a dataset that was opened before this tab was built, since its
    // afterOpen signal has already gone by. A field the dataset does not have is skipped inside
    // the helper.
    captions(Settings()->QueryScaleCondition);
    connect(Settings()->QueryScaleCondition, &Data::Dataset::afterOpen, this, captions);
    grid->horizontalHeader()->setStretchLastSection(true);
    // Each condition whole in the room the tab leaves the list.
    Ui::WholeRowsItem::addTo(layout, grid);
    layout->addLayout(DatasetEditButtons(this, Settings()->QueryScaleCondition, QStringLiteral("Add")));
    return tab;
}

// The tab comes from a builder outside this class, which is given link() as a callback so that its
// editors are bound in the same way as the rest of the page. The address is passed as a function
// and not as a text, so it can be asked for again when the server settings change.
QWidget *TFrameSettingsScale::buildServerTab()
{
    const TDeviceServerTab parts = BuildDeviceServerTab(
        this, [this](QWidget *editor, Data::DataSource *source, const char *field) { return link(editor, source, field); },
        DMScale->DataSourceScaleServer, DMScale->DataSourceScaleUDPClient, [this] { return DMScale->GetServerAddress(); });
    serverPort = parts.ServerPort;
    serverUpdateInterval = parts.ServerUpdateInterval;
    cxLabelServerLink = parts.ServerLink;
    m_lockOut << serverPort << serverUpdateInterval;
    return parts.Tab;
}

// Mirrors the device tab for a second connection, with its own data source, form and members, but
// without a test switch. Changes to a connection field often have to be made in both methods.
QWidget *TFrameSettingsScale::buildRemoteDisplayTab()
{
    TDMScaleSettings *settings = Settings();
    Data::DataSource *remote = DMScale->DataSourceScaleRemoteDisplayPort;
    auto *tab = new QWidget;
    auto *columns = new QHBoxLayout(tab);
    m_remoteForm = new QFormLayout;
    remoteType = lookup(remote, "device_layer", settings->FDMemTableDeviceLayer);
    m_remoteForm->addRow(QStringLiteral("Device type:"), remoteType);
    remoteName = new QComboBox;
    remoteName->setEditable(true);
    // The link is made directly here, so there is no link from lookup() to be replaced as on the
    // device tab. The name is again both key and shown text, and is stored as such.
    link(remoteName, remote, "port_name")->setLookup(settings->FDMemTablePortNames, QStringLiteral("Description"), QStringLiteral("Description"));
    Ui::WidthForValue::keep(remoteName);
    m_remoteForm->addRow(QStringLiteral("Name:"), remoteName);
    remoteIpAddress = new QLineEdit;
    link(remoteIpAddress, remote, "ip_address");
    m_remoteForm->addRow(QStringLiteral("IP Address:"), remoteIpAddress);
    remotePort = new QLineEdit;
    link(remotePort, remote, "tcp_port");
    m_remoteForm->addRow(QStringLiteral("Port:"), remotePort);
    addLineFields(m_remoteForm, remote, remoteBaudRate, remoteDataBits, remoteParity, remoteStopBits);
    remoteTimeOut = new QSpinBox;
    remoteTimeOut->setRange(0, 5000);
    link(remoteTimeOut, remote, "time_out");
    m_remoteForm->addRow(QStringLiteral("Time out (ms):"), remoteTimeOut);
    // Hides just the row. The editor and its link remain, so the field stays bound to the record
    // and the member pointer stays valid for code that uses it.
    setRowShown(m_remoteForm, remoteTimeOut, false);
    remoteDelay = new QSpinBox;
    remoteDelay->setRange(0, 2000);
    remoteDelay->setSingleStep(50);
    link(remoteDelay, remote, "delay_after_port_close");
    m_remoteForm->addRow(QStringLiteral("Delay after port close (ms):"), remoteDelay);
    columns->addLayout(m_remoteForm);
    remoteSendRaw = new QCheckBox(QStringLiteral("Send raw scale data"));
    link(remoteSendRaw, remote, "send_raw_string");
    columns->addWidget(remoteSendRaw, 0, Qt::AlignTop);
    m_lockOut << remoteType << remoteName << remoteIpAddress << remotePort;
    return tab;
}

// Has the raw text on top, then a row of command buttons and a row for the font. The memo must be
// created first, as the font handlers work on it.
QWidget *TFrameSettingsScale::buildDataLog()
{
    auto *group = new QGroupBox(QStringLiteral("Scale data"));
    auto *layout = new QVBoxLayout(group);
    cxMemo1 = new QPlainTextEdit;
    cxMemo1->setObjectName(QStringLiteral("cxMemo1"));
    cxMemo1->setReadOnly(true);
    // With the scroll bar in view from the start, the width for the text does not jump when the
    // log grows longer than the memo.
    cxMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The height is measured again with each text that arrives, so a change of font takes effect
    // with the next one. Clearing the memo leaves the last height in place. Setting the property
    // does not change the text and so does not call this handler again.
    connect(cxMemo1, &QPlainTextEdit::textChanged, this, [this] {
        // The log writer clears the memo when its lines no longer fit; it needs the line height.
        if (!cxMemo1->toPlainText().isEmpty())
            cxMemo1->setProperty("tag", cxMemo1->fontMetrics().height());
    });
    layout->addWidget(cxMemo1);
    auto *bar = new QHBoxLayout;
    auto tool = [&](QAction *action) {
        auto *b = new QToolButton;
        b->setDefaultAction(action);
        bar->addWidget(b);
    };
    tool(ActionSaveAs);
    tool(ActionPrint);
    tool(DMScale->LogControlCopyToClipboard);
    // The copy and clear actions belong to DMScale, so the text changes on the shared action and
    // on any other control that shows it. The button follows although it was made one line
    // earlier, because it tracks its default action.
    DMScale->LogControlCopyToClipboard->setText(QStringLiteral("Copy"));
    tool(DMScale->LogControlClear);
    DMScale->LogControlClear->setText(QStringLiteral("Clear"));
    bar->addStretch();
    layout->addLayout(bar);
    // The log's looks go on a row of their own, so that the page fits a 1366 pixel screen.
    bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Font:")));
    cxFontNameComboBox1 = new QFontComboBox;
    cxFontNameComboBox1->setFontFilters(QFontComboBox::MonospacedFonts);
    cxFontNameComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cxFontNameComboBox1->setMinimumContentsLength(14);
    // Just the family is taken from the chosen font. Starting from the memo's present font keeps
    // the size set in the box beside it, and the size handler keeps the family in the same way.
    connect(cxFontNameComboBox1, &QFontComboBox::currentFontChanged, this, [this](const QFont &font) {
        QFont f = cxMemo1->font();
        f.setFamily(font.family());
        cxMemo1->setFont(f);
    });
    bar->addWidget(cxFontNameComboBox1);
    bar->addWidget(new QLabel(QStringLiteral("Size:")));
    cxSpinEdit1 = new QSpinBox;
    // The range must be set before the handler is connected: the box starts at 0, so setting a
    // minimum of 4 moves it to 4 and sends valueChanged, which would shrink the memo's font to 4
    // points.
    cxSpinEdit1->setRange(4, 72);
    connect(cxSpinEdit1, &QSpinBox::valueChanged, this, [this](int size) {
        QFont f = cxMemo1->font();
        f.setPointSize(size);
        cxMemo1->setFont(f);
    });
    bar->addWidget(cxSpinEdit1);
    cxCheckBox1 = new QCheckBox(QStringLiteral("Show control characters"));
    // Stores the choice as a flag on DMScale. The text already in the memo is not rewritten here.
    connect(cxCheckBox1, &QCheckBox::toggled, this, [this](bool on) { DMScale->ShowControlCharacters = on; });
    bar->addWidget(cxCheckBox1);
    bar->addStretch();
    layout->addLayout(bar);
    return group;
}
