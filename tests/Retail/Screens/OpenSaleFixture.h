#pragma once

#include <QString>
#include <memory>

#include "RetailScreenFixture.h"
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
        ASSERT_NO_FATAL_FAILURE(showOpenSaleWithOneLine(Sale));
        second = OpenSecondSession(*db());
        other = std::make_unique<HeldByOtherComputer>(*db());
    }
    void TearDown() override
    {
        other.reset();
        second.reset();
        RetailScreenFixture::TearDown();
    }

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

    std::unique_ptr<Data::Connection> second;
    std::unique_ptr<HeldByOtherComputer> other;
};
