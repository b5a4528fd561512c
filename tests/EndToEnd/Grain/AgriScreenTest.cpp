// An agricultural site's computer: with the industry setting on grain (WeighOutViewType 2) the
// start screen's Ticket tile opens the agricultural weighing screen, and the scale's weight
// shows on it once the scale has connected, on a small and a wide screen.
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

#include "CupsScheduler.h"
#include "EndToEnd/Harness/FirstStart.h"
#include "GrainSite.h"
#include "EndToEnd/Site/IndicatorProcess.h"
#include "Mail/SmtpSinkMail.h"
#include "EndToEnd/Harness/OfficeComputer.h"
#include "EndToEnd/Site/SiteDatabase.h"
#include "EndToEnd/Site/SiteSetup.h"
#include "Platform/Data/Sql/Connection.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/Data/DataFolder.h"
#include "support/Data/SmallTicketLayout.h"
#include "support/Data/ScratchDatabase.h"
#include "support/TestEnvironment.h"

namespace {

struct AgriSite {
    bool postgres;
    QSize screen;
};

std::string AgriSiteName(const testing::TestParamInfo<AgriSite> &info)
{
    return std::string(info.param.postgres ? "PostgreSQL" : "SQLite") + "_" + std::to_string(info.param.screen.width()) + "x" +
           std::to_string(info.param.screen.height());
}

// Closes the inspector beside the weighed-in list: its close button is the topmost of the main
// window's, clicked once it stays in place.
bool closeTheInspector(ProbedScreen &screen, const QString &main)
{
    return screen.clickPicked(Look::showing(QStringLiteral("\u2715")).in(main), [](const QList<ShownThing> &closers) -> std::optional<ShownThing> {
        if (closers.isEmpty())
            return std::nullopt;
        return *std::min_element(closers.begin(), closers.end(), [](const ShownThing &a, const ShownThing &b) { return a.rect.y() < b.rect.y(); });
    });
}

class AgriScreenOnTheProgram : public testing::TestWithParam<AgriSite> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(grain.prepare(GetParam().postgres, 32500));
        if (IsSkipped())
            return;
        WeighTrucksInAndOut();
        TWeighOutSettings settings;
        settings.WeighOutViewType = 2;
        settings.Save();
        computer = std::make_unique<OfficeComputer>(QStringLiteral("grain"), home.path(), GetParam().screen);
        ASSERT_TRUE(computer->error().isEmpty()) << computer->error().toStdString();
    }

    void TearDown() override { computer.reset(); }

    QString shot(const QString &name)
    {
        const AgriSite site = GetParam();
        const QString path = QDir(shots).filePath(QStringLiteral("agri-screen-%1-%2x%3-%4.png")
                                                      .arg(site.postgres ? QStringLiteral("pg") : QStringLiteral("sqlite"))
                                                      .arg(site.screen.width())
                                                      .arg(site.screen.height())
                                                      .arg(name));
        EXPECT_TRUE(computer->display().screenshot(path)) << computer->display().lastError().toStdString();
        return path;
    }

    GrainSite grain{QStringLiteral("vendrel-agri-XXXXXX")};
    QTemporaryDir &home = grain.home;
    QString &shots = grain.shots;
    std::unique_ptr<ScratchDatabase> &scratch = grain.scratch;
    std::unique_ptr<OfficeComputer> computer;
};

TEST_P(AgriScreenOnTheProgram, TheTicketTileOpensTheGrainScreenWhichShowsTheScalesWeight)
{
    ASSERT_NO_FATAL_FAILURE(StartForTheFirstTime(*computer));
    ProbedScreen &screen = computer->screen();
    const QString main = MainWindowTitle();
    shot(QStringLiteral("01-home"));
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxTileControl1ItemTicket"), main), 30000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxButtonPrint"), main), 60000)) << screen.why().toStdString();
    // Two seconds after the screen shows, the scale connects and its weight comes in.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<ShownThing> gauge = screen.probe().find(Look::named(QStringLiteral("dxGaugeControl1"), main));
            return !gauge.isEmpty() && gauge.first().text == QLatin1String("32500");
        },
        30000))
        << "the gauge shows the scale's weight; " << screen.shownWindows().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxDBLookupComboBoxTruckID"), main), 5000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxGridTotalsByDate"), main), 5000)) << screen.why().toStdString();
    shot(QStringLiteral("02-grain-screen"));
}

// A truck heavier than its allowed weight: the operator has chosen the system style, types the
// truck, and the screen shows by how much the load is over, in red, with the overload mark.
class AgriOverloadOnTheProgram : public AgriScreenOnTheProgram {
protected:
    // The pixels of the screenshot inside a shown widget that are plainly red.
    static int redPixels(const QString &shotPath, const QRect &area)
    {
        const QImage image(shotPath);
        int red = 0;
        for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y)
            for (int x = area.left(); x <= area.right() && x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                red += pixel.red() > 200 && pixel.green() < 80 && pixel.blue() < 80;
            }
        return red;
    }
    QString shown(const QString &name)
    {
        const QList<ShownThing> found = computer->screen().probe().find(Look::named(name, MainWindowTitle()));
        return found.isEmpty() ? QStringLiteral("<not shown>") : found.first().text;
    }
};

TEST_P(AgriOverloadOnTheProgram, ATruckOverItsAllowedWeightShowsTheOverloadInRed)
{
    ASSERT_NO_FATAL_FAILURE(StartForTheFirstTime(*computer));
    ProbedScreen &screen = computer->screen();
    const QString main = MainWindowTitle();
    // A first visit makes the master-data tables; back on the start screen the truck is written.
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxTileControl1ItemTicket"), main), 30000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxButtonPrint"), main), 60000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("BackButton"), main))) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("dxTileControl1ItemTicket"), main), 30000)) << screen.why().toStdString();
    {
        SiteDatabase site(scratch.get());
        const QString sql = QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, manual_tare, allowed, allow_overloads) "
                                           "VALUES ('OV', 'TRUCK', 12000, 0, 30000, 0)");
        ASSERT_EQ(site.exec(sql), QString());
    }
    // The colours of the over/under figure show in the system style only.
    ASSERT_TRUE(screen.clickNavLink(QStringLiteral("dxNavBar1GroupTop_dxNavBar1ItemAppearance"), main)) << screen.why().toStdString();
    const QString gallery = QStringLiteral("Skin Gallery");
    ASSERT_TRUE(screen.waitForWindow(gallery, 30000)) << screen.shownWindows().toStdString();
    ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("System Style"), gallery))) << screen.why().toStdString();
    QTest::qWait(500);
    screen.x().key(QStringLiteral("Escape"));
    ASSERT_TRUE(screen.waitUntilGone(gallery, 15000)) << screen.shownWindows().toStdString();

    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxTileControl1ItemTicket"), main), 30000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxButtonPrint"), main), 60000)) << screen.why().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("dxGaugeControl1")) == QLatin1String("32500"); }, 30000))
        << "the scale is read; gauge " << shown(QStringLiteral("dxGaugeControl1")).toStdString() << "; windows shown: " << screen.shownWindows().toStdString();
    ASSERT_TRUE(screen.typeInto(Look::named(QStringLiteral("cxDBLookupComboBoxTruckID"), main), QStringLiteral("OV"), QStringLiteral("Tab")))
        << screen.why().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("LabelOverUnderValue")) == QLatin1String("+2500"); }, 15000))
        << "32500 on the scale against 30000 allowed; over/under " << shown(QStringLiteral("LabelOverUnderValue")).toStdString();
    EXPECT_EQ(shown(QStringLiteral("LabelAllowed")), QStringLiteral("30000"));
    EXPECT_EQ(shown(QStringLiteral("LabelNetWtValue")), QStringLiteral("20500"));
    // The truck's allowed weight turns both figures to the text colour; the next reading brings
    // the red back, and it stays while the load is on the scale.
    QTest::qWait(1500);
    const std::optional<ShownThing> overUnder = screen.waitFor(Look::named(QStringLiteral("LabelOverUnderValue"), main));
    ASSERT_TRUE(overUnder.has_value()) << screen.why().toStdString();
    const QString path = shot(QStringLiteral("03-over-allowed"));
    EXPECT_GT(redPixels(path, overUnder->rect), 20) << "the over/under figure is not red in " << path.toStdString();
}

// The weighed-in list on the built program: a load another computer weighed in is brought back
// into the ticket when the operator enters the list, and the daily totals show the day's tickets.
class AgriWeighingOnTheProgram : public AgriScreenOnTheProgram {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cups.isRunning()) << cups.error().toStdString();
        ASSERT_TRUE(cups.addQueue(QStringLiteral("Grain_Printer"), true)) << cups.error().toStdString();
        AgriScreenOnTheProgram::SetUp();
    }
    // The site's default ticket table, read once through a named store (a temporary store's
    // member moved out would be saved back empty).
    QString defaultTable()
    {
        if (m_defaultTable.isEmpty()) {
            const TWeighOutSettings settings;
            m_defaultTable = settings.DefaultTicketTable;
        }
        return m_defaultTable;
    }
    // One ticket of today in the default table of the site's file, with the number given.
    void storeTheDaysTicket(Data::Connection &site, int ticketNumber)
    {
        const QString table = defaultTable();
        ASSERT_FALSE(table.isEmpty());
        site.execSQL(QStringLiteral("INSERT INTO \"%1\" (ml_uuid, ticket_number, truck_id, tare, net, gross, ticket_date, ticket_date_date) "
                                    "VALUES ('b2', :n, 'T7', 14000, 22500, 36500, :d, :dd)")
                         .arg(table),
                     {ticketNumber, QDateTime::currentDateTime(), QDate::currentDate().toString(Qt::ISODate)});
    }
    // The one printer row of this computer for the default table: it prints, or mails its PDFs
    // from a folder of its own.
    void setTheTicketPrinter(Data::Connection &site, bool mailsPdf)
    {
        const QString table = defaultTable();
        ASSERT_FALSE(table.isEmpty());
        site.execSQL(QStringLiteral("DELETE FROM vndrel30_ticket_number_printer"));
        ASSERT_TRUE(WriteSmallTicketLayout(home.filePath(QStringLiteral("grain.fr3"))));
        site.execSQL(QStringLiteral("INSERT INTO vndrel30_ticket_number_printer (table_name, machine_id, printer_name, description, enabled, "
                                    "pdf_email, pdf_folder, num_of_pages, report_path, report_file_name) "
                                    "VALUES (:t, '%', 'Grain_Printer', 'Office', :e, :m, :f, 1, :p, 'grain.fr3')"),
                     {table, mailsPdf ? 0 : 1, mailsPdf ? 1 : 0, home.filePath(QStringLiteral("pdf")), home.path()});
    }
    // The daily totals as the ticket list (the group list's last entry), the day confirmed so
    // that the list is read again, until the stored ticket shows.
    void showTheDaysTicketList()
    {
        ProbedScreen &screen = computer->screen();
        const QString main = MainWindowTitle();
        // The list's last item, chosen in its open list with the keys. On a loaded machine the
        // list opens a while after the click: keys pressed before it went to the closed box and
        // on to the screen (End chose the last entry there, so the box looked done), and the
        // list opening late ate the next click, Email's. So the keys wait for the open list, and
        // the road goes on once it has closed again.
        const Look box = Look::named(QStringLiteral("cxComboBoxDailyTotalsGroupByName"), main);
        const auto showsTheTicketList = [&] {
            const QList<ShownThing> shown = screen.probe().find(box);
            return !shown.isEmpty() && shown.first().text == QLatin1String("Ticket List");
        };
        const auto listIsOpen = [&] {
            const QList<ShownThing> windows = screen.probe().windows();
            return std::any_of(windows.begin(), windows.end(), [](const ShownThing &window) { return window.className == QLatin1String("QComboBoxPrivateContainer"); });
        };
        for (int attempt = 0; attempt < 5 && !showsTheTicketList(); ++attempt) {
            ASSERT_TRUE(screen.click(box)) << screen.why().toStdString();
            if (!QTest::qWaitFor(listIsOpen, 15000))
                continue;
            screen.x().key(QStringLiteral("End"));
            screen.x().key(QStringLiteral("Return"));
            QTest::qWaitFor([&] { return !listIsOpen() && showsTheTicketList(); }, 15000);
        }
        ASSERT_TRUE(showsTheTicketList()) << "the totals are not shown as the ticket list; " << screen.shownWindows().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !listIsOpen(); }, 15000)) << "the list stays open; " << screen.shownWindows().toStdString();
        // The day confirmed with Tab from the date field, once the click has put the keyboard there.
        const Look date = Look::named(QStringLiteral("cxDateEditDailyTotalsFilterDate"), main);
        ASSERT_TRUE(screen.click(date)) << screen.why().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { const QList<ShownThing> shown = screen.probe().find(date); return !shown.isEmpty() && shown.first().focus; }, 15000))
            << "the click gave the date field no keyboard; " << screen.shownWindows().toStdString();
        screen.x().key(QStringLiteral("Tab"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.probe().cellAt(QStringLiteral("cxGridTotalsByDate"), main, 0, 0).has_value(); }, 15000))
            << "the stored ticket is listed; " << screen.shownWindows().toStdString();
    }
    CupsScheduler cups;

private:
    QString m_defaultTable;
};

TEST_P(AgriWeighingOnTheProgram, AWaitingLoadComesBackAndTheTicketListShowsTheDay)
{
    ASSERT_NO_FATAL_FAILURE(StartForTheFirstTime(*computer));
    ProbedScreen &screen = computer->screen();
    const QString main = MainWindowTitle();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxTileControl1ItemTicket"), main), 30000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxButtonPrint"), main), 60000)) << screen.why().toStdString();
    const QString table = defaultTable();
    {
        // The screen has made its ticket table; another computer weighed a truck in and stored a ticket.
        std::unique_ptr<Data::Connection> site = OpenTheSiteFile();
        ASSERT_FALSE(table.isEmpty());
        site->execSQL(QStringLiteral("INSERT INTO vndrel30_weighed_in (ticket_table, truck_id, tare, trailer_2_tare, weight_in, time_in, ml_uuid) "
                                     "VALUES (:t, 'T1', 12000, 5000, 31000, :d, 'a1')"),
                      {table.toUpper(), QDateTime::currentDateTime()});
        ASSERT_NO_FATAL_FAILURE(storeTheDaysTicket(*site, 0));
        ASSERT_NO_FATAL_FAILURE(setTheTicketPrinter(*site, false));
    }
    // The three panels on the left fit the small screen: the weighed-in list's button is in view.
    {
        ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("WeighedInGrid"), main), 15000)) << screen.why().toStdString();
        shot(QStringLiteral("03-three-panels"));
        const std::optional<ShownThing> weighOut = screen.waitFor(Look::named(QStringLiteral("cxButtonWeighOut"), main), 15000);
        ASSERT_TRUE(weighOut) << screen.why().toStdString();
        EXPECT_LE(weighOut->rect.bottom(), GetParam().screen.height() - 1) << "Weigh Out below the screen's edge";
        EXPECT_GE(weighOut->rect.height(), 20) << "Weigh Out cut off at the edge of what shows";
    }
    // The inspector makes room for the list when it is closed.
    ASSERT_TRUE(closeTheInspector(screen, main)) << screen.why().toStdString();
    // Entering the list reads it again, offers Weigh Out and fills the ticket from its row.
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("WeighedInGrid"), main))) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxButtonWeighOut"), main), 15000, true)) << screen.why().toStdString();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<ShownThing> tare = screen.probe().find(Look::named(QStringLiteral("LabelTareValue"), main));
            return !tare.isEmpty() && tare.first().text == QLatin1String("17000");
        },
        15000))
        << "the total tare of the waiting load";
    shot(QStringLiteral("04-weighed-in-recalled"));

    // The stored ticket printed again by its serial number, from the Print button's menu.
    int serial = 0;
    QString entry;
    {
        std::unique_ptr<Data::Connection> site = OpenTheSiteFile();
        serial = site->execSQLScalar(QStringLiteral("SELECT serial_number FROM \"%1\" WHERE ml_uuid = 'b2'").arg(table)).toInt();
        entry = site->execSQLScalar(QStringLiteral("SELECT description FROM vndrel30_ticket_number WHERE table_name = :t"), {table}).toString() +
                QStringLiteral("...");
    }
    ASSERT_GT(serial, 0);
    const std::optional<ShownThing> print = screen.waitFor(Look::named(QStringLiteral("cxButtonPrint"), main));
    ASSERT_TRUE(print) << screen.why().toStdString();
    // The arrow at the button's right opens its menu.
    screen.clickAt(*print, print->rect.width() - 6);
    ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("By Number")), 10000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::showing(entry), 10000)) << entry.toStdString() << "; " << screen.why().toStdString();
    ASSERT_TRUE(screen.waitForWindow(QStringLiteral("Print Ticket by Number"), 15000)) << screen.shownWindows().toStdString();
    ASSERT_TRUE(screen.typeInto(Look::named(QStringLiteral("TextEditSerialNumber"), QStringLiteral("Print Ticket by Number")),
                                QString::number(serial), QStringLiteral("Return")))
        << screen.why().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return cups.completedJobs(QStringLiteral("Grain_Printer")) >= 1; }, 60000))
        << "no job on the grain printer's queue; " << screen.shownWindows().toStdString();
    shot(QStringLiteral("05-printed-by-number"));

    ASSERT_NO_FATAL_FAILURE(showTheDaysTicketList());
    QTest::qWait(500);
    shot(QStringLiteral("06-totals-ticket-list"));
}

// A waiting load weighed out on an office's monitor and on a 1024 x 600 one, where the page's
// sides stand one above the other and the loads weighed in come first below the ticket.
class AgriWeighOutOnTheProgram : public AgriWeighingOnTheProgram {};

TEST_P(AgriWeighOutOnTheProgram, AWaitingLoadIsWeighedOutWithTheDriversSignatureAndPrinted)
{
    {
        TWeighOutSettings settings;
        settings.SetSignatureCaptureEnabled(true);
        settings.Save();
    }
    ASSERT_NO_FATAL_FAILURE(StartForTheFirstTime(*computer));
    ProbedScreen &screen = computer->screen();
    const QString main = MainWindowTitle();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxTileControl1ItemTicket"), main), 30000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxButtonPrint"), main), 60000)) << screen.why().toStdString();
    const auto netShows = [&](const QString &text) {
        return QTest::qWaitFor(
            [&] {
                const QList<ShownThing> net = screen.probe().find(Look::named(QStringLiteral("LabelNetWtValue"), main));
                return !net.isEmpty() && net.first().text == text;
            },
            30000);
    };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<ShownThing> gauge = screen.probe().find(Look::named(QStringLiteral("dxGaugeControl1"), main));
            return !gauge.isEmpty() && gauge.first().text == QLatin1String("32500");
        },
        30000))
        << "the scale is read";
    const TWeighOutSettings settings;
    const QString table = settings.DefaultTicketTable;
    {
        // Another computer weighed the truck in; the ticket prints on the office printer.
        std::unique_ptr<Data::Connection> site = OpenTheSiteFile();
        site->execSQL(QStringLiteral("INSERT INTO vndrel30_weighed_in (ticket_table, truck_id, customer_id, tare, weight_in, time_in, ml_uuid) "
                                     "VALUES (:t, 'T1', 'C1', 12000, 31000, :d, 'a1')"),
                      {table, QDateTime::currentDateTime()});
        site->execSQL(QStringLiteral("DELETE FROM vndrel30_ticket_number_printer"));
        ASSERT_TRUE(WriteSmallTicketLayout(home.filePath(QStringLiteral("grain.fr3"))));
        site->execSQL(QStringLiteral("INSERT INTO vndrel30_ticket_number_printer (table_name, machine_id, printer_name, description, enabled, "
                                     "num_of_pages, report_path, report_file_name) VALUES (:t, '%', 'Grain_Printer', 'Office', 1, 1, :p, 'grain.fr3')"),
                      {table, home.path()});
    }
    // Side by side the inspector makes room for the list; on the small screen the list stands
    // first below the ticket already, the inspector after it.
    if (GetParam().screen != QSize(1024, 600)) {
        ASSERT_TRUE(closeTheInspector(screen, main)) << screen.why().toStdString();
    }
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("WeighedInGrid"), main))) << screen.why().toStdString();
    const std::optional<ShownThing> weighOut = screen.waitFor(Look::named(QStringLiteral("cxButtonWeighOut"), main), 15000, true);
    ASSERT_TRUE(weighOut) << screen.why().toStdString();
    EXPECT_LE(weighOut->rect.bottom(), GetParam().screen.height() - 1) << "Weigh Out below the screen's edge";
    // The net the weigh-out stores: 32,500 on the scale against 31,000 weighed in.
    ASSERT_TRUE(netShows(QStringLiteral("1500"))) << "the waiting load is on the ticket";
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonWeighOut"), main))) << screen.why().toStdString();

    // No truck of the list keeps a signature: the driver signs for the weights.
    const std::optional<ShownThing> canvas = screen.waitForStill(Look::named(QStringLiteral("SignatureCanvas")), 30000);
    ASSERT_TRUE(canvas.has_value()) << screen.shownWindows().toStdString();
    const std::optional<ShownThing> reason = screen.waitFor(Look::named(QStringLiteral("SignatureReason")), 5000);
    ASSERT_TRUE(reason.has_value());
    EXPECT_TRUE(reason->text.simplified().startsWith(QStringLiteral("Scale Weight: 32500 Tare: 31000 Net: 1500 "))) << reason->text.toStdString();
    const QRect area = canvas->rect;
    screen.x().drag(area.center() - QPoint(area.width() / 4, 0), area.center() + QPoint(area.width() / 4, area.height() / 6));
    QTest::qWait(300);
    shot(QStringLiteral("07-weigh-out-signature"));
    ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("OK")).in(reason->window), 10000)) << screen.why().toStdString();

    // The stored ticket prints; the load has left the list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cups.completedJobs(QStringLiteral("Grain_Printer")) >= 1; }, 60000)) << screen.shownWindows().toStdString();
    QTest::qWait(1000);
    shot(QStringLiteral("08-weighed-out"));
    // The page as the queue wrote it: its file queue prints PostScript.
    QFile::remove(QDir(shots).filePath(QStringLiteral("agri-weighed-out-ticket.ps")));
    QFile::copy(cups.outputFile(QStringLiteral("Grain_Printer")), QDir(shots).filePath(QStringLiteral("agri-weighed-out-ticket.ps")));
    std::unique_ptr<Data::Connection> site = OpenTheSiteFile();
    const QString ticket = QStringLiteral(" FROM \"%1\" WHERE truck_id = 'T1'").arg(table);
    EXPECT_EQ(site->execSQLScalar(QStringLiteral("SELECT gross") + ticket).toInt(), 32500);
    EXPECT_EQ(site->execSQLScalar(QStringLiteral("SELECT tare") + ticket).toInt(), 31000);
    const int serial = site->execSQLScalar(QStringLiteral("SELECT serial_number") + ticket).toInt();
    EXPECT_GT(serial, 0);
    EXPECT_EQ(site->execSQLScalar(QStringLiteral("SELECT serial_number FROM vndrel30_weighed_in WHERE ml_uuid = 'a1'")).toInt(), serial);
    EXPECT_EQ(site->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM \"%1_image_driver_signature\"").arg(table)).toInt(), 1);
}

// Mailing from the day's ticket list: its current ticket goes out as a PDF through the compose
// dialog, to a mail server on loopback.
class AgriMailOnTheProgram : public AgriWeighingOnTheProgram {
protected:
    void SetUp() override
    {
        AgriWeighingOnTheProgram::SetUp();
        SendMailToSink(sink);
    }
    SmtpSink sink;
};

TEST_P(AgriMailOnTheProgram, TheTicketListMailsItsTicketThroughTheComposeDialog)
{
    ASSERT_NO_FATAL_FAILURE(StartForTheFirstTime(*computer));
    ProbedScreen &screen = computer->screen();
    const QString main = MainWindowTitle();
    const QString compose = QStringLiteral("Send Email");
    // This computer's printer row mails the ticket's PDF.
    ASSERT_NO_FATAL_FAILURE(setTheTicketPrinter(*OpenTheSiteFile(), true));
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxTileControl1ItemTicket"), main), 30000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxButtonPrint"), main), 60000)) << screen.why().toStdString();
    // The screen has made its ticket table.
    ASSERT_NO_FATAL_FAILURE(storeTheDaysTicket(*OpenTheSiteFile(), 4711));
    ASSERT_NO_FATAL_FAILURE(showTheDaysTicketList());
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonDailyTotalsEmail"), main), 15000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitForWindow(compose, 30000)) << screen.shownWindows().toStdString() << screen.boxText("Information").toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxTextEditSubject"), compose), 10000)) << screen.why().toStdString();
    QTest::qWait(500);
    shot(QStringLiteral("05-compose-tickets"));
    ASSERT_TRUE(screen.typeInto(Look::named(QStringLiteral("cxMRUEditTo"), compose), QStringLiteral("office@farm.example"))) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonOK"), compose))) << screen.why().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sink.messages().isEmpty(); }, 30000)) << screen.shownWindows().toStdString();
    const QByteArray mail = sink.messages().front();
    EXPECT_EQ(AttachedFileNames(mail), QStringList{QStringLiteral("4711.pdf")});
    EXPECT_TRUE(mail.contains("Subject: Tickets"));
    EXPECT_TRUE(mail.contains("office@farm.example"));
}

// "email..." of the Print button's menu stores the ticket on the screen in one pass and shows its
// mail, with its copy, in the compose dialog; Cancel sends nothing.
TEST_P(AgriMailOnTheProgram, EmailStoresTheTicketAndShowsItsMail)
{
    ASSERT_NO_FATAL_FAILURE(StartForTheFirstTime(*computer));
    ProbedScreen &screen = computer->screen();
    const QString main = MainWindowTitle();
    const QString compose = QStringLiteral("Send Email");
    // A first visit makes the tables; back on the start screen, the truck and the printer row
    // are written for the next visit.
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxTileControl1ItemTicket"), main), 30000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxButtonPrint"), main), 60000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("BackButton"), main))) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("dxTileControl1ItemTicket"), main), 30000)) << screen.why().toStdString();
    {
        std::unique_ptr<Data::Connection> site = OpenTheSiteFile();
        site->execSQL(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, manual_tare) VALUES ('T9', 'TRUCK', 12000, 0)"));
        ASSERT_NO_FATAL_FAILURE(setTheTicketPrinter(*site, true));
    }
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxTileControl1ItemTicket"), main), 30000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxButtonPrint"), main), 60000)) << screen.why().toStdString();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<ShownThing> gauge = screen.probe().find(Look::named(QStringLiteral("dxGaugeControl1"), main));
            return !gauge.isEmpty() && gauge.first().text == QLatin1String("32500");
        },
        30000));
    ASSERT_TRUE(screen.typeInto(Look::named(QStringLiteral("cxDBLookupComboBoxTruckID"), main), QStringLiteral("T9"), QStringLiteral("Tab")))
        << screen.why().toStdString();
    const std::optional<ShownThing> print = screen.waitForStill(Look::named(QStringLiteral("cxButtonPrint"), main));
    ASSERT_TRUE(print.has_value()) << screen.why().toStdString();
    screen.clickAt(*print, print->rect.width() - 4);
    // The menu's entry (the totals' button beside the list shows its text without the dots).
    ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("email...")))) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitForWindow(compose, 30000)) << screen.shownWindows().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxTextEditSubject"), compose), 10000)) << screen.why().toStdString();
    QTest::qWait(500);
    shot(QStringLiteral("06-compose-email-ticket"));
    std::unique_ptr<Data::Connection> site = OpenTheSiteFile();
    EXPECT_EQ(site->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE truck_id = 'T9' AND net = 20500").arg(defaultTable())).toInt(), 1)
        << "stored before it is mailed";
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonCancel"), compose))) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitUntilGone(compose, 15000)) << screen.shownWindows().toStdString();
    QTest::qWait(1500);
    EXPECT_TRUE(sink.messages().isEmpty()) << "a cancelled mail is not sent";
    EXPECT_FALSE(QDir(home.filePath(QStringLiteral("pdf"))).entryList(QDir::Files).isEmpty()) << "the copy stays";
}

INSTANTIATE_TEST_SUITE_P(Sites, AgriOverloadOnTheProgram, testing::Values(AgriSite{false, QSize(1366, 768)}, AgriSite{true, QSize(1366, 768)}),
                         AgriSiteName);

INSTANTIATE_TEST_SUITE_P(Sites, AgriMailOnTheProgram, testing::Values(AgriSite{false, QSize(1366, 768)}), AgriSiteName);

INSTANTIATE_TEST_SUITE_P(Sites, AgriWeighingOnTheProgram, testing::Values(AgriSite{false, QSize(1366, 768)}), AgriSiteName);

INSTANTIATE_TEST_SUITE_P(Sites, AgriWeighOutOnTheProgram, testing::Values(AgriSite{false, QSize(1366, 768)}, AgriSite{false, QSize(1024, 600)}),
                         AgriSiteName);

INSTANTIATE_TEST_SUITE_P(Sites, AgriScreenOnTheProgram,
                         testing::Values(AgriSite{false, QSize(1366, 768)}, AgriSite{false, QSize(1920, 1080)}, AgriSite{true, QSize(1366, 768)},
                                         AgriSite{true, QSize(1920, 1080)}),
                         AgriSiteName);

} // namespace
