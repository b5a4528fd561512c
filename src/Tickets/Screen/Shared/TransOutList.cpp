/*
 * Shows a terminal's transaction file as a grid on a weighing screen and lets a ticket use one
 * ticked row of it. BuildTransOutList starts the monitor, puts the grid in the placeholder's place
 * and binds it to the monitor's data source. The pointers it returns, both null when no list was
 * built, go into the later calls, which turn the ticked row into a dataset record: several ticks
 * are refused first, and the record is deleted only once its ticket is stored.
 */
#include "Tickets/Screen/Shared/TransOutList.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScopeGuard>

#include "Database/Log/DMLog.h"
#include "Grids/QGridHelpers.h"
#include "Grids/Screens/FrameQGrid.h"
#include "FolderImport/Data/DMRZVFolderMonitor.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Settings/Folders/DMFolderUtils.h"

TransOutList BuildTransOutList(QWidget *screen, const QString &folder, Ui::LayoutGroup *group, Ui::LayoutItem *place, QLabel *placeholder)
{
    TransOutList list;
    const QString monitored = folder.trimmed();
    // A path of blanks alone counts as none, and a path that leads to a file is turned down as
    // well.
    if (monitored.isEmpty() || !QFileInfo(monitored).isDir()) {
        group->setVisible(false);
        return list;
    }
    try {
        // When the constructor throws, nothing is assigned, so the list goes back with both
        // pointers null.
        list.monitor = new TDMRZVFolderMonitor(screen);
    } catch (const VdError &e) {
        // The screen weighs without the list; the site learns why it is missing.
        group->setVisible(false);
        if (DMLog)
            DMLog->Add(QStringLiteral("RZV6000"), QStringLiteral("Error"), e.message(), monitored, QString());
        Ui::MessageDlg(QStringLiteral("The RZV6000 transactions cannot be shown:\n\n%1").arg(e.message()), Ui::MsgDlgType::Error, Ui::mbOK);
        return list;
    }
    list.monitor->SetMonitoredFolder(monitored);
    list.monitor->QueueFile(QStringLiteral("Trans-Out.txt"));

    // This text names the grid's settings folder and its files, so changing the label's text makes
    // the grid look for its layout elsewhere.
    const QString settingsName = placeholder->text();
    if (place->control() == placeholder)
        place->replaceControl(nullptr);
    placeholder->hide();
    group->setVisible(true);

    auto *grid = new TFrameQGrid(screen, settingsName);
    list.grid = grid;
    grid->setObjectName(QStringLiteral("TransOutGrid"));
    // The terminal's many columns scroll; they must not push the ticket off the screen.
    grid->setMinimumWidth(320);
    grid->SetSettingsFolder(QDir(TDMFolderUtils().GetLayoutFolder()).filePath(settingsName));
    grid->SetLayoutFileName(settingsName + QStringLiteral("_grid.ini"));
    grid->SetPrintFileName(settingsName + QStringLiteral("_print.bin"));
    Ui::GridTableView *view = grid->cxGridFrameQGridDBTableView1;
    view->options.deleting = true;
    view->options.checkBoxesOnRows = true;
    view->options.multiSelect = true;
    view->optionsChanged();
    view->navigator()->setConfirmDelete(GridConfirmDeleteSetting());
    place->replaceControl(grid);
    place->setVisible(true);
    view->setNavigatorVisible(true);
    grid->HideCustomNavigatorButtons();
    grid->SetDataSource(list.monitor->DataSourceTransOut);
    // The columns are made from the source's fields before RestoreLayout below, so that the saved
    // layout finds them.
    CreateColumnsFromFields(view, list.monitor->DataSourceTransOut);
    view->setGridMode(true);
    // The terminal's ids and product names whole, in the columns of the transactions read so
    // far and again as the terminal writes more.
    KeepGridColumnsFitted(view, grid->LayoutFileName());
    grid->RestoreLayout();
    return list;
}

namespace {

QList<int> tickedRows(const TFrameQGrid *grid)
{
    // A missing grid counts as no ticks, which is why the functions below can take a null one.
    return grid ? grid->cxGridFrameQGridDBTableView1->selectedRecordIndexes() : QList<int>();
}

} // namespace

bool RefusedForSeveralTransactions(const TFrameQGrid *grid)
{
    if (tickedRows(grid).size() < 2)
        return false;
    Ui::MessageDlg(QStringLiteral("Please select only one RZV6000 transaction."), Ui::MsgDlgType::Error, Ui::mbOK);
    return true;
}

Data::Dataset *StandOnTickedTransaction(TDMRZVFolderMonitor *monitor, const TFrameQGrid *grid)
{
    const QList<int> ticked = tickedRows(grid);
    Data::Dataset *transactions = monitor ? monitor->QueryTransOut : nullptr;
    // An index at or past the record count has no record to stand on: with 5 records, 0 to 4 pass
    // and 5 gives null.
    if (!transactions || !transactions->isActive() || ticked.size() != 1 || ticked.first() >= transactions->recordCount())
        return nullptr;
    // Row indexes start at 0 and record numbers at 1, so the third row, index 2, is record 3.
    transactions->setRecNo(ticked.first() + 1);
    return transactions;
}

void DeleteUsedTransaction(TDMRZVFolderMonitor *monitor, const TFrameQGrid *grid)
{
    // The row ticked is the one the ticket used, wherever the list's cursor went meanwhile.
    Data::Dataset *transactions = StandOnTickedTransaction(monitor, grid);
    // Getting past this also proves that the grid exists, since without one no row is ticked.
    if (!transactions || transactions->isEmpty())
        return;
    Ui::DBNavigator *navigator = grid->cxGridFrameQGridDBTableView1->navigator();
    navigator->setConfirmDelete(false);
    // Runs on every way out, also when the delete throws, so the navigator does not stay without
    // its question.
    const auto askAgain = qScopeGuard([navigator] { navigator->setConfirmDelete(GridConfirmDeleteSetting()); });
    transactions->deleteRecord();
}
