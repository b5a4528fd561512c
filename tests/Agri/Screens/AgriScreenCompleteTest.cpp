// The one-pass ticket of the Print button: its weights and net, the readings and frames it takes or
// refuses, the overload question, the ticket table of the order item and a refused ticket.
#include "AgriScreenCompleteFixture.h"

namespace {

// The scale and the ticket disagree on purpose. The scale shows 31000, which is 11000 over the
// 20000 that truck OV is allowed, while the ticket must carry the figures of transaction 3001:
// gross 900 less tare 400 gives net 500. Neither the scale's weight nor its overload may reach the
// stored row or raise a question.
TEST_P(AgriScreenComplete, ATickedTransactionGivesTheTicketItsTareAndNetWhateverTheScaleShows)
{
    ASSERT_NO_FATAL_FAILURE(openWithTransactions(31000));
    setPad("truck_id", QStringLiteral("OV"));
    ASSERT_EQ(screen->OverUnder, 11000) << "the scale shows an overload";
    // A trailer tare typed before the tick. If Print still counted it, the net would be 900 - 400
    // - 1200 = -700, so the stored trailer tares of 0 and the net of 500 are two sides of the same
    // check.
    setPad("trailer_1_tare", 1200);
    ASSERT_NO_FATAL_FAILURE(tick({3001}));
    // The number of messages told so far. textsSince(told) then holds only what this Print says,
    // not what opening the screen or ticking the row may have said.
    const qsizetype told = answerer->texts().size();
    clickPrint();

    ASSERT_EQ(tickets(), 1) << textsSince(told).join("\n").toStdString();
    EXPECT_EQ(stored("SELECT tare FROM grain_a").toInt(), 400);
    EXPECT_EQ(stored("SELECT trailer_1_tare FROM grain_a").toInt(), 0);
    EXPECT_EQ(stored("SELECT trailer_2_tare FROM grain_a").toInt(), 0);
    EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), 500);
    EXPECT_EQ(stored("SELECT gross FROM grain_a").toInt(), 900);
    EXPECT_TRUE(textsSince(told).filter("overloaded").isEmpty()) << "no overload question for a transaction";
    EXPECT_EQ(transactionCount(), 1) << "the transaction used is gone";
    // The line above counts the rows through the fixture; this one asks the folder monitor's own
    // connection for number 3001, so it is the ticked transaction that went and not the other one.
    EXPECT_EQ(screen->FolderMonitor->FDConnection1->execSQLScalar("SELECT COUNT(*) FROM trans_out WHERE E_TransactionNumber = 3001").toInt(), 0);
    EXPECT_GT(screen->LastSerialNumber, 0);
    // The copy is named after the ticket_number of the stored row, so the row has to be there
    // before the path can be built.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("grain_a/S%1.pdf").arg(stored("SELECT ticket_number FROM grain_a").toInt()))))
        << "the stored ticket is printed";
}

// With 15000 on the scale and a tare of 8000 the load would make a valid ticket of net 7000. The
// two ticks are therefore the only ground for the refusal, and Print must not fall back to the
// scale's weight.
TEST_P(AgriScreenComplete, TwoTickedTransactionsAreRefusedBeforeAnythingIsStored)
{
    ASSERT_NO_FATAL_FAILURE(openWithTransactions(15000));
    keyLoad(8000);
    ASSERT_NO_FATAL_FAILURE(tick({3001, 3002}));
    const qsizetype told = answerer->texts().size();
    clickPrint();
    EXPECT_EQ(textsSince(told), QStringList{"Please select only one RZV6000 transaction."});
    EXPECT_EQ(tickets(), 0);
    // A refusal uses up no transaction: both rows are still there, so the operator can untick one
    // and print again.
    EXPECT_EQ(transactionCount(), 2);
    EXPECT_EQ(screen->LastSerialNumber, -1);
}

// A weight on the scale and whether Print stores a ticket from it. The tares are the same for each
// case and are keyed in the test, so the weight alone decides the sign of the net.
struct NetCase {
    const char *name;
    int weight;
    bool stored;
};

// The limit is a net below zero, not zero itself: 18000 - 18000 = 0 is stored, 17999 - 18000 = -1
// is refused.
TEST_P(AgriScreenComplete, TheNetIsTheWeightLessTheTotalTareAndBelowZeroNothingIsStored)
{
    // Tares 14000 + 3000 + 1000: the weight 18000 is all tare.
    const NetCase cases[] = {{"all tare", 18000, true}, {"one under the tare", 17999, false}};
    for (const NetCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new screen and an empty table. The second case relies on both: it
        // expects no ticket at all and a LastSerialNumber of -1, which a screen that had already
        // stored the first case's ticket would not show.
        screen.reset();
        db()->execSQL("DELETE FROM grain_a");
        ASSERT_NO_FATAL_FAILURE(openOnScale(c.weight));
        keyLoad(14000, 3000, 1000);
        // The negative net is told as an alert and not as a dialog the answerer closes, so it is
        // the list of alerts that is measured before the click.
        const qsizetype alerts = ShownAlertTexts().size();
        clickPrint();
        EXPECT_EQ(tickets(), c.stored ? 1 : 0);
        if (c.stored) {
            EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), 0);
            EXPECT_EQ(stored("SELECT gross FROM grain_a").toInt(), 18000);
            // The tare column keeps the truck's own 14000, although the net was taken from the
            // total of 18000. The trailers' 3000 and 1000 are not added into it.
            EXPECT_EQ(stored("SELECT tare FROM grain_a").toInt(), 14000);
            EXPECT_EQ(stored("SELECT parent_serial_number FROM grain_a").toInt(), -2) << "weighed in one pass, the ticket reads Complete";
            // No operator is listed yet: SQLite knows no users, so the one signed in to the
            // computer weighed the load; on a server the database login.
            const QString weigher = db()->rdbmsKind() == Data::Engine::SQLite ? Sys::CurrentUserName() : stored("SELECT current_user").toString();
            // Checked by itself because the comparison below would also hold if both names were
            // empty.
            EXPECT_FALSE(weigher.isEmpty());
            EXPECT_EQ(stored("SELECT weighed_by FROM grain_a").toString(), weigher);
        } else {
            EXPECT_EQ(alertsSince(alerts), QStringList{": Negative Net weight"});
            EXPECT_EQ(screen->LastSerialNumber, -1);
        }
    }
}

// An indicator reporting motion: the operator is asked before a ticket is stored from it; No
// stores nothing, Yes stores the reading.
TEST_P(AgriScreenComplete, AReadingInMotionIsStoredOnlyWhenTheOperatorTakesIt)
{
    // The indicator sends 30000 with the status text M. The text has no meaning until a scale
    // condition maps it to motion, which the block below stores for Scale1.
    const QString port = startIndicator(30000, QStringLiteral("M"));
    ASSERT_FALSE(port.isEmpty());
    addTcpScales({QStringLiteral("Scale1")}, port);
    {
        // This module serves only to reach the scale settings, and the braces end its life before
        // the screen is made. The condition has to be posted by then, since the screen's own scale
        // module is opened afterwards and must find it.
        TDMScale settingsOwner(nullptr, nullptr, nullptr);
        settingsOwner.Settings->EnsureScale(QStringLiteral("Scale1"));
        Data::Dataset *conditions = settingsOwner.Settings->QueryScaleCondition;
        conditions->append();
        conditions->fieldByName(QStringLiteral("description"))->setValue(QStringLiteral("Motion"));
        conditions->fieldByName(QStringLiteral("condition_str"))->setValue(QStringLiteral("M"));
        conditions->fieldByName(QStringLiteral("enabled"))->setValue(1);
        conditions->post();
    }
    makeScreen();
    // The timer's handler is called directly, so the test need not wait for the timer to fire.
    // ScaleModule() is used only after this call.
    screen->TimerOpenScaleTimer();
    ASSERT_NE(screen->ScaleModule(), nullptr);
    // Both halves of the condition are needed. Print clicked before the weight has arrived would
    // test a missing weight, and clicked before the motion bit is set it would raise no question.
    ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == 30000 && (screen->ScaleModule()->Status & ScaleStatusMotion) != 0; }, 10000));
    keyLoad(14000);
    const QString question = QStringLiteral("The scale is in motion: the weight is not settled.\n\nDo you want to store this weight anyway?");
    answerer->setButton(Ui::mbNo);
    qsizetype told = answerer->texts().size();
    clickPrint();
    EXPECT_EQ(textsSince(told), QStringList{question});
    EXPECT_EQ(tickets(), 0) << "no ticket from a moving reading";

    // The same load is printed again without being keyed a second time, so the No above must have
    // left the tare on the pad: 30000 - 14000 = 16000.
    answerer->setButton(Ui::mbYes);
    told = answerer->texts().size();
    clickPrint();
    // Only the first message is compared, so the question has to come before anything else Print
    // may say. value(0) gives an empty string when nothing was told, which fails the check without
    // reading past the end of the list.
    EXPECT_EQ(textsSince(told).value(0), question);
    ASSERT_EQ(tickets(), 1);
    EXPECT_EQ(stored("SELECT gross FROM grain_a").toInt(), 30000);
    EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), 16000);
}

// Frames damaged over the line (letters between the digits, a byte above 127 among them) leave
// the last good weight on show: no ticket is stored from them and the operator reads why. A whole
// frame in pounds, which this kilogram scale's unit table cannot convert, is no weight in
// kilograms either: the operator reads both units. The next whole frame in kilograms stores.
TEST_P(AgriScreenComplete, ADamagedFrameOrAnotherUnitStoresNothingAndTheOperatorIsToldWhy)
{
    ASSERT_NO_FATAL_FAILURE(openOnScale(30000));
    keyLoad(14000);
    // 41,050 damaged two ways; the same load's 90,500 lb.
    const RefusedReading cases[] = {{QStringLiteral("\\x02 41AB50 kg\\r"), DamagedFrameTold},
                                    {QStringLiteral("\\x02 41\\xB050 kg\\r"), DamagedFrameTold},
                                    {QStringLiteral("\\x02 90500 lb\\r"), PoundsOnAKilogramScaleTold, true}};
    // Refused readings are told with a message to confirm and not with a question, so the answerer
    // presses OK.
    answerer->setButton(Ui::mbOK);
    TDMScale *scale = screen->ScaleModule();
    for (const RefusedReading &c : cases) {
        SCOPED_TRACE(c.frame.toStdString());
        // The damaged frames counted before this one is played. takenBy gets this number together
        // with the scale, so that the wait can tell the new frame from those of earlier cases.
        const int frames = scale->DamagedFrames;
        ASSERT_TRUE(indicator->play(c.frame));
        ASSERT_TRUE(waitUntil([&] { return c.takenBy(*scale, frames); }, 10000));
        // Counted after the scale has taken the frame and just before the click, so the one
        // expected message is the one Print gives.
        const qsizetype shown = answerer->texts().size();
        clickPrint();
        EXPECT_EQ(textsSince(shown), QStringList{c.told});
        EXPECT_EQ(tickets(), 0) << "no ticket from this reading";
    }

    ASSERT_TRUE(indicator->play(QStringLiteral("\\x02 41050 kg\\r")));
    // The weight alone is not enough: after a refused frame the screen goes on showing the last
    // good weight, and HasWeight() says whether the scale has one that may be stored. The net is
    // then 41050 - 14000 = 27050.
    ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == 41050 && scale->HasWeight(); }, 10000));
    clickPrint();
    ASSERT_EQ(tickets(), 1);
    EXPECT_EQ(stored("SELECT gross FROM grain_a").toInt(), 41050);
    EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), 27050);
}

// This kilogram scale on a database that keeps pounds: a frame naming no unit may be in either,
// and 18,620 kg kept as 18,620 lb would be less than half the load. Nothing is stored and the
// operator reads why; sent with its unit, the same Print stores 18,620 kg / 0.45359237 =
// 41,050.07 -> 41,050 lb.
TEST_P(AgriScreenComplete, AFrameNamingNoUnitOnAKilogramScaleOfAPoundDatabaseStoresNothing)
{
    // The screen is opened, and its scale read, while the table still keeps kilograms. The change
    // to pounds comes afterwards, so Print has to go by the table as it is at the click and not by
    // what was true at opening.
    ASSERT_NO_FATAL_FAILURE(openOnScale(30000));
    keyLoad(14000);
    // The site's table keeps pounds from here on (another computer made the database).
    UseTheImperialUnitTable(*db());
    answerer->setButton(Ui::mbOK);
    TDMScale *scale = screen->ScaleModule();
    ASSERT_TRUE(indicator->play(QStringLiteral("\\x02 18620\\r")));
    // An empty RefusedUnit beside UnitRefused marks a frame that named no unit. Waiting for the
    // flag alone would also accept the refusal of a unit that was named.
    ASSERT_TRUE(waitUntil([&] { return scale->UnitRefused && scale->RefusedUnit.isEmpty(); }, 10000));
    const qsizetype shown = answerer->texts().size();
    clickPrint();
    EXPECT_EQ(textsSince(shown), QStringList{NoUnitOnAKilogramScaleTold});
    EXPECT_EQ(tickets(), 0) << "no kilograms stored as pounds";

    ASSERT_TRUE(indicator->play(QStringLiteral("\\x02 18620 kg\\r")));
    // The refusal has to be lifted as well as the weight present; otherwise the click could still
    // meet the state left by the frame without a unit.
    ASSERT_TRUE(waitUntil([&] { return !scale->UnitRefused && scale->HasWeight(); }, 10000));
    clickPrint();
    ASSERT_EQ(tickets(), 1) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(stored("SELECT gross FROM grain_a").toInt(), 41050);
}

// Widths are measured three times over: fitted to an empty list, fitted again after the grouping
// was changed and changed back, and at last with two rows. Only the last is checked, so a fit left
// over from the empty list would show up as cut text.
TEST_P(AgriScreenComplete, AStoredTicketShowsWholeInTheDaysTotalsOnTheSmallestScreen)
{
    // A computer with no language of its own set writes the day "21 Dec 2026".
    const QLocale language;
    QLocale::setDefault(QLocale::c());
    // An ASSERT that fails returns from the test at once, so the default locale is put back by a
    // guard and not by a last line. The guard holds its own copy of the locale that was the
    // default before.
    const auto restore = qScopeGuard([language] { QLocale::setDefault(language); });
    ASSERT_NO_FATAL_FAILURE(openOnScale(30000));
    // The room a 1366 x 768 screen leaves the screen beside the main window's side bar.
    screen->resize(1296, 690);
    // The screen is really shown, since the sizes of the header and the viewport are read from a
    // laid-out window.
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    auto *view = qobject_cast<Ui::GridTableView *>(screen->cxGridTotalsByDate->activeView());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->visibleRowCount(), 0) << "the day starts empty: the columns fit their captions";
    // The operator looks at the totals by customer and back: fitted again to the empty list.
    for (const char *grouping : {"Customer", "Material"})
        screen->cxComboBoxDailyTotalsGroupByName->setCurrentText(QLatin1String(grouping));
    // Lets the posted events run while the list is still empty, so that a fit caused by the
    // grouping does not happen only after the rows have come.
    QApplication::processEvents();
    // Two loads, the second of a material whose code is longer than its column's caption.
    const QString materials[] = {QStringLiteral("WHEAT"), QStringLiteral("DURUM-AMBER-NO2")};
    // The material is set after keyLoad because keyLoad leaves WHEAT on the pad; the other way
    // round, both loads would be WHEAT. With the totals grouped by material, two different codes
    // give the two rows waited for below.
    for (const QString &material : materials) {
        keyLoad(10000);
        setPad("material_code", material);
        clickPrint();
    }
    ASSERT_EQ(tickets(), 2);
    ASSERT_TRUE(WaitFor([&] { return view->visibleRowCount() == 2; }, 20000)) << "the stored tickets are in the totals";
    QApplication::processEvents();

    const QTableView *table = view->table();
    const auto *header = qobject_cast<const Ui::GridHeaderView *>(table->horizontalHeader());
    ASSERT_NE(header, nullptr);
    // The room Qt's common style keeps at each side of a cell's text: the focus frame margin and
    // one pixel more. A metric of 2 makes 3 a side, so a text 50 pixels wide needs a column of 56.
    const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    int shown = 0;
    for (int section = 0; section < int(view->columns().size()); ++section) {
        // A hidden column has no text to cut and takes no room, so it is left out of both the text
        // checks and the sum of widths.
        if (table->isColumnHidden(section))
            continue;
        // The same number picks the column here and its width and hidden state in the table, so
        // the view's columns stand in the order of the table's logical sections.
        const Ui::GridColumn *column = view->columns()[section];
        const std::string caption = column->shownCaption().toStdString();
        const int width = header->sectionSize(section);
        shown += width;
        bool cut = false;
        // The header reports through the pointer whether the caption had to be shortened to fit
        // the width. The cell texts and the footer are measured by hand below.
        header->shownText(section, width, &cut);
        EXPECT_FALSE(cut) << caption;
        for (const QString &text : {view->displayText(0, column), view->displayText(1, column), view->footerText(column)})
            EXPECT_LE(table->fontMetrics().horizontalAdvance(text) + 2 * margin, width) << caption << ": " << text.toStdString();
    }
    // Columns that each fit their text could still be wider together than the view and push the
    // last ones behind a scroll bar, hence the check on the sum.
    EXPECT_LE(shown, table->viewport()->width()) << "no column lies out of sight";
    // The totals and the day's tickets are read-only: no page of them shows a navigator, whose
    // editing buttons could never be pressed.
    QComboBox *grouping = screen->cxComboBoxDailyTotalsGroupByName;
    for (int item = 0; item < grouping->count(); ++item) {
        grouping->setCurrentIndex(item);
        QApplication::processEvents();
        // Each grouping has its own view, so the active one is fetched again after every change;
        // the pointer taken at the start would go on naming the first page.
        const auto *page = qobject_cast<Ui::GridTableView *>(screen->cxGridTotalsByDate->activeView());
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->isVisible()) << grouping->currentText().toStdString();
        EXPECT_FALSE(page->navigator()->isVisible()) << grouping->currentText().toStdString();
    }
}

// One Print over, at or under a truck's limit: what the operator presses and what must come of it.
// An overload of 0 is a stored ticket too, which is why "nothing stored" is -1.
struct OverloadCase {
    const char *name;
    const char *truck;
    int weight;
    Ui::MsgDlgBtn answer;
    const char *question; // null: none is asked
    int storedOverload;   // -1: nothing is stored
};

// The overload is the scale's weight less the allowed 20000, and only a result above zero counts:
// 20000 gives 0 and no question, 20001 gives 1. Truck OV leaves the choice to the operator, while
// truck NO at 20500 is 500 over and gets a message with no choice.
TEST_P(AgriScreenComplete, OverTheAllowedWeightTheOperatorIsAskedOrRefused)
{
    const OverloadCase cases[] = {
        {"at the allowed weight", "OV", 20000, Ui::mbOK, nullptr, 0},
        {"one over, printed anyway", "OV", 20001, Ui::mbYes,
         "Truck ID [OV] is overloaded by 1 kg.\n\nAre you sure you want to print?\n", 1},
        {"one over, not printed", "OV", 20001, Ui::mbNo, "Truck ID [OV] is overloaded by 1 kg.\n\nAre you sure you want to print?\n", -1},
        {"a truck that may not leave overloaded", "NO", 20500, Ui::mbOK,
         "Truck ID [NO] is overloaded by 500 kg.\n\nThis Truck cannot weigh out overloaded.\n", -1},
    };
    for (const OverloadCase &c : cases) {
        SCOPED_TRACE(c.name);
        screen.reset();
        db()->execSQL("DELETE FROM grain_a");
        ASSERT_NO_FATAL_FAILURE(openOnScale(c.weight));
        setPad("truck_id", QString::fromLatin1(c.truck));
        setPad("material_code", QStringLiteral("WHEAT"));
        // The amounts in the table of cases all rest on this limit, so a case stops here if the
        // truck brought another one.
        ASSERT_EQ(screen->AllowedWeight, 20000);
        answerer->setButton(c.answer);
        const qsizetype told = answerer->texts().size();
        clickPrint();
        // Back to OK before the next case opens its screen, so that a No meant for the overload
        // question answers nothing else.
        answerer->setButton(Ui::mbOK);
        // Other messages of the same click are let through; only those about the overload are
        // compared.
        const QStringList questions = textsSince(told).filter("overloaded");
        if (c.question)
            EXPECT_EQ(questions.join("|").toStdString(), c.question);
        else
            EXPECT_TRUE(questions.isEmpty()) << questions.join("|").toStdString();
        ASSERT_EQ(tickets(), c.storedOverload < 0 ? 0 : 1);
        if (c.storedOverload >= 0) {
            EXPECT_EQ(stored("SELECT overload FROM grain_a").toInt(), c.storedOverload);
        }
    }
}

TEST_P(AgriScreenComplete, AnImperialSiteNamesTheOverloadInPounds)
{
    // The measurement system is set before the screen is opened. The difference 20010 - 20000 = 10
    // stands in the question as it is, with lb in place of kg and no conversion.
    useMeasurementSystem(1);
    ASSERT_NO_FATAL_FAILURE(openOnScale(20010));
    setPad("truck_id", QStringLiteral("OV"));
    answerer->setButton(Ui::mbNo);
    const qsizetype told = answerer->texts().size();
    clickPrint();
    EXPECT_EQ(textsSince(told).filter("overloaded").join("|").toStdString(), "Truck ID [OV] is overloaded by 10 lb.\n\nAre you sure you want to print?\n");
}

TEST_P(AgriScreenComplete, AnOrderItemOfAnotherTableStoresAndPrintsThere)
{
    // The three rows are inserted from the customer down to the item because each SELECT takes its
    // parent's row_id; a missing parent would insert nothing and raise no error. The item's
    // ticket_table is what names grain_b.
    db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('C1', 'Prairie Farms')");
    db()->execSQL("INSERT INTO vndrel30_contract (customer_row_id, customer_id, contract_id, description) "
                  "SELECT row_id, customer_id, 'O1', 'O1' FROM vndrel30_customer WHERE customer_id = 'C1'");
    db()->execSQL("INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, material_code, description, ticket_table) "
                  "SELECT row_id, contract_id, 'CORN', 'CORN', 'Corn', 'grain_b' FROM vndrel30_contract WHERE contract_id = 'O1'");
    ASSERT_NO_FATAL_FAILURE(openOnScale(30000));
    keyLoad(10000);
    // No ticket table is chosen by hand. Customer, order and item on the pad have to lead the
    // ticket to grain_b, and the count of 0 in grain_a shows that it was not stored in both.
    setPad("customer_id", QStringLiteral("C1"));
    setPad("contract_id", QStringLiteral("O1"));
    setPad("item", QStringLiteral("CORN"));
    setPad("material_code", QStringLiteral("CORN"));
    const qsizetype told = answerer->texts().size();
    clickPrint();

    ASSERT_EQ(tickets("grain_b"), 1) << textsSince(told).join("\n").toStdString();
    EXPECT_EQ(tickets("grain_a"), 0);
    EXPECT_EQ(screen->LastTicketTable, "grain_b");
    EXPECT_EQ(stored("SELECT net FROM grain_b").toInt(), 20000);
    const int number = stored("SELECT ticket_number FROM grain_b").toInt();
    QPdfDocument copy;
    // Loading must succeed before the text is read. The number found on the first page then ties
    // the copy to this ticket, where the file's name alone would not show what was printed.
    ASSERT_EQ(copy.load(dir.filePath(QStringLiteral("grain_b/S%1.pdf").arg(number))), QPdfDocument::Error::None)
        << "grain_b's printer row printed it";
    EXPECT_TRUE(copy.getAllText(0).text().contains(QString::number(number)));
}

TEST_P(AgriScreenComplete, AnEmptyItemIsStoredAsTheMaterialCodeOnlyOnSQLite)
{
    ASSERT_NO_FATAL_FAILURE(openOnScale(30000));
    keyLoad(10000);
    // A null QVariant empties the item. The material stays the WHEAT that keyLoad leaves, and that
    // is the value SQLite stores in the item's place.
    setPad("item", QVariant());
    clickPrint();
    ASSERT_EQ(tickets(), 1);
    const QVariant item = stored("SELECT item FROM grain_a");
    if (GetParam() == TicketEngine::SQLite)
        EXPECT_EQ(item.toString(), "WHEAT");
    else
        EXPECT_TRUE(item.isNull() || item.toString().isEmpty()) << item.toString().toStdString();
    EXPECT_EQ(stored("SELECT manual_gross FROM grain_a").toInt(), 0);
    EXPECT_EQ(stored("SELECT overload FROM grain_a").toInt(), 0);
    EXPECT_EQ(pad()->fieldByName("item_qty")->asInteger(), 0);
}

TEST_P(AgriScreenComplete, ARefusedTicketIsToldAndNothingIsPrinted)
{
    // A second ticket of the same truck breaks a rule of this site's database.
    db()->execSQL("CREATE UNIQUE INDEX grain_a_one_per_truck ON grain_a (truck_id)");
    ASSERT_NO_FATAL_FAILURE(openOnScale(30000));
    keyLoad(10000);
    clickPrint();
    ASSERT_EQ(tickets(), 1);
    // Kept so that the refusal can be compared with it: after a failed store the last serial
    // number has to go on naming the first ticket, not -1 and not a number that was never stored.
    const int first = screen->LastSerialNumber;
    keyLoad(10000);
    const qsizetype told = answerer->texts().size();
    // Called directly, without the button, to read the result: -1 stands for a ticket that was not
    // stored.
    EXPECT_EQ(screen->CompleteTicket(), -1);
    EXPECT_EQ(tickets(), 1);
    ASSERT_FALSE(textsSince(told).isEmpty()) << "the refusal is told";
    // The engines word the refusal differently. SQLite names the column and says UNIQUE, others
    // name the index, so either is accepted in any case of letters.
    EXPECT_TRUE(textsSince(told).join("\n").contains("grain_a_one_per_truck", Qt::CaseInsensitive) ||
                textsSince(told).join("\n").contains("unique", Qt::CaseInsensitive))
        << textsSince(told).join("\n").toStdString();
    EXPECT_EQ(screen->LastSerialNumber, first) << "the last ticket stays the one stored";
    EXPECT_EQ(QDir(dir.filePath("grain_a")).entryList(QDir::Files).size(), 1) << "only the first ticket was printed";
}

TEST_P(AgriScreenComplete, ATicketTableNameThatIsNoTableIsRefusedBeforeAnyInsert)
{
    db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description) VALUES ('t x', 'Bad')");
    ASSERT_NO_FATAL_FAILURE(openOnScale(30000));
    keyLoad(10000);
    // The register's row as another client wrote it.
    ASSERT_TRUE(screen->TicketNumberList->locate("table_name", "t x"));
    const qsizetype told = answerer->texts().size();
    clickPrint();
    EXPECT_EQ(tickets(), 0);
    ASSERT_FALSE(textsSince(told).isEmpty());
    EXPECT_TRUE(textsSince(told).join("\n").contains("t x")) << textsSince(told).join("\n").toStdString();
    EXPECT_EQ(screen->LastSerialNumber, -1);
}

// Every test above runs once per engine, each time with its own SetUp. Where engines are meant to
// differ, as with the weigher's name or the empty item, the test itself branches.
INSTANTIATE_TEST_SUITE_P(Engines, AgriScreenComplete, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
