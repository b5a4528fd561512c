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

namespace {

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

TEST_P(AgriScreenComplete, ATickedTransactionGivesTheTicketItsTareAndNetWhateverTheScaleShows)
{
    ASSERT_NO_FATAL_FAILURE(openWithTransactions(31000));
    setPad("truck_id", QStringLiteral("OV"));
    ASSERT_EQ(screen->OverUnder, 11000) << "the scale shows an overload";
    setPad("trailer_1_tare", 1200);
    ASSERT_NO_FATAL_FAILURE(tick({3001}));
    const qsizetype told = answerer->texts().size();
    clickPrint();

    ASSERT_EQ(tickets(), 1) << textsSince(told).join("\n").toStdString();
    EXPECT_EQ(stored("SELECT tare FROM grain_a").toInt(), 400);
    EXPECT_EQ(stored("SELECT trailer_1_tare FROM grain_a").toInt(), 0);
    EXPECT_EQ(stored("SELECT trailer_2_tare FROM grain_a").toInt(), 0);
    EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), 500);
    EXPECT_EQ(stored("SELECT gross FROM grain_a").toInt(), 900);
    EXPECT_TRUE(textsSince(told).filter("overloaded").isEmpty()) << "no overload question for a transaction";
    EXPECT_EQ(transactionCount(), 1) << "the transaction used is gone";
    EXPECT_EQ(screen->FolderMonitor->FDConnection1->execSQLScalar("SELECT COUNT(*) FROM trans_out WHERE E_TransactionNumber = 3001").toInt(), 0);
    EXPECT_GT(screen->LastSerialNumber, 0);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("grain_a/S%1.pdf").arg(stored("SELECT ticket_number FROM grain_a").toInt()))))
        << "the stored ticket is printed";
}

TEST_P(AgriScreenComplete, TwoTickedTransactionsAreRefusedBeforeAnythingIsStored)
{
    ASSERT_NO_FATAL_FAILURE(openWithTransactions(15000));
    keyLoad(8000);
    ASSERT_NO_FATAL_FAILURE(tick({3001, 3002}));
    const qsizetype told = answerer->texts().size();
    clickPrint();
    EXPECT_EQ(textsSince(told), QStringList{"Please select only one RZV6000 transaction."});
    EXPECT_EQ(tickets(), 0);
    EXPECT_EQ(transactionCount(), 2);
    EXPECT_EQ(screen->LastSerialNumber, -1);
}

struct NetCase {
    const char *name;
    int weight;
    bool stored;
};

TEST_P(AgriScreenComplete, TheNetIsTheWeightLessTheTotalTareAndBelowZeroNothingIsStored)
{
    // Tares 14000 + 3000 + 1000: the weight 18000 is all tare.
    const NetCase cases[] = {{"all tare", 18000, true}, {"one under the tare", 17999, false}};
    for (const NetCase &c : cases) {
        SCOPED_TRACE(c.name);
        screen.reset();
        db()->execSQL("DELETE FROM grain_a");
        ASSERT_NO_FATAL_FAILURE(openOnScale(c.weight));
        keyLoad(14000, 3000, 1000);
        const qsizetype alerts = ShownAlertTexts().size();
        clickPrint();
        EXPECT_EQ(tickets(), c.stored ? 1 : 0);
        if (c.stored) {
            EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), 0);
            EXPECT_EQ(stored("SELECT gross FROM grain_a").toInt(), 18000);
            EXPECT_EQ(stored("SELECT tare FROM grain_a").toInt(), 14000);
            EXPECT_EQ(stored("SELECT parent_serial_number FROM grain_a").toInt(), -2) << "weighed in one pass, the ticket reads Complete";
            // No operator is listed yet: SQLite knows no users, so the one signed in to the
            // computer weighed the load; on a server the database login.
            const QString weigher = db()->rdbmsKind() == Data::Engine::SQLite ? Sys::CurrentUserName() : stored("SELECT current_user").toString();
            EXPECT_FALSE(weigher.isEmpty());
            EXPECT_EQ(stored("SELECT weighed_by FROM grain_a").toString(), weigher);
        } else {
            EXPECT_EQ(alertsSince(alerts), QStringList{": Negative Net weight"});
            EXPECT_EQ(screen->LastSerialNumber, -1);
        }
    }
}

// An indicator reporting motion: the operator is asked before a ticket is stored from it; No
// stores nothing, Yes stores the reading.
TEST_P(AgriScreenComplete, AReadingInMotionIsStoredOnlyWhenTheOperatorTakesIt)
{
    const QString port = startIndicator(30000, QStringLiteral("M"));
    ASSERT_FALSE(port.isEmpty());
    addTcpScales({QStringLiteral("Scale1")}, port);
    {
        TDMScale settingsOwner(nullptr, nullptr, nullptr);
        settingsOwner.Settings->EnsureScale(QStringLiteral("Scale1"));
        Data::Dataset *conditions = settingsOwner.Settings->QueryScaleCondition;
        conditions->append();
        conditions->fieldByName(QStringLiteral("description"))->setValue(QStringLiteral("Motion"));
        conditions->fieldByName(QStringLiteral("condition_str"))->setValue(QStringLiteral("M"));
        conditions->fieldByName(QStringLiteral("enabled"))->setValue(1);
        conditions->post();
    }
    makeScreen();
    screen->TimerOpenScaleTimer();
    ASSERT_NE(screen->ScaleModule(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == 30000 && (screen->ScaleModule()->Status & ScaleStatusMotion) != 0; }, 10000));
    keyLoad(14000);
    const QString question = QStringLiteral("The scale is in motion: the weight is not settled.\n\nDo you want to store this weight anyway?");
    answerer->setButton(Ui::mbNo);
    qsizetype told = answerer->texts().size();
    clickPrint();
    EXPECT_EQ(textsSince(told), QStringList{question});
    EXPECT_EQ(tickets(), 0) << "no ticket from a moving reading";

    answerer->setButton(Ui::mbYes);
    told = answerer->texts().size();
    clickPrint();
    EXPECT_EQ(textsSince(told).value(0), question);
    ASSERT_EQ(tickets(), 1);
    EXPECT_EQ(stored("SELECT gross FROM grain_a").toInt(), 30000);
    EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), 16000);
}

// Frames damaged over the line (letters between the digits, a byte above 127 among them) leave
// the last good weight on show: no ticket is stored from them and the operator reads why. A whole
// frame in pounds, which this kilogram scale's unit table cannot convert, is no weight in
// kilograms either: the operator reads both units. The next whole frame in kilograms stores.
TEST_P(AgriScreenComplete, ADamagedFrameOrAnotherUnitStoresNothingAndTheOperatorIsToldWhy)
{
    ASSERT_NO_FATAL_FAILURE(openOnScale(30000));
    keyLoad(14000);
    // 41,050 damaged two ways; the same load's 90,500 lb.
    const RefusedReading cases[] = {{QStringLiteral("\\x02 41AB50 kg\\r"), DamagedFrameTold},
                                    {QStringLiteral("\\x02 41\\xB050 kg\\r"), DamagedFrameTold},
                                    {QStringLiteral("\\x02 90500 lb\\r"), PoundsOnAKilogramScaleTold, true}};
    answerer->setButton(Ui::mbOK);
    TDMScale *scale = screen->ScaleModule();
    for (const RefusedReading &c : cases) {
        SCOPED_TRACE(c.frame.toStdString());
        const int frames = scale->DamagedFrames;
        ASSERT_TRUE(indicator->play(c.frame));
        ASSERT_TRUE(waitUntil([&] { return c.takenBy(*scale, frames); }, 10000));
        const qsizetype shown = answerer->texts().size();
        clickPrint();
        EXPECT_EQ(textsSince(shown), QStringList{c.told});
        EXPECT_EQ(tickets(), 0) << "no ticket from this reading";
    }

    ASSERT_TRUE(indicator->play(QStringLiteral("\\x02 41050 kg\\r")));
    ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == 41050 && scale->HasWeight(); }, 10000));
    clickPrint();
    ASSERT_EQ(tickets(), 1);
    EXPECT_EQ(stored("SELECT gross FROM grain_a").toInt(), 41050);
    EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), 27050);
}

// This kilogram scale on a database that keeps pounds: a frame naming no unit may be in either,
// and 18,620 kg kept as 18,620 lb would be less than half the load. Nothing is stored and the
// operator reads why; sent with its unit, the same Print stores 18,620 kg / 0.45359237 =
// 41,050.07 -> 41,050 lb.
TEST_P(AgriScreenComplete, AFrameNamingNoUnitOnAKilogramScaleOfAPoundDatabaseStoresNothing)
{
    ASSERT_NO_FATAL_FAILURE(openOnScale(30000));
    keyLoad(14000);
    // The site's table keeps pounds from here on (another computer made the database).
    UseTheImperialUnitTable(*db());
    answerer->setButton(Ui::mbOK);
    TDMScale *scale = screen->ScaleModule();
    ASSERT_TRUE(indicator->play(QStringLiteral("\\x02 18620\\r")));
    ASSERT_TRUE(waitUntil([&] { return scale->UnitRefused && scale->RefusedUnit.isEmpty(); }, 10000));
    const qsizetype shown = answerer->texts().size();
    clickPrint();
    EXPECT_EQ(textsSince(shown), QStringList{NoUnitOnAKilogramScaleTold});
    EXPECT_EQ(tickets(), 0) << "no kilograms stored as pounds";

    ASSERT_TRUE(indicator->play(QStringLiteral("\\x02 18620 kg\\r")));
    ASSERT_TRUE(waitUntil([&] { return !scale->UnitRefused && scale->HasWeight(); }, 10000));
    clickPrint();
    ASSERT_EQ(tickets(), 1) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(stored("SELECT gross FROM grain_a").toInt(), 41050);
}

TEST_P(AgriScreenComplete, AStoredTicketShowsWholeInTheDaysTotalsOnTheSmallestScreen)
{
    // A computer with no language of its own set writes the day "21 Dec 2026".
    const QLocale language;
    QLocale::setDefault(QLocale::c());
    const auto restore = qScopeGuard([language] { QLocale::setDefault(language); });
    ASSERT_NO_FATAL_FAILURE(openOnScale(30000));
    // The room a 1366 x 768 screen leaves the screen beside the main window's side bar.
    screen->resize(1296, 690);
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    auto *view = qobject_cast<Ui::GridTableView *>(screen->cxGridTotalsByDate->activeView());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->visibleRowCount(), 0) << "the day starts empty: the columns fit their captions";
    // The operator looks at the totals by customer and back: fitted again to the empty list.
    for (const char *grouping : {"Customer", "Material"})
        screen->cxComboBoxDailyTotalsGroupByName->setCurrentText(QLatin1String(grouping));
    QApplication::processEvents();
    // Two loads, the second of a material whose code is longer than its column's caption.
    const QString materials[] = {QStringLiteral("WHEAT"), QStringLiteral("DURUM-AMBER-NO2")};
    for (const QString &material : materials) {
        keyLoad(10000);
        setPad("material_code", material);
        clickPrint();
    }
    ASSERT_EQ(tickets(), 2);
    ASSERT_TRUE(WaitFor([&] { return view->visibleRowCount() == 2; }, 20000)) << "the stored tickets are in the totals";
    QApplication::processEvents();

    const QTableView *table = view->table();
    const auto *header = qobject_cast<const Ui::GridHeaderView *>(table->horizontalHeader());
    ASSERT_NE(header, nullptr);
    const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    int shown = 0;
    for (int section = 0; section < int(view->columns().size()); ++section) {
        if (table->isColumnHidden(section))
            continue;
        const Ui::GridColumn *column = view->columns()[section];
        const std::string caption = column->shownCaption().toStdString();
        const int width = header->sectionSize(section);
        shown += width;
        bool cut = false;
        header->shownText(section, width, &cut);
        EXPECT_FALSE(cut) << caption;
        for (const QString &text : {view->displayText(0, column), view->displayText(1, column), view->footerText(column)})
            EXPECT_LE(table->fontMetrics().horizontalAdvance(text) + 2 * margin, width) << caption << ": " << text.toStdString();
    }
    EXPECT_LE(shown, table->viewport()->width()) << "no column lies out of sight";
    // The totals and the day's tickets are read-only: no page of them shows a navigator, whose
    // editing buttons could never be pressed.
    QComboBox *grouping = screen->cxComboBoxDailyTotalsGroupByName;
    for (int item = 0; item < grouping->count(); ++item) {
        grouping->setCurrentIndex(item);
        QApplication::processEvents();
        const auto *page = qobject_cast<Ui::GridTableView *>(screen->cxGridTotalsByDate->activeView());
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->isVisible()) << grouping->currentText().toStdString();
        EXPECT_FALSE(page->navigator()->isVisible()) << grouping->currentText().toStdString();
    }
}

struct OverloadCase {
    const char *name;
    const char *truck;
    int weight;
    Ui::MsgDlgBtn answer;
    const char *question; // null: none is asked
    int storedOverload;   // -1: nothing is stored
};

TEST_P(AgriScreenComplete, OverTheAllowedWeightTheOperatorIsAskedOrRefused)
{
    const OverloadCase cases[] = {
        {"at the allowed weight", "OV", 20000, Ui::mbOK, nullptr, 0},
        {"one over, printed anyway", "OV", 20001, Ui::mbYes,
         "Truck ID [OV] is overloaded by 1 kg.\n\nAre you sure you want to print?\n", 1},
        {"one over, not printed", "OV", 20001, Ui::mbNo, "Truck ID [OV] is overloaded by 1 kg.\n\nAre you sure you want to print?\n", -1},
        {"a truck that may not leave overloaded", "NO", 20500, Ui::mbOK,
         "Truck ID [NO] is overloaded by 500 kg.\n\nThis Truck cannot weigh out overloaded.\n", -1},
    };
    for (const OverloadCase &c : cases) {
        SCOPED_TRACE(c.name);
        screen.reset();
        db()->execSQL("DELETE FROM grain_a");
        ASSERT_NO_FATAL_FAILURE(openOnScale(c.weight));
        setPad("truck_id", QString::fromLatin1(c.truck));
        setPad("material_code", QStringLiteral("WHEAT"));
        ASSERT_EQ(screen->AllowedWeight, 20000);
        answerer->setButton(c.answer);
        const qsizetype told = answerer->texts().size();
        clickPrint();
        answerer->setButton(Ui::mbOK);
        const QStringList questions = textsSince(told).filter("overloaded");
        if (c.question)
            EXPECT_EQ(questions.join("|").toStdString(), c.question);
        else
            EXPECT_TRUE(questions.isEmpty()) << questions.join("|").toStdString();
        ASSERT_EQ(tickets(), c.storedOverload < 0 ? 0 : 1);
        if (c.storedOverload >= 0)
            EXPECT_EQ(stored("SELECT overload FROM grain_a").toInt(), c.storedOverload);
    }
}

TEST_P(AgriScreenComplete, AnImperialSiteNamesTheOverloadInPounds)
{
    useMeasurementSystem(1);
    ASSERT_NO_FATAL_FAILURE(openOnScale(20010));
    setPad("truck_id", QStringLiteral("OV"));
    answerer->setButton(Ui::mbNo);
    const qsizetype told = answerer->texts().size();
    clickPrint();
    EXPECT_EQ(textsSince(told).filter("overloaded").join("|").toStdString(), "Truck ID [OV] is overloaded by 10 lb.\n\nAre you sure you want to print?\n");
}

TEST_P(AgriScreenComplete, AnOrderItemOfAnotherTableStoresAndPrintsThere)
{
    db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('C1', 'Prairie Farms')");
    db()->execSQL("INSERT INTO vndrel30_contract (customer_row_id, customer_id, contract_id, description) "
                  "SELECT row_id, customer_id, 'O1', 'O1' FROM vndrel30_customer WHERE customer_id = 'C1'");
    db()->execSQL("INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, material_code, description, ticket_table) "
                  "SELECT row_id, contract_id, 'CORN', 'CORN', 'Corn', 'grain_b' FROM vndrel30_contract WHERE contract_id = 'O1'");
    ASSERT_NO_FATAL_FAILURE(openOnScale(30000));
    keyLoad(10000);
    setPad("customer_id", QStringLiteral("C1"));
    setPad("contract_id", QStringLiteral("O1"));
    setPad("item", QStringLiteral("CORN"));
    setPad("material_code", QStringLiteral("CORN"));
    const qsizetype told = answerer->texts().size();
    clickPrint();

    ASSERT_EQ(tickets("grain_b"), 1) << textsSince(told).join("\n").toStdString();
    EXPECT_EQ(tickets("grain_a"), 0);
    EXPECT_EQ(screen->LastTicketTable, "grain_b");
    EXPECT_EQ(stored("SELECT net FROM grain_b").toInt(), 20000);
    const int number = stored("SELECT ticket_number FROM grain_b").toInt();
    QPdfDocument copy;
    ASSERT_EQ(copy.load(dir.filePath(QStringLiteral("grain_b/S%1.pdf").arg(number))), QPdfDocument::Error::None)
        << "grain_b's printer row printed it";
    EXPECT_TRUE(copy.getAllText(0).text().contains(QString::number(number)));
}

TEST_P(AgriScreenComplete, AnEmptyItemIsStoredAsTheMaterialCodeOnlyOnSQLite)
{
    ASSERT_NO_FATAL_FAILURE(openOnScale(30000));
    keyLoad(10000);
    setPad("item", QVariant());
    clickPrint();
    ASSERT_EQ(tickets(), 1);
    const QVariant item = stored("SELECT item FROM grain_a");
    if (GetParam() == TicketEngine::SQLite)
        EXPECT_EQ(item.toString(), "WHEAT");
    else
        EXPECT_TRUE(item.isNull() || item.toString().isEmpty()) << item.toString().toStdString();
    EXPECT_EQ(stored("SELECT manual_gross FROM grain_a").toInt(), 0);
    EXPECT_EQ(stored("SELECT overload FROM grain_a").toInt(), 0);
    EXPECT_EQ(pad()->fieldByName("item_qty")->asInteger(), 0);
}

TEST_P(AgriScreenComplete, ARefusedTicketIsToldAndNothingIsPrinted)
{
    // A second ticket of the same truck breaks a rule of this site's database.
    db()->execSQL("CREATE UNIQUE INDEX grain_a_one_per_truck ON grain_a (truck_id)");
    ASSERT_NO_FATAL_FAILURE(openOnScale(30000));
    keyLoad(10000);
    clickPrint();
    ASSERT_EQ(tickets(), 1);
    const int first = screen->LastSerialNumber;
    keyLoad(10000);
    const qsizetype told = answerer->texts().size();
    EXPECT_EQ(screen->CompleteTicket(), -1);
    EXPECT_EQ(tickets(), 1);
    ASSERT_FALSE(textsSince(told).isEmpty()) << "the refusal is told";
    EXPECT_TRUE(textsSince(told).join("\n").contains("grain_a_one_per_truck", Qt::CaseInsensitive) ||
                textsSince(told).join("\n").contains("unique", Qt::CaseInsensitive))
        << textsSince(told).join("\n").toStdString();
    EXPECT_EQ(screen->LastSerialNumber, first) << "the last ticket stays the one stored";
    EXPECT_EQ(QDir(dir.filePath("grain_a")).entryList(QDir::Files).size(), 1) << "only the first ticket was printed";
}

TEST_P(AgriScreenComplete, ATicketTableNameThatIsNoTableIsRefusedBeforeAnyInsert)
{
    db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description) VALUES ('t x', 'Bad')");
    ASSERT_NO_FATAL_FAILURE(openOnScale(30000));
    keyLoad(10000);
    // The register's row as another client wrote it.
    ASSERT_TRUE(screen->TicketNumberList->locate("table_name", "t x"));
    const qsizetype told = answerer->texts().size();
    clickPrint();
    EXPECT_EQ(tickets(), 0);
    ASSERT_FALSE(textsSince(told).isEmpty());
    EXPECT_TRUE(textsSince(told).join("\n").contains("t x")) << textsSince(told).join("\n").toStdString();
    EXPECT_EQ(screen->LastSerialNumber, -1);
}

TEST_P(AgriScreenComplete, TheDriverSignsForTheWeightsUnlessCaptureIsOffOrTheTruckKeepsItsOwn)
{
    db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, allowed, use_image_driver_signature) VALUES ('SG', 'TRUCK', 10000, 0, 1)");
    changeSettings([](TWeighOutSettings &s) { s.SetSignatureCaptureEnabled(true); });
    FakePadScript pad;
    const FakePadInstalled installed(pad);
    ASSERT_NO_FATAL_FAILURE(openOnScale(30000));
    keyLoad(10000);

    // The driver cancels: nothing is stored, the net is already on the ticket.
    pad.result = TSignaturePad::CaptureCancel;
    qsizetype alerts = ShownAlertTexts().size();
    clickPrint();
    EXPECT_EQ(tickets(), 0);
    EXPECT_EQ(alertsSince(alerts), QStringList{": Signature capture cancelled"});
    EXPECT_EQ(screen->FieldNet->asInteger(), 20000);
    ASSERT_EQ(pad.captures.size(), 1);
    const QString why = pad.captures.first().section(QLatin1Char('|'), 1);
    EXPECT_TRUE(why.startsWith("Scale Weight: 30000  Tare: 10000  Net: 20000  ")) << why.toStdString();
    EXPECT_TRUE(why.endsWith(QLatin1Char(' ')) && !why.contains("Over") && !why.contains("Under")) << why.toStdString();

    // Signed: the ticket keeps the signature.
    pad.result = TSignaturePad::CaptureOk;
    clickPrint();
    ASSERT_EQ(tickets(), 1);
    const int serial = screen->LastSerialNumber;
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM grain_a_image_driver_signature WHERE serial_number = %1").arg(serial)).toInt(), 1);

    // A truck that keeps its own signature and has none yet: it takes this one, the ticket none,
    // and the truck is not asked again.
    setPad("truck_id", QStringLiteral("SG"));
    const qsizetype told = answerer->texts().size();
    alerts = ShownAlertTexts().size();
    clickPrint();
    ASSERT_EQ(tickets(), 2) << textsSince(told).join("|").toStdString() << alertsSince(alerts).join("|").toStdString();
    EXPECT_EQ(pad.captures.size(), 3);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM grain_a_image_driver_signature").toInt(), 1);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM vndrel30_truck WHERE truck_id = 'SG' AND image_driver_signature IS NOT NULL").toInt(), 1);
    setPad("truck_id", QStringLiteral("SG"));
    clickPrint();
    ASSERT_EQ(tickets(), 3);
    EXPECT_EQ(pad.captures.size(), 3) << "the truck's own signature stands";

    // Capture off: nobody is asked.
    screen.reset();
    changeSettings([](TWeighOutSettings &s) { s.SetSignatureCaptureEnabled(false); });
    ASSERT_NO_FATAL_FAILURE(openOnScale(30000));
    keyLoad(10000);
    clickPrint();
    EXPECT_EQ(tickets(), 4);
    EXPECT_EQ(pad.captures.size(), 3);
}

TEST_P(AgriScreenComplete, ASilentScaleAsksForTheWeightAndTheTicketIsWeighedWithIt)
{
    changeSettings([](TWeighOutSettings &s) { s.PromptForScaleWeight = true; });
    ASSERT_NO_FATAL_FAILURE(openOnSilentScale());
    keyLoad(10000);
    answerManualWeight("30000");
    const qsizetype told = answerer->texts().size();
    clickPrint();

    ASSERT_EQ(tickets(), 1) << textsSince(told).join("\n").toStdString();
    EXPECT_EQ(stored("SELECT gross FROM grain_a").toInt(), 30000);
    EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), 20000);
    EXPECT_EQ(stored("SELECT manual_gross FROM grain_a").toInt(), 1);
    EXPECT_EQ(screen->ScaleModule()->ManualWeight, nullptr) << "the next truck is asked again";
    EXPECT_FALSE(screen->ManualWeight);

    // Cancelled, nothing is stored.
    answerManualWeight("30000", false);
    clickPrint();
    EXPECT_EQ(tickets(), 1);
}

TEST_P(AgriScreenComplete, TheContainersAreTheFirstTrailersTareAndAreStoredWithTheTicket)
{
    ASSERT_NO_FATAL_FAILURE(openOnScale(30000));
    keyLoad(10000);
    screen->cxGridContainer->AddLine(QStringLiteral("Tote"), 2.3, 25);
    ASSERT_EQ(screen->FieldTrailer1Tare->asInteger(), 58) << "57.5, rounded";
    clickPrint();

    ASSERT_EQ(tickets(), 1) << answerer->texts().join("\n").toStdString();
    EXPECT_EQ(stored("SELECT trailer_1_tare FROM grain_a").toInt(), 58);
    EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), 19942);
    EXPECT_EQ(stored("SELECT gross FROM grain_a").toInt(), 30000);
    const int serial = screen->LastSerialNumber;
    ASSERT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM grain_a_container WHERE serial_number = %1").arg(serial)).toInt(), 1);
    EXPECT_EQ(stored("SELECT description FROM grain_a_container").toString(), "Tote");
    EXPECT_DOUBLE_EQ(stored("SELECT tare FROM grain_a_container").toDouble(), 2.3);
    EXPECT_DOUBLE_EQ(stored("SELECT qty FROM grain_a_container").toDouble(), 25);
    // The load's containers went with it; the next ticket starts with its own grain's, and a
    // truck of no grain with none.
    EXPECT_TRUE(screen->cxGridContainer->Lines().isEmpty());
    EXPECT_EQ(screen->FieldTrailer1Tare->asInteger(), 0);
}

// A stored ticket has used the weight it was weighed with: the typed weight, the lock and the
// split readings are not offered to the next truck. A ticket whose containers the database
// refuses goes in with none of them: nothing is stored, and the weight stays for the next try.
TEST_P(AgriScreenComplete, AStoredTicketReleasesItsWeightAndARefusedOneKeepsIt)
{
    enum class Weighing { Typed, Split };
    struct ReleaseCase {
        const char *what;
        Weighing weighing;
        bool containerStepFails;
        int gross;
    };
    // The failing cases drop the container table: they come last.
    const ReleaseCase cases[] = {
        {"a typed weight", Weighing::Typed, false, 30000},
        {"three split readings of 15000", Weighing::Split, false, 45000},
        {"a typed weight, the container step failing", Weighing::Typed, true, 30000},
        {"split readings, the container step failing", Weighing::Split, true, 45000},
    };
    changeSettings([](TWeighOutSettings &s) { s.SetAllowSplitWeigh(true); });
    for (const ReleaseCase &c : cases) {
        SCOPED_TRACE(c.what);
        screen.reset();
        db()->execSQL("DELETE FROM grain_a");
        ASSERT_NO_FATAL_FAILURE(openOnScale(15000));
        // After the screen has made its tables.
        if (c.containerStepFails)
            db()->execSQL("DROP TABLE IF EXISTS grain_a_container");
        auto *split = qobject_cast<TFormSplitWeigh *>(SplitWeighWindow.data());
        ASSERT_NE(split, nullptr);
        split->ActionClear->trigger();
        keyLoad(10000);
        screen->cxGridContainer->AddLine(QStringLiteral("Tote"), 2.3, 25);
        screen->cxButtonScaleLockWeight->click();
        ASSERT_TRUE(screen->ScaleModule()->ScaleLockWeight->isChecked());
        if (c.weighing == Weighing::Typed) {
            answerManualWeight("30000");
            screen->ActionManualWeightEnter->trigger();
            ASSERT_TRUE(screen->ManualWeight);
        } else {
            for (int reading = 0; reading < 3; ++reading)
                screen->ActionSplitWeighAdd->trigger();
            ASSERT_EQ(split->Total(), 45000);
        }
        const qsizetype told = answerer->texts().size();
        clickPrint();

        const QString words = textsSince(told).join("\n");
        if (c.containerStepFails) {
            EXPECT_EQ(tickets(), 0) << "the ticket went without its containers";
            EXPECT_TRUE(words.startsWith("The ticket was not saved:")) << words.toStdString();
            EXPECT_TRUE(words.contains("grain_a_container")) << words.toStdString();
            EXPECT_TRUE(screen->ScaleModule()->ScaleLockWeight->isChecked()) << "the lock stays";
            if (c.weighing == Weighing::Typed)
                EXPECT_TRUE(screen->ManualWeight) << "the typed weight stays";
            else
                EXPECT_EQ(split->cxListBox1->count(), 3) << "the split readings stay";
            EXPECT_EQ(screen->cxGridContainer->Lines().size(), 1) << "the containers stay as entered";
            EXPECT_FALSE(screen->DataModule()->QueryTicketPrint->updatesPending());
            EXPECT_FALSE(db()->inTransaction());
            EXPECT_TRUE(screen->ActionPrintTicket->isEnabled());
            continue;
        }
        ASSERT_EQ(tickets(), 1) << words.toStdString();
        EXPECT_EQ(stored("SELECT gross FROM grain_a").toInt(), c.gross);
        EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), c.gross - 10058);
        EXPECT_EQ(stored("SELECT manual_gross FROM grain_a").toInt(), c.weighing == Weighing::Typed ? 1 : 0);
        EXPECT_TRUE(words.isEmpty()) << words.toStdString();
        EXPECT_EQ(screen->ScaleModule()->ManualWeight, nullptr);
        EXPECT_FALSE(screen->ManualWeight);
        EXPECT_FALSE(screen->ScaleModule()->ScaleLockWeight->isChecked()) << "the lock is released";
        EXPECT_EQ(split->cxListBox1->count(), 0) << "the split readings are used";
        EXPECT_TRUE(screen->ActionPrintTicket->isEnabled());
    }
}

// A site with neither camera nor printer: the ticket is stored and Print is there for the next.
TEST_P(AgriScreenComplete, WithoutCameraOrPrinterTheTicketIsStoredAndPrintOfferedAgain)
{
    changeSettings([](TWeighOutSettings &s) { s.WebCameraCaptureEnabled = true; });
    db()->execSQL("DELETE FROM vndrel30_ticket_number_printer");
    ASSERT_NO_FATAL_FAILURE(openOnScale(30000));
    ASSERT_EQ(screen->CameraFrame, nullptr) << "no camera here";
    keyLoad(10000);
    const qsizetype told = answerer->texts().size();
    clickPrint();
    ASSERT_EQ(tickets(), 1) << textsSince(told).join("\n").toStdString();
    EXPECT_EQ(stored("SELECT COUNT(*) FROM grain_a_attachment").toInt(), 0);
    EXPECT_TRUE(textsSince(told).isEmpty()) << textsSince(told).join("\n").toStdString();
    ASSERT_TRUE(screen->ActionPrintTicket->isEnabled());
    ASSERT_TRUE(screen->cxButtonPrint->isEnabled());
    clickPrint();
    EXPECT_EQ(tickets(), 2);
    EXPECT_TRUE(screen->ActionPrintLastTicket->isEnabled());
}

// A load weighed out, then truck after truck completed in one pass, on a table whose printer
// rows only write copies: every Print stores its load once and writes its copy, whatever the
// action before it was, and each load leaves the screen for a clean ticket.
TEST_P(AgriScreenComplete, AfterAWeighOutEveryPrintStoresItsLoadOnceAndTheScreenStartsClean)
{
    weighInAndOut();
    const auto twoPassOff = qScopeGuard([] { changeSettings([](TWeighOutSettings &s) { s.AllowInOut = QStringLiteral("False"); }); });
    // G7's tare was weighed, M3's keyed by hand (its Manual box ticked).
    db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, manual_tare) VALUES ('G7', 'TRUCK', 14000, 0), ('M3', NULL, 12000, 1)");
    // G7 came in loaded at 52,500 lb.
    db()->execSQL("INSERT INTO vndrel30_weighed_in (truck_id, weight_in, tare, trailer_1_tare, trailer_2_tare, ticket_table) "
                  "VALUES ('G7', '52500', 14000, 0, 0, 'grain_a')");
    ASSERT_NO_FATAL_FAILURE(openShownOnScale(14100));
    const auto copyOf = [&](int serial) {
        const int number = stored(QStringLiteral("SELECT ticket_number FROM grain_a WHERE serial_number = %1").arg(serial)).toInt();
        return QFile::exists(dir.filePath(QStringLiteral("grain_a/S%1.pdf").arg(number)));
    };
    const auto newest = [&] { return stored("SELECT MAX(serial_number) FROM grain_a").toInt(); };

    screen->WeighedInGridEnter();
    ASSERT_TRUE(screen->cxButtonWeighOut->isEnabled());
    qsizetype told = answerer->texts().size();
    screen->cxButtonWeighOut->click();
    ASSERT_EQ(tickets(), 1) << textsSince(told).join("\n").toStdString();
    // 52,500 in, 14,100 out: net 38,400.
    EXPECT_EQ(stored("SELECT gross FROM grain_a").toInt(), 52500);
    EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), 38400);
    EXPECT_EQ(stored("SELECT vehicle_type FROM grain_a").toString(), "TRUCK") << "the weighed-out ticket names what was weighed";
    EXPECT_EQ(stored("SELECT manual_tare FROM grain_a").toInt(), 0) << "both weighings were read from the scale";
    EXPECT_TRUE(copyOf(newest())) << "the weighed-out ticket is printed";
    EXPECT_TRUE(screen->cxDBLookupComboBoxTruckID->currentText().isEmpty()) << "the load weighed out has left the screen";

    // Five trucks in a row, each typed in and printed; by hand the net is the load less the
    // truck's stored tare, and the ticket's manual mark is the truck's Manual box.
    const int loads[] = {30000, 31250, 28000, 45010, 14000};
    for (int load = 0; load < 5; ++load) {
        SCOPED_TRACE(loads[load]);
        const bool keyed = load % 2 == 1;
        const int tare = keyed ? 12000 : 14000;
        ASSERT_NO_FATAL_FAILURE(sendWeight(loads[load]));
        ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == loads[load]; }, 10000));
        Typing::TypeInto(screen.get(), screen->cxDBLookupComboBoxTruckID, keyed ? QStringLiteral("M3") : QStringLiteral("G7"));
        ASSERT_EQ(screen->TotalTare, tare);
        told = answerer->texts().size();
        ASSERT_TRUE(screen->ActionPrintTicket->isEnabled()) << "Print is offered";
        // The button and its shortcut in turn.
        if (load % 2 == 0)
            clickPrint();
        else
            QTest::keySequence(screen.get(), QKeySequence(QStringLiteral("Ctrl+P")));
        ASSERT_EQ(tickets(), 2 + load) << "stored once; " << textsSince(told).join("\n").toStdString();
        const int serial = newest();
        EXPECT_EQ(stored(QStringLiteral("SELECT gross FROM grain_a WHERE serial_number = %1").arg(serial)).toInt(), loads[load]);
        EXPECT_EQ(stored(QStringLiteral("SELECT net FROM grain_a WHERE serial_number = %1").arg(serial)).toInt(), loads[load] - tare);
        EXPECT_EQ(stored(QStringLiteral("SELECT vehicle_type FROM grain_a WHERE serial_number = %1").arg(serial)).toString(), "TRUCK")
            << "a truck whose type was never set is a truck";
        EXPECT_EQ(stored(QStringLiteral("SELECT manual_tare FROM grain_a WHERE serial_number = %1").arg(serial)).toInt(), keyed ? 1 : 0);
        EXPECT_TRUE(copyOf(serial)) << "the stored ticket is printed";
        EXPECT_TRUE(screen->cxDBLookupComboBoxTruckID->currentText().isEmpty()) << "the load printed has left the screen";
        EXPECT_TRUE(screen->FieldNet->isNull() || screen->FieldNet->asInteger() == 0);
    }
    EXPECT_EQ(stored("SELECT COUNT(DISTINCT ticket_number) FROM grain_a").toInt(), 6);
}

// A day at the scale: weigh-ins, weigh-outs, one-pass Prints (button and Ctrl+P), e-mailed
// tickets, New, Last Ticket and a Print refused for its negative net, in the orders trucks bring
// them, on one screen that is never restarted. Each storing action stores its load once, from
// a clean ticket, and says what it stored; New and Last Ticket store nothing; the refused Print
// stores nothing and the next action works.
TEST_P(AgriScreenComplete, EveryActionWorksAfterAnyOtherAndStoresItsLoadOnce)
{
    weighInAndOut();
    const auto twoPassOff = qScopeGuard([] { changeSettings([](TWeighOutSettings &s) { s.AllowInOut = QStringLiteral("False"); }); });
    // G7's and H2's tares were weighed, M3's keyed by hand.
    db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, manual_tare) VALUES "
                  "('G7', 'TRUCK', 14000, 0), ('M3', NULL, 12000, 1), ('H2', 'TRUCK', 10000, 0)");
    ASSERT_NO_FATAL_FAILURE(openShownOnScale(100));
    const QHash<QString, int> storedTare = {{"G7", 14000}, {"M3", 12000}, {"H2", 10000}};

    enum class Act { WeighIn, WeighOut, Print, CtrlP, Email, New, LastTicket, RefusedPrint };
    struct Step {
        Act act;
        const char *truck;
        int weight; // on the scale when the action is taken
    };
    struct Sequence {
        const char *what;
        std::vector<Step> steps;
    };
    const Sequence day[] = {
        {"one-pass loads around a two-pass one",
         {{Act::Print, "G7", 30000}, {Act::WeighIn, "M3", 41000}, {Act::CtrlP, "H2", 25000}, {Act::WeighOut, "M3", 12050}, {Act::Print, "G7", 31250}}},
        {"weigh-ins in a row, weighed out in another order",
         {{Act::WeighIn, "G7", 52500}, {Act::WeighIn, "H2", 33000}, {Act::WeighOut, "H2", 10020}, {Act::WeighIn, "M3", 40500},
          {Act::WeighOut, "G7", 14100}, {Act::WeighOut, "M3", 12000}}},
        {"after New, Last Ticket and a refused Print",
         {{Act::New, "", 0}, {Act::RefusedPrint, "G7", 9000}, {Act::WeighIn, "G7", 50000}, {Act::LastTicket, "", 0},
          {Act::WeighOut, "G7", 14000}, {Act::New, "", 0}, {Act::Print, "M3", 20000}, {Act::LastTicket, "", 0}, {Act::CtrlP, "G7", 30010}}},
        {"e-mailed tickets among the others",
         {{Act::Email, "H2", 28000}, {Act::WeighIn, "G7", 51000}, {Act::Email, "M3", 33000}, {Act::WeighOut, "G7", 14200},
          {Act::Print, "H2", 26000}, {Act::RefusedPrint, "M3", 11000}, {Act::Email, "G7", 40000}}},
    };

    const auto newest = [&] { return stored("SELECT MAX(serial_number) FROM grain_a").toInt(); };
    const auto ofTicket = [&](const char *column, int serial) {
        return stored(QStringLiteral("SELECT %1 FROM grain_a WHERE serial_number = %2").arg(QLatin1String(column)).arg(serial));
    };
    const auto waiting = [&] { return stored("SELECT COUNT(*) FROM vndrel30_weighed_in WHERE serial_number IS NULL").toInt(); };
    const auto copyOf = [&](int serial) {
        return QFile::exists(dir.filePath(QStringLiteral("grain_a/S%1.pdf").arg(ofTicket("ticket_number", serial).toInt())));
    };
    const auto weigh = [&](int weight) {
        ASSERT_NO_FATAL_FAILURE(sendWeight(weight));
        ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == weight; }, 10000)) << "the screen shows " << weight;
    };
    const auto typeTruck = [&](const char *truck) {
        Typing::TypeInto(screen.get(), screen->cxDBLookupComboBoxTruckID, QLatin1String(truck));
        ASSERT_EQ(screen->TotalTare, storedTare.value(QLatin1String(truck))) << "the truck's stored tare";
    };
    // The operator clicks the waiting load's row in the weighed-in list.
    const auto chooseLoad = [&](const char *truck) {
        QTableView *rows = screen->WeighedInGrid->cxGridFrameQGridDBTableView1->table();
        ASSERT_TRUE(waitUntil([&] { return rows->isVisible(); }, 5000)) << "the weighed-in list shows";
        QModelIndex cell;
        for (int row = 0; row < rows->model()->rowCount() && !cell.isValid(); ++row)
            for (int column = 0; column < rows->model()->columnCount(); ++column)
                if (rows->model()->index(row, column).data().toString() == QLatin1String(truck))
                    cell = rows->model()->index(row, column);
        ASSERT_TRUE(cell.isValid()) << truck << " waits in the list";
        rows->scrollTo(cell);
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(cell).center());
        QApplication::processEvents();
        ASSERT_EQ(screen->WeighedInModule()->QueryWeighedIn->fieldByName("truck_id")->asString(), QLatin1String(truck));
        ASSERT_TRUE(screen->cxButtonWeighOut->isEnabled()) << "Weigh Out is offered";
    };
    const auto clean = [&](const char *after) {
        EXPECT_TRUE(screen->cxDBLookupComboBoxTruckID->currentText().isEmpty()) << after << ": the truck box is empty";
        EXPECT_TRUE(screen->FieldNet->isNull() || screen->FieldNet->asInteger() == 0) << after;
        EXPECT_TRUE(screen->FieldMoisture->isNull()) << after;
    };
    QHash<QString, int> weighedInAt;
    int storedTickets = 0;
    for (const Sequence &sequence : day) {
        SCOPED_TRACE(sequence.what);
        for (const Step &step : sequence.steps) {
            const QString truck = QLatin1String(step.truck);
            SCOPED_TRACE(QStringLiteral("%1 %2 at %3").arg(int(step.act)).arg(truck).arg(step.weight).toStdString());
            const qsizetype told = answerer->texts().size();
            const qsizetype alerted = ShownAlertTexts().size();
            const int waitingBefore = waiting();
            const int previous = newest();
            if (step.weight)
                ASSERT_NO_FATAL_FAILURE(weigh(step.weight));
            switch (step.act) {
            case Act::WeighIn:
                ASSERT_NO_FATAL_FAILURE(typeTruck(step.truck));
                ASSERT_TRUE(screen->ActionWeighIn->isEnabled()) << "Weigh In is offered";
                screen->cxButtonWeighIn->click();
                break;
            case Act::WeighOut:
                ASSERT_NO_FATAL_FAILURE(chooseLoad(step.truck));
                screen->cxButtonWeighOut->click();
                break;
            case Act::Print:
            case Act::RefusedPrint:
                ASSERT_NO_FATAL_FAILURE(typeTruck(step.truck));
                ASSERT_TRUE(screen->cxButtonPrint->isEnabled()) << "Print is offered";
                clickPrint();
                break;
            case Act::CtrlP:
                ASSERT_NO_FATAL_FAILURE(typeTruck(step.truck));
                QTest::keySequence(screen.get(), QKeySequence(QStringLiteral("Ctrl+P")));
                break;
            case Act::Email: {
                ASSERT_NO_FATAL_FAILURE(typeTruck(step.truck));
                screen->ActionEmailTicket->trigger();
                break;
            }
            case Act::New:
                screen->ActionTicketNew->trigger();
                break;
            case Act::LastTicket:
                ASSERT_TRUE(screen->ActionPrintLastTicket->isEnabled());
                screen->ActionPrintLastTicket->trigger();
                break;
            }
            QApplication::processEvents();
            const QString said = (answerer->texts().mid(told) + ShownAlertTexts().mid(alerted)).join(QLatin1Char('\n'));
            switch (step.act) {
            case Act::WeighIn:
                ASSERT_EQ(waiting(), waitingBefore + 1) << said.toStdString();
                EXPECT_EQ(newest(), previous) << "a weigh-in stores no ticket";
                EXPECT_EQ(stored(QStringLiteral("SELECT weight_in FROM vndrel30_weighed_in WHERE serial_number IS NULL AND truck_id = '%1'").arg(truck)).toInt(),
                          step.weight);
                EXPECT_TRUE(said.contains(QStringLiteral("%1 is weighed in at %2 kg and waits in the weighed-in list.").arg(truck).arg(step.weight)))
                    << said.toStdString();
                weighedInAt[truck] = step.weight;
                clean("after the weigh-in");
                break;
            case Act::WeighOut: {
                ASSERT_EQ(newest() > previous ? 1 : 0, 1) << said.toStdString();
                ++storedTickets;
                const int serial = newest();
                EXPECT_EQ(waiting(), waitingBefore - 1) << "the load leaves the list";
                EXPECT_EQ(stored(QStringLiteral("SELECT truck_id FROM vndrel30_weighed_in WHERE serial_number = %1").arg(serial)).toString(), truck);
                EXPECT_EQ(ofTicket("truck_id", serial).toString(), truck);
                EXPECT_EQ(ofTicket("gross", serial).toInt(), weighedInAt.value(truck));
                EXPECT_EQ(ofTicket("net", serial).toInt(), weighedInAt.value(truck) - step.weight);
                EXPECT_EQ(ofTicket("manual_tare", serial).toInt(), 0) << "both weighings read from the scale";
                EXPECT_EQ(ofTicket("parent_serial_number", serial).toInt(), -2) << "complete";
                EXPECT_TRUE(copyOf(serial));
                EXPECT_TRUE(said.contains(QStringLiteral("Ticket %1 has been filed as PDF").arg(ofTicket("ticket_number", serial).toInt()))) << said.toStdString();
                clean("after the weigh-out");
                break;
            }
            case Act::Print:
            case Act::CtrlP:
            case Act::Email: {
                ASSERT_EQ(newest() > previous ? 1 : 0, 1) << said.toStdString();
                ++storedTickets;
                const int serial = newest();
                EXPECT_EQ(waiting(), waitingBefore) << "the list keeps its loads";
                EXPECT_EQ(ofTicket("truck_id", serial).toString(), truck);
                EXPECT_EQ(ofTicket("gross", serial).toInt(), step.weight);
                EXPECT_EQ(ofTicket("net", serial).toInt(), step.weight - storedTare.value(truck));
                EXPECT_EQ(ofTicket("manual_tare", serial).toInt(), truck == QLatin1String("M3") ? 1 : 0) << "the truck's Manual box";
                EXPECT_EQ(ofTicket("parent_serial_number", serial).toInt(), -2) << "complete";
                const int number = ofTicket("ticket_number", serial).toInt();
                if (step.act == Act::Email) {
                    // Mail is not set up on this computer: the ticket is stored, and not printed.
                    EXPECT_TRUE(said.contains(QStringLiteral("Ticket %1 is stored; it was not e-mailed.").arg(number))) << said.toStdString();
                } else {
                    EXPECT_TRUE(copyOf(serial));
                    EXPECT_TRUE(said.contains(QStringLiteral("Ticket %1 has been filed as PDF").arg(number))) << said.toStdString();
                }
                clean("after the one-pass ticket");
                break;
            }
            case Act::RefusedPrint:
                EXPECT_EQ(newest(), previous) << "nothing is stored";
                EXPECT_TRUE(said.contains(QStringLiteral("Negative Net weight"))) << said.toStdString();
                screen->ActionTicketNew->trigger();
                break;
            case Act::New:
            case Act::LastTicket:
                EXPECT_EQ(newest(), previous) << "nothing is stored";
                EXPECT_EQ(waiting(), waitingBefore);
                clean("after New or Last Ticket");
                break;
            }
            EXPECT_EQ(tickets(), storedTickets) << "each ticket stored once";
        }
    }
    EXPECT_EQ(stored("SELECT COUNT(DISTINCT ticket_number) FROM grain_a").toInt(), storedTickets);
    EXPECT_EQ(waiting(), 0) << "every load weighed in was weighed out";
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriScreenComplete, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// Print of a one-pass ticket while another computer holds the ticket table (on SQLite the file's
// write lock, on PostgreSQL a table lock, on MariaDB a locking read over the table, which holds
// its end): the ticket waits beside the window with its containers. Cancel stores nothing and
// leaves the load on the screen with its weight; once the other computer lets go, Print stores it.
class AgriScreenCompleteUnderLock : public AgriScreenComplete {
protected:
    void SetUp() override
    {
        AgriScreenComplete::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(openShownOnScale(30000));
        keyLoad(10000);
        for (const auto &[column, value] : {std::pair{"moisture", 16.5}, std::pair{"shrinkage", 2.8}, std::pair{"drying_cost", 0.43}})
            setPad(column, value);
        screen->cxGridContainer->AddLine(QStringLiteral("Tote"), 2.3, 25);
        other = std::make_unique<HeldByOtherComputer>(*db());
    }
    void TearDown() override
    {
        other.reset();
        AgriScreenComplete::TearDown();
    }
    qint64 cancelWithin() const { return GetParam() == TicketEngine::PostgreSQL ? 3000 : 12000; }

    std::unique_ptr<HeldByOtherComputer> other;
};

TEST_P(AgriScreenCompleteUnderLock, CancelKeepsTheLoadAndItsWeightAndLetGoPrintStoresIt)
{
    screen->cxButtonScaleLockWeight->click();
    ASSERT_TRUE(screen->ScaleModule()->ScaleLockWeight->isChecked());
    const qsizetype before = answerer->texts().size();
    other->holdTable(QStringLiteral("grain_a"));
    ExpectCancelledBesideTheWindow([&] { clickPrint(); }, "Saving the ticket of truck T1...", cancelWithin(), [&] {
        KeepPictureOfTheWait(QStringLiteral("agri-complete-waits-%1.png").arg(QString::fromStdString(ticketEngineName({GetParam(), 0}))));
    });
    EXPECT_EQ(textsSince(before), QStringList{});
    other->letGo();
    EXPECT_EQ(tickets(), 0) << "Cancel stored the ticket";
    EXPECT_EQ(tickets("grain_a_container"), 0);
    EXPECT_EQ(screen->FieldTruckID->asString(), "T1") << "the load stays on the screen";
    EXPECT_EQ(screen->cxGridContainer->Lines().size(), 1);
    EXPECT_TRUE(screen->ScaleModule()->ScaleLockWeight->isChecked()) << "the weight stays locked for the next try";
    EXPECT_FALSE(screen->DataModule()->QueryTicketPrint->updatesPending());
    EXPECT_FALSE(db()->inTransaction());

    // Let go: 30,000 less the tare of 10,000 and the totes' 25 x 2.3 = 57.5 (58 as the first
    // trailer's tare) is a net of 19,942, graded as typed.
    clickPrint();
    EXPECT_EQ(textsSince(before), QStringList{});
    ASSERT_EQ(tickets(), 1);
    EXPECT_EQ(stored("SELECT gross FROM grain_a").toInt(), 30000);
    EXPECT_EQ(stored("SELECT trailer_1_tare FROM grain_a").toInt(), 58);
    EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), 19942);
    EXPECT_DOUBLE_EQ(stored("SELECT moisture FROM grain_a").toDouble(), 16.5);
    EXPECT_DOUBLE_EQ(stored("SELECT shrinkage FROM grain_a").toDouble(), 2.8);
    EXPECT_EQ(qRound(stored("SELECT drying_cost FROM grain_a").toDouble() * 100), 43) << "0.43 to the cent";
    const int serial = stored("SELECT serial_number FROM grain_a").toInt();
    EXPECT_EQ(screen->LastSerialNumber, serial);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM grain_a_container WHERE serial_number = %1 AND qty = 25").arg(serial)).toInt(), 1);
    EXPECT_FALSE(screen->ScaleModule()->ScaleLockWeight->isChecked()) << "the stored ticket used the weight";
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriScreenCompleteUnderLock,
                         testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

// Print while another computer reads the ticket table with a lock (the store waits beside the
// window); a third computer asks for the whole table as the store waits and takes it once the
// ticket is in: what the screen reads after the store (the stored ticket, the tickets other
// computers changed, or the event's list) waits beside the window, which answers throughout, and
// the list shows the stored ticket.
using AgriScreenReadAgain = AgriScreenCompleteUnderLock;

TEST_P(AgriScreenReadAgain, AfterTheStoreWhileAnotherComputerTakesTheTicketTable)
{
    const qsizetype before = answerer->texts().size();
    other->holdTable(QStringLiteral("grain_a"));
    Data::Query *list = screen->DataModule()->QueryTicket;
    const TableTakenDuringTheSave went = SaveWhileTheTableIsTaken(
        *db(), *other, QStringLiteral("grain_a"),
        [&] {
            clickPrint();
            const int serial = screen->LastSerialNumber;
            EXPECT_GT(serial, 0);
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return !list->lookup(QStringLiteral("serial_number"), serial, QStringLiteral("serial_number")).isNull() && !ShownProgressBeside(); },
                15000))
                << "the stored ticket is not listed";
        },
        TableTakenByAnotherComputer::Waiting::ItsLock);
    EXPECT_TRUE(went.rowLetGo) << "the table was not asked for while the store waited";
    EXPECT_TRUE(went.taken) << "the other computer never took the table";
    EXPECT_GE(went.stalledMs, 0);
    EXPECT_LT(went.stalledMs, 1000) << "the window did not answer for " << went.stalledMs << " ms";
    EXPECT_EQ(textsSince(before), QStringList{});
    EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), 19942);
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriScreenReadAgain, testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

} // namespace
