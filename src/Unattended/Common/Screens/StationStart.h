#pragma once

#include <QList>

class QPushButton;
class TDMCardReader2;
namespace Data {
class Query;
} // namespace Data
class TFrameIPCamera;
class TFrameUnattendedKiosk;
namespace Ui {
class Grid;
class GridTableView;
class LayoutControl;
class WizardControl;
} // namespace Ui

// What a touch station does as it starts, once its parts are made.
class TStationStart {
public:
    // Which view each grid showed is kept in the station's settings file and read back from it
    // where the file exists; the layout's groups show no borders.
    static void RestoreViews(TFrameUnattendedKiosk &kiosk, const QList<Ui::Grid *> &grids, Ui::LayoutControl *layout);
    // Re-print (the wizard's second button of the station's own) where the site allows it, and
    // Weigh In where the site weighs in and out.
    static void ShowSiteButtons(TFrameUnattendedKiosk &kiosk, Ui::WizardControl *wizard, QPushButton *weighIn);
    // The cameras of this computer's scale shown (none where capture is off), the card reader
    // the "cardreader-name" switch names made when it has no definition yet, and the process
    // log's lines bound to the program's log.
    static void StartDevices(TFrameUnattendedKiosk &kiosk, TFrameIPCamera *camera, TDMCardReader2 *reader, Ui::GridTableView *logLines);
    // The lists the driver picks from, those not open yet, read beside the window: where another
    // computer holds a table the station starts without its list, told once, and reads it once
    // the table is free.
    static void OpenPickLists(const QList<Data::Query *> &lists);
};
