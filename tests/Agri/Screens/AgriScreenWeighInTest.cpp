// The two-pass side of the agricultural screen, driven through its buttons: a truck weighed in
// onto the list with its in-weight and containers, brought back into the ticket from the list,
// and tares stored from the scale or as typed.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QDateTime>
#include <QTest>
#include <QUuid>
#include <QToolButton>
#include <gtest/gtest.h>

#include "AgriScreenFixture.h"
#include "Database/DMDatabase.h"
#include "Database/ModuleEventWindow.h"
#include "Tickets/Data/Reactions/TicketMessages.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Tickets/Data/Writing/ContainerStorage.h"
#include "Tickets/Data/DMWeighedIn.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "Tickets/Screen/Shared/ContainerGrid.h"
#include "Tickets/Screen/Dialogs/FormSplitWeigh.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "support/Operator/CancelledBeside.h"
#include "support/SecondSession.h"

namespace {

class AgriScreenWeighIn : public AgriScreenFixture, public testing::WithParamInterface<TicketEngine> {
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
            s.DefaultCompanyID = QStringLiteral("7");
        });
    }
    void TearDown() override
    {
        changeSettings([](TWeighOutSettings &s) { s.SetAllowSplitWeigh(false); });
        AgriScreenFixture::TearDown();
    }

    Data::Dataset *pad() { return screen->DataSourceTicketScratchPad->dataSet(); }
    void setPad(const char *name, const QVariant &value)
    {
        if (pad()->state() == Data::DatasetState::Browse)
            pad()->edit();
        pad()->fieldByName(QLatin1String(name))->setValue(value);
    }
    Data::Dataset *list() { return screen->WeighedInModule()->QueryWeighedIn; }
    // The operator enters the truck field, which offers Weigh In, and clicks it.
    void clickWeighIn()
    {
        screen->ActionWeighIn->setEnabled(true);
        screen->cxButtonWeighIn->click();
    }
    QVariant stored(const QString &sql) { return db()->execSQLScalar(sql); }
    int weighedInRows() { return stored(QStringLiteral("SELECT COUNT(*) FROM vndrel30_weighed_in")).toInt(); }
};

TEST_P(AgriScreenWeighIn, AnEmptyScaleWeighsTheTruckInAtItsStoredTaresForTheDefaultCompany)
{
    ASSERT_NO_FATAL_FAILURE(openOnScale(80));
    QSignalSpy newTicket(screen->ActionTicketNew, &QAction::triggered);
    setPad("truck_id", QStringLiteral("T1"));
    setPad("tare", 14000);
    setPad("trailer_1_tare", 6000);
    setPad("trailer_2_tare", 0);
    setPad("company_id", QVariant());
    setPad("material_code", QStringLiteral("WHEAT"));
    clickWeighIn();

    ASSERT_EQ(weighedInRows(), 1);
    EXPECT_EQ(stored("SELECT weight_in FROM vndrel30_weighed_in").toInt(), 20000) << "80 is below the zero range";
    EXPECT_EQ(stored("SELECT company_id FROM vndrel30_weighed_in").toString(), "7");
    EXPECT_EQ(stored("SELECT truck_id FROM vndrel30_weighed_in").toString(), "T1");
    EXPECT_EQ(stored("SELECT material_code FROM vndrel30_weighed_in").toString(), "WHEAT");
    EXPECT_EQ(stored("SELECT ticket_table FROM vndrel30_weighed_in").toString(), "grain_a");
    EXPECT_EQ(stored("SELECT is_manual FROM vndrel30_weighed_in").toInt(), 0);
    EXPECT_TRUE(stored("SELECT container_data FROM vndrel30_weighed_in").isNull()) << "no containers, no document";
    EXPECT_FALSE(stored("SELECT ml_uuid FROM vndrel30_weighed_in").toString().isEmpty());
    EXPECT_EQ(newTicket.count(), 1) << "a new ticket follows";
    EXPECT_FALSE(screen->ActionPrintWeighedInTicket->isEnabled());
    EXPECT_FALSE(screen->ActionWeighIn->isEnabled()) << "until the truck field is entered again";
}

// The scale has sent nothing: Weigh In asks for the weight, and the load comes in with what
// was typed, not at its stored tares for the display's 0.
TEST_P(AgriScreenWeighIn, ASilentScaleWeighsTheTruckInWithTheWeightTyped)
{
    ASSERT_NO_FATAL_FAILURE(openOnSilentScale());
    setPad("truck_id", QStringLiteral("T1"));
    setPad("tare", 14000);
    answerManualWeight("38500");
    clickWeighIn();

    ASSERT_EQ(weighedInRows(), 1);
    EXPECT_EQ(stored("SELECT weight_in FROM vndrel30_weighed_in").toInt(), 38500);
    EXPECT_EQ(stored("SELECT is_manual FROM vndrel30_weighed_in").toInt(), 1);
    EXPECT_EQ(screen->ScaleModule()->ManualWeight, nullptr) << "the next truck is asked again";
}

TEST_P(AgriScreenWeighIn, TheSplitWindowsTotalIsWeighedInAndTheWindowStartsAgain)
{
    changeSettings([](TWeighOutSettings &s) { s.SetAllowSplitWeigh(true); });
    ASSERT_NO_FATAL_FAILURE(openOnScale(15000));
    auto *window = qobject_cast<TFormSplitWeigh *>(SplitWeighWindow.data());
    ASSERT_NE(window, nullptr);
    window->ActionClear->trigger();
    screen->ActionSplitWeighAdd->trigger();
    screen->ActionSplitWeighAdd->trigger();
    ASSERT_EQ(window->cxListBox1->count(), 2);
    ASSERT_EQ(window->Total(), 30000);
    setPad("truck_id", QStringLiteral("T2"));
    clickWeighIn();

    ASSERT_EQ(weighedInRows(), 1);
    EXPECT_EQ(stored("SELECT weight_in FROM vndrel30_weighed_in").toInt(), 30000);
    EXPECT_EQ(window->cxListBox1->count(), 0) << "the readings are cleared";
    EXPECT_TRUE(window->isVisible());
}

TEST_P(AgriScreenWeighIn, ARefusedWeighInIsToldLeavesNoRowAndCanBeTriedAgain)
{
    ASSERT_NO_FATAL_FAILURE(openOnScale(31000));
    setPad("truck_id", QStringLiteral("T3"));
    // The table goes away under the open list.
    db()->execSQL(QStringLiteral("ALTER TABLE vndrel30_weighed_in RENAME TO gone_weighed_in"));
    const qsizetype before = answerer->texts().size();
    clickWeighIn();

    const QStringList told = answerer->texts().mid(before);
    ASSERT_FALSE(told.isEmpty()) << "the operator hears of it";
    EXPECT_TRUE(told.join("\n").contains("vndrel30_weighed_in", Qt::CaseInsensitive)) << told.join("\n").toStdString();
    EXPECT_EQ(list()->recordCount(), 0) << "no half-made row stays in the list";
    EXPECT_FALSE(list()->updatesPending());
    EXPECT_TRUE(screen->ActionWeighIn->isEnabled()) << "the load can be weighed in again";
    db()->execSQL(QStringLiteral("ALTER TABLE gone_weighed_in RENAME TO vndrel30_weighed_in"));
    clickWeighIn();
    EXPECT_EQ(weighedInRows(), 1);
}

TEST_P(AgriScreenWeighIn, ContainersTravelWithTheLoadAndComeBackWithItsTaresAndTable)
{
    ASSERT_NO_FATAL_FAILURE(openOnScale(42000));
    TContainerGrid *grid = screen->cxGridContainer;
    grid->AddLine(QStringLiteral("Pallet"), 25, 2);
    grid->AddLine(QStringLiteral("Crate"), 2.5, 10);
    grid->AddLine(QStringLiteral("Bin"), 40, 0);
    setPad("truck_id", QStringLiteral("T4"));
    setPad("tare", 12000);
    clickWeighIn();
    ASSERT_EQ(weighedInRows(), 1);
    for (const TContainerGrid::Line &line : grid->Lines())
        EXPECT_EQ(line.quantity, 0) << "the quantities start again (New then takes the material's containers)";

    // The document is the one every computer reads: the weighed-in module's own container view.
    const QByteArray document = stored("SELECT container_data FROM vndrel30_weighed_in").toByteArray();
    ASSERT_FALSE(document.isEmpty());
    Data::MemTable *view = screen->WeighedInModule()->FDMemTableWeighedInContainer;
    ContainerStorage::Load(*view, document);
    ASSERT_EQ(view->recordCount(), 3);
    view->first();
    EXPECT_EQ(view->fieldByName("description")->asString(), "Pallet");
    EXPECT_EQ(view->fieldByName("qty")->asFloat(), 2);
    EXPECT_EQ(view->fieldByName("total")->asFloat(), 50);

    // Another load's tares and table, then the list's row brings this one back.
    db()->execSQL("UPDATE vndrel30_weighed_in SET trailer_1_tare = NULL, trailer_2_tare = 5000, ticket_table = 'GRAIN_B'");
    grid->Clear();
    screen->WeighedInGridEnter();
    ASSERT_TRUE(screen->ActionPrintWeighedInTicket->isEnabled());
    list()->first();
    screen->_DataSourceWeighedInDataChange(nullptr);
    EXPECT_EQ(screen->FieldTruckID->asString(), "T4");
    EXPECT_EQ(screen->TotalTare, 17000) << "an empty trailer tare counts 0";
    EXPECT_EQ(screen->LabelTareValue->text(), "42000")
        << "the load still on the scale: Weigh Out would store the 42000 weighed twice as gross and tare, and 0 net";
    EXPECT_EQ(screen->LabelNetWtValue->text(), "0");
    EXPECT_EQ(screen->RegisterTableName->asString(), "grain_b") << "found without regard to case";
    EXPECT_EQ(screen->cxLookupComboBoxTicketTable->currentData().toString(), "grain_b");
    ASSERT_EQ(grid->Lines().size(), 3);
    EXPECT_EQ(grid->Lines().at(0).total(), 50);
    EXPECT_EQ(grid->Lines().at(1).total(), 25);
    EXPECT_EQ(grid->Lines().at(2).total(), 0);
    EXPECT_EQ(grid->FooterText(), "75.00");

    // A load without containers empties the grid.
    db()->execSQL("UPDATE vndrel30_weighed_in SET container_data = NULL");
    list()->refresh();
    list()->first();
    screen->_DataSourceWeighedInDataChange(nullptr);
    EXPECT_TRUE(grid->Lines().isEmpty());
}

TEST_P(AgriScreenWeighIn, TheTareButtonStoresTheFocusedVehiclesTareOrRefusesWhatIsNoNumber)
{
    changeSettings([](TWeighOutSettings &s) {
        s.SetAllowTrailer1(true);
        s.SetAllowTrailer2(true);
    });
    ASSERT_NO_FATAL_FAILURE(openOnScale(9000));
    db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, manual_tare) VALUES ('TR2', 'TRAILER', 7000, 0)");
    db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, manual_tare) VALUES ('T5', 'TRUCK', 11000, 0)");
    TDMTruck *trucks = screen->DataModule()->DMTruck;
    trucks->QueryTruck->refresh();
    const auto truckTare = [this](const char *id) {
        return db()->execSQLScalar("SELECT tare FROM vndrel30_truck WHERE truck_id = :t", {QString::fromLatin1(id)});
    };
    screen->ActionEnableTareEditing->setChecked(true);
    screen->ActionEnableTareEditingExecute();
    screen->resize(1366, 768);
    screen->show();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));

    // A typed trailer tare that differs from the stored one.
    setPad("trailer_2", QStringLiteral("TR2"));
    QLineEdit *trailer2 = screen->cxDBTextEditTrailer2Tare;
    trailer2->setFocus();
    trailer2->selectAll();
    QTest::keyClicks(trailer2, "7040");
    screen->cxButtonTare->click();
    EXPECT_EQ(truckTare("TR2").toInt(), 7040);
    EXPECT_EQ(db()->execSQLScalar("SELECT manual_tare FROM vndrel30_truck WHERE truck_id = 'TR2'").toInt(), 1);
    EXPECT_EQ(pad()->fieldByName("trailer_2_tare")->asInteger(), 7040);

    // No truck id: nothing stored on a truck, the ticket's tare is the scale's.
    screen->cxDBTextEditTare->setFocus();
    const int truckRows = db()->execSQLScalar("SELECT COUNT(*) FROM vndrel30_truck").toInt();
    screen->cxButtonTare->click();
    EXPECT_EQ(db()->execSQLScalar("SELECT COUNT(*) FROM vndrel30_truck").toInt(), truckRows);
    EXPECT_EQ(pad()->fieldByName("tare")->asInteger(), 9000);

    // "12a" is no tare: told, nothing stored.
    setPad("truck_id", QStringLiteral("T5"));
    QLineEdit *tare = screen->cxDBTextEditTare;
    tare->setFocus();
    tare->selectAll();
    QTest::keyClicks(tare, "12a");
    const qsizetype before = answerer->texts().size();
    screen->cxButtonTare->click();
    const QStringList told = answerer->texts().mid(before);
    // The edit's own check or the tare button names the text; no 0 takes the stored tare's place.
    // (the edit may take only digits in the first place)
    EXPECT_TRUE(!told.filter("12a").isEmpty() || !tare->text().contains('a')) << told.join("\n").toStdString();
    EXPECT_NE(truckTare("T5").toInt(), 0) << "the stored tare is not lost";
}

// One weigh-in reads the weighed-in list once: where the database's events are heard, the event
// the store's commit raises reads it (the store reads nothing itself); elsewhere the store reads
// it along. A probe of the test's own, registered after the screen, hears the same event last.
TEST_P(AgriScreenWeighIn, OneWeighInReadsTheWeighedInListOnce)
{
    ASSERT_NO_FATAL_FAILURE(openOnScale(30000));
    QObject probeOwner;
    int heard = 0;
    const TModuleEventWindow probe(probeOwner, QStringLiteral("ProbeWindow"), {{QStringLiteral("AddWeighedIn"), TicketMessages::WM_ADD_WEIGHED_IN}},
                                   [&heard](Sys::WindowMessage &) { ++heard; });
    int reads = 0;
    QObject::connect(list(), &Data::Dataset::afterRefresh, list(), [&reads] { ++reads; });
    setPad("truck_id", QStringLiteral("T1"));
    setPad("tare", 14000);
    clickWeighIn();
    ASSERT_EQ(weighedInRows(), 1);
    if (DMDatabase->IsEventAlerterActive())
        ASSERT_TRUE(waitUntil([&] { return heard > 0; }, 10000)) << "the store's event arrives";
    EXPECT_TRUE(waitUntil([&] { return list()->lookup(QStringLiteral("truck_id"), QStringLiteral("T1"), QStringLiteral("weight_in")).toInt() == 30000; }, 10000))
        << "the load is listed";
    EXPECT_EQ(reads, 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriScreenWeighIn, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

// On an engine whose server sends the database's events, a load another computer weighs in while
// the operator is changing a load of the list waits for the change: it is not read over it, and
// comes into the list once the change is given up, with no event of its own to bring it then.
class AgriScreenLoadsFollowOtherComputers : public AgriScreenWeighIn {};

TEST_P(AgriScreenLoadsFollowOtherComputers, ALoadWeighedInElsewhereDuringAChangeComesInOnceTheChangeIsGivenUp)
{
    ASSERT_NO_FATAL_FAILURE(openOnScale(30000));
    setPad("truck_id", QStringLiteral("T1"));
    setPad("tare", 14000);
    clickWeighIn();
    const auto listed = [&](const char *truck) { return !list()->lookup(QStringLiteral("truck_id"), QLatin1String(truck), QStringLiteral("truck_id")).isNull(); };
    ASSERT_TRUE(waitUntil([&] { return listed("T1"); }, 10000));
    ASSERT_TRUE(DMDatabase->IsEventAlerterActive());
    QObject probeOwner;
    int heard = 0;
    const TModuleEventWindow probe(probeOwner, QStringLiteral("ProbeWindow"), {{QStringLiteral("AddWeighedIn"), TicketMessages::WM_ADD_WEIGHED_IN}},
                                   [&heard](Sys::WindowMessage &) { ++heard; });

    // The operator changes the load's note in the list; the cell is written, the row not posted.
    ASSERT_TRUE(list()->locate(QStringLiteral("truck_id"), QStringLiteral("T1")));
    list()->edit();
    list()->fieldByName(QStringLiteral("note"))->setAsString(QStringLiteral("wet corner"));
    const std::unique_ptr<Data::Connection> other = OpenSecondSession(*DMDatabase->GetConnection());
    other->execSQL(QStringLiteral("INSERT INTO vndrel30_weighed_in (ml_uuid, truck_id, tare, weight_in, time_in) VALUES (:u, 'T9', 12000, 30000, :t)"),
                   {QUuid::createUuid().toString(QUuid::WithoutBraces), QDateTime::currentDateTime()});
    ASSERT_TRUE(waitUntil([&] { return heard > 0; }, 10000)) << "the other computer's event arrives";
    EXPECT_EQ(list()->state(), Data::DatasetState::Edit) << "the change is not read over";
    EXPECT_EQ(list()->fieldByName(QStringLiteral("note"))->asString(), QStringLiteral("wet corner"));
    EXPECT_FALSE(listed("T9"));

    // Escape gives the change up: the list reads what the other computer stored.
    list()->cancel();
    EXPECT_TRUE(waitUntil([&] { return listed("T9"); }, 10000)) << list()->recordCount() << " listed";
    EXPECT_TRUE(listed("T1"));
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriScreenLoadsFollowOtherComputers, testing::Values(TicketEngine::PostgreSQL), ticketEngineName);

// Weigh In with containers while another computer saves (its write lock holds the SQLite file): the
// load's row with its container document goes in beside the window, with Cancel and the in-use
// words. On the servers a new row waits on no other computer's rows.
class AgriScreenWeighInUnderLock : public AgriScreenWeighIn {
protected:
    void SetUp() override
    {
        AgriScreenWeighIn::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(openOnScale(42000));
        TContainerGrid *grid = screen->cxGridContainer;
        grid->AddLine(QStringLiteral("Pallet"), 25, 2);
        grid->AddLine(QStringLiteral("Crate"), 2.5, 10);
        setPad("truck_id", QStringLiteral("T4"));
        setPad("tare", 12000);
        other = std::make_unique<HeldByOtherComputer>(*db());
        asked = answerer->texts().size();
    }
    void TearDown() override
    {
        other.reset();
        AgriScreenWeighIn::TearDown();
    }
    QStringList told() const { return answerer->texts().mid(asked); }
    void expectNothingStoredAndTheLoadReady()
    {
        EXPECT_EQ(weighedInRows(), 0);
        EXPECT_EQ(list()->recordCount(), 0) << "no half-made row stays in the list";
        EXPECT_FALSE(list()->updatesPending());
        EXPECT_TRUE(screen->ActionWeighIn->isEnabled()) << "the load can be weighed in again";
        ASSERT_EQ(screen->cxGridContainer->Lines().size(), 2);
        EXPECT_EQ(screen->cxGridContainer->Lines().at(0).quantity, 2) << "the containers stay as entered";
        EXPECT_FALSE(db()->inTransaction());
    }

    std::unique_ptr<HeldByOtherComputer> other;
    qsizetype asked = 0;
};

TEST_P(AgriScreenWeighInUnderLock, CancelStoresNoLoadTheLockWaitIsToldAndLetGoTheContainersGoInWithIt)
{
    other->hold("SELECT row_id FROM vndrel30_weighed_in");
    // What the weigher sees meanwhile, kept beside the screenshots to be looked at.
    const auto look = [] {
        if (const QString shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !shots.isEmpty() && QGuiApplication::primaryScreen())
            QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(shots).filePath(QStringLiteral("agri-weigh-in-waits.png")));
    };
    ExpectCancelledBesideTheWindow([&] { clickWeighIn(); }, "Saving the weighed-in load of truck T4...", 12000, look);
    EXPECT_TRUE(told().isEmpty()) << told().join('\n').toStdString();
    other->letGo();
    expectNothingStoredAndTheLoadReady();

    other->hold("SELECT row_id FROM vndrel30_weighed_in");
    ExpectToldAfterTheLockWait([&] { clickWeighIn(); }, [&] { return told(); },
                               "The truck was not weighed in.\n\n" + QString::fromLatin1(TDMWeighedIn::InUseMessage).arg("truck T4"));
    other->letGo();
    expectNothingStoredAndTheLoadReady();

    // Let go, the load goes in with both containers: 2 x 25 + 10 x 2.5 = 75 of container tare.
    asked = answerer->texts().size();
    clickWeighIn();
    EXPECT_TRUE(told().isEmpty()) << told().join('\n').toStdString();
    ASSERT_EQ(weighedInRows(), 1);
    Data::MemTable *view = screen->WeighedInModule()->FDMemTableWeighedInContainer;
    ContainerStorage::Load(*view, stored("SELECT container_data FROM vndrel30_weighed_in").toByteArray());
    double total = 0;
    for (view->first(); !view->eof(); view->next())
        total += view->fieldByName("total")->asFloat();
    EXPECT_EQ(view->recordCount(), 2);
    EXPECT_EQ(total, 75);
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriScreenWeighInUnderLock, testing::Values(TicketEngine::SQLite), ticketEngineName);

} // namespace
