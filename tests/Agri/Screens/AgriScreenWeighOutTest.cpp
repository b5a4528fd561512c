// Weighing a load of the weighed-in list out on the agricultural screen, through its Weigh Out
// button: the ticket's gross, tare and net from the in-weight and the scale, the driver's
// signature, the containers, the weighed-in row marked with the ticket's serial number, and what
// the operator is told when the database refuses a step.
#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QUuid>
#include <gtest/gtest.h>

#include "AgriScreenFixture.h"
#include "Database/DMDatabase.h"
#include "Database/ModuleEventWindow.h"
#include "Tickets/Data/Reactions/TicketMessages.h"
#include "Database/Lookups/DMLookupTables.h"
#include "MasterData/Modules/DMMeasurementUnit.h"
#include "MasterData/Modules/DMTruck.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "Cameras/Screens/FrameDevExpressCamera.h"
#include "Cameras/Screens/VdDevExCameraControl.h"
#include "Platform/Video/CameraControl.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Data/Dataset/OpenCells.h"
#include "Platform/Ui/Grid/Table/GridItemDelegate.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Grids/Screens/FrameQGrid.h"
#include "support/Operator/ScreenPicture.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "Tickets/Data/Writing/ContainerStorage.h"
#include "Tickets/Data/DMWeighedIn.h"
#include "Tickets/Data/Moves/FakeSignaturePad.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "Tickets/Screen/Shared/ContainerGrid.h"
#include "Tickets/Screen/Dialogs/FormSplitWeigh.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "support/Operator/Alerts.h"
#include "support/Fakes/FakeVideoDevices.h"
#include "support/Operator/CancelledBeside.h"
#include "support/Operator/GridCell.h"
#include "support/Operator/WindowAnswers.h"
#include "support/SecondSession.h"
#include "support/SqliteFileLock.h"
#include "Tickets/Data/AtTheSiteLockWait.h"
#include "Tickets/Data/Writing/TicketSaveFailure.h"

namespace {

class AgriScreenWeighOut : public AgriScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        AgriScreenFixture::SetUp();
        if (IsSkipped())
            return;
        InstallOrderModuleLists();
        makeDatabase(GetParam(), {QStringLiteral("grain_a"), QStringLiteral("grain_b")});
        if (IsSkipped() || HasFatalFailure())
            return;
        DMDatabase->SchemaUpdateEnabled = true;
        UpdateMasterDataSchemas();
        changeSettings([](TWeighOutSettings &s) {
            s.AllowInOut = QStringLiteral("True");
            s.ZeroRange = 100;
            s.WeighInDeductTare = 0;
            s.SetSignatureCaptureEnabled(false);
        });
    }
    void TearDown() override
    {
        changeSettings([](TWeighOutSettings &s) {
            s.WeighInDeductTare = 0;
            s.SetSignatureCaptureEnabled(false);
            s.DefaultTicketTable = QStringLiteral("grain_a");
        });
        AgriScreenFixture::TearDown();
    }

    // A load on the weighed-in list, as a weigh-in leaves it.
    void addLoad(const QVariantMap &values)
    {
        QStringList columns, marks;
        QVariantList bound;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            columns << it.key();
            marks << QLatin1Char(':') + it.key();
            bound << it.value();
        }
        db()->execSQL(QStringLiteral("INSERT INTO vndrel30_weighed_in (%1) VALUES (%2)").arg(columns.join(", "), marks.join(", ")), bound);
    }
    // The operator enters the weighed-in list (its first row) and presses Weigh Out.
    void weighOut()
    {
        screen->WeighedInGridEnter();
        ASSERT_TRUE(screen->ActionPrintWeighedInTicket->isEnabled()) << "a load is listed";
        ASSERT_TRUE(screen->cxButtonWeighOut->isEnabled());
        screen->cxButtonWeighOut->click();
    }
    // The container list of one bin of 20, as the weigh-in keeps it with the load.
    static QString oneBin()
    {
        Data::MemTable lines;
        lines.addFieldDef("description", Data::FieldType::String, 60);
        for (const char *name : {"tare", "qty", "total"})
            lines.addFieldDef(QLatin1String(name), Data::FieldType::Float);
        lines.updateOptions().checkRequired = false;
        lines.open();
        lines.append();
        lines.fieldByName("description")->setAsString("Bin");
        lines.fieldByName("tare")->setAsFloat(20);
        lines.fieldByName("qty")->setAsFloat(1);
        lines.fieldByName("total")->setAsFloat(20);
        lines.post();
        return ContainerStorage::ToXml(lines);
    }
    QVariant stored(const QString &sql) { return db()->execSQLScalar(sql); }
    int count(const QString &table) { return stored(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }
    QString told(qsizetype from) const { return answerer->texts().mid(from).join(QLatin1Char('\n')); }
};

struct WeightCase {
    const char *what;
    int weightIn;
    int tare;
    bool detection;
    int gross, ticketTare, net; // gross -1: refused as a negative net
};

TEST_P(AgriScreenWeighOut, GrossAndTareComeFromTheInWeightAndTheScale)
{
    ASSERT_NO_FATAL_FAILURE(openOnScale(20000));
    const WeightCase cases[] = {
        {"lighter in than now: the scale is the gross", 8000, 12000, true, 20000, 8000, 12000},
        {"heavier in than now: the in-weight is the gross", 30000, 0, false, 30000, 20000, 10000},
        {"equal weighings", 20000, 0, true, 20000, 20000, 0},
        {"detection off, the scale above the in-weight", 8000, 12000, false, -1, 0, 0},
    };
    for (const WeightCase &c : cases) {
        SCOPED_TRACE(c.what);
        db()->execSQL("DELETE FROM vndrel30_weighed_in");
        db()->execSQL("DELETE FROM grain_a");
        screen->ActionEnableGrossTareDetection->setChecked(c.detection);
        addLoad({{"truck_id", "T1"}, {"weight_in", c.weightIn}, {"tare", c.tare}, {"trailer_1_tare", 0}, {"trailer_2_tare", 0},
                 {"ticket_table", "grain_a"}, {"material_code", "WHEAT"}});
        ASSERT_NO_FATAL_FAILURE(weighOut());
        if (c.gross < 0) {
            EXPECT_EQ(count("grain_a"), 0) << "nothing is stored";
            EXPECT_TRUE(ShownAlertTexts().join('\n').contains("Negative Net weight")) << ShownAlertTexts().join('\n').toStdString();
            EXPECT_TRUE(stored("SELECT serial_number FROM vndrel30_weighed_in").isNull());
            continue;
        }
        ASSERT_EQ(count("grain_a"), 1) << answerer->texts().join('\n').toStdString();
        EXPECT_EQ(stored("SELECT gross FROM grain_a").toInt(), c.gross);
        EXPECT_EQ(stored("SELECT tare FROM grain_a").toInt(), c.ticketTare);
        EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), c.net);
        EXPECT_EQ(stored("SELECT material_code FROM grain_a").toString(), "WHEAT") << "copied from the load";
        EXPECT_EQ(stored("SELECT overload FROM grain_a").toInt(), 0) << "no allowed weight";
        EXPECT_EQ(stored("SELECT manual_gross FROM grain_a").toInt(), 0);
    }
}

// A load brought back while the scale is empty has one weighing: "Net:" stays empty, and Weigh
// Out stores no ticket of the in-weight against nothing; once the truck is on, both weighings
// make the net shown and stored, either way with gross/tare detection.
TEST_P(AgriScreenWeighOut, AnEmptyScaleIsNoWeighOutAndTheNetOfBothIsShownAndStored)
{
    ASSERT_NO_FATAL_FAILURE(openOnScale(0));
    ASSERT_TRUE(waitUntil([&] { return screen->ScaleModule()->HasWeight(); }, 10000)) << "the empty scale's first reading";
    for (const bool detection : {true, false}) {
        SCOPED_TRACE(detection ? "detection on" : "detection off");
        db()->execSQL("DELETE FROM vndrel30_weighed_in");
        db()->execSQL("DELETE FROM grain_a");
        if (screen->CurrentWeight != 0) {
            ASSERT_NO_FATAL_FAILURE(sendWeight(0));
            ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == 0 && screen->ScaleModule()->HasWeight(); }, 10000));
        }
        if (screen->ActionEnableGrossTareDetection->isChecked() != detection)
            screen->ActionEnableGrossTareDetection->trigger();
        addLoad({{"truck_id", "T1"}, {"weight_in", 30000}, {"tare", 0}, {"trailer_1_tare", 0}, {"trailer_2_tare", 0}, {"ticket_table", "grain_a"}});
        screen->WeighedInGridEnter();
        EXPECT_EQ(screen->LabelNetWtValue->text(), QString()) << "the in-weight alone is no net";
        const qsizetype before = answerer->texts().size();
        ASSERT_NO_FATAL_FAILURE(weighOut());
        EXPECT_EQ(count("grain_a"), 0) << "nothing is stored";
        EXPECT_TRUE(ShownAlertTexts().join('\n').contains("There is no weight on the scale")) << ShownAlertTexts().join('\n').toStdString();
        EXPECT_EQ(count("vndrel30_weighed_in"), 1) << "the load stays listed" << told(before).toStdString();

        ASSERT_NO_FATAL_FAILURE(sendWeight(12000));
        ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == 12000; }, 10000));
        EXPECT_EQ(screen->LabelNetWtValue->text(), QStringLiteral("18000"));
        ASSERT_NO_FATAL_FAILURE(weighOut());
        ASSERT_EQ(count("grain_a"), 1) << answerer->texts().join('\n').toStdString();
        EXPECT_EQ(stored("SELECT gross FROM grain_a").toInt(), 30000);
        EXPECT_EQ(stored("SELECT tare FROM grain_a").toInt(), 12000);
        EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), 18000);
    }
}

TEST_P(AgriScreenWeighOut, WithTheTareDeductedTheInWeightIsTheWeighingTheLoadCameInWith)
{
    changeSettings([](TWeighOutSettings &s) { s.WeighInDeductTare = 1; });
    ASSERT_NO_FATAL_FAILURE(openOnScale(20000));
    addLoad({{"truck_id", "T1"}, {"weight_in", 8000}, {"tare", 12000}, {"trailer_1_tare", 0}, {"trailer_2_tare", 0}, {"ticket_table", "grain_a"}});
    ASSERT_NO_FATAL_FAILURE(weighOut());

    ASSERT_EQ(count("grain_a"), 1) << answerer->texts().join('\n').toStdString();
    EXPECT_EQ(stored("SELECT gross FROM grain_a").toInt(), 20000);
    EXPECT_EQ(stored("SELECT tare FROM grain_a").toInt(), 20000) << "8000 and the deducted 12000";
    EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), 0);
}

TEST_P(AgriScreenWeighOut, ALoadWithoutTableGoesToTheDefaultIsMarkedAndLeavesTheList)
{
    changeSettings([](TWeighOutSettings &s) { s.DefaultTicketTable = QStringLiteral("grain_b"); });
    ASSERT_NO_FATAL_FAILURE(openOnScale(36000));
    addLoad({{"truck_id", "T1"}, {"customer_id", "C1"}, {"weight_in", 14000}, {"tare", 0}, {"trailer_1_tare", 0}, {"trailer_2_tare", 0}});
    screen->WeighedInGridEnter();
    ASSERT_EQ(screen->FieldTruckID->asString(), "T1") << "the list's row fills the ticket";
    // The operator changes the ticket's truck and customer; the load's own are stored.
    Data::Dataset *pad = screen->DataSourceTicketScratchPad->dataSet();
    if (pad->state() == Data::DatasetState::Browse)
        pad->edit();
    screen->FieldTruckID->setAsString("T9");
    screen->FieldCustomerID->setAsString("C9");
    ASSERT_NO_FATAL_FAILURE(weighOut());

    ASSERT_EQ(count("grain_b"), 1) << answerer->texts().join('\n').toStdString();
    EXPECT_EQ(count("grain_a"), 0);
    const int serial = stored("SELECT serial_number FROM grain_b").toInt();
    EXPECT_EQ(stored("SELECT serial_number FROM vndrel30_weighed_in").toInt(), serial) << "the load is marked";
    EXPECT_EQ(stored("SELECT truck_id FROM grain_b").toString(), "T1");
    EXPECT_EQ(stored("SELECT customer_id FROM grain_b").toString(), "C1");
    EXPECT_TRUE(screen->FieldTruckID->asString().isEmpty()) << "the load weighed out leaves the screen";
    EXPECT_TRUE(screen->FieldCustomerID->asString().isEmpty());
    EXPECT_EQ(screen->LastSerialNumber, serial);
    EXPECT_EQ(screen->LastTicketTable, "grain_b");
    EXPECT_EQ(screen->DataModule()->LastSerialNumber, serial);
    EXPECT_FALSE(screen->ActionPrintWeighedInTicket->isEnabled());
    // A weighed-out load is no longer offered.
    screen->WeighedInGridEnter();
    EXPECT_FALSE(screen->ActionPrintWeighedInTicket->isEnabled());
    EXPECT_EQ(screen->WeighedInModule()->QueryWeighedIn->recordCount(), 0);
}

TEST_P(AgriScreenWeighOut, TheDriverSignsForTheWeightsAndTheSignatureIsKeptWithTheTicket)
{
    changeSettings([](TWeighOutSettings &s) { s.SetSignatureCaptureEnabled(true); });
    FakePadScript pad;
    FakePadInstalled installed(pad);
    ASSERT_NO_FATAL_FAILURE(openOnScale(12000));
    addLoad({{"weight_in", 30000}, {"tare", 0}, {"trailer_1_tare", 0}, {"trailer_2_tare", 0}, {"ticket_table", "grain_a"}});
    Data::Dataset *units = DMLookupTables->DataSourceMeasurementUnit->dataSet();
    ASSERT_TRUE(units && units->isActive() && !units->isEmpty());
    const QString unit = units->fieldByName("description")->asString();
    ASSERT_NO_FATAL_FAILURE(weighOut());

    ASSERT_EQ(pad.captures.size(), 1) << "no truck: a signature is asked for";
    EXPECT_EQ(pad.captures.first().section('|', 1), QStringLiteral("Scale Weight: 12000  Tare: 30000  Net: 18000  ") + unit)
        << pad.captures.first().toStdString();
    ASSERT_EQ(count("grain_a"), 1) << answerer->texts().join('\n').toStdString();
    const int serial = stored("SELECT serial_number FROM grain_a").toInt();
    EXPECT_EQ(stored("SELECT COUNT(*) FROM grain_a_image_driver_signature WHERE serial_number = " + QString::number(serial)).toInt(), 1);
    EXPECT_FALSE(stored("SELECT image_driver_signature FROM grain_a_image_driver_signature").toByteArray().isEmpty());

    // The driver does not sign: nothing is stored and the load stays.
    pad.result = TSignaturePad::CaptureCancel;
    addLoad({{"weight_in", 30000}, {"tare", 0}, {"trailer_1_tare", 0}, {"trailer_2_tare", 0}, {"ticket_table", "grain_a"}});
    ASSERT_NO_FATAL_FAILURE(weighOut());
    EXPECT_TRUE(ShownAlertTexts().join('\n').contains("Signature capture cancelled")) << ShownAlertTexts().join('\n').toStdString();
    EXPECT_EQ(count("grain_a"), 1);
    EXPECT_EQ(count("vndrel30_weighed_in WHERE serial_number IS NULL"), 1);
}

TEST_P(AgriScreenWeighOut, ATruckWithoutItsStoredSignatureTakesTheFirstAndIsNotAskedAgain)
{
    changeSettings([](TWeighOutSettings &s) { s.SetSignatureCaptureEnabled(true); });
    FakePadScript pad;
    FakePadInstalled installed(pad);
    db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, manual_tare, use_image_driver_signature) VALUES ('T7', 'TRUCK', 11000, 0, 1)");
    ASSERT_NO_FATAL_FAILURE(openOnScale(30000));
    for (int load = 0; load < 2; ++load)
        addLoad({{"truck_id", "T7"}, {"weight_in", 12000}, {"tare", 0}, {"trailer_1_tare", 0}, {"trailer_2_tare", 0}, {"ticket_table", "grain_a"}});
    ASSERT_NO_FATAL_FAILURE(weighOut());
    ASSERT_EQ(count("grain_a"), 1) << answerer->texts().join('\n').toStdString();
    EXPECT_EQ(pad.captures.size(), 1);
    EXPECT_FALSE(stored("SELECT image_driver_signature FROM vndrel30_truck WHERE truck_id = 'T7'").toByteArray().isEmpty()) << "the truck keeps it";
    EXPECT_EQ(count("grain_a_image_driver_signature"), 0) << "the ticket has none of its own";

    ASSERT_NO_FATAL_FAILURE(weighOut());
    EXPECT_EQ(count("grain_a"), 2) << answerer->texts().join('\n').toStdString();
    EXPECT_EQ(pad.captures.size(), 1) << "the truck's stored signature serves";
}

TEST_P(AgriScreenWeighOut, TheContainersAreTheFirstTrailersTareAndAreStoredLineByLine)
{
    ASSERT_NO_FATAL_FAILURE(openOnScale(40000));
    Data::MemTable lines;
    lines.addFieldDef("description", Data::FieldType::String, 60);
    for (const char *name : {"tare", "qty", "total"})
        lines.addFieldDef(QLatin1String(name), Data::FieldType::Float);
    lines.updateOptions().checkRequired = false;
    lines.open();
    for (const auto &[description, tare, qty] : {std::tuple{"Bin", 12.5, 2.0}, std::tuple{"Crate", 10.25, 1.0}}) {
        lines.append();
        lines.fieldByName("description")->setAsString(QLatin1String(description));
        lines.fieldByName("tare")->setAsFloat(tare);
        lines.fieldByName("qty")->setAsFloat(qty);
        lines.fieldByName("total")->setAsFloat(tare * qty);
        lines.post();
    }
    addLoad({{"truck_id", "T1"}, {"weight_in", 12000}, {"tare", 0}, {"trailer_1_tare", 0}, {"trailer_2_tare", 0}, {"ticket_table", "grain_a"},
             {"container_data", ContainerStorage::ToXml(lines)}});
    ASSERT_NO_FATAL_FAILURE(weighOut());

    ASSERT_EQ(count("grain_a"), 1) << answerer->texts().join('\n').toStdString();
    EXPECT_EQ(stored("SELECT trailer_1_tare FROM grain_a").toInt(), 35) << "25 and 10.25, rounded";
    const int serial = stored("SELECT serial_number FROM grain_a").toInt();
    EXPECT_EQ(count("grain_a_container WHERE serial_number = " + QString::number(serial)), 2);
    EXPECT_EQ(stored("SELECT qty FROM grain_a_container WHERE description = 'Bin'").toDouble(), 2.0);
    EXPECT_EQ(stored("SELECT tare FROM grain_a_container WHERE description = 'Crate'").toDouble(), 10.25);
}

TEST_P(AgriScreenWeighOut, ARefusedTicketRowLeavesTheLoadUnmarkedWithTheDatabasesWords)
{
    ASSERT_NO_FATAL_FAILURE(openOnScale(30000));
    // The site allows one ticket per truck; T1 has one.
    db()->execSQL("INSERT INTO grain_a (ml_uuid, truck_id, tare, net, gross) VALUES ({ fn CONVERT(:u, uuid) }, 'T1', 10000, 5000, 15000)",
                  {QUuid::createUuid().toString(QUuid::WithoutBraces)});
    db()->execSQL("CREATE UNIQUE INDEX one_ticket_per_truck ON grain_a (truck_id)");
    addLoad({{"truck_id", "T1"}, {"weight_in", 12000}, {"tare", 0}, {"trailer_1_tare", 0}, {"trailer_2_tare", 0}, {"ticket_table", "grain_a"}});
    const qsizetype before = answerer->texts().size();
    ASSERT_NO_FATAL_FAILURE(weighOut());

    EXPECT_EQ(count("grain_a"), 1) << "nothing more is stored";
    EXPECT_TRUE(stored("SELECT serial_number FROM vndrel30_weighed_in").isNull());
    const QString words = told(before);
    EXPECT_FALSE(words.isEmpty());
    EXPECT_FALSE(words.contains("was saved")) << words.toStdString();
    EXPECT_TRUE(screen->ActionPrintWeighedInTicket->isEnabled()) << "the load can be weighed out once the cause is mended";
}

// The ticket goes in with its containers and the load's mark, or none of them does: a refused
// container row leaves no ticket and the load listed, to weigh out once the cause is mended.
TEST_P(AgriScreenWeighOut, AFailedContainerStepStoresNothingAndLeavesTheLoadListed)
{
    ASSERT_NO_FATAL_FAILURE(openOnScale(40000));
    addLoad({{"truck_id", "T1"}, {"weight_in", 12000}, {"tare", 0}, {"trailer_1_tare", 0}, {"trailer_2_tare", 0}, {"ticket_table", "grain_a"},
             {"container_data", oneBin()}});
    db()->execSQL("DROP TABLE grain_a_container");
    const qsizetype before = answerer->texts().size();
    ASSERT_NO_FATAL_FAILURE(weighOut());

    EXPECT_EQ(count("grain_a"), 0) << "the ticket went without its containers: " << told(before).toStdString();
    const QString words = told(before);
    EXPECT_TRUE(words.startsWith("The ticket was not saved:")) << words.toStdString();
    EXPECT_TRUE(words.contains("grain_a_container")) << words.toStdString();
    EXPECT_TRUE(stored("SELECT serial_number FROM vndrel30_weighed_in").isNull()) << "the load is not marked";
    EXPECT_FALSE(screen->DataModule()->QueryTicketPrint->updatesPending());
    EXPECT_FALSE(db()->inTransaction());
    screen->WeighedInGridEnter();
    EXPECT_TRUE(screen->ActionPrintWeighedInTicket->isEnabled()) << "the load can be weighed out again";
}

TEST_P(AgriScreenWeighOut, ATableNameThatIsNoIdentifierStopsBeforeAnythingIsStored)
{
    ASSERT_NO_FATAL_FAILURE(openOnScale(30000));
    addLoad({{"truck_id", "T1"}, {"weight_in", 12000}, {"tare", 0}, {"trailer_1_tare", 0}, {"trailer_2_tare", 0}, {"ticket_table", "t x"}});
    const qsizetype before = answerer->texts().size();
    ASSERT_NO_FATAL_FAILURE(weighOut());

    EXPECT_TRUE(told(before).contains("t x")) << told(before).toStdString();
    EXPECT_EQ(count("grain_a"), 0);
    EXPECT_TRUE(stored("SELECT serial_number FROM vndrel30_weighed_in").isNull());
}

TEST_P(AgriScreenWeighOut, AboveTheTrucksAllowedWeightTheTicketIsMarkedOverloaded)
{
    db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, manual_tare, allowed) VALUES ('T8', 'TRUCK', 10000, 0, 40000)");
    ASSERT_NO_FATAL_FAILURE(openOnScale(40001));
    const std::pair<int, int> weighings[] = {{40001, 1}, {40000, 0}};
    for (const auto &[weight, overload] : weighings) {
        SCOPED_TRACE(weight);
        if (screen->CurrentWeight != weight) {
            ASSERT_NO_FATAL_FAILURE(sendWeight(weight));
            ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == weight; }, 10000));
        }
        db()->execSQL("DELETE FROM grain_a");
        addLoad({{"truck_id", "T8"}, {"weight_in", 10000}, {"tare", 0}, {"trailer_1_tare", 0}, {"trailer_2_tare", 0}, {"ticket_table", "grain_a"}});
        screen->WeighedInGridEnter();
        ASSERT_EQ(screen->AllowedWeight, 40000) << "the truck's";
        ASSERT_NO_FATAL_FAILURE(weighOut());
        ASSERT_EQ(count("grain_a"), 1) << answerer->texts().join('\n').toStdString();
        EXPECT_EQ(stored("SELECT overload FROM grain_a").toInt(), overload);
        EXPECT_EQ(stored("SELECT gross FROM grain_a").toInt(), weight);
    }
}

TEST_P(AgriScreenWeighOut, TheSplitTotalDoesNotEnterTheWeighOut)
{
    changeSettings([](TWeighOutSettings &s) { s.SetAllowSplitWeigh(true); });
    ASSERT_NO_FATAL_FAILURE(openOnScale(20000));
    auto *window = qobject_cast<TFormSplitWeigh *>(SplitWeighWindow.data());
    ASSERT_NE(window, nullptr);
    window->ActionClear->trigger();
    screen->ActionSplitWeighAdd->trigger();
    screen->ActionSplitWeighAdd->trigger();
    screen->ActionSplitWeighAdd->trigger();
    ASSERT_EQ(window->Total(), 60000);
    addLoad({{"truck_id", "T1"}, {"weight_in", 5000}, {"tare", 0}, {"trailer_1_tare", 0}, {"trailer_2_tare", 0}, {"ticket_table", "grain_a"}});
    ASSERT_NO_FATAL_FAILURE(weighOut());
    window->ActionClear->trigger();
    changeSettings([](TWeighOutSettings &s) { s.SetAllowSplitWeigh(false); });

    ASSERT_EQ(count("grain_a"), 1) << answerer->texts().join('\n').toStdString();
    EXPECT_EQ(stored("SELECT gross FROM grain_a").toInt(), 20000) << "the last single reading";
    EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), 15000);
}

// The stored net is computed again from the row's tares, the trailer tares copied from the load
// among them: by the data module on SQLite, by the ticket table's triggers on the servers.
// The in-weight and the scale both weigh the truck with its trailers: the stored net is their
// difference, the trailers' tares are not taken off again, whichever weighing is the tare. The
// empty truck seldom weighs what its tares say: the lighter weighing is the ticket's tare, and
// the weight panel shows that tare and net before Weigh Out is pressed.
TEST_P(AgriScreenWeighOut, TheStoredNetIsTheDifferenceOfTheTwoWeighingsOfTheRig)
{
    struct RigCase {
        const char *what;
        int weightIn, scale;
        bool deductTrailers;
        int net, tare;
    };
    const RigCase cases[] = {
        {"weighed in loaded", 52500, 20000, false, 32500, 20000},
        {"weighed in empty", 20000, 52500, false, 32500, 20000},
        {"the trailers' tares deducted at the weigh-in", 46500, 20000, true, 32500, 20000},
        {"the empty rig lighter than its tares", 52500, 18000, false, 34500, 18000},
        {"the empty rig heavier than its tares", 52500, 21500, false, 31000, 21500},
        {"lighter than its tares, the trailers' tares deducted", 46500, 18000, true, 34500, 18000},
    };
    ASSERT_NO_FATAL_FAILURE(openOnScale(20000));
    for (const RigCase &c : cases) {
        SCOPED_TRACE(c.what);
        db()->execSQL("DELETE FROM vndrel30_weighed_in");
        db()->execSQL("DELETE FROM grain_a");
        screen->WeighOutSettings()->WeighInDeductTrailer1Tare = c.deductTrailers ? 1 : 0;
        screen->WeighOutSettings()->WeighInDeductTrailer2Tare = c.deductTrailers ? 1 : 0;
        if (screen->CurrentWeight != c.scale) {
            ASSERT_NO_FATAL_FAILURE(sendWeight(c.scale));
            ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == c.scale; }, 10000));
        }
        addLoad({{"truck_id", "T1"}, {"trailer_1", "TR1"}, {"trailer_2", "TR2"}, {"weight_in", c.weightIn}, {"tare", 14000},
                 {"trailer_1_tare", 4000}, {"trailer_2_tare", 2000}, {"ticket_table", "grain_a"}});
        // Brought back from the list, the load shows the tares it came in with in their boxes,
        // and beside the gauge at once the tare and net its weigh-out stores, before any new
        // reading.
        screen->WeighedInGridEnter();
        EXPECT_EQ(screen->cxDBTextEditTare->text(), "14000");
        EXPECT_EQ(screen->cxDBTextEditTrailer1Tare->text(), "4000");
        EXPECT_EQ(screen->cxDBTextEditTrailer2Tare->text(), "2000");
        EXPECT_EQ(screen->LabelTareValue->text(), QString::number(c.tare));
        EXPECT_EQ(screen->LabelNetWtValue->text(), QString::number(c.net));
        if (c.scale == 18000 && !c.deductTrailers)
            KeepWindowPictures(screen.get(), QStringLiteral("grain-load-lighter-than-its-tares-%1").arg(int(GetParam())));
        ASSERT_NO_FATAL_FAILURE(weighOut());
        EXPECT_EQ(screen->LabelTareValue->text(), QString::number(screen->TotalTare)) << "the next ticket is weighed against its tares";

        ASSERT_EQ(count("grain_a"), 1) << answerer->texts().join('\n').toStdString();
        EXPECT_EQ(stored("SELECT gross FROM grain_a").toInt(), 52500);
        EXPECT_EQ(stored("SELECT tare FROM grain_a").toInt(), c.tare) << "the tare the panel showed";
        EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), c.net) << "the net the driver signs for";
        EXPECT_EQ(stored("SELECT gross - tare FROM grain_a").toInt(), c.net) << "the row adds up by hand";
        EXPECT_EQ(stored("SELECT trailer_1 FROM grain_a").toString(), "TR1") << "the trailers stay on the ticket";
        EXPECT_EQ(stored("SELECT trailer_2 FROM grain_a").toString(), "TR2");
    }
}

// Loads weighed in and out on the screen are tickets in the site's weight unit whose quantity is
// in the unit the day's totals name. A metric site: 118,640 - 35,120 = 83,520 kg is 83.52 MT and
// 30,000 - 12,000 = 18,000 kg is 18.00 MT, the day 101.52 MT (never the kilograms under a
// tonnes caption). An imperial site, the same figures in pounds at 2,000 lb a ton: 41.76 and
// 9.00 tons, the day 50.76 tons.
TEST_P(AgriScreenWeighOut, TheDaysTotalOfLoadsWeighedOutIsInTheUnitItsCaptionNames)
{
    const struct {
        const char *site;
        int system;
        const char *ticketUnit;
        double factor2, first, second, day;
        const char *label;
    } sites[] = {
        {"metric", 0, "kg", 0.001, 83.52, 18.00, 101.52, "MT"},
        {"imperial", 1, "lb", 0.0005, 41.76, 9.00, 50.76, "ton"},
    };
    const struct {
        int weightIn, scale;
    } loads[] = {{118640, 35120}, {30000, 12000}};
    const int systemBefore = TAppSettings().GetMeasurementSystem();
    const auto restore = qScopeGuard([systemBefore] { SetMeasurementSystem(systemBefore); });
    for (const auto &site : sites) {
        SCOPED_TRACE(site.site);
        // The other site's day gone, with the screen that showed it.
        if (screen) {
            screen.reset();
            db()->execSQL("DELETE FROM vndrel30_weighed_in");
            db()->execSQL("DELETE FROM grain_a");
        }
        // The site's measurement system as its first start or the unit editor sets it.
        ASSERT_TRUE(SetMeasurementSystem(site.system));
        DMLookupTables->LoadMeasurementUnits();
        ASSERT_NO_FATAL_FAILURE(openOnScale(loads[0].scale));
        for (const auto &load : loads) {
            if (screen->CurrentWeight != load.scale) {
                ASSERT_NO_FATAL_FAILURE(sendWeight(load.scale));
                ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == load.scale; }, 10000));
            }
            addLoad({{"truck_id", "T1"}, {"weight_in", load.weightIn}, {"tare", 0}, {"material_code", "WHEAT"}, {"ticket_table", "grain_a"}});
            ASSERT_NO_FATAL_FAILURE(weighOut());
        }
        ASSERT_EQ(count("grain_a"), 2) << answerer->texts().join('\n').toStdString();
        EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM grain_a WHERE ticket_unit = '%1' AND conversion_factor_2 = %2")
                             .arg(QLatin1String(site.ticketUnit))
                             .arg(site.factor2))
                      .toInt(),
                  2)
            << "each ticket carries the site's unit and its factors";
        EXPECT_DOUBLE_EQ(stored("SELECT net_3 FROM grain_a WHERE net = 83520").toDouble(), site.first);
        EXPECT_DOUBLE_EQ(stored("SELECT net_3 FROM grain_a WHERE net = 18000").toDouble(), site.second);

        screen->cxComboBoxDailyTotalsGroupByName->setCurrentText(QStringLiteral("Material"));
        auto *view = qobject_cast<Ui::GridTableView *>(screen->cxGridTotalsByDate->activeView());
        ASSERT_NE(view, nullptr);
        const Ui::GridColumn *quantity = view->findColumnByFieldName(QStringLiteral("quantity_today"));
        const Ui::GridColumn *afterShrink = view->findColumnByFieldName(QStringLiteral("net_after_shrink_today"));
        ASSERT_NE(quantity, nullptr);
        ASSERT_NE(afterShrink, nullptr);
        const QString total = QLocale().toString(site.day, 'f', 2);
        EXPECT_TRUE(waitUntil([&] { return view->visibleRowCount() == 1 && view->displayText(0, quantity) == total; }, 10000))
            << "shown: " << (view->visibleRowCount() ? view->displayText(0, quantity).toStdString() : std::string("no row"));
        EXPECT_EQ(view->displayText(0, afterShrink), total) << "without a grade nothing is taken off";
        EXPECT_EQ(quantity->shownCaption(), QStringLiteral("Qty (%1)").arg(QLatin1String(site.label)));
        EXPECT_EQ(afterShrink->shownCaption(), QStringLiteral("After Shrink (%1)").arg(QLatin1String(site.label)));
        KeepWindowPictures(screen.get(), QStringLiteral("grain-days-total-%1-%2").arg(QLatin1String(site.site)).arg(int(GetParam())));
    }
}

// While the load waits on the screen, the panel's tare and net follow each reading of the scale:
// the truck settling on the scale changes what Weigh Out would store.
TEST_P(AgriScreenWeighOut, ThePanelFollowsTheScaleWhileTheLoadWaitsOnTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(openOnScale(20000));
    addLoad({{"truck_id", "T1"}, {"weight_in", 52500}, {"tare", 14000}, {"trailer_1_tare", 6000}, {"trailer_2_tare", 0}, {"ticket_table", "grain_a"}});
    screen->WeighedInGridEnter();
    EXPECT_EQ(screen->LabelTareValue->text(), "20000");
    ASSERT_NO_FATAL_FAILURE(sendWeight(19200));
    ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == 19200; }, 10000));
    EXPECT_EQ(screen->LabelTareValue->text(), "19200");
    EXPECT_EQ(screen->LabelNetWtValue->text(), "33300");
    ASSERT_NO_FATAL_FAILURE(weighOut());
    ASSERT_EQ(count("grain_a"), 1) << answerer->texts().join('\n').toStdString();
    EXPECT_EQ(stored("SELECT tare FROM grain_a").toInt(), 19200);
    EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), 33300);
}

// The load is graded on the screen once it is back on the scale: the ticket keeps the grade
// the screen shows; a grade left empty stays empty.
TEST_P(AgriScreenWeighOut, TheGradingOnTheScreenAtWeighOutIsTheTickets)
{
    struct GradingCase {
        const char *what;
        QVariant moisture, shrinkage, dryingCost, testWeight;
    };
    const GradingCase cases[] = {
        {"graded", 16.5, 2.8, 0.43, 61.25},
        {"not graded", QVariant(), QVariant(), QVariant(), QVariant()},
    };
    ASSERT_NO_FATAL_FAILURE(openOnScale(20000));
    for (const GradingCase &c : cases) {
        SCOPED_TRACE(c.what);
        db()->execSQL("DELETE FROM vndrel30_weighed_in");
        db()->execSQL("DELETE FROM grain_a");
        addLoad({{"truck_id", "T1"}, {"weight_in", 52500}, {"tare", 0}, {"trailer_1_tare", 0}, {"trailer_2_tare", 0}, {"ticket_table", "grain_a"}});
        screen->WeighedInGridEnter();
        Data::Dataset *pad = screen->DataSourceTicketScratchPad->dataSet();
        if (pad->state() == Data::DatasetState::Browse)
            pad->edit();
        pad->fieldByName("moisture")->setValue(c.moisture);
        pad->fieldByName("shrinkage")->setValue(c.shrinkage);
        pad->fieldByName("drying_cost")->setValue(c.dryingCost);
        pad->fieldByName("test_weight")->setValue(c.testWeight);
        ASSERT_NO_FATAL_FAILURE(weighOut());

        ASSERT_EQ(count("grain_a"), 1) << answerer->texts().join('\n').toStdString();
        EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), 32500);
        const struct {
            const char *column;
            QVariant expected;
        } grades[] = {{"moisture", c.moisture}, {"shrinkage", c.shrinkage}, {"drying_cost", c.dryingCost}, {"test_weight", c.testWeight}};
        for (const auto &grade : grades) {
            const QVariant value = stored(QStringLiteral("SELECT %1 FROM grain_a").arg(QLatin1String(grade.column)));
            if (grade.expected.isNull())
                EXPECT_TRUE(value.isNull()) << grade.column << " " << value.toString().toStdString();
            else
                EXPECT_DOUBLE_EQ(value.toDouble(), grade.expected.toDouble()) << grade.column;
        }
    }
}

// The grade entered at weigh-in waits with the load (the screen starts a new ticket meanwhile),
// comes back when the load is taken from the list and is the ticket's at weigh-out.
TEST_P(AgriScreenWeighOut, AGradeEnteredAtWeighInSurvivesToTheStoredTicket)
{
    ASSERT_NO_FATAL_FAILURE(openOnScale(52500));
    Data::Dataset *pad = screen->DataSourceTicketScratchPad->dataSet();
    if (pad->state() == Data::DatasetState::Browse)
        pad->edit();
    pad->fieldByName("truck_id")->setAsString("T1");
    const std::pair<const char *, double> grade[] = {{"moisture", 16.5}, {"shrinkage", 2.8}, {"drying_cost", 0.43}, {"test_weight", 61.25}, {"fines", 1.5}};
    for (const auto &[column, value] : grade)
        pad->fieldByName(QLatin1String(column))->setAsFloat(value);
    screen->ActionWeighIn->setEnabled(true);
    screen->cxButtonWeighIn->click();
    ASSERT_EQ(count("vndrel30_weighed_in"), 1) << answerer->texts().join('\n').toStdString();
    for (const auto &[column, value] : grade)
        EXPECT_DOUBLE_EQ(stored(QStringLiteral("SELECT %1 FROM vndrel30_weighed_in").arg(QLatin1String(column))).toDouble(), value) << column;
    EXPECT_TRUE(pad->fieldByName("moisture")->isNull()) << "the screen starts a new ticket";

    // Back empty: the load is taken from the list, its grade shows again, and it weighs out.
    db()->execSQL("UPDATE vndrel30_weighed_in SET tare = 0, trailer_1_tare = 0, trailer_2_tare = 0, ticket_table = 'grain_a'");
    sendWeight(20000);
    ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == 20000; }, 10000));
    screen->WeighedInGridEnter();
    EXPECT_DOUBLE_EQ(pad->fieldByName("moisture")->asFloat(), 16.5) << "the weigh-out starts from the weigh-in's grade";
    EXPECT_DOUBLE_EQ(pad->fieldByName("test_weight")->asFloat(), 61.25);
    ASSERT_NO_FATAL_FAILURE(weighOut());
    ASSERT_EQ(count("grain_a"), 1) << answerer->texts().join('\n').toStdString();
    EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), 32500);
    for (const auto &[column, value] : grade)
        EXPECT_DOUBLE_EQ(stored(QStringLiteral("SELECT %1 FROM grain_a").arg(QLatin1String(column))).toDouble(), value) << column;
}

// The scale has sent nothing: Weigh Out asks for the weight, and the ticket is weighed with
// what the operator typed, not with the display the scale has not yet redrawn.
TEST_P(AgriScreenWeighOut, ASilentScaleWeighsOutWithTheWeightTypedInTheDialog)
{
    struct TypedCase {
        const char *what;
        QString typed;
        bool ok;
        bool containerStepFails;
        int gross, tare, net; // gross -1: nothing stored
    };
    const TypedCase cases[] = {
        {"typed and confirmed", "15000", true, false, 42000, 15000, 27000},
        {"the dialog cancelled", "15000", false, false, -1, 0, 0},
        // Its containers refused, nothing is stored and the typed weight stays for the next try.
        {"the container step failing", "16000", true, true, -1, 0, 0},
    };
    ASSERT_NO_FATAL_FAILURE(openOnSilentScale());
    for (const TypedCase &c : cases) {
        SCOPED_TRACE(c.what);
        db()->execSQL("DELETE FROM vndrel30_weighed_in");
        db()->execSQL("DELETE FROM grain_a");
        QVariantMap load{{"truck_id", "T1"}, {"weight_in", 42000}, {"tare", 0}, {"trailer_1_tare", 0}, {"trailer_2_tare", 0}, {"ticket_table", "grain_a"}};
        if (c.containerStepFails) {
            load.insert("container_data", oneBin());
            db()->execSQL("DROP TABLE grain_a_container");
        }
        addLoad(load);
        const qsizetype before = answerer->texts().size();
        answerManualWeight(c.typed, c.ok);
        ASSERT_NO_FATAL_FAILURE(weighOut());

        if (c.gross < 0) {
            EXPECT_EQ(count("grain_a"), 0) << "nothing is stored";
            if (c.containerStepFails) {
                EXPECT_TRUE(told(before).startsWith("The ticket was not saved:")) << told(before).toStdString();
                EXPECT_TRUE(screen->ManualWeight) << "the typed weight is kept for the next try";
            } else {
                EXPECT_TRUE(told(before).isEmpty()) << told(before).toStdString();
            }
            EXPECT_TRUE(stored("SELECT serial_number FROM vndrel30_weighed_in").isNull());
            EXPECT_TRUE(screen->ActionPrintWeighedInTicket->isEnabled()) << "the load can be weighed out";
            continue;
        }
        ASSERT_EQ(count("grain_a"), 1) << told(before).toStdString();
        EXPECT_EQ(stored("SELECT gross FROM grain_a").toInt(), c.gross);
        EXPECT_EQ(stored("SELECT tare FROM grain_a").toInt(), c.tare) << "the typed weight, not the display's 0";
        EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), c.net);
        EXPECT_EQ(stored("SELECT manual_gross FROM grain_a").toInt(), 1);
        const int serial = stored("SELECT serial_number FROM grain_a").toInt();
        EXPECT_EQ(stored("SELECT serial_number FROM vndrel30_weighed_in").toInt(), serial);
        EXPECT_TRUE(told(before).isEmpty()) << told(before).toStdString();
        // The stored ticket has used the weight: the next load is weighed afresh.
        EXPECT_EQ(screen->ScaleModule()->ManualWeight, nullptr);
        EXPECT_FALSE(screen->ManualWeight);
        EXPECT_FALSE(screen->cxCheckBoxManualScaleWeight->isChecked());
    }
}

// The operator types a weight over a scale that reads, and weighs out before the scale's next
// message: the typed weight is the one stored.
TEST_P(AgriScreenWeighOut, AWeightTypedWhileTheScaleReadsIsTheOneWeighedOut)
{
    ASSERT_NO_FATAL_FAILURE(openOnScale(20000));
    addLoad({{"truck_id", "T1"}, {"weight_in", 42000}, {"tare", 0}, {"trailer_1_tare", 0}, {"trailer_2_tare", 0}, {"ticket_table", "grain_a"}});
    screen->WeighedInGridEnter();
    answerManualWeight("15500");
    screen->ActionManualWeightEnter->trigger();
    EXPECT_EQ(screen->CurrentWeight, 15500) << "shown at once";
    EXPECT_TRUE(screen->ManualWeight);
    ASSERT_NO_FATAL_FAILURE(weighOut());

    ASSERT_EQ(count("grain_a"), 1) << answerer->texts().join('\n').toStdString();
    EXPECT_EQ(stored("SELECT tare FROM grain_a").toInt(), 15500);
    EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), 26500);
    EXPECT_EQ(stored("SELECT manual_gross FROM grain_a").toInt(), 1);
    EXPECT_FALSE(screen->ManualWeight);
    ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == 20000; }, 10000)) << "the scale's own weight is back";
}

// A pad that reports the driver signed and draws nothing.
class BlankSignaturePad : public FakeSignaturePad {
public:
    using FakeSignaturePad::FakeSignaturePad;
    QImage Picture(const TSignatureRendering &) const override { return {}; }
};

TEST_P(AgriScreenWeighOut, ASignatureWithoutAPictureStoresTheTicketAndNoSignature)
{
    changeSettings([](TWeighOutSettings &s) { s.SetSignatureCaptureEnabled(true); });
    FakePadScript script;
    const TSignaturePadFactory saved = SignaturePadFactory();
    SignaturePadFactory() = [&script] { return std::make_unique<BlankSignaturePad>(script); };
    db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, manual_tare, use_image_driver_signature) VALUES ('T7', 'TRUCK', 11000, 0, 1)");
    ASSERT_NO_FATAL_FAILURE(openOnScale(30000));
    addLoad({{"truck_id", "T7"}, {"weight_in", 12000}, {"tare", 0}, {"trailer_1_tare", 0}, {"trailer_2_tare", 0}, {"ticket_table", "grain_a"}});
    ASSERT_NO_FATAL_FAILURE(weighOut());
    SignaturePadFactory() = saved;

    EXPECT_EQ(script.captures.size(), 1);
    ASSERT_EQ(count("grain_a"), 1) << answerer->texts().join('\n').toStdString();
    EXPECT_EQ(count("grain_a_image_driver_signature"), 0);
    EXPECT_TRUE(stored("SELECT image_driver_signature FROM vndrel30_truck WHERE truck_id = 'T7'").isNull()) << "nor on the truck";
    EXPECT_EQ(stored("SELECT serial_number FROM vndrel30_weighed_in").toInt(), stored("SELECT serial_number FROM grain_a").toInt());
}

// Two cameras, the yard's switched off by its group's check box: the ticket keeps the gate's
// snapshot only.
TEST_P(AgriScreenWeighOut, OnlyTheActiveCamerasSnapshotIsKeptWithTheTicket)
{
    FakeVideoDevices devices({QStringLiteral("Gate Cam"), QStringLiteral("Yard Cam")});
    changeSettings([](TWeighOutSettings &s) { s.WebCameraCaptureEnabled = true; });
    AgriCameraFrame() = [](QWidget *parent) -> QWidget * { return new TFrameDevExpressCamera(parent); };
    ASSERT_NO_FATAL_FAILURE(openOnScale(30000));
    changeSettings([](TWeighOutSettings &s) { s.WebCameraCaptureEnabled = false; });
    screen->resize(1366, 768);
    screen->show();
    auto *cameras = qobject_cast<TFrameDevExpressCamera *>(screen->CameraFrame.data());
    ASSERT_NE(cameras, nullptr);
    ASSERT_EQ(cameras->GetCameraCount(), 2);
    const auto running = [&](int index) {
        const Video::CameraControl *camera = cameras->GetCameraControl(index)->CameraControl;
        return camera->state() == Video::CameraControl::State::Running && !camera->capture().isNull();
    };
    ASSERT_TRUE(waitUntil([&] { return running(0) && running(1); }, 10000)) << "both cameras show their pictures";
    QGroupBox *yard = nullptr;
    for (QGroupBox *box : cameras->findChildren<QGroupBox *>())
        if (box->title() == QStringLiteral("Yard Cam"))
            yard = box;
    ASSERT_TRUE(yard && yard->isCheckable());
    yard->setChecked(false); // the operator's click
    ASSERT_FALSE(cameras->GetCameraControl(1)->GetActive());
    addLoad({{"truck_id", "T1"}, {"weight_in", 12000}, {"tare", 0}, {"trailer_1_tare", 0}, {"trailer_2_tare", 0}, {"ticket_table", "grain_a"}});
    ASSERT_NO_FATAL_FAILURE(weighOut());

    ASSERT_EQ(count("grain_a"), 1) << answerer->texts().join('\n').toStdString();
    const int serial = stored("SELECT serial_number FROM grain_a").toInt();
    ASSERT_EQ(count("grain_a_attachment WHERE serial_number = " + QString::number(serial)), 1);
    QBuffer jpeg;
    jpeg.setData(stored("SELECT attachment_data FROM grain_a_attachment").toByteArray());
    QImageReader reader(&jpeg);
    const QImage snapshot = reader.read();
    ASSERT_FALSE(snapshot.isNull()) << reader.errorString().toStdString();
    const QColor seen = snapshot.pixelColor(snapshot.width() / 2, snapshot.height() / 2);
    const QColor gate = FakeVideoDevices::colourOf(0);
    EXPECT_LT(std::abs(seen.red() - gate.red()) + std::abs(seen.green() - gate.green()) + std::abs(seen.blue() - gate.blue()), 40)
        << "the gate camera's picture: " << seen.name().toStdString();
}

// One weigh-out reads the weighed-in list once: where the database's events are heard, the event
// the load's weighed-out mark raises reads it (the weigh-out reads nothing itself); elsewhere the
// weigh-out reads it. A load another computer weighs out is read in with its event all the same.
// A probe of the test's own, registered after the screen, hears each event last.
TEST_P(AgriScreenWeighOut, OneWeighOutReadsTheWeighedInListOnceAndAnotherComputersToo)
{
    ASSERT_NO_FATAL_FAILURE(openOnScale(36000));
    const bool events = DMDatabase->IsEventAlerterActive();
    EXPECT_EQ(events, GetParam() == TicketEngine::PostgreSQL);
    QObject probeOwner;
    int added = 0;
    int updated = 0;
    const TModuleEventWindow probe(probeOwner, QStringLiteral("ProbeWindow"),
                                   {{QStringLiteral("AddWeighedIn"), TicketMessages::WM_ADD_WEIGHED_IN},
                                    {QStringLiteral("UpdateWeighedIn"), TicketMessages::WM_UPDATE_WEIGHED_IN}},
                                   [&](Sys::WindowMessage &message) { ++(message.msg == TicketMessages::WM_ADD_WEIGHED_IN ? added : updated); });
    addLoad({{"truck_id", "T1"}, {"weight_in", 14000}, {"tare", 0}, {"trailer_1_tare", 0}, {"trailer_2_tare", 0}});
    addLoad({{"truck_id", "T2"}, {"weight_in", 15000}, {"tare", 0}, {"trailer_1_tare", 0}, {"trailer_2_tare", 0}});
    // The loads' own events are read before the weigh-out is counted.
    if (events)
        ASSERT_TRUE(waitUntil([&] { return added == 2; }, 10000)) << "the loads' events arrive";
    Data::Query *list = screen->WeighedInModule()->QueryWeighedIn;
    const auto listed = [list](const QString &truck) { return !list->lookup(QStringLiteral("truck_id"), truck, QStringLiteral("truck_id")).isNull(); };
    // The operator comes into the list: its first load is on the screen.
    screen->WeighedInGridEnter();
    ASSERT_TRUE(listed("T1") && listed("T2"));
    ASSERT_TRUE(screen->cxButtonWeighOut->isEnabled());
    const QString weighed = screen->FieldTruckID->asString();
    ASSERT_TRUE(weighed == "T1" || weighed == "T2") << weighed.toStdString();
    const QString waits = weighed == "T1" ? QStringLiteral("T2") : QStringLiteral("T1");

    int reads = 0;
    QObject::connect(list, &Data::Dataset::afterRefresh, list, [&reads] { ++reads; });
    screen->cxButtonWeighOut->click();
    ASSERT_EQ(count("grain_a"), 1) << told(0).toStdString();
    if (events)
        ASSERT_TRUE(waitUntil([&] { return updated > 0; }, 10000)) << "the weigh-out's event arrives";
    EXPECT_TRUE(waitUntil([&] { return !listed(weighed); }, 10000)) << "the load weighed out stays listed";
    EXPECT_TRUE(listed(waits));
    EXPECT_EQ(reads, 1) << "the weighed-in list was read " << reads << " times for one weigh-out";
    if (!events)
        return;

    // Another computer weighs the other load out: its event reads the list.
    const int heardBefore = updated;
    const std::unique_ptr<Data::Connection> other = OpenSecondSession(*DMDatabase->GetConnection());
    other->execSQL(QStringLiteral("UPDATE vndrel30_weighed_in SET serial_number = 99 WHERE truck_id = :t"), {waits});
    ASSERT_TRUE(waitUntil([&] { return updated > heardBefore; }, 10000)) << "the other computer's event arrives";
    EXPECT_TRUE(waitUntil([&] { return !listed(waits); }, 10000)) << "the load another computer weighed out stays listed";
    EXPECT_EQ(reads, 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriScreenWeighOut, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// Weigh Out while another computer holds the load's row (on SQLite the file's write lock): the
// ticket, its containers and the load's mark wait beside the window in one transaction. Cancel
// stores nothing and leaves the load listed and on the screen; once the other computer lets go
// the same button stores all of it.
class AgriScreenWeighOutUnderLock : public AgriScreenWeighOut {
protected:
    void SetUp() override
    {
        AgriScreenWeighOut::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(openOnScale(38000));
        screen->resize(1366, 768);
        screen->show();
        // Weighed in at 14,000 with one bin of 20, graded at the probe.
        addLoad({{"truck_id", "T1"}, {"weight_in", 14000}, {"tare", 0}, {"trailer_1_tare", 0}, {"trailer_2_tare", 0}, {"ticket_table", "grain_a"},
                 {"moisture", 16.5}, {"shrinkage", 2.8}, {"drying_cost", 0.43}, {"container_data", oneBin()}});
        other = std::make_unique<HeldByOtherComputer>(*db());
    }
    void TearDown() override
    {
        other.reset();
        AgriScreenWeighOut::TearDown();
    }
    qint64 cancelWithin() const { return GetParam() == TicketEngine::PostgreSQL ? 3000 : 12000; }

    std::unique_ptr<HeldByOtherComputer> other;
};

TEST_P(AgriScreenWeighOutUnderLock, CancelLeavesTheLoadListedAndLetGoTheTicketGoesInWithItsContainersAndMark)
{
    const qsizetype before = answerer->texts().size();
    other->hold("SELECT row_id FROM vndrel30_weighed_in");
    ExpectCancelledBesideTheWindow([&] { weighOut(); }, "Saving the weigh-out of truck T1...", cancelWithin(), [&] {
        KeepPictureOfTheWait(QStringLiteral("agri-weigh-out-waits-%1.png").arg(QString::fromStdString(ticketEngineName({GetParam(), 0}))));
    });
    EXPECT_EQ(told(before), QString());
    other->letGo();
    EXPECT_EQ(count("grain_a"), 0) << "Cancel stored the ticket";
    EXPECT_EQ(count("grain_a_container"), 0);
    EXPECT_TRUE(stored("SELECT serial_number FROM vndrel30_weighed_in").isNull()) << "Cancel marked the load";
    EXPECT_EQ(screen->FieldTruckID->asString(), "T1") << "the load stays on the screen";
    EXPECT_TRUE(screen->ActionPrintWeighedInTicket->isEnabled()) << "and can be weighed out again";
    EXPECT_FALSE(screen->DataModule()->QueryTicketPrint->updatesPending());
    EXPECT_FALSE(db()->inTransaction());

    // Let go: 38,000 on the scale less the 14,000 it came in with is 24,000; the bin's 20 is the
    // first trailer's tare, so the stored net is 23,980, graded as at the probe.
    screen->cxButtonWeighOut->click();
    EXPECT_EQ(told(before), QString());
    ASSERT_EQ(count("grain_a"), 1);
    EXPECT_EQ(stored("SELECT gross FROM grain_a").toInt(), 38000);
    EXPECT_EQ(stored("SELECT tare FROM grain_a").toInt(), 14000);
    EXPECT_EQ(stored("SELECT trailer_1_tare FROM grain_a").toInt(), 20);
    EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), 23980);
    EXPECT_DOUBLE_EQ(stored("SELECT moisture FROM grain_a").toDouble(), 16.5);
    EXPECT_DOUBLE_EQ(stored("SELECT shrinkage FROM grain_a").toDouble(), 2.8);
    EXPECT_EQ(qRound(stored("SELECT drying_cost FROM grain_a").toDouble() * 100), 43) << "0.43 to the cent";
    const int serial = stored("SELECT serial_number FROM grain_a").toInt();
    EXPECT_EQ(screen->LastSerialNumber, serial);
    EXPECT_EQ(count(QStringLiteral("grain_a_container WHERE serial_number = %1 AND description = 'Bin'").arg(serial)), 1);
    EXPECT_EQ(stored("SELECT serial_number FROM vndrel30_weighed_in").toInt(), serial) << "the load is marked with its ticket";
    // Where the database sends events, the list is read on the one the load's mark raises.
    EXPECT_TRUE(waitUntil([&] { return screen->WeighedInModule()->QueryWeighedIn->recordCount() == 0; }, 10000)) << "and leaves the list";
}

// A load another computer weighed out after this one took it from the list is not weighed out a
// second time: nothing is stored and the operator is told why.
TEST_P(AgriScreenWeighOutUnderLock, ALoadWeighedOutElsewhereMeanwhileIsNotWeighedOutAgain)
{
    screen->WeighedInGridEnter();
    ASSERT_TRUE(screen->ActionPrintWeighedInTicket->isEnabled());
    db()->execSQL("UPDATE vndrel30_weighed_in SET serial_number = 999");
    const qsizetype before = answerer->texts().size();
    screen->cxButtonWeighOut->click();
    EXPECT_EQ(count("grain_a"), 0);
    EXPECT_TRUE(told(before).contains("another computer weighed it out")) << told(before).toStdString();
    EXPECT_EQ(stored("SELECT serial_number FROM vndrel30_weighed_in").toInt(), 999);
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriScreenWeighOutUnderLock,
                         testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

// A load of the weighed-in list changed in its cell (a note typed key by key, Enter) while another
// computer holds the load's row (on SQLite the file's write lock). The change waits beside the
// window: Cancel stores nothing; nothing is left pending, the list shows what is stored, and once
// the other computer lets go the same typing is stored.
class AgriWeighedInListUnderLock : public AgriScreenWeighOutUnderLock {
protected:
    Ui::GridTableView *listView() const { return screen->WeighedInGrid->cxGridFrameQGridDBTableView1; }
    Data::Dataset *list() const { return screen->WeighedInModule()->QueryWeighedIn; }

    // The operator, with the focus elsewhere on the screen, clicks the load's Note cell, opens
    // it, types the note key by key and presses Enter.
    void typeNote(const QString &note)
    {
        screen->cxDBLookupComboBoxTruckID->setFocus();
        Ui::GridColumn *column = listView()->findColumnByFieldName(QStringLiteral("note"));
        ASSERT_NE(column, nullptr);
        QTableView *table = listView()->table();
        const QModelIndex cell = table->model()->index(0, int(listView()->columns().indexOf(column)));
        ASSERT_TRUE(cell.isValid()) << "the load is listed";
        QLineEdit *line = OpenCellForTyping(table, cell);
        ASSERT_NE(line, nullptr) << "the cell opens for typing";
        line->selectAll();
        QTest::keyClicks(line, note);
        QTest::keyClick(line, Qt::Key_Return);
        // The view writes the cell once back in its loop: the save starts there.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Data::CellOpenOver(listView()->dataSet()); }, 30000)) << "Enter closes the cell";
    }
    void expectStoredNoteAndNothingPending(const QString &note)
    {
        EXPECT_EQ(stored("SELECT note FROM vndrel30_weighed_in").toString(), note);
        EXPECT_FALSE(list()->updatesPending());
        EXPECT_EQ(list()->state(), Data::DatasetState::Browse);
        EXPECT_EQ(list()->fieldByName("note")->asString(), note) << "the list shows what is stored";
        EXPECT_FALSE(db()->inTransaction());
    }
    // Held, the change is left to the operator's action; let go, the same typing is stored.
    void changeTheHeldLoad(const std::function<void()> &whileHeld)
    {
        screen->WeighedInGridEnter();
        ASSERT_EQ(list()->recordCount(), 1);
        other->hold("SELECT row_id FROM vndrel30_weighed_in");
        whileHeld();
        other->letGo();
        expectStoredNoteAndNothingPending(QString());

        const qsizetype after = answerer->texts().size();
        typeNote(QStringLiteral("wet corner"));
        EXPECT_EQ(told(after), QString());
        expectStoredNoteAndNothingPending(QStringLiteral("wet corner"));
        EXPECT_EQ(stored("SELECT weight_in FROM vndrel30_weighed_in").toInt(), 14000) << "the load keeps its weighing";
    }
};

TEST_P(AgriWeighedInListUnderLock, CancelStoresNothingAndLetGoTheNoteIsStored)
{
    const qsizetype before = answerer->texts().size();
    changeTheHeldLoad([&] {
        ExpectCancelledBesideTheWindow([&] { typeNote(QStringLiteral("wet corner")); }, "Saving the weighed-in load of truck T1...", cancelWithin(), [&] {
            KeepPictureOfTheWait(QStringLiteral("agri-weighed-in-load-waits-%1.png").arg(QString::fromStdString(ticketEngineName({GetParam(), 0}))));
        });
        EXPECT_EQ(told(before), QString());
    });
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriWeighedInListUnderLock,
                         testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

// The same change left waiting past the site's lock wait (a second, set in the data source): the
// operator is told once, in the site's words, and nothing is stored.
class AgriWeighedInListHeldPastTheWait : public AgriWeighedInListUnderLock {
protected:
    bool useEngine(TicketEngine engine) override
    {
        if (!AgriWeighedInListUnderLock::useEngine(engine))
            return false;
        editDataSource([&](TFDConnectionSettings &settings) { settings.ODBCAdvanced += SiteLockWaitText(engine, 1000); });
        return true;
    }
};

TEST_P(AgriWeighedInListHeldPastTheWait, IsToldOnceStoresNothingAndLetGoTheNoteIsStored)
{
    const qsizetype before = answerer->texts().size();
    const QString engine = QString::fromStdString(ticketEngineName({GetParam(), 0}));
    answerer->setBeforeAnswer([engine] { KeepPictureOfTheWait(QStringLiteral("agri-weighed-in-load-held-told-%1.png").arg(engine)); });
    changeTheHeldLoad([&] {
        WindowAnswers answers;
        ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
        WindowAnswers::longestStallMs();
        ExpectToldAfterTheLockWait([&] { typeNote(QStringLiteral("wet corner")); }, [&] { return answerer->texts().mid(before); },
                                   QString::fromLatin1(TDMWeighedIn::InUseMessage).arg("truck T1"));
        EXPECT_LT(WindowAnswers::longestStallMs(), 1000) << "the window did not answer while the change waited";
    });
}

// The operator comes into the list of loads while another computer keeps the loads' table from
// being read past the lock wait (the site's second; on MariaDB, whose site's wait is for rows, the
// program's few seconds for a table): the list is read beside the window, which answers
// meanwhile, it cannot be read again, the operator is told once, in plain words, the error goes no
// further than the screen and the load stays listed; once the other computer lets go, coming in
// again reads the list without a word.
TEST_P(AgriWeighedInListHeldPastTheWait, ComingIntoTheListWhileItCannotBeReadIsToldAndTheListStays)
{
    screen->WeighedInGridEnter();
    ASSERT_EQ(list()->recordCount(), 1);
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    screen->cxDBLookupComboBoxTruckID->setFocus();
    QApplication::processEvents();
    switch (GetParam()) {
    case TicketEngine::SQLite: other->session().execSQL("BEGIN EXCLUSIVE"); break;
    case TicketEngine::PostgreSQL:
        other->session().startTransaction();
        other->session().execSQL("LOCK TABLE vndrel30_weighed_in IN ACCESS EXCLUSIVE MODE");
        break;
    case TicketEngine::MariaDB: other->session().execSQL("LOCK TABLES vndrel30_weighed_in WRITE"); break;
    }
    const qsizetype before = answerer->texts().size();
    const QString engine = QString::fromStdString(ticketEngineName({GetParam(), 0}));
    answerer->setBeforeAnswer([engine] { KeepPictureOfTheWait(QStringLiteral("agri-weighed-in-list-taken-told-%1.png").arg(engine)); });
    QTimer reading;
    reading.setSingleShot(true);
    reading.callOnTimeout([engine] {
        if (ShownProgressBeside())
            KeepPictureOfTheWait(QStringLiteral("agri-weighed-in-list-taken-reading-%1.png").arg(engine));
    });
    reading.start(2000);
    bool escaped = false;
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    WindowAnswers::longestStallMs();
    try {
        listView()->table()->setFocus();
        QApplication::processEvents();
    } catch (...) {
        escaped = true;
    }
    EXPECT_LT(WindowAnswers::longestStallMs(), 1000) << "the window did not answer while the list waited";
    switch (GetParam()) {
    case TicketEngine::SQLite: other->session().execSQL("ROLLBACK"); break;
    case TicketEngine::PostgreSQL: other->session().rollback(); break;
    case TicketEngine::MariaDB: other->session().execSQL("UNLOCK TABLES"); break;
    }
    EXPECT_FALSE(escaped) << "the list's error went up through the toolkit's focus code";
    const QStringList told = answerer->texts().mid(before);
    EXPECT_EQ(told, QStringList{QStringLiteral("The database is busy: another computer is changing the same records and did not finish within the "
                                               "wait. Wait a moment, then try again.")})
        << told.join(" | ").toStdString();
    EXPECT_EQ(list()->recordCount(), 1) << "the load stays listed";

    screen->cxDBLookupComboBoxTruckID->setFocus();
    QApplication::processEvents();
    listView()->table()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(answerer->texts().mid(before), told) << "read again without a word";
    EXPECT_EQ(list()->recordCount(), 1);
    EXPECT_TRUE(screen->ActionPrintWeighedInTicket->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriWeighedInListHeldPastTheWait,
                         testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

// Another program holds the whole SQLite file (its reads too) as the operator presses Weigh Out on
// a screen freshly opened, the first write of the screen: the press is told in the site's words
// while the window answers (the site's data source waits three seconds for the file, longer than
// the second the window may stall), nothing is stored and the load stays listed; once the file is
// free the same press stores the ticket.
class AgriWeighOutOnAFileHeldWhole : public AtTheSiteLockWait<AgriScreenWeighOutUnderLock, 3000> {};

TEST_P(AgriWeighOutOnAFileHeldWhole, TheFirstPressIsToldTheWindowAnswersAndFreedTheSamePressStores)
{
    screen->WeighedInGridEnter();
    ASSERT_TRUE(screen->ActionPrintWeighedInTicket->isEnabled()) << "a load is listed";
    const qsizetype before = answerer->texts().size();
    SqliteFileLock file(sqliteFile);
    ASSERT_TRUE(file.held());
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    WindowAnswers::longestStallMs();
    screen->cxButtonWeighOut->click();
    EXPECT_LT(WindowAnswers::longestStallMs(), 1000) << "the window did not answer";
    EXPECT_EQ(answerer->texts().mid(before), QStringList{TicketSaveFailure::InUseText(QStringLiteral("weigh-out"), QStringLiteral("T1"))})
        << told(before).toStdString();
    EXPECT_FALSE(screen->DataModule()->QueryTicketPrint->updatesPending());
    EXPECT_TRUE(screen->ActionPrintWeighedInTicket->isEnabled()) << "the load can be weighed out again";
    file.release();
    EXPECT_EQ(count("grain_a"), 0) << "the held file took the ticket";

    // 38,000 less the 14,000 it came in with, less the bin's 20 as the first trailer's tare.
    screen->cxButtonWeighOut->click();
    ASSERT_EQ(count("grain_a"), 1) << told(before).toStdString();
    EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), 23980);
}

INSTANTIATE_TEST_SUITE_P(Screens, AgriWeighOutOnAFileHeldWhole, testing::Values(TicketEngine::SQLite), ticketEngineName);

} // namespace
