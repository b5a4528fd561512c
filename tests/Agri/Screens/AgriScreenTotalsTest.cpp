// The daily totals panel of the agricultural screen and the small reactions round the ticket:
// the grouping shown and printed, the day of the ticket list, the print of chosen tickets or of
// the totals grid, the split-weigh window's reading, the panels' close buttons and the zone.
#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QLocale>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include "AgriScreenFixture.h"
#include "support/WaitFor.h"
#include "Grids/QGridHelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Print/ComponentPrinter.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Print/GridPrintLink.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Tickets/Screen/Dialogs/FormSplitWeigh.h"
#include "Tickets/Screen/Frame/FrameTicket.h"

namespace {

// A word of a PDF's first page with its box in points from the page's top left, as pdftotext
// reads it.
struct PdfWord {
    // Taken as it stands between the word tags, so characters written as entities stay in that
    // form.
    QString text;
    QRectF box;
};

// Lets pdftotext list the words with their boxes and picks them out of its output with two
// patterns. The result is empty when the tool cannot be started or prints nothing usable. The page
// size is written just when a page tag is found, so the caller's value stands otherwise; pageSize
// must point to a size.
std::vector<PdfWord> FirstPageWords(const QString &pdf, QSizeF *pageSize)
{
    QProcess reader;
    // The option -bbox asks for word boxes, -l 1 stops after the first page, and the closing dash
    // sends the output to standard output instead of a file beside the PDF.
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    // Waits up to a minute. A reader that did not start or finish is not reported here; it shows
    // up as missing words, which the caller has to check for.
    reader.waitForFinished(60000);
    const QString html = QString::fromUtf8(reader.readAllStandardOutput());
    static const QRegularExpression pageTag(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
    if (const QRegularExpressionMatch page = pageTag.match(html); page.hasMatch())
        *pageSize = QSizeF(page.captured(1).toDouble(), page.captured(2).toDouble());
    // Captures 1 to 4 are the left, top, right and bottom edges and capture 5 is the word. The
    // vertical values grow downwards from the top of the page.
    static const QRegularExpression wordTag(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    std::vector<PdfWord> words;
    for (auto it = wordTag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.push_back({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                               QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

// Leaves a test with a database that has the ticket table but with no screen open. Tests store
// their tickets and settings first and then call makeScreen, so the screen meets them on opening.
class AgriScreenTotals : public AgriScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        AgriScreenFixture::SetUp();
        if (IsSkipped())
            return;
        makeDatabase(GetParam());
        // makeDatabase can skip or fail fatally, and both return from the helper alone, so both
        // are asked for before the screen is built on its database.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The first opening makes the ticket table.
        makeScreen();
        // The screen served to create the table and is dropped again, so that the rows a test
        // inserts are read by the screen it opens itself.
        screen.reset();
    }
    // Stores one finished ticket of truck T1 at ten in the morning: 30000 gross less 10000 tare is
    // 20000 net. An open screen is not told of it, so the tests here call it before makeScreen.
    void storeTicket(const QDate &day, const QString &material)
    {
        const QDateTime at(day, QTime(10, 0));
        // The day goes in twice, as a point in time and as a plain ISO date. The id is bound as
        // text and converted to a uuid inside the statement.
        db()->execSQL("INSERT INTO grain_a (ml_uuid, truck_id, material_code, tare, net, gross, ticket_date, ticket_date_date) "
                      "VALUES ({ fn CONVERT(:u, uuid) }, 'T1', :m, 10000, 20000, 30000, :d, :dd)",
                      {QUuid::createUuid().toString(QUuid::WithoutBraces), material, at, day.toString(Qt::ISODate)});
    }
    // Looked up through the present screen at each call, so a screen must exist.
    Data::Dataset *ticketList() { return screen->DataModule()->DataSourceTicket->dataSet(); }
    // Closes the modal windows the print opens (previews), counting them.
    int closingModals(const std::function<void()> &action)
    {
        int closed = 0;
        // A modal window blocks the action but runs an event loop of its own, in which this timer
        // keeps firing. That is why it starts before the action. It ends with the function.
        QTimer closer;
        closer.setInterval(50);
        QObject::connect(&closer, &QTimer::timeout, [&closed] {
            // One window is closed per tick, so windows stacked on each other go one after another
            // from the top. The count is of close calls, and a window still open at the next tick
            // would be counted again.
            if (QWidget *modal = QApplication::activeModalWidget()) {
                modal->close();
                ++closed;
            }
        });
        closer.start();
        action();
        return closed;
    }
};

// A choice in the grouping box has to move four things together: the active level, the visibility
// of the levels, the image of the print action and the header of the printed page.
TEST_P(AgriScreenTotals, EachGroupingShowsItsOwnLevelImageAndPageHeader)
{
    makeScreen();
    struct Case {
        const char *item;
        const char *level;
        int image;
    };
    const Case cases[] = {
        {"Customer", "Daily Total By Customer", 3},     {"Material", "Daily Total By Material", 3}, {"Order", "Daily Total By Order", 3},
        {"Truck", "Daily Total By Truck", 3},           {"Location 1", "Daily Total By Location 1", 3},
        {"Location 2", "Daily Total By Location 2", 3}, {"Ticket List", "Ticket List", 32},
    };
    for (const Case &c : cases) {
        screen->cxComboBoxDailyTotalsGroupByName->setCurrentText(QLatin1String(c.item));
        Ui::Grid *grid = screen->cxGridTotalsByDate;
        int shown = 0;
        // isVisibleTo asks whether the view would show if the grid did, so the count does not
        // depend on the window being on the screen.
        for (int level = 0; level < grid->levelCount(); ++level)
            shown += grid->levelView(level)->isVisibleTo(grid) ? 1 : 0;
        EXPECT_EQ(grid->levelName(grid->activeLevel()), c.level) << c.item;
        EXPECT_EQ(shown, 1) << c.item << ": only its level";
        EXPECT_EQ(Ui::ActionList::imageIndexOf(screen->ActionPrintTodaysTotals), c.image) << c.item;
        EXPECT_EQ(screen->dxComponentPrinter1Link1->settings.pageHeaderLeft, QStringList{c.level}) << c.item;
    }
    // "Location 2" is the station totals.
    screen->cxComboBoxDailyTotalsGroupByName->setCurrentText("Location 2");
    // The caption alone would not tell which totals feed the view, so the data source itself is
    // compared.
    EXPECT_EQ(GetGridViewDataSource(screen->cxGridTotalsByDate->activeView()), screen->DataModule()->DataSourceTodaysTotalsByStation);
}

// Two tickets today and one yesterday keep the counts apart: 2 for today, 1 for yesterday, and 3
// if the day were not filtered at all.
TEST_P(AgriScreenTotals, APickedDayReloadsTheListAndTheTotalsForThatDayOnly)
{
    const QDate today = QDate::currentDate();
    storeTicket(today, "WHEAT");
    storeTicket(today, "WHEAT");
    storeTicket(today.addDays(-1), "CORN");
    makeScreen();
    ASSERT_EQ(ticketList()->recordCount(), 2) << "today's tickets at the start";
    screen->cxDateEditDailyTotalsFilterDate->setDate(today.addDays(-1));
    // Setting a date by code does not emit editingFinished, which Qt sends when the user leaves
    // the edit or presses Enter. The test emits it so that the screen reloads.
    emit screen->cxDateEditDailyTotalsFilterDate->editingFinished();
    ASSERT_EQ(ticketList()->recordCount(), 1);
    EXPECT_EQ(ticketList()->fieldByName("material_code")->asString(), "CORN");
    Data::Dataset *byMaterial = screen->DataModule()->FDMemTableTodaysTotalsByMaterial;
    // Yesterday's single CORN ticket makes one material and so one row.
    ASSERT_EQ(byMaterial->recordCount(), 1) << "the totals follow the list";
}

// Picking a day reloads the list, and captions set when the screen opened could be lost with it.
// Today is picked again first, then a day without tickets, so the captions are checked over rows
// and over an empty list.
TEST_P(AgriScreenTotals, TheTicketListNamesItsColumnsInWordsAlsoAfterAnotherDay)
{
    storeTicket(QDate::currentDate(), "WHEAT");
    makeScreen();
    screen->cxComboBoxDailyTotalsGroupByName->setCurrentText("Ticket List");
    // The ticket list is the view at index 4, taken from the array because its columns are asked
    // for by field name.
    Ui::GridTableView *view = screen->cxGridTotalsByDateDBTableView[4];
    // Goes through the columns afresh at each call, so it holds no column across a reload. A field
    // without a column gives a text that fails the comparison and names the cause.
    const auto captionOf = [view](const char *field) {
        for (const Ui::GridColumn *column : view->columns())
            if (column->fieldName == QLatin1String(field))
                return column->shownCaption();
        return QStringLiteral("(no column)");
    };
    // The day picked again reads the list anew: the captions stay.
    for (const QDate &day : {QDate::currentDate(), QDate::currentDate().addDays(-1)}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        screen->cxDateEditDailyTotalsFilterDate->setDate(day);
        emit screen->cxDateEditDailyTotalsFilterDate->editingFinished();
        EXPECT_EQ(captionOf("serial_number"), "Serial Number");
        EXPECT_EQ(captionOf("ticket_number"), "Ticket Number");
        EXPECT_EQ(captionOf("ticket_date"), "Time");
        // The one stored ticket is today's, so there is a row 0 to read on this day and none on
        // the other.
        if (day == QDate::currentDate()) {
            const Ui::GridColumn *time = nullptr;
            for (const Ui::GridColumn *column : view->columns())
                if (column->fieldName == QLatin1String("ticket_date"))
                    time = column;
            ASSERT_NE(time, nullptr);
            // storeTicket writes 10:00, and the expected text comes from the same locale as the
            // grid's, not from a fixed format.
            EXPECT_EQ(view->displayText(0, time), QLocale().toString(QTime(10, 0), QLocale::ShortFormat)) << "the time of day only";
        }
        EXPECT_EQ(captionOf("moisture"), "Moisture %");
        // Field names such as ticket_number carry an underscore, so one left in a visible caption
        // means that the column got no words.
        for (const Ui::GridColumn *column : view->columns())
            if (column->visible) {
                EXPECT_FALSE(column->shownCaption().contains(QLatin1Char('_'))) << "a raw column name: " << column->shownCaption().toStdString();
            }
    }
}

// The quantities are in the invoice unit, which their captions name by its label as the other
// weights do ("Gross (lb)"): tons here, where the scale weighs pounds.
TEST_P(AgriScreenTotals, EachTotalNamesItsColumnsInWordsAlsoAfterAnotherDay)
{
    // The unit is set before the screen opens, because the captions take their label from it.
    changeSettings([](TWeighOutSettings &s) { s.DefaultInvoiceUnit = QStringLiteral("IT"); });
    storeTicket(QDate::currentDate(), "WHEAT");
    makeScreen();
    // The whole list in its order, compared for the material grouping alone; the other groupings
    // are checked for raw names and for the two quantity captions.
    const QStringList byMaterial{"Date", "Material ID", "Description", "Loads", "Qty (ton)", "After Shrink (ton)"};
    for (const QDate &day : {QDate::currentDate(), QDate::currentDate().addDays(-1)}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        screen->cxDateEditDailyTotalsFilterDate->setDate(day);
        emit screen->cxDateEditDailyTotalsFilterDate->editingFinished();
        for (const char *grouping : {"Material", "Customer", "Truck", "Order", "Location 1", "Location 2"}) {
            screen->cxComboBoxDailyTotalsGroupByName->setCurrentText(QLatin1String(grouping));
            // Taken again after each change of grouping, since another view becomes active then.
            // The cast gives null for a view of another kind, which the assertion catches.
            auto *view = qobject_cast<Ui::GridTableView *>(screen->cxGridTotalsByDate->activeView());
            ASSERT_NE(view, nullptr) << grouping;
            QStringList shown;
            for (const Ui::GridColumn *column : view->columns())
                if (column->visible)
                    shown << column->shownCaption();
            // Matches a caption that is nothing but c and one digit, such as c2, or one with an
            // underscore anywhere. Customer passes, because the first pattern must cover the whole
            // caption.
            static const QRegularExpression raw(QStringLiteral("^c[0-9]$|_"));
            EXPECT_TRUE(shown.filter(raw).isEmpty()) << grouping << ": " << shown.join(", ").toStdString();
            EXPECT_TRUE(shown.contains(QStringLiteral("Qty (ton)")) && shown.contains(QStringLiteral("After Shrink (ton)")))
                << grouping << ": " << shown.join(", ").toStdString();
            if (QLatin1String(grouping) == QLatin1String("Material")) {
                EXPECT_EQ(shown, byMaterial);
            }
        }
    }
}

// The row's cell and the footer are formatted separately, so both are compared with the same
// expected text, under six groupings and on two days.
TEST_P(AgriScreenTotals, EachTotalShowsItsQuantityAsItsFooterDoesAlsoAfterAnotherDay)
{
    const QDate today = QDate::currentDate();
    storeTicket(today, "WHEAT");
    storeTicket(today, "WHEAT");
    storeTicket(today.addDays(-1), "CORN");
    // 20000 weighed at 0.00146 a unit: a quantity of one decimal, 29.2, that two decimals show
    // as 29.20.
    db()->execSQL("UPDATE grain_a SET conversion_factor_2 = 0.00146");
    makeScreen();
    // Today has two tickets, 2 x 20000 x 0.00146 = 58.4, and yesterday one, 29.2.
    const struct {
        QDate day;
        double quantity;
    } days[] = {{today, 58.4}, {today.addDays(-1), 29.2}};
    for (const auto &[day, quantity] : days) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        screen->cxDateEditDailyTotalsFilterDate->setDate(day);
        emit screen->cxDateEditDailyTotalsFilterDate->editingFinished();
        const QString twoDecimals = QLocale().toString(quantity, 'f', 2);
        for (const char *grouping : {"Material", "Customer", "Truck", "Order", "Location 1", "Location 2"}) {
            screen->cxComboBoxDailyTotalsGroupByName->setCurrentText(QLatin1String(grouping));
            auto *view = qobject_cast<Ui::GridTableView *>(screen->cxGridTotalsByDate->activeView());
            ASSERT_NE(view, nullptr) << grouping;
            const Ui::GridColumn *column = view->findColumnByFieldName(QStringLiteral("quantity_today"));
            ASSERT_NE(column, nullptr) << grouping;
            // The tickets of a day share truck and material and have no customer, order or
            // location set, so each grouping folds them into one row, whose figure must equal the
            // footer.
            ASSERT_EQ(view->visibleRowCount(), 1) << grouping;
            EXPECT_EQ(view->footerText(column), twoDecimals) << grouping;
            EXPECT_EQ(view->displayText(0, column), twoDecimals) << grouping << ": the row shows the footer's figure";
        }
    }
}

// A day's quantity by one rule, the ticket's: to the hundredth, a half to the even neighbour,
// and the day's sum exact. 31,590 lb x 0.0005 = 15.795 t shows 15.80 (the binary 15.7949999...
// showed 15.79), 63,730 lb x 0.0005 = 31.865 t shows 31.86 (the binary 31.8650000...2 showed
// 31.87, which half-up rounding gives too, but not the ticket's rule); together 47.66. Net
// after shrink, without a grade, the same.
TEST_P(AgriScreenTotals, TheDaysQuantityIsExactToTheHundredthWithAHalfToTheEvenNeighbour)
{
    const QDate today = QDate::currentDate();
    storeTicket(today, "WHEAT");
    storeTicket(today, "CORN");
    // Gross is raised along with net so that the stored tare of 10000 still fits: 41590 - 10000 =
    // 31590, and 73730 - 10000 = 63730 for CORN.
    db()->execSQL("UPDATE grain_a SET gross = 41590, net = 31590, conversion_factor_2 = 0.0005 WHERE material_code = 'WHEAT'");
    db()->execSQL("UPDATE grain_a SET gross = 73730, net = 63730, conversion_factor_2 = 0.0005 WHERE material_code = 'CORN'");
    makeScreen();
    screen->cxComboBoxDailyTotalsGroupByName->setCurrentText(QStringLiteral("Material"));
    auto *view = qobject_cast<Ui::GridTableView *>(screen->cxGridTotalsByDate->activeView());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->visibleRowCount(), 2);
    // In this grouping c2 holds the material code. The figures are keyed by it, so the order of
    // the rows does not matter.
    const Ui::GridColumn *code = view->findColumnByFieldName(QStringLiteral("c2"));
    QMap<QString, QString> shown;
    // Both columns go through the same map: the second pass overwrites the entries for WHEAT and
    // CORN with its own figures.
    for (const char *column : {"quantity_today", "net_after_shrink_today"}) {
        const Ui::GridColumn *quantity = view->findColumnByFieldName(QLatin1String(column));
        ASSERT_NE(quantity, nullptr) << column;
        for (int row = 0; row < 2; ++row)
            shown[view->displayText(row, code)] = view->displayText(row, quantity);
        EXPECT_EQ(shown.value(QStringLiteral("WHEAT")), QLocale().toString(15.80, 'f', 2)) << column;
        EXPECT_EQ(shown.value(QStringLiteral("CORN")), QLocale().toString(31.86, 'f', 2)) << column;
        EXPECT_EQ(view->footerText(quantity), QLocale().toString(47.66, 'f', 2)) << column;
    }
}

// Measures the exported PDF rather than the settings: words are located on the page, and their
// distances from the paper's edges are compared in points.
TEST_P(AgriScreenTotals, TheTotalsPrintStandsItsHeaderAndFooterTheirDistanceFromThePaperEdges)
{
    changeSettings([](TWeighOutSettings &s) { s.DefaultInvoiceUnit = QStringLiteral("IT"); });
    storeTicket(QDate::currentDate(), "WHEAT");
    makeScreen();
    screen->cxComboBoxDailyTotalsGroupByName->setCurrentText("Material");
    QTemporaryDir out;
    const QString pdf = out.filePath("totals.pdf");
    // Exported without a preview into a temporary folder, which is removed when the test ends.
    screen->dxComponentPrinter1Link1->exportToPdf(pdf);
    // Kept beside the screenshots, to be looked at.
    if (const QString shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !shots.isEmpty())
        QFile::copy(pdf, QDir(shots).filePath(QStringLiteral("agri-totals-print-%1.pdf").arg(GetParam() == TicketEngine::SQLite ? "sqlite" : "pg")));
    // Starts as an invalid size, so the size checks below fail if no page tag was read.
    QSizeF page;
    const std::vector<PdfWord> words = FirstPageWords(pdf, &page);
    ASSERT_FALSE(words.empty()) << "nothing read back from " << pdf.toStdString();
    // 792 by 612 points is 11 by 8.5 inches at 72 points to the inch.
    EXPECT_NEAR(page.width(), 792, 1) << "landscape Letter";
    EXPECT_NEAR(page.height(), 612, 1);
    // Finds the first word that equals the text exactly. The reader splits at spaces, so one word
    // such as Daily has to stand for its whole caption. A miss gives a null box, which must be
    // ruled out before its edges are used.
    const auto first = [&words](const QString &text) {
        for (const PdfWord &word : words)
            if (word.text == text)
                return word.box;
        return QRectF();
    };
    // Points per millimetre, about 2.835. The distances checked below come to 7.2 points for 2.54
    // mm, 14.4 for 5.08 mm and 36 for 12.7 mm.
    const double mm = 72 / 25.4;
    // The level's caption heads the page 2.54 mm below the paper's top edge, in the margin.
    const QRectF header = first("Daily");
    ASSERT_FALSE(header.isNull());
    EXPECT_NEAR(header.top(), 2.54 * mm, 2.0);
    // The page number ends 5.08 mm above the paper's bottom edge.
    const QRectF footer = first("Page");
    ASSERT_FALSE(footer.isNull());
    // The vertical values count from the top, so the distance from the bottom edge is the page
    // height less the word's lower edge: the word should end near 612 - 14.4 = 597.6.
    EXPECT_NEAR(page.height() - footer.bottom(), 5.08 * mm, 2.0);
    // The rows keep to the 12.7 mm margins.
    const QRectF row = first("WHEAT");
    ASSERT_FALSE(row.isNull());
    EXPECT_GE(row.top(), 12.7 * mm);
    EXPECT_LE(row.bottom(), page.height() - 12.7 * mm);
    EXPECT_GE(row.left(), 12.7 * mm - 0.5);
    // Both quantities' heads name their unit on paper as on the screen.
    const auto units = std::count_if(words.begin(), words.end(), [](const PdfWord &word) { return word.text == QLatin1String("(ton)"); });
    // A head such as Qty (ton) is read as two words, so its unit stands alone and can be counted.
    EXPECT_EQ(units, 2) << "the heads of Qty and After Shrink";
}

// One print action serves two cases: in the ticket list it collects the serial numbers of the
// chosen tickets, and under a grouping it previews the grid report.
TEST_P(AgriScreenTotals, PrintPreviewsTheChosenTicketsOrTheTotalsGrid)
{
    const QDate today = QDate::currentDate();
    for (int n = 0; n < 4; ++n)
        storeTicket(today, "WHEAT");
    makeScreen();
    screen->cxComboBoxDailyTotalsGroupByName->setCurrentText("Ticket List");
    Ui::GridTableView *view = screen->cxGridTotalsByDateDBTableView[4];
    // Record 1 is left out on purpose: printing the whole span from first to last would then give
    // a different set.
    view->selectRecords({0, 2, 3});
    const Data::Field *serial = ticketList()->fieldByName("serial_number");
    QStringList chosen;
    for (int record : {0, 2, 3})
        chosen << ticketList()->valueAt(record, serial).toString();
    // The selection is expected in text order, not in the order of the records, so the expected
    // list is sorted the same way.
    chosen.sort();
    // A site without a Ticket Format has nothing to preview and says so in a box, closed with
    // the previews; the tickets were still chosen.
    closingModals([&] { screen->ActionPrintTodaysTotals->trigger(); });
    EXPECT_EQ(screen->SelectedTickets, chosen);

    view->selectRecords({1});
    // Done after the selection, so that the cursor stands on the first row. With one ticket
    // chosen, the expected serial is that of the dataset's current row.
    ticketList()->first();
    closingModals([&] { screen->ActionPrintTodaysTotals->trigger(); });
    EXPECT_EQ(screen->SelectedTickets, QStringList{ticketList()->fieldByName("serial_number")->asString()}) << "one chosen: the current row";

    screen->cxComboBoxDailyTotalsGroupByName->setCurrentText("Material");
    // Created after the ticket prints, so it counts the preview of the grid report alone. The
    // closed windows are counted loosely with at least 1, while the spy gives the exact number.
    QSignalSpy previews(screen->dxComponentPrinter1, &Ui::ComponentPrinter::beforePreview);
    EXPECT_GE(closingModals([&] { screen->ActionPrintTodaysTotals->trigger(); }), 1);
    EXPECT_EQ(previews.count(), 1) << "the grid report, not a ticket";
}

// Goes through actions whose state forbids them or lets them do part of their work: a split
// weighing without its window, panels being closed, and a zone box without an edited ticket or
// without the focus.
TEST_P(AgriScreenTotals, GetWeightPanelsAndTheZoneDoOnlyWhatTheirStateAllows)
{
    weighInAndOut();
    makeScreen();
    ASSERT_EQ(SplitWeighWindow, nullptr);
    // A weight is at hand, so the missing window is what leaves the action nothing to do.
    screen->CurrentWeight = 12000;
    screen->ActionSplitWeighAdd->trigger(); // no window: nothing

    screen->resize(1366, 768);
    // isVisible is false for children of a window that is not shown. Without this the checks for
    // hidden parts would pass by themselves and the one for a visible panel would fail.
    screen->show();
    screen->dxLayoutGroupInspector->clickGroupButton(0);
    EXPECT_FALSE(screen->dxLayoutGroupInspector->isVisible());
    // Closing a panel takes its splitter along, while the totals panel stays until its own button
    // is clicked.
    EXPECT_FALSE(screen->dxLayoutSplitterTodaysTotals->isVisible());
    EXPECT_TRUE(screen->dxLayoutGroupTodaysTotals->isVisible());
    screen->dxLayoutGroupWeighedIn->clickGroupButton(0);
    EXPECT_FALSE(screen->dxLayoutGroupWeighedIn->isVisible());
    EXPECT_FALSE(screen->dxLayoutSplitterWeighedIn->isVisible());
    EXPECT_FALSE(screen->dxLayoutItemBtnWeighIn->isVisible()) << "the Weigh In button goes with its list";
    screen->dxLayoutGroupTodaysTotals->clickGroupButton(0);
    EXPECT_FALSE(screen->dxLayoutGroupTodaysTotals->isVisible());

    // The zone box writes through only while the ticket is edited and the box has the focus.
    Data::Dataset *pad = screen->DataSourceTicketScratchPad->dataSet();
    // Cancelling ends the edit and leaves the dataset browsing, which is the first of the two
    // states in which the box must not write.
    pad->cancel();
    ASSERT_EQ(pad->state(), Data::DatasetState::Browse);
    // A combo box that is not editable has no line edit and ignores setEditText, so this must come
    // first.
    screen->cxDBLookupComboBoxZoneID->setEditable(true);
    screen->cxDBLookupComboBoxZoneID->setEditText("ZONE 9");
    screen->cxDBLookupComboBoxZoneIDPropertiesChange();
    EXPECT_EQ(pad->state(), Data::DatasetState::Browse) << "browsing: nothing";
    // The ticket is being edited now, so the missing focus is the one condition left to keep the
    // zone out of the field.
    pad->append();
    screen->cxDBLookupComboBoxZoneIDPropertiesChange();
    EXPECT_NE(pad->fieldByName("zone")->asString(), "ZONE 9") << "not focused: nothing";
}

// The inspector gives up height when the window is short and must get it back when the window
// grows, so one screen is resized from short to tall instead of opening two.
TEST_P(AgriScreenTotals, TheThreePanelsFitAShortScreenAndTheInspectorTakesItsHeightBackOnATallOne)
{
    weighInAndOut();
    makeScreen();
    Ui::LayoutControl *layout = screen->dxLayoutControlFrameLayout;
    // Weigh Out lies wholly inside what the layout shows, nothing scrolled.
    const auto weighOutInView = [&] {
        const QWidget *button = screen->cxButtonWeighOut;
        if (!button->isVisible())
            return false;
        // The button's rectangle is translated into the coordinates of the viewport, where it must
        // lie completely inside. The scroll bar has to stand at 0 too, because scrolling down
        // could also bring the button into view.
        const QRect shown(button->mapTo(layout->viewport(), QPoint(0, 0)), button->size());
        return layout->viewport()->rect().contains(shown) && layout->verticalScrollBar()->value() == 0;
    };
    // The room a 1366 x 768 screen leaves the screen below the main window's title and above its
    // status bar.
    screen->resize(1366, 640);
    screen->show();
    // The layout settles through the event loop after show and resize, so the state is waited for,
    // up to 20 seconds, instead of being read at once.
    ASSERT_TRUE(WaitFor([&] { return screen->dxLayoutGroupWeighedIn->isVisible() && weighOutInView(); }, 20000))
        << "inspector " << screen->dxLayoutGroupInspector->height() << " px";
    // 300 is the height the inspector returns to on the tall window below, so anything less means
    // that it has shrunk.
    EXPECT_LT(screen->dxLayoutGroupInspector->height(), 300) << "the inspector gave up room";

    screen->resize(1366, 1000);
    EXPECT_TRUE(WaitFor([&] { return screen->dxLayoutGroupInspector->height() == 300; }, 20000))
        << "inspector " << screen->dxLayoutGroupInspector->height() << " px on a tall screen";
    EXPECT_TRUE(weighOutInView());
}

// Runs the suite on SQLite and on PostgreSQL; GetParam hands the engine to makeDatabase in SetUp.
INSTANTIATE_TEST_SUITE_P(Engines, AgriScreenTotals, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
