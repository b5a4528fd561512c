#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

#include "CupsScheduler.h"
#include "EndToEnd/Harness/FirstStart.h"
#include "EndToEnd/Site/IndicatorProcess.h"
#include "EndToEnd/Harness/OfficeComputer.h"
#include "EndToEnd/Harness/RoadHome.h"
#include "EndToEnd/Site/SiteSetup.h"
#include "support/Data/DataFolder.h"
#include "support/Data/ScratchDatabase.h"
#include "support/TestEnvironment.h"

namespace {

const QString ticketQueue = QStringLiteral("Vendrel-Scales");

// A site with two scale houses on one PostgreSQL database, each computer with a home and data
// folder of its own, its own indicator and its own screen with a window manager; both print to
// the site's ticket printer. The test works both screens as their operators would.
class TwoScaleHouses : public testing::Test {
protected:
    void SetUp() override
    {
        VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
        ASSERT_TRUE(home.isValid());
        shots = RoadShotsFolder(home);
        scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Engine::PostgreSQL, *TestEnvironment::postgres());
        ASSERT_TRUE(cups.isRunning()) << cups.error().toStdString();
        ASSERT_TRUE(cups.addQueue(ticketQueue, true)) << cups.error().toStdString();
        ASSERT_NO_FATAL_FAILURE(setUpComputer(b, QStringLiteral("b"), indicatorB));
        ASSERT_NO_FATAL_FAILURE(setUpComputer(a, QStringLiteral("a"), indicatorA));
    }

    void TearDown() override
    {
        b.reset();
        a.reset();
        const QString name = QStringLiteral("two-houses-site");
        if (QSqlDatabase::contains(name)) {
            QSqlDatabase::database(name).close();
            QSqlDatabase::removeDatabase(name);
        }
    }

    // A computer that never ran the program: its settings, as the settings window leaves them,
    // are written under its own home.
    void setUpComputer(std::unique_ptr<OfficeComputer> &computer, const QString &name, IndicatorProcess &indicator)
    {
        const QString folder = home.filePath(QStringLiteral("scale-house-") + name);
        const QString refused = PrepareASiteComputer(folder, indicator, 14000, *scratch);
        ASSERT_TRUE(refused.isEmpty()) << refused.toStdString();
        computer = std::make_unique<OfficeComputer>(name, folder);
        ASSERT_TRUE(computer->error().isEmpty()) << computer->error().toStdString();
    }

    QSqlDatabase site()
    {
        const QString name = QStringLiteral("two-houses-site");
        return QSqlDatabase::contains(name) ? QSqlDatabase::database(name) : scratch->open(name);
    }
    QVariant siteValue(const QString &sql)
    {
        QSqlQuery query(site());
        if (query.exec(sql) && query.next())
            return query.value(0);
        ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
        return QVariant();
    }
    QVariant ticket(const char *column) { return siteValue(QStringLiteral("SELECT %1 FROM shipment_ticket WHERE serial_number = %2").arg(QLatin1String(column)).arg(serial)); }

    static std::string fails(OfficeComputer &computer) { return computer.screen().why().toStdString(); }
    static QString shownText(OfficeComputer &computer, const QString &field)
    {
        const QList<ShownThing> found = computer.screen().probe().find(Look::named(field, MainWindowTitle()));
        return found.isEmpty() ? QStringLiteral("(not shown)") : found.first().text.trimmed();
    }
    static bool shows(OfficeComputer &computer, const QString &field, const QString &text, int timeoutMs = 15000)
    {
        return QTest::qWaitFor([&] { return shownText(computer, field) == text; }, timeoutMs);
    }
    static bool listsTicket(OfficeComputer &computer, const QString &number)
    {
        return computer.screen().probe().cell(QStringLiteral("IncompleteGrid"), MainWindowTitle(), QStringLiteral("Ticket Number"), number).has_value();
    }

    // The weighing screen, reading its indicator.
    void openTheWeighingScreen(OfficeComputer &computer)
    {
        ASSERT_TRUE(computer.screen().click(Look::named(QStringLiteral("dxTileControl1ItemTicket"), MainWindowTitle()), 30000)) << fails(computer);
        ASSERT_TRUE(shows(computer, QStringLiteral("dxGaugeControl1"), QStringLiteral("14000"), 30000))
            << "no live weight: " << shownText(computer, QStringLiteral("dxGaugeControl1")).toStdString() << "; " << computer.screen().shownWindows().toStdString();
    }

    // The truck comes back loaded: the scale shows it and the operator chooses its ticket in the
    // list of incomplete tickets, which loads its weigh-in.
    void chooseTheLoadedTruck(OfficeComputer &computer, IndicatorProcess &indicator, int pounds)
    {
        ASSERT_TRUE(indicator.playWeight(pounds));
        ASSERT_TRUE(shows(computer, QStringLiteral("dxGaugeControl1"), QString::number(pounds))) << computer.name().toStdString();
        ASSERT_TRUE(computer.screen().clickCell(QStringLiteral("IncompleteGrid"), MainWindowTitle(), QStringLiteral("Ticket Number"), number))
            << fails(computer);
        ASSERT_TRUE(shows(computer, QStringLiteral("cxDBTextEditTare"), QStringLiteral("14000"))) << "the weigh-in is not loaded on " << computer.name().toStdString();
    }

    QStringList ticketPdfs() const
    {
        QStringList found;
        QDirIterator it(home.path(), {QStringLiteral("*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (!file.startsWith(shots))
                found << file;
        }
        return found;
    }

    QString shot(OfficeComputer &computer, const QString &name)
    {
        // A window that has just come up paints a moment after the probe sees it.
        QTest::qWait(400);
        const QString path = QDir(shots).filePath(QStringLiteral("two-scale-houses-%1-%2.png").arg(computer.name(), name));
        EXPECT_TRUE(computer.display().screenshot(path)) << computer.display().lastError().toStdString();
        return path;
    }

    QTemporaryDir home{QDir::tempPath() + QStringLiteral("/vendrel-houses-XXXXXX")};
    QString shots;
    std::unique_ptr<ScratchDatabase> scratch;
    CupsScheduler cups;
    IndicatorProcess indicatorA, indicatorB;
    std::unique_ptr<OfficeComputer> a, b;
    int serial = 0;
    QString number;
};

// Computer A weighs a truck in; B lists it at once and weighs it out at 36,000 lb; A, still
// showing the weigh-in it had chosen, presses Complete Ticket at 38,000 lb and is refused: the
// stored ticket and B's printed ticket agree, and nothing prints at A.
TEST_F(TwoScaleHouses, ATicketCompletedOnOneComputerIsNotCompletedAgainOnTheOther)
{
    QElapsedTimer road;
    road.start();
    ASSERT_NO_FATAL_FAILURE(StartForTheFirstTime(*a));
    {
        QSqlQuery truck(site());
        ASSERT_TRUE(truck.exec(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, allowed, allow_overloads) "
                                              "VALUES ('T100', 'TRUCK', 0, 90000, 1)")))
            << truck.lastError().text().toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(StartForTheFirstTime(*b));
    ASSERT_NO_FATAL_FAILURE(openTheWeighingScreen(*a));
    ASSERT_NO_FATAL_FAILURE(openTheWeighingScreen(*b));

    // A weighs the empty truck in.
    ProbedScreen &screenA = a->screen();
    ASSERT_TRUE(screenA.click(Look::named(QStringLiteral("cxButtonTicketNew"), MainWindowTitle()))) << fails(*a);
    ASSERT_TRUE(screenA.typeInto(Look::named(QStringLiteral("cxDBLookupComboBoxTruckID"), MainWindowTitle()), QStringLiteral("T100"), QStringLiteral("Return")))
        << fails(*a);
    ASSERT_TRUE(screenA.click(Look::named(QStringLiteral("cxButtonWeighIn"), MainWindowTitle()))) << fails(*a);
    ASSERT_TRUE(QTest::qWaitFor([&] { return siteValue(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")).toInt() == 1; }, 20000))
        << "no weigh-in; " << screenA.shownWindows().toStdString();
    QElapsedTimer live;
    live.start();
    serial = siteValue(QStringLiteral("SELECT MAX(serial_number) FROM shipment_ticket")).toInt();
    number = ticket("ticket_number").toString();
    EXPECT_EQ(ticket("tare").toInt(), 14000);
    EXPECT_EQ(ticket("parent_serial_number").toInt(), -1);

    // B lists it without a click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return listsTicket(*b, number); }, 15000)) << "B does not list ticket " << number.toStdString();
    std::cout << "[ FIGURE   ] A's weigh-in listed on B after " << live.elapsed() << " ms" << std::endl;
    shot(*b, QStringLiteral("01-lists-the-weigh-in"));

    // The truck comes back: A's operator chooses its ticket, then B's operator (at the other
    // scale) chooses it too and weighs it out first.
    ASSERT_NO_FATAL_FAILURE(chooseTheLoadedTruck(*a, indicatorA, 38000));
    ASSERT_NO_FATAL_FAILURE(chooseTheLoadedTruck(*b, indicatorB, 36000));
    ASSERT_TRUE(b->screen().click(Look::named(QStringLiteral("cxButtonWeighOut"), MainWindowTitle()))) << fails(*b);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticket("parent_serial_number").toInt() == -2; }, 20000)) << "B did not complete the ticket; " << b->screen().shownWindows().toStdString();
    EXPECT_EQ(ticket("net").toInt(), 22000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cups.completedJobs(ticketQueue) == 1 && ticketPdfs().size() == 1; }, 30000))
        << cups.completedJobs(ticketQueue) << " jobs, PDFs: " << ticketPdfs().join(QStringLiteral(", ")).toStdString();
    // Both programs run on one machine here, whose ticket printer rows (and so the PDF folder)
    // they share.
    const QString pdf = ticketPdfs().first();
    shot(*b, QStringLiteral("02-completed"));
    shot(*a, QStringLiteral("02-still-shows-the-weigh-in"));

    // A's operator, with the loaded truck on A's scale, presses Complete Ticket.
    ASSERT_TRUE(screenA.click(Look::named(QStringLiteral("cxButtonWeighOut"), MainWindowTitle()))) << fails(*a);
    const QString boxes = QStringLiteral("^(Error|Warning|Information)$");
    ASSERT_TRUE(screenA.waitForWindow(boxes, 20000)) << "A is told nothing; " << screenA.shownWindows().toStdString();
    shot(*a, QStringLiteral("03-refused"));
    const std::optional<QString> told = screenA.answerBox(boxes, QStringLiteral("OK"));
    ASSERT_TRUE(told) << fails(*a);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Ticket %1 was completed on another computer at \\d\\d:\\d\\d; the list has been refreshed\\.$").arg(number))
                    .match(told->trimmed())
                    .hasMatch())
        << told->toStdString();
    EXPECT_FALSE(screenA.isShown(boxes)) << "told once: " << screenA.boxText(boxes).toStdString();

    // A's screen stands at a new ticket and no longer lists the completed one.
    EXPECT_TRUE(shows(*a, QStringLiteral("cxDBLookupComboBoxTruckID"), QString())) << shownText(*a, QStringLiteral("cxDBLookupComboBoxTruckID")).toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !listsTicket(*a, number); }, 10000)) << "A still lists ticket " << number.toStdString();
    shot(*a, QStringLiteral("04-after-the-refusal"));

    // The stored ticket is B's, and so is the only ticket printed.
    EXPECT_EQ(ticket("gross").toInt(), 36000);
    EXPECT_EQ(ticket("tare").toInt(), 14000);
    EXPECT_EQ(ticket("net").toInt(), 22000);
    EXPECT_EQ(ticket("parent_serial_number").toInt(), -2);
    EXPECT_EQ(ticket("edit_count").toInt(), 0) << "the completed ticket was not edited";
    EXPECT_EQ(cups.completedJobs(ticketQueue), 1);
    EXPECT_EQ(ticketPdfs().size(), 1) << ticketPdfs().join(QStringLiteral(", ")).toStdString();
    const QString printed = PdfText(pdf);
    EXPECT_TRUE(printed.contains(number)) << printed.toStdString();
    for (const char *weight : {"36,000", "14,000", "22,000"})
        EXPECT_TRUE(printed.contains(QLatin1String(weight)) || printed.contains(QString::fromLatin1(weight).remove(QLatin1Char(','))))
            << weight << " on B's ticket: " << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("38000")) || printed.contains(QStringLiteral("38,000"))) << printed.toStdString();
    QFile::remove(QDir(shots).filePath(QStringLiteral("two-scale-houses-b-ticket.pdf")));
    QFile::copy(pdf, QDir(shots).filePath(QStringLiteral("two-scale-houses-b-ticket.pdf")));
    std::cout << "[ FIGURE   ] the two scale houses' road: " << road.elapsed() / 1000 << " s" << std::endl;
}

} // namespace
