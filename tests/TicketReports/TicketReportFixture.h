#pragma once

#include <QUuid>

#include "Tickets/Data/TicketsFixture.h"

// The ticket table "tickets_a" with the master-data tables that ticket layouts read, on the
// engine of the test's parameter.
class TicketReportFixture : public TicketsFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketsFixture::SetUp();
        if (!useEngine(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
        makeTicketModule();
        for (const char *masterData : {"DMCompanyInfo", "DMTruck", "DMCarrier", "DMCustomer", "DMMaterial", "DMMeasurementUnit",
                                       "DMZone", "DMSource", "DMDestination", "DMVehicleType", "DMTicketPrinter"})
            module->RunCreateScripts(module->GetSQLFolderName() + '/' + masterData, masterData, QString());
    }

    // An insert identifier as the engine's uuid column takes it.
    QString newUuid() const
    {
        return GetParam() == TicketEngine::PostgreSQL ? QUuid::createUuid().toString(QUuid::WithoutBraces)
                                                      : QUuid::createUuid().toString();
    }
};
