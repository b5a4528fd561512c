// Two computers on one depot's database whose settings differ in units, at the fuel-depot kiosk:
// each stores the scale's reading in the unit table's base unit, and its ticket-unit weights,
// printed ticket, mail and screen in the unit they name. Both databases a first connect makes:
// the imperial one (pounds of factor 1) with a computer set up in kilograms, and the metric one
// (kilograms of factor 1, pounds 2.204622622) with a computer set up in pounds. The indicator
// names its unit in every frame. The figures are worked by hand: kg = lb x 0.45359237.
#include <QRegularExpression>

#include "FuelDepotKioskFixture.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Tickets/Data/ImperialUnitTable.h"
#include "Unattended/Common/ComputerUnits.h"
#include "Unattended/Common/TouchScreenFit.h"

namespace {

// One database, its computer whose units differ from the table's base unit, and what each
// weighing gives there.
struct DepotSite {
    const char *name;
    bool metric;
    // The base unit's computer and the other one ("lb", "kg").
    const char *ownUnit;
    const char *otherUnit;
    // TR1's card on the trailer page: its stored 6,000 in the display's unit.
    const char *trailerCardTare;
    // The other computer's weigh-in of T1 by its card (T1 keeps no stored tare): the frame, what
    // the display shows, the weight the row stores in the base unit and the ticket's tare in the
    // other unit.
    const char *cardFrame;
    const char *cardShown;
    int cardStored;
    int cardTicketTare;
    // The base unit's computer weighs T1 in, the other one weighs it out.
    const char *weighInFrame;
    int weighInStored;
    const char *weighOutFrame;
    const char *weighOutShown;
    const char *inboundShown;
    const char *weighOutNetShown;
    int completedGross, completedNet;
    int completedTicket[3];
    double completedNet3;
};

const DepotSite Sites[] = {
    // TR1's card: 6,000 lb x 0.45359237 = 2,721.55, shown 2,722 kg; the weigh-in's card 14,000 lb,
    // shown 6,350 kg as the Print page shows it.
    // The card's weigh-in at 30,000 lb: x 0.45359237 = 13,607.77, shown 13,608 kg; the ticket's
    // tare in kilograms cut then rounded to tens: 13,607 -> 13,610. T1 in at 14,000 lb, out at 36,000 lb, shown 16,329.33 kg, its
    // weigh-in 6,350.29 kg and net 22,000 lb 9,979.03 kg: the row in the weigh-in's pounds, net_3
    // 22,000 x 0.0005 = 11 tons.
    {"ImperialDatabase", false, "lb", "kg", "Tare: 2722", "\\x02   30000lbG\\r", "13608", 30000, 13610,
     "\\x02   14000lbG\\r", 14000, "\\x02   36000lbG\\r", "16329", "6350", "9979", 36000, 22000, {36000, 14000, 22000}, 11.0},
    // TR1's card: 6,000 kg / 0.45359237 = 13,227.74, shown 13,228 lb; the weigh-in's card 14,000
    // kg, shown 30,865 lb.
    // The card's weigh-in at 66,000 lb: x 0.45359237 = 29,937.10, stored 29,937 kg, shown again
    // 29,937 / 0.45359237 = 65,999.87, that is 66,000 lb; the ticket's tare in pounds 65,999.87
    // -> 65,999 -> 66,000. T1 in at 14,000 kg, out at 80,000 lb = 36,287.39 kg, stored
    // 36,287: net 22,287 kg, shown 49,134.43 lb, the weigh-in 30,864.72 lb. In the weigh-in's
    // kilograms: gross 36,290, tare 14,000, net 22,290; net_3 22,287 x 0.001 = 22.29 tonnes.
    {"MetricDatabase", true, "kg", "lb", "Tare: 13228", "\\x02   66000lbG\\r", "66000", 29937, 66000,
     "\\x02   14000kgG\\r", 14000, "\\x02   80000lbG\\r", "80000", "30865", "49134", 36287, 22287, {36290, 14000, 22290}, 22.29},
};

class FuelDepotTwoComputersUnits : public FuelDepotKioskFixture {
protected:
    void SetUp() override
    {
        FuelDepotKioskFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The depot's own weigh-ins stay out of the way; the products name no unit of their own,
        // so a ticket is in its computer's ticket unit.
        for (const char *table : {"shipment_ticket", "aggregate_ticket"})
            db()->execSQL(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        db()->execSQL("UPDATE vndrel30_contract_item SET ticket_unit = NULL");
        ASSERT_TRUE(WriteTicketUnitsLayout(dir.filePath("units.fr3"), "ticket_total_tare"));
        printerRow({{"report_file_name", "units.fr3"}, {"pdf_write", 1}});
    }

    void useSite(const DepotSite &site)
    {
        if (site.metric)
            UseTheShippedMetricUnitTable(*db());
        else
            UseTheImperialUnitTable(*db());
    }

    // The kiosk as the computer whose tickets and scale are in that unit opens it.
    void openAsComputerIn(const QString &unit)
    {
        frame.reset();
        settings([&](TWeighOutSettings &s) { s.DefaultTicketUnit = unit; });
        open();
        SetTheScaleUpIn(*frame->ScaleModule(), unit);
        ASSERT_EQ(frame->ScaleModule()->StatusUnits, unit) << "the scale is set up in " << unit.toStdString();
    }

    // The indicator sends the frame and the display shows that number.
    void show(const char *frameText, const char *shown)
    {
        ASSERT_TRUE(indicator.playText(QString::fromLatin1(frameText)));
        ASSERT_TRUE(WaitFor([&] { return shownWeight() == QLatin1String(shown) && frame->ScaleModule()->HasWeight(); }, 30000))
            << "the display shows " << shownWeight().toStdString() << ", not " << shown;
        // The indicator sends every 100 ms: the kiosk has taken the frame's weight by then.
        WaitFor([] { return false; }, 250);
    }

    QString shownWeight() const { return frame->dxGaugeControl1DigitalScale1->text(); }
    QStringList cardLines(int wizardPage, const QString &text) const { return CardLines(frame->CardViewOfPage(wizardPage), text); }
    // A picture of the Print page at a kiosk's screen size when the run asks for screenshots.
    void shoot(const DepotSite &site, const char *name)
    {
        frame->resize(1366, 768);
        TouchScreenFit::Shoot(frame.get(), QStringLiteral("fuel-depot-%1").arg(QLatin1String(site.otherUnit)), QString::fromLatin1(name));
    }
    QString unitsLabel() const { return frame->dxLayoutLabeledItemScaleUnits->text(); }
    // The Print page's net as the driver reads it, without its colour.
    QString netShown() const { return QString(frame->dxFormattedLabelNet->markup()).remove(QRegularExpression(QStringLiteral("\\[[^\\]]*\\]"))); }

    static void expectColumns(const QVariantMap &row, const std::vector<std::pair<const char *, int>> &expected)
    {
        for (const auto &[column, value] : expected)
            EXPECT_EQ(row.value(QString::fromLatin1(column)).toInt(), value) << column;
    }
};

// The other computer's weigh-in by card: its display and Print page show its own unit, the row
// keeps the base unit, the ticket and its PDF the other computer's unit.
TEST_P(FuelDepotTwoComputersUnits, TheOtherComputersCardWeighInStoresTheBaseUnitAndTicketsItsOwn)
{
    for (const DepotSite &site : Sites) {
        SCOPED_TRACE(site.name);
        useSite(site);
        db()->execSQL("DELETE FROM shipment_ticket");
        QDir(pdfFolder()).removeRecursively();
        arguments = {QStringLiteral("vendrel")};
        db()->execSQL("UPDATE vndrel30_customer SET contact_email = 'cole@fuels.test' WHERE customer_id = 'C1'");
        db()->execSQL("UPDATE vndrel30_truck SET use_stored_tare = 0, customer_id = 'C1', contract_id = 'O-17', contract_item = 'DIESEL'");
        mailToSink();
        const int mailsBefore = sink.messages().size();
        useCardReader();
        ASSERT_NO_FATAL_FAILURE(openAsComputerIn(QString::fromLatin1(site.otherUnit)));
        pointTheReader();
        frame->TimerWaitForVehicle->setInterval(100);
        weigh(0);
        ASSERT_EQ(page(), Page::PageOperation);
        holdCard("T1");
        ASSERT_TRUE(WaitFor([&] { return page() == Page::PageOwner; }, 10000)) << frameLogText();
        for (const auto &[onPage, card] : {std::pair{int(Page::PageOwner), "ACME"}, std::pair{int(Page::PageTruck), "T1"}, std::pair{int(Page::PageTrailer1), "TR1"}}) {
            ASSERT_EQ(page(), onPage);
            if (onPage == int(Page::PageTrailer1)) {
                EXPECT_TRUE(cardLines(onPage, QStringLiteral("TR1")).contains(QLatin1String(site.trailerCardTare)))
                    << "the trailer's tare in the display's unit: " << cardLines(onPage, QStringLiteral("TR1")).join(QLatin1String(" / ")).toStdString();
            }
            if (onPage == int(Page::PageTrailer1))
                shoot(site, "trailer-cards");
            ASSERT_NO_FATAL_FAILURE(tapCard(onPage, QString::fromLatin1(card)));
            ASSERT_NO_FATAL_FAILURE(press(Button::Next));
        }
        ASSERT_EQ(page(), Page::PagePrint);
        EXPECT_EQ(frame->CurrentOperation(), 1) << "T1 keeps no stored tare: its card weighs it in";
        ASSERT_NO_FATAL_FAILURE(show(site.cardFrame, site.cardShown));
        EXPECT_EQ(unitsLabel(), site.otherUnit);
        shoot(site, "card-weigh-in");
        press(Button::Finish);
        ASSERT_TRUE(WaitFor([&] { return ticketRows() == 1; }, 20000)) << frameLogText();
        const QVariantMap row = RowElsewhere(*db(), QStringLiteral("shipment_ticket"), frame->LastSerialNumber());
        EXPECT_EQ(row.value("ticket_unit").toString(), site.otherUnit);
        expectColumns(row, {{"parent_serial_number", -1}, {"gross", 0}, {"tare", site.cardStored}, {"trailer_1_tare", 0},
                            {"ticket_tare", site.cardTicketTare}, {"ticket_total_tare", site.cardTicketTare}});
        EXPECT_EQ(printMessage(), "Your Truck has been Weighed In.\r\n\r\nPlease move off the scale.");
        // A weigh-in's ticket prints its tare alone.
        EXPECT_EQ(NewestPdfText(pdfFolder()), QStringLiteral("Gross Tare %1 Net %2").arg(site.cardTicketTare).arg(QLatin1String(site.otherUnit)));
        EXPECT_TRUE(WaitFor([&] { return sink.messages().size() == mailsBefore + 1; }, 10000)) << "the customer's mail of the weigh-in";
        frame.reset();
        reader.reset();
    }
}

// The base unit's computer weighs T1 in; the other computer weighs it out. Its Print page shows
// the weigh-in and the net in its own display's unit; the completed row is the two readings in
// the base unit, and the ticket stays in the weigh-in's unit.
TEST_P(FuelDepotTwoComputersUnits, TheOtherComputerWeighsOutTheBaseUnitComputersWeighIn)
{
    for (const DepotSite &site : Sites) {
        SCOPED_TRACE(site.name);
        useSite(site);
        db()->execSQL("DELETE FROM shipment_ticket");
        QDir(pdfFolder()).removeRecursively();
        ASSERT_NO_FATAL_FAILURE(openAsComputerIn(QString::fromLatin1(site.ownUnit)));
        ASSERT_NO_FATAL_FAILURE(weighInToPrintPage());
        ASSERT_NO_FATAL_FAILURE(show(site.weighInFrame, "14000"));
        EXPECT_EQ(unitsLabel(), site.ownUnit);
        press(Button::Finish);
        ASSERT_TRUE(WaitFor([&] { return ticketRows() == 1; }, 20000)) << frameLogText();
        const int weighIn = frame->LastSerialNumber();
        EXPECT_EQ(RowElsewhere(*db(), QStringLiteral("shipment_ticket"), weighIn).value("tare").toInt(), site.weighInStored);
        EXPECT_EQ(RowElsewhere(*db(), QStringLiteral("shipment_ticket"), weighIn).value("ticket_unit").toString(), site.ownUnit) << "the weigh-in is in its computer's ticket unit";

        // The weigh-in's print wrote a file of the ticket's number, which the completion writes again.
        QDir(pdfFolder()).removeRecursively();
        ASSERT_NO_FATAL_FAILURE(openAsComputerIn(QString::fromLatin1(site.otherUnit)));
        weigh(0);
        ASSERT_EQ(page(), Page::PageOperation);
        const QString inboundCard = QStringLiteral("Weight: %1").arg(QLatin1String(site.inboundShown));
        EXPECT_TRUE(WaitFor([&] { return cardLines(int(Page::PageOperation), QStringLiteral("T1")).contains(inboundCard); }, 10000))
            << "the weigh-in's weight in the display's unit: " << cardLines(int(Page::PageOperation), QStringLiteral("T1")).join(QLatin1String(" / ")).toStdString();
        shoot(site, "inbound-cards");
        ASSERT_TRUE(frame->DataModule()->QueryTicketInbound->locate("serial_number", weighIn));
        QTest::mouseClick(frame->cxButtonWeighOut, Qt::LeftButton);
        ASSERT_EQ(page(), Page::PagePrint);
        ASSERT_NO_FATAL_FAILURE(show(site.weighOutFrame, site.weighOutShown));
        EXPECT_EQ(unitsLabel(), site.otherUnit);
        EXPECT_EQ(frame->cxDBLabelTare->text(), site.inboundShown) << "the weigh-in in the display's unit";
        EXPECT_EQ(netShown(), site.weighOutNetShown) << "the net in the display's unit";
        shoot(site, "weigh-out");
        press(Button::Finish);
        ASSERT_TRUE(WaitFor([&] { return RowElsewhere(*db(), QStringLiteral("shipment_ticket"), weighIn).value("parent_serial_number").toInt() == -2; }, 20000)) << frameLogText();
        EXPECT_EQ(ticketRows(), 1) << "the weigh-in is completed, no row is added";
        const QVariantMap row = RowElsewhere(*db(), QStringLiteral("shipment_ticket"), weighIn);
        EXPECT_EQ(row.value("ticket_unit").toString(), site.ownUnit);
        expectColumns(row, {{"gross", site.completedGross}, {"tare", site.weighInStored}, {"net", site.completedNet},
                            {"ticket_gross", site.completedTicket[0]}, {"ticket_tare", site.completedTicket[1]}, {"ticket_net", site.completedTicket[2]}});
        EXPECT_DOUBLE_EQ(row.value("net_3").toDouble(), site.completedNet3);
        EXPECT_EQ(NewestPdfText(pdfFolder()), QStringLiteral("Gross %1 Tare %2 Net %3 %4")
                                      .arg(site.completedTicket[0])
                                      .arg(site.completedTicket[1])
                                      .arg(site.completedTicket[2])
                                      .arg(QLatin1String(site.ownUnit)));
        frame.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, FuelDepotTwoComputersUnits, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
