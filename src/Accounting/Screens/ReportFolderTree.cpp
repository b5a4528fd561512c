/*
 * Shows a folder of report scripts as a tree beside a text editor and keeps tree, editor and files
 * in step. Start reads the folder through a hook, has it watched and fills the tree; a newly
 * chosen node goes through cxTreeView1Change, which settles unsaved edits, loads the file and
 * tells the owner through the hooks. FCurrentReportFile links the parts: loading, saving and
 * reselecting after a rebuild work from it. The modified flag of the editor's document drives Save
 * and Undo, so code that fills the editor blocks its signals and sets the flag itself. Files are
 * written back in the encoding remembered when they were loaded.
 */
#include "Accounting/Screens/ReportFolderTree.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>

#include "Helper/Services/DMSystem.h"
#include "Platform/Sys/Files/FileWriter.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace {

const QString saveQuestion = QStringLiteral("Do you want to save changes to the current Report?");
const QString reportExtension = QStringLiteral(".sql");

// Images of the tree: closed folder, open folder, report, selected report.
QIcon treeImage(int index)
{
    QStyle *style = QApplication::style();
    switch (index) {
    case 0:
        return style->standardIcon(QStyle::SP_DirClosedIcon);
    case 1:
        return style->standardIcon(QStyle::SP_DirOpenIcon);
    // Reports get the same picture whether selected or not, so index 2 and anything above it end
    // here.
    default:
        return style->standardIcon(QStyle::SP_FileIcon);
    }
}

// The file name without its last extension.
QString withoutExtension(const QString &fileName)
{
    // A dot in first place is part of the name, not the start of an extension: ".sql" stays whole,
    // while "Sales.2.sql" loses only its last part and becomes "Sales.2".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.left(dot) : fileName;
}

void showWriteFailure(const QString &fileName, const QString &reason)
{
    Ui::MessageDlg(QStringLiteral("The report could not be saved to \"%1\":\n%2").arg(QDir::toNativeSeparators(fileName), reason),
                   Ui::MsgDlgType::Error, Ui::mbOK);
}

} // namespace

TReportFolderTree::TReportFolderTree(Kind kind, QWidget *host, Hooks hooks)
    : QObject(host), FKind(kind), FHost(host), FHooks(std::move(hooks))
{
    setObjectName(QStringLiteral("ReportFolderTree"));
    cxTreeView1 = new QTreeWidget(host);
    cxTreeView1->setObjectName(QStringLiteral("cxTreeView1"));
    cxTreeView1->setHeaderHidden(true);
    cxTreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The signal that loads reports. It also fires when code moves the current node, so methods
    // that merely rebuild the tree block the tree's signals, and SelectReportNode relies on it to
    // load what it selects.
    connect(cxTreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current, QTreeWidgetItem *) { cxTreeView1Change(current); });
    // The expanded image of a folder node.
    connect(cxTreeView1, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem *item) { item->setIcon(0, treeImage(1)); });
    connect(cxTreeView1, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem *item) { item->setIcon(0, treeImage(0)); });

    cxMemoSQL = new QPlainTextEdit(host);
    cxMemoSQL->setObjectName(QStringLiteral("cxMemoSQL"));
    QFont font(QStringLiteral("Courier New"), 8);
    font.setStyleHint(QFont::Monospace);
    cxMemoSQL->setFont(font);
    cxMemoSQL->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Fires for text set by code as well as for typing, which is why clearEditor and
    // LoadReportFile block the editor's signals.
    connect(cxMemoSQL, &QPlainTextEdit::textChanged, this, &TReportFolderTree::cxMemoSQLPropertiesChange);

    SaveDialog = new Ui::FileDialog(Ui::FileDialog::Mode::Save, QStringLiteral("SaveDialog"), this);
    SaveDialog->setDefaultExt(QStringLiteral("sql"));
    SaveDialog->setFilter(QStringLiteral("SQL files (*.sql)|*.sql"));

    auto makeAction = [this, host](const char *name, const QString &caption, const QKeySequence &shortcut, QStyle::StandardPixmap icon) {
        auto *action = new QAction(QApplication::style()->standardIcon(icon), caption, host);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        // Limits the shortcut to the host and its children: Ctrl+S acts here while the focus is
        // inside the host and does not collide with the same keys elsewhere in the window.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->setToolTip(caption);
        host->addAction(action);
        return action;
    };
    ActionSave = makeAction("ActionSave", QStringLiteral("Save"), QKeySequence(Qt::CTRL | Qt::Key_S), QStyle::SP_DialogSaveButton);
    ActionSaveAs = makeAction("ActionSaveAs", QStringLiteral("Save As..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                              QStyle::SP_DriveFDIcon);
    ActionUndo = makeAction("ActionUndo", QStringLiteral("Undo"), QKeySequence(), QStyle::SP_ArrowBack);
    ActionSQLEditorVisible = makeAction("ActionSQLEditorVisible", QStringLiteral("Edit"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D),
                                        QStyle::SP_FileDialogDetailedView);
    ActionSQLEditorVisible->setCheckable(true);
    ActionSQLEditorVisible->setChecked(true);
    ActionSave->setEnabled(false);
    ActionSaveAs->setEnabled(false);
    ActionUndo->setEnabled(false);
    Ui::ConnectShowingErrors(ActionSave, this, [this] { ActionSaveExecute(); });
    Ui::ConnectShowingErrors(ActionSaveAs, this, [this] { ActionSaveAsExecute(); });
    connect(ActionUndo, &QAction::triggered, this, &TReportFolderTree::ActionUndoExecute);

    // Made before anything may register a folder with it.
    FFolderWatch = CreateFileSystemMonitor();
}

TReportFolderTree::~TReportFolderTree()
{
    // Removal names the same folder and handler as the registration in watchFolder, so
    // FReportFolder must not change while FFolderWatched is true. Without this step the monitor
    // would keep a handler to a destroyed object.
    if (FFolderWatched && FFolderWatch)
        FFolderWatch->RemoveDirectory(FReportFolder, TMonitorChangeHandler(this, &TReportFolderTree::ReportFolderChanged));
    FNodeTexts.clear();
}

void TReportFolderTree::Start()
{
    FReportFolder = FHooks.readFolder ? FHooks.readFolder() : QString();
    // A folder that is unset or no longer exists leads to the folder question instead. Grid loads
    // through the action, which also selects a report and so opens it at once; Chart just fills
    // the tree and waits for a choice. Nothing clears the tree on the Chart path, so it has to be
    // empty at this point.
    if (!FReportFolder.isEmpty() && QFileInfo(FReportFolder).isDir()) {
        watchFolder();
        if (FKind == Kind::Grid)
            ActionLoadReportTreeExecute();
        else
            AddReportFolderNodes(nullptr, FReportFolder, false);
    } else {
        ActionFolderSelectExecute();
    }
}

bool TReportFolderTree::IsModified() const
{
    return cxMemoSQL->document()->isModified();
}

void TReportFolderTree::SetModified(bool modified)
{
    cxMemoSQL->document()->setModified(modified);
}

QString TReportFolderTree::NodePath(const QTreeWidgetItem *node)
{
    // Empty for no node and for a node without a stored path. Grid folders store none, while Chart
    // folders do, so for Chart a path alone does not prove that the node is a report.
    return node ? node->data(0, Qt::UserRole).toString() : QString();
}

bool TReportFolderTree::IsReportFileName(const QString &fileName)
{
    // The comparison respects letter case, so "Sales.SQL" is not a report, and the size test
    // rejects a file named just ".sql".
    return fileName.endsWith(reportExtension, Qt::CaseSensitive) && fileName.size() > reportExtension.size();
}

QString TReportFolderTree::ReportCaption(Kind kind, const QString &fileName)
{
    const QString once = withoutExtension(QFileInfo(fileName).fileName());
    // Grid drops two extensions and Chart one: "Sales.2.sql" reads "Sales" in a Grid tree and
    // "Sales.2" in a Chart tree. A plain "Sales.sql" reads "Sales" in both.
    return kind == Kind::Grid ? withoutExtension(once) : once;
}

void TReportFolderTree::watchFolder()
{
    // Calling this again while the folder is watched does nothing, so one registration matches one
    // removal. The flag takes the result of AddDirectory, and a failed registration is not removed
    // later.
    if (FFolderWatched || FReportFolder.isEmpty() || !QFileInfo(FReportFolder).isDir())
        return;
    FFolderWatched = FFolderWatch->AddDirectory(FReportFolder, TMonitorChangeHandler(this, &TReportFolderTree::ReportFolderChanged), true,
                                                nfFileName | nfDirName | nfSize | nfLastWrite | nfCreation);
}

void TReportFolderTree::ActionLoadReportTreeExecute()
{
    {
        // Deleting nodes never counts as choosing a report.
        QSignalBlocker blocker(cxTreeView1);
        cxTreeView1->clear();
    }
    // The path list mirrors the nodes and has to be emptied with them, or a rebuild would list
    // each path twice.
    FNodeTexts.clear();
    AddReportFolderNodes(nullptr, FReportFolder, false);
    cxTreeView1->repaint();
    // Selecting goes through cxTreeView1Change, so a rebuild also reloads the current report from
    // disk and first asks about unsaved edits.
    SelectReportNode(FCurrentReportFile);
}

void TReportFolderTree::AddReportFolderNodes(QTreeWidgetItem *parent, const QString &folder, bool expand)
{
    // Each walk from the top starts with an empty list, shared by the whole recursion, so a later
    // rebuild can visit the same folders again.
    QStringList walked;
    addReportFolderNodes(parent, folder, expand, walked);
}

void TReportFolderTree::addReportFolderNodes(QTreeWidgetItem *parent, const QString &folder, bool expand, QStringList &walked)
{
    // A link to a folder is followed once: a link loop ends at a folder already walked.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // The canonical path is empty for a folder that does not exist, so one that vanished during
    // the walk adds nothing.
    if (canonical.isEmpty() || walked.contains(canonical))
        return;
    walked << canonical;
    // Inserting nodes must not choose a report. The recursion nests these blockers, and each
    // restores the state it found, so an inner one does not unblock the tree too early.
    QSignalBlocker blocker(cxTreeView1);
    auto addNode = [this, parent](const QString &caption) {
        auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(cxTreeView1);
        node->setText(0, caption);
        return node;
    };
    // The file system gives no order of its own on every system; name order, letter case ignored,
    // keeps the first node (which runs at once) the same everywhere.
    const QDir dir(folder);
    // Reports are added before subfolders, so the first top-level node is a report whenever the
    // folder itself holds one. SelectReportNode falls back on that node.
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &file : files) {
        if (!IsReportFileName(file.fileName()))
            continue;
        const QString path = file.absoluteFilePath();
        FNodeTexts << path;
        QTreeWidgetItem *node = addNode(ReportCaption(FKind, file.fileName()));
        node->setIcon(0, treeImage(2));
        node->setData(0, Qt::UserRole, path);
    }
    if (parent && expand)
        parent->setExpanded(true);
    const QFileInfoList folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &sub : folders) {
        const QString path = sub.absoluteFilePath();
        QTreeWidgetItem *node = addNode(sub.fileName());
        node->setIcon(0, treeImage(0));
        // A Chart folder can be chosen like a report because it carries its path;
        // cxTreeView1Change then passes on an empty report name for it.
        if (FKind == Kind::Chart) {
            FNodeTexts << path;
            node->setData(0, Qt::UserRole, path);
        }
        // The node is already in the tree at this point, so a link back to a folder already walked
        // shows as a folder without children.
        addReportFolderNodes(node, path, expand, walked);
    }
}

void TReportFolderTree::SelectReportNode(const QString &fileName)
{
    // While the file exists, its node is selected by exact path. If the tree has no such node, the
    // selection and the editor stay as they are. An empty name or a file that is gone falls
    // through to the first node.
    if (!fileName.isEmpty() && QFileInfo(fileName).isFile()) {
        for (QTreeWidgetItemIterator it(cxTreeView1); *it; ++it) {
            if (NodePath(*it) == fileName) {
                cxTreeView1->setCurrentItem(*it);
                return;
            }
        }
        return;
    }
    if (cxTreeView1->topLevelItemCount() > 0) {
        QTreeWidgetItem *first = cxTreeView1->topLevelItem(0);
        if (cxTreeView1->currentItem() == first)
            cxTreeView1Change(first); // selecting it again still chooses it
        else
            cxTreeView1->setCurrentItem(first);
    }
}

void TReportFolderTree::clearEditor()
{
    // With the signals blocked, cxMemoSQLPropertiesChange does not run, so the flag and the two
    // actions are set by hand. Save As is left to the callers.
    QSignalBlocker blocker(cxMemoSQL);
    cxMemoSQL->clear();
    SetModified(false);
    ActionUndo->setEnabled(false);
    ActionSave->setEnabled(false);
}

void TReportFolderTree::cxTreeView1Change(QTreeWidgetItem *node)
{
    // Asked before anything changes: the tree already stands on the new node, but the editor and
    // FCurrentReportFile still belong to the old report, so Yes saves to the right file. No drops
    // the edits.
    if (IsModified()) {
        const int answer = Ui::MessageDlg(saveQuestion, Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo);
        // A save that failed keeps the edits and the report: the user has been told why.
        if (answer == Ui::mrYes && !ActionSaveExecute())
            return;
    }
    if (FHooks.beforeChoose)
        FHooks.beforeChoose();
    clearEditor();
    ActionSaveAs->setEnabled(false);
    const QString path = NodePath(node);
    if (FKind == Kind::Grid) {
        // For Grid, a folder node or no node ends here with an empty editor, and the chosen hook
        // is not called.
        if (path.isEmpty()) {
            FCurrentReportFile.clear();
            return;
        }
        // The tree may still show a file deleted since it was built; the owner is told through its
        // own hook instead of by a failed load.
        if (!QFileInfo(path).isFile()) {
            if (FHooks.fileMissing)
                FHooks.fileMissing();
            FCurrentReportFile.clear();
            return;
        }
        FCurrentReportFile = path;
        LoadReportFile();
    } else {
        // Chart reports each choice: a folder, a missing file or no node reaches the chosen hook
        // as an empty name.
        FCurrentReportFile = QFileInfo(path).isFile() ? path : QString();
        if (!FCurrentReportFile.isEmpty())
            LoadReportFile();
    }
    if (FHooks.chosen)
        FHooks.chosen(FCurrentReportFile);
}

bool TReportFolderTree::LoadReportFile()
{
    clearEditor();
    if (!FCurrentReportFile.isEmpty()) {
        QFile file(FCurrentReportFile);
        // The editor is already cleared when this throws, so text of the previous report cannot
        // stay under the new name.
        if (!file.open(QIODevice::ReadOnly))
            throw VdError(QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(FCurrentReportFile), file.errorString()));
        const ScriptText script = DecodeScriptBytes(file.readAll());
        // Remembered for each file, so that writeEditorTo can write the text back in the form it
        // was read in.
        FEncodings.insert(FCurrentReportFile, script);
        QSignalBlocker blocker(cxMemoSQL);
        cxMemoSQL->setPlainText(script.text);
        SetModified(false);
    }
    const bool hasLines = !cxMemoSQL->toPlainText().isEmpty();
    ActionSaveAs->setEnabled(hasLines);
    // The run that follows executes the newly loaded text instead of refreshing the last result.
    if (FKind == Kind::Grid)
        FRunPending = true;
    return hasLines;
}

void TReportFolderTree::cxMemoSQLPropertiesChange()
{
    // The document's flag also returns to false when the user undoes every edit, and then Save and
    // Undo switch off again.
    const bool modified = IsModified();
    ActionUndo->setEnabled(modified);
    ActionSave->setEnabled(modified);
    ActionSaveAs->setEnabled(!cxMemoSQL->toPlainText().isEmpty());
    if (FHooks.editorChanged)
        FHooks.editorChanged();
}

void TReportFolderTree::ActionUndoExecute()
{
    // Undo drops all edits at once by reading the file again, so it also brings in changes made on
    // disk since the last load. Without a current file the editor ends up empty.
    LoadReportFile();
    ActionUndo->setEnabled(false);
    ActionSave->setEnabled(false);
}

bool TReportFolderTree::writeEditorTo(const QString &fileName)
{
    // Stays at its default for a file that was neither loaded nor saved before. After a successful
    // write the value is recorded, so later saves of that file use the same encoding.
    ScriptText like;
    const auto known = FEncodings.constFind(fileName);
    if (known != FEncodings.constEnd())
        like = known.value();
    try {
        Sys::WriteFileReplacing(fileName, EncodeScriptText(cxMemoSQL->toPlainText(), like));
    } catch (const Sys::FileWriteError &error) {
        showWriteFailure(fileName, error.message());
        return false;
    }
    FEncodings.insert(fileName, like);
    return true;
}

bool TReportFolderTree::ActionSaveExecute()
{
    // An empty editor writes nothing and counts as success, so cxTreeView1Change goes on to the
    // new node. Save As returns false in the same case.
    if (cxMemoSQL->toPlainText().isEmpty())
        return true;
    SaveDialog->setTitle(QStringLiteral("Save Report"));
    QString target = FCurrentReportFile;
    if (target.isEmpty()) {
        SaveDialog->setInitialDir(FReportFolder);
        SaveDialog->setFileName(QString());
        if (!SaveDialog->execute(FHost))
            return false;
        target = SaveDialog->fileName();
    }
    if (target.isEmpty())
        return false;
    if (!writeEditorTo(target))
        return false;
    // The flag falls only after the write succeeded; a cancelled dialog or a failed write leaves
    // the edits marked as unsaved. The run hook comes last and so finds the text saved.
    SetModified(false);
    ActionUndo->setEnabled(false);
    ActionSave->setEnabled(false);
    if (FHooks.runReport)
        FHooks.runReport();
    return true;
}

bool TReportFolderTree::ActionSaveAsExecute()
{
    if (cxMemoSQL->toPlainText().isEmpty())
        return false;
    if (!FCurrentReportFile.isEmpty()) {
        const QFileInfo current(FCurrentReportFile);
        SaveDialog->setInitialDir(current.absolutePath());
        SaveDialog->setFileName(current.completeBaseName());
    } else {
        SaveDialog->setInitialDir(FReportFolder);
        SaveDialog->setFileName(QString());
    }
    SaveDialog->setTitle(QStringLiteral("Save Report As"));
    if (!SaveDialog->execute(FHost))
        return false;
    QString target = SaveDialog->fileName();
    if (target.isEmpty())
        return false;
    // Any other extension becomes ".sql", and a name without one gets it.
    const QFileInfo chosen(target);
    // "Sales" and "Sales.txt" both become "Sales.sql", and so does "Sales.SQL", because the test
    // respects letter case.
    if (!IsReportFileName(chosen.fileName())) {
        const QString base = chosen.suffix().isEmpty() ? chosen.fileName() : withoutExtension(chosen.fileName());
        target = chosen.dir().filePath(base + reportExtension);
    }
    // Needs the old and the new path, so it runs before FCurrentReportFile changes. The old path
    // is empty when the text came from no file.
    if (FHooks.copyLayoutFiles)
        FHooks.copyLayoutFiles(FCurrentReportFile, target);
    // The text keeps the encoding of the report it came from.
    if (!FCurrentReportFile.isEmpty() && FEncodings.contains(FCurrentReportFile) && !FEncodings.contains(target))
        FEncodings.insert(target, FEncodings.value(FCurrentReportFile));
    // Set before the write, so a tree rebuild set off by the new file looks for the new report,
    // not the old one.
    FCurrentReportFile = target;
    return writeEditorTo(target);
}

bool TReportFolderTree::ActionFolderSelectExecute()
{
    Ui::FileDialog *browser = GetDMSystem()->cxShellBrowserDialog1;
    const QString stored = FHooks.readFolder ? FHooks.readFolder() : QString();
    browser->setInitialDir(stored);
    // The dialog is shared, and an empty name afterwards is how a cancelled choice is recognised.
    // A name left from an earlier use would pass for a new choice.
    browser->setFileName(QString());
    GetDMSystem()->ActionBrowseForFolder->trigger();
    const QString chosen = browser->fileName();
    if (chosen.isEmpty())
        return false;
    // The old folder must be released before FReportFolder is overwritten, since removal goes by
    // that path. Clearing the flag lets watchFolder register the new folder at the end.
    if (FFolderWatched) {
        FFolderWatch->RemoveDirectory(FReportFolder, TMonitorChangeHandler(this, &TReportFolderTree::ReportFolderChanged));
        FFolderWatched = false;
    }
    FReportFolder = QDir::cleanPath(chosen);
    if (FHooks.storeFolder)
        FHooks.storeFolder(FReportFolder);
    if (FKind == Kind::Grid) {
        ActionLoadReportTreeExecute();
    } else {
        {
            QSignalBlocker blocker(cxTreeView1);
            cxTreeView1->clear();
        }
        FNodeTexts.clear();
        AddReportFolderNodes(nullptr, FReportFolder, false);
    }
    watchFolder();
    return true;
}

void TReportFolderTree::ActionFolderRefreshExecute()
{
    if (!FReportFolder.isEmpty() && QFileInfo(FReportFolder).isDir())
        ActionLoadReportTreeExecute();
    else
        ActionFolderSelectExecute();
}

void TReportFolderTree::ReportFolderChanged(IFileSystemMonitor *, const QString &path, TFileChangeType changeType)
{
    // Judged by name alone, so adding or removing a folder with an ordinary name does not rebuild
    // the tree.
    const bool isReport = IsReportFileName(QFileInfo(path).fileName());
    // A rename counts only where a report name comes or goes: a file written through a
    // temporary file beside it arrives as a rename of that file, and a report given another
    // report's name waits for the next rebuild.
    if (changeType == fcRenamedOld) {
        FRenamedFromReport = isReport;
        return;
    }
    if (changeType == fcRenamedNew) {
        // A rename arrives as two calls, old name first, and the flag carries the first answer to
        // the second. "a.tmp" to "b.sql" or "a.sql" to "a.bak" rebuilds the tree; "a.sql" to
        // "b.sql" does not. The flag is reset so it cannot affect a later rename.
        const bool fromReport = FRenamedFromReport;
        FRenamedFromReport = false;
        if (isReport == fromReport)
            return;
        ActionLoadReportTreeExecute();
        return;
    }
    // Changes to the content of a report are ignored: the tree shows names, and a rebuild would
    // reload the current report.
    if ((changeType != fcAdded && changeType != fcRemoved) || !isReport)
        return;
    ActionLoadReportTreeExecute();
}
