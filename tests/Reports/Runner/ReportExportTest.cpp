/*
 * Runs the runner's export, e-mail and print actions on a prepared two-page ticket report and
 * checks what they leave behind. SetUp points the mail settings at a local sink, adds two tickets
 * and prepares the pages, so a test body can trigger an action at once. The exported files are
 * then read back: office files as zip archives whose XML is searched as raw bytes, PDFs through
 * Qt's PDF module. Mail is taken from the sink as the raw message. The tests depend on state the
 * runner keeps between actions, namely the last exported PDF and whether the current pages have
 * been printed.
 */
#include <QAction>
#include <QComboBox>
#include <QHostInfo>
#include <QPdfDocument>
#include <QRegularExpression>
#include <zip.h>

#include "../../Mail/ComposeAnswer.h"
#include "../../Mail/SmtpSink.h"
#include "Helper/System/VersionHelpers.h"
#include "Mail/Data/DMEmailSettings.h"
#include "Platform/Report/Export/MailExportFilter.h"
#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "RunnerFixture.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

// Two pages: the ticket numbers of customer C1 on the first, of C2 on the second; a bold title
// and a net weight that is a number.
const QByteArray TwoPages =
    "<TfrxReportTitle Name=\"Title\" Top=\"0\" Height=\"24\"><TfrxMemoView Name=\"Heading\" Left=\"0\" Top=\"0\" Width=\"300\" Height=\"20\" "
    "Font.Style=\"1\" Text=\"Loads &amp; weights\"/></TfrxReportTitle>"
    "<TfrxGroupHeader Name=\"GroupCustomer\" Top=\"30\" Height=\"20\" StartNewPage=\"True\" Condition=\"Loads.&#34;customer_id&#34;\">"
    + Memo("Customer", "Customer [Loads.&#34;customer_id&#34;]") + "</TfrxGroupHeader>"
    "<TfrxMasterData Name=\"MasterData1\" Top=\"60\" Height=\"20\" DataSetName=\"Loads\">"
    + Memo("Ticket", "[Loads.&#34;ticket_number&#34;]", 0, 0, 100) + Memo("Net", "[Loads.&#34;net&#34;]", 300, 0, 100) + "</TfrxMasterData>";

// One entry of a zip archive, empty when it has none of that name.
QByteArray ZipEntry(const QString &archive, const char *name)
{
    // An archive that does not open, a missing entry and an entry of zero bytes all come back
    // empty, so a caller that needs to know which must look at EntryNames as well.
    int error = 0;
    zip_t *zip = zip_open(archive.toLocal8Bit().constData(), ZIP_RDONLY, &error);
    if (!zip)
        return {};
    QByteArray bytes;
    zip_stat_t stat;
    // The size is read from stat only after zip_stat has returned 0; until then the struct holds
    // nothing usable.
    if (zip_stat(zip, name, 0, &stat) == 0) {
        if (zip_file_t *file = zip_fopen(zip, name, 0)) {
            // stat.size is the uncompressed size, so the buffer takes the whole unpacked entry in
            // one read.
            bytes.resize(qsizetype(stat.size));
            zip_fread(file, bytes.data(), stat.size);
            zip_fclose(file);
        }
    }
    zip_close(zip);
    return bytes;
}

// Keeps the order in which the entries stand in the archive, which the check on the first entry of
// the ODT file relies on. An archive that does not open gives an empty list.
QStringList EntryNames(const QString &archive)
{
    int error = 0;
    QStringList names;
    zip_t *zip = zip_open(archive.toLocal8Bit().constData(), ZIP_RDONLY, &error);
    if (!zip)
        return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i)
        names << QString::fromUtf8(zip_get_name(zip, zip_uint64_t(i), 0));
    zip_close(zip);
    return names;
}

// Where each text stands in the XML; -1 when it is missing.
QList<qsizetype> PositionsIn(const QByteArray &xml, const QStringList &texts)
{
    // Finds the first occurrence of each text, as a byte offset, in the order the texts were
    // passed. They must be written as they stand in the XML, so an ampersand is searched for as
    // its entity.
    QList<qsizetype> positions;
    for (const QString &text : texts)
        positions << xml.indexOf(text.toUtf8());
    return positions;
}

class ReportExport : public RunnerFixture {
protected:
    void SetUp() override
    {
        // A skip raised in the base SetUp only returns from that function, so it is asked for
        // again before anything here uses the fixture.
        RunnerFixture::SetUp();
        if (IsSkipped())
            return;
        // Clears settings left by an earlier run, so the values below do not mix with old ones.
        QFile::remove(TDMEmailSettings::SettingsFileName());
        {
            TDMEmailSettings settings;
            settings.IdSMTPSettings.Host = "127.0.0.1";
            // The sink is a member and therefore already constructed when SetUp runs, so its port
            // is known here.
            settings.IdSMTPSettings.Port = sink.port();
            settings.IdSMTPSettings.Password = "in-memory only";
            settings.IdSMTPSettings.Tag = 1;
            settings.IdMessageSettings.FromAddress = "scale@north.example";
        }
        documents = TDMFolderUtils().GetDocumentsFolder();
        QDir().mkpath(documents);
        // The tickets get the numbers 1001 and 1002 that the tests search for. Their customers
        // differ, so the group header, which starts a new page, puts each on its own page.
        addTicket(1, "C1", "T1", 12340);
        addTicket(2, "C2", "T1", 8000);
        makeRunner();
        run(writeLayout("Daily Loads.fr3", TwoPages));
        // Two groups must give two pages, with no blank page before the first group. A fatal
        // failure here keeps the test body from running on wrong pages.
        ASSERT_EQ(runner->frxReport1->preparedPages().size(), 2u);
    }

    void TearDown() override
    {
        // Runs after a skipped SetUp too, so it must not count on a settings file or a runner
        // being there.
        QFile::remove(TDMEmailSettings::SettingsFileName());
        RunnerFixture::TearDown();
    }

    // Runs the export action, choosing the file in its dialog; what the dialog proposed.
    FileDialogAnswer::Shown exportTo(QAction *action, const QString &file)
    {
        // Must be in place before the trigger, because the dialog opens and is answered inside
        // that call.
        FileDialogAnswer files(file);
        action->trigger();
        EXPECT_EQ(files.shown.size(), 1) << action->objectName().toStdString();
        // Yields a default-made record when no dialog came up, so the caller's comparisons fail
        // instead of reading past the end of the list.
        return files.shown.value(0);
    }

    QString documents;
    SmtpSink sink;
};

TEST_P(ReportExport, ThePdfIsProposedInDocumentsAndCarriesTheLayoutsFacts)
{
    const QString file = reports.filePath("out.pdf");
    const FileDialogAnswer::Shown proposed = exportTo(runner->ActionPDFExport, file);
    // The proposed name comes from the layout's file name with the extension changed, Daily
    // Loads.fr3 to Daily Loads.pdf. The test answers with another path, so proposal and written
    // file are checked apart.
    EXPECT_EQ(QDir(proposed.folder).filePath(proposed.name), QDir(documents).filePath("Daily Loads.pdf"));
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(file), QPdfDocument::Error::None);
    EXPECT_EQ(pdf.pageCount(), 2);
    using Field = QPdfDocument::MetaDataField;
    EXPECT_EQ(pdf.metaData(Field::Title).toString(), "Daily Loads");
    EXPECT_EQ(pdf.metaData(Field::Subject).toString(), "Daily Loads");
    EXPECT_EQ(pdf.metaData(Field::Author).toString(), "Vendrel");
    EXPECT_EQ(pdf.metaData(Field::Creator).toString(), GetProductNameAndVersion());
    QString host = QHostInfo::localHostName();
    // The domain is added only when there is one; otherwise the expected text would have a stray
    // dot after the host name.
    if (!QHostInfo::localDomainName().isEmpty())
        host += '.' + QHostInfo::localDomainName();
    // The literal is two backslashes once compiled: host pc, domain yard and user ann give
    // pc.yard\\ann.
    EXPECT_EQ(pdf.metaData(Field::Producer).toString(), host + "\\\\" + Sys::CurrentUserName());
    // Pages are counted from 0 here, so this is the second page, the one of customer C2.
    EXPECT_TRUE(pdf.getAllText(1).text().contains("Customer C2"));

    // Cancel writes nothing.
    QFile::remove(file);
    // Made without a file, the answer cancels the dialog. The earlier PDF has just been removed,
    // so a file found below could only come from this trigger.
    FileDialogAnswer cancel;
    runner->ActionPDFExport->trigger();
    EXPECT_EQ(cancel.shown.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_P(ReportExport, EmailPdfSendsTheLastExportedFileAndNothingBefore)
{
    {
        ComposeAnswer compose(true);
        runner->ActionPDFEmail->trigger();
        // Handles what is already queued, for at most 100 ms, so that a compose window opened
        // through the event loop would be counted as well.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        EXPECT_EQ(compose.shown, 0) << "no PDF exported yet";
    }
    EXPECT_TRUE(sink.messages().isEmpty());

    const QString file = reports.filePath("Daily Loads.pdf");
    exportTo(runner->ActionPDFExport, file);
    // The callback fills in the recipient while the dialog is open.
    ComposeAnswer compose(true, [](TFormSendEmail &dialog) { dialog.cxMRUEditTo->setEditText("office@acme.example"); });
    runner->ActionPDFEmail->trigger();
    EXPECT_EQ(compose.shown, 1);
    ASSERT_EQ(sink.messages().size(), 1) << answerer->texts().join('\n').toStdString();
    const QByteArray mail = sink.messages().first();
    EXPECT_TRUE(mail.contains("Subject: Daily Loads")) << mail.left(1500).toStdString();
    EXPECT_EQ(mail.count("Content-Disposition: attachment"), 1);
    EXPECT_TRUE(mail.contains("filename=\"Daily Loads.pdf\""));
    const qsizetype plain = mail.indexOf("Content-Type: text/plain");
    // Without this, a missing text part (-1) would let the search below start near the top of the
    // mail and decode some other part.
    ASSERT_GE(plain, 0);
    // Skips the four bytes of the blank line that ends the part's headers; the body runs to the
    // line break before the next boundary. With the blank line at 300 and the boundary's line
    // break at 320, mid takes 16 characters from 304, exactly the base64 length of the 11 bytes of
    // Daily Loads.
    const qsizetype start = mail.indexOf("\r\n\r\n", plain) + 4;
    const QByteArray body = QByteArray::fromBase64(mail.mid(start, mail.indexOf("\r\n--", start) - start).replace("\r\n", ""));
    EXPECT_EQ(QString::fromUtf8(body).trimmed(), "Daily Loads");
    // The preset took the login into memory only.
    EXPECT_EQ(runner->frxMailExport1->Password, "in-memory only");
    // Looks through the settings and layout files in the report folder, where a saved login would
    // turn up as plain text.
    for (const QString &written : QDir(reports.path()).entryList({"*.ini", "*.fr3"}, QDir::Files)) {
        QFile f(reports.filePath(written));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("in-memory only")) << written.toStdString();
    }
}

TEST_P(ReportExport, TheOfficeFilesHoldTheTextsInPageOrder)
{
    struct Case {
        QAction *action;
        const char *file;
        const char *part;
        // Empty where the dialog is expected to open without a name; the folder is expected to be
        // the same for all four.
        QString proposedName;
    } cases[] = {
        {runner->ActionDOCExport, "out.docx", "word/document.xml", "Daily Loads.docx"},
        {runner->ActionXLSExport, "out.xlsx", "xl/worksheets/sheet1.xml", ""},
        {runner->ActionODSExport, "out.ods", "content.xml", ""},
        {runner->ActionODTExport, "out.odt", "content.xml", ""},
    };
    for (const Case &c : cases) {
        const QString file = reports.filePath(c.file);
        const FileDialogAnswer::Shown proposed = exportTo(c.action, file);
        EXPECT_EQ(proposed.folder, documents) << c.file;
        EXPECT_EQ(proposed.name, c.proposedName) << c.file;
        QByteArray xml = ZipEntry(file, c.part);
        // Stops before the searches and lists the archive's entries, which shows whether the part
        // is missing or merely named differently.
        ASSERT_FALSE(xml.isEmpty()) << c.file << " " << EntryNames(file).join(',').toStdString();
        // The spreadsheet keeps its strings apart.
        if (QByteArray(c.file).endsWith("xlsx"))
            xml = ZipEntry(file, "xl/sharedStrings.xml") + xml;
        // For the xlsx file the shared strings come first, so the order judged is that of the
        // string table. A missing text is -1 and breaks the chain: without Customer C1, at[0] <
        // at[1] fails.
        const QList<qsizetype> at = PositionsIn(xml, {"Loads &amp; weights", "Customer C1", "Customer C2"});
        EXPECT_TRUE(at[0] >= 0 && at[0] < at[1] && at[1] < at[2]) << c.file << " " << xml.left(3000).toStdString();
        EXPECT_TRUE(xml.contains("1001") && xml.contains("1002")) << c.file;
    }
    // Numbers are numbers in the spreadsheets, and the pages break between customers.
    const QByteArray ods = ZipEntry(reports.filePath("out.ods"), "content.xml");
    // The value type matters: as a string cell, 1001 would look the same but could not be summed.
    EXPECT_TRUE(ods.contains("office:value-type=\"float\" office:value=\"1001\"")) << ods.left(3000).toStdString();
    EXPECT_TRUE(ods.contains("table:style-name=\"PageBreak\""));
    EXPECT_EQ(ZipEntry(reports.filePath("out.ods"), "mimetype"), "application/vnd.oasis.opendocument.spreadsheet");
    // OpenDocument packages carry this entry first, so that a program can tell the type from the
    // start of the file.
    EXPECT_EQ(EntryNames(reports.filePath("out.odt")).value(0), "mimetype");
    const QByteArray sheet = ZipEntry(reports.filePath("out.xlsx"), "xl/worksheets/sheet1.xml");
    // Row 1 is the heading, row 2 the first customer, row 3 the first ticket. A cell without a
    // type attribute is a number.
    EXPECT_TRUE(sheet.contains("<c r=\"A3\"><v>1001</v>")) << sheet.left(3000).toStdString();
    EXPECT_TRUE(sheet.contains("rowBreaks"));
    const QByteArray word = ZipEntry(reports.filePath("out.docx"), "word/document.xml");
    EXPECT_TRUE(word.contains("<w:br w:type=\"page\"/>"));
    EXPECT_TRUE(word.contains("<w:b/>")) << "the bold heading";
}

// A layout's printed line (named as the ticket layouts' "Printed [Now]") is in no exported file of
// pages that have not gone to a printer, in every one once they have, and in none again once the
// pages are prepared anew.
TEST_P(ReportExport, EveryFileSaysPrintedOnlyOfPagesThatWentToAPrinter)
{
    // Adds a footer to the two pages. Its stamp is formatted down to the minute, but the checks
    // compare only the date.
    const QString layout = writeLayout("Stamped Loads.fr3", TwoPages + "<TfrxPageFooter Name=\"Footer\" Top=\"900\" Height=\"20\">"
                                                              + "<TfrxMemoView Name=\"PrintedAt\" Left=\"0\" Top=\"2\" Width=\"400\" Height=\"18\" "
                                                                "DisplayFormat.FormatStr=\"yyyy-mm-dd hh:nn\" DisplayFormat.Kind=\"fkDateTime\" "
                                                                "Text=\"Printed [Now]\"/></TfrxPageFooter>");
    run(layout);
    struct Format {
        QAction *action;
        const char *file;
        QList<const char *> parts; // none: a PDF
    };
    const QList<Format> formats = {
        {runner->ActionDOCExport, "stamped.docx", {"word/document.xml"}},
        {runner->ActionXLSExport, "stamped.xlsx", {"xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"}},
        {runner->ActionODSExport, "stamped.ods", {"content.xml"}},
        {runner->ActionODTExport, "stamped.odt", {"content.xml"}},
        {runner->ActionPDFExport, "stamped.pdf", {}},
    };
    // Each format's file as written through its action, read back.
    const auto exported = [&](const Format &format) {
        const QString file = reports.filePath(format.file);
        // Each format is exported three times under one name; a file left from the round before
        // would hide an export that wrote nothing.
        QFile::remove(file);
        exportTo(format.action, file);
        QString text;
        for (const char *part : format.parts)
            text += QString::fromUtf8(ZipEntry(file, part));
        if (format.parts.isEmpty()) {
            QPdfDocument pdf;
            // A PDF that does not load leaves the text empty, which the check below reports.
            if (pdf.load(file) == QPdfDocument::Error::None)
                for (int page = 0; page < pdf.pageCount(); ++page)
                    text += pdf.getAllText(page).text();
        }
        // Proves there was text to search. Without it, an empty file would pass the checks that
        // Printed is absent.
        EXPECT_TRUE(text.contains("Customer C2")) << format.file << ": " << text.left(2000).toStdString();
        return text;
    };

    for (const Format &format : formats)
        EXPECT_FALSE(exported(format).contains("Printed")) << format.file << " of pages not printed";

    // Keeps the print dialog from opening, as no answer is set up for it here.
    runner->frxReport1->printOptions().showDialog = false;
    runner->ActionPrint->trigger();
    ASSERT_EQ(jobs.size(), 1);
    QPdfDocument paper;
    ASSERT_EQ(paper.load(reports.filePath("job0.pdf")), QPdfDocument::Error::None);
    // Qt writes the month as MM, while the layout's format string writes it as mm; both give the
    // same text.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_TRUE(paper.getAllText(0).text().contains("Printed " + today)) << paper.getAllText(0).text().toStdString();
    // Exports the same prepared pages again, with no run in between, so the stamp can only come
    // from the printing.
    for (const Format &format : formats)
        EXPECT_TRUE(exported(format).contains("Printed " + today)) << format.file << " of the printed pages";

    // Loads the same layout afresh; the new pages have not been printed, whatever happened to the
    // old ones.
    run(layout);
    for (const Format &format : formats)
        EXPECT_FALSE(exported(format).contains("Printed")) << format.file << " of pages prepared again";
}

// Runs each test once on SQLite and once on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, ReportExport, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
