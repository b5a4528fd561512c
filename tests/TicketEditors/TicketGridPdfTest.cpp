// The Tickets tile's list written to a PDF file with "Export Grid to PDF...", as an office sends
// the day's tickets to someone without the program: read back with pdftotext, page by page.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "EditorFixture.h"
#include "Platform/Ui/Grid/GridExporter.h"
#include "support/Operator/Dialogs.h"

namespace {

QString readBack(const QString &program, const QStringList &arguments)
{
    QProcess reader;
    reader.start(program, arguments);
    EXPECT_TRUE(reader.waitForFinished(30000)) << program.toStdString();
    return QString::fromUtf8(reader.readAllStandardOutput());
}

int pageCount(const QString &path)
{
    return QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(readBack(QStringLiteral("pdfinfo"), {path})).captured(1).toInt();
}

// One page's lines as pdftotext lays them out, the blank ones left out; letters the font joins
// ("fi" of "Modified") read as the letters they are.
QStringList pageLines(const QString &path, int page)
{
    const QString number = QString::number(page);
    return readBack(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), number, QStringLiteral("-l"), number, path,
                                                  QStringLiteral("-")})
        .normalized(QString::NormalizationForm_KC)
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
        .filter(QRegularExpression(QStringLiteral("\\S")));
}

class TicketGridPdf : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        if (IsSkipped())
            return;
        addTicket(201, "2024-03-05 10:15:00");
        addTicket(202, "2024-03-05 11:30:00");
    }
    QTemporaryDir dir;
};

// The list is far wider than a page: the PDF turns the page and carries the columns that do not
// fit onto further pages. Every page has its captions, and each of its lines starts with its
// ticket's serial number, so that the figures of page 3 can be told to belong to a ticket; every
// caption and value is whole and the flags read as words.
TEST_P(TicketGridPdf, EachPageNamesItsTicketsAndEveryCaptionAndValueIsWhole)
{
    openEditor();
    const QString path = dir.filePath(QStringLiteral("tickets.pdf"));
    {
        DialogAnswerer noViewer(Ui::mbNo);
        FileDialogAnswer answer(path, 5);
        editor->ActionExportPDF->trigger();
    }
    ASSERT_TRUE(QFile::exists(path));

    const Ui::GridExportTable table = Ui::CollectGridExportTable(view(), false);
    ASSERT_EQ(table.rows.size(), 2);
    const QString firstCaption = table.headers.value(0);
    ASSERT_EQ(firstCaption, QStringLiteral("Serial Number"));
    const QStringList serials{table.rows[0].value(0), table.rows[1].value(0)};
    const int pages = pageCount(path);
    ASSERT_GE(pages, 2) << "a list this wide goes on more than one page";

    QString everyPage;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const QStringList lines = pageLines(path, page);
        // The captions, then a line for each ticket, then the foot with the page's number.
        ASSERT_GE(lines.size(), 4) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(lines[0].trimmed().startsWith(firstCaption)) << lines[0].toStdString();
        for (int row = 0; row < 2; ++row)
            EXPECT_EQ(lines[1 + row].trimmed().section(QLatin1Char(' '), 0, 0), serials[row]) << lines[1 + row].toStdString();
        EXPECT_TRUE(lines.last().contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages))) << lines.last().toStdString();
        everyPage += lines.join(QLatin1Char(' ')) + QLatin1Char(' ');
    }
    everyPage = everyPage.simplified();
    for (const QString &caption : table.headers)
        EXPECT_TRUE(everyPage.contains(caption.simplified())) << caption.toStdString();
    for (const char *value : {"201", "202", "30000", "12000"})
        EXPECT_TRUE(everyPage.contains(QLatin1String(value))) << value;
    EXPECT_FALSE(everyPage.contains(QChar(0x2026))) << "nothing cut short: " << everyPage.toStdString();
    EXPECT_FALSE(everyPage.contains(QStringLiteral("True")) || everyPage.contains(QStringLiteral("False"))) << everyPage.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketGridPdf, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
