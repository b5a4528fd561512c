// A line's gross typed and saved while the server ends the session the save goes over (a restart,
// a cut cable) as it waits on another computer: told once, in a box, with no corner note beside
// it; nothing is stored and the line keeps what was typed; once the server is back, Save stores
// it once.
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "Grids/Screens/FrameQGrid.h"
#include "Platform/Data/Dataset/OpenCells.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Retail/Data/DMTicketsRetail.h"
#include "RetailScreenFixture.h"
#include "support/Operator/Alerts.h"
#include "support/Operator/GridCell.h"
#include "support/SecondSession.h"

namespace {

class SaleLostConnection : public RetailScreenFixture {
protected:
    void SetUp() override
    {
        RetailScreenFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(showOpenSaleWithOneLine(41));
        killer = OpenSecondSession(*db());
    }
    void TearDown() override
    {
        other.reset();
        killer.reset();
        RetailScreenFixture::TearDown();
    }

    // The session of this program that waits on the line another computer holds, ended by the
    // server as soon as it waits.
    void endTheWaitingSessionOnTheServer(QTimer &watch, bool &ended)
    {
        const bool postgres = GetParam() == TicketEngine::PostgreSQL;
        const QString waiting =
            postgres ? QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = current_database() AND wait_event_type = 'Lock' "
                                      "AND pid <> pg_backend_pid()")
                     : QStringLiteral("SELECT id FROM information_schema.processlist WHERE db = DATABASE() AND info LIKE 'UPDATE%' "
                                      "AND id <> CONNECTION_ID()");
        watch.setInterval(50);
        watch.callOnTimeout([&, postgres, waiting] {
            const QVariant session = killer->execSQLScalar(waiting);
            if (session.isNull() || ended)
                return;
            killer->execSQL(postgres ? QStringLiteral("SELECT pg_terminate_backend(%1)").arg(session.toLongLong())
                                     : QStringLiteral("KILL %1").arg(session.toLongLong()));
            ended = true;
            watch.stop();
        });
        watch.start();
    }

    // 12500 typed into the line's gross cell, Enter, and Save.
    void typeTheGrossAndSave() { typeTheLinesGrossAndSave(QStringLiteral("12500")); }
    int storedGross() { return count(QStringLiteral("SELECT gross FROM tickets_a_item WHERE parent_serial_number = 41")); }

    std::unique_ptr<Data::Connection> killer;
    std::unique_ptr<HeldByOtherComputer> other;
};

TEST_P(SaleLostConnection, IsToldOnceKeepsTheTypedLineAndSaveStoresItOnceTheServerIsBack)
{
    other = std::make_unique<HeldByOtherComputer>(*db());
    other->hold(QStringLiteral("SELECT serial_number FROM tickets_a_item WHERE parent_serial_number = 41"));
    QTimer watch;
    bool ended = false;
    endTheWaitingSessionOnTheServer(watch, ended);
    const qsizetype before = answerer->texts().size();
    const qsizetype alertsBefore = ShownAlertTexts().size();
    ASSERT_NO_FATAL_FAILURE(typeTheGrossAndSave());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended && answerer->texts().size() > before; }, 30000)) << "nothing was told";
    QTest::qWait(200);
    watch.stop();
    const QStringList told = answerer->texts().mid(before);
    EXPECT_EQ(told.size(), 1) << told.join(" | ").toStdString();
    EXPECT_EQ(ShownAlertTexts().mid(alertsBefore), QStringList()) << ShownAlertTexts().mid(alertsBefore).join(" | ").toStdString();
    other->letGo();
    EXPECT_EQ(storedGross(), 9000) << "nothing was stored";
    EXPECT_EQ(items()->fieldByName("gross")->asInteger(), 12500) << "the typed line was dropped";

    const qsizetype after = answerer->texts().size();
    screen->ActionSaveTicket->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedGross() == 12500; }, 10000)) << "the typed line was not stored once the server was back";
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item WHERE parent_serial_number = 41"), 1) << "the line was stored twice";
    EXPECT_FALSE(items()->updatesPending());
    EXPECT_EQ(answerer->texts().mid(after), QStringList()) << answerer->texts().mid(after).join(" | ").toStdString();
}

// The server ends a session only on the server engines.
INSTANTIATE_TEST_SUITE_P(Engines, SaleLostConnection, testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

} // namespace
