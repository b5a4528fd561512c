/*
 * Runs report layouts given as XML through preparation, the preview's PDF export and printing, and
 * compares the prepared texts or the PDF read back with expected values. The layouts have a master
 * band over the dataset "Load", which reads an in-memory table, so records and field definitions
 * can be changed in code. Every test gets a fixture of its own with the same three records, and
 * may alter data, layout or options freely. A change to records, aliases, visibility or
 * orientation takes effect in the next prepareReport(), which rebuilds the pages that the checks
 * read.
 */
#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QStandardPaths>

#include "LayoutXml.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Report/Engine/PagePainter.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Report/Preview/PreviewControl.h"
#include "ReportFixture.h"
#include "support/Data/PdfWords.h"
#include "support/Operator/Dialogs.h"
#include "support/Operator/FileDialogAnswer.h"

using namespace Report;

namespace {

// Loads by customer, in customer order.
class ReportEngineTest : public ReportFixture {
protected:
    // Fields are defined before the table is opened, and records are appended once it is open.
    // "Load" is the name by which the layouts address the dataset, both in DataSetName and in
    // their expressions. The records of one customer stand together, so the grouping test gets one
    // Acme group and one Birch group.
    void SetUp() override
    {
        loads.addFieldDef(QStringLiteral("customer"), Data::FieldType::String, 20);
        loads.addFieldDef(QStringLiteral("net"), Data::FieldType::Integer);
        loads.open();
        for (const auto &[customer, net] : std::vector<std::pair<const char *, int>>{{"Acme", 100}, {"Acme", 250}, {"Birch", 40}})
            loads.appendRecord({QString::fromLatin1(customer), net});
        dataset = new ReportDataset(QStringLiteral("Load"), &loads, &loads);
        report.addDataset(dataset);
    }

    // Flattens the prepared pages into one list, page by page and in item order. Items that are
    // not text and texts that came out empty are dropped, so a matching list says nothing about
    // blank memos. Texts are taken as stored, without the PageText step that the page numbering
    // test applies.
    QStringList texts() const
    {
        QStringList list;
        for (const PreparedPage &page : report.preparedPages())
            for (const PreparedItem &item : page.items)
                if (item.kind == PreparedItem::Text && !item.text.isEmpty())
                    list << item.text;
        return list;
    }

    // The text goes into the XML attribute as it stands, so quotes and angle brackets in an
    // expression must already be written as character references, as the callers do. A top of 20
    // puts a second memo below the first, which is 18 high.
    static QByteArray memo(const char *name, const char *text, int top = 0)
    {
        return QByteArray("<TfrxMemoView Name=\"") + name + "\" Left=\"0\" Top=\"" + QByteArray::number(top)
            + "\" Width=\"300\" Height=\"18\" Text=\"" + text + "\"/>";
    }

    Data::MemTable loads;
    // Kept so that a test can add and clear field aliases after the report has been given the
    // dataset.
    ReportDataset *dataset = nullptr;
};

// A report module that writes its PDF files under names of its own attaches a filter without a
// dialog and, until it writes one, without a name. The preview's "Export PDF..." then asks where
// the file goes, as it does for a report without a filter, and writes it there.
TEST_F(ReportEngineTest, ThePreviewsPdfExportAsksForTheFileWhenTheReportsFilterKnowsNone)
{
    loadLayoutText(LayoutXml("<TfrxMasterData Name=\"MD\" Top=\"0\" Height=\"20\" DataSetName=\"Load\">"
                             + memo("L", "[Load.&#34;customer&#34;] [Load.&#34;net&#34;]") + "</TfrxMasterData>"));
    ASSERT_TRUE(report.prepareReport());
    // With ShowDialog off and no file name set, the filter neither asks nor knows where to write,
    // so the question has to come from the preview.
    PdfExportFilter filter;
    filter.ShowDialog = false;
    report.setPdfExport(&filter);
    PreviewControl preview(&report);
    const QString path = dir.filePath(QStringLiteral("Loads by Customer.pdf"));
    DialogAnswerer boxes(Ui::mbOK);
    {
        // The answer must exist before trigger(), because the file dialog opens and closes inside
        // that call. The size check straight after it relies on this, and a count of exactly one
        // also rules out that preview and filter both ask.
        FileDialogAnswer answer(path);
        preview.findChild<QAction *>(QStringLiteral("ActionExport"))->trigger();
        ASSERT_EQ(answer.shown.size(), 1) << "the file is asked for";
    }
    // A message box raised during the export would have left its text here, so an empty list means
    // that no failure was reported to the user.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QLatin1Char('\n')).toStdString();
    QPdfDocument written;
    ASSERT_EQ(written.load(path), QPdfDocument::Error::None);
    // "Birch 40" is the last of the three rows, so finding it shows that the page was written
    // through to the end of the data.
    EXPECT_TRUE(written.getAllText(0).text().contains(QStringLiteral("Birch 40")));
}

// The preview's "Export PDF..." writes the file the user names, a name typed without its type
// given ".pdf", whether the preview asks (a report without a filter) or the report's filter does;
// the file holds the report's pages as a reader copies them out.
TEST_F(ReportEngineTest, ThePreviewsPdfExportWritesTheFileTheUserNames)
{
    loadLayoutText(LayoutXml("<TfrxMasterData Name=\"MD\" Top=\"0\" Height=\"20\" DataSetName=\"Load\">"
                             + memo("L", "[Load.&#34;customer&#34;] [Load.&#34;net&#34;]") + "</TfrxMasterData>"));
    ASSERT_TRUE(report.prepareReport());
    // A name without a type gains one, so "weekly" becomes "weekly.pdf", while "weekly loads.pdf"
    // does not get a second suffix. The cases share one folder, so each must write a different
    // file: otherwise one left by an earlier case would satisfy the existence check.
    const struct {
        bool filterAsks;
        const char *typed;
        const char *written;
    } cases[] = {
        {false, "loads", "loads.pdf"},
        {false, "loads by customer.pdf", "loads by customer.pdf"},
        {true, "weekly", "weekly.pdf"},
        {true, "weekly loads.pdf", "weekly loads.pdf"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        PdfExportFilter filter;
        filter.ShowDialog = true;
        // A null filter takes the path where the preview itself asks; otherwise the filter's own
        // dialog is the one answered below.
        report.setPdfExport(c.filterAsks ? &filter : nullptr);
        PreviewControl preview(&report);
        DialogAnswerer boxes(Ui::mbOK);
        {
            FileDialogAnswer answer(dir.filePath(QString::fromUtf8(c.typed)));
            preview.findChild<QAction *>(QStringLiteral("ActionExport"))->trigger();
            ASSERT_EQ(answer.shown.size(), 1);
            EXPECT_EQ(answer.shown.first().title.toStdString(), "Export PDF");
        }
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QLatin1Char('\n')).toStdString();
        const QString written = dir.filePath(QString::fromUtf8(c.written));
        ASSERT_TRUE(QFileInfo::exists(written));
        const QString text = PdfTextAsDrawn(written);
        for (const char *line : {"Acme 100", "Acme 250", "Birch 40"})
            EXPECT_TRUE(ReadsAsWords(text, QString::fromLatin1(line))) << line << " in:\n" << text.toStdString();
        // The filter ends with this iteration, while the report belongs to the fixture and lives
        // on, so its pointer is withdrawn first.
        report.setPdfExport(nullptr);
    }
}

// The preview's "Export PDF..." proposes a file in the user's documents named after the report,
// whether the report's filter asks (a ticket's preview) or the preview does, never the program's
// working folder with an empty name.
TEST_F(ReportEngineTest, ThePreviewsPdfExportProposesTheReportsNameInTheUsersDocuments)
{
    loadLayoutText(LayoutXml("<TfrxMasterData Name=\"MD\" Top=\"0\" Height=\"20\" DataSetName=\"Load\">"
                             + memo("L", "[Load.&#34;customer&#34;]") + "</TfrxMasterData>"));
    report.setReportName(QStringLiteral("Loads by Customer"));
    ASSERT_TRUE(report.prepareReport());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_FALSE(documents.isEmpty());
    // canonicalPath() returns an empty string for a folder that does not exist. Without this step
    // a missing documents folder would compare equal to any other missing folder, and the folder
    // check would prove nothing.
    QDir().mkpath(documents);
    for (const bool filterAsks : {true, false}) {
        SCOPED_TRACE(filterAsks ? "the report's filter asks" : "the preview asks");
        PdfExportFilter filter;
        // The filter is attached in both rounds. With ShowDialog off it still has no file name, so
        // the preview asks, as in the first export test.
        filter.ShowDialog = filterAsks;
        report.setPdfExport(&filter);
        PreviewControl preview(&report);
        FileDialogAnswer answer; // looks and cancels
        preview.findChild<QAction *>(QStringLiteral("ActionExport"))->trigger();
        ASSERT_EQ(answer.shown.size(), 1);
        // Both paths are made canonical, so a symbolic link or another spelling of the same folder
        // does not count as a difference.
        EXPECT_EQ(QDir(answer.shown.first().folder).canonicalPath().toStdString(), QDir(documents).canonicalPath().toStdString());
        EXPECT_EQ(answer.shown.first().name.toStdString(), "Loads by Customer.pdf");
        report.setPdfExport(nullptr);
    }
}

// Acme's rows 100 and 250 close with "Sum 350 of 2" and Birch's single row with "Sum 40 of 1". The
// same SUM expression thus covers one group in the group footer and the whole report in the
// summary, 350 + 40 = 390. Line# does not restart with a group, which is why Birch's row is number
// 3.
TEST_F(ReportEngineTest, GroupsPrintHeadersFootersAndTheirSums)
{
    loadLayoutText(LayoutXml(
        "<TfrxReportTitle Name=\"Title\" Top=\"0\" Height=\"20\">" + memo("T", "Loads") + "</TfrxReportTitle>"
        "<TfrxGroupHeader Name=\"GH\" Top=\"30\" Height=\"20\" Condition=\"Load.&#34;customer&#34;\">"
        + memo("H", "Customer [Load.&#34;customer&#34;]") + "</TfrxGroupHeader>"
        "<TfrxMasterData Name=\"MD\" Top=\"60\" Height=\"20\" DataSetName=\"Load\">"
        + memo("L", "[Line#]. [&#60;Load.&#34;net&#34;&#62;]") + "</TfrxMasterData>"
        "<TfrxGroupFooter Name=\"GF\" Top=\"90\" Height=\"20\">" + memo("S", "Sum [SUM(&#60;Load.&#34;net&#34;&#62;, MD)] of [COUNT(MD)]")
        + "</TfrxGroupFooter>"
        "<TfrxReportSummary Name=\"Sum\" Top=\"120\" Height=\"20\">" + memo("G", "Total [SUM(&#60;Load.&#34;net&#34;&#62;, MD)]")
        + "</TfrxReportSummary>"));
    ASSERT_TRUE(report.prepareReport());
    EXPECT_EQ(texts(), (QStringList{"Loads", "Customer Acme", "1. 100", "2. 250", "Sum 350 of 2", "Customer Birch",
                                    "3. 40", "Sum 40 of 1", "Total 390"}));
}

// The report's datasets stay bound while their queries change between two runs: a name the
// layout reads means the field of that name (or alias) as the dataset has it now.
TEST_F(ReportEngineTest, AFieldNameFollowsTheDatasetAsItIsAtEachRun)
{
    loadLayoutText(LayoutXml("<TfrxMasterData Name=\"MD\" Top=\"0\" Height=\"20\" DataSetName=\"Load\">"
                             + memo("L", "[Load.&#34;customer&#34;]/[Load.&#34;net&#34;]") + "</TfrxMasterData>"));
    ASSERT_TRUE(report.prepareReport());
    EXPECT_EQ(texts(), (QStringList{"Acme/100", "Acme/250", "Birch/40"}));

    // Reopened with its columns the other way round and "net" gone.
    loads.close();
    // Definitions are replaced while the table is closed, and it is opened again before a record
    // goes in. Values follow the order of the definitions, so 7 lands in "gross" and "Cedar" in
    // "customer". The ReportDataset stays the same object: a field position remembered from the
    // first run would now print 7 as the customer.
    loads.clearFieldDefs();
    loads.addFieldDef(QStringLiteral("gross"), Data::FieldType::Integer);
    loads.addFieldDef(QStringLiteral("customer"), Data::FieldType::String, 20);
    loads.open();
    loads.appendRecord({7, QStringLiteral("Cedar")});
    ASSERT_TRUE(report.prepareReport());
    // A field that no longer exists prints as empty text and does not fail the preparation; the
    // slash from the memo's fixed text remains.
    EXPECT_EQ(texts(), (QStringList{"Cedar/"}));

    // An alias given afterwards is what the name means; without it the field's own name again.
    dataset->addFieldAlias(QStringLiteral("gross"), QStringLiteral("net"));
    ASSERT_TRUE(report.prepareReport());
    EXPECT_EQ(texts(), (QStringList{"Cedar/7"}));
    // This alias joins the earlier one instead of replacing it, so "net" and "customer" both read
    // "gross". It also wins over the real field called "customer", hence "7/7" and not "Cedar/7".
    dataset->addFieldAlias(QStringLiteral("gross"), QStringLiteral("customer"));
    ASSERT_TRUE(report.prepareReport());
    EXPECT_EQ(texts(), (QStringList{"7/7"}));
    dataset->clearFieldAliases();
    ASSERT_TRUE(report.prepareReport());
    EXPECT_EQ(texts(), (QStringList{"Cedar/"}));
}

TEST_F(ReportEngineTest, FullPagesBreakAndNumberTheirPages)
{
    for (int i = 0; i < 40; ++i)
        loads.appendRecord({QStringLiteral("Cedar"), i});
    // A page 100 mm high holds the header, the footer and a few rows of 60 pixels.
    loadLayoutText(LayoutXml(
        "<TfrxPageHeader Name=\"PH\" Top=\"0\" Height=\"20\">" + memo("PH1", "Load list") + "</TfrxPageHeader>"
        "<TfrxMasterData Name=\"MD\" Top=\"40\" Height=\"60\" DataSetName=\"Load\">" + memo("L", "[Load.&#34;net&#34;]") + "</TfrxMasterData>"
        "<TfrxPageFooter Name=\"PF\" Top=\"200\" Height=\"20\">" + memo("PF1", "Page [Page#] of [TotalPages#]") + "</TfrxPageFooter>",
        {}, "100"));
    report.prepareReport();
    const auto &pages = report.preparedPages();
    ASSERT_GT(pages.size(), 5u);
    // From the 100 mm of paper, 20 mm are taken off for the margins and 40 pixels for the page
    // header and footer, 20 each. The integer division by the row height of 60 rounds down, so a
    // row that would fit only in part is not counted.
    const int perPage = int((100 - 20) * PixelsPerMm - 40) / 60;
    int rows = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        // The checks rely on item order: the page header comes first, the footer last, and
        // whatever lies between is a row, hence the size less two. PageText is given the page as
        // well as the text, because the page number and total have to be filled in for that page.
        QStringList pageTexts;
        for (const PreparedItem &item : pages[i].items)
            pageTexts << PageText(item.text, pages[i]);
        EXPECT_EQ(pageTexts.first(), QStringLiteral("Load list"));
        EXPECT_EQ(pageTexts.last(), QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages.size()));
        EXPECT_LE(pageTexts.size() - 2, perPage);
        rows += int(pageTexts.size()) - 2;
        // No row crosses the footer.
        for (const PreparedItem &item : pages[i].items)
            EXPECT_LE(item.rect.bottom(), (100 - 10) * PixelsPerMm + 0.01);
    }
    // The fixture's 3 records plus the 40 added here; a row dropped or repeated at a page break
    // would change the sum.
    EXPECT_EQ(rows, 43);
}

// The filter keeps 100 and 250 and drops Birch's 40. Two pages therefore show that a dropped
// record starts no page, and that the first row leaves no blank page ahead of it. The child band
// follows each kept row and reads the same record as that row.
TEST_F(ReportEngineTest, StartNewPageChildBandsAndFilters)
{
    loadLayoutText(LayoutXml(
        "<TfrxMasterData Name=\"MD\" Top=\"0\" Height=\"20\" DataSetName=\"Load\" StartNewPage=\"True\" Child=\"C1\" "
        "Filter=\"&#60;Load.&#34;net&#34;&#62; &#62;= 100\">" + memo("L", "[Load.&#34;net&#34;]") + "</TfrxMasterData>"
        "<TfrxChild Name=\"C1\" Top=\"40\" Height=\"20\">" + memo("C", "child of [Load.&#34;customer&#34;]") + "</TfrxChild>"));
    report.prepareReport();
    ASSERT_EQ(report.preparedPages().size(), 2u);
    EXPECT_EQ(texts(), (QStringList{"100", "child of Acme", "250", "child of Acme"}));
}

// findObject() ignores case: "EXTRA" finds Extra and "md" finds MD. Hiding a memo leaves the rest
// of its band printing, while hiding the band takes its memos with it.
TEST_F(ReportEngineTest, HiddenObjectsAndBandsPrintNothing)
{
    loadLayoutText(LayoutXml("<TfrxMasterData Name=\"MD\" Top=\"0\" Height=\"20\" DataSetName=\"Load\">" + memo("L", "[Load.&#34;net&#34;]")
                             + memo("Extra", "extra", 20) + "</TfrxMasterData>"));
    report.findObject(QStringLiteral("EXTRA"))->visible = false;
    report.prepareReport();
    EXPECT_EQ(texts(), (QStringList{"100", "250", "40"}));
    report.findObject(QStringLiteral("md"))->visible = false;
    report.prepareReport();
    EXPECT_TRUE(texts().isEmpty());
}

// One page per record gives three pages, so "1,3" picks those with 100 and 40. Copies are
// collated, pages 1 and 3 and then 1 and 3 again, with copies counted from one. "begin" and "end"
// appear once because print() uses the pages already prepared.
TEST_F(ReportEngineTest, EventsFramePreparationAndPrinting)
{
    loadLayoutText(LayoutXml("<TfrxMasterData Name=\"MD\" Top=\"0\" Height=\"20\" DataSetName=\"Load\" StartNewPage=\"True\">"
                             + memo("L", "[Load.&#34;net&#34;]") + "</TfrxMasterData>"));
    QStringList order;
    QObject::connect(&report, &ReportEngine::beginDoc, [&] { order << QStringLiteral("begin"); });
    QObject::connect(&report, &ReportEngine::endDoc, [&] { order << QStringLiteral("end"); });
    QObject::connect(&report, &ReportEngine::printReport, [&] { order << QStringLiteral("print"); });
    QObject::connect(&report, &ReportEngine::printPage, [&](PreparedPage *page, int copy) {
        order << QStringLiteral("page %1 copy %2").arg(page->pageNumber).arg(copy);
    });
    QObject::connect(&report, &ReportEngine::afterPrintReport, [&] { order << QStringLiteral("after"); });
    report.prepareReport();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    // With the dialog off, print() goes straight to the printer it is given, and the test needs
    // nobody to answer.
    report.printOptions().showDialog = false;
    report.printOptions().copies = 2;
    report.printOptions().pageNumbers = QStringLiteral("1,3");
    ASSERT_TRUE(report.print(&printer));
    EXPECT_EQ(order, (QStringList{"begin", "end", "print", "page 1 copy 1", "page 3 copy 1", "page 1 copy 2",
                                  "page 3 copy 2", "after"}));
    QPdfDocument printed;
    ASSERT_EQ(printed.load(dir.filePath(QStringLiteral("printed.pdf"))), QPdfDocument::Error::None);
    ASSERT_EQ(printed.pageCount(), 4);
    // Index 1 is the second printed sheet, which is report page 3 of the first copy and so the row
    // with 40.
    EXPECT_TRUE(printed.getAllText(1).text().contains(QLatin1String("40")));
}

// Pages are 210 by 100 mm and an A4 sheet is 297 mm high, so two pages take 200 mm and a third
// would need 300: five pages fill sheets of 2, 2 and 1. The default mode keeps one page to a sheet
// even when a sheet is given, and so does joining without one. Pages are chosen by index from
// zero.
TEST_F(ReportEngineTest, PrintModesPutPagesOnSheets)
{
    std::vector<PreparedPage> pages(5);
    for (PreparedPage &page : pages) {
        page.paperWidth = 210;
        page.paperHeight = 100;
    }
    const QList<int> all = {0, 1, 2, 3, 4};
    auto counts = [](const std::vector<Sheet> &sheets) {
        QList<int> list;
        for (const Sheet &sheet : sheets)
            list << int(sheet.placements.size());
        return list;
    };
    EXPECT_EQ(counts(PlanSheets(pages, all, PrintMode::Default, 9)), (QList<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(counts(PlanSheets(pages, all, PrintMode::Join, 0)), (QList<int>{1, 1, 1, 1, 1})); // no sheet
    const std::vector<Sheet> joined = PlanSheets(pages, all, PrintMode::Join, 9);
    EXPECT_EQ(counts(joined), (QList<int>{2, 2, 1}));
    // The second page starts where the first one ends, 100 mm down the sheet.
    EXPECT_DOUBLE_EQ(joined[0].placements[1].offsetMm.y(), 100);
    EXPECT_TRUE(joined[0].layout.pageSize().isEquivalentTo(QPageSize(QPageSize::A4)));
    // Turned, the sheet is 279.4 mm wide, so the 210 mm page grows by 279.4 / 210, about 1.33, and
    // its height of 100 mm becomes about 133 mm.
    const std::vector<Sheet> scaled = PlanSheets(pages, {0}, PrintMode::Scale, 1);
    ASSERT_EQ(scaled.size(), 1u);
    // A wide page takes the sheet turned, where it grows the most.
    EXPECT_NEAR(scaled[0].placements[0].scale, 279.4 / 210, 1e-9);
    EXPECT_EQ(scaled[0].layout.orientation(), QPageLayout::Landscape);

    // Printed: five short pages joined on A4 are three sheets.
    for (int i = 0; i < 2; ++i)
        loads.appendRecord({QStringLiteral("Dunn"), 5});
    loadLayoutText(LayoutXml("<TfrxMasterData Name=\"MD\" Top=\"0\" Height=\"20\" DataSetName=\"Load\" StartNewPage=\"True\">"
                             + memo("L", "[Load.&#34;net&#34;]") + "</TfrxMasterData>", {}, "100"));
    report.prepareReport();
    ASSERT_EQ(report.preparedPages().size(), 5u);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("joined.pdf")));
    report.printOptions().showDialog = false;
    report.printOptions().printMode = PrintMode::Join;
    report.printOptions().printOnSheet = 9;
    ASSERT_TRUE(report.print(&printer));
    QPdfDocument printed;
    ASSERT_EQ(printed.load(dir.filePath(QStringLiteral("joined.pdf"))), QPdfDocument::Error::None);
    EXPECT_EQ(printed.pageCount(), 3);
    // 297 mm is about 842 points, so the output has the height of the A4 sheet and not the 100 mm
    // of a report page.
    EXPECT_NEAR(printed.pagePointSize(0).height(), 297 / 25.4 * 72, 1);
    // The row with 250 is on report page 2, so finding it on the first sheet shows that two pages
    // were joined there.
    EXPECT_TRUE(printed.getAllText(0).text().contains(QLatin1String("250")));
}

// A good layout is loaded first, so that the failed load has something to clear. Afterwards
// layout() and findObject() return null and prepareReport() returns false with no pages, so a
// caller has to look at the result of loadFromFile() before using the layout.
TEST_F(ReportEngineTest, AMissingLayoutFileLeavesTheReportEmpty)
{
    loadLayoutText(LayoutXml("<TfrxMasterData Name=\"MD\" Top=\"0\" Height=\"20\" DataSetName=\"Load\"/>"));
    EXPECT_FALSE(report.loadFromFile(dir.filePath(QStringLiteral("missing.fr3"))));
    EXPECT_EQ(report.layout(), nullptr);
    EXPECT_EQ(report.findObject(QStringLiteral("MD")), nullptr);
    EXPECT_FALSE(report.prepareReport());
    EXPECT_TRUE(report.preparedPages().empty());
}

// A format file is parsed once while it stays as it is; every load is a layout of its own, and a
// file written again is read again, even at its old size and modification time.
TEST_F(ReportEngineTest, ALayoutFileIsReadAgainOnlyAfterItChanged)
{
    const QString path = dir.filePath(QStringLiteral("loads.fr3"));
    // Puts the old modification time back after a rewrite. On the first call the file does not
    // exist yet, the time is invalid and that step is skipped. The labels starting with A and B
    // have the same length, so the second write keeps the size too and only the content differs.
    const auto write = [&](const char *label) {
        const QDateTime modified = QFileInfo(path).lastModified();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(LayoutXml("<TfrxMasterData Name=\"MD\" Top=\"0\" Height=\"20\" DataSetName=\"Load\">"
                             + memo("L", label) + "</TfrxMasterData>"));
        // Flushed before the time is set: bytes still in the buffer would reach the disk when the
        // file closes and give it a new modification time.
        ASSERT_TRUE(file.flush());
        if (modified.isValid()) {
            ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
        }
    };
    // Returns a value, so it uses EXPECT_TRUE; a fatal ASSERT_TRUE compiles only in a function
    // returning void.
    const auto printed = [&] {
        EXPECT_TRUE(report.loadFromFile(path));
        report.prepareReport();
        return texts();
    };
    write("A [Load.&#34;net&#34;]");
    EXPECT_EQ(printed(), (QStringList{"A 100", "A 250", "A 40"}));
    // Alters the layout the report holds now. The next load must show the file's text again, so
    // whatever is kept from parsing may not share its objects with a loaded layout.
    static_cast<MemoObject *>(report.findObject(QStringLiteral("L")))->text = QStringLiteral("changed in memory");
    EXPECT_EQ(printed(), (QStringList{"A 100", "A 250", "A 40"})) << "a load is not given the layout another load changed";
    write("B [Load.&#34;net&#34;]");
    EXPECT_EQ(printed(), (QStringList{"B 100", "B 250", "B 40"}));
}

TEST_F(ReportEngineTest, PagesTurnWithTheirOrientation)
{
    loadLayoutText(LayoutXml("<TfrxMasterData Name=\"MD\" Top=\"0\" Height=\"20\" DataSetName=\"Load\"/>"));
    // Set after loading and before renderPdf(), which prepares the pages. The 210 by 297 mm page
    // then comes out about 842 points wide and 595 high.
    report.layout()->reportPages().front()->setOrientation(Orientation::Landscape);
    auto doc = renderPdf();
    EXPECT_NEAR(doc->pagePointSize(0).width(), 297 / 25.4 * 72, 0.5);
    EXPECT_NEAR(doc->pagePointSize(0).height(), 210 / 25.4 * 72, 0.5);
}

} // namespace
