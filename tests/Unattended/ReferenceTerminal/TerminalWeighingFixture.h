#pragma once

#include <QDir>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUuid>

#include "Database/DMDatabase.h"
#include "Devices/Scale/ManualWeight.h"
#include "Mail/Data/DMEmailSettings.h"
#include "Mail/SmtpSink.h"
#include "Platform/Print/PrinterBackend.h"
#include "Platform/Print/SystemPrinter.h"
#include "Platform/Report/Engine/ReportPrinters.h"
#include "Printers/CupsScheduler.h"
#include "Reports/Printers/DMPrinter.h"
#include "Reports/Tickets/DMReportCustomTicket.h"
#include "TerminalFixture.h"

// The terminal with what a driver's Print reaches: a print queue of a scheduler of the test's
// own that prints into a file, a ticket layout, the ticket printer rows of this computer, and
// e-mail settings that send to a loopback SMTP sink (e-mail off until a test turns it on).
class TerminalWeighingFixture : public TerminalFixture {
protected:
    using Button = Ui::WizardControl::Button;
    using Page = TFrameUnattendedTouch2::Page;

    void SetUp() override
    {
        scheduler = std::make_unique<CupsScheduler>();
        ASSERT_TRUE(scheduler->isRunning()) << scheduler->error().toStdString();
        ASSERT_TRUE(scheduler->addQueue(Queue, true)) << scheduler->error().toStdString();
        TerminalFixture::SetUp();
        if (IsSkipped())
            return;
        Report::SetReportPrinterSource([] { return QPrinterInfo::availablePrinterNames(); });
        DMPrinter = new TDMPrinter(nullptr);
        QFile::remove(TDMEmailSettings::SettingsFileName());
        QFile layout(dir.filePath("ticket.fr3"));
        ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
        layout.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport Version=\"6.0\"><TfrxReportPage Name=\"Page1\" "
                     "PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\"><TfrxMasterData Name=\"MD\" Top=\"0\" Height=\"20\" "
                     "DataSetName=\"Ticket\"><TfrxMemoView Name=\"N\" Left=\"0\" Top=\"0\" Width=\"400\" Height=\"18\" "
                     "Text=\"Kiosk [Ticket.&#34;truck_id&#34;] [Ticket.&#34;gross&#34;]\"/></TfrxMasterData></TfrxReportPage></TfrxReport>\n");
        layout.close();
        db()->execSQL("UPDATE vndrel30_ticket_number SET label = 'Ticket #' WHERE table_name IN ('tickets_a', 'shipment_ticket')");
        DMLookupTables->LoadTicketTables();
        settings([](TWeighOutSettings &s) { s.SetAllowInOut(true); });
    }

    void TearDown() override
    {
        frame.reset();
        delete DMPrinter;
        DMPrinter = nullptr;
        Report::SetReportPrinterSource(nullptr);
        QFile::remove(TDMEmailSettings::SettingsFileName());
        TerminalFixture::TearDown();
        Print::SetBackend(nullptr);
        Print::SystemPrinter::Instance().Clear();
        scheduler.reset();
    }

    // One ticket printer row of this computer; the columns given replace the defaults (the
    // queue, every operation, paper on, no PDF).
    void printerRow(const QVariantMap &columns = {})
    {
        QVariantMap row{{"table_name", "tickets_a"}, {"printer_name", Queue}, {"description", "Kiosk"}, {"enabled", 1},
                        {"report_path", dir.path()}, {"report_file_name", "ticket.fr3"}, {"pdf_write", 0}, {"pdf_email", 0},
                        {"pdf_folder", pdfFolder()}, {"pdf_folder_include", 0}, {"ticket_operation", 3}, {"num_of_pages", 1},
                        {"machine_id", TDMDatabase::GetMachineID()}};
        for (auto it = columns.cbegin(); it != columns.cend(); ++it)
            row.insert(it.key(), it.value());
        QStringList marks;
        for (int i = 0; i < row.size(); ++i)
            marks << QStringLiteral(":v%1").arg(i);
        db()->execSQL(QStringLiteral("INSERT INTO vndrel30_ticket_number_printer (%1) VALUES (%2)").arg(row.keys().join(", "), marks.join(", ")),
                      row.values());
        DMLookupTables->LoadTicketPrinters();
    }
    void noPrinterRows()
    {
        db()->execSQL("DELETE FROM vndrel30_ticket_number_printer");
        DMLookupTables->LoadTicketPrinters();
    }

    void mailToSink()
    {
        TDMEmailSettings mail;
        mail.IdSMTPSettings.Host = "127.0.0.1";
        mail.IdSMTPSettings.Port = sink.port();
        mail.IdSMTPSettings.Tag = 1;
        mail.IdMessageSettings.FromAddress = "kiosk@north.example";
    }

    QString pdfFolder() const { return dir.filePath("pdf"); }
    QStringList pdfs() const { return QDir(pdfFolder()).entryList({"*.pdf"}, QDir::Files, QDir::Name); }
    int jobs() const { return scheduler->completedJobs(Queue); }
    // Every job sent so far is done, and no more than `expected` came.
    bool jobsSettleAt(int expected) const
    {
        WaitFor([&] { return jobs() >= expected; }, 60000);
        WaitFor([] { return false; }, 500);
        return jobs() == expected;
    }

    // From the first selection page through the driver's taps to the Operation page: TT, ACME
    // and the truck.
    void toOperationPage(const QString &truck)
    {
        ASSERT_EQ(page(), Page::PageVehicleType);
        tapCard(Page::PageVehicleType, "TT");
        press(Button::Next);
        tapCard(Page::PageOwner, "ACME");
        press(Button::Next);
        tapCard(Page::PageTruck, truck);
        press(Button::Next);
        ASSERT_EQ(page(), Page::PageOperation);
    }

    // From the Zero page on to the Print page: the truck, the operation's button, C1, O1, M1, Z1.
    void toPrintPage(const QString &truck, QPushButton *operation)
    {
        weigh(0);
        ASSERT_NO_FATAL_FAILURE(toOperationPage(truck));
        ASSERT_TRUE(operation->isEnabled()) << operation->objectName().toStdString();
        QTest::mouseClick(operation, Qt::LeftButton);
        ASSERT_EQ(page(), Page::PageCustomer);
        tapCard(Page::PageCustomer, "C1");
        press(Button::Next);
        tapCard(Page::PageOrder, "O1");
        press(Button::Next);
        tapCard(Page::PageOrderItem, "M1");
        press(Button::Next);
        tapCard(Page::PageZone, "Z1");
        press(Button::Next);
        ASSERT_EQ(page(), Page::PagePrint);
    }

    // The truck made current as the driver's taps make it: its type and owner first.
    void chooseTruck(const QString &truck)
    {
        TDMUnattended *data = frame->DataModule();
        const QString type = count("SELECT 1 FROM vndrel30_truck WHERE truck_id = :t AND vehicle_type = 'QD'", {truck}) ? "QD" : "TT";
        ASSERT_TRUE(data->QueryVehicleType->locate("type", type));
        ASSERT_TRUE(data->QueryOwner->locate("owner", type == "QD" ? "BOLT" : "ACME"));
        ASSERT_TRUE(data->QueryTruck->locate("truck_id", truck));
    }

    // A weigh-in of the truck stored by another computer; its serial number.
    int weighedInElsewhere(const QString &truck)
    {
        db()->execSQL("INSERT INTO tickets_a (truck_id, customer_id, contract_id, item, tare, gross, parent_serial_number, ml_uuid, "
                      "ticket_date, ticket_date_date) VALUES (:t, 'C1', 'O1', 'M1', 14000, 0, -1, :u, CURRENT_TIMESTAMP, CURRENT_DATE)",
                      {truck, QUuid::createUuid().toString(QUuid::WithoutBraces)});
        return count("SELECT MAX(serial_number) FROM tickets_a");
    }
    // Every row of the truck in tickets_a, oldest first.
    QList<QVariantMap> rowsOf(const QString &truck)
    {
        QList<QVariantMap> rows;
        Data::Query query;
        query.setConnection(db());
        query.setSql("SELECT serial_number FROM tickets_a WHERE truck_id = :t ORDER BY serial_number");
        query.paramByName("t").setValue(truck);
        query.open();
        for (query.first(); !query.eof(); query.next())
            rows << storedRow("tickets_a", query.fieldByName("serial_number")->asInteger());
        return rows;
    }

    int ticketRows(const QString &table = QStringLiteral("tickets_a")) { return count(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)); }
    QString printMessage() const
    {
        for (QWidget *group : {frame->dxLayoutGroupPrintPrinted, frame->dxLayoutGroupPrintWeighedIn, static_cast<QWidget *>(frame->dxLayoutGroupPrintFailed)})
            if (group->isVisibleTo(frame.get()))
                return qobject_cast<Ui::MarkupLabel *>(group)->markup();
        return QString();
    }

    // The kiosk's own words for the end of a save.
    QString printedText() const
    {
        return halvenrow() ? QStringLiteral("The Ticket is printing") : QStringLiteral("Your Ticket has been printed.\r\n\r\nPlease move off the scale.");
    }
    QString weighedInText() const
    {
        return halvenrow() ? QStringLiteral("Your Truck has been Weighed In\r\n\r\nPlease move off the scale")
                           : QStringLiteral("Your Truck has been Weighed In.\r\n\r\nPlease move off the scale.");
    }
    QString notStoredText() const
    {
        return halvenrow() ? QStringLiteral("Your Ticket could not be saved.\r\n\r\nPlease see the scale office.")
                           : QStringLiteral("Your Ticket could not be completed.\r\n\r\nPlease see the scale office.");
    }

    // The card held to the reader once the reader is open.
    void holdCard(const QByteArray &card)
    {
        ASSERT_TRUE(WaitFor([&] { return frame->CardReader()->IsPortOpen(); }, 10000)) << "the reader did not open";
        reader->writeLine("\\x02" + card + "\\r\\n");
    }

    const QString Queue = QStringLiteral("Kiosk_Printer");
    std::unique_ptr<CupsScheduler> scheduler;
    QTemporaryDir dir;
    SmtpSink sink;
};
