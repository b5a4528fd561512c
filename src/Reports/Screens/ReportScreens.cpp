// The pages of the reports tile and the PDF viewer tile.
#include <memory>

#include "Database/DMDatabase.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/Component.h"
#include "Reports/Screens/FrameLayoutFastReport.h"
#include "Reports/Viewer/FramePDFViewer.h"
#include "Shell/TileScreens.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Tickets/Tables/TicketTableFamily.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"

void RegisterReportScreens()
{
    TTileScreen reports;
    reports.create = [](TTileScreenContext &context) -> QWidget * {
        // The date filter reads the registered ticket tables as it starts.
        EnsureRegisteredTicketTables();
        auto *page = Ui::Create<TFrameLayoutFastReport>(context.mainWindow);
        // As the ticket editors open: where another computer holds the ticket table the page
        // opens on today, told once, instead of refusing to open after a second wait.
        page->FDateFilter->OpenAtTheNewestDay(TWeighOutSettings().DefaultTicketTable);
        return page;
    };
    // Its date filter chooses the ticket table from the register.
    reports.listsTheTicketTables = true;
    TileScreens::Register(QStringLiteral("TFrameLayoutFastReport"), std::move(reports));

    TTileScreen viewer;
    viewer.create = [](TTileScreenContext &) -> QWidget * { return new TFramePDFViewer(nullptr); };
    TileScreens::Register(QStringLiteral("TFramePDFViewer"), std::move(viewer));
}
