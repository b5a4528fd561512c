/*
 * Carries out the steps of a station's start: views restored, buttons shown as the site allows,
 * devices and log connected, pick lists opened. The steps are separate static functions that share
 * no state, so the caller decides their order.
 */
#include "Unattended/Common/Screens/StationStart.h"

#include <QFile>
#include <QPushButton>

#include "Database/FirstListReads.h"
#include "Database/Log/DMLog.h"
#include "Devices/Readers/DMCardReader2.h"
#include "Devices/Readers/DMCardReader2Settings.h"
#include "Grids/InitQGrid.h"
#include "Helper/Ui/LayoutControlHelpers.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Unattended/Common/Screens/FrameUnattendedKiosk.h"
#include "Unattended/Common/Screens/SelectionGrid.h"
#include "Unattended/Common/Screens/StationCameras.h"

void TStationStart::RestoreViews(TFrameUnattendedKiosk &kiosk, const QList<Ui::Grid *> &grids, Ui::LayoutControl *layout)
{
    // Each grid is handed to the store before the store is read, so that the read can bring back
    // the view it showed.
    for (Ui::Grid *grid : grids)
        TSelectionGrid::KeepShownView(kiosk.PropertiesStore(), grid);
    if (QFile::exists(kiosk.SettingsFileName()))
        kiosk.PropertiesStore()->RestoreFrom();
    HideLayoutGroupBorders(layout);
}

void TStationStart::ShowSiteButtons(TFrameUnattendedKiosk &kiosk, Ui::WizardControl *wizard, QPushButton *weighIn)
{
    wizard->customButton(1)->setVisible(kiosk.WeighOutSettings()->AllowReprint != 0);
    weighIn->setVisible(kiosk.WeighOutSettings()->GetAllowInOut());
}

void TStationStart::StartDevices(TFrameUnattendedKiosk &kiosk, TFrameIPCamera *camera, TDMCardReader2 *reader, Ui::GridTableView *logLines)
{
    if (camera)
        TStationCameras::Show(kiosk, camera);
    // Without the switch, or with an empty name after it, the reader's definitions are left as
    // they are.
    if (const std::optional<QString> name = Sys::FindCmdLineSwitchValue(QStringLiteral("cardreader-name")); name && !name->isEmpty())
        reader->GetSettings()->EnsureDevice(*name);
    if (DMLog) {
        InitQGridFromFieldsPlain(&kiosk, logLines, DMLog->DataSourceLog);
        // The log's few lines below the pages get its room, not a box for grouping it.
        logLines->options.groupByBox = false;
        // Comes after the option is changed, so that the table takes the new value up.
        logLines->optionsChanged();
    }
}

void TStationStart::OpenPickLists(const QList<Data::Query *> &lists)
{
    // One object serves the whole loop, so the lists are read as one batch.
    TFirstListReads reads;
    // A list already open is skipped and keeps its row.
    for (Data::Query *list : lists)
        if (!list->isActive())
            reads.Open(*list, QStringLiteral("Reading the terminal's lists..."));
}
