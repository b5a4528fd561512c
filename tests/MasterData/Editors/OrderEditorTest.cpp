/*
 * Works the order editor's tile as a clerk would and checks what it shows, stores and writes to
 * files, once per database engine. The fixture seeds customers, an order and its details; a test
 * opens the tile and moves the customer dataset, and the order lists, titles and inspectors follow
 * that record. Tests that measure the layout make the host the main form before opening the tile
 * and clear it again before leaving. Helpers that answer dialogs or close previews must exist
 * before the action that opens them. Leaving the tile writes the layout and grid files, so tests
 * of a next start leave it and open it again.
 */
#include <QDate>
#include <functional>
#include <QDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QTabBar>
#include <QToolButton>

#include "support/Operator/CustomizeTreeWords.h"
#include "support/Operator/CutTexts.h"
#include "support/Operator/DesignerCloser.h"
#include "EditorFixture.h"
#include "MasterData/Editors/FrameEditorOrder.h"
#include "MasterData/Modules/ChooserAnswerer.h"
#include "MasterData/Modules/DMCustomer.h"
#include "MasterData/Modules/DMOrder.h"
#include "Media/Screens/Map/FrameMap.h"
#include "Platform/Data/Sql/Query.h"
#include "Settings/Store/AppSettings.h"
#include "support/Fakes/MapTileServer.h"
#include "support/WaitFor.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Platform/Report/Preview/PreviewControl.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Report/Preview/ReportPreview.h"
#include "Platform/Sys/Files/IniFile.h"
#include "Platform/Sys/Security/Privileges.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Tickets/Tables/TicketTableFamily.h"
#include "support/Operator/FileDialogAnswer.h"

namespace {

// A customer with an order of two materials, each with a Location 2, and a customer without
// orders, on the Orders tile.
class OrderEditorTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Without a ready fixture there is nothing to seed; the tests themselves begin with
        // REQUIRE_READY for the same reason.
        if (!ready)
            return;
        // Must come before the inserts, which count on the order tables and their columns.
        TDMOrder::UpdateSchema();
        run("INSERT INTO vndrel30_customer (customer_id, name, company_id) VALUES ('ACME', 'Acme Gravel', 'C1'), ('BARE', 'Bare Ltd', 'C1')");
        // The order needs the customer's row_id as well as its customer_id, so the key is looked
        // up from the row just inserted.
        run("INSERT INTO vndrel30_contract (contract_id, customer_id, company_id, customer_row_id, description) VALUES "
            "('O-1', 'ACME', 'C1', (SELECT row_id FROM vndrel30_customer WHERE customer_id = 'ACME'), 'First')");
        // Leaves the items SAND and FILL and the stations "Dock SAND" and "Dock FILL". The
        // subselects have no condition and therefore need exactly one order in the table; a second
        // order seeded before them would give several row ids for one value.
        for (const char *item : {"SAND", "FILL"}) {
            run(QStringLiteral("INSERT INTO vndrel30_contract_item (contract_id, contract_row_id, item, material_code) VALUES "
                               "('O-1', (SELECT row_id FROM vndrel30_contract), '%1', '%1')")
                    .arg(QLatin1String(item)));
            run(QStringLiteral("INSERT INTO vndrel30_station (contract_id, contract_row_id, item, description) VALUES "
                               "('O-1', (SELECT row_id FROM vndrel30_contract), '%1', 'Dock %1')")
                    .arg(QLatin1String(item)));
        }
    }

    void run(const QString &sql) const { module->GetConnection()->execSQL(sql); }

    TFrameEditorOrder *open(OpenTile &tile)
    {
        // The tile goes back to the caller, who hands it to leaveTile later; the editor pointer is
        // null if the page is of another class.
        tile = openTile(QStringLiteral("TFrameEditorOrder"));
        return qobject_cast<TFrameEditorOrder *>(tile.page);
    }
    static void chooseCustomer(TFrameEditorOrder *editor, const char *id)
    {
        // A failed assertion returns from this helper, not from the test that called it. Moving
        // the dataset is enough to change the customer: no widget is clicked.
        ASSERT_TRUE(editor->OrderModule->CustomerModule->QueryCustomer->locate(QStringLiteral("customer_id"), QLatin1String(id)));
    }
    // The tile opened in a main window of that size, on the customer with the order, and shown.
    TFrameEditorOrder *openShown(OpenTile &tile, const QSize &size)
    {
        // The size and the main form are set before the editor is made, because its areas take
        // shares of the main window. A caller clears the main form when it is done.
        host->resize(size);
        Ui::SetMainForm(host.get());
        TFrameEditorOrder *editor = open(tile);
        chooseCustomer(editor, "ACME");
        editor->resize(size);
        host->show();
        // Lets the show and resize events run, so that callers measure a finished layout.
        QApplication::processEvents();
        return editor;
    }

    ChooserAnswerer chooser;
    // Filled by the lookup test alone; as a member it outlives the tile which that test leaves.
    std::unique_ptr<TDMTicketNumber> numbers;
};

TEST_P(OrderEditorTest, ACustomerWithoutOrdersLeavesTheDetailsEmptyAndDisabled)
{
    REQUIRE_READY();
    OpenTile tile;
    TFrameEditorOrder *editor = open(tile);
    ASSERT_NE(editor, nullptr);
    chooseCustomer(editor, "BARE");
    // The start of the markup is a help link, so the end is compared: with no order, nothing
    // stands between the link and the closing tag but a space.
    EXPECT_TRUE(editor->dxFormattedLabelOrderDetails->markup().endsWith("Details for Order:[/URL] [/B]"))
        << editor->dxFormattedLabelOrderDetails->markup().toStdString();
    EXPECT_TRUE(editor->dxFormattedLabelOrders->markup().endsWith("Orders for Customer:[/URL] BARE[/B]"));
    EXPECT_FALSE(editor->cxGridOrderDetail->isEnabled());
    // Back on a customer with an order in the same editor, which shows that the empty, disabled
    // state is undone.
    chooseCustomer(editor, "ACME");
    EXPECT_TRUE(editor->dxFormattedLabelOrderDetails->markup().endsWith("Details for Order:[/URL] O-1[/B]"));
    EXPECT_TRUE(editor->cxGridOrderDetail->isEnabled());
    leaveTile(tile);
}

TEST_P(OrderEditorTest, TheLocation2ItemColumnLimitsTheListToTheCurrentMaterial)
{
    REQUIRE_READY();
    OpenTile tile;
    TFrameEditorOrder *editor = open(tile);
    chooseCustomer(editor, "ACME");
    // With FILL current and one station seeded per material, a limited list can be told from the
    // full one by both its count and its description.
    ASSERT_TRUE(editor->OrderModule->QueryItems->locate(QStringLiteral("item"), QStringLiteral("FILL")));
    Ui::GridTableView *view = editor->cxGridOrderDetailDBTableViewStation;
    // Stays null when the view has no such column, and the assertion after the loop then ends the
    // test before it is used.
    Ui::GridColumn *item = nullptr;
    for (int index = 0; index < view->columnCount(); ++index)
        if (view->column(index)->fieldName == "item")
            item = view->column(index);
    ASSERT_NE(item, nullptr);
    Data::Dataset *stations = editor->OrderModule->QueryStation;
    // As the header's quick customisation shows the column.
    item->visible = true;
    view->columnsChanged();
    // The signal stands for the click in the header's menu. It is sent after the visibility has
    // changed, because the editor decides by the column's new state: shown leaves 1 station,
    // hidden brings back 2.
    emit view->headerMenuItemClicked(QStringLiteral("item"));
    EXPECT_EQ(stations->recordCount(), 1);
    EXPECT_EQ(stations->fieldByName("description")->asString(), "Dock FILL");
    item->visible = false;
    view->columnsChanged();
    emit view->headerMenuItemClicked(QStringLiteral("item"));
    EXPECT_EQ(stations->recordCount(), 2) << "with the column hidden every Location 2 of the order shows";
    leaveTile(tile);
}

TEST_P(OrderEditorTest, TheInspectorButtonsWaitWhileARecordIsEditedAndLeavingAsksToSave)
{
    REQUIRE_READY();
    OpenTile tile;
    TFrameEditorOrder *editor = open(tile);
    chooseCustomer(editor, "ACME");
    // The handler is called directly, so the order's inspector comes up without the window having
    // to hold the keyboard focus.
    editor->cxGridOrderEnter();
    EXPECT_EQ(editor->cxLabelTableName->text(), "Order");
    // A child of a window that is not on screen reports itself as not visible, so the button is
    // asked to be visible only if the editor is.
    EXPECT_TRUE(editor->InspectorButtonAddMaterials->isVisible() || !editor->isVisible());
    EXPECT_TRUE(editor->InspectorButtonAddMaterials->isEnabled());
    Data::Dataset *orders = editor->OrderModule->QueryOrder;
    // Editing and cancelling are done on the dataset and no widget is touched: the buttons have to
    // follow the dataset's state by themselves.
    orders->edit();
    EXPECT_FALSE(editor->InspectorButtonAddMaterials->isEnabled());
    EXPECT_FALSE(editor->InspectorButtonResetTotals->isEnabled());
    orders->cancel();
    EXPECT_TRUE(editor->InspectorButtonAddZones->isEnabled());

    // A pending change of the inspector shown is not lost without a word on leaving.
    orders->edit();
    orders->fieldByName("description")->setAsString("Changed");
    // The answer is set beforehand because the question is asked inside leaveTile, which returns
    // when it has been answered.
    answerer->setButton(Ui::mbYes);
    const qsizetype shown = dialogs().size();
    leaveTile(tile);
    ASSERT_EQ(dialogs().size(), shown + 1);
    EXPECT_EQ(dialogs().last(), "Save changes?");
    EXPECT_EQ(scalar(module->GetConnection(), "SELECT description FROM vndrel30_contract").toString(), "Changed") << "Yes posts";

    // The same path with the answer No: the description stored must stay "Changed" from the first
    // round, and "Dropped" must not reach the table.
    editor = open(tile);
    chooseCustomer(editor, "ACME");
    editor->cxGridOrderEnter();
    editor->OrderModule->QueryOrder->edit();
    editor->OrderModule->QueryOrder->fieldByName("description")->setAsString("Dropped");
    answerer->setButton(Ui::mbNo);
    leaveTile(tile);
    EXPECT_EQ(dialogs().last(), "Save changes?");
    EXPECT_EQ(scalar(module->GetConnection(), "SELECT description FROM vndrel30_contract").toString(), "Changed") << "No cancels";
}

// Each detail tab shows its list's inspector, built whole, with its area marked; only the
// Location 1 tab shows the map group with its splitter, collapsed until it is expanded.
TEST_P(OrderEditorTest, EachDetailTabShowsItsInspectorAndOnlyLocation1TheMap)
{
    REQUIRE_READY();
    // Gives the Contacts tab a row, which the check of the e-mail ticket flag at the end needs
    // too.
    run("INSERT INTO vndrel30_contract_contact (contract_row_id, first_name, email_ticket) VALUES ((SELECT row_id FROM vndrel30_contract), 'Dana', 1)");
    OpenTile tile;
    TFrameEditorOrder *editor = open(tile);
    chooseCustomer(editor, "ACME");
    host->show();
    QApplication::processEvents();
    struct Case {
        int tab;
        const char *title;
        // A pointer to the member and not to the inspector, because it is read after the tab has
        // been chosen and so finds an inspector made at that moment.
        Ui::VerticalGrid *TFrameEditorOrder::*inspector;
        bool withButtons;
    };
    // Materials comes last on purpose: arriving at tab 0 from tab 4 is a real change, and the
    // reset button's text checked after the loop is the one of the materials' inspector.
    for (const Case &c : {Case{1, "Zones", &TFrameEditorOrder::HaulRateInspector, true},
                          Case{2, "Location 1", &TFrameEditorOrder::PlacedAtInspector, false},
                          Case{3, "Location 2", &TFrameEditorOrder::StationInspector, false},
                          Case{4, "Contacts", &TFrameEditorOrder::ContactInspector, false},
                          Case{0, "Materials", &TFrameEditorOrder::ItemsInspector, true}}) {
        editor->cxGridOrderDetailTabs->setCurrentIndex(c.tab);
        QApplication::processEvents();
        EXPECT_EQ(editor->cxLabelTableName->text(), c.title);
        Ui::VerticalGrid *shown = editor->*c.inspector;
        ASSERT_NE(shown, nullptr) << c.title;
        // ShownInspector is the editor's own record of the current inspector; it has to agree with
        // the one this tab owns.
        EXPECT_EQ(editor->ShownInspector.data(), shown) << c.title;
        EXPECT_GT(shown->rowCount(), 1) << c.title << ": every row built";
        EXPECT_TRUE(shown->isVisibleTo(editor)) << c.title;
        EXPECT_TRUE(editor->dxLayoutItemOrderDetailsImage->isVisibleTo(editor)) << c.title << ": the details are marked";
        EXPECT_FALSE(editor->dxLayoutItemCustomersImage->isVisibleTo(editor));
        // The buttons belong to the Materials and Zones inspectors; on the other tabs they must be
        // gone, not just disabled.
        EXPECT_EQ(editor->InspectorButtonAddMaterials->isVisibleTo(editor), c.withButtons) << c.title;
        const bool map = c.tab == 2;
        EXPECT_EQ(editor->dxLayoutGroupFrameMap->isVisible(), map) << c.title;
        EXPECT_EQ(editor->dxLayoutSplitterItemFrameMap->isVisible(), map) << c.title;
        EXPECT_FALSE(editor->dxLayoutGroupFrameMap->isExpanded()) << c.title;
        EXPECT_EQ(editor->MapFrame, nullptr) << c.title << ": no map before the group is expanded";
    }
    EXPECT_EQ(editor->InspectorButtonResetTotals->text(), "Reset Daily Total") << "one material's figures";
    // The contact's e-mail ticket flag is a check box.
    int checkBoxes = 0;
    // Adds 1 for a row that has both the field and the check box, so the sum is 0 if the flag is
    // edited in another way and 2 if it is listed twice.
    for (const Ui::VerticalGridRow *row : editor->ContactInspector->allRows())
        checkBoxes += row->fieldName == "email_ticket" && row->properties.editClass == Ui::EditPropertiesClass::CheckBox;
    EXPECT_EQ(checkBoxes, 1);
    leaveTile(tile);
}

// The Location 1 map: made on the first expansion only, 0.4 of the main window high, following
// the focused Location 1 row; a row without coordinates is searched by its description.
TEST_P(OrderEditorTest, TheLocation1MapFollowsTheFocusedRowAndSearchesARowWithoutCoordinates)
{
    REQUIRE_READY();
    // One row with coordinates and one without cover both ways of placing the map. North Gate has
    // the later date, so it is the row the list starts on.
    run("INSERT INTO vndrel30_placed_at (contract_row_id, contract_id, description, ticket_date, location_latitude, location_longitude) VALUES "
        "((SELECT row_id FROM vndrel30_contract), 'O-1', 'North Gate', '2026-12-02 08:00:00', 49.2827, -123.1207), "
        "((SELECT row_id FROM vndrel30_contract), 'O-1', 'Dock 1', '2026-12-01 08:00:00', NULL, NULL)");
    // A local server takes the place of the tile and search services: the test needs no network
    // and can read which texts were searched.
    MapTileServer server;
    TAppSettings *settings = GetAppSettings();
    // Both addresses are set before the map is made, so that no request goes elsewhere. They are
    // cleared again at the end, since the server ends with this test.
    settings->TileUrlRoad = server.tileTemplate(QStringLiteral("road"));
    settings->GeocodeUrl = server.searchTemplate();
    host->resize(1000, 1000);
    Ui::SetMainForm(host.get());
    OpenTile tile;
    TFrameEditorOrder *editor = open(tile);
    editor->resize(1000, 1000);
    chooseCustomer(editor, "ACME");
    host->show();
    editor->cxGridOrderDetailTabs->setCurrentIndex(2);
    QApplication::processEvents();
    ASSERT_TRUE(editor->dxLayoutGroupFrameMap->isVisible());
    editor->dxLayoutGroupFrameMap->setExpanded(true); // as its button does
    // Read straight after the expansion, before events are processed: the map is made within that
    // call.
    TFrameMap *map = editor->MapFrame;
    ASSERT_NE(map, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(map->GetDataSource()->dataSet(), editor->OrderModule->QueryPlacedAt);
    EXPECT_TRUE(map->isVisibleTo(editor));
    EXPECT_FALSE(map->dxLayoutGroup1->showBorder());
    EXPECT_FALSE(editor->cxLabelDummy->isVisibleTo(editor));
    auto *panes = editor->findChild<QSplitter *>(QStringLiteral("dxLayoutGroupRightPanes"));
    ASSERT_NE(panes, nullptr);
    // The second size is the pane below the splitter: 0.4 * 1000 = 400.
    EXPECT_EQ(panes->sizes().value(1), 400) << "0.4 of a main window 1000 high";
    // Made, the map shows the focused row, the newest: "North Gate", at its coordinates.
    EXPECT_NEAR(map->GetCenterLatitude(), 49.2827, 1e-9);
    EXPECT_NEAR(map->GetCenterLongitude(), -123.1207, 1e-9);
    // Gives a search sent by mistake the time to arrive; without the wait, the empty list would
    // prove nothing.
    QTest::qWait(100);
    EXPECT_TRUE(server.searches().isEmpty()) << "a row with coordinates is not looked up";

    Data::Query *rows = editor->OrderModule->QueryPlacedAt;
    rows->next();
    ASSERT_EQ(rows->fieldByName("description")->asString(), "Dock 1");
    // The search runs over the network stack and arrives later, so it is waited for. The whole
    // list is compared, which also shows that one search was made and not several.
    ASSERT_TRUE(WaitFor([&] { return server.searches() == QStringList{"Dock 1"}; }));
    // Moves the map away first. If the search had left it at North Gate, the check after going
    // back would pass even if the row were not followed.
    map->SetLocation(10, 10);
    rows->prior();
    EXPECT_NEAR(map->GetCenterLatitude(), 49.2827, 1e-9);
    EXPECT_NEAR(map->GetCenterLongitude(), -123.1207, 1e-9);

    // The map must be kept through a collapse; the pointer compared below would differ if the
    // expansion had built another.
    editor->dxLayoutGroupFrameMap->setExpanded(false);
    editor->dxLayoutGroupFrameMap->setExpanded(true);
    EXPECT_EQ(editor->MapFrame, map) << "a second expansion makes no second map";
    editor->cxGridOrderDetailTabs->setCurrentIndex(3);
    QApplication::processEvents();
    EXPECT_FALSE(map->isVisibleTo(editor)) << "Location 2 hides the map";
    settings->TileUrlRoad.clear();
    settings->GeocodeUrl.clear();
    // Clears the pointer to the host, which belongs to the fixture and does not outlast the test.
    Ui::SetMainForm(nullptr);
    leaveTile(tile);
}

// The text an inspector shows in the value cell of its row bound to the field.
QString InspectorText(Ui::VerticalGrid *inspector, const char *fieldName)
{
    QAbstractItemModel *model = inspector->model();
    // Walks the rows depth first and stops at the first match. A null string means "not in this
    // branch" and an empty one is a value found, which is why the result is tested with isNull. It
    // is a std::function because the lambda has to call itself.
    std::function<QString(const QModelIndex &)> find = [&](const QModelIndex &parent) -> QString {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            // Column 0 holds the caption and column 1 the value; the index of the caption also
            // carries the pointer to its grid row, and child rows hang below it.
            const QModelIndex caption = model->index(row, 0, parent);
            const auto *gridRow = static_cast<const Ui::VerticalGridRow *>(caption.internalPointer());
            // A row bound to one field answers with its whole text. For a row of several cells the
            // text is split at two spaces, so "A  B" gives "B" for cell 1, and a cell beyond the
            // last part gives a null string.
            if (gridRow && gridRow->fieldName == QLatin1String(fieldName))
                return model->index(row, 1, parent).data(Qt::DisplayRole).toString();
            // A row of several cells shows their texts side by side.
            for (int cell = 0; gridRow && cell < gridRow->cells.size(); ++cell)
                if (gridRow->cells[cell].fieldName == QLatin1String(fieldName))
                    return model->index(row, 1, parent).data(Qt::DisplayRole).toString().split(QStringLiteral("  ")).value(cell);
            if (const QString inner = find(caption); !inner.isNull())
                return inner;
        }
        return QString();
    };
    return find(QModelIndex());
}

TEST_P(OrderEditorTest, InspectorLookupsShowTheListsTextOfTheirKeys)
{
    REQUIRE_READY();
    // The module holds the dataset of ticket numbers from which the ticket tables are taken; the
    // seeded rows are replaced by one with a known description.
    numbers.reset(Ui::Create<TDMTicketNumber>(nullptr));
    run("DELETE FROM vndrel30_ticket_number");
    run("INSERT INTO vndrel30_ticket_number (table_name, description, next_ticket_number) VALUES ('shipment_ticket', 'Shipment Tickets', 1)");
    // The order counts: the row is inserted, the dataset reads it, the table family is updated
    // from the dataset, and then the lookup lists are loaded. The tile opens after that and finds
    // the description for its key.
    numbers->QueryTicketNumber->open();
    TicketTableFamily::Update(numbers->QueryTicketNumber);
    DMLookupTables->LoadTicketTables();
    run("UPDATE vndrel30_customer SET ticket_table = 'shipment_ticket' WHERE customer_id = 'ACME'");
    run("UPDATE vndrel30_contract SET ticket_table = 'shipment_ticket'");
    // Two contacts with different codes: the inspector must turn 0 into "To" and 2 into "Bcc"
    // instead of showing the numbers.
    run("INSERT INTO vndrel30_contract_contact (contract_row_id, first_name, email_ticket, email_ticket_via) VALUES "
        "((SELECT row_id FROM vndrel30_contract), 'Dana', 1, 0), ((SELECT row_id FROM vndrel30_contract), 'Eli', 1, 2)");
    OpenTile tile;
    TFrameEditorOrder *editor = open(tile);
    chooseCustomer(editor, "ACME");
    host->show();
    QApplication::processEvents();
    ASSERT_NE(editor->CustomerInspector, nullptr);
    EXPECT_EQ(InspectorText(editor->CustomerInspector, "ticket_table"), "Shipment Tickets");
    editor->cxGridOrderEnter(); // the order list takes the focus
    ASSERT_NE(editor->OrderInspector, nullptr);
    EXPECT_EQ(InspectorText(editor->OrderInspector, "ticket_table"), "Shipment Tickets");
    editor->cxGridOrderDetailTabs->setCurrentIndex(4);
    QApplication::processEvents();
    Data::Dataset *contacts = editor->ContactInspector->dataSet();
    ASSERT_NE(contacts, nullptr);
    // Moving the dataset changes the inspector's record, so the same field is read for one contact
    // and then for the other.
    ASSERT_TRUE(contacts->locate(QStringLiteral("first_name"), QStringLiteral("Dana")));
    EXPECT_EQ(InspectorText(editor->ContactInspector, "email_ticket_via"), "To");
    ASSERT_TRUE(contacts->locate(QStringLiteral("first_name"), QStringLiteral("Eli")));
    EXPECT_EQ(InspectorText(editor->ContactInspector, "email_ticket_via"), "Bcc");
    // A key the list does not hold shows as it is stored.
    run("UPDATE vndrel30_customer SET ticket_table = 'old_ticket' WHERE customer_id = 'ACME'");
    // The update went to the database past the dataset, so the dataset has to read again; the
    // customer is then located anew because its position is not counted on after a refresh.
    editor->OrderModule->CustomerModule->QueryCustomer->refresh();
    chooseCustomer(editor, "ACME");
    EXPECT_EQ(InspectorText(editor->CustomerInspector, "ticket_table"), "old_ticket");
    leaveTile(tile);
}

// On a new day an item's figures of today read 0 until its first load, as the weighing screen's
// panel shows them; an item loaded today shows its own, and clearing them still stores 0.
TEST_P(OrderEditorTest, TodaysFiguresOfAnItemLastLoadedYesterdayReadZero)
{
    REQUIRE_READY();
    const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // The stored figures, 4 loads and 52.5, are not zero, so a 0 in the inspector can come only
    // from the date of the last load. FILL gets today's date and must show its 2 loads and 30.25.
    run(QStringLiteral("UPDATE vndrel30_contract_item SET loads_today = 4, quantity_today = 52.5, date_last_load = '%1' WHERE item = 'SAND'")
            .arg(yesterday));
    run(QStringLiteral("UPDATE vndrel30_contract_item SET loads_today = 2, quantity_today = 30.25, date_last_load = '%1' WHERE item = 'FILL'")
            .arg(today));
    OpenTile tile;
    TFrameEditorOrder *editor = open(tile);
    chooseCustomer(editor, "ACME");
    host->show();
    editor->cxGridOrderDetailEnter(); // the materials list takes the focus
    QApplication::processEvents();
    ASSERT_NE(editor->ItemsInspector, nullptr);
    Data::Dataset *items = editor->OrderModule->QueryItems;
    ASSERT_TRUE(items->locate(QStringLiteral("item"), QStringLiteral("SAND")));
    EXPECT_EQ(InspectorText(editor->ItemsInspector, "loads_today"), "0");
    // Compared as a number, so the decimals in which the quantity is shown do not matter.
    EXPECT_EQ(InspectorText(editor->ItemsInspector, "quantity_today").toDouble(), 0.0);
    EXPECT_EQ(items->fieldByName(QStringLiteral("loads_to_date"))->asInteger(), 0) << "only today's figures follow the day";

    ASSERT_TRUE(items->locate(QStringLiteral("item"), QStringLiteral("FILL")));
    EXPECT_EQ(InspectorText(editor->ItemsInspector, "loads_today"), "2");
    EXPECT_EQ(InspectorText(editor->ItemsInspector, "quantity_today").toDouble(), 30.25);
    ASSERT_EQ(editor->InspectorButtonResetTotals->text(), "Reset Daily Total");
    // The button works on the current record, FILL. The post writes the change, and the query
    // after it reads the table itself, past the dataset's own rule for today's figures.
    editor->InspectorButtonResetTotals->click();
    items->post();
    EXPECT_EQ(module->GetConnection()->execSQLScalar(QStringLiteral("SELECT loads_today FROM vndrel30_contract_item WHERE item = 'FILL'")).toInt(), 0);

    // An edit of an item from a day gone by writes what it changed, not the shown figures.
    ASSERT_TRUE(items->locate(QStringLiteral("item"), QStringLiteral("SAND")));
    // SAND holds 4 in the table and shows 0. Writing the record as shown would store that 0, so
    // after a change of the description alone the table must still say 4.
    items->edit();
    items->fieldByName(QStringLiteral("description"))->setAsString(QStringLiteral("Washed sand"));
    items->post();
    EXPECT_EQ(module->GetConnection()->execSQLScalar(QStringLiteral("SELECT loads_today FROM vndrel30_contract_item WHERE item = 'SAND'")).toInt(), 4);
    items->refresh();
    // Located again, because the checks need SAND and the refresh may have moved the dataset.
    ASSERT_TRUE(items->locate(QStringLiteral("item"), QStringLiteral("SAND")));
    EXPECT_EQ(items->fieldByName(QStringLiteral("loads_today"))->asInteger(), 0) << "a refresh reads by the same rule";
    EXPECT_EQ(items->fieldByName(QStringLiteral("description"))->asString(), "Washed sand");
    leaveTile(tile);
}

// The customisation form changes the layout; its end writes the layout file, which the next
// start reads; Reset deletes it and shows the layout as designed.
TEST_P(OrderEditorTest, CustomizeIsKeptForTheNextStartAndResetBringsBackTheDesign)
{
    REQUIRE_READY();
    OpenTile tile;
    TFrameEditorOrder *editor = open(tile);
    host->show();
    QApplication::processEvents();
    ASSERT_TRUE(editor->ActionLayoutCustomize->isEnabled());
    ASSERT_TRUE(editor->PopupMenu1->actions().contains(editor->ActionLayoutCustomize));
    // The call returns with the form open, so the test can go on working in the form and the
    // editor side by side.
    editor->ActionLayoutCustomize->trigger();
    QDialog *form = editor->dxLayoutControl1->customizationForm();
    ASSERT_TRUE(form && form->isVisible());
    auto *tree = form->findChild<QTreeWidget *>();
    ASSERT_NE(tree, nullptr);
    // The item sits somewhere below the group nodes, hence the recursive search; exactly one match
    // makes sure that the right node is unchecked.
    const QList<QTreeWidgetItem *> nodes = tree->findItems("Customer Title", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(nodes.size(), 1);
    // Unchecking hides the item in the editor at once, while the file is still absent: it is
    // written when the form closes.
    nodes[0]->setCheckState(0, Qt::Unchecked); // the user's click
    EXPECT_FALSE(editor->dxLayoutItemCustomers->isVisible());
    const QString layoutFile = editor->LayoutFileName;
    EXPECT_FALSE(QFileInfo::exists(layoutFile));
    form->close();
    EXPECT_FALSE(editor->dxLayoutControl1->isCustomization());
    ASSERT_TRUE(QFileInfo::exists(layoutFile)) << "saved when the customisation ends";
    // The file has a section per layout item. The names of the two format files are kept in it as
    // captions of labelled items, which is how they come back at the next start.
    const Sys::IniFile saved = Sys::IniFile::load(layoutFile);
    EXPECT_EQ(saved.value("dxLayoutItemCustomers", "Visible"), "False");
    EXPECT_EQ(saved.value("dxLayoutLabeledItemQuoteFileName", "Caption"), editor->QuoteFormatFileName) << "the format files go with the layout";
    EXPECT_EQ(saved.value("dxLayoutLabeledItemOrderFileName", "Caption"), editor->OrderFormatFileName);
    leaveTile(tile);

    editor = open(tile);
    EXPECT_FALSE(editor->dxLayoutItemCustomers->isVisible()) << "the next start reads the layout file";
    // The first layout file made the title hidden; Reset must show it again in the open editor as
    // well as delete the file.
    editor->ActionLayoutReset->trigger();
    EXPECT_FALSE(QFileInfo::exists(layoutFile));
    EXPECT_TRUE(editor->dxLayoutItemCustomers->isVisible());
    const QString reports = QDir(TDMFolderUtils().GetDataFolder()).filePath("Report");
    EXPECT_EQ(editor->QuoteFormatFileName, QDir(reports).filePath("Quote.fr3")) << "the format files of a first start";
    leaveTile(tile);
}

// The splitters give the inspector side 0.45 of the main window's width, the orders with their
// details 0.6 of its height and the details half of that.
TEST_P(OrderEditorTest, TheSplittersSizeTheAreasFromTheMainWindow)
{
    REQUIRE_READY();
    host->resize(1000, 1000);
    Ui::SetMainForm(host.get());
    OpenTile tile;
    TFrameEditorOrder *editor = open(tile);
    editor->resize(1000, 1000);
    host->show();
    QApplication::processEvents();
    const auto paneAfter = [editor](const char *group) {
        // Takes the size of the pane after the splitter. It returns -1 if the splitter is not
        // built or does not have two panes, so that the comparison fails with a clear number.
        auto *panes = editor->findChild<QSplitter *>(QLatin1String(group) + "Panes");
        return panes && panes->count() == 2 ? panes->sizes().at(1) : -1;
    };
    // The 449 is what RightGroupWidth gives for 1000, one less than the plain 0.45 * 1000 = 450.
    EXPECT_EQ(paneAfter("Root"), 449);
    EXPECT_EQ(paneAfter("dxLayoutGroupGrids"), 600);
    // The details are the lower half of the 600 given to the orders and their details.
    EXPECT_EQ(paneAfter("dxLayoutGroupOrders"), 300);
    Ui::SetMainForm(nullptr);
    leaveTile(tile);
}

// Each inspector's captions read whole in the room of a notebook's and an office's screen, and in
// every width between (the navigation bar open or closed): a caption goes on in a second line only
// where the values beside it would keep less than two fifths of the inspector; half of the
// inspector broke "Phone 1 Description / Phone 1" at widths that had room for it. A caption of
// two words never breaks.
TEST_P(OrderEditorTest, EachInspectorsCaptionsStandOnOneLine)
{
    REQUIRE_READY();
    run("INSERT INTO vndrel30_contract_contact (contract_row_id, first_name, email_ticket) VALUES ((SELECT row_id FROM vndrel30_contract), 'Dana', 1)");
    QList<QSize> rooms{QSize(924, 518), QSize(1266, 686)};
    // From 744 to 1266 in steps of 18 makes 30 widths; with the two sizes above, the tile is
    // opened and measured 32 times.
    for (int width = 744; width <= 1266; width += 18)
        rooms << QSize(width, 518);
    for (const QSize room : rooms) {
        OpenTile tile;
        TFrameEditorOrder *editor = openShown(tile, room);
        ASSERT_NE(editor, nullptr);
        // Each inspector as the clerk brings it up: entering the customers' or the orders' list,
        // or choosing a tab of the order's details.
        const struct {
            const char *title;
            // Brings one inspector up in the editor of this room; the lambdas capture that editor,
            // so the table is built anew for each room.
            std::function<void()> bring;
            Ui::VerticalGrid *TFrameEditorOrder::*inspector;
        } inspectors[] = {{"Customer", [editor] { editor->cxGridCustomerEnter(); }, &TFrameEditorOrder::CustomerInspector},
                          {"Order", [editor] { editor->cxGridOrderEnter(); }, &TFrameEditorOrder::OrderInspector},
                          {"Materials", [editor] {
                               // A tile opens on tab 0, and choosing the current tab again would
                               // change nothing. Going by tab 1 makes the choice of tab 0 a real
                               // one.
                               editor->cxGridOrderDetailTabs->setCurrentIndex(1);
                               editor->cxGridOrderDetailTabs->setCurrentIndex(0);
                           },
                           &TFrameEditorOrder::ItemsInspector},
                          {"Zones", [editor] { editor->cxGridOrderDetailTabs->setCurrentIndex(1); }, &TFrameEditorOrder::HaulRateInspector},
                          {"Location 1", [editor] { editor->cxGridOrderDetailTabs->setCurrentIndex(2); }, &TFrameEditorOrder::PlacedAtInspector},
                          {"Location 2", [editor] { editor->cxGridOrderDetailTabs->setCurrentIndex(3); }, &TFrameEditorOrder::StationInspector},
                          {"Contacts", [editor] { editor->cxGridOrderDetailTabs->setCurrentIndex(4); }, &TFrameEditorOrder::ContactInspector}};
        for (const auto &shown : inspectors) {
            // Names the inspector and the room in a failure message, which would otherwise not
            // tell which of the many combinations broke a caption.
            SCOPED_TRACE(std::string(shown.title) + " in " + std::to_string(room.width()) + " x " + std::to_string(room.height()));
            shown.bring();
            QApplication::processEvents();
            // Read after the inspector has been brought up, since the member may be null until
            // then.
            Ui::VerticalGrid *inspector = editor->*shown.inspector;
            ASSERT_NE(inspector, nullptr);
            ASSERT_TRUE(inspector->isVisibleTo(editor));
            // The limit for a broken caption: with a line spacing of 16 it is 32, so a line of 16
            // with some padding stays below it and two lines reach it.
            const int twoLines = 2 * inspector->fontMetrics().lineSpacing();
            // Every caption shown, and whether it takes two lines of text in its column (the row
            // may be higher for its value).
            std::function<void(const QModelIndex &)> look = [&](const QModelIndex &parent) {
                const QAbstractItemModel *model = inspector->model();
                for (int row = 0; row < model->rowCount(parent); ++row) {
                    // A hidden row is left out together with the rows below it, as the recursion
                    // is skipped too.
                    if (inspector->isRowHidden(row, parent))
                        continue;
                    const QModelIndex caption = model->index(row, 0, parent);
                    const QString text = caption.data().toString();
                    // A row given a height of its own (a note, a picture) is as high as that.
                    if (static_cast<const Ui::VerticalGridRow *>(caption.internalPointer())->height > 0) {
                        // Its height says nothing about its caption, so the row is not measured,
                        // but the rows below it still are.
                        look(caption);
                        continue;
                    }
                    // The delegate wraps the caption by the width in the option's rectangle and
                    // measures it with the option's font, so both are taken from the inspector.
                    // The hint is for the caption alone, while the row's real height would include
                    // the value.
                    QStyleOptionViewItem option;
                    option.initFrom(inspector);
                    option.rect = inspector->visualRect(caption);
                    const bool broken = inspector->itemDelegateForIndex(caption)->sizeHint(option, caption).height() >= twoLines;
                    const int values = inspector->viewport()->width() - inspector->rowHeaderWidth();
                    // In an inspector 500 wide the limit is 500 * 2 / 5 + 1 = 201. A caption
                    // column of 300 leaves 200 for the values and may break its text; one of 290
                    // leaves 210 and may not. The extra pixel allows for the rounding of whole
                    // numbers.
                    const bool roomIsShort = values <= inspector->viewport()->width() * 2 / 5 + 1;
                    // A single space in the simplified text means two words, and those must stay
                    // on one line even where the room is short.
                    if (!roomIsShort || text.simplified().count(' ') == 1) {
                        EXPECT_FALSE(broken) << "\"" << text.toStdString() << "\" goes over two lines in a caption column of "
                                             << inspector->rowHeaderWidth() << " px, the values have " << values;
                    }
                    look(caption);
                }
            };
            // An invalid index is the root of the model, so the walk starts at the top rows.
            look(QModelIndex());
        }
        // Done within the loop, because the next room makes the host the main form again.
        Ui::SetMainForm(nullptr);
        leaveTile(tile);
    }
}

// The inspector is at most 640 wide, kept to the left of a wider side; the orders keep 4 pixels
// below the splitter over them.
TEST_P(OrderEditorTest, TheInspectorIsAtMost640WideAndTheOrdersKeepTheirSpaceAbove)
{
    REQUIRE_READY();
    host->resize(1600, 900);
    Ui::SetMainForm(host.get());
    OpenTile tile;
    TFrameEditorOrder *editor = open(tile);
    editor->resize(1600, 900);
    host->show();
    QApplication::processEvents();
    auto *inspector = editor->findChild<QWidget *>("dxLayoutGroupInspector");
    auto *right = editor->findChild<QWidget *>("dxLayoutGroupRight");
    ASSERT_TRUE(inspector && right);
    // Makes sure that the side really is wider than 640, so the width checked next comes from the
    // limit and not from a lack of room; 0.45 * 1600 is about 720.
    ASSERT_GT(right->width(), 700) << "0.45 of 1600";
    EXPECT_EQ(inspector->width(), 640);
    // Measured from the left edge of the right side: the spare width must lie to the right of the
    // inspector.
    EXPECT_EQ(inspector->mapTo(right, QPoint(0, 0)).x(), 0);
    // At 500 the side is narrower than the limit of 640, so the inspector has to shrink with it.
    // The lower bound of 300 catches one that collapses instead of following.
    editor->dxLayoutSplitterInspector->setPosition(500); // as the user drags the splitter
    QApplication::processEvents();
    EXPECT_LE(inspector->width(), 500) << "the splitter narrows it";
    EXPECT_GT(inspector->width(), 300);

    auto *panes = editor->findChild<QSplitter *>("dxLayoutGroupGridsPanes");
    auto *orders = editor->findChild<QWidget *>("dxLayoutGroupOrders");
    ASSERT_TRUE(panes && orders && panes->count() == 2);
    // The position is taken within the splitter's second pane, so 4 is the gap right below the
    // splitter.
    EXPECT_EQ(orders->mapTo(panes->widget(1), QPoint(0, 0)).y(), 4);
    Ui::SetMainForm(nullptr);
    leaveTile(tile);
}

// The orders list and the order's materials are shown with every header and cell whole at
// 1366 x 768: their many columns take the widths their texts need, and each list scrolls
// sideways for the ones that do not fit.
TEST_P(OrderEditorTest, TheOrdersListShowsItsHeadersWholeOnTheFirstShow)
{
    REQUIRE_READY();
    OpenTile tile;
    TFrameEditorOrder *editor = openShown(tile, QSize(1366, 768));
    CustomizeTreeWords::keepScreenshot(QStringLiteral("order-editor-orders-headers.png"));
    // Both lists are measured in the same window; an empty result means that no header or cell is
    // cut, and otherwise the message names the cut texts.
    for (Ui::GridTableView *list : {editor->cxGridOrderDBTableView1, editor->cxGridOrderDetailDBTableViewItems})
        EXPECT_TRUE(CutTexts(list).isEmpty()) << list->objectName().toStdString() << " cuts: " << CutTexts(list).join(", ").toStdString();
    Ui::SetMainForm(nullptr);
    leaveTile(tile);
}

// The inspector's title stands beside its expand button. Collapsed, the inspector keeps the
// button and its title (what would open), at the top of the right side; the side keeps its
// width, and expanded again the inspector is back at its width with the title of the list that
// has the focus.
TEST_P(OrderEditorTest, TheInspectorCollapsesToItsButtonAtTheTopAndExpandsWithItsTitle)
{
    REQUIRE_READY();
    OpenTile tile;
    TFrameEditorOrder *editor = openShown(tile, QSize(1600, 900));
    // Widgets are looked up by name every time, because collapsing or expanding can build the
    // layout again and leave earlier pointers invalid. That is why the title and the inspector's
    // group are fetched anew after each click.
    const auto built = [editor](const char *name) { return editor->findChild<QWidget *>(QLatin1String(name)); };
    const auto rightPane = [editor] {
        auto *panes = editor->findChild<QSplitter *>("RootPanes");
        return panes && panes->count() == 2 ? panes->sizes().at(1) : -1;
    };
    // The click may only mark the layout for rebuilding. Events are processed, a rebuild still
    // waiting is forced, and events run once more so that the new widgets have their sizes. A
    // button that is not found ends this lambda, not the test.
    const auto clickExpandButton = [&] {
        auto *button = editor->findChild<QToolButton *>("dxLayoutGroupInspectorExpandButton");
        ASSERT_NE(button, nullptr);
        button->click();
        QApplication::processEvents();
        editor->dxLayoutControl1->rebuildIfPending();
        QApplication::processEvents();
    };
    auto *title = qobject_cast<QLabel *>(built("dxLayoutGroupInspectorCaption"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->text().contains("Customer") && title->text().contains("color:#")) << title->text().toStdString();
    EXPECT_EQ(built("dxLayoutGroupInspector")->width(), 640);
    // Kept as the measure for the rest of the test: neither collapsing nor expanding may move the
    // splitter away from it.
    const int sideWidth = rightPane();
    EXPECT_EQ(sideWidth, TFrameEditorOrder::RightGroupWidth(1600));

    clickExpandButton();
    QWidget *inspector = built("dxLayoutGroupInspector");
    QWidget *right = built("dxLayoutGroupRight");
    ASSERT_TRUE(inspector && right);
    // The layout group keeps its caption flag when collapsed; the label looked up next shows that
    // the caption was really built.
    EXPECT_TRUE(editor->dxLayoutGroupInspector->isCaptionVisible());
    title = qobject_cast<QLabel *>(built("dxLayoutGroupInspectorCaption"));
    ASSERT_NE(title, nullptr) << "the collapsed group keeps its caption";
    EXPECT_TRUE(title->isVisibleTo(editor));
    EXPECT_TRUE(title->text().contains("Customer")) << title->text().toStdString();
    CustomizeTreeWords::keepScreenshot(QStringLiteral("order-editor-inspector-collapsed.png"));
    EXPECT_FALSE(editor->CustomerInspector->isVisibleTo(editor));
    // Taken relative to the right side: a collapsed group placed in the middle or at the bottom
    // would give a large y.
    EXPECT_LE(inspector->mapTo(right, QPoint(0, 0)).y(), 2) << "at the top of the right side";
    EXPECT_LT(inspector->height(), 60);
    EXPECT_LE(inspector->width(), 640);
    EXPECT_EQ(rightPane(), sideWidth) << "the splitter stays where it was";

    editor->cxGridOrderEnter(); // the focus moves on while the inspector is collapsed
    QApplication::processEvents();
    // Entering the orders changes the inspector to be shown but must not open the group; the click
    // afterwards brings up the order's inspector with its title.
    EXPECT_FALSE(editor->dxLayoutGroupInspector->isExpanded());
    clickExpandButton();
    title = qobject_cast<QLabel *>(built("dxLayoutGroupInspectorCaption"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->text().contains("Order")) << title->text().toStdString();
    EXPECT_EQ(built("dxLayoutGroupInspector")->width(), 640);
    EXPECT_EQ(rightPane(), sideWidth);
    EXPECT_TRUE(editor->OrderInspector->isVisibleTo(editor));
    Ui::SetMainForm(nullptr);
    leaveTile(tile);
}

// A collapsed inspector is collapsed at the next start; a layout file that knows no such state
// (an earlier version's, which hid the caption) shows the inspector with its title; Reset keeps
// the title of the inspector shown.
TEST_P(OrderEditorTest, TheInspectorStaysCollapsedAtTheNextStartAndResetKeepsItsTitle)
{
    REQUIRE_READY();
    OpenTile tile;
    TFrameEditorOrder *editor = open(tile);
    editor->dxLayoutGroupInspector->setExpanded(false); // as the button does
    // Taken while the editor is alive, because the file is edited after it has been left.
    const QString layoutFile = editor->LayoutFileName;
    leaveTile(tile);

    editor = open(tile);
    EXPECT_FALSE(editor->dxLayoutGroupInspector->isExpanded());
    EXPECT_TRUE(editor->dxLayoutGroupInspector->isCaptionVisible()) << "collapsed, it keeps its caption";
    // Expanded before leaving, so that the file gets an "Expanded=True" for the inspector which
    // the next step can take out.
    editor->dxLayoutGroupInspector->setExpanded(true);
    EXPECT_TRUE(editor->dxLayoutGroupInspector->isCaptionVisible());
    leaveTile(tile);

    // The inspector's group state line is its own; the map group keeps the other.
    QByteArray text = Sys::IniFile::load(layoutFile).toText();
    // The two lines are the inspector's True and the map group's False. The counts guard the
    // replacement below: with a second True it would remove the state of both groups.
    ASSERT_EQ(text.count("Expanded="), 2);
    ASSERT_EQ(text.count("Expanded=True"), 1);
    text.replace("Expanded=True", "");
    Sys::IniFile earlier = Sys::IniFile::parse(text);
    ASSERT_FALSE(earlier.contains("dxLayoutGroupInspector", "Expanded"));
    // Together with the line taken out, this gives a file that says the caption is hidden and
    // nothing about the group being expanded. The editor must then open expanded and show the
    // caption all the same.
    earlier.setValue("dxLayoutGroupInspector", "CaptionVisible", "False");
    // Written while no editor is open, since leaving one would write its own layout over this
    // file.
    ASSERT_TRUE(earlier.save(layoutFile));
    editor = open(tile);
    EXPECT_TRUE(editor->dxLayoutGroupInspector->isExpanded());
    EXPECT_TRUE(editor->dxLayoutGroupInspector->isCaptionVisible());
    // Moves away from the customers' inspector, so that a Reset that fell back to the first title
    // could be told from one that keeps the current title.
    editor->cxGridOrderEnter();
    editor->ActionLayoutReset->trigger();
    EXPECT_EQ(editor->dxLayoutGroupInspector->caption(), TFrameEditorOrder::FormatInspectorTitle("Order"));
    leaveTile(tile);
}

// A click on the customers' or the orders' title shows that list's inspector, and the list takes
// the focus, so that the inspector edits the list that has it. A click on the title's help link
// changes neither.
TEST_P(OrderEditorTest, AClickOnAListsTitleShowsItsInspectorAndGivesItTheFocus)
{
    REQUIRE_READY();
    OpenTile tile;
    TFrameEditorOrder *editor = open(tile);
    chooseCustomer(editor, "ACME");
    host->show();
    // The application has a focus widget only while one of its windows is active, and the checks
    // below ask for it.
    QApplication::setActiveWindow(host.get());
    QApplication::processEvents();
    const auto clickTitleText = [](QLabel *title) {
        // The key after the link: "Orders for Customer: ACME".
        QTest::mouseClick(title, Qt::LeftButton, {}, QPoint(title->width() - 3, title->height() / 2));
        QApplication::processEvents();
    };
    clickTitleText(editor->dxFormattedLabelOrders);
    EXPECT_EQ(editor->ShownInspector.data(), editor->OrderInspector);
    // A widget is not its own ancestor, so the view itself is accepted next to any widget inside
    // it.
    EXPECT_TRUE(editor->cxGridOrderDBTableView1->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == editor->cxGridOrderDBTableView1);
    EXPECT_TRUE(editor->dxLayoutItemOrdersImage->isVisibleTo(editor)) << "the orders are marked";

    // Moves the editor to another inspector first, so that the click on the customers' title has
    // something to change.
    editor->cxGridOrderDetailTabs->setCurrentIndex(1);
    QApplication::processEvents();
    ASSERT_EQ(editor->ShownInspector.data(), editor->HaulRateInspector);
    clickTitleText(editor->dxFormattedLabelCustomers);
    EXPECT_EQ(editor->ShownInspector.data(), editor->CustomerInspector);
    EXPECT_EQ(editor->cxLabelTableName->text(), "Customer");
    EXPECT_TRUE(editor->dxLayoutItemCustomersImage->isVisibleTo(editor));
    EXPECT_FALSE(editor->dxLayoutItemOrderDetailsImage->isVisibleTo(editor));
    EXPECT_TRUE(editor->cxGridCustomerDBTableView1->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == editor->cxGridCustomerDBTableView1);

    // With the mouse over the link, the click is the link's.
    emit editor->dxFormattedLabelOrders->linkHovered(QStringLiteral("help"));
    // The release is sent straight to the label while the link counts as hovered, a state set by
    // the signal and not by the position. Had it been taken as a click on the title, the orders'
    // inspector would now be shown.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), editor->dxFormattedLabelOrders->mapToGlobal(QPointF(2, 2)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(editor->dxFormattedLabelOrders, &release);
    EXPECT_EQ(editor->ShownInspector.data(), editor->CustomerInspector);
    // An empty link says that the mouse has left it, which ends the hovered state before the tile
    // is left.
    emit editor->dxFormattedLabelOrders->linkHovered(QString());
    leaveTile(tile);
}

// The customer list leaves out the address and terms, whatever the case of the column's name.
TEST_P(OrderEditorTest, TheCustomerListHidesItsColumnsWhateverTheirCase)
{
    REQUIRE_READY();
    // The quotes keep the capital letter, which PostgreSQL would otherwise fold to lower case. The
    // column is renamed before the tile opens, so the grid builds its columns with the new name.
    run("ALTER TABLE vndrel30_customer RENAME COLUMN city TO \"City\"");
    OpenTile tile;
    TFrameEditorOrder *editor = open(tile);
    Ui::GridTableView *view = editor->cxGridCustomerDBTableView1;
    QStringList shown;
    // Without this the test would pass for a grid that has no such column at all, as an absent
    // column is not shown either.
    bool cityFound = false;
    for (int index = 0; index < view->columnCount(); ++index) {
        const Ui::GridColumn *column = view->column(index);
        cityFound = cityFound || column->fieldName == "City";
        if (column->visible)
            shown << column->fieldName;
    }
    EXPECT_TRUE(cityFound);
    EXPECT_FALSE(shown.contains("City", Qt::CaseInsensitive)) << shown.join(", ").toStdString();
    // Guards against the opposite error, a list that hides everything.
    EXPECT_TRUE(shown.contains("customer_id"));
    leaveTile(tile);
}

TEST_P(OrderEditorTest, TheFormatFilesDefaultAtTheFirstStartAndResetRemovesTheLayoutFile)
{
    REQUIRE_READY();
    OpenTile tile;
    TFrameEditorOrder *editor = open(tile);
    const QString reports = QDir(TDMFolderUtils().GetDataFolder()).filePath("Report");
    EXPECT_EQ(editor->OrderFormatFileName, QDir(reports).filePath("Order.fr3"));
    EXPECT_EQ(editor->QuoteFormatFileName, QDir(reports).filePath("Quote.fr3"));
    const QString layoutFile = editor->LayoutFileName;
    // The layout file lies in a folder of the editor's own inside the layout folder.
    EXPECT_EQ(layoutFile, QDir(QDir(TDMFolderUtils().GetLayoutFolder()).filePath("FrameEditorOrder")).filePath("FrameEditorOrder_layout.ini"));
    // The grid's file name needs the view, so it is taken before the tile is left.
    const QString gridFile = editor->GridLayoutFileName(editor->cxGridOrderDBTableView1);
    leaveTile(tile);
    EXPECT_TRUE(QFileInfo::exists(layoutFile));
    EXPECT_TRUE(QFileInfo::exists(gridFile)) << "one file per grid view";

    editor = open(tile);
    // The reopened editor has files of both kinds; the layout file must go and the grid's file
    // must stay.
    editor->ActionLayoutReset->trigger();
    EXPECT_FALSE(QFileInfo::exists(layoutFile));
    EXPECT_TRUE(QFileInfo::exists(gridFile)) << "Reset leaves the grid files";
    leaveTile(tile);
}

// Notes the texts of each report preview that opens, then closes it.
class PreviewCloser {
public:
    PreviewCloser()
    {
        // A preview is modal and holds up the code that opened it, so it has to be closed from
        // within its event loop. The timer looks every 20 ms, and as a member it stops when the
        // object ends.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // Null while no dialog is open or another kind of dialog, such as a file dialog, is in
            // front; the next tick looks again.
            auto *preview = qobject_cast<Report::ReportPreview *>(QApplication::activeModalWidget());
            if (!preview || !preview->isVisible())
                return;
            // The texts are taken before the preview closes, page by page with one item to a line.
            // A material alone in its cell can therefore be found as "\nSAND\n".
            QStringList texts;
            for (const Report::PreparedPage &page : preview->control()->engine()->preparedPages())
                for (const Report::PreparedItem &item : page.items)
                    texts << item.text;
            shown << texts.join(QLatin1Char('\n'));
            preview->close();
        });
        m_timer.start(20);
    }
    // One entry for each preview closed, so the size tells how many were opened and an empty entry
    // is a preview without text.
    QStringList shown;

private:
    QTimer m_timer;
};

TEST_P(OrderEditorTest, CtrlPPreviewsTheQuoteThroughTheFormatChosenAndTheEditorKeepsIt)
{
    REQUIRE_READY();
    OpenTile tile;
    TFrameEditorOrder *editor = open(tile);
    const QString reports = QDir(TDMFolderUtils().GetDataFolder()).filePath("Report");
    const QString shipped = QDir(reports).filePath("Quote-2026.fr3");
    const QString orderFormat = editor->OrderFormatFileName;
    // The question for a format comes up because the named file does not exist, so its absence is
    // checked first.
    ASSERT_FALSE(QFileInfo::exists(editor->QuoteFormatFileName)) << "a first start names a Quote.fr3 the site has not made";
    host->show();
    QApplication::setActiveWindow(host.get());
    editor->cxGridOrderDBTableView1->setFocus();
    QApplication::processEvents();
    {
        // Both helpers are made before the key is pressed, since the file dialog and then the
        // preview run within that key press. They end with this block, so the later blocks count
        // from zero.
        FileDialogAnswer answer(shipped);
        PreviewCloser previews;
        QTest::keyClick(editor->cxGridOrderDBTableView1, Qt::Key_P, Qt::ControlModifier);
        // Must hold before the dialog's title and folder are read from the first entry.
        ASSERT_EQ(answer.shown.size(), 1);
        EXPECT_EQ(answer.shown[0].title, "Select a Quote Format");
        EXPECT_EQ(answer.shown[0].folder, QDir(reports).absolutePath());
        ASSERT_EQ(previews.shown.size(), 1);
        EXPECT_TRUE(previews.shown[0].contains("Quote # O-1")) << previews.shown[0].toStdString();
        EXPECT_TRUE(previews.shown[0].contains("\nSAND\n"));
    }
    EXPECT_EQ(editor->QuoteFormatFileName, shipped);
    EXPECT_EQ(editor->OrderFormatFileName, orderFormat) << "printing the quote leaves the order's format";
    leaveTile(tile);

    // The next start prints with the file chosen, without a question.
    editor = open(tile);
    EXPECT_EQ(editor->QuoteFormatFileName, shipped);
    {
        // Without a path the helper cancels a dialog that opens and still notes it, so an empty
        // list shows that no question was asked.
        FileDialogAnswer answer;
        PreviewCloser previews;
        editor->ActionPrintQuote->trigger();
        EXPECT_TRUE(answer.shown.isEmpty());
        EXPECT_EQ(previews.shown.size(), 1);
    }
    // The order's format the same way: a cancelled dialog prints nothing and keeps the path.
    {
        FileDialogAnswer answer;
        PreviewCloser previews;
        editor->ActionPrintOrder->trigger();
        EXPECT_EQ(answer.shown.size(), 1);
        // A preview does open after the cancelled dialog, but it has no text in it.
        ASSERT_EQ(previews.shown.size(), 1);
        EXPECT_TRUE(previews.shown[0].isEmpty());
    }
    EXPECT_EQ(editor->OrderFormatFileName, orderFormat);

    // The designer opens the quote's format for the order.
    EXPECT_TRUE(editor->ActionReportDesigner->isVisible());
    // The right to design reports depends on the account that runs the test, so the expected state
    // is worked out from the same two questions instead of being fixed.
    EXPECT_EQ(editor->ActionReportDesigner->isEnabled(), Sys::IsUserInAdministratorsGroup() || Sys::IsProcessElevated());
    DesignerCloser opened;
    // The handler is called directly, because triggering a disabled action does nothing and this
    // check has to work for an account without the right.
    editor->ActionReportDesignerExecute();
    EXPECT_EQ(opened.opened(), QStringList{shipped});
    leaveTile(tile);
}

// On every engine, MariaDB too.
class OrderEditorImportTest : public OrderEditorTest {};

// The tile's Import... with a folder of another system's files: the orders and items name their
// customer, order and material, and the lists show them linked; a folder whose item file cannot
// be read brings nothing and says which file and why.
TEST_P(OrderEditorImportTest, ImportBringsAFolderOfNaturalKeyFilesWholeOrNotAtAll)
{
    REQUIRE_READY();
    struct Case {
        const char *what;
        QByteArray items;
        // Totals in the tables after the case has run, not the number of rows it added.
        int orders, items_stored;
        const char *told;
    };
    // The cases share one database and their order counts. The refused import leaves the seeded 1
    // order and 2 items; the second one adds O-9 with 2 items, which makes 2 and 4.
    const Case cases[] = {
        {"an item file that is not text", QByteArray("PK\x03\x04", 4) + QByteArray(30, '\0'), 1, 2, "is not a text file"},
        {"the natural keys", "contract_id,item,material_code\nO-9,SAND,SAND\nO-9,FILL,FILL\n", 2, 4, "Import complete: [B][COLOR=#006400]2 inserted"},
    };
    OpenTile tile;
    TFrameEditorOrder *editor = open(tile);
    ASSERT_NE(editor, nullptr);
    for (const Case &c : cases) {
        QTemporaryDir folder;
        // The order file is good in both cases. If it were stored before the item file failed, the
        // first case would find 2 orders instead of 1.
        for (const auto &[name, text] : {std::pair{"Order Table.csv", QByteArray("customer_id,contract_id,description\nACME,O-9,South gate\n")},
                                         std::pair{"Item Table.csv", c.items}}) {
            // The file is closed at the end of each pass, so its content is on disk before the
            // import reads the folder.
            QFile file(QDir(folder.path()).filePath(QLatin1String(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
        const qsizetype before = dialogs().size();
        {
            FileDialogAnswer answer(folder.path());
            editor->ActionImport->trigger();
        }
        // Takes just the dialogs of this import and joins them, so the text may stand in any of
        // them.
        const QString told = dialogs().mid(before).join(QLatin1Char('\n'));
        EXPECT_TRUE(told.contains(QLatin1String(c.told))) << c.what << ": " << told.toStdString();
        // The join counts orders that are tied to a customer by row_id. The file names the
        // customer as ACME, so reaching 2 shows that the import found the row for that key; the
        // next count does the same for items and their order.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_contract o JOIN vndrel30_customer c ON c.row_id = o.customer_row_id")),
                  c.orders)
            << c.what;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_contract_item i JOIN vndrel30_contract o ON o.row_id = i.contract_row_id")),
                  c.items_stored)
            << c.what;
    }
    chooseCustomer(editor, "ACME");
    // Moving to the imported order makes the items' dataset follow it, and the count is for O-9
    // alone.
    ASSERT_TRUE(editor->OrderModule->QueryOrder->locate(QStringLiteral("contract_id"), QStringLiteral("O-9")));
    EXPECT_EQ(editor->OrderModule->QueryItems->recordCount(), 2) << "the tile lists the imported order's items";
    leaveTile(tile);
}

// This suite leaves MariaDB out. The import test has a class of its own, because engines are given
// per suite; deriving from OrderEditorTest brings its seed data but does not run its tests a
// second time.
INSTANTIATE_TEST_SUITE_P(Engines, OrderEditorTest, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

TEST(OrderEditorSizes, TheGroupsTakeTheirShareOfTheMainWindow)
{
    // The shares are plain arithmetic and need neither a database nor a window. The details' 300
    // is half of the orders' 600, and the first value is 449, just as the splitter test measures
    // it.
    EXPECT_EQ(TFrameEditorOrder::RightGroupWidth(1000), 449);
    EXPECT_EQ(TFrameEditorOrder::OrdersGroupHeight(1000), 600);
    EXPECT_EQ(TFrameEditorOrder::MapGroupHeight(1000), 400);
    EXPECT_EQ(TFrameEditorOrder::DetailsGroupHeight(1000), 300);
}

INSTANTIATE_TEST_SUITE_P(Engines, OrderEditorImportTest, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB),
                         EngineName);

} // namespace

