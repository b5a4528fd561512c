/*
 * Builds the actions, dialogs and editor items that screens share and connects them to slots of
 * the same object, so a click runs from a QAction or an editor button to a slot that works on
 * Ui::MainForm() or on the editor passed in. The constructor's order matters, because later steps
 * use objects that earlier ones create. Full Screen has a check mark and a saved placement that
 * must change together, and the sizing commands leave full screen before they resize. The marks of
 * Full Screen and Stay On Top are restored on construction and stored on destruction. The free
 * functions query the machine afresh on each call.
 */
#include "Helper/Services/DMSystem.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QLocale>
#include <QNetworkInterface>
#include <QPointingDevice>
#include <QRegularExpression>
#include <QScreen>
#include <QTcpSocket>
#include <QTextStream>
#include <QUrl>

#include "Helper/Ui/FormHelpers.h"
#include "Helper/Ui/MenuImages.h"
#include "Platform/Sys/Desktop/MemoryStatus.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Dialogs/WorkBeside.h"
#include "Platform/Ui/Dialogs/FontDialog.h"
#include "Platform/Ui/Dialogs/OperatingSystemAbout.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Settings/Folders/DMFolderUtils.h"

// The part after the semicolon is the form for negative amounts: -1234.5 reads (-1,234.50) here
// and (-1,234.5000) with the unit price format. These pointers are const at namespace scope and
// would be private to this unit without the extern declarations in the header included above.
const char *const AmountDisplayFormat = "#,##0.00;(-#,##0.00)";
const char *const UnitPriceDisplayFormat = "#,##0.0000;(-#,##0.0000)";
const char *const TextTrue = "True";
const char *const TextFalse = "False";
const char *const TextYes = "Yes";
const char *const TextNo = "No";

namespace {

// Hands out a reference to the pointer itself, so that GetDMSystem, its destroyed handler and
// FreeDMSystem all read and write the same variable.
TDMSystem *&sharedInstance()
{
    static TDMSystem *instance = nullptr;
    return instance;
}

// Divides as double before rounding to the nearest whole number: 1572864 bytes are 1.5 and give "2
// MB", while anything under half a megabyte gives "0 MB".
QString megabytesText(quint64 bytes)
{
    return QStringLiteral("%1 MB").arg(qRound64(double(bytes) / 1024.0 / 1024.0));
}

} // namespace

TDMSystem *GetDMSystem()
{
    if (!sharedInstance()) {
        // The application object owns the instance and deletes it at its own end. The destroyed
        // handler then clears the pointer, so that a later call makes a new instance instead of
        // returning a deleted one. If the constructor throws, the pointer stays null and the next
        // call tries again.
        sharedInstance() = new TDMSystem(qApp);
        QObject::connect(sharedInstance(), &QObject::destroyed, [] { sharedInstance() = nullptr; });
    }
    return sharedInstance();
}

void FreeDMSystem()
{
    // Deleting a null pointer does nothing, so this may be called when no instance was ever made,
    // or twice. The delete runs the destructor, which stores the settings.
    delete sharedInstance();
    sharedInstance() = nullptr;
}

// Actions come first, since the properties store and the dialog caption need them, and editor
// items come before the lists that fill them. An exception from loadProvinceList leaves the
// constructor; the destructor's body does not run then, so nothing is stored, and QObject's own
// destructor deletes the children made so far.
TDMSystem::TDMSystem(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMSystem"));
    IdTCPClient1 = new QTcpSocket(this);
    OpenDialog1 = new Ui::FileDialog(Ui::FileDialog::Mode::Open, QStringLiteral("OpenDialog1"), this);
    QFont tahoma(QStringLiteral("Tahoma"));
    // A size in pixels, unlike one in points, does not change with the screen's resolution
    // setting.
    tahoma.setPixelSize(11);
    FontDialog1 = new Ui::FontDialog(QStringLiteral("FontDialog1"), tahoma, this);
    cxShellBrowserDialog1 = new Ui::FileDialog(Ui::FileDialog::Mode::Folder, QStringLiteral("cxShellBrowserDialog1"), this);
    // The tooltip colours are read once, here; a palette set later does not reach this style by
    // itself.
    cxStyleVGridInfo = {QApplication::palette().color(QPalette::ToolTipBase),
                        QApplication::palette().color(QPalette::ToolTipText)};
    createActions();
    createEditorItems();

    TDMFolderUtils folderUtils;
    cxPropertiesStore1 = new Ui::PropertiesStore(this);
    cxPropertiesStore1->setObjectName(QStringLiteral("cxPropertiesStore1"));
    // Setting a QAction's "checked" property emits toggled but not triggered, and the view slots
    // are connected to triggered. A restored mark therefore does not by itself put the window into
    // full screen or on top.
    cxPropertiesStore1->addProperty(ActionViewFullScreen, QStringLiteral("Checked"), "checked");
    cxPropertiesStore1->addProperty(ActionViewStayOnTop, QStringLiteral("Checked"), "checked");
    // The file must be named before RestoreFrom reads it; the destructor stores through the same
    // name.
    cxPropertiesStore1->setStorageName(QDir(folderUtils.GetSettingsFolder()).filePath(QStringLiteral("system.ini")));
    cxPropertiesStore1->RestoreFrom();

    // GetMeasurementSystemName finds its row by these IDs, 0 and 1, so they must agree with the
    // numbers it computes.
    FDMemTableMeasurementSystem = {{0, QStringLiteral("Metric")}, {1, QStringLiteral("Imperial (US)")}};
    FDMemTableEmailVia = {{0, QStringLiteral("To")}, {1, QStringLiteral("Cc")}, {2, QStringLiteral("Bcc")}};
    // The rows are copied into the combo box item, so a later change to FDMemTableEmailVia would
    // have to be repeated there. as_const keeps the loop from detaching the implicitly shared
    // list.
    for (const LookupRow &row : std::as_const(FDMemTableEmailVia))
        cxEditRepositorySystemLookupComboBoxEmailVia->lookupItems.append({row.ID, row.Description});
    loadProvinceList();
    // Taken after createActions has set the text; the editor buttons use it as the title of the
    // dialogs they open.
    FDialogCaption = ActionBrowseForFolder->text();
}

TDMSystem::~TDMSystem()
{
    // Must happen in this body: the store and the actions whose marks it saves are children, which
    // QObject's destructor deletes right afterwards.
    cxPropertiesStore1->StoreToQuietly();
}

void TDMSystem::createActions()
{
    // MenuImages may be null at this point; the action lists then get a null image list.
    Ui::ImageList *menu = MenuImages ? MenuImages->MainMenu : nullptr;
    ActionListCpl = new Ui::ActionList(QStringLiteral("ActionListCpl"), this);
    ActionListCpl->setImages(menu);
    ToolsShellAbout = ActionListCpl->add(QStringLiteral("ToolsShellAbout"), QStringLiteral("ToolsShellAbout"));
    ToolsCplDateTime = ActionListCpl->add(QStringLiteral("ToolsCplDateTime"), QStringLiteral("Date and Time"), {}, 64);
    ToolsCplDeviceManager = ActionListCpl->add(QStringLiteral("ToolsCplDeviceManager"), QStringLiteral("Device Manager"), {}, 59);
    ToolsCplODBCAdmin = ActionListCpl->add(QStringLiteral("ToolsCplODBCAdmin"), QStringLiteral("ODBC &Data Sources"), {}, 51);
    ToolsCplPrinters = ActionListCpl->add(QStringLiteral("ToolsCplPrinters"), QStringLiteral("Devices and Printers"), {}, 2);
    ToolsCplRegionalSettings = ActionListCpl->add(QStringLiteral("ToolsCplRegionalSettings"), QStringLiteral("Regional Settings"), {}, 191);
    ToolsCplDesktop = ActionListCpl->add(QStringLiteral("ToolsCplDesktop"), QStringLiteral("Desktop"));
    ToolsCplScreenSaver = ActionListCpl->add(QStringLiteral("ToolsCplScreenSaver"), QStringLiteral("Screen Saver"));
    ToolsCplAppearance = ActionListCpl->add(QStringLiteral("ToolsCplAppearance"), QStringLiteral("Appearance"));
    ToolsCplSettings = ActionListCpl->add(QStringLiteral("ToolsCplSettings"), QStringLiteral("Settings"));
    ToolsCplBackground = ActionListCpl->add(QStringLiteral("ToolsCplBackground"), QStringLiteral("Background"));
    ToolsCplThemes = ActionListCpl->add(QStringLiteral("ToolsCplThemes"), QStringLiteral("Themes"));
    // The loop also covers ToolsShellAbout, so that action can be switched on only after it.
    // Moving the loop further down would hide it again.
    for (QAction *action : ActionListCpl->actions()) {
        action->setVisible(false);
        action->setEnabled(false);
    }
    // The control panel's applets are Windows' own; the system's About has its counterpart here:
    // the About page's icon and the System page's name and version open it.
    ToolsShellAbout->setText(QStringLiteral("About the Operating System"));
    ToolsShellAbout->setVisible(true);
    ToolsShellAbout->setEnabled(true);
    connect(ToolsShellAbout, &QAction::triggered, this, [] { Ui::ShowOperatingSystemAbout(); });

    ActionListView = new Ui::ActionList(QStringLiteral("ActionListView"), this);
    ActionListView->setImages(menu);
    ActionView512x384 = ActionListView->add(QStringLiteral("ActionView512x384"), QStringLiteral("512x384"));
    ActionView1024x768 = ActionListView->add(QStringLiteral("ActionView1024x768"), QStringLiteral("1024x768"));
    ActionView1280x1024 = ActionListView->add(QStringLiteral("ActionView1280x1024"), QStringLiteral("1280x1024"));
    ActionView1366x768 = ActionListView->add(QStringLiteral("ActionView1366x768"), QStringLiteral("1366x768"));
    ActionView1920x1080 = ActionListView->add(QStringLiteral("ActionView1920x1080"), QStringLiteral("1920x1080"));
    ActionViewFullScreen = ActionListView->add(QStringLiteral("ActionViewFullScreen"), QStringLiteral("Full Screen"),
                                               QStringLiteral("Full Screen"), -1, QKeySequence(Qt::Key_F11));
    ActionViewFullScreen->setCheckable(true);
    ActionViewSizeToWorkArea = ActionListView->add(QStringLiteral("ActionViewSizeToWorkArea"),
                                                   QStringLiteral("Size to Work Area"), QStringLiteral("Size to Work Area"));
    ActionViewStayOnTop = ActionListView->add(QStringLiteral("ActionViewStayOnTop"), QStringLiteral("Stay On Top"),
                                              QStringLiteral("Stay On Top"));
    ActionViewStayOnTop->setCheckable(true);
    ActionViewResizeHeightToAspectRatio = ActionListView->add(QStringLiteral("ActionViewResizeHeightToAspectRatio"), {},
                                                              {}, -1, QKeySequence(QStringLiteral("Ctrl+Alt+H")));
    ActionViewResizeWidthToAspectRatio = ActionListView->add(QStringLiteral("ActionViewResizeWidthToAspectRatio"), {},
                                                             {}, -1, QKeySequence(QStringLiteral("Ctrl+Alt+W")));
    // The presets differ only in their numbers; applySizePreset does the leaving of full screen
    // and the fitting to the screen for each of them.
    connect(ActionView512x384, &QAction::triggered, this, [this] { applySizePreset(512, 384); });
    connect(ActionView1024x768, &QAction::triggered, this, [this] { applySizePreset(1024, 768); });
    connect(ActionView1280x1024, &QAction::triggered, this, [this] { applySizePreset(1280, 1024); });
    connect(ActionView1366x768, &QAction::triggered, this, [this] { applySizePreset(1366, 768); });
    connect(ActionView1920x1080, &QAction::triggered, this, [this] { applySizePreset(1920, 1080); });
    // A checkable QAction flips its mark before it emits triggered, so the slots for Full Screen
    // and Stay On Top read isChecked() as the state the user now wants, not the one being left.
    connect(ActionViewFullScreen, &QAction::triggered, this, &TDMSystem::ActionViewFullScreenExecute);
    connect(ActionViewSizeToWorkArea, &QAction::triggered, this, &TDMSystem::ActionViewSizeToWorkAreaExecute);
    connect(ActionViewStayOnTop, &QAction::triggered, this, &TDMSystem::ActionViewStayOnTopExecute);
    // The main form is looked up when the action fires, not when it is connected, because this
    // module can exist before the form does. Without a form the command does nothing.
    connect(ActionViewResizeHeightToAspectRatio, &QAction::triggered, this, [] {
        if (QWidget *form = Ui::MainForm())
            ResizeHeightToAspectRatio(form);
    });
    connect(ActionViewResizeWidthToAspectRatio, &QAction::triggered, this, [] {
        if (QWidget *form = Ui::MainForm())
            ResizeWidthToAspectRatio(form);
    });

    ActionListBrowseFolder = new Ui::ActionList(QStringLiteral("ActionListBrowseFolder"), this);
    ActionListBrowseFolder->setImages(menu);
    ActionBrowseFolderAppData = ActionListBrowseFolder->add(QStringLiteral("ActionBrowseFolderAppData"), QStringLiteral("AppData"));
    ActionBrowseFolderAppDocuments =
        ActionListBrowseFolder->add(QStringLiteral("ActionBrowseFolderAppDocuments"), QStringLiteral("AppDocuments"));
    ActionBrowseFolderPersonal = ActionListBrowseFolder->add(QStringLiteral("ActionBrowseFolderPersonal"), QStringLiteral("Personal"));
    ActionBrowseForFolder = ActionListBrowseFolder->add(QStringLiteral("ActionBrowseForFolder"), QStringLiteral("Select Folder"),
                                                        QStringLiteral("Select Folder"), 291);
    ActionFileOpen = ActionListBrowseFolder->add(QStringLiteral("ActionFileOpen"), QStringLiteral("&Open..."),
                                                 QStringLiteral("Open|Opens an existing file"), 33, QKeySequence::Open);
    // The folder is asked for at the click, so a folder that changes during the run is followed.
    connect(ActionBrowseFolderAppData, &QAction::triggered, this, [this] { OpenFolderInExplorer(GetCommonAppDataFolder()); });
    connect(ActionBrowseFolderAppDocuments, &QAction::triggered, this, [this] { OpenFolderInExplorer(GetDataFolder()); });
    connect(ActionBrowseFolderPersonal, &QAction::triggered, this, [this] { OpenFolderInExplorer(GetDocumentsFolder()); });
    connect(ActionBrowseForFolder, &QAction::triggered, this, [this] {
        // The title is set before every use because the folder editor's button shares this dialog
        // and sets a title of its own.
        cxShellBrowserDialog1->setTitle(ActionBrowseForFolder->text());
        cxShellBrowserDialog1->execute(Ui::MainForm());
    });
    connect(ActionFileOpen, &QAction::triggered, this, [this] { OpenDialog1->execute(Ui::MainForm()); });
}

void TDMSystem::createEditorItems()
{
    using Kind = Ui::EditRepositoryItem::Kind;
    Ui::ImageList *menu = MenuImages ? MenuImages->MainMenu : nullptr;
    cxEditRepositorySystem = new Ui::EditRepository(this);
    cxEditRepositorySystem->setObjectName(QStringLiteral("cxEditRepositorySystem"));

    cxEditRepositorySystemFolderName = cxEditRepositorySystem->createItem(Kind::ButtonEdit, QStringLiteral("cxEditRepositorySystemFolderName"));
    cxEditRepositorySystemFolderName->images = menu;
    // The positions are the button indexes that the click handler switches on: 0 selects, 1 views,
    // 2 clears. Reordering the buttons means changing the cases there as well.
    cxEditRepositorySystemFolderName->buttons = {{QStringLiteral("Select Folder"), QStringLiteral("Select Folder"), 291, true},
                                                 {QStringLiteral("View"), QStringLiteral("View"), 292, false},
                                                 {QStringLiteral("Clear"), QStringLiteral("Clear"), 57, false}};
    connect(cxEditRepositorySystemFolderName, &Ui::EditRepositoryItem::buttonClick, this,
            &TDMSystem::cxEditRepositorySystemFolderNamePropertiesButtonClick);

    cxEditRepositorySystemFileName = cxEditRepositorySystem->createItem(Kind::ButtonEdit, QStringLiteral("cxEditRepositorySystemFileName"));
    cxEditRepositorySystemFileName->images = menu;
    // Clear has index 1 here, not 2 as in the folder editor, so the two click handlers cannot be
    // exchanged.
    cxEditRepositorySystemFileName->buttons = {{QStringLiteral("Open"), QStringLiteral("Open"), 279, true},
                                               {QStringLiteral("Clear"), QStringLiteral("Clear"), 57, false}};
    connect(cxEditRepositorySystemFileName, &Ui::EditRepositoryItem::buttonClick, this,
            &TDMSystem::cxEditRepositorySystemFileNamePropertiesButtonClick);

    // Left without entries here; loadProvinceList fills it at the end of the construction.
    cxEditRepositorySystemComboBoxProvince = cxEditRepositorySystem->createItem(Kind::ComboBox, QStringLiteral("cxEditRepositorySystemComboBoxProvince"));
    cxEditRepositorySystemComboBoxProvince->dropDownRows = 16;

    cxEditRepositorySystemLookupComboBoxEmailVia =
        cxEditRepositorySystem->createItem(Kind::LookupComboBox, QStringLiteral("cxEditRepositorySystemLookupComboBoxEmailVia"));
    cxEditRepositorySystemLookupComboBoxEmailVia->fixedList = true;
    cxEditRepositorySystemLookupComboBoxEmailVia->immediatePost = true;

    cxEditRepositorySystemCheckBoxEmailTicket = cxEditRepositorySystem->createItem(Kind::CheckBox, QStringLiteral("cxEditRepositorySystemCheckBoxEmailTicket"));
    // The two states are the texts "1" and "0", not booleans, so code that compares the value has
    // to compare text.
    cxEditRepositorySystemCheckBoxEmailTicket->valueChecked = QStringLiteral("1");
    cxEditRepositorySystemCheckBoxEmailTicket->valueUnchecked = QStringLiteral("0");
    cxEditRepositorySystemCheckBoxEmailTicket->immediatePost = true;

    cxEditRepositorySystemButtonEditSendEmail =
        cxEditRepositorySystem->createItem(Kind::ButtonEdit, QStringLiteral("cxEditRepositorySystemButtonEditSendEmail"));
    cxEditRepositorySystemButtonEditSendEmail->images = menu;
    // The button says what it does: it hands the address to the desktop's mail program.
    cxEditRepositorySystemButtonEditSendEmail->buttons = {{QStringLiteral("Email"), QStringLiteral("Write to this address in the mail program"), 61, true}};
    connect(cxEditRepositorySystemButtonEditSendEmail, &Ui::EditRepositoryItem::buttonClick, this,
            &TDMSystem::cxEditRepositorySystemButtonEditSendEmailPropertiesButtonClick);
}

// Language and territory must both match: English in the United States gives states.txt, and
// English or French in Canada gives provinces.txt. Spanish in the United States or English in the
// United Kingdom falls through to country_subdivisions.txt.
QString TDMSystem::StateListFileName(const QLocale &locale)
{
    if (locale.language() == QLocale::English && locale.territory() == QLocale::UnitedStates)
        return QStringLiteral("states.txt");
    if (locale.territory() == QLocale::Canada && (locale.language() == QLocale::English || locale.language() == QLocale::French))
        return QStringLiteral("provinces.txt");
    return QStringLiteral("country_subdivisions.txt");
}

void TDMSystem::loadProvinceList()
{
    // Uses the desktop's locale rather than the program's default QLocale, so a
    // QLocale::setDefault call does not change which list is loaded.
    const QString fileName = QDir(TDMFolderUtils().GetDataFolder()).filePath(StateListFileName(QLocale::system()));
    QFile file(fileName);
    // The list is required: a file that cannot be opened ends the construction of the whole module
    // with a VdError naming the path and the reason.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw VdError(QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
    QStringList lines;
    QTextStream stream(&file);
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        // Trimming serves only the test for blank lines; a line that is kept goes into the list
        // with its spaces unchanged.
        if (!line.trimmed().isEmpty())
            lines.append(line);
    }
    cxEditRepositorySystemComboBoxProvince->items = lines;
}

// Like the three getters below, this asks a new TDMFolderUtils on each call; the module holds no
// copy of a path that could go stale.
QString TDMSystem::GetDataFolder() const
{
    return TDMFolderUtils().GetDataFolder();
}

QString TDMSystem::GetUserDataFolder() const
{
    return TDMFolderUtils().GetUserDataFolder();
}

QString TDMSystem::GetCommonAppDataFolder() const
{
    return TDMFolderUtils().GetAppDataFolder();
}

QString TDMSystem::GetDocumentsFolder() const
{
    return TDMFolderUtils().GetDocumentsFolder();
}

QString TDMSystem::GetMeasurementSystemName() const
{
    // Only the US system maps to row 1. Every other value, QLocale::ImperialUKSystem included,
    // maps to row 0 and so reads "Metric".
    const int id = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? 1 : 0;
    for (const LookupRow &row : FDMemTableMeasurementSystem) {
        if (row.ID == id)
            return row.Description;
    }
    // Reached only when the public list no longer holds the ID, since the constructor enters both.
    return QString();
}

// The name's look-up and the connect take their whole time where the network is slow or gone:
// they run beside the window, which goes on answering; Cancel counts as no connection.
bool TDMSystem::CanConnectToHost(const QString &host, quint16 port)
{
    if (IdTCPClient1->state() == QAbstractSocket::ConnectedState)
        return true;
    bool connected = false;
    const bool asked = Ui::RunBeside(QStringLiteral("Connecting"), QStringLiteral("Connecting to %1...").arg(host), [&](const std::atomic_bool &) {
        // The socket is created inside the work function because a QTcpSocket must be used in the
        // thread it was created in, and IdTCPClient1 belongs to this object's thread.
        QTcpSocket socket;
        socket.connectToHost(host, port);
        // Waits for at most 2000 ms for the connection; a refusal ends the wait earlier with
        // false.
        connected = socket.waitForConnected(2000);
        // Closes at once and drops whatever is pending; a graceful disconnect could hold up the
        // answer, and no data was sent.
        socket.abort();
    });
    return asked && connected;
}

void TDMSystem::ActionViewFullScreenExecute()
{
    QWidget *form = Ui::MainForm();
    if (!form)
        return;
    // Covers a Full Screen mark that was restored from system.ini: the first click then unchecks
    // it, although EnterFullScreen never supplied a placement. The window's normal bounds are
    // noted here so that RestorePlacement has something to go back to. When the click enters full
    // screen instead, the full placement replaces them.
    if (!FBoundsSaved) {
        FSavedPlacement.bounds = Ui::NormalBounds(form);
        FBoundsSaved = true;
    }
    if (ActionViewFullScreen->isChecked())
        FSavedPlacement = Ui::EnterFullScreen(form);
    else
        Ui::RestorePlacement(form, FSavedPlacement);
}

void TDMSystem::LeaveFullScreenOf(QWidget *form)
{
    if (!form || !ActionViewFullScreen->isChecked())
        return;
    // setChecked does not emit triggered, so ActionViewFullScreenExecute does not run. That slot
    // would work on Ui::MainForm(), which need not be the form given here. The cleared mark is
    // also what the destructor later stores, so the next run starts with Full Screen unchecked.
    ActionViewFullScreen->setChecked(false);
    if (FBoundsSaved) {
        Ui::RestorePlacement(form, FSavedPlacement);
        return;
    }
    // Full screen entered through another instance of this module: the window goes back to its
    // normal bounds as far as they lie inside the work area, with its border.
    Ui::RestorePlacement(form, Ui::WindowPlacement{});
}

void TDMSystem::leaveFullScreen()
{
    // Unlike setChecked in LeaveFullScreenOf, trigger() flips the mark and also runs
    // ActionViewFullScreenExecute, which finds it unchecked and restores the window. The test
    // matters: without it, the call would enter full screen from a normal window.
    if (ActionViewFullScreen->isChecked())
        ActionViewFullScreen->trigger();
}

void TDMSystem::applySizePreset(int width, int height)
{
    QWidget *form = Ui::MainForm();
    if (!form)
        return;
    // Must come before the sizing, because leaving full screen restores the saved bounds and would
    // undo the new size. Choosing 1024x768 in full screen first brings back the old window and
    // then resizes that.
    leaveFullScreen();
    // The preset as far as the screen holds it: a size larger than the work area is fitted to it.
    Ui::SizeWithinWorkArea(form, QSize(width, height));
}

void TDMSystem::ActionViewSizeToWorkAreaExecute()
{
    QWidget *form = Ui::MainForm();
    if (!form)
        return;
    // Same order as in applySizePreset: the restored bounds would otherwise replace the work
    // area's size.
    leaveFullScreen();
    Ui::SizeToWorkArea(form);
}

void TDMSystem::ActionViewStayOnTopExecute()
{
    if (QWidget *form = Ui::MainForm())
        Ui::SetStayOnTop(form, ActionViewStayOnTop->isChecked());
}

// Serves every editor built from the folder item, so it works only on the editor passed in. An
// editor that is not a Ui::ButtonEdit is ignored.
void TDMSystem::cxEditRepositorySystemFolderNamePropertiesButtonClick(QWidget *editor, int buttonIndex)
{
    auto *edit = qobject_cast<Ui::ButtonEdit *>(editor);
    if (!edit)
        return;
    switch (buttonIndex) {
    case 0:
        cxShellBrowserDialog1->setInitialDir(edit->text());
        // The dialog is shared and may still hold the folder chosen for another field, so the name
        // is cleared before it opens.
        cxShellBrowserDialog1->setFileName(QString());
        cxShellBrowserDialog1->setTitle(FDialogCaption);
        // Posts only when the user accepts and the folder differs from the text, so confirming the
        // same folder does not count as an edit.
        if (cxShellBrowserDialog1->execute(edit->window()) && cxShellBrowserDialog1->fileName() != edit->text())
            edit->setValueAndPost(cxShellBrowserDialog1->fileName());
        break;
    case 1:
        // An empty field opens the home folder; the field itself stays empty.
        OpenFolderInExplorer(edit->text().isEmpty() ? QDir::homePath() : edit->text());
        break;
    case 2:
        edit->setValueAndPost(QString());
        break;
    default:
        break;
    }
}

void TDMSystem::cxEditRepositorySystemFileNamePropertiesButtonClick(QWidget *editor, int buttonIndex)
{
    auto *edit = qobject_cast<Ui::ButtonEdit *>(editor);
    if (!edit)
        return;
    // Clear posts an empty value without opening the dialog; an index other than 0 or 1 is ignored
    // below.
    if (buttonIndex == 1) {
        edit->setValueAndPost(QString());
        return;
    }
    if (buttonIndex != 0)
        return;
    OpenDialog1->setTitle(FDialogCaption);
    // The text is split into folder and name: "/data/in/list.txt" opens the dialog in /data/in
    // with list.txt proposed. If that folder does not exist, the dialog starts in the user data
    // folder with no name. The file itself need not exist.
    const QFileInfo current(edit->text());
    const QString folder = current.absolutePath();
    // Empty text is ruled out separately because QDir takes an empty path for the current
    // directory, which would pass the exists() test.
    const bool usable = !edit->text().isEmpty() && QDir(folder).exists();
    OpenDialog1->setInitialDir(usable ? folder : GetUserDataFolder());
    OpenDialog1->setFileName(usable ? current.fileName() : QString());
    if (OpenDialog1->execute(edit->window()) && OpenDialog1->fileName() != edit->text())
        edit->setValueAndPost(OpenDialog1->fileName());
}

void TDMSystem::cxEditRepositorySystemButtonEditSendEmailPropertiesButtonClick(QWidget *editor, int)
{
    // QLineEdit is enough here, since the text is only read and never posted back. The index is
    // unnamed because the item has a single button.
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (!edit)
        return;
    // Semicolons and commas both separate recipients, while a mailto address list takes commas:
    // "one; two,three" becomes "mailto:one,two,three".
    QStringList addresses = edit->text().split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts);
    for (QString &address : addresses)
        address = address.trimmed();
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + addresses.join(QLatin1Char(','))));
}

// Returns the first IPv4 address outside loopback in the order Qt lists them, so with several
// network adapters the result depends on that order. A machine with IPv6 alone gets the loopback
// fallback.
QString TDMSystem::ComputerIdentification::LocalIPAddress() const
{
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address.toString();
    }
    return QStringLiteral("127.0.0.1");
}

QString TDMSystem::ComputerIdentification::LocalWorkgroup() const
{
    // This is the computer's DNS domain name, and it is empty where none is configured.
    return QHostInfo::localDomainName();
}

int GetMaximumTouchPoints()
{
    int points = 0;
    for (const QInputDevice *device : QInputDevice::devices()) {
        // QInputDevice::devices() lists keyboards too; the type test comes first because only a
        // pointing device may be cast to QPointingDevice. Screens with 5 and 10 points give 10,
        // and no touch screen gives 0.
        if (device->type() == QInputDevice::DeviceType::TouchScreen)
            points = qMax(points, static_cast<const QPointingDevice *>(device)->maximumPoints());
    }
    return points;
}

// Same filter as ComputerIdentification::LocalIPAddress, but it keeps every match, joined by
// commas, and returns an empty text instead of the loopback address when there is none.
QString GetLocalIPAddresses()
{
    QStringList addresses;
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            addresses.append(address.toString());
    }
    return addresses.join(QLatin1Char(','));
}

// Total, available and load each take their own reading, so values fetched one after another may
// not add up exactly.
QString GetTotalPhysicalMemoryText()
{
    return megabytesText(Sys::QueryMemoryStatus().totalPhysical);
}

QString GetAvailablePhysicalMemoryText()
{
    return megabytesText(Sys::QueryMemoryStatus().availablePhysical);
}

int GetMemoryLoad()
{
    return Sys::QueryMemoryStatus().memoryLoad();
}
