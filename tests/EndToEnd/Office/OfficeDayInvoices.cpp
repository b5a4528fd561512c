// The invoices in the invoice editor: all of them printed and written as PDF files, one
// renumbered, one taken back (its tickets unposted) and its tickets posted again.
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

#include "EndToEnd/Books/OfficeBooks.h"
#include "OfficeDay.h"

namespace {

// Cells of this grid are looked up by the column heading "Invoice" and the plain digits of the
// number, so a change to the heading or to how the numbers are shown breaks every lookup below.
const QString invoiceGrid = QStringLiteral("cxGridFrameQGrid");
const QString ticketQueue = QStringLiteral("Vendrel-Office");

} // namespace

// Needs posted invoices: the first and last number bound the range whose PDF files are checked.
// The invoice editor is left open at the end, because renumberAndTakeBackInvoices() goes on in its
// list without opening a tile.
void OfficeDay::printAndWriteTheInvoices()
{
    ASSERT_NO_FATAL_FAILURE(openTile(*office, QStringLiteral("dxTileControl1ItemInvoices")));
    ProbedScreen &screen = office->screen();
    // Taken from the ticket table, so the list on the screen is checked against what the posting
    // stored. Each number is looked for at once and waited for only when its row is not there yet.
    const QList<int> numbers = invoiceNumbers();
    // The editor opens on the day of the newest invoices: all of the day's.
    for (int number : numbers)
        ASSERT_TRUE(screen.probe().cell(invoiceGrid, mainWindow(), QStringLiteral("Invoice"), QString::number(number))
                    || QTest::qWaitFor([&] { return screen.probe().cell(invoiceGrid, mainWindow(), QStringLiteral("Invoice"), QString::number(number)).has_value(); },
                                       15000))
            << "invoice " << number << " is not listed; " << screen.shownWindows().toStdString();
    shot(*office, QStringLiteral("10-invoice-editor"));

    // Every invoice chosen: a click on one, then all of them.
    ASSERT_TRUE(screen.clickCell(invoiceGrid, mainWindow(), QStringLiteral("Invoice"), QString::number(numbers.first()))) << fails(*office);
    // The click before this puts the keyboard in the list; without it the keys could select
    // something else in the window.
    ASSERT_TRUE(screen.keyIn(mainWindow(), QStringLiteral("ctrl+a"))) << fails(*office);
    // A row that cannot be found counts as not chosen, so the preview is not opened until every
    // number is both shown and selected.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (int number : numbers) {
                const std::optional<ShownThing> cell = screen.probe().cell(invoiceGrid, mainWindow(), QStringLiteral("Invoice"), QString::number(number));
                if (!cell || !cell->checked)
                    return false;
            }
            return true;
        },
        5000))
        << "the invoices are not all chosen";

    // Printed from their preview, on the office's printer.
    const int printed = cups.completedJobs(ticketQueue);
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonFilePrint"), mainWindow()))) << fails(*office);
    const QString preview = QStringLiteral("^Preview - Invoice$");
    ASSERT_TRUE(screen.waitForWindow(preview, 30000)) << fails(*office);
    // With three invoices the preview has to show a text containing "of 3", which proves that the
    // whole selection arrived and not just the clicked row.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.probe().find(Look::containing(QStringLiteral("of %1").arg(numbers.size()), preview)).isEmpty(); }, 15000))
        << "the preview does not show the " << numbers.size() << " invoices; " << screen.shownWindows().toStdString();
    shot(*office, QStringLiteral("11-invoice-preview"));
    ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("Print"), preview).ofClass(QStringLiteral("QToolButton")))) << fails(*office);
    ASSERT_TRUE(screen.waitForWindow(QStringLiteral("^Print$"))) << fails(*office);
    // Two buttons read "Print": the preview's is a QToolButton, the dialog's a QPushButton. The
    // class and the anchored window title keep the two apart.
    ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("Print"), QStringLiteral("^Print$")).ofClass(QStringLiteral("QPushButton")))) << fails(*office);
    ASSERT_TRUE(screen.waitUntilGone(QStringLiteral("^Print$"))) << fails(*office);
    // The invoices go out as one job, whatever their number. The count taken before the preview
    // opened leaves out what the queue had finished earlier: from 4 jobs it must reach exactly 5,
    // so one job per invoice would fail here.
    EXPECT_TRUE(QTest::qWaitFor([&] { return cups.completedJobs(ticketQueue) == printed + 1; }, 60000))
        << cups.completedJobs(ticketQueue) - printed << " print jobs of the invoices";
    // The preview has to be gone before the next step, which works in the main window again.
    ASSERT_TRUE(screen.keyIn(preview, QStringLiteral("Escape"))) << fails(*office);
    ASSERT_TRUE(screen.waitUntilGone(preview)) << fails(*office);

    // Written as PDF files, one for each invoice, into a folder of the office's choice.
    const QString pdfFolder = folder(QStringLiteral("Invoices"));
    ASSERT_TRUE(screen.clickNavLink(QStringLiteral("dxNavBar1GroupFile_dxNavBar1ItemPDFExport"), mainWindow())) << fails(*office);
    const std::optional<QString> question = screen.answerBox(QStringLiteral("^Confirm$"), QStringLiteral("Yes"));
    ASSERT_TRUE(question && question->contains(QStringLiteral("PDF file for each Invoice"))) << fails(*office);
    // The path is typed and confirmed with Return in one go, so no button of the folder dialog is
    // needed.
    ASSERT_TRUE(screen.typeInto(Look::named(QStringLiteral("fileNameEdit"), QStringLiteral("^Select PDF Folder$")), pdfFolder, QStringLiteral("Return")))
        << fails(*office);
    const std::optional<QString> written = screen.answerBox(QStringLiteral("^Information$"), QStringLiteral("OK"), 60000);
    ASSERT_TRUE(written) << fails(*office);
    EXPECT_TRUE(written->contains(QStringLiteral("PDF files were created in the following folder"))) << written->toStdString();
    invoicePdfs.clear();
    // The expected invoices are worked out from the site's rows, and the file name follows from
    // them: customer name, " - Invoice " and the number, as in "<customer> - Invoice 1000.pdf". A
    // missing file or a wrong text is reported without stopping, so the other invoices are still
    // checked.
    for (const OfficeBooks::Invoice &invoice : OfficeBooks::ExpectedInvoices(siteDatabase(), numbers.first(), numbers.last())) {
        const QString pdf = QDir(pdfFolder).filePath(QStringLiteral("%1 - Invoice %2.pdf").arg(invoice.customerName).arg(invoice.number));
        EXPECT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
        invoicePdfs << pdf;
        expectTheInvoicePdf(pdf, invoice);
        keepBesideTheScreenshots(pdf);
    }
    // The loop runs over the books' invoices, so one that the books leave out would go unnoticed
    // without this count.
    EXPECT_EQ(invoicePdfs.size(), numbers.size());
}

namespace {

// Rounds the exact value before it becomes a double, then writes it with English separators
// whatever the computer's locale: 1234.5 with 2 places gives "1,234.50".
QString grouped(const OfficeBooks::Exact &value, int places)
{
    return QLocale(QLocale::English).toString(value.rounded(places).toDouble(), 'f', places);
}

} // namespace

// What the invoice's PDF says is what the books say: its number and customer, each line with
// its ticket, item, quantity, price and amount, the taxes and surcharges summed up, and the
// total, to the cent.
void OfficeDay::expectTheInvoicePdf(const QString &pdf, const OfficeBooks::Invoice &invoice)
{
    const QString text = pdfText(pdf);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // True when a single line of the text holds all the parts, in any order; parts spread over two
    // lines do not count. The column gaps are reduced to single spaces first. A part without a
    // space must be a whole word, so "2.00" is not found in "12.00"; a part with a space, such as
    // a description of several words, need only occur in the line.
    const auto hasLine = [&](const QStringList &parts) {
        for (const QString &line : lines) {
            const QStringList words = line.simplified().split(QLatin1Char(' '));
            bool all = true;
            for (const QString &part : parts)
                all = all && line.simplified().contains(part) && (part.contains(QLatin1Char(' ')) || words.contains(part));
            if (all)
                return true;
        }
        return false;
    };
    const std::string name = QFileInfo(pdf).fileName().toStdString();
    // Only the label has to stand on a line; the number may be anywhere in the text.
    EXPECT_TRUE(hasLine({QStringLiteral("Invoice No.:")}) && text.contains(QString::number(invoice.number))) << name;
    EXPECT_TRUE(text.contains(invoice.customerName)) << name;
    EXPECT_TRUE(hasLine({QStringLiteral("Tickets:"), QString::number(invoice.ticketNumbers.size())})) << name;
    for (const OfficeBooks::Line &line : invoice.lines)
        EXPECT_TRUE(hasLine({QString::number(line.ticketNumber), line.item, grouped(line.quantity, 2), line.price.fixed(4), grouped(line.amount, 2)}))
            << name << ": no line of ticket " << line.ticketNumber << " " << line.item.toStdString() << " " << grouped(line.quantity, 2).toStdString()
            << " x " << line.price.fixed(4).toStdString() << " = " << grouped(line.amount, 2).toStdString() << " in\n" << text.toStdString();
    for (const OfficeBooks::TaxTotal &total : invoice.taxTotals)
        EXPECT_TRUE(hasLine({total.description, grouped(total.quantity, 2), total.rate.fixed(4), grouped(total.amount, 2)}))
            << name << ": no total of " << total.description.toStdString() << " " << grouped(total.amount, 2).toStdString() << " in\n"
            << text.toStdString();
    EXPECT_TRUE(hasLine({QStringLiteral("Invoice Total"), grouped(invoice.total, 2)}))
        << name << ": the total is not " << grouped(invoice.total, 2).toStdString() << " in\n" << text.toStdString();
    // A PDF and books that agree on 0.00 would pass the checks above, so a zero total is refused
    // separately.
    EXPECT_FALSE(invoice.total.isZero()) << name << " bills nothing";
}

// The office gives the cash customer's paper invoice a number of its own series and takes one
// of the 30-day invoices back to post it again.
void OfficeDay::renumberAndTakeBackInvoices()
{
    ProbedScreen &screen = office->screen();
    // The cash customer has a single invoice, so MIN finds just that one. If the cash run posted
    // first, it has 1000 and the others 1001 and 1002: 1000 is renumbered and 1002 taken back. If
    // it posted last, it has 1002, and 1001 is taken back. Both numbers stay in members for
    // postTheTakenBackTickets().
    renumberedFrom = siteValue(QStringLiteral("SELECT MIN(invoice_number) FROM shipment_ticket WHERE customer_id = '%1'").arg(OfficeMasterData::CashCustomer)).toInt();
    renumberedTo = 1500;
    takenBack = siteValue(QStringLiteral("SELECT MAX(invoice_number) FROM shipment_ticket WHERE customer_id <> '%1'").arg(OfficeMasterData::CashCustomer)).toInt();
    // Both ticket lists are read before anything changes, since afterwards the old numbers no
    // longer lead to the tickets.
    const QStringList renumberedTickets =
        siteTexts(QStringLiteral("SELECT ticket_number FROM shipment_ticket WHERE invoice_number = %1 ORDER BY ticket_number").arg(renumberedFrom));
    const QStringList takenBackTickets =
        siteTexts(QStringLiteral("SELECT ticket_number FROM shipment_ticket WHERE invoice_number = %1 ORDER BY ticket_number").arg(takenBack));

    // A new number, typed over the old one in the list once the row is being edited, and posted.
    ASSERT_TRUE(screen.clickCell(invoiceGrid, mainWindow(), QStringLiteral("Invoice"), QString::number(renumberedFrom))) << fails(*office);
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("ButtonEdit"), mainWindow()))) << fails(*office);
    ASSERT_TRUE(screen.clickCell(invoiceGrid, mainWindow(), QStringLiteral("Invoice"), QString::number(renumberedFrom), true)) << fails(*office);
    ASSERT_TRUE(screen.typeHere(mainWindow(), QString::number(renumberedTo), QStringLiteral("Return"))) << fails(*office);
    // Enter may have posted the row already; else the navigator's Post does.
    if (const QList<ShownThing> post = screen.probe().find(Look::named(QStringLiteral("ButtonPost"), mainWindow())); !post.isEmpty() && post.first().enabled)
        screen.click(post.first());
    EXPECT_TRUE(QTest::qWaitFor([&] { return siteCount(QStringLiteral("vndrel30_invoice WHERE invoice_number = %1").arg(renumberedTo)) == 1; }, 10000))
        << "invoice " << renumberedFrom << " is not renumbered; " << screen.shownWindows().toStdString();
    EXPECT_EQ(siteTexts(QStringLiteral("SELECT ticket_number FROM shipment_ticket WHERE invoice_number = %1 ORDER BY ticket_number").arg(renumberedTo)),
              renumberedTickets)
        << "its tickets carry the new number";
    // The old number must be gone as well, or the invoice would have been copied instead of
    // renumbered.
    EXPECT_EQ(siteCount(QStringLiteral("vndrel30_invoice WHERE invoice_number = %1").arg(renumberedFrom)), 0);

    // The other invoice deleted: its tickets are unposted.
    ASSERT_TRUE(screen.clickCell(invoiceGrid, mainWindow(), QStringLiteral("Invoice"), QString::number(takenBack))) << fails(*office);
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("ButtonDelete"), mainWindow()))) << fails(*office);
    const std::optional<QString> sure = screen.answerBox(QStringLiteral("^Confirm$"), QStringLiteral("OK"));
    ASSERT_TRUE(sure) << fails(*office);
    EXPECT_EQ(*sure, QStringLiteral("Delete record?"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return siteCount(QStringLiteral("vndrel30_invoice WHERE invoice_number = %1").arg(takenBack)) == 0; }, 10000))
        << "invoice " << takenBack << " stays";
    // Postings left no ticket without an invoice, so the unposted tickets must be exactly those of
    // the deleted invoice; one more or one fewer fails.
    EXPECT_EQ(siteTexts(QStringLiteral("SELECT ticket_number FROM shipment_ticket WHERE invoice_number IS NULL ORDER BY ticket_number")), takenBackTickets)
        << "its tickets are unposted";
    EXPECT_FALSE(screen.probe().cell(invoiceGrid, mainWindow(), QStringLiteral("Invoice"), QString::number(takenBack)).has_value())
        << "the list lets it go";
    shot(*office, QStringLiteral("12-invoices-corrected"));
    ASSERT_NO_FATAL_FAILURE(backHome(*office));
}

// The tickets taken back are posted again, into the QuickBooks file, from the number the wizard
// proposes: the file bills them under their new invoice.
void OfficeDay::postTheTakenBackTickets()
{
    // The name is also the key under which prepareThePosting() keeps the invoice date shown, which
    // expectTheImportFile() looks up later. The last field is empty where the day's runs give
    // "1000", so the proposed number stands.
    const PostingRun again{QStringLiteral("again"), false, QString(), QStringLiteral("cxRadioButtonQuickBooks"), QString()};
    ASSERT_NO_FATAL_FAILURE(openTile(*office, QStringLiteral("dxTileControl1ItemPostTickets")));
    ASSERT_NO_FATAL_FAILURE(prepareThePosting(*office, again));
    // The wizard fills the field a moment after its page shows.
    QString proposed;
    // The last text seen is kept in "proposed" so that a failure can say what the field held.
    // After the renumbering to 1500 the field must come to 1501; the gap below 1500 is not filled.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<ShownThing> shown = office->screen().probe().find(Look::named(QStringLiteral("cxTextEditNextInvoiceNumber"), mainWindow()));
            proposed = shown.isEmpty() ? QStringLiteral("(not shown)") : shown.first().text;
            return proposed == QString::number(renumberedTo + 1);
        },
        15000))
        << "the wizard proposes the number after the highest, " << renumberedTo + 1 << ", not " << proposed.toStdString();
    // pressPost() is an argument here, so it has run before the waiting starts, and its result
    // tells awaitThePosting() where to begin.
    againOutcome = awaitThePosting(*office, again, pressPost(*office));
    ASSERT_TRUE(againOutcome.posted);
    EXPECT_TRUE(againOutcome.refusal.isEmpty()) << againOutcome.refusal.toStdString();
    EXPECT_EQ(againOutcome.invoices, 1);
    // With 1000 renumbered and 1002 taken back, 1001, 1500 and 1501 remain. The new numbers are
    // added at the end because invoiceNumbers() is ascending and the comparison minds the order.
    QList<int> expected{1000, 1001, 1002};
    expected.removeOne(renumberedFrom);
    expected.removeOne(takenBack);
    expected << renumberedTo << renumberedTo + 1;
    EXPECT_EQ(invoiceNumbers(), expected);
    ASSERT_NO_FATAL_FAILURE(expectEveryTicketOnOneInvoice());
    // The run made one invoice, so its file name carries the same number twice, "1501 to 1501".
    expectTheImportFile(againOutcome, again, QStringLiteral("posted again"));
    ASSERT_NO_FATAL_FAILURE(backHome(*office));
}
