#include <QDirIterator>

#include "Devices/Scale/DMScaleSettings.h"
#include "EndToEnd/Site/SiteSetup.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Tickets/Data/ImperialUnitTable.h"
#include "Unattended/Common/ComputerUnits.h"
#include "Unattended/ReferenceTerminal/TerminalWeighingFixture.h"

// Two computers on one database whose settings differ in units: the database's unit table is the
// imperial one (pounds of factor 1, kilograms 0.45359237), as the first connect of a computer set
// up in pounds makes it; the other computer's tickets and scale are in kilograms. The indicator
// sends pounds to both. Every stored weight is the scale's in the database's pounds, and the
// ticket-unit weights are those pounds in the ticket's unit: the factor times the weight, the
// fraction dropped, then rounded to the nearest ten.
namespace {

class TerminalTwoComputersUnits : public TerminalWeighingFixture {
protected:
    void SetUp() override
    {
        TerminalWeighingFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        UseTheImperialUnitTable(*db());
        // The items name no unit of their own: a ticket is in its computer's ticket unit.
        db()->execSQL("UPDATE vndrel30_contract_item SET ticket_unit = NULL");
        QFile layout(dir.filePath("units.fr3"));
        ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
        layout.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport Version=\"6.0\"><TfrxReportPage Name=\"Page1\" "
                     "PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\"><TfrxMasterData Name=\"MD\" Top=\"0\" Height=\"20\" "
                     "DataSetName=\"Ticket\"><TfrxMemoView Name=\"N\" Left=\"0\" Top=\"0\" Width=\"600\" Height=\"18\" "
                     "Text=\"Gross [Ticket.&#34;ticket_gross&#34;] Tare [Ticket.&#34;ticket_tare&#34;] Net [Ticket.&#34;ticket_net&#34;] "
                     "[Ticket.&#34;ticket_unit&#34;]\"/></TfrxMasterData></TfrxReportPage></TfrxReport>\n");
        layout.close();
        printerRow({{"report_file_name", "units.fr3"}, {"pdf_write", 1}});
    }

    // The terminal as the computer whose tickets and scale are in that unit opens it (its scale
    // in another unit when one is given).
    void openAsComputerIn(const QString &unit, QString scaleUnit = QString())
    {
        if (scaleUnit.isEmpty())
            scaleUnit = unit;
        frame.reset();
        settings([&](TWeighOutSettings &s) { s.DefaultTicketUnit = unit; });
        DialogAnswerer refusal(Ui::mbOK);
        open();
        ASSERT_TRUE(refusal.texts().isEmpty()) << refusal.texts().join(" | ").toStdString();
        SetTheScaleUpIn(*frame->ScaleModule(), scaleUnit);
        ASSERT_EQ(frame->ScaleModule()->StatusUnits, scaleUnit) << "the scale is set up in " << scaleUnit.toStdString();
    }

    QString unitsLabel() const { return frame->dxLayoutLabeledItemScaleUnits->text(); }

    // The newest mail's three weight lines.
    QStringList mailWeightLines()
    {
        return WaitFor([&] { return !sink.messages().isEmpty(); }, 10000) ? MailWeightLines(sink.messages().last()) : QStringList();
    }

    // A picture of the terminal at a kiosk's screen size when the run asks for screenshots.
    void shoot(QString name)
    {
        if (halvenrow())
            name.prepend(QStringLiteral("second-"));
        const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        frame->resize(1366, 768);
        QCoreApplication::processEvents();
        frame->grab().save(QDir(folder).filePath(name));
    }

    // The newest PDF in the folder or the folders below it (a row's PDF folder may add the
    // computer, table and date), once one is there.
    static QString newestPdfUnder(const QString &folder)
    {
        QString newest;
        WaitFor([&] {
            QDateTime newestTime;
            for (QDirIterator it(folder, {QStringLiteral("*.pdf")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
                const QFileInfo file(it.next());
                if (!newestTime.isValid() || file.lastModified() > newestTime) {
                    newestTime = file.lastModified();
                    newest = file.filePath();
                }
            }
            return !newest.isEmpty();
        }, 30000);
        return newest;
    }
    static QString pdfTextOf(const QString &path) { return path.isEmpty() ? QString() : PdfText(path).simplified(); }
    // The printed ticket's weight lines, and never a weight of 0.
    static void expectWeights(const QString &printed, std::initializer_list<const char *> lines)
    {
        for (const char *line : lines)
            EXPECT_TRUE(printed.contains(QLatin1String(line))) << line << " not in: " << printed.toStdString();
        EXPECT_FALSE(printed.contains(QLatin1String(" 0 kg"))) << printed.toStdString();
    }

    // What the terminal's display shows: the scale's weight in the scale's own unit.
    QString shownWeight() const { return frame->dxGaugeControl1DigitalScale1->text(); }

};

// The truck cards the driver picks from show T2's stored 12,000 lb tare in the display's unit:
// 12,000 x 0.45359237 = 5,443.11, that is 5,443 on the kilogram computer, and as it is stored
// on the pound computer.
TEST_P(TerminalTwoComputersUnits, TheTruckCardsTareIsInTheDisplaysUnit)
{
    for (const auto &[unit, tare] : {std::pair{"kg", "Tare: 5443"}, std::pair{"lb", "Tare: 12000"}}) {
        SCOPED_TRACE(unit);
        ASSERT_NO_FATAL_FAILURE(openAsComputerIn(QString::fromLatin1(unit)));
        weigh(0);
        ASSERT_EQ(page(), Page::PageVehicleType);
        tapCard(Page::PageVehicleType, "TT");
        press(Button::Next);
        tapCard(Page::PageOwner, "ACME");
        press(Button::Next);
        ASSERT_EQ(page(), Page::PageTruck);
        const QStringList card = CardLines(frame->CardViewOfPage(Page::PageTruck), QStringLiteral("Truck ID: T2"));
        EXPECT_TRUE(card.contains(QLatin1String(tare))) << card.join(QLatin1String(" / ")).toStdString();
        shoot(QStringLiteral("terminal-truck-cards-%1.png").arg(QLatin1String(unit)));
    }
}

// The kilogram computer's one-pass ticket: 30,000 lb against T2's stored 12,000 lb. Its display
// shows 30,000 x 0.45359237 = 13,607.77, that is 13,608 kg; the row keeps pounds (gross 30,000,
// tare 12,000, net 18,000) and, in kilograms, gross 13,607 -> 13,610, tare 5,443.1 -> 5,440,
// net 13,610 - 5,440 = 8,170; net_3 18,000 x 0.00045359237 = 8.16 tonnes. The mail names the
// kilograms beside those kilogram weights (it put the pounds there: "Gross: 30000 kg").
TEST_P(TerminalTwoComputersUnits, TheKilogramComputersTicketHoldsThePoundReadingInKilograms)
{
    db()->execSQL("UPDATE vndrel30_customer SET contact_email = 'cole@acme.example' WHERE customer_id = 'C1'");
    mailToSink();
    ASSERT_NO_FATAL_FAILURE(openAsComputerIn(QStringLiteral("kg")));
    ASSERT_NO_FATAL_FAILURE(toPrintPage("T2", frame->cxButtonWeighOut));
    weigh(30000);
    EXPECT_EQ(shownWeight(), "13608");
    EXPECT_EQ(unitsLabel(), "kg");
    shoot(QStringLiteral("terminal-kilogram-computer.png"));
    press(Button::Finish);
    ASSERT_TRUE(WaitFor([&] { return ticketRows() == 1; }, 20000)) << frameLogText().c_str();
    const QVariantMap row = RowElsewhere(*db(), QStringLiteral("tickets_a"), frame->LastSerialNumber());
    EXPECT_EQ(row.value("ticket_unit").toString(), "kg");
    EXPECT_DOUBLE_EQ(row.value("conversion_factor_1").toDouble(), 0.45359237);
    ExpectTicketWeights(row, {30000, 12000, 18000, 13610, 5440, 8170});
    EXPECT_DOUBLE_EQ(row.value("net_3").toDouble(), 8.16);
    EXPECT_EQ(printMessage(), printedText());
    EXPECT_EQ(NewestPdfText(pdfFolder()), "Gross 13610 Tare 5440 Net 8170 kg");
    EXPECT_EQ(mailWeightLines(), QStringList({"Gross: 13610 kg", "Tare: 5440 kg", "Net: 8170 kg"}));
}

// A computer whose tickets are in pounds and whose scale is set up in kilograms: the display
// shows 30,000 lb as 13,608 kg and its label names the kilograms (it named the ticket unit, "lb",
// beside them); the ticket is in pounds, the reading's own 30,000 - 12,000 = 18,000.
TEST_P(TerminalTwoComputersUnits, TheDisplaysLabelNamesTheScalesUnitWhenTheTicketsAreInAnother)
{
    ASSERT_NO_FATAL_FAILURE(openAsComputerIn(QStringLiteral("lb"), QStringLiteral("kg")));
    ASSERT_NO_FATAL_FAILURE(toPrintPage("T2", frame->cxButtonWeighOut));
    weigh(30000);
    EXPECT_EQ(shownWeight(), "13608");
    EXPECT_EQ(unitsLabel(), "kg");
    press(Button::Finish);
    ASSERT_TRUE(WaitFor([&] { return ticketRows() == 1; }, 20000)) << frameLogText().c_str();
    const QVariantMap row = RowElsewhere(*db(), QStringLiteral("tickets_a"), frame->LastSerialNumber());
    EXPECT_EQ(row.value("ticket_unit").toString(), "lb");
    ExpectTicketWeights(row, {30000, 12000, 18000, 30000, 12000, 18000});
    EXPECT_EQ(NewestPdfText(pdfFolder()), "Gross 30000 Tare 12000 Net 18000 lb");
}

// The pound computer weighs T1 in at 14,000 lb; the kilogram computer weighs it out at 36,000 lb,
// which its display shows as 36,000 x 0.45359237 = 16,329.33, that is 16,329 kg. The completed
// row is the two readings in pounds (net 22,000) and, in the weigh-in's pounds, the same: 11 tons.
// Before, the second computer stored its kilograms as the gross: 16,329 against a tare of 14,000.
TEST_P(TerminalTwoComputersUnits, TheKilogramComputerWeighsOutThePoundComputersWeighIn)
{
    ASSERT_NO_FATAL_FAILURE(openAsComputerIn(QStringLiteral("lb")));
    ASSERT_NO_FATAL_FAILURE(toPrintPage("T1", frame->cxButtonWeighIn));
    weigh(14000);
    EXPECT_EQ(shownWeight(), "14000");
    press(Button::Finish);
    ASSERT_TRUE(WaitFor([&] { return ticketRows() == 1; }, 20000)) << frameLogText().c_str();
    const int weighIn = frame->LastSerialNumber();
    EXPECT_EQ(RowElsewhere(*db(), QStringLiteral("tickets_a"), weighIn).value("tare").toInt(), 14000);
    EXPECT_EQ(RowElsewhere(*db(), QStringLiteral("tickets_a"), weighIn).value("ticket_unit").toString(), "lb") << "the pound computer's ticket unit";

    ASSERT_NO_FATAL_FAILURE(openAsComputerIn(QStringLiteral("kg")));
    weigh(0);
    ASSERT_NO_FATAL_FAILURE(toOperationPage("T1"));
    QTest::mouseClick(frame->cxButtonWeighOut, Qt::LeftButton);
    ASSERT_EQ(page(), Page::PageZone) << "the weigh-in's order and item go on";
    tapCard(Page::PageZone, "Z1");
    press(Button::Next);
    ASSERT_EQ(page(), Page::PagePrint);
    weigh(36000);
    EXPECT_EQ(shownWeight(), "16329");
    press(Button::Finish);
    ASSERT_TRUE(WaitFor([&] { return RowElsewhere(*db(), QStringLiteral("tickets_a"), weighIn).value("parent_serial_number").toInt() == -2; }, 20000)) << frameLogText().c_str();
    EXPECT_EQ(ticketRows(), 1) << "the weigh-in is completed, no row is added";
    const QVariantMap row = RowElsewhere(*db(), QStringLiteral("tickets_a"), weighIn);
    EXPECT_EQ(row.value("ticket_unit").toString(), "lb");
    ExpectTicketWeights(row, {36000, 14000, 22000, 36000, 14000, 22000});
    EXPECT_DOUBLE_EQ(row.value("net_3").toDouble(), 11.0) << "22,000 x 0.0005 tons";
    EXPECT_EQ(NewestPdfText(pdfFolder()), "Gross 36000 Tare 14000 Net 22000 lb");
}

// The kilogram computer updates T2's tare at 13,000 lb (shown 13,000 x 0.45359237 = 5,896.7, that
// is 5,897 kg): the truck keeps 13,000 lb. The pound computer's one-pass ticket of T2 at 30,000 lb
// takes that tare as it stands: net 17,000 lb.
TEST_P(TerminalTwoComputersUnits, ATareTheKilogramComputerStoresIsThePoundComputersTare)
{
    ASSERT_NO_FATAL_FAILURE(openAsComputerIn(QStringLiteral("kg")));
    weigh(0);
    ASSERT_NO_FATAL_FAILURE(toOperationPage("T2"));
    weigh(13000);
    EXPECT_EQ(shownWeight(), "5897");
    {
        DialogAnswerer answerer(Ui::mbYes);
        QTest::mouseClick(frame->cxButtonTare, Qt::LeftButton);
    }
    ASSERT_EQ(page(), Page::PageTareUpdated);
    EXPECT_EQ(count("SELECT tare FROM vndrel30_truck WHERE truck_id = 'T2'"), 13000);

    ASSERT_NO_FATAL_FAILURE(openAsComputerIn(QStringLiteral("lb")));
    ASSERT_NO_FATAL_FAILURE(toPrintPage("T2", frame->cxButtonWeighOut));
    weigh(30000);
    EXPECT_EQ(shownWeight(), "30000");
    press(Button::Finish);
    ASSERT_TRUE(WaitFor([&] { return ticketRows() == 1; }, 20000)) << frameLogText().c_str();
    const QVariantMap row = RowElsewhere(*db(), QStringLiteral("tickets_a"), frame->LastSerialNumber());
    EXPECT_EQ(row.value("ticket_unit").toString(), "lb");
    ExpectTicketWeights(row, {30000, 13000, 17000, 30000, 13000, 17000});
}

// The shipped ticket from the kilogram computer, as a site prints it: first on the row a new
// site's first print makes (paper on the default printer's queue, and a PDF copy); then, after a restart, on
// that row once the office has turned its paper off and its PDF on. Both print the weights in
// the ticket's kilograms, with the layout's thousands: T2 at 30,000 lb against its 12,000 lb
// tare is gross 13,610, tare 5,440, net 8,170 kg (as above); at 36,000 lb, 36,000 x 0.45359237
// = 16,329.33, cut to 16,329 and rounded to 16,330, net 16,330 - 5,440 = 10,890 kg.
TEST_P(TerminalTwoComputersUnits, TheShippedTicketPrintsItsWeightsInTheTicketsUnit)
{
    noPrinterRows();
    ASSERT_NO_FATAL_FAILURE(openAsComputerIn(QStringLiteral("kg")));
    ASSERT_NO_FATAL_FAILURE(toPrintPage("T2", frame->cxButtonWeighOut));
    weigh(30000);
    press(Button::Finish);
    ASSERT_TRUE(WaitFor([&] { return ticketRows() == 1; }, 20000)) << frameLogText().c_str();
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_ticket_number_printer WHERE table_name = 'tickets_a' AND report_file_name = "
                    "'default_ticket-2025.fr3' AND enabled = 1"),
              1);
    ASSERT_TRUE(jobsSettleAt(1)) << frameLogText().c_str();
    // The queue's job is PostScript whose text no reader gets back; the row's PDF copy is the
    // same print of the same layout.
    const QString copy = pdfTextOf(newestPdfUnder(db()->execSQLScalar("SELECT pdf_folder FROM vndrel30_ticket_number_printer WHERE table_name = 'tickets_a'").toString()));
    expectWeights(copy, {"Gross: 13,610 kg", "Tare: 5,440 kg", "Net: 8,170 kg"});

    db()->execSQL("UPDATE vndrel30_ticket_number_printer SET enabled = 0, pdf_write = 1, pdf_folder = :f", {pdfFolder()});
    DMLookupTables->LoadTicketPrinters();
    ASSERT_NO_FATAL_FAILURE(openAsComputerIn(QStringLiteral("kg")));
    ASSERT_NO_FATAL_FAILURE(toPrintPage("T2", frame->cxButtonWeighOut));
    weigh(36000);
    press(Button::Finish);
    ASSERT_TRUE(WaitFor([&] { return ticketRows() == 2; }, 20000)) << frameLogText().c_str();
    expectWeights(pdfTextOf(newestPdfUnder(pdfFolder())), {"Gross: 16,330 kg", "Tare: 5,440 kg", "Net: 10,890 kg"});
    EXPECT_TRUE(jobsSettleAt(1)) << "no paper";
}

// The reference terminal and the second customer's kiosk, which shares its pages and writes.
INSTANTIATE_TEST_SUITE_P(Engines, TerminalTwoComputersUnits,
                         testing::Values(UnattendedCase(TicketEngine::SQLite), UnattendedCase(TicketEngine::PostgreSQL),
                                         UnattendedCase(TicketEngine::SQLite, UnattendedModule::Halvenrow),
                                         UnattendedCase(TicketEngine::PostgreSQL, UnattendedModule::Halvenrow)),
                         unattendedCaseName);

} // namespace
