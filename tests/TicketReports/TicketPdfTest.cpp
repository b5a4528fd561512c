/*
 * Exports weighed tickets as PDFs through the report module and reads the files back, both as text
 * and as document properties. The fixture stores one ticket, loads the shipped layout and selects
 * the ticket; a test then sets folder and name format, exports, and compares file name, contents
 * and the messages told to the user. A derived fixture swaps the printer for one that writes a
 * PDF, to tell filed pages from printed ones. Other tests cover awkward file names, folders that
 * can't be used, a full disk and weigh-in tickets.
 */
#include <QAction>
#include <QPdfDocument>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "Helper/System/VersionHelpers.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Sys/Program/VdError.h"
#include "Reports/Tickets/DMReportCustomTicket.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "TicketReportFixture.h"
#include "support/Fakes/SmallDisk.h"

namespace {

// Needs the pdftotext program on the path. -layout keeps a label and its figure on one line, which
// PrintedWeight depends on, and the last dash sends the text to standard output. If the program
// can't be started the expectation fails and the text is empty.
QString PdfText(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(30000));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A weighed ticket of the table "tickets_a" in the shipped ticket layout.
class TicketPdf : public TicketReportFixture {
protected:
    void SetUp() override
    {
        TicketReportFixture::SetUp();
        if (IsSkipped())
            return;
        // The weights agree with each other: 41250 gross less 15320 tare is 25930 net.
        db()->execSQL("INSERT INTO tickets_a (serial_number, ticket_number, ml_uuid, truck_id, gross, tare, total_tare, net) "
                      "VALUES (7, 100231, { fn CONVERT(:u, uuid) }, 'T-9', 41250, 15320, 15320, 25930)",
                      {newUuid()});
        report = std::make_unique<TDMReportCustomTicket>();
        // The layout is loaded before the ticket is selected, because selecting prepares the pages
        // from it.
        report->LoadTicketFormat(QStringLiteral(VENDREL_SOURCE_DATA_DIR "/Report/default_ticket-2025.fr3"));
        report->SelectTicket("tickets_a", 7);
    }

    void TearDown() override
    {
        // The report is released before the base fixture takes down what it was built on.
        report.reset();
        TicketReportFixture::TearDown();
    }

    QTemporaryDir dir;
    std::unique_ptr<TDMReportCustomTicket> report;
};

TEST_P(TicketPdf, TicketFileIsWrittenInANewFolderWithItsWeightsAndFacts)
{
    const QString folder = dir.filePath("pdf/2026/12");
    report->SetPDFPath(folder);
    EXPECT_TRUE(QFileInfo(folder).isDir()) << "all three missing levels are made";
    report->SetPDFSubject("Outbound");
    report->PDFFileNameFormat = "Scale Ticket";
    // Starts disabled, so finding it enabled after the export shows that the export did it.
    QAction print;
    print.setEnabled(false);
    report->PrintAction = &print;
    EXPECT_TRUE(report->ExportTicketPDF(100231));

    const QString path = QDir(folder).filePath("Scale Ticket 100231.pdf");
    EXPECT_EQ(report->GetPDFFileName(), path);
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(print.isEnabled());
    const QString text = PdfText(path);
    // The weights are stored as plain numbers, 41250 for instance, and the layout prints them with
    // a thousands separator as 41,250.
    for (const char *expected : {"100231", "41,250", "15,320", "25,930", "T-9"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << " missing from\n" << text.toStdString();

    QPdfDocument doc;
    ASSERT_EQ(doc.load(path), QPdfDocument::Error::None);
    using F = QPdfDocument::MetaDataField;
    // ExportTicketPDF uses the name format, a space and the ticket number as the title, without
    // ".pdf". ExportPDFFormatted puts the full file name there instead, as
    // NamesStayInsideTheFolder checks.
    EXPECT_EQ(doc.metaData(F::Title).toString(), "Scale Ticket 100231");
    EXPECT_EQ(doc.metaData(F::Subject).toString(), "Scale Ticket 100231") << "the subject set before does not survive";
    EXPECT_EQ(doc.metaData(F::Author).toString(), "Vendrel");
    EXPECT_EQ(doc.metaData(F::Creator).toString(), GetProductNameAndVersion());
    EXPECT_TRUE(doc.metaData(F::Producer).toString().contains("\\\\"));
    // Two minutes either way leave room for a slow run, while a wrong time zone or a fixed date
    // would still fail.
    EXPECT_LE(qAbs(doc.metaData(F::CreationDate).toDateTime().secsTo(QDateTime::currentDateTime())), 120);

    // The same name again replaces the file without a question.
    const int dialogs = int(answerer->texts().size());
    // Cutting the file to 10 bytes makes the replacement visible: a size above 1000 afterwards can
    // only come from a new export.
    QFile::resize(path, 10);
    EXPECT_TRUE(report->ExportTicketPDF(100231));
    EXPECT_GT(QFileInfo(path).size(), 1000);
    EXPECT_EQ(answerer->texts().size(), dialogs);
    EXPECT_TRUE(report->FDQueryTicket->isActive()) << "exporting leaves the selection open for printing";
}

// The shipped layout's footer says when the ticket was printed. A ticket filed as a PDF and not
// printed does not say so; once its pages went to a printer, the paper and a PDF of those pages
// say "Printed" with the time. The printer here writes what it is given as a PDF, to be read.
class TicketPrintedPdf : public TicketPdf {
protected:
    void SetUp() override
    {
        TicketPdf::SetUp();
        if (IsSkipped())
            return;
        // Copied into the lambda by value, because the factory is called after this function has
        // returned.
        const QString paper = paperFile();
        Report::ReportEngine::setPrinterFactory([paper](const QString &) {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(paper);
            return printer;
        });
        // The factory ignores the printer's name, so no such printer has to be installed. The
        // print dialog is off because it would wait for an answer.
        report->SetPrinterName(QStringLiteral("Office_Printer"));
        report->SetShowPrintDialog(false);
    }
    void TearDown() override
    {
        // The factory is set on the class, not on this report, so it would otherwise stay in place
        // for tests that run later.
        Report::ReportEngine::setPrinterFactory(nullptr);
        TicketPdf::TearDown();
    }

    QString paperFile() const { return dir.filePath("paper.pdf"); }
    // A different name for each call keeps the earlier PDFs, so every text comes from its own
    // file.
    QString filedText(const QString &name)
    {
        report->SetPDFPath(dir.path());
        report->PDFFileNameFormat = name;
        EXPECT_TRUE(report->ExportTicketPDF(100231));
        return PdfText(QDir(dir.path()).filePath(name + " 100231.pdf"));
    }
};

TEST_P(TicketPrintedPdf, APdfSaysPrintedOnlyOfPagesThatWentToAPrinter)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Has to come before PrintPrepared(): printing marks the prepared pages, and a later export of
    // the same pages carries the mark.
    const QString filed = filedText("Filed");
    EXPECT_TRUE(filed.contains("100231")) << filed.toStdString();
    EXPECT_FALSE(filed.contains("Printed")) << "filed, not printed:\n" << filed.toStdString();

    report->PrintPrepared(false, 1);
    const QString paper = PdfText(paperFile());
    EXPECT_TRUE(paper.contains("Printed " + today)) << paper.toStdString();
    const QString copy = filedText("Copy");
    EXPECT_TRUE(copy.contains("Printed " + today)) << "a PDF of the printed pages:\n" << copy.toStdString();

    // Prepared again, the pages are new and not printed.
    report->SelectTicket("tickets_a", 7);
    EXPECT_FALSE(filedText("Again").contains("Printed"));
}

// Tests written for TicketPdf are not repeated here. GoogleTest ties them to the fixture named in
// TEST_P, not to classes derived from it.
INSTANTIATE_TEST_SUITE_P(Engines, TicketPrintedPdf, testing::Values(TicketEngine::SQLite), ticketEngineName);

TEST_P(TicketPdf, NamesStayInsideTheFolder)
{
    struct Case {
        // ExportTicketPDF takes the format literally and appends a space, the number and ".pdf",
        // so an empty format gives " 8.pdf" with a leading space.
        bool formatted; // ExportPDFFormatted, else ExportTicketPDF
        const char *format;
        int number;
        const char *file;
    };
    // For the formatted export, the number goes in once however many placeholders there are:
    // "%x%x%x" with 6 gives 6.pdf. An empty format gives the number alone. A ".PDF" ending in
    // capitals is kept, while "%d.txt" gets ".pdf" added and becomes 3.txt.pdf. The colon in "At
    // 12:30 %d" is dropped, and "../x%ld" loses its path and becomes x123.pdf.
    const Case cases[] = {
        {true, "%ld.pdf", 123, "123.pdf"},     {true, "", 123, "123.pdf"},          {true, "Ticket %ld.PDF", 4, "Ticket 4.PDF"},
        {true, "%d.txt", 3, "3.txt.pdf"},      {true, "At 12:30 %d", 2, "At 1230 2.pdf"}, {true, "%s%n", 5, "5.pdf"},
        {true, "%x%x%x", 6, "6.pdf"},          {true, "../x%ld", 123, "x123.pdf"},  {false, "Tkt.A", 5, "Tkt.A 5.pdf"},
        {false, "", 8, " 8.pdf"},              {false, "Shipment.pdf", 9, "Shipment.pdf 9.pdf"},
    };
    const QString folder = dir.filePath("out");
    for (const Case &c : cases) {
        // Emptying the folder first lets the listing below be compared with exactly one name.
        // SetPDFPath has to follow, since it makes the folder again.
        QDir(folder).removeRecursively();
        report->SetPDFPath(folder);
        report->PDFFileNameFormat = QString::fromLatin1(c.format);
        if (c.formatted) {
            EXPECT_TRUE(report->ExportPDFFormatted(c.number)) << c.format;
            EXPECT_EQ(report->frxPDFExport1->Info.title, QString::fromLatin1(c.file));
            EXPECT_EQ(report->frxPDFExport1->Info.subject, QString::fromLatin1(c.file));
        } else
            EXPECT_TRUE(report->ExportTicketPDF(c.number)) << c.format;
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QString::fromLatin1(c.file)}) << c.format;
        EXPECT_EQ(report->GetPDFFileName(), QDir(folder).filePath(QString::fromLatin1(c.file)));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{}) << "nothing lands beside the folder";

    // With ExportTicketPDF a path in the format is refused with an exception, unlike the formatted
    // export above, which drops the path and goes on.
    report->PDFFileNameFormat = "../Tkt";
    EXPECT_THROW(report->ExportTicketPDF(1), VdError);
    EXPECT_THROW(report->SetPDFFileName(""), VdError);
    // A name that ends in a slash has a folder but no file part, and is refused like the empty
    // name.
    EXPECT_THROW(report->SetPDFFileName(dir.filePath("folder/")), VdError);
}

TEST_P(TicketPdf, AFolderThatCannotBeMadeGivesTheUserDataFolder)
{
    // A plain file stands where the folder's parent would have to be, so "file/sub" can't be
    // created whatever rights the test runs with.
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    report->SetPDFPath(dir.filePath("file/sub"));
    EXPECT_EQ(report->frxPDFExport1->DefaultPath, TDMFolderUtils().GetUserDataFolder());
    // The fallback does not stick: the next usable folder is taken as given.
    report->SetPDFPath(dir.path());
    EXPECT_EQ(report->frxPDFExport1->DefaultPath, dir.path());
}

TEST_P(TicketPdf, AFailedExportIsToldAndReportedAsNotWritten)
{
    const QString path = dir.filePath("gone/ticket.pdf");
    // SetPDFFileName accepts a path in a missing folder without creating it, unlike SetPDFPath, so
    // the failure comes at the export.
    report->SetPDFFileName(path);
    EXPECT_EQ(report->GetPDFFileName(), path);
    EXPECT_FALSE(report->ExportPDF());
    ASSERT_FALSE(answerer->texts().isEmpty());
    // The message is a headline, the full path and then the reason, separated by blank lines.
    EXPECT_TRUE(answerer->texts().last().startsWith("PDF export failed.\n\n" + path + "\n\nThe file ")) << answerer->texts().last().toStdString();
    EXPECT_TRUE(answerer->texts().last().contains("the folder does not exist")) << answerer->texts().last().toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_P(TicketPdf, AFullDiskFailsTheExportAndKeepsTheFileBefore)
{
    SmallDisk disk(1024);
    VENDREL_REQUIRE_SMALL_DISK(disk);
    report->SetPDFPath(disk.path());
    report->PDFFileNameFormat = "Scale Ticket";
    // The first export runs while the disk still has room. It supplies the good file whose bytes
    // are compared after the failed one.
    ASSERT_TRUE(report->ExportTicketPDF(100231));
    const QString path = disk.filePath("Scale Ticket 100231.pdf");
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray before = written.readAll();
    // Closed here and opened again by its path after the failed export, so that a file put in its
    // place would be the one read.
    written.close();
    ASSERT_GT(before.size(), 1000);

    disk.fill();
    const qsizetype dialogs = answerer->texts().size();
    EXPECT_FALSE(report->ExportTicketPDF(100231)) << "a reprint onto the full disk is no PDF";
    // Exactly one message for the failed export, so the user is not told twice.
    ASSERT_EQ(answerer->texts().size(), dialogs + 1);
    EXPECT_TRUE(answerer->texts().last().startsWith("PDF export failed.")) << answerer->texts().last().toStdString();
    EXPECT_TRUE(answerer->texts().last().contains("the disk is full")) << answerer->texts().last().toStdString();
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), before) << "the good PDF stays as it was";
    // Hidden files are listed too, or a leftover whose name starts with a dot would go unnoticed.
    // For the same reason the disk's own .filler is part of the expected list.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{".filler", "Scale Ticket 100231.pdf"}))
        << "no part-written file is left";
}

// The figure printed after a weight's label on the shipped layout, "" when the line holds none.
QString PrintedWeight(const QString &text, const QString &label)
{
    // Spaces and tabs are skipped but not line breaks, so an empty weight can't pick up the figure
    // of the next line. "Tare:   14,000" gives "14,000", "Net:" with nothing behind it gives "",
    // and a missing label gives "(no label)", which equals no expected value.
    const QRegularExpression line(QRegularExpression::escape(label) + QStringLiteral("[ \\t]*([0-9,]*)"));
    const QRegularExpressionMatch match = line.match(text);
    return match.hasMatch() ? match.captured(1) : QStringLiteral("(no label)");
}

// A weigh-in ticket prints the one weighing as the gross or the tare it was stored in and no
// net; its stored row keeps the weighing as net, which the completion reads.
TEST_P(TicketPdf, AWeighInTicketPrintsWhatWasWeighedAndNoNet)
{
    struct Case {
        const char *name;
        int parent, gross, tare, totalTare, net;
        const char *printedGross, *printedTare, *printedNet;
    };
    // In the weigh-in rows net repeats the single weighing, 41000 or 38500, yet must not be
    // printed. The completed row has 41000 less 14000, so its net of 27000 is printed.
    const Case cases[] = {
        {"weighed in empty, the weighing in tare", -1, 0, 41000, 41000, 41000, "", "41,000", ""},
        {"weighed in loaded, the weighing in gross", -1, 38500, 0, 0, 38500, "38,500", "", ""},
        {"a completed ticket prints all three", -2, 41000, 14000, 14000, 27000, "41,000", "14,000", "27,000"},
    };
    // Counts from 21, clear of serial 7 stored by SetUp. The ticket number follows from it: serial
    // 21 gives 100321 and the file "Ticket 100321.pdf".
    int serial = 20;
    for (const Case &c : cases) {
        ++serial;
        db()->execSQL("INSERT INTO tickets_a (serial_number, ticket_number, ml_uuid, truck_id, parent_serial_number, gross, tare, "
                      "total_tare, net, ticket_unit) VALUES (:s, :n, { fn CONVERT(:u, uuid) }, 'T-9', :p, :g, :t, :tt, :net, 'lb')",
                      {serial, 100300 + serial, newUuid(), c.parent, c.gross, c.tare, c.totalTare, c.net});
        report->SelectTicket("tickets_a", serial);
        report->SetPDFPath(dir.filePath("weights"));
        report->PDFFileNameFormat = "Ticket";
        ASSERT_TRUE(report->ExportTicketPDF(100300 + serial)) << c.name;
        const QString pdf = dir.filePath(QStringLiteral("weights/Ticket %1.pdf").arg(100300 + serial));
        const QString text = PdfText(pdf);
        // With screenshots asked for, the tickets are kept beside them to be read.
        if (const QString shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !shots.isEmpty() && QDir().mkpath(shots))
            QFile::copy(pdf, QDir(shots).filePath(QStringLiteral("weigh-in-ticket-%1.pdf").arg(serial)));
        EXPECT_EQ(PrintedWeight(text, "Gross:"), QLatin1String(c.printedGross)) << c.name << "\n" << text.toStdString();
        EXPECT_EQ(PrintedWeight(text, "Tare:"), QLatin1String(c.printedTare)) << c.name << "\n" << text.toStdString();
        EXPECT_EQ(PrintedWeight(text, "Net:"), QLatin1String(c.printedNet)) << c.name << "\n" << text.toStdString();
        // Leaving net off the paper must not be done by clearing it in the table, so the stored
        // value is read again after the export.
        EXPECT_EQ(count("SELECT net FROM tickets_a WHERE serial_number = :s", {serial}), c.net)
            << c.name << ": the stored row stays as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketPdf, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
