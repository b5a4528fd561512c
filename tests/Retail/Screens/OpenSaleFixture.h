#pragma once

#include <QString>
#include <QTest>
#include <functional>
#include <memory>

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
