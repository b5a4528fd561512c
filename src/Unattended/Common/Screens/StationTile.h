#pragma once

#include <QString>
#include <utility>

#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Shell/TileScreens.h"

// Leaving a station's tile: a driver's operation under way is not dropped without a word. True
// when the tile may be left; No, the default, keeps the driver's page.
template <class Station>
bool AskToLeaveTheStation(QWidget *page)
{
    auto *station = qobject_cast<Station *>(page);
    if (!station || !station->OperationStarted())
        return true;
    return Ui::MessageDlg(QStringLiteral("A driver has an operation under way at this terminal. Leave the terminal and cancel it?"),
                          Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo, 0, Ui::mbNo) == Ui::mrYes;
}

// A touch station as a tile of the start screen, under its class name: the tile makes the
// station with the main window as its owner and opens its scale once the station shows.
template <class Station>
void RegisterStationTile(const QString &className)
{
    TTileScreen screen;
    screen.create = [](TTileScreenContext &context) -> QWidget * { return Ui::Create<Station>(context.mainWindow); };
    screen.afterShow = [](QWidget *page, TTileScreenContext &) {
        if (auto *station = qobject_cast<Station *>(page))
            station->OpenScale();
    };
    screen.beforeLeave = [](QWidget *page, TTileScreenContext &) { return AskToLeaveTheStation<Station>(page); };
    // It prints on this computer's printer rows of the ticket tables the lookups hold.
    screen.listsTheTicketTables = true;
    TileScreens::Register(className, std::move(screen));
}
