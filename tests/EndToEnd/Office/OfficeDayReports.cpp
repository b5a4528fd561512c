// The day read back: the "Loads by Material" summary and chart, a report of the reports page
// previewed and written as PDF, and the day's ticket list sent to a workbook.
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

#include "Accounting/XlsxWorkbook.h"
#include "Platform/Sys/Program/VdError.h"
#include "OfficeDay.h"

namespace {

// Loads and net weight by material, of the day's completed tickets.
QMap<QString, QPair<int, qint64>> loadsByMaterial(QSqlDatabase db)
{
    // Each entry pairs a material's ticket count with its summed net. Two completed tickets with
    // nets of 20000 and 22000 give {2, 42000}.
    QMap<QString, QPair<int, qint64>> totals;
    QSqlQuery query(db);
    // A parent_serial_number of -2 selects the completed tickets; a truck weighed in but not yet
    // out has -1 and stays out of the totals.
    query.exec(QStringLiteral("SELECT material_code, COUNT(*), SUM(net) FROM shipment_ticket WHERE parent_serial_number = -2 GROUP BY material_code"));
    while (query.next())
        totals.insert(query.value(0).toString(), {query.value(1).toInt(), query.value(2).toLongLong()});
    return totals;
}

qint64 shownNumber(const QString &text)
{
    return qRound64(QString(text).remove(QLatin1Char(',')).toDouble());
}

} // namespace

void OfficeDay::readTheLoadSummaries()
{
    // Read straight from the database before either tile opens, so both screens are measured
    // against the same totals. The tickets must not change while this step runs.
    const QMap<QString, QPair<int, qint64>> expected = loadsByMaterial(siteDatabase());
    ProbedScreen &screen = office->screen();
    // The summary grid of the Reports tile: its first summary, of the day.
    ASSERT_NO_FATAL_FAILURE(openTile(*office, QStringLiteral("dxTileControl1ItemReports")));
    ASSERT_TRUE(screen.waitFor(Look::containing(QStringLiteral("Loads by Material"), mainWindow()).ofClass(QStringLiteral("Ui::MarkupLabel"))))
        << fails(*office);
    // Declared outside the wait so that the last rows polled stay available to the checks below.
    std::optional<UiProbeClient::Rows> summary;
    // The poll ends when the grid has as many rows as there are materials, so a grid still filling
    // is not compared. Once it succeeds, summary holds a value and may be dereferenced.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (summary = screen.probe().rows(QStringLiteral("cxGridFrameQGrid"), mainWindow())) && summary->rows.size() == expected.size(); },
        15000))
        << "the summary does not list the day's materials";
    shot(*office, QStringLiteral("13-summary"));
    // The shipped report's captions (its label file), not its column aliases.
    const int material = summary->column(QStringLiteral("Material")), loads = summary->column(QStringLiteral("Loads")),
              net = summary->columnStartingWith(QStringLiteral("Net Total ("));
    // A caption that was not found leaves a negative index, which row.at() cannot take. The net
    // column is matched up to its bracket, so the unit inside does not matter here.
    ASSERT_TRUE(material >= 0 && loads >= 0 && net >= 0) << summary->header.join(QStringLiteral(", ")).toStdString();
    for (const QStringList &row : summary->rows) {
        // value() gives {0, 0} for a material the database does not know, so a foreign row fails
        // the comparison instead of being skipped.
        EXPECT_EQ(row.at(loads).toInt(), expected.value(row.at(material)).first) << row.at(material).toStdString();
        EXPECT_EQ(shownNumber(row.at(net)), expected.value(row.at(material)).second) << row.at(material).toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(backHome(*office));

    // The chart of the Charts tile, and the table beside it that it draws.
    ASSERT_NO_FATAL_FAILURE(openTile(*office, QStringLiteral("dxTileControl1ItemGraphs")));
    std::optional<UiProbeClient::Rows> chart;
    // The same poll as for the summary, on the grid that belongs to the chart. Its row count must
    // match the number of materials before the columns are looked up.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (chart = screen.probe().rows(QStringLiteral("cxGridFilter"), mainWindow())) && chart->rows.size() == expected.size(); }, 15000))
        << "the chart's table does not list the day's materials";
    shot(*office, QStringLiteral("14-chart"));
    const int group = chart->column(QStringLiteral("Material")), chartLoads = chart->column(QStringLiteral("Loads")),
              quantity = chart->columnStartingWith(QStringLiteral("Quantity ("));
    ASSERT_TRUE(group >= 0 && chartLoads >= 0 && quantity >= 0) << chart->header.join(QStringLiteral(", ")).toStdString();
    for (const QStringList &row : chart->rows) {
        EXPECT_EQ(row.at(chartLoads).toInt(), expected.value(row.at(group)).first) << row.at(group).toStdString();
        // This table heads the net as "Quantity (" where the summary says "Net Total (", yet both
        // must equal the same sum of net.
        EXPECT_EQ(shownNumber(row.at(quantity)), expected.value(row.at(group)).second) << row.at(group).toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(backHome(*office));
}

// Opens one report, waits for its preview, exports that preview and searches the text of the PDF
// for customers and tickets. It needs weighedTickets to be filled, so the weighing has to come
// first.
void OfficeDay::previewAndExportAReport()
{
    ProbedScreen &screen = office->screen();
    ASSERT_NO_FATAL_FAILURE(openTile(*office, QStringLiteral("dxTileControl1ItemFastReports")));
    ASSERT_TRUE(screen.clickCell(QStringLiteral("dxTreeViewControl1"), mainWindow(), QString(), QStringLiteral("Loads by Customer"), true))
        << fails(*office);
    // The page count marks a preview that has pages; the export button is pressed only after it
    // appears.
    ASSERT_TRUE(screen.waitFor(Look::containing(QStringLiteral("Page 1 of"), mainWindow()), 30000)) << "no preview; " << fails(*office);
    shot(*office, QStringLiteral("15-report-preview"));
    const QString pdf = QDir(folder(QStringLiteral("Reports"))).filePath(QStringLiteral("Loads by Customer.pdf"));
    ASSERT_TRUE(screen.click(Look::containing(QStringLiteral("Export PDF"), mainWindow()).ofClass(QStringLiteral("QToolButton")))) << fails(*office);
    ASSERT_TRUE(screen.typeInto(Look::named(QStringLiteral("fileNameEdit"), QStringLiteral("^Export PDF$")), pdf, QStringLiteral("Return")))
        << fails(*office);
    // QFileInfo gives a size of 0 for a missing file, so one condition covers both a file not yet
    // created and one still empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(pdf).size() > 0; }, 30000)) << "no " << pdf.toStdString() << "; " << screen.shownWindows().toStdString();
    EXPECT_FALSE(screen.isShown(QStringLiteral("^Error$"))) << screen.boxText(QStringLiteral("^Error$")).toStdString();
    keepBesideTheScreenshots(pdf);
    const QString text = pdfText(pdf);
    // The customers come from every ticket in the table, completed or not, and each must stand
    // behind its "Customer: " label, not just somewhere in the text.
    for (const QString &customer : siteTexts(QStringLiteral("SELECT DISTINCT customer_id FROM shipment_ticket")))
        EXPECT_TRUE(text.contains(QStringLiteral("Customer: ") + customer)) << customer.toStdString() << " is not in the report:\n" << text.toStdString();
    // The number must stand at the start or after white space, and white space must follow it.
    // Ticket 7 is thus not found in "17 " or "70 ".
    for (const QString &ticket : weighedTickets)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("(^|\\s)%1\\s").arg(ticket)).match(text).hasMatch()) << "ticket " << ticket.toStdString();
    ASSERT_NO_FATAL_FAILURE(backHome(*office));
}

void OfficeDay::exportTheTicketListToExcel()
{
    ProbedScreen &screen = office->screen();
    ASSERT_NO_FATAL_FAILURE(openTile(*office, QStringLiteral("dxTileControl1ItemEditorTickets")));
    // The first weighed ticket serves as the sign that the list has filled; exporting waits for
    // it.
    ASSERT_TRUE(screen.probe().cell(QStringLiteral("cxGridFrameQGrid"), mainWindow(), QStringLiteral("Ticket Number"), weighedTickets.first())
                || QTest::qWaitFor(
                    [&] { return screen.probe().cell(QStringLiteral("cxGridFrameQGrid"), mainWindow(), QStringLiteral("Ticket Number"), weighedTickets.first()).has_value(); },
                    15000))
        << "the day's tickets are not listed";
    const QString workbook = QDir(folder(QStringLiteral("Reports"))).filePath(QStringLiteral("Tickets of the day.xlsx"));
    ASSERT_TRUE(screen.clickNavLink(QStringLiteral("dxNavBar1GroupFile_dxNavBar1ItemFileExportExcel"), mainWindow())) << fails(*office);
    std::optional<ShownThing> dialog = screen.waitForWindow(QStringLiteral("^Export"));
    ASSERT_TRUE(dialog) << fails(*office);
    // The dialog is addressed by the exact title just found. The title is escaped because brackets
    // or dots in it would otherwise act as pattern characters.
    ASSERT_TRUE(screen.typeInto(Look::named(QStringLiteral("fileNameEdit"), QStringLiteral("^%1$").arg(QRegularExpression::escape(dialog->text))), workbook,
                                QStringLiteral("Return")))
        << fails(*office);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(workbook).size() > 0; }, 30000)) << "no workbook; " << screen.shownWindows().toStdString();
    // The program offers to open the workbook; the office reads it elsewhere.
    const std::optional<QString> open = screen.answerBox(QStringLiteral("^Confirm$"), QStringLiteral("No"));
    ASSERT_TRUE(open) << fails(*office);
    EXPECT_TRUE(open->contains(QStringLiteral("open the file"))) << open->toStdString();

    // Read back: a row for every ticket, with its weights, and the same totals.
    Xlsx::Workbook book;
    // A workbook that cannot be loaded becomes a test failure with the loader's message. FAIL()
    // leaves the method, so the code below works on a loaded book.
    try {
        book = Xlsx::Workbook::load(workbook);
    } catch (const VdError &error) {
        FAIL() << error.message().toStdString();
    }
    ASSERT_FALSE(book.sheets.isEmpty());
    const Xlsx::Sheet &sheet = book.sheets.first();
    // Gives captions and numbers alike as text. A cell that does not exist reads as empty, and
    // 12345 reads as "12345.00", which shownNumber() turns back into 12345.
    const auto textAt = [&](int row, int column) {
        const Xlsx::Cell *cell = sheet.cell(row, column);
        if (!cell)
            return QString();
        return cell->kind == Xlsx::Cell::Kind::Number ? QString::number(cell->number, 'f', 2) : cell->text;
    };
    // The column captions head the sheet (below any title rows).
    int headerRow = -1, ticket = -1, gross = -1, net = -1;
    // Looks through at most the first five rows and stops after the row that holds the caption, so
    // up to four title rows may stand above it.
    for (int r = 0; r < qMin(sheet.rowCount(), 5) && headerRow < 0; ++r)
        for (int c = 0; c < sheet.columnCount(r); ++c)
            if (textAt(r, c) == QLatin1String("Ticket Number"))
                headerRow = r;
    ASSERT_GE(headerRow, 0) << "no column \"Ticket Number\"";
    // The ticket column is sure to be found, since this row was chosen for that caption; the
    // weights are not, hence the check after the loop.
    for (int c = 0; c < sheet.columnCount(headerRow); ++c) {
        const QString caption = textAt(headerRow, c);
        if (caption == QLatin1String("Ticket Number"))
            ticket = c;
        // The weights' columns name the site's pounds, as the grid heads them.
        else if (caption == QLatin1String("Gross (lb)"))
            gross = c;
        else if (caption == QLatin1String("Net (lb)"))
            net = c;
    }
    ASSERT_TRUE(gross >= 0 && net >= 0) << "the workbook lacks the weights";
    QMap<QString, QPair<qint64, qint64>> rows;
    for (int r = headerRow + 1; r < sheet.rowCount(); ++r) {
        const QString number = textAt(r, ticket);
        // Rows without a ticket number add nothing. The number is normalised for the lookup:
        // "1001.00" becomes the key "1001", the form in which the database value is turned to
        // text.
        if (!number.isEmpty())
            rows.insert(QString::number(shownNumber(number)), {shownNumber(textAt(r, gross)), shownNumber(textAt(r, net))});
    }
    QSqlQuery query(siteDatabase());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT ticket_number, gross, net FROM shipment_ticket ORDER BY ticket_number")));
    qint64 netTotal = 0, workbookTotal = 0;
    int tickets = 0;
    while (query.next()) {
        ++tickets;
        netTotal += query.value(2).toLongLong();
        // A ticket missing from the workbook yields {0, 0} here and so fails against its real
        // weights.
        EXPECT_EQ(rows.value(query.value(0).toString()), qMakePair(query.value(1).toLongLong(), query.value(2).toLongLong()))
            << "ticket " << query.value(0).toString().toStdString();
    }
    for (const auto &row : rows)
        workbookTotal += row.second;
    // The loop above finds tickets the workbook lacks; the equal count finds rows in the workbook
    // that the database does not have.
    EXPECT_EQ(rows.size(), tickets);
    EXPECT_EQ(workbookTotal, netTotal);
    ASSERT_NO_FATAL_FAILURE(backHome(*office));
}
