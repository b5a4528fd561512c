/*
 * Searches for digital I/O modules and lets the user open one, switch its outputs and watch its
 * inputs. AfterConstruction starts the search engine and a delayed first search;
 * ActionDeviceEnumExecute then fills the address box, and a pick there opens FDevice and enables
 * the rest of the page. From then on FDevice->Handle is the shared state: non-zero means open, and
 * the switches and the input poll both go through it. Output changes travel from a toggle to the
 * module, while showSwitches carries the module's state the other way under the FShowingOutputs
 * flag. All of it runs on the GUI thread, so searching and opening block the window behind a wait
 * cursor.
 */
#include "Devices/Screens/FrameSettingsSeaMAX.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "Devices/DigitalIO/Seamaxhelpers.h"
#include "Helper/System/DiagnosticHelpers.h"
#include "Helper/Ui/LayoutControlHelpers.h"
#include "Helper/System/OnlineHelp.h"
#include "Platform/Ui/Core/ImageList.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace {

constexpr int ImageSide = 16;
// Bit masks of the four points, indexed from 0 and used for outputs and inputs alike: the third
// point has index 2 and mask 4.
constexpr quint8 SwitchTags[4] = {1, 2, 4, 8};

// The address and the topic are joined without a separator, so one of them has to bring it. The
// three values are filled in by a single arg() call, which keeps a percent sign inside one of them
// from being taken for a placeholder.
QString helpLink(const QString &topic, const QString &text)
{
    return QStringLiteral("[URL=%1%2]%3[/URL]").arg(OnlineHelpAddress(), topic, text);
}

QString descriptionText()
{
    return QStringLiteral("Test the input/output capabilities of any ") + helpLink(OnlineHelpTopics::DigitalIOModules(), QStringLiteral("Modbus TCP")) +
           QStringLiteral(" digital I/O module that has been detected: outputs 1 to 4 are its coils 1 to 4, inputs 1 to 4 its discrete inputs 1 to 4.\n\n"
                          "Modules are searched at the I/O device address of the weighing settings and at the further search addresses. "
                          "For more information visit ") +
           helpLink(OnlineHelpTopics::DigitalIOModules(), QStringLiteral("Digital I/O modules")) + QStringLiteral(".");
}

// A round lamp in one colour, or the sand glass of a running search.
void addImages(Ui::ImageList &list)
{
    // The entries stand in the order of the Image enum, 0 to 6, and carry its values, by which
    // icon() is asked for a picture later. Keep the enum and this table in step.
    Ui::AddGlyphs(list, {{TFrameSettingsSeaMAX::ImageClose, "\u2715", 0xc62828},
                         {TFrameSettingsSeaMAX::ImageRefresh, "\u21bb", 0x1565c0},
                         {TFrameSettingsSeaMAX::ImageGreen, "\u25cf", 0x2e7d32},
                         {TFrameSettingsSeaMAX::ImageYellow, "\u25cf", 0xf9a825},
                         {TFrameSettingsSeaMAX::ImageRed, "\u25cf", 0xc62828},
                         {TFrameSettingsSeaMAX::ImageBlack, "\u25cf", 0x202020},
                         {TFrameSettingsSeaMAX::ImageWaiting, "\u231b", 0x6d4c41}});
}

QToolButton *glyphButton(QAction *action, const QIcon &icon, const char *name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setDefaultAction(action);
    // setDefaultAction takes text, icon, tool tip and enabled state from the action, so the
    // button's own icon is set after it. The button follows the action from then on, which is why
    // the page enables and disables the actions and leaves the buttons alone.
    button->setIcon(icon);
    button->setAutoRaise(true);
    return button;
}

} // namespace

// The order of construction matters. The image list comes first because the actions and both build
// methods take icons from it, and the actions come before buildDeviceList, which puts them on its
// buttons. Timer1 is created near the end, so setPollInputs, which starts or stops it, must not be
// called before that. The widgets, actions and timers belong to this page through their Qt parent;
// FDevice is owned by its unique_ptr.
TFrameSettingsSeaMAX::TFrameSettingsSeaMAX(QWidget *owner) : QWidget(owner), FDevice(std::make_unique<TVdEIODevice>())
{
    setObjectName(QStringLiteral("FrameSettingsSeaMAX"));
    cxImageList1 = new Ui::ImageList(QSize(ImageSide, ImageSide), this);
    cxImageList1->setObjectName(QStringLiteral("cxImageList1"));
    addImages(*cxImageList1);

    ActionDeviceClose = new QAction(QStringLiteral("Close"), this);
    ActionDeviceClose->setObjectName(QStringLiteral("ActionDeviceClose"));
    ActionDeviceClose->setToolTip(QStringLiteral("Close"));
    ActionDeviceClose->setIcon(cxImageList1->icon(ImageClose));
    ActionDeviceEnum = new QAction(QStringLiteral("Search"), this);
    ActionDeviceEnum->setObjectName(QStringLiteral("ActionDeviceEnum"));
    ActionDeviceEnum->setToolTip(QStringLiteral("Search for modules again"));
    ActionDeviceEnum->setIcon(cxImageList1->icon(ImageRefresh));
    connect(ActionDeviceClose, &QAction::triggered, this, &TFrameSettingsSeaMAX::ActionDeviceCloseExecute);
    connect(ActionDeviceEnum, &QAction::triggered, this, &TFrameSettingsSeaMAX::ActionDeviceEnumExecute);

    auto *pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    dxLayoutControl1 = new Ui::LayoutControl(this);
    dxLayoutControl1->setObjectName(QStringLiteral("dxLayoutControl1"));
    pageLayout->addWidget(dxLayoutControl1);
    Ui::LayoutGroup *root = dxLayoutControl1->root();

    cxLabelTitle = new QLabel(QStringLiteral("SeaMAX eI/O Devices"), this);
    cxLabelTitle->setObjectName(QStringLiteral("cxLabelTitle"));
    QFont titleFont(QStringLiteral("Segoe UI"));
    titleFont.setPixelSize(16);
    cxLabelTitle->setFont(titleFont);
    root->addItem(QStringLiteral("dxLayoutItemTitle"), QString(), cxLabelTitle)->setCaptionVisible(false);
    auto *separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    root->addItem(QStringLiteral("dxLayoutSeparatorItem1"), QString(), separator)->setCaptionVisible(false);

    dxLayoutLabeledItem1 = new Ui::MarkupLabel(this);
    dxLayoutLabeledItem1->setObjectName(QStringLiteral("dxLayoutLabeledItem1"));
    dxLayoutLabeledItem1->setWordWrap(true);
    dxLayoutLabeledItem1->setMinimumWidth(433);
    dxLayoutLabeledItem1->setMarkup(descriptionText());
    root->addItem(QStringLiteral("dxLayoutItemDescription"), QString(), dxLayoutLabeledItem1)->setCaptionVisible(false);

    buildDeviceList(root);
    buildIOControl(root);

    dxLayoutLabeledItemVersionString = new Ui::MarkupLabel(this);
    dxLayoutLabeledItemVersionString->setObjectName(QStringLiteral("dxLayoutLabeledItemVersionString"));
    root->addItem(QStringLiteral("dxLayoutItemVersionString"), QString(), dxLayoutLabeledItemVersionString)->setCaptionVisible(false);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFrameSettingsSeaMAX::Timer1Timer);
    // Like Timer1, this timer is left stopped here; AfterConstruction starts it.
    TimerEnumDevices = new QTimer(this);
    TimerEnumDevices->setObjectName(QStringLiteral("TimerEnumDevices"));
    TimerEnumDevices->setInterval(1000);
    connect(TimerEnumDevices, &QTimer::timeout, this, &TFrameSettingsSeaMAX::TimerEnumDevicesTimer);
}

void TFrameSettingsSeaMAX::buildDeviceList(Ui::LayoutGroup *root)
{
    dxLayoutControl1GroupDeviceList = root->addGroup(QStringLiteral("dxLayoutControl1GroupDeviceList"), QStringLiteral("Devices"));
    // The caption "New Group" serves as a marker: AfterConstruction hides the caption of groups
    // that carry it. A row or column group with another caption would show it.
    Ui::LayoutGroup *row = dxLayoutControl1GroupDeviceList->addGroup(QStringLiteral("dxLayoutGroupDeviceRow"), QStringLiteral("New Group"));
    row->setDirection(Ui::LayoutGroup::Direction::Horizontal);

    auto *device = new QWidget(this);
    device->setObjectName(QStringLiteral("cxComboBoxDeviceAddressBox"));
    auto *deviceLayout = new QHBoxLayout(device);
    deviceLayout->setContentsMargins(0, 0, 0, 0);
    deviceLayout->setSpacing(2);
    cxComboBoxDeviceAddress = new QComboBox(device);
    cxComboBoxDeviceAddress->setObjectName(QStringLiteral("cxComboBoxDeviceAddress"));
    cxComboBoxDeviceAddress->setEditable(false);
    // 432 pixels where the page has room; narrower, it gives way to the search's answer beside it,
    // down to the width of the longest address.
    cxComboBoxDeviceAddress->setMaximumWidth(432);
    cxComboBoxDeviceAddress->setMinimumWidth(cxComboBoxDeviceAddress->fontMetrics().horizontalAdvance(QStringLiteral("255.255.255.255")) + 40);
    cxComboBoxDeviceAddress->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cxComboBoxDeviceAddress->setAccessibleName(QStringLiteral("Device"));
    deviceLayout->addWidget(cxComboBoxDeviceAddress, 1);
    cxButtonDeviceClose = glyphButton(ActionDeviceClose, cxImageList1->icon(ImageClose), "cxButtonDeviceClose", device);
    cxButtonDeviceEnum = glyphButton(ActionDeviceEnum, cxImageList1->icon(ImageRefresh), "cxButtonDeviceEnum", device);
    deviceLayout->addWidget(cxButtonDeviceClose);
    deviceLayout->addWidget(cxButtonDeviceEnum);
    // Room beyond the choice's 432 pixels stands after its buttons, which stay beside it.
    deviceLayout->addStretch();
    row->addItem(QStringLiteral("dxLayoutItemDeviceAddress"), QStringLiteral("Device:"), device);
    // This signal fires for changes made by code as well as by the user, so code that moves the
    // index either wants the handler to run, as ActionDeviceCloseExecute does, or has to block it,
    // as the search does.
    connect(cxComboBoxDeviceAddress, &QComboBox::currentIndexChanged, this, &TFrameSettingsSeaMAX::cxComboBoxDeviceAddressPropertiesChange);

    dxLayoutLabeledItemEnumDevices = new QWidget(this);
    dxLayoutLabeledItemEnumDevices->setObjectName(QStringLiteral("dxLayoutLabeledItemEnumDevices"));
    auto *statusLayout = new QHBoxLayout(dxLayoutLabeledItemEnumDevices);
    statusLayout->setContentsMargins(6, 0, 0, 0);
    dxLayoutLabeledItemEnumDevicesImage = new QLabel(dxLayoutLabeledItemEnumDevices);
    dxLayoutLabeledItemEnumDevicesImage->setObjectName(QStringLiteral("dxLayoutLabeledItemEnumDevicesImage"));
    dxLayoutLabeledItemEnumDevicesCaption = new QLabel(QStringLiteral("Searching..."), dxLayoutLabeledItemEnumDevices);
    dxLayoutLabeledItemEnumDevicesCaption->setObjectName(QStringLiteral("dxLayoutLabeledItemEnumDevicesCaption"));
    statusLayout->addWidget(dxLayoutLabeledItemEnumDevicesImage);
    statusLayout->addWidget(dxLayoutLabeledItemEnumDevicesCaption, 1);
    // The answer takes the room its words need; the choice beside it takes the rest, up to its 432.
    dxLayoutLabeledItemEnumDevices->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    row->addItem(QStringLiteral("dxLayoutItemEnumDevices"), QString(), dxLayoutLabeledItemEnumDevices)->setCaptionVisible(false);
    setStatusImage(ImageWaiting);
    // The status item stays hidden until the first search has something to tell;
    // ActionDeviceEnumExecute looks it up by the same name to show it.
    dxLayoutControl1->findItem(QStringLiteral("dxLayoutItemEnumDevices"))->setVisible(false);

    dxLayoutCheckBoxItemPollInputs = new QCheckBox(QStringLiteral("Poll inputs"), this);
    dxLayoutCheckBoxItemPollInputs->setObjectName(QStringLiteral("dxLayoutCheckBoxItemPollInputs"));
    dxLayoutControl1GroupDeviceList->addItem(QStringLiteral("dxLayoutItemPollInputs"), QString(), dxLayoutCheckBoxItemPollInputs)->setCaptionVisible(false);
    connect(dxLayoutCheckBoxItemPollInputs, &QCheckBox::clicked, this, &TFrameSettingsSeaMAX::dxLayoutCheckBoxItemPollInputsClick);
}

void TFrameSettingsSeaMAX::buildIOControl(Ui::LayoutGroup *root)
{
    dxLayoutGroupIOControl = root->addGroup(QStringLiteral("dxLayoutGroupIOControl"), QStringLiteral("Outputs and inputs"));
    dxLayoutGroupIOControl->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    Ui::LayoutGroup *labels = dxLayoutGroupIOControl->addGroup(QStringLiteral("dxLayoutGroupIOLabels"), QStringLiteral("New Group"));
    for (const auto &[name, caption] : {std::pair{"dxLayoutLabelOutput", "Output"}, std::pair{"dxLayoutLabelInput", "Input"}}) {
        auto *label = new QLabel(QLatin1String(caption), this);
        label->setObjectName(QLatin1String(name));
        label->setMinimumHeight(26);
        labels->addItem(QLatin1String(name) + QStringLiteral("Item"), QString(), label)->setCaptionVisible(false);
    }
    // Builds one column per point, with the toggle above the input lamp. Indexes run from 0 to 3,
    // while names and captions count from 1 to 4.
    for (int point = 0; point < 4; ++point) {
        const QString number = QString::number(point + 1);
        Ui::LayoutGroup *column = dxLayoutGroupIOControl->addGroup(QStringLiteral("dxLayoutGroupIOColumn") + number, number);
        auto *toggle = new QPushButton(QStringLiteral("Off"), this);
        toggle->setObjectName(QStringLiteral("dxToggleSwitch") + number);
        toggle->setAccessibleName(QStringLiteral("Output ") + number);
        toggle->setCheckable(true);
        toggle->setMinimumWidth(56);
        // One height in both states: the style sheet of the lit switch would change it.
        toggle->setFixedHeight(26);
        toggle->setStyleSheet(QStringLiteral("QPushButton:checked { background-color: #2e7d32; color: white; border: 1px solid #1b5e20; border-radius: 3px; }"));
        // The tag is the output's mask, read back by dxToggleSwitch1PropertiesChange: switch 3
        // carries 4. It lets one slot serve all four switches.
        toggle->setProperty("tag", int(SwitchTags[point]));
        // toggled is emitted for setChecked too, so the text also follows when showSwitches sets
        // the state. The second connection fires in the same cases, and FShowingOutputs tells them
        // apart there.
        connect(toggle, &QPushButton::toggled, toggle, [toggle](bool on) { toggle->setText(on ? QStringLiteral("On") : QStringLiteral("Off")); });
        connect(toggle, &QPushButton::toggled, this, &TFrameSettingsSeaMAX::dxToggleSwitch1PropertiesChange);
        column->addItem(QStringLiteral("dxLayoutItemToggleSwitch") + number, QString(), toggle)->setCaptionVisible(false);
        dxToggleSwitch[point] = toggle;
        auto *input = new QLabel(this);
        input->setObjectName(QStringLiteral("dxLayoutImageItemInput") + number);
        input->setAccessibleName(QStringLiteral("Input ") + number);
        input->setAlignment(Qt::AlignCenter);
        input->setMinimumHeight(26);
        column->addItem(QStringLiteral("dxLayoutItemInput") + number, QString(), input)->setCaptionVisible(false);
        dxLayoutImageItemInput[point] = input;
        // Has to follow the assignment above, since setInputImage reaches the label through the
        // array.
        setInputImage(point, ImageBlack);
    }
}

// The child widgets still exist while this body runs, so setPollInputs may use the check box and
// the timer. FDevice is destroyed after the body and before the children. The destructor is
// defined here because the header merely declares TVdEIODevice, and unique_ptr needs the complete
// type to delete it.
TFrameSettingsSeaMAX::~TFrameSettingsSeaMAX()
{
    // BeforeDestruction: the page's own device closes, and the shared search ends.
    setPollInputs(false);
    FDevice->Close();
    SeaMAXEndSearch();
}

// To be called once the constructor has finished, as nothing in the constructor starts a search.
// The first search is left to TimerEnumDevices: it blocks the thread, and the second of delay
// gives the event loop time to show the page.
void TFrameSettingsSeaMAX::AfterConstruction()
{
    HideLayoutGroupBorders(dxLayoutControl1);
    // The groups that only arrange their items in rows and columns show no caption either.
    for (Ui::LayoutItemBase *item : dxLayoutControl1->absoluteItems())
        if (item->isGroup() && item->caption() == QLatin1String("New Group"))
            item->setCaptionVisible(false);
    dxLayoutLabeledItemVersionString->setMarkup(QStringLiteral("Driver version: ") +
                                                helpLink(OnlineHelpTopics::DigitalIOModules(), SeaMAXGetVersion()));
    setPollInputs(false);
    SeaMAXStartSearch();
    TimerEnumDevices->start();
    ActionDeviceClose->setEnabled(false);
    ActionDeviceEnum->setEnabled(true);
    setDeviceControlsEnabled(false);
}

// Besides drawing the picture, this keeps its number in the imageIndex property, because a pixmap
// does not tell which image it came from.
void TFrameSettingsSeaMAX::setStatusImage(int image)
{
    dxLayoutLabeledItemEnumDevicesImage->setPixmap(cxImageList1->icon(image).pixmap(ImageSide, ImageSide));
    dxLayoutLabeledItemEnumDevicesImage->setProperty("imageIndex", image);
}

// The input is an array index from 0 to 3 and is not checked. The lamp is drawn at 20 pixels, 4
// more than the status image.
void TFrameSettingsSeaMAX::setInputImage(int input, int image)
{
    dxLayoutImageItemInput[input]->setPixmap(cxImageList1->icon(image).pixmap(ImageSide + 4, ImageSide + 4));
    dxLayoutImageItemInput[input]->setProperty("imageIndex", image);
}

// setChecked does not emit clicked, so the slot is called by hand. Without that call the box would
// be cleared while Timer1 went on polling.
void TFrameSettingsSeaMAX::setPollInputs(bool checked)
{
    dxLayoutCheckBoxItemPollInputs->setChecked(checked);
    dxLayoutCheckBoxItemPollInputsClick();
}

void TFrameSettingsSeaMAX::setDeviceControlsEnabled(bool enabled)
{
    // The check box shares its group with the address box and the search button, which must stay
    // usable without a device, so its item is switched alone. The outputs and inputs can be
    // disabled as a whole group.
    SetLayoutControlEnabled(dxLayoutControl1, dxLayoutCheckBoxItemPollInputs, enabled);
    dxLayoutGroupIOControl->setEnabled(enabled);
}

// The timer repeats by nature; stopping it first makes this a single automatic search. Later
// searches come from the user through the same action.
void TFrameSettingsSeaMAX::TimerEnumDevicesTimer()
{
    TimerEnumDevices->stop();
    ActionDeviceEnum->trigger();
}

// Closes the open device, runs one blocking search and refills the address box. The page ends with
// no device open and no address chosen, even if the former module was found again.
void TFrameSettingsSeaMAX::ActionDeviceEnumExecute()
{
    // Comes before the status is set, because closing an open device turns the status image black.
    // With no device open it returns at once.
    ActionDeviceCloseExecute();
    ActionDeviceEnum->setEnabled(false);
    dxLayoutLabeledItemEnumDevicesCaption->setText(QStringLiteral("Searching..."));
    setStatusImage(ImageWaiting);
    dxLayoutControl1->findItem(QStringLiteral("dxLayoutItemEnumDevices"))->setVisible(true);
    // The layout change and the new caption would normally be drawn by the event loop, which does
    // not run during the search. Rebuilding and repainting now puts "Searching..." on the screen
    // before the block.
    dxLayoutControl1->rebuildIfPending();
    repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QElapsedTimer stopwatch;
    stopwatch.start();
    SeaMAXEnumerateDevices();
    // Taken before the list is refilled, so the time shown is that of the search alone.
    const qint64 elapsed = stopwatch.elapsed();
    {
        // Refilling the list selects nothing; the user picks the module.
        const QSignalBlocker blocker(cxComboBoxDeviceAddress);
        // Adding the first item to an empty combo box makes it current. Without the blocker that
        // would run the change handler and open the first module found.
        cxComboBoxDeviceAddress->clear();
        if (!SeaMAXFoundDevices.isEmpty())
            cxComboBoxDeviceAddress->addItems(SeaMAXFoundDevices);
        // Undoes the selection that addItems made, still under the blocker.
        cxComboBoxDeviceAddress->setCurrentIndex(-1);
    }
    QApplication::restoreOverrideCursor();
    dxLayoutLabeledItemEnumDevicesCaption->setText(
        QStringLiteral("%1 found in %2").arg(cxComboBoxDeviceAddress->count()).arg(FormatElapsedTime(elapsed)));
    ActionDeviceEnum->setEnabled(true);
    setStatusImage(ImageBlack);
}

// Does nothing without an open device. Otherwise polling stops and the controls are disabled
// before the handle goes, so that neither is left working on a closed device.
void TFrameSettingsSeaMAX::ActionDeviceCloseExecute()
{
    if (FDevice->Handle == 0)
        return;
    setStatusImage(ImageBlack);
    setPollInputs(false);
    setDeviceControlsEnabled(false);
    ActionDeviceClose->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FDevice->Close();
    QApplication::restoreOverrideCursor();
    // Moving the index to -1 runs cxComboBoxDeviceAddressPropertiesChange, which sets an empty
    // address and shows the closed state. It is also what allows the same module to be opened
    // again: picking the entry that is already current emits no change.
    cxComboBoxDeviceAddress->setCurrentIndex(-1);
}

// Opens the chosen address, or drops the device when nothing is chosen. Polling ends first, so
// after a change of module the user has to tick the box again.
void TFrameSettingsSeaMAX::cxComboBoxDeviceAddressPropertiesChange()
{
    setPollInputs(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // An empty choice counts as result 0, so closing shows no message. For a real address the
    // outcome is read from SeaMAXLastResult right after SetAddress; a negative value is an error,
    // and zero or more is accepted.
    const int result = [this] {
        if (cxComboBoxDeviceAddress->currentIndex() < 0) {
            FDevice->SetAddress(QString());
            return 0;
        }
        FDevice->SetAddress(cxComboBoxDeviceAddress->currentText());
        return int(SeaMAXLastResult);
    }();
    // The wait cursor has to go before the message box, which would otherwise wait for an answer
    // under it.
    QApplication::restoreOverrideCursor();
    if (result < 0)
        Ui::MessageDlg(QStringLiteral("The device could not be opened.\n\n") +
                           helpLink(OnlineHelpTopics::DigitalIOErrorCodes(), QStringLiteral("Error code: %1").arg(result)),
                       Ui::MsgDlgType::Information, Ui::mbOK);
    // The handle decides what the page shows, not the result code. After a failed open with handle
    // 0 the page goes black and the controls stay disabled.
    const bool open = FDevice->Handle != 0;
    ActionDeviceClose->setEnabled(open);
    setStatusImage(open ? ImageGreen : ImageBlack);
    setDeviceControlsEnabled(open);
    showSwitches(FDevice->ReadOutputs());
}

// Sets the switches from a bit mask: outputs = 6 turns on switches 2 and 3 (6 & 2 and 6 & 4 are
// non-zero) and turns off 1 and 4. setChecked calls the connected slots before it returns, so the
// flag covers exactly these changes.
void TFrameSettingsSeaMAX::showSwitches(quint8 outputs)
{
    // Showing the module's outputs writes nothing back.
    FShowingOutputs = true;
    for (int point = 0; point < 4; ++point)
        dxToggleSwitch[point]->setChecked(outputs & SwitchTags[point]);
    FShowingOutputs = false;
}

// Sends one switch's mask and new state to the page's own handle. Nothing is sent while
// showSwitches is at work, without a chosen address, or when the slot is called directly, since
// sender() is then null.
void TFrameSettingsSeaMAX::dxToggleSwitch1PropertiesChange()
{
    auto *toggle = qobject_cast<QPushButton *>(sender());
    if (FShowingOutputs || !toggle || cxComboBoxDeviceAddress->currentIndex() < 0)
        return;
    SeaMAXSetOutputsOnHandle(FDevice->Handle, quint8(toggle->property("tag").toInt()), toggle->isChecked());
}

// Brings Timer1 in line with the check box, for a user's click and for setPollInputs. The first
// reading comes one interval after the start, and stopping leaves the last input pictures in
// place.
void TFrameSettingsSeaMAX::dxLayoutCheckBoxItemPollInputsClick()
{
    if (dxLayoutCheckBoxItemPollInputs->isChecked())
        Timer1->start();
    else
        Timer1->stop();
}

void TFrameSettingsSeaMAX::Timer1Timer()
{
    // Starts at 0, so a read that stores nothing shows all inputs black. With inputs = 5, lamps 1
    // and 3 turn green (5 & 1 and 5 & 4) and lamps 2 and 4 stay black.
    quint8 inputs = 0;
    SeaMAXReadInputs(FDevice->Handle, &inputs);
    for (int point = 0; point < 4; ++point)
        setInputImage(point, (inputs & SwitchTags[point]) ? ImageGreen : ImageBlack);
}
