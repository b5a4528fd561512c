// The Tickets tile's grid and inspector show a ticket's weights twice: in the database's unit
// (gross, tare, net), which the operator corrects, and in the ticket's unit beside them. The
// columns of the database's unit name it, on every computer: the figures are bare numbers, and on
// a computer that weighs in another unit 30,000 beside the ticket's 13,610 kg must not be read,
// or typed, as kilograms.
#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

#include "Grids/InitVerticalGrid.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"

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

TEST_F(StoredUnitLabels, TheDatabasesWeightsNameTheirUnitOnEveryComputer)
{
    const struct {
        const char *computerUnit;
        const char *gross, *tare, *net, *ticketGross;
    } cases[] = {
        {"kg", "Gross (lb)", "Tare (lb)", "Net (lb)", "Ticket Gross"},
        {"lb", "Gross (lb)", "Tare (lb)", "Net (lb)", "Ticket Gross"},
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

// The Tickets tile's inspector of a kilogram computer: each weight row names the pounds of its
// first cell beside the ticket's own unit.
TEST_F(StoredUnitLabels, TheInspectorsWeightRowsNameThePounds)
{
    openAsComputerIn(QStringLiteral("kg"));
    query()->append();
    field("gross")->setAsInteger(30000);
    field("tare")->setAsInteger(12040);
    QWidget form;
    form.resize(420, 700);
    auto *grid = new Ui::VerticalGrid(&form);
    grid->resize(420, 700);
    InitVerticalGridTicket(grid, tickets.get(), QString());
    grid->expandAll();
    const QModelIndexList rows = grid->model()->match(grid->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("Gross (lb) / Ticket Gross"), 1,
                                                      Qt::MatchExactly | Qt::MatchRecursive);
    EXPECT_EQ(rows.size(), 1) << "the gross row names the pounds";
    const QModelIndexList nets = grid->model()->match(grid->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("Net (lb) / Ticket Net"), 1,
                                                      Qt::MatchExactly | Qt::MatchRecursive);
    EXPECT_EQ(nets.size(), 1) << "the net row names the pounds";
    if (const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        form.show();
        if (!rows.isEmpty())
            grid->scrollTo(rows.first(), QAbstractItemView::PositionAtCenter);
        QCoreApplication::processEvents();
        form.grab().save(QDir(folder).filePath(QStringLiteral("tickets-inspector-kilogram-computer.png")));
    }
    query()->cancel();
}

} // namespace
