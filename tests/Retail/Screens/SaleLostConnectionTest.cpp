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
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Retail/Data/DMTicketsRetail.h"
#include "OpenSaleFixture.h"
#include "support/WaitingSessionEnded.h"
#include "support/Operator/Alerts.h"
#include "support/Operator/GridCell.h"

namespace {

class SaleLostConnection : public OpenSaleFixture {
protected:
    // The session of this program that waits on the line another computer holds, ended by the
    // server as soon as it waits.
    void endTheWaitingSessionOnTheServer(QTimer &watch, bool &ended) { EndTheWaitingSessionOnTheServer(*second, watch, ended); }

    // 12500 typed into the line's gross cell, Enter, and Save.
    void typeTheGrossAndSave() { typeTheLinesGrossAndSave(QStringLiteral("12500")); }
    int storedGross() { return storedOfLine("gross"); }
    // Once the server is back: nothing was stored, the line keeps what was typed, and Save
    // stores it once and tells nothing.
    void nothingStoredAndSaveStoresTheTypedLineOnce()
    {
        EXPECT_EQ(storedGross(), 9000) << "nothing was stored";
        EXPECT_EQ(items()->fieldByName("gross")->asInteger(), 12500) << "the typed line was dropped";
        EXPECT_EQ(items()->state(), Data::DatasetState::Edit) << "the line shows as stored";
        EXPECT_FALSE(items()->updatesPending()) << "the line waits in the cache, to go in behind the operator's back";
        const qsizetype after = answerer->texts().size();
        screen->ActionSaveTicket->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return storedGross() == 12500; }, 10000)) << "the typed line was not stored once the server was back";
        EXPECT_EQ(storedLines(), 1) << "the line was stored twice";
        EXPECT_FALSE(items()->updatesPending());
        EXPECT_EQ(answerer->texts().mid(after), QStringList()) << answerer->texts().mid(after).join(" | ").toStdString();
    }
};

TEST_P(SaleLostConnection, IsToldOnceKeepsTheTypedLineAndSaveStoresItOnceTheServerIsBack)
{
    holdTheSalesLine();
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
    EXPECT_EQ(told, QStringList{QString::fromLatin1(TDMTicketsRetail::LineGivenUpKeptMessage)}) << told.join(" | ").toStdString();
    EXPECT_EQ(ShownAlertTexts().mid(alertsBefore), QStringList()) << ShownAlertTexts().mid(alertsBefore).join(" | ").toStdString();
    other->letGo();
    ASSERT_NO_FATAL_FAILURE(nothingStoredAndSaveStoresTheTypedLineOnce());
}

// The server ends the session while the save commits (after every row went in): the apply is given
// up outside any row. A rule checked at commit that waits on another computer holds the commit
// until the server has ended the session.
class SaleLostAtCommit : public SaleLostConnection {
protected:
    void holdTheCommitOf(const char *change)
    {
        db()->execSQL(QStringLiteral("CREATE FUNCTION wait_for_the_other() RETURNS trigger AS $$ BEGIN PERFORM pg_advisory_xact_lock(4242); "
                                     "RETURN NULL; END $$ LANGUAGE plpgsql"));
        db()->execSQL(QStringLiteral("CREATE CONSTRAINT TRIGGER at_commit AFTER %1 ON tickets_a_item DEFERRABLE INITIALLY DEFERRED "
                                     "FOR EACH ROW EXECUTE FUNCTION wait_for_the_other()")
                          .arg(QLatin1String(change)));
        second->execSQL(QStringLiteral("SELECT pg_advisory_lock(4242)"));
        watch.setInterval(50);
        watch.callOnTimeout([this] {
            const QVariant session = second->execSQLScalar(QStringLiteral(
                "SELECT pid FROM pg_stat_activity WHERE datname = current_database() AND wait_event = 'advisory' AND pid <> pg_backend_pid()"));
            if (session.isNull() || ended)
                return;
            second->execSQL(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(session.toLongLong()));
            ended = true;
            watch.stop();
        });
        watch.start();
    }
    void letTheCommitGo()
    {
        watch.stop();
        second->execSQL(QStringLiteral("SELECT pg_advisory_unlock(4242)"));
        second->execSQL(QStringLiteral("DROP TRIGGER at_commit ON tickets_a_item"));
    }
    QTimer watch;
    bool ended = false;
};

// A line's gross typed and saved: told once, nothing stored, the typed line kept, and Save stores
// it once the server is back.
TEST_P(SaleLostAtCommit, ASavedLineIsToldOnceKeptAsTypedAndSaveStoresItOnceTheServerIsBack)
{
    holdTheCommitOf("UPDATE");
    const qsizetype before = answerer->texts().size();
    const qsizetype alertsBefore = ShownAlertTexts().size();
    ASSERT_NO_FATAL_FAILURE(typeTheGrossAndSave());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended && answerer->texts().size() > before; }, 30000)) << "nothing was told";
    QTest::qWait(200);
    const QStringList told = answerer->texts().mid(before);
    ASSERT_EQ(told.size(), 1) << told.join(" | ").toStdString();
    EXPECT_EQ(told.first(), QString::fromLatin1(TDMTicketsRetail::LineGivenUpKeptMessage)) << "in the site's words";
    EXPECT_EQ(ShownAlertTexts().mid(alertsBefore), QStringList()) << ShownAlertTexts().mid(alertsBefore).join(" | ").toStdString();
    letTheCommitGo();
    ASSERT_NO_FATAL_FAILURE(nothingStoredAndSaveStoresTheTypedLineOnce());
}

// A line deleted with the lines' Delete: told once, the line stays stored and is shown again as
// stored, nothing is left that a later save would delete, and Delete deletes it once the server
// is back.
TEST_P(SaleLostAtCommit, ADeletedLineIsToldOnceShownAsStoredAndDeleteDeletesItOnceTheServerIsBack)
{
    module->GetConnectionSettings()->ConfirmDelete = false;
    db()->execSQL("INSERT INTO tickets_a_item (parent_serial_number, ticket_number, gross, tare, net, item_qty, item_tare, item_net, "
                  "item_sub_total, item_tax_total, item_total) VALUES (41, 2, 7000, 3000, 4000, 7.0, 3.0, 4.0, 4, 0, 4)");
    items()->refresh();
    ASSERT_EQ(items()->recordCount(), 2);
    ASSERT_TRUE(items()->locate(QStringLiteral("gross"), 7000));
    const QVariant line = items()->fieldByName("serial_number")->value();
    holdTheCommitOf("DELETE");
    const qsizetype before = answerer->texts().size();
    screen->cxDBNavigatorTicketItem->clickButton(Ui::DBNavigator::Button::Delete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended && answerer->texts().size() > before + 1; }, 30000)) << "nothing was told";
    QTest::qWait(200);
    // The lines' navigator asks first.
    QStringList told = answerer->texts().mid(before);
    told.removeOne(QStringLiteral("Delete record?"));
    ASSERT_EQ(told.size(), 1) << told.join(" | ").toStdString();
    EXPECT_EQ(told.first(), QStringLiteral("The record could not be deleted. Nothing was deleted; try again."));
    letTheCommitGo();
    EXPECT_EQ(storedLines(), 2) << "the line stays stored";
    EXPECT_EQ(items()->recordCount(), 2) << "and is shown again as stored";
    EXPECT_FALSE(items()->updatesPending()) << "nothing is left to delete behind the operator's back";
    EXPECT_EQ(items()->fieldByName("serial_number")->value(), line) << "the line stays the chosen one";

    const qsizetype after = answerer->texts().size();
    ASSERT_TRUE(items()->locate(QStringLiteral("serial_number"), line));
    screen->cxDBNavigatorTicketItem->clickButton(Ui::DBNavigator::Button::Delete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedLines() == 1; }, 10000)) << "not deleted once the server was back";
    QStringList toldAfter = answerer->texts().mid(after);
    toldAfter.removeOne(QStringLiteral("Delete record?"));
    EXPECT_EQ(toldAfter, QStringList()) << toldAfter.join(" | ").toStdString();
}

// Only PostgreSQL checks a rule at commit.
INSTANTIATE_TEST_SUITE_P(Engines, SaleLostAtCommit, testing::Values(TicketEngine::PostgreSQL), ticketEngineName);

// The server ends a session only on the server engines.
INSTANTIATE_TEST_SUITE_P(Engines, SaleLostConnection, testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

} // namespace
