/*
 * Runs the ticket inspector initialisers on a Ui::VerticalGrid and checks the categories, rows,
 * editors and colours they build, as well as typing into a value. bindTickets first puts a one-row
 * table behind a named source of a module; the initialiser then fills the grid from it, and
 * categoryRows, rowOf and valueIndex find the results. Failing input is covered too: another kind
 * of owner or an unknown source name leaves the grid empty and unbound, while a missing required
 * field throws and keeps the rows built so far.
 */
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "Grids/InitVerticalGrid.h"
#include "RecordGridModules.h"
#include "ModuleFixtures.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Helper/Services/DMSystem.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"

namespace {

using Kind = Ui::VerticalGridRow::Kind;

// Serves both inspectors. The order here does not set the order of the rows, and tests that need a
// gap take a copy and remove a name from it.
const QStringList TicketFields = {
    "ticket_number", "serial_number", "invoice_number", "ticket_date", "time_in", "truck_id", "carrier_id", "owner",
    "driver", "vehicle_type", "trailer_1", "carrier_id_trailer_1", "trailer_2", "carrier_id_trailer_2", "customer_id",
    "contract_id", "purchase_order", "company_id", "item", "material_code", "source", "item_cost_code", "zone",
    "placed_at", "station", "gross", "ticket_gross", "tare", "ticket_tare", "trailer_1_tare", "ticket_trailer_1_tare",
    "trailer_2_tare", "ticket_trailer_2_tare", "total_tare", "ticket_total_tare", "net", "ticket_net", "net_3",
    "ticket_unit", "conversion_factor_1", "conversion_factor_2", "item_qty", "item_uom", "note", "image_driver_signature",
    "weighed_by", "parent_serial_number"};

// Rows of one category, by the field (first cell) of each.
QStringList categoryRows(Ui::VerticalGrid &grid, const QString &category)
{
    QStringList list;
    for (const Ui::VerticalGridRow *row : grid.allRows()) {
        // Top-level rows are the categories themselves and have no parent, so they are skipped;
        // the others are matched by their parent's caption.
        if (!row->parentRow() || row->parentRow()->caption != category)
            continue;
        // A multi-editor row keeps its fields in cells and is known by the first, so the row that
        // starts with gross is listed as "gross".
        list << (row->kind() == Kind::MultiEditor ? row->cells.first().fieldName : row->fieldName);
    }
    return list;
}

// Returns the first row for the field, or nullptr when there is none. A field that sits in a later
// cell of a multi-editor row is not found. Most callers dereference the result directly, so they
// must ask for a field that has a row.
const Ui::VerticalGridRow *rowOf(Ui::VerticalGrid &grid, const QString &field)
{
    for (const Ui::VerticalGridRow *row : grid.allRows())
        if (row->fieldName == field || (row->kind() == Kind::MultiEditor && row->cells.first().fieldName == field))
            return row;
    return nullptr;
}

// Binds the module's ticket list of that name to a one-row table of the fields, and gives the
// module the ticket date editor.
Data::MemTable *bindTickets(QObject *module, const QString &sourceName, const QStringList &fields = TicketFields)
{
    auto *table = new Data::MemTable(module);
    // Every field is a string of up to 20 characters, weights included, so the tests write and
    // read them all as text.
    for (const QString &name : fields)
        table->addFieldDef(name, Data::FieldType::String, 20);
    table->open();
    // The single record carries no values; it gives the grid a current row, and a test can edit it
    // later.
    table->appendRecord({});
    bindSource(module, sourceName, table);
    new Ui::EditRepositoryItem(Ui::EditRepositoryItem::Kind::ButtonEdit, QStringLiteral("cxEditRepositoryTicketDateEditTicketDate"), module);
    return table;
}

// The standard ticket screen's module, with ticket settings among its components.
struct PrintModule {
    // The member initialiser below runs before this body, so the module already exists when the
    // settings are created with it as owner.
    PrintModule() { Ui::Create<TDMTicketSettings>(module.get()); }
    std::unique_ptr<TDMTicketsPrint> module{Ui::Create<TDMTicketsPrint>(nullptr)};
};

class TicketInspectorTest : public InspectorModuleTest {
protected:
    QWidget form;
    Ui::VerticalGrid *grid = new Ui::VerticalGrid(&form);
};

TEST_F(TicketInspectorTest, TrailerRowsFollowTheWeighingOptions)
{
    // carrier_id stays in all cases, and each trailer brings its own two truck rows and its tare.
    // total_tare appears as soon as one trailer is allowed; with none, the weights shrink to
    // gross, tare, net and net_3.
    struct Case {
        bool trailer1, trailer2;
        QStringList truck, weights;
    } cases[] = {
        {false, true, {"truck_id", "carrier_id", "driver", "vehicle_type", "trailer_2", "carrier_id_trailer_2"},
         {"gross", "tare", "trailer_2_tare", "total_tare", "net", "net_3"}},
        {false, false, {"truck_id", "carrier_id", "driver", "vehicle_type"}, {"gross", "tare", "net", "net_3"}},
        {true, false, {"truck_id", "carrier_id", "driver", "vehicle_type", "trailer_1", "carrier_id_trailer_1"},
         {"gross", "tare", "trailer_1_tare", "total_tare", "net", "net_3"}},
    };
    for (const Case &c : cases) {
        Data::MemTable *table = bindTickets(tickets.get(), QStringLiteral("DataSourceTicket"));
        tickets->WeighOutSettings->SetAllowTrailer1(c.trailer1);
        tickets->WeighOutSettings->SetAllowTrailer2(c.trailer2);
        InitVerticalGridTicket(grid, tickets.get(), QString());
        EXPECT_EQ(categoryRows(*grid, QStringLiteral("Truck")), c.truck) << c.trailer1 << c.trailer2;
        EXPECT_EQ(categoryRows(*grid, QStringLiteral("Weights")), c.weights) << c.trailer1 << c.trailer2;
        // Whatever the initialiser does to the table's controls while building, they must be
        // enabled again when it returns.
        EXPECT_FALSE(table->controlsDisabled());
        // The grid is shared by all passes, so it is emptied before the next table is bound.
        ClearVerticalGrid(grid);
    }
}

TEST_F(TicketInspectorTest, TheTicketInspectorsRowsAndOptions)
{
    bindTickets(tickets.get(), QStringLiteral("DataSourceTicket"));
    // The size is set before the rows are built, because the caption width checked below is
    // limited by the width of the grid.
    grid->resize(301, 400);
    InitVerticalGridTicket(grid, tickets.get(), QString());
    // The captions take the room they need, the values keep at least two fifths of it.
    EXPECT_GT(grid->rowHeaderWidth(), 0);
    // Integer arithmetic: 301 * 3 / 5 is 903 / 5 = 180, which leaves at least 121 pixels for the
    // values.
    EXPECT_LE(grid->rowHeaderWidth(), 301 * 3 / 5);
    EXPECT_TRUE(grid->cellAutoHeight);
    QStringList categories;
    // Only the categories are top-level rows, and their order is part of the check.
    for (const Ui::VerticalGridRow *row : grid->topLevelRows())
        categories << row->caption;
    EXPECT_EQ(categories, (QStringList{"General", "Truck", "Order", "Material", "Destination", "Weights",
                                       "Conversion Factors", "Quantity", "Miscellaneous"}));
    EXPECT_FALSE(rowOf(*grid, QStringLiteral("serial_number"))->focusing);
    EXPECT_EQ(rowOf(*grid, QStringLiteral("serial_number"))->contentStyle.color, GetDMSystem()->cxStyleVGridInfo.Color);
    // Focus is set per cell, not per row: in the gross row the first cell can be entered and the
    // second cannot, while the first cell of net is closed.
    EXPECT_FALSE(rowOf(*grid, QStringLiteral("net"))->cells.at(0).properties.focusing);
    EXPECT_FALSE(rowOf(*grid, QStringLiteral("gross"))->cells.at(1).properties.focusing);
    EXPECT_TRUE(rowOf(*grid, QStringLiteral("gross"))->cells.at(0).properties.focusing);
    EXPECT_EQ(rowOf(*grid, QStringLiteral("image_driver_signature"))->height, 80);
    EXPECT_EQ(rowOf(*grid, QStringLiteral("ticket_date"))->repositoryItem->objectName(),
              QStringLiteral("cxEditRepositoryTicketDateEditTicketDate"));
    EXPECT_EQ(rowOf(*grid, QStringLiteral("parent_serial_number"))->repositoryItem->objectName(),
              QStringLiteral("LookupComboBoxTicketState"));

    // The agricultural module, or any other owner, leaves the grid empty and unbound.
    PrintModule other;
    // This module has a source of the right name, so it is the kind of owner that is refused. The
    // grid still holds the rows from above, so the zero count also proves they were removed.
    bindTickets(other.module.get(), QStringLiteral("DataSourceTicket"));
    InitVerticalGridTicket(grid, other.module.get(), QString());
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(grid->dataSource(), nullptr);
}

// The model index of a row's value cell.
QModelIndex valueIndex(Ui::VerticalGrid &grid, const Ui::VerticalGridRow *row)
{
    // Walks the two levels of the model, categories and their rows, and recognises a row by the
    // pointer its index carries. Column 0 identifies the row and column 1 is its value. A row that
    // is not found gives an invalid index, which the caller has to check.
    QAbstractItemModel *model = grid.model();
    for (int top = 0; top < model->rowCount(); ++top) {
        const QModelIndex category = model->index(top, 0);
        for (int child = 0; child < model->rowCount(category); ++child)
            if (model->index(child, 0, category).internalPointer() == row)
                return model->index(child, 1, category);
    }
    return {};
}

// A click on the Gross value puts the keys in its editor: typed key by key, Ctrl+A and digits
// rewrite the gross, End stays in it, and the Ticket Date row the grid stood on is untouched.
TEST_F(TicketInspectorTest, AClickOnTheGrossValuePutsTheKeysInItsEditor)
{
    Data::MemTable *table = bindTickets(tickets.get(), QStringLiteral("DataSourceTicket"));
    table->edit();
    table->fieldByName(QStringLiteral("ticket_date"))->setAsString(QStringLiteral("2026-12-30"));
    table->fieldByName(QStringLiteral("gross"))->setAsString(QStringLiteral("31250"));
    table->post();
    // Form and grid are made equally tall so that the rows fit without scrolling; the click below
    // needs the Gross cell inside the viewport.
    form.resize(420, 1400);
    grid->resize(420, 1400);
    InitVerticalGridTicket(grid, tickets.get(), QString());
    // A row in a collapsed category has no visible rectangle to click on.
    grid->expandAll();
    form.show();
    // Keyboard focus needs a window that is shown and active; without one, focusWidget() can
    // return null and the keys have no target.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::setActiveWindow(&form);
    const QModelIndex date = valueIndex(*grid, rowOf(*grid, QStringLiteral("ticket_date")));
    const QModelIndex gross = valueIndex(*grid, rowOf(*grid, QStringLiteral("gross")));
    ASSERT_TRUE(date.isValid() && gross.isValid());
    grid->setCurrentIndex(date); // the grid stands on the date, as after the user read it
    // Closes any editor that opened on the date, so the test starts with focus on the grid itself
    // and the click alone has to open the Gross editor.
    grid->closePersistentEditor(date);
    grid->setFocus();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(gross).center());
    // Lets queued events run, so that a focus change posted by the click is done before the focus
    // is read.
    QApplication::processEvents();
    QWidget *typingInto = QApplication::focusWidget();
    ASSERT_NE(typingInto, nullptr);
    EXPECT_NE(typingInto, grid) << "the keys went to the grid, not to the Gross editor";
    // Selects the old 31250, so the digits replace it and the field ends as 42 instead of a mix of
    // both.
    QTest::keyClick(typingInto, Qt::Key_A, Qt::ControlModifier);
    // The focus widget is asked for again before each step, so keys go where a user's typing would
    // go and a jump of focus shows up in the results.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("42"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    EXPECT_EQ(QApplication::focusWidget(), typingInto) << "End stays in the editor";
    // Return commits the text; the events are processed before the fields are read back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(table->fieldByName(QStringLiteral("ticket_date"))->asString().toStdString(), "2026-12-30") << "another row is never rewritten";
    EXPECT_EQ(table->fieldByName(QStringLiteral("gross"))->asString().toStdString(), "42");
    form.hide();
}

// The signature is optional: its row is left out without an error, unlike item_qty, whose absence
// makes the initialiser throw.
TEST_F(TicketInspectorTest, WithoutASignatureFieldMiscellaneousHasThreeRows)
{
    QStringList fields = TicketFields;
    fields.removeAll(QStringLiteral("image_driver_signature"));
    bindTickets(tickets.get(), QStringLiteral("DataSourceTicket"), fields);
    InitVerticalGridTicket(grid, tickets.get(), QString());
    EXPECT_EQ(categoryRows(*grid, QStringLiteral("Miscellaneous")),
              (QStringList{"note", "weighed_by", "parent_serial_number"}));
}

TEST_F(TicketInspectorTest, TheInboundInspectorFindsEverythingByName)
{
    PrintModule print;
    bindTickets(print.module.get(), QStringLiteral("DataSourceTicketInbound"));
    // This inspector keeps a caption width set beforehand, whereas the other one works out its own
    // from the captions.
    grid->setRowHeaderWidth(90);
    InitVerticalGridTicketInbound(grid, print.module.get(), QStringLiteral("DataSourceTicketInbound"));
    EXPECT_EQ(grid->rowHeaderWidth(), 90);
    // The inbound truck rows have the owner in place of the carrier, and no trailer rows.
    EXPECT_EQ(categoryRows(*grid, QStringLiteral("Truck")), (QStringList{"truck_id", "owner", "driver", "vehicle_type"}));
    EXPECT_EQ(categoryRows(*grid, QStringLiteral("Weights")), (QStringList{"gross", "tare", "net", "net_3"}));
    // Items the module lacks leave text rows; those it has are used.
    for (const char *field : {"zone", "note", "image_driver_signature"})
        EXPECT_EQ(rowOf(*grid, QString::fromLatin1(field))->repositoryItem, nullptr) << field;
    EXPECT_NE(rowOf(*grid, QStringLiteral("time_in"))->repositoryItem, nullptr);
    EXPECT_NE(rowOf(*grid, QStringLiteral("parent_serial_number"))->repositoryItem, nullptr);

    // The grid is still filled from the call above, so an unknown source name has to clear both
    // its rows and its binding.
    InitVerticalGridTicketInbound(grid, print.module.get(), QStringLiteral("DataSourceTicketMissing"));
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(grid->dataSource(), nullptr);
}

TEST_F(TicketInspectorTest, AMissingFieldRaisesAndKeepsTheRowsBeforeIt)
{
    QStringList fields = TicketFields;
    fields.removeAll(QStringLiteral("item_qty"));
    Data::MemTable *table = bindTickets(tickets.get(), QStringLiteral("DataSourceTicket"), fields);
    EXPECT_THROW(InitVerticalGridTicket(grid, tickets.get(), QString()), VdError);
    // The table's controls must be enabled again even when the build is cut short by the
    // exception.
    EXPECT_FALSE(table->controlsDisabled());
    // The category is added before its fields are looked up, so Quantity is already there when
    // item_qty fails, and Miscellaneous is never reached.
    EXPECT_EQ(grid->topLevelRows().last()->caption, QStringLiteral("Quantity"));
}

} // namespace
