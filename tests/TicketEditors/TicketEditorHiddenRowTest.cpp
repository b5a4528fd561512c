#include <QTest>

#include "EditorFixture.h"
#include "TicketEditors/EditorInItsWindow.h"
#include "TicketEditors/RowTheSearchHides.h"
#include "Tickets/Data/DMTickets.h"

namespace {

class TicketEditorHiddenRow : public EditorFixture {};

// The standard ticket editor, as the office's record editors: while the tickets' search hides
// the ticket in focus its inspector shows none of it and takes no typing.
TEST_P(TicketEditorHiddenRow, TheInspectorShowsAndTakesNoTicketTheSearchHides)
{
    const int serial = addTicket(7, "2024-03-05 10:00:00");
    openEditor();
    ASSERT_TRUE(ShowInTheMainWindow(mainWindow.get(), editor));
    chooseDay(QDate(2024, 3, 5));
    ASSERT_TRUE(list()->locate("serial_number", serial));
    const QStringList faults = RowTheSearchHidesFaults(QStringLiteral("Tickets"), editor, view(), QStringLiteral("ticket_number"),
                                                        QStringLiteral("purchase_order"));
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket WHERE purchase_order = 'Typed over'"), 0) << "nothing typed was stored";
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketEditorHiddenRow, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
