#include <QDir>
#include <QLineEdit>
#include <QPdfDocument>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "Database/SideSessionWork.h"
#include "Helper/System/VersionHelpers.h"
#include "InvoiceReportFixture.h"
#include "InvoiceReportTools.h"
#include "Mail/Data/DMEmailSettings.h"
#include "Platform/Report/Export/MailExportFilter.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Dialogs/BrowseForFolderAction.h"
#include "support/Operator/FileDialogChoice.h"

namespace {

// Two invoices of Acme Aggregates with their lines and taxes, in the shipped layout.
class InvoicePdf : public InvoiceReportFixture {
protected:
    void SetUp() override
    {
        InvoiceReportFixture::SetUp();
        if (IsSkipped())
            return;
        setTaxes({{"GST", 0.05, 0, 0, "Goods and Services Tax"}, {"ENV", 0.25, 1, 0, "Environmental levy"}});
        addOrderItem("C1", "GRAVEL", 10.0, 0, 0, ";3:GST3:ENV");
        addOrderItem("C2", "SAND", 8.0, 0, 0, ";3:GST");
        addInvoice(5, {20}, "C1", "GRAVEL");
        addInvoice(7, {30}, "C2", "SAND");
        pdfFolder = dir.filePath("pdf");
        QDir().mkpath(pdfFolder);
    }

    QTemporaryDir dir;
    QString pdfFolder;
};

TEST_P(InvoicePdf, TheFileIsNamedFromThePathAndCarriesTheInvoicesFacts)
{
    makeReportWithShippedLayout()->PrepareInvoice("shipment_ticket", 5);
    ASSERT_TRUE(report->ExportInvoicePDF(pdfFolder + "/Acme - Invoice 12", false));
    const QString path = pdfFolder + "/Acme - Invoice 12.pdf";
    EXPECT_EQ(report->GetPDFFileName(), path);
    ASSERT_TRUE(QFileInfo::exists(path));
    QPdfDocument doc;
    ASSERT_EQ(doc.load(path), QPdfDocument::Error::None);
    using F = QPdfDocument::MetaDataField;
    EXPECT_EQ(doc.metaData(F::Title).toString(), "Acme - Invoice 12");
    EXPECT_EQ(doc.metaData(F::Subject).toString(), "Acme - Invoice 12");
    EXPECT_EQ(doc.metaData(F::Author).toString(), "Vendrel");
    EXPECT_EQ(doc.metaData(F::Creator).toString(), GetProductNameAndVersion());
    EXPECT_EQ(doc.metaData(F::Producer).toString(), Sys::ComputerName() + "\\\\" + Sys::CurrentUserName());
    EXPECT_LE(qAbs(doc.metaData(F::CreationDate).toDateTime().secsTo(QDateTime::currentDateTime())), 120);

    // A name with periods keeps all of it, so two invoices of "A.B. Ltd" never share a file.
    ASSERT_TRUE(report->ExportInvoicePDF(pdfFolder + "/A.B. Ltd - Invoice 7", false));
    EXPECT_EQ(report->GetPDFFileName(), pdfFolder + "/A.B. Ltd - Invoice 7.pdf");
    QPdfDocument named;
    ASSERT_EQ(named.load(report->GetPDFFileName()), QPdfDocument::Error::None);
    EXPECT_EQ(named.metaData(F::Title).toString(), "A.B. Ltd - Invoice 7");
    // The list file's name already ends in ".pdf".
    ASSERT_TRUE(report->ExportInvoicePDF(pdfFolder + "/Invoices 5 to 7.pdf", false));
    EXPECT_EQ(report->GetPDFFileName(), pdfFolder + "/Invoices 5 to 7.pdf");
    EXPECT_TRUE(answerer->texts().filter("PDF export").isEmpty());
}

TEST_P(InvoicePdf, AFailedExportIsToldAndHandsOnNoFileName)
{
    ReadOnlyFolder readOnly;
    if (!readOnly.isMounted())
        GTEST_SKIP() << "no read-only RAM disk can be mounted here";
    makeReportWithShippedLayout()->PrepareInvoice("shipment_ticket", 5);
    EXPECT_FALSE(report->ExportInvoicePDF(readOnly.path() + "/Acme - Invoice 5", false));
    EXPECT_EQ(report->GetPDFFileName(), QString());
    const QStringList told = answerer->texts().filter("PDF export failed.");
    ASSERT_EQ(told.size(), 1) << answerer->texts().join('|').toStdString();
    EXPECT_TRUE(told[0].startsWith("PDF export failed.\n\n" + readOnly.path() + "/Acme - Invoice 5.pdf")) << told[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(readOnly.path() + "/Acme - Invoice 5.pdf"));

    // The module stays usable.
    EXPECT_TRUE(report->ExportInvoicePDF(pdfFolder + "/Acme - Invoice 5", false));
    EXPECT_EQ(report->GetPDFFileName(), pdfFolder + "/Acme - Invoice 5.pdf");
}

TEST_P(InvoicePdf, APathWithoutAFileNameIsRefusedBeforeAnythingIsWritten)
{
    makeReportWithShippedLayout()->PrepareInvoice("shipment_ticket", 5);
    for (const QString &path : {QString(), pdfFolder + "/", pdfFolder + "/..", pdfFolder + QChar(0) + "x"}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_THROW(report->ExportInvoicePDF(path, false), VdError);
    }
    EXPECT_TRUE(QDir(pdfFolder).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_P(InvoicePdf, TheShippedLayoutPrintsEachInvoiceWithItsLinesAndTaxes)
{
    makeReportWithShippedLayout()->PrepareInvoiceList("shipment_ticket", {"5", "7"});
    EXPECT_TRUE(report->frxReport1->warnings().isEmpty()) << report->frxReport1->warnings().join('\n').toStdString();
    ASSERT_TRUE(report->ExportInvoicePDF(pdfFolder + "/Invoices 5 to 7.pdf", false));
    const QStringList pages = PdfPages(report->GetPDFFileName());
    ASSERT_EQ(pages.size(), 2);
    // 5: 20 of gravel at 10, the levy of 0.25 a unit, GST 5 % of 200 and of the levy (the tax's
    // setting: invoice-amount taxes apply to net-weight taxes); the total adds the printed cents.
    for (const char *text : {"Orvane Quarry Ltd", "Acme Aggregates", "Invoice No.:", "5", "GRAVEL stone", "200.00",
                             "Environmental levy", "5.00", "Goods and Services Tax", "10.00", "5.00 0.0500 0.25", "Invoice Total",
                             "215.25", "205.00 0.0500 10.25", "PO-77"})
        EXPECT_TRUE(pages[0].contains(QLatin1String(text))) << text << " missing from\n" << pages[0].toStdString();
    // 7: 30 of sand at 8, GST 5 % of 240.
    for (const char *text : {"Orvane Quarry Ltd", "SAND stone", "240.00", "Goods and Services Tax", "12.00", "252.00", "Harbour job"})
        EXPECT_TRUE(pages[1].contains(QLatin1String(text))) << text << " missing from\n" << pages[1].toStdString();
    for (const char *text : {"GRAVEL stone", "Environmental levy", "PO-77"})
        EXPECT_FALSE(pages[1].contains(QLatin1String(text))) << text << " belongs to invoice 5 only";
    EXPECT_FALSE(pages[0].contains("SAND stone"));
    // A list prints without page counts and the footer's number.
    EXPECT_FALSE(pages[0].contains("Page 1 of"));

    report->PrepareInvoice("shipment_ticket", 7);
    ASSERT_TRUE(report->ExportInvoicePDF(pdfFolder + "/Acme - Invoice 7", false));
    const QStringList single = PdfPages(report->GetPDFFileName());
    ASSERT_EQ(single.size(), 1);
    EXPECT_TRUE(single[0].contains("Page 1 of 1")) << single[0].toStdString();
    EXPECT_TRUE(single[0].contains("Invoice 7"));
}

// The invoice editor writes a batch of invoices with one module, one after the other. The number
// is a value of the statements: on PostgreSQL the second invoice runs the statements the server
// prepared for the first (none is prepared again), and each invoice has its own amounts.
TEST_P(InvoicePdf, TheNextInvoiceOfABatchRunsTheStatementsPreparedForTheOneBefore)
{
    const bool pg = db()->rdbmsKind() == Data::Engine::PostgreSQL;
    // The read-only statements held by the session kept beside the window, which the invoice's
    // reads go over: name, and how often the server ran each.
    const auto held = [&] {
        QMap<QString, int> runs;
        EXPECT_TRUE(RunOnSideSession(*db(), QStringLiteral("Reading"), QStringLiteral("Reading..."), [&](TSideWork &work) {
            EXPECT_TRUE(work.Beside);
            QSqlQuery query(work.Connection.database());
            query.exec("SELECT name, generic_plans + custom_plans FROM pg_prepared_statements WHERE name LIKE 'vd_read_only%'");
            while (query.next())
                runs[query.value(0).toString()] = query.value(1).toInt();
        }));
        return runs;
    };
    makeReportWithShippedLayout()->SetShowPrintDialog(false);
    report->PrepareInvoice("shipment_ticket", 5);
    ASSERT_TRUE(report->ExportInvoicePDF(pdfFolder + "/Acme - Invoice 5", false));
    const QStringList first = PdfPages(report->GetPDFFileName());
    const QMap<QString, int> afterFirst = pg ? held() : QMap<QString, int>();
    report->PrepareInvoice("shipment_ticket", 7);
    ASSERT_TRUE(report->ExportInvoicePDF(pdfFolder + "/Acme - Invoice 7", false));
    const QStringList second = PdfPages(report->GetPDFFileName());

    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(second.size(), 1);
    for (const char *text : {"Invoice 5", "GRAVEL stone", "200.00", "Environmental levy", "5.00", "10.25", "215.25", "PO-77"})
        EXPECT_TRUE(first[0].contains(QLatin1String(text))) << text << " missing from\n" << first[0].toStdString();
    for (const char *text : {"Invoice 7", "SAND stone", "240.00", "12.00", "252.00", "Harbour job"})
        EXPECT_TRUE(second[0].contains(QLatin1String(text))) << text << " missing from\n" << second[0].toStdString();
    for (const char *text : {"GRAVEL stone", "Environmental levy", "215.25"})
        EXPECT_FALSE(second[0].contains(QLatin1String(text))) << text << " belongs to invoice 5 only";
    if (!pg)
        return;
    // The four queries of the layout and the line files, each held once and run again.
    const QMap<QString, int> afterSecond = held();
    EXPECT_EQ(afterSecond.keys(), afterFirst.keys()) << "no statement was prepared again";
    int ranAgain = 0;
    for (auto it = afterFirst.cbegin(); it != afterFirst.cend(); ++it)
        ranAgain += afterSecond.value(it.key()) > it.value() ? 1 : 0;
    EXPECT_GE(ranAgain, 8) << "the invoice's own queries";
}

// From the second invoice of a session on, PostgreSQL reads the invoice's line files in one trip
// to the server (the first prepares them one by one): the invoice prints as when each file read
// on its own, word for word, on both engines.
TEST_P(InvoicePdf, AnInvoiceWhoseLineFilesGoInOneTripPrintsAsWhenEachWentAlone)
{
    makeReportWithShippedLayout()->SetShowPrintDialog(false);
    const auto printed = [&](int invoice, const QString &name) {
        report->PrepareInvoice("shipment_ticket", invoice);
        EXPECT_TRUE(report->ExportInvoicePDF(pdfFolder + "/" + name, false));
        return PdfPages(report->GetPDFFileName());
    };
    const QStringList alone = printed(5, "Invoice 5 alone");
    const QStringList other = printed(7, "Invoice 7");
    const QStringList together = printed(5, "Invoice 5 together");
    ASSERT_EQ(alone.size(), 1);
    EXPECT_EQ(together, alone);
    for (const char *text : {"GRAVEL stone", "200.00", "Environmental levy", "5.00", "10.25", "215.25"})
        EXPECT_TRUE(together[0].contains(QLatin1String(text))) << text << " missing from\n" << together[0].toStdString();
    ASSERT_EQ(other.size(), 1);
    EXPECT_TRUE(other[0].contains("252.00"));
}

// A ticket weighed in tonnes as the weighing screen leaves it (item quantity 0) prints its tonnes,
// a ticket sold by the load its loads; the levy by weight and the haulage go by the tonnes of both.
// With VENDREL_SCREENSHOT_DIR set the invoice is kept there for a look.
TEST_P(InvoicePdf, AWeighedTicketPrintsItsTonnesAndALoadItsLoads)
{
    setUnit("MT", 1);
    setUnit("LOAD", 2);
    InvoicingFixture::addInvoice("shipment_ticket", 9, QDate(2026, 3, 31));
    addSoldTicket("shipment_ticket", 9, "C1", "GRAVEL", 22000, 0.001, "MT", 0);
    addSoldTicket("shipment_ticket", 9, "C1", "GRAVEL", 18000, 0.001, "LOAD", 3);
    makeReportWithShippedLayout()->PrepareInvoice("shipment_ticket", 9);
    ASSERT_TRUE(report->ExportInvoicePDF(pdfFolder + "/Acme - Invoice 9", false));
    const QStringList pages = PdfPages(report->GetPDFFileName());
    ASSERT_EQ(pages.size(), 1);
    // 22 t at 10 and 3 loads at 10; the levy of 0.25 a tonne on 22 and 18 t; GST 5 % of 250 and
    // of the levies, each line in its own cents: 11.00 + 0.28 (0.275) + 1.50 + 0.23 (0.225) =
    // 13.01, where the invoice's GST on 260.00 is 13.00: a line of the rounding, -0.01, follows,
    // and the tax summary shows both. The total adds exactly the cents printed above it.
    for (const char *text : {"22.00", "220.00", "3.00", "30.00", "5.50", "4.50", "5.50 0.0500 0.28", "4.50 0.0500 0.23",
                             "260.00 0.0500 13.01", "Goods and Services Tax rounding 0.00 0.0500 -0.01",
                             "Invoice Total 273.00"})
        EXPECT_TRUE(pages[0].contains(QLatin1String(text))) << text << " missing from\n" << pages[0].toStdString();
    const QString shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        QFile::remove(shots + "/Acme - Invoice 9.pdf");
        QFile::copy(report->GetPDFFileName(), shots + "/Acme - Invoice 9.pdf");
    }
}

TEST_P(InvoicePdf, ThePdfFolderChosenIsOfferedByTheNextModule)
{
    // No settings file yet: the Documents folder.
    makeReport();
    EXPECT_EQ(report->ActionBrowseForFolder->Folder, TDMFolderUtils().GetDocumentsFolder());
    {
        FileDialogDriver driver([&](QFileDialog *dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Select PDF Folder");
            dialog->setDirectory(pdfFolder);
            ChooseInFileDialog(dialog, pdfFolder);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        report->ActionBrowseForFolder->trigger();
    }
    EXPECT_EQ(report->ActionBrowseForFolder->Tag, 1);
    EXPECT_EQ(report->ActionBrowseForFolder->Folder.toStdString(), pdfFolder.toStdString());
    report.reset();
    EXPECT_TRUE(QFileInfo::exists(settingsFile()));

    makeReport();
    EXPECT_EQ(report->ActionBrowseForFolder->Folder.toStdString(), pdfFolder.toStdString());
    EXPECT_EQ(report->ActionBrowseForFolder->Hint, QString()) << "the hint only carries the folder through the file";
    {
        FileDialogDriver driver([](QFileDialog *dialog) { dialog->reject(); });
        report->ActionBrowseForFolder->trigger();
    }
    EXPECT_EQ(report->ActionBrowseForFolder->Tag, 0);
    EXPECT_EQ(report->ActionBrowseForFolder->Folder.toStdString(), pdfFolder.toStdString());
}

TEST_P(InvoicePdf, TheMailExportTakesTheStoredAccount)
{
    QFile::remove(TDMEmailSettings::SettingsFileName());
    {
        TDMEmailSettings settings;
        settings.IdSMTPSettings.Host = "smtp.north.example";
        settings.IdSMTPSettings.Port = 2525;
        settings.IdSMTPSettings.Username = "scalehouse";
        settings.IdSMTPSettings.Password = "s3cret-Pa55";
        settings.IdMessageSettings.FromAddress = "invoices@north.example";
    }
    makeReport();
    const Report::MailExportFilter *mail = report->frxMailExport1;
    EXPECT_EQ(mail->SmtpHost, "smtp.north.example");
    EXPECT_EQ(mail->SmtpPort, 2525);
    EXPECT_EQ(mail->Login, "scalehouse");
    EXPECT_EQ(mail->Password, "s3cret-Pa55");
    EXPECT_EQ(mail->FromMail, "invoices@north.example");
    EXPECT_FALSE(mail->UseMAPI);
    EXPECT_EQ(mail->TimeOut, 60);
    EXPECT_EQ(report->frxReport1->mailExport(), mail) << "offered by the preview";
    report.reset();
    QFile stored(settingsFile());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_FALSE(stored.readAll().contains("s3cret")) << "the account stays out of the module's settings";
    QFile::remove(TDMEmailSettings::SettingsFileName());
}

INSTANTIATE_TEST_SUITE_P(Engines, InvoicePdf, testing::Values("SQLite", "PG"));

} // namespace
