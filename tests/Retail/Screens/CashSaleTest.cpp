/*
 * Drives the cash-sale frame and its window with real key presses and clicks, then compares the
 * labels with the row stored in vndrel30_ticket_cash_sale. Most tests follow one path: store a
 * ticket, open the frame, type, read the labels, close the frame and read the row. Closing is what
 * saves, so stored values are read after it. Tests of the whole window hand their steps to
 * CashSaleWindowSteps before calling ShowCashSaleDialog, since the steps run while that call is
 * still waiting. Triggers that refuse updates show what a failed save leaves behind in the two
 * tables.
 */
#include "CashSaleFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>

#include "Tickets/Tables/TicketTableFamily.h"

namespace {

class CashSale : public CashSaleFixture {};

// One material line typed into a fresh cash sale, and what the window and the stored row say.
struct ChargeCase {
    const char *name;
    // Net weight in the scale unit; divided by 1000 it is the quantity in "t", so 10500 is 10.50
    // t.
    int grams;
    // Typed as they stand; an empty string leaves the edit empty.
    const char *rate, *moneyDiscount, *pctDiscount, *minimum;
    bool surcharge;
    double total;        // material total shown and stored as the sub-total
    double amount;       // quantity x rate (or the minimum), before discounts
    const char *details; // the line's text
    // The minimum is stored only when it was charged: 60.00 for 10 t at 5.00, but 0 when the
    // amount reaches the minimum by itself.
    double storedMinimum;
};

// The money discount comes off the unit price before the percentage: (15.00 - 1.00) x 0.90 =
// 12.60, times 20 t is 252.00; the other order would give 12.50 and 250.00. The surcharge raises
// the unit price: 12.3456 x 1.05 = 12.96288, shown as 12.9629, and times 10.5 t is 136.11. The
// charge uses the unrounded price or the shown one with the same result here. Half a cent goes up:
// 0.5 x 2.01 = 1.005 becomes 1.01. A zero rate stays zero, where taking off 1.00 would make it
// negative.
const ChargeCase chargeCases[] = {
    {"MinimumApplies", 10000, "5.00", "", "", "60.00", false, 60.00, 60.00, "(Minimum)", 60.00},
    {"AmountEqualToMinimumDoesNotApplyIt", 12000, "5.00", "", "", "60.00", false, 60.00, 60.00, "12.00 t @ 5.0000", 0.0},
    {"MinimumOfZeroNeverApplies", 10000, "5.00", "", "", "0", false, 50.00, 50.00, "10.00 t @ 5.0000", 0.0},
    {"MoneyThenPercentDiscount", 20000, "15.00", "1.00", "10", "", false, 252.00, 300.00, "20.00 t @ 12.6000", 0.0},
    {"SurchargeOnTheUnitPrice", 10500, "12.3456", "", "", "", true, 136.11, 129.63, "10.50 t @ 12.9629", 0.0},
    {"ExactHalfCentRoundsAwayFromZero", 500, "2.01", "", "", "", false, 1.01, 1.01, "0.50 t @ 2.0100", 0.0},
    {"DiscountOnAZeroRateChangesNothing", 10000, "0", "1.00", "10", "", false, 0.0, 0.0, "", 0.0},
};

TEST_P(CashSale, MaterialChargesAgreeToTheCentOnScreenAndInTheRow)
{
    for (const ChargeCase &c : chargeCases) {
        SCOPED_TRACE(c.name);
        // Each case has its own ticket, so the row read back belongs to that case alone.
        const int serial = storeTicket(c.grams);
        TFrameCashSale *f = openFrame(serial);
        // The labels are read straight after typing, with no save between, so the frame has to
        // recompute on the edits themselves.
        type(f->MaterialRate, QString::fromLatin1(c.rate));
        type(f->MaterialUnitPriceDiscount, QString::fromLatin1(c.moneyDiscount));
        type(f->MaterialPctDiscount, QString::fromLatin1(c.pctDiscount));
        type(f->MaterialMinimum, QString::fromLatin1(c.minimum));
        if (c.surcharge)
            tick(f->cxDBCheckComboBoxMaterialTaxes, "SUR");
        EXPECT_EQ(f->LabelMaterialAmountDue->text(), money(c.total));
        EXPECT_EQ(f->dxFormattedLabelMaterialPaymentDetails->markup(), QString::fromLatin1(c.details));
        EXPECT_EQ(f->LabelTotal->text(), money(c.total));
        EXPECT_DOUBLE_EQ(f->Material().Amount, c.amount);
        // A typed discount decides whether the label shows, not its effect: in the zero-rate case
        // the label is visible and reads zero.
        const bool discounted = *c.moneyDiscount || *c.pctDiscount;
        EXPECT_EQ(f->LabelMaterialDiscount->isVisibleTo(f), discounted);
        if (discounted) {
            // Shown as a negative amount: 252.00 - 300.00 = -48.00.
            EXPECT_EQ(f->LabelMaterialDiscount->text(), money(c.total - c.amount));
        }
        // Destroying the frame writes the row; the checks below depend on it.
        closeFrame();
        EXPECT_DOUBLE_EQ(storedNumber(serial, "material_sub_total"), c.total);
        // With one line and no tax on the amount, the payment total equals the material sub-total.
        EXPECT_DOUBLE_EQ(storedNumber(serial, "payment_total"), c.total);
        EXPECT_DOUBLE_EQ(storedNumber(serial, "material_minimum_charge"), c.storedMinimum);
        EXPECT_EQ(stored(serial, "material_payment_details").toString(), QString::fromLatin1(c.details));
        // The surcharge is kept as a fraction, 0.05 for 5 %, in a column of its own.
        EXPECT_DOUBLE_EQ(storedNumber(serial, "material_pct_surcharge"), c.surcharge ? 0.05 : 0.0);
    }
}

TEST_P(CashSale, FeeAndWeightTaxesJoinTheLineWhileAmountTaxesShowInTheTaxLabel)
{
    const int serial = storeTicket(10000);
    TFrameCashSale *f = openFrame(serial);
    type(f->MaterialRate, "5");
    type(f->MaterialAdditionalFee, "12.50");
    // The ticking order does not matter: the details name FEE before NWT, and the stored list
    // reads FEE, GST, NWT.
    for (const char *tax : {"NWT", "GST", "FEE"})
        tick(f->cxDBCheckComboBoxMaterialTaxes, tax);
    // 10 t x 5.00 = 50.00, the fee tax 2.00 and 0.10 per t on 10 t: 53.00; GST on 53.00 + 12.50.
    const QString details = QStringLiteral("10.00 t @ 5.0000 + %1 Fee, FEE (%2), NWT (%3)").arg(money(12.5), money(2.0), money(1.0));
    EXPECT_EQ(f->dxFormattedLabelMaterialPaymentDetails->markup(), details);
    // The amount due holds the fee and both line taxes but not GST: 50.00 + 2.00 + 1.00 + 12.50 =
    // 65.50.
    EXPECT_EQ(f->LabelMaterialAmountDue->text(), money(65.50));
    // 65.50 x 0.05 = 3.275, rounded to 3.28; the total is then 65.50 + 3.28 = 68.78.
    EXPECT_EQ(f->LabelMaterialTax->text(), "3.28");
    EXPECT_EQ(f->LabelMaterialTax->toolTip(), QStringLiteral("GST (5%=%1)").arg(money(3.28)));
    EXPECT_EQ(f->LabelTotal->text(), money(68.78));
    closeFrame();
    EXPECT_DOUBLE_EQ(storedNumber(serial, "material_sub_total"), 65.50);
    EXPECT_DOUBLE_EQ(storedNumber(serial, "material_tax"), 3.28);
    EXPECT_EQ(stored(serial, "material_tax_details").toString(), QStringLiteral("GST (5%=%1)").arg(money(3.28)));
    EXPECT_EQ(stored(serial, "material_payment_details").toString(), details);
    EXPECT_DOUBLE_EQ(storedNumber(serial, "payment_total"), 68.78);
    // All three taxes are kept as keys in one column, whether they joined the line or the tax
    // label.
    EXPECT_EQ(stored(serial, "material_taxes_payable").toString(), ";3:FEE;3:GST;3:NWT");
}

TEST_P(CashSale, ATaxIsReadByItsKeyNeverByItsName)
{
    // GSTX would add 7.00; only GST's 5 % counts, once.
    const int serial = storeTicket(10000);
    // The key is written straight into the row, so the frame has to find the tax from the stored
    // text. 10 t at 10.00 is 100.00, and 5 % of it is 5.00.
    storeCashSale(serial, "material_unit_price, material_taxes_payable", "10, ';3:GST'");
    TFrameCashSale *f = openFrame(serial);
    EXPECT_EQ(f->LabelMaterialTax->text(), "5.00");
    EXPECT_EQ(f->LabelMaterialTax->toolTip(), QStringLiteral("GST (5%=%1)").arg(money(5.0)));
    EXPECT_EQ(f->LabelTotal->text(), money(105.0));
    // GSTX begins with the same letters and must not show as ticked.
    EXPECT_EQ(f->cxDBCheckComboBoxMaterialTaxes->text(), "GST");
}

TEST_P(CashSale, BothLinesAddUpAndATenderBelowTheTotalGivesNegativeChange)
{
    const int serial = storeTicket(8000);
    TFrameCashSale *f = openFrame(serial);
    // 8 t x 10.00 = 80.00 for the material and 8 t x 2.50 = 20.00 for the delivery make 100.00.
    type(f->MaterialRate, "10");
    type(f->DeliveryRate, "2.5");
    EXPECT_EQ(f->LabelDeliveryAmountDue->text(), money(20.0));
    EXPECT_EQ(f->LabelTotal->text(), money(100.0));
    type(f->AmountTendered, "80");
    EXPECT_EQ(f->ChangeDue->text(), money(-20.0));
    // Makes sure the currency text tells -20.00 from 20.00; if the two looked alike, the check
    // before it would pass with the sign lost.
    EXPECT_NE(f->ChangeDue->text(), money(20.0));
    type(f->AmountTendered, "120");
    EXPECT_EQ(f->ChangeDue->text(), money(20.0));
    closeFrame();
    EXPECT_DOUBLE_EQ(storedNumber(serial, "delivery_sub_total"), 20.0);
    // Only the last tender typed is stored.
    EXPECT_DOUBLE_EQ(storedNumber(serial, "amount_tendered"), 120.0);
    EXPECT_DOUBLE_EQ(storedNumber(serial, "payment_total"), 100.0);
}

TEST_P(CashSale, ClosingWithoutChangesWritesOnlyAStaleTotal)
{
    const int current = storeTicket(10000), stale = storeTicket(10000);
    // The price gives 10 t x 5.00 = 50.00, which is the total of this row, while the next one
    // holds 49. The text 'as stored' is a marker: it survives only if closing leaves the details
    // alone.
    storeCashSale(current, "material_unit_price, payment_total, material_payment_details", "5, 50, 'as stored'");
    storeCashSale(stale, "material_unit_price, payment_total, material_payment_details", "5, 49, 'as stored'");
    openFrame(current);
    closeFrame();
    EXPECT_EQ(stored(current, "material_payment_details").toString(), "as stored");
    openFrame(stale);
    closeFrame();
    // The stale total makes closing write the row, and the details are written anew along with it.
    EXPECT_EQ(stored(stale, "material_payment_details").toString(), "10.00 t @ 5.0000");
    EXPECT_DOUBLE_EQ(storedNumber(stale, "payment_total"), 50.0);
    // Both tickets had a cash sale, so opening them adds no second row.
    EXPECT_EQ(cashSaleRows(current) + cashSaleRows(stale), 2);
}

TEST_P(CashSale, AQuantityEditRecomputesAtOnceAndIsStoredInTheTicket)
{
    // With a quantity unit on the ticket the material is charged by quantity, 4 yd3 x 10.00 =
    // 40.00, although the ticket also has a net weight of 10 t.
    const int serial = storeTicket(10000, "yd3", 4.0);
    TFrameCashSale *f = openFrame(serial);
    ASSERT_TRUE(f->cxDBCalcEditItemQty->isVisibleTo(f));
    EXPECT_EQ(f->cxDBLabelItemUOM->text(), "yd3");
    type(f->MaterialRate, "10");
    type(f->DeliveryRate, "1");
    EXPECT_EQ(f->LabelMaterialAmountDue->text(), money(40.0));
    type(f->cxDBCalcEditItemQty, "6.5");
    EXPECT_EQ(f->LabelMaterialAmountDue->text(), money(65.0));
    EXPECT_EQ(f->dxFormattedLabelMaterialPaymentDetails->markup(), "6.50 yd3 @ 10.0000");
    // Delivery stays on the net weight.
    EXPECT_EQ(f->LabelDeliveryAmountDue->text(), money(10.0));
    closeFrame();
    // The quantity belongs to the ticket and is saved in tickets_a; the total beside it is 6.5 x
    // 10.00 + 10 t x 1.00 = 75.00.
    EXPECT_DOUBLE_EQ(db()->execSQLScalar("SELECT item_qty FROM tickets_a WHERE serial_number = :s", {serial}).toDouble(), 6.5);
    EXPECT_DOUBLE_EQ(storedNumber(serial, "payment_total"), 75.0);
}

TEST_P(CashSale, AWeightTicketHidesTheQuantity)
{
    // Without a quantity unit the weight and its unit are what the frame shows.
    TFrameCashSale *f = openFrame(storeTicket(10000));
    EXPECT_FALSE(f->cxDBCalcEditItemQty->isVisibleTo(f));
    EXPECT_EQ(f->ItemWeight->text(), "10.00");
    EXPECT_EQ(f->ItemWeightUnit->text(), "t");
}

// A load ticketed in tonnes and sold by the short ton is charged in short tons, as its invoice
// bills it: 18,144 kg is 18.14 t (net_3) but 18,144 x 0.00110231131 = 20.0003, 20.00 ton, and
// 20.00 x 11.34 = 226.80 (not 18.14 x 11.34 = 205.71). The haul stays on the tonnes.
TEST_P(CashSale, AWeightSoldByAnotherUnitIsChargedInThatUnit)
{
    // Any row of this unit goes first, so that the conversion factor used is the one inserted
    // here.
    db()->execSQL("DELETE FROM vndrel30_measurement_unit WHERE unit_id = 'ston'");
    db()->execSQL("INSERT INTO vndrel30_measurement_unit (unit_id, description, unit_type, unit_label_2, conversion_factor_1, "
                  "conversion_factor_2) VALUES ('ston', 'Short tons', 1, 'ton', 0.00110231131, 0.00110231131)");
    // The unit is one of weight, type 1 like "t", so no quantity is given: it comes from
    // converting the net weight.
    const int serial = storeTicket(18144, QStringLiteral("ston"));
    TFrameCashSale *f = openFrame(serial);
    type(f->MaterialRate, "11.34");
    EXPECT_EQ(f->ItemWeight->text(), "18.14");
    // The captions use the unit's label "ton", not its id "ston".
    EXPECT_EQ(f->cxDBLabel1->text(), "/ ton");
    EXPECT_EQ(f->cxDBLabel3->text(), "/ t");
    EXPECT_EQ(f->dxFormattedLabelMaterialPaymentDetails->markup(), "20.00 ton @ 11.3400");
    EXPECT_EQ(f->LabelMaterialAmountDue->text(), money(226.80));
    // A picture is kept only when the environment names a folder for it; pending events are
    // handled first so that the frame is drawn as it now stands.
    if (const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        QCoreApplication::processEvents();
        f->grab().save(QDir(folder).filePath(QStringLiteral("cash-sale-sold-by-another-unit.png")));
    }
    closeFrame();
    EXPECT_DOUBLE_EQ(storedNumber(serial, "material_sub_total"), 226.80);
}

// What stands after "Rate ($):" and "Discount ($):" of each line: the unit the rate is per.
struct RateUnitCase {
    const char *name;
    const char *itemUom;     // a quantity unit on the ticket, or none
    bool ticketUnit;         // the ticket has its weight unit ("t")
    const char *keptUnit;    // material_invoice_unit of a stored cash sale, or none (a new one)
    // Expected captions; an empty string means that the slash is left out as well.
    const char *material, *delivery;
};

// For the material, a unit kept in the cash-sale row goes before the ticket's weight unit, and so
// does the quantity unit. The delivery follows the ticket's weight unit throughout: with "bag"
// kept for the material it still reads "/ t".
const RateUnitCase rateUnitCases[] = {
    {"ANewSaleOfAWeighedLoadIsPerTheTicketUnit", nullptr, true, nullptr, "/ t", "/ t"},
    {"MaterialSoldByQuantityIsPerItsUnit", "yd3", true, nullptr, "/ yd3", "/ t"},
    {"TheUnitTheRowKeepsComesFirst", nullptr, true, "bag", "/ bag", "/ t"},
    {"NoUnitAtAllShowsNoSlash", nullptr, false, nullptr, "", ""},
};

TEST_P(CashSale, EachRateIsFollowedByItsUnitOrByNothing)
{
    for (const RateUnitCase &c : rateUnitCases) {
        SCOPED_TRACE(c.name);
        const int serial = c.itemUom ? storeTicket(10000, QLatin1String(c.itemUom), 4.0) : storeTicket(10000);
        // storeTicket writes 't' on each ticket, so the case without a unit clears it before the
        // frame opens.
        if (!c.ticketUnit)
            db()->execSQL("UPDATE tickets_a SET ticket_unit = NULL WHERE serial_number = :s", {serial});
        // Stored before opening, since openFrame would otherwise add a new row that keeps no unit.
        if (c.keptUnit)
            storeCashSale(serial, "material_unit_price, material_invoice_unit", QStringLiteral("5, '%1'").arg(QLatin1String(c.keptUnit)));
        TFrameCashSale *f = openFrame(serial);
        type(f->MaterialRate, "5");
        // Labels 1 and 2 follow the material's rate and discount, 3 and 4 those of the delivery.
        EXPECT_EQ(f->cxDBLabel1->text(), QLatin1String(c.material));
        EXPECT_EQ(f->cxDBLabel2->text(), QLatin1String(c.material));
        EXPECT_EQ(f->cxDBLabel3->text(), QLatin1String(c.delivery));
        EXPECT_EQ(f->cxDBLabel4->text(), QLatin1String(c.delivery));
        // No caption of either line ends in a slash with nothing after it.
        for (QGroupBox *group : {f->dxLayoutGroupMaterial, f->dxLayoutGroupDelivery})
            for (const QLabel *label : group->findChildren<QLabel *>())
                EXPECT_FALSE(label->text().trimmed().endsWith(QLatin1Char('/'))) << group->title().toStdString() << ": " << label->text().toStdString();
        closeFrame();
    }
}

TEST_P(CashSale, UndoOfANewRowStoresNothing)
{
    const int serial = storeTicket(10000);
    TFrameCashSale *f = openFrame(serial);
    type(f->MaterialRate, "7");
    // Opening added a row that is not yet stored. Undo has to drop the row itself and not just the
    // typed rate, or the save on closing would insert an empty cash sale.
    f->ButtonUndo->click();
    closeFrame();
    EXPECT_EQ(cashSaleRows(serial), 0);
}

TEST_P(CashSale, AddOpensTheExistingRowAndEditShowsNothingWithoutOne)
{
    const int with = storeTicket(10000), without = storeTicket(10000);
    storeCashSale(with, "material_unit_price, payment_method", "4, 'Cash'");
    // Without a cash sale and without leave to add one, the call returns 0 and leaves the table as
    // it was.
    EXPECT_EQ(ShowCashSaleDialog("tickets_a", without, false), 0);
    EXPECT_EQ(cashSaleRows(without), 0);
    QString shownRate;
    // Made ahead of the call below, which returns only after the steps have pressed OK.
    CashSaleWindowSteps steps([&](TFrameCashSale &f, QDialog &) {
        shownRate = f.MaterialRate->text();
        f.ButtonOK->click();
    });
    // Adding is allowed here, but the ticket already has a cash sale: its stored rate is shown and
    // the row count stays at 1.
    EXPECT_EQ(ShowCashSaleDialog("tickets_a", with, true), 1);
    EXPECT_EQ(steps.shown(), 1);
    EXPECT_EQ(shownRate, "4");
    EXPECT_EQ(cashSaleRows(with), 1);
    // The row was stored without a total; OK alone works it out, 10 t x 4.00 = 40.00.
    EXPECT_DOUBLE_EQ(storedNumber(with, "payment_total"), 40.0);
}

TEST_P(CashSale, OkAndTheCloseBoxBothStore)
{
    const int byOk = storeTicket(10000), byCloseBox = storeTicket(10000);
    // Both ways out have to return 1 and store the same values; only the last step differs.
    for (const int serial : {byOk, byCloseBox}) {
        CashSaleWindowSteps steps([&](TFrameCashSale &f, QDialog &window) {
            type(f.MaterialRate, "3");
            QTest::keyClicks(f.PaymentReference, "R-1");
            f.cxDBCheckBoxPrintDetails->click();
            if (serial == byOk)
                f.ButtonOK->click();
            else
                window.close();
        });
        EXPECT_EQ(ShowCashSaleDialog("tickets_a", serial, true), 1);
        EXPECT_EQ(steps.shown(), 1);
        EXPECT_DOUBLE_EQ(storedNumber(serial, "payment_total"), 30.0);
        EXPECT_EQ(stored(serial, "payment_reference").toString(), "R-1");
        EXPECT_EQ(stored(serial, "print_details").toInt(), 1);
        // The new row carries the ticket table's name along with the serial number, which together
        // say which ticket it belongs to.
        EXPECT_EQ(stored(serial, "ticket_table").toString(), "tickets_a");
    }
}

// A trigger that refuses every change of a ticket's quantity.
void refuseQuantityChanges(Data::Connection *db, TicketEngine engine)
{
    // SQLite and PostgreSQL can tie the trigger to the item_qty column. MariaDB's triggers fire
    // for the whole row, so there the old and new quantities are compared, and other changes to
    // the ticket still pass.
    switch (engine) {
    case TicketEngine::SQLite:
        db->execSQL("CREATE TRIGGER refuse_qty BEFORE UPDATE OF item_qty ON tickets_a BEGIN SELECT RAISE(ABORT, 'quantity is locked'); END");
        break;
    case TicketEngine::PostgreSQL:
        // PostgreSQL runs a trigger through a function, which has to exist before the trigger
        // names it.
        db->execSQL("CREATE FUNCTION refuse_qty() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'quantity is locked'; END $$ LANGUAGE plpgsql");
        db->execSQL("CREATE TRIGGER refuse_qty BEFORE UPDATE OF item_qty ON tickets_a FOR EACH ROW EXECUTE FUNCTION refuse_qty()");
        break;
    case TicketEngine::MariaDB:
        // <=> compares NULLs as values, so a quantity that stays NULL counts as unchanged.
        db->execSQL("CREATE TRIGGER refuse_qty BEFORE UPDATE ON tickets_a FOR EACH ROW BEGIN IF NOT (NEW.item_qty <=> OLD.item_qty) THEN "
                    "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'quantity is locked'; END IF; END");
        break;
    }
}

// A trigger that refuses every change of a stored cash sale.
void refuseCashSaleChanges(Data::Connection *db, TicketEngine engine)
{
    // Just UPDATE is refused; an INSERT would pass. The test therefore stores its cash sale first,
    // so that the window's save is an update of that row.
    switch (engine) {
    case TicketEngine::SQLite:
        db->execSQL("CREATE TRIGGER refuse_cash BEFORE UPDATE ON vndrel30_ticket_cash_sale BEGIN SELECT RAISE(ABORT, 'cash is locked'); END");
        break;
    case TicketEngine::PostgreSQL:
        db->execSQL("CREATE FUNCTION refuse_cash() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'cash is locked'; END $$ LANGUAGE plpgsql");
        db->execSQL("CREATE TRIGGER refuse_cash BEFORE UPDATE ON vndrel30_ticket_cash_sale FOR EACH ROW EXECUTE FUNCTION refuse_cash()");
        break;
    case TicketEngine::MariaDB:
        db->execSQL("CREATE TRIGGER refuse_cash BEFORE UPDATE ON vndrel30_ticket_cash_sale FOR EACH ROW "
                    "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'cash is locked'");
        break;
    }
}

// The cash sale is written after the ticket's quantity: refused, it takes the quantity that went
// in before it back with it, and is told once.
TEST_P(CashSale, ARefusedCashSaleTakesTheQuantityBackWithIt)
{
    const int serial = storeTicket(10000, "yd3", 4.0);
    // 4 yd3 x 10.00 = 40.00 agrees with the stored total, so after Undo there is nothing left to
    // write.
    storeCashSale(serial, "material_unit_price, payment_total", "10, 40");
    refuseCashSaleChanges(db(), GetParam());
    // Messages are counted from here on, which leaves out whatever the setup produced.
    const qsizetype before = answerer->texts().size();
    bool openAfterRefusal = false;
    CashSaleWindowSteps steps([&](TFrameCashSale &f, QDialog &window) {
        type(f.MaterialRate, "12");
        type(f.cxDBCalcEditItemQty, "5");
        f.ButtonOK->click();
        // Read inside the steps, because the window is gone by the time the dialog call returns.
        openAfterRefusal = window.isVisible();
        // Undo takes back the refused changes; the second OK then has nothing to write, does not
        // meet the trigger and closes the window.
        f.ButtonUndo->click();
        f.ButtonOK->click();
    });
    EXPECT_EQ(ShowCashSaleDialog("tickets_a", serial, false), 1);
    ASSERT_EQ(steps.shown(), 1);
    EXPECT_TRUE(openAfterRefusal);
    const QStringList told = answerer->texts().mid(before);
    // One message for the first OK and none for the second.
    ASSERT_EQ(told.size(), 1) << told.join("\n---\n").toStdString();
    EXPECT_TRUE(told.front().contains("cash is locked")) << told.front().toStdString();
    // The quantity had already been written as 5 when the cash sale was refused. It reads 4 again
    // only because both writes are undone together.
    EXPECT_DOUBLE_EQ(db()->execSQLScalar("SELECT item_qty FROM tickets_a WHERE serial_number = :s", {serial}).toDouble(), 4.0);
    EXPECT_DOUBLE_EQ(storedNumber(serial, "material_unit_price"), 10.0);
    EXPECT_DOUBLE_EQ(storedNumber(serial, "payment_total"), 40.0);
}

TEST_P(CashSale, ARefusedQuantityStoresNeitherRowAndKeepsTheWindowOpen)
{
    const int serial = storeTicket(10000, "yd3", 4.0);
    storeCashSale(serial, "material_unit_price, payment_total", "10, 40");
    // The quantity is the first of the two writes, so its refusal has to keep the cash sale from
    // being written at all.
    refuseQuantityChanges(db(), GetParam());
    const qsizetype before = answerer->texts().size();
    bool openAfterRefusal = false;
    QString rateAfterRefusal;
    CashSaleWindowSteps steps([&](TFrameCashSale &f, QDialog &window) {
        type(f.MaterialRate, "12");
        type(f.cxDBCalcEditItemQty, "5");
        f.ButtonOK->click();
        openAfterRefusal = window.isVisible();
        // The typed rate stays in the edit after the refusal, so the operator can try again
        // without entering it anew.
        rateAfterRefusal = f.MaterialRate->text();
        // Retrying fails the same way; Undo takes both changes back and the window closes.
        window.close();
        // Until this point both changes are still pending; without Undo the next OK would be
        // refused like the two attempts before it.
        f.ButtonUndo->click();
        f.ButtonOK->click();
    });
    EXPECT_EQ(ShowCashSaleDialog("tickets_a", serial, false), 1);
    ASSERT_EQ(steps.shown(), 1);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(rateAfterRefusal, "12");
    const QStringList told = answerer->texts().mid(before);
    // Two attempts to save, by OK and by the close box, give one message each; the OK after Undo
    // gives none.
    ASSERT_EQ(told.size(), 2) << told.join("\n---\n").toStdString();
    EXPECT_TRUE(told.at(0).startsWith("The ticket was not saved")) << told.at(0).toStdString();
    EXPECT_TRUE(told.at(0).contains("quantity is locked")) << told.at(0).toStdString();
    // Neither 12 nor 5 may reach the database: the price, the total and the quantity are those
    // stored at the start.
    EXPECT_DOUBLE_EQ(storedNumber(serial, "material_unit_price"), 10.0);
    EXPECT_DOUBLE_EQ(storedNumber(serial, "payment_total"), 40.0);
    EXPECT_DOUBLE_EQ(db()->execSQLScalar("SELECT item_qty FROM tickets_a WHERE serial_number = :s", {serial}).toDouble(), 4.0);
    EXPECT_EQ(cashSaleRows(serial), 1);
}

TEST_P(CashSale, TheUpgradeAddsTheColumnsAndKeepsTheRows)
{
    // A cash-sale table as the first release made it, with a row.
    db()->execSQL("DROP TABLE vndrel30_ticket_cash_sale");
    module->DeleteSysTabRowsByTableName(TicketTableFamily::CashSaleTableName);
    ASSERT_TRUE(module->CreateTableIfMissing("DMTickets", TicketTableFamily::CashSaleTableName));
    // Proves that the table really starts without the later columns; if amount_tendered were there
    // already, the upgrade would have nothing to show.
    EXPECT_THROW(db()->execSQLScalar("SELECT amount_tendered FROM vndrel30_ticket_cash_sale"), std::exception);
    const int serial = storeTicket(10000);
    // Stored before the upgrade, using columns the first layout has, so that there is a row to
    // carry over.
    storeCashSale(serial, "material_unit_price, payment_total", "5, 50");
    TicketTableFamily::Update(nullptr);
    EXPECT_EQ(cashSaleRows(serial), 1);
    EXPECT_DOUBLE_EQ(storedNumber(serial, "payment_total"), 50.0);
    // The row that was there before reads 0 in each added column, so its charges stay the same.
    for (const char *column : {"material_unit_price_discount", "material_pct_surcharge", "delivery_unit_price_discount",
                               "delivery_pct_surcharge", "amount_tendered"})
        EXPECT_DOUBLE_EQ(storedNumber(serial, column), 0.0) << column;
    // The frame also has to work on the upgraded table: a tender typed now is saved in the column
    // just added.
    openFrame(serial);
    type(frame->AmountTendered, "60");
    closeFrame();
    EXPECT_DOUBLE_EQ(storedNumber(serial, "amount_tendered"), 60.0);
}

// Each test runs once per engine; GetParam also picks the SQL of the refusing triggers.
INSTANTIATE_TEST_SUITE_P(Engines, CashSale, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
