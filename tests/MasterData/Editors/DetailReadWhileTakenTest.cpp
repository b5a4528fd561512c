// A truck deleted while another computer holds its table past the site's lock wait (on SQLite the
// whole file, held by a second program): the truck's detail lists, read for the row the list moves
// to, wait in vain as the delete's own store does. The delete is told once, by its own words; the
// list keeps showing its rows (the truck not deleted stays listed), and once the table is free the
// same Delete goes in.
#include <QApplication>
#include <QTest>
#include <memory>

#include "EditorFixture.h"
#include "MasterData/Editors/Base/FrameEditor.h"
#include "MasterData/Modules/Support/DMReferenceTable.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "support/Operator/ProgressBeside.h"
#include "support/SqliteFileLock.h"
#include "support/TableTaken.h"

namespace {

class DetailReadWhileTaken : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        if (!ready)
            return;
        editDataSource([&](TFDConnectionSettings &settings) {
            settings.ODBCAdvanced += SiteLockWait(GetParam());
            file = settings.DatabaseFile;
        });
        restart();
    }
    void TearDown() override
    {
        if (tile.page)
            leaveTile(tile);
        EditorFixture::TearDown();
    }
    QStringList toldSince() const
    {
        QStringList words = answerer->texts().mid(told);
        words.removeAll(QStringLiteral("Delete record?"));
        return words;
    }
    int storedTrucks(const QString &id)
    {
        return scalar(module->GetConnection(), QStringLiteral("SELECT COUNT(*) FROM vndrel30_truck WHERE truck_id = '%1'").arg(id)).toInt();
    }
    void deleteTruck() { qobject_cast<TFrameEditor *>(tile.page)->ActionFileDelete->trigger(); }

    QString file;
    OpenTile tile;
    Ui::GridTableView *view = nullptr;
    qsizetype told = 0;
};

TEST_P(DetailReadWhileTaken, DeleteHeldPastTheWaitIsToldOnceTheListWholeAndTheNextTryStores)
{
    REQUIRE_READY();
    module->GetConnection()->execSQL(
        QStringLiteral("INSERT INTO vndrel30_truck (truck_id, description) VALUES ('SAND', 'Sand truck'), ('GRAVEL', 'Gravel truck'), "
                       "('STONE', 'Stone truck')"));
    ASSERT_NO_FATAL_FAILURE(showListOn(tile, QStringLiteral("TFrameEditorTruck"), "truck_id", QStringLiteral("GRAVEL"), view));
    Data::Dataset *rows = view->dataSet();
    told = answerer->texts().size();
    {
        std::unique_ptr<SqliteFileLock> held;
        std::unique_ptr<TableTakenByAnotherComputer> taken;
        if (GetParam() == TestEngine::SQLite) {
            held = std::make_unique<SqliteFileLock>(file);
            ASSERT_TRUE(held->held());
        } else {
            taken = std::make_unique<TableTakenByAnotherComputer>(*module->GetConnection(), QStringLiteral("vndrel30_truck"), 45000);
            ASSERT_TRUE(QTest::qWaitFor([&] { return taken->took(); }, 5000));
        }
        // Held longer than the details' wait and the delete's after it.
        deleteTruck();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !toldSince().isEmpty() && !ShownProgressBeside(); }, 40000)) << "nothing was told";
        // A tell of the detail's wait would come once the delete is over: give it the time.
        QTest::qWait(500);
        EXPECT_EQ(toldSince(), QStringList{QString::fromLatin1(TDMReferenceTable::DeleteInUseMessage)}) << toldSince().join(" | ").toStdString();
        EXPECT_FALSE(rows->updatesPending()) << "a delete left pending goes in behind the clerk's back";
        EXPECT_TRUE(rows->isActive());
        EXPECT_EQ(rows->recordCount(), 3) << "the list does not show its rows";
        EXPECT_TRUE(rows->locate(QStringLiteral("truck_id"), QStringLiteral("GRAVEL"))) << "the truck not deleted left the list";
    }
    EXPECT_EQ(storedTrucks(QStringLiteral("GRAVEL")), 1) << "deleted while held";
    // The table free: Delete again on the same truck goes in, nothing told.
    told = answerer->texts().size();
    ASSERT_TRUE(rows->locate(QStringLiteral("truck_id"), QStringLiteral("GRAVEL")));
    deleteTruck();
    EXPECT_TRUE(QTest::qWaitFor([&] { return storedTrucks(QStringLiteral("GRAVEL")) == 0 && !ShownProgressBeside(); }, 15000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return rows->recordCount() == 2; }, 5000)) << rows->recordCount();
    EXPECT_TRUE(rows->locate(QStringLiteral("truck_id"), QStringLiteral("SAND")));
    EXPECT_EQ(toldSince(), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Engines, DetailReadWhileTaken, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB),
                         EngineName);

} // namespace
