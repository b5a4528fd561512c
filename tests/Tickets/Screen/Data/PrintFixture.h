/*
 * Prepares a ticket print module that tests can drive without a real printer, dialog or mail
 * server. SetUp opens a fresh SQLite database, registers the ticket table, points the report
 * engine at PDF output and creates the print module last, once the tables it reads exist. Tests
 * add tickets and printer rows through the helpers, then read the outcome from jobs, the PDF files
 * in dir and cashSaleAsked. The printer factory, the cash sale dialog and the DM pointers are
 * shared by the whole process, so TearDown has to put back those it changed.
 */
#pragma once

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <memory>

#include "Database/Log/DMLog.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Mail/Data/DMEmailSettings.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "Mail/SmtpSinkMail.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Report/Engine/ReportPrinters.h"
#include "Printers/FakePrinters.h"
#include "Reports/Printers/DMPrinter.h"
#include "Reports/Printers/DMTicketPrinter.h"
#include "Tickets/Data/Dialogs/CashSaleDialog.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Data/TicketsFixture.h"
#include "support/Operator/PreviewCloser.h"
#include "support/Data/SmallTicketLayout.h"

// One printer row of the ticket table "yard_a" on this computer.
struct PrinterRow {
    QString printer = QStringLiteral("Office");
    int operation = 2;
    int enabled = 1;
    int pdfWrite = 0;
    int pdfEmail = 0;
    QString pdfFolder;
    QString nameFormat;
    int pages = 1;
    int preview = 0;
    int barcodeOnly = 0;
};

// The standard ticket module over the ticket table "yard_a" (label "Scale", prefix "Y-") of a
// fresh SQLite database, with fake printers "Office" (the default) and "Label" whose jobs are
// written as PDF files, a small ticket layout, the log and alerts, and mail settings of the
// test's own.
class PrintFixture : public TicketsFixture {
protected:
    void SetUp() override
    {
        TicketsFixture::SetUp();
        // Removed here and again in TearDown, so mail settings neither come in from an earlier
        // test nor stay behind for a later one.
        QFile::remove(TDMEmailSettings::SettingsFileName());
        DMLog = new TDMLog;
        printers = std::make_unique<FakePrinters>();
        printers->add(QStringLiteral("Office"), {{QStringLiteral("Tray 1"), 257}});
        printers->add(QStringLiteral("Label"), {});
        printers->setDefault(QStringLiteral("Office"));
        // The report engine takes its printer names from this list, not from FakePrinters, so a
        // printer added above must be named here too.
        Report::SetReportPrinterSource([] { return QStringList{QStringLiteral("Office"), QStringLiteral("Label")}; });
        DMPrinter = new TDMPrinter(nullptr);
        // The file is numbered before the name is added: the first printer made writes job0.pdf
        // and its name is jobs[0]. An entry stands for a printer that was made, whether or not a
        // page followed. The lambda uses this fixture, so it must not stay installed after the
        // test.
        Report::ReportEngine::setPrinterFactory([this](const QString &name) {
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(dir.filePath(QStringLiteral("job%1.pdf").arg(jobs.size())));
            jobs << name;
            return printer;
        });
        writeLayout();
        // Stands in for the dialog: it notes the serial number asked about and answers 0 at once,
        // so no window holds up the test.
        CashSaleDialog() = [this](const QString &, int serial, bool) {
            cashSaleAsked << serial;
            return 0;
        };
        sqliteFile = useFreshSqliteFile();
        connect();
        ASSERT_TRUE(module->IsConnected());
        UpdateMasterDataSchemas();
        {
            // Creating the module makes the register table, so this must come before the insert;
            // the module itself is not needed after the block.
            std::unique_ptr<TDMTicketNumber> register_(Ui::Create<TDMTicketNumber>(nullptr));
            db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description, label, prefix, prefix_seperator, next_ticket_number) "
                          "VALUES ('yard_a', 'Yard A', 'Scale', 'Y', '-', 100)");
        }
        { std::unique_ptr<TDMTicketPrinter> rows(Ui::Create<TDMTicketPrinter>(nullptr)); }
        // Leaves no printer rows but those a test writes with addPrinter.
        db()->execSQL("DELETE FROM vndrel30_ticket_number_printer");
        // Loaded after the register row is in, so that "yard_a" can be among the ticket tables
        // read.
        DMLookupTables = new TDMLookupTables;
        DMLookupTables->LoadTicketTables();
        // The ticket module makes the table with its companions; the screen's module then only
        // reads them.
        QFile::remove(TDMFolderUtils().GetSettingsFolder() + "/TDMTickets_settings.ini");
        { std::unique_ptr<TDMTickets> tickets(Ui::Create<TDMTickets>(nullptr)); }
        ASSERT_TRUE(module->TableExists("yard_a_attachment"));
        // Switched off only after the modules above have made their tables; the check before it
        // stops the test if the attachment table is missing.
        module->SchemaUpdateEnabled = false;
        provideInboundQuery();
        QFile::remove(TDMFolderUtils().GetDefaultSettingsFolder() + "/TDMTicketsPrint_settings.ini");
        print.reset(Ui::Create<TDMTicketsPrint>(nullptr));
        // The table name goes in as an identifier, while the where clause is raw SQL text that a
        // test can replace.
        print->QueryTicket->macroByName("table_name").setAsIdentifier("yard_a");
        print->QueryTicket->macroByName("where_clause").setAsRaw(QString());
    }

    void TearDown() override
    {
        // The module goes first, while the database, the log and the printers it was made over
        // still exist.
        print.reset();
        CashSaleDialog() = nullptr;
        // Drops the lambda that holds this fixture; the next line gives the engine the system's
        // own printer list again.
        Report::ReportEngine::setPrinterFactory(nullptr);
        Report::SetReportPrinterSource([] { return QPrinterInfo::availablePrinterNames(); });
        delete DMPrinter;
        DMPrinter = nullptr;
        printers.reset();
        TDMTicketPrinter::FreeSharedEventAlerter();
        delete DMLog;
        DMLog = nullptr;
        TicketsFixture::TearDown();
        QFile::remove(TDMEmailSettings::SettingsFileName());
    }

    // The incomplete-ticket list's query, where the data folder has none yet.
    void provideInboundQuery()
    {
        // A script that is already there is left as it is. One written here is not removed
        // afterwards, so later tests find it and return early.
        QFile file(module->GetCommonSQLFolderName() + "/DMTickets/QueryTicketInbound.sql");
        if (file.exists() || !file.open(QIODevice::WriteOnly))
            return;
        file.write("SELECT t1.* FROM \"&table_name\" t1 &where_clause\n");
    }

    // The file name and folder must match the report_file_name and report_path that addPrinter
    // stores, or the rows would point at no layout.
    void writeLayout()
    {
        layoutFile = dir.filePath(QStringLiteral("ticket.fr3"));
        WriteSmallTicketLayout(layoutFile);
    }

    // A stored ticket; its number is the register's next one unless given.
    int addTicket(int ticketNumber = 0)
    {
        // Zero or a negative number is stored as NULL, which leaves the numbering to the database
        // side. The fixed date keeps printed text the same on each run.
        db()->execSQL("INSERT INTO yard_a (ml_uuid, ticket_number, ticket_date, parent_serial_number) VALUES (:u, :n, :d, -2)",
                      {QUuid::createUuid().toString(), ticketNumber > 0 ? QVariant(ticketNumber) : QVariant(), QDateTime(QDate(2026, 12, 17), QTime(9, 30))});
        // Returns the row's serial number, not its ticket number: addTicket(1001) on an empty
        // table gives the new row's key, not 1001. The highest serial is taken to be the row just
        // inserted.
        return count("SELECT MAX(serial_number) FROM yard_a");
    }
    // Stores a one-colour PNG of 8 by 8 pixels, encoded in memory. The serial number is the one
    // addTicket returned.
    void addPicture(int serialNumber, QColor colour)
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        db()->execSQL("INSERT INTO yard_a_attachment (serial_number, mime_type, attachment_data) VALUES (:s, 'image/png', :d)",
                      {serialNumber, png});
    }
    int lastAttachment() { return count("SELECT MAX(row_id) FROM yard_a_attachment"); }

    void addPrinter(const PrinterRow &row)
    {
        // The row is tied to this computer by its machine ID, and the printer name serves as the
        // description as well.
        db()->execSQL("INSERT INTO vndrel30_ticket_number_printer (table_name, machine_id, printer_name, description, ticket_operation, enabled, "
                      "pdf_write, pdf_email, pdf_folder, pdf_file_name_format, num_of_pages, preview, barcode_only, report_path, "
                      "report_file_name) VALUES ('yard_a', :m, :p, :dsc, :o, :e, :w, :x, :f, :n, :g, :v, :b, :rp, 'ticket.fr3')",
                      {TDMDatabase::GetMachineID(), row.printer, row.printer, row.operation, row.enabled, row.pdfWrite, row.pdfEmail, row.pdfFolder,
                       row.nameFormat, row.pages, row.preview, row.barcodeOnly, dir.path()});
        reloadPrinters();
    }
    void reloadPrinters()
    {
        // Rows written by plain SQL do not show in a dataset that is already open; closing and
        // opening it runs its query again.
        Data::Dataset *rows = print->DataSourceTicketPrinter->dataSet();
        rows->close();
        rows->open();
    }

    // Mail goes to the sink by SMTP.
    void useSink(const SmtpSink &sink)
    {
        SendMailToSink(sink);
    }

    // Closes each preview as it opens, counting them.
    void closePreviews() { previewCloser = std::make_unique<PreviewCloser>(); }
    // Gives 0 until closePreviews is called; calling that again starts a new count.
    int previews() const { return previewCloser ? previewCloser->closed() : 0; }

    // Holds the layout and the job files. It is declared first and so destroyed last among these
    // members.
    QTemporaryDir dir;
    QString layoutFile;
    QStringList jobs;
    QList<int> cashSaleAsked;
    std::unique_ptr<PreviewCloser> previewCloser;
    std::unique_ptr<FakePrinters> printers;
    std::unique_ptr<TDMTicketsPrint> print;
};
