#pragma once

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "Unattended/Common/TodaysLog.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Devices/Scale/DMScale.h"
#include "Devices/DigitalIO/ModbusServerThread.h"
#include "Devices/DigitalIO/Seamaxhelpers.h"
#include "EndToEnd/Site/IndicatorProcess.h"
#include "EndToEnd/Site/SiteSetup.h"
#include "Platform/Print/PrinterBackend.h"
#include "Platform/Print/SystemPrinter.h"
#include "Platform/Report/Engine/ReportPrinters.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/GridRecordCards.h"
#include "Platform/Ui/Controls/ImageSlider.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/Led.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Printers/CupsScheduler.h"
#include "Reports/Printers/DMPrinter.h"
#include "Unattended/Common/UnattendedFixture.h"
#include "Unattended/GenericTerminal/Screens/FrameUnattendedTouchXARN.h"
#include "support/Operator/Dialogs.h"

// The Generic industry's terminal on the yard of the module's tests: its scale reads the
// indicator simulator on a pseudo-terminal; with an I/O module its lamps are the coils of a
// Modbus server; with printing its ticket table prints on a queue of a scheduler of the test's
// own that writes into a file.
class GenericKioskFixture : public UnattendedFixture {
protected:
    using Button = Ui::WizardControl::Button;
    using Kiosk = TFrameUnattendedTouchXARN;

    void SetUp() override
    {
        UnattendedFixture::SetUp();
        if (IsSkipped())
            return;
        ForgetTodaysLog();
        ASSERT_TRUE(indicator.start(0)) << indicator.error().toStdString();
        {
            // The scale first opens the port of the last test; a refusal is answered.
            DialogAnswerer stale(Ui::mbOK);
            PointTheScaleAt(indicator.device());
        }
        settings([](TWeighOutSettings &s) {
            s.WeighOutViewType = 0;
            s.PageTransitionEffect = 0;
        });
    }

    void TearDown() override
    {
        frame.reset();
        SeaMAXCloseDevice();
        SeaMAXEndSearch();
        if (scheduler) {
            delete DMPrinter;
            DMPrinter = nullptr;
            Report::SetReportPrinterSource(nullptr);
            Print::SetBackend(nullptr);
            Print::SystemPrinter::Instance().Clear();
            scheduler.reset();
        }
        UnattendedFixture::TearDown();
    }

    void settings(const std::function<void(TWeighOutSettings &)> &change)
    {
        TWeighOutSettings weighOut;
        change(weighOut);
        weighOut.Save();
    }

    // The terminal as the tile makes it: it opens its scale itself, and reads the indicator's
    // weight of the moment, not the strings its line kept from before the weight was played.
    void open()
    {
        ASSERT_TRUE(indicator.drain()) << indicator.device().toStdString();
        frame = std::make_unique<Kiosk>(nullptr);
        frame->resize(1366, 700);
        frame->show();
    }

    void useModule()
    {
        module = std::make_unique<ModbusServerThread>();
        settings([&](TWeighOutSettings &s) { s.IODeviceIPAddress = module->address(); });
    }

    // A queue of the test's scheduler, a layout, and the printing columns of tickets_a.
    void usePrinting(const QVariantMap &columns = {})
    {
        scheduler = std::make_unique<CupsScheduler>();
        ASSERT_TRUE(scheduler->isRunning()) << scheduler->error().toStdString();
        ASSERT_TRUE(scheduler->addQueue(Queue, true)) << scheduler->error().toStdString();
        Report::SetReportPrinterSource([] { return QPrinterInfo::availablePrinterNames(); });
        DMPrinter = new TDMPrinter(nullptr);
        QFile layout(dir.filePath("ticket.fr3"));
        ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
        layout.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport Version=\"6.0\"><TfrxReportPage Name=\"Page1\" "
                     "PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\"><TfrxMasterData Name=\"MD\" Top=\"0\" Height=\"20\" "
                     "DataSetName=\"Ticket\"><TfrxMemoView Name=\"N\" Left=\"0\" Top=\"0\" Width=\"400\" Height=\"18\" "
                     "Text=\"Generic [Ticket.&#34;truck_id&#34;] [Ticket.&#34;net&#34;]\"/></TfrxMasterData></TfrxReportPage></TfrxReport>\n");
        layout.close();
        registerRow(QVariantMap{{"report_path", dir.path()}, {"report_file_name", "ticket.fr3"}, {"printer_name", Queue.toLower()}, {"copies", 1},
                                {"pdf_write", 0}, {"pdf_folder", pdfFolder()}, {"pdf_file_name_format", "%ld"}, {"report_print_mode", 0},
                                {"report_print_on_sheet", 0}});
        if (!columns.isEmpty())
            registerRow(columns);
    }
    void registerRow(const QVariantMap &columns)
    {
        for (auto it = columns.cbegin(); it != columns.cend(); ++it)
            db()->execSQL(QStringLiteral("UPDATE vndrel30_ticket_number SET %1 = :v WHERE table_name = 'tickets_a'").arg(it.key()), {it.value()});
    }

    // The indicator shows the weight and the terminal's gauge has taken it. The bound is generous:
    // on a loaded machine the terminal may read late, and the wait ends as soon as it has read.
    void weigh(int weight)
    {
        ASSERT_TRUE(indicator.playWeight(weight));
        ASSERT_TRUE(WaitFor([&] { return frame->Weight() == weight && frame->ScaleModule()->GetWeight() == weight; }, 30000))
            << "weight " << weight << " not taken, have " << frame->Weight();
    }

    int page() const { return frame->dxWizardControl1->activePageIndex(); }
    QPushButton *button(Button kind) const { return frame->dxWizardControl1->button(kind); }
    void press(Button kind)
    {
        QPushButton *pushed = button(kind);
        ASSERT_TRUE(pushed->isVisible() && pushed->isEnabled()) << pushed->objectName().toStdString() << " on page " << page();
        QTest::mouseClick(pushed, Qt::LeftButton);
    }
    void tapCard(int wizardPage, const QString &text)
    {
        Ui::GridRecordCards *cards = frame->CardViewOfPage(wizardPage)->records();
        QCoreApplication::processEvents();
        for (int row = 0; row < cards->recordCount(); ++row)
            if (cards->card(row)->property("text").toString().contains(text)) {
                QTest::mouseClick(cards->card(row), Qt::LeftButton);
                return;
            }
        FAIL() << "no card shows " << text.toStdString();
    }
    QString current(Data::Query *list, const char *field) const { return list->fieldByName(QString::fromLatin1(field))->asString(); }

    // From the scale at zero to the Operation page: TT, ACME and the truck.
    void toOperationPage(const QString &truck)
    {
        weigh(0);
        ASSERT_TRUE(WaitFor([&] { return page() == Kiosk::PageVehicleType; }, 5000));
        tapCard(Kiosk::PageVehicleType, "TT");
        press(Button::Next);
        tapCard(Kiosk::PageOwner, "ACME");
        press(Button::Next);
        tapCard(Kiosk::PageTruck, truck);
        press(Button::Next);
        ASSERT_EQ(page(), Kiosk::PageOperation);
    }
    // On to the Print page: Weigh Out, C1, O1 and the lot.
    void toPrintPage(const QString &truck, const QString &lot = QStringLiteral("M1"))
    {
        ASSERT_NO_FATAL_FAILURE(toOperationPage(truck));
        QTest::mouseClick(frame->cxButtonWeighOut, Qt::LeftButton);
        ASSERT_EQ(page(), Kiosk::PageCustomer);
        tapCard(Kiosk::PageCustomer, "C1");
        press(Button::Next);
        ASSERT_EQ(page(), Kiosk::PageOrder);
        tapCard(Kiosk::PageOrder, "O1");
        press(Button::Next);
        ASSERT_EQ(page(), Kiosk::PageOrderItem);
        tapCard(Kiosk::PageOrderItem, lot);
        press(Button::Next);
        ASSERT_EQ(page(), Kiosk::PagePrint);
    }

    int ticketRows(const QString &table = QStringLiteral("tickets_a")) { return count(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)); }
    int lastSerial(const QString &table = QStringLiteral("tickets_a"))
    {
        return count(QStringLiteral("SELECT MAX(serial_number) FROM \"%1\"").arg(table));
    }
    QString pdfFolder() const { return dir.filePath("pdf"); }
    QStringList pdfs() const { return QDir(pdfFolder()).entryList({"*.pdf"}, QDir::Files, QDir::Name); }
    int jobs() const { return scheduler->completedJobs(Queue); }
    bool jobsSettleAt(int expected) const
    {
        WaitFor([&] { return jobs() >= expected; }, 60000);
        WaitFor([] { return false; }, 500);
        return jobs() == expected;
    }
    QStringList logLines() const { return frame->cxMemoProcessLog->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
    // The process log's lines without their date and time.
    QStringList processLog() const
    {
        QStringList lines;
        for (const QString &line : logLines())
            lines << line.mid(line.indexOf(QStringLiteral(": ")));
        return lines;
    }

    const QString Queue = QStringLiteral("Generic_Printer");
    IndicatorProcess indicator;
    std::unique_ptr<ModbusServerThread> module;
    std::unique_ptr<CupsScheduler> scheduler;
    QTemporaryDir dir;
    std::unique_ptr<Kiosk> frame;
};
