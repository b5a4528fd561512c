// The retail counter of a computer whose tickets and scale are in kilograms, on a database whose
// unit table a computer in pounds made (pounds of factor 1, kilograms 0.45359237, tonnes
// 0.00045359237 as second measure), its indicator sending pounds: the sale keeps the database's
// pounds, its ticket-unit columns and its printed ticket the kilograms, and the figures beside
// the kilogram gauge are kilograms as the ticket prints them.
#include <QDir>
#include <QLabel>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Database/DMDatabase.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "Platform/Report/Engine/ReportPrinters.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Reports/Printers/DMTicketPrinter.h"
#include "RetailScreenFixture.h"
#include "Tickets/Data/ImperialUnitTable.h"
#include "Tickets/Data/Moves/FakeSignaturePad.h"
#include "Tickets/Data/OtherComputer.h"
#include "Tickets/Data/TicketUnitsLayout.h"
#include "Tickets/Screen/IndicatorSimulator.h"
#include "support/WaitFor.h"

namespace {

class RetailTwoComputersUnits : public RetailScreenFixture {
protected:
    void SetUp() override
    {
        RetailScreenFixture::SetUp();
        if (IsSkipped())
            return;
        Report::SetReportPrinterSource([] { return QPrinterInfo::availablePrinterNames(); });
        Report::FillReportPrinters();
        UpdateMasterDataSchemas();
        UseTheImperialUnitTable(*db());
        { std::unique_ptr<TDMTicketPrinter> rows(Ui::Create<TDMTicketPrinter>(nullptr)); }
        db()->execSQL("DELETE FROM vndrel30_ticket_number_printer");
        ASSERT_TRUE(WriteTicketUnitsLayout(dir.filePath("units.fr3")));
        // This computer files a PDF copy of each sale and prints nothing on paper.
        db()->execSQL("INSERT INTO vndrel30_ticket_number_printer (table_name, machine_id, printer_name, description, ticket_operation, enabled, "
                      "pdf_write, pdf_email, pdf_folder, pdf_file_name_format, num_of_pages, preview, report_path, report_file_name) "
                      "VALUES ('tickets_a', :m, 'Retail_Printer', 'Counter', 3, 0, 1, 0, :f, 'Sale %d.pdf', 1, 0, :rp, 'units.fr3')",
                      {TDMDatabase::GetMachineID(), dir.filePath("pdf"), dir.path()});
        DMLookupTables->LoadTicketTables();
        DMLookupTables->LoadTicketPrinters();
        answerer->setButton(Ui::mbOK);
        answerer->setClosesOtherDialogs(true);
    }
    void TearDown() override
    {
        screen.reset();
        indicator.reset();
        RetailScreenFixture::TearDown();
        TDMTicketPrinter::FreeSharedEventAlerter();
        Report::SetReportPrinterSource(nullptr);
    }

    // The counter's scale "Gate", set up for kilograms as its settings page sets it, reading a
    // serial indicator that sends pounds.
    void openOnPounds(int pounds)
    {
        indicator = std::make_unique<IndicatorSimulator>(QStringList{QStringLiteral("--pty"), QStringLiteral("--control"), QStringLiteral("--string"),
                                                                     frameOf(pounds), QStringLiteral("--interval"), QStringLiteral("50")});
        const QString pty = indicator->pseudoTerminal();
        ASSERT_FALSE(pty.isEmpty());
        {
            TDMScaleSettings settings;
            settings.EnsureScale(QStringLiteral("Gate"));
            const auto write = [](Data::Dataset *row, const QVariantMap &values) {
                row->edit();
                for (auto it = values.cbegin(); it != values.cend(); ++it)
                    row->fieldByName(it.key())->setValue(it.value());
                row->post();
            };
            write(settings.QueryScaleGeneral, {{QStringLiteral("description"), QStringLiteral("Gate")}});
            write(settings.QueryScaleDataPacket, {{QStringLiteral("start_string"), QStringLiteral("^B")}, {QStringLiteral("end_string"), QStringLiteral("^M")}});
            write(settings.QueryScalePort, {{QStringLiteral("device_layer"), 0}, {QStringLiteral("port_name"), pty}});
            SetUpTheScaleForKilograms(settings.QueryScaleCondition);
        }
        makeScreen();
        screen->resize(1291, 700);
        screen->show();
        screen->TimerOpenScale->start();
        ASSERT_TRUE(waitUntil([&] { return screen->ScaleModule() && screen->CurrentScaleWeight == pounds; })) << screen->CurrentScaleWeight;
        ASSERT_EQ(screen->ScaleModule()->StatusUnits, "kg");
    }
    // A sale started at 30,000 lb, its tare read off the scale at 12,040 lb: 5,460 kg beside the
    // kilogram gauge.
    void startASaleAndReadItsTare()
    {
        ASSERT_NO_FATAL_FAILURE(openOnPounds(30000));
        screen->ActionNewTicket->trigger();
        ASSERT_EQ(count("SELECT COUNT(*) FROM tickets_a"), 1) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
        ASSERT_NO_FATAL_FAILURE(weighPounds(12040));
        screen->DataModule()->ActionReadTare->trigger();
        ASSERT_TRUE(waitUntil([&] { return screen->LabelTareValue->text() == "5460"; })) << screen->LabelTareValue->text().toStdString();
    }
    static QString frameOf(int pounds) { return QStringLiteral("\\x02 %1lbG\\r").arg(pounds, 8); }
    void weighPounds(int pounds)
    {
        ASSERT_TRUE(indicator->play(frameOf(pounds)));
        ASSERT_TRUE(waitUntil([&] { return screen->CurrentScaleWeight == pounds; })) << screen->CurrentScaleWeight;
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

    // The stored sale, read on a connection of its own as another computer reads it.
    QVariantMap saleElsewhere(int serial)
    {
        OtherComputer reader(*db());
        Data::Query &row = reader.read(QStringLiteral("tickets_a"), serial);
        QVariantMap values;
        for (const Data::Field *f : row.fields())
            values.insert(f->fieldName(), f->value());
        row.cancel();
        return values;
    }

    std::unique_ptr<IndicatorSimulator> indicator;
    QTemporaryDir dir;
};

// A scale 500 lb below zero shows -227 kg on the kilogram gauge: the refusal names the pounds
// its number is in, and no sale is started.
TEST_P(RetailTwoComputersUnits, AReadingBelowZeroIsRefusedInTheUnitItNames)
{
    ASSERT_NO_FATAL_FAILURE(openOnPounds(30000));
    ASSERT_NO_FATAL_FAILURE(weighPounds(-500));
    EXPECT_EQ(screen->dxGaugeControl1DigitalScale1->text(), "-227");
    const qsizetype before = answerer->texts().size();
    screen->ActionNewTicket->trigger();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a"), 0);
    EXPECT_EQ(answerer->texts().mid(before),
              QStringList{QStringLiteral("The Scale Weight is below zero (-500 lb).\n\nZero the scale before weighing.")});
}

// The truck comes in at 30,000 lb, which the gauge shows as 30,000 x 0.45359237 = 13,607.77, that
// is 13,608 kg; it leaves at 12,040 lb (5,461.25 -> 5,460 kg). The sale holds gross 30,000, tare
// 12,040, net 17,960 lb and, in kilograms, gross 13,607 -> 13,610, tare 5,460, net 8,150; net_3
// 17,960 x 0.00045359237 = 8.146... -> 8.15 tonnes.
TEST_P(RetailTwoComputersUnits, TheSaleShowsAndPrintsKilogramsAndStoresPounds)
{
    ASSERT_NO_FATAL_FAILURE(openOnPounds(30000));
    EXPECT_EQ(screen->dxGaugeControl1DigitalScale1->text(), "13608") << "the gauge is in the scale's kilograms";
    EXPECT_EQ(screen->LabelNetWtValue->text(), QString()) << "the weight with no tare is no net";
    EXPECT_EQ(screen->dxLayoutItemTextEditTare->caption(), "Tare (lb):") << "the tare box keeps the database's pounds and says so";
    screen->ActionNewTicket->trigger();
    ASSERT_EQ(count("SELECT COUNT(*) FROM tickets_a"), 1) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    const int serial = count("SELECT serial_number FROM tickets_a");
    EXPECT_EQ(count("SELECT gross FROM tickets_a"), 30000);
    shoot("retail-kilogram-computer-in.png");

    ASSERT_NO_FATAL_FAILURE(weighPounds(12040));
    screen->DataModule()->ActionReadTare->trigger();
    ASSERT_TRUE(waitUntil([&] { return screen->LabelTareValue->text() == "5460"; })) << screen->LabelTareValue->text().toStdString();
    // The sale's lists show the pounds beside the ticket's kilograms: their columns name them.
    for (TFrameQGrid *list : {screen->TicketGrid(), screen->TicketItemGrid()})
        for (const auto &[column, caption] : {std::pair{"gross", "Gross (lb)"}, std::pair{"tare", "Tare (lb)"}, std::pair{"net", "Net (lb)"}}) {
            const Ui::GridColumn *shown = list->cxGridFrameQGridDBTableView1->findColumnByFieldName(QLatin1String(column));
            ASSERT_NE(shown, nullptr) << column;
            EXPECT_EQ(shown->shownCaption(), caption) << list->objectName().toStdString();
        }
    shoot("retail-kilogram-computer-out.png");
    screen->ActionSaveAndPrintTicket->trigger();

    const QVariantMap sale = saleElsewhere(serial);
    EXPECT_EQ(sale.value("parent_serial_number").toInt(), -2) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(sale.value("ticket_unit").toString(), "kg");
    EXPECT_DOUBLE_EQ(sale.value("conversion_factor_1").toDouble(), 0.45359237);
    const std::pair<const char *, int> weights[] = {{"gross", 30000},       {"tare", 12040},       {"net", 17960},
                                                    {"ticket_gross", 13610}, {"ticket_tare", 5460}, {"ticket_net", 8150}};
    for (const auto &[column, weight] : weights)
        EXPECT_EQ(sale.value(QLatin1String(column)).toInt(), weight) << column;
    EXPECT_DOUBLE_EQ(sale.value("net_3").toDouble(), 8.15);
    const QString pdf = dir.filePath(QStringLiteral("pdf/Sale %1.pdf").arg(serial));
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(pdf); }, 30000)) << pdf.toStdString();
    EXPECT_EQ(PdfWords(pdf), "Gross 13610 Tare 5460 Net 8150 kg");
}

// The kilograms deleted from the unit list during a sale, the change event read: the sale's
// figures beside the gauge no longer call the database's pounds kilograms. In 30,000 lb, tare
// 12,040 lb: net 17,960 lb and tare 12,040 lb, each captioned in pounds; with the kilograms
// back, 8,150 kg beside 5,460.
TEST_P(RetailTwoComputersUnits, ATicketUnitDeletedDuringASaleShowsThePoundsAsPounds)
{
    ASSERT_NO_FATAL_FAILURE(startASaleAndReadItsTare());
    ASSERT_NO_FATAL_FAILURE(weighPounds(30000));
    ASSERT_TRUE(waitUntil([&] { return screen->LabelNetWtValue->text() == "8150"; })) << screen->LabelNetWtValue->text().toStdString();
    EXPECT_EQ(screen->dxLayoutItemNetWt->caption(), "Net (kg):");
    db()->execSQL("DELETE FROM vndrel30_measurement_unit WHERE unit_id = 'kg'");
    DMLookupTables->FDEventAlerter1Alert(nullptr, QStringLiteral("measurementunit_delete"), {});
    ASSERT_TRUE(waitUntil([&] { return screen->ScaleModule()->UnitRefused; }));
    EXPECT_EQ(screen->dxLayoutItemNetWt->caption(), "Net (lb):");
    EXPECT_EQ(screen->LabelNetWtValue->text(), "17960");
    EXPECT_EQ(screen->dxLayoutItemTotalTare->caption(), "Tare (lb):");
    EXPECT_EQ(screen->LabelTareValue->text(), "12040");
    shoot("retail-ticket-unit-deleted-pounds.png");
    UseTheImperialUnitTable(*db());
    ASSERT_TRUE(waitUntil([&] { return screen->LabelNetWtValue->text() == "8150"; })) << screen->LabelNetWtValue->text().toStdString();
    EXPECT_EQ(screen->dxLayoutItemNetWt->caption(), "Net (kg):");
    EXPECT_EQ(screen->LabelTareValue->text(), "5460");
}

// The driver signs for the sale beside the kilogram gauge: in 30,000 lb (13,607.77 -> 13,610 kg),
// out 12,040 lb (5,461.25 -> 5,460 kg), net 13,610 - 5,460 = 8,150 kg, as the ticket prints them.
TEST_P(RetailTwoComputersUnits, TheDriverSignsForTheKilogramsTheTicketPrints)
{
    changeSettings([](TWeighOutSettings &settings) { settings.SignatureCaptureEnabled = true; });
    FakePadScript script;
    const FakePadInstalled pad(script);
    ASSERT_NO_FATAL_FAILURE(startASaleAndReadItsTare());
    screen->ActionSaveAndPrintTicket->trigger();
    ASSERT_EQ(script.captures.size(), 1) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(script.captures.value(0).endsWith("|Scale Weight: 13610  Inbound: 5460  Net: 8150  Kilograms")) << script.captures.value(0).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailTwoComputersUnits, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
