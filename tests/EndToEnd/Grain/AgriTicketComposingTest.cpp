// A grain ticket composed on the built program: the operator types a truck whose stored tare was
// keyed by hand (and its trailer, weighed), a customer, an order without items and a material
// with containers; the ticket fills in and the truck's record shows beside it. On a two-pass
// site the load is weighed in with its containers and comes back from the weighed-in list.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "CupsScheduler.h"
#include "Database/DMDatabase.h"
#include "EndToEnd/Harness/FirstStart.h"
#include "GrainSite.h"
#include "EndToEnd/Site/IndicatorProcess.h"
#include "EndToEnd/Harness/OfficeComputer.h"
#include "EndToEnd/Site/SiteDatabase.h"
#include "EndToEnd/Site/SiteSetup.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/Data/DataFolder.h"
#include "support/Data/SmallTicketLayout.h"
#include "support/Data/ScratchDatabase.h"
#include "support/TestEnvironment.h"

namespace {

class AgriTicketComposing : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(grain.prepare(GetParam(), 41200));
        if (IsSkipped())
            return;
        TWeighOutSettings settings;
        settings.WeighOutViewType = 2;
        settings.SetAllowTrailer1(true);
        settings.TareEditingEnabled = QStringLiteral("True");
        settings.SetAllowInOut(twoPass());
        settings.Save();
        computer = std::make_unique<OfficeComputer>(QStringLiteral("grain"), home.path(), QSize(1366, 768));
        ASSERT_TRUE(computer->error().isEmpty()) << computer->error().toStdString();
    }

    void TearDown() override { computer.reset(); }
    // A site that weighs its loads in and out.
    virtual bool twoPass() const { return false; }

    void shot(const QString &name)
    {
        const QString path = QDir(shots).filePath(QStringLiteral("agri-compose-%1-1366x768-%2.png").arg(GetParam() ? "pg" : "sqlite", name));
        EXPECT_TRUE(computer->display().screenshot(path)) << computer->display().lastError().toStdString();
    }

    void openTheTicketTile()
    {
        ProbedScreen &screen = computer->screen();
        ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxTileControl1ItemTicket"), MainWindowTitle()), 30000)) << screen.why().toStdString();
        ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxButtonPrint"), MainWindowTitle()), 60000)) << screen.why().toStdString();
    }

    // The first start, and a first visit of the screen, which makes the master-data tables; back
    // on the start screen, the test writes what the next visit lists.
    void startAndVisitOnce()
    {
        ASSERT_NO_FATAL_FAILURE(StartForTheFirstTime(*computer));
        ProbedScreen &screen = computer->screen();
        ASSERT_NO_FATAL_FAILURE(openTheTicketTile());
        ASSERT_TRUE(screen.click(Look::named(QStringLiteral("BackButton"), MainWindowTitle()))) << screen.why().toStdString();
        ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("dxTileControl1ItemTicket"), MainWindowTitle()), 30000)) << screen.why().toStdString();
    }

    // The yard's master data, as another computer writes it.
    void writeTheYard()
    {
        SiteDatabase site(scratch.get());
        const QStringList statements = {
            "INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, manual_tare, allowed, allow_overloads, trailer_1, use_last_customer_id, "
            "use_last_contract, use_last_contract_item, use_last_zone) VALUES ('K7', 'TRUCK', 12000, 1, 30000, 0, 'TR1', 0, 0, 0, 0)",
            "INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, manual_tare, allowed) VALUES ('TR1', 'TRAILER', 4800, 0, 15000)",
            "INSERT INTO vndrel30_material (material_code, description, source, invoice_unit) VALUES ('CORN', 'Yellow Corn', 'WEST', 'lb')",
            "INSERT INTO vndrel30_material_container (material_row_id, description, tare, qty) "
            "SELECT row_id, 'Tote', 40, 2 FROM vndrel30_material WHERE material_code = 'CORN'",
            "INSERT INTO vndrel30_material_container (material_row_id, description, tare, qty) "
            "SELECT row_id, 'Bag', 3, 10 FROM vndrel30_material WHERE material_code = 'CORN'",
            "INSERT INTO vndrel30_customer (customer_id, name, company_id) VALUES ('C1', 'Prairie Farms', '1')",
            "INSERT INTO vndrel30_contract (customer_row_id, customer_id, contract_id, description, purchase_order) "
            "SELECT row_id, customer_id, 'O2', 'Fall harvest', 'PO-18' FROM vndrel30_customer WHERE customer_id = 'C1'",
        };
        for (const QString &sql : statements)
            ASSERT_TRUE(site.exec(sql).isEmpty()) << sql.toStdString() << ": " << site.exec(sql).toStdString();
    }

    // The first visit makes the master-data tables; the yard is written; the second visit lists
    // it, and truck K7 is typed in (its stored tare comes with it).
    void openTheYardAndTypeTheTruck()
    {
        ASSERT_NO_FATAL_FAILURE(startAndVisitOnce());
        ProbedScreen &screen = computer->screen();
        const QString main = MainWindowTitle();
        ASSERT_NO_FATAL_FAILURE(writeTheYard());
        ASSERT_NO_FATAL_FAILURE(openTheTicketTile());
        ASSERT_TRUE(screen.typeInto(Look::named(QStringLiteral("cxDBLookupComboBoxTruckID"), main), QStringLiteral("K7"), QStringLiteral("Tab")))
            << screen.why().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown("cxDBTextEditTare") == QLatin1String("12000"); }, 15000)) << shown("cxDBTextEditTare").toStdString();
    }

    QString shown(const char *name)
    {
        const QList<ShownThing> found = computer->screen().probe().find(Look::named(QLatin1String(name), MainWindowTitle()));
        return found.isEmpty() ? QStringLiteral("<not shown>") : found.first().text;
    }

    // What the screen shows of the scale, the windows over it and what the program logged of its
    // scales, for a weight that does not come.
    std::string scaleSeen()
    {
        QStringList logged;
        const QDir logs(TDMFolderUtils().GetLogFolder());
        for (const QString &name : logs.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name)) {
            QFile file(logs.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
                    if (line.contains(QLatin1String("Scale")))
                        logged << line.trimmed();
        }
        return QStringLiteral("net %1, the scale's display \"%2\"; windows shown: %3; the program's log of its scales: %4")
            .arg(shown("LabelNetWtValue"), shown("dxGaugeControl1"), computer->screen().shownWindows(),
                 logged.isEmpty() ? QStringLiteral("nothing") : logged.join(QStringLiteral(" | ")))
            .toStdString();
    }

    GrainSite grain{QStringLiteral("vendrel-agri-XXXXXX")};
    QTemporaryDir &home = grain.home;
    QString &shots = grain.shots;
    std::unique_ptr<ScratchDatabase> &scratch = grain.scratch;
    std::unique_ptr<OfficeComputer> computer;
};

TEST_P(AgriTicketComposing, TheTruckCustomerOrderAndMaterialTypedFillTheTicket)
{
    ASSERT_NO_FATAL_FAILURE(openTheYardAndTypeTheTruck());
    ProbedScreen &screen = computer->screen();
    const QString main = MainWindowTitle();
    EXPECT_EQ(shown("cxDBLookupComboBoxTrailer1"), QStringLiteral("TR1"));
    EXPECT_EQ(shown("cxDBTextEditTrailer1Tare"), QStringLiteral("4800"));
    EXPECT_EQ(shown("LabelTareValue"), QStringLiteral("16800"));
    EXPECT_EQ(shown("LabelAllowed"), QStringLiteral("45000"));
    ASSERT_TRUE(screen.typeInto(Look::named(QStringLiteral("cxDBLookupComboBoxCustomerID"), main), QStringLiteral("C1"), QStringLiteral("Tab")))
        << screen.why().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("cxDBLookupComboBoxContractID") == QLatin1String("O2"); }, 15000))
        << "the customer's order; " << shown("cxDBLookupComboBoxContractID").toStdString();
    ASSERT_TRUE(screen.typeInto(Look::named(QStringLiteral("cxDBLookupComboBoxContractID"), main), QStringLiteral("O2"), QStringLiteral("Tab")))
        << screen.why().toStdString();
    EXPECT_EQ(shown("cxDBLookupComboBoxPurchaseOrder"), QStringLiteral("PO-18"));
    ASSERT_TRUE(screen.typeInto(Look::named(QStringLiteral("cxDBLookupComboBoxMaterialCode"), main), QStringLiteral("CORN"), QStringLiteral("Tab")))
        << screen.why().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("cxDBLabelMaterialDescription") == QLatin1String("Yellow Corn"); }, 15000))
        << shown("cxDBLabelMaterialDescription").toStdString();
    // The containers weigh as trailer 1: 40 x 2 and 3 x 10.
    EXPECT_EQ(shown("cxDBTextEditTrailer1Tare"), QStringLiteral("110"));
    EXPECT_EQ(shown("cxDBLookupComboBoxSource2"), QStringLiteral("WEST"));
    // Back to the truck: its record beside the ticket.
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxDBLookupComboBoxTruckID"), main))) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxDBVerticalGridTruck"), main), 15000)) << screen.why().toStdString();
    shot(QStringLiteral("01-filled-ticket-truck-inspector"));
}

// The same yard's overloaded truck weighed in one pass: Print asks about the overload, and the
// stored ticket shows in its preview.
TEST_P(AgriTicketComposing, AnOverloadedTruckIsAskedAboutAndItsStoredTicketIsPreviewed)
{
    // The office's printer: a computer without any printer previews nothing.
    CupsScheduler cups;
    ASSERT_TRUE(cups.isRunning()) << cups.error().toStdString();
    ASSERT_TRUE(cups.addQueue(QStringLiteral("Office"), true)) << cups.error().toStdString();
    {
        TWeighOutSettings settings;
        settings.PreviewTickets = QStringLiteral("True");
        settings.Save();
    }
    ASSERT_NO_FATAL_FAILURE(startAndVisitOnce());
    ProbedScreen &screen = computer->screen();
    const QString main = MainWindowTitle();
    SiteDatabase site(scratch.get());
    // The ticket table the first start registered, its printer row of this computer previewing the
    // small layout.
    const QString table = site.scalar(QStringLiteral("SELECT MIN(table_name) FROM vndrel30_ticket_number")).toString();
    ASSERT_FALSE(table.isEmpty());
    ASSERT_TRUE(WriteSmallTicketLayout(home.filePath(QStringLiteral("grain.fr3"))));
    for (const QString &sql :
         {QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, manual_tare, allowed, allow_overloads) "
                         "VALUES ('OV', 'TRUCK', 12000, 0, 30000, 1)"),
          QStringLiteral("DELETE FROM vndrel30_ticket_number_printer"),
          QStringLiteral("INSERT INTO vndrel30_ticket_number_printer (table_name, machine_id, printer_name, description, enabled, preview, "
                         "num_of_pages, report_path, report_file_name) VALUES ('%1', '%3', 'Office', 'Office', 1, 1, 1, '%2', 'grain.fr3')")
              .arg(table, home.path(), TDMDatabase::GetMachineID())})
        ASSERT_TRUE(site.exec(sql).isEmpty()) << sql.toStdString() << ": " << site.exec(sql).toStdString();
    ASSERT_NO_FATAL_FAILURE(openTheTicketTile());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("dxGaugeControl1") == QLatin1String("41200"); }, 30000)) << scaleSeen();

    ASSERT_TRUE(screen.typeInto(Look::named(QStringLiteral("cxDBLookupComboBoxTruckID"), main), QStringLiteral("OV"), QStringLiteral("Tab")))
        << screen.why().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("LabelAllowed") == QLatin1String("30000"); }, 15000)) << shown("LabelAllowed").toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonPrint"), main))) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::containing(QStringLiteral("Truck ID [OV] is overloaded by 11200")), 30000)) << screen.shownWindows().toStdString();
    QTest::qWait(500);
    shot(QStringLiteral("one-pass-01-overload-question"));
    ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("Yes")))) << screen.why().toStdString();
    const bool previewed = screen.waitForWindow(QStringLiteral("^Preview"), 60000).has_value();
    QTest::qWait(1500);
    shot(QStringLiteral("one-pass-02-stored-ticket-preview"));
    ASSERT_TRUE(previewed) << screen.shownWindows().toStdString();
    EXPECT_EQ(site.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE truck_id = 'OV' AND overload = 1 AND net = 29200").arg(table)).toInt(), 1);
    ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("Close"), QStringLiteral("^Preview")).ofClass(QStringLiteral("QToolButton"))))
        << screen.why().toStdString();
    ASSERT_TRUE(screen.waitUntilGone(QStringLiteral("^Preview"), 15000)) << screen.shownWindows().toStdString();
    // The stored ticket in the day's list and totals, read back row by row.
    QTest::qWait(1000);
    shot(QStringLiteral("one-pass-02b-list-and-totals-after-store"));
    // A second ticket of the same truck and material: its group of the totals counts two loads.
    // The stored load has left the screen; the truck's next one is typed in afresh.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("cxDBLookupComboBoxTruckID").isEmpty(); }, 15000)) << "the stored load stays on the screen";
    ASSERT_TRUE(screen.typeInto(Look::named(QStringLiteral("cxDBLookupComboBoxTruckID"), main), QStringLiteral("OV"), QStringLiteral("Tab")))
        << screen.why().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("LabelAllowed") == QLatin1String("30000"); }, 15000)) << shown("LabelAllowed").toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonPrint"), main))) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::containing(QStringLiteral("Truck ID [OV] is overloaded by 11200")), 30000)) << screen.shownWindows().toStdString();
    ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("Yes")))) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitForWindow(QStringLiteral("^Preview"), 60000).has_value()) << screen.shownWindows().toStdString();
    ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("Close"), QStringLiteral("^Preview")).ofClass(QStringLiteral("QToolButton"))))
        << screen.why().toStdString();
    ASSERT_TRUE(screen.waitUntilGone(QStringLiteral("^Preview"), 15000)) << screen.shownWindows().toStdString();
    EXPECT_EQ(site.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE truck_id = 'OV'").arg(table)).toInt(), 2);
    QTest::qWait(1000);
    shot(QStringLiteral("one-pass-02c-second-ticket-in-the-totals"));

    // The same ticket again, by its serial number, from the Print button's menu.
    const int serial = site.scalar(QStringLiteral("SELECT MAX(serial_number) FROM \"%1\"").arg(table)).toInt();
    const QString entry = site.scalar(QStringLiteral("SELECT description FROM vndrel30_ticket_number WHERE table_name = '%1'").arg(table)).toString();
    const std::optional<ShownThing> print = screen.waitForStill(Look::named(QStringLiteral("cxButtonPrint"), main));
    ASSERT_TRUE(print.has_value()) << screen.why().toStdString();
    screen.clickAt(*print, print->rect.width() - 4);
    ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("By Number")))) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::showing(entry + QStringLiteral("...")))) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitForWindow(QStringLiteral("^Print Ticket by Number"), 15000)) << screen.shownWindows().toStdString();
    ASSERT_TRUE(screen.typeInto(Look::named(QStringLiteral("TextEditSerialNumber")), QString::number(serial))) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonOk")))) << screen.why().toStdString();
    const bool again = screen.waitForWindow(QStringLiteral("^Preview"), 60000).has_value();
    QTest::qWait(1000);
    shot(QStringLiteral("one-pass-03-by-number-preview"));
    EXPECT_TRUE(again) << screen.shownWindows().toStdString();
}

// Two-pass weighing on the program's own buttons: the truck and a material with two containers
// typed, Weigh In puts the load on the weighed-in list with its containers, the list brings it
// back into the ticket, and Tare takes the scale's weight as the truck's stored tare.
class AgriWeighInOnTheProgram : public AgriTicketComposing {
protected:
    bool twoPass() const override { return true; }
};

TEST_P(AgriWeighInOnTheProgram, ATruckWeighedInWithTwoContainersComesBackFromTheList)
{
    ASSERT_NO_FATAL_FAILURE(openTheYardAndTypeTheTruck());
    ProbedScreen &screen = computer->screen();
    const QString main = MainWindowTitle();
    ASSERT_TRUE(screen.typeInto(Look::named(QStringLiteral("cxDBLookupComboBoxMaterialCode"), main), QStringLiteral("CORN"), QStringLiteral("Tab")))
        << screen.why().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("cxDBTextEditTrailer1Tare") == QLatin1String("110"); }, 15000))
        << "the two containers as trailer 1; " << shown("cxDBTextEditTrailer1Tare").toStdString();
    // The scale connects two seconds after the screen shows; the load is on it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("LabelNetWtValue") == QLatin1String("29090"); }, 30000))
        << "41200 on the scale less 12110 of tares; " << scaleSeen();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonWeighIn"), main), 15000)) << screen.why().toStdString();
    SiteDatabase site(scratch.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return site.scalar(QStringLiteral("SELECT COUNT(*) FROM vndrel30_weighed_in WHERE truck_id = 'K7'")).toInt() == 1; },
                                30000))
        << "no weighed-in row; " << screen.shownWindows().toStdString();
    const QString containers = site.scalar(QStringLiteral("SELECT container_data FROM vndrel30_weighed_in WHERE truck_id = 'K7'")).toString();
    EXPECT_TRUE(containers.contains(QStringLiteral("Tote")) && containers.contains(QStringLiteral("Bag"))) << containers.toStdString();
    EXPECT_EQ(site.scalar(QStringLiteral("SELECT weight_in FROM vndrel30_weighed_in WHERE truck_id = 'K7'")).toInt(), 41200)
        << "the scale's weight (this site deducts no tare at weigh-in)";
    shot(QStringLiteral("02-weighed-in-list"));
    // The list brings the load back: Weigh Out is offered and the ticket shows the truck again.
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("WeighedInGrid"), main))) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxButtonWeighOut"), main), 15000, true)) << screen.why().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown("cxDBLookupComboBoxTruckID") == QLatin1String("K7"); }, 15000))
        << shown("cxDBLookupComboBoxTruckID").toStdString();
    shot(QStringLiteral("03-weighed-in-recalled"));
    // Tare, with no trailer field in focus, stores the scale's weight as the truck's tare.
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonTare"), main), 15000)) << screen.why().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return site.scalar(QStringLiteral("SELECT tare FROM vndrel30_truck WHERE truck_id = 'K7'")).toInt() == 41200; }, 15000))
        << "K7's stored tare: " << site.scalar(QStringLiteral("SELECT tare FROM vndrel30_truck WHERE truck_id = 'K7'")).toString().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown("cxDBTextEditTare") == QLatin1String("41200"); }, 15000)) << shown("cxDBTextEditTare").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sites, AgriWeighInOnTheProgram, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &info) { return std::string(info.param ? "PostgreSQL" : "SQLite"); });

INSTANTIATE_TEST_SUITE_P(Sites, AgriTicketComposing, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &info) { return std::string(info.param ? "PostgreSQL" : "SQLite"); });

} // namespace
