#pragma once

#include <QString>
#include <utility>

#include "Platform/Ui/Core/Component.h"
#include "Shell/TileScreens.h"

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
    TileScreens::Register(className, std::move(screen));
}
