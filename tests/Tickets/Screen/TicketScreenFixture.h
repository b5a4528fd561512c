#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <functional>

#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "IndicatorSimulator.h"
#include "MasterData/Modules/DMTruck.h"
#include "PdfTicketPrinter.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Tickets/Data/Dialogs/CashSaleDialog.h"
#include "Tickets/Data/ImperialUnitTable.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "TicketModuleTables.h"
#include "Tickets/Screen/Data/TicketsPrintFixture.h"

// The weighing screen over a database whose register holds the default ticket table (a new
// register has it) and the given ones, with its
// scale module at hand.
class TicketScreenFixture : public TicketsPrintFixture {
protected:
    void TearDown() override
    {
        CashSaleDialog() = nullptr;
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
        ASSERT_NO_FATAL_FAILURE(sendFrames(
            IndicatorSimulator::tcpArguments(QStringLiteral("\\x02 %1 %2%3\\r").arg(weight).arg(units, status), 50) << QStringLiteral("--control")));
        ASSERT_TRUE(waitUntil([&] { return screen->GrossWeight == weight; }, 5000)) << "the screen shows " << weight;
    }

    // A computer whose tickets are in kilograms on a database whose unit table a computer in
    // pounds made (pounds of factor 1, kilograms 0.45359237), as makeScreen otherwise.
    void makeKilogramSite(TicketEngine engine)
    {
        makeScreen(engine, {}, [this] {
            UseTheImperialUnitTable(*db());
            TWeighOutSettings settings;
            settings.DefaultTicketUnit = QStringLiteral("kg");
            settings.Save();
        });
    }

    // The indicator sends pounds to the scale, which its settings page set up for kilograms; the
    // screen holds the reading in the database's pounds.
    void weighPounds(int pounds)
    {
        ASSERT_NO_FATAL_FAILURE(sendFrames(IndicatorSimulator::tcpArguments(QStringLiteral("\\x02 %1lbG\\r").arg(pounds, 8), 50),
                                           [this] { SetUpTheScaleForKilograms(scale->Settings->QueryScaleCondition); }));
        ASSERT_EQ(scale->StatusUnits, "kg");
        ASSERT_TRUE(waitUntil([&] { return screen->GrossWeight == pounds; }, 5000)) << screen->GrossWeight;
    }

    // A truck of the trucks list, which the screen's list then holds.
    void addTruck(const QString &truck, const QString &vehicleType, int tare, int allowed, bool allowOverloads = true)
    {
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, allowed, allow_overloads) VALUES (:t, :v, :w, :a, :o)",
                      {truck, vehicleType, tare, allowed, allowOverloads ? 1 : 0});
        screen->DataModule()->DMTruck->QueryTruck->refresh();
    }

    // This computer prints its tickets only as PDF files below pdfFolder, from that layout, and
    // asks for no cash sale; the screen is shown at a laptop's 1366 x 768.
    void printTicketsAsPdfs(const QString &pdfFolder, const QString &layoutFolder, const QString &layoutFile)
    {
        CashSaleDialog() = [](const QString &, int, bool) { return 0; };
        UseOnlyAPdfTicketPrinter(*db(), pdfFolder, layoutFolder, layoutFile, {screen->TicketPrinterList, screen->TicketNumberList});
        screen->resize(1366, 768);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    }

    // A column of the stored shipment ticket.
    QVariant storedTicket(const char *column, int serial)
    {
        return db()->execSQLScalar(QStringLiteral("SELECT %1 FROM shipment_ticket WHERE serial_number = :s").arg(QLatin1String(column)), {serial});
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

    // The simulator started with those arguments, the scale reading it: made at the first
    // reading (madeWith then sets it up further), pointed at the new simulator after.
    void sendFrames(const QStringList &arguments, const std::function<void()> &madeWith = {})
    {
        indicator = std::make_unique<IndicatorSimulator>(arguments);
        const QString port = indicator->announced(QStringLiteral("LISTEN "));
        ASSERT_FALSE(port.isEmpty());
        if (!scaleMade) {
            addTcpScale(QStringLiteral("Scale1"), QStringLiteral("Gate"), port);
            if (madeWith)
                madeWith();
            scaleMade = true;
        } else {
            scale->PortDisconnect->trigger();
            writeRow(scale->Settings->QueryScalePort, {{QStringLiteral("tcp_port"), port}});
        }
        screen->ActivateScale();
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
