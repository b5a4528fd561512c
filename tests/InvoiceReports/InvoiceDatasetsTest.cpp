#include <set>

#include "Accounting/DMInvoicing.h"
#include "InvoiceReportFixture.h"
#include "Platform/Data/Sql/Params.h"

namespace {

class InvoiceDatasets : public InvoiceReportFixture {
protected:
    // The ticket of an invoice as the ticket query holds it after the prices were adjusted.
    double ticketValue(int invoice, const char *field)
    {
        Data::Query *tickets = report->FDQueryTicket;
        for (int row = 0; row < tickets->recordCount(); ++row)
            if (tickets->valueAt(row, tickets->fieldByName("invoice_number")).toInt() == invoice)
                return tickets->valueAt(row, tickets->fieldByName(QLatin1String(field))).toDouble();
        ADD_FAILURE() << "no ticket of invoice " << invoice;
        return 0;
    }

    // A line-item table filled by hand, with the columns the tax totals read.
    void fillLineItems(const std::vector<QVariantList> &rows)
    {
        Data::MemTable *lines = report->FDMemTableInvoiceItem;
        lines->close();
        lines->clearFieldDefs();
        lines->addFieldDef("Invoice", Data::FieldType::Integer);
        lines->addFieldDef("Item", Data::FieldType::String, 30);
        lines->addFieldDef("Material ID", Data::FieldType::String, 30);
        lines->addFieldDef("Description", Data::FieldType::String, 60);
        lines->addFieldDef("Quantity", Data::FieldType::Float);
        lines->addFieldDef("Price", Data::FieldType::Float);
        lines->addFieldDef("Other2", Data::FieldType::Integer);
        lines->addFieldDef("Item Total", Data::FieldType::Float);
        lines->open();
        lines->appendRows(rows);
    }

    static QStringList rowsOf(Data::Dataset *table)
    {
        QStringList rows;
        for (int row = 0; row < table->recordCount(); ++row) {
            QStringList values;
            for (const Data::Field *field : table->fields())
                values << table->valueAt(row, field).toString();
            rows << values.join('|');
        }
        return rows;
    }
};

TEST_P(InvoiceDatasets, SurchargesCompoundIntoTicketPricesInTheCacheOnly)
{
    setTaxes({{"FUEL", 0.05, 4, 0, "Fuel"}, {"ENV", 0.02, 4, 0, "Environment"}, {"HAUL", 0.15, 3, 0, "Haul fuel"},
              {"", 0.5, 4, 0, "No id"}, {"GST", 0.5, 4, 0, "Not GST2"}});
    addOrderItem("C1", "M1", 10.0, 0, 0, ";4:FUEL;3:ENV");
    addHaulRate("C1", 1.50, 0, 0, ";4:HAUL");
    addOrderItem("C2", "M1", 12.0, 0, 0, ";4:GST2");
    addInvoice(5, {3});
    addInvoice(7, {4}, "C2");
    makeReportWithShippedLayout()->PrepareInvoiceList("shipment_ticket", {"5", "7"});

    // 10.00, then 10.50, then 10.71; the sub-total from the rounded price.
    EXPECT_DOUBLE_EQ(ticketValue(5, "Material: Discounted Unit Price"), 10.71);
    EXPECT_DOUBLE_EQ(ticketValue(5, "Material Sub-total"), 32.13);
    // 1.50 x 1.15 is exactly 1.725: a half cent, which goes up.
    EXPECT_DOUBLE_EQ(ticketValue(5, "Delivery: Discounted Unit Price"), 1.73);
    EXPECT_DOUBLE_EQ(ticketValue(5, "Delivery Sub-total"), 5.19);
    // No surcharge listed (GST2 is not GST), and a tax without id: the prices as the query gives them.
    EXPECT_DOUBLE_EQ(ticketValue(7, "Material: Discounted Unit Price"), 12.0);
    EXPECT_DOUBLE_EQ(ticketValue(7, "Material Sub-total"), 48.0);
    EXPECT_DOUBLE_EQ(ticketValue(7, "Delivery: Discounted Unit Price"), 0.0);
    EXPECT_EQ(report->FDQueryTicket->recNo(), 1) << "the tickets are left on their first row";

    // The same rows read again from the database carry the prices unchanged.
    Data::Query again;
    again.setConnection(db());
    again.setSql(report->FDQueryTicket->sql());
    again.macroByName("table_name").setAsIdentifier("shipment_ticket");
    again.macroByName("where_clause").setAsRaw("WHERE t1.invoice_number = 5");
    again.open();
    EXPECT_DOUBLE_EQ(again.fieldByName("Material: Discounted Unit Price")->asFloat(), 10.0);
    EXPECT_DOUBLE_EQ(again.fieldByName("Delivery: Discounted Unit Price")->asFloat(), 1.5);
    // Preparing again starts from the query's prices, not from the adjusted ones.
    report->PrepareInvoice("shipment_ticket", 5);
    EXPECT_DOUBLE_EQ(ticketValue(5, "Material: Discounted Unit Price"), 10.71);
}

// Three loads of 18 t sold by the load: the material's surcharge grows the price of three loads,
// the haul surcharge the price of the 18 t hauled.
TEST_P(InvoiceDatasets, AHaulSurchargeChargesTheWeightOfALoadSoldByTheLoad)
{
    setTaxes({{"FUEL", 0.05, 4, 0, "Fuel"}, {"HAUL", 0.10, 3, 0, "Haul fuel"}});
    setUnit("LOAD", 2);
    addOrderItem("C1", "M1", 10.0, 0, 0, ";4:FUEL");
    addHaulRate("C1", 2.0, 0, 0, ";4:HAUL");
    InvoicingFixture::addInvoice("shipment_ticket", 5, QDate(2026, 3, 31));
    addSoldTicket("shipment_ticket", 5, "C1", "M1", 18000, 0.001, "LOAD", 3);
    makeReportWithShippedLayout()->PrepareInvoice("shipment_ticket", 5);

    EXPECT_DOUBLE_EQ(ticketValue(5, "Quantity"), 3.0);
    EXPECT_DOUBLE_EQ(ticketValue(5, "Delivery Quantity"), 18.0);
    EXPECT_DOUBLE_EQ(ticketValue(5, "Material: Discounted Unit Price"), 10.5);
    EXPECT_DOUBLE_EQ(ticketValue(5, "Material Sub-total"), 31.5);
    EXPECT_DOUBLE_EQ(ticketValue(5, "Delivery: Discounted Unit Price"), 2.2);
    EXPECT_DOUBLE_EQ(ticketValue(5, "Delivery Sub-total"), 39.6);
}

TEST_P(InvoiceDatasets, LineItemsAreTheBuildersWithEveryCategoryInOrder)
{
    setTaxes({{"SEP", 0.25, 4, 2, "Separate"}, {"W1", 0.5, 1, 0, "Weight one"}, {"W2", 0.25, 1, 0, "Weight two"},
              {"GST", 0.05, 0, 0, "GST"}});
    const QString taxes = ";3:SEP;2:W1;2:W2;3:GST";
    addOrderItem("C1", "M1", 12.0, 0, 0, taxes);
    addHaulRate("C1", 2.0, 0, 0, taxes);
    addInvoice(5, {3});
    makeReportWithShippedLayout()->PrepareInvoice("shipment_ticket", 5);

    Data::MemTable *lines = report->FDMemTableInvoiceItem;
    EXPECT_EQ(lines->indexFieldNames(), "Invoice;Other1;Other2");
    std::set<int> categories;
    for (const QString &category : column(lines, "Other2"))
        if (category.toInt() > 4)
            categories.insert(category.toInt());
    EXPECT_EQ(categories, (std::set<int>{5, 6, 7, 8, 9, 10, 11})) << rowsOf(lines).join("\n").toStdString();

    TDMInvoicing builder;
    builder.SetTableName("shipment_ticket");
    builder.SetWhereClause("WHERE t1.invoice_number = 5");
    builder.BuildInvoiceLineItems();
    Data::MemTable *built = builder.InvoiceLineItems();
    built->setIndexFieldNames(lines->indexFieldNames());
    ASSERT_EQ(lines->fieldCount(), built->fieldCount());
    EXPECT_EQ(rowsOf(lines), rowsOf(built));

    // The surcharge line of the material: 25 % of 12 on 3 units.
    const int row = int(column(lines, "Other2").indexOf("5"));
    ASSERT_GE(row, 0);
    EXPECT_DOUBLE_EQ(lines->valueAt(row, lines->fieldByName("Price")).toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(lines->valueAt(row, lines->fieldByName("Item Total")).toDouble(), 9.0);
    // The GST of the lines, taxed each in its own cents, comes to 2.34 where 5 % of their 46.50 is
    // 2.33 (2.325, the half away from zero): the rounding line of the GST brings it back.
    EXPECT_EQ(column(report->FDMemTableTaxByWeightInvoiceTotal, "Other2"), (QStringList{"5", "6", "7", "8", "9", "10", "11", "11"}))
        << rowsOf(report->FDMemTableTaxByWeightInvoiceTotal).join("\n").toStdString();
    EXPECT_EQ(rowsOf(report->FDMemTableTaxByWeightInvoiceTotal).mid(6),
              (QStringList{"5|GST|46.5|0.05|11|2.34", "5|GST rounding|0|0.05|11|-0.01"}));
}

TEST_P(InvoiceDatasets, TaxTotalsSumTheSurchargeAndTaxLinesOfEachInvoice)
{
    makeReport();
    fillLineItems({
        {7, "W1", "M1", "Weight one", 4.0, 0.5, 7, 2.0},
        {5, "M1", "M1", "Stone", 10.0, 12.0, 1, 120.0},
        {5, "SEP", "M1", "Separate (25%)", 3.0, 3.0, 5, 9.0},
        {5, "GST", "", "GST", 123.4567, 0.05, 11, 6.1728},
        {5, "FEE", "M1", "Fee", 1.0, 40.0, 4, 40.0},
        {5, "SEP", "M2", "Separate (25%)", 2.0, 3.0, 5, 6.0},
        {5, "GST", "", "GST", 0.092, 0.05, 11, 0.0046},
        {5, "SEP", "M1", "Separate (25%)", 1.0, 3.0, 5, 3.0},
    });
    report->BuildTaxTotals();
    EXPECT_EQ(rowsOf(report->FDMemTableTaxByWeightInvoiceTotal),
              (QStringList{"5|Separate (25%)|6|3|5|18", "5|GST|123.55|0.05|11|6.18", "7|Weight one|4|0.5|7|2"}));
    EXPECT_EQ(rowsOf(report->FDMemTableTaxByWeightItemTotal),
              (QStringList{"5|M1|Separate (25%)|4|3|5|12", "5|M2|Separate (25%)|2|3|5|6", "5||GST|123.55|0.05|11|6.18",
                           "7|M1|Weight one|4|0.5|7|2"}));
    EXPECT_EQ(rowsOf(report->FDMemTableTaxByWeightMaterialTotal),
              (QStringList{"5|SEP|M1|Separate (25%)|4|3|5|12", "5|SEP|M2|Separate (25%)|2|3|5|6", "5|GST||GST|123.55|0.05|11|6.18",
                           "7|W1|M1|Weight one|4|0.5|7|2"}));
    EXPECT_EQ(report->FDMemTableTaxByWeightMaterialTotal->fields().at(7)->fieldName(), "Item Total");

    // Only rates and fees: three empty tables.
    fillLineItems({{5, "M1", "M1", "Stone", 10.0, 12.0, 1, 120.0}, {5, "FEE", "M1", "Fee", 1.0, 40.0, 4, 40.0}});
    report->BuildTaxTotals();
    for (Data::MemTable *table : {report->FDMemTableTaxByWeightInvoiceTotal, report->FDMemTableTaxByWeightItemTotal,
                                  report->FDMemTableTaxByWeightMaterialTotal}) {
        EXPECT_TRUE(table->isActive());
        EXPECT_EQ(table->recordCount(), 0) << table->objectName().toStdString();
    }
}

// Each group of one tax is summed unrounded and rounded to cents once, as the program always
// did: two lines of 0.004 make 0.01, not the 0.00 of their rounded cents; a half cent goes away
// from zero, also where the stored number lies just below it (2.675 is kept as 2.67499...).
TEST_P(InvoiceDatasets, TaxTotalsRoundEachGroupsSumOnce)
{
    struct Case {
        std::vector<double> values; // the quantity and the amount of each line
        const char *rounded;
    };
    const Case cases[] = {
        {{0.004, 0.004}, "0.01"},  {{1.004, 1.004}, "2.01"},   {{2.675}, "2.68"},          {{-2.675}, "-2.68"},
        {{0.125}, "0.13"},         {{-0.125}, "-0.13"},        {{10.0185, 10.0165}, "20.04"}, {{1.005}, "1.01"},
        {{0.1, 0.2}, "0.3"},       {{123.4567, 0.092}, "123.55"},
    };
    makeReport();
    for (const Case &c : cases) {
        std::vector<QVariantList> lines;
        for (const double value : c.values)
            lines.push_back({5, "GST", "", "GST", value, 0.05, 11, value});
        fillLineItems(lines);
        report->BuildTaxTotals();
        const QStringList rows = rowsOf(report->FDMemTableTaxByWeightInvoiceTotal);
        EXPECT_EQ(rows, (QStringList{QStringLiteral("5|GST|%1|0.05|11|%1").arg(QLatin1String(c.rounded))})) << c.rounded;
    }
    // Lines without an amount: no total.
    fillLineItems({{5, "GST", "", "GST", QVariant(QMetaType(QMetaType::Double)), 0.05, 11, QVariant(QMetaType(QMetaType::Double))}});
    report->BuildTaxTotals();
    ASSERT_EQ(report->FDMemTableTaxByWeightInvoiceTotal->recordCount(), 1);
    EXPECT_TRUE(report->FDMemTableTaxByWeightInvoiceTotal->fieldByName("Item Total")->isNull());
}

INSTANTIATE_TEST_SUITE_P(Engines, InvoiceDatasets, testing::Values("SQLite", "PG"));

} // namespace
