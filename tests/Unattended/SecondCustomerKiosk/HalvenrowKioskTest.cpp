// The second customer's kiosk at the scale: the tile that opens it, its own words and
// instruction files, what a card of a stored-tare truck does, the one-pass ticket's CSV copy
// and what a driver is told when a ticket cannot be stored.
#include <QAbstractItemModel>
#include <QDir>
#include <QTableView>

#include "Settings/Folders/DMFolderUtils.h"
#include "Shell/TileScreens.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Tickets/Data/OtherComputer.h"
#include "Unattended/ReferenceTerminal/TerminalWeighingFixture.h"
#include "Unattended/SecondCustomerKiosk/Data/DMUnattendedHalvenrow.h"
#include "Unattended/SecondCustomerKiosk/Data/TicketCsvExport.h"

namespace {

// Plays a driver's visit at the kiosk with a simulated scale and card reader, then checks the
// page, the message shown, the stored row, the CSV copy, the log and the print jobs. A test
// prepares the database, the printer row and the CSV settings first, then opens the kiosk and puts
// a weight on the scale. From there the visit goes on by taps and wizard buttons or by a held
// card, which runs by itself to a message on the Print page. Stored rows are told apart by
// parent_serial_number, -1 for an open weigh-in and -2 for a finished ticket. Tests with several
// visits either reset the frame between them or let the kiosk return to its zero page.
class HalvenrowKiosk : public TerminalWeighingFixture {
protected:
    void SetUp() override
    {
        TerminalWeighingFixture::SetUp();
        // A skip in the base SetUp ends only that function, so it has to be asked for here.
        // Without the return, the reader would be set up on a fixture that was not prepared.
        if (IsSkipped())
            return;
        // This ini lies in the program's settings folder and not in a temporary one, so it is
        // removed before the test as well as after it. One left by an aborted run would otherwise
        // direct the copies.
        csvFile = QDir(TDMFolderUtils().GetSettingsFolder()).filePath(QStringLiteral("TDMUnattendedHalvenrow.ini"));
        QFile::remove(csvFile);
        useCardReader();
    }
    void TearDown() override
    {
        TerminalWeighingFixture::TearDown();
        QFile::remove(csvFile);
        for (const QString &file : std::as_const(instructionFiles))
            QFile::remove(file);
    }

    // The cast is unchecked and holds because both suites below pass UnattendedModule::Halvenrow
    // alone.
    TFrameUnattendedTouchHalvenrow *kiosk() const { return static_cast<TFrameUnattendedTouchHalvenrow *>(frame.get()); }

    // The kiosk at the scale, the reader on its simulator, the wait for zero over.
    void openAtTheScale()
    {
        open();
        pointTheReader();
        frame->TimerWaitForVehicle->setInterval(100);
        // Ten minutes, so that the printed message is not cleared while a test still reads it.
        // Tests that want the kiosk to move on set a short interval themselves.
        frame->TimerClearTicketPrinted->setInterval(600000);
        // The zero weight ends the wait for zero and brings up the vehicle type page. A test puts
        // its truck's weight on the scale after this.
        weigh(0);
        ASSERT_EQ(page(), Page::PageVehicleType);
    }

    void storedTare(const QString &truck, int value)
    {
        db()->execSQL("UPDATE vndrel30_truck SET use_stored_tare = :v WHERE truck_id = :t", {value, truck});
    }
    // The card held and its ticket's path run to an end (a message on the Print page).
    void cardPrints(const QByteArray &card)
    {
        holdCard(card);
        // The assertion ends this helper and not the test, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE. Otherwise they would go on to read a ticket that was never
        // stored.
        ASSERT_TRUE(WaitFor([&] { return !printMessage().isEmpty(); }, 20000)) << frameLogText();
    }

    void csvTo(const QString &folder, const QByteArray &more = {})
    {
        QFile file(csvFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The extra text lands in the [CSV] section, so it holds plain key=value lines. Call this
        // before the kiosk is opened, as the tests here do.
        file.write("[CSV]\npath=" + folder.toUtf8() + "\n" + more);
    }

    void instructions(const QString &moduleFolder, int wizardPage, const QByteArray &text)
    {
        const QString folder = DMDatabase->GetCommonSQLFolderName() + "/" + moduleFolder;
        ASSERT_TRUE(QDir().mkpath(folder));
        // The file is named by the number of the wizard page it belongs to, and the module folder
        // decides which kiosk it is for.
        QFile file(folder + QStringLiteral("/%1.bbcode").arg(wizardPage));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        instructionFiles << file.fileName();
    }

    QString csvFile;
    QStringList instructionFiles;
    QTemporaryDir out;
};

TEST_P(HalvenrowKiosk, TheTileOfViewTypeEightOpensThisKioskAndItsScale)
{
    RegisterHalvenrowKioskScreen();
    const TTileScreen *screen = TileScreens::Find(QStringLiteral("TFrameUnattendedTouchHalvenrow"));
    ASSERT_NE(screen, nullptr);
    Sys::SetCommandLineArguments(arguments);
    TTileScreenContext context;
    // Creating the screen leaves the scale port closed. The port opens in afterShow, which also
    // starts the wait for zero, so the order of the checks below matters.
    std::unique_ptr<QWidget> made(screen->create(context));
    auto *opened = qobject_cast<TFrameUnattendedTouchHalvenrow *>(made.get());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->objectName(), "TFrameUnattendedTouchHalvenrow");
    // The inherited frame works through DataModule(), so it must hold this kiosk's module and not
    // the terminal's.
    EXPECT_NE(dynamic_cast<TDMUnattendedHalvenrow *>(opened->DataModule()), nullptr);
    EXPECT_FALSE(opened->ScaleModule()->IsPortOpen());
    screen->afterShow(made.get(), context);
    EXPECT_TRUE(opened->ScaleModule()->IsPortOpen());
    EXPECT_TRUE(opened->WaitingForZero());
    EXPECT_TRUE(opened->TimerWaitForZero->isActive());
}

TEST_P(HalvenrowKiosk, ItSpeaksInItsOwnWordsAndReadsItsOwnInstructions)
{
    instructions("DMUnattendedHalvenrow", Page::PageOperation, "[B]Tap your operation[/B]");
    // The second file lies in the terminal's folder for a page that has none in the kiosk's own.
    // If the kiosk read the wrong folder, the text would show on its truck page.
    instructions("DMUnattended", Page::PageTruck, "the terminal's truck page");
    openAtTheScale();
    EXPECT_EQ(frame->dxLayoutLabeledItemZeroComplete->markup(),
              "The operation you selected is complete\r\n\r\n[B]Please move off the scale[/B]\r\n\r\nThank you!");
    EXPECT_EQ(frame->findChild<Ui::MarkupLabel *>("dxLayoutLabeledItemTareUpdated")->markup(),
              "Tare weight has been updated\r\n\r\nPlease move off scale");
    EXPECT_EQ(frame->findChild<Ui::MarkupLabel *>("dxLayoutLabeledItemPrintInstructions")->markup(),
              "To make corrections, tap the [B]Back[/B] button\r\n\r\nTo complete your Ticket, tap the [B]Print[/B] button");
    tapCard(Page::PageVehicleType, "TT");
    press(Button::Next);
    tapCard(Page::PageOwner, "ACME");
    press(Button::Next);
    ASSERT_EQ(page(), Page::PageTruck);
    EXPECT_FALSE(frame->dxLayoutGroupInstructions->isVisible()) << "the terminal's files are not this kiosk's";
    tapCard(Page::PageTruck, "T2");
    press(Button::Next);
    ASSERT_EQ(page(), Page::PageOperation);
    EXPECT_TRUE(frame->dxLayoutGroupInstructions->isVisible());
    EXPECT_EQ(frame->dxLayoutLabeledItemInstructions->markup(), "[B]Tap your operation[/B]");
    // The member and the object found by name must be one and the same widget, so that code using
    // either one reaches the same message.
    EXPECT_EQ(frame->findChild<QObject *>("dxLayoutGroupMsgProcessing"), kiosk()->dxLayoutGroupMsgProcessing);
}

// What a card read on a selection page does, by the truck's use_stored_tare, whether the truck
// has an open weigh-in and whether the driver has tapped a wizard button first.
TEST_P(HalvenrowKiosk, ACardGoesTheWayItsTrucksStoredTareSays)
{
    printerRow();
    enum Outcome { OnePass, Completion, WeighIn, OperationPage };
    const struct {
        int useStoredTare;
        bool weighedIn;
        bool tappedFirst;
        Outcome outcome;
    } cases[] = {
        // A stored-tare truck with a weigh-in of its own completes it: a fresh one-pass ticket would
        // leave the weigh-in open for good.
        {1, true, false, Completion},  {1, false, false, OnePass},   {1, true, true, Completion}, {0, true, false, OperationPage},
        {2, false, false, WeighIn}, {2, true, false, Completion}, {-1, false, false, WeighIn}, {-1, true, false, Completion},
    };
    // Example: {2, false, false} finds no open weigh-in and ends with one new row of parent -1.
    // With weighedIn set, the same truck ends with that earlier row completed and no second one.
    for (const auto &c : cases) {
        const std::string name = "use_stored_tare " + std::to_string(c.useStoredTare) + (c.weighedIn ? ", weighed in" : "")
                                 + (c.tappedFirst ? ", after a Next" : "");
        // Tickets of the cases before would spoil the row counts, which are exact for each case.
        db()->execSQL("DELETE FROM tickets_a");
        storedTare("T2", c.useStoredTare);
        // The weigh-in is stored before the kiosk opens. Its serial number is kept to prove later
        // that this very row was completed.
        const int open = c.weighedIn ? weighedInElsewhere("T2") : 0;
        openAtTheScale();
        weigh(30000);
        if (c.tappedFirst)
            press(Button::Next);
        // What the driver sees while the row is written.
        bool processingShown = false;
        QString processingText;
        // beforePost is emitted just before the row is written, the moment at which the processing
        // message has to be on screen. The lambda writes to locals of this pass, so the frame,
        // which is the connection's context, is reset before the next pass starts.
        QObject::connect(frame->DataModule()->QueryTicketInsert, &Data::Dataset::beforePost, frame.get(), [&] {
            // What the driver sees of it while the row is written: dark text where it stands.
            Ui::MarkupLabel *label = kiosk()->dxLayoutImageItemProcessing;
            const QImage seen = frame->dxWizardControl1->grab().toImage();
            // The label's place is mapped into the wizard's coordinates, because the picture was
            // grabbed from the wizard. The loops stop at the picture's edge in case the label
            // reaches past it.
            const QRect place(label->mapTo(frame->dxWizardControl1, QPoint(0, 0)), label->size());
            int dark = 0;
            for (int y = place.top(); y <= place.bottom() && y < seen.height(); ++y)
                for (int x = place.left(); x <= place.right() && x < seen.width(); ++x)
                    dark += qGray(seen.pixel(x, y)) < 128 ? 1 : 0;
            // A visible label does not prove that its text was painted, so more than 20 dark
            // pixels, with a grey value below 128, are required too.
            processingShown = label->isVisibleTo(frame.get()) && dark > 20;
            processingText = label->markup();
            // Pictures are saved only when the environment variable is set, so a normal run writes
            // none.
            if (const QString shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !shots.isEmpty() && processingShown)
                seen.save(QDir(shots).filePath(QStringLiteral("halvenrow-processing.png")));
        });
        if (c.outcome == OperationPage) {
            holdCard("card-2");
            ASSERT_TRUE(WaitFor([&] { return page() == Page::PageOperation; }, 10000)) << name << "\n" << frameLogText();
            EXPECT_EQ(frame->Operation(), 0) << name;
            // The single row is the weigh-in stored beforehand. Operation 0 means the driver still
            // has to choose.
            EXPECT_EQ(rowsOf("T2").size(), 1) << name << ": nothing is written";
            // This branch skips the end of the loop, so it has to drop its frame here.
            frame.reset();
            continue;
        }
        ASSERT_NO_FATAL_FAILURE(cardPrints("card-2")) << name;
        const QList<QVariantMap> rows = rowsOf("T2");
        switch (c.outcome) {
        case OnePass:
            ASSERT_EQ(rows.size(), c.weighedIn ? 2 : 1) << name;
            EXPECT_EQ(rows.last().value("parent_serial_number").toInt(), -2) << name;
            EXPECT_EQ(rows.last().value("tare").toInt(), 12000) << name << ": T2's stored tare";
            if (c.weighedIn) {
                EXPECT_EQ(rows.first().value("parent_serial_number").toInt(), -1) << name << ": the weigh-in stays open";
            }
            EXPECT_TRUE(processingShown) << name;
            EXPECT_EQ(processingText, "A new Ticket is being created for Truck ID T2") << name;
            // The message is seen during the write, so it must be gone again once the ticket is
            // printing.
            EXPECT_FALSE(kiosk()->dxLayoutGroupMsgProcessing->isVisibleTo(frame.get())) << name;
            EXPECT_EQ(printMessage(), "The Ticket is printing") << name;
            break;
        case Completion:
            ASSERT_EQ(rows.size(), 1) << name;
            // Same serial number and still one row: the weigh-in was completed in place, now with
            // parent -2 and the 30000 on the scale as gross.
            EXPECT_EQ(rows.first().value("serial_number").toInt(), open) << name;
            EXPECT_EQ(rows.first().value("parent_serial_number").toInt(), -2) << name;
            EXPECT_EQ(rows.first().value("gross").toInt(), 30000) << name;
            EXPECT_EQ(printMessage(), "The Ticket is printing") << name;
            break;
        default:
            ASSERT_EQ(rows.size(), 1) << name;
            EXPECT_EQ(rows.first().value("parent_serial_number").toInt(), -1) << name;
            EXPECT_EQ(rows.first().value("zone").toString(), "") << name << ": T2 names no zone, and its card chose none";
            EXPECT_EQ(printMessage(), "Your Truck has been Weighed In\r\n\r\nPlease move off the scale") << name;
            // The text about a new ticket belongs to the one-pass path. A weigh-in stores a row as
            // well but must not show it.
            EXPECT_FALSE(processingShown) << name;
            break;
        }
        frame.reset();
    }
}

TEST_P(HalvenrowKiosk, AfterACardTheTruckWeighedIsTheCardsTruck)
{
    storedTare("T2", 0);
    // Z2 and M2 are not the first rows of their lists, so a list that jumped back to its start
    // would show up in the checks below.
    db()->execSQL("UPDATE vndrel30_truck SET zone = 'Z2', contract_item = 'M2' WHERE truck_id = 'T2'");
    openAtTheScale();
    weigh(14000);
    holdCard("card-2");
    ASSERT_TRUE(WaitFor([&] { return page() == Page::PageOperation; }, 10000)) << frameLogText();
    TDMUnattended *data = frame->DataModule();
    // T1 is the first truck of TT and ACME: re-reading the list would have gone back to it.
    EXPECT_EQ(current(data->QueryTruck, "truck_id"), "T2");
    EXPECT_EQ(current(data->QueryOrderItem, "item"), "M2");
    EXPECT_EQ(current(data->QueryZone, "zone"), "Z2");
    QTest::mouseClick(frame->cxButtonWeighIn, Qt::LeftButton);
    ASSERT_EQ(page(), Page::PageCustomer);
    // Next is pressed without a tap on any page, so the item and zone stored at the end can only
    // be those the card brought.
    while (page() != Page::PagePrint)
        press(Button::Next);
    press(Button::Finish);
    const QList<QVariantMap> rows = rowsOf("T2");
    ASSERT_EQ(rows.size(), 1) << frameLogText();
    // The first weighing is stored as the tare. It differs from T2's stored tare of 12000, so the
    // two cannot be confused.
    EXPECT_EQ(rows.first().value("tare").toInt(), 14000);
    EXPECT_EQ(rows.first().value("item").toString(), "M2");
    EXPECT_EQ(rows.first().value("zone").toString(), "Z2");
    EXPECT_TRUE(rowsOf("T1").isEmpty());
}

TEST_P(HalvenrowKiosk, OnlyTheOnePassTicketIsCopiedToTheCustomersFile)
{
    csvTo(out.path());
    printerRow();
    // A weigh-in and its completion by touch.
    open();
    toPrintPage("T1", frame->cxButtonWeighIn);
    weigh(14000);
    press(Button::Finish);
    ASSERT_GT(frame->LastSerialNumber(), 0) << frameLogText();
    frame.reset();
    open();
    weigh(30000);
    // With 30000 on the scale the wait for zero would not end by itself, so it is cleared through
    // the action.
    frame->ActionClearWaitForZero->trigger();
    ASSERT_NO_FATAL_FAILURE(toOperationPage("T1"));
    QTest::mouseClick(frame->cxButtonWeighOut, Qt::LeftButton);
    while (page() != Page::PagePrint)
        press(Button::Next);
    weigh(36000);
    press(Button::Finish);
    ASSERT_EQ(printMessage(), "The Ticket is printing") << frameLogText();
    // Checked after the completion and before the card, so the one file found later can only come
    // from the one-pass ticket.
    EXPECT_TRUE(FilesBelow(out.path()).isEmpty());
    frame.reset();

    // The card of a stored-tare truck: a one-pass ticket, copied once.
    openAtTheScale();
    weigh(40000);
    ASSERT_NO_FATAL_FAILURE(cardPrints("card-2"));
    const int serial = frame->LastSerialNumber();
    ASSERT_GT(serial, 0) << frameLogText();
    const QVariantMap row = storedRow("tickets_a", serial);
    const QString file = TTicketCsvExport::DateText(row["ticket_date"].toDate(), QLocale()) + "/" + row["ticket_number"].toString() + ".csv";
    // The full list is compared, so a late copy of the touch visit's ticket would fail here too.
    ASSERT_EQ(FilesBelow(out.path()), QStringList({file}));
    QFile csv(out.filePath(file));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("\"serial_number\",\"ticket_number\",\"ml_uuid\""));
    const QList<QByteArray> values = lines[1].trimmed().split(',');
    ASSERT_EQ(values.size(), 40);
    EXPECT_EQ(values[0], QByteArray::number(serial));
    EXPECT_EQ(values[8], "T2");
    EXPECT_EQ(values[20], "") << "T2 names no zone, and its card chose none";
    EXPECT_EQ(values.mid(21, 2), QList<QByteArray>({"40000", "12000"}));
    // Three finished operations, the weigh-in, its completion and the one-pass ticket, make three
    // print jobs in all.
    EXPECT_TRUE(jobsSettleAt(3));
}

// A touch driver picks Z2; the card truck after them records its own zone, on the ticket and in
// the customer's file, and the next visit's lists start on their first rows.
TEST_P(HalvenrowKiosk, ACardAfterATouchVisitRecordsTheCardTrucksOwnZone)
{
    csvTo(out.path());
    printerRow();
    for (const char *truckZone : {"Z1", ""}) {
        SCOPED_TRACE(std::string("T2's zone: ") + truckZone);
        // An empty name is stored as NULL, not as an empty text. The second pass thus stands for a
        // truck without a zone of its own.
        db()->execSQL("UPDATE vndrel30_truck SET zone = :z WHERE truck_id = 'T2'", {*truckZone ? QVariant(truckZone) : QVariant()});
        db()->execSQL("DELETE FROM tickets_a");
        open();
        frame->TimerClearTicketPrinted->setInterval(600000);
        pointTheReader();
        frame->TimerWaitForVehicle->setInterval(100);
        weigh(0);
        ASSERT_NO_FATAL_FAILURE(toOperationPage("T1"));
        QTest::mouseClick(frame->cxButtonWeighIn, Qt::LeftButton);
        // The four cards are tapped in the order of the pages, one Next after each. M2 and Z2 are
        // not what T2 brings, so anything left over from this visit would be visible on its
        // ticket.
        for (const char *card : {"C1", "O1", "M2", "Z2"}) {
            // Stops at a page that shows no list, before a card is tapped on it.
            ASSERT_NE(frame->GridOfPage(page()), nullptr) << "page " << page();
            tapCard(page(), QLatin1String(card));
            press(Button::Next);
        }
        ASSERT_EQ(page(), Page::PagePrint);
        weigh(14000);
        press(Button::Finish);
        const int touch = frame->LastSerialNumber();
        ASSERT_GT(touch, 0) << frameLogText();
        EXPECT_EQ(storedRow("tickets_a", touch).value("zone").toString(), "Z2");
        // Cuts the ten minutes set above to 10 ms and starts the timer, so the visit ends now and
        // the lists go back to their first rows.
        frame->TimerClearTicketPrinted->setInterval(10);
        frame->TimerClearTicketPrinted->start();
        ASSERT_TRUE(WaitFor([&] { return page() == Page::PageZero; }, 10000));
        EXPECT_EQ(frame->DataModule()->QueryCustomer->recNo(), 1);
        EXPECT_EQ(frame->DataModule()->QueryZone->recNo(), 1);

        // T2's card: a one-pass ticket with nothing of the driver before.
        weigh(0);
        weigh(40000);
        ASSERT_NO_FATAL_FAILURE(cardPrints("card-2"));
        const int serial = frame->LastSerialNumber();
        // LastSerialNumber could still be that of the touch visit. A greater number proves that
        // the card stored a row of its own.
        ASSERT_GT(serial, touch) << frameLogText();
        const QVariantMap row = storedRow("tickets_a", serial);
        EXPECT_EQ(row.value("truck_id").toString(), "T2");
        EXPECT_EQ(row.value("parent_serial_number").toInt(), -2);
        EXPECT_EQ(row.value("zone").toString(), QString::fromLatin1(truckZone));
        EXPECT_EQ(row.value("item").toString(), "M1") << "T2's own material";
        const QString file = TTicketCsvExport::DateText(row["ticket_date"].toDate(), QLocale()) + "/" + row["ticket_number"].toString() + ".csv";
        QFile csv(out.filePath(file));
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << file.toStdString();
        const QList<QByteArray> lines = csv.readAll().split('\n');
        ASSERT_GE(lines.size(), 2);
        const QList<QByteArray> values = lines[1].trimmed().split(',');
        ASSERT_EQ(values.size(), 40);
        EXPECT_EQ(values[8], "T2");
        // The file has to agree with the row: Z1 in the first pass and an empty field in the
        // second.
        EXPECT_EQ(values[20], QByteArray(truckZone));
        // The next pass opens a new kiosk, which then reads the truck with its changed zone.
        frame.reset();
    }
}

// A card truck that names no customer, order or material, after a touch visit of C1 / O1 / M2:
// its one-pass ticket and the customer's file carry none (they carried the lists' first rows,
// the customer a driver before had not even chosen).
TEST_P(HalvenrowKiosk, ACardTruckThatNamesNoOrderGetsNoneOnTheTicketOrInTheFile)
{
    csvTo(out.path());
    printerRow();
    // Taking away all four references leaves the lists with nothing to stand on for T2. The stored
    // tare keeps the card on the one-pass path.
    db()->execSQL("UPDATE vndrel30_truck SET customer_id = NULL, contract_id = NULL, contract_item = NULL, zone = NULL, use_stored_tare = 1 "
                  "WHERE truck_id = 'T2'");
    openAtTheScale();
    ASSERT_NO_FATAL_FAILURE(toOperationPage("T1"));
    QTest::mouseClick(frame->cxButtonWeighIn, Qt::LeftButton);
    for (const char *card : {"C1", "O1", "M2", "Z2"}) {
        tapCard(page(), QLatin1String(card));
        press(Button::Next);
    }
    ASSERT_EQ(page(), Page::PagePrint);
    weigh(14000);
    press(Button::Finish);
    ASSERT_GT(frame->LastSerialNumber(), 0) << frameLogText();
    frame->TimerClearTicketPrinted->setInterval(10);
    frame->TimerClearTicketPrinted->start();
    ASSERT_TRUE(WaitFor([&] { return page() == Page::PageZero; }, 10000));
    // Back to ten minutes, or the card's message would be cleared after 10 ms, before cardPrints
    // could see it.
    frame->TimerClearTicketPrinted->setInterval(600000);

    weigh(0);
    weigh(40000);
    ASSERT_NO_FATAL_FAILURE(cardPrints("card-2"));
    const QVariantMap row = storedRow("tickets_a", frame->LastSerialNumber());
    ASSERT_EQ(row.value("truck_id").toString(), "T2");
    EXPECT_EQ(row.value("parent_serial_number").toInt(), -2);
    // material_code and source are not among the truck's columns cleared above. They are checked
    // too, because a material left over from the touch visit could still fill them.
    for (const char *column : {"customer_id", "contract_id", "item", "material_code", "source", "zone"})
        EXPECT_EQ(row.value(column).toString(), "") << column;
    EXPECT_EQ(row.value("net").toInt(), 28000) << "40,000 less T2's stored tare of 12,000";
    const QString file = TTicketCsvExport::DateText(row["ticket_date"].toDate(), QLocale()) + "/" + row["ticket_number"].toString() + ".csv";
    QFile csv(out.filePath(file));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << file.toStdString();
    const QList<QByteArray> lines = csv.readAll().split('\n');
    ASSERT_GE(lines.size(), 2);
    const QList<QByteArray> names = lines[0].trimmed().split(',');
    const QList<QByteArray> values = lines[1].trimmed().split(',');
    for (const char *column : {"customer_id", "contract_id", "item"}) {
        // Header names are quoted, so the search text is too, as in "customer_id" with its quotes.
        const qsizetype at = names.indexOf(QByteArray("\"") + column + "\"");
        // A missing column would give -1, and value(-1) returns an empty array. The check below
        // would then pass without having looked at anything.
        ASSERT_GE(at, 0) << column;
        EXPECT_EQ(values.value(at), "") << column;
    }
}

TEST_P(HalvenrowKiosk, ACopyThatFailsNeverReachesTheDriver)
{
    csvTo(out.path(), "path_append_date=false\nfile_name=tickets\n");
    // The settings lead to out/tickets.csv, and a folder of that name with something in it keeps
    // the file from being written.
    ASSERT_TRUE(QDir().mkpath(out.filePath("tickets.csv/inside")));
    printerRow();
    openAtTheScale();
    weigh(40000);
    ASSERT_NO_FATAL_FAILURE(cardPrints("card-2"));
    // The driver reads the same text as after a successful copy. The failure is found in the log
    // alone.
    EXPECT_EQ(printMessage(), "The Ticket is printing");
    const int serial = frame->LastSerialNumber();
    ASSERT_GT(serial, 0);
    EXPECT_EQ(storedRow("tickets_a", serial).value("net").toInt(), 28000);
    EXPECT_TRUE(jobsSettleAt(1));
    const QString module = QStringLiteral("DMUnattendedHalvenrow");
    EXPECT_TRUE(logEntries("Database", module).contains("Database|AddCompleteTicket()|" + QString::number(serial) + "|"));
    const QStringList copyLog = logEntries("ExportTicketCSV()", module);
    ASSERT_FALSE(copyLog.isEmpty());
    EXPECT_TRUE(copyLog.last().startsWith("ExportTicketCSV()|" + out.filePath("tickets.csv") + "|")) << copyLog.last().toStdString();
}

TEST_P(HalvenrowKiosk, ATicketTheDatabaseRefusesIsNeitherPrintedNorCopied)
{
    csvTo(out.path());
    printerRow({{"pdf_write", 1}});
    // The material T2 brings now names a ticket table that does not exist, so the insert fails in
    // the database itself.
    db()->execSQL("UPDATE vndrel30_contract_item SET ticket_table = 'tickets_gone' WHERE item = 'M1'");
    openAtTheScale();
    weigh(40000);
    ASSERT_NO_FATAL_FAILURE(cardPrints("card-2"));
    EXPECT_EQ(printMessage(), "Your Ticket could not be saved.\r\n\r\nPlease see the scale office.");
    // The message was put up before the write, so the failure path has to take it down as well.
    EXPECT_FALSE(kiosk()->dxLayoutGroupMsgProcessing->isVisibleTo(frame.get()));
    EXPECT_EQ(frame->LastSerialNumber(), 0);
    // After a refusal the driver must be able to leave, go back or try again, so none of the three
    // buttons may stay disabled.
    for (Button kind : {Button::Cancel, Button::Back, Button::Finish})
        EXPECT_TRUE(button(kind)->isEnabled()) << int(kind);
    EXPECT_TRUE(jobsSettleAt(0));
    EXPECT_TRUE(pdfs().isEmpty());
    EXPECT_TRUE(FilesBelow(out.path()).isEmpty());
    // A single line for a single card: the ticket was not tried again behind the driver's back.
    EXPECT_EQ(frameLog("FinishOnePass()").size(), 1) << frameLogText();
}

TEST_P(HalvenrowKiosk, PrintAgainAfterAPrinterFailureWritesNoSecondTicketOrLine)
{
    csvTo(out.path());
    // A table caption no file may be named after fails the PDF after the row is stored.
    db()->execSQL("UPDATE vndrel30_ticket_number SET label = 'Tkt/No' WHERE table_name = 'tickets_a'");
    // The caption is read into the lookup tables, so a change in the database takes effect after
    // they are loaded again. The same holds for the repair further down.
    DMLookupTables->LoadTicketTables();
    printerRow({{"pdf_write", 1}});
    openAtTheScale();
    weigh(40000);
    ASSERT_NO_FATAL_FAILURE(cardPrints("card-2"));
    // This text differs from the one for a refused ticket, because here the row exists and Print
    // may be tapped again.
    EXPECT_EQ(printMessage(), "Your Ticket has been stored but could not be printed.\r\n\r\nTap Print to try again, or see the scale office.");
    const int stored = frame->LastSerialNumber();
    ASSERT_GT(stored, 0);
    db()->execSQL("UPDATE vndrel30_ticket_number SET label = 'Ticket #' WHERE table_name = 'tickets_a'");
    DMLookupTables->LoadTicketTables();
    press(Button::Finish);
    EXPECT_EQ(printMessage(), "The Ticket is printing") << frameLogText();
    // Print again must use the stored row. A second store would give a new serial number, a second
    // row for T2 and another line or file in the customer's folder.
    EXPECT_EQ(frame->LastSerialNumber(), stored);
    EXPECT_EQ(rowsOf("T2").size(), 1);
    const QStringList files = FilesBelow(out.path());
    ASSERT_EQ(files.size(), 1);
    QFile csv(out.filePath(files.first()));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll().count('\n'), 2) << "a header and one line";
    EXPECT_TRUE(jobsSettleAt(1));
}

TEST_P(HalvenrowKiosk, UpdateTareTheDatabaseRefusesIsLoggedAndShowsNothing)
{
    const QString refusal = QStringLiteral("tares are locked");
    // PostgreSQL needs a function for the trigger to call, while SQLite takes the statement in the
    // trigger body. Both raise the same text, which is looked for in the log.
    if (GetParam().Engine == TicketEngine::PostgreSQL) {
        db()->execSQL("CREATE FUNCTION lock_tares() RETURNS trigger AS 'BEGIN RAISE EXCEPTION ''tares are locked''; END' LANGUAGE plpgsql");
        db()->execSQL("CREATE TRIGGER lock_tares BEFORE UPDATE ON vndrel30_truck FOR EACH ROW EXECUTE FUNCTION lock_tares()");
    } else {
        db()->execSQL("CREATE TRIGGER lock_tares BEFORE UPDATE ON vndrel30_truck BEGIN SELECT RAISE(ABORT, 'tares are locked'); END");
    }
    openAtTheScale();
    ASSERT_NO_FATAL_FAILURE(toOperationPage("T2"));
    weigh(14520);
    {
        // Answers the question with Yes and collects the texts of the dialogs shown until the end
        // of this block. An error box would make it two.
        DialogAnswerer answerer(Ui::mbYes);
        QTest::mouseClick(frame->cxButtonTare, Qt::LeftButton);
        EXPECT_EQ(answerer.texts().size(), 1) << "the question alone, no error";
    }
    EXPECT_EQ(page(), Page::PageOperation);
    EXPECT_EQ(frame->Operation(), 4);
    // An active timer would mean that the kiosk shows its message about an updated tare.
    EXPECT_FALSE(frame->TimerClearTareUpdated->isActive());
    // The stored tare is still 12000 and not the 14520 on the scale.
    EXPECT_EQ(count("SELECT tare FROM vndrel30_truck WHERE truck_id = 'T2'"), 12000);
    const QStringList logged = frameLog("UpdateTruckTare()");
    ASSERT_EQ(logged.size(), 1) << frameLogText();
    EXPECT_TRUE(logged.first().startsWith("UpdateTruckTare()|T2|")) << logged.first().toStdString();
    EXPECT_TRUE(logged.first().contains(refusal)) << logged.first().toStdString();
    // The part between {IF PG} and {FI} is meant for PostgreSQL alone, which wants the table named
    // when a trigger is dropped. SQLite does not accept that clause.
    db()->execSQL("DROP TRIGGER lock_tares{IF PG} ON vndrel30_truck{FI}");
}

// The Table button shows each value whole, as the other stations' Table buttons and the page's
// own entry do: a column narrower than its values is widened to them.
TEST_P(HalvenrowKiosk, TheTableButtonShowsEachValueWhole)
{
    openAtTheScale();
    Ui::GridLayoutView *cards = frame->CardViewOfPage(Page::PageVehicleType);
    Ui::GridTableView *table = frame->TableViewOfPage(Page::PageVehicleType);
    // Sets a width too small for the values, so that the button has something to widen.
    // columnsChanged then hands it on to the table.
    table->column(0)->width = 12;
    table->columnsChanged();
    QTest::mouseClick(cards->findChild<QToolButton *>(cards->objectName() + QStringLiteral("TableButton")), Qt::LeftButton);
    ASSERT_EQ(frame->GridOfPage(Page::PageVehicleType)->activeLevel(), 1);
    const QAbstractItemModel *rows = table->table()->model();
    // With no rows the loop below would pass without comparing anything.
    ASSERT_GT(rows->rowCount(), 0);
    for (int row = 0; row < rows->rowCount(); ++row) {
        const QString value = rows->index(row, 0).data().toString();
        // The text is measured in the table's own font, so the check does not depend on the
        // machine's fonts.
        EXPECT_GE(table->table()->columnWidth(0), table->table()->fontMetrics().horizontalAdvance(value)) << value.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, HalvenrowKiosk,
                         testing::Values(UnattendedCase(TicketEngine::SQLite, UnattendedModule::Halvenrow),
                                         UnattendedCase(TicketEngine::PostgreSQL, UnattendedModule::Halvenrow)),
                         unattendedCaseName);

// A weigh-in another kiosk completes while this one's driver is on the Print page: on the engines
// whose change events do not reach this kiosk's list, the list still shows it weighed in.
class HalvenrowKioskTwoEnds : public HalvenrowKiosk {};

TEST_P(HalvenrowKioskTwoEnds, AWeighInCompletedAtTheOtherEndIsNotCompletedAgain)
{
    printerRow();
    // T2 starts with one open weigh-in of tare 14000, which both ends then try to complete.
    const int open = weighedInElsewhere("T2");
    openAtTheScale();
    ASSERT_NO_FATAL_FAILURE(toOperationPage("T2"));
    QTest::mouseClick(frame->cxButtonWeighOut, Qt::LeftButton);
    while (page() != Page::PagePrint)
        press(Button::Next);
    OtherComputer other(*db());
    // The second connection finishes the ticket while this kiosk already stands on its Print page
    // with the older state.
    other.connection().execSQL("UPDATE tickets_a SET gross = 41000, parent_serial_number = -2 WHERE serial_number = :s", {open});
    // 38000 differs from the other end's 41000, so the gross shows which of the two was kept.
    weigh(38000);
    press(Button::Finish);
    EXPECT_EQ(printMessage(), "This Ticket has already been completed.\r\n\r\nPlease see the scale office.");
    const QList<QVariantMap> rows = rowsOf("T2");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().value("gross").toInt(), 41000) << "as the other end stored it";
    // The tare of the first weighing has to survive as well, so the late attempt changed no part
    // of the row.
    EXPECT_EQ(rows.first().value("tare").toInt(), 14000);
    EXPECT_TRUE(jobsSettleAt(0));
    // The driver is not stuck on the refused ticket and can still go back.
    EXPECT_TRUE(button(Button::Back)->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Engines, HalvenrowKioskTwoEnds,
                         testing::Values(UnattendedCase(TicketEngine::SQLite, UnattendedModule::Halvenrow),
                                         UnattendedCase(TicketEngine::MariaDB, UnattendedModule::Halvenrow)),
                         unattendedCaseName);

} // namespace
