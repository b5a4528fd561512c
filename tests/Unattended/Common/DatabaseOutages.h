#pragma once

#include <gtest/gtest.h>

#include "Database/PrivatePostgres.h"
#include "Tickets/Data/TicketsFixture.h"
#include "support/SqliteFileLock.h"
#include "support/TestEnvironment.h"

// A station's fixture on a PostgreSQL server of the test's own, which the test may stop in the
// middle of a visit and start again (`server`).
template <class Fixture>
class OnPrivatePostgres : public Fixture {
protected:
    bool useEngine(TicketEngine) override
    {
        if (!PrivatePostgres::available()) {
            if (TestEnvironment::serversRequired())
                ADD_FAILURE() << "VENDREL_TEST_PG_BIN names no PostgreSQL bin folder";
            return false;
        }
        if (!server.start()) {
            ADD_FAILURE() << server.error.toStdString();
            return false;
        }
        this->editDataSource([this](TFDConnectionSettings &s) { server.describeDataSource(s); });
        return true;
    }

    PrivatePostgres server;
};

// A station's fixture whose site has its data source wait three seconds for a SQLite file another
// program holds (the busy time of the advanced text): longer than the second a station may stall,
// shorter than the lock wait.
template <class Fixture>
class WaitingThreeSecondsForTheFile : public Fixture {
protected:
    bool useEngine(TicketEngine engine) override
    {
        if (!Fixture::useEngine(engine))
            return false;
        this->editDataSource([](TFDConnectionSettings &s) { s.ODBCAdvanced += QStringLiteral(";BusyTimeout=3000"); });
        return true;
    }
};
