/*
 * Checks that moving through the list of ticket printers sets up the report from the current row:
 * layout, printer name, copies, bins and PDF folder. The fixture stores two printer rows, reloads
 * the lookup tables and then creates the tickets object, an order that the test without printers
 * repeats after deleting the rows. Opening the tickets applies the first row, and stepping to the
 * next one applies the second.
 */
#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include "Database/DMDatabase.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "Platform/Ui/Core/Component.h"
#include "Reports/Tickets/DMReportCustomTicket.h"
#include "TicketReportFixture.h"

namespace {

// Two ticket printers of "tickets_a" (described "Yard A") on this computer: the first with its
// page settings, first-page bin and PDF sub-folders, the second with a layout that was moved.
class TicketPrinters : public TicketReportFixture {
protected:
    void SetUp() override
    {
        TicketReportFixture::SetUp();
        if (IsSkipped())
            return;
        QFile layout(dir.filePath("office.fr3"));
        ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
        layout.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport Version=\"6.0\"><TfrxReportPage Name=\"Page1\"/></TfrxReport>\n");
        layout.close();
        // Both rows share the bins: the first is enabled and the second is not, so "Upper" must
        // reach the report while "Lower" must not.
        const QString insert = QStringLiteral(
            "INSERT INTO vndrel30_ticket_number_printer (table_name, printer_name, description, enabled, report_path, report_file_name, "
            "copies, enable_page_modifications, bin1, bin1_enabled, bin2, bin2_enabled, pdf_folder, pdf_folder_include, "
            "pdf_folder_date_format, pdf_file_name_format, pdf_open, machine_id) VALUES ('tickets_a', :printer, :d, 1, :path, :file, "
            ":copies, :modify, 'Upper', 1, 'Lower', 0, :pdf, 13, 'yyyy-mm-dd', 'T%ld', 0, :m)");
        db()->execSQL(insert, {"Yard", "Office", dir.path(), "office.fr3", 3, 1, dir.filePath("pdf"), TDMDatabase::GetMachineID()});
        // The folder "moved" is not created, so the layout named in this row can't be found and
        // the report has to ask for it.
        db()->execSQL(insert, {"Gate", "Gate", dir.filePath("moved"), "gate.fr3", 1, 0, dir.filePath("pdf"), TDMDatabase::GetMachineID()});
        DMLookupTables->LoadTicketPrinters();
        tickets.reset(Ui::Create<TDMTickets>(nullptr));
    }

    QTemporaryDir dir;
};

TEST_P(TicketPrinters, TheCurrentPrinterRowSetsUpTheReport)
{
    TDMReportCustomTicket &report = *tickets->DMReportCustomTicket;
    openTickets(); // the printer list follows the ticket's table
    ASSERT_EQ(tickets->FDMemTableTicketPrinter->recordCount(), 2);
    EXPECT_EQ(report.TicketFormatFile, dir.filePath("office.fr3"));
    EXPECT_EQ(report.GetPrinterName(), "Yard");
    EXPECT_EQ(report.Copies, 3);
    EXPECT_EQ(report.FirstPageBin, "Upper");
    EXPECT_EQ(report.OtherPagesBin, "Default") << "a bin that is not enabled stays as it was";
    EXPECT_EQ(report.PDFFileNameFormat, "T%ld");
    // Below the configured folder come the computer's name, the printer label and the date, as in
    // pdf/<computer>/Yard A/2026-12-31.
    const QString folder = QDir(dir.filePath("pdf")).filePath(Sys::ComputerName() + "/Yard A/" + QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(report.frxPDFExport1->DefaultPath, folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // The second row's layout is gone: the operator cancels, the default format stands in and is
    // remembered for the row; its page settings are off, so the first row's copies remain.
    QTimer rejecter;
    QObject::connect(&rejecter, &QTimer::timeout, [] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
                dialog->reject();
    });
    // Started before next(), because the file dialog opens inside that call and blocks it. The
    // timer repeats every 50 ms until it finds the dialog visible and cancels it.
    rejecter.start(50);
    tickets->FDMemTableTicketPrinter->next();
    const QString fallback = QDir(report.ReportFolder).filePath("default_ticket-2025.fr3");
    EXPECT_EQ(report.TicketFormatFile, fallback);
    EXPECT_EQ(report.GetPrinterName(), "Gate");
    EXPECT_EQ(report.Copies, 3);
    EXPECT_EQ(tickets->FDMemTableTicketPrinter->fieldByName("report_file_name")->asString(), "default_ticket-2025.fr3");
    const qsizetype asked = answerer->texts().size();
    // Going to the first row and on again applies the second row a second time. An unchanged count
    // of messages shows that its layout was found.
    tickets->FDMemTableTicketPrinter->first();
    tickets->FDMemTableTicketPrinter->next();
    EXPECT_EQ(answerer->texts().size(), asked) << "the remembered layout is not asked for again";
}

TEST_P(TicketPrinters, ATableWithoutPrintersIsTold)
{
    db()->execSQL("DELETE FROM vndrel30_ticket_number_printer");
    // The lookup tables still hold the deleted printers until they are loaded again, and the
    // tickets object is made anew after that.
    DMLookupTables->LoadTicketPrinters();
    tickets.reset(Ui::Create<TDMTickets>(nullptr));
    openTickets();
    tickets->PrintTickets({"1"});
    ASSERT_FALSE(answerer->texts().isEmpty());
    EXPECT_TRUE(answerer->texts().last().startsWith("There are no Ticket Printers defined for this Ticket Table."));
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketPrinters, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
