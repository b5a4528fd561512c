#include <QDir>

#include "Devices/Scale/DMScaleSettings.h"
#include "Unattended/ReferenceTerminal/TerminalWeighingFixture.h"

// What the terminal stores from the indicator at the driver's Print: a reading in motion is
// waited out, a damaged frame is no weight, and a gross below the truck's stored tare is refused.
namespace {

// Keeps a picture of the terminal at the screen size of a kiosk when the run asks for screenshots.
void shoot(QWidget *terminal, const char *name)
{
    const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    terminal->resize(1366, 768);
    terminal->show();
    QCoreApplication::processEvents();
    terminal->grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
}

class TerminalWeightChecks : public TerminalWeighingFixture {
protected:
    // T2's stored tare is 12,000 lb: Weigh Out without a weigh-in is a one-pass ticket against it.
    void toOnePassPrint()
    {
        printerRow();
        open();
        ASSERT_NO_FATAL_FAILURE(toPrintPage("T2", frame->cxButtonWeighOut));
    }
    void play(const QString &text)
    {
        ASSERT_TRUE(indicator.playText(text));
        ASSERT_TRUE(WaitFor([&] { return frame->ScaleModule()->RawString == QString(text).replace("\\x02", "\x02").replace("\\r", "\r"); }, 10000))
            << "the frame never reached the scale";
    }
    bool finishEnabled() const { return button(Button::Finish)->isEnabled(); }
    // A new visit from the Zero page to Print: the truck and the operation; C1, O1, M1, Z1 where
    // the operation asks for them (the weigh-out of an open weigh-in takes the weigh-in's).
    void nextVisit(const QString &truck, QPushButton *operation)
    {
        frame->SetWaitForZero(true);
        weigh(0);
        ASSERT_NO_FATAL_FAILURE(toOperationPage(truck));
        QTest::mouseClick(operation, Qt::LeftButton);
        const QMap<int, QString> cards{{Page::PageCustomer, "C1"}, {Page::PageOrder, "O1"}, {Page::PageOrderItem, "M1"}, {Page::PageZone, "Z1"}};
        while (cards.contains(page())) {
            ASSERT_NO_FATAL_FAILURE(tapCard(page(), cards.value(page())));
            press(Button::Next);
        }
        ASSERT_EQ(page(), Page::PagePrint);
    }
    // The site's unit table in pounds, with kilograms or without them, as the scale reads it.
    // The site's weight units, each with its factor from the database's base unit (factor 1).
    void unitTable(std::initializer_list<std::pair<const char *, double>> units)
    {
        db()->execSQL("DELETE FROM vndrel30_measurement_unit WHERE unit_id IN ('lb', 'kg')");
        const QString insert = QStringLiteral("INSERT INTO vndrel30_measurement_unit (unit_id, description, unit_type, unit_label_1, "
                                              "conversion_factor_1) VALUES (:u, :d, 1, :u, :f)");
        for (const auto &[unit, factor] : units) {
            const QString id = QLatin1String(unit);
            db()->execSQL(insert, {id, id == QLatin1String("lb") ? QStringLiteral("Pounds") : QStringLiteral("Kilograms"), factor});
        }
        DMLookupTables->LoadMeasurementUnits();
        DMLookupTables->CopyUnitLookups();
    }
};

TEST_P(TerminalWeightChecks, AMovingReadingIsWaitedOutAndTheSettledOneIsStored)
{
    ASSERT_NO_FATAL_FAILURE(toOnePassPrint());
    weigh(30000);
    ASSERT_NO_FATAL_FAILURE(play(IndicatorProcess::frameOf(30040, true)));
    press(Button::Finish);
    EXPECT_EQ(ticketRows(), 0) << "nothing is stored from a reading in motion";
    EXPECT_EQ(printMessage(), "Waiting for the scale to settle");
    EXPECT_FALSE(finishEnabled()) << "a second tap starts nothing while the scale moves";

    ASSERT_TRUE(indicator.playWeight(30060));
    ASSERT_TRUE(WaitFor([&] { return ticketRows() == 1; }, 10000)) << frameLogText().c_str();
    const QVariantMap row = storedRow("tickets_a", frame->LastSerialNumber());
    EXPECT_EQ(row.value("gross").toInt(), 30060) << "the settled reading";
    EXPECT_EQ(row.value("net").toInt(), 18060);
    EXPECT_EQ(printMessage(), printedText());
}

TEST_P(TerminalWeightChecks, AScaleThatDoesNotSettleSendsTheDriverToTheOffice)
{
    ASSERT_NO_FATAL_FAILURE(toOnePassPrint());
    weigh(30000);
    frame->ScaleModule()->TimerDataPacketTimeout->setInterval(600);
    ASSERT_NO_FATAL_FAILURE(play(IndicatorProcess::frameOf(30040, true)));
    press(Button::Finish);
    ASSERT_TRUE(WaitFor([&] { return printMessage() != "Waiting for the scale to settle"; }, 10000));
    EXPECT_EQ(printMessage(), "The scale did not settle.\r\n\r\nPlease see the scale office.");
    EXPECT_EQ(ticketRows(), 0);
    EXPECT_TRUE(jobsSettleAt(0));
    EXPECT_TRUE(finishEnabled());
    EXPECT_EQ(frameLog("ActionPrintExecute()").value(0), "ActionPrintExecute()|The scale is in motion.|30040|") << frameLogText().c_str();
    // The scale still moving, the next Print waits again and stores nothing either.
    ASSERT_TRUE(indicator.playWeight(30040, true));
    press(Button::Finish);
    EXPECT_EQ(ticketRows(), 0);
}

TEST_P(TerminalWeightChecks, ADamagedFrameIsNoWeightToStore)
{
    ASSERT_NO_FATAL_FAILURE(toOnePassPrint());
    weigh(41050);
    // A letter where a digit should be: read as the digits after it, this was a gross of 50.
    ASSERT_NO_FATAL_FAILURE(play(QStringLiteral("\\x02   41O50lbG\\r")));
    EXPECT_GT(frame->ScaleModule()->DamagedFrames, 0);
    press(Button::Finish);
    EXPECT_EQ(ticketRows(), 0) << "nothing is stored";
    EXPECT_EQ(printMessage(), "The scale is not sending a weight.\r\n\r\nPlease see the scale office.");
    EXPECT_TRUE(jobsSettleAt(0));

    // The line whole again: the same Print stores the indicator's weight.
    ASSERT_TRUE(indicator.playWeight(41050));
    ASSERT_TRUE(WaitFor([&] { return frame->ScaleModule()->HasWeight(); }, 10000));
    press(Button::Finish);
    ASSERT_EQ(ticketRows(), 1) << frameLogText().c_str();
    const QVariantMap row = storedRow("tickets_a", frame->LastSerialNumber());
    EXPECT_EQ(row.value("gross").toInt(), 41050);
    EXPECT_EQ(row.value("net").toInt(), 29050);
}

TEST_P(TerminalWeightChecks, AGrossBelowTheStoredTareIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(toOnePassPrint());
    weigh(11500);
    press(Button::Finish);
    EXPECT_EQ(ticketRows(), 0) << "no ticket with a net of -500";
    EXPECT_EQ(printMessage(), "Negative Net weight");
    EXPECT_TRUE(jobsSettleAt(0));
    EXPECT_TRUE(finishEnabled());
    weigh(12500);
    press(Button::Finish);
    ASSERT_EQ(ticketRows(), 1);
    EXPECT_EQ(storedRow("tickets_a", frame->LastSerialNumber()).value("net").toInt(), 500);
}

// A weight at or below zero is no truck's weight, at any operation: T1's weigh-in at 41,050 is
// not completed with a gross of 0 or -1,500 (it was: gross 41,050, tare 0, net 41,050), T2 is not
// weighed in at 0 lb, and a one-pass Print of T2 stores nothing.
TEST_P(TerminalWeightChecks, AWeightAtOrBelowZeroIsNeverStoredAtAnyOperation)
{
    ReadNegativeWeights();
    printerRow();
    open();
    ASSERT_NO_FATAL_FAILURE(toPrintPage("T1", frame->cxButtonWeighIn));
    weigh(41050);
    press(Button::Finish);
    ASSERT_EQ(ticketRows(), 1) << frameLogText().c_str();
    const int weighIn = frame->LastSerialNumber();
    frame->TimerClearTicketPrinted->setInterval(50);
    ASSERT_TRUE(WaitFor([&] { return page() == Page::PageZero; }, 10000));
    const struct {
        const char *truck;
        QPushButton *operation;
        const char *routine;
    } operations[] = {{"T1", frame->cxButtonWeighOut, "FinishWeighOut()"}, {"T2", frame->cxButtonWeighIn, "FinishWeighIn()"}};
    const struct {
        QString frame;
        int weight;
        QString told;
        QString logged;
    } readings[] = {
        {IndicatorProcess::frameOf(0), 0, "The scale reads 0 lb: there is no truck on it to weigh.\r\n\r\nPlease see the scale office.",
         "The scale reads zero.|0|"},
        {QStringLiteral("\\x02-   1500lbG\\r"), -1500,
         "The scale reads below zero (-1500 lb): there is no weight to store.\r\n\r\nPlease see the scale office.",
         "The scale reads below zero.|-1500|"},
    };
    for (const auto &operation : operations)
        for (const auto &reading : readings) {
            SCOPED_TRACE(std::string(operation.routine) + " at " + std::to_string(reading.weight));
            ASSERT_NO_FATAL_FAILURE(nextVisit(operation.truck, operation.operation));
            ASSERT_NO_FATAL_FAILURE(play(reading.frame));
            ASSERT_TRUE(WaitFor([&] { return frame->Weight() == reading.weight; }, 10000));
            ForgetTodaysLog();
            press(Button::Finish);
            EXPECT_EQ(ticketRows(), 1) << "no weigh-in of " << reading.weight;
            EXPECT_EQ(printMessage(), reading.told);
            EXPECT_EQ(frameLog(operation.routine), QStringList{QString::fromLatin1(operation.routine) + "|" + reading.logged})
                << frameLogText().c_str();
            EXPECT_TRUE(finishEnabled());
        }
    const QVariantMap open = storedRow("tickets_a", weighIn);
    EXPECT_EQ(open.value("parent_serial_number").toInt(), -1) << "T1's weigh-in is still open";
    EXPECT_EQ(open.value("tare").toInt(), 41050);
    // The one-pass ticket against T2's stored tare of 12,000 refuses both too.
    for (const auto &reading : readings) {
        ASSERT_NO_FATAL_FAILURE(nextVisit("T2", frame->cxButtonWeighOut));
        ASSERT_NO_FATAL_FAILURE(play(reading.frame));
        press(Button::Finish);
        EXPECT_EQ(ticketRows(), 1);
        EXPECT_TRUE(finishEnabled()) << printMessage().toStdString();
    }
    // The truck on the scale: T1's weigh-out completes its weigh-in, net 44,000 - 41,050 = 2,950.
    ASSERT_NO_FATAL_FAILURE(nextVisit("T1", frame->cxButtonWeighOut));
    weigh(44000);
    press(Button::Finish);
    ASSERT_EQ(ticketRows(), 1);
    const QVariantMap done = storedRow("tickets_a", weighIn);
    EXPECT_EQ(done.value("parent_serial_number").toInt(), -2);
    EXPECT_EQ(done.value("tare").toInt(), 41050);
    EXPECT_EQ(done.value("net").toInt(), 2950);
}

// The scale weighs in pounds. A kilogram reading is brought to pounds by the site's unit table
// (14,000 kg = 14,000 / 0.45359237 lb = 30,864.7, stored 30,865).
TEST_P(TerminalWeightChecks, AReadingInTheOtherUnitIsConvertedByTheUnitTable)
{
    unitTable({{"lb", 1.0}, {"kg", 0.45359237}});
    ASSERT_NO_FATAL_FAILURE(toOnePassPrint());
    ASSERT_NO_FATAL_FAILURE(play(QStringLiteral("\\x02   14000kgG\\r")));
    ASSERT_TRUE(WaitFor([&] { return frame->ScaleModule()->HasWeight(); }, 10000));
    press(Button::Finish);
    ASSERT_EQ(ticketRows(), 1) << frameLogText().c_str();
    const QVariantMap row = storedRow("tickets_a", frame->LastSerialNumber());
    EXPECT_EQ(row.value("gross").toInt(), 30865);
    EXPECT_EQ(row.value("net").toInt(), 18865);
}

// Without kilograms in the unit table the reading stores nothing, and the driver reads which
// two units disagree.
TEST_P(TerminalWeightChecks, AReadingInAUnitTheTableLacksIsRefusedNamingBothUnits)
{
    unitTable({{"lb", 1.0}});
    ASSERT_NO_FATAL_FAILURE(toOnePassPrint());
    ASSERT_NO_FATAL_FAILURE(play(QStringLiteral("\\x02   14000kgG\\r")));
    ASSERT_TRUE(WaitFor([&] { return frame->ScaleModule()->UnitRefused; }, 10000));
    press(Button::Finish);
    EXPECT_EQ(ticketRows(), 0) << "no kilograms stored as pounds";
    EXPECT_EQ(printMessage(), "The scale is sending its weight in kilograms (kg), but this scale is set up for pounds (lb).\r\n\r\n"
                              "Please see the scale office.");
    EXPECT_TRUE(finishEnabled());
    shoot(frame.get(), "terminal-unit-refused.png");
    EXPECT_TRUE(frameLog().join('\n').contains("|The scale sends another weight unit.|kg, the scale weighs in lb|")) << frameLogText().c_str();

    // The indicator back on pounds: the same Print stores its weight.
    ASSERT_TRUE(indicator.playWeight(30000));
    ASSERT_TRUE(WaitFor([&] { return frame->ScaleModule()->HasWeight(); }, 10000));
    press(Button::Finish);
    ASSERT_EQ(ticketRows(), 1) << frameLogText().c_str();
    EXPECT_EQ(storedRow("tickets_a", frame->LastSerialNumber()).value("gross").toInt(), 30000);
}

// A site whose database keeps kilograms, weighing on this scale set up for pounds: a frame that
// names no unit may be in either, and 41,050 lb kept as 41,050 kg would be more than twice the
// truck. Nothing is stored and the driver reads why; once the indicator sends its unit, the same
// Print stores 41,050 lb / 2.204622622 = 18,619.97 -> 18,620 kg, net 18,620 - 12,000 = 6,620.
TEST_P(TerminalWeightChecks, AReadingThatNamesNoUnitOnAPoundScaleOfAKilogramDatabaseIsRefused)
{
    unitTable({{"kg", 1.0}, {"lb", 2.204622622}});
    ASSERT_NO_FATAL_FAILURE(toOnePassPrint());
    ASSERT_NO_FATAL_FAILURE(play(QStringLiteral("\\x02   41050G\\r")));
    ASSERT_TRUE(WaitFor([&] { return frame->ScaleModule()->UnitRefused; }, 10000));
    press(Button::Finish);
    EXPECT_EQ(ticketRows(), 0) << "no pounds stored as kilograms";
    EXPECT_EQ(printMessage(), "The scale sends its weight without a unit, but this scale is set up for pounds (lb) and the database keeps its "
                              "weights in kilograms (kg).\r\n\r\nPlease see the scale office.");
    EXPECT_TRUE(frameLog().join('\n').contains("|The scale sends another weight unit.|no unit named, the scale weighs in lb|")) << frameLogText().c_str();

    ASSERT_NO_FATAL_FAILURE(play(QStringLiteral("\\x02   41050lbG\\r")));
    ASSERT_TRUE(WaitFor([&] { return frame->ScaleModule()->HasWeight(); }, 10000));
    press(Button::Finish);
    ASSERT_EQ(ticketRows(), 1) << frameLogText().c_str();
    const QVariantMap row = storedRow("tickets_a", frame->LastSerialNumber());
    EXPECT_EQ(row.value("gross").toInt(), 18620);
    EXPECT_EQ(row.value("net").toInt(), 6620);
}

// The frames of a site's worst day, each read by the terminal's scale module and tapped at Print
// on a one-pass ticket of T2 (stored tare 12,000 lb) after a good 41,050: what the module makes of
// the frame, and what the terminal stores and tells the driver. The scale reads the sign with a
// negative marker, as a site set up for below-zero readings does.
TEST_P(TerminalWeightChecks, EachFrameOfADamagedLineGivesWhatTheModuleReadsAndTheDriverIsTold)
{
    ReadNegativeWeights();
    ASSERT_NO_FATAL_FAILURE(toOnePassPrint());
    weigh(41050);
    TDMScale *scale = frame->ScaleModule();
    // A silent line ages the weight out sooner than the site's time-out, but long after the
    // indicator's 100 ms between frames.
    scale->TimerDataPacketTimeout->setInterval(2000);
    const QString noWeight = QStringLiteral("The scale is not sending a weight.\r\n\r\nPlease see the scale office.");
    enum class Read { Damaged, Silent, Reading };
    const struct Row {
        const char *name;
        QString frame;
        Read read;       // what the module makes of it
        bool hasWeight;  // a weight to store
        int weight;      // the module's weight: a damaged frame leaves the one before it
        bool moving;
        QString told;    // what the driver reads after Print; nothing is stored
    } rows[] = {
        {"a letter for a digit", QStringLiteral("\\x02   41O50lbG\\r"), Read::Damaged, false, 41050, false, noWeight},
        {"a byte above 127", QStringLiteral("\\x02   41\\xB050lbG\\r"), Read::Damaged, false, 41050, false, noWeight},
        {"letters between digits", QStringLiteral("\\x02   4AB50lbG\\r"), Read::Damaged, false, 41050, false, noWeight},
        {"damage that leaves 00", QStringLiteral("\\x02   41\\xB000lbG\\r"), Read::Damaged, false, 41050, false, noWeight},
        {"half frames, no start", QStringLiteral("050lbG\\r"), Read::Silent, false, 0, false, noWeight},
        {"a net reading (the indicator took 15,000 off)", QStringLiteral("\\x02   26050lb\\r"), Read::Reading, true, 26050, false,
         QStringLiteral("The scale is showing a net weight.\r\n\r\nPlease see the scale office.")},
        {"below zero", QStringLiteral("\\x02-    120lbG\\r"), Read::Reading, true, -120, false, QStringLiteral("Negative Net weight")},
        {"motion", QStringLiteral("\\x02   41060lbGM\\r"), Read::Reading, true, 41060, true, QStringLiteral("Waiting for the scale to settle")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        if (row.read == Read::Damaged) {
            // Each damaged frame follows a good one, so that the damaged frames before it have
            // not yet aged the weight out on a loaded machine.
            ASSERT_TRUE(indicator.playWeight(41050));
            ASSERT_TRUE(WaitFor([&] { return !scale->LastFrameDamaged && !scale->NoData && scale->GetWeight() == 41050; }, 10000));
        }
        const int damaged = scale->DamagedFrames;
        ASSERT_TRUE(indicator.playText(row.frame));
        const QString raw = QString::fromLatin1(QByteArray(row.frame.toLatin1()).replace("\\x02", "\x02").replace("\\xB0", "\xB0").replace("\\r", "\r"));
        switch (row.read) {
        case Read::Damaged:
            ASSERT_TRUE(WaitFor([&] { return scale->RawString == raw && scale->DamagedFrames > damaged; }, 10000));
            break;
        case Read::Silent:
            ASSERT_TRUE(WaitFor([&] { return scale->NoData; }, 10000)) << "the weight ages out";
            break;
        case Read::Reading:
            ASSERT_TRUE(WaitFor([&] { return scale->RawString == raw && !scale->LastFrameDamaged && !scale->NoData; }, 10000));
            break;
        }
        EXPECT_EQ(scale->HasWeight(), row.hasWeight);
        EXPECT_EQ(scale->GetWeight(), row.weight);
        EXPECT_EQ((scale->Status & ScaleStatusMotion) != 0, row.moving);
        press(Button::Finish);
        EXPECT_EQ(ticketRows(), 0) << "nothing is stored";
        EXPECT_EQ(printMessage(), row.told);
        EXPECT_TRUE(jobsSettleAt(0));
    }
    // The scale settles on a whole frame: the Print that waited stores it.
    ASSERT_TRUE(indicator.playWeight(41050));
    ASSERT_TRUE(WaitFor([&] { return ticketRows() == 1; }, 10000)) << frameLogText().c_str();
    const QVariantMap stored = storedRow("tickets_a", frame->LastSerialNumber());
    EXPECT_EQ(stored.value("gross").toInt(), 41050);
    EXPECT_EQ(stored.value("net").toInt(), 29050);
    EXPECT_EQ(printMessage(), printedText());
}

INSTANTIATE_TEST_SUITE_P(Kiosks, TerminalWeightChecks, EveryKiosk(), unattendedCaseName);

} // namespace
