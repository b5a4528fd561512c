// Opening the agricultural screen: what it builds from the weigh-out settings and the register,
// and that leaving it frees what it made.
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "AgriScreenFixture.h"
#include "Database/Helpers/LockWait.h"
#include "Grids/Screens/FrameQGrid.h"
#include "FolderImport/Data/DMRZVFolderMonitor.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Tickets/Data/DMWeighedIn.h"
#include "Tickets/Screen/Shared/ContainerGrid.h"
#include "support/Operator/Alerts.h"
#include "support/Operator/CustomizeTreeWords.h"
#include "support/Operator/ScreenPicture.h"
#include "support/TableTaken.h"

namespace {

// The tests get a database with two ticket tables, grain_a and grain_b, and make the screen
// themselves, because most of them change settings or rows that the screen reads only while it is
// being built.
class AgriScreenConstruction : public AgriScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        // A skip or a failure inside the base SetUp returns only from that function, so the skip
        // is asked for here; without it the database of an engine that is not available would
        // still be made.
        AgriScreenFixture::SetUp();
        if (IsSkipped())
            return;
        makeDatabase(GetParam(), {QStringLiteral("grain_a"), QStringLiteral("grain_b")});
    }

    // A ticket of the table weighed by that user.
    void storeTicketWeighedBy(const QString &table, int serial, const QString &user)
    {
        // A table name cannot be bound as a parameter, so it is put into the statement in quotes
        // while the values are bound. The caller gives the serial number and has to keep it
        // different within a table.
        db()->execSQL(QStringLiteral("INSERT INTO \"%1\" (serial_number, ml_uuid, ticket_date, ticket_date_date, weighed_by, parent_serial_number) "
                                     "VALUES (:s, { fn CONVERT(:u, uuid) }, :d, :dd, :w, 0)")
                          .arg(table),
                      {serial, QUuid::createUuid().toString(QUuid::WithoutBraces), QDateTime::currentDateTime(), QDate::currentDate(), user});
    }
};

// With in-and-out weighing off, neither the module nor the grid is made, so both pointers stay
// null for the screen's whole life. Code that handles the truck list has to cope with that, which
// the append and cancel below go through.
TEST_P(AgriScreenConstruction, WithoutInOutWeighingThereIsNoWeighedInListNorItsButtons)
{
    changeSettings([](TWeighOutSettings &s) { s.AllowInOut = QStringLiteral("False"); });
    makeScreen();
    EXPECT_EQ(screen->WeighedInModule(), nullptr);
    EXPECT_EQ(screen->WeighedInGrid, nullptr);
    for (Ui::LayoutItemBase *item : std::initializer_list<Ui::LayoutItemBase *>{screen->dxLayoutGroupWeighedIn, screen->dxLayoutSplitterWeighedIn,
                                                                                 screen->dxLayoutItemBtnWeighIn, screen->dxLayoutItemFFrameQGridWeighedIn})
        EXPECT_FALSE(item->isVisible()) << item->objectName().toStdString();
    // A truck list that returns to browse runs only the update action.
    int updates = 0;
    QObject::connect(screen->ActionUpdateTruck, &QAction::triggered, [&] { ++updates; });
    Data::Dataset *trucks = screen->_DataSourceTruck->dataSet();
    ASSERT_NE(trucks, nullptr);
    // Append followed by cancel takes the list into editing and back to browse without storing a
    // truck. The action has to run exactly once for it: not on the way in, and not twice on the
    // way out.
    trucks->append();
    trucks->cancel();
    EXPECT_EQ(updates, 1);
}

// The screen is opened three times on one database. The first leaves the group folded, the second
// finds it folded, and the third finds it open because a row now waits, which outranks the
// remembered fold.
TEST_P(AgriScreenConstruction, TheWeighedInGroupKeepsItsFoldUnlessTrucksWaitInIt)
{
    weighInAndOut();
    makeScreen();
    ASSERT_NE(screen->WeighedInModule(), nullptr);
    ASSERT_NE(screen->WeighedInGrid, nullptr);
    EXPECT_TRUE(screen->dxLayoutGroupWeighedIn->isVisible());
    EXPECT_TRUE(screen->dxLayoutItemBtnWeighIn->isVisible());
    EXPECT_EQ(screen->dxLayoutItemFFrameQGridWeighedIn->control(), screen->WeighedInGrid);
    // The list keeps its settings in a folder of its own below the layout folder. Another name
    // here would make the grid start without the layout it had stored.
    EXPECT_EQ(screen->WeighedInGrid->SettingsFolder(), QDir(TDMFolderUtils().GetLayoutFolder()).filePath("FFrameQGridWeighedIn"));
    screen->dxLayoutGroupWeighedIn->setExpanded(false);
    // Destroying the screen is the only step between folding the group and opening again, so the
    // fold has to be stored by the time the screen is gone.
    screen.reset();

    makeScreen();
    EXPECT_FALSE(screen->dxLayoutGroupWeighedIn->isExpanded()) << "an empty list keeps the fold it was left in";
    screen.reset();

    db()->execSQL("INSERT INTO vndrel30_weighed_in (ticket_table, truck_id, weight_in, time_in) VALUES (:t, :k, :w, :d)",
                  {QStringLiteral("grain_a"), QStringLiteral("T1"), 31000, QDateTime::currentDateTime()});
    makeScreen();
    EXPECT_TRUE(screen->dxLayoutGroupWeighedIn->isExpanded()) << "a waiting truck opens the list";
}

TEST_P(AgriScreenConstruction, OneWeigherIsTakenForTheTicketSeveralAreOfferedWithNoChoice)
{
    // The first opening makes the ticket tables.
    makeScreen();
    // The tables now exist, and the screen is closed because the names of the weighers are read
    // when it is built. The ticket inserted next is seen only by a new screen.
    screen.reset();
    storeTicketWeighedBy("grain_a", 1, "ANNA");
    makeScreen();
    // With a single name among the tickets there is nothing to choose: it goes into the field and
    // the box is hidden. A second name, BERT, turns this round: the box is shown and the field
    // left empty, so that no ticket is put down to the wrong person.
    EXPECT_EQ(screen->FieldWeighedBy->asString(), "ANNA");
    EXPECT_FALSE(screen->dxLayoutItemWeighedBy->isVisible());
    screen.reset();

    storeTicketWeighedBy("grain_a", 2, "BERT");
    makeScreen();
    EXPECT_TRUE(screen->FieldWeighedBy->isNull() || screen->FieldWeighedBy->asString().isEmpty());
    EXPECT_TRUE(screen->dxLayoutItemWeighedBy->isVisible());
}

TEST_P(AgriScreenConstruction, TareEditingStartsFromItsSettingWithTheTareEditsEnabled)
{
    // The setting is a text, and only "true" in any mix of capitals switches tare editing on.
    // "yes" and an empty text count as off.
    const std::pair<const char *, bool> cases[] = {{"true", true}, {"TRUE", true}, {"True", true}, {"False", false}, {"yes", false}, {"", false}};
    for (const auto &[text, checked] : cases) {
        // The text is captured under a new name of its own because a structured binding cannot be
        // captured by a lambda before C++20.
        changeSettings([text = text](TWeighOutSettings &s) { s.TareEditingEnabled = QLatin1String(text); });
        makeScreen();
        EXPECT_EQ(screen->ActionEnableTareEditing->isChecked(), checked) << text;
        // The tare edits start enabled even where the action starts unchecked. The setting only
        // decides the check mark at opening; it is switching the action that enables or disables
        // the edits.
        for (QLineEdit *tare : {screen->cxDBTextEditTare, screen->cxDBTextEditTrailer1Tare, screen->cxDBTextEditTrailer2Tare})
            EXPECT_TRUE(tare->isEnabled()) << text;
        screen.reset();
    }
    changeSettings([](TWeighOutSettings &s) { s.TareEditingEnabled = QStringLiteral("False"); });
    makeScreen();
    // Starting from unchecked, the first trigger checks the action and the edits stay enabled. The
    // second unchecks it, and only then are they disabled.
    screen->ActionEnableTareEditing->trigger();
    EXPECT_TRUE(screen->cxDBTextEditTare->isEnabled());
    screen->ActionEnableTareEditing->trigger();
    EXPECT_FALSE(screen->cxDBTextEditTare->isEnabled());
}

// The two buttons beside the daily totals read "Print" and "Email", as on the other screens; the
// print drop-down keeps its own entries.
TEST_P(AgriScreenConstruction, TheDailyTotalsButtonsReadPrintAndEmail)
{
    makeScreen();
    EXPECT_EQ(screen->cxButtonDailyTotalsPrint->text(), "Print");
    EXPECT_EQ(screen->cxButtonDailyTotalsEmail->text(), "Email");
    QStringList entries;
    for (const QAction *entry : screen->cxButtonPrint->menu()->actions())
        entries << entry->text();
    EXPECT_TRUE(entries.contains("email...")) << entries.join(", ").toStdString();
}

TEST_P(AgriScreenConstruction, TheRegisterStandsOnTheDefaultTableFoundWithoutRegardToCase)
{
    struct Case {
        const char *defaultTable;
        const char *registerRow; // where the register stands after construction
        const char *shown;       // the ticket-table combo's text: a table without a description named in words
    };
    // GRAIN_B finds the row grain_b, and the combo shows that row's name in words: the underscore
    // becomes a space and each word gets a capital. grain_x has no row, so its name is shown as it
    // was set while the register falls back to grain_a.
    const Case cases[] = {
        {"grain_b", "grain_b", "Grain B"},
        {"GRAIN_B", "grain_b", "Grain B"},
        {"grain_x", "grain_a", "grain_x"}, // none: the first row, the combo still shows the default
    };
    for (const Case &c : cases) {
        changeSettings([&](TWeighOutSettings &s) { s.DefaultTicketTable = QLatin1String(c.defaultTable); });
        makeScreen();
        // Checked first because the lines below read through this field. It is read-only, so the
        // name of a ticket table cannot be changed by typing in the register.
        ASSERT_NE(screen->RegisterTableName, nullptr);
        EXPECT_EQ(screen->RegisterTableName->asString(), c.registerRow) << c.defaultTable;
        EXPECT_TRUE(screen->RegisterTableName->readOnly());
        EXPECT_EQ(screen->cxLookupComboBoxTicketTable->currentText(), c.shown) << c.defaultTable;
        screen.reset();
    }
}

TEST_P(AgriScreenConstruction, TheByNumberMenuHasOneEntryPerRegisteredTable)
{
    // Only grain_a gets a description, so the menu shows both forms: "Wheat..." from the
    // description and "grain_b..." from the bare name. The ticket-table combo differs here, as it
    // turns a bare name into words.
    db()->execSQL("UPDATE vndrel30_ticket_number SET description = :d WHERE table_name = :t", {QStringLiteral("Wheat"), QStringLiteral("grain_a")});
    makeScreen();
    QStringList entries, hints;
    // The tool tip holds the table's name whatever the entry's text says. The entries are looked
    // up by it below, so the test does not depend on the order of the menu.
    for (QAction *entry : screen->dxBarSubItemTicketTable->actions()) {
        entries << entry->text();
        hints << entry->toolTip();
    }
    // A new register holds the standard table beside those registered.
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries.at(hints.indexOf("grain_a")), "Wheat...");
    EXPECT_EQ(entries.at(hints.indexOf("grain_b")), "grain_b...");
    EXPECT_TRUE(hints.contains("shipment_ticket"));
    // Each entry hands its table to the print-by-number action.
    QString asked;
    // The table is read from the action's data at the moment it is triggered, so an entry has to
    // set the data before it triggers the action. The other way round, the dialog would ask for
    // the table of the entry chosen before.
    QObject::connect(screen->ActionPrintTicketByNumber, &QAction::triggered, [&] { asked = screen->ActionPrintTicketByNumber->data().toString(); });
    // Its number dialog is closed unanswered: nothing is printed.
    answerer->setClosesOtherDialogs(true);
    screen->dxBarSubItemTicketTable->actions().at(hints.indexOf("grain_b"))->trigger();
    EXPECT_EQ(asked, "grain_b");
}

TEST_P(AgriScreenConstruction, LeavingFreesTheModulesAndTheScreenOpensAgain)
{
    weighInAndOut();
    makeScreen();
    // A QPointer turns null when its object is destroyed, so after the reset it tells whether the
    // object was freed without touching freed memory.
    QPointer<QObject> print = screen->DataModule();
    QPointer<QObject> weighedIn = screen->WeighedInModule();
    QPointer<QObject> grid = screen->WeighedInGrid;
    // The scale module is there only once this handler has run. Without the call the pointer below
    // would be null from the start.
    screen->TimerOpenScaleTimer();
    QPointer<QObject> scale = screen->ScaleModule();
    // All four have to exist before the screen is closed, since a pointer that was null all along
    // would pass the checks below and prove nothing.
    ASSERT_TRUE(print && weighedIn && grid && scale);
    screen.reset();
    EXPECT_FALSE(print);
    EXPECT_FALSE(weighedIn);
    EXPECT_FALSE(grid);
    EXPECT_FALSE(scale);

    makeScreen();
    EXPECT_NE(screen->DataModule(), nullptr);
    // A new screen is ready for typing at once: its scratch pad already stands in a new record.
    EXPECT_EQ(screen->DataModule()->QueryTicketScratchPad->state(), Data::DatasetState::Insert);
}

// Without a terminal folder in the settings there is no monitor and the group is hidden. With one,
// the monitor, the grid and the splitter appear together.
TEST_P(AgriScreenConstruction, TheTransactionListShowsTheTerminalsFolderOnlyWhereItExists)
{
    makeScreen();
    EXPECT_EQ(screen->FolderMonitor, nullptr);
    EXPECT_FALSE(screen->dxLayoutGroupTransOut->isVisible());
    screen.reset();

    QTemporaryDir terminal;
    // The import works on a copy in a temporary folder. The setting names the folder and not the
    // file, so the copy has to bear the name Trans-Out.txt.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VENDREL_TEST_SOURCE_DIR "/FolderImport/fixtures/rzv/Trans-Out-semicolon.txt"),
                            QDir(terminal.path()).filePath("Trans-Out.txt")));
    changeSettings([&](TWeighOutSettings &s) { s.RZVFServerFolder = terminal.path(); });
    makeScreen();
    ASSERT_NE(screen->FolderMonitor, nullptr);
    ASSERT_NE(screen->TransOutGrid, nullptr);
    EXPECT_TRUE(screen->dxLayoutGroupTransOut->isVisible());
    EXPECT_TRUE(screen->dxLayoutSplitterItemTransOut->isVisible());
    Data::Dataset *transactions = screen->FolderMonitor->DataSourceTransOut->dataSet();
    // The three rows may be in the list before the import has ended. Waiting for both keeps the
    // test from going on while the import is still at work in a folder that is removed when the
    // test ends.
    ASSERT_TRUE(waitUntil([&] { return transactions && transactions->isActive() && transactions->recordCount() == 3 && !screen->FolderMonitor->IsImporting(); }, 10000));
    // The temporary folder goes with this test, so the setting is not left pointing at it.
    changeSettings([](TWeighOutSettings &s) { s.RZVFServerFolder.clear(); });
}

// The daily list is one query with two macros, the table and the filter. Choosing a table replaces
// the first, keeps the second and opens the query again.
TEST_P(AgriScreenConstruction, TheTotalsTableChoiceKeepsADateFilterAndRefusesWhatIsNoTableName)
{
    Data::Query *tickets = nullptr;
    makeScreen();
    tickets = screen->DataModule()->QueryTicket;
    EXPECT_EQ(tickets->macroByName("table_name").value(), "grain_a");
    EXPECT_TRUE(tickets->macroByName("where_clause").value().contains("CURDATE")) << "with no filter set: today's tickets";
    EXPECT_TRUE(tickets->isActive());

    const QString filter = QStringLiteral("WHERE t1.ticket_date_date >= '2026-01-01'");
    // Set as raw text, the filter goes into the statement as SQL and not as a quoted value. It
    // differs from the default of today's tickets, so the check after the change of table can tell
    // a kept filter from one that was set anew.
    tickets->macroByName("where_clause").setAsRaw(filter);
    QComboBox *tables = screen->cxLookupComboBoxDailyTotalsTableName;
    // Found by the table name stored as the item's data, since the text shown may be a
    // description.
    tables->setCurrentIndex(tables->findData(QStringLiteral("grain_b")));
    EXPECT_EQ(tickets->macroByName("table_name").value(), "grain_b");
    EXPECT_EQ(tickets->macroByName("where_clause").value(), filter);
    EXPECT_TRUE(tickets->isActive());

    // A register row any client may write: its name never reaches the statement.
    const qsizetype told = answerer->texts().size();
    // Selecting the added item runs the same path as a choice by the operator. The name with a
    // space is refused before the macro is set, so the list stays open on grain_b, and one message
    // quotes the refused name.
    tables->addItem(QStringLiteral("x y"), QStringLiteral("x y"));
    tables->setCurrentIndex(tables->count() - 1);
    EXPECT_EQ(tickets->macroByName("table_name").value(), "grain_b");
    EXPECT_TRUE(tickets->isActive());
    ASSERT_EQ(answerer->texts().size(), told + 1);
    EXPECT_TRUE(answerer->texts().last().contains("\"x y\"")) << answerer->texts().last().toStdString();
}

TEST_P(AgriScreenConstruction, TheCameraFrameComesFromItsFactoryWhenCaptureIsOn)
{
    int made = 0;
    // AgriCameraFrame() gives a reference to the factory that the screens share, so assigning to
    // it changes what the next screen builds. The frame is made with the given parent, which owns
    // it under Qt's rules.
    AgriCameraFrame() = [&](QWidget *parent) -> QWidget * {
        ++made;
        return new QLabel(QStringLiteral("camera"), parent);
    };
    makeScreen();
    // With capture off the factory is not even called; building the frame and then hiding it would
    // count as 1 here.
    EXPECT_EQ(made, 0) << "capture off: no frame";
    EXPECT_FALSE(screen->dxLayoutGroupDevExCamera->isVisible());
    screen.reset();

    changeSettings([](TWeighOutSettings &s) { s.WebCameraCaptureEnabled = true; });
    makeScreen();
    EXPECT_EQ(made, 1);
    ASSERT_NE(screen->CameraFrame, nullptr);
    EXPECT_EQ(screen->dxLayoutItemDevExCamera->control(), screen->CameraFrame.data());
    EXPECT_TRUE(screen->dxLayoutGroupDevExCamera->isVisible());
    screen.reset();

    // A site without a camera frame weighs without one.
    AgriCameraFrame() = [](QWidget *) -> QWidget * { return nullptr; };
    // Capture is still on in the settings, so this opening does call the factory and gets null.
    // The group is hidden as if capture were off, and nothing may read through CameraFrame.
    makeScreen();
    EXPECT_EQ(screen->CameraFrame, nullptr);
    EXPECT_FALSE(screen->dxLayoutGroupDevExCamera->isVisible());
    changeSettings([](TWeighOutSettings &s) { s.WebCameraCaptureEnabled = false; });
}

// The Customize window the options menu opens lists every item of the screen, shown or hidden,
// by the words of the screen, never by a name from its code.
TEST_P(AgriScreenConstruction, TheCustomizeTreeNamesEveryItemInTheSitesWords)
{
    makeScreen();
    // Given a size and shown before the Customize window is opened, so the window lists the items
    // of a screen that is laid out.
    screen->resize(1280, 720);
    screen->show();
    QDialog *form = CustomizeTreeWords::openCustomizeWindow(screen.get());
    ASSERT_TRUE(form && form->isVisible());
    // Among the words, those the screen gave items whose controls show none.
    CustomizeTreeWords::expectSiteWords(form, {"Lock Weight", "Weigh In", "Weighed In List", "Daily Totals List"},
                                        QStringLiteral("customize-agri.png"));
    form->close();
}

// Each test above runs on both engines with a database made anew in SetUp. The rules further down
// need neither a database nor a screen and are plain tests.
INSTANTIATE_TEST_SUITE_P(Engines, AgriScreenConstruction, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

// ---- pure rules of the screen ----

TEST(AgriScreenRules, TheSidesAreOffsetToCentreEightyFivePercentAboveTheSmallestWideScreen)
{
    // The sides share the 15 percent left over, 7.5 percent each: 1920 x 0.075 = 144, and 1367 x
    // 0.075 = 102.5 is rounded up to 103. Up to a width of 1366, or when centring is off, the
    // offset is 0 and the screen uses the full width.
    const std::tuple<int, bool, int> cases[] = {{1366, true, 0}, {1367, true, 103}, {1920, true, 144}, {2560, true, 192}, {2560, false, 0}, {800, true, 0}};
    for (const auto &[width, centred, offset] : cases)
        EXPECT_EQ(TFrameTicketAgri::CenteredOffset(width, centred), offset) << width << " " << centred;
}

// The lines are added up in decimals and rounded once at the end, a half going to the even
// neighbour: 1234.5 gives 1234 and 1235.5 gives 1236. Likewise 100 x 2 + 0.25 x 2 = 200.5 gives
// 200. Summed in binary, 2.3 x 25 would fall just under 57.5 and come out as 57 in place of 58.
TEST(AgriScreenRules, TheContainerTareIsTheDecimalSumRoundedHalfToEven)
{
    struct Case {
        QList<std::pair<double, double>> lines; // tare, quantity
        qint64 tare;
    };
    const Case cases[] = {
        {{{1234.5, 1}}, 1234},
        {{{1235.5, 1}}, 1236},
        {{}, 0},
        {{{2.3, 25}}, 58},  // 57.5 as typed (57.4999... in binary)
        {{{2.05, 30}}, 62}, // 61.5 as typed
        {{{100, 2}, {0.25, 2}}, 200},
    };
    for (const Case &c : cases) {
        // A new grid for each case, made without a screen; the case with no lines leaves it empty
        // and must give 0.
        TContainerGrid grid;
        for (const auto &[tare, quantity] : c.lines)
            grid.AddLine(QStringLiteral("Box"), tare, quantity);
        EXPECT_EQ(TFrameTicketAgri::ContainerTareOf(grid), c.tare) << c.lines.size();
    }
}

} // namespace

namespace {

// Another computer holds the loads' table whole (an upgrade altering it, a table lock) as the
// operator opens the screen: the list's first read waits the lock wait and no longer (MariaDB
// would wait a year for a table, PostgreSQL for ever), the operator is told once, in the program's
// words, and the screen opens all the same; once the table is free, coming into the list reads
// the load, without a word.
class AgriScreenOpenedOnTheLoadsTaken : public AgriScreenConstruction {};

TEST_P(AgriScreenOpenedOnTheLoadsTaken, IsToldAfterTheLockWaitOpensAndComingIntoTheListReadsTheLoadOnceFree)
{
    weighInAndOut();
    // The screen opened once before makes the loads' table.
    makeScreen();
    screen.reset();
    // The load is stored before the other session takes the table, since this connection would
    // itself have to wait for the lock afterwards.
    db()->execSQL(QStringLiteral("INSERT INTO vndrel30_weighed_in (truck_id, weight_in, ticket_table) VALUES ('T1', 14000, 'grain_a')"));
    const std::unique_ptr<Data::Connection> other = OpenSecondSession(*db());
    TableTakenByAnotherComputer::takeOver(*other, QStringLiteral("vndrel30_weighed_in"));
    // Both the dialogs and the alerts are counted, so the same message told once in each way would
    // be noticed as told twice.
    const qsizetype before = answerer->texts().size();
    const qsizetype alertsBefore = ShownAlertTexts().size();
    const QString engine = QString::fromStdString(ticketEngineName({GetParam(), 0}));
    // Runs while the message is still on the screen, before the answerer closes it, so the picture
    // shows what the operator reads.
    answerer->setBeforeAnswer([engine] { KeepPictureOfTheWait(QStringLiteral("agri-opened-on-loads-taken-told-%1.png").arg(engine)); });
    QElapsedTimer opening;
    opening.start();
    ASSERT_NO_THROW(makeScreen());
    // Taken before the table is given back, so the time covers the opening alone. The table is
    // then freed ahead of the checks, and the list can be read further down.
    const qint64 openedMs = opening.elapsed();
    TableTakenByAnotherComputer::giveBack(*other);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->WeighedInModule(), nullptr);
    EXPECT_EQ(answerer->texts().mid(before), QStringList{QString::fromLatin1(Data::DbError::LockedMessage)});
    EXPECT_FALSE(ShownAlertTexts().mid(alertsBefore).contains(QString::fromLatin1(Data::DbError::LockedMessage))) << "told once, by the screen";
    // Opening has to last about one lock wait. The lower limit, a second short of it, shows that
    // the read did wait for the table; the upper one leaves ten seconds for building the screen,
    // and a second full wait longer than that would break it.
    EXPECT_GE(openedMs, (TLockWait::Seconds - 1) * 1000);
    EXPECT_LT(openedMs, (TLockWait::Seconds + 10) * 1000) << "the first read waited past the lock wait";
    screen->resize(1024, 600);
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    Data::Dataset *list = screen->WeighedInModule()->QueryWeighedIn;
    // The row is in the table, but the list has not read it. The action stays disabled, so nothing
    // can be printed from a list without a current load.
    EXPECT_FALSE(screen->ActionPrintWeighedInTicket->isEnabled()) << "no load is offered before it is read";
    KeepWindowPictures(screen.get(), QStringLiteral("agri-opened-on-loads-taken-%1").arg(engine));

    // The handler for coming into the list is called directly. It has to open the list that failed
    // at construction, since nothing else in the test asks for the rows again.
    screen->WeighedInGridEnter();
    ASSERT_TRUE(list->isActive());
    ASSERT_EQ(list->recordCount(), 1);
    EXPECT_EQ(list->fieldByName(QStringLiteral("truck_id"))->asString(), QStringLiteral("T1"));
    // The first read failed, so the grid was built without the loads' fields. The late read has to
    // bring the columns as well as the row, or the list would count one load and show nothing of
    // it.
    EXPECT_NE(screen->WeighedInGrid->cxGridFrameQGridDBTableView1->findColumnByFieldName(QStringLiteral("truck_id")), nullptr)
        << "the list shows the loads' columns";
    EXPECT_TRUE(screen->ActionPrintWeighedInTicket->isEnabled());
    // The one message is still that of the opening, so the second read added none.
    EXPECT_EQ(answerer->texts().size(), before + 1) << "read without a word";
    KeepWindowPictures(screen.get(), QStringLiteral("agri-loads-read-once-free-%1").arg(engine));
}

// SQLite is not among the engines here: its lock covers the whole file, and the case needs one
// table held while the rest of the database can be read.
INSTANTIATE_TEST_SUITE_P(Engines, AgriScreenOpenedOnTheLoadsTaken, testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
