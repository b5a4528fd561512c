// A grain load at an agricultural site, on the built program and a laptop's screen: the farm's
// truck comes in loaded, the operator types its number and the customer's and the grain's,
// weighs it in at the truck's stored tares, and the load waits in the weighed-in list. Back on
// the scale empty, the load is graded and weighed out from the list; its ticket prints on the
// office printer with what the grade takes off the load, and once more from "Last Ticket". A
// second load of the truck is graded and completed in one pass.
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

#include "CupsScheduler.h"
#include "Database/DMDatabase.h"
#include "EndToEnd/Harness/FirstStart.h"
#include "GrainSite.h"
#include "EndToEnd/Books/OfficeBooksExact.h"
#include "EndToEnd/Harness/OfficeComputer.h"
#include "EndToEnd/Site/SiteDatabase.h"
#include "EndToEnd/Site/SiteSetup.h"
#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

using OfficeBooks::Exact;

enum class GrainEngine { SQLite, PostgreSQL };

// What the grain ticket works out from a stored grain ticket: the shrink is the shrinkage's
// share of the net, the drying charged per hundredweight of the net.
struct Settlement {
    Exact shrink, netAfterShrink, dryingCharge;
};

Settlement SettlementOf(const QVariant &net, const QVariant &shrinkage, const QVariant &dryingCost)
{
    const Exact hundredth = Exact::parse(QStringLiteral("0.01"));
    const Exact shrink = Exact::fromValue(net) * Exact::fromValue(shrinkage) * hundredth;
    return {shrink, Exact::fromValue(net) - shrink, Exact::fromValue(net) * hundredth * Exact::fromValue(dryingCost)};
}

// One grain ticket as the road expects it stored and printed.
struct GrainTicket {
    int gross, tare, net; // the tare of truck and trailers together
    const char *moisture, *shrinkage, *dryingCost;
    // Worked out by hand from the figures above.
    const char *shrink, *netAfterShrink, *dryingCharge;
};

class GrainLoad : public testing::TestWithParam<GrainEngine> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cups.isRunning()) << cups.error().toStdString();
        ASSERT_TRUE(cups.addQueue(Queue, true)) << cups.error().toStdString();
        // The farm's truck stands loaded on the scale when the road begins.
        ASSERT_NO_FATAL_FAILURE(grain.prepare(postgres(), 52500));
        if (IsSkipped())
            return;
        WeighTrucksInAndOut();
        TWeighOutSettings settings;
        settings.WeighOutViewType = 2;
        settings.SetAllowTrailer1(true);
        settings.Save();
        computer = std::make_unique<OfficeComputer>(QStringLiteral("grain"), grain.home.path(), QSize(1366, 768));
        ASSERT_TRUE(computer->error().isEmpty()) << computer->error().toStdString();
    }

    void TearDown() override
    {
        computer.reset();
        site.reset();
    }

    bool postgres() const { return GetParam() == GrainEngine::PostgreSQL; }
    QString engine() const { return postgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"); }
    ProbedScreen &screen() { return computer->screen(); }
    std::string fails() { return screen().why().toStdString(); }
    static QString main() { return MainWindowTitle(); }

    SiteDatabase &database()
    {
        if (!site)
            site = std::make_unique<SiteDatabase>(grain.scratch.get());
        return *site;
    }
    void siteExec(const QString &sql)
    {
        const QString refused = database().exec(sql);
        EXPECT_TRUE(refused.isEmpty()) << sql.toStdString() << ": " << refused.toStdString();
    }

    void shot(const QString &name)
    {
        // A window that has just come up paints a moment after the probe sees it.
        QTest::qWait(400);
        const QString path = QDir(grain.shots).filePath(QStringLiteral("grain-load-%1-%2.png").arg(engine(), name));
        EXPECT_TRUE(computer->display().screenshot(path)) << computer->display().lastError().toStdString();
    }
    void keep(const QString &file, const QString &name)
    {
        const QString copy = QDir(grain.shots).filePath(QStringLiteral("grain-load-%1-%2").arg(engine(), name));
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(file, copy)) << file.toStdString();
    }

    void openTheGrainScreen()
    {
        ASSERT_TRUE(screen().click(Look::named(QStringLiteral("dxTileControl1ItemTicket"), main()), 30000)) << fails();
        ASSERT_TRUE(screen().waitFor(Look::named(QStringLiteral("cxButtonWeighIn"), main()), 60000)) << fails();
    }

    bool shows(const QString &name, const QString &text, int timeoutMs = 30000)
    {
        return QTest::qWaitFor(
            [&] {
                const QList<ShownThing> found = screen().probe().find(Look::named(name, main()));
                return !found.isEmpty() && found.first().text == text;
            },
            timeoutMs);
    }
    QString shown(const QString &name)
    {
        const QList<ShownThing> found = screen().probe().find(Look::named(name, main()));
        return found.isEmpty() ? QStringLiteral("(not shown)") : found.first().text;
    }

    // The farm's master data as the office enters it: the truck and its trailer with their
    // stored tares, the farmer, the grain with its drying table, and the office printer of the
    // ticket table, which prints the elevator's layout and files each ticket as PDF.
    void enterTheFarmsMasterData()
    {
        siteExec(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, description, tare, manual_tare, trailer_1) "
                                "VALUES ('G7', 'TRUCK', 'Grain hauler', 14000, 0, 'GT1')"));
        siteExec(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, description, tare, manual_tare) "
                                "VALUES ('GT1', 'TRAILER', 'Grain trailer', 6000, 0)"));
        siteExec(QStringLiteral("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('FARM1', 'Meadow Farm')"));
        siteExec(QStringLiteral("INSERT INTO vndrel30_material (material_code, description) VALUES ('WHEAT', 'Hard red wheat')"));
        for (const char *grade : {"15, 1.2, 0.25", "16.5, 2.8, 0.43"})
            siteExec(QStringLiteral("INSERT INTO vndrel30_material_drying (material_row_id, moisture, shrinkage, drying_cost) "
                                    "SELECT row_id, %1 FROM vndrel30_material WHERE material_code = 'WHEAT'")
                         .arg(QLatin1String(grade)));
        // Copied from a named store: a temporary one would hand its value over and save it empty.
        const TWeighOutSettings settings;
        table = settings.DefaultTicketTable;
        ASSERT_FALSE(table.isEmpty());
        // The office printer prints the grain ticket the program ships, on the query it ships.
        siteExec(QStringLiteral("DELETE FROM vndrel30_ticket_number_printer"));
        siteExec(QStringLiteral("INSERT INTO vndrel30_ticket_number_printer (table_name, machine_id, printer_name, description, enabled, pdf_write, "
                                "pdf_folder, num_of_pages, report_path, report_file_name) "
                                "VALUES ('%1', '%2', '%3', 'Office', 1, 1, '%4', 1, '%5', 'default_ticket_agri-2026.fr3')")
                     .arg(table, TDMDatabase::GetMachineID(), Queue, pdfFolder(), QDir(TDMFolderUtils().GetDataFolder()).filePath(QStringLiteral("Report"))));
    }
    QString pdfFolder() const { return grain.home.filePath(QStringLiteral("pdf")); }
    QStringList pdfs() const
    {
        QStringList found;
        QDirIterator it(pdfFolder(), {QStringLiteral("*.pdf")}, QDir::Files);
        while (it.hasNext())
            found << it.next();
        std::sort(found.begin(), found.end(), [](const QString &a, const QString &b) { return QFileInfo(a).lastModified() < QFileInfo(b).lastModified(); });
        return found;
    }

    // Whether an edit shows that number, however many decimals it gives it.
    bool showsNumber(const QString &name, const char *number)
    {
        return QTest::qWaitFor(
            [&] {
                try {
                    return Exact::parse(shown(name).trimmed()) == Exact::parse(QLatin1String(number));
                } catch (const std::exception &) {
                    return false;
                }
            },
            15000);
    }
    // The grade chosen in the moisture list of the ticket's grain: its shrinkage and drying cost
    // fill in from the drying table.
    void grade(const GrainTicket &ticket)
    {
        ASSERT_TRUE(screen().typeInto(Look::named(QStringLiteral("cxDBLookupComboBox1"), main()), QLatin1String(ticket.moisture), QStringLiteral("Tab")))
            << fails();
        EXPECT_TRUE(showsNumber(QStringLiteral("cxDBTextEdit3"), ticket.shrinkage)) << "shrinkage shows " << shown(QStringLiteral("cxDBTextEdit3")).toStdString();
        EXPECT_TRUE(showsNumber(QStringLiteral("cxDBTextEdit4"), ticket.dryingCost)) << "drying cost shows " << shown(QStringLiteral("cxDBTextEdit4")).toStdString();
    }

    // The stored row of the ticket with that serial number, to the cent against the figures
    // worked out by hand; then the PDF copy and the printed job read back.
    void checkTheTicket(int serial, const GrainTicket &expected, const QString &name)
    {
        const auto stored = [&](const char *column) {
            return database().scalar(QStringLiteral("SELECT %1 FROM \"%2\" WHERE serial_number = %3").arg(QLatin1String(column), table).arg(serial));
        };
        EXPECT_EQ(stored("truck_id").toString(), "G7");
        EXPECT_EQ(stored("customer_id").toString(), "FARM1");
        EXPECT_EQ(stored("material_code").toString(), "WHEAT");
        EXPECT_EQ(stored("gross").toInt(), expected.gross);
        EXPECT_EQ(stored("tare").toInt() + stored("trailer_1_tare").toInt() + stored("trailer_2_tare").toInt(), expected.tare) << "the total tare";
        EXPECT_EQ(stored("net").toInt(), expected.net);
        EXPECT_EQ(Exact::fromValue(stored("moisture")), Exact::parse(QLatin1String(expected.moisture)));
        EXPECT_EQ(Exact::fromValue(stored("shrinkage")), Exact::parse(QLatin1String(expected.shrinkage)));
        EXPECT_EQ(Exact::fromValue(stored("drying_cost")), Exact::parse(QLatin1String(expected.dryingCost)));
        const Settlement settled = SettlementOf(stored("net"), stored("shrinkage"), stored("drying_cost"));
        EXPECT_EQ(settled.shrink.fixed(2), QLatin1String(expected.shrink));
        EXPECT_EQ(settled.netAfterShrink.fixed(2), QLatin1String(expected.netAfterShrink));
        EXPECT_EQ(settled.dryingCharge.fixed(2), QLatin1String(expected.dryingCharge));

        EXPECT_EQ(stored("parent_serial_number").toInt(), -2) << "the ticket reads Complete";
        const QString weigher = stored("weighed_by").toString();
        EXPECT_EQ(weigher, weigherOfTheSite()) << "who weighed the load";

        const QString number = stored("ticket_number").toString();
        const QString lines[] = {
            QStringLiteral("Weighed by: ") + weigherOfTheSite(),
            QStringLiteral("Time in: ") + stored("time_in").toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm")),
            QStringLiteral("Ticket #: ") + number,
            QStringLiteral("Material: WHEAT"),
            QStringLiteral("Gross: %1").arg(QLocale(QLocale::English).toString(expected.gross)),
            QStringLiteral("Net: %1").arg(QLocale(QLocale::English).toString(expected.net)),
            QStringLiteral("Moisture: %1 %").arg(Exact::parse(QLatin1String(expected.moisture)).fixed(2)),
            QStringLiteral("Shrinkage: %1 %").arg(Exact::parse(QLatin1String(expected.shrinkage)).fixed(2)),
            QStringLiteral("Shrink: %1").arg(QLocale(QLocale::English).toString(Exact::parse(QLatin1String(expected.shrink)).fixed(2).toDouble(), 'f', 2)),
            QStringLiteral("Net after shrink: %1").arg(QLocale(QLocale::English).toString(Exact::parse(QLatin1String(expected.netAfterShrink)).fixed(2).toDouble(), 'f', 2)),
            QStringLiteral("Drying rate: %1 per 100").arg(Exact::parse(QLatin1String(expected.dryingCost)).fixed(2)),
            QStringLiteral("Drying charge: %1").arg(QLatin1String(expected.dryingCharge)),
        };
        QStringList copies;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !(copies = pdfs()).isEmpty() && QFileInfo(copies.last()).size() > 0; }, 30000)) << "no PDF copy";
        if (!copies.isEmpty()) {
            keep(copies.last(), name + QStringLiteral(".pdf"));
            const QString text = PdfText(copies.last()).simplified();
            for (const QString &line : lines)
                EXPECT_TRUE(text.contains(line.simplified())) << line.toStdString() << " is not on the PDF copy:\n" << text.toStdString();
        }
        // The printed job: the driver's PostScript carries the page as drawing, not as text;
        // it is one page, whole, kept beside the screenshots.
        const QByteArray job = printedJob();
        keep(cups.outputFile(Queue), name + QStringLiteral("-printed.ps"));
        EXPECT_TRUE(job.startsWith("%!PS")) << job.left(40).toStdString();
        EXPECT_TRUE(job.contains("%%Pages: 1")) << "one page per ticket";
        EXPECT_TRUE(job.contains("%%EOF")) << "the job is whole";
    }
    // Who the program names as the weigher: SQLite knows no users, so the one signed in to the
    // computer; on the server the database login.
    QString weigherOfTheSite()
    {
        return postgres() ? database().scalar(QStringLiteral("SELECT current_user")).toString() : Sys::CurrentUserName();
    }
    // The farmer's slip says the second load's sample read 16.5 %, not 15: the office corrects
    // the moisture in the ticket editor's inspector, and the grade follows the grain's table.
    void correctTheMoistureInTheEditor(const QString &number)
    {
        const QString grid = QStringLiteral("cxGridFrameQGrid"), inspector = QStringLiteral("cxDBVerticalGridFrameEditor");
        ASSERT_TRUE(screen().click(Look::named(QStringLiteral("BackButton"), main()), 30000)) << fails();
        ASSERT_TRUE(screen().click(Look::named(QStringLiteral("dxTileControl1ItemEditorTickets"), main()), 30000)) << fails();
        ASSERT_TRUE(screen().clickCell(grid, main(), QStringLiteral("Ticket Number"), number)) << fails();
        if (screen().probe().find(Look::named(inspector, main())).isEmpty()) {
            ASSERT_TRUE(screen().click(Look::named(QStringLiteral("cxButtonLayoutVisibleInspector"), main()))) << fails();
        }
        ASSERT_TRUE(screen().waitFor(Look::named(inspector, main()))) << fails();
        // The inspector alone, as tall as the screen allows: the grading rows come into view.
        ASSERT_TRUE(screen().click(Look::named(QStringLiteral("cxButtonLayoutVisibleGrid"), main()))) << fails();
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen().probe().find(Look::named(grid, main())).isEmpty(); }, 5000)) << "the grid stays";
        const auto value = [&](const QString &field) {
            const std::optional<ShownThing> cell = screen().probe().cell(inspector, main(), QStringLiteral("Field"), field, QStringLiteral("Value"));
            return cell ? cell->text.trimmed() : QStringLiteral("(no row)");
        };
        const auto showsGrade = [&](const QString &field, const char *number) {
            return QTest::qWaitFor(
                [&] {
                    try {
                        const QString shown = value(field).remove(QLatin1Char(','));
                        return !shown.isEmpty() && Exact::parse(shown) == Exact::parse(QLatin1String(number));
                    } catch (const std::exception &) {
                        return false;
                    }
                },
                10000);
        };
        ASSERT_EQ(value(QStringLiteral("Ticket Number")), number) << "the inspector shows the chosen ticket";
        ASSERT_TRUE(showsGrade(QStringLiteral("Moisture %"), "15")) << "the grading rows show the stored grade: " << value(QStringLiteral("Moisture %")).toStdString();
        shot(QStringLiteral("07-editor-grading-rows"));
        ASSERT_TRUE(screen().clickCell(inspector, main(), QStringLiteral("Field"), QStringLiteral("Moisture %"), false, QStringLiteral("Value"))) << fails();
        ASSERT_TRUE(screen().typeHere(main(), QStringLiteral("16.5"), QStringLiteral("Return"))) << fails();
        EXPECT_TRUE(showsGrade(QStringLiteral("Shrinkage %"), "2.8")) << "shrinkage shows " << value(QStringLiteral("Shrinkage %")).toStdString();
        EXPECT_TRUE(showsGrade(QStringLiteral("Drying Cost"), "0.43")) << "drying cost shows " << value(QStringLiteral("Drying Cost")).toStdString();
        // Moving down through the rows with the keys, as a weigher does to see the grading rows
        // below, must leave the corrected grade as it is.
        for (int press = 0; press < 4; ++press)
            ASSERT_TRUE(screen().keyIn(main(), QStringLiteral("Down"))) << fails();
        EXPECT_TRUE(showsGrade(QStringLiteral("Shrinkage %"), "2.8")) << "after the Down keys shrinkage shows " << value(QStringLiteral("Shrinkage %")).toStdString();
        EXPECT_TRUE(showsGrade(QStringLiteral("Drying Cost"), "0.43")) << "after the Down keys drying cost shows " << value(QStringLiteral("Drying Cost")).toStdString();
        shot(QStringLiteral("08-editor-corrected"));
        ASSERT_TRUE(screen().click(Look::named(QStringLiteral("ButtonPost"), main()))) << fails();
        const QString where = QStringLiteral(" FROM \"%1\" WHERE ticket_number = %2").arg(table, number);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Exact::fromValue(database().scalar(QStringLiteral("SELECT moisture") + where)) == Exact::parse(QStringLiteral("16.5")); },
                                    10000))
            << "the corrected moisture is not stored";
        const auto stored = [&](const char *column) { return database().scalar(QStringLiteral("SELECT %1").arg(QLatin1String(column)) + where); };
        EXPECT_EQ(Exact::fromValue(stored("shrinkage")), Exact::parse(QStringLiteral("2.8"))) << "stored shrinkage " << stored("shrinkage").toString().toStdString();
        EXPECT_EQ(Exact::fromValue(stored("drying_cost")), Exact::parse(QStringLiteral("0.43"))) << "stored drying cost " << stored("drying_cost").toString().toStdString();
        // The list as it was, for the next visit.
        ASSERT_TRUE(screen().click(Look::named(QStringLiteral("cxButtonLayoutVisibleGrid"), main()))) << fails();
        ASSERT_TRUE(screen().waitFor(Look::named(grid, main()))) << fails();
        ASSERT_TRUE(screen().click(Look::named(QStringLiteral("BackButton"), main()), 30000)) << fails();
        ASSERT_TRUE(screen().waitFor(Look::named(QStringLiteral("dxTileControl1ItemTicket"), main()), 30000)) << fails();
    }
    // The ticket printed again from the grain screen's Print menu, by its serial number.
    void printByNumber(int serial)
    {
        const QString entry = database().scalar(QStringLiteral("SELECT description FROM vndrel30_ticket_number WHERE table_name = '%1'").arg(table)).toString()
                              + QStringLiteral("...");
        ASSERT_NO_FATAL_FAILURE(fromThePrintMenu(QStringLiteral("By Number")));
        ASSERT_TRUE(screen().click(Look::showing(entry), 10000)) << entry.toStdString() << ": " << fails();
        ASSERT_TRUE(screen().waitForWindow(QStringLiteral("Print Ticket by Number"), 15000)) << screen().shownWindows().toStdString();
        ASSERT_TRUE(screen().typeInto(Look::named(QStringLiteral("TextEditSerialNumber"), QStringLiteral("Print Ticket by Number")), QString::number(serial),
                                      QStringLiteral("Return")))
            << fails();
    }

    // What the last job on the office printer put on paper.
    QByteArray printedJob() const
    {
        QFile file(cups.outputFile(Queue));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool jobsDone(int count) { return QTest::qWaitFor([&] { return cups.completedJobs(Queue) >= count; }, 60000); }
    // An entry of the Print button's menu: the arrow at the button's right opens it.
    void fromThePrintMenu(const QString &entry)
    {
        const std::optional<ShownThing> print = screen().waitForStill(Look::named(QStringLiteral("cxButtonPrint"), main()));
        ASSERT_TRUE(print) << fails();
        screen().clickAt(*print, print->rect.width() - 6);
        ASSERT_TRUE(screen().click(Look::showing(entry), 10000)) << entry.toStdString() << ": " << fails();
    }
    int serialOf(const QString &where) { return database().scalar(QStringLiteral("SELECT serial_number FROM \"%1\" WHERE %2").arg(table, where)).toInt(); }
    int tickets() { return database().scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toInt(); }

    const QString Queue = QStringLiteral("Grain_Printer");
    CupsScheduler cups;
    GrainSite grain;
    QString table;
    std::unique_ptr<SiteDatabase> site;
    std::unique_ptr<OfficeComputer> computer;
};

TEST_P(GrainLoad, ALoadIsWeighedInGradedAndWeighedOutPrintedAgainAndASecondLoadIsCompletedInOnePass)
{
    // The first start makes the site's tables; the office's rows are read as the program starts.
    ASSERT_NO_FATAL_FAILURE(StartForTheFirstTime(*computer));
    ASSERT_NO_FATAL_FAILURE(openTheGrainScreen());
    computer->stop();
    ASSERT_NO_FATAL_FAILURE(enterTheFarmsMasterData());
    ASSERT_TRUE(computer->start()) << computer->error().toStdString();
    ASSERT_TRUE(screen().waitFor(Look::named(QStringLiteral("dxTileControl1ItemTicket"), main()), 90000)) << fails();
    ASSERT_NO_FATAL_FAILURE(openTheGrainScreen());
    ASSERT_TRUE(shows(QStringLiteral("dxGaugeControl1"), QStringLiteral("52500"))) << "the scale connects after the screen shows; " << fails();
    // Today's totals list the site's default table, which the office's start left as it was.
    EXPECT_TRUE(shows(QStringLiteral("cxLookupComboBoxDailyTotalsTableName"), QStringLiteral("Shipment Tickets")))
        << "the totals' table shows " << shown(QStringLiteral("cxLookupComboBoxDailyTotalsTableName")).toStdString();

    // The operator types the truck, the farmer and the grain.
    ASSERT_TRUE(screen().typeInto(Look::named(QStringLiteral("cxDBLookupComboBoxTruckID"), main()), QStringLiteral("G7"), QStringLiteral("Tab"))) << fails();
    EXPECT_TRUE(shows(QStringLiteral("LabelTareValue"), QStringLiteral("20000"))) << "the truck's and its trailer's stored tares";
    EXPECT_TRUE(shows(QStringLiteral("LabelNetWtValue"), QStringLiteral("32500"))) << "the load less the tares";
    ASSERT_TRUE(screen().typeInto(Look::named(QStringLiteral("cxDBLookupComboBoxCustomerID"), main()), QStringLiteral("FARM1"), QStringLiteral("Tab")))
        << fails();
    ASSERT_TRUE(screen().typeInto(Look::named(QStringLiteral("cxDBLookupComboBoxMaterialCode"), main()), QStringLiteral("WHEAT"), QStringLiteral("Tab")))
        << fails();
    shot(QStringLiteral("01-typed"));

    ASSERT_TRUE(screen().click(Look::named(QStringLiteral("cxButtonWeighIn"), main()), 30000)) << fails();
    ASSERT_TRUE(QTest::qWaitFor([&] { return database().scalar(QStringLiteral("SELECT COUNT(*) FROM vndrel30_weighed_in")).toInt() == 1; }, 30000))
        << "the load is not weighed in; " << screen().shownWindows().toStdString();
    const auto waiting = [&](const char *column) { return database().scalar(QStringLiteral("SELECT %1 FROM vndrel30_weighed_in").arg(QLatin1String(column))); };
    EXPECT_EQ(waiting("truck_id").toString(), "G7");
    EXPECT_EQ(waiting("customer_id").toString(), "FARM1");
    EXPECT_EQ(waiting("material_code").toString(), "WHEAT");
    EXPECT_EQ(waiting("weight_in").toInt(), 52500);
    EXPECT_EQ(waiting("tare").toInt(), 14000);
    EXPECT_EQ(waiting("trailer_1_tare").toInt(), 6000);
    EXPECT_EQ(waiting("is_manual").toInt(), 0);
    EXPECT_EQ(waiting("ticket_table").toString().toLower(), table.toLower());
    EXPECT_EQ(tickets(), 0) << "a weigh-in stores no ticket";

    // The load waits in the weighed-in list; the screen has a new ticket for the next truck.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const std::optional<UiProbeClient::Rows> list = screen().probe().rows(QStringLiteral("WeighedInGrid"), main());
            return list && std::any_of(list->rows.begin(), list->rows.end(), [](const QStringList &row) { return row.contains(QStringLiteral("G7")); });
        },
        30000))
        << "the weighed-in list does not show the load";
    EXPECT_TRUE(shows(QStringLiteral("cxDBLookupComboBoxTruckID"), QString())) << "a new ticket for the next truck";
    shot(QStringLiteral("02-weighed-in"));

    // The truck is back on the scale empty; the operator takes its load from the list, grades
    // the sample and weighs the load out.
    const GrainTicket weighedOut{52500, 20000, 32500, "16.5", "2.8", "0.43", "910.00", "31590.00", "139.75"};
    ASSERT_TRUE(grain.indicator.playWeight(20000));
    ASSERT_TRUE(shows(QStringLiteral("dxGaugeControl1"), QStringLiteral("20000"))) << "the empty truck on the scale";
    ASSERT_TRUE(screen().clickCell(QStringLiteral("WeighedInGrid"), main(), QStringLiteral("Truck ID"), QStringLiteral("G7"))) << fails();
    ASSERT_TRUE(screen().waitFor(Look::named(QStringLiteral("cxButtonWeighOut"), main()), 15000, true)) << fails();
    EXPECT_TRUE(shows(QStringLiteral("cxDBLookupComboBoxTruckID"), QStringLiteral("G7"))) << "the load's truck back in the ticket";
    // The tares it came in with, which add up to the Tare shown, and the net its weigh-out
    // stores: 52,500 lb in, 20,000 lb out.
    EXPECT_TRUE(shows(QStringLiteral("cxDBTextEditTare"), QStringLiteral("14000"))) << "truck tare " << shown(QStringLiteral("cxDBTextEditTare")).toStdString();
    EXPECT_TRUE(shows(QStringLiteral("cxDBTextEditTrailer1Tare"), QStringLiteral("6000")))
        << "trailer tare " << shown(QStringLiteral("cxDBTextEditTrailer1Tare")).toStdString();
    EXPECT_TRUE(shows(QStringLiteral("LabelTareValue"), QStringLiteral("20000")));
    EXPECT_TRUE(shows(QStringLiteral("LabelNetWtValue"), QStringLiteral("32500"))) << "net " << shown(QStringLiteral("LabelNetWtValue")).toStdString();
    ASSERT_NO_FATAL_FAILURE(grade(weighedOut));
    shot(QStringLiteral("03-graded"));
    ASSERT_TRUE(screen().click(Look::named(QStringLiteral("cxButtonWeighOut"), main()), 15000)) << fails();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tickets() == 1; }, 30000)) << "the load is not weighed out; " << screen().shownWindows().toStdString();
    const int first = serialOf(QStringLiteral("truck_id = 'G7'"));
    ASSERT_GT(first, 0);
    EXPECT_EQ(waiting("serial_number").toInt(), first) << "the load is marked with its ticket";
    ASSERT_TRUE(jobsDone(1)) << "no job on the office printer; " << screen().shownWindows().toStdString();
    shot(QStringLiteral("04-weighed-out"));
    ASSERT_NO_FATAL_FAILURE(checkTheTicket(first, weighedOut, QStringLiteral("weighed-out")));

    // The driver asks for a second copy: "Last Ticket" prints the completed ticket once more.
    const QDateTime pressed = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_NO_FATAL_FAILURE(fromThePrintMenu(QStringLiteral("Last Ticket")));
    ASSERT_TRUE(jobsDone(2)) << "Last Ticket put no job on the printer; " << screen().shownWindows().toStdString();
    {
        // Its PDF copy is written again with the print: the weighed-out ticket.
        QStringList copies;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !(copies = pdfs()).isEmpty() && QFileInfo(copies.last()).lastModified() > pressed; }, 30000));
        const QString number = database().scalar(QStringLiteral("SELECT ticket_number FROM \"%1\" WHERE serial_number = %2").arg(table).arg(first)).toString();
        if (!copies.isEmpty()) {
            EXPECT_TRUE(PdfText(copies.last()).simplified().contains(QStringLiteral("Ticket #: %1 ").arg(number))) << PdfText(copies.last()).toStdString();
        }
        EXPECT_TRUE(printedJob().contains("%%EOF"));
    }
    EXPECT_EQ(tickets(), 1) << "a copy stores nothing";

    // The truck's next load is completed in one pass against its stored tares.
    const GrainTicket onePass{48000, 20000, 28000, "15", "1.2", "0.25", "336.00", "27664.00", "70.00"};
    ASSERT_TRUE(grain.indicator.playWeight(48000));
    ASSERT_NO_FATAL_FAILURE(fromThePrintMenu(QStringLiteral("New")));
    ASSERT_TRUE(shows(QStringLiteral("cxDBLookupComboBoxTruckID"), QString())) << "a new ticket";
    ASSERT_TRUE(screen().typeInto(Look::named(QStringLiteral("cxDBLookupComboBoxTruckID"), main()), QStringLiteral("G7"), QStringLiteral("Tab"))) << fails();
    EXPECT_TRUE(shows(QStringLiteral("LabelNetWtValue"), QStringLiteral("28000"))) << "the load less the stored tares";
    ASSERT_TRUE(screen().typeInto(Look::named(QStringLiteral("cxDBLookupComboBoxCustomerID"), main()), QStringLiteral("FARM1"), QStringLiteral("Tab")))
        << fails();
    ASSERT_TRUE(screen().typeInto(Look::named(QStringLiteral("cxDBLookupComboBoxMaterialCode"), main()), QStringLiteral("WHEAT"), QStringLiteral("Tab")))
        << fails();
    ASSERT_NO_FATAL_FAILURE(grade(onePass));
    shot(QStringLiteral("05-one-pass-graded"));
    const std::optional<ShownThing> print = screen().waitForStill(Look::named(QStringLiteral("cxButtonPrint"), main()));
    ASSERT_TRUE(print) << fails();
    screen().clickAt(*print, print->rect.width() / 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tickets() == 2; }, 30000)) << "the one-pass load is not stored; " << screen().shownWindows().toStdString();
    const int second = serialOf(QStringLiteral("net = 28000"));
    ASSERT_GT(second, first);
    ASSERT_TRUE(jobsDone(3)) << "the one-pass ticket did not print; " << screen().shownWindows().toStdString();
    shot(QStringLiteral("06-one-pass-printed"));
    ASSERT_NO_FATAL_FAILURE(checkTheTicket(second, onePass, QStringLiteral("one-pass")));

    // The office corrects the second load's moisture and prints its ticket again: by hand,
    // 2.8 % of 28,000 lb is 784.00 lb, 27,216.00 lb after shrink, and 280 cwt at 0.43 is 120.40.
    const QString secondNumber = database().scalar(QStringLiteral("SELECT ticket_number FROM \"%1\" WHERE serial_number = %2").arg(table).arg(second)).toString();
    ASSERT_NO_FATAL_FAILURE(correctTheMoistureInTheEditor(secondNumber));
    ASSERT_NO_FATAL_FAILURE(openTheGrainScreen());
    const QDateTime corrected = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_NO_FATAL_FAILURE(printByNumber(second));
    ASSERT_TRUE(jobsDone(4)) << "the corrected ticket did not print; " << screen().shownWindows().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { const QStringList copies = pdfs(); return !copies.isEmpty() && QFileInfo(copies.last()).lastModified() > corrected; }, 30000))
        << "no new PDF copy";
    const GrainTicket regraded{48000, 20000, 28000, "16.5", "2.8", "0.43", "784.00", "27216.00", "120.40"};
    ASSERT_NO_FATAL_FAILURE(checkTheTicket(second, regraded, QStringLiteral("corrected")));
    EXPECT_EQ(tickets(), 2) << "a correction and a reprint store no ticket";
}

INSTANTIATE_TEST_SUITE_P(Engines, GrainLoad, testing::Values(GrainEngine::SQLite, GrainEngine::PostgreSQL),
                         [](const testing::TestParamInfo<GrainEngine> &info) { return info.param == GrainEngine::SQLite ? "SQLite" : "PostgreSQL"; });

} // namespace
