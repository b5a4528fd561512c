// How the fuel-depot kiosk shows its lists: big cards in six view modes or a table, a find
// panel with the on-screen keyboard on a touch monitor, the header folded on a low screen, the
// folding instructions panel and the process log.
#include "Unattended/FuelDepotKiosk/Screens/FrameUnattendedTouchQOV.h"

#include <QApplication>
#include <QLayout>
#include <QMenu>

#include "Helper/Ui/FormHelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/TouchKeyboard.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Unattended/FuelDepotKiosk/Data/DMUnattendedQOV.h"

Ui::GridTableView *TFrameUnattendedTouchQOV::TableViewOfPage(int page) const
{
    return page >= PageOperation && page <= PageTrailer1 ? FTableViews.value(page - PageOperation) : nullptr;
}

Data::Dataset *TFrameUnattendedTouchQOV::DatasetOfPage(int page) const
{
    return page >= PageOperation && page <= PageTrailer1 ? FDatasets.value(page - PageOperation) : nullptr;
}

// A table fits its columns to what it holds; a card list offers the view modes on a long press
// or right click. Pages without a list offer nothing.
void TFrameUnattendedTouchQOV::fitListView(int page)
{
    Ui::Grid *grid = GridOfPage(page);
    if (!grid) {
        dxLayoutControl1->setContextMenuPolicy(Qt::DefaultContextMenu);
        return;
    }
    if (grid->activeLevel() == 1) {
        TableViewOfPage(page)->applyBestFit();
        dxLayoutControl1->setContextMenuPolicy(Qt::DefaultContextMenu);
    } else {
        dxLayoutControl1->setContextMenuPolicy(Qt::CustomContextMenu);
    }
}

void TFrameUnattendedTouchQOV::showTablesList()
{
    // One table needs no choice. While the keyboard is up the buttons and cards keep the little
    // height left, where the list would show its header only.
    if (!FDMUnattended)
        return;
    const Data::Dataset *tables = FDMUnattended->FDQueryTicketNumber;
    cxGridTicketNumberDBTableView1->setVisible(tables->isActive() && tables->recordCount() > 1 && !dxLayoutGroupKeyboard->isExpanded());
    // The page keeps the room of what it shows now, measured once its layout has let go of the
    // list's.
    cxGridTicketNumberDBTableView1->parentWidget()->layout()->activate();
    KeepRoomForShownPage(dxWizardControl1);
}

void TFrameUnattendedTouchQOV::DBLayoutViewNavigatorButtonsButtonClick(int page, int buttonIndex, bool &handled)
{
    if (buttonIndex != 17)
        return;
    dxLayoutControl1->setContextMenuPolicy(Qt::DefaultContextMenu);
    Ui::Grid *grid = GridOfPage(page);
    if (!grid || grid->activeLevel() == 1)
        return;
    grid->setLevelVisible(0, false);
    grid->setLevelVisible(1, true);
    TableViewOfPage(page)->applyBestFit();
    handled = true;
}

void TFrameUnattendedTouchQOV::DBTableViewNavigatorButtonsButtonClick(int page, int buttonIndex, bool &handled)
{
    if (buttonIndex != 16)
        return;
    dxLayoutControl1->setContextMenuPolicy(Qt::CustomContextMenu);
    Ui::Grid *grid = GridOfPage(page);
    if (!grid || grid->activeLevel() == 0)
        return;
    grid->setLevelVisible(1, false);
    grid->setLevelVisible(0, true);
    handled = true;
}

void TFrameUnattendedTouchQOV::searchActivePage()
{
    // The keyboard is for a touch monitor; elsewhere the driver types on the keyboard he has.
    // The keyboard folds the header itself and puts it back as it was when it closes.
    const bool touch = IsFormOnTouchMonitor(window());
    TouchKeyboard1->setEnabled(true);
    if (!touch)
        FoldHeader();
    Ui::Grid *grid = GridOfPage(dxWizardControl1->activePageIndex());
    if (!grid)
        return;
    const bool visible = ToggleGridFindPanel(grid);
    if (touch)
        ShowKeyboard(visible);
}

void TFrameUnattendedTouchQOV::ActionToggleTouchKeyboardExecute()
{
    if (!IsFormOnTouchMonitor(window())) {
        // No keyboard off a touch monitor: the key says so by staying as the keyboard is.
        ActionToggleTouchKeyboard->setChecked(dxLayoutGroupKeyboard->isExpanded());
        return;
    }
    ShowKeyboard(ActionToggleTouchKeyboard->isChecked());
}

Ui::Grid *TFrameUnattendedTouchQOV::ActivePageGrid() const
{
    return GridOfPage(dxWizardControl1->activePageIndex());
}
