// A tile whose page cannot open because its database refuses (its table is not there) tells the
// database's words and stays usable: once the table is back, the same tile opens its page.
#include "Database/DMDatabase.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "ProgramOnANewSite.h"

namespace {

class TilesOnARefusingDatabase : public testing::Test, public ProgramOnANewSite {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        settle();
    }
    void TearDown() override { stopProgram(); }

    static void execute(const QString &sql) { DMDatabase->GetConnection()->execSQL(sql); }
};

TEST_F(TilesOnARefusingDatabase, TheTileTellsTheRefusalAndOpensOnceTheTableIsBack)
{
    const struct {
        Ui::TileItem *TFormMain::*tile;
        const char *table;
    } tiles[] = {
        {&TFormMain::dxTileControl1ItemEditorZone, "vndrel30_zone"},
        {&TFormMain::dxTileControl1ItemEditorCarrier, "vndrel30_carrier"},
        {&TFormMain::dxTileControl1ItemEditorTruck, "vndrel30_truck"},
    };
    for (const auto &entry : tiles) {
        Ui::TileItem *tile = form->*entry.tile;
        const QString table = QLatin1String(entry.table);
        SCOPED_TRACE(tile->text().toStdString());
        ASSERT_TRUE(tile->isEnabled());
        execute(QStringLiteral("ALTER TABLE %1 RENAME TO %1_away").arg(table));
        const qsizetype before = answers->texts().size();
        tile->click();
        settle();
        const QStringList told = answers->texts().mid(before);
        ASSERT_EQ(told.size(), 1) << told.join('|').toStdString();
        EXPECT_TRUE(told.first().contains(table)) << told.first().toStdString();
        EXPECT_EQ(form->dxTileControl1->activeDetailItem(), nullptr);
        EXPECT_EQ(form->EditorDataModule(), nullptr);
        EXPECT_TRUE(tile->isEnabled()) << "the tile answers the next click";

        execute(QStringLiteral("ALTER TABLE %1_away RENAME TO %1").arg(table));
        tile->click();
        settle();
        EXPECT_EQ(answers->texts().size(), before + 1) << answers->texts().mid(before + 1).join('|').toStdString();
        EXPECT_TRUE(tile->isDetailActive());
        form->ActionHome->trigger();
        settle();
        EXPECT_TRUE(tile->isEnabled());
    }
}

} // namespace
