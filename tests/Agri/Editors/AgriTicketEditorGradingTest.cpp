// A stored grain ticket regraded in the agricultural ticket editor: the moisture corrected in
// the grid, typed or chosen, takes the shrinkage and drying cost of the grain's drying table
// into the stored row; a moisture the table lacks is refused in words.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include "AgriEditorFixture.h"
#include "Database/DMDatabase.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Tickets/Data/Writing/TicketRowSave.h"
#include "support/Operator/CancelledBeside.h"
#include "support/SecondSession.h"

namespace {

class AgriTicketEditorGrading : public AgriEditorFixture {
protected:
    // CORN, whose drying table grades 16.5 % at 2.8 % shrink and 0.43 a hundredweight and
    // 18 % at 4.5 % and 0.60; one load of it, 28,000 lb net, graded 16.5 at weigh-out.
    void SetUp() override
    {
        AgriEditorFixture::SetUp();
        if (IsSkipped())
            return;
        db()->execSQL("INSERT INTO vndrel30_material (material_code, description) VALUES ('CORN', 'Yellow Corn')");
        for (const char *grade : {"16.5, 2.8, 0.43", "18, 4.5, 0.6"})
            db()->execSQL(QStringLiteral("INSERT INTO vndrel30_material_drying (material_row_id, moisture, shrinkage, drying_cost) "
                                         "SELECT row_id, %1 FROM vndrel30_material WHERE material_code = 'CORN'")
                              .arg(QLatin1String(grade)));
        openAgri();
        addTicket(1, "2025-03-05 10:00:00");
        db()->execSQL("UPDATE shipment_ticket SET gross = 40000, tare = 12000, net = 28000, material_code = 'CORN', "
                      "moisture = 16.5, shrinkage = 2.8, drying_cost = 0.43");
        agriEditor->ActionTicketsViewAll->trigger();
        mainWindow->show();
        agriEditor->setParent(mainWindow.get());
        agriEditor->show();
        mainWindow->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow.get()));
        ASSERT_EQ(agriList()->recordCount(), 1);
    }

    // The moisture cell of the ticket opened for editing as F2 opens it: its editor.
    QComboBox *editMoisture()
    {
        Ui::GridColumn *column = agriView()->findColumnByFieldName("moisture");
        if (!column)
            return nullptr;
        QTableView *table = agriView()->table();
        // The window takes the focus back from the message that was shown, as a click into it does.
        mainWindow->activateWindow();
        if (!QTest::qWaitForWindowActive(mainWindow.get()))
            return nullptr;
        // An editor left open by a refused value is left as the operator leaves it.
        for (QComboBox *open : table->findChildren<QComboBox *>())
            if (open->isVisible())
                QTest::keyClick(open, Qt::Key_Escape);
        QApplication::processEvents();
        const QModelIndex cell = table->model()->index(agriView()->rowOfRecord(0), int(agriView()->columns().indexOf(column)));
        table->scrollTo(cell);
        table->setCurrentIndex(cell);
        table->setFocus();
        QApplication::processEvents();
        QTest::keyClick(table, Qt::Key_F2);
        QApplication::processEvents();
        QWidget *focused = QApplication::focusWidget();
        auto *combo = qobject_cast<QComboBox *>(focused);
        return combo || !focused ? combo : qobject_cast<QComboBox *>(focused->parentWidget());
    }

    // Keys one by one over what the cell shows, then Return, which hands the value to the row.
    static void typeInto(QComboBox *combo, const char *text)
    {
        ASSERT_TRUE(combo->lineEdit()) << "the moisture takes typing";
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), QLatin1String(text));
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        QApplication::processEvents();
    }

    void save()
    {
        agriEditor->cxDBNavigatorFrameEditor->clickButton(Ui::DBNavigator::Button::Post);
        QApplication::processEvents();
    }

    // 18 typed into the open moisture editor and posted: the ticket takes the grain's 18 % grade.
    void correctTo18(QComboBox *moisture)
    {
        typeInto(moisture, "18");
        save();
        ASSERT_EQ(agriList()->state(), Data::DatasetState::Browse) << answerer->texts().join('\n').toStdString();
        EXPECT_DOUBLE_EQ(stored("moisture").toDouble(), 18.0);
        EXPECT_DOUBLE_EQ(stored("shrinkage").toDouble(), 4.5);
        EXPECT_DOUBLE_EQ(stored("drying_cost").toDouble(), 0.6);
    }

    // The inspector shown beside the list, and its "Grading" category (invalid when it has none).
    QModelIndex inspectorGrading()
    {
        if (!agriEditor->ActionLayoutVisibleInspector->isChecked())
            agriEditor->ActionLayoutVisibleInspector->trigger();
        QApplication::processEvents();
        const QAbstractItemModel *rows = agriEditor->cxDBVerticalGridFrameEditor->model();
        for (int row = 0; row < rows->rowCount(); ++row)
            if (rows->index(row, 0).data().toString() == QLatin1String("Grading"))
                return rows->index(row, 0);
        return {};
    }

    // The inspector's moisture value cell opened with F2: its editor, the grain's grades.
    QComboBox *editInspectorMoisture()
    {
        Ui::VerticalGrid *inspector = agriEditor->cxDBVerticalGridFrameEditor;
        const QAbstractItemModel *rows = inspector->model();
        const QModelIndex grading = inspectorGrading();
        mainWindow->activateWindow();
        if (!grading.isValid() || !QTest::qWaitForWindowActive(mainWindow.get()))
            return nullptr;
        const QModelIndex moistureCell = rows->index(0, 1, grading);
        inspector->scrollTo(moistureCell);
        inspector->setCurrentIndex(moistureCell);
        inspector->setFocus();
        QTest::keyClick(inspector, Qt::Key_F2);
        QApplication::processEvents();
        QWidget *focused = QApplication::focusWidget();
        auto *combo = qobject_cast<QComboBox *>(focused);
        return combo || !focused ? combo : qobject_cast<QComboBox *>(focused->parentWidget());
    }

    QVariant stored(const char *column)
    {
        return db()->execSQLScalar(QStringLiteral("SELECT %1 FROM shipment_ticket").arg(QLatin1String(column)));
    }
};

TEST_P(AgriTicketEditorGrading, AMoistureCorrectedInTheGridRegradesTheStoredTicket)
{
    // A complete ticket: a correction of it is audited.
    db()->execSQL("UPDATE shipment_ticket SET parent_serial_number = -2");
    agriList()->refresh();
    const int edits = stored("edit_count").toInt();
    QComboBox *moisture = editMoisture();
    ASSERT_NE(moisture, nullptr) << "the moisture cell opens its drop-down";
    EXPECT_EQ(moisture->count(), 2) << "the grain's two grades are offered";
    ASSERT_NO_FATAL_FAILURE(correctTo18(moisture));
    EXPECT_EQ(stored("edit_count").toInt(), edits + 1) << "the correction is counted";
    EXPECT_FALSE(stored("edit_date").isNull()) << "and dated";
    EXPECT_FALSE(stored("edited_by").toString().isEmpty()) << "and names who made it";
    // By hand: 4.5 % of 28,000 lb is 1,260 lb of shrink; 280 hundredweight at 0.60 is 168.00.
    const int net = stored("net").toInt();
    EXPECT_EQ(net, 28000);
    EXPECT_EQ(qRound64(net * stored("shrinkage").toDouble() * 10) / 1000, 1260);
    EXPECT_EQ(qRound64(net / 100.0 * stored("drying_cost").toDouble() * 100), 16800);

    // Chosen back from the drop-down: the first grade's figures come back with it.
    moisture = editMoisture();
    ASSERT_NE(moisture, nullptr);
    const int row = moisture->findText(QStringLiteral("16.5"), Qt::MatchStartsWith);
    ASSERT_GE(row, 0);
    moisture->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return moisture->view()->isVisible(); }, 5000));
    const QModelIndex index = moisture->model()->index(row, moisture->modelColumn());
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QTest::mouseClick(moisture->view()->viewport(), Qt::LeftButton, {}, moisture->view()->visualRect(index).center());
    QApplication::processEvents();
    QTest::keyClick(moisture->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    save();
    EXPECT_DOUBLE_EQ(stored("moisture").toDouble(), 16.5);
    EXPECT_DOUBLE_EQ(stored("shrinkage").toDouble(), 2.8);
    EXPECT_DOUBLE_EQ(stored("drying_cost").toDouble(), 0.43);
}

// The inspector beside the list shows the load's grade under "Grading" in the site's words, and a
// moisture corrected there regrades the ticket as the grid does.
TEST_P(AgriTicketEditorGrading, TheInspectorShowsTheGradeInWordsAndAMoistureCorrectedThereRegrades)
{
    Ui::VerticalGrid *inspector = agriEditor->cxDBVerticalGridFrameEditor;
    const QAbstractItemModel *rows = inspector->model();
    const QModelIndex grading = inspectorGrading();
    ASSERT_TRUE(grading.isValid()) << "no Grading rows in the inspector";
    QStringList captions, values;
    for (int row = 0; row < rows->rowCount(grading); ++row) {
        captions << rows->index(row, 0, grading).data().toString();
        values << rows->index(row, 1, grading).data().toString();
    }
    EXPECT_EQ(captions, QStringList({"Moisture %", "Shrinkage %", "Drying Cost", "Test Weight", "Fines %"}));
    // Kept beside the screenshots, to be looked at.
    if (const QString shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !shots.isEmpty() && rows->rowCount(grading) > 0) {
        inspector->scrollTo(rows->index(rows->rowCount(grading) - 1, 0, grading));
        QApplication::processEvents();
        mainWindow->grab().save(QDir(shots).filePath(QStringLiteral("agri-editor-inspector-grading-%1.png").arg(ticketEngineName(testing::TestParamInfo<TicketEngine>(GetParam(), 0)).c_str())));
    }
    ASSERT_EQ(values.size(), 5);
    EXPECT_EQ(values.mid(0, 3), QStringList({QLocale().toString(16.5), QLocale().toString(2.8), QLocale().toString(0.43)})) << values.join(" | ").toStdString();

    // The moisture's value cell opened with F2, 18 typed key by key, then Post.
    QComboBox *combo = editInspectorMoisture();
    ASSERT_NE(combo, nullptr) << "the moisture row opens the grain's grades";
    ASSERT_NO_FATAL_FAILURE(correctTo18(combo));
}

// After a correction the weigher goes down the inspector's rows with the arrow key (past the
// shrinkage, drying cost, test weight and fines) to see them, then posts: every row he passed
// keeps its value, so the new grade is stored whole.
TEST_P(AgriTicketEditorGrading, GoingDownTheInspectorsRowsAfterACorrectionKeepsTheGrade)
{
    // The rows passed below the grade keep what the load came with, whatever the engine gave it.
    const QVariant testWeight = stored("test_weight"), fines = stored("fines");
    QComboBox *combo = editInspectorMoisture();
    ASSERT_NE(combo, nullptr) << "the moisture row opens the grain's grades";
    typeInto(combo, "18");
    for (int press = 0; press < 4; ++press) {
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, Qt::Key_Down);
        QApplication::processEvents();
    }
    const QModelIndex reached = agriEditor->cxDBVerticalGridFrameEditor->currentIndex();
    EXPECT_EQ(reached.siblingAtColumn(0).data().toString(), QStringLiteral("Fines %")) << "four rows down from the moisture";
    // Post, as a click on it does: the focus leaves the row's open editor, which hands back what
    // it holds, and the ticket is posted.
    agriEditor->cxDBNavigatorFrameEditor->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    save();
    ASSERT_EQ(agriList()->state(), Data::DatasetState::Browse) << answerer->texts().join('\n').toStdString();
    // The drying table's 18 % row, as entered above: 4.5 % shrink, 0.60 a hundredweight.
    EXPECT_DOUBLE_EQ(stored("moisture").toDouble(), 18.0);
    ASSERT_FALSE(stored("shrinkage").isNull()) << "the shrinkage was emptied";
    ASSERT_FALSE(stored("drying_cost").isNull()) << "the drying cost was emptied";
    EXPECT_DOUBLE_EQ(stored("shrinkage").toDouble(), 4.5);
    EXPECT_DOUBLE_EQ(stored("drying_cost").toDouble(), 0.6);
    EXPECT_EQ(stored("test_weight"), testWeight) << "test weight " << stored("test_weight").toString().toStdString() << ", was " << testWeight.toString().toStdString();
    EXPECT_EQ(stored("fines"), fines) << "fines " << stored("fines").toString().toStdString() << ", was " << fines.toString().toStdString();
}

TEST_P(AgriTicketEditorGrading, AMoistureTheTableLacksIsRefusedInWordsAndTheGradeStays)
{
    for (const char *typed : {"17", "19.5", "12"}) {
        SCOPED_TRACE(typed);
        const qsizetype told = answerer->texts().size();
        QComboBox *moisture = editMoisture();
        ASSERT_NE(moisture, nullptr);
        typeInto(moisture, typed);
        ASSERT_GT(answerer->texts().size(), told) << "the refusal is shown";
        const QString said = answerer->texts().mid(told).join('\n');
        EXPECT_TRUE(said.contains(QStringLiteral("is not in the drying table of CORN"))) << said.toStdString();
        if (agriList()->state() != Data::DatasetState::Browse)
            save();
        EXPECT_DOUBLE_EQ(stored("moisture").toDouble(), 16.5);
        EXPECT_DOUBLE_EQ(stored("shrinkage").toDouble(), 2.8);
        EXPECT_DOUBLE_EQ(stored("drying_cost").toDouble(), 0.43);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriTicketEditorGrading, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// The load regraded to 18 % in the grid while another computer holds its ticket (on PostgreSQL
// and MariaDB its row locked FOR UPDATE, on SQLite the file's write lock): the save waits beside
// the window with the ticket's own Cancel and in-use words, and the grade (moisture, shrinkage,
// drying cost) goes in whole with the ticket row or not at all.
class AgriTicketGradingUnderLock : public AgriTicketEditorGrading {
protected:
    void SetUp() override
    {
        AgriTicketEditorGrading::SetUp();
        if (IsSkipped())
            return;
        other = std::make_unique<HeldByOtherComputer>(*db());
        asked = answerer->texts().size();
    }
    void TearDown() override
    {
        other.reset();
        AgriTicketEditorGrading::TearDown();
    }
    void hold() { other->hold("SELECT ticket_number FROM shipment_ticket WHERE ticket_number = 1"); }
    QStringList told() const { return answerer->texts().mid(asked); }
    // 18 typed into the grid's moisture cell; Post is pressed by `post`.
    void regradeTo18(const std::function<void()> &post)
    {
        QComboBox *moisture = editMoisture();
        ASSERT_NE(moisture, nullptr);
        typeInto(moisture, "18");
        post();
    }
    void expectGradeAsStored()
    {
        EXPECT_DOUBLE_EQ(stored("moisture").toDouble(), 16.5);
        EXPECT_DOUBLE_EQ(stored("shrinkage").toDouble(), 2.8);
        EXPECT_DOUBLE_EQ(stored("drying_cost").toDouble(), 0.43);
        EXPECT_FALSE(agriList()->updatesPending()) << "a later save would store the given-up grade";
        EXPECT_EQ(agriList()->state(), Data::DatasetState::Browse);
        EXPECT_DOUBLE_EQ(agriList()->fieldByName("moisture")->asFloat(), 16.5) << "the list shows what is stored";
        EXPECT_FALSE(db()->inTransaction());
    }

    std::unique_ptr<HeldByOtherComputer> other;
    qsizetype asked = 0;
};

TEST_P(AgriTicketGradingUnderLock, CancelStoresNoGradeTheLockWaitKeepsItAndLetGoTheNextPostStoresIt)
{
    hold();
    // What the weigher sees meanwhile, kept beside the screenshots to be looked at.
    const auto look = [&] {
        if (const QString shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !shots.isEmpty() && QGuiApplication::primaryScreen())
            QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(shots).filePath(
                QStringLiteral("agri-editor-save-waits-%1.png").arg(ticketEngineName(testing::TestParamInfo<TicketEngine>(GetParam(), 0)).c_str())));
    };
    ExpectCancelledBesideTheWindow([&] { regradeTo18([&] { save(); }); }, "Saving ticket 1...",
                                   GetParam() == TicketEngine::PostgreSQL ? 3000 : 12000, look);
    EXPECT_TRUE(told().isEmpty()) << told().join('\n').toStdString();
    other->letGo();
    expectGradeAsStored();

    if (GetParam() == TicketEngine::MariaDB)
        db()->execSQL("SET SESSION innodb_lock_wait_timeout = 50");
    hold();
    // Return in the cell posts the ticket; a Post pressed after it would try the store once more.
    ExpectToldAfterTheLockWait([&] { regradeTo18([] {}); }, [&] { return told(); },
                               QString::fromLatin1(TicketRowSave::KeptInUseMessage).arg("Ticket 1"));
    // Nothing stored or pending, the ticket open again with the grade typed: 18 % is 4.5 % shrink
    // and 0.60 a hundredweight.
    EXPECT_DOUBLE_EQ(stored("moisture").toDouble(), 16.5);
    EXPECT_FALSE(agriList()->updatesPending()) << "a later save would store it behind the weigher's back";
    EXPECT_TRUE(agriList()->isEditing()) << "the typed grade is not open to be saved again";
    EXPECT_DOUBLE_EQ(agriList()->fieldByName("moisture")->asFloat(), 18.0);
    EXPECT_DOUBLE_EQ(agriList()->fieldByName("shrinkage")->asFloat(), 4.5);
    EXPECT_DOUBLE_EQ(agriList()->fieldByName("drying_cost")->asFloat(), 0.6);
    other->letGo();

    // Let go, the next Post stores the grain's 18 % grade, nothing told.
    asked = answerer->texts().size();
    save();
    EXPECT_TRUE(told().isEmpty()) << told().join('\n').toStdString();
    EXPECT_EQ(agriList()->state(), Data::DatasetState::Browse);
    EXPECT_FALSE(agriList()->updatesPending());
    EXPECT_DOUBLE_EQ(stored("moisture").toDouble(), 18.0);
    EXPECT_DOUBLE_EQ(stored("shrinkage").toDouble(), 4.5);
    EXPECT_DOUBLE_EQ(stored("drying_cost").toDouble(), 0.6);
}

// The other computer lets go while the save waits: the window answered throughout and the grade
// is stored as typed.
TEST_P(AgriTicketGradingUnderLock, LetGoWhileTheSaveWaitsTheGradeIsStored)
{
    hold();
    CancelProgressBesideAfter letGo(60000, [&] { other->letGo(); });
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening());
    WindowAnswers::longestStallMs();
    regradeTo18([&] { save(); });
    EXPECT_LT(WindowAnswers::longestStallMs(), 1000);
    letGo.stop();
    EXPECT_GT(letGo.ticksWhileShown(), 0) << "the save never waited beside the window";
    EXPECT_TRUE(told().isEmpty()) << told().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(stored("moisture").toDouble(), 18.0);
    EXPECT_DOUBLE_EQ(stored("shrinkage").toDouble(), 4.5);
    EXPECT_DOUBLE_EQ(stored("drying_cost").toDouble(), 0.6);
    EXPECT_FALSE(agriList()->updatesPending());
}

// Delete of the graded ticket, as the operator deletes it (the navigator's Delete, "Delete
// record?" answered OK), while the other computer holds it: the deletion waits beside the
// window; Cancel leaves it stored and shown with its grade, nothing pending; let go, the same
// Delete moves it whole to the deleted tickets: 40,000 less 12,000 is 28,000 net, graded 16.5 %
// at 2.8 % shrink and 0.43 a hundredweight.
TEST_P(AgriTicketGradingUnderLock, DeleteWaitsBesideTheWindowCancelKeepsTheTicketAndLetGoItGoesWhole)
{
    const auto clickDelete = [&] { agriEditor->cxDBNavigatorFrameEditor->clickButton(Ui::DBNavigator::Button::Delete); };
    hold();
    ExpectCancelledBesideTheWindow(clickDelete, "Deleting ticket 1...", GetParam() == TicketEngine::PostgreSQL ? 3000 : 12000, [&] {
        KeepPictureOfTheWait(QStringLiteral("agri-editor-delete-waits-%1.png").arg(ticketEngineName({GetParam(), 0}).c_str()));
    });
    EXPECT_EQ(told(), QStringList{"Delete record?"});
    other->letGo();
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket WHERE ticket_number = 1"), 1) << "Cancel deleted the ticket";
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket_deleted"), 0);
    ASSERT_EQ(agriList()->recordCount(), 1) << "the ticket shows again";
    EXPECT_EQ(agriList()->fieldByName("ticket_number")->asInteger(), 1);
    expectGradeAsStored();

    asked = answerer->texts().size();
    clickDelete();
    EXPECT_EQ(told(), QStringList{"Delete record?"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket"), 0);
    EXPECT_EQ(agriList()->recordCount(), 0);
    EXPECT_FALSE(agriList()->updatesPending());
    ASSERT_EQ(count("SELECT COUNT(*) FROM shipment_ticket_deleted WHERE ticket_number = 1"), 1);
    EXPECT_EQ(count("SELECT net FROM shipment_ticket_deleted"), 28000);
    EXPECT_DOUBLE_EQ(db()->execSQLScalar("SELECT moisture FROM shipment_ticket_deleted").toDouble(), 16.5);
    EXPECT_DOUBLE_EQ(db()->execSQLScalar("SELECT shrinkage FROM shipment_ticket_deleted").toDouble(), 2.8);
    EXPECT_EQ(qRound(db()->execSQLScalar("SELECT drying_cost FROM shipment_ticket_deleted").toDouble() * 100), 43) << "0.43 to the cent";
}

// A Delete the database cannot carry out, its tickets' table gone from under the editor: told
// once in the site's words, the ticket named, with whom to ask and none of the engine's words;
// the ticket stays stored and shown with its grade, nothing pending behind the operator's back;
// once the table is back the same Delete moves it whole to the deleted tickets.
TEST_P(AgriTicketGradingUnderLock, ADeleteTheDatabaseCannotCarryOutIsToldInTheSitesWordsAndTheTicketStays)
{
    const auto clickDelete = [&] { agriEditor->cxDBNavigatorFrameEditor->clickButton(Ui::DBNavigator::Button::Delete); };
    db()->execSQL("ALTER TABLE shipment_ticket RENAME TO shipment_ticket_away");
    clickDelete();
    QApplication::processEvents();
    db()->execSQL("ALTER TABLE shipment_ticket_away RENAME TO shipment_ticket");
    ASSERT_EQ(told().size(), 2) << told().join('\n').toStdString();
    EXPECT_EQ(told().at(0), "Delete record?");
    const QString refused = told().at(1);
    EXPECT_TRUE(refused.startsWith("Ticket 1 was not deleted: the database lacks part of what this program keeps there.")) << refused.toStdString();
    EXPECT_TRUE(refused.contains("Ask whoever looks after the database")) << refused.toStdString();
    for (const char *engineWord : {"shipment_ticket", "no such", "relation", "does not exist", "doesn't exist", "SQL"})
        EXPECT_FALSE(refused.contains(QLatin1String(engineWord))) << engineWord << " in " << refused.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket WHERE ticket_number = 1"), 1);
    ASSERT_EQ(agriList()->recordCount(), 1) << "the ticket shows as stored";
    EXPECT_EQ(agriList()->fieldByName("ticket_number")->asInteger(), 1);
    EXPECT_FALSE(agriList()->updatesPending()) << "nothing is left to delete behind the operator's back";
    expectGradeAsStored();

    asked = answerer->texts().size();
    clickDelete();
    QApplication::processEvents();
    EXPECT_EQ(told(), QStringList{"Delete record?"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket_deleted WHERE ticket_number = 1"), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriTicketGradingUnderLock, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
