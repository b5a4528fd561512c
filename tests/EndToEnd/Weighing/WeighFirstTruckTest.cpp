#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QPdfDocument>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <sqlite3.h>
#include <tuple>

#include "CupsScheduler.h"
#include "EndToEnd/Site/IndicatorProcess.h"
#include "EndToEnd/Harness/FirstStart.h"
#include "EndToEnd/Harness/RoadHome.h"
#include "EndToEnd/Site/SiteSetup.h"
#include "Platform/Data/Sql/Query.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "EndToEnd/Site/SiteTotals.h"
#include "EndToEnd/Harness/UiProbeClient.h"
#include "EndToEnd/Harness/XDisplay.h"
#include "support/Display/PrivateXServer.h"
#include "support/Data/ScratchDatabase.h"
#include "support/Data/ServerLog.h"
#include "support/TestEnvironment.h"

namespace {

enum class SiteEngine { SQLite, PostgreSQL };

// The site's engine, and whether its computer has a ticket printer queue or no printer at all.
struct Site {
    SiteEngine engine;
    bool printerQueue;
};

std::string SiteName(const testing::TestParamInfo<Site> &info)
{
    return std::string(info.param.engine == SiteEngine::SQLite ? "SQLite" : "PostgreSQL") + (info.param.printerQueue ? "" : "NoPrinter");
}

const QString queueName = QStringLiteral("Vendrel-Tickets");

// A scale house on its first day: a computer that has never run the program (a fresh home and
// data folder), the site's database (the embedded SQLite file, or a new database on the
// PostgreSQL server), a ticket printer queue of a CUPS scheduler that prints into a file, and an
// indicator on a serial line (a pseudo-terminal) that the scale settings file names. The built
// program then runs on an X server of its own and the test works it as the operator would: each
// click finds its tile, button or field by name through the program's probe, where the layout
// has put it.
class SiteRoad : public testing::TestWithParam<Site> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PrepareRoadHome(home, &shots, &dataFolder));
        if (GetParam().engine == SiteEngine::PostgreSQL) {
            VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
            usePostgres();
        }
        ASSERT_TRUE(cups.isRunning()) << cups.error().toStdString();
        if (GetParam().printerQueue) {
            ASSERT_TRUE(cups.addQueue(queueName, true)) << cups.error().toStdString();
        }
        // The scale reads the indicator through a name that stays when it is plugged in again.
        ASSERT_TRUE(indicator.start(14000, home.filePath(QStringLiteral("ttyScale")))) << indicator.error().toStdString();
        PointTheScaleAt(indicator.device());
        WeighTrucksInAndOut();
        ASSERT_FALSE(x.display().isEmpty()) << x.errorText().toStdString();
        screen = std::make_unique<XDisplay>(x.display());
    }

    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            probe.takeWorstStall();
            program.terminate();
            if (!program.waitForFinished(15000))
                program.kill();
            program.waitForFinished(5000);
        }
        screen.reset();
        // Everything the program asked of the server on the road was a statement the server takes.
        if (scratch) {
            EXPECT_EQ(PostgresServerLogErrors(scratch->name()).join(QLatin1Char('\n')).toStdString(), std::string());
        }
    }

    // The data source of this computer: a new database on the test server.
    void usePostgres()
    {
        const auto server = TestEnvironment::postgres();
        scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Engine::PostgreSQL, *server);
        UseTheServerDatabase(*scratch);
    }

    // The program as the operator starts it, on the test's X server and CUPS scheduler.
    void startProgram()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), x.display());
        // The program tells the test where its fields are, so that a step can find a field by
        // name where the layout has put it.
        probePath = home.filePath(QStringLiteral("vendrel-probe"));
        QFile::remove(probePath);
        environment.insert(QStringLiteral("VENDREL_UI_PROBE"), probePath);
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(VENDREL_PROGRAM_FILE), {});
        ASSERT_TRUE(program.waitForStarted(10000)) << program.errorString().toStdString();
    }

    // The notice of the very first connect names the measurement system; OK closes it.
    void answerTheFirstConnect()
    {
        ASSERT_TRUE(screen->waitForWindow(QStringLiteral("^Information"), 90000)) << "no notice at the first connect";
        shot(QStringLiteral("01-first-connect"));
        ASSERT_NO_FATAL_FAILURE(connectTheProbe());
        ASSERT_TRUE(press(Look::showing(QStringLiteral("OK"), QStringLiteral("^Information$")).ofClass(QStringLiteral("QAbstractButton")))) << why();
        ASSERT_TRUE(windowGoes(QStringLiteral("^Information"), 10000)) << "the notice stays";
    }

    // The first-run wizard: Imperial units (the indicator weighs in pounds) and the CUPS queue,
    // which is the default printer, as the ticket printer. Each click waits for the page it
    // is meant for, as an operator looks before clicking.
    void walkTheGettingStartedWizard()
    {
        const QString wizard = QStringLiteral("^Getting Started");
        ASSERT_TRUE(screen->waitForWindow(wizard, 30000)) << "no first-run wizard";
        ASSERT_NO_FATAL_FAILURE(connectTheProbe());
        const Look next = Look::showing(QStringLiteral("Next >"), wizard);
        const auto pageShows = [&](const QString &subTitle) {
            return QTest::qWaitFor([&] { return !probe.find(Look::showing(subTitle, wizard)).isEmpty(); }, 30000);
        };
        ASSERT_TRUE(pageShows(QStringLiteral("Let's get started!"))) << wizardStays("the welcome page");
        ASSERT_TRUE(press(next)) << why(); // the measurement system
        ASSERT_TRUE(pageShows(QStringLiteral("Choose a measurement system"))) << wizardStays("the measurement system");
        ASSERT_TRUE(press(Look::showing(QStringLiteral("Imperial (lb, tons)"), wizard))) << why();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QList<ShownThing> imperial = probe.find(Look::showing(QStringLiteral("Imperial (lb, tons)"), wizard));
                return !imperial.isEmpty() && imperial.first().checked;
            },
            10000))
            << "Imperial is not chosen";
        ASSERT_TRUE(press(next)) << why(); // the ticket printer
        ASSERT_TRUE(pageShows(QStringLiteral("Choose a default ticket printer"))) << wizardStays("the ticket printer");
        shot(QStringLiteral("01-wizard-printer"));
        ASSERT_TRUE(press(next)) << why(); // the things to do
        ASSERT_TRUE(pageShows(QStringLiteral("Things to do to get started using Vendrel"))) << wizardStays("the ticket printer page's Next");
        // Next, and Finish on the last page.
        for (int page = 0; page < 8 && screen->windows(wizard).size() > 0; ++page) {
            const bool last = !probe.find(Look::showing(QStringLiteral("Finish"), wizard)).isEmpty();
            if (!press(last ? Look::showing(QStringLiteral("Finish"), wizard) : next, 5000))
                break;
            (void)QTest::qWaitFor([&] { return screen->windows(wizard).isEmpty(); }, 1500);
        }
        if (!windowGoes(wizard, 15000)) {
            shot(QStringLiteral("01-wizard-stays"));
            FAIL() << wizardStays("Finish");
        }
        expectNoErrorBoxes("the Getting Started wizard");
    }

    // Why the wizard stays on its page: what the screen shows and any error box over it.
    std::string wizardStays(const char *step)
    {
        shot(QStringLiteral("01-wizard-stays"));
        return std::string("the Getting Started wizard does not answer at ") + step + " (screenshot 01-wizard-stays); windows shown: " +
               shownWindows().toStdString() + errorBoxTexts().toStdString();
    }

    // No error box is raised on the road: one the program raised is a fault of the road's step.
    void expectNoErrorBoxes(const char *step)
    {
        const qsizetype errors = screen->windows(QStringLiteral("^Error")).size();
        EXPECT_EQ(errors, 0) << errors << " error boxes at " << step << errorBoxTexts().toStdString();
    }

    QString errorBoxTexts()
    {
        QStringList texts;
        if (probe.isConnected())
            for (const ShownThing &label : probe.find(Look::named(QString(), QStringLiteral("^Error")).ofClass(QStringLiteral("QLabel"))))
                texts << label.text;
        return texts.isEmpty() ? QString() : QStringLiteral("; the boxes say: ") + texts.join(QStringLiteral(" | "));
    }

    QString shownWindows() const
    {
        QStringList shown;
        for (const XDisplay::Window &window : screen->windows(QStringLiteral(".")))
            shown << QStringLiteral("\"%1\" %2x%3").arg(window.name).arg(window.geometry.width()).arg(window.geometry.height());
        return shown.join(QStringLiteral(", "));
    }

    // A value read from the site's database (the program's embedded file or the server's database).
    QVariant siteScalar(const QString &sql) const
    {
        const QString name = QStringLiteral("site-probe");
        QVariant value;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(scratch ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), name);
            if (scratch) {
                const auto server = TestEnvironment::postgres();
                db.setHostName(server->host);
                db.setPort(server->port);
                db.setUserName(server->user);
                db.setPassword(server->password);
                db.setDatabaseName(scratch->name());
            } else {
                db.setDatabaseName(dataFolder + QStringLiteral("/Vendrel.sqlite"));
            }
            QSqlQuery query(db);
            if (db.open() && query.exec(sql) && query.next())
                value = query.value(0);
            else
                ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString() << db.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase(name);
        return value;
    }

    // The PDF files in the folder and its sub-folders.
    static QStringList pdfsUnder(const QString &folder)
    {
        QStringList found;
        QDirIterator it(folder, {QStringLiteral("*.pdf"), QStringLiteral("*.PDF")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }

    void connectTheProbe()
    {
        ASSERT_TRUE(probe.isConnected() || probe.connectTo(probePath, 30000)) << probe.lastError().toStdString();
    }

    // The first thing of that look once it is shown, enabled and no longer moving (a screen that
    // is still laying itself out moves its widgets), within the time.
    std::optional<ShownThing> shownStill(const Look &look, int timeoutMs = 15000)
    {
        std::optional<ShownThing> before;
        const QDeadlineTimer deadline(timeoutMs);
        do {
            std::optional<ShownThing> now;
            for (const ShownThing &thing : probe.find(look))
                if (thing.enabled && !thing.rect.isEmpty()) {
                    now = thing;
                    break;
                }
            if (now && before && now->rect == before->rect) {
                m_why.clear();
                return now;
            }
            before = now;
            QTest::qWait(100);
        } while (!deadline.hasExpired());
        m_why = QStringLiteral("nothing %1 is shown (enabled, still); windows shown: %2").arg(look.describe(), shownWindows());
        return std::nullopt;
    }

    // The screen's weight display shows the weight (the scale has read what the indicator now
    // sends): what the operator waits for before weighing. False (see why()) within the time.
    bool displayShows(const QString &weight, int timeoutMs = 20000)
    {
        QString shown;
        const bool seen = QTest::qWaitFor(
            [&] {
                const QList<ShownThing> found = probe.find(Look::named(QStringLiteral("dxGaugeControl1"), MainWindowTitle()));
                shown = found.isEmpty() ? QStringLiteral("(not shown)") : found.first().text.trimmed();
                return shown == weight;
            },
            timeoutMs);
        m_why = seen ? QString() : QStringLiteral("the display shows \"%1\", not %2").arg(shown, weight);
        return seen;
    }

    // Clicks the middle of the thing once it is shown: false (see why()) when it does not show.
    bool press(const Look &look, int timeoutMs = 15000)
    {
        const std::optional<ShownThing> thing = shownStill(look, timeoutMs);
        if (thing)
            screen->click(thing->center().x(), thing->center().y());
        return thing.has_value();
    }
    // A tile, button or field of the main window, by its name.
    bool press(const QString &name) { return press(Look::named(name, MainWindowTitle()), 30000); }
    std::string why() const { return m_why.toStdString(); }

    // One new record through the record editor that the tile opens: Insert, a click into its
    // first field, the texts typed field after field with Tab, Post, and back home.
    void enterRecord(const QString &tile, const QString &firstField, const QStringList &texts, const QString &name)
    {
        ASSERT_TRUE(press(tile)) << why();
        ASSERT_NO_FATAL_FAILURE(pressOnTheNavigator(QStringLiteral("ButtonInsert")));
        ASSERT_TRUE(press(firstField)) << why();
        QTest::qWait(200);
        for (qsizetype i = 0; i < texts.size(); ++i) {
            if (i > 0) {
                screen->key(QStringLiteral("Tab"));
                QTest::qWait(200);
            }
            screen->type(texts.at(i));
        }
        shot(QStringLiteral("03-editor-") + name);
        ASSERT_NO_FATAL_FAILURE(pressOnTheNavigator(QStringLiteral("ButtonPost")));
        QTest::qWait(1000);
        ASSERT_NO_FATAL_FAILURE(backHome());
    }

    // A button of the record editor's navigator (a grid view of the screen has one of its own).
    void pressOnTheNavigator(const QString &button)
    {
        const std::optional<ShownThing> bar = shownStill(Look::named(QStringLiteral("cxDBNavigatorFrameEditor"), MainWindowTitle()), 30000);
        ASSERT_TRUE(bar) << why();
        std::optional<ShownThing> found;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (const ShownThing &thing : probe.find(Look::named(button, MainWindowTitle())))
                    if (thing.enabled && bar->rect.contains(thing.center()))
                        return (found = thing).has_value();
                return false;
            },
            10000))
            << button.toStdString() << " is not shown enabled on the navigator; " << shownWindows().toStdString();
        screen->click(found->center().x(), found->center().y());
    }

    // The screen's back button; the home screen is up once its tiles show.
    void backHome()
    {
        ASSERT_TRUE(press(QStringLiteral("BackButton"))) << why();
        ASSERT_TRUE(shownStill(Look::named(QStringLiteral("dxTileControl1ItemTicket"), MainWindowTitle()), 30000)) << why();
    }

    // Clicks a home-screen tile; false when the program answers with a notice instead of a
    // screen (the notice is closed).
    bool tileOpensAScreen(const QString &tile)
    {
        if (!press(tile)) {
            ADD_FAILURE() << why();
            return false;
        }
        // The screen is open once its way back home shows; a notice comes instead of it.
        const Look back = Look::named(QStringLiteral("BackButton"), MainWindowTitle());
        bool noticed = false;
        const bool answered = QTest::qWaitFor(
            [&] {
                noticed = !screen->windows(QStringLiteral("^Information")).isEmpty();
                return noticed || std::ranges::any_of(probe.find(back), [](const ShownThing &thing) { return thing.enabled && !thing.rect.isEmpty(); });
            },
            30000);
        if (!answered) {
            ADD_FAILURE() << "neither a screen nor a notice after the tile; windows shown: " << shownWindows().toStdString();
            return false;
        }
        if (!noticed)
            return true;
        press(Look::showing(QStringLiteral("OK"), QStringLiteral("^Information$")).ofClass(QStringLiteral("QAbstractButton")));
        windowGoes(QStringLiteral("^Information"), 5000);
        return false;
    }

    // The Print Tickets tile's weighing screen, open as the operator starts on it: its display
    // shows the scale's weight and the truck field is shown, enabled and still.
    void openTheWeighingScreen()
    {
        ASSERT_TRUE(tileOpensAScreen(QStringLiteral("dxTileControl1ItemTicket"))) << "the Print Tickets tile opens no screen";
        QString shown;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QList<ShownThing> found = probe.find(Look::named(QStringLiteral("dxGaugeControl1"), MainWindowTitle()));
                shown = found.isEmpty() ? QString() : found.first().text.trimmed();
                bool weight = false;
                shown.toDouble(&weight);
                return weight;
            },
            30000))
            << "the display shows no weight but \"" << shown.toStdString() << "\"; windows shown: " << shownWindows().toStdString();
        ASSERT_TRUE(shownStill(Look::named(QStringLiteral("cxDBLookupComboBoxTruckID"), MainWindowTitle()), 30000)) << why();
    }

    // The home screen, shown as the operator finds it: its tiles shown and still.
    void homeIsShown()
    {
        ASSERT_TRUE(shownStill(Look::named(QStringLiteral("dxTileControl1ItemTicket"), MainWindowTitle()), 30000)) << why();
    }

    // The weighed-in ticket, chosen in the list of incomplete tickets by its number.
    void chooseTheIncompleteTicket()
    {
        const QString number =
            siteScalar(QStringLiteral("SELECT ticket_number FROM shipment_ticket WHERE parent_serial_number = -1 ORDER BY serial_number DESC LIMIT 1")).toString();
        std::optional<ShownThing> cell;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (cell = probe.cell(QStringLiteral("IncompleteGrid"), MainWindowTitle(), QStringLiteral("Ticket Number"), number)) && cell->inView; },
            15000))
            << "the incomplete list does not show ticket " << number.toStdString() << "; " << shownWindows().toStdString();
        screen->click(cell->center().x(), cell->center().y());
    }

    // Types into the field of that name as an operator does: a click into it where the layout
    // has put it, what it holds selected, the keys at 60 ms, then the key given.
    void typeIntoField(const QString &name, const QString &text, const QString &then = QStringLiteral("Tab"))
    {
        ASSERT_TRUE(press(name)) << why();
        QTest::qWait(300);
        screen->key(QStringLiteral("ctrl+a"));
        screen->typeKeyByKey(text, 60);
        QTest::qWait(300);
        screen->key(then);
        QTest::qWait(600);
    }

    bool windowGoes(const QString &pattern, int timeoutMs) const
    {
        return QTest::qWaitFor([&] { return screen->windows(pattern).isEmpty(); }, timeoutMs);
    }

    // The road and its site, so that the roads running at once into one screenshot folder keep
    // their pictures apart ("FirstHour-SQLiteNoPrinter").
    QString shotPrefix() const
    {
        return QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()).section(QLatin1Char('/'), -1) +
               QLatin1Char('-') + QString::fromStdString(SiteName({GetParam(), 0}));
    }

    QString shot(const QString &name) const
    {
        const QString path = QDir(shots).filePath(QStringLiteral("%1-%2.png").arg(shotPrefix(), name));
        EXPECT_TRUE(screen->screenshot(path)) << screen->lastError().toStdString();
        return path;
    }

    QTemporaryDir home{QDir::tempPath() + QStringLiteral("/vendrel-site-XXXXXX")};
    QString dataFolder;
    QString shots;
    std::unique_ptr<ScratchDatabase> scratch;
    CupsScheduler cups;
    IndicatorProcess indicator;
    // No window manager: the main window comes up unmaximised.
    PrivateXServer x;
    std::unique_ptr<XDisplay> screen;
    QProcess program;
    QString probePath;
    UiProbeClient probe;
    XDisplay::Window main;
    // The PDF of the one-pass ticket, kept for a look after the run.
    QString onePassPdf;
    // The steps of the road that the program could not be driven through yet, with why.
    QStringList notDriven;
    QString m_why;
};

class WeighFirstTruck : public SiteRoad {};

TEST_P(WeighFirstTruck, ATruckWeighedInAndOutOnTheProgramGivesOnePrintedTicketAndItsPdf)
{
    startProgram();
    ASSERT_NO_FATAL_FAILURE(answerTheFirstConnect());
    ASSERT_NO_FATAL_FAILURE(walkTheGettingStartedWizard());
    if (!screen->waitForWindow(QStringLiteral("^Vendrel$"), 60000, &main, 1000)) {
        shot(QStringLiteral("02-no-home"));
        FAIL() << "no main window after the wizard; shown: " << shownWindows().toStdString() << errorBoxTexts().toStdString();
    }
    expectNoErrorBoxes("the home screen");
    ASSERT_NO_FATAL_FAILURE(homeIsShown());
    shot(QStringLiteral("02-home"));
    EXPECT_EQ(siteScalar(QStringLiteral("SELECT COUNT(*) FROM vndrel30_ticket_number_printer WHERE printer_name = '%1'").arg(queueName)).toInt(),
              siteScalar(QStringLiteral("SELECT COUNT(*) FROM vndrel30_ticket_number_printer")).toInt())
        << "the wizard gives every ticket printer row of this computer the chosen queue";

    // The master data goes in through the program's record editors.
    enterRecord(QStringLiteral("dxTileControl1ItemEditorCustomer"), QStringLiteral("cxDBTextEditCustomerID"), {QStringLiteral("C100"), QStringLiteral("Gravel Works")}, QStringLiteral("customer"));
    enterRecord(QStringLiteral("dxTileControl1ItemEditorTruck"), QStringLiteral("cxDBTextEditTruckID"), {QStringLiteral("T100")}, QStringLiteral("truck"));
    enterRecord(QStringLiteral("dxTileControl1ItemEditorMaterial"), QStringLiteral("cxDBTextEditMaterialCode"), {QStringLiteral("GRAVEL"), QStringLiteral("Crushed gravel")}, QStringLiteral("material"));
    EXPECT_EQ(siteScalar(QStringLiteral("SELECT COUNT(*) FROM vndrel30_customer WHERE customer_id = 'C100' AND name = 'Gravel Works'")).toInt(), 1);
    EXPECT_EQ(siteScalar(QStringLiteral("SELECT COUNT(*) FROM vndrel30_truck WHERE truck_id = 'T100'")).toInt(), 1);
    EXPECT_EQ(siteScalar(QStringLiteral("SELECT COUNT(*) FROM vndrel30_material WHERE material_code = 'GRAVEL'")).toInt(), 1);

    // The weighing screen through the Print Tickets tile.
    ASSERT_NO_FATAL_FAILURE(openTheWeighingScreen());
    shot(QStringLiteral("04-before-weigh-in"));

    // Weigh in: the truck on the scale at 14000 lb.
    ASSERT_TRUE(press(QStringLiteral("cxDBLookupComboBoxTruckID"))) << why();
    QTest::qWait(300);
    screen->type(QStringLiteral("T100"));
    QTest::qWait(300);
    shot(QStringLiteral("05-truck-typed"));
    screen->key(QStringLiteral("Return"));
    QTest::qWait(500);
    ASSERT_TRUE(press(QStringLiteral("cxButtonWeighIn"))) << why();
    const bool weighedIn =
        QTest::qWaitFor([&] { return siteScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")).toInt() == 1; }, 15000);
    if (!weighedIn)
        shot(QStringLiteral("05-weigh-in-failed"));
    ASSERT_TRUE(weighedIn) << "no ticket row after Weigh In; shown: " << shownWindows().toStdString();
    shot(QStringLiteral("05-weighed-in"));
    // Weighed in, the ticket waits with the first weighing as its tare.
    EXPECT_EQ(siteScalar(QStringLiteral("SELECT tare FROM shipment_ticket")).toInt(), 14000);
    EXPECT_EQ(siteScalar(QStringLiteral("SELECT parent_serial_number FROM shipment_ticket")).toInt(), -1);

    // Loaded, the truck comes back at 36000 lb and is weighed out.
    ASSERT_TRUE(indicator.playWeight(36000)) << "the simulator takes the loaded truck's weight";
    ASSERT_TRUE(displayShows(QStringLiteral("36000"))) << why();
    shot(QStringLiteral("06-loaded"));
    ASSERT_NO_FATAL_FAILURE(chooseTheIncompleteTicket());
    QTest::qWait(1500);
    shot(QStringLiteral("06-incomplete-chosen"));
    QElapsedTimer clickToPdf;
    ASSERT_TRUE(press(QStringLiteral("cxButtonWeighOut"))) << why();
    clickToPdf.start();
    // The ticket printer row that the program made for this computer at its first print writes
    // each ticket's PDF below its folder (in a folder of the ticket table and one of the day).
    QString pdfFolder;
    const auto pdfs = [&] {
        if (pdfFolder.isEmpty())
            pdfFolder = siteScalar(QStringLiteral("SELECT COALESCE(MIN(pdf_folder), '') FROM vndrel30_ticket_number_printer WHERE pdf_write = 1")).toString();
        return pdfFolder.isEmpty() ? QStringList() : pdfsUnder(pdfFolder);
    };
    const bool written = QTest::qWaitFor([&] { return !pdfs().isEmpty(); }, 30000);
    const qint64 elapsed = clickToPdf.elapsed();
    shot(QStringLiteral("07-weighed-out"));
    ASSERT_TRUE(written) << "no PDF after the weigh-out; shown: " << shownWindows().toStdString() << "; ticket "
                         << siteScalar(QStringLiteral("SELECT COALESCE(truck_id, '-') || ' ' || COALESCE(gross, '-') || ' ' || COALESCE(tare, '-') || ' ' || "
                                                      "COALESCE(net, '-') || ' ' || COALESCE(parent_serial_number, '-') || ' ' || COALESCE(ticket_number, '-') "
                                                      "FROM shipment_ticket")).toString().toStdString()
                         << "; printer rows "
                         << siteScalar(QStringLiteral("SELECT COUNT(*) || ' ' || MIN(table_name) || ' ' || MIN(machine_id) || ' ' || MIN(pdf_write) || ' ' "
                                                      "|| MIN(ticket_operation) || ' ' || MIN(printer_name) || ' ' || COALESCE(MIN(pdf_folder), '-') || ' ' || "
                                                      "COALESCE(MIN(pdf_folder_include), '-') FROM vndrel30_ticket_number_printer"))
                                .toString()
                                .toStdString()
                         << "; jobs " << cups.completedJobs(queueName) << "; PDFs anywhere in the home: " << pdfsUnder(home.path()).join(QStringLiteral(", ")).toStdString();
    std::cout << "[ FIGURE   ] weigh-out click to PDF file: " << elapsed << " ms" << std::endl;

    // One completed ticket: 36000 gross, 14000 tare, 22000 net, numbered by the register.
    EXPECT_EQ(siteScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")).toInt(), 1);
    EXPECT_EQ(siteScalar(QStringLiteral("SELECT gross FROM shipment_ticket")).toInt(), 36000);
    EXPECT_EQ(siteScalar(QStringLiteral("SELECT tare FROM shipment_ticket")).toInt(), 14000);
    EXPECT_EQ(siteScalar(QStringLiteral("SELECT net FROM shipment_ticket")).toInt(), 22000);
    EXPECT_EQ(siteScalar(QStringLiteral("SELECT parent_serial_number FROM shipment_ticket")).toInt(), -2);
    const QString ticketNumber = siteScalar(QStringLiteral("SELECT ticket_number FROM shipment_ticket")).toString();
    EXPECT_FALSE(ticketNumber.isEmpty());

    // Its PDF says so, and the queue printed it.
    ASSERT_EQ(pdfs().size(), 1) << pdfs().join(QStringLiteral(", ")).toStdString();
    QTest::qWait(500); // the file is closed
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {pdfs().first(), QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(20000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const QString &expected : {ticketNumber, QStringLiteral("36000"), QStringLiteral("14000"), QStringLiteral("22000")})
        EXPECT_TRUE(text.contains(expected) || text.contains(QLocale(QLocale::English).toString(expected.toInt())))
            << expected.toStdString() << " is not in the PDF: " << text.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return cups.completedJobs(queueName) == 1; }, 30000))
        << cups.completedJobs(queueName) << " jobs printed";

    // Nine more loads of the same truck: the time from the weigh-out click to the PDF file, over
    // ten tickets, printing included.
    QList<qint64> times{elapsed};
    for (int load = 2; load <= 10 && !HasFailure(); ++load) {
        ASSERT_TRUE(indicator.playWeight(14000));
        ASSERT_TRUE(displayShows(QStringLiteral("14000"))) << why();
        ASSERT_TRUE(press(QStringLiteral("cxDBLookupComboBoxTruckID"))) << why();
        QTest::qWait(200);
        screen->type(QStringLiteral("T100"));
        screen->key(QStringLiteral("Return"));
        QTest::qWait(300);
        ASSERT_TRUE(press(QStringLiteral("cxButtonWeighIn"))) << why();
        ASSERT_TRUE(QTest::qWaitFor([&] { return siteScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")).toInt() == load; }, 15000))
            << "load " << load << " was not weighed in";
        ASSERT_TRUE(indicator.playWeight(36000));
        ASSERT_TRUE(displayShows(QStringLiteral("36000"))) << why();
        ASSERT_NO_FATAL_FAILURE(chooseTheIncompleteTicket());
        QTest::qWait(800);
        QElapsedTimer timer;
        ASSERT_TRUE(press(QStringLiteral("cxButtonWeighOut"))) << why();
        timer.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return pdfs().size() == load; }, 30000)) << "load " << load << ": " << pdfs().size() << " PDFs";
        times << timer.elapsed();
    }
    std::sort(times.begin(), times.end());
    const qint64 median = (times.at((times.size() - 1) / 2) + times.at(times.size() / 2)) / 2;
    std::cout << "[ FIGURE   ] weigh-out click to PDF file over " << times.size() << " tickets: median " << median << " ms, slowest "
              << times.last() << " ms" << std::endl;
    EXPECT_LT(median, 2000);
    EXPECT_EQ(siteScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE parent_serial_number = -2 AND net = 22000")).toInt(), 10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cups.completedJobs(queueName) == 10; }, 30000)) << cups.completedJobs(queueName) << " jobs printed";
}

INSTANTIATE_TEST_SUITE_P(Engines, WeighFirstTruck, testing::Values(Site{SiteEngine::SQLite, true}, Site{SiteEngine::PostgreSQL, true}), SiteName);

// The site's first hour beyond the first truck, as an operator goes on: a second truck tared
// from the scale, a one-pass ticket on that stored tare with the customer typed key by key, a
// reprint of the last ticket, a weight in motion, the indicator unplugged and plugged in again,
// and today's totals counting every load. With no printer at all each print says once, plainly,
// where the ticket's PDF is.
class FirstHour : public SiteRoad {
protected:
    // The notice a print gives on a computer without a printer: once, naming the PDF; OK closes it.
    void expectTheNoPrinterNotice(const QString &step)
    {
        if (GetParam().printerQueue)
            return;
        const bool told = screen->waitForWindow(QStringLiteral("^Information"), 15000);
        shot(step + QStringLiteral("-notice"));
        EXPECT_TRUE(told) << step.toStdString() << ": no notice without a printer; shown: " << shownWindows().toStdString();
        if (!told)
            return;
        EXPECT_TRUE(press(Look::showing(QStringLiteral("OK"), QStringLiteral("^Information$")).ofClass(QStringLiteral("QAbstractButton")))) << why();
        EXPECT_TRUE(windowGoes(QStringLiteral("^Information"), 5000));
        EXPECT_FALSE(screen->waitForWindow(QStringLiteral("^(Information|Error|Warning)"), 2500))
            << step.toStdString() << ": a second box follows: " << shownWindows().toStdString();
    }

    // A statement on the site's database, as the office's other programs write it.
    void siteExec(const QString &sql) const
    {
        const QString name = QStringLiteral("site-write");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(scratch ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), name);
            if (scratch) {
                const auto server = TestEnvironment::postgres();
                db.setHostName(server->host);
                db.setPort(server->port);
                db.setUserName(server->user);
                db.setPassword(server->password);
                db.setDatabaseName(scratch->name());
            } else {
                db.setDatabaseName(dataFolder + QStringLiteral("/Vendrel.sqlite"));
            }
            const bool open = db.open();
            // The site's SQLite triggers tell the other computers of a change; this writer
            // has no one to tell.
            if (open && !scratch)
                if (auto *handle = *static_cast<sqlite3 *const *>(db.driver()->handle().data()))
                    sqlite3_create_function_v2(handle, "pg_notify", 2, SQLITE_UTF8, nullptr,
                                               [](sqlite3_context *context, int, sqlite3_value **) { sqlite3_result_null(context); }, nullptr,
                                               nullptr, nullptr);
            QSqlQuery query(db);
            if (!open || !query.exec(sql))
                ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString() << db.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase(name);
    }
    QString newestPdf() const
    {
        QStringList all = pdfsUnder(siteScalar(QStringLiteral("SELECT MIN(pdf_folder) FROM vndrel30_ticket_number_printer WHERE pdf_write = 1")).toString());
        std::sort(all.begin(), all.end(), [](const QString &a, const QString &b) { return QFileInfo(a).lastModified() < QFileInfo(b).lastModified(); });
        return all.value(all.size() - 1);
    }
    static QString pdfText(const QString &file)
    {
        QPdfDocument printed;
        if (printed.load(file) != QPdfDocument::Error::None)
            return QString();
        return printed.getAllText(0).text();
    }

    int tickets() const { return siteScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")).toInt(); }
    QVariant lastTicket(const QString &column) const
    {
        return siteScalar(QStringLiteral("SELECT %1 FROM shipment_ticket WHERE serial_number = (SELECT MAX(serial_number) FROM shipment_ticket)")
                              .arg(column));
    }
};

TEST_P(FirstHour, TheFirstHourOfASiteCountsEveryLoadAndEachTicketHasItsPdf)
{
    const QDate firstDay = QDate::currentDate();
    startProgram();
    ASSERT_NO_FATAL_FAILURE(answerTheFirstConnect());
    ASSERT_NO_FATAL_FAILURE(walkTheGettingStartedWizard());
    ASSERT_TRUE(screen->waitForWindow(QStringLiteral("^Vendrel$"), 60000, &main, 1000)) << "no main window; shown: " << shownWindows().toStdString();
    ASSERT_NO_FATAL_FAILURE(homeIsShown());
    enterRecord(QStringLiteral("dxTileControl1ItemEditorCustomer"), QStringLiteral("cxDBTextEditCustomerID"), {QStringLiteral("C100"), QStringLiteral("Gravel Works")}, QStringLiteral("customer"));
    enterRecord(QStringLiteral("dxTileControl1ItemEditorTruck"), QStringLiteral("cxDBTextEditTruckID"), {QStringLiteral("T100")}, QStringLiteral("truck"));
    ASSERT_NO_FATAL_FAILURE(openTheWeighingScreen());

    // The first truck, weighed in and out.
    ASSERT_NO_FATAL_FAILURE(typeIntoField(QStringLiteral("cxDBLookupComboBoxTruckID"), QStringLiteral("T100"), QStringLiteral("Return")));
    ASSERT_TRUE(press(QStringLiteral("cxButtonWeighIn"))) << why();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tickets() == 1; }, 15000)) << "no ticket after Weigh In; shown: " << shownWindows().toStdString();
    ASSERT_TRUE(indicator.playWeight(36000));
    ASSERT_TRUE(displayShows(QStringLiteral("36000"))) << why();
    ASSERT_NO_FATAL_FAILURE(chooseTheIncompleteTicket());
    QTest::qWait(1200);
    ASSERT_TRUE(press(QStringLiteral("cxButtonWeighOut"))) << why();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lastTicket(QStringLiteral("parent_serial_number")).toInt() == -2; }, 15000));
    expectTheNoPrinterNotice(QStringLiteral("10-completed"));
    const auto pdfCount = [&] {
        const QString folder = siteScalar(QStringLiteral("SELECT COALESCE(MIN(pdf_folder), '') FROM vndrel30_ticket_number_printer WHERE pdf_write = 1")).toString();
        return folder.isEmpty() ? 0 : int(pdfsUnder(folder).size());
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return pdfCount() == 1; }, 15000)) << pdfCount() << " PDFs after the first ticket";

    // The second truck, new to the site, gets its tare from the scale with the Tare button.
    ASSERT_TRUE(indicator.playWeight(14020));
    ASSERT_TRUE(displayShows(QStringLiteral("14020"))) << why();
    ASSERT_TRUE(press(QStringLiteral("cxButtonTicketNew"))) << why();
    QTest::qWait(800);
    ASSERT_NO_FATAL_FAILURE(typeIntoField(QStringLiteral("cxDBLookupComboBoxTruckID"), QStringLiteral("T200"), QStringLiteral("Return")));
    shot(QStringLiteral("11-second-truck"));
    ASSERT_TRUE(press(QStringLiteral("cxButtonTare"))) << why();
    QTest::qWait(1500);
    shot(QStringLiteral("11-tare"));
    for (int box = 0; box < 3 && screen->waitForWindow(QStringLiteral("^Confirm"), 1500); ++box) {
        shot(QStringLiteral("11-tare-question"));
        screen->key(QStringLiteral("Return")); // Yes
        QTest::qWait(800);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return siteScalar(QStringLiteral("SELECT COALESCE(MAX(tare), 0) FROM vndrel30_truck WHERE truck_id = 'T200'")).toInt() == 14020; }, 10000))
        << "the truck's stored tare is the scale's weight; shown: " << shownWindows().toStdString();

    // Loaded, it leaves on that stored tare: a one-pass ticket, its customer typed key by key.
    ASSERT_TRUE(indicator.playWeight(51520));
    ASSERT_TRUE(displayShows(QStringLiteral("51520"))) << why();
    ASSERT_TRUE(press(QStringLiteral("cxButtonTicketNew"))) << why();
    QTest::qWait(800);
    ASSERT_NO_FATAL_FAILURE(typeIntoField(QStringLiteral("cxDBLookupComboBoxTruckID"), QStringLiteral("T200"), QStringLiteral("Return")));
    ASSERT_NO_FATAL_FAILURE(typeIntoField(QStringLiteral("cxDBLookupComboBoxCustomerID"), QStringLiteral("C100"), QStringLiteral("Return")));
    shot(QStringLiteral("12-one-pass"));
    const int before = tickets();
    ASSERT_TRUE(press(QStringLiteral("cxButtonPrint"))) << why();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tickets() == before + 1; }, 15000)) << "no one-pass ticket; shown: " << shownWindows().toStdString();
    expectTheNoPrinterNotice(QStringLiteral("12-one-pass"));
    EXPECT_EQ(lastTicket(QStringLiteral("truck_id")).toString(), QStringLiteral("T200"));
    EXPECT_EQ(lastTicket(QStringLiteral("gross")).toInt(), 51520);
    EXPECT_EQ(lastTicket(QStringLiteral("tare")).toInt(), 14020) << "the truck's stored tare";
    EXPECT_EQ(lastTicket(QStringLiteral("net")).toInt(), 37500);
    EXPECT_EQ(lastTicket(QStringLiteral("manual_tare")).toInt(), 0) << "a stored tare is no manual one";
    EXPECT_EQ(lastTicket(QStringLiteral("customer_id")).toString(), QStringLiteral("C100")) << "the customer as typed";
    EXPECT_TRUE(QTest::qWaitFor([&] { return pdfCount() == 2; }, 15000)) << pdfCount() << " PDFs after the one-pass ticket";
    onePassPdf = [&] {
        QStringList all = pdfsUnder(siteScalar(QStringLiteral("SELECT MIN(pdf_folder) FROM vndrel30_ticket_number_printer WHERE pdf_write = 1")).toString());
        std::sort(all.begin(), all.end(), [](const QString &a, const QString &b) { return QFileInfo(a).lastModified() < QFileInfo(b).lastModified(); });
        return all.value(all.size() - 1);
    }();
    // Kept beside the screenshots, to be looked at.
    const QString keptPdf = QDir(shots).filePath(shotPrefix() + QStringLiteral("-one-pass-ticket.pdf"));
    QFile::remove(keptPdf);
    EXPECT_TRUE(QFile::copy(onePassPdf, keptPdf)) << onePassPdf.toStdString();
    {
        QPdfDocument printed;
        ASSERT_EQ(printed.load(onePassPdf), QPdfDocument::Error::None) << onePassPdf.toStdString();
        const QString text = printed.getAllText(0).text();
        EXPECT_TRUE(text.contains(QStringLiteral("37500")) || text.contains(QStringLiteral("37,500"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Manual tare weight"))) << "the stored tare prints as no manual one";
    }

    // "Last Ticket" prints it again.
    {
        // The arrow at the Print button's right opens its menu.
        const std::optional<ShownThing> print = shownStill(Look::named(QStringLiteral("cxButtonPrint"), MainWindowTitle()));
        ASSERT_TRUE(print) << why();
        screen->click(print->rect.right() - 5, print->center().y());
    }
    ASSERT_TRUE(shownStill(Look::showing(QStringLiteral("Last Ticket")), 10000)) << why();
    shot(QStringLiteral("13-print-menu"));
    ASSERT_TRUE(press(Look::showing(QStringLiteral("Last Ticket")), 10000)) << why();
    expectTheNoPrinterNotice(QStringLiteral("13-reprint"));
    if (GetParam().printerQueue) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return cups.completedJobs(queueName) == 3; }, 30000))
            << cups.completedJobs(queueName) << " jobs printed: the two tickets and the reprint";
    }

    // A weight in motion as the display shows it: a display that draws its style's background keeps
    // the style's colours, so the motion colour shows only on one without it.
    ASSERT_TRUE(indicator.playWeight(23480, true));
    ASSERT_TRUE(displayShows(QStringLiteral("23480"))) << why();
    shot(QStringLiteral("14-moving-weight"));

    // The indicator unplugged: the display says so; plugged in again on the same device, the
    // screen reads it again without being reopened.
    indicator.stop();
    ASSERT_TRUE(displayShows(QString())) << why();
    shot(QStringLiteral("15-indicator-off"));
    ASSERT_TRUE(indicator.start(15040, home.filePath(QStringLiteral("ttyScale")))) << indicator.error().toStdString();
    ASSERT_TRUE(displayShows(QStringLiteral("15040"))) << why();
    shot(QStringLiteral("16-indicator-back"));
    ASSERT_TRUE(press(QStringLiteral("cxButtonTicketNew"))) << why();
    QTest::qWait(800);
    ASSERT_NO_FATAL_FAILURE(typeIntoField(QStringLiteral("cxDBLookupComboBoxTruckID"), QStringLiteral("T100"), QStringLiteral("Return")));
    const int beforeThird = tickets();
    ASSERT_TRUE(press(QStringLiteral("cxButtonWeighIn"))) << why();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tickets() == beforeThird + 1; }, 15000)) << "no weigh-in after the indicator came back";
    EXPECT_EQ(lastTicket(QStringLiteral("tare")).toInt(), 15040) << "the weight of the indicator plugged in again";

    // The office enters an order of gravel and sand for the customer; the screen opened again
    // lists it. An order and then its item, typed key by key, give the ticket the item's
    // material and source, not the item's code.
    siteExec(QStringLiteral("INSERT INTO vndrel30_material (material_code, description, source) VALUES "
                            "('GRAVEL34', 'Crushed Gravel 3/4', 'NORTH'), ('SAND', 'Washed Sand', 'RIVER')"));
    siteExec(QStringLiteral("INSERT INTO vndrel30_contract (customer_row_id, customer_id, contract_id, description) "
                            "SELECT row_id, customer_id, 'O100', 'Driveway' FROM vndrel30_customer WHERE customer_id = 'C100'"));
    siteExec(QStringLiteral("INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, material_code, description, source) "
                            "SELECT row_id, contract_id, 'G34', 'GRAVEL34', 'Crushed Gravel 3/4', 'NORTH' FROM vndrel30_contract WHERE contract_id = 'O100'"));
    siteExec(QStringLiteral("INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, material_code, description, source) "
                            "SELECT row_id, contract_id, 'S1', 'SAND', 'Washed Sand', 'RIVER' FROM vndrel30_contract WHERE contract_id = 'O100'"));
    ASSERT_NO_FATAL_FAILURE(backHome());
    ASSERT_NO_FATAL_FAILURE(openTheWeighingScreen());
    ASSERT_TRUE(indicator.playWeight(41000));
    ASSERT_TRUE(displayShows(QStringLiteral("41000"))) << why();
    ASSERT_TRUE(press(QStringLiteral("cxButtonTicketNew"))) << why();
    QTest::qWait(800);
    ASSERT_NO_FATAL_FAILURE(typeIntoField(QStringLiteral("cxDBLookupComboBoxTruckID"), QStringLiteral("T200")));
    ASSERT_NO_FATAL_FAILURE(typeIntoField(QStringLiteral("cxDBLookupComboBoxCustomerID"), QStringLiteral("C100")));
    ASSERT_NO_FATAL_FAILURE(typeIntoField(QStringLiteral("cxDBLookupComboBoxContractID"), QStringLiteral("O100")));
    ASSERT_NO_FATAL_FAILURE(typeIntoField(QStringLiteral("cxDBLookupComboBoxItemID"), QStringLiteral("G34")));
    shot(QStringLiteral("17-order-and-item"));
    const int beforeOrder = tickets();
    ASSERT_TRUE(press(QStringLiteral("cxButtonPrint"))) << why();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tickets() == beforeOrder + 1; }, 15000)) << "no ticket of the order; shown: " << shownWindows().toStdString();
    expectTheNoPrinterNotice(QStringLiteral("17-order-and-item"));
    EXPECT_EQ(lastTicket(QStringLiteral("contract_id")).toString(), QStringLiteral("O100"));
    EXPECT_EQ(lastTicket(QStringLiteral("item")).toString(), QStringLiteral("G34"));
    EXPECT_EQ(lastTicket(QStringLiteral("material_code")).toString(), QStringLiteral("GRAVEL34")) << "the item's material, not its code";
    EXPECT_EQ(lastTicket(QStringLiteral("source")).toString(), QStringLiteral("NORTH"));

    // A truck new to the site on a tare typed by hand: its ticket says so; the stored tare of
    // T200, read by the scale, printed no such line above.
    ASSERT_TRUE(press(QStringLiteral("cxButtonTicketNew"))) << why();
    QTest::qWait(800);
    ASSERT_NO_FATAL_FAILURE(typeIntoField(QStringLiteral("cxDBLookupComboBoxTruckID"), QStringLiteral("T300")));
    ASSERT_NO_FATAL_FAILURE(typeIntoField(QStringLiteral("cxDBTextEditTare"), QStringLiteral("9000")));
    shot(QStringLiteral("18-typed-tare"));
    const int beforeTyped = tickets();
    const int pdfsBefore = pdfCount();
    ASSERT_TRUE(press(QStringLiteral("cxButtonPrint"))) << why();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tickets() == beforeTyped + 1; }, 15000)) << "no ticket on the typed tare; shown: " << shownWindows().toStdString();
    expectTheNoPrinterNotice(QStringLiteral("18-typed-tare"));
    EXPECT_EQ(lastTicket(QStringLiteral("tare")).toInt(), 9000);
    EXPECT_EQ(lastTicket(QStringLiteral("manual_tare")).toInt(), 1) << "a typed tare is a manual one";
    EXPECT_TRUE(QTest::qWaitFor([&] { return pdfCount() == pdfsBefore + 1; }, 15000)) << pdfCount() << " PDFs";
    QTest::qWait(1000); // the PDF is closed
    const QString typedPdf = newestPdf();
    EXPECT_TRUE(pdfText(typedPdf).contains(QStringLiteral("Manual tare weight"))) << typedPdf.toStdString() << ": " << pdfText(typedPdf).toStdString();
    QFile::remove(QDir(shots).filePath(shotPrefix() + QStringLiteral("-typed-tare-ticket.pdf")));
    QFile::copy(typedPdf, QDir(shots).filePath(shotPrefix() + QStringLiteral("-typed-tare-ticket.pdf")));

    // The day's totals, as the screen counts them, hold every load that left the scale: the
    // completed one and the three one-pass ones; the truck still weighed in is no load yet.
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(30000));
    const DayTotals totals = ReadDayTotalsSince(QStringLiteral("shipment_ticket"), firstDay);
    ASSERT_TRUE(totals.error.isEmpty()) << totals.error.toStdString();
    EXPECT_TRUE(totals.messages.isEmpty()) << totals.messages.join(QStringLiteral(" | ")).toStdString();
    const QString left = QStringLiteral(" FROM shipment_ticket WHERE parent_serial_number <> -1");
    EXPECT_EQ(totals.loads, siteScalar(QStringLiteral("SELECT COUNT(*)") + left).toInt());
    EXPECT_EQ(totals.loads, 4);
    EXPECT_NEAR(totals.quantity, siteScalar(QStringLiteral("SELECT SUM(net_3)") + left).toDouble(), 0.005);
    std::cout << "[ FIGURE   ] today's totals: " << totals.loads << " loads, " << totals.quantity << " (net)" << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Engines, FirstHour,
                         testing::Values(Site{SiteEngine::SQLite, false}, Site{SiteEngine::PostgreSQL, false}, Site{SiteEngine::SQLite, true}),
                         SiteName);


} // namespace
