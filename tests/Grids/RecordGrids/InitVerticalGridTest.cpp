/*
 * Checks the vertical grid inspectors from three sides: the helpers that add single rows, the
 * set-up functions that look for a data source under an owner and build rows for it, and the frame
 * that shows a grid in a dialog or screen. Many tests fill an in-memory table with one record, run
 * a set-up and compare the lines of describe() with the expected layout. Others drive the grid's
 * model and delegate, then read the result back from the dataset. Both fixtures prepare the test
 * data folder before the test body runs.
 */
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "Grids/Screens/FrameLayoutDBVGrid.h"
#include "Grids/InitVerticalGrid.h"
#include "Helper/Services/DMSystem.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Platform/Ui/VerticalGrid/VerticalGridDelegate.h"
#include "support/Data/DataFolder.h"

namespace {

using Kind = Ui::VerticalGridRow::Kind;
using Edit = Ui::EditPropertiesClass;

// A table of the given fields (all strings unless named in `integers`) with one row.
void defineTable(Data::MemTable &table, const QStringList &fields, const QStringList &integers = {})
{
    // Integer fields are given the length 40 as well. A name in `integers` that is not in `fields`
    // adds nothing.
    for (const QString &name : fields)
        table.addFieldDef(name, integers.contains(name) ? Data::FieldType::Integer : Data::FieldType::String, 40);
    table.open();
    // The record gets no values, so tests start from null fields but still have a record that an
    // edit can be stored in.
    table.appendRecord({});
}

// One line per row: category captions as they stand, editor rows as "  field:kind", cells of a
// multi-editor row joined by "+".
QStringList describe(const Ui::VerticalGrid &grid)
{
    // The indent comes from the row's kind, not from its depth, so these lines don't prove which
    // parent a row has.
    QStringList lines;
    for (const Ui::VerticalGridRow *row : grid.allRows()) {
        switch (row->kind()) {
        case Kind::Category: lines << row->caption; break;
        case Kind::MultiEditor: {
            QStringList cells;
            for (const auto &cell : row->cells)
                cells << cell.fieldName;
            lines << QStringLiteral("  ") + cells.join(QLatin1Char('+'));
            break;
        }
        case Kind::Editor: {
            // The order of the tests matters: a check box or image class wins over a repository
            // item, and the item is named only when neither applies. Other classes are not told
            // apart, so a Date row without an item reads "  expiry_date:text".
            QString kind = row->properties.editClass == Edit::CheckBox ? QStringLiteral("check")
                : row->properties.editClass == Edit::Image             ? QStringLiteral("image")
                : row->repositoryItem                                  ? row->repositoryItem->objectName()
                                                                       : QStringLiteral("text");
            lines << QStringLiteral("  %1:%2").arg(row->fieldName, kind);
            break;
        }
        }
    }
    return lines;
}

// The fields the company inspector asks for; leaving one out makes the set-up raise. The order is
// not that of the rows: company_id is first here but stands under Accounting in the inspector.
const QStringList CompanyFields = {"company_id", "name", "addr1", "addr2", "city", "province", "postal_code",
                                   "phone1_description", "phone1", "phone2_description", "phone2", "contact_email",
                                   "website", "print_ticket_heading", "logo_image", "location_latitude",
                                   "location_longitude"};

// The grid is a child of the form, which deletes it. Both are built before SetUp runs, so a test
// body finds an empty, unbound grid and a prepared data folder.
class InitVerticalGridTest : public ::testing::Test {
protected:
    void SetUp() override { PrepareTestDataFolder(); } // the system module reads its lists there
    QWidget form;
    Ui::VerticalGrid *grid = new Ui::VerticalGrid(&form);
};

TEST_F(InitVerticalGridTest, EditorRowsAreNamedAfterDatasetIndexAndField)
{
    Data::MemTable table;
    table.setObjectName(QStringLiteral("QueryA"));
    defineTable(table, {QStringLiteral("o'neil \"x\""), QStringLiteral("hold")}, {QStringLiteral("hold")});
    table.fields().at(1)->setDisplayLabel(QStringLiteral("On Hold"));
    grid->setObjectName(QStringLiteral("cxDBVerticalGridA"));
    Ui::VerticalGridRow *general = AddCategoryRow(grid, QStringLiteral("General"));
    EXPECT_FALSE(general->focusing);
    EXPECT_FALSE(general->showExpandButton);
    Ui::VerticalGridRow *row = AddEditorRow(grid, general, table.fields().at(0), Edit::Text);
    // The name is made of the dataset's name, the field's index and the field's name without
    // quotes and spaces: QueryA, 0 and o'neil "x" give QueryA_0_oneilx. The caption keeps the text
    // unchanged.
    EXPECT_EQ(row->objectName(), QStringLiteral("QueryA_0_oneilx"));
    EXPECT_EQ(row->caption, QStringLiteral("o'neil \"x\""));
    EXPECT_EQ(row->parentRow(), general);

    Ui::VerticalGridRow *check = AddCheckBoxRow(grid, general, table.fields().at(1));
    EXPECT_EQ(check->caption, QStringLiteral("On Hold"));
    EXPECT_FALSE(check->properties.allowGrayed);
    EXPECT_TRUE(check->properties.immediatePost);
    // A null field gives a null row and no exception, so callers that pass one must check the
    // result before using it.
    EXPECT_EQ(AddCheckBoxRow(grid, general, nullptr), nullptr);
    EXPECT_EQ(AddImageRow(grid, general, nullptr), nullptr);

    // A second grid of the same form on the same dataset falls back to names of its own.
    auto *second = new Ui::VerticalGrid(&form);
    second->setObjectName(QStringLiteral("cxDBVerticalGridB"));
    AddCategoryRow(second, QStringLiteral("General"));
    // The first grid's row already has the name QueryA_0_oneilx, so this one is named after its
    // own grid plus a number. The call also shows that a null parent is accepted.
    Ui::VerticalGridRow *again = AddEditorRow(second, nullptr, table.fields().at(0), Edit::Text);
    EXPECT_EQ(again->objectName(), QStringLiteral("cxDBVerticalGridB_1"));
}

TEST_F(InitVerticalGridTest, CheckBoxRowsStoreOneAndZeroAtOnce)
{
    Data::MemTable table;
    defineTable(table, {QStringLiteral("hold")}, {QStringLiteral("hold")});
    Data::DataSource source(&table);
    grid->setDataSource(&source);
    Ui::VerticalGridRow *row = AddCheckBoxRow(grid, AddCategoryRow(grid, QStringLiteral("General")), table.fields().at(0));
    QAbstractItemModel *model = grid->model();
    // The model is a tree: index(0, 0) is the category, its first child is the row under test, and
    // column 1 holds the value. The tests below reach their cells by the same path.
    const QModelIndex cell = model->index(0, 1, model->index(0, 0));
    ASSERT_TRUE(model->flags(cell) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(model->data(cell, Qt::CheckStateRole).toInt(), Qt::Unchecked); // null shows cleared, never grayed
    ASSERT_TRUE(model->setData(cell, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(table.state(), Data::DatasetState::Browse); // posted at once
    EXPECT_EQ(table.fieldByName(QStringLiteral("hold"))->value(), QVariant(1));
    ASSERT_TRUE(model->setData(cell, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(table.fieldByName(QStringLiteral("hold"))->value(), QVariant(0));
    // After unticking, the value is a real 0 and not the null the record started with.
    EXPECT_EQ(grid->rowValue(row), QVariant(0));
}

// A row whose editor is a repository's check box (a contact's "E-mail Ticket") shows a tick for
// the item's ticked value, not the stored text, and a click stores the item's values.
TEST_F(InitVerticalGridTest, ARepositoryCheckBoxRowShowsATickAndStoresItsOwnValues)
{
    Data::MemTable table;
    defineTable(table, {QStringLiteral("email_ticket")});
    // The "T" is posted before the grid is bound, so the grid first meets the record with its
    // value already stored.
    table.edit();
    table.fieldByName(QStringLiteral("email_ticket"))->setValue(QStringLiteral("T"));
    table.post();
    Data::DataSource source(&table);
    grid->setDataSource(&source);
    Ui::EditRepository repository;
    Ui::EditRepositoryItem *item = repository.createItem(Ui::EditRepositoryItem::Kind::CheckBox, QStringLiteral("cxEditRepositoryCheck"));
    item->valueChecked = QStringLiteral("T");
    item->valueUnchecked = QStringLiteral("F");
    Ui::VerticalGridRow *row = AddEditorRow(grid, AddCategoryRow(grid, QStringLiteral("General")), table.fields().at(0), Edit::Text);
    row->repositoryItem = item;
    // The item is assigned after the row was added, so rowsChanged() announces it before the model
    // is read.
    grid->rowsChanged();
    QAbstractItemModel *model = grid->model();
    const QModelIndex cell = model->index(0, 1, model->index(0, 0));
    ASSERT_TRUE(model->flags(cell) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model->flags(cell) & Qt::ItemIsEditable) << "a click ticks; no text editor opens";
    EXPECT_EQ(model->data(cell, Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(model->data(cell, Qt::DisplayRole).isValid()) << "no \"T\" beside the tick";
    ASSERT_TRUE(model->setData(cell, Qt::Unchecked, Qt::CheckStateRole));
    // The item's own unticked value is stored: "F" in a string field, where a row from
    // AddCheckBoxRow stores 0.
    EXPECT_EQ(table.fieldByName(QStringLiteral("email_ticket"))->value(), QVariant(QStringLiteral("F")));
    EXPECT_EQ(model->data(cell, Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

TEST_F(InitVerticalGridTest, TheGenericInspectorShowsTheVisibleFields)
{
    Data::MemTable table;
    defineTable(table, {QStringLiteral("zone"), QStringLiteral("secret"), QStringLiteral("description")});
    // The field's visible flag decides: a hidden field gets no row at all, rather than a hidden
    // row.
    table.fieldByName(QStringLiteral("secret"))->setVisible(false);
    Data::DataSource source(&table);
    InitVerticalGridFromFields(grid, &source);
    EXPECT_EQ(describe(*grid), (QStringList{"General", "  zone:text", "  description:text"}));
    EXPECT_EQ(grid->dataSource(), &source);
    // Controls left disabled after the set-up would keep bound views from following the dataset,
    // so the tests check this after a normal return and after an exception.
    EXPECT_FALSE(table.controlsDisabled());

    // A null source removes the rows of the previous one and the binding with them.
    InitVerticalGridFromFields(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(grid->dataSource(), nullptr);
}

TEST_F(InitVerticalGridTest, TheCompanyInspector)
{
    // The set-up gets only this owner and must find its data source among the owner's children, by
    // the component name given below.
    QObject owner; // stands in for the company module or the lookup cache
    auto *table = new Data::MemTable(&owner);
    table->setObjectName(QStringLiteral("QueryCompanyInfo"));
    defineTable(*table, CompanyFields, {QStringLiteral("print_ticket_heading")});
    auto *source = new Data::DataSource(table, &owner);
    source->setObjectName(QStringLiteral("DataSourceCompanyInfo"));

    // Set to false first, so that the true expected below can only come from the set-up.
    grid->cellAutoHeight = false;
    InitVerticalGridCompanyInfo(grid, &owner, QString());
    InitVerticalGridCompanyInfo(grid, &owner, QString()); // built twice: one set of rows
    // The list fixes the order and the editors. Each phone description shares a multi-editor row
    // with its number, province and contact_email take named repository items, and
    // print_ticket_heading, the one integer field, is a check box.
    EXPECT_EQ(describe(*grid),
              (QStringList{"General", "  name:text", "  addr1:text", "  addr2:text", "  city:text",
                           "  province:cxEditRepositorySystemComboBoxProvince", "  postal_code:text", "Contact",
                           "  phone1_description+phone1", "  phone2_description+phone2",
                           "  contact_email:cxEditRepositorySystemButtonEditSendEmail", "  website:text", "Accounting",
                           "  company_id:text", "Ticket Printing", "  print_ticket_heading:check", "Logo Image",
                           "  logo_image:image", "Location", "  location_latitude:text", "  location_longitude:text"}));
    EXPECT_TRUE(grid->cellAutoHeight);
    EXPECT_EQ(grid->dataSource(), source);
    EXPECT_FALSE(table->controlsDisabled());
    for (const Ui::VerticalGridRow *row : grid->allRows()) {
        if (row->kind() == Kind::Editor) {
            // describe() would print the same line for an editor row without a category, so the
            // parent is checked separately.
            EXPECT_EQ(row->parentRow()->kind(), Kind::Category);
        }
    }
}

TEST_F(InitVerticalGridTest, AWrongOwnerLeavesTheInspectorEmptyAndUnbound)
{
    QObject owner;
    // The table has no object name here and rows are still expected: the set-up depends on the
    // name of the data source, not on that of the dataset.
    auto *table = new Data::MemTable(&owner);
    defineTable(*table, CompanyFields);
    auto *source = new Data::DataSource(table, &owner);
    source->setObjectName(QStringLiteral("DataSourceCompanyInfo"));
    InitVerticalGridCompanyInfo(grid, &owner, QString());
    // Rows must exist at this point, otherwise the empty grid below would prove nothing.
    ASSERT_GT(grid->rowCount(), 0);

    QObject stranger;
    // An owner without the data source clears what the call before it built, so the inspector
    // doesn't go on showing another owner's record.
    InitVerticalGridCompanyInfo(grid, &stranger, QString());
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(grid->dataSource(), nullptr);
    InitVerticalGridCompanyInfo(grid, nullptr, QString());
    EXPECT_EQ(grid->rowCount(), 0);
    InitVerticalGridCompanyInfo(nullptr, &owner, QString()); // no grid: nothing happens
}

TEST_F(InitVerticalGridTest, AMissingFieldRaisesAndEnablesTheControlsAgain)
{
    QObject owner;
    auto *table = new Data::MemTable(&owner);
    QStringList fields = CompanyFields;
    fields.removeAll(QStringLiteral("website"));
    defineTable(*table, fields);
    auto *source = new Data::DataSource(table, &owner);
    source->setObjectName(QStringLiteral("DataSourceCompanyInfo"));
    // The error has to reach the caller, and the controls have to be enabled again on the way out,
    // so the set-up can't rely on reaching its last line to do that.
    EXPECT_THROW(InitVerticalGridCompanyInfo(grid, &owner, QString()), VdError);
    EXPECT_FALSE(table->controlsDisabled());
    // The rows before the missing one stay.
    const QStringList rows = describe(*grid);
    ASSERT_FALSE(rows.isEmpty());
    // In the company layout website comes right after contact_email, so the e-mail row is the last
    // one added when the lookup of website fails.
    EXPECT_EQ(rows.last(), QStringLiteral("  contact_email:cxEditRepositorySystemButtonEditSendEmail"));
}

TEST_F(InitVerticalGridTest, StandardOptionsAndNavigationButtons)
{
    SetVerticalGridStandardOptions(grid);
    EXPECT_TRUE(grid->borderNone);
    EXPECT_FALSE(grid->alwaysShowEditor);
    EXPECT_TRUE(grid->goToNextCellOnTab);
    EXPECT_TRUE(grid->cellAutoHeight);
    EXPECT_TRUE(grid->navigatorVisible);
    EXPECT_EQ(grid->categoryStyle.color, GetDMSystem()->cxStyleVGridCategory.Color);
    using B = Ui::VerticalGrid::NavigatorButton;
    // The sets must match exactly, so the First and Last buttons are still shown here; the next
    // call is what hides them.
    EXPECT_EQ(grid->hiddenNavigatorButtons, (QSet<B>{B::Filter, B::GotoBookmark, B::NextPage, B::PriorPage, B::SaveBookmark}));
    HideVerticalGridNavigationButtons(grid);
    EXPECT_TRUE(grid->hiddenNavigatorButtons.contains(B::First));
    EXPECT_TRUE(grid->hiddenNavigatorButtons.contains(B::Last));
    // A null grid is accepted and nothing happens.
    HideVerticalGridNavigationButtons(nullptr);
}

// An owner with a data source (and its dataset) of the given component name.
struct ModuleFixture {
    // Gives a set-up function what it looks for: an owner with a named data source over an open
    // table holding one record.
    ModuleFixture(const QString &sourceName, const QStringList &fields)
    {
        table = new Data::MemTable(&owner);
        // The first ten characters are cut by count, not compared, so sourceName must begin with
        // "DataSource": DataSourceVehicleType gives QueryVehicleType.
        table->setObjectName(sourceName.mid(int(qstrlen("DataSource"))).prepend(QStringLiteral("Query")));
        defineTable(*table, fields);
        source = new Data::DataSource(table, &owner);
        source->setObjectName(sourceName);
    }
    // Parent of the table and the source, which it deletes, so both pointers are valid for as long
    // as the fixture lives. Being declared first, it exists before they are assigned.
    QObject owner;
    Data::MemTable *table;
    Data::DataSource *source;
};

const QStringList VehicleTypeFields = {"type", "description", "charge_unit", "charge_rate", "charge_fee", "minimum_charge",
                                       "minimum_quantity", "pay_unit", "pay_rate", "pay_fee", "charge_code", "pay_code"};
// unit_label_2 and unit_type are in the table but have no row in the expected layout, which shows
// that the set-up picks its fields and doesn't copy the table's list.
const QStringList UnitFields = {"unit_id", "description", "unit_label_1", "conversion_factor_1", "rounding_precision_1",
                                "unit_label_2", "conversion_factor_2", "rounding_precision_2", "unit_type"};

TEST_F(InitVerticalGridTest, ReferenceTableInspectorsFoundByComponentName)
{
    struct Case {
        // The set-ups share one signature, so a single loop can run every case.
        TInitVerticalGridProc setUp;
        QString sourceName;
        QStringList fields;
        QStringList rows;
    };
    const QList<Case> cases = {
        {InitVerticalGridVehicleType, QStringLiteral("DataSourceVehicleType"), VehicleTypeFields,
         {"General", "  type:text", "  description:cxEditRepositoryVehicleTypeLookupComboBoxDescription",
          "Sales Information", "  charge_unit:text", "  charge_rate:text", "  charge_fee:text", "  minimum_charge:text",
          "  minimum_quantity:text", "Cost Information", "  pay_unit:text", "  pay_rate:text", "  pay_fee:text",
          "Accounting", "  charge_code:text", "  pay_code:text"}},
        {InitVerticalGridMeasurementUnit, QStringLiteral("DataSourceMeasurementUnit"), UnitFields,
         {"General", "  unit_id:text", "  description:text", "Primary", "  unit_label_1:text",
          "  conversion_factor_1:text", "  rounding_precision_1:text", "Secondary", "  conversion_factor_2:text",
          "  rounding_precision_2:text"}},
    };
    for (const Case &c : cases) {
        ModuleFixture module(c.sourceName, c.fields);
        // The owner deletes the item. The vehicle type set-up finds it there by name and uses it
        // for its description row; the measurement unit set-up ignores it, and its description
        // stays a text row.
        new Ui::EditRepositoryItem(Ui::EditRepositoryItem::Kind::LookupComboBox,
                                   QStringLiteral("cxEditRepositoryVehicleTypeLookupComboBoxDescription"), &module.owner);
        c.setUp(grid, &module.owner, QString());
        c.setUp(grid, &module.owner, QString()); // twice: one set of rows
        EXPECT_EQ(describe(*grid), c.rows) << c.sourceName.toStdString();
        EXPECT_EQ(grid->dataSource(), module.source);
        EXPECT_FALSE(module.table->controlsDisabled());
        EXPECT_FALSE(grid->cellAutoHeight); // these apply no grid options
        // The grid outlives the module of this pass, so it is emptied before the data source, the
        // table and the item are destroyed.
        ClearVerticalGrid(grid);
    }
}

TEST_F(InitVerticalGridTest, MeasurementFactorsAreFlushLeft)
{
    ModuleFixture module(QStringLiteral("DataSourceMeasurementUnit"), UnitFields);
    InitVerticalGridMeasurementUnit(grid, &module.owner, QString());
    for (const Ui::VerticalGridRow *row : grid->allRows()) {
        if (row->kind() != Kind::Editor)
            continue;
        // Matching by prefix covers both sets of factors: conversion_factor_1 and
        // rounding_precision_2 are expected flush left, while unit_id must keep the default
        // alignment.
        const bool left = row->fieldName.startsWith(QLatin1String("conversion_factor"))
            || row->fieldName.startsWith(QLatin1String("rounding_precision"));
        EXPECT_EQ(row->properties.horzAlignment, left ? Qt::Alignment(Qt::AlignLeft) : Qt::Alignment()) << row->fieldName.toStdString();
    }
}

TEST_F(InitVerticalGridTest, AnOwnerWithoutTheDataSourceLeavesTheGridEmpty)
{
    // The fields are the ones the vehicle type inspector needs and only the source's name differs,
    // so the name alone accounts for the empty grid.
    ModuleFixture zone(QStringLiteral("DataSourceZone"), VehicleTypeFields);
    InitVerticalGridVehicleType(grid, &zone.owner, QString());
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(grid->dataSource(), nullptr);

    // Without the description list the row is a plain text row.
    ModuleFixture vehicleTypes(QStringLiteral("DataSourceVehicleType"), VehicleTypeFields);
    InitVerticalGridVehicleType(grid, &vehicleTypes.owner, QString());
    EXPECT_EQ(describe(*grid).at(2), QStringLiteral("  description:text"));

    // A missing field: the rows before it stay, the error reaches the caller, controls come back.
    ModuleFixture units(QStringLiteral("DataSourceMeasurementUnit"), {"unit_id", "description", "unit_label_1"});
    // The grid still holds the vehicle type rows at this point. The exact list below shows that
    // they are gone before the unit rows are added, and that building stops at
    // conversion_factor_1, the first field this table lacks.
    EXPECT_THROW(InitVerticalGridMeasurementUnit(grid, &units.owner, QString()), VdError);
    EXPECT_EQ(describe(*grid), (QStringList{"General", "  unit_id:text", "  description:text", "Primary", "  unit_label_1:text"}));
    EXPECT_FALSE(units.table->controlsDisabled());
    InitVerticalGridMeasurementUnit(nullptr, &units.owner, QString());
}

TEST_F(InitVerticalGridTest, EditorsComeFromTheRowsItemOrClass)
{
    Data::MemTable table;
    table.addFieldDef(QStringLiteral("contract_type"), Data::FieldType::Integer);
    table.addFieldDef(QStringLiteral("expiry_date"), Data::FieldType::DateTime);
    table.addFieldDef(QStringLiteral("note"), Data::FieldType::Memo);
    table.open();
    table.appendRecord({2, QDateTime(QDate(2026, 1, 31), QTime(8, 0)), QStringLiteral("first line")});
    Data::DataSource source(&table);
    grid->setDataSource(&source);
    Ui::EditRepositoryItem terms(Ui::EditRepositoryItem::Kind::LookupComboBox, QStringLiteral("Terms"), nullptr);
    terms.lookupItems = {{1, QStringLiteral("Net 15")}, {2, QStringLiteral("Net 30")}, {3, QStringLiteral("COD")}};
    Ui::VerticalGridRow *general = AddCategoryRow(grid, QStringLiteral("General"));
    // The row's class stays Text; the combo box created below comes from the repository item,
    // which takes precedence over the class.
    AddEditorRow(grid, general, table.fields().at(0), Edit::Text)->repositoryItem = &terms;
    AddEditorRow(grid, general, table.fields().at(1), Edit::Date);
    AddEditorRow(grid, general, table.fields().at(2), Edit::Memo);
    grid->rowsChanged();

    QAbstractItemModel *model = grid->model();
    const QModelIndex parent = model->index(0, 0);
    const QModelIndex termsCell = model->index(0, 1, parent);
    EXPECT_EQ(termsCell.data().toString(), QStringLiteral("Net 30")); // the lookup shows the key's text
    QAbstractItemDelegate *delegate = grid->itemDelegate();
    QStyleOptionViewItem option;
    // The delegate is called directly, so no window has to be shown. The pointer owns the editor,
    // because no view opened it or will close it.
    std::unique_ptr<QWidget> editor(delegate->createEditor(grid->viewport(), option, termsCell));
    auto *combo = qobject_cast<QComboBox *>(editor.get());
    ASSERT_NE(combo, nullptr);
    delegate->setEditorData(combo, termsCell);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Net 30"));
    // Entry 2 is "COD" with the key 3. The field must receive that key, not the entry's position
    // or its text.
    combo->setCurrentIndex(2);
    delegate->setModelData(combo, model, termsCell);
    EXPECT_EQ(table.fieldByName(QStringLiteral("contract_type"))->value(), QVariant(3));

    const QModelIndex dateCell = model->index(1, 1, parent);
    std::unique_ptr<QWidget> dateEditor(delegate->createEditor(grid->viewport(), option, dateCell));
    auto *date = qobject_cast<QDateTimeEdit *>(dateEditor.get());
    ASSERT_NE(date, nullptr);
    delegate->setEditorData(date, dateCell);
    EXPECT_EQ(date->date(), QDate(2026, 1, 31));
    date->setDate(QDate(2026, 6, 30));
    delegate->setModelData(date, model, dateCell);
    // Only the date is compared; the time of 8:00 that the record started with is not checked.
    EXPECT_EQ(table.fieldByName(QStringLiteral("expiry_date"))->asDateTime().date(), QDate(2026, 6, 30));

    const QModelIndex memoCell = model->index(2, 1, parent);
    std::unique_ptr<QWidget> memoEditor(delegate->createEditor(grid->viewport(), option, memoCell));
    ASSERT_NE(qobject_cast<QPlainTextEdit *>(memoEditor.get()), nullptr);
}

TEST_F(InitVerticalGridTest, MultiEditorRowsEditTheirCellsSideBySide)
{
    Data::MemTable table;
    table.addFieldDef(QStringLiteral("tare"), Data::FieldType::Integer);
    table.addFieldDef(QStringLiteral("tare_date"), Data::FieldType::String, 20);
    table.open();
    table.appendRecord({15320, QStringLiteral("2026-12-01")});
    Data::DataSource source(&table);
    grid->setDataSource(&source);
    Ui::VerticalGridRow *row = grid->addMultiEditorRow(AddCategoryRow(grid, QStringLiteral("Weights")));
    Ui::VerticalGridRow::Cell tare, date;
    tare.fieldName = QStringLiteral("tare");
    date.fieldName = QStringLiteral("tare_date");
    date.properties.editing = false;
    // The cells are copied into the row, so their field names and properties have to be set before
    // this line; later changes to the two locals would not reach the grid.
    row->cells = {tare, date};
    grid->rowsChanged();

    QAbstractItemModel *model = grid->model();
    const QModelIndex cell = model->index(0, 1, model->index(0, 0));
    // The display text joins the values of the cells with two spaces.
    EXPECT_EQ(cell.data().toString(), QStringLiteral("15320  2026-12-01"));
    // One editable cell is enough to make the whole row editable, though the date cell beside it
    // is not.
    ASSERT_TRUE(model->flags(cell) & Qt::ItemIsEditable);
    QAbstractItemDelegate *delegate = grid->itemDelegate();
    std::unique_ptr<QWidget> editor(delegate->createEditor(grid->viewport(), QStyleOptionViewItem(), cell));
    ASSERT_NE(editor, nullptr);
    delegate->setEditorData(editor.get(), cell);
    auto *tareEdit = qobject_cast<QLineEdit *>(Ui::VerticalGridDelegate::cellEditorOf(editor.get(), 0));
    ASSERT_NE(tareEdit, nullptr);
    EXPECT_EQ(tareEdit->text(), QStringLiteral("15320"));
    // The cast gives null when there is no editor and also when it is of another class, so the
    // read-only cell may still be shown by some other widget.
    EXPECT_EQ(qobject_cast<QLineEdit *>(Ui::VerticalGridDelegate::cellEditorOf(editor.get(), 1)), nullptr); // read-only
    tareEdit->setText(QStringLiteral("15100"));
    delegate->setModelData(editor.get(), model, cell);
    EXPECT_EQ(table.fieldByName(QStringLiteral("tare"))->value(), QVariant(15100));
    // Writing the editor back must leave the read-only cell's field as it was.
    EXPECT_EQ(table.fieldByName(QStringLiteral("tare_date"))->asString(), QStringLiteral("2026-12-01"));
}

// A weight typed into a multi-editor row of a ticket being edited marks the ticket's weight as
// manual at each key, and every change of the ticket refreshes the inspector: what is being typed
// stays in its editor, and Enter takes it into the ticket.
TEST_F(InitVerticalGridTest, TypingIntoAMultiEditorCellSurvivesTheRowsRefreshing)
{
    Data::MemTable table;
    table.addFieldDef(QStringLiteral("gross"), Data::FieldType::Integer);
    table.addFieldDef(QStringLiteral("ticket_gross"), Data::FieldType::Integer);
    table.addFieldDef(QStringLiteral("manual_gross"), Data::FieldType::Integer);
    table.open();
    table.appendRecord({36100, 36100, 0});
    Data::DataSource source(&table);
    grid->setDataSource(&source);
    Ui::VerticalGridRow *row = grid->addMultiEditorRow(AddCategoryRow(grid, QStringLiteral("Weights")));
    Ui::VerticalGridRow::Cell gross, ticketGross;
    gross.fieldName = QStringLiteral("gross");
    ticketGross.fieldName = QStringLiteral("ticket_gross");
    ticketGross.properties.editing = false;
    row->cells = {gross, ticketGross};
    grid->rowsChanged();
    form.resize(600, 300);
    grid->resize(600, 300);
    form.show();
    // Focus and key events need a window that is really on screen, so this test shows the form
    // where the others work without one.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    grid->expandAll();
    // With the dataset already in edit state, the changes made while typing belong to one pending
    // edit of the record.
    table.edit(); // the ticket is being changed (its material, say)

    const QModelIndex cell = grid->model()->index(0, 1, grid->model()->index(0, 0));
    grid->setCurrentIndex(cell);
    // Making the cell current may already have opened its editor, and indexWidget() returns an
    // open editor too, so edit() is called only when there is none.
    if (!grid->indexWidget(cell))
        grid->edit(cell);
    QWidget *editor = grid->indexWidget(cell);
    ASSERT_NE(editor, nullptr);
    auto *grossEdit = qobject_cast<QLineEdit *>(Ui::VerticalGridDelegate::cellEditorOf(editor, 0));
    ASSERT_NE(grossEdit, nullptr);
    // Plays the part of the ticket's handler. textEdited is sent for typing but not for setText,
    // so it fires once for each of the five keys of 35100, and each time the dataset changes while
    // the editor is open.
    QObject::connect(grossEdit, &QLineEdit::textEdited, [&] { table.fieldByName(QStringLiteral("manual_gross"))->setAsInteger(1); });
    grossEdit->setFocus();
    // With the old text selected, the first key replaces 36100; otherwise the new digits would be
    // added to it.
    grossEdit->selectAll();
    QTest::keyClicks(grossEdit, QStringLiteral("35100"));
    EXPECT_EQ(grossEdit->text(), QStringLiteral("35100")) << "the keys typed stay";
    QTest::keyClick(grossEdit, Qt::Key_Return);
    // The editor need not close within the key event itself, so this runs the event loop until it
    // is gone and only then reads the fields.
    QTRY_VERIFY(!grid->indexWidget(cell));
    EXPECT_EQ(table.fieldByName(QStringLiteral("gross"))->value(), QVariant(35100));
    // Taking the weight into the record must not undo the flag that was set during typing.
    EXPECT_EQ(table.fieldByName(QStringLiteral("manual_gross"))->value(), QVariant(1));
}

// The frame brings its own grid, so this fixture has none and each test builds the window it
// needs.
class FrameLayoutDBVGridTest : public ::testing::Test {
protected:
    void SetUp() override { PrepareTestDataFolder(); } // frames read the application settings
};

TEST_F(FrameLayoutDBVGridTest, TheWindowCaptionNamesTheDataset)
{
    QDialog form;
    // The frame sits directly on a dialog. In that case it sets the window's caption and shows its
    // OK button, even before it has a data source.
    auto *frame = Ui::Create<TFrameLayoutDBVGrid>(&form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Inspector"));
    EXPECT_TRUE(frame->dxLayoutItemButtonOK->isVisible());

    Data::Query query;
    query.setObjectName(QStringLiteral("QueryVehicleType"));
    Data::DataSource source(&query);
    frame->SetDataSource(&source);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Inspector: QueryVehicleType"));
    // The display name wins over the object name. The source is handed over again so that the
    // caption is made anew with it.
    query.setProperty(DatasetDisplayNameProperty, QStringLiteral("Vehicle Type Table"));
    frame->SetDataSource(&source);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Inspector: Vehicle Type Table"));
    EXPECT_EQ(frame->cxDBNavigator1->dataSource(), &source);

    Data::MemTable table;
    Data::DataSource tableSource(&table);
    frame->SetDataSource(&tableSource);
    // This dataset is an unnamed memory table. The caption returns to the bare word and keeps
    // nothing of the query shown before.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Inspector"));
}

TEST_F(FrameLayoutDBVGridTest, AFrameInsideAScreenKeepsItsCaptionAndHasNoOk)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tickets"));
    // Two things differ from the dialog case: the window is a plain widget, and this host stands
    // between it and the frame.
    auto *host = new QWidget(&window);
    auto *frame = Ui::Create<TFrameLayoutDBVGrid>(host);
    Data::Query query;
    Data::DataSource source(&query);
    frame->SetDataSource(&source);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tickets"));
    EXPECT_FALSE(frame->dxLayoutItemButtonOK->isVisible());
}

TEST_F(FrameLayoutDBVGridTest, TheRowHeaderTakesHalfTheGrid)
{
    QDialog form;
    auto *frame = Ui::Create<TFrameLayoutDBVGrid>(&form);
    frame->cxDBVerticalGrid1->resize(301, 200);
    // The dialog is never shown, and Qt holds back the resize event of a hidden widget, so the
    // handler is called by hand.
    frame->cxDBVerticalGrid1Resize();
    // Half of the odd width 301 is rounded down to 150.
    EXPECT_EQ(frame->cxDBVerticalGrid1->rowHeaderWidth(), 150);
}

} // namespace
