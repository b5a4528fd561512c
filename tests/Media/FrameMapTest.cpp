/*
 * Drives the map frame and the window around it as a user would, against a local tile and search
 * server and an in-memory customer table, and judges them by the map's centre, its pushpin, the
 * requests that reached the server and the words on screen. The services are read from one
 * process-wide settings object, so a test fills it before it makes a frame or window and the
 * fixture empties it afterwards. From there the path is the same: a data source is bound, the
 * record moves or a search is started, and since answers arrive through the event loop, the test
 * polls for the outcome.
 */
#include <QApplication>
#include <QMouseEvent>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "Database/Log/DMLog.h"
#include "Media/Screens/Map/FormMap.h"
#include "Media/Screens/Map/FrameMap.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MapControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Settings/Store/AppSettings.h"
#include "support/Data/DataFolder.h"
#include "support/Operator/Dialogs.h"
#include "support/Fakes/FakeOpener.h"
#include "support/Fakes/MapTileServer.h"
#include "support/Data/MemTableRows.h"
#include "support/WaitFor.h"
#include "support/Fakes/SilentServer.h"
#include "support/Operator/WindowAnswers.h"

namespace {

using Data::FieldType;

// The first customer's addr1, city, province, postal code and description joined by single blanks,
// in that order. It has to match the first row of customers(), because the search tests compare it
// with the text that reaches the server.
const QString QuarryAddress = QStringLiteral("1 Quarry Road Vancouver BC V5K 0A1 Quarry");
// Long enough not to turn up in a message or a log by chance, so a contains() check that finds it
// has found the key itself.
const QString SecretKey = QStringLiteral("map-key-7f3a9c1e5b2d4086a1c3e5f7092b4d6f8a0c2e4f6081a3c5e7f9b1d3f5a7c9e1b3d5f7a9c1e3f5a7b9");

// The site's map settings for one test; the defaults (nothing set up) come back afterwards.
class FrameMapTest : public testing::Test {
protected:
    void SetUp() override { PrepareTestDataFolder(); }
    // Undoes what a test left in process-wide state. The eight texts cleared are the same eight
    // that pointAtServer() writes; one added there has to be cleared here too, or the next test
    // starts with a service set up.
    void TearDown() override
    {
        TAppSettings *settings = GetAppSettings();
        for (QString *value : {&settings->TileUrlRoad, &settings->TileUrlSatellite, &settings->TileUrlLabelsRoad, &settings->TileUrlTraffic,
                               &settings->TileUrlWeather, &settings->GeocodeUrl, &settings->KeyHeader, &settings->SubscriptionKey})
            value->clear();
        // Comes after the clearing, which writes through the pointer to this same object.
        FreeAppSettings();
        // The default locale belongs to the whole process and one test sets a German one; left in
        // place, later tests would format numbers with a decimal comma.
        QLocale::setDefault(QLocale::c());
    }

    // Call it before the frame is made. With no header name the search address gets a {key}
    // placeholder; with a name the address carries no key and the frame has to send it in that
    // header. A test that wants another search service overwrites GeocodeUrl after this call,
    // since this call sets it too.
    void pointAtServer(const QString &keyHeader = QString())
    {
        TAppSettings *settings = GetAppSettings();
        settings->TileUrlRoad = server.tileTemplate(QStringLiteral("road"));
        settings->TileUrlSatellite = server.tileTemplate(QStringLiteral("satellite"));
        settings->TileUrlLabelsRoad = server.tileTemplate(QStringLiteral("labels"));
        settings->TileUrlTraffic = server.tileTemplate(QStringLiteral("traffic"));
        settings->TileUrlWeather = server.tileTemplate(QStringLiteral("weather"));
        // Without a header the key rides in the address, where it must stay unseen.
        settings->GeocodeUrl = server.searchTemplate() + (keyHeader.isEmpty() ? QStringLiteral("&subscription-key={key}") : QString());
        settings->KeyHeader = keyHeader;
        settings->SubscriptionKey = SecretKey;
    }

    // Customers with the fields the map reads: the first without a longitude, the second with
    // both coordinates.
    Data::MemTable *customers()
    {
        // The cursor starts on the first row, so one next() reaches the row with coordinates and
        // prior() goes back to the one without. A null longitude alone is enough to leave a record
        // without a place, although its latitude is filled. The fixture's owner keeps the table,
        // which therefore outlives the data source and the frame local to a test.
        return MakeMemTable(&owner, "customers",
                            {{"location_latitude", FieldType::Float},
                             {"location_longitude", FieldType::Float},
                             {"addr1", FieldType::String},
                             {"city", FieldType::String},
                             {"province", FieldType::String},
                             {"postal_code", FieldType::String},
                             {"description", FieldType::String}},
                            {{49.2827, QVariant(), "1 Quarry Road", "Vancouver", "BC", "V5K 0A1", "Quarry"},
                             {45.5017, -73.5673, "2 Pit Lane", "Montreal", "QC", "H2X 1Y4", "Pit"}});
    }

    // Hands the frame the counting network, so that a test can tell that nothing was asked for at
    // all, not just that the test server saw nothing. It is shown and its events are run so that
    // the map has its laid-out size before a test gives it a place; the zoom level and the number
    // of tiles depend on that size.
    std::unique_ptr<TFrameMap> makeFrame()
    {
        auto frame = std::make_unique<TFrameMap>(nullptr, &network);
        frame->resize(760, 560);
        frame->show();
        QApplication::processEvents();
        return frame;
    }

    // Polls until both coordinates are within a millionth of a degree, about a tenth of a metre,
    // and gives false when the time runs out. Needed wherever the move waits for a search answer;
    // a move made from a record's own coordinates can be checked at once.
    bool mapAt(TFrameMap *frame, double latitude, double longitude, int milliseconds = 3000)
    {
        return WaitFor([&] { return std::abs(frame->GetCenterLatitude() - latitude) < 1e-6 && std::abs(frame->GetCenterLongitude() - longitude) < 1e-6; },
                       milliseconds);
    }

    // Waits until no tile is being fetched and none is queued. Both counts matter: tiles beyond
    // the connection limit wait in the queue and are not among those in flight. Tile lists and
    // totals are stable only after this.
    static bool idle(TFrameMap *frame)
    {
        return WaitFor([frame] { return frame->dxMapControl1->requestsInFlight() == 0 && frame->dxMapControl1->requestsQueued() == 0; }, 5000);
    }

    // Parent of the tables the tests make. As a fixture member it is destroyed after the locals of
    // the test body that point at those tables.
    QObject owner;
    MapTileServer server;
    CountingNetworkAccess network;
};

TEST_F(FrameMapTest, WithoutServicesNothingIsFetchedAndThePushpinStillStands)
{
    Data::MemTable *table = customers();
    // Bound while on the second row, the frame is then taken to the first and back. The first has
    // an address but no longitude, the very record that would start a search if a service were set
    // up.
    table->next();
    Data::DataSource source(table);
    std::unique_ptr<TFrameMap> frame = makeFrame();
    frame->SetDataSource(&source);
    table->prior();
    table->next();
    QLineEdit *search = frame->cxComboBoxSearch->lineEdit();
    QTest::keyClicks(search, "Quarry Road");
    QTest::keyClick(search, Qt::Key_Return);
    for (QAction *view : {frame->ActionMapViewArea, frame->ActionMapViewHybrid, frame->ActionMapViewRoad, frame->ActionViewTraffic, frame->ActionViewWeather})
        EXPECT_FALSE(view->isEnabled()) << view->text().toStdString() << ": no template, so it is off";
    // Even run directly, the views fetch nothing.
    frame->ActionMapViewHybridExecute();
    frame->ActionMapViewRoadExecute();
    // That nothing is sent can only be shown by giving it time to happen.
    QTest::qWait(300);
    EXPECT_EQ(network.requestCount(), 0);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(frame->cxButtonSearch->toolTip(), "No address search service is set up.");
    // The search is off where it stands, and its box says why.
    EXPECT_FALSE(frame->cxComboBoxSearch->isEnabled());
    EXPECT_FALSE(frame->cxButtonSearch->isEnabled());
    EXPECT_FALSE(frame->ActionMapSearchByAddress->isEnabled());
    const QLabel *results = frame->findChild<QLabel *>(QStringLiteral("cxLabelResults"));
    ASSERT_NE(results, nullptr);
    EXPECT_FALSE(results->isEnabled()) << "the results' word reads as live";
    EXPECT_EQ(frame->cxComboBoxSearch->lineEdit()->placeholderText().toStdString(), "No search service");
    EXPECT_EQ(frame->cxComboBoxSearch->toolTip(), "No address search service is set up.");
    // The pushpin comes from the record's own coordinates, so it needs no tile and no search.
    ASSERT_TRUE(frame->dxMapControl1->hasPushpin());
    EXPECT_NEAR(frame->dxMapControl1->pushpin().latitude, 45.5017, 1e-9);
    EXPECT_NEAR(frame->dxMapControl1->pushpin().longitude, -73.5673, 1e-9);

    // This table is not bound to the frame: the place must come from the two fields passed in, not
    // from the current customer.
    Data::MemTable *quarry = MakeMemTable(&owner, "quarry", {{"location_latitude", FieldType::Float}, {"location_longitude", FieldType::Float}},
                                          {{49.2827, -123.1207}});
    frame->SetLocationFromFields(quarry->fieldByName("location_latitude"), quarry->fieldByName("location_longitude"));
    EXPECT_NEAR(frame->dxMapControl1->pushpin().latitude, 49.2827, 1e-9);
    EXPECT_NEAR(frame->dxMapControl1->pushpin().longitude, -123.1207, 1e-9);
}

TEST_F(FrameMapTest, ARecordWithCoordinatesIsShownCloseUpOnRoadTilesThroughAtMostEightConnections)
{
    pointAtServer();
    Data::MemTable *table = customers();
    Data::DataSource source(table);
    std::unique_ptr<TFrameMap> frame = makeFrame();
    frame->SetDataSource(&source);
    // The move to the second row is what places the map. The first row has no longitude and
    // cannot.
    table->next();
    EXPECT_NEAR(frame->GetCenterLatitude(), 45.5017, 1e-9);
    EXPECT_NEAR(frame->GetCenterLongitude(), -73.5673, 1e-9);
    const auto [topLeft, bottomRight] = frame->dxMapControl1->visibleRegion();
    // Latitude falls from top to bottom and longitude grows from left to right, hence the opposite
    // order of the two subtractions.
    const double height = topLeft.latitude - bottomRight.latitude;
    const double width = bottomRight.longitude - topLeft.longitude;
    EXPECT_GE(height, 0.01);
    EXPECT_GE(width, 0.01);
    // Each zoom level halves the span shown. Both sides must hold 0.01°, and the shorter one must
    // be under 0.02°, so that one level closer would cut the box: a side of 0.015° would shrink to
    // 0.0075°.
    EXPECT_LT(std::min(height, width), 0.02) << "the next level would not hold the ±0.005° box";
    const int zoom = frame->dxMapControl1->zoomLevel();
    // Read before idle() lets the event loop run; afterwards both counts are zero and say nothing
    // about the limit.
    EXPECT_LE(frame->dxMapControl1->requestsInFlight(), 8);
    EXPECT_GT(frame->dxMapControl1->requestsQueued(), 0) << "more tiles than connections: the rest wait";
    ASSERT_TRUE(idle(frame.get()));
    const QStringList tiles = server.tilesOf(QStringLiteral("road"));
    ASSERT_FALSE(tiles.isEmpty());
    // project() gives a pixel position on the whole world's map at that zoom. Tiles are 256 pixels
    // wide, so whole division gives the tile's number: pixel 1000 lies in tile 3. The tile under
    // the record's place must be among those asked for.
    EXPECT_TRUE(tiles.contains(QStringLiteral("%1/%2/%3")
                                   .arg(zoom)
                                   .arg(int(Ui::MapControl::project({45.5017, -73.5673}, zoom).x()) / 256)
                                   .arg(int(Ui::MapControl::project({45.5017, -73.5673}, zoom).y()) / 256)));
    EXPECT_TRUE(server.tilesOf(QStringLiteral("labels")).isEmpty()) << "the road view draws no labels";
    // The tiles are drawn: a point near a tile's corner, clear of its numbers, shows its colour.
    Ui::MapControl *map = frame->dxMapControl1;
    const QPointF centre = Ui::MapControl::project({45.5017, -73.5673}, zoom);
    // The record lies at the middle of the map, so half the map's size back from it is the world
    // pixel at the map's top left corner. Subtracting that turns a world pixel into a point of the
    // widget.
    const QPointF topLeftPixel = centre - QPointF(map->width() / 2.0, map->height() / 2.0);
    int tileX = int(centre.x()) / 256;
    int tileY = int(centre.y()) / 256;
    QPointF spot = QPointF(tileX * 256 + 20, tileY * 256 + 20) - topLeftPixel;
    // The corner of the centre tile can lie above the map's top edge or close to it. Then the tile
    // below is used, 256 pixels further down: a spot at y -30 becomes 226. The tile number has to
    // move with it, because the expected colour is worked out from that number.
    if (spot.y() < 50) {
        ++tileY;
        spot.ry() += 256;
    }
    const QImage picture = map->grab().toImage();
    // The mask drops the top byte, the alpha, so that only red, green and blue are compared.
    EXPECT_EQ(picture.pixel(spot.toPoint()) & 0xFFFFFF, MapTileServer::TileColor(QStringLiteral("road"), zoom, tileX, tileY) & 0xFFFFFF);
}

TEST_F(FrameMapTest, ARecordWithoutALongitudeIsSearchedByItsAddressAndTheMapMovesToTheAnswer)
{
    pointAtServer(QStringLiteral("Subscription-Key"));
    Data::MemTable *table = customers();
    // Bound on the row with coordinates, the frame has no reason to search yet. The prior() after
    // the binding moves to the row without a longitude, and that move is what starts the search.
    table->next();
    Data::DataSource source(table);
    std::unique_ptr<TFrameMap> frame = makeFrame();
    frame->SetDataSource(&source);
    table->prior();
    ASSERT_TRUE(WaitFor([&] { return !server.searches().isEmpty(); }));
    EXPECT_EQ(server.searches(), QStringList{QuarryAddress}) << "the built text ends with a blank, trimmed before it is sent";
    // The setting spells the header with capitals and the lookup does not; the case of an HTTP
    // header's name carries no meaning.
    EXPECT_EQ(server.requests().last().headers.value("subscription-key"), SecretKey.toUtf8()) << "the key goes in the header named";
    EXPECT_TRUE(mapAt(frame.get(), 49.2827, -123.1207));
    EXPECT_NEAR(frame->dxMapControl1->pushpin().latitude, 49.2827, 1e-9);
    const QLabel *results = frame->findChild<QLabel *>(QStringLiteral("cxLabelResults"));
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->text().toStdString(), "Results: 1");
}

TEST_F(FrameMapTest, ARecordWithoutDescriptionOrAddressAsksNothing)
{
    pointAtServer();
    // The table lacks the address and description fields altogether, and both rows lack a
    // longitude. The frame must cope with the absent fields and end with an empty search text,
    // which is not sent. Moving there and back gives it two record changes to react to.
    Data::MemTable *table = MakeMemTable(&owner, "places", {{"location_latitude", FieldType::Float}, {"location_longitude", FieldType::Float}},
                                         {{49.1, QVariant()}, {49.2, QVariant()}});
    Data::DataSource source(table);
    std::unique_ptr<TFrameMap> frame = makeFrame();
    frame->SetDataSource(&source);
    table->next();
    table->prior();
    QTest::qWait(300);
    EXPECT_TRUE(server.searches().isEmpty());
    EXPECT_TRUE(frame->cxComboBoxSearch->currentText().isEmpty());
}

TEST_F(FrameMapTest, EnterSearchesAndShiftEnterDoesNot)
{
    pointAtServer();
    std::unique_ptr<TFrameMap> frame = makeFrame();
    QLineEdit *search = frame->cxComboBoxSearch->lineEdit();
    search->setFocus();
    // The blanks around the word are there to be trimmed: the server must see just "nowhere".
    QTest::keyClicks(search, "  nowhere ");
    QTest::keyClick(search, Qt::Key_Return, Qt::ShiftModifier);
    QTest::qWait(300);
    EXPECT_TRUE(server.searches().isEmpty());
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return !server.searches().isEmpty(); }));
    EXPECT_EQ(server.searches(), QStringList{"nowhere"});

    // An earlier search picked from the list runs again.
    search->clear();
    // Puts a different text in the box without searching for it, so the pick from the list is what
    // brings "nowhere" back. The server's count therefore goes from one to two.
    QTest::keyClicks(search, "broken");
    QTest::keyClick(search, Qt::Key_Return, Qt::ShiftModifier);
    DialogAnswerer answerer;
    frame->cxComboBoxSearch->showPopup();
    QAbstractItemView *list = frame->cxComboBoxSearch->view();
    // Found by its text, so it relies on the first search having been added to the list. Were it
    // not there, findText() would give -1, the index would be invalid and the click would hit no
    // entry.
    const QModelIndex earlier = list->model()->index(frame->cxComboBoxSearch->findText("nowhere"), 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(earlier).center());
    ASSERT_TRUE(WaitFor([&] { return server.searches().size() == 2; }));
    EXPECT_EQ(server.searches(), (QStringList{"nowhere", "nowhere"}));
}

TEST_F(FrameMapTest, AReadOnlyDatasetOffersNeitherButtonAndIsNotFollowed)
{
    pointAtServer();
    Data::MemTable *table = customers();
    // Set before the binding, so the frame meets a read-only dataset from the start. The moves to
    // the next row and back would otherwise place the map and start a search.
    table->updateOptions().readOnly = true;
    Data::DataSource source(table);
    std::unique_ptr<TFrameMap> frame = makeFrame();
    frame->SetDataSource(&source);
    table->next();
    table->prior();
    QTest::qWait(200);
    // Asks whether the button would be seen if the frame were, which tells a button hidden by the
    // frame from one unseen because its parent is.
    EXPECT_FALSE(frame->cxButton1->isVisibleTo(frame.get()));
    EXPECT_FALSE(frame->cxButton2->isVisibleTo(frame.get()));
    EXPECT_EQ(frame->dxMapControl1->zoomLevel(), 2) << "the map stays where it started";
    EXPECT_FALSE(frame->dxMapControl1->hasPushpin());
    EXPECT_TRUE(server.searches().isEmpty());

    table->updateOptions().readOnly = false;
    // The same source is bound again after the option changes; the buttons are expected after this
    // fresh binding, and the test does not ask whether the frame notices the change by itself.
    frame->SetDataSource(&source);
    QApplication::processEvents();
    EXPECT_TRUE(frame->cxButton1->isVisibleTo(frame.get()));
    EXPECT_EQ(frame->cxButton1->text(), "Save Location");
    EXPECT_TRUE(frame->cxButton2->isVisibleTo(frame.get()));
}

TEST_F(FrameMapTest, SaveLocationPostsABrowsedRecordAndLeavesAnInsertedOneToTheEditor)
{
    Data::MemTable *table = customers();
    Data::DataSource source(table);
    std::unique_ptr<TFrameMap> frame = makeFrame();
    frame->SetDataSource(&source);
    int posts = 0;
    QObject::connect(table, &Data::Dataset::afterPost, [&] { ++posts; });

    // Setting a place by hand counts as choosing one, which the Save button needs before it can be
    // clicked.
    frame->SetLocation(50.25, -119.5);
    frame->cxButton1->click();
    // The click has done the whole round: edit, both fields written and one post, which brings the
    // table back to browsing.
    EXPECT_EQ(table->state(), Data::DatasetState::Browse);
    EXPECT_EQ(posts, 1);
    EXPECT_NEAR(table->fieldByName("location_latitude")->asFloat(), 50.25, 1e-9);
    EXPECT_NEAR(table->fieldByName("location_longitude")->asFloat(), -119.5, 1e-9);

    // While a record is being inserted the button only fills the two fields. Posting it here would
    // store a record its editor has not finished, so the count stays at 1 from the first save.
    table->insert();
    frame->SetLocation(51.0, -114.0);
    frame->cxButton1->click();
    EXPECT_EQ(table->state(), Data::DatasetState::Insert);
    EXPECT_EQ(posts, 1) << "the inserted record is not posted";
    EXPECT_NEAR(table->fieldByName("location_latitude")->asFloat(), 51.0, 1e-9);
    EXPECT_NEAR(table->fieldByName("location_longitude")->asFloat(), -114.0, 1e-9);
    // Drops the unfinished record before the frame and the source go away.
    table->cancel();
}

TEST_F(FrameMapTest, ClosingTheWindowPostsOnlyARecordBeingEdited)
{
    Data::MemTable *table = customers();
    Data::DataSource source(table);
    int posts = 0;
    QObject::connect(table, &Data::Dataset::afterPost, [&] { ++posts; });
    // The post count runs on through both passes, each with a window of its own: 0 after closing
    // while browsing, then 1 after closing in the middle of an edit.
    for (const bool editing : {false, true}) {
        std::unique_ptr<TFormMap> window(Ui::Create<TFormMap>(nullptr));
        window->SetDataSource(&source);
        window->show();
        if (editing) {
            table->edit();
            table->fieldByName("description")->setAsString("Changed");
        }
        window->close();
        EXPECT_EQ(posts, editing ? 1 : 0) << (editing ? "editing" : "browsing");
        EXPECT_EQ(table->state(), Data::DatasetState::Browse);
    }
    // Closing kept the change and did not cancel it; the Browse state alone would fit both.
    EXPECT_EQ(table->fieldByName("description")->asString(), "Changed");
}

// The window is bound before it is shown, when its map has no size yet: shown, it is close up.
TEST_F(FrameMapTest, TheWindowOpensCloseUpOnTheRecordItWasGiven)
{
    Data::MemTable *table = customers();
    table->next();
    Data::DataSource source(table);
    std::unique_ptr<TFormMap> window(Ui::Create<TFormMap>(nullptr));
    window->SetDataSource(&source);
    window->resize(1000, 700);
    window->show();
    QApplication::processEvents();
    const auto [topLeft, bottomRight] = window->mapFrame->dxMapControl1->visibleRegion();
    // The same limits as for the frame: the shorter side under 0.02° and the height at least
    // 0.01°. The level depends on the map's size, so one settled at the binding, before there was
    // a size, could not be relied on to meet them.
    EXPECT_LT(std::min(topLeft.latitude - bottomRight.latitude, bottomRight.longitude - topLeft.longitude), 0.02);
    EXPECT_GE(topLeft.latitude - bottomRight.latitude, 0.01);
    EXPECT_NEAR(window->mapFrame->GetCenterLatitude(), 45.5017, 1e-9);
    window->close();
}

TEST_F(FrameMapTest, HybridDrawsRoadLabelsAndRoadStopsAskingForThem)
{
    pointAtServer();
    std::unique_ptr<TFrameMap> frame = makeFrame();
    frame->SetLocation(49.2827, -123.1207);
    frame->ActionMapViewHybrid->trigger();
    EXPECT_TRUE(frame->ActionMapViewHybrid->isChecked());
    EXPECT_FALSE(frame->ActionMapViewRoad->isChecked());
    // Layer requests are made in the background, so the lists are read only once the map has gone
    // quiet.
    ASSERT_TRUE(idle(frame.get()));
    EXPECT_FALSE(server.tilesOf(QStringLiteral("satellite")).isEmpty());
    EXPECT_FALSE(server.tilesOf(QStringLiteral("labels")).isEmpty());
    EXPECT_TRUE(frame->dxMapControl1ImageTileLayerLabelsRoad->isVisible());

    frame->ActionMapViewRoad->trigger();
    EXPECT_FALSE(frame->dxMapControl1ImageTileLayerLabelsRoad->isVisible());
    ASSERT_TRUE(idle(frame.get()));
    // Both totals are taken with nothing outstanding, so whatever is added later comes from the
    // next move. That move goes across the country, to tiles not fetched before: the road total
    // must grow and the labels total stay as it is.
    const qsizetype labels = server.tilesOf(QStringLiteral("labels")).size();
    const qsizetype roads = server.tilesOf(QStringLiteral("road")).size();
    frame->SetLocation(45.5017, -73.5673);
    ASSERT_TRUE(idle(frame.get()));
    EXPECT_GT(server.tilesOf(QStringLiteral("road")).size(), roads);
    EXPECT_EQ(server.tilesOf(QStringLiteral("labels")).size(), labels);

    // An overlay follows its check mark.
    frame->ActionViewTraffic->trigger();
    ASSERT_TRUE(idle(frame.get()));
    EXPECT_FALSE(server.tilesOf(QStringLiteral("traffic")).isEmpty());
    // The action is a toggle: the first trigger showed the layer and fetched its tiles, this one
    // hides it.
    frame->ActionViewTraffic->trigger();
    EXPECT_FALSE(frame->dxMapControl1ImageTileLayerTraffic->isVisible());
}

// What the search answers do: nothing found leaves the map quietly; a refused key and an
// answer without coordinates say so and leave the map where it is, never showing the key.
TEST_F(FrameMapTest, SearchAnswersThatFindNothingOrFailAreToldAndLeaveTheMapWhereItIs)
{
    pointAtServer();
    // The log is a global pointer. One is made here so that failures have somewhere to be written,
    // and the files can then be searched for the key.
    DMLog = new TDMLog;
    DialogAnswerer answerer;
    std::unique_ptr<TFrameMap> frame = makeFrame();
    frame->SetLocation(45.5017, -73.5673);
    // A null message marks the search that must stay silent; the other two must each bring up
    // exactly one message with these words in it.
    const struct Case {
        const char *query;
        const char *message;
    } cases[] = {{"nowhere", nullptr}, {"badkey", "Invalid subscription key."}, {"broken", "The address search answered without coordinates."}};
    // The answerer keeps all texts it has met, so each case is judged against the number before
    // it: still 0 after "nowhere", 1 after "badkey", 2 after "broken".
    qsizetype shown = 0;
    for (const Case &c : cases) {
        // Forgets the searches of the case before; otherwise the wait below would be over before
        // this one was sent.
        server.clear();
        frame->SearchByAddress(QString::fromLatin1(c.query));
        ASSERT_TRUE(WaitFor([&] { return !server.searches().isEmpty(); })) << c.query;
        // The result is not used, since the checks below judge the count. A message gets up to
        // 3000 ms to appear; where none is expected, 400 ms are spent making sure of it.
        WaitFor([&] { return answerer.texts().size() > shown; }, c.message ? 3000 : 400);
        if (c.message) {
            ASSERT_EQ(answerer.texts().size(), shown + 1) << c.query;
            EXPECT_TRUE(answerer.texts().last().contains(QLatin1String(c.message))) << answerer.texts().last().toStdString();
            EXPECT_FALSE(answerer.texts().last().contains(SecretKey));
            shown = answerer.texts().size();
        } else {
            EXPECT_EQ(answerer.texts().size(), shown) << c.query << ": no message";
            // Beside the search box: the search found nothing.
            const QLabel *results = frame->findChild<QLabel *>(QStringLiteral("cxLabelResults"));
            ASSERT_NE(results, nullptr);
            EXPECT_EQ(results->text().toStdString(), "No place found for \"nowhere\"");
        }
        EXPECT_NEAR(frame->GetCenterLatitude(), 45.5017, 1e-9) << c.query;
        EXPECT_NEAR(frame->GetCenterLongitude(), -73.5673, 1e-9) << c.query;
    }
    // Lines still held in memory would be missing from the files read next.
    DMLog->Flush();
    for (const QString &file : {DMLog->GetDayFileName(), DMLog->GetDayTextFileName()}) {
        QFile log(file);
        if (log.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(log.readAll().contains(SecretKey.toUtf8())) << file.toStdString();
        }
    }
    delete DMLog;
    // Later code that looks at the global must find null, not the deleted log.
    DMLog = nullptr;
}

// A search waits on the service beside the window: the words beside the box say what is waited
// for and Cancel is offered; the window's thread goes on running its events meanwhile (the
// program's own measure). A slow service's answer then moves the map; a silent one's wait ends
// with Cancel, leaving the map where it was.
TEST_F(FrameMapTest, ASearchWaitsBesideTheWindowWithItsCancelAndItsAnswerMovesTheMapWhenItComes)
{
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    const auto ownStallMs = &WindowAnswers::longestStallMs;
    SilentServer silent;
    ASSERT_TRUE(silent.isListening());
    // Longer than the 1500 ms wait below, so the checks made after that wait still find the search
    // unanswered.
    server.setSearchDelayMs(2500);
    DialogAnswerer answerer;
    for (const bool silentService : {false, true}) {
        pointAtServer();
        // Replaces only the search address pointAtServer() has just set; the tiles still come from
        // the ordinary server. It has to happen before the frame is made.
        if (silentService)
            GetAppSettings()->GeocodeUrl = QStringLiteral("http://127.0.0.1:%1/search?query={query}").arg(silent.port());
        std::unique_ptr<TFrameMap> frame = makeFrame();
        frame->SetLocation(45.5017, -73.5673);
        const QLabel *results = frame->findChild<QLabel *>(QStringLiteral("cxLabelResults"));
        const QPushButton *cancel = frame->findChild<QPushButton *>(QStringLiteral("cxButtonSearchCancel"));
        ASSERT_TRUE(results && cancel);
        EXPECT_FALSE(cancel->isVisible()) << "no Cancel before a search";
        // The value is dropped here; the reading that counts is the one taken after the search is
        // over.
        ownStallMs();
        frame->SearchByAddress(QuarryAddress);
        // Read with no events run in between: the words must change within the call itself, before
        // any answer could come.
        EXPECT_EQ(results->text().toStdString(), "Searching for \"" + QuarryAddress.toStdString() + "\"...");
        EXPECT_TRUE(WaitFor([&] { return cancel->isVisible(); }, 1000)) << "Cancel offered";
        QTest::qWait(1500);
        EXPECT_NEAR(frame->GetCenterLatitude(), 45.5017, 1e-9) << "no answer yet";
        EXPECT_TRUE(cancel->isVisible()) << "still waiting";
        if (silentService) {
            QTest::mouseClick(const_cast<QPushButton *>(cancel), Qt::LeftButton);
            EXPECT_EQ(results->text().toStdString(), "Search cancelled");
            // Time in which a search that had not really been given up could still move the map.
            QTest::qWait(300);
            EXPECT_NEAR(frame->GetCenterLatitude(), 45.5017, 1e-9) << "the cancelled search moves nothing";
        } else {
            EXPECT_TRUE(mapAt(frame.get(), 49.2827, -123.1207, 10000)) << "the slow answer moves the map";
            EXPECT_EQ(results->text().toStdString(), "Results: 1");
        }
        // The layout hides the Cancel with its next pass, a moment after the answer or the click.
        EXPECT_TRUE(WaitFor([&] { return !cancel->isVisible(); }, 2000)) << "the wait is over";
        const qint64 stalled = ownStallMs();
        // A search that held up the window's thread for the server's 2500 ms would show as a stall
        // above this limit.
        EXPECT_LT(stalled, 1000) << (silentService ? "silent" : "slow") << ": the window did not answer for " << stalled << " ms";
    }
    // Neither a slow answer nor a cancelled wait is a failure, so no dialog may have appeared in
    // either pass.
    EXPECT_TRUE(answerer.texts().isEmpty()) << answerer.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(FrameMapTest, TheWebLinkWritesPlainNumbersUnderADecimalCommaLocale)
{
    // Under this locale 49.2827 would be written as 49,2827, which the link must not contain.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    FakeOpener opener;
    std::unique_ptr<TFrameMap> frame = makeFrame();
    frame->SetLocation(49.2827, -123.1207);
    // The signal is sent directly, so the test does not depend on where the link is drawn. In the
    // address the plus sign parts the two numbers and the minus belongs to the longitude: 49.2827,
    // then +, then -123.1207.
    emit frame->dxFormattedLabel1->ownerLinkActivated(0, QStringLiteral("View on Google Maps"));
    EXPECT_EQ(opener.openedAfterWait(1), QStringList{GetAppSettings()->MapServiceAddress + "/maps/place/49.2827+-123.1207"});
    EXPECT_EQ(frame->dxFormattedLabel1->text().contains("View on Google Maps"), true);
}

} // namespace

// With no service nothing finds a record's place: the map's centre is the world's middle or the
// previous record's place, and storing it would put the customer there.
TEST_F(FrameMapTest, SaveLocationIsOfferedOnlyOverAPlaceSomebodyChose)
{
    Data::MemTable *table = customers();
    Data::DataSource source(table);
    std::unique_ptr<TFrameMap> frame = makeFrame();
    frame->SetDataSource(&source);
    table->first();
    QApplication::processEvents();
    ASSERT_TRUE(frame->cxButton1->isVisible());
    EXPECT_FALSE(frame->cxButton1->isEnabled()) << "over 0, 0 with no place chosen";
    // Storing is tried both ways, through the button and through the action behind it. Qt ignores
    // click() on a disabled button, so the action needs its own attempt.
    frame->cxButton1->click();
    frame->ActionMapSaveCenterPoint->trigger();
    EXPECT_TRUE(table->fieldByName("location_longitude")->isNull()) << "nothing was stored";
    EXPECT_EQ(table->state(), Data::DatasetState::Browse);

    // A resize can make the map lay itself out anew; that must not be taken for somebody moving
    // it.
    frame->resize(700, 500);
    QApplication::processEvents();
    EXPECT_FALSE(frame->cxButton1->isEnabled()) << "a resize chooses no place";

    table->next();
    QApplication::processEvents();
    EXPECT_TRUE(frame->cxButton1->isEnabled()) << "the record's own coordinates";
    // Back on the row without a longitude and with no service to search, the map has nothing new
    // to show. The button must go off with the change of record, or the second customer's place
    // could be saved to the first.
    table->prior();
    QApplication::processEvents();
    EXPECT_FALSE(frame->cxButton1->isEnabled()) << "the previous record's place is not this one's";

    // Dragging the map chooses the place under its centre.
    Ui::MapControl *map = frame->dxMapControl1;
    const QPoint from = map->rect().center();
    QTest::mousePress(map, Qt::LeftButton, {}, from);
    // Built by hand so that it states that the left button is held down during the move; without
    // that it would be mere hovering and not a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(40, 25)), map->mapToGlobal(QPointF(from + QPoint(40, 25))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(map, &move);
    QTest::mouseRelease(map, Qt::LeftButton, {}, from + QPoint(40, 25));
    ASSERT_TRUE(frame->cxButton1->isEnabled());
    frame->cxButton1->click();
    EXPECT_EQ(table->state(), Data::DatasetState::Browse);
    // What is stored must be the centre as it stands after the drag, not the point where the mouse
    // was let go.
    EXPECT_NEAR(table->fieldByName("location_latitude")->asFloat(), frame->GetCenterLatitude(), 1e-9);
    EXPECT_NEAR(table->fieldByName("location_longitude")->asFloat(), frame->GetCenterLongitude(), 1e-9);
    EXPECT_GT(std::abs(frame->GetCenterLongitude()), 1e-3) << "the dragged place, not 0, 0";
}

namespace {

// Escape in the Map window, pressed where the keyboard is as it opens (the search box): while an
// address search is waited for, it gives the search up as Cancel does and the window stays;
// then it closes the window as its title bar's Close does, posting the record being edited.
TEST_F(FrameMapTest, EscapeGivesUpAWaitedSearchAndThenClosesTheWindow)
{
    SilentServer silent;
    ASSERT_TRUE(silent.isListening());
    pointAtServer();
    // Overrides the search address only, so that the search typed below stays unanswered and
    // Escape has something to give up.
    GetAppSettings()->GeocodeUrl = QStringLiteral("http://127.0.0.1:%1/search?query={query}").arg(silent.port());
    Data::MemTable *table = customers();
    // The second row has coordinates, so binding it starts no search of its own and the one waited
    // for is the one typed below.
    table->next();
    Data::DataSource source(table);
    int posts = 0;
    QObject::connect(table, &Data::Dataset::afterPost, [&] { ++posts; });
    std::unique_ptr<TFormMap> window(Ui::Create<TFormMap>(nullptr));
    window->SetDataSource(&source);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The edit is open before the first Escape. Closing the window would post it, so a post count
    // still at 0 afterwards is a second sign that the window stayed.
    table->edit();
    table->fieldByName("description")->setAsString("Pit Gate 2");
    QLineEdit *search = window->mapFrame->cxComboBoxSearch->lineEdit();
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("2 Pit Lane Montreal"));
    QTest::keyClick(search, Qt::Key_Return);
    const QPushButton *cancel = window->findChild<QPushButton *>(QStringLiteral("cxButtonSearchCancel"));
    const QLabel *results = window->findChild<QLabel *>(QStringLiteral("cxLabelResults"));
    ASSERT_TRUE(cancel && results);
    // The first Escape must be pressed while the search is pending; with nothing to give up, it
    // would close the window.
    ASSERT_TRUE(WaitFor([&] { return cancel->isVisible(); }, 2000)) << "the search is not waited for";

    QTest::keyClick(search, Qt::Key_Escape);
    EXPECT_EQ(results->text().toStdString(), "Search cancelled");
    EXPECT_TRUE(WaitFor([&] { return !cancel->isVisible(); }, 2000)) << "Cancel is still offered";
    EXPECT_TRUE(window->isVisible()) << "Escape closed the window while a search was waited for";
    EXPECT_EQ(posts, 0);

    // The same key in the same box now has no search left to cancel, so it reaches the window and
    // closes it, which posts the open edit once.
    QTest::keyClick(search, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible()) << "Escape did not close the window";
    EXPECT_EQ(posts, 1) << "the record being edited is not posted";
    EXPECT_EQ(table->state(), Data::DatasetState::Browse);
}

} // namespace
