#include "ReportFixture.h"
#include "Reports/Tickets/EmbeddedRetailTicketLayout.h"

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
    EXPECT_NEAR(doc->pagePointSize(0).height(), 220.98 / 25.4 * 72, 0.5);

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

} // namespace
