// The pages of the reports tile and the PDF viewer tile.
#include <memory>

#include "Database/DMDatabase.h"
#include "Platform/Data/Query.h"
#include "Platform/Ui/Component.h"
#include "Reports/FrameLayoutFastReport.h"
#include "Reports/FramePDFViewer.h"
#include "Shell/TileScreens.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Tickets/Data/TicketTableFamily.h"
#include "Tickets/Data/WeighOutSettings.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"

namespace {

// The date filter reads the registered ticket tables as it starts: on a new database they are
// made first, as the weighing screen makes them.
void ensureRegisteredTicketTables()
{
    if (!DMDatabase || !DMDatabase->SchemaUpdateEnabled)
        return;
    std::unique_ptr<TDMTicketNumber> register_(Ui::Create<TDMTicketNumber>(nullptr));
    Data::Query *tables = register_->QueryTicketNumber;
    if (!tables->isActive())
        tables->open();
    TicketTableFamily::Update(tables);
}

} // namespace

void RegisterReportScreens()
{
    TTileScreen reports;
    reports.create = [](TTileScreenContext &context) -> QWidget * {
        ensureRegisteredTicketTables();
        auto *page = Ui::Create<TFrameLayoutFastReport>(context.mainWindow);
        page->FDateFilter->SetTicketTableName(TWeighOutSettings().DefaultTicketTable);
        page->FDateFilter->ActionFilterDateLast->trigger();
        return page;
    };
    TileScreens::Register(QStringLiteral("TFrameLayoutFastReport"), std::move(reports));

    TTileScreen viewer;
    viewer.create = [](TTileScreenContext &) -> QWidget * { return new TFramePDFViewer(nullptr); };
    TileScreens::Register(QStringLiteral("TFramePDFViewer"), std::move(viewer));
}
