#pragma once

#include <QAction>
#include <QObject>

#include "Unattended/Common/Screens/KioskNamedParts.h"

// The actions of a touch station's visit under the names its design gives them, each tied to the
// station's handler of the same name: the light's Stop and Enter, Cancel, Refresh, Re-print (off
// until a ticket has printed), Weigh In, Weigh Out, Update Tare and Print; Ticket added, which the
// station ties itself as its own switches say; and the staff's keys with the keyboard toggle.
class TVisitActions {
public:
    template <class Station>
    static void Make(Station *station)
    {
        const auto action = [station](const char *name, const QString &text) { return TKioskNamedParts::Action(station, name, text); };
        station->ActionSignalStop = action("ActionSignalStop", QObject::tr("Stop"));
        station->ActionSignalEnter = action("ActionSignalEnter", QObject::tr("Enter"));
        station->ActionCancel = action("ActionCancel", QObject::tr("Cancel"));
        station->ActionRefresh = action("ActionRefresh", QObject::tr("Refresh"));
        station->ActionReprint = action("ActionReprint", QObject::tr("Re-print"));
        station->ActionWeighIn = action("ActionWeighIn", QObject::tr("Weigh In"));
        station->ActionWeighOut = action("ActionWeighOut", QObject::tr("Weigh Out"));
        station->ActionTare = action("ActionTare", QObject::tr("Update Tare"));
        station->ActionPrint = action("ActionPrint", QObject::tr("Print"));
        station->ActionTicketAdded = action("ActionTicketAdded", QObject::tr("Ticket added"));
        const TKioskNamedParts::StaffActions staff = TKioskNamedParts::MakeStaffActions(station);
        station->ActionClearWaitForZero = staff.clearWaitForZero;
        station->ActionProcessLogVisible = staff.processLogVisible;
        station->ActionEnterManualWeight = staff.enterManualWeight;
        station->ActionToggleTouchKeyboard = staff.toggleTouchKeyboard;
        station->ActionReprint->setEnabled(false);

        const auto tie = [station](QAction *made, void (Station::*handler)()) { TKioskNamedParts::Tie(made, &QAction::triggered, station, handler); };
        tie(station->ActionSignalStop, &Station::ActionSignalStopExecute);
        tie(station->ActionSignalEnter, &Station::ActionSignalEnterExecute);
        tie(station->ActionCancel, &Station::ActionCancelExecute);
        tie(station->ActionRefresh, &Station::ActionRefreshExecute);
        tie(station->ActionWeighIn, &Station::ActionWeighInExecute);
        tie(station->ActionWeighOut, &Station::ActionWeighOutExecute);
        tie(station->ActionPrint, &Station::ActionPrintExecute);
        tie(station->ActionTare, &Station::ActionTareExecute);
        tie(station->ActionReprint, &Station::ActionReprintExecute);
        tie(station->ActionClearWaitForZero, &Station::ActionClearWaitForZeroExecute);
        tie(station->ActionProcessLogVisible, &Station::ActionProcessLogVisibleExecute);
        tie(station->ActionEnterManualWeight, &Station::ActionEnterManualWeightExecute);
        tie(station->ActionToggleTouchKeyboard, &Station::ActionToggleTouchKeyboardExecute);
    }
};
