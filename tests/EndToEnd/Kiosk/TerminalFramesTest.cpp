#include <QTest>
#include <gtest/gtest.h>

#include "Devices/Scale/DMScaleSettings.h"
#include "EndToEnd/Harness/FirstStart.h"
#include "EndToEnd/Site/SiteSetup.h"
#include "KioskRoad.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/Operator/Dialogs.h"

namespace {

// A site's worst day on the line, played by the indicator simulator to the reference terminal of
// the built program in its own window: frames damaged on the line, half frames, a truck still
// rocking, a scale below zero, a frame with a tare after its weight, and then the same site
// after its indicator was changed to one whose status bytes are bit-coded. Each frame is met by
// the driver's Print on a one-pass ticket against the truck's stored tare of 15,000 lb; what the
// driver reads and what the site's database holds are asserted, then a good frame is stored.
class TerminalFramesRoad : public KioskRoad {
protected:
    TerminalFramesRoad() : KioskRoad(QStringLiteral("frames"), QStringLiteral("Frames_Printer")) {}

    void setUpTheYard() override
    {
        ASSERT_NO_FATAL_FAILURE(startTheLightModule());
        ASSERT_TRUE(indicator.start(0, home.filePath(QStringLiteral("ttyScale")))) << indicator.error().toStdString();
        PointTheScaleAt(indicator.device());
        readTheSignWithAMarker();
        {
            TWeighOutSettings settings;
            settings.UnattendedNewWindow = true;
            settings.SetAllowInOut(true);
            settings.Save();
        }
        ASSERT_NO_FATAL_FAILURE(startThePrintQueue());
        ASSERT_NO_FATAL_FAILURE(startTheProgram(QStringLiteral("kiosk")));
        ASSERT_NO_FATAL_FAILURE(siteExec(QStringList{
            QStringLiteral("INSERT INTO vndrel30_vehicle_type (type, description) VALUES ('Tandem', 'Tandem dump')"),
            QStringLiteral("INSERT INTO vndrel30_vehicle_type (type, description) VALUES ('Semi', 'Semi trailer')"),
            QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare, use_stored_tare) VALUES ('T-101', 'Tandem', 'Granite Haulers', 15000, 1)"),
            QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare, use_stored_tare) VALUES ('T-102', 'Tandem', 'Granite Haulers', 15000, 1)"),
            QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES ('S-201', 'Semi', 'Ridge Transport', 16500)"),
        }));
    }

    // A site whose scale reads below zero: the indicator writes a "-" before the digits.
    static void readTheSignWithAMarker()
    {
        TDMScaleSettings settings;
        settings.EnsureScale(QStringLiteral("Scale 1"));
        Data::Query *conditions = settings.QueryScaleCondition;
        conditions->append();
        conditions->fieldByName(QStringLiteral("description"))->setValue(QStringLiteral("Negative"));
        conditions->fieldByName(QStringLiteral("condition_str"))->setValue(QStringLiteral("-"));
        conditions->fieldByName(QStringLiteral("enabled"))->setValue(1);
        conditions->post();
    }

    // The site changes its indicator to a Mettler-Toledo and answers Yes to its port and data
    // packet settings, as on the scale's settings page. Its scale weighs in pounds: the card's
    // measurement system says so (the scale was set up before the program's first start chose
    // the site's system), and the preset takes the pound bit for the units from it.
    static void changeTheIndicatorToMettlerToledo()
    {
        constexpr int MettlerToledo = 9;
        constexpr int Imperial = 1;
        TDMScaleSettings settings;
        settings.EnsureScale(QStringLiteral("Scale 1"));
        Data::Query *scale = settings.QueryScaleGeneral;
        scale->edit();
        scale->fieldByName(QStringLiteral("measurement_system"))->setValue(Imperial);
        scale->fieldByName(QStringLiteral("type"))->setValue(MettlerToledo);
        scale->post();
        ASSERT_TRUE(settings.FDMemTableScaleType->locate(QStringLiteral("ID"), MettlerToledo));
        DialogAnswerer yes(Ui::mbYes);
        settings.ApplyIndicatorPreset();
        ASSERT_EQ(yes.texts(), QStringList{"Do you want to use the default Port and Data Packet settings for the Mettler-Toledo indicator?"});
        settings.SaveChanges();
    }

    int tickets() { return siteScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")).toInt(); }

    // The rows of the terminal's process log (Ctrl+Alt+L) that hold the text.
    int processLogRows(const QString &text)
    {
        ProbedScreen &screen = computer->screen();
        if (!screen.keyIn(QStringLiteral("^Unattended Kiosk$"), QStringLiteral("ctrl+alt+l")))
            return -1;
        int count = -1;
        const bool read = QTest::qWaitFor(
            [&] {
                const auto rows = screen.probe().rows(QStringLiteral("cxGridLogDBTableView1"), Kiosk);
                if (!rows)
                    return false;
                count = 0;
                for (const QStringList &row : rows->rows)
                    count += row.join(QLatin1Char('|')).contains(text) ? 1 : 0;
                return true;
            },
            10000);
        screen.keyIn(QStringLiteral("^Unattended Kiosk$"), QStringLiteral("ctrl+alt+l"));
        return read ? count : -1;
    }

    // One frame the terminal must not weigh: the indicator plays it, the display shows what the
    // driver sees, Print tells why and nothing is stored.
    struct BadFrame {
        const char *name;
        QString frame;
        QString shown; // the weight display once the frame is read
        QString words; // what the driver is told at Print
        QString shot = QString();  // a screenshot of the refusal, by that name
    };
    void playBadFrames(const QList<BadFrame> &frames)
    {
        const int stored = tickets();
        for (const BadFrame &row : frames) {
            SCOPED_TRACE(row.name);
            ASSERT_TRUE(indicator.playText(row.frame));
            // A damaged frame changes nothing on the display: the frames it sends at 100 ms are
            // given the time of several to be read before the display is looked at.
            QTest::qWait(600);
            EXPECT_TRUE(displayShows(row.shown)) << "the display showed " << displaySeen.toStdString();
            ASSERT_NO_FATAL_FAILURE(print());
            EXPECT_TRUE(told(row.words)) << computer->screen().why().toStdString();
            if (!row.shot.isEmpty())
                shot(row.shot);
            EXPECT_EQ(tickets(), stored) << "a weighing was stored";
        }
    }

    // A Mettler-Toledo frame: STX, three status bytes, six weight and six tare digits, CR. The
    // second status byte carries the bits; bit 5 is always set, which keeps the bytes printable.
    static constexpr int Stable = 0x20, Net = 0x01, BelowZero = 0x02, Motion = 0x08, Kilograms = 0x10;
    static QString mettlerToledo(int statusB, int weight, int tare)
    {
        return QStringLiteral("\\x021%1 %2%3\\r").arg(QChar(statusB)).arg(weight, 6, 10, QLatin1Char('0')).arg(tare, 6, 10, QLatin1Char('0'));
    }

    // The truck still rocks at Print (41,060 lb in motion): nothing is stored until the frame it
    // settles on, which is stored as gross 41,050, tare 15,000, net 41,050 - 15,000 = 26,050.
    void settleAndStore(const QString &movingFrame, const QString &settledFrame, const QString &truck, const QString &shotName)
    {
        const int stored = tickets();
        ASSERT_TRUE(indicator.playText(movingFrame));
        ASSERT_TRUE(displayShows(QStringLiteral("41060"))) << "the display showed " << displaySeen.toStdString();
        ASSERT_NO_FATAL_FAILURE(print());
        ASSERT_TRUE(told(QStringLiteral("Waiting for the scale to settle"))) << computer->screen().why().toStdString();
        shot(shotName + QStringLiteral("-settling"));
        EXPECT_EQ(tickets(), stored) << "a weighing was stored from a moving frame";
        ASSERT_TRUE(indicator.playText(settledFrame));
        ASSERT_TRUE(told(QStringLiteral("Your Ticket has been printed."), 30000)) << computer->screen().why().toStdString();
        EXPECT_EQ(display(), QStringLiteral("41050"));
        shot(shotName);
        EXPECT_EQ(siteScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE truck_id = '%1' AND gross = 41050 AND tare = 15000 "
                                            "AND net = 26050 AND parent_serial_number = -2")
                                 .arg(truck))
                      .toInt(),
                  1);
        EXPECT_EQ(tickets(), stored + 1);
    }

    QString noWeight = QStringLiteral("The scale is not sending a weight.");
};

TEST_P(TerminalFramesRoad, EachFrameOfADamagedLineIsToldAndOnlyAWholeSettledFrameIsStored)
{
    ASSERT_NO_FATAL_FAILURE(toOnePassPrint(IndicatorProcess::frameOf(0), QStringLiteral("T-102")));
    // The truck stands on the scale: 41,050 lb.
    ASSERT_TRUE(indicator.playWeight(41050));
    ASSERT_TRUE(displayShows(QStringLiteral("41050"))) << "the display showed " << displaySeen.toStdString();
    // Half frames without their start character are no reading: the display goes blank at the
    // scale's time-out, as for a silent indicator, and stays blank through the damaged frames
    // after them, none of which is read as the digits after its damage.
    ASSERT_NO_FATAL_FAILURE(playBadFrames({
        {"half frames, no start", QStringLiteral("050lbG\\r"), QString(), noWeight},
        {"a letter for a digit", QStringLiteral("\\x02   41O50lbG\\r"), QString(), noWeight, QStringLiteral("damaged")},
        {"a byte above 127", QStringLiteral("\\x02   41\\xB050lbG\\r"), QString(), noWeight},
        {"letters between digits", QStringLiteral("\\x02   4AB50lbG\\r"), QString(), noWeight},
        {"damage that leaves 00", QStringLiteral("\\x02   41\\xB000lbG\\r"), QString(), noWeight},
        {"below zero", QStringLiteral("\\x02-    120lbG\\r"), QStringLiteral("-120"), QStringLiteral("Negative Net weight")},
    }));
    // The truck rocks, and settles on a frame with no fixed positions whose weight is followed
    // by the indicator's tare: the weight is the number before the units, 41,050.
    ASSERT_NO_FATAL_FAILURE(settleAndStore(IndicatorProcess::frameOf(41060, true), QStringLiteral("\\x02   41050lbG   15000\\r"),
                                           QStringLiteral("T-102"), QStringLiteral("printed")));
    // Every Print was tapped and refused for its frame: five frames without a weight, one below
    // the tare, one in motion.
    EXPECT_EQ(processLogRows(QStringLiteral("|The scale sends no weight.|")), 5);
    EXPECT_EQ(processLogRows(QStringLiteral("|Negative Net weight|")), 1);
    EXPECT_EQ(processLogRows(QStringLiteral("|The scale is in motion.|")), 1);

    // The site changes its indicator to one whose second status byte carries net (bit 0), below
    // zero (bit 1), motion (bit 3) and kilograms (bit 4), picks its type, answers Yes, and the
    // terminal starts again with it.
    computer->stop();
    ASSERT_NO_FATAL_FAILURE(changeTheIndicatorToMettlerToledo());
    ASSERT_TRUE(indicator.playText(mettlerToledo(Stable, 0, 0)));
    ASSERT_TRUE(indicator.drain());
    ASSERT_TRUE(computer->start()) << computer->error().toStdString();
    ASSERT_NO_FATAL_FAILURE(toOnePassPrint(mettlerToledo(Stable, 0, 0), QStringLiteral("T-101")));
    // The display shows the weight, not the zeros of the indicator's six-digit field, which
    // would push the sign of a weight below zero off its six cells.
    ASSERT_NO_FATAL_FAILURE(playBadFrames({
        {"bit-coded net: 41,050 less the indicator's tare of 15,000", mettlerToledo(Stable | Net, 26050, 15000), QStringLiteral("26050"),
         QStringLiteral("The scale is showing a net weight."), QStringLiteral("bit-coded-net")},
        {"bit-coded below zero", mettlerToledo(Stable | BelowZero, 120, 0), QStringLiteral("-120"), QStringLiteral("Negative Net weight"),
         QStringLiteral("bit-coded-below-zero")},
    }));
    // The truck rocks, and settles in kilograms: 18,620 kg is 18,620 / 0.45359237 = 41,050.07 lb,
    // stored 41,050.
    ASSERT_NO_FATAL_FAILURE(settleAndStore(mettlerToledo(Stable | Motion, 41060, 0), mettlerToledo(Stable | Kilograms, 18620, 0),
                                           QStringLiteral("T-101"), QStringLiteral("bit-coded-printed")));
    EXPECT_EQ(processLogRows(QStringLiteral("|The scale shows a net weight.|26050|")), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, TerminalFramesRoad, testing::Values(KioskEngine::SQLite, KioskEngine::PostgreSQL), KioskEngineName);

} // namespace
