#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "Database/Helpers/Dbhelpers.h"
#include "Helper/Monitor/FileSystemMonitor.h"

class QAction;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
namespace Ui {
class FileDialog;
}

// What the two load-summary screens share: the tree of the ".sql" files of a report folder and
// its sub-folders, kept current by a folder watch; the SQL editor that a chosen report file is
// loaded into, edited, saved, saved under another name and reverted; and the choice of the
// folder, stored for the data source. The screen owns the tree object, puts its controls into
// its own layout and fills in the hooks for the steps where the two screens differ.
class TReportFolderTree : public QObject {
    Q_OBJECT
public:
    // The grid screen names a report a.b.sql "a" and keeps the editor marked after a load, so that
    // the run that follows executes the loaded text; the chart screen names it "a.b", gives
    // folder nodes their path and always runs its report, even with an empty editor.
    enum class Kind { Grid, Chart };

    struct Hooks {
        // The folder stored for the data source, and storing a newly chosen one.
        std::function<QString()> readFolder;
        std::function<void(const QString &folder)> storeFolder;
        // Before the editor is emptied for another report (grid: the result grid keeps its layout).
        std::function<void()> beforeChoose;
        // After a report was chosen and its file loaded into the editor (chart: also when no file
        // was; the file is then empty).
        std::function<void(const QString &reportFile)> chosen;
        // Grid: a chosen report whose file no longer exists.
        std::function<void()> fileMissing;
        // Runs the report (Execute SQL).
        std::function<void()> runReport;
        // Save As, before the new file is written: the report's layout files are copied to the new name.
        std::function<void(const QString &oldFile, const QString &newFile)> copyLayoutFiles;
        // Every change of the editor's text (the screen enables Execute SQL).
        std::function<void()> editorChanged;
    };

    TReportFolderTree(Kind kind, QWidget *host, Hooks hooks);
    ~TReportFolderTree() override;

    // Reads the report folder; when it exists, watches it and builds the tree (the grid screen's
    // tree then selects its first node, which runs that report), otherwise runs folder selection.
    void Start();

    QString GetReportFolder() const { return FReportFolder; }
    QString GetCurrentReportFile() const { return FCurrentReportFile; }
    void SetCurrentReportFile(const QString &file) { FCurrentReportFile = file; }
    // The SQL editor's own edit-modified flag.
    bool IsModified() const;
    void SetModified(bool modified);
    // A summary report loaded (or put back by Undo) but not run yet: the next run executes its
    // text instead of refreshing the last result. Not an edit: leaving it asks nothing.
    bool IsRunPending() const { return FRunPending; }
    void SetRunDone() { FRunPending = false; }
    // The full path a node carries; empty for a node without one.
    static QString NodePath(const QTreeWidgetItem *node);
    const QStringList &GetNodeTexts() const { return FNodeTexts; }
    IFileSystemMonitor *GetFolderWatch() const { return FFolderWatch.get(); }

    // Components; the screen places them.
    QTreeWidget *cxTreeView1;
    QPlainTextEdit *cxMemoSQL;
    Ui::FileDialog *SaveDialog;
    QAction *ActionSave;
    QAction *ActionSaveAs;
    QAction *ActionUndo;
    QAction *ActionSQLEditorVisible;

    // The caption of a report node for a file name.
    static QString ReportCaption(Kind kind, const QString &fileName);
    // Whether a name is a report file: its extension is exactly ".sql".
    static bool IsReportFileName(const QString &fileName);

public slots:
    void ActionLoadReportTreeExecute();
    void AddReportFolderNodes(QTreeWidgetItem *parent, const QString &folder, bool expand);
    void SelectReportNode(const QString &fileName);
    void cxTreeView1Change(QTreeWidgetItem *node);
    bool LoadReportFile();
    void cxMemoSQLPropertiesChange();
    // False when the file could not be written; the failure has been shown.
    bool ActionSaveExecute();
    bool ActionSaveAsExecute();
    void ActionUndoExecute();
    // True when a folder was chosen.
    bool ActionFolderSelectExecute();
    void ActionFolderRefreshExecute();
    void ReportFolderChanged(IFileSystemMonitor *sender, const QString &path, TFileChangeType changeType);

private:
    void clearEditor();
    void addReportFolderNodes(QTreeWidgetItem *parent, const QString &folder, bool expand, QStringList &walked);
    void watchFolder();
    // Writes the editor's text to the file, in the encoding the file was read with (a new file
    // UTF-8 without a mark); shows the reason and returns false when it could not be written.
    bool writeEditorTo(const QString &fileName);

    Kind FKind;
    QWidget *FHost;
    Hooks FHooks;
    QString FReportFolder;
    QString FCurrentReportFile;
    QStringList FNodeTexts;
    std::shared_ptr<IFileSystemMonitor> FFolderWatch;
    bool FFolderWatched = false;
    bool FRunPending = false;
    // Whether the old name of the rename being reported was a report's.
    bool FRenamedFromReport = false;
    // How each file read into the editor was encoded, to write it back the same way.
    QHash<QString, ScriptText> FEncodings;
};
