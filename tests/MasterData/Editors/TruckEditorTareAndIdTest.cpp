/*
 * Checks how the truck editor takes a tare from a scale, lays out its scale row, and refuses a
 * truck whose id is missing or already taken. For a weighing, a simulator process repeats one
 * frame over a pseudo-terminal, setUpGateOn points the editor's own scale at that terminal, and
 * PortConnect starts the reading. The tests wait for the reading before they press Update Tare,
 * because a press without one has a different outcome. Results are read back by counting rows in
 * the truck table, and refusals from the recorded dialogs.
 */
#include <QComboBox>
#include <QLabel>
#include <QProcess>

#include "MasterDataEditorsFixture.h"
#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "MasterData/Editors/Base/FrameEditorControls.h"
#include "MasterData/Editors/FrameEditorTruck.h"
#include "Platform/Data/Sql/Query.h"
#include "Tickets/Data/ImperialUnitTable.h"
#include "support/Operator/Dialogs.h"

namespace {

// The indicator simulator sending the frame over a pseudo-terminal; its name, empty when it
// did not start.
QString startIndicator(QProcess &simulator, const QString &frame)
{
    // The process belongs to the caller and goes on sending the frame until it is terminated, so a
    // port opened later still receives one.
    simulator.start(QStringLiteral(VENDREL_INDICATOR_SIM),
                    {QStringLiteral("--pty"), QStringLiteral("--string"), frame, QStringLiteral("--interval"), QStringLiteral("50")});
    if (!simulator.waitForReadyRead(5000))
        return {};
    // mid(4) drops the four characters of the "PTY " prefix: "PTY /dev/pts/5" becomes
    // "/dev/pts/5". A shorter line gives an empty string, which the callers' check for a name
    // catches as well.
    return QString::fromLatin1(simulator.readLine()).trimmed().mid(4);
}

// The editor's scale "Gate" reading the pseudo-terminal, its frames from ^B to ^M.
void setUpGateOn(TDMScale *scale, const QString &pty)
{
    scale->EnableDataSources();
    // The name is set before the rows are written, because writeRow edits the row a query stands
    // on and does not look for one.
    scale->SetScaleName(QStringLiteral("Gate"));
    // Sets the values between one edit and one post, so they reach the row together. Each key has
    // to be a field name of that dataset.
    auto writeRow = [](Data::Dataset *row, const QVariantMap &values) {
        row->edit();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            row->fieldByName(it.key())->setValue(it.value());
        row->post();
    };
    // In caret notation ^B is the byte 0x02 and ^M is 0x0D, the same bytes that the frames in the
    // tests carry as \x02 and \r.
    writeRow(scale->Settings->QueryScaleDataPacket, {{QStringLiteral("start_string"), QStringLiteral("^B")}, {QStringLiteral("end_string"), QStringLiteral("^M")}});
    writeRow(scale->Settings->QueryScalePort, {{QStringLiteral("device_layer"), 0}, {QStringLiteral("port_name"), pty}});
}

TEST_P(MasterDataEditorsTest, ATruckTakesItsTareFromTheIndicatorWithTheDate)
{
    REQUIRE_READY();
    QProcess simulator;
    const QString pty = startIndicator(simulator, QStringLiteral("\\x02 14350 kg\\r"));
    ASSERT_FALSE(pty.isEmpty());

    OpenTile tile = openTile(QStringLiteral("TFrameEditorTruck"));
    auto *editor = qobject_cast<TFrameEditorTruck *>(tile.page);
    ASSERT_NE(editor, nullptr);
    click(editor, B::Insert);
    type(editor->cxDBTextEditTruckID, QStringLiteral("T17"));
    editor->ActionFileSave->trigger();
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_truck WHERE truck_id = 'T17'")), 1);

    // This press comes before the port is connected. The button writes to the table by itself: the
    // count follows at once, with no save in between.
    editor->cxButtonUpdateTare->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_truck WHERE truck_id = 'T17' AND tare_date IS NOT NULL AND tare = 0")), 1)
        << "without a reading only the date is stamped";

    TDMScale *scale = editor->Scale();
    setUpGateOn(scale, pty);
    scale->PortConnect->trigger();
    // Waiting for the weight as well as for NoData to clear makes sure the next press finds 14350,
    // and does not merely stamp the date again.
    ASSERT_TRUE(WaitFor([&] { return !scale->NoData && scale->GetWeight() == 14350; }, 5000));
    editor->cxButtonUpdateTare->click();
    // manual_tare stays 0 because the weight came from the scale and was not typed.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_truck WHERE truck_id = 'T17' AND tare = 14350 AND manual_tare = 0 "
                                   "AND tare_date IS NOT NULL")),
              1);
    // Called ahead of leaveTile so that the port can be checked while the editor, which supplied
    // the scale, is still there.
    tile.screen->beforeFree(tile.page, tile.context);
    EXPECT_FALSE(scale->IsPortOpen()) << "leaving the tile releases the scale";
    leaveTile(tile);
    simulator.terminate();
    simulator.waitForFinished(3000);
}

// A kilogram scale whose indicator sends pounds, on a unit table without pounds: the reading
// stands for no weight, and Update Tare says why and keeps the truck's tare of 9,000 rather than
// store 30,000 pounds as the database's unit, or nothing.
TEST_P(MasterDataEditorsTest, ATruckKeepsItsTareWhenTheScaleRefusesTheReadingsUnit)
{
    REQUIRE_READY();
    QProcess simulator;
    const QString pty = startIndicator(simulator, QStringLiteral("\\x02 30000lbG\\r"));
    ASSERT_FALSE(pty.isEmpty());
    module->GetConnection()->execSQL(QStringLiteral("DELETE FROM vndrel30_measurement_unit WHERE unit_id = 'lb'"));
    // The lookup tables are loaded again after the delete. Otherwise they could go on offering the
    // pounds they had read before, and the unit would not be refused.
    DMLookupTables->LoadMeasurementUnits();
    DMLookupTables->CopyUnitLookups();
    module->GetConnection()->execSQL(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, tare) VALUES ('T17', 9000)"));

    OpenTile tile = openTile(QStringLiteral("TFrameEditorTruck"));
    auto *editor = qobject_cast<TFrameEditorTruck *>(tile.page);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->DataSourceFrameEditor->dataSet()->locate(QStringLiteral("truck_id"), QStringLiteral("T17")));
    TDMScale *scale = editor->Scale();
    setUpGateOn(scale, pty);
    // Set before the port is connected, so that the first frame is already judged against
    // kilograms.
    SetUpTheScaleForKilograms(scale->Settings->QueryScaleCondition);
    scale->PortConnect->trigger();
    // NoData is false here although the weight is 0: a frame did arrive, but its unit was refused.
    // That differs from having no reading, where a press stamps the date.
    ASSERT_TRUE(WaitFor([&] { return !scale->NoData && scale->UnitRefused; }, 5000));
    EXPECT_EQ(scale->GetWeight(), 0);
    // Counted just before the press, so the one dialog more can be put down to Update Tare.
    const qsizetype before = dialogs().size();
    editor->cxButtonUpdateTare->click();
    ASSERT_EQ(dialogs().size(), before + 1);
    EXPECT_TRUE(dialogs().last().startsWith(QStringLiteral("The scale is sending its weight in pounds (lb), but this scale is set up for "
                                                           "kilograms (kg).")))
        << dialogs().last().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_truck WHERE truck_id = 'T17' AND tare = 9000")), 1);
    tile.screen->beforeFree(tile.page, tile.context);
    leaveTile(tile);
    simulator.terminate();
    simulator.waitForFinished(3000);
}

// The scale row of the truck editor on a small screen: the chooser shows only when there is a
// choice, a new site without a scale reads that none is set up in its place, and the display
// and its button keep their size and place either way.
TEST_P(MasterDataEditorsTest, TheTruckEditorsScaleRowKeepsTheDisplaysSizeWithOrWithoutAChoice)
{
    REQUIRE_READY();
    struct Case {
        QStringList scales;
        bool chooserShown;
        bool noScaleTold;
    };
    // Nothing removes scales between the rounds, so each case also lists those of the rounds
    // before it, and the order has to run from none to two.
    for (const Case &c : {Case{{}, false, true}, Case{{QStringLiteral("Gate")}, false, false},
                          Case{{QStringLiteral("Gate"), QStringLiteral("Pit")}, true, false}}) {
        SCOPED_TRACE(c.scales.join(QLatin1Char(',')).toStdString());
        {
            TDMScaleSettings settings;
            for (const QString &name : c.scales)
                settings.EnsureScale(name);
        }
        // This leaves 1294 by 708 of a 1366 by 768 screen.
        host->resize(1366 - 72, 768 - 60);
        OpenTile tile = openTile(QStringLiteral("TFrameEditorTruck"));
        auto *editor = qobject_cast<TFrameEditorTruck *>(tile.page);
        ASSERT_NE(editor, nullptr);
        // Giving a widget a new parent hides it, so the editor is shown again below once it has
        // its size.
        editor->setParent(host.get());
        editor->resize(host->size());
        host->show();
        editor->show();
        editor->OpenScale();
        // The layout has to settle before positions are read, or the rectangles would be those
        // from before the scale row was arranged.
        QApplication::processEvents();
        EXPECT_EQ(editor->cxLookupComboBoxScaleName->isVisibleTo(editor), c.chooserShown);
        EXPECT_EQ(editor->cxLookupComboBoxScaleName->count(), c.scales.size());
        const auto *note = editor->findChild<QLabel *>(QStringLiteral("cxLabelNoData"));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->isVisibleTo(editor), c.noScaleTold);
        if (c.noScaleTold) {
            EXPECT_EQ(note->text(), QStringLiteral("No scale is set up"));
        }
        // Positions are mapped to the editor, so controls with different parents can be compared
        // in one coordinate system.
        const QRect display(editor->dxGaugeControl1->mapTo(editor, QPoint(0, 0)), editor->dxGaugeControl1->size());
        const QRect button(editor->cxButtonUpdateTare->mapTo(editor, QPoint(0, 0)), editor->cxButtonUpdateTare->size());
        EXPECT_EQ(display.size(), QSize(320, 44)) << "the display is not stretched over the row";
        EXPECT_LE(button.width(), editor->cxButtonUpdateTare->sizeHint().width() + 2);
        EXPECT_GT(button.left(), display.right()) << "the button follows the display";
        // QRect's right() is left plus width minus 1. A display starting at 100 and 320 wide ends
        // at 419, so the button may start anywhere from 420 to 442.
        EXPECT_LT(button.left() - display.right(), 24);
        if (c.chooserShown) {
            const QRect chooser(editor->cxLookupComboBoxScaleName->mapTo(editor, QPoint(0, 0)), editor->cxLookupComboBoxScaleName->size());
            EXPECT_LT(chooser.right(), display.left()) << "the chooser stands before the display";
        }
        leaveTile(tile);
        host->hide();
    }
}

TEST_P(MasterDataEditorsTest, ASecondTruckOfTheSameNameIsRefused)
{
    REQUIRE_READY();
    OpenTile tile = openTile(QStringLiteral("TFrameEditorTruck"));
    auto *editor = qobject_cast<TFrameEditorTruck *>(tile.page);
    ASSERT_NE(editor, nullptr);
    // Both rounds take the same steps. The first stores T17, which makes the second a duplicate.
    for (int i = 0; i < 2; ++i) {
        click(editor, B::Insert);
        type(editor->cxDBTextEditTruckID, QStringLiteral("T17"));
        editor->ActionFileSave->trigger();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_truck WHERE truck_id = 'T17'")), 1);
    const QStringList shown = dialogs();
    ASSERT_FALSE(shown.isEmpty()) << "the refusal is shown";
    EXPECT_EQ(shown.last(), QStringLiteral("The record was not saved: another record already has Truck ID \"T17\"."))
        << "in the editor's words, not the engine's";
    leaveTile(tile);
}

TEST_P(MasterDataEditorsTest, ATruckWithoutAnIdIsRefusedInTheEditorsWords)
{
    REQUIRE_READY();
    OpenTile tile = openTile(QStringLiteral("TFrameEditorTruck"));
    auto *editor = qobject_cast<TFrameEditorTruck *>(tile.page);
    ASSERT_NE(editor, nullptr);
    click(editor, B::Insert);
    editor->ActionFileSave->trigger();
    // Lets pending events run, so that a refusal shown from the event loop is recorded before the
    // dialogs are read.
    QApplication::processEvents();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_truck")), 0);
    const QStringList shown = dialogs();
    ASSERT_FALSE(shown.isEmpty()) << "the refusal is shown";
    EXPECT_EQ(shown.last(), QStringLiteral("The record was not saved: Truck ID must have a value."));
    leaveTile(tile);
}

TEST(TruckVIN, TheCountLabelAsksForSeventeenCharacters)
{
    // A length of 16 brings the count and the demand, 17 clears the text, and 0 also gives none,
    // so an empty VIN is not complained about.
    EXPECT_EQ(TFrameEditorTruck::VINCountText(16), "16 characters (17 characters are required)");
    EXPECT_EQ(TFrameEditorTruck::VINCountText(17), "");
    EXPECT_EQ(TFrameEditorTruck::VINCountText(0), "");
}

} // namespace
