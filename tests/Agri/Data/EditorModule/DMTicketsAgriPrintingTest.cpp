/*
 * Prints tickets through the Agri module on fake printers and checks which tickets each preview
 * shows and how a printer row sets the report up. The windows opened by printing are answered by a
 * timer-driven operator, because a test gets control back from a print action only after they have
 * closed. The tests share one order: printer rows go into the database first, then the module is
 * made and the table opened, then tickets are added and an action is triggered. The counts and
 * serial numbers the operator recorded are compared afterwards.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "AgriFixture.h"
#include "Database/DMDatabase.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Report/Preview/ReportPreview.h"
#include "Printers/FakePrinters.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Reports/Printers/DMPrinter.h"
#include "Reports/Printers/PrinterChoice.h"
#include "Agri/Print/DMReportCustomTicketAgri.h"
#include "Reports/Screens/FormSelectPrinters.h"
#include "Reports/Screens/FrameLayoutSelectPrinters.h"
#include "Tickets/Data/Moves/FakeSignaturePad.h"
#include "Tickets/Screen/Dialogs/SerialNumber.h"
#include "support/Data/SmallTicketLayout.h"
#include "support/Operator/ErrorRanOut.h"

namespace {

// What the operator met while printing: the printer choice (answered with OK or Cancel), the
// serial-number question (answered with the number, typed key by key) and each preview with
// the tickets it showed.
class PrintWindows {
public:
    PrintWindows()
    {
        // The timer keeps firing in the event loop of whatever window is open, which is how a
        // window gets its answer while the triggering call is still waiting in the test.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start(50);
    }
    bool acceptPrinters = false;
    QString serialToType;
    int printerChoices = 0;
    QList<QList<int>> previews; // the serial numbers of each preview's tickets

private:
    void look()
    {
        // One window is answered per tick. Answering closes it and may open or destroy others, so
        // the list of widgets is not walked further after a click; the next tick looks afresh.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            // A dialog that has been closed but not yet destroyed is still a top-level widget;
            // without this check it would be answered and counted a second time.
            if (!widget->isVisible())
                continue;
            if (auto *choice = qobject_cast<TFormSelectPrinters *>(widget)) {
                ++printerChoices;
                TFrameLayoutSelectPrinters *frame = choice->FrameLayoutSelectPrinters;
                if (acceptPrinters) {
                    // OK waits for a printer to be picked.
                    QTableView *grid = frame->cxGrid1DBTableView1;
                    grid->selectionModel()->select(grid->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
                }
                (acceptPrinters ? frame->cxButtonOK : frame->cxButtonCancel)->click();
                return;
            }
            if (auto *question = qobject_cast<TSerialNumber *>(widget)) {
                // Real key events pass through any validator or key handling of the edit, which
                // setting the text directly would go around.
                QTest::keyClicks(question->TextEditSerialNumber, serialToType);
                question->cxButtonOk->click();
                return;
            }
            if (auto *preview = qobject_cast<Report::ReportPreview *>(widget)) {
                // The tickets are read before the preview is dismissed, since printing goes on
                // after reject and the query need not hold the same rows then.
                previews.append(shown());
                preview->reject();
                return;
            }
        }
    }
    QList<int> shown() const;

    QTimer m_timer;

public:
    // Not owned: it belongs to the module. A test sets it before it triggers printing, because
    // shown() reads the ticket query through it, and sets it again if it makes a new module.
    TDMReportCustomTicketAgri *report = nullptr;
};

// Gives the serial numbers in the order of the report's own query, so a test that compares lists
// checks the order as well as the selection.
QList<int> PrintWindows::shown() const
{
    QList<int> serials;
    Data::Query *tickets = report->FDQueryTicket;
    for (int row = 0; row < tickets->recordCount(); ++row)
        serials << tickets->valueAt(row, tickets->fieldByName("serial_number")).toInt();
    return serials;
}

// Adds to the Agri fixture what printing needs: a fake printer with named bins, the printer
// module, the choice dialog and a small layout file. It does not make the module, as each test
// puts in its printer rows first.
class DMTicketsAgriPrinting : public AgriFixture {
protected:
    void SetUp() override
    {
        AgriFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so the derived one has to stop
        // by itself before it touches a database that may not be there.
        if (IsSkipped())
            return;
        printers = std::make_unique<FakePrinters>();
        // "Upper" and "Lower" are the bin names that addPrinter writes into its rows, and
        // "Default" is the one expected when a bin is switched off.
        printers->add(QStringLiteral("Scale House"), {{QStringLiteral("Default"), 7}, {QStringLiteral("Upper"), 15}, {QStringLiteral("Lower"), 16}});
        // A global plain pointer, so TearDown deletes it and sets it back to null for the next
        // test.
        DMPrinter = new TDMPrinter(nullptr);
        InstallPrinterChoiceDialog();
        layout = dir.filePath("grain.fr3");
        // The file name and folder match report_file_name and report_path in addPrinter, from
        // which the report's layout path is expected to be put together.
        ASSERT_TRUE(WriteSmallTicketLayout(layout));
        connectWithTables();
        // The tables a new database starts with, which the printed ticket reads.
        for (const char *masterData : {"DMCompanyInfo", "DMTruck", "DMCarrier", "DMCustomer", "DMMaterial", "DMMeasurementUnit", "DMZone",
                                       "DMSource", "DMDestination", "DMVehicleType", "DMTicketPrinter"})
            module->RunCreateScripts(module->GetSQLFolderName() + '/' + masterData, masterData, QString());
        {
            // The printer table as the Ticket Printers editor makes it.
            std::unique_ptr<TDMTicketsAgri> first = std::make_unique<TDMTicketsAgri>();
        }
    }
    void TearDown() override
    {
        // The module goes first, while the dialog, the printer module and the fake printers are
        // still in place; these then go in the reverse order of SetUp, and the base fixture last.
        agri.reset();
        TPrinterChoiceDialog::install(nullptr);
        delete DMPrinter;
        DMPrinter = nullptr;
        printers.reset();
        AgriFixture::TearDown();
    }
    // A printer row of grain_a for this computer with the page settings given.
    void addPrinter(const QString &description, int enablePageModifications = 1, int bin1Enabled = 1, int bin2Enabled = 0, int pdfOpen = 1)
    {
        // Copies 4, print mode 1 and sheet 3 are fixed and not zero, so a test can tell settings
        // taken from the row from the zeros it expects with the page switch off. Both bin names
        // are stored whatever the flags say; a "Default" bin in the report therefore comes from a
        // flag and not from an empty name.
        db()->execSQL("INSERT INTO vndrel30_ticket_number_printer (table_name, printer_name, description, enabled, report_path, report_file_name, "
                      "copies, report_print_mode, report_print_on_sheet, pdf_open, pdf_folder, pdf_file_name_format, bin1, bin1_enabled, bin2, "
                      "bin2_enabled, enable_page_modifications, machine_id) VALUES ('grain_a', 'Scale House', :d, 1, :p, 'grain.fr3', 4, 1, 3, :o, :f, "
                      "'grain-%ld.pdf', 'Upper', :b1, 'Lower', :b2, :e, :m)",
                      {description, dir.path(), pdfOpen, dir.filePath("pdf"), bin1Enabled, bin2Enabled, enablePageModifications,
                       TDMDatabase::GetMachineID()});
    }
    int addTicket(int gross)
    {
        grain()->append();
        col("gross")->setAsInteger(gross);
        grain()->post();
        // Read after Post, when the dataset stands on the stored row. The ticket added last is
        // thus also the current one when addTicket returns.
        return col("serial_number")->asInteger();
    }
    TDMReportCustomTicketAgri *report() { return agri->DMReportCustomTicketAgri.get(); }

    QTemporaryDir dir;
    QString layout;
    std::unique_ptr<FakePrinters> printers;
};

TEST_P(DMTicketsAgriPrinting, OnePrinterPreviewsTheCurrentTicketAtOnce)
{
    addPrinter("Office");
    makeAgri();
    openGrain();
    addTicket(30000);
    // The earlier ticket is there to tell the current ticket from the whole table: a preview of
    // every row would hold two serial numbers.
    const int second = addTicket(31000);
    PrintWindows windows;
    windows.report = report();
    agri->ActionPrintTicketCurrent->trigger();
    EXPECT_EQ(windows.printerChoices, 0);
    ASSERT_EQ(windows.previews.size(), 1);
    EXPECT_EQ(windows.previews.first(), QList<int>{second});
}

TEST_P(DMTicketsAgriPrinting, WithTwoPrintersTheChoiceComesFirstAndCancelPreviewsNothing)
{
    addPrinter("Office");
    addPrinter("Driver");
    makeAgri();
    openGrain();
    const int serial = addTicket(30000);
    PrintWindows windows;
    windows.report = report();
    // acceptPrinters is still false here, so the operator presses Cancel and the action has to end
    // without a preview.
    agri->ActionPrintTicketCurrent->trigger();
    EXPECT_EQ(windows.printerChoices, 1);
    EXPECT_TRUE(windows.previews.isEmpty());
    windows.acceptPrinters = true;
    agri->ActionPrintTicketCurrent->trigger();
    // The count goes from 1 to 2, so the choice is asked again for each printing and not
    // remembered from the last one.
    EXPECT_EQ(windows.printerChoices, 2);
    ASSERT_EQ(windows.previews.size(), 1);
    EXPECT_EQ(windows.previews.first(), QList<int>{serial});
}

TEST_P(DMTicketsAgriPrinting, APrinterRowSetsTheReportUpAsItsPageSwitchAndBinFlagsSay)
{
    // The first four members go into the printer row, the others are what the report must then
    // hold.
    struct Case {
        int pageModifications, bin1Enabled, bin2Enabled, pdfOpen;
        int copies;
        const char *firstBin, *otherBin;
    };
    // In the first case bin 1 is on and bin 2 off, so the first page gets "Upper" and the other
    // pages "Default". In the third both bins are on, but the page switch is 0, so the bins stay
    // "Default" and copies is 0 instead of the row's 4. Its pdfOpen of 7 shows that any value
    // other than zero counts as yes.
    const Case cases[] = {
        {1, 1, 0, 1, 4, "Upper", "Default"},
        {1, 0, 1, 0, 4, "Default", "Lower"},
        {0, 1, 1, 7, 0, "Default", "Default"}, // layout, printer and PDF only
    };
    for (const Case &c : cases) {
        // One printer row at a time, or the settings of the previous case could be the ones read.
        db()->execSQL("DELETE FROM vndrel30_ticket_number_printer");
        addPrinter("Office", c.pageModifications, c.bin1Enabled, c.bin2Enabled, c.pdfOpen);
        // A new module for each case, so that nothing the report took from the last row can carry
        // over into this one.
        agri.reset();
        makeAgri();
        const std::string label = "page " + std::to_string(c.pageModifications) + " bins " + std::to_string(c.bin1Enabled) + std::to_string(c.bin2Enabled);
        EXPECT_EQ(report()->GetTicketFormatFileName(), layout) << label;
        EXPECT_EQ(agri->GetReportFileName(), layout) << label;
        EXPECT_EQ(report()->GetPrinterName(), "Scale House") << label;
        EXPECT_EQ(report()->PDFFileNameFormat, "grain-%ld.pdf") << label;
        EXPECT_EQ(report()->frxPDFExport1->DefaultPath, dir.filePath("pdf")) << label;
        EXPECT_EQ(report()->frxPDFExport1->OpenAfterExport, c.pdfOpen != 0) << label;
        EXPECT_EQ(report()->Copies, c.copies) << label;
        EXPECT_EQ(report()->PrintMode, c.pageModifications ? 1 : 0) << label;
        EXPECT_EQ(report()->PrintOnSheet, c.pageModifications ? 3 : 0) << label;
        EXPECT_EQ(report()->FirstPageBin, c.firstBin) << label;
        EXPECT_EQ(report()->OtherPagesBin, c.otherBin) << label;
    }
}

TEST_P(DMTicketsAgriPrinting, PrintByNumberPreviewsThatTicketAndToldOfAnUnknownOne)
{
    addPrinter("Office");
    makeAgri();
    openGrain();
    const int first = addTicket(30000);
    addTicket(31000);
    PrintWindows windows;
    windows.report = report();
    // The first ticket is not the current one, as another was added after it; a preview that
    // ignored the typed number would show the second.
    windows.serialToType = QString::number(first);
    agri->ActionPrintTicketByNumber->trigger();
    ASSERT_EQ(windows.previews.size(), 1);
    EXPECT_EQ(windows.previews.first(), QList<int>{first});

    // Messages are counted from here, so exactly one new message is asked for below.
    const int shown = int(answerer->texts().size());
    windows.serialToType = "9999";
    agri->ActionPrintTicketByNumber->trigger();
    // Still the one preview from the number that was found.
    EXPECT_EQ(windows.previews.size(), 1) << "no preview of a ticket that is not there";
    ASSERT_EQ(answerer->texts().size(), shown + 1);
    EXPECT_EQ(answerer->texts().last(), "There is no Ticket with serial number 9999 in grain_a.");
}

// The database refusing the look-up (the table gone): Print Ticket by Number tells it in the box
// and the error goes no further than the menu; with the table back the same number previews.
TEST_P(DMTicketsAgriPrinting, PrintByNumberTheDatabaseRefusesIsTold)
{
    addPrinter("Office");
    makeAgri();
    openGrain();
    const int first = addTicket(30000);
    PrintWindows windows;
    windows.report = report();
    windows.serialToType = QString::number(first);
    // Renaming the table under the open module makes the look-up fail in the database itself, and
    // keeps the tickets for the second half of the test.
    db()->execSQL("ALTER TABLE grain_a RENAME TO grain_a_away");
    const qsizetype shown = answerer->texts().size();
    EXPECT_FALSE(ErrorRanOut([&] { agri->ActionPrintTicketByNumber->trigger(); })) << "the error went up through the toolkit";
    ASSERT_EQ(answerer->texts().size(), shown + 1);
    // Only the table's name is looked for, because each engine words a missing table in its own
    // way.
    EXPECT_TRUE(answerer->texts().last().contains("grain_a")) << answerer->texts().last().toStdString();
    EXPECT_TRUE(windows.previews.isEmpty());

    db()->execSQL("ALTER TABLE grain_a_away RENAME TO grain_a");
    // The operator still types the same number, so the refused attempt must have left the module
    // able to look it up again.
    agri->ActionPrintTicketByNumber->trigger();
    ASSERT_EQ(windows.previews.size(), 1);
    EXPECT_EQ(windows.previews.first(), QList<int>{first});
}

TEST_P(DMTicketsAgriPrinting, AListOfTicketsPreviewsTogether)
{
    addPrinter("Office");
    makeAgri();
    openGrain();
    const int first = addTicket(30000);
    const int second = addTicket(31000);
    PrintWindows windows;
    windows.report = report();
    // The numbers are handed over in descending order but expected in ascending order: the preview
    // does not follow the order of the list.
    agri->PrintTickets({QString::number(second), QString::number(first)});
    ASSERT_EQ(windows.previews.size(), 1);
    EXPECT_EQ(windows.previews.first(), (QList<int>{first, second}));
}

TEST_P(DMTicketsAgriPrinting, TheDriverSignsIntoTheTicketWhichStaysInEdit)
{
    makeAgri();
    openGrain();
    grain()->append();
    col("gross")->setAsInteger(20000);
    grain()->post();
    const int serial = col("serial_number")->asInteger();
    // The weights a site's own triggers or an import left in the row.
    db()->execSQL("UPDATE grain_a SET ticket_tare = 2000, ticket_net = 18000 WHERE serial_number = :s", {serial});
    // The UPDATE went past the dataset, which would otherwise go on showing the weights it read
    // before.
    grain()->refresh();

    FakePadScript script;
    // The pad works from the script itself and not from a copy: the results set further down take
    // effect, and the captures can be read from it afterwards.
    const FakePadInstalled pad(script);
    script.result = TSignaturePad::CaptureCancel;
    emit agri->cxEditRepositoryTicketImageDriverSignature->customClick(nullptr, 0);
    EXPECT_TRUE(col("image_driver_signature")->isNull()) << "a cancelled capture changes nothing";

    // Leaves any edit the cancelled capture may have begun, so the Edit state checked below can
    // come only from the second capture.
    grain()->cancel();
    script.result = TSignaturePad::CaptureOk;
    emit agri->cxEditRepositoryTicketImageDriverSignature->customClick(nullptr, 0);
    ASSERT_EQ(script.captures.size(), 2);
    // The driver is shown the gross of 20000, although the row also holds a ticket_net of 18000.
    EXPECT_EQ(script.captures.last(), "Signature|Weight: 20000");
    EXPECT_EQ(grain()->state(), Data::DatasetState::Edit) << "not posted";
    QImage picture;
    // The field must hold a whole PNG, not just some bytes, for the picture to load.
    ASSERT_TRUE(picture.loadFromData(col("image_driver_signature")->asBytes(), "PNG"));
    EXPECT_EQ(picture.size(), QSize(320, 120));
    grain()->post();
    // The signature is kept in a table of its own under the ticket's serial number, and one row is
    // expected there after both captures.
    EXPECT_EQ(count("SELECT COUNT(*) FROM grain_a_image_driver_signature WHERE serial_number = :s", {serial}), 1) << "stored with the ticket";
}

// Runs each test above once per ticket engine, with the engine in the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, DMTicketsAgriPrinting, AllTicketEngines, ticketEngineName);

} // namespace
