/*
 * Takes the truck editor's card capture from the button press to the stored payroll code, with a
 * simulator process in the place of a card reader. The fixture starts the simulator and writes its
 * pseudo-terminal into the reader settings before a test opens the editor. A test then presses the
 * button, sends one line through the simulator, and compares the payroll_code column, the count
 * label, the button and the port. The capture runs asynchronously, so the tests poll with time
 * limits before they look at its outcome.
 */
#include <QFile>
#include <QPushButton>
#include <QComboBox>

#include "../../Devices/SimulatorLink.h"
#include "../../Devices/ToolProcess.h"
#include "Devices/Readers/DMCardReader2.h"
#include "Devices/Readers/DMCardReader2Settings.h"
#include "EditorFixture.h"
#include "MasterData/Editors/FrameEditorTruck.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "support/WaitFor.h"

namespace {

// The truck editor's card capture, with the simulator holding a card to a reader on a
// pseudo-terminal once for every line it is given.
class TruckCardCapture : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Removed before the settings are opened, so a device or port kept from an earlier run
        // cannot decide which port this one uses.
        QFile::remove(TDMFolderUtils().GetDataFolder() + QStringLiteral("/cardreader2-settings.sqlite"));
        reader = std::make_unique<Tool>(VENDREL_INDICATOR_SIM,
                                        QStringList{QStringLiteral("--pty"), QStringLiteral("--control"), QStringLiteral("--once")} + link.arguments());
        // Without a line starting with "PTY " within the time limit, pty stays empty and SetUp
        // still goes on. That is why the tests assert that pty is not empty before they touch the
        // editor.
        if (!reader->lineStarting(QStringLiteral("PTY "), 30000).isEmpty())
            pty = link.path();
        TDMCardReader2Settings settings;
        settings.Open();
        settings.EnsureDevice(QStringLiteral("Gate"));
        Data::Dataset *port = settings.QueryPort;
        port->edit();
        port->fieldByName(QStringLiteral("port_name"))->setValue(pty);
        port->post();
    }
    // The reader's pseudo-terminal stays until the editors have let go of it.
    void TearDown() override
    {
        EditorFixture::TearDown();
        reader.reset();
    }
    // payroll_code is left out of the insert, so a code read back later has come from a capture.
    void addTruck(const QString &id)
    {
        module->GetConnection()->execSQL(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, tare, description) VALUES ('%1', 0, 'Truck')").arg(id));
    }
    // Asks the database rather than the editor's dataset, so a value that has been set but not yet
    // written does not count. A NULL column reads as an empty string.
    QString payrollCode(const QString &id) const
    {
        return scalar(module->GetConnection(), QStringLiteral("SELECT payroll_code FROM vndrel30_truck WHERE truck_id = '%1'").arg(id)).toString();
    }
    // The "?" marks a layout item whose control is not a MarkupLabel. It keeps that case apart
    // from an empty label, which the tests expect when there is no capture to report.
    static QString countText(TFrameEditorTruck *editor)
    {
        const auto *label = qobject_cast<const Ui::MarkupLabel *>(editor->dxLayoutLabeledItemCapturedCharCount->control());
        return label ? label->markup() : QStringLiteral("?");
    }
    static bool moveTo(TFrameEditor *editor, const QString &id)
    {
        return editor->DataSourceFrameEditor->dataSet()->locate(QStringLiteral("truck_id"), id);
    }
    // Presses "Capture Card ID" and waits until the editor says it waits for a card.
    static bool startCapture(TFrameEditorTruck *editor)
    {
        editor->cxButtonCaptureID->click();
        // ADD_FAILURE records the editor's state without leaving the function. The false returned
        // afterwards is what lets the caller's ASSERT_TRUE end the test.
        const bool ok = WaitFor([&] { return countText(editor) == QLatin1String("Waiting..."); }, 3000);
        if (!ok)
            ADD_FAILURE() << "label " << countText(editor).toStdString() << " open " << editor->CardReader()->IsPortOpen() << " enabled " << editor->cxButtonCaptureID->isEnabled() << " checked "
                          << editor->cxButtonCaptureID->isChecked() << " device " << editor->CardReader()->GetSettings()->GetDeviceName().toStdString()
                          << " port " << editor->CardReader()->GetSettings()->GetPortName().toStdString();
        return ok;
    }
    // Supplies both the simulator's start arguments and the path the editor opens. Being declared
    // before reader, it is also destroyed after it.
    SimulatorLink link;
    std::unique_ptr<Tool> reader;
    QString pty;
};

TEST_P(TruckCardCapture, OneCardIsStoredCutToTheColumnAndTheReaderCloses)
{
    REQUIRE_READY();
    ASSERT_FALSE(pty.isEmpty());
    addTruck(QStringLiteral("T1"));
    addTruck(QStringLiteral("T2"));
    OpenTile tile = openTile(QStringLiteral("TFrameEditorTruck"));
    auto *editor = qobject_cast<TFrameEditorTruck *>(tile.page);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->cxLookupComboBoxCardReaderName->currentText(), QStringLiteral("CardReader1"));
    EXPECT_EQ(countText(editor), QString());
    ASSERT_TRUE(moveTo(editor, QStringLiteral("T1")));

    ASSERT_TRUE(startCapture(editor));
    EXPECT_TRUE(editor->cxButtonCaptureID->isChecked());
    EXPECT_TRUE(editor->CardReader()->IsPortOpen());
    // The doubled backslashes hand the simulator the escapes as text. Of the line, the ten digits
    // between the start mark and the line end are stored, leading zeros included, and the label
    // counts the same ten.
    reader->writeLine("\\x020012345678\\r\\n");
    ASSERT_TRUE(WaitFor([&] { return payrollCode(QStringLiteral("T1")) == QLatin1String("0012345678"); }, 3000));
    EXPECT_EQ(countText(editor), QStringLiteral("10 characters captured"));
    EXPECT_TRUE(WaitFor([&] { return !editor->cxButtonCaptureID->isChecked(); }, 2000));
    EXPECT_FALSE(editor->CardReader()->IsPortOpen());

    // A card longer than the column is cut to it; the count tells its whole length.
    ASSERT_TRUE(startCapture(editor));
    // The letters A to Y make 25 characters. The first 20, A to T, replace the code of the first
    // capture, while the label reports 25.
    reader->writeLine("\\x02ABCDEFGHIJKLMNOPQRSTUVWXY\\r\\n");
    ASSERT_TRUE(WaitFor([&] { return payrollCode(QStringLiteral("T1")) == QLatin1String("ABCDEFGHIJKLMNOPQRST"); }, 3000));
    EXPECT_EQ(countText(editor), QStringLiteral("25 characters captured"));
    leaveTile(tile);
}

TEST_P(TruckCardCapture, AnotherTruckOrAnEmptyCardEndsTheCaptureWithoutAStore)
{
    REQUIRE_READY();
    ASSERT_FALSE(pty.isEmpty());
    addTruck(QStringLiteral("T1"));
    addTruck(QStringLiteral("T2"));
    OpenTile tile = openTile(QStringLiteral("TFrameEditorTruck"));
    auto *editor = qobject_cast<TFrameEditorTruck *>(tile.page);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(moveTo(editor, QStringLiteral("T1")));

    ASSERT_TRUE(startCapture(editor));
    // Moving to another truck has to close the port within the move itself, since it is checked
    // without waiting. The button may come up a little later and is polled.
    ASSERT_TRUE(moveTo(editor, QStringLiteral("T2")));
    EXPECT_FALSE(editor->CardReader()->IsPortOpen());
    EXPECT_TRUE(WaitFor([&] { return !editor->cxButtonCaptureID->isChecked(); }, 2000));
    EXPECT_EQ(countText(editor), QString());

    ASSERT_TRUE(startCapture(editor));
    // Two spaces are all that stands between the marks. Such a card still ends the capture, but
    // leaves the current truck T2 without a code.
    reader->writeLine("\\x02  \\r\\n");
    EXPECT_TRUE(WaitFor([&] { return !editor->CardReader()->IsPortOpen(); }, 3000));
    EXPECT_TRUE(WaitFor([&] { return !editor->cxButtonCaptureID->isChecked(); }, 2000));
    EXPECT_EQ(payrollCode(QStringLiteral("T2")), QString());
    EXPECT_EQ(payrollCode(QStringLiteral("T1")), QString());
    leaveTile(tile);
}

INSTANTIATE_TEST_SUITE_P(Engines, TruckCardCapture, testing::Values(TestEngine::SQLite), EngineName);

} // namespace
