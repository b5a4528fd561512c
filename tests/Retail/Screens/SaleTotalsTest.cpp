// The money of a sale on the retail screen: the sums of its lines, the kept total and the change
// due for what the customer tenders, typed key by key.
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include "Grids/Screens/FrameQGrid.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "RetailScreenFixture.h"
#include "Retail/Data/DMTicketsRetail.h"

namespace {

// One sale and what the counter must show for it. The total and the change are compared as display
// text. The kept total is compared as a decimal, so "0.60" matches a sum of 0.6 and "12.3456"
// proves that the sum is kept unrounded.
struct TotalsCase {
    const char *name;
    QList<QVariant> lines;
    const char *tender;
    const char *total;
    const char *kept;
    const char *change;
};

} // namespace

using SaleTotals = RetailScreenFixture;

// Stores all the sales first, then walks one screen through them, so each case also proves that
// nothing of the sale before it stays behind.
TEST_P(SaleTotals, LinesSumToTheTotalAndTheTenderGivesTheChange)
{
    const TotalsCase cases[] = {
        {"no lines", {}, "20.00", "$0.00", "0", "$20.00"},
        {"two lines", {10.25, 2.50}, "20.00", "$12.75", "12.75", "$7.25"},
        {"thousands", {1234.5}, "2,000.00", "$1,234.50", "1234.5", "$765.50"},
        {"the display alone rounds", {12.3456}, "20.00", "$12.35", "12.3456", "$7.65"},
        {"tenths that a double cannot hold", {0.10, 0.20, 0.30}, "0.60", "$0.60", "0.60", "$0.00"},
        {"short of the total", {87.45}, "50.00", "$87.45", "87.45", "-$37.45"},
        {"a whole amount tendered", {87.45}, "300", "$87.45", "87.45", "$212.55"},
        {"one decimal tendered", {87.45}, "300.5", "$87.45", "87.45", "$213.05"},
        {"a whole amount in groups", {1234.5}, "2,000", "$1,234.50", "1234.5", "$765.50"},
    };
    // Incremented before use, so the cases get serials 31 to 39.
    int serial = 30;
    for (const TotalsCase &c : cases)
        storeSale(++serial, -1, c.lines);
    makeScreen();
    // Back to the start, so that the second loop meets the same serials in the same order as the
    // cases were stored.
    serial = 30;
    for (const TotalsCase &c : cases) {
        SCOPED_TRACE(c.name);
        goToSale(++serial);
        screen->ActionUpdateUITicketItemTotals->trigger();
        EXPECT_EQ(screen->cxLabelTicketInboundTotal->text(), c.total);
        // The kept total is a static of the frame and outlives the move from sale to sale; it must
        // be worked again for each one.
        EXPECT_EQ(TFrameTicketRetail::KeptTicketTotal, *Data::Decimal::parse(QString::fromLatin1(c.kept)));
        // Read before a tender is typed: afterwards the change of this sale is $20.00.
        if (c.lines.isEmpty()) {
            for (QLabel *label : {screen->cxLabelTicketInboundSubTotal, screen->cxLabelTicketInboundTaxTotal, screen->ChangeDue})
                EXPECT_EQ(label->text(), "$0.00");
        }
        // Typed keys are added to what the edit holds, so it has to be empty first.
        screen->AmountTendered->clear();
        QTest::keyClicks(screen->AmountTendered, QLatin1String(c.tender));
        // For 12.3456 the change is 20 - 12.3456 = 7.6544, shown as $7.65. A short tender goes
        // negative: 50.00 - 87.45 = -37.45.
        EXPECT_EQ(screen->ChangeDue->text(), c.change) << "while typing";
    }
}

// A short tender reads the same whether it was typed or the totals were worked again: one
// negative form for every amount of the counter.
TEST_P(SaleTotals, AShortTenderKeepsOneNegativeFormWhenTheTotalsRecompute)
{
    storeSale(41, -1, {87.45});
    makeScreen();
    screen->AmountTendered->clear();
    QTest::keyClicks(screen->AmountTendered, QStringLiteral("50.00"));
    EXPECT_EQ(screen->ChangeDue->text(), "-$37.45");
    // Works the change again by the other path, from the totals instead of from a key.
    screen->ActionUpdateUITicketItemTotals->trigger();
    EXPECT_EQ(screen->ChangeDue->text(), "-$37.45");
    // Clearing the tender, or an amount still being typed, leaves the change as it was.
    screen->AmountTendered->clear();
    EXPECT_EQ(screen->ChangeDue->text(), "-$37.45");
    QTest::keyClicks(screen->AmountTendered, QStringLiteral("1"));
    EXPECT_EQ(screen->ChangeDue->text(), "-$86.45") << "a whole amount counts";
    // Each row adds its keys to the text left by the row before, starting from the "1" above, so
    // the order matters. "1," and "1,00" are no complete amounts and leave 1 - 87.45 = -86.45
    // standing. "1,000" counts again: 1000 - 87.45 = 912.55.
    const struct {
        const char *keys, *text, *change;
    } typed[] = {{",", "1,", "-$86.45"}, {"00", "1,00", "-$86.45"}, {"0", "1,000", "$912.55"}, {".", "1,000.", "$912.55"}, {"5", "1,000.5", "$913.05"}};
    for (const auto &t : typed) {
        QTest::keyClicks(screen->AmountTendered, QLatin1String(t.keys));
        EXPECT_EQ(screen->AmountTendered->text(), t.text);
        EXPECT_EQ(screen->ChangeDue->text(), t.change) << t.text;
    }
}

// Money shows in the site's own currency format: a German site writes the euro after the amount.
TEST_P(SaleTotals, TheTotalsFollowTheSitesCurrencyFormat)
{
    storeSale(45, -1, {1234.5, 10.0});
    // The default locale belongs to the whole process, so it is set before the screen is made and
    // put back before the text is checked; the other tests expect dollars.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    makeScreen();
    screen->ActionUpdateUITicketItemTotals->trigger();
    const QString total = screen->cxLabelTicketInboundTotal->text();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(total, QString::fromUtf8("1.244,50 \u20AC"));
}

// Sale 51 sets the total to 5.00. With the column gone, sale 52's 9.00 reaches the subtotal but
// neither the total's label nor the kept total.
TEST_P(SaleTotals, WithoutATotalColumnTheTotalAndTheKeptTotalStay)
{
    storeSale(51, -1, {5.00});
    storeSale(52, -1, {9.00});
    makeScreen();
    EXPECT_EQ(screen->cxLabelTicketInboundTotal->text(), "$5.00");
    screen->TotalColumn = nullptr;
    goToSale(52);
    screen->ActionUpdateUITicketItemTotals->trigger();
    EXPECT_EQ(screen->cxLabelTicketInboundTotal->text(), "$5.00");
    EXPECT_EQ(TFrameTicketRetail::KeptTicketTotal, Data::Decimal(5));
    EXPECT_EQ(screen->cxLabelTicketInboundSubTotal->text(), "$9.00") << "the other sums still follow";
}

// The read actions need an open list with a line in it, or a line under edit. The appended line is
// never posted, and cancelling it disables them again.
TEST_P(SaleTotals, ItemReadActionsFollowTheLines)
{
    storeSale(61, -1, {});
    makeScreen();
    Data::Query *lines = items();
    EXPECT_FALSE(screen->ActionReadItemGross->isEnabled()) << "a sale without lines";
    lines->close();
    EXPECT_FALSE(screen->ActionReadItemGross->isEnabled());
    EXPECT_FALSE(screen->ActionReadItemTare->isEnabled()) << "closed";
    lines->open();
    lines->append();
    EXPECT_TRUE(screen->ActionReadItemGross->isEnabled()) << "a line being edited, though the list is empty";
    EXPECT_TRUE(screen->ActionReadItemTare->isEnabled());
    lines->cancel();
    EXPECT_FALSE(screen->ActionReadItemTare->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleTotals, testing::Values(TicketEngine::SQLite), ticketEngineName);
