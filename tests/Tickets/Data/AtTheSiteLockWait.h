#pragma once

#include "Settings/Store/FDConnectionSettings.h"
#include "Tickets/Data/TicketsFixture.h"

// The fixture over a data source that carries the site's own lock wait, shorter than the
// program's: a row another computer holds is given up after LockWaitMs on each engine.
template <class Fixture, int LockWaitMs = 1000>
class AtTheSiteLockWait : public Fixture {
protected:
    bool useEngine(TicketEngine engine) override
    {
        if (!Fixture::useEngine(engine))
            return false;
        this->editDataSource([engine](TFDConnectionSettings &settings) { settings.ODBCAdvanced += SiteLockWaitText(engine, LockWaitMs); });
        return true;
    }
};
