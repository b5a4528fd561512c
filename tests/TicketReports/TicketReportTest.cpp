/*
 * Selects, prints and designs tickets through a ticket report and compares the prepared texts, the
 * state of its queries and the print jobs with the rows a test inserted. A test adds tickets,
 * calls a select, print or design method and then reads texts(), jobs and pageBins. The printer
 * factory, the paper source selector and DMPrinter are global, so setup installs them before the
 * report is made and teardown takes them away once it is gone. The second fixture builds on the
 * first and runs the same calls while another computer keeps taking a table, measuring how long
 * the window stays silent.
 */
#include <QApplication>
#include <QFileDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Printers/FakePrinters.h"
#include "Reports/Printers/DMPrinter.h"
#include "Agri/Print/DMReportCustomTicketAgri.h"
#include "Reports/Tickets/DMReportCustomTicket.h"
#include "TicketReportFixture.h"
#include "support/Operator/DesignerCloser.h"
#include "support/TableTaken.h"

namespace {

// Builds one text memo of a layout. Name and text go in unescaped, so quotes inside a field
// expression must already be written as character references.
QByteArray Memo(const char *name, const char *text)
{
    // Starting from a QByteArray makes each + a concatenation; two plain char pointers could not
    // be added.
    return QByteArray("<TfrxMemoView Name=\"") + name + "\" Left=\"0\" Top=\"0\" Width=\"300\" Height=\"18\" Text=\"" + text + "\"/>";
}

// One page per ticket: its serial number, then its attachments.
const QByteArray TicketLayout =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport Version=\"6.0\">\n"
    "<TfrxDataPage Name=\"Data\" Height=\"1000\" Width=\"1000\"/>\n"
    "<TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\">\n"
    "<TfrxMasterData Name=\"MD\" Top=\"0\" Height=\"20\" DataSetName=\"Ticket\" StartNewPage=\"True\">"
    + Memo("S", "T[Ticket.&#34;serial_number&#34;]") + "</TfrxMasterData>"
    "<TfrxDetailData Name=\"DD\" Top=\"30\" Height=\"20\" DataSetName=\"Attachment\">"
    + Memo("A", "A[Attachment.&#34;mime_type&#34;]") + "</TfrxDetailData>"
    "</TfrxReportPage>\n"
    "<TfrxReportPage Name=\"Page2\" PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\" Tag=\"1\">\n"
    "<TfrxReportTitle Name=\"RT\" Top=\"0\" Height=\"20\">" + Memo("B", "Back") + "</TfrxReportTitle>"
    "</TfrxReportPage>\n</TfrxReport>\n";

// The letter before each field tells the texts apart: serial 7 prints as "T7", mime type "one" as
// "Aone". "Back" comes from the tagged second page, once after all tickets and not once per
// ticket.
class TicketReport : public TicketReportFixture {
protected:
    void SetUp() override
    {
        TicketReportFixture::SetUp();
        // A skip in the base returns only from the base's own SetUp, so it is asked for here;
        // otherwise the report would be built without an engine.
        if (IsSkipped())
            return;
        printers = std::make_unique<FakePrinters>();
        // The bin numbers come back in pageBins: 15 for Upper, 16 for Lower, and 7 when a bin name
        // is unknown.
        printers->add(QStringLiteral("Yard"), {{QStringLiteral("Default"), 7}, {QStringLiteral("Upper"), 15}, {QStringLiteral("Lower"), 16}});
        // A raw global pointer that this fixture owns: teardown deletes it and sets it to null.
        DMPrinter = new TDMPrinter(nullptr);
        // Every print job becomes a PDF file of its own, and the paper source of each page is kept.
        Report::ReportEngine::setPrinterFactory([this](const QString &name) {
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            // The number is taken before the name is added, so the first job writes job0.pdf and
            // the second job1.pdf. A test that clears jobs starts again at job0.pdf.
            printer->setOutputFileName(dir.filePath(QStringLiteral("job%1.pdf").arg(jobs.size())));
            // One entry per printer the engine asks for, which makes jobs.size() the number of
            // print jobs.
            jobs << name;
            return printer;
        });
        // Only records the bin, in the order of the calls; no paper source is set on the printer.
        Report::ReportEngine::setPaperSourceSelector([this](QPrinter &, int bin) { pageBins << bin; });
        layoutFile = dir.filePath(QStringLiteral("ticket.fr3"));
        QFile file(layoutFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(TicketLayout);
        // Closing flushes the layout to disk before the report loads it by name.
        file.close();
        report = std::make_unique<TDMReportCustomTicket>();
        // A print dialog would wait for a click that no test gives.
        report->SetShowPrintDialog(false);
        report->LoadTicketFormat(layoutFile);
    }

    // Also runs after a skipped SetUp, when report and printers are still empty; resetting an
    // empty pointer does nothing.
    void TearDown() override
    {
        report.reset();
        // The installed functions hold a pointer to this fixture and must be gone before it is
        // destroyed, or a later print would write into a dead object.
        Report::ReportEngine::setPrinterFactory(nullptr);
        Report::ReportEngine::setPaperSourceSelector(nullptr);
        delete DMPrinter;
        DMPrinter = nullptr;
        printers.reset();
        TicketReportFixture::TearDown();
    }

    void addTicket(int serial, const QString &truck = QString())
    {
        // The identifier is bound as text and converted inside the statement, so one statement
        // serves all engines; newUuid() supplies the braces or leaves them out as the engine
        // needs.
        db()->execSQL("INSERT INTO tickets_a (serial_number, ml_uuid, truck_id) VALUES (:s, { fn CONVERT(:u, uuid) }, :t)",
                      {serial, newUuid(), truck});
    }

    // The texts of the prepared pages, in order.
    QStringList texts() const
    {
        // Reads whatever the last preparation left, printed or not, so a call with count 0 can be
        // checked too. Empty texts and items of other kinds are passed over.
        QStringList list;
        for (const auto &page : report->GetReport()->preparedPages())
            for (const auto &item : page.items)
                if (item.kind == Report::PreparedItem::Text && !item.text.isEmpty())
                    list << item.text;
        return list;
    }

    // Holds the layouts and the PDF files of the jobs; Qt deletes it with the fixture object.
    QTemporaryDir dir;
    QString layoutFile;
    QStringList jobs;
    // Grows over a whole test, so a test that prints twice clears it in between.
    QList<int> pageBins;
    std::unique_ptr<FakePrinters> printers;
    std::unique_ptr<TDMReportCustomTicket> report;
};

// The complete query is opened first, so the later failure can only come from the column taken
// away.
TEST_P(TicketReport, TicketQueryWithoutARequiredColumnFailsNamingIt)
{
    addTicket(1);
    QStringList columns = TDMReportCustomTicket::RequiredTicketColumns();
    // The table name and where clause stay as macros, which the report fills in on each selection.
    const auto sqlFor = [](const QStringList &columns) {
        return QStringLiteral("SELECT serial_number, %1 FROM \"&table_name\" &where_clause").arg(columns.join(", "));
    };
    report->FDQueryTicket->setSql(sqlFor(columns));
    report->SelectTicket("tickets_a", 1);
    EXPECT_TRUE(report->FDQueryTicket->isActive());

    columns.removeAll("time_in");
    report->FDQueryTicket->setSql(sqlFor(columns));
    // A try block instead of EXPECT_THROW, because the message itself has to name the missing
    // column.
    try {
        report->PrintTicket("tickets_a", 1, false, 1);
        ADD_FAILURE() << "a ticket query without time_in must not open";
    } catch (const std::exception &error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains("time_in")) << error.what();
    }
    // The columns are checked before a printer is made, so a failed check leaves no job behind.
    EXPECT_TRUE(jobs.isEmpty());
    EXPECT_FALSE(report->FDQueryTicket->isActive()) << "a query that failed its check is closed";
    // The same ticket once more is checked again, not taken as unchanged and prepared.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_THROW(report->SelectTicket("tickets_a", 1), std::exception) << "attempt " << attempt;
    EXPECT_FALSE(report->FDQueryTicket->isActive());
}

TEST_P(TicketReport, AttachmentsShowOnlyTheCurrentTicketsRows)
{
    addTicket(1);
    addTicket(2);
    db()->execSQL("INSERT INTO tickets_a_attachment (serial_number, mime_type) VALUES (1, 'one'), (2, 'two'), (2, 'three')");
    // Count 0 prepares the pages without printing. The queries stay open, which the checks below
    // need, since printing closes the ticket query.
    report->PrintTicketList("tickets_a", {"2", "1"}, false, 0);
    Data::Query *attachments = report->FDQueryAttachment;
    ASSERT_TRUE(attachments->isActive());
    // The attachments follow the ticket query's current row: on ticket 1 they hold one row, and
    // after next() on ticket 2 they hold two, with no call on the attachment query itself.
    report->FDQueryTicket->first();
    EXPECT_EQ(attachments->recordCount(), 1);
    EXPECT_EQ(attachments->fieldByName("mime_type")->asString(), "one");
    report->FDQueryTicket->next();
    EXPECT_EQ(attachments->recordCount(), 2);
    // The tickets were asked for as 2, 1 and come out as 1, 2, each followed by its own
    // attachments.
    EXPECT_EQ(texts(), (QStringList{"T1", "Aone", "T2", "Atwo", "Athree", "Back"}));
}

TEST_P(TicketReport, TruckRowIdsAreListedOnceAndNoTicketsMatchNothing)
{
    // Row ids and truck ids differ, so the clause checked below shows that the tickets' truck ids
    // were turned into row ids.
    db()->execSQL("INSERT INTO vndrel30_truck (row_id, truck_id) VALUES (9, 'T9'), (10, 'T10')");
    addTicket(1, "T9");
    addTicket(2, "T10");
    addTicket(3, "T9");
    addTicket(4, "UNKNOWN");
    report->PrintTicketList("tickets_a", {"1", "2", "3", "4"}, false, 0);
    // Four tickets give two ids: T9 is used twice but listed once, and UNKNOWN has no truck row.
    // 10 stands before 9, as in a comparison of texts.
    EXPECT_EQ(report->FDQueryTruck->macroByName("where_clause").value(), "WHERE row_id IN (10,9)");
    report->FDQueryTicket->first();
    // The query was opened for both trucks but shows only the current ticket's one.
    ASSERT_EQ(report->FDQueryTruck->recordCount(), 1);
    EXPECT_EQ(report->FDQueryTruck->fieldByName("truck_id")->asString(), "T9");

    report->PrintTicketList("tickets_a", {"999"}, false, 0);
    // With no ticket found there is no id to list, and PostgreSQL rejects an empty IN list as a
    // syntax error. A condition that is never true still lets the query open, with no rows.
    EXPECT_EQ(report->FDQueryTruck->macroByName("where_clause").value(), "WHERE 1 = 2");
    EXPECT_TRUE(report->FDQueryTruck->isActive());
    EXPECT_EQ(report->FDQueryTruck->recordCount(), 0);
}

TEST_P(TicketReport, ListPrintsInSerialOrderAndRefusesWhatIsNoNumber)
{
    for (int serial : {7, 9, 12})
        addTicket(serial);
    // The given order is also the order of the serials as text, so the expected 7, 9, 12 proves a
    // numeric sort.
    report->PrintTicketList("tickets_a", {"12", "7", "9"}, false, 1);
    // The whole list is one job, not one per ticket.
    EXPECT_EQ(jobs.size(), 1);
    EXPECT_EQ(texts(), (QStringList{"T7", "T9", "T12", "Back"}));
    EXPECT_FALSE(report->FDQueryTicket->isActive()) << "printing closes the ticket query";

    // A serial that is no number, and a table or sort name that is no plain name, must each raise
    // an exception.
    EXPECT_THROW(report->PrintTicketList("tickets_a", {"7) OR (1=1"}, false, 1), std::exception);
    EXPECT_THROW(report->PrintTicketList("tickets_a; DROP TABLE x", {"7"}, false, 1), std::exception);
    report->SortFieldName = "ticket_number; DELETE";
    EXPECT_THROW(report->PrintTicketList("tickets_a", {"7"}, false, 1), std::exception);
    // A well-formed name that no column has. Here an exception of any type will do, while the
    // refusals above must derive from std::exception.
    report->SortFieldName = "no_such_column";
    EXPECT_ANY_THROW(report->PrintTicketList("tickets_a", {"7"}, false, 1));
    // Still the one job of the first list: none of the failed calls got as far as a printer.
    EXPECT_EQ(jobs.size(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a"), 3);

    // The sort field still names no column, yet nothing is raised: an empty list ends the call
    // before the sort matters.
    report->PrintTicketList("tickets_a", {}, false, 1);
    EXPECT_EQ(jobs.size(), 1) << "an empty list prints nothing";
}

// The count makes separate jobs, not copies within one: 3 gives three printers, and 0 gives none
// although the ticket is still selected.
TEST_P(TicketReport, CountGivesTheNumberOfPrintJobs)
{
    addTicket(5);
    const struct {
        int count;
        int jobs;
    } cases[] = {{0, 0}, {1, 1}, {3, 3}};
    for (const auto &c : cases) {
        // Each case counts from zero; the PDF files of the case before are written over.
        jobs.clear();
        report->PrintTicket("tickets_a", 5, false, c.count);
        EXPECT_EQ(jobs.size(), c.jobs) << "count " << c.count;
    }
    jobs.clear();
    // No serial is given; with one ticket stored, the newest is 5.
    report->PrintLastTicket("tickets_a", false, 1);
    EXPECT_EQ(texts().value(0), "T5");
    EXPECT_EQ(jobs.size(), 1);
}

TEST_P(TicketReport, SameSelectionRefreshesAndAnotherWhereClauseReopens)
{
    addTicket(1);
    addTicket(2);
    int opens = 0, refreshes = 0;
    // Opening and refreshing raise different signals, so the counters show which way a selection
    // took.
    QObject::connect(report->FDQueryTicket, &Data::Dataset::afterOpen, [&] { ++opens; });
    QObject::connect(report->FDQueryTicket, &Data::Dataset::afterRefresh, [&] { ++refreshes; });
    report->SelectTicket("tickets_a", 1);
    // The same serial again keeps the query open and refreshes it, so opens stays at 1.
    report->SelectTicket("tickets_a", 1);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(refreshes, 1);

    report->SelectTicket("tickets_a", 2);
    EXPECT_EQ(opens, 2);
    // Selecting is enough to prepare the pages; nothing was printed here.
    EXPECT_EQ(texts().value(0), "T2");

    // The newest-ticket clause leaves the parameter in place; the same serial still reopens.
    report->PrintLastTicket("tickets_a", false, 0);
    // The fourth opening: tickets 1 and 2 made two and the newest-ticket clause the third.
    // Comparing the parameter alone would find 2 unchanged and keep the wrong clause, so the where
    // clause has to count as well.
    report->SelectTicket("tickets_a", 2);
    EXPECT_EQ(opens, 4);
    EXPECT_EQ(report->FDQueryTicket->macroByName("where_clause").value(), "WHERE serial_number = :serial_number");
}

TEST_P(TicketReport, JoinSelectsTheFirstPageBinOnceAndTaggedPagesUseTheOther)
{
    addTicket(1);
    report->SetPrinterName("Yard");
    report->SetFirstPageBin("Upper");
    report->SetOtherPagesBin("Lower");
    // Mode 2 is Join, the one of the two modes used here that also writes the first page's bin to
    // the shared printer settings.
    report->SetPrintMode(2);
    report->PrintTicket("tickets_a", 1, false, 1);
    EXPECT_EQ(Print::SystemPrinter::Instance().Mode().defaultSource, 15);
    // The first page has no tag and takes Upper, 15; the second is tagged and takes Lower, 16.
    EXPECT_EQ(pageBins, (QList<int>{15, 16}));

    // The printer settings are shared and keep the 15 from above; setting 0 makes a second write
    // visible.
    Print::SystemPrinter::Instance().LockDeviceMode()->defaultSource = 0;
    pageBins.clear();
    report->SetPrintMode(0);
    report->SetOtherPagesBin("No such tray");
    report->PrintTicket("tickets_a", 1, false, 1);
    EXPECT_EQ(Print::SystemPrinter::Instance().Mode().defaultSource, 0) << "only Join selects the printer's bin";
    EXPECT_EQ(pageBins, (QList<int>{15, 7})) << "an unknown bin name falls back to the Default bin";
}

TEST_P(TicketReport, OrientationAndReprintLabelApplyWhenPrepared)
{
    addTicket(1);
    // Set before the selection, because the pages are prepared there. The layout's own page is
    // upright, 210 by 297, so Landscape can only come from this setting.
    report->SetOrientation(1);
    report->SelectTicket("tickets_a", 1);
    for (const auto &page : report->GetReport()->preparedPages())
        EXPECT_EQ(page.orientation, Report::Orientation::Landscape);
    report->SetReprint(true); // the layout has no reprint label: nothing changes, nothing raises
    report->SelectTicket("tickets_a", 1);
    EXPECT_EQ(texts(), (QStringList{"T1", "Back"}));
}

TEST_P(TicketReport, CancelledMissingFormatFallsBackToTheDefaultFormat)
{
    // Reject the format dialog as soon as it shows.
    QTimer rejecter;
    // Loading a missing layout opens a dialog and does not return until it is closed. The timer
    // fires inside the dialog's own event loop and is the only thing that can close it.
    QObject::connect(&rejecter, &QTimer::timeout, [] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
                dialog->reject();
    });
    // Repeats, because the dialog does not exist yet when the timer starts; it also serves the
    // second load below.
    rejecter.start(50);
    const QString missing = dir.filePath("gone.fr3");
    report->LoadTicketFormat(missing);
    const QString fallback = QDir(report->ReportFolder).filePath("default_ticket-2025.fr3");
    EXPECT_EQ(report->TicketFormatFile, fallback);
    EXPECT_TRUE(report->ReportFolder.endsWith("/Report"));
    // Guards the index below: the last message but one names the missing file, the last one the
    // format used instead.
    ASSERT_GE(answerer->texts().size(), 2);
    EXPECT_TRUE(answerer->texts()[answerer->texts().size() - 2].contains(missing)) << answerer->texts().join("|").toStdString();
    EXPECT_TRUE(answerer->texts().last().contains(fallback));
    EXPECT_TRUE(answerer->texts().last().contains("Use the Ticket Printer editor to make a permanent change."));

    const int before = int(answerer->texts().size());
    report->LoadTicketFormat("");
    // value() gives an empty text when no message came, so the check fails instead of reading past
    // the end of the list.
    EXPECT_TRUE(answerer->texts().value(before).contains("(Empty)"));
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketReport, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

// The ticket designers (the standard and the agricultural one) opened while another computer takes
// the ticket table over and over (a job that locks it in turns): the newest ticket is read beside
// the window, which answers meanwhile, and the designer opens over it.
class TicketDesignerWhileTheTableIsTaken : public TicketReport {
protected:
    // One case: run is the action, table the one taken meanwhile, and whole tells whether the
    // result is complete. whole serves as the end condition of the run and is asked once more
    // afterwards.
    struct Road {
        const char *road;
        const char *table;
        std::function<void()> run;
        std::function<bool()> whole;
    };
    // Each road run from the office's window, afresh, while another computer takes the road's
    // table over and over: a read waited for the table, the window answered throughout, nothing
    // was told, and the road ended whole.
    void expectEachRoadBesideTheWindow(const std::vector<Road> &roads, const std::function<void()> &afresh)
    {
        QWidget window;
        // A fatal failure returns only from the helper it happens in; this wrapper stops the
        // caller too.
        ASSERT_NO_FATAL_FAILURE(ShowOfficeWindow(window));
        for (const Road &c : roads) {
            SCOPED_TRACE(c.road);
            // Must come before the table is taken: a query left open by the road before could
            // spare this one its read.
            afresh();
            DesignerCloser designer;
            const int before = int(answerer->texts().size());
            const TakenOverAndOverDuringTheAction run = WhileTheTableIsTakenOverAndOver(*db(), QLatin1String(c.table), c.run, c.whole);
            EXPECT_TRUE(run.shown) << "the road did not end whole";
            // A negative time would slip through the upper limit below, so it is ruled out first.
            EXPECT_GE(run.stalledMs, 0);
            EXPECT_GT(run.takings, 1) << "no read waited for the table";
            EXPECT_LT(run.stalledMs, 1000) << "the window did not answer for " << run.stalledMs << " ms";
            // Only messages added by this road count, so one from an earlier step does not fail
            // it.
            EXPECT_EQ(answerer->texts().mid(before), QStringList{}) << answerer->texts().mid(before).join('|').toStdString();
            EXPECT_TRUE(c.whole()) << "the ticket's own row";
        }
    }
};

TEST_P(TicketDesignerWhileTheTableIsTaken, TheWindowAnswersAndTheDesignerHasTheNewestTicket)
{
    // Both reports read tickets_a, so the columns are added before the agricultural one selects
    // from it.
    addGradingColumns(QStringLiteral("tickets_a"));
    addTicket(41);
    addTicket(42);
    // Local to the test, so it is destroyed before teardown deletes DMPrinter.
    auto agri = std::make_unique<TDMReportCustomTicketAgri>();
    agri->LoadTicketFormat(layoutFile);
    // A serial of -1 asks for the newest ticket: of 41 and 42 the query must hold 42.
    const struct {
        const char *designer;
        std::function<void()> design;
        Data::Query *ticket;
    } designers[] = {
        {"standard", [&] { report->DesignTicket(QStringLiteral("tickets_a"), -1); }, report->FDQueryTicket},
        {"agricultural", [&] { agri->DesignTicket(QStringLiteral("tickets_a"), -1); }, agri->FDQueryTicket},
    };
    QWidget window;
    ASSERT_NO_FATAL_FAILURE(ShowOfficeWindow(window));
    for (const auto &c : designers) {
        SCOPED_TRACE(c.designer);
        DesignerCloser designer;
        const int before = int(answerer->texts().size());
        const TakenOverAndOverDuringTheAction went =
            WhileTheTableIsTakenOverAndOver(*db(), QStringLiteral("tickets_a"), c.design, [&] { return !designer.opened().isEmpty(); });
        EXPECT_TRUE(went.shown) << "the designer did not open";
        EXPECT_GE(went.stalledMs, 0);
        EXPECT_EQ(designer.opened(), QStringList{layoutFile});
        EXPECT_GT(went.takings, 1) << "the designer's read did not wait for the table";
        EXPECT_LT(went.stalledMs, 1000) << "the window did not answer for " << went.stalledMs << " ms";
        EXPECT_EQ(answerer->texts().mid(before), QStringList{}) << answerer->texts().mid(before).join('|').toStdString();
        // Stops the test when there is no row, since the next line reads a field of it.
        ASSERT_EQ(c.ticket->recordCount(), 1);
        EXPECT_EQ(c.ticket->fieldByName(QStringLiteral("serial_number"))->asInteger(), 42) << "the newest ticket";
    }
}

// The ticket's companion lists (its attachments, its truck) read while another computer takes
// their table over and over, by the standard and the agricultural designers and prints: each read
// goes beside the window, which answers meanwhile, and the list holds the ticket's own row.
TEST_P(TicketDesignerWhileTheTableIsTaken, TheCompanionListsAreReadBesideTheWindowAndWhole)
{
    addGradingColumns(QStringLiteral("tickets_a"));
    db()->execSQL("INSERT INTO vndrel30_truck (row_id, truck_id) VALUES (9, 'T9')");
    addTicket(41);
    addTicket(42, QStringLiteral("T9"));
    // Ticket 41 has an attachment of its own, so a list that is not narrowed to ticket 42 shows
    // "older" or two rows.
    db()->execSQL("INSERT INTO tickets_a_attachment (serial_number, mime_type) VALUES (41, 'older'), (42, 'photo')");
    auto agri = std::make_unique<TDMReportCustomTicketAgri>();
    agri->LoadTicketFormat(layoutFile);
    // Asks isActive() first, so a query that is still closed is not asked for its rows. Exactly
    // one row rules out both an empty list and another ticket's rows.
    const auto holds = [](Data::Query *list, const char *field, const char *value) {
        return list->isActive() && list->recordCount() == 1 && list->fieldByName(QLatin1String(field))->asString() == QLatin1String(value);
    };
    // The designer roads look at the open queries, the print road at the prepared texts, because
    // printing closes the ticket query.
    const std::vector<Road> roads = {
        {"standard designer, attachments", "tickets_a_attachment", [&] { report->DesignTicket(QStringLiteral("tickets_a"), -1); },
         [&] { return holds(report->FDQueryAttachment, "mime_type", "photo"); }},
        {"standard designer, truck", "vndrel30_truck", [&] { report->DesignTicket(QStringLiteral("tickets_a"), -1); },
         [&] { return holds(report->FDQueryTruck, "truck_id", "T9"); }},
        {"agricultural designer, attachments", "tickets_a_attachment", [&] { agri->DesignTicket(QStringLiteral("tickets_a"), -1); },
         [&] { return holds(agri->FDQueryAttachment, "mime_type", "photo"); }},
        {"agricultural designer, truck", "vndrel30_truck", [&] { agri->DesignTicket(QStringLiteral("tickets_a"), -1); },
         [&] { return holds(agri->FDQueryTruck, "truck_id", "T9"); }},
        {"standard print, attachments", "tickets_a_attachment", [&] { report->PrintTicket(QStringLiteral("tickets_a"), 42, false, 1); },
         [&] { return texts().contains(QStringLiteral("Aphoto")) && !texts().contains(QStringLiteral("Aolder")); }},
    };
    // Each road starts afresh: a designer opened again on the ticket it has open reads nothing.
    expectEachRoadBesideTheWindow(roads, [&] {
        // With the ticket query closed, the next selection has to open it and read the companion
        // lists again.
        report->FDQueryTicket->close();
        agri->FDQueryTicket->close();
    });
}

// The master records a layout reads that no print opens ahead (the ticket's customer, its
// material, its unit), printed while another computer takes their table over and over, by the
// standard and the agricultural prints: each opens beside the window as the layout first reads
// it, the window answering meanwhile, and the page shows the ticket's own record.
TEST_P(TicketDesignerWhileTheTableIsTaken, TheRecordsALayoutOpensAsItReadsThemAreReadBesideTheWindow)
{
    const QString onRead = dir.filePath(QStringLiteral("on-read.fr3"));
    {
        // The block ends the file's life, which closes and flushes it before the layout is loaded
        // below.
        QFile file(onRead);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport Version=\"6.0\">\n"
                   "<TfrxDataPage Name=\"Data\" Height=\"1000\" Width=\"1000\"/>\n"
                   "<TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\">\n"
                   "<TfrxMasterData Name=\"MD\" Top=\"0\" Height=\"60\" DataSetName=\"Ticket\">"
                   + Memo("C", "C[Customer.&#34;name&#34;]") + Memo("M", "M[Material.&#34;description&#34;]")
                   + Memo("U", "U[MeasurementUnit.&#34;description&#34;]") + "</TfrxMasterData></TfrxReportPage>\n</TfrxReport>\n");
    }
    addGradingColumns(QStringLiteral("tickets_a"));
    // Each table also gets the record of ticket 41, so a page showing the first row instead of
    // ticket 42's own would read "COther Farm", not "CAcre Farms".
    db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name, company_id) VALUES ('C1', 'Other Farm', '1'), ('C9', 'Acre Farms', '1')");
    db()->execSQL("INSERT INTO vndrel30_material (material_code, description) VALUES ('M1', 'Barley'), ('M9', 'Wheat')");
    db()->execSQL("INSERT INTO vndrel30_measurement_unit (unit_id, description) VALUES ('BU', 'Bushel'), ('XT', 'Extra Tonne')");
    addTicket(41);
    // addTicket sets only serial, identifier and truck, so the codes a layout looks up are filled
    // in afterwards.
    db()->execSQL("UPDATE tickets_a SET customer_id = 'C1', material_code = 'M1', ticket_unit = 'BU' WHERE serial_number = 41");
    addTicket(42);
    db()->execSQL("UPDATE tickets_a SET customer_id = 'C9', material_code = 'M9', ticket_unit = 'XT' WHERE serial_number = 42");
    auto agri = std::make_unique<TDMReportCustomTicketAgri>();
    report->LoadTicketFormat(onRead);
    agri->LoadTicketFormat(onRead);
    // Takes the engine as an argument because texts() reads only the standard report. The whole
    // text must match, the memo's letter included.
    const auto printed = [&](Report::ReportEngine *engine, const QString &text) {
        for (const auto &page : engine->preparedPages())
            for (const auto &item : page.items)
                if (item.kind == Report::PreparedItem::Text && item.text == text)
                    return true;
        return false;
    };
    const std::vector<Road> roads = {
        {"standard print, customer", "vndrel30_customer", [&] { report->PrintTicket(QStringLiteral("tickets_a"), 42, false, 1); },
         [&] { return printed(report->GetReport(), QStringLiteral("CAcre Farms")); }},
        {"standard print, material", "vndrel30_material", [&] { report->PrintTicket(QStringLiteral("tickets_a"), 42, false, 1); },
         [&] { return printed(report->GetReport(), QStringLiteral("MWheat")); }},
        {"standard print, unit", "vndrel30_measurement_unit", [&] { report->PrintTicket(QStringLiteral("tickets_a"), 42, false, 1); },
         [&] { return printed(report->GetReport(), QStringLiteral("UExtra Tonne")); }},
        {"agricultural print, customer", "vndrel30_customer", [&] { agri->PrintTicket(QStringLiteral("tickets_a"), 42, false, 1); },
         [&] { return printed(agri->frxReport1, QStringLiteral("CAcre Farms")); }},
    };
    expectEachRoadBesideTheWindow(roads, [&] {
        report->FDQueryTicket->close();
        agri->FDQueryTicket->close();
        // These queries open only when the layout reads them; one left open would let the next
        // road print without touching the taken table. The agricultural report needs only the
        // customer, its one road here.
        for (Data::Query *closed : {report->FDQueryCustomer, report->FDQueryMaterial, report->FDQueryMeasurementUnit, agri->FDQueryCustomer})
            closed->close();
    });
}

// A derived fixture is a suite of its own and inherits neither the tests nor the engines above, so
// they are named again, here the two server engines.
INSTANTIATE_TEST_SUITE_P(Engines, TicketDesignerWhileTheTableIsTaken, testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
