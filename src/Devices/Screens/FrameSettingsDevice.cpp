/*
 * Builds and runs a settings page for port devices: a device list with its navigator, four
 * property tabs and a log of received data. Editors are tied to dataset fields through six data
 * sources, which Module binds to its datasets. The constructor makes sources and actions;
 * finishConstruction then binds, builds widgets, connects reactions and picks a device, in that
 * order. Opening a port by hand runs from the toggle button through PortConnect to Module, whose
 * messages come back through WndProc to the log. The destructor stores pending changes, or keeps
 * the settings for the next page, before deleting Module.
 */
#include "Devices/Screens/FrameSettingsDevice.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "Devices/Readers/DMPort.h"
#include "Devices/PortOpening.h"
#include "Devices/Readers/DMPortSettings.h"
#include "Devices/Screens/DeviceServerTab.h"
#include "Devices/Screens/ListChoiceDelegate.h"
#include "Devices/Screens/PortDataLog.h"
#include "Devices/Scale/ScaleFields.h"
#include "Devices/SettingsStoreCore.h"
#include "Helper/Services/DMSystem.h"
#include "Platform/Data/Dataset/DatasetModel.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/TypedValueHandOver.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/DataControls/FieldLink.h"
#include "Platform/Ui/DataControls/PendingEditActions.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Controls/WholeRowsItem.h"
#include "Platform/Ui/Controls/WholeRowsList.h"
#include "Platform/Ui/Controls/WidthForValue.h"
#include "Platform/Ui/Controls/WrappedHeight.h"
#include "Platform/Ui/Layout/ReflowSplitter.h"

using namespace ScaleFields;

namespace {

// Gives 32 suggestions in a fixed order: ^A to ^Z, then #32, then #91 to #95. The boxes that use
// them are editable, so a marker outside this list can still be typed.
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

// The label is returned without a parent; the layout it is added to gives it one, so a caller that
// never places it would have to delete it.
QLabel *wrappedText(const QString &text)
{
    auto *label = new QLabel(text);
    Ui::WrappedHeight::keep(label);
    return label;
}

// Devices and conditions are added and removed only through the navigators.
class InsertDeleteFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // ShortcutOverride is taken along with KeyPress because Qt sends it first, to ask whether the
    // focused widget wants the key before a shortcut gets it. Accepting it keeps Insert and Delete
    // from firing a shortcut, and the KeyPress that follows is swallowed here too. Returning true
    // keeps the event from the view; other keys go on to it unchanged.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Insert || key == Qt::Key_Delete) {
                event->accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// The store a page before this one left with changes the file refused: shown as typed.
TFrameSettingsDevice::TFrameSettingsDevice(QWidget *owner)
    : TFrameSettingsDevice(owner, new TDMPort(nullptr, SettingsStoreCore::TakeKeptStore<TDMPortSettings>()))
{
    // The two-argument constructor stops before anything is bound or built. Whoever uses it
    // directly has to call finishConstruction as well, since the destructor and the reactions
    // reach for widgets that exist only after it.
    finishConstruction();
}

// Takes over the module: the destructor deletes it. Sources and actions are made here because both
// the binding and the layout in finishConstruction need them to exist already.
TFrameSettingsDevice::TFrameSettingsDevice(QWidget *owner, TDMPort *module) : QWidget(owner), Module(module)
{
    setObjectName(QStringLiteral("FrameSettingsDevice"));
    auto source = [this](const char *name) {
        auto *s = new Data::DataSource(this);
        s->setObjectName(QLatin1String(name));
        return s;
    };
    DataSourceGeneral = source("DataSourceGeneral");
    DataSourcePort = source("DataSourcePort");
    DataSourceDataPacket = source("DataSourceDataPacket");
    DataSourceCondition = source("DataSourceCondition");
    DataSourceServer = source("DataSourceServer");
    DataSourceUDPClient = source("DataSourceUDPClient");
    // A null slot means the caller connects the action itself, as New, Save, Delete and Refresh do
    // to pass their trigger straight on to an action of Module.
    auto action = [this](const char *name, const char *caption, void (TFrameSettingsDevice::*slot)()) {
        auto *a = new QAction(QLatin1String(caption), this);
        a->setObjectName(QLatin1String(name));
        if (slot)
            connect(a, &QAction::triggered, this, slot);
        return a;
    };
    PortConnect = action("PortConnect", "PortConnect", &TFrameSettingsDevice::PortConnectExecute);
    PortDisconnect = action("PortDisconnect", "PortDisconnect", &TFrameSettingsDevice::PortDisconnectExecute);
    ActionNew = action("ActionNew", "New", nullptr);
    connect(ActionNew, &QAction::triggered, Module->DeviceNew, &QAction::trigger);
    ActionSave = action("ActionSave", "Save", nullptr);
    // What the focused box holds goes to its setting first: the button leaves the focus there.
    connect(ActionSave, &QAction::triggered, this, [this] { Ui::HandTypedValuesToTheirRows(this); });
    // Qt calls slots in the order they were connected, so this connection has to stay after the
    // one above. Reversed, DeviceSave would run before the text of the focused box had reached its
    // row, and that text would miss the save.
    connect(ActionSave, &QAction::triggered, Module->DeviceSave, &QAction::trigger);
    ActionDelete = action("ActionDelete", "Delete", nullptr);
    connect(ActionDelete, &QAction::triggered, Module->DeviceDelete, &QAction::trigger);
    ActionUndo = action("ActionUndo", "Refresh", nullptr);
    ActionUndo->setToolTip(QStringLiteral("Drop the changes not saved yet"));
    connect(ActionUndo, &QAction::triggered, Module->DeviceUndo, &QAction::trigger);
    // Save and Refresh have something to do only while a device's setting is edited, a
    // condition typed into, or a change the file refused waits for the next Save.
    new Ui::PendingEditActions(this, {ActionSave, ActionUndo}, [this] {
        // These are the sources watched for pending edits. A new data source on this page has to
        // be added here, and to the loop in the destructor that detaches them.
        return QList<Data::DataSource *>{DataSourceGeneral, DataSourcePort,   DataSourceDataPacket,
                                         DataSourceCondition, DataSourceServer, DataSourceUDPClient};
    }, Ui::PendingEditActions::Unwritten::ToSave);
}

// The second half of construction, where the order matters. The sources are bound before the
// editors are linked to them, and the widgets are built before the signals are connected, since
// the handlers write to those widgets. Moving to the first device comes after that, so the page
// follows the move like any later one.
void TFrameSettingsDevice::finishConstruction()
{
    Module->BindDataSources(this);
    buildLayout();
    TDMPortSettings *settings = Settings();

    // The state counts as well as the rows: a list without records still needs its tabs enabled
    // while a new device is being inserted.
    connect(DataSourceGeneral, &Data::DataSource::stateChange, this, [this] { updatePropertyTabs(); updateNavigator(); });
    // The counter says the list as it is at once: a refused New's row is gone from it before
    // the refusal is told.
    connect(DataSourceGeneral, &Data::DataSource::dataChange, this, [this](Data::DataSource *, Data::Field *field) {
        // A named field means one value has changed, which leaves the place in the list and the
        // number of devices as they were. The counter is rewritten when the change is not tied to
        // a field.
        if (!field)
            updateNavigator();
    });
    connect(DataSourcePort, &Data::DataSource::dataChange, this, [this](Data::DataSource *source, Data::Field *field) {
        // A change without a named field is passed over while the port row is in Edit; there the
        // rows of the form are rearranged only for a named field, and showPortFields then reacts
        // to device_layer alone.
        if (isInputState(source) && (field || source->dataSet()->state() != Data::DatasetState::Edit))
            showPortFields(field);
    });
    // A port opened by hand belongs to the device it was opened for. Unchecking the button emits
    // toggled, which runs dxToggleSwitch1PropertiesChange and so triggers PortDisconnect; moving
    // to another device therefore closes the test connection without a separate call.
    connect(settings->QueryGeneral, &Data::Dataset::afterScroll, this, [this] {
        updateNavigator();
        if (dxToggleSwitchPortOpenClose->isChecked())
            dxToggleSwitchPortOpenClose->setChecked(false);
    });
    connect(Module, &TDMPort::framingRefused, this, [this](const QString &message) {
        LabelFramingError->setText(message);
        LabelFramingError->show();
    });
    // The message stays up through edits of the packet until Module reports no framing error.
    // Hiding it at the first keystroke would lose the reason while the values are still refused.
    connect(DataSourceDataPacket, &Data::DataSource::dataChange, this, [this] {
        if (Module->FramingError.isEmpty())
            LabelFramingError->hide();
    });
    connect(PortDataLog, &TPortDataLog::showControlCharsChanged, this, [this](bool on) { Module->ShowControlChars = on; });

    {
        // The block limits the life of TDMSystem to this one reading. The address is kept in
        // m_ipAddress, so the labels filled below show what was found when the page was built.
        TDMSystem system;
        m_ipAddress = system.JvComputerInfoEx1.LocalIPAddress();
    }
    PortDataLog->cxCheckBoxPortDataLogShowCtrlChars->setChecked(true);
    // Set by hand as well, because a check box that is already ticked signals no change, and the
    // module's flag could then differ from what the box shows.
    Module->ShowControlChars = true;

    // A kept store stays on the device its refused changes were typed for.
    if (!SettingsStoreCore::HoldsUnwrittenChanges(settings->Queries()))
        settings->QueryGeneral->first();
    // With no device stored there would be no row for the editors to show, so one is inserted and
    // posted at once. This comes after the move to the first row, when it is known whether there
    // is one.
    if (settings->QueryGeneral->isEmpty()) {
        settings->QueryGeneral->insert();
        settings->QueryGeneral->post();
    }
    updatePropertyTabs();
    updateNavigator();
    // With no field given, the device type is read from the port row itself, which sets the form
    // for the device just chosen.
    showPortFields(nullptr);
    dxLayoutGroupPropertiesDevice->setCurrentIndex(0);
    dxFormattedLabelMyIPAddress->setMarkup(QStringLiteral("[URL=http://%1]%1[/URL]").arg(m_ipAddress));
    dxFormattedLabel1->setMarkup(m_ipAddress);
    dxFormattedLabelParsedStr->setMarkup(QString());
    // The links were made while the layout was being built, before the current device was settled.
    // Refreshing them here makes the editors show that device.
    for (Ui::FieldLink *l : std::as_const(m_links))
        l->refresh();

    // The page registers for messages last, when the log and the parsed-text label that WndProc
    // writes to have been built.
    Module->NotifyWindow = this;
    Sys::InstallMessageMap(this, [this](Sys::WindowMessage &message) { WndProc(message.msg); });
    afterConstruction();
}

// The order keeps both sides alive while they still need each other: messages are stopped first,
// typed values are stored while the widgets and the module exist, the sources are detached,
// unwritten settings are taken out of Module, and Module is deleted at the end.
TFrameSettingsDevice::~TFrameSettingsDevice()
{
    Module->NotifyWindow = nullptr;
    // A destructor is noexcept by default, so a VdError leaving it would end the program. That is
    // why it is caught here and not passed on.
    try {
        // What is typed and not yet ended is kept as the page goes, written with the rest.
        Settings()->StoreOnLeaving([this] {
            // The box that holds the focus as well: a link of the settings clicked leaves the
            // focus in it.
            Ui::HandTypedValuesToTheirRows(this);
            // Emitting editingFinished by hand stands in for Enter or a loss of focus, which these
            // four boxes may not have had yet. Calling lineEdit() on the port name is valid
            // because that combo box is editable; for a box that is not, it returns null.
            for (QLineEdit *edit : {dxLayoutItemIPAddress, dxLayoutItemTCPPort, dxLayoutItemServerPort, dxLayoutItemPortName->lineEdit()})
                emit edit->editingFinished();
        });
    } catch (const VdError &) {
        // What the file refused has been shown; the page goes regardless.
    }
    // The sources are children of the page and go with it, while the datasets may live on in
    // settings kept for the next page. Detaching them here leaves no dataset tied to a source that
    // is about to be destroyed.
    for (Data::DataSource *source : {DataSourceGeneral, DataSourcePort, DataSourceDataPacket, DataSourceCondition, DataSourceServer,
                                     DataSourceUDPClient})
        source->setDataSet(nullptr);
    // What the file refused (another program holds it) is not lost with the page: the next page
    // over the same store shows it, and its Save stores it.
    if (const QString file = Settings()->SettingsFilePath(); SettingsStoreCore::HoldsUnwrittenChanges(Settings()->Queries())) {
        // The file path was read in the condition above, while Module still held the settings.
        // From here on they are reached through kept, because Settings() goes through Module.
        TDMPortSettings *kept = Module->ReleaseSettings();
        SettingsStoreCore::KeepForNextPage(kept, file, {kept->Subject(), [kept] {
                                               // This may run after the page is gone, so it
                                               // captures the settings and not the page, and hands
                                               // over an empty step for typed values. It returns
                                               // true once nothing unwritten is left, and false if
                                               // the file refused the changes again.
                                               kept->StoreOnLeaving([] {});
                                               return !SettingsStoreCore::HoldsUnwrittenChanges(kept->Queries());
                                           }});
    }
    // Has to come after ReleaseSettings, so that settings kept for the next page are no longer in
    // the module's hands when it is deleted.
    delete Module;
    Module = nullptr;
}

TDMPortSettings *TFrameSettingsDevice::Settings() const
{
    return Module->GetSettings();
}

// Uses isHidden, not isVisible: a field on a tab that is not in front is not visible, yet it has
// not been hidden itself and counts as shown. A row that showPortFields has switched off does not.
// A null editor gives false.
bool TFrameSettingsDevice::IsFieldShown(const QWidget *editor)
{
    return editor && !editor->isHidden();
}

// Besides making the link, this records it in m_links, which finishConstruction goes through to
// refresh the editors. A link made elsewhere has to be added to that list by hand.
Ui::FieldLink *TFrameSettingsDevice::link(QWidget *editor, Data::DataSource *source, const char *field)
{
    auto *l = new Ui::FieldLink(editor, source, QLatin1String(field));
    m_links << l;
    return l;
}

// The list is looked up by its ID column, or by Description when byDescription is set; Description
// is the text column in both cases. The field name doubles as the object name, and a caller may
// replace it afterwards, as the device type does.
QComboBox *TFrameSettingsDevice::lookup(Data::DataSource *source, const char *field, Data::Dataset *list, bool byDescription)
{
    auto *combo = new QComboBox;
    combo->setObjectName(QLatin1String(field));
    link(combo, source, field)->setLookup(list, byDescription ? QStringLiteral("Description") : QStringLiteral("ID"), QStringLiteral("Description"));
    return combo;
}

// The view is the filter's parent, so the filter lives exactly as long as the view it watches and
// needs no cleanup.
void TFrameSettingsDevice::ignoreInsertAndDelete(QWidget *view)
{
    auto *filter = new InsertDeleteFilter(view);
    view->installEventFilter(filter);
}

// ---- the layout ----

void TFrameSettingsDevice::buildLayout()
{
    auto *rows = new QSplitter(Qt::Vertical, this);
    // On a narrow screen the device list stands above the properties.
    auto *columns = new Ui::ReflowSplitter;
    columns->addWidget(buildDeviceList());
    dxLayoutGroupPropertiesDevice = new QTabWidget;
    // Every tab in view: the bar asks its whole width instead of hiding tabs behind arrows.
    dxLayoutGroupPropertiesDevice->setUsesScrollButtons(false);
    dxLayoutGroupPropertiesDevice->setElideMode(Qt::ElideNone);
    dxLayoutGroupPropertiesDevice->setObjectName(QStringLiteral("dxLayoutGroupPropertiesDevice"));
    // The Device tab has to be built before the Data Packet tab: it creates LabelFramingError,
    // which the second one places in its form. Swapping the two would add an unset pointer to that
    // form.
    dxLayoutGroupPropertiesDevice->addTab(buildDeviceTab(), QStringLiteral("Device"));
    dxLayoutGroupPropertiesDevice->addTab(buildDataPacketTab(), QStringLiteral("Data Packet"));
    dxLayoutGroupPropertiesDevice->addTab(buildConditionsTab(), conditionsTabCaption());
    dxLayoutGroupPropertiesDevice->addTab(buildServerTab(), serverTabCaption());
    columns->addWidget(dxLayoutGroupPropertiesDevice);
    columns->setStretchFactor(1, 3);
    rows->addWidget(columns);
    PortDataLog = new TPortDataLog(QStringLiteral("Port data"));
    rows->addWidget(PortDataLog);
    rows->setStretchFactor(0, 3);
    rows->setStretchFactor(1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(rows);
}

QWidget *TFrameSettingsDevice::buildDeviceList()
{
    TDMPortSettings *settings = Settings();
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    cxGridDeviceDBCardView1 = new QTableView;
    cxGridDeviceDBCardView1->setObjectName(QStringLiteral("cxGridDeviceDBCardView1"));
    auto *model = new Data::DatasetModel(this);
    model->setColumnFieldNames({QStringLiteral("name"), QStringLiteral("description")});
    model->setDataSet(settings->QueryGeneral);
    cxGridDeviceDBCardView1->setModel(model);
    model->followCurrent(cxGridDeviceDBCardView1->selectionModel());
    // QTableView connects a change of the current row to the model's submit() when it is given a
    // model. That connection is cut here, so choosing another row does not submit by itself. It
    // has to follow setModel, since before that there is nothing to disconnect.
    QObject::disconnect(cxGridDeviceDBCardView1->selectionModel(), SIGNAL(currentRowChanged(QModelIndex, QModelIndex)), model, SLOT(submit()));
    cxGridDeviceDBCardView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGridDeviceDBCardView1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The rows serve for choosing a device; its description is edited in the box below the list.
    cxGridDeviceDBCardView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGridDeviceDBCardView1->verticalHeader()->hide();
    cxGridDeviceDBCardView1->horizontalHeader()->setStretchLastSection(true);
    settings->QueryGeneral->fieldByName(QStringLiteral("name"))->setDisplayLabel(QStringLiteral("Name"));
    settings->QueryGeneral->fieldByName(QStringLiteral("description"))->setDisplayLabel(QStringLiteral("Description"));
    ignoreInsertAndDelete(cxGridDeviceDBCardView1);
    Ui::WholeRowsList::keep(cxGridDeviceDBCardView1);
    layout->addWidget(cxGridDeviceDBCardView1);

    auto *card = new QFormLayout;
    auto *description = new QLineEdit;
    description->setObjectName(QStringLiteral("cxGridDeviceDBCardView1Description"));
    // Made directly because link() has no parameter for the last argument. It is added to m_links
    // all the same, so it is refreshed with the other editors.
    m_links << new Ui::FieldLink(description, DataSourceGeneral, QStringLiteral("description"), false);
    card->addRow(QStringLiteral("Description:"), description);
    layout->addLayout(card);

    auto *navigator = new QHBoxLayout;
    navigator->setObjectName(QStringLiteral("cxDBNavigator1"));
    auto button = [&](const char *name, const QString &caption, const std::function<void()> &handler) {
        auto *b = new QToolButton;
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setToolTip(caption);
        connect(b, &QToolButton::clicked, this, handler);
        navigator->addWidget(b);
    };
    Data::Dataset *list = settings->QueryGeneral;
    button("cxDBNavigator1Prior", QStringLiteral("Previous"), [list] { list->prior(); });
    button("cxDBNavigator1Next", QStringLiteral("Next"), [list] { list->next(); });
    // The trigger returns after the module has handled it, so the tabs and the counter are brought
    // up to date from the result. Previous and Next need no such calls, because afterScroll
    // updates the counter.
    button("cxDBNavigator1Insert", QStringLiteral("New"), [this] { Module->DeviceNew->trigger(); updatePropertyTabs(); updateNavigator(); });
    button("cxDBNavigator1Delete", QStringLiteral("Delete"), [this] { Module->DeviceDelete->trigger(); updatePropertyTabs(); updateNavigator(); });
    for (const auto &[name, action] : {std::pair{"cxDBNavigator1Post", ActionSave}, std::pair{"cxDBNavigator1Refresh", ActionUndo}}) {
        auto *b = new QToolButton;
        b->setObjectName(QLatin1String(name));
        // As default action, the button takes its text, tool tip and enabled state from the
        // action, so Save and Refresh go grey here when PendingEditActions disables them.
        b->setDefaultAction(action);
        navigator->addWidget(b);
    }
    navigator->addStretch();
    layout->addLayout(navigator);
    cxDBNavigator1Info = new QLabel;
    cxDBNavigator1Info->setObjectName(QStringLiteral("cxDBNavigator1Info"));
    layout->addWidget(cxDBNavigator1Info);

    auto *parsed = new QHBoxLayout;
    if (!parsedTextCaption().isEmpty())
        parsed->addWidget(new QLabel(parsedTextCaption()));
    dxFormattedLabelParsedStr = new Ui::MarkupLabel;
    dxFormattedLabelParsedStr->setObjectName(QStringLiteral("dxFormattedLabelParsedStr"));
    dxFormattedLabelParsedStr->setTextInteractionFlags(Qt::TextSelectableByMouse);
    parsed->addWidget(dxFormattedLabelParsedStr, 1);
    layout->addLayout(parsed);
    // The list is as high as its rows: the room left below the device's fields stays at the foot
    // instead of spreading them apart.
    layout->addStretch();
    box->setMinimumWidth(260);
    return box;
}

// Builds the connection fields on one side and the manual test on the other. Rows for serial and
// network devices are all created here, and showPortFields later hides those that do not fit the
// chosen type.
QWidget *TFrameSettingsDevice::buildDeviceTab()
{
    TDMPortSettings *settings = Settings();
    Data::DataSource *port = DataSourcePort;
    auto *tab = new QWidget;
    // The fields and the switch with its words side by side where the page is wide enough,
    // the words below the fields where it is not: a long port name would push them off a
    // narrow screen.
    auto *columns = new Ui::ReflowSplitter;
    auto *page = new QVBoxLayout(tab);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(columns);
    auto *fields = new QWidget;
    auto *explained = new QWidget;
    // Kept as a member because showPortFields hides whole rows through the form, which takes the
    // caption away together with its editor.
    m_deviceForm = new QFormLayout(fields);
    dxLayoutItemDeviceType = lookup(port, "device_layer", settings->FDMemTableDeviceLayer);
    dxLayoutItemDeviceType->setObjectName(QStringLiteral("dxLayoutItemDeviceType"));
    m_deviceForm->addRow(QStringLiteral("Type:"), dxLayoutItemDeviceType);
    dxLayoutItemPortName = new QComboBox;
    dxLayoutItemPortName->setObjectName(QStringLiteral("dxLayoutItemPortName"));
    dxLayoutItemPortName->setEditable(true);
    // A name typed and ended with Enter is the field's value, not a new item of the list.
    dxLayoutItemPortName->setInsertPolicy(QComboBox::NoInsert);
    // Description serves as both the looked-up and the shown column, unlike the ID used for the
    // other lists, so the field holds the name itself. That lets a typed name that is not in the
    // list stand as a value.
    link(dxLayoutItemPortName, port, "port_name")
        ->setLookup(settings->FDMemTablePortNames, QStringLiteral("Description"), QStringLiteral("Description"));
    // A device's path whole, not its end only, as on the scale's page.
    Ui::WidthForValue::keep(dxLayoutItemPortName);
    m_deviceForm->addRow(QStringLiteral("Port name:"), dxLayoutItemPortName);
    dxLayoutItemIPAddress = new QLineEdit;
    dxLayoutItemIPAddress->setObjectName(QStringLiteral("dxLayoutItemIPAddress"));
    link(dxLayoutItemIPAddress, port, "ip_address");
    m_deviceForm->addRow(QStringLiteral("IP address:"), dxLayoutItemIPAddress);
    dxLayoutItemTCPPort = new QLineEdit;
    dxLayoutItemTCPPort->setObjectName(QStringLiteral("dxLayoutItemTCPPort"));
    link(dxLayoutItemTCPPort, port, "tcp_port");
    m_deviceForm->addRow(QStringLiteral("Port number:"), dxLayoutItemTCPPort);
    dxLayoutItemBaudRate = lookup(port, "baud_rate", settings->FDMemTablePortBaudRate);
    m_deviceForm->addRow(QStringLiteral("Baud rate:"), dxLayoutItemBaudRate);
    dxLayoutItemDataBits = lookup(port, "data_bits", settings->FDMemTablePortDataBits);
    m_deviceForm->addRow(QStringLiteral("Data bits:"), dxLayoutItemDataBits);
    dxLayoutItemParity = lookup(port, "parity", settings->FDMemTablePortParity);
    m_deviceForm->addRow(QStringLiteral("Parity:"), dxLayoutItemParity);
    dxLayoutItemStopBits = lookup(port, "stop_bits", settings->FDMemTablePortStopBits);
    m_deviceForm->addRow(QStringLiteral("Stop bits:"), dxLayoutItemStopBits);
    dxLayoutItemTimeOut = new QSpinBox;
    dxLayoutItemTimeOut->setObjectName(QStringLiteral("dxLayoutItemTimeOut"));
    // The unit is milliseconds, so the longest wait is ten minutes. A spin box keeps its value
    // inside its range: 700000 given to it becomes 600000.
    dxLayoutItemTimeOut->setRange(0, 600000);
    dxLayoutItemTimeOut->setSingleStep(100);
    link(dxLayoutItemTimeOut, port, "time_out");
    m_deviceForm->addRow(QStringLiteral("Time out (ms):"), dxLayoutItemTimeOut);
    dxLayoutItemDelayAfterPortClose = new QSpinBox;
    dxLayoutItemDelayAfterPortClose->setObjectName(QStringLiteral("dxLayoutItemDelayAfterPortClose"));
    dxLayoutItemDelayAfterPortClose->setRange(0, 2000);
    dxLayoutItemDelayAfterPortClose->setSingleStep(50);
    link(dxLayoutItemDelayAfterPortClose, port, "delay_after_port_close");
    m_deviceForm->addRow(QStringLiteral("Delay after port close (ms):"), dxLayoutItemDelayAfterPortClose);
    columns->addWidget(fields);

    auto *test = new QVBoxLayout(explained);
    dxToggleSwitchPortOpenClose = new QPushButton(QStringLiteral("Closed"));
    dxToggleSwitchPortOpenClose->setObjectName(QStringLiteral("dxToggleSwitchPortOpenClose"));
    dxToggleSwitchPortOpenClose->setCheckable(true);
    dxToggleSwitchPortOpenClose->setMinimumWidth(100);
    // Connected to toggled and not to clicked, so that setChecked from code runs the handler too.
    // The move to another device and the late failure of an open both rely on this to close the
    // port.
    connect(dxToggleSwitchPortOpenClose, &QPushButton::toggled, this, &TFrameSettingsDevice::dxToggleSwitch1PropertiesChange);
    test->addWidget(dxToggleSwitchPortOpenClose, 0, Qt::AlignLeft);
    test->addWidget(wrappedText(QStringLiteral("Use the Closed/Opened toggle switch to manually open and close a device connection to test whether data are being received.")));
    test->addWidget(wrappedText(QStringLiteral("When the switch is in the Opened position, data received from the device are displayed in the Port data control.")));
    auto *note = new Ui::MarkupLabel;
    Ui::WrappedHeight::keep(note);
    note->setMarkup(QStringLiteral("[B][I]During normal operations, device connections are opened and closed automatically as required.[/B][/I]"));
    test->addWidget(note);
    auto *ip = new QHBoxLayout;
    ip->addWidget(new QLabel(QStringLiteral("My IP Address:")));
    dxFormattedLabelMyIPAddress = new Ui::MarkupLabel;
    dxFormattedLabelMyIPAddress->setObjectName(QStringLiteral("dxFormattedLabelMyIPAddress"));
    ip->addWidget(dxFormattedLabelMyIPAddress);
    cxButtonCopyIPAddress = new QToolButton;
    cxButtonCopyIPAddress->setObjectName(QStringLiteral("cxButtonCopyIPAddress"));
    cxButtonCopyIPAddress->setText(QStringLiteral("Copy"));
    cxButtonCopyIPAddress->setToolTip(QStringLiteral("Copy IP address"));
    connect(cxButtonCopyIPAddress, &QToolButton::clicked, this,
            [this] { QApplication::clipboard()->setText(dxFormattedLabelMyIPAddress->markup()); });
    ip->addWidget(cxButtonCopyIPAddress);
    ip->addStretch();
    test->addLayout(ip);
    // Created here but placed by buildDataPacketTab, next to the settings it speaks of. Until then
    // it has no parent. It starts hidden and appears when framingRefused brings a message.
    LabelFramingError = new QLabel;
    LabelFramingError->setObjectName(QStringLiteral("LabelFramingError"));
    LabelFramingError->setStyleSheet(QStringLiteral("color: #b00000"));
    LabelFramingError->setWordWrap(true);
    LabelFramingError->hide();
    test->addStretch();
    columns->addWidget(explained);
    // Editors listed in m_lockOut are disabled while the port is open, so the address in use
    // cannot be changed under a live connection. The server tab adds two more.
    m_lockOut << dxLayoutItemDeviceType << dxLayoutItemPortName << dxLayoutItemIPAddress << dxLayoutItemTCPPort;
    return tab;
}

QString TFrameSettingsDevice::packetExample() const
{
    return QStringLiteral(
        "For example, the data packet below begins with [COLOR=#008000][B]^B[/B][/COLOR] (STX) and ends with "
        "[COLOR=#800000][B]^M[/B][/COLOR] (CR) and [COLOR=#800000][B]^J[/B][/COLOR] (LF):\n\nExample: [B]^B[/B]12320KG[B]^M^J[/B]");
}

QWidget *TFrameSettingsDevice::buildDataPacketTab()
{
    Data::DataSource *packet = DataSourceDataPacket;
    auto *tab = new QWidget;
    auto *columns = new QHBoxLayout(tab);
    m_packetForm = new QFormLayout;
    // Makes an editable box filled with the marker suggestions and links it to a field of the
    // packet. Start and End differ in their names and fields alone.
    auto marker = [&](const char *name, const char *field) {
        auto *combo = new QComboBox;
        combo->setObjectName(QLatin1String(name));
        combo->setEditable(true);
        combo->addItems(markerChoices());
        link(combo, packet, field);
        return combo;
    };
    dxLayoutItemStartString = marker("dxLayoutItemStartString", "start_string");
    m_packetForm->addRow(QStringLiteral("Start:"), dxLayoutItemStartString);
    dxLayoutItemEndString = marker("dxLayoutItemEndString", "end_string");
    m_packetForm->addRow(QStringLiteral("End:"), dxLayoutItemEndString);
    auto number = [&](const char *name, const char *field, int minimum, int maximum) {
        auto *spin = new QSpinBox;
        spin->setObjectName(QLatin1String(name));
        spin->setRange(minimum, maximum);
        link(spin, packet, field);
        return spin;
    };
    dxLayoutItemDataPacketLength = number("dxLayoutItemDataPacketLength", "length", 0, 64);
    m_packetForm->addRow(QStringLiteral("Packet length:"), dxLayoutItemDataPacketLength);
    // The label comes from buildDeviceTab, which has therefore run before this. Adding it to the
    // form gives it its parent.
    m_packetForm->addRow(LabelFramingError);
    auto *optional = new QGroupBox(QStringLiteral("Optional"));
    auto *optionalForm = new QFormLayout(optional);
    optionalForm->addRow(wrappedText(QStringLiteral("Start and End position extract data from a specific location within a data packet. "
                                                    "Values that are less than or equal to 1 will be ignored.")));
    // The lowest value, 1, is among those the note above calls ignored, so leaving a box at 1 asks
    // for no extraction at that end.
    optionalForm->addRow(QStringLiteral("Start position:"), number("dxLayoutItemStartPosition", "start_condition", 1, 256));
    optionalForm->addRow(QStringLiteral("End position:"), number("dxLayoutItemEndPosition", "end_condition", 1, 256));
    m_packetForm->addRow(optional);
    columns->addLayout(m_packetForm, 1);
    auto *explanation = new Ui::MarkupLabel;
    Ui::WrappedHeight::keep(explanation);
    explanation->setMarkup(QStringLiteral("A data packet begins with the [B]Start[/B] string and ends with the [B]End[/B] string.\n\n") + packetExample()
                           + QStringLiteral("\n[B]*OR*[/B]\n\n[B][I]If[/B][/I] the device is serial, a data packet can contain exactly the number of "
                                            "characters given by [B]Packet length[/B].\n\nWhen debugging, try setting [B]Packet length[/B] to 1 "
                                            "and uncheck [B]Show control characters[/B].\nEach character that is received will appear on the "
                                            "[B]Port data[/B] control."));
    columns->addWidget(explanation, 1, Qt::AlignTop);
    return tab;
}

// Builds the editable table of conditions. Unlike the device list, it is typed into directly, with
// choice lists in the first and last columns, and its own buttons add and remove rows.
QWidget *TFrameSettingsDevice::buildConditionsTab()
{
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    cxGridStatusConditions = new QTableView;
    cxGridStatusConditions->setObjectName(QStringLiteral("cxGridStatusConditionsDBTableView1"));
    m_conditionsModel = new Data::DatasetModel(this);
    // A condition the settings refuse is told in its words where it was typed.
    connect(m_conditionsModel, &Data::DatasetModel::errorOccurred, this, [](const QString &message) { Ui::ShowErrorMessage(message); });
    // The order fixes the column numbers used below: description is 0, msg 1, condition_str 2,
    // enabled 3 and severity 4. Moving a name means changing the numbers given to
    // setItemDelegateForColumn too.
    m_conditionsModel->setColumnFieldNames({QStringLiteral("description"), QStringLiteral("msg"), QStringLiteral("condition_str"),
                                            QStringLiteral("enabled"), QStringLiteral("severity")});
    Data::Dataset *conditions = Settings()->QueryCondition;
    // Names the columns by field. A field the dataset does not have gives null from findField and
    // is passed over, so one table of captions can serve datasets with different columns.
    auto captions = [](Data::Dataset *dataset) {
        for (const auto &[name, caption] : {std::pair{"name", "Name"}, std::pair{"description", "Description"}, std::pair{"msg", "Message"},
                                            std::pair{"condition_str", "String"}, std::pair{"pos", "Pin"}, std::pair{"enabled", "Enabled"},
                                            std::pair{"severity", "Type"}, std::pair{"state_image", "Image"}})
            if (Data::Field *field = dataset->findField(QLatin1String(name)))
                field->setDisplayLabel(QLatin1String(caption));
    };
    captions(conditions);
    // Run once above for the fields there now and again after each open, so a reopened dataset has
    // its captions as well.
    connect(conditions, &Data::Dataset::afterOpen, this, captions);
    m_conditionsModel->setDataSet(conditions);
    cxGridStatusConditions->setModel(m_conditionsModel);
    m_conditionsModel->followCurrent(cxGridStatusConditions->selectionModel());
    QObject::disconnect(cxGridStatusConditions->selectionModel(), SIGNAL(currentRowChanged(QModelIndex, QModelIndex)), m_conditionsModel,
                        SLOT(submit()));
    // A view does not take ownership of a delegate set for a column. The table is passed as its
    // parent for that reason, and deletes it when it goes.
    cxGridStatusConditions->setItemDelegateForColumn(
        0, new TListChoiceDelegate(TListChoiceDelegate::TextChoices({QStringLiteral("Gross"), QStringLiteral("Motion"), QStringLiteral("Negative"),
                                                                     QStringLiteral("Units"), QStringLiteral("CmdGrossNet"), QStringLiteral("CmdRead"),
                                                                     QStringLiteral("CmdTare"), QStringLiteral("CmdUnits"), QStringLiteral("CmdZero")}),
                                   cxGridStatusConditions));
    // The condition's type by its name in the severity list.
    QList<TListChoiceDelegate::Choice> severities;
    // Pairs each Description with its ID, the first to be shown and the second to be stored. The
    // list is read once, while the tab is built, so severities added to it later would not appear
    // among the choices.
    Data::Dataset *severityList = Settings()->FDMemTableScaleConditionSeverity;
    for (int row = 0; row < severityList->recordCount(); ++row)
        severities.append({severityList->valueAt(row, severityList->fieldByName(QStringLiteral("Description"))).toString(),
                           severityList->valueAt(row, severityList->fieldByName(QStringLiteral("ID"))).toString()});
    cxGridStatusConditions->setItemDelegateForColumn(4, new TListChoiceDelegate(severities, cxGridStatusConditions));
    cxGridStatusConditions->horizontalHeader()->setStretchLastSection(true);
    cxGridStatusConditions->verticalHeader()->hide();
    ignoreInsertAndDelete(cxGridStatusConditions);
    // Each condition whole in the room the tab leaves the list.
    Ui::WholeRowsItem::addTo(layout, cxGridStatusConditions);
    layout->addLayout(DatasetEditButtons(this, conditions, QStringLiteral("New")));
    return tab;
}

// The tab's widgets are made by BuildDeviceServerTab, which gets link() as a callback so that its
// editors join m_links with the rest. The parts it returns are copied into members for use
// elsewhere on the page.
QWidget *TFrameSettingsDevice::buildServerTab()
{
    const TDeviceServerTab parts = BuildDeviceServerTab(
        this, [this](QWidget *editor, Data::DataSource *source, const char *field) { return link(editor, source, field); }, DataSourceServer,
        DataSourceUDPClient, [this] { return Module->GetIPAddressText(); });
    dxLayoutGroupHTTPServer = parts.HttpServer;
    dxLayoutItemServerPort = parts.ServerPort;
    dxLayoutItemServerUpdateInterval = parts.ServerUpdateInterval;
    dxFormattedLabel1 = parts.ServerLink;
    cxButton2 = parts.CopyAddress;
    dxLayoutItemUDPHost = parts.UdpHost;
    dxLayoutItemUDPPort = parts.UdpPort;
    // The server's port and update interval are locked while the device port is open; the UDP host
    // and port are left out of the list and stay editable.
    m_lockOut << dxLayoutItemServerPort << dxLayoutItemServerUpdateInterval;
    return parts.Tab;
}

// ---- reactions ----

quint32 TFrameSettingsDevice::dataMessage() const
{
    return WM_DEVICE_DATA;
}

quint32 TFrameSettingsDevice::selectedMessage() const
{
    return WM_DEVICE_SELECTED;
}

// Compares with the results of two methods, which is why this is a chain of conditions and not a
// switch. Selecting a device clears the last parsed text, as it came from another device; other
// messages are ignored.
void TFrameSettingsDevice::WndProc(quint32 message)
{
    if (message == dataMessage())
        showReceivedData();
    else if (message == selectedMessage())
        dxFormattedLabelParsedStr->setMarkup(QString());
}

// Takes the data from the module once and uses the same text twice: raw for the log and parsed for
// the label. A second PopData for the label could not be relied on to return the same text.
void TFrameSettingsDevice::showReceivedData()
{
    const QString text = Module->PopData();
    PortDataLog->AppendPortData(text, Module->ShowControlChars);
    QString parsed = Module->ParseData(text);
    // Cuts spaces and control characters, all codes below 33, from the end alone. For example
    // "12320KG" followed by CR and LF loses two characters and becomes "12320KG". Text made up of
    // nothing else ends up empty, where the first test stops the loop before back() is called.
    while (!parsed.isEmpty() && parsed.back().unicode() < 33)
        parsed.chop(1);
    dxFormattedLabelParsedStr->setMarkup(QStringLiteral("[b]") + parsed + QStringLiteral("[/b]"));
}

// Fits the form to the device type. Type 0 shows the port name and the five serial rows; type 1
// shows the IP address and port number instead; any other type shows the port number without the
// address. A change of some other field returns at once. The time out row is left alone, as it
// applies to each type.
void TFrameSettingsDevice::showPortFields(Data::Field *field)
{
    if (field && field->fieldName() != QLatin1String("device_layer"))
        return;
    const Data::Dataset *port = Settings()->QueryPort;
    const bool hasLayer = port->findField(QStringLiteral("device_layer")) != nullptr;
    // A field that has just changed carries the new type, so it is read first. Without one the
    // port row is asked, and a dataset that has no device_layer counts as type 0, with the type
    // row itself hidden.
    const int layer = field ? field->asInteger() : (hasLayer ? integerOf(port, "device_layer") : 0);
    m_deviceForm->setRowVisible(dxLayoutItemDeviceType, hasLayer);
    m_deviceForm->setRowVisible(dxLayoutItemPortName, layer == 0);
    m_deviceForm->setRowVisible(dxLayoutItemIPAddress, hasLayer && layer == 1);
    m_deviceForm->setRowVisible(dxLayoutItemTCPPort, hasLayer && layer != 0);
    for (QWidget *serial : {static_cast<QWidget *>(dxLayoutItemBaudRate), static_cast<QWidget *>(dxLayoutItemDataBits),
                            static_cast<QWidget *>(dxLayoutItemStopBits), static_cast<QWidget *>(dxLayoutItemParity),
                            static_cast<QWidget *>(dxLayoutItemDelayAfterPortClose)})
        m_deviceForm->setRowVisible(serial, layer == 0);
    // A packet of fixed length is offered for type 0, in keeping with the explanation on the Data
    // Packet tab. The box is disabled and not hidden, so its value stays readable.
    dxLayoutItemDataPacketLength->setEnabled(layer == 0);
}

void TFrameSettingsDevice::updatePropertyTabs()
{
    const Data::Dataset *list = Settings()->QueryGeneral;
    // An empty list still enables the tabs in the Insert state: the new device has no record yet,
    // but its settings have to be open for typing.
    dxLayoutGroupPropertiesDevice->setEnabled(list->isActive() && (!list->isEmpty() || list->state() == Data::DatasetState::Insert));
}

void TFrameSettingsDevice::updateNavigator()
{
    const Data::Dataset *list = Settings()->QueryGeneral;
    cxDBNavigator1Info->setText(Ui::DBNavigator::placeText(list->recNo(), list->recordCount()));
}

// ---- opening by hand ----

void TFrameSettingsDevice::setLockedOut(bool open)
{
    for (QWidget *widget : std::as_const(m_lockOut))
        widget->setEnabled(!open);
}

// Runs when the toggle button is switched on. The fields are locked according to whether the port
// did open, not according to the request.
void TFrameSettingsDevice::PortConnectExecute()
{
    bool open = false;
    // The guard holds open by reference and runs on every way out. If the connect throws, open is
    // still false and the editors are left usable; otherwise it sees the value read after the
    // connect.
    auto update = qScopeGuard([&] { setLockedOut(open); });
    // Cleared before connecting, so the data shown afterwards belong to this connection and
    // nothing received early is wiped.
    PortDataLog->ActionPortDataLogClear->trigger();
    Module->PortConnect->trigger();
    open = Module->IsPortOpen();
    // The address becomes a link only when the port is open and a server port other than 0 is set;
    // otherwise the label keeps its text.
    if (open && Settings()->GetServerPort() != 0) {
        const QString address = Module->GetIPAddressText();
        dxFormattedLabel1->setMarkup(QStringLiteral("[URL=http://%1]%1[/URL]").arg(address));
    }
}

// The counterpart of PortConnectExecute, with the same guard. The port is asked for its state
// after the disconnect, so editors stay locked if it is still open. The address goes back to the
// text the module gives, without the link.
void TFrameSettingsDevice::PortDisconnectExecute()
{
    bool open = false;
    auto update = qScopeGuard([&] { setLockedOut(open); });
    Module->PortDisconnect->trigger();
    open = Module->IsPortOpen();
    dxFormattedLabel1->setMarkup(Module->GetIPAddressText());
}

// Turns the button's new position into a connect or disconnect, then sets the button from the
// port's real state. If an open is refused without an exception, the button drops back to Closed
// by itself.
void TFrameSettingsDevice::dxToggleSwitch1PropertiesChange()
{
    const bool opening = dxToggleSwitchPortOpenClose->isChecked();
    try {
        if (opening)
            PortConnect->trigger();
        else
            PortDisconnect->trigger();
    } catch (...) {
        // Without the blocker, setChecked(false) would emit toggled and enter this handler again,
        // triggering a disconnect in the middle of handling the failed call. The error is passed
        // on once the button shows Closed.
        const QSignalBlocker blocker(dxToggleSwitchPortOpenClose);
        dxToggleSwitchPortOpenClose->setChecked(false);
        dxToggleSwitchPortOpenClose->setText(QStringLiteral("Closed"));
        throw;
    }
    const bool open = Module->IsPortOpen();
    // Held to the end of the method for the same reason: correcting the button to match the port
    // must not count as another press.
    const QSignalBlocker blocker(dxToggleSwitchPortOpenClose);
    dxToggleSwitchPortOpenClose->setChecked(open);
    dxToggleSwitchPortOpenClose->setText(open ? QStringLiteral("Opened") : QStringLiteral("Closed"));
    // An open that goes on beside the window (a busy disk) and then fails brings the switch back
    // as one that fails at once does.
    if (opening)
        WhenOpenEnds(Module->ApdWinsockPort1, dxToggleSwitchPortOpenClose, [this](bool opened) {
            // Here signals are meant to flow: unchecking runs this handler again, and its
            // disconnect branch resets the caption and unlocks the editors. The test of isChecked
            // skips this when the button has been switched off in the meantime.
            if (!opened && dxToggleSwitchPortOpenClose->isChecked())
                dxToggleSwitchPortOpenClose->setChecked(false);
        });
}
