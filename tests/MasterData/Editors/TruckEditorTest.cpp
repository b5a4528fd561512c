/*
 * Works the truck editor on a database and checks what reaches the truck table: tare sums and
 * stamps, trailers, customer defaults, vehicle types and changes across selected rows. It also
 * follows the e-mail and print actions to their results. A typical test inserts trucks by SQL,
 * opens the tile, moves to a truck, works a control and saves, then reads the table with a query
 * of its own rather than trusting the editor's dataset. Helpers that answer modal dialogs are set
 * up before the action that opens them, because that action does not return until the dialog is
 * closed.
 */
#include <QAbstractItemModel>
#include <QComboBox>
#include <QDate>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableView>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QTextBrowser>

#include <QDir>
#include <QScopeGuard>
#include "EditorFixture.h"
#include "MasterData/Editors/Base/FrameEditorControls.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Tickets/Data/ImperialUnitTable.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Grids/QGridHelpers.h"
#include "MasterData/Editors/FrameEditorTruck.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/DataControls/FieldLink.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "../../Mail/ComposeAnswer.h"
#include "Mail/Data/DMEmailSettings.h"
#include "support/Operator/FileDialogChoice.h"

namespace {

class TruckEditorTest : public EditorFixture {
protected:
    void exec(const QString &sql) { module->GetConnection()->execSQL(sql); }

    // The placeholder %2 stands twice, so one arg call gives tare and total_tare the same value,
    // which is right for a truck without trailers. tare_date is left out and manual_tare is 0, so
    // that a stamp made by the editor can be recognised.
    void addTruck(const QString &id, int tare, const QString &vehicleType = QStringLiteral("TRUCK"))
    {
        exec(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, tare, total_tare, manual_tare, vehicle_type, description) "
                            "VALUES ('%1', %2, %2, 0, '%3', 'Old')")
                 .arg(id)
                 .arg(tare)
                 .arg(vehicleType));
    }

    // The column name goes into the statement as it stands, so it has to be a plain column of the
    // table. A NULL column comes back as a null variant, which tests can tell from a stored 0.
    QVariant stored(const QString &id, const char *column) const
    {
        return scalar(module->GetConnection(),
                      QStringLiteral("SELECT %1 FROM vndrel30_truck WHERE truck_id = '%2'").arg(QLatin1String(column), id));
    }

    // ASSERT macros cannot be used in a function that returns a value. The check here therefore
    // only records the failure, and callers assert the pointer again before using it.
    static TFrameEditorTruck *truckEditor(const OpenTile &tile)
    {
        auto *editor = qobject_cast<TFrameEditorTruck *>(tile.page);
        EXPECT_NE(editor, nullptr);
        return editor;
    }

    // False means that the dataset holds no such truck, so callers assert the result before they
    // edit the current record.
    static bool moveTo(TFrameEditor *editor, const QString &id)
    {
        return editor->DataSourceFrameEditor->dataSet()->locate(QStringLiteral("truck_id"), id);
    }

    // Makes the database refuse one row's change of description, as a site's rule would.
    void refuseDescriptionOf(const QString &id, const QString &description)
    {
        // In SQLite, RAISE(ABORT) undoes the refused statement but leaves an open transaction and
        // its earlier changes in place. Rows written before the refusal are therefore not taken
        // back by the trigger itself.
        if (GetParam() == TestEngine::SQLite) {
            exec(QStringLiteral("CREATE TRIGGER refuse_description BEFORE UPDATE ON vndrel30_truck "
                                "WHEN NEW.truck_id = '%1' AND NEW.description = '%2' BEGIN SELECT RAISE(ABORT, 'description refused'); END")
                     .arg(id, description));
            return;
        }
        // PostgreSQL needs the function before a trigger can name it. RETURN NEW lets the other
        // updates through; a BEFORE trigger that returned NULL would skip the row without an
        // error.
        exec(QStringLiteral("CREATE FUNCTION refuse_description() RETURNS trigger AS $$ BEGIN "
                            "IF NEW.truck_id = '%1' AND NEW.description = '%2' THEN RAISE EXCEPTION 'description refused'; END IF; "
                            "RETURN NEW; END $$ LANGUAGE plpgsql")
                 .arg(id, description));
        exec(QStringLiteral("CREATE TRIGGER refuse_description BEFORE UPDATE ON vndrel30_truck FOR EACH ROW EXECUTE FUNCTION refuse_description()"));
    }

    // The user types a description into the focused row of the editor's list with the rows
    // selected, and answers the question whether all of them change.
    static void editDescriptionAcrossSelection(TFrameEditor *editor, const QList<int> &records, const QString &value)
    {
        // The records must not be empty, since the first of them is focused and receives the typed
        // value.
        Ui::GridTableView *view = editor->GetFrameQGrid()->cxGridFrameQGridDBTableView1;
        view->setFocusedRecordIndex(records.first());
        view->selectRecords(records);
        Ui::GridColumn *description = view->findColumnByFieldName(QStringLiteral("description"));
        // A failed ASSERT leaves just this helper. The test goes on and then fails on the
        // descriptions it compares.
        ASSERT_NE(description, nullptr);
        QAbstractItemModel *model = view->table()->model();
        // A record's number and its row in the view need not agree, so the row is looked up. The
        // column's place among the view's columns serves as the model column.
        model->setData(model->index(view->rowOfRecord(records.first()), int(view->columns().indexOf(description))), value, Qt::EditRole);
        // Setting the model's data from code is not an edit by a user, so the signal that reports
        // one is sent by hand.
        emit view->editValueChanged(description);
    }

    // The order is fixed to T1, T2, T3, so the result can be compared with a literal list whatever
    // order the grid shows.
    QStringList storedDescriptions() const
    {
        QStringList descriptions;
        for (const char *id : {"T1", "T2", "T3"})
            descriptions << stored(QLatin1String(id), "description").toString();
        return descriptions;
    }
};

TEST_P(TruckEditorTest, ATrailerTareTypedInTheEditorStampsTheTareMethodAndDate)
{
    REQUIRE_READY();
    addTruck(QStringLiteral("T1"), 9000);
    OpenTile tile = openTile(QStringLiteral("TFrameEditorTruck"));
    TFrameEditorTruck *editor = truckEditor(tile);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(moveTo(editor, QStringLiteral("T1")));
    // Starting from a NULL date proves that the date found after saving was stamped by this edit.
    ASSERT_TRUE(stored(QStringLiteral("T1"), "tare_date").isNull());

    type(editor->cxDBTextEditTrailer1Tare, QStringLiteral("3000"));
    editor->ActionFileSave->trigger();

    EXPECT_EQ(stored(QStringLiteral("T1"), "trailer_1_tare").toInt(), 3000);
    // The truck's own 9000 and the trailer's 3000 make 12000. The typed trailer tare alone is
    // enough to mark the method as manual.
    EXPECT_EQ(stored(QStringLiteral("T1"), "total_tare").toInt(), 12000);
    EXPECT_EQ(stored(QStringLiteral("T1"), "manual_tare").toInt(), 1);
    // The day is compared without the time, which would differ from the moment of the check.
    EXPECT_EQ(stored(QStringLiteral("T1"), "tare_date").toDateTime().date(), QDate::currentDate());
    leaveTile(tile);
}

// A computer whose scale and tickets are in kilograms, on a database whose unit table keeps
// pounds: the truck's tare is kept, shown and typed in pounds, and its caption says so.
TEST_P(TruckEditorTest, OnAKilogramComputerTheTareIsTypedInTheDatabasesPoundsAndSaysSo)
{
    REQUIRE_READY();
    ASSERT_NE(DMLookupTables, nullptr);
    UseTheImperialUnitTable(*module->GetConnection());
    // Made before the unit is changed, so the saved setting is cleared again even when an ASSERT
    // leaves the test early.
    const auto restore = qScopeGuard([] {
        TWeighOutSettings settings;
        settings.DefaultTicketUnit.clear();
        settings.Save();
    });
    {
        TWeighOutSettings settings;
        settings.DefaultTicketUnit = QStringLiteral("kg");
        settings.Save();
    }
    addTruck(QStringLiteral("T1"), 9000);
    OpenTile tile = openTile(QStringLiteral("TFrameEditorTruck"));
    TFrameEditorTruck *editor = truckEditor(tile);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(moveTo(editor, QStringLiteral("T1")));
    EXPECT_EQ(EditorControls::ItemOf(editor, editor->cxDBTextEditTare)->caption(), "Tare (lb):");
    EXPECT_EQ(editor->cxDBTextEditTare->text(), "9000");
    Ui::GridTableView *list = editor->GetFrameQGrid()->cxGridFrameQGridDBTableView1;
    // The list has captions of its own, apart from the form's, and has to name the same unit.
    for (const auto &[column, caption] : {std::pair{"tare", "Tare (lb)"}, std::pair{"total_tare", "Total Tare (lb)"}}) {
        const Ui::GridColumn *shown = list->findColumnByFieldName(QLatin1String(column));
        ASSERT_NE(shown, nullptr) << column;
        EXPECT_EQ(shown->shownCaption(), caption);
    }
    type(editor->cxDBTextEditTare, QStringLiteral("12040"));
    editor->ActionFileSave->trigger();
    // The number is stored as typed. Had it been taken for kilograms and converted, about 26544
    // pounds would be in the column.
    EXPECT_EQ(stored(QStringLiteral("T1"), "tare").toInt(), 12040);
    // Runs only when the environment variable names a folder. The picture is an extra, and no
    // check depends on it.
    if (const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        tile.page->resize(1291, 700);
        tile.page->show();
        QCoreApplication::processEvents();
        tile.page->grab().save(QDir(folder).filePath(QStringLiteral("truck-editor-kilogram-computer.png")));
    }
    leaveTile(tile);
}

TEST_P(TruckEditorTest, ChoosingATrailerCopiesItsTare)
{
    REQUIRE_READY();
    addTruck(QStringLiteral("T1"), 9000);
    // The type TRAILER is what makes TR-2 appear in the trailer boxes; a row of the default type
    // TRUCK would not be offered.
    addTruck(QStringLiteral("TR-2"), 2500, QStringLiteral("TRAILER"));
    OpenTile tile = openTile(QStringLiteral("TFrameEditorTruck"));
    TFrameEditorTruck *editor = truckEditor(tile);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(moveTo(editor, QStringLiteral("T1")));

    QComboBox *trailers = editor->cxDBLookupComboBoxTrailer1;
    const int at = trailers->findText(QStringLiteral("TR-2"));
    ASSERT_GE(at, 0) << "the trailer list offers the trailer";
    trailers->setCurrentIndex(at);
    // QComboBox sends activated for a user's choice but not for setCurrentIndex, so the signal is
    // sent here to make the choice count as the user's.
    emit trailers->activated(at);
    editor->ActionFileSave->trigger();

    EXPECT_EQ(stored(QStringLiteral("T1"), "trailer_1").toString(), QStringLiteral("TR-2"));
    EXPECT_EQ(stored(QStringLiteral("T1"), "trailer_1_tare").toInt(), 2500);
    // Choosing the trailer brings its 2500 along, and with the truck's own 9000 the total is
    // 11500.
    EXPECT_EQ(stored(QStringLiteral("T1"), "total_tare").toInt(), 11500);
    leaveTile(tile);
}

TEST_P(TruckEditorTest, TheInspectorsTrailerTareFollowsTheTrucksOwnTare)
{
    REQUIRE_READY();
    // An own tare of 0 leaves the method automatic; above 0 the typed trailer tare makes it manual.
    for (const auto &[own, manual] : {std::pair{0, 0}, std::pair{9000, 1}}) {
        // The rounds use the ids T0 and T9000, because the truck of the first round is still in
        // the table during the second.
        const QString id = QStringLiteral("T%1").arg(own);
        addTruck(id, own);
        OpenTile tile = openTile(QStringLiteral("TFrameEditorTruck"));
        TFrameEditorTruck *editor = truckEditor(tile);
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(moveTo(editor, id));
        Ui::VerticalGrid *inspector = editor->cxDBVerticalGridFrameEditor;
        Ui::VerticalGridRow *row = nullptr;
        int cell = -1;
        // A row of the inspector can hold several cells, so the cell's index is kept together with
        // its row; setRowValue needs both.
        for (Ui::VerticalGridRow *candidate : inspector->allRows())
            for (int i = 0; i < candidate->cells.size(); ++i)
                if (candidate->cells[i].fieldName == QLatin1String("trailer_1_tare")) {
                    row = candidate;
                    cell = i;
                }
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->cells[cell].repositoryItem, nullptr) << "the cell takes the truck module's trailer tare editor";
        ASSERT_TRUE(inspector->setRowValue(row, QStringLiteral("2600"), cell));
        Data::Dataset *trucks = editor->DataSourceFrameEditor->dataSet();
        // In Browse state there is no edit left to post, so post is called only when setting the
        // cell has left the dataset in another state.
        if (trucks->state() != Data::DatasetState::Browse)
            trucks->post();
        EXPECT_EQ(stored(id, "trailer_1_tare").toInt(), 2600) << own;
        EXPECT_EQ(stored(id, "manual_tare").toInt(), manual) << own;
        EXPECT_EQ(stored(id, "tare_date").toDateTime().date(), QDate::currentDate()) << own;
        leaveTile(tile);
    }
}

TEST_P(TruckEditorTest, TheTicketDefaultsOfferTheOrderModulesCustomers)
{
    REQUIRE_READY();
    exec(QStringLiteral("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('C1', 'Gravel Works')"));
    addTruck(QStringLiteral("T1"), 9000);
    // What the main window measures at its start.
    UpdateGridAverageCharWidth(host.get());
    OpenTile tile = openTile(QStringLiteral("TFrameEditorTruck"));
    TFrameEditorTruck *editor = truckEditor(tile);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(moveTo(editor, QStringLiteral("T1")));
    QComboBox *customers = editor->cxDBLookupComboBoxCustomerID;
    const int at = customers->findText(QStringLiteral("C1"));
    ASSERT_GE(at, 0) << "the customer list is filled";
    customers->setCurrentIndex(at);
    emit customers->activated(at);
    editor->ActionFileSave->trigger();
    EXPECT_EQ(stored(QStringLiteral("T1"), "customer_id").toString(), QStringLiteral("C1"));

    // Once the truck is stored the lists' id columns are as wide as the truck's own fields.
    const Data::Dataset *truck = editor->DataSourceFrameEditor->dataSet();
    for (QComboBox *combo : {editor->cxDBLookupComboBoxCustomerID, editor->cxDBLookupComboBoxItemID}) {
        // Looking among direct children only finds the link that belongs to the box itself, not
        // one deeper inside its inner widgets.
        const Ui::FieldLink *link = combo->findChild<Ui::FieldLink *>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(link, nullptr);
        const Ui::EditRepositoryItem *item = link->repositoryItem();
        ASSERT_TRUE(item && !item->listColumns.isEmpty()) << link->fieldName().toStdString();
        // The width in characters is capped at 40. With an average character of 7 pixels, a field
        // of 20 characters gives 140 and one of 50 gives 280, not 350.
        const int chars = std::min(truck->findField(link->fieldName())->displayWidth(), 40);
        EXPECT_EQ(item->listColumns.first().width, chars * GridAverageCharWidth) << link->fieldName().toStdString();
    }
    leaveTile(tile);
}

TEST_P(TruckEditorTest, AChangeAcrossSelectedRowsIsWrittenToAllOrToNone)
{
    REQUIRE_READY();
    for (const char *id : {"T1", "T2", "T3"})
        addTruck(QLatin1String(id), 9000);
    OpenTile tile = openTile(QStringLiteral("TFrameEditorTruck"));
    TFrameEditorTruck *editor = truckEditor(tile);
    ASSERT_NE(editor, nullptr);
    Data::Dataset *trucks = editor->DataSourceFrameEditor->dataSet();
    ASSERT_TRUE(trucks->cachedUpdates()) << "the list applies each post itself";

    // The change is first made with nothing in its way, which shows that it reaches all three rows
    // and sets the values that the refused change must leave alone.
    editDescriptionAcrossSelection(editor, {0, 1, 2}, QStringLiteral("Sand"));
    EXPECT_EQ(storedDescriptions(), (QStringList{"Sand", "Sand", "Sand"}));

    // T2 is the middle of the selection, so one row comes before the refusal and one after it.
    // Sand stays allowed, since the trigger looks for T2 together with Gravel.
    refuseDescriptionOf(QStringLiteral("T2"), QStringLiteral("Gravel"));
    const qsizetype before = dialogs().size();
    editDescriptionAcrossSelection(editor, {0, 1, 2}, QStringLiteral("Gravel"));
    EXPECT_EQ(storedDescriptions(), (QStringList{"Sand", "Sand", "Sand"})) << "nothing is written when one row is refused";
    EXPECT_EQ(trucks->state(), Data::DatasetState::Browse);
    // Updates left pending would be sent again with the next post, and would bring the refused
    // text back.
    EXPECT_FALSE(trucks->updatesPending());
    EXPECT_EQ(column(trucks, "description"), (QStringList{"Sand", "Sand", "Sand"})) << "the list shows what is stored";
    const QStringList shown = dialogs().mid(before);
    EXPECT_TRUE(shown.join('\n').contains(QStringLiteral("The change was not written to any of the selected rows.")))
        << shown.join('\n').toStdString();
    // A transaction left open would take in whatever the connection runs next.
    EXPECT_FALSE(module->GetConnection()->inTransaction());
    leaveTile(tile);
}

// Answers the export's save dialog with the file and the type of that name filter.
class ExportAnswer {
public:
    // Has to exist before the export is triggered: the save dialog blocks the caller in an event
    // loop of its own, and the timer still fires there. The filter is an index into the dialog's
    // name filters.
    ExportAnswer(const QString &file, int filter)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, file, filter] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible()) {
                    // Stopped first, so the dialog is answered once even if choosing the file lets
                    // further events run.
                    m_timer.stop();
                    dialog->selectNameFilter(dialog->nameFilters().value(filter));
                    ChooseInFileDialog(dialog, file);
                    // accept is queued, so it runs after this handler has returned. Calling it by
                    // name is also needed because QFileDialog keeps it protected.
                    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
                }
        });
        m_timer.start();
    }

private:
    // As a member it dies with the object, which ends the polling if no save dialog ever appeared
    // and keeps the handler from outliving its owner.
    QTimer m_timer;
};

TEST_P(TruckEditorTest, TheEmailButtonMailsTheGridExport)
{
    REQUIRE_READY();
    {
        // Mail set up: where it is not, the button says so before anything is written.
        TDMEmailSettings settings;
        settings.IdSMTPSettings.Host = QStringLiteral("127.0.0.1");
        settings.IdSMTPSettings.Tag = 1;
    }
    // Removes the settings file however the test ends, so that later tests do not find mail
    // already set up.
    const auto forget = qScopeGuard([] { QFile::remove(TDMEmailSettings::SettingsFileName()); });
    addTruck(QStringLiteral("T1"), 9000);
    OpenTile tile = openTile(QStringLiteral("TFrameEditorTruck"));
    TFrameEditorTruck *editor = truckEditor(tile);
    ASSERT_NE(editor, nullptr);
    host->show();
    QTemporaryDir folder;
    // The filter picks the export type in the save dialog, and body says whether the export
    // becomes the message itself or is attached to it.
    struct Case {
        int filter;
        QString file;
        bool body;
    };
    // Excel goes as an attachment named in the text; an HTML page becomes the body.
    for (const Case &c : {Case{1, QStringLiteral("trucks.xlsx"), false}, Case{2, QStringLiteral("trucks.html"), true}}) {
        SCOPED_TRACE(c.file.toStdString());
        const QString path = folder.filePath(c.file);
        ExportAnswer save(path, c.filter);
        QString subject;
        QStringList attachments;
        QString body;
        // The values are copied out while the compose window is open, because the checks run only
        // after the action has returned.
        ComposeAnswer compose(false, [&](TFormSendEmail &dialog) {
            subject = dialog.cxTextEditSubject->text();
            for (int i = 0; i < dialog.dxListViewControl1->count(); ++i)
                attachments << dialog.dxListViewControl1->item(i)->text();
            // The text may stand in the browser or in the memo, so both are joined and one check
            // serves either kind of message.
            body = dialog.WebBrowser1->toPlainText() + dialog.cxMemoMessage->toPlainText();
        });
        editor->ActionQGridEmail->trigger();
        ASSERT_EQ(compose.shown, 1) << "the compose window opens with the export";
        EXPECT_TRUE(QFileInfo::exists(path));
        EXPECT_EQ(subject, c.file);
        // The two must agree: an export used as the body leaves no attachment, and one that is
        // attached leaves the list filled.
        EXPECT_EQ(attachments.isEmpty(), c.body) << attachments.join(',').toStdString();
        EXPECT_TRUE(body.contains(c.body ? QStringLiteral("T1") : c.file)) << body.toStdString();
    }
    leaveTile(tile);
}

TEST_P(TruckEditorTest, TheInspectorPrintsEveryRowWithPageNumbers)
{
    REQUIRE_READY();
    addTruck(QStringLiteral("T1"), 9000);
    OpenTile tile = openTile(QStringLiteral("TFrameEditorTruck"));
    TFrameEditorTruck *editor = truckEditor(tile);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(moveTo(editor, QStringLiteral("T1")));
    // The action is a toggle, so triggering it while the inspector is already shown would hide it.
    if (!editor->ActionLayoutVisibleInspector->isChecked())
        editor->ActionLayoutVisibleInspector->trigger();
    host->show();
    host->activateWindow();
    // A widget has the keyboard focus only while its window is active, so activation is awaited
    // before the inspector is given the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    ASSERT_TRUE(editor->cxDBVerticalGridFrameEditor->isVisible()) << "the truck editor shows its inspector";
    editor->cxDBVerticalGridFrameEditor->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(editor->cxDBVerticalGridFrameEditor->hasFocus());
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("inspector.pdf"));
    int pages = 0;
    QTimer printer;
    printer.setInterval(5);
    QObject::connect(&printer, &QTimer::timeout, [&] {
        // The preview is modal and holds up the print action, so it is handled from a timer. Until
        // it is the active modal widget, each tick returns and the next one tries again.
        auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        if (!preview)
            return;
        printer.stop();
        auto *pagesShown = preview->findChild<QPrintPreviewWidget *>();
        pages = pagesShown ? pagesShown->pageCount() : 0;
        // The output is switched to a PDF file before print is called, so the pages go to the file
        // and not to a printer.
        preview->printer()->setOutputFormat(QPrinter::PdfFormat);
        preview->printer()->setOutputFileName(pdf);
        if (pagesShown)
            pagesShown->print();
        // Closing the preview is what lets the print action return to the test. If no preview had
        // come up, pages would still be 0 and the check below would fail.
        preview->reject();
    });
    printer.start();
    editor->ActionFilePrint->trigger();
    ASSERT_GE(pages, 1);
    QProcess text;
    // pdftotext writes to standard output because of the "-". If the program cannot be started,
    // waitForFinished returns false and the test fails there.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("Truck Table"))) << printed.toStdString();
    // The total in the page footer is compared with the preview's own page count, so the two have
    // to agree whatever the paper size.
    EXPECT_TRUE(printed.contains(QStringLiteral("Page 1 of %1").arg(pages))) << printed.toStdString();
    // The categories below the first screenful are printed too.
    for (const char *category : {"General", "Weights", "Trailers", "Contact Information"})
        EXPECT_TRUE(printed.contains(QLatin1String(category))) << category;
    EXPECT_TRUE(printed.contains(QStringLiteral("T1")));
    leaveTile(tile);
}

// A new site has entered no vehicle types: the type box of the Trucks tile offers what the site
// has and TRAILER, the program's own mark of a trailer; a truck made a trailer there is offered
// by both trailer boxes at once; a type or a trailer that is none of those is refused in words
// and the box shows the truck's value again.
TEST_P(TruckEditorTest, TheVehicleTypeAndTrailerBoxesOfferWhatTheSiteHasAndSayWhatTheyDoNotTake)
{
    REQUIRE_READY();
    addTruck(QStringLiteral("T1"), 9000);
    addTruck(QStringLiteral("GT1"), 3100);
    OpenTile tile = openTile(QStringLiteral("TFrameEditorTruck"));
    TFrameEditorTruck *editor = truckEditor(tile);
    ASSERT_NE(editor, nullptr);
    // The page goes into the host window so that it can take real key presses once that window is
    // active. The new parent hides it, hence the show below.
    tile.page->setParent(host.get());
    host->show();
    tile.page->show();
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    QComboBox *vehicleType = editor->cxDBLookupComboBoxVehicleType;
    // The box's tab chosen, a click into the box, the keys one by one, Tab out.
    const auto typeInto = [&](QComboBox *combo, const QString &text) {
        // Tab 0 holds the vehicle type and tab 2 both trailer boxes. A box on a tab that is not
        // shown cannot take the focus.
        editor->dxLayoutControl1GroupEditControls->setItemIndex(combo == vehicleType ? 0 : 2);
        host->activateWindow();
        combo->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(combo->isEditable()) << combo->objectName().toStdString() << " takes typing";
        // With the old text selected, the first key replaces it; otherwise the new characters
        // would be added to it.
        combo->lineEdit()->selectAll();
        for (const QChar key : text)
            QTest::keyClick(QApplication::focusWidget(), key.toLatin1(), Qt::NoModifier, 10);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    };
    EXPECT_GE(vehicleType->findText(QStringLiteral("TRAILER")), 0) << "a new site can make a trailer";

    // Messages are counted from here, so the later check shows that a type the box accepts is
    // stored without a word to the user.
    const qsizetype told = answerer->texts().size();
    ASSERT_TRUE(moveTo(editor, QStringLiteral("GT1")));
    typeInto(vehicleType, QStringLiteral("TRAILER"));
    editor->ActionFileSave->trigger();
    EXPECT_EQ(stored(QStringLiteral("GT1"), "vehicle_type").toString(), QStringLiteral("TRAILER"));
    EXPECT_EQ(answerer->texts().mid(told), QStringList());

    // The list of trucks is read again once the database says the row changed.
    ASSERT_TRUE(moveTo(editor, QStringLiteral("T1")));
    for (QComboBox *trailer : {editor->cxDBLookupComboBoxTrailer1, editor->cxDBLookupComboBoxTrailer2})
        EXPECT_TRUE(QTest::qWaitFor([&] { return trailer->findText(QStringLiteral("GT1")) >= 0; }, 5000))
            << trailer->objectName().toStdString() << " offers the new trailer";
    typeInto(editor->cxDBLookupComboBoxTrailer1, QStringLiteral("GT1"));
    editor->ActionFileSave->trigger();
    EXPECT_EQ(stored(QStringLiteral("T1"), "trailer_1").toString(), QStringLiteral("GT1"));
    // 3100 is GT1's own tare. It is copied although the trailer was typed and not picked from the
    // list.
    EXPECT_EQ(stored(QStringLiteral("T1"), "trailer_1_tare").toInt(), 3100);

    // A type the site has entered is offered as soon as the list of types has it.
    exec(QStringLiteral("INSERT INTO vndrel30_vehicle_type (type, description) VALUES ('TANKER', 'Tank truck')"));
    // The type was inserted by SQL behind the lookup's back, so the list has to be loaded again
    // before the box can offer it.
    DMLookupTables->LoadVehicleTypes();
    QApplication::processEvents();
    EXPECT_GE(vehicleType->findText(QStringLiteral("TANKER")), 0);
    EXPECT_GE(vehicleType->findText(QStringLiteral("TRAILER")), 0);

    // Each entry gives the box, what is typed, the column, the words expected and the value that
    // must remain. T1 is refused as a trailer although it exists, because its type is TRUCK, and
    // as trailer_2 was never set, its box goes back to empty.
    const struct {
        QComboBox *box;
        const char *typed, *column, *told, *kept;
    } refusals[] = {
        {vehicleType, "LORRY", "vehicle_type", "\"LORRY\" is not a vehicle type of this site", "TRUCK"},
        {editor->cxDBLookupComboBoxTrailer1, "GT9", "trailer_1", "\"GT9\" is not a trailer of this site", "GT1"},
        {editor->cxDBLookupComboBoxTrailer2, "T1", "trailer_2", "\"T1\" is not a trailer of this site", ""},
    };
    for (const auto &r : refusals) {
        SCOPED_TRACE(r.typed);
        const qsizetype before = answerer->texts().size();
        typeInto(r.box, QLatin1String(r.typed));
        // Saving after the refusal shows that the refused text was dropped and does not slip into
        // the table with a later save.
        editor->ActionFileSave->trigger();
        const QString refusal = answerer->texts().mid(before).join(QLatin1Char('\n'));
        EXPECT_TRUE(refusal.contains(QLatin1String(r.told))) << refusal.toStdString();
        EXPECT_EQ(stored(QStringLiteral("T1"), r.column).toString(), QLatin1String(r.kept));
        EXPECT_EQ(r.box->currentText(), QLatin1String(r.kept)) << "the box shows the truck's value again";
    }
    leaveTile(tile);
}

// The tests run once on each engine, which is why the refusing trigger is written in two dialects.
INSTANTIATE_TEST_SUITE_P(Engines, TruckEditorTest, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

} // namespace
