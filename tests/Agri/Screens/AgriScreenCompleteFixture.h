#pragma once

// A one-pass ticket completed with the agricultural screen's Print button: the weight read from
// the indicator simulator less the stored tares, or the tare and net of the RZV6000 transaction
// ticked in the list; the overload question, the negative-net stop, the ticket table of the
// order item, and the stored ticket's PDF copy read back.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPdfDocument>
#include <QPushButton>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "AgriScreenFixture.h"
#include "support/TableTaken.h"
#include "Tickets/Data/ImperialUnitTable.h"
#include "Tickets/Screen/RefusedReadings.h"
#include "Database/DMDatabase.h"
#include "Database/Log/DMLog.h"
#include "Grids/Screens/FrameQGrid.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "FolderImport/Data/DMRZVFolderMonitor.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Report/Engine/ReportPrinters.h"
#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/Table/GridHeaderView.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Reports/Printers/DMPrinter.h"
#include "Settings/Store/AppSettings.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "Tickets/Data/Moves/FakeSignaturePad.h"
#include "Tickets/Screen/Dialogs/FormSplitWeigh.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Screen/Shared/ContainerGrid.h"
#include "support/Operator/Alerts.h"
#include "Tickets/Data/DMWeighedIn.h"
#include "support/Data/SmallTicketLayout.h"
#include "support/Operator/CancelledBeside.h"
#include "support/SecondSession.h"
#include "support/WaitFor.h"
#include "Tickets/Screen/Typing.h"

class AgriScreenComplete : public AgriScreenFixture, public testing::WithParamInterface<TicketEngine> {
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
        ASSERT_TRUE(WriteSmallTicketLayout(dir.filePath("ticket.fr3")));
        InstallOrderModuleLists();
        makeDatabase(GetParam(), {QStringLiteral("grain_a"), QStringLiteral("grain_b")});
        if (IsSkipped() || HasFatalFailure())
            return;
        DMDatabase->SchemaUpdateEnabled = true;
        UpdateMasterDataSchemas();
        measurementSystem = TAppSettings().GetMeasurementSystem();
        useMeasurementSystem(0);
        // The first opening makes the ticket tables.
        makeScreen();
        screen.reset();
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, allowed, allow_overloads) VALUES "
                      "('OV', 'TRUCK', 8000, 20000, 1), ('NO', 'TRUCK', 8000, 20000, 0)");
        db()->execSQL("DELETE FROM vndrel30_ticket_number_printer");
        // Each table writes a PDF copy of its tickets into its own folder, and prints nothing.
        for (const char *table : {"grain_a", "grain_b"})
            db()->execSQL("INSERT INTO vndrel30_ticket_number_printer (table_name, machine_id, printer_name, description, ticket_operation, "
                          "enabled, pdf_write, pdf_email, pdf_folder, pdf_file_name_format, num_of_pages, report_path, report_file_name, preview, "
                          "barcode_only) VALUES (:t, :m, 'Grain_Printer', 'Copy', 2, 0, 1, 0, :f, 'S%ld.pdf', 1, :rp, 'ticket.fr3', 0, 0)",
                          {QString::fromLatin1(table), TDMDatabase::GetMachineID(), dir.filePath(QString::fromLatin1(table)), dir.path()});
        // The serial number is the ticket number: the copy's name tells which ticket it holds.
        db()->execSQL("UPDATE vndrel30_ticket_number SET next_ticket_number = 500");
    }
    void TearDown() override
    {
        AgriScreenFixture::TearDown();
        changeSettings([](TWeighOutSettings &s) {
            s.RZVFServerFolder.clear();
            s.SetSignatureCaptureEnabled(false);
            s.SetAllowSplitWeigh(false);
            s.WebCameraCaptureEnabled = false;
        });
        useMeasurementSystem(measurementSystem);
        delete DMPrinter;
        DMPrinter = nullptr;
        Report::SetReportPrinterSource(nullptr);
        if (ownLog) {
            delete DMLog;
            DMLog = nullptr;
        }
    }

    // The application's measurement system, as the screen reads it when it is made.
    static void useMeasurementSystem(int system)
    {
        TAppSettings settings;
        settings.SetMeasurementSystem(system);
        settings.Save();
    }
    Data::Dataset *pad() { return screen->DataSourceTicketScratchPad->dataSet(); }
    void setPad(const char *name, const QVariant &value)
    {
        if (pad()->state() == Data::DatasetState::Browse)
            pad()->edit();
        pad()->fieldByName(QLatin1String(name))->setValue(value);
    }
    // The load of a truck not in the truck list: its tares keyed.
    void keyLoad(int tare, int trailer1 = 0, int trailer2 = 0)
    {
        setPad("truck_id", QStringLiteral("T1"));
        setPad("material_code", QStringLiteral("WHEAT"));
        setPad("tare", tare);
        setPad("trailer_1_tare", trailer1);
        setPad("trailer_2_tare", trailer2);
    }
    void clickPrint() { screen->cxButtonPrint->click(); }
    // The screen on the scale, shown on a laptop's screen as the operator sees it.
    void openShownOnScale(int weight)
    {
        ASSERT_NO_FATAL_FAILURE(openOnScale(weight));
        screen->resize(1366, 768);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    }
    // The site weighs trucks in and out as well (the load's in-weight is the scale's, tares not
    // deducted), before the screen is made.
    static void weighInAndOut()
    {
        changeSettings([](TWeighOutSettings &s) {
            s.AllowInOut = QStringLiteral("True");
            s.ZeroRange = 100;
            s.WeighInDeductTare = 0;
        });
    }
    QVariant stored(const QString &sql) { return db()->execSQLScalar(sql); }
    int tickets(const char *table = "grain_a") { return stored(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(); }
    QStringList alertsSince(qsizetype from) const { return ShownAlertTexts().mid(from); }
    QStringList textsSince(qsizetype from) const { return answerer->texts().mid(from); }

    // The terminal's folder with two transactions (tares 400 and 700, nets 500 and 800), watched
    // by the screen on the scale; the list holds both.
    void openWithTransactions(int scaleWeight)
    {
        const QString folder = terminal.path();
        QFile file(QDir(folder).filePath("Trans-Out.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\"E_TransactionNumber\";\"E_TruckID\";\"E_RunGrossWt_MTN\";\"E_RunTareWt_MTN\";\"E_RunNetWt_MTN\"\n"
                   "\"3001\";\"T-1\";\"900\";\"400\";\"500\"\n"
                   "\"3002\";\"T-2\";\"1500\";\"700\";\"800\"\n");
        file.close();
        changeSettings([&](TWeighOutSettings &s) { s.RZVFServerFolder = folder; });
        ASSERT_NO_FATAL_FAILURE(openOnScale(scaleWeight));
        ASSERT_NE(screen->FolderMonitor, nullptr);
        ASSERT_TRUE(waitUntil([&] { return transactionCount() == 2 && !screen->FolderMonitor->IsImporting(); }, 20000)) << transactionCount();
    }
    int transactionCount() const
    {
        const Data::Dataset *rows = screen->FolderMonitor->QueryTransOut;
        return rows->isActive() ? rows->recordCount() : -1;
    }
    // Ticks the rows of those transaction numbers in the list, as the operator's check boxes do.
    void tick(const QList<int> &transactions)
    {
        Data::Dataset *rows = screen->FolderMonitor->QueryTransOut;
        const Data::Field *number = rows->fieldByName("E_TransactionNumber");
        QList<int> records;
        for (int row = 0; row < rows->recordCount(); ++row)
            if (transactions.contains(rows->valueAt(row, number).toInt()))
                records << row;
        ASSERT_EQ(records.size(), transactions.size());
        screen->TransOutGrid->cxGridFrameQGridDBTableView1->selectRecords(records);
    }

    QTemporaryDir dir;
    QTemporaryDir terminal;
    bool ownLog = false;
    int measurementSystem = 0;
};
