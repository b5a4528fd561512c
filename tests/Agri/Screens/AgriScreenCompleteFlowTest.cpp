// What comes with a one-pass ticket of the Print button: the driver's signature, the containers, the
// asked weight of a silent scale, the release of the weight, printing and the actions in any order.
#include "AgriScreenCompleteFixture.h"

namespace {

// The five prints share one scripted pad, so captures and tickets add up from step to step:
// cancelled (1 capture, 0 tickets), signed (2, 1), first SG load (3, 2), second SG load (3, 3),
// capture off (3, 4). A print added in the middle shifts the numbers after it.
TEST_P(AgriScreenComplete, TheDriverSignsForTheWeightsUnlessCaptureIsOffOrTheTruckKeepsItsOwn)
{
    db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, allowed, use_image_driver_signature) VALUES ('SG', 'TRUCK', 10000, 0, 1)");
    changeSettings([](TWeighOutSettings &s) { s.SetSignatureCaptureEnabled(true); });
    // Declared before the object that installs it, so the script is destroyed after that object
    // and outlives the installation.
    FakePadScript pad;
    const FakePadInstalled installed(pad);
    ASSERT_NO_FATAL_FAILURE(openOnScale(30000));
    keyLoad(10000);

    // The driver cancels: nothing is stored, the net is already on the ticket.
    pad.result = TSignaturePad::CaptureCancel;
    // The list of shown alerts keeps growing, so its length is noted before the click and the
    // comparison below covers what this print raised.
    qsizetype alerts = ShownAlertTexts().size();
    clickPrint();
    EXPECT_EQ(tickets(), 0);
    EXPECT_EQ(alertsSince(alerts), QStringList{": Signature capture cancelled"});
    EXPECT_EQ(screen->FieldNet->asInteger(), 20000);
    // This stops the test when there is no capture, because first() on an empty list is not
    // allowed.
    ASSERT_EQ(pad.captures.size(), 1);
    // A capture is recorded as text in parts divided by '|'; section 1, counted from 0, is the
    // second part, the reason shown to the driver.
    const QString why = pad.captures.first().section(QLatin1Char('|'), 1);
    EXPECT_TRUE(why.startsWith("Scale Weight: 30000  Tare: 10000  Net: 20000  ")) << why.toStdString();
    // T1 is not in the truck list and keyLoad sets no allowed weight, so the text is expected to
    // speak of neither an overload nor an underload.
    EXPECT_TRUE(why.endsWith(QLatin1Char(' ')) && !why.contains("Over") && !why.contains("Under")) << why.toStdString();

    // Signed: the ticket keeps the signature.
    pad.result = TSignaturePad::CaptureOk;
    // The load is not keyed again: the cancelled print must have left truck, material and tare on
    // the scratch pad for this second try.
    clickPrint();
    ASSERT_EQ(tickets(), 1);
    const int serial = screen->LastSerialNumber;
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM grain_a_image_driver_signature WHERE serial_number = %1").arg(serial)).toInt(), 1);

    // A truck that keeps its own signature and has none yet: it takes this one, the ticket none,
    // and the truck is not asked again.
    setPad("truck_id", QStringLiteral("SG"));
    // Both message counts are taken anew, so that a failure of the next print reports its own
    // questions and alerts and not those of the two prints before it.
    const qsizetype told = answerer->texts().size();
    alerts = ShownAlertTexts().size();
    clickPrint();
    ASSERT_EQ(tickets(), 2) << textsSince(told).join("|").toStdString() << alertsSince(alerts).join("|").toStdString();
    EXPECT_EQ(pad.captures.size(), 3);
    // Still the one row from T1's ticket. Together with the truck row below it shows that SG's
    // signature went to the truck and not to both places.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM grain_a_image_driver_signature").toInt(), 1);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM vndrel30_truck WHERE truck_id = 'SG' AND image_driver_signature IS NOT NULL").toInt(), 1);
    setPad("truck_id", QStringLiteral("SG"));
    clickPrint();
    ASSERT_EQ(tickets(), 3);
    EXPECT_EQ(pad.captures.size(), 3) << "the truck's own signature stands";

    // Capture off: nobody is asked.
    screen.reset();
    // The setting changes while no screen exists, and the next one is made under it. The fake pad
    // stays installed, so a capture asked for by mistake would show up as a fourth entry.
    changeSettings([](TWeighOutSettings &s) { s.SetSignatureCaptureEnabled(false); });
    ASSERT_NO_FATAL_FAILURE(openOnScale(30000));
    keyLoad(10000);
    clickPrint();
    EXPECT_EQ(tickets(), 4);
    EXPECT_EQ(pad.captures.size(), 3);
}

TEST_P(AgriScreenComplete, ASilentScaleAsksForTheWeightAndTheTicketIsWeighedWithIt)
{
    changeSettings([](TWeighOutSettings &s) { s.PromptForScaleWeight = true; });
    ASSERT_NO_FATAL_FAILURE(openOnSilentScale());
    keyLoad(10000);
    // The answer is arranged before the click, because the weight is asked for while click() is
    // still running and the test gets no turn in between.
    answerManualWeight("30000");
    const qsizetype told = answerer->texts().size();
    clickPrint();

    ASSERT_EQ(tickets(), 1) << textsSince(told).join("\n").toStdString();
    EXPECT_EQ(stored("SELECT gross FROM grain_a").toInt(), 30000);
    EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), 20000);
    EXPECT_EQ(stored("SELECT manual_gross FROM grain_a").toInt(), 1);
    // The typed weight is held in two places, a pointer in the scale module and a flag on the
    // screen. Both must be cleared, or the next truck could be weighed with this one's 30000.
    EXPECT_EQ(screen->ScaleModule()->ManualWeight, nullptr) << "the next truck is asked again";
    EXPECT_FALSE(screen->ManualWeight);

    // Cancelled, nothing is stored.
    answerManualWeight("30000", false);
    clickPrint();
    // The one ticket is that of the first print; the cancelled question added none.
    EXPECT_EQ(tickets(), 1);
}

TEST_P(AgriScreenComplete, TheContainersAreTheFirstTrailersTareAndAreStoredWithTheTicket)
{
    ASSERT_NO_FATAL_FAILURE(openOnScale(30000));
    keyLoad(10000);
    // The line is added after keyLoad, which writes 0 into the first trailer's tare when called
    // without one; in the other order it would write over the containers' sum. 25 totes of 2.3
    // make 57.5.
    screen->cxGridContainer->AddLine(QStringLiteral("Tote"), 2.3, 25);
    ASSERT_EQ(screen->FieldTrailer1Tare->asInteger(), 58) << "57.5, rounded";
    clickPrint();

    ASSERT_EQ(tickets(), 1) << answerer->texts().join("\n").toStdString();
    EXPECT_EQ(stored("SELECT trailer_1_tare FROM grain_a").toInt(), 58);
    // 30000 less the truck's 10000 less the rounded 58. The rounding happens before the
    // subtraction, so the net agrees with the whole-number tares stored beside it.
    EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), 19942);
    EXPECT_EQ(stored("SELECT gross FROM grain_a").toInt(), 30000);
    const int serial = screen->LastSerialNumber;
    ASSERT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM grain_a_container WHERE serial_number = %1").arg(serial)).toInt(), 1);
    EXPECT_EQ(stored("SELECT description FROM grain_a_container").toString(), "Tote");
    // The container row keeps the unrounded tare of a single tote and the quantity; the rounding
    // to 58 belongs to the trailer tare on the ticket.
    EXPECT_DOUBLE_EQ(stored("SELECT tare FROM grain_a_container").toDouble(), 2.3);
    EXPECT_DOUBLE_EQ(stored("SELECT qty FROM grain_a_container").toDouble(), 25);
    // The load's containers went with it; the next ticket starts with its own grain's, and a
    // truck of no grain with none.
    EXPECT_TRUE(screen->cxGridContainer->Lines().isEmpty());
    EXPECT_EQ(screen->FieldTrailer1Tare->asInteger(), 0);
}

// A stored ticket has used the weight it was weighed with: the typed weight, the lock and the
// split readings are not offered to the next truck. A ticket whose containers the database
// refuses goes in with none of them: nothing is stored, and the weight stays for the next try.
TEST_P(AgriScreenComplete, AStoredTicketReleasesItsWeightAndARefusedOneKeepsIt)
{
    // Typed takes the gross from the manual weight question, Split from the sum of the readings
    // added in the split window.
    enum class Weighing { Typed, Split };
    // One row of the table below. The gross is what the stored ticket must show; where the
    // container step fails there is no ticket to compare it with.
    struct ReleaseCase {
        const char *what;
        Weighing weighing;
        bool containerStepFails;
        int gross;
    };
    // The failing cases drop the container table: they come last.
    const ReleaseCase cases[] = {
        {"a typed weight", Weighing::Typed, false, 30000},
        {"three split readings of 15000", Weighing::Split, false, 45000},
        {"a typed weight, the container step failing", Weighing::Typed, true, 30000},
        {"split readings, the container step failing", Weighing::Split, true, 45000},
    };
    changeSettings([](TWeighOutSettings &s) { s.SetAllowSplitWeigh(true); });
    for (const ReleaseCase &c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case's screen is closed before its tickets are deleted, and the case then
        // opens one of its own. With the table empty, tickets() counts this case alone.
        screen.reset();
        db()->execSQL("DELETE FROM grain_a");
        // The scale shows 15000 in all four cases. That is one split reading, and it differs from
        // the typed 30000, so a ticket that took the live weight by mistake would have the wrong
        // gross.
        ASSERT_NO_FATAL_FAILURE(openOnScale(15000));
        // After the screen has made its tables.
        if (c.containerStepFails)
            db()->execSQL("DROP TABLE IF EXISTS grain_a_container");
        auto *split = qobject_cast<TFormSplitWeigh *>(SplitWeighWindow.data());
        ASSERT_NE(split, nullptr);
        // Clears readings a previous case may have left, so that the total and the count checked
        // later come from this case.
        split->ActionClear->trigger();
        keyLoad(10000);
        screen->cxGridContainer->AddLine(QStringLiteral("Tote"), 2.3, 25);
        // The lock is set here and confirmed on the next line; otherwise finding it released after
        // the print would prove nothing.
        screen->cxButtonScaleLockWeight->click();
        ASSERT_TRUE(screen->ScaleModule()->ScaleLockWeight->isChecked());
        if (c.weighing == Weighing::Typed) {
            answerManualWeight("30000");
            screen->ActionManualWeightEnter->trigger();
            ASSERT_TRUE(screen->ManualWeight);
        } else {
            // Three readings of the unchanged 15000 add up to the 45000 expected as gross.
            for (int reading = 0; reading < 3; ++reading)
                screen->ActionSplitWeighAdd->trigger();
            ASSERT_EQ(split->Total(), 45000);
        }
        const qsizetype told = answerer->texts().size();
        clickPrint();

        const QString words = textsSince(told).join("\n");
        if (c.containerStepFails) {
            EXPECT_EQ(tickets(), 0) << "the ticket went without its containers";
            EXPECT_TRUE(words.startsWith("The ticket was not saved:")) << words.toStdString();
            // The message must name the dropped table, which shows that the refusal came from the
            // container step and not from some other failure.
            EXPECT_TRUE(words.contains("grain_a_container")) << words.toStdString();
            EXPECT_TRUE(screen->ScaleModule()->ScaleLockWeight->isChecked()) << "the lock stays";
            if (c.weighing == Weighing::Typed)
                EXPECT_TRUE(screen->ManualWeight) << "the typed weight stays";
            else
                EXPECT_EQ(split->cxListBox1->count(), 3) << "the split readings stay";
            EXPECT_EQ(screen->cxGridContainer->Lines().size(), 1) << "the containers stay as entered";
            // A refusal must leave no half-done work: no ticket row waiting to be written by a
            // later save, and no open transaction for the next print to fall into.
            EXPECT_FALSE(screen->DataModule()->QueryTicketPrint->updatesPending());
            EXPECT_FALSE(db()->inTransaction());
            EXPECT_TRUE(screen->ActionPrintTicket->isEnabled());
            // The checks below read the stored ticket and expect the weight to be released,
            // neither of which applies to a refused one.
            continue;
        }
        ASSERT_EQ(tickets(), 1) << words.toStdString();
        EXPECT_EQ(stored("SELECT gross FROM grain_a").toInt(), c.gross);
        // 10058 is the truck's 10000 plus the containers' 58 (57.5 rounded), so the nets are 19942
        // for the typed weight and 34942 for the split readings.
        EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), c.gross - 10058);
        // Split readings come from the scale, so their sum is not marked as a manual weight; the
        // typed one is.
        EXPECT_EQ(stored("SELECT manual_gross FROM grain_a").toInt(), c.weighing == Weighing::Typed ? 1 : 0);
        EXPECT_TRUE(words.isEmpty()) << words.toStdString();
        EXPECT_EQ(screen->ScaleModule()->ManualWeight, nullptr);
        EXPECT_FALSE(screen->ManualWeight);
        EXPECT_FALSE(screen->ScaleModule()->ScaleLockWeight->isChecked()) << "the lock is released";
        EXPECT_EQ(split->cxListBox1->count(), 0) << "the split readings are used";
        EXPECT_TRUE(screen->ActionPrintTicket->isEnabled());
    }
}

// A site with neither camera nor printer: the ticket is stored and Print is there for the next.
TEST_P(AgriScreenComplete, WithoutCameraOrPrinterTheTicketIsStoredAndPrintOfferedAgain)
{
    changeSettings([](TWeighOutSettings &s) { s.WebCameraCaptureEnabled = true; });
    // Removes the rows SetUp added for the PDF copies, so that neither a printer nor a copy is set
    // up for the ticket table.
    db()->execSQL("DELETE FROM vndrel30_ticket_number_printer");
    ASSERT_NO_FATAL_FAILURE(openOnScale(30000));
    ASSERT_EQ(screen->CameraFrame, nullptr) << "no camera here";
    keyLoad(10000);
    const qsizetype told = answerer->texts().size();
    clickPrint();
    ASSERT_EQ(tickets(), 1) << textsSince(told).join("\n").toStdString();
    EXPECT_EQ(stored("SELECT COUNT(*) FROM grain_a_attachment").toInt(), 0);
    // The lack of camera and printer must pass without a question or message to the operator.
    EXPECT_TRUE(textsSince(told).isEmpty()) << textsSince(told).join("\n").toStdString();
    ASSERT_TRUE(screen->ActionPrintTicket->isEnabled());
    ASSERT_TRUE(screen->cxButtonPrint->isEnabled());
    // No load is keyed for this second print; what counts is that Print still works after the
    // first ticket and stores another.
    clickPrint();
    EXPECT_EQ(tickets(), 2);
    EXPECT_TRUE(screen->ActionPrintLastTicket->isEnabled());
}

// A load weighed out, then truck after truck completed in one pass, on a table whose printer
// rows only write copies: every Print stores its load once and writes its copy, whatever the
// action before it was, and each load leaves the screen for a clean ticket.
TEST_P(AgriScreenComplete, AfterAWeighOutEveryPrintStoresItsLoadOnceAndTheScreenStartsClean)
{
    weighInAndOut();
    // TearDown does not switch weighing in and out off again, so the guard does it, also when a
    // failed ASSERT leaves the test early.
    const auto twoPassOff = qScopeGuard([] { changeSettings([](TWeighOutSettings &s) { s.AllowInOut = QStringLiteral("False"); }); });
    // G7's tare was weighed, M3's keyed by hand (its Manual box ticked).
    db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, manual_tare) VALUES ('G7', 'TRUCK', 14000, 0), ('M3', NULL, 12000, 1)");
    // G7 came in loaded at 52,500 lb.
    db()->execSQL("INSERT INTO vndrel30_weighed_in (truck_id, weight_in, tare, trailer_1_tare, trailer_2_tare, ticket_table) "
                  "VALUES ('G7', '52500', 14000, 0, 0, 'grain_a')");
    ASSERT_NO_FATAL_FAILURE(openShownOnScale(14100));
    // Goes from serial number to ticket number, because the copy is named after the latter: ticket
    // 500 is looked for as grain_a/S500.pdf.
    const auto copyOf = [&](int serial) {
        const int number = stored(QStringLiteral("SELECT ticket_number FROM grain_a WHERE serial_number = %1").arg(serial)).toInt();
        return QFile::exists(dir.filePath(QStringLiteral("grain_a/S%1.pdf").arg(number)));
    };
    // The highest serial number is the ticket stored last. On an empty table MAX gives null, which
    // toInt() turns into 0.
    const auto newest = [&] { return stored("SELECT MAX(serial_number) FROM grain_a").toInt(); };

    // Calls the list's enter handler directly instead of clicking a row; G7's load is the one the
    // test put there, so no choice is needed.
    screen->WeighedInGridEnter();
    ASSERT_TRUE(screen->cxButtonWeighOut->isEnabled());
    qsizetype told = answerer->texts().size();
    screen->cxButtonWeighOut->click();
    ASSERT_EQ(tickets(), 1) << textsSince(told).join("\n").toStdString();
    // 52,500 in, 14,100 out: net 38,400.
    EXPECT_EQ(stored("SELECT gross FROM grain_a").toInt(), 52500);
    // The tare here is the weight measured on the way out, not the truck's stored 14000, which
    // would give 38500.
    EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), 38400);
    EXPECT_EQ(stored("SELECT vehicle_type FROM grain_a").toString(), "TRUCK") << "the weighed-out ticket names what was weighed";
    EXPECT_EQ(stored("SELECT manual_tare FROM grain_a").toInt(), 0) << "both weighings were read from the scale";
    EXPECT_TRUE(copyOf(newest())) << "the weighed-out ticket is printed";
    EXPECT_TRUE(screen->cxDBLookupComboBoxTruckID->currentText().isEmpty()) << "the load weighed out has left the screen";

    // Five trucks in a row, each typed in and printed; by hand the net is the load less the
    // truck's stored tare, and the ticket's manual mark is the truck's Manual box.
    const int loads[] = {30000, 31250, 28000, 45010, 14000};
    for (int load = 0; load < 5; ++load) {
        SCOPED_TRACE(loads[load]);
        const bool keyed = load % 2 == 1;
        const int tare = keyed ? 12000 : 14000;
        ASSERT_NO_FATAL_FAILURE(sendWeight(loads[load]));
        // The weight reaches the screen some time after it is sent. Printing before it shows would
        // store the previous truck's weight.
        ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == loads[load]; }, 10000));
        Typing::TypeInto(screen.get(), screen->cxDBLookupComboBoxTruckID, keyed ? QStringLiteral("M3") : QStringLiteral("G7"));
        // Confirms that typing the truck brought its stored tare onto the ticket before the print
        // depends on it.
        ASSERT_EQ(screen->TotalTare, tare);
        told = answerer->texts().size();
        ASSERT_TRUE(screen->ActionPrintTicket->isEnabled()) << "Print is offered";
        // The button and its shortcut in turn.
        if (load % 2 == 0)
            clickPrint();
        else
            QTest::keySequence(screen.get(), QKeySequence(QStringLiteral("Ctrl+P")));
        // The weighed-out ticket plus the loads printed so far: 2 after the first pass, 6 after
        // the last. A load stored twice would break the count at once.
        ASSERT_EQ(tickets(), 2 + load) << "stored once; " << textsSince(told).join("\n").toStdString();
        const int serial = newest();
        EXPECT_EQ(stored(QStringLiteral("SELECT gross FROM grain_a WHERE serial_number = %1").arg(serial)).toInt(), loads[load]);
        EXPECT_EQ(stored(QStringLiteral("SELECT net FROM grain_a WHERE serial_number = %1").arg(serial)).toInt(), loads[load] - tare);
        EXPECT_EQ(stored(QStringLiteral("SELECT vehicle_type FROM grain_a WHERE serial_number = %1").arg(serial)).toString(), "TRUCK")
            << "a truck whose type was never set is a truck";
        EXPECT_EQ(stored(QStringLiteral("SELECT manual_tare FROM grain_a WHERE serial_number = %1").arg(serial)).toInt(), keyed ? 1 : 0);
        EXPECT_TRUE(copyOf(serial)) << "the stored ticket is printed";
        EXPECT_TRUE(screen->cxDBLookupComboBoxTruckID->currentText().isEmpty()) << "the load printed has left the screen";
        EXPECT_TRUE(screen->FieldNet->isNull() || screen->FieldNet->asInteger() == 0);
    }
    EXPECT_EQ(stored("SELECT COUNT(DISTINCT ticket_number) FROM grain_a").toInt(), 6);
}

// A day at the scale: weigh-ins, weigh-outs, one-pass Prints (button and Ctrl+P), e-mailed
// tickets, New, Last Ticket and a Print refused for its negative net, in the orders trucks bring
// them, on one screen that is never restarted. Each storing action stores its load once, from
// a clean ticket, and says what it stored; New and Last Ticket store nothing; the refused Print
// stores nothing and the next action works.
TEST_P(AgriScreenComplete, EveryActionWorksAfterAnyOtherAndStoresItsLoadOnce)
{
    weighInAndOut();
    const auto twoPassOff = qScopeGuard([] { changeSettings([](TWeighOutSettings &s) { s.AllowInOut = QStringLiteral("False"); }); });
    // G7's and H2's tares were weighed, M3's keyed by hand.
    db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, manual_tare) VALUES "
                  "('G7', 'TRUCK', 14000, 0), ('M3', NULL, 12000, 1), ('H2', 'TRUCK', 10000, 0)");
    ASSERT_NO_FATAL_FAILURE(openShownOnScale(100));
    // The same tares as in the INSERT above, used for the expected nets; the two must be changed
    // together.
    const QHash<QString, int> storedTare = {{"G7", 14000}, {"M3", 12000}, {"H2", 10000}};

    // The failure trace prints these as numbers from 0 in this order, so "2 G7 at 30000" is a
    // Print.
    enum class Act { WeighIn, WeighOut, Print, CtrlP, Email, New, LastTicket, RefusedPrint };
    // A weight of 0 leaves the scale as it is, and the truck is empty for actions that need none.
    struct Step {
        Act act;
        const char *truck;
        int weight; // on the scale when the action is taken
    };
    struct Sequence {
        const char *what;
        std::vector<Step> steps;
    };
    // The sequences run on the same screen and tables, so later ones start from what earlier ones
    // left. A truck may have one load waiting at a time, as loads are looked up by truck, and each
    // weigh-in needs its weigh-out before the end. The refused prints are below the stored tare:
    // G7 at 9000 gives -5000, M3 at 11000 gives -1000.
    const Sequence day[] = {
        {"one-pass loads around a two-pass one",
         {{Act::Print, "G7", 30000}, {Act::WeighIn, "M3", 41000}, {Act::CtrlP, "H2", 25000}, {Act::WeighOut, "M3", 12050}, {Act::Print, "G7", 31250}}},
        {"weigh-ins in a row, weighed out in another order",
         {{Act::WeighIn, "G7", 52500}, {Act::WeighIn, "H2", 33000}, {Act::WeighOut, "H2", 10020}, {Act::WeighIn, "M3", 40500},
          {Act::WeighOut, "G7", 14100}, {Act::WeighOut, "M3", 12000}}},
        {"after New, Last Ticket and a refused Print",
         {{Act::New, "", 0}, {Act::RefusedPrint, "G7", 9000}, {Act::WeighIn, "G7", 50000}, {Act::LastTicket, "", 0},
          {Act::WeighOut, "G7", 14000}, {Act::New, "", 0}, {Act::Print, "M3", 20000}, {Act::LastTicket, "", 0}, {Act::CtrlP, "G7", 30010}}},
        {"e-mailed tickets among the others",
         {{Act::Email, "H2", 28000}, {Act::WeighIn, "G7", 51000}, {Act::Email, "M3", 33000}, {Act::WeighOut, "G7", 14200},
          {Act::Print, "H2", 26000}, {Act::RefusedPrint, "M3", 11000}, {Act::Email, "G7", 40000}}},
    };

    const auto newest = [&] { return stored("SELECT MAX(serial_number) FROM grain_a").toInt(); };
    const auto ofTicket = [&](const char *column, int serial) {
        return stored(QStringLiteral("SELECT %1 FROM grain_a WHERE serial_number = %2").arg(QLatin1String(column)).arg(serial));
    };
    // A weighed-out load keeps its row and gets the ticket's serial number, so the rows without
    // one are the loads still waiting.
    const auto waiting = [&] { return stored("SELECT COUNT(*) FROM vndrel30_weighed_in WHERE serial_number IS NULL").toInt(); };
    const auto copyOf = [&](int serial) {
        return QFile::exists(dir.filePath(QStringLiteral("grain_a/S%1.pdf").arg(ofTicket("ticket_number", serial).toInt())));
    };
    // A failed ASSERT in a lambda returns from the lambda alone. The callers therefore wrap these
    // helpers in ASSERT_NO_FATAL_FAILURE, which ends the test as well.
    const auto weigh = [&](int weight) {
        ASSERT_NO_FATAL_FAILURE(sendWeight(weight));
        ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == weight; }, 10000)) << "the screen shows " << weight;
    };
    const auto typeTruck = [&](const char *truck) {
        Typing::TypeInto(screen.get(), screen->cxDBLookupComboBoxTruckID, QLatin1String(truck));
        ASSERT_EQ(screen->TotalTare, storedTare.value(QLatin1String(truck))) << "the truck's stored tare";
    };
    // The operator clicks the waiting load's row in the weighed-in list.
    const auto chooseLoad = [&](const char *truck) {
        // The truck is found by its text in any column, so the test does not depend on the column
        // order. The outer loop ends at the first row with a match.
        QTableView *rows = screen->WeighedInGrid->cxGridFrameQGridDBTableView1->table();
        ASSERT_TRUE(waitUntil([&] { return rows->isVisible(); }, 5000)) << "the weighed-in list shows";
        QModelIndex cell;
        for (int row = 0; row < rows->model()->rowCount() && !cell.isValid(); ++row)
            for (int column = 0; column < rows->model()->columnCount(); ++column)
                if (rows->model()->index(row, column).data().toString() == QLatin1String(truck))
                    cell = rows->model()->index(row, column);
        ASSERT_TRUE(cell.isValid()) << truck << " waits in the list";
        // The row must be scrolled into view first: visualRect gives a position in the viewport,
        // and a click outside it would miss the row.
        rows->scrollTo(cell);
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(cell).center());
        QApplication::processEvents();
        // Weigh Out works on the current record, so this confirms that the click moved the dataset
        // to the wanted truck and not just the highlight.
        ASSERT_EQ(screen->WeighedInModule()->QueryWeighedIn->fieldByName("truck_id")->asString(), QLatin1String(truck));
        ASSERT_TRUE(screen->cxButtonWeighOut->isEnabled()) << "Weigh Out is offered";
    };
    const auto clean = [&](const char *after) {
        EXPECT_TRUE(screen->cxDBLookupComboBoxTruckID->currentText().isEmpty()) << after << ": the truck box is empty";
        EXPECT_TRUE(screen->FieldNet->isNull() || screen->FieldNet->asInteger() == 0) << after;
        EXPECT_TRUE(screen->FieldMoisture->isNull()) << after;
    };
    // Weigh-in weights by truck, kept until the weigh-out, where they are the expected gross. A
    // later weigh-in of the same truck replaces the earlier entry.
    QHash<QString, int> weighedInAt;
    int storedTickets = 0;
    for (const Sequence &sequence : day) {
        SCOPED_TRACE(sequence.what);
        for (const Step &step : sequence.steps) {
            const QString truck = QLatin1String(step.truck);
            SCOPED_TRACE(QStringLiteral("%1 %2 at %3").arg(int(step.act)).arg(truck).arg(step.weight).toStdString());
            // The state before the action: messages, waiting loads and newest ticket. The checks
            // after it compare with these, so they hold at any point of the day.
            const qsizetype told = answerer->texts().size();
            const qsizetype alerted = ShownAlertTexts().size();
            const int waitingBefore = waiting();
            const int previous = newest();
            if (step.weight) {
                ASSERT_NO_FATAL_FAILURE(weigh(step.weight));
            }
            switch (step.act) {
            case Act::WeighIn:
                ASSERT_NO_FATAL_FAILURE(typeTruck(step.truck));
                ASSERT_TRUE(screen->ActionWeighIn->isEnabled()) << "Weigh In is offered";
                screen->cxButtonWeighIn->click();
                break;
            case Act::WeighOut:
                ASSERT_NO_FATAL_FAILURE(chooseLoad(step.truck));
                screen->cxButtonWeighOut->click();
                break;
            case Act::Print:
            case Act::RefusedPrint:
                // Print is offered for the refused load as well; the negative net is noticed when
                // the button is pressed, not before.
                ASSERT_NO_FATAL_FAILURE(typeTruck(step.truck));
                ASSERT_TRUE(screen->cxButtonPrint->isEnabled()) << "Print is offered";
                clickPrint();
                break;
            case Act::CtrlP:
                ASSERT_NO_FATAL_FAILURE(typeTruck(step.truck));
                QTest::keySequence(screen.get(), QKeySequence(QStringLiteral("Ctrl+P")));
                break;
            case Act::Email: {
                ASSERT_NO_FATAL_FAILURE(typeTruck(step.truck));
                screen->ActionEmailTicket->trigger();
                break;
            }
            case Act::New:
                screen->ActionTicketNew->trigger();
                break;
            case Act::LastTicket:
                ASSERT_TRUE(screen->ActionPrintLastTicket->isEnabled());
                screen->ActionPrintLastTicket->trigger();
                break;
            }
            // Lets events queued by the action run before messages and tables are read.
            QApplication::processEvents();
            // Dialog texts and alerts are joined, so the checks below hold whichever way the
            // operator was told.
            const QString said = (answerer->texts().mid(told) + ShownAlertTexts().mid(alerted)).join(QLatin1Char('\n'));
            switch (step.act) {
            case Act::WeighIn:
                ASSERT_EQ(waiting(), waitingBefore + 1) << said.toStdString();
                EXPECT_EQ(newest(), previous) << "a weigh-in stores no ticket";
                EXPECT_EQ(stored(QStringLiteral("SELECT weight_in FROM vndrel30_weighed_in WHERE serial_number IS NULL AND truck_id = '%1'").arg(truck)).toInt(),
                          step.weight);
                EXPECT_TRUE(said.contains(QStringLiteral("%1 is weighed in at %2 kg and waits in the weighed-in list.").arg(truck).arg(step.weight)))
                    << said.toStdString();
                weighedInAt[truck] = step.weight;
                clean("after the weigh-in");
                break;
            case Act::WeighOut: {
                // A higher serial number shows that a ticket was stored, but not that there was
                // just one; the total after the switch catches a second.
                ASSERT_EQ(newest() > previous ? 1 : 0, 1) << said.toStdString();
                ++storedTickets;
                const int serial = newest();
                EXPECT_EQ(waiting(), waitingBefore - 1) << "the load leaves the list";
                EXPECT_EQ(stored(QStringLiteral("SELECT truck_id FROM vndrel30_weighed_in WHERE serial_number = %1").arg(serial)).toString(), truck);
                EXPECT_EQ(ofTicket("truck_id", serial).toString(), truck);
                EXPECT_EQ(ofTicket("gross", serial).toInt(), weighedInAt.value(truck));
                // M3 in at 41000 and out at 12050 gives 28950; with its stored tare of 12000 it
                // would be 29000, so the two ways of reckoning can be told apart.
                EXPECT_EQ(ofTicket("net", serial).toInt(), weighedInAt.value(truck) - step.weight);
                EXPECT_EQ(ofTicket("manual_tare", serial).toInt(), 0) << "both weighings read from the scale";
                EXPECT_EQ(ofTicket("parent_serial_number", serial).toInt(), -2) << "complete";
                EXPECT_TRUE(copyOf(serial));
                EXPECT_TRUE(said.contains(QStringLiteral("Ticket %1 has been filed as PDF").arg(ofTicket("ticket_number", serial).toInt()))) << said.toStdString();
                clean("after the weigh-out");
                break;
            }
            case Act::Print:
            case Act::CtrlP:
            case Act::Email: {
                ASSERT_EQ(newest() > previous ? 1 : 0, 1) << said.toStdString();
                ++storedTickets;
                const int serial = newest();
                // A one-pass ticket must not use up a waiting load, even when another truck's load
                // is in the list.
                EXPECT_EQ(waiting(), waitingBefore) << "the list keeps its loads";
                EXPECT_EQ(ofTicket("truck_id", serial).toString(), truck);
                EXPECT_EQ(ofTicket("gross", serial).toInt(), step.weight);
                EXPECT_EQ(ofTicket("net", serial).toInt(), step.weight - storedTare.value(truck));
                EXPECT_EQ(ofTicket("manual_tare", serial).toInt(), truck == QLatin1String("M3") ? 1 : 0) << "the truck's Manual box";
                EXPECT_EQ(ofTicket("parent_serial_number", serial).toInt(), -2) << "complete";
                const int number = ofTicket("ticket_number", serial).toInt();
                if (step.act == Act::Email) {
                    // Mail is not set up on this computer: the ticket is stored, and not printed.
                    EXPECT_TRUE(said.contains(QStringLiteral("Ticket %1 is stored; it was not e-mailed.").arg(number))) << said.toStdString();
                } else {
                    EXPECT_TRUE(copyOf(serial));
                    EXPECT_TRUE(said.contains(QStringLiteral("Ticket %1 has been filed as PDF").arg(number))) << said.toStdString();
                }
                clean("after the one-pass ticket");
                break;
            }
            case Act::RefusedPrint:
                EXPECT_EQ(newest(), previous) << "nothing is stored";
                EXPECT_TRUE(said.contains(QStringLiteral("Negative Net weight"))) << said.toStdString();
                // New takes the refused load off the screen, so the next action starts from an
                // empty ticket as after the other actions.
                screen->ActionTicketNew->trigger();
                break;
            case Act::New:
            case Act::LastTicket:
                EXPECT_EQ(newest(), previous) << "nothing is stored";
                EXPECT_EQ(waiting(), waitingBefore);
                clean("after New or Last Ticket");
                break;
            }
            // Checked after each step, those that store nothing included, so an extra ticket is
            // reported at the action that made it.
            EXPECT_EQ(tickets(), storedTickets) << "each ticket stored once";
        }
    }
    // The day stores 4, 3, 3 and 5 tickets in its four sequences; all 15 must have different
    // ticket numbers.
    EXPECT_EQ(stored("SELECT COUNT(DISTINCT ticket_number) FROM grain_a").toInt(), storedTickets);
    EXPECT_EQ(waiting(), 0) << "every load weighed in was weighed out";
}

} // namespace
