/*
 * Drives the ticket posting wizard, which is a screen inside the main window, from its first page
 * to the finished import file. Call prepare first, which fills in the pages and stops on the last
 * one without posting; then pressPost, which clicks Post and returns the invoice number shown;
 * then await with that number, which polls the screen for the outcome. A refused posting is tried
 * once more with the number the wizard then shows. What the pages hold is read through the
 * computer's probe, so the program must be running throughout.
 */
#include "PostingWizard.h"

#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <utility>

#include "FirstStart.h"

PostingWizard::PostingWizard(OfficeComputer &computer, QString importFolder, std::function<void(const QString &)> pageShot)
    : m_computer(computer), m_importFolder(std::move(importFolder)), m_pageShot(std::move(pageShot))
{
}

std::string PostingWizard::fails()
{
    return m_computer.screen().why().toStdString();
}

// Each page is left through next, which fails unless the expected title follows, so the calls
// below must keep the order of the wizard's pages. The choices are made while their page is the
// one shown.
void PostingWizard::prepare(const PostingRun &run)
{
    ProbedScreen &screen = m_computer.screen();
    const QString window = MainWindowTitle();
    // False also when the control is not on the screen, so a missing control fails in choose
    // rather than passing as unchecked.
    const auto isChecked = [&](const QString &name) {
        const QList<ShownThing> found = screen.probe().find(Look::named(name, window));
        return !found.isEmpty() && found.first().checked;
    };
    // Clicks only what is not yet chosen, because a second click on a check box would clear it.
    // The state is then polled, as the program handles the click in its own process.
    const auto choose = [&](const QString &name) {
        if (!isChecked(name)) {
            EXPECT_TRUE(screen.click(Look::named(name, window))) << fails();
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return isChecked(name); }, 5000)) << name.toStdString() << " is not chosen";
    };
    int page = 0;
    // Takes the picture before the click, so it shows the page as filled in. The seven calls below
    // give page-0 to page-6, and the last page is taken at the end as page-7. The assertions leave
    // only this lambda, hence the ASSERT_NO_FATAL_FAILURE around each call.
    const auto next = [&](const QString &title) {
        if (m_pageShot)
            m_pageShot(QStringLiteral("page-%1").arg(page++));
        ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("Next >"), window))) << fails();
        ASSERT_TRUE(screen.waitFor(Look::showing(title, window).in(window), 15000)) << "no page \"" << title.toStdString() << "\"; " << fails();
    };
    // A wizard that posted before starts again from its first page.
    if (!screen.probe().find(Look::showing(QStringLiteral("Restart"), window)).isEmpty()
        && screen.probe().find(Look::showing(QStringLiteral("Post Tickets Wizard"), window)).isEmpty()) {
        ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("Restart"), window))) << fails();
    }
    ASSERT_TRUE(screen.waitFor(Look::showing(QStringLiteral("Post Tickets Wizard"), window), 15000)) << fails();
    ASSERT_NO_FATAL_FAILURE(next(QStringLiteral("Ticket Table")));
    ASSERT_NO_FATAL_FAILURE(next(QStringLiteral("Choose Payment Terms")));
    if (run.net30Only) {
        choose(QStringLiteral("cxRadioButtonIncludePaymentTerms"));
        // "Net 30 days", ticked with the space bar on its line of the check list.
        const QString terms = QStringLiteral("cxCheckListBoxPaymentTerms"), term = QStringLiteral("Net 30 days");
        std::optional<ShownThing> item;
        // The lambda stores the cell it finds in item, so item is known to hold a value once this
        // assertion has passed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return (item = screen.probe().cell(terms, window, QString(), term)).has_value(); }, 5000))
            << "no payment term \"Net 30 days\"";
        // The space bar toggles the line, so pressing it on a term that is already ticked would
        // take the tick away.
        if (item->ticked != 1) {
            ASSERT_TRUE(screen.clickCell(terms, window, QString(), term)) << fails();
            ASSERT_TRUE(screen.keyIn(window, QStringLiteral("space"))) << fails();
        }
        // Reads the cell anew, since item still holds the state from before the key.
        ASSERT_TRUE(QTest::qWaitFor([&] { return (item = screen.probe().cell(terms, window, QString(), term)) && item->ticked == 1; }, 5000))
            << "\"Net 30 days\" is not ticked";
    } else {
        choose(QStringLiteral("cxRadioButtonExcludePaymentTerms"));
    }
    ASSERT_NO_FATAL_FAILURE(next(QStringLiteral("Choose which Tickets to Post and how they will be grouped")));
    if (run.customer.isEmpty()) {
        choose(QStringLiteral("cxRadioButtonPostAll"));
    } else {
        choose(QStringLiteral("cxRadioButtonPostByCustomer"));
        const QString combo = QStringLiteral("cxLookupComboBoxCustomerID1");
        const auto shows = [&] {
            const QList<ShownThing> found = screen.probe().find(Look::named(combo, window));
            return !found.isEmpty() && found.first().text == run.customer;
        };
        // The list is opened only when another customer, or none, is shown; either way the check
        // below must find the right one.
        if (!shows()) {
            ASSERT_TRUE(screen.click(Look::named(combo, window))) << fails();
            // The drop-down's list: the customer's line, once the list has opened in its place.
            ASSERT_TRUE(screen.clickCell(QString(), QString(), QString(), run.customer)) << "the customer list does not open: " << fails();
        }
        ASSERT_TRUE(QTest::qWaitFor(shows, 5000)) << "customer " << run.customer.toStdString() << " is not chosen";
    }
    ASSERT_NO_FATAL_FAILURE(next(QStringLiteral("Choose Date Range")));
    ASSERT_NO_FATAL_FAILURE(next(QStringLiteral("Choose the Invoice date")));
    const QList<ShownThing> invoiceDate = screen.probe().find(Look::named(QStringLiteral("cxDateEditInvoiceDate"), window));
    ASSERT_FALSE(invoiceDate.isEmpty()) << "no invoice date; " << fails();
    // Kept now, while the page with the field is shown; the next step leaves it.
    m_invoiceDateShown = invoiceDate.first().text;
    ASSERT_NO_FATAL_FAILURE(next(QStringLiteral("Create an import file for your accounting system")));
    if (!isChecked(QStringLiteral("cxCheckBoxExport")))
        choose(QStringLiteral("cxCheckBoxExport"));
    // The target is the object name of a control on this page, found in the same way as the fixed
    // names above.
    choose(run.target);
    if (!run.taxCode.isEmpty()) {
        ASSERT_TRUE(screen.typeInto(Look::named(QStringLiteral("cxComboBoxQuickBooksTaxCode"), window), run.taxCode, QStringLiteral("Tab"))) << fails();
    }
    ASSERT_TRUE(screen.typeInto(Look::named(QStringLiteral("cxButtonEditImportFileFolderName"), window),
                                QDir::toNativeSeparators(m_importFolder), QStringLiteral("Tab")))
        << fails();
    ASSERT_NO_FATAL_FAILURE(next(QStringLiteral("Invoice Number")));
    // An empty number leaves the one the wizard proposes.
    if (!run.number.isEmpty()) {
        ASSERT_TRUE(screen.typeInto(Look::named(QStringLiteral("cxTextEditNextInvoiceNumber"), window), run.number)) << fails();
    }
    if (m_pageShot)
        m_pageShot(QStringLiteral("page-%1").arg(page));
}

// Gives the text to compare with an invoice date read from the screen, without fixing a date
// format in the tests.
QString PostingWizard::AsTheDateFieldShows(const QDate &date)
{
    // The program's field is a date editor in its default form, on the same locale.
    QDateEdit field;
    field.setDate(date);
    return field.text();
}

// Returns 0 when the field is not shown or its text is not a whole number, so 0 does not stand for
// a usable number.
int PostingWizard::startingNumber()
{
    const QList<ShownThing> shown = m_computer.screen().probe().find(Look::named(QStringLiteral("cxTextEditNextInvoiceNumber"), MainWindowTitle()));
    return shown.isEmpty() ? 0 : shown.first().text.toInt();
}

// The number is read before the click, as the field may change once the posting runs.
int PostingWizard::pressPost()
{
    const int number = startingNumber();
    EXPECT_TRUE(m_computer.screen().click(Look::showing(QStringLiteral("Post"), MainWindowTitle()).ofClass(QStringLiteral("QPushButton")))) << fails();
    return number;
}

// The first attempt presses nothing, because pressPost has done so; only the second clicks Post
// itself. It returns a value, so it reports with ADD_FAILURE and returns the outcome as far as it
// got, where an ASSERT would not compile. After a refusal and a successful second attempt, the
// outcome holds both the refusal's text and posted as true.
PostingOutcome PostingWizard::await(const PostingRun &run, int pressedAt)
{
    PostingOutcome outcome;
    outcome.firstNumber = pressedAt;
    ProbedScreen &screen = m_computer.screen();
    const QString window = MainWindowTitle();
    // From "Total invoices created: 12" this captures 12.
    const QRegularExpression count(QStringLiteral("Total invoices created: (\\d+)"));
    for (int attempt = 0; attempt < 2 && !outcome.posted; ++attempt) {
        if (attempt > 0) {
            // The outcome must name the number this attempt starts from, not the refused one.
            outcome.firstNumber = startingNumber();
            if (!screen.click(Look::showing(QStringLiteral("Post"), window).ofClass(QStringLiteral("QPushButton")))) {
                ADD_FAILURE() << run.name.toStdString() << ": " << fails();
                return outcome;
            }
        }
        const bool ended = QTest::qWaitFor(
            [&] {
                // An error box ends the wait but leaves posted false, which sends the code below
                // back through the wizard. It is answered here, so that it no longer stands over
                // the pages.
                if (screen.isShown(QStringLiteral("^Error$"))) {
                    outcome.refusal = screen.answerBox(QStringLiteral("^Error$"), QStringLiteral("OK")).value_or(QStringLiteral("(no text)"));
                    return true;
                }
                if (screen.isShown(QStringLiteral("^Information$"))) {
                    outcome.messages << screen.answerBox(QStringLiteral("^Information$"), QStringLiteral("OK")).value_or(QString());
                    // An information box is no end: its text is collected and the polling goes on,
                    // so several may come in one posting.
                    return false;
                }
                const QList<ShownThing> label = screen.probe().find(Look::named(QStringLiteral("cxFormattedLabelInvoiceCount"), window));
                const QList<ShownThing> file = screen.probe().find(Look::named(QStringLiteral("dxFormattedLabelExportFileName"), window));
                const QRegularExpressionMatch made = label.isEmpty() ? QRegularExpressionMatch() : count.match(label.first().text);
                // All must hold at once: a count above 0, a file name on the screen and that file
                // on the disk. "Total invoices created: 0" therefore keeps waiting, as does a
                // count whose file is not yet written.
                if (made.hasMatch() && made.captured(1).toInt() > 0 && !file.isEmpty() && QFileInfo::exists(file.first().text)) {
                    outcome.posted = true;
                    outcome.invoices = made.captured(1).toInt();
                    outcome.file = file.first().text;
                    return true;
                }
                return false;
            },
            60000);
        // Neither posted nor refused within 60 seconds; a second press could meet a posting still
        // under way, so there is no retry.
        if (!ended) {
            ADD_FAILURE() << run.name.toStdString() << ": the posting does not end; " << screen.shownWindows().toStdString();
            return outcome;
        }
        if (outcome.posted)
            break;
        // Refused: back to the export page and on to the last one, which proposes a free number.
        EXPECT_TRUE(screen.click(Look::showing(QStringLiteral("< Back"), window))) << fails();
        // Waits for the page before clicking on, so that Next is not pressed while the last page
        // is still shown.
        EXPECT_TRUE(screen.waitFor(Look::showing(QStringLiteral("Create an import file for your accounting system"), window))) << fails();
        EXPECT_TRUE(screen.click(Look::showing(QStringLiteral("Next >"), window))) << fails();
        EXPECT_TRUE(screen.waitFor(Look::showing(QStringLiteral("Invoice Number"), window))) << fails();
        (void)QTest::qWaitFor(
            [&] {
                // If 1001 was refused, this waits for the field to show something else, say 1002.
                // Should it stay at 1001 for 5 seconds, the next attempt uses it all the same.
                return startingNumber() != outcome.firstNumber;
            },
            5000);
    }
    // After two refusals posted is still false and the refusal is the second one's text; judging
    // that is left to the caller, as no failure is added for it here.
    return outcome;
}
