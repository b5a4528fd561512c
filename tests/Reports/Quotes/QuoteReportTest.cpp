#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

#include "support/Operator/DesignerCloser.h"
#include "Helper/Services/DMSystem.h"
#include "Helper/System/VersionHelpers.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "QuoteFixture.h"
#include "Reports/Vdfastreporthelper.h"
#include "support/Operator/FileDialogAnswer.h"

// The layouts are resources of a static library: they must be asked for by name.
static void InitReportLayouts()
{
    // Stands outside the unnamed namespace because Qt's macro declares a function in the scope
    // around it and does not work inside a namespace.
    Q_INIT_RESOURCE(ReportLayouts);
}

namespace {

class QuoteReport : public QuoteFixture {};

// Every text the prepared pages show, one per line.
QString PreparedText(Report::ReportEngine *report)
{
    QStringList texts;
    for (const Report::PreparedPage &page : report->preparedPages())
        for (const Report::PreparedItem &item : page.items)
            if (item.kind == Report::PreparedItem::Text)
                texts << item.text;
    // One text per line lets a test look for a whole text, as in "\nQuote\n", which the footer
    // "Quote # Q-1" does not match. No pages give an empty string.
    return texts.join(QLatin1Char('\n'));
}

// A format file of its own: the shipped quote with its title changed, so the pages tell which
// layout printed them.
QString WriteOwnFormat(const QString &fileName, const QString &title)
{
    QFile shipped(QStringLiteral(VENDREL_SOURCE_DATA_DIR "/Report/Quote-2026.fr3"));
    shipped.open(QIODevice::ReadOnly);
    QByteArray layout = shipped.readAll();
    // The closing quotation mark is part of the search, so only a text that is exactly "Quote"
    // changes and longer ones such as "Quote # ..." stay. The title goes into the XML as it is and
    // must hold no markup characters.
    layout.replace("Text=\"Quote\"", "Text=\"" + title.toUtf8() + "\"");
    QFile own(fileName);
    own.open(QIODevice::WriteOnly);
    own.write(layout);
    return fileName;
}

TEST_P(QuoteReport, TheFormatIsTheLabelsFileOrTheOneChosenAndACancelLeavesTheReportEmpty)
{
    REQUIRE_QUOTE_ENGINE();
    QTemporaryDir dir;
    const QString own = WriteOwnFormat(dir.filePath("own.fr3"), "Estimate");
    const QString chosen = WriteOwnFormat(dir.filePath("chosen.fr3"), "Offer");
    // This file is never written, which is what leads the module to ask for another one.
    const QString missing = dir.filePath("Quote.fr3");
    Ui::FileDialog *dialog = GetDMSystem()->OpenDialog1;
    struct Case {
        const char *name;
        QString label;
        QString choose; // in the dialog; empty: cancelled
        bool asked;
        QString used;   // QuoteFormatFileName afterwards
        QString title;  // what the pages print beside the seller; empty: no pages
    };
    const QList<Case> cases = {
        {"the label's file exists", own, {}, false, own, "Estimate"},
        {"a missing file, another chosen", missing, chosen, true, chosen, "Offer"},
        {"a missing file, the dialog cancelled", missing, {}, true, missing, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog is shared by the whole program and the module gives it a title of its own for
        // the question. A known title beforehand shows whether it is put back.
        dialog->setTitle("Open");
        // Both helpers must be in place before PreviewQuote, which does not return until its
        // dialogs are closed.
        FileDialogAnswer answer(c.choose);
        PreviewDriver preview;
        // A new module for each case, so a layout loaded by the case before cannot show up in this
        // one.
        makeQuote()->LoadQuoteFormat(c.label);
        quote->PreviewQuote(orderRowId("Q-1"), QString());
        EXPECT_EQ(quote->QuoteFormatFileName, c.used);
        EXPECT_EQ(dialog->title(), "Open") << "the dialog's own title is put back";
        // Asserted, since the checks below read the first entry of this list.
        ASSERT_EQ(answer.shown.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(answer.shown[0].title, "Select a Quote Format");
            EXPECT_EQ(answer.shown[0].folder, QDir(reportFolder()).absolutePath());
            EXPECT_EQ(dialog->filter(), ReportFileFilter);
        }
        // The preview opens in every case, even after a cancel; it is then simply empty.
        EXPECT_EQ(preview.shown, 1);
        const QString text = PreparedText(quote->frxReport1);
        if (c.title.isEmpty()) {
            EXPECT_TRUE(text.isEmpty()) << "no layout prints nothing: " << text.toStdString();
            continue;
        }
        EXPECT_TRUE(text.contains(c.title)) << text.toStdString();
        EXPECT_FALSE(text.contains("\nQuote\n")) << "the built-in layout is gone once a file is loaded";
        EXPECT_TRUE(text.contains("Springfield Paving"));
    }
}

TEST_P(QuoteReport, TheBuiltInLayoutsPdfShowsTheOrderFromTheSellerToTheTerms)
{
    REQUIRE_QUOTE_ENGINE();
    QTemporaryDir dir;
    const QString pdfFile = dir.filePath("Quote Q-1.pdf");
    makeQuote();
    FileDialogAnswer answer(pdfFile);
    bool askedInPreview = false;
    // Runs while PreviewQuote is still waiting for the window. It notes ShowDialog at that moment
    // and then presses the export button, whose question for a file name is answered with pdfFile.
    PreviewDriver preview([&](Report::ReportPreview *window) {
        askedInPreview = quote->frxPDFExport1->ShowDialog;
        EXPECT_TRUE(window->control()->thumbnailVisible());
        window->control()->findChild<QAction *>("ActionExport")->trigger();
    });
    quote->PreviewQuote(orderRowId("Q-1"), QString());
    ASSERT_EQ(preview.shown, 1);
    EXPECT_TRUE(askedInPreview) << "the PDF button asks for the file while the preview is open";
    // The setting holds only while the preview is open and is off again afterwards.
    EXPECT_FALSE(quote->frxPDFExport1->ShowDialog);

    const PdfSeen pdf = readPdf(pdfFile);
    ASSERT_EQ(pdf.pages, 1) << "no PDF at " << pdfFile.toStdString();
    // Letter paper in landscape: 11 by 8.5 inches, or 279.4 by 215.9 mm.
    EXPECT_NEAR(pdf.sizeMm.width(), 279.4, 0.5);
    EXPECT_NEAR(pdf.sizeMm.height(), 215.9, 0.5);
    EXPECT_EQ(pdf.author, "Vendrel");
    EXPECT_EQ(pdf.subject, "Vendrel PDF Ticket");
    EXPECT_EQ(pdf.creator, GetProductNameAndVersion());
    // The PDF's text runs the words of one line together with single blanks; the pages as
    // prepared keep every blank.
    const QString text = pdf.text.simplified();
    // Taken from the same module after its preview closed; the prepared pages are still there.
    const QString prepared = PreparedText(quote->frxReport1);
    // In the order of the page: seller, customer, dates, materials, delivery, terms and footer.
    // Stored numbers appear with two decimals, so a price of 12.5 is expected as "12.50".
    const QStringList expected = {
        "Orvane Quarry Ltd", "1 Pit Road", "Stoneham, ON  K0K 1A0", "www.orvane.test", "Quote", "Office 555-0100", "sales@orvane.test",
        "Springfield Paving", "12 Elm Street", "Springfield, ON  K1A 0B1", "Attention: Jo Smith", "(C-100)", "Main Street paving",
        "Date:", "Effective date:", "2026-04-01", "Expiry date:", "2026-06-30",
        "Materials", "Description", "Estimated Quantity", "Price", "GRAVEL", "Crushed gravel", "12.50", "SAND", "Washed sand", "9.75",
        "Delivery", "Vehicle Type", "Z1", "Downtown", "TRUCK", "4.25", "Z2", "Harbour front", "TRAILER", "6.00",
        "Please note:  FOB Pricing varies depending on the source.  If you wish to pick up your own material be sure to verify FOB price at source.",
        "Testing of Material is the responsibility of the customer at our pit site.",
        "In order for prices to be valid you may be requested to complete a credit reference for our company.",
        "Unless otherwise stated all pricing is based on delivery by trailer during full loads.  All applicable taxes will be added at time of invoicing",
        "IF THE PRICE OF FUEL EXCEEDS ____________  AT THE BEGINNING OF THE JOB THEN THE DIFFERENCE WILL BE ADDED TO THE HAUL RATE WHEN INVOICED.",
        "PAYMENT IS DUE 30 DAYS OF RECEIPT OF MATERIAL. QUOTE IS HONORED FOR 30 DAYS FROM ABOVE DATE.",
        "Delivery of Material from December 24th through to March 31st of the following year will depend on material availability and weather conditions on any particular day.",
        "Quote # Q-1", "Pat Owner", "Page 1 of 1"};
    for (const QString &line : expected) {
        // Both sides have their blanks reduced, so "ON  K0K 1A0" is found as "ON K0K 1A0". Lines
        // with double blanks are then checked again, unreduced, in the prepared pages.
        EXPECT_TRUE(text.contains(line.simplified())) << "missing: " << line.toStdString() << "\n" << text.toStdString();
        if (line.contains("  ")) {
            EXPECT_TRUE(prepared.contains(line)) << "the blanks of: " << line.toStdString();
        }
    }
    // The count heeds letter case: "Crushed gravel" does not add to GRAVEL, nor do the terms'
    // words "delivery by trailer" to TRAILER.
    EXPECT_EQ(text.count("GRAVEL"), 1) << "one line per order item";
    EXPECT_EQ(text.count("TRAILER"), 1) << "one line per zone";
    for (const char *other : {"Clean fill", "Far north", "Shelbyville"})
        EXPECT_FALSE(text.contains(other)) << other << " belongs to the other order";
}

TEST_P(QuoteReport, ACustomerWithoutAProvinceGetsTheCityAndPostalCodeOnly)
{
    REQUIRE_QUOTE_ENGINE();
    makeQuote();
    PreviewDriver preview;
    quote->PreviewQuote(orderRowId("Q-2"), QString());
    const QString text = PreparedText(quote->frxReport1);
    // The line breaks on both sides make this the whole text: no comma, and no blank place, is
    // left where the province would be.
    EXPECT_TRUE(text.contains("\nSpringfield  K1A 0B1\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Attention: Lee Brown"));
    EXPECT_TRUE(text.contains("(C-200)"));
    EXPECT_TRUE(text.contains("Quote # Q-2"));
}

TEST_P(QuoteReport, EveryDetailDatasetFollowsTheOrderRow)
{
    REQUIRE_QUOTE_ENGINE();
    // A site's own order statement that lists both orders.
    const QString custom = QDir(TDMFolderUtils().GetDataFolder()).filePath("SQL/DMReportQuote/Custom");
    // The module reads its statements while it is being made: the file must exist before
    // makeQuote(), and it can go right after. Removing it at once keeps it from changing the
    // quotes of later tests.
    QDir().mkpath(custom);
    QFile file(QDir(custom).filePath("FDQueryContract.sql"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("SELECT * FROM vndrel30_contract WHERE row_id >= :row_id ORDER BY row_id");
    file.close();
    makeQuote();
    QFile::remove(file.fileName());
    // The custom statement takes every order from this row id on. Q-2 was added after Q-1, so both
    // are listed, and the count below confirms it.
    quote->FDQueryContract->paramByName("row_id").setAsInteger(orderRowId("Q-1"));
    quote->FDQueryContract->open();
    ASSERT_EQ(quote->FDQueryContract->recordCount(), 2);

    struct Expected {
        const char *order;
        QStringList customer, items, zones, location1, location2;
    };
    const QList<Expected> rows = {
        {"Q-1", {"C-100"}, {"GRAVEL", "SAND"}, {"Z1", "Z2"}, {"North gate"}, {"Dock of Q-1"}},
        {"Q-2", {"C-200"}, {"FILL"}, {"Z9"}, {"South gate"}, {"Dock of Q-2"}},
    };
    for (const Expected &row : rows) {
        SCOPED_TRACE(row.order);
        EXPECT_EQ(quote->FDQueryContract->fieldByName("contract_id")->asString(), row.order);
        // The seller is the same in both rows because both orders belong to one company.
        EXPECT_EQ(column(quote->FDQueryCompanyInfo, "name"), QStringList{"Orvane Quarry Ltd"});
        EXPECT_EQ(column(quote->FDQueryCustomer, "customer_id"), row.customer);
        EXPECT_EQ(column(quote->FDQueryContractItem, "item"), row.items);
        EXPECT_EQ(column(quote->FDQueryHaulRate, "zone"), row.zones);
        EXPECT_EQ(column(quote->FDQueryPlacedAt, "description"), row.location1);
        EXPECT_EQ(column(quote->FDQueryStation, "description"), row.location2);
        // Only the order dataset is moved. The detail datasets are not reopened here, so the next
        // round passes only if they follow by themselves.
        quote->FDQueryContract->next();
    }
}

TEST_P(QuoteReport, TheDesignerOpensAnExistingFormatAndAMissingOneDoesNothing)
{
    REQUIRE_QUOTE_ENGINE();
    QTemporaryDir dir;
    const QString own = WriteOwnFormat(dir.filePath("own.fr3"), "Estimate");
    DesignerCloser opened;
    // The number of messages so far, so that the check below sees only what DesignQuote adds.
    const qsizetype before = answerer->texts().size();
    {
        FileDialogAnswer answer;
        makeQuote()->QuoteFormatFileName = dir.filePath("gone.fr3");
        // With no label passed, the format in question is the one already set in
        // QuoteFormatFileName.
        quote->DesignQuote(orderRowId("Q-1"), QString());
        EXPECT_TRUE(answer.shown.isEmpty());
    }
    EXPECT_TRUE(opened.opened().isEmpty()) << "a missing format opens no designer";
    EXPECT_EQ(answerer->texts().size(), before) << "and shows nothing";
    EXPECT_EQ(quote->QuoteFormatFileName, dir.filePath("gone.fr3"));

    {
        FileDialogAnswer answer;
        // This time the path comes with the call, on a new module that does not know the missing
        // file.
        makeQuote()->DesignQuote(orderRowId("Q-2"), own);
        EXPECT_TRUE(answer.shown.isEmpty()) << "an existing format needs no dialog";
    }
    EXPECT_EQ(opened.opened(), QStringList{own});
    EXPECT_EQ(quote->QuoteFormatFileName, own);
    EXPECT_EQ(quote->frxReport1->fileName(), own);
    // The order's row id is set as the parameter while the dataset is still closed, so opening it
    // from the designer brings up Q-2.
    EXPECT_EQ(quote->FDQueryContract->paramByName("row_id").value().toInt(), orderRowId("Q-2"));
    EXPECT_FALSE(quote->FDQueryContract->isActive()) << "the designer opens the order itself";
}

// Each test runs once per engine. PostgreSQL and MariaDB need a server, which REQUIRE_QUOTE_ENGINE
// asks for.
INSTANTIATE_TEST_SUITE_P(Engines, QuoteReport, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB),
                         EngineName);

TEST(QuoteLayout, TheShippedFormatIsTheBuiltInLayout)
{
    // The first quote dialog offers the shipped file; it must print what the built-in layout does.
    InitReportLayouts();
    QFile shipped(QStringLiteral(VENDREL_SOURCE_DATA_DIR "/Report/Quote-2026.fr3"));
    // This path exists only once InitReportLayouts() has registered the resources.
    QFile builtIn(QStringLiteral(":/reports/EmbeddedQuote.fr3"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    ASSERT_TRUE(builtIn.open(QIODevice::ReadOnly));
    // Compared byte for byte, so even a changed line ending in one of the two files fails; a
    // change to the layout must be made in both.
    EXPECT_EQ(shipped.readAll(), builtIn.readAll());
}

} // namespace

