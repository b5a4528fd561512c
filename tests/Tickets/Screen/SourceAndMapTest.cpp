/*
 * Drives the ticket screen through two of its actions and checks what the operator would see. The
 * first test puts source ids into the scratch pad and triggers the update action by hand to
 * compare the description label. The second hands the screen a grid bound to an in-memory record,
 * opens the modal map window and inspects it from a timer, since the test's own code is held up
 * until that window closes.
 */
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include "MasterData/Modules/DMSource.h"
#include "Media/Screens/Map/FormMap.h"
#include "Media/Screens/Map/FrameMap.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "ScreenFixture.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"

namespace {

class SourceAndMapTest : public ScreenFixture {};

TEST_F(SourceAndMapTest, TheSourceDescriptionShowsOnlyForAListedSource)
{
    TicketScreenFixture::makeScreen(TicketEngine::SQLite, {}, [&] {
        db()->execSQL("INSERT INTO vndrel30_source (source, description) VALUES ('PIT3', 'North pit')");
    });
    // The source lookup lists the source module's sources, as the order side of the data module
    // gives it in the program.
    TDMSource *sources = screen->DataModule()->GetDMSource();
    ASSERT_NE(sources, nullptr);
    sources->QuerySource->close();
    // Reopened after the insert, so that the lookup's rows include PIT3.
    sources->QuerySource->open();
    Ui::EditRepositoryItem *item = screen->DataModule()->cxEditRepositoryTicketLookupComboBoxSource;
    item->listSource = sources->DataSourceSource;
    Data::Dataset *pad = screen->DataSourceTicketScratchPad->dataSet();
    // A field takes a value only while its dataset is being edited, so a pad that is merely
    // browsing is put into edit first.
    if (pad->state() == Data::DatasetState::Browse)
        pad->edit();
    // The unlisted PIT9 must blank the label left by PIT3, and the second PIT3 shows that the
    // blank does not stick.
    const std::pair<const char *, const char *> cases[] = {{"PIT3", "North pit"}, {"PIT9", ""}, {"PIT3", "North pit"}};
    for (const auto &[source, description] : cases) {
        screen->FieldSource->setAsString(source);
        screen->ActionUpdateUI_Source->trigger();
        EXPECT_EQ(screen->cxDBLabelSourceDescription->text(), description) << source;
    }
}

TEST_F(SourceAndMapTest, TheMapWindowFollowsTheInspectedRecord)
{
    makeScreen();
    Data::MemTable places;
    places.addFieldDef("location_latitude", Data::FieldType::Float);
    places.addFieldDef("location_longitude", Data::FieldType::Float);
    places.createDataSet();
    places.append();
    places.fieldByName("location_latitude")->setAsFloat(49.25);
    places.fieldByName("location_longitude")->setAsFloat(-123.5);
    places.post();
    Data::DataSource placesSource(&places);
    auto *inspector = new Ui::VerticalGrid(screen.get());
    inspector->setDataSource(&placesSource);
    screen->dxLayoutItemVerticalGrid->replaceControl(inspector);

    Data::Dataset *followed = nullptr;
    std::pair<double, double> shown;
    // Starts as true, as the record starts as null, so that the checks fail if the timer never
    // finds the window.
    bool waitCursor = true;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto *map = qobject_cast<TFormMap *>(QApplication::activeModalWidget());
        if (!map)
            return;
        followed = map->DataSource()->dataSet();
        // Read before close(), while the map frame is sure to exist.
        shown = {map->mapFrame->GetCenterLatitude(), map->mapFrame->GetCenterLongitude()};
        waitCursor = QApplication::overrideCursor() != nullptr;
        map->close();
    });
    // Must run before the trigger: the timer repeats every 5 ms inside the window's own event
    // loop, and ticks that find no map are ignored.
    closer.start(5);
    screen->ActionViewMap->trigger();
    EXPECT_EQ(followed, &places);
    EXPECT_NEAR(shown.first, 49.25, 1e-9) << "the window opens on the record's place";
    EXPECT_NEAR(shown.second, -123.5, 1e-9);
    EXPECT_FALSE(waitCursor) << "no hourglass while the window is shown";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The layout lets go of the grid before it is deleted, and the grid goes before the local
    // table and data source it points to.
    screen->dxLayoutItemVerticalGrid->replaceControl(nullptr);
    delete inspector;
}

} // namespace
