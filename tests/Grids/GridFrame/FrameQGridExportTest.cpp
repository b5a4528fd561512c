/*
 * Drives a ticket grid frame the way a user would and checks what ends up on disk or in the
 * database. The first fixture binds the frame to ten tickets in memory and exports them, directly
 * by format number or through the frame's own buttons and file dialog, then reads the written
 * files back. The second binds the same kind of frame to an SQLite query and edits one cell with
 * several rows selected. Dialogs are modal, so whatever answers them has to be in place before the
 * click or edit that opens them.
 */
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QPdfDocument>
#include <QProcess>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "GridFixtures.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Grids/InitQGrid.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "support/Data/DataFolder.h"
#include "support/Fakes/PlacesThatTakeNoFile.h"
#include "support/Operator/Dialogs.h"
#include "support/Operator/ErrorRanOut.h"
#include "support/Operator/FileDialogAnswer.h"
#include "support/Operator/FileDialogChoice.h"
#include "support/Operator/ScreenPicture.h"

namespace {

QByteArray readFile(const QString &fileName)
{
    QFile file(fileName);
    // A file that cannot be opened reads as empty bytes, the same as an empty file, so a missing
    // export shows up as a failed content check.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Binds a frame to ten in-memory tickets and gives each test its own temporary folder for the
// files it writes.
class FrameQGridExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareTestDataFolder();
        // The owner gets its name before the frame is constructed with it, so the name is already
        // there for whatever the frame reads during construction or RestoreLayout.
        owner.setObjectName(QStringLiteral("FrameEditorTicket"));
        FillTickets(tickets, 10);
        frame = std::make_unique<TFrameQGrid>(&owner);
        InitQGridFromFields(frame.get(), frame->cxGridFrameQGridDBTableView1, &source);
        frame->SetDataSource(&source);
        frame->RestoreLayout();
    }
    // The frame goes first, while the owner, the data source and the table it was given still
    // exist.
    void TearDown() override { frame.reset(); }

    // Gives a path inside the temporary folder; it creates nothing.
    QString file(const char *name) const { return folder.filePath(QString::fromLatin1(name)); }
    Ui::GridTableView *view() const { return frame->cxGridFrameQGridDBTableView1; }

    QTemporaryDir folder;
    QObject owner;
    Data::MemTable tickets;
    Data::DataSource source{&tickets};
    std::unique_ptr<TFrameQGrid> frame;
};

TEST_F(FrameQGridExportTest, ACsvExportHoldsTheSelectedRowsOrAllWithoutASelection)
{
    // Record indexes count from zero, so 3 and 7 are tickets 4 and 8.
    view()->selectRecords({3, 7});
    // The second argument picks the format: 1 CSV, 2 Excel, 3 HTML, 4 text, 5 XML, 6 PDF. A name
    // without an extension gets the one of its format, so "report" becomes "report.csv".
    frame->ExportGridToFile(file("report"), 1);
    EXPECT_EQ(frame->DocumentName, file("report.csv"));
    QList<QByteArray> lines = readFile(file("report.csv")).split('\n');
    // Splitting after a final newline leaves an empty last piece, which would spoil the count: one
    // caption line and two tickets make three.
    lines.removeAll(QByteArray());
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("serial_number,ticket_date,customer_id,net"));
    EXPECT_TRUE(lines[1].startsWith("4,"));
    EXPECT_TRUE(lines[2].startsWith("8,"));
    // The trim drops a carriage return that splitting on the newline alone would leave at the end
    // of the line.
    EXPECT_TRUE(lines[2].trimmed().endsWith(",BETA,8000"));

    // Without this the two selected rows would still limit the export; with no selection it holds
    // ten tickets and the caption line, eleven in all.
    view()->clearSelection();
    frame->ExportGridToFile(file("all.csv"), 1);
    lines = readFile(file("all.csv")).split('\n');
    lines.removeAll(QByteArray());
    EXPECT_EQ(lines.size(), 11);
}

TEST_F(FrameQGridExportTest, AnExcelExportOfReportCsvIsAWorkbookNamedReportXlsx)
{
    // The format wins over the typed extension: "report.csv" with format 2 is written as
    // "report.xlsx", and no file is left under the typed name.
    frame->ExportGridToFile(file("report.csv"), 2);
    EXPECT_EQ(frame->DocumentName, file("report.xlsx"));
    EXPECT_FALSE(QFile::exists(file("report.csv")));
    QProcess unzip;
    // A workbook is a zip archive, and unzip -p prints one entry of it to standard output. The
    // test needs the unzip program on the path; if it cannot start, the wait returns false and the
    // test stops here.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file("report.xlsx"), QStringLiteral("xl/worksheets/sheet1.xml")});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    const QByteArray sheet = unzip.readAllStandardOutput();
    EXPECT_TRUE(sheet.contains("<t>customer_id</t>"));
    EXPECT_TRUE(sheet.contains("<t>CORA</t>"));
    // Eleven rows: the captions and the ten tickets, weights as numbers.
    EXPECT_TRUE(sheet.contains("<row r=\"11\""));
    EXPECT_FALSE(sheet.contains("<row r=\"12\""));
    EXPECT_TRUE(sheet.contains("<v>10000</v>"));
}

TEST_F(FrameQGridExportTest, HtmlTextAndXmlExportsHoldTheRows)
{
    frame->ExportGridToFile(file("grid"), 3);
    const QByteArray html = readFile(file("grid.html"));
    EXPECT_TRUE(html.contains("<th>customer_id</th>"));
    // The caption row is a table row too, hence eleven for ten tickets. The XML below has no such
    // row and counts ten, since there the field names are the element tags.
    EXPECT_EQ(html.count("<tr>"), 11);
    frame->ExportGridToFile(file("grid"), 4);
    EXPECT_TRUE(readFile(file("grid.txt")).contains("10\t"));
    frame->ExportGridToFile(file("grid"), 5);
    const QByteArray xml = readFile(file("grid.xml"));
    EXPECT_EQ(xml.count("<row>"), 10);
    EXPECT_TRUE(xml.contains("<customer_id>ACME</customer_id>"));
}

TEST_F(FrameQGridExportTest, APdfExportIsWrittenWithThePrintSettings)
{
    frame->ExportGridToFile(file("tickets.csv"), 6);
    EXPECT_EQ(frame->DocumentName, file("tickets.pdf"));
    QPdfDocument pdf;
    // The page and text checks below need a loaded document, so a failed load ends the test.
    ASSERT_EQ(pdf.load(file("tickets.pdf")), QPdfDocument::Error::None);
    ASSERT_GE(pdf.pageCount(), 1);
    const QString text = pdf.getAllText(0).text();
    EXPECT_TRUE(text.contains(QStringLiteral("customer_id")));
    EXPECT_TRUE(text.contains(QStringLiteral("CORA")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1")));
}

TEST_F(FrameQGridExportTest, AGridIsWrittenAsHtmlToTheDocumentsFolderUnderItsTitle)
{
    // The data set's Tag property supplies the title, and the title becomes the file name: "Ticket
    // Tables" gives "Ticket Tables.html".
    tickets.setProperty("Tag", QStringLiteral("Ticket Tables"));
    const QString written = ExportGridToHtml(frame->cxGridFrameQGrid, false, false);
    EXPECT_EQ(written, QDir(TDMFolderUtils().GetDocumentsFolder()).filePath(QStringLiteral("Ticket Tables.html")));
    EXPECT_TRUE(readFile(written).contains("<td>CORA</td>"));
    // The export chose this folder itself, so the fixture's temporary folder does not clean the
    // file up.
    QFile::remove(written);
}

// The grid's own buttons that write a file the user names (the navigator's Export, the layout's
// Save As), aimed where no file can go: a folder that takes no files (the system's process folder,
// which refuses even the superuser a test may run as), a folder that is not there, a file where
// the folder should be. Each is told in the box for what it is, the click goes no further than
// the screen, and the next try into a folder that takes files writes it.
TEST_F(FrameQGridExportTest, AFolderThatTakesNoFileIsToldAndTheNextTryWrites)
{
    // One button and its file names: typed is what goes into the dialog, written is the name the
    // file should end up with. They differ for the export, where the proposed Excel type turns
    // report.csv into report.xlsx.
    struct Case {
        const char *what;
        std::function<void()> press;
        QString typed;
        QString written;
    };
    const Case cases[] = {
        // The navigator's buttons after its standard sixteen: Print, then Export.
        {"the navigator's Export", [&] { view()->navigatorCustomButton(17)->click(); }, "report.csv", "report.xlsx"},
        {"Save Layout As", [&] { frame->GridLayoutSaveAs->trigger(); }, "layout.ini", "layout.ini"},
    };
    const QList<PlaceThatTakesNoFile> places = PlacesThatTakeNoFile(folder.path());
    // With no places the loops would run zero times and the test would pass without checking
    // anything.
    ASSERT_FALSE(places.isEmpty());
    frame->resize(900, 500);
    frame->show();
    for (const Case &c : cases) {
        for (const auto &place : places) {
            SCOPED_TRACE(std::string(c.what) + " into " + place.folder.toStdString());
            // The export's question whether to open the file is answered No.
            DialogAnswerer answerer(Ui::mbNo);
            int boxes = 0;
            // Pictures are kept for one of the places only, numbered per case: the first box of
            // the export gives "report-export-box-1.png".
            answerer.setBeforeAnswer([&] {
                if (place.folder == QLatin1String("/proc"))
                    KeepScreenPicture(QStringLiteral("%1-export-box-%2.png").arg(QFileInfo(c.typed).baseName()).arg(++boxes), 300);
            });
            const QDir locked(place.folder);
            FileDialogAnswer files(locked.filePath(c.typed));
            EXPECT_FALSE(ErrorRanOut(c.press)) << "the error went up through the toolkit";
            ASSERT_EQ(files.shown.size(), 1);
            // Exactly one box is expected, and it names the file under its final name, so
            // report.xlsx and not the typed report.csv.
            EXPECT_EQ(answerer.texts(), QStringList{QStringLiteral("The file %1 was not saved: %2 (folder %3).")
                                                        .arg(locked.filePath(c.written), place.reason, place.folder)});
            EXPECT_FALSE(QFile::exists(locked.filePath(c.written)));

            // The same two helpers serve the second try, so their records add up: two file dialogs
            // shown by then, and the first text is still the failure above, which mid(1) skips.
            files.choose(file(qPrintable(c.typed)));
            EXPECT_FALSE(ErrorRanOut(c.press));
            EXPECT_EQ(files.shown.size(), 2);
            // The size of a missing file is 0, so this covers both a missing and an empty file.
            EXPECT_TRUE(QFileInfo(file(qPrintable(c.written))).size() > 0) << "the next try writes the file";
            // The fragment "annot" matches "Cannot" as well as "cannot".
            for (const QString &told : answerer.texts().mid(1))
                EXPECT_FALSE(told.contains(QStringLiteral("annot"))) << told.toStdString();
            // Removed so that the next place starts without it; a leftover file would let the size
            // check pass even if nothing new was written.
            QFile::remove(file(qPrintable(c.written)));
        }
    }
}

// A name typed without its extension over a file of the chosen type that stands there: the
// dialog asks before it is replaced, and No keeps it. The type is the one the last export chose
// (Excel the first time), and one chosen in the type box by its keys.
TEST_F(FrameQGridExportTest, AnExportOverAFileOfTheChosenTypeAsksBeforeItIsReplaced)
{
    struct Case {
        const char *what;
        int keyDowns; // in the type box, from the type the dialog proposes
        QString kept;
    };
    // The types in the box: CSV, Excel, HTML, text, XML, PDF.
    const Case cases[] = {
        {"the type the first export proposes", 0, "report.xlsx"},
        {"PDF chosen in the type box", 4, "report.pdf"},
    };
    frame->resize(900, 500);
    frame->show();
    // The first case ends in a cancelled dialog, so the second still starts from Excel. Four steps
    // down from there pass HTML, text and XML and land on PDF.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile standing(file(qPrintable(c.kept)));
        ASSERT_TRUE(standing.open(QIODevice::WriteOnly));
        standing.write("the site's own file");
        // Closing flushes the bytes to disk before the export looks at the file.
        standing.close();
        QStringList asked;
        bool typed = false;
        // The click further down does not return until the dialog closes, so the user's part runs
        // from a timer inside the dialog's own event loop. The timer is declared after the
        // variables its callback captures and so is destroyed before them.
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            // The question lies on top of the file dialog and is the active modal widget while it
            // is open, so it is looked for first. After No, a later tick finds the file dialog
            // again.
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                asked << box->text();
                box->button(QMessageBox::No)->click();
                return;
            }
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            // The dialog may not be up yet; the next tick tries again.
            if (!dialog || !dialog->isVisible())
                return;
            if (typed) {
                // Asked and answered No: the dialog stays open, and is cancelled.
                dialog->reject();
                return;
            }
            // Set before the checks below: if the type box is missing, the assertion only leaves
            // this callback, and the next tick then cancels the dialog instead of leaving the
            // click waiting.
            typed = true;
            auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(types, nullptr);
            for (int i = 0; i < c.keyDowns; ++i)
                QTest::keyClick(types, Qt::Key_Down);
            ChooseInFileDialog(dialog, file("report"));
            // Queued, so that this callback has returned before accept opens the question, and the
            // following ticks are free to answer it.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        user.start(50);
        DialogAnswerer answerer(Ui::mbNo);
        EXPECT_FALSE(ErrorRanOut([&] { view()->navigatorCustomButton(17)->click(); }));
        user.stop();
        ASSERT_EQ(asked.size(), 1) << "replaced without a question";
        // The question has to name the completed file: "report" was typed, and "report.pdf" is
        // asked about in the PDF case.
        EXPECT_TRUE(asked.first().contains(QStringLiteral("report.") + QFileInfo(c.kept).suffix())) << asked.first().toStdString();
        EXPECT_EQ(readFile(file(qPrintable(c.kept))), QByteArray("the site's own file"));
        // The question came from the file dialog and was answered by the timer; a cancelled export
        // should bring no box of the frame's own.
        EXPECT_TRUE(answerer.texts().isEmpty()) << answerer.texts().join('\n').toStdString();
    }
}

TEST_F(FrameQGridExportTest, TheSortOrderTextNamesTheSortedFieldsOnTheTicketAlias)
{
    // The order of the two calls is the order of the fields in the text. Ascending adds no suffix,
    // descending adds DESC.
    view()->setSortOrder(view()->findColumnByFieldName(QStringLiteral("customer_id")), Ui::GridSortOrder::Ascending);
    view()->setSortOrder(view()->findColumnByFieldName(QStringLiteral("ticket_date")), Ui::GridSortOrder::Descending);
    EXPECT_EQ(frame->GetSortOrderText(), QStringLiteral("t1.customer_id,t1.ticket_date DESC"));
}

// Ten tickets in an SQLite file whose database refuses any change of ticket 5.
class MultiRowEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareTestDataFolder();
        connection.setDriverName(QStringLiteral("SQLite"));
        connection.params().setValue(QStringLiteral("Database"), folder.filePath(QStringLiteral("tickets.sqlite")));
        connection.open();
        for (const char *sql : {"CREATE TABLE ticket (serial_number INTEGER PRIMARY KEY, customer_id VARCHAR(20), net INTEGER)",
                                "CREATE TRIGGER refuse BEFORE UPDATE ON ticket WHEN OLD.serial_number = 5 "
                                "BEGIN SELECT RAISE(ABORT, 'ticket 5 is locked'); END"})
            connection.execSQL(QString::fromLatin1(sql));
        // Ticket 3, for example, is stored as (3, 'C3', 300); both %1 places take the same number.
        for (int i = 1; i <= 10; ++i)
            connection.execSQL(QStringLiteral("INSERT INTO ticket VALUES (%1, 'C%1', %2)").arg(i).arg(i * 100));
        query.setConnection(&connection);
        // The ordering makes record index n hold ticket n + 1, which the record lists in the tests
        // rely on.
        query.setSql(QStringLiteral("SELECT serial_number, customer_id, net FROM ticket ORDER BY serial_number"));
        query.open();
        frame = std::make_unique<TFrameQGrid>(&owner);
        InitQGridFromFields(frame.get(), frame->cxGridFrameQGridDBTableView1, &source);
        frame->SetDataSource(&source);
        frame->RestoreLayout();
    }

    // The user edits the customer of the focused ticket with three tickets selected.
    void editCustomerAcrossSelection(const QList<int> &records, int focused, const QString &value)
    {
        Ui::GridTableView *view = frame->cxGridFrameQGridDBTableView1;
        view->selectRecords(records);
        view->setFocusedRecordIndex(focused);
        // Selected again after the focus has moved, so that the edit meets the full selection
        // whatever the focus change did to it.
        view->selectRecords(records);
        Ui::GridColumn *customer = view->findColumnByFieldName(QStringLiteral("customer_id"));
        QAbstractItemModel *model = view->table()->model();
        // The table's row and the record index are separate numbers, so the record is translated
        // first. The value goes in through the model under the edit role, as an editor would
        // deliver it.
        model->setData(model->index(view->rowOfRecord(focused), int(view->columns().indexOf(customer))), value, Qt::EditRole);
        // No editor was opened, so the signal that announces a changed value is emitted by hand.
        emit view->editValueChanged(customer);
    }

    QStringList storedCustomers()
    {
        QStringList customers;
        // Reads through a query of its own on the same connection, so it shows what the database
        // has stored and not what the grid's data set holds in an unsaved edit.
        QSqlQuery read(connection.database());
        read.exec(QStringLiteral("SELECT customer_id FROM ticket ORDER BY serial_number"));
        while (read.next())
            customers << read.value(0).toString();
        return customers;
    }

    // Members are destroyed in reverse order: the frame before its source, the query before its
    // connection, and the temporary folder with the database file last.
    QTemporaryDir folder;
    QObject owner;
    Data::Connection connection;
    Data::Query query;
    Data::DataSource source{&query};
    std::unique_ptr<TFrameQGrid> frame;
};

TEST_F(MultiRowEditTest, YesWritesTheValueToEverySelectedRow)
{
    DialogAnswerer answerer(Ui::mbYes);
    editCustomerAcrossSelection({0, 2, 3}, 0, QStringLiteral("NEW"));
    // Records 0, 2 and 3 are tickets 1, 3 and 4; ticket 2 lies between them and must keep its
    // value.
    EXPECT_EQ(storedCustomers().mid(0, 5), (QStringList{"NEW", "C2", "NEW", "NEW", "C5"}));
    ASSERT_EQ(answerer.texts().size(), 1);
    EXPECT_TRUE(answerer.texts()[0].contains(QStringLiteral("You are about to update multiple rows in this table.")));
    // Writing to the other rows must leave the data set on the ticket the user was editing.
    EXPECT_EQ(query.fieldByName(QStringLiteral("serial_number"))->asInteger(), 1);
}

TEST_F(MultiRowEditTest, NoChangesOnlyTheEditedRow)
{
    DialogAnswerer answerer(Ui::mbNo);
    editCustomerAcrossSelection({0, 2, 3}, 0, QStringLiteral("NEW"));
    // After No the edit is saved as an ordinary change of one row; the Yes case above reaches the
    // database without this step.
    frame->GridSave->trigger();
    EXPECT_EQ(storedCustomers().mid(0, 4), (QStringList{"NEW", "C2", "C3", "C4"}));
}

TEST_F(MultiRowEditTest, AFailureOnOneRowLeavesEveryRowAsItWas)
{
    DialogAnswerer answerer(Ui::mbYes);
    // These are tickets 3, 5 and 7, and the trigger refuses 5. In SQLite, ABORT undoes just the
    // failing statement, so a row already written, the edited ticket 3 included, has to be put
    // back by the multi-row update itself.
    editCustomerAcrossSelection({2, 4, 6}, 2, QStringLiteral("NEW"));
    EXPECT_EQ(storedCustomers(), (QStringList{"C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "C10"}));
    // The grid shows what the database holds, and the failure was told.
    ASSERT_TRUE(query.locate(QStringLiteral("serial_number"), 3));
    // This asks the grid's data set, while the check before it asked the database; the refused NEW
    // may remain in neither.
    EXPECT_EQ(query.fieldByName(QStringLiteral("customer_id"))->asString(), QStringLiteral("C3"));
    EXPECT_TRUE(answerer.texts().join(QLatin1Char('\n')).contains(QStringLiteral("ticket 5 is locked")));
}

} // namespace
