#pragma once

#include <QString>
#include <functional>

class QObject;
class QWidget;

// How the main window opens a feature screen as the page of a start-screen tile. Each screen's
// own subsystem registers its screen under the screen's class name ("TFrameTicket",
// "TFrameEditorCustomer" ...); the main window's tile handlers look the screens up by that name
// and run the common steps around them: disable the tile, make the data module (kept by the main
// window while the page is open), make the screen, show it, and on leaving free the screen, then
// refresh the lookups and free the module. A tile whose screens are not registered says that it
// is not available in this version.
struct TTileScreenContext {
    // The main window, owner of the screens that have one.
    QWidget *mainWindow = nullptr;
    // The module made by createDataModule; none when the screen has none.
    QObject *dataModule = nullptr;
    // The industry value the click took (WeighOutViewType); the leave steps see the same value.
    int weighOutViewType = 0;
    // While the program ends, leave steps skip what only matters to a running program.
    bool terminating = false;
};

struct TTileScreen {
    // The screen's data module, made without owner; none for screens that build their own data.
    std::function<QObject *(TTileScreenContext &context)> createDataModule;
    // Opens the module's data, makes the screen, binds its controls and sets up its grid and
    // inspector. The screen's owner is the main window unless the screen has none.
    std::function<QWidget *(TTileScreenContext &context)> create;
    // Steps that need the screen shown (accepting dropped files, opening its scale ...).
    std::function<void(QWidget *screen, TTileScreenContext &context)> afterShow;
    // The operator asked to leave the screen (Home, the back arrow, another tile, closing the
    // window): once, as the request begins, before what was typed is handed to its rows and
    // before any question of it. What runs from here to beforeLeave is the same request: a
    // store that the hand-over runs and the database refuses is told there, and beforeLeave
    // does not send it again.
    std::function<void(QWidget *screen, TTileScreenContext &context)> leaveRequested;
    // Before the screen is left, while it still shows (asking whether to save an edit): false
    // keeps the screen open.
    std::function<bool(QWidget *screen, TTileScreenContext &context)> beforeLeave;
    // Before the screen is freed (closing its devices, ...).
    std::function<void(QWidget *screen, TTileScreenContext &context)> beforeFree;
    // The shared lookups the screen's table feeds, refreshed on leaving unless the program ends;
    // before the module is freed, or after it when refreshAfterFreeingModule is set.
    std::function<void(TTileScreenContext &context)> refreshLookups;
    bool refreshAfterFreeingModule = false;
    // The screen lists the ticket tables or this computer's ticket printers as the program's copy
    // of them holds them (DMLookupTables): where no event tells that copy what other computers
    // register, it is read again as the screen opens, before the screen's module is made.
    bool listsTheTicketTables = false;
};

namespace TileScreens {

void Register(const QString &screenClass, TTileScreen screen);
void Unregister(const QString &screenClass);
// None when the screen is not part of this version.
const TTileScreen *Find(const QString &screenClass);

} // namespace TileScreens

// The hint of a tile whose screen is not part of this version, and the message of its click.
QString NotAvailableText();
// The same in the words a tile has room for above its caption; its tool tip gives the whole.
QString NotAvailableTileText();
