#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <array>
#include <map>

#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "EditorFixture.h"
#include "Grids/Screens/FrameQGrid.h"
#include "MasterData/Modules/DMCarrier.h"
#include "MasterData/Modules/DMCustomer.h"
#include "MasterData/Modules/DMMaterial.h"
#include "MasterData/Modules/DMTruck.h"
#include "MasterData/Editors/FrameEditorCarrier.h"
#include "MasterData/Editors/FrameEditorCompany.h"
#include "MasterData/Editors/Base/FrameEditorControls.h"
#include "MasterData/Editors/FrameEditorCustomer.h"
#include "MasterData/Editors/FrameEditorMaterial.h"
#include "MasterData/Editors/FrameEditorMeasurementUnit.h"
#include "MasterData/Editors/FrameEditorTruck.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Settings/Store/AppSettings.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/Data/DataFolder.h"
#include "support/Operator/Dialogs.h"
#include "support/Operator/CustomizeTreeWords.h"
#include "support/Operator/Dialogs.h"

namespace {

using B = Ui::DBNavigator::Button;

class MasterDataEditorsTest : public EditorFixture {
protected:
    // A row added through a child grid's own navigator, with the given values.
    static void addChildRow(Ui::GridTableView *view, const QList<QPair<const char *, QVariant>> &values)
    {
        Data::Dataset *rows = view->dataSet();
        ASSERT_NE(rows, nullptr) << view->objectName().toStdString() << " is bound to no rows";
        view->navigator()->clickButton(B::Insert);
        ASSERT_EQ(rows->state(), Data::DatasetState::Insert);
        for (const auto &[name, value] : values)
            rows->fieldByName(QLatin1String(name))->setValue(value);
        view->navigator()->clickButton(B::Post);
    }
    // The industry setting the editors read: a grain site (2) shows the materials' Drying tab.
    static void useIndustry(int viewType)
    {
        TWeighOutSettings settings;
        settings.WeighOutViewType = viewType;
        settings.Save();
    }
    // The Materials tile of a grain site open and shown in the main window.
    void showGrainMaterials(OpenTile &tile, TFrameEditorMaterial *&editor)
    {
        PrepareTestDataFolder();
        useIndustry(2);
        tile = openTile(QStringLiteral("TFrameEditorMaterial"));
        editor = qobject_cast<TFrameEditorMaterial *>(tile.page);
        ASSERT_NE(editor, nullptr);
        tile.page->setParent(host.get());
        host->show();
        tile.page->show();
        QApplication::processEvents();
    }
};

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
        OpenTile tile = openTile(QLatin1String(screen));
        ASSERT_NE(tile.page, nullptr);
        tile.page->setParent(host.get());
        host->show();
        tile.page->show();
        QCoreApplication::processEvents();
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

// The customer's ship-to addresses and additional contacts, on the cards their tabs show.
class CustomerChildCards : public MasterDataEditorsTest {
protected:
    // The customer editor's tab of that caption chosen through its tab bar, the editor shown.
    void chooseTab(TFrameEditorCustomer *editor, const QString &caption)
    {
        if (!editor->isVisible()) {
            editor->setParent(host.get());
            host->show();
            editor->show();
            host->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        }
        for (QTabBar *bar : editor->findChildren<QTabBar *>())
            for (int tab = 0; tab < bar->count(); ++tab)
                if (bar->tabText(tab) == caption) {
                    bar->setCurrentIndex(tab);
                    return;
                }
        FAIL() << "no tab " << caption.toStdString();
    }
    static Ui::GridLayoutView *cardsOf(TFrameQGrid *grid) { return grid->cxGridFrameQGridDBLayoutView1; }
    static QWidget *box(Ui::GridLayoutView *cards, const char *field)
    {
        Ui::GridColumn *item = cards->findItemByFieldName(QLatin1String(field));
        // The single record's box of an item carries the item's name.
        return item ? cards->findChild<QWidget *>(item->objectName()) : nullptr;
    }
    // Types into the card's box of that field key by key and leaves it (Tab), as a user does.
    static void typeInto(Ui::GridLayoutView *cards, const char *field, const QString &text)
    {
        QWidget *edit = box(cards, field);
        ASSERT_NE(edit, nullptr) << field;
        auto *line = qobject_cast<QLineEdit *>(edit);
        if (auto *combo = qobject_cast<QComboBox *>(edit))
            line = combo->lineEdit();
        ASSERT_NE(line, nullptr) << field << " is no box to type into";
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Tab);
    }
    // Insert on the card view's own navigator: a new row, the focus in its first box, the box
    // of `firstField`; the keys that tie the row to its customer are not offered for typing.
    static void insertCard(Ui::GridLayoutView *cards, const char *firstField)
    {
        cards->navigator()->clickButton(B::Insert);
        ASSERT_EQ(cards->dataSet()->state(), Data::DatasetState::Insert);
        ASSERT_FALSE(cards->emptyNote()->isVisible()) << "the new row's form shows";
        for (const char *key : {"row_id", "customer_row_id"}) {
            QWidget *keyBox = box(cards, key);
            EXPECT_TRUE(!keyBox || !keyBox->isVisible()) << key << " is shown on the card";
        }
        QWidget *first = box(cards, firstField);
        ASSERT_NE(first, nullptr) << firstField;
        ASSERT_FALSE(qobject_cast<QLabel *>(first)) << firstField << " is a box to type into";
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == first || first->isAncestorOf(QApplication::focusWidget()); }, 5000))
            << "the focus is in the new row's first box, " << firstField;
        // What the new row starts with there is replaced by the first key typed.
        if (auto *line = qobject_cast<QLineEdit *>(first); line && !line->text().isEmpty())
            EXPECT_TRUE(QTest::qWaitFor([&] { return line->selectedText() == line->text(); }, 5000))
                << firstField << " starts with \"" << line->text().toStdString() << "\", selected \"" << line->selectedText().toStdString() << "\"";
    }
    // What the card's navigator tells of the row shown, as the user reads it; empty where it
    // tells nothing.
    static QString recordInfo(const Ui::GridLayoutView *cards)
    {
        const auto *info = cards->navigator()->findChild<const QLabel *>(QStringLiteral("RecordInfo"));
        return info && info->isVisible() ? info->text() : QString();
    }
    void addCustomer(TFrameEditorCustomer *editor, const QString &id, const QString &name)
    {
        click(editor, B::Insert);
        type(editor->cxDBTextEditCustomerID, id);
        type(editor->cxDBTextEditName, name);
        editor->ActionFileSave->trigger();
        ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_customer WHERE customer_id = '%1'").arg(id)), 1);
    }
    QString ofCustomer(const QString &id) const
    {
        return QStringLiteral(" WHERE customer_row_id = (SELECT row_id FROM vndrel30_customer WHERE customer_id = '%1')").arg(id);
    }
};

TEST_P(CustomerChildCards, ACustomerWithAShipToAddressAndAContact)
{
    REQUIRE_READY();
    OpenTile tile = openTile(QStringLiteral("TFrameEditorCustomer"));
    auto *editor = qobject_cast<TFrameEditorCustomer *>(tile.page);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->ActionLayoutVisibleInspector->isVisible()) << "the customer has no inspector";
    ASSERT_NO_FATAL_FAILURE(addCustomer(editor, QStringLiteral("C100"), QStringLiteral("Acme Aggregates")));
    EXPECT_TRUE(editor->GetFrameQGridCustomerShipping()->LayoutFileName().endsWith("/FrameEditorCustomer/CustomerShipping_grid.ini"));

    ASSERT_NO_FATAL_FAILURE(chooseTab(editor, QStringLiteral("Shipping")));
    Ui::GridLayoutView *shipping = cardsOf(editor->GetFrameQGridCustomerShipping());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shipping->isVisible(); }, 5000)) << "the Shipping tab shows its cards";
    EXPECT_FALSE(editor->GetFrameQGridCustomerShipping()->cxGridFrameQGridDBTableView1->isVisible()) << "the cards, not a table";
    EXPECT_TRUE(shipping->emptyNote()->isVisible());
    EXPECT_EQ(shipping->emptyNote()->text(), QStringLiteral("No ship-to addresses yet. Click Insert on the bar below to add one."));
    ASSERT_NO_FATAL_FAILURE(insertCard(shipping, "name"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("North pit"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    typeInto(shipping, "addr1", QStringLiteral("Lot 7"));
    typeInto(shipping, "postal_code", QStringLiteral("H2X 1Y4"));
    EXPECT_TRUE(qobject_cast<QComboBox *>(box(shipping, "city"))) << "the city is chosen from the customers' cities";
    shipping->navigator()->clickButton(B::Post);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_customer_shipping") + ofCustomer("C100")
                    + " AND name = 'North pit' AND addr1 = 'Lot 7' AND postal_code = 'H2X 1Y4'"),
              1);
    EXPECT_EQ(recordInfo(shipping), QStringLiteral("Record 1 of 1"));

    ASSERT_NO_FATAL_FAILURE(chooseTab(editor, QStringLiteral("Additional Contacts")));
    Ui::GridLayoutView *contacts = cardsOf(editor->GetFrameQGridCustomerContact());
    ASSERT_TRUE(QTest::qWaitFor([&] { return contacts->isVisible(); }, 5000));
    EXPECT_EQ(contacts->emptyNote()->text(), QStringLiteral("No additional contacts yet. Click Insert on the bar below to add one."));
    ASSERT_NO_FATAL_FAILURE(insertCard(contacts, "salutation"));
    typeInto(contacts, "first_name", QStringLiteral("Pat"));
    typeInto(contacts, "last_name", QStringLiteral("Miller"));
    typeInto(contacts, "phone1", QStringLiteral("555-0100"));
    EXPECT_TRUE(qobject_cast<QComboBox *>(box(contacts, "phone1_description"))) << "the phone's description is chosen from a list";
    contacts->navigator()->clickButton(B::Post);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_customer_contact") + ofCustomer("C100")
                    + " AND first_name = 'Pat' AND last_name = 'Miller' AND phone1 = '555-0100'"),
              1);
    EXPECT_EQ(recordInfo(contacts), QStringLiteral("Record 1 of 1"));

    // A second customer has none of its own; the first keeps its own.
    ASSERT_NO_FATAL_FAILURE(addCustomer(editor, QStringLiteral("C200"), QStringLiteral("Bay Recycling")));
    EXPECT_TRUE(contacts->emptyNote()->isVisible()) << "C200 shows no contact of C100's";
    ASSERT_NO_FATAL_FAILURE(chooseTab(editor, QStringLiteral("Shipping")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shipping->isVisible(); }, 5000));
    EXPECT_TRUE(shipping->emptyNote()->isVisible()) << "C200 shows no ship-to address of C100's";
    EXPECT_EQ(recordInfo(shipping), QStringLiteral("Record 0 of 0"));
    ASSERT_TRUE(editor->DataSourceFrameEditor->dataSet()->locate(QStringLiteral("customer_id"), QStringLiteral("C100")));
    ASSERT_FALSE(shipping->emptyNote()->isVisible());
    auto *name = qobject_cast<QLineEdit *>(box(shipping, "name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("North pit"));
    EXPECT_EQ(recordInfo(shipping), QStringLiteral("Record 1 of 1"));
    // A second address typed and left without Post goes in as the tile closes.
    ASSERT_NO_FATAL_FAILURE(insertCard(shipping, "name"));
    typeInto(shipping, "name", QStringLiteral("South yard"));
    leaveTile(tile);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_customer_shipping") + ofCustomer("C100") + " AND name = 'South yard'"), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_customer_shipping") + ofCustomer("C200")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_customer_contact") + ofCustomer("C200")), 0);
}

TEST_P(MasterDataEditorsTest, TheCustomerEditorKeepsItsMapLocationAndOffersItsFileAndMailButtons)
{
    REQUIRE_READY();
    OpenTile tile = openTile(QStringLiteral("TFrameEditorCustomer"));
    auto *editor = qobject_cast<TFrameEditorCustomer *>(tile.page);
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->dxLayoutControl1->findItem(QStringLiteral("dxLayoutGroupMapLocation")), nullptr) << "the Map Location tab";
    click(editor, B::Insert);
    type(editor->cxDBTextEditCustomerID, QStringLiteral("C100"));
    type(editor->cxDBTextEditLatitude, QStringLiteral("45.5"));
    type(editor->cxDBTextEditLongitude, QStringLiteral("-73.25"));
    type(editor->cxDBButtonEditInvoiceFileName, QStringLiteral("invoice.fr3"));
    editor->ActionFileSave->trigger();
    const auto stored = [this](const char *column) {
        return scalar(module->GetConnection(), QStringLiteral("SELECT %1 FROM vndrel30_customer WHERE customer_id = 'C100'").arg(QLatin1String(column)));
    };
    EXPECT_DOUBLE_EQ(stored("location_latitude").toDouble(), 45.5);
    EXPECT_DOUBLE_EQ(stored("location_longitude").toDouble(), -73.25);
    EXPECT_EQ(stored("invoice_file_name").toString(), QStringLiteral("invoice.fr3"));

    auto *invoiceFormat = qobject_cast<Ui::ButtonEdit *>(editor->cxDBButtonEditInvoiceFileName);
    ASSERT_NE(invoiceFormat, nullptr);
    ASSERT_EQ(invoiceFormat->buttonCount(), 2) << "Open and Clear";
    invoiceFormat->clickButton(1);
    editor->ActionFileSave->trigger();
    EXPECT_TRUE(stored("invoice_file_name").toString().isEmpty()) << "Clear empties the format";
    auto *email = qobject_cast<Ui::ButtonEdit *>(editor->cxDBTextEditContactEmail);
    ASSERT_NE(email, nullptr);
    EXPECT_EQ(email->buttonCount(), 1) << "the contact's address has its mail button";
    leaveTile(tile);
}

TEST_P(MasterDataEditorsTest, AMaterialWithAContainer)
{
    REQUIRE_READY();
    OpenTile tile = openTile(QStringLiteral("TFrameEditorMaterial"));
    auto *editor = qobject_cast<TFrameEditorMaterial *>(tile.page);
    ASSERT_NE(editor, nullptr);
    click(editor, B::Insert);
    EXPECT_FALSE(editor->cxGridContainerDBTableView1->isEnabled()) << "no containers before the material is saved";
    EXPECT_TRUE(editor->dxLayoutLabeledItem3->isVisible());
    type(editor->cxDBTextEditMaterialCode, QStringLiteral("GRAV19"));
    type(editor->cxDBLookupComboBoxDescription->lineEdit(), QStringLiteral("Gravel 19 mm"));
    type(editor->cxDBTextEditUnitPrice, QStringLiteral("18.75"));
    editor->ActionFileSave->trigger();
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_material WHERE material_code = 'GRAV19' AND unit_price = 18.75")), 1);
    EXPECT_TRUE(editor->cxGridContainerDBTableView1->isEnabled());
    addChildRow(editor->cxGridContainerDBTableView1, {{"description", QStringLiteral("Bin")}, {"tare", 350}, {"qty", 2}});
    leaveTile(tile);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_material_container WHERE description = 'Bin' AND tare = 350 AND "
                                   "material_row_id = (SELECT row_id FROM vndrel30_material WHERE material_code = 'GRAV19')")),
              1);
}

// A grain site enters its material's drying table in the editor, typed cell by cell into the
// Drying tab's grid under captions in the site's words, and corrects a step the same way.
TEST_P(MasterDataEditorsTest, AGrainSiteEntersAndCorrectsAMaterialsDryingTable)
{
    REQUIRE_READY();
    OpenTile tile;
    TFrameEditorMaterial *editor = nullptr;
    ASSERT_NO_FATAL_FAILURE(showGrainMaterials(tile, editor));
    EXPECT_TRUE(editor->dxLayoutGroupDrying->isVisible()) << "the Drying tab shows on a grain site";
    click(editor, B::Insert);
    type(editor->cxDBTextEditMaterialCode, QStringLiteral("CORN"));
    type(editor->cxDBLookupComboBoxDescription->lineEdit(), QStringLiteral("Yellow corn"));
    editor->ActionFileSave->trigger();
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_material WHERE material_code = 'CORN'")), 1);

    Ui::GridTableView *drying = editor->cxGridDryingDBTableView1;
    ASSERT_TRUE(drying->isEnabled());
    // The Drying tab chosen, the window active as a click into it leaves it.
    editor->dxLayoutControl1GroupEditControls->setItemIndex(4);
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return drying->table()->isVisible(); }, 5000)) << "the Drying tab shows its grid";
    QStringList captions;
    for (const Ui::GridColumn *column : drying->columns())
        if (column->visible)
            captions << column->shownCaption();
    EXPECT_EQ(captions, (QStringList{"Moisture (%)", "Shrinkage (%)", "Drying Cost (per 100)"}));
    QTableView *table = drying->table();
    const auto typeCell = [&](const char *field, const char *text) {
        const int column = int(drying->columns().indexOf(drying->findColumnByFieldName(QLatin1String(field))));
        const QModelIndex cell = table->model()->index(table->currentIndex().isValid() ? table->currentIndex().row() : 0, column);
        table->setFocus();
        table->setCurrentIndex(cell);
        QTest::keyClick(table, Qt::Key_F2);
        QApplication::processEvents();
        QWidget *editorWidget = QApplication::focusWidget();
        ASSERT_NE(editorWidget, nullptr) << field;
        if (auto *line = qobject_cast<QLineEdit *>(editorWidget))
            line->selectAll();
        QTest::keyClicks(editorWidget, QLatin1String(text));
        QTest::keyClick(editorWidget, Qt::Key_Return);
        QApplication::processEvents();
    };
    for (const auto &grade : {std::array<const char *, 3>{"16.5", "2.8", "0.43"}, std::array<const char *, 3>{"18", "4.5", "0.6"}}) {
        drying->navigator()->clickButton(B::Insert);
        ASSERT_EQ(drying->dataSet()->state(), Data::DatasetState::Insert);
        typeCell("moisture", grade[0]);
        typeCell("shrinkage", grade[1]);
        typeCell("drying_cost", grade[2]);
        drying->navigator()->clickButton(B::Post);
    }
    const QString corn = QStringLiteral("material_row_id = (SELECT row_id FROM vndrel30_material WHERE material_code = 'CORN')");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_material_drying WHERE moisture = 16.5 AND shrinkage = 2.8 AND drying_cost = 0.43 AND ") + corn), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_material_drying WHERE moisture = 18 AND shrinkage = 4.5 AND drying_cost = 0.6 AND ") + corn), 1);
    // Corrected: the 18 % step shrinks 4.75 %.
    ASSERT_TRUE(drying->dataSet()->locate(QStringLiteral("moisture"), 18.0));
    typeCell("shrinkage", "4.75");
    drying->navigator()->clickButton(B::Post);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_material_drying WHERE moisture = 18 AND shrinkage = 4.75 AND ") + corn), 1);

    // Insert puts the cursor into the new row: the keys typed go into its moisture at once.
    drying->navigator()->clickButton(B::Insert);
    ASSERT_EQ(drying->dataSet()->state(), Data::DatasetState::Insert);
    EXPECT_EQ(QApplication::focusWidget(), table) << "the new row has the cursor";
    const int moistureColumn = int(drying->columns().indexOf(drying->findColumnByFieldName(QStringLiteral("moisture"))));
    EXPECT_EQ(table->currentIndex().column(), moistureColumn);
    // Key by key to whatever has the focus: the first key opens the cell's editor.
    for (const char key : {'2', '0'}) {
        QTest::keyClick(QApplication::focusWidget(), key);
        QApplication::processEvents();
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(drying->dataSet()->fieldByName(QStringLiteral("moisture"))->asFloat(), 20) << "typed into the new row";
    drying->dataSet()->cancel();

    // A step without a moisture, or with a grade below zero, is refused in words that name it,
    // and nothing of it is stored.
    struct Refused {
        const char *moisture, *shrinkage, *dryingCost;
        const char *told;
    };
    const Refused refusals[] = {
        {"", "1", "0.2", "The new step of the drying table has no moisture."},
        {"19", "-1", "0.70", "The new step of the drying table (moisture 19 %): the shrinkage (%) cannot be below zero (-1)."},
        {"19", "1", "-0.5", "The new step of the drying table (moisture 19 %): the drying cost cannot be below zero (-0.5)."},
    };
    const qsizetype steps = count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_material_drying WHERE ") + corn);
    for (const Refused &r : refusals) {
        SCOPED_TRACE(r.told);
        drying->navigator()->clickButton(B::Insert);
        Data::Dataset *step = drying->dataSet();
        if (*r.moisture)
            step->fieldByName(QStringLiteral("moisture"))->setAsString(QLatin1String(r.moisture));
        step->fieldByName(QStringLiteral("shrinkage"))->setAsString(QLatin1String(r.shrinkage));
        step->fieldByName(QStringLiteral("drying_cost"))->setAsString(QLatin1String(r.dryingCost));
        QString told;
        try {
            drying->navigator()->click(B::Post);
        } catch (const VdError &error) {
            told = error.message();
        }
        EXPECT_TRUE(told.contains(QLatin1String(r.told))) << told.toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_material_drying WHERE ") + corn), steps);
        if (step->state() != Data::DatasetState::Browse)
            step->cancel();
    }
    // The captions are whole at the grid's own widths.
    for (const Ui::GridColumn *column : drying->columns())
        if (column->visible)
            EXPECT_GE(table->horizontalHeader()->sectionSize(int(drying->columns().indexOf(column))),
                      table->horizontalHeader()->fontMetrics().horizontalAdvance(column->shownCaption()))
                << column->shownCaption().toStdString();
    leaveTile(tile);
    useIndustry(1);
}

// A grain whose drying table was entered before: the tile opens on it, and on the Drying tab
// every caption shows whole ("Drying Cost (per 100)" with the header's own margins), as the
// header itself would size it.
TEST_P(MasterDataEditorsTest, ADryingTableOpenedWithItsMaterialShowsEveryCaptionWhole)
{
    REQUIRE_READY();
    const auto backToWeighing = qScopeGuard([] { useIndustry(1); });
    module->GetConnection()->execSQL(QStringLiteral("INSERT INTO vndrel30_material (material_code, description) VALUES ('WHEAT', 'Hard red wheat')"));
    for (const char *grade : {"15, 1.2, 0.25", "16.5, 2.8, 0.43", "18, 4.5, 0.6"})
        module->GetConnection()->execSQL(QStringLiteral("INSERT INTO vndrel30_material_drying (material_row_id, moisture, shrinkage, drying_cost) "
                                                        "SELECT row_id, %1 FROM vndrel30_material WHERE material_code = 'WHEAT'")
                                             .arg(QLatin1String(grade)));
    OpenTile tile;
    TFrameEditorMaterial *editor = nullptr;
    ASSERT_NO_FATAL_FAILURE(showGrainMaterials(tile, editor));
    Ui::GridTableView *drying = editor->cxGridDryingDBTableView1;
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    // The operator clicks the Drying tab.
    QTabBar *tabs = nullptr;
    int dryingTab = -1;
    for (QTabBar *bar : editor->findChildren<QTabBar *>())
        for (int tab = 0; tab < bar->count(); ++tab)
            if (bar->tabText(tab) == QLatin1String("Drying")) {
                tabs = bar;
                dryingTab = tab;
            }
    ASSERT_NE(tabs, nullptr) << "the Drying tab shows on a grain site";
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(dryingTab).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return drying->table()->isVisible(); }, 5000)) << "the Drying tab shows its grid";
    ASSERT_EQ(drying->dataSet()->recordCount(), 3) << "the grain's three steps";
    QHeaderView *header = drying->table()->horizontalHeader();
    for (const Ui::GridColumn *column : drying->columns()) {
        if (!column->visible)
            continue;
        const int section = int(drying->columns().indexOf(column));
        EXPECT_GE(header->sectionSize(section), header->sectionSizeHint(section)) << column->shownCaption().toStdString() << " is cut";
    }
    leaveTile(tile);
}

// The description typed away in the material editor is refused with the material's own text,
// and the stored description stays.
TEST_P(MasterDataEditorsTest, AnEmptyMaterialDescriptionIsRefused)
{
    REQUIRE_READY();
    OpenTile tile = openTile(QStringLiteral("TFrameEditorMaterial"));
    auto *editor = qobject_cast<TFrameEditorMaterial *>(tile.page);
    ASSERT_NE(editor, nullptr);
    click(editor, B::Insert);
    type(editor->cxDBTextEditMaterialCode, QStringLiteral("SAND"));
    QLineEdit *description = editor->cxDBLookupComboBoxDescription->lineEdit();
    type(description, QStringLiteral("Washed sand"));
    editor->ActionFileSave->trigger();
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_material WHERE material_code = 'SAND' AND description = 'Washed sand'")), 1);
    const int before = int(dialogs().size());
    description->setFocus();
    description->selectAll();
    QTest::keyClick(description, Qt::Key_Delete);
    emit description->editingFinished();
    ASSERT_EQ(dialogs().size(), before + 1);
    EXPECT_EQ(dialogs().last(), QStringLiteral("You must specify a Description for this Material."));
    EXPECT_EQ(description->text(), QStringLiteral("Washed sand")) << "the editor shows the description again";
    editor->ActionFileSave->trigger();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_material WHERE material_code = 'SAND' AND description = 'Washed sand'")), 1);
    leaveTile(tile);
}

class MeasurementUnitRewrite : public MasterDataEditorsTest {
protected:
    // Two ticket tables with a ticket in kilograms and in pounds, and the units' factors.
    void makeTicketTables()
    {
        Data::Connection *c = module->GetConnection();
        for (const char *table : {"tickets_a", "tickets_b"}) {
            c->execSQL(QStringLiteral("CREATE TABLE %1 (row_id INTEGER, ticket_unit VARCHAR(10), conversion_factor_1 FLOAT, "
                                      "conversion_factor_2 FLOAT)")
                           .arg(QLatin1String(table)));
            c->execSQL(QStringLiteral("INSERT INTO %1 VALUES (1, 'kg', 0, 0), (2, 'lb', 0, 0)").arg(QLatin1String(table)));
        }
        c->execSQL(QStringLiteral("DELETE FROM vndrel30_measurement_unit WHERE unit_id IN ('kg', 'lb')"));
        c->execSQL(QStringLiteral("INSERT INTO vndrel30_measurement_unit (unit_id, description, unit_type, conversion_factor_1, "
                                  "conversion_factor_2) VALUES ('kg', 'Kilograms', 1, 1, 0.001), ('lb', 'Pounds', 1, 2.2046, 0.0005)"));
        DMLookupTables->TicketTableNames = {QStringLiteral("tickets_a"), QStringLiteral("missing_table"), QStringLiteral("tickets_b")};
        addWeightTriggers();
    }
    // On PostgreSQL the rewrite turns each table's weight trigger back on; real ticket tables
    // have one, these get one that keeps the row as it is.
    void addWeightTriggers()
    {
        if (GetParam() != TestEngine::PostgreSQL)
            return;
        Data::Connection *c = module->GetConnection();
        c->execSQL(QStringLiteral("CREATE OR REPLACE FUNCTION keep_row() RETURNS trigger AS $$ BEGIN RETURN NEW; END; $$ LANGUAGE plpgsql"));
        for (const char *table : {"tickets_a", "tickets_b"})
            c->execSQL(QStringLiteral("CREATE TRIGGER %1_trigger_iu_before_00_calc_ticket_weights BEFORE UPDATE ON %1 FOR EACH ROW "
                                      "EXECUTE FUNCTION keep_row()")
                           .arg(QLatin1String(table)));
    }
    double factor(const char *table, int row) const
    {
        return scalar(module->GetConnection(), QStringLiteral("SELECT conversion_factor_1 FROM %1 WHERE row_id = %2").arg(QLatin1String(table)).arg(row))
            .toDouble();
    }
};

TEST_P(MeasurementUnitRewrite, EveryListedTicketTableTakesTheFactorsOfItsTicketUnits)
{
    REQUIRE_READY();
    makeTicketTables();
    TFrameEditorMeasurementUnit::UpdateTicketTableConversionFactors();
    for (const char *table : {"tickets_a", "tickets_b"}) {
        EXPECT_DOUBLE_EQ(factor(table, 1), 1) << table;
        EXPECT_DOUBLE_EQ(factor(table, 2), 2.2046) << table;
    }
}

TEST_P(MeasurementUnitRewrite, AFailingTableChangesNoneOrNamesTheTablesChanged)
{
    REQUIRE_READY();
    makeTicketTables();
    // The second table has lost its second factor: its rewrite fails after the first table's.
    Data::Connection *c = module->GetConnection();
    c->execSQL(QStringLiteral("DROP TABLE tickets_b"));
    c->execSQL(QStringLiteral("CREATE TABLE tickets_b (row_id INTEGER, ticket_unit VARCHAR(10), conversion_factor_1 FLOAT)"));
    c->execSQL(QStringLiteral("INSERT INTO tickets_b VALUES (1, 'kg', 0)"));
    if (GetParam() == TestEngine::PostgreSQL)
        c->execSQL(QStringLiteral("CREATE TRIGGER tickets_b_trigger_iu_before_00_calc_ticket_weights BEFORE UPDATE ON tickets_b "
                                  "FOR EACH ROW EXECUTE FUNCTION keep_row()"));
    QString message;
    try {
        TFrameEditorMeasurementUnit::UpdateTicketTableConversionFactors();
        FAIL() << "the failure was not reported";
    } catch (const VdError &error) {
        message = error.message();
    }
    EXPECT_TRUE(message.contains("tickets_b")) << message.toStdString();
    if (c->dialect().transactionalDdl()) {
        EXPECT_DOUBLE_EQ(factor("tickets_a", 2), 0) << "no table keeps a half-done rewrite";
        EXPECT_TRUE(message.contains("No ticket table was changed.")) << message.toStdString();
    } else {
        EXPECT_DOUBLE_EQ(factor("tickets_a", 2), 2.2046);
        EXPECT_TRUE(message.contains("Ticket tables rewritten before it: tickets_a")) << message.toStdString();
    }
}

TEST_P(MeasurementUnitRewrite, TheTestPanelConvertsWithTheUnitsFactorsAndPrecision)
{
    REQUIRE_READY();
    OpenTile tile = openTile(QStringLiteral("TFrameEditorMeasurementUnit"));
    auto *editor = qobject_cast<TFrameEditorMeasurementUnit *>(tile.page);
    ASSERT_NE(editor, nullptr);
    click(editor, B::Insert);
    type(editor->cxDBTextEditUnitID, QStringLiteral("t"));
    type(editor->cxDBTextEditFactor1, QStringLiteral("0.001"));
    type(editor->cxDBTextEditRoundingPrecision1, QStringLiteral("0.1"));
    editor->ActionFileSave->trigger();
    editor->cxTextEditTestValue->setText(QStringLiteral("10000"));
    EXPECT_EQ(editor->cxLabel1->text(), "10");
    EXPECT_EQ(editor->cxLabel2->text(), "") << "no second factor, no second result";
    leaveTile(tile);
}

// Imperial chosen in the editor while its unit set is missing: the warning is true, and the
// stored system, the default units and the tickets' factors stay as they were.
TEST_P(MeasurementUnitRewrite, ARefusedMeasurementSystemStoresNothing)
{
    REQUIRE_READY();
    makeTicketTables();
    TAppSettings().SetMeasurementSystem(0);
    {
        TWeighOutSettings weighOut;
        weighOut.DefaultTicketUnit = QStringLiteral("kg");
        weighOut.DefaultInvoiceUnit = QStringLiteral("MT");
    }
    OpenTile tile = openTile(QStringLiteral("TFrameEditorMeasurementUnit"));
    auto *editor = qobject_cast<TFrameEditorMeasurementUnit *>(tile.page);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->dxLayoutRadioButtonMetric->isChecked());
    module->GetConnection()->execSQL(QStringLiteral("DELETE FROM vndrel30_measurement_unit WHERE unit_id IN ('lb', 'IT')"));
    module->GetConnectionSettings()->SQLFolderName = scratchFolder.filePath(QStringLiteral("no-such-folder"));
    const int before = int(dialogs().size());
    editor->dxLayoutRadioButtonImperial->click();
    ASSERT_EQ(dialogs().size(), before + 1);
    EXPECT_TRUE(dialogs().last().contains(QStringLiteral("are missing"))) << dialogs().last().toStdString();
    EXPECT_EQ(TAppSettings().GetMeasurementSystem(), 0);
    EXPECT_EQ(TWeighOutSettings().DefaultTicketUnit, QStringLiteral("kg"));
    EXPECT_EQ(TWeighOutSettings().DefaultInvoiceUnit, QStringLiteral("MT"));
    EXPECT_DOUBLE_EQ(factor("tickets_a", 1), 0) << "the tickets' factors are not rewritten";
    EXPECT_TRUE(editor->dxLayoutRadioButtonMetric->isChecked()) << "the choice goes back to the stored system";
    EXPECT_EQ(editor->cxLabel3->text(), "kg");
    leaveTile(tile);
    EXPECT_EQ(TAppSettings().GetMeasurementSystem(), 0) << "leaving the editor stores nothing either";
}

TEST_P(MasterDataEditorsTest, ATruckTakesItsTareFromTheIndicatorWithTheDate)
{
    REQUIRE_READY();
    QProcess simulator;
    simulator.start(QStringLiteral(VENDREL_INDICATOR_SIM),
                    {QStringLiteral("--pty"), QStringLiteral("--string"), QStringLiteral("\\x02 14350 kg\\r"), QStringLiteral("--interval"),
                     QStringLiteral("50")});
    ASSERT_TRUE(simulator.waitForReadyRead(5000));
    const QString pty = QString::fromLatin1(simulator.readLine()).trimmed().mid(4);
    ASSERT_FALSE(pty.isEmpty());

    OpenTile tile = openTile(QStringLiteral("TFrameEditorTruck"));
    auto *editor = qobject_cast<TFrameEditorTruck *>(tile.page);
    ASSERT_NE(editor, nullptr);
    click(editor, B::Insert);
    type(editor->cxDBTextEditTruckID, QStringLiteral("T17"));
    editor->ActionFileSave->trigger();
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_truck WHERE truck_id = 'T17'")), 1);

    editor->cxButtonUpdateTare->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_truck WHERE truck_id = 'T17' AND tare_date IS NOT NULL AND tare = 0")), 1)
        << "without a reading only the date is stamped";

    TDMScale *scale = editor->Scale();
    scale->EnableDataSources();
    scale->SetScaleName(QStringLiteral("Gate"));
    auto writeRow = [](Data::Dataset *row, const QVariantMap &values) {
        row->edit();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            row->fieldByName(it.key())->setValue(it.value());
        row->post();
    };
    writeRow(scale->Settings->QueryScaleDataPacket, {{QStringLiteral("start_string"), QStringLiteral("^B")}, {QStringLiteral("end_string"), QStringLiteral("^M")}});
    writeRow(scale->Settings->QueryScalePort, {{QStringLiteral("device_layer"), 0}, {QStringLiteral("port_name"), pty}});
    scale->PortConnect->trigger();
    ASSERT_TRUE(WaitFor([&] { return !scale->NoData && scale->GetWeight() == 14350; }, 5000));
    editor->cxButtonUpdateTare->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_truck WHERE truck_id = 'T17' AND tare = 14350 AND manual_tare = 0 "
                                   "AND tare_date IS NOT NULL")),
              1);
    tile.screen->beforeFree(tile.page, tile.context);
    EXPECT_FALSE(scale->IsPortOpen()) << "leaving the tile releases the scale";
    leaveTile(tile);
    simulator.terminate();
    simulator.waitForFinished(3000);
}

// The scale row of the truck editor on a small screen: the chooser shows only when there is a
// choice, and the display and its button keep their size and place either way.
TEST_P(MasterDataEditorsTest, TheTruckEditorsScaleRowKeepsTheDisplaysSizeWithOrWithoutAChoice)
{
    REQUIRE_READY();
    struct Case {
        QStringList scales;
        bool chooserShown;
    };
    for (const Case &c : {Case{{QStringLiteral("Gate")}, false}, Case{{QStringLiteral("Gate"), QStringLiteral("Pit")}, true}}) {
        SCOPED_TRACE(c.scales.join(QLatin1Char(',')).toStdString());
        {
            TDMScaleSettings settings;
            for (const QString &name : c.scales)
                settings.EnsureScale(name);
        }
        host->resize(1366 - 72, 768 - 60);
        OpenTile tile = openTile(QStringLiteral("TFrameEditorTruck"));
        auto *editor = qobject_cast<TFrameEditorTruck *>(tile.page);
        ASSERT_NE(editor, nullptr);
        editor->setParent(host.get());
        editor->resize(host->size());
        host->show();
        editor->show();
        editor->OpenScale();
        QApplication::processEvents();
        EXPECT_EQ(editor->cxLookupComboBoxScaleName->isVisibleTo(editor), c.chooserShown);
        EXPECT_EQ(editor->cxLookupComboBoxScaleName->count(), c.scales.size());
        const QRect display(editor->dxGaugeControl1->mapTo(editor, QPoint(0, 0)), editor->dxGaugeControl1->size());
        const QRect button(editor->cxButtonUpdateTare->mapTo(editor, QPoint(0, 0)), editor->cxButtonUpdateTare->size());
        EXPECT_EQ(display.size(), QSize(320, 44)) << "the display is not stretched over the row";
        EXPECT_LE(button.width(), editor->cxButtonUpdateTare->sizeHint().width() + 2);
        EXPECT_GT(button.left(), display.right()) << "the button follows the display";
        EXPECT_LT(button.left() - display.right(), 24);
        if (c.chooserShown) {
            const QRect chooser(editor->cxLookupComboBoxScaleName->mapTo(editor, QPoint(0, 0)), editor->cxLookupComboBoxScaleName->size());
            EXPECT_LT(chooser.right(), display.left()) << "the chooser stands before the display";
        }
        leaveTile(tile);
        host->hide();
    }
}

TEST_P(MasterDataEditorsTest, ASecondTruckOfTheSameNameIsRefused)
{
    REQUIRE_READY();
    OpenTile tile = openTile(QStringLiteral("TFrameEditorTruck"));
    auto *editor = qobject_cast<TFrameEditorTruck *>(tile.page);
    ASSERT_NE(editor, nullptr);
    for (int i = 0; i < 2; ++i) {
        click(editor, B::Insert);
        type(editor->cxDBTextEditTruckID, QStringLiteral("T17"));
        editor->ActionFileSave->trigger();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_truck WHERE truck_id = 'T17'")), 1);
    const QStringList shown = dialogs();
    ASSERT_FALSE(shown.isEmpty()) << "the refusal is shown";
    EXPECT_EQ(shown.last(), QStringLiteral("The record was not saved: another record already has Truck ID \"T17\"."))
        << "in the editor's words, not the engine's";
    leaveTile(tile);
}

TEST_P(MasterDataEditorsTest, ACustomerWithoutAnIdIsRefusedAndWhatWasTypedStays)
{
    REQUIRE_READY();
    OpenTile tile = openTile(QStringLiteral("TFrameEditorCustomer"));
    auto *editor = qobject_cast<TFrameEditorCustomer *>(tile.page);
    ASSERT_NE(editor, nullptr);
    host->show();
    click(editor, B::Insert);
    type(editor->cxDBTextEditName, QStringLiteral("Gravel Works"));
    editor->ActionFileSave->trigger();
    QApplication::processEvents();
    Data::Dataset *customers = editor->DataSourceFrameEditor->dataSet();
    EXPECT_EQ(customers->state(), Data::DatasetState::Insert) << "the record stays open to be mended";
    EXPECT_EQ(customers->fieldByName("name")->asString(), QStringLiteral("Gravel Works"));
    EXPECT_EQ(editor->cxDBTextEditName->text(), QStringLiteral("Gravel Works"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_customer")), 0);
    const QStringList shown = dialogs();
    ASSERT_FALSE(shown.isEmpty()) << "the refusal is shown";
    EXPECT_EQ(shown.last(), QStringLiteral("The record was not saved: Customer ID must have a value.")) << "in the editor's words, not the engine's";
    type(editor->cxDBTextEditCustomerID, QStringLiteral("C100"));
    editor->ActionFileSave->trigger();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_customer WHERE customer_id = 'C100' AND name = 'Gravel Works'")), 1);
    EXPECT_EQ(customers->state(), Data::DatasetState::Browse);
    leaveTile(tile);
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

TEST_P(MasterDataEditorsTest, ATruckWithoutAnIdIsRefusedInTheEditorsWords)
{
    REQUIRE_READY();
    OpenTile tile = openTile(QStringLiteral("TFrameEditorTruck"));
    auto *editor = qobject_cast<TFrameEditorTruck *>(tile.page);
    ASSERT_NE(editor, nullptr);
    click(editor, B::Insert);
    editor->ActionFileSave->trigger();
    QApplication::processEvents();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_truck")), 0);
    const QStringList shown = dialogs();
    ASSERT_FALSE(shown.isEmpty()) << "the refusal is shown";
    EXPECT_EQ(shown.last(), QStringLiteral("The record was not saved: Truck ID must have a value."));
    leaveTile(tile);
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

TEST(TruckVIN, TheCountLabelAsksForSeventeenCharacters)
{
    EXPECT_EQ(TFrameEditorTruck::VINCountText(16), "16 characters (17 characters are required)");
    EXPECT_EQ(TFrameEditorTruck::VINCountText(17), "");
    EXPECT_EQ(TFrameEditorTruck::VINCountText(0), "");
}

// Every record editor of the base in the room a tile's page has on a 1024 x 600 and a
// 1366 x 768 screen: its list's navigator stands wholly in the page, and Insert then Cancel
// leave every control the size it was (the tab pages that scroll decide their bar at once).
using RecordEditorSizes = MasterDataEditorsTest;

TEST_P(RecordEditorSizes, TheNavigatorInViewAndEveryControlsSizeKeptThroughInsertAndCancel)
{
    REQUIRE_READY();
    const char *const editors[] = {"TFrameEditorCarrier",  "TFrameEditorCompany",         "TFrameEditorCustomer", "TFrameEditorDestination",
                                   "TFrameEditorMaterial", "TFrameEditorMeasurementUnit", "TFrameEditorSource",   "TFrameEditorTaxRate",
                                   "TFrameEditorTruck",    "TFrameEditorVehicleType",     "TFrameEditorZone"};
    // The page beside the navigation bar, below the title and above the status bar.
    for (const QSize room : {QSize(924, 518), QSize(1266, 686)}) {
        for (const char *screen : editors) {
            SCOPED_TRACE(std::string(screen) + " in " + std::to_string(room.width()) + " x " + std::to_string(room.height()));
            OpenTile tile = openTile(QLatin1String(screen));
            auto *editor = qobject_cast<TFrameEditor *>(tile.page);
            ASSERT_NE(editor, nullptr);
            tile.page->setParent(host.get());
            host->resize(room);
            tile.page->resize(room);
            host->show();
            tile.page->show();
            QCoreApplication::processEvents();
            const auto sizes = [editor] {
                std::map<QString, QSize> shown;
                for (QWidget *control : editor->findChildren<QWidget *>())
                    if (!control->objectName().isEmpty() && control->isVisible())
                        shown[control->objectName()] = control->size();
                return shown;
            };
            const std::map<QString, QSize> browsing = sizes();
            const Ui::DBNavigator *navigator = editor->cxDBNavigatorFrameEditor;
            EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(QRect(navigator->mapTo(tile.page, QPoint(0, 0)), navigator->size())))
                << "the navigator is not in view";
            click(editor, B::Insert);
            QCoreApplication::processEvents();
            click(editor, B::Cancel);
            QCoreApplication::processEvents();
            for (const auto &[name, size] : sizes())
                if (const auto before = browsing.find(name); before != browsing.end())
                    EXPECT_EQ(size, before->second) << name.toStdString() << " after Insert and Cancel";
            leaveTile(tile);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, MasterDataEditorsTest, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, CustomerChildCards, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB), EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, RecordEditorSizes, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB), EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, MeasurementUnitRewrite, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB),
                         EngineName);

} // namespace
