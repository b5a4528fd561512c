#include <QChart>
#include <QBarSet>
#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QChartView>
#include <QRegularExpression>
#include <QTimer>
#include <QTemporaryDir>
#include <QPrinter>
#include <QPrintPreviewWidget>
#include <QPrintPreviewDialog>
#include <QPdfDocument>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QUuid>
#include <QDirIterator>
#include <gtest/gtest.h>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Print/ComponentPrinter.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridChartView.h"
#include "Platform/Ui/Controls/ChartValueCaptions.h"
#include <QGraphicsSimpleTextItem>
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Mail/ComposeAnswer.h"
#include "Mail/Data/DMEmailSettings.h"
#include "Mail/EmailPage.h"
#include "Mail/SmtpSinkMail.h"
#include "Helper/Ui/SkinHelpers.h"
#include "Platform/Ui/Core/SkinController.h"
#include "support/Operator/PreviewToPdf.h"
#include "ScreenFixture.h"
#include "support/Operator/Alerts.h"
#include "support/Operator/CustomizeTreeWords.h"
#include "support/WaitFor.h"
#include "support/Data/SmallTicketLayout.h"
#include "Database/DMDatabase.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"

namespace {

// The daily totals panel over today's tickets of the default ticket table.
class DailyTotalsTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        TicketScreenFixture::makeScreen(TicketEngine::SQLite, {}, [&] {
            // Serial numbers whose text order differs from their number order.
            const std::tuple<int, const char *, double> loads[] = {{9, "SAND", 12.5}, {100, "SAND", 10.0}, {10, "GRAVEL", 7.25}};
            for (const auto &[serial, material, quantity] : loads)
                db()->execSQL("INSERT INTO shipment_ticket (serial_number, ml_uuid, ticket_number, ticket_date, ticket_date_date, parent_serial_number, "
                              "material_code, item_qty, net) VALUES (:s, :u, :n, DATETIME('now', 'localtime'), DATE('now', 'localtime'), -2, :m, :q, 1000)",
                              {serial, QUuid::createUuid().toString(), serial + 500, QString::fromLatin1(material), quantity});
        });
    }
    void groupBy(const QString &item) { screen->cxComboBoxDailyTotalsGroupByName->setCurrentText(item); }
    // The grouping's table in the panel, not its chart.
    void showTableOf(const QString &item)
    {
        if (screen->ActionViewChart->isChecked())
            screen->ActionViewChart->trigger();
        groupBy(item);
    }
    QWidget *shown() const { return screen->cxGridTotalsByDate->activeView(); }
    QStringList header() const { return screen->dxComponentPrinter1->currentLink()->settings.pageHeaderLeft; }
};

TEST_F(DailyTotalsTest, TheListsOpenOnTodaysTicketsOfTheCurrentTable)
{
    Data::Query *tickets = screen->DataModule()->QueryTicket;
    ASSERT_TRUE(tickets->isActive());
    EXPECT_EQ(tickets->macroByName("table_name").value(), "shipment_ticket");
    EXPECT_EQ(tickets->recordCount(), 3);
    EXPECT_EQ(shown(), screen->cxGridTotalsByDateDBChartView1) << "Material with the chart view checked";
    EXPECT_EQ(screen->cxGridTotalsByDateDBChartView1->categories().size(), 2) << "one bar per material";
    EXPECT_EQ(header(), QStringList{"Daily Total By Material"});
    EXPECT_EQ(screen->cxGridTotalsByDateDBTableView1->footerText(screen->cxGridTotalsByDateDBTableView1->findColumnByFieldName("loads_today")),
              "3");
}

// A ticket of today without a material or a customer is a group of its own, named by what it
// lacks on every path the site reads it: the chart's bar, the table's row, the mailed page and the
// print. An empty name drew the bar's number ("1") under it, and the row, mail and print were blank.
TEST_F(DailyTotalsTest, TicketsWithoutTheGroupsValueAreAGroupNamedByWhatTheyLack)
{
    db()->execSQL("INSERT INTO shipment_ticket (serial_number, ml_uuid, ticket_number, ticket_date, ticket_date_date, parent_serial_number, "
                  "material_code, customer_id, item_qty, net) VALUES (300, :u, 800, DATETIME('now', 'localtime'), DATE('now', 'localtime'), -2, NULL, "
                  "'  ', 1, 1000)",
                  {QUuid::createUuid().toString()});
    screen->DataModule()->QueryTicket->refresh();
    QApplication::processEvents();
    const QStringList bars = screen->cxGridTotalsByDateDBChartView1->categories();
    EXPECT_TRUE(bars.contains("No Material")) << bars.join(", ").toStdString();
    EXPECT_FALSE(bars.contains(QString())) << bars.join(", ").toStdString();

    if (screen->ActionViewChart->isChecked())
        screen->ActionViewChart->trigger();
    const SmtpSink sink;
    SendMailToSink(sink);
    const struct {
        const char *grouping;
        Ui::GridTableView *table;
        const char *column;
        const char *named;
    } cases[] = {
        {"Material", screen->cxGridTotalsByDateDBTableView1, "Group Name", "No Material"},
        {"Customer", screen->cxGridTotalsByDateDBTableView2, "Group Name", "No Customer"},
        {"Order", screen->cxGridTotalsByDateDBTableView3, "Group Name", "No Order"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.grouping);
        groupBy(QLatin1String(c.grouping));
        QApplication::processEvents();
        const Ui::GridColumn *column = c.table->findColumnByFieldName(QLatin1String(c.column));
        ASSERT_NE(column, nullptr);
        QStringList shown;
        for (int row = 0; row < c.table->visibleRowCount(); ++row)
            shown << c.table->displayText(row, column);
        EXPECT_TRUE(shown.contains(QLatin1String(c.named))) << shown.join(", ").toStdString();
        EXPECT_FALSE(shown.contains(QString())) << shown.join(", ").toStdString();
        if (c.table == screen->cxGridTotalsByDateDBTableView1) {
            screen->resize(1366, 768);
            screen->show();
            CustomizeTreeWords::keepScreenshot(QStringLiteral("daily-totals-no-material.png"));
        }

        const qsizetype before = sink.messages().size();
        ComposeAnswer send(true, [](TFormSendEmail &dialog) { dialog.cxMRUEditTo->setEditText("office@acme.example"); });
        screen->PopupMenuItemEmailGridClick();
        ASSERT_TRUE(WaitFor([&] { return sink.messages().size() == before + 1; }, 5000));
        const QString page = SmtpSink::partBody(sink.messages().back(), "text/html");
        EXPECT_TRUE(page.contains(QLatin1String(c.named))) << "the mailed page: " << page.toStdString();

        QTemporaryDir folder;
        const QString path = folder.filePath("totals.pdf");
        PrintThePreviewTo(path, [&] { screen->ActionPrintTodaysTotals->trigger(); });
        QPdfDocument pdf;
        ASSERT_EQ(pdf.load(path), QPdfDocument::Error::None);
        EXPECT_TRUE(pdf.getAllText(0).text().contains(QLatin1String(c.named))) << pdf.getAllText(0).text().toStdString();
    }
    QFile::remove(TDMEmailSettings::SettingsFileName());
}

TEST_F(DailyTotalsTest, EachGroupingShowsItsLevelOrTheChart)
{
    struct Case {
        const char *item;
        Ui::GridTableView *table;
        bool chartable;
        const char *header;
    };
    const Case cases[] = {
        {"Material", screen->cxGridTotalsByDateDBTableView1, true, "Daily Total By Material"},
        {"Customer", screen->cxGridTotalsByDateDBTableView2, true, "Daily Total By Customer"},
        {"Order", screen->cxGridTotalsByDateDBTableView3, true, "Daily Total By Order"},
        {"Truck", screen->cxGridTotalsByDateDBTableView4, true, "Daily Total By Truck"},
        {"Location 1", screen->cxGridTotalsByDateDBTableView6, false, "Daily Total By Location 1"},
        {"Location 2", screen->cxGridTotalsByDateDBTableView7, false, "Daily Total By Location 2"},
        {"Hourly", screen->cxGridTotalsByDateDBTableView8, true, "Daily Total By Hour"},
        {"Ticket List", screen->cxGridTotalsByDateDBTableView5, false, "Ticket List"},
    };
    Ui::GridChartView *chart = screen->cxGridTotalsByDateDBChartView1;
    for (bool chartOn : {true, false}) {
        // The toggle re-arranges the panel itself; it is offered where the grouping has a chart.
        groupBy("Material");
        if (screen->ActionViewChart->isChecked() != chartOn)
            screen->ActionViewChart->trigger();
        ASSERT_EQ(screen->ActionViewChart->isChecked(), chartOn);
        for (const Case &c : cases) {
            groupBy(c.item);
            EXPECT_EQ(shown(), chartOn && c.chartable ? static_cast<QWidget *>(chart) : c.table) << c.item << " chart " << chartOn;
            EXPECT_EQ(chart->dataSource(), c.chartable ? c.table->dataSource() : nullptr) << c.item;
            EXPECT_EQ(header(), QStringList{c.header}) << c.item;
        }
    }
}

// The open screen's Email follows this computer's mail settings as the Email page stores them:
// offered once mail is switched on, greyed once it is off, without opening the tile again.
TEST_F(DailyTotalsTest, EmailFollowsTheMailSettingsWhileTheScreenIsOpen)
{
    SmtpSink sink;
    QToolButton *email = screen->cxButtonDailyTotalsEmail;
    SwitchMailOnTheEmailPage(false);
    EXPECT_FALSE(email->isEnabled());
    SwitchMailOnTheEmailPage(true, &sink);
    EXPECT_TRUE(TDMEmailSettings().IsEmailEnabled());
    EXPECT_TRUE(email->isEnabled());
    SwitchMailOnTheEmailPage(false);
    EXPECT_FALSE(email->isEnabled());
}

// Another copy of the program on this computer switches mail on, then off, on its own Email page:
// the open screen's Email follows the settings file, and an Email pressed before this copy has
// heard of the switch off reads the settings as they are then: it says why no mail can go and
// opens none.
TEST_F(DailyTotalsTest, EmailFollowsTheMailSettingsAnotherCopyOfTheProgramStores)
{
    SmtpSink sink;
    QToolButton *email = screen->cxButtonDailyTotalsEmail;
    SwitchMailOnTheEmailPage(false);
    ASSERT_FALSE(email->isEnabled());
    SwitchMailInAnotherCopy(true, &sink);
    ASSERT_TRUE(WaitFor([&] { return email->isEnabled(); }, 20000)) << "offered once the file says mail is on";
    {
        ComposeAnswer putAside(false);
        email->click();
        EXPECT_EQ(putAside.shown, 1) << "the totals' mail opens";
    }

    SwitchMailInAnotherCopy(false);
    ASSERT_TRUE(email->isEnabled()) << "not heard of yet";
    const qsizetype alerts = ShownAlertTexts().size();
    ComposeAnswer none(false);
    email->click();
    EXPECT_EQ(none.shown, 0);
    EXPECT_EQ(ShownAlertTexts().mid(alerts), QStringList{"Error: Email has not been sent.\n\n" + TDMEmailSettings::NotSetUpText()});
    EXPECT_TRUE(WaitFor([&] { return !email->isEnabled(); }, 20000)) << "greyed once the file says mail is off";
}

// The ticket list's Email, as its button and as the "Ticket..." entry of its drop-down, reads the
// mail settings as they are when it is pressed: with mail on it opens the tickets' mail; after
// another copy of the program switched mail off (not heard of here yet) it says why no mail can
// go and writes no PDF.
TEST_F(DailyTotalsTest, TheTicketListsEmailPressedAfterAnotherCopySwitchedMailOffSaysWhyAndWritesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(WriteSmallTicketLayout(dir.filePath("ticket.fr3")));
    db()->execSQL("DELETE FROM vndrel30_ticket_number_printer");
    db()->execSQL("INSERT INTO vndrel30_ticket_number_printer (table_name, machine_id, printer_name, description, ticket_operation, enabled, "
                  "pdf_write, pdf_email, pdf_folder, num_of_pages, report_path, report_file_name) "
                  "VALUES ('shipment_ticket', :m, 'Office', 'Office', 2, 1, 1, 1, :f, 1, :rp, 'ticket.fr3')",
                  {TDMDatabase::GetMachineID(), dir.filePath("pdf"), dir.path()});
    screen->TicketPrinterList->close();
    screen->TicketPrinterList->open();
    const auto pdfs = [&] {
        QStringList found;
        for (QDirIterator files(dir.path(), {"*.pdf", "*.PDF"}, QDir::Files, QDirIterator::Subdirectories); files.hasNext();)
            found << files.next();
        return found;
    };
    SmtpSink sink;
    SwitchMailOnTheEmailPage(true, &sink);
    groupBy("Ticket List");
    QApplication::processEvents();
    ASSERT_TRUE(screen->cxGridTotalsByDateDBTableView5->dataSet()->locate("serial_number", 100));
    QToolButton *email = screen->cxButtonDailyTotalsEmail;
    ASSERT_TRUE(email->isEnabled());
    {
        ComposeAnswer putAside(false);
        email->click();
        EXPECT_EQ(putAside.shown, 1) << "mail on: the ticket's mail opens";
    }
    EXPECT_EQ(pdfs().size(), 1);
    QDir(dir.filePath("pdf")).removeRecursively();

    SwitchMailInAnotherCopy(false);
    const std::pair<const char *, std::function<void()>> presses[] = {
        {"the button", [&] { email->click(); }},
        {"its Ticket... entry", [&] { screen->PopupMenuItemEmailTicket->trigger(); }},
    };
    for (const auto &[what, press] : presses) {
        const qsizetype alerts = ShownAlertTexts().size();
        ComposeAnswer none(false);
        press();
        EXPECT_EQ(none.shown, 0) << what;
        EXPECT_EQ(ShownAlertTexts().mid(alerts).join("\n---\n"), "Error: Email has not been sent.\n\n" + TDMEmailSettings::NotSetUpText()) << what;
        EXPECT_EQ(pdfs().join(", "), "") << what << ": no copy is written for a mail that cannot go";
    }
    EXPECT_EQ(sink.messages().size(), 0);
}

TEST_F(DailyTotalsTest, OnlyTheTicketListMakesThePrintAndEmailButtonsDropDowns)
{
    QToolButton *print = screen->cxButtonDailyTotalsPrint;
    QToolButton *email = screen->cxButtonDailyTotalsEmail;
    const int narrow = print->width();
    EXPECT_EQ(narrow, screen->cxButtonChartToolBox->sizeHint().width());
    EXPECT_EQ(print->menu(), nullptr);
    EXPECT_FALSE(screen->DataModule()->ActionViewTicketImages->isEnabled());

    groupBy("Ticket List");
    // On a screen with the room they are 1.6 times as wide; a small one keeps them narrow.
    screen->resize(1848, 1002);
    screen->show();
    QApplication::processEvents();
    EXPECT_EQ(print->width(), int(narrow * 1.6));
    EXPECT_EQ(email->width(), int(narrow * 1.6));
    EXPECT_EQ(print->menu(), screen->PopupMenuPrint);
    EXPECT_EQ(email->menu(), screen->PopupMenuEmail);
    EXPECT_TRUE(screen->DataModule()->ActionViewTicketImages->isEnabled());

    groupBy("Truck");
    EXPECT_EQ(print->width(), narrow);
    EXPECT_EQ(email->width(), narrow);
    EXPECT_EQ(print->menu(), nullptr);
    EXPECT_EQ(email->menu(), nullptr);
}

TEST_F(DailyTotalsTest, ChangingTheTableKeepsTheClauseInForceAndAsksForToday)
{
    Data::Query *tickets = screen->DataModule()->QueryTicket;
    const QString clause = "WHERE t1.material_code = 'SAND' AND { fn CONVERT(t1.ticket_date_date, DATE) } = { fn CONVERT(:ticket_date_date, DATE) }";
    tickets->close();
    tickets->macroByName("where_clause").setAsRaw(clause);
    tickets->findParam("ticket_date_date")->setValue("2001-01-01");
    screen->cxLookupComboBoxDailyTotalsTableName->setCurrentIndex(-1);
    screen->cxLookupComboBoxDailyTotalsTableName->setCurrentIndex(screen->cxLookupComboBoxDailyTotalsTableName->findData("shipment_ticket"));
    ASSERT_TRUE(tickets->isActive());
    EXPECT_EQ(tickets->macroByName("where_clause").value(), clause);
    EXPECT_EQ(tickets->recordCount(), 2) << "today's sand";
}

TEST_F(DailyTotalsTest, TheChosenTicketsAreTheSelectedRowsInTextOrderOrElseTheFocusedOne)
{
    groupBy("Ticket List");
    Ui::GridTableView *list = screen->cxGridTotalsByDateDBTableView5;
    Data::Dataset *tickets = list->dataSet();
    ASSERT_TRUE(tickets->locate("serial_number", 100));
    EXPECT_EQ(screen->CollectChosenTickets(list->dataSource()), 1);
    EXPECT_EQ(screen->ChosenTickets, QStringList{"100"}) << "no selection: the focused ticket";

    QList<int> all;
    for (int record = 0; record < tickets->recordCount(); ++record)
        all << record;
    list->selectRecords(all);
    EXPECT_EQ(screen->CollectChosenTickets(list->dataSource()), 3);
    EXPECT_EQ(screen->ChosenTickets, (QStringList{"10", "100", "9"}));

    EXPECT_EQ(screen->CollectChosenTickets(screen->cxGridTotalsByDateDBTableView1->dataSource()), 0) << "totals are no tickets";
    EXPECT_TRUE(screen->ChosenTickets.isEmpty());
}

TEST_F(DailyTotalsTest, TheTotalsGoOutAsAnHtmlPageNamedByTheLevelAndTheDate)
{
    const SmtpSink sink;
    SendMailToSink(sink);
    showTableOf("Material");
    QString subject;
    ComposeAnswer send(true, [&](TFormSendEmail &dialog) {
        subject = dialog.cxTextEditSubject->text();
        dialog.cxMRUEditTo->setEditText("office@acme.example");
    });
    screen->PopupMenuItemEmailGridClick();
    EXPECT_EQ(subject, "Material Total - " + screen->cxDateEditDailyTotalsFilterDate->text()) << "the caption of the level's data";
    ASSERT_TRUE(WaitFor([&] { return sink.messages().size() == 1; }, 5000));
    const QByteArray message = sink.messages().front();
    EXPECT_TRUE(message.contains("text/html"));
    QFile::remove(TDMEmailSettings::SettingsFileName());
}

// The mailed totals say what their last line is, in the plain-text part and the HTML page alike:
// under today's rows, and on a day without a load, where the line stands under the captions
// alone and its noughts read as the day's totals only by its label.
TEST_F(DailyTotalsTest, TheMailedTotalsLineIsLabelledOnADayWithAndWithoutLoads)
{
    const SmtpSink sink;
    SendMailToSink(sink);
    showTableOf("Hourly");
    const struct {
        QDate day;
        const char *totals; // the plain-text part's last line, its blanks closed up
        const char *htmlTotals;
    } cases[] = {
        {QDate::currentDate(), "Total 3 0.00", "<tr class=\"total\"><th class=\"n\">Total</th><th class=\"n\">3</th><th class=\"n\">0.00</th></tr>"},
        {QDate::currentDate().addDays(-3), "Total 0 0.00", "<tr class=\"total\"><th class=\"n\">Total</th><th class=\"n\">0</th><th class=\"n\">0.00</th></tr>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        screen->cxDateEditDailyTotalsFilterDate->setDate(c.day);
        emit screen->cxDateEditDailyTotalsFilterDate->editingFinished();
        QApplication::processEvents();
        const qsizetype before = sink.messages().size();
        ComposeAnswer send(true, [](TFormSendEmail &dialog) { dialog.cxMRUEditTo->setEditText("office@acme.example"); });
        screen->ActionEmailTodaysTotals->trigger();
        ASSERT_TRUE(WaitFor([&] { return sink.messages().size() == before + 1; }, 5000));
        const QStringList lines = SmtpSink::plainBody(sink.messages().back()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.last().simplified().toStdString(), c.totals) << lines.join('\n').toStdString();
        const QString page = SmtpSink::partBody(sink.messages().back(), "text/html");
        EXPECT_TRUE(page.contains(QLatin1String(c.htmlTotals))) << page.toStdString();
    }
    QFile::remove(TDMEmailSettings::SettingsFileName());
}

// Print... of a totals level previews the level shown (not the first one) on landscape Letter,
// with the totals line under its rows; printed from the preview into a PDF and read back.
TEST_F(DailyTotalsTest, ThePrintedTotalsAreTheShownLevelOnLandscapeWithTheTotalsLine)
{
    if (screen->ActionViewChart->isChecked())
        screen->ActionViewChart->trigger();
    const struct {
        const char *grouping;
        const char *title;
        const char *captions;
        const char *totals; // the footer line: its label, the day's loads and quantity
    } cases[] = {
        {"Material", "Daily Total By Material", "Material ID Description Loads", "Total 3 0.00"},
        {"Hourly", "Daily Total By Hour", "Hour Loads", "Total 3 0.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.grouping);
        groupBy(QLatin1String(c.grouping));
        QTemporaryDir folder;
        const QString path = folder.filePath("totals.pdf");
        PrintThePreviewTo(path, [&] { screen->ActionPrintTodaysTotals->trigger(); });
        QPdfDocument pdf;
        ASSERT_EQ(pdf.load(path), QPdfDocument::Error::None);
        const QSizeF page = pdf.pagePointSize(0);
        EXPECT_GT(page.width(), page.height()) << "landscape";
        EXPECT_NEAR(page.width(), 792, 2) << "Letter";
        const QString text = pdf.getAllText(0).text();
        EXPECT_TRUE(text.startsWith(QLatin1String(c.title))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.captions))) << text.toStdString();
        const QStringList lines = text.split(QRegularExpression(QStringLiteral("[\\r\\n\\x{2029}]+")));
        EXPECT_TRUE(lines.contains(QLatin1String(c.totals))) << "the totals line: " << text.toStdString();
    }
}

// The chart names each group under its bars (the column diagram it opens with too) and says
// the quantities' unit in its legend.
TEST_F(DailyTotalsTest, TheChartNamesItsGroupsAndTheQuantitysUnit)
{
    if (!screen->ActionViewChart->isChecked())
        screen->ActionViewChart->trigger();
    groupBy("Material");
    Ui::GridChartView *chart = screen->cxGridTotalsByDateDBChartView1;
    for (auto diagram : {Ui::GridChartView::Diagram::Column, Ui::GridChartView::Diagram::Bar}) {
        chart->setActiveDiagram(diagram);
        chart->refresh();
        auto *view = chart->findChild<QChartView *>();
        ASSERT_NE(view, nullptr);
        QStringList named;
        for (QAbstractAxis *axis : view->chart()->axes())
            if (auto *categories = qobject_cast<QBarCategoryAxis *>(axis))
                named = categories->categories();
        // A long name may be broken over two lines where the chart is narrow; these are short.
        EXPECT_EQ(named, (QStringList{"GRAVEL", "SAND"})) << int(diagram);
        QStringList legend;
        for (QAbstractSeries *series : view->chart()->series())
            if (auto *bars = qobject_cast<QAbstractBarSeries *>(series))
                for (QBarSet *set : bars->barSets())
                    legend << set->label();
        // The invoice unit "IT" by its label: "Quantity (IT)" named the unit by its id.
        EXPECT_EQ(legend, (QStringList{"Loads", "Quantity (ton)"}));
    }
    EXPECT_EQ(screen->DataModule()->DefaultInvoiceUnit, "IT");
}

// Stacked, a group's one load is a sliver beside its thousands of tons: its "1" stands inside the
// plot, clear of the axis and the groups' names, not half over them.
TEST_F(DailyTotalsTest, AStackedLoadsFigureStandsInsideThePlotClearOfTheNames)
{
    db()->execSQL("INSERT INTO shipment_ticket (serial_number, ml_uuid, ticket_number, ticket_date, ticket_date_date, parent_serial_number, "
                  "material_code, gross, tare, conversion_factor_2) VALUES (301, :u, 801, DATETIME('now', 'localtime'), DATE('now', 'localtime'), -2, "
                  "'SAND', 1000000, 0, 0.005)",
                  {QUuid::createUuid().toString()});
    screen->DataModule()->QueryTicket->refresh();
    if (!screen->ActionViewChart->isChecked())
        screen->ActionViewChart->trigger();
    groupBy("Material");
    Ui::GridChartView *chart = screen->cxGridTotalsByDateDBChartView1;
    // The panel as narrow as it stands beside the ticket, and wider.
    const std::pair<Ui::GridChartView::Diagram, QSize> cases[] = {{Ui::GridChartView::Diagram::StackedBar, QSize(420, 520)},
                                                                  {Ui::GridChartView::Diagram::StackedBar, QSize(700, 600)},
                                                                  {Ui::GridChartView::Diagram::StackedColumn, QSize(420, 520)}};
    screen->show();
    for (const auto &[diagram, size] : cases) {
        SCOPED_TRACE(QStringLiteral("%1 at %2 x %3").arg(int(diagram)).arg(size.width()).arg(size.height()).toStdString());
        screen->resize(size);
        QApplication::processEvents();
        chart->setActiveDiagram(diagram);
        chart->refresh();
        auto *view = chart->findChild<QChartView *>();
        ASSERT_NE(view, nullptr);
        auto *captions = view->chart()->findChild<Ui::ChartValueCaptions *>();
        ASSERT_NE(captions, nullptr);
        // GRAVEL: 1 load and no quantity; SAND: 3 loads, of which one of 1,000,000 x 0.005 = 5,000 in the invoice unit.
        EXPECT_EQ(captions->texts(), (QStringList{"1", "3", "0.00", "5,000.00"}));
        ASSERT_TRUE(WaitFor([&] { return !view->chart()->plotArea().isEmpty(); }, 3000));
        const QRectF plot = view->chart()->plotArea();
        for (QGraphicsSimpleTextItem *item : captions->items()) {
            // An empty part's figure is not drawn.
            if (!item->isVisible())
                continue;
            const QRectF drawn = item->mapRectToItem(view->chart(), item->boundingRect());
            EXPECT_TRUE(plot.contains(drawn)) << item->text().toStdString() << " at " << drawn.left() << "," << drawn.top() << " "
                                              << drawn.width() << "x" << drawn.height() << " outside the plot " << plot.left() << ","
                                              << plot.top() << " " << plot.width() << "x" << plot.height();
        }
    }
}

TEST_F(DailyTotalsTest, UnderASkinTheValueCaptionsTakeItsTextColour)
{
    Ui::GridChartView *chart = screen->cxGridTotalsByDateDBChartView1;
    chart->refresh();
    EXPECT_FALSE(chart->valueCaptionColour().isValid()) << "without a skin the series keep their own colours";
    EXPECT_EQ(chart->valueCaptions(), (QStringList{"1", "2", "0.00", "0.00"}));
    Ui::SkinController skins;
    const bool native = skins.nativeStyle();
    skins.setSkinName("Blueprint");
    skins.setNativeStyle(false);
    skins.setUseSkins(true);
    const QColor text = GetSkinColor("Common", "ContentTextColor", QColor());
    QList<QColor> drawn;
    for (auto diagram : {Ui::GridChartView::Diagram::Column, Ui::GridChartView::Diagram::StackedBar, Ui::GridChartView::Diagram::Line}) {
        chart->setActiveDiagram(diagram);
        drawn << chart->valueCaptionColour();
    }
    skins.setUseSkins(false);
    skins.setNativeStyle(native);
    ASSERT_TRUE(text.isValid());
    EXPECT_EQ(drawn, QList<QColor>(3, text)) << "every diagram kind";
}

} // namespace
