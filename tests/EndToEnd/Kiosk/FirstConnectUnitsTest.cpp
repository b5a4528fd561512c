#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include "Database/DMDatabase.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "EndToEnd/Harness/FirstStart.h"
#include "EndToEnd/Site/SiteSetup.h"
#include "KioskRoad.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

// A new site's first start on each engine, from a computer whose locale measures in the other
// system than the site: the first connect of the new database names the locale's system, the
// Getting Started wizard lets the site choose its own, and the database's unit table (its base
// unit), this computer's ticket unit and its scale's measurement system follow the choice.
// What a ticket then stores from each frame is the weighing screen's table of frames on every
// engine (ScaleUnitOfTheDatabase).
class FirstConnectUnitsRoad : public KioskRoad {
protected:
    FirstConnectUnitsRoad(const char *road, const char *locale, SiteSystem site)
        : KioskRoad(QLatin1String(road), QStringLiteral("Units_Printer")), m_locale(QLatin1String(locale)), m_site(site)
    {
    }

    void setUpTheYard() override
    {
        ASSERT_NO_FATAL_FAILURE(startTheLightModule());
        ASSERT_TRUE(indicator.start(0, home.filePath(QStringLiteral("ttyScale")))) << indicator.error().toStdString();
        PointTheScaleAt(indicator.device());
        {
            TWeighOutSettings settings;
            settings.UnattendedNewWindow = true;
            settings.SetAllowInOut(true);
            settings.Save();
        }
        ASSERT_NO_FATAL_FAILURE(startThePrintQueue());
        computerLocale = m_locale;
        siteSystem = m_site;
        ASSERT_NO_FATAL_FAILURE(startTheProgram(QStringLiteral("kiosk")));
        // Two vehicle types of two trucks each: the terminal passes over a page of one choice.
        ASSERT_NO_FATAL_FAILURE(siteExec(QStringList{
            QStringLiteral("INSERT INTO vndrel30_vehicle_type (type, description) VALUES ('Tandem', 'Tandem dump')"),
            QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare, use_stored_tare) VALUES ('T-101', 'Tandem', 'Granite Haulers', 5000, 1)"),
            QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES ('T-102', 'Tandem', 'Granite Haulers', 5200)"),
            QStringLiteral("INSERT INTO vndrel30_vehicle_type (type, description) VALUES ('Semi', 'Semi trailer')"),
            QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES ('S-200', 'Semi', 'Ridge Transport', 16500)"),
            QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare, use_stored_tare) VALUES ('S-201', 'Semi', 'Ridge Transport', 0, 0)"),
            // The scale house's trucks.
            QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, allowed, allow_overloads) VALUES ('W-301', 'TRUCK', 5000, 0, 1)"),
            QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, allowed, allow_overloads, use_stored_tare) VALUES ('W-302', 'TRUCK', 0, 0, 1, 0)"),
        }));
    }

    bool pounds() const { return m_site == SiteSystem::Imperial; }
    QString siteUnit() const { return pounds() ? QStringLiteral("lb") : QStringLiteral("kg"); }

    void walkTheFirstDay()
    {
        // The first start as the site walks it: the locale's system named, then the choice.
        ASSERT_FALSE(firstStart.notices.isEmpty()) << "no notice at the first connect of the new database";
        const QString localeSystem = m_locale.startsWith(QLatin1String("en_US")) ? QStringLiteral("Imperial (US)") : QStringLiteral("Metric");
        EXPECT_TRUE(firstStart.notices.first().contains(localeSystem)) << firstStart.notices.first().toStdString();
        EXPECT_TRUE(firstStart.chose) << "the wizard of a new database lets the site choose";

        // The database, this computer and its scale follow the site's choice.
        EXPECT_EQ(siteScalar(QStringLiteral("SELECT unit_id FROM vndrel30_measurement_unit WHERE unit_type = 1 AND conversion_factor_1 = 1 "
                                            "AND unit_id IN ('lb', 'kg')"))
                      .toString(),
                  siteUnit());
        EXPECT_EQ(TWeighOutSettings().DefaultTicketUnit, siteUnit());
        {
            TDMScaleSettings scales;
            scales.EnsureScale(QStringLiteral("Scale 1"));
            EXPECT_EQ(scales.QueryScaleGeneral->fieldByName(QStringLiteral("measurement_system"))->asInteger(), pounds() ? 1 : 0);
        }

        shot(QStringLiteral("home"));
    }

    // A frame of the indicator in either unit: STX, the weight right-aligned, the unit, G, CR.
    static QString frameIn(int weight, const char *unit) { return QStringLiteral("\\x02%1%2G\\r").arg(weight, 8).arg(QLatin1String(unit)); }

    // The stored weights of the truck's tickets, oldest first: "gross/tare/net unit".
    QString storedTickets(const QString &truck)
    {
        QStringList rows;
        const int count = siteScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE truck_id = '%1'").arg(truck)).toInt();
        for (int row = 0; row < count; ++row) {
            const auto column = [&](const char *name) {
                return siteScalar(QStringLiteral("SELECT %1 FROM shipment_ticket WHERE truck_id = '%2' ORDER BY serial_number LIMIT 1 OFFSET %3")
                                      .arg(QLatin1String(name), truck)
                                      .arg(row))
                    .toString();
            };
            rows << QStringLiteral("%1/%2/%3 %4").arg(column("gross"), column("tare"), column("net"), column("ticket_unit"));
        }
        return rows.join(QLatin1String(", "));
    }

    QString shownOnTheMainWindow(const QString &field)
    {
        const QList<ShownThing> found = computer->screen().probe().find(named(field));
        return found.isEmpty() ? QStringLiteral("(not shown)") : found.first().text.trimmed();
    }
    bool mainWindowShows(const QString &field, const QString &text, int timeoutMs = 15000)
    {
        return QTest::qWaitFor([&] { return shownOnTheMainWindow(field) == text; }, timeoutMs);
    }

    // The operator presses the weighing screen's button: the truck's ticket is stored weighed in
    // (parent -1) or complete (-2).
    void pressAndStore(const QString &button, const QString &truck, int parent, const QString &shotName)
    {
        ProbedScreen &screen = computer->screen();
        ASSERT_TRUE(screen.click(named(button))) << screen.why().toStdString();
        const bool stored = QTest::qWaitFor(
            [&] {
                return siteScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE truck_id = '%1' AND parent_serial_number = %2").arg(truck).arg(parent))
                           .toInt() == 1;
            },
            20000);
        shot(shotName);
        ASSERT_TRUE(stored) << "no ticket of " << truck.toStdString() << " at " << button.toStdString() << "; " << screen.shownWindows().toStdString();
    }

    // At the weighing screen: W-301 one-pass from a pound frame against its stored tare of
    // 5,000, and W-302 weighed in from a kilogram frame and out from a pound one, by the figures
    // of the terminal's. Today's totals name the invoice unit by its label and add the tickets'
    // own quantities, each the net in that unit to the hundredth with a half to the even
    // neighbour: 36,050 lb / 2,000 = 18.025 -> 18.02 ton and 26,050 / 2,000 = 13.025 -> 13.02,
    // 31.04 ton; 13,620 kg = 13.62 MT and 11,816 kg = 11.816 -> 11.82, 25.44 MT.
    void weighAtTheScaleHouse()
    {
        ProbedScreen &screen = computer->screen();
        ASSERT_TRUE(indicator.playText(frameIn(41050, "lb")));
        ASSERT_TRUE(screen.click(named(QStringLiteral("dxTileControl1ItemTicket")), 30000)) << screen.why().toStdString();
        ASSERT_TRUE(mainWindowShows(QStringLiteral("dxGaugeControl1"), QStringLiteral("41050"), 30000))
            << shownOnTheMainWindow(QStringLiteral("dxGaugeControl1")).toStdString() << "; " << screen.shownWindows().toStdString();

        ASSERT_TRUE(screen.click(named(QStringLiteral("cxButtonTicketNew")))) << screen.why().toStdString();
        ASSERT_TRUE(screen.typeInto(named(QStringLiteral("cxDBLookupComboBoxTruckID")), QStringLiteral("W-301"), QStringLiteral("Return")))
            << screen.why().toStdString();
        ASSERT_NO_FATAL_FAILURE(pressAndStore(QStringLiteral("cxButtonPrint"), QStringLiteral("W-301"), -2, QStringLiteral("scale-house-one-pass-lb")));
        const QString onePass = pounds() ? QStringLiteral("41050/5000/36050 lb") : QStringLiteral("18620/5000/13620 kg");
        EXPECT_EQ(storedTickets(QStringLiteral("W-301")), onePass);

        ASSERT_TRUE(screen.click(named(QStringLiteral("cxButtonTicketNew")))) << screen.why().toStdString();
        ASSERT_TRUE(indicator.playText(frameIn(6804, "kg")));
        ASSERT_TRUE(mainWindowShows(QStringLiteral("dxGaugeControl1"), QStringLiteral("15000"))) << shownOnTheMainWindow(QStringLiteral("dxGaugeControl1")).toStdString();
        ASSERT_TRUE(screen.typeInto(named(QStringLiteral("cxDBLookupComboBoxTruckID")), QStringLiteral("W-302"), QStringLiteral("Return")))
            << screen.why().toStdString();
        ASSERT_NO_FATAL_FAILURE(pressAndStore(QStringLiteral("cxButtonWeighIn"), QStringLiteral("W-302"), -1, QStringLiteral("scale-house-weighed-in-kg")));
        const QString tare = pounds() ? QStringLiteral("15000") : QStringLiteral("6804");
        EXPECT_EQ(siteScalar(QStringLiteral("SELECT tare FROM shipment_ticket WHERE truck_id = 'W-302'")).toString(), tare);
        const QString number = siteScalar(QStringLiteral("SELECT ticket_number FROM shipment_ticket WHERE truck_id = 'W-302'")).toString();

        ASSERT_TRUE(indicator.playText(frameIn(41050, "lb")));
        ASSERT_TRUE(mainWindowShows(QStringLiteral("dxGaugeControl1"), QStringLiteral("41050"))) << shownOnTheMainWindow(QStringLiteral("dxGaugeControl1")).toStdString();
        ASSERT_TRUE(screen.clickCell(QStringLiteral("IncompleteGrid"), MainWindowTitle(), QStringLiteral("Ticket Number"), number)) << screen.why().toStdString();
        ASSERT_TRUE(mainWindowShows(QStringLiteral("cxDBTextEditTare"), tare)) << "the weigh-in is not loaded: " << shownOnTheMainWindow(QStringLiteral("cxDBTextEditTare")).toStdString();
        ASSERT_NO_FATAL_FAILURE(pressAndStore(QStringLiteral("cxButtonWeighOut"), QStringLiteral("W-302"), -2, QStringLiteral("scale-house-weighed-out-lb")));
        EXPECT_EQ(storedTickets(QStringLiteral("W-302")), pounds() ? QStringLiteral("41050/15000/26050 lb") : QStringLiteral("18620/6804/11816 kg"));

        // Today's totals of the two tickets, in the chart the screen opens with, then in its table.
        const QString quantity = pounds() ? QStringLiteral("Quantity (ton)") : QStringLiteral("Quantity (MT)");
        const QString total = pounds() ? QStringLiteral("31.04") : QStringLiteral("25.44");
        shot(QStringLiteral("scale-house-totals-chart"));
        ASSERT_TRUE(screen.click(named(QStringLiteral("cxButtonChartView")))) << screen.why().toStdString();
        std::optional<UiProbeClient::Rows> totals;
        const bool shown = QTest::qWaitFor(
            [&] {
                totals = screen.probe().rows(QStringLiteral("cxGridTotalsByDateDBTableView1"), MainWindowTitle());
                return totals && totals->column(quantity) >= 0 && !totals->rows.isEmpty() && totals->rows.first().value(totals->column(quantity)) == total;
            },
            15000);
        shot(QStringLiteral("scale-house-totals"));
        EXPECT_TRUE(shown) << (totals ? (totals->header.join(QLatin1String(" | ")) + QStringLiteral(" / ") +
                                         (totals->rows.isEmpty() ? QString() : totals->rows.first().join(QLatin1String(" | "))))
                                            .toStdString()
                                      : screen.why().toStdString());

        ASSERT_TRUE(screen.click(named(QStringLiteral("BackButton")))) << screen.why().toStdString();
        ASSERT_TRUE(screen.waitFor(named(QStringLiteral("dxTileControl1ItemPostTickets")), 30000)) << screen.why().toStdString();
    }

    // The driver taps Print with the frame on the line; the terminal prints and goes back to its
    // zero page, where the truck drives off.
    void printFrom(const QString &frame, const QString &shown, const QString &words, const QString &shotName)
    {
        ProbedScreen &screen = computer->screen();
        ASSERT_TRUE(indicator.playText(frame));
        ASSERT_TRUE(displayShows(shown)) << "the display showed " << displaySeen.toStdString();
        ASSERT_NO_FATAL_FAILURE(print());
        ASSERT_TRUE(told(words, 30000)) << screen.why().toStdString();
        shot(shotName);
        ASSERT_TRUE(pageShown(QStringLiteral("Waiting for scale to return to zero, please move off scale..."), 30000)) << screen.why().toStdString();
        ASSERT_TRUE(indicator.playWeight(0));
        ASSERT_TRUE(pageShown(QStringLiteral("Select a Vehicle Type"), 30000)) << screen.why().toStdString();
    }

    // The terminal's tickets from frames in pounds and in kilograms: two one-pass tickets of T-101
    // against its stored tare of 5,000 (in the database's unit), and S-201 weighed in from a
    // kilogram frame and out from a pound one. 41,050 lb is 18,619.97 kg, 18,620 kg is
    // 41,050.07 lb, 6,804 kg is 15,000.03 lb: each stored in the database's unit to the whole
    // number. The scale shows its own unit (its units marker is "lb").
    void weighAtTheTerminal()
    {
        const QString pdfFolder = QDir(home.path()).filePath(QStringLiteral("units-pdf"));
        // The site's ticket printer files a PDF of each ticket; the program reads this
        // computer's printer rows as it starts.
        ASSERT_NO_FATAL_FAILURE(siteExec(QStringLiteral("DELETE FROM vndrel30_ticket_number_printer")));
        ASSERT_NO_FATAL_FAILURE(siteExec(QStringLiteral("INSERT INTO vndrel30_ticket_number_printer (table_name, printer_name, description, enabled, "
                                                        "report_path, report_file_name, pdf_write, pdf_folder, pdf_folder_include, ticket_operation, "
                                                        "num_of_pages, machine_id) VALUES ('shipment_ticket', '%1', 'Kiosk', 1, '', '%2', 1, '%3', 0, 3, 1, '%4')")
                                             .arg(Queue, QDir(TDMFolderUtils().GetDataFolder()).filePath(QStringLiteral("Report/default_ticket-2025.fr3")),
                                                  pdfFolder, TDMDatabase::GetMachineID())));
        ASSERT_NO_FATAL_FAILURE(restartTheProgram());
        ASSERT_NO_FATAL_FAILURE(weighAtTheScaleHouse());
        ASSERT_NO_FATAL_FAILURE(toOnePassPrint(IndicatorProcess::frameOf(0), QStringLiteral("T-101")));
        const QString printed = QStringLiteral("Your Ticket has been printed.");
        ASSERT_NO_FATAL_FAILURE(printFrom(frameIn(41050, "lb"), QStringLiteral("41050"), printed, QStringLiteral("one-pass-lb")));
        ASSERT_NO_FATAL_FAILURE(chooseWeighOut(QStringLiteral("T-101")));
        ASSERT_NO_FATAL_FAILURE(printFrom(frameIn(18620, "kg"), QStringLiteral("41050"), printed, QStringLiteral("one-pass-kg")));
        const QString onePass = pounds() ? QStringLiteral("41050/5000/36050 lb") : QStringLiteral("18620/5000/13620 kg");
        EXPECT_EQ(storedTickets(QStringLiteral("T-101")), onePass + QStringLiteral(", ") + onePass);

        ASSERT_NO_FATAL_FAILURE(chooseOperation(QStringLiteral("S-201"), QStringLiteral("Semi"), QStringLiteral("Weigh In"),
                                                QStringLiteral("Tap the Finish button to print a ticket")));
        ASSERT_NO_FATAL_FAILURE(printFrom(frameIn(6804, "kg"), QStringLiteral("15000"), QStringLiteral("Your Truck has been Weighed In."),
                                          QStringLiteral("weighed-in-kg")));
        EXPECT_EQ(siteScalar(QStringLiteral("SELECT tare FROM shipment_ticket WHERE truck_id = 'S-201' AND parent_serial_number = -1")).toInt(),
                  pounds() ? 15000 : 6804);
        ASSERT_NO_FATAL_FAILURE(chooseWeighOut(QStringLiteral("S-201"), QStringLiteral("Semi")));
        ASSERT_NO_FATAL_FAILURE(printFrom(frameIn(41050, "lb"), QStringLiteral("41050"), printed, QStringLiteral("weighed-out-lb")));
        EXPECT_EQ(siteScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE truck_id = 'S-201' AND parent_serial_number <> -1 "
                                            "AND gross = %1 AND tare = %2 AND net = %3 AND ticket_unit = '%4'")
                                 .arg(pounds() ? 41050 : 18620)
                                 .arg(pounds() ? 15000 : 6804)
                                 .arg(pounds() ? 26050 : 11816)
                                 .arg(siteUnit()))
                      .toInt(),
                  1)
            << storedTickets(QStringLiteral("S-201")).toStdString();

        // Every printed ticket names the database's unit beside its weights, never the other: a
        // PDF of each ticket number, the scale house's 1 and 2 ("Ticket 1.pdf", the row's format)
        // and the terminal's 3 to 5 ("Ticket # 3.pdf", the terminal names them by the ticket
        // number's caption); a weigh-out writes its weigh-in's file again.
        QStringList pdfs;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (pdfs = QDir(pdfFolder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name)).size() == 5; }, 30000))
            << pdfs.join(QLatin1String(", ")).toStdString();
        const QString other = pounds() ? QStringLiteral(" kg") : QStringLiteral(" lb");
        for (const QString &pdf : pdfs) {
            const QString ticket = PdfText(QDir(pdfFolder).filePath(pdf)).simplified();
            EXPECT_TRUE(ticket.contains(QStringLiteral("Gross: ")) && ticket.contains(QLatin1Char(' ') + siteUnit()) && !ticket.contains(other))
                << pdf.toStdString() << ": " << ticket.toStdString();
        }
        if (pdfs.isEmpty())
            return;
        // The first, kept beside the screenshots to be read.
        const QString first = QDir(pdfFolder).filePath(pdfs.first());
        EXPECT_TRUE(PdfText(first).simplified().contains(pounds() ? QStringLiteral("Gross: 41,050 lb") : QStringLiteral("Gross: 18,620 kg")))
            << PdfText(first).toStdString();
        const QString engine = QString::fromStdString(KioskEngineName(testing::TestParamInfo<KioskEngine>(GetParam(), 0))).toLower();
        const QString kept = QDir(shots).filePath(QStringLiteral("%1-%2-ticket.pdf").arg(road, engine));
        QFile::remove(kept);
        QFile::copy(first, kept);
    }

private:
    QString m_locale;
    SiteSystem m_site;
};

// The walker's site: a computer in a metric locale, a site and scale in pounds.
class FirstConnectFromAMetricComputer : public FirstConnectUnitsRoad {
protected:
    FirstConnectFromAMetricComputer() : FirstConnectUnitsRoad("units-metric-computer", "en_CA.UTF-8", SiteSystem::Imperial) {}
};

// The other way round: an imperial (US) computer on a metric site.
class FirstConnectFromAnImperialComputer : public FirstConnectUnitsRoad {
protected:
    FirstConnectFromAnImperialComputer() : FirstConnectUnitsRoad("units-imperial-computer", "en_US.UTF-8", SiteSystem::Metric) {}
};

TEST_P(FirstConnectFromAMetricComputer, TheSiteChoosesPoundsAndTheDatabaseThisComputerAndItsScaleWeighInPounds)
{
    ASSERT_NO_FATAL_FAILURE(walkTheFirstDay());
    ASSERT_NO_FATAL_FAILURE(weighAtTheTerminal());
}

TEST_P(FirstConnectFromAnImperialComputer, TheSiteChoosesKilogramsAndTheDatabaseThisComputerAndItsScaleWeighInKilograms)
{
    ASSERT_NO_FATAL_FAILURE(walkTheFirstDay());
    ASSERT_NO_FATAL_FAILURE(weighAtTheTerminal());
}

INSTANTIATE_TEST_SUITE_P(Engines, FirstConnectFromAMetricComputer, testing::Values(KioskEngine::SQLite, KioskEngine::PostgreSQL, KioskEngine::MariaDB),
                         KioskEngineName);
INSTANTIATE_TEST_SUITE_P(Engines, FirstConnectFromAnImperialComputer, testing::Values(KioskEngine::SQLite, KioskEngine::PostgreSQL, KioskEngine::MariaDB),
                         KioskEngineName);

} // namespace
