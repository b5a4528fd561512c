#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <functional>

#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "IndicatorSimulator.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "TicketModuleTables.h"
#include "Tickets/Screen/Data/TicketsPrintFixture.h"

// The weighing screen over a database whose register holds the default ticket table (a new
// register has it) and the given ones, with its
// scale module at hand.
class TicketScreenFixture : public TicketsPrintFixture {
protected:
    void TearDown() override
    {
        screen.reset();
        indicator.reset();
        Sys::ResetCommandLineArguments();
        TicketsPrintFixture::TearDown();
    }

    // beforeScreen runs once the tables exist, before the screen is made.
    void makeScreen(TicketEngine engine = TicketEngine::SQLite, const QStringList &tables = {}, const std::function<void()> &beforeScreen = {})
    {
        ASSERT_TRUE(useEngine(engine));
        connectWithTables(tables);
        MakeTicketModuleTables(QStringList{QStringLiteral("shipment_ticket")} + tables);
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
    // a data time-out of three seconds. A shorter one ran out on a loaded machine while a save
    // held the event loop, and the next weighing then asked for a manual weight.
    void addTcpScale(const QString &name, const QString &description, const QString &port)
    {
        TDMScaleSettings *settings = scale->Settings;
        settings->EnsureScale(name);
        writeRow(settings->QueryScaleGeneral, {{QStringLiteral("description"), description}});
        writeRow(settings->QueryScaleDataPacket, {{QStringLiteral("start_string"), QStringLiteral("^B")}, {QStringLiteral("end_string"), QStringLiteral("^M")}});
        writeRow(settings->QueryScalePort, {{QStringLiteral("device_layer"), 1}});
        writeRow(settings->QueryScalePort, {{QStringLiteral("ip_address"), QStringLiteral("127.0.0.1")}, {QStringLiteral("tcp_port"), port},
                                            {QStringLiteral("time_out"), 3000}});
    }

    // The simulator sends the weight in those units (with a status marker after them, when
    // given); the screen shows it.
    void weigh(int weight, const QString &status = QString(), const QString &units = QStringLiteral("lb"))
    {
        indicator = std::make_unique<IndicatorSimulator>(
            IndicatorSimulator::tcpArguments(QStringLiteral("\\x02 %1 %2%3\\r").arg(weight).arg(units, status), 50) << QStringLiteral("--control"));
        const QString port = indicator->announced(QStringLiteral("LISTEN "));
        ASSERT_FALSE(port.isEmpty());
        if (!scaleMade) {
            addTcpScale(QStringLiteral("Scale1"), QStringLiteral("Gate"), port);
            scaleMade = true;
        } else {
            scale->PortDisconnect->trigger();
            writeRow(scale->Settings->QueryScalePort, {{QStringLiteral("tcp_port"), port}});
        }
        screen->ActivateScale();
        ASSERT_TRUE(waitUntil([&] { return screen->GrossWeight == weight; }, 5000)) << "the screen shows " << weight;
    }

    // The truck on the ticket with its stored tare, as choosing it in the header gives.
    void chooseTruck(const QString &truck, int tare)
    {
        Data::Dataset *pad = screen->DataSourceTicketScratchPad->dataSet();
        if (pad->state() == Data::DatasetState::Browse)
            pad->edit();
        screen->DataModule()->DMTruck->QueryTruck->locate(QStringLiteral("truck_id"), truck);
        screen->FieldTruckID->setAsString(truck);
        screen->FieldTare->setAsInteger(tare);
    }

    // The weighed-in ticket loaded from the list of incomplete tickets of shipment_ticket, the
    // scale at the loaded weight.
    void loadWeighIn(int serial, int loaded)
    {
        weigh(loaded);
        Data::Query *list = screen->DataModule()->QueryTicketInbound;
        list->macroByName(QStringLiteral("table_name")).setAsIdentifier(QStringLiteral("shipment_ticket"));
        list->close();
        list->open();
        ASSERT_TRUE(list->locate(QStringLiteral("serial_number"), serial));
        screen->IncompleteGridEnter();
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
    std::unique_ptr<IndicatorSimulator> indicator;
    bool scaleMade = false;
};
