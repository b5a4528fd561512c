#include <QFile>
#include <QPainter>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <gtest/gtest.h>

#include "CupsScheduler.h"
#include "Helper/System/PrintUtils.h"
#include "Platform/Print/CupsPrinterBackend.h"
#include "Platform/Print/SystemPrinter.h"
#include "Reports/Printers/DMPrinter.h"
#include "support/WaitFor.h"

namespace {

// The real back end against a scheduler of the test's own.
class CupsPrintingTest : public testing::Test {
protected:
    void SetUp() override
    {
        scheduler = std::make_unique<CupsScheduler>();
        ASSERT_TRUE(scheduler->isRunning()) << scheduler->error().toStdString();
        ASSERT_TRUE(scheduler->addQueue(QStringLiteral("Ticket_Printer"), true)) << scheduler->error().toStdString();
        ASSERT_TRUE(scheduler->addQueue(QStringLiteral("Yard_Printer"), false)) << scheduler->error().toStdString();
        Print::SetBackend(nullptr);
        Print::SystemPrinter::Instance().Clear();
    }
    void TearDown() override
    {
        Print::SetBackend(nullptr);
        Print::SystemPrinter::Instance().Clear();
        scheduler.reset();
    }
    std::unique_ptr<CupsScheduler> scheduler;
};

TEST_F(CupsPrintingTest, QueuesPapersAndInputSlotsComeFromTheScheduler)
{
    Print::CupsPrinterBackend backend;
    QStringList names;
    for (const Print::PrinterEntry &entry : backend.printers())
        names << entry.device;
    EXPECT_EQ(names, (QStringList{"Ticket_Printer", "Yard_Printer"}));
    EXPECT_EQ(backend.defaultPrinterName(), "Ticket_Printer");
    EXPECT_TRUE(backend.printers().value(0).port.startsWith("file://"));

    const std::optional<Print::DeviceCapability> papers = backend.papers("Ticket_Printer");
    ASSERT_TRUE(papers);
    const struct {
        QPageSize::PageSizeId size;
        int number;
    } expected[] = {{QPageSize::Letter, 1}, {QPageSize::Legal, 5}, {QPageSize::A4, 9}, {QPageSize::Tabloid, 3}};
    for (const auto &e : expected) {
        const qsizetype at = papers->keys.indexOf(QPageSize::key(e.size));
        ASSERT_GE(at, 0) << QPageSize::key(e.size).toStdString() << " in " << papers->keys.join(',').toStdString();
        EXPECT_EQ(papers->numbers.at(at), e.number) << QPageSize::key(e.size).toStdString();
    }
    const qsizetype a4 = papers->keys.indexOf(QStringLiteral("A4"));
    EXPECT_EQ(papers->sizes.at(a4), QSize(2100, 2970)) << "tenths of a millimetre";

    const std::optional<Print::DeviceCapability> bins = backend.bins("Ticket_Printer");
    ASSERT_TRUE(bins);
    EXPECT_EQ(bins->numbers, (QList<int>{1, 2, 4})) << bins->keys.join(',').toStdString();
    EXPECT_EQ(bins->names, (QStringList{"Top", "Bottom", "Manual"}));
    EXPECT_FALSE(backend.bins("No_Such_Queue")) << "an unknown queue cannot be asked";

    // The lookups over the real back end.
    TDMPrinter lookups;
    EXPECT_EQ(lookups.GetPrinterName(), "Ticket_Printer");
    EXPECT_EQ(lookups.GetBinCount(), 3);
    EXPECT_EQ(lookups.GetBinNumber(QString(), "Bottom"), 2) << bins->names.join(',').toStdString();
    EXPECT_GE(lookups.GetPaperCount(), 4);
}

TEST_F(CupsPrintingTest, AJobOnTheCurrentPrinterReachesTheQueuesFileWithItsBin)
{
    TNamedNumberList bins;
    GetBinNames(&bins, 1);
    ASSERT_EQ(Print::SystemPrinter::Instance().DeviceName(), "Yard_Printer");
    SelectPrinterBin(2);
    SelectPaper(9);

    QPrinter printer(QPrinter::HighResolution);
    Print::SystemPrinter::Instance().ApplyTo(printer);
    EXPECT_EQ(printer.printerName(), "Yard_Printer");
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    printer.setDocName(QStringLiteral("Ticket 1001"));
    {
        QPainter painter;
        ASSERT_TRUE(painter.begin(&printer));
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 24));
        painter.drawText(QPointF(300, 600), QStringLiteral("Ticket 1001"));
        painter.end();
    }
    ASSERT_TRUE(WaitFor([&] { return scheduler->completedJobs(QStringLiteral("Yard_Printer")) == 1; }, 60000));
    QFile file(scheduler->outputFile(QStringLiteral("Yard_Printer")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray job = file.readAll();
    EXPECT_TRUE(job.startsWith("%!PS")) << "the queue's driver writes PostScript";
    EXPECT_TRUE(job.contains("%%HiResBoundingBox: 0 0 595.00 842.00")) << "an A4 page";
    EXPECT_TRUE(job.contains("%%EOF"));
    EXPECT_FALSE(QFileInfo::exists(scheduler->outputFile(QStringLiteral("Ticket_Printer")))) << "nothing on the other queue";
    EXPECT_EQ(scheduler->jobAttribute(1, "job-name"), QStringList{"Ticket 1001"});
    EXPECT_EQ(scheduler->jobAttribute(1, "media-source"), QStringList{"bottom"}) << "the job asks for the lower tray";
}

} // namespace
