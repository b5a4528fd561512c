#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPdfDocument>
#include <QProcess>
#include <QTest>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QXmlStreamReader>

#include "Platform/Sys/Program/VdError.h"
#include "PivotFixture.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "support/Operator/Dialogs.h"
#include "support/Fakes/SmallDisk.h"

namespace {

class PivotExportTest : public PivotFixture {
protected:
    void SetUp() override
    {
        PivotFixture::SetUp();
        answerer = std::make_unique<DialogAnswerer>(Ui::mbNo);
        documents = TDMFolderUtils().GetDocumentsFolder();
        QDir().mkpath(documents);
    }
    void TearDown() override
    {
        answerer.reset();
        PivotFixture::TearDown();
    }

    // Runs the export with the file dialog answered: that filter, that typed name.
    void exportAs(const QString &filter, const QString &name)
    {
        onFileDialog([filter, name](QFileDialog *dialog) {
            dialog->selectNameFilter(filter);
            dialog->findChild<QLineEdit *>("fileNameEdit")->setText(name); // typed, with its folder
            QMetaObject::invokeMethod(dialog, "accept");
        });
        frame->ActionExport->trigger();
    }
    QString file(const QString &name) const { return dir.filePath(name); }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray unzip(const QString &path, const QString &member)
    {
        QProcess process;
        process.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, member});
        process.waitForFinished(30000);
        return process.readAllStandardOutput();
    }

    QTemporaryDir dir;
    QString documents;
    std::unique_ptr<DialogAnswerer> answerer;
};

TEST_F(PivotExportTest, TheFirstExportOffersPivotTableInDocumentsAsExcelAndACancelKeepsThePath)
{
    customersByMonth();
    EXPECT_EQ(frame->ActionExport->text(), "Export Pivot Table...");
    const QString first = QDir(documents).filePath("Pivot Table");
    EXPECT_EQ(frame->GetExportPath(), first);
    QString folder, typed, filter, title;
    onFileDialog([&](QFileDialog *dialog) {
        folder = dialog->directory().absolutePath();
        typed = dialog->findChild<QLineEdit *>("fileNameEdit")->text();
        filter = dialog->selectedNameFilter();
        title = dialog->windowTitle();
        dialog->reject();
    });
    frame->ActionExport->trigger();
    EXPECT_EQ(folder, QDir(documents).absolutePath());
    EXPECT_EQ(typed, "Pivot Table");
    EXPECT_EQ(filter, "Excel files (*.xlsx)");
    EXPECT_EQ(title, "Export Pivot Table");
    EXPECT_EQ(frame->GetExportPath(), first) << "a cancelled dialog changes nothing";
    EXPECT_TRUE(QDir(documents).entryList(QDir::Files).isEmpty());
}

TEST_F(PivotExportTest, TheChosenFilterNotTheTypedExtensionDecidesTheType)
{
    customersByMonth();
    exportAs("CSV files (*.csv)", file("x.xlsx"));
    EXPECT_EQ(frame->GetExportPath(), file("x.xlsx"));
    EXPECT_FALSE(QFile::exists(file("x.xlsx")));
    const QByteArray csv = read(file("x.csv"));
    EXPECT_FALSE(csv.startsWith("PK"));
    EXPECT_TRUE(csv.startsWith("Customer,2024-01,2024-02,Grand Total\r\n")) << csv.left(80).toStdString();
    EXPECT_TRUE(csv.contains("Birch,75.25,(-12.00),63.25\r\n")) << csv.toStdString();
    EXPECT_TRUE(csv.contains("Grand Total,255.75,\"1,432.50\",\"1,688.25\"\r\n")) << csv.toStdString();

    // The next dialog opens where the last file went, on its name.
    QString folder, typed;
    onFileDialog([&](QFileDialog *dialog) {
        folder = dialog->directory().absolutePath();
        typed = dialog->findChild<QLineEdit *>("fileNameEdit")->text();
        dialog->reject();
    });
    frame->ActionExport->trigger();
    EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
    EXPECT_EQ(typed, "x");
}

// The first export proposes "Pivot Table" as Excel: over a workbook of that name in Documents
// the dialog asks before it is replaced, and No keeps it.
TEST_F(PivotExportTest, TheProposedNameOverAWorkbookThatStandsThereAsksFirst)
{
    customersByMonth();
    const QString standing = QDir(documents).filePath("Pivot Table.xlsx");
    QFile kept(standing);
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("the office's own workbook");
    kept.close();
    // The dialog's question (titled as the dialog) is closed as a user's No, and the dialog
    // left open after it as a Cancel.
    onFileDialog([this](QFileDialog *dialog) {
        answerer->setClosesOtherDialogs(true);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    frame->ActionExport->trigger();
    EXPECT_EQ(read(standing), QByteArray("the office's own workbook")) << "replaced without a question";
    EXPECT_EQ(answerer->texts(), (QStringList{"[Export Pivot Table]", "[Export Pivot Table]"})) << answerer->texts().join('\n').toStdString();
}

TEST_F(PivotExportTest, AWorkbookHoldsTheAmountsAsNumbersInTheirFormat)
{
    customersByMonth("$#,##0.00;(-$#,##0.00)");
    exportAs("Excel files (*.xlsx)", file("summary.xlsx"));
    ASSERT_TRUE(QFile::exists(file("summary.xlsx")));
    EXPECT_TRUE(read(file("summary.xlsx")).startsWith("PK"));
    const QByteArray sheet = unzip(file("summary.xlsx"), "xl/worksheets/sheet1.xml");
    QXmlStreamReader xml(sheet);
    QMap<QString, QString> numbers; // cell reference -> value
    QMap<QString, QString> texts;
    QString ref, type;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"c") {
            ref = xml.attributes().value("r").toString();
            type = xml.attributes().value("t").toString();
        } else if (xml.isStartElement() && xml.name() == u"v" && type.isEmpty()) {
            numbers.insert(ref, xml.readElementText());
        } else if (xml.isStartElement() && xml.name() == u"t") {
            texts.insert(ref, xml.readElementText());
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(texts.value("A3"), "Birch");
    EXPECT_EQ(numbers.value("C3").toDouble(), -12.0) << "a numeric cell, not the text (-$12.00)";
    EXPECT_EQ(numbers.value("D5").toDouble(), 1688.25);
    EXPECT_FALSE(numbers.contains("A3"));
    EXPECT_TRUE(unzip(file("summary.xlsx"), "xl/styles.xml").contains("formatCode=\"$#,##0.00;(-$#,##0.00)\""));
}

TEST_F(PivotExportTest, HtmlAndXmlFilesParse)
{
    customersByMonth();
    exportAs("HTML files (*.html)", file("summary"));
    exportAs("XML files (*.xml)", file("summary"));
    QTextDocument html;
    html.setHtml(QString::fromUtf8(read(file("summary.html"))));
    const QString text = html.toPlainText();
    EXPECT_TRUE(text.contains("Grand Total")) << text.toStdString();
    EXPECT_TRUE(text.contains("1,688.25"));
    EXPECT_TRUE(read(file("summary.html")).contains("<title>summary</title>"));

    QXmlStreamReader xml(read(file("summary.xml")));
    int rows = 0;
    QStringList customers;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"row")
            ++rows;
        if (xml.isStartElement() && xml.name() == u"Customer")
            customers << xml.readElementText();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(customers, (QStringList{"Acme", "Birch", "Cedar", "Grand Total"}));
}

TEST_F(PivotExportTest, APdfIsTitledWithTheFileNameWithoutItsExtension)
{
    customersByMonth();
    exportAs("PDF files (*.pdf)", file("March summary.xlsx"));
    ASSERT_TRUE(QFile::exists(file("March summary.pdf")));
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(file("March summary.pdf")), QPdfDocument::Error::None);
    EXPECT_EQ(pdf.metaData(QPdfDocument::MetaDataField::Title).toString(), "March summary");
    const QString text = pdf.getAllText(0).text();
    EXPECT_TRUE(text.contains("1,688.25")) << text.toStdString();
    EXPECT_TRUE(text.contains("Cedar"));
    EXPECT_GT(pdf.pagePointSize(0).width(), pdf.pagePointSize(0).height()) << "landscape";
}

TEST_F(PivotExportTest, WithoutADocumentsFolderTheDialogOpensInTheHome)
{
    customersByMonth();
    QDir(documents).removeRecursively();
    QString folder;
    onFileDialog([&](QFileDialog *dialog) {
        folder = dialog->directory().absolutePath();
        dialog->reject();
    });
    frame->ActionExport->trigger();
    EXPECT_EQ(folder, QFileInfo(documents).absolutePath());
    EXPECT_EQ(frame->GetExportPath(), QDir(documents).filePath("Pivot Table"));
}

TEST_F(PivotExportTest, AGridWithoutFieldsExportsNothingAndShowsNoDialog)
{
    bool dialogShown = false;
    onFileDialog([&](QFileDialog *dialog) {
        dialogShown = true;
        dialog->reject();
    });
    frame->ActionExport->trigger();
    QTest::qWait(100);
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(frame->GetExportPath(), QDir(documents).filePath("Pivot Table"));
}

TEST_F(PivotExportTest, AFullDiskIsToldAndTheOldFileStays)
{
    SmallDisk disk;
    if (!disk.isMounted())
        GTEST_SKIP() << "no RAM disk can be mounted here";
    customersByMonth();
    QFile old(disk.filePath("kept.csv"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    disk.fill();
    EXPECT_THROW(frame->ExportToFile(disk.filePath("kept.csv"), 1), VdError);
    EXPECT_THROW(frame->ExportToFile(disk.filePath("kept.pdf"), 5), VdError);
    disk.free();
    EXPECT_EQ(read(disk.filePath("kept.csv")), "old");
    EXPECT_FALSE(QFile::exists(disk.filePath("kept.pdf")));
}

} // namespace
