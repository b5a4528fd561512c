// A tile whose page cannot open because its database refuses (its table is not there) tells it in
// the site's words, once, and stays usable: the engine's words go to the program's log for whoever
// looks after the database, and once the table is back the same tile opens its page.
#include <QFile>
#include <functional>

#include "Database/DMDatabase.h"
#include "Database/Log/DMLog.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "ProgramOnANewSite.h"
#include "support/Operator/Alerts.h"

namespace {

enum class Engine { SQLite, PostgreSQL };

class TilesOnARefusingDatabase : public testing::TestWithParam<Engine>, public ProgramOnANewSite {
protected:
    void SetUp() override
    {
        if (GetParam() == Engine::PostgreSQL) {
            VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
            ASSERT_NO_FATAL_FAILURE(startProgram(ScratchDatabase::Engine::PostgreSQL));
        } else {
            ASSERT_NO_FATAL_FAILURE(startProgram());
        }
        settle();
    }
    void TearDown() override { stopProgram(); }

    static void execute(const QString &sql) { DMDatabase->GetConnection()->execSQL(sql); }
    static QString logText()
    {
        DMLog->Flush();
        QFile file(DMLog->GetDayTextFileName());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

TEST_P(TilesOnARefusingDatabase, TheTileTellsTheRefusalInTheSitesWordsAndOpensOnceTheTableIsBack)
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
        const qsizetype alertsBefore = ShownAlertTexts().size();
        tile->click();
        settle();
        const QStringList told = answers->texts().mid(before);
        ASSERT_EQ(told.size(), 1) << told.join('|').toStdString();
        const QString words = told.first();
        EXPECT_TRUE(words.startsWith(tile->text() + QStringLiteral(" cannot be opened: the database lacks part of"))) << words.toStdString();
        EXPECT_TRUE(words.contains(QLatin1String("Ask whoever looks after the database"))) << "what to do: " << words.toStdString();
        for (const char *engineWord : {"vndrel30_", "no such table", "relation", "does not exist", "SQL"})
            EXPECT_FALSE(words.contains(QLatin1String(engineWord))) << engineWord << " in " << words.toStdString();
        // Told once: the connection's corner note does not tell the engine's words beside the box.
        EXPECT_EQ(ShownAlertTexts().mid(alertsBefore), QStringList()) << ShownAlertTexts().mid(alertsBefore).join('|').toStdString();
        const QString log = logText();
        EXPECT_TRUE(log.contains(table)) << "the log names the table for the database's keeper:\n" << log.toStdString();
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

// After its page has shown, work of the page that the database refuses (a table read that went)
// and that the page tells in a box, as every action's error is told, is told in that box alone:
// the connection's corner note does not put the engine's words beside it. Work that tells nothing
// of its own still has the corner note.
TEST_P(TilesOnARefusingDatabase, ARefusalAfterThePageShowedIsToldInItsBoxAlone)
{
    form->dxTileControl1ItemEditorZone->click();
    settle();
    ASSERT_NE(form->dxTileControl1ItemEditorZone->detail(), nullptr);
    execute(QStringLiteral("ALTER TABLE vndrel30_zone RENAME TO vndrel30_zone_away"));
    const auto readZones = [] { DMDatabase->GetConnection()->execSQL(QStringLiteral("SELECT COUNT(*) FROM vndrel30_zone")); };
    const struct {
        const char *name;
        std::function<void()> work;
        int boxes, notes;
    } cases[] = {
        {"told in a box", [&] { Ui::RunShowingErrors(readZones); }, 1, 0},
        {"told nowhere else", [&] {
             try {
                 readZones();
             } catch (const Data::DbError &) {
             }
         }, 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = answers->texts().size();
        const qsizetype alertsBefore = ShownAlertTexts().size();
        c.work();
        settle();
        EXPECT_EQ(answers->texts().mid(before).size(), c.boxes) << answers->texts().mid(before).join('|').toStdString();
        EXPECT_EQ(ShownAlertTexts().mid(alertsBefore).size(), c.notes) << ShownAlertTexts().mid(alertsBefore).join('|').toStdString();
    }
    execute(QStringLiteral("ALTER TABLE vndrel30_zone_away RENAME TO vndrel30_zone"));
    form->ActionHome->trigger();
    settle();
}

INSTANTIATE_TEST_SUITE_P(Engines, TilesOnARefusingDatabase, testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const testing::TestParamInfo<Engine> &info) {
                             return std::string(info.param == Engine::SQLite ? "SQLite" : "PostgreSQL");
                         });

} // namespace
