/*
 * Shows facts about the computer, the locale and the program's look on one settings page. The
 * constructor makes the actions, builds the empty rows in createLayout and starts two timers;
 * AfterConstruction then fills the rows and registers ActionSkinForm with the skin controller.
 * Timer1 keeps the memory figures fresh, while Timer2 waits for the hardware group to be visible,
 * detects the serial ports once and stops. ActionSkinFormExecute writes the port row as well as
 * the skin rows, and it uses Timer2's running state to tell whether a detection result exists yet.
 */
#include "Settings/Pages/FrameSettingsSystem.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHostInfo>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "Devices/Porthelpers.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Helper/Services/DMSkinController.h"
#include "Helper/Services/DMSystem.h"
#include "Helper/Ui/LayoutControlHelpers.h"
#include "Helper/Ui/SkinHelpers.h"
#include "Helper/System/SystemHelpers.h"
#include "Platform/Ui/Core/WindowPlacement.h"
#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Controls/WrappedHeight.h"
#include "Settings/Pages/SettingsPageTitle.h"
#include "Settings/Store/AppSettings.h"

namespace {

QString yesNo(bool value)
{
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

// The processor's model name as the kernel reports it; empty when it does not.
QString processorName()
{
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    // A file that cannot be opened is passed on as an empty text, for which ProcessorNameOf
    // answers with the architecture alone.
    return ProcessorNameOf(cpuinfo.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(cpuinfo.readAll()) : QString());
}

// The measurement system the site weighs in, as its settings keep it (the locale's only while
// nothing is stored), by its name in the system module's list.
QString measurementSystemOfTheSite(const TDMSystem &system)
{
    // Only a stored 1 selects ID 1; every other value counts as 0. If the list has no row with
    // that ID, the result is empty and the label stays blank.
    const int id = TAppSettings().GetMeasurementSystem() == 1 ? 1 : 0;
    for (const TDMSystem::LookupRow &row : system.FDMemTableMeasurementSystem)
        if (row.ID == id)
            return row.Description;
    return {};
}

QString operatingSystemDescription()
{
    // All four values go into one arg call, which replaces the places in a single pass: a percent
    // sign inside a product name is not taken for a placeholder. The "OS Build" is the kernel's
    // version.
    return QStringLiteral("%1 (Version %2, OS Build %3, %4)")
        .arg(QSysInfo::prettyProductName(), QSysInfo::productVersion(), QSysInfo::kernelVersion(), QSysInfo::currentCpuArchitecture());
}

// Makes the markup for one screen, with the numbers counted from the corner of the whole desktop.
// A second screen to the right of a 1920 pixel wide one, with bounds (1920, 0, 1280, 1024), reads
// "Top: 0, Left: 1920, Width: 1280, Height: 1024".
QString monitorEntry(int number, const QScreen *screen, const QRect &bounds)
{
    return QStringLiteral("[B]Monitor %1:[/B]\nDPI: %2\nTop: %3, Left: %4, Width: %5, Height: %6")
        .arg(number)
        .arg(qRound(screen->logicalDotsPerInch()))
        .arg(bounds.top())
        .arg(bounds.left())
        .arg(bounds.width())
        .arg(bounds.height());
}

// Every name gets a space in front, the first one too, because the callers put the result straight
// after a colon: "Sunday" and "Monday" become " Sunday, Monday". An empty list gives an empty
// string.
QString namesLine(const QStringList &names)
{
    QStringList entries;
    for (const QString &name : names)
        entries << QLatin1Char(' ') + name;
    return entries.join(QLatin1Char(','));
}

} // namespace

QString ProcessorNameOf(const QString &cpuinfo)
{
    // The name the processor gives itself: x86 says "model name", ARM boards "Hardware" or
    // "Model" (or, on 32-bit ARM, "Processor"), MIPS "cpu model", RISC-V "uarch".
    const QStringList lines = cpuinfo.split(QLatin1Char('\n'));
    // The keys stand in order of preference, and each is looked for in the whole text before the
    // next one is tried. A "Hardware" line therefore wins over a "Model" line that comes before
    // it. The comparison is exact and minds the case: "Model" does not match "model name", and
    // "Processor" does not match the numbered "processor" lines.
    for (const char *key : {"model name", "Hardware", "Model", "cpu model", "uarch", "Processor"}) {
        for (const QString &line : lines) {
            if (line.section(QLatin1Char(':'), 0, 0).trimmed() != QLatin1String(key))
                continue;
            // Takes everything after the first colon, so a name that has colons of its own stays
            // whole. A key with nothing after it is passed over and the search goes on.
            const QString value = line.section(QLatin1Char(':'), 1).trimmed();
            if (!value.isEmpty())
                return value;
        }
    }
    // Without a name: the architecture and the number of processors.
    const qsizetype count = std::count_if(lines.cbegin(), lines.cend(), [](const QString &line) {
        return line.section(QLatin1Char(':'), 0, 0).trimmed() == QLatin1String("processor");
    });
    const QString architecture = QSysInfo::currentCpuArchitecture();
    // Four lines "processor : 0" to "processor : 3" on arm64 give "arm64, 4 processors", a single
    // one gives "arm64, 1 processor", and a text without such lines gives just "arm64".
    return count > 0 ? QStringLiteral("%1, %2 %3").arg(architecture).arg(count).arg(count == 1 ? QStringLiteral("processor") : QStringLiteral("processors"))
                     : architecture;
}


// Replaces the content of the list with one markup entry for each setting, taken from the
// program's default QLocale at the time of the call. Callers join the entries with line breaks, so
// an empty entry becomes a blank line.
void ListFormatSettings(QStringList &list)
{
    list.clear();
    const QLocale locale;
    auto line = [&list](const char *name, const QString &value) {
        // Name and value are filled in by one arg call, so a value that holds "%1", such as a
        // program argument, is shown as it is.
        list << QStringLiteral("[b]%1[/b]: %2").arg(QLatin1String(name), value);
    };
    line("CurrencyString", locale.currencySymbol());
    // Finds the symbol's place by formatting a sample amount: "$1.00" starts with the symbol and
    // gives 0, "1,00 €" does not and gives 1.
    line("CurrencyFormat", QString::number(locale.toCurrencyString(1.0).startsWith(locale.currencySymbol()) ? 0 : 1));
    line("CurrencyDecimals", QStringLiteral("2"));
    // QLocale offers no date or time separator of its own, so it is cut out of the short pattern:
    // without its letters "dd.MM.yyyy" leaves "..", of which the first character is kept. In the
    // next line "h:mm AP" leaves ":" in the same way.
    line("DateSeparator", locale.dateFormat(QLocale::ShortFormat).remove(QRegularExpression(QStringLiteral("[dMy]"))).left(1));
    line("TimeSeparator", locale.timeFormat(QLocale::ShortFormat).remove(QRegularExpression(QStringLiteral("[hHmsaAp ]"))).left(1));
    line("ListSeparator", locale.groupSeparator() == QLatin1Char(',') ? QStringLiteral(";") : QStringLiteral(","));
    line("ShortDateFormat", locale.dateFormat(QLocale::ShortFormat));
    line("LongDateFormat", locale.dateFormat(QLocale::LongFormat));
    line("TimeAMString", locale.amText());
    line("TimePMString", locale.pmText());
    line("ShortTimeFormat", locale.timeFormat(QLocale::ShortFormat));
    line("LongTimeFormat", locale.timeFormat(QLocale::LongFormat));
    QStringList longMonths, shortMonths, longDays;
    for (int month = 1; month <= 12; ++month) {
        longMonths << locale.monthName(month, QLocale::LongFormat);
        shortMonths << locale.monthName(month, QLocale::ShortFormat);
    }
    // Sunday first, as the format settings hold the days.
    for (int day : {7, 1, 2, 3, 4, 5, 6})
        longDays << locale.dayName(day, QLocale::LongFormat);
    list << QStringLiteral("[b]LongMonthNames[/b]:") + namesLine(longMonths);
    list << QStringLiteral("[b]ShortMonthNames[/b]:") + namesLine(shortMonths);
    list << QStringLiteral("[b]LongDayNames[/b]:") + namesLine(longDays);
    line("ThousandSeparator", locale.groupSeparator());
    line("DecimalSeparator", locale.decimalPoint());
    // This value and the next are constants, as CurrencyDecimals is above; they read the same in
    // every locale.
    line("TwoDigitYearCenturyWindow", QStringLiteral("50"));
    line("NegCurrFormat", QStringLiteral("0"));
    line("NormalizedLocaleName", locale.bcp47Name());
    list << QString();
    const QStringList arguments = QCoreApplication::arguments();
    // value(0) gives an empty string when there are no arguments at all, where indexing would be
    // out of range.
    line("Exe", arguments.value(0));
    if (arguments.size() > 1) {
        // The first argument is the program itself and is not counted: "app -x file" gives a
        // ParamCount of 2 and the ParamStr "-x file". Without further arguments both entries are
        // left out.
        list << QStringLiteral("[b]ParamCount[/b]: %1").arg(arguments.size() - 1);
        line("ParamStr", arguments.mid(1).join(QLatin1Char(' ')).trimmed());
        list << QString();
    }
}

// FDMSystem is created in the initialiser list because createLayout connects buttons to its
// actions. The QAction and QTimer objects belong to the page as their parent and go with it.
TFrameSettingsSystem::TFrameSettingsSystem(QWidget *owner) : QWidget(owner), FDMSystem(std::make_unique<TDMSystem>())
{
    setObjectName(QStringLiteral("FrameSettingsSystem"));
    setWhatsThis(QStringLiteral("4040"));
    Timer1 = new QTimer(this);
    // Intervals are in milliseconds: the memory figures are read again every 30 seconds, and
    // Timer2 checks every 2 seconds whether it can detect the ports.
    Timer1->setInterval(30000);
    Timer2 = new QTimer(this);
    Timer2->setInterval(2000);
    connect(Timer1, &QTimer::timeout, this, &TFrameSettingsSystem::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TFrameSettingsSystem::Timer2Timer);
    ActionSkinForm = new QAction(this);
    ActionSkinForm->setObjectName(QStringLiteral("ActionSkinForm"));
    ActionViewResolutionButtons = new QAction(this);
    ActionViewResolutionButtons->setObjectName(QStringLiteral("ActionViewResolutionButtons"));
    ActionViewResolutionButtons->setCheckable(true);
    ActionViewResolutionButtons->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+D")));
    ActionViewResolutionButtons->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // A shortcut works only for an action that some widget holds, so the page has to take it. With
    // the context set above, it answers while the page or a widget inside it has the focus.
    addAction(ActionViewResolutionButtons);
    ActionUpdateWindowPos = new QAction(this);
    ActionUpdateWindowPos->setObjectName(QStringLiteral("ActionUpdateWindowPos"));
    Ui::ConnectShowingErrors(ActionSkinForm, this, &TFrameSettingsSystem::ActionSkinFormExecute);
    connect(ActionViewResolutionButtons, &QAction::triggered, this, &TFrameSettingsSystem::ActionViewResolutionButtonsExecute);
    Ui::ConnectShowingErrors(ActionUpdateWindowPos, this, &TFrameSettingsSystem::ActionUpdateWindowPosExecute);
    createLayout();
    Timer1->start();
    Timer2->start();
}

TFrameSettingsSystem::~TFrameSettingsSystem()
{
    // AfterConstruction gave the controller a pointer to ActionSkinForm, which is deleted with
    // this page, so it has to be taken back here. While the application terminates, the controller
    // is not touched.
    if (!Ui::IsTerminating() && DMSkinController)
        DMSkinController->RemoveSkinChangeAction(ActionSkinForm);
}

// Creates the rows with their captions but without values, which AfterConstruction and the timers
// fill in later. Groups and items appear in the order in which they are added. Those that other
// methods show, hide or query are kept in members; the rest are local.
void TFrameSettingsSystem::createLayout()
{
    dxLayoutControl1 = CreateSettingsPageLayout(this, QStringLiteral("dxLayoutControl1"), QStringLiteral("System Information"), &cxLabelTitle);
    Ui::LayoutGroup *root = dxLayoutControl1->root();
    Ui::LayoutGroup *columns = root->addGroup(QStringLiteral("dxLayoutGroupColumns"), QStringLiteral("New Group"));
    columns->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    dxLayoutGroupSystem = columns->addGroup(QStringLiteral("dxLayoutGroupSystem"), QStringLiteral("New Group"));
    auto label = [this](const char *name) {
        auto *control = new QLabel(this);
        control->setObjectName(QLatin1String(name));
        control->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return control;
    };
    auto markup = [this](const char *name) {
        auto *control = new Ui::MarkupLabel(this);
        control->setObjectName(QLatin1String(name));
        return control;
    };
    // Names the item after its control: "cxLabelLocalWorkgroup" gets "cxLabelLocalWorkgroupItem".
    // AfterConstruction builds the same name to find the rows it hides, so the suffix has to stay
    // the same in both places.
    auto row = [](Ui::LayoutGroup *group, QWidget *control, const QString &caption) {
        return group->addItem(control->objectName() + QStringLiteral("Item"), caption, control);
    };
    Ui::LayoutGroup *os = dxLayoutGroupSystem->addGroup(QStringLiteral("dxLayoutGroupOS"), QStringLiteral("Operating System"));
    dxFormattedLabelProductName = markup("dxFormattedLabelProductName");
    dxFormattedLabelOSVersion = markup("dxFormattedLabelOSVersion");
    cxLabelMeasurementSystem = label("cxLabelMeasurementSystem");
    row(os, dxFormattedLabelProductName, QStringLiteral("Name:"));
    row(os, dxFormattedLabelOSVersion, QStringLiteral("Version:"));
    row(os, cxLabelMeasurementSystem, QStringLiteral("Measurement system:"));
    // AfterConstruction writes both texts as links, and both lead to the same slot.
    for (Ui::MarkupLabel *link : {dxFormattedLabelProductName, dxFormattedLabelOSVersion})
        connect(link, &Ui::MarkupLabel::ownerLinkActivated, this, &TFrameSettingsSystem::dxFormattedLabelOSVersionPropertiesHyperlinkClick);

    dxLayoutGroupHardware = dxLayoutGroupSystem->addGroup(QStringLiteral("dxLayoutGroupHardware"), QStringLiteral("Hardware"));
    cxLabelCPUName = label("cxLabelCPUName");
    cxLabelWindowsBitness = label("cxLabelWindowsBitness");
    cxLabelIsTouchSupported = label("cxLabelIsTouchSupported");
    dxFormattedLabelComPortList = markup("dxFormattedLabelComPortList");
    cxLabelMonitorCount = label("cxLabelMonitorCount");
    dxFormattedLabelMonitorProperties = markup("dxFormattedLabelMonitorProperties");
    row(dxLayoutGroupHardware, cxLabelCPUName, QStringLiteral("Processor:"));
    row(dxLayoutGroupHardware, cxLabelWindowsBitness, QStringLiteral("System type:"));
    row(dxLayoutGroupHardware, cxLabelIsTouchSupported, QStringLiteral("Pen and Touch:"));
    row(dxLayoutGroupHardware, dxFormattedLabelComPortList, QStringLiteral("Serial ports:"));
    row(dxLayoutGroupHardware, cxLabelMonitorCount, QStringLiteral("Monitors:"));
    row(dxLayoutGroupHardware, dxFormattedLabelMonitorProperties, QStringLiteral("Monitor resolution:"));

    Ui::LayoutGroup *appearance = dxLayoutGroupSystem->addGroup(QStringLiteral("dxLayoutGroupAppearance"), QStringLiteral("Appearance"));
    cxLabelUseSkins = label("cxLabelUseSkins");
    cxLabelSkinName = label("cxLabelSkinName");
    cxLabelSkinPaletteName = label("cxLabelSkinPaletteName");
    row(appearance, cxLabelUseSkins, QStringLiteral("Skinned:"));
    // These two items are kept because ActionSkinFormExecute hides the rows when no skins are in
    // use.
    dxLayoutItemSkinName = row(appearance, cxLabelSkinName, QStringLiteral("Skin:"));
    dxLayoutItemSkinPaletteName = row(appearance, cxLabelSkinPaletteName, QStringLiteral("Palette:"));
    dxLayoutGroupMainFormSize = appearance->addGroup(QStringLiteral("dxLayoutGroupMainFormSize"), QStringLiteral("New Group"));
    dxLayoutGroupWindowInfo = dxLayoutGroupMainFormSize->addGroup(QStringLiteral("dxLayoutGroupWindowInfo"), QStringLiteral("New Group"));
    cxLabelPrimaryWorkArea = label("cxLabelPrimaryWorkArea");
    cxLabelWindowSize = label("cxLabelWindowSize");
    dxFormattedLabelWindowPosition = markup("dxFormattedLabelWindowPosition");
    row(dxLayoutGroupWindowInfo, cxLabelPrimaryWorkArea, QStringLiteral("Work area:"));
    row(dxLayoutGroupWindowInfo, cxLabelWindowSize, QStringLiteral("Window size:"));
    row(dxLayoutGroupWindowInfo, dxFormattedLabelWindowPosition, QStringLiteral("Window position:"));
    dxLayoutGroupAdjustWindowSize = dxLayoutGroupMainFormSize->addGroup(QStringLiteral("dxLayoutGroupAdjustWindowSize"), QStringLiteral("Adjust window size"));
    dxLayoutGroupAdjustWindowSize->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    // Each button takes its caption from a size action of the page's own FDMSystem and only
    // triggers it; the resizing itself is left to the action.
    for (QAction *preset : {FDMSystem->ActionView512x384, FDMSystem->ActionView1024x768, FDMSystem->ActionView1280x1024,
                            FDMSystem->ActionView1366x768, FDMSystem->ActionView1920x1080}) {
        auto *button = new QPushButton(preset->text(), this);
        connect(button, &QPushButton::clicked, preset, &QAction::trigger);
        dxLayoutGroupAdjustWindowSize->addItem(preset->objectName() + QStringLiteral("Item"), QString(), button)->setCaptionVisible(false);
    }
    // Hidden to match ActionViewResolutionButtons, which starts unchecked. The inner group has a
    // visibility of its own, so ActionViewResolutionButtonsExecute has to switch both.
    dxLayoutGroupMainFormSize->setVisible(false);
    dxLayoutGroupWindowInfo->setVisible(false);

    Ui::LayoutGroup *memory = dxLayoutGroupSystem->addGroup(QStringLiteral("dxLayoutGroupMemory"), QStringLiteral("Physical Memory"));
    Ui::LayoutGroup *memoryLine = memory->addGroup(QStringLiteral("dxLayoutGroupMemoryLine"), QStringLiteral("New Group"));
    memoryLine->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    cxLabelTotalPhysicalMemory = label("cxLabelTotalPhysicalMemory");
    cxLabelFreePhysicalMemory = label("cxLabelFreePhysicalMemory");
    row(memoryLine, cxLabelTotalPhysicalMemory, QStringLiteral("Total:"));
    row(memoryLine, cxLabelFreePhysicalMemory, QStringLiteral("Free:"));
    cxProgressBarFreePhysicalMemory = new QProgressBar(this);
    cxProgressBarFreePhysicalMemory->setObjectName(QStringLiteral("cxProgressBarFreePhysicalMemory"));
    row(memory, cxProgressBarFreePhysicalMemory, QStringLiteral("Load:"));

    Ui::LayoutGroup *identification = dxLayoutGroupSystem->addGroup(QStringLiteral("dxLayoutGroupIdentification"), QStringLiteral("Identification"));
    cxLabelNetBIOSName = label("cxLabelNetBIOSName");
    dxFormattedLabelDnsHostname = markup("dxFormattedLabelDnsHostname");
    cxLabelLocalUserName = label("cxLabelLocalUserName");
    cxLabelRegisteredOwner = label("cxLabelRegisteredOwner");
    cxLabelRegisteredCompany = label("cxLabelRegisteredCompany");
    cxLabelLocalWorkgroup = label("cxLabelLocalWorkgroup");
    cxLabelIPAddress = label("cxLabelIPAddress");
    dxFormattedLabelIsUserInAdminGroup = markup("dxFormattedLabelIsUserInAdminGroup");
    dxFormattedLabelIsProcessElevated = markup("dxFormattedLabelIsProcessElevated");
    row(identification, cxLabelNetBIOSName, QStringLiteral("Host name:"));
    row(identification, dxFormattedLabelDnsHostname, QStringLiteral("DNS Hostname:"));
    row(identification, cxLabelLocalUserName, QStringLiteral("User name:"));
    row(identification, dxFormattedLabelIsUserInAdminGroup, QStringLiteral("Administrator:"));
    row(identification, dxFormattedLabelIsProcessElevated, QStringLiteral("Elevated:"));
    row(identification, cxLabelRegisteredOwner, QStringLiteral("Owner:"));
    row(identification, cxLabelRegisteredCompany, QStringLiteral("Company:"));
    row(identification, cxLabelLocalWorkgroup, QStringLiteral("Workgroup:"));
    row(identification, cxLabelIPAddress, QStringLiteral("IP Address:"));

    dxLayoutGroupDebug = dxLayoutGroupSystem->addGroup(QStringLiteral("dxLayoutGroupDebug"), QStringLiteral("Format Settings"));
    dxLayoutLabeledItem1 = markup("dxLayoutLabeledItem1");
    // The month and day names run wider than the page on a small screen: they go on in the next
    // line, as high as their lines need.
    dxLayoutLabeledItem1->setWordWrap(true);
    Ui::WrappedHeight::keep(dxLayoutLabeledItem1);
    dxLayoutGroupDebug->addItem(QStringLiteral("dxLayoutLabeledItem1"), QString(), dxLayoutLabeledItem1)->setCaptionVisible(false);
    cxMemoDebug = new QPlainTextEdit(this);
    cxMemoDebug->setObjectName(QStringLiteral("cxMemoDebug"));
    // The memo has its own hidden state inside the group: when ActionViewResolutionButtonsExecute
    // shows the group, the label appears but the memo does not.
    dxLayoutGroupDebug->addItem(QStringLiteral("dxLayoutItemMemoDebug"), QString(), cxMemoDebug)->setVisible(false);
    dxLayoutGroupDebug->setVisible(false);

    createDialogButtons(columns->addGroup(QStringLiteral("dxLayoutGroupDialogs"), QStringLiteral("System Dialogs")));
}

void TFrameSettingsSystem::createDialogButtons(Ui::LayoutGroup *group)
{
    // The buttons draw on two TDMSystem objects: this shared one, and the page's own FDMSystem for
    // the display dialogs. The shared one is used without a check, so it has to exist before a
    // page is created.
    TDMSystem *shared = GetDMSystem();
    // The control panel's dialogs (date and time, regional settings, the device manager, the
    // display properties, the ODBC administrator, the printers) have no counterpart on this
    // system: their buttons are made but not shown, and so is the group that holds only them.
    enum Shown { Visible, Hidden };
    auto button = [this, group](const char *name, QAction *action, Shown shown = Visible) {
        auto *control = new QPushButton(action->text(), this);
        control->setObjectName(QLatin1String(name));
        control->setFixedSize(200, 41);
        connect(control, &QPushButton::clicked, action, &QAction::trigger);
        Ui::LayoutItem *item = group->addItem(QLatin1String(name) + QStringLiteral("Item"), QString(), control);
        item->setCaptionVisible(false);
        // Every call below passes Hidden, and the group is hidden at the end as well. To bring one
        // button back, both its argument and the group's visibility have to change.
        item->setVisible(shown == Visible);
        return control;
    };
    button("cxButtonDateAndTime", shared->ToolsCplDateTime, Hidden);
    button("cxButtonDeviceManager", shared->ToolsCplDeviceManager, Hidden);
    cxButtonDisplayProperties = button("cxButtonDisplayProperties", FDMSystem->ToolsCplSettings, Hidden);
    cxButtonDisplayProperties->setText(QStringLiteral("Display Properties"));
    // The helper has already connected the click to the action. That connection is dropped before
    // the page's own slot is connected; with both in place one click would trigger
    // ToolsCplSettings twice.
    disconnect(cxButtonDisplayProperties, &QPushButton::clicked, nullptr, nullptr);
    connect(cxButtonDisplayProperties, &QPushButton::clicked, this, &TFrameSettingsSystem::cxButtonDisplayPropertiesClick);
    auto *popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    popup->addAction(QStringLiteral("Themes"), FDMSystem->ToolsCplThemes, &QAction::trigger);
    popup->addAction(QStringLiteral("Desktop"), FDMSystem->ToolsCplDesktop, &QAction::trigger);
    popup->addAction(QStringLiteral("Screen Saver"), FDMSystem->ToolsCplScreenSaver, &QAction::trigger);
    popup->addAction(QStringLiteral("Appearance"), FDMSystem->ToolsCplAppearance, &QAction::trigger);
    popup->addAction(QStringLiteral("Settings"), FDMSystem->ToolsCplSettings, &QAction::trigger);
    cxButtonDisplayProperties->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the button's coordinates, while QMenu::popup expects global ones.
    // The menu is given as the context object, so the connection ends when the menu is deleted.
    connect(cxButtonDisplayProperties, &QWidget::customContextMenuRequested, popup,
            [this, popup](const QPoint &at) { popup->popup(cxButtonDisplayProperties->mapToGlobal(at)); });
    button("cxButtonDataSources", shared->ToolsCplODBCAdmin, Hidden);
    button("cxButtonDevicesAndPrinters", shared->ToolsCplPrinters, Hidden);
    button("cxButtonRegionalSettings", shared->ToolsCplRegionalSettings, Hidden);
    // The buttons stand together at the top of the column.
    auto *filler = new QWidget(this);
    filler->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    group->addItem(QStringLiteral("dxLayoutEmptySpaceItemDialogs"), QString(), filler)->setCaptionVisible(false);
    group->setVisible(false);
}

// Fills all rows once, between beginUpdate and endUpdate, so a return added in between would have
// to call endUpdate. Of the values set here, the memory figures, the skin rows, the serial ports
// and the monitor details are written again later by other methods; the host, user and address
// rows are not.
void TFrameSettingsSystem::AfterConstruction()
{
    HideSettingsPageGroupFrames(dxLayoutControl1);
    dxLayoutControl1->beginUpdate();
    dxFormattedLabelProductName->setMarkup(QStringLiteral("[URL]%1[/URL]").arg(QSysInfo::prettyProductName()));
    dxFormattedLabelOSVersion->setMarkup(QStringLiteral("[URL]%1[/URL]").arg(operatingSystemDescription()));
    cxLabelMeasurementSystem->setText(measurementSystemOfTheSite(*FDMSystem));
    cxLabelCPUName->setText(processorName());
    cxLabelWindowsBitness->setText((QSysInfo::WordSize == 64 ? QStringLiteral("64") : QStringLiteral("32")) + QStringLiteral("-bit Operating System"));
    cxLabelIsTouchSupported->setText(yesNo(GetMaximumTouchPoints() != 0));
    dxFormattedLabelComPortList->setMarkup(QStringLiteral("Port detection in progress..."));
    UpdateMonitorInfo();
    cxLabelTotalPhysicalMemory->setText(GetTotalPhysicalMemoryText());
    fillMemory();
    const QString host = QHostInfo::localHostName();
    cxLabelNetBIOSName->setText(host);
    // The dot is added only together with a domain: host "pc1" in domain "example.org" gives
    // "pc1.example.org", and without a domain it stays "pc1".
    dxFormattedLabelDnsHostname->setMarkup(host + (QHostInfo::localDomainName().isEmpty() ? QString() : QLatin1Char('.') + QHostInfo::localDomainName()));
    cxLabelLocalUserName->setText(Sys::CurrentUserName());
    // The system keeps no registered owner or organisation, and a computer outside a Windows
    // network has no workgroup: such rows are not shown empty.
    cxLabelRegisteredOwner->clear();
    cxLabelRegisteredCompany->clear();
    cxLabelLocalWorkgroup->setText(FDMSystem->JvComputerInfoEx1.LocalWorkgroup());
    // The first two labels were just cleared, so their rows are always hidden here; the workgroup
    // row stays when it has a text. A name that findItem does not find is skipped.
    for (const QLabel *value : {cxLabelRegisteredOwner, cxLabelRegisteredCompany, cxLabelLocalWorkgroup})
        if (Ui::LayoutItemBase *item = dxLayoutControl1->findItem(value->objectName() + QStringLiteral("Item")))
            item->setVisible(!value->text().isEmpty());
    cxLabelIPAddress->setText(GetLocalIPAddresses());
    dxFormattedLabelIsUserInAdminGroup->setMarkup(yesNo(IsUserInAdministratorsGroup()));
    dxFormattedLabelIsProcessElevated->setMarkup(yesNo(IsProcessElevated()));
    // Fills the skin rows. Timer2 has been running since the constructor, and as long as it does,
    // the slot returns before the port row, which goes on saying that detection is in progress.
    ActionSkinForm->trigger();
    dxFormattedLabelComPortList->setMarkup(QStringLiteral("Port detection in progress..."));
    QStringList formats;
    ListFormatSettings(formats);
    cxMemoDebug->setPlainText(formats.join(QLatin1Char('\n')));
    // The label gets the same text as the memo. The memo shows the [b] tags as plain characters,
    // while the label reads them as markup.
    dxLayoutLabeledItem1->setMarkup(cxMemoDebug->toPlainText());
    dxLayoutControl1->endUpdate();
    // Without a controller the page still works, with "No" and empty skin texts. The destructor
    // takes the action out again.
    if (DMSkinController)
        DMSkinController->AddSkinChangeAction(ActionSkinForm);
}

void TFrameSettingsSystem::fillMemory()
{
    cxLabelFreePhysicalMemory->setText(GetAvailablePhysicalMemoryText());
    // The bar keeps QProgressBar's default range of 0 to 100, and a value outside it would be
    // ignored, leaving the bar as it was.
    cxProgressBarFreePhysicalMemory->setValue(GetMemoryLoad());
}

// Fills the work area, the number of monitors and one block for each monitor. It runs at the start
// and again from ApplicationEvents1SettingChange. Without a primary screen the work area keeps its
// last text, and with an empty screen list the details keep theirs while the count shows 0.
void TFrameSettingsSystem::UpdateMonitorInfo()
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        cxLabelPrimaryWorkArea->setText(QStringLiteral("%1 x %2").arg(primary->availableGeometry().width()).arg(primary->availableGeometry().height()));
    const QList<QScreen *> screens = QGuiApplication::screens();
    cxLabelMonitorCount->setText(QString::number(screens.size()));
    QStringList entries;
    for (int i = 0; i < screens.size(); ++i) {
        // The empty entry between two monitors becomes a blank line when the entries are joined:
        // two monitors make three entries.
        if (i > 0)
            entries << QString();
        entries << monitorEntry(i + 1, screens[i], screens[i]->geometry());
    }
    if (!entries.isEmpty())
        dxFormattedLabelMonitorProperties->setMarkup(entries.join(QLatin1Char('\n')));
}

void TFrameSettingsSystem::Timer1Timer()
{
    fillMemory();
}

void TFrameSettingsSystem::Timer2Timer()
{
    // While the group is not visible, the timer is left running and asks again after 2 seconds, so
    // the ports are not searched for a page that nobody has opened.
    if (!dxLayoutGroupHardware->isVisible())
        return;
    // Has to come before the trigger at the end: ActionSkinFormExecute leaves the port row alone
    // while Timer2 is active, and the result would not be shown. It also makes the detection run
    // only once.
    Timer2->stop();
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowAlert(QString(), QStringLiteral("Detecting serial ports"), TDMAlertWindowHelpers::ImageInformation, false);
    // The alert is shown without letting other events run first, so nothing can free the page
    // between the alert and the detection.
    FComPortText = GetComPortsCommaText(true);
    ActionSkinForm->trigger();
}

// Runs when the page is filled, after the port detection and whenever ActionSkinForm is triggered
// otherwise. It reads all values anew each time, so it can be repeated at will.
void TFrameSettingsSystem::ActionSkinFormExecute()
{
    const bool skins = DMSkinController && DMSkinController->GetUseSkins();
    cxLabelUseSkins->setText(yesNo(skins));
    cxLabelSkinName->setText(DMSkinController ? DMSkinController->GetSkinName() : QString());
    cxLabelSkinPaletteName->setText(DMSkinController ? DMSkinController->GetSkinPaletteName() : QString());
    dxLayoutItemSkinName->setVisible(skins);
    dxLayoutItemSkinPaletteName->setVisible(skins);
    // A running Timer2 means that the ports have not been searched yet. An empty FComPortText
    // would otherwise be shown as "No serial ports were detected" too early.
    if (Timer2->isActive())
        return;
    if (!FComPortText.isEmpty()) {
        // The markup already has the "#", so the colour has to come as bare hex digits.
        dxFormattedLabelComPortList->setMarkup(QStringLiteral("[B][COLOR=#%1]%2[/COLOR][/B]")
                                                   .arg(GetSkinColorHex(QStringLiteral("Editors"), QStringLiteral("HyperLinkTextColor"), QColor(0, 0, 255)), FComPortText));
    } else {
        dxFormattedLabelComPortList->setMarkup(QStringLiteral("[B][COLOR=#%1]No serial ports were detected[/COLOR][/B]")
                                                   .arg(GetSkinColorHex(QStringLiteral("Common"), QStringLiteral("Warning"), QColor(255, 140, 0))));
    }
}

void TFrameSettingsSystem::ActionViewResolutionButtonsExecute()
{
    // A checkable action changes its state before it sends triggered, so this is the new state:
    // the first use of the shortcut reads true and shows the three groups, the next one hides
    // them.
    const bool shown = ActionViewResolutionButtons->isChecked();
    dxLayoutGroupMainFormSize->setVisible(shown);
    dxLayoutGroupWindowInfo->setVisible(shown);
    dxLayoutGroupDebug->setVisible(shown);
}

void TFrameSettingsSystem::ActionUpdateWindowPosExecute()
{
    QWidget *form = window();
    // window() returns the page itself when it stands in no other window; the main form is
    // described then.
    if (!form || form == this)
        form = Ui::MainForm();
    if (!form)
        return;
    const QScreen *screen = form->screen();
    if (!screen)
        return;
    // Monitors are counted from 1, as in UpdateMonitorInfo. A screen that is not in the list would
    // give -1 + 1 = 0. The const_cast serves only the comparison, since the list holds non-const
    // pointers.
    const int number = int(QGuiApplication::screens().indexOf(const_cast<QScreen *>(screen))) + 1;
    dxFormattedLabelWindowPosition->setMarkup(QStringLiteral("[B]Monitor %1:[/B]\nDPI: %2\nTop: %3, Left: %4, Width: %5, Height: %6\n")
                                                  .arg(number)
                                                  .arg(qRound(screen->logicalDotsPerInch()))
                                                  .arg(form->y())
                                                  .arg(form->x())
                                                  .arg(form->width())
                                                  .arg(form->height()));
}

void TFrameSettingsSystem::FrameResize()
{
    QWidget *main = Ui::MainForm();
    if (!main)
        return;
    // The frame as the window manager drew it: Qt's own measure of it can be one taken while the
    // window was maximised, and tell a size the window does not have.
    const QRect frame = main->geometry().marginsAdded(Ui::FrameMarginsOf(main));
    // Shows the outer size first, then the inner one. A main window of 1024 x 768 with margins of
    // 1 left, 30 top, 1 right and 1 bottom gives "1026 x 799, 1024 x 768".
    cxLabelWindowSize->setText(QStringLiteral("%1 x %2, %3 x %4").arg(frame.width()).arg(frame.height()).arg(main->width()).arg(main->height()));
}

void TFrameSettingsSystem::resizeEvent(QResizeEvent *event)
{
    // Refreshes the position row here and the size row at the end, so both follow a change of the
    // page's size even while their group is hidden.
    ActionUpdateWindowPos->trigger();
    QWidget::resizeEvent(event);
    FrameResize();
}

void TFrameSettingsSystem::moveEvent(QMoveEvent *event)
{
    ActionUpdateWindowPos->trigger();
    QWidget::moveEvent(event);
}

void TFrameSettingsSystem::cxButtonDisplayPropertiesClick()
{
    FDMSystem->ToolsCplSettings->trigger();
}

// Writes again only what the reported change touches. The section counts only together with flag 0
// and has to be exactly "intl"; with the two other flags it is ignored, and any other flag changes
// nothing. ListFormatSettings creates a new QLocale at each call, so the memo gets the values of
// that moment.
void TFrameSettingsSystem::ApplicationEvents1SettingChange(int flag, const QString &section)
{
    if (flag == 0 && section == QLatin1String("intl")) {
        cxLabelMeasurementSystem->setText(measurementSystemOfTheSite(*FDMSystem));
        QStringList formats;
        ListFormatSettings(formats);
        cxMemoDebug->setPlainText(formats.join(QLatin1Char('\n')));
    } else if (flag == 159 || flag == 47) {
        UpdateMonitorInfo();
    }
}

void TFrameSettingsSystem::dxFormattedLabelOSVersionPropertiesHyperlinkClick()
{
    FDMSystem->ToolsShellAbout->trigger();
}

void TFrameSettingsSystem::PrintPreview()
{
    // Prints the widget inside the layout control when there is one, and the control itself
    // otherwise.
    PreviewPagePrint(dxLayoutControl1->widget() ? dxLayoutControl1->widget() : dxLayoutControl1, QStringLiteral("System"), this);
}
