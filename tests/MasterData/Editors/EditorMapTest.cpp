#include <QAction>
#include <QLocale>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "EditorFixture.h"
#include "MasterData/Editors/Base/EditorMapGroup.h"
#include "MasterData/Editors/FrameEditorCarrier.h"
#include "MasterData/Editors/FrameEditorCompany.h"
#include "MasterData/Editors/FrameEditorCustomer.h"
#include "MasterData/Editors/FrameEditorDestination.h"
#include "MasterData/Editors/FrameEditorSource.h"
#include "MasterData/Modules/DMCustomer.h"
#include "Media/Screens/Map/FrameMap.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Settings/Store/AppSettings.h"
#include "support/Fakes/FakeOpener.h"
#include "support/WaitFor.h"

namespace {

class EditorMapTest : public EditorFixture {
protected:
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        EditorFixture::TearDown();
    }

    // The editor's map group, whichever of the place editors it is.
    static TEditorMapGroup *mapGroupOf(QWidget *page)
    {
        if (auto *e = qobject_cast<TFrameEditorCustomer *>(page))
            return e->FMapGroup;
        if (auto *e = qobject_cast<TFrameEditorCompany *>(page))
            return e->FMapGroup;
        if (auto *e = qobject_cast<TFrameEditorCarrier *>(page))
            return e->FMapGroup;
        if (auto *e = qobject_cast<TFrameEditorDestination *>(page))
            return e->FMapGroup;
        if (auto *e = qobject_cast<TFrameEditorSource *>(page))
            return e->FMapGroup;
        return nullptr;
    }
};

// Each place editor shows its "Map" group collapsed; the first expansion makes the map over the
// editor's records, a second makes no other, and the group is expanded again at the next start,
// with its map.
TEST_P(EditorMapTest, EachPlaceEditorMakesItsMapOnTheFirstExpansionAndKeepsTheGroupExpanded)
{
    REQUIRE_READY();
    // Wide enough for the editor's own controls beside a map of 35 %.
    host->resize(2400, 900);
    host->show();
    for (const char *screen : {"TFrameEditorCustomer", "TFrameEditorCompany", "TFrameEditorCarrier", "TFrameEditorDestination", "TFrameEditorSource"}) {
        OpenTile tile = openTile(QLatin1String(screen));
        TEditorMapGroup *group = mapGroupOf(tile.page);
        ASSERT_NE(group, nullptr) << screen;
        tile.page->resize(2400, 900);
        tile.page->show();
        QApplication::processEvents();
        EXPECT_TRUE(group->dxLayoutGroupFrameMap->isVisible()) << screen;
        EXPECT_TRUE(group->dxLayoutGroupFrameMap->hasExpandButton()) << screen;
        EXPECT_FALSE(group->dxLayoutGroupFrameMap->isExpanded()) << screen;
        EXPECT_EQ(group->FrameMap(), nullptr) << screen;
        group->dxLayoutGroupFrameMap->setExpanded(true); // as its button does
        TFrameMap *map = group->FrameMap();
        ASSERT_NE(map, nullptr) << screen;
        auto *editor = qobject_cast<TFrameEditor *>(tile.page);
        EXPECT_EQ(map->GetDataSource()->dataSet(), editor->DataSourceFrameEditor->dataSet()) << screen;
        EXPECT_FALSE(group->cxLabelDummy->isVisible()) << screen;
        QApplication::processEvents();
        EXPECT_TRUE(map->isVisible()) << screen;
        EXPECT_EQ(group->dxLayoutSplitterItem1->position(), editor->dxLayoutControl1->width() / 100 * 35) << screen;
        QTest::qWait(50);
        auto *panes = editor->findChild<QSplitter *>(QStringLiteral("dxLayoutControl1Group_RootPanes"));
        ASSERT_NE(panes, nullptr) << screen << ": the map beside the editor";
        // 35 %, as far as the editor's own controls leave room for it.
        const int room = panes->width() - panes->handleWidth() - panes->widget(0)->minimumSizeHint().width();
        EXPECT_EQ(panes->sizes().value(1), std::min(editor->dxLayoutControl1->width() / 100 * 35, room)) << screen;
        EXPECT_GT(panes->sizes().value(1), 600) << screen;
        group->dxLayoutGroupFrameMap->setExpanded(false);
        group->dxLayoutGroupFrameMap->setExpanded(true);
        EXPECT_EQ(group->FrameMap(), map) << screen << ": no second map";
        EXPECT_EQ(tile.page->findChildren<TFrameMap *>().size(), 1) << screen;
        // On a 1024 px screen's page: the editor's tabs all in their bar and the map at its width,
        // beside each other where both fit, else the map below the editor.
        tile.page->resize(940, 560);
        QTest::qWait(50);
        QApplication::processEvents();
        const auto *tabs = editor->findChild<QTabWidget *>(QStringLiteral("dxLayoutControl1GroupEditControls"));
        ASSERT_NE(tabs, nullptr) << screen;
        EXPECT_GE(tabs->tabBar()->width(), tabs->tabBar()->sizeHint().width()) << screen << ": a tab behind the bar's arrows";
        const bool below = editor->dxLayoutControl1Group_Root->direction() == Ui::LayoutGroup::Direction::Vertical;
        EXPECT_GE(map->width(), below ? tabs->width() / 2 : map->sizeHint().width()) << screen;
        group->dxLayoutGroupFrameMap->setExpanded(false);
        QApplication::processEvents();
        EXPECT_EQ(editor->dxLayoutControl1Group_Root->direction(), Ui::LayoutGroup::Direction::Horizontal) << screen << ": closed, beside the editor again";
        group->dxLayoutGroupFrameMap->setExpanded(true);
        leaveTile(tile);

        tile = openTile(QLatin1String(screen));
        group = mapGroupOf(tile.page);
        EXPECT_TRUE(group->dxLayoutGroupFrameMap->isExpanded()) << screen << ": kept for the next start";
        EXPECT_NE(group->FrameMap(), nullptr) << screen << ": and its map made at once";
        leaveTile(tile);
    }
}

// The customers' map follows the customer scrolled to; the customer module's View Location and
// the map's link open the same place page, written plainly under a decimal-comma locale.
TEST_P(EditorMapTest, TheCustomerMapFollowsTheRecordAndBothWebLinksAgree)
{
    REQUIRE_READY();
    module->GetConnection()->execSQL(
        "INSERT INTO vndrel30_customer (customer_id, name, company_id, location_latitude, location_longitude) VALUES "
        "('C1', 'Quarry', 'C1', 49.2827, -123.1207), ('C2', 'Pit', 'C1', 45.5017, -73.5673), ('C3', 'Half', 'C1', 45.0, NULL)");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    OpenTile tile = openTile(QStringLiteral("TFrameEditorCustomer"));
    auto *editor = qobject_cast<TFrameEditorCustomer *>(tile.page);
    ASSERT_NE(editor, nullptr);
    auto *customers = qobject_cast<TDMCustomer *>(tile.context.dataModule);
    ASSERT_NE(customers, nullptr);
    editor->dxLayoutGroupFrameMap->setExpanded(true);
    TFrameMap *map = editor->FMapGroup->FrameMap();
    ASSERT_NE(map, nullptr);
    for (const auto &[id, latitude, longitude] : {std::tuple{"C2", 45.5017, -73.5673}, std::tuple{"C1", 49.2827, -123.1207}}) {
        ASSERT_TRUE(customers->QueryCustomer->locate(QStringLiteral("customer_id"), QLatin1String(id)));
        EXPECT_NEAR(map->GetCenterLatitude(), latitude, 1e-9) << id;
        EXPECT_NEAR(map->GetCenterLongitude(), longitude, 1e-9) << id;
    }
    // Without a longitude the record is not shown at longitude 0; the map stays.
    ASSERT_TRUE(customers->QueryCustomer->locate(QStringLiteral("customer_id"), QStringLiteral("C3")));
    EXPECT_NEAR(map->GetCenterLongitude(), -123.1207, 1e-9);
    ASSERT_TRUE(customers->QueryCustomer->locate(QStringLiteral("customer_id"), QStringLiteral("C1")));
    const QString place = GetAppSettings()->MapServiceAddress + "/maps/place/49.2827+-123.1207";
    {
        FakeOpener opener;
        customers->ActionViewLocationOnGoogleMaps->trigger();
        EXPECT_EQ(opener.openedAfterWait(1), QStringList{place});
    }
    {
        FakeOpener opener;
        emit map->dxFormattedLabel1->ownerLinkActivated(0, QStringLiteral("View on Google Maps"));
        EXPECT_EQ(opener.openedAfterWait(1), QStringList{place});
    }
    leaveTile(tile);
}

INSTANTIATE_TEST_SUITE_P(Engines, EditorMapTest, testing::Values(TestEngine::SQLite), EngineName);

} // namespace
