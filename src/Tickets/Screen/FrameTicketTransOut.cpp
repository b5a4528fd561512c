// The list of the RZV6000 terminal's transactions on the weighing screen.
#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include "Database/Log/DMLog.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Grids/QGridHelpers.h"
#include "Media/DMRZVFolderMonitor.h"
#include "Platform/Ui/DBNavigator.h"
#include "Platform/Ui/GridTableView.h"
#include "Platform/Ui/LayoutControl.h"
#include "Platform/Ui/MessageDialog.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Tickets/Screen/FrameTicket.h"

void TFrameTicket::InitTransOutGrid()
{
    const QString folder = WeighOutSettings ? WeighOutSettings->RZVFServerFolder.trimmed() : QString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        dxLayoutGroupTransOut->setVisible(false);
        return;
    }
    try {
        FolderMonitor = new TDMRZVFolderMonitor(this);
    } catch (const VdError &e) {
        // The screen weighs without the list; the site learns why it is missing.
        dxLayoutGroupTransOut->setVisible(false);
        if (DMLog)
            DMLog->Add(QStringLiteral("RZV6000"), QStringLiteral("Error"), e.message(), folder, QString());
        Ui::MessageDlg(QStringLiteral("The RZV6000 transactions cannot be shown:\n\n%1").arg(e.message()), Ui::MsgDlgType::Error, Ui::mbOK);
        return;
    }
    FolderMonitor->SetMonitoredFolder(folder);
    FolderMonitor->QueueFile(QStringLiteral("Trans-Out.txt"));

    const QString settingsName = LabelTransOutGridPlace->text();
    if (dxLayoutItemTransOutGrid->control() == LabelTransOutGridPlace)
        dxLayoutItemTransOutGrid->replaceControl(nullptr);
    LabelTransOutGridPlace->hide();
    dxLayoutGroupTransOut->setVisible(true);

    TransOutGrid = new TFrameQGrid(this, settingsName);
    TransOutGrid->setObjectName(QStringLiteral("TransOutGrid"));
    // The terminal's many columns scroll; they must not push the ticket off the screen.
    TransOutGrid->setMinimumWidth(320);
    TransOutGrid->SetSettingsFolder(QDir(TDMFolderUtils().GetLayoutFolder()).filePath(settingsName));
    TransOutGrid->SetLayoutFileName(settingsName + QStringLiteral("_grid.ini"));
    TransOutGrid->SetPrintFileName(settingsName + QStringLiteral("_print.bin"));
    Ui::GridTableView *view = TransOutGrid->cxGridFrameQGridDBTableView1;
    view->options.deleting = true;
    view->options.checkBoxesOnRows = true;
    view->options.multiSelect = true;
    view->optionsChanged();
    view->navigator()->setConfirmDelete(GridConfirmDeleteSetting());
    dxLayoutItemTransOutGrid->replaceControl(TransOutGrid);
    dxLayoutItemTransOutGrid->setVisible(true);
    view->setNavigatorVisible(true);
    TransOutGrid->HideCustomNavigatorButtons();
    TransOutGrid->SetDataSource(FolderMonitor->DataSourceTransOut);
    CreateColumnsFromFields(view, FolderMonitor->DataSourceTransOut);
    view->setGridMode(true);
    TransOutGrid->RestoreLayout();
}
