#include "Reports/Screens/TicketPrinterEditorScreen.h"

#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Ui/Core/Component.h"
#include "Reports/Printers/DMPrinter.h"
#include "Reports/Screens/FrameEditorTicketPrinter.h"
#include "Shell/TileScreens.h"

void RegisterTicketPrinterEditorScreen()
{
    TTileScreen screen;
    screen.create = [](TTileScreenContext &context) -> QWidget * {
        // Printers their server did not list as the program started are asked for again.
        if (DMPrinter)
            DMPrinter->ListAgainIfUnanswered();
        auto *page = Ui::Create<TFrameEditorTicketPrinter>(context.mainWindow);
        page->setContentsMargins(0, 0, 0, 0);
        return page;
    };
    // Its rows' ticket table is chosen from the program's copy of the register.
    screen.listsTheTicketTables = true;
    screen.afterShow = [](QWidget *page, TTileScreenContext &) { static_cast<TFrameEditorTicketPrinter *>(page)->DragAcceptFiles(true); };
    screen.beforeFree = [](QWidget *page, TTileScreenContext &context) {
        if (!context.terminating)
            static_cast<TFrameEditorTicketPrinter *>(page)->DragAcceptFiles(false);
    };
    screen.refreshLookups = [](TTileScreenContext &) {
        if (DMLookupTables)
            DMLookupTables->LoadTicketPrinters();
    };
    // The page's own module is gone by then: the cache reads what was saved.
    screen.refreshAfterFreeingModule = true;
    screen.beforeLeave = [](QWidget *page, TTileScreenContext &) { return TFrameEditor::AskToSaveChangesOf(page); };
    TileScreens::Register(QStringLiteral("TFrameEditorTicketPrinter"), screen);
}
