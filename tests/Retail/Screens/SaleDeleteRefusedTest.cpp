// A sale the operator deletes that the database will not delete: told once, what was not deleted;
// the sale stays stored with its lines, shown in the list as stored, nothing left pending that a
// later save would delete; once the database is mended the same Delete deletes it.
#include <QTest>

#include "Platform/Ui/DataControls/DBNavigator.h"
#include "RetailScreenFixture.h"
#include "Tickets/Data/DeletesRefused.h"
#include "support/Operator/Alerts.h"

namespace {

class SaleDeleteRefused : public RetailScreenFixture {
protected:
    int stored(const char *table) { return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE parent_serial_number = 51").arg(QLatin1String(table))); }
    int storedSale() { return count(QStringLiteral("SELECT COUNT(*) FROM tickets_a WHERE serial_number = 51")); }
    void runAll(const QStringList &statements)
    {
        for (const QString &sql : statements)
            db()->execSQL(sql);
    }
};

TEST_P(SaleDeleteRefused, IsToldOnceAndTheSaleStaysStoredAndShownWithItsLines)
{
    module->GetConnectionSettings()->ConfirmDelete = false;
    storeSale(51, -1, {4.00, 6.00});
    makeScreen();
    screen->resize(1366, 768);
    screen->show();
    const struct {
        const char *name;
        QStringList refuse, mend;
        const char *told; // how the box begins
    } refusals[] = {
        {"a rule of the site's", RefuseDeletesSql(GetParam(), "tickets_a", "keep_sales", "sales are kept"),
         LetDeletesSql(GetParam(), "tickets_a", "keep_sales"), "sales are kept"},
        {"table gone", {"ALTER TABLE tickets_a RENAME TO tickets_a_away"}, {"ALTER TABLE tickets_a_away RENAME TO tickets_a"},
         "The record was not deleted: the database lacks part of what this program keeps there."},
    };
    for (const auto &refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        ASSERT_NO_FATAL_FAILURE(goToSale(51));
        ASSERT_EQ(items()->recordCount(), 2);
        runAll(refusal.refuse);
        const qsizetype before = answerer->texts().size();
        const qsizetype alertsBefore = ShownAlertTexts().size();
        screen->cxDBNavigatorTicketInbound->clickButton(Ui::DBNavigator::Button::Delete);
        EXPECT_TRUE(QTest::qWaitFor([&] { return answerer->texts().size() > before; }, 15000)) << "nothing was told";
        // A change another computer made meanwhile may read the sales again while the table is
        // still gone: that is told as what it is, and claims nothing was saved.
        QTest::qWait(300);
        runAll(refusal.mend);

        const QStringList told = answerer->texts().mid(before);
        ASSERT_GE(told.size(), 1);
        EXPECT_LE(told.size(), 2) << told.join(" | ").toStdString();
        EXPECT_TRUE(told.first().contains(QLatin1String(refusal.told))) << told.first().toStdString();
        for (const QString &words : told) {
            for (const char *engineWord : {"tickets_a", "no such", "relation", "does not exist", "doesn't exist"})
                EXPECT_FALSE(words.contains(QLatin1String(engineWord))) << engineWord << " in " << words.toStdString();
            EXPECT_FALSE(words.contains(QLatin1String("What you saved is stored"))) << words.toStdString();
        }
        if (told.size() == 2)
            EXPECT_TRUE(told.at(1).startsWith(QLatin1String("The sales could not be read again: the database lacks part"))) << told.at(1).toStdString();
        // The corner notes tell other computers' changes, never this refusal in the engine's words.
        for (const QString &note : ShownAlertTexts().mid(alertsBefore))
            EXPECT_FALSE(note.contains(QLatin1String("tickets_a")) || note.contains(QLatin1String("sales are kept"))) << note.toStdString();
        EXPECT_EQ(storedSale(), 1);
        EXPECT_EQ(stored("tickets_a_item"), 2) << "the sale's lines are kept with it";
        ASSERT_EQ(headers()->recordCount(), 1) << "the sale shows as stored";
        EXPECT_EQ(headers()->fieldByName("serial_number")->asInteger(), 51);
        EXPECT_EQ(items()->recordCount(), 2) << "with its lines";
        EXPECT_FALSE(headers()->updatesPending()) << "nothing is left to delete behind the operator's back";
        EXPECT_FALSE(items()->updatesPending());
        for (QAction *action : {screen->ActionDeleteTicket, screen->ActionSaveTicket, screen->ActionSaveAndPrintTicket})
            EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString() << " answers again for the sale shown";
    }
    const qsizetype before = answerer->texts().size();
    ASSERT_NO_FATAL_FAILURE(goToSale(51));
    screen->cxDBNavigatorTicketInbound->clickButton(Ui::DBNavigator::Button::Delete);
    EXPECT_TRUE(QTest::qWaitFor([&] { return storedSale() == 0; }, 15000)) << "deleted once the database is mended";
    EXPECT_EQ(answerer->texts().mid(before), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleDeleteRefused, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
