#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

#include "Accounting/PostTickets/PendingImportFiles.h"
#include "Platform/Sys/Files/FileWriter.h"
#include "support/Fakes/SmallDisk.h"

#include "PostTicketsWizardFixture.h"

namespace {

using Target = QRadioButton *TFrameLayoutPostTickets::*;

// The wizard's export step after a real posting run, on each engine, with the shipped scripts
// of the real modules writing into the test's folder.
class PostTicketsExport : public PostTicketsWizardFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        PostTicketsWizardFixture::SetUp();
        if (!prepare(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
        answerer = std::make_unique<DialogAnswerer>();
    }

    bool postgres() const { return GetParam() == TicketEngine::PostgreSQL; }

    // Two tickets of one customer, posted as invoice 500 and exported to the target.
    TFrameLayoutPostTickets *postAndExport(Target target, const std::function<void(TFrameLayoutPostTickets *)> &setUp = {})
    {
        addSale(11, "ACME", "2026-04-03");
        addSale(12, "ACME", "2026-04-04");
        TFrameLayoutPostTickets *f = open();
        chooseExport(f->*target);
        if (setUp)
            setUp(f);
        finish();
        return f;
    }

    static QString link(const QString &path) { return QStringLiteral("[URL=%1]%1[/URL]").arg(path); }
};

TEST_P(PostTicketsExport, EachTargetWritesItsFileInTheFolderAndShowsItsLink)
{
    struct Case {
        Target target;
        const char *file;
        const char *module;
    } cases[] = {
        {&TFrameLayoutPostTickets::cxRadioButtonQuickBooks, "Yard A Invoice 500 to 500.csv", "DMQuickBooks"},
        {&TFrameLayoutPostTickets::cxRadioButtonQuickBooksOnline, "Yard A Invoice 500 to 500.csv", "DMQuickBooksOnline"},
        {&TFrameLayoutPostTickets::cxRadioButtonSage300, "Yard A Sage 300 Invoice 500 to 500.csv", "DMSage"},
        {&TFrameLayoutPostTickets::cxRadioButtonMaestro, "Yard A Invoice 500 to 500.dat", "DMMaestro"},
        {&TFrameLayoutPostTickets::cxRadioButtonCustom, "site export.txt", "DMPostTicketsCustom"},
        {&TFrameLayoutPostTickets::cxRadioButtonSage50SalesOrder, "Yard A Sales Order 500 to 500.imp", "DMSage50"},
        {&TFrameLayoutPostTickets::cxRadioButtonSage50SalesInvoice, "Yard A Sales Invoice 500 to 500.imp", "DMSage50"},
        {&TFrameLayoutPostTickets::cxRadioButtonSageExcel, "Yard A Invoice 500 to 500.xlsx", "DMSageExcel"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.module);
        freshRun();
        TFrameLayoutPostTickets *f = postAndExport(c.target, [](TFrameLayoutPostTickets *f) { f->cxTextEditFileName->setText("site export.txt"); });
        const QString path = out(QString::fromLatin1(c.file));
        EXPECT_EQ(f->cxFormattedLabelInvoiceCount->markup(), "Total invoices created: [b]1[/b]");
        EXPECT_EQ(f->CreatedFiles, QStringList{path});
        EXPECT_EQ(f->LastImportFileName, path);
        EXPECT_GT(QFileInfo(path).size(), 0);
        EXPECT_EQ(f->dxFormattedLabelExportFileName->markup(), link(path));
        EXPECT_TRUE(resultsShown());
        frame.reset();
        QFile::remove(path);
    }
}

TEST_P(PostTicketsExport, Sage300TransferNamesItsFileByTheTransfersOrWritesNothingOffPostgreSQL)
{
    TFrameLayoutPostTickets *f = postAndExport(&TFrameLayoutPostTickets::cxRadioButtonSage300InternalTransfer);
    if (!postgres()) {
        EXPECT_TRUE(answerer->texts().contains("Sage 300 Internal Transfer is not supported by the current database server."));
        EXPECT_EQ(f->CreatedFiles, QStringList{QString()});
        EXPECT_TRUE(f->LastImportFileName.isEmpty());
        EXPECT_TRUE(resultsHidden());
        EXPECT_TRUE(QDir(outFolder.path()).isEmpty());
        return;
    }
    ASSERT_EQ(f->CreatedFiles.size(), 1);
    const QFileInfo file(f->CreatedFiles.first());
    EXPECT_EQ(file.path(), outFolder.path());
    EXPECT_TRUE(QRegularExpression("^Yard A \\d+ to \\d+\\.csv$").match(file.fileName()).hasMatch()) << file.fileName().toStdString();
    EXPECT_TRUE(file.exists());
    EXPECT_TRUE(resultsShown());
}

TEST_P(PostTicketsExport, WithoutTheExportOnlyPostingHappensAndTheResultsStayHidden)
{
    addSale(11, "ACME", "2026-04-03");
    TFrameLayoutPostTickets *f = open();
    wizard()->setActivePageIndex(6);
    f->cxButtonEditImportFileFolderName->setText(outFolder.path());
    finish();
    EXPECT_EQ(f->cxFormattedLabelInvoiceCount->markup(), "Total invoices created: [b]1[/b]");
    EXPECT_TRUE(f->CreatedFiles.isEmpty());
    EXPECT_TRUE(resultsHidden());
    EXPECT_TRUE(QDir(outFolder.path()).isEmpty());
}

// Which module writes follows the industry setting: the retail modules for 5, none for the
// industries without accounting files, and QuickBooks Online only for the standard ones.
TEST_P(PostTicketsExport, TheIndustrySettingChoosesTheModuleOrNone)
{
    const QString settings = QDir(TDMFolderUtils().GetDataFolder()).filePath("Settings");
    struct Case {
        int industry;
        Target target;
        const char *file; // nullptr: nothing written
        const char *settingsFile;
    } cases[] = {
        {5, &TFrameLayoutPostTickets::cxRadioButtonQuickBooks, "Yard A Invoice 500 to 500.csv", "DMQuickBooksRetail_settings.ini"},
        // The sales of this run have no item lines: the retail module says so and writes nothing.
        {5, &TFrameLayoutPostTickets::cxRadioButtonSage50SalesOrder, nullptr, "DMSage50Retail_settings.ini"},
        // (A retail site's QuickBooks Online, Sage 300, maestro*, Custom and Sage Excel files are
        // refused before posting: RetailBooks.TheFilesThatBillOnlyASalesHeaderAreRefused...)
        {2, &TFrameLayoutPostTickets::cxRadioButtonQuickBooks, nullptr, nullptr},
        {7, &TFrameLayoutPostTickets::cxRadioButtonSage50SalesInvoice, nullptr, nullptr},
        {8, &TFrameLayoutPostTickets::cxRadioButtonQuickBooksOnline, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.industry);
        freshRun();
        setIndustry(c.industry);
        TFrameLayoutPostTickets *f = postAndExport(c.target);
        EXPECT_EQ(f->cxFormattedLabelInvoiceCount->markup(), "Total invoices created: [b]1[/b]");
        if (c.file) {
            const QString path = out(QString::fromLatin1(c.file));
            EXPECT_EQ(f->CreatedFiles, QStringList{path});
            EXPECT_TRUE(QFileInfo::exists(path));
            EXPECT_TRUE(QFileInfo::exists(QDir(settings).filePath(QString::fromLatin1(c.settingsFile)))) << "the retail module wrote it";
            EXPECT_TRUE(resultsShown());
            QFile::remove(path);
        } else if (c.settingsFile) {
            EXPECT_TRUE(QFileInfo::exists(QDir(settings).filePath(QString::fromLatin1(c.settingsFile)))) << "the retail module ran";
            EXPECT_TRUE(answerer->texts().contains("Invoices 500 to 500 have no retail sale lines, so no Sage 50 import file was written."))
                << answerer->texts().join('\n').toStdString();
            EXPECT_EQ(f->CreatedFiles, QStringList{QString()}) << "a module that wrote nothing";
            EXPECT_TRUE(PendingImportFiles::List(*db()).isEmpty()) << "a range with nothing for the file owes none";
            EXPECT_TRUE(resultsHidden());
            EXPECT_TRUE(QDir(outFolder.path()).isEmpty());
        } else {
            EXPECT_TRUE(f->CreatedFiles.isEmpty());
            EXPECT_TRUE(resultsHidden());
            EXPECT_TRUE(QDir(outFolder.path()).isEmpty());
        }
        frame.reset();
    }
}

TEST_P(PostTicketsExport, QuickBooksOnlineLeavesAReadOnlyFileAsItIs)
{
    const QString path = out("Yard A Invoice 500 to 500.csv");
    Sys::WriteFileReplacing(path, "old");
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    answerer = std::make_unique<DialogAnswerer>(Ui::mbYes);
    QStringList buttons;
    answerer->setBeforeAnswer([&buttons] {
        if (auto *dialog = qobject_cast<Ui::MessageDialogForm *>(QApplication::activeModalWidget()))
            for (Ui::MsgDlgBtn b : {Ui::mbYes, Ui::mbNo, Ui::mbOK, Ui::mbClose})
                if (dialog->button(b))
                    buttons << QString::number(b);
    });
    TFrameLayoutPostTickets *f = postAndExport(&TFrameLayoutPostTickets::cxRadioButtonQuickBooksOnline);
    EXPECT_EQ(answerer->texts(), QStringList{"There is an existing [b]read-only[/b] file that cannot be over-written."});
    EXPECT_EQ(buttons, QStringList{QString::number(Ui::mbClose)});
    EXPECT_EQ(bytesOf(path), "old");
    EXPECT_TRUE(f->CreatedFiles.isEmpty());
    EXPECT_TRUE(resultsHidden());
    EXPECT_EQ(f->cxFormattedLabelInvoiceCount->markup(), "Total invoices created: [b]1[/b]");
}

// The overwrite question: No keeps the old file, Yes writes over it. Custom and Sage Excel ask
// it too, and Custom never the read-only message.
TEST_P(PostTicketsExport, AnExistingFileIsOverwrittenOnlyAfterYes)
{
    struct Case {
        Target target;
        const char *file;
        bool readOnly;
    } cases[] = {
        {&TFrameLayoutPostTickets::cxRadioButtonQuickBooksOnline, "Yard A Invoice 500 to 500.csv", false},
        {&TFrameLayoutPostTickets::cxRadioButtonCustom, "custom.csv", true},
        {&TFrameLayoutPostTickets::cxRadioButtonSageExcel, "Yard A Invoice 500 to 500.xlsx", false},
    };
    for (const Case &c : cases) {
        for (Ui::MsgDlgBtn answer : {Ui::mbNo, Ui::mbYes}) {
            SCOPED_TRACE(std::string(c.file) + (answer == Ui::mbYes ? " Yes" : " No"));
            freshRun();
            const QString path = out(QString::fromLatin1(c.file));
            QFile::remove(path);
            if (QFileInfo(path).suffix() == "xlsx") {
                // A workbook of an earlier run.
                postAndExport(c.target);
                freshRun();
            } else {
                Sys::WriteFileReplacing(path, "old");
            }
            if (c.readOnly)
                QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
            const QByteArray before = bytesOf(path);
            const QDateTime written = QFileInfo(path).lastModified();
            answerer = std::make_unique<DialogAnswerer>(answer);
            TFrameLayoutPostTickets *f =
                postAndExport(c.target, [](TFrameLayoutPostTickets *f) { f->cxTextEditFileName->setText("custom.csv"); });
            ASSERT_FALSE(answerer->texts().isEmpty());
            EXPECT_EQ(answerer->texts().first(), "Would you like to overwrite the existing file?");
            if (answer == Ui::mbNo) {
                EXPECT_EQ(answerer->texts().size(), 1);
                EXPECT_EQ(bytesOf(path), before);
                EXPECT_EQ(QFileInfo(path).lastModified(), written);
                EXPECT_TRUE(f->CreatedFiles.isEmpty());
                EXPECT_TRUE(resultsHidden());
            } else {
                EXPECT_NE(bytesOf(path), "old");
                EXPECT_EQ(f->CreatedFiles, QStringList{path});
                EXPECT_EQ(f->dxFormattedLabelExportFileName->markup(), link(path));
                EXPECT_TRUE(resultsShown());
            }
            frame.reset();
        }
    }
}

TEST_P(PostTicketsExport, CustomWithoutAFileNameIsRefusedBeforeAnythingIsPosted)
{
    const int serial = addSale(11, "ACME", "2026-04-03");
    TFrameLayoutPostTickets *f = open();
    chooseExport(f->cxRadioButtonCustom);
    f->cxTextEditFileName->setText("  ");
    finish();
    EXPECT_EQ(answerer->texts(), QStringList{"Enter a file name for the Custom import file."});
    EXPECT_EQ(invoiceOf(serial), -1);
    EXPECT_EQ(invoiceRows(), 0);
    EXPECT_TRUE(wizard()->button(Button::Back)->isEnabled());
    EXPECT_TRUE(QDir(outFolder.path()).isEmpty());
}

// The invoices are posted before the file is written: a file that cannot be written (its name
// taken by a folder, in a folder that took the check) leaves them posted, and the page says why
// there is no file.
TEST_P(PostTicketsExport, AnExportErrorKeepsThePostingAndShowsTheError)
{
    const int serial = addSale(11, "ACME", "2026-04-03");
    TFrameLayoutPostTickets *f = open();
    chooseExport(f->cxRadioButtonMaestro);
    QDir().mkpath(out("Yard A Invoice 500 to 500.dat"));
    finish();
    EXPECT_EQ(invoiceOf(serial), 500);
    EXPECT_EQ(f->cxFormattedLabelInvoiceCount->markup(), "Total invoices created: [b]1[/b]");
    ASSERT_EQ(answerer->texts().size(), 1);
    EXPECT_FALSE(answerer->texts().first().contains("has been created"));
    EXPECT_NE(f->dxFormattedLabelExportFileName->markup(), "Creating import file...");
    EXPECT_FALSE(f->dxFormattedLabelExportFileName->markup().isEmpty());
    EXPECT_TRUE(f->cxButtonOpenFolder->isHidden());
    EXPECT_TRUE(f->cxButtonEmailImportFile->isHidden());
    EXPECT_TRUE(f->CreatedFiles.isEmpty());
    EXPECT_FALSE(wizard()->button(Button::Back)->isEnabled()) << "posted: the run cannot be repeated";
}

// After a run grouped by ticket date each invoice carries its day, and every import file dates
// each invoice as its printed invoice does, not by the invoice date chosen in the wizard.
TEST_P(PostTicketsExport, AFileAfterATicketDateRunDatesEachInvoiceByItsOwnDay)
{
    const QDate chosen(2026, 4, 30);
    // The invoice rows of each file and where their date stands: the lines of QuickBooks
    // ("TxnDate") and of Custom ("Invoice Date"), the order headers of Sage 300 (record type 1,
    // ORDDATE) and the invoice headers of Sage 50 (after "<! Invoice # n").
    struct Case {
        Target target;
        const char *file;
        QString rowPattern; // the row's start; its first group is the invoice number
        int dateColumn;
        std::function<QString(QDate)> dateText;
    } cases[] = {
        {&TFrameLayoutPostTickets::cxRadioButtonQuickBooks, "Yard A Invoice 500 to 501.csv", QStringLiteral("^(50\\d),"), 2,
         [](QDate d) { return d.toString(Qt::ISODate); }},
        {&TFrameLayoutPostTickets::cxRadioButtonSage300, "Yard A Sage 300 Invoice 500 to 501.csv", QStringLiteral("^\"1\",\"(50\\d)\","),
         4, [](QDate d) { return d.toString("yyyyMMdd"); }},
        {&TFrameLayoutPostTickets::cxRadioButtonCustom, "custom.csv", QStringLiteral("^(50\\d),"), 1,
         [](QDate d) { return QLocale().toString(d, QLocale::ShortFormat); }},
        {&TFrameLayoutPostTickets::cxRadioButtonSage50SalesInvoice, "Yard A Sales Invoice 500 to 501.imp",
         QStringLiteral("^<! Invoice # (50\\d)\n"), 3, [](QDate d) { return d.toString("MM-dd-yyyy"); }},
    };
    const QHash<QString, QDate> days{{"500", QDate(2026, 4, 3)}, {"501", QDate(2026, 4, 4)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        freshRun();
        addSale(11, "ACME", "2026-04-03");
        addSale(12, "ACME", "2026-04-04");
        TFrameLayoutPostTickets *f = open();
        f->cxCheckBoxGroupByDate->setChecked(true);
        chooseExport(f->*c.target);
        f->cxTextEditFileName->setText("custom.csv");
        finish(QStringLiteral("500"), chosen);
        EXPECT_EQ(invoiceDate(500), "2026-04-03");
        EXPECT_EQ(invoiceDate(501), "2026-04-04");
        const QRegularExpression row(c.rowPattern);
        QStringList dated;
        for (const QString &item : QString::fromLatin1(bytesOf(out(QString::fromLatin1(c.file)))).split("\r\n"))
            if (const QRegularExpressionMatch m = row.match(item); m.hasMatch()) {
                const QString invoice = m.captured(1);
                const QString date = item.split('\n').last().split(',').value(c.dateColumn).remove('"');
                dated << invoice + ":" + (date == c.dateText(days.value(invoice)) ? "own day" : date);
            }
        dated.removeDuplicates();
        EXPECT_EQ(dated, QStringList({"500:own day", "501:own day"}));
        frame.reset();
    }
}

// On the C locale the program writes short dates in the ISO form, and the modules read the
// invoice date back in that form.
TEST_P(PostTicketsExport, UnderTheCLocaleTheInvoiceDateReachesTheFile)
{
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    TFrameLayoutPostTickets *f = postAndExport(&TFrameLayoutPostTickets::cxRadioButtonSage300);
    QLocale::setDefault(before);
    EXPECT_EQ(f->InvoiceDate, "2026-04-30");
    EXPECT_EQ(f->CreatedFiles, QStringList{out("Yard A Sage 300 Invoice 500 to 500.csv")});
    EXPECT_TRUE(bytesOf(out("Yard A Sage 300 Invoice 500 to 500.csv")).contains("\"20260430\""));
}

// The QuickBooks and the Sage 300 file of one invoice range are two files: the second export
// does not replace the first.
TEST_P(PostTicketsExport, TwoTargetsOfOneRangeKeepBothFiles)
{
    TFrameLayoutPostTickets *f = postAndExport(&TFrameLayoutPostTickets::cxRadioButtonQuickBooks);
    const QString quickBooks = out("Yard A Invoice 500 to 500.csv");
    ASSERT_EQ(f->CreatedFiles, QStringList{quickBooks});
    const QByteArray first = bytesOf(quickBooks);
    // The same range once more, to Sage 300, as the export step runs it.
    f->cxRadioButtonSage300->setChecked(true);
    f->cxButtonCreateImportFileAgainClick();
    const QString sage = out("Yard A Sage 300 Invoice 500 to 500.csv");
    EXPECT_EQ(f->CreatedFiles, QStringList{sage});
    EXPECT_GT(QFileInfo(sage).size(), 0);
    EXPECT_EQ(bytesOf(quickBooks), first) << "the QuickBooks file is as it was";
    EXPECT_FALSE(answerer->texts().contains("Would you like to overwrite the existing file?")) << answerer->texts().join('\n').toStdString();
}

// A full disk is found before anything is posted: the clerk is told, and a cancel of the folder
// question posts nothing; once there is room the same Finish posts and writes the file a healthy
// run writes, nothing half written left beside it.
TEST_P(PostTicketsExport, AFullDiskIsToldBeforePostingAndTheRunPostsOnceThereIsRoom)
{
    postAndExport(&TFrameLayoutPostTickets::cxRadioButtonQuickBooks);
    const QByteArray healthy = bytesOf(out("Yard A Invoice 500 to 500.csv"));
    ASSERT_FALSE(healthy.isEmpty());

    SmallDisk disk;
    VENDREL_REQUIRE_SMALL_DISK(disk);
    freshRun();
    addSale(11, "ACME", "2026-04-03");
    addSale(12, "ACME", "2026-04-04");
    TFrameLayoutPostTickets *f = open();
    chooseExport(f->cxRadioButtonQuickBooks);
    f->cxButtonEditImportFileFolderName->setText(disk.path());
    disk.fill();
    answerer = std::make_unique<DialogAnswerer>(Ui::mbNo);
    finish();
    ASSERT_EQ(answerer->texts().size(), 1);
    EXPECT_EQ(answerer->texts().first(), "The disk of the folder for the import file is full:\n" + QDir::toNativeSeparators(disk.path()) +
                                             "\n\nNothing has been posted. Choose another folder for the import file?");
    EXPECT_EQ(db()->execSQLScalar("SELECT COUNT(*) FROM tickets_a WHERE invoice_number IS NOT NULL").toInt(), 0);
    EXPECT_EQ(QDir(disk.path()).entryList({QStringLiteral("Yard A*"), QStringLiteral(".vendrel-probe*")}, QDir::Files | QDir::Hidden),
              QStringList())
        << "no probe or temporary file is left";

    disk.free();
    answerer = std::make_unique<DialogAnswerer>();
    f = open();
    chooseExport(f->cxRadioButtonQuickBooks);
    f->cxButtonEditImportFileFolderName->setText(disk.path());
    finish();
    const QString written = disk.filePath("Yard A Invoice 500 to 500.csv");
    EXPECT_EQ(f->CreatedFiles, QStringList{written});
    EXPECT_EQ(bytesOf(written), healthy);
}

INSTANTIATE_TEST_SUITE_P(Engines, PostTicketsExport, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
