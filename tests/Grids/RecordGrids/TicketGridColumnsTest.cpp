#include <gtest/gtest.h>

#include "Grids/InitQGridTickets.h"
#include "Grids/InitVerticalGrid.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/MemTable.h"
#include "Platform/Ui/EditRepository.h"
#include "Platform/Ui/GridTableView.h"
#include "RecordGridModules.h"

namespace {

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
        for (const QString &name : TicketGridFields)
            table->addFieldDef(name, Data::FieldType::Integer);
        table->open();
        bindSource(tickets.get(), QStringLiteral("DataSourceTicket"), table);
        if (!FindRepositoryItem(tickets.get(), QStringLiteral("cxEditRepositoryTicketDateEditTicketDate")))
            new Ui::EditRepositoryItem(Ui::EditRepositoryItem::Kind::ButtonEdit, QStringLiteral("cxEditRepositoryTicketDateEditTicketDate"),
                                       tickets.get());
    }
    QStringList hiddenColumns() const
    {
        QStringList hidden;
        for (const Ui::GridColumn *column : view->columns())
            if (!column->visible)
                hidden << column->fieldName;
        return hidden;
    }
    Ui::GridColumn *col(const char *field) const { return view->findColumnByFieldName(QString::fromLatin1(field)); }

    QWidget form;
    Ui::GridTableView *view = new Ui::GridTableView(&form);
};

TEST_F(TicketGridColumnsTest, TrailerAndTwoPassColumnsFollowTheWeighingOptions)
{
    struct Case {
        bool inOut, trailer1, trailer2;
        QStringList hidden;
    } cases[] = {
        {false, false, false, {"time_in", "trailer_1", "trailer_2", "carrier_id_trailer_1", "carrier_id_trailer_2", "trailer_1_tare", "trailer_2_tare", "total_tare"}},
        {true, true, false, {"trailer_2", "carrier_id_trailer_2", "trailer_2_tare"}},
        {false, false, true, {"time_in", "trailer_1", "carrier_id_trailer_1", "trailer_1_tare"}},
    };
    bindTicketList();
    for (const Case &c : cases) {
        tickets->WeighOutSettings->SetAllowInOut(c.inOut);
        tickets->WeighOutSettings->SetAllowTrailer1(c.trailer1);
        tickets->WeighOutSettings->SetAllowTrailer2(c.trailer2);
        EXPECT_TRUE(InitQGridTicket(nullptr, view, tickets.get(), QStringLiteral("DataSourceTicket")));
        EXPECT_EQ(hiddenColumns(), c.hidden) << c.inOut << c.trailer1 << c.trailer2;
    }
}

TEST_F(TicketGridColumnsTest, ListsIgnoreLetterCaseAndEditorsComeFromTheOwner)
{
    bindTicketList();
    InitQGridTicket(nullptr, view, tickets.get(), QStringLiteral("DataSourceTicket"));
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
    EXPECT_EQ(col("ticket_date")->repositoryItem, FindRepositoryItem(tickets.get(), QStringLiteral("cxEditRepositoryTicketDateEditTicketDate")));
    EXPECT_TRUE(col("serial_number")->fixed);
    EXPECT_TRUE(col("ticket_date")->fixed);
    EXPECT_FALSE(col("truck_id")->fixed);
    EXPECT_EQ(view->keyFieldNames, QStringLiteral("serial_number"));
    EXPECT_TRUE(view->options.persistentMultiSelect);
}

} // namespace
