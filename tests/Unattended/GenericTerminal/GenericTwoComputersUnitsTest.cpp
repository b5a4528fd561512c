// Two computers on one database whose settings differ in units, at the Generic industry's
// terminal: the unit table is the imperial one (pounds of factor 1, kilograms 0.45359237), as
// the first connect of a computer set up in pounds makes it; the other computer's scale is set
// up in kilograms. The indicator sends pounds to both. Every stored weight is the scale's in the
// database's pounds, and the ticket-unit weights are those pounds in the lot's unit: the factor
// times the weight, the fraction dropped, then rounded to the nearest ten.
#include "GenericKioskFixture.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Tickets/Data/ImperialUnitTable.h"
#include "Unattended/Common/ComputerUnits.h"

namespace {

class GenericTwoComputersUnits : public GenericKioskFixture {
protected:
    void SetUp() override
    {
        GenericKioskFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        UseTheImperialUnitTable(*db());
        ASSERT_TRUE(WriteTicketUnitsLayout(dir.filePath("units.fr3"), "ticket_total_tare"));
        ASSERT_NO_FATAL_FAILURE(usePrinting({{"report_file_name", "units.fr3"}, {"pdf_write", 1}}));
    }

    // The terminal as the computer whose scale is set up in that unit opens it.
    void openAsComputerIn(const QString &unit)
    {
        frame.reset();
        settings([&](TWeighOutSettings &s) { s.DefaultTicketUnit = unit; });
        ASSERT_NO_FATAL_FAILURE(open());
        SetTheScaleUpIn(*frame->ScaleModule(), unit);
        ASSERT_EQ(frame->ScaleModule()->StatusUnits, unit) << "the scale is set up in " << unit.toStdString();
    }

    // The indicator sends the pounds and the display shows that number.
    void show(int pounds, const char *shown)
    {
        ASSERT_TRUE(indicator.playWeight(pounds));
        ASSERT_TRUE(WaitFor([&] { return shownWeight() == QLatin1String(shown) && frame->ScaleModule()->GetWeight() == pounds; }, 30000))
            << "the display shows " << shownWeight().toStdString() << ", not " << shown;
    }
    QString shownWeight() const { return frame->dxGaugeControl1DigitalScale1->text(); }

    // From the scale at zero to the Print page of T2's one-pass ticket of lot M1.
    void toPrintPageOfT2()
    {
        show(0, "0");
        ASSERT_NO_FATAL_FAILURE(toPrintPage("T2"));
    }
};

// The truck cards the driver picks from show T2's stored 12,000 lb tare in the display's unit:
// 12,000 x 0.45359237 = 5,443.11, that is 5,443 on the kilogram computer, and as it is stored
// on the pound computer.
TEST_P(GenericTwoComputersUnits, TheTruckCardsTareIsInTheDisplaysUnit)
{
    for (const auto &[unit, tare] : {std::pair{"kg", "Tare: 5443"}, std::pair{"lb", "Tare: 12000"}}) {
        SCOPED_TRACE(unit);
        ASSERT_NO_FATAL_FAILURE(openAsComputerIn(QString::fromLatin1(unit)));
        show(0, "0");
        ASSERT_TRUE(WaitFor([&] { return page() == Kiosk::PageVehicleType; }, 5000));
        tapCard(Kiosk::PageVehicleType, "TT");
        press(Button::Next);
        tapCard(Kiosk::PageOwner, "ACME");
        press(Button::Next);
        ASSERT_EQ(page(), Kiosk::PageTruck);
        const QStringList card = CardLines(frame->CardViewOfPage(Kiosk::PageTruck), QStringLiteral("Truck ID: T2"));
        EXPECT_TRUE(card.contains(QLatin1String(tare))) << card.join(QLatin1String(" / ")).toStdString();
    }
}

// The kilogram computer's one-pass tickets: 30,000 lb against T2's stored 12,000 lb, shown
// 30,000 x 0.45359237 = 13,607.77, that is 13,608 kg. The row keeps pounds (net 18,000) for
// either lot. A lot in kilograms: gross 13,607 -> 13,610, tare 5,443.1 -> 5,440, net 13,610 -
// 5,440 = 8,170; net_3 18,000 x 0.00045359237 = 8.16 tonnes. A lot that names no unit is
// weighed in the computer's ticket unit, kilograms here, as the operator's screens weigh it.
TEST_P(GenericTwoComputersUnits, TheKilogramComputersRowHoldsThePoundsAndItsTicketTheLotsUnitOrItsOwn)
{
    // The lot in kilograms, and a lot that names no unit.
    const char *const lotUnits[] = {"kg", nullptr};
    for (const char *lotUnit : lotUnits) {
        SCOPED_TRACE(lotUnit ? lotUnit : "no unit");
        db()->execSQL("DELETE FROM tickets_a");
        QDir(pdfFolder()).removeRecursively();
        db()->execSQL("UPDATE vndrel30_contract_item SET ticket_unit = :u", {lotUnit ? QVariant(QString::fromLatin1(lotUnit)) : QVariant()});
        ASSERT_NO_FATAL_FAILURE(openAsComputerIn(QStringLiteral("kg")));
        ASSERT_NO_FATAL_FAILURE(toPrintPageOfT2());
        ASSERT_NO_FATAL_FAILURE(show(30000, "13608"));
        press(Button::Finish);
        ASSERT_EQ(ticketRows(), 1) << processLog().join('\n').toStdString();
        const QVariantMap row = RowElsewhere(*db(), QStringLiteral("tickets_a"), lastSerial());
        EXPECT_EQ(row.value("ticket_unit").toString(), "kg");
        ExpectTicketWeights(row, {30000, 12000, 18000, 13610, 5440, 8170});
        EXPECT_DOUBLE_EQ(row.value("net_3").toDouble(), 8.16);
        EXPECT_EQ(frame->cxLabelTicketPrinted->text(), "Ticket has been printed. Please move off scale.");
        EXPECT_EQ(NewestPdfText(pdfFolder()), "Gross 13610 Tare 5440 Net 8170 kg");
    }
}

// The kilogram computer takes T2's tare at 13,000 lb (shown 13,000 x 0.45359237 = 5,896.7, that
// is 5,897 kg): the truck keeps 13,000 lb. The pound computer's one-pass ticket of T2 at 30,000
// lb takes that tare as it stands: net 17,000 lb, in the lot's pounds the same.
TEST_P(GenericTwoComputersUnits, ATareTheKilogramComputerStoresIsThePoundComputersTare)
{
    db()->execSQL("UPDATE vndrel30_contract_item SET ticket_unit = 'lb'");
    ASSERT_NO_FATAL_FAILURE(openAsComputerIn(QStringLiteral("kg")));
    show(0, "0");
    ASSERT_NO_FATAL_FAILURE(toOperationPage("T2"));
    ASSERT_NO_FATAL_FAILURE(show(13000, "5897"));
    QTest::mouseClick(frame->cxButtonTare, Qt::LeftButton);
    ASSERT_EQ(page(), Kiosk::PageTareUpdated) << processLog().join('\n').toStdString();
    EXPECT_EQ(count("SELECT tare FROM vndrel30_truck WHERE truck_id = 'T2'"), 13000);

    ASSERT_NO_FATAL_FAILURE(openAsComputerIn(QStringLiteral("lb")));
    ASSERT_NO_FATAL_FAILURE(toPrintPageOfT2());
    ASSERT_NO_FATAL_FAILURE(show(30000, "30000"));
    press(Button::Finish);
    ASSERT_EQ(ticketRows(), 1) << processLog().join('\n').toStdString();
    const QVariantMap row = RowElsewhere(*db(), QStringLiteral("tickets_a"), lastSerial());
    EXPECT_EQ(row.value("ticket_unit").toString(), "lb");
    ExpectTicketWeights(row, {30000, 13000, 17000, 30000, 13000, 17000});
    EXPECT_DOUBLE_EQ(row.value("net_3").toDouble(), 8.5) << "17,000 x 0.0005 tons";
    EXPECT_EQ(NewestPdfText(pdfFolder()), "Gross 30000 Tare 13000 Net 17000 lb");
}

INSTANTIATE_TEST_SUITE_P(Engines, GenericTwoComputersUnits, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
