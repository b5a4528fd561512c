#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <functional>

#include "Devices/DMScale.h"
#include "Devices/DMScaleSettings.h"
#include "IndicatorSimulator.h"
#include "Platform/Data/Query.h"
#include "Platform/Sys/CommandLine.h"
#include "MasterData/DMCarrier.h"
#include "MasterData/DMSource.h"
#include "Reports/DMTicketPrinter.h"
#include "Tickets/DMTicketSettings.h"
#include "Tickets/FrameTicket.h"
#include "Tickets/TicketTableFamily.h"
#include "TicketsPrintFixture.h"

// The weighing screen over a database whose register holds the default ticket table (a new
// register has it) and the given ones, with its
// scale module at hand.
class TicketScreenFixture : public TicketsPrintFixture {
protected:
    void TearDown() override
    {
        screen.reset();
        Sys::ResetCommandLineArguments();
        TicketsPrintFixture::TearDown();
    }

    // beforeScreen runs once the tables exist, before the screen is made.
    void makeScreen(TicketEngine engine = TicketEngine::SQLite, const QStringList &tables = {}, const std::function<void()> &beforeScreen = {})
    {
        ASSERT_TRUE(useEngine(engine));
        connectWithTables(tables);
        // The ticket tables the screen saves into, and its scratch pad, made here; the screen's
        // module then builds without a schema pass of its own.
        for (const QString &table : QStringList{QStringLiteral("shipment_ticket")} + tables)
            TicketTableFamily::UpdateFamily(table);
        if (!module->TableExists(QStringLiteral("ticket_scratch_pad")))
            module->CreateTableFromTemplate(QStringLiteral("DMTickets"), QStringLiteral("ticket_Create.sql"), QStringLiteral("ticket_scratch_pad"));
        for (QObject *master : {static_cast<QObject *>(Ui::Create<TDMTruck>(nullptr, 0)), static_cast<QObject *>(Ui::Create<TDMCarrier>(nullptr)),
                                static_cast<QObject *>(Ui::Create<TDMSource>(nullptr)), static_cast<QObject *>(Ui::Create<TDMTicketSettings>(nullptr)),
                                static_cast<QObject *>(Ui::Create<TDMTicketPrinter>(nullptr))})
            delete master;
        module->SchemaUpdateEnabled = false;
        // The lists the main window loads at its log-in.
        DMLookupTables->LoadMeasurementUnits();
        if (beforeScreen)
            beforeScreen();
        screen.reset(Ui::Create<TFrameTicket>(nullptr));
        scale = screen->ScaleModule();
        ASSERT_NE(scale, nullptr);
        scale->EnableDataSources();
    }

    static void writeRow(Data::Dataset *dataset, const QVariantMap &values)
    {
        dataset->edit();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            dataset->fieldByName(it.key())->setValue(it.value());
        dataset->post();
    }

    // A scale of that name and description, framing STX ... CR, reading a TCP indicator, with
    // a data time-out of half a second.
    void addTcpScale(const QString &name, const QString &description, const QString &port)
    {
        TDMScaleSettings *settings = scale->Settings;
        settings->EnsureScale(name);
        writeRow(settings->QueryScaleGeneral, {{QStringLiteral("description"), description}});
        writeRow(settings->QueryScaleDataPacket, {{QStringLiteral("start_string"), QStringLiteral("^B")}, {QStringLiteral("end_string"), QStringLiteral("^M")}});
        writeRow(settings->QueryScalePort, {{QStringLiteral("device_layer"), 1}});
        writeRow(settings->QueryScalePort, {{QStringLiteral("ip_address"), QStringLiteral("127.0.0.1")}, {QStringLiteral("tcp_port"), port},
                                            {QStringLiteral("time_out"), 500}});
    }

    static bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!condition() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        return condition();
    }

    std::unique_ptr<TFrameTicket> screen;
    TDMScale *scale = nullptr;
};
