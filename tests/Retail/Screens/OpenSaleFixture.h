#pragma once

#include <QString>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "RetailScreenFixture.h"
#include "support/Operator/Alerts.h"
#include "support/Operator/ScreenPicture.h"
#include "support/SecondSession.h"

// Open sale 41 on the screen with its one stored line (a gross of 9000 less a tare of 3000), and
// another computer beside it: one that holds a row of the sale until it lets go, and a session of
// its own that reads what is stored (and may end this program's session on a server).
class OpenSaleFixture : public RetailScreenFixture {
protected:
    static constexpr int Sale = 41;

    void SetUp() override
    {
        RetailScreenFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        storeSale(Sale, -1, {10.00});
        ASSERT_NO_FATAL_FAILURE(beforeTheScreenOpens());
        ASSERT_NO_FATAL_FAILURE(showSale(Sale));
        second = OpenSecondSession(*db());
        other = std::make_unique<HeldByOtherComputer>(*db());
    }
    void TearDown() override
    {
        other.reset();
        second.reset();
        RetailScreenFixture::TearDown();
    }

    // What a fixture of its own adds to the database, or changes of the stored sale, before the
    // screen reads it.
    virtual void beforeTheScreenOpens() {}

    void holdTheSalesHeader() { other->hold(QStringLiteral("SELECT serial_number FROM tickets_a WHERE serial_number = 41")); }
    void holdTheSalesLine() { other->hold(QStringLiteral("SELECT serial_number FROM tickets_a_item WHERE parent_serial_number = 41")); }

    // A rule of the site's on `table` (a trigger) that refuses an update whose new row meets
    // `condition` (over NEW), in the engine's own way; and the rule dropped again.
    void refuseUpdatesOf(const QString &table, const QString &condition)
    {
        switch (GetParam()) {
        case TicketEngine::SQLite:
            db()->execSQL(QStringLiteral("CREATE TRIGGER refuse_update BEFORE UPDATE ON %1 WHEN %2 BEGIN SELECT RAISE(ABORT, 'closed'); END")
                              .arg(table, condition));
            break;
        case TicketEngine::PostgreSQL:
            db()->execSQL(QStringLiteral("CREATE FUNCTION refuse_update() RETURNS trigger AS $$ BEGIN IF %1 THEN RAISE EXCEPTION 'closed'; "
                                         "END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                              .arg(condition));
            db()->execSQL(QStringLiteral("CREATE TRIGGER refuse_update BEFORE UPDATE ON %1 FOR EACH ROW EXECUTE FUNCTION refuse_update()").arg(table));
            break;
        default:
            db()->execSQL(QStringLiteral("CREATE TRIGGER refuse_update BEFORE UPDATE ON %1 FOR EACH ROW BEGIN IF %2 THEN "
                                         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'closed'; END IF; END")
                              .arg(table, condition));
            break;
        }
    }
    void dropTheRefusalOf(const QString &table)
    {
        db()->execSQL(GetParam() == TicketEngine::PostgreSQL ? QStringLiteral("DROP TRIGGER refuse_update ON %1").arg(table)
                                                             : QStringLiteral("DROP TRIGGER refuse_update"));
    }
    // The sale's save (`save`) refused by such a rule: told, and the refused rows wait in the
    // cache as typed, to be sent again by the next Save; the rule is then dropped.
    void refusedFirst(const QString &table, const QString &condition, const std::function<void()> &save, const std::vector<Data::Query *> &waiting)
    {
        refuseUpdatesOf(table, condition);
        const qsizetype before = answerer->texts().size();
        ASSERT_NO_FATAL_FAILURE(save());
        ASSERT_TRUE(QTest::qWaitFor([&] { return answerer->texts().size() > before; }, 10000)) << "the refusal was not told";
        for (Data::Query *rows : waiting)
            ASSERT_TRUE(rows->updatesPending()) << rows->objectName().toStdString() << " does not wait to be sent again";
        dropTheRefusalOf(table);
    }

    // What another computer reads of the sale's header and of its line.
    QVariant storedOfHeader(const char *column)
    {
        return second->execSQLScalar(QStringLiteral("SELECT %1 FROM tickets_a WHERE serial_number = 41").arg(QLatin1String(column)));
    }
    int storedOfLine(const char *column)
    {
        return second->execSQLScalar(QStringLiteral("SELECT %1 FROM tickets_a_item WHERE parent_serial_number = 41").arg(QLatin1String(column)))
            .toInt();
    }
    int storedLines() { return storedOfLine("COUNT(*)"); }

    // Typed or saved (`action`) while the database gives the store up (`givenUp` once it did):
    // told once, the words `expected`, no corner note beside them. The box is kept as a picture
    // over the screen when the run asks for them.
    void expectToldOnce(const std::function<void()> &action, const std::function<bool()> &givenUp, const QString &expected)
    {
        const qsizetype before = answerer->texts().size();
        const qsizetype alertsBefore = ShownAlertTexts().size();
        const QString picture = QStringLiteral("%1-%2-told.png")
                                    .arg(QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()).section('/', -1),
                                         QString::fromStdString(ticketEngineName({GetParam(), 0})));
        answerer->setBeforeAnswer([picture] { KeepPictureOfTheWait(picture); });
        action();
        ASSERT_TRUE(QTest::qWaitFor([&] { return givenUp() && answerer->texts().size() > before; }, 30000)) << "nothing was told";
        // A second telling would come with the store's end: give it the time.
        QTest::qWait(300);
        answerer->setBeforeAnswer({});
        const QStringList told = answerer->texts().mid(before);
        EXPECT_EQ(told, QStringList{expected}) << told.join(" | ").toStdString();
        // The notices of the rows stored before the test may come late; a note of the failure (or
        // of a pricing that should not have run) may not.
        QStringList notes = ShownAlertTexts().mid(alertsBefore);
        notes.removeIf([](const QString &note) { return note.contains(QLatin1String(" record was ")); });
        EXPECT_EQ(notes, QStringList()) << notes.join(" | ").toStdString();
    }

    std::unique_ptr<Data::Connection> second;
    std::unique_ptr<HeldByOtherComputer> other;
};
