// The Tickets tile's grid and inspector show a ticket's weights twice: in the database's unit
// (gross, tare, net), which the operator corrects, and in the ticket's unit beside them. On a
// computer that weighs in another unit than the database's, the columns of the database's unit
// name it, so that 30,000 beside the ticket's 13,610 kg is not read, or typed, as kilograms.
#include <gtest/gtest.h>

#include "Database/Lookups/DMLookupTables.h"
#include "ImperialUnitTable.h"
#include "Platform/Ui/Core/Component.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "TicketsFixture.h"

namespace {

class StoredUnitLabels : public TicketsFixture {
protected:
    void SetUp() override
    {
        TicketsFixture::SetUp();
        useEngine(TicketEngine::SQLite);
        makeTicketModule();
        UseTheImperialUnitTable(*db());
    }
    void TearDown() override
    {
        useComputerUnit(QString());
        TicketsFixture::TearDown();
    }
    static void useComputerUnit(const QString &unit)
    {
        TWeighOutSettings settings;
        settings.DefaultTicketUnit = unit;
        settings.Save();
    }
    // The ticket list as the tile of a computer whose ticket unit is that one opens it.
    void openAsComputerIn(const QString &unit)
    {
        useComputerUnit(unit);
        tickets.reset(Ui::Create<TDMTickets>(nullptr));
        openTickets();
    }
    QString label(const char *column) { return field(column)->displayLabel(); }
};

TEST_F(StoredUnitLabels, TheDatabasesWeightsNameTheirUnitOnAComputerInAnotherUnit)
{
    const struct {
        const char *computerUnit;
        const char *gross, *tare, *net, *ticketGross;
    } cases[] = {
        {"kg", "Gross (lb)", "Tare (lb)", "Net (lb)", "Ticket Gross"},
        {"lb", "Gross", "Tare", "Net", "Ticket Gross"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.computerUnit);
        openAsComputerIn(QLatin1String(c.computerUnit));
        EXPECT_EQ(label("gross"), c.gross);
        EXPECT_EQ(label("tare"), c.tare);
        EXPECT_EQ(label("net"), c.net);
        EXPECT_EQ(label("ticket_gross"), c.ticketGross);
    }
}

} // namespace
