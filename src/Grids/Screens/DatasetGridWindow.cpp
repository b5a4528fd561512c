/*
 * Shows the rows of a data source in a modal window with a generated grid, whose layout is kept
 * under the given settings name. InstallDatasetGridWindow registers the function with the
 * TDatasetGridWindow hook, through which callers reach it. The source must not be null, but its
 * dataset may be missing or closed.
 */
#include "Grids/Screens/DatasetGridWindow.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "Grids/Screens/FrameQGrid.h"
#include "Grids/InitQGrid.h"
#include "Grids/QGridHelpers.h"
#include "Helper/Ui/FormHelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/WindowPlacement.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"

static void showDatasetGridWindow(const QString &caption, Data::DataSource *source, const QString &settingsName)
{
    QWidget *ownerForm = Ui::MainForm();
    QDialog form(nullptr);
    form.setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    form.setSizeGripEnabled(true);
    form.setWindowTitle(caption);
    QScreen *screen = ownerForm && ownerForm->screen() ? ownerForm->screen() : QGuiApplication::primaryScreen();
    const QRect monitor = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // Four fifths of the screen each way: 1920 by 1080 gives 1536 by 864.
    form.resize(int(monitor.width() * 0.8), int(monitor.height() * 0.8));
    Ui::CentreOnOwner(&form, ownerForm);
    if (GetScaleFactorForWindow(ownerForm) == 100)
        form.setFont(QApplication::font());

    auto *grid = new TFrameQGrid(&form, settingsName);
    auto *layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setMinimumSize(0, 0);
    layout->addWidget(grid);

    if (Data::Dataset *dataset = source->dataSet(); dataset && dataset->isActive())
        dataset->first();
    // The order matters: the source supplies the fields, the fields make the columns, and the
    // saved layout is then laid over those columns.
    grid->SetDataSource(source);
    Ui::GridTableView *view = grid->cxGridFrameQGridDBTableView1;
    InitQGridFromFields(grid, view, grid->DataSourceFrameQGrid);
    grid->RestoreLayout();
    // Set after the restore, so a saved layout cannot bring the footer back.
    view->setFooterVisible(false);
    view->setNavigatorVisible(true);
    view->navigator()->setInfoPanelVisible(true);
    ApplyGridBestFit(view);

    form.exec();
    layout->removeWidget(grid);
    // The frame saves its layout in its destructor, here while the form still exists.
    delete grid;
}

void InstallDatasetGridWindow()
{
    TDatasetGridWindow::install(showDatasetGridWindow);
}
