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

    // The grading columns the agricultural modules' upgrade gives every ticket table of a site,
    // which the agricultural ticket query reads.
    void addGradingColumns(const QString &table)
    {
        for (const char *column : {"moisture", "shrinkage", "drying_cost", "test_weight", "fines"})
            db()->execSQL(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 DOUBLE PRECISION").arg(table, QLatin1String(column)));
    }

    // An insert identifier as the engine's uuid column takes it.
    QString newUuid() const
    {
        return GetParam() == TicketEngine::PostgreSQL ? QUuid::createUuid().toString(QUuid::WithoutBraces)
                                                      : QUuid::createUuid().toString();
    }
};
