#include <QElapsedTimer>
#include <QTimer>

#include "Accounting/DMInvoice.h"
#include "InvoiceEditorFixture.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "support/Operator/CancelledBeside.h"
#include "support/SecondSession.h"

namespace {

const QDate March2(2026, 3, 2);
using B = Ui::DBNavigator::Button;

// What the clerk does to invoice 1043 in the Invoices tile.
enum class Action { Renumber, Delete };

// Another computer holds what an invoice change must write while the clerk deletes or renumbers
// invoice 1043 in the Invoices tile: on PostgreSQL and MariaDB a row locked FOR UPDATE, on SQLite
// the file's write lock (another computer saving). The change waits beside the window: the
// window answers, a progress window says what is waited for, and Cancel, the lock wait or a lost
// session leave the invoice and its tickets as they were.
class InvoiceUnderLock : public InvoiceEditorFixture {
protected:
    void SetUp() override
    {
        InvoiceEditorFixture::SetUp();
        if (IsSkipped())
            return;
        addInvoiceOn(1043, March2);
        addLoad(1043, "GRAVEL", 10);
        addLoad(1043, "GRAVEL", 20);
        addInvoiceOn(1044, March2);
        addLoad(1044, "GRAVEL", 30);
        other = std::make_unique<HeldByOtherComputer>(*db());
        open();
        host->show();
    }
    void TearDown() override
    {
        other.reset();
        InvoiceEditorFixture::TearDown();
    }

    // The other computer takes the lock: a ticket of invoice 1043, or the invoice's own row (which
    // the change writes after the tickets).
    void hold(const char *table = "shipment_ticket")
    {
        other->hold(QStringLiteral("SELECT invoice_number FROM %1 WHERE invoice_number = 1043").arg(QLatin1String(table)));
    }
    void letGo() { other->letGo(); }

    // The clerk's change of 1043, through the tile's navigator as the clerk clicks it.
    void act(Action action)
    {
        ASSERT_TRUE(list()->locate("invoice_number", 1043));
        Ui::DBNavigator *navigator = editor->cxDBNavigatorFrameEditor;
        if (action == Action::Delete) {
            navigator->clickButton(B::Delete); // "Delete record?" is answered OK
            return;
        }
        navigator->clickButton(B::Edit);
        list()->fieldByName("invoice_number")->setAsInteger(1050);
        navigator->clickButton(B::Post);
    }

    // What the clerk was told besides the navigator's own "Delete record?".
    QStringList told() const
    {
        QStringList texts = shownMessages();
        texts.removeAll(QStringLiteral("Delete record?"));
        return texts;
    }
    int stored(const QString &sql) { return db()->execSQLScalar(sql).toInt(); }
    // The invoice and its tickets exactly as before the change.
    void expectAsBefore()
    {
        EXPECT_EQ(stored("SELECT COUNT(*) FROM shipment_ticket WHERE invoice_number = 1043"), 2);
        EXPECT_EQ(stored("SELECT COUNT(*) FROM shipment_ticket WHERE invoice_number IS NULL OR invoice_number = 1050"), 0);
        EXPECT_EQ(stored("SELECT COUNT(*) FROM vndrel30_invoice WHERE invoice_number = 1043"), 1);
        EXPECT_EQ(stored("SELECT COUNT(*) FROM vndrel30_invoice WHERE invoice_number = 1050"), 0);
        EXPECT_EQ(listedNumbers(), (QList<int>{1044, 1043})) << "newest first";
        EXPECT_FALSE(list()->updatesPending());
        EXPECT_EQ(list()->state(), Data::DatasetState::Browse);
        EXPECT_FALSE(db()->inTransaction());
    }
    void expectDone(Action action)
    {
        if (action == Action::Delete) {
            EXPECT_EQ(stored("SELECT COUNT(*) FROM shipment_ticket WHERE invoice_number IS NULL"), 2);
            EXPECT_EQ(stored("SELECT COUNT(*) FROM vndrel30_invoice WHERE invoice_number = 1043"), 0);
            EXPECT_EQ(listedNumbers(), QList<int>{1044});
        } else {
            EXPECT_EQ(stored("SELECT COUNT(*) FROM shipment_ticket WHERE invoice_number = 1050"), 2);
            EXPECT_EQ(stored("SELECT COUNT(*) FROM vndrel30_invoice WHERE invoice_number = 1050"), 1);
            EXPECT_EQ(stored("SELECT COUNT(*) FROM vndrel30_invoice WHERE invoice_number = 1043"), 0);
            EXPECT_TRUE(listedNumbers().contains(1050)) << listedNumbers().size();
        }
        EXPECT_EQ(stored("SELECT COUNT(*) FROM shipment_ticket WHERE invoice_number = 1044"), 1) << "the other invoice keeps its ticket";
        EXPECT_FALSE(list()->updatesPending());
    }

    std::unique_ptr<HeldByOtherComputer> other;
};

// While the change waits the window answers (the program's own probe, and a timer of the page
// that goes on ticking), the progress window names the invoice, and nothing is written; its
// Cancel ends the wait (PostgreSQL gives up the statement at once, SQLite and MariaDB at the lock
// wait at the latest) with nothing told and the invoice as it was. Once the other computer lets
// go, the same change goes through.
TEST_P(InvoiceUnderLock, TheChangeWaitsBesideTheWindowAndCancelLeavesTheInvoiceAsItWas)
{
    const struct {
        Action action;
        const char *progressText;
    } cases[] = {{Action::Renumber, "Changing invoice 1043..."}, {Action::Delete, "Deleting invoice 1043..."}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.progressText);
        hold();
        int writtenWhileShown = -1;
        ExpectCancelledBesideTheWindow([&] { act(c.action); }, c.progressText, 3000, [&] {
            writtenWhileShown = other->session().execSQLScalar("SELECT COUNT(*) FROM shipment_ticket WHERE invoice_number = 1043").toInt();
        });
        EXPECT_EQ(writtenWhileShown, 2);
        EXPECT_TRUE(told().isEmpty()) << told().join('\n').toStdString();
        letGo();
        expectAsBefore();
    }

    // The other computer has let go: the same changes go through, one after the other.
    act(Action::Renumber);
    expectDone(Action::Renumber);
    EXPECT_TRUE(told().isEmpty()) << told().join('\n').toStdString();
    ASSERT_TRUE(list()->locate("invoice_number", 1050));
    editor->cxDBNavigatorFrameEditor->clickButton(B::Delete);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM shipment_ticket WHERE invoice_number IS NULL"), 2);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM vndrel30_invoice WHERE invoice_number = 1050"), 0);
    EXPECT_EQ(listedNumbers(), QList<int>{1044});
    EXPECT_TRUE(told().isEmpty()) << told().join('\n').toStdString();
}

// Left waiting, the clerk is told within the lock wait, in plain words, with nothing changed;
// the session keeps its own wait after.
TEST_P(InvoiceUnderLock, AChangeThatWaitsTooLongIsToldAndWritesNothing)
{
    if (db()->rdbmsKind() == Data::Engine::MySQL)
        db()->execSQL("SET SESSION innodb_lock_wait_timeout = 50");
    for (const Action action : {Action::Delete, Action::Renumber}) {
        hold();
        QElapsedTimer waited;
        waited.start();
        act(action);
        const qint64 over = waited.elapsed();
        const QString verb = action == Action::Delete ? "deleted" : "changed";
        ASSERT_EQ(told(), QStringList{QString::fromLatin1(TDMInvoice::InUseMessage).arg(1043).arg(verb)}) << told().join('\n').toStdString();
        EXPECT_LT(over, 12000) << "told and answered after " << over << " ms";
        letGo();
        expectAsBefore();
        dialogsAtStart = answerer->texts().size();
    }
    if (db()->rdbmsKind() == Data::Engine::MySQL) {
        EXPECT_EQ(db()->execSQLScalar("SELECT @@SESSION.innodb_lock_wait_timeout").toInt(), 50);
    }
}

// The server drops the waiting session after the tickets were written and while the invoice's
// own row is held: the one transaction goes with it, the tickets keep their invoice, and the
// clerk is told; the change goes through once asked again.
// The servers' sessions, which the server can drop.
class InvoiceSessionLost : public InvoiceUnderLock {};

TEST_P(InvoiceSessionLost, ASessionLostHalfwayLeavesTheTicketsAsTheyWere)
{
    for (const Action action : {Action::Renumber, Action::Delete}) {
        hold("vndrel30_invoice");
        bool killed = false;
        QTimer killer;
        QObject::connect(&killer, &QTimer::timeout, [&] {
            if (killed || !ShownProgressBeside())
                return;
            // The session that waits for the invoice's row, as the site's administrator finds it:
            // in this site's database, not another site's on the same server.
            const QVariant waiting = db()->rdbmsKind() == Data::Engine::PostgreSQL
                                         ? other->session().execSQLScalar("SELECT pid FROM pg_stat_activity WHERE datname = current_database() "
                                                                "AND wait_event_type = 'Lock' LIMIT 1")
                                         : other->session().execSQLScalar("SELECT t.trx_mysql_thread_id FROM information_schema.innodb_trx t "
                                                                "JOIN information_schema.PROCESSLIST p ON p.ID = t.trx_mysql_thread_id "
                                                                "WHERE t.trx_state = 'LOCK WAIT' AND p.DB = DATABASE() LIMIT 1");
            if (waiting.isNull())
                return;
            killed = true;
            if (db()->rdbmsKind() == Data::Engine::PostgreSQL)
                other->session().execSQLScalar("SELECT pg_terminate_backend(:p)", {waiting});
            else
                other->session().execSQL(QStringLiteral("KILL %1").arg(waiting.toLongLong()));
        });
        killer.start(100);
        act(action);
        killer.stop();
        ASSERT_TRUE(killed) << "the change never waited for the invoice's row";
        const QString verb = action == Action::Delete ? "deleted" : "changed";
        EXPECT_EQ(told(), QStringList{QString::fromLatin1(TDMInvoice::SessionLostMessage).arg(1043).arg(verb)})
            << told().join('\n').toStdString();
        letGo();
        expectAsBefore();
        dialogsAtStart = answerer->texts().size();
    }
    act(Action::Delete);
    expectDone(Action::Delete);
}

INSTANTIATE_TEST_SUITE_P(Engines, InvoiceUnderLock, testing::Values("SQLite", "PG", "MariaDB"));
INSTANTIATE_TEST_SUITE_P(Servers, InvoiceSessionLost, testing::Values("PG", "MariaDB"));

} // namespace
