/*
 * Turns a folder of SQL scripts into a list of open queries, one per script that loads.
 * Construction only opens the module's local SQLite file; the list is filled afterwards by
 * AfterConstruction, which picks the folder, builds each item and appends it. The items' queries
 * run on the shared connection, not on the local one, so the two databases are independent here. A
 * script that fails is logged, shown to the user and skipped.
 */
#include "FolderImport/Data/DMFolderMonitor.h"

#include <QDir>
#include <QFileInfo>

#include "Database/DMDatabase.h"
#include "Database/Log/DMLog.h"
#include "Database/Helpers/Dbhelpers.h"
#include "FolderImport/Data/DMRZVFolderMonitor.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Controls/Markup.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace {

void log(const QString &type, const QString &message1, const QString &message2, const QString &message3)
{
    if (!DMLog)
        return;
    try {
        DMLog->Add(QStringLiteral("DMFolderMonitor"), type, message1, message2, message3);
    } catch (const VdError &) {
        // The items come regardless.
    }
}

// An empty SQL folder stays empty, because QDir would resolve an empty path against the working
// folder and could find an unrelated folder there.
QString moduleFolderIn(const QString &sqlFolder)
{
    return sqlFolder.isEmpty() ? QString() : QDir(sqlFolder).filePath(TVdMonitoredItem::ScriptFolderName);
}

} // namespace

TDMFolderMonitor::TDMFolderMonitor(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMFolderMonitor"));
    FDConnection1 = TDMRZVFolderMonitor::CreateConnection(this);
    TDMRZVFolderMonitor::OpenDatabase(FDConnection1);
}

// The items go before the connection, and one by one, since the order in which a vector destroys
// its elements is not guaranteed.
TDMFolderMonitor::~TDMFolderMonitor()
{
    // In list order, each closing its query and ending its watch.
    for (auto &item : MonitoredItems)
        item.reset();
    MonitoredItems.clear();
    FDConnection1->close();
}

void TDMFolderMonitor::AfterConstruction()
{
    LoadMonitoredItems();
}

// The folder's existence decides, not its content: an engine folder without a single script still
// hides the common one.
QString TDMFolderMonitor::ItemFolder()
{
    const QString engine = moduleFolderIn(CurrentSQLFolder());
    if (!engine.isEmpty() && QFileInfo(engine).isDir())
        return engine;
    const QString common = moduleFolderIn(CurrentCommonSQLFolder());
    if (!common.isEmpty() && QFileInfo(common).isDir())
        return common;
    return {};
}

// If a step throws, the unique_ptr frees the half-made item and the list never sees it.
std::unique_ptr<TVdMonitoredItem> TDMFolderMonitor::CreateItem(const QString &path)
{
    auto item = std::make_unique<TVdMonitoredItem>();
    item->SetFileName(path);
    item->Query->setConnection(SharedConnection());
    item->Query->open();
    return item;
}

void TDMFolderMonitor::LoadMonitoredItems()
{
    // Cleared before the folder check, so a reload that finds no folder leaves an empty list
    // rather than the earlier items.
    MonitoredItems.clear();
    const QString folder = ItemFolder();
    if (folder.isEmpty()) {
        log(QStringLiteral("Warning"), QStringLiteral("There is no folder of monitored SQL files."),
            QDir::toNativeSeparators(moduleFolderIn(CurrentSQLFolder())), QDir::toNativeSeparators(moduleFolderIn(CurrentCommonSQLFolder())));
        return;
    }
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        // Caught per file, so that one bad script does not keep the later ones from loading.
        try {
            MonitoredItems.push_back(CreateItem(file.absoluteFilePath()));
        } catch (const VdError &e) {
            log(QStringLiteral("Error"), QStringLiteral("A monitored SQL file was left out."), QDir::toNativeSeparators(file.absoluteFilePath()),
                e.message());
            Ui::MessageDlg(QStringLiteral("[B]%1[/B] must be renamed so that it meets the following requirements:\n\n").arg(Ui::EscapeMarkup(file.fileName())) +
                               QStringLiteral("File names must begin with a letter or underscore followed by other letters, numbers or underscore "
                                              "characters\n\n") +
                               QStringLiteral("Spaces and special characters are [B]not[/B] allowed"),
                           Ui::MsgDlgType::Error, Ui::mbClose);
        }
    }
}
