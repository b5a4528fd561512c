/*
 * Runs the ticket grid initialisers on a Ui::GridTableView and checks the columns, options,
 * display texts and footers they leave behind. Each test first puts an in-memory table behind a
 * data source, either one the tickets module holds under a name or one passed straight in, then
 * calls the initialiser and reads the view back. The table comes first because the columns follow
 * its fields: a table that was never opened gives a view with no columns. The second fixture
 * builds on the first and shares its form, view and lookup helpers, adding tables with typed
 * fields and rows.
 */
#include <gtest/gtest.h>

#include "Grids/InitQGridTickets.h"
#include "Grids/InitVerticalGrid.h"
#include "Grids/QGridHelpers.h"
#include <QLocale>
#include <QTableView>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "RecordGridModules.h"

namespace {

// The order matters: hidden columns are collected in view order and compared as ordered lists, so
// the expectations below name them in this same sequence.
const QStringList TicketGridFields = {"serial_number", "ticket_number", "ticket_date", "time_in", "truck_id", "trailer_1",
                                      "trailer_2", "carrier_id_trailer_1", "carrier_id_trailer_2", "gross", "tare",
                                      "trailer_1_tare", "trailer_2_tare", "total_tare", "net", "manual_tare", "Overload",
                                      "driver_on_scale", "customer_id", "ml_uuid", "note"};

class TicketGridColumnsTest : public InspectorModuleTest {
protected:
    // The module's ticket list over a table of the fields, and its ticket date editor.
    void bindTicketList()
    {
        auto *table = new Data::MemTable(tickets.get());
        // Integer serves even for dates and notes here, because the tests on this table read
        // column settings and not cell values.
        for (const QString &name : TicketGridFields)
            table->addFieldDef(name, Data::FieldType::Integer);
        table->open();
        bindSource(tickets.get(), QStringLiteral("DataSourceTicket"), table);
        // The item is created just once per module, so a later lookup by this name cannot meet two
        // of them.
        if (!FindRepositoryItem(tickets.get(), QStringLiteral("cxEditRepositoryTicketDateEditTicketDate")))
            new Ui::EditRepositoryItem(Ui::EditRepositoryItem::Kind::ButtonEdit, QStringLiteral("cxEditRepositoryTicketDateEditTicketDate"),
                                       tickets.get());
    }
    // Field names of the invisible columns, in the order the view holds them. Hidden columns still
    // exist in the view, so col() can reach them too.
    QStringList hiddenColumns() const
    {
        QStringList hidden;
        for (const Ui::GridColumn *column : view->columns())
            if (!column->visible)
                hidden << column->fieldName;
        return hidden;
    }
    // Callers dereference the result at once, so the field must be a column of the view when this
    // is called.
    Ui::GridColumn *col(const char *field) const { return view->findColumnByFieldName(QString::fromLatin1(field)); }

    QWidget form;
    // The view is a child of the form, which deletes it. The form has to stay declared first, as
    // members are built in that order.
    Ui::GridTableView *view = new Ui::GridTableView(&form);
};

// One view is set up again for each case, so a column hidden by one case has to come back in the
// next: time_in is hidden by the first, shown by the second and hidden again by the third.
TEST_F(TicketGridColumnsTest, TrailerAndTwoPassColumnsFollowTheWeighingOptions)
{
    // time_in follows inOut, and each trailer's three columns follow its own flag. total_tare
    // needs just one of the trailers: it is hidden in the first case, where both are off, and
    // shown in the other two.
    struct Case {
        bool inOut, trailer1, trailer2;
        QStringList hidden;
    } cases[] = {
        // The row's key (ml_uuid) is the database's, never shown to the site.
        {false, false, false, {"time_in", "trailer_1", "trailer_2", "carrier_id_trailer_1", "carrier_id_trailer_2", "trailer_1_tare", "trailer_2_tare", "total_tare", "ml_uuid"}},
        {true, true, false, {"trailer_2", "carrier_id_trailer_2", "trailer_2_tare", "ml_uuid"}},
        {false, false, true, {"time_in", "trailer_1", "carrier_id_trailer_1", "trailer_1_tare", "ml_uuid"}},
    };
    bindTicketList();
    for (const Case &c : cases) {
        tickets->WeighOutSettings->SetAllowInOut(c.inOut);
        tickets->WeighOutSettings->SetAllowTrailer1(c.trailer1);
        tickets->WeighOutSettings->SetAllowTrailer2(c.trailer2);
        EXPECT_TRUE(InitQGridTicket(nullptr, view, tickets.get(), QStringLiteral("DataSourceTicket")));
        // The streamed flags tell which case failed, since all three share this line.
        EXPECT_EQ(hiddenColumns(), c.hidden) << c.inOut << c.trailer1 << c.trailer2;
    }
}

TEST_F(TicketGridColumnsTest, ListsIgnoreLetterCaseAndEditorsComeFromTheOwner)
{
    bindTicketList();
    InitQGridTicket(nullptr, view, tickets.get(), QStringLiteral("DataSourceTicket"));
    // readOnly is the reverse of the column's editing property, and checkBox tells whether the
    // editor is a check box. The two are independent: manual_tare is a check box that cannot be
    // changed, driver_on_scale one that can.
    struct Expect {
        const char *field;
        bool readOnly;
        bool checkBox;
    } expectations[] = {
        {"serial_number", true, false}, {"net", true, false},        {"total_tare", true, false},
        {"manual_tare", true, true},    {"Overload", true, true},   {"driver_on_scale", false, true},
        {"ml_uuid", true, false},       {"gross", false, false},     {"note", false, false},
    };
    for (const Expect &e : expectations) {
        SCOPED_TRACE(e.field);
        EXPECT_EQ(!col(e.field)->properties.editing, e.readOnly);
        EXPECT_EQ(col(e.field)->properties.editClass == Ui::EditPropertiesClass::CheckBox, e.checkBox);
    }
    EXPECT_EQ(col("driver_on_scale")->properties.valueChecked, QVariant(1));
    // Compares pointers, so the column has to hold the very item bindTicketList made sure of, not
    // another one with the same name.
    EXPECT_EQ(col("ticket_date")->repositoryItem, FindRepositoryItem(tickets.get(), QStringLiteral("cxEditRepositoryTicketDateEditTicketDate")));
    EXPECT_TRUE(col("serial_number")->fixed);
    EXPECT_TRUE(col("ticket_date")->fixed);
    EXPECT_FALSE(col("truck_id")->fixed);
    EXPECT_EQ(view->keyFieldNames, QStringLiteral("serial_number"));
    EXPECT_TRUE(view->options.persistentMultiSelect);
}

} // namespace

namespace {

// The grids of the ticket screens' pages and of the rows hanging off a ticket, over small tables.
class TicketPageGridsTest : public TicketGridColumnsTest {
protected:
    // Builds an open table holding the given rows. Values are matched to fields by position, so
    // each row must follow the order of the field list. The module is passed as the table's owner,
    // and callers do not delete the result.
    Data::MemTable *typedTable(const QList<QPair<QString, Data::FieldType>> &fields, const QList<QVariantList> &rows)
    {
        auto *made = new Data::MemTable(tickets.get());
        // Only strings need a length; 20 is enough for the texts used here, and the other types
        // pass 0.
        for (const auto &[name, type] : fields)
            made->addFieldDef(name, type, type == Data::FieldType::String ? 20 : 0);
        made->open();
        for (const QVariantList &row : rows)
            made->appendRecord(row);
        return made;
    }
};

TEST_F(TicketPageGridsTest, TheAgriculturalTicketListIsReadOnlyWithItsTimeCountAndSum)
{
    // Both rows fall on the same day and differ in time, which is the part the date column is
    // expected to show.
    Data::MemTable *list = typedTable({{"serial_number", Data::FieldType::Integer}, {"ticket_date", Data::FieldType::DateTime},
                                       {"ticket_unit", Data::FieldType::String}, {"net_3", Data::FieldType::Float},
                                       {"Tare", Data::FieldType::Integer}, {"moisture", Data::FieldType::Float}},
                                      {{1, QDateTime(QDate(2024, 5, 1), QTime(7, 5)), "kg", 1000.25, 9000, 12.5},
                                       {2, QDateTime(QDate(2024, 5, 1), QTime(8, 40)), "kg", 2000.25, 9100, 13.0}});
    bindSource(tickets.get(), QStringLiteral("DataSourceTicket"), list);
    ASSERT_TRUE(InitQGridTicketAgri(nullptr, view, tickets.get()));
    EXPECT_FALSE(view->options.editing);
    EXPECT_FALSE(view->options.appending);
    EXPECT_FALSE(view->options.deleting);
    EXPECT_EQ(hiddenColumns(), QStringList{"Tare"});
    EXPECT_EQ(col("ticket_date")->shownCaption(), QStringLiteral("Time"));
    // The expected text is built with the default locale's short format, so the time part does not
    // depend on one regional setting.
    EXPECT_EQ(view->displayText(0, col("ticket_date")), QLocale().toString(QTime(7, 5), QLocale::ShortFormat));
    // The footer under the unit column counts rows, hence 2 for two records, while net_3 is
    // summed: 1000.25 + 2000.25 gives 3,000.50.
    EXPECT_EQ(view->footerText(col("ticket_unit")), QStringLiteral("2"));
    EXPECT_EQ(view->footerText(col("net_3")), QStringLiteral("3,000.50"));
    EXPECT_FALSE(col("net_3")->autoWidthSizable);
    // The options alone do not prove a cell is closed, so the model's own flags are asked as well.
    EXPECT_FALSE(view->table()->model()->flags(view->table()->model()->index(0, 5)) & Qt::ItemIsEditable);
}

TEST_F(TicketPageGridsTest, DailyTotalsSumWholeLoadsAndTwoDecimalQuantities)
{
    // The source lives on the stack and is passed directly, so no name is looked up in the module
    // for this grid.
    Data::DataSource totals(typedTable({{"material_code", Data::FieldType::String}, {"loads_today", Data::FieldType::Integer},
                                        {"quantity_today", Data::FieldType::Float}},
                                       {{"GRAVEL", 3, 1250.5}, {"SAND", 4, 980.255}}));
    ASSERT_TRUE(InitQGridTotalsByDate(nullptr, view, &totals));
    // Loads are whole numbers, 3 + 4 = 7 without decimals. Quantities add up to 1250.5 + 980.255 =
    // 2230.755, shown rounded to two places.
    EXPECT_EQ(view->footerText(col("loads_today")), QStringLiteral("7"));
    EXPECT_EQ(view->footerText(col("quantity_today")), QStringLiteral("2,230.76"));
    EXPECT_FALSE(view->options.checkBoxesOnRows);
    EXPECT_FALSE(view->options.groupByBox);
    EXPECT_FALSE(view->options.editing);
    EXPECT_TRUE(view->options.columnAutoWidth);
}

TEST_F(TicketPageGridsTest, ContainerRowsGetATotalOfQuantityTimesTare)
{
    // The stored totals are 0.0 on purpose of the check: any other figure shown must have been
    // worked out from quantity and tare.
    Data::MemTable *containers = typedTable({{"row_id", Data::FieldType::Integer}, {"serial_number", Data::FieldType::Integer},
                                             {"qty", Data::FieldType::Float}, {"tare", Data::FieldType::Float},
                                             {"total", Data::FieldType::Float}},
                                            {{1, 7, 4.0, -2.5, 0.0}, {2, 7, 3.0, 1.125, 0.0}});
    // The expression names columns by their captions, not by their field names, so these labels
    // have to be set before the grid is initialised.
    containers->findField(QStringLiteral("qty"))->setDisplayLabel(QStringLiteral("Quantity"));
    containers->findField(QStringLiteral("tare"))->setDisplayLabel(QStringLiteral("Tare"));
    Data::DataSource source(containers);
    ASSERT_TRUE(InitQGridTicketContainer(nullptr, view, &source));
    // The calculated column comes after those made from the fields, and is separate from the
    // stored total field, which stays hidden.
    Ui::GridColumn *total = view->columns().last();
    EXPECT_EQ(total->caption, QStringLiteral("Total"));
    EXPECT_EQ(total->expression, QStringLiteral("ROUND(ABS([Quantity]*[Tare]), 2)"));
    // The sign of the tare is dropped: 4 x -2.5 = -10 shows as 10.00. The second row gives 3 x
    // 1.125 = 3.375, rounded to 3.38, and the footer adds them to 13.38.
    EXPECT_EQ(view->displayText(0, total), QStringLiteral("10.00"));
    EXPECT_EQ(view->displayText(1, total), QStringLiteral("3.38"));
    EXPECT_EQ(view->footerText(total), QStringLiteral("13.38"));
    EXPECT_EQ(total->width, 80);
    // Best fit may widen the column but must not take it below the 80 it was given.
    ApplyGridBestFit(view);
    EXPECT_GE(total->width, 80) << "fitting to the content keeps the least width";
    EXPECT_EQ(view->keyFieldNames, QStringLiteral("row_id"));
    // The row's keys are the program's own: hidden, with the stored total the view works out again.
    EXPECT_EQ(hiddenColumns(), (QStringList{"row_id", "serial_number", "total"}));
    for (const char *field : {"row_id", "serial_number"})
        EXPECT_FALSE(col(field)->properties.focusing) << field;
    EXPECT_TRUE(col("qty")->properties.editing);

    // Without quantity and tare columns the total is still there, empty; without columns there is none.
    Data::DataSource bare(typedTable({{"ROW_ID", Data::FieldType::Integer}}, {{1}}));
    ASSERT_TRUE(InitQGridTicketContainer(nullptr, view, &bare));
    EXPECT_EQ(view->columns().last()->expression, QStringLiteral("ROUND(ABS([]*[]), 2)"));
    EXPECT_EQ(view->displayText(0, view->columns().last()), QString());
    EXPECT_FALSE(view->columns().first()->properties.editing) << "ROW_ID is read-only in any letter case";
    // This table has no fields and is never opened. The initialiser still returns true, and a
    // separate view is used so that a column count of zero cannot be confused with leftovers.
    Data::MemTable closed;
    Data::DataSource none(&closed);
    Ui::GridTableView empty(&form);
    ASSERT_TRUE(InitQGridTicketContainer(nullptr, &empty, &none));
    EXPECT_EQ(empty.columnCount(), 0);
}

TEST_F(TicketPageGridsTest, AttachmentRowsKeepTheirIdentityColumnsReadOnly)
{
    // Serial_Number is spelled in mixed case to show that identity columns are recognised whatever
    // their letter case.
    Data::DataSource source(typedTable({{"row_id", Data::FieldType::Integer}, {"Serial_Number", Data::FieldType::Integer},
                                        {"file_name", Data::FieldType::String}},
                                       {{1, 7, "scale.jpg"}}));
    ASSERT_TRUE(InitQGridTicketAttachment(nullptr, view, &source));
    EXPECT_FALSE(col("Serial_Number")->properties.focusing);
    EXPECT_TRUE(col("file_name")->properties.editing);
    EXPECT_EQ(view->keyFieldNames, QStringLiteral("row_id"));
    EXPECT_TRUE(view->footerVisible());
}

} // namespace
