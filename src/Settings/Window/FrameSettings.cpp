/*
 * Runs the settings window: a navigation bar beside a stack of pages, of which only the chosen one
 * holds a live frame. A click on a page's link goes through SelectPage to
 * cxPageControl1PageChanging, which frees the old frame, makes the new one and turns on the window
 * commands that fit it. Links that need a particular view or setup have handlers of their own
 * around the same path. Building takes two steps: the constructor makes the widgets and links,
 * then AfterConstruction opens About and applies the administrator's rights. FActivePage,
 * FPageFrame and DMDatabaseRemote are the state these steps share.
 */
#include "Settings/Window/FrameSettings.h"

#include <QHBoxLayout>
#include <QHash>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "Database/DMDatabase.h"
#include "Devices/Screens/FrameSettingsCardReader2.h"
#include "Devices/Screens/FrameSettingsScale.h"
#include "Devices/Screens/FrameSettingsSeaMAX.h"
#include "Helper/System/SystemHelpers.h"
#include "Cameras/Screens/FrameSettingsCamera.h"
#include "Mail/Screens/FrameSettingsEmail.h"
#include "Cameras/Screens/FrameSettingsRVMedia.h"
#include "Media/Screens/SignaturePad/FrameSettingsSignaturePad.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/SqlDialect.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Layout/PageButtonRow.h"
#include "Platform/Ui/Layout/WholeRowsInView.h"
#include "Platform/Ui/Navigation/NavBar.h"
#include "Settings/Pages/FrameSettingsDataSource.h"
#include "Settings/Pages/FrameSettingsFolders.h"
#include "Settings/Pages/FrameSettingsSystem.h"
#include "Shell/TileScreens.h"
#include "Tickets/Screen/Dialogs/FrameSettingsTicket.h"

namespace {

// Gives a frame a plain function to make it, so that the switch below can return an address. The
// frame starts without a parent; showPageFrame hands it to the page's scroll area, which then owns
// it.
template <class Frame>
QWidget *plainFrame()
{
    return new Frame(nullptr);
}

// The same for frames that have to be made through Ui::Create instead of by their constructor
// alone.
template <class Frame>
QWidget *madeFrame()
{
    return Ui::Create<Frame>(nullptr);
}

using TPageFrameMaker = TFrameSettings::TPageFrameMaker;

// The makers the program installed, by page.
QHash<int, TPageFrameMaker> &installedPageFrameMakers()
{
    // A local static exists from its first use on, so a maker can be installed at any moment of
    // the program's start, whatever the order of initialization.
    static QHash<int, TPageFrameMaker> makers;
    return makers;
}

// The frames of the pages built in this version; a page without one shows empty, and the
// navigation item of a page whose subsystem is not in this version is hidden.
TPageFrameMaker pageFrameMaker(int page)
{
    // The pages listed here win over the installed makers, which are asked only in the default
    // branch: a maker installed for cxTabSheetScale, for example, is never called. A page known to
    // neither gives null.
    switch (page) {
    case TFrameSettings::cxTabSheetTicket:
    case TFrameSettings::cxTabSheetWeighIn:
        return &plainFrame<TFrameSettingsTicket>;
    case TFrameSettings::cxTabSheetScale:
        return &plainFrame<TFrameSettingsScale>;
    case TFrameSettings::cxTabSheetCardReader:
        return &plainFrame<TFrameSettingsCardReader2>;
    case TFrameSettings::cxTabSheetSeaMAX:
        return &madeFrame<TFrameSettingsSeaMAX>;
    case TFrameSettings::cxTabSheetSystem:
        return &madeFrame<TFrameSettingsSystem>;
    case TFrameSettings::cxTabSheetEmail:
        return &madeFrame<TFrameSettingsEmail>;
    case TFrameSettings::cxTabSheetSignaturePad:
        return &plainFrame<TFrameSettingsSignaturePad>;
    case TFrameSettings::cxTabSheetCamera:
        return &plainFrame<TFrameSettingsCamera>;
    case TFrameSettings::cxTabSheetRVMedia:
        return &madeFrame<TFrameSettingsRVMedia>;
    case TFrameSettings::cxTabSheetFolders:
        return &madeFrame<TFrameSettingsFolders>;
    default:
        return installedPageFrameMakers().value(page, nullptr);
    }
}

// The two data source pages are named apart because they have no maker: their frame needs a
// database module as an argument, which createPageFrame passes itself.
bool pageBuilt(int page)
{
    return page == TFrameSettings::cxTabSheetDataSource || page == TFrameSettings::cxTabSheetRemoteServer || pageFrameMaker(page);
}

// Either is enough: an elevated process counts even when its user is not found in the group.
bool defaultAdministratorCheck()
{
    return IsUserInAdministratorsGroup() || IsProcessElevated();
}

} // namespace

// Has to be called before the window is constructed, since createNavBar asks only once whether a
// page is built and shows or hides its link by the answer. A second maker for the same page
// replaces the first.
void TFrameSettings::SetPageFrameMaker(TPage page, TPageFrameMaker maker)
{
    installedPageFrameMakers().insert(page, maker);
}

// Returned by reference so that a caller can put a check of its own in place. While it is empty,
// AfterConstruction uses defaultAdministratorCheck.
std::function<bool()> &TFrameSettings::AdministratorCheck()
{
    static std::function<bool()> check;
    return check;
}

TFrameSettings::TFrameSettings(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("FrameSettings"));
    // Comes before createNavBar, which hands two of these actions to their links.
    createActions();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(DesignedMargin, DesignedMargin, DesignedMargin, DesignedMargin);
    cxSplitter1 = new QSplitter(Qt::Horizontal, this);
    cxSplitter1->setObjectName(QStringLiteral("cxSplitter1"));
    cxSplitter1->setHandleWidth(6);
    // Neither the bar nor the pages can be dragged down to nothing.
    cxSplitter1->setChildrenCollapsible(false);
    layout->addWidget(cxSplitter1);
    dxNavBar1 = new Ui::NavBar(cxSplitter1);
    dxNavBar1->setObjectName(QStringLiteral("dxNavBar1"));
    dxNavBar1->setExpandedWidth(DesignedNavBarWidth);
    dxNavBar1->setWhatsThis(QStringLiteral("4000"));
    cxPageControl1 = new QStackedWidget(cxSplitter1);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    // A page's place in the stack is its TPage value, as widget(page) and setCurrentIndex use it,
    // so these names have to stand in the order of that enumeration. A new page needs its name
    // here as well: a missing one would leave a null pointer at the end of the array.
    static const char *const pageNames[PageCount] = {
        "cxTabSheetTicket", "cxTabSheetWeighIn", "cxTabSheetScale", "cxTabSheetPrinters", "cxTabSheetDataSource",
        "cxTabSheetAccounts", "cxTabSheetSystem", "cxTabSheetAbout", "cxTabSheetTareIn", "cxTabSheetPrivacy",
        "cxTabSheetSeaPORT", "cxTabSheetCardReader", "cxTabSheetSeaMAX", "cxTabSheetSignaturePad", "cxTabSheetRemoteProduct",
        "cxTabSheetCamera", "cxTabSheetQuickBooks", "cxTabSheetUnattended", "cxTabSheetAppearance", "cxTabSheetGoogleSheets",
        "cxTabSheetGoogleDrive", "cxTabSheetRVMedia", "cxTabSheetRemoteServer", "cxTabSheetEmail", "cxTabSheetFolders"};
    for (const char *name : pageNames) {
        auto *page = new QWidget(cxPageControl1);
        page->setObjectName(QLatin1String(name));
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        // A frame wider or taller than the window scrolls in its page instead of growing the
        // main window past the screen.
        auto *scroll = new QScrollArea(page);
        scroll->setObjectName(QLatin1String(name) + QStringLiteral("Scroll"));
        // The frame is stretched to fill the page while there is room, and scrolls once the page
        // is smaller than the frame's minimum size.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        Ui::WholeRowsInView::keep(scroll);
        pageLayout->addWidget(scroll);
        cxPageControl1->addWidget(page);
    }
    cxPageControl1->widget(cxTabSheetPrinters)->setEnabled(false);
    // Only the pages take part in a change of the window's width; the bar keeps its own.
    cxSplitter1->setStretchFactor(1, 1);
    cxSplitter1->setSizes({DesignedNavBarWidth, 800});
    createNavBar();

    // What the platform's action lists did when the program was idle: the two actions follow
    // the database module's state.
    FActionUpdateTimer = new QTimer(this);
    FActionUpdateTimer->setInterval(250);
    // The timer and the connection both belong to this window, so no tick can arrive after it is
    // gone. The two updates run four times a second and should stay cheap.
    connect(FActionUpdateTimer, &QTimer::timeout, this, [this] {
        ActionDataSourceUserAccountsUpdate();
        ActionDataSourceInfoUpdate();
    });
    FActionUpdateTimer->start();
}

TFrameSettings::~TFrameSettings()
{
    // The page frame and the remote module go before the window's own components.
    FreePageFrame();
}

// Makes the window's commands and ties each to its handler through ConnectShowingErrors. The
// handlers decide by the page shown what a command means; which commands are in sight is set by
// FreePageFrame and cxPageControl1PageChanging.
void TFrameSettings::createActions()
{
    ActionListFrameSettings = new Ui::ActionList(QStringLiteral("ActionListFrameSettings"), this);
    ActionPrint = ActionListFrameSettings->add(QStringLiteral("ActionPrint"), QStringLiteral("Print..."));
    ActionDataSourceUserAccounts = ActionListFrameSettings->add(QStringLiteral("ActionDataSourceUserAccounts"), QStringLiteral("User Accounts"));
    ActionDataSourceInfo = ActionListFrameSettings->add(QStringLiteral("ActionDataSourceInfo"), QStringLiteral("Info"));
    ActionFileNew = ActionListFrameSettings->add(QStringLiteral("ActionFileNew"), QStringLiteral("New"), {}, -1, QKeySequence(QStringLiteral("Ctrl+N")));
    ActionFileSave = ActionListFrameSettings->add(QStringLiteral("ActionFileSave"), QStringLiteral("Save"), {}, -1, QKeySequence(QStringLiteral("Ctrl+S")));
    ActionFileDelete = ActionListFrameSettings->add(QStringLiteral("ActionFileDelete"), QStringLiteral("Delete"));
    ActionFileCancel = ActionListFrameSettings->add(QStringLiteral("ActionFileCancel"), QStringLiteral("Cancel"));
    // Both stay disabled until the first tick of the update timer has looked at the database
    // module.
    ActionDataSourceUserAccounts->setEnabled(false);
    ActionDataSourceInfo->setEnabled(false);
    // A shortcut works only for an action that belongs to a widget, so Ctrl+N and Ctrl+S need
    // this.
    for (QAction *action : ActionListFrameSettings->actions())
        addAction(action);
    Ui::ConnectShowingErrors(ActionPrint, this, &TFrameSettings::ActionPrintExecute);
    Ui::ConnectShowingErrors(ActionDataSourceUserAccounts, this, &TFrameSettings::ActionDataSourceUserAccountsExecute);
    Ui::ConnectShowingErrors(ActionDataSourceInfo, this, &TFrameSettings::ActionDataSourceInfoExecute);
    Ui::ConnectShowingErrors(ActionFileNew, this, &TFrameSettings::ActionFileNewExecute);
    Ui::ConnectShowingErrors(ActionFileSave, this, &TFrameSettings::ActionFileSaveExecute);
    Ui::ConnectShowingErrors(ActionFileDelete, this, &TFrameSettings::ActionFileDeleteExecute);
    Ui::ConnectShowingErrors(ActionFileCancel, this, &TFrameSettings::ActionFileCancelExecute);
}

// Makes a link and, for a real page, its click handler. PageCount means "no page": such a link
// shows as the caller asks, gets no handler here and stays out of FItemPages, so the caller has to
// connect it or give it an action.
Ui::NavBarItem *TFrameSettings::addItem(Ui::NavBarGroup *group, const char *name, const QString &caption, TPage page, bool visible)
{
    Ui::NavBarItem *item = dxNavBar1->addItem(QLatin1String(name), caption);
    // Both conditions must hold. Privacy is passed with false and stays hidden even where its page
    // is built; Appearance is passed as visible but shows only when a maker for it was installed.
    item->setVisible(visible && (page == PageCount || pageBuilt(page)));
    group->addLink(item);
    if (page != PageCount) {
        // Kept for the way back from page to link, which itemOfPage needs to mark the current one.
        FItemPages.insert(item, page);
        Ui::ConnectShowingErrors(item, &Ui::NavBarItem::clicked, this, [this, page] { SelectPage(page); });
    }
    return item;
}

// Builds the links group by group. Visibility set here depends on which pages are built; what
// depends on the user's rights follows in AfterConstruction.
void TFrameSettings::createNavBar()
{
    dxNavBar1GroupGeneral = dxNavBar1->addGroup(QStringLiteral("dxNavBar1GroupGeneral"), QStringLiteral("General"));
    dxNavBar1ItemGeneralAbout = addItem(dxNavBar1GroupGeneral, "dxNavBar1ItemGeneralAbout", QStringLiteral("About"), cxTabSheetAbout);
    dxNavBar1ItemAppearance = addItem(dxNavBar1GroupGeneral, "dxNavBar1ItemAppearance", QStringLiteral("Appearance"), cxTabSheetAppearance);
    dxNavBar1ItemGeneralPrivacy = addItem(dxNavBar1GroupGeneral, "dxNavBar1ItemGeneralPrivacy", QStringLiteral("Privacy"), cxTabSheetPrivacy, false);
    dxNavBar1ItemGeneralFolders = addItem(dxNavBar1GroupGeneral, "dxNavBar1ItemGeneralFolders", QStringLiteral("Folders"), cxTabSheetFolders);
    dxNavBar1ItemEmailServer = addItem(dxNavBar1GroupGeneral, "dxNavBar1ItemEmailServer", QStringLiteral("Email"), cxTabSheetEmail);
    dxNavBar1ItemGeneralSystem = addItem(dxNavBar1GroupGeneral, "dxNavBar1ItemGeneralSystem", QStringLiteral("System Information"), cxTabSheetSystem);

    dxNavBar1GroupWeigh = dxNavBar1->addGroup(QStringLiteral("dxNavBar1GroupWeigh"), QStringLiteral("Ticket Printing"));
    dxNavBar1ItemWeighIn = addItem(dxNavBar1GroupWeigh, "dxNavBar1ItemWeighIn", QStringLiteral("Print Tickets"), cxTabSheetTicket);
    // This link and the next share cxTabSheetTicket with Print Tickets. They are hidden, and
    // itemOfPage passes over hidden links, so the page still has one link to mark.
    dxNavBar1ItemWeighOut = addItem(dxNavBar1GroupWeigh, "dxNavBar1ItemWeighOut", QStringLiteral("Out"), cxTabSheetTicket, false);
    dxNavBar1ItemTare = addItem(dxNavBar1GroupWeigh, "dxNavBar1ItemTare", QStringLiteral("Tare"), cxTabSheetTicket, false);
    dxNavBar1ItemUnattended = addItem(dxNavBar1GroupWeigh, "dxNavBar1ItemUnattended", QStringLiteral("Unattended Kiosk"), cxTabSheetUnattended);

    dxNavBar1GroupDevices = dxNavBar1->addGroup(QStringLiteral("dxNavBar1GroupDevices"), QStringLiteral("Devices"));
    dxNavBar1ItemScale = addItem(dxNavBar1GroupDevices, "dxNavBar1ItemScale", QStringLiteral("Scale"), PageCount);
    // The link was added with PageCount because its click does more than choose the page, so
    // addItem could not test whether the page is built; that is made up for here.
    dxNavBar1ItemScale->setVisible(pageBuilt(cxTabSheetScale));
    Ui::ConnectShowingErrors(dxNavBar1ItemScale, &Ui::NavBarItem::clicked, this, &TFrameSettings::dxNavBar1ItemScaleClick);
    dxNavBar1ItemSignaturePad = addItem(dxNavBar1GroupDevices, "dxNavBar1ItemSignaturePad", QStringLiteral("Signature Pad"), cxTabSheetSignaturePad);
    dxNavBar1ItemRemoteProduct = addItem(dxNavBar1GroupDevices, "dxNavBar1ItemRemoteProduct", QStringLiteral("Remote Display"), cxTabSheetRemoteProduct, false);
    dxNavBar1ItemCamera = addItem(dxNavBar1GroupDevices, "dxNavBar1ItemCamera", QStringLiteral("Web Camera"), cxTabSheetCamera, false);
    dxNavBar1ItemRVMedia = addItem(dxNavBar1GroupDevices, "dxNavBar1ItemRVMedia", QStringLiteral("Camera"), cxTabSheetRVMedia);
    dxNavBar1ItemCardReader = addItem(dxNavBar1GroupDevices, "dxNavBar1ItemCardReader", QStringLiteral("Card Reader"), cxTabSheetCardReader);
    dxNavBar1ItemSeaIODevices = addItem(dxNavBar1GroupDevices, "dxNavBar1ItemSeaIODevices", QStringLiteral("SeaIO"), cxTabSheetSeaPORT, false);
    dxNavBar1ItemSeaMAXDevices = addItem(dxNavBar1GroupDevices, "dxNavBar1ItemSeaMAXDevices", QStringLiteral("SeaMAX eI/O"), cxTabSheetSeaMAX);

    dxNavBar1GroupDataSource = dxNavBar1->addGroup(QStringLiteral("dxNavBar1GroupDataSource"), QStringLiteral("Data Source"));
    dxNavBar1ItemDataSourceConnection = addItem(dxNavBar1GroupDataSource, "dxNavBar1ItemDataSourceConnection", QStringLiteral("Connection"), PageCount);
    Ui::ConnectShowingErrors(dxNavBar1ItemDataSourceConnection, &Ui::NavBarItem::clicked, this, &TFrameSettings::dxNavBar1ItemDataSourceConnectionClick);
    dxNavBar1ItemDataSourceInfo = addItem(dxNavBar1GroupDataSource, "dxNavBar1ItemDataSourceInfo", QStringLiteral("Info"), PageCount);
    // The link gets no handler here: the action's own handler opens the information view, and the
    // update timer enables the action only while the database is connected.
    dxNavBar1ItemDataSourceInfo->setAction(ActionDataSourceInfo);
    dxNavBar1ItemDataSourceConfirmations = addItem(dxNavBar1GroupDataSource, "dxNavBar1ItemDataSourceConfirmations", QStringLiteral("Confirmations"), PageCount, false);
    dxNavBar1ItemDataSourceTools = addItem(dxNavBar1GroupDataSource, "dxNavBar1ItemDataSourceTools", QStringLiteral("Tools"), PageCount);
    Ui::ConnectShowingErrors(dxNavBar1ItemDataSourceTools, &Ui::NavBarItem::clicked, this, &TFrameSettings::dxNavBar1ItemDataSourceToolsClick);
    dxNavBar1ItemUserAccounts = addItem(dxNavBar1GroupDataSource, "dxNavBar1ItemUserAccounts", QStringLiteral("User Accounts"), PageCount);
    dxNavBar1ItemUserAccounts->setAction(ActionDataSourceUserAccounts);
    // Shown where the accounts page is installed.
    dxNavBar1ItemUserAccounts->setVisible(pageBuilt(cxTabSheetAccounts));
    // The action is hidden along with the link, so the two agree wherever the action is used.
    ActionDataSourceUserAccounts->setVisible(pageBuilt(cxTabSheetAccounts));

    dxNavBar1GroupCloud = dxNavBar1->addGroup(QStringLiteral("dxNavBar1GroupCloud"), QStringLiteral("Cloud"));
    dxNavBar1ItemRemoteServer = addItem(dxNavBar1GroupCloud, "dxNavBar1ItemRemoteServer", QStringLiteral("Remote Server"), cxTabSheetRemoteServer);
    dxNavBar1ItemGoogleSheets = addItem(dxNavBar1GroupCloud, "dxNavBar1ItemGoogleSheets", QStringLiteral("Google Sheets"), cxTabSheetGoogleSheets, false);
    dxNavBar1ItemGoogleDrive = addItem(dxNavBar1GroupCloud, "dxNavBar1ItemGoogleDrive", QStringLiteral("Google Drive"), cxTabSheetGoogleDrive, false);
    dxNavBar1ItemQuickBooks = addItem(dxNavBar1GroupCloud, "dxNavBar1ItemQuickBooks", QStringLiteral("QuickBooks"), PageCount, false);
    dxNavBar1ItemQuickBooks->setEnabled(false);
    // Covers the links without a page too, so that ReopenAt can bring back a view such as Tools
    // and not merely the data source page. It stands after the last addItem, as a link added later
    // would not be recorded.
    for (Ui::NavBarItem *item : dxNavBar1->items())
        connect(item, &Ui::NavBarItem::clicked, this, [this, item] { FLastChosenItem = item; });
    // The group open at the start is the one of the page shown at the start (About), so that
    // the page shown is a link in sight.
    dxNavBar1->setActiveGroup(dxNavBar1GroupGeneral);
}

// Empty as long as no link was clicked; the opening of About by the program itself does not count
// as a choice.
QString TFrameSettings::LastChosenItem() const
{
    return FLastChosenItem ? FLastChosenItem->objectName() : QString();
}

// Repeats the click on a link of an earlier window. It has to run after AfterConstruction, which
// settles what this user may see. A name that is empty or unknown, or a link now hidden or
// disabled, leaves the window on the page it shows.
void TFrameSettings::ReopenAt(const QString &itemName)
{
    Ui::NavBarItem *item = itemName.isEmpty() ? nullptr : dxNavBar1->findItem(itemName);
    if (!item || !item->isVisible() || !item->isEnabled())
        return;
    for (Ui::NavBarGroup *group : dxNavBar1->groups()) {
        if (!group->links().contains(item))
            continue;
        // A link can be visible in itself while its group is hidden: Tools is, for a user who is
        // no administrator. Without this test the page would open all the same.
        if (!group->isVisible())
            return;
        dxNavBar1->setActiveGroup(group);
        // A click, rather than SelectPage, also runs the handlers that set up a view and records
        // the link as the last one chosen.
        item->click();
        return;
    }
}

void TFrameSettings::AfterConstruction()
{
    if (QWidget *main = Ui::MainForm()) {
        const QScreen *screen = main->screen();
        // The main window's font is taken over only at 96 logical dots per inch, after rounding:
        // 95.8 counts as 96, 120 does not. Otherwise the window keeps the font it has.
        if (screen && qRound(screen->logicalDotsPerInch()) == 96) {
            setFont(main->font());
            ApplyNavBarFont(main->font());
        }
    }
    SelectPage(cxTabSheetAbout);
    if (!FPageFrame) {
        FPageFrame = createPageFrame(cxTabSheetAbout);
        if (FPageFrame)
            showPageFrame(FActivePage, FPageFrame);
    }
    const std::function<bool()> &check = AdministratorCheck();
    // An installed check decides alone; its "no" is not followed by the default one.
    const bool administrator = check ? check() : defaultAdministratorCheck();
    // Set anew rather than only hidden, so the test for the built page has to be repeated: an
    // administrator would otherwise see a link to an empty page.
    dxNavBar1ItemEmailServer->setVisible(administrator && pageBuilt(cxTabSheetEmail));
    dxNavBar1GroupDataSource->setVisible(administrator);
    dxNavBar1GroupCloud->setVisible(administrator);
    // Disabled for administrators too, which also makes ReopenAt pass over it.
    dxNavBar1ItemRemoteServer->setEnabled(false);
}

int TFrameSettings::ActivePage() const
{
    return FActivePage;
}

void TFrameSettings::SelectPage(TPage page)
{
    // A page whose frame could not be made (its settings file held by another program) is made
    // anew when its link is clicked again: that is the "try again" its refusal asks for.
    if (page == FActivePage && FPageFrame)
        return;
    // Takes the page as given; errors of making its frame pass through to the caller, here the
    // link's handler that shows them.
    cxPageControl1PageChanging(page);
}

// Looks at the page's direct children only, so that a scroll area inside the shown frame cannot be
// taken for the page's own.
QScrollArea *TFrameSettings::pageScroll(int page) const
{
    return cxPageControl1->widget(page)->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly);
}

// The frame scrolls in its page where the page is lower or narrower than the frame; the frame's
// own buttons stand below the scroll, in view however far the frame is scrolled.
void TFrameSettings::showPageFrame(int page, QWidget *frame)
{
    // The scroll area becomes the frame's owner. The buttons are lifted out afterwards, and
    // FPageButtons keeps hold of them because FreePageFrame deletes them apart from the frame.
    pageScroll(page)->setWidget(frame);
    FPageButtons = Ui::PageButtonRow::LiftBelow(frame, cxPageControl1->widget(page));
}

// Both pages show the same class of frame and differ only in the database module behind it.
bool TFrameSettings::isDataSourcePage(int page) const
{
    return page == cxTabSheetDataSource || page == cxTabSheetRemoteServer;
}

// Makes the frame but neither stores nor shows it; null means that the page stays empty.
QWidget *TFrameSettings::createPageFrame(int page)
{
    if (page == cxTabSheetDataSource)
        return Ui::Create<TFrameSettingsDataSource>(nullptr, DMDatabase);
    if (page == cxTabSheetRemoteServer) {
        // The remote module has to exist before its frame, which works on it, and FreePageFrame
        // deletes the two in reverse. If making the frame fails, the module stays in the member
        // and goes with the next FreePageFrame.
        DMDatabaseRemote = Ui::Create<TDMDatabase>(nullptr, QStringLiteral("DataSourceRemote"));
        return Ui::Create<TFrameSettingsDataSource>(nullptr, DMDatabaseRemote);
    }
    const TPageFrameMaker maker = pageFrameMaker(page);
    return maker ? maker() : nullptr;
}

// Replaces the frame shown. A page number out of range only frees the old frame: FActivePage and
// the visible page of the stack stay as they were.
void TFrameSettings::cxPageControl1PageChanging(int newPage)
{
    // The old frame goes first because leaving a page saves its settings; the new frame can then
    // read what was just changed.
    FreePageFrame();
    if (newPage < 0 || newPage >= PageCount)
        return;
    // Set before the frame is made, so that after an error the window stands on the new page
    // without a frame. SelectPage then lets the same link try again, and FreePageFrame clears away
    // what was left half made.
    FActivePage = newPage;
    cxPageControl1->setCurrentIndex(newPage);
    dxNavBar1->setCurrentItem(itemOfPage(newPage));
    // An error of making the frame goes to the caller; no frame is kept then.
    QWidget *frame = createPageFrame(newPage);
    // The page is already current and its link marked, so a page without a frame shows empty, with
    // the window's commands still hidden by FreePageFrame.
    if (!frame)
        return;
    FPageFrame = frame;
    showPageFrame(newPage, frame);
    // FreePageFrame has just hidden these commands, so each case only turns on what its page uses
    // and the other pages need no case.
    switch (newPage) {
    case cxTabSheetScale:
    case cxTabSheetDataSource:
    case cxTabSheetRemoteServer:
    case cxTabSheetSystem:
    case cxTabSheetEmail:
    case cxTabSheetFolders:
        ActionPrint->setEnabled(true);
        ActionPrint->setVisible(true);
        break;
    case cxTabSheetRVMedia:
        for (QAction *action : {ActionFileNew, ActionFileSave, ActionFileDelete, ActionFileCancel}) {
            action->setVisible(true);
            // The window's command is enabled as the page's own is, which it runs.
            if (QAction *own = frame->findChild<QAction *>(action->objectName())) {
                action->setEnabled(own->isEnabled());
                // The connection ends by itself when the frame and its action are deleted, so the
                // next page has nothing to disconnect.
                connect(own, &QAction::changed, action, [action, own] { action->setEnabled(own->isEnabled()); });
            }
        }
        break;
    default:
        break;
    }
    // The remote page's frame is registered with DMDatabase as well, not with its own module;
    // FreePageFrame takes it off the same one.
    if (isDataSourcePage(newPage) && DMDatabase)
        DMDatabase->AddConnectionWindow(frame);
}

Ui::NavBarItem *TFrameSettings::itemOfPage(int page) const
{
    // The pages whose links run a handler of their own (a view of the page, a page set up for
    // that link) are not in the table of links.
    if (page == cxTabSheetScale)
        return dxNavBar1ItemScale;
    if (page == cxTabSheetDataSource)
        return dxNavBar1ItemDataSourceConnection;
    if (page == cxTabSheetAccounts)
        return dxNavBar1ItemUserAccounts;
    // Several links can lead to one page, so the visible one is wanted. The ticket page has three
    // entries, of which Out and Tare are hidden and Print Tickets is found.
    for (auto link = FItemPages.cbegin(); link != FItemPages.cend(); ++link)
        if (link.value() == page && link.key()->isVisible())
            return link.key();
    // No link to mark, as for cxTabSheetWeighIn, which has none in the bar.
    return nullptr;
}

// Takes down the page shown and may be called again without harm, as each pointer is tested or
// empty afterwards. FActivePage keeps its value; with FPageFrame null, SelectPage still makes the
// same page anew.
void TFrameSettings::FreePageFrame()
{
    ActionPrint->setEnabled(false);
    ActionPrint->setVisible(false);
    for (QAction *action : {ActionFileNew, ActionFileSave, ActionFileDelete, ActionFileCancel})
        action->setVisible(false);
    if (FActivePage < 0)
        return;
    // The buttons go first: they work on the frame's actions.
    delete FPageButtons.data();
    if (FPageFrame) {
        // Taken off the module's list while the frame still exists, so that the module is not left
        // with a pointer to a deleted window.
        if (isDataSourcePage(FActivePage) && DMDatabase)
            DMDatabase->RemoveConnectionWindow(FPageFrame);
        delete FPageFrame.data();
    }
    // Goes after the frame, which was made on this module and may use it until its end.
    if (DMDatabaseRemote) {
        delete DMDatabaseRemote;
        DMDatabaseRemote = nullptr;
    }
    FPageFrame = nullptr;
}

void TFrameSettings::ApplyNavBarFont(const QFont &font)
{
    dxNavBar1->setItemFont(font);
}

// Gives the bar this window's font again at each change of size.
void TFrameSettings::FrameResize()
{
    ApplyNavBarFont(font());
}

void TFrameSettings::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The pages are laid out to hold in PageRoom; where the window leaves less beside the side
    // bar (a small screen with the program's navigation bar open), the margins round the window
    // narrow and the side bar narrows towards its longest name, instead of the pages scrolling
    // sideways.
    const int shortBy = PageRoom + DesignedNavBarWidth + 2 * DesignedMargin + cxSplitter1->handleWidth() - width();
    // At exactly PageRoom + DesignedNavBarWidth + twice DesignedMargin + the 6 of the handle,
    // shortBy is 0 and the designed margins stay. One pixel less switches straight to
    // NarrowMargin; there are no steps between.
    const int margin = shortBy > 0 ? NarrowMargin : DesignedMargin;
    layout()->setContentsMargins(margin, margin, margin, margin);
    // What remains for the bar once the pages have their PageRoom. In a window too narrow even for
    // that the difference falls to zero or below, and the bound is held at 1.
    dxNavBar1->setExpandedWidthBound(std::max(1, width() - 2 * margin - cxSplitter1->handleWidth() - PageRoom));
    // The splitter gives the pages what the bar's new width leaves.
    if (const QList<int> sizes = cxSplitter1->sizes(); sizes.size() == 2 && sizes.first() != dxNavBar1->minimumWidth()) {
        const int bar = dxNavBar1->minimumWidth();
        // The sum is kept: sizes of 200 and 800 with a bar now 150 wide become 150 and 850. The
        // floor of 0 covers a bar wider than both together.
        cxSplitter1->setSizes({bar, std::max(0, sizes.first() + sizes.last() - bar)});
    }
    FrameResize();
}

// Opens the scale page and then adapts it. SelectPage does nothing when the page is already shown,
// so the settings below are applied to the same frame again.
void TFrameSettings::dxNavBar1ItemScaleClick()
{
    SelectPage(cxTabSheetScale);
    // Opened from here the page keeps the display type and the display's position as they are.
    auto *page = qobject_cast<TFrameSettingsScale *>(FPageFrame);
    // Also covers a page that has no frame, since the cast of a null pointer gives null.
    if (!page)
        return;
    if (page->dxLayoutItemGaugeScaleType)
        page->dxLayoutItemGaugeScaleType->setEnabled(false);
    if (page->dxLayoutGroupScaleLayout && page->cxPageControlDisplay)
        page->SetDisplayTabVisible(page->dxLayoutGroupScaleLayout, false);
}

// Shows one of three views of the data source frame. The view is "connection" or "information";
// any other text means the tools.
void TFrameSettings::showDataSourceView(const char *view)
{
    // Connection, Info and Tools are settings pages of their own to the user, though one frame
    // shows them: what was changed on the one left is saved now, as choosing any other page
    // saves it, and not only once the frame goes.
    if (auto *shown = qobject_cast<TFrameSettingsDataSource *>(FPageFrame); shown && FActivePage == cxTabSheetDataSource)
        shown->StoreSettings();
    // Returns at once when the page is shown already, so going from one view to another keeps the
    // frame and only changes which groups are visible.
    SelectPage(cxTabSheetDataSource);
    auto *page = qobject_cast<TFrameSettingsDataSource *>(FPageFrame);
    if (!page)
        return;
    // SelectPage has marked the Connection link, as itemOfPage knows just that one for the page,
    // so the right link has to be marked after it.
    const QLatin1String wanted(view);
    // The link of the view shown, not only of its page.
    dxNavBar1->setCurrentItem(wanted == QLatin1String("connection")    ? dxNavBar1ItemDataSourceConnection
                              : wanted == QLatin1String("information") ? dxNavBar1ItemDataSourceInfo
                                                                       : dxNavBar1ItemDataSourceTools);
    // The frame is reused between views, so each branch also hides the groups the other two may
    // have left visible. The connection group is not made visible here; that is left to its
    // action.
    if (wanted == QLatin1String("connection")) {
        page->ActionViewDataSourceConnection->trigger();
        page->dxLayoutGroupConnectionInfo->setVisible(false);
        page->dxLayoutGroupTools->setVisible(false);
    } else if (wanted == QLatin1String("information")) {
        page->dxLayoutGroupConnection->setVisible(false);
        page->ActionViewDataSourceInfo->trigger();
        page->dxLayoutGroupTools->setVisible(false);
        page->dxLayoutGroupConnectionInfo->setVisible(true);
    } else {
        page->dxLayoutGroupConnection->setVisible(false);
        page->dxLayoutGroupTools->setVisible(true);
        page->dxLayoutGroupConnectionInfo->setVisible(false);
        page->ActionViewDataSourceTools->trigger();
    }
}

void TFrameSettings::dxNavBar1ItemDataSourceConnectionClick()
{
    showDataSourceView("connection");
}

void TFrameSettings::dxNavBar1ItemDataSourceInfoClick()
{
    showDataSourceView("information");
}

void TFrameSettings::dxNavBar1ItemDataSourceToolsClick()
{
    showDataSourceView("tools");
}

// The accounts page comes from an installed maker, so its class is not known here and its action
// is looked up by name. A page without a frame or without that action is simply shown.
void TFrameSettings::dxNavBar1ItemUserAccountsClick()
{
    SelectPage(cxTabSheetAccounts);
    if (QAction *undo = FPageFrame ? FPageFrame->findChild<QAction *>(QStringLiteral("ActionAccountUndo")) : nullptr)
        undo->trigger();
}

void TFrameSettings::ActionDataSourceUserAccountsExecute()
{
    dxNavBar1ItemUserAccountsClick();
}

// Accounts can be opened on ASA only by a user who is DBA; on SQLite, MSSQL, MySQL and PostgreSQL
// the user does not matter. Any other engine disables the command. Without a database module the
// action keeps its last state.
void TFrameSettings::ActionDataSourceUserAccountsUpdate()
{
    if (!DMDatabase)
        return;
    using Data::Engine;
    const Engine engine = DMDatabase->GetConnection()->rdbmsKind();
    const bool enabled = (engine == Engine::ASA && DMDatabase->CurrentUserIsDBA) || engine == Engine::SQLite ||
                         engine == Engine::MSSQL || engine == Engine::MySQL || engine == Engine::PostgreSQL;
    ActionDataSourceUserAccounts->setEnabled(enabled);
}

void TFrameSettings::ActionDataSourceInfoExecute()
{
    dxNavBar1ItemDataSourceInfoClick();
}

void TFrameSettings::ActionDataSourceInfoUpdate()
{
    // Follows the connection both ways: when it is lost, the next tick disables the command again.
    if (DMDatabase)
        ActionDataSourceInfo->setEnabled(DMDatabase->IsConnected());
}

// Chooses the print routine by the class of the frame, not by the page number, so the two data
// source pages share one branch. A frame of another class prints nothing.
void TFrameSettings::ActionPrintExecute()
{
    if (!FPageFrame)
        return;
    if (auto *system = qobject_cast<TFrameSettingsSystem *>(FPageFrame))
        system->PrintPreview();
    else if (auto *dataSource = qobject_cast<TFrameSettingsDataSource *>(FPageFrame))
        dataSource->PrintPreview();
    else if (auto *scale = qobject_cast<TFrameSettingsScale *>(FPageFrame))
        scale->Print();
}

// Runs the frame's own action of the same name as the window's. The search starts at the frame, so
// it cannot find the window's action and call itself, and a disabled action of the frame does
// nothing when triggered.
void TFrameSettings::forwardFileAction(const char *name)
{
    if (FActivePage != cxTabSheetRVMedia || !FPageFrame)
        return;
    if (QAction *action = FPageFrame->findChild<QAction *>(QLatin1String(name)))
        action->trigger();
}

void TFrameSettings::ActionFileNewExecute()
{
    forwardFileAction("ActionFileNew");
}

void TFrameSettings::ActionFileSaveExecute()
{
    forwardFileAction("ActionFileSave");
}

void TFrameSettings::ActionFileDeleteExecute()
{
    forwardFileAction("ActionFileDelete");
}

void TFrameSettings::ActionFileCancelExecute()
{
    forwardFileAction("ActionFileCancel");
}

// Describes the window to the register of tile screens: how it is made, and what is kept of it
// before it is freed.
void RegisterSettingsScreen()
{
    TTileScreen screen;
    // The window opens again on the page last chosen in it while the program runs (the main
    // window keeps the choice), on About the first time.
    static const char *const lastChosen = "SettingsLastChosenItem";
    // At the first opening the main window has no such property; its text is then empty and
    // ReopenAt leaves About in place.
    screen.create = [](TTileScreenContext &context) -> QWidget * {
        auto *window = Ui::Create<TFrameSettings>(context.mainWindow);
        if (context.mainWindow)
            window->ReopenAt(context.mainWindow->property(lastChosen).toString());
        return window;
    };
    // Runs while the window still exists, so its last link can be asked for. When no link was
    // clicked, the choice of an earlier window is kept instead of being overwritten with an empty
    // name.
    screen.beforeFree = [](QWidget *screen, TTileScreenContext &context) {
        auto *window = qobject_cast<TFrameSettings *>(screen);
        if (window && context.mainWindow && !window->LastChosenItem().isEmpty())
            context.mainWindow->setProperty(lastChosen, window->LastChosenItem());
    };
    // The ticket settings choose the default ticket table from the register.
    screen.listsTheTicketTables = true;
    // The description is moved into the register, so everything in it has to be set before this
    // call.
    TileScreens::Register(QStringLiteral("TFrameSettings"), std::move(screen));
}
