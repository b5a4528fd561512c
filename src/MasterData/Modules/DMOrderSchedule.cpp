// Scheduled tickets of the order the user is looking at: the dialog (which the screens install),
// filled from the current order, item, zone and locations, writes them into the ticket table that
// applies.
#include "MasterData/Modules/DMOrder.h"

#include <QRect>
#include <QSize>

#include "MasterData/Modules/DMCustomer.h"
#include "MasterData/Modules/Support/FieldHelpers.h"
#include "MasterData/Modules/OrderScheduleDialog.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/Application.h"

QSize TDMOrder::ScheduleDialogSize(const QRect &workArea)
{
    // Single steps of a tenth, as the sizes have always been figured, truncated.
    const double tenthWidth = workArea.width() / 10.0;
    const double tenthHeight = workArea.height() / 10.0;
    const int width = int(tenthWidth * (workArea.width() < 1920 ? 7.0 : 5.7));
    const int height = int(tenthHeight * 7.5);
    return {width, height};
}

QString TDMOrder::ScheduleTicketTableName() const
{
    QString table = CurrentRowText(QueryItems, "ticket_table");
    if (table.isEmpty())
        table = CurrentRowText(QueryOrder, "ticket_table");
    if (table.isEmpty())
        table = CurrentRowText(DataSourceCustomer->dataSet(), "ticket_table");
    return table;
}

void TDMOrder::ActionScheduleExecute()
{
    try {
        schedule();
    } catch (const std::exception &error) {
        Ui::ShowException(error);
    }
}

void TDMOrder::schedule()
{
    // An empty name is the dialog's to refuse.
    const QString ticketTable = ScheduleTicketTableName();
    TOrderScheduleDialog::call(*this, ticketTable);
}
