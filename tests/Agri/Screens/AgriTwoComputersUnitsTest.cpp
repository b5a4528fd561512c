// The grain screen of a computer whose tickets and scale are in kilograms, on a database whose
// unit table a computer in pounds made (pounds of factor 1, kilograms 0.45359237, tonnes
// 0.00045359237 as second measure), its indicator sending pounds: the row keeps the database's
// pounds, the ticket-unit columns and the printed ticket the kilograms, and the figures beside
// the kilogram gauge are kilograms as the ticket prints them.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QToolButton>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include "AgriScreenFixture.h"
#include "Database/DMDatabase.h"
#include "Database/Log/DMLog.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "Platform/Report/Engine/ReportPrinters.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Reports/Printers/DMPrinter.h"
#include "Tickets/Data/ImperialUnitTable.h"
#include "Tickets/Data/OtherComputer.h"
#include "Tickets/Data/TicketUnitsLayout.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "Tickets/Screen/Typing.h"
#include "support/WaitFor.h"

namespace {

class AgriTwoComputersUnits : public AgriScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        AgriScreenFixture::SetUp();
        if (IsSkipped())
            return;
        if (!DMLog) {
            DMLog = new TDMLog;
            ownLog = true;
        }
        Report::SetReportPrinterSource([] { return QPrinterInfo::availablePrinterNames(); });
        DMPrinter = new TDMPrinter(nullptr);
        ASSERT_TRUE(WriteTicketUnitsLayout(dir.filePath("units.fr3")));
        InstallOrderModuleLists();
        makeDatabase(GetParam());
        if (IsSkipped() || HasFatalFailure())
            return;
        DMDatabase->SchemaUpdateEnabled = true;
        UpdateMasterDataSchemas();
        measurementSystem = TAppSettings().GetMeasurementSystem();
        useMeasurementSystem(0);
        UseTheImperialUnitTable(*db());
        changeSettings([](TWeighOutSettings &s) { s.DefaultTicketUnit = QStringLiteral("kg"); });
        // The first opening makes the ticket tables.
        makeScreen();
        screen.reset();
        db()->execSQL("DELETE FROM vndrel30_ticket_number_printer");
        db()->execSQL("INSERT INTO vndrel30_ticket_number_printer (table_name, machine_id, printer_name, description, ticket_operation, "
                      "enabled, pdf_write, pdf_email, pdf_folder, pdf_file_name_format, num_of_pages, report_path, report_file_name, preview, "
                      "barcode_only) VALUES ('grain_a', :m, 'Grain_Printer', 'Copy', 2, 0, 1, 0, :f, 'S%ld.pdf', 1, :rp, 'units.fr3', 0, 0)",
                      {TDMDatabase::GetMachineID(), dir.filePath("pdf"), dir.path()});
        db()->execSQL("UPDATE vndrel30_ticket_number SET next_ticket_number = 500");
    }
    void TearDown() override
    {
        AgriScreenFixture::TearDown();
        useMeasurementSystem(measurementSystem);
        changeSettings([](TWeighOutSettings &s) { s.DefaultTicketUnit.clear(); });
        delete DMPrinter;
        DMPrinter = nullptr;
        Report::SetReportPrinterSource(nullptr);
        if (ownLog) {
            delete DMLog;
            DMLog = nullptr;
        }
    }
    static void useMeasurementSystem(int system)
    {
        TAppSettings settings;
        settings.SetMeasurementSystem(system);
        settings.Save();
    }

    // The scale set up for kilograms, as its settings page sets it, whose indicator sends pounds.
    void openOnPounds(int pounds)
    {
        indicator = std::make_unique<IndicatorSimulator>(IndicatorSimulator::tcpArguments(QStringLiteral("\\x02 %1lbG\\r").arg(pounds, 8), 50));
        const QString port = indicator->announced(QStringLiteral("LISTEN "));
        ASSERT_FALSE(port.isEmpty());
        addTcpScales({QStringLiteral("Scale1")}, port);
        {
            TDMScale settingsOwner(nullptr, nullptr, nullptr);
            settingsOwner.Settings->EnsureScale(QStringLiteral("Scale1"));
            Data::Dataset *conditions = settingsOwner.Settings->QueryScaleCondition;
            SetUpTheScaleForKilograms(conditions);
        }
        makeScreen();
        screen->resize(1291, 700);
        screen->show();
        screen->TimerOpenScaleTimer();
        ASSERT_NE(screen->ScaleModule(), nullptr);
        ASSERT_EQ(screen->ScaleModule()->StatusUnits, "kg");
        ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == pounds; }, 10000)) << screen->CurrentWeight;
    }

    // Truck T1 on the ticket, its tare typed in the box that says pounds: 12,040 lb.
    void typeTruckAndTare(Data::Dataset *pad)
    {
        pad->edit();
        pad->fieldByName(QStringLiteral("truck_id"))->setValue(QStringLiteral("T1"));
        ASSERT_NO_FATAL_FAILURE(Typing::TypeInto(screen.get(), screen->cxDBTextEditTare, QStringLiteral("12040")));
    }

    void shoot(const char *name)
    {
        const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        QCoreApplication::processEvents();
        screen->grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
    }

    // The stored row, read on a connection of its own as another computer reads it.
    QVariantMap rowElsewhere(int serial)
    {
        OtherComputer reader(*db());
        Data::Query &row = reader.read(QStringLiteral("grain_a"), serial);
        QVariantMap values;
        for (const Data::Field *f : row.fields())
            values.insert(f->fieldName(), f->value());
        row.cancel();
        return values;
    }

    QTemporaryDir dir;
    bool ownLog = false;
    int measurementSystem = 0;
};

// 30,000 lb shows as 30,000 x 0.45359237 = 13,607.77, that is 13,608 kg on the gauge. The tare
// typed in the box that says pounds, 12,040 lb, is 5,461.25 -> 5,460 kg beside the gauge; the
// gross 13,607 -> 13,610 kg, so the net beside the gauge is 13,610 - 5,460 = 8,150 kg, as the
// ticket prints it. The row: gross 30,000, tare 12,040, net 17,960 lb; net_3 17,960 x
// 0.00045359237 = 8.146... -> 8.15 tonnes.
TEST_P(AgriTwoComputersUnits, TheOnePassShowsAndPrintsKilogramsAndStoresPounds)
{
    ASSERT_NO_FATAL_FAILURE(openOnPounds(30000));
    EXPECT_EQ(screen->dxGaugeControl1DigitalScale1->text(), "13608") << "the gauge is in the scale's kilograms";
    EXPECT_EQ(screen->dxLayoutItemTextEditTare->caption(), "Tare (lb):") << "the tare box keeps the database's pounds and says so";
    Data::Dataset *pad = screen->DataSourceTicketScratchPad->dataSet();
    ASSERT_NO_FATAL_FAILURE(typeTruckAndTare(pad));
    ASSERT_EQ(pad->fieldByName(QStringLiteral("tare"))->asInteger(), 12040) << "typed in pounds, kept in pounds";
    ASSERT_TRUE(waitUntil([&] { return screen->LabelNetWtValue->text() == "8150"; }, 10000)) << screen->LabelNetWtValue->text().toStdString();
    EXPECT_EQ(screen->LabelTareValue->text(), "5460");
    shoot("grain-kilogram-computer.png");

    screen->cxButtonPrint->click();
    const int serial = db()->execSQLScalar("SELECT MAX(serial_number) FROM grain_a").toInt();
    ASSERT_GT(serial, 0) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    const QVariantMap row = rowElsewhere(serial);
    EXPECT_EQ(row.value("ticket_unit").toString(), "kg");
    EXPECT_DOUBLE_EQ(row.value("conversion_factor_1").toDouble(), 0.45359237);
    const std::pair<const char *, int> weights[] = {{"gross", 30000},       {"tare", 12040},       {"net", 17960},
                                                    {"ticket_gross", 13610}, {"ticket_tare", 5460}, {"ticket_net", 8150}};
    for (const auto &[column, weight] : weights)
        EXPECT_EQ(row.value(QLatin1String(column)).toInt(), weight) << column;
    EXPECT_DOUBLE_EQ(row.value("net_3").toDouble(), 8.15);
    const QString pdf = dir.filePath(QStringLiteral("pdf/S%1.pdf").arg(row.value("ticket_number").toString()));
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(pdf); }, 30000)) << pdf.toStdString();
    EXPECT_EQ(PdfWords(pdf), "Gross 13610 Tare 5460 Net 8150 kg");
}

// The kilograms deleted from the unit list while the screen still weighs in them (the list read
// again, as after any change of it): the load is refused in words the operator can act on,
// before anything is stored, rather than take another unit's factors. The truck and its tare
// stay on the screen for the save once the unit is back.
TEST_P(AgriTwoComputersUnits, ATicketUnitDeletedFromTheListRefusesTheLoadAndKeepsIt)
{
    ASSERT_NO_FATAL_FAILURE(openOnPounds(30000));
    Data::Dataset *pad = screen->DataSourceTicketScratchPad->dataSet();
    ASSERT_NO_FATAL_FAILURE(typeTruckAndTare(pad));
    ASSERT_EQ(pad->fieldByName(QStringLiteral("ticket_unit"))->asString(), "kg");
    db()->execSQL("DELETE FROM vndrel30_measurement_unit WHERE unit_id = 'kg'");
    // The change event read, as the server sends it (the ticket-unit list without the kilograms):
    // the scale's next reading, with no kilograms to convert its pounds to, is refused too. The
    // missing unit is still what the operator reads, and only that.
    DMLookupTables->FDEventAlerter1Alert(nullptr, QStringLiteral("measurementunit_delete"), {});
    ASSERT_TRUE(WaitFor([&] { return screen->ScaleModule()->UnitRefused; }, 10000));
    for (QToolButton *store : {screen->cxButtonPrint, screen->cxButtonWeighIn}) {
        const qsizetype before = answerer->texts().size();
        store->click();
        const QString told = answerer->texts().mid(before).join(QStringLiteral(" | "));
        EXPECT_TRUE(told.contains(QLatin1String("The ticket unit \"kg\" is not in the list of measurement units, so the weights cannot be "
                                                "converted to it.")))
            << store->objectName().toStdString() << ": " << told.toStdString();
        EXPECT_FALSE(told.contains(QLatin1String("The scale is sending its weight"))) << told.toStdString();
    }
    EXPECT_EQ(db()->execSQLScalar("SELECT COUNT(*) FROM grain_a").toInt(), 0);
    EXPECT_EQ(db()->execSQLScalar("SELECT COUNT(*) FROM vndrel30_weighed_in").toInt(), 0);
    EXPECT_EQ(pad->fieldByName(QStringLiteral("truck_id"))->asString(), "T1");
    EXPECT_EQ(pad->fieldByName(QStringLiteral("tare"))->asInteger(), 12040);
    shoot("grain-ticket-unit-deleted-refused.png");
}

// The kilograms deleted from the unit list while the scale sends 30,000 lb, its change event
// read: the weight panel no longer calls the database's pounds kilograms. It shows them as
// pounds, and says so: net 30,000 - 12,040 = 17,960 lb, tare 12,040 lb. With the kilograms back,
// 8,150 kg beside 5,460 again.
TEST_P(AgriTwoComputersUnits, ATicketUnitDeletedUnderTheReadingShowsThePoundsAsPounds)
{
    ASSERT_NO_FATAL_FAILURE(openOnPounds(30000));
    Data::Dataset *pad = screen->DataSourceTicketScratchPad->dataSet();
    ASSERT_NO_FATAL_FAILURE(typeTruckAndTare(pad));
    ASSERT_TRUE(waitUntil([&] { return screen->LabelNetWtValue->text() == "8150"; }, 10000)) << screen->LabelNetWtValue->text().toStdString();
    Ui::LayoutItemBase *net = screen->dxLayoutControlFrameLayout->findItem(QStringLiteral("dxLayoutItemNet"));
    Ui::LayoutItemBase *tare = screen->dxLayoutControlFrameLayout->findItem(QStringLiteral("dxLayoutItemTotalTare"));
    ASSERT_TRUE(net && tare);
    EXPECT_EQ(net->caption(), "Net (kg):");
    db()->execSQL("DELETE FROM vndrel30_measurement_unit WHERE unit_id = 'kg'");
    DMLookupTables->FDEventAlerter1Alert(nullptr, QStringLiteral("measurementunit_delete"), {});
    ASSERT_TRUE(WaitFor([&] { return screen->ScaleModule()->UnitRefused; }, 10000));
    EXPECT_EQ(net->caption(), "Net (lb):");
    EXPECT_EQ(screen->LabelNetWtValue->text(), "17960");
    EXPECT_EQ(tare->caption(), "Tare (lb):");
    EXPECT_EQ(screen->LabelTareValue->text(), "12040");
    shoot("grain-ticket-unit-deleted-pounds.png");
    UseTheImperialUnitTable(*db());
    ASSERT_TRUE(waitUntil([&] { return screen->LabelNetWtValue->text() == "8150"; }, 10000)) << screen->LabelNetWtValue->text().toStdString();
    EXPECT_EQ(net->caption(), "Net (kg):");
    EXPECT_EQ(screen->LabelTareValue->text(), "5460");
}

// The kilograms deleted from the unit list on another computer, its change event read: the Ticket
// Unit box says the unit is missing rather than name it as before, and keeps it for the save.
TEST_P(AgriTwoComputersUnits, TheTicketUnitBoxSaysAUnitDeletedFromTheListIsMissing)
{
    ASSERT_NO_FATAL_FAILURE(openOnPounds(30000));
    Data::Dataset *pad = screen->DataSourceTicketScratchPad->dataSet();
    ASSERT_EQ(pad->fieldByName(QStringLiteral("ticket_unit"))->asString(), "kg");
    ASSERT_EQ(screen->cxDBLookupComboBoxUnitID->currentText(), "Kilograms");
    db()->execSQL("DELETE FROM vndrel30_measurement_unit WHERE unit_id = 'kg'");
    DMLookupTables->FDEventAlerter1Alert(nullptr, QStringLiteral("measurementunit_delete"), {});
    ASSERT_TRUE(WaitFor([&] { return screen->cxDBLookupComboBoxUnitID->currentText() != QLatin1String("Kilograms"); }, 5000));
    EXPECT_EQ(screen->cxDBLookupComboBoxUnitID->currentText(), "kg (not in the list)");
    emit screen->cxDBLookupComboBoxUnitID->lineEdit()->editingFinished();
    EXPECT_EQ(pad->fieldByName(QStringLiteral("ticket_unit"))->asString(), "kg");
    shoot("grain-ticket-unit-deleted-box.png");
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriTwoComputersUnits, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
