// The Generic industry's terminal: the one-pass ticket Print writes against the stored tare,
// its ticket-unit weights, its print on the register row's printer and its PDF file.
#include <QElapsedTimer>
#include <QTimer>

#include "GenericKioskFixture.h"
#include "Printers/PrintServerStates.h"
#include "Unattended/Common/TouchScreenFit.h"

#include "Unattended/Common/DatabaseOutages.h"
#include "support/Operator/Alerts.h"
#include "support/Operator/ProgressBeside.h"
#include "support/Operator/WindowAnswers.h"
#include "support/SecondSession.h"
#include "support/TableTaken.h"
#include "Database/Helpers/LockWait.h"
#include "Database/LookupMessages.h"
#include "Platform/Sys/Program/WindowMessages.h"
#include "Database/SideSessionWork.h"
#include "Settings/Store/FDConnectionSettings.h"
#include <functional>
#include <optional>

// What another computer or program holds while the driver taps Print, and lets go of afterwards.
struct KioskHold {
    std::function<void()> hold;
    std::function<void()> letGo;
};

class GenericKioskWeighing : public GenericKioskFixture {
protected:
    void SetUp() override
    {
        GenericKioskFixture::SetUp();
        if (IsSkipped())
            return;
        for (const auto &[unit, factor] : {std::pair{"XHALF", 0.5}, std::pair{"XONE", 1.0}, std::pair{"XSEVEN", 0.7}})
            db()->execSQL("INSERT INTO vndrel30_measurement_unit (unit_id, description, conversion_factor_1, conversion_factor_2) VALUES (:u, 'x', :f, 2)",
                          {QString::fromLatin1(unit), factor});
        DMLookupTables->LoadMeasurementUnits();
        db()->execSQL("UPDATE vndrel30_contract_item SET ticket_unit = 'XONE'");
        db()->execSQL("UPDATE vndrel30_truck SET tare_date = :d WHERE truck_id = 'T2'", {TareDate});
        ASSERT_NO_FATAL_FAILURE(usePrinting());
        open();
        frame->TimerClearTicketPrinted->setInterval(1000);
    }

    // The rows of tickets_a, one map each.
    QVariantMap onlyRow()
    {
        EXPECT_EQ(ticketRows(), 1);
        return storedRow("tickets_a", lastSerial());
    }
    bool printed() const { return frame->cxGroupBoxTicketPrinted->isVisible(); }
    // A new site: the register names no layout and this computer has no ticket printer row.
    void newSiteWithoutPrinterRows()
    {
        registerRow({{"report_path", ""}, {"report_file_name", ""}, {"printer_name", ""}});
        db()->execSQL("DELETE FROM vndrel30_ticket_number_printer");
        DMLookupTables->LoadTicketPrinters();
    }
    // A refusal is told in the wizard's panel, the terminal's message area; an alert lay over
    // Print, Next and Cancel for minutes, and taps landed on it. The buttons answer at once.
    void expectToldInThePanel(const QString &text, qsizetype alertsBefore)
    {
        const QString panel = frame->dxWizardControl1->findChild<QLabel *>(QStringLiteral("WizardInfoPanel"))->text();
        EXPECT_TRUE(panel.contains(text)) << panel.toStdString();
        TouchScreenFit::Shoot(frame.get(), QStringLiteral("generic-refusal"), QString::number(qHash(text)));
        Q_UNUSED(alertsBefore)
        // The list of shown alerts is emptied when the alert service is made again: asked by its words.
        EXPECT_FALSE(ShownAlertTexts().join('\n').contains(text)) << ShownAlertTexts().join('\n').toStdString();
        EXPECT_TRUE(button(Button::Finish)->isEnabled());
        press(Button::Back);
        EXPECT_NE(page(), Kiosk::PagePrint) << "Back answers";
        press(Button::Next);
        ASSERT_EQ(page(), Kiosk::PagePrint);
    }

    // Taps Print on T2's Print page (30,000 on the scale) while the hold lasts, the given number
    // of times: each save waits beside the window, which goes on answering (the station's timers
    // run), until the wait ends within waitEndsMs; nothing is stored and the driver reads so in
    // the panel (the terminal told nothing), the page and the choices stay; Print once the hold
    // is gone stores one ticket.
    void printWhileHeld(const KioskHold &held, int taps, qint64 waitEndsMs);

    const QDateTime TareDate = QDateTime(QDate(2026, 11, 3), QTime(7, 15, 0));
};

// The scale weighs in pounds and the site's unit table has no kilograms: a kilogram reading
// writes nothing, and the driver reads which two units disagree.
TEST_P(GenericKioskWeighing, AReadingInAUnitTheTableLacksWritesNothing)
{
    db()->execSQL("DELETE FROM vndrel30_measurement_unit WHERE unit_id = 'kg'");
    DMLookupTables->LoadMeasurementUnits();
    DMLookupTables->CopyUnitLookups();
    ASSERT_NO_FATAL_FAILURE(toPrintPage("T2"));
    weigh(30000);
    ASSERT_TRUE(indicator.playText(QStringLiteral("\\x02   30000kgG\\r")));
    ASSERT_TRUE(WaitFor([&] { return frame->ScaleModule()->UnitRefused; }, 10000));
    // The display shows the number as sent: beside it, the kilograms it is in, not pounds.
    ASSERT_TRUE(WaitFor([&] { return frame->dxLayoutLabeledItemScaleUnits->text() == QLatin1String("kg"); }, 10000))
        << frame->dxLayoutLabeledItemScaleUnits->text().toStdString();
    const qsizetype alerts = ShownAlertTexts().size();
    press(Button::Finish);
    EXPECT_EQ(ticketRows(), 0) << "no kilograms stored as pounds";
    expectToldInThePanel("The scale is sending its weight in kilograms (kg), but this scale is set up for pounds (lb).", alerts);
}

// The pound scale on a database that keeps kilograms: a frame naming no unit may be in either,
// and 30,000 lb kept as 30,000 kg would be more than twice the truck. Nothing is written and the
// driver reads why; sent with its unit, the same Print writes 30,000 lb / 2.204622622 =
// 13,607.77 -> 13,608 kg.
TEST_P(GenericKioskWeighing, AReadingNamingNoUnitOnAPoundScaleOfAKilogramDatabaseWritesNothing)
{
    db()->execSQL("DELETE FROM vndrel30_measurement_unit WHERE unit_id IN ('lb', 'kg')");
    for (const auto &[unit, factor] : {std::pair{"kg", 1.0}, std::pair{"lb", 2.204622622}})
        db()->execSQL("INSERT INTO vndrel30_measurement_unit (unit_id, description, unit_type, unit_label_1, conversion_factor_1) VALUES (:u, :u, 1, :u, :f)",
                      {QString::fromLatin1(unit), factor});
    DMLookupTables->LoadMeasurementUnits();
    DMLookupTables->CopyUnitLookups();
    ASSERT_NO_FATAL_FAILURE(toPrintPage("T2"));
    ASSERT_TRUE(indicator.playText(QStringLiteral("\\x02   30000G\\r")));
    ASSERT_TRUE(WaitFor([&] { return frame->ScaleModule()->UnitRefused && frame->ScaleModule()->RefusedUnit.isEmpty(); }, 10000));
    const qsizetype alerts = ShownAlertTexts().size();
    press(Button::Finish);
    EXPECT_EQ(ticketRows(), 0) << "no pounds stored as kilograms";
    expectToldInThePanel("The scale sends its weight without a unit, but this scale is set up for pounds (lb) and the database keeps its weights in "
                         "kilograms (kg).",
                         alerts);

    ASSERT_TRUE(indicator.playText(QStringLiteral("\\x02   30000lbG\\r")));
    ASSERT_TRUE(WaitFor([&] { return !frame->ScaleModule()->UnitRefused && frame->ScaleModule()->HasWeight(); }, 10000));
    press(Button::Finish);
    ASSERT_TRUE(WaitFor([&] { return ticketRows() == 1; }, 10000));
    EXPECT_EQ(onlyRow().value("gross").toInt(), 13608);
}

// The indicator shows net, its own tare of 12,000 taken off a 30,000 lb truck: written as the
// gross, the truck's stored tare of 12,000 would come off a second time (net 6,000). The frame
// lacks the scale's gross marker: nothing is written until the indicator shows gross again.
TEST_P(GenericKioskWeighing, ANetReadingWritesNothing)
{
    ASSERT_NO_FATAL_FAILURE(toPrintPage("T2"));
    weigh(30000);
    ASSERT_TRUE(indicator.playText(QStringLiteral("\\x02   18000lbN\\r")));
    ASSERT_TRUE(WaitFor([&] { return frame->ScaleModule()->GetWeight() == 18000; }, 10000));
    const qsizetype alerts = ShownAlertTexts().size();
    press(Button::Finish);
    EXPECT_EQ(ticketRows(), 0) << "no net stored as a gross";
    expectToldInThePanel("The scale is showing a net weight.", alerts);

    weigh(30000);
    press(Button::Finish);
    EXPECT_EQ(onlyRow().value("net").toInt(), 18000) << "30,000 - 12,000";
}

TEST_P(GenericKioskWeighing, ANegativeNetWritesNothingAndANetOfZeroIsATicket)
{
    ASSERT_NO_FATAL_FAILURE(toPrintPage("T2"));
    weigh(11999);
    const qsizetype alerts = ShownAlertTexts().size();
    press(Button::Finish);
    EXPECT_EQ(ticketRows(), 0);
    EXPECT_EQ(page(), Kiosk::PagePrint);
    EXPECT_FALSE(printed());
    expectToldInThePanel("Negative Net weight", alerts);
    // A scale at zero is no weighing either (a one-pass ticket of 0 against the tare is refused
    // as below the tare; a weight at or below zero is never stored).
    weigh(0);
    press(Button::Finish);
    EXPECT_EQ(ticketRows(), 0);
    expectToldInThePanel("The scale reads 0 lb: there is no truck on it to weigh.", alerts);

    weigh(12000);
    press(Button::Finish);
    // The printed box shows for a second only (the shortened clear timer): looked at first.
    EXPECT_TRUE(printed());
    EXPECT_FALSE(frame->cxGroupBoxTicketPreview->isVisible());
    EXPECT_TRUE(frame->dxWizardControl1->customButton(Kiosk::ButtonReprint)->isEnabled());
    EXPECT_FALSE(button(Button::Finish)->isEnabled());
    const QVariantMap row = onlyRow();
    EXPECT_EQ(row.value("gross").toInt(), 12000);
    EXPECT_EQ(row.value("tare").toInt(), 12000);
    EXPECT_EQ(row.value("net").toInt(), 0);
    EXPECT_EQ(row.value("ticket_net").toInt(), 0);
    EXPECT_EQ(frame->LastSerialNumber(), row.value("serial_number").toInt());
    EXPECT_TRUE(jobsSettleAt(1));
}

// A new site: the register names no layout and this computer has no ticket printer row. The
// first Print makes the row (the default printer, the shipped layout) and prints on it; the
// driver never sees a file chooser, and reads that the ticket was printed.
TEST_P(GenericKioskWeighing, AFirstPrintOnANewSitePrintsOnTheRowItMakesWithoutAsking)
{
    newSiteWithoutPrinterRows();
    ASSERT_NO_FATAL_FAILURE(toPrintPage("T1"));
    weigh(40000);
    {
        DialogAnswerer none(DialogAnswerer::NoAnswer);
        none.setClosesOtherDialogs(true);
        press(Button::Finish);
        EXPECT_TRUE(none.texts().isEmpty()) << "no dialog reaches the driver: " << none.texts().join('\n').toStdString();
    }
    EXPECT_EQ(ticketRows(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_ticket_number_printer WHERE table_name = 'tickets_a' AND report_file_name = 'default_ticket-2025.fr3'"),
              1);
    EXPECT_TRUE(printed()) << processLog().join('\n').toStdString();
    EXPECT_EQ(frame->cxLabelTicketPrinted->text(), "Ticket has been printed. Please move off scale.");
    EXPECT_TRUE(jobsSettleAt(1));
}

TEST_P(GenericKioskWeighing, TheRowHoldsTheTrucksOrdersAndLotsColumnsAndNothingElse)
{
    ASSERT_NO_FATAL_FAILURE(toPrintPage("T2", "M2"));
    weigh(30000);
    press(Button::Finish);
    const QVariantMap row = onlyRow();
    const QVariantMap expected{{"truck_id", "T2"},        {"vehicle_type", "TT"},  {"customer_id", "C1"}, {"contract_id", "O1"},
                               {"company_id", "7"},       {"item", "M2"},          {"material_code", "SAND"}, {"ticket_unit", "XONE"},
                               {"manual_gross", "0"},     {"manual_tare", "0"},    {"gross", "30000"},    {"tare", "12000"},
                               {"net", "18000"},          {"ticket_net", "18000"}, {"ticket_tare", "12000"}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(row.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
    EXPECT_EQ(row.value("time_in").toDateTime(), TareDate);
    // The table's own default marks the ticket complete.
    EXPECT_EQ(row.value("parent_serial_number").toInt(), -2);
    for (const char *none : {"carrier_id", "driver", "trailer_1", "trailer_2", "weighed_by", "source", "note"})
        EXPECT_TRUE(row.value(QString::fromLatin1(none)).isNull() || row.value(QString::fromLatin1(none)).toString().isEmpty())
            << none << " holds " << row.value(QString::fromLatin1(none)).toString().toStdString();
    EXPECT_FALSE(row.value("ml_uuid").toString().isEmpty());
}

TEST_P(GenericKioskWeighing, TheTicketUnitWeightsAreTheFactorTimesTheWeightCutThenRoundedToTens)
{
    const struct {
        const char *unit;
        int tare;
        int weight;
        int ticketNet;
        int ticketTare;
        const char *storedUnit;
        double net3;
    } cases[] = {
        {"XHALF", 12000, 24345, 6170, 6000, "XHALF", 24690},   // 6172.5 cut to 6172, then 6170; 12,345 x 2
        {"XONE", 12345, 20005, 7660, 12350, "XONE", 15320},    // 7660, and 12345 rounds up
        {"XSEVEN", 12000, 12050, 40, 8400, "XSEVEN", 100},     // exactly 35, never the 34.99... of a double
        // No unit row: weighed in the site's pounds instead, 3,000 lb x 0.0005 = 1.50 tons billed.
        {"NOUNIT", 12000, 15000, 3000, 12000, "LB", 1.5},
    };
    int rows = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unit);
        db()->execSQL("UPDATE vndrel30_contract_item SET ticket_unit = :u", {QString::fromLatin1(c.unit)});
        db()->execSQL("UPDATE vndrel30_truck SET tare = :t WHERE truck_id = 'T2'", {c.tare});
        ASSERT_NO_FATAL_FAILURE(toPrintPage("T2"));
        weigh(c.weight);
        press(Button::Finish);
        ASSERT_EQ(ticketRows(), ++rows);
        const QVariantMap row = storedRow("tickets_a", lastSerial());
        EXPECT_EQ(row.value("net").toInt(), c.weight - c.tare);
        EXPECT_EQ(row.value("ticket_net").toInt(), c.ticketNet);
        EXPECT_EQ(row.value("ticket_tare").toInt(), c.ticketTare);
        EXPECT_EQ(row.value("ticket_unit").toString(), QLatin1String(c.storedUnit));
        EXPECT_DOUBLE_EQ(row.value("net_3").toDouble(), c.net3);
        // The office reads on the ticket why it is in another unit than its lot's.
        EXPECT_EQ(row.value("note").toString().contains(QLatin1String("\"NOUNIT\" is not in the list of measurement units: this ticket was "
                                                                      "weighed in \"LB\" instead")),
                  c.storedUnit != QLatin1String(c.unit))
            << row.value("note").toString().toStdString();
        ASSERT_TRUE(WaitFor([&] { return page() == Kiosk::PageZero; }, 30000));
    }
}

// A lot that names no unit on a computer whose ticket unit the list does not hold: there is no
// unit to weigh the ticket in, so nothing is stored (not weights of 0), the driver is sent to the
// office before leaving and the log says why; the page and the choices stay for a Print again.
TEST_P(GenericKioskWeighing, ALotWithoutAUnitWhereTheComputersUnitIsNotListedStoresNothing)
{
    db()->execSQL("UPDATE vndrel30_contract_item SET ticket_unit = NULL");
    settings([](TWeighOutSettings &s) { s.DefaultTicketUnit = QStringLiteral("XGONE"); });
    frame.reset();
    open();
    ASSERT_NO_FATAL_FAILURE(toPrintPage("T2"));
    weigh(30000);
    const qsizetype alerts = ShownAlertTexts().size();
    press(Button::Finish);
    EXPECT_EQ(ticketRows(), 0);
    EXPECT_FALSE(printed());
    EXPECT_TRUE(processLog().join('\n').contains(QLatin1String("\"XGONE\" is not in the list of measurement units")))
        << processLog().join('\n').toStdString();
    expectToldInThePanel(QStringLiteral("Your Ticket was not stored."), alerts);
}

TEST_P(GenericKioskWeighing, ThePdfIsNamedByTheRegistersFormatFilledWithTheTicketNumberAlone)
{
    const struct {
        const char *format;
        const char *file;
    } cases[] = {{"%ld", "1234.pdf"}, {"T%05d.PDF", "T01234.PDF"}, {"", "1234.pdf"}, {"%s", "1234.pdf"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        QDir(pdfFolder()).removeRecursively();
        db()->execSQL("UPDATE vndrel30_ticket_number SET pdf_write = 1, next_ticket_number = 1234, pdf_file_name_format = :f WHERE table_name = 'tickets_a'",
                      {QString::fromLatin1(c.format)});
        ASSERT_NO_FATAL_FAILURE(toPrintPage("T1"));
        weigh(40000);
        press(Button::Finish);
        EXPECT_TRUE(printed());
        EXPECT_EQ(pdfs(), QStringList{c.file});
        db()->execSQL("DELETE FROM tickets_a");
        ASSERT_TRUE(WaitFor([&] { return page() == Kiosk::PageZero; }, 30000));
    }
    // Without a PDF the ticket prints and no file is written.
    QDir(pdfFolder()).removeRecursively();
    registerRow({{"pdf_write", 0}});
    ASSERT_NO_FATAL_FAILURE(toPrintPage("T1"));
    weigh(40000);
    press(Button::Finish);
    EXPECT_TRUE(printed());
    EXPECT_TRUE(pdfs().isEmpty());
    EXPECT_TRUE(jobsSettleAt(int(std::size(cases)) + 1));
}

TEST_P(GenericKioskWeighing, PreviewTicketsInAnyLetterCaseShowsThePreviewAndOtherwiseTheTicketPrints)
{
    settings([](TWeighOutSettings &s) { s.PreviewTickets = "tRuE"; });
    frame.reset();
    open();
    ASSERT_NO_FATAL_FAILURE(toPrintPage("T1"));
    weigh(40000);
    {
        DialogAnswerer preview(DialogAnswerer::NoAnswer);
        preview.setClosesOtherDialogs(true);
        press(Button::Finish);
    }
    EXPECT_TRUE(printed());
    EXPECT_TRUE(jobsSettleAt(0));
    ASSERT_TRUE(WaitFor([&] { return page() == Kiosk::PageZero; }, 30000));

    settings([](TWeighOutSettings &s) { s.PreviewTickets = "False"; });
    frame.reset();
    open();
    ASSERT_NO_FATAL_FAILURE(toPrintPage("T1"));
    weigh(40000);
    press(Button::Finish);
    EXPECT_TRUE(jobsSettleAt(1));
}

// The driver's Print while the print server is not there to print on: the terminal reads that no
// printer is set up only on a computer where none is, and otherwise that the print server is
// switched off or silent; the ticket is stored each time and nothing is told printed.
TEST_P(GenericKioskWeighing, TheDriverReadsWhyThePrintServerPrintedNothing)
{
    int stored = 0;
    for (const PrintServerState state : PrintServerStates) {
        SCOPED_TRACE(PrintServerStateName(state));
        // A scheduler of its own for each: switched off or stopped, it stays so.
        ASSERT_NO_FATAL_FAILURE(StartSchedulerAfresh(scheduler, Queue));
        const PrintServerAs server(*scheduler, state);
        ASSERT_NO_FATAL_FAILURE(toPrintPage("T1"));
        weigh(40000);
        QElapsedTimer tap;
        tap.start();
        press(Button::Finish);
        ExpectToldInTime(state, tap.elapsed());
        EXPECT_EQ(ticketRows(), ++stored);
        const QString told = QStringLiteral("Ticket was not printed: %1, the ticket is stored. Please move off scale.").arg(server.reason());
        EXPECT_EQ(frame->cxLabelTicketPrinted->text(), told);
        EXPECT_EQ(frame->dxWizardControl1->findChild<QLabel *>(QStringLiteral("WizardInfoPanel"))->text(), told);
        ASSERT_TRUE(WaitFor([&] { return page() == Kiosk::PageZero; }, 30000));
    }
}

TEST_P(GenericKioskWeighing, AFailureAfterTheWriteLetsPrintPrintTheSameRowAgainAndReprintPrintsItOnceMore)
{
    // The printer's queue is gone once the row is stored: printing it fails.
    ASSERT_NO_FATAL_FAILURE(toPrintPage("T1"));
    weigh(40000);
    registerRow({{"report_file_name", "missing.fr3"}});
    {
        DialogAnswerer choose(DialogAnswerer::NoAnswer);
        choose.setClosesOtherDialogs(true);
        press(Button::Finish);
    }
    ASSERT_EQ(ticketRows(), 1);
    EXPECT_FALSE(printed());
    EXPECT_TRUE(processLog().last().startsWith(": ActionPrintExecute: The ticket " + QString::number(lastSerial()) + " was stored but not printed."))
        << processLog().last().toStdString();
    // The driver is told the ticket is stored and why it did not print.
    const QString told = "Ticket was not printed: the ticket layout " + QDir::toNativeSeparators(QDir(dir.path()).filePath("missing.fr3"))
                         + " is missing, the ticket is stored. Please see the scale office.";
    EXPECT_EQ(frame->dxWizardControl1->findChild<QLabel *>(QStringLiteral("WizardInfoPanel"))->text(), told);
    for (Button kind : {Button::Cancel, Button::Back, Button::Finish})
        EXPECT_TRUE(button(kind)->isEnabled());
    // Finish answers: it prints the stored row again (failing again here) and writes nothing.
    press(Button::Finish);
    EXPECT_EQ(ticketRows(), 1);
    EXPECT_EQ(frame->dxWizardControl1->findChild<QLabel *>(QStringLiteral("WizardInfoPanel"))->text(), told);

    registerRow({{"report_file_name", "ticket.fr3"}, {"pdf_write", 1}});
    press(Button::Back);
    press(Button::Next);
    EXPECT_FALSE(frame->dxWizardControl1->customButton(Kiosk::ButtonReprint)->isEnabled()) << "the Print page takes Re-print away";
    press(Button::Finish);
    EXPECT_EQ(ticketRows(), 1);
    EXPECT_TRUE(printed());
    EXPECT_EQ(pdfs().size(), 1);
    EXPECT_TRUE(jobsSettleAt(1));

    // Re-print prints the same ticket again, once for each tap.
    QPushButton *reprint = frame->dxWizardControl1->customButton(Kiosk::ButtonReprint);
    ASSERT_TRUE(reprint->isEnabled());
    QTest::mouseClick(reprint, Qt::LeftButton);
    ASSERT_TRUE(reprint->isEnabled());
    QTest::mouseClick(reprint, Qt::LeftButton);
    EXPECT_TRUE(jobsSettleAt(3));
    EXPECT_EQ(ticketRows(), 1);
    // The cycle ends on the Zero page; the vehicle-type page forgets the ticket.
    ASSERT_TRUE(WaitFor([&] { return page() == Kiosk::PageZero; }, 30000));
    EXPECT_TRUE(reprint->isEnabled());
    weigh(0);
    ASSERT_TRUE(WaitFor([&] { return page() == Kiosk::PageVehicleType; }, 5000));
    EXPECT_EQ(frame->LastSerialNumber(), 0);
    EXPECT_FALSE(reprint->isEnabled());
}

TEST_P(GenericKioskWeighing, WithoutReprintAllowedTheButtonIsNeverShown)
{
    settings([](TWeighOutSettings &s) { s.AllowReprint = 0; });
    frame.reset();
    open();
    ASSERT_NO_FATAL_FAILURE(toPrintPage("T1"));
    weigh(40000);
    press(Button::Finish);
    EXPECT_TRUE(printed());
    EXPECT_FALSE(frame->dxWizardControl1->customButton(Kiosk::ButtonReprint)->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Engines, GenericKioskWeighing, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

namespace {

QString panelOf(const TFrameUnattendedTouchXARN &frame)
{
    return frame.dxWizardControl1->findChild<QLabel *>(QStringLiteral("WizardInfoPanel"))->text();
}

} // namespace

void GenericKioskWeighing::printWhileHeld(const KioskHold &held, int taps, qint64 waitEndsMs)
{
    ASSERT_NO_FATAL_FAILURE(toPrintPage("T2"));
    weigh(30000);
    held.hold();
    {
        WindowAnswers answers;
        ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
        int ticks = 0;
        QTimer ticking;
        QObject::connect(&ticking, &QTimer::timeout, [&] { ++ticks; });
        ticking.start(100);
        // The driver taps Print again while it is still held.
        for (int tap = 1; tap <= taps; ++tap) {
            WindowAnswers::longestStallMs();
            ticks = 0;
            QElapsedTimer waited;
            waited.start();
            press(Button::Finish);
            const qint64 over = waited.elapsed();
            const qint64 stalled = WindowAnswers::longestStallMs();
            EXPECT_LT(stalled, 1000) << "the station did not answer for " << stalled << " ms while tap " << tap << " waited";
            EXPECT_GE(ticks, int(over / 100) / 2) << "the station's timers stopped while the save waited";
            EXPECT_LT(over, waitEndsMs) << "the wait ends with the site's wait";
            EXPECT_EQ(panelOf(*frame), "Your Ticket was not stored. Please see the scale office.");
            EXPECT_FALSE(printed());
            EXPECT_EQ(page(), Kiosk::PagePrint);
            EXPECT_TRUE(button(Button::Finish)->isEnabled());
        }
        ticking.stop();
        TouchScreenFit::Shoot(frame.get(), QStringLiteral("held"), QStringLiteral("print-page-generic"));
    }
    held.letGo();
    EXPECT_EQ(ticketRows(), 0);
    press(Button::Finish);
    EXPECT_TRUE(printed());
    const QVariantMap row = onlyRow();
    EXPECT_EQ(row.value("truck_id").toString(), "T2");
    EXPECT_EQ(row.value("customer_id").toString(), "C1") << "the driver's choices were kept";
    EXPECT_EQ(row.value("net").toInt(), 18000) << "30,000 - 12,000";
}

// Another program holds the SQLite file as the driver taps Print: another computer in the middle
// of a save (its write lock), or a program that holds the whole file (no read either), and the
// driver taps it again; the site's data source waits three seconds for the file.
class GenericKioskLockedFile : public WaitingThreeSecondsForTheFile<GenericKioskWeighing> {
protected:
    void printWhileTheFileIsHeld(SqliteFileLock::Holds holds, int taps)
    {
        std::unique_ptr<SqliteFileLock> lock;
        const auto hold = [&] {
            lock = std::make_unique<SqliteFileLock>(sqliteFile, holds);
            ASSERT_TRUE(lock->held());
        };
        printWhileHeld({hold, [&] { lock.reset(); }}, taps, 8000);
    }
};

TEST_P(GenericKioskLockedFile, APrintWhileAnotherComputerSavesIsToldAndPrintAfterItStoresOnce)
{
    printWhileTheFileIsHeld(SqliteFileLock::Holds::Writes, 1);
}

TEST_P(GenericKioskLockedFile, APrintAndAnotherWhileAnotherProgramHoldsTheWholeFileAreToldAndPrintAfterItStoresOnce)
{
    printWhileTheFileIsHeld(SqliteFileLock::Holds::Everything, 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, GenericKioskLockedFile, testing::Values(TicketEngine::SQLite), ticketEngineName);

// Another computer holds the ticket table on the server as the driver taps Print, and again: past
// the site's lock wait (three seconds, set in the data source) the driver is told and nothing is
// stored.
class GenericKioskHeldTable : public GenericKioskWeighing {
protected:
    bool useEngine(TicketEngine engine) override
    {
        if (!GenericKioskWeighing::useEngine(engine))
            return false;
        editDataSource([engine](TFDConnectionSettings &s) { s.ODBCAdvanced += SiteLockWaitText(engine, 3000); });
        return true;
    }
};

TEST_P(GenericKioskHeldTable, APrintAndAnotherLeftWaitingAreToldAndPrintAfterItStoresOnce)
{
    HeldByOtherComputer other(*db());
    printWhileHeld({[&] { other.holdTable(QStringLiteral("tickets_a")); }, [&] { other.letGo(); }}, 2, TLockWait::Seconds * 1000 + 4000);
}

// A new site's register names no layout: the first print makes this computer's printer row and
// reads the printer rows again, while another computer holds them. The read waits beside the
// station's window without a progress window (nobody at a driver's station presses its Cancel);
// the ticket is stored once, and the driver reads what became of its print.
TEST_P(GenericKioskHeldTable, AFirstPrintWhileThePrinterRowsAreHeldShowsNoWindowAtTheStation)
{
    newSiteWithoutPrinterRows();
    ASSERT_NO_FATAL_FAILURE(toPrintPage("T1"));
    weigh(40000);
    HeldByOtherComputer other(*db());
    other.holdTable(QStringLiteral("vndrel30_ticket_number_printer"));
    std::optional<ProgressWindowsSeen> windows(std::in_place);
    press(Button::Finish);
    const QStringList windowsShown = windows->texts();
    windows.reset();
    EXPECT_EQ(windowsShown, QStringList()) << "a progress window waited for a click at the driver's station";
    EXPECT_EQ(ticketRows(), 1);
    EXPECT_FALSE(printed());
    EXPECT_TRUE(panelOf(*frame).startsWith("Ticket was not printed: ")) << panelOf(*frame).toStdString();
    other.letGo();
}

// Another computer changes a list the station shows and holds its table past the site's lock wait
// while the change note comes: the shared lists (the units) and the station's own (its trucks)
// are read again beside the window with no progress window at the driver's station (nobody there
// presses its Cancel, and it lay over the driver's buttons); once the table is free the next note
// reads the change.
TEST_P(GenericKioskHeldTable, AChangeNoteWhileTheListsTableIsHeldShowsNoWindowAtTheStation)
{
    struct Case {
        const char *table;
        const char *change;
        std::function<void()> note;
        std::function<QStringList()> listed;
    };
    TDMUnattended &station = *frame->DataModule();
    const auto codes = [](Data::Dataset *list, const char *field) {
        QStringList values;
        for (int row = 0; row < list->recordCount(); ++row)
            values << list->valueAt(row, list->fieldByName(QLatin1String(field))).toString();
        return values;
    };
    const Case cases[] = {
        {"vndrel30_measurement_unit", "UPDATE vndrel30_measurement_unit SET description = 'ZZhalf' WHERE unit_id = 'XHALF'",
         [] {
             // The note as the lists' message window hands it on.
             Sys::WindowMessage note{LookupMessages::WM_UPDATE_MEASUREMENT_UNIT};
             DMLookupTables->WndProc(note);
         },
         [&] { return codes(DMLookupTables->FDMemTableMeasurementUnit, "description"); }},
        {"vndrel30_truck", "UPDATE vndrel30_truck SET description = 'ZZBOX' WHERE truck_id = 'T2'",
         [&] { station.FDEventAlerterOnAlert(nullptr, QStringLiteral("UpdateTruck"), QVariant()); },
         [&] { return codes(station.QueryTruck, "description"); }},
    };
    // The driver's lists stand open on the Print page.
    ASSERT_NO_FATAL_FAILURE(toPrintPage("T2"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        ASSERT_FALSE(c.listed().isEmpty());
        db()->execSQL(QLatin1String(c.change));
        {
            // Taken whole: the read waits the site's lock wait for it.
            TableTakenByAnotherComputer other(*db(), QLatin1String(c.table), 30000);
            ASSERT_TRUE(WaitFor([&] { return other.took(); }, 5000));
            std::optional<ProgressWindowsSeen> windows(std::in_place);
            QElapsedTimer waited;
            waited.start();
            c.note();
            ASSERT_TRUE(WaitFor([] { return !SideWorkUnderWay(); }, 30000));
            EXPECT_GE(waited.elapsed(), 2000) << "the read did not wait for the table";
            const QStringList windowsShown = windows->texts();
            windows.reset();
            EXPECT_EQ(windowsShown, QStringList()) << "a progress window waited for a click at the driver's station";
        }
        c.note();
        ASSERT_TRUE(WaitFor([] { return !SideWorkUnderWay(); }, 30000));
        EXPECT_EQ(c.listed().filter(QStringLiteral("ZZ")).size(), 1) << c.listed().join(", ").toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, GenericKioskHeldTable, testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

// Print on T1's Print page, the register asking for a PDF, while a third computer takes the
// ticket table over and over from just before the store: the store waits beside the window and
// goes in once the table is let go; the ticket's reads for its print and for its PDF's number wait
// each time the table is taken again. The station answers throughout (its card reader, signals
// and timers are served by the window's thread), the ticket is stored once and printed, and its
// PDF is named by its number.
class GenericKioskReadsAfterTheStore : public GenericKioskWeighing {};

TEST_P(GenericKioskReadsAfterTheStore, TheStationAnswersWhileAnotherComputerTakesTheTicketTable)
{
    db()->execSQL("UPDATE vndrel30_ticket_number SET pdf_write = 1, next_ticket_number = 1234, pdf_file_name_format = '%ld' "
                  "WHERE table_name = 'tickets_a'");
    ASSERT_NO_FATAL_FAILURE(toPrintPage("T1"));
    weigh(40000);
    qint64 stalled = -1;
    {
        TableTakenOverAndOver taking(*db(), QStringLiteral("tickets_a"), 4000);
        ASSERT_TRUE(WaitFor([&] { return taking.holds(); }, 5000));
        const TableTakenOverAndOver::LetGoWhenOthersWait stage(taking, *db());
        WindowAnswers answers;
        ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
        WindowAnswers::longestStallMs();
        press(Button::Finish);
        EXPECT_TRUE(WaitFor([&] { return printed(); }, 20000)) << panelOf(*frame).toStdString();
        // The change event of the store and what follows it.
        WaitFor([] { return false; }, 1500);
        stalled = WindowAnswers::longestStallMs();
        EXPECT_GT(taking.takings(), 2) << "the reads after the store did not wait for the table";
    }
    EXPECT_LT(stalled, 1000) << "the station did not answer for " << stalled << " ms";
    EXPECT_EQ(pdfs(), QStringList{"1234.pdf"});
    const QVariantMap row = onlyRow();
    EXPECT_EQ(row.value("truck_id").toString(), "T1");
    EXPECT_EQ(row.value("ticket_number").toInt(), 1234);
}

INSTANTIATE_TEST_SUITE_P(Engines, GenericKioskReadsAfterTheStore, testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// The terminal on a PostgreSQL server of the test's own, stopped as the driver taps Print: the
// driver reads that the connection was lost and to tap Print again; the page and the choices
// stay, and Print once the program has reconnected by itself stores one ticket.
class GenericKioskOutage : public OnPrivatePostgres<GenericKioskWeighing> {};

TEST_P(GenericKioskOutage, APrintDuringAnOutageIsToldAndPrintOnceTheServerIsBackStoresOnce)
{
    ASSERT_NO_FATAL_FAILURE(toPrintPage("T2"));
    weigh(30000);
    const qsizetype alerts = ShownAlertTexts().size();
    ASSERT_TRUE(server.stop()) << server.error.toStdString();
    press(Button::Finish);
    EXPECT_EQ(panelOf(*frame), "Your Ticket was not stored: the connection to the server was lost. Please tap Print again in a moment.");
    TouchScreenFit::Shoot(frame.get(), QStringLiteral("outage"), QStringLiteral("print-page-generic"));
    // Told whole in the tile's room on a small screen, the buttons on the screen.
    EXPECT_EQ(TouchScreenFit::FaultsInTileRoom(frame.get(), QStringLiteral("outage-print-page-generic")).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_FALSE(printed());
    EXPECT_EQ(page(), Kiosk::PagePrint);
    EXPECT_TRUE(button(Button::Finish)->isEnabled());

    ASSERT_TRUE(server.restart()) << server.error.toStdString();
    ASSERT_TRUE(WaitFor([] { return !DMDatabase->GetConnection()->isSessionLost(); }, 60000)) << "the program reconnects by itself";
    EXPECT_EQ(ShownAlertTexts().mid(alerts), QStringList{}) << "no alert over the driver's buttons";
    EXPECT_EQ(ticketRows(), 0);
    weigh(30000);
    press(Button::Finish);
    EXPECT_TRUE(printed()) << panelOf(*frame).toStdString();
    const QVariantMap row = onlyRow();
    EXPECT_EQ(row.value("customer_id").toString(), "C1") << "the driver's choices were kept";
    EXPECT_EQ(row.value("net").toInt(), 18000) << "30,000 - 12,000";
}

INSTANTIATE_TEST_SUITE_P(Engines, GenericKioskOutage, testing::Values(TicketEngine::PostgreSQL), ticketEngineName);
