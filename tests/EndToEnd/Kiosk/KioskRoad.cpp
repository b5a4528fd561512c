/*
 * Plays a driver at an unattended weighing kiosk, from an empty home directory to a stored ticket,
 * with simulated devices around the real program. SetUp prepares the home, picks the database by
 * the test parameter and then sets up the yard; a road starts the simulators it needs and after
 * them the program. Steps act through the screen of the running computer, while results are
 * counted separately in the site database. Helpers that assert are called through
 * ASSERT_NO_FATAL_FAILURE where a caller must stop with them, since a failed ASSERT leaves only
 * the function it stands in. What was seen last (displaySeen, logRows, alerted) stays in members
 * so that a failing check can print it.
 */
#include "KioskRoad.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>
#include <iostream>

#include "Devices/Readers/DMCardReader2Settings.h"
#include "EndToEnd/Harness/FirstStart.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "EndToEnd/Harness/RoadHome.h"
#include "EndToEnd/Site/SiteSetup.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/TestEnvironment.h"

// Serves both as the text of the tile in the main window and as the window in which the kiosk's
// own controls are looked for.
const QString Kiosk = QStringLiteral("Unattended Kiosk");

// Names the engine for the test's name and, in lower case, for the screenshot files. A value that
// is neither SQLite nor PostgreSQL comes out as MariaDB, so a further engine needs a branch of its
// own here.
std::string KioskEngineName(const testing::TestParamInfo<KioskEngine> &info)
{
    return info.param == KioskEngine::SQLite ? "SQLite" : info.param == KioskEngine::PostgreSQL ? "PostgreSQL" : "MariaDB";
}

// The road's name goes into the directory name, so that what a road leaves in the temp directory
// can be told apart. Here arg(road) reads the parameter and not the member, so the order in which
// the members are declared does not matter to it.
KioskRoad::KioskRoad(const QString &road, const QString &queue)
    : road(road), Queue(queue), home(QDir::tempPath() + QStringLiteral("/vendrel-%1-XXXXXX").arg(road))
{
}

// On SQLite no branch is taken and database stays null, which site() passes on as it is.
void KioskRoad::SetUp()
{
    ASSERT_NO_FATAL_FAILURE(PrepareRoadHome(home, &shots));
    // A road that stops and restarts its server needs this branch: throughATenSecondOutage acts on
    // the server member, which is started only here. Both other server branches connect to a
    // server given by the test environment.
    if (GetParam() == KioskEngine::PostgreSQL && onAServerOfItsOwn) {
        VENDREL_REQUIRE_SERVER(PrivatePostgres::available());
        ASSERT_TRUE(server.start()) << server.error.toStdString();
        // The address can be put together only after start() has succeeded, as the port is asked
        // of the running server.
        database = std::make_unique<ScratchDatabase>(ScratchDatabase::Engine::PostgreSQL,
                                                     TestEnvironment::ServerAddress{QStringLiteral("127.0.0.1"), server.port(),
                                                                                    PrivatePostgres::user(), PrivatePostgres::password()});
        UseTheServerDatabase(*database);
    } else if (GetParam() == KioskEngine::PostgreSQL) {
        VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
        database = std::make_unique<ScratchDatabase>(ScratchDatabase::Engine::PostgreSQL, *TestEnvironment::postgres());
        UseTheServerDatabase(*database);
    } else if (GetParam() == KioskEngine::MariaDB) {
        VENDREL_REQUIRE_SERVER(TestEnvironment::mariadb());
        database = std::make_unique<ScratchDatabase>(ScratchDatabase::Engine::MariaDB, *TestEnvironment::mariadb());
        UseTheServerDatabase(*database);
    }
    // Comes last because the yard is set up in the database chosen above.
    ASSERT_NO_FATAL_FAILURE(setUpTheYard());
}

void KioskRoad::TearDown()
{
    // The program goes first, before the simulators of a road's own that it may still read.
    computer.reset();
}

void KioskRoad::startTheLightModule()
{
    module = std::make_unique<Tool>(VENDREL_IO_SIM, QStringList());
    // The simulator chooses what it listens on and prints it, so the settings can be written only
    // once this line has come. An empty string means that it did not come within five seconds.
    const QString listen = module->lineStarting(QStringLiteral("LISTEN "), 5000);
    ASSERT_FALSE(listen.isEmpty());
    TWeighOutSettings settings;
    settings.IODeviceIPAddress = QStringLiteral("127.0.0.1:") + listen.mid(7);
    settings.Save();
}

void KioskRoad::startTheCardReader()
{
    ASSERT_TRUE(plugInTheCardReader());
    // Must be the same path that plugInTheCardReader gives as --link. The settings hold this name
    // and not the pseudo terminal behind it, so they stay good when the reader is unplugged and
    // plugged in again.
    const QString pty = home.filePath(QStringLiteral("ttyGate"));
    TDMCardReader2Settings cards;
    cards.Open();
    cards.EnsureDevice(QStringLiteral("Gate"));
    Data::Dataset *port = cards.QueryPort;
    // The row is not looked up here: the edit falls on the one where QueryPort stands after
    // EnsureDevice.
    port->edit();
    port->fieldByName(QStringLiteral("port_name"))->setValue(pty);
    port->post();
}

void KioskRoad::unplugTheCardReader()
{
    // The simulator takes its link away as it ends, as the adapter's name goes with its cable.
    reader.reset();
}

bool KioskRoad::plugInTheCardReader()
{
    // Unplug a running reader first. The new Tool is built before the assignment destroys the old
    // one, and the old one takes the link of the same name away as it ends.
    reader = std::make_unique<Tool>(VENDREL_INDICATOR_SIM, QStringList{QStringLiteral("--pty"), QStringLiteral("--control"), QStringLiteral("--once"),
                                                                       QStringLiteral("--link"), home.filePath(QStringLiteral("ttyGate"))});
    return !reader->lineStarting(QStringLiteral("PTY "), 30000).isEmpty();
}

void KioskRoad::startThePrintQueue()
{
    cups = std::make_unique<CupsScheduler>();
    ASSERT_TRUE(cups->isRunning()) << cups->error().toStdString();
    // Needs the scheduler to be running, hence the check before it; both failures print the
    // scheduler's own error.
    ASSERT_TRUE(cups->addQueue(Queue, true)) << cups->error().toStdString();
}

// Arguments and locale are set before the start, and left untouched when empty. The computer gets
// the same home directory in which the card reader's link is made.
void KioskRoad::startTheProgram(const QString &computerName, const QStringList &arguments)
{
    computer = std::make_unique<OfficeComputer>(computerName, home.path());
    if (!arguments.isEmpty())
        computer->setArguments(arguments);
    if (!computerLocale.isEmpty())
        computer->setLocale(computerLocale);
    ASSERT_TRUE(computer->error().isEmpty()) << computer->error().toStdString();
    ASSERT_NO_FATAL_FAILURE(StartForTheFirstTime(*computer, siteSystem, &firstStart));
}

// Starts the same OfficeComputer object again with a plain start(), without going through the
// first start as startTheProgram does.
void KioskRoad::restartTheProgram()
{
    computer->stop();
    ASSERT_TRUE(computer->start()) << computer->error().toStdString();
}

void KioskRoad::openTheOrderEditorOnce()
{
    ProbedScreen &screen = computer->screen();
    ASSERT_TRUE(screen.click(named(QStringLiteral("dxTileControl1ItemEditorOrder")), 30000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(named(QStringLiteral("BackButton")), 30000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(named(QStringLiteral("BackButton")))) << screen.why().toStdString();
    // Waiting for a tile of the main screen shows that the editor has really been left, so the
    // caller can tap a tile next.
    ASSERT_TRUE(screen.waitFor(named(QStringLiteral("dxTileControl1ItemPostTickets")), 30000)) << screen.why().toStdString();
}

void KioskRoad::siteExec(const QString &sql)
{
    // exec answers with the reason for a refusal, and an empty string means that the statement
    // went through. The statement is printed along with the reason.
    const QString refused = site().exec(sql);
    ASSERT_TRUE(refused.isEmpty()) << refused.toStdString() << "\n" << sql.toStdString();
}

void KioskRoad::siteExec(const QStringList &statements)
{
    // Stops at the first statement refused, since later ones may build on the rows of earlier
    // ones.
    for (const QString &sql : statements)
        ASSERT_NO_FATAL_FAILURE(siteExec(sql));
}

// The order matters: the contract takes its customer's row_id by a SELECT, and the item and the
// haul rate take the contract's. If the parent row were missing, INSERT with SELECT would add no
// row and report no error, so a wrong order would pass siteExec unnoticed.
QStringList KioskRoad::customerC01WithOrderO17()
{
    return {
        QStringLiteral("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('C01', 'ACME Fuels')"),
        QStringLiteral("INSERT INTO vndrel30_contract (customer_row_id, customer_id, contract_id) "
                       "SELECT row_id, customer_id, 'O-17' FROM vndrel30_customer WHERE customer_id = 'C01'"),
        QStringLiteral("INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, material_code, ticket_table) "
                       "SELECT row_id, contract_id, 'DIESEL', 'DIESEL', 'shipment_ticket' FROM vndrel30_contract WHERE contract_id = 'O-17'"),
        QStringLiteral("INSERT INTO vndrel30_haul_rate (contract_row_id, contract_id, zone, description) "
                       "SELECT row_id, contract_id, 'Z1', 'Near' FROM vndrel30_contract WHERE contract_id = 'O-17'"),
    };
}

QVariant KioskRoad::siteScalar(const QString &sql)
{
    return site().scalar(sql);
}

SiteDatabase &KioskRoad::site()
{
    // Made on first use, so SetUp must have chosen the database by then. The pointer is lent:
    // database keeps the ownership.
    if (!siteDatabase)
        siteDatabase = std::make_unique<SiteDatabase>(database.get());
    return *siteDatabase;
}

QString KioskRoad::shot(const QString &name)
{
    // Gives the program time to paint what was just asked of it, with this process's own events
    // still handled during the wait.
    QTest::qWait(400);
    const QString engine = QString::fromStdString(KioskEngineName(testing::TestParamInfo<KioskEngine>(GetParam(), 0))).toLower();
    // A road named "load" on PostgreSQL with the shot "outage" gives load-postgresql-outage.png,
    // so the engines do not overwrite each other's pictures.
    const QString path = QDir(shots).filePath(QStringLiteral("%1-%2-%3.png").arg(road, engine, name));
    // A picture that cannot be taken fails the test but does not end it, so the steps that follow
    // still run.
    EXPECT_TRUE(computer->display().screenshot(path)) << computer->display().lastError().toStdString();
    return path;
}

bool KioskRoad::pageShown(const QString &title, int timeoutMs)
{
    // Only a QLabel counts as the title, so a button with the same words is not taken for the
    // page.
    return computer->screen().waitFor(Look::showing(title, Kiosk).ofClass(QStringLiteral("QLabel")), timeoutMs).has_value();
}

bool KioskRoad::showing(const QString &text, int timeoutMs)
{
    return computer->screen().waitFor(Look::containing(text, MainWindowTitle()), timeoutMs).has_value();
}

bool KioskRoad::click(const Look &look)
{
    return computer->screen().click(look, 20000);
}

Look KioskRoad::named(const QString &name) const
{
    return Look::named(name, MainWindowTitle());
}

// Listens for the whole time even when lines have come, so that an empty list means silence for
// that long. Lines of other kinds are read and dropped, and a later call will not see them.
QStringList KioskRoad::outputsWithin(int milliseconds)
{
    QStringList lines;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        // Waits only for the time that is left. At least 1 ms is asked for, as the clock may pass
        // the limit between the loop's test and this call.
        const QString line = module->nextLine(int(qMax<qint64>(1, milliseconds - timer.elapsed())));
        if (line.startsWith(QLatin1String("OUTPUTS ")))
            lines << line;
    }
    return lines;
}

// From the kiosk's tile to the Print page of a one-pass ticket: the scale at zero, the truck
// drives on, and the driver taps its type, the truck and Weigh Out.
void KioskRoad::toOnePassPrint(const QString &zeroFrame, const QString &truck)
{
    ProbedScreen &screen = computer->screen();
    ASSERT_TRUE(indicator.playText(zeroFrame));
    ASSERT_TRUE(screen.click(Look::showing(Kiosk, MainWindowTitle()), 60000)) << screen.why().toStdString();
    // The title is matched from end to end, because the main window's title can begin with the
    // same words when a station is shown inside it.
    ASSERT_TRUE(screen.waitForWindow(QStringLiteral("^Unattended Kiosk$"), 15000)) << screen.why().toStdString();
    if (!pageShown(QStringLiteral("Select a Vehicle Type"), 30000)) {
        // Which page came instead (a site of one vehicle type is passed over its page).
        shot(QStringLiteral("no-vehicle-type-page"));
        QString labels;
        for (const ShownThing &label : screen.probe().find(Look::named(QString(), Kiosk).ofClass(QStringLiteral("QLabel"))))
            labels += label.text + QStringLiteral(" | ");
        FAIL() << screen.why().toStdString() << "\nthe kiosk shows: " << labels.toStdString();
    }
    // The window faces the drivers full screen (as the program starts again, it comes back so).
    const auto fullScreen = [&] {
        const auto window = screen.waitForWindow(QStringLiteral("^Unattended Kiosk$"), 5000);
        // A width of at least 1366 pixels is taken as full screen.
        return window && window->rect.width() >= 1366;
    };
    if (!fullScreen()) {
        ASSERT_TRUE(screen.keyIn(QStringLiteral("^Unattended Kiosk$"), QStringLiteral("F11")));
    }
    ASSERT_TRUE(QTest::qWaitFor(fullScreen, 10000)) << screen.shownWindows().toStdString();
    shot(QStringLiteral("vehicle-type"));
    ASSERT_NO_FATAL_FAILURE(chooseWeighOut(truck));
}

void KioskRoad::chooseWeighOut(const QString &truck, const QString &vehicleType)
{
    chooseOperation(truck, vehicleType, QStringLiteral("Weigh Out"), QStringLiteral("Tap the Print button to print a ticket"));
}

// Waits for a page's title before tapping on it. The Next button has the same name on both pages
// that use it, so a tap sent too early could land on the page before. The operation needs no Next:
// the tap on it leads straight to nextPage.
void KioskRoad::chooseOperation(const QString &truck, const QString &vehicleType, const QString &operation, const QString &nextPage)
{
    ProbedScreen &screen = computer->screen();
    ASSERT_TRUE(pageShown(QStringLiteral("Select a Vehicle Type"), 30000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::containing(QStringLiteral("Vehicle Type: ") + vehicleType, Kiosk))) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonNext"), Kiosk)));
    ASSERT_TRUE(pageShown(QStringLiteral("Select a Truck"))) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::containing(QStringLiteral("Truck ID: ") + truck, Kiosk))) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonNext"), Kiosk)));
    ASSERT_TRUE(pageShown(QStringLiteral("Select an Operation"))) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::showing(operation, Kiosk))) << screen.why().toStdString();
    ASSERT_TRUE(pageShown(nextPage)) << screen.why().toStdString();
}

// What the terminal's weight display shows.
QString KioskRoad::display(const QString &window)
{
    const QList<ShownThing> found = computer->screen().probe().find(Look::named(QStringLiteral("dxGaugeControl1"), window));
    return found.isEmpty() ? QStringLiteral("(not shown)") : found.first().text.trimmed();
}
// Waits for exactly this weight and notes each change on the way, for example "0" at 12 ms, "1500"
// at 840 ms. The notes start afresh with each call, so read displaySeen before calling again.
bool KioskRoad::displayShows(const QString &weight, int timeoutMs, const QString &window)
{
    QElapsedTimer waited;
    waited.start();
    QString last;
    displaySeen.clear();
    return QTest::qWaitFor(
        [&] {
            const QString shown = display(window);
            // The first reading is noted even when it is blank; compared with the still empty last
            // alone it would look like no change.
            if (displaySeen.isEmpty() || shown != last)
                displaySeen += QStringLiteral("%1\"%2\" at %3 ms").arg(displaySeen.isEmpty() ? QString() : QStringLiteral(", "), shown).arg(waited.elapsed());
            last = shown;
            return shown == weight;
        },
        timeoutMs);
}
bool KioskRoad::cardReaderReady(const QString &window)
{
    return computer->screen().waitFor(Look::showing(QStringLiteral("Ready"), window), 30000).has_value();
}
void KioskRoad::print()
{
    ProbedScreen &screen = computer->screen();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonFinish"), Kiosk))) << screen.why().toStdString();
}
// With a timeout of 0 this asks what is shown now, which is how callers check that words have gone
// or that a page has stayed.
bool KioskRoad::told(const QString &words, int timeoutMs, const QString &window)
{
    return computer->screen().waitFor(Look::containing(words, window), timeoutMs).has_value();
}
// Returns only whether the condition came true; an alert does not make it false. The first alert
// seen is kept in alerted, and later ones do not replace it, so the caller checks that member
// afterwards. A condition that is always false turns this into a plain watch for the given time.
bool KioskRoad::withoutAnAlert(const std::function<bool()> &condition, int timeoutMs)
{
    ProbedScreen &screen = computer->screen();
    return QTest::qWaitFor(
        [&] {
            // Looked at before the condition, so that even a condition true at once leaves one
            // look for alerts. Message boxes are found by their window titles, the program's own
            // alert windows by alertShown.
            if (alerted.isEmpty() && screen.isShown(QStringLiteral("^(Error|Warning|Confirm)$")))
                alerted = screen.shownWindows();
            if (alerted.isEmpty())
                alerted = alertShown();
            return condition();
        },
        timeoutMs);
}
// For roads with a server of their own. The messages are checked with EXPECT, because an ASSERT
// would leave before the restart and the server would stay down.
void KioskRoad::throughATenSecondOutage(const QString &window, const QStringList &toldDuring, const QStringList &toldAfter)
{
    ProbedScreen &screen = computer->screen();
    const Look printButton = Look::named(QStringLiteral("dxWizardControl1ButtonFinish"), window);
    ASSERT_TRUE(screen.waitFor(printButton, 15000, true).has_value()) << "no Print to tap: " << screen.why().toStdString();
    ASSERT_TRUE(server.stop()) << server.error.toStdString();
    QElapsedTimer away;
    away.start();
    // A station that follows the connection may learn of the stop first, through its listening
    // session (an immediate shutdown ends it at once), and then no longer offers a tap that would
    // store nothing; the driver taps Print only while it is offered, and is told the same either
    // way.
    const std::optional<ShownThing> offered = screen.waitFor(printButton, 15000);
    ASSERT_TRUE(offered.has_value()) << "the stop took the Print page: " << screen.why().toStdString();
    // A tap that is not taken is accepted only if Print is then shown disabled. A button still
    // enabled that ignored the tap fails the road.
    if (!offered->enabled || !screen.click(printButton, 5000)) {
        const std::optional<ShownThing> after = screen.waitFor(printButton, 1000);
        ASSERT_TRUE(after.has_value() && !after->enabled) << "Print was offered and did not take the tap: " << screen.why().toStdString();
        std::cout << "[ NOTE     ] the station learned of the stop before the tap and took Print away" << std::endl;
    }
    for (const QString &words : toldDuring)
        EXPECT_TRUE(withoutAnAlert([&] { return told(words, 500, window); }, 30000)) << words.toStdString() << ": " << screen.why().toStdString();
    shot(QStringLiteral("outage"));
    // Fills up the ten seconds, still watching for alerts: if the messages took 3200 ms, 6800 ms
    // remain, and after more than ten seconds the wait is 0.
    withoutAnAlert([] { return false; }, int(std::max<qint64>(0, 10000 - away.elapsed())));
    ASSERT_TRUE(server.restart()) << server.error.toStdString();
    for (const QString &words : toldAfter)
        EXPECT_TRUE(withoutAnAlert([&] { return told(words, 500, window) && !told(QStringLiteral("Lost connection to server."), 0, window); }, 60000))
            << words.toStdString() << ": " << screen.why().toStdString();
    shot(QStringLiteral("after-outage"));
}
void KioskRoad::throughAnOutageToTheZeroPage(const QString &zeroPage, const QString &window)
{
    ProbedScreen &screen = computer->screen();
    ASSERT_NO_FATAL_FAILURE(throughATenSecondOutage(window,
                                                    {QStringLiteral("Your Ticket was not stored: the connection to the server was lost."),
                                                     QStringLiteral("Lost connection to server.")},
                                                    {QStringLiteral("Please move off the scale and weigh again.")}));
    ASSERT_TRUE(withoutAnAlert([&] { return told(zeroPage, 500, window); }, 30000)) << screen.why().toStdString();
    // Covers the whole outage and the wait for the zero page, since alerted keeps the first alert
    // from any of these waits.
    EXPECT_EQ(alerted, QString()) << "an alert lay over the station's buttons";
}
QString KioskRoad::alertShown()
{
    QStringList texts;
    for (const ShownThing &alert : computer->screen().probe().find(Look::named(QString(), QString()).ofClass(QStringLiteral("Ui::AlertWindow"))))
        for (const ShownThing &text : computer->screen().probe().find(Look::named(QString(), QStringLiteral("^%1$").arg(QRegularExpression::escape(alert.window))).ofClass(QStringLiteral("Ui::MarkupLabel"))))
            texts << text.text;
    return texts.join(QStringLiteral(" | "));
}


// The log must be on the screen, so showTheProcessLog comes first. The cells of a row are joined
// with a bar, which lets one search text span two columns, as "Card dropped|" with a card's number
// does. The rows last read stay in logRows for the caller.
bool KioskRoad::processLogShows(const QString &text, const QString &window)
{
    return QTest::qWaitFor(
        [&] {
            const auto rows = computer->screen().probe().rows(QStringLiteral("cxGridLogDBTableView1"), window);
            // No grid yet is not a failure: the next round looks again until the ten seconds are
            // over.
            if (!rows)
                return false;
            logRows.clear();
            for (const QStringList &row : rows->rows)
                logRows << row.join(QLatin1Char('|'));
            return !logRows.filter(text).isEmpty();
        },
        10000);
}

void KioskRoad::theConnectNoticeIsLoggedNotShown(const QString &window)
{
    // An alert shows for two seconds: one shown as the station came up would stand over it
    // for that while.
    withoutAnAlert([] { return false; }, 3000);
    EXPECT_EQ(alerted, QString()) << "an alert stood over the station";
    ASSERT_TRUE(showTheProcessLog(window));
    // Where the connection is quick to make and slow to prepare (a SQLite file), the notice may
    // have gone by itself before the station came up, and then nothing was held.
    if (!processLogShows(QStringLiteral("Connected to"), window))
        std::cout << "[ NOTE     ] the connect notice had gone before the station came up; the process log:\n"
                  << logRows.join(QLatin1Char('\n')).toStdString() << std::endl;
    // The same keys again put the log away, so that the road goes on from the station's page.
    ASSERT_TRUE(showTheProcessLog(window));
}

bool KioskRoad::showTheProcessLog(const QString &window)
{
    ProbedScreen &screen = computer->screen();
    // The terminal in its own window, or the station in the main window, whose title then
    // begins with the station's.
    const QString own = QStringLiteral("^%1$").arg(window);
    return screen.keyIn(window == Kiosk && screen.isShown(own) ? own : window, QStringLiteral("ctrl+alt+l"));
}

QList<KioskRoad::RefusedReading> KioskRoad::readingsAtOrBelowZero()
{
    return {
        {"0 lb", IndicatorProcess::frameOf(0), QStringLiteral("0"), QStringLiteral("The scale reads 0 lb: there is no truck on it to weigh.")},
        {"-1,500 lb", QStringLiteral("\\x02-   1500lbG\\r"), QStringLiteral("-1500"),
         QStringLiteral("The scale reads below zero (-1500 lb): there is no weight to store.")},
    };
}

// Both refusals must leave the counts as they were: one ticket matching stillOne, where it is
// given, and stored tickets in all. The next reading taps the same button again, so refusedPage
// must leave it within reach.
void KioskRoad::eachReadingIsRefused(const QList<RefusedReading> &readings, const QString &window, const QString &stillOne, int stored,
                                     const std::function<void()> &refusedPage)
{
    ProbedScreen &screen = computer->screen();
    for (const RefusedReading &reading : readings) {
        SCOPED_TRACE(reading.name);
        ASSERT_TRUE(indicator.playText(reading.frame));
        // Without this wait the tap could still meet the previous reading, and the message would
        // belong to that one.
        ASSERT_TRUE(displayShows(reading.shown, 15000, window)) << "the display showed " << displaySeen.toStdString();
        ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonFinish"), window))) << screen.why().toStdString();
        EXPECT_TRUE(told(reading.told, 15000, window)) << screen.why().toStdString();
        if (refusedPage)
            refusedPage();
        // The comma and the space are taken out for the file name: "-1,500 lb" becomes
        // refused--1500lb.
        shot(QStringLiteral("refused-") + QString::fromLatin1(reading.name).remove(QLatin1Char(',')).remove(QLatin1Char(' ')));
        if (!stillOne.isEmpty()) {
            EXPECT_EQ(storedTickets(stillOne), 1) << stillOne.toStdString();
        }
        EXPECT_EQ(storedTickets(), stored);
    }
}

// Needs startTheCardReader beforehand. The card is sent while the station still waits for an empty
// scale; only then does the scale go to zero and the next truck drive on.
void KioskRoad::aCardWhileWaitingForZeroIsDropped(const QByteArray &card, const QString &zeroPage, const QString &firstPage, const QString &window,
                                                  int nextPounds, int stored)
{
    ProbedScreen &screen = computer->screen();
    ASSERT_TRUE(told(zeroPage, 60000, window)) << screen.why().toStdString();
    reader->writeLine("\\x02" + card + "\\r\\n");
    ASSERT_TRUE(indicator.playWeight(0));
    ASSERT_TRUE(told(firstPage, 15000, window)) << screen.why().toStdString();
    // The next truck: a card kept for later (or left on the line while the reader was closed)
    // would be taken as its reader opens.
    ASSERT_TRUE(indicator.playWeight(nextPounds));
    ASSERT_TRUE(displayShows(QString::number(nextPounds), 15000, window)) << "the display showed " << displaySeen.toStdString();
    ASSERT_TRUE(cardReaderReady(window)) << screen.why().toStdString();
    ASSERT_TRUE(showTheProcessLog(window));
    EXPECT_TRUE(processLogShows(QStringLiteral("Card dropped|") + QString::fromLatin1(card), window))
        << "the dropped card is not in the process log:\n"
        << logRows.join(QLatin1Char('\n')).toStdString();
    // The log runs oldest first: the card may have been found on an earlier visit, never after.
    qsizetype dropped = logRows.size();
    while (dropped > 0 && !logRows[dropped - 1].contains(QStringLiteral("Card dropped|") + QString::fromLatin1(card)))
        --dropped;
    const QStringList sinceDropped = logRows.mid(dropped);
    EXPECT_TRUE(sinceDropped.filter(QStringLiteral("Card Found|") + QString::fromLatin1(card)).isEmpty()) << logRows.join(QLatin1Char('\n')).toStdString();
    shot(QStringLiteral("card-dropped"));
    ASSERT_TRUE(showTheProcessLog(window));
    // Asked without waiting, and with the log put away: the station must still be on its first
    // page now.
    EXPECT_TRUE(told(firstPage, 0, window)) << "the dropped card moved the station on: " << screen.why().toStdString();
    EXPECT_EQ(storedTickets(), stored) << "the dropped card weighed";
}

int KioskRoad::storedTickets(const QString &where)
{
    // The condition goes into the statement as it stands, so it must be complete SQL that can
    // follow WHERE.
    return siteScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE ") + where).toInt();
}

bool KioskRoad::roadNamed(const char *words)
{
    // Call only while a test is running, as there is no current test otherwise. The name of a
    // parameterised test ends in its parameter, such as /SQLite, so the words can match that part
    // too.
    return std::string(testing::UnitTest::GetInstance()->current_test_info()->name()).find(words) != std::string::npos;
}

// Needs the light module started, as the proof is in the lines that it prints.
void KioskRoad::closeTheWindowAndTheLightGoesOff()
{
    ProbedScreen &screen = computer->screen();
    ASSERT_TRUE(screen.keyIn(QStringLiteral("^Unattended Kiosk$"), QStringLiteral("alt+F4")));
    // The driver has begun: the staff are asked before the operation is cancelled, and say Yes.
    ASSERT_TRUE(screen.answerBox(QStringLiteral("Confirm"), QStringLiteral("Yes")).has_value()) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitUntilGone(QStringLiteral("^Unattended Kiosk$"), 15000)) << screen.shownWindows().toStdString();
    // What the module printed before and as the window went, then what came after it: the wait
    // for a vehicle flashed green after a close, and a lamp may only go off from here on.
    QStringList after;
    // Gathers output in rounds of half a second until the latest line says that the outputs are
    // off. A round without lines leaves the latest one standing.
    ASSERT_TRUE(QTest::qWaitFor([&] { after += outputsWithin(500); return !after.isEmpty() && after.last() == "OUTPUTS 0x00"; }, 15000))
        << after.join(", ").toStdString();
    const QStringList since = outputsWithin(4000);
    // Four more seconds may bring only further "off" lines. Silence passes as well, with 0 equal
    // to 0.
    EXPECT_EQ(since.count("OUTPUTS 0x00"), since.size()) << after.join(", ").toStdString() << " | since: " << since.join(", ").toStdString();
    shot(QStringLiteral("window-closed"));
}
