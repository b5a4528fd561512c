/*
 * Shows a dataset in a modal window with one grid, its navigator and deletion switched on. The
 * install function registers this as the way detail grid dialogs are shown; each call then builds
 * the window, lets the caller's set-up adjust the grid, and waits until it is closed. The form and
 * grid live for one call only, while the data source stays the caller's.
 */
#include "Tickets/Screen/Dialogs/DetailGridWindow.h"

#include <QDialog>
#include <QVBoxLayout>

#include "Database/DMDatabase.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Helper/Ui/FormHelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/WindowPlacement.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Settings/Store/FDConnectionSettings.h"

static void showDetailGridWindow(QObject *owner, const TDetailGridWindow &window, Data::DataSource *dataSource, const TDetailGridSetUp &setUp)
{
    QDialog form(Ui::MainForm());
    form.setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    form.setSizeGripEnabled(true);
    form.setWindowTitle(window.caption);
    // The grid is built with the caller's owner, but adding it to the layout makes it a child of
    // the form.
    auto *grid = new TFrameQGrid(owner, window.settingsName);
    auto *layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window takes the size asked for, whatever the grid would like.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setMinimumSize(0, 0);
    layout->addWidget(grid);
    // A QSize is valid when neither side is negative, so a default one (-1 by -1) leads to the
    // percentages of the work area.
    if (window.fixedSize.isValid())
        form.resize(window.fixedSize);
    else
        SetSizeToWorkAreaPercent(&form, window.heightPercent, window.widthPercent, Ui::MainForm());
    Ui::CentreOnOwner(&form);

    grid->SetDataSource(dataSource);
    Ui::GridTableView *view = grid->cxGridFrameQGridDBTableView1;
    view->setFooterVisible(false);
    // The set-up runs once the grid has its data, and may be empty. It can override the hidden
    // footer above, but the navigator and deletion settings below are made after it and win.
    if (setUp)
        setUp(grid->cxGridFrameQGrid, view, grid->DataSourceFrameQGrid);
    view->setNavigatorVisible(true);
    view->navigator()->setInfoPanelVisible(true);
    grid->HideCustomNavigatorButtons();
    view->options.deleting = true;
    const TDBBehaviourKeys *settings = DMDatabase ? DMDatabase->GetConnectionSettings() : nullptr;
    // Deletions are confirmed unless settings exist and turn it off: no database module or no
    // settings means asking.
    view->navigator()->setConfirmDelete(!settings || settings->ConfirmDelete);
    view->optionsChanged();
    view->applyBestFit();

    // Blocks until the window is closed, so the dataset's state is read as the user left it.
    form.exec();

    Data::Dataset *rows = dataSource ? dataSource->dataSet() : nullptr;
    if (rows && (rows->state() == Data::DatasetState::Edit || rows->state() == Data::DatasetState::Insert)) {
        try {
            rows->post();
        } catch (const std::exception &) {
        }
    }
    // The grid is deleted while the form still exists, so the form's destructor no longer finds it
    // among its children.
    layout->removeWidget(grid);
    delete grid;
}

void InstallDetailGridWindow()
{
    TDetailGridDialog::install(showDetailGridWindow);
}
