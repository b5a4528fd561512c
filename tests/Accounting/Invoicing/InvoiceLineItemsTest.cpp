/*
 * Checks how invoice line items are built: rate and fee rows come from source queries, and the
 * build adds minimum charges, surcharges, taxes by weight, taxes on amounts and rounding lines.
 * Most tests fill one small table, point the module's queries at it and compare the built table
 * with amounts worked out by hand. Others run the module's own query files over posted tickets, so
 * that joins, units and table choice count too. The rest cover the macros and parameters, the
 * viewer window, the refusal of files that do more than read, and the indexes behind the reads.
 * The taxes are set before a build, since the build applies them.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QDialog>
#include <QScreen>
#include <QTableView>
#include <QRegularExpression>
#include <QTimer>
#include <map>
#include <cmath>

#include "Accounting/DMInvoicing.h"
#include "InvoicingFixture.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"
#include "Grids/Screens/FrameQGrid.h"
#include "support/Data/HostileReports.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"

namespace {

// One row of a source query of the build, as the small fixture table holds it.
struct SourceRow {
    // Decides which of the six queries returns the row; the same code is also stored as its ship
    // method.
    const char *source; // MR material rate, MF material fee, DR delivery rate, DF delivery fee, MW/DW net weight
    int invoice;
    int other1;
    int other2;
    double quantity;
    double price;
    double total;
    // A QVariant because an empty minimum and a minimum of 0 are different cases: an invalid value
    // is stored as NULL.
    QVariant minimum;
    // Tax ids, each with its length in front: ";3:GST4:FUEL" holds GST and FUEL. The length keeps
    // GST from matching inside GST2, which is written 4:GST2.
    const char *taxes;
};

// Serves both as the select list of the four rate and fee queries and as the expected fields of
// the built table, so the order of the names matters.
const char *LineColumns = "\"Invoice\", \"Invoice Date\", \"Ship Date\", \"Truck ID\", \"Customer ID\", \"Customer Name\", \"Account\", "
                          "\"Ship Method\", \"Other1\", \"Other2\", \"Item\", \"Description\", \"Quantity\", \"Price\", \"Item Total\", "
                          "\"Minimum Charge\", \"Taxes\", \"Cash Sale\", \"Material ID\"";

// The build over the module's own query files, or over a small table of source rows that the
// module's queries are pointed at.
class InvoiceLineItemsTest : public InvoicingFixture {
protected:
    void SetUp() override
    {
        InvoicingFixture::SetUp();
        // A skip in the base set-up returns only from that function, so it has to be asked about
        // here before the module is created.
        if (IsSkipped())
            return;
        invoicing = std::make_unique<TDMInvoicing>();
    }
    void TearDown() override
    {
        // The module goes before the base fixture takes down what its queries ran on.
        invoicing.reset();
        InvoicingFixture::TearDown();
    }

    void useSourceRows(const QList<SourceRow> &rows)
    {
        db()->execSQL("CREATE TABLE fx_lines (src VARCHAR(2), \"Invoice\" INTEGER, \"Invoice Date\" DATE, \"Ship Date\" DATE, "
                      "\"Truck ID\" VARCHAR(20), \"Customer ID\" VARCHAR(20), \"Customer Name\" VARCHAR(60), \"Account\" VARCHAR(20), "
                      "\"Ship Method\" VARCHAR(20), \"Other1\" INTEGER, \"Other2\" INTEGER, \"Item\" VARCHAR(30), "
                      "\"Description\" VARCHAR(60), \"Quantity\" FLOAT, \"Price\" FLOAT, \"Item Total\" FLOAT, "
                      "\"Minimum Charge\" FLOAT, \"Taxes\" VARCHAR(200), \"Cash Sale\" INTEGER, \"Material ID\" VARCHAR(30))");
        // Customer name, description and material are not filled and stay NULL. A missing minimum
        // is bound as a NULL of type double, so the parameter still has a type.
        for (const SourceRow &row : rows)
            db()->execSQL("INSERT INTO fx_lines (src, \"Invoice\", \"Invoice Date\", \"Ship Date\", \"Truck ID\", \"Customer ID\", "
                          "\"Account\", \"Ship Method\", \"Other1\", \"Other2\", \"Item\", \"Quantity\", \"Price\", \"Item Total\", "
                          "\"Minimum Charge\", \"Taxes\", \"Cash Sale\") VALUES (:s, :i, :d, :d2, 'T1', 'CU', 'ACC', :m, :o1, :o2, "
                          "'ITEM', :q, :p, :t, :mc, :tx, 0)",
                          {row.source, row.invoice, QDate(2026, 3, 31), QDate(2026, 3, 2), row.source, row.other1, row.other2,
                           row.quantity, row.price, row.total, row.minimum.isValid() ? row.minimum : QVariant(QMetaType(QMetaType::Double)),
                           row.taxes});
        auto select = [](const char *source) {
            return QStringLiteral("SELECT %1 FROM fx_lines WHERE src = '%2' ORDER BY \"Invoice\", \"Other1\"").arg(LineColumns, source);
        };
        invoicing->QueryInvoiceMaterialRate->setSql(select("MR"));
        invoicing->QueryInvoiceMaterialFee->setSql(select("MF"));
        invoicing->QueryInvoiceDeliveryRate->setSql(select("DR"));
        invoicing->QueryInvoiceDeliveryFee->setSql(select("DF"));
        // The & names are left in the text as macros for the build to fill in for each tax. With a
        // quantity of 10 and a rate of 0.5 the row comes out with a price of 0.5 and a total of 5.
        auto weight = [](const char *source) {
            return QStringLiteral("SELECT \"Invoice\", \"Invoice Date\", \"Other1\", &line_item_category AS \"Other2\", &tax_id AS \"Item\", "
                                  "&description AS \"Description\", \"Quantity\", &rate AS \"Price\", \"Quantity\" * &rate AS \"Item Total\" "
                                  "FROM fx_lines WHERE src = '%1'")
                .arg(source);
        };
        invoicing->QueryInvoiceMaterialTaxByWeight->setSql(weight("MW"));
        invoicing->QueryInvoiceDeliveryTaxByWeight->setSql(weight("DW"));
    }

    // Returns the module's own table, the one behind its data source, and not a copy. The pointer
    // is of no use once the module is released.
    Data::MemTable *build()
    {
        invoicing->BuildInvoiceLineItems();
        return invoicing->InvoiceLineItems();
    }

    // The lines as "ship method/other1/other2/item" texts, in the table's order.
    static QStringList lineKeys(Data::Dataset *lines)
    {
        QStringList keys;
        for (int row = 0; row < lines->recordCount(); ++row)
            keys << QStringLiteral("%1/%2/%3/%4")
                        .arg(text(lines, row, "Ship Method"), text(lines, row, "Other1"), text(lines, row, "Other2"), text(lines, row, "Item"));
        return keys;
    }
    // A NULL reads as an empty text here and as 0 in number(), so a test that must tell NULL from
    // 0 asks the value itself with isNull().
    static QString text(Data::Dataset *lines, int row, const char *field)
    {
        return lines->valueAt(row, lines->fieldByName(QLatin1String(field))).toString();
    }
    static double number(Data::Dataset *lines, int row, const char *field)
    {
        return lines->valueAt(row, lines->fieldByName(QLatin1String(field))).toDouble();
    }
    // The rows whose ship method is the given one.
    static QList<int> rowsOf(Data::Dataset *lines, const QString &shipMethod)
    {
        QList<int> found;
        for (int row = 0; row < lines->recordCount(); ++row)
            if (text(lines, row, "Ship Method") == shipMethod)
                found << row;
        return found;
    }

    std::unique_ptr<TDMInvoicing> invoicing;
};

// 8 at 10 is 80, below the minimum of 100: the line bills 100, its price becomes 0 and the minimum
// stays on it. Totals of 120 and of exactly 100 reach the minimum, so they keep their price and
// their minimum is set to 0.
TEST_P(InvoiceLineItemsTest, MinimumChargeBillsTheMinimumOnlyWhereTheTotalFallsShort)
{
    useSourceRows({
        {"MR", 1001, 1, 1, 8, 10, 80, 100.0, ""},
        {"MR", 1001, 2, 1, 12, 10, 120, 100.0, ""},
        {"MR", 1001, 3, 1, 10, 10, 100, 100.0, ""},
        {"DR", 1001, 4, 3, 5, 10, 50, 0.0, ""},
        {"DR", 1001, 5, 3, 5, 10, 50, QVariant(), ""},
    });
    Data::MemTable *lines = build();
    ASSERT_EQ(lines->recordCount(), 5);
    struct Expected {
        double price, total, minimum;
    };
    const Expected expected[] = {{0, 100, 100}, {10, 120, 0}, {10, 100, 0}, {10, 50, 0}, {10, 50, 0}};
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        EXPECT_DOUBLE_EQ(number(lines, row, "Price"), expected[row].price);
        EXPECT_DOUBLE_EQ(number(lines, row, "Item Total"), expected[row].total);
        EXPECT_DOUBLE_EQ(number(lines, row, "Minimum Charge"), expected[row].minimum);
        EXPECT_DOUBLE_EQ(number(lines, row, "Quantity"), (QList<double>{8, 12, 10, 5, 5}).at(row)) << "the quantity stays";
    }
    // The loop above reads this NULL as 0 and would pass either way, so the difference is checked
    // here.
    EXPECT_TRUE(lines->valueAt(4, lines->fieldByName("Minimum Charge")).isNull()) << "an empty minimum is not touched";
}

// A fold-in changes the price of the line itself: 10.50 raised by 10% is 11.55, and three of them
// make 34.65. The total follows from the new price, not from the old total.
TEST_P(InvoiceLineItemsTest, AFoldInSurchargeRaisesThePriceOfTheLinesTaxedWithItExactly)
{
    setTaxes({{"FUEL", 0.10, 4, 0}, {"GST", 0.10, 3, 0}, {"LEVY", 0.15, 4, 0}});
    useSourceRows({
        {"MR", 1001, 1, 1, 3, 10.50, 31.50, 0.0, ";4:FUEL"},
        {"MR", 1001, 2, 1, 3, 10.50, 31.50, 0.0, ";4:GST2"},  // taxed with GST2 only
        {"MR", 1001, 3, 1, 3, 0, 0, 0.0, ";4:FUEL"},          // no price
        {"DR", 1001, 4, 3, 2, 5.00, 10.00, 0.0, ";3:GST4:FUEL"}, // both
        {"MR", 1001, 5, 1, 3, 1.50, 4.50, 0.0, ";4:LEVY"},   // 1.725 exactly, 1.7249999... as a double
    });
    Data::MemTable *lines = build();
    ASSERT_EQ(lines->recordCount(), 5) << "a fold-in adds no line";
    EXPECT_DOUBLE_EQ(number(lines, 0, "Price"), 11.55);
    EXPECT_DOUBLE_EQ(number(lines, 0, "Item Total"), 34.65);
    EXPECT_DOUBLE_EQ(number(lines, 1, "Price"), 10.50) << "GST does not apply to a line taxed with GST2";
    EXPECT_DOUBLE_EQ(number(lines, 1, "Item Total"), 31.50);
    EXPECT_DOUBLE_EQ(number(lines, 2, "Price"), 0);
    EXPECT_DOUBLE_EQ(number(lines, 3, "Price"), 6.05) << "5.00 -> 5.50 -> 6.05";
    EXPECT_DOUBLE_EQ(number(lines, 3, "Item Total"), 12.10);
    // Worked in doubles, 1.50 x 1.15 falls just under 1.725 and would round down to 1.72. The
    // total is three times the rounded price, 5.19; raising the old total of 4.50 by 15% would
    // give 5.18.
    EXPECT_DOUBLE_EQ(number(lines, 4, "Price"), 1.73) << "an exact half cent rounds away from zero";
    EXPECT_DOUBLE_EQ(number(lines, 4, "Item Total"), 5.19);
}

// The surcharge has a line of its own here, and the taxed row keeps its price. The line takes the
// row's quantity, 20, at 10% of its price, 1.00, which makes 20.00. The second row lists FUEL2,
// which is another tax, so three lines come out and not four.
TEST_P(InvoiceLineItemsTest, ASummarySurchargeAddsOneLineForEachTaxedRow)
{
    setTaxes({{"FUEL", 0.10, 4, 2, "Fuel"}});
    useSourceRows({
        {"MR", 1001, 7, 1, 20, 10.00, 200.00, 0.0, ";4:FUEL"},
        {"MR", 1001, 8, 1, 20, 10.00, 200.00, 0.0, ";5:FUEL2"},
    });
    Data::MemTable *lines = build();
    ASSERT_EQ(lines->recordCount(), 3) << lineKeys(lines).join(' ').toStdString();
    const QList<int> surcharge = rowsOf(lines, "Surcharge");
    ASSERT_EQ(surcharge.size(), 1);
    const int row = surcharge.first();
    EXPECT_EQ(text(lines, row, "Invoice"), "1001");
    // Other1 ties the surcharge to the row it was levied on, and Other2 is 5, the first number
    // after the four source categories.
    EXPECT_EQ(text(lines, row, "Other1"), "7");
    EXPECT_EQ(text(lines, row, "Other2"), "5");
    EXPECT_EQ(text(lines, row, "Item"), "FUEL");
    EXPECT_EQ(text(lines, row, "Description"), "Fuel (10%)");
    EXPECT_DOUBLE_EQ(number(lines, row, "Quantity"), 20);
    EXPECT_NEAR(number(lines, row, "Price"), 1.00, 1e-9);
    EXPECT_DOUBLE_EQ(number(lines, row, "Item Total"), 20.00);
    EXPECT_EQ(text(lines, row, "Taxes"), "") << "not Taxable";
    EXPECT_DOUBLE_EQ(number(lines, 0, "Price"), 10.00) << "the rate row keeps its price";
}

// A taxable surcharge line takes over the tax list of its row without the surcharge's own id, so
// it is not levied on itself. What is left must still be a well-formed list.
TEST_P(InvoiceLineItemsTest, ATaxableSummarySurchargeKeepsTheRowsOtherTaxes)
{
    setTaxes({{"FUEL", 0.10, 4, 2 | 4}});
    useSourceRows({
        {"MR", 1001, 1, 1, 20, 10.00, 200.00, 0.0, ";4:FUEL"},
        {"MR", 1001, 2, 1, 20, 10.00, 200.00, 0.0, ";3:GST4:FUEL"},
        {"MR", 1001, 3, 1, 20, 10.00, 200.00, 0.0, ";4:FUEL13:GSTEXEMPT2024"},
        {"MR", 1001, 4, 1, 20, 10.00, 200.00, 0.0, ";3:GST;4:FUEL;3:PST"},
    });
    Data::MemTable *lines = build();
    const QList<int> surcharge = rowsOf(lines, "Surcharge");
    ASSERT_EQ(surcharge.size(), 4);
    QStringList taxes;
    for (int row : surcharge)
        taxes << text(lines, row, "Other1") + "=" + text(lines, row, "Taxes");
    // Row 1 has nothing left. In row 3 the separator stood before the id taken out and now leads
    // the next one. In row 4 only the middle entry goes, and the separators around it are not
    // doubled.
    EXPECT_EQ(taxes, (QStringList{"1=", "2=;3:GST", "3=;13:GSTEXEMPT2024", "4=;3:GST;3:PST"}));
}

// The taxes are listed as S1, W, S2, A, yet the numbers do not follow that order. The build
// numbers one kind of line after another, so S2 gets 6 and W has to wait until 9. The list
// ";2:S12:S21:A" reads as S1, S2 and A.
TEST_P(InvoiceLineItemsTest, TheBuildNumbersItsOwnCategoriesFromFive)
{
    setTaxes({{"S1", 0.10, 4, 2}, {"W", 0.5, 1, 0, "Weight tax"}, {"S2", 0.05, 3, 2}, {"A", 0.05, 0, 0, "Amount tax"}});
    useSourceRows({
        {"MR", 1001, 1, 1, 10, 10, 100, 0.0, ";2:S12:S21:A"},
        {"DR", 1001, 1, 3, 10, 4, 40, 0.0, ";2:S12:S21:A"},
        {"MW", 1001, 1, 0, 10, 0, 0, 0.0, ""},
        {"DW", 1001, 1, 0, 10, 0, 0, 0.0, ""},
    });
    Data::MemTable *lines = build();
    QStringList categories;
    // Numbers up to 4 belong to the rate and fee rows of the source queries, so this keeps only
    // the lines whose category the build gave out.
    for (int row = 0; row < lines->recordCount(); ++row)
        if (number(lines, row, "Other2") > 4)
            categories << text(lines, row, "Other2") + ":" + text(lines, row, "Item");
    // The sort is by text, which puts 10 and 11 before 5 in the expected list.
    categories.sort();
    // Material surcharges 5 and 6, delivery surcharges 7 and 8, net weight 9 and 10, and the
    // amount tax 11 on the two rate lines (the surcharge lines carry no taxes).
    EXPECT_EQ(categories, (QStringList{"10:W", "11:A", "11:A", "5:S1", "6:S2", "7:S1", "8:S2", "9:W"}));
}

// A tax line has the taxed line's total as its quantity and the rate as its price. Both taxes on
// row 1 start from 100, giving 5 and 7: GST2 is not charged on top of GST. Row 2 totals 0 and gets
// no line.
TEST_P(InvoiceLineItemsTest, InvoiceAmountTaxesTaxEachLineOnceFromItsOwnAmount)
{
    setTaxes({{"Z", 0.0, 0, 0, "Zero"}, {"GST", 0.05, 0, 0, "Goods tax"}, {"GST2", 0.07, 0, 0, "Second tax"}});
    useSourceRows({
        {"MR", 1001, 1, 1, 10, 10, 100, 0.0, ";1:Z3:GST4:GST2"},
        {"MR", 1001, 2, 1, 10, 0, 0, 0.0, ";3:GST"},     // nothing to tax
        {"MF", 1001, 3, 2, 1, 40, 40, 0.0, ";4:GST2"},   // GST2 only
    });
    Data::MemTable *lines = build();
    const QList<int> taxLines = rowsOf(lines, "Tax: Amount");
    QStringList found;
    for (int row : taxLines) {
        found << QStringLiteral("%1/%2/%3/%4/%5/%6")
                     .arg(text(lines, row, "Other1"), text(lines, row, "Other2"), text(lines, row, "Item"))
                     .arg(number(lines, row, "Quantity"))
                     .arg(number(lines, row, "Price"))
                     .arg(number(lines, row, "Item Total"));
        // The empty list matters: with the row's taxes copied over, a tax line would be open to
        // tax itself.
        EXPECT_EQ(text(lines, row, "Taxes"), "") << "a tax line is never taxed again";
        EXPECT_EQ(text(lines, row, "Customer ID"), "CU") << "the invoice's customer, as the line it taxes";
        EXPECT_EQ(text(lines, row, "Account"), "ACC");
    }
    found.sort();
    // Z (rate 0) adds nothing but uses up category 5.
    EXPECT_EQ(found, (QStringList{"1/6/GST/100/0.05/5", "1/7/GST2/100/0.07/7", "3/7/GST2/40/0.07/2.8"}));
    const int row = taxLines.first();
    EXPECT_EQ(text(lines, row, "Description"), "Goods tax");
}

// An invoice of three lines, 458.57 in all, under GST and PST. Each line's tax in its own cents,
// halves away from zero: GST 2.504, 2.5195, 17.905 give 2.50, 2.52, 17.91 = 22.93, the tax on
// 458.57 (22.9285); PST 3.5056, 3.5273, 25.067 give 3.51, 3.53, 25.07 = 32.11, where the tax on
// 458.57 is 32.0999, 32.10: a line "Tax: Rounding" of -0.01 follows the last PST line. A second
// invoice of three identical loads of 10.50 bills 0.53 on each (0.525), 1.59, against 1.58 on
// 31.50 (1.575): its rounding is -0.01 too. Every invoice then bills the tax on its total.
TEST_P(InvoiceLineItemsTest, EachLineIsTaxedInItsOwnCentsAndTheInvoiceBillsTheTaxOnItsTotal)
{
    setTaxes({{"GST", 0.05, 0, 0, "GST"}, {"PST", 0.07, 0, 0, "PST"}});
    useSourceRows({
        {"MR", 1001, 1, 1, 1, 50.08, 50.08, 0.0, ";3:GST3:PST"},
        {"MR", 1001, 2, 1, 1, 50.39, 50.39, 0.0, ";3:GST3:PST"},
        {"MR", 1001, 3, 1, 1, 358.10, 358.10, 0.0, ";3:GST3:PST"},
        {"MR", 1002, 4, 1, 1, 10.50, 10.50, 0.0, ";3:GST"},
        {"MR", 1002, 5, 1, 1, 10.50, 10.50, 0.0, ";3:GST"},
        {"MR", 1002, 6, 1, 1, 10.50, 10.50, 0.0, ";3:GST"},
    });
    Data::MemTable *lines = build();
    QStringList found, roundings;
    // Sums the tax lines and then the rounding lines by invoice and tax, to compare what is billed
    // in all with the tax on the invoice's total.
    std::map<QString, double> billed;
    for (int row : rowsOf(lines, "Tax: Amount")) {
        found << QStringLiteral("%1/%2/%3").arg(text(lines, row, "Other1"), text(lines, row, "Item")).arg(number(lines, row, "Item Total"));
        billed[text(lines, row, "Invoice") + " " + text(lines, row, "Item")] += number(lines, row, "Item Total");
    }
    // A rounding line has a quantity of 0 and carries only the difference, under the Other1 of the
    // last line that has the tax: 3 for PST on invoice 1001, 6 for GST on 1002.
    for (int row : rowsOf(lines, "Tax: Rounding")) {
        roundings << QStringLiteral("%1/%2/%3 %4 %5")
                         .arg(text(lines, row, "Other1"), text(lines, row, "Item"), text(lines, row, "Description"))
                         .arg(number(lines, row, "Quantity"))
                         .arg(number(lines, row, "Item Total"));
        billed[text(lines, row, "Invoice") + " " + text(lines, row, "Item")] += number(lines, row, "Item Total");
    }
    found.sort();
    EXPECT_EQ(found, (QStringList{"1/GST/2.5", "1/PST/3.51", "2/GST/2.52", "2/PST/3.53", "3/GST/17.91", "3/PST/25.07", "4/GST/0.53",
                                  "5/GST/0.53", "6/GST/0.53"}));
    // GST on invoice 1001 is missing from the list because its lines already add up to 22.93, the
    // rounded tax on 458.57, so there is no difference to bill.
    EXPECT_EQ(roundings, (QStringList{"3/PST/PST rounding 0 -0.01", "6/GST/GST rounding 0 -0.01"}));
    EXPECT_NEAR(billed["1001 GST"], 22.93, 1e-9);
    EXPECT_NEAR(billed["1001 PST"], 32.10, 1e-9);
    EXPECT_NEAR(billed["1002 GST"], 1.58, 1e-9);
}

// The table has to have its columns even with no rows, because the data source is bound to it and
// whatever shows it needs the fields.
TEST_P(InvoiceLineItemsTest, NoTicketsGiveAnEmptyTableWithTheMaterialRateColumns)
{
    setTaxes({{"S1", 0.10, 4, 2}, {"A", 0.05, 0, 0}});
    useSourceRows({});
    Data::MemTable *lines = build();
    EXPECT_TRUE(lines->isEmpty());
    EXPECT_EQ(lines->fieldNames().join(", "), QString(LineColumns).remove('"'));
    EXPECT_EQ(invoicing->DataSourceInvoiceLineItem->dataSet(), lines);
}

// The rows come in from one query at a time, so the lines of an invoice are apart until the build
// sorts them. The input is given out of order on purpose: invoice 1002 comes first, and 9 stands
// before 2.
TEST_P(InvoiceLineItemsTest, TheLinesComeInTheOrderOfInvoiceOther1AndOther2)
{
    useSourceRows({
        {"MR", 1002, 1, 1, 1, 1, 1, 0.0, ""},
        {"MR", 1001, 9, 1, 1, 1, 1, 0.0, ""},
        {"MF", 1001, 2, 2, 1, 1, 1, 0.0, ""},
        {"DR", 1001, 2, 3, 1, 1, 1, 0.0, ""},
        {"DF", 1002, 1, 4, 1, 1, 1, 0.0, ""},
        {"DF", 1001, 2, 4, 1, 1, 1, 0.0, ""},
    });
    Data::MemTable *lines = build();
    QStringList order;
    for (int row = 0; row < lines->recordCount(); ++row)
        order << text(lines, row, "Invoice") + "/" + text(lines, row, "Other1") + "/" + text(lines, row, "Other2");
    EXPECT_EQ(order, (QStringList{"1001/2/2", "1001/2/3", "1001/2/4", "1001/9/1", "1002/1/1", "1002/1/4"}));
    // The built rows are a result and not edits, so none of them may be left waiting to be
    // applied.
    EXPECT_FALSE(lines->updatesPending());
}

// The module's own query files over posted tickets of two tables that share invoice numbers.
TEST_P(InvoiceLineItemsTest, TheQueryFilesPriceThePostedTicketsOfTheListedTable)
{
    setTaxes({{"FUEL", 0.10, 4, 2, "Fuel"}, {"ENV", 0.5, 1, 0, "Environment"}, {"GST", 0.05, 0, 0, "Goods tax"},
              {"GST2", 0.07, 0, 0, "Second tax"}});
    // A price of 10, a fee of 25 and a minimum of 150, taxed with FUEL, ENV and GST2. The haul
    // rate below is 2 a unit and carries GST only, so each tax line can be traced to its source.
    addOrderItem("O-1", "GRAVEL", 10.0, 25.0, 150.0, ";4:FUEL3:ENV4:GST2");
    addHaulRate("O-1", 2.0, 0.0, 0.0, ";3:GST");
    addInvoice("shipment_ticket", 1001, QDate(2026, 3, 31));
    addInvoice("shipment_ticket", 1002, QDate(2026, 4, 1));
    // The yard table has an invoice 1001 too, with another date and a ticket of 99 units. Had the
    // wrong table been read, either would show in the lines.
    addInvoice("yard_ticket", 1001, QDate(2026, 5, 5));
    addPostedTicket("shipment_ticket", 1001, "O-1", "GRAVEL", 20);
    addPostedTicket("shipment_ticket", 1002, "O-1", "GRAVEL", 10);
    addPostedTicket("shipment_ticket", QVariant(QMetaType(QMetaType::Int)), "O-1", "GRAVEL", 30); // not posted
    addPostedTicket("yard_ticket", 1001, "O-1", "GRAVEL", 99);

    // The table name and the where clause have to be set before the build, since the query files
    // take both as macros.
    invoicing->SetTableName("shipment_ticket");
    invoicing->SetWhereClause("WHERE t1.invoice_number IN (1001, 1002)");
    Data::MemTable *lines = build();
    QStringList summary;
    for (int row = 0; row < lines->recordCount(); ++row)
        summary << QStringLiteral("%1 %2 %3 %4x%5=%6")
                       .arg(text(lines, row, "Invoice"), text(lines, row, "Ship Method"), text(lines, row, "Item"))
                       .arg(number(lines, row, "Quantity"))
                       .arg(number(lines, row, "Price"))
                       .arg(number(lines, row, "Item Total"));
    // 1001: 20 at 10 = 200 (above the minimum), fee 25, haul 20 at 2, FUEL 10% as its own line,
    // ENV 0.5 a unit, GST on the haul line, GST2 on the material, fee and levy lines (a levy carries
    // the other taxes of the line it is levied on).
    // 1002: 10 at 10 = 100, billed at the minimum of 150 (price 0, so no FUEL line).
    EXPECT_EQ(summary, (QStringList{
                           "1001 Material GRAVEL 20x10=200",
                           "1001 Material Fee GRAVEL 1x25=25",
                           "1001 Delivery Z1 20x2=40",
                           "1001 Surcharge FUEL 20x1=20",
                           "1001 Tax: Weight ENV 20x0.5=10",
                           "1001 Tax: Amount GST 40x0.05=2",
                           "1001 Tax: Amount GST2 200x0.07=14",
                           "1001 Tax: Amount GST2 25x0.07=1.75",
                           "1001 Tax: Amount GST2 10x0.07=0.7",
                           "1002 Material GRAVEL 10x0=150",
                           "1002 Material Fee GRAVEL 1x25=25",
                           "1002 Delivery Z1 10x2=20",
                           "1002 Tax: Weight ENV 10x0.5=5",
                           "1002 Tax: Amount GST 20x0.05=1",
                           "1002 Tax: Amount GST2 150x0.07=10.5",
                           "1002 Tax: Amount GST2 25x0.07=1.75",
                           "1002 Tax: Amount GST2 5x0.07=0.35",
                       }))
        << summary.join('\n').toStdString();
    EXPECT_EQ(text(lines, 0, "Invoice Date"), QDate(2026, 3, 31).toString(Qt::ISODate)) << "the invoice row of the listed table";
    EXPECT_EQ(text(lines, 0, "Customer Name"), "");

    // The report hands its invoice number on: one invoice only.
    invoicing->CloseQueries();
    // The where clause still lists both invoices, so it is the parameter alone that narrows the
    // build to 1002. The queries are closed before it is set, and the build then runs them again.
    Data::ParamList params;
    params.add("invoice_number", Data::FieldType::Integer).setAsInteger(1002);
    invoicing->AssignParams(params);
    lines = build();
    for (int row = 0; row < lines->recordCount(); ++row)
        EXPECT_EQ(text(lines, row, "Invoice"), "1002");
    // The eight lines of invoice 1002 in the list above, and none of the nine of 1001.
    EXPECT_EQ(lines->recordCount(), 8);
}

// A weighed load of 22.02 tonnes at 9.50 a tonne comes to 209.19; the tax line of such a line
// taxes its amount to the cent, on every engine (SQLite types a computed column by its values).
TEST_P(InvoiceLineItemsTest, ATaxLineTaxesTheCentsOfTheLineItTaxes)
{
    setTaxes({{"GST", 0.05, 0, 0, "Goods and Services Tax"}});
    addOrderItem("O-1", "GRAVEL", 9.5, 0.0, 0.0, ";3:GST");
    addInvoice("shipment_ticket", 1000, QDate(2026, 12, 19));
    // 22020 kg at a factor of 0.001 is 22.02 tonnes, and at 9.50 that is 209.19. The tax is
    // 10.4595, which is billed as 10.46.
    addSoldTicket("shipment_ticket", 1000, "O-1", "GRAVEL", 22020, 0.001, "MT", 0);
    invoicing->SetTableName("shipment_ticket");
    invoicing->SetWhereClause("WHERE t1.invoice_number = 1000");
    Data::MemTable *lines = build();
    ASSERT_EQ(lines->recordCount(), 2);
    EXPECT_EQ(text(lines, 0, "Ship Method"), "Material");
    EXPECT_EQ(number(lines, 0, "Quantity"), 22.02) << "the load's net in tonnes";
    EXPECT_EQ(number(lines, 0, "Item Total"), 209.19);
    EXPECT_EQ(text(lines, 1, "Ship Method"), "Tax: Amount");
    // Compared exactly: an engine that gave the computed column a whole-number type would lose the
    // 19 cents and tax 209.
    EXPECT_EQ(number(lines, 1, "Quantity"), 209.19) << "the amount taxed, cents and all";
    EXPECT_EQ(number(lines, 1, "Item Total"), 10.46) << "in cents, as the invoice prints and adds it";
}

// A ticket on an order is billed from its order alone, a ticket without one from its material:
// one whose material its order does not list gets no line (posting refuses it), never the
// material's list price.
TEST_P(InvoiceLineItemsTest, ATicketIsPricedFromItsOrderOrWithoutOneFromItsMaterial)
{
    setTaxes({{"ENV", 0.5, 1, 0, "Environment"}, {"GST", 0.05, 0, 0, "Goods tax"}, {"PST", 0.07, 0, 0, "Provincial tax"}});
    // The list price of GRAVEL, 8, differs from the order's 10, and its tax from the order's, so
    // each line shows where it was priced. ROCK has no row here at all.
    db()->execSQL("INSERT INTO vndrel30_material (material_code, description, unit_price, additional_fee, minimum_charge, taxes_payable) "
                  "VALUES ('GRAVEL', 'Gravel', 8, 0, 0, ';3:GST'), ('SAND', 'Sand', 6.5, 2, 0, ';3:ENV3:PST')");
    // The customer's own material taxes are blank at first, which leaves those of the material in
    // force.
    db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name, material_taxes_payable) VALUES ('CU', 'Customer', '')");
    addOrderItem("O-1", "GRAVEL", 10.0, 0.0, 0.0, ";3:PST");
    addInvoice("shipment_ticket", 1001, QDate(2026, 3, 31));
    addPostedTicket("shipment_ticket", 1001, "O-1", "GRAVEL", 20); // the order's price and taxes
    addPostedTicket("shipment_ticket", 1001, "O-1", "SAND", 10);   // not on the order: no price
    addPostedTicket("shipment_ticket", 1001, QString(), "GRAVEL", 5); // no order
    addPostedTicket("shipment_ticket", 1001, QString(), "ROCK", 7);   // no price anywhere: no line
    // A ticket without an order is to hold NULL, so a blank order id is turned into one.
    db()->execSQL("UPDATE shipment_ticket SET contract_id = NULL WHERE contract_id = ''");
    // Gives the tickets their numbers in the order they were added, so the lines of each can be
    // told apart by Other1.
    db()->execSQL("UPDATE shipment_ticket SET ticket_number = serial_number");

    // Closes the queries first because it is called twice, and the second call must read the
    // customer's changed taxes and not rows fetched before.
    auto summaryOf = [this] {
        invoicing->CloseQueries();
        invoicing->SetTableName("shipment_ticket");
        invoicing->SetWhereClause("WHERE t1.invoice_number = 1001");
        Data::MemTable *lines = build();
        QStringList summary;
        for (int row = 0; row < lines->recordCount(); ++row)
            summary << QStringLiteral("%1 %2 %3 %4x%5=%6 %7")
                           .arg(text(lines, row, "Other1"), text(lines, row, "Ship Method"), text(lines, row, "Item"))
                           .arg(number(lines, row, "Quantity"))
                           .arg(number(lines, row, "Price"))
                           .arg(number(lines, row, "Item Total"))
                           .arg(text(lines, row, "Taxes"));
        return summary;
    };
    // Tickets 2 and 4 are missing: SAND is not on order O-1, though its list price of 6.5 would
    // have made 65, and ROCK has no price at all.
    EXPECT_EQ(summaryOf(), (QStringList{"1 Material GRAVEL 20x10=200 ;3:PST", "1 Tax: Amount PST 200x0.07=14 ",
                                        "3 Material GRAVEL 5x8=40 ;3:GST", "3 Tax: Amount GST 40x0.05=2 "}));

    // A customer's material taxes stand for the material's own, as they do for a new order.
    db()->execSQL("UPDATE vndrel30_customer SET material_taxes_payable = ';3:PST' WHERE customer_id = 'CU'");
    // Only ticket 3 is looked at, the one priced from its material. The customer's PST now
    // replaces the material's GST, and 40 at 7% is 2.8.
    EXPECT_EQ(summaryOf().filter(QRegularExpression("^3 ")), (QStringList{"3 Material GRAVEL 5x8=40 ;3:PST", "3 Tax: Amount PST 40x0.07=2.8 "}));
}

// The quantity a ticket is billed on, as the weighing screen leaves the ticket: a material sold by
// a weight unit on its net in the ticket unit (the item quantity is 0 there), one sold by a
// quantity unit on the item quantity; haulage and the tax by weight always on the net. The query
// files join the unit table on every engine.
class InvoiceQuantityTest : public InvoiceLineItemsTest {};

// Each ticket has a net and an item quantity that differ, so a line billed on the wrong one shows
// in its amount.
TEST_P(InvoiceQuantityTest, ATicketIsBilledOnItsQuantityInTheInvoiceUnitNeverOnTheScaleWeight)
{
    setTaxes({{"ENV", 0.5, 1, 0, "Environment"}});
    // As the expected lines show, MT is set up as a unit billed on the net and LOAD as one billed
    // on the item quantity. ZZ gets no row on purpose.
    setUnit("MT", 1);
    setUnit("LOAD", 2);
    addOrderItem("O-1", "GRAVEL", 10.0, 0.0, 0.0, ";3:ENV");
    addHaulRate("O-1", 2.0, 0.0, 0.0, "");
    addInvoice("shipment_ticket", 1001, QDate(2026, 3, 31));
    addSoldTicket("shipment_ticket", 1001, "O-1", "GRAVEL", 22000, 0.001, "MT", 0);   // 22 000 kg in tonnes
    // Material is 3 loads at 10, which is 30, while haulage and the weight tax take the net: 18000
    // x 0.001 = 18, so 36 and 9.
    addSoldTicket("shipment_ticket", 1001, "O-1", "GRAVEL", 18000, 0.001, "LOAD", 3); // three loads of 18 t
    // Without a unit row the net is used: 5000 x 0.001 = 5, and the item quantity of 7 plays no
    // part.
    addSoldTicket("shipment_ticket", 1001, "O-1", "GRAVEL", 5000, 0.001, "ZZ", 7);    // a unit no row describes
    db()->execSQL("UPDATE shipment_ticket SET ticket_number = serial_number");

    invoicing->SetTableName("shipment_ticket");
    invoicing->SetWhereClause("WHERE t1.invoice_number = 1001");
    Data::MemTable *lines = build();
    QStringList summary;
    for (int row = 0; row < lines->recordCount(); ++row)
        summary << QStringLiteral("%1 %2 %3x%4=%5")
                       .arg(text(lines, row, "Other1"), text(lines, row, "Ship Method"))
                       .arg(number(lines, row, "Quantity"))
                       .arg(number(lines, row, "Price"))
                       .arg(number(lines, row, "Item Total"));
    // The weight tax is 0.5 on the net on each ticket, whatever unit the material is sold in: 22,
    // 18 and 5 give 11, 9 and 2.5.
    EXPECT_EQ(summary, (QStringList{
                           "1 Material 22x10=220",
                           "1 Delivery 22x2=44",
                           "1 Tax: Weight 22x0.5=11",
                           "2 Material 3x10=30",
                           "2 Delivery 18x2=36",
                           "2 Tax: Weight 18x0.5=9",
                           "3 Material 5x10=50",
                           "3 Delivery 5x2=10",
                           "3 Tax: Weight 5x0.5=2.5",
                       }))
        << summary.join('\n').toStdString();
}

// Macros and parameters are handed to the module once and passed on to its queries. A query left
// out would read another table, or more invoices, than the rest of the build.
TEST_P(InvoiceLineItemsTest, MacrosAndParametersReachEveryQueryThatDeclaresThem)
{
    Data::MacroList macros;
    macros.add("table_name").setAsIdentifier("yard_ticket");
    macros.add("where_clause").setAsRaw("WHERE t1.invoice_number = 7");
    invoicing->AssignMacros(macros);
    // One rate query and one weight query stand for the two kinds; the weight queries also have
    // macros that the build fills for each tax.
    for (Data::Query *query : {invoicing->QueryInvoiceMaterialRate, invoicing->QueryInvoiceDeliveryTaxByWeight}) {
        EXPECT_EQ(query->macroByName("table_name").value(), "yard_ticket");
        EXPECT_EQ(query->macroByName("where_clause").value(), "WHERE t1.invoice_number = 7");
    }
    // A table name that is no identifier never reaches the SQL.
    EXPECT_THROW(invoicing->SetTableName("yard_ticket t1; DROP TABLE vndrel30_invoice; --"), VdError);

    // An empty list asks nothing of the queries, so it has to go through.
    Data::ParamList none;
    EXPECT_NO_THROW(invoicing->AssignParams(none));
    // This text declares no parameter. Were it passed over in silence, the query would go on to
    // return the lines of every invoice, so the whole call fails.
    invoicing->QueryInvoiceMaterialFee->setSql("SELECT 1 AS \"Invoice\"");
    Data::ParamList params;
    params.add("invoice_number", Data::FieldType::Integer).setAsInteger(5);
    EXPECT_THROW(invoicing->AssignParams(params), VdError) << "a query without the parameter fails the call";
}

// The text lacks the macros for the description and the line category. A weight tax has to be set
// up, or the build would have no reason to fill this query.
TEST_P(InvoiceLineItemsTest, ATaxByWeightQueryWithoutItsMacrosFailsTheBuild)
{
    setTaxes({{"W", 0.5, 1, 0}});
    useSourceRows({{"MR", 1001, 1, 1, 10, 10, 100, 0.0, ""}});
    invoicing->QueryInvoiceMaterialTaxByWeight->setSql("SELECT &tax_id AS \"Item\", &rate AS \"Price\"");
    EXPECT_THROW(invoicing->BuildInvoiceLineItems(), VdError);
}


TEST_P(InvoiceLineItemsTest, TheViewerShowsTheLatestLinesInAWindowOfFourFifthsOfTheMonitor)
{
    bool shown = false;
    // If a window opened, its own event loop would run this and find it. If none opens, the
    // trigger returns at once and processEvents() below runs it instead.
    QTimer::singleShot(0, [&] { shown = QApplication::activeModalWidget() != nullptr; });
    invoicing->ActionViewInvoiceLineItem->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown) << "nothing to show before the first build";

    setTaxes({{"FUEL", 0.10, 4, 2, "Fuel"}, {"GST", 0.05, 0, 0, "Goods tax"}});
    useSourceRows({{"MR", 1001, 1, 1, 20, 10, 200, 0.0, ";4:FUEL3:GST"}, {"DR", 1001, 1, 3, 20, 2, 40, 0.0, ";3:GST"}});
    build();
    // Filled in by the timer while the window is open, because trigger() does not return until the
    // window closes. The timer has to be armed before the trigger for the same reason.
    QString caption;
    QSize size;
    QStringList columns;
    int rows = 0;
    bool readOnlyWhileShown = false;
    // VENDREL_LOOK_SECONDS keeps the window open for a look under a real X server.
    QTimer::singleShot(qEnvironmentVariableIntValue("VENDREL_LOOK_SECONDS") * 1000 + 200, [&] {
        auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // With no window there is nothing to close, and the caption stays empty, so the checks
        // after the trigger fail instead of the test crashing.
        if (!window)
            return;
        caption = window->windowTitle();
        size = window->size();
        if (auto *grid = window->findChild<TFrameQGrid *>()) {
            Ui::GridTableView *view = grid->cxGridFrameQGridDBTableView1;
            for (int c = 0; c < view->columnCount(); ++c)
                columns << view->column(c)->fieldName;
            rows = view->dataSet() ? view->dataSet()->recordCount() : 0;
        }
        // Read before the window is closed, since the table is read-only just for as long as it is
        // shown.
        readOnlyWhileShown = invoicing->InvoiceLineItems()->updateOptions().readOnly;
        // Closing the window ends its event loop and lets the trigger below return; without this
        // the test would hang.
        window->reject();
    });
    invoicing->ActionViewInvoiceLineItem->trigger();
    EXPECT_EQ(caption, "TDMInvoicing::FFDMemTableInvoiceLineItem");
    // Four fifths are cut to whole pixels: a monitor of 1920 by 1080 gives a window of 1536 by
    // 864.
    const QRect monitor = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(size, QSize(int(monitor.width() * 0.8), int(monitor.height() * 0.8)));
    EXPECT_TRUE(columns.contains("Item Total")) << columns.join(", ").toStdString();
    // FUEL adds 20 at 1.00 on the material line, and GST is charged on 200 and on 40. The FUEL
    // line is not taxable, so it gets no tax line.
    EXPECT_EQ(rows, 5) << "two rate lines, a surcharge line and two amount-tax lines";
    EXPECT_TRUE(readOnlyWhileShown);
    EXPECT_FALSE(invoicing->InvoiceLineItems()->updateOptions().readOnly) << "writable again afterwards";
}

// The line files feed the invoice summary's pivot: a site's file that does more than read is
// refused by its name before it reaches the server, and changes neither data nor session.
using InvoiceLineFileGuard = InvoicingFixture;

// The file is put where a site keeps its own version of a query, so it is taken in place of the
// module's. Each text has to be stopped before it runs, so the test looks for effects as well as
// for the error.
TEST_P(InvoiceLineFileGuard, ALineFileThatDoesMoreThanReadIsRefusedByNameAndChangesNothing)
{
    // A table with the rows 1, 2 and 3, read again after each attempt: a statement that got
    // through to the data would change them.
    MakeCanary(*db());
    QTemporaryDir scratch;
    const QString custom = QDir(module->GetSQLFolderName()).filePath("DMInvoicing/Custom");
    ASSERT_TRUE(QDir().mkpath(custom));
    // The folder lies in the module's own SQL folder, so it is removed however the test ends, a
    // failed ASSERT included. Left behind, its file would be read by later tests.
    const auto removeCustom = qScopeGuard([&] { QDir(custom).removeRecursively(); });
    // Taken once before the first text and compared after each one, so a setting changed by any of
    // them still shows at that text.
    const QStringList before = SessionState(*db());
    for (const HostileReport &text : HostileReports(db()->rdbmsKind(), scratch.path())) {
        QFile file(QDir(custom).filePath("QueryInvoiceMaterialRate.sql"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.sql.toUtf8());
        // Closed before the build so that the whole text is on disk when the module reads it.
        file.close();
        // A new module for each text, so nothing read for the text before can stand in for the
        // file just written.
        TDMInvoicing invoicing;
        invoicing.SetTableName("shipment_ticket");
        invoicing.SetWhereClause("WHERE 1 = 1");
        try {
            invoicing.BuildInvoiceLineItems();
            ADD_FAILURE() << "ran: " << text.sql.toStdString();
        } catch (const VdError &e) {
            // The message has to give the file's name and the reason, so a site can tell which of
            // its files was refused and why.
            EXPECT_EQ(e.message().toStdString(), QStringLiteral("The SQL file QueryInvoiceMaterialRate.sql may only read data: %1.").arg(text.reason).toStdString());
        }
        EXPECT_EQ(CanaryRows(*db()), "1,2,3") << text.sql.toStdString();
        EXPECT_EQ(SessionState(*db()).join('|').toStdString(), before.join('|').toStdString()) << text.sql.toStdString();
    }
    // The texts were made with this folder's path as a place to write to; an empty folder shows
    // that none of them did.
    EXPECT_TRUE(QDir(scratch.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}

// The invoice files read the tickets of an invoice, and each ticket's order item and haul rate,
// several times for every invoice: the schema pass gives each of those reads its index on every
// engine, so that none of them passes over every ticket or order line the site has.
using InvoiceReadIndexes = InvoicingFixture;

TEST_P(InvoiceReadIndexes, TheTicketsOrderItemsAndHaulRatesAreReadThroughAnIndex)
{
    // The engines list their indexes in different places, so each has its own query. The count
    // must be exactly 1, and a missing index gives 0.
    const auto hasIndex = [&](const QString &table, const QString &name) {
        switch (db()->rdbmsKind()) {
        case Data::Engine::SQLite:
            return db()->execSQLScalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = :t AND name = :n", {table, name}).toInt() == 1;
        case Data::Engine::PostgreSQL:
            return db()->execSQLScalar("SELECT COUNT(*) FROM pg_indexes WHERE tablename = :t AND indexname = :n", {table, name}).toInt() == 1;
        default:
            // This view has one row for each column of an index, so an index over two columns
            // would count as 2 without DISTINCT. DATABASE() keeps out tables of the same name in
            // other databases.
            return db()->execSQLScalar("SELECT COUNT(DISTINCT index_name) FROM information_schema.statistics WHERE table_schema = DATABASE() "
                                       "AND table_name = :t AND index_name = :n",
                                       {table, name})
                       .toInt() == 1;
        }
    };
    // Both ticket tables are checked, since the line queries can be pointed at either one by name.
    for (const char *table : {"shipment_ticket", "yard_ticket"})
        EXPECT_TRUE(hasIndex(table, QStringLiteral("%1_by_invoice").arg(table))) << table;
    EXPECT_TRUE(hasIndex("vndrel30_contract_item", "vndrel30_contract_item_by_order"));
    EXPECT_TRUE(hasIndex("vndrel30_haul_rate", "vndrel30_haul_rate_by_order"));
}

INSTANTIATE_TEST_SUITE_P(Engines, InvoiceLineItemsTest, testing::Values("SQLite", "PG"));
// A derived fixture does not bring its parent's tests along, so on MariaDB just the quantity test
// runs here and not the tests of InvoiceLineItemsTest, whose own list is SQLite and PG.
INSTANTIATE_TEST_SUITE_P(Engines, InvoiceQuantityTest, testing::Values("SQLite", "PG", "MariaDB"));
INSTANTIATE_TEST_SUITE_P(Engines, InvoiceLineFileGuard, testing::Values("SQLite", "PG", "MariaDB"));
INSTANTIATE_TEST_SUITE_P(Engines, InvoiceReadIndexes, testing::Values("SQLite", "PG", "MariaDB"));

} // namespace
