#include "ReportFixture.h"
#include "Retail/Print/EmbeddedRetailTicketLayout.h"

namespace {

class RetailReceiptTest : public ReportFixture {};

TEST_F(RetailReceiptTest, EachTicketPrintsOnItsOwnNarrowPage)
{
    LoadEmbeddedRetailTicketLayout(&report);
    bind(QStringLiteral("retail.json"));
    auto doc = renderPdf();
    ASSERT_EQ(doc->pageCount(), 2);
    // 76.2 mm is 216 points.
    EXPECT_NEAR(doc->pagePointSize(0).width(), 216.0, 0.5);
    // 11 inches of roll: 792 points.
    EXPECT_NEAR(doc->pagePointSize(0).height(), 792.0, 0.5);

    const QString first = pageText(*doc, 0);
    for (const char *text : {"Harlow Aggregates Ltd.", "GST # 81234 5678 RT0001", "Ticket # 501", "Westfield Paving",
                             "Material: Washed Sand", "6.25 Tonne", "Material: Pea Gravel", "115.63", "97.90",
                             "Sub-Total", "213.53", "10.68", "224.21", "AUTH 4471", "Weighmaster: Dana Price"})
        EXPECT_TRUE(first.contains(QLatin1String(text))) << text << " missing from\n" << first.toStdString();
    EXPECT_FALSE(first.contains(QLatin1String("Topsoil")));

    // The second customer has no cash-sale details: no rate, no sub-totals, no totals block.
    const QString second = pageText(*doc, 1);
    EXPECT_TRUE(second.contains(QLatin1String("Ticket # 502")));
    EXPECT_TRUE(second.contains(QLatin1String("Material: Topsoil")));
    for (const char *text : {"Sub-Total", "@ 30.00", "Total", "Washed Sand"})
        EXPECT_FALSE(second.contains(QLatin1String(text))) << text;
}

TEST_F(RetailReceiptTest, EveryTicketRestartsThePageNumbering)
{
    LoadEmbeddedRetailTicketLayout(&report);
    bind(QStringLiteral("retail.json"));
    report.prepareReport();
    ASSERT_EQ(report.preparedPages().size(), 2u);
    for (const Report::PreparedPage &page : report.preparedPages()) {
        EXPECT_EQ(page.pageNumber, 1);
        EXPECT_EQ(page.totalPages, 1);
    }
}

// A walk-in sale has no customer, so no cash-sale flag (NULL): it gets its prices. Its four
// lines and the totals print on one page, without a second copy of the header.
TEST_F(RetailReceiptTest, AWalkInSaleOfFourLinesShowsItsPricesOnOnePage)
{
    LoadEmbeddedRetailTicketLayout(&report);
    bind(QStringLiteral("retail-walk-in.json"));
    auto doc = renderPdf();
    ASSERT_EQ(doc->pageCount(), 1);
    const QString page = pageText(*doc, 0);
    // 2 t at 18.50 = 37.00, 3 t at 22.00 = 66.00, 1.5 t at 30.00 = 45.00, 2.5 t at 12.00 = 30.00:
    // 178.00, GST 5 % 8.90, total 186.90.
    for (const char *text : {"Ticket # 601", "Material: Washed Sand", "@ 18.50", "37.00", "Material: Pea Gravel", "66.00",
                             "Material: Topsoil", "45.00", "Material: Cedar Mulch", "@ 12.00", "30.00", "Sub-Total", "178.00",
                             "8.90", "186.90", "Weighmaster: Dana Price"})
        EXPECT_TRUE(page.contains(QLatin1String(text))) << text << " missing from\n" << page.toStdString();
    EXPECT_EQ(page.count(QLatin1String("GST # 81234 5678 RT0001")), 1);
}

// The shipped receipt file, loaded as a printer row's Ticket Format, prints as the built-in one.
TEST_F(RetailReceiptTest, TheShippedRetailTicketLayoutPrintsTheSaleLinesAndTheirMoney)
{
    LoadEmbeddedRetailTicketLayout(&report);
    const QString shipped = ShippedLayout(QStringLiteral("Retail/default_ticket_retail-2021.fr3"));
    ASSERT_TRUE(QFile::exists(shipped));
    report.loadFromFile(shipped);
    bind(QStringLiteral("retail-walk-in.json"));
    auto doc = renderPdf();
    ASSERT_EQ(doc->pageCount(), 1);
    EXPECT_TRUE(pageText(*doc, 0).contains(QLatin1String("186.90")));
}

} // namespace
