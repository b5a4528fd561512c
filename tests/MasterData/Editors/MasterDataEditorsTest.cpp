#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QHeaderView>
#include <QScopeGuard>
#include <QTableView>
#include <QLayout>
#include <QToolButton>
#include <QTabWidget>
#include <QScrollBar>
#include <QScrollArea>
#include <functional>
#include <map>

#include "MasterDataEditorsFixture.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Helper/Ui/MenuImages.h"
#include "MasterData/Editors/FrameEditorCarrier.h"
#include "MasterData/Editors/FrameEditorCompany.h"
#include "MasterData/Editors/Base/FrameEditorControls.h"
#include "MasterData/Editors/FrameEditorCustomer.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/DataControls/FieldLink.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "support/Operator/CustomizeTreeWords.h"

namespace {

TEST_P(MasterDataEditorsTest, ACarrierWithTwoDriversIsSavedAndReadBack)
{
    REQUIRE_READY();
    OpenTile tile = openTile(QStringLiteral("TFrameEditorCarrier"));
    auto *editor = qobject_cast<TFrameEditorCarrier *>(tile.page);
    ASSERT_NE(editor, nullptr);
    click(editor, B::Insert);
    type(editor->cxDBTextEditCarrierID, QStringLiteral("HAUL1"));
    type(editor->Address.Name, QStringLiteral("Northern Haulage"));
    editor->ActionFileSave->trigger();
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_carrier WHERE carrier_id = 'HAUL1' AND name = 'Northern Haulage'")), 1);
    Ui::GridTableView *drivers = editor->GetFrameQGridDriver()->cxGridFrameQGridDBTableView1;
    addChildRow(drivers, {{"driver_id", QStringLiteral("D1")}, {"name", QStringLiteral("Ann")}});
    addChildRow(drivers, {{"driver_id", QStringLiteral("D2")}, {"name", QStringLiteral("Bob")}});
    EXPECT_TRUE(editor->GetFrameQGridDriver()->SettingsFolder().endsWith("/FFrameQGridDriver"));
    leaveTile(tile);

    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_driver WHERE carrier_id = 'HAUL1'")), 2);
    tile = openTile(QStringLiteral("TFrameEditorCarrier"));
    editor = qobject_cast<TFrameEditorCarrier *>(tile.page);
    EXPECT_EQ(editor->Address.Name->text(), "Northern Haulage");
    EXPECT_EQ(editor->GetFrameQGridDriver()->cxGridFrameQGridDBTableView1->dataSet()->recordCount(), 2) << "the drivers read back";
    leaveTile(tile);
}

// Each editor tile sets its grid up with its table's own column set-up: columns the table
// hides are hidden, flags are check boxes and lookups have their shared editors.
TEST_P(MasterDataEditorsTest, EachEditorTileUsesItsTablesOwnColumnSetUp)
{
    REQUIRE_READY();
    struct Column {
        const char *field;
        bool visible;
        bool checkBox;
        const char *item; // the repository item of the column, or none
    };
    const std::pair<const char *, std::vector<Column>> tiles[] = {
        {"TFrameEditorCustomer",
         {{"hold", false, true, nullptr}, {"pdf_folder", false, false, nullptr}, {"print_ticket", true, true, nullptr},
          {"city", true, false, "cxEditRepositoryCustomerLookupComboBoxCity"}}},
        {"TFrameEditorMaterial",
         {{"print_ticket", true, true, nullptr}, {"description", true, false, "cxEditRepositoryMaterialLookupComboBoxDescription"}}},
        {"TFrameEditorTruck", {{"owner", true, false, "cxEditRepositoryTruckLookupComboBoxCarrierID"}}},
        {"TFrameEditorZone", {{"description", true, false, "cxEditRepositoryZoneLookupComboBoxDescription"}}},
        {"TFrameEditorVehicleType", {{"description", true, false, "cxEditRepositoryVehicleTypeLookupComboBoxDescription"}}},
        {"TFrameEditorPriceRule", {{"adjustment_type", true, false, "cxEditRepositoryPriceRuleComboBoxAdjustmentType"}}},
    };
    for (const auto &[screen, columns] : tiles) {
        SCOPED_TRACE(screen);
        OpenTile tile = openTile(QLatin1String(screen));
        auto *editor = qobject_cast<TFrameEditor *>(tile.page);
        ASSERT_NE(editor, nullptr);
        Ui::GridTableView *view = editor->GetFrameQGrid()->cxGridFrameQGridDBTableView1;
        for (const Column &expected : columns) {
            SCOPED_TRACE(expected.field);
            Ui::GridColumn *column = view->findColumnByFieldName(QLatin1String(expected.field));
            ASSERT_NE(column, nullptr);
            EXPECT_EQ(column->visible, expected.visible);
            EXPECT_EQ(column->properties.editClass == Ui::EditPropertiesClass::CheckBox, expected.checkBox);
            if (expected.item) {
                EXPECT_EQ(column->repositoryItem ? column->repositoryItem->objectName() : QString(), QLatin1String(expected.item));
            }
        }
        leaveTile(tile);
    }
}

// The box of the record form bound to a column, if the form has one.
QLineEdit *RecordBoxOf(const TFrameEditor *editor, const char *column)
{
    for (QLineEdit *box : editor->findChildren<QLineEdit *>())
        if (const Ui::FieldLink *link = Ui::FieldLink::of(box); link && link->fieldName() == QLatin1String(column))
            return box;
    return nullptr;
}

// The lists write money and prices to the cent as the ticket lists do ("12.50", "1,234.50"), a
// rate finer than a cent to its own last figure ("0.0125"); the stored values stay as they were.
TEST_P(MasterDataEditorsTest, EveryListWritesItsMoneyAndPricesToTheCent)
{
    REQUIRE_READY();
    // The field settings the program installs into its data folder.
    PrepareTestDataFolder();
    struct Cell {
        const char *column;
        double stored;
        const char *shown;
    };
    const struct {
        const char *screen;
        const char *insert;
        std::vector<Cell> cells;
    } lists[] = {
        {"TFrameEditorMaterial",
         "INSERT INTO vndrel30_material (material_code, description, unit_price, additional_fee, minimum_charge, cost_rate, cost_fee) "
         "VALUES ('SAND', 'Washed sand', 12.5, 3, 1234.5, 0.0125, 0.1)",
         {{"unit_price", 12.5, "12.50"}, {"additional_fee", 3, "3.00"}, {"minimum_charge", 1234.5, "1,234.50"},
          {"cost_rate", 0.0125, "0.0125"}, {"cost_fee", 0.1, "0.10"}}},
        {"TFrameEditorCustomer",
         "INSERT INTO vndrel30_customer (customer_id, name, credit_limit, balance, unit_price_discount, pct_discount) "
         "VALUES ('ACME', 'Acme', 2500, -12.5, 0.5, 2.5)",
         {{"credit_limit", 2500, "2,500.00"}, {"balance", -12.5, "-12.50"}, {"unit_price_discount", 0.5, "0.50"}, {"pct_discount", 2.5, "2.50"}}},
        {"TFrameEditorVehicleType",
         "INSERT INTO vndrel30_vehicle_type (\"type\", description, charge_rate, charge_fee, minimum_charge, pay_rate, pay_fee) "
         "VALUES ('TRI', 'Tri-axle', 3.1, 40, 75.5, 2.25, 10)",
         {{"charge_rate", 3.1, "3.10"}, {"charge_fee", 40, "40.00"}, {"minimum_charge", 75.5, "75.50"}, {"pay_rate", 2.25, "2.25"},
          {"pay_fee", 10, "10.00"}}},
        {"TFrameEditorZone",
         "INSERT INTO vndrel30_zone (zone, vehicle_type, description, charge_rate, charge_fee, minimum_charge, pay_rate, pay_fee) "
         "VALUES ('Z1', 'TRI', 'North', 1.5, 20, 60, 1.2, 5.5)",
         {{"charge_rate", 1.5, "1.50"}, {"charge_fee", 20, "20.00"}, {"minimum_charge", 60, "60.00"}, {"pay_rate", 1.2, "1.20"},
          {"pay_fee", 5.5, "5.50"}}},
        {"TFrameEditorTaxRate", "INSERT INTO vndrel30_tax_rate (tax_id, description, rate) VALUES ('PST', 'Provincial', 0.0725)",
         {{"rate", 0.0725, "0.0725"}}},
        {"TFrameEditorPriceRule",
         "INSERT INTO vndrel30_price_rule (rule_name, adjustment_type, adjustment_value, rounding_type, rounding_value) "
         "VALUES ('Spring', 'Amount', 1.5, 'Nearest', 0.05)",
         {{"adjustment_value", 1.5, "1.50"}, {"rounding_value", 0.05, "0.05"}}},
    };
    for (const auto &list : lists) {
        SCOPED_TRACE(list.screen);
        module->GetConnection()->execSQL(QLatin1String(list.insert));
        OpenTile tile = openTile(QLatin1String(list.screen));
        auto *editor = qobject_cast<TFrameEditor *>(tile.page);
        ASSERT_NE(editor, nullptr);
        Ui::GridTableView *view = editor->GetFrameQGrid()->cxGridFrameQGridDBTableView1;
        ASSERT_EQ(view->visibleRowCount(), 1);
        int boxes = 0;
        for (const Cell &cell : list.cells) {
            SCOPED_TRACE(cell.column);
            Ui::GridColumn *column = view->findColumnByFieldName(QLatin1String(cell.column));
            ASSERT_NE(column, nullptr);
            EXPECT_EQ(view->displayText(0, column), QLatin1String(cell.shown));
            EXPECT_DOUBLE_EQ(view->dataSet()->fieldByName(QLatin1String(cell.column))->asFloat(), cell.stored);
            // The record's own box above the list writes it alike.
            if (QLineEdit *box = RecordBoxOf(editor, cell.column)) {
                ++boxes;
                EXPECT_EQ(box->text(), QLatin1String(cell.shown)) << box->objectName().toStdString();
            }
        }
        EXPECT_GT(boxes, 0) << "no box of the record form holds an amount or a rate";
        leaveTile(tile);
    }
}

// A header or inspector row that shows a column's own name ("postal_code") instead of its caption.
bool IsRawColumnName(const QString &caption)
{
    static const QRegularExpression raw(QStringLiteral("^[a-z][a-z0-9]*(_[a-z0-9]+)*$"));
    return raw.match(caption).hasMatch();
}

TEST_P(MasterDataEditorsTest, NoEditorShowsARawColumnNameInItsGridsOrInspectors)
{
    REQUIRE_READY();
    // The label files the program installs into its data folder.
    PrepareTestDataFolder();
    const char *const screens[] = {"TFrameEditorCustomer", "TFrameEditorTruck", "TFrameEditorMaterial", "TFrameEditorZone",
                                   "TFrameEditorVehicleType", "TFrameEditorPriceRule", "TFrameEditorTaxRate",
                                   "TFrameEditorMeasurementUnit", "TFrameEditorCarrier", "TFrameEditorDestination",
                                   "TFrameEditorSource", "TFrameEditorCompany"};
    for (const char *screen : screens) {
        SCOPED_TRACE(screen);
        OpenTile tile = showTile(QLatin1String(screen));
        ASSERT_NE(tile.page, nullptr);
        QStringList raw;
        for (const Ui::GridTableView *view : tile.page->findChildren<Ui::GridTableView *>()) {
            for (const Ui::GridColumn *column : view->columns()) {
                if (column->visible && IsRawColumnName(column->shownCaption()))
                    raw << (view->dataSet() ? view->dataSet()->objectName() : view->objectName()) + QLatin1Char('.') + column->shownCaption();
            }
        }
        for (const Ui::VerticalGrid *inspector : tile.page->findChildren<Ui::VerticalGrid *>()) {
            for (const Ui::VerticalGridRow *row : inspector->allRows()) {
                if (!row->visible || row->kind() != Ui::VerticalGridRow::Kind::Editor || !row->caption.isEmpty())
                    continue;
                const Data::Field *field = inspector->dataSet() ? inspector->dataSet()->findField(row->fieldName) : nullptr;
                const QString shown = field ? field->displayLabel() : row->fieldName;
                if (IsRawColumnName(shown))
                    raw << (inspector->dataSet() ? inspector->dataSet()->objectName() : inspector->objectName()) + QLatin1Char('.') + shown;
            }
        }
        EXPECT_TRUE(raw.isEmpty()) << raw.join(QStringLiteral(", ")).toStdString();
        leaveTile(tile);
    }
}

// A ticket table the site gave no description is named in words wherever an editor offers the
// tables: the record's Ticket Table box and the drop-down of the list's Ticket Table cell, never
// a blank line between the described ones.
TEST_P(MasterDataEditorsTest, ATicketTableWithoutADescriptionIsNamedInWordsInTheEditorsTableLists)
{
    REQUIRE_READY();
    // The register of the ticket tables, as the program makes it.
    const std::unique_ptr<TDMTicketNumber> numbers(Ui::Create<TDMTicketNumber>(nullptr));
    module->GetConnection()->execSQL("DELETE FROM vndrel30_ticket_number");
    module->GetConnection()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description, next_ticket_number) VALUES "
                                     "('shipment_ticket', 'Bulk Tickets', 1), ('west_yard_tickets', '', 1), ('scale_2', 'scale_2', 1)");
    DMLookupTables->LoadTicketTables();
    const std::map<QString, QString> named{{"shipment_ticket", "Bulk Tickets"}, {"west_yard_tickets", "West Yard Tickets"}, {"scale_2", "Scale 2"}};
    const auto listed = [](const QComboBox *box) {
        std::map<QString, QString> shown;
        for (int i = 0; box && i < box->count(); ++i)
            shown[box->itemData(i).toString()] = box->itemText(i);
        return shown;
    };
    for (const char *screen : {"TFrameEditorCustomer", "TFrameEditorMaterial"}) {
        SCOPED_TRACE(screen);
        OpenTile tile = showTile(QLatin1String(screen));
        ASSERT_NE(tile.page, nullptr);
        const auto *box = tile.page->findChild<QComboBox *>(QStringLiteral("cxDBLookupComboBoxTicketTable"));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return listed(box) == named; }, 5000)) << "the record's box";
        for (const auto &[table, text] : listed(box))
            EXPECT_EQ(text, named.at(table)) << table.toStdString();
        // The list's cell opens the drop-down its column's editor makes.
        const Ui::GridTableView *view = qobject_cast<TFrameEditor *>(tile.page)->GetFrameQGrid()->cxGridFrameQGridDBTableView1;
        const Ui::GridColumn *cell = view->findColumnByFieldName(QStringLiteral("ticket_table"));
        ASSERT_TRUE(cell && cell->repositoryItem);
        QWidget parent;
        const auto dropDown = qobject_cast<QComboBox *>(cell->repositoryItem->createEditor(&parent));
        EXPECT_EQ(listed(dropDown), named) << "the list's drop-down";
        leaveTile(tile);
    }
}

// The Customize window of each editor lists every item of its layout, shown or hidden, by the
// words of the editor, never by a name from its code.
TEST_P(MasterDataEditorsTest, EachEditorsCustomizeTreeNamesEveryItemInTheSitesWords)
{
    REQUIRE_READY();
    // The record editors share the navigator and the inspector their base lays out; the order
    // editor lays out its own.
    const QStringList shared = {QStringLiteral("Navigator"), QStringLiteral("Inspector"), QStringLiteral("Grid")};
    const std::pair<const char *, QStringList> screens[] = {
        {"TFrameEditorCustomer", shared}, {"TFrameEditorTruck", shared}, {"TFrameEditorMaterial", shared},
        {"TFrameEditorZone", shared}, {"TFrameEditorVehicleType", shared}, {"TFrameEditorPriceRule", shared},
        {"TFrameEditorTaxRate", shared}, {"TFrameEditorMeasurementUnit", shared}, {"TFrameEditorCarrier", shared},
        {"TFrameEditorDestination", shared}, {"TFrameEditorSource", shared}, {"TFrameEditorCompany", shared},
        {"TFrameEditorOrder", {}}};
    for (const auto &[screen, named] : screens) {
        SCOPED_TRACE(screen);
        OpenTile tile = openTile(QLatin1String(screen));
        ASSERT_NE(tile.page, nullptr);
        tile.page->setParent(host.get());
        host->show();
        tile.page->show();
        QCoreApplication::processEvents();
        QDialog *form = CustomizeTreeWords::openCustomizeWindow(tile.page->findChild<QAction *>(QStringLiteral("ActionLayoutCustomize")));
        ASSERT_NE(form, nullptr) << "the editor offers Customize";
        CustomizeTreeWords::expectSiteWords(form, named,
                                            QStringLiteral("customize-%1.png").arg(QString::fromLatin1(screen).mid(12).toLower()));
        // Among the editor's rows and boxes, one that reads only "Group" cannot be told apart.
        const QStringList unnamedGroups = CustomizeTreeWords::itemsReading(form, QStringLiteral("Group"));
        EXPECT_TRUE(unnamedGroups.isEmpty()) << "groups the tree calls only \"Group\": " << unnamedGroups.join(QStringLiteral(", ")).toStdString();
        form->close();
        leaveTile(tile);
    }
}

// The id boxes that are fitted to their field on every change of the record's state keep the
// width their row gives them: Insert does not squeeze them, Cancel gives them their width back.
TEST_P(MasterDataEditorsTest, AnIdBoxKeepsItsWidthThroughInsertAndCancel)
{
    REQUIRE_READY();
    const std::pair<const char *, const char *> boxes[] = {{"TFrameEditorCustomer", "cxDBTextEditCustomerID"},
                                                           {"TFrameEditorZone", "cxDBTextEditZone"}};
    for (const auto &[screen, box] : boxes) {
        SCOPED_TRACE(screen);
        OpenTile tile = openTile(QLatin1String(screen));
        auto *editor = qobject_cast<TFrameEditor *>(tile.page);
        ASSERT_NE(editor, nullptr);
        tile.page->setParent(host.get());
        host->resize(1294, 690);
        host->show();
        tile.page->show();
        QCoreApplication::processEvents();
        auto *id = editor->findChild<QLineEdit *>(QLatin1String(box));
        ASSERT_NE(id, nullptr);
        const int browsing = id->width();
        click(editor, B::Insert);
        QCoreApplication::processEvents();
        // Where the engine makes the ids, the note saying so shares the row on Insert; the box
        // keeps the rest of it (it was squeezed to a sliver before).
        EXPECT_GT(id->width(), browsing / 2) << "on Insert";
        click(editor, B::Cancel);
        QCoreApplication::processEvents();
        EXPECT_EQ(id->width(), browsing) << "after Cancel";
        leaveTile(tile);
    }
}

TEST_P(MasterDataEditorsTest, CancellingAnInsertIntoAnEmptyListStoresNothing)
{
    REQUIRE_READY();
    const struct {
        const char *screen;
        const char *table;
    } cases[] = {
        {"TFrameEditorCarrier", "vndrel30_carrier"},
        {"TFrameEditorTruck", "vndrel30_truck"},
        {"TFrameEditorTaxRate", "vndrel30_tax_rate"},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(c.table))), 0) << c.table;
        OpenTile tile = openTile(QLatin1String(c.screen));
        auto *editor = qobject_cast<TFrameEditor *>(tile.page);
        ASSERT_NE(editor, nullptr) << c.screen;
        click(editor, B::Insert);
        click(editor, B::Cancel);
        EXPECT_EQ(editor->DataSourceFrameEditor->dataSet()->recordCount(), 0) << c.screen;
        EXPECT_EQ(editor->DataSourceFrameEditor->dataSet()->state(), Data::DatasetState::Browse) << c.screen;
        leaveTile(tile);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(c.table))), 0) << c.table;
    }
}

TEST_P(MasterDataEditorsTest, AddressCaptionsTakeTheLocalesLabelsOrGeneralOnes)
{
    REQUIRE_READY();
    const QLocale before;
    const struct {
        QLocale locale;
        const char *province;
        const char *postalCode;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "State:", "Zip Code:"},
        {QLocale(QLocale::French, QLocale::Canada), "Province:", "Code postal:"},
        {QLocale::c(), "Province/State:", "Postal/Zip Code:"}, // no labels of its own: not the column names
    };
    // The province and postal code boxes of the three address editors.
    const auto addressOf = [](QWidget *page) -> std::pair<QWidget *, QWidget *> {
        if (auto *company = qobject_cast<TFrameEditorCompany *>(page))
            return {company->Address.Province, company->Address.PostalCode};
        if (auto *carrier = qobject_cast<TFrameEditorCarrier *>(page))
            return {carrier->Address.Province, carrier->Address.PostalCode};
        auto *customer = qobject_cast<TFrameEditorCustomer *>(page);
        return {customer ? customer->cxDBComboBoxProvince : nullptr, customer ? customer->cxDBTextEditPostalCode : nullptr};
    };
    for (const auto &c : cases) {
        QLocale::setDefault(c.locale);
        for (const char *screen : {"TFrameEditorCompany", "TFrameEditorCustomer", "TFrameEditorCarrier"}) {
            SCOPED_TRACE(screen);
            OpenTile tile = openTile(QLatin1String(screen));
            auto *editor = qobject_cast<TFrameEditor *>(tile.page);
            ASSERT_NE(editor, nullptr);
            const auto [province, postalCode] = addressOf(tile.page);
            ASSERT_TRUE(province && postalCode);
            EXPECT_EQ(EditorControls::ItemOf(editor, province)->caption(), QLatin1String(c.province)) << c.locale.name().toStdString();
            EXPECT_EQ(EditorControls::ItemOf(editor, postalCode)->caption(), QLatin1String(c.postalCode));
            leaveTile(tile);
        }
    }
    QLocale::setDefault(before);
}

// Every record editor of the base in the room a tile's page has on a 1024 x 600 and a
// 1366 x 768 screen: its list's navigator stands wholly in the page, and Insert then Cancel
// leave every control the size it was (the tab pages that scroll decide their bar at once).
class RecordEditorSizes : public MasterDataEditorsTest {
protected:
    static constexpr const char *editors[] = {"TFrameEditorCarrier",  "TFrameEditorCompany",         "TFrameEditorCustomer", "TFrameEditorDestination",
                                              "TFrameEditorMaterial", "TFrameEditorMeasurementUnit", "TFrameEditorSource",   "TFrameEditorTaxRate",
                                              "TFrameEditorTruck",    "TFrameEditorVehicleType",     "TFrameEditorZone"};
    // The page beside the navigation bar, below the title and above the status bar.
    static constexpr QSize rooms[] = {QSize(924, 518), QSize(1266, 686)};

    // Each editor's tile opened in each room, looked at by `look`, and left.
    void forEachEditorInEachRoom(const std::function<void(TFrameEditor *editor, OpenTile &tile, QSize room)> &look)
    {
        for (const QSize room : rooms) {
            for (const char *screen : editors) {
                SCOPED_TRACE(std::string(screen) + " in " + std::to_string(room.width()) + " x " + std::to_string(room.height()));
                OpenTile tile = openTile(QLatin1String(screen));
                TFrameEditor *editor = showIn(tile, room);
                ASSERT_NE(editor, nullptr);
                look(editor, tile, room);
                leaveTile(tile);
            }
        }
    }
    TFrameEditor *showIn(OpenTile &tile, QSize room)
    {
        auto *editor = qobject_cast<TFrameEditor *>(tile.page);
        if (!editor)
            return nullptr;
        tile.page->setParent(host.get());
        host->resize(room);
        tile.page->resize(room);
        host->show();
        tile.page->show();
        QCoreApplication::processEvents();
        return editor;
    }
    static std::map<QString, QSize> shownSizes(const TFrameEditor *editor)
    {
        std::map<QString, QSize> shown;
        for (QWidget *control : editor->findChildren<QWidget *>())
            if (!control->objectName().isEmpty() && control->isVisible())
                shown[control->objectName()] = control->size();
        return shown;
    }
    // The scroll areas that show part of the record's fields: the page itself, and the tab's page.
    static QStringList scrolledParts(const TFrameEditor *editor)
    {
        QStringList scrolled;
        if (editor->dxLayoutControl1->verticalScrollBar()->maximum() > 0)
            scrolled << QStringLiteral("the page");
        if (const auto *tabs = editor->dxLayoutControl1->findChild<const QTabWidget *>(QStringLiteral("dxLayoutControl1GroupEditControls")))
            if (const auto *page = qobject_cast<const QScrollArea *>(tabs->currentWidget()); page && page->verticalScrollBar()->isVisible())
                scrolled << QStringLiteral("the tab ") + tabs->tabText(tabs->currentIndex());
        return scrolled;
    }
};

TEST_P(RecordEditorSizes, TheNavigatorInViewAndEveryControlsSizeKeptThroughInsertAndCancel)
{
    REQUIRE_READY();
    forEachEditorInEachRoom([this](TFrameEditor *editor, OpenTile &tile, QSize room) {
        const std::map<QString, QSize> browsing = shownSizes(editor);
        const Ui::DBNavigator *navigator = editor->cxDBNavigatorFrameEditor;
        EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(QRect(navigator->mapTo(tile.page, QPoint(0, 0)), navigator->size())))
            << "the navigator is not in view";
        click(editor, B::Insert);
        QCoreApplication::processEvents();
        click(editor, B::Cancel);
        QCoreApplication::processEvents();
        for (const auto &[name, size] : shownSizes(editor))
            if (const auto before = browsing.find(name); before != browsing.end()) {
                EXPECT_EQ(size, before->second) << name.toStdString() << " after Insert and Cancel";
            }
    });
}

// The record's first page shows whole above its list, which keeps three whole rows in view: on a
// low page the list gives up its room first. So on Insert and after Cancel alike; where the page
// has room to spare, the list takes it.
TEST_P(RecordEditorSizes, TheFieldsShowWholeAboveThreeRowsOfTheList)
{
    REQUIRE_READY();
    forEachEditorInEachRoom([this](TFrameEditor *editor, OpenTile &, QSize room) {
        const QTableView *table = editor->GetFrameQGrid()->cxGridFrameQGridDBTableView1->table();
        const int rowHeight = table->verticalHeader()->defaultSectionSize();
        for (const char *moment : {"browsing", "on Insert", "after Cancel"}) {
            if (std::string(moment) == "on Insert")
                click(editor, B::Insert);
            else if (std::string(moment) == "after Cancel")
                click(editor, B::Cancel);
            QCoreApplication::processEvents();
            const QStringList scrolled = scrolledParts(editor);
            EXPECT_TRUE(scrolled.isEmpty()) << moment << ": the fields are scrolled in " << scrolled.join(", ").toStdString();
            EXPECT_GE(table->viewport()->height(), 3 * rowHeight) << moment << ": fewer than three rows of the list in view";
        }
        if (room.height() > 600) {
            // The page's room beyond the fields and the list's least goes to the list.
            const QWidget *fields = editor->dxLayoutControl1->findChild<const QWidget *>(QStringLiteral("dxLayoutControl1GroupEditControls"));
            ASSERT_NE(fields, nullptr);
            EXPECT_LE(fields->height(), fields->sizeHint().height()) << "the fields took room the list could show rows in";
        }
    });
}

// What the site reads on each bar of the page: a button's name where it shows its name, its
// picture's tip where it shows its picture. A button whose name and tip differ is told so.
QStringList barWords(const QWidget *page)
{
    QStringList words;
    for (const Ui::DBNavigator *bar : page->findChildren<const Ui::DBNavigator *>()) {
        if (!bar->isVisible())
            continue;
        QStringList said;
        for (int i = 0; bar->layout() && i < bar->layout()->count(); ++i) {
            const auto *button = qobject_cast<const QToolButton *>(bar->layout()->itemAt(i)->widget());
            if (!button || !button->isVisible())
                continue;
            const bool named = button->toolButtonStyle() == Qt::ToolButtonTextOnly || button->icon().isNull();
            said << (named ? button->text() : button->toolTip());
            if (button->text() != button->toolTip())
                said.last() += QStringLiteral(" (tip: %1)").arg(button->toolTip());
        }
        words << bar->objectName() + QStringLiteral(": ") + said.join(QStringLiteral(", "));
    }
    return words;
}

// The record bar says the same words on an office's screen, where it shows the buttons' names, as
// on a small one, where it shows their pictures: the words the record editors are given, their
// pictures' tips the same words.
TEST_P(RecordEditorSizes, TheBarSaysTheSameWordsOnABigAndASmallScreen)
{
    REQUIRE_READY();
    // The view buttons beside the bar show their pictures, as in the program: with their names
    // they would leave the bar no room for its own.
    std::unique_ptr<TMenuImages> images;
    if (!MenuImages) {
        images = std::make_unique<TMenuImages>();
        MenuImages = images.get();
    }
    const auto forgetImages = qScopeGuard([&] {
        if (images)
            MenuImages = nullptr;
    });
    const QString recordBar = QStringLiteral("cxDBNavigatorFrameEditor: First, Previous, Next, Last, New (Insert), New (Append), Delete, Edit, "
                                             "Save, Cancel");
    std::map<std::string, QStringList> firstRoom;
    std::map<std::string, bool> sawNames, sawPictures;
    forEachEditorInEachRoom([&](TFrameEditor *editor, OpenTile &tile, QSize room) {
        const auto *insert = editor->cxDBNavigatorFrameEditor->findChild<const QToolButton *>(QStringLiteral("ButtonInsert"));
        ASSERT_NE(insert, nullptr);
        // The office's room has space for the names beside the view buttons, the small one not;
        // the page is laid out once its events are through.
        const Qt::ToolButtonStyle fitted = room.width() > 1000 ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly;
        QTest::qWaitFor([&] { return insert->toolButtonStyle() == fitted; }, 5000);
        const QStringList words = barWords(tile.page);
        EXPECT_TRUE(words.contains(recordBar)) << words.join(" | ").toStdString();
        const std::string screen = editor->metaObject()->className();
        if (const auto seen = firstRoom.find(screen); seen != firstRoom.end())
            EXPECT_EQ(words, seen->second) << "the other screen's bars said otherwise";
        else
            firstRoom[screen] = words;
        (insert->toolButtonStyle() == Qt::ToolButtonTextOnly ? sawNames : sawPictures)[screen] = true;
    });
    // Both ways of showing the bar were looked at: else the words were compared with themselves.
    for (const char *screen : editors) {
        EXPECT_TRUE(sawNames[screen]) << screen << " showed its names in neither room";
        EXPECT_TRUE(sawPictures[screen]) << screen << " showed its pictures in neither room";
    }
}

// The captions of the rows an inspector shows, its categories' rows under them.
QStringList shownInspectorRows(const Ui::VerticalGrid *inspector)
{
    QStringList shown;
    const QAbstractItemModel *model = inspector->model();
    const std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            if (inspector->isRowHidden(row, parent))
                continue;
            const QModelIndex index = model->index(row, 0, parent);
            shown << index.data().toString();
            walk(index);
        }
    };
    walk(QModelIndex());
    return shown;
}

// A record's list and its inspector show what the site typed and can act on: no key the
// database gives a row or ties it to another by ("Row ID", "Customer Row ID", "Row UUID").
TEST_P(RecordEditorSizes, NoListShowsAKeyTheDatabaseGaveItsRows)
{
    REQUIRE_READY();
    int inspectedRows = 0;
    forEachEditorInEachRoom([&](TFrameEditor *editor, OpenTile &, QSize room) {
        if (room.width() < 1000)
            return;
        for (const Ui::VerticalGrid *inspector : editor->findChildren<const Ui::VerticalGrid *>()) {
            const QStringList shown = shownInspectorRows(inspector);
            inspectedRows += int(shown.size());
            for (const QString &caption : shown)
                EXPECT_FALSE(caption.contains(QLatin1String("Row ID")) || caption.contains(QLatin1String("UUID")))
                    << inspector->objectName().toStdString() << ": " << shown.join(", ").toStdString();
        }
        for (const Ui::GridTableView *view : editor->findChildren<const Ui::GridTableView *>()) {
            const QTableView *table = view->table();
            QStringList shown;
            for (int section = 0; section < table->model()->columnCount(); ++section)
                if (!table->horizontalHeader()->isSectionHidden(section))
                    shown << table->model()->headerData(section, Qt::Horizontal).toString();
            if (view == editor->GetFrameQGrid()->cxGridFrameQGridDBTableView1)
                EXPECT_GE(shown.size(), 2) << "the list shows no columns to look at";
            for (const QString &caption : shown)
                EXPECT_FALSE(caption.contains(QLatin1String("Row ID")) || caption.contains(QLatin1String("UUID")))
                    << view->objectName().toStdString() << ": " << shown.join(", ").toStdString();
        }
    });
    EXPECT_GT(inspectedRows, 0) << "no inspector showed a row to look at";
}

INSTANTIATE_TEST_SUITE_P(Engines, MasterDataEditorsTest, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, RecordEditorSizes, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB), EngineName);

} // namespace
