#include <QAction>
#include <QApplication>
#include <QTest>

#include "EditorFixture.h"
#include "../../Printers/PrintWindowWatch.h"
#include "../../Printers/ProgressWatch.h"
#include "../../Printers/TicketAndYardQueues.h"
#include "Grids/Screens/FrameQGrid.h"
#include "MasterData/Editors/FrameEditorTruck.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "support/Operator/Dialogs.h"
#include "support/Operator/WindowAnswers.h"
#include "support/WaitFor.h"

namespace {

// The editors' prints against a print server of the test's own that stops answering.
class EditorPrintQueueTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(printers.start());
    }
    void TearDown() override
    {
        printers.stop();
        EditorFixture::TearDown();
    }
    TicketAndYardPrinters printers;
    std::unique_ptr<CupsScheduler> &scheduler = printers.scheduler;
};

// The truck list's print and the record inspector's print open their previews on a print server
// that has stopped, asking it nothing; the preview's Print, once it answers again, hands the
// pages to the default queue beside the window while it stops a while longer. The window answers
// throughout.
TEST_P(EditorPrintQueueTest, TheListAndTheInspectorPreviewWithoutThePrintServerAndPrintBesideTheWindow)
{
    REQUIRE_READY();
    module->GetConnection()->execSQL(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, tare, total_tare, manual_tare, vehicle_type, "
                                                    "description) VALUES ('T1', 9000, 9000, 0, 'TRUCK', 'Gravel')"));
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    OpenTile tile = openTile(QStringLiteral("TFrameEditorTruck"));
    auto *editor = qobject_cast<TFrameEditorTruck *>(tile.page);
    ASSERT_NE(editor, nullptr);
    if (!editor->ActionLayoutVisibleInspector->isChecked())
        editor->ActionLayoutVisibleInspector->trigger();
    host->show();
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    const struct {
        const char *name;
        QWidget *focused;
    } prints[] = {
        {"the inspector", editor->cxDBVerticalGridFrameEditor},
        // Away from the inspector, the editor prints its list.
        {"the list", nullptr},
    };
    int jobs = 0;
    for (const auto &print : prints) {
        SCOPED_TRACE(print.name);
        if (print.focused)
            print.focused->setFocus();
        else if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        QApplication::processEvents();
        QWidget *inspector = editor->cxDBVerticalGridFrameEditor;
        const bool inInspector = QApplication::focusWidget() && (QApplication::focusWidget() == inspector || inspector->isAncestorOf(QApplication::focusWidget()));
        ASSERT_EQ(inInspector, print.focused == inspector);
        DialogAnswerer answerer;
        ProgressWatch progress;
        PrintWindowWatch shown;
        QStringList beforePrint;
        shown.inPreview = [&](QPrintPreviewDialog *preview) {
            beforePrint = progress.texts;
            scheduler->resume();
            PressPrint(preview);
        };
        shown.inDialog = [&](Ui::PrinterChoiceDialog *) { scheduler->pauseFor(1500); };
        scheduler->pause();
        WindowAnswers::longestStallMs();
        editor->ActionFilePrint->trigger();
        EXPECT_TRUE(beforePrint.isEmpty()) << "the preview opened without a question: " << beforePrint.join('|').toStdString();
        EXPECT_GE(shown.pageCounts.value(0), 1);
        EXPECT_EQ(shown.dialogs, QStringList{"Ticket_Printer"});
        EXPECT_EQ(progress.texts, QStringList{QStringLiteral("Sending the print to the printer \"Ticket_Printer\"...")})
            << progress.texts.join('|').toStdString();
        EXPECT_TRUE(answerer.texts().isEmpty()) << answerer.texts().join('|').toStdString();
        const qint64 stalled = WindowAnswers::longestStallMs();
        EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms";
        ++jobs;
        ASSERT_TRUE(WaitFor([&] { return scheduler->completedJobs(QStringLiteral("Ticket_Printer")) == jobs; }, 60000));
    }
    leaveTile(tile);
}

// The print server is the same whatever the database.
INSTANTIATE_TEST_SUITE_P(Engines, EditorPrintQueueTest, testing::Values(TestEngine::SQLite), EngineName);

} // namespace
