#pragma once

#include <QAction>
#include <QObject>
#include <QString>
#include <QStringList>

namespace Sys {
class FileWriteError;
}

namespace Ui {
class EditRepository;
class EditRepositoryItem;
}

// Where the program keeps its files on this computer: the data folder with its Settings, Layout
// and Log sub-folders (each of which a command-line switch can move), the per-user and
// per-machine program folders and the user's Documents. Callers create it for one call and free
// it afterwards; nothing is cached, so a folder removed while the program runs comes back on the
// next request. Folder getters never fail: when a folder cannot be created they fall back as
// each one says.
class TDMFolderUtils : public QObject {
    Q_OBJECT
public:
    explicit TDMFolderUtils(QObject *owner = nullptr);

    // <public documents>/Orvane/<product name and version>; the public documents folder itself
    // when that cannot be created.
    QString GetDataFolder() const;
    // The same under the user's Documents; Documents itself when it cannot be created.
    QString GetUserDataFolder() const;
    // The same under the per-machine program data folder; that folder itself when it cannot be
    // created.
    QString GetAppDataFolder() const;
    QString GetDocumentsFolder() const;
    QString GetSettingsFolder() const;
    QString GetLayoutFolder() const;
    QString GetLogFolder() const;
    // <data folder>/Settings whatever the switch says; the per-machine program folder when it
    // cannot be created.
    QString GetDefaultSettingsFolder() const;
    // The folder the switch names (environment variables expanded, created when missing, kept
    // as given), else <data folder>/<sub-folder>, else the data folder.
    QString GetSwitchFolder(const QString &switchName, const QString &subFolder) const;
    static QString GetLogFileExtension();

    void SetFileDialogFilter(const QString &filter);
    void SetFileDialogInitialDir(const QString &folder);
    // Asks for a file to open; on OK keeps it (GetFileName) and returns true.
    bool ExecuteFileDialog();
    QString GetFileName() const { return FFileName; }
    void ResetDialogTitle();

    // The file that keeps this module's dialog settings.
    QString PropertiesStoreFileName() const { return m_propertiesStoreFile; }

    QAction *ActionBrowseFolderAppData;
    QAction *ActionBrowseFolderAppDocuments;
    QAction *ActionBrowseFolderPersonal;
    QAction *ActionDeleteFolderLayout;
    QAction *ActionBrowseForFolder;
    // The folder and file editors of the settings pages: "Select Folder", "View Folder" and
    // "Clear"; "Open" and "Clear". Their buttons are served below, for every editor made of them.
    Ui::EditRepository *cxEditRepositoryFolderUtils;
    Ui::EditRepositoryItem *cxEditRepositoryFolderUtilsFolderName;
    Ui::EditRepositoryItem *cxEditRepositoryFolderUtilsFileName;
    // Chooses a folder, starting at the given one; empty when the user cancels. Tests replace it.
    static QString (*&FolderChooser())(const QString &title, const QString &start);

    QString FDialogTitle;

public slots:
    void ActionBrowseFolderAppDataExecute();
    void ActionBrowseFolderAppDocumentsExecute();
    void ActionBrowseFolderPersonalExecute();
    // Asks first, then deletes the layouts the program saved (the frame folders' layout and ui
    // files) and nothing else, whatever folder the layout switch names.
    void ActionDeleteFolderLayoutExecute();
    void cxEditRepositoryFolderUtilsFolderNamePropertiesButtonClick(QWidget *editor, int buttonIndex);
    void cxEditRepositoryFolderUtilsFileNamePropertiesButtonClick(QWidget *editor, int buttonIndex);

private:
    void createEditRepository();
    QString FFileName;
    QString m_fileDialogFilter;
    QString m_fileDialogInitialDir;
    QString m_propertiesStoreFile;
};

// Opens the folder (environment variables expanded) in the file manager.
void OpenFolderInExplorer(const QString &folder);

// Opens the file with the application associated with its type, after asking when `ask` is set.
// A file without an extension or of a type the desktop does not know is left alone.
void OpenFileWithAssociatedApplication(const QString &fileName, bool ask);

// Tells the user of a file the program could not write, unless the folder's failure was told
// already (a full disk fails every write until space is freed).
void ReportFileWriteFailure(const Sys::FileWriteError &error);

// The recently-used lists of edit items, kept one entry a line in <data folder>/Settings/<item
// name>.txt whatever the settings switch says. A list that cannot be read stays as it is; one
// that cannot be written keeps its old file and is reported once.
QString GetMRUFileName(const QString &itemName);
void LoadMRUItems(const QString &itemName, QStringList &items);
void SaveMRUItems(const QString &itemName, const QStringList &items);
void AddMRUItem(QStringList &items, const QString &value, bool allowDuplicate);
