#pragma once

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "Unattended/Common/TodaysLog.h"
#include "Database/DMDatabase.h"
#include "Devices/Readers/DMCardReader2.h"
#include "Devices/Readers/DMCardReader2Settings.h"
#include "Devices/Scale/DMScale.h"
#include "Devices/DigitalIO/ModbusServerThread.h"
#include "Devices/DigitalIO/Seamaxhelpers.h"
#include "Devices/SimulatorLink.h"
#include "Devices/ToolProcess.h"
#include "EndToEnd/Site/IndicatorProcess.h"
#include "EndToEnd/Site/SiteSetup.h"
#include "Unattended/FuelDepotKiosk/FuelDepotFixture.h"
#include "Mail/Data/DMEmailSettings.h"
#include "Mail/SmtpSink.h"
#include "Platform/Print/PrinterBackend.h"
#include "Platform/Print/SystemPrinter.h"
#include "Platform/Report/Engine/ReportPrinters.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/GridRecordCards.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Printers/CupsScheduler.h"
#include "Reports/Printers/DMPrinter.h"
#include "Unattended/FuelDepotKiosk/Screens/FrameUnattendedTouchQOV.h"
#include "support/Operator/Dialogs.h"

// The fuel-depot kiosk as the unattended tile opens it, on the depot of the module's tests: its
// scale reads the indicator simulator on a pseudo-terminal, with an I/O module its lamps are the
// coils of a Modbus server, it prints on a queue of a scheduler of the test's own that prints
// into a file, and it mails to a loopback SMTP sink (e-mail off until a test turns it on). The
// site's company is "1" and its default table "shipment_ticket".
class FuelDepotKioskFixture : public FuelDepotFixture {
protected:
    using Button = Ui::WizardControl::Button;
    using Page = TFrameUnattendedTouchQOV::Page;

    void SetUp() override
    {
        scheduler = std::make_unique<CupsScheduler>();
        ASSERT_TRUE(scheduler->isRunning()) << scheduler->error().toStdString();
        ASSERT_TRUE(scheduler->addQueue(Queue, true)) << scheduler->error().toStdString();
        FuelDepotFixture::SetUp();
        if (IsSkipped())
            return;
        // The kiosk makes its own module.
        kiosk.reset();
        setDefaultTable("shipment_ticket");
        settings([](TWeighOutSettings &s) {
            s.DefaultCompanyID = "1";
            s.SetAllowInOut(true);
            s.OperationCompleteMessageDuration = 600;
        });
        ForgetTodaysLog();
        ASSERT_TRUE(indicator.start(0)) << indicator.error().toStdString();
        {
            // The scale first opens the port of the last test, which by now may be another
            // process's pseudo-terminal; a refusal is answered.
            DialogAnswerer stale(Ui::mbOK);
            PointTheScaleAt(indicator.device());
        }
        arguments = {QStringLiteral("vendrel")};
        Report::SetReportPrinterSource([] { return QPrinterInfo::availablePrinterNames(); });
        DMPrinter = new TDMPrinter(nullptr);
        QFile::remove(TDMEmailSettings::SettingsFileName());
        QFile layout(dir.filePath("ticket.fr3"));
        ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
        layout.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport Version=\"6.0\"><TfrxReportPage Name=\"Page1\" "
                     "PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\"><TfrxMasterData Name=\"MD\" Top=\"0\" Height=\"20\" "
                     "DataSetName=\"Ticket\"><TfrxMemoView Name=\"N\" Left=\"0\" Top=\"0\" Width=\"400\" Height=\"18\" "
                     "Text=\"Depot [Ticket.&#34;truck_id&#34;] [Ticket.&#34;gross&#34;]\"/></TfrxMasterData></TfrxReportPage></TfrxReport>\n");
        layout.close();
        db()->execSQL("UPDATE vndrel30_ticket_number SET label = 'Ticket #'");
        DMLookupTables->LoadTicketTables();
    }

    void TearDown() override
    {
        frame.reset();
        SeaMAXCloseDevice();
        SeaMAXEndSearch();
        Sys::ResetCommandLineArguments();
        delete DMPrinter;
        DMPrinter = nullptr;
        Report::SetReportPrinterSource(nullptr);
        QFile::remove(TDMEmailSettings::SettingsFileName());
        FuelDepotFixture::TearDown();
        Print::SetBackend(nullptr);
        Print::SystemPrinter::Instance().Clear();
        scheduler.reset();
    }

    static void settings(const std::function<void(TWeighOutSettings &)> &change)
    {
        TWeighOutSettings weighOut;
        change(weighOut);
        weighOut.Save();
    }

    // The kiosk made and shown as the tile does, its scale opened.
    void open()
    {
        Sys::SetCommandLineArguments(arguments);
        frame.reset(Ui::Create<TFrameUnattendedTouchQOV>(nullptr));
        frame->resize(1366, 700);
        frame->show();
        frame->OpenScale();
    }

    // The reader's simulator, sending each card once; the kiosk's reader is pointed at it once
    // the kiosk is open.
    void useCardReader()
    {
        reader = std::make_unique<Tool>(VENDREL_INDICATOR_SIM,
                                        QStringList{QStringLiteral("--pty"), QStringLiteral("--control"), QStringLiteral("--once")} + readerLink.arguments());
        ASSERT_FALSE(reader->lineStarting(QStringLiteral("PTY "), 30000).isEmpty());
        readerDevice = readerLink.path();
        arguments << QStringLiteral("--cardreader-name") << QStringLiteral("Gate");
    }
    void pointTheReader()
    {
        Data::Dataset *port = frame->CardReader()->GetSettings()->QueryPort;
        port->edit();
        port->fieldByName(QStringLiteral("port_name"))->setValue(readerDevice);
        port->post();
    }
    // A card held to the open reader.
    void holdCard(const QByteArray &card)
    {
        ASSERT_TRUE(WaitFor([&] { return frame->CardReader()->IsPortOpen(); }, 10000)) << "the reader did not open";
        reader->writeLine("\\x02" + card + "\\r\\n");
    }

    void useModule()
    {
        module = std::make_unique<ModbusServerThread>();
        arguments << QStringLiteral("--iodevice-address") << module->address();
    }

    // The indicator shows the weight and the kiosk has taken it.
    void weigh(int weight, bool moving = false)
    {
        ASSERT_TRUE(indicator.playWeight(weight, moving));
        ASSERT_TRUE(WaitFor([&] { return frame->Weight() == weight && !frame->ScaleModule()->NoData; }, 30000))
            << "weight " << weight << " not taken, have " << frame->Weight();
        // The indicator sends every 100 ms: a weight equal to the last one is taken by then too.
        WaitFor([] { return false; }, 250);
    }

    int page() const { return frame->dxWizardControl1->activePageIndex(); }
    QString infoPanel() const { return frame->dxWizardControl1->findChild<QLabel *>(QStringLiteral("WizardInfoPanel"))->text(); }
    QPushButton *button(Button kind) const { return frame->dxWizardControl1->button(kind); }
    void press(Button kind)
    {
        QPushButton *pushed = button(kind);
        // A button that has just come up takes taps once its short guard is over, as a driver's
        // next tap comes.
        WaitFor([&] { return !frame->dxWizardControl1->isTapGuarded(kind); }, 5000);
        ASSERT_TRUE(pushed->isVisible() && pushed->isEnabled()) << pushed->objectName().toStdString() << " on page " << page();
        QTest::mouseClick(pushed, Qt::LeftButton);
    }
    // A tap on a card of the page's carousel.
    void tapCard(int wizardPage, const QString &text)
    {
        Ui::GridRecordCards *cards = frame->CardViewOfPage(wizardPage)->records();
        QCoreApplication::processEvents();
        for (int row = 0; row < cards->recordCount(); ++row)
            if (cards->card(row)->property("text").toString().contains(text)) {
                QTest::mouseClick(cards->card(row), Qt::LeftButton);
                return;
            }
        FAIL() << "no card on page " << wizardPage << " shows " << text.toStdString();
    }

    // The driver's road to the Print page of a weigh-in: ACME's T1 with TR1 for Cole's O-17,
    // DIESEL, load L1.
    void weighInToPrintPage()
    {
        weigh(0);
        ASSERT_EQ(page(), Page::PageOperation);
        QTest::mouseClick(frame->cxButtonWeighIn, Qt::LeftButton);
        ASSERT_EQ(page(), Page::PageCategory);
        ASSERT_NO_FATAL_FAILURE(tapToThePrintPage());
    }
    // From the Category page of a weigh-in, the cards of that road and Next on each page;
    // `onEachPage` looks at each page first.
    void tapToThePrintPage(const std::function<void(int page)> &onEachPage = {})
    {
        const struct {
            int page;
            const char *card;
        } taps[] = {{Page::PageCategory, "Joe's Fuels"}, {Page::PageCustomer, "C1"}, {Page::PageOrder, "O-17"}, {Page::PageOrderItem, "DIESEL"},
                    {Page::PageStation, "L1"},           {Page::PageOwner, "ACME"},  {Page::PageTruck, "T1"},   {Page::PageTrailer1, "TR1"}};
        for (const auto &tap : taps) {
            ASSERT_EQ(page(), tap.page);
            if (onEachPage)
                onEachPage(tap.page);
            ASSERT_NO_FATAL_FAILURE(tapCard(tap.page, QString::fromUtf8(tap.card)));
            ASSERT_NO_FATAL_FAILURE(press(Button::Next));
        }
        ASSERT_EQ(page(), Page::PagePrint);
    }

    // One ticket printer row of this computer; the columns given replace the defaults (the
    // queue, every operation, paper on, no PDF).
    void printerRow(const QVariantMap &columns = {})
    {
        QVariantMap row{{"table_name", "shipment_ticket"}, {"printer_name", Queue}, {"description", "Depot"}, {"enabled", 1},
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

    void mailToSink()
    {
        TDMEmailSettings mail;
        mail.IdSMTPSettings.Host = "127.0.0.1";
        mail.IdSMTPSettings.Port = sink.port();
        mail.IdSMTPSettings.Tag = 1;
        mail.IdMessageSettings.FromAddress = "kiosk@depot.example";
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

    int ticketRows(const QString &table = QStringLiteral("shipment_ticket"))
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table));
    }
    // The message the Print page shows the driver; empty while the selections show.
    QString printMessage() const
    {
        for (Ui::MarkupLabel *group : {frame->dxLayoutGroupMsgPrintComplete, frame->dxLayoutGroupMsgWeighInComplete, frame->dxLayoutGroupMsgSaveFailed})
            if (group->isVisibleTo(frame.get()))
                return group->markup();
        return QString();
    }

    // The frame's log entries, as "type|message1|message2|message3".
    QStringList frameLog(const QString &type = QString())
    {
        QStringList entries;
        Data::MemTable *log = DMLog->FDMemTableLog;
        for (log->first(); !log->eof(); log->next()) {
            if (log->fieldByName("Category")->asString() != "TFrameUnattendedTouchQOV")
                continue;
            if (!type.isEmpty() && log->fieldByName("Type")->asString() != type)
                continue;
            entries << QStringList{log->fieldByName("Type")->asString(), log->fieldByName("Message1")->asString(),
                                   log->fieldByName("Message2")->asString(), log->fieldByName("Message3")->asString()}
                           .join('|');
        }
        return entries;
    }
    std::string frameLogText(const QString &type = QString()) { return frameLog(type).join(QLatin1Char('\n')).toStdString(); }

    const QString Queue = QStringLiteral("Depot_Printer");
    std::unique_ptr<CupsScheduler> scheduler;
    QTemporaryDir dir;
    SmtpSink sink;
    IndicatorProcess indicator;
    std::unique_ptr<ModbusServerThread> module;
    SimulatorLink readerLink;
    std::unique_ptr<Tool> reader;
    QString readerDevice;
    QStringList arguments;
    std::unique_ptr<TFrameUnattendedTouchQOV> frame;
};
