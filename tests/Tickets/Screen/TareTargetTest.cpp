/*
 * Checks how StoreTargetTare writes a tare to the truck table and to the scratch pad. Each test
 * adds rows, builds a target that joins an edit, a truck list and two pad fields, and passes it on
 * with a scale weight. The result is then read back from the database, the pad, the edit and the
 * dialogs shown. Targets hold plain pointers into the fixture, so they are good only until
 * TearDown.
 */
#include <QDateTime>
#include <QLineEdit>
#include <memory>

#include "MasterData/Modules/DMTruck.h"
#include "MasterData/Modules/MasterDataFixture.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/Core/Component.h"
#include "Tickets/Screen/Shared/TareTarget.h"

namespace {

// A truck table on a fresh SQLite file and the scratch-pad columns of the ticket being prepared.
class TareTargetTest : public MasterDataFixture {
protected:
    void SetUp() override
    {
        MasterDataFixture::SetUp();
        useFreshSqliteFile();
        connected();
        trucks.reset(Ui::Create<TDMTruck>(nullptr, 0));
        scratchPad = std::make_unique<Data::MemTable>();
        scratchPad->addFieldDef("truck_id", Data::FieldType::String, 20);
        scratchPad->addFieldDef("tare", Data::FieldType::Integer);
        scratchPad->addFieldDef("trailer_1", Data::FieldType::String, 20);
        scratchPad->addFieldDef("trailer_1_tare", Data::FieldType::Integer);
        scratchPad->createDataSet();
        scratchPad->append();
    }
    // The pad and the truck module go before the base fixture takes down the database they were
    // set up on.
    void TearDown() override
    {
        scratchPad.reset();
        trucks.reset();
        MasterDataFixture::TearDown();
    }

    // Rows start with manual_tare 1, so a later 0 proves that the store wrote the flag.
    void addTruck(const QString &id, const QString &type, int tare)
    {
        appendRow(trucks->QueryTruck, {{"truck_id", id}, {"vehicle_type", type}, {"tare", tare}, {"manual_tare", 1}});
    }
    // Moves the truck list to the id as a side effect. The last member tells whether the list
    // really stands on that id: true for an added T12, false for T99, which has no row.
    TareTarget truckTarget(const QString &id)
    {
        scratchPad->fieldByName("truck_id")->setAsString(id);
        trucks->QueryTruck->locate("truck_id", id);
        return {&truckEdit, trucks->DataSourceTruck, scratchPad->fieldByName("truck_id"), scratchPad->fieldByName("tare"), false,
                trucks->QueryTruck->fieldByName("truck_id")->asString() == id};
    }
    // Unlike truckTarget it moves no list, passes true for the fifth member and leaves the last at
    // its default.
    TareTarget trailerTarget(const QString &id)
    {
        scratchPad->fieldByName("trailer_1")->setAsString(id);
        return {&trailerEdit, trucks->DataSourceTrailer1, scratchPad->fieldByName("trailer_1"),
                scratchPad->fieldByName("trailer_1_tare"), true};
    }
    int stored(const QString &id, const char *column) const
    {
        return count(QStringLiteral("SELECT %1 FROM vndrel30_truck WHERE truck_id = '%2'").arg(column, id));
    }

    std::unique_ptr<TDMTruck> trucks;
    std::unique_ptr<Data::MemTable> scratchPad;
    QLineEdit truckEdit;
    QLineEdit trailerEdit;
};

TEST_F(TareTargetTest, TheScaleWeightBecomesTheTrucksTareWithoutAQuestion)
{
    addTruck("T12", "TRUCK", 9000);
    addTruck("T13", "TRUCK", 9500);
    // One second of slack, so that a tare_date stored without its fraction of a second does not
    // look earlier than the start.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    EXPECT_EQ(StoreTargetTare(*trucks, truckTarget("T12"), 14350, false), TareOutcome::Stored);
    EXPECT_EQ(stored("T12", "tare"), 14350);
    EXPECT_EQ(stored("T12", "manual_tare"), 0);
    // A field reads the current row, so the list is put on T12 before its tare_date is looked at.
    trucks->QueryTruck->locate("truck_id", "T12");
    EXPECT_GE(trucks->QueryTruck->fieldByName("tare_date")->asDateTime(), before);
    EXPECT_EQ(scratchPad->fieldByName("tare")->asInteger(), 14350);
    EXPECT_EQ(stored("T13", "tare"), 9500);
    EXPECT_TRUE(dialogs().isEmpty()) << dialogs().join('\n').toStdString();
}

// The header's lookup does not move the list: the edit showing the truck's own stored tare is
// compared with that truck's row, wherever the list stands.
TEST_F(TareTargetTest, TheStoredTareComparedIsThatOfTheTargetsTruck)
{
    addTruck("T12", "TRUCK", 9000);
    addTruck("T13", "TRUCK", 9500);
    TareTarget target = truckTarget("T12");
    trucks->QueryTruck->locate("truck_id", "T13");
    // 9000 is T12's stored tare, so it does not count as typed and the scale's 14350 is stored
    // with flag 0. Compared with T13's 9500 it would pass for a typed tare.
    truckEdit.setText("9000");
    truckEdit.setModified(true);
    EXPECT_EQ(StoreTargetTare(*trucks, target, 14350, false), TareOutcome::Stored);
    EXPECT_EQ(stored("T12", "tare"), 14350);
    EXPECT_EQ(stored("T12", "manual_tare"), 0);
    EXPECT_EQ(stored("T13", "tare"), 9500);
}

TEST_F(TareTargetTest, ALightTareIsStoredOnlyAfterYes)
{
    addTruck("T12", "TRUCK", 9000);
    answerer->setButton(Ui::mbNo);
    // 999 is just under the limit at which the question is asked; with No as the answer the row
    // keeps 9000.
    EXPECT_EQ(StoreTargetTare(*trucks, truckTarget("T12"), 999, false), TareOutcome::Refused);
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_EQ(dialogs().first(), "Are you sure you want to update the Tare weight of Truck T12?\n\nNew Tare: 999");
    EXPECT_EQ(stored("T12", "tare"), 9000);

    answerer->setButton(Ui::mbYes);
    EXPECT_EQ(StoreTargetTare(*trucks, truckTarget("T12"), 999, false), TareOutcome::Stored);
    EXPECT_EQ(stored("T12", "tare"), 999);
    // The limit itself passes unasked, so the dialog count stays at the two raised for 999.
    EXPECT_EQ(StoreTargetTare(*trucks, truckTarget("T12"), 1000, false), TareOutcome::Stored);
    EXPECT_EQ(dialogs().size(), 2) << "1000 is not asked about";
}

TEST_F(TareTargetTest, ATypedTareTakesThePlaceOfTheWeightAndARefusalPutsTheStoredOneBack)
{
    addTruck("T12", "TRUCK", 9000);
    // Shown but not typed, the edit's tare is not the weight.
    truckEdit.setText("0");
    EXPECT_EQ(StoreTargetTare(*trucks, truckTarget("T12"), 14350, false), TareOutcome::Stored);
    EXPECT_EQ(stored("T12", "tare"), 14350);
    truckEdit.setText("15200");
    // QLineEdit clears its modified flag in setText, so the flag is set afterwards to stand for
    // typing.
    truckEdit.setModified(true);
    EXPECT_EQ(StoreTargetTare(*trucks, truckTarget("T12"), 14350, false), TareOutcome::Stored);
    EXPECT_EQ(stored("T12", "tare"), 15200);
    EXPECT_EQ(stored("T12", "manual_tare"), 1);

    answerer->setButton(Ui::mbNo);
    // 800 is light enough to raise the question even though the scale shows 14350: it is the typed
    // value that is judged. After No the edit returns to 15200, the tare stored just before, and
    // no longer counts as modified.
    truckEdit.setText("800");
    truckEdit.setModified(true);
    EXPECT_EQ(StoreTargetTare(*trucks, truckTarget("T12"), 14350, false), TareOutcome::Refused);
    EXPECT_EQ(truckEdit.text(), "15200");
    EXPECT_FALSE(truckEdit.isModified());
    // A truck the list lacks has no stored tare to show.
    truckEdit.setText("700");
    truckEdit.setModified(true);
    EXPECT_EQ(StoreTargetTare(*trucks, truckTarget("T99"), 14350, false), TareOutcome::Refused);
    EXPECT_EQ(truckEdit.text(), QString());
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_truck WHERE truck_id = 'T99'"), 0);
}

// Storing to an id without a row adds one, typed TRAILER because the target is a trailer's. The
// first trailer list then holds TR-7 alone, as T12 is a TRUCK.
TEST_F(TareTargetTest, ANewTrailerIdBecomesATrailerRowThatTheTrailerListsOffer)
{
    addTruck("T12", "TRUCK", 9000);
    EXPECT_EQ(StoreTargetTare(*trucks, trailerTarget("TR-7"), 5200, false), TareOutcome::Stored);
    EXPECT_EQ(stored("TR-7", "tare"), 5200);
    EXPECT_EQ(scalar(module->GetConnection(), "SELECT vehicle_type FROM vndrel30_truck WHERE truck_id = 'TR-7'").toString(), "TRAILER");
    EXPECT_EQ(scratchPad->fieldByName("trailer_1_tare")->asInteger(), 5200);
    EXPECT_EQ(column(trucks->FDMemTableTrailer1, "truck_id"), QStringList{"TR-7"});
    EXPECT_EQ(stored("T12", "tare"), 9000) << "the selected truck is untouched";
}

TEST_F(TareTargetTest, AnEmptyIdStoresNothing)
{
    EXPECT_EQ(StoreTargetTare(*trucks, truckTarget(""), 14350, false), TareOutcome::NoId);
    // The table starts empty, so a count of 0 shows that no row with a blank id was added.
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_truck"), 0);
}

} // namespace
