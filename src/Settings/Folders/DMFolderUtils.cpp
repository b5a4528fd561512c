/*
 * Works out where the program keeps its data, settings, layouts and logs, and puts folder and file
 * dialogs, edit buttons and short text lists on top of that. The folder getters hold no cached
 * path: a call resolves the place again and tries to create it, falling back to another folder
 * when that fails. For settings, layouts and logs a command-line switch comes first, then a
 * subfolder of the product's data folder. The dialog title, filter and start folder are state of
 * the object that outlives one dialog, so they are set before a dialog opens and keep their values
 * until changed or reset.
 */
#include "Settings/Folders/DMFolderUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include "Helper/Ui/MenuImages.h"
#include "Helper/System/VersionHelpers.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Sys/Files/FileWriter.h"
#include "Platform/Sys/Files/KnownFolders.h"
#include "Platform/Sys/Desktop/ShellOpen.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Sys/Files/IniFile.h"

namespace {

const QString makerFolder = QStringLiteral("Orvane");
// Doubles as a marker: chooseFolderWithDialog compares against it to tell an untouched title from
// one that a caller has set.
const QString defaultDialogTitle = QStringLiteral("Select File");

// Joins like a path combine: an empty base leaves the name relative.
QString joinPath(const QString &base, const QString &name)
{
    if (base.isEmpty())
        return name;
    // "C:/Data" with "Log" gives "C:/Data/Log", and "C:/" with "Log" gives "C:/Log" without a
    // doubled slash.
    return base.endsWith(QLatin1Char('/')) ? base + name : base + QLatin1Char('/') + name;
}

// True means the folder exists on return, with missing parents made too. An empty name is refused,
// and a plain file of the same name gives false because it is no folder and none can be made in
// its place.
bool ensureFolder(const QString &folder)
{
    // The folders are there nearly always, and every settings file asks for its folder: a look
    // is one call to the system where making a folder that is there is two.
    return !folder.isEmpty() && (QFileInfo(folder).isDir() || QDir().mkpath(folder));
}

// <shell folder>/Orvane/<product>, created; the shell folder when it cannot be.
QString productFolderIn(const QString &shellFolder)
{
    const QString folder = joinPath(joinPath(shellFolder, makerFolder), GetProductNameAndVersion());
    return ensureFolder(folder) ? folder : shellFolder;
}


// Removes the layout files that the program's frames write: <Frame>_layout.ini and
// <Frame>_ui.ini in each frame's folder <layout folder>/<Frame> (and in the layout folder itself,
// where a frame keeps them when its folder cannot be made). A frame folder left empty goes too.
// Nothing else is touched, so a layout switch that names a folder of the user's is safe.
int deleteSavedLayouts(const QString &layoutFolder)
{
    // Counts successful removals only, so a file that is locked or write-protected and stays
    // behind is not reported as deleted.
    int deleted = 0;
    const QDir layouts(layoutFolder);
    const QStringList ownPatterns = {QStringLiteral("*_layout.ini"), QStringLiteral("*_ui.ini")};
    // In the layout folder itself any file with one of the two endings goes, whatever precedes it.
    // The list is complete before the loop starts, so removing files does not disturb the walk.
    for (const QFileInfo &file : layouts.entryInfoList(ownPatterns, QDir::Files | QDir::Hidden)) {
        if (!file.isSymLink() && QFile::remove(file.filePath()))
            ++deleted;
    }
    for (const QFileInfo &sub : layouts.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        // A linked folder is passed over, as following it would delete files that live outside the
        // layout folder.
        if (sub.isSymLink())
            continue;
        QDir frameFolder(sub.filePath());
        const QString frame = sub.fileName();
        bool removedHere = false;
        for (const QString &suffix : {QStringLiteral("_layout.ini"), QStringLiteral("_ui.ini")}) {
            // Inside a subfolder the name must match exactly: in "Orders" only "Orders_layout.ini"
            // and "Orders_ui.ini" go, while "Other_layout.ini" stays.
            const QFileInfo file(frameFolder.filePath(frame + suffix));
            if (file.isFile() && !file.isSymLink() && QFile::remove(file.filePath())) {
                ++deleted;
                removedHere = true;
            }
        }
        // A folder that was already empty is kept, since nothing was removed from it. The rmdir
        // call refuses a folder that still holds something, so a hidden file, which isEmpty does
        // not count by default, still keeps its folder.
        if (removedHere && frameFolder.isEmpty())
            layouts.rmdir(frame);
    }
    return deleted;
}

// A file-dialog filter of description|pattern pairs with each description naming its patterns as
// the dialog matches them: "*.*" means every file, also those without an extension.
QString dialogFilterOf(const QString &filter)
{
    // "Text (*.txt;*.log)|*.txt;*.log" becomes "Text (*.txt *.log)|*.txt;*.log", and "All files
    // (*.*)|*.*" becomes "All files (*)|*".
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // Steps over whole pairs, so a last description without a pattern is dropped and an empty
    // filter gives an empty result.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // "*.*" means every file, also those without an extension.
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        QString description = parts.at(i);
        // The description is cut at its first parenthesis, because the patterns are written in
        // again below and would otherwise appear twice.
        const qsizetype open = description.indexOf(QLatin1Char('('));
        if (open >= 0)
            description = description.left(open).trimmed();
        // The patterns are copied before the replace, which works in place: the text in
        // parentheses needs the spaces, the part after the bar the semicolons. Passing all three
        // to one arg call keeps a "%1" inside a description from being filled in.
        entries.append(QStringLiteral("%1 (%2)|%3").arg(description, patterns, QString(patterns).replace(QLatin1Char(' '), QLatin1Char(';'))));
    }
    return entries.join(QLatin1Char('|'));
}

} // namespace

// Building this object touches the disk, since the settings folder is resolved at the end, and
// that holds for a short-lived temporary as well. The actions have this object as parent and are
// deleted with it.
TDMFolderUtils::TDMFolderUtils(QObject *owner)
    : QObject(owner),
      ActionBrowseFolderAppData(new QAction(this)),
      ActionBrowseFolderAppDocuments(new QAction(this)),
      ActionBrowseFolderPersonal(new QAction(this)),
      ActionDeleteFolderLayout(new QAction(QStringLiteral("Delete Layout Folder"), this)),
      ActionBrowseForFolder(new QAction(QStringLiteral("Select Folder"), this)),
      FDialogTitle(defaultDialogTitle),
      m_fileDialogFilter(QStringLiteral("All files (*.*)|*.*"))
{
    setObjectName(QStringLiteral("DMFolderUtils"));
    ActionBrowseFolderAppData->setObjectName(QStringLiteral("ActionBrowseFolderAppData"));
    ActionBrowseFolderAppDocuments->setObjectName(QStringLiteral("ActionBrowseFolderAppDocuments"));
    ActionBrowseFolderPersonal->setObjectName(QStringLiteral("ActionBrowseFolderPersonal"));
    ActionDeleteFolderLayout->setObjectName(QStringLiteral("ActionDeleteFolderLayout"));
    Ui::ConnectShowingErrors(ActionBrowseFolderAppData, this, &TDMFolderUtils::ActionBrowseFolderAppDataExecute);
    Ui::ConnectShowingErrors(ActionBrowseFolderAppDocuments, this, &TDMFolderUtils::ActionBrowseFolderAppDocumentsExecute);
    Ui::ConnectShowingErrors(ActionBrowseFolderPersonal, this, &TDMFolderUtils::ActionBrowseFolderPersonalExecute);
    Ui::ConnectShowingErrors(ActionDeleteFolderLayout, this, &TDMFolderUtils::ActionDeleteFolderLayoutExecute);
    ActionBrowseForFolder->setObjectName(QStringLiteral("ActionBrowseForFolder"));
    createEditRepository();

    // Naming the dialog settings file makes the settings folder (and the data folder) exist.
    m_propertiesStoreFile = joinPath(GetSettingsFolder(), QStringLiteral("TDMFolderUtils_settings.ini"));
}

// Lies under the common documents, and is the base of the settings, layout and log folders when no
// switch places them elsewhere.
QString TDMFolderUtils::GetDataFolder() const
{
    return productFolderIn(Sys::CommonDocumentsFolder());
}

// The personal counterpart of the data folder; the file button starts here when the folder of the
// edit's file no longer exists.
QString TDMFolderUtils::GetUserDataFolder() const
{
    return productFolderIn(Sys::PersonalDocumentsFolder());
}

QString TDMFolderUtils::GetAppDataFolder() const
{
    return productFolderIn(Sys::CommonAppDataFolder());
}

// The plain documents folder, without a product subfolder, and nothing is created.
QString TDMFolderUtils::GetDocumentsFolder() const
{
    return Sys::PersonalDocumentsFolder();
}

QString TDMFolderUtils::GetSettingsFolder() const
{
    return GetSwitchFolder(QStringLiteral("settings-folder"), QStringLiteral("Settings"));
}

QString TDMFolderUtils::GetLayoutFolder() const
{
    return GetSwitchFolder(QStringLiteral("layout-folder"), QStringLiteral("Layout"));
}

QString TDMFolderUtils::GetLogFolder() const
{
    return GetSwitchFolder(QStringLiteral("log-folder"), QStringLiteral("Log"));
}

// Ignores the settings switch, so the lists kept through GetMRUFileName stay in one place however
// the program was started. Its fallback is the application data folder, not the data folder that
// GetSwitchFolder falls back to.
QString TDMFolderUtils::GetDefaultSettingsFolder() const
{
    const QString folder = joinPath(GetDataFolder(), QStringLiteral("Settings"));
    return ensureFolder(folder) ? folder : GetAppDataFolder();
}

QString TDMFolderUtils::GetSwitchFolder(const QString &switchName, const QString &subFolder) const
{
    // A missing switch and one without a value both end up as an empty string and so lead to the
    // default folder.
    const QString value = Sys::ExpandEnvironmentVariables(Sys::FindCmdLineSwitchValue(switchName).value_or(QString()));
    // A switch folder that does not exist is created. If that fails, the default is taken without
    // a message, so the result may differ from what the command line names.
    if (!value.isEmpty() && ensureFolder(value))
        return value;
    const QString dataFolder = GetDataFolder();
    const QString folder = joinPath(dataFolder, subFolder);
    // When "Log" cannot be made under the data folder, the data folder itself is returned, so
    // callers still get a path to work with.
    return ensureFolder(folder) ? folder : dataFolder;
}

QString TDMFolderUtils::GetLogFileExtension()
{
    return QStringLiteral("json");
}

void TDMFolderUtils::SetFileDialogFilter(const QString &filter)
{
    m_fileDialogFilter = filter;
}

void TDMFolderUtils::SetFileDialogInitialDir(const QString &folder)
{
    m_fileDialogInitialDir = folder;
}

// FFileName changes only when true is returned; after a cancel it still holds the earlier choice,
// so test the result before reading it. The title is not reset here and stays for the next dialog
// until ResetDialogTitle is called.
bool TDMFolderUtils::ExecuteFileDialog()
{
    // The program's own file dialog: over the window the user works in, its columns whole.
    Ui::FileDialog dialog(Ui::FileDialog::Mode::Open, QStringLiteral("FolderUtilsOpenDialog"), nullptr);
    dialog.setTitle(FDialogTitle);
    dialog.setInitialDir(m_fileDialogInitialDir);
    dialog.setFilter(dialogFilterOf(m_fileDialogFilter));
    if (!dialog.execute() || dialog.fileName().isEmpty())
        return false;
    const QString chosen = dialog.fileName();
    FFileName = chosen;
    return true;
}

void TDMFolderUtils::ResetDialogTitle()
{
    FDialogTitle = defaultDialogTitle;
}

void TDMFolderUtils::ActionBrowseFolderAppDataExecute()
{
    OpenFolderInExplorer(GetAppDataFolder());
}

void TDMFolderUtils::ActionBrowseFolderAppDocumentsExecute()
{
    OpenFolderInExplorer(GetDataFolder());
}

void TDMFolderUtils::ActionBrowseFolderPersonalExecute()
{
    OpenFolderInExplorer(GetDocumentsFolder());
}

void TDMFolderUtils::ActionDeleteFolderLayoutExecute()
{
    const QString folder = GetLayoutFolder();
    const int answer = Ui::MessageDlg(
        QStringLiteral("Do you want to delete the saved layouts of the program's screens?\n\n%1").arg(QDir::toNativeSeparators(folder)),
        Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo, 0, Ui::mbNo);
    if (answer != Ui::mrYes)
        return;
    const int deleted = deleteSavedLayouts(folder);
    // Asking for the folder again also creates it if it has gone meanwhile. An empty folder gets
    // the first message even when it held nothing before; if files remain, the second appears only
    // when at least one layout was removed.
    if (QDir(GetLayoutFolder()).isEmpty())
        Ui::MessageDlg(QStringLiteral("The contents of the Layout folder have been deleted."), Ui::MsgDlgType::Information, Ui::mbOK);
    else if (deleted > 0)
        Ui::MessageDlg(QStringLiteral("The saved layouts have been deleted. Other files in the Layout folder were kept."),
            Ui::MsgDlgType::Information, Ui::mbOK);
}

// Variables are expanded here, so callers can pass the text of an edit as the user typed it.
void OpenFolderInExplorer(const QString &folder)
{
    Sys::OpenFolder(Sys::ExpandEnvironmentVariables(folder));
}

void OpenFileWithAssociatedApplication(const QString &fileName, bool ask)
{
    // A name without an extension, or with one that is not registered, ends here silently, before
    // the question is asked.
    if (QFileInfo(fileName).suffix().isEmpty() || !Sys::IsFileExtensionRegistered(fileName))
        return;
    if (ask
        && Ui::MessageDlg(QStringLiteral("Do you want to open the file with its associated application?"),
               Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo) != Ui::mrYes)
        return;
    if (!Sys::OpenFile(fileName))
        Ui::MessageDlg(QStringLiteral("No application could open the file %1.").arg(QDir::toNativeSeparators(fileName)),
            Ui::MsgDlgType::Error, Ui::mbOK);
}

// A failure that is not new stays silent, so a write that keeps failing does not bring up the same
// message each time.
void ReportFileWriteFailure(const Sys::FileWriteError &error)
{
    if (error.isNewFailure())
        Ui::MessageDlg(error.message(), Ui::MsgDlgType::Error, Ui::mbClose);
}

QString GetMRUFileName(const QString &itemName)
{
    // Builds a whole TDMFolderUtils, actions and edit repository included, for one path, so avoid
    // calling this in a loop. The item name goes into the file name unchanged: "Orders" gives
    // "Orders.txt".
    return joinPath(TDMFolderUtils().GetDefaultSettingsFolder(), itemName + QStringLiteral(".txt"));
}

void LoadMRUItems(const QString &itemName, QStringList &items)
{
    QFile file(GetMRUFileName(itemName));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // Lines are gathered apart and handed over only after a clean read, so a missing or unreadable
    // file leaves the caller's list as it was. A file that is there but empty does clear the list.
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd())
        lines.append(in.readLine());
    if (in.status() == QTextStream::Ok)
        items = lines;
}

void SaveMRUItems(const QString &itemName, const QStringList &items)
{
    QByteArray text;
    // Each entry takes one line, so an entry must not contain a line break or it would load as
    // two.
    for (const QString &item : items)
        text += item.toUtf8() + '\n';
    // A failed write is reported and goes no further, so the caller carries on with its list in
    // memory.
    try {
        Sys::WriteFileReplacing(GetMRUFileName(itemName), text);
    } catch (const Sys::FileWriteError &error) {
        ReportFileWriteFailure(error);
    }
}

void AddMRUItem(QStringList &items, const QString &value, bool allowDuplicate)
{
    // Duplicates are compared exactly, case included: "a.txt" and "A.txt" both stay. An empty
    // value is refused even when duplicates are allowed.
    if (value.isEmpty() || (!allowDuplicate && items.contains(value)))
        return;
    // New entries go to the end, and the list has no upper limit here.
    items.append(value);
}

namespace {

// A folder is chosen in a dialog that says so: a title left at the file dialogs' own asks
// for a folder by its name.
QString chooseFolderWithDialog(const QString &title, const QString &start)
{
    Ui::FileDialog dialog(Ui::FileDialog::Mode::Folder, QStringLiteral("FolderUtilsFolderDialog"), nullptr);
    dialog.setTitle(title == defaultDialogTitle ? QStringLiteral("Select Folder") : title);
    dialog.setInitialDir(start);
    // An empty string stands for a cancelled dialog, and the button handler relies on that.
    return dialog.execute() ? dialog.fileName() : QString();
}

} // namespace

// Returns the function pointer by reference, so assigning to the result replaces the chooser for
// every object of this class. A replacement must also return an empty string when nothing is
// chosen.
QString (*&TDMFolderUtils::FolderChooser())(const QString &, const QString &)
{
    static QString (*chooser)(const QString &, const QString &) = &chooseFolderWithDialog;
    return chooser;
}

// The order of the buttons is a contract with the two click handlers, which know a button only by
// its index: select, view, clear for folders and open, clear for files. Moving or inserting a
// button means changing the handler too.
void TDMFolderUtils::createEditRepository()
{
    using Kind = Ui::EditRepositoryItem::Kind;
    cxEditRepositoryFolderUtils = new Ui::EditRepository(this);
    cxEditRepositoryFolderUtils->setObjectName(QStringLiteral("cxEditRepositoryFolderUtils"));
    cxEditRepositoryFolderUtilsFolderName = cxEditRepositoryFolderUtils->createItem(Kind::ButtonEdit, QStringLiteral("cxEditRepositoryFolderUtilsFolderName"));
    // The closed-folder, open-folder, clear and open pictures of the menu images.
    Ui::ImageList *pictures = MenuImages ? MenuImages->MainMenu : nullptr;
    // The image list is read once, during construction; if MenuImages does not exist by then, the
    // buttons keep a null list.
    cxEditRepositoryFolderUtilsFolderName->images = pictures;
    cxEditRepositoryFolderUtilsFolderName->buttons = {{QStringLiteral("Select Folder"), QStringLiteral("Select Folder"), 291, true},
                                                      {QStringLiteral("View Folder"), QStringLiteral("View Folder"), 292, false},
                                                      {QStringLiteral("Clear"), QStringLiteral("Clear"), 57, false}};
    cxEditRepositoryFolderUtilsFileName = cxEditRepositoryFolderUtils->createItem(Kind::ButtonEdit, QStringLiteral("cxEditRepositoryFolderUtilsFileName"));
    cxEditRepositoryFolderUtilsFileName->images = pictures;
    cxEditRepositoryFolderUtilsFileName->buttons = {{QStringLiteral("Open"), QStringLiteral("Open"), 279, true},
                                                    {QStringLiteral("Clear"), QStringLiteral("Clear"), 57, false}};
    connect(cxEditRepositoryFolderUtilsFolderName, &Ui::EditRepositoryItem::buttonClick, this,
            &TDMFolderUtils::cxEditRepositoryFolderUtilsFolderNamePropertiesButtonClick);
    connect(cxEditRepositoryFolderUtilsFileName, &Ui::EditRepositoryItem::buttonClick, this,
            &TDMFolderUtils::cxEditRepositoryFolderUtilsFileNamePropertiesButtonClick);
}

void TDMFolderUtils::cxEditRepositoryFolderUtilsFolderNamePropertiesButtonClick(QWidget *editor, int buttonIndex)
{
    auto *edit = qobject_cast<Ui::ButtonEdit *>(editor);
    if (!edit)
        return;
    // Viewing and clearing return early, so neither one resets the title or rewrites the
    // remembered folder.
    if (buttonIndex == 1) {
        OpenFolderInExplorer(edit->text());
        return;
    }
    if (buttonIndex == 2) {
        edit->setValueAndPost(QString());
        return;
    }
    if (buttonIndex != 0)
        return;
    // The dialog starts where the edit points, else where the last file dialog was left.
    Sys::IniFile store = Sys::IniFile::load(m_propertiesStoreFile);
    const QString lastFolder = store.value(QStringLiteral("dxOpenFileDialog1"), QStringLiteral("InitialDir"), m_fileDialogInitialDir);
    const QString start = edit->text().isEmpty() ? lastFolder : edit->text();
    const QString chosen = FolderChooser()(FDialogTitle, start);
    // Choosing the folder that is already there posts nothing.
    if (!chosen.isEmpty() && chosen != edit->text())
        edit->setValueAndPost(chosen);
    // A cancel remembers the start folder: with "D:/Jobs" in the edit, cancelling stores
    // "D:/Jobs", and an empty edit then opens there next time.
    m_fileDialogInitialDir = chosen.isEmpty() ? start : chosen;
    store.setValue(QStringLiteral("dxOpenFileDialog1"), QStringLiteral("InitialDir"), m_fileDialogInitialDir);
    // Dialog settings that cannot be written are lost, nothing more.
    store.save(m_propertiesStoreFile);
    // A title set by a caller lasts for one folder choice, cancelled or not.
    ResetDialogTitle();
}

void TDMFolderUtils::cxEditRepositoryFolderUtilsFileNamePropertiesButtonClick(QWidget *editor, int buttonIndex)
{
    auto *edit = qobject_cast<Ui::ButtonEdit *>(editor);
    if (!edit)
        return;
    if (buttonIndex == 1) {
        edit->setValueAndPost(QString());
        return;
    }
    if (buttonIndex != 0)
        return;
    if (!edit->text().isEmpty()) {
        const QFileInfo current(edit->text());
        // For "D:/Scans/a.pdf" the dialog starts in "D:/Scans" if that folder exists, even when
        // the file is gone. An empty edit skips this and keeps the last start folder.
        m_fileDialogInitialDir = QDir(current.absolutePath()).exists() ? current.absolutePath() : GetUserDataFolder();
    }
    // The order matters: the dialog runs first, and FFileName is compared only after it returned
    // true, as it would otherwise be an older choice.
    if (ExecuteFileDialog() && FFileName != edit->text())
        edit->setValueAndPost(FFileName);
}
